/*
 * Implements the base widget: a rectangle with pivot, size, depth and colour that finds its panel,
 * places itself by its anchors and hands vertices to a draw call. Setters and layout code do
 * little more than raise flags, mChanged for a new fill and mMoved for a new matrix. Three later
 * steps use them: UpdateIfUnchanged tells whether a pass can be skipped, UpdateTransform detects
 * movement relative to the panel, and UpdateGeometry refills or re-transforms the vertices and
 * lowers the flags. Visibility combines alpha, the panel's clipping and the anchor's in-front
 * test. Corner and side queries share one array, mCorners, so a result holds only until the next
 * such call on the same widget.
 */
#include "ui-toolkit/core/widgets/UIWidget.h"

#include <cmath>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"

using MorvaEngine::Mathf;

namespace {
using WVec3 = MorvaEngine::Vector3;

// A point through rotation, scale and translation (no projective divide), inline on the hot paths.
inline WVec3 WidgetMulPoint(const MorvaEngine::Matrix4x4& mat, WVec3 v) {
    // The matrix is stored by columns: m[0..2], m[4..6] and m[8..10] are the axes and m[12..14] is
    // the translation. The fourth row is not read, which is right for transform matrices but not
    // for a perspective projection.
    const float* m = mat.m;
    return WVec3{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                 m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

// Whether a transform matrix's rotation and scale can be undone: none of its scales is nought.
bool InvertibleLinearPart(const MorvaEngine::Matrix4x4& mat) {
    // The determinant of the upper 3x3 part is the product of the scales, up to sign, so it is
    // nought as soon as one of them is. The finite test also turns away NaN, which compares as
    // different from 0.
    const float* m = mat.m;
    const float det =
        m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    return det != 0.0f && std::isfinite(det);
}

// The four targets are one object when their references are one (or all dead).
bool SameTargets(UIRectAnchorPoint* l, UIRectAnchorPoint* b, UIRectAnchorPoint* r, UIRectAnchorPoint* t) {
    // Comparing the raw pointers first settles the common case; the reference comparison is needed
    // only when those differ, as with targets that died separately.
    auto* lt = l->target.Get();
    if (lt == b->target.Get() && lt == r->target.Get() && lt == t->target.Get()) return true;
    return l->target == b->target && l->target == r->target && l->target == t->target;
}

// Clamped interpolation, as the engine's.
float ClampedLerp(float a, float b, float t) { return Mathf::Lerp(a, b, t); }

// The message begins with the runtime class name, so a derived widget that lacks the setter
// reports its own name and not UIWidget's.
[[noreturn]] void ThrowNoSetter(UIWidget* w, const char* what) {
    std::string message = w->GetClass()->GetName() + what;
    managed::ThrowNew<System::NotImplementedException>("%s", message.c_str());
}
}  // namespace

// --- Colour, pivot, size ---

void UIWidget::set_color(Color value) {
    // Children multiply their alpha by their parent's but take nothing from its red, green or
    // blue. A change of tint therefore stops at this widget, while a change of alpha is passed
    // down.
    if (mColor == value) return;
    bool alphaChange = mColor.a != value.a;
    mColor = value;
    Invalidate(alphaChange);
}

void UIWidget::set_alpha(float value) {
    if (mColor.a == value) return;
    mColor.a = value;
    Invalidate(true);
}

// Changes the pivot without moving the picture: the bottom-left corner is measured before and
// after, and the transform is shifted by the difference. For an unscaled widget 100 wide going
// from Center to Left, the local corner goes from -50 to 0, so the position moves by -50. The
// corners must be copied out as values, because both calls return the same array.
void UIWidget::set_pivot(Pivot value) {
    if (mPivot == value) return;
    Vector3 before = get_worldCorners()->Get()[0];
    mPivot = value;
    mChanged = true;
    Vector3 after = get_worldCorners()->Get()[0];
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_position();
    // The local z is kept aside and put back below, so that the trip through world space cannot
    // change it; x and y are rounded to whole local units.
    float z = t->get_localPosition().z;
    pos.x += before.x - after.x;
    pos.y += before.y - after.y;
    t->set_position(pos);
    pos = t->get_localPosition();
    pos.x = std::round(pos.x);
    pos.y = std::round(pos.y);
    pos.z = z;
    t->set_localPosition(pos);
}

// Unlike set_pivot, this leaves the transform where it is, so the rectangle itself shifts around
// it. The collider has to follow for that reason.
void UIWidget::set_rawPivot(Pivot value) {
    if (mPivot == value) return;
    mPivot = value;
    if (autoResizeBoxCollider) ResizeCollider();
    MarkAsChanged();
}

MorvaEngine::Vector2 UIWidget::get_pivotOffset() const { return LiroMath::GetPivotOffset(mPivot); }

// Clamps to the minimum, then either resizes or, for an anchored widget, moves anchored edges,
// since the next OnAnchor would overwrite a plain size. Under BasedOnHeight the width is derived
// from the height, so the request is dropped.
void UIWidget::set_width(int32_t value) {
    int32_t min = get_minWidth();
    if (value < min) value = min;
    if (mWidth == value || keepAspectRatio == AspectRatioSource::BasedOnHeight) return;
    if (get_isAnchoredHorizontally()) {
        float l = 0.0f, r = 0.0f;
        bool leftAlive = static_cast<bool>(leftAnchor->target), rightAlive = static_cast<bool>(rightAnchor->target);
        if (leftAlive && rightAlive) {
            // With both sides anchored, the pivot chooses the edge that stays. From 100 to 120, a
            // left pivot moves the right edge by +20 and a right pivot moves the left edge by -20.
            if (mPivot == Pivot::BottomLeft || mPivot == Pivot::Left || mPivot == Pivot::TopLeft) {
                r = static_cast<float>(value - mWidth);
            } else if (mPivot == Pivot::BottomRight || mPivot == Pivot::Right || mPivot == Pivot::TopRight) {
                l = static_cast<float>(mWidth - value);
            } else {
                // A centred pivot splits the change between both edges, so it is made even first
                // to keep each half whole. A difference of 5 becomes 4 and moves the edges by -2
                // and +2; -5 becomes -6, as clearing the low bit rounds downwards.
                int32_t diff = (value - mWidth) & ~1;
                if (diff != 0) {
                    l = static_cast<float>(-diff) * 0.5f;
                    r = static_cast<float>(diff) * 0.5f;
                }
            }
        } else if (leftAlive) {
            // With one side anchored, the free edge takes the whole change.
            r = static_cast<float>(value - mWidth);
        } else {
            l = static_cast<float>(mWidth - value);
        }
        LiroMath::AdjustWidget(this, l, 0.0f, r, 0.0f);
    } else {
        SetDimensions(value, mHeight);
    }
}

// Mirrors set_width on the vertical axis: a top pivot moves the bottom edge, a bottom pivot moves
// the top one, and a middle pivot shares an even difference. BasedOnWidth blocks it, because the
// height then follows from the width.
void UIWidget::set_height(int32_t value) {
    int32_t min = get_minHeight();
    if (value < min) value = min;
    if (mHeight == value || keepAspectRatio == AspectRatioSource::BasedOnWidth) return;
    if (get_isAnchoredVertically()) {
        float b = 0.0f, t = 0.0f;
        bool bottomAlive = static_cast<bool>(bottomAnchor->target), topAlive = static_cast<bool>(topAnchor->target);
        if (bottomAlive && topAlive) {
            if (mPivot == Pivot::TopLeft || mPivot == Pivot::Top || mPivot == Pivot::TopRight) {
                b = static_cast<float>(mHeight - value);
            } else if (mPivot == Pivot::BottomLeft || mPivot == Pivot::Bottom || mPivot == Pivot::BottomRight) {
                t = static_cast<float>(value - mHeight);
            } else {
                int32_t diff = (value - mHeight) & ~1;
                if (diff != 0) {
                    b = static_cast<float>(-diff) * 0.5f;
                    t = static_cast<float>(diff) * 0.5f;
                }
            }
        } else if (bottomAlive) {
            t = static_cast<float>(value - mHeight);
        } else {
            b = static_cast<float>(mHeight - value);
        }
        LiroMath::AdjustWidget(this, 0.0f, b, 0.0f, t);
    } else {
        SetDimensions(mWidth, value);
    }
}

// Sets the size without applying the minimums; set_width and set_height do that before they call
// here.
void UIWidget::SetDimensions(int32_t w, int32_t h) {
    if (mWidth == w && mHeight == h) return;
    mWidth = w;
    mHeight = h;
    // In Free mode the ratio follows the size; in the other modes the size follows the ratio. With
    // aspectRatio 2 and BasedOnHeight, a request for 300 by 50 ends as 100 by 50.
    if (keepAspectRatio == AspectRatioSource::Free)
        aspectRatio = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    else if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        mWidth = Mathf::RoundToInt(static_cast<float>(mHeight) * aspectRatio);
    else if (keepAspectRatio == AspectRatioSource::BasedOnWidth)
        mHeight = Mathf::RoundToInt(static_cast<float>(mWidth) / aspectRatio);
    // Set besides the change mark because MarkAsChanged does nothing on an inactive widget; this
    // flag still makes UpdateIfUnchanged refuse to skip the widget later.
    mMoved = true;
    if (autoResizeBoxCollider) ResizeCollider();
    MarkAsChanged();
}

MorvaEngine::Vector2 UIWidget::get_localSize() {
    managed::Array<Vector3>* cr = get_localCorners();
    Vector3 size = cr->Get()[2] - cr->Get()[0];
    return Vector2{size.x, size.y};
}

// --- Depth ---

void UIWidget::set_depth(int32_t value) {
    // The widget leaves the panel under its old depth and enters again under the new one, so its
    // depth does not change while the panel holds it. Outside play mode the panel is also sorted
    // and rebuilt at once.
    if (mDepth == value) return;
    if (panel) panel->RemoveWidget(this);
    mDepth = value;
    if (panel) {
        panel->AddWidget(this);
        if (!MorvaEngine::Application::get_isPlaying()) {
            panel->SortWidgets();
            panel->RebuildAllDrawCalls();
        }
    }
}

// Puts the panel's depth in steps of 1000 above the widget's own: widget depth 15 in a panel of
// depth 2 gives 2015. Widget depths must stay well within 1000 for the panels' order to hold. If
// no panel can be found, the bare depth is returned.
int32_t UIWidget::get_raycastDepth() {
    if (!panel) CreatePanel();
    return panel ? mDepth + panel->get_depth() * 1000 : mDepth;
}

// --- Corners and sides ---

managed::Array<MorvaEngine::Vector3>* UIWidget::get_localCorners() {
    // Fills the array clockwise from the bottom left: bottom left, top left, top right, bottom
    // right. A 100 by 40 widget with a centred pivot gives (-50,-20), (-50,20), (50,20), (50,-20).
    // Callers rely on indices 0 and 2 being opposite corners.
    Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    Vector3* c = mCorners->Get();
    c[0] = Vector3{x0, y0, 0.0f};
    c[1] = Vector3{x0, y1, 0.0f};
    c[2] = Vector3{x1, y1, 0.0f};
    c[3] = Vector3{x1, y0, 0.0f};
    return mCorners;
}

// Transforms the local corners in place, so a caller holding the result of get_localCorners sees
// it turn into world points.
managed::Array<MorvaEngine::Vector3>* UIWidget::get_worldCorners() {
    get_localCorners();
    Matrix4x4 m = get_cachedTransform()->get_localToWorldMatrix();
    Vector3* c = mCorners->Get();
    for (int32_t i = 0; i < 4; ++i) c[i] = WidgetMulPoint(m, c[i]);
    return mCorners;
}

// Gives the middles of the sides in the order left, top, right, bottom, which OnAnchor reads by
// index. The points are relative to the given transform, or in world space when it is null or
// dead. They go into mCorners and overwrite corners returned earlier.
managed::Array<MorvaEngine::Vector3>* UIWidget::GetSides(Transform* relativeTo) {
    Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    float cx = (x0 + x1) * 0.5f;
    float cy = (y0 + y1) * 0.5f;
    Transform* own = get_cachedTransform();
    Matrix4x4 m = own->get_localToWorldMatrix();
    Vector3* c = mCorners->Get();
    const Vector3 local[4] = {{x0, cy, 0.0f}, {cx, y1, 0.0f}, {x1, cy, 0.0f}, {cx, y0, 0.0f}};
    const bool relative = managed::IsAlive(relativeTo);
    // Sides asked for in the widget's own space or in its parent's (an anchor to the widget's parent or to a
    // sibling) need no trip out to the world and back, whose inverse walks the whole hierarchy up: the same points
    // by the local transform alone, as long as that trip could be inverted (no scale of nought on the way).
    if (relative && relativeTo == own && InvertibleLinearPart(m)) {
        for (int32_t i = 0; i < 4; ++i) c[i] = local[i];
        return mCorners;
    }
    // Here it is the parent's matrix that must be invertible, as the long way would go back
    // through the parent's inverse.
    if (relative && relativeTo == own->get_parent() && InvertibleLinearPart(relativeTo->get_localToWorldMatrix())) {
        const Vector3 position = own->get_localPosition();
        const MorvaEngine::Quaternion rotation = own->get_localRotation();
        const Vector3 scale = own->get_localScale();
        // An exact identity rotation leaves the points as they are, so the quaternion product can
        // be skipped.
        const bool turned = rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 1.0f;
        for (int32_t i = 0; i < 4; ++i) {
            // The order is fixed: scale, then rotate, then translate, the same as in the
            // transform's own matrix.
            Vector3 p{local[i].x * scale.x, local[i].y * scale.y, local[i].z * scale.z};
            if (turned) p = rotation * p;
            c[i] = Vector3{p.x + position.x, p.y + position.y, p.z + position.z};
        }
        return mCorners;
    }
    for (int32_t i = 0; i < 4; ++i) c[i] = WidgetMulPoint(m, local[i]);
    if (relative) {
        Matrix4x4 toLocal = relativeTo->get_worldToLocalMatrix();
        for (int32_t i = 0; i < 4; ++i) c[i] = WidgetMulPoint(toLocal, c[i]);
    }
    return mCorners;
}

MorvaEngine::Vector3 UIWidget::get_localCenter() {
    managed::Array<Vector3>* cr = get_localCorners();
    return Vector3::Lerp(cr->Get()[0], cr->Get()[2], 0.5f);
}

MorvaEngine::Vector3 UIWidget::get_worldCenter() { return get_cachedTransform()->TransformPoint(get_localCenter()); }

// Returns an axis-aligned box in the given transform's space, or in the widget's own space when
// there is none. A widget turned against that transform gets a box larger than itself.
MorvaEngine::Bounds UIWidget::CalculateBounds(Transform* relativeParent) {
    if (!managed::IsAlive(relativeParent)) {
        managed::Array<Vector3>* cr = get_localCorners();
        // The box starts as a point on the first corner. Starting from an empty box at the origin
        // would pull the origin into the result even when the widget lies away from it.
        Bounds b = Bounds::Make(cr->Get()[0], Vector3{0.0f, 0.0f, 0.0f});
        for (int32_t j = 1; j < 4; ++j) b.Encapsulate(cr->Get()[j]);
        return b;
    }
    Matrix4x4 toLocal = relativeParent->get_worldToLocalMatrix();
    managed::Array<Vector3>* cr = get_worldCorners();
    Bounds b = Bounds::Make(WidgetMulPoint(toLocal, cr->Get()[0]), Vector3{0.0f, 0.0f, 0.0f});
    for (int32_t j = 1; j < 4; ++j) b.Encapsulate(WidgetMulPoint(toLocal, cr->Get()[j]));
    return b;
}

void UIWidget::set_drawRegion(Vector4 value) {
    if (mDrawRegion == value) return;
    mDrawRegion = value;
    if (autoResizeBoxCollider) ResizeCollider();
    MarkAsChanged();
}

// Gives left, bottom, right and top of the drawn part, with mDrawRegion holding fractions of the
// widget. Width 100, a left pivot and a region of 0 to 0.5 across give x from 0 to 50. Exact 0 and
// 1 bypass the interpolation, so a full region yields the unrounded edges, and the clamp keeps
// other values inside the widget.
MorvaEngine::Vector4 UIWidget::get_drawingDimensions() {
    Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    return Vector4{mDrawRegion.x == 0.0f ? x0 : ClampedLerp(x0, x1, mDrawRegion.x),
                   mDrawRegion.y == 0.0f ? y0 : ClampedLerp(y0, y1, mDrawRegion.y),
                   mDrawRegion.z == 1.0f ? x1 : ClampedLerp(x0, x1, mDrawRegion.z),
                   mDrawRegion.w == 1.0f ? y1 : ClampedLerp(y0, y1, mDrawRegion.w)};
}

// --- Material, texture, shader ---

void UIWidget::set_material(MorvaEngine::Material*) { ThrowNoSetter(this, " has no material setter"); }
// The base class has nowhere to store these, so a widget that owns such a resource must override
// the setter, as UITexture does for all three.
void UIWidget::set_mainTexture(MorvaEngine::Texture*) { ThrowNoSetter(this, " has no mainTexture setter"); }
void UIWidget::set_shader(MorvaEngine::Shader*) { ThrowNoSetter(this, " has no shader setter"); }

// Goes through the virtual get_material, so a derived widget that supplies only a material gets
// its texture and shader from it. The result is null without a live material.
MorvaEngine::Texture* UIWidget::get_mainTexture() {
    MorvaEngine::Material* mat = get_material();
    return managed::IsAlive(mat) ? mat->get_mainTexture() : nullptr;
}

MorvaEngine::Shader* UIWidget::get_shader() {
    MorvaEngine::Material* mat = get_material();
    return managed::IsAlive(mat) ? mat->get_shader() : nullptr;
}

// The draw call's callback is a chain that may hold other handlers, so only this widget's old one
// is taken out. That has to happen before mOnRender is overwritten, or the old handler could no
// longer be identified.
void UIWidget::set_onRender(UIDrawCallOnRenderCallback* value) {
    if (mOnRender == value) return;
    if (drawCall && drawCall->onRender != nullptr && mOnRender != nullptr)
        drawCall->onRender = managed::Remove(drawCall->onRender, mOnRender);
    mOnRender = value;
    if (drawCall) drawCall->onRender = managed::Combine(drawCall->onRender, value);
}

// --- Colliders ---

void UIWidget::ResizeCollider() {
    // An inactive widget's collider is left as it is, so size changes made meanwhile do not reach
    // it from here.
    if (LiroTools::GetActive(this)) LiroTools::UpdateWidgetCollider(get_gameObject());
}

bool UIWidget::get_hasBoxCollider() {
    MorvaEngine::Collider* c = get_collider();
    if (managed::IsAlive(c) && c->GetClass()->IsSubclassOf(managed::ClassOf<MorvaEngine::BoxCollider>())) return true;
    return managed::IsAlive(GetComponent<MorvaEngine::BoxCollider2D>());
}

// --- Panel membership ---

UIPanel* UIWidget::CreatePanel() {
    // Joins a panel only once the widget has started, is enabled and is active; otherwise it
    // returns the current panel, which may be null, so callers must check. A widget that already
    // has a panel keeps it.
    if (mStarted && !panel && get_enabled() && LiroTools::GetActive(get_gameObject())) {
        panel = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
        if (panel) {
            mParentFound = false;
            panel->AddWidget(this);
            // Runs after the panel is set, as it reads the panel's layer. The invalidation that
            // follows works out visibility and alpha anew, and the children's too, now that there
            // is a panel to ask.
            CheckLayer();
            Invalidate(true);
        }
    }
    return panel.Get();
}

// Can be called repeatedly, with or without a panel. The draw call is just forgotten, not
// destroyed.
void UIWidget::RemoveFromPanel() {
    if (panel) {
        panel->RemoveWidget(this);
        panel = nullptr;
    }
    drawCall = nullptr;
}

void UIWidget::ParentHasChanged() {
    UIRect::ParentHasChanged();
    if (panel) {
        // Looks the panel up again only for a widget that had one; OnUpdate deals with the others.
        // The old panel must be left first, because CreatePanel does nothing while one is set.
        UIPanel* p = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
        if (!(panel == p)) {
            RemoveFromPanel();
            CreatePanel();
        }
    }
}

// The panel's layer wins: the widget's object is moved to it after the warning.
void UIWidget::CheckLayer() {
    if (!panel) return;
    int32_t layer = panel->get_gameObject()->get_layer();
    if (layer != get_gameObject()->get_layer()) {
        Debug::LogWarning(MORVA_LITERAL("You can't place widgets on a layer different than the UIPanel that manages "
                                        "them.\nIf you want to move widgets to a different layer, parent them to a "
                                        "new panel instead."),
                          this);
        get_gameObject()->set_layer(layer);
    }
}

// --- Layout ---

bool UIWidget::get_isAnchoredHorizontally() { return UIRect::get_isAnchoredHorizontally(); }
bool UIWidget::get_isAnchoredVertically() { return UIRect::get_isAnchoredVertically(); }

// Works out four edges in the parent's space, then turns them into a position at the pivot and a
// whole-number size. With target sides at -400 and 400, a left anchor of relative 0 and absolute
// 10 gives -390, a right one of relative 1 and absolute -10 gives 390: 780 wide, and at x 0 with a
// centred pivot.
void UIWidget::OnAnchor() {
    Transform* t = get_cachedTransform();
    Transform* parent = t->get_parent();
    Vector3 pos = t->get_localPosition();
    Vector2 pvt = get_pivotOffset();
    float lt, bt, rt, tt;

    if (SameTargets(leftAnchor, bottomAnchor, rightAnchor, topAnchor)) {
        // One query through the left anchor serves all four edges, as they share the target. In
        // the result, indices 0 and 2 hold the left and right sides, 3 and 1 the bottom and top.
        managed::Array<Vector3>* sides = leftAnchor->GetSides(parent);
        if (sides != nullptr) {
            const Vector3* s = sides->Get();
            lt = LiroMath::Lerp(s[0].x, s[2].x, leftAnchor->relative) + static_cast<float>(leftAnchor->absolute);
            rt = LiroMath::Lerp(s[0].x, s[2].x, rightAnchor->relative) + static_cast<float>(rightAnchor->absolute);
            bt = LiroMath::Lerp(s[3].y, s[1].y, bottomAnchor->relative) + static_cast<float>(bottomAnchor->absolute);
            tt = LiroMath::Lerp(s[3].y, s[1].y, topAnchor->relative) + static_cast<float>(topAnchor->absolute);
            mIsInFront = true;
        } else {
            // A target without sides is a single point, so the relative parts have nothing to
            // interpolate and just the absolute offsets count.
            Vector3 lp = GetLocalPos(leftAnchor, parent);
            lt = lp.x + static_cast<float>(leftAnchor->absolute);
            bt = lp.y + static_cast<float>(bottomAnchor->absolute);
            rt = lp.x + static_cast<float>(rightAnchor->absolute);
            tt = lp.y + static_cast<float>(topAnchor->absolute);
            // A point with negative z puts the widget out of front only when hideIfOffScreen is
            // set; UpdateFinalAlpha then makes its alpha 0.
            mIsInFront = !hideIfOffScreen || lp.z >= 0.0f;
        }
    } else {
        mIsInFront = true;
        // An unanchored edge stays where it is.
        lt = pos.x - pvt.x * static_cast<float>(mWidth);
        rt = lt + static_cast<float>(mWidth);
        bt = pos.y - pvt.y * static_cast<float>(mHeight);
        tt = bt + static_cast<float>(mHeight);
        // Edges anchored to one target (the left and right ones to a panel, say) see the same sides: they are
        // asked for once (a camera's view, under a moving camera, costs four points through its inverse).
        Vector3 kept[4];
        // Both the target and its rect must match before the kept sides are used again. The points
        // are copied because the returned array can be one its owner refills, as UIWidget's
        // GetSides does. Targets without sides are not kept and are asked again for each edge.
        Transform* keptTarget = nullptr;
        UIRect* keptRect = nullptr;
        auto edge = [&](AnchorPoint* ap, bool horizontal) -> float {
            const Vector3* s = nullptr;
            if (keptTarget != nullptr && ap->target.Get() == keptTarget && ap->rect.Get() == keptRect) {
                s = kept;
            } else if (managed::Array<Vector3>* sides = ap->GetSides(parent); sides != nullptr) {
                for (int32_t i = 0; i < 4; ++i) kept[i] = sides->Get()[i];
                keptTarget = ap->target.Get();
                keptRect = ap->rect.Get();
                s = kept;
            }
            if (s != nullptr) {
                return horizontal ? LiroMath::Lerp(s[0].x, s[2].x, ap->relative) + static_cast<float>(ap->absolute)
                                  : LiroMath::Lerp(s[3].y, s[1].y, ap->relative) + static_cast<float>(ap->absolute);
            }
            Vector3 ap3 = GetLocalPos(ap, parent);
            return (horizontal ? ap3.x : ap3.y) + static_cast<float>(ap->absolute);
        };
        if (leftAnchor->target) lt = edge(leftAnchor, true);
        if (rightAnchor->target) rt = edge(rightAnchor, true);
        if (bottomAnchor->target) bt = edge(bottomAnchor, false);
        if (topAnchor->target) tt = edge(topAnchor, false);
    }

    // The pivot's place between the edges becomes the new position; z is not anchored and stays.
    Vector3 newPos{ClampedLerp(lt, rt, pvt.x), ClampedLerp(bt, tt, pvt.y), pos.z};
    int32_t w = Mathf::FloorToInt(rt - lt + 0.5f);
    int32_t h = Mathf::FloorToInt(tt - bt + 0.5f);
    // The dependent dimension is recomputed after the edges are known, so it can differ from the
    // distance between them. A ratio of 0 counts as unset, which also avoids dividing by it.
    if (keepAspectRatio != AspectRatioSource::Free && aspectRatio != 0.0f) {
        if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
            w = Mathf::RoundToInt(static_cast<float>(h) * aspectRatio);
        else
            h = Mathf::RoundToInt(static_cast<float>(w) / aspectRatio);
    }
    // Applied last, so the minimum beats the aspect ratio. The position is already fixed, so any
    // added size spreads around the pivot.
    if (w < get_minWidth()) w = get_minWidth();
    if (h < get_minHeight()) h = get_minHeight();

    // The limit is on the squared distance, so shifts below about 0.03 units are ignored and
    // rounding noise does not touch the transform on each pass.
    if (Vector3::SqrMagnitude(pos - newPos) > 0.001f) {
        t->set_localPosition(newPos);
        if (mIsInFront) mChanged = true;
    }
    if (mWidth != w || mHeight != h) {
        mWidth = w;
        mHeight = h;
        if (mIsInFront) mChanged = true;
        if (autoResizeBoxCollider) ResizeCollider();
    }
}

// Takes the bottom-left corner and size in the parent's space. A centred pivot forces an even size
// so that half of it is whole: x 10 and width 101 give a pivot at 60.5, stored as 61, and a width
// of 100.
void UIWidget::SetRect(float x, float y, float width, float height) {
    Vector2 po = get_pivotOffset();
    float fx = ClampedLerp(x, x + width, po.x);
    float fy = ClampedLerp(y, y + height, po.y);
    int32_t fw = Mathf::FloorToInt(width + 0.5f);
    int32_t fh = Mathf::FloorToInt(height + 0.5f);
    if (po.x == 0.5f) fw = (fw >> 1) << 1;
    if (po.y == 0.5f) fh = (fh >> 1) << 1;
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_localPosition();
    pos.x = std::floor(fx + 0.5f);
    pos.y = std::floor(fy + 0.5f);
    if (fw < get_minWidth()) fw = get_minWidth();
    if (fh < get_minHeight()) fh = get_minHeight();
    t->set_localPosition(pos);
    set_width(fw);
    set_height(fh);
    // The size setters may have shifted the anchors, so each anchored edge is now set from the
    // requested rectangle. Without this the next OnAnchor would place the widget by other offsets
    // than those asked for.
    if (get_isAnchored()) {
        Transform* parent = t->get_parent();
        if (leftAnchor->target) leftAnchor->SetHorizontal(parent, x);
        if (rightAnchor->target) rightAnchor->SetHorizontal(parent, x + width);
        if (bottomAnchor->target) bottomAnchor->SetVertical(parent, y);
        if (topAnchor->target) topAnchor->SetVertical(parent, y + height);
    }
}

// Rounds the position and brings the scale to 1 or -1 on x and y, which keeps a mirrored widget
// mirrored. The width and height are not changed here.
void UIWidget::MakePixelPerfect() {
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_localPosition();
    pos.z = std::round(pos.z);
    pos.x = std::round(pos.x);
    pos.y = std::round(pos.y);
    t->set_localPosition(pos);
    Vector3 ls = t->get_localScale();
    t->set_localScale(Vector3{Mathf::Sign(ls.x), Mathf::Sign(ls.y), 1.0f});
}

// Reads the size out of the local scale, dropping the sign: a scale of (200, -50, 1) becomes 200
// by 50. The scale is left alone; OnInit resets it afterwards, and doing that first would lose the
// size.
void UIWidget::UpgradeFrom265() {
    Vector3 scale = get_cachedTransform()->get_localScale();
    mWidth = Mathf::Abs(Mathf::RoundToInt(scale.x));
    mHeight = Mathf::Abs(Mathf::RoundToInt(scale.y));
    LiroTools::UpdateWidgetCollider(get_gameObject(), true);
}

// --- Ordering ---

int32_t UIWidget::PanelCompareFunc(UIWidget* left, UIWidget* right) {
    // Orders by depth first, then by material, so that widgets of equal depth with the same
    // material come together. Those with a material come before those without. The instance ID has
    // no meaning of its own here; it merely gives different materials a consistent order.
    if (left->mDepth < right->mDepth) return -1;
    if (left->mDepth > right->mDepth) return 1;
    MorvaEngine::Material* leftMat = left->get_material();
    MorvaEngine::Material* rightMat = right->get_material();
    bool hasLeft = managed::IsAlive(leftMat), hasRight = managed::IsAlive(rightMat);
    if (hasLeft && hasRight && leftMat == rightMat) return 0;
    if (!hasLeft && !hasRight) return 0;
    if (hasLeft && !hasRight) return -1;
    if (!hasLeft) return 1;
    return leftMat->GetInstanceID() < rightMat->GetInstanceID() ? -1 : 1;
}

// The panels decide first, and the widgets' own order counts only when the panels compare equal.
int32_t UIWidget::FullCompareFunc(UIWidget* left, UIWidget* right) {
    int32_t val = UIPanel::CompareFunc(left->panel.Get(), right->panel.Get());
    return val == 0 ? PanelCompareFunc(left, right) : val;
}

// --- Change tracking ---

float UIWidget::CalculateFinalAlpha(int32_t frameID) {
    // Computes the alpha once per frame ID, since several children may ask the same parent.
    // Invalidate sets the stored ID to -1 to force a new result within the frame.
    if (mAlphaFrameID != frameID) {
        mAlphaFrameID = frameID;
        UpdateFinalAlpha(frameID);
    }
    return finalAlpha;
}

// Multiplies down the parent chain: a parent at 0.5 and an own alpha of 0.5 give 0.25. A widget
// hidden by alpha or not in front gets 0, and its children get 0 through it.
void UIWidget::UpdateFinalAlpha(int32_t frameID) {
    if (!mIsVisibleByAlpha || !mIsInFront) {
        finalAlpha = 0.0f;
    } else {
        UIRect* pt = get_parent();
        finalAlpha = managed::IsAlive(pt) ? pt->CalculateFinalAlpha(frameID) * mColor.a : mColor.a;
    }
}

// Leaves out this widget's own visibility flags on purpose. Invalidate derives mIsVisibleByAlpha
// from this value; had it used finalAlpha, a widget once hidden would stay at 0 and could not
// become visible again.
float UIWidget::CalculateCumulativeAlpha(int32_t frameID) {
    UIRect* pt = get_parent();
    return managed::IsAlive(pt) ? pt->CalculateFinalAlpha(frameID) * mColor.a : mColor.a;
}

// Refreshes visibility before the final alpha, because UpdateFinalAlpha reads the flag that
// UpdateVisibility sets. Without a panel it stops after marking the change; CreatePanel calls it
// again once there is one.
void UIWidget::Invalidate(bool includeChildren) {
    mChanged = true;
    mAlphaFrameID = -1;
    if (!panel) return;
    // The panel is asked only when being outside its view can matter; otherwise the widget counts
    // as visible to it.
    bool vis = (hideIfOffScreen || panel->get_hasCumulativeClipping()) ? panel->IsVisible(this) : true;
    int32_t frame = MorvaEngine::Time::get_frameCount();
    UpdateVisibility(CalculateCumulativeAlpha(frame) > 0.001f, vis);
    UpdateFinalAlpha(frame);
    if (includeChildren) UIRect::Invalidate(true);
}

// Raises mChanged only on a real difference, so repeating the same state causes no refill. The
// result tells the caller whether anything changed.
bool UIWidget::UpdateVisibility(bool visibleByAlpha, bool visibleByPanel) {
    if (mIsVisibleByAlpha != visibleByAlpha || mIsVisibleByPanel != visibleByPanel) {
        mChanged = true;
        mIsVisibleByAlpha = visibleByAlpha;
        mIsVisibleByPanel = visibleByPanel;
        return true;
    }
    return false;
}

bool UIWidget::get_isVisible() {
    return mIsVisibleByPanel && mIsVisibleByAlpha && mIsInFront && finalAlpha > 0.001f && LiroTools::GetActive(this);
}

// An inactive widget is not even flagged, so code that changes one must not count on this call to
// record it.
void UIWidget::MarkAsChanged() {
    if (!LiroTools::GetActive(this)) return;
    mChanged = true;
    // While the game runs, the panel's own update picks the change up.
    if (panel && get_enabled() && LiroTools::GetActive(get_gameObject()) && !mPlayMode) {
        SetDirty();
        CheckLayer();
    }
}

// With a draw call, marking it is enough. Without one, a visible widget that has vertices is not
// being drawn yet, so it looks for a panel.
void UIWidget::SetDirty() {
    if (drawCall)
        drawCall->isDirty = true;
    else if (get_isVisible() && get_hasVertices())
        CreatePanel();
}

// Maps widget space to world and then to panel space, so the right-hand matrix applies first. The
// panel must exist. The frame stamp lets UpdateGeometry tell whether the matrix is still current.
void UIWidget::ComputeLocalToPanel(int32_t frame) {
    mLocalToPanel = panel->worldToLocal * get_cachedTransform()->get_localToWorldMatrix();
    mMatrixFrame = frame;
}

// True means the widget can be skipped this pass. When it returns false it clears nothing: the
// transform's changed flag stays up for UpdateTransform to find.
bool UIWidget::UpdateIfUnchanged(int32_t frame, bool widgetsAreStatic) {
    if (mMoved || mChanged) return false;
    Transform* trans = get_cachedTransform();
    if (!widgetsAreStatic && MorvaEngine::TransformHasChanged(trans)) return false;
    // The alpha is asked every pass: its inputs up the parents (colours, a panel's alpha) are fields that animation
    // and reflection write without telling anyone.
    const float a = CalculateFinalAlpha(frame);
    // Returns before mLastAlpha is stored, so that UpdateGeometry still sees the difference and
    // refills the colours. For a widget hidden by alpha, the new value is just recorded.
    if (mIsVisibleByAlpha && mLastAlpha != a) return false;
    mLastAlpha = a;
    return true;
}

// Finds out whether the widget moved relative to its panel. If both move together the matrix stays
// the same and nothing has to be re-transformed. When mMoved is already up the test is skipped,
// and UpdateGeometry computes the matrix itself.
bool UIWidget::UpdateTransform(int32_t frame) {
    Transform* trans = get_cachedTransform();
    if (!mMoved && !panel->widgetsAreStatic && MorvaEngine::TransformHasChanged(trans)) {
        trans->set_hasChanged(false);
        mLocalToPanel = panel->worldToLocal * trans->get_localToWorldMatrix();
        mMatrixFrame = frame;
        Vector2 offset = get_pivotOffset();
        float x0 = -offset.x * static_cast<float>(mWidth);
        float y0 = -offset.y * static_cast<float>(mHeight);
        float x1 = x0 + static_cast<float>(mWidth);
        float y1 = y0 + static_cast<float>(mHeight);
        Vector3 v0 = WidgetMulPoint(mLocalToPanel, Vector3{x0, y0, 0.0f});
        Vector3 v1 = WidgetMulPoint(mLocalToPanel, Vector3{x1, y1, 0.0f});
        // Compares two opposite corners with those last accepted; the squared limit equals 0.001
        // units. The old corners are stored only when it is passed, so slow drift adds up until it
        // counts.
        if (Vector3::SqrMagnitude(mOldV0 - v0) > 0.000001f || Vector3::SqrMagnitude(mOldV1 - v1) > 0.000001f) {
            mMoved = true;
            mOldV0 = v0;
            mOldV1 = v1;
        }
    }
    if (mMoved && onChange != nullptr) onChange->Invoke();
    return mMoved || mChanged;
}

// Returns true when the draw call's buffers no longer match this widget. A change refills the
// vertices and transforms them, while plain movement transforms the existing ones again without
// calling OnFill.
bool UIWidget::UpdateGeometry(int32_t frame) {
    float a = CalculateFinalAlpha(frame);
    // Alpha is part of the vertex colours, so a new value needs a refill and not just a new
    // matrix.
    if (mIsVisibleByAlpha && mLastAlpha != a) mChanged = true;
    mLastAlpha = a;
    if (mChanged) {
        mChanged = false;
        if (mIsVisibleByAlpha && a > 0.001f && managed::IsAlive(get_shader())) {
            // Remembered before the clear: if the fill then produces nothing, the caller must
            // still hear that the old vertices are gone.
            bool hadVertices = geometry->get_hasVertices();
            if (fillGeometry) {
                geometry->Clear();
                OnFill(geometry->verts, geometry->uvs, geometry->cols);
            }
            if (geometry->get_hasVertices()) {
                // UpdateTransform may already have computed the matrix this frame; if not, the
                // stored one can be out of date.
                if (mMatrixFrame != frame) ComputeLocalToPanel(frame);
                geometry->ApplyTransform(mLocalToPanel);
                mMoved = false;
                return true;
            }
            return hadVertices;
        }
        // The widget can no longer be drawn. If it had vertices they are dropped and reported
        // once; on the next change there are none left, so the result is false.
        if (geometry->get_hasVertices()) {
            if (fillGeometry) geometry->Clear();
            mMoved = false;
            return true;
        }
    } else if (mMoved && geometry->get_hasVertices()) {
        if (mMatrixFrame != frame) ComputeLocalToPanel(frame);
        geometry->ApplyTransform(mLocalToPanel);
        mMoved = false;
        return true;
    }
    mMoved = false;
    return false;
}

void UIWidget::WriteToBuffers(BetterList<Vector3>* v, BetterList<Vector2>* u, BetterList<Color32>* c,
                              BetterList<Vector3>* n, BetterList<Vector4>* t) {
    geometry->WriteToBuffers(v, u, c, n, t);
}

// A plain widget draws nothing. An override adds its vertices to the lists, which UpdateGeometry
// has just cleared.
void UIWidget::OnFill(BetterList<Vector3>*, BetterList<Vector2>*, BetterList<Color32>*) {}

// --- Life cycle ---

void UIWidget::Awake() {
    // The play mode is read once and kept; MarkAsChanged uses it to decide whether to mark the
    // draw call dirty itself.
    mGo = get_gameObject();
    mPlayMode = MorvaEngine::Application::get_isPlaying();
}

void UIWidget::OnInit() {
    UIRect::OnInit();
    RemoveFromPanel();
    mMoved = true;
    // Recognises old data that stored the size in the scale: the size still reads 100 by 100 while
    // the scale is large. A normal scale of (1,1,1) has a magnitude of about 1.73, far below 8,
    // whereas (200,50,1) has about 206.
    if (mWidth == 100 && mHeight == 100 && get_cachedTransform()->get_localScale().get_magnitude() > 8.0f) {
        UpgradeFrom265();
        get_cachedTransform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    }
    Update();
}

void UIWidget::OnStart() { CreatePanel(); }

// Tries again on each update while there is no panel, for example after CreatePanel was refused
// because the object was inactive.
void UIWidget::OnUpdate() {
    if (!panel) CreatePanel();
}

// Leaves the panel before the base class does its own part. OnDestroy repeats the removal, which
// does nothing if it has already been done.
void UIWidget::OnDisable() {
    RemoveFromPanel();
    UIRect::OnDisable();
}

void UIWidget::OnDestroy() { RemoveFromPanel(); }

// On return from a pause an active widget is marked, so UpdateGeometry fills it again.
void UIWidget::OnApplicationPause(bool paused) {
    if (!paused) MarkAsChanged();
}

void UISnapshotPoint::Start() {
    if (!managed::StringOps::Equals(get_tag(), MORVA_LITERAL("EditorOnly"))) set_tag(MORVA_LITERAL("EditorOnly"));
}

// These three types are registered without any fields or methods of their own.
MORVA_BIND(UIWidgetOnDimensionsChanged) {}
MORVA_BIND(UIWidgetOnPostFillCallback) {}
MORVA_BIND(UIWidgetHitCheck) {}

MORVA_BIND(UIWidget) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // For public members that hold live state, such as the panel, draw call, geometry and
    // callbacks. They are visible to reflection but not saved, since they are found or built again
    // at run time.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    // Private yet saved, by way of the attribute: colour, pivot, size and depth are the widget's
    // stored state behind the properties registered below.
    MORVA_FIELD(mColor, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPivot, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mWidth, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mHeight, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDepth, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(onChange, kRunTime);
    MORVA_FIELD(onPostFill, kRunTime);
    MORVA_FIELD(autoResizeBoxCollider);
    MORVA_FIELD(hideIfOffScreen);
    MORVA_FIELD(keepAspectRatio);
    MORVA_FIELD(aspectRatio);
    MORVA_FIELD(hitCheck, kRunTime);
    MORVA_FIELD(panel, kRunTime);
    MORVA_FIELD(geometry, kRunTime);
    MORVA_FIELD(fillGeometry);
    MORVA_FIELD(drawCall, kRunTime);
    MORVA_PROPERTY(color);
    MORVA_PROPERTY(alpha, kVirtual);
    MORVA_PROPERTY(pivot);
    MORVA_PROPERTY(rawPivot);
    MORVA_GETTER(pivotOffset);
    MORVA_PROPERTY(width);
    MORVA_PROPERTY(height);
    MORVA_METHOD(SetDimensions).Params("w, h");
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(localSize, kVirtual);
    MORVA_GETTER(relativeSize);
    MORVA_PROPERTY(border, kVirtual);
    MORVA_PROPERTY(depth);
    MORVA_GETTER(raycastDepth);
    MORVA_GETTER(localCorners, kVirtual);
    MORVA_GETTER(worldCorners, kVirtual);
    MORVA_METHOD(GetSides, kVirtual);
    MORVA_GETTER(localCenter);
    MORVA_GETTER(worldCenter);
    // The overloads share a name, so each is picked out by its signature.
    MORVA_OVERLOAD(CalculateBounds, (Bounds()));
    MORVA_OVERLOAD(CalculateBounds, (Bounds(Transform*))).Params("relativeParent");
    MORVA_PROPERTY(drawRegion);
    MORVA_GETTER(drawingDimensions, kVirtual);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_PROPERTY(mainTexture, kVirtual);
    MORVA_PROPERTY(shader, kVirtual);
    MORVA_PROPERTY(onRender);
    MORVA_METHOD(ResizeCollider);
    MORVA_GETTER(hasBoxCollider);
    MORVA_METHOD(CreatePanel);
    MORVA_METHOD(RemoveFromPanel);
    MORVA_METHOD(CheckLayer);
    MORVA_METHOD(MakePixelPerfect, kVirtual);
    MORVA_METHOD(UpgradeFrom265, kVirtual);
    MORVA_METHOD(CalculateCumulativeAlpha);
    MORVA_METHOD(UpdateVisibility);
    MORVA_GETTER(isVisible);
    MORVA_GETTER(hasVertices);
    MORVA_METHOD(MarkAsChanged, kVirtual);
    MORVA_METHOD(SetDirty);
    MORVA_METHOD(UpdateTransform);
    MORVA_METHOD(UpdateGeometry);
    MORVA_METHOD(WriteToBuffers);
    MORVA_METHOD(OnFill, kVirtual);
    MORVA_METHOD(UpdateFinalAlpha);
    MORVA_METHOD(PanelCompareFunc);
    MORVA_METHOD(FullCompareFunc);
    MORVA_METHOD(Awake, kVirtual);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnApplicationPause);
}

MORVA_BIND(UISnapshotPoint) {
    MORVA_FIELD(isOrthographic);
    MORVA_FIELD(nearClip);
    MORVA_FIELD(farClip);
    MORVA_FIELD(fieldOfView);
    MORVA_FIELD(orthoSize);
    MORVA_FIELD(thumbnail);
    MORVA_METHOD(Start);
}
