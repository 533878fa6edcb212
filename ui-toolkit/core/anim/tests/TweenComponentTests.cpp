// The tween components: Begin with no duration on every class (the end at once, no listener; the
// volume tween ending at its first update instead), the alpha and colour tweens' targets (a child
// widget, a light switched by its colour, nothing), clamped against unclamped interpolation under an
// overshooting curve, whole-unit sizes, Euler against quaternion rotation, anchored positions, the
// transform tween's parenting and the table option without a table.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/anim/TweenFOV.h"
#include "ui-toolkit/core/anim/TweenHeight.h"
#include "ui-toolkit/core/anim/TweenOrthoSize.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenRotation.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/anim/TweenTransform.h"
#include "ui-toolkit/core/anim/TweenVolume.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace tweencomponenttest {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;

// Each test gets a fresh UI to hang its widgets under. Objects that are not widgets, such as
// lamps, sounds and movers, are made directly in the scene instead.
class TweenComponentTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
        // Two frames pass on the new UI, so it has been through its first updates before a test
        // adds anything to it.
        frames.Frame();
        frames.Frame();
    }
    // An object in the test's UI: a widget outside one would make a UI of its own.
    GameObject* Make(const char* name) { return scene.Child(ui.root, name); }
    // Counts the finished notifications of a tween.
    void Listen(UITweener* tween, int* count) {
        // The callback keeps the address of the counter, so the counter must outlive every
        // notification the tween can still send.
        tween->AddOnFinished(managed::NewDelegate<EventDelegate::Callback>([count] { ++*count; }));
    }
    // The size is set explicitly so that the width and height cases start from a known 100, clear
    // of the end values 41 and 37.
    LiroTestQuad* Quad(GameObject* go) {
        auto* quad = go->AddComponent<LiroTestQuad>();
        quad->SetDimensions(100, 100);
        return quad;
    }
    // A curve through (0, 0), (0.5, 1.2) and (1, 1): half way it overshoots the end by a fifth.
    static MorvaEngine::AnimationCurve* Overshoot() {
        // The tests sample this curve at 0.5, exactly on the middle key, so the result is 1.2
        // whatever the slopes between the keys are.
        auto* keys = managed::Array<MorvaEngine::Keyframe>::New(3);
        keys->Get()[0] = MorvaEngine::Keyframe::Make(0, 0);
        keys->Get()[1] = MorvaEngine::Keyframe::Make(0.5f, 1.2f);
        keys->Get()[2] = MorvaEngine::Keyframe::Make(1, 1);
        return managed::New<MorvaEngine::AnimationCurve>(keys);
    }

    liroTest::TestUI ui;
};

TEST_F(TweenComponentTest, BeginWithNoDurationSetsTheEndAtOnceWithoutListeners) {
    // `add` puts the tween on the object first, so that `begin` has an existing one to find.
    // `atEnd` reads the driven property itself instead of the tween's own idea of its value.
    struct Case {
        const char* tween;
        std::function<UITweener*(GameObject*)> add;    // the tween, with what it drives
        std::function<UITweener*(GameObject*)> begin;  // Begin with a duration of 0
        std::function<bool(GameObject*)> atEnd;
    };
    // One row for each tween class that reaches its end inside Begin. The volume tween does not
    // and has its own test below.
    const Case cases[] = {
        {"TweenAlpha",
         [&](GameObject* go) {
             Quad(go);
             return go->AddComponent<TweenAlpha>();
         },
         [](GameObject* go) { return TweenAlpha::Begin(go, 0, 0.25f); },
         [](GameObject* go) { return go->GetComponent<LiroTestQuad>()->get_alpha() == 0.25f; }},
        {"TweenColor",
         [&](GameObject* go) {
             Quad(go);
             return go->AddComponent<TweenColor>();
         },
         [](GameObject* go) {
             return TweenColor::Begin(go, 0, Color{0.5f, 0.25f, 1, 1});
         },
         [](GameObject* go) {
             // These components are exact in binary, so the colour can be compared with == after
             // its way through the tween.
             return go->GetComponent<LiroTestQuad>()->get_color() == Color{0.5f, 0.25f, 1, 1};
         }},
        {"TweenFOV",
         [](GameObject* go) {
             // The camera goes on before the tween, so the thing to be driven is there from the
             // start.
             go->AddComponent<MorvaEngine::Camera>();
             return go->AddComponent<TweenFOV>();
         },
         [](GameObject* go) { return TweenFOV::Begin(go, 0, 60); },
         [](GameObject* go) { return go->GetComponent<MorvaEngine::Camera>()->get_fieldOfView() == 60; }},
        {"TweenOrthoSize",
         [](GameObject* go) {
             go->AddComponent<MorvaEngine::Camera>();
             return go->AddComponent<TweenOrthoSize>();
         },
         [](GameObject* go) { return TweenOrthoSize::Begin(go, 0, 3); },
         [](GameObject* go) { return go->GetComponent<MorvaEngine::Camera>()->get_orthographicSize() == 3; }},
        {"TweenWidth",
         [&](GameObject* go) {
             // TweenWidth::Begin and TweenHeight::Begin take the widget and not the object, so the
             // quad has to exist before `begin` fetches it.
             Quad(go);
             return go->AddComponent<TweenWidth>();
         },
         [](GameObject* go) { return TweenWidth::Begin(go->GetComponent<LiroTestQuad>(), 0, 41); },
         [](GameObject* go) { return go->GetComponent<LiroTestQuad>()->get_width() == 41; }},
        {"TweenHeight",
         [&](GameObject* go) {
             Quad(go);
             return go->AddComponent<TweenHeight>();
         },
         [](GameObject* go) { return TweenHeight::Begin(go->GetComponent<LiroTestQuad>(), 0, 37); },
         [](GameObject* go) { return go->GetComponent<LiroTestQuad>()->get_height() == 37; }},
        {"TweenPosition", [](GameObject* go) { return go->AddComponent<TweenPosition>(); },
         [](GameObject* go) {
             return TweenPosition::Begin(go, 0, Vector3{5, 6, 7});
         },
         [](GameObject* go) {
             // A different number on each axis, so swapped or dropped axes would show. The
             // position is compared in local space because this Begin is called without the
             // world-space argument.
             return go->get_transform()->get_localPosition() == Vector3{5, 6, 7};
         }},
        {"TweenRotation", [](GameObject* go) { return go->AddComponent<TweenRotation>(); },
         [](GameObject* go) { return TweenRotation::Begin(go, 0, Quaternion::Euler(0, 0, 90)); },
         [](GameObject* go) { return std::fabs(go->get_transform()->get_localEulerAngles().z - 90) < 1e-3f; }},
        {"TweenScale", [](GameObject* go) { return go->AddComponent<TweenScale>(); },
         [](GameObject* go) {
             return TweenScale::Begin(go, 0, Vector3{2, 2, 2});
         },
         [](GameObject* go) {
             return go->get_transform()->get_localScale() == Vector3{2, 2, 2};
         }},
        {"TweenTransform", [](GameObject* go) { return go->AddComponent<TweenTransform>(); },
         [&](GameObject* go) {
             // The end object stands in the scene, outside the UI that holds the tweened one.
             // Their parents differ, so the pose is compared in world space.
             GameObject* end = scene.Make("End");
             end->get_transform()->set_position(Vector3{9, 0, 0});
             return TweenTransform::Begin(go, 0, end->get_transform());
         },
         [](GameObject* go) {
             return go->get_transform()->get_position() == Vector3{9, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        GameObject* go = Make(c.tween);
        UITweener* existing = c.add(go);
        int finished = 0;
        // The listener is attached before Begin runs, so a notification sent from inside Begin
        // would be counted as well.
        Listen(existing, &finished);
        UITweener* begun = c.begin(go);
        // Begin must reuse the tween already on the object. A second one would leave two tweens
        // writing the same property.
        EXPECT_EQ(begun, existing) << c.tween;
        EXPECT_TRUE(c.atEnd(go)) << c.tween;
        EXPECT_FALSE(begun->get_enabled()) << c.tween;
        // One more frame shows that no notification follows later either.
        frames.Frame();
        EXPECT_EQ(finished, 0) << c.tween;
    }
}

TEST_F(TweenComponentTest, VolumeEndsAtItsFirstUpdateAndSilencesItsSource) {
    GameObject* go = scene.Make("Sound");
    auto* source = go->AddComponent<MorvaEngine::AudioSource>();
    source->set_volume(0.8f);
    // The last argument is the volume to reach, 0. The start is read from the source, hence the
    // 0.8 expected in `from`.
    TweenVolume* tween = TweenVolume::Begin(go, 0, 0);
    int finished = 0;
    // Listening after Begin is early enough here, because this tween has not ended yet and its
    // listeners are still told.
    Listen(tween, &finished);
    EXPECT_EQ(tween->from, 0.8f);
    EXPECT_TRUE(tween->get_enabled());  // not yet at the end
    EXPECT_EQ(source->get_volume(), 0.8f);
    // With no duration a single update covers the whole run: the volume drops to 0, the one
    // notification goes out and the tween switches off.
    frames.Frame();
    EXPECT_EQ(source->get_volume(), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->get_enabled());
    EXPECT_FALSE(source->get_enabled());  // silent: switched off

    tween->from = 0;  // half way back up: audible again
    tween->to = 1;
    // Sample works on a tween that is switched off, as it does not depend on Update. Half way from
    // 0 to 1 the volume is 0.5, so the source has to be switched on again.
    tween->Sample(0.5f, false);
    EXPECT_TRUE(source->get_enabled());

    // Without a source: reads 0 and switches itself off.
    auto* lonely = scene.Make("Silent")->AddComponent<TweenVolume>();
    EXPECT_EQ(lonely->get_value(), 0.0f);
    EXPECT_FALSE(lonely->get_enabled());
}

TEST_F(TweenComponentTest, AlphaAndColourFindTheirTargets) {
    // No rectangle, sprite renderer or renderer on the object: the child widget's alpha.
    GameObject* parent = Make("Parent");
    // The quad hangs below the object that carries the tween, which has no widget of its own.
    LiroTestQuad* child = Quad(scene.Child(parent, "Child"));
    auto* alpha = parent->AddComponent<TweenAlpha>();
    alpha->from = 1;
    alpha->to = 0;
    alpha->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(child->get_alpha(), 0.5f);

    // A light follows the colour and is on only while r + g + b is above 0.01.
    GameObject* lamp = scene.Make("Lamp");
    auto* light = lamp->AddComponent<MorvaEngine::Light>();
    auto* colour = lamp->AddComponent<TweenColor>();
    colour->from = Color{0.01f, 0, 0, 1};
    colour->to = Color{1, 1, 1, 1};
    // At factor 0 the colour is (0.01, 0, 0): the sum is exactly the limit and not above it, so
    // the light stays off.
    colour->Sample(0, false);
    EXPECT_FALSE(light->get_enabled());
    // One hundredth of the way r is 0.01 + 0.99 * 0.01 = 0.0199 and g and b are 0.01 each. The sum
    // of about 0.04 is over the limit.
    colour->Sample(0.01f, false);
    EXPECT_TRUE(light->get_enabled());
    EXPECT_EQ(colour->get_value(), light->get_color());

    // Nothing to drive: alpha 1, colour black, and writes go nowhere.
    GameObject* bare = scene.Make("Bare");
    auto* bareAlpha = bare->AddComponent<TweenAlpha>();
    // The 0.2 has nowhere to go, so the next read gives the fallback of 1 and not the value just
    // written.
    bareAlpha->set_value(0.2f);
    EXPECT_EQ(bareAlpha->get_value(), 1.0f);
    EXPECT_EQ(bare->AddComponent<TweenColor>()->get_value(), (Color{0, 0, 0, 1}));
}

// Four tweens with the same curve on one object, each driving its own property, show which of them
// follow the curve past 1 and which stop there.
TEST_F(TweenComponentTest, InterpolationClampsOrOvershootsByTween) {
    GameObject* go = Make("Shaped");
    LiroTestQuad* quad = Quad(go);
    auto* scale = go->AddComponent<TweenScale>();
    auto* position = go->AddComponent<TweenPosition>();
    auto* alpha = go->AddComponent<TweenAlpha>();
    auto* colour = go->AddComponent<TweenColor>();
    scale->from = Vector3{1, 1, 1};
    scale->to = Vector3{2, 2, 2};
    position->from = Vector3{0, 0, 0};
    position->to = Vector3{10, 0, 0};
    alpha->from = 0;
    alpha->to = 1;
    colour->from = Color{0, 0, 0, 1};
    colour->to = Color{1, 0, 0, 1};
    for (UITweener* t : {static_cast<UITweener*>(scale), static_cast<UITweener*>(position),
                         static_cast<UITweener*>(alpha), static_cast<UITweener*>(colour)}) {
        // Each tween gets a curve object of its own, so changing one would not reshape the others.
        t->animationCurve = Overshoot();
    }
    // The curve turns 0.5 into 1.2, and the result is from + (to - from) * 1.2: the scale becomes
    // 1 + 1 * 1.2 = 2.2 and the position 10 * 1.2 = 12.
    scale->Sample(0.5f, false);
    position->Sample(0.5f, false);
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 2.2f, 1e-5f);  // past the end
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, 12.0f, 1e-4f);
    // The same 1.2 would give an alpha and a red of 1.2. These two tweens limit the factor, so
    // both stop at 1.
    alpha->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(quad->get_alpha(), 1.0f);  // held at the end
    colour->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(quad->get_color().r, 1.0f);

    // Sizes in whole units, halves away from zero.
    auto* width = go->AddComponent<TweenWidth>();
    width->from = 100;
    width->to = 101;
    // This tween still has its default curve, so the factor stays 0.5: half way from 100 to 101 is
    // 100.5, which rounds up to 101.
    width->Sample(0.5f, false);
    EXPECT_EQ(quad->get_width(), 101);

    // Euler angles one by one turn the long way; quaternions the short way.
    GameObject* spinner = scene.Make("Spinner");
    auto* rotation = spinner->AddComponent<TweenRotation>();
    rotation->from = Vector3{0, 0, 0};
    rotation->to = Vector3{0, 0, 270};
    // Each angle is interpolated as a plain number, so z is 270 / 2 = 135.
    rotation->Sample(0.5f, false);
    EXPECT_NEAR(spinner->get_transform()->get_localEulerAngles().z, 135.0f, 1e-3f);
    rotation->quaternionLerp = true;
    // As a rotation 270 degrees equals -90, and the short way there passes -45 at the half. Read
    // back as an Euler angle that is 315.
    rotation->Sample(0.5f, false);
    EXPECT_NEAR(spinner->get_transform()->get_localEulerAngles().z, 315.0f, 1e-3f);  // 45 the other way
    // The start is taken from the transform, so it comes back in the form the transform reports,
    // 315, and not as the -45 that was passed through.
    rotation->SetStartToCurrentValue();
    EXPECT_NEAR(rotation->from.z, 315.0f, 1e-3f);
}

TEST_F(TweenComponentTest, PositionsOfAnchoredRectsMoveTheirAnchors) {
    GameObject* box = scene.Child(ui.root, "Box");
    GameObject* go = scene.Child(ui.root, "Anchored");
    LiroTestQuad* quad = Quad(go);
    quad->SetDimensions(20, 20);
    // The offsets from the box are -10 and 10, which fits the width of 20 set above and keeps the
    // quad centred on the box.
    quad->SetAnchor(box, -10, -10, 10, 10);
    // The frame lets the anchors take effect before the tween is added and the position changed.
    frames.Frame();
    auto* tween = go->AddComponent<TweenPosition>();  // Awake caches the rectangle
    // Moving from 0 to 5 shifts both side anchors by the same 5: -10 becomes -5 and 10 becomes 15,
    // so the width stays 20. If the transform alone were moved, the anchors would pull the quad
    // back.
    tween->set_value(Vector3{5, 0, 0});
    EXPECT_EQ(quad->leftAnchor->absolute, -5);
    EXPECT_EQ(quad->rightAnchor->absolute, 15);
    EXPECT_EQ(go->get_transform()->get_localPosition().x, 5.0f);

    tween->worldSpace = true;  // the transform alone
    Vector3 world = go->get_transform()->get_position();
    // One unit to the right in world space. The left anchor keeps the -5 of the step before, which
    // shows that this path leaves the anchors alone.
    tween->set_value(Vector3{world.x + 1, world.y, world.z});
    EXPECT_EQ(quad->leftAnchor->absolute, -5);

    // The Begin form with world space reads its start in world space.
    GameObject* free = scene.Make("Free");
    free->get_transform()->set_position(Vector3{3, 4, 0});
    // With a duration of 1 Begin does not jump to the end, so the start it recorded can be checked
    // while the object is still there.
    TweenPosition* begun = TweenPosition::Begin(free, 1, Vector3{0, 0, 0}, true);
    EXPECT_TRUE(begun->worldSpace);
    EXPECT_EQ(begun->from, (Vector3{3, 4, 0}));
}

TEST_F(TweenComponentTest, TransformTweensFollowTheirEndsAndParentWhenFinished) {
    GameObject* go = scene.Make("Mover");
    go->get_transform()->set_position(Vector3{2, 0, 0});
    GameObject* end = scene.Make("End");
    end->get_transform()->set_position(Vector3{12, 0, 0});
    end->get_transform()->set_localScale(Vector3{3, 3, 3});
    // The duration must not be 0 here, or Begin would put the object at its end pose before the
    // half-way sample is taken.
    TweenTransform* tween = TweenTransform::Begin(go, 1, end->get_transform());
    tween->parentWhenFinished = true;
    // Half way from 2 to 12 is 7, and half way from scale 1 to 3 is 2. The finished flag is false,
    // so the object must still be without a parent.
    tween->Sample(0.5f, false);  // from the object's own pose, taken at the first step
    EXPECT_EQ(go->get_transform()->get_position(), (Vector3{7, 0, 0}));
    EXPECT_EQ(go->get_transform()->get_localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(go->get_transform()->get_parent(), nullptr);
    // The finished flag is handed on to the tween's OnUpdate, so the end can be played by hand
    // without running any frame.
    tween->Sample(1, true);
    EXPECT_EQ(go->get_transform()->get_parent(), end->get_transform());
}

TEST_F(TweenComponentTest, TheTableOptionWithoutATableSwitchesItselfOff) {
    GameObject* go = Make("Row");
    // The width and height tweens need a widget to write to; the scale tween works on the
    // transform.
    Quad(go);
    auto* width = go->AddComponent<TweenWidth>();
    auto* height = go->AddComponent<TweenHeight>();
    auto* scale = go->AddComponent<TweenScale>();
    width->updateTable = height->updateTable = scale->updateTable = true;
    // One sample for each tween is enough for it to look for a table, find none and clear its
    // option. The flags are checked one by one because each component holds its own.
    width->Sample(1, false);
    height->Sample(1, false);
    scale->Sample(1, false);
    EXPECT_FALSE(width->updateTable);
    EXPECT_FALSE(height->updateTable);
    EXPECT_FALSE(scale->updateTable);
}

}  // namespace tweencomponenttest
