#include "platform/ios/Store.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/OwnerOnlyFile.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/UserDefaults.h"

namespace ios {

const char* const kStoreErrorDomain = "SKErrorDomain";

namespace {
const char* const kQueueFormat = "MorvaStoreQueue";
// Dates up to the year 33658.
constexpr int64_t kMaxStoreDateMs = int64_t(1e15);
const int kQueueVersion = 1;
constexpr size_t kMaxCatalogueProducts = 4096;
constexpr size_t kMaxLocaleBytes = 64;

std::string s_storeStatePath;

const char* StoreErrorTextOf(int64_t code) {
    switch (code) {
        case 1:
            return "Client is not allowed to issue the request.";
        case 2:
            return "The payment was cancelled.";
        case 3:
            return "The purchase identifier was invalid.";
        case 4:
            return "This device is not allowed to make the payment.";
        case 5:
            return "The product is not available in the current storefront.";
        default:
            return "Cannot connect to the store.";
    }
}

std::string StoreUtf8FromUChars(const UChar* chars, int32_t length) {
    if (chars == nullptr || length <= 0) return std::string();
    char buffer[256];
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(buffer, sizeof(buffer), &written, chars, length, &status);
    if (U_FAILURE(status) || written < 0 || written > int32_t(sizeof(buffer))) return std::string();
    return std::string(buffer, size_t(written));
}

// Locale texts reach ICU only in this form, so a damaged catalogue cannot name odd locales.
bool IsStoreLocaleText(std::string_view text) {
    if (text.empty() || text.size() > kMaxLocaleBytes) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '@' || c == '=' || c == ';';
        if (!ok) return false;
    }
    return true;
}

// --- Files ---------------------------------------------------------------------------------------

std::string StoreFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool WriteOwnerOnlyStoreFile(const std::string& path, const std::string& data, std::string& why) {
    ::mkdir(StoreFolderOf(path).c_str(), 0700);
    return ReplaceOwnerOnlyFile(path, data, "store-write", why);
}

bool ReplaceStoreFile(const std::string& path, const std::string& data, unsigned mode, std::string& why) {
    ::mkdir(StoreFolderOf(path).c_str(), 0700);
    return ReplaceWholeFile(path, data, mode, "", why);
}

enum class StoreFileRead { Read, Missing, Failed };

StoreFileRead ReadStoreFile(const std::string& path, size_t limit, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return StoreFileRead::Missing;
        why = std::strerror(errno);
        return StoreFileRead::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 || size_t(info.st_size) > limit) {
        ::close(fd);
        why = "not a regular file of at most " + std::to_string(limit) + " bytes";
        return StoreFileRead::Failed;
    }
    out.assign(size_t(info.st_size), '\0');
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    out.resize(done);
    return StoreFileRead::Read;
}

// --- JSON helpers --------------------------------------------------------------------------------

using StorePrettyWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void WriteStoreKeyText(StorePrettyWriter& w, const char* key, const std::string& text) {
    w.Key(key);
    w.String(text.data(), rapidjson::SizeType(text.size()));
}

bool ReadStoreText(const rapidjson::Value& object, const char* key, std::string& out, bool required, size_t limit,
                   std::string& why) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) why = std::string("\"") + key + "\" is missing";
        return !required;
    }
    if (!it->value.IsString() || it->value.GetStringLength() > limit) {
        why = std::string("\"") + key + "\" is not a text of at most " + std::to_string(limit) + " bytes";
        return false;
    }
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

bool ParseStoreJson(std::string_view text, size_t limit, rapidjson::Document& document, std::string& why) {
    if (text.size() > limit) {
        why = "larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    // Iterative and checked for UTF-8: a damaged file costs heap, not stack, and makes no bad texts.
    document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        why = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
              std::to_string(document.GetErrorOffset());
        return false;
    }
    if (!document.IsObject()) {
        why = "not an object";
        return false;
    }
    return true;
}

const char* StoreOutcomeName(PaymentOutcome::Kind kind) {
    switch (kind) {
        case PaymentOutcome::Kind::Fail:
            return "fail";
        case PaymentOutcome::Kind::Cancel:
            return "cancel";
        case PaymentOutcome::Kind::Defer:
            return "defer";
        case PaymentOutcome::Kind::Purchase:
            break;
    }
    return "purchase";
}

bool StoreOutcomeFromName(std::string_view name, PaymentOutcome::Kind& kind) {
    static const PaymentOutcome::Kind kKinds[] = {PaymentOutcome::Kind::Purchase, PaymentOutcome::Kind::Fail,
                                                  PaymentOutcome::Kind::Cancel, PaymentOutcome::Kind::Defer};
    for (PaymentOutcome::Kind k : kKinds) {
        if (name == StoreOutcomeName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

int64_t StoreDateMs(double seconds) {
    const double ms = std::round(seconds * 1000.0);
    return ms >= 0 && ms <= double(kMaxStoreDateMs) ? int64_t(ms) : 0;
}

double StoreNowSeconds() {
    using namespace std::chrono;
    // Milliseconds, as the store's dates carry them.
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

std::string StoreBundleIdentifier() { return CurrentAppEnvironment().MainBundleInfo("CFBundleIdentifier"); }

struct StorePkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using StorePkey = std::unique_ptr<EVP_PKEY, StorePkeyFree>;
struct StoreBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using StoreBio = std::unique_ptr<BIO, StoreBioFree>;

std::string StoreBioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 && data != nullptr ? std::string(data, size_t(size)) : std::string();
}

std::string StoreBase64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(length > 0 ? size_t(length) : 0);
    return out;
}

bool ReplaceStoreFile(const std::string& path, const std::string& data, unsigned mode, std::string& why);

// The signing key, made when missing: a new Ed25519 pair from the system's random source.
StorePkey LoadOrMakeSigningKey(std::string& why) {
    const std::string path = StoreSigningKeyPath();
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) text.append(buffer, size_t(got));
        ::close(fd);
        StoreBio bio(BIO_new_mem_buf(text.data(), int(text.size())));
        StorePkey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
            why = path + " holds no Ed25519 private key";
            return nullptr;
        }
        return key;
    } else if (errno != ENOENT) {
        why = path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                   EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1) {
        why = "no key pair could be made";
        return nullptr;
    }
    StorePkey key(made);
    StoreBio privatePem(BIO_new(BIO_s_mem())), publicPem(BIO_new(BIO_s_mem()));
    if (!privatePem || !publicPem ||
        PEM_write_bio_PrivateKey(privatePem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(publicPem.get(), key.get()) != 1) {
        why = "the key pair could not be written out";
        return nullptr;
    }
    // The public half first: a private key without it would sign receipts no server can check.
    if (!ReplaceStoreFile(StoreVerificationKeyPath(), StoreBioText(publicPem.get()), 0644, why) ||
        !ReplaceStoreFile(path, StoreBioText(privatePem.get()), 0600, why))
        return nullptr;
    return key;
}

std::string SignStoreReceiptText(const std::string& text) {
    std::string why;
    const StorePkey key = LoadOrMakeSigningKey(why);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1) {
        ErrorString("The store could not sign a receipt: " + (why.empty() ? std::string("signing failed") : why));
        return std::string();
    }
    return StoreBase64(std::string(reinterpret_cast<const char*>(signature), size));
}

void WriteStoreReceiptEntry(StorePrettyWriter& w, const StoreTransaction& t) {
    const int64_t dateMs = StoreDateMs(t.transactionDate.value_or(0));
    w.StartObject();
    WriteStoreKeyText(w, "productId", t.productIdentifier);
    WriteStoreKeyText(w, "transactionId", t.transactionIdentifier);
    w.Key("quantity");
    w.Int(t.quantity);
    w.Key("purchaseDateMs");
    w.Int64(dateMs);
    WriteStoreKeyText(w, "signature",
                      SignStoreReceiptText(StoreReceiptSignedText(StoreBundleIdentifier(), t.productIdentifier,
                                                                  t.transactionIdentifier, t.quantity, dateMs)));
    w.EndObject();
}
}  // namespace

// --- Errors and locales --------------------------------------------------------------------------

ErrorRecord MakeStoreError(StoreErrorCode code) {
    ErrorRecord error;
    error.domain = kStoreErrorDomain;
    error.code = int64_t(code);
    error.localizedDescription = StoreErrorTextOf(error.code);
    return error;
}

std::string ErrorDescription(const ErrorRecord& error) {
    std::string text = "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"";
    if (error.localizedDescription.empty()) return text + "(null)\"";
    return text + error.localizedDescription + "\" UserInfo={NSLocalizedDescription=" + error.localizedDescription +
           "}";
}

PriceLocaleInfo DescribePriceLocale(const std::string& locale) {
    PriceLocaleInfo info;
    // An empty name would mean ICU's default locale, which is the machine's, not the price's.
    if (!IsStoreLocaleText(locale)) return info;
    UErrorCode status = U_ZERO_ERROR;
    char country[16] = {};
    const int32_t countryLength = uloc_getCountry(locale.c_str(), country, sizeof(country) - 1, &status);
    if (U_SUCCESS(status) && countryLength > 0) info.countryCode.assign(country, size_t(countryLength));
    if (info.countryCode.empty()) return info;  // no country, no currency
    status = U_ZERO_ERROR;
    UChar currency[4] = {};
    const int32_t currencyLength = ucurr_forLocale(locale.c_str(), currency, 4, &status);
    if (U_FAILURE(status) || currencyLength != 3) return info;
    info.currencyCode = StoreUtf8FromUChars(currency, 3);
    status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t symbolLength = 0;
    const UChar* symbol = ucurr_getName(currency, locale.c_str(), UCURR_SYMBOL_NAME, &isChoice, &symbolLength, &status);
    if (U_SUCCESS(status)) info.currencySymbol = StoreUtf8FromUChars(symbol, symbolLength);
    return info;
}

std::string FormatPrice(const std::string& price, const std::string& locale) {
    if (!IsStoreLocaleText(locale)) return price;
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_FAILURE(status) || format == nullptr) {
        if (format != nullptr) unum_close(format);
        return price;
    }
    UChar buffer[128];
    const int32_t length =
        unum_formatDecimal(format, price.data(), int32_t(price.size()), buffer, 128, nullptr, &status);
    unum_close(format);
    if (U_FAILURE(status) || length <= 0 || length > 128) return price;
    return StoreUtf8FromUChars(buffer, length);
}

bool NormalizeDecimalPrice(std::string_view text, std::string& out) {
    out.clear();
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 18 || fraction.size() > 18) return false;
    if (point != std::string_view::npos && fraction.empty()) return false;
    for (char c : whole)
        if (c < '0' || c > '9') return false;
    for (char c : fraction)
        if (c < '0' || c > '9') return false;
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    out.assign(whole);
    if (!fraction.empty()) {
        out += '.';
        out.append(fraction);
    }
    return true;
}

// --- State and catalogue files -------------------------------------------------------------------

bool ParseStoreQueue(std::string_view text, StoreQueueState& out, std::string* error) {
    out = StoreQueueState();
    std::string why;
    rapidjson::Document document;
    auto fail = [&](std::string reason) {
        out = StoreQueueState();
        if (error != nullptr) *error = std::move(reason);
        return false;
    };
    if (!ParseStoreJson(text, kMaxStoreStateBytes, document, why)) return fail(why);
    const rapidjson::Value& root = document;
    std::string format;
    if (!ReadStoreText(document, "format", format, true, 64, why) || format != kQueueFormat)
        return fail("not a store queue");
    auto version = root.FindMember("version");
    if (version == root.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != kQueueVersion)
        return fail("an unknown version");
    StoreQueueState state;
    auto last = root.FindMember("lastTransactionNumber");
    if (last != root.MemberEnd()) {
        if (!last->value.IsUint64()) return fail("\"lastTransactionNumber\" is not a count");
        state.lastTransactionNumber = last->value.GetUint64();
    }
    auto list = root.FindMember("transactions");
    if (list == root.MemberEnd() || !list->value.IsArray()) return fail("\"transactions\" is not a list");
    if (list->value.Size() > kMaxStoreTransactions) return fail("too many transactions");
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const rapidjson::Value& item = list->value[i];
        const std::string where = "transaction " + std::to_string(i) + ": ";
        if (!item.IsObject()) return fail(where + "not an object");
        StoredTransaction stored;
        StoreTransaction& t = stored.transaction;
        if (!ReadStoreText(item, "product", t.productIdentifier, true, kMaxStoreTextBytes, why))
            return fail(where + why);
        if (t.productIdentifier.empty()) return fail(where + "no product");
        auto quantity = item.FindMember("quantity");
        if (quantity == item.MemberEnd() || !quantity->value.IsInt() || quantity->value.GetInt() < 1 ||
            quantity->value.GetInt() > 1000)
            return fail(where + "a bad quantity");
        t.quantity = quantity->value.GetInt();
        auto stateMember = item.FindMember("state");
        if (stateMember == item.MemberEnd() || !stateMember->value.IsInt() || stateMember->value.GetInt() < 0 ||
            stateMember->value.GetInt() > 4)
            return fail(where + "a bad state");
        t.state = TransactionState(stateMember->value.GetInt());
        if (item.HasMember("applicationUsername")) {
            std::string name;
            if (!ReadStoreText(item, "applicationUsername", name, true, kMaxStoreTextBytes, why))
                return fail(where + why);
            t.applicationUsername = std::move(name);
        }
        const bool done = t.state == TransactionState::Purchased || t.state == TransactionState::Restored;
        if (!ReadStoreText(item, "identifier", t.transactionIdentifier, done, 64, why)) return fail(where + why);
        if (done && t.transactionIdentifier.empty()) return fail(where + "no identifier");
        // Whole milliseconds, so a date read and written again is the same date.
        auto date = item.FindMember("dateMs");
        if (date != item.MemberEnd()) {
            if (!date->value.IsInt64() || date->value.GetInt64() < 0 || date->value.GetInt64() > kMaxStoreDateMs)
                return fail(where + "a bad date");
            t.transactionDate = double(date->value.GetInt64()) / 1000.0;
        }
        auto failure = item.FindMember("error");
        if (failure != item.MemberEnd()) {
            if (!failure->value.IsObject()) return fail(where + "a bad error");
            ErrorRecord record;
            if (!ReadStoreText(failure->value, "domain", record.domain, true, 256, why) ||
                !ReadStoreText(failure->value, "description", record.localizedDescription, false, kMaxStoreTextBytes,
                               why))
                return fail(where + why);
            auto code = failure->value.FindMember("code");
            if (code == failure->value.MemberEnd() || !code->value.IsInt64()) return fail(where + "a bad error code");
            record.code = code->value.GetInt64();
            t.error = std::move(record);
        }
        auto outcome = item.FindMember("outcome");
        if (outcome != item.MemberEnd()) {
            if (!outcome->value.IsString() ||
                !StoreOutcomeFromName(std::string_view(outcome->value.GetString(), outcome->value.GetStringLength()),
                                      stored.outcome.kind))
                return fail(where + "a bad outcome");
            auto code = item.FindMember("outcomeCode");
            if (code != item.MemberEnd()) {
                if (!code->value.IsInt64()) return fail(where + "a bad outcome code");
                stored.outcome.errorCode = code->value.GetInt64();
            }
        }
        // Identifiers name one transaction each: finishing one must not finish another.
        for (const StoredTransaction& other : state.transactions) {
            if (!t.transactionIdentifier.empty() && other.transaction.transactionIdentifier == t.transactionIdentifier)
                return fail(where + "an identifier given twice");
        }
        state.transactions.push_back(std::move(stored));
    }
    out = std::move(state);
    return true;
}

std::string WriteStoreQueue(const StoreQueueState& state) {
    rapidjson::StringBuffer buffer;
    StorePrettyWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    WriteStoreKeyText(w, "format", kQueueFormat);
    w.Key("version");
    w.Int(kQueueVersion);
    w.Key("lastTransactionNumber");
    w.Uint64(state.lastTransactionNumber);
    w.Key("transactions");
    w.StartArray();
    for (const StoredTransaction& stored : state.transactions) {
        const StoreTransaction& t = stored.transaction;
        w.StartObject();
        WriteStoreKeyText(w, "product", t.productIdentifier);
        w.Key("quantity");
        w.Int(t.quantity);
        w.Key("state");
        w.Int(int(t.state));
        if (t.applicationUsername) WriteStoreKeyText(w, "applicationUsername", *t.applicationUsername);
        if (!t.transactionIdentifier.empty()) WriteStoreKeyText(w, "identifier", t.transactionIdentifier);
        if (t.transactionDate) {
            w.Key("dateMs");
            w.Int64(StoreDateMs(*t.transactionDate));
        }
        if (t.error) {
            w.Key("error");
            w.StartObject();
            WriteStoreKeyText(w, "domain", t.error->domain);
            w.Key("code");
            w.Int64(t.error->code);
            WriteStoreKeyText(w, "description", t.error->localizedDescription);
            w.EndObject();
        }
        if (t.state == TransactionState::Purchasing || t.state == TransactionState::Deferred) {
            WriteStoreKeyText(w, "outcome", StoreOutcomeName(stored.outcome.kind));
            w.Key("outcomeCode");
            w.Int64(stored.outcome.errorCode);
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool ParseStoreCatalogue(std::string_view text, std::vector<StoreProduct>& out, std::string* error) {
    out.clear();
    std::string why;
    rapidjson::Document document;
    auto fail = [&](std::string reason) {
        out.clear();
        if (error != nullptr) *error = std::move(reason);
        return false;
    };
    if (!ParseStoreJson(text, kMaxStoreStateBytes, document, why)) return fail(why);
    const rapidjson::Value& root = document;
    auto list = root.FindMember("products");
    if (list == root.MemberEnd() || !list->value.IsArray()) return fail("\"products\" is not a list");
    if (list->value.Size() > kMaxCatalogueProducts) return fail("too many products");
    std::vector<StoreProduct> products;
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const rapidjson::Value& item = list->value[i];
        const std::string where = "product " + std::to_string(i) + ": ";
        if (!item.IsObject()) return fail(where + "not an object");
        StoreProduct p;
        if (!ReadStoreText(item, "identifier", p.productIdentifier, true, kMaxStoreTextBytes, why) ||
            !ReadStoreText(item, "title", p.localizedTitle, false, kMaxStoreTextBytes, why) ||
            !ReadStoreText(item, "description", p.localizedDescription, false, kMaxStoreTextBytes, why) ||
            !ReadStoreText(item, "locale", p.priceLocale, true, kMaxLocaleBytes, why))
            return fail(where + why);
        if (p.productIdentifier.empty()) return fail(where + "no identifier");
        if (!IsStoreLocaleText(p.priceLocale)) return fail(where + "a bad locale");
        auto price = item.FindMember("price");
        std::string priceText;
        if (price != item.MemberEnd() && price->value.IsString()) {
            priceText.assign(price->value.GetString(), price->value.GetStringLength());
        } else if (price != item.MemberEnd() && price->value.IsUint64()) {
            priceText = std::to_string(price->value.GetUint64());
        } else {
            return fail(where + "the price is not a decimal text or a whole number");
        }
        if (!NormalizeDecimalPrice(priceText, p.price)) return fail(where + "a bad price");
        for (const StoreProduct& other : products)
            if (other.productIdentifier == p.productIdentifier) return fail(where + "an identifier given twice");
        products.push_back(std::move(p));
    }
    out = std::move(products);
    return true;
}

std::string WriteStoreCatalogue(const std::vector<StoreProduct>& products) {
    rapidjson::StringBuffer buffer;
    StorePrettyWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("products");
    w.StartArray();
    for (const StoreProduct& p : products) {
        w.StartObject();
        WriteStoreKeyText(w, "identifier", p.productIdentifier);
        WriteStoreKeyText(w, "title", p.localizedTitle);
        WriteStoreKeyText(w, "description", p.localizedDescription);
        WriteStoreKeyText(w, "price", p.price);
        WriteStoreKeyText(w, "locale", p.priceLocale);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string StoreCataloguePath() { return BundleFolder() + "/Data/store/products"; }

std::string StoreStatePath() {
    if (!s_storeStatePath.empty()) return s_storeStatePath;
    if (const char* p = std::getenv("MORVA_STORE_STATE"); p != nullptr && *p != '\0') return p;
    return StoreFolderOf(UserDefaults::Standard().GetPath()) + "/StoreQueue.json";
}

void SetStoreStatePath(const std::string& path) { s_storeStatePath = path; }

std::string StoreSigningKeyPath() {
    if (const char* p = std::getenv("MORVA_STORE_SIGNING_KEY"); p != nullptr && *p != '\0') return p;
    return StoreFolderOf(StoreStatePath()) + "/StoreSigningKey.pem";
}

std::string StoreVerificationKeyPath() {
    std::string path = StoreSigningKeyPath();
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pem") == 0) path.resize(path.size() - 4);
    return path + ".pub.pem";
}

bool EnsureStoreSigningKey(std::string& why) { return LoadOrMakeSigningKey(why) != nullptr; }

std::string StoreReceiptSignedText(std::string_view bundleId, std::string_view productId,
                                   std::string_view transactionId, int32_t quantity, int64_t purchaseDateMs) {
    std::string text = "morva-store-receipt-1\n";
    for (std::string_view line : {bundleId, productId, transactionId}) text.append(line).push_back('\n');
    return text + std::to_string(quantity) + "\n" + std::to_string(purchaseDateMs) + "\n";
}

// --- The store -----------------------------------------------------------------------------------

Store& Store::Default() {
    static Store* s_store = new Store();
    return *s_store;
}

Store::Store() {
    Load();
    std::string text;
    std::string why;
    switch (ReadStoreFile(StoreCataloguePath(), kMaxStoreStateBytes, text, why)) {
        case StoreFileRead::Missing:
            break;
        case StoreFileRead::Read:
            if (ParseStoreCatalogue(text, products_, &why)) break;
            [[fallthrough]];
        case StoreFileRead::Failed:
            ErrorString("The store's catalogue was not read: " + StoreCataloguePath() + ": " + why);
            break;
    }
}

template <class F>
void Store::Later(F&& call) {
    GetMainRunLoop().PerformNextTurn([this, generation = generation_, call = std::forward<F>(call)]() mutable {
        if (generation == generation_) call();
    });
}

void Store::Load() {
    statePath_ = StoreStatePath();
    queue_.clear();
    std::string text;
    std::string why;
    StoreQueueState state;
    switch (ReadStoreFile(statePath_, kMaxStoreStateBytes, text, why)) {
        case StoreFileRead::Missing:
            return;
        case StoreFileRead::Read:
            if (ParseStoreQueue(text, state, &why)) break;
            [[fallthrough]];
        case StoreFileRead::Failed: {
            // Kept aside rather than overwritten: it may hold a paid purchase someone can still recover.
            const std::string aside = statePath_ + ".damaged";
            const bool moved = ::rename(statePath_.c_str(), aside.c_str()) == 0;
            ErrorString("The store's transaction queue was not read (" + why + "): " + statePath_ +
                        (moved ? " (kept as " + aside + ")" : std::string()));
            return;
        }
    }
    lastTransactionNumber_ = state.lastTransactionNumber;
    bool resolved = false;
    for (StoredTransaction& stored : state.transactions) {
        Entry entry{std::move(stored.transaction), stored.outcome};
        entry.transaction.handle = nextHandle_++;
        queue_.push_back(std::move(entry));
    }
    // The store finished its side of payments while the application was gone.
    for (Entry& entry : queue_) {
        if (entry.transaction.state == TransactionState::Purchasing) {
            Resolve(entry, entry.outcome);
            resolved = true;
        }
    }
    if (resolved) Save();
}

void Store::Save() {
    StoreQueueState state;
    state.lastTransactionNumber = lastTransactionNumber_;
    for (const Entry& entry : queue_) state.transactions.push_back({entry.transaction, entry.outcome});
    std::string why;
    if (!WriteOwnerOnlyStoreFile(statePath_, WriteStoreQueue(state), why))
        ErrorString("Could not write the store's transaction queue: " + why);
}

std::string Store::AppStoreReceiptPath() const { return StoreFolderOf(statePath_) + "/StoreReceipt"; }

void Store::WriteApplicationReceipt() {
    rapidjson::StringBuffer buffer;
    StorePrettyWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    WriteStoreKeyText(w, "bundleId", StoreBundleIdentifier());
    w.Key("inApp");
    w.StartArray();
    for (const Entry& entry : queue_) {
        const TransactionState state = entry.transaction.state;
        if (state == TransactionState::Purchased || state == TransactionState::Restored)
            WriteStoreReceiptEntry(w, entry.transaction);
    }
    w.EndArray();
    w.EndObject();
    std::string why;
    if (!WriteOwnerOnlyStoreFile(AppStoreReceiptPath(), std::string(buffer.GetString(), buffer.GetSize()), why))
        ErrorString("Could not write the application receipt: " + why);
}

std::vector<uint8_t> Store::TransactionReceipt(const StoreTransaction& transaction) const {
    if (transaction.state != TransactionState::Purchased && transaction.state != TransactionState::Restored) return {};
    rapidjson::StringBuffer buffer;
    StorePrettyWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    WriteStoreKeyText(w, "bundleId", StoreBundleIdentifier());
    w.Key("purchase");
    WriteStoreReceiptEntry(w, transaction);
    w.EndObject();
    return std::vector<uint8_t>(buffer.GetString(), buffer.GetString() + buffer.GetSize());
}

Store::Entry* Store::FindEntry(uint64_t handle) {
    for (Entry& entry : queue_)
        if (entry.transaction.handle == handle) return &entry;
    return nullptr;
}

const StoreProduct* Store::FindProduct(const std::string& identifier) const {
    for (const StoreProduct& product : products_)
        if (product.productIdentifier == identifier) return &product;
    return nullptr;
}

std::string Store::NextTransactionIdentifier() {
    // Unique across runs even when the state file is lost: never below the clock in microseconds.
    using namespace std::chrono;
    const uint64_t now = uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    lastTransactionNumber_ = std::max(lastTransactionNumber_ + 1, now);
    return std::to_string(lastTransactionNumber_);
}

void Store::Resolve(Entry& entry, const PaymentOutcome& outcome) {
    StoreTransaction& t = entry.transaction;
    switch (outcome.kind) {
        case PaymentOutcome::Kind::Purchase:
            t.state = TransactionState::Purchased;
            t.transactionIdentifier = NextTransactionIdentifier();
            t.transactionDate = StoreNowSeconds();
            t.error.reset();
            WriteApplicationReceipt();
            break;
        case PaymentOutcome::Kind::Fail:
        case PaymentOutcome::Kind::Cancel: {
            t.state = TransactionState::Failed;
            ErrorRecord error = MakeStoreError(StoreErrorCode::Unknown);
            error.code = outcome.errorCode;
            error.localizedDescription = StoreErrorTextOf(outcome.errorCode);
            t.error = std::move(error);
            break;
        }
        case PaymentOutcome::Kind::Defer:
            t.state = TransactionState::Deferred;
            break;
    }
}

void Store::Notify(std::vector<StoreTransaction> transactions) {
    if (transactions.empty()) return;
    Later([this, transactions = std::move(transactions)]() {
        const std::vector<PaymentTransactionObserver*> observers = observers_;
        for (PaymentTransactionObserver* observer : observers) {
            // One observer may remove another while it is told.
            if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
                observer->PaymentQueueUpdatedTransactions(transactions);
        }
    });
}

void Store::StartProductsRequest(const std::vector<std::string>& identifiers,
                                 const std::weak_ptr<ProductsRequestDelegate>& delegate) {
    ++productsRequests_;
    lastRequest_.clear();
    for (const std::string& id : identifiers)
        if (std::find(lastRequest_.begin(), lastRequest_.end(), id) == lastRequest_.end()) lastRequest_.push_back(id);
    std::optional<ErrorRecord> failure = std::move(failNextRequest_);
    failNextRequest_.reset();
    Later([this, ids = lastRequest_, delegate, failure]() {
        std::shared_ptr<ProductsRequestDelegate> target = delegate.lock();
        if (!target) return;
        if (failure) {
            target->ProductsRequestDidFail(*failure);
            return;
        }
        std::vector<StoreProduct> found;
        std::vector<std::string> invalid;
        for (const std::string& id : ids) {
            if (const StoreProduct* product = FindProduct(id)) {
                found.push_back(*product);
            } else {
                invalid.push_back(id);
            }
        }
        target->ProductsRequestDidReceiveResponse(found, invalid);
    });
}

void Store::AddTransactionObserver(PaymentTransactionObserver* observer) {
    if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
    if (queue_.empty()) return;
    // As the platform does: a new observer hears of every transaction still open.
    Later([this, observer]() {
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) return;
        const std::vector<StoreTransaction> open = Transactions();
        if (!open.empty()) observer->PaymentQueueUpdatedTransactions(open);
    });
}

void Store::RemoveTransactionObserver(PaymentTransactionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Store::AddPayment(const Payment& payment) {
    ++paymentsAdded_;
    Entry entry;
    entry.transaction.handle = nextHandle_++;
    entry.transaction.productIdentifier = payment.productIdentifier;
    entry.transaction.quantity = std::clamp(payment.quantity, 1, 1000);
    entry.transaction.applicationUsername = payment.applicationUsername;
    if (!canMakePayments_) {
        entry.outcome = PaymentOutcome::Fail(int64_t(StoreErrorCode::PaymentNotAllowed));
    } else if (FindProduct(payment.productIdentifier) == nullptr) {
        entry.outcome = PaymentOutcome::Fail(int64_t(StoreErrorCode::ProductNotAvailable));
    } else {
        entry.outcome = defaultOutcome_;
        auto it = std::find_if(scripted_.begin(), scripted_.end(),
                               [&](const auto& s) { return s.first == payment.productIdentifier; });
        if (it != scripted_.end()) {
            entry.outcome = it->second;
            scripted_.erase(it);
        }
    }
    const uint64_t handle = entry.transaction.handle;
    Notify({entry.transaction});
    queue_.push_back(std::move(entry));
    Save();
    // The answer comes a turn after the observers heard of the payment purchasing.
    Later([this, handle]() {
        Later([this, handle]() {
            Entry* current = FindEntry(handle);
            if (current == nullptr || current->transaction.state != TransactionState::Purchasing) return;
            Resolve(*current, current->outcome);
            Save();
            Notify({current->transaction});
        });
    });
}

void Store::FinishTransaction(const StoreTransaction& transaction) {
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const Entry& e) { return e.transaction.handle == transaction.handle; });
    if (it == queue_.end()) return;
    if (it->transaction.state == TransactionState::Purchasing || it->transaction.state == TransactionState::Deferred) {
        ErrorString("Cannot finish a transaction that is still purchasing: " + it->transaction.productIdentifier);
        return;
    }
    const StoreTransaction removed = it->transaction;
    queue_.erase(it);
    Save();
    if (removed.state == TransactionState::Purchased || removed.state == TransactionState::Restored)
        WriteApplicationReceipt();
    Later([this, removed]() {
        const std::vector<PaymentTransactionObserver*> observers = observers_;
        for (PaymentTransactionObserver* observer : observers) {
            if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
                observer->PaymentQueueRemovedTransactions({removed});
        }
    });
}

std::vector<StoreTransaction> Store::Transactions() const {
    std::vector<StoreTransaction> out;
    out.reserve(queue_.size());
    for (const Entry& entry : queue_) out.push_back(entry.transaction);
    return out;
}

void Store::RestoreCompletedTransactions() {
    std::optional<ErrorRecord> failure = std::move(failNextRestore_);
    failNextRestore_.reset();
    Later([this, failure]() {
        const std::vector<PaymentTransactionObserver*> observers = observers_;
        for (PaymentTransactionObserver* observer : observers) {
            if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
            if (failure) {
                observer->PaymentQueueRestoreCompletedTransactionsFailed(*failure);
            } else {
                observer->PaymentQueueRestoreCompletedTransactionsFinished();
            }
        }
    });
}

void Store::SetProducts(std::vector<StoreProduct> products) { products_ = std::move(products); }

void Store::ScriptPayment(const std::string& productIdentifier, PaymentOutcome outcome) {
    scripted_.emplace_back(productIdentifier, outcome);
}

void Store::FailNextProductsRequest(ErrorRecord error) { failNextRequest_ = std::move(error); }
void Store::FailNextRestore(ErrorRecord error) { failNextRestore_ = std::move(error); }

void Store::ResolveDeferredPayments(PaymentOutcome outcome) {
    if (outcome.kind == PaymentOutcome::Kind::Defer) return;
    std::vector<StoreTransaction> changed;
    for (Entry& entry : queue_) {
        if (entry.transaction.state != TransactionState::Deferred) continue;
        Resolve(entry, outcome);
        changed.push_back(entry.transaction);
    }
    if (changed.empty()) return;
    Save();
    Notify(std::move(changed));
}

void Store::RestartForTests() {
    ++generation_;
    observers_.clear();
    scripted_.clear();
    failNextRequest_.reset();
    failNextRestore_.reset();
    defaultOutcome_ = PaymentOutcome::Purchase();
    Load();
}

void Store::ResetForTests() {
    ++generation_;
    observers_.clear();
    scripted_.clear();
    failNextRequest_.reset();
    failNextRestore_.reset();
    defaultOutcome_ = PaymentOutcome::Purchase();
    products_.clear();
    canMakePayments_ = true;
    productsRequests_ = 0;
    paymentsAdded_ = 0;
    lastRequest_.clear();
    statePath_ = StoreStatePath();
    queue_.clear();
    ::unlink(statePath_.c_str());
    ::unlink(AppStoreReceiptPath().c_str());
}

}  // namespace ios
