// The team battle's result on the stepped clock: the rows a response spawns, the values mid-count and at the
// end (the matching and item bonuses' float and truncated ranges), a tap that ends every count at once and
// the next tap that leaves, the ranking without a new rank, and the text of the presents' popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/I18n.h"
#include "game/menus/team-battle-result/TeamBattleResultView.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace teambattleresulttest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Games::TeamBattleResult::BattleScoreDetail;
using Vantor::Games::TeamBattleResult::TeamBattleResultView;
using Vantor::Model::TeamBattleFinishResponse;

// Stands the view up without a level: the objects and references it needs are made by hand, the
// row prefab comes from a served resource, and the queue advances only when a test runs frames.
// That lets a test stop at a chosen moment of the counting.
class TeamBattleResultViewTest : public apitest::ApiWorldTest {
  protected:
    // A null parent leaves the new object at the root, which is how the row prefab is made.
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent) go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // Fills all three references of a score row. The widget sits on the row's own object and the
    // labels on two children, so a copy of the row's object brings its labels along.
    BattleScoreDetail* Row(GameObject* parent, const char* name) {
        GameObject* go = Child(parent, name);
        auto* row = go->AddComponent<BattleScoreDetail>();
        row->widget = go->AddComponent<UIWidget>();
        row->captionLabel = Child(go, "Caption")->AddComponent<UILabel>();
        row->valueLabel = Child(go, "Value")->AddComponent<UILabel>();
        return row;
    }
    // The order matters: Prepare spawns rows, so the prefab has to be served and the panel, table
    // and details assigned before it is called. With a null theater there is no advice to wait
    // for, and the view is already in the Effect state when this returns.
    TeamBattleResultView* MakeView(const char* json) {
        prefab_ = Row(nullptr, "ScoreDetail")->get_gameObject();
        prefab_->SetActive(false);
        // The view's scoreDetailPrefabPath with "Default/Prefabs/" in front; a change of that
        // constant has to be repeated here.
        ServeResource("Default/Prefabs/TeamBattle/Result/ScoreDetail", prefab_.Get());
        GameObject* root = managed::New<GameObject>(S("Result"));
        auto* view = root->AddComponent<TeamBattleResultView>();
        view->centerPanel = Child(root, "Panel")->AddComponent<UIPanel>();
        GameObject* panel = view->centerPanel->get_gameObject();
        view->getScoreDetail = Row(panel, "Get");
        view->totalScoreDetail = Row(panel, "Total");
        view->rankingDetail = Row(panel, "Ranking");
        view->scoreDetailTable = Child(panel, "Table")->AddComponent<UITable>();
        view->separator = Child(panel, "Separator")->AddComponent<UIWidget>();
        view->tapScreenText = Child(panel, "Tap")->AddComponent<UIWidget>();
        view->Prepare(TeamBattleFinishResponse::CreateFromJson(S(json)), nullptr);
        return view;
    }
    static std::string Value(BattleScoreDetail* row) { return U(row->get_ValueText()); }
    // Names of the rows under the table in child order. The name tells the kind of row: "1"
    // general, "2" successive victories, "3" matching bonus, "4" item bonus.
    std::vector<std::string> Spawned(TeamBattleResultView* view) {
        std::vector<std::string> names;
        MorvaEngine::Transform* t = view->scoreDetailTable->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            names.push_back(U(t->GetChild(i)->get_gameObject()->get_name()));
        return names;
    }
    // The index is the child's position, not its name: with the rows "1" and "4", index 1 gives
    // row "4".
    BattleScoreDetail* Spawn(TeamBattleResultView* view, int32_t i) {
        return view->scoreDetailTable->get_transform()
            ->GetChild(i)
            ->get_gameObject()
            ->GetComponent<BattleScoreDetail>();
    }
    // Steps of 1/100 s until `seconds` of the queue have run.
    void Run(double seconds) { Frames(int(seconds * 100 + 0.5), 0.01); }

    managed::Ref<GameObject> prefab_;
};

TEST_F(TeamBattleResultViewTest, WithoutABonusOnlyTheGeneralRowCountsAndAllValuesEndWhereTheAnswerSays) {
    TeamBattleResultView* view = MakeView(R"({"get_normal_point":40,"before_point":100,"now_point":140})");
    EXPECT_EQ(Spawned(view), std::vector<std::string>{"1"});
    // Checked before any frame has run, so the ranking text is already set by Prepare and not by
    // its later task.
    EXPECT_EQ(Value(view->rankingDetail.Get()), "-1") << "no new rank";
    EXPECT_EQ(view->get_CurrentState(), TeamBattleResultView::State::Effect);
    // Panel 0.1, pause 0.1, joint fade-in 0.1, then half of the 0.5 s count-up.
    Run(0.3 + 0.25);
    // Half of 40 is 20; the ten points allowed on either side keep the check independent of the
    // exact frame on which each task of the queue begins.
    const int general = std::stoi(Value(Spawn(view, 0)));
    EXPECT_GT(general, 10);
    EXPECT_LT(general, 30);
    // With no bonus the header has only the general points to count, so both labels show the same
    // number in mid-count too.
    EXPECT_EQ(Value(view->getScoreDetail.Get()), Value(Spawn(view, 0)));
    // Brings the clock to 2.05 s, past the rest of the count-up, the separator, the total and the
    // ranking.
    Run(1.5);
    EXPECT_EQ(Value(Spawn(view, 0)), "40");
    EXPECT_EQ(Value(view->getScoreDetail.Get()), "40");
    EXPECT_EQ(Value(view->totalScoreDetail.Get()), "140");
    EXPECT_EQ(view->get_CurrentState(), TeamBattleResultView::State::TapScreen);
    EXPECT_TRUE(view->tapScreenText->get_gameObject()->get_activeSelf());
    // The separator grows by its x scale, so 1 means that it has reached its full width.
    EXPECT_FLOAT_EQ(view->separator->get_transform()->get_localScale().x, 1.0f);
}

TEST_F(TeamBattleResultViewTest, BonusRowsCountOnTheHeaderFromTheFloatStartToTheTruncatedEnd) {
    // The base is the general points plus the successive victory points, and the rates are
    // percentages: 150 multiplies by 1.5. In the second case 151.5 + 202 = 353.5, shown as 354; a
    // start from the truncated 151 would end at 353. The third case has no victory points and no
    // matching rate, so rows "2" and "3" are missing and 10 × 1.5 gives 15.
    const struct {
        const char* json;
        std::vector<std::string> rows;
        const char* header;
    } cases[] = {
        // 101 × 1.5 = 151.5 → 151.
        {R"({"get_normal_point":100,"successive_victory_point":1,"matching_rate":150})", {"1", "2", "3"}, "151"},
        // The item count-up starts at 101 × 1.5 (held as 151.5) and ends at that plus 101 × 2 truncated.
        {R"({"get_normal_point":100,"successive_victory_point":1,"matching_rate":150,"buff_rate":200})",
         {"1", "2", "3", "4"},
         "354"},
        {R"({"get_normal_point":10,"buff_rate":150})", {"1", "4"}, "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TeamBattleResultView* view = MakeView(c.json);
        EXPECT_EQ(Spawned(view), c.rows);
        // Long enough for the case with all four rows, whose count-ups run one after another.
        Run(6.0);
        EXPECT_EQ(Value(view->getScoreDetail.Get()), c.header);
        // Starts at 1 because child 0 is the general row, which is no bonus row.
        for (size_t i = 1; i < c.rows.size(); ++i) {
            BattleScoreDetail* row = Spawn(view, int32_t(i));
            EXPECT_EQ(row->get_ValueTextColor().r, 0.0f) << "bonus rows are green";
            if (c.rows[i] == "3") {
                EXPECT_EQ(Value(row), "x2") << "the multiplier 1.5 in f0";
            }
        }
        EXPECT_EQ(view->get_CurrentState(), TeamBattleResultView::State::TapScreen);
    }
}

TEST_F(TeamBattleResultViewTest, ATapMidCountEndsEveryValueAndTheNextTapLeavesForThePreparation) {
    TeamBattleResultView* view = MakeView(
        R"({"get_normal_point":100,"successive_victory_point":20,"before_point":500,"now_point":620,"new_rank":3})");
    // By the timings of the first test this is 0.15 s into the general row's count-up, so the
    // header, the bonus row and the total are all still short of their end values when the tap
    // comes.
    Run(0.45);
    ASSERT_EQ(view->get_CurrentState(), TeamBattleResultView::State::Effect);
    view->OnClickScreen();
    // The values are read only after one more frame, in which the queue can act on the tap.
    Frame();
    EXPECT_EQ(view->get_CurrentState(), TeamBattleResultView::State::TapScreen);
    // 100 general points plus 20 for successive victories, with no rate to multiply them.
    EXPECT_EQ(Value(view->getScoreDetail.Get()), "120");
    EXPECT_EQ(Value(Spawn(view, 1)), "20");
    EXPECT_EQ(Value(view->totalScoreDetail.Get()), "620");
    EXPECT_EQ(Value(view->rankingDetail.Get()), "3");
    EXPECT_TRUE(view->tapScreenText->get_gameObject()->get_activeSelf());
    LevelRequested("TeamBattlePrepare");
    // The same handler as before, but the state is now TapScreen, so this tap leaves instead of
    // skipping.
    view->OnClickScreen();
    Settle(60);
    EXPECT_TRUE(LevelRequested("TeamBattlePrepare"));
}

TEST_F(TeamBattleResultViewTest, ThePresentsPopupNumbersThePresentsLeftAfterTheDroppedOnes) {
    // Each line holds a key and two text columns separated by tabs. The placeholders of the first
    // present carry no number and those of the second end in 2, so the expected text shows which
    // present took which place.
    AddTextResources({{"Default/I18n/teambattle_result",
                       "ui_teambattle_result_lose_present_popup_message\tSent:\tSent:\n"
                       "ui_teambattle_result_lose_present_popup_message2\t{product} {amount}{unit} / {product2} "
                       "{amount2}{unit2}\t{product} {amount}{unit} / {product2} {amount2}{unit2}\n"
                       "common_coin\tCoins\tCoins\ncommon_unit_coin\tc\tc\ncommon_gold\tGold\tGold\n"
                       "common_unit_item\tx\tx\n"}});
    // The local dictionary is read once per language: a lookup before these texts came would keep it without them.
    Vantor::I18n::ClearLocalDictionaries();
    // ID and hasID keep their defaults, so these presents can be told apart by Kind alone.
    auto present = [](const char* kind, int32_t amount) {
        auto* p = managed::New<TeamBattleResultView::PresentItem>();
        p->Kind = kind ? S(kind) : nullptr;
        p->Amount = amount;
        p->hasAmount = true;
        return p;
    };
    // The dropped present stands first on purpose: numbered by array position, the coins would
    // land in {product2}. They have to fill {product}, and the gold {product2}.
    auto* presents = managed::Array<TeamBattleResultView::PresentItem*>::New(3);
    (*presents)[0] = present(nullptr, 5);  // no item and no kind: left out
    (*presents)[1] = present("COIN", 1200);
    (*presents)[2] = present("gold", 3);
    // Also fixes that "COIN" and "gold" are both recognised whatever their case, that 1200 gets a
    // thousands separator, and that gold takes the general item unit while coins have their own.
    EXPECT_EQ(U(TeamBattleResultView::SentToPresentBoxText(presents)), "Sent:\n\nCoins 1,200c / Gold 3x");
}

}  // namespace
}  // namespace teambattleresulttest
