// A rival row over widgets made in code and texts from a master dictionary: a computer rival named by its text,
// a player's name as it stands, the power, the score-up balloon only above the usual rate with its rate rounded
// half away from zero, and the battle button reporting its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace enemylistitemtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Menus::TeamBattle::Prepare::EnemyListItem;
using Vantor::Model::TeamBattleEnemyInfoModel;

// Builds the child object, parents it under the given object and returns the component just added,
// so one call both places a widget and fills the row's field.
template <class W>
W* Widget(GameObject* parent, const char* name) {
    auto* child = managed::New<GameObject>(S(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child->AddComponent<W>();
}

class EnemyListItemTest : public masterdatatest::MasterGameWorldTest {
  protected:
    // The base fixture comes up first because the dictionary is written into the world it makes.
    // The row and its widgets follow, and each test gets a fresh set.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<masterdatatest::RecordRow> rows;
        // Each key gets the same text in both language columns, so the expected strings hold
        // whichever of the two is read.
        for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
                 {"npc_kai", "Kai"}, {"ui_teambattle_prepare_chooseenemy_scoreup_balloon", "x{rate} points"}})
            rows.push_back({{"dictkey", key}, {"content_ja", text}, {"content_en", text}});
        WriteMasterDatabase({masterdatatest::RecordTable(
            "SELECT dictkey, memo_category, content_ja, memo_ja, content_en, memo_en, builtin_tsv, "
            "memo_used_in_place, memo_max_characters_ja, memo_max_rows_ja, memo_max_characters_en, "
            "memo_max_rows_en FROM m_dictionary",
            {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "memo_used_in_place"},
            rows)});
        auto* root = managed::New<GameObject>(S("EnemyListItem"));
        // No layout fills the row here, so its fields are assigned by hand after the component is
        // added and before a test calls Initialize.
        row = root->AddComponent<EnemyListItem>();
        row->playerNameLabel = Widget<UILabel>(root, "Name");
        row->battlePowerLabel = Widget<UILabel>(root, "Power");
        row->scoreUpBalloonObject = managed::New<GameObject>(S("Balloon"));
        row->scoreUpBalloonObject->get_transform()->set_parent(root->get_transform());
        // The rate label hangs under the balloon object, not under the root, so switching the
        // balloon off hides its text with it.
        row->scoreUpLabel = Widget<UILabel>(row->scoreUpBalloonObject.Get(), "Rate");
        row->bpSprite = Widget<UISprite>(root, "Bp");
    }
    static TeamBattleEnemyInfoModel* Rival(const std::string& json) {
        return TeamBattleEnemyInfoModel::CreateFromJson(S(json.c_str()));
    }
    EnemyListItem* row = nullptr;
};

TEST_F(EnemyListItemTest, TheRowNamesTheRivalAndShowsTheBalloonAboveTheUsualRate) {
    struct Case {
        const char* rival;
        const char* name;
        bool balloon;
        const char* rate;
    };
    // Rate 1.5 gives "x2" and 2.5 gives "x3"; rounding halves to even would give 2 for both, so
    // the third case is the one that pins the rule. The second case reuses the dictionary key
    // "npc_kai" with is_npc 0, and the key itself must appear.
    const Case cases[] = {
        {R"({"player_id":800001,"name":"npc_kai","is_npc":1,"point_rate":1.5,"combat_power":12345})", "Kai", true,
         "x2 points"},
        {R"({"player_id":31,"name":"npc_kai","is_npc":0,"point_rate":1,"combat_power":7})", "npc_kai", false, ""},
        {R"({"player_id":32,"name":"Mira","is_npc":0,"point_rate":2.5,"combat_power":7})", "Mira", true, "x3 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rival);
        // Cleared before each case, because one row serves all three: in the case without a
        // balloon the label would otherwise still hold "x2 points".
        row->scoreUpLabel->set_text(S(""));
        row->Initialize(Rival(c.rival), nullptr, nullptr);
        EXPECT_EQ(U(row->playerNameLabel->get_text()), c.name);
        EXPECT_EQ(row->scoreUpBalloonObject->get_activeSelf(), c.balloon);
        EXPECT_EQ(U(row->scoreUpLabel->get_text()), c.rate);
    }
    // The loop has ended, so this is the power of the last case, 7, which replaced the 12345 of
    // the first.
    EXPECT_EQ(U(row->battlePowerLabel->get_text()), "7");
    EXPECT_EQ(row->get_BpObject(), row->bpSprite->get_gameObject());
}

TEST_F(EnemyListItemTest, TheBattleButtonReportsItsRow) {
    std::vector<EnemyListItem*> clicked;
    // No delegate has been handed over at this point, so the click must pass quietly; the count of
    // one below also shows that it was not kept for later.
    row->BattleButtonClicked();  // nothing to call yet
    // The list is captured by reference and must outlive the clicks. This rival's JSON leaves out
    // the rate and the power, so Initialize has to cope without them.
    row->Initialize(
        Rival(R"({"player_id":31,"name":"Mira","is_npc":0})"), nullptr,
        managed::NewDelegate<EnemyListItem::ClickAction>([&clicked](EnemyListItem* item) { clicked.push_back(item); }));
    row->BattleButtonClicked();
    // Stops the test here on an empty list, before element 0 is read.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], row);
    EXPECT_EQ(row->get_EnemyInfo()->PlayerId, 31);
}

}  // namespace
}  // namespace enemylistitemtest
