// The curtain's covers and lifts (fade and slide, the slide's path across screens of two shapes, the
// combined cover-then-lift, a lift without a cover, the release), the popup frames by type (no animation,
// the large scale's doubled completion, rest values kept from the first animation), the stand-alone fade,
// and the measurement events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/billing/BillingRecords.h"
#include "framework/core/lang/Callables.h"
#include "game/common/Ad.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/UI/Fade.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/UI/PopupSceneTransition.h"
#include "game/common/tests/SceneWorld.h"
#include "platform/ios/AdMeasurement.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace scenetest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::Scenes;
using Vantor::Common::UI::FadeManager;
using Vantor::Common::UI::PopupInfo;
using Vantor::Common::UI::PopupSceneTransition;
using Vantor::Common::UI::PopupTransitionType;

// The text is copied into the delegate, so a callback that runs many frames later doesn't depend
// on the caller's pointer. Each run appends one entry to Events(), so the tests can check which
// callbacks ran, in what order and how often.
System::Action* Note(const char* what) {
    std::string text = what;
    return managed::NewDelegate<System::Action>([text] { Events().push_back(text); });
}

float Now() { return MorvaEngine::Time::get_realtimeSinceStartup(); }

class CurtainTest : public SceneWorldTest {
  protected:
    // Looks the panel up again on each call, so the result belongs to the current curtain and not
    // to one released earlier. The chain dereferences each step unchecked: call it only while a
    // curtain exists, with the name of a child of Camera/Panel.
    static GameObject* Panel(const char* name) {
        return FadeManager::get_FadeObject()
            ->get_transform()
            ->Find(S((std::string("Camera/Panel/") + name).c_str()))
            ->get_gameObject();
    }
    // 1 means the black panel covers the screen completely. It has the same precondition as Panel:
    // a curtain must exist.
    static float BlackAlpha() { return Panel("FadePanel")->GetComponent<UIWidget>()->get_alpha(); }
};

// Follows one curtain through its whole life. Both callbacks must run once, and HasFadeOut must
// stay true from the end of the cover until the lift has finished.
TEST_F(CurtainTest, FadeCoversThenLiftsAndReleases) {
    FadeManager* fade = FadeManager::get_Instance();
    EXPECT_FALSE(fade->get_HasFadeOut());
    fade->FadeOut(Note("covered"));
    // An assertion that stops the test, because BlackAlpha below would dereference a missing
    // curtain.
    ASSERT_TRUE(FadeManager::get_HasFadeObject());
    Run(0.1);
    // The wide band only proves that the fade is under way at 0.1 s, so the check doesn't depend
    // on the exact frame or easing.
    EXPECT_GT(BlackAlpha(), 0.2f);
    EXPECT_LT(BlackAlpha(), 0.8f);
    EXPECT_TRUE(Events().empty());
    // Brings the total to 0.25 s, by which time the cover must have finished and reported.
    Run(0.15);
    EXPECT_EQ(Events(), std::vector<std::string>{"covered"});
    EXPECT_TRUE(fade->get_HasFadeOut());
    EXPECT_FLOAT_EQ(BlackAlpha(), 1.0f);

    fade->FadeIn(Note("lifted"));
    Run(0.25);
    EXPECT_EQ(Events(), (std::vector<std::string>{"covered", "lifted"}));
    EXPECT_FALSE(fade->get_HasFadeOut());
    // The lift's action has already run here; the curtain object is required to be gone only one
    // frame later.
    Frame();
    EXPECT_FALSE(FadeManager::get_HasFadeObject());
}

// The combined call is given "b" as its lift action. The cover's own action then asks for a lift
// with "c", and the expected events show that "b" runs and "c" never does.
TEST_F(CurtainTest, FadeOutInKeepsItsLiftActionAgainstALiftFromTheCover) {
    FadeManager* fade = FadeManager::get_Instance();
    fade->FadeOutIn(managed::NewDelegate<System::Action>([fade] {
                        // Records the state as seen from inside the callback: HasFadeOut must
                        // already be true when the cover's action runs.
                        Events().push_back(fade->get_HasFadeOut() ? "a covered" : "a uncovered");
                        fade->FadeIn(Note("c"));  // keeps b
                    }),
                    Note("b"));
    Run(0.25);
    EXPECT_EQ(Events(), std::vector<std::string>{"a covered"});
    // 0.55 s in total, enough for the lift that began at the end of the cover. An event from "c"
    // would show up here as an extra or different entry.
    Run(0.3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a covered", "b"}));
    Frame();
    EXPECT_FALSE(FadeManager::get_HasFadeObject());
    EXPECT_FALSE(fade->get_HasFadeOut());
}

// FadeIn on its own has to obtain a curtain first, then release it as a normal lift does. The
// second half checks that Hide drops a finished cover without any lift.
TEST_F(CurtainTest, ALiftWithoutACoverMakesACurtainAndReleasesIt) {
    FadeManager::get_Instance()->FadeIn(Note("lifted"));
    EXPECT_TRUE(FadeManager::get_HasFadeObject());
    Run(0.25);
    Frame();
    EXPECT_EQ(Events(), std::vector<std::string>{"lifted"});
    EXPECT_FALSE(FadeManager::get_HasFadeObject());

    // A null action is accepted: the cover still completes and sets HasFadeOut.
    FadeManager::get_Instance()->FadeOut(nullptr);
    Run(0.25);
    EXPECT_TRUE(FadeManager::get_Instance()->get_HasFadeOut());
    FadeManager::get_Instance()->Hide();  // at once, from any state
    Frame();
    EXPECT_FALSE(FadeManager::get_HasFadeObject());
    EXPECT_FALSE(FadeManager::get_Instance()->get_HasFadeOut());
}

// The lift's action runs while the old curtain is on its way out. The release that ends the lift
// must not take away the curtain of the cover started inside that action.
TEST_F(CurtainTest, ACoverStartedByTheLiftsActionGetsACurtainOfItsOwn) {
    FadeManager* fade = FadeManager::get_Instance();
    fade->FadeIn(managed::NewDelegate<System::Action>([fade] { fade->FadeOut(Note("covered again")); }));
    // Time for a lift and a full cover one after the other; the first test gives each of them 0.25
    // s.
    Run(0.5);
    EXPECT_EQ(Events(), std::vector<std::string>{"covered again"});
    EXPECT_TRUE(FadeManager::get_HasFadeObject());
    EXPECT_TRUE(fade->get_HasFadeOut());
    EXPECT_FLOAT_EQ(BlackAlpha(), 1.0f);
}

TEST_F(CurtainTest, ACurtainFromThePoolKeepsItsPanelForTheCoverItsLiftStarted) {
    // Through the resource load: the released curtain goes back to the pool, and the cover the lift's action
    // starts is handed that same curtain again.
    Vantor::Common::SetScenePrefabForTests(S("Common/Fade"), nullptr);
    // With the test prefab cleared above, the curtain has to come from this served resource, which
    // is the path that leads through the pool.
    ServeResource("Default/Prefabs/Common/Fade", curtainPrefab_.Get());
    FadeManager* fade = FadeManager::get_Instance();
    fade->FadeIn(managed::NewDelegate<System::Action>([fade] { fade->FadeOut(Note("covered again")); }));
    Run(0.5);
    EXPECT_EQ(Events(), std::vector<std::string>{"covered again"});
    ASSERT_TRUE(FadeManager::get_HasFadeObject());
    // If the first lift's cleanup ran after the new cover had begun, it could leave this panel
    // switched off on the shared curtain. The alpha check alone would not reveal that.
    EXPECT_TRUE(Panel("FadePanel")->get_activeSelf());
    EXPECT_FLOAT_EQ(BlackAlpha(), 1.0f);
}

TEST_F(CurtainTest, TheSlideCrossesTheScreen) {
    struct Case {
        int width, height;
        // Half the screen width in units where the height is 640, that is 640 * width / height /
        // 2. 1136x640 gives 568; 1024x768 gives 853.333 / 2 = 426.6667.
        float w;
    };
    for (const Case c : {Case{1136, 640, 568.0f}, Case{1024, 768, 426.6667f}}) {
        // The size must be set before SlideOut, because the start position checked right after
        // that call already depends on it.
        ios::GetScreenManager().UpdateSurfaceSize(c.width, c.height, 1);
        FadeManager* fade = FadeManager::get_Instance();
        fade->SlideOut(Note("covered"));
        MorvaEngine::Transform* slide = Panel("SlidePanel")->get_transform();
        // No frame has run yet: the slide is placed at the left edge within the call itself.
        EXPECT_NEAR(slide->get_localPosition().x, -c.w, 1e-3f) << c.width;
        EXPECT_NEAR(slide->get_localEulerAngles().z, 0.0f, 1e-3f);
        Run(0.65);  // the move's start delay, then 0.4 s
        // The cover ends 640 units beyond the right edge, at 1208 for the wide screen and 1066.667
        // for the narrower one.
        EXPECT_NEAR(slide->get_localPosition().x, c.w + 640.0f, 1e-3f) << c.width;
        // Events() keeps growing over both rounds of the loop, so only the latest entry is
        // compared.
        EXPECT_EQ(Events().back(), "covered");
        fade->SlideIn(Note("lifted"));
        // The lift doesn't continue from where the cover ended. It jumps to the mirrored position
        // on the left at once, so the same panel can cross the screen in the same direction again.
        EXPECT_NEAR(slide->get_localPosition().x, -(c.w + 640.0f), 1e-3f);
        // The absolute value accepts a half turn read back as either 180 or -180.
        EXPECT_NEAR(std::fabs(slide->get_localEulerAngles().z), 180.0f, 1e-3f);  // turned half a turn
        Run(0.5);  // 0.3 s into the linear move from -(w + 640) to w
        // Three quarters of the 0.4 s move. For w = 568 the path is 1776 long, so the expected x
        // is -1208 + 1332 = 124; for 426.6667 it is -1066.667 + 1120 = 53.333. At 1776 units in
        // 0.4 s, the tolerance of 12 is under 3 ms of travel.
        EXPECT_NEAR(slide->get_localPosition().x, -(c.w + 640.0f) + 0.75f * (2.0f * c.w + 640.0f), 12.0f);
        Run(0.15);
        EXPECT_EQ(Events().back(), "lifted");
        // The round must end without a curtain, so the next screen shape starts with one obtained
        // after the size change.
        Frame();
        EXPECT_FALSE(FadeManager::get_HasFadeObject());
    }
}

// --- popup frames ---------------------------------------------------------------------------------------

class PopupFrameTest : public SceneWorldTest {
  protected:
    // Builds a popup root with a panel and one child holding the probe. The scale is set before
    // Initialize and before any animation, so it is the value the transition finds as the popup's
    // rest scale.
    PopupSceneTransition* MakeFrame(PopupTransitionType type, Vector3 scale = Vector3{1.0f, 1.0f, 1.0f}) {
        GameObject* root = managed::New<GameObject>(S("Popup"));
        root->AddComponent<UIPanel>();
        auto* box = managed::New<GameObject>(S("Box"));
        box->get_transform()->SetParent(root->get_transform(), false);
        box->AddComponent<PopupProbe>();
        root->get_transform()->set_localScale(scale);
        auto* transition = root->AddComponent<PopupSceneTransition>();
        transition->Initialize(Scenes::CoinPopup, PopupInfo(type, false));
        return transition;
    }
    // Stores the time since the last Begin for every completion, so the length of times_ is also
    // the number of times the handler was called. Call Begin first, or the times count from an old
    // start.
    PopupSceneTransition::CompleteHandler* Recorder() {
        return managed::NewDelegate<PopupSceneTransition::CompleteHandler>(
            [this](PopupSceneTransition*) { times_.push_back(Now() - start_); });
    }
    // Also clears the earlier times, so each phase of a test counts its completions from zero.
    void Begin() {
        start_ = Now();
        times_.clear();
    }
    std::vector<float> times_;
    float start_ = 0.0f;
};

// The two directions differ without an animation: the frame-in still reports after a wait of about
// 0.1 s, while the frame-out reports before the call returns.
TEST_F(PopupFrameTest, WithoutAnimationInAfterTheWaitAndOutAtOnce) {
    PopupSceneTransition* t = MakeFrame(PopupTransitionType::None);
    Begin();
    t->FrameIn(Recorder());
    Run(0.3);
    ASSERT_EQ(times_.size(), 1u);
    // The tolerance is about two frames at 60 per second, since a completion can only be noticed
    // on a frame.
    EXPECT_NEAR(times_[0], 0.1f, 0.034f);
    Begin();
    t->FrameOut(Recorder());
    ASSERT_EQ(times_.size(), 1u);  // in the same call
    EXPECT_FLOAT_EQ(times_[0], 0.0f);
}

// The handler is called once at about 0.2 s and again at about 0.4 s. A handler passed to a large
// frame-in must therefore cope with a second call.
TEST_F(PopupFrameTest, ALargeFrameInReportsTwice) {
    PopupSceneTransition* t = MakeFrame(PopupTransitionType::ScaleLarge);
    Begin();
    t->FrameIn(Recorder());
    // The popup is shrunk to zero within FrameIn itself, so it is never shown at full size before
    // the animation starts.
    EXPECT_FLOAT_EQ(t->get_transform()->get_localScale().x, 0.0f);
    Run(0.2 - 1e-3);
    // Together the runs last 0.499 s, past both completions, so a third one shortly after would
    // also be counted.
    Run(0.3);
    ASSERT_EQ(times_.size(), 2u);  // one per tween of the frame-in
    EXPECT_NEAR(times_[0], 0.2f, 0.034f);
    EXPECT_NEAR(times_[1], 0.4f, 0.034f);
    EXPECT_FLOAT_EQ(t->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t->GetComponent<UIPanel>()->get_alpha(), 1.0f);
}

// A scale of 2 is used so that a restored rest value can't be mistaken for the default of 1. Null
// handlers are accepted in both directions.
TEST_F(PopupFrameTest, RestValuesComeFromTheFirstAnimation) {
    PopupSceneTransition* t = MakeFrame(PopupTransitionType::Scale, Vector3{2.0f, 2.0f, 2.0f});
    t->FrameIn(nullptr);
    Run(0.5);
    EXPECT_FLOAT_EQ(t->get_transform()->get_localScale().x, 2.0f);
    t->FrameOut(nullptr);
    Run(0.3);
    EXPECT_FLOAT_EQ(t->get_transform()->get_localScale().x, 0.0f);
    t->FrameIn(nullptr);  // back to the first rest scale, not the zero it was left at
    Run(0.5);
    EXPECT_FLOAT_EQ(t->get_transform()->get_localScale().x, 2.0f);
}

// --- the stand-alone fade -----------------------------------------------------------------------------

class StandAloneFadeTest : public SceneWorldTest {};

// Opacity also controls whether the object is active: zero switches it off, and FadeIn must switch
// it on again before the fade can run.
TEST_F(StandAloneFadeTest, FadesInOverItsTimeAndHidesAtZero) {
    GameObject* go = managed::New<GameObject>(S("Fade"));
    auto* texture = go->AddComponent<UITexture>();
    auto* fade = go->AddComponent<Vantor::Common::UI::Fade>();
    // Lets the components start; HasStarted and the texture are checked only after that.
    Frame();
    EXPECT_TRUE(fade->get_HasStarted());
    EXPECT_NE(texture->get_mainTexture(), nullptr);  // a black texture of its own
    fade->set_Opacity(0.0f);
    EXPECT_FALSE(go->get_activeSelf());
    const float start = Now();
    // A negative time marks "not called", which can't be confused with a call at time zero.
    float calledAt = -1.0f;
    // The delegate writes to a local by reference, so the fade has to finish before this test
    // returns.
    fade->FadeIn(managed::NewDelegate<System::Action>([&calledAt, start] { calledAt = Now() - start; }), 0.5f);
    EXPECT_TRUE(go->get_activeSelf());
    Run(0.25);
    // Half of the 0.5 s has passed, so a linear fade stands at 0.5.
    EXPECT_NEAR(texture->get_alpha(), 0.5f, 0.05f);
    Run(0.35);
    EXPECT_NEAR(calledAt, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(texture->get_alpha(), 1.0f);
    fade->FadeOut(0.2f);
    Run(0.3);
    EXPECT_FLOAT_EQ(texture->get_alpha(), 0.0f);
    EXPECT_FALSE(go->get_activeSelf());
    MorvaEngine::Object::DestroyImmediate(go);
}

// --- measurement events ---------------------------------------------------------------------------------

class MeasurementTest : public gametest::GameWorldTest {
  protected:
    // The measurement records live outside the fixture, so they are cleared here; otherwise the
    // exact counts below would include events of earlier tests.
    void SetUp() override {
        GameWorldTest::SetUp();
        ios::admeasure::ResetMeasurementForTests();
    }
};

TEST_F(MeasurementTest, EventsCarryTheStoredPlayerId) {
    using Vantor::Common::Ad;
    // With no id stored yet, the user id reads as "0".
    EXPECT_EQ(Ad::GetUserId()->ToUTF8(), "0");
    Vantor::Common::PlayerPrefsManager::SetInt(S("PrefKeyUserId"), 120034);
    EXPECT_EQ(Ad::GetUserId()->ToUTF8(), "120034");
    Ad::Initialize();
    Ad::Initialize(S("https://measure.example/conv"));
    Ad::StartSession();
    Ad::SendTitleScene();
    Ad::SendTutorialFinished();
    const auto& records = ios::admeasure::GetMeasurementRecords();
    // One conversion for each Initialize call, in call order.
    EXPECT_EQ(records.conversions, (std::vector<std::string>{"", "https://measure.example/conv"}));
    // StartSession is called only once above, so the other sessions in this count come from the
    // other calls.
    EXPECT_EQ(records.sessions, 3);
    ASSERT_EQ(records.ltvEvents.size(), 2u);
    EXPECT_EQ(records.ltvEvents[0].conversionId, 5474);
    EXPECT_EQ(records.ltvEvents[1].conversionId, 4942);
    // The stored integer travels with the event as text.
    EXPECT_EQ(records.ltvEvents[1].userId, "120034");
    // The review switch is off until its preference is stored, and the stored value takes effect
    // on the next query.
    EXPECT_FALSE(Vantor::Common::AppleReviewManager::InReview());
    Vantor::Common::PlayerPrefsManager::SetBool(S("apple_review"), true);
    EXPECT_TRUE(Vantor::Common::AppleReviewManager::InReview());
}

// Both products send their general event, but the separate purchase record needs a numeric price.
// "480" becomes 480.0, while "n/a" is dropped from the purchases and logged as one error.
TEST_F(MeasurementTest, APurchaseWithAPriceThatIsNoNumberSkipsOnlyThePurchaseEvent) {
    using Pinwale::Billing::Product;
    using Vantor::Common::Ad;
    Ad::SendPurchased(managed::New<Product>(S("gold_1"), S("Gold x10"), S(""), S("480"), S("¥480"), nullptr));
    Ad::SendPurchased(managed::New<Product>(S("gold_2"), S("Gold x20"), S(""), S("n/a"), S("?"), nullptr));
    const auto& records = ios::admeasure::GetMeasurementRecords();
    ASSERT_EQ(records.ltvEvents.size(), 2u);
    EXPECT_EQ(records.ltvEvents[0].conversionId, 4941);
    // The general event carries the price as the raw text, which is why an unreadable price
    // doesn't stop it.
    EXPECT_EQ(records.ltvEvents[1].parameters, (std::vector<std::pair<std::string, std::string>>{{"_price", "n/a"}}));
    ASSERT_EQ(records.purchases.size(), 1u);
    EXPECT_EQ(records.purchases[0].eventName, "purchase");
    EXPECT_EQ(records.purchases[0].productName, "Gold x10");
    EXPECT_EQ(records.purchases[0].quantity, 1);
    EXPECT_DOUBLE_EQ(records.purchases[0].price, 480.0);
    EXPECT_EQ(TakeLoggerLines("Error").size(), 1u);
}

}  // namespace
}  // namespace scenetest
