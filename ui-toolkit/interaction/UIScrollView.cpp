#include "ui-toolkit/interaction/UIScrollView.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

managed::StaticRoot<BetterList<UIScrollView*>> UIScrollView::list{managed::StaticImage::Game};

namespace {
using ScrollVector2 = MorvaEngine::Vector2;
using ScrollVector3 = MorvaEngine::Vector3;
using ScrollVector4 = MorvaEngine::Vector4;

float ScrollClamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
ScrollVector2 Flat(ScrollVector3 v) { return ScrollVector2{v.x, v.y}; }
bool ScrollSchemeIsController() { return UICamera::currentScheme == UICamera::ControlScheme::Controller; }

// A bar's alpha steps towards shown or hidden; written only when it changed.
void FadeBar(UIProgressBar* bar, bool shown, float dt) {
    float alpha = bar->get_alpha();
    float next = ScrollClamp01(alpha + (shown ? dt * 6.0f : -dt * 3.0f));
    if (next != alpha) bar->set_alpha(next);
}
}  // namespace

BetterList<UIScrollView*>* UIScrollView::GetList() {
    if (list.Get() == nullptr) list = managed::New<BetterList<UIScrollView*>>();
    return list.Get();
}

// --- Properties ---

bool UIScrollView::get_canMoveHorizontally() const {
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0.0f);
}

bool UIScrollView::get_canMoveVertically() const {
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0.0f);
}

UIScrollView::Bounds UIScrollView::get_bounds() {
    if (!mCalculatedBounds) {
        mCalculatedBounds = true;
        mTrans = get_transform();
        mBounds = LiroMath::CalculateRelativeWidgetBounds(mTrans.Get(), mTrans.Get());
    }
    return mBounds;
}

bool UIScrollView::get_shouldMoveHorizontally() {
    float size = get_bounds().get_size().x;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip) size += mPanel->get_clipSoftness().x * 2.0f;
    return MorvaEngine::Mathf::RoundToInt(size - mPanel->get_width()) > 0;
}

bool UIScrollView::get_shouldMoveVertically() {
    float size = get_bounds().get_size().y;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip) size += mPanel->get_clipSoftness().y * 2.0f;
    return MorvaEngine::Mathf::RoundToInt(size - mPanel->get_height()) > 0;
}

bool UIScrollView::get_shouldMove() {
    if (!disableDragIfFits) return true;
    if (!mPanel) mPanel = GetComponent<UIPanel>();
    ScrollVector4 clip = mPanel->get_finalClipRegion();
    Bounds b = get_bounds();
    ScrollVector3 bmin = b.get_min(), bmax = b.get_max();
    float hx = clip.z == 0.0f ? static_cast<float>(MorvaEngine::Screen::get_width()) : clip.z * 0.5f;
    float hy = clip.w == 0.0f ? static_cast<float>(MorvaEngine::Screen::get_height()) : clip.w * 0.5f;
    if (get_canMoveHorizontally() && (bmin.x < clip.x - hx || bmax.x > clip.x + hx)) return true;
    if (get_canMoveVertically() && (bmin.y < clip.y - hy || bmax.y > clip.y + hy)) return true;
    return false;
}

void UIScrollView::set_currentMomentum(Vector3 value) {
    mMomentum = value;
    mShouldMove = true;
}

// --- Life cycle ---

void UIScrollView::Awake() {
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    if (mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
    if (movement != Movement::Custom && scale.get_sqrMagnitude() > 0.001f) {
        if (scale.x == 1.0f && scale.y == 0.0f) {
            movement = Movement::Horizontal;
        } else if (scale.x == 0.0f && scale.y == 1.0f) {
            movement = Movement::Vertical;
        } else if (scale.x == 1.0f && scale.y == 1.0f) {
            movement = Movement::Unrestricted;
        } else {
            movement = Movement::Custom;
            customMovement = Vector2{scale.x, scale.y};
        }
        scale = Vector3{0.0f, 0.0f, 0.0f};
    }
    if (contentPivot == UIWidgetPivot::TopLeft &&
        (relativePositionOnReset.x != 0.0f || relativePositionOnReset.y != 0.0f)) {
        contentPivot = LiroMath::GetPivot(Vector2{relativePositionOnReset.x, 1.0f - relativePositionOnReset.y});
        relativePositionOnReset = Vector2{0.0f, 0.0f};
    }
}

void UIScrollView::OnEnable() {
    GetList()->Add(this);
    if (mStarted && MorvaEngine::Application::get_isPlaying()) CheckScrollbars();
}

void UIScrollView::Start() {
    mStarted = true;
    if (MorvaEngine::Application::get_isPlaying()) CheckScrollbars();
}

void UIScrollView::OnDisable() { GetList()->Remove(this); }

void UIScrollView::CheckScrollbars() {
    if (horizontalScrollBar) {
        EventDelegate::Add(horizontalScrollBar->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIScrollView::OnScrollBar));
        horizontalScrollBar->set_alpha(
            (showScrollBars == ShowCondition::Always || get_shouldMoveHorizontally()) ? 1.0f : 0.0f);
    }
    if (verticalScrollBar) {
        EventDelegate::Add(verticalScrollBar->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIScrollView::OnScrollBar));
        verticalScrollBar->set_alpha((showScrollBars == ShowCondition::Always || get_shouldMoveVertically()) ? 1.0f
                                                                                                             : 0.0f);
    }
}

// --- Moving ---

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    Bounds b = get_bounds();
    Vector3 constraint = mPanel->CalculateConstrainOffset(Flat(b.get_min()), Flat(b.get_max()));
    if (!horizontal) constraint.x = 0.0f;
    if (!vertical) constraint.y = 0.0f;
    if (constraint.get_sqrMagnitude() <= 0.1f) return false;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring) {
        Vector3 pos = mTrans->get_localPosition() + constraint;
        pos.x = std::round(pos.x);
        pos.y = std::round(pos.y);
        SpringPanel::Begin(mPanel->get_gameObject(), pos, 13.0f)->strength = 8.0f;
    } else {
        MoveRelative(constraint);
        if (std::fabs(constraint.x) > 0.01f) mMomentum.x = 0.0f;
        if (std::fabs(constraint.y) > 0.01f) mMomentum.y = 0.0f;
        if (std::fabs(constraint.z) > 0.01f) mMomentum.z = 0.0f;
        mScroll = 0.0f;
    }
    return true;
}

void UIScrollView::DisableSpring() {
    auto* sp = GetComponent<SpringPanel>();
    if (managed::IsAlive(sp)) sp->set_enabled(false);
}

void UIScrollView::UpdateScrollbars(bool recalculateBounds) {
    if (!mPanel) return;
    if (!horizontalScrollBar && !verticalScrollBar) {
        if (recalculateBounds) mCalculatedBounds = false;
        return;
    }
    if (recalculateBounds) {
        mCalculatedBounds = false;
        mShouldMove = get_shouldMove();
    }
    Bounds b = get_bounds();
    ScrollVector3 bmin = b.get_min(), bmax = b.get_max();
    const bool soft = mPanel->get_clipping() == UIDrawCallClipping::SoftClip;
    if (horizontalScrollBar && bmax.x > bmin.x) {
        ScrollVector4 clip = mPanel->get_finalClipRegion();
        int32_t n = MorvaEngine::Mathf::RoundToInt(clip.z);
        if ((n & 1) != 0) n -= 1;
        float half = std::round(static_cast<float>(n) * 0.5f);
        if (soft) half -= mPanel->get_clipSoftness().x;
        UpdateScrollbars(horizontalScrollBar.Get(), (clip.x - half) - bmin.x, bmax.x - (clip.x + half), bmax.x - bmin.x,
                         half * 2.0f, false);
    }
    if (verticalScrollBar && bmax.y > bmin.y) {
        ScrollVector4 clip = mPanel->get_finalClipRegion();
        int32_t n = MorvaEngine::Mathf::RoundToInt(clip.w);
        if ((n & 1) != 0) n -= 1;
        float half = std::round(static_cast<float>(n) * 0.5f);
        if (soft) half -= mPanel->get_clipSoftness().y;
        UpdateScrollbars(verticalScrollBar.Get(), (clip.y - half) - bmin.y, bmax.y - (clip.y + half), bmax.y - bmin.y,
                         half * 2.0f, true);
    }
}

void UIScrollView::UpdateScrollbars(UIProgressBar* slider, float contentMin, float contentMax, float contentSize,
                                    float viewSize, bool inverted) {
    if (!managed::IsAlive(slider)) return;
    mIgnoreCallbacks = true;
    float a, b;
    if (viewSize < contentSize) {
        a = ScrollClamp01(contentMin / contentSize);
        b = ScrollClamp01(contentMax / contentSize);
    } else {
        a = ScrollClamp01(-contentMin / contentSize);
        b = ScrollClamp01(-contentMax / contentSize);
    }
    float outside = a + b;
    slider->set_value(inverted ? (outside > 0.001f ? 1.0f - a / outside : 0.0f)
                               : (outside > 0.001f ? a / outside : 1.0f));
    // Kept as the bars have always been sized: the fractions divided by the size a second time.
    if (viewSize >= contentSize && contentSize > 0.0f) {
        a = ScrollClamp01(a / contentSize);
        b = ScrollClamp01(b / contentSize);
        outside = a + b;
    }
    if (auto* sb = managed::As<UIScrollBar*>(slider)) sb->set_barSize(1.0f - outside);
    mIgnoreCallbacks = false;
}

void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    if (!mPanel) mPanel = GetComponent<UIPanel>();
    DisableSpring();
    Bounds b = get_bounds();
    ScrollVector3 bmin = b.get_min(), bmax = b.get_max();
    if (bmin.x == bmax.x || bmin.y == bmax.y) return;
    ScrollVector4 clip = mPanel->get_finalClipRegion();
    float hx = clip.z * 0.5f, hy = clip.w * 0.5f;
    float left = bmin.x + hx, right = bmax.x - hx, bottom = bmin.y + hy, top = bmax.y - hy;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip) {
        ScrollVector2 soft = mPanel->get_clipSoftness();
        left -= soft.x;
        right += soft.x;
        bottom -= soft.y;
        top += soft.y;
    }
    float ox = MorvaEngine::Mathf::Lerp(left, right, x);
    float oy = MorvaEngine::Mathf::Lerp(top, bottom, y);
    if (!updateScrollbars) {
        Vector3 pos = mTrans->get_localPosition();
        if (get_canMoveHorizontally()) pos.x += clip.x - ox;
        if (get_canMoveVertically()) pos.y += clip.y - oy;
        mTrans->set_localPosition(pos);
    }
    if (get_canMoveHorizontally()) clip.x = ox;
    if (get_canMoveVertically()) clip.y = oy;
    ScrollVector4 base = mPanel->get_baseClipRegion();
    mPanel->set_clipOffset(Vector2{clip.x - base.x, clip.y - base.y});
    if (updateScrollbars) UpdateScrollbars(mDragID == -10);
}

void UIScrollView::ResetPosition() {
    if (!LiroTools::GetActive(this)) return;
    mCalculatedBounds = false;
    Vector2 pv = LiroMath::GetPivotOffset(contentPivot);
    SetDragAmount(pv.x, 1.0f - pv.y, false);
    SetDragAmount(pv.x, 1.0f - pv.y, true);
}

void UIScrollView::UpdatePosition() {
    if (mIgnoreCallbacks || (!horizontalScrollBar && !verticalScrollBar)) return;
    mIgnoreCallbacks = true;
    mCalculatedBounds = false;
    Vector2 pv = LiroMath::GetPivotOffset(contentPivot);
    float x = horizontalScrollBar ? horizontalScrollBar->get_value() : pv.x;
    float y = verticalScrollBar ? verticalScrollBar->get_value() : 1.0f - pv.y;
    SetDragAmount(x, y, false);
    UpdateScrollbars(true);
    mIgnoreCallbacks = false;
}

void UIScrollView::OnScrollBar() {
    if (mIgnoreCallbacks) return;
    mIgnoreCallbacks = true;
    float x = horizontalScrollBar ? horizontalScrollBar->get_value() : 0.0f;
    float y = verticalScrollBar ? verticalScrollBar->get_value() : 0.0f;
    SetDragAmount(x, y, false);
    mIgnoreCallbacks = false;
}

void UIScrollView::MoveRelative(Vector3 relative) {
    mTrans->set_localPosition(mTrans->get_localPosition() + relative);
    Vector2 co = mPanel->get_clipOffset();
    co.x -= relative.x;
    co.y -= relative.y;
    mPanel->set_clipOffset(co);
    UpdateScrollbars(false);
}

void UIScrollView::MoveAbsolute(Vector3 absolute) {
    Vector3 a = mTrans->InverseTransformPoint(absolute);
    Vector3 b = mTrans->InverseTransformPoint(Vector3{0.0f, 0.0f, 0.0f});
    MoveRelative(a - b);
}

// --- Input ---

void UIScrollView::Press(bool pressed) {
    if (ScrollSchemeIsController()) return;
    if (smoothDragStart && pressed) {
        mDragStarted = false;
        mDragStartOffset = Vector2{0.0f, 0.0f};
    }
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy()) return;
    if (!pressed && mDragID == UICamera::currentTouchID) mDragID = -10;
    mCalculatedBounds = false;
    mShouldMove = get_shouldMove();
    if (!mShouldMove) return;
    mPressed = pressed;
    if (pressed) {
        mMomentum = Vector3{0.0f, 0.0f, 0.0f};
        mScroll = 0.0f;
        DisableSpring();
        mLastPos = UICamera::lastWorldPosition;
        mPlane = MorvaEngine::Plane::FromNormalAndPoint(mTrans->get_rotation() * Vector3::get_back(), mLastPos);
        Vector2 co = mPanel->get_clipOffset();
        co.x = std::round(co.x);
        co.y = std::round(co.y);
        mPanel->set_clipOffset(co);
        Vector3 v = mTrans->get_localPosition();
        v.x = std::round(v.x);
        v.y = std::round(v.y);
        mTrans->set_localPosition(v);
        if (!smoothDragStart) {
            mDragStarted = true;
            mDragStartOffset = Vector2{0.0f, 0.0f};
            Raise(onDragStarted);
        }
        return;
    }
    if (centerOnChild) {
        centerOnChild->Recenter();
        return;
    }
    if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None)
        RestrictWithinBounds(dragEffect == DragEffect::None, get_canMoveHorizontally(), get_canMoveVertically());
    if (mDragStarted) Raise(onDragFinished);
    if (!mShouldMove) Raise(onStoppedMoving);
}

void UIScrollView::Drag() {
    if (ScrollSchemeIsController()) return;
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy() || !mShouldMove) return;
    if (mDragID == -10) mDragID = UICamera::currentTouchID;
    managed::Ptr<UICamera::MouseOrTouch> touch = UICamera::currentTouch.Get();
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    if (smoothDragStart && !mDragStarted) {
        mDragStarted = true;
        mDragStartOffset = touch->totalDelta;
        Raise(onDragStarted);
    }
    managed::Ref<MorvaEngine::Camera> cam = UICamera::currentCamera.Get();
    Vector2 at = smoothDragStart ? touch->pos - mDragStartOffset : touch->pos;
    MorvaEngine::Ray ray = cam->ScreenPointToRay(Vector3{at.x, at.y, 0.0f});
    float dist = 0.0f;
    if (!mPlane.Raycast(ray, dist)) return;
    Vector3 currentPos = ray.GetPoint(dist);
    Vector3 offset = currentPos - mLastPos;
    mLastPos = currentPos;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        offset = mTrans->InverseTransformDirection(offset);
        switch (movement) {
            case Movement::Horizontal:
                offset.y = 0.0f;
                offset.z = 0.0f;
                break;
            case Movement::Vertical:
                offset.x = 0.0f;
                offset.z = 0.0f;
                break;
            case Movement::Unrestricted:
                offset.z = 0.0f;
                break;
            case Movement::Custom:
                offset = Vector3::Scale(offset, Vector3{customMovement.x, customMovement.y, 0.0f});
                break;
        }
        offset = mTrans->TransformDirection(offset);
    }
    if (dragEffect == DragEffect::None)
        mMomentum = Vector3{0.0f, 0.0f, 0.0f};
    else
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    if (iOSDragEmulation && dragEffect == DragEffect::MomentumAndSpring) {
        Bounds b = get_bounds();
        Vector3 constraint = mPanel->CalculateConstrainOffset(Flat(b.get_min()), Flat(b.get_max()));
        if (constraint.get_magnitude() > 1.0f) {
            MoveAbsolute(offset * 0.5f);
            mMomentum = mMomentum * 0.5f;
        } else {
            MoveAbsolute(offset);
        }
    } else {
        MoveAbsolute(offset);
    }
    if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None &&
        dragEffect != DragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, get_canMoveHorizontally(), get_canMoveVertically());
}

void UIScrollView::Scroll(float delta) {
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy() || scrollWheelFactor == 0.0f) return;
    DisableSpring();
    mShouldMove = mShouldMove || get_shouldMove();
    if (MorvaEngine::Mathf::Sign(mScroll) != MorvaEngine::Mathf::Sign(delta)) mScroll = 0.0f;
    mScroll += delta * scrollWheelFactor;
}

void UIScrollView::LateUpdate() {
    if (!MorvaEngine::Application::get_isPlaying()) return;
    const float dt = RealTime::get_deltaTime();
    if (showScrollBars != ShowCondition::Always && (verticalScrollBar || horizontalScrollBar)) {
        bool vertical = false, horizontal = false;
        if (showScrollBars != ShowCondition::WhenDragging || mDragID != -10 || mMomentum.get_magnitude() > 0.01f) {
            vertical = get_shouldMoveVertically();
            horizontal = get_shouldMoveHorizontally();
        }
        if (verticalScrollBar) FadeBar(verticalScrollBar.Get(), vertical, dt);
        if (horizontalScrollBar) FadeBar(horizontalScrollBar.Get(), horizontal, dt);
    }
    if (!mShouldMove) return;
    if (mPressed) {
        mScroll = 0.0f;
        LiroMath::SpringDampen(mMomentum, 9.0f, dt);
        return;
    }
    if (mMomentum.get_magnitude() > 0.0001f || mScroll != 0.0f) {
        const float w = mScroll * 0.05f;
        switch (movement) {
            case Movement::Horizontal:
                mMomentum = mMomentum - mTrans->TransformDirection(Vector3{w, 0.0f, 0.0f});
                break;
            case Movement::Vertical:
                mMomentum = mMomentum - mTrans->TransformDirection(Vector3{0.0f, w, 0.0f});
                break;
            case Movement::Unrestricted:
                mMomentum = mMomentum - mTrans->TransformDirection(Vector3{w, w, 0.0f});
                break;
            case Movement::Custom:
                mMomentum =
                    mMomentum - mTrans->TransformDirection(Vector3{w * customMovement.x, w * customMovement.y, 0.0f});
                break;
        }
        mScroll = LiroMath::SpringLerp(mScroll, 0.0f, 20.0f, dt);
        MoveAbsolute(LiroMath::SpringDampen(mMomentum, 9.0f, dt));
        if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None) {
            if (centerOnChild && centerOnChild->get_isActiveAndEnabled()) {
                if (centerOnChild->nextPageThreshold != 0.0f) {
                    mMomentum = Vector3{0.0f, 0.0f, 0.0f};
                    mScroll = 0.0f;
                } else {
                    centerOnChild->Recenter();
                }
            } else {
                RestrictWithinBounds(false, get_canMoveHorizontally(), get_canMoveVertically());
            }
        }
        Raise(onMomentumMove);
        return;
    }
    mScroll = 0.0f;
    mMomentum = Vector3{0.0f, 0.0f, 0.0f};
    auto* sp = GetComponent<SpringPanel>();
    if (managed::IsAlive(sp) && sp->get_enabled()) return;
    mShouldMove = false;
    Raise(onStoppedMoving);
}

// --- UIDragScrollView ---

void UIDragScrollView::OnEnable() {
    mTrans = get_transform();
    if (!scrollView && draggablePanel) {
        scrollView = draggablePanel;
        draggablePanel = nullptr;
    }
    if (mStarted && (mAutoFind || !mScroll)) FindScrollView();
}

void UIDragScrollView::Start() {
    mStarted = true;
    FindScrollView();
}

void UIDragScrollView::FindScrollView() {
    UIScrollView* sv = LiroTools::FindInParents<UIScrollView>(get_transform());
    if (!scrollView || (mAutoFind && sv != scrollView.Get())) {
        scrollView = sv;
        mAutoFind = true;
    } else if (scrollView == sv) {
        mAutoFind = true;
    }
    mScroll = scrollView;
}

void UIDragScrollView::OnPress(bool pressed) {
    if (mAutoFind && mScroll != scrollView) {
        mScroll = scrollView;
        mAutoFind = false;
    }
    if (!scrollView || !get_enabled() || !get_gameObject()->get_activeInHierarchy()) return;
    scrollView->Press(pressed);
    if (!pressed && mAutoFind) {
        scrollView = LiroTools::FindInParents<UIScrollView>(get_transform());
        mScroll = scrollView;
    }
}

void UIDragScrollView::OnDrag(MorvaEngine::Vector2) {
    if (scrollView && LiroTools::GetActive(this)) scrollView->Drag();
}

void UIDragScrollView::OnScroll(float delta) {
    if (scrollView && LiroTools::GetActive(this)) scrollView->Scroll(delta);
}

MORVA_BIND(UIScrollViewOnDragNotification) {}

MORVA_BIND(UIScrollView) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    constexpr uint32_t kHidden = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(list);
    MORVA_FIELD(movement);
    MORVA_FIELD(dragEffect);
    MORVA_FIELD(restrictWithinPanel);
    MORVA_FIELD(disableDragIfFits);
    MORVA_FIELD(smoothDragStart);
    MORVA_FIELD(iOSDragEmulation);
    MORVA_FIELD(scrollWheelFactor);
    MORVA_FIELD(momentumAmount);
    MORVA_FIELD(horizontalScrollBar);
    MORVA_FIELD(verticalScrollBar);
    MORVA_FIELD(showScrollBars);
    MORVA_FIELD(customMovement);
    MORVA_FIELD(contentPivot);
    MORVA_FIELD(onDragStarted, kRunTime);
    MORVA_FIELD(onDragFinished, kRunTime);
    MORVA_FIELD(onMomentumMove, kRunTime);
    MORVA_FIELD(onStoppedMoving, kRunTime);
    MORVA_FIELD(scale, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(relativePositionOnReset, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTrans, kHidden);
    MORVA_FIELD(mPanel, kHidden);
    MORVA_FIELD(mPlane, kHidden);
    MORVA_FIELD(mLastPos, kHidden);
    MORVA_FIELD(mPressed, kHidden);
    MORVA_FIELD(mMomentum, kHidden);
    MORVA_FIELD(mScroll, kHidden);
    MORVA_FIELD(mBounds, kHidden);
    MORVA_FIELD(mCalculatedBounds, kHidden);
    MORVA_FIELD(mShouldMove, kHidden);
    MORVA_FIELD(mIgnoreCallbacks, kHidden);
    MORVA_FIELD(mDragID, kHidden);
    MORVA_FIELD(mDragStartOffset, kHidden);
    MORVA_FIELD(mDragStarted, kHidden);
    MORVA_FIELD(mStarted, kHidden);
    MORVA_FIELD(centerOnChild);
    MORVA_GETTER(panel);
    MORVA_GETTER(isDragging);
    MORVA_GETTER(bounds, kVirtual);
    MORVA_GETTER(canMoveHorizontally);
    MORVA_GETTER(canMoveVertically);
    MORVA_GETTER(shouldMoveHorizontally, kVirtual);
    MORVA_GETTER(shouldMoveVertically, kVirtual);
    MORVA_GETTER(shouldMove, kVirtual);
    MORVA_PROPERTY(currentMomentum);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(CheckScrollbars, MethodAttr::Private);
    MORVA_OVERLOAD(RestrictWithinBounds, (bool(bool))).Params("instant");
    MORVA_OVERLOAD(RestrictWithinBounds, (bool(bool, bool, bool))).Params("instant, horizontal, vertical");
    MORVA_METHOD(DisableSpring);
    MORVA_OVERLOAD(UpdateScrollbars, (void()));
    MORVA_OVERLOAD(UpdateScrollbars, (void(bool)), kVirtual).Params("recalculateBounds");
    MORVA_OVERLOAD(UpdateScrollbars, (void(UIProgressBar*, float, float, float, float, bool)))
        .Params("slider, contentMin, contentMax, contentSize, viewSize, inverted");
    MORVA_METHOD(SetDragAmount, kVirtual).Params("x, y, updateScrollbars");
    MORVA_METHOD(InvalidateBounds);
    MORVA_METHOD(ResetPosition);
    MORVA_METHOD(UpdatePosition);
    MORVA_METHOD(OnScrollBar);
    MORVA_METHOD(MoveRelative, kVirtual).Params("relative");
    MORVA_METHOD(MoveAbsolute).Params("absolute");
    MORVA_METHOD(Press).Params("pressed");
    MORVA_METHOD(Drag);
    MORVA_METHOD(Scroll).Params("delta");
}

MORVA_BIND(UIDragScrollView) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(scrollView);
    MORVA_FIELD(draggablePanel, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTrans, kHidden);
    MORVA_FIELD(mScroll, kHidden);
    MORVA_FIELD(mAutoFind, kHidden);
    MORVA_FIELD(mStarted, kHidden);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Start);
    MORVA_METHOD(FindScrollView);
    MORVA_METHOD(OnPress).Params("pressed");
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(OnScroll).Params("delta");
}
