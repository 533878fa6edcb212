// The native store plug-in over the store stand-in: the entry points, the JSON messages it queues for
// "AppleStoreKitListener", the receipt it chooses and what it writes to the device log.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/Store.h"
#include "plugins/ios/QMPBilling.h"
#include "plugins/ios/QMPCore.h"

namespace {

using ios::PaymentOutcome;
using ios::Store;

// The raw text is kept beside the parsed form for checks on layout and byte length. A rapidjson
// document cannot be copied, so messages are moved.
struct Message {
    std::string method;
    std::string text;
    rapidjson::Document json;
};

// The log writer is a function pointer without a context, so the lines live in a static that the
// fixture clears before each test.
std::vector<std::string>& DeviceLines() {
    static std::vector<std::string> lines;
    return lines;
}
void RecordDeviceLine(const char* line) { DeviceLines().push_back(line); }

// Collects 6 bits per character and gives out a byte as soon as 8 are there. "TWE=" leaves 4 bits
// over after "M" and 2 after "a", and stops at the padding. Old bits shifted out at the top of the
// word are no longer needed. The text must be standard Base64 without line breaks.
std::string Decoded64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = (bits << 6) | uint32_t(alphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The store, the plug-in's service, the run loop, the queue and the system version are shared by
// the process, so each test resets them at both ends and keeps the store's files in a folder of
// its own.
class QMPBillingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the folder's name over
        // the X characters.
        char pattern[] = "/tmp/morva-qmpbilling-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        version_ = ios::SystemVersion();
        // Set ahead of the store's reset, so that the store works on this test's file from the
        // start.
        ios::SetStoreStatePath(dir_ + "/StoreQueue.json");
        ios::GetMainRunLoop().Reset();
        morva::plugins::ResetBillingPluginForTests();
        Store::Default().ResetForTests();
        Store::Default().SetProducts(
            {{"gold1", "Gold 1", "A pile", "120", "ja_JP"}, {"gold2", "Gold 2", "A cup", "0.99", "en_US"}});
        GetSendMessageQueue().Clear();
        DeviceLines().clear();
        morva::plugins::SetDeviceLogWriter(&RecordDeviceLine);
    }
    void TearDown() override {
        // Taken away first, so that the resets below write nothing into the recorded lines.
        morva::plugins::SetDeviceLogWriter(nullptr);
        morva::plugins::ResetBillingPluginForTests();
        Store::Default().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::SetStoreStatePath("");
        ios::SetSystemNameAndVersion(ios::SystemName(), version_);
        GetSendMessageQueue().Clear();
        // rmdir removes only an empty folder, so the files go first. A file that a test did not
        // create makes remove fail, which does not matter here.
        std::remove((dir_ + "/StoreQueue.json").c_str());
        std::remove((dir_ + "/StoreReceipt").c_str());
        ::rmdir(dir_.c_str());
    }
    // Turns the run loop until nothing is pending. The limit of 32 turns keeps work that queues
    // itself again from hanging the test.
    static void Settle() {
        for (int i = 0; i < 32 && ios::GetMainRunLoop().HasPendingWork(); ++i) ios::GetMainRunLoop().RunOnce();
    }
    // The queued messages, parsed; each must go to the listener object and be a JSON object.
    static std::vector<Message> TakeMessages() {
        SendMessageQueue& queue = GetSendMessageQueue();
        std::vector<Message> out;
        // Held until the queue is cleared, so that what is cleared is exactly what was read.
        std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
        for (size_t i = 0; i < queue.Count(); ++i) {
            SendMessageRecord record = queue.CopyAt(i);
            EXPECT_EQ(record.objectName, "AppleStoreKitListener");
            Message message;
            message.method = record.methodName;
            message.text = record.message;
            message.json.Parse(record.message.c_str());
            EXPECT_TRUE(message.json.IsObject()) << record.message;
            out.push_back(std::move(message));
        }
        queue.Clear();
        return out;
    }
    // Buys gold1 with the outcome; the messages it made.
    static std::vector<Message> Buy(PaymentOutcome outcome, const char* product = "gold1") {
        // The outcome must be in place before the payment starts. The look-up of the product and
        // the payment's updates then run in the turns of Settle.
        Store::Default().ScriptPayment(product, outcome);
        _QMPBilling_startPayment(product);
        Settle();
        return TakeMessages();
    }
    static std::string Text(const rapidjson::Value& object, const char* key) {
        auto it = object.FindMember(key);
        return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "<none>";
    }
    std::string dir_;
    std::string version_;
};

TEST_F(QMPBillingTest, ListingSplitsTheIdentifiersAndAnswersWithTheProducts) {
    ASSERT_TRUE(_QMPBilling_canMakePayments());
    _QMPBilling_startProductsRequest("gold1,nope,gold2");
    // The request has reached the store before the run loop turns; only the answer needs Settle.
    EXPECT_EQ(Store::Default().LastProductsRequest(), (std::vector<std::string>{"gold1", "nope", "gold2"}));
    Settle();
    std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].method, "HandleSucceededProductsRequest");
    const rapidjson::Value& products = messages[0].json["products"];
    ASSERT_EQ(products.Size(), 2u);
    const rapidjson::Value& yen = products[0];
    // The eight are the identifier, title, description, price, formatted price, currency code,
    // currency symbol and country code. A new field changes this count.
    EXPECT_EQ(yen.MemberCount(), 8u);
    EXPECT_EQ(Text(yen, "productIdentifier"), "gold1");
    EXPECT_EQ(Text(yen, "localizedTitle"), "Gold 1");
    EXPECT_EQ(Text(yen, "localizedDescription"), "A pile");
    // A whole price is written as an integer and a broken one as a double: "120" gives 120, "0.99"
    // gives 0.99.
    EXPECT_TRUE(yen["price"].IsInt64());
    EXPECT_EQ(yen["price"].GetInt64(), 120);
    // The three bytes are the full-width yen sign U+FFE5 in UTF-8. The literal is split because a
    // hex escape takes in all hex digits that follow, and would swallow "120".
    EXPECT_EQ(Text(yen, "formattedPrice"),
              "\xEF\xBF\xA5"
              "120");
    // Currency and country both come from the product's locale, here ja_JP.
    EXPECT_EQ(Text(yen, "currencyCode"), "JPY");
    EXPECT_EQ(Text(yen, "countryCode"), "JP");
    const rapidjson::Value& dollar = products[1];
    EXPECT_TRUE(dollar["price"].IsDouble());
    EXPECT_EQ(dollar["price"].GetDouble(), 0.99);
    EXPECT_EQ(Text(dollar, "currencySymbol"), "$");
    // An identifier the store does not know does not fail the request; it is listed beside the
    // products found.
    ASSERT_EQ(messages[0].json["invalidProductIdentifiers"].Size(), 1u);
    EXPECT_EQ(std::string(messages[0].json["invalidProductIdentifiers"][0].GetString()), "nope");
    // Pretty-printed.
    EXPECT_NE(messages[0].text.find("\n  "), std::string::npos);

    // An empty text asks for one empty identifier.
    _QMPBilling_startProductsRequest("");
    EXPECT_EQ(Store::Default().LastProductsRequest(), (std::vector<std::string>{""}));
    // After a null text the last request still reads as one empty identifier.
    _QMPBilling_startProductsRequest(nullptr);
    EXPECT_EQ(Store::Default().LastProductsRequest(), (std::vector<std::string>{""}));
}

TEST_F(QMPBillingTest, ListingWithPaymentsDisabledAnswersWithThePluginsError) {
    Store::Default().SetCanMakePayments(false);
    EXPECT_FALSE(_QMPBilling_canMakePayments());
    _QMPBilling_startProductsRequest("gold1");
    EXPECT_EQ(Store::Default().ProductsRequestsStarted(), 0u);
    // Taken without Settle: the refusal is queued during the call itself, and the store is not
    // asked at all.
    std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].method, "HandleFailedProductsRequest");
    // The plug-in's own domain has separate codes for its errors: 2 for disabled payments, 1 for
    // an unknown product.
    EXPECT_EQ(messages[0].json["code"].GetInt(), 2);
    EXPECT_EQ(Text(messages[0].json, "domain"), "QMPBillingErrorDomain");
    EXPECT_NE(Text(messages[0].json, "description").find("Payments are not allowed."), std::string::npos);
}

TEST_F(QMPBillingTest, PaymentsReportTheirTransactionsAndFailedLookUpsTheirError) {
    // A payment starts with a look-up of its product. When that fails, one message reports it and
    // no payment is added to the store's queue.
    std::vector<Message> unknown = Buy(PaymentOutcome::Purchase(), "nope");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].method, "HandleFailedToMakePayment");
    EXPECT_EQ(unknown[0].json["code"].GetInt(), 1);
    EXPECT_EQ(Text(unknown[0].json, "domain"), "QMPBillingErrorDomain");
    EXPECT_NE(Text(unknown[0].json, "description").find("\"Invalid product identifier.\""), std::string::npos);
    EXPECT_EQ(Store::Default().PaymentsAdded(), 0u);

    std::vector<Message> bought = Buy(PaymentOutcome::Purchase());
    // One purchase makes two messages of the same method, told apart by their state: 0 while
    // purchasing, then 1 once purchased.
    ASSERT_EQ(bought.size(), 2u);
    const rapidjson::Value& purchasing = bought[0].json;
    EXPECT_EQ(bought[0].method, "HandleUpdatedTransaction");
    EXPECT_EQ(purchasing["transactionState"].GetInt(), 0);
    EXPECT_EQ(purchasing["quantity"].GetInt(), 1);
    // Values that do not exist yet are left out, not written as null, so a reader has to test for
    // the member.
    EXPECT_FALSE(purchasing.HasMember("transactionIdentifier"));
    EXPECT_FALSE(purchasing.HasMember("transactionDate"));
    const rapidjson::Value& purchased = bought[1].json;
    EXPECT_EQ(purchased["transactionState"].GetInt(), 1);
    EXPECT_EQ(Text(purchased, "productIdentifier"), "gold1");
    EXPECT_TRUE(purchased["transactionDate"].IsNumber());
    EXPECT_FALSE(purchased.HasMember("applicationUsername"));
    for (const char* key : {"errorCode", "errorDomain", "errorDescription"}) EXPECT_FALSE(purchased.HasMember(key));
    const std::string identifier = Text(purchased, "transactionIdentifier");
    // The identifier is the store's own, the one that finishing the transaction later asks for.
    EXPECT_EQ(identifier, Store::Default().Transactions().back().transactionIdentifier);

    // Failed and deferred transactions have no receipt of their own (the application receipt, which
    // exists now, would go with every transaction).
    _QMPWebConfig_EnableUsingDeprecatedReceipt();
    // An errorCode of -1 marks a case without an error, the deferred payment. Fail(0) shows that
    // an error with code 0 is still written, so the presence of the error must not be judged by
    // its code.
    struct Case {
        PaymentOutcome outcome;
        int state;
        int errorCode;
    } failures[] = {
        {PaymentOutcome::Cancel(), 2, 2}, {PaymentOutcome::Fail(0), 2, 0}, {PaymentOutcome::Defer(), 4, -1}};
    for (const Case& c : failures) {
        // Gives each case its own number in a failure's trace: 22, 20 and 39.
        SCOPED_TRACE(c.state * 10 + c.errorCode);
        std::vector<Message> messages = Buy(c.outcome);
        ASSERT_EQ(messages.size(), 2u);
        // The first message is again the purchasing one; the outcome is in the second.
        const rapidjson::Value& last = messages[1].json;
        EXPECT_EQ(last["transactionState"].GetInt(), c.state);
        EXPECT_FALSE(last.HasMember("base64EncodedReceipt"));
        EXPECT_EQ(last.HasMember("errorCode"), c.errorCode >= 0);
        if (c.errorCode >= 0) {
            EXPECT_EQ(last["errorCode"].GetInt(), c.errorCode);
            EXPECT_EQ(Text(last, "errorDomain"), "SKErrorDomain");
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. The rest of the description is left open.
            EXPECT_EQ(Text(last, "errorDescription").rfind("Error Domain=SKErrorDomain Code=", 0), 0u);
        }
    }
}

TEST_F(QMPBillingTest, TheReceiptFollowsTheSwitchAndTheSystemVersion) {
    // The transaction's own receipt is sent when the switch is on or the system is older than 7.0,
    // otherwise the application's receipt. 8.2 gives the application's, 8.2 with the switch its
    // own, 7.0 still the application's, and 6.1 its own without the switch.
    struct Case {
        const char* version;
        bool deprecated;
        bool ownReceipt;
    } cases[] = {{"8.2", false, false}, {"8.2", true, true}, {"7.0", false, false}, {"6.1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.deprecated ? " deprecated" : ""));
        // The third case expects the application's receipt right after the second turned the
        // switch on, so the state has to be reset for each case.
        morva::plugins::ResetBillingPluginForTests();
        Store::Default().ResetForTests();
        Store::Default().SetProducts({{"gold1", "Gold 1", "A pile", "120", "ja_JP"}});
        ios::SetSystemNameAndVersion(ios::SystemName(), c.version);
        if (c.deprecated) _QMPWebConfig_EnableUsingDeprecatedReceipt();
        std::vector<Message> messages = Buy(PaymentOutcome::Purchase());
        ASSERT_EQ(messages.size(), 2u);
        const std::string receipt = Decoded64(Text(messages[1].json, "base64EncodedReceipt"));
        const std::string identifier = Text(messages[1].json, "transactionIdentifier");
        // Read after the purchase, because the application receipt is a file that has to hold this
        // transaction by then.
        std::ifstream file(Store::Default().AppStoreReceiptPath());
        std::stringstream application;
        application << file.rdbuf();
        const std::vector<uint8_t> own = Store::Default().TransactionReceipt(Store::Default().Transactions().back());
        EXPECT_EQ(receipt, c.ownReceipt ? std::string(own.begin(), own.end()) : application.str());
        // Holds for both kinds of receipt, and keeps two empty texts from passing as equal above.
        EXPECT_NE(receipt.find(identifier), std::string::npos);
    }
    // The user name is reported from system version 7 on only.
    ios::StoreTransaction named = Store::Default().Transactions().back();
    // The name is set on a copy, and the dictionary is built from that copy directly without
    // another purchase.
    named.applicationUsername = "player";
    morva::plugins::ResetBillingPluginForTests();
    // The last case left the version at 6.1, so the member must be missing here; on 8.2 below the
    // same transaction has it.
    EXPECT_TRUE(morva::plugins::QMBillingService::sharedInstance().dictionaryByTransaction(named).Has(
                    "applicationUsername") == (std::strtof(ios::SystemVersion().c_str(), nullptr) >= 7.0f));
    ios::SetSystemNameAndVersion(ios::SystemName(), "8.2");
    morva::plugins::ResetBillingPluginForTests();
    EXPECT_TRUE(
        morva::plugins::QMBillingService::sharedInstance().dictionaryByTransaction(named).Has("applicationUsername"));
}

TEST_F(QMPBillingTest, FinishingRemovesTheTransactionAndUnknownIdentifiersAreIgnored) {
    // A purchased transaction stays in the store's queue until it is finished, so two purchases
    // leave two open.
    Buy(PaymentOutcome::Purchase());
    Buy(PaymentOutcome::Purchase());
    char* pending = _QMPBilling_getPendingTransactions();
    ASSERT_NE(pending, nullptr);
    rapidjson::Document list;
    list.Parse(pending);
    // The list is malloc'd and the caller's to free. Parse copied the strings into the document,
    // so the text can go before the list is read.
    std::free(pending);
    ASSERT_TRUE(list.IsArray());
    ASSERT_EQ(list.Size(), 2u);
    const std::string first = Text(list[0], "transactionIdentifier");

    // An unknown identifier and a null one both change nothing: no message, and both transactions
    // are still open.
    _QMPBilling_finishTransaction("no-such-transaction");
    _QMPBilling_finishTransaction(nullptr);
    Settle();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Store::Default().Transactions().size(), 2u);

    _QMPBilling_finishTransaction(first.c_str());
    Settle();
    std::vector<Message> messages = TakeMessages();
    // Only the removal is reported, under the finished identifier, and the other purchase stays in
    // the queue.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].method, "HandleRemovedTransaction");
    EXPECT_EQ(Text(messages[0].json, "transactionIdentifier"), first);
    ASSERT_EQ(Store::Default().Transactions().size(), 1u);
    EXPECT_NE(Store::Default().Transactions().front().transactionIdentifier, first);
}

// Purchases that were not finished outlive the run. A cancelled one does too, as it also waits for
// finishing.
TEST_F(QMPBillingTest, TheNextRunsServiceHearsOfTheOpenTransactions) {
    Buy(PaymentOutcome::Purchase());
    Buy(PaymentOutcome::Cancel());
    const std::string identifier = Store::Default().Transactions().front().transactionIdentifier;
    // Unlike the store's full reset, the restart keeps the open transactions. The plug-in's reset
    // stands for the new process.
    Store::Default().RestartForTests();
    morva::plugins::ResetBillingPluginForTests();
    Settle();
    EXPECT_TRUE(TakeMessages().empty());  // nothing until the plug-in is first called
    // The answer does not matter here: the first call of an entry point makes the service, which
    // then hears from the store.
    _QMPBilling_canMakePayments();
    Settle();
    std::vector<Message> messages = TakeMessages();
    // One message per transaction with the state it ended in; the purchasing step is not repeated.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].method, "HandleUpdatedTransaction");
    EXPECT_EQ(Text(messages[0].json, "transactionIdentifier"), identifier);
    EXPECT_EQ(messages[1].json["errorCode"].GetInt(), 2);
}

TEST_F(QMPBillingTest, DebugLinesNameTheMessageAndItsLengthButNeverAReceipt) {
    _QMPBilling_startProductsRequest("gold1");
    Settle();
    EXPECT_TRUE(DeviceLines().empty());  // nothing without debugging
    // The listing's messages are dropped, so that those returned below belong to the purchase.
    TakeMessages();
    _QMPBilling_EnableDebugging();
    // The first purchase: no application receipt yet while it is purchasing.
    std::vector<Message> messages = Buy(PaymentOutcome::Purchase());
    ASSERT_EQ(messages.size(), 2u);
    const std::string receipt = Text(messages[1].json, "base64EncodedReceipt");
    // Makes sure there is a real receipt to look for; an empty text would be found in all lines.
    ASSERT_GT(receipt.size(), 16u);
    // The line about the missing receipt comes from the purchasing message, before that message is
    // sent. The purchased one has a receipt and adds only its sending line. The lengths are those
    // of the queued texts.
    std::vector<std::string> expected = {
        "dictionaryByTransaction: receiptData is null",
        "sendMessage: HandleUpdatedTransaction (" + std::to_string(messages[0].text.size()) + " bytes)",
        "sendMessage: HandleUpdatedTransaction (" + std::to_string(messages[1].text.size()) + " bytes)"};
    EXPECT_EQ(DeviceLines(), expected);
    // The first 16 characters are enough to find a receipt that was logged only in part.
    for (const std::string& line : DeviceLines()) EXPECT_EQ(line.find(receipt.substr(0, 16)), std::string::npos);
}

TEST_F(QMPBillingTest, ValuesThatAreNoJsonAreNotWritten) {
    std::string out;
    ios::PlistValue object = ios::PlistValue::MakeDictionary();
    object.Set("ok", ios::PlistValue::String("fine"));
    EXPECT_TRUE(morva::plugins::WritePrettyJson(object, out));
    // A lone lead byte that is not valid UTF-8, a number without a JSON form, and raw bytes, for
    // which JSON has no type.
    const ios::PlistValue bad[] = {ios::PlistValue::String("\xC3"),
                                   ios::PlistValue::Real(std::numeric_limits<double>::quiet_NaN()),
                                   ios::PlistValue::Data({1, 2})};
    for (const ios::PlistValue& value : bad) {
        // The value sits inside a dictionary, so one bad member must fail the whole object.
        ios::PlistValue holder = ios::PlistValue::MakeDictionary();
        holder.Set("v", value);
        EXPECT_FALSE(morva::plugins::WritePrettyJson(holder, out));
    }
    // A product whose title is not UTF-8 is not sent (and the rest of the plug-in goes on).
    Store::Default().SetProducts({{"gold1", "\xFF", "", "120", "ja_JP"}});
    // Debugging is on because the refusal shows only in the device log; nothing is queued for the
    // listener.
    _QMPBilling_EnableDebugging();
    _QMPBilling_startProductsRequest("gold1");
    Settle();
    EXPECT_TRUE(TakeMessages().empty());
    // The line names the message that was held back but not the value at fault, and no sending
    // line follows it.
    EXPECT_EQ(DeviceLines(), (std::vector<std::string>{"HandleSucceededProductsRequest: invalid JSON Object"}));
}

}  // namespace
