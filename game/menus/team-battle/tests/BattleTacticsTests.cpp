// The tactic button and popup over widgets made in code and the tactic rows of a master database: the toggle
// sprites' "seat" → "bt" names with their endings, the button's icon as it stands, the bonus texts, the
// present tactic's toggle, OK and Cancel, handlers acting only on a toggle turning on, and a missing row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-battle/Prepare/BattleTactics.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace battletacticstest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Menus::TeamBattle::BattleTactics;
using Vantor::Menus::TeamBattle::TeamBattleCommon;
using Vantor::Menus::TeamBattle::Prepare::BattleTacticsButton;
using Vantor::Menus::TeamBattle::Prepare::BattleTacticsPopupView;
using Vantor::Model::Orvels::MTeamBattleOrder;
using Row = masterdatatest::RecordRow;

// Makes a new object under the parent and returns the component added to it. The parent is set
// before AddComponent, so the widget is already in its tree when it is created.
template <class W>
W* Widget(GameObject* parent, const char* name) {
    auto* child = managed::New<GameObject>(S(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child->AddComponent<W>();
}

// Each test calls Write first, then asks TeamBattleCommon for its tactics and builds a popup or
// button. GetBattleOrder finds its rows in the database that Write made, so a test that
// initialises a view before Write would have no tactics to show.
class BattleTacticsTest : public masterdatatest::MasterGameWorldTest {
  protected:
    // TeamBattleCommon is reached through static calls, so what it holds could outlast a test. It
    // is reset here once the base world is up, so that each test starts from the rows it writes
    // itself.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        TeamBattleCommon::ResetForTests();
    }
    // The reverse order of SetUp: TeamBattleCommon is reset while the base world still stands, and
    // the world goes last.
    void TearDown() override {
        TeamBattleCommon::ResetForTests();
        MasterGameWorldTest::TearDown();
    }
    // Writes the whole master database for one test: the given tactic rows, the texts their name
    // and description keys point to, and the battle and power image tables with no rows.
    void Write(std::vector<Row> orders) {
        std::vector<Row> texts;
        // Both languages get the same text, so the expected labels hold whichever one is in use.
        // "order_bonus" keeps its {value} placeholder, to be filled from a row's bonus_param.
        for (const auto& [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"order_attack", "Attack"},
                                                              {"order_guard", "Guard"},
                                                              {"order_support", "Support"},
                                                              {"order_bonus", "Bonus +{value}%"}})
            texts.push_back({{"dictkey", key}, {"content_ja", text}, {"content_en", text}});
        // The league's rules read their three tables together.
        WriteMasterDatabase(
            {masterdatatest::RecordTable(
                 Vantor::Model::Orvels::MTeamBattle::SELECT_STMT,
                 {"successive_defeats_present_description", "successive_defeats_content1_type",
                  "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                 {}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamCombatPowerImage::SELECT_STMT, {"image_path"}, {}),
             masterdatatest::RecordTable(MTeamBattleOrder::SELECT_STMT,
                                         {"icon", "name", "description", "bonus_type", "memo"}, orders),
             masterdatatest::RecordTable(
                 "SELECT dictkey, memo_category, content_ja, memo_ja, content_en, memo_en, builtin_tsv, "
                 "memo_used_in_place, memo_max_characters_ja, memo_max_rows_ja, memo_max_characters_en, "
                 "memo_max_rows_en FROM m_dictionary",
                 {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "memo_used_in_place"},
                 texts)});
    }
    // The ids 1, 2 and 3 are the rows of Attack, Guard and Support. The icons cover three cases of
    // the renaming: "seat" once, "seat" twice, and no "seat" at all. The three rows share one
    // description key and differ in bonus_param, so a bonus text shows which row it came from.
    static std::vector<Row> ThreeOrders() {
        return {{{"id", "1"},
                 {"icon", "seat_attack"},
                 {"name", "order_attack"},
                 {"description", "order_bonus"},
                 {"bonus_param", "10"}},
                {{"id", "2"},
                 {"icon", "seat_guard_seat"},
                 {"name", "order_guard"},
                 {"description", "order_bonus"},
                 {"bonus_param", "20"}},
                {{"id", "3"},
                 {"icon", "support"},
                 {"name", "order_support"},
                 {"description", "order_bonus"},
                 {"bonus_param", "30"}}};
    }
    // Builds the popup by hand with every toggle, sprite and label these tests use. The hp members
    // carry Guard and the crt members carry Support, as the labels expected in the tests show.
    // Initialize is left to the caller, since the starting tactic differs between tests.
    BattleTacticsPopupView* Popup() {
        auto* root = managed::New<GameObject>(S("TacticsPopup"));
        auto* popup = root->AddComponent<BattleTacticsPopupView>();
        popup->contentObj = managed::New<GameObject>(S("Content"));
        popup->contentObj->get_transform()->set_parent(root->get_transform());
        GameObject* content = popup->contentObj.Get();
        popup->attackToggle = Widget<UIToggle>(content, "Attack");
        popup->hpToggle = Widget<UIToggle>(content, "Guard");
        popup->crtToggle = Widget<UIToggle>(content, "Support");
        // One shared group number marks the three toggles as alternatives. The test that changes
        // the choice still sets both toggle values itself, so it does not lean on the group to
        // switch the old one off.
        for (UIToggle* toggle : {popup->attackToggle.Get(), popup->hpToggle.Get(), popup->crtToggle.Get()})
            toggle->group = 7;
        // The plain sprites take the "_off" names and the checked ones below take "_on".
        popup->attackSprite = Widget<UISprite>(content, "AttackOff");
        popup->hpSprite = Widget<UISprite>(content, "GuardOff");
        popup->crtSprite = Widget<UISprite>(content, "SupportOff");
        popup->attackCheckedSprite = Widget<UISprite>(content, "AttackOn");
        popup->hpCheckedSprite = Widget<UISprite>(content, "GuardOn");
        popup->crtCheckedSprite = Widget<UISprite>(content, "SupportOn");
        popup->attackLabel = Widget<UILabel>(content, "AttackName");
        popup->hpLabel = Widget<UILabel>(content, "GuardName");
        popup->crtLabel = Widget<UILabel>(content, "SupportName");
        popup->attackMessageLabel = Widget<UILabel>(content, "AttackText");
        popup->hpMessageLabel = Widget<UILabel>(content, "GuardText");
        popup->crtMessageLabel = Widget<UILabel>(content, "SupportText");
        return popup;
    }
};

// Traces the names through Initialize: "seat_guard_seat" becomes "bt_guard_bt_on", so both
// occurrences are replaced, while "support" has nothing to replace and only gains its ending,
// "support_off". Support's bonus_param of 30 turns "Bonus +{value}%" into "Bonus +30%".
TEST_F(BattleTacticsTest, TheToggleSpritesTakeBtForSeatAndTheButtonTheIconAsItStands) {
    Write(ThreeOrders());
    BattleTacticsPopupView* popup = Popup();
    // No edited action is needed, as this test never presses OK.
    popup->Initialize(TeamBattleCommon::GetBattleOrder(BattleTactics::Attack), nullptr);
    EXPECT_EQ(U(popup->attackSprite->get_spriteName()), "bt_attack_off");
    EXPECT_EQ(U(popup->attackCheckedSprite->get_spriteName()), "bt_attack_on");
    EXPECT_EQ(U(popup->hpCheckedSprite->get_spriteName()), "bt_guard_bt_on");
    EXPECT_EQ(U(popup->crtSprite->get_spriteName()), "support_off");
    EXPECT_EQ(U(popup->hpLabel->get_text()), "Guard");
    EXPECT_EQ(U(popup->crtMessageLabel->get_text()), "Bonus +30%");

    auto* button = managed::New<GameObject>(S("TacticsButton"))->AddComponent<BattleTacticsButton>();
    button->tacticsSprite = Widget<UISprite>(button->get_gameObject(), "Icon");
    button->tacticsLabel = Widget<UILabel>(button->get_gameObject(), "Name");
    std::vector<int32_t> clicks;
    button->OnClickButton();  // nothing to call yet
    // The 2 is the index the button hands to its click action, which is why the click below must
    // record exactly one 2.
    button->Initialize(
        TeamBattleCommon::GetBattleOrder(BattleTactics::Guard), 2,
        managed::NewDelegate<BattleTacticsButton::ClickAction>([&clicks](int32_t i) { clicks.push_back(i); }), true);
    EXPECT_EQ(U(button->tacticsSprite->get_spriteName()), "seat_guard_seat");
    EXPECT_EQ(U(button->tacticsLabel->get_text()), "Guard");
    button->OnClickButton();
    EXPECT_EQ(clicks, std::vector<int32_t>{2});
}

TEST_F(BattleTacticsTest, OkReturnsTheChoiceAndCancelNothing) {
    Write(ThreeOrders());
    BattleTacticsPopupView* popup = Popup();
    std::vector<int32_t> heard;
    // A null order is recorded as 0, an id no row here has, so it would show up as a failed
    // comparison instead of a crash.
    auto* onEdited = managed::NewDelegate<BattleTacticsPopupView::EditedAction>(
        [&heard](MTeamBattleOrder* order) { heard.push_back(order != nullptr ? order->get_Id() : 0); });

    // Guard's team: its toggle on, and OK untouched returns Guard.
    popup->Initialize(TeamBattleCommon::GetBattleOrder(BattleTactics::Guard), onEdited);
    EXPECT_TRUE(popup->hpToggle->get_value());
    popup->OnClickOk();
    EXPECT_EQ(heard, std::vector<int32_t>{2});

    // Attack to Support: the handler of the toggle turning off changes nothing, the one turning on chooses.
    popup->get_gameObject()->SetActive(true);
    popup->Initialize(TeamBattleCommon::GetBattleOrder(BattleTactics::Attack), onEdited);
    // The values are set before the handlers are called because a handler acts on its toggle's
    // present value. Attack is off by then, so its handler leaves current at 1; Support is on, so
    // its handler moves current to 3.
    popup->crtToggle->set_value(true);
    popup->attackToggle->set_value(false);
    popup->OnClickAttack();
    EXPECT_EQ(popup->current->get_Id(), 1);
    popup->OnClickSupport();
    EXPECT_EQ(popup->current->get_Id(), 3);
    popup->OnClickCancel();
    // Still just the 2 from the earlier OK: the change to Support reached current, but Cancel
    // reported nothing.
    EXPECT_EQ(heard, std::vector<int32_t>{2});
    // The test calls the end of the transition itself; after it the popup's object must be
    // inactive.
    popup->OnCompletedTransition();
    EXPECT_FALSE(popup->get_gameObject()->get_activeSelf());
}

// Dropping the last row leaves Support, id 3, without data. Initialize must still get through and
// hide that toggle alone, so Guard's toggle is checked as well.
TEST_F(BattleTacticsTest, ATacticWithoutItsRowHidesItsToggle) {
    std::vector<Row> orders = ThreeOrders();
    orders.pop_back();
    Write(orders);
    BattleTacticsPopupView* popup = Popup();
    popup->Initialize(TeamBattleCommon::GetBattleOrder(BattleTactics::Attack), nullptr);
    EXPECT_TRUE(popup->hpToggle->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(popup->crtToggle->get_gameObject()->get_activeSelf());
}

}  // namespace
}  // namespace battletacticstest
