/*
 * Holds the data that passes between the game and the billing service: currencies, products,
 * purchases, errors and the contexts that start a query or purchase. Purchases remember which
 * setters ran and which platform made them, and from both they build the text map that describes
 * them. Errors come from named factories that each raise one flag, which callers test and ToString
 * turns into a prefix. Contexts are changed by copying: each On method returns a new one with the
 * same id, and Execute hands the final one to BillingService.
 */
#include "framework/billing/BillingRecords.h"

#include <iterator>

#include "framework/billing/Billing.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale::Billing {
namespace {
using managed::corlib::FormatString;
using System::String;

// Both strings are UTF-8, with symbols outside ASCII written as byte escapes so that they do not
// depend on the source file's encoding.
struct CurrencyRow {
    const char* code;
    const char* symbol;
};
// The Arabic-script symbols end with the right-to-left mark U+200F.
const CurrencyRow kCurrencyRows[] = {
    {"AED", "\xD8\xAF.\xD8\xA5.\xE2\x80\x8F"},
    {"AFN", "\xD8\x8B"},
    {"ALL", "Lek"},
    {"AMD", "\xD5\xA4\xD6\x80."},
    {"ARS", "$"},
    {"AUD", "$"},
    {"AZN", "\xD0\xBC\xD0\xB0\xD0\xBD."},
    {"BAM", "KM"},
    {"BDT", "\xE0\xA7\xB3"},
    {"BGN", "\xD0\xBB\xD0\xB2."},
    {"BHD", "\xD8\xAF.\xD8\xA8.\xE2\x80\x8F"},
    {"BOB", "Bs"},
    {"BRL", "R$"},
    {"BYR", "\xD1\x80."},
    {"BZD", "$"},
    {"CAD", "$"},
    {"CHF", "CHF"},
    {"CLP", "$"},
    {"CNY", "\xC2\xA5"},
    {"COP", "$"},
    {"CRC", "\xE2\x82\xA1"},
    {"CZK", "K\xC4\x8D"},
    {"DKK", "kr"},
    {"DOP", "$"},
    {"DZD", "\xD8\xAF.\xD8\xAC.\xE2\x80\x8F"},
    {"EGP", "\xD8\xAC.\xD9\x85.\xE2\x80\x8F"},
    {"ETB", "\xE1\x89\xA5\xE1\x88\xAD"},
    {"EUR", "\xE2\x82\xAC"},
    {"GBP", "\xC2\xA3"},
    {"GEL", ""},
    {"GTQ", "Q"},
    {"HKD", "$"},
    {"HNL", "L."},
    {"HRK", "kn"},
    {"HUF", "Ft"},
    {"IDR", "Rp"},
    {"ILS", "\xE2\x82\xAA"},
    {"INR", "\xE2\x82\xB9"},
    {"IQD", "\xD8\xAF.\xD8\xB9.\xE2\x80\x8F"},
    {"IRR", "\xD8\xB1\xDB\x8C\xD8\xA7\xD9\x84"},
    {"ISK", "kr"},
    {"JMD", "$"},
    {"JOD", "\xD8\xAF.\xD8\xA7.\xE2\x80\x8F"},
    {"JPY", "\xEF\xBF\xA5"},
    {"KES", "S"},
    {"KHR", "\xE1\x9F\x9B"},
    {"KRW", "\xE2\x82\xA9"},
    {"KWD", "\xD8\xAF.\xD9\x83.\xE2\x80\x8F"},
    {"LAK", "\xE2\x82\xAD"},
    {"LBP", "\xD9\x84.\xD9\x84.\xE2\x80\x8F"},
    {"LKR", "\xE0\xB6\xBB\xE0\xB7\x94."},
    {"LTL", "Lt"},
    {"LYD", "\xD8\xAF.\xD9\x84.\xE2\x80\x8F"},
    {"MAD", "\xD8\xAF.\xD9\x85.\xE2\x80\x8F"},
    {"MKD", "\xD0\xB4\xD0\xB5\xD0\xBD."},
    {"MOP", "MOP$"},
    {"MXN", "$"},
    {"NGN", "\xE2\x82\xA6"},
    {"NIO", "C$"},
    {"NOK", "kr"},
    {"NPR", "\xE0\xA4\xB0\xE0\xA5\x81"},
    {"NZD", "$"},
    {"OMR", "\xD8\xB1.\xD8\xB9.\xE2\x80\x8F"},
    {"PAB", "B/."},
    {"PEN", "S/."},
    {"PHP", "\xE2\x82\xB1"},
    {"PKR", "Rs"},
    {"PLN", "z\xC5\x82"},
    {"PYG", "\xE2\x82\xB2"},
    {"QAR", "\xD8\xB1.\xD9\x82.\xE2\x80\x8F"},
    {"RON", ""},
    {"RSD", "\xD0\x94\xD0\xB8\xD0\xBD."},
    {"RUB", "\xD1\x80\xD1\x83\xD0\xB1."},
    {"RWF", "RWF"},
    {"SAR", "\xD8\xB1.\xD8\xB3.\xE2\x80\x8F"},
    {"SEK", "kr"},
    {"SGD", "$"},
    {"SYP", "\xD9\x84.\xD8\xB3.\xE2\x80\x8F"},
    {"THB", "\xE0\xB8\xBF"},
    {"TJS", "\xD1\x82.\xD1\x80."},
    {"TND", "\xD8\xAF.\xD8\xAA.\xE2\x80\x8F"},
    {"TRY", "\xE2\x82\xBA"},
    {"TTD", "$"},
    {"TWD", "NT$"},
    {"UAH", "\xE2\x82\xB4"},
    {"USD", "$"},
    {"UYU", "$"},
    {"UZS", "\xD1\x81\xD1\x9E\xD0\xBC"},
    {"VEF", "Bs.F."},
    {"VND", "\xE2\x82\xAB"},
    {"YER", "\xD8\xB1.\xD9\x8A.\xE2\x80\x8F"},
    {"ZAR", "R"},
};
// Stops the build when a row is added or lost by accident. A deliberate change to the table has to
// change this number too.
static_assert(std::size(kCurrencyRows) == 92, "the currency table has 92 rows");

// A string field goes in when set and not empty; a number when set and not negative.
void PutText(TextMap* map, String* key, bool isSet, String* value) {
    // Leaving the key out means a reader of the map sees a missing field, never a blank one. A
    // setter called with null therefore has the same result here as no call at all.
    if (isSet && !String::IsNullOrEmpty(value)) map->set_Item(key, value);
}
void PutNumber(TextMap* map, String* key, bool isSet, int64_t value) {
    // Zero is a real value and is written as "0". Only the flag can tell it from a number that was
    // never set, since both are stored as 0.
    if (isSet && value >= 0) map->set_Item(key, String::New(std::to_string(value)));
}
}  // namespace

// --- Currency ------------------------------------------------------------------------------------

managed::StaticRoot<TextMap> Currency::currencySymbolMap{managed::StaticImage::Game};

// Builds the map on first use and returns the same object from then on, so a change made through
// the returned pointer would be seen by every later lookup.
TextMap* Currency::get_currencySymbolMap() {
    if (currencySymbolMap.Get() == nullptr) {
        // The row count is passed as the initial size, so the map need not grow while it is
        // filled.
        auto* map = managed::New<TextMap>(static_cast<int32_t>(std::size(kCurrencyRows)));
        for (const CurrencyRow& row : kCurrencyRows) map->Add(String::New(row.code), String::New(row.symbol));
        // Stored only once it is full. If filling it threw, the root would still be null and the
        // next call would start again.
        currencySymbolMap = map;
    }
    return currencySymbolMap.Get();
}

// With no fallback given, an unknown code yields null. Product accepts a null currency, so the
// result can be passed straight to its constructor.
Currency* Currency::Resolve(String* code) { return Resolve(code, nullptr); }

// Returns a currency only when both its code and its symbol are known. Resolve("USD", f) gives a
// new object with "USD" and "$", while a code that is not in the table gives f itself.
Currency* Currency::Resolve(String* code, Currency* fallback) {
    if (String::IsNullOrEmpty(code)) return fallback;
    String* symbol = nullptr;
    // The order matters: symbol is looked at only after the lookup has succeeded. A row with an
    // empty symbol is treated like a missing row, so a Currency made here always has something to
    // show.
    if (!get_currencySymbolMap()->TryGetValue(code, &symbol) || String::IsNullOrEmpty(symbol)) return fallback;
    // Each successful call makes a new object, so two results for one code must be compared by
    // Code and not by pointer.
    return managed::New<Currency>(code, symbol);
}

// --- Product -------------------------------------------------------------------------------------

Product::Product(String* id, String* title, String* description, String* price, String* formattedPrice,
                 Currency* currency)
    : currency(currency),
      id_(id),
      title_(title),
      description_(description),
      price_(price),
      formattedPrice_(formattedPrice) {}

// A product may have no currency. Both getters then give the empty string and not null, which lets
// ToString and other callers use them without a check.
String* Product::get_CurrencyCode() const { return currency != nullptr ? currency->Code : String::Empty(); }
String* Product::get_CurrencySymbol() const { return currency != nullptr ? currency->Symbol : String::Empty(); }

String* Product::ToString() {
    // The last two values come from the getters and not from the currency field, so a product
    // without a currency prints blanks there.
    return FormatString(
        u"[Product: Id={0}, Title={1}, Description={2}, Price={3}, FormattedPrice={4}, CurrencyCode={5}, "
        u"CurrencySymbol={6}]",
        id_, title_, description_, price_, formattedPrice_, get_CurrencyCode(), get_CurrencySymbol());
}

// --- PrePurchaseProduct --------------------------------------------------------------------------

void PrePurchaseProduct::set_Id(String* value) {
    // Each setter records that it was called, whatever the value. Writing to id_ directly would
    // leave the flag false, and ToDictionary would then drop the field.
    id_ = value;
    isset_.Id = true;
}

void PrePurchaseProduct::set_Payload(String* value) {
    payload_ = value;
    isset_.Payload = true;
}

// The caller chooses the key names. With an id of "gem1", no payload and the keys "product_id" and
// "payload", the map holds the single entry "product_id" = "gem1".
TextMap* PrePurchaseProduct::ToDictionary(String* idKey, String* payloadKey) {
    auto* map = managed::New<TextMap>();
    PutText(map, idKey, isset_.Id, id_);
    PutText(map, payloadKey, isset_.Payload, payload_);
    return map;
}

// --- PurchasedProduct ----------------------------------------------------------------------------

PurchasedProduct::PurchasedProduct(String* id, String* transactionId, String* receipt) {
    // All three constructors go through the setters, because the maps include only fields marked
    // as set. The platform flag raised at the end decides which form ToDictionary() builds.
    set_Id(id);
    // The transaction id is kept on the object but does not go into the map, which for this
    // platform holds the id and the receipt.
    set_TransactionId(transactionId);
    set_Receipt(receipt);
    isIos = true;
}

PurchasedProduct::PurchasedProduct(String* id, String* signedData, String* signature, String* orderId,
                                   String* packageName, int64_t purchaseTime, int32_t purchaseState,
                                   String* purchaseToken, String* payload) {
    // Seven of the nine parameters are strings, so two swapped arguments would still compile.
    // Check the order against the parameter list whenever a call is changed.
    set_Id(id);
    set_SignedData(signedData);
    set_Signature(signature);
    set_OrderId(orderId);
    set_PackageName(packageName);
    set_PurchaseTime(purchaseTime);
    set_PurchaseState(purchaseState);
    set_PurchaseToken(purchaseToken);
    set_Payload(payload);
    isAndroid = true;
}

// Used for purchases without a store: there is no receipt or signature, and the map holds the id
// alone.
PurchasedProduct::PurchasedProduct(String* id) {
    set_Id(id);
    isMorvaEditor = true;
}

// This setter and those below follow the same rule as PrePurchaseProduct's: the value and its mark
// are always written together. A new field needs a flag in PurchasedProductIsset as well.
void PurchasedProduct::set_Id(String* value) {
    id = value;
    isset_.Id = true;
}
void PurchasedProduct::set_Receipt(String* value) {
    receipt = value;
    isset_.Receipt = true;
}
void PurchasedProduct::set_SignedData(String* value) {
    signedData = value;
    isset_.SignedData = true;
}
void PurchasedProduct::set_Signature(String* value) {
    signature = value;
    isset_.Signature = true;
}
void PurchasedProduct::set_OrderId(String* value) {
    orderId = value;
    isset_.OrderId = true;
}
void PurchasedProduct::set_PackageName(String* value) {
    packageName = value;
    isset_.PackageName = true;
}
// For the two numbers the mark carries more weight than for text, because their default value
// could also be a valid one.
void PurchasedProduct::set_PurchaseTime(int64_t value) {
    purchaseTime = value;
    isset_.PurchaseTime = true;
}
void PurchasedProduct::set_PurchaseState(int32_t value) {
    purchaseState = value;
    isset_.PurchaseState = true;
}
void PurchasedProduct::set_PurchaseToken(String* value) {
    purchaseToken = value;
    isset_.PurchaseToken = true;
}
void PurchasedProduct::set_Payload(String* value) {
    payload = value;
    isset_.Payload = true;
}

// Picks the key names by the platform flag that the constructor raised. The iOS and editor forms
// both use "product_id" for the id, while the Android form calls it "sku", so a reader of the map
// must know which form it has.
TextMap* PurchasedProduct::ToDictionary() {
    if (isIos) return ToDictionary(MORVA_LITERAL("product_id"), MORVA_LITERAL("receipt"));
    if (isAndroid) {
        // The nine keys are matched by position to the parameters of the long overload below. They
        // must stay in that order, or values would go out under the wrong names.
        return ToDictionary(MORVA_LITERAL("sku"), MORVA_LITERAL("signed_data"), MORVA_LITERAL("base64_signature"),
                            MORVA_LITERAL("order_id"), MORVA_LITERAL("package_name"), MORVA_LITERAL("purchase_time"),
                            MORVA_LITERAL("purchase_state"), MORVA_LITERAL("purchase_token"), MORVA_LITERAL("payload"));
    }
    if (isMorvaEditor) return ToDictionary(MORVA_LITERAL("product_id"));
    // Reached only when no platform flag is set. Nothing is returned after this line, so the
    // function depends on the throw to leave it.
    managed::ThrowNew<System::InvalidOperationException>("Unsupported platform");
}

// The two-key form. An empty receipt is left out and raises no error, so the map can hold the id
// alone.
TextMap* PurchasedProduct::ToDictionary(String* idKey, String* receiptKey) {
    auto* map = managed::New<TextMap>();
    PutText(map, idKey, isset_.Id, id);
    PutText(map, receiptKey, isset_.Receipt, receipt);
    return map;
}

// The nine-key form. Time and state go through PutNumber, so both end up as decimal text like the
// other values: a state of 0 becomes "0", and a state of -1 is left out.
TextMap* PurchasedProduct::ToDictionary(String* skuKey, String* signedDataKey, String* signatureKey, String* orderIdKey,
                                        String* packageNameKey, String* purchaseTimeKey, String* purchaseStateKey,
                                        String* purchaseTokenKey, String* payloadKey) {
    auto* map = managed::New<TextMap>();
    PutText(map, skuKey, isset_.Id, id);
    PutText(map, signedDataKey, isset_.SignedData, signedData);
    PutText(map, signatureKey, isset_.Signature, signature);
    PutText(map, orderIdKey, isset_.OrderId, orderId);
    PutText(map, packageNameKey, isset_.PackageName, packageName);
    PutNumber(map, purchaseTimeKey, isset_.PurchaseTime, purchaseTime);
    PutNumber(map, purchaseStateKey, isset_.PurchaseState, purchaseState);
    PutText(map, purchaseTokenKey, isset_.PurchaseToken, purchaseToken);
    PutText(map, payloadKey, isset_.Payload, payload);
    return map;
}

// The one-key form, for the editor. If the id is null or empty the map comes back empty, not null.
TextMap* PurchasedProduct::ToDictionary(String* idKey) {
    auto* map = managed::New<TextMap>();
    PutText(map, idKey, isset_.Id, id);
    return map;
}

// --- Errors --------------------------------------------------------------------------------------

#define MORVA_PURCHASE_ERROR_FACTORY(Name, flag)                                \
    PurchaseError* PurchaseError::Name(String* productId, String* message) {    \
        PurchaseError* error = managed::New<PurchaseError>(productId, message); \
        error->flag = true;                                                     \
        return error;                                                           \
    }
// Each line makes a static factory that builds the error and raises just the flag named, so an
// error from a factory is of one kind only. A new kind needs its flag and getter in the header, a
// line here, a branch in ToString and its entries in the binding.
MORVA_PURCHASE_ERROR_FACTORY(BillingNotSupported, isBillingNotSupported_)
MORVA_PURCHASE_ERROR_FACTORY(FailedOnPrePurchase, isFailedOnPrePurchase_)
MORVA_PURCHASE_ERROR_FACTORY(DeferredOnPlatformPurchase, isDeferredOnPlatformPurchase_)
MORVA_PURCHASE_ERROR_FACTORY(FailedOnPlatformPurchase, isFailedOnPlatformPurchase_)
MORVA_PURCHASE_ERROR_FACTORY(FailedOnPurchasedRequest, isFailedOnPurchasedRequest_)
MORVA_PURCHASE_ERROR_FACTORY(FailedOnPlatformFinishPurchase, isFailedOnPlatformFinishPurchase_)
MORVA_PURCHASE_ERROR_FACTORY(FailedOnReQuery, isFailedOnReQuery_)
MORVA_PURCHASE_ERROR_FACTORY(Cancelled, isCancelled_)
MORVA_PURCHASE_ERROR_FACTORY(InvalidOperation, isInvalidOperation_)
#undef MORVA_PURCHASE_ERROR_FACTORY

String* PurchaseError::ToString() {
    // Finds the prefix for the flag that is set. With product "gem1" and message "declined", a
    // Cancelled error reads "Cancelled(gem1): declined".
    const char16_t* format = nullptr;
    if (isBillingNotSupported_) {
        format = u"BillingNotSupported({0}): {1}";
    } else if (isFailedOnPrePurchase_) {
        format = u"FailedOnPrePurchase({0}): {1}";
    } else if (isFailedOnPlatformPurchase_) {
        format = u"FailedOnPlatformPurchase({0}): {1}";
    } else if (isFailedOnPurchasedRequest_) {
        format = u"FailedOnPurchasedRequest({0}): {1}";
    } else if (isFailedOnPlatformFinishPurchase_) {
        // The text says Consume where the flag says FinishPurchase, so a search through logs has
        // to use the printed word.
        format = u"FailedOnPlatformConsume({0}): {1}";
    } else if (isFailedOnReQuery_) {
        format = u"FailedOnRequery({0}): {1}";
    } else if (isCancelled_) {
        format = u"Cancelled({0}): {1}";
    } else if (isInvalidOperation_) {
        format = u"InvalidOperation({0}): {1}";
    }
    // When no branch matched there is no prefix, and the text is the bare message. A null message
    // becomes the empty string, so the caller never gets null from this path.
    if (format == nullptr) return message_ != nullptr ? message_ : String::Empty();
    return FormatString(format, productId_, message_);
}

#define MORVA_QUERY_ERROR_FACTORY(Name, flag)                  \
    QueryError* QueryError::Name(String* message) {            \
        QueryError* error = managed::New<QueryError>(message); \
        error->flag = true;                                    \
        return error;                                          \
    }
// Built like the purchase factories, but with a message only: a query covers a list of products,
// so there is no single id to name.
MORVA_QUERY_ERROR_FACTORY(FailedOnQueryRequest, isFailedOnQueryRequest_)
MORVA_QUERY_ERROR_FACTORY(StillPurchasing, isStillPurchasing_)
MORVA_QUERY_ERROR_FACTORY(FailedOnPlatformRequest, isFailedOnPlatformRequest_)
MORVA_QUERY_ERROR_FACTORY(InvalidOperation, isInvalidOperation_)
#undef MORVA_QUERY_ERROR_FACTORY

String* QueryError::ToString() {
    // The same scheme as PurchaseError::ToString without the product id: a StillPurchasing error
    // with the message "wait" reads "StillPurchasing: wait".
    const char16_t* format = nullptr;
    if (isFailedOnQueryRequest_) {
        format = u"FailedOnQueryRequest: {0}";
    } else if (isStillPurchasing_) {
        format = u"StillPurchasing: {0}";
    } else if (isFailedOnPlatformRequest_) {
        format = u"FailedOnPlatformRequest: {0}";
    } else if (isInvalidOperation_) {
        format = u"InvalidOperation: {0}";
    }
    if (format == nullptr) return message_ != nullptr ? message_ : String::Empty();
    return FormatString(format, message_);
}

// --- Contexts ------------------------------------------------------------------------------------

QueryContext::QueryContext(QueryRequestDelegate* queryRequest, SuccessQueryDelegate* successQuery,
                           FailureQueryDelegate* failureQuery)
    : queryRequest(queryRequest), successQuery(successQuery), failureQuery(failureQuery) {}

// Takes the id from outside and passes it to the base. The On methods use this form so that a
// changed copy still counts as the same context.
QueryContext::QueryContext(int32_t id, QueryRequestDelegate* queryRequest, SuccessQueryDelegate* successQuery,
                           FailureQueryDelegate* failureQuery)
    : Context(id), queryRequest(queryRequest), successQuery(successQuery), failureQuery(failureQuery) {}

// Returns a new context and leaves this one as it was, so the caller must go on with the returned
// object. In c->OnSuccess(a)->OnFailure(b) only the last result holds both a and b, and a plain
// c->OnSuccess(a) has no effect on c.
QueryContext* QueryContext::OnQueryRequest(QueryRequestDelegate* value) {
    return managed::New<QueryContext>(get_Id(), value, successQuery, failureQuery);
}
QueryContext* QueryContext::OnSuccess(SuccessQueryDelegate* value) {
    return managed::New<QueryContext>(get_Id(), queryRequest, value, failureQuery);
}
QueryContext* QueryContext::OnFailure(FailureQueryDelegate* value) {
    return managed::New<QueryContext>(get_Id(), queryRequest, successQuery, value);
}

// Passes this very object to the service, so the delegates used are those it holds now. Any On
// call has to come before Execute.
void QueryContext::Execute() { BillingService::get_Instance()->Query(this); }

// Sets the product alone. The delegates can be supplied afterwards through the On methods, each of
// which gives a new context.
PurchaseContext::PurchaseContext(Product* product) : product(product) {}

PurchaseContext::PurchaseContext(Product* product, PrePurchaseRequestDelegate* prePurchaseRequest,
                                 PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                                 FailurePurchaseDelegate* failurePurchase)
    : product(product),
      prePurchaseRequest(prePurchaseRequest),
      purchasedRequest(purchasedRequest),
      successPurchase(successPurchase),
      failurePurchase(failurePurchase) {}

// The copying form, matching the one in QueryContext: the given id goes to the base and everything
// else is taken as passed.
PurchaseContext::PurchaseContext(int32_t id, Product* product, PrePurchaseRequestDelegate* prePurchaseRequest,
                                 PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                                 FailurePurchaseDelegate* failurePurchase)
    : Context(id),
      product(product),
      prePurchaseRequest(prePurchaseRequest),
      purchasedRequest(purchasedRequest),
      successPurchase(successPurchase),
      failurePurchase(failurePurchase) {}

// This and the next three methods each replace one delegate and carry over the product, the id and
// the other three delegates. A new field in this class must be added to all four, or a chained
// call would lose it.
PurchaseContext* PurchaseContext::OnPrePurchaseRequest(PrePurchaseRequestDelegate* value) {
    return managed::New<PurchaseContext>(get_Id(), product, value, purchasedRequest, successPurchase, failurePurchase);
}
PurchaseContext* PurchaseContext::OnPurchasedRequest(PurchasedRequestDelegate* value) {
    return managed::New<PurchaseContext>(get_Id(), product, prePurchaseRequest, value, successPurchase,
                                         failurePurchase);
}
PurchaseContext* PurchaseContext::OnSuccessPurchase(SuccessPurchaseDelegate* value) {
    return managed::New<PurchaseContext>(get_Id(), product, prePurchaseRequest, purchasedRequest, value,
                                         failurePurchase);
}
PurchaseContext* PurchaseContext::OnFailurePurchase(FailurePurchaseDelegate* value) {
    return managed::New<PurchaseContext>(get_Id(), product, prePurchaseRequest, purchasedRequest, successPurchase,
                                         value);
}

// The counterpart of QueryContext::Execute: the service receives this context itself and reads the
// product and delegates from it.
void PurchaseContext::Execute() { BillingService::get_Instance()->Purchase(this); }

// --- Bindings ------------------------------------------------------------------------------------

MORVA_BIND(Currency) {
    using namespace managed;
    MORVA_FIELD(Code);
    MORVA_FIELD(Symbol);
    MORVA_STATIC_FIELD(currencySymbolMap, FieldAttr::Private | FieldAttr::InitOnly);
    // Resolve has two forms, so each is bound with its full signature. The name alone would not
    // tell the compiler which one is meant.
    MORVA_OVERLOAD(Resolve, (Currency * (String*)));
    MORVA_OVERLOAD(Resolve, (Currency * (String*, Currency*)));
}

MORVA_BIND(Product) {
    using namespace managed;
    MORVA_FIELD(currency, FieldAttr::Private);
    // Bound with getters and no setters, since a product's details are fixed when it is
    // constructed.
    MORVA_GETTER(Id);
    MORVA_GETTER(Title);
    MORVA_GETTER(Description);
    MORVA_GETTER(Price);
    MORVA_GETTER(FormattedPrice);
    MORVA_GETTER(CurrencyCode);
    MORVA_GETTER(CurrencySymbol);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(PrePurchaseProductIsset) {
    MORVA_FIELD(Id);
    MORVA_FIELD(Payload);
}

MORVA_BIND(PrePurchaseProduct) {
    using namespace managed;
    // The bound name differs from the member's: C++ reserves names with a double underscore, so
    // the member is isset_ and only the managed side sees "__isset".
    MORVA_FIELD_AS(isset_, "__isset");
    MORVA_FIELD_AS(id_, "id", FieldAttr::Private);
    MORVA_FIELD_AS(payload_, "payload", FieldAttr::Private);
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Payload);
    // The parameter names are given as text here, in the order in which ToDictionary takes them.
    MORVA_METHOD(ToDictionary).Params("idKey, payloadKey");
}

MORVA_BIND(PurchasedProductIsset) {
    MORVA_FIELD(Id);
    MORVA_FIELD(Receipt);
    MORVA_FIELD(SignedData);
    MORVA_FIELD(Signature);
    MORVA_FIELD(OrderId);
    MORVA_FIELD(PackageName);
    MORVA_FIELD(PurchaseState);
    MORVA_FIELD(PurchaseTime);
    MORVA_FIELD(PurchaseToken);
    MORVA_FIELD(Payload);
}

MORVA_BIND(PurchasedProduct) {
    using namespace managed;
    // Bound under the same special name as in PrePurchaseProduct, while the fields below keep
    // their own names.
    MORVA_FIELD_AS(isset_, "__isset");
    MORVA_FIELD(id, FieldAttr::Private);
    MORVA_FIELD(receipt, FieldAttr::Private);
    MORVA_FIELD(signedData, FieldAttr::Private);
    MORVA_FIELD(signature, FieldAttr::Private);
    MORVA_FIELD(orderId, FieldAttr::Private);
    MORVA_FIELD(packageName, FieldAttr::Private);
    MORVA_FIELD(purchaseTime, FieldAttr::Private);
    MORVA_FIELD(purchaseState, FieldAttr::Private);
    MORVA_FIELD(purchaseToken, FieldAttr::Private);
    MORVA_FIELD(payload, FieldAttr::Private);
    // The three platform flags are bound as private fields without properties, so the platform is
    // not part of the public surface.
    MORVA_FIELD(isIos, FieldAttr::Private);
    MORVA_FIELD(isAndroid, FieldAttr::Private);
    MORVA_FIELD(isMorvaEditor, FieldAttr::Private);
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Receipt);
    MORVA_PROPERTY(SignedData);
    MORVA_PROPERTY(Signature);
    MORVA_PROPERTY(OrderId);
    MORVA_PROPERTY(PackageName);
    MORVA_PROPERTY(PurchaseTime);
    MORVA_PROPERTY(PurchaseState);
    MORVA_PROPERTY(PurchaseToken);
    MORVA_PROPERTY(Payload);
    MORVA_PROPERTY(TransactionId);
    // The four forms differ only in their number of strings: none, two, nine and one. A changed
    // parameter list must be changed in the signature here as well.
    MORVA_OVERLOAD(ToDictionary, (TextMap * ()));
    MORVA_OVERLOAD(ToDictionary, (TextMap * (String*, String*)));
    MORVA_OVERLOAD(ToDictionary,
                   (TextMap * (String*, String*, String*, String*, String*, String*, String*, String*, String*)));
    MORVA_OVERLOAD(ToDictionary, (TextMap * (String*)));
}

MORVA_BIND(PurchaseError) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(BillingNotSupported, kStatic);
    MORVA_METHOD(FailedOnPrePurchase, kStatic);
    MORVA_METHOD(DeferredOnPlatformPurchase, kStatic);
    MORVA_METHOD(FailedOnPlatformPurchase, kStatic);
    MORVA_METHOD(FailedOnPurchasedRequest, kStatic);
    MORVA_METHOD(FailedOnPlatformFinishPurchase, kStatic);
    MORVA_METHOD(FailedOnReQuery, kStatic);
    MORVA_METHOD(Cancelled, kStatic);
    MORVA_METHOD(InvalidOperation, kStatic);
    // The kind of an error can be read but not set through these entries. It is chosen by calling
    // one of the factories above.
    MORVA_GETTER(IsBillingNotSupported);
    MORVA_GETTER(IsFailedOnPrePurchase);
    MORVA_GETTER(IsDeferredOnPlatformPurchase);
    MORVA_GETTER(IsFailedOnPlatformPurchase);
    MORVA_GETTER(IsFailedOnPurchasedRequest);
    MORVA_GETTER(IsFailedOnPlatformFinishPurchase);
    MORVA_GETTER(IsFailedOnReQuery);
    MORVA_GETTER(IsCancelled);
    MORVA_GETTER(IsInvalidOperation);
    MORVA_GETTER(ProductId);
    MORVA_GETTER(Message);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(QueryError) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // The factories are static, so they are bound with the static attribute; the getters below
    // belong to an instance.
    MORVA_METHOD(FailedOnQueryRequest, kStatic);
    MORVA_METHOD(StillPurchasing, kStatic);
    MORVA_METHOD(FailedOnPlatformRequest, kStatic);
    MORVA_METHOD(InvalidOperation, kStatic);
    MORVA_GETTER(IsFailedOnQueryRequest);
    MORVA_GETTER(IsStillPurchasing);
    MORVA_GETTER(IsFailedOnPlatformRequest);
    MORVA_GETTER(IsInvalidOperation);
    MORVA_GETTER(Message);
    MORVA_METHOD(ToString, kVirtualMethod);
}

// The delegate types add no members of their own to bind, so the bodies are empty. They are still
// needed as classes, because the list in BillingClasses.cpp names each of them.
MORVA_BIND(QueryRequestDelegate) {}
MORVA_BIND(SuccessQueryDelegate) {}
MORVA_BIND(FailureQueryDelegate) {}
MORVA_BIND(FailureQueryRequestDelegate) {}
MORVA_BIND(PrePurchaseRequestDelegate) {}
MORVA_BIND(PurchasedRequestDelegate) {}
MORVA_BIND(SuccessPurchaseDelegate) {}
MORVA_BIND(FailurePurchaseDelegate) {}
MORVA_BIND(FailurePurchasedRequestDelegate) {}

MORVA_BIND(QueryContext) {
    using namespace managed;
    // Marked as set only at construction, which fits the On methods: they build a new context and
    // never change a field of this one.
    MORVA_FIELD(queryRequest, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(successQuery, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(failureQuery, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_GETTER(QueryRequest);
    MORVA_GETTER(SuccessQuery);
    MORVA_GETTER(FailureQuery);
    MORVA_METHOD(OnQueryRequest);
    MORVA_METHOD(OnSuccess);
    MORVA_METHOD(OnFailure);
    MORVA_METHOD(Execute, kVirtualMethod);
}

MORVA_BIND(PurchaseContext) {
    using namespace managed;
    // The same rule as for QueryContext: the fields are fixed once constructed, and the getters
    // below only read them.
    MORVA_FIELD(product, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(prePurchaseRequest, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(purchasedRequest, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(successPurchase, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_FIELD(failurePurchase, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_GETTER(Product);
    MORVA_GETTER(PrePurchaseRequest);
    MORVA_GETTER(PurchasedRequest);
    MORVA_GETTER(SuccessPurchase);
    MORVA_GETTER(FailurePurchase);
    MORVA_METHOD(OnPrePurchaseRequest);
    MORVA_METHOD(OnPurchasedRequest);
    MORVA_METHOD(OnSuccessPurchase);
    MORVA_METHOD(OnFailurePurchase);
    MORVA_METHOD(Execute, kVirtualMethod);
}

}  // namespace Pinwale::Billing
