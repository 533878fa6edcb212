// The stage select's view and scene made in code over master rows the suite writes and the loopback game server:
// platform places and roads, the set-up steps, area moves gated by the previous area's clear, the difficulty
// button, taps on stages (the detail popup, a theater-only stage asked first once cleared), a newly reached stage
// of another section, the present badge, position texts read defensively, and the scene's request and its
// parameters or its error popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Input/InputManager.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace quest_stage_select_view_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::AllQuestStateResponse;
using Vantor::Model::CurrentMainQuest;
using namespace Vantor::Menus::QuestStageSelect;

// Progress entries "id:n" (cleared on normal), "id:b" (normal and hard) or "id:-" (reached).
std::string StateJson(const std::vector<std::string>& entries, const std::string& events = "") {
    // Builds the body by hand, so the entries must be well formed: "1:n" becomes quest_id 1 with
    // normal true and hard false, "2:b" sets both flags, and "3:-" leaves both false while the
    // stage still appears among the progresses. A stage that is not listed has no progress entry
    // at all, which differs from "id:-".
    std::string progresses;
    for (const std::string& entry : entries) {
        const size_t colon = entry.find(':');
        // Only "-" leaves normal uncleared and only "b" sets hard; any other mark counts as
        // cleared on normal. An entry without a colon would be taken whole as both id and mark,
        // because npos + 1 wraps to 0.
        const std::string mark = entry.substr(colon + 1);
        if (!progresses.empty()) progresses += ",";
        progresses += R"({"quest_id":)" + entry.substr(0, colon) + R"(,"has_cleared_normal":)" +
                      (mark != "-" ? "true" : "false") + R"(,"has_cleared_hard":)" + (mark == "b" ? "true" : "false") +
                      R"(,"stage_missions":{"normal":[],"hard":[],"nightmare":[]}})";
    }
    // A non-empty events text is pasted in unchanged as the value of "event", so it has to be a
    // complete JSON object with its own braces.
    const std::string event = events.empty() ? R"({"limited":{},"guerrilla":{},"weekly":{}})" : events;
    // The opened section and the rate of 30 for section 1 on normal are fixed whatever the entries
    // say; the scene test at the end reads that 30 back.
    return R"({"main":{"opened_sections":[1],"progresses":[)" + progresses +
           R"(],"mission_complete_rate":{"normal":{"1":30},"hard":{},"nightmare":{}},"friends_following":[],)"
           R"("exp_up_item":{}},"event":)" +
           event + "}";
}
// Parses the body straight into a response, so a test can hand it to the view without the game
// server taking part.
AllQuestStateResponse* State(const std::vector<std::string>& entries, const std::string& events = "") {
    return AllQuestStateResponse::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(StateJson(entries, events).c_str())));
}

// Each test gets a fresh world with the master rows, a view model and a command. Views are made by
// the tests themselves, and a second Open in one test adds another view while the CurrentMainQuest
// values and stored places carry over from the first.
class QuestStageSelectViewTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    // The base world has to be up before the master rows are written and managed objects are made.
    // Difficulty and section are static state that an earlier test may have changed, so both are
    // put back to normal and section 1 here.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(questselecttest::QuestMaster());
        CurrentMainQuest::set_CurrentDifficulty(0);
        CurrentMainQuest::set_CurrentSection(1);
        // The templates hang below an inactive parent, which keeps them inactive in the hierarchy
        // while they serve only to be copied.
        prefabs_.Reset(Child(nullptr, "Prefabs"));
        prefabs_->SetActive(false);
        viewModel_.Reset(managed::New<QuestStageSelectViewModel>());
        command_.Reset(managed::New<QuestStageSelectCommand>(viewModel_.Get()));
    }
    void TearDown() override {
        // The team list is static as well. A list left by the theater test would give the next
        // test a main team, and the set-up steps depend on whether there is one.
        Vantor::Common::User::set_Teams(nullptr);
        // The prefab root is let go while the world still exists, before the base class takes it
        // down.
        prefabs_.Reset(nullptr);
        UserWorldTestOf::TearDown();
    }

    // Makes the smallest platform the view can copy: every reference the component holds is
    // filled, and the digit template is a child of the platform itself, so it belongs to the same
    // object tree.
    GameObject* PlatformPrefab() {
        GameObject* root = Child(prefabs_.Get(), "Platform");
        auto* platform = root->AddComponent<QuestStageSelectPlatform>();
        platform->platformSprite = Part<UISprite>(root, "Stand");
        platform->platformNumberGrid = Part<UIGrid>(root, "Number");
        GameObject* digit = Child(root, "Digit");
        digit->AddComponent<UISprite>();
        platform->platformNumberPrefab = digit;
        platform->clearSprite = Part<UISprite>(root, "Clear");
        return root;
    }
    // Like the platform template, but with the road's sprite, its panel, the container for the
    // lines and one template for each line colour.
    GameObject* RoadPrefab() {
        GameObject* root = Child(prefabs_.Get(), "Road");
        auto* road = root->AddComponent<QuestPlatformRoadView>();
        road->roadSprite = Part<UISprite>(root, "Sprite");
        road->roadPanel = Part<UIPanel>(root, "Panel");
        road->linesContainer = Child(root, "Lines")->get_transform();
        road->blueLine = Child(root, "Blue");
        road->yellowLine = Child(root, "Yellow");
        return root;
    }
    // The view as the level lays it out: anchors 1000 apart, the strip with its two containers, the arrows, the
    // difficulty button, the progress strip and the badge.
    QuestStageSelectView* MakeView() {
        GameObject* root = Child(nullptr, "QuestStageSelect");
        auto* view = root->AddComponent<QuestStageSelectView>();
        view->leftAnchor = Child(root, "LeftAnchor")->get_transform();
        // The distance between the anchors is the width of one area. With -500 and 500 it is 1000,
        // which is why area 2's platform is expected at x 1000 and the strip at -1000 when that
        // area is shown.
        view->leftAnchor->set_localPosition(Vector3{-500.0f, 0.0f, 0.0f});
        view->rightAnchor = Child(root, "RightAnchor")->get_transform();
        view->rightAnchor->set_localPosition(Vector3{500.0f, 0.0f, 0.0f});
        view->mapPanelContainer = Child(root, "Map");
        view->platformsContainer = Child(view->mapPanelContainer.Get(), "Platforms")->get_transform();
        view->roadsContainer = Child(view->mapPanelContainer.Get(), "Roads")->get_transform();
        view->leftArrow = Child(root, "LeftArrow");
        view->rightArrow = Child(root, "RightArrow");
        view->difficultyIconSprite = Part<UISprite>(root, "DifficultyIcon");
        // The resting place of the icon is chosen away from zero so that its shift can be
        // measured: 40 when locked and 40 + 12 = 52 when the next difficulty is playable.
        view->difficultyIconSprite->get_transform()->set_localPosition(Vector3{40.0f, 10.0f, 0.0f});
        view->difficultyChangeButtonSprite = Part<UISprite>(root, "DifficultyButton");
        view->difficultyNameLabel = Part<UILabel>(root, "DifficultyName");
        view->title = Part<UILabel>(root, "Title");
        view->disableColliderObj = Child(root, "Blocker");
        view->disableBgColliderObj = Child(root, "BgBlocker");
        view->presentBoxBadge = Part<UISprite>(root, "Badge");
        // The count label is a child of the badge named "Count", and the badge test looks it up by
        // that name.
        Part<UILabel>(view->presentBoxBadge->get_gameObject(), "Count");
        view->platformPrefab = PlatformPrefab();
        view->roadPrefab = RoadPrefab();
        return view;
    }
    // Initialize and the quest state's answer, the steps the view ended kept in order.
    QuestStageSelectView* Open(AllQuestStateResponse* state) {
        // Every call makes a new view but uses the same view model and command. The step list is
        // emptied before Initialize, because the callback may already report steps during that
        // call.
        QuestStageSelectView* view = MakeView();
        steps_.clear();
        view->Initialize(viewModel_.Get(), command_.Get(),
                         managed::NewDelegate<QuestStageSelectView::EndCallback>(
                             [this](System::String* step) { steps_.push_back(U(step)); }));
        // Stands in for the request's success callback. It comes after Initialize, which gives the
        // view its model, command and end callback.
        view->QuestStateSuccess(state);
        return view;
    }
    static std::vector<std::string> Places(QuestStageSelectView* view) {
        std::vector<std::string> out;
        // Lists the platforms in the view's own order, which runs across the areas. The casts cut
        // the fraction off towards zero, so the expected texts hold whole numbers.
        for (int32_t i = 0; i < view->allPlatforms->get_Count(); ++i) {
            const Vector3 at = view->allPlatforms->get_Item(i)->get_transform()->get_localPosition();
            out.push_back(std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        }
        return out;
    }

    managed::Handle<GameObject> prefabs_;
    managed::Handle<QuestStageSelectViewModel> viewModel_;
    managed::Handle<QuestStageSelectCommand> command_;
    // Names of the set-up steps in the order the view ended them; Open clears the list, so it
    // describes the latest view only.
    std::vector<std::string> steps_;
};

// The engine's pointer position, set by the test.
class Pointer {
  public:
    // The class factory has to be registered before the manager can be created, and it is kept as
    // a member so that it lasts as long as the manager does.
    Pointer() : factory_(std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>())) {
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
        // Touches left from earlier input are dropped, both here and in the destructor, so that
        // the position set through At is the only pointer input.
        ios::ClearFrameTouches();
    }
    ~Pointer() {
        ios::ClearFrameTouches();
        // The global slot is emptied before the manager is destroyed, so nothing can reach a dead
        // object through it. The factory goes last, since members are destroyed after the
        // destructor's body has run.
        SetGlobalManagerAt(kInputManager, nullptr);
        DestroySingleObject(input_);
    }
    void At(float x, float y) { input_->SetMousePosition(x, y); }

  private:
    std::unique_ptr<ScopedClassFactory> factory_;
    InputManager* input_ = nullptr;
};

TEST_F(QuestStageSelectViewTest, AFlickMovesOnlyWhenLongerThan100PixelsAndQuickerThanTheLimit) {
    // Both stages of area 1 are cleared, so area 2 is open and a refused flick can only be due to
    // its distance or its time.
    QuestStageSelectView* view = Open(State({"1:n", "2:n"}));
    Pointer pointer;
    const struct {
        float dx, seconds;
        int area;
    } cases[] = {
        {-100.0f, 0.1f, 1},  // exactly the distance: nothing
        {-150.0f, 0.4f, 1},  // too slow
        {-101.0f, 0.2f, 2},  // leftward: the next area
        {101.0f, 0.2f, 1},   // rightward: back
        {101.0f, 0.2f, 1},   // no area before the first
    };
    // The cases share one view and build on each other: the third moves to area 2, the fourth
    // returns to area 1, and the fifth then tries to leave area 1 to the left. Reordering them
    // changes the expected areas.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " in " + std::to_string(c.seconds));
        pointer.At(500.0f, 300.0f);
        view->BackgroundPress();
        // Advances the clock between press and release by the flick's duration, so the view
        // measures exactly that time.
        Frame(c.seconds);
        pointer.At(500.0f + c.dx, 300.0f);
        view->BackgroundRelease();
        EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), c.area);
        // The start time returns to zero after every release, refused flicks included, so an old
        // press cannot count towards the next flick.
        EXPECT_EQ(view->flickStartTime, 0.0f);
        Frames(30);  // the slide ends
    }
}

TEST_F(QuestStageSelectViewTest, PlatformsSpreadOverTheirAreaWithRoadsBetweenNeighbours) {
    // Three stages in an area 1000 wide: 880 usable, 293 apart.
    EXPECT_EQ(QuestStageSelectView::PlatformX(1000, 1, 0, 3), -294);
    // The numbers are whole: 880 / 3 = 293, half of that is 146, and the usable range starts at
    // -440. So the first platform stands at -440 + 146 = -294, the second 293 further at -1, the
    // third at 292. Areas count from 1 and the index from 0; area 3 adds 2 * 1000, giving 1706.
    EXPECT_EQ(QuestStageSelectView::PlatformX(1000, 1, 1, 3), -1);
    EXPECT_EQ(QuestStageSelectView::PlatformX(1000, 1, 2, 3), 292);
    EXPECT_EQ(QuestStageSelectView::PlatformX(1000, 3, 0, 3), 1706);
    // An area without stages must not divide by zero; the result is then simply the left edge of
    // the usable range.
    EXPECT_EQ(QuestStageSelectView::PlatformX(1000, 1, 0, 0), -440);

    // With two stages each takes 880 / 2 = 440, so the centres are -220 and 220. The single stage
    // of area 2 stands in the middle of its area, at 0 + 1000.
    QuestStageSelectView* view = Open(State({"1:n"}));
    // Section 1: two stages in area 1, one in area 2; without a main team no leader is awaited.
    EXPECT_EQ(Places(view), (std::vector<std::string>{"-220,-110", "220,-30", "1000,-110"}));
    // Each named by its number in the section, across the areas.
    for (int32_t i = 0; i < view->allPlatforms->get_Count(); ++i)
        EXPECT_EQ(U(view->allPlatforms->get_Item(i)->get_gameObject()->get_name()), "Platform" + std::to_string(i + 1));
    EXPECT_EQ(steps_, (std::vector<std::string>{"QuestStageSelectViewInitialize", "TeamInitialize",
                                                "InstantiateCharacter", "OtherInitialize"}));
    // Three platforms need two roads, each from one platform to the next, and the second road
    // crosses the border between the areas.
    ASSERT_EQ(view->allRoads->get_Count(), 2);
    // The slope is atan(-80 / 780), about -5.86 degrees. Euler angles are read back between 0 and
    // 360, hence the subtraction from 360.
    const Vector3 road = view->allRoads->get_Item(1)->get_transform()->get_localEulerAngles();
    EXPECT_NEAR(road.z, 360.0f - 5.86f, 0.01f);                            // from (220, -30) down to (1000, -110)
    EXPECT_EQ(view->allRoads->get_Item(0)->roadSprite->get_width(), 447);  // sqrt(440^2 + 80^2), truncated
    EXPECT_EQ(view->maxAreaNo, 2);
    EXPECT_EQ(view->openedAreaNo, 1);  // the second stage is playable, the third not
    // Turns an area and a stage within it into the number across the whole section: area 1 holds
    // two stages, so area 2's first is 3. An area that does not exist gives -1.
    EXPECT_EQ(view->GetSelectAllPlatformNumber(2, 1), 3);
    EXPECT_EQ(view->GetSelectAllPlatformNumber(3, 1), -1);
    EXPECT_EQ(U(view->title->get_text()), "Section One");
    EXPECT_EQ(
        U(SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect)->Get<System::String*>("quest_type")),
        "Main");
}

TEST_F(QuestStageSelectViewTest, TheNextAreaOpensOnlyOnceThePreviousAreasLastStageIsCleared) {
    // Stage 2 is the last of area 1 and is reached but not cleared, which is not enough to open
    // area 2.
    QuestStageSelectView* locked = Open(State({"1:n", "2:-"}));
    EXPECT_FALSE(locked->HasNextArea(2));
    EXPECT_FALSE(locked->rightArrow->get_activeSelf());
    EXPECT_FALSE(locked->leftArrow->get_activeSelf());
    // The handler is called although its arrow is hidden, so it has to check the gate itself and
    // leave the area as it was.
    locked->RightArrowPressed();
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);

    QuestStageSelectView* view = Open(State({"1:n", "2:n"}));
    EXPECT_TRUE(view->HasNextArea(2));
    EXPECT_FALSE(view->HasNextArea(3));  // no third area
    EXPECT_TRUE(view->rightArrow->get_activeSelf());
    view->RightArrowPressed();
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 2);
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 1);  // moving right selects the first stage
    // The current area and stage are checked right after the press, but the view's own quest is
    // waited for over the frames of the slide. Quest 3 is the only stage of area 2.
    ASSERT_TRUE(FramesUntil([&] { return view->currentQuest->get_Id() == 3; }, 200));
    // The strip moves against the areas: to bring area 2, laid out around x 1000, into view, the
    // container goes to -1000.
    EXPECT_EQ(view->mapPanelContainer->get_transform()->get_localPosition().x, -1000.0f);
    EXPECT_TRUE(view->leftArrow->get_activeSelf());
    EXPECT_FALSE(view->rightArrow->get_activeSelf());
    view->LeftArrowPressed();
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 2);  // moving left selects the last stage
    ASSERT_TRUE(FramesUntil([&] { return view->currentQuest->get_Id() == 2; }, 200));
    EXPECT_EQ(view->mapPanelContainer->get_transform()->get_localPosition().x, 0.0f);
}

TEST_F(QuestStageSelectViewTest, TheDifficultyButtonReachesTheNextPlayableDifficultyOrExplainsWhy) {
    // Builds a map holding only the given levels, so the cases can tell a level that is missing
    // from one that is present but false.
    const auto map = [](std::vector<std::pair<Level, bool>> entries) {
        auto* m = managed::New<PlayableMap>();
        for (auto [level, value] : entries) m->set_Item(level, value);
        return m;
    };
    struct Case {
        Level from;
        PlayableMap* playable;
        Level to;
    };
    // From normal only hard is tried, so a playable nightmare does not help when hard is closed.
    // From hard, nightmare comes first and normal is the fallback; from nightmare, normal comes
    // first and hard is the fallback. With nothing playable, or no map at all, the difficulty
    // stays as it is.
    const Case cases[] = {
        {Level::Normal, map({{Level::Hard, true}}), Level::Hard},
        {Level::Normal, map({{Level::Hard, false}, {Level::Nightmare, true}}), Level::Normal},
        {Level::Hard, map({{Level::Normal, true}, {Level::Nightmare, true}}), Level::Nightmare},
        {Level::Hard, map({{Level::Normal, true}}), Level::Normal},
        {Level::Hard, map({}), Level::Hard},
        {Level::Nightmare, map({{Level::Normal, false}, {Level::Hard, true}}), Level::Hard},
        {Level::Nightmare, map({{Level::Normal, true}, {Level::Hard, true}}), Level::Normal},
        {Level::Nightmare, nullptr, Level::Nightmare},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestStageSelectView::NextDifficulty(c.from, c.playable), c.to) << int(c.from);

    // Hard in a section whose normal is closed too: the lock at rest and the open condition explained.
    CurrentMainQuest::set_CurrentSection(2);
    // Difficulties are stored as numbers here: 0 is normal, 1 is hard and 2 is nightmare.
    CurrentMainQuest::set_CurrentDifficulty(1);
    QuestStageSelectView* view = Open(State({"1:n", "2:-"}));
    EXPECT_EQ(U(view->difficultyIconSprite->get_spriteName()), "ico_lock_s");
    EXPECT_EQ(view->difficultyIconSprite->get_transform()->get_localPosition().x, 40.0f);
    EXPECT_EQ(U(view->difficultyChangeButtonSprite->get_spriteName()), "bt_modeswitch_hard");
    view->OnDifficultyChangeToggleButtonClick();
    Settle();
    // The popup names the current difficulty and the one it would have moved to, and the stored
    // difficulty must stay at 1.
    EXPECT_EQ(Popup().message, "From Hard to Very hard");
    EXPECT_EQ(CurrentMainQuest::get_CurrentDifficulty(), 1);
    ClearPopups();
    CurrentMainQuest::set_CurrentSection(1);

    // Every stage cleared on normal and hard: nightmare opens, the icon moves 12 to the right and the button
    // reloads the screen on it at its remembered place.
    CurrentMainQuest::set_CurrentDifficulty(1);
    // Stores a place in area 2 for nightmare ahead of the click, so that the area 2 found
    // afterwards can only come from the remembered place and not from the default first stage.
    Vantor::Common::PlayerPrefsManager::SetQuestLastPositions(1, 2, 1, 2);
    QuestStageSelectView* open = Open(State({"1:b", "2:b", "3:b"}));
    EXPECT_EQ(U(open->difficultyIconSprite->get_spriteName()), "ico_change");
    EXPECT_EQ(open->difficultyIconSprite->get_transform()->get_localPosition().x, 52.0f);
    open->OnDifficultyChangeToggleButtonClick();
    EXPECT_EQ(CurrentMainQuest::get_CurrentDifficulty(), 2);
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 2);
    // The new difficulty also goes into the scene's parameter, where the reloaded screen finds it.
    // The default passed to Get is normal, so a missing entry would fail the check.
    EXPECT_EQ(SceneManager::get_Instance()
                  ->GetParameter(Scenes::QuestStageSelect)
                  ->Get<Level>("main_difficulty", Level::Normal),
              Level::Nightmare);
    CurrentMainQuest::set_CurrentDifficulty(0);
}

TEST_F(QuestStageSelectViewTest, ATapSavesThePlaceAndOpensTheDetailOrAsksBeforeReplayingATheater) {
    QuestStageSelectView* view = Open(State({"1:n"}));
    // The argument is the stage's number within the shown area, counted from 1, not an index into
    // allPlatforms.
    view->PlatformHasBeenClicked(2);
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 2);
    // Places are kept per section and difficulty and read as section-area-stage, so "1-1-2" is
    // section 1, area 1, stage 2.
    EXPECT_EQ(U(Vantor::Common::PlayerPrefsManager::GetQuestLastPosition(1, 0)), "1-1-2");
    Vantor::Model::SceneParameter* detail = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    ASSERT_NE(detail->Get<Vantor::Model::Orvels::MMainQuest*>("current_quest"), nullptr);
    EXPECT_EQ(detail->Get<Vantor::Model::Orvels::MMainQuest*>("current_quest")->get_Id(), 2);

    // Section 2 opens with its theater-only stage once section 1 is cleared.
    auto* teams = managed::New<Vantor::Common::User::TeamList>();
    teams->Add(Vantor::Model::TeamModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":12,"is_main":1,"characters":[]})")), 0));
    Vantor::Common::User::set_Teams(teams);
    CurrentMainQuest::set_CurrentSection(2);
    Server().Answer("main_quest/play",
                    gameapitest::SignedBody(R"({"player":{"id":1},"play_log_id":5,"exp_up_item":{}})"));
    // Once cleared it asks first (taken before a first visit, whose play moves on to the theater screen).
    QuestStageSelectView* again = Open(State({"1:n", "2:n", "3:n", "4:n"}));
    // Quest 4 is the first stage of section 2; listing it as cleared is what makes the tap ask
    // before playing.
    ASSERT_TRUE(again->allPlatforms->get_Item(0)->get_IsClear());
    again->PlatformHasBeenClicked(1);
    Settle();
    EXPECT_TRUE(Popup().shown);
    // Nothing may be sent while the question is open; the play request goes out only after the
    // right button is pressed.
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 0u);
    PressRight();
    Pump([&] { return Server().RequestCount("main_quest/play") == 1; });
    ClearPopups();

    // Without an entry for quest 4 the stage counts as a first visit. The request count keeps
    // adding up over the test, so one more play makes it 2, and no popup may appear.
    QuestStageSelectView* first = Open(State({"1:n", "2:n", "3:n"}));
    first->PlatformHasBeenClicked(1);
    Pump([&] { return Server().RequestCount("main_quest/play") == 2; });
    EXPECT_FALSE(Popup().shown);
}

TEST_F(QuestStageSelectViewTest, ATapOnANeighbouringAreasPlatformSlidesThereAndOpensThatStage) {
    // Area 1 shown; area 2's first platform (the section's third, number 1 in its area) is playable.
    QuestStageSelectView* view = Open(State({"1:n", "2:n", "3:-"}));
    ASSERT_EQ(view->allPlatforms->get_Count(), 3);
    ASSERT_EQ(CurrentMainQuest::get_CurrentArea(), 1);
    QuestStageSelectPlatform* third = view->allPlatforms->get_Item(2);
    ASSERT_TRUE(third->get_IsEnablePlatform());
    // Goes through the platform's own click, unlike PlatformHasBeenClicked, which takes only a
    // stage number. Number 1 exists in both areas, so the platform's area has to be taken into
    // account to reach quest 3 instead of quest 1.
    third->OnPlatformClick();
    Vantor::Model::SceneParameter* detail = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    // Reads the quest handed to the detail scene, or 0 while there is none. The parameter is
    // fetched once, so the waiting relies on the view writing into this same object.
    const auto opened = [&] {
        auto* quest = detail->Get<Vantor::Model::Orvels::MMainQuest*>("current_quest");
        return quest != nullptr ? quest->get_Id() : 0;
    };
    ASSERT_TRUE(FramesUntil([&] { return opened() != 0; }, 200));
    EXPECT_EQ(opened(), 3) << "the tapped stage, not the current area's first";
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 2);
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 1);
    EXPECT_EQ(view->mapPanelContainer->get_transform()->get_localPosition().x, -1000.0f);
    EXPECT_EQ(U(Vantor::Common::PlayerPrefsManager::GetQuestLastPosition(1, 0)), "1-2-1");

    // Opened again at that place: the previous area's second platform slides back, then a platform of the shown
    // area opens its own stage at once.
    QuestStageSelectView* again = Open(State({"1:n", "2:n", "3:-"}));
    // The new view starts in area 2 because the earlier tap stored "1-2-1" for this section and
    // difficulty.
    ASSERT_EQ(CurrentMainQuest::get_CurrentArea(), 2);
    again->allPlatforms->get_Item(1)->OnPlatformClick();
    ASSERT_TRUE(FramesUntil([&] { return opened() == 2; }, 200));
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);
    EXPECT_EQ(again->mapPanelContainer->get_transform()->get_localPosition().x, 0.0f);
    // The platform lies in the area already shown, so no slide is needed and the result is checked
    // without running any frames.
    again->allPlatforms->get_Item(0)->OnPlatformClick();
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);
}

TEST_F(QuestStageSelectViewTest, ANewStageOfAnotherSectionOpensTheWorldMapOnThatSection) {
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    // Names section 2, area 1, stage 1 while section 1 is the current one, so the new stage has no
    // platform in the view being opened.
    parameter->Set<System::String*>("new_quest_pos", S("2-1-1"));
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, parameter);
    QuestStageSelectView* view = Open(State({"1:n", "2:n", "3:n"}));
    EXPECT_FALSE(view->IsNewQuestOpen);
    EXPECT_EQ(view->newQuestOpenSection, 2);
    // The entry is used up when the view opens; if it stayed, the next visit would announce the
    // same stage again.
    EXPECT_FALSE(SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect)->Contains(S("new_quest_pos")));
    // Passes the section and the quest state on to the world map's parameter, which needs both to
    // show the newly opened section.
    view->CompletedAction();
    Vantor::Model::SceneParameter* map = SceneManager::get_Instance()->GetParameter(Scenes::QuestWorldMapPopup);
    EXPECT_EQ(map->Get<int32_t>("new_section_id"), 2);
    EXPECT_NE(map->Get<AllQuestStateResponse*>("quest_state"), nullptr);
}

// The badge counts the presents waiting, up to 99; a fuller box reads "99+" (a box of a hundred or more had read
// "99", fewer than it holds). Its count stands at the middle of the badge as it grows and shrinks again.
TEST_F(QuestStageSelectViewTest, ThePresentBadgeCountsUpTo99AndMoreReads99Plus) {
    // The badge works from the serialized parts alone, so neither Initialize nor a quest state is
    // needed.
    QuestStageSelectView* view = MakeView();
    UILabel* label =
        view->presentBoxBadge->get_transform()->Find(S("Count"))->get_gameObject()->GetComponent<UILabel>();
    // The width follows the number of characters: 40 for one, then 8 more for each further one, so
    // "42" takes 48 and "99+" takes 56. The last case returns to 7 after 120 to show that the
    // badge shrinks back to 40.
    const struct {
        int count;
        bool shown;
        int width;
        const char* text;
    } cases[] = {{0, false, 0, ""},      {5, true, 40, "5"},     {42, true, 48, "42"}, {99, true, 48, "99"},
                 {100, true, 56, "99+"}, {120, true, 56, "99+"}, {7, true, 40, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        view->SetPresentBoxBadge(c.count);
        EXPECT_EQ(view->presentBoxBadge->get_gameObject()->get_activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(view->presentBoxBadge->get_width(), c.width);
        EXPECT_EQ(U(label->get_text()), c.text);
        // The label sits half the badge's width to the left of its origin, for example at -28 for
        // a width of 56, so it has to be moved on every change of width.
        EXPECT_EQ(label->get_transform()->get_localPosition().x, -c.width / 2.0f);
    }
}

TEST_F(QuestStageSelectViewTest, PositionTextsOtherThanThreePositiveNumbersReadAsTheSectionsFirstStage) {
    const struct {
        const char* text;
        int section, area, stage;
        bool valid;
    } cases[] = {
        {"3-2-4", 3, 2, 4, true},
        {"1-1-1", 1, 1, 1, true},
        {"", 7, 1, 1, false},
        {"3-2", 7, 1, 1, false},
        {"3-2-4-1", 7, 1, 1, false},
        {"a-2-4", 7, 1, 1, false},
        {"0-2-4", 7, 1, 1, false},
        {"3--4", 7, 1, 1, false},
        {"-3-2-4", 7, 1, 1, false},
        {"3-2-4-", 7, 1, 1, false},
        {"99999999999-1-1", 7, 1, 1, false},
        {" 3-2-4", 7, 1, 1, false},
    };
    // The 7 is the fallback section and appears in every refused case. Reading is all or nothing:
    // "a-2-4" keeps neither its 2 nor its 4 but gives 7, 1, 1. Empty parts, as in "3--4" or after
    // a trailing dash, a leading space, zero, and a number beyond 32 bits are refused alike.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QuestPosition p = QuestPosition::Parse(S(c.text), 7);
        EXPECT_EQ(p.valid, c.valid);
        EXPECT_EQ(p.section, c.section);
        EXPECT_EQ(p.area, c.area);
        EXPECT_EQ(p.stage, c.stage);
    }
    // A place that was never given may arrive as null and must read as invalid; the cast gives the
    // null argument the string type.
    EXPECT_FALSE(QuestPosition::Parse(static_cast<System::String*>(nullptr), 7).valid);
    // A stored place that does not read opens the section at its first stage.
    MorvaEngine::PlayerPrefs::SetString(S("SectionId1Difficulty0"), S("garbage"));
    // The key written above belongs to section 1 on normal, the pair chosen in SetUp, so opening
    // the view reads the unreadable text.
    Open(State({"1:n"}));
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 1);
}

TEST_F(QuestStageSelectViewTest, TheSceneWritesTheStateAndPlayableMapsOrShowsTheErrorAndCompletes) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "error" : "success");
        if (fails)
            Server().Fail("current_quest_state/get_all_quests", 1234, "error_x");
        else
            Server().Answer("current_quest_state/get_all_quests", gameapitest::SignedBody(StateJson({"1:n", "2:n"})));
        QuestStageSelectView* view = MakeView();
        GameObject* go = Child(nullptr, "Scene");
        // The object stays inactive while the component is added and given its view, so that its
        // start-up, which sends the request, finds the view in place once the object is activated.
        go->SetActive(false);
        auto* scene = go->AddComponent<QuestStageSelectScene>();
        scene->questStageSelectView = view;
        go->SetActive(true);
        // The scene has to report completion in both rounds; after a failed request too, or
        // whoever waits for it would wait forever.
        Pump([&] { return scene->get_IsCompleted(); });
        if (fails) {
            Settle();
            const apitest::PopupView popup = Popup();
            EXPECT_EQ(popup.title, "Cannot Get Quest");
            EXPECT_EQ(popup.message, "ErrorCode: 1234");
            // The view is new in each round, so the platforms of the successful round cannot be
            // counted here.
            EXPECT_EQ(view->allPlatforms->get_Count(), 0);
            ClearPopups();
            continue;
        }
        EXPECT_EQ(view->allPlatforms->get_Count(), 3);
        for (Scenes s : {Scenes::QuestStageSelect, Scenes::EventQuestSelect, Scenes::QuestWorldMapPopup})
            EXPECT_NE(SceneManager::get_Instance()->GetParameter(s)->Get<AllQuestStateResponse*>("quest_state"),
                      nullptr);
        using SectionMap = System::Collections::Generic::Dictionary<int32_t, PlayableMap*>;
        auto* playable = SceneManager::get_Instance()
                             ->GetParameter(Scenes::QuestWorldMapPopup)
                             ->Get<SectionMap*>("main_playable_difficulty_dict");
        ASSERT_NE(playable, nullptr);
        // Starts as true so that a false afterwards proves the value came from the map: hard must
        // be listed for section 1, yet closed.
        bool hard = true;
        ASSERT_TRUE(playable->get_Item(1)->TryGetValue(Level::Hard, &hard));
        EXPECT_FALSE(hard);                                            // the third stage is not cleared
        EXPECT_FALSE(playable->get_Item(2)->get_Item(Level::Normal));  // section 1's last stage not reached
        using RateSections = System::Collections::Generic::Dictionary<int32_t, RateMap*>;
        auto* rates = SceneManager::get_Instance()
                          ->GetParameter(Scenes::QuestWorldMapPopup)
                          ->Get<RateSections*>("main_playable_difficulty_progress_dict");
        ASSERT_NE(rates, nullptr);
        // The rate is the server's figure for section 1 on normal, handed on unchanged from the
        // answer built by StateJson.
        EXPECT_EQ(rates->get_Item(1)->get_Item(Level::Normal), 30);
    }
}
}  // namespace
}  // namespace quest_stage_select_view_tests
