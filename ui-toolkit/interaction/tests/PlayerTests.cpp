// Animation and tween players: the hover player playing forward once and back once, reverse and toggle
// directions on clicks, the jumps at the clip's ends, deactivation after a backward play only, the driver
// on unscaled time, a toggle's animation played or jumped, and the tween player's group, its one finish
// announcement after the last tween and the target switched off at once when it has no tweens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/interaction/ActiveAnimation.h"
#include "ui-toolkit/interaction/UIPlayAnimation.h"
#include "ui-toolkit/interaction/UIPlayTween.h"
#include "ui-toolkit/interaction/UIToggle.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace playertest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Dir = AnimationOrTween::Direction;
using Trigger = AnimationOrTween::Trigger;
using Disable = AnimationOrTween::DisableCondition;

// A one-second legacy clip moving "Lid" along x from 0 to 10.
Morva::AnimationClip* MakeLidClip() {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName("open");
    clip->AwakeAfterLoad(0);
    Vector3Curve position;
    position.path = "Lid";
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0)), b(1.0f, Vector3f(10, 0, 0));
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = Vector3f(10, 0, 0);
    KeyframeTpl<Vector3f> keys[2] = {a, b};
    position.curve.Assign(keys, keys + 2);
    clip->GetPositionCurves().push_back(position);
    clip->NotifyChanged();
    return clip;
}

class PlayerTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        clip = MakeLidClip();
    }
    void TearDown() override {
        MorvaEngine::Time::set_timeScale(1.0f);
        ToolkitTest::TearDown();
        DestroyObjectImmediate(clip, false);
    }
    // A box whose "Lid" child the clip moves; the animation is the box's.
    MorvaEngine::Animation* Box(const char* name) {
        GameObject* box = scene.Make(name);
        lid = scene.Child(box, "Lid");
        auto* anim = box->AddComponent<MorvaEngine::Animation>();
        auto* native = static_cast<Morva::Animation*>(ScriptingWrapperToObject(anim, Morva::Animation::kClassID));
        native->SetClips({PPtr<Morva::AnimationClip>(clip)});
        native->SetClip(clip);
        return anim;
    }
    float LidX() { return lid->get_transform()->get_localPosition().x; }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 20.0f + 0.5f); i < n; ++i) frames.Frame(0.05);
    }
    static EventDelegate::Callback* Count(int* n) {
        return managed::NewDelegate<EventDelegate::Callback>([n] { ++*n; });
    }

    Morva::AnimationClip* clip = nullptr;
    GameObject* lid = nullptr;
};

TEST_F(PlayerTest, AHoverPlayerPlaysForwardOnceAndBackOnce) {
    MorvaEngine::Animation* anim = Box("Box");
    auto* player = anim->get_gameObject()->AddComponent<UIPlayAnimation>();
    player->trigger = Trigger::OnHover;
    int finished = 0;
    EventDelegate::Add(player->onFinished, Count(&finished));
    frames.Frame();
    EXPECT_FALSE(anim->get_enabled());  // the driver keeps the clock

    player->OnHover(true);
    Seconds(0.5f);
    EXPECT_NEAR(LidX(), 5.0f, 0.6f);
    player->OnHover(true);  // already over: no restart
    Seconds(0.6f);
    EXPECT_NEAR(LidX(), 10.0f, 1e-4f);
    EXPECT_EQ(finished, 1);

    player->OnHover(false);
    Seconds(1.1f);
    EXPECT_NEAR(LidX(), 0.0f, 1e-4f);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(UIPlayAnimation::current.Get(), nullptr);
}

TEST_F(PlayerTest, ClicksPlayTheirDirectionAndJumpFromTheRestingEnd) {
    struct Case {
        const char* name;
        Dir direction;
        float afterFirst;   // lid after the first click has played out
        float afterSecond;  // and after the second
    };
    const Case cases[] = {
        {"forward restarts from 0 at the end", Dir::Forward, 10.0f, 10.0f},
        {"reverse at 0 jumps to the end first", Dir::Reverse, 0.0f, 0.0f},
        {"toggle alternates", Dir::Toggle, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        MorvaEngine::Animation* anim = Box(c.name);
        auto* player = anim->get_gameObject()->AddComponent<UIPlayAnimation>();
        player->playDirection = c.direction;
        frames.Frame();
        UICamera::currentTouchID = -1;  // the left mouse button
        player->OnClick();
        frames.Frame(0.05);
        if (c.direction == Dir::Reverse) {
            EXPECT_GT(LidX(), 9.0f) << c.name;  // jumped to the end, going back
        }
        Seconds(1.1f);
        EXPECT_NEAR(LidX(), c.afterFirst, 1e-4f) << c.name;
        player->OnClick();
        frames.Frame(0.05);
        if (c.direction == Dir::Forward) {
            EXPECT_LT(LidX(), 1.0f) << c.name;  // restarted from 0
        }
        Seconds(1.1f);
        EXPECT_NEAR(LidX(), c.afterSecond, 1e-4f) << c.name;
    }
}

TEST_F(PlayerTest, RightAndMiddleButtonsDoNotPlay) {
    MorvaEngine::Animation* anim = Box("Box");
    auto* player = anim->get_gameObject()->AddComponent<UIPlayAnimation>();
    frames.Frame();
    UICamera::currentTouchID = -2;
    player->OnClick();
    Seconds(1.1f);
    EXPECT_NEAR(LidX(), 0.0f, 1e-4f);
    UICamera::currentTouchID = -1;
    player->OnClick();
    Seconds(1.1f);
    EXPECT_NEAR(LidX(), 10.0f, 1e-4f);
}

TEST_F(PlayerTest, DisableAfterReverseDeactivatesOnlyAfterABackwardPlay) {
    MorvaEngine::Animation* anim = Box("Box");
    GameObject* box = anim->get_gameObject();
    ActiveAnimation::Play(anim, nullptr, Dir::Forward, AnimationOrTween::EnableCondition::DoNothing,
                          Disable::DisableAfterReverse);
    Seconds(1.1f);
    EXPECT_TRUE(box->get_activeSelf());
    ActiveAnimation* driver = ActiveAnimation::Play(
        anim, nullptr, Dir::Reverse, AnimationOrTween::EnableCondition::DoNothing, Disable::DisableAfterReverse);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->get_isPlaying());
    Seconds(1.1f);
    EXPECT_FALSE(box->get_activeSelf());

    // Inactive: nothing plays unless asked to enable first.
    EXPECT_EQ(ActiveAnimation::Play(anim, Dir::Forward), nullptr);
    EXPECT_NE(ActiveAnimation::Play(anim, nullptr, Dir::Forward, AnimationOrTween::EnableCondition::EnableThenPlay,
                                    Disable::DoNotDisable),
              nullptr);
    EXPECT_TRUE(box->get_activeSelf());
}

TEST_F(PlayerTest, TheDriverRunsOnUnscaledTime) {
    MorvaEngine::Animation* anim = Box("Box");
    MorvaEngine::Time::set_timeScale(0.0f);
    ActiveAnimation::Play(anim, Dir::Forward);
    Seconds(1.1f);
    EXPECT_NEAR(LidX(), 10.0f, 1e-4f);
}

TEST_F(PlayerTest, AToggleAnimatesOnAndJumpsWhenInstant) {
    MorvaEngine::Animation* anim = Box("Box");
    auto* toggle = anim->get_gameObject()->AddComponent<UIToggle>();
    toggle->activeAnimation = anim;
    frames.Frame();  // starts off, instantly: nothing to rewind
    EXPECT_NEAR(LidX(), 0.0f, 1e-4f);
    toggle->set_value(true);
    frames.Frame(0.05);
    EXPECT_LT(LidX(), 9.0f);  // animating
    Seconds(1.0f);
    EXPECT_NEAR(LidX(), 10.0f, 1e-4f);
    toggle->instantTween = true;
    toggle->set_value(false);
    EXPECT_NEAR(LidX(), 0.0f, 1e-4f);  // at once
}

class PlayTweenTest : public liroTest::ToolkitTest {
  protected:
    TweenPosition* Tween(GameObject* go, float duration, int32_t group) {
        auto* tw = go->AddComponent<TweenPosition>();
        tw->from = Vector3{0, 0, 0};
        tw->to = Vector3{100, 0, 0};
        tw->duration = duration;
        tw->tweenGroup = group;
        tw->set_enabled(false);
        return tw;
    }
};

TEST_F(PlayTweenTest, TheGroupAnnouncesOnceAfterItsLastTween) {
    GameObject* window = scene.Make("Window");
    GameObject* parts[3] = {scene.Child(window, "A"), scene.Child(window, "B"), scene.Child(window, "C")};
    Tween(parts[0], 0.2f, 1);
    Tween(parts[1], 0.4f, 1);
    TweenPosition* last = Tween(parts[2], 0.6f, 1);
    TweenPosition* other = Tween(window, 0.1f, 2);
    auto* player = window->AddComponent<UIPlayTween>();
    player->includeChildren = true;
    player->tweenGroup = 1;
    int finished = 0;
    EventDelegate::Add(player->onFinished, managed::NewDelegate<EventDelegate::Callback>([&] {
                           ++finished;
                           EXPECT_EQ(UIPlayTween::current.Get(), player);
                           EXPECT_FALSE(last->get_enabled());
                       }));
    frames.Frame();
    player->OnClick();
    EXPECT_FALSE(other->get_enabled());  // another group
    for (int i = 0; i < 10; ++i) frames.Frame(0.05);
    EXPECT_EQ(finished, 0);
    for (int i = 0; i < 5; ++i) frames.Frame(0.05);
    EXPECT_EQ(finished, 1);
    for (int i = 0; i < 5; ++i) frames.Frame(0.05);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayTweenTest, TweensOnlyOnAChildWithoutIncludeChildrenSwitchTheTargetOffAtOnce) {
    GameObject* window = scene.Make("Window");
    TweenPosition* childTween = Tween(scene.Child(window, "Part"), 0.2f, 0);
    auto* player = window->AddComponent<UIPlayTween>();
    player->disableWhenFinished = Disable::DisableAfterForward;
    frames.Frame();
    player->Play(true);
    EXPECT_FALSE(window->get_activeSelf());
    EXPECT_FALSE(childTween->get_enabled());
}

TEST_F(PlayTweenTest, AToggleOnTheObjectPlaysItsValue) {
    GameObject* window = scene.Make("Window");
    TweenPosition* tw = Tween(window, 0.2f, 0);
    auto* toggle = window->AddComponent<UIToggle>();
    auto* player = window->AddComponent<UIPlayTween>();
    player->trigger = Trigger::OnActivate;
    frames.Frame();  // the toggle's start announces off: played backward
    EXPECT_EQ(tw->get_direction(), Dir::Reverse);
    toggle->set_value(true);
    EXPECT_EQ(tw->get_direction(), Dir::Forward);
    EXPECT_TRUE(tw->get_enabled());
    player->set_enabled(false);  // unhooked
    toggle->set_value(false);
    EXPECT_EQ(tw->get_direction(), Dir::Forward);
}

TEST_F(PlayTweenTest, ReverseAndDragOutPlayBackward) {
    GameObject* window = scene.Make("Window");
    TweenPosition* tw = Tween(window, 0.2f, 0);
    auto* player = window->AddComponent<UIPlayTween>();
    player->trigger = Trigger::OnHover;
    player->disableWhenFinished = Disable::DisableAfterReverse;
    frames.Frame();
    player->OnHover(true);
    for (int i = 0; i < 6; ++i) frames.Frame(0.05);
    EXPECT_FLOAT_EQ(tw->get_value().x, 100.0f);
    EXPECT_TRUE(window->get_activeSelf());  // a forward finish keeps it
    player->OnDragOut();
    EXPECT_EQ(tw->get_direction(), Dir::Reverse);
    for (int i = 0; i < 6; ++i) frames.Frame(0.05);
    EXPECT_FLOAT_EQ(tw->get_value().x, 0.0f);
    EXPECT_FALSE(window->get_activeSelf());
}

}  // namespace playertest
