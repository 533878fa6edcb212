// Moves between screens over fixture levels and popup prefabs: the back stack and the previous screen,
// the curtain covering before each level load and lifted by the new screen, popups stacking in their
// container (covered, framed back in, destroyed, the opener's callback with each popup's own bag), the
// transition callbacks, the forced changes and stack edits, and the error popup's way back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/World.h"
#include "game/common/tests/SceneWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace scenetest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::TransitionCallback;
using Vantor::Common::UI::FadeManager;
using Vantor::Model::SceneParameter;
using Stack = std::vector<Scenes>;

SceneManager* Manager() { return SceneManager::get_Instance(); }

// The opener's callback: "<who> <- <bag's screen>:<the popup's label>".
SceneManager::ParameterAction* Opener(const char* who) {
    std::string name = who;
    return managed::NewDelegate<SceneManager::ParameterAction>([name](SceneParameter* bag) {
        System::String* from = bag->Get<System::String*>("from");
        Events().push_back(name + " <- " + managed::Box(bag->get_SceneId())->ToString()->ToUTF8() + ":" +
                           (from != nullptr ? from->ToUTF8() : "-"));
    });
}

TransitionCallback::Task* RecordingTask(const char* name, bool callBack) {
    std::string text = name;
    return managed::NewDelegate<TransitionCallback::Task>([text, callBack](System::Action* process) {
        Events().push_back(text);
        if (callBack) process->Invoke();
    });
}

class SceneMoveTest : public SceneWorldTest {
  protected:
    // A screen loaded and set up, with no curtain left.
    void Arrive(const char* level) {
        LoadLevelNow(level);
        PlaceScreen();
        Run(0.4);
        Events().clear();
    }
    // A popup opened and closed again, its opener holding `count` objects (weak handles to them in `weak`), in a
    // frame of its own: no slot of the test's frame names the opener after it (the address sanitizer's build keeps
    // every temporary in a slot of its own, which the collector's scan of the stack reads).
    [[gnu::noinline]] void OpenAndCloseAPopupWithAHoldingOpener(int32_t count, std::vector<uint32_t>& weak);
    void ExpectGoneAfterAMoveToTheShop(const std::vector<uint32_t>& weak);
    // The curtain's cover, the level load and the new screen's set-up and lift.
    void CompleteChange() {
        Run(0.3);
        FinishLoad();
        PlaceScreen();
        Run(0.4);
    }
};

TEST_F(SceneMoveTest, ForwardAndBackThroughLevels) {
    Arrive("Shop");
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Shop);  // the first screen is the loaded level

    Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::Shop});
    EXPECT_EQ(Manager()->get_PreviousScene(), Scenes::Shop);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);  // already, while the curtain covers
    EXPECT_TRUE(FadeManager::get_HasFadeObject());
    EXPECT_EQ(LoadedLevel(), "Shop");

    Run(0.3);
    FinishLoad();
    EXPECT_EQ(LoadedLevel(), "MyPage");
    EXPECT_TRUE(FadeManager::get_Instance()->get_HasFadeOut());  // the curtain survived the load
    PlaceScreen();
    Run(0.4);
    EXPECT_FALSE(FadeManager::get_HasFadeObject());  // lifted by the new screen, then released
    EXPECT_EQ(Events(), (std::vector<std::string>{"start MyPage@Camera"}));

    Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);  // the current screen again: nothing
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::Shop});
    EXPECT_FALSE(FadeManager::get_HasFadeObject());

    Manager()->BackScene();
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Shop);
    EXPECT_EQ(Manager()->get_PreviousScene(), Scenes::MyPage);
    EXPECT_TRUE(Manager()->BackStack().empty());
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "Shop");

    Manager()->BackScene();  // an empty back stack: nothing moves
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Shop);
    EXPECT_FALSE(FadeManager::get_HasFadeObject());
}

TEST_F(SceneMoveTest, ALevelNamedAfterNoScreenAnswersNone) {
    LoadLevelNow("SampleArena");
    TakeLoggerLines();
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::None);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::None);
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);  // once
    LoadLevelNow("Title");
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Title);
}

TEST_F(SceneMoveTest, ForcedChangesAndStackEdits) {
    Arrive("Title");
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Title);
    Manager()->ForceChangeScene(Scenes::Shop);
    Run(0.3);
    FinishLoad();
    EXPECT_EQ(LoadedLevel(), "Shop");  // loaded behind the curtain
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Title);
    EXPECT_TRUE(Manager()->BackStack().empty());
    PlaceScreen();
    Run(0.4);

    Manager()->ForceChangeBackButtonScene(Scenes::Shop);  // on an empty stack: pushed
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::Shop});
    Manager()->ForceChangeBackButtonScene(Scenes::MyPage);  // replaces the top
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::MyPage});
    Manager()->NextScene(Scenes::Intro, nullptr, nullptr, true);
    EXPECT_EQ(Manager()->BackStack(), (Stack{Scenes::MyPage, Scenes::Title}));
    Manager()->RemovePreviousStack(-1);
    EXPECT_EQ(Manager()->BackStack().size(), 2u);
    Manager()->RemovePreviousStack(1);
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::MyPage});
    Manager()->RemovePreviousStack(5);
    EXPECT_TRUE(Manager()->BackStack().empty());

    Manager()->ChangeSceneImmediate(Scenes::Shop, false);  // the current screen kept
    FinishLoad();
    EXPECT_EQ(LoadedLevel(), "Shop");
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Intro);
}

TEST_F(SceneMoveTest, PopupsStackAndHandEachOpenerItsOwnBag) {
    Arrive("MyPage");
    Manager()->NextScene(Scenes::LoginBonusBeginner, nullptr, Opener("A"), true);
    EXPECT_TRUE(Manager()->BackStack().empty());  // popups never enter the back stack
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::LoginBonusBeginner);
    EXPECT_EQ(Manager()->get_OffsetScene(), Scenes::MyPage);
    GameObject* container = Manager()->get_PopupContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->get_transform()->get_parent()->get_gameObject()->get_name()->ToUTF8(), "Camera");
    GameObject* a = Manager()->get_CurrentPopup();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<UIPanel>()->get_depth(), 201);  // every panel lifted onto the popup layer
    EXPECT_EQ(a->get_transform()->Find(S("Box/Inner"))->get_gameObject()->GetComponent<UIPanel>()->get_depth(), 202);
    EXPECT_FLOAT_EQ(container->GetComponent<UIPanel>()->get_alpha(), 0.01f);  // hidden while it sets up

    Run(0.7);
    EXPECT_FLOAT_EQ(container->GetComponent<UIPanel>()->get_alpha(), 1.0f);
    EXPECT_FLOAT_EQ(a->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FALSE(container->get_transform()->Find(S("FrontMask"))->get_gameObject()->get_activeSelf());

    Manager()->NextScene(Scenes::Chat, nullptr, Opener("B"), true);
    EXPECT_TRUE(Manager()->BackStack().empty());
    EXPECT_EQ(Manager()->get_CurrentPopup(), a);  // B waits for A's frame-out
    EXPECT_TRUE(container->get_transform()->Find(S("FrontMask"))->get_gameObject()->get_activeSelf());
    Run(0.5);
    GameObject* b = Manager()->get_CurrentPopup();
    ASSERT_NE(b, a);
    EXPECT_FALSE(a->get_activeSelf());  // covered, kept
    EXPECT_TRUE(managed::IsAlive(a));

    Manager()->BackScene();  // B frames out at once (no animation) and A comes back
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::LoginBonusBeginner);
    EXPECT_EQ(Manager()->get_CurrentPopup(), a);
    Run(0.7);
    EXPECT_FALSE(managed::IsAlive(b));
    EXPECT_TRUE(a->get_activeSelf());

    Manager()->BackScene();
    Run(0.5);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
    EXPECT_EQ(Manager()->get_OffsetScene(), Scenes::None);
    EXPECT_FALSE(managed::IsAlive(a));
    EXPECT_FALSE(managed::IsAlive(container));
    EXPECT_TRUE(Manager()->BackStack().empty());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"start LoginBonusBeginner", "A <- LoginBonusBeginner:LoginBonusBeginner",
                                        "start Chat", "B <- Chat:Chat", "A <- LoginBonusBeginner:LoginBonusBeginner"}));
}

// A popup closed while it still frames in (a quick tap on its button) ends the popup layer's framing: nothing waits
// for a frame-in that the frame-out has cut short (the screen checks, the queued warm-ups and the pictures of settled
// screens all wait for the framing to end).
TEST_F(SceneMoveTest, APopupClosedWhileItFramesInLeavesNoFramingBehind) {
    Arrive("MyPage");
    Manager()->NextScene(Scenes::LoginBonusBeginner, nullptr, Opener("A"), true);
    for (int frame = 0; frame < 60 && !Manager()->get_IsFramingPopup(); ++frame) Run(1.0 / 60.0);
    ASSERT_TRUE(Manager()->get_IsFramingPopup());
    Run(0.1);
    ASSERT_TRUE(Manager()->get_IsFramingPopup());  // still on its way in
    Manager()->BackScene();
    Run(1.0);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
    EXPECT_EQ(Manager()->get_PopupContainer(), nullptr);
    EXPECT_FALSE(Manager()->get_IsFramingPopup());
}

TEST_F(SceneMoveTest, LeavingAPopupForAFullScreenStacksTheScreenUnderIt) {
    Arrive("MyPage");
    Manager()->NextScene(Scenes::LoginBonusBeginner, nullptr, nullptr, false);
    Run(0.7);
    Manager()->NextScene(Scenes::Shop, nullptr, nullptr, true);
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::MyPage});
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "Shop");
    Manager()->BackScene();
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "MyPage");
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
    EXPECT_EQ(Manager()->get_CurrentPopup(), nullptr);  // the popup went with its level
    // The next popup starts a fresh layer over the screen.
    Manager()->NextScene(Scenes::Chat, nullptr, nullptr, false);
    Run(0.3);
    EXPECT_EQ(Manager()->get_OffsetScene(), Scenes::MyPage);
    Manager()->BackScene();
    Run(0.3);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
}

// An opener whose callback alone holds `count` objects, watched through weak handles (made out of the test's frame,
// so no stale slot of it keeps them).
[[gnu::noinline]] SceneManager::ParameterAction* HoldingOpener(int32_t count, std::vector<uint32_t>& weak) {
    auto* held = managed::Array<System::Object*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        (*held)[i] = managed::Array<int32_t>::New(4);
        weak.push_back(managed::NewWeakGCHandle((*held)[i]));
    }
    return managed::NewDelegate<SceneManager::ParameterAction>(
        [held](SceneParameter*) { Events().push_back("opener of " + std::to_string(held->Length())); });
}

void SceneMoveTest::OpenAndCloseAPopupWithAHoldingOpener(int32_t count, std::vector<uint32_t>& weak) {
    Manager()->NextScene(Scenes::LoginBonusBeginner, nullptr, HoldingOpener(count, weak), false);
    Run(0.7);
    Manager()->BackScene();
    Run(0.5);
}

int LiveTargets(const std::vector<uint32_t>& weak) {
    int live = 0;
    for (uint32_t handle : weak) live += managed::GetGCHandleTarget(handle) != nullptr ? 1 : 0;
    return live;
}

// A full-screen move to the shop, then a collection: what the weak handles name is gone, or kept only by stale words
// (one such word naming the opener's array keeps all it holds). The handles are freed.
void SceneMoveTest::ExpectGoneAfterAMoveToTheShop(const std::vector<uint32_t>& weak) {
    Manager()->NextScene(Scenes::Shop, nullptr, nullptr, true);
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "Shop");
    managed::ZeroStackBelowCaller();
    managed::Collect();
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
}

// The popups die with their level, and so does what their openers handed over for them: the last popup's callback
// holds its opener's screen until the next full-screen move, never across it.
TEST_F(SceneMoveTest, APopupsCallbackGoesWithItsLevel) {
    Arrive("MyPage");
    std::vector<uint32_t> weak;
    OpenAndCloseAPopupWithAHoldingOpener(8, weak);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
    EXPECT_EQ(Events(), (std::vector<std::string>{"start LoginBonusBeginner", "opener of 8"}));

    ExpectGoneAfterAMoveToTheShop(weak);
}

// Draw calls a closed panel of the screen handed back to the toolkit's pool, with weak handles to them and to their
// vertex buffers, in a frame of its own (no slot of the test's frame names them after it).
[[gnu::noinline]] void PoolDrawCallsOfAClosedPanel(int32_t count, std::vector<uint32_t>& weak) {
    auto* panel = managed::New<GameObject>(S("Closed panel"))->AddComponent<UIPanel>();
    auto* made = managed::New<System::Collections::Generic::List<UIDrawCall*>>();
    for (int32_t i = 0; i < count; ++i) {
        UIDrawCall* dc = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
        dc->verts->Add(MorvaEngine::Vector3{1, 2, 3});
        weak.push_back(managed::NewWeakGCHandle(dc));
        weak.push_back(managed::NewWeakGCHandle(dc->verts->buffer));
        made->Add(dc);
    }
    for (UIDrawCall* dc : *made) UIDrawCall::Destroy(dc);
    MorvaEngine::Object::DestroyImmediate(panel->get_gameObject());
}

// The pool the toolkit keeps its draw calls in would stay at the largest screen's size for good: what the screen
// being left never took back goes with the level load, and nothing keeps those draw calls or their buffers.
TEST_F(SceneMoveTest, DrawCallsTheLeftScreenNeverTookBackGoWithTheLoad) {
    Arrive("MyPage");
    const int32_t pooledBefore = UIDrawCall::get_inactiveList()->size;
    std::vector<uint32_t> weak;
    PoolDrawCallsOfAClosedPanel(4, weak);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, pooledBefore + 4);
    EXPECT_EQ(LiveTargets(weak), 8);

    ExpectGoneAfterAMoveToTheShop(weak);
}

TEST_F(SceneMoveTest, TransitionCallbacksServeOneMoveEach) {
    Arrive("Title");
    Manager()->AddNextTransitionCallback(RecordingTask("next-only", true));
    Manager()->BackScene();  // nothing to go back to: nothing runs, the callback stays
    EXPECT_TRUE(Events().empty());

    Manager()->AddTransitionCallback(RecordingTask("both", true));
    Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);  // both tasks call back at once
    EXPECT_EQ(Events(), (std::vector<std::string>{"next-only", "both"}));
    EXPECT_TRUE(FadeManager::get_HasFadeObject());  // the move ran inside NextScene
    CompleteChange();
    Events().clear();

    Manager()->AddNextTransitionCallback(RecordingTask("discarded", true));
    Manager()->BackScene();  // a moving back: the forward-only task does not run, and is gone
    EXPECT_TRUE(Events().empty());
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "Title");
    Events().clear();

    // A task calling back a frame later holds the move until then.
    managed::Handle<System::Action> later;
    Manager()->AddTransitionCallback(
        managed::NewDelegate<TransitionCallback::Task>([&later](System::Action* process) { later.Reset(process); }));
    Manager()->NextScene(Scenes::Shop, nullptr, nullptr, true);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Shop);  // bookkeeping at once
    Frame();
    EXPECT_FALSE(FadeManager::get_HasFadeObject());
    later.Get()->Invoke();
    EXPECT_TRUE(FadeManager::get_HasFadeObject());
    EXPECT_TRUE(Events().empty());
}

// A tap on a screen still under the curtain (its set-up waiting for its data) starts the next change; the old
// screen's lift then comes late, while the new cover is under way or once it has covered with the next level still
// to load. Neither may cancel the cover or lift it: the next level loads under a full cover and only its screen
// lifts it, and the old screen's finished set-up never runs.
TEST_F(SceneMoveTest, ALateLiftFromTheScreenBeingLeftNeverCancelsTheNextCover) {
    struct Case {
        const char* when;
        bool afterCover;
    };
    for (const Case& c : {Case{"during the cover", false}, Case{"covered, the level still to load", true}}) {
        SCOPED_TRACE(c.when);
        SceneManager::ResetForTests();
        Arrive("Title");
        Manager()->NextScene(Scenes::Shop, nullptr, nullptr, true);
        Run(0.3);
        FinishLoad();
        ScreenProbe* shop = PlaceScreen();
        shop->holdSetUp = true;
        shop->noteShown = true;
        Run(0.1);
        ASSERT_TRUE(FadeManager::get_Instance()->get_HasFadeOut());  // Shop waits under the curtain
        Events().clear();

        Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
        if (!c.afterCover) {
            Run(0.1);
            shop->FinishSetUp();
            Frame();  // its set-up ends and asks for its lift
        } else {
            for (int i = 0; i < 60 && !MorvaEngine::Application::get_isLoadingLevel(); ++i) Frame();
            ASSERT_TRUE(MorvaEngine::Application::get_isLoadingLevel());
            EXPECT_EQ(LoadedLevel(), "Shop");
            FadeManager::get_Instance()->FadeIn(
                managed::NewDelegate<System::Action>([] { Events().push_back("shown Shop@Camera"); }));
        }
        Run(0.3);
        FinishLoad();
        EXPECT_EQ(LoadedLevel(), "MyPage");
        ASSERT_TRUE(FadeManager::get_HasFadeObject());
        EXPECT_FLOAT_EQ(FadeManager::get_FadeObject()
                            ->get_transform()
                            ->Find(S("Camera/Panel/FadePanel"))
                            ->GetComponent<UIWidget>()
                            ->get_alpha(),
                        1.0f);
        PlaceScreen()->noteShown = true;
        Run(0.4);
        EXPECT_EQ(Events(), (std::vector<std::string>{"start MyPage@Camera", "shown MyPage@Camera"}));
        EXPECT_FALSE(FadeManager::get_HasFadeObject());
        EXPECT_FALSE(FadeManager::get_Instance()->get_IsChangingScreen());
    }
}

TEST_F(SceneMoveTest, GotoWorldSelectSceneChoosesJapanAndMovesToTheOpening) {
    Arrive("Title");
    Vantor::Common::World::GotoWorldSelectScene();
    EXPECT_EQ(Vantor::Common::World::get_SelectedWorld(), Vantor::Common::WorldType::Japan);
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::OpeningMovie);
    EXPECT_EQ(Manager()->BackStack(), Stack{Scenes::Title});
}

TEST_F(SceneMoveTest, APopupScreenLoadedAsALevelSetsItselfUp) {
    LoadLevelNow("LoginBonusBeginner");
    auto* root = managed::New<GameObject>(S("LoginBonusBeginner"));
    auto* box = managed::New<GameObject>(S("Box"));
    box->get_transform()->SetParent(root->get_transform(), false);
    auto* popup = box->AddComponent<PopupProbe>();
    popup->label = S("as a level");
    Run(0.1);
    EXPECT_EQ(Events(), std::vector<std::string>{"start as a level"});  // no StartInitialize, still its tasks
    EXPECT_TRUE(popup->get_IsCompleted());
    EXPECT_EQ(Manager()->get_PopupContainer(), nullptr);
}

TEST_F(SceneMoveTest, APopupWhoseSetUpFailsStillFramesIn) {
    Arrive("MyPage");
    popupPrefabs_[2]->get_transform()->Find(S("Box"))->get_gameObject()->GetComponent<PopupProbe>()->fail = true;
    Manager()->NextScene(Scenes::CoinPopup, nullptr, nullptr, false);
    Run(0.7);
    GameObject* popup = Manager()->get_CurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(Manager()->get_PopupContainer()->GetComponent<UIPanel>()->get_alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup->GetComponent<UIPanel>()->get_alpha(), 1.0f);
}

TEST(SceneTableTest, ThirtySevenPopupScreensAndEveryOtherScreenFull) {
    gametest::EnsureGameWorld();
    SceneManager::ResetForTests();
    int popups = 0;
    for (int32_t i = 0; i < Vantor::Common::kSceneCount; ++i) popups += Manager()->IsPopupScene(Scenes(i)) ? 1 : 0;
    EXPECT_EQ(popups, 37);
    for (Scenes s : {Scenes::Chat, Scenes::LoginBonusBeginner, Scenes::LoginBonusNormal, Scenes::QuestWorldMapPopup,
                     Scenes::SoulTreeStatusUpPopup, Scenes::FriendInvitationPopup})
        EXPECT_TRUE(Manager()->IsPopupScene(s));
    for (Scenes s : {Scenes::None, Scenes::Title, Scenes::MyPage, Scenes::QuestBattle, Scenes::CharaGachaAnimation,
                     Scenes::OtherMenu, Scenes::OtherMenuStatus})
        EXPECT_FALSE(Manager()->IsPopupScene(s));
    SceneManager::ResetForTests();
}

// --- a screen whose set-up fails ------------------------------------------------------------------------

GameObject* BoxChild(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UISprite* ButtonOn(GameObject* parent, const char* name) {
    auto* sprite = BoxChild(parent, name)->AddComponent<UISprite>();
    BoxChild(sprite->get_gameObject(), "Label")->AddComponent<UILabel>();
    return sprite;
}

class FailedScreenTest : public SceneMoveTest {
  protected:
    void SetUp() override {
        SceneMoveTest::SetUp();
        AddTextResources({{"Default/I18n/common",
                           "ui_ok\tOK\tOK\nui_error\tエラー\tError\n"
                           "error_force_move_title\tタイトルへ\tBack to the title\n"}});
        GameObject* root = BoxChild(nullptr, "CommonPopup");
        root->SetActive(false);
        root->AddComponent<UIPanel>();
        auto* box = root->AddComponent<Vantor::Common::CommonPopupComponent>();
        GameObject* container = BoxChild(root, "Container");
        box->containerPanel = container->AddComponent<UIPanel>();
        box->dialogTitle = BoxChild(container, "Title")->AddComponent<UILabel>();
        box->dialogMessage = BoxChild(container, "Message")->AddComponent<UILabel>();
        box->leftButton = ButtonOn(container, "Left");
        box->rightButton = ButtonOn(container, "Right");
        box->middleButton = ButtonOn(container, "Middle");
        prefab_.Reset(root);
        MorvaEngine::Object::DontDestroyOnLoad(root);
        Vantor::Common::CommonPopup::ResetForTests();
        ServeResource("Default/Prefabs/Common/CommonPopup", root);
    }
    void TearDown() override {
        Vantor::Common::CommonPopup::ResetForTests();
        SceneMoveTest::TearDown();
    }
    managed::Handle<GameObject> prefab_;
};

TEST_F(FailedScreenTest, TheErrorPopupReturnsToTheTitleAndTheFailedScreenCanBeReachedAgain) {
    Arrive("Title");
    Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
    Run(0.3);
    FinishLoad();
    PlaceScreen(true);  // MyPage fails to set itself up
    Run(0.4);
    EXPECT_FALSE(FadeManager::get_HasFadeObject());  // lifted all the same, so the popup shows
    auto* popup = Vantor::Common::CommonPopup::get_Instance();
    ASSERT_TRUE(popup->get_IsShowPopup());

    popup->ForceOnClickLeftButton();
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::Title);
    EXPECT_TRUE(Manager()->BackStack().empty());
    EXPECT_FALSE(FadeManager::get_HasFadeObject());  // straight to the title, no curtain
    FinishLoad();
    EXPECT_EQ(LoadedLevel(), "Title");

    Manager()->NextScene(Scenes::MyPage, nullptr, nullptr, true);  // not taken for a repeat
    EXPECT_EQ(Manager()->get_CurrentScene(), Scenes::MyPage);
    CompleteChange();
    EXPECT_EQ(LoadedLevel(), "MyPage");
}

}  // namespace
}  // namespace scenetest
