/*
 * Supplies two billing back ends and three records of Android store data. The editor back end
 * answers each store step within the call itself: it looks at the shared stub errors first, then
 * reports either the stub or a made-up result through the handlers it inherits. Each purchase step
 * checks only its own flag on the stub, so one stub can fail one chosen step and leave the others
 * working. The Android back end starts a query on resume and leaves its store steps empty. The
 * records copy decoded JSON into plain fields, or sort a result code into one flag.
 */
#include "framework/billing/BillingEditor.h"

#include <string>

#include "framework/billing/StoreRecordFields.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale::Billing {
namespace {
using managed::corlib::FormatString;
using System::String;

// Both stub slots belong to the process, not to a back end: every BillingEditor reads the same
// two, and a stub stays in force from call to call until its setter replaces it. Setting null
// turns the failure off again.
managed::StaticRoot<QueryError> s_stubQueryError{managed::StaticImage::Game};
managed::StaticRoot<PurchaseError> s_stubPurchaseError{managed::StaticImage::Game};
// Filled by the first BillingAndroid::Resume and reused after that, which works because the lambda
// behind it captures nothing.
managed::StaticRoot<QueryRequestDelegate> s_androidResumeStep{managed::StaticImage::Game};

// micros / 1000000 written exactly with six decimal places.
String* MicrosAsExactDecimal(int64_t micros) {
    // Integer arithmetic keeps the digits exact, where a double could round them. The magnitude
    // comes from an unsigned subtraction because negating the smallest int64_t directly would
    // overflow.
    const bool negative = micros < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
    std::string fraction = std::to_string(magnitude % 1000000u);
    // As a number the remainder has lost its leading zeros, so they are put back: 1050000 leaves
    // 50000, which becomes "050000" and gives "1.050000". A remainder below 1000000 has at most
    // six digits, so the count of zeros cannot go below zero.
    fraction.insert(0, 6 - fraction.size(), '0');
    // The sign is written apart from the whole part, since that part can be 0: -500000 gives
    // "-0.500000".
    return String::New((negative ? "-" : "") + std::to_string(magnitude / 1000000u) + "." + fraction);
}
}  // namespace

// --- BillingEditor -------------------------------------------------------------------------------

BillingEditor::BillingEditor(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
                             SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase)
    : AbstractBilling(Pinwale::Logger::Get<BillingEditor>(), prePurchaseRequest, purchasedRequest, successPurchase,
                      failurePurchase) {}

// These accessors pass the stub object itself. A failing step later hands the same object to its
// handler, so the listener sees the product id and message the developer put in the stub, not
// those of the product being bought.
QueryError* BillingEditor::get_StubQueryError() { return s_stubQueryError.Get(); }
void BillingEditor::set_StubQueryError(QueryError* value) { s_stubQueryError = value; }
PurchaseError* BillingEditor::get_StubPurchaseError() { return s_stubPurchaseError.Get(); }
void BillingEditor::set_StubPurchaseError(PurchaseError* value) { s_stubPurchaseError = value; }

// Echoes the identifier and fills the rest with fixed text, so any id yields a product. The yen
// sign and the digits are two adjacent literals because a hex escape takes in every hex digit
// after it: in a single literal the 1 of 10,500 would join \xA5. The currency comes from the table
// in BillingRecords.cpp, where JPY has a symbol, so Resolve does not fall back to null.
Product* BillingEditor::MadeUpProduct(String* id) {
    return managed::New<Product>(id, MORVA_LITERAL("TitleTitleTitleTitleTitle"),
                                 MORVA_LITERAL("DescriptionDescriptionDescriptionDescriptionDescription"),
                                 MORVA_LITERAL("10500"),
                                 MORVA_LITERAL("\xC2\xA5"
                                               "10,500"),
                                 Currency::Resolve(MORVA_LITERAL("JPY")));
}

// Only a purchase stub made as BillingNotSupported turns support off, and its message becomes the
// second half of the pair. Any other stub leaves billing supported, so that a later step can be
// the one to fail.
SupportPair* BillingEditor::IsBillingSupported() {
    PurchaseError* stub = s_stubPurchaseError.Get();
    if (stub != nullptr && stub->get_IsBillingNotSupported())
        return managed::New<SupportPair>(false, stub->get_Message());
    return managed::New<SupportPair>(true, String::Empty());
}

void BillingEditor::QueryProductsCore(managed::List<String*>* productIds) {
    // Unlike the purchase steps, this one does not look at the kind of error: any query stub fails
    // the query.
    if (QueryError* stub = s_stubQueryError.Get()) {
        HandleFailureQuery(stub);
        return;
    }
    auto* products = managed::New<managed::List<Product*>>();
    // A null list counts as an empty one and still ends in success with no products. Order and
    // duplicates are kept, so an id listed twice gives two products.
    if (productIds != nullptr) {
        for (int32_t i = 0; i < productIds->get_Count(); ++i) products->Add(MadeUpProduct((*productIds)[i]));
    }
    HandleSuccessQuery(products);
}

// Reacts only to a FailedOnPlatformPurchase stub. Stubs for other steps pass through here, which
// is what lets a purchase get as far as the step under test.
void BillingEditor::PurchaseCore(PrePurchaseProduct* product) {
    PurchaseError* stub = s_stubPurchaseError.Get();
    if (stub != nullptr && stub->get_IsFailedOnPlatformPurchase()) {
        HandleFailurePurchase(stub);
        return;
    }
    // The one-argument constructor marks the purchase as the editor's.
    // PurchasedProduct::ToDictionary relies on that mark to choose the short form that holds just
    // the id.
    HandlePurchasedRequest(managed::New<PurchasedProduct>(product->get_Id()));
}

void BillingEditor::FinishPurchaseCore(PurchasedProduct* product) {
    // The stub is read afresh at this step, so one set after the purchase began still takes effect
    // here.
    PurchaseError* stub = s_stubPurchaseError.Get();
    if (stub != nullptr && stub->get_IsFailedOnPlatformFinishPurchase()) {
        HandleFailurePurchase(stub);
        return;
    }
    HandleSuccessPurchase(product->get_Id());
}

// Success goes to the callback, but failure goes to the purchase failure handler and the callback
// is not invoked. A caller must not count on the callback to learn that the step has ended.
void BillingEditor::ReQueryProductsCore(String* productId, ProductCallback* callback) {
    PurchaseError* stub = s_stubPurchaseError.Get();
    if (stub != nullptr && stub->get_IsFailedOnReQuery()) {
        HandleFailurePurchase(stub);
        return;
    }
    callback->Invoke(MadeUpProduct(productId));
}

// --- BillingAndroid ------------------------------------------------------------------------------

BillingAndroid::BillingAndroid(PrePurchaseRequestDelegate* prePurchaseRequest,
                               PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                               FailurePurchaseDelegate* failurePurchase)
    : AbstractBilling(Pinwale::Logger::Get<BillingAndroid>(), prePurchaseRequest, purchasedRequest, successPurchase,
                      failurePurchase) {}

SupportPair* BillingAndroid::IsBillingSupported() { return managed::New<SupportPair>(true, String::Empty()); }

// Runs an ordinary query through QueryContext::Execute, which hands it to the BillingService
// instance. The request step asks for no particular products: it passes a null id list and ignores
// its message callback.
void BillingAndroid::Resume() {
    if (s_androidResumeStep.Get() == nullptr) {
        s_androidResumeStep = managed::NewDelegate<QueryRequestDelegate>(
            [](ProductIdsCallback* query, MessageCallback*) { query->Invoke(nullptr); });
    }
    // Copied to a local so that the two lambdas capture the logger pointer and not this back end.
    Pinwale::ILogger* logger = Logger;
    managed::New<QueryContext>(
        s_androidResumeStep.Get(), managed::NewDelegate<SuccessQueryDelegate>([logger](managed::List<Product*>*) {
            logger->Debug(MORVA_LITERAL("no pending products"));
        }),
        managed::NewDelegate<FailureQueryDelegate>([logger](QueryError*) { logger->Debug(MORVA_LITERAL("resumed.")); }))
        ->Execute();
}

// --- Google records ------------------------------------------------------------------------------

GoogleIabPurchase::GoogleIabPurchase(JsonDictionary* dictionary) {
    // Each helper is given the field it has to fill, and a field that is not written keeps its
    // initial null or 0. The keys are the store's JSON names and must match them letter for
    // letter.
    detail::ReadTextField(dictionary, "orderId", OrderId);
    detail::ReadTextField(dictionary, "packageName", PackageName);
    detail::ReadTextField(dictionary, "productId", ProductId);
    detail::ReadInt64Field(dictionary, "purchaseTime", PurchaseTime);
    detail::ReadInt32Field(dictionary, "purchaseState", PurchaseState);
    detail::ReadTextField(dictionary, "developerPayload", DeveloperPayload);
    detail::ReadTextField(dictionary, "purchaseToken", PurchaseToken);
    detail::ReadTextField(dictionary, "itemType", ItemType);
    detail::ReadTextField(dictionary, "signature", Signature);
    detail::ReadTextField(dictionary, "originalJson", OriginalJson);
}

String* GoogleIabPurchase::ToString() {
    // Placeholders are filled by position, so a new field needs its argument at the matching
    // place. The order here differs from the order in which the constructor reads the fields.
    return FormatString(
        u"ItemType:{0}\nOrderId:{1}\nPackageName:{2}\nProductId:{3}\nPurchaseTime:{4}\nPurchaseState:{5}\n"
        u"DeveloperPayload:{6}\nPurchaseToken:{7}\nSignature:{8}\nOriginalJson:{9}",
        ItemType, OrderId, PackageName, ProductId, PurchaseTime, PurchaseState, DeveloperPayload, PurchaseToken,
        Signature, OriginalJson);
}

GoogleIabSkuDetail::GoogleIabSkuDetail(JsonDictionary* dictionary) {
    detail::ReadTextField(dictionary, "productId", ProductId);
    detail::ReadTextField(dictionary, "type", Type);
    // The store's "price" is display text and goes to FormattedPrice. Price itself is worked out
    // below from the micros.
    detail::ReadTextField(dictionary, "price", FormattedPrice);
    System::Object* micros = nullptr;
    // The lookup decides whether there is an amount at all. Without the key, Price stays null
    // instead of turning into "0.000000". With 1990000 it becomes "1.990000", and the number has
    // to be read before it is converted.
    if (detail::LookupField(dictionary, "price_amount_micros", micros)) {
        detail::ReadInt64Field(dictionary, "price_amount_micros", PriceAmountMicros);
        Price = MicrosAsExactDecimal(PriceAmountMicros);
    }
    detail::ReadTextField(dictionary, "price_currency_code", PriceCurrencyCode);
    detail::ReadTextField(dictionary, "title", Title);
    detail::ReadTextField(dictionary, "description", Description);
}

String* GoogleIabSkuDetail::ToString() {
    return FormatString(
        u"ProductId:{0}\nType:{1}\nPrice:{2}\nPriceAmountMicros:{3}\nPriceCurrencyCode:{4}\nTitle:{5}\n"
        u"Description:{6}",
        ProductId, Type, Price, PriceAmountMicros, PriceCurrencyCode, Title, Description);
}

// Sets exactly one flag for any code, and keeps the raw code in Response. Cancellation has two
// flags, one for code 1 and one for -1005, so a caller that cares about it has to test both.
GoogleIabResult::GoogleIabResult(int32_t response, String* message) : Response(response), Message(message) {
    switch (response) {
        case 0:
            IsBillingResponseResultOk = true;
            break;
        case 1:
            IsBillingResponseResultUserCanceled = true;
            break;
        case 2:
            IsBillingResponseResultServiceUnavailable = true;
            break;
        case 3:
            IsBillingResponseResultBillingUnavailable = true;
            break;
        case 4:
            IsBillingResponseResultItemUnavailable = true;
            break;
        case 5:
            IsBillingResponseResultDeveloperError = true;
            break;
        case 6:
            IsBillingResponseResultError = true;
            break;
        case 7:
            IsBillingResponseResultItemAlreadyOwned = true;
            break;
        case 8:
            IsBillingResponseResultItemNotOwned = true;
            break;
        case -1000:
            IsIabHelperErrorBase = true;
            break;
        case -1001:
            IsIabHelperRemoteException = true;
            break;
        case -1002:
            IsIabHelperBadResponse = true;
            break;
        case -1003:
            IsIabHelperVerificationFailed = true;
            break;
        case -1004:
            IsIabHelperSendIntentFailed = true;
            break;
        case -1005:
            IsIabHelperUserCancelled = true;
            break;
        case -1006:
            IsIabHelperUnknownPurcheseResponse = true;
            break;
        case -1007:
            IsIabHelperMissingToken = true;
            break;
        case -1008:
            IsIabHelperUnknownError = true;
            break;
        case -1009:
            IsIabHelperSubScriptionsNotAvailable = true;
            break;
        case -1010:
            IsIabHelperInvalidConsumption = true;
            break;
        case 100:
            IsBillingServiceError = true;
            break;
        case 199:
            IsBillingServiceErrorUnknown = true;
            break;
        default:
            // Catches every code without a case, such as 9 or -1011, so that no result is left
            // without a flag.
            IsUnknown = true;
            break;
    }
}

// Writes the raw code and not the flag, so an unknown code can still be read from the text.
String* GoogleIabResult::ToString() { return FormatString(u"Response:{0},Message:{1}", Response, Message); }

// --- Bindings ------------------------------------------------------------------------------------

MORVA_BIND(BillingEditor) {
    using namespace managed;
    // The stub properties have static accessors, so they are bound with the static attribute in
    // place of the default one.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_PROPERTY(StubQueryError, kStatic);
    MORVA_PROPERTY(StubPurchaseError, kStatic);
    MORVA_METHOD(Dispose, kVirtualMethod);
    MORVA_METHOD(Resume, kVirtualMethod);
    MORVA_METHOD(IsBillingSupported, kVirtualMethod);
    MORVA_METHOD(QueryProductsCore, kVirtualMethod);
    MORVA_METHOD(PurchaseCore, kVirtualMethod);
    MORVA_METHOD(FinishPurchaseCore, kVirtualMethod);
    MORVA_METHOD(ReQueryProductsCore, kVirtualMethod);
    MORVA_METHOD(HandleFailurePurchasedRequestProduct, kVirtualMethod);
}

MORVA_BIND(BillingAndroid) {
    using namespace managed;
    // The private fields are bound as well as the methods, each with its access stated. A field
    // renamed in the header must be renamed here too.
    MORVA_FIELD(autoVerifySignatures, FieldAttr::Private);
    MORVA_FIELD(resumedProducts, FieldAttr::Private);
    MORVA_FIELD(isBillingSupported, FieldAttr::Private);
    MORVA_FIELD(billingNotSupportedMessage, FieldAttr::Private);
    MORVA_METHOD(Dispose, kVirtualMethod);
    MORVA_METHOD(Resume, kVirtualMethod);
    MORVA_METHOD(IsBillingSupported, kVirtualMethod);
    MORVA_METHOD(QueryProductsCore, kVirtualMethod);
    MORVA_METHOD(PurchaseCore, kVirtualMethod);
    MORVA_METHOD(FinishPurchaseCore, kVirtualMethod);
    MORVA_METHOD(ReQueryProductsCore, kVirtualMethod);
    MORVA_METHOD(HandleFailurePurchasedRequestProduct, kVirtualMethod);
}

MORVA_BIND(GoogleIabPurchase) {
    MORVA_FIELD(ItemType);
    MORVA_FIELD(OrderId);
    MORVA_FIELD(PackageName);
    MORVA_FIELD(ProductId);
    MORVA_FIELD(PurchaseTime);
    MORVA_FIELD(PurchaseState);
    MORVA_FIELD(DeveloperPayload);
    MORVA_FIELD(PurchaseToken);
    MORVA_FIELD(OriginalJson);
    MORVA_FIELD(Signature);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

MORVA_BIND(GoogleIabSkuDetail) {
    MORVA_FIELD(ProductId);
    MORVA_FIELD(Type);
    // Price and FormattedPrice are both bound: the first is the plain decimal, the second the
    // store's own text.
    MORVA_FIELD(Price);
    MORVA_FIELD(FormattedPrice);
    MORVA_FIELD(PriceAmountMicros);
    MORVA_FIELD(PriceCurrencyCode);
    MORVA_FIELD(Title);
    MORVA_FIELD(Description);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

// A new result flag needs three matching edits: the field in the header, a case in the constructor
// and a line here.
MORVA_BIND(GoogleIabResult) {
    MORVA_FIELD(IsBillingResponseResultOk);
    MORVA_FIELD(IsBillingResponseResultUserCanceled);
    MORVA_FIELD(IsBillingResponseResultServiceUnavailable);
    MORVA_FIELD(IsBillingResponseResultBillingUnavailable);
    MORVA_FIELD(IsBillingResponseResultItemUnavailable);
    MORVA_FIELD(IsBillingResponseResultDeveloperError);
    MORVA_FIELD(IsBillingResponseResultError);
    MORVA_FIELD(IsBillingResponseResultItemAlreadyOwned);
    MORVA_FIELD(IsBillingResponseResultItemNotOwned);
    MORVA_FIELD(IsIabHelperErrorBase);
    MORVA_FIELD(IsIabHelperRemoteException);
    MORVA_FIELD(IsIabHelperBadResponse);
    MORVA_FIELD(IsIabHelperVerificationFailed);
    MORVA_FIELD(IsIabHelperSendIntentFailed);
    MORVA_FIELD(IsIabHelperUserCancelled);
    MORVA_FIELD(IsIabHelperUnknownPurcheseResponse);
    MORVA_FIELD(IsIabHelperMissingToken);
    MORVA_FIELD(IsIabHelperUnknownError);
    MORVA_FIELD(IsIabHelperSubScriptionsNotAvailable);
    MORVA_FIELD(IsIabHelperInvalidConsumption);
    MORVA_FIELD(IsBillingServiceError);
    MORVA_FIELD(IsBillingServiceErrorUnknown);
    MORVA_FIELD(IsUnknown);
    MORVA_FIELD(Response);
    MORVA_FIELD(Message);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

}  // namespace Pinwale::Billing
