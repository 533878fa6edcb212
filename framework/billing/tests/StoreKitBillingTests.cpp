// The iOS back end: the listener's reading of the plug-in's messages, the purchases held after a failed
// delivery, and whole purchases through the billing service, the native plug-in, the store stand-in and
// the shell's message delivery, across restarts with transactions left open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "framework/billing/StoreKit.h"
#include "framework/billing/tests/BillingTestSupport.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/Application.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/Store.h"
#include "platform/managed/String.h"
#include "plugins/ios/QMPBilling.h"
#include "plugins/ios/QMPCore.h"
#include "scripting-api/object/GameObject.h"

namespace billingtest {
namespace {

using ios::PaymentOutcome;
using ios::Store;
using Lines = std::vector<std::string>;

std::vector<std::string>& DeviceLog() {
    // The log writer is a plain function and can carry no state, so the lines live in a static
    // that outlasts a test; SetUp clears it.
    static std::vector<std::string> lines;
    return lines;
}
void RecordDeviceLog(const char* line) { DeviceLog().push_back(line); }

// A fresh store in a temporary folder, a fresh plug-in, and engine frames.
class StoreKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        // mkdtemp writes the final name over the X's, which is why this is a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/morva-storekit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ios::SetStoreStatePath(dir_ + "/StoreQueue.json");
        ios::GetMainRunLoop().Reset();
        morva::plugins::ResetBillingPluginForTests();
        Store::Default().ResetForTests();
        // One whole and one fractional price in two locales, so the listing test can see both
        // rounding and the currency found from the locale: "0.99" with en_US is listed as 1/USD.
        Store::Default().SetProducts(
            {{"gold1", "Gold 1", "A pile", "120", "ja_JP"}, {"gold2", "Gold 2", "A cup", "0.99", "en_US"}});
        GetSendMessageQueue().Clear();
        DeviceLog().clear();
        morva::plugins::SetDeviceLogWriter(&RecordDeviceLog);
    }
    void TearDown() override {
        // The run ends first, while the store, the run loop and the frames it uses are still in
        // place.
        EndRun();
        morva::plugins::SetDeviceLogWriter(nullptr);
        Store::Default().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::SetStoreStatePath("");
        // rmdir removes only an empty folder, so the files expected in it go first.
        for (const char* name : {"/StoreQueue.json", "/StoreReceipt"}) std::remove((dir_ + name).c_str());
        ::rmdir(dir_.c_str());
        frames_.Stop();
    }
    // The game's start-up: the service with the default steps, a resume, per-transaction receipts.
    B::BillingService* StartRun(bool withDelivery = true) {
        // Without a delivery step the service gets null in its place, which the test of owed
        // purchases relies on.
        B::BillingService* service = B::BillingService::get_Instance();
        service->Initialize(steps.PrePurchase("default"), withDelivery ? steps.Delivery("default") : nullptr,
                            steps.Success("default"), steps.Failure("default"), Text(""));
        service->Resume();
        B::ConfigStoreKit::EnableUsingDeprecatedReceipt();
        return service;
    }
    // The process ends: the service and the listener go, the plug-in and the messages with them.
    void EndRun() {
        for (const char* name : {"BillingService", "AppleStoreKitListener"}) {
            // An object that is not found is skipped, so EndRun can be called twice in a row, as
            // happens when a test ends its run and TearDown does so again. The objects are
            // destroyed immediately, so they are gone before the plug-in is reset.
            if (MorvaEngine::GameObject* object = MorvaEngine::GameObject::Find(Text(name)))
                MorvaEngine::Object::DestroyImmediate(object);
        }
        morva::plugins::ResetBillingPluginForTests();
        GetSendMessageQueue().Clear();
    }
    // The store is restarted, not reset, so open transactions carry over into the new run. The
    // fixture's steps carry over too: the journal, the answers and the receipts continue across
    // runs.
    void Restart(bool withDelivery = true) {
        EndRun();
        Store::Default().RestartForTests();
        StartRun(withDelivery);
    }
    // Frames, run-loop turns and message deliveries until all is quiet.
    void Pump(int frames = 8) {
        for (int i = 0; i < frames; ++i) {
            frames_.Frame(1.0 / 30.0);
            // At most 8 turns per frame, so work that keeps queuing more work cannot hang the
            // test. Messages go out after the turns; whatever their handlers queue on the run loop
            // waits for the next frame, which is why one call runs several.
            for (int turn = 0; turn < 8 && ios::GetMainRunLoop().HasPendingWork(); ++turn)
                ios::GetMainRunLoop().RunOnce();
            DeliverPluginMessages();
        }
    }
    static B::Product* Product(const char* id) {
        return managed::New<B::Product>(Text(id), Text(id), Text(""), Text("0"), Text(""), nullptr);
    }
    void Buy(const char* id, PaymentOutcome outcome) {
        // The outcome has to be scripted before Execute and the frames that follow. The callbacks
        // are named "own" to tell them in the journal from the service's "default" ones.
        Store::Default().ScriptPayment(id, outcome);
        managed::New<B::PurchaseContext>(Product(id))
            ->OnSuccessPurchase(steps.Success("own"))
            ->OnFailurePurchase(steps.Failure("own"))
            ->Execute();
        Pump();
    }
    // Results are journalled under "shop", apart from the "default" and "own" lines that a query
    // can also set off by retrying an owed delivery.
    void List(std::vector<std::string> ids) {
        managed::New<B::QueryContext>(GameSteps::Ask(std::move(ids)), steps.Products("shop"),
                                      steps.QueryFailure("shop"))
            ->Execute();
        Pump();
    }
    static size_t OpenTransactions() { return Store::Default().Transactions().size(); }

    servicestest::EngineFrames frames_;
    std::string dir_;
    GameSteps steps;
};

// Feeds JSON straight into the listener, with no service or store taking part.
TEST_F(StoreKitTest, TheListenerReadsTheMessagesItHasListenersFor) {
    B::AppleStoreKitListener* listener = B::AppleStoreKitListener::get_Instance();
    std::vector<B::AppleStoreKitProduct*> products;
    Lines invalid;
    auto* onProducts = managed::NewDelegate<B::ProductListReceived>(
        [&](managed::List<B::AppleStoreKitProduct*>* list, managed::List<System::String*>* ids) {
            for (int32_t i = 0; i < list->get_Count(); ++i) products.push_back((*list)[i]);
            for (int32_t i = 0; i < ids->get_Count(); ++i) invalid.push_back(Utf8((*ids)[i]));
        });
    listener->add_ProductsRequestSucceeded(onProducts);
    // Six entries give five products: the bare 7 is dropped, while objects without an identifier
    // or with a price of the wrong type are kept. Of the invalid identifiers, the number 3 is
    // dropped and "c" stays.
    listener->HandleSucceededProductsRequest(Text(R"({"products": [
        {"productIdentifier": "a", "price": 0.99, "currencyCode": "USD", "localizedTitle": 5},
        {"productIdentifier": "b", "price": 120}, {"price": 2.5}, {"price": 1.5}, 7, {"price": "x"}],
        "invalidProductIdentifiers": ["c", 3]})"));
    ASSERT_EQ(products.size(), 5u);
    EXPECT_EQ(products[0]->Price, 1);  // rounded
    EXPECT_EQ(products[1]->Price, 120);
    // 2.5 and 1.5 both have to give 2: rounding halves up would make the first 3, and cutting off
    // the fraction would make the second 1.
    EXPECT_EQ(products[2]->Price, 2);  // halves to even
    EXPECT_EQ(products[3]->Price, 2);
    EXPECT_EQ(products[4]->Price, 0);                 // not a number
    EXPECT_EQ(products[0]->LocalizedTitle, nullptr);  // not a text
    EXPECT_EQ(Utf8(products[0]->CurrencyCode), "USD");
    EXPECT_EQ(invalid, (Lines{"c"}));

    std::vector<B::AppleStoreKitTransaction*> updates;
    auto* onUpdate = managed::NewDelegate<B::StoreKitTransactionHandler>(
        [&](B::AppleStoreKitTransaction* t) { updates.push_back(t); });
    listener->add_TransactionUpdated(onUpdate);
    // A complete failed transaction. Its quantity is a JSON number where a text is read, and its
    // date has a fraction that is cut off, 1700000000.5 becoming 1700000000.
    listener->HandleUpdatedTransaction(Text(R"({"productIdentifier": "a", "quantity": 1, "transactionState": 2,
        "transactionDate": 1700000000.5, "transactionIdentifier": "9", "base64EncodedReceipt": "UkVDRUlQVA==",
        "errorCode": 2, "errorDomain": "SKErrorDomain", "errorDescription": "cancelled"})"));
    // An error code alone, without domain and description, must not produce an error object.
    listener->HandleUpdatedTransaction(Text(R"({"productIdentifier": "b", "transactionState": 1, "errorCode": 2})"));
    ASSERT_EQ(updates.size(), 2u);
    B::AppleStoreKitTransaction* failed = updates[0];
    EXPECT_EQ(failed->Quantity, nullptr);  // a number, not a text
    EXPECT_EQ(failed->TransactionState, B::AppleStoreKitTransactionState::Failed);
    EXPECT_EQ(failed->TransactionDate, 1700000000);
    ASSERT_NE(failed->Error, nullptr);
    EXPECT_TRUE(failed->Error->IsPaymentCancelled);
    EXPECT_EQ(updates[1]->Error, nullptr);  // only with all three error keys
    // The text shows the receipt's length, not the receipt.
    const std::string text = Utf8(failed->ToString());
    // "UkVD" is how the receipt text begins, so even a shortened receipt in the output would be
    // found.
    EXPECT_EQ(text.find("UkVD"), std::string::npos);
    EXPECT_NE(text.find("Base64EncodedReceipt:<12 characters>"), std::string::npos);
    EXPECT_NE(text.find("TransactionState:Failed"), std::string::npos);

    // Not an object: logged (by length) and dropped. Without listeners: not read at all.
    networktest::LogCapture log;
    listener->HandleUpdatedTransaction(Text("[1, 2]"));
    listener->HandleUpdatedTransaction(Text("{\"receipt\": \"secret"));
    EXPECT_EQ(updates.size(), 2u);
    EXPECT_EQ(log.Count("HandleUpdatedTransaction: the message is not a JSON object"), 2u);
    EXPECT_EQ(log.Count("secret"), 0u);
    // With the handler gone, text that is not JSON serves as the probe: reading it would add a log
    // line. The failed-payment message never had a handler in this test.
    listener->remove_TransactionUpdated(onUpdate);
    listener->HandleUpdatedTransaction(Text("not even json"));
    listener->HandleFailedToMakePayment(Text("not even json"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Codes 1 and 2 occur in both domains with different names, so the code alone cannot decide the
// kind of error.
TEST_F(StoreKitTest, StoreErrorsAreSortedByDomainAndCode) {
    struct Case {
        int64_t code;
        const char* domain;
        const char* text;
    } cases[] = {
        {1, "SKErrorDomain", "IsClientInvalid(1),domain:SKErrorDomain,description:d"},
        {2, "SKErrorDomain", "IsPaymentCancelled(2),domain:SKErrorDomain,description:d"},
        {3, "SKErrorDomain", "IsPaymentInvalid(3),domain:SKErrorDomain,description:d"},
        {4, "SKErrorDomain", "IsPaymentNotAllowed(4),domain:SKErrorDomain,description:d"},
        {5, "SKErrorDomain", "IsNotAvailable(5),domain:SKErrorDomain,description:d"},
        {0, "SKErrorDomain", "IsUnknown(0),domain:SKErrorDomain,description:d"},
        {1, "QMPBillingErrorDomain", "QMPBillingErrorPurchaseFailed(1),domain:QMPBillingErrorDomain,description:d"},
        {2, "QMPBillingErrorDomain", "IsQMPBillingErrorUnknown(2),domain:QMPBillingErrorDomain,description:d"},
    };
    // The expected text doubles as the trace, so a failure names its case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8(managed::New<B::AppleStoreKitError>(c.code, Text(c.domain), Text("d"))->ToString()), c.text);
    }
}

TEST_F(StoreKitTest, HeldPurchasesAreDeliveredAgainOncePerTransactionBeforeAnyQuery) {
    steps.delivery = GameSteps::Answer::Fail;
    // The back end is built directly, without the service, so the test can hand it transactions
    // and queries itself and look at its held list.
    auto* billing = managed::New<B::BillingIos>(steps.PrePurchase("default"), steps.Delivery("default"),
                                                steps.Success("default"), steps.Failure("default"));
    // Builds a transaction from the same keys the plug-in's messages use. State 1 is StoreKit's
    // purchased state, and the receipt is derived from the transaction id, for example
    // "receipt-1".
    auto purchased = [](const char* product, const char* transaction) {
        auto* json = managed::New<B::JsonDictionary>();
        json->Add(Text("productIdentifier"), Text(product));
        json->Add(Text("transactionState"), managed::Box<int64_t>(1));
        json->Add(Text("transactionIdentifier"), Text(transaction));
        json->Add(Text("base64EncodedReceipt"), Text((std::string("receipt-") + transaction).c_str()));
        return managed::New<B::AppleStoreKitTransaction>(json);
    };
    billing->HandleTransactionUpdated(purchased("a", "1"));
    billing->HandleTransactionUpdated(purchased("a", "1"));  // the same payment reported twice
    billing->HandleTransactionUpdated(purchased("b", "2"));
    // Three reports, two entries: the held list goes by transaction, so the repeated "1" does not
    // add a second one.
    EXPECT_EQ(billing->get_FailurePurchasedRequestProducts()->get_Count(), 2);
    // Drops the lines of the three first deliveries, so the next check sees only what the query
    // causes.
    steps.Take();

    billing->Execute(
        managed::New<B::QueryContext>(GameSteps::Ask({"gold1"}), steps.Products("shop"), steps.QueryFailure("shop")));
    // The query retries both held purchases first. Both fail again, so it is refused with their
    // ids and no products line appears.
    EXPECT_EQ(steps.Take(), (Lines{"default deliver a", "default failure FailedOnPurchasedRequest(a): server down",
                                   "default deliver b", "default failure FailedOnPurchasedRequest(b): server down",
                                   "shop query failure StillPurchasing: ProductIds: a,b"}));
    EXPECT_EQ(billing->get_FailurePurchasedRequestProducts()->get_Count(), 2);

    // While a delivery waits for the server, the payment is not sent again.
    steps.delivery = GameSteps::Answer::Hold;
    // This report starts a delivery of a that stays unanswered. The query after it therefore sends
    // only b, yet still names both as owed.
    billing->HandleTransactionUpdated(purchased("a", "1"));
    billing->Execute(managed::New<B::QueryContext>(GameSteps::Ask({"gold1"}), nullptr, steps.QueryFailure("shop")));
    EXPECT_EQ(steps.Take(),
              (Lines{"default deliver a", "default deliver b", "shop query failure StillPurchasing: ProductIds: a,b"}));
    // Three from the first reports (a, a, b), two from the first query (a, b), then one for a's
    // new report and one for b in the second query.
    EXPECT_EQ(steps.deliveredReceipts.size(), 7u);
    // b was delivered last and took over the held callbacks, so this refusal reaches b while a
    // goes on waiting.
    steps.Refuse("still down");  // b's delivery fails: b stays held once
    EXPECT_EQ(billing->get_FailurePurchasedRequestProducts()->get_Count(), 2);
    // Made outside the service, this back end is not among the objects EndRun destroys, so the
    // test disposes it itself.
    billing->Dispose();
}

TEST_F(StoreKitTest, ListingGivesTheStoresProductsWithWholePricesAndResolvedCurrencies) {
    StartRun();
    Pump();
    steps.Take();
    List({"gold1", "nope", "gold2"});
    // The unknown "nope" is left out without failing the query, and the others keep the order in
    // which they were asked for.
    EXPECT_EQ(steps.Take(), (Lines{"shop products gold1=120/JPY,gold2=1/USD"}));
    // Payments switched off: the listing fails instead of waiting for good.
    Store::Default().SetCanMakePayments(false);
    List({"gold1"});
    Lines lines = steps.Take();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix; the platform's error text goes on after it and is
    // not compared.
    EXPECT_EQ(lines[0].rfind("shop query failure FailedOnPlatformRequest: Error Domain=QMPBillingErrorDomain Code=2 "
                             "\"Payments are not allowed.\"",
                             0),
              0u)
        << lines[0];
    // A purchase then fails before any step: the store cannot take payments.
    Buy("gold1", PaymentOutcome::Purchase());
    EXPECT_EQ(steps.Take(), (Lines{"own failure BillingNotSupported(gold1): Cannot make payments"}));
}

TEST_F(StoreKitTest, PurchasesEndAsTheStoreAnswers) {
    StartRun();
    Pump();
    steps.Take();
    // The cases share one run, so the open counts build on each other: the deferred payment leaves
    // one transaction, and the "nope" case still expects 1 although it adds none.
    struct Case {
        const char* product;
        PaymentOutcome outcome;
        const char* last;  // the start of the last journal line
        size_t open;       // transactions left open
    } cases[] = {
        {"gold1", PaymentOutcome::Purchase(), "own success gold1", 0},
        // A cancelled or failed payment is finished in the store (nothing was paid); a deferred one waits for its
        // approval.
        {"gold1", PaymentOutcome::Cancel(), "own failure Cancelled(gold1): Error Domain=SKErrorDomain Code=2 ", 0},
        {"gold2", PaymentOutcome::Fail(0),
         "own failure FailedOnPlatformPurchase(gold2): Error Domain=SKErrorDomain Code=0 ", 0},
        {"gold1", PaymentOutcome::Defer(), "own failure DeferredPrePurchaseDelegate was not set.", 1},
        {"nope", PaymentOutcome::Purchase(),
         "own failure FailedOnPlatformPurchase(nope): Error Domain=QMPBillingErrorDomain Code=1 \"Invalid product "
         "identifier.\"",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        Buy(c.product, c.outcome);
        Lines lines = steps.Take();
        ASSERT_FALSE(lines.empty());
        // Even "nope" begins with the pre-purchase step: an unknown product is found out only at
        // the platform purchase.
        EXPECT_EQ(lines.front(), std::string("default prepurchase ") + c.product);
        EXPECT_EQ(lines.back().rfind(c.last, 0), 0u) << lines.back();
        EXPECT_EQ(OpenTransactions(), c.open);
    }
    // The paid purchase went to the game server with its own receipt.
    ASSERT_EQ(steps.deliveredReceipts.size(), 1u);
    // A missing receipt would be recorded as "<null>", six characters long, so the length check
    // also rules that out.
    EXPECT_GT(steps.deliveredReceipts[0].size(), 20u);
    // The next start hears of neither the cancelled nor the failed payment again (only the deferred one is open).
    Restart();
    Pump();
    for (const std::string& line : steps.Take()) {
        EXPECT_EQ(line.find("Cancelled"), std::string::npos) << line;
        EXPECT_EQ(line.find("FailedOnPlatformPurchase"), std::string::npos) << line;
    }
    EXPECT_EQ(OpenTransactions(), 1u);
}

TEST_F(StoreKitTest, ASecondPurchaseStartsOnlyAfterTheFirstEnded) {
    StartRun();
    Pump();
    // With the delivery on hold, the first purchase is paid but not ended, which is the state in
    // which the second has to wait.
    steps.delivery = GameSteps::Answer::Hold;
    B::PurchaseContext* first =
        managed::New<B::PurchaseContext>(Product("gold1"))->OnSuccessPurchase(steps.Success("own"));
    B::PurchaseContext* second =
        managed::New<B::PurchaseContext>(Product("gold2"))->OnSuccessPurchase(steps.Success("own"));
    first->Execute();
    // Executed right after the first, with no frame between, so the second is requested while the
    // first is still under way.
    second->Execute();
    Pump();
    // A whole round of frames has passed, and still only gold1 has reached the store's payment
    // queue.
    EXPECT_EQ(Store::Default().PaymentsAdded(), 1u);
    // Changed before Confirm, because ending the first purchase lets the second run; with Hold
    // still set, gold2's delivery would wait and never reach its success line.
    steps.delivery = GameSteps::Answer::Go;
    steps.Confirm();
    Pump();
    EXPECT_EQ(Store::Default().PaymentsAdded(), 2u);
    Lines lines = steps.Take();
    // The order is the point: gold2's pre-purchase step comes after gold1's success, so not even
    // the game's first step overlaps.
    EXPECT_EQ(lines, (Lines{"default prepurchase gold1", "default deliver gold1", "own success gold1",
                            "default prepurchase gold2", "default deliver gold2", "own success gold2"}));
    EXPECT_EQ(OpenTransactions(), 0u);
}

TEST_F(StoreKitTest, APaidPurchaseWhoseDeliveryFailedIsDeliveredOnceInTheNextRunAndFinishedAfterTheServer) {
    StartRun();
    Pump();
    steps.delivery = GameSteps::Answer::Fail;
    Buy("gold1", PaymentOutcome::Purchase());
    EXPECT_EQ(steps.Take(), (Lines{"default prepurchase gold1", "default deliver gold1",
                                   "own failure FailedOnPurchasedRequest(gold1): server down"}));
    ASSERT_EQ(OpenTransactions(), 1u);
    const std::string transaction = Store::Default().Transactions().front().transactionIdentifier;
    // In this run, the shop cannot sell while the purchase is owed.
    List({"gold2"});
    // The query sends the owed purchase again before it is refused. The failure now goes to the
    // default callback, as the purchase's own one was already told of the first failure.
    EXPECT_EQ(steps.Take(),
              (Lines{"default deliver gold1", "default failure FailedOnPurchasedRequest(gold1): server down",
                     "shop query failure StillPurchasing: ProductIds: gold1"}));

    // The next run: the store reports the open transaction; it is delivered once and finished only
    // when the server has confirmed it.
    steps.delivery = GameSteps::Answer::Hold;
    // The first run left two receipts, one from the purchase and one from the retry in the query;
    // clearing them lets the counts below speak for the new run alone.
    steps.deliveredReceipts.clear();
    Restart();
    Pump();
    // No pre-purchase line: a transaction that is already paid goes straight to delivery.
    EXPECT_EQ(steps.Take(), (Lines{"default deliver gold1"}));
    ASSERT_EQ(steps.deliveredReceipts.size(), 1u);
    EXPECT_EQ(OpenTransactions(), 1u);
    // More frames while the server's answer is outstanding, to show that waiting alone neither
    // repeats the delivery nor closes the transaction.
    Pump();
    EXPECT_EQ(steps.deliveredReceipts.size(), 1u);
    steps.Confirm();
    Pump();
    EXPECT_EQ(OpenTransactions(), 0u);
    // The purchase's own callbacks ended with the earlier run, so success goes to the default one.
    EXPECT_EQ(steps.Take(), (Lines{"default success gold1"}));  // looked up again for the default callback
    // And in the run after, nothing is owed any more.
    Restart();
    Pump();
    EXPECT_TRUE(steps.Take().empty());
    // Still the single receipt from the run before: a finished transaction is not delivered again.
    EXPECT_EQ(steps.deliveredReceipts.size(), 1u);
    (void)transaction;
}

TEST_F(StoreKitTest, WithoutADeliveryStepAPaidPurchaseStaysOpenAndOwed) {
    StartRun(/*withDelivery=*/false);
    Pump();
    Buy("gold1", PaymentOutcome::Purchase());
    // The missing step is noticed only after payment, so the purchase fails for the game while the
    // money is taken, and the transaction has to stay open.
    EXPECT_EQ(steps.Take(), (Lines{"default prepurchase gold1",
                                   "own failure InvalidOperation(gold1): PurchasedRequestDelegate was not set."}));
    EXPECT_EQ(OpenTransactions(), 1u);
    // The plug-in lists it among the open transactions.
    managed::List<B::AppleStoreKitTransaction*>* pending = B::AppleStoreKit::GetPendingTransactions();
    ASSERT_EQ(pending->get_Count(), 1);
    EXPECT_EQ(Utf8((*pending)[0]->ProductIdentifier), "gold1");
    EXPECT_EQ((*pending)[0]->TransactionState, B::AppleStoreKitTransactionState::Purchased);
    List({"gold2"});
    Lines lines = steps.Take();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared; whatever the retry of the owed purchase writes before it is
    // left open.
    EXPECT_EQ(lines.back(), "shop query failure StillPurchasing: ProductIds: gold1");
    EXPECT_EQ(OpenTransactions(), 1u);
}

TEST_F(StoreKitTest, CallsBeforeInitializeOnlyLogAndDisposedBackEndsHearNothing) {
    networktest::LogCapture log;
    B::BillingService* service = B::BillingService::get_Instance();
    // Query and Resume each log the error once, which makes the two counted below. The query calls
    // neither the game's step nor a callback, so the journal stays empty.
    service->Query(managed::New<B::QueryContext>(GameSteps::Ask({"gold1"}), steps.Products("shop"), nullptr));
    service->Resume();
    Pump();
    EXPECT_TRUE(steps.Take().empty());
    EXPECT_EQ(log.Count("Error|Pinwale.Billing.BillingService|BillingService has not been initialized yet."), 2u);
    EXPECT_FALSE(service->IsBillingSupported());

    StartRun();
    Pump();
    EndRun();  // the back end is disposed with the service
    // Malformed text is the probe again: a handler left over from the ended run would make the
    // listener try to read it and log the complaint.
    B::AppleStoreKitListener::get_Instance()->HandleUpdatedTransaction(Text("not json"));
    EXPECT_EQ(log.Count("not a JSON object"), 0u);  // no listener: not even parsed
}

TEST_F(StoreKitTest, NoLogLineCarriesAReceipt) {
    networktest::LogCapture log;
    // Switched on before the service starts, so that the start-up's lines are checked as well.
    Pinwale::SetDebugBuildForTests(1);  // the plug-in logs in development builds
    StartRun();
    Pump();
    steps.delivery = GameSteps::Answer::Fail;
    // Two routes to a failure: here the payment succeeds and the delivery fails, so a real receipt
    // is in play; the next payment fails in the store itself.
    Buy("gold1", PaymentOutcome::Purchase());
    Buy("gold1", PaymentOutcome::Fail(0));
    // Switched back before the first assertion, since a failing ASSERT leaves the test at once and
    // the setting would stay on for later tests.
    Pinwale::SetDebugBuildForTests(0);
    // The failed payment never reaches delivery, so the only receipt is that of the paid one.
    ASSERT_EQ(steps.deliveredReceipts.size(), 1u);
    // Searching for the first 24 characters also catches a line that carries only a shortened
    // receipt.
    const std::string receipt = steps.deliveredReceipts[0].substr(0, 24);
    // An empty log would pass the loop below without checking anything; the count at the end does
    // the same duty for the captured log.
    ASSERT_FALSE(DeviceLog().empty());
    for (const std::string& line : DeviceLog()) EXPECT_EQ(line.find(receipt), std::string::npos) << line;
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(receipt), std::string::npos) << line;
    EXPECT_GT(log.Count("purchase failed with error: "), 0u);
}

}  // namespace
}  // namespace billingtest
