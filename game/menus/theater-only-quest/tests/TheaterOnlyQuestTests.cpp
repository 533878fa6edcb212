// The theater-only quest: the finish request against the loopback game server and what its answer stores
// for the stage select, the join of the theater's end and the answer in either order, the clear effect's
// timing with and without a first clear and with a tap that cuts its waits, the taps that leave; and the
// replay screen's refusal of ids that are not a theater.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/theater-only-quest/TheaterOnlyQuest.h"
#include "game/menus/theater-playing/TheaterPlayingScene.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace theateronlytest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::QuestBattleFinishResponse;
using namespace Vantor::Menus::TheaterOnlyQuest;

// Runs during static initialization, so physics is set up before the first test builds a collider.
// The bool exists just to give the lambda an initializer to run in, hence maybe_unused.
[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // the screen's tap area is a collider
    return true;
}();

// Holds one view model and command pair for the helpers below. A test that needs fresh state
// assigns new objects to model_ and command_ before it calls MakeView, because the view is wired
// to whatever pair is current at that moment.
class TheaterOnlyQuestTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        model_ = managed::New<TheaterOnlyQuestViewModel>();
        command_ = managed::New<TheaterOnlyQuestCommand>(model_);
        // The finish answer writes its marks into the stage select's parameter, so a new one is
        // stored here; otherwise marks left by an earlier test could be read back as this test's
        // result.
        SceneManager::get_Instance()->StoreParameter(
            Scenes::QuestStageSelect, managed::New<Vantor::Model::SceneParameter>(Scenes::QuestStageSelect));
    }
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent) go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // Builds by hand the object tree the view expects: an effect root with three parts under it
    // and a separate tap area. The fields have to be filled before Initialize, which already hides
    // the effect and moves the collider.
    TheaterOnlyQuestView* MakeView() {
        GameObject* root = managed::New<GameObject>(S("TheaterOnlyQuest"));
        auto* view = root->AddComponent<TheaterOnlyQuestView>();
        view->clearEffectRootObj = Child(root, "ClearEffect");
        view->uiItems = managed::Array<GameObject*>::New(3);
        for (int32_t i = 0; i < 3; ++i) (*view->uiItems)[i] = Child(view->clearEffectRootObj.Get(), "Part");
        view->endTapCollider = Child(root, "Tap")->AddComponent<MorvaEngine::BoxCollider>();
        view->Initialize(command_, model_);
        return view;
    }
    // The stage number is "1-2-1" whatever the arguments, so a test that then finds no mark proves
    // the command chose not to write it, not that the answer lacked it.
    static QuestBattleFinishResponse* Finished(bool first, int32_t prev, int32_t next) {
        auto* r = managed::New<QuestBattleFinishResponse>();
        r->set_IsFirstClear(first);
        r->set_PrevQuestId(prev);
        r->set_NextQuestId(next);
        r->set_NextStageNumber(S("1-2-1"));
        return r;
    }
    // Reads the part's own active flag, which does not depend on whether the effect root above it
    // is active.
    static bool Shown(TheaterOnlyQuestView* view, int32_t i) { return (*view->uiItems)[i]->get_activeSelf(); }
    // The view enables and disables the tap area by moving it: y is 9000 while taps must not reach
    // it and 0 once they may.
    static float TapHeight(TheaterOnlyQuestView* view) {
        return view->endTapCollider->get_transform()->get_localPosition().y;
    }
    Vantor::Model::SceneParameter* StageSelect() {
        return SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    }

    TheaterOnlyQuestViewModel* model_ = nullptr;
    TheaterOnlyQuestCommand* command_ = nullptr;
};

// A mark needs both a first clear and a next quest that differs from the previous one. 1 to 2 on a
// first clear marks the stage, 3 to 3 does not move on, and 1 to 2 on a repeat is not a first
// clear.
TEST_F(TheaterOnlyQuestTest, TheFinishAnswerMarksTheNextStageOnlyForAFirstClearThatMovesOn) {
    const struct {
        bool first;
        int32_t prev, next;
        bool marked;
    } cases[] = {{true, 1, 2, true}, {true, 3, 3, false}, {false, 1, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.prev) + "->" + std::to_string(c.next));
        // The first case leaves "1-2-1" behind, so without a new parameter the two unmarked cases
        // would read that value.
        SceneManager::get_Instance()->StoreParameter(
            Scenes::QuestStageSelect, managed::New<Vantor::Model::SceneParameter>(Scenes::QuestStageSelect));
        auto* model = managed::New<TheaterOnlyQuestViewModel>();
        auto* command = managed::New<TheaterOnlyQuestCommand>(model);
        command->OnSucceededApi(Finished(c.first, c.prev, c.next));
        // Finishing is reported in all three cases; the marks are the part that depends on the
        // answer's content.
        EXPECT_TRUE(model->get_HasFinishedApi()->get_Value());
        EXPECT_EQ(command->IsFirstClear(), c.first);
        EXPECT_EQ(U(StageSelect()->Get<System::String*>("new_quest_pos", nullptr)), c.marked ? "1-2-1" : "<null>");
        EXPECT_EQ(U(StageSelect()->Get<System::String*>("next_stage", nullptr)), c.marked ? "1-2-1" : "<null>");
    }
    // IsFirstClear has to cope with a response that is still null and answer false.
    EXPECT_FALSE(managed::New<TheaterOnlyQuestCommand>(model_)->IsFirstClear()) << "no answer yet";
}

TEST_F(TheaterOnlyQuestTest, TheRequestIsTheTheaterOnlyFinishAndAFailureOnlyLogs) {
    Server().Answer("main_quest/finish",
                    gameapitest::SignedBody(R"({"clear_time":{},"player":{"id":3},"is_first_clear":true,)"
                                            R"("prev_quest_id":1,"next_quest_id":2})"));
    command_->AccessFinishApi(42);
    // The request completes asynchronously, so the world is pumped until the success handler
    // raises the flag.
    Pump([&] { return model_->get_HasFinishedApi()->get_Value(); });
    const std::string sent = Server().Requests().back().Field("result_json");
    // The request's own form: the quest-battle requests send the theater-only result without a play log.
    EXPECT_EQ(sent, R"({"play_log_id":"42","clear":1,"destroyed_enemies":{},"destroyed_bosses":[],"clear_time":0})");
    // The stored answer is a first clear from 1 to 2, so these two checks show that the body went
    // through parsing and into OnSucceededApi, marks included.
    EXPECT_TRUE(command_->IsFirstClear());
    EXPECT_NE(StageSelect()->Get<System::String*>("next_stage", nullptr), nullptr);

    // The first command's view model already has HasFinishedApi set, so the failure needs its own
    // pair for the last check to mean anything.
    auto* model = managed::New<TheaterOnlyQuestViewModel>();
    auto* command = managed::New<TheaterOnlyQuestCommand>(model);
    Server().Fail("main_quest/finish", 2001, "error_quest");
    // The result is dropped on purpose: this call takes away lines logged so far, so the wait
    // below reacts to the failure's own line.
    DebugLines("Vantor.Menus.TheaterOnlyQuest.TheaterOnlyQuestCommand");
    command->AccessFinishApi(43);
    // Either a log line or a popup shows that the failure has been handled; the wait ends on
    // whichever comes first.
    Pump([&] { return !DebugLines("Vantor.Menus.TheaterOnlyQuest.TheaterOnlyQuestCommand").empty() || Popup().shown; });
    Settle();
    // After a failure the flag stays false, so the join with the theater's end is not completed by
    // it.
    EXPECT_FALSE(model->get_HasFinishedApi()->get_Value());
    ClearPopups();
}

TEST_F(TheaterOnlyQuestTest, TheClearEffectStartsWhenTheLaterOfTheTheaterAndTheAnswerArrives) {
    // Both orders must end in the same state, so the same checks run with the two signals swapped.
    for (bool theaterFirst : {true, false}) {
        SCOPED_TRACE(theaterFirst ? "theater first" : "answer first");
        model_ = managed::New<TheaterOnlyQuestViewModel>();
        command_ = managed::New<TheaterOnlyQuestCommand>(model_);
        TheaterOnlyQuestView* view = nullptr;
        // A managed exception during the setup is caught and turned into a value, so the assertion
        // can print its message and stack trace.
        System::Exception* raised = managed::CatchManaged([&] { view = MakeView(); });
        ASSERT_EQ(raised, nullptr) << raised->get_Message()->ToUTF8() << raised->get_StackTrace()->ToUTF8();
        EXPECT_FALSE(view->clearEffectRootObj->get_activeSelf());
        EXPECT_EQ(TapHeight(view), 9000.0f) << "out of reach";
        if (theaterFirst)
            model_->get_HasFinishedTheater()->set_Value(true);
        else
            command_->OnSucceededApi(Finished(false, 1, 1));
        // Three frames pass with one of the two signals present; nothing may start in them.
        Frames(3);
        EXPECT_FALSE(model_->get_HasEndTap()->get_Value());
        EXPECT_FALSE(view->clearEffectRootObj->get_activeSelf());
        if (theaterFirst)
            command_->OnSucceededApi(Finished(false, 1, 1));
        else
            model_->get_HasFinishedTheater()->set_Value(true);
        Frame();
        EXPECT_TRUE(model_->get_HasEndTap()->get_Value());
        EXPECT_TRUE(view->clearEffectRootObj->get_activeSelf());
        EXPECT_TRUE(Shown(view, 0));
        EXPECT_FALSE(Shown(view, 1)) << "a repeated clear shows the first part only";
        EXPECT_EQ(TapHeight(view), 0.0f);
        // Without a first clear there are no waits to sit through, so the effect has already ended
        // within this one frame.
        EXPECT_TRUE(view->endFlg);
        if (!theaterFirst) {
            // The effect is over at once: the first tap leaves.
            LevelRequested("QuestStageSelect");
            view->EndColliderTap();
            Settle(60);
            EXPECT_TRUE(LevelRequested("QuestStageSelect"));
        }
    }
}

// The effect's timeline on a first clear is: part 0 at once, a 0.6 s wait, part 1, a 0.2 s wait,
// part 2 and the end. A tap does not shorten a wait that is already running; it makes the later
// ones zero.
TEST_F(TheaterOnlyQuestTest, AFirstClearStampsAfterItsWaitsAndATapCutsTheWaitsNotYetBegun) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tapped in the first wait" : "untouched");
        model_ = managed::New<TheaterOnlyQuestViewModel>();
        command_ = managed::New<TheaterOnlyQuestCommand>(model_);
        TheaterOnlyQuestView* view = MakeView();
        command_->OnSucceededApi(Finished(true, 1, 2));
        // The answer came first, so this second signal is what starts the effect.
        model_->get_HasFinishedTheater()->set_Value(true);
        Frame(0.1);
        EXPECT_TRUE(Shown(view, 0));
        EXPECT_FALSE(Shown(view, 1));
        if (tap) {
            view->EndColliderTap();  // sets the skip only: the effect is not over
            EXPECT_FALSE(view->endFlg);
            // Called for its side effect: it clears an earlier scene request, so the check below
            // sees just what the second tap does.
            LevelRequested("QuestStageSelect");
            view->EndColliderTap();
            Frame(0.02);
            EXPECT_FALSE(LevelRequested("QuestStageSelect")) << "a tap before the effect's end does not leave";
        }
        // Untouched, the time is 0.1 + 20 * 0.02 = 0.5 s; in the tapped round one more 0.02 s
        // frame makes it 0.52 s. Both stay below 0.6 s.
        Frames(20, 0.02);  // 0.5 s: still inside the 0.6 s wait that had begun
        EXPECT_FALSE(Shown(view, 1));
        ASSERT_TRUE(FramesUntil([&] { return Shown(view, 1); }, 20));
        // Two frames later the cut wait has passed; the 0.2 s one has not.
        Frame(0.02);
        // About 0.04 s have passed since part 1 appeared, well short of 0.2 s, so part 2 can be
        // visible here just in the tapped round.
        Frame(0.02);
        EXPECT_EQ(Shown(view, 2), tap) << "the 0.2 s wait is cut to nothing after the tap";
        // Another 0.3 s take the untouched round past its 0.2 s wait, so both rounds end in the
        // same state.
        Frames(15, 0.02);
        EXPECT_TRUE(Shown(view, 2));
        EXPECT_TRUE(view->endFlg);
    }
}

TEST_F(TheaterOnlyQuestTest, TheReplayScreenPlaysNothingForIdsThatAreNoTheater) {
    using Vantor::Menus::TheaterPlaying::TheaterPlayingScene;
    GameObject* root = managed::New<GameObject>(S("TheaterPlaying"));
    auto* scene = root->AddComponent<TheaterPlayingScene>();
    scene->selectingPanel = Child(root, "Panel")->AddComponent<UIPanel>();
    scene->theaterIdLabel = Child(scene->selectingPanel->get_gameObject(), "Id")->AddComponent<UILabel>();
    // These cover an empty text, no digits, a number that equals the "no id" value, digits with a
    // trailing letter, and a leading space, which the parser does not skip.
    for (const char* typed : {"", "x", "0", "12x", " 7"}) {
        SCOPED_TRACE(typed);
        scene->theaterIdLabel->set_text(S(typed));
        scene->OnClickedPlay();  // no theater on this object: a play would fail
        EXPECT_EQ(U(scene->theaterIdLabel->get_text()), "");
        EXPECT_TRUE(scene->selectingPanel->get_gameObject()->get_activeSelf());
    }
    // Recreates the state during a play, panel hidden and id still typed, then calls the end
    // handler directly, with no theater involved.
    scene->selectingPanel->get_gameObject()->SetActive(false);
    scene->theaterIdLabel->set_text(S("9210"));
    scene->OnFinishedTheater();
    EXPECT_TRUE(scene->selectingPanel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(scene->theaterIdLabel->get_text()), "");
}

}  // namespace
}  // namespace theateronlytest
