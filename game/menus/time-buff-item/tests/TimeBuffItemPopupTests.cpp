// The time-buff item popup over master offers the suite writes and the loopback game server: the rows'
// duration texts (90 minutes, exactly 24 hours), the remaining-time texts, expiry while open, the maintenance
// warning's no, coins equal to the price and one short (the hand-over to the coin popup and the mask given
// back by the header), the bought record for the opener and the request's own handling of 5902; offers and
// an increase that do not read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/common/Game.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/PlayerModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace time_buff_popup_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::TimeBuffItem;
using managed::corlib::TimeSpan;

// Several texts are joined to each other, so their trailing spaces count: "Lasts " + "1 h " + "30
// min" gives "Lasts 1 h 30 min". Trimming one changes the expected row and success messages.
const rewardstest::Texts kTexts = {
    {"exp_up_90", "Experience up for {time} h"},
    {"exp_up_day", "Experience up for {time} h (a day)"},
    {"exp_up_description", "More experience from quests"},
    {"ui_hours", "{hour} h "},
    {"ui_minutes", "{minute} min"},
    {"shop_timebuff_effecttime", "Lasts "},
    {"ui_common_purchase_confirm_caption", "Confirm"},
    {"timebuff_purchase_subject_coin", "{capital} coins for {product}?"},
    {"timebuff_purchase_subject_friend", "{capital} friend points for {product}?"},
    {"shop_purchase_success", "Bought"},
    {"shop_timebuff_success_message", "The boost runs for {time}"},
    {"shop_purchase_failed", "The purchase failed"},
    {"error_exception_not-enough-coin", "Not enough coins"},
    {"error_exception_not-enough-friend-point", "Not enough friend points"},
    {"shop_coin_caption", "Get coins"},
    {"ui_cancel", "Cancel"},
    {"ui_close", "Close"},
    {"ui_return", "Back"},
    {"ui_purchase", "Buy"},
    {"ui_yes", "Yes"},
    {"ui_no", "No"},
    {"ui_ok", "OK"},
    {"ui_error", "Error"},
    {"ui_common_maint_confirm_caption", "Maintenance"},
    {"ui_timebuff_maint_confirm_message", "Maintenance starts at {maint_start_time}"},
    {"error_time_over", "The boost can no longer be bought"},
};

// Every column is text, as the master stores it. Payment and minutes come in as plain strings so
// that a test can pass values that do not parse, such as "gold_bar" or "an hour".
rewardstest::Values Offer(int id, const char* name, const char* payment, int price, const char* minutes) {
    return {{"id", std::to_string(id)},  {"name", name},
            {"resource_2d_id", "1234"},  {"description", "exp_up_description"},
            {"payment_method", payment}, {"price", std::to_string(price)},
            {"content_type", "exp_up"},  {"content_parameter", minutes}};
}

// Searches from the last box found to the first and returns the one active in the hierarchy. Null
// therefore means that no confirmation is open, which several tests assert.
Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

std::string UsedJson(const char* expiry) {
    return std::string(R"({"expired_at":")") + expiry + R"(","using_now":true})";
}

// Serves a small shop master and a hand-built row prefab, then wires the popup's view, view model
// and command together without the scene's own start-up. Row reads through view_, so a test has to
// call Open first.
class TimeBuffPopupTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        // The two offers cover both payments and both kinds of duration: 90 minutes has an hour
        // and a minute part, 1440 minutes is exactly one day. The friend point limit of 1000 is
        // the right half of the "300/1000" label.
        WriteMaster(shoptest::ShopMaster(
            kTexts, {{"m_immediately_content_shop",
                      {Offer(2, "exp_up_90", "coin", 500, "90"), Offer(3, "exp_up_day", "friend_point", 200, "1440")}},
                     {"m_constant", {{{"id", "player.friend_point_max"}, {"value", "1000"}}}}}));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        SetPlayer(500, 300);
        // The boost in use and the maintenance time are static state that outlives a test. With a
        // start time of 0, Purchase goes straight to the confirmation without the warning.
        Vantor::Common::User::set_UsingExpUpItem(nullptr);
        Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(0);
        GameObject* row = Child(nullptr, "TimeBuffItem");
        auto* item = row->AddComponent<TimeBuffItemView>();
        item->effectTimeLabel = Part<UILabel>(row, "Effect");
        item->descriptionLabel = Part<UILabel>(row, "Description");
        item->thumbnail = Part<UITexture>(row, "Picture");
        item->thumbnailSheet = Part<UITexture>(row, "Plate");
        item->buyButtonCaption = Part<UILabel>(row, "Price");
        item->buyButtonIcon = Part<UISprite>(row, "Icon");
        // The row serves only as the template behind the resource path, so it is kept inactive in
        // the scene itself.
        row->SetActive(false);
        rowPrefab_.Reset(row);
        // The end of this path has to match TimeBuffItemPopupView::timeBuffItemPrefabPath;
        // "Default/Prefabs/" is the part in front of it.
        ServeResource("Default/Prefabs/Menus/TimeBuffItemPopup/TimeBuffItem", row);
        // Drops whatever set-up logged, so that a test counting warnings counts only its own.
        TakeLoggerLines();
    }
    void TearDown() override {
        view_.Reset(nullptr);
        Vantor::Common::User::set_UsingExpUpItem(nullptr);
        Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(0);
        ShopWorldTest::TearDown();
    }
    // Replaces the whole player instead of changing the current one. It can be called while the
    // popup is open, to alter the funds between two purchases.
    static void SetPlayer(int coin, int friendPoint) {
        const std::string json = R"({"user_type":1,"coin":)" + std::to_string(coin) + R"(,"friend_point":)" +
                                 std::to_string(friendPoint) + "}";
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(modeltest::Reader(json)));
    }
    // Opened as the shop opens it: every offer as an array under "items".
    TimeBuffItemPopupView* Open() {
        SceneManager* scenes = SceneManager::get_Instance();
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::TimeBuffItemPopup);
        // The offers go into the bag before the scene changes and before Initialize runs; the
        // model created further down starts with no list.
        bag->Set<System::Object*>("items", Vantor::Model::TimeBuffItemModel::LoadAll()->ToArray());
        scenes->NextScene(Scenes::TimeBuffItemPopup, bag, nullptr, true);
        GameObject* root = Child(nullptr, "TimeBuffItemPopup");
        auto* view = root->AddComponent<TimeBuffItemPopupView>();
        view->itemsGrid = Part<UIGrid>(root, "Grid");
        view->coinLabel = Part<UILabel>(root, "Coin");
        view->friendPointLabel = Part<UILabel>(root, "FriendPoint");
        view->mask = Child(root, "Mask");
        // Starts switched off, so a mask found active later was raised by the purchase flow.
        view->mask->SetActive(false);
        view->RemainingTime = Child(root, "Remaining");
        view->RemainingTimeValue = Part<UILabel>(view->RemainingTime.Get(), "Value");
        auto* viewModel = managed::New<TimeBuffItemPopupViewModel>();
        // The view and the command get the same view model, which is how the two share the lists
        // and balances. All widgets are assigned before this call, because the rows and labels are
        // already filled when Open returns, with no frame run in between.
        view->Initialize(viewModel,
                         managed::New<TimeBuffItemPopupCommand>(viewModel, managed::New<TimeBuffItemPopupModel>()));
        view_.Reset(view);
        return view;
    }
    // The index follows the grid's child order, which in these tests is the order of the offers in
    // the master.
    TimeBuffItemView* Row(int index) {
        return view_->itemsGrid->GetChildList()->get_Item(index)->get_gameObject()->GetComponent<TimeBuffItemView>();
    }

    managed::Handle<TimeBuffItemPopupView> view_;
    managed::Handle<GameObject> rowPrefab_;
};

TEST_F(TimeBuffPopupTest, RowsShowTheHoursAndMinutesComponentsOnly) {
    TimeBuffItemPopupView* view = Open();
    EXPECT_EQ(U(view->coinLabel->get_text()), "500");
    EXPECT_EQ(U(view->friendPointLabel->get_text()), "300/1000");
    // 90 minutes: 1 h and 30 min; a whole day has neither component, and the name's hour is 0.
    EXPECT_EQ(U(Row(0)->effectTimeLabel->get_text()), "Lasts 1 h 30 min");
    EXPECT_EQ(U(Row(0)->model->get_Name()), "Experience up for 1 h");
    EXPECT_EQ(U(Row(0)->buyButtonCaption->get_text()), "500");
    EXPECT_EQ(U(Row(0)->buyButtonIcon->get_spriteName()), "icon-gold");
    EXPECT_EQ(U(Row(1)->effectTimeLabel->get_text()), "Lasts ");
    EXPECT_EQ(U(Row(1)->model->get_Name()), "Experience up for 0 h (a day)");
    EXPECT_EQ(U(Row(1)->buyButtonIcon->get_spriteName()), "icon-friend");
    EXPECT_EQ(U(Row(1)->descriptionLabel->get_text()), "More experience from quests");
}

// Five of the seven offers cannot be read, each for a different reason. The good ones stand first
// and last, so finding both shows that reading goes on past the bad rows.
TEST_F(TimeBuffPopupTest, OffersThatDoNotReadAreLeftOutOfThePopupAndSaidOnce) {
    rewardstest::Values pictureless = Offer(8, "exp_up_90", "coin", 100, "30");
    // The picture id is the only bad value in this offer. "12x" starts with digits, so a parser
    // that stopped at the first other character would wrongly accept it.
    for (auto& [column, value] : pictureless)
        if (std::string(column) == "resource_2d_id") value = "12x";
    std::vector<SampleData::MasterTable> tables = shoptest::ShopMaster(
        kTexts,
        {{"m_immediately_content_shop",
          {Offer(2, "exp_up_90", "coin", 500, "90"), Offer(4, "exp_up_90", "gold_bar", 100, "60"),
           Offer(5, "exp_up_90", "coin", 100, "an hour"), Offer(6, "exp_up_90", "coin", 100, "99999999999"),
           Offer(7, "exp_up_90", "coin", 100, "60"), pictureless, Offer(3, "exp_up_day", "friend_point", 200, "1440")}},
         {"m_constant", {{{"id", "player.friend_point_max"}, {"value", "1000"}}}}});
    // Offer can only write text, so the missing value is set in the finished table. Row index 4 is
    // the fifth offer above (2, 4, 5, 6, 7) and has to follow any change to that order.
    for (SampleData::MasterTable& table : tables) {
        if (table.name != "m_immediately_content_shop") continue;
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == "content_parameter") table.rows[4][c] = std::nullopt;  // row 7
    }
    WriteMaster(tables);
    TimeBuffItemPopupView* view = nullptr;
    // No managed exception may leave Open: a bad offer costs only its own row, not the popup.
    EXPECT_EQ(managed::CatchManaged([&] { view = Open(); }), nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view_->itemsGrid->GetChildList()->get_Count(), 2);
    EXPECT_EQ(Row(0)->model->get_Id(), 2);
    EXPECT_EQ(Row(1)->model->get_Id(), 3);
    // Only the first bad offer in master order, the one paid with "gold_bar", is logged; the four
    // after it are dropped silently.
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("an experience boost of the shop left out: Invalid payment: gold_bar"),
              std::string::npos)
        << warnings[0];
}

TEST_F(TimeBuffPopupTest, AnIncreaseThatDoesNotReadShowsNone) {
    for (const auto& [stored, rate] : std::vector<std::pair<const char*, int>>{{"20", 20}, {"20%", 0}, {"", 0}}) {
        SCOPED_TRACE(stored);
        WriteMaster(shoptest::ShopMaster(
            kTexts, {{"m_constant", {{{"id", "exp_up_buff_item.increased_percentage"}, {"value", stored}}}}}));
        // Starts at -1, a value no case expects, so a 0 can only have come from the call.
        int32_t read = -1;
        EXPECT_EQ(managed::CatchManaged([&] { read = Vantor::Model::TimeBuffItemModel::get_IncreasedRate(); }),
                  nullptr);
        EXPECT_EQ(read, rate);
    }
    // Counted once after the loop, over all the stored values, so the warning must not be repeated
    // for each failed read.
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);
}

TEST_F(TimeBuffPopupTest, TheRemainingTimeCountsDaysInTheHours) {
    struct Case {
        TimeSpan rest;
        const char* text;
    };
    // Three arguments are hours, minutes and seconds; four begin with days. One day and 2 hours
    // become 24 + 2 = 26, giving "26:03:04". 59:59 and 1:00:00 sit on either side of the change of
    // format, and only the leading unit goes without a padding zero.
    for (const Case& c : std::vector<Case>{{TimeSpan(0, 59, 59), "[FFFF00]59:59"},
                                           {TimeSpan(1, 2, 3, 4), "[FFFF00]26:03:04"},
                                           {TimeSpan(1, 0, 0), "[FFFF00]1:00:00"},
                                           {TimeSpan(0, 0, 5), "[FFFF00]0:05"}})
        EXPECT_EQ(U(TimeBuffItemPopupView::RemainingText(c.rest)), c.text);
}

TEST_F(TimeBuffPopupTest, TheBoostInUseCountsDownAndIsSwitchedOffWhenItRunsOut) {
    // The test clock starts at 2015-07-01 00:00:00 UTC.
    Vantor::Common::User::set_UsingExpUpItem(
        managed::New<Vantor::Model::UsedTimeBuffItemModel>(modeltest::Reader(UsedJson("2015-07-01T00:00:02+00:00"))));
    TimeBuffItemPopupView* view = Open();
    Frames(2);
    EXPECT_TRUE(view->RemainingTime->get_activeSelf());
    EXPECT_EQ(U(view->RemainingTimeValue->get_text()), "[FFFF00]0:02");
    // The boost ends two seconds after the clock's start, so three seconds puts it one second past
    // expiry. The frames that follow let the once-a-second update notice.
    AdvanceDeviceClock(TimeSpan(0, 0, 3));
    Frames(70);
    EXPECT_FALSE(view->RemainingTime->get_activeSelf());
    // The record stays with the user and is only disabled, so code reading it has to check
    // get_IsEnabled as well as null.
    EXPECT_FALSE(Vantor::Common::User::get_UsingExpUpItem()->get_IsEnabled());
}

// Open never switches this group off, unlike the mask, so it is the popup's own update that has to
// hide it.
TEST_F(TimeBuffPopupTest, NoBoostInUseKeepsTheGroupHidden) {
    TimeBuffItemPopupView* view = Open();
    Frames(2);
    EXPECT_FALSE(view->RemainingTime->get_activeSelf());
}

TEST_F(TimeBuffPopupTest, TheMaintenanceWarningComesFirstAndNoLeavesThePopupAsItWas) {
    Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(1435712400);  // 2015-07-01 01:00 UTC
    TimeBuffItemPopupView* view = Open();
    view->command->Purchase(2);
    EXPECT_EQ(Popup().title, "Maintenance");
    EXPECT_EQ(Popup().message, "Maintenance starts at 01:00");
    // The warning stands alone: the confirmation must not open behind it before the player has
    // answered.
    EXPECT_EQ(QuantityBox(), nullptr);
    PressLeftOrMiddle();
    Frames(10);
    EXPECT_EQ(QuantityBox(), nullptr);
    EXPECT_FALSE(view->mask->get_activeSelf());
    // Yes leads to the confirmation.
    view->command->Purchase(2);
    // Yes is the right button. Reaching the confirmation on a second Purchase also shows that the
    // earlier No left nothing behind that blocks a new one.
    PressRight();
    EXPECT_NE(QuantityBox(), nullptr);
}

TEST_F(TimeBuffPopupTest, CoinsEqualToThePriceConfirmWithNothingLeftOneShortHandsOverToTheCoinPopup) {
    TimeBuffItemPopupView* view = Open();
    view->command->Purchase(2);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "500 coins for Experience up for 1 h?");
    // The right label holds the balance after the purchase: 500 - 500 = 0. Having exactly the
    // price is enough.
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    box->OnClickLeft();
    Frames(10);
    EXPECT_FALSE(view->mask->get_activeSelf());

    // The player changes while the popup stays open. Purchase has to judge the current balance,
    // now one coin short.
    SetPlayer(499, 300);
    view->command->Purchase(2);
    Frame();
    // The mask stays up during the hand-over and is released only once the coin popup has
    // completed.
    EXPECT_TRUE(view->mask->get_activeSelf());
    EXPECT_EQ(Popup().message, "Not enough coins");
    EXPECT_EQ(Popup().right, "Get coins");
    PressRight();
    Frames(10);
    // The view travels in the coin popup's bag under TimeBuffItemPopupView::ParameterKey, which is
    // how the header finds whose mask to release.
    Vantor::Model::SceneParameter* coins = SceneManager::get_Instance()->GetParameter(Scenes::CoinPopup);
    EXPECT_EQ(coins->Get<System::Object*>("TimeBuffItemPopupView"), view);
    // The coin popup closes with the time-buff popup current again: the header gives the mask back.
    ASSERT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::TimeBuffItemPopup);
    // Calls the header's completion directly, in place of closing a real coin popup. It also takes
    // the view out of the bag, so a later completion with the same bag does not find it.
    managed::New<Vantor::Menus::Common::Command::MenuHeaderCommand>()->OnCompleteCoinPopup(coins);
    EXPECT_FALSE(coins->Contains(S("TimeBuffItemPopupView")));
    Frames(10);
    EXPECT_FALSE(view->mask->get_activeSelf());
    // Neither the cancelled confirmation nor the short balance may reach the server.
    EXPECT_EQ(Server().RequestCount("shop/purchase_exp_up_item"), 0u);
}

TEST_F(TimeBuffPopupTest, ABoughtBoostIsLeftForTheOpenerAndTimeOverIsTheRequestsToReport) {
    Server().Answer("shop/purchase_exp_up_item",
                    gameapitest::SignedBody(R"({"player":{"id":1,"coin":0,"user_type":1},)"
                                            R"("expired_at":"2015-07-01T01:30:00+00:00","using_now":true})"));
    TimeBuffItemPopupView* view = Open();
    view->command->Purchase(2);
    QuantityBox()->OnClickRight();
    // The answer arrives from the loopback server some frames later, so frames are run until the
    // result popup shows.
    Pump([&] { return Popup().shown; });
    Settle();
    EXPECT_EQ(Popup().title, "Bought");
    EXPECT_EQ(Popup().message, "The boost runs for 1 h 30 min");
    EXPECT_EQ(Server().Requests().back().Field("immediately_item_id"), "2");
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::TimeBuffItemPopup);
    // The bought record is left in this popup's own bag, where the opener can read it after the
    // popup closes.
    EXPECT_NE(bag->Get<Vantor::Model::UsedTimeBuffItemModel*>("result_item"), nullptr);
    ClearPopups();

    Server().Fail("shop/purchase_exp_up_item", 5902, "error_time_over");
    // The answer above carried a player with 0 coins. Without new funds the second Purchase would
    // stop at "Not enough coins" and never send the request.
    SetPlayer(500, 300);
    view->command->Purchase(2);
    QuantityBox()->OnClickRight();
    Settle();
    Frames(30);
    EXPECT_EQ(QuantityBox(), nullptr);
    // The text comes from the request's own error handling; the popup's general "The purchase
    // failed" must not take its place.
    EXPECT_EQ(Popup().message, "The boost can no longer be bought");
}

}  // namespace
}  // namespace time_buff_popup_tests
