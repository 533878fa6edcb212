// The play's waiting rules: no step acts while a screen's transition is in progress (a screen change's curtain, the
// loading indicator), an inactive object counts as not shown, and a step that cannot act within its bound fails
// the play naming its line and why it waited.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "game/common/Loading.h"
#include "game/common/SceneManager.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/UI/FadeManager.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameCurtain.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayDriver.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace playwaittest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::Loading;
using Vantor::Common::UI::FadeController;
using Vantor::Common::UI::FadeManager;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class PlayWaitTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        FadeManager::ResetForTests();
        curtain_.Reset(gametest::BuildCurtain());
        MorvaEngine::Object::DontDestroyOnLoad(curtain_.Get());
        Vantor::Common::SetScenePrefabForTests(S("Common/Fade"), curtain_.Get());
        GameObject* indicator = Child(nullptr, "Loading");
        indicator->AddComponent<UIPanel>();
        indicator->SetActive(false);
        indicator_.Reset(indicator);
        MorvaEngine::Object::DontDestroyOnLoad(indicator);
        Vantor::Common::SetScenePrefabForTests(S("Common/Loading"), indicator);
    }
    void TearDown() override {
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        FadeManager::ResetForTests();
        curtain_.Reset(nullptr);
        indicator_.Reset(nullptr);
        GameWorldTest::TearDown();
    }
    // A driver carrying out `text`, its lines said nowhere.
    void Load(const std::string& text) {
        Sample::PlayScript script;
        std::string error;
        ASSERT_TRUE(Sample::ParsePlayScript(text, script, error)) << error;
        driver_ = Sample::PlayDriver();
        driver_.say = [](const std::string&) {};
        driver_.Load(std::move(script), "test.play");
    }
    // One turn of the driver, then the frame it comes before.
    Sample::PlayDriver::Result Turn(double seconds = 1.0 / 60.0) {
        const Sample::PlayDriver::Result result = driver_.Frame(seconds);
        Frame(seconds);
        return result;
    }
    managed::Handle<GameObject> curtain_;
    managed::Handle<GameObject> indicator_;
    Sample::PlayDriver driver_;
};

TEST_F(PlayWaitTest, NoStepActsWhileTheScreensTransitionIsInProgress) {
    struct Case {
        const char* transition;
        const char* why;
        std::function<void()> begin, end;
    };
    const Case cases[] = {
        {"a screen change's curtain", "a screen change's curtain is up",
         [] { FadeManager::get_Instance()->FadeOut(nullptr); }, [] { FadeManager::get_Instance()->FadeIn(nullptr); }},
        {"a slide between a screen's states", "a screen change's curtain is up",
         [] { FadeManager::get_Instance()->SlideOut(nullptr); }, [] { FadeManager::get_Instance()->SlideIn(nullptr); }},
        {"the loading indicator", "the loading indicator shows", [] { Loading::get_Instance()->Show(); },
         [] { Loading::get_Instance()->Hide(); }},
    };
    for (const Case& c : cases) {
        // A step that acts at once when nothing moves: nothing is at that path.
        Load("wait no \"Nowhere\"\n");
        c.begin();
        for (int i = 0; i < 90; ++i) ASSERT_EQ(Turn(), Sample::PlayDriver::Result::Running) << c.transition;
        const std::string waiting = driver_.Unfinished("the test looked");
        EXPECT_NE(waiting.find("test.play:1: \"wait no \"Nowhere\"\" was still waiting"), std::string::npos) << waiting;
        EXPECT_NE(waiting.find(std::string("(") + c.why + ")"), std::string::npos) << c.transition << ": " << waiting;
        c.end();
        Sample::PlayDriver::Result result = Sample::PlayDriver::Result::Running;
        for (int i = 0; i < 90 && result == Sample::PlayDriver::Result::Running; ++i) result = Turn();
        EXPECT_EQ(result, Sample::PlayDriver::Result::Finished) << c.transition << " has ended";
    }
}

// The stand-in fingers hold back as a play's steps do: a finger that tapped a button under a screen change's curtain
// (the detail still covered while its character loads) started a screen change that the covered screen's own late
// lift then cancelled, and the route stood still.
TEST_F(PlayWaitTest, TheFingersHoldTheirTapsWhileTheScreensTransitionIsInProgress) {
    struct Case {
        const char* transition;
        std::function<void()> begin, end;
        bool lifts;  // it goes over some frames
    };
    const Case cases[] = {
        {"a screen change's curtain", [] { FadeManager::get_Instance()->FadeOut(nullptr); },
         [] { FadeManager::get_Instance()->FadeIn(nullptr); }, true},
        {"a slide between a screen's states", [] { FadeManager::get_Instance()->SlideOut(nullptr); },
         [] { FadeManager::get_Instance()->SlideIn(nullptr); }, true},
        {"the loading indicator", [] { Loading::get_Instance()->Show(); }, [] { Loading::get_Instance()->Hide(); },
         false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(Sample::TapsHeldBack()) << c.transition;
        c.begin();
        for (int i = 0; i < 90; ++i) {
            ASSERT_TRUE(Sample::TapsHeldBack()) << c.transition << ", frame " << i;
            Frame(1.0 / 60.0);
        }
        c.end();
        // Held back until the lift has ended, half-way up included.
        Frame(1.0 / 60.0);
        EXPECT_EQ(Sample::TapsHeldBack(), c.lifts) << c.transition << " while it lifts";
        for (int i = 0; i < 90 && Sample::TapsHeldBack(); ++i) Frame(1.0 / 60.0);
        EXPECT_FALSE(Sample::TapsHeldBack()) << c.transition << " has ended";
    }
}

// A curtain whose record is kept after its panels have gone (a window's battle slide-in can end so) covers nothing:
// the fingers play on, as a person does.
TEST_F(PlayWaitTest, AKeptCurtainWithItsPanelsHiddenHoldsNoTapBack) {
    FadeManager::get_Instance()->FadeOut(nullptr);
    for (int i = 0; i < 30; ++i) Frame(1.0 / 60.0);
    ASSERT_TRUE(FadeManager::get_HasFadeObject());
    ASSERT_TRUE(Sample::TapsHeldBack());
    auto* fade = FadeManager::get_FadeObject()
                     ->get_transform()
                     ->Find(S("Camera/Panel"))
                     ->get_gameObject()
                     ->GetComponent<FadeController>();
    ASSERT_NE(fade, nullptr);
    fade->fadePanel->SetActive(false);
    fade->slidePanel->SetActive(false);
    EXPECT_FALSE(Sample::TapsHeldBack());
    FadeManager::get_Instance()->Hide();
}

TEST_F(PlayWaitTest, AnInactiveObjectIsNotShown) {
    GameObject* panel = Child(Child(nullptr, "Root"), "Panel");
    Load("wait no \"Root/Panel\"\n");
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Turn(), Sample::PlayDriver::Result::Running);
    EXPECT_NE(driver_.Unfinished("the test looked").find("(something shown is still at that path)"), std::string::npos);
    // Its parent switched off hides it as well.
    panel->get_transform()->get_parent()->get_gameObject()->SetActive(false);
    EXPECT_EQ(Turn(), Sample::PlayDriver::Result::Finished);
}

TEST_F(PlayWaitTest, AStepThatCannotActFailsOnceItsBoundHasPassedInGameAndWorldTime) {
    Load("wait 1 frames\nwait no \"Nowhere\" within 1\n");
    Loading::get_Instance()->Show();
    // Past the bound in game time, but not yet in the world's: a stepped clock runs far ahead of the network.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Turn(0.5), Sample::PlayDriver::Result::Running);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_EQ(Turn(0.5), Sample::PlayDriver::Result::Failed);
    EXPECT_NE(driver_.Message().find("test.play:2: \"wait no \"Nowhere\" within 1\" could not be carried out in 1 s "
                                     "(the loading indicator shows); on screen: the screen "),
              std::string::npos)
        << driver_.Message();
    Loading::get_Instance()->Hide();
}

TEST_F(PlayWaitTest, ARepeatedTouchUntilWhatNeverComesFailsOnceItsBoundHasPassed) {
    // The time a repeated touch's finger is down counts against its step's bound: a hold held again and again until
    // something that never shows ends the play, in bounded frames, naming the step and its bound.
    using Result = Sample::PlayDriver::Result;
    struct Case {
        const char* play;
        const char* named;
    };
    const Case cases[] = {
        {"hold at 480 320 for 0.5 until \"Nowhere\" within 1\n",
         "test.play:1: \"hold at 480 320 for 0.5 until \"Nowhere\" within 1\" could not be carried out in 1 s"},
        {"tap at 480 320 until \"Nowhere\" within 1\n",
         "test.play:1: \"tap at 480 320 until \"Nowhere\" within 1\" could not be carried out in 1 s"},
    };
    for (const Case& c : cases) {
        Load(c.play);
        ASSERT_EQ(Turn(), Result::Running) << c.play;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        // Past the bound in the world's time; in the game's, a little over a second and a half of turns.
        Result result = Result::Running;
        int turns = 0;
        for (; turns < 100 && result == Result::Running; ++turns) result = Turn();
        EXPECT_EQ(result, Result::Failed) << c.play << " after " << turns << " turns";
        EXPECT_NE(driver_.Message().find(c.named), std::string::npos) << driver_.Message();
    }
}

TEST_F(PlayWaitTest, EachTouchOfARepeatedStepIsAnActOfIt) {
    // What opens after a repeated step is the doing of its last touch (a draw's animation tapped through to its
    // result), so every touch is an act the run's timings hear, and the step's end one more; a step that is not
    // repeated acts once.
    using Result = Sample::PlayDriver::Result;
    struct Case {
        const char* play;
        size_t acts;  // before the cover goes, two seconds and a half of turns
    };
    const Case cases[] = {
        {"tap at 480 320 until no \"Root/Cover\" within 10\n", 3},
        {"hold at 480 320 for 0.5 until no \"Root/Cover\" within 10\n", 5},  // again a frame after each lift
        {"wait no \"Root/Cover\" within 10\n", 0},
    };
    for (const Case& c : cases) {
        GameObject* cover = Child(Child(nullptr, "Root"), "Cover");
        Load(c.play);
        std::vector<std::string> acts;
        driver_.acted = [&](const std::string& step) { acts.push_back(step); };
        for (int i = 0; i < 150; ++i) ASSERT_EQ(Turn(), Result::Running) << c.play;
        EXPECT_EQ(acts.size(), c.acts) << c.play;
        cover->SetActive(false);
        Result result = Result::Running;
        for (int i = 0; i < 90 && result == Result::Running; ++i) result = Turn();
        EXPECT_EQ(result, Result::Finished) << c.play;
        ASSERT_EQ(acts.size(), c.acts + 1) << c.play;
        const std::string source = std::string(c.play).substr(0, std::string(c.play).size() - 1);
        for (const std::string& act : acts) EXPECT_EQ(act, source) << c.play;
        MorvaEngine::Object::Destroy(cover->get_transform()->get_parent()->get_gameObject());
        Frame(1.0 / 60.0);
    }
}

TEST_F(PlayWaitTest, AWaitOfItsOwnLengthEndsOnItsOwnOnTheRealClock) {
    // On the real clock a wait's length passes in the world's time too: past its bound in both, it still ends.
    using Result = Sample::PlayDriver::Result;
    Load("wait 1 s within 1\nwait 3 frames within 0.01\n");
    ASSERT_EQ(Turn(0.6), Result::Running);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_EQ(Turn(0.6), Result::Running) << driver_.Message();
    ASSERT_EQ(Turn(0.6), Result::Running) << driver_.Message();  // the second ends here, the frames begin
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Turn(0.6), Result::Running) << driver_.Message();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Result result = Turn(0.6);
    for (int i = 0; i < 3 && result == Result::Running; ++i) result = Turn(0.6);
    EXPECT_EQ(result, Result::Finished) << driver_.Message();
}

TEST_F(PlayWaitTest, TheStepAfterACaptureWaitsWhileThePlayerHoldsIt) {
    // The player's screen check holds the play until its second look of the captured screen, the last step too.
    using Result = Sample::PlayDriver::Result;
    Load("capture first\nwait no \"Nowhere\"\ncapture last\n");
    std::vector<std::string> captured;
    bool held = true;
    driver_.capture = [&](const std::string& name) { captured.push_back(name); };
    driver_.holding = [&] { return held; };
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Turn(), Result::Running);
    EXPECT_EQ(captured, std::vector<std::string>{"first"});
    EXPECT_NE(driver_.Unfinished("the test looked").find("test.play:2:"), std::string::npos);
    held = false;
    ASSERT_EQ(Turn(), Result::Running);  // the wait
    ASSERT_EQ(Turn(), Result::Running);  // the last capture, held in turn
    held = true;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Turn(), Result::Running);
    EXPECT_EQ(captured, (std::vector<std::string>{"first", "last"}));
    held = false;
    EXPECT_EQ(Turn(), Result::Finished);
}

TEST_F(PlayWaitTest, AStandingCaptureIsTakenBetweenTheLaterStepsWhenItsObjectShowsOnAScreenAtRest) {
    // A battle's drop comes when its carrier falls and soon flies away: the picture is taken whenever it shows, the
    // steps after it go on meanwhile, and the play ends only once it is taken, or fails when its bound has passed.
    using Result = Sample::PlayDriver::Result;
    GameObject* chest = Child(Child(nullptr, "Drops"), "Chest");
    chest->SetActive(false);
    Load("capture chest when \"Drops/Chest\" within 30\nwait 1 s\nwait no \"Nowhere\"\n");
    std::vector<std::string> captured;
    bool held = false;
    driver_.capture = [&](const std::string& name) { captured.push_back(name); };
    driver_.holding = [&] { return held; };
    for (int i = 0; i < 120; ++i) ASSERT_EQ(Turn(), Result::Running);  // the later steps are done; the picture is not
    EXPECT_TRUE(captured.empty());
    FadeManager::get_Instance()->FadeOut(nullptr);
    chest->SetActive(true);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Turn(), Result::Running);
    EXPECT_TRUE(captured.empty()) << "taken under a screen change's curtain";
    FadeManager::get_Instance()->FadeIn(nullptr);
    held = true;
    Result result = Result::Running;
    for (int i = 0; i < 90 && captured.empty(); ++i) result = Turn();
    EXPECT_EQ(captured, std::vector<std::string>{"chest"});
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Turn(), Result::Running) << "the check of the picture holds the end";
    held = false;
    for (int i = 0; i < 5 && result == Result::Running; ++i) result = Turn();
    EXPECT_EQ(result, Result::Finished);
    EXPECT_EQ(captured.size(), 1u);

    // An object that never shows fails the play with the standing step's line once its bound has passed, in the
    // game's time and the world's, while later steps wait.
    Load("wait 1 frames\ncapture chest when \"Drops/Gone\" within 0.2\nwait no \"Drops/Chest\" within 100\n");
    captured.clear();
    result = Result::Running;
    for (int i = 0; i < 20 && result == Result::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        result = Turn(0.1);
    }
    EXPECT_EQ(result, Result::Failed);
    EXPECT_NE(driver_.Message().find("test.play:2: \"capture chest when \"Drops/Gone\" within 0.2\" was not taken"),
              std::string::npos)
        << driver_.Message();
    EXPECT_TRUE(captured.empty());
}

TEST_F(PlayWaitTest, AClosedPopupsPrefabCountsAsKeptWhileItIsLoaded) {
    // The home page's memory sets apart a visit after a popup screen closed, whose prefab stays loaded until the next
    // level load: a loaded prefab root named as a popup screen not shown now, not a scene object of that name, a
    // loaded full screen's prefab, a popup prefab's child, nor the popup shown now.
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
    std::vector<GameObject*> assets;
    auto asset = [&assets](GameObject* go) {
        ScriptingObjectToObject(go)->SetIsPersistent(true);
        assets.push_back(go);
    };
    GameObject* shown = Child(nullptr, "LoginBonusNormal");
    EXPECT_FALSE(Sample::PlayClosedPopupKept()) << "a scene object";
    asset(Child(nullptr, "MyPage"));
    asset(Child(Child(nullptr, "Holder"), "CoinPopup"));
    EXPECT_FALSE(Sample::PlayClosedPopupKept()) << "a full screen's prefab, a popup prefab's child";
    asset(shown);
    EXPECT_TRUE(Sample::PlayClosedPopupKept());
    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::LoginBonusNormal, true);
    EXPECT_FALSE(Sample::PlayClosedPopupKept()) << "the popup shown now";
    // Scene objects again, for the world's teardown.
    for (GameObject* go : assets) ScriptingObjectToObject(go)->SetIsPersistent(false);
}

TEST_F(PlayWaitTest, ACaptureWaitsUntilTheScreenIsAtRest) {
    // A capture's picture and screen check are of the screen at rest: not while the loading indicator shows (an
    // answer that comes late in the game's time), nor while a one-time tween plays on a shown object (a panel
    // sliding in or fading out after it). A looping tween, or one on an object switched off, holds nothing.
    using Result = Sample::PlayDriver::Result;
    GameObject* root = Child(nullptr, "Root");
    auto* looping = Child(root, "Glow")->AddComponent<TweenAlpha>();
    looping->style = UITweenerStyle::Loop;
    GameObject* hidden = Child(root, "Hidden");
    hidden->AddComponent<TweenAlpha>()->duration = 100;
    hidden->SetActive(false);
    GameObject* panel = Child(root, "Panel");
    panel->AddComponent<UIWidget>();
    auto* fade = panel->AddComponent<TweenAlpha>();
    fade->set_enabled(false);
    Load("capture fed\n");
    std::vector<std::string> captured;
    driver_.capture = [&](const std::string& name) { captured.push_back(name); };
    Loading::get_Instance()->Show();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Turn(), Result::Running);
    EXPECT_NE(driver_.Unfinished("the test looked").find("(the loading indicator shows)"), std::string::npos)
        << driver_.Unfinished("the test looked");
    // The answer has come: the panel fades out over half a second.
    Loading::get_Instance()->Hide();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 0.5f;
    fade->ResetToBeginning();
    fade->PlayForward();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Turn(), Result::Running);
    EXPECT_TRUE(captured.empty());
    EXPECT_NE(driver_.Unfinished("the test looked").find("Root/Panel is still tweening)"), std::string::npos)
        << driver_.Unfinished("the test looked");
    Result result = Result::Running;
    for (int i = 0; i < 60 && result == Result::Running; ++i) result = Turn();
    EXPECT_EQ(result, Result::Finished) << driver_.Unfinished("the test looked");
    EXPECT_EQ(captured, std::vector<std::string>{"fed"});
    EXPECT_FALSE(fade->get_enabled());
    EXPECT_TRUE(looping->get_enabled());
}

// What a tap's raycast hit lies over the tapped object, so that the tap waits: a popup's own blocker, shown while its
// animation plays, lies over the close button's caption in the same panel (a tap there was lost and the popup stayed);
// a whole-screen tap area drawn under a caption does not, nor do the caption's own button and the caption itself;
// another panel's window does, and a target named by its path takes nothing but itself and its parents.
TEST_F(PlayWaitTest, ATapWaitsWhileSomethingLiesOverItsTarget) {
    GameObject* popup = Child(nullptr, "Popup");
    popup->AddComponent<UIPanel>()->set_depth(3);
    const auto widget = [](GameObject* parent, const char* name, int32_t depth) {
        GameObject* go = Child(parent, name);
        go->AddComponent<UISprite>()->set_depth(depth);
        return go;
    };
    GameObject* close = widget(popup, "Close", 30);
    GameObject* caption = widget(close, "Label", 31);
    GameObject* blocker = widget(popup, "TouchBlocker", 60);
    GameObject* tapArea = widget(popup, "TapArea", -10);
    GameObject* other = Child(nullptr, "Other");
    other->AddComponent<UIPanel>()->set_depth(4);
    GameObject* window = widget(other, "Window", 0);
    Frame();
    struct Case {
        const char* hit;
        GameObject* over;
        GameObject* target;
        bool byLabel, liesOver;
    };
    const Case cases[] = {
        {"the caption's button", close, caption, true, false},
        {"the caption itself", caption, caption, true, false},
        {"the popup's blocker over the caption", blocker, caption, true, true},
        {"a tap area under the caption", tapArea, caption, true, false},
        {"another panel's window", window, caption, true, true},
        {"a tap area beside a button named by its path", tapArea, close, false, true},
        {"the blocker over a button named by its path", blocker, close, false, true},
        {"nothing", nullptr, caption, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sample::PlayTapLiesOver(c.over, c.target->get_transform(), c.byLabel), c.liesOver) << c.hit;
    MorvaEngine::Object::DestroyImmediate(popup);
    MorvaEngine::Object::DestroyImmediate(other);
}

// The story's fading answer adds up what the object search gives at that moment, through views added, faded,
// switched off and on, kept from saving and destroyed (it searches again only when a component list changed).
TEST_F(PlayWaitTest, TheFadingViewsAlphaIsWhatTheObjectSearchGivesAfterEachChange) {
    using Vantor::Menus::CharacterTheater::FadableView;
    using Vantor::Menus::CharacterTheater::TwoStepFadableView;
    const auto searched = [] {
        float sum = 0.0f;
        auto add = [&sum](UIWidget* widget) {
            if (managed::IsAlive(widget) && widget->get_gameObject()->get_activeInHierarchy())
                sum += widget->get_alpha();
        };
        auto* views = MorvaEngine::Object::FindObjectsOfType<FadableView>();
        for (int32_t i = 0; views != nullptr && i < views->Length(); ++i) add((*views)[i]->widget.Get());
        auto* figures = MorvaEngine::Object::FindObjectsOfType<TwoStepFadableView>();
        for (int32_t i = 0; figures != nullptr && i < figures->Length(); ++i) add((*figures)[i]->widget.Get());
        return sum;
    };
    std::vector<managed::Handle<GameObject>> objects;
    std::vector<managed::Handle<UISprite>> widgets;
    const auto make = [&](bool twoStep, float alpha) {
        GameObject* go = Child(nullptr, twoStep ? "Figure" : "Window");
        UISprite* widget = go->AddComponent<UISprite>();
        if (twoStep)
            go->AddComponent<TwoStepFadableView>();
        else
            go->AddComponent<FadableView>();
        widget->set_alpha(alpha);  // after the view's awake hid it
        objects.emplace_back(go);
        widgets.emplace_back(widget);
    };
    const auto widget = [&](size_t i) { return widgets[i].Get(); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"three views", [&] { make(false, 0.25f), make(true, 0.5f), make(false, 1.0f); }},
        {"one fades", [&] { widget(0)->set_alpha(0.75f); }},
        {"one off", [&] { objects[1]->SetActive(false); }},
        {"back on", [&] { objects[1]->SetActive(true); }},
        {"one not saved",
         [&] {
             widget(2)->get_gameObject()->GetComponent<FadableView>()->set_hideFlags(MorvaEngine::HideFlags::DontSave);
         }},
        {"saved again",
         [&] {
             widget(2)->get_gameObject()->GetComponent<FadableView>()->set_hideFlags(MorvaEngine::HideFlags::None);
         }},
        {"one more", [&] { make(true, 0.125f); }},
        {"one gone", [&] { MorvaEngine::Object::DestroyImmediate(objects[0].Get()); }},
        {"another fades", [&] { widget(3)->set_alpha(0.0625f); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        Frame();
        EXPECT_EQ(Sample::PlayFadingViewsAlpha(), searched()) << what;
        EXPECT_EQ(Sample::PlayFadingViewsAlpha(), searched()) << what << ", asked again";
    }
    EXPECT_GT(searched(), 0.0f);
    for (auto& go : objects)
        if (managed::IsAlive(go.Get())) MorvaEngine::Object::DestroyImmediate(go.Get());
}

}  // namespace
}  // namespace playwaittest
