/*
 * Connects the billing flows to Apple's StoreKit through a native plugin that reports back in JSON
 * texts. The listener parses each text into a product, error or transaction record and invokes its
 * subscribers, of which BillingIos is one between its constructor and Dispose. BillingIos answers
 * queries from the store, starts payments, and passes paid transactions to the delivery step. Two
 * lists carry its state: deliveries now running, and paid purchases whose delivery failed. A paid
 * transaction stays open in the store until FinishPurchaseCore closes it, and while any purchase
 * is held, queries deliver it again instead of asking the store.
 */
#include "framework/billing/StoreKit.h"

#include <cstdlib>
#include <string>

#include "framework/billing/StoreRecordFields.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/json/Json.h"
#include "plugins/ios/QMPBilling.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale::Billing {
namespace json = managed::json;
namespace {
using detail::LookupField;
using detail::ReadInt64Field;
using detail::ReadTextField;
using managed::corlib::FormatString;
using System::String;

// One listener is shared by all back ends. The reference can outlast the component it points to,
// so read it through get_Instance, which checks that.
managed::StaticRoot<AppleStoreKitListener> s_storeKitListener{managed::StaticImage::Game};
// Made by the first Resume and reused, which works because the step captures nothing.
managed::StaticRoot<QueryRequestDelegate> s_resumeQueryStep{managed::StaticImage::Game};

// Returns null for a number outside the named states. That can happen because the state is cast
// from a JSON number without a range check.
const char16_t* TransactionStateName(AppleStoreKitTransactionState state) {
    switch (state) {
        case AppleStoreKitTransactionState::Purchasing:
            return u"Purchasing";
        case AppleStoreKitTransactionState::Purchased:
            return u"Purchased";
        case AppleStoreKitTransactionState::Failed:
            return u"Failed";
        case AppleStoreKitTransactionState::Restored:
            return u"Restored";
        case AppleStoreKitTransactionState::Deferred:
            return u"Deferred";
    }
    return nullptr;
}

// A state without a name is shown as its number, so 42 gives "42" and the log still tells what the
// native side sent.
String* TransactionStateText(AppleStoreKitTransactionState state) {
    const char16_t* name = TransactionStateName(state);
    return name != nullptr ? String::NewUtf16(name) : String::New(std::to_string(static_cast<int32_t>(state)));
}

String* StoreKitLine(const char16_t* head, String* tail) {
    return managed::StringOps::Concat({String::NewUtf16(head), tail});
}

}  // namespace

namespace detail {
// Clears the value first, so a null dictionary or a missing key gives false and null. A key that
// is present gives true whatever the kind of its value; the readers below rely on this to tell an
// absent field from an unusable one.
bool LookupField(JsonDictionary* dictionary, const char* key, System::Object*& value) {
    value = nullptr;
    return dictionary != nullptr && dictionary->TryGetValue(String::New(key), &value);
}

// An absent key leaves the field at its default, while a present value that is not a text sets it
// to null. For example, "domain": 7 gives null, not "7".
void ReadTextField(JsonDictionary* dictionary, const char* key, String*& field) {
    System::Object* value = nullptr;
    if (LookupField(dictionary, key, value))
        field = json::KindOf(value) == json::Kind::String ? static_cast<String*>(value) : nullptr;
}

// An absent key keeps the field as it was; a value that cannot be converted makes it 0. The
// conversion goes through a local, so the field never receives a half-done result.
void ReadInt64Field(JsonDictionary* dictionary, const char* key, int64_t& field) {
    System::Object* value = nullptr;
    if (!LookupField(dictionary, key, value)) return;
    int64_t number = 0;
    field = json::ChangeToInt64(value, number) ? number : 0;
}

// Same rules as the 64-bit reader, for numbers such as the transaction state that are stored in 32
// bits.
void ReadInt32Field(JsonDictionary* dictionary, const char* key, int32_t& field) {
    System::Object* value = nullptr;
    if (!LookupField(dictionary, key, value)) return;
    int32_t number = 0;
    field = json::ChangeToInt32(value, number) ? number : 0;
}
}  // namespace detail

// The ids decide when both records have one: two records with id "1000" match even if their
// receipts differ. If either id is null or empty, the receipts are compared instead. The running
// and held lists both use this test, so it defines what counts as one payment throughout the back
// end.
bool IsSameTransaction(PurchasedProduct* a, PurchasedProduct* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    String* ta = a->get_TransactionId();
    String* tb = b->get_TransactionId();
    if (!String::IsNullOrEmpty(ta) && !String::IsNullOrEmpty(tb)) return String::Equals(ta, tb);
    return String::Equals(a->get_Receipt(), b->get_Receipt());
}

// --- Records -------------------------------------------------------------------------------------

AppleStoreKitProduct::AppleStoreKitProduct(JsonDictionary* dictionary) {
    // The keys must match the native side's spelling exactly. A misspelt key raises no error; the
    // field just keeps its default.
    ReadTextField(dictionary, "localizedDescription", LocalizedDescription);
    ReadTextField(dictionary, "localizedTitle", LocalizedTitle);
    ReadInt64Field(dictionary, "price", Price);
    ReadTextField(dictionary, "formattedPrice", FormattedPrice);
    ReadTextField(dictionary, "currencyCode", CurrencyCode);
    ReadTextField(dictionary, "currencySymbol", CurrencySymbol);
    ReadTextField(dictionary, "countryCode", CountryCode);
    ReadTextField(dictionary, "productIdentifier", ProductIdentifier);
}

String* AppleStoreKitProduct::ToString() {
    return FormatString(
        u"LocalizedDescription:{0}\nLocalizedTitle:{1}\nPrice:{2}\nFormattedPrice:{3}\nCurrencyCode:{4}\n"
        u"CurrencySymbol:{5}\nCountryCode:{6}\nProductIdentifier:{7}",
        LocalizedDescription, LocalizedTitle, Price, FormattedPrice, CurrencyCode, CurrencySymbol, CountryCode,
        ProductIdentifier);
}

// SetKind comes last because it reads the code and the domain filled in here.
AppleStoreKitError::AppleStoreKitError(JsonDictionary* dictionary) {
    ReadInt64Field(dictionary, "code", Code);
    ReadTextField(dictionary, "domain", Domain);
    ReadTextField(dictionary, "description", Description);
    SetKind();
}

// Used for the error inside a transaction, whose three values sit beside the transaction's own
// fields instead of in a JSON object of their own.
AppleStoreKitError::AppleStoreKitError(int64_t code, String* domain, String* description)
    : Code(code), Domain(domain), Description(description) {
    SetKind();
}

// Sets one kind flag and clears none, so it must run once per object, after Code and Domain are
// set.
void AppleStoreKitError::SetKind() {
    // The domain is tested first because the code numbers overlap: code 1 means a failed purchase
    // in the plugin's domain but an invalid client in StoreKit's numbering. Without this branch,
    // the plugin's code 2 would be taken for a cancelled payment and reported to the game as such.
    if (Domain != nullptr && Domain->EqualsUtf8(morva::plugins::kQMPBillingErrorDomain)) {
        if (Code == 1) {
            QMPBillingErrorPurchaseFailed = true;
        } else {
            IsQMPBillingErrorUnknown = true;
        }
        return;
    }
    // StoreKit's own numbering, used for any other domain, including null. Code 2 sets
    // IsPaymentCancelled, which later makes the back end report a cancellation instead of a
    // failure; 0 or 6 ends as unknown.
    switch (Code) {
        case 1:
            IsClientInvalid = true;
            break;
        case 2:
            IsPaymentCancelled = true;
            break;
        case 3:
            IsPaymentInvalid = true;
            break;
        case 4:
            IsPaymentNotAllowed = true;
            break;
        case 5:
            IsNotAvailable = true;
            break;
        default:
            IsUnknown = true;
            break;
    }
}

String* AppleStoreKitError::ToString() {
    // The format for an error without a kind flag. Otherwise the flag's name replaces "code", so a
    // cancelled payment begins with "IsPaymentCancelled(2)". All the formats take the same three
    // arguments in the same order, as the single call at the end requires.
    const char16_t* format = u"code:{0},domain:{1},description:{2}";
    if (IsClientInvalid) {
        format = u"IsClientInvalid({0}),domain:{1},description:{2}";
    } else if (IsPaymentCancelled) {
        format = u"IsPaymentCancelled({0}),domain:{1},description:{2}";
    } else if (IsPaymentInvalid) {
        format = u"IsPaymentInvalid({0}),domain:{1},description:{2}";
    } else if (IsPaymentNotAllowed) {
        format = u"IsPaymentNotAllowed({0}),domain:{1},description:{2}";
    } else if (IsNotAvailable) {
        format = u"IsNotAvailable({0}),domain:{1},description:{2}";
    } else if (IsUnknown) {
        format = u"IsUnknown({0}),domain:{1},description:{2}";
    } else if (IsQMPBillingErrorUnknown) {
        format = u"IsQMPBillingErrorUnknown({0}),domain:{1},description:{2}";
    } else if (QMPBillingErrorPurchaseFailed) {
        format = u"QMPBillingErrorPurchaseFailed({0}),domain:{1},description:{2}";
    }
    return FormatString(format, Code, Domain, Description);
}

// Error stays null unless the message has all three error keys, so code that reads it for a failed
// transaction must check it first.
AppleStoreKitTransaction::AppleStoreKitTransaction(JsonDictionary* dictionary) {
    ReadTextField(dictionary, "productIdentifier", ProductIdentifier);
    // Expected as a JSON text; a JSON number here would be stored as null.
    ReadTextField(dictionary, "quantity", Quantity);
    ReadTextField(dictionary, "applicationUsername", ApplicationUsername);
    // Read into a plain integer because the reader takes an int32_t reference. With no state in
    // the message it stays 0; a number that matches no named state is kept and later falls to the
    // default branch of HandleTransactionUpdated.
    int32_t state = 0;
    detail::ReadInt32Field(dictionary, "transactionState", state);
    TransactionState = static_cast<AppleStoreKitTransactionState>(state);
    ReadTextField(dictionary, "transactionIdentifier", TransactionIdentifier);
    ReadInt64Field(dictionary, "transactionDate", TransactionDate);
    ReadTextField(dictionary, "base64EncodedReceipt", Base64EncodedReceipt);
    System::Object* code = nullptr;
    System::Object* domain = nullptr;
    System::Object* description = nullptr;
    // Only the presence of the keys counts here, not the kind of their values. With an errorCode
    // that is no number, the error is still made, with code 0, which SetKind files under one of
    // the unknown kinds.
    if (LookupField(dictionary, "errorCode", code) && LookupField(dictionary, "errorDomain", domain) &&
        LookupField(dictionary, "errorDescription", description)) {
        int64_t number = 0;
        String* domainText = nullptr;
        String* descriptionText = nullptr;
        ReadTextField(dictionary, "errorDomain", domainText);
        ReadTextField(dictionary, "errorDescription", descriptionText);
        Error = managed::New<AppleStoreKitError>(json::ChangeToInt64(code, number) ? number : 0, domainText,
                                                 descriptionText);
    }
}

String* AppleStoreKitTransaction::ToString() {
    // The receipt is proof of purchase and this text goes to the log, so only its length is shown:
    // 4096 characters give "<4096 characters>", and a null receipt gives an empty text.
    String* receipt = Base64EncodedReceipt == nullptr
                          ? String::Empty()
                          : String::New("<" + std::to_string(Base64EncodedReceipt->Length()) + " characters>");
    return FormatString(
        u"ProductIdentifier:{0}\nQuantity:{1}\nApplicationUsername:{2}\nTransactionState:{3}\n"
        u"TransactionIdentifier:{4}\nTransactionDate:{5}\nBase64EncodedReceipt:{6}",
        ProductIdentifier, Quantity, ApplicationUsername, TransactionStateText(TransactionState), TransactionIdentifier,
        TransactionDate, receipt);
}

// --- AppleStoreKitListener -----------------------------------------------------------------------

AppleStoreKitListener* AppleStoreKitListener::get_Instance() {
    // A non-null reference is not enough: the component may have been destroyed, and then a new
    // listener is made. The new one starts without handlers, since subscriptions are not carried
    // over from the old one.
    AppleStoreKitListener* current = s_storeKitListener.Get();
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("AppleStoreKitListener"));
    AppleStoreKitListener* listener = gameObject->AddComponent<AppleStoreKitListener>();
    // Keeps the object across scene loads. Otherwise a scene change would destroy the listener
    // together with its subscriptions, and later store messages would find no handler.
    MorvaEngine::Object::DontDestroyOnLoad(gameObject);
    s_storeKitListener = listener;
    return listener;
}

// Combine returns the joined delegate instead of changing its argument, so the result must be
// assigned back. The other events of this class work the same way.
void AppleStoreKitListener::add_ProductsRequestSucceeded(ProductListReceived* handler) {
    productsRequestSucceeded_ = managed::Combine(productsRequestSucceeded_, handler);
}
// Takes off a handler added earlier. BillingIos keeps its delegates in fields so that it can pass
// the same ones here.
void AppleStoreKitListener::remove_ProductsRequestSucceeded(ProductListReceived* handler) {
    productsRequestSucceeded_ = managed::Remove(productsRequestSucceeded_, handler);
}
void AppleStoreKitListener::add_ProductsRequestFailed(StoreKitErrorHandler* handler) {
    productsRequestFailed_ = managed::Combine(productsRequestFailed_, handler);
}
void AppleStoreKitListener::remove_ProductsRequestFailed(StoreKitErrorHandler* handler) {
    productsRequestFailed_ = managed::Remove(productsRequestFailed_, handler);
}
void AppleStoreKitListener::add_TransactionUpdated(StoreKitTransactionHandler* handler) {
    transactionUpdated_ = managed::Combine(transactionUpdated_, handler);
}
void AppleStoreKitListener::remove_TransactionUpdated(StoreKitTransactionHandler* handler) {
    transactionUpdated_ = managed::Remove(transactionUpdated_, handler);
}
void AppleStoreKitListener::add_TransactionRemoved(StoreKitTransactionHandler* handler) {
    transactionRemoved_ = managed::Combine(transactionRemoved_, handler);
}
void AppleStoreKitListener::remove_TransactionRemoved(StoreKitTransactionHandler* handler) {
    transactionRemoved_ = managed::Remove(transactionRemoved_, handler);
}
void AppleStoreKitListener::add_RestoreCompletedTransactionFailed(StoreKitErrorHandler* handler) {
    restoreCompletedTransactionFailed_ = managed::Combine(restoreCompletedTransactionFailed_, handler);
}
void AppleStoreKitListener::remove_RestoreCompletedTransactionFailed(StoreKitErrorHandler* handler) {
    restoreCompletedTransactionFailed_ = managed::Remove(restoreCompletedTransactionFailed_, handler);
}
void AppleStoreKitListener::add_PurchaseFailed(StoreKitErrorHandler* handler) {
    purchaseFailed_ = managed::Combine(purchaseFailed_, handler);
}
void AppleStoreKitListener::remove_PurchaseFailed(StoreKitErrorHandler* handler) {
    purchaseFailed_ = managed::Remove(purchaseFailed_, handler);
}

// Returns null for anything but a JSON object, a valid JSON array included, and the handlers then
// stop without invoking anyone. The method name is used only in the warning.
JsonDictionary* AppleStoreKitListener::ParseObject(String* json, const char* method) {
    System::Object* value = json::Parse(json);
    if (json::KindOf(value) == json::Kind::Object) return static_cast<JsonDictionary*>(value);
    // Only the length: the text may carry a receipt.
    Pinwale::Logger::Get<AppleStoreKitListener>()->Warn(
        String::New(std::string(method) + ": the message is not a JSON object (" +
                    std::to_string(json != nullptr ? json->Length() : 0) + " characters); dropped"));
    return nullptr;
}

// Without a subscriber the message is dropped before it is parsed; nothing is queued for one that
// subscribes later. The other handlers begin with the same test.
void AppleStoreKitListener::HandleSucceededProductsRequest(String* json) {
    if (productsRequestSucceeded_ == nullptr) return;
    JsonDictionary* message = ParseObject(json, "HandleSucceededProductsRequest");
    if (message == nullptr) return;
    auto* products = managed::New<managed::List<AppleStoreKitProduct*>>();
    auto* invalidIds = managed::New<managed::List<String*>>();
    System::Object* value = nullptr;
    // A missing or wrongly typed array leaves the list empty, and entries that are not objects are
    // skipped one by one: an array of one product object and one number gives one product.
    if (LookupField(message, "products", value) && json::KindOf(value) == json::Kind::Array) {
        auto* list = static_cast<json::JsonArray*>(value);
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            System::Object* item = (*list)[i];
            if (json::KindOf(item) == json::Kind::Object)
                products->Add(managed::New<AppleStoreKitProduct>(static_cast<JsonDictionary*>(item)));
        }
    }
    if (LookupField(message, "invalidProductIdentifiers", value) && json::KindOf(value) == json::Kind::Array) {
        auto* list = static_cast<json::JsonArray*>(value);
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            System::Object* item = (*list)[i];
            if (json::KindOf(item) == json::Kind::String) invalidIds->Add(static_cast<String*>(item));
        }
    }
    // Invoked even when both lists are empty, because this call is what brings the waiting query
    // to an end.
    productsRequestSucceeded_->Invoke(products, invalidIds);
}

void AppleStoreKitListener::HandleFailedProductsRequest(String* json) {
    if (productsRequestFailed_ == nullptr) return;
    if (JsonDictionary* message = ParseObject(json, "HandleFailedProductsRequest"))
        productsRequestFailed_->Invoke(managed::New<AppleStoreKitError>(message));
}

// Transactions can arrive unasked, for example ones left open by an earlier run, and one that
// arrives without a subscriber is dropped. This is why BillingIos subscribes before it calls Init.
void AppleStoreKitListener::HandleUpdatedTransaction(String* json) {
    if (transactionUpdated_ == nullptr) return;
    if (JsonDictionary* message = ParseObject(json, "HandleUpdatedTransaction"))
        transactionUpdated_->Invoke(managed::New<AppleStoreKitTransaction>(message));
}

void AppleStoreKitListener::HandleRemovedTransaction(String* json) {
    if (transactionRemoved_ == nullptr) return;
    if (JsonDictionary* message = ParseObject(json, "HandleRemovedTransaction"))
        transactionRemoved_->Invoke(managed::New<AppleStoreKitTransaction>(message));
}

void AppleStoreKitListener::HandleFailedRestoreCompletedTransaction(String* json) {
    if (restoreCompletedTransactionFailed_ == nullptr) return;
    if (JsonDictionary* message = ParseObject(json, "HandleFailedRestoreCompletedTransaction"))
        restoreCompletedTransactionFailed_->Invoke(managed::New<AppleStoreKitError>(message));
}

// The message carries only an error and no transaction, so the receiver has to work out from its
// own state which product was meant.
void AppleStoreKitListener::HandleFailedToMakePayment(String* json) {
    if (purchaseFailed_ == nullptr) return;
    if (JsonDictionary* message = ParseObject(json, "HandleFailedToMakePayment"))
        purchaseFailed_->Invoke(managed::New<AppleStoreKitError>(message));
}

// --- AppleStoreKit, ConfigStoreKit ---------------------------------------------------------------

bool AppleStoreKit::Init() { return _QMPBilling_canMakePayments(); }
void AppleStoreKit::EnableDebugging() { _QMPBilling_EnableDebugging(); }
bool AppleStoreKit::CanMakePayments() { return _QMPBilling_canMakePayments(); }

// The ids cross to the native side as one text, so "coins_1" and "coins_2" travel as
// "coins_1,coins_2". An id must therefore not contain a comma. A null array throws; an empty one
// is kept away by QueryProductsCore.
void AppleStoreKit::StartProductsRequest(managed::Array<String*>* productIds) {
    if (productIds == nullptr) managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.");
    String* joined = managed::StringOps::Join(MORVA_LITERAL(","), productIds);
    // The UTF-8 text is a temporary that lives until the end of this statement, so its pointer is
    // valid only during the native call. The same holds for the payment and finish calls below.
    _QMPBilling_startProductsRequest(managed::ToUTF8(joined).c_str());
}

void AppleStoreKit::StartPayment(String* productId) { _QMPBilling_startPayment(managed::ToUTF8(productId).c_str()); }

void AppleStoreKit::FinishTransaction(String* transactionId) {
    _QMPBilling_finishTransaction(managed::ToUTF8(transactionId).c_str());
}

// Returns a list in every case. An empty one can mean that nothing is pending, that the native
// side returned null, or that its text was not a JSON array.
managed::List<AppleStoreKitTransaction*>* AppleStoreKit::GetPendingTransactions() {
    auto* transactions = managed::New<managed::List<AppleStoreKitTransaction*>>();
    char* text = _QMPBilling_getPendingTransactions();
    if (text == nullptr) return transactions;
    // The native side hands over ownership of the text. It is copied first and then released with
    // free, so the plugin must allocate it with malloc or a relative; parsing works on the copy
    // only.
    std::string copy(text);
    std::free(text);
    System::Object* value = json::Parse(copy);
    if (json::KindOf(value) != json::Kind::Array) return transactions;
    auto* list = static_cast<json::JsonArray*>(value);
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        System::Object* item = (*list)[i];
        if (json::KindOf(item) == json::Kind::Object)
            transactions->Add(managed::New<AppleStoreKitTransaction>(static_cast<JsonDictionary*>(item)));
    }
    return transactions;
}

void ConfigStoreKit::EnableUsingDeprecatedReceipt() { _QMPWebConfig_EnableUsingDeprecatedReceipt(); }

// --- BillingIos ----------------------------------------------------------------------------------

BillingIos::BillingIos(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
                       SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase)
    : AbstractBilling(Pinwale::Logger::Get<BillingIos>(), prePurchaseRequest, purchasedRequest, successPurchase,
                      failurePurchase) {
    // Kept in a field because Dispose must unsubscribe from this very listener, even if the shared
    // instance has been replaced by then.
    listener_ = AppleStoreKitListener::get_Instance();
    // The delegates are stored, not made in place, so that Dispose can remove the same objects
    // that are added here.
    onProductsReceived_ = managed::NewDelegate<ProductListReceived>(this, &BillingIos::ProductsReceived);
    onProductsRequestFailed_ = managed::NewDelegate<StoreKitErrorHandler>(this, &BillingIos::ProductsRequestFailed);
    onTransactionUpdated_ =
        managed::NewDelegate<StoreKitTransactionHandler>(this, &BillingIos::HandleTransactionUpdated);
    onTransactionRemoved_ =
        managed::NewDelegate<StoreKitTransactionHandler>(this, &BillingIos::HandleTransactionRemoved);
    onPurchaseFailed_ = managed::NewDelegate<StoreKitErrorHandler>(this, &BillingIos::PurchaseFailed);
    listener_->add_ProductsRequestSucceeded(onProductsReceived_);
    listener_->add_ProductsRequestFailed(onProductsRequestFailed_);
    listener_->add_TransactionUpdated(onTransactionUpdated_);
    listener_->add_TransactionRemoved(onTransactionRemoved_);
    listener_->add_PurchaseFailed(onPurchaseFailed_);
    // Both lists must exist before Init below: a purchased transaction that comes in goes through
    // the held list and then the running one.
    FailurePurchasedRequestProducts = managed::New<managed::List<PurchasedProduct*>>();
    delivering_ = managed::New<managed::List<PurchasedProduct*>>();
    // From here the native service observes the payment queue: transactions an earlier run left open
    // come in as updates and go through the default delegates.
    AppleStoreKit::Init();
    if (::Debug::get_isDebugBuild()) AppleStoreKit::EnableDebugging();
}

// A second call does nothing. The held purchases are left in their list, so a successor can still
// take them over with AdoptHeldPurchases.
void BillingIos::Dispose() {
    if (Disposed) return;
    Disposed = true;
    // The listener this back end subscribed to, not Instance: disposal must not make a new listener.
    listener_->remove_ProductsRequestSucceeded(onProductsReceived_);
    listener_->remove_ProductsRequestFailed(onProductsRequestFailed_);
    listener_->remove_TransactionUpdated(onTransactionUpdated_);
    listener_->remove_TransactionRemoved(onTransactionRemoved_);
    listener_->remove_PurchaseFailed(onPurchaseFailed_);
}

SupportPair* BillingIos::IsBillingSupported() {
    if (AppleStoreKit::CanMakePayments()) return managed::New<SupportPair>(true, String::Empty());
    return managed::New<SupportPair>(false, MORVA_LITERAL("Cannot make payments"));
}

// Runs an ordinary query without product ids, which never reaches the store. If nothing is held,
// the query succeeds with an empty list and logs "no pending products". If purchases are held,
// QueryProductsCore delivers them again and fails with StillPurchasing, which is the expected
// outcome here and logs "resumed.".
void BillingIos::Resume() {
    if (s_resumeQueryStep.Get() == nullptr) {
        s_resumeQueryStep = managed::NewDelegate<QueryRequestDelegate>(
            [](ProductIdsCallback* query, MessageCallback*) { query->Invoke(nullptr); });
    }
    // Copied to a local so that the callbacks capture the logger and not this back end.
    Pinwale::ILogger* logger = Logger;
    managed::New<QueryContext>(
        s_resumeQueryStep.Get(), managed::NewDelegate<SuccessQueryDelegate>([logger](managed::List<Product*>*) {
            logger->Debug(MORVA_LITERAL("no pending products"));
        }),
        managed::NewDelegate<FailureQueryDelegate>([logger](QueryError*) { logger->Debug(MORVA_LITERAL("resumed.")); }))
        ->Execute();
}

// Carries paid but undelivered purchases over from a back end that is being replaced. Each goes
// through HandleFailurePurchasedRequestProduct, so one already held here is not added twice. The
// previous list is only read. Passing null or this back end itself does nothing.
void BillingIos::AdoptHeldPurchases(BillingIos* previous) {
    if (previous == nullptr || previous == this) return;
    managed::List<PurchasedProduct*>* held = previous->FailurePurchasedRequestProducts;
    for (int32_t i = 0; i < held->get_Count(); ++i) HandleFailurePurchasedRequestProduct((*held)[i]);
}

// Has three outcomes: with nothing held, it asks the store or, without ids, succeeds at once with
// an empty list; with purchases held, it delivers them again and fails the query. The productIds
// are not used in the last case, so the caller has to query again later.
void BillingIos::QueryProductsCore(managed::List<String*>* productIds) {
    const int32_t heldCount = FailurePurchasedRequestProducts->get_Count();
    Logger->Debug(
        String::New("HandleSuccessQueryRequest. FailurePurchasedRequestProduct: " + std::to_string(heldCount)));
    if (heldCount == 0) {
        // A null or empty list is answered here, as Resume relies on, and the store is not asked
        // for nothing.
        if (productIds != nullptr && productIds->get_Count() > 0) {
            AppleStoreKit::StartProductsRequest(productIds->ToArray());
        } else {
            HandleSuccessQuery(managed::New<managed::List<Product*>>());
        }
        return;
    }
    // Nothing new is sold while a paid purchase is still owed: each is delivered again first.
    managed::Array<PurchasedProduct*>* held = FailurePurchasedRequestProducts->ToArray();
    std::u16string text = u"ProductIds: ";
    // Loops over the array copy because a delivery may end inside Deliver, and FinishPurchaseCore
    // would then take the record off the live list and shift the rest.
    for (int32_t i = 0; i < held->Length(); ++i) {
        PurchasedProduct* purchase = held->Get()[i];
        // A record without an id adds only its comma, but it is delivered like the others.
        if (String* id = purchase->get_Id()) text += id->View();
        text += u',';
        Deliver(purchase);
    }
    // Drops the last comma: ids a and b build "ProductIds: a,b,", which becomes "ProductIds: a,b".
    // At least one purchase is held at this point, so the last character is a comma and not the
    // space of the heading.
    text.pop_back();
    // Reported as a failure even if each delivery has already finished inside the loop, since no
    // product data was fetched.
    HandleFailureQuery(QueryError::StillPurchasing(String::NewUtf16(text)));
}

// The second list, the ids the store did not recognise, is not used: such a product is simply
// absent from the result, so callers must not expect one product per requested id.
void BillingIos::ProductsReceived(managed::List<AppleStoreKitProduct*>* products, managed::List<String*>*) {
    Logger->Debug(
        String::New("ProductListReceived. total products received: " + std::to_string(products->get_Count())));
    auto* list = managed::New<managed::List<Product*>>();
    for (int32_t i = 0; i < products->get_Count(); ++i) {
        AppleStoreKitProduct* product = (*products)[i];
        Logger->Debug(product->ToString());
        // The currency is looked up by code in the game's own table; the symbol and country sent
        // by the store appear only in the log line above. The price number becomes plain digits,
        // so 4990 gives "4990".
        list->Add(managed::New<Product>(product->ProductIdentifier, product->LocalizedTitle,
                                        product->LocalizedDescription, String::New(std::to_string(product->Price)),
                                        product->FormattedPrice, Currency::Resolve(product->CurrencyCode)));
    }
    HandleSuccessQuery(list);
}

void BillingIos::ProductsRequestFailed(AppleStoreKitError* error) {
    Logger->Debug(StoreKitLine(u"ProductListRequestFailed: ", error->ToString()));
    HandleFailureQuery(QueryError::FailedOnPlatformRequest(error->Description));
}

// Starts the payment and returns. The result comes later, as a transaction update or through
// PurchaseFailed.
void BillingIos::PurchaseCore(PrePurchaseProduct* product) { AppleStoreKit::StartPayment(product->get_Id()); }

// Turns store states into flow results. Purchasing and Restored fall to the default branch and
// change nothing. A purchased transaction is not finished here: it stays open until its delivery
// succeeds, so that a crash in between does not lose a paid purchase.
void BillingIos::HandleTransactionUpdated(AppleStoreKitTransaction* transaction) {
    Logger->Debug(StoreKitLine(u"TransactionUpdated: ", TransactionStateText(transaction->TransactionState)));
    switch (transaction->TransactionState) {
        case AppleStoreKitTransactionState::Purchased:
            HandleProductPurchaseAwaitingConfirmation(transaction);
            break;
        case AppleStoreKitTransactionState::Failed:
            // The error can be null for a failed transaction whose message lacked an error key; it
            // then counts as a plain failure. The test also guarantees HandlePurchaseCancelled an
            // error that it can read.
            if (transaction->Error != nullptr && transaction->Error->IsPaymentCancelled) {
                HandlePurchaseCancelled(transaction);
            } else {
                HandlePurchaseFailed(transaction);
            }
            // Nothing was paid: the store is told the transaction is over, or it reports the failure again at
            // every start.
            AppleStoreKit::FinishTransaction(transaction->TransactionIdentifier);
            break;
        // Not finished, unlike a failed one: the payment still awaits an outside decision, and the
        // outcome arrives as another update of the transaction.
        case AppleStoreKitTransactionState::Deferred:
            HandlePurchaseDeferred(transaction->ProductIdentifier);
            break;
        default:
            break;
    }
}

// Wraps the paid transaction in a record for the delivery step. The store can report one open
// transaction again while its earlier record is already held after a failed delivery, so the held
// list is searched before delivering.
void BillingIos::HandleProductPurchaseAwaitingConfirmation(AppleStoreKitTransaction* transaction) {
    Logger->Debug(MORVA_LITERAL("PurchaseSuccessful"));
    PurchasedProduct* purchased = managed::New<PurchasedProduct>(
        transaction->ProductIdentifier, transaction->TransactionIdentifier, transaction->Base64EncodedReceipt);
    // A purchase already held is delivered as that very record, so its delivery takes it off the list.
    for (int32_t i = 0; i < FailurePurchasedRequestProducts->get_Count(); ++i) {
        if (IsSameTransaction((*FailurePurchasedRequestProducts)[i], purchased)) {
            purchased = (*FailurePurchasedRequestProducts)[i];
            break;
        }
    }
    Deliver(purchased);
}

// Gives "Unknown" when no purchase is running, as for a transaction left over from an earlier run.
String* BillingIos::CurrentProductIdOrUnknown() const {
    return CurrentPurchaseContext != nullptr ? CurrentPurchaseContext->get_Product()->get_Id()
                                             : MORVA_LITERAL("Unknown");
}

// Needs a transaction with an error, as its caller ensures. The reported id depends on what is
// running: during a purchase of "a", a cancelled transaction for "b" is reported under "b" and one
// for "a" under "a"; with no purchase running it is "Unknown". HandleFailureOf gets the
// transaction's own product in each case.
void BillingIos::HandlePurchaseCancelled(AppleStoreKitTransaction* transaction) {
    String* transactionProduct = transaction->ProductIdentifier;
    String* id = CurrentPurchaseContext != nullptr && !IsCurrentPurchase(transactionProduct)
                     ? transactionProduct
                     : CurrentProductIdOrUnknown();
    HandleFailureOf(transactionProduct, PurchaseError::Cancelled(id, transaction->Error->Description));
}

// Chooses the id as HandlePurchaseCancelled does, but accepts a transaction without an error,
// whose message is then empty. The transaction's log text shows only the length of the receipt.
void BillingIos::HandlePurchaseFailed(AppleStoreKitTransaction* transaction) {
    Logger->Debug(StoreKitLine(u"purchase failed with error: ", transaction->ToString()));
    String* transactionProduct = transaction->ProductIdentifier;
    String* id = CurrentPurchaseContext != nullptr && !IsCurrentPurchase(transactionProduct)
                     ? transactionProduct
                     : CurrentProductIdOrUnknown();
    HandleFailureOf(transactionProduct,
                    PurchaseError::FailedOnPlatformPurchase(
                        id, transaction->Error != nullptr ? transaction->Error->Description : String::Empty()));
}

// Ends the flow as a failure although the payment may still go through. If it is approved later,
// it arrives as a purchased transaction and is delivered then, so the game should not treat this
// result as a final refusal.
void BillingIos::HandlePurchaseDeferred(String* productId) {
    HandleFailureOf(productId, PurchaseError::DeferredOnPlatformPurchase(
                                   productId, MORVA_LITERAL("DeferredPrePurchaseDelegate was not set.")));
}

// Only logs. The running and held lists are not touched here; FinishPurchaseCore has its own
// clean-up and does not wait for this event.
void BillingIos::HandleTransactionRemoved(AppleStoreKitTransaction* transaction) {
    Logger->Debug(StoreKitLine(u"HandleTransactionRemoved: ", TransactionStateText(transaction->TransactionState)));
}

// For a payment that failed without a transaction. The error names no product, so the running
// purchase is taken as the one meant, and there is no store transaction to finish.
void BillingIos::PurchaseFailed(AppleStoreKitError* error) {
    Logger->Debug(StoreKitLine(u"PurchaseFailed: ", error->ToString()));
    HandleFailurePurchase(PurchaseError::FailedOnPlatformPurchase(CurrentProductIdOrUnknown(), error->Description));
}

// The single entry to the delivery step, for new transactions and held ones alike. A payment stays
// on the running list from here until EndDelivery, and a second call for it in that time is
// ignored.
void BillingIos::Deliver(PurchasedProduct* purchased) {
    for (int32_t i = 0; i < delivering_->get_Count(); ++i) {
        if (IsSameTransaction((*delivering_)[i], purchased)) {
            // A second delivery of one payment could credit it twice.
            Logger->Debug(StoreKitLine(u"Delivery already running: ", purchased->get_Id()));
            return;
        }
    }
    // Added before the request, because the request may end before it returns. Added afterwards,
    // the entry would miss its EndDelivery, stay on the list and block each later delivery of this
    // payment.
    delivering_->Add(purchased);
    HandlePurchasedRequest(purchased);
}

// Compares by transaction and not by pointer, because the finished record may be a different
// object from the one that was added.
void BillingIos::EndDelivery(PurchasedProduct* purchased) {
    delivering_->RemoveAll([purchased](PurchasedProduct* p) { return IsSameTransaction(p, purchased); });
}

// Called once the purchase is delivered. The order matters: both lists are cleared and the store
// transaction is closed before success is reported, so a success handler that starts a new query
// at once does not find this purchase still owed.
void BillingIos::FinishPurchaseCore(PurchasedProduct* purchased) {
    EndDelivery(purchased);
    // Every held record of this transaction goes: a finished transaction delivered again would be
    // credited again.
    FailurePurchasedRequestProducts->RemoveAll(
        [purchased](PurchasedProduct* p) { return IsSameTransaction(p, purchased); });
    AppleStoreKit::FinishTransaction(purchased->get_TransactionId());
    Logger->Debug(MORVA_LITERAL("PurchaseSuccessful"));
    HandleSuccessPurchase(purchased->get_Id());
}

// Takes the purchase off the running list, or the next attempt would be ignored as already
// running, and holds it once for the next query. The store transaction is left open on purpose, so
// the store reports it again after a restart even though this list lives only in memory.
void BillingIos::HandleFailurePurchasedRequestProduct(PurchasedProduct* purchased) {
    EndDelivery(purchased);
    // A retry that fails again is already on the list. A second entry would be delivered in the
    // same round and would list the id twice in the StillPurchasing message.
    for (int32_t i = 0; i < FailurePurchasedRequestProducts->get_Count(); ++i)
        if (IsSameTransaction((*FailurePurchasedRequestProducts)[i], purchased)) return;
    FailurePurchasedRequestProducts->Add(purchased);
}

// Fetches the current data of one product through a normal query with a single id. The callback is
// invoked only if that very product comes back; each other outcome goes to HandleFailureOf as a
// purchase error, so the caller gets no null product.
void BillingIos::ReQueryProductsCore(String* productId, ProductCallback* callback) {
    BillingIos* self = this;
    auto* step = managed::NewDelegate<QueryRequestDelegate>([productId](ProductIdsCallback* query, MessageCallback*) {
        auto* ids = managed::New<managed::List<String*>>();
        ids->Add(productId);
        query->Invoke(ids);
    });
    auto* success =
        managed::NewDelegate<SuccessQueryDelegate>([self, productId, callback](managed::List<Product*>* products) {
            // Only the first product is looked at, since one id was asked for. An id unknown to
            // the store gives an empty list, which appears as "empty" in the message; a different
            // product is named by its id.
            Product* first = products != nullptr && products->get_Count() > 0 ? (*products)[0] : nullptr;
            if (first != nullptr && String::Equals(first->get_Id(), productId)) {
                callback->Invoke(first);
                return;
            }
            String* was = first != nullptr ? first->get_Id() : MORVA_LITERAL("empty");
            self->HandleFailureOf(
                productId, PurchaseError::InvalidOperation(
                               productId, FormatString(u"Excepted ProductId {0}, but was {1}.", productId, was)));
        });
    // Not only store errors end here: a purchase still held makes the query fail with
    // StillPurchasing, and its message is passed on as a failed re-query.
    auto* failure = managed::NewDelegate<FailureQueryDelegate>([self, productId](QueryError* error) {
        self->HandleFailureOf(productId, PurchaseError::FailedOnReQuery(productId, error->get_Message()));
    });
    managed::New<QueryContext>(step, success, failure)->Execute();
}

// --- Bindings ------------------------------------------------------------------------------------

MORVA_BIND(AppleStoreKitProduct) {
    MORVA_FIELD(LocalizedDescription);
    MORVA_FIELD(LocalizedTitle);
    MORVA_FIELD(Price);
    MORVA_FIELD(FormattedPrice);
    MORVA_FIELD(CurrencyCode);
    MORVA_FIELD(CurrencySymbol);
    MORVA_FIELD(CountryCode);
    MORVA_FIELD(ProductIdentifier);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

MORVA_BIND(AppleStoreKitError) {
    MORVA_FIELD(Code);
    MORVA_FIELD(Domain);
    MORVA_FIELD(Description);
    MORVA_FIELD(IsUnknown);
    MORVA_FIELD(IsClientInvalid);
    MORVA_FIELD(IsPaymentCancelled);
    MORVA_FIELD(IsPaymentInvalid);
    MORVA_FIELD(IsPaymentNotAllowed);
    MORVA_FIELD(IsNotAvailable);
    MORVA_FIELD(IsQMPBillingErrorUnknown);
    MORVA_FIELD(QMPBillingErrorPurchaseFailed);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

MORVA_BIND(AppleStoreKitTransaction) {
    MORVA_FIELD(ProductIdentifier);
    MORVA_FIELD(Quantity);
    MORVA_FIELD(ApplicationUsername);
    MORVA_FIELD(TransactionState);
    MORVA_FIELD(TransactionIdentifier);
    MORVA_FIELD(TransactionDate);
    MORVA_FIELD(Base64EncodedReceipt);
    MORVA_FIELD(Error);
    MORVA_METHOD(ToString, managed::kVirtualMethod);
}

MORVA_BIND(AppleStoreKitListener) {
    using namespace managed;
    // SpecialName marks the add and remove methods as event accessors in .NET metadata, not as
    // ordinary methods.
    constexpr uint32_t kEvent = MethodAttr::Public | MethodAttr::SpecialName;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    // Each event's backing field is registered under the event's name, without the trailing
    // underscore of the C++ member. Renaming the member is harmless as long as the text stays.
    MORVA_FIELD_AS(productsRequestSucceeded_, "ProductsRequestSucceeded", FieldAttr::Private);
    MORVA_FIELD_AS(productsRequestFailed_, "ProductsRequestFailed", FieldAttr::Private);
    MORVA_FIELD_AS(transactionUpdated_, "TransactionUpdated", FieldAttr::Private);
    MORVA_FIELD_AS(transactionRemoved_, "TransactionRemoved", FieldAttr::Private);
    MORVA_FIELD_AS(restoreCompletedTransactionFailed_, "RestoreCompletedTransactionFailed", FieldAttr::Private);
    MORVA_FIELD_AS(purchaseFailed_, "PurchaseFailed", FieldAttr::Private);
    MORVA_METHOD(add_ProductsRequestSucceeded, kEvent).Params("value");
    MORVA_METHOD(remove_ProductsRequestSucceeded, kEvent).Params("value");
    MORVA_METHOD(add_ProductsRequestFailed, kEvent).Params("value");
    MORVA_METHOD(remove_ProductsRequestFailed, kEvent).Params("value");
    MORVA_METHOD(add_TransactionUpdated, kEvent).Params("value");
    MORVA_METHOD(remove_TransactionUpdated, kEvent).Params("value");
    MORVA_METHOD(add_TransactionRemoved, kEvent).Params("value");
    MORVA_METHOD(remove_TransactionRemoved, kEvent).Params("value");
    MORVA_METHOD(add_RestoreCompletedTransactionFailed, kEvent).Params("value");
    MORVA_METHOD(remove_RestoreCompletedTransactionFailed, kEvent).Params("value");
    MORVA_METHOD(add_PurchaseFailed, kEvent).Params("value");
    MORVA_METHOD(remove_PurchaseFailed, kEvent).Params("value");
    MORVA_METHOD(HandleSucceededProductsRequest).Params("json");
    MORVA_METHOD(HandleFailedProductsRequest).Params("json");
    MORVA_METHOD(HandleUpdatedTransaction).Params("json");
    MORVA_METHOD(HandleRemovedTransaction).Params("json");
    MORVA_METHOD(HandleFailedRestoreCompletedTransaction).Params("json");
    MORVA_METHOD(HandleFailedToMakePayment).Params("json");
}

MORVA_BIND(AppleStoreKit) {
    using namespace managed;
    // Abstract and sealed together are how .NET metadata describes a static class: it can be
    // neither instantiated nor derived from. ConfigStoreKit is marked the same way.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Init, kStatic);
    MORVA_METHOD(EnableDebugging, kStatic);
    MORVA_METHOD(CanMakePayments, kStatic);
    MORVA_METHOD(StartProductsRequest, kStatic);
    MORVA_METHOD(StartPayment, kStatic);
    MORVA_METHOD(FinishTransaction, kStatic);
    MORVA_METHOD(GetPendingTransactions, kStatic);
}

MORVA_BIND(ConfigStoreKit) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(EnableUsingDeprecatedReceipt, MethodAttr::Public | MethodAttr::Static);
}

MORVA_BIND(BillingIos) {
    using namespace managed;
    // Family is the .NET term for protected access.
    MORVA_FIELD(FailurePurchasedRequestProducts, FieldAttr::Family);
    MORVA_METHOD(Dispose, kVirtualMethod);
    MORVA_METHOD(Resume, kVirtualMethod);
    MORVA_METHOD(IsBillingSupported, kVirtualMethod);
    MORVA_METHOD(QueryProductsCore, kVirtualMethod);
    MORVA_METHOD(PurchaseCore, kVirtualMethod);
    MORVA_METHOD(FinishPurchaseCore, kVirtualMethod);
    MORVA_METHOD(ReQueryProductsCore, kVirtualMethod);
    MORVA_METHOD(HandleFailurePurchasedRequestProduct, kVirtualMethod);
    MORVA_METHOD(ProductsReceived);
    MORVA_METHOD(ProductsRequestFailed);
    MORVA_METHOD(HandleTransactionUpdated);
    MORVA_METHOD(HandleProductPurchaseAwaitingConfirmation);
    MORVA_METHOD(HandlePurchaseCancelled);
    MORVA_METHOD(HandlePurchaseFailed);
    MORVA_METHOD(HandlePurchaseDeferred);
    MORVA_METHOD(HandleTransactionRemoved);
    MORVA_METHOD(PurchaseFailed);
}

}  // namespace Pinwale::Billing
