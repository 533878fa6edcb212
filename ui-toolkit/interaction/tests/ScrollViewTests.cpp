// The scroll view on the stepped clock: the conversion of older stored settings, the scroll bars'
// values and sizes (the twice-divided size of content that fits kept), restricting, drag refusal when
// the content fits (also without a clip width), wheel accumulation, coasting while the game's time is
// stopped, a release handed to centring, bar fading, the bars moving the content, the panel and the
// springs refreshing the view, and a drag by real touches through a drag forwarder.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace scrollviewtest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;
using Movement = UIScrollView::Movement;

// These tests drive a scroll view on a frame clock the tests advance themselves, and check the
// panel's position, clip offset, bars and notifications after each step. Each test builds a
// clipped panel with View, fills it with Content and, where needed, attaches a Bar before the
// first frame, so that the view's start-up sees the finished setup. Scrolling moves the transform
// and the panel's clipOffset by opposite amounts, so several checks read both. The tests either
// call the view directly or send it touches, and private state is reached through StoredField.
class ScrollViewTest : public liroTest::UICameraTest {
  protected:
    // The base fixture has to be set up first. The camera UI is needed in every test, because View
    // and Bar hang their objects under ui.root.
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    // A hard-edged clip of w x h at the root's centre carrying a scroll view.
    UIScrollView* View(float w, float h, Movement movement) {
        GameObject* go = scene.Child(ui.root, "View");
        panel = go->AddComponent<UIPanel>();
        panel->set_depth(1);
        panel->set_clipping(UIDrawCallClipping::SoftClip);
        // Zero softness leaves no soft border to allow for, so the expected positions follow from
        // w and h alone.
        panel->set_clipSoftness(Vector2{0, 0});
        // The region is a centre followed by a size: {0, 0, 200, 200} spans -100 to 100 on both
        // axes.
        panel->set_baseClipRegion(Vector4{0, 0, w, h});
        auto* sv = go->AddComponent<UIScrollView>();
        sv->movement = movement;
        return sv;
    }
    // x and y are the centre of the item in the view's space. Content(sv, 50, 0, 300, 100)
    // therefore spans -100 to 200, which puts its left edge on the left edge of a 200 wide clip
    // and leaves 100 hidden on the right.
    LiroTestQuad* Content(UIScrollView* sv, float x, float y, int32_t w, int32_t h) {
        LiroTestQuad* q = AddQuad(sv->get_gameObject(), "Item", 2);
        q->SetDimensions(w, h);
        q->get_transform()->set_localPosition(Vector3{x, y, 0});
        return q;
    }
    // The vertical bar fills from top to bottom, so value 0 means the top of the content. The
    // caller still has to assign the bar to the view, and does so before the first frame.
    UIScrollBar* Bar(bool vertical) {
        GameObject* go = scene.Child(ui.root, vertical ? "VBar" : "HBar");
        auto* bar = go->AddComponent<UIScrollBar>();
        LiroTestQuad* face = AddQuad(go, "Face", 3);
        bar->set_foregroundWidget(face);
        bar->set_fillDirection(vertical ? UIProgressBar::FillDirection::TopToBottom
                                        : UIProgressBar::FillDirection::LeftToRight);
        return bar;
    }
    // Combines the counter with whatever n already holds, so earlier handlers stay attached. The
    // delegate keeps the raw pointer, so the int must outlive every notification the view can
    // raise.
    static int* Counter(UIScrollView::OnDragNotification*& n, int* count) {
        n = managed::Combine(n, managed::NewDelegate<UIScrollView::OnDragNotification>([count] { ++*count; }));
        return count;
    }
    // Panel of the view built last. Each call to View replaces it, so it must not be used for an
    // earlier view.
    UIPanel* panel = nullptr;
};

// A stored scale is converted only while movement is not Custom: (1,0), (0,1) and (1,1) become the
// three plain movements, and anything else becomes Custom with the scale copied to customMovement.
// A stored reset position is converted only while the pivot is still TopLeft. Its y counts down
// from the top, so (0.5, 1) becomes Bottom.
TEST_F(ScrollViewTest, AwakeConvertsTheStoredScaleAndResetPosition) {
    struct Case {
        Vector3 scale;
        Movement stored;
        Vector2 relative;
        UIWidgetPivot storedPivot;
        Movement movement;
        Vector2 custom;
        UIWidgetPivot pivot;
        // True when both old fields end up zero. A row whose conversion is skipped keeps its
        // stored value, so the expectation there is false.
        bool scaleCleared;
    };
    using P = UIWidgetPivot;
    const Case cases[] = {
        {{1, 0, 0}, Movement::Vertical, {0, 0}, P::TopLeft, Movement::Horizontal, {1, 0}, P::TopLeft, true},
        {{0, 1, 0}, Movement::Horizontal, {0, 0}, P::TopLeft, Movement::Vertical, {1, 0}, P::TopLeft, true},
        {{1, 1, 0}, Movement::Horizontal, {0, 0}, P::TopLeft, Movement::Unrestricted, {1, 0}, P::TopLeft, true},
        {{0.5f, 2, 0}, Movement::Horizontal, {0, 0}, P::TopLeft, Movement::Custom, {0.5f, 2}, P::TopLeft, true},
        {{1, 0, 0}, Movement::Custom, {0, 0}, P::TopLeft, Movement::Custom, {1, 0}, P::TopLeft, false},
        {{0, 0, 0}, Movement::Vertical, {1, 0}, P::TopLeft, Movement::Vertical, {1, 0}, P::TopRight, true},
        {{0, 0, 0}, Movement::Vertical, {0.5f, 1}, P::TopLeft, Movement::Vertical, {1, 0}, P::Bottom, true},
        {{0, 0, 0}, Movement::Vertical, {0.5f, 1}, P::Center, Movement::Vertical, {1, 0}, P::Center, false},
    };
    for (const Case& c : cases) {
        UIScrollView* sv = View(200, 200, c.stored);
        // StoredField hands back a reference, so the old values can be written straight into the
        // component. This has to happen before the Awake call below, which does the converting.
        liroTest::StoredField<Vector3>(sv, "scale") = c.scale;
        liroTest::StoredField<Vector2>(sv, "relativePositionOnReset") = c.relative;
        sv->contentPivot = c.storedPivot;
        sv->Awake();
        EXPECT_EQ(sv->movement, c.movement);
        EXPECT_EQ(sv->customMovement, c.custom);
        EXPECT_EQ(sv->contentPivot, c.pivot);
        Vector3 scale = liroTest::StoredField<Vector3>(sv, "scale");
        Vector2 relative = liroTest::StoredField<Vector2>(sv, "relativePositionOnReset");
        // Each row sets only one of the two old fields, so testing both together still shows
        // whether that one was cleared.
        bool cleared = scale.get_sqrMagnitude() == 0.0f && relative.get_sqrMagnitude() == 0.0f;
        EXPECT_EQ(cleared, c.scaleCleared);
    }
}

TEST_F(ScrollViewTest, ScrollBarsShowThePositionAndTheVisibleShare) {
    // 300 wide in a clip 200 wide, scrolled fully left: value 0, size 1 - 100/300.
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    Content(sv, 50, 0, 300, 100);
    UIScrollBar* h = Bar(false);
    sv->horizontalScrollBar = h;
    frames.Frame();
    // The frame before this lets the view and the bar start. Resetting then puts the content's
    // left edge on the clip's left edge, which is where it was placed, so the position stays 0.
    sv->ResetPosition();
    EXPECT_NEAR(h->get_value(), 0.0f, 1e-4f);
    EXPECT_NEAR(h->get_barSize(), 1.0f - 100.0f / 300.0f, 1e-4f);
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, 0.0f, 1e-3f);
    // Amount 1 brings the content's right edge, at 200, onto the clip's right edge at 100, so the
    // view moves by -100.
    sv->SetDragAmount(1.0f, 0.0f, false);
    sv->UpdateScrollbars(true);
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, -100.0f, 1e-3f);
    EXPECT_NEAR(h->get_value(), 1.0f, 1e-4f);

    // Vertically the top reads 0 and the bottom 1, as SetDragAmount's y does.
    Restart();
    UIScrollView* v = View(200, 200, Movement::Vertical);
    // Spans 100 down to -200 against a clip from 100 to -100. Showing the bottom therefore raises
    // the view by 100.
    Content(v, 0, -50, 100, 300);
    UIScrollBar* vb = Bar(true);
    v->verticalScrollBar = vb;
    frames.Frame();
    v->SetDragAmount(0.0f, 0.0f, false);
    v->UpdateScrollbars(true);
    EXPECT_NEAR(vb->get_value(), 0.0f, 1e-4f);
    v->SetDragAmount(0.0f, 1.0f, false);
    v->UpdateScrollbars(true);
    EXPECT_NEAR(vb->get_value(), 1.0f, 1e-4f);
    EXPECT_NEAR(v->get_transform()->get_localPosition().y, 100.0f, 1e-3f);
}

TEST_F(ScrollViewTest, ContentThatFitsReadsOneOrZeroAndKeepsTheTwiceDividedSize) {
    struct Case {
        int32_t size;
        float x;
        // vValue differs from hValue for the exact fit because the vertical reading is inverted: 1
        // becomes 0. For the centred half-size item both read 0.5, since 0.5 inverted is still
        // 0.5.
        float hValue, hSize, vValue;
    };
    // Exactly the clip's size: nothing outside, value 1 (0 inverted), full size. Half the clip, centred:
    // 50 each side is a half of the content, divided once more by the size for the bar: 1 - 0.01.
    for (const Case& c : {Case{200, 0, 1.0f, 1.0f, 0.0f}, Case{100, 0, 0.5f, 0.99f, 0.5f}}) {
        Restart();
        UIScrollView* sv = View(200, 200, Movement::Unrestricted);
        Content(sv, c.x, 0, c.size, c.size);
        UIScrollBar* h = Bar(false);
        UIScrollBar* v = Bar(true);
        sv->horizontalScrollBar = h;
        sv->verticalScrollBar = v;
        frames.Frame();
        // The bars' first change event moved the content to their value: centre it again.
        sv->get_transform()->set_localPosition(Vector3{0, 0, 0});
        // The clip offset has to go back together with the transform. If only one were reset, the
        // clip would no longer sit centred on the content and the sizes outside it would change.
        panel->set_clipOffset(Vector2{0, 0});
        sv->UpdateScrollbars(true);
        EXPECT_NEAR(h->get_value(), c.hValue, 1e-4f) << c.size;
        EXPECT_NEAR(h->get_barSize(), c.hSize, 1e-4f) << c.size;
        EXPECT_NEAR(v->get_value(), c.vValue, 1e-4f) << c.size;
    }
}

// The correction depends on the squared offset: 0.3 gives 0.09 and is left alone, while the
// further 30 gives about 918 and is undone.
TEST_F(ScrollViewTest, RestrictingIgnoresOffsetsBelowTheThresholdAndMovesBackOtherwise) {
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    // With this effect the correction is already in the position when RestrictWithinBounds
    // returns, so the checks need no frames in between.
    sv->dragEffect = UIScrollView::DragEffect::Momentum;
    Content(sv, 50, 0, 300, 100);
    frames.Frame();
    sv->ResetPosition();
    sv->MoveRelative(Vector3{0.3f, 0, 0});  // pulled 0.3 past the left edge: 0.09 squared
    Vector2 clip = panel->get_clipOffset();
    EXPECT_FALSE(sv->RestrictWithinBounds(false));
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, 0.3f, 1e-4f);
    // A refused correction must leave the clip offset alone as well as the transform.
    EXPECT_EQ(panel->get_clipOffset(), clip);
    sv->MoveRelative(Vector3{30.0f, 0, 0});
    EXPECT_TRUE(sv->RestrictWithinBounds(false));
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(panel->get_clipOffset().x, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, DragIsRefusedWhenTheContentFitsAlsoWithoutAClipWidth) {
    struct Case {
        const char* name;
        float clipWidth;
        int32_t contentWidth;
        bool drags;
    };
    // The content is centred, so half its width is what counts. With clip width 0, 2000 reaches
    // 1000 to each side and fits within the screen width, while 2600 reaches 1300 and does not.
    const Case cases[] = {
        {"fits the clip", 200, 150, false},
        {"wider than the clip", 200, 300, true},
        {"clip width 0: the whole screen width is the half extent", 0, 2000, false},
        {"clip width 0, wider than twice the screen", 0, 2600, true},
    };
    for (const Case& c : cases) {
        Restart();
        UIScrollView* sv = View(c.clipWidth, 200, Movement::Horizontal);
        sv->disableDragIfFits = true;
        // Without the smooth start the drag begins with the press itself, so onDragStarted can be
        // checked without any movement.
        sv->smoothDragStart = false;
        Content(sv, 0, 0, c.contentWidth, 100);
        int started = 0;
        Counter(sv->onDragStarted, &started);
        frames.Frame();
        liroTest::UseTouch(UICamera::ControlScheme::Touch, nullptr, nullptr);
        sv->Press(true);
        EXPECT_EQ(liroTest::StoredField<bool>(sv, "mPressed"), c.drags) << c.name;
        EXPECT_EQ(started, c.drags ? 1 : 0) << c.name;
        // currentTouch is static and would otherwise carry over into the next case or test.
        UICamera::currentTouch = nullptr;
    }
}

TEST_F(ScrollViewTest, WheelDeltasOfTheOtherSignRestartTheAccumulation) {
    UIScrollView* sv = View(200, 200, Movement::Vertical);
    Content(sv, 0, 0, 100, 600);
    frames.Frame();
    // A reference to the live accumulator. No frame runs after this point, so nothing but the
    // Scroll calls changes it.
    float& scroll = liroTest::StoredField<float>(sv, "mScroll");
    sv->Scroll(1.0f);
    sv->Scroll(1.0f);
    EXPECT_FLOAT_EQ(scroll, 0.5f);
    // The sum restarts from zero before this delta is added, giving -0.25. Plain adding would give
    // 0.5 - 0.25 = 0.25.
    sv->Scroll(-1.0f);
    EXPECT_FLOAT_EQ(scroll, -0.25f);
    // With a factor of 0 the wheel is ignored and the accumulated value stays as it was.
    sv->scrollWheelFactor = 0.0f;
    sv->Scroll(-1.0f);
    EXPECT_FLOAT_EQ(scroll, -0.25f);
}

TEST_F(ScrollViewTest, MomentumCoastsOnUnscaledTimeAndTheViewComesToRest) {
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    // Spans -100 to 900, so 800 units lie hidden to the right and the view has room to coast left.
    Content(sv, 400, 0, 1000, 100);
    frames.Frame();
    sv->ResetPosition();
    int moves = 0, stopped = 0;
    Counter(sv->onMomentumMove, &moves);
    Counter(sv->onStoppedMoving, &stopped);
    // Scaled time stands still from here on, so any movement below must come from unscaled time.
    MorvaEngine::Time::set_timeScale(0.0f);
    // Leftwards in world units (the root scales a unit to 2/720).
    sv->set_currentMomentum(Vector3{-0.05f, 0, 0});
    frames.Frame(0.05);
    float x1 = sv->get_transform()->get_localPosition().x;
    EXPECT_LT(x1, -1.0f);
    EXPECT_NEAR(panel->get_clipOffset().x, -x1, 1e-3f);  // the window stays where it is
    // Ends at the first stop notification. The cap of 200 frames, 10 seconds at 0.05 each, keeps a
    // view that never rests from hanging the test.
    for (int i = 0; i < 200 && stopped == 0; ++i) frames.Frame(0.05);
    // The time scale is static, so it is restored before the checks.
    MorvaEngine::Time::set_timeScale(1.0f);
    EXPECT_GT(moves, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_LT(sv->get_transform()->get_localPosition().x, x1);
    EXPECT_FALSE(liroTest::StoredField<bool>(sv, "mShouldMove"));
}

TEST_F(ScrollViewTest, AReleaseWithCentringRecentresAndRaisesNothing) {
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    GameObject* items = scene.Child(sv->get_gameObject(), "Items");
    for (int i = 0; i < 3; ++i) {
        LiroTestQuad* q = AddQuad(items, "Item", 2);
        q->get_transform()->set_localPosition(Vector3{static_cast<float>(i) * 150.0f, 0, 0});
    }
    auto* centre = items->AddComponent<UICenterOnChild>();
    int finished = 0, stopped = 0, centred = 0;
    Counter(sv->onDragFinished, &finished);
    Counter(sv->onStoppedMoving, &stopped);
    centre->onCenter = managed::NewDelegate<UICenterOnChild::OnCenterCallback>([&](GameObject*) { ++centred; });
    frames.Frame();
    // The centring component has to have registered itself with the view by now, otherwise the
    // release below would take the ordinary path.
    ASSERT_EQ(sv->centerOnChild.Get(), centre);
    // Centring may already have run during start-up, so only the increase caused by the release is
    // checked.
    int before = centred;
    liroTest::UseTouch(UICamera::ControlScheme::Touch, nullptr, nullptr);
    sv->smoothDragStart = false;
    sv->Press(true);
    sv->Press(false);
    EXPECT_EQ(centred, before + 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(stopped, 0);
    UICamera::currentTouch = nullptr;
}

TEST_F(ScrollViewTest, BarsShownWhenDraggingFadeInAtSixAndOutAtThreePerSecond) {
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    sv->showScrollBars = UIScrollView::ShowCondition::WhenDragging;
    Content(sv, 400, 0, 1000, 100);
    UIScrollBar* h = Bar(false);
    sv->horizontalScrollBar = h;
    frames.Frame();
    frames.Frame();
    // Sets a known starting alpha once start-up is over. At 3 per second a frame of 0.1 takes off
    // 0.3, giving 0.7 and then 0.4.
    h->set_alpha(1.0f);
    frames.Frame(0.1);
    EXPECT_NEAR(h->get_alpha(), 0.7f, 1e-4f);
    frames.Frame(0.1);
    EXPECT_NEAR(h->get_alpha(), 0.4f, 1e-4f);
    // Momentum counts as movement, so the bar fades in again: 0.05 at 6 per second adds 0.3 to
    // 0.4.
    sv->set_currentMomentum(Vector3{-1.0f, 0, 0});
    frames.Frame(0.05);
    EXPECT_NEAR(h->get_alpha(), 0.7f, 1e-4f);
}

TEST_F(ScrollViewTest, MovingTheBarMovesTheContentAndSpringsAndClipChangesRefreshTheBar) {
    UIScrollView* sv = View(200, 200, Movement::Horizontal);
    Content(sv, 50, 0, 300, 100);
    UIScrollBar* h = Bar(false);
    sv->horizontalScrollBar = h;
    frames.Frame();
    sv->ResetPosition();
    h->set_value(1.0f);  // through the bar's change list
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, -100.0f, 1e-3f);
    // A panel spring back to the start refreshes the bar each step.
    SpringPanel::Begin(sv->get_gameObject(), Vector3{0, 0, 0}, 13.0f);
    // Enough frames for the spring to settle. The bar is not touched here, so its return to 0
    // comes from the view's refresh.
    for (int i = 0; i < 120; ++i) frames.Frame();
    EXPECT_NEAR(sv->get_transform()->get_localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(h->get_value(), 0.0f, 1e-3f);
    // A new clip region re-applies the bar's value as the drag amount.
    h->set_value(1.0f);
    panel->set_baseClipRegion(Vector4{0, 0, 250, 200});
    // The content's right edge is at 200, so with half the width being 125 the clip's centre must
    // lie at 75.
    EXPECT_NEAR(panel->get_finalClipRegion().x + 125.0f, 200.0f, 1e-3f);  // the right edge on the content's
}

TEST_F(ScrollViewTest, TouchesDraggedOverAnItemMoveTheContentAndNotifyOnce) {
    UIScrollView* sv = View(400, 200, Movement::Horizontal);
    sv->dragEffect = UIScrollView::DragEffect::Momentum;
    GameObject* item = AddButton(sv->get_gameObject(), "Item", 300, 0, 1000, 100, 2);
    // The forwarder sits on the item that receives the touches and passes them on to the view
    // above it, which gets none directly.
    item->AddComponent<UIDragScrollView>();
    int started = 0, finished = 0;
    Counter(sv->onDragStarted, &started);
    Counter(sv->onDragFinished, &finished);
    frames.Frame();
    sv->ResetPosition();
    TouchFrame({{0, 0, Px(0), Py(0)}});
    EXPECT_TRUE(liroTest::StoredField<bool>(sv, "mPressed"));
    // Phase 1 is a move; 0 and 3 are the beginning and the end of the touch. Ten steps of 20 units
    // take the finger to -200.
    for (int step = 1; step <= 10; ++step) TouchFrame({{0, 1, Px(-20.0f * static_cast<float>(step)), Py(0)}});
    EXPECT_TRUE(sv->get_isDragging());
    EXPECT_EQ(started, 1);
    float x = sv->get_transform()->get_localPosition().x;
    // The drag starts where the camera recognised it: the first move past the touch threshold of 40,
    // at -60, is swallowed.
    EXPECT_NEAR(x, -140.0f, 1.0f);
    EXPECT_NEAR(panel->get_clipOffset().x, -x, 1e-3f);
    TouchFrame({{0, 3, Px(-200), Py(0)}});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sv->get_isDragging());
}

}  // namespace scrollviewtest
