// Gold bought through the store stand-in and delivered to the loopback game server: the receipt delivered
// before the transaction is finished, the success popup with the grouped total, the outcome table (state,
// popups, transaction left open or not, deliveries), restarts with open transactions delivering once at the
// next start, a product the master does not sell left open, and no receipt in any log line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/billing/Billing.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/Loading.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/User.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "game/menus/gold-shop/tests/GoldShopWorld.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/Store.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace gold_purchase_tests {
namespace {
using gametest::S;
using gametest::U;
using ios::PaymentOutcome;
using ios::Store;
using namespace Vantor::Menus::GoldShop;

class GoldPurchaseTest : public goldshoptest::GoldShopTest {
  protected:
    void SetUp() override {
        GoldShopTest::SetUp();
        Vantor::Common::PlayerPrefsManager::SetBool(S("age_confirm_key"), true);
        System::Exception* e = managed::CatchManaged([&] { StartRun(); });
        ASSERT_EQ(e, nullptr) << U(e->get_Message()) << " start";
        e = managed::CatchManaged([&] { OpenPopup(); });
        ASSERT_EQ(e, nullptr) << U(e->get_Message()) << " open";
        Until([&] { return State() == ShopState::Select; });
        ClearPopups();
        states_.clear();
        viewModel_->get_State()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopState>::Handler>(
            [this](System::Object*, Pinwale::PropertyChangedEventArgs<ShopState>* e) {
                states_.push_back(e->get_NewValue());
            }));
    }
    bool Passed(ShopState state) const {
        for (ShopState s : states_)
            if (s == state) return true;
        return false;
    }
    // Deliveries by receipt: the transport's retries of one delivery count once.
    size_t DistinctReceipts() {
        std::set<std::string> all;
        for (const std::string& r : Receipts()) all.insert(r);
        return all.size();
    }
    // What the store still owes or holds: purchased and deferred transactions.
    static size_t Owed() {
        size_t n = 0;
        for (const ios::StoreTransaction& t : Store::Default().Transactions())
            n += t.state == ios::TransactionState::Purchased || t.state == ios::TransactionState::Deferred;
        return n;
    }
    std::vector<ShopState> states_;
    // Buys the 12,000 pack (row id 3) and waits until the purchase has ended one way or the other.
    void BuyChest() {
        command_->BillingConfirm(3);
        Until([&] {
            return State() != ShopState::Purchasing || Server().RequestCount("apple_feature_delivery/deliver") > 0;
        });
        Idle(40);
    }
    int Gold() { return Vantor::Common::User::get_Player()->get_Gold(); }
};

TEST_F(GoldPurchaseTest, APaidPackIsDeliveredThenFinishedAndShowsTheGroupedTotal) {
    const std::vector<std::string> log = DebugLines("Vantor.Menus.GoldShop.GoldPopupCommand");
    command_->BillingConfirm(3);
    Until([&] { return Popup().shown; });
    EXPECT_EQ(State(), ShopState::PurchaseSuccess);
    const apitest::PopupView popup = Popup();
    EXPECT_EQ(popup.title, "Thank you");
    EXPECT_EQ(popup.message, "You got 12,000 pieces of gold");
    EXPECT_EQ(popup.middle + popup.left, "Close");
    // One delivery, with the store's receipt; the transaction was finished after it.
    ASSERT_EQ(Receipts().size(), 1u);
    EXPECT_FALSE(Receipts()[0].empty());
    Idle(5);
    EXPECT_EQ(OpenTransactions(), 0u);
    EXPECT_EQ(U(view_->goldLabel->get_text()), "12,000");
    EXPECT_FALSE(Vantor::Common::Loading::get_Instance()->get_IsShowing());
    // The popup chooses again a second later.
    Idle(70);
    EXPECT_EQ(State(), ShopState::Select);
}

struct Outcome {
    const char* name;
    PaymentOutcome store;
    int deliveryError;  // 0: credited
    bool dropAnswer;
    ShopState state;
    const char* message;  // the last popup of the purchase; "" for none
    size_t open;
    size_t deliveries;
};

TEST_F(GoldPurchaseTest, EachOutcomeEndsInItsStateAndLeavesTheTransactionAsTheStoreMustKeepIt) {
    const std::vector<Outcome> table = {
        {"cancelled", PaymentOutcome::Cancel(), 0, false, ShopState::PurchaseCancelled, "The purchase was cancelled", 0,
         0},
        {"deferred", PaymentOutcome::Defer(), 0, false, ShopState::PurchaseDeferred,
         "A guardian must allow the purchase", 1, 0},
        {"platform failure", PaymentOutcome::Fail(0), 0, false, ShopState::PurchaseFailed, "The purchase failed", 0, 0},
        // The server's popup, then the failure: the transaction stays open for a later delivery.
        {"refused receipt", PaymentOutcome::Purchase(), 5601, false, ShopState::PurchaseFailed, "The purchase failed",
         1, 1},
        // Any other code is handled by the request layer: neither continuation runs.
        {"other error code", PaymentOutcome::Purchase(), 1004, false, ShopState::Purchasing, "", 1, 1},
        {"lost answer", PaymentOutcome::Purchase(), 0, true, ShopState::Purchasing, "", 1, 1},
    };
    for (const Outcome& c : table) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Store::Default().ScriptPayment("gold_12000", c.store);
        if (c.deliveryError != 0) Server().Fail("apple_feature_delivery/deliver", c.deliveryError, "error_apple");
        if (c.dropAnswer) {
            gameapitest::GameReply drop;
            drop.drop = true;
            Server().Answer("apple_feature_delivery/deliver", drop);
        }
        BuyChest();
        EXPECT_TRUE(Passed(c.state));
        const apitest::PopupView popup = Popup();
        if (*c.message) {
            EXPECT_TRUE(popup.shown);
            EXPECT_EQ(popup.message, c.message);
        }
        EXPECT_EQ(Owed(), c.open);
        EXPECT_EQ(DistinctReceipts(), c.deliveries);
        EXPECT_EQ(Gold(), 0);
    }
}

TEST_F(GoldPurchaseTest, APurchaseLeftOpenByAKillIsDeliveredOnceAtTheNextStart) {
    // Killed after paying: the delivery's answer never came.
    gameapitest::GameReply drop;
    drop.drop = true;
    Server().Answer("apple_feature_delivery/deliver", drop);
    BuyChest();
    ASSERT_EQ(Owed(), 1u);
    ASSERT_EQ(DistinctReceipts(), 1u);
    const size_t sent = Receipts().size();
    CreditTo(12000);
    ClearPopups();
    Restart();
    Until([&] { return OpenTransactions() == 0u; });
    Idle(10);
    // The same receipt again, once, and the success popup over whatever screen is up.
    const std::vector<std::string> receipts = Receipts();
    ASSERT_EQ(receipts.size(), sent + 1);
    EXPECT_EQ(DistinctReceipts(), 1u);
    EXPECT_EQ(Popup().message, "You got 12,000 pieces of gold");
    EXPECT_EQ(Gold(), 12000);
    // A further start finds nothing to deliver.
    Restart();
    Idle(20);
    EXPECT_EQ(Receipts().size(), sent + 1);
}

TEST_F(GoldPurchaseTest, ARefusedReceiptFailsThePurchaseAndIsDeliveredAgainAtTheNextStart) {
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    Server().Fail("apple_feature_delivery/deliver", 5601, "error_apple");
    BuyChest();
    EXPECT_TRUE(Passed(ShopState::PurchaseFailed));
    EXPECT_FALSE(Vantor::Common::Loading::get_Instance()->get_IsShowing());
    ASSERT_EQ(Owed(), 1u);
    EXPECT_EQ(Gold(), 0);
    // Refused again at the next start, over the shop entered from home: the shop stays (only the gold popup
    // is left).
    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Shop, true);
    SceneManager::get_Instance()->ForceChangeBackButtonScene(Scenes::MyPage);
    const std::vector<Scenes> stack = SceneManager::get_Instance()->BackStack();
    const size_t sent = Server().RequestCount("apple_feature_delivery/deliver");
    Restart();
    Until([&] { return Server().RequestCount("apple_feature_delivery/deliver") > sent; });
    Idle(20);
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::Shop);
    EXPECT_EQ(SceneManager::get_Instance()->BackStack(), stack);
    ASSERT_EQ(Owed(), 1u);
    // The server takes the receipt at the start after: the same transaction, credited once and finished.
    CreditTo(12000);
    ClearPopups();
    Restart();
    Until([&] { return OpenTransactions() == 0u; });
    Idle(10);
    EXPECT_EQ(DistinctReceipts(), 1u);
    EXPECT_EQ(Popup().message, "You got 12,000 pieces of gold");
    EXPECT_EQ(Gold(), 12000);
}

TEST_F(GoldPurchaseTest, ADeferredPurchaseIsDeliveredOnceApprovedInALaterRunToo) {
    Store::Default().ScriptPayment("gold_12000", PaymentOutcome::Defer());
    BuyChest();
    EXPECT_TRUE(Passed(ShopState::PurchaseDeferred));
    EXPECT_EQ(Owed(), 1u);
    EXPECT_EQ(DistinctReceipts(), 0u);
    // The guardian approves while the game is not running; the next start delivers it once.
    EndRun();
    Store::Default().RestartForTests();
    Store::Default().ResolveDeferredPayments(PaymentOutcome::Purchase());
    ClearPopups();
    StartRun();
    Until([&] { return OpenTransactions() == 0u; });
    Idle(10);
    EXPECT_EQ(DistinctReceipts(), 1u);
    EXPECT_EQ(Popup().message, "You got 12,000 pieces of gold");
    EXPECT_EQ(Gold(), 12000);
}

TEST_F(GoldPurchaseTest, AProductTheMasterDoesNotSellStaysOpenAndIsNotDelivered) {
    Store::Default().SetProducts({{"gold_999", "999 gold", "", "500", "ja_JP"}});
    auto* unknown =
        managed::New<Pinwale::Billing::Product>(S("gold_999"), S("999 gold"), S(""), S("500"), S(""), nullptr);
    managed::New<Pinwale::Billing::PurchaseContext>(unknown)->Execute();
    Idle(40);
    EXPECT_EQ(Receipts().size(), 0u);
    EXPECT_EQ(OpenTransactions(), 1u);
    // Still open after a restart, and still not delivered.
    Restart();
    Idle(20);
    EXPECT_EQ(Receipts().size(), 0u);
    EXPECT_EQ(OpenTransactions(), 1u);
}

TEST_F(GoldPurchaseTest, NoLogLineHoldsTheReceipt) {
    TakeEngineLog();
    TakeLoggerLines();
    command_->BillingConfirm(3);
    Until([&] { return Popup().shown; });
    const std::vector<std::string> receipts = Receipts();
    ASSERT_EQ(receipts.size(), 1u);
    std::vector<std::string> lines = TakeEngineLog();
    for (const std::string& line : TakeLoggerLines()) lines.push_back(line);
    bool named = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(receipts[0]), std::string::npos) << line;
        named = named || line.find("IOSPurchaseRequest: ") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace gold_purchase_tests
