// The stage detail popup made in code over master rows the suite writes: enemies each shown once by resource and
// element and sorted, the main and the event layout picked by the quest type, stars, difficulty and element
// sprites, a set-up that ends without a visual or stage or, waiting for a visual that never comes, after its wait,
// and the preparation parameter written on the way on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "game/menus/quest-stage-select/stage-detail/QuestStageDetail.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace quest_stage_detail_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::Orvels::MEnemy;
using Vantor::Model::Orvels::MMainQuest;
using namespace Vantor::Menus::QuestStageDetail;
using EventItem = Vantor::Menus::QuestStageSelect::EventSelect::EventQuestItemModel;

// An enemy with only the values these tests look at: id, resource and element. The remaining
// constructor arguments are zeros and empty strings, and the element is set afterwards through its
// setter.
MEnemy* Enemy(int id, const char* resource, int element) {
    auto* enemy = managed::New<MEnemy>(id, S(""), S(resource), S(""), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, S(""),
                                       0.0, 0, 0, 0, 0, S(""), 0, 0, S(""), 0, 0, 0, 0, S(""), 0, 0, S(""), 0, 0, 0, 0,
                                       S(""), 0, 0, S(""), 0, 0, 0, 0);
    enemy->set_CharacterElementType(Vantor::Common::CharacterElementType(element));
    return enemy;
}

// Writes the list as "(id,element)" pairs, so that one string comparison covers order, count and
// elements together. It reads every entry and so expects a list without nulls.
std::string Describe(QuestStageDetailView::EnemyList* enemies) {
    std::string out;
    for (int32_t i = 0; i < enemies->get_Count(); ++i) {
        MEnemy* e = enemies->get_Item(i);
        out += "(" + std::to_string(e->get_Id()) + "," + std::to_string(int(e->get_CharacterElementType())) + ")";
    }
    return out;
}

// Each test puts its input into the scene parameter of the detail popup, builds a view by hand and
// initializes it. The fixture supplies the master rows, the remembered difficulties and the view's
// widgets.
class QuestStageDetailTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The main quest and the weekly quest share the id 12, so a test can load both and see
        // which one the view picks. Stage 1001 has element 3, which later appears in the sprite
        // name "ch_element_3_m".
        WriteMaster(rewardstest::RewardsMaster(
            {{"ui_quest_detail_not_clear", "Not cleared"}},
            {{"m_main_quest", {questselecttest::Quest(12, 1, 1, 1, 1001, 1101, 0)}},
             {"m_quest_stage", {questselecttest::Stage(1001, "mix_boss_small", 3, 1, 2)}},
             {"m_weekly_quest",
              {{{"id", "12"}, {"event_id", "120"}, {"m_weekly_quest_stage_id_normal", "3"}, {"title", "w"}}}}}));
        // The remembered selections differ between main and event, 1 and 2, and come back as
        // Level::Hard and Level::Nightmare, so mixing up the two would show.
        Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(1);
        Vantor::Model::CurrentEventQuest::set_CurrentEventDifficulty(2);
    }
    // The difficulties and the scene manager's parameters are static state that outlives a test,
    // so they are put back here before the base takes its world down.
    void TearDown() override {
        Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(0);
        Vantor::Model::CurrentEventQuest::set_CurrentEventDifficulty(0);
        SceneManager::ResetForTests();
        UserWorldTestOf::TearDown();
    }
    // Creates the widgets the view writes to, and must run before Initialize. Each layout's
    // picture hangs under its own parent object, so showing or hiding a layout is a matter of
    // switching that parent; the event period label goes with the event parent.
    QuestStageDetailView* MakeView() {
        GameObject* root = Child(nullptr, "QuestStageDetail");
        auto* view = root->AddComponent<QuestStageDetailView>();
        view->title = Part<UILabel>(root, "Title");
        view->progress = Part<UISprite>(root, "Progress");
        view->progression = Part<UILabel>(root, "Progression");
        view->difficultySprite = Part<UISprite>(root, "Difficulty");
        view->mainVisualsObj = Child(root, "MainVisuals");
        view->mainVisual = Part<UITexture>(view->mainVisualsObj.Get(), "Visual");
        view->eventVisualsObj = Child(root, "EventVisuals");
        view->eventVisual = Part<UITexture>(view->eventVisualsObj.Get(), "Visual");
        view->eventHoldingPeriodLabel = Part<UILabel>(view->eventVisualsObj.Get(), "Period");
        view->questTextContent = Part<UILabel>(root, "Text");
        view->clearTime = Part<UILabel>(root, "ClearTime");
        view->mission1Star = Part<UISprite>(root, "Star1");
        view->mission2Star = Part<UISprite>(root, "Star2");
        view->mission3Star = Part<UISprite>(root, "Star3");
        view->mission1Text = Part<UILabel>(root, "Mission1");
        view->mission2Text = Part<UILabel>(root, "Mission2");
        view->mission3Text = Part<UILabel>(root, "Mission3");
        view->gridEnemies = Part<UIGrid>(root, "Enemies");
        view->attrSprite = Part<UISprite>(root, "Element");
        return view;
    }
    // Gets the stage by way of the screen's own view model, so it is joined from the master rows
    // as in the game. The search covers main quests of section 1 and gives null for an id it
    // doesn't find, which the caller has to check.
    static Vantor::Model::QuestStage* StageOf(int questId) {
        auto* viewModel = managed::New<Vantor::Menus::QuestStageSelect::QuestStageSelectViewModel>();
        auto* quests = viewModel->GetMainQuestByParentSectionId(1, S("Main"));
        for (int32_t i = 0; i < quests->get_Count(); ++i)
            if (quests->get_Item(i)->get_Id() == questId) return quests->get_Item(i)->get_NormalQuestStage();
        return nullptr;
    }
    // Fills the view from the parameter (the set-up's completion waits for the visual); true when the completion
    // ran at once.
    bool Fill(QuestStageDetailView* view) {
        bool completed = false;
        view->Initialize(managed::NewDelegate<System::Action>([&completed] { completed = true; }));
        return completed;
    }
};

TEST_F(QuestStageDetailTest, EnemiesShowOncePerLookInIdThenElementOrder) {
    // Made outside the table because the comparer checks further down use the same enemy.
    MEnemy* first = Enemy(20, "slime", 1);
    const struct {
        const char* name;
        std::vector<MEnemy*> spawned;
        std::string expected;
    } cases[] = {
        {"sorted by id, then element", {Enemy(30, "a", 0), Enemy(12, "b", 2), Enemy(12, "c", 1)}, "(12,1)(12,2)(30,0)"},
        {"the same look twice keeps the first met", {first, Enemy(21, "slime", 1)}, "(20,1)"},
        {"one resource in two elements is two", {Enemy(20, "slime", 1), Enemy(21, "slime", 2)}, "(20,1)(21,2)"},
    };
    // Sameness means resource and element together, not id. In the first case both enemies with id
    // 12 stay, since "b" and "c" are different resources; in the second, ids 20 and 21 collapse
    // into 20 because both are slimes of element 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = managed::New<QuestStageDetailView::EnemyList>();
        for (MEnemy* e : c.spawned) list->Add(e);
        // Each case also gets a null entry, and no expected text has a place for it: nulls have to
        // be dropped before sorting.
        list->Add(nullptr);
        EXPECT_EQ(Describe(QuestStageDetailView::DistinctEnemies(list)), c.expected);
    }
    auto* comparer = managed::New<EnemyComparer>();
    MEnemy* none = nullptr;
    EXPECT_TRUE(comparer->Equals(first, first));
    // A null on either side is unequal to an enemy and must not be read from.
    EXPECT_FALSE(comparer->Equals(first, none));
    EXPECT_FALSE(comparer->Equals(none, first));
    // The hash uses the resource alone. Two slimes of different elements thus share a hash and are
    // told apart by Equals, which keeps the rule that equal enemies have equal hashes.
    EXPECT_EQ(comparer->GetHashCode(first), S("slime")->GetHashCode());
}

TEST_F(QuestStageDetailTest, TheMainLayoutShowsItsMissionsAndStageAndWritesThePreparationParameter) {
    Vantor::Model::QuestStage* stage = StageOf(12);
    ASSERT_NE(stage, nullptr);
    // The popup takes its input from the parameter stored under its own scene, so this has to be
    // filled and stored before the view is initialized.
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    auto* flags = managed::New<System::Collections::Generic::List<bool>>();
    // One flag per mission, in order. The pattern true, false, true makes a star that reads its
    // neighbour's flag visible.
    flags->Add(true);
    flags->Add(false);
    flags->Add(true);
    parameter->Set<System::String*>("quest_type", S("Main"));
    parameter->Set<MMainQuest*>("current_quest", MMainQuest::LoadFromPK(12));
    // Main and event difficulty differ so that the sprite shows which was used: "mode_hard" here,
    // "mode_veryhard" for the event layout.
    parameter->Set<Level>("main_difficulty", Level::Hard);
    parameter->Set<Level>("event_difficulty", Level::Nightmare);
    parameter->Set<Vantor::Model::QuestStage*>("questStage", stage);
    parameter->Set<System::String*>("progression", S("Stage 12"));
    parameter->Set<System::String*>("mission1", S("Clear"));
    parameter->Set<System::String*>("clear_time", S("02:00"));
    parameter->Set<System::Object*>("cleared_stage_missions", flags);
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageDetail, parameter);

    QuestStageDetailView* view = MakeView();
    // The result is ignored, because completion still waits for the main visual. Texts, stars and
    // sprites are already in place by then, so they can be checked straight away.
    Fill(view);
    EXPECT_EQ(U(view->mission1Star->get_spriteName()), "star_on");
    EXPECT_EQ(U(view->mission2Star->get_spriteName()), "star_off");
    EXPECT_EQ(U(view->mission3Star->get_spriteName()), "star_on");
    EXPECT_EQ(U(view->difficultySprite->get_spriteName()), "mode_hard");
    EXPECT_EQ(U(view->attrSprite->get_spriteName()), "ch_element_3_m");
    EXPECT_EQ(U(view->clearTime->get_text()), "02:00");
    EXPECT_EQ(U(view->progression->get_text()), "Stage 12");
    EXPECT_FALSE(view->eventVisualsObj->get_activeSelf());
    EXPECT_TRUE(view->mainVisualsObj->get_activeSelf());

    // Moving on writes a second parameter, stored under QuestStageSelect and not under the popup's
    // own scene, and then asks for the preparation level.
    view->QuestPrepareButtonClicked();
    Vantor::Model::SceneParameter* prepare = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    EXPECT_EQ(prepare->Get<MMainQuest*>("current_quest")->get_Id(), 12);
    // The difficulties written on are the remembered selections, not the popup's own.
    EXPECT_EQ(prepare->Get<Level>("main_difficulty", Level::Normal), Level::Hard);
    // Normal is only the fallback for a missing entry. As it differs from the expected value, the
    // check can't pass without the entry having been written.
    EXPECT_EQ(prepare->Get<Level>("event_difficulty", Level::Normal), Level::Nightmare);
    EXPECT_EQ(U(prepare->Get<System::String*>("quest_type")), "Main");
    // The element travels on as a finished sprite name, the same one the popup shows.
    EXPECT_EQ(U(prepare->Get<System::String*>("quest_stage_element_sprite_name")), "ch_element_3_m");
    EXPECT_TRUE(prepare->Get<bool>("stage_mission1_clear_flg"));
    // The fallback is true here, so a false can only come from the stored flag of the second
    // mission.
    EXPECT_FALSE(prepare->Get<bool>("stage_mission2_clear_flg", true));
    EXPECT_TRUE(prepare->Get<bool>("stage_mission3_clear_flg"));
    EXPECT_EQ(U(prepare->Get<System::String*>("stage_mission1_text")), "Clear");
    EXPECT_EQ(U(prepare->Get<System::String*>("quest_progression")), "Stage 12");
    // The level request may come some frames after the click, so the test runs frames until it
    // sees it.
    Pump([&] { return LevelRequested("QuestSelectPrepare"); });
}

TEST_F(QuestStageDetailTest, AWeeklyQuestUsesTheEventItemAndDifficultyAndUnknownKindsStillEnd) {
    // The weekly quest's item with empty progress, id and schedule lists; the layout has to cope
    // with having no records at all.
    auto* item = managed::New<EventItem>(Vantor::Model::Orvels::MWeeklyQuest::LoadFromPK(12),
                                         managed::New<EventItem::ProgressList>(), managed::New<EventItem::IntList>(),
                                         managed::New<EventItem::ScheduleList>(), false);
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    parameter->Set<System::String*>("quest_type", S("Weekly"));
    // The main quest and its difficulty are supplied as well, so a view that took the wrong pair
    // would show "mode_hard".
    parameter->Set<MMainQuest*>("current_quest", MMainQuest::LoadFromPK(12));
    parameter->Set<EventItem*>("event_current_quest", item);
    parameter->Set<Level>("main_difficulty", Level::Hard);
    parameter->Set<Level>("event_difficulty", Level::Nightmare);
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageDetail, parameter);
    QuestStageDetailView* view = MakeView();
    Fill(view);
    EXPECT_EQ(U(view->difficultySprite->get_spriteName()), "mode_veryhard");
    EXPECT_FALSE(view->mainVisualsObj->get_activeSelf());
    EXPECT_TRUE(view->eventVisualsObj->get_activeSelf());
    // No stage: nothing listed, the element unchanged; no flags: every star off.
    EXPECT_EQ(view->gridEnemies->get_transform()->get_childCount(), 0);
    // The sprite name is still null because nothing has ever set it: without a stage there is no
    // element to show.
    EXPECT_EQ(view->attrSprite->get_spriteName(), nullptr);
    EXPECT_EQ(U(view->mission1Star->get_spriteName()), "star_off");

    // A kind none of the four names: no layout, and the set-up ends at once.
    parameter->Set<System::String*>("quest_type", S("Daily"));
    // Only the quest type changes; everything else from the weekly case is still in the parameter,
    // so the type alone decides that no layout is chosen.
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageDetail, parameter);
    // True means the completion ran inside Initialize. With no layout there is no visual to wait
    // for, and a set-up that waited anyway would leave the caller hanging.
    EXPECT_TRUE(Fill(MakeView()));
}

// This world's asset host has none of the pictures, and the raw-image loader never answers a failed one: both
// layouts wait VisualWaitSeconds of game time for their visual, then end the set-up once, without a picture.
TEST_F(QuestStageDetailTest, AVisualThatNeverArrivesEndsTheSetUpAfterItsWait) {
    auto* item = managed::New<EventItem>(Vantor::Model::Orvels::MWeeklyQuest::LoadFromPK(12),
                                         managed::New<EventItem::ProgressList>(), managed::New<EventItem::IntList>(),
                                         managed::New<EventItem::ScheduleList>(), false);
    // Each type gets its own view, counter and start time, so the second round can't inherit a
    // completion from the first. The event item is stored in both rounds, though only the weekly
    // layout needs it.
    for (const char* type : {"Main", "Weekly"}) {
        SCOPED_TRACE(type);
        Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
        parameter->Set<System::String*>("quest_type", S(type));
        parameter->Set<MMainQuest*>("current_quest", MMainQuest::LoadFromPK(12));
        parameter->Set<EventItem*>("event_current_quest", item);
        SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageDetail, parameter);
        QuestStageDetailView* view = MakeView();
        int completions = 0;
        // Taken before Initialize, so that the measured span includes the whole wait.
        const double start = GameTime();
        view->Initialize(managed::NewDelegate<System::Action>([&completions] { ++completions; }));
        // Runs to one second before the end of the wait and checks that nothing has completed yet.
        // The limit of 3000 frames keeps the loop from running forever if game time stands still.
        FramesUntil([&] { return GameTime() - start >= QuestStageDetailView::VisualWaitSeconds - 1.0; }, 3000);
        EXPECT_EQ(completions, 0) << "still waiting for the visual";
        Pump([&] { return completions > 0; });
        // Confirms that it was the wait that ended the set-up and not some earlier path; the 0.1
        // allows for small differences in timing.
        EXPECT_GE(GameTime() - start, QuestStageDetailView::VisualWaitSeconds - 0.1);
        // The condition is never true, so all 120 frames run. A completion fired a second time in
        // that span would raise the count to 2.
        FramesUntil([] { return false; }, 120);
        EXPECT_EQ(completions, 1);
        // Neither layout may be left with a picture, the chosen one included, since the set-up
        // ended by time alone.
        EXPECT_EQ(view->mainVisual->get_mainTexture(), nullptr);
        EXPECT_EQ(view->eventVisual->get_mainTexture(), nullptr);
    }
}

}  // namespace
}  // namespace quest_stage_detail_tests
