#include "plugins/ios/QMPBilling.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SendMessageQueue.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/StringCategories.h"

namespace morva::plugins {

const char* const kStoreKitListenerName = "AppleStoreKitListener";
const char* const kQMPBillingErrorDomain = "QMPBillingErrorDomain";

namespace {
// The application receipt is read whole; a larger file is not a receipt.
constexpr std::streamoff kMaxApplicationReceiptBytes = 16 << 20;

std::mutex s_billingServiceMutex;
std::shared_ptr<QMBillingService> s_billingService;
std::mutex s_billingVersionMutex;
std::optional<float> s_billingSystemVersion;

// The system version as a float, read once (the receipt's encoding and the user name follow it).
float BillingCachedSystemVersion() {
    std::lock_guard<std::mutex> lock(s_billingVersionMutex);
    if (!s_billingSystemVersion) s_billingSystemVersion = std::strtof(ios::SystemVersion().c_str(), nullptr);
    return *s_billingSystemVersion;
}

float BillingSystemVersionNow() { return std::strtof(ios::SystemVersion().c_str(), nullptr); }

ios::ErrorRecord BillingPluginError(int64_t code, const char* text) {
    ios::ErrorRecord error;
    error.domain = kQMPBillingErrorDomain;
    error.code = code;
    error.localizedDescription = text;
    return error;
}

std::vector<uint8_t> ReadStoreApplicationReceipt() {
    std::ifstream file(ios::Store::Default().AppStoreReceiptPath(), std::ios::binary | std::ios::ate);
    if (!file) return {};
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxApplicationReceiptBytes) return {};
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// A decimal price text as a JSON number: whole numbers as integers, others as doubles.
ios::PlistValue BillingPriceNumber(const std::string& price) {
    if (price.find('.') == std::string::npos) {
        char* end = nullptr;
        const long long whole = std::strtoll(price.c_str(), &end, 10);
        if (end != price.c_str() && *end == '\0') return ios::PlistValue::Integer(whole);
    }
    return ios::PlistValue::Real(std::strtod(price.c_str(), nullptr));
}

// Texts are checked here: this RapidJSON's pretty writer cannot take the encoding check of its plain one.
using BillingJsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

bool WriteBillingJsonValue(BillingJsonWriter& w, const ios::PlistValue& value, int depth) {
    if (depth > 64) return false;
    switch (value.GetKind()) {
        case ios::PlistValue::Kind::Null:
            return w.Null();
        case ios::PlistValue::Kind::Boolean:
            return w.Bool(value.AsBool());
        case ios::PlistValue::Kind::Integer:
            return w.Int64(value.AsInteger());
        case ios::PlistValue::Kind::Real:
            return std::isfinite(value.AsReal()) && w.Double(value.AsReal());
        case ios::PlistValue::Kind::String:
            return IsWellFormedUtf8(value.AsString()) &&
                   w.String(value.AsString().data(), rapidjson::SizeType(value.AsString().size()));
        case ios::PlistValue::Kind::Data:
            return false;
        case ios::PlistValue::Kind::Array:
            if (!w.StartArray()) return false;
            for (size_t i = 0; i < value.Count(); ++i)
                if (!WriteBillingJsonValue(w, value.At(i), depth + 1)) return false;
            return w.EndArray();
        case ios::PlistValue::Kind::Dictionary:
            if (!w.StartObject()) return false;
            for (const auto& [key, item] : value.Entries()) {
                if (!IsWellFormedUtf8(key) || !w.Key(key.data(), rapidjson::SizeType(key.size()))) return false;
                if (!WriteBillingJsonValue(w, item, depth + 1)) return false;
            }
            return w.EndObject();
    }
    return false;
}

}  // namespace

static std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

static char* CopyOutText(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

static std::string ArgText(const char* text) { return text != nullptr ? text : ""; }

bool WritePrettyJson(const ios::PlistValue& value, std::string& out) {
    rapidjson::StringBuffer buffer;
    BillingJsonWriter writer(buffer);
    writer.SetIndent(' ', 2);
    if (!WriteBillingJsonValue(writer, value, 0) || !writer.IsComplete()) return false;
    out.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

ios::PlistValue ProductDictionary(const ios::StoreProduct& product) {
    const ios::PriceLocaleInfo locale = ios::DescribePriceLocale(product.priceLocale);
    ios::PlistValue object = ios::PlistValue::MakeDictionary();
    object.Set("localizedDescription", ios::PlistValue::String(product.localizedDescription));
    object.Set("localizedTitle", ios::PlistValue::String(product.localizedTitle));
    object.Set("price", BillingPriceNumber(product.price));
    object.Set("formattedPrice", ios::PlistValue::String(ios::FormatPrice(product.price, product.priceLocale)));
    object.Set("currencyCode", ios::PlistValue::String(locale.currencyCode));
    object.Set("currencySymbol", ios::PlistValue::String(locale.currencySymbol));
    object.Set("countryCode", ios::PlistValue::String(locale.countryCode));
    object.Set("productIdentifier", ios::PlistValue::String(product.productIdentifier));
    return object;
}

ios::PlistValue ErrorDictionary(const ios::ErrorRecord& error) {
    ios::PlistValue object = ios::PlistValue::MakeDictionary();
    object.Set("code", ios::PlistValue::Integer(static_cast<int32_t>(error.code)));
    object.Set("domain", ios::PlistValue::String(error.domain));
    object.Set("description", ios::PlistValue::String(ios::ErrorDescription(error)));
    return object;
}

// --- QMPBillingConfig ----------------------------------------------------------------------------

QMPBillingConfig& QMPBillingConfig::sharedConfig() {
    static QMPBillingConfig* s_config = new QMPBillingConfig();
    return *s_config;
}

// --- QMBillingProduct ----------------------------------------------------------------------------

void QMBillingProduct::startPayment(const std::string& productIdentifier) {
    ios::Store::Default().StartProductsRequest({productIdentifier}, weak_from_this());
}

void QMBillingProduct::ProductsRequestDidReceiveResponse(const std::vector<ios::StoreProduct>& products,
                                                         const std::vector<std::string>&) {
    if (!products.empty()) {
        ios::Payment payment;
        payment.productIdentifier = products.front().productIdentifier;
        ios::Store::Default().AddPayment(payment);
        return;
    }
    QMBillingService::sharedInstance().didFailedToMakePayment(BillingPluginError(1, "Invalid product identifier."));
}

void QMBillingProduct::ProductsRequestDidFail(const ios::ErrorRecord& error) {
    QMBillingService::sharedInstance().didFailedToMakePayment(error);
}

// --- QMBillingService ----------------------------------------------------------------------------

QMBillingService& QMBillingService::sharedInstance() {
    std::lock_guard<std::mutex> lock(s_billingServiceMutex);
    if (!s_billingService) {
        s_billingService.reset(new QMBillingService());
        ios::Store::Default().AddTransactionObserver(s_billingService.get());
    }
    return *s_billingService;
}

QMBillingService::QMBillingService() = default;

QMBillingService::~QMBillingService() { ios::Store::Default().RemoveTransactionObserver(this); }

void QMBillingService::debugLog(const std::string& text) const {
    if (isDebug_) _QMPCore_Log(text.c_str());
}

bool QMBillingService::canMakePayments() const { return ios::Store::Default().CanMakePayments(); }

void QMBillingService::startProductsRequest(const std::vector<std::string>& productIdentifiers) {
    if (!canMakePayments()) {
        // Nothing would ever answer, and the managed query would wait for good: say why instead.
        handleFailedProductsRequest(BillingPluginError(2, "Payments are not allowed."));
        return;
    }
    std::shared_ptr<QMBillingService> self;
    {
        std::lock_guard<std::mutex> lock(s_billingServiceMutex);
        self = s_billingService;
    }
    ios::Store::Default().StartProductsRequest(productIdentifiers,
                                               std::static_pointer_cast<ios::ProductsRequestDelegate>(self));
}

void QMBillingService::startPayment(const std::string& productIdentifier) {
    billingProduct_ = std::make_shared<QMBillingProduct>();
    billingProduct_->startPayment(productIdentifier);
}

void QMBillingService::finishTransaction(const std::string& transactionIdentifier) {
    if (std::optional<ios::StoreTransaction> transaction = transactionMatchingIdentifier(transactionIdentifier))
        ios::Store::Default().FinishTransaction(*transaction);
}

void QMBillingService::restoreCompletedTransactions() { ios::Store::Default().RestoreCompletedTransactions(); }

// The stand-in's products have no downloads.
void QMBillingService::startDownloads(const ios::StoreTransaction&) {}

std::optional<ios::StoreTransaction> QMBillingService::transactionMatchingIdentifier(
    const std::string& transactionIdentifier) const {
    for (const ios::StoreTransaction& transaction : ios::Store::Default().Transactions())
        if (transaction.transactionIdentifier == transactionIdentifier) return transaction;
    return std::nullopt;
}

ios::PlistValue QMBillingService::dictionaryByTransaction(const ios::StoreTransaction& transaction) const {
    ios::PlistValue object = ios::PlistValue::MakeDictionary();
    object.Set("productIdentifier", ios::PlistValue::String(transaction.productIdentifier));
    object.Set("quantity", ios::PlistValue::Integer(transaction.quantity));
    object.Set("transactionState", ios::PlistValue::Integer(static_cast<int32_t>(transaction.state)));
    if (BillingCachedSystemVersion() >= 7.0f && transaction.applicationUsername)
        object.Set("applicationUsername", ios::PlistValue::String(*transaction.applicationUsername));

    const bool ownReceipt =
        BillingSystemVersionNow() < 7.0f || QMPBillingConfig::sharedConfig().isUsingDeprecatedReceipt();
    const std::vector<uint8_t> receipt =
        ownReceipt ? ios::Store::Default().TransactionReceipt(transaction) : ReadStoreApplicationReceipt();
    std::string encoded;
    const std::string_view bytes(reinterpret_cast<const char*>(receipt.data()), receipt.size());
    if (BillingCachedSystemVersion() >= 7.0f) {
        encoded = Base64Encode::stringEncodedWithBase64(bytes);
    } else if (IsWellFormedUtf8(bytes)) {
        // Older systems encode the receipt read as a UTF-8 text (none when it is not one).
        encoded = Base64Encode::stringEncodedWithBase64(bytes);
    }
    if (!receipt.empty() && !encoded.empty()) {
        object.Set("base64EncodedReceipt", ios::PlistValue::String(encoded));
    } else {
        debugLog("dictionaryByTransaction: receiptData is null");
    }
    if (transaction.transactionDate) {
        const double date = *transaction.transactionDate;
        object.Set("transactionDate", date == std::floor(date) && std::fabs(date) < 9.0e15
                                          ? ios::PlistValue::Integer(static_cast<int64_t>(date))
                                          : ios::PlistValue::Real(date));
    }
    if (!transaction.transactionIdentifier.empty())
        object.Set("transactionIdentifier", ios::PlistValue::String(transaction.transactionIdentifier));
    if (transaction.error) {
        object.Set("errorCode", ios::PlistValue::Integer(static_cast<int32_t>(transaction.error->code)));
        object.Set("errorDomain", ios::PlistValue::String(transaction.error->domain));
        object.Set("errorDescription", ios::PlistValue::String(ios::ErrorDescription(*transaction.error)));
    }
    return object;
}

std::string QMBillingService::jsonStringByPendingTransactions() const {
    ios::PlistValue list = ios::PlistValue::MakeArray();
    for (const ios::StoreTransaction& transaction : ios::Store::Default().Transactions())
        list.Append(dictionaryByTransaction(transaction));
    std::string text;
    if (!WritePrettyJson(list, text)) {
        debugLog("jsonStringByPendingTransactions: invalid JSON Object");
        return std::string();
    }
    return text;
}

void QMBillingService::sendMessage(const std::string& method, const ios::ErrorRecord& error) const {
    sendMessageWithJSON(method, ErrorDictionary(error));
}

void QMBillingService::sendMessage(const std::string& method, const ios::StoreTransaction& transaction) const {
    sendMessageWithJSON(method, dictionaryByTransaction(transaction));
}

void QMBillingService::sendMessageWithJSON(const std::string& method, const ios::PlistValue& parameters) const {
    std::string text;
    if (!parameters.IsDictionary() || !WritePrettyJson(parameters, text)) {
        debugLog(method + ": invalid JSON Object");
        return;
    }
    sendMessageWithText(method, text);
}

void QMBillingService::sendMessageWithText(const std::string& method, const std::string& text) const {
    // Transaction texts carry receipts: the log names the message and its size only.
    debugLog("sendMessage: " + method + " (" + std::to_string(text.size()) + " bytes)");
    QueueSendMessage(kStoreKitListenerName, method.c_str(), text.c_str());
}

void QMBillingService::handleSucceededProductsRequest(const std::vector<ios::StoreProduct>& products,
                                                      const std::vector<std::string>& invalidProductIdentifiers) const {
    ios::PlistValue list = ios::PlistValue::MakeArray();
    for (const ios::StoreProduct& product : products) list.Append(ProductDictionary(product));
    ios::PlistValue invalid = ios::PlistValue::MakeArray();
    for (const std::string& id : invalidProductIdentifiers) invalid.Append(ios::PlistValue::String(id));
    ios::PlistValue object = ios::PlistValue::MakeDictionary();
    object.Set("products", std::move(list));
    object.Set("invalidProductIdentifiers", std::move(invalid));
    sendMessageWithJSON("HandleSucceededProductsRequest", object);
}

void QMBillingService::handleFailedProductsRequest(const ios::ErrorRecord& error) const {
    sendMessage("HandleFailedProductsRequest", error);
}

void QMBillingService::handleUpdatedTransaction(const ios::StoreTransaction& transaction) const {
    sendMessage("HandleUpdatedTransaction", transaction);
}

void QMBillingService::handleRemovedTransaction(const ios::StoreTransaction& transaction) const {
    sendMessage("HandleRemovedTransaction", transaction);
}

void QMBillingService::handleFailedRestoreCompletedTransaction(const ios::ErrorRecord& error) const {
    sendMessage("HandleFailedRestoreCompletedTransaction", error);
}

void QMBillingService::didFailedToMakePayment(const ios::ErrorRecord& error) const {
    sendMessage("HandleFailedToMakePayment", error);
}

void QMBillingService::ProductsRequestDidReceiveResponse(const std::vector<ios::StoreProduct>& products,
                                                         const std::vector<std::string>& invalidProductIdentifiers) {
    handleSucceededProductsRequest(products, invalidProductIdentifiers);
}

void QMBillingService::ProductsRequestDidFail(const ios::ErrorRecord& error) { handleFailedProductsRequest(error); }

void QMBillingService::PaymentQueueUpdatedTransactions(const std::vector<ios::StoreTransaction>& transactions) {
    for (const ios::StoreTransaction& transaction : transactions) handleUpdatedTransaction(transaction);
}

void QMBillingService::PaymentQueueRemovedTransactions(const std::vector<ios::StoreTransaction>& transactions) {
    for (const ios::StoreTransaction& transaction : transactions) handleRemovedTransaction(transaction);
}

void QMBillingService::PaymentQueueRestoreCompletedTransactionsFailed(const ios::ErrorRecord& error) {
    handleFailedRestoreCompletedTransaction(error);
}

void QMBillingService::PaymentQueueRestoreCompletedTransactionsFinished() {
    handleFinishedRestoreCompletedTransactions();
}

void ResetBillingPluginForTests() {
    {
        std::lock_guard<std::mutex> lock(s_billingServiceMutex);
        s_billingService.reset();
    }
    QMPBillingConfig::sharedConfig().setIsUsingDeprecatedReceipt(false);
    std::lock_guard<std::mutex> lock(s_billingVersionMutex);
    s_billingSystemVersion.reset();
}

extern "C" void _QMPWebConfig_EnableUsingDeprecatedReceipt() {
    QMPBillingConfig::sharedConfig().enableUsingDeprecatedReceipt();
}

extern "C" void _QMPBilling_EnableDebugging() { QMBillingService::sharedInstance().enableDebugging(); }

extern "C" bool _QMPBilling_canMakePayments() { return QMBillingService::sharedInstance().canMakePayments(); }

extern "C" void _QMPBilling_startProductsRequest(const char* productIdentifiers) {
    QMBillingService::sharedInstance().startProductsRequest(SplitAtCommas(ArgText(productIdentifiers)));
}

extern "C" void _QMPBilling_startPayment(const char* productIdentifier) {
    QMBillingService::sharedInstance().startPayment(ArgText(productIdentifier));
}

extern "C" void _QMPBilling_finishTransaction(const char* transactionIdentifier) {
    QMBillingService::sharedInstance().finishTransaction(ArgText(transactionIdentifier));
}

extern "C" char* _QMPBilling_getPendingTransactions() {
    return CopyOutText(QMBillingService::sharedInstance().jsonStringByPendingTransactions());
}

}  // namespace morva::plugins
