// The store stand-in: price locales, products requests, the payment queue's answers on the run loop,
// scripted outcomes, finishing, and the queue kept across restarts in its state file.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/Application.h"
#include "platform/ios/Store.h"

namespace {

using ios::PaymentOutcome;
using ios::Store;
using ios::StoreTransaction;
using ios::TransactionState;

std::vector<std::string>& LoggedErrors() {
    static std::vector<std::string> errors;
    return errors;
}
void RecordLog(const std::string& message, const std::string&, LogType type) {
    if (type == LogType::Error) LoggedErrors().push_back(message);
}

// What an observer heard, one line per transaction: "updated gold1 1" (state number).
class RecordingObserver : public ios::PaymentTransactionObserver {
  public:
    void PaymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) override {
        for (const StoreTransaction& t : transactions) {
            heard.push_back("updated " + t.productIdentifier + " " + std::to_string(int(t.state)));
            last.push_back(t);
        }
    }
    void PaymentQueueRemovedTransactions(const std::vector<StoreTransaction>& transactions) override {
        for (const StoreTransaction& t : transactions) heard.push_back("removed " + t.productIdentifier);
    }
    void PaymentQueueRestoreCompletedTransactionsFailed(const ios::ErrorRecord& error) override {
        heard.push_back("restore failed " + std::to_string(error.code));
    }
    void PaymentQueueRestoreCompletedTransactionsFinished() override { heard.push_back("restore finished"); }
    std::vector<std::string> heard;
    std::vector<StoreTransaction> last;
};

class RecordingRequest : public ios::ProductsRequestDelegate {
  public:
    void ProductsRequestDidReceiveResponse(const std::vector<ios::StoreProduct>& products,
                                           const std::vector<std::string>& invalid) override {
        for (const auto& p : products) found.push_back(p.productIdentifier);
        this->invalid = invalid;
        answered = true;
    }
    void ProductsRequestDidFail(const ios::ErrorRecord& error) override {
        failure = ios::ErrorDescription(error);
        answered = true;
    }
    bool answered = false;
    std::vector<std::string> found;
    std::vector<std::string> invalid;
    std::string failure;
};

ios::StoreProduct Product(const char* id, const char* price, const char* locale = "ja_JP") {
    return {id, std::string("Title ") + id, std::string("About ") + id, price, locale};
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ios::SetStoreStatePath(dir_ + "/StoreQueue.json");
        ios::GetMainRunLoop().Reset();
        Store::Default().ResetForTests();
        Store::Default().SetProducts({Product("gold1", "120"), Product("gold2", "0.99", "en_US")});
        LoggedErrors().clear();
        SetLogReceivedCallback(&RecordLog, false);
    }
    void TearDown() override {
        SetLogReceivedCallback(nullptr, false);
        Store::Default().RemoveTransactionObserver(&observer_);
        Store::Default().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::SetStoreStatePath("");
        for (const char* name : {"/StoreQueue.json", "/StoreQueue.json.damaged", "/StoreReceipt",
                                 "/StoreSigningKey.pem", "/StoreSigningKey.pub.pem"})
            std::remove((dir_ + name).c_str());
        ::rmdir(dir_.c_str());
    }
    // Runs the run loop's turns until nothing is left to do.
    static void Settle() {
        for (int i = 0; i < 32 && ios::GetMainRunLoop().HasPendingWork(); ++i) ios::GetMainRunLoop().RunOnce();
    }
    std::string StateText() const {
        std::ifstream in(dir_ + "/StoreQueue.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
    RecordingObserver observer_;
};

TEST_F(StoreTest, PriceLocalesGiveTheirCurrencyAndFormattedPrice) {
    const ios::PriceLocaleInfo japan = ios::DescribePriceLocale("ja_JP");
    EXPECT_EQ(japan.currencyCode, "JPY");
    EXPECT_EQ(japan.countryCode, "JP");
    EXPECT_EQ(japan.currencySymbol, "\xEF\xBF\xA5");  // the full-width yen sign of the locale's data
    EXPECT_EQ(ios::FormatPrice("120", "ja_JP"),
              "\xEF\xBF\xA5"
              "120");
    const ios::PriceLocaleInfo us = ios::DescribePriceLocale("en_US");
    EXPECT_EQ(us.currencyCode, "USD");
    EXPECT_EQ(us.currencySymbol, "$");
    EXPECT_EQ(ios::FormatPrice("0.99", "en_US"), "$0.99");
    // No country, no currency; a name that is not a locale's reaches no locale data (not even the
    // machine's own).
    for (const char* locale : {"en", "", "ja_JP/../x", "ja JP"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(ios::DescribePriceLocale(locale).currencyCode, "");
    }
    EXPECT_EQ(ios::FormatPrice("120", ""), "120");
}

TEST_F(StoreTest, PricesArePlainDecimalsNormalised) {
    struct Case {
        const char* text;
        const char* normalised;  // null: refused
    } cases[] = {{"120", "120"},     {"0.99", "0.99"},
                 {"0.990", "0.99"},  {"007", "7"},
                 {"120.00", "120"},  {"0", "0"},
                 {"-1", nullptr},    {"1e3", nullptr},
                 {"", nullptr},      {".5", nullptr},
                 {"5.", nullptr},    {" 5", nullptr},
                 {"1.2.3", nullptr}, {"1234567890123456789", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        EXPECT_EQ(ios::NormalizeDecimalPrice(c.text, out), c.normalised != nullptr);
        if (c.normalised != nullptr) {
            EXPECT_EQ(out, c.normalised);
        }
    }
}

TEST_F(StoreTest, ProductsRequestsAnswerOnALaterTurnWithTheKnownAndTheUnknownIdentifiers) {
    auto request = std::make_shared<RecordingRequest>();
    Store::Default().StartProductsRequest({"gold2", "nope", "gold1", "gold2"}, request);
    EXPECT_FALSE(request->answered);
    Settle();
    EXPECT_EQ(request->found, (std::vector<std::string>{"gold2", "gold1"}));
    EXPECT_EQ(request->invalid, (std::vector<std::string>{"nope"}));

    auto failing = std::make_shared<RecordingRequest>();
    Store::Default().FailNextProductsRequest(ios::MakeStoreError(ios::StoreErrorCode::Unknown));
    Store::Default().StartProductsRequest({"gold1"}, failing);
    Settle();
    EXPECT_EQ(failing->failure.rfind("Error Domain=SKErrorDomain Code=0 \"", 0), 0u) << failing->failure;

    // A delegate that went before the answer hears nothing (and nothing breaks).
    auto gone = std::make_shared<RecordingRequest>();
    Store::Default().StartProductsRequest({"gold1"}, gone);
    gone.reset();
    Settle();
}

TEST_F(StoreTest, PaymentsEndAsScriptedOneTurnAfterTheyArePurchasing) {
    struct Case {
        const char* product;
        PaymentOutcome outcome;
        TransactionState state;
        int64_t errorCode;  // -1: no error
    } cases[] = {
        {"gold1", PaymentOutcome::Purchase(), TransactionState::Purchased, -1},
        {"gold1", PaymentOutcome::Cancel(), TransactionState::Failed, 2},
        {"gold1", PaymentOutcome::Fail(0), TransactionState::Failed, 0},
        {"gold1", PaymentOutcome::Defer(), TransactionState::Deferred, -1},
        {"unknown", PaymentOutcome::Purchase(), TransactionState::Failed, 5},
    };
    Store::Default().AddTransactionObserver(&observer_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + std::to_string(int(c.state)));
        observer_.heard.clear();
        observer_.last.clear();
        Store::Default().ScriptPayment(c.product, c.outcome);
        Store::Default().AddPayment({c.product, 1, std::nullopt});
        ios::GetMainRunLoop().RunOnce();
        EXPECT_EQ(observer_.heard, (std::vector<std::string>{"updated " + std::string(c.product) + " 0"}));
        Settle();
        ASSERT_EQ(observer_.last.size(), 2u);
        const StoreTransaction& t = observer_.last.back();
        EXPECT_EQ(t.state, c.state);
        EXPECT_EQ(t.error.has_value(), c.errorCode >= 0);
        if (t.error) {
            EXPECT_EQ(t.error->code, c.errorCode);
        }
        // Only purchases have an identifier, a date and a receipt of their own.
        const bool purchased = c.state == TransactionState::Purchased;
        EXPECT_EQ(t.transactionIdentifier.empty(), !purchased);
        EXPECT_EQ(t.transactionDate.has_value(), purchased);
        EXPECT_EQ(Store::Default().TransactionReceipt(t).empty(), !purchased);
    }
    // The next payment of a product takes the default outcome again; payments not allowed fail.
    Store::Default().SetCanMakePayments(false);
    observer_.last.clear();
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Settle();
    ASSERT_EQ(observer_.last.size(), 2u);
    EXPECT_EQ(observer_.last.back().error->code, int64_t(ios::StoreErrorCode::PaymentNotAllowed));
}

TEST_F(StoreTest, DeferredPaymentsEndWhenAnswered) {
    Store::Default().AddTransactionObserver(&observer_);
    Store::Default().ScriptPayment("gold1", PaymentOutcome::Defer());
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Settle();
    // A deferred transaction is still waiting: it cannot be finished.
    StoreTransaction deferred = Store::Default().Transactions().front();
    Store::Default().FinishTransaction(deferred);
    EXPECT_EQ(Store::Default().Transactions().size(), 1u);
    EXPECT_EQ(LoggedErrors().size(), 1u);
    observer_.heard.clear();
    Store::Default().ResolveDeferredPayments(PaymentOutcome::Purchase());
    Settle();
    EXPECT_EQ(observer_.heard, (std::vector<std::string>{"updated gold1 1"}));
}

TEST_F(StoreTest, FinishedTransactionsLeaveTheQueueAndTheObserversHearIt) {
    Store::Default().AddTransactionObserver(&observer_);
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Store::Default().AddPayment({"gold2", 1, std::nullopt});
    Settle();
    ASSERT_EQ(Store::Default().Transactions().size(), 2u);
    observer_.heard.clear();
    Store::Default().FinishTransaction(Store::Default().Transactions().front());
    StoreTransaction unknown;
    unknown.handle = 999999;
    Store::Default().FinishTransaction(unknown);  // not in the queue: nothing
    Settle();
    EXPECT_EQ(observer_.heard, (std::vector<std::string>{"removed gold1"}));
    ASSERT_EQ(Store::Default().Transactions().size(), 1u);
    EXPECT_EQ(Store::Default().Transactions().front().productIdentifier, "gold2");
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(StoreTest, RestoringFindsNothingToRestoreOrFailsAsScripted) {
    Store::Default().AddTransactionObserver(&observer_);
    Store::Default().RestoreCompletedTransactions();
    Store::Default().FailNextRestore(ios::MakeStoreError(ios::StoreErrorCode::ClientInvalid));
    Store::Default().RestoreCompletedTransactions();
    Settle();
    EXPECT_EQ(observer_.heard, (std::vector<std::string>{"restore finished", "restore failed 1"}));
}

TEST_F(StoreTest, OpenTransactionsAreReportedAgainToTheNextRunsObservers) {
    Store::Default().AddTransactionObserver(&observer_);
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Store::Default().ScriptPayment("gold2", PaymentOutcome::Cancel());
    Store::Default().AddPayment({"gold2", 1, std::nullopt});
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Settle();
    std::vector<StoreTransaction> before = Store::Default().Transactions();
    ASSERT_EQ(before.size(), 3u);
    Store::Default().FinishTransaction(before[2]);
    // A fourth payment is still purchasing when the run ends: its outcome comes in the next run.
    Store::Default().AddPayment({"gold2", 1, std::nullopt});

    Store::Default().RestartForTests();
    RecordingObserver next;
    Store::Default().AddTransactionObserver(&next);
    EXPECT_TRUE(next.heard.empty());
    Settle();
    EXPECT_EQ(next.heard, (std::vector<std::string>{"updated gold1 1", "updated gold2 2", "updated gold2 1"}));
    EXPECT_EQ(next.last[0].transactionIdentifier, before[0].transactionIdentifier);
    EXPECT_EQ(next.last[1].error->code, 2);
    // Identifiers stay unique across runs.
    EXPECT_NE(next.last[2].transactionIdentifier, before[0].transactionIdentifier);
    EXPECT_NE(next.last[2].transactionIdentifier, before[2].transactionIdentifier);
    // Finishing in the new run removes it for good.
    Store::Default().FinishTransaction(next.last[0]);
    Store::Default().RestartForTests();
    EXPECT_EQ(Store::Default().Transactions().size(), 2u);
    Store::Default().RemoveTransactionObserver(&next);
}

TEST_F(StoreTest, TheStateFileIsTheOwnersOnlyAndLeavesNoTemporaryFile) {
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    Settle();
    struct stat info {};
    ASSERT_EQ(::stat((dir_ + "/StoreQueue.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) EXPECT_NE(entry.path().extension(), ".tmp");
    ASSERT_EQ(::stat(Store::Default().AppStoreReceiptPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The application receipt lists the open purchase.
    std::ifstream receipt(Store::Default().AppStoreReceiptPath());
    std::stringstream text;
    text << receipt.rdbuf();
    EXPECT_NE(text.str().find(Store::Default().Transactions().front().transactionIdentifier), std::string::npos);
}

// Whether signature (Base64) is the Ed25519 signature of text under the public key in the PEM file.
bool VerifiesWith(const std::string& publicPemPath, const std::string& text, const std::string& signature) {
    FILE* file = std::fopen(publicPemPath.c_str(), "rb");
    if (file == nullptr) return false;
    EVP_PKEY* key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    unsigned char bytes[96];
    const int size = EVP_DecodeBlock(bytes, reinterpret_cast<const unsigned char*>(signature.data()),
                                     static_cast<int>(signature.size()));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok =
        key != nullptr && size >= 64 && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(context, bytes, 64, reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

TEST_F(StoreTest, EachReceiptEntryIsSignedWithTheStoresOwnKeyOverItsFields) {
    auto buy = [this] {
        Store::Default().AddTransactionObserver(&observer_);
        Store::Default().AddPayment({"gold1", 1, std::nullopt});
        Settle();
        Store::Default().RemoveTransactionObserver(&observer_);
        const std::vector<uint8_t> bytes = Store::Default().TransactionReceipt(Store::Default().Transactions().back());
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string receipt = buy();
    struct stat info {};
    ASSERT_EQ(::stat(ios::StoreSigningKeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::smatch bundle, entry;
    ASSERT_TRUE(std::regex_search(receipt, bundle, std::regex(R"re("bundleId": "([^"]*)")re")));
    ASSERT_TRUE(std::regex_search(receipt, entry,
                                  std::regex(R"re("productId": "([^"]*)",\s*"transactionId": "([^"]*)",\s*)re"
                                             R"re("quantity": (\d+),\s*"purchaseDateMs": (\d+),\s*)re"
                                             R"re("signature": "([^"]+)")re")))
        << receipt;
    const std::string text = ios::StoreReceiptSignedText(bundle[1].str(), entry[1].str(), entry[2].str(),
                                                         std::stoi(entry[3].str()), std::stoll(entry[4].str()));
    EXPECT_TRUE(VerifiesWith(ios::StoreVerificationKeyPath(), text, entry[5].str()));
    // Another field's value, or another product, breaks it.
    for (const std::string& changed :
         {ios::StoreReceiptSignedText(bundle[1].str(), "gold2", entry[2].str(), 1, std::stoll(entry[4].str())),
          ios::StoreReceiptSignedText(bundle[1].str(), entry[1].str(), entry[2].str(), 2, std::stoll(entry[4].str()))})
        EXPECT_FALSE(VerifiesWith(ios::StoreVerificationKeyPath(), changed, entry[5].str()));
    // The key is the store's for good: a later run signs with it again.
    Store::Default().RestartForTests();
    const std::string later = buy();
    std::smatch next;
    ASSERT_TRUE(std::regex_search(later, next,
                                  std::regex(R"re("transactionId": "([^"]*)",\s*"quantity": 1,\s*)re"
                                             R"re("purchaseDateMs": (\d+),\s*"signature": "([^"]+)")re")));
    EXPECT_NE(next[1].str(), entry[2].str());
    EXPECT_TRUE(
        VerifiesWith(ios::StoreVerificationKeyPath(),
                     ios::StoreReceiptSignedText(bundle[1].str(), "gold1", next[1].str(), 1, std::stoll(next[2].str())),
                     next[3].str()));
}

TEST_F(StoreTest, ADamagedStateFileIsKeptAsideAndReported) {
    {
        std::ofstream out(dir_ + "/StoreQueue.json");
        out << "{\"format\": \"MorvaStoreQueue\", \"version\": 1, \"transactions\": [{\"product\": ";
    }
    Store::Default().RestartForTests();
    EXPECT_TRUE(Store::Default().Transactions().empty());
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_NE(LoggedErrors()[0].find("StoreQueue.json.damaged"), std::string::npos);
    EXPECT_EQ(::access((dir_ + "/StoreQueue.json.damaged").c_str(), F_OK), 0);
    // The next save makes a fresh file; the damaged one stays for whoever recovers it.
    Store::Default().AddPayment({"gold1", 1, std::nullopt});
    EXPECT_EQ(::access((dir_ + "/StoreQueue.json.damaged").c_str(), F_OK), 0);
}

TEST_F(StoreTest, QueueFilesReadBackWhatWasWrittenAndRefuseDamage) {
    ios::StoreQueueState state;
    state.lastTransactionNumber = 42;
    ios::StoredTransaction purchased;
    purchased.transaction.productIdentifier = "gold1";
    purchased.transaction.state = TransactionState::Purchased;
    purchased.transaction.transactionIdentifier = "1000";
    purchased.transaction.transactionDate = 1700000000.123;  // read back to the last bit
    purchased.transaction.applicationUsername = "player";
    ios::StoredTransaction failed;
    failed.transaction.productIdentifier = "gold2";
    failed.transaction.state = TransactionState::Failed;
    failed.transaction.error = ios::MakeStoreError(ios::StoreErrorCode::PaymentCancelled);
    ios::StoredTransaction waiting;
    waiting.transaction.productIdentifier = "gold1";
    waiting.outcome = PaymentOutcome::Fail(3);
    state.transactions = {purchased, failed, waiting};
    ios::StoreQueueState read;
    ASSERT_TRUE(ios::ParseStoreQueue(ios::WriteStoreQueue(state), read));
    EXPECT_EQ(read.lastTransactionNumber, 42u);
    ASSERT_EQ(read.transactions.size(), 3u);
    EXPECT_EQ(read.transactions[0].transaction.transactionIdentifier, "1000");
    EXPECT_EQ(*read.transactions[0].transaction.transactionDate, 1700000000.123);
    EXPECT_EQ(*read.transactions[0].transaction.applicationUsername, "player");
    EXPECT_EQ(read.transactions[1].transaction.error->code, 2);
    EXPECT_EQ(read.transactions[2].outcome.kind, PaymentOutcome::Kind::Fail);
    EXPECT_EQ(read.transactions[2].outcome.errorCode, 3);

    const std::string head = R"({"format": "MorvaStoreQueue", "version": 1, "transactions": [)";
    const char* damaged[] = {
        "[]",
        R"({"format": "Other", "version": 1, "transactions": []})",
        R"({"format": "MorvaStoreQueue", "version": 2, "transactions": []})",
        R"({"format": "MorvaStoreQueue", "version": 1, "transactions": {}})",
        R"({"format": "MorvaStoreQueue", "version": 1, "lastTransactionNumber": -1, "transactions": []})",
        "not json",
        "{\"format\": \"MorvaStoreQueue\", \"version\": 1, \"transactions\": [{\"product\": \"\xff\"}]}",
    };
    const char* damagedItems[] = {
        R"({"quantity": 1, "state": 1, "identifier": "1"})",  // no product
        R"({"product": "", "quantity": 1, "state": 0})",      // empty product
        R"({"product": "a", "quantity": 0, "state": 0})",     // quantity
        R"({"product": "a", "quantity": 1, "state": 5})",     // state
        R"({"product": "a", "quantity": 1, "state": 1})",     // purchased without identifier
        R"({"product": "a", "quantity": 1, "state": 2, "error": {"code": "x", "domain": "d"}})",
        R"({"product": "a", "quantity": 1, "state": 0, "outcome": "steal"})",
        R"({"product": "a", "quantity": 1, "state": 1, "identifier": "7"}, {"product": "b", "quantity": 1, "state": 1, "identifier": "7"})",
        R"({"product": "a", "quantity": 1, "state": 1, "identifier": "1", "dateMs": "yesterday"})",
        R"({"product": "a", "quantity": 1, "state": 1, "identifier": "1", "dateMs": 2e58})",
        R"({"product": "a", "quantity": 1, "state": 1, "identifier": "1", "dateMs": 1.5})",
        R"({"product": "a", "quantity": 1, "state": 1, "identifier": "1", "dateMs": -1})",
    };
    std::vector<std::string> texts(std::begin(damaged), std::end(damaged));
    for (const char* item : damagedItems) texts.push_back(head + item + "]}");
    texts.push_back(std::string(ios::kMaxStoreStateBytes + 1, ' '));
    texts.push_back(head + std::string(100000, '[') + "]}");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        std::string error;
        EXPECT_FALSE(ios::ParseStoreQueue(text, read, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(read.transactions.empty());
    }
}

TEST_F(StoreTest, CataloguesReadBackWhatWasWrittenAndRefuseDamage) {
    std::vector<ios::StoreProduct> products = {Product("gold1", "120"), Product("gold2", "0.99", "en_US")};
    std::vector<ios::StoreProduct> read;
    ASSERT_TRUE(ios::ParseStoreCatalogue(ios::WriteStoreCatalogue(products), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].productIdentifier, "gold2");
    EXPECT_EQ(read[1].price, "0.99");
    EXPECT_EQ(read[1].priceLocale, "en_US");
    ASSERT_TRUE(
        ios::ParseStoreCatalogue(R"({"products": [{"identifier": "a", "price": 120, "locale": "ja_JP"}]})", read));
    EXPECT_EQ(read[0].price, "120");
    const char* damaged[] = {
        R"({"products": [{"identifier": "a", "price": -1, "locale": "ja_JP"}]})",
        R"({"products": [{"identifier": "a", "price": 1.5, "locale": "ja_JP"}]})",
        R"({"products": [{"identifier": "a", "price": "1", "locale": "../etc"}]})",
        R"({"products": [{"identifier": "", "price": "1", "locale": "ja_JP"}]})",
        R"({"products": [{"identifier": "a", "price": "1", "locale": "ja_JP"}, {"identifier": "a", "price": "2", "locale": "ja_JP"}]})",
        R"({"products": {}})",
        R"([])",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ios::ParseStoreCatalogue(text, read));
        EXPECT_TRUE(read.empty());
    }
}

}  // namespace
