// The quest preparation's list items made in code over master rows the suite writes: a quest item tile's texts,
// sprites and coin check against the header's running total, and a friend row's follow times, toggle and the
// points a follow brings.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace prepare_list_items_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Common::User;
using namespace Vantor::Menus::QuestStageSelect::Prepare;
using Values = questselecttest::Values;

// One row of the immediate content shop. Each cell is stored as text, so the numbers go through
// to_string. The parameter feeds the tile's rate label, and its form depends on the type: "15"
// under atk_up reads "+15%", while "250" under team_battle_point_up reads "×2".
Values Shop(int id, const char* type, int price, const char* parameter) {
    return {{"id", std::to_string(id)},
            {"name", "buff"},
            {"content_type", type},
            {"price", std::to_string(price)},
            {"content_parameter", parameter}};
}

// Tests share two things here: a menu header that carries the running total of chosen items, and
// the id a row last reported as followed. Both belong to the fixture, so each test starts with a
// new header and a zero id.
class PrepareListItemsTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The rows compare local times, so the zone is pinned and the app clock reset before any
        // row is built; otherwise the machine's zone or an earlier test's clock could leak into
        // the follow texts.
        SetDeviceZone("UTC");
        Vantor::Common::AppTime::ResetForTests();
        // Prices are chosen around a purse of 200: items 1 and 2 use it up exactly, and item 4
        // costs 1, the smallest step beyond it. The constant of 10 is what GetFriendPoint is
        // expected to return for a real friend.
        WriteMaster(rewardstest::RewardsMaster(
            {{"ui_buffitem_not-enough_message", "Not enough coins"},
             {"ui_quest_prepare_canfollow_next_minute", "Again in {minute} min"},
             {"ui_quest_prepare_canfollow_next_hour_minute", "Again in {hour} h {minute} min"},
             {"common_select", "Select"},
             {"common_lift", "Lift"}},
            {{"m_immediately_content_shop",
              {Shop(1, "atk_up", 100, "15"), Shop(2, "team_battle_point_up", 100, "250"), Shop(3, "hp_up", 101, "10"),
               Shop(4, "crt_up", 1, "5")}},
             {"m_constant", {{{"id", "quest.follow_friend_friend_point"}, {"value", "10"}}}}}));
        // A tile's coin check works against the running total on this controller, which the
        // manager has to find, so the header exists before the first tile is selected.
        header_.Reset(Child(nullptr, "MenuHeader"));
        header_->AddComponent<Vantor::Menus::Common::MenuHeaderController>();
    }
    // The header handle is let go and popups are cleared while the world still stands; the base
    // tears that world down last.
    void TearDown() override {
        header_.Reset(nullptr);
        ClearPopups();
        UserWorldTestOf::TearDown();
    }
    // Builds a tile with its widgets attached before Initialize, because Initialize already writes
    // the sprite and the rate. The callback only counts selections and leaves the header's total
    // alone, so a test has to raise that total itself. The counter is held by pointer and must
    // outlive the tile.
    QuestItemItemView* Tile(int contentId, int* selections) {
        GameObject* root = Child(nullptr, "BuffItem");
        auto* view = root->AddComponent<QuestItemItemView>();
        view->itemSprite = Part<UISprite>(root, "Sprite");
        view->priceLabel = Part<UILabel>(root, "Price");
        view->itemNameLabel = Part<UILabel>(root, "Name");
        view->increaseRateLabel = Part<UILabel>(root, "Rate");
        auto* item = managed::New<QuestItemItemModel>();
        item->set_ContentId(contentId);
        view->Initialize(item, managed::NewDelegate<System::Action>([selections] { ++*selections; }));
        return view;
    }
    // The player and the leader carry different numbers on purpose: ids 41 and 941, levels 5 and
    // 12. A row that took the id or the level from the wrong one of the two would fail the checks.
    FriendItemView* Row(bool canFollow, int minutesUntilFollow) {
        GameObject* root = Child(nullptr, "FriendItem");
        auto* view = root->AddComponent<FriendItemView>();
        view->userNameLabel = Part<UILabel>(root, "Name");
        view->userLevelLabel = Part<UILabel>(root, "Level");
        view->friendPointLabel = Part<UILabel>(root, "Points");
        view->cannotFollowGameObject = Child(root, "CannotFollow");
        view->canFollowTimeLabel = Part<UILabel>(root, "Time");
        view->maskSprite = Part<UISprite>(root, "Mask");
        view->selectButtonSprite = Part<UISprite>(root, "Button");
        view->selectButtonLabel = Part<UILabel>(root, "ButtonLabel");
        const std::string json = R"({"player":{"id":41,"name":"Aki","level":5},)"
                                 R"("leader_character":{"id":941,"m_character_id":7,"level":12},"can_follow":)" +
                                 std::string(canFollow ? "true" : "false") + "}";
        auto* entry =
            FriendItemView::FriendModel::Parse(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
        // The date is set after parsing, as an offset from the app's own clock, so the waiting
        // time doesn't depend on the day the test runs. An offset of 0 gives a date that is
        // already due.
        entry->set_NextFollowableDate(Vantor::Common::AppTime::get_LocalTimeNow().AddMinutes(minutesUntilFollow));
        view->Initialize(entry, nullptr,
                         managed::NewDelegate<FriendItemView::FollowAction>([this](int32_t id) { followed_ = id; }),
                         false);
        return view;
    }

    managed::Handle<GameObject> header_;
    // Id passed to the last follow callback. Zero stands for no call, which works because the
    // test's player id is 41; a test sets it back to 0 before checking that a click reports
    // nothing.
    int32_t followed_ = 0;
};

TEST_F(PrepareListItemsTest, ATileShowsItsBoosterAndRateAndRefusesWhatTheCoinsCannotPay) {
    int selections = 0;
    const struct {
        int id;
        const char* sprite;
        const char* rate;
    } tiles[] = {{1, "booster_atk_off", "+15%"}, {2, "booster_score_off", "×2"}, {3, "booster_hp_off", "+10%"}};
    // A fresh tile starts with the "_off" sprite of its booster. The sprite name follows the
    // content type and not the id, so team_battle_point_up appears as "score".
    for (const auto& t : tiles) {
        QuestItemItemView* tile = Tile(t.id, &selections);
        EXPECT_EQ(U(tile->itemSprite->get_spriteName()), t.sprite);
        EXPECT_EQ(U(tile->increaseRateLabel->get_text()), t.rate);
    }
    // 200 coins: 100 + 100 is allowed, one more of price 1 is refused.
    User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"coin":200})"))));
    auto* header = Vantor::Menus::Common::MenuHeaderManager::GetController();
    // The header is used directly below, so the test stops here if the manager doesn't find it.
    ASSERT_NE(header, nullptr);
    QuestItemItemView* first = Tile(1, &selections);
    QuestItemItemView* second = Tile(2, &selections);
    QuestItemItemView* third = Tile(4, &selections);
    first->OnItemSelected();
    // Stands in for the screen, which would add the price after a selection. The second tile is
    // then checked as 100 + 100 = 200 against 200 coins, and the last one as 200 + 1 = 201, which
    // is over.
    header->set_BuffItemTotalPurchase(100);
    second->OnItemSelected();
    header->set_BuffItemTotalPurchase(200);
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(U(second->itemSprite->get_spriteName()), "booster_score_on");
    third->OnItemSelected();
    EXPECT_EQ(Popup().message, "Not enough coins");
    // A refusal must leave no trace on the tile: it stays unselected, keeps its "_off" sprite and
    // doesn't call back, so the count remains 2.
    EXPECT_FALSE(third->get_IsSelected());
    EXPECT_EQ(U(third->itemSprite->get_spriteName()), "booster_crt_off");
    EXPECT_EQ(selections, 2);
    // Deselecting a counted tile reports again.
    first->OnItemSelected();
    // The total still stands at 200 here, so counting this tile's 100 again would give 300 and a
    // refusal. Deselecting therefore has to work without the coin check, and it uses the same
    // callback as selecting.
    EXPECT_EQ(selections, 3);
    EXPECT_FALSE(first->isCheckCost);
    EXPECT_EQ(U(first->itemSprite->get_spriteName()), "booster_atk_off");
}

TEST_F(PrepareListItemsTest, AFriendRowTogglesAndTellsWhenItMayBeFollowedAgain) {
    FriendItemView* open = Row(true, 0);
    EXPECT_EQ(U(open->userNameLabel->get_text()), "Aki");
    EXPECT_EQ(U(open->userLevelLabel->get_text()), "12");
    open->FollowButtonClicked();
    // The follow reports the player's id, not the leader character's 941.
    EXPECT_EQ(followed_, 41);
    open->Select();
    EXPECT_EQ(U(open->selectButtonLabel->get_text()), "Lift");
    EXPECT_EQ(U(open->selectButtonSprite->get_spriteName()), "bt_toggle1_on");
    open->Deselect(false);
    EXPECT_EQ(U(open->selectButtonSprite->get_spriteName()), "bt_toggle1_off");
    open->UpdateFriendAccompanyTime();
    EXPECT_FALSE(open->cannotFollowGameObject->get_activeSelf());

    // 50 minutes away: the minute text; 2 h 5 min away: hours and minutes.
    followed_ = 0;
    FriendItemView* soon = Row(false, 50);
    soon->UpdateFriendAccompanyTime();
    EXPECT_TRUE(soon->cannotFollowGameObject->get_activeSelf());
    // A row that can't be followed yet hides its select button and dims itself with a
    // half-transparent mask, besides showing the waiting time.
    EXPECT_FALSE(soon->selectButtonSprite->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(soon->maskSprite->get_alpha(), 0.5f);
    EXPECT_EQ(U(soon->canFollowTimeLabel->get_text()), "0:50");
    // The click on a waiting row answers with a popup in place of the callback, so the id stays 0.
    soon->FollowButtonClicked();
    EXPECT_EQ(followed_, 0);
    EXPECT_EQ(Popup().message, "Again in 50 min");
    ClearPopups();
    FriendItemView* later = Row(false, 125);
    later->UpdateFriendAccompanyTime();
    // The label pads minutes to two digits and the popup doesn't: 125 minutes are 2 × 60 + 5,
    // shown as "2:05" on the row and "2 h 5 min" in the popup. With zero hours, as for 50 minutes,
    // the popup uses the text without an hour.
    EXPECT_EQ(U(later->canFollowTimeLabel->get_text()), "2:05");
    later->FollowButtonClicked();
    EXPECT_EQ(Popup().message, "Again in 2 h 5 min");
    ClearPopups();
    // Once the time has come the row becomes followable.
    FriendItemView* due = Row(false, 0);
    // The first update turns the model followable; the waiting block is checked after a second
    // update, which starts from a row that may already be followed.
    due->UpdateFriendAccompanyTime();
    EXPECT_TRUE(due->currentModel->get_CanFollow());
    due->UpdateFriendAccompanyTime();
    EXPECT_FALSE(due->cannotFollowGameObject->get_activeSelf());

    // No friend brings no points; a real one brings the 10 from the constants table.
    EXPECT_EQ(FriendItemView::GetFriendPoint(nullptr), 0);
    EXPECT_EQ(FriendItemView::GetFriendPoint(open->currentModel.Get()), 10);
}

TEST_F(PrepareListItemsTest, AFollowTimeTextThatIsNoFormatShowsAsItStands) {
    // The lone closing brace makes this text an invalid format. The arguments are 0 hours and 7
    // minutes, so the minute text is picked, and the 7 must not appear because nothing is filled
    // in.
    WriteMaster(rewardstest::RewardsMaster({{"ui_quest_prepare_canfollow_next_minute", "Again in {minute} min }"}}));
    // The dictionary already refuses it and hands it back as it is; the row shows that and goes on.
    EXPECT_EQ(U(FriendItemView::NextFollowText(0, 7)), "Again in {minute} min }");
}

}  // namespace
}  // namespace prepare_list_items_tests
