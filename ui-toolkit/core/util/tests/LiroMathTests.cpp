// Toolkit math: tables per group of the number, hex and colour, rectangle, pivot, spring and distance
// operations; widget bounds under disabled and clipping child panels; the DPI adjustment; moving and
// resizing widgets by whole pixels with their limits, pivots, rotation and anchors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ios/DeviceInfo.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace liromathtest {
using MorvaEngine::Color;
using MorvaEngine::Quaternion;
using MorvaEngine::Rect;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Pivot = UIWidgetPivot;

// Turns the managed string into a standard one, so the checks compare characters rather than
// pointers and a failure prints readable text.
std::string Text(System::String* s) { return s->ToUTF8(); }

TEST(LiroMathTest, NumbersAndIndices) {
    struct IndexCase {
        int32_t (*fn)(int32_t, int32_t);
        int32_t val, max, expected;
    };
    // The second argument is a count, so valid results run from 0 to max - 1. RepeatIndex wraps in
    // both directions: -9 plus three times 4 is 3, and 9 minus twice 4 is 1. A count of 0 gives 0,
    // where a plain remainder would divide by zero.
    const IndexCase indices[] = {{&LiroMath::RepeatIndex, -1, 4, 3}, {&LiroMath::RepeatIndex, 9, 4, 1},
                                 {&LiroMath::RepeatIndex, 3, 0, 0},  {&LiroMath::RepeatIndex, -9, 4, 3},
                                 {&LiroMath::ClampIndex, 5, 3, 2},   {&LiroMath::ClampIndex, -2, 3, 0},
                                 {&LiroMath::ClampIndex, 1, 3, 1}};
    for (const IndexCase& c : indices) EXPECT_EQ(c.fn(c.val, c.max), c.expected) << c.val << ", " << c.max;

    struct FloatCase {
        float actual, expected;
        const char* what;
    };
    // WrapAngle takes off or adds full turns: 540 - 360 = 180, which stays positive, and -190 +
    // 360 = 170. From 350 to 10 the short way is +20, so a limit of 5 leads to 355; from 10 to 20
    // the limit of 30 is more than enough, and the result stops at the target.
    const FloatCase floats[] = {{LiroMath::WrapAngle(540), 180, "WrapAngle(540)"},
                                {LiroMath::WrapAngle(-190), 170, "WrapAngle(-190)"},
                                {LiroMath::RotateTowards(350, 10, 5), 355, "the short way, not wrapped"},
                                {LiroMath::RotateTowards(10, 20, 30), 20, "within reach"},
                                {LiroMath::Wrap01(-0.25f), 0.75f, "Wrap01(-0.25)"},
                                {LiroMath::Lerp(0, 10, 1.5f), 15, "Lerp does not clamp"}};
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST(LiroMathTest, HexAndColours) {
    // A character that is no hex digit, such as g, gives 15 here.
    EXPECT_EQ(LiroMath::HexToDecimal(u'g'), 15);
    EXPECT_EQ(LiroMath::HexToDecimal(u'F'), 15);
    EXPECT_EQ(LiroMath::HexToDecimal(u'a'), 10);
    EXPECT_EQ(LiroMath::HexToDecimal(u'7'), 7);
    // 20 is more than one hex digit can show and is held at 15, hence F.
    EXPECT_EQ(LiroMath::DecimalToHexChar(20), u'F');
    EXPECT_EQ(LiroMath::DecimalToHexChar(11), u'B');
    EXPECT_EQ(LiroMath::DecimalToHexChar(4), u'4');
    // Keeps the low 8 bits only, so 0x1AB loses its leading 1. The 24-bit version drops the 0x12
    // in the same way.
    EXPECT_EQ(Text(LiroMath::DecimalToHex8(0x1AB)), "AB");
    EXPECT_EQ(Text(LiroMath::DecimalToHex24(0x12ABCDEF)), "ABCDEF");
    EXPECT_EQ(Text(LiroMath::DecimalToHex32(-1)), "FFFFFFFF");
    EXPECT_EQ(LiroMath::ColorToInt(Color{1, 1, 1, 1}), -1);
    // Red goes into the top byte and alpha into the lowest. Half intensity is 127.5 of 255 and
    // rounds up to 128, which is 0x80.
    EXPECT_EQ(LiroMath::ColorToInt(Color{1, 0, 0.5f, 1}), static_cast<int32_t>(0xFF0080FFu));
    Color red = LiroMath::IntToColor(static_cast<int32_t>(0xFF0000FFu));  // the top byte read without sign
    EXPECT_EQ(red, (Color{1, 0, 0, 1}));
    EXPECT_EQ(LiroMath::HexToColor(0x00FF00FFu), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Text(LiroMath::IntToBinary(5, 4)), "0101");
    EXPECT_EQ(Text(LiroMath::IntToBinary(7, 0)), "");
    // The space falls before every full group of eight counted from the right, so 12 digits split
    // into 4 and 8.
    EXPECT_EQ(Text(LiroMath::IntToBinary(5, 12)), "0000 00000101");
    EXPECT_EQ(Text(LiroMath::IntToBinary(-1, 32)), "11111111 11111111 11111111 11111111");
}

TEST(LiroMathTest, RectanglesAndPivots) {
    Rect pixels = Rect::MinMaxRect(10, 20, 30, 60);
    // Pixel rows count down from the top and texture coordinates up from the bottom, so the
    // vertical edges trade places: yMin is 1 - 60/200 = 0.7 and yMax is 1 - 20/200 = 0.9.
    Rect uv = LiroMath::ConvertToTexCoords(pixels, 100, 200);
    EXPECT_FLOAT_EQ(uv.get_xMin(), 0.1f);
    EXPECT_FLOAT_EQ(uv.get_xMax(), 0.3f);
    EXPECT_FLOAT_EQ(uv.get_yMin(), 0.7f);
    EXPECT_FLOAT_EQ(uv.get_yMax(), 0.9f);
    Rect back = LiroMath::ConvertToPixels(uv, 100, 200, true);
    EXPECT_EQ(back, pixels);
    // A zero width leaves the rectangle in pixels instead of dividing by it.
    EXPECT_EQ(LiroMath::ConvertToTexCoords(pixels, 0, 200), pixels);
    // Halves round away from zero: 1.5 becomes 2, 2.5 becomes 3 and -0.5 becomes -1. Rounding to
    // even would give 2 for the 2.5.
    Rect snapped = LiroMath::MakePixelPerfect(Rect::MinMaxRect(0.4f, 1.5f, 2.5f, -0.5f));
    EXPECT_EQ(snapped, Rect::MinMaxRect(0, 2, 3, -1));

    // The content is 20 wide and fits, but starts 10 left of the area, so the offset pushes it
    // right by 10. Vertically it already lies inside.
    Vector2 offset = LiroMath::ConstrainRect(Vector2{-10, 0}, Vector2{10, 5}, Vector2{0, 0}, Vector2{100, 100});
    EXPECT_EQ(offset, (Vector2{10, 0}));
    // Content wider than the area: the area widens by the difference on both sides.
    offset = LiroMath::ConstrainRect(Vector2{-50, 0}, Vector2{150, 10}, Vector2{0, 0}, Vector2{100, 100});
    // The content is 200 wide and the area 100, so the area widens by 100 on both sides to
    // -100..200. The content at -50..150 lies within that and needn't move.
    EXPECT_EQ(offset, (Vector2{0, 0}));

    const struct {
        Pivot pivot;
        Vector2 offset;
    } pivots[] = {{Pivot::TopLeft, {0, 1}},    {Pivot::Top, {0.5f, 1}},       {Pivot::TopRight, {1, 1}},
                  {Pivot::Left, {0, 0.5f}},    {Pivot::Center, {0.5f, 0.5f}}, {Pivot::Right, {1, 0.5f}},
                  {Pivot::BottomLeft, {0, 0}}, {Pivot::Bottom, {0.5f, 0}},    {Pivot::BottomRight, {1, 0}}};
    // Runs the table both ways, so the two functions must be each other's inverse for these
    // pivots.
    for (const auto& p : pivots) {
        EXPECT_EQ(LiroMath::GetPivotOffset(p.pivot), p.offset) << static_cast<int>(p.pivot);
        EXPECT_EQ(LiroMath::GetPivot(p.offset), p.pivot) << static_cast<int>(p.pivot);
    }
    // An offset between two columns still gets a pivot: 0.3 counts as the middle column.
    EXPECT_EQ(LiroMath::GetPivot(Vector2{0.3f, 1}), Pivot::Top);
}

TEST(LiroMathTest, SpringsStepWholeMillisecondsOfAtMostOneSecond) {
    EXPECT_EQ(LiroMath::SpringLerp(8.0f, 0.0f), 0.0f);
    EXPECT_EQ(LiroMath::SpringLerp(8.0f, 0.0004f), 0.0f);  // no whole millisecond
    EXPECT_EQ(LiroMath::SpringLerp(8.0f, 5.0f), LiroMath::SpringLerp(8.0f, 1.0f));
    // 0.6 ms rounds to one step, and a strength of 1000 covers 1000 * 0.001 = 1, the whole way, in
    // that step.
    EXPECT_EQ(LiroMath::SpringLerp(1000.0f, 0.0006f), 1.0f);
    // Strength 10 covers 0.01 of the remaining way per millisecond. After 100 steps 0.99^100,
    // about 0.366, is left, so the value is near 63.4.
    EXPECT_NEAR(LiroMath::SpringLerp(0.0f, 100.0f, 10.0f, 0.1f), 100.0f * (1.0f - std::pow(0.99f, 100.0f)), 1e-2f);
    // Frame after frame reaches the same place however the time is split into whole milliseconds.
    float once = LiroMath::SpringLerp(0.0f, 1.0f, 5.0f, 0.2f);
    // 100 steps followed by 100 more leave the same share, 0.995^200, as 200 at once; the
    // tolerance covers float rounding.
    float split = LiroMath::SpringLerp(LiroMath::SpringLerp(0.0f, 1.0f, 5.0f, 0.1f), 1.0f, 5.0f, 0.1f);
    EXPECT_NEAR(once, split, 1e-5f);

    struct DampenCase {
        float strength, dt;
        bool zeroOffset, velocityKept, velocityZero;
    };
    const DampenCase cases[] = {
        {100, 0.0004f, true, true, false},                                      // below half a millisecond: nothing
        {1000, 0.016f, true, false, true},                                      // the full strength stops at once
        {0, 0.016f, true, true, false},                                         // no strength: no NaN, nothing moves
        {-5, 0.016f, true, true, false},    {5000, 0.016f, true, false, true},  // above 1000 acts as 1000
        {100, 0.016f, false, false, false},
    };
    for (const DampenCase& c : cases) {
        // SpringDampen changes the velocity in place and returns the distance travelled, so each
        // case needs a fresh vector.
        Vector3 velocity{10, -4, 2};
        Vector3 offset = LiroMath::SpringDampen(velocity, c.strength, c.dt);
        EXPECT_FALSE(std::isnan(offset.x) || std::isnan(velocity.x)) << c.strength;
        if (c.zeroOffset) {
            EXPECT_EQ(offset, (Vector3{0, 0, 0})) << c.strength;
        }
        if (c.velocityKept) {
            EXPECT_EQ(velocity, (Vector3{10, -4, 2})) << c.strength;
        }
        if (c.velocityZero) {
            EXPECT_EQ(velocity, (Vector3{0, 0, 0})) << c.strength;
        }
        // A strength between the extremes moves along the velocity and slows it, without stopping
        // it.
        if (!c.zeroOffset) {
            EXPECT_GT(offset.x, 0.0f);
            EXPECT_LT(velocity.x, 10.0f);
        }
    }
    Vector2 v2{3, 0};
    EXPECT_EQ(LiroMath::SpringDampen(v2, 0.0f, 0.016f), (Vector2{0, 0}));
}

TEST(LiroMathTest, DistancesToSegmentsAndQuadrilaterals) {
    // The nearest point is the segment's middle, straight below.
    EXPECT_FLOAT_EQ(LiroMath::DistancePointToLineSegment(Vector2{0, 5}, Vector2{-1, 0}, Vector2{1, 0}), 5.0f);
    // The point lies past the end at (1, 0), so the distance is taken to that end: 3 across and 4
    // up make 5. On the endless line it would be 4.
    EXPECT_FLOAT_EQ(LiroMath::DistancePointToLineSegment(Vector2{4, 4}, Vector2{0, 0}, Vector2{1, 0}), 5.0f);
    // A segment of no length acts as a point, where projecting onto it would divide by zero.
    EXPECT_FLOAT_EQ(LiroMath::DistancePointToLineSegment(Vector2{3, 4}, Vector2{0, 0}, Vector2{0, 0}), 5.0f);
    auto* square = managed::Array<Vector2>::New(4);
    const Vector2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (int i = 0; i < 4; ++i) square->Get()[i] = corners[i];
    EXPECT_EQ(LiroMath::DistanceToRectangle(square, Vector2{5, 5}), 0.0f);
    EXPECT_FLOAT_EQ(LiroMath::DistanceToRectangle(square, Vector2{13, 5}), 3.0f);
    EXPECT_FLOAT_EQ(LiroMath::DistanceToRectangle(square, Vector2{5, -2}), 2.0f);
    // With all four corners on one point there is no inside, and the distance to that point
    // remains: 3 and 4 make 5.
    for (int i = 0; i < 4; ++i) square->Get()[i] = Vector2{1, 1};
    EXPECT_FLOAT_EQ(LiroMath::DistanceToRectangle(square, Vector2{4, 5}), 5.0f);
}

class LiroMathSceneTest : public liroTest::ToolkitTest {};

TEST_F(LiroMathSceneTest, AdjustByDPIFallsBackByPlatformAndKeepsEvenHeights) {
    ios::SetHardwareModel("iPhone3,1");         // 326 dots per inch
    EXPECT_EQ(LiroMath::AdjustByDPI(100), 30);  // 29.4 rounds to 29, odd, becomes 30
    // A model the shell knows no density for (it reports -1): the phone platform's 160.
    ios::SetHardwareModel("Unknown1,1");
    // 101 * 96 / 160 is 60.6, which rounds to 61; that is odd, so it becomes 62.
    EXPECT_EQ(LiroMath::AdjustByDPI(101), 62);
    ios::SetHardwareModel("");
}

TEST_F(LiroMathSceneTest, WidgetBoundsSkipDisabledPanelsAndTakeClippingPanelsWhole) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::GameObject* content = scene.Child(ui.root, "Content");
    MorvaEngine::GameObject* sub = scene.Child(content, "Sub");
    auto* subPanel = sub->AddComponent<UIPanel>();
    UIWidget* inner = scene.Child(sub, "Inner")->AddComponent<UIWidget>();
    inner->SetDimensions(1000, 1000);

    // The only widget sits under the disabled panel, so nothing is measured and the bounds are
    // empty, despite its 1000 by 1000 size.
    subPanel->set_enabled(false);
    MorvaEngine::Bounds b = LiroMath::CalculateRelativeWidgetBounds(content->get_transform());
    EXPECT_EQ(b.get_center(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.get_size(), (Vector3{0, 0, 0}));

    subPanel->set_enabled(true);
    subPanel->set_clipping(UIDrawCallClipping::SoftClip);
    // The region is given as centre and size: 5 plus or minus 20 gives x from -15 to 25, and 0
    // plus or minus 10 gives y from -10 to 10.
    subPanel->set_baseClipRegion(MorvaEngine::Vector4{5, 0, 40, 20});
    b = LiroMath::CalculateRelativeWidgetBounds(content->get_transform());
    EXPECT_EQ(b.get_min(), (Vector3{-15, -10, 0}));  // the panel's corners, not the content's
    EXPECT_EQ(b.get_max(), (Vector3{25, 10, 0}));

    // Without clipping the panel no longer stands in for its content, so the widget below it is
    // measured again.
    subPanel->set_clipping(UIDrawCallClipping::None);
    b = LiroMath::CalculateRelativeWidgetBounds(content->get_transform());
    EXPECT_EQ(b.get_size(), (Vector3{1000, 1000, 0}));

    // With no widget left to measure, the absolute bounds keep their starting extremes, whereas
    // the relative ones above come out as zero. The extents are huge but finite.
    inner->set_enabled(false);
    MorvaEngine::Bounds all = LiroMath::CalculateAbsoluteWidgetBounds(content->get_transform());
    EXPECT_EQ(all.get_center(), (Vector3{0, 0, 0}));  // spanned from the largest float to its negative
    EXPECT_GT(std::fabs(all.get_extents().x), 1e30f);
    EXPECT_FALSE(std::isinf(all.get_extents().x));
}

class WidgetMoveTest : public liroTest::ToolkitTest {
  protected:
    // The pivot is in place before the size is set. The widget starts at local x 0, so the x
    // values expected in the tests are also the distances moved.
    UIWidget* Widget(Pivot pivot, int w, int h) {
        UIWidget* widget = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
        widget->set_rawPivot(pivot);
        widget->SetDimensions(w, h);
        return widget;
    }
    float X(UIWidget* w) { return w->get_cachedTransform()->get_localPosition().x; }
    // The base fixture's own set-up has to run before MakeUI, which belongs to it.
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
    }
    liroTest::TestUI ui;
};

TEST_F(WidgetMoveTest, MoveRectMovesByWholePixelsAndShiftsAnchorsInUse) {
    MorvaEngine::GameObject* box = scene.Child(ui.root, "Box");
    UIWidget* w = Widget(Pivot::Center, 20, 20);
    // Halves go up here, towards the larger number: 2.5 becomes 3 but -2.5 becomes -2.
    // MakePixelPerfect treats negative halves differently.
    LiroMath::MoveRect(w, 2.5f, -2.5f);
    EXPECT_EQ(w->get_cachedTransform()->get_localPosition(), (Vector3{3, -2, 0}));
    w->SetAnchor(box, -10, -10, 10, 10);
    // The frame lets the anchors pull the widget from (3, -2) back onto the box. That is why the
    // move by 5 below ends at x 5 and not 8.
    frames.Frame();
    LiroMath::MoveRect(w, 0.4f, 0.4f);
    // 0.4 rounds to no pixel at all, so the anchors keep their offsets.
    EXPECT_EQ(w->leftAnchor->absolute, -10);
    LiroMath::MoveRect(w, 5, 0);
    // Both side anchors shift by the same 5, which keeps the width; the vertical ones stay because
    // y doesn't move.
    EXPECT_EQ(w->leftAnchor->absolute, -5);
    EXPECT_EQ(w->rightAnchor->absolute, 15);
    EXPECT_EQ(w->topAnchor->absolute, 10);
    EXPECT_EQ(w->get_cachedTransform()->get_localPosition().x, 5.0f);
}

TEST_F(WidgetMoveTest, AdjustWidgetKeepsTheOppositeEdgeWithinTheLimits) {
    struct Case {
        Pivot pivot;
        int width;
        float l, r;
        int expectedWidth;
        float expectedX;
    };
    const Case cases[] = {
        {Pivot::BottomLeft, 100, 10, 0, 90, 10},  // the right edge stays at 100
        {Pivot::BottomLeft, 10, 20, 0, 2, 8},     // shift 20, compensation -12: ends 2 left of 10
        {Pivot::Center, 100, 0, 3, 102, 1},       // the right offset becomes 2; the centre moves by 1
        {Pivot::Right, 50, -7, 0, 57, 0},
    };
    for (const Case& c : cases) {
        UIWidget* w = Widget(c.pivot, c.width, 40);
        // The pivot decides how much of a resize shows up as movement. With the pivot on the right
        // edge, pulling the left edge out by 7 changes the width alone. With a centred pivot, an
        // odd change would put the centre on half a pixel, so 3 is cut to 2.
        LiroMath::AdjustWidget(w, c.l, 0, c.r, 0);
        EXPECT_EQ(w->get_width(), c.expectedWidth) << static_cast<int>(c.pivot) << " " << c.width;
        EXPECT_FLOAT_EQ(X(w), c.expectedX) << static_cast<int>(c.pivot) << " " << c.width;
    }
    // A centred widget stays even, even below an odd minimum.
    UIWidget* w = Widget(Pivot::Center, 10, 10);
    // The request comes to 10 - 20 = -10, so the minimum of 5 takes over and is then brought down
    // to the even 4.
    LiroMath::AdjustWidget(w, 0, 0, -20, 0, 5, 5);
    EXPECT_EQ(w->get_width(), 4);
}

TEST_F(WidgetMoveTest, ResizeWidgetHandles) {
    UIWidget* w = Widget(Pivot::Center, 100, 100);
    LiroMath::ResizeWidget(w, Pivot::Center, 101, 100, 2, 2);  // both halves 0: nothing
    EXPECT_EQ(w->get_width(), 100);
    // A centred resize is split between the two sides: 40 more gives 20 on each, and 20 less takes
    // 10 from each.
    LiroMath::ResizeWidget(w, Pivot::Center, 140, 80, 2, 2);
    EXPECT_EQ(w->get_width(), 140);
    EXPECT_EQ(w->get_height(), 80);

    UIWidget* turned = Widget(Pivot::Center, 100, 50);
    // After a quarter turn the widget's own right points up in its parent, so the drag of (0, 10)
    // must be turned into the widget's axes first. It then widens the widget by 10 and leaves the
    // height alone.
    turned->get_cachedTransform()->set_localRotation(Quaternion::Euler(0, 0, 90));
    LiroMath::ResizeWidget(turned, Pivot::Right, 0, 10, 2, 2);  // a drag up in the parent is its own right
    EXPECT_EQ(turned->get_width(), 110);
    EXPECT_EQ(turned->get_height(), 50);
}

TEST_F(WidgetMoveTest, AnAdjustedAnchoredWidgetKeepsItsAnchorsInStep) {
    MorvaEngine::GameObject* box = scene.Child(ui.root, "Box");
    UIWidget* w = Widget(Pivot::Center, 100, 100);
    w->SetAnchor(box, -50, -50, 50, 50);
    // The anchors have to be applied once, so that the adjustment starts from a settled rectangle.
    frames.Frame();
    // The left edge goes out by 10 and the right by 30: the edges become -60 and 80, the width 140
    // and the centre 10.
    LiroMath::AdjustWidget(w, -10, 0, 30, 0);
    EXPECT_EQ(w->get_width(), 140);
    EXPECT_EQ(w->leftAnchor->absolute, -60);
    EXPECT_EQ(w->rightAnchor->absolute, 80);
    // Had only the widget been changed, this frame would put it back to the 100 width of its old
    // anchors.
    frames.Frame();  // the anchors reproduce the adjusted rectangle
    EXPECT_EQ(w->get_width(), 140);
    EXPECT_FLOAT_EQ(X(w), 10.0f);
}

}  // namespace liromathtest
