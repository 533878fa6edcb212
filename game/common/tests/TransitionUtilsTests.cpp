// The screen and popup transitions on the stepped clock: their timing, start values and receivers, the
// double completion of the large popup's fade-in, real time under a paused game, the stamp's tilt and the
// jump curve; the toolkit-tween fades and thumbnail turn with their finished callbacks; the easing helpers
// and the transform setters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "game/common/tests/CommonProbes.h"
#include "game/common/tests/CommonTestWorld.h"
#include "platform/ios/Screen.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace commontest {
namespace {

using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Utils::TransitionUtils;
using Vantor::Utils::TweenUtils;

// The transitions take the messages they send as managed method names, so each callback in these
// tests goes through here.
System::String* Name(const char* s) { return System::String::New(s); }
// One axis is enough where the transitions scale uniformly.
float ScaleX(GameObject* go) { return go->get_transform()->get_localScale().x; }

class TransitionTest : public CommonTest {
  protected:
    // A probe has to sit on the object that receives the messages, which is the moved object or a
    // separate receiver depending on the transition.
    MessageProbe* Probed(GameObject* go) { return go->AddComponent<MessageProbe>(); }
    // Turns the recorded real time into seconds since the test's base. A missing entry gives -1,
    // which fails a time comparison without dereferencing null.
    float At(const MessageProbe::Entry* e) const { return e != nullptr ? e->time - realBase_ : -1.0f; }
};

// Two tweens share one completion name: the alpha ends at 0.1 s, and the scale runs from 0.2 to
// 0.3 s. A handler for OnComplete therefore has to cope with being called twice.
TEST_F(TransitionTest, LargePopupFadeInCompletesTwiceFromTheAlphaAndTheScale) {
    GameObject* popup = Make("LargePopup");
    MessageProbe* probe = Probed(popup);
    TransitionUtils::LargePopupFadeIn(popup, Name("SetScale"), Name("OnUpdate"), Name("OnComplete"));
    RunTo(0.1);
    // Asserts, because the lines below dereference the last entry.
    ASSERT_EQ(probe->Count("OnComplete"), 1u);
    EXPECT_NEAR(At(probe->Last("OnComplete")), 0.1f, 1e-3f);
    // The update message carries the alpha, which is full when the first tween ends.
    EXPECT_FLOAT_EQ(probe->Last("OnUpdate")->value, 1.0f);
    // The start message of the scale tween waits for its delay, so nothing has arrived at this
    // point.
    EXPECT_EQ(probe->Count("SetScale"), 0u);
    RunTo(0.2);
    ASSERT_EQ(probe->Count("SetScale"), 1u);
    // The scale starts from 0.8, sent once when the delay is over and not when the transition is
    // called.
    EXPECT_FLOAT_EQ(probe->Last("SetScale")->value, 0.8f);
    EXPECT_NEAR(At(probe->Last("SetScale")), 0.2f, 1e-3f);
    RunTo(0.3);
    EXPECT_EQ(probe->Count("OnComplete"), 2u);
    EXPECT_NEAR(At(probe->Last("OnComplete")), 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleX(popup), 1.0f);
}

TEST_F(TransitionTest, SmallPopupFadeInGrowsFromHalfBetweenPointTwoAndPointFour) {
    GameObject* container = Make("Container");
    MessageProbe* probe = Probed(container);  // its SetScale applies the start message's scale, as a box does
    // Makes the container practically invisible. The transition leaves this scale alone during its
    // delay, so a popup shown without it would stand at full size until 0.2 s.
    ExtensionTransform::SetLocalSmallestScale(container->get_transform());
    TransitionUtils::SmallPopupFadeIn(container, Name("SetScale"), Name("OnComplete"), container);
    RunTo(0.15);
    EXPECT_FLOAT_EQ(ScaleX(container), ExtensionTransform::SmallestScale);
    RunTo(0.2);
    ASSERT_EQ(probe->Count("SetScale"), 1u);
    // The jump to half size comes from the start message. The probe applies it, and the tween
    // grows on from there.
    EXPECT_FLOAT_EQ(probe->Last("SetScale")->value, 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(container), 0.5f);
    RunTo(0.3);
    // easeOutCubic at half time: 0.875 of the way from 0.5.
    EXPECT_NEAR(ScaleX(container), 0.5f + 0.5f * 0.875f, 1e-3f);
    // Unlike the large popup, this one completes once, at the end of its scale tween.
    EXPECT_EQ(probe->Count("OnComplete"), 0u);
    RunTo(0.4);
    EXPECT_EQ(probe->Count("OnComplete"), 1u);
    EXPECT_NEAR(At(probe->Last("OnComplete")), 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleX(container), 1.0f);
}

TEST_F(TransitionTest, PopupScaleInGrowsFromTheSmallestScaleBetweenPointTwoAndPointThree) {
    GameObject* container = Make("Container");
    // The owner gets the completion although the container is the object being scaled.
    GameObject* owner = Make("Owner");
    MessageProbe* probe = Probed(owner);
    ExtensionTransform::SetLocalSmallestScale(container->get_transform());
    TransitionUtils::PopupScaleIn(container, Vector3{1.0f, 1.0f, 1.0f}, Name("OnComplete"), owner);
    // The delay is just over, and the container still has the scale it was given before the call.
    RunTo(0.2);
    EXPECT_NEAR(ScaleX(container), 0.0001f, 1e-6f);
    RunTo(0.25);
    // Only a loose bound half way through the 0.1 s run, so the test doesn't fix the exact curve.
    EXPECT_GT(ScaleX(container), 0.5f);
    RunTo(0.3);
    EXPECT_EQ(probe->Count("OnComplete"), 1u);
    EXPECT_NEAR(At(probe->Last("OnComplete")), 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleX(container), 1.0f);
}

TEST_F(TransitionTest, FadeOutsCompleteOnceFromTheAlphaTween) {
    // The lambda levels out the different signatures: only SmallPopupFadeOut takes a receiver, the
    // other two report to the popup itself.
    struct Case {
        const char* name;
        std::function<void(GameObject*, GameObject*)> run;
        // The scale reached when the fade is over. The large popup only fades and stays at 1, the
        // other two shrink a little.
        float endScale;
    };
    const Case cases[] = {
        {"MediumPopupFadeOut",
         [](GameObject* go, GameObject*) {
             TransitionUtils::MediumPopupFadeOut(go, Name("OnUpdate"), Name("OnComplete"));
         },
         0.95f},
        {"SmallPopupFadeOut",
         [](GameObject* go, GameObject* receiver) {
             TransitionUtils::SmallPopupFadeOut(go, Name("OnUpdate"), Name("OnComplete"), receiver);
         },
         0.75f},
        {"LargePopupFadeOut",
         [](GameObject* go, GameObject*) {
             TransitionUtils::LargePopupFadeOut(go, Name("OnUpdate"), Name("OnComplete"));
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(c.name);
        GameObject* receiver = Make("Receiver");
        MessageProbe* own = Probed(go);
        MessageProbe* other = Probed(receiver);
        // The clock runs on from case to case, so all times are taken relative to this start.
        const double start = Elapsed();
        c.run(go, receiver);
        RunTo(start + 0.1);
        // Picks whichever object was told; the sum checked next makes sure that it was exactly one
        // of them.
        MessageProbe* probe = own->Count("OnComplete") > 0 ? own : other;
        EXPECT_EQ(own->Count("OnComplete") + other->Count("OnComplete"), 1u);
        EXPECT_FLOAT_EQ(probe->Last("OnUpdate")->value, 0.0f);
        EXPECT_FLOAT_EQ(ScaleX(go), c.endScale);
        // Waits well past the end, so a late second completion, for example from the scale tween,
        // would show up in the count.
        RunTo(start + 0.5);
        EXPECT_EQ(own->Count("OnComplete") + other->Count("OnComplete"), 1u);
    }
}

TEST_F(TransitionTest, EveryTransitionEndsWhileTheGameIsPaused) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, GameObject*)> run;
        // How often OnComplete is expected. LargePopupFadeIn reports twice, as tested above, and
        // QuestProgressPanelFadeOut has no completion name to report to.
        size_t completions;
    };
    const Vector3 one{1.0f, 1.0f, 1.0f};
    // The lambdas capture these two vectors by reference, which works because the table and its
    // loop end in the same scope.
    const Vector3 far{50.0f, 0.0f, 0.0f};
    const Case cases[] = {
        {"ScaleIn", [&](GameObject* go, GameObject*) { TransitionUtils::ScaleIn(go, one, 0.2f, Name("OnComplete")); },
         1},
        {"ScaleOut", [&](GameObject* go, GameObject*) { TransitionUtils::ScaleOut(go, one, 0.2f, Name("OnComplete")); },
         1},
        {"LargePopupFadeIn",
         [](GameObject* go, GameObject*) {
             TransitionUtils::LargePopupFadeIn(go, Name(""), Name(""), Name("OnComplete"));
         },
         2},
        {"MediumPopupFadeIn",
         [](GameObject* go, GameObject*) {
             TransitionUtils::MediumPopupFadeIn(go, Name(""), Name(""), Name("OnComplete"));
         },
         1},
        {"SmallPopupFadeIn",
         [](GameObject* go, GameObject* r) { TransitionUtils::SmallPopupFadeIn(go, Name(""), Name("OnComplete"), r); },
         1},
        {"PopupScaleIn",
         [&](GameObject* go, GameObject* r) { TransitionUtils::PopupScaleIn(go, one, Name("OnComplete"), r); }, 1},
        {"PopupScaleOut",
         [&](GameObject* go, GameObject* r) { TransitionUtils::PopupScaleOut(go, one, Name("OnComplete"), r); }, 1},
        {"Move", [&](GameObject* go, GameObject* r) { TransitionUtils::Move(go, far, 0.2f, Name("OnComplete"), r); },
         1},
        {"MoveIn",
         [&](GameObject* go, GameObject* r) { TransitionUtils::MoveIn(go, far, 0.2f, Name("OnComplete"), r); }, 1},
        {"MoveOut",
         [&](GameObject* go, GameObject* r) { TransitionUtils::MoveOut(go, far, 0.2f, Name("OnComplete"), r); }, 1},
        {"LevelUpFrameIn",
         [](GameObject* go, GameObject*) { TransitionUtils::LevelUpFrameIn(go, 0.2f, Name("OnComplete")); }, 1},
        {"StampFrameIn",
         [](GameObject* go, GameObject* r) { TransitionUtils::StampFrameIn(go, r, 0.2f, r, Name("OnComplete")); }, 1},
        {"QuestProgressPanelFadeOut",
         [&](GameObject* go, GameObject* r) {
             // Takes only an update name, so its end can be seen only by no tween being left over.
             TransitionUtils::QuestProgressPanelFadeOut(go, far, Name("OnUpdate"), r);
         },
         0},
    };
    // Stops game time, while RunTo keeps stepping the real clock. A transition that ran on game
    // time would never finish in the loop below.
    frames_.Time().SetTimeScale(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(c.name);
        GameObject* receiver = Make("Receiver");
        MessageProbe* own = Probed(go);
        MessageProbe* other = Probed(receiver);
        const double start = Elapsed();
        c.run(go, receiver);
        // Leaves room for a start delay, such as the 0.2 s of Move, before the 0.2 s run.
        RunTo(start + 0.6);
        EXPECT_EQ(own->Count("OnComplete") + other->Count("OnComplete"), c.completions);
        // No tween may stay behind on either object, which also rules out one that keeps looping.
        EXPECT_EQ(TweenKit::Tween::Count(go) + TweenKit::Tween::Count(receiver), 0);
    }
    // Tested apart from the table because it reports nothing and is judged by the position it
    // reaches.
    GameObject* panel = Make("QuestProgress");
    TransitionUtils::QuestProgressPanelFadeIn(panel, far);
    RunTo(Elapsed() + 0.4);  // 0.25 s delay, then 0.1 s
    EXPECT_EQ(panel->get_transform()->get_localPosition(), far);
}

TEST_F(TransitionTest, MoveWithoutALiveReceiverTellsTheMovedObject) {
    // The two cases differ: a destroyed object still has a pointer that isn't null, so comparing
    // with nullptr alone would send the message to a dead receiver.
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed receiver" : "null receiver");
        GameObject* moved = Make("Moved");
        MessageProbe* probe = Probed(moved);
        GameObject* receiver = nullptr;
        if (destroyed) {
            receiver = Make("Receiver");
            // Destroyed at once, not at the end of a frame, so that it is already dead when Move
            // gets it.
            MorvaEngine::Object::DestroyImmediate(receiver);
        }
        const double start = Elapsed();
        TransitionUtils::Move(moved, Vector3{0.0f, 10.0f, 0.0f}, 0.1f, Name("OnComplete"), receiver);
        RunTo(start + 0.25);
        EXPECT_EQ(probe->Count("OnComplete"), 0u);  // 0.2 s delay, then 0.1 s
        RunTo(start + 0.3);
        EXPECT_EQ(probe->Count("OnComplete"), 1u);
        // Compared exactly: the last step must land on the target itself.
        EXPECT_EQ(moved->get_transform()->get_localPosition(), (Vector3{0.0f, 10.0f, 0.0f}));
    }
}

TEST_F(TransitionTest, StampFrameInDropsFromFiveAndTiltsEitherWayAboutEvenly) {
    GameObject* stamp = Make("Stamp");
    GameObject* tilt = Make("Tilt");
    // A leftover turn of 45 degrees, which the call has to clear immediately and not over the run.
    stamp->get_transform()->set_localEulerAngles(Vector3{0.0f, 0.0f, 45.0f});
    TransitionUtils::StampFrameIn(stamp, tilt, 0.2f, stamp, Name(""));
    // Already five times its size when the call returns, before any time has passed.
    EXPECT_FLOAT_EQ(ScaleX(stamp), 5.0f);
    EXPECT_NEAR(stamp->get_transform()->get_localEulerAngles().z, 0.0f, 1e-3f);
    RunTo(0.2);
    EXPECT_FLOAT_EQ(ScaleX(stamp), 1.0f);
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        // Put back to zero in each round; otherwise a tilt left by the round before would be
        // counted again.
        tilt->get_transform()->set_localEulerAngles(Vector3{0.0f, 0.0f, 0.0f});
        // With no duration, a single frame is enough to reach the end, which keeps 200 rounds
        // cheap.
        TransitionUtils::StampFrameIn(stamp, tilt, 0.0f, stamp, Name(""));
        frames_.Frame(0.02);
        const float z = tilt->get_transform()->get_localEulerAngles().z;
        // A tilt of -30 degrees reads back as 330, because Euler angles are reported from 0 to
        // 360.
        if (std::fabs(z - 330.0f) < 0.01f) ++left;
        if (std::fabs(z - 30.0f) < 0.01f) ++right;
    }
    // Every round has to end on one of the two tilts, so neither an upright stamp nor an angle in
    // between is accepted.
    EXPECT_EQ(left + right, 200);
    // With even odds, about 100 of 200 fall on each side with a spread of about 7. A floor of 60
    // lies more than five spreads away, so chance alone practically never fails the test.
    EXPECT_GT(left, 60);
    EXPECT_GT(right, 60);
}

TEST_F(TransitionTest, LevelUpFrameBouncesUpFromNothing) {
    GameObject* frame = Make("LevelUp");
    TransitionUtils::LevelUpFrameIn(frame, 0.4f, Name(""));
    EXPECT_FLOAT_EQ(ScaleX(frame), 0.0f);
    // 0.15 of 0.4 s is 0.375 of the run, just after the bounce first touches 1 at 1/2.75 = 0.364.
    // The standard curve then gives 0.75 + 7.5625 * (0.375 - 0.5455)^2 = 0.9697.
    RunTo(0.15);
    EXPECT_NEAR(ScaleX(frame), 0.9697f, 1e-3f);  // falling back after the first touch of full size
    RunTo(0.25);
    EXPECT_NEAR(ScaleX(frame), 0.7978f, 1e-3f);  // the second bounce's top
    RunTo(0.4);
    EXPECT_FLOAT_EQ(ScaleX(frame), 1.0f);
}

TEST(TransitionCurves, JumpIsAParabolaOverTheHop) {
    // Pairs of progress and height, matching 4t(1 - t): at 0.25 that is 4 * 0.25 * 0.75 = 0.75,
    // and the peak of 1 lies half way.
    const float cases[][2] = {{0.0f, 0.0f}, {0.25f, 0.75f}, {0.5f, 1.0f}, {0.75f, 0.75f}, {1.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TransitionUtils::Jump(c[0]), c[1]) << c[0];
}

// The arguments are time, begin, end and duration. The third one is the end value, not the change
// that many easing formulas expect.
TEST(TransitionCurves, EasingHelpersMeetTheirEndsAndExtrapolate) {
    const float b = 2.0f, e = 10.0f, d = 4.0f;
    using F = float (*)(float, float, float, float);
    // The function pointer type also selects the float version, since some of these names have a
    // Vector3 overload too.
    const F curves[] = {TweenUtils::LinearTween,   TweenUtils::EaseInQuad,   TweenUtils::EaseOutQuad,
                        TweenUtils::EaseInOutQuad, TweenUtils::EaseOutCubic, TweenUtils::EaseInOutCubic};
    for (F f : curves) {
        EXPECT_FLOAT_EQ(f(0.0f, b, e, d), b);
        EXPECT_FLOAT_EQ(f(d, b, e, d), e);
    }
    // Half way through, the symmetric curves stand at the middle value, (2 + 10) / 2 = 6.
    EXPECT_FLOAT_EQ(TweenUtils::EaseInOutCubic(d / 2, b, e, d), (b + e) / 2);
    EXPECT_FLOAT_EQ(TweenUtils::EaseInOutQuad(d / 2, b, e, d), (b + e) / 2);
    // In-out curves are made of two formulas that meet at half time. Values just before and just
    // after it must agree, or the motion would jump there.
    for (F f : {F(TweenUtils::EaseInOutQuad), F(TweenUtils::EaseInOutCubic)})
        EXPECT_NEAR(f(d / 2 - 1e-4f, b, e, d), f(d / 2 + 1e-4f, b, e, d), 5e-3f);
    // Twice the duration goes twice the way: 2 + 2 * 8 = 18, which is 2e - b.
    EXPECT_FLOAT_EQ(TweenUtils::LinearTween(2 * d, b, e, d), 2 * e - b);
    // Quadratic growth beyond the end: 2 + 4 * 8 = 34. A caller that wants to stop at the end has
    // to limit the time itself.
    EXPECT_FLOAT_EQ(TweenUtils::EaseInQuad(2 * d, b, e, d), b + 4 * (e - b));  // no clamping
    EXPECT_FLOAT_EQ(TweenUtils::EaseOutQuad(d / 2, b, e, d), b + 0.75f * (e - b));
    EXPECT_FLOAT_EQ(TweenUtils::EaseOutCubic(d / 2, b, e, d), b + 0.875f * (e - b));
    // The vector form eases each component on its own by 0.75: 0 to 4 gives 3, 4 to 4 stays, and
    // -4 to 0 gives -1.
    const Vector3 v = TweenUtils::EaseOutQuad(d / 2, Vector3{0.0f, 4.0f, -4.0f}, Vector3{4.0f, 4.0f, 0.0f}, d);
    EXPECT_EQ(v, (Vector3{3.0f, 4.0f, -1.0f}));
    EXPECT_EQ(TweenUtils::LinearTween(2 * d, Vector3{1.0f, 0.0f, 0.0f}, Vector3{2.0f, 0.0f, 0.0f}, d),
              (Vector3{3.0f, 0.0f, 0.0f}));
}

TEST_F(TransitionTest, TransformSettersChangeOneComponent) {
    MorvaEngine::Transform* t = Make("Set")->get_transform();
    // Every component gets a different value, so a setter that touched a neighbour would be
    // noticed.
    t->set_localPosition(Vector3{1.0f, 2.0f, 3.0f});
    t->set_localScale(Vector3{4.0f, 5.0f, 6.0f});
    ExtensionTransform::SetLocalPositionX(t, 7.0f);
    ExtensionTransform::SetLocalPositionY(t, 8.0f);
    ExtensionTransform::SetLocalPositionZ(t, 9.0f);
    // Relative, unlike the setters above it: x goes from 7 to 7 - 10 = -3.
    ExtensionTransform::MoveX_By(t, -10.0f);
    EXPECT_EQ(t->get_localPosition(), (Vector3{-3.0f, 8.0f, 9.0f}));
    ExtensionTransform::SetLocalScaleX(t, 1.5f);
    EXPECT_EQ(t->get_localScale(), (Vector3{1.5f, 5.0f, 6.0f}));
    ExtensionTransform::SetLocalScaleY(t, 2.5f);
    EXPECT_EQ(t->get_localScale(), (Vector3{1.5f, 2.5f, 6.0f}));
    ExtensionTransform::SetLocalScale(t, Vector3{1.0f, 1.0f, 1.0f});
    ExtensionTransform::SetLocalSmallestScale(t);
    EXPECT_EQ(t->get_localScale(), (Vector3{0.0001f, 0.0001f, 0.0001f}));
    t->set_localEulerAngles(Vector3{10.0f, 20.0f, 30.0f});
    // Sets the y angle and has to keep x and z. The tolerance allows for rounding when the angles
    // are read back.
    ExtensionTransform::SetRotatationY(t, 90.0f);
    const Vector3 e = t->get_localEulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}

// These slides follow game time, whereas the transitions tested above go on while the game is
// paused.
TEST_F(TransitionTest, PanelsSlideOutToTwiceTheScreenWidthOnGameTime) {
    // The slide distance comes from the screen width, so the surface is fixed first: 2 * 640 =
    // 1280.
    ios::GetScreenManager().UpdateSurfaceSize(640, 960, 1);
    GameObject* panel = Make("Panel");
    MessageProbe* probe = Probed(panel);
    // y and z are not zero, to show that sliding moves x alone.
    panel->get_transform()->set_localPosition(Vector3{0.0f, 12.0f, 3.0f});
    ExtensionTransform::BringOut(panel, Name("OnDone"));
    frames_.Time().SetTimeScale(0.0f);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(panel->get_transform()->get_localPosition().x, 0.0f);  // paused game: no slide
    // Nothing of the slide was used up during the pause, so all of it still has to fit between 0.5
    // and 0.8 s.
    frames_.Time().SetTimeScale(1.0f);
    RunTo(0.8);
    EXPECT_EQ(panel->get_transform()->get_localPosition(), (Vector3{1280.0f, 12.0f, 3.0f}));
    EXPECT_EQ(probe->Count("OnDone"), 1u);
    // Brings x back to 0 from wherever BringOut left it, again without touching y and z.
    ExtensionTransform::BringIn(panel);
    RunTo(1.1);
    EXPECT_EQ(panel->get_transform()->get_localPosition(), (Vector3{0.0f, 12.0f, 3.0f}));
    // Without a message name the slide works the same but reports nothing, so the count below
    // stays at 1.
    ExtensionTransform::BringOut(panel);
    RunTo(1.4);
    EXPECT_FLOAT_EQ(panel->get_transform()->get_localPosition().x, 1280.0f);
    EXPECT_EQ(probe->Count("OnDone"), 1u);
}

TEST_F(TransitionTest, ToolkitFadesRunOnRealTimeAndCallTheirCallbackAtTheEnd) {
    struct Case {
        const char* what;
        // 0.6 is neither end of the range, so it shows which fades jump to a fixed start (AlphaIn
        // to 0, AlphaOut to 1) and that AlphaTo goes on from the present value.
        float startAlpha;
        std::function<void(GameObject*, EventDelegateCallback*)> start;
        float atStart;  // the alpha right after the call
        float atEnd;
    };
    const Case cases[] = {
        {"AlphaIn from 0", 0.6f,
         [](GameObject* go, EventDelegateCallback* cb) { TransitionUtils::AlphaIn(go, 0.2f, cb); }, 0.0f, 1.0f},
        {"AlphaOut from 1", 0.6f,
         [](GameObject* go, EventDelegateCallback* cb) { TransitionUtils::AlphaOut(go, 0.2f, cb); }, 1.0f, 0.0f},
        {"AlphaTo from the current alpha", 0.6f,
         [](GameObject* go, EventDelegateCallback* cb) { TransitionUtils::AlphaTo(go, 0.25f, 0.2f, cb); }, 0.6f, 0.25f},
    };
    frames_.Time().SetTimeScale(0.0f);  // a paused game: the tweens run on real time
    for (const Case& c : cases) {
        auto* panel = Make(c.what)->AddComponent<UIPanel>();
        panel->set_alpha(c.startAlpha);
        int calls = 0;
        // The delegate holds a reference to the counter; the fade is over and checked before the
        // counter goes out of scope.
        c.start(panel->get_gameObject(), managed::NewDelegate<EventDelegateCallback>([&calls] { ++calls; }));
        // Read before the clock moves: the start alpha is applied by the call itself, so no frame
        // shows the old value.
        EXPECT_FLOAT_EQ(panel->get_alpha(), c.atStart) << c.what;
        RunTo(Elapsed() + 0.3);
        EXPECT_FLOAT_EQ(panel->get_alpha(), c.atEnd) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
    }
}

// With zero duration the end state is set inside the call and the callback is never made, so a
// caller can't rely on it for follow-up work in that case.
TEST_F(TransitionTest, ToolkitTransitionsWithNoTimeEndAtOnceWithoutTheirCallback) {
    auto* panel = Make("Panel")->AddComponent<UIPanel>();
    GameObject* thumb = Make("Thumbnail");
    int calls = 0;
    auto* count = managed::NewDelegate<EventDelegateCallback>([&calls] { ++calls; });
    TransitionUtils::AlphaIn(panel->get_gameObject(), 0, count);
    EXPECT_FLOAT_EQ(panel->get_alpha(), 1.0f);
    TransitionUtils::AlphaOut(panel->get_gameObject(), 0, count);
    EXPECT_FLOAT_EQ(panel->get_alpha(), 0.0f);
    TransitionUtils::AlphaTo(panel->get_gameObject(), 0.5f, 0, count);
    EXPECT_FLOAT_EQ(panel->get_alpha(), 0.5f);
    TransitionUtils::RotateThumbnail(thumb, 0, count);
    EXPECT_NEAR(thumb->get_transform()->get_localEulerAngles().y, 0.0f, 1e-3f);
    // Runs on for a while to make sure that the callback doesn't merely arrive late.
    RunTo(0.3);
    EXPECT_EQ(calls, 0);

    // Without a callback the tween's own listeners stay.
    auto* fade = panel->get_gameObject()->GetComponent<TweenAlpha>();
    // Added directly to the tween. Had AlphaTo cleared the listeners when given null, the final
    // count would be 0 instead of 1.
    fade->AddOnFinished(count);
    TransitionUtils::AlphaTo(panel->get_gameObject(), 1, 0.1f, nullptr);
    RunTo(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TransitionTest, TheThumbnailTurnsAWholeTurnAboutItsVerticalAxis) {
    GameObject* thumb = Make("Thumbnail");
    int calls = 0;
    TransitionUtils::RotateThumbnail(thumb, 1.0f, managed::NewDelegate<EventDelegateCallback>([&calls] { ++calls; }));
    // The turn starts at 359 and runs down to 0. A start at 360 would be the same rotation as the
    // end and leave nothing to turn.
    EXPECT_NEAR(thumb->get_transform()->get_localEulerAngles().y, 359.0f, 1e-2f);
    RunTo(0.5);
    // Half way the long way round, not a degree back to rest.
    const float y = thumb->get_transform()->get_localEulerAngles().y;
    // A wide band around 180 that leaves the easing open. Taking the short way from 359 to 0 would
    // keep the angle close to 360 and fall outside it.
    EXPECT_GT(y, 120.0f);
    EXPECT_LT(y, 240.0f);
    // Past the 1 s duration, so the turn has come to rest and its callback has been made exactly
    // once.
    RunTo(1.2);
    EXPECT_NEAR(thumb->get_transform()->get_localEulerAngles().y, 0.0f, 1e-2f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace commontest
