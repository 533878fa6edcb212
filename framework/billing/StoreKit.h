#pragma once
// The iOS back end of the purchase flows, over the native store plug-in. Calls go down through the
// plug-in's C entry points (AppleStoreKit, ConfigStoreKit); results come up as JSON texts sent to the
// persistent object "AppleStoreKitListener", whose behaviour parses them (only when someone listens)
// into product, transaction and error records and raises its events. BillingIos keeps the purchases
// whose delivery failed and delivers them again before any new product query may succeed.

#include <cstddef>
#include <cstdint>

#include "framework/billing/Billing.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale::Billing {

enum class AppleStoreKitTransactionState : int32_t {
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4
};
MORVA_ENUM("Pinwale.Billing", AppleStoreKitTransactionState, Purchasing, Purchased, Failed, Restored, Deferred)

class AppleStoreKitProduct : public System::Object {
    MORVA_CLASS("Pinwale.Billing", AppleStoreKitProduct, System::Object)
  public:
    // Each field from its key when present (texts that are not texts give null; the price rounded
    // to a whole number, halves to even).
    explicit AppleStoreKitProduct(JsonDictionary* dictionary);
    System::String* ToString() override;

    System::String* LocalizedDescription = nullptr;
    System::String* LocalizedTitle = nullptr;
    int64_t Price = 0;
    System::String* FormattedPrice = nullptr;
    System::String* CurrencyCode = nullptr;
    System::String* CurrencySymbol = nullptr;
    System::String* CountryCode = nullptr;
    System::String* ProductIdentifier = nullptr;
};

class AppleStoreKitError : public System::Object {
    MORVA_CLASS("Pinwale.Billing", AppleStoreKitError, System::Object)
  public:
    explicit AppleStoreKitError(JsonDictionary* dictionary);
    AppleStoreKitError(int64_t code, System::String* domain, System::String* description);
    System::String* ToString() override;

    int64_t Code = 0;
    System::String* Domain = nullptr;
    System::String* Description = nullptr;
    bool IsUnknown = false;
    bool IsClientInvalid = false;
    bool IsPaymentCancelled = false;
    bool IsPaymentInvalid = false;
    bool IsPaymentNotAllowed = false;
    bool IsNotAvailable = false;
    bool IsQMPBillingErrorUnknown = false;
    bool QMPBillingErrorPurchaseFailed = false;

  private:
    void SetKind();
};

class AppleStoreKitTransaction : public System::Object {
    MORVA_CLASS("Pinwale.Billing", AppleStoreKitTransaction, System::Object)
  public:
    explicit AppleStoreKitTransaction(JsonDictionary* dictionary);
    // The receipt shows as its length only: these texts go to logs.
    System::String* ToString() override;

    System::String* ProductIdentifier = nullptr;
    System::String* Quantity = nullptr;
    System::String* ApplicationUsername = nullptr;
    AppleStoreKitTransactionState TransactionState = AppleStoreKitTransactionState::Purchasing;
    System::String* TransactionIdentifier = nullptr;
    int64_t TransactionDate = 0;
    System::String* Base64EncodedReceipt = nullptr;
    AppleStoreKitError* Error = nullptr;
};

using ProductListReceived = Pinwale::Action<managed::List<AppleStoreKitProduct*>*, managed::List<System::String*>*>;
using StoreKitErrorHandler = Pinwale::Action<AppleStoreKitError*>;
using StoreKitTransactionHandler = Pinwale::Action<AppleStoreKitTransaction*>;

class AppleStoreKitListener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Billing", AppleStoreKitListener, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "AppleStoreKitListener";

    // The live listener, made on a persistent game object of that name when there is none.
    static AppleStoreKitListener* get_Instance();

    void add_ProductsRequestSucceeded(ProductListReceived* handler);
    void remove_ProductsRequestSucceeded(ProductListReceived* handler);
    void add_ProductsRequestFailed(StoreKitErrorHandler* handler);
    void remove_ProductsRequestFailed(StoreKitErrorHandler* handler);
    void add_TransactionUpdated(StoreKitTransactionHandler* handler);
    void remove_TransactionUpdated(StoreKitTransactionHandler* handler);
    void add_TransactionRemoved(StoreKitTransactionHandler* handler);
    void remove_TransactionRemoved(StoreKitTransactionHandler* handler);
    void add_RestoreCompletedTransactionFailed(StoreKitErrorHandler* handler);
    void remove_RestoreCompletedTransactionFailed(StoreKitErrorHandler* handler);
    void add_PurchaseFailed(StoreKitErrorHandler* handler);
    void remove_PurchaseFailed(StoreKitErrorHandler* handler);

    // The plug-in's messages. Without a subscriber the text is not parsed; a text that is not a JSON
    // object is logged (its length, not its content) and dropped.
    void HandleSucceededProductsRequest(System::String* json);
    void HandleFailedProductsRequest(System::String* json);
    void HandleUpdatedTransaction(System::String* json);
    void HandleRemovedTransaction(System::String* json);
    void HandleFailedRestoreCompletedTransaction(System::String* json);
    void HandleFailedToMakePayment(System::String* json);

  private:
    JsonDictionary* ParseObject(System::String* json, const char* method);

    ProductListReceived* productsRequestSucceeded_ = nullptr;
    StoreKitErrorHandler* productsRequestFailed_ = nullptr;
    StoreKitTransactionHandler* transactionUpdated_ = nullptr;
    StoreKitTransactionHandler* transactionRemoved_ = nullptr;
    StoreKitErrorHandler* restoreCompletedTransactionFailed_ = nullptr;
    StoreKitErrorHandler* purchaseFailed_ = nullptr;
};

// The plug-in's entry points.
class AppleStoreKit : public System::Object {
    MORVA_CLASS("Pinwale.Billing", AppleStoreKit, System::Object)
  public:
    // The first call into the plug-in: makes the native service (which starts observing the payment
    // queue) and answers whether payments are possible.
    static bool Init();
    static void EnableDebugging();
    static bool CanMakePayments();
    static void StartProductsRequest(managed::Array<System::String*>* productIds);
    static void StartPayment(System::String* productId);
    static void FinishTransaction(System::String* transactionId);
    // The open transactions; an empty or unreadable answer, or one that is not a list, gives an empty list.
    static managed::List<AppleStoreKitTransaction*>* GetPendingTransactions();
};

class ConfigStoreKit : public System::Object {
    MORVA_CLASS("Pinwale.Billing", ConfigStoreKit, System::Object)
  public:
    // Each transaction's own receipt instead of the application receipt.
    static void EnableUsingDeprecatedReceipt();
};

class BillingIos : public AbstractBilling {
    MORVA_CLASS("Pinwale.Billing", BillingIos, AbstractBilling)
  public:
    BillingIos(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
               SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase);

    void Dispose() override;
    void Resume() override;
    SupportPair* IsBillingSupported() override;

    managed::List<PurchasedProduct*>* get_FailurePurchasedRequestProducts() const {
        return FailurePurchasedRequestProducts;
    }
    // Takes over the purchases a replaced back end still owed.
    void AdoptHeldPurchases(BillingIos* previous);

    void ProductsReceived(managed::List<AppleStoreKitProduct*>* products, managed::List<System::String*>* invalidIds);
    void ProductsRequestFailed(AppleStoreKitError* error);
    void HandleTransactionUpdated(AppleStoreKitTransaction* transaction);
    void HandleProductPurchaseAwaitingConfirmation(AppleStoreKitTransaction* transaction);
    void HandlePurchaseCancelled(AppleStoreKitTransaction* transaction);
    void HandlePurchaseFailed(AppleStoreKitTransaction* transaction);
    void HandlePurchaseDeferred(System::String* productId);
    void HandleTransactionRemoved(AppleStoreKitTransaction* transaction);
    void PurchaseFailed(AppleStoreKitError* error);

  protected:
    void QueryProductsCore(managed::List<System::String*>* productIds) override;
    void PurchaseCore(PrePurchaseProduct* product) override;
    void FinishPurchaseCore(PurchasedProduct* product) override;
    void ReQueryProductsCore(System::String* productId, ProductCallback* callback) override;
    void HandleFailurePurchasedRequestProduct(PurchasedProduct* product) override;

    managed::List<PurchasedProduct*>* FailurePurchasedRequestProducts = nullptr;

  private:
    // The product id of a store failure: the current purchase's, "Unknown" when none is current.
    System::String* CurrentProductIdOrUnknown() const;
    // Hands a purchase to the delivery step unless a delivery of its transaction is already running.
    void Deliver(PurchasedProduct* purchased);
    void EndDelivery(PurchasedProduct* purchased);

    AppleStoreKitListener* listener_ = nullptr;
    ProductListReceived* onProductsReceived_ = nullptr;
    StoreKitErrorHandler* onProductsRequestFailed_ = nullptr;
    StoreKitTransactionHandler* onTransactionUpdated_ = nullptr;
    StoreKitTransactionHandler* onTransactionRemoved_ = nullptr;
    StoreKitErrorHandler* onPurchaseFailed_ = nullptr;
    managed::List<PurchasedProduct*>* delivering_ = nullptr;
};

// Whether two purchases are one store transaction: by transaction id when both have one, else by receipt.
bool IsSameTransaction(PurchasedProduct* a, PurchasedProduct* b);

}  // namespace Pinwale::Billing
