// The loading tips over master rows the suite writes, on the world's fixed device clock: which rows are candidates
// (screen type, strict date bounds, unreadable dates, the tutorial's two quest-battle rows), the character card's
// texts, stars and element, and the radar chart's fan mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MLoadingScreenTips.h"
#include "game/menus/loading-tips/LoadingTipsView.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace loading_tips_view_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::TimeSpan;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using rewardstest::Values;
using Vantor::Model::Orvels::MLoadingScreenTips;
using namespace Vantor::Menus::LoadingTips;
using Step = Vantor::Managers::TutorialStep;

// The device's time shifted by an offset, written in the one format the view can parse. A zero
// offset gives a date equal to now, which the tests of the strict bounds rely on.
std::string At(TimeSpan from) {
    return managed::ToUTF8(System::String::NewUtf16((DateTime::Now() + from).ToString(u"yyyy-MM-dd HH:mm:ss")));
}
// A row whose dates are passed as plain text, so a test can also write malformed or empty ones.
// Candidates does not read the picture id.
Values Tip(int id, const char* screen, const std::string& start, const std::string& end) {
    return {{"id", std::to_string(id)},
            {"screen_type", screen},
            {"start_date", start},
            {"end_date", end},
            {"resource_2d_id", "tip"}};
}

// Supplies the master data shared by the tests below, and helpers that read the tips back without
// going through Show.
class LoadingTipsTest : public usertest::UserWorldTest {
  protected:
    // Replaces the tips while the rest stays fixed. Character 7 has a special attack name, an
    // image scale and soul-piece pattern 4; character 8 leaves these out to reach the fallbacks.
    // Pattern 4 holds two link pieces with parameters 5 and 7, and between them one of 9 that is
    // no link skill and must not be counted.
    void Write(const std::vector<Values>& tips) {
        WriteMaster(rewardstest::RewardsMaster(
            {{"chara_seven", "Seven"},
             {"ex_seven", "Big Swing"},
             {"soullink_atk", "Link Attack"},
             {"soullink_atk_unlocked", "Attack +{value}"},
             {"ui_characterdetail_special_attack_not_have", "None"}},
            {{"m_loading_screen_tips", tips},
             {"m_character",
              {{{"id", "7"},
                {"name", "chara_seven"},
                {"rarity", "3"},
                {"character_element", "2"},
                {"ex_introduction_name", "ex_seven"},
                {"m_soul_piece_pattern_id", "4"},
                {"image_scale", "50"},
                {"resource_2d_id", "0007"}},
               {{"id", "8"},
                {"name", "chara_seven"},
                {"rarity", "5"},
                {"character_element", "1"},
                {"resource_2d_id", "0008"}}}},
             {"m_soul_piece",
              {{{"id", "1"}, {"pattern_id", "4"}, {"type", "atk"}, {"parameter", "5"}, {"is_link_skill", "1"}},
               {{"id", "2"}, {"pattern_id", "4"}, {"type", "hp"}, {"parameter", "9"}, {"is_link_skill", "0"}},
               {{"id", "3"}, {"pattern_id", "4"}, {"type", "def"}, {"parameter", "7"}, {"is_link_skill", "1"}}}}}));
    }
    // Loads the rows the same way Show does, so Candidates can be tested without a view.
    static LoadingTipsView::TipList* All() {
        auto* tips = managed::New<LoadingTipsView::TipList>();
        managed::ForEach<MLoadingScreenTips*>(MLoadingScreenTips::LoadAll(nullptr)->GetEnumerator(),
                                              [tips](MLoadingScreenTips* row) {
                                                  tips->Add(row);
                                                  return true;
                                              });
        return tips;
    }
    // Keeps the list's order, so comparing with the expected ids checks the order as well as the
    // selection.
    static std::vector<int> Ids(LoadingTipsView::TipList* tips) {
        std::vector<int> ids;
        for (int32_t i = 0; i < tips->get_Count(); ++i) ids.push_back(tips->get_Item(i)->get_Id());
        return ids;
    }
};

// Rows 1 and 8 are the valid ones for the stage select screen, and each of the others breaks one
// condition.
TEST_F(LoadingTipsTest, CandidatesRunStrictlyBetweenTheirDatesOnTheirScreen) {
    const TimeSpan hour(1, 0, 0), none;
    // Row 2 starts exactly now and row 3 ends exactly now. Row 4 differs in the case of its screen
    // type, row 5 has a start in another format, row 6 has an empty end, and row 7 belongs to
    // another screen.
    Write({Tip(1, "QuestStageSelect", At(-hour), At(hour)), Tip(2, "QuestStageSelect", At(none), At(hour)),
           Tip(3, "QuestStageSelect", At(-hour), At(none)), Tip(4, "queststageselect", At(-hour), At(hour)),
           Tip(5, "QuestStageSelect", "2015/07/01", At(hour)), Tip(6, "QuestStageSelect", At(-hour), ""),
           Tip(7, "MyPage", At(-hour), At(hour)), Tip(8, "QuestStageSelect", At(TimeSpan(-2, 0, 0)), At(hour))});
    // Row 8 started earlier than row 1 but comes after it, since the result follows the table and
    // not the dates.
    EXPECT_EQ(Ids(LoadingTipsView::Candidates(All(), S("QuestStageSelect"), 0)), (std::vector<int>{1, 8}));
    EXPECT_EQ(Ids(LoadingTipsView::Candidates(All(), S("MyPage"), 0)), (std::vector<int>{7}));
    // A screen without rows gives an empty list, not null.
    EXPECT_TRUE(Ids(LoadingTipsView::Candidates(All(), S("Shop"), 0)).empty());
}

TEST_F(LoadingTipsTest, TheQuestBattlesFirstTwoTipsBelongToTheTutorial) {
    const TimeSpan hour(1, 0, 0);
    // Rewrites the master data with the given number of running tips and reads them back, so each
    // case starts from its own table with ids counting from 1.
    const auto tips = [&](int count) {
        std::vector<Values> rows;
        for (int i = 1; i <= count; ++i) rows.push_back(Tip(i, "QuestBattle", At(-hour), At(hour)));
        Write(rows);
        return All();
    };
    // The number of running tips, the tutorial step, and the ids that should remain.
    struct Case {
        int count, step;
        std::vector<int> expected;
    };
    // Two tips outside the tutorial leave nothing, as both are reserved, and a third is the first
    // one free. The cases with one tip show that Quest1_1 still finds its row while Quest1_2 has
    // none to take.
    const Case cases[] = {
        {2, int(Step::None), {}},      {3, int(Step::None), {3}},     {3, int(Step::TutorialEnd), {3}},
        {3, int(Step::Quest1_1), {1}}, {3, int(Step::Quest1_2), {2}}, {1, int(Step::Quest1_2), {}},
        {1, int(Step::Quest1_1), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " tips at step " + std::to_string(c.step));
        EXPECT_EQ(Ids(LoadingTipsView::Candidates(tips(c.count), S("QuestBattle"), c.step)), c.expected);
    }
}

// Calls UpdateCharacterTips directly, so no tip rows are needed. The chart is left unset, and the
// method has to skip it.
TEST_F(LoadingTipsTest, ACharacterCardShowsNameStarsElementSkillsAndItsLinkSkill) {
    Write({});
    GameObject* root = Child(nullptr, "Tips");
    auto* view = root->AddComponent<LoadingTipsView>();
    view->bgTexture = Part<UITexture>(root, "Bg");
    view->characterTexture = Part<UITexture>(root, "Character");
    view->charaStatus = Child(root, "Status");
    view->name = Part<UILabel>(view->charaStatus.Get(), "Name");
    view->skill = Part<UILabel>(view->charaStatus.Get(), "Skill");
    view->skillText = Part<UILabel>(view->charaStatus.Get(), "SkillText");
    view->soul = Part<UILabel>(view->charaStatus.Get(), "Soul");
    view->soulText = Part<UILabel>(view->charaStatus.Get(), "SoulText");
    view->element = Part<UISprite>(view->charaStatus.Get(), "Element");
    view->rarity = Child(view->charaStatus.Get(), "Rarity");
    // Five stars, the most this test's characters need.
    for (int i = 0; i < 5; ++i) {
        UISprite* star = Part<UISprite>(view->rarity.Get(), "Star");
        // The inactive fifth star would be missing from a search of active objects only, and the
        // strings below would then be four characters long.
        if (i == 4) star->get_gameObject()->SetActive(false);  // inactive ones count too
    }
    // Draws the enabled flags as text, one sign per star: "***.." means the first three are on.
    const auto stars = [&] {
        std::string out;
        auto* sprites = view->rarity->GetComponentsInChildren<UISprite>(true);
        for (int32_t i = 0; i < sprites->Length(); ++i) out += (*sprites)[i]->get_enabled() ? "*" : ".";
        return out;
    };

    // Character 7 has each text but the special attack's description, which is why that label
    // shows the dash.
    view->UpdateCharacterTips(7);
    EXPECT_EQ(U(view->name->get_text()), "Seven");
    EXPECT_EQ(stars(), "***..");
    EXPECT_EQ(U(view->element->get_spriteName()), "ch_element_2_l");
    EXPECT_EQ(U(view->skill->get_text()), "Big Swing");
    EXPECT_EQ(U(view->skillText->get_text()), "-");
    // The first link piece names the skill; the link pieces' parameters add up.
    EXPECT_EQ(U(view->soul->get_text()), "Link Attack");
    // 5 + 7 = 12 replaces the placeholder in the message; counting the piece that is no link skill
    // would give 21.
    EXPECT_EQ(U(view->soulText->get_text()), "Attack +12");
    // The row's image scale of 50 is read as a percentage.
    EXPECT_FLOAT_EQ(view->characterTexture->get_transform()->get_localScale().x, 0.5f);

    // The same view is used again, so these checks also prove that nothing of character 7 stays
    // behind: the two dark stars light up and both link skill texts become empty.
    view->UpdateCharacterTips(8);
    EXPECT_EQ(stars(), "*****");
    // Character 8 has no special attack name, so the label shows the message stored under the
    // fallback key.
    EXPECT_EQ(U(view->skill->get_text()), "None");
    EXPECT_EQ(U(view->soul->get_text()), "");
    EXPECT_EQ(U(view->soulText->get_text()), "");
}

// Checks the mesh data itself: the points, the order of the triangles, and the scale before and
// after the animation.
TEST_F(LoadingTipsTest, TheRadarChartIsAFanFromTheCentreWithTheFirstAxisUpAndTheRestClockwise) {
    GameObject* root = Child(nullptr, "Chart");
    auto* chart = root->AddComponent<RadarChart>();
    chart->meshFilter = root->AddComponent<MorvaEngine::MeshFilter>();
    // A scale other than 1 shows that the chart returns to the size it had and not to a fixed one.
    root->get_transform()->set_localScale(MorvaEngine::Vector3{2.0f, 2.0f, 1.0f});
    auto* values = managed::New<RadarChart::FloatList>();
    // The 0 and the 0.5 make sure that each value stretches its own axis.
    for (float v : {1.0f, 1.0f, 0.0f, 1.0f, 0.5f}) values->Add(v);
    chart->CreateMesh(values);
    // It grows back from nothing.
    EXPECT_EQ(root->get_transform()->get_localScale().x, 0.0f);
    MorvaEngine::Mesh* mesh = chart->meshFilter->get_mesh();
    ASSERT_NE(mesh, nullptr);
    auto* vertices = mesh->get_vertices();
    // One centre vertex and one for each of the five values.
    ASSERT_EQ(vertices->Length(), 6);
    const double kPi = 3.14159265358979323846;
    // Value i sits at 2 pi i / 5, so the fourth value is at 6 pi / 5 with the full length of 0.6,
    // and the last at 8 pi / 5 with half of it, 0.3.
    const float expected[6][2] = {{0, 0},
                                  {0, 0.6f},
                                  {float(0.6 * std::sin(2 * kPi / 5)), float(0.6 * std::cos(2 * kPi / 5))},
                                  {0, 0},  // a value of 0 sits on the centre
                                  {float(0.6 * std::sin(6 * kPi / 5)), float(0.6 * std::cos(6 * kPi / 5))},
                                  {float(0.3 * std::sin(8 * kPi / 5)), float(0.3 * std::cos(8 * kPi / 5))}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR((*vertices)[i].x, expected[i][0], 1e-5) << i;
        EXPECT_NEAR((*vertices)[i].y, expected[i][1], 1e-5) << i;
    }
    auto* triangles = mesh->get_triangles();
    std::vector<int> fan;
    for (int32_t i = 0; i < triangles->Length(); ++i) fan.push_back((*triangles)[i]);
    // Each triangle starts at the centre, and the last one returns from point 5 to point 1 to
    // close the outline.
    EXPECT_EQ(fan, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}));
    // Enough frames for the scale-in of 0.1 s to finish.
    Frames(20);
    EXPECT_NEAR(root->get_transform()->get_localScale().x, 2.0f, 1e-4);
}
}  // namespace
}  // namespace loading_tips_view_tests

namespace loading_tips_view_tests {
namespace {
// Only the card is assigned, so Show and Hide must also cope with texture widgets that are not
// set.
TEST_F(LoadingTipsTest, ShowOpensThePanelWithTheCardHiddenAndHideClosesIt) {
    Write({});
    GameObject* root = Child(nullptr, "Tips");
    auto* view = root->AddComponent<LoadingTipsView>();
    view->charaStatus = Child(root, "Status");
    // Starts closed, so the check after Show proves that Show opened it.
    root->SetActive(false);
    view->Show();
    EXPECT_TRUE(root->get_activeSelf());
    EXPECT_FALSE(view->charaStatus->get_activeSelf());
    ASSERT_NE(view->loadingScreenTips.Get(), nullptr);
    // With no rows written the list exists but is empty, and SetTips leaves the card hidden.
    EXPECT_EQ(view->loadingScreenTips->get_Count(), 0);
    // Switched on by hand, standing in for the background's callback, so that Hide has something
    // to turn off.
    view->charaStatus->SetActive(true);
    view->Hide();
    EXPECT_FALSE(root->get_activeSelf());
    // activeSelf is the object's own flag and does not follow its parent, so this proves that Hide
    // switched the card off separately.
    EXPECT_FALSE(view->charaStatus->get_activeSelf());
}
}  // namespace
}  // namespace loading_tips_view_tests
