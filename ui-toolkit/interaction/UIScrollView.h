/*
 * Declares the state and entry points through which a clipped panel is scrolled, with short inline
 * members that read or reset that state. Press, Drag and Scroll bring input in, while
 * MoveRelative, MoveAbsolute and SetDragAmount take positions from code. Two pairs of members must
 * be kept in step: mPressed with mDragStarted describes a drag in progress, and mBounds with
 * mCalculatedBounds describes the cached content extents. UIDragScrollView has matching OnPress,
 * OnDrag and OnScroll handlers and holds references to the view.
 */
#pragma once
// UIScrollView makes the content of a clipped panel draggable: it moves the panel's transform and
// shifts its clip offset the other way, so the window stays while the content slides. It takes press,
// drag and wheel input, coasts on momentum in unscaled time, springs the content back inside the clip
// area, drives and fades its scroll bars and raises four notifications. UIDragScrollView sits on item
// widgets with colliders and forwards their input to the scroll view above them.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace MorvaEngine {
// Forward declarations are enough here because these types appear only as pointers or as Ref
// arguments, which keeps this header light to include.
class Transform;
}
template <class T>
class BetterList;
class UICenterOnChild;
class UIPanel;
class UIProgressBar;

// UIScrollView/Movement, /DragEffect, /ShowCondition.
enum class UIScrollViewMovement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
// The C++ enum lives at namespace scope, while the registered name places it inside UIScrollView;
// the alias in the class lets callers write UIScrollView::Movement.
MORVA_ENUM_NAMED("", UIScrollViewMovement, "UIScrollView/Movement", Horizontal, Vertical, Unrestricted, Custom)
enum class UIScrollViewDragEffect : int32_t { None = 0, Momentum = 1, MomentumAndSpring = 2 };
MORVA_ENUM_NAMED("", UIScrollViewDragEffect, "UIScrollView/DragEffect", None, Momentum, MomentumAndSpring)
enum class UIScrollViewShowCondition : int32_t { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };
MORVA_ENUM_NAMED("", UIScrollViewShowCondition, "UIScrollView/ShowCondition", Always, OnlyIfNeeded, WhenDragging)
// UIScrollView/OnDragNotification.
class UIScrollViewOnDragNotification : public managed::DelegateOf<void()> {
    // The delegate takes no arguments, so a listener is not told which scroll view raised it and
    // has to know that from its own context.
    MORVA_CLASS_NAMED("", UIScrollViewOnDragNotification, "UIScrollView/OnDragNotification", System::MulticastDelegate)
};

class UIScrollView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIScrollView, MorvaEngine::MonoBehaviour)
  public:
    using Movement = UIScrollViewMovement;
    using DragEffect = UIScrollViewDragEffect;
    using ShowCondition = UIScrollViewShowCondition;
    using OnDragNotification = UIScrollViewOnDragNotification;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Bounds = MorvaEngine::Bounds;

    // Every enabled scroll view.
    static managed::StaticRoot<BetterList<UIScrollView*>> list;
    static BetterList<UIScrollView*>* GetList();

    // Does no lookup: it hands back mPanel as it stands, so the result is useful only once that
    // reference has been filled.
    UIPanel* get_panel() const { return mPanel.Get(); }
    // A press alone is not a drag. With mPressed true and mDragStarted still false this returns
    // false; both flags have to be set.
    bool get_isDragging() const { return mPressed && mDragStarted; }
    virtual Bounds get_bounds();
    bool get_canMoveHorizontally() const;
    bool get_canMoveVertically() const;
    virtual bool get_shouldMoveHorizontally();
    virtual bool get_shouldMoveVertically();
    Vector3 get_currentMomentum() const { return mMomentum; }
    void set_currentMomentum(Vector3 value);

    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();
    void LateUpdate();

    // Restricts both axes. Call the three-argument form to leave one of them alone.
    bool RestrictWithinBounds(bool instant) { return RestrictWithinBounds(instant, true, true); }
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    void DisableSpring();
    // Forwards to the virtual overload with recalculateBounds set, so a subclass overriding that
    // overload also receives these calls.
    void UpdateScrollbars() { UpdateScrollbars(true); }
    virtual void UpdateScrollbars(bool recalculateBounds);
    virtual void SetDragAmount(float x, float y, bool updateScrollbars);
    // Clears only the flag; mBounds keeps its old extents, so code that reads mBounds directly
    // must check mCalculatedBounds first. Repeated calls cost nothing extra.
    void InvalidateBounds() { mCalculatedBounds = false; }
    void ResetPosition();
    void UpdatePosition();
    void OnScrollBar();
    virtual void MoveRelative(Vector3 relative);
    void MoveAbsolute(Vector3 absolute);
    void Press(bool pressed);
    // Takes no movement argument, unlike UIDragScrollView::OnDrag, so the distance has to come
    // from state the view keeps itself, not from the caller.
    void Drag();
    void Scroll(float delta);

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    bool smoothDragStart = true;
    bool iOSDragEmulation = true;
    float scrollWheelFactor = 0.25f;
    float momentumAmount = 35.0f;
    managed::Ref<UIProgressBar> horizontalScrollBar;
    managed::Ref<UIProgressBar> verticalScrollBar;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
    // The default (1, 0) points along x only, the same axis as the default Horizontal movement.
    Vector2 customMovement{1.0f, 0.0f};
    UIWidgetPivot contentPivot = UIWidgetPivot::TopLeft;
    OnDragNotification* onDragStarted = nullptr;
    OnDragNotification* onDragFinished = nullptr;
    OnDragNotification* onMomentumMove = nullptr;
    OnDragNotification* onStoppedMoving = nullptr;
    managed::Ref<UICenterOnChild> centerOnChild;

  protected:
    virtual bool get_shouldMove();
    void UpdateScrollbars(UIProgressBar* slider, float contentMin, float contentMax, float contentSize, float viewSize,
                          bool inverted);

    // Per-axis factors. The starting value (1, 0, 0) leaves x as the only nonzero axis, in
    // agreement with the default of movement.
    Vector3 scale{1.0f, 0.0f, 0.0f};
    Vector2 relativePositionOnReset{0.0f, 0.0f};
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIPanel> mPanel;
    MorvaEngine::Plane mPlane{};
    Vector3 mLastPos{0.0f, 0.0f, 0.0f};
    bool mPressed = false;
    Vector3 mMomentum{0.0f, 0.0f, 0.0f};
    float mScroll = 0.0f;
    Bounds mBounds{};
    bool mCalculatedBounds = false;
    bool mShouldMove = false;
    bool mIgnoreCallbacks = false;
    int32_t mDragID = -10;
    Vector2 mDragStartOffset{0.0f, 0.0f};
    bool mDragStarted = false;
    bool mStarted = false;

  private:
    void CheckScrollbars();
    // The four notifications start out null, and null means that nobody listens, so the call is
    // skipped instead of invoking a null delegate.
    void Raise(OnDragNotification* n) {
        if (n != nullptr) n->Invoke();
    }
};

class UIDragScrollView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragScrollView, MorvaEngine::MonoBehaviour)
  public:
    void OnEnable();
    void Start();
    void FindScrollView();
    void OnPress(bool pressed);
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnScroll(float delta);

    // The one scroll view reference that other code can assign. draggablePanel and mScroll below
    // have the same type but are private, so outside code cannot set them directly.
    managed::Ref<UIScrollView> scrollView;

  private:
    managed::Ref<UIScrollView> draggablePanel;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIScrollView> mScroll;
    bool mAutoFind = false;
    bool mStarted = false;
};
