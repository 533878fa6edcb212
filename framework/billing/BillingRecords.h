/*
 * Passes store data through two flows, a product query and a purchase, whose steps answer through
 * callbacks instead of return values. A query context carries a step that supplies the product
 * ids, and it ends in a product list or a QueryError. A purchase context starts from a Product;
 * its pre-purchase step works on a PrePurchaseProduct and its delivery step on a PurchasedProduct,
 * and the flow ends in a Product or a PurchaseError. Both contexts are built up by calls that
 * return a context, and Execute then hands the result to the billing service.
 */
#pragma once
// The values of in-app purchases: store products with their currency, what the pre-purchase and
// delivery steps receive, the two error kinds, the two immutable flow descriptions (copies keep the
// context id) and the delegates through which the game plugs its steps and callbacks into the flows.

#include <cstddef>
#include <cstdint>

#include "framework/core/contexts/Context.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace managed {
class Image;
}

namespace Pinwale::Billing {

using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
// A decoded JSON object, as the store records are read from.
using JsonDictionary = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

// Both fields are public and writable, so code that shares one Currency between several products
// also shares any later change to it.
class Currency : public System::Object {
    MORVA_CLASS("Pinwale.Billing", Currency, System::Object)
  public:
    Currency(System::String* code, System::String* symbol) : Code(code), Symbol(symbol) {}
    System::String* Code = nullptr;    // ISO 4217
    System::String* Symbol = nullptr;  // in the script of the currency's country

    // A new currency of the code's table row; the fallback for an empty code, a code without a row
    // (codes are matched exactly) and a row without a symbol.
    static Currency* Resolve(System::String* code);
    // The caller chooses what an unresolved code gives. Since matching is exact, a lower-case text
    // such as "usd" does not match an upper-case row key and ends at the fallback.
    static Currency* Resolve(System::String* code, Currency* fallback);
    // code -> symbol, 92 rows, made on first use.
    static TextMap* get_currencySymbolMap();

  private:
    static managed::StaticRoot<TextMap> currencySymbolMap;
};

// Has no public setter: what the constructor receives stays for the object's life, so the same
// Product can sit in a query result and in a purchase context without one side changing it for the
// other.
class Product : public System::Object {
    MORVA_CLASS("Pinwale.Billing", Product, System::Object)
  public:
    Product(System::String* id, System::String* title, System::String* description, System::String* price,
            System::String* formattedPrice, Currency* currency);

    System::String* get_Id() const { return id_; }
    System::String* get_Title() const { return title_; }
    System::String* get_Description() const { return description_; }
    // The iOS back end makes this text from a 64-bit number, so 4990 becomes "4990", without
    // separators or a currency sign. For display there is the formatted price, which comes
    // ready-made from the store.
    System::String* get_Price() const { return price_; }  // a decimal integer text
    System::String* get_FormattedPrice() const { return formattedPrice_; }
    // The empty text when the currency did not resolve.
    System::String* get_CurrencyCode() const;
    System::String* get_CurrencySymbol() const;
    System::String* ToString() override;

  private:
    Currency* currency = nullptr;
    System::String* id_ = nullptr;
    System::String* title_ = nullptr;
    System::String* description_ = nullptr;
    System::String* price_ = nullptr;
    System::String* formattedPrice_ = nullptr;
};

// Which of a record's fields were set.
struct PrePurchaseProductIsset {
    MORVA_VALUE_TYPE_NAMED("Pinwale.Billing", PrePurchaseProductIsset, "PrePurchaseProduct/Isset")
    bool Id = false;
    bool Payload = false;
};

// Starts with no field set. A null from a getter cannot by itself tell a field that was never set
// from one set to null; that is what the Isset flags are for.
class PrePurchaseProduct : public System::Object {
    MORVA_CLASS("Pinwale.Billing", PrePurchaseProduct, System::Object)
  public:
    PrePurchaseProduct() = default;
    System::String* get_Id() const { return id_; }
    void set_Id(System::String* value);
    System::String* get_Payload() const { return payload_; }
    void set_Payload(System::String* value);
    const PrePurchaseProductIsset& Isset() const { return isset_; }
    // The set, non-empty fields under the given keys.
    TextMap* ToDictionary(System::String* idKey, System::String* payloadKey);

  private:
    PrePurchaseProductIsset isset_;
    System::String* id_ = nullptr;
    System::String* payload_ = nullptr;
};

// The flags cover the fields that can become request parameters. The transaction id has none, and
// neither have the platform flags. The purchase time and state need theirs most, since 0 is both
// their default and a value that a setter can be given.
struct PurchasedProductIsset {
    MORVA_VALUE_TYPE_NAMED("Pinwale.Billing", PurchasedProductIsset, "PurchasedProduct/Isset")
    bool Id = false;
    bool Receipt = false;
    bool SignedData = false;
    bool Signature = false;
    bool OrderId = false;
    bool PackageName = false;
    bool PurchaseState = false;
    bool PurchaseTime = false;
    bool PurchaseToken = false;
    bool Payload = false;
};

// The proof of one completed store purchase, and the game server's request parameters made from it.
class PurchasedProduct : public System::Object {
    MORVA_CLASS("Pinwale.Billing", PurchasedProduct, System::Object)
  public:
    // iOS.
    PurchasedProduct(System::String* id, System::String* transactionId, System::String* receipt);
    // Android.
    PurchasedProduct(System::String* id, System::String* signedData, System::String* signature, System::String* orderId,
                     System::String* packageName, int64_t purchaseTime, int32_t purchaseState,
                     System::String* purchaseToken, System::String* payload);
    // The editor.
    explicit PurchasedProduct(System::String* id);
    // Made by class (no platform, no field set).
    explicit PurchasedProduct(managed::NoConstructorTag) {}

    System::String* get_Id() const { return id; }
    void set_Id(System::String* value);
    System::String* get_Receipt() const { return receipt; }
    void set_Receipt(System::String* value);
    System::String* get_SignedData() const { return signedData; }
    void set_SignedData(System::String* value);
    System::String* get_Signature() const { return signature; }
    void set_Signature(System::String* value);
    System::String* get_OrderId() const { return orderId; }
    void set_OrderId(System::String* value);
    System::String* get_PackageName() const { return packageName; }
    void set_PackageName(System::String* value);
    int64_t get_PurchaseTime() const { return purchaseTime; }
    void set_PurchaseTime(int64_t value);
    int32_t get_PurchaseState() const { return purchaseState; }
    void set_PurchaseState(int32_t value);
    System::String* get_PurchaseToken() const { return purchaseToken; }
    void set_PurchaseToken(System::String* value);
    System::String* get_Payload() const { return payload; }
    void set_Payload(System::String* value);
    System::String* get_TransactionId() const { return transactionId_; }
    // Touches no Isset flag, unlike what the out-of-line setters have flags for: the id serves to
    // match and finish the store transaction, and no ToDictionary overload takes a key for it.
    void set_TransactionId(System::String* value) { transactionId_ = value; }
    const PurchasedProductIsset& Isset() const { return isset_; }
    // The three platform flags can be read but not set from outside; which constructor made the
    // record decides them.
    bool IsIos() const { return isIos; }
    bool IsAndroid() const { return isAndroid; }
    bool IsMorvaEditor() const { return isMorvaEditor; }

    // The platform's parameters under their standard keys; InvalidOperationException "Unsupported
    // platform" for a record of no platform.
    TextMap* ToDictionary();
    // The keys follow the data of the iOS constructor, id and receipt; the transaction id is left
    // out.
    TextMap* ToDictionary(System::String* idKey, System::String* receiptKey);
    // The keys follow the order of the Android constructor's parameters. All nine have the same
    // type, so a swapped pair still compiles and puts values under the wrong keys; keep both lists
    // in step.
    TextMap* ToDictionary(System::String* skuKey, System::String* signedDataKey, System::String* signatureKey,
                          System::String* orderIdKey, System::String* packageNameKey, System::String* purchaseTimeKey,
                          System::String* purchaseStateKey, System::String* purchaseTokenKey,
                          System::String* payloadKey);
    // The editor's form: such a record is constructed from an id alone, so there is only one key
    // to name.
    TextMap* ToDictionary(System::String* idKey);

  private:
    PurchasedProductIsset isset_;
    System::String* id = nullptr;
    System::String* receipt = nullptr;
    System::String* signedData = nullptr;
    System::String* signature = nullptr;
    System::String* orderId = nullptr;
    System::String* packageName = nullptr;
    int64_t purchaseTime = 0;
    int32_t purchaseState = 0;
    System::String* purchaseToken = nullptr;
    System::String* payload = nullptr;
    bool isIos = false;
    bool isAndroid = false;
    bool isMorvaEditor = false;
    // The iOS back end's handle on the store transaction: IsSameTransaction compares it before the
    // receipt, and FinishPurchaseCore passes it to the store to close the transaction.
    System::String* transactionId_ = nullptr;
};

// A failed purchase flow: exactly one flag, set by the factory named like it.
class PurchaseError : public System::Object {
    MORVA_CLASS("Pinwale.Billing", PurchaseError, System::Object)
  public:
    static PurchaseError* BillingNotSupported(System::String* productId, System::String* message);
    static PurchaseError* FailedOnPrePurchase(System::String* productId, System::String* message);
    // Its own kind, because the payment is still undecided: the iOS back end reports it when the
    // store defers a transaction, which may later come back as purchased.
    static PurchaseError* DeferredOnPlatformPurchase(System::String* productId, System::String* message);
    // On iOS this covers a failed transaction that was not cancelled as well as a payment that the
    // native side could not start.
    static PurchaseError* FailedOnPlatformPurchase(System::String* productId, System::String* message);
    static PurchaseError* FailedOnPurchasedRequest(System::String* productId, System::String* message);
    static PurchaseError* FailedOnPlatformFinishPurchase(System::String* productId, System::String* message);
    // For the product lookup by id made through ReQueryProductsCore: the query itself failed. A
    // query that succeeds but returns another product gives InvalidOperation instead.
    static PurchaseError* FailedOnReQuery(System::String* productId, System::String* message);
    // On iOS chosen when a failed transaction carries an error marked as a cancelled payment, so a
    // handler can stay quiet about a user's own decision.
    static PurchaseError* Cancelled(System::String* productId, System::String* message);
    static PurchaseError* InvalidOperation(System::String* productId, System::String* message);

    // There is no enum for the kind: a handler tests these getters. A new kind therefore needs a
    // flag, a getter and a factory together.
    bool get_IsBillingNotSupported() const { return isBillingNotSupported_; }
    bool get_IsFailedOnPrePurchase() const { return isFailedOnPrePurchase_; }
    bool get_IsDeferredOnPlatformPurchase() const { return isDeferredOnPlatformPurchase_; }
    bool get_IsFailedOnPlatformPurchase() const { return isFailedOnPlatformPurchase_; }
    bool get_IsFailedOnPurchasedRequest() const { return isFailedOnPurchasedRequest_; }
    bool get_IsFailedOnPlatformFinishPurchase() const { return isFailedOnPlatformFinishPurchase_; }
    bool get_IsFailedOnReQuery() const { return isFailedOnReQuery_; }
    bool get_IsCancelled() const { return isCancelled_; }
    bool get_IsInvalidOperation() const { return isInvalidOperation_; }
    // May be the text "Unknown" instead of a store id: the iOS back end uses it for a failure that
    // arrives while no purchase is running.
    System::String* get_ProductId() const { return productId_; }
    System::String* get_Message() const { return message_; }
    System::String* ToString() override;

  private:
    // Opens the private constructor to managed::New, through which managed objects are made. The
    // constructor sets no flag, so an error made by a direct New call instead of a factory would
    // answer false to each kind getter.
    template <class T, class... A>
    friend T* managed::New(A&&... args);
    PurchaseError(System::String* productId, System::String* message) : productId_(productId), message_(message) {}

    bool isBillingNotSupported_ = false;
    bool isFailedOnPrePurchase_ = false;
    bool isDeferredOnPlatformPurchase_ = false;
    bool isFailedOnPlatformPurchase_ = false;
    bool isFailedOnPurchasedRequest_ = false;
    bool isFailedOnPlatformFinishPurchase_ = false;
    bool isFailedOnReQuery_ = false;
    bool isCancelled_ = false;
    bool isInvalidOperation_ = false;
    System::String* productId_ = nullptr;
    System::String* message_ = nullptr;
};

// Built like PurchaseError, with flags and factories, but without a product id, because one query
// can cover many products.
class QueryError : public System::Object {
    MORVA_CLASS("Pinwale.Billing", QueryError, System::Object)
  public:
    static QueryError* FailedOnQueryRequest(System::String* message);
    // The iOS back end returns this while paid purchases still wait for delivery. The message then
    // lists their ids, for example "ProductIds: a,b".
    static QueryError* StillPurchasing(System::String* message);
    // The store's products request failed; on iOS the message is the description from the store's
    // error.
    static QueryError* FailedOnPlatformRequest(System::String* message);
    static QueryError* InvalidOperation(System::String* message);

    bool get_IsFailedOnQueryRequest() const { return isFailedOnQueryRequest_; }
    bool get_IsStillPurchasing() const { return isStillPurchasing_; }
    bool get_IsFailedOnPlatformRequest() const { return isFailedOnPlatformRequest_; }
    bool get_IsInvalidOperation() const { return isInvalidOperation_; }
    System::String* get_Message() const { return message_; }
    System::String* ToString() override;

  private:
    template <class T, class... A>
    friend T* managed::New(A&&... args);
    explicit QueryError(System::String* message) : message_(message) {}

    bool isFailedOnQueryRequest_ = false;
    bool isStillPurchasing_ = false;
    bool isFailedOnPlatformRequest_ = false;
    bool isInvalidOperation_ = false;
    System::String* message_ = nullptr;
};

// Callbacks of one argument.
using ProductIdsCallback = Pinwale::Action<managed::List<System::String*>*>;
using MessageCallback = Pinwale::Action<System::String*>;
using PrePurchaseCallback = Pinwale::Action<PrePurchaseProduct*>;
using PurchasedCallback = Pinwale::Action<PurchasedProduct*>;
using ProductCallback = Pinwale::Action<Product*>;

// The step answers by invoking one of its two arguments, the first with the ids to query, the
// second with an error text. The answer may come later, so the step can ask a server first. On iOS
// a null or empty id list is valid: it skips the store request.
class QueryRequestDelegate : public managed::DelegateOf<void(ProductIdsCallback*, MessageCallback*)> {
    MORVA_CLASS("Pinwale.Billing", QueryRequestDelegate, System::MulticastDelegate)
};
class SuccessQueryDelegate : public managed::DelegateOf<void(managed::List<Product*>*)> {
    MORVA_CLASS("Pinwale.Billing", SuccessQueryDelegate, System::MulticastDelegate)
};
class FailureQueryDelegate : public managed::DelegateOf<void(QueryError*)> {
    MORVA_CLASS("Pinwale.Billing", FailureQueryDelegate, System::MulticastDelegate)
};
// Has the same signature as FailurePurchasedRequestDelegate but is a separate class, so one cannot
// be passed where the other is expected.
class FailureQueryRequestDelegate : public managed::DelegateOf<void(System::String*)> {
    MORVA_CLASS("Pinwale.Billing", FailureQueryRequestDelegate, System::MulticastDelegate)
};
// Runs before the store payment starts and answers through one of the two callbacks. Of the
// record, the iOS back end's payment call reads only the id; the payload does not reach the store
// there.
class PrePurchaseRequestDelegate
    : public managed::DelegateOf<void(PrePurchaseProduct*, PrePurchaseCallback*, MessageCallback*)> {
    MORVA_CLASS("Pinwale.Billing", PrePurchaseRequestDelegate, System::MulticastDelegate)
};
// The step must tolerate seeing one purchase more than once. When a delivery fails, the iOS back
// end holds the record and delivers it again at the next query or when the store reports the
// transaction again, so the receiving side has to recognise a purchase it has already credited.
class PurchasedRequestDelegate
    : public managed::DelegateOf<void(PurchasedProduct*, PurchasedCallback*, MessageCallback*)> {
    MORVA_CLASS("Pinwale.Billing", PurchasedRequestDelegate, System::MulticastDelegate)
};
class SuccessPurchaseDelegate : public managed::DelegateOf<void(Product*)> {
    MORVA_CLASS("Pinwale.Billing", SuccessPurchaseDelegate, System::MulticastDelegate)
};
class FailurePurchaseDelegate : public managed::DelegateOf<void(PurchaseError*)> {
    MORVA_CLASS("Pinwale.Billing", FailurePurchaseDelegate, System::MulticastDelegate)
};
class FailurePurchasedRequestDelegate : public managed::DelegateOf<void(System::String*)> {
    MORVA_CLASS("Pinwale.Billing", FailurePurchasedRequestDelegate, System::MulticastDelegate)
};

class QueryContext : public Pinwale::Context {
    MORVA_CLASS("Pinwale.Billing", QueryContext, Pinwale::Context)
  public:
    QueryContext() = default;
    QueryContext(QueryRequestDelegate* queryRequest, SuccessQueryDelegate* successQuery,
                 FailureQueryDelegate* failureQuery);

    QueryRequestDelegate* get_QueryRequest() const { return queryRequest; }
    SuccessQueryDelegate* get_SuccessQuery() const { return successQuery; }
    FailureQueryDelegate* get_FailureQuery() const { return failureQuery; }
    // The three On methods return the context that has the new delegate and leave this one as it
    // was. Chain them or keep the result: a call whose return value is dropped has no effect.
    QueryContext* OnQueryRequest(QueryRequestDelegate* value);
    QueryContext* OnSuccess(SuccessQueryDelegate* value);
    QueryContext* OnFailure(FailureQueryDelegate* value);
    // Queues the query on the billing service.
    void Execute() override;

  private:
    // Lets managed::New reach the private constructor below, which takes an existing id so that a
    // copy still counts as the same context.
    template <class T, class... A>
    friend T* managed::New(A&&... args);
    QueryContext(int32_t id, QueryRequestDelegate* queryRequest, SuccessQueryDelegate* successQuery,
                 FailureQueryDelegate* failureQuery);

    QueryRequestDelegate* queryRequest = nullptr;
    SuccessQueryDelegate* successQuery = nullptr;
    FailureQueryDelegate* failureQuery = nullptr;
};

class PurchaseContext : public Pinwale::Context {
    MORVA_CLASS("Pinwale.Billing", PurchaseContext, Pinwale::Context)
  public:
    // Leaves the four delegates null. A billing back end is constructed with a set of its own of
    // the same four types, which serve as the defaults.
    explicit PurchaseContext(Product* product);
    PurchaseContext(Product* product, PrePurchaseRequestDelegate* prePurchaseRequest,
                    PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                    FailurePurchaseDelegate* failurePurchase);
    // A copy under an earlier context's id.
    PurchaseContext(int32_t id, Product* product, PrePurchaseRequestDelegate* prePurchaseRequest,
                    PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                    FailurePurchaseDelegate* failurePurchase);

    Product* get_Product() const { return product; }
    PrePurchaseRequestDelegate* get_PrePurchaseRequest() const { return prePurchaseRequest; }
    PurchasedRequestDelegate* get_PurchasedRequest() const { return purchasedRequest; }
    SuccessPurchaseDelegate* get_SuccessPurchase() const { return successPurchase; }
    FailurePurchaseDelegate* get_FailurePurchase() const { return failurePurchase; }
    // As in QueryContext, the returned context carries the change, so each call must be made on
    // the result of the one before.
    PurchaseContext* OnPrePurchaseRequest(PrePurchaseRequestDelegate* value);
    PurchaseContext* OnPurchasedRequest(PurchasedRequestDelegate* value);
    PurchaseContext* OnSuccessPurchase(SuccessPurchaseDelegate* value);
    PurchaseContext* OnFailurePurchase(FailurePurchaseDelegate* value);
    // Queues the purchase on the billing service.
    void Execute() override;

  private:
    // Must not be null while the purchase runs: the iOS back end reads the product's id from the
    // current context without a check.
    Product* product = nullptr;
    PrePurchaseRequestDelegate* prePurchaseRequest = nullptr;
    PurchasedRequestDelegate* purchasedRequest = nullptr;
    SuccessPurchaseDelegate* successPurchase = nullptr;
    FailurePurchaseDelegate* failurePurchase = nullptr;
};

}  // namespace Pinwale::Billing
