/*
 * Turns drag and wheel input into movement of an object, the size of a widget or the position of a
 * camera. UIDragObject and UIDraggableCamera share a pattern: a press stops what is moving and
 * measures the content bounds, drag events move and build up momentum, and a per-frame update
 * coasts once the press is over, keeping to the bounds. Wheel input is stored and fed into the
 * same momentum. UIDragResize has no momentum and recomputes the size from a snapshot taken at
 * drag start. UIDragCamera passes input on to a UIDraggableCamera.
 */
#include "ui-toolkit/interaction/UIDragObject.h"

#include <cmath>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using DragVec2 = MorvaEngine::Vector2;
using DragVec3 = MorvaEngine::Vector3;
using DragTrans = MorvaEngine::Transform;

// Momentum below this has died out.
constexpr float kObjectRestMomentum = 0.0001f;
// A hundred times the object threshold, so a camera stops coasting at a higher momentum.
constexpr float kCameraRestMomentum = 0.01f;
constexpr float kDampenStrength = 9.0f;
// Rate at which stored wheel input falls back to zero.
constexpr float kWheelStrength = 20.0f;

bool ActiveAndEnabled(MorvaEngine::MonoBehaviour* mb) {
    // The enabled flag alone stays true under an inactive parent, so both have to be tested.
    return mb->get_enabled() && mb->get_gameObject()->get_activeInHierarchy();
}

// Halves away from zero, as std::round does.
float WholeNumber(float v) { return std::round(v); }

void StopSpringOn(MorvaEngine::GameObject* go) {
    auto* sp = go->GetComponent<SpringPosition>();
    if (managed::IsAlive(sp)) sp->set_enabled(false);
}

DragVec3 Accumulated(DragVec3 momentum, DragVec3 offset, float amount) {
    // Works out as momentum + 0.67 * 0.01 * amount * offset. From rest, an offset of 10 with an
    // amount of 35 gives 10 * 0.35 * 0.67 = 2.345.
    return DragVec3::Lerp(momentum, momentum + offset * (0.01f * amount), 0.67f);
}
}  // namespace

// --- UIDragObject ---

void UIDragObject::OnEnable() {
    // Older data stored a single wheel factor.
    if (scrollWheelFactor != 0.0f) {
        // Converted once: clearing the old factor keeps a later enable from overwriting
        // scrollMomentum. The class also runs in edit mode, so this step comes before the
        // play-mode test.
        scrollMomentum = scale * scrollWheelFactor;
        scrollWheelFactor = 0.0f;
    }
    if (!MorvaEngine::Application::get_isPlaying()) return;
    // A widget on the target serves as content when none is assigned. Without one, UpdateBounds
    // measures the widgets under the target.
    if (!contentRect && target) {
        auto* w = target->GetComponent<UIWidget>();
        if (managed::IsAlive(w)) contentRect = w;
    }
}

// The next drag event then records a new starting point instead of jumping by the distance from
// the old mLastPos.
void UIDragObject::OnDisable() { mStarted = false; }

void UIDragObject::FindPanel() {
    // Starts at the parent, so a panel on the target itself is not taken as the region that
    // confines it.
    panelRegion = target ? UIPanel::Find(target->get_parent()) : nullptr;
    // Without a panel there is nothing to stay within. Callers test the flag again after this call
    // before they use panelRegion.
    if (!panelRegion) restrictWithinPanel = false;
}

void UIDragObject::UpdateBounds() {
    // Needs panelRegion, as the bounds are expressed in its space.
    if (contentRect) {
        DragTrans* pt = panelRegion->get_cachedTransform();
        managed::Array<DragVec3>* corners = contentRect->get_worldCorners();
        DragVec3 lo = pt->InverseTransformPoint((*corners)[0]);
        DragVec3 hi = lo;
        // The content may be rotated against the panel, so its extent is the minimum and maximum
        // over the four corners.
        for (int32_t i = 1; i < 4; ++i) {
            DragVec3 p = pt->InverseTransformPoint((*corners)[i]);
            lo = DragVec3::Min(lo, p);
            hi = DragVec3::Max(hi, p);
        }
        // Starts as a zero-size box at lo and grows to hi: lo (-40, -10) and hi (60, 30) give
        // centre (10, 10) and size (100, 40).
        mBounds = MorvaEngine::Bounds::Make(lo, DragVec3{0.0f, 0.0f, 0.0f});
        mBounds.Encapsulate(hi);
    } else {
        mBounds = LiroMath::CalculateRelativeWidgetBounds(panelRegion->get_cachedTransform(), target.Get());
    }
}

void UIDragObject::CancelMovement() {
    if (target) {
        DragVec3 pos = target->get_localPosition();
        // Leaves the target on whole local coordinates: 10.4 becomes 10 and -2.5 becomes -3.
        target->set_localPosition(DragVec3{WholeNumber(pos.x), WholeNumber(pos.y), WholeNumber(pos.z)});
    }
    // Read after the rounding. Taken earlier, it would keep the old fraction, and the next Move
    // would bring it back.
    mTargetPos = target ? target->get_position() : DragVec3{0.0f, 0.0f, 0.0f};
    mMomentum = DragVec3{0.0f, 0.0f, 0.0f};
    mScroll = DragVec3{0.0f, 0.0f, 0.0f};
}

void UIDragObject::CancelSpring() {
    if (target) StopSpringOn(target->get_gameObject());
}

void UIDragObject::OnPress(bool pressed) {
    if (!ActiveAndEnabled(this) || !target) return;
    if (pressed) {
        // A second finger is ignored while the first one holds the object.
        if (mPressed) return;
        // Drag and release events carrying another touch ID are rejected against this value.
        mTouchID = UICamera::currentTouchID;
        mPressed = true;
        mStarted = false;
        // Comes before UpdateBounds, since the rounding can shift the target and the bounds must
        // describe where it ends up.
        CancelMovement();
        if (restrictWithinPanel) {
            if (!panelRegion) FindPanel();
            // FindPanel may just have switched the restriction off, hence the second test.
            if (restrictWithinPanel) UpdateBounds();
        }
        CancelSpring();
        UICamera* uiCam = UICamera::current.Get();
        // The drag plane faces along the panel's rotation, or the UI camera's if there is no
        // panel, and passes through the last world point of the input. Movement is later measured
        // on this plane.
        MorvaEngine::Quaternion rot = panelRegion               ? panelRegion->get_cachedTransform()->get_rotation()
                                      : managed::IsAlive(uiCam) ? uiCam->get_transform()->get_rotation()
                                                                : MorvaEngine::Quaternion::get_identity();
        mPlane = MorvaEngine::Plane::FromNormalAndPoint(rot * DragVec3{0.0f, 0.0f, -1.0f}, UICamera::lastWorldPosition);
    } else if (mPressed && mTouchID == UICamera::currentTouchID) {
        mPressed = false;
        // With MomentumAndSpring the object may be dragged out of bounds and is sprung back on
        // release. When that happens the momentum is cleared, or coasting would work against the
        // spring.
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring &&
            panelRegion->ConstrainTargetToBounds(target.Get(), mBounds, false))
            CancelMovement();
    }
}

void UIDragObject::OnDrag(Vector2) {
    // The event's own delta is unused; movement comes from where the touch position falls on the
    // drag plane.
    if (!mPressed || mTouchID != UICamera::currentTouchID || !ActiveAndEnabled(this) || !target) return;
    UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get();
    MorvaEngine::Camera* cam = UICamera::currentCamera.Get();
    // Only a UI camera's touch can be cast onto the drag plane.
    if (touch == nullptr || !managed::IsAlive(cam)) return;
    // Whether the gesture still counts as a click now depends on how far the touch has moved.
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    MorvaEngine::Ray ray = cam->ScreenPointToRay(DragVec3{touch->pos.x, touch->pos.y, 0.0f});
    float dist = 0.0f;
    // A ray that misses the plane gives no point, so the event is dropped and mLastPos remains
    // valid.
    if (!mPlane.Raycast(ray, dist)) return;
    DragVec3 hit = ray.GetPoint(dist);
    DragVec3 offset = hit - mLastPos;
    mLastPos = hit;
    // The first event only records where the drag begins.
    if (!mStarted) {
        mStarted = true;
        offset = DragVec3{0.0f, 0.0f, 0.0f};
    }
    if (offset.x != 0.0f || offset.y != 0.0f) {
        // The scale works along the target's own axes, so the offset is turned into local
        // directions and back. With a scale of (1, 0, 0) a rotated target slides along its own x
        // axis.
        offset = target->InverseTransformDirection(offset);
        offset.Scale(scale);
        offset = target->TransformDirection(offset);
    }
    if (dragEffect != DragEffect::None) mMomentum = Accumulated(mMomentum, offset, momentumAmount);

    DragVec3 before = target->get_localPosition();
    Move(offset);
    if (restrictWithinPanel) {
        // The bounds follow the target by the same local step instead of being measured again on
        // each event.
        mBounds.set_center(mBounds.get_center() + (target->get_localPosition() - before));
        // Effects other than MomentumAndSpring are held to the bounds at once; MomentumAndSpring
        // may overshoot until the release.
        if (dragEffect != DragEffect::MomentumAndSpring &&
            panelRegion->ConstrainTargetToBounds(target.Get(), mBounds, true))
            CancelMovement();
    }
}

void UIDragObject::Move(Vector3 worldDelta) {
    if (!panelRegion) {
        target->set_position(target->get_position() + worldDelta);
        // Kept in step so a panel found later (coasting looks for one) continues from here rather than
        // pulling the target back to where the press began.
        mTargetPos = target->get_position();
        return;
    }
    // mTargetPos collects the exact position while the target shows the rounded one. With steps of
    // 0.3 the target shows 0, then 1 at 0.6; rounding the target alone would lose each step and it
    // would never move.
    mTargetPos = mTargetPos + worldDelta;
    target->set_position(mTargetPos);
    DragVec3 pos = target->get_localPosition();
    pos.x = WholeNumber(pos.x);
    pos.y = WholeNumber(pos.y);
    target->set_localPosition(pos);
    // A scroll view on the same panel has to be told, as its content has moved without it.
    auto* sv = panelRegion->GetComponent<UIScrollView>();
    if (managed::IsAlive(sv)) sv->UpdateScrollbars(true);
}

void UIDragObject::LateUpdate() {
    if (!target) return;
    float delta = RealTime::get_deltaTime();
    // Stored wheel input is negative for a positive wheel step, so subtracting it adds to the
    // momentum. It does so frame after frame while the next line draws it towards zero.
    mMomentum = mMomentum - mScroll;
    mScroll = LiroMath::SpringLerp(mScroll, DragVec3{0.0f, 0.0f, 0.0f}, kWheelStrength, delta);
    if (mMomentum.get_magnitude() < kObjectRestMomentum) return;
    if (mPressed) {
        // SpringDampen reduces the momentum in place and returns the travel. The travel is ignored
        // because OnDrag moves the target, so holding the finger still before letting go drains
        // the throw.
        LiroMath::SpringDampen(mMomentum, kDampenStrength, delta);
        return;
    }
    // Coasting needs a panel for rounding and bounds, and no press has to have looked for one if
    // the momentum came from the wheel.
    if (!panelRegion) FindPanel();
    // The returned travel is this frame's step.
    Move(LiroMath::SpringDampen(mMomentum, kDampenStrength, delta));
    if (restrictWithinPanel && panelRegion) {
        UpdateBounds();
        // A target out of bounds is put back at once with DragEffect::None and by a spring
        // otherwise, and its momentum ends. Within bounds, a spring left from before is stopped so
        // it does not pull against the coasting.
        if (panelRegion->ConstrainTargetToBounds(target.Get(), mBounds, dragEffect == DragEffect::None))
            CancelMovement();
        else
            CancelSpring();
    }
    LiroMath::SpringDampen(mMomentum, kDampenStrength, delta);
    // The object comes to rest on whole coordinates once the momentum has died out.
    if (mMomentum.get_magnitude() < kObjectRestMomentum) CancelMovement();
}

void UIDragObject::OnScroll(float delta) {
    // With a scrollMomentum of 10 on y, a wheel step of 1 stores -0.5, which LateUpdate turns into
    // a push of +0.5.
    if (ActiveAndEnabled(this)) mScroll = mScroll - scrollMomentum * (delta * 0.05f);
}

// --- UIDragResize ---

void UIDragResize::OnDragStart() {
    if (!target) return;
    managed::Array<Vector3>* corners = target->get_worldCorners();
    // Three corners fix the plane the widget lies in, so the resize also works on a tilted widget.
    mPlane = MorvaEngine::Plane::FromPoints((*corners)[0], (*corners)[1], (*corners)[3]);
    MorvaEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0.0f;
    if (!mPlane.Raycast(ray, dist)) return;
    // Position, size and grab point form the snapshot that OnDrag works from.
    mRayPos = ray.GetPoint(dist);
    mLocalPos = target->get_cachedTransform()->get_localPosition();
    mWidth = target->get_width();
    mHeight = target->get_height();
    // Set last, so if the ray missed the plane the drag events that follow are ignored.
    mDragging = true;
}

void UIDragResize::OnDrag(Vector2) {
    if (!mDragging || !target) return;
    MorvaEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0.0f;
    if (!mPlane.Raycast(ray, dist)) return;
    DragTrans* t = target->get_cachedTransform();
    // Each event starts again from the state at drag start, so rounding never accumulates.
    t->set_localPosition(mLocalPos);
    target->set_width(mWidth);
    target->set_height(mHeight);
    // Moves the widget for a moment so that the transform converts the world movement into its
    // parent's space; the position is put back before the resize.
    t->set_position(t->get_position() + (ray.GetPoint(dist) - mRayPos));
    // Undoing the local rotation gives the movement along the widget's own sides. For a widget
    // turned by 90 degrees, a movement of (0, 20) becomes (20, 0) and changes the width.
    Vector3 delta = MorvaEngine::Quaternion::Inverse(t->get_localRotation()) * (t->get_localPosition() - mLocalPos);
    t->set_localPosition(mLocalPos);
    LiroMath::ResizeWidget(target.Get(), pivot, delta.x, delta.y, minWidth, minHeight, maxWidth, maxHeight);
}

void UIDragResize::OnDragEnd() { mDragging = false; }

// --- UIDraggableCamera ---

void UIDraggableCamera::Start() {
    mCam = GetComponent<MorvaEngine::Camera>();
    mTrans = get_transform();
    mRoot = LiroTools::FindInParents<UIRoot>(get_gameObject());
    // Update measures rootForBounds without testing it, so the component switches itself off when
    // it is not set.
    if (!rootForBounds) {
        System::String* path = LiroTools::GetHierarchy(get_gameObject());
        MorvaEngine::Debug::LogError(
            System::String::Concat(path, MORVA_LITERAL(" needs the 'Root For Bounds' parameter to be set")), this);
        set_enabled(false);
    }
}

UIDraggableCamera::Vector3 UIDraggableCamera::CalculateConstrainOffset() {
    // Uses mBounds as last measured, so the callers see to it that the bounds are current. Empty
    // content gives no offset.
    if (!rootForBounds || rootForBounds->get_childCount() == 0) return Vector3{0.0f, 0.0f, 0.0f};
    MorvaEngine::Rect rect = mCam->get_rect();
    const float sw = static_cast<float>(MorvaEngine::Screen::get_width());
    const float sh = static_cast<float>(MorvaEngine::Screen::get_height());
    // The camera rect is a fraction of the screen and is scaled to pixels first: a rect from 0 to
    // 0.5 on a 1920 wide screen spans pixels 0 to 960.
    Vector3 bottomLeft = mCam->ScreenToWorldPoint(Vector3{rect.get_xMin() * sw, rect.get_yMin() * sh, 0.0f});
    Vector3 topRight = mCam->ScreenToWorldPoint(Vector3{rect.get_xMax() * sw, rect.get_yMax() * sh, 0.0f});
    Vector3 lo = mBounds.get_min();
    Vector3 hi = mBounds.get_max();
    Vector2 offset = LiroMath::ConstrainRect(Vector2{lo.x, lo.y}, Vector2{hi.x, hi.y},
                                             Vector2{bottomLeft.x, bottomLeft.y}, Vector2{topRight.x, topRight.y});
    return Vector3{offset.x, offset.y, 0.0f};
}

bool UIDraggableCamera::ConstrainToBounds(bool immediate) {
    if (!mTrans || !rootForBounds) return false;
    Vector3 offset = CalculateConstrainOffset();
    // False means that the camera is already within bounds. Callers use the result to end momentum
    // or to stop a spring.
    if (offset.get_sqrMagnitude() <= 0.0f) return false;
    if (immediate) {
        mTrans->set_position(mTrans->get_position() - offset);
    } else {
        SpringPosition* sp = SpringPosition::Begin(get_gameObject(), mTrans->get_position() - offset, 13.0f);
        if (sp != nullptr) {
            sp->ignoreTimeScale = true;
            // The goal was computed from world positions, so the spring must not read it as a
            // local one.
            sp->worldSpace = true;
        }
    }
    return true;
}

void UIDraggableCamera::StopSpring() { StopSpringOn(get_gameObject()); }

void UIDraggableCamera::Press(bool isPressed) {
    if (isPressed) mDragStarted = false;
    if (!rootForBounds) return;
    mPressed = isPressed;
    if (isPressed) {
        // Dragging moves the camera and not the content, so this measurement serves for the whole
        // drag.
        mBounds = LiroMath::CalculateAbsoluteWidgetBounds(rootForBounds.Get());
        mMomentum = Vector2{0.0f, 0.0f};
        mScroll = 0.0f;
        StopSpring();
    } else if (dragEffect == DragEffect::MomentumAndSpring) {
        // Brings back a camera that was dragged too far; the other effects are held within bounds
        // during the drag itself.
        ConstrainToBounds(false);
    }
}

void UIDraggableCamera::Drag(Vector2 delta) {
    // The first event of a press is often a large jump from touch slop.
    if (smoothDragStart && !mDragStarted) {
        mDragStarted = true;
        return;
    }
    UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get();
    if (touch != nullptr) touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    // Converts screen pixels to UI units.
    if (mRoot) delta = delta * mRoot->get_pixelSizeAdjustment();
    // The camera moves against the finger so that the content seems to follow it: 10 to the right
    // at a scale of 1 moves the camera 10 to the left.
    Vector2 off = Vector2::Scale(delta, Vector2{-scale.x, -scale.y});
    mTrans->set_localPosition(mTrans->get_localPosition() + Vector3{off.x, off.y, 0.0f});
    mMomentum = Vector2::Lerp(mMomentum, mMomentum + off * (0.01f * momentumAmount), 0.67f);
    // The camera has been put back to the limit, so momentum pointing outwards is dropped with it.
    if (dragEffect != DragEffect::MomentumAndSpring && ConstrainToBounds(true)) {
        mMomentum = Vector2{0.0f, 0.0f};
        mScroll = 0.0f;
    }
}

void UIDraggableCamera::Scroll(float delta) {
    if (!ActiveAndEnabled(this)) return;
    // A reversed wheel drops what is still pending the other way.
    if ((mScroll < 0.0f) != (delta < 0.0f)) mScroll = 0.0f;
    // Collected here and applied in Update, so several wheel events within a frame add up.
    mScroll += delta * scrollWheelFactor;
}

void UIDraggableCamera::Update() {
    float delta = RealTime::get_deltaTime();
    if (mPressed) {
        // While pressed, nothing but the drag may move the camera. Pending wheel input is dropped
        // and the momentum fades, so a pause before release weakens the throw.
        StopSpring();
        mScroll = 0.0f;
        LiroMath::SpringDampen(mMomentum, kDampenStrength, delta);
        return;
    }
    // A stored scroll of 0.1 at a scale of 1 adds 2 to the momentum, and the rest carries over to
    // the next frame in shrinking amounts.
    mMomentum = mMomentum + scale * (mScroll * 20.0f);
    mScroll = LiroMath::SpringLerp(mScroll, 0.0f, kWheelStrength, delta);
    if (mMomentum.get_magnitude() > kCameraRestMomentum) {
        Vector2 step = LiroMath::SpringDampen(mMomentum, kDampenStrength, delta);
        mTrans->set_localPosition(mTrans->get_localPosition() + Vector3{step.x, step.y, 0.0f});
        // Content may have changed since the last press, so it is measured again for each coasting
        // step.
        mBounds = LiroMath::CalculateAbsoluteWidgetBounds(rootForBounds.Get());
        // Out of bounds, the camera is moved back or given a spring. Within bounds, a leftover
        // spring is stopped so that it does not fight the coasting.
        if (!ConstrainToBounds(dragEffect == DragEffect::None)) StopSpring();
        return;
    }
    mScroll = 0.0f;
    LiroMath::SpringDampen(mMomentum, kDampenStrength, delta);
}

// --- UIDragCamera ---

void UIDragCamera::Awake() {
    // An assigned camera is kept; otherwise the nearest one among the parents is used.
    if (!draggableCamera) draggableCamera = LiroTools::FindInParents<UIDraggableCamera>(get_gameObject());
}

void UIDragCamera::OnPress(bool isPressed) {
    if (ActiveAndEnabled(this) && draggableCamera) draggableCamera->Press(isPressed);
}

void UIDragCamera::OnDrag(MorvaEngine::Vector2 delta) {
    if (ActiveAndEnabled(this) && draggableCamera) draggableCamera->Drag(delta);
}

void UIDragCamera::OnScroll(float delta) {
    if (ActiveAndEnabled(this) && draggableCamera) draggableCamera->Scroll(delta);
}

MORVA_BIND(UIDragObject) {
    using namespace managed;
    constexpr uint32_t kState = FieldAttr::Private | FieldAttr::NotSerialized;
    b.ClassAttribute<MorvaEngine::ExecuteInEditMode>();
    MORVA_FIELD(target);
    MORVA_FIELD(panelRegion);
    MORVA_FIELD(scrollMomentum);
    MORVA_FIELD(restrictWithinPanel);
    MORVA_FIELD(contentRect);
    MORVA_FIELD(dragEffect);
    MORVA_FIELD(momentumAmount);
    // Not public, so it needs SerializeField to be saved and editable.
    MORVA_FIELD(scale, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    // Still saved so that OnEnable can read and convert the old value, but hidden so that it is
    // not set anew.
    MORVA_FIELD(scrollWheelFactor, FieldAttr::Private)
        .Attribute<MorvaEngine::SerializeField>()
        .Attribute<MorvaEngine::HideInInspector>();
    MORVA_FIELD(mPlane, kState);
    MORVA_FIELD(mTargetPos, kState);
    MORVA_FIELD(mLastPos, kState);
    MORVA_FIELD(mMomentum, kState);
    MORVA_FIELD(mScroll, kState);
    MORVA_FIELD(mBounds, kState);
    MORVA_FIELD(mTouchID, kState);
    MORVA_FIELD(mStarted, kState);
    MORVA_FIELD(mPressed, kState);
    MORVA_PROPERTY(dragMovement);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(FindPanel);
    MORVA_METHOD(UpdateBounds);
    MORVA_METHOD(OnPress).Params("pressed");
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(Move).Params("worldDelta");
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(CancelMovement);
    MORVA_METHOD(CancelSpring);
    MORVA_METHOD(OnScroll).Params("delta");
}

MORVA_BIND(UIDragResize) {
    using namespace managed;
    constexpr uint32_t kState = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(target);
    MORVA_FIELD(pivot);
    MORVA_FIELD(minWidth);
    MORVA_FIELD(minHeight);
    MORVA_FIELD(maxWidth);
    MORVA_FIELD(maxHeight);
    MORVA_FIELD(mPlane, kState);
    MORVA_FIELD(mRayPos, kState);
    MORVA_FIELD(mLocalPos, kState);
    MORVA_FIELD(mWidth, kState);
    MORVA_FIELD(mHeight, kState);
    MORVA_FIELD(mDragging, kState);
    MORVA_METHOD(OnDragStart);
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(OnDragEnd);
}

MORVA_BIND(UIDraggableCamera) {
    using namespace managed;
    constexpr uint32_t kState = FieldAttr::Private | FieldAttr::NotSerialized;
    // Makes sure a Camera sits on the same object, which CalculateConstrainOffset uses without
    // testing.
    b.ClassAttribute<MorvaEngine::RequireComponent>("MorvaEngine.Camera");
    MORVA_FIELD(rootForBounds);
    MORVA_FIELD(scale);
    MORVA_FIELD(scrollWheelFactor);
    MORVA_FIELD(dragEffect);
    MORVA_FIELD(smoothDragStart);
    MORVA_FIELD(momentumAmount);
    MORVA_FIELD(mCam, kState);
    MORVA_FIELD(mTrans, kState);
    MORVA_FIELD(mPressed, kState);
    MORVA_FIELD(mMomentum, kState);
    MORVA_FIELD(mBounds, kState);
    MORVA_FIELD(mScroll, kState);
    MORVA_FIELD(mRoot, kState);
    MORVA_FIELD(mDragStarted, kState);
    MORVA_PROPERTY(currentMomentum);
    MORVA_METHOD(Start);
    MORVA_METHOD(CalculateConstrainOffset);
    MORVA_METHOD(ConstrainToBounds).Params("immediate");
    MORVA_METHOD(Press).Params("isPressed");
    MORVA_METHOD(Drag).Params("delta");
    MORVA_METHOD(Scroll).Params("delta");
    MORVA_METHOD(Update);
}

MORVA_BIND(UIDragCamera) {
    // Lets Awake look up the camera in the editor as well.
    b.ClassAttribute<MorvaEngine::ExecuteInEditMode>();
    MORVA_FIELD(draggableCamera);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnPress).Params("isPressed");
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(OnScroll).Params("delta");
}
