// The tweener: steps once, looping and back and forth (ends, wrapping, the duration of 0), the delay and
// its restart, turning round, resetting, the shaping curves, the finished notifications (one-shot and
// persistent listeners, listeners changed by the callbacks, nested finishes, the legacy message) and
// Begin's choice of component.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/tests/TestScripts.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace tweenertest {
using Direction = AnimationOrTween::Direction;
using Style = UITweener::Style;
using Method = UITweener::Method;
using Samples = std::vector<std::pair<float, bool>>;
using Log = std::vector<std::string>;

class TweenerTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        // The clock's first frames carry no time and then the time since it started.
        frames.Frame();
        frames.Frame();
    }
    // A tween on an inactive object: only the test steps it, one Update per frame of `seconds`.
    LiroTestTween* Idle() {
        MorvaEngine::GameObject* go = scene.Make("Idle");
        go->SetActive(false);
        return go->AddComponent<LiroTestTween>();
    }
    void Step(UITweener* tween, float seconds) {
        frames.Frame(seconds);
        tween->Update();
    }
    EventDelegate::Callback* Note(Log* log, const char* text) {
        return managed::NewDelegate<EventDelegate::Callback>([log, text] { log->push_back(text); });
    }
    static void ExpectSamples(const Samples& actual, const Samples& expected, const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].first, expected[i].first, 1e-5f) << what << " sample " << i;
            EXPECT_EQ(actual[i].second, expected[i].second) << what << " sample " << i;
        }
    }
};

TEST_F(TweenerTest, StepsEndWrapAndTurnByStyle) {
    struct Case {
        const char* what;
        Style style;
        float duration;
        float start;
        bool backward;
        std::vector<float> steps;
        Samples samples;
        bool enabledAfter;
        Direction directionAfter;
    };
    const Case cases[] = {
        {"once: 0.4 s steps end at 1",
         Style::Once,
         1,
         0,
         false,
         {0.4f, 0.4f, 0.4f},
         {{0.4f, false}, {0.8f, false}, {1, true}},
         false,
         Direction::Forward},
        {"once backward ends at 0",
         Style::Once,
         1,
         0.5f,
         true,
         {0.4f, 0.4f},
         {{0.1f, false}, {0, true}},
         false,
         Direction::Reverse},
        {"duration 0 ends at the first step", Style::Once, 0, 0, false, {0.1f}, {{1, true}}, false, Direction::Forward},
        {"duration 0 backward ends at 0", Style::Once, 0, 0.5f, true, {0.1f}, {{0, true}}, false, Direction::Reverse},
        {"ping-pong turns back from the top",
         Style::PingPong,
         1,
         0.9f,
         false,
         {0.35f},
         {{0.75f, false}},
         true,
         Direction::Reverse},
        {"ping-pong turns forward from the bottom",
         Style::PingPong,
         1,
         0.1f,
         true,
         {0.35f},
         {{0.25f, false}},
         true,
         Direction::Forward},
        {"loop wraps above 1", Style::Loop, 1, 0.9f, false, {0.35f}, {{0.25f, false}}, true, Direction::Forward},
        {"loop backward is not wrapped",
         Style::Loop,
         1,
         0.1f,
         true,
         {0.35f, 0.35f},
         {{0, false}, {0, false}},
         true,
         Direction::Reverse},
    };
    for (const Case& c : cases) {
        LiroTestTween* tween = Idle();
        tween->style = c.style;
        tween->duration = c.duration;
        tween->set_tweenFactor(c.start);
        tween->SetAmountPerDelta(c.backward ? -1000.0f : 1000.0f);  // the sign; the duration sets the size
        for (float s : c.steps) Step(tween, s);
        ExpectSamples(tween->samples, c.samples, c.what);
        EXPECT_EQ(tween->get_enabled(), c.enabledAfter) << c.what;
        EXPECT_EQ(tween->get_direction(), c.directionAfter) << c.what;
    }
    // The loop that falls below 0 keeps falling.
    LiroTestTween* loop = Idle();
    loop->style = Style::Loop;
    loop->SetAmountPerDelta(-1.0f);
    Step(loop, 0.5f);
    EXPECT_NEAR(loop->Factor(), -0.5f, 1e-5f);

    // The rate keeps its sign when the duration changes; no duration moves by 1000 per second.
    LiroTestTween* rate = Idle();
    rate->SetAmountPerDelta(-1.0f);
    rate->duration = 4;
    EXPECT_EQ(rate->get_amountPerDelta(), -0.25f);
    rate->duration = -1;
    EXPECT_EQ(rate->get_amountPerDelta(), -1000.0f);
}

TEST_F(TweenerTest, TheDelayHoldsTheFirstStepsAndRestartsAfterDisabling) {
    MorvaEngine::GameObject* go = scene.Make("Delayed");
    auto* tween = go->AddComponent<LiroTestTween>();
    tween->delay = 2;
    tween->duration = 100;
    for (int i = 0; i < 4; ++i) frames.Frame(0.5);  // 0, 0.5, 1 and 1.5 s after the first update
    EXPECT_TRUE(tween->samples.empty());
    frames.Frame(0.5);
    EXPECT_FALSE(tween->samples.empty());

    tween->set_enabled(false);
    tween->set_enabled(true);
    const size_t before = tween->samples.size();
    for (int i = 0; i < 4; ++i) frames.Frame(0.5);
    EXPECT_EQ(tween->samples.size(), before);
    frames.Frame(0.5);
    EXPECT_GT(tween->samples.size(), before);

    // Turning a running tween round steps it at once, the delay not restarted...
    const size_t running = tween->samples.size();
    tween->PlayReverse();
    EXPECT_EQ(tween->get_direction(), Direction::Reverse);
    EXPECT_EQ(tween->samples.size(), running + 1);
    // ...while a switched-off tween played again waits out its delay first.
    tween->set_enabled(false);
    tween->PlayForward();
    EXPECT_TRUE(tween->get_enabled());
    EXPECT_EQ(tween->samples.size(), running + 1);
}

TEST_F(TweenerTest, ToggleAndResetToBeginning) {
    struct Case {
        float factor;
        bool backward;
        Direction after;
    };
    const Case toggles[] = {{0, false, Direction::Forward},
                            {0, true, Direction::Forward},  // at the start: forward whatever it did before
                            {0.5f, false, Direction::Reverse},
                            {0.5f, true, Direction::Forward}};
    for (const Case& c : toggles) {
        LiroTestTween* tween = Idle();
        tween->set_tweenFactor(c.factor);
        tween->SetAmountPerDelta(c.backward ? -1.0f : 1.0f);
        tween->set_enabled(false);
        tween->Toggle();
        EXPECT_EQ(tween->get_direction(), c.after) << c.factor << (c.backward ? " backward" : " forward");
        EXPECT_TRUE(tween->get_enabled());
        EXPECT_TRUE(tween->samples.empty());  // no step
    }

    LiroTestTween* reversed = Idle();
    Step(reversed, 0.1f);
    reversed->SetAmountPerDelta(-1.0f);
    reversed->samples.clear();
    reversed->ResetToBeginning();
    ExpectSamples(reversed->samples, {{1, false}}, "reset in reverse");
    EXPECT_FALSE(reversed->Started());

    LiroTestTween* fresh = Idle();
    fresh->Reset();  // not started: the current value becomes both ends
    EXPECT_EQ(fresh->startStores, 1);
    EXPECT_EQ(fresh->endStores, 1);
}

TEST_F(TweenerTest, SamplingShapesTheFactor) {
    struct Case {
        Method method;
        bool steeper;
        float factor;
        float expected;
    };
    const Case cases[] = {
        {Method::Linear, false, 0.3f, 0.3f},         {Method::Linear, false, 1.5f, 1.0f},  // clamped first
        {Method::Linear, false, -0.2f, 0.0f},        {Method::EaseIn, false, 0.5f, 0.2928932f},
        {Method::EaseIn, true, 0.5f, 0.0857864f},    {Method::EaseOut, false, 0.5f, 0.7071068f},
        {Method::EaseOut, true, 0.5f, 0.9142136f},   {Method::EaseInOut, false, 0.25f, 0.0908451f},
        {Method::EaseInOut, true, 0.5f, 0.5f},       {Method::BounceIn, false, 0.5f, 0.765625f},
        {Method::BounceOut, false, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        LiroTestTween* tween = Idle();
        tween->method = c.method;
        tween->steeperCurves = c.steeper;
        tween->Sample(c.factor, false);
        ASSERT_EQ(tween->samples.size(), 1u);
        EXPECT_NEAR(tween->samples[0].first, c.expected, 2e-6f) << int(c.method) << " at " << c.factor;
    }
    EXPECT_FLOAT_EQ(UITweener::BounceLogic(0), 0.0f);
    EXPECT_NEAR(UITweener::BounceLogic(0.5f), 0.7656f, 1e-4f);
    EXPECT_NEAR(UITweener::BounceLogic(1), 1.0f, 1e-6f);
    EXPECT_NEAR(UITweener::BounceLogic(0.3f), 7.5685f * 0.09f, 1e-6f);  // the steeper first arc

    // The curve comes after the easing; none leaves the value as it is.
    LiroTestTween* curved = Idle();
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    keys->Get()[0] = MorvaEngine::Keyframe::Make(0, 0, 0, 0);
    keys->Get()[1] = MorvaEngine::Keyframe::Make(1, 2, 0, 0);
    curved->animationCurve = managed::New<MorvaEngine::AnimationCurve>(keys);
    curved->Sample(1, false);
    curved->animationCurve = nullptr;
    curved->Sample(0.25f, false);
    ExpectSamples(curved->samples, {{2, false}, {0.25f, false}}, "curve");
}

TEST_F(TweenerTest, FinishedListenersRunByTheirKindAndOrder) {
    // Duration 0: every Play is one end and one notification.
    LiroTestTween* tween = Idle();
    tween->duration = 0;
    Log log;
    UITweener* seenCurrent = nullptr;
    EventDelegate::Add(tween->onFinished, Note(&log, "once"), true);
    tween->AddOnFinished(managed::NewDelegate<EventDelegate::Callback>([&] {
        log.push_back("persistent");
        seenCurrent = UITweener::get_current();
    }));
    tween->Play();
    tween->Play();
    EXPECT_EQ(log, (Log{"once", "persistent", "persistent"}));
    EXPECT_EQ(seenCurrent, tween);
    EXPECT_EQ(UITweener::get_current(), nullptr);
    EXPECT_FALSE(tween->get_enabled());

    // After a notification the persistent entries are copies, equal to the old ones.
    EventDelegate* before = (*tween->onFinished)[0];
    tween->Play();
    ASSERT_EQ(tween->onFinished->Count(), 1);
    EXPECT_NE((*tween->onFinished)[0], before);
    EXPECT_TRUE((*tween->onFinished)[0]->Equals(before));

    // A listener added by a callback comes before the persistent ones at the next end.
    LiroTestTween* adding = Idle();
    adding->duration = 0;
    log.clear();
    bool added = false;
    adding->AddOnFinished(managed::NewDelegate<EventDelegate::Callback>([&, adding] {
        log.push_back("persistent");
        if (!added) adding->AddOnFinished(Note(&log, "added"));
        added = true;
    }));
    adding->Play();
    adding->Play();
    EXPECT_EQ(log, (Log{"persistent", "added", "persistent"}));

    // SetOnFinished from a callback: the new delegate, then the previous persistent ones.
    LiroTestTween* setting = Idle();
    setting->duration = 0;
    log.clear();
    EventDelegate::Callback* replacement = Note(&log, "replacement");
    EventDelegate::Callback* original = managed::NewDelegate<EventDelegate::Callback>([&, setting] {
        log.push_back("original");
        setting->SetOnFinished(replacement);
    });
    setting->AddOnFinished(original);
    setting->Play();
    ASSERT_EQ(setting->onFinished->Count(), 2);
    EXPECT_TRUE((*setting->onFinished)[0]->Equals(replacement));
    EXPECT_TRUE((*setting->onFinished)[1]->Equals(original));

    // A callback removing its own entry does not run at the next end (named entries: raw ones all
    // compare equal, so removing one by value would take the first raw entry).
    LiroTestTween* removing = Idle();
    removing->duration = 0;
    auto* script = scene.Make("Script")->AddComponent<LiroTestCallbacks>();
    script->tween = removing;
    removing->AddOnFinished(managed::New<EventDelegate>(script, System::String::New("Ping")));
    removing->AddOnFinished(managed::New<EventDelegate>(script, System::String::New("LeaveTween")));
    removing->Play();
    removing->Play();
    EXPECT_EQ(script->calls, (Log{"Ping", "LeaveTween", "Ping"}));
}

TEST_F(TweenerTest, ATweenEndingInsideAnothersNotificationNotifiesNobody) {
    LiroTestTween* outer = Idle();
    LiroTestTween* inner = Idle();
    outer->duration = 0;
    inner->duration = 0;
    Log log;
    inner->AddOnFinished(Note(&log, "inner"));
    outer->AddOnFinished(managed::NewDelegate<EventDelegate::Callback>([&log, inner] {
        log.push_back("outer");
        inner->Play();
    }));
    outer->Play();
    EXPECT_EQ(log, Log{"outer"});
    EXPECT_FALSE(inner->get_enabled());
    ASSERT_FALSE(inner->samples.empty());
    EXPECT_TRUE(inner->samples.back().second);  // it did end
    inner->Play();
    EXPECT_EQ(log, (Log{"outer", "inner"}));  // alone, it notifies again

    // The legacy message goes to a receiver by name, with the tween as its argument.
    MorvaEngine::GameObject* receiverObject = scene.Make("Receiver");
    auto* receiver = receiverObject->AddComponent<LiroTestCallbacks>();
    inner->eventReceiver = receiverObject;
    inner->callWhenFinished = System::String::New("Ping");
    inner->Play();
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});
}

TEST_F(TweenerTest, BeginPreparesTheGroupZeroTweenAndAddsOneWhenNoneIs) {
    MorvaEngine::GameObject* go = scene.Make("Tweened");
    auto* grouped = go->AddComponent<LiroTestTween>();
    grouped->tweenGroup = 1;
    LiroTestTween* begun = UITweener::Begin<LiroTestTween>(go, 2);
    ASSERT_NE(begun, nullptr);
    EXPECT_NE(begun, grouped);
    EXPECT_EQ(go->GetComponents<LiroTestTween>()->Length(), 2);

    begun->style = Style::PingPong;
    begun->method = Method::EaseIn;
    begun->delay = 0.5f;
    begun->set_tweenFactor(0.7f);
    begun->SetAmountPerDelta(-1);
    begun->callWhenFinished = System::String::New("Ping");
    begun->animationCurve = nullptr;
    begun->set_enabled(false);
    EXPECT_EQ(UITweener::Begin<LiroTestTween>(go, 4), begun);
    EXPECT_EQ(go->GetComponents<LiroTestTween>()->Length(), 2);
    EXPECT_EQ(begun->duration, 4.0f);
    EXPECT_EQ(begun->get_tweenFactor(), 0.0f);
    EXPECT_EQ(begun->get_amountPerDelta(), 0.25f);  // forward, for the new duration
    EXPECT_EQ(begun->style, Style::Once);
    EXPECT_NE(begun->animationCurve, nullptr);
    EXPECT_EQ(begun->callWhenFinished, nullptr);
    EXPECT_TRUE(begun->get_enabled());
    EXPECT_EQ(begun->method, Method::EaseIn);  // left as it was
    EXPECT_EQ(begun->delay, 0.5f);
}

}  // namespace tweenertest
