// Bars: stepped values and the change events they raise (or not), the editor's clamps, the four
// directions' draw regions and the hiding threshold, Filled sprites (a radial fill left alone), the
// alpha that switches colliders, the scroll bar's sized bar and its undraggable full size, the upgrade
// of older data, and a slider dragged by real touches through the UI camera.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/managed/List.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace progressbartest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector4;
using Fill = UIProgressBar::FillDirection;

// Bar() builds a bar with two quads and leaves bg and fg pointing at the quads of the latest call.
// A test that builds several bars must therefore check the first one's foreground before it builds
// the next.
class ProgressBarTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    // A bar over a 200 x 20 background with a foreground of the same size, both with colliders.
    template <class T>
    T* Bar(Fill fill = Fill::LeftToRight) {
        GameObject* go = scene.Child(ui.root, "Bar");
        // Both quads are 200 wide and centred on the bar, so the track runs from x = -100 to 100.
        // The thumb and finger positions in the tests below are worked out from that.
        bg = AddButton(go, "BG", 0, 0, 200, 20, 1)->GetComponent<LiroTestQuad>();
        fg = AddButton(go, "FG", 0, 0, 200, 20, 2)->GetComponent<LiroTestQuad>();
        T* bar = go->AddComponent<T>();
        bar->set_backgroundWidget(bg);
        bar->set_foregroundWidget(fg);
        bar->set_fillDirection(fill);
        return bar;
    }
    static EventDelegate::Callback* Count(int* n) {
        return managed::NewDelegate<EventDelegate::Callback>([n] { ++*n; });
    }
    // A draw region is given as left, bottom, right and top fractions of the widget, so {0, 0,
    // 0.3, 1} shows its left 30 percent. The last argument names the case in a failure message.
    static void ExpectRegion(UIWidget* w, Vector4 r, const char* what) {
        Vector4 d = w->get_drawRegion();
        EXPECT_NEAR(d.x, r.x, 1e-5f) << what;
        EXPECT_NEAR(d.y, r.y, 1e-5f) << what;
        EXPECT_NEAR(d.z, r.z, 1e-5f) << what;
        EXPECT_NEAR(d.w, r.w, 1e-5f) << what;
    }
    LiroTestQuad* bg = nullptr;
    LiroTestQuad* fg = nullptr;
};

TEST_F(ProgressBarTest, StepsQuantiseTheValueAndOnlyAChangedStepRaisesTheChange) {
    auto* bar = Bar<UISlider>();
    // Five steps divide 0 to 1 into four intervals: 0, 0.25, 0.5, 0.75 and 1. The raw value is
    // kept as it was set and get_value gives the nearest step, so 0.30 reads as 0.25.
    bar->numberOfSteps = 5;
    int changes = 0;
    UIProgressBar* seen = nullptr;
    EventDelegate::Add(bar->onChange, managed::NewDelegate<EventDelegate::Callback>([&] {
                           ++changes;
                           // The current bar is set only while the listeners run, so it has to be
                           // captured here; after the frame it is null again.
                           seen = UIProgressBar::current.Get();
                       }));
    frames.Frame();
    EXPECT_EQ(changes, 1);  // Start tells the listeners the first value
    EXPECT_EQ(seen, bar);
    EXPECT_EQ(UIProgressBar::current.Get(), nullptr);

    bar->set_value(0.30f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.25f);
    EXPECT_EQ(changes, 2);
    bar->set_value(0.35f);  // still the step at 0.25
    EXPECT_FLOAT_EQ(bar->get_rawValue(), 0.35f);
    EXPECT_EQ(changes, 2);
    // A key moves one step from the raw value: 0.35 + 0.25 = 0.60, shown as 0.5.
    bar->OnKey(MorvaEngine::KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(bar->get_rawValue(), 0.60f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    bar->OnKey(MorvaEngine::KeyCode::UpArrow);  // not this bar's axis
    EXPECT_FLOAT_EQ(bar->get_rawValue(), 0.60f);
    // Values below the range are clamped to 0 and not wrapped or refused.
    bar->set_value(-4.0f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
    // The four changes are Start, the step to 0.25, the key's step to 0.5 and the drop to 0.
    // Setting 0.35 and pressing the key of the other axis added none.
    EXPECT_EQ(changes, 4);
}

TEST_F(ProgressBarTest, ValidationClampsStepsAndValue) {
    struct Case {
        int32_t steps;
        float value;
        int32_t wantSteps;
        float wantValue;
    };
    // The step count is held between 0 and 20 and the value between 0 and 1. The third case lies
    // inside both ranges and must come through untouched.
    for (const Case& c : {Case{25, 1.5f, 20, 1.0f}, Case{-3, -0.5f, 0, 0.0f}, Case{7, 0.5f, 7, 0.5f}}) {
        auto* bar = Bar<UIProgressBar>();
        bar->numberOfSteps = c.steps;
        // Written straight into the stored field, as loaded data would be. Through set_value the
        // value could be clamped on the way in, and the test would not show what OnValidate does.
        liroTest::StoredField<float>(bar, "mValue") = c.value;
        bar->OnValidate();
        EXPECT_EQ(bar->numberOfSteps, c.wantSteps);
        EXPECT_FLOAT_EQ(bar->get_rawValue(), c.wantValue);
    }
}

TEST_F(ProgressBarTest, EachDirectionDrawsItsRegionAndANearZeroValueHidesTheForeground) {
    struct Case {
        Fill fill;
        Vector4 region;        // at 0.3
        Vector4 scrollRegion;  // a scroll bar of size 0.25 at 0.3
    };
    // The scroll column follows from size 0.25, which leaves 0.75 of the track to travel. At 0.3
    // the centre is 0.125 + 0.3 * 0.75 = 0.35, so the bar covers 0.225 to 0.475. The reversed
    // directions mirror this: 1 - 0.475 = 0.525 and 1 - 0.225 = 0.775.
    const Case cases[] = {
        {Fill::LeftToRight, {0, 0, 0.3f, 1}, {0.225f, 0, 0.475f, 1}},
        {Fill::RightToLeft, {0.7f, 0, 1, 1}, {0.525f, 0, 0.775f, 1}},
        {Fill::BottomToTop, {0, 0, 1, 0.3f}, {0, 0.225f, 1, 0.475f}},
        {Fill::TopToBottom, {0, 0.7f, 1, 1}, {0, 0.525f, 1, 0.775f}},
    };
    for (const Case& c : cases) {
        auto* bar = Bar<UIProgressBar>(c.fill);
        bar->set_value(0.3f);
        ExpectRegion(fg, c.region, "progress bar");
        EXPECT_TRUE(fg->get_enabled());
        // This call moves fg to the scroll bar's foreground, so the progress bar's region had to
        // be checked first.
        auto* sb = Bar<UIScrollBar>(c.fill);
        sb->set_barSize(0.25f);
        sb->set_value(0.3f);
        // No frame runs in this test, so the bar is redrawn by hand before its region is read.
        sb->ForceUpdate();
        ExpectRegion(fg, c.scrollRegion, "scroll bar");
    }
    auto* bar = Bar<UIProgressBar>();
    // 0.0005 and 0.002 lie on either side of the hiding threshold. Going from one to the other
    // also shows that the widget is switched on again and not left hidden.
    bar->set_value(0.0005f);
    EXPECT_FALSE(fg->get_enabled());
    EXPECT_TRUE(fg->GetComponent<MorvaEngine::Collider>()->get_enabled());  // colliders follow alpha only
    bar->set_value(0.002f);
    EXPECT_TRUE(fg->get_enabled());
}

TEST_F(ProgressBarTest, AFilledForegroundFollowsByAmountAndKeepsARadialDirection) {
    struct Case {
        Fill fill;
        UIBasicSprite::FillDirection before, after;
        bool invertAfter;
    };
    using SD = UIBasicSprite::FillDirection;
    // A linear fill is turned to the bar's axis, and of these cases only the horizontal one that
    // runs right to left is inverted. A radial fill keeps both its direction and its invert flag,
    // whatever the bar's direction.
    const Case cases[] = {
        {Fill::RightToLeft, SD::Radial360, SD::Radial360, false},
        {Fill::RightToLeft, SD::Vertical, SD::Horizontal, true},
        {Fill::BottomToTop, SD::Horizontal, SD::Vertical, false},
        {Fill::TopToBottom, SD::Radial90, SD::Radial90, false},
    };
    for (const Case& c : cases) {
        GameObject* go = scene.Child(ui.root, "Gauge");
        auto* sprite = scene.Child(go, "Fill")->AddComponent<LiroTestSprite>();
        sprite->set_type(UIBasicSprite::Type::Filled);
        sprite->set_fillDirection(c.before);
        auto* bar = go->AddComponent<UIProgressBar>();
        bar->set_foregroundWidget(sprite);
        bar->set_fillDirection(c.fill);
        bar->set_value(0.4f);
        EXPECT_EQ(sprite->get_fillDirection(), c.after);
        EXPECT_EQ(sprite->get_invert(), c.invertAfter);
        // For a filled sprite the value goes into the fill amount. The draw region must stay
        // whole, because cropping it to 0.4 as well would cut the picture twice.
        EXPECT_FLOAT_EQ(sprite->get_fillAmount(), 0.4f);
        ExpectRegion(sprite, Vector4{0, 0, 1, 1}, "a filled sprite keeps its draw region");
    }
}

TEST_F(ProgressBarTest, AlphaZeroSwitchesOffTheCollidersOfBothWidgetsAndTheThumb) {
    auto* bar = Bar<UISlider>();
    // The thumb is an object of its own with a collider, neither background nor foreground, so the
    // bar has to switch it separately.
    GameObject* thumb = AddButton(bar->get_gameObject(), "Thumb", 0, 0, 20, 20, 3);
    bar->thumb = thumb->get_transform();
    bar->set_alpha(0.0f);
    for (GameObject* go : {bg->get_gameObject(), fg->get_gameObject(), thumb})
        EXPECT_FALSE(go->GetComponent<MorvaEngine::Collider>()->get_enabled());
    EXPECT_FLOAT_EQ(bar->get_alpha(), 0.0f);
    // The second half shows that the switch works both ways: raising the alpha brings all three
    // colliders back.
    bar->set_alpha(1.0f);
    for (GameObject* go : {bg->get_gameObject(), fg->get_gameObject(), thumb})
        EXPECT_TRUE(go->GetComponent<MorvaEngine::Collider>()->get_enabled());
}

TEST_F(ProgressBarTest, TheThumbSitsAtTheValueAlongTheBar) {
    auto* bar = Bar<UIProgressBar>();
    // The thumb is a child of the bar, so its local x can be read directly as a position along the
    // track.
    GameObject* thumb = scene.Child(bar->get_gameObject(), "Thumb");
    bar->thumb = thumb->get_transform();
    bar->set_value(0.25f);
    // A quarter of the 200 unit track from the left end is -100 + 50 = -50. From the right end it
    // is 100 - 50 = 50.
    EXPECT_FLOAT_EQ(thumb->get_transform()->get_localPosition().x, -50.0f);
    // No new value is set here, so the change of direction alone must move the thumb.
    bar->set_fillDirection(Fill::RightToLeft);
    EXPECT_FLOAT_EQ(thumb->get_transform()->get_localPosition().x, 50.0f);
}

TEST_F(ProgressBarTest, OlderDataUpgradesToFillDirectionsOnce) {
    struct Case {
        bool scrollBar;
        int32_t dir;  // Horizontal 0, Vertical 1
        bool inverted;
        Fill want;
    };
    // The two kinds agree on horizontal bars but differ on vertical ones: an old vertical slider
    // fills from the bottom, an old vertical scroll bar from the top. The inverted flag turns each
    // of them round.
    const Case cases[] = {
        {false, 0, false, Fill::LeftToRight}, {false, 0, true, Fill::RightToLeft}, {false, 1, false, Fill::BottomToTop},
        {false, 1, true, Fill::TopToBottom},  {true, 0, false, Fill::LeftToRight}, {true, 0, true, Fill::RightToLeft},
        {true, 1, false, Fill::TopToBottom},  {true, 1, true, Fill::BottomToTop},
    };
    for (const Case& c : cases) {
        GameObject* go = scene.Child(ui.root, "Old");
        LiroTestQuad* face = AddQuad(go, "Face", 1);
        UIProgressBar* bar;
        if (c.scrollBar) {
            auto* sb = go->AddComponent<UIScrollBar>();
            liroTest::StoredField<UIScrollBarDirection>(sb, "mDir") = static_cast<UIScrollBarDirection>(c.dir);
            // 0.625 is exact in binary, so it survives the copy from the old field to the new one
            // without rounding.
            liroTest::StoredField<float>(sb, "mScroll") = 0.625f;
            sb->set_foregroundWidget(face);
            bar = sb;
        } else {
            auto* sl = go->AddComponent<UISlider>();
            liroTest::StoredField<UISliderDirection>(sl, "direction") = static_cast<UISliderDirection>(c.dir);
            liroTest::StoredField<float>(sl, "rawValue") = 0.625f;
            // The old slider stored its foreground as a transform. The upgrade has to find the
            // widget on it, which is why the test later expects face itself.
            liroTest::StoredField<managed::Ref<MorvaEngine::Transform>>(sl, "foreground") = face->get_transform();
            bar = sl;
        }
        liroTest::StoredField<bool>(bar, "mInverted") = c.inverted;
        // The old fields are filled before the component's first frame, because the upgrade
        // happens when the bar starts.
        frames.Frame();
        EXPECT_EQ(bar->get_fillDirection(), c.want) << c.scrollBar << c.dir << c.inverted;
        EXPECT_FLOAT_EQ(bar->get_rawValue(), 0.625f);
        EXPECT_EQ(bar->get_foregroundWidget(), face);
        // Upgraded once: a later change of the old fields is not read again.
        liroTest::StoredField<float>(bar, c.scrollBar ? "mScroll" : "rawValue") = 0.0f;
        // With the old field now at 0, a second upgrade would pull the value down to 0. Staying at
        // 0.625 shows that validation does not run the conversion again.
        bar->OnValidate();
        EXPECT_FLOAT_EQ(bar->get_rawValue(), 0.625f);
    }
}

TEST_F(ProgressBarTest, ASliderFollowsTheFingerAndReportsOneDragEndPerBackgroundPress) {
    auto* bar = Bar<UISlider>();
    fg->GetComponent<MorvaEngine::Collider>()->set_enabled(false);  // presses reach the background
    int finished = 0;
    bar->onDragFinished = managed::NewDelegate<UIProgressBar::OnDragFinished>([&] { ++finished; });
    frames.Frame();
    // The second number of a touch is its phase: 0 puts the finger down, 1 moves it and 3 lifts
    // it. On a track from -100 to 100, x = -50 is a quarter of the way and x = 50 three quarters.
    TouchFrame({{0, 0, Px(-50), Py(0)}});
    EXPECT_NEAR(bar->get_value(), 0.25f, 0.01f);
    TouchFrame({{0, 1, Px(50), Py(0)}});
    EXPECT_NEAR(bar->get_value(), 0.75f, 0.01f);
    // Neither the press nor the move counts as an end; the callback comes once, with the lift.
    EXPECT_EQ(finished, 0);
    TouchFrame({{0, 3, Px(50), Py(0)}});
    EXPECT_EQ(finished, 1);
}

TEST_F(ProgressBarTest, AFullSizeScrollBarCannotBeDraggedAndAQuarterBarTracksItsCentre) {
    auto* sb = Bar<UIScrollBar>();
    fg->GetComponent<MorvaEngine::Collider>()->set_enabled(false);
    // Set to the middle so that a press near the left end, which would otherwise give a value
    // close to 0, has something to disturb.
    sb->set_value(0.5f);
    frames.Frame();
    // At size 1 the bar fills the track: no position maps to another value.
    TouchFrame({{0, 0, Px(-90), Py(0)}});
    TouchFrame({{0, 3, Px(-90), Py(0)}});
    EXPECT_FLOAT_EQ(sb->get_value(), 0.5f);
    // At 0.25 the centre travels from -75 to 75: -75 is 0, 0 is 0.5.
    sb->set_barSize(0.25f);
    TouchFrame({{0, 0, Px(-75), Py(0)}});
    // With 150 units of travel the value is (x + 75) / 150, so x = -75 gives 0 and x = 0 gives
    // 0.5. The tolerance leaves room for the conversion to screen pixels.
    EXPECT_NEAR(sb->get_value(), 0.0f, 0.01f);
    TouchFrame({{0, 1, Px(0), Py(0)}});
    EXPECT_NEAR(sb->get_value(), 0.5f, 0.01f);
    // The finger is lifted before the values are set by code, so the drag no longer has a say in
    // them.
    TouchFrame({{0, 3, Px(0), Py(0)}});
    sb->set_value(0.0f);
    // At both ends the bar stays whole and inside the track: 0 to 0.25 at value 0, and 0.75 to 1
    // at value 1.
    ExpectRegion(fg, Vector4{0, 0, 0.25f, 1}, "at 0");
    sb->set_value(1.0f);
    ExpectRegion(fg, Vector4{0.75f, 0, 1, 1}, "at 1");
}

}  // namespace progressbartest
