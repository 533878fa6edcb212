// The area map's pieces made in code over master rows the suite writes: the platform's number digits, its look and
// playability by stage kind and progress, its tap; the road's dots by length and target, and its opening; the
// progress strip's pages, markers, START and GOAL marks and arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace quest_stage_select_map_parts_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Model::AllQuestStateResponse;
using Vantor::Model::Orvels::MMainQuest;
using namespace Vantor::Menus::QuestStageSelect;

// A quest state whose progress entries are "id:n" (cleared on normal) or "id:-" (reached, not cleared).
AllQuestStateResponse* State(const std::vector<std::string>& entries) {
    // Builds the progress array as JSON text, so the entries pass through the same parser as a
    // server reply. "1:n" becomes quest 1 with has_cleared_normal true, and "2:-" becomes quest 2
    // with false. Every entry gets the same normal missions, true, false, true, whether it is
    // cleared or not.
    std::string progresses;
    for (const std::string& entry : entries) {
        // Each entry needs its colon: the part before it goes into the JSON unquoted as the quest
        // id, and only an exact "n" after it counts as cleared.
        const size_t colon = entry.find(':');
        if (!progresses.empty()) progresses += ",";
        progresses += R"({"quest_id":)" + entry.substr(0, colon) + R"(,"has_cleared_normal":)" +
                      (entry.substr(colon + 1) == "n" ? "true" : "false") +
                      R"(,"stage_missions":{"normal":[true,false,true],"hard":[],"nightmare":[]}})";
    }
    auto* state = managed::New<AllQuestStateResponse>();
    // An empty entry list still gives a parsed state with no progress, which differs from passing
    // no state at all: the section's first stage is playable with the former and not with the
    // latter.
    state->mainQuestStateResponse =
        Vantor::Model::MainQuestCurrentStateResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
            S((R"({"opened_sections":[],"progresses":[)" + progresses +
               R"(],"mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}},"friends_following":[],)"
               R"("exp_up_item":{}})")
                  .c_str())));
    return state;
}

// Fixture that builds platforms and roads in code, with the fields filled by hand. It holds the
// digit template that the platforms share, and every test starts with the current difficulty at 0.
class QuestMapPartsTest : public usertest::UserWorldTest {
  protected:
    void SetUp() override {
        UserWorldTest::SetUp();
        WriteMaster(questselecttest::QuestMaster());
        Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(0);
        digit_.Reset(Child(nullptr, "Digit"));
        digit_->AddComponent<UISprite>();
        // The digit is only a template for the number grids, so it is switched off and does not
        // show by itself.
        digit_->SetActive(false);
    }

    // Makes a platform with its sprites, grid and effects set, but does not initialize it. Each
    // call builds a new root, so platforms in one test share nothing but the digit template.
    QuestStageSelectPlatform* Platform() {
        GameObject* root = Child(nullptr, "Platform");
        auto* platform = root->AddComponent<QuestStageSelectPlatform>();
        platform->platformSprite = Part<UISprite>(root, "Stand");
        platform->platformNumberGrid = Part<UIGrid>(root, "Number");
        platform->platformNumberPrefab = digit_.Get();
        platform->mission1StarSprite = Part<UISprite>(root, "Star1");
        platform->mission2StarSprite = Part<UISprite>(root, "Star2");
        platform->mission3StarSprite = Part<UISprite>(root, "Star3");
        platform->clearSprite = Part<UISprite>(root, "Clear");
        platform->elementSprite = Part<UISprite>(root, "Element");
        platform->bossIconSprite = Part<UISprite>(root, "Boss");
        platform->bossMidIconSprite = Part<UISprite>(root, "BossMid");
        platform->secretIconSprite = Part<UISprite>(root, "Secret");
        platform->lockIconSprite = Part<UISprite>(root, "Lock");
        platform->newStageEffect = Child(root, "NewStage");
        platform->clearedStageEffect = Child(root, "ClearedStage");
        platform->newActionStageEffect = Child(root, "NewActionStage");
        // The effects start switched off, so one that is active after Initialize must have been
        // turned on by it.
        platform->newStageEffect->SetActive(false);
        platform->newActionStageEffect->SetActive(false);
        platform->clearedStageEffect->SetActive(false);
        return platform;
    }
    // Reads the sprite names of the grid's children in child order, which is the order of the
    // digits from left to right. Any digit left over from an earlier number would show up here as
    // well.
    static std::vector<std::string> Digits(QuestStageSelectPlatform* platform) {
        std::vector<std::string> names;
        Transform* grid = platform->platformNumberGrid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            names.push_back(U(grid->GetChild(i)->get_gameObject()->GetComponent<UISprite>()->get_spriteName()));
        return names;
    }
    static MMainQuest* Quest(int id) { return MMainQuest::LoadFromPK(id); }

    // Makes a road with its two dot templates but without dots; those come from Initialize.
    QuestPlatformRoadView* Road() {
        GameObject* root = Child(nullptr, "Road");
        auto* road = root->AddComponent<QuestPlatformRoadView>();
        road->roadSprite = Part<UISprite>(root, "Sprite");
        road->roadPanel = Part<UIPanel>(root, "Panel");
        // The container for the dots hangs under the panel, so that the panel's clip region
        // applies to them.
        road->linesContainer = Child(road->roadPanel->get_gameObject(), "Lines")->get_transform();
        road->blueLine = Child(nullptr, "Blue");
        road->yellowLine = Child(nullptr, "Yellow");
        return road;
    }
    static std::vector<int> DotXs(QuestPlatformRoadView* road) {
        std::vector<int> xs;
        for (int32_t i = 0; i < road->lines->get_Count(); ++i)
            xs.push_back(int(std::lround(road->lines->get_Item(i)->get_localPosition().x)));
        return xs;
    }

    managed::Handle<GameObject> digit_;
};

TEST_F(QuestMapPartsTest, PlatformNumbersShowUpToThreeDigitsFromTheHundreds) {
    // One platform serves all the cases, so each new number must also remove the digits of the one
    // before: after 7, the number 45 has to give two digits and not three.
    QuestStageSelectPlatform* platform = Platform();
    // Short numbers get no leading zeros, and only the last three digits are shown, so 1234
    // appears as 2, 3, 4.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {7, {"number_7"}},
        {45, {"number_4", "number_5"}},
        {120, {"number_1", "number_2", "number_0"}},
        {1234, {"number_2", "number_3", "number_4"}},
    };
    for (const auto& [number, digits] : cases) {
        platform->CreatePlatformNumber(number);
        EXPECT_EQ(Digits(platform), digits) << number;
    }
}

TEST_F(QuestMapPartsTest, PlayabilityFollowsTheFirstStageAndThePreviousStagesClear) {
    struct Case {
        // The quest's id, its index within its area and the id of the stage before it, with 0 for
        // none. The index restarts in each area: quest 3 has index 0 but still follows quest 2.
        int quest, index, previous;
        std::vector<std::string> progress;
        bool playable, cleared;
        const char* sprite;
    };
    // An index of 0 does not open a stage by itself. Quest 3 has it and stays closed until quest 2
    // is cleared; quest 1 is open without progress because nothing comes before it.
    const Case cases[] = {
        {1, 0, 0, {}, true, false, "stage_stand"},                    // the section's first stage, no progress at all
        {2, 1, 1, {"1:-"}, false, false, "action_stand"},             // the previous stage reached but not cleared
        {2, 1, 1, {"1:n"}, true, false, "action_stand"},              //
        {3, 0, 2, {"1:n", "2:-"}, false, false, "stage_stand_boss"},  // area 2's first needs area 1's last cleared
        {3, 0, 2, {"1:n", "2:n"}, true, false, "stage_stand_boss"},   //
        {1, 0, 0, {"1:n"}, true, true, "stage_stand_clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quest " + std::to_string(c.quest) + " after " + std::to_string(c.previous));
        // A new platform for each case, since effects and stars switched on by one case would
        // otherwise still be on in the next.
        QuestStageSelectPlatform* platform = Platform();
        int tapped = 0;
        // The second argument is the stage's position counted from 0 over the whole section, so
        // quest 3 passes 2 there although its index in the area is 0.
        platform->Initialize(
            c.index, c.quest - 1, Quest(c.quest), c.previous ? Quest(c.previous) : nullptr, State(c.progress),
            managed::NewDelegate<QuestStageSelectPlatform::ClickCallback>([&](int n) { tapped = n; }), false);
        EXPECT_EQ(platform->get_IsEnablePlatform(), c.playable);
        EXPECT_EQ(platform->get_IsClear(), c.cleared);
        EXPECT_EQ(U(platform->platformSprite->get_spriteName()), c.sprite);
        const MorvaEngine::Color tint = platform->platformSprite->get_color();
        // A closed platform is darkened to 128 of 255, and an open one keeps full brightness.
        EXPECT_NEAR(tint.r, c.playable ? 1.0f : 128.0f / 255.0f, 1e-3);
        EXPECT_NEAR(Digits(platform).size(), 1u, 0);
        // The digits must take the same tint as the stand, or a bright number would sit on a dark
        // platform. Comparing the green channel is enough, as a closed stand's tint differs
        // clearly from full brightness.
        EXPECT_NEAR(platform->platformNumberGrid->get_transform()
                        ->GetChild(0)
                        ->get_gameObject()
                        ->GetComponent<UISprite>()
                        ->get_color()
                        .g,
                    tint.g, 1e-3);
        EXPECT_EQ(platform->clearSprite->get_alpha(), c.cleared ? 1.0f : 0.0f);
        EXPECT_EQ(platform->clearedStageEffect->get_activeSelf(), c.cleared && c.quest == 1);
        // Cleared stars come from the progress; a new effect only on a playable stage not yet cleared.
        EXPECT_EQ(platform->mission1StarSprite->get_gameObject()->get_activeSelf(), !c.progress.empty() && c.cleared);
        // Quest 2 is the one with the action stand, and it has a new-stage effect of its own;
        // quests 1 and 3 use the common one.
        GameObject* newEffect = c.quest == 2 ? platform->newActionStageEffect.Get() : platform->newStageEffect.Get();
        EXPECT_EQ(newEffect->get_activeSelf(), c.playable && !c.cleared);
        platform->OnPlatformClick();
        // The tap reports the index within the area plus one, so quest 2 gives 2 and quest 3 gives
        // 1. On a closed platform the callback must not run, and tapped keeps its 0.
        EXPECT_EQ(tapped, c.playable ? c.index + 1 : 0);
    }
}

TEST_F(QuestMapPartsTest, ASecretStageShowsItsLockUntilClearedAndBossesTheirIcons) {
    // Difficulty 2 selects the nightmare stage, which for quest 1 is the secret one. It has to be
    // set before Initialize, which picks the stage by it.
    Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(2);
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "not cleared");
        QuestStageSelectPlatform* platform = Platform();
        auto* state = State({});
        if (cleared) {
            // State only writes the normal flag, so the nightmare clear is added by hand. The list
            // is empty until then, which makes the new entry item 0.
            state->mainQuestStateResponse->get_Progresses()->Add(managed::New<Vantor::Model::QuestProgressModel>());
            state->mainQuestStateResponse->get_Progresses()->get_Item(0)->set_QuestId(1);
            state->mainQuestStateResponse->get_Progresses()->get_Item(0)->set_HasClearedNightmare(true);
        }
        platform->Initialize(0, 0, Quest(1), nullptr, state, nullptr, false);
        EXPECT_EQ(platform->get_StageType(), Vantor::Model::Orvels::StageType::SecretStory);
        EXPECT_EQ(U(platform->platformSprite->get_spriteName()), cleared ? "secret_stand_clear" : "secret_stand");
        // The secret icon stays in both rounds; clearing only removes the lock and changes the
        // stand.
        EXPECT_EQ(platform->secretIconSprite->get_alpha(), 1.0f);
        EXPECT_EQ(platform->lockIconSprite->get_alpha(), cleared ? 0.0f : 1.0f);
        EXPECT_EQ(U(platform->elementSprite->get_spriteName()), "ch_element_5_m");
    }
    // Back to normal, as the boss check below is about the normal stage of quest 3.
    Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(0);
    QuestStageSelectPlatform* boss = Platform();
    boss->Initialize(0, 2, Quest(3), Quest(2), State({"1:n", "2:n"}), nullptr, false);
    EXPECT_EQ(boss->bossIconSprite->get_alpha(), 1.0f);
    EXPECT_EQ(boss->bossMidIconSprite->get_alpha(), 0.0f);
    // Without a quest state nothing can be tapped.
    QuestStageSelectPlatform* dark = Platform();
    // The same stage as a section's opening one, but with a null state. It must stay closed, while
    // the next test opens it with a state that merely has no progress.
    dark->Initialize(0, 0, Quest(1), nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(dark->get_IsEnablePlatform());
}

TEST_F(QuestMapPartsTest, RoadsGetDotsByLengthOnlyIntoPlayablePlatforms) {
    QuestStageSelectPlatform* open = Platform();
    open->Initialize(0, 0, Quest(1), nullptr, State({}), nullptr, false);
    // Quest 2 follows quest 1, which has no progress here, so this platform is closed and serves
    // as the dead end for the last road.
    QuestStageSelectPlatform* closed = Platform();
    closed->Initialize(1, 1, Quest(2), Quest(1), State({}), nullptr, false);

    QuestPlatformRoadView* road = Road();
    road->Initialize(100, open, false);
    // The dots start 15 beyond the road's length and go back in steps of 30: 115, 85, 55, 25, -5.
    // A length of 20 gives 35 and 5 in the same way.
    EXPECT_EQ(DotXs(road), (std::vector<int>{115, 85, 55, 25, -5}));
    EXPECT_EQ(road->roadSprite->get_width(), 100);
    const MorvaEngine::Vector4 clip = road->roadPanel->get_baseClipRegion();
    // The clip region is given as centre and size, so x 50 with width 100 covers the road from 0
    // to 100. The dots at 115 and -5 have their centres outside it, and the height is 30.
    EXPECT_EQ(clip.x, 50.0f);
    EXPECT_EQ(clip.z, 100.0f);
    EXPECT_EQ(clip.w, 30.0f);
    // The name shows that the dot is a copy of yellowLine and not the template object itself.
    EXPECT_EQ(U(road->lines->get_Item(0)->get_gameObject()->get_name()), "Yellow(Clone)");

    QuestPlatformRoadView* shortRoad = Road();
    shortRoad->Initialize(20, open, false);
    EXPECT_EQ(DotXs(shortRoad), (std::vector<int>{35, 5}));

    QuestPlatformRoadView* dead = Road();
    dead->Initialize(100, closed, false);
    // A road to a closed platform still initializes, but gets no dots.
    EXPECT_TRUE(DotXs(dead).empty());
    bool called = false;
    // With nothing to open, the callback has to run within the call itself; no frame passes before
    // the check. A caller that waits for it would otherwise not go on.
    dead->SetLineActive(managed::NewDelegate<System::Action>([&] { called = true; }));
    EXPECT_TRUE(called);
}

TEST_F(QuestMapPartsTest, AnOpeningRoadShowsItsDotsOneByOneThenCallsBackOnce) {
    QuestStageSelectPlatform* target = Platform();
    target->Initialize(0, 0, Quest(1), nullptr, State({}), nullptr, true);
    QuestPlatformRoadView* road = Road();
    // The last argument marks the road as one that is yet to open: its dots are made at once but
    // stay hidden until SetLineActive starts them.
    road->Initialize(150, target, true);
    // A length of 150 gives six dots. The loops below read items 0 to 5, so the test stops here if
    // the count differs.
    ASSERT_EQ(road->lines->get_Count(), 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(road->lines->get_Item(i)->get_gameObject()->get_activeSelf());
    Frames(30);  // idle: nothing appears before the road is opened
    for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(road->lines->get_Item(i)->get_gameObject()->get_activeSelf());
    int calls = 0;
    road->SetLineActive(managed::NewDelegate<System::Action>([&] { ++calls; }));
    // The dots appear over several frames, so the test runs frames until the callback comes, with
    // 600 as the limit in case it does not.
    EXPECT_TRUE(FramesUntil([&] { return calls > 0; }, 600));
    int active = 0;
    for (int32_t i = 0; i < 6; ++i) active += road->lines->get_Item(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    // The count is taken as soon as the callback has run. Six dots less the two that may still be
    // hidden leaves four.
    EXPECT_EQ(active, 4);  // at most two still hidden: open
    EXPECT_FALSE(road->get_isOpeningLine());
    // More frames are run after the end to show that the finished road does not call back a second
    // time.
    Frames(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(QuestMapPartsTest, TheProgressStripShowsThePageOfTheCurrentAreaWithItsMarks) {
    GameObject* root = Child(nullptr, "Progress");
    auto* map = root->AddComponent<QuestStageProgressMapView>();
    map->progressMapRoadGrid = Part<UIGrid>(root, "Roads");
    map->progressMapPosGrid = Part<UIGrid>(root, "Markers");
    // The cell width and the grid's position are chosen so that the place of the GOAL mark can be
    // worked out further down.
    map->progressMapPosGrid->cellWidth = 60.0f;
    map->progressMapPosGrid->get_transform()->set_localPosition(MorvaEngine::Vector3{-100.0f, 20.0f, 0.0f});
    map->arrowLeftSprite = Part<UISprite>(root, "Left");
    map->arrowRightSprite = Part<UISprite>(root, "Right");
    map->textStartSprite = Part<UISprite>(root, "Start");
    map->textGoalSprite = Part<UISprite>(root, "Goal");
    // The road and marker templates are separate root objects, so they do not count among the
    // children of the two grids.
    GameObject* road = Child(nullptr, "RoadPrefab");
    road->AddComponent<UISprite>();
    GameObject* pos = Child(nullptr, "PosPrefab");
    auto* marker = pos->AddComponent<ProgressMapPosView>();
    marker->sprite = pos->AddComponent<UISprite>();
    marker->stayEffect = Child(pos, "Stay");
    map->progressMapRoadPrefab = road;
    map->progressMapPosPrefab = pos;

    const auto markers = [&] {
        std::string out;
        Transform* grid = map->progressMapPosGrid->get_transform();
        // Writes the markers from left to right. The first nine characters of the sprite name are
        // a shared prefix and are cut off, and "*" is added where the stay effect is on. A name
        // shorter than that would make substr throw.
        for (int32_t i = 0; i < grid->get_childCount(); ++i) {
            auto* view = grid->GetChild(i)->get_gameObject()->GetComponent<ProgressMapPosView>();
            out += U(view->sprite->get_spriteName()).substr(9) + (view->stayEffect->get_activeSelf() ? "*" : "") + " ";
        }
        return out;
    };
    // Twelve areas, the seventh current, the ninth the newest.
    map->UpdateProgressMap(12, 9, 7);
    EXPECT_EQ(markers(), "on on* on stay off ");
    // Roads lie between neighbouring markers, so five markers need four. There are pages on both
    // sides, hence both arrows and neither START nor GOAL.
    EXPECT_EQ(map->progressMapRoadGrid->get_transform()->get_childCount(), 4);
    EXPECT_EQ(map->arrowLeftSprite->get_alpha(), 1.0f);
    EXPECT_EQ(map->arrowRightSprite->get_alpha(), 1.0f);
    EXPECT_EQ(map->textStartSprite->get_alpha(), 0.0f);
    EXPECT_EQ(map->textGoalSprite->get_alpha(), 0.0f);

    // Area 11 is on the third and last page, which holds only areas 11 and 12. The five markers of
    // the earlier call must be gone, and GOAL takes the place of the right arrow.
    map->UpdateProgressMap(12, 12, 11);
    EXPECT_EQ(markers(), "on* stay ");
    EXPECT_EQ(map->arrowLeftSprite->get_alpha(), 1.0f);
    EXPECT_EQ(map->arrowRightSprite->get_alpha(), 0.0f);
    EXPECT_EQ(map->textGoalSprite->get_alpha(), 1.0f);
    const MorvaEngine::Vector3 goal = map->textGoalSprite->get_transform()->get_localPosition();
    // The second marker is one cell of 60 into the grid, and the grid itself sits at -100, which
    // gives -40. The y of -30 is 50 below the grid's own 20.
    EXPECT_EQ(goal.x, 60.0f - 100.0f);  // under the second marker, in the strip's space
    EXPECT_EQ(goal.y, -30.0f);

    // Three areas fit on one page, so it is the first and the last at once: both marks show and
    // both arrows are hidden. Area 1 is newest and current together, which gives "stay*".
    map->UpdateProgressMap(3, 1, 1);
    EXPECT_EQ(markers(), "stay* off off ");
    EXPECT_EQ(map->textStartSprite->get_alpha(), 1.0f);
    EXPECT_EQ(map->textGoalSprite->get_alpha(), 1.0f);
    EXPECT_EQ(map->arrowLeftSprite->get_alpha(), 0.0f);
    EXPECT_EQ(map->arrowRightSprite->get_alpha(), 0.0f);
}
}  // namespace
}  // namespace quest_stage_select_map_parts_tests
