/*
 * Carries an item from press to drop as a small state machine. OnPress remembers the touch,
 * OnDragStart or the hold timer in Update calls StartDragging, OnDrag moves the item, and
 * OnDragEnd leads through StopDragging to OnDragDropRelease. mDragging guards both ends, so a drag
 * starts and stops once. mTouch ties the input handlers to one finger; it is cleared by
 * OnPress(false), so OnDragEnd has to arrive before that. UIDragDropRoot shares its transform with
 * the items through a static reference.
 */
#include "ui-toolkit/interaction/UIDragDrop.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

// Null until a UIDragDropRoot is enabled; without one, items stay under their own parent while
// dragged.
managed::StaticRoot<MorvaEngine::Transform> UIDragDropRoot::root{managed::StaticImage::Game};

namespace {
using DropGO = MorvaEngine::GameObject;
using DropTrans = MorvaEngine::Transform;
using DropVec3 = MorvaEngine::Vector3;

// A null touch never matches, even when there is no current touch either.
bool IsCurrentTouch(UICamera::MouseOrTouch* touch) { return touch != nullptr && touch == UICamera::currentTouch.Get(); }

// Re-parenting keeps the world position; the item then lies in its new parent's plane.
void FlattenZ(DropTrans* t) {
    DropVec3 pos = t->get_localPosition();
    pos.z = 0.0f;
    t->set_localPosition(pos);
}
}  // namespace

// --- UIDragDropItem ---

void UIDragDropItem::Start() {
    // Just fills cached references, so running it twice does no harm. StartDragging relies on this
    // when it calls Start on a fresh copy.
    mTrans = get_transform();
    mCollider = GetComponent<MorvaEngine::Collider>();
    mCollider2D = GetComponent<MorvaEngine::Collider2D>();
    mButton = GetComponent<UIButton>();
    mDragScrollView = GetComponent<UIDragScrollView>();
}

void UIDragDropItem::OnPress(bool isPressed) {
    if (isPressed) {
        mTouch = UICamera::currentTouch.Get();
        // Holds a deadline rather than a start: a press at 10.0 with a delay of 1.0 stores 11.0,
        // and Update begins the drag once the time has passed it.
        mDragStartTime = RealTime::get_time() + pressAndHoldDelay;
        mPressed = true;
    } else {
        mPressed = false;
        mTouch = nullptr;
    }
}

void UIDragDropItem::Update() {
    if (restriction == Restriction::PressAndHold && mPressed && !mDragging && mDragStartTime < RealTime::get_time())
        StartDragging();
}

void UIDragDropItem::OnDragStart() {
    if (!get_enabled() || !IsCurrentTouch(mTouch.Get())) return;
    if (restriction != Restriction::None) {
        // With PressAndHold a drag movement never picks the item up; Update does that after the
        // delay.
        if (restriction == Restriction::PressAndHold) return;
        MorvaEngine::Vector2 moved = mTouch->totalDelta;
        float ax = moved.x < 0.0f ? -moved.x : moved.x;
        float ay = moved.y < 0.0f ? -moved.y : moved.y;
        // Compares the movement so far by size, ignoring direction. A move of (-30, 12) passes
        // Horizontal and is refused by Vertical; equal amounts pass both.
        if (restriction == Restriction::Horizontal && ax < ay) return;
        if (restriction == Restriction::Vertical && ax > ay) return;
    }
    StartDragging();
}

void UIDragDropItem::StartDragging() {
    if (mDragging) return;
    if (!cloneOnDrag) {
        mDragging = true;
        OnDragDropStart();
        return;
    }
    // mDragging stays false on the original, so with mPressed still set the hold test in Update
    // would pass again and make another copy.
    mPressed = false;
    DropGO* clone = LiroTools::AddChild(mTrans->get_parent()->get_gameObject(), get_gameObject());
    DropTrans* ct = clone->get_transform();
    // Gives the copy the original's placement, so it appears exactly over it.
    ct->set_localPosition(mTrans->get_localPosition());
    ct->set_localRotation(mTrans->get_localRotation());
    ct->set_localScale(mTrans->get_localScale());

    // The copy would otherwise keep the hover or pressed colour as its default.
    auto* cloneColor = clone->GetComponent<UIButtonColor>();
    auto* ownColor = GetComponent<UIButtonColor>();
    if (managed::IsAlive(cloneColor) && managed::IsAlive(ownColor))
        cloneColor->set_defaultColor(ownColor->get_defaultColor());

    UICamera::MouseOrTouch* touch = mTouch.Get();
    // Hands the gesture to the copy, which from here on counts as the pressed and dragged object.
    // Skipped if the touch is pressing something else.
    if (touch != nullptr && touch->pressed.Get() == get_gameObject()) {
        touch->current = clone;
        touch->pressed = clone;
        touch->dragged = clone;
        touch->last = clone;
    }
    auto* item = clone->GetComponent<UIDragDropItem>();
    // The copy never received OnPress, so its state is set by hand; without mTouch its OnDrag and
    // OnDragEnd would refuse the events. Setting mDragging directly avoids StartDragging, which
    // could clone once more.
    item->mTouch = touch;
    item->mPressed = true;
    item->mDragging = true;
    // OnDragDropStart uses mTrans and the other cached references, so they must be filled now
    // rather than when the engine gets round to calling Start.
    item->Start();
    item->OnDragDropStart();

    // A drag begun by the hold timer runs from Update, where there may be no current touch. It is
    // filled in before the notifications go out.
    if (UICamera::currentTouch.Get() == nullptr) UICamera::currentTouch = touch;
    mTouch = nullptr;
    // The touch now belongs to the copy, so the original is told itself that press and hover are
    // over and can return to its resting look.
    UICamera::Notify(get_gameObject(), MORVA_LITERAL("OnPress"), managed::Box(false));
    UICamera::Notify(get_gameObject(), MORVA_LITERAL("OnHover"), managed::Box(false));
}

void UIDragDropItem::OnDrag(Vector2 delta) {
    if (!mDragging || !get_enabled() || !IsCurrentTouch(mTouch.Get())) return;
    // An item is expected under a UI root; without one this throws as any missing reference does.
    OnDragDropMove(delta * mRoot->get_pixelSizeAdjustment());
}

void UIDragDropItem::OnDragEnd() {
    if (!get_enabled() || !IsCurrentTouch(mTouch.Get())) return;
    // The hovered object serves as the drop surface. OnDragDropStart makes the item unclickable so
    // that it does not stand in the way of what lies below it.
    StopDragging(UICamera::hoveredObject.Get());
}

void UIDragDropItem::StopDragging(GameObject* go) {
    if (!mDragging) return;
    // Cleared before the callback, so a further StopDragging call made from there returns at once.
    mDragging = false;
    OnDragDropRelease(go);
}

void UIDragDropItem::SetClickable(bool on) {
    if (mButton)
        mButton->set_isEnabled(on);
    else if (mCollider)
        mCollider->set_enabled(on);
    else if (mCollider2D)
        mCollider2D->set_enabled(on);
}

void UIDragDropItem::FindLayouts() {
    // Searches from mParent, which must be up to date first: the old parent when the drag starts,
    // the new one after the drop.
    mGrid = LiroTools::FindInParents<UIGrid>(mParent.Get());
    mTable = LiroTools::FindInParents<UITable>(mParent.Get());
}

void UIDragDropItem::RequestLayout() {
    // At the start of a drag this addresses the layouts the item is leaving, after a drop those it
    // has joined.
    LiroTools::MarkParentAsChanged(get_gameObject());
    if (mTable) mTable->set_repositionNow(true);
    if (mGrid) mGrid->set_repositionNow(true);
}

void UIDragDropItem::OnDragDropStart() {
    if (mDragScrollView) mDragScrollView->set_enabled(false);
    SetClickable(false);
    // Read before the item moves under the drag root, since a release without a container returns
    // it here.
    mParent = mTrans->get_parent();
    mRoot = LiroTools::FindInParents<UIRoot>(mParent.Get());
    FindLayouts();
    if (DropTrans* dragRoot = UIDragDropRoot::root.Get(); managed::IsAlive(dragRoot)) mTrans->set_parent(dragRoot);
    FlattenZ(mTrans.Get());

    // A running tween or spring writes the position as well and would pull the item away from the
    // finger.
    auto* tp = GetComponent<TweenPosition>();
    if (managed::IsAlive(tp)) tp->set_enabled(false);
    auto* sp = GetComponent<SpringPosition>();
    if (managed::IsAlive(sp)) sp->set_enabled(false);
    RequestLayout();
}

void UIDragDropItem::OnDragDropMove(Vector2 delta) {
    mTrans->set_localPosition(mTrans->get_localPosition() + DropVec3{delta.x, delta.y, 0.0f});
}

void UIDragDropItem::OnDragDropRelease(GameObject* surface) {
    // The object being released is the copy. It goes without a change of parent, and OnDragDropEnd
    // is not called.
    if (cloneOnDrag) {
        LiroTools::Destroy(get_gameObject());
        return;
    }
    SetClickable(true);
    UIDragDropContainer* container =
        managed::IsAlive(surface) ? LiroTools::FindInParents<UIDragDropContainer>(surface) : nullptr;
    if (container != nullptr) {
        // reparentTarget is filled in by the container's Start, so the container's own transform
        // covers a container that has not started yet.
        DropTrans* target = container->reparentTarget ? container->reparentTarget.Get() : container->get_transform();
        mTrans->set_parent(target);
        FlattenZ(mTrans.Get());
    } else {
        mTrans->set_parent(mParent.Get());
    }
    // Read back after the move, so that FindLayouts finds the grid or table of the parent the item
    // has now.
    mParent = mTrans->get_parent();
    FindLayouts();
    if (mDragScrollView) StartCoroutine(EnableDragScrollView());
    RequestLayout();
    OnDragDropEnd();
}

managed::Enumerator UIDragDropItem::EnableDragScrollView() {
    // The scroll view stays off until the frame ends, so it does not react to the release that
    // dropped the item. The reference is tested again afterwards because it may have gone in the
    // meantime.
    co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    if (mDragScrollView) mDragScrollView->set_enabled(true);
}

// --- UIDragDropContainer ---

void UIDragDropContainer::Start() {
    if (!reparentTarget) reparentTarget = get_transform();
}

// --- UIDragDropRoot ---

void UIDragDropRoot::OnEnable() { root = get_transform(); }

void UIDragDropRoot::OnDisable() {
    // A root enabled later may have taken the place. If A is enabled, then B, disabling A leaves B
    // registered.
    if (root.Get() == get_transform()) root = nullptr;
}

MORVA_BIND(UIDragDropItem) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // Protected state that subclasses may use but that is not saved with the object.
    constexpr uint32_t kState = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_FIELD(restriction);
    MORVA_FIELD(cloneOnDrag);
    MORVA_FIELD(pressAndHoldDelay);
    MORVA_FIELD(mTrans, kState);
    MORVA_FIELD(mParent, kState);
    MORVA_FIELD(mCollider, kState);
    MORVA_FIELD(mCollider2D, kState);
    MORVA_FIELD(mButton, kState);
    MORVA_FIELD(mRoot, kState);
    MORVA_FIELD(mGrid, kState);
    MORVA_FIELD(mTable, kState);
    MORVA_FIELD(mDragStartTime, kState);
    MORVA_FIELD(mDragScrollView, kState);
    MORVA_FIELD(mPressed, kState);
    MORVA_FIELD(mDragging, kState);
    MORVA_FIELD(mTouch, kState);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(StartDragging, kVirtual);
    MORVA_METHOD(OnDragDropStart, kVirtual);
    MORVA_METHOD(OnDragDropMove, kVirtual).Params("delta");
    MORVA_METHOD(OnDragDropRelease, kVirtual).Params("surface");
    MORVA_METHOD(OnDragDropEnd, kVirtual);
    MORVA_METHOD(OnPress).Params("isPressed");
    MORVA_METHOD(OnDragStart);
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(OnDragEnd);
    MORVA_METHOD(StopDragging).Params("go");
    MORVA_METHOD(EnableDragScrollView);
}

MORVA_BIND(UIDragDropContainer) {
    MORVA_FIELD(reparentTarget);
    MORVA_METHOD(Start, managed::kVirtualMethod);
}

MORVA_BIND(UIDragDropRoot) {
    MORVA_STATIC_FIELD(root);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
}
