// The query and purchase flows over a recording back end and the editor's: which step and callback
// runs, the error each failure gives, defaults for missing delegates, one flow of each kind at a time,
// and outcomes of another product's purchase leaving the current one running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/billing/BillingEditor.h"
#include "framework/billing/tests/BillingTestSupport.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace billingtest {
namespace {

using Lines = std::vector<std::string>;

// Fixture whose single GameSteps member makes the delegates and keeps the journal for both back
// ends. A callback writes a line tagged "own", "default" or the name given, and steps.Take() hands
// the lines over and empties the journal, so each check sees just what ran since the last one. The
// editor back end runs a purchase to its end inside Execute; the recording one stops at the store
// step until the test reports an outcome through a Handle call.
class BillingFlowTest : public ::testing::Test {
  protected:
    // The stub errors are static, so one left set would make the next test's editor flows fail.
    // Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override {
        B::BillingEditor::set_StubPurchaseError(nullptr);
        B::BillingEditor::set_StubQueryError(nullptr);
    }
    // With defaults off the back end holds four nulls, so a delegate missing from the context has
    // nothing to fall back to.
    RecordingBilling* Recording(bool defaults = true) {
        return managed::New<RecordingBilling>(
            defaults ? steps.PrePurchase("default") : nullptr, defaults ? steps.Delivery("default") : nullptr,
            defaults ? steps.Success("default") : nullptr, defaults ? steps.Failure("default") : nullptr);
    }
    B::BillingEditor* Editor() {
        return managed::New<B::BillingEditor>(steps.PrePurchase("default"), steps.Delivery("default"),
                                              steps.Success("default"), steps.Failure("default"));
    }
    // The made-up product costs 10500 JPY whatever its id, which is where the prices in the
    // journal lines come from.
    static B::Product* Gold(const char* id = "gold1") { return B::BillingEditor::MadeUpProduct(Text(id)); }
    // The "own" tag lets the journal show whether the context's delegate ran or the back end's
    // "default" one.
    B::PurchaseContext* Own(const char* id = "gold1") {
        return managed::New<B::PurchaseContext>(Gold(id), steps.PrePurchase("own"), steps.Delivery("own"),
                                                steps.Success("own"), steps.Failure("own"));
    }
    // GoogleTest builds a new fixture for each test, so answers set here and journal lines do not
    // carry over to the next test.
    GameSteps steps;
};

TEST_F(BillingFlowTest, QueriesRunTheGamesStepThenTheStore) {
    RecordingBilling* billing = Recording();
    auto* query =
        managed::New<B::QueryContext>(GameSteps::Ask({"a", "b"}), steps.Products("q"), steps.QueryFailure("q"));
    ASSERT_TRUE(billing->CanExecute(query));
    // The game's step yields the ids a and b, which go to the store step as "query a,b". Nothing
    // answers yet, so this query stays the current one and blocks the next.
    billing->Execute(query);
    EXPECT_EQ(billing->steps, (Lines{"query a,b"}));
    EXPECT_FALSE(billing->CanExecute(managed::New<B::QueryContext>()));  // one query at a time
    auto* products = managed::New<managed::List<B::Product*>>();
    // The store may return fewer products than were asked for: a and b were requested, just a
    // comes back, and the callback gets that list as it is.
    products->Add(Gold("a"));
    billing->HandleSuccessQuery(products);
    EXPECT_EQ(steps.Take(), (Lines{"q products a=10500/JPY"}));
    EXPECT_EQ(billing->get_CurrentQueryContext(), nullptr);

    // Execute is overloaded for queries and purchases, so the null needs a cast to pick one. A
    // null query is dropped quietly, while a null purchase raises.
    billing->Execute(static_cast<B::QueryContext*>(nullptr));  // ignored
    EXPECT_EQ(billing->get_CurrentQueryContext(), nullptr);
}

TEST_F(BillingFlowTest, QueryFailuresReachTheFailureCallbackOrAWarning) {
    // The capture has to exist before the flows run, since the warnings counted at the end are
    // logged during them.
    networktest::LogCapture log;
    RecordingBilling* billing = Recording();
    // No query step.
    billing->Execute(managed::New<B::QueryContext>(nullptr, steps.Products("q"), steps.QueryFailure("q")));
    // The step fails.
    auto* failing = managed::NewDelegate<B::QueryRequestDelegate>(
        [](B::ProductIdsCallback*, B::MessageCallback* fail) { fail->Invoke(Text("server down")); });
    // This runs on the same back end straight after a failed query, so it also shows that the
    // first failure released the back end.
    billing->Execute(managed::New<B::QueryContext>(failing, steps.Products("q"), steps.QueryFailure("q")));
    // A missing step is an InvalidOperation, while a step that reports failure keeps its own
    // message inside FailedOnQueryRequest.
    EXPECT_EQ(steps.Take(), (Lines{"q query failure InvalidOperation: QueryRequestDelegate was not set.",
                                   "q query failure FailedOnQueryRequest: server down"}));
    // No callbacks: warnings, and the back end is free again.
    billing->Execute(managed::New<B::QueryContext>(failing, nullptr, nullptr));
    // This query can start because the failure before it freed the back end even with no callback
    // to tell. It is then answered with an empty list, which counts as a success.
    billing->Execute(managed::New<B::QueryContext>(GameSteps::Ask({"a"}), nullptr, nullptr));
    billing->HandleSuccessQuery(managed::New<managed::List<B::Product*>>());
    // The count is exactly one although "server down" occurred twice: the earlier failure had a
    // callback and so wrote no warning.
    EXPECT_EQ(log.Count("Warn|PinwaleBillingTests.RecordingBilling|FailureQueryDelegate was not set. Error:\n"
                        "FailedOnQueryRequest: server down"),
              1u);
    EXPECT_EQ(log.Count("Warn|PinwaleBillingTests.RecordingBilling|SuccessQueryDelegate was not set."), 1u);
    EXPECT_EQ(billing->get_CurrentQueryContext(), nullptr);
}

TEST_F(BillingFlowTest, PurchasesUseTheContextsStepsElseTheDefaults) {
    B::BillingEditor* editor = Editor();
    // The context holds just a product, so all three lines come from the defaults. No Handle call
    // is needed, because the editor supplies the store's outcome itself.
    editor->Execute(managed::New<B::PurchaseContext>(Gold()));
    EXPECT_EQ(steps.Take(), (Lines{"default prepurchase gold1", "default deliver gold1", "default success gold1"}));
    // With both sets present the context's delegates win, and no default runs in addition to them.
    editor->Execute(Own());
    EXPECT_EQ(steps.Take(), (Lines{"own prepurchase gold1", "own deliver gold1", "own success gold1"}));
    EXPECT_EQ(editor->get_CurrentPurchaseContext(), nullptr);

    // The payload the pre-purchase step adds goes to the store step.
    RecordingBilling* billing = Recording();
    // The recording back end gets no outcome here, so its list ends at the store step. The word
    // "ticket" is the payload added by the default pre-purchase step.
    billing->Execute(managed::New<B::PurchaseContext>(Gold()));
    EXPECT_EQ(billing->steps, (Lines{"purchase gold1 payload ticket"}));
}

TEST_F(BillingFlowTest, EachFailingStepGivesItsOwnError) {
    // One way for a purchase to fail: the set-up, then the lines expected from the game's
    // callbacks (journal) and from the back end (storeSteps).
    struct Case {
        const char* name;
        bool supported;
        bool defaults;
        GameSteps::Answer prePurchase;
        GameSteps::Answer delivery;
        // False gives a context with a product and no delegates. Together with defaults false
        // there is not even a failure callback, so that case expects an empty journal.
        bool contextSteps;
        Lines journal;
        Lines storeSteps;
    } cases[] = {
        {"store closed",
         false,
         true,
         GameSteps::Answer::Go,
         GameSteps::Answer::Go,
         true,
         {"own failure BillingNotSupported(gold1): store closed"},
         {}},
        {"no pre-purchase step", true, false, GameSteps::Answer::Go, GameSteps::Answer::Go, false, {}, {}},
        {"pre-purchase fails",
         true,
         true,
         GameSteps::Answer::Fail,
         GameSteps::Answer::Go,
         true,
         {"own prepurchase gold1", "own failure FailedOnPrePurchase(gold1): no ticket"},
         {}},
        {"delivery fails",
         true,
         true,
         GameSteps::Answer::Go,
         GameSteps::Answer::Fail,
         true,
         {"own prepurchase gold1", "own deliver gold1", "own failure FailedOnPurchasedRequest(gold1): server down"},
         {"purchase gold1 payload ticket", "hold gold1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answers are set before Execute, because the pre-purchase step runs inside it.
        steps.prePurchase = c.prePurchase;
        steps.delivery = c.delivery;
        // A new back end for each case starts with an empty step list and no current purchase, so
        // one case cannot block the next.
        RecordingBilling* billing = Recording(c.defaults);
        // Support is checked before the game's first step: the "store closed" case has a failure
        // line but no prepurchase line.
        billing->supported = c.supported;
        B::PurchaseContext* context = c.contextSteps ? Own() : managed::New<B::PurchaseContext>(Gold());
        billing->Execute(context);
        // An outcome is reported just for the case that reaches the store. The others have already
        // ended inside Execute, and an outcome there would start a delivery that the case does not
        // expect.
        if (c.storeSteps.size() > 0) billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold1")));
        EXPECT_EQ(steps.Take(), c.journal);
        // After a failed delivery the last step is "hold gold1", with no "finish gold1": the
        // purchase stays open at the store.
        EXPECT_EQ(billing->steps, c.storeSteps);
        // Whichever step failed, the back end must be free again; otherwise later purchases could
        // not start.
        EXPECT_EQ(billing->get_CurrentPurchaseContext(), nullptr);
    }
    // No pre-purchase step anywhere: the context's own failure callback hears it.
    RecordingBilling* bare = Recording(false);
    // OnFailurePurchase returns a new context, so its result is what must be passed on. The
    // failure callback is the sole delegate in play here.
    bare->Execute(managed::New<B::PurchaseContext>(Gold())->OnFailurePurchase(steps.Failure("own")));
    EXPECT_EQ(steps.Take(), (Lines{"own failure InvalidOperation(gold1): PrePurchaseRequestDelegate was not set."}));
}

TEST_F(BillingFlowTest, APurchaseIsNeverFinishedWithoutADeliveryOrReportedWithoutASuccessCallback) {
    // No delivery step anywhere: the paid purchase is kept for a later delivery, not finished.
    RecordingBilling* billing = Recording(false);
    // The pre-purchase step is present so that the flow gets past the store step and the missing
    // delivery shows up only when the outcome arrives.
    billing->Execute(managed::New<B::PurchaseContext>(Gold())
                         ->OnPrePurchaseRequest(steps.PrePurchase("own"))
                         ->OnFailurePurchase(steps.Failure("own")));
    billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold1")));
    // The hold without a finish is the point of this check: the player has paid, and finishing
    // would close the purchase with nothing delivered.
    EXPECT_EQ(billing->steps, (Lines{"purchase gold1 payload ticket", "hold gold1"}));
    EXPECT_EQ(steps.Take(), (Lines{"own prepurchase gold1",
                                   "own failure InvalidOperation(gold1): PurchasedRequestDelegate was not set."}));

    // No success callback anywhere: the finished purchase is reported as a failure.
    RecordingBilling* noSuccess = Recording(false);
    // Success is the one delegate left null, and the back end has no default for it either.
    noSuccess->Execute(managed::New<B::PurchaseContext>(Gold(), steps.PrePurchase("own"), steps.Delivery("own"),
                                                        nullptr, steps.Failure("own")));
    noSuccess->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold1")));
    // The delivery line comes before the failure line, so a missing success callback is noticed
    // only after the goods were handed over. A game that gets this error must not take it to mean
    // that nothing was delivered.
    EXPECT_EQ(steps.Take(), (Lines{"own prepurchase gold1", "own deliver gold1",
                                   "own failure InvalidOperation(gold1): SuccessPurchaseDelegate was not set."}));
}

TEST_F(BillingFlowTest, PurchasesWithoutContextOrProductRaise) {
    RecordingBilling* billing = Recording();
    // CatchManaged gives back the raised exception, or null when nothing was raised. The ASSERT
    // after it keeps get_Message from being called on null.
    System::Exception* noContext =
        managed::CatchManaged([&] { billing->Execute(static_cast<B::PurchaseContext*>(nullptr)); });
    ASSERT_NE(noContext, nullptr);
    EXPECT_EQ(Utf8(noContext->get_Message()), "Expected context was not null");
    // A context can be made without a product; it is Execute that refuses it.
    System::Exception* noProduct =
        managed::CatchManaged([&] { billing->Execute(managed::New<B::PurchaseContext>(nullptr)); });
    ASSERT_NE(noProduct, nullptr);
    EXPECT_EQ(Utf8(noProduct->get_Message()), "Expected product was not null");
    // A refused call must not leave a current purchase behind, as that would block later ones.
    EXPECT_EQ(billing->get_CurrentPurchaseContext(), nullptr);
    // The back end has a default failure callback, yet it hears nothing: these two mistakes go to
    // the caller as exceptions and not into the purchase flow.
    EXPECT_TRUE(steps.journal.empty());
}

TEST_F(BillingFlowTest, OnePurchaseAtATimeInArrivalOrder) {
    // With Hold the delivery step neither confirms nor fails until steps.Confirm() is called, so
    // the purchase can be seen half way.
    steps.delivery = GameSteps::Answer::Hold;
    RecordingBilling* billing = Recording();
    auto* queue = managed::New<Pinwale::ContextQueue<B::PurchaseContext>>(billing);
    queue->Enqueue(Own("gold1"));
    queue->Enqueue(Own("gold2"));
    queue->ProcessQueue();
    // The second call finds gold1 still running and must leave gold2 in the queue.
    queue->ProcessQueue();
    EXPECT_EQ(billing->steps, (Lines{"purchase gold1 payload ticket"}));
    // The store's outcome alone does not end the purchase. Delivery has started but is unanswered,
    // so the back end is still busy.
    billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold1")));
    queue->ProcessQueue();
    // Two contexts were queued and the running one has already left the queue, so a count of 1
    // means that gold2 is still waiting.
    EXPECT_EQ(queue->get_Count(), 1);  // the first is still delivering
    // Confirming the delivery completes gold1 and frees the back end, which lets the next
    // ProcessQueue start gold2.
    steps.Confirm();
    queue->ProcessQueue();
    EXPECT_EQ(billing->steps.back(), "purchase gold2 payload ticket");
    EXPECT_EQ(steps.Take(),
              (Lines{"own prepurchase gold1", "own deliver gold1", "own success gold1", "own prepurchase gold2"}));
}

TEST_F(BillingFlowTest, AnotherProductsOutcomeGoesToTheDefaultsAndLeavesThePurchaseRunning) {
    steps.delivery = GameSteps::Answer::Fail;
    RecordingBilling* billing = Recording();
    // The pointer is kept so that a later check can tell that this very context is still the
    // current one.
    B::PurchaseContext* current = Own("gold1");
    billing->Execute(current);
    // Drops the pre-purchase line of gold1, so that the next Take shows just the outcomes.
    steps.Take();
    // An older transaction of another product fails its delivery, then succeeds.
    billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold2")));
    // The delegates read the answer when they are called, so this changes the default delivery
    // step already held by the back end.
    steps.delivery = GameSteps::Answer::Go;
    billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold2")));
    // The failed delivery of gold2 gives the hold; the successful one gives finish and then
    // requery. The current context holds gold1's product, so the one for gold2 is asked of the
    // store.
    EXPECT_EQ(billing->steps, (Lines{"purchase gold1 payload ticket", "hold gold2", "finish gold2", "requery gold2"}));
    // The success callback takes a product, so the test plays the store's part and passes gold2 to
    // the callback the back end recorded.
    billing->requery->Invoke(Gold("gold2"));
    EXPECT_EQ(steps.Take(),
              (Lines{"default deliver gold2", "default failure FailedOnPurchasedRequest(gold2): server down",
                     "default deliver gold2", "default success gold2"}));
    // Compares addresses: two outcomes for gold2, one failed and one successful, have neither
    // ended nor replaced the context of gold1.
    EXPECT_EQ(billing->get_CurrentPurchaseContext(), current);
    // The current purchase's own outcome ends it through its own callbacks.
    billing->HandlePurchasedRequest(managed::New<B::PurchasedProduct>(Text("gold1")));
    // No requery has to be answered this time, as the context already holds the product to report.
    EXPECT_EQ(steps.Take(), (Lines{"own deliver gold1", "own success gold1"}));
    EXPECT_EQ(billing->get_CurrentPurchaseContext(), nullptr);
}

TEST_F(BillingFlowTest, TheEditorMakesUpProductsAndItsStubErrorsFailTheirStep) {
    B::BillingEditor* editor = Editor();
    editor->Execute(managed::New<B::QueryContext>(GameSteps::Ask({"a", "b"}), steps.Products("q"), nullptr));
    EXPECT_EQ(steps.Take(), (Lines{"q products a=10500/JPY,b=10500/JPY"}));
    B::Product* made = B::BillingEditor::MadeUpProduct(Text("a"));
    // The literal is split because a hex escape takes in every hex digit that follows, so \xA5
    // directly before "10" would be read as one longer escape.
    EXPECT_EQ(Utf8(made->get_FormattedPrice()),
              "\xC2\xA5"
              "10,500");
    // This is the full-width yen sign, a different character from the one in the formatted price.
    EXPECT_EQ(Utf8(made->get_CurrencySymbol()), "\xEF\xBF\xA5");

    B::BillingEditor::set_StubQueryError(B::QueryError::FailedOnPlatformRequest(Text("offline")));
    editor->Execute(managed::New<B::QueryContext>(GameSteps::Ask({"a"}), nullptr, steps.QueryFailure("q")));
    EXPECT_EQ(steps.Take(), (Lines{"q query failure FailedOnPlatformRequest: offline"}));
    // The query stub would otherwise stay set for every later query in the process.
    B::BillingEditor::set_StubQueryError(nullptr);

    // The stub error itself reaches the failure callback, after the pre-purchase step.
    B::PurchaseError* stub = B::PurchaseError::FailedOnPlatformPurchase(Text("x"), Text("declined"));
    // The lambda fills this by reference. That works because the editor calls the failure callback
    // before Execute returns, while the variable is still alive.
    B::PurchaseError* received = nullptr;
    B::BillingEditor::set_StubPurchaseError(stub);
    editor->Execute(Own()->OnFailurePurchase(
        managed::NewDelegate<B::FailurePurchaseDelegate>([&received](B::PurchaseError* e) { received = e; })));
    // The same object arrives, not a copy, so it keeps the id "x" it was made with even though the
    // purchase was for gold1.
    EXPECT_EQ(received, stub);
    EXPECT_EQ(steps.Take(), (Lines{"own prepurchase gold1"}));

    // The kind of stub decides where the flow breaks: a platform purchase error stops it before
    // delivery, a finish error after it.
    B::BillingEditor::set_StubPurchaseError(B::PurchaseError::FailedOnPlatformFinishPurchase(Text("x"), Text("y")));
    editor->Execute(Own());
    EXPECT_EQ(steps.Take(),
              (Lines{"own prepurchase gold1", "own deliver gold1", "own failure FailedOnPlatformConsume(x): y"}));

    // Billing not supported: a new error for the product with the stub's message, before any step.
    B::BillingEditor::set_StubPurchaseError(B::PurchaseError::BillingNotSupported(Text("x"), Text("closed")));
    // Unlike the other stubs, this one lends only its message: the error received names gold1, not
    // "x".
    editor->Execute(Own());
    EXPECT_EQ(steps.Take(), (Lines{"own failure BillingNotSupported(gold1): closed"}));
}

TEST(GoogleRecordsTest, ResultsSetOneFlagAndDetailsWriteExactPrices) {
    auto* cancelled = managed::New<B::GoogleIabResult>(-1005, Text("m"));
    EXPECT_TRUE(cancelled->IsIabHelperUserCancelled);
    // Checks that a recognised code does not also set the unknown flag.
    EXPECT_FALSE(cancelled->IsUnknown);
    EXPECT_EQ(Utf8(cancelled->ToString()), "Response:-1005,Message:m");
    // A code with no flag of its own, such as 9, ends up as unknown, whereas 199 has its own flag.
    auto* nine = managed::New<B::GoogleIabResult>(9, Text("m"));
    EXPECT_TRUE(nine->IsUnknown);
    EXPECT_TRUE(managed::New<B::GoogleIabResult>(199, Text("m"))->IsBillingServiceErrorUnknown);

    auto* json = managed::New<B::JsonDictionary>();
    json->Add(Text("productId"), Text("sku1"));
    json->Add(Text("price"), Text("$2.50"));
    json->Add(Text("price_amount_micros"), managed::Box<int64_t>(2500000));
    auto* detail = managed::New<B::GoogleIabSkuDetail>(json);
    // The price is worked out from the micros and not from the formatted text: 2500000 / 1000000
    // is written with six decimals as 2.500000.
    EXPECT_EQ(Utf8(detail->Price), "2.500000");
    EXPECT_EQ(Utf8(detail->FormattedPrice), "$2.50");
    EXPECT_EQ(detail->PriceAmountMicros, 2500000);
    // The dictionary has no title key, so the field keeps its null.
    EXPECT_EQ(detail->Title, nullptr);
    // set_Item replaces the value stored under the key above, and a new record is then read from
    // the same dictionary.
    json->set_Item(Text("price_amount_micros"), managed::Box<int64_t>(-1));
    // The whole part of -1 micro is 0, which has no sign of its own, so the minus must be written
    // separately or the price would read as positive.
    EXPECT_EQ(Utf8(managed::New<B::GoogleIabSkuDetail>(json)->Price), "-0.000001");

    auto* purchaseJson = managed::New<B::JsonDictionary>();
    purchaseJson->Add(Text("orderId"), managed::Box<int64_t>(5));  // not a text: null
    // 2.5 lies half way and goes to the even neighbour 2; rounding halves up would give 3.
    purchaseJson->Add(Text("purchaseState"), managed::Box<double>(2.5));
    auto* purchase = managed::New<B::GoogleIabPurchase>(purchaseJson);
    EXPECT_EQ(purchase->OrderId, nullptr);
    EXPECT_EQ(purchase->PurchaseState, 2);
}

}  // namespace
}  // namespace billingtest
