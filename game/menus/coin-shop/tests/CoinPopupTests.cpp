// The coin and soul-ticket popups opened through the menu header over master products the suite writes and
// the loopback game server: the cap on the base quantity (equal sends, one more closes with the overflow
// popup), the two shortages (the gold one handing over to the gold popup and getting its mask back when that
// closes), the labels, another payment method, the success text counting a bonus only inside its period, the
// request's own errors, one request for a double tap, and the rows (bonus line, picture of the total,
// highlight above the constant, hidden while the confirmation is open).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MProduct.h"
#include "game/menus/coin-shop/CoinPopup.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "game/menus/soulticket-shop/SoulticketPopup.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace coin_popup_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::Common::Command::MenuHeaderCommand;
namespace Coin = Vantor::Menus::CoinShop;
namespace Ticket = Vantor::Menus::SoulticketShop;

// Tests compare against these texts after the code under test has filled the braces:
// shop_purchase_subject_friend with price 1500 and product 3 becomes "1500 friend points for
// Friendly coins?". A changed entry therefore needs its expected string changed too. Only
// common_unit_coin reads exactly "coins", so "You got 10,500 coins of coins" shows that both the
// unit and the product come from that key.
const rewardstest::Texts kTexts = {
    {"common_unit_coin", "coins"},
    {"common_unit_item", "pieces"},
    {"shop_productname_soulticket", "soul tickets"},
    {"ui_common_purchase_confirm_caption", "Confirm"},
    {"ui_shop_purchase_success", "You got {amount} {unit} of {product}"},
    {"ui_common_purchase_success_caption", "Thank you"},
    {"shop_purchase_failed", "The purchase failed"},
    {"shop_purchase_subject_gold", "{capital} gold for {product}?"},
    {"shop_purchase_subject_friend", "{capital} friend points for {product}?"},
    {"shop_purchase_overflow_caption", "Too many"},
    {"shop_purchase_overflow", "You cannot hold more {product}"},
    {"error_exception_not-enough-friend-point", "Not enough friend points"},
    {"error_exception_not-enough-gold", "Not enough gold"},
    {"ui_close", "Close"},
    {"ui_cancel", "Cancel"},
    {"ui_return", "Back"},
    {"ui_purchase", "Buy"},
    {"ui_ok", "OK"},
    {"ui_error", "Error"},
    {"ui_quest_prepare_goto-gold-purchase_button", "Get gold"},
    {"shop_coin_bonus_description", "{baseQuantity} and {quantity} more"},
    {"shop_soulticket_bonus_description", "{baseQuantity} tickets and {quantity} more"},
    {"coin_small", "A bag of coins"},
    {"coin_large", "A chest of coins"},
    {"coin_friend", "Friendly coins"},
    {"coin_medal", "Medal coins"},
    {"ticket_small", "Ten tickets"},
    {"error_sold_out", "This product is no longer sold"},
};

// Builds one m_product row with each value as text, the form master rows take here. The sale
// period runs from 2015 to 2099, so products stay on sale under both clocks the suite uses, July
// 2015 and January 2016, and only the bonus period can make a difference.
rewardstest::Values Product(int id, const char* name, const char* payment, int price, const char* type, int quantity,
                            int bonus = 0) {
    rewardstest::Values row = {{"id", std::to_string(id)},
                               {"name", name},
                               {"payment_method", payment},
                               {"price", std::to_string(price)},
                               {"content_type", type},
                               {"content_quantity", std::to_string(quantity)},
                               {"start_date", "2015-01-01 00:00:00"},
                               {"end_date", "2099-12-31 23:59:59"}};
    // With 0 the column is left out altogether rather than written as "0". Product 2 passes 1,
    // which has to match the id of the m_product_bonus row.
    if (bonus != 0) row.push_back({"m_product_bonus_id", std::to_string(bonus)});
    return row;
}

// Walks the found components from the last to the first and returns the first one active in the
// hierarchy. A null result means that no confirmation is open, and tests use it as proof that the
// box has closed, so check it before pressing a button.
Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

// The purchase answer wraps the player in a "player" object, while SetPlayer reads the bare
// object. The balances are those the server claims after the purchase; nothing here subtracts a
// price.
std::string PlayerAnswer(int coin, int gold, int ap = 0) {
    return R"({"player":{"id":1,"coin":)" + std::to_string(coin) + R"(,"gold":)" + std::to_string(gold) + R"(,"ap":)" +
           std::to_string(ap) + R"(,"max_character":100,"user_type":1}})";
}

// A test sets the player's balances, opens a popup through OpenCoins or OpenTickets, calls
// Purchase on the view's command and presses the confirmation with ConfirmAndSettle. It then looks
// at the popups, the mask, the scene and the requests that reached the loopback server. Table
// tests call TearDown and SetUp themselves for each case, so both have to stay repeatable.
class CoinPopupTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        // The bonus of product 2 runs through 2015 (the test clock starts on 2015-07-01).
        WriteMaster(shoptest::ShopMaster(
            kTexts,
            {{"m_product",
              {Product(1, "coin_small", "gold", 10, "coin", 1000),
               Product(2, "coin_large", "gold", 100, "coin", 10000, 1),
               Product(3, "coin_friend", "friend_point", 1500, "coin", 100),
               Product(4, "coin_medal", "medal", 5, "coin", 50), Product(5, "ticket_small", "gold", 5, "ap", 10)}},
             {"m_product_bonus",
              {{{"id", "1"},
                {"start_date", "2015-01-01 00:00:00"},
                {"end_date", "2015-12-31 00:00:00"},
                {"content_type", "coin"},
                {"content_quantity", "500"}}}},
             {"m_funds_resource",
              {{{"id", "1"}, {"funds_type", "coin"}, {"quantity", "1000"}, {"resource_2d_id", "0101"}},
               {{"id", "2"}, {"funds_type", "coin"}, {"quantity", "10500"}, {"resource_2d_id", "0102"}}}},
             {"m_constant",
              {{{"id", "player.coin_max"}, {"value", "100000"}},
               {{"id", "player.ap_max"}, {"value", "100"}},
               {{"id", "player.friend_point_max"}, {"value", "2000"}},
               {{"id", "shop.high_priced_coin"}, {"value", "1000"}}}}}));
        // The header opens the popups from this scene, so a later CurrentScene of CoinPopup or
        // SoulticketPopup can only come from the test's own steps.
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        header_.Reset(managed::New<MenuHeaderCommand>());
        // The player starts with nothing. A test that wants to get past the gold or friend point
        // check has to call SetPlayer before Purchase.
        SetPlayer(0, 0, 0, 0);
        // This is the default success answer. Tests that look at the balance afterwards, or need
        // an error, replace it before they confirm.
        Server().Answer("shop/purchase", gameapitest::SignedBody(PlayerAnswer(1000, 0)));
        ServeRows();
        TakeLoggerLines();
    }
    // The handles let go of the views and the command before the base class takes its world down.
    void TearDown() override {
        coin_.Reset(nullptr);
        ticket_.Reset(nullptr);
        header_.Reset(nullptr);
        ShopWorldTest::TearDown();
    }

    // Replaces the whole player, so a balance passed as 0 is reset and not kept. Mind the order of
    // the arguments: SetPlayer(0, 99, 0, 0) gives 99 gold, and the AP come last.
    static void SetPlayer(int coin, int gold, int friendPoint, int ap) {
        const std::string json = R"({"user_type":1,"coin":)" + std::to_string(coin) + R"(,"gold":)" +
                                 std::to_string(gold) + R"(,"friend_point":)" + std::to_string(friendPoint) +
                                 R"(,"ap":)" + std::to_string(ap) + "}";
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(modeltest::Reader(json)));
    }
    // Builds the row template for either popup. Both row types share the same part names, so a
    // single function fills them in.
    template <class Row>
    GameObject* RowPrefab(const char* name) {
        GameObject* row = Child(nullptr, name);
        Row* item = row->AddComponent<Row>();
        item->productLabel = Part<UILabel>(row, "Name");
        item->discountLabel = Part<UILabel>(row, "Bonus");
        item->thumbnail = Part<UITexture>(row, "Picture");
        item->seat = Part<UITexture>(row, "Plate");
        item->buyButtonCaption = Part<UILabel>(row, "Price");
        item->buyButtonIcon = Part<UISprite>(row, "Icon");
        // The glow is assigned only when the row type has an effect member. The constexpr test
        // drops the assignment for a type without one, which would not compile otherwise.
        if constexpr (requires { item->effect; }) item->effect = Child(row, "Glow");
        // The template itself stays inactive so that it does not act as a live row beside those
        // built from it.
        row->SetActive(false);
        return row;
    }
    // Serves both templates under the resource paths of the coin and ticket rows. It runs on each
    // SetUp, before a popup is opened, because the views build their rows while they initialise.
    void ServeRows() {
        coinRow_.Reset(RowPrefab<Coin::CoinShopItemView>("CoinItem"));
        ServeResource("Default/Prefabs/Menus/CoinPopup/CoinItem", coinRow_.Get());
        ticketRow_.Reset(RowPrefab<Ticket::SoulticketShopItemView>("SoulticketItem"));
        ServeResource("Default/Prefabs/Menus/SoulticketPopup/SoulticketItem", ticketRow_.Get());
    }
    // The header opens the popup; the view is built and initialised as the popup's scene does.
    Coin::CoinPopupView* OpenCoins() {
        // The header goes first: this call makes CoinPopup the current scene, and the view is
        // initialised only after that.
        header_->BuyCoinAsync(managed::NewDelegate<System::Action>([this] { ++closed_; }));
        GameObject* root = Child(nullptr, "CoinPopup");
        auto* view = root->AddComponent<Coin::CoinPopupView>();
        view->itemsGrid = Part<UIGrid>(root, "Grid");
        view->goldLabel = Part<UILabel>(root, "Gold");
        view->friendPointLabel = Part<UILabel>(root, "FriendPoint");
        view->mask = Child(root, "Mask");
        // The mask starts switched off, so a mask found on later was put there by the purchase.
        view->mask->SetActive(false);
        auto* viewModel = managed::New<Coin::CoinPopupViewModel>();
        // View and command get the same view model, which is their shared state. Two separate ones
        // would leave the view deaf to what the command does.
        view->Initialize(viewModel,
                         managed::New<Coin::CoinPopupCommand>(viewModel, managed::New<Coin::CoinPopupModel>()));
        coin_.Reset(view);
        return view;
    }
    // Follows the same steps as OpenCoins with the ticket types. This view has no gold or friend
    // point label to wire up.
    Ticket::SoulticketPopupView* OpenTickets() {
        header_->BuyTicketAsync(managed::NewDelegate<System::Action>([this] { ++closed_; }));
        GameObject* root = Child(nullptr, "SoulticketPopup");
        auto* view = root->AddComponent<Ticket::SoulticketPopupView>();
        view->itemsGrid = Part<UIGrid>(root, "Grid");
        view->mask = Child(root, "Mask");
        view->mask->SetActive(false);
        auto* viewModel = managed::New<Ticket::SoulticketPopupViewModel>();
        view->Initialize(viewModel, managed::New<Ticket::SoulticketPopupCommand>(
                                        viewModel, managed::New<Ticket::SoulticketPopupModel>()));
        ticket_.Reset(view);
        return view;
    }
    // Rows are found by their position in the grid, not by product id: index 1 is product 2 in the
    // standard master data. There is no range check, so assert the row count first.
    template <class Row, class View>
    Row* RowOf(View* view, int index) {
        return view->itemsGrid->GetChildList()->get_Item(index)->get_gameObject()->template GetComponent<Row>();
    }
    bool MaskOn(GameObject* mask) { return mask->get_activeSelf(); }
    // The confirmation's purchase button, then the answer.
    void ConfirmAndSettle() {
        // The ASSERT below leaves only this helper, not the calling test. After a missing box the
        // caller runs on, and its own expectations fail as well.
        Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
        ASSERT_NE(box, nullptr);
        box->OnClickRight();
        Settle();
        // The extra frames let popups and masks that close on a delay finish before the caller
        // looks at them.
        Frames(30);
    }

    managed::Handle<MenuHeaderCommand> header_;
    managed::Handle<Coin::CoinPopupView> coin_;
    managed::Handle<Ticket::SoulticketPopupView> ticket_;
    managed::Handle<GameObject> coinRow_;
    managed::Handle<GameObject> ticketRow_;
    int closed_ = 0;
};

TEST_F(CoinPopupTest, TheCapCountsTheBaseQuantityEqualSendsOneMoreClosesWithTheOverflowPopup) {
    struct Case {
        const char* name;
        bool tickets;
        int have;  // coins or AP before
        int product;
        bool sends;
        const char* overflow;
    };
    // Product 2's running bonus of 500 does not count; the AP cap is 100 and product 5 gives 10.
    const std::vector<Case> table = {
        {"coins at the cap", false, 90000, 2, true, ""},
        {"one coin over", false, 90001, 2, false, "You cannot hold more coins"},
        {"tickets at the cap", true, 90, 5, true, ""},
        {"one ticket over", true, 91, 5, false, "You cannot hold more soul tickets"},
    };
    // Each case gets a fresh world, so request counts and open popups do not carry over. The
    // framework's own SetUp and TearDown enclose the loop, which keeps the pairs balanced.
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // 1000 gold covers either price (100 and 5), which leaves the cap as the only thing that
        // can refuse. 90000 + 10000 is exactly 100000 and sends, while 90001 gives 100001 and does
        // not. Were the bonus counted, the first case would reach 100500 and fail. For tickets, 90
        // + 10 is 100 and 91 + 10 is 101.
        SetPlayer(c.tickets ? 0 : c.have, 1000, 0, c.tickets ? c.have : 0);
        if (c.tickets) {
            OpenTickets()->command->Purchase(c.product);
        } else {
            OpenCoins()->command->Purchase(c.product);
        }
        // The confirmation opens even for the cases over the cap; the refusal comes only after its
        // purchase button is pressed.
        ConfirmAndSettle();
        EXPECT_EQ(Server().RequestCount("shop/purchase"), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(Server().Requests().back().Field("product_id"), std::to_string(c.product));
            continue;
        }
        const apitest::PopupView popup = Popup();
        EXPECT_EQ(popup.title, "Too many");
        EXPECT_EQ(popup.message, c.overflow);
        EXPECT_EQ(QuantityBox(), nullptr);
        // An overflow also leaves the shop popup, unlike a failed request, which keeps it open.
        EXPECT_NE(SceneManager::get_Instance()->get_CurrentScene(),
                  c.tickets ? Scenes::SoulticketPopup : Scenes::CoinPopup);
    }
}

TEST_F(CoinPopupTest, ShortFriendPointsExplainAndGiveTheMaskBack) {
    // One point short of the 1500 that product 3 costs.
    SetPlayer(0, 0, 1499, 0);
    Coin::CoinPopupView* view = OpenCoins();
    view->command->Purchase(3);
    Frame();
    EXPECT_TRUE(MaskOn(view->mask.Get()));
    apitest::PopupView popup = Popup();
    EXPECT_EQ(popup.title, "Confirm");
    EXPECT_EQ(popup.message, "Not enough friend points");
    PressLeftOrMiddle();
    Frames(3);
    // The mask outlasts the popup for a moment: it is still on three frames after the button and
    // off ten frames later. Checking for "off" straight after the press would fail.
    EXPECT_TRUE(MaskOn(view->mask.Get()));  // 0.1 s later
    Frames(10);
    EXPECT_FALSE(MaskOn(view->mask.Get()));
    EXPECT_EQ(Server().RequestCount("shop/purchase"), 0u);
}

TEST_F(CoinPopupTest, ShortGoldHandsOverToTheGoldPopupWhoseCloseGivesTheMaskBack) {
    // One gold short of product 2's price of 100.
    SetPlayer(0, 99, 0, 0);
    Coin::CoinPopupView* view = OpenCoins();
    ASSERT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::CoinPopup);
    view->command->Purchase(2);
    Frame();
    EXPECT_TRUE(MaskOn(view->mask.Get()));
    EXPECT_EQ(Popup().message, "Not enough gold");
    EXPECT_EQ(Popup().right, "Get gold");
    PressRight();
    Frames(10);
    // The coin popup's view travels in the gold popup's scene parameter under the key
    // "CoinPopupView". That entry is how the header knows whose mask to lift once the gold popup
    // is done.
    Vantor::Model::SceneParameter* gold = SceneManager::get_Instance()->GetParameter(Scenes::GoldPopup);
    EXPECT_EQ(gold->Get<System::Object*>("CoinPopupView"), view);
    // The gold popup closes while the coin popup is current: the header's completion takes the view back.
    header_->OnCompleteGoldPopup(gold);
    // The completion also takes the entry out, so a later close of the gold popup does not find
    // this view again.
    EXPECT_FALSE(gold->Contains(S("CoinPopupView")));
    Frames(10);
    EXPECT_FALSE(MaskOn(view->mask.Get()));
    EXPECT_EQ(Server().RequestCount("shop/purchase"), 0u);
}

TEST_F(CoinPopupTest, LabelsAndTheConfirmationShowGroupedGoldAndPlainFriendPoints) {
    SetPlayer(0, 12345, 1600, 0);
    Coin::CoinPopupView* view = OpenCoins();
    // Gold is grouped by thousands. The friend points next to it are not, and they are followed by
    // the cap from player.friend_point_max.
    EXPECT_EQ(U(view->goldLabel->get_text()), "12,345");
    EXPECT_EQ(U(view->friendPointLabel->get_text()), "1600/2000");
    view->command->Purchase(3);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "1500 friend points for Friendly coins?");
    // The left label is the balance in the product's currency, here 1600 friend points, and it is
    // grouped even though the popup's own label is not. The right label is the 100 coins that
    // product 3 gives.
    EXPECT_EQ(U(box->leftLabel->get_text()), "1,600");
    EXPECT_EQ(U(box->rightLabel->get_text()), "100");
}

TEST_F(CoinPopupTest, AnotherPaymentMethodStillConfirmsWithNothingShownAndSends) {
    SetPlayer(0, 0, 0, 0);
    Coin::CoinPopupView* view = OpenCoins();
    // Product 4 is paid in medals. The player has no gold and no friend points, yet no shortage
    // popup appears, because those checks apply to their own payment methods only.
    view->command->Purchase(4);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "");
    EXPECT_EQ(U(box->leftLabel->get_text()), "0");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    // Empty text and zero labels do not block the button: the request still goes out.
    ConfirmAndSettle();
    EXPECT_EQ(Server().RequestCount("shop/purchase"), 1u);
}

TEST_F(CoinPopupTest, TheSuccessTextCountsTheBonusOnlyInsideItsPeriodAndOneTapSendsOnce) {
    struct Case {
        const char* name;
        int month;  // the device clock's month in 2015 (the bonus ends on 31 December 00:00)
        const char* text;
    };
    // Month 7 relies on the clock the fixture starts with, and 13 stands for January 2016. The
    // bonus row gives 500 on top of 10000, hence 10,500 inside the period and 10,000 after it.
    for (const Case& c : std::vector<Case>{{"inside", 7, "You got 10,500 coins of coins"},
                                           {"after", 13, "You got 10,000 coins of coins"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.month > 12)
            SetDeviceClock(managed::corlib::DateTime(2016, 1, 1, 0, 0, 0, managed::corlib::DateTimeKind::Utc));
        SetPlayer(0, 1000, 0, 0);
        // Both cases answer with 10500 coins, also the one without a bonus. The 10,000 in that
        // case's text therefore cannot be taken from the new balance. The 900 gold is 1000 less
        // the price of 100.
        Server().Answer("shop/purchase", gameapitest::SignedBody(PlayerAnswer(10500, 900)));
        Coin::CoinPopupView* view = OpenCoins();
        auto* viewModel = view->command->viewModel;
        view->command->Purchase(2);
        Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
        ASSERT_NE(box, nullptr);
        // Two presses with no frame between them, so the second arrives before the first request
        // can have been answered. ConfirmAndSettle presses only once and cannot be used here.
        box->OnClickRight();
        box->OnClickRight();
        Pump([&] { return Popup().shown; });
        // Settling after the popup has appeared gives a second request time to show up before the
        // count is taken.
        Settle();
        EXPECT_EQ(Server().RequestCount("shop/purchase"), 1u);
        const apitest::PopupView popup = Popup();
        EXPECT_EQ(popup.title, "Thank you");
        EXPECT_EQ(popup.message, c.text);
        ASSERT_NE(viewModel->get_PurchasedContent()->get_Value(), nullptr);
        // The published content holds the base quantity in both cases; the bonus goes into the
        // message only.
        EXPECT_EQ(viewModel->get_PurchasedContent()->get_Value()->get_Amount(), 10000);
        // The player now holds what the answer said, 10500 coins, even in the case whose text says
        // 10,000.
        EXPECT_EQ(Vantor::Common::User::get_Player()->get_Coin(), 10500);
    }
}

TEST_F(CoinPopupTest, ASoldOutProductIsTheRequestsToReportOtherFailuresShowTheFailureText) {
    SetPlayer(0, 1000, 0, 0);
    Coin::CoinPopupView* view = OpenCoins();
    // Both failures carry the same message key and differ only in their code. With 5900 the key's
    // own text is shown, with 9999 the shop's general failure text, so it is the code that
    // decides.
    Server().Fail("shop/purchase", 5900, "error_sold_out");
    view->command->Purchase(1);
    ConfirmAndSettle();
    EXPECT_EQ(QuantityBox(), nullptr);
    EXPECT_EQ(Popup().message, "This product is no longer sold");
    // The first error has to go before the second purchase, or Popup() could still read the old
    // message.
    ClearPopups();
    Server().Fail("shop/purchase", 9999, "error_sold_out");
    // The same view is used again, which also shows that a failed purchase leaves the command
    // ready for another one.
    view->command->Purchase(1);
    ConfirmAndSettle();
    EXPECT_EQ(QuantityBox(), nullptr);
    EXPECT_EQ(Popup().message, "The purchase failed");
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::CoinPopup);
}

TEST_F(CoinPopupTest, RowsShowTheBonusThePictureOfTheTotalAndTheHighlightAboveTheConstant) {
    Coin::CoinPopupView* view = OpenCoins();
    // Product 5 gives AP and belongs to the ticket popup, so four of the five products remain. The
    // indexes below rely on the grid keeping the order of the master rows.
    ASSERT_EQ(view->itemsGrid->GetChildList()->get_Count(), 4);  // the coin products only
    auto* small = RowOf<Coin::CoinShopItemView>(view, 0);
    auto* large = RowOf<Coin::CoinShopItemView>(view, 1);
    auto* friendly = RowOf<Coin::CoinShopItemView>(view, 2);
    // Product 1 has no bonus, so its line is hidden rather than left empty.
    EXPECT_FALSE(small->discountLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(large->discountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(large->discountLabel->get_text()), "10,000 and 500 more");
    EXPECT_EQ(U(large->buyButtonCaption->get_text()), "100");
    EXPECT_EQ(U(large->buyButtonIcon->get_spriteName()), "icon-gem");
    EXPECT_EQ(U(friendly->buyButtonCaption->get_text()), "1500");
    EXPECT_EQ(U(friendly->buyButtonIcon->get_spriteName()), "icon-friend");
    // 1000 equals the constant: no highlight; 10000 is above it.
    EXPECT_FALSE(small->effect->get_activeSelf());
    EXPECT_TRUE(large->effect->get_activeSelf());
    // Hidden while the confirmation is open, shown again by its return button.
    SetPlayer(0, 1000, 0, 0);
    // The player got the gold only after the popup was open, so the command reads the balance at
    // the moment of purchase. The highlight is gone as soon as Purchase returns, with no frame in
    // between.
    view->command->Purchase(2);
    EXPECT_FALSE(large->effect->get_activeSelf());
    QuantityBox()->OnClickLeft();
    EXPECT_TRUE(large->effect->get_activeSelf());
    // Going back restores the highlight only where it belongs; a row at or below the constant
    // stays dark.
    EXPECT_FALSE(small->effect->get_activeSelf());
}

TEST_F(CoinPopupTest, ConstantsThatAreNoNumbersReadAsZero) {
    // Both constants unreadable: the rows still build (every base quantity is above 0, so each glows) and the
    // cap of 0 refuses the purchase with the overflow popup.
    for (const char* junk : {"junk", "99999999999"}) {
        SCOPED_TRACE(junk);
        TearDown();
        SetUp();
        // Written after SetUp, so it replaces the fixture's master data. The popup has to be
        // opened afterwards to build its rows from this single product.
        WriteMaster(shoptest::ShopMaster(kTexts, {{"m_product", {Product(1, "coin_small", "gold", 10, "coin", 1000)}},
                                                  {"m_constant",
                                                   {{{"id", "player.coin_max"}, {"value", junk}},
                                                    {{"id", "shop.high_priced_coin"}, {"value", junk}}}}}));
        SetPlayer(0, 1000, 0, 0);
        Coin::CoinPopupView* view = OpenCoins();
        ASSERT_EQ(view->itemsGrid->GetChildList()->get_Count(), 1);
        EXPECT_TRUE(RowOf<Coin::CoinShopItemView>(view, 0)->effect->get_activeSelf());
        // The player has no coins and enough gold, so 0 + 1000 against a cap of 0 is the only
        // reason to refuse.
        view->command->Purchase(1);
        ConfirmAndSettle();
        EXPECT_EQ(Popup().title, "Too many");
        EXPECT_EQ(Server().RequestCount("shop/purchase"), 0u);
    }
}

TEST_F(CoinPopupTest, AnEmptyListBuildsNoRows) {
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::CoinPopup);
    // The header is left out here. The test puts an empty list, not null, under "items" in the
    // popup scene's parameter, where the view looks for its products.
    bag->Set<System::Object*>("items", managed::New<Coin::CoinPopupModel::ProductList>());
    GameObject* root = Child(nullptr, "Empty");
    auto* view = root->AddComponent<Coin::CoinPopupView>();
    // Only the grid is wired up; the labels and the mask stay unset, and initialising must cope
    // with that.
    view->itemsGrid = Part<UIGrid>(root, "Grid");
    auto* viewModel = managed::New<Coin::CoinPopupViewModel>();
    view->Initialize(viewModel, managed::New<Coin::CoinPopupCommand>(viewModel, managed::New<Coin::CoinPopupModel>()));
    EXPECT_EQ(view->itemsGrid->GetChildList()->get_Count(), 0);
}

}  // namespace
}  // namespace coin_popup_tests
