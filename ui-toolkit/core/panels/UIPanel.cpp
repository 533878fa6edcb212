/*
 * Batches a panel's widgets into draw calls and decides which of those widgets are visible. The
 * first enabled panel to reach its late update in a frame updates the whole depth-sorted registry
 * in two passes. The first pass refreshes each panel's clip matrix, layers, widgets and meshes.
 * The second places the draw calls and hands out render queues, which needs the final number of
 * draw calls of the panels before. Setters mostly just store a value and raise a flag or reset a
 * cached frame number to -1, and the next pass does the work. Widgets must stay in panel order,
 * because both the batching and the depth ranges of the draw calls rest on it.
 */
#include "ui-toolkit/core/panels/UIPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/BehaviourNativeReads.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIScrollView.h"

using MorvaEngine::Mathf;

namespace {
using PVec2 = MorvaEngine::Vector2;
using PVec3 = MorvaEngine::Vector3;
using PVec4 = MorvaEngine::Vector4;

// Kept in CompareFunc order: OnInit and set_depth sort it again after a change. UpdateAll walks it
// in that order, so it also decides which panel gets the lower automatic render queues.
managed::StaticRoot<managed::List<UIPanel*>> s_panels;
// One four-point buffer shared by all panels. The corner and side getters return it in most cases,
// so a second call overwrites the result of the first; a caller that needs both must copy.
managed::StaticRoot<managed::Array<MorvaEngine::Vector3>> s_panelCorners;
// The frame in which UpdateAll last ran. -1 matches no real frame, so storing it lets the next
// LateUpdate run even within a frame already handled.
int32_t s_panelUpdateFrame = -1;
// Whether the widget pass asks every widget in full (the reference the short answer for unchanged widgets is held to).
bool s_fullWidgetChecks = false;

// Made on first use, then reused for the life of the program, so asking for corners allocates
// nothing afterwards.
managed::Array<MorvaEngine::Vector3>* PanelCorners() {
    if (s_panelCorners.Get() == nullptr) s_panelCorners = managed::Array<MorvaEngine::Vector3>::New(4);
    return s_panelCorners.Get();
}

int32_t FrameCount() { return MorvaEngine::Time::get_frameCount(); }

void SortPanels(managed::List<UIPanel*>* list) {
    list->Sort([](UIPanel* a, UIPanel* b) { return UIPanel::CompareFunc(a, b); });
}

// Compares bytes, not values: 0.0 and -0.0 differ here, while a NaN equals one with the same bits.
// A false "different" merely costs one more store. T must have no padding, or stray bytes would
// take part in the test.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether a draw call already stands where its panel would put it, so that setting its place again would store the
// values it holds: a root object (its world values are its local ones, stored as given), the same position and scale
// to the bit, and the identity rotation on both sides (the only one whose normalised form is itself to the bit).
bool DrawCallAlreadyPlaced(MorvaEngine::Transform* t, const PVec3& pos, const MorvaEngine::Quaternion& rot,
                           const PVec3& scale) {
    const MorvaEngine::Quaternion identity{0, 0, 0, 1};
    // The panel's own rotation is tested first, so a rotated panel leaves at once without reading
    // the draw call's transform and has its draw calls placed each time.
    return SameBits(rot, identity) && t->get_parent() == nullptr && SameBits(t->get_localPosition(), pos) &&
           SameBits(t->get_localScale(), scale) && SameBits(t->get_localRotation(), identity);
}
}  // namespace

// Both lists exist from construction on, so the rest of the class uses them without testing for
// null.
UIPanel::UIPanel()
    : widgets(managed::New<managed::List<UIWidget*>>()), drawCalls(managed::New<managed::List<UIDrawCall*>>()) {}

// --- Registry ---

managed::List<UIPanel*>* UIPanel::get_list() {
    if (s_panels.Get() == nullptr) s_panels = managed::New<managed::List<UIPanel*>>();
    return s_panels.Get();
}

// Lower depth sorts first: depth 2 against depth 5 gives -1. Equal depths fall back to the
// instance ID, so two live panels have a fixed order and do not trade places between sorts. The
// same panel, or a destroyed one, compares as 0.
int32_t UIPanel::CompareFunc(UIPanel* a, UIPanel* b) {
    if (a == b || !managed::IsAlive(a) || !managed::IsAlive(b)) return 0;
    if (a->mDepth < b->mDepth) return -1;
    if (a->mDepth > b->mDepth) return 1;
    return a->GetInstanceID() < b->GetInstanceID() ? -1 : 1;
}

int32_t UIPanel::get_nextUnusedDepth() {
    managed::List<UIPanel*>* list = get_list();
    // INT32_MIN stands for "no panel seen". Depths 0 and 3 give 4, and an empty registry gives 0.
    int32_t highest = INT32_MIN;
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i) highest = std::max(highest, (*list)[i]->get_depth());
    return highest == INT32_MIN ? 0 : highest + 1;
}

// --- Properties ---

void UIPanel::set_depth(int32_t value) {
    if (mDepth == value) return;
    mDepth = value;
    // Sorted at once rather than at the next update, so the list is in order for whoever reads it
    // next.
    SortPanels(get_list());
}

void UIPanel::set_sortingOrder(int32_t value) {
    if (mSortingOrder == value) return;
    mSortingOrder = value;
    // Pushed to the draw calls straight away, since no geometry depends on it and no rebuild is
    // needed.
    UpdateDrawCalls();
}

void UIPanel::set_alpha(float value) {
    // Clamped before the comparison, so setting 1.5 on a panel already at 1 counts as no change.
    float val = Mathf::Clamp01(value);
    if (mAlpha == val) return;
    mAlphaFrameID = -1;
    // Makes the next UpdateWidgets check the visibility of its widgets in full, because a change
    // of alpha may hide or show widgets that did not move themselves.
    mResized = true;
    mAlpha = val;
    SetDirty();
}

void UIPanel::set_clipping(Clipping value) {
    if (mClipping == value) return;
    mResized = true;
    mClipping = value;
    // The cached rectangle comes from GetViewSize, which switches between clip range and screen
    // size with the clipping mode, so the cache must go even within the same frame.
    mMatrixFrame = -1;
}

void UIPanel::set_clipTexture(MorvaEngine::Texture2D* value) {
    if (mClipTexture == value) return;
    mClipTexture = value;
}

// The first call, with the time still 0, stores 0.001, which lies in the past once the clock has
// passed it, so setting a panel up hardly suspends anything. A later call at time 10 stores 10.15,
// and until then UpdateWidgets treats widgets as visible unless cullWhileDragging is set.
void UIPanel::SuspendCulling() { mCullTime = mCullTime == 0.0f ? 0.001f : RealTime::get_time() + 0.15f; }

void UIPanel::set_clipOffset(Vector2 value) {
    // Steps of up to 0.001 on both axes are dropped and the old value stays. As the comparison is
    // with the stored value, many tiny steps still register once their sum passes the limit.
    if (std::fabs(mClipOffset.x - value.x) > 0.001f || std::fabs(mClipOffset.y - value.y) > 0.001f) {
        mClipOffset = value;
        InvalidateClipping();
        if (onClipMove != nullptr) onClipMove->Invoke(this);
    }
}

void UIPanel::set_baseClipRegion(Vector4 value) {
    if (std::fabs(mClipRange.x - value.x) > 0.001f || std::fabs(mClipRange.y - value.y) > 0.001f ||
        std::fabs(mClipRange.z - value.z) > 0.001f || std::fabs(mClipRange.w - value.w) > 0.001f) {
        mResized = true;
        SuspendCulling();
        // Stored before the scroll view and the listeners are called, so both read the new region
        // from the panel.
        mClipRange = value;
        mMatrixFrame = -1;
        auto* sv = GetComponent<UIScrollView>();
        if (managed::IsAlive(sv)) sv->UpdatePosition();
        if (onClipMove != nullptr) onClipMove->Invoke(this);
    }
}

void UIPanel::set_clipSoftness(Vector2 value) {
    if (mClipSoftness.x == value.x && mClipSoftness.y == value.y) return;
    mClipSoftness = value;
}

// Returns centre in x and y, full size in z and w. A range of (10, 0, 200, 100) with an offset of
// (5, 0) gives (15, 0, 200, 100). Without clipping it is the screen size centred on the origin.
MorvaEngine::Vector4 UIPanel::get_finalClipRegion() {
    Vector2 size = GetViewSize();
    if (mClipping != Clipping::None)
        return Vector4{mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y, size.x, size.y};
    return Vector4{0.0f, 0.0f, size.x, size.y};
}

// Counts this panel and its ancestors, but just those that cut in the shader. A soft-clipped panel
// inside a ConstrainButDontClip panel inside another soft-clipped one gives 2.
int32_t UIPanel::get_clipCount() {
    int32_t count = 0;
    for (UIPanel* p = this; managed::IsAlive(p); p = p->mParentPanel.Get())
        if (p->mClipping == Clipping::SoftClip || p->mClipping == Clipping::TextureMask) ++count;
    return count;
}

bool UIPanel::get_usedForUI() {
    Camera* cam = get_anchorCamera();
    return managed::IsAlive(cam) && cam->get_orthographic();
}

MorvaEngine::Vector3 UIPanel::get_drawCallOffset() {
    if (mHalfPixelOffset) {
        Camera* cam = get_anchorCamera();
        if (managed::IsAlive(cam) && cam->get_orthographic()) {
            UIRoot* root = get_root();
            float adjust = managed::IsAlive(root) ? root->get_pixelSizeAdjustment() : 1.0f;
            // Half a pixel in world units. With an adjustment of 1, a window 720 high and an
            // orthographic size of 1, the camera shows 2 units over 720 pixels, so a pixel is
            // 2/720 and mod is 1/720. The shift goes left and up.
            float mod = adjust / GetWindowSize().y / cam->get_orthographicSize();
            return Vector3{-mod, mod, 0.0f};
        }
    }
    return Vector3{0.0f, 0.0f, 0.0f};
}

// The clip range's size applies in each mode but None, so a ConstrainButDontClip panel also
// reports its range here and not the screen.
MorvaEngine::Vector2 UIPanel::GetViewSize() {
    if (mClipping != Clipping::None) return Vector2{mClipRange.z, mClipRange.w};
    return LiroTools::get_screenSize();
}

MorvaEngine::Vector2 UIPanel::GetWindowSize() {
    UIRoot* root = get_root();
    Vector2 size = LiroTools::get_screenSize();
    if (managed::IsAlive(root)) {
        // The factor is taken from the real screen height and applied to both axes, which keeps
        // the aspect: 1280 by 720 with a factor of 1.5 becomes 1920 by 1080.
        float adjust = root->GetPixelSizeAdjustment(Mathf::RoundToInt(size.y));
        size = size * adjust;
    }
    return size;
}

// --- Corners and sides ---

managed::Array<MorvaEngine::Vector3>* UIPanel::get_localCorners() {
    // The order is bottom left, top left, top right, bottom right in all branches, here and in
    // get_worldCorners.
    managed::Array<Vector3>* corners = PanelCorners();
    if (mClipping == Clipping::None) {
        managed::Array<Vector3>* world = get_worldCorners();
        Transform* wt = get_cachedTransform();
        // Converted in place: world is the shared buffer, so the world corners are gone once this
        // loop has run.
        for (int32_t i = 0; i < 4; ++i) world->Get()[i] = wt->InverseTransformPoint(world->Get()[i]);
        return world;
    }
    // The clip range holds a centre and a size, so half the size leads to the lower edge. A range
    // of (0, 0, 200, 100) with offset (10, 0) gives x from -90 to 110 and y from -50 to 50.
    float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
    float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
    float x1 = x0 + mClipRange.z;
    float y1 = y0 + mClipRange.w;
    Vector3* c = corners->Get();
    c[0] = Vector3{x0, y0, 0.0f};
    c[1] = Vector3{x0, y1, 0.0f};
    c[2] = Vector3{x1, y1, 0.0f};
    c[3] = Vector3{x1, y0, 0.0f};
    return corners;
}

// Takes the first source that applies: the clip region through the panel's transform, then the
// anchor camera's view, and with neither a screen-sized rectangle around the origin, moved to the
// panel's position when anchorOffset is set.
managed::Array<MorvaEngine::Vector3>* UIPanel::get_worldCorners() {
    managed::Array<Vector3>* corners = PanelCorners();
    Vector3* c = corners->Get();
    if (mClipping != Clipping::None) {
        float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
        float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
        float x1 = x0 + mClipRange.z;
        float y1 = y0 + mClipRange.w;
        Transform* wt = get_cachedTransform();
        c[0] = wt->TransformPoint(Vector3{x0, y0, 0.0f});
        c[1] = wt->TransformPoint(Vector3{x0, y1, 0.0f});
        c[2] = wt->TransformPoint(Vector3{x1, y1, 0.0f});
        c[3] = wt->TransformPoint(Vector3{x1, y0, 0.0f});
        return corners;
    }
    Camera* cam = get_anchorCamera();
    if (managed::IsAlive(cam)) {
        managed::Array<Vector3>* view = LiroTools::GetWorldCorners(cam, get_cameraRayDistance());
        // Copied into the shared buffer so that each branch returns the same array, which
        // get_localCorners then converts in place.
        for (int32_t i = 0; i < 4; ++i) c[i] = view->Get()[i];
        return corners;
    }
    Vector2 size = GetViewSize();
    float x0 = -0.5f * size.x, y0 = -0.5f * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    c[0] = Vector3{x0, y0, 0.0f};
    c[1] = Vector3{x0, y1, 0.0f};
    c[2] = Vector3{x1, y1, 0.0f};
    c[3] = Vector3{x1, y0, 0.0f};
    if (anchorOffset) {
        Vector3 pos = get_cachedTransform()->get_position();
        for (int32_t i = 0; i < 4; ++i) c[i] = c[i] + pos;
    }
    return corners;
}

// Returns edge midpoints, not corners: left, top, right, bottom. OnAnchor depends on that order,
// reading x from entries 0 and 2 and y from entries 3 and 1. With a relativeTo transform the
// points are in its local space, otherwise in world space.
managed::Array<MorvaEngine::Vector3>* UIPanel::GetSides(Transform* relativeTo) {
    if (mClipping != Clipping::None) {
        float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
        float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
        float x1 = x0 + mClipRange.z;
        float y1 = y0 + mClipRange.w;
        float hx = (x0 + x1) * 0.5f;
        float hy = (y0 + y1) * 0.5f;
        Transform* wt = get_cachedTransform();
        managed::Array<Vector3>* corners = PanelCorners();
        Vector3* c = corners->Get();
        c[0] = wt->TransformPoint(Vector3{x0, hy, 0.0f});
        c[1] = wt->TransformPoint(Vector3{hx, y1, 0.0f});
        c[2] = wt->TransformPoint(Vector3{x1, hy, 0.0f});
        c[3] = wt->TransformPoint(Vector3{hx, y0, 0.0f});
        if (managed::IsAlive(relativeTo)) MorvaEngine::TransformInverseTransformPoints(relativeTo, c, 4);
        return corners;
    }
    Camera* cam = get_anchorCamera();
    // The camera's sides are used just when anchorOffset asks for them to follow the panel's
    // position. Otherwise an unclipped panel leaves the answer to the base class.
    if (managed::IsAlive(cam) && anchorOffset) {
        managed::Array<Vector3>* sides = LiroTools::GetSides(cam, get_cameraRayDistance());
        Vector3 off = get_cachedTransform()->get_position();
        for (int32_t i = 0; i < 4; ++i) sides->Get()[i] = sides->Get()[i] + off;
        if (managed::IsAlive(relativeTo)) MorvaEngine::TransformInverseTransformPoints(relativeTo, sides->Get(), 4);
        return sides;
    }
    return UIRect::GetSides(relativeTo);
}

// --- Visibility ---

void UIPanel::UpdateTransformMatrix() {
    int32_t fc = FrameCount();
    // Computed at most once a frame, as the visibility tests call this for widget after widget. If
    // the panel's transform moves after the first call, the matrix stays as it was until the next
    // frame, unless something resets mMatrixFrame.
    if (mMatrixFrame == fc) return;
    mMatrixFrame = fc;
    worldToLocal = get_cachedTransform()->get_worldToLocalMatrix();
    // Half the view size around the clip centre. A size of (200, 100) centred on (15, 0) gives
    // mMin (-85, -50) and mMax (115, 50).
    Vector2 size = GetViewSize() * 0.5f;
    float x = mClipOffset.x + mClipRange.x;
    float y = mClipOffset.y + mClipRange.y;
    mMin = Vector2{x - size.x, y - size.y};
    mMax = Vector2{x + size.x, y + size.y};
}

// Compares the bounding box of the four points, in panel space, with the panel's rectangle.
// Touching an edge counts as visible, and a rotated quad whose box overlaps passes even if the
// quad itself does not. With mMax.x at 115, points spanning x from 120 to 160 are hidden. Alpha
// and clipping mode are left to the caller.
bool UIPanel::IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    UpdateTransformMatrix();
    a = worldToLocal.MultiplyPoint3x4(a);
    b = worldToLocal.MultiplyPoint3x4(b);
    c = worldToLocal.MultiplyPoint3x4(c);
    d = worldToLocal.MultiplyPoint3x4(d);
    float xMax = std::max({a.x, b.x, c.x, d.x}), yMax = std::max({a.y, b.y, c.y, d.y});
    float xMin = std::min({a.x, b.x, c.x, d.x}), yMin = std::min({a.y, b.y, c.y, d.y});
    if (xMax < mMin.x) return false;
    if (yMax < mMin.y) return false;
    if (xMin > mMax.x) return false;
    if (yMin > mMax.y) return false;
    return true;
}

bool UIPanel::IsVisible(Vector3 worldPos) {
    if (mAlpha < 0.001f) return false;
    // These modes cut nothing away, so any point counts as visible and the matrix need not be
    // updated.
    if (mClipping == Clipping::None || mClipping == Clipping::ConstrainButDontClip) return true;
    UpdateTransformMatrix();
    Vector3 pos = worldToLocal.MultiplyPoint3x4(worldPos);
    if (pos.x < mMin.x) return false;
    if (pos.y < mMin.y) return false;
    if (pos.x > mMax.x) return false;
    if (pos.y > mMax.y) return false;
    return true;
}

// A widget must lie within the rectangle of this panel and of each ancestor that clips; one miss
// is enough to hide it.
bool UIPanel::IsVisible(UIWidget* w) {
    UIPanel* p = this;
    managed::Array<Vector3>* corners = nullptr;
    Vector3 c[4];
    while (managed::IsAlive(p)) {
        // A panel that does not cut is passed over unless the widget wants to be hidden off
        // screen; then its view rectangle is tested as well.
        if ((p->mClipping == Clipping::None || p->mClipping == Clipping::ConstrainButDontClip) && !w->hideIfOffScreen) {
            p = p->mParentPanel.Get();
            continue;
        }
        if (corners == nullptr) {
            corners = w->get_worldCorners();
            // Read once, when the first panel needs them, and copied, so the walk up the parents
            // works on points that no later call can overwrite.
            for (int32_t i = 0; i < 4; ++i) c[i] = corners->Get()[i];
        }
        if (!p->IsVisible(c[0], c[1], c[2], c[3])) return false;
        p = p->mParentPanel.Get();
    }
    return true;
}

// Walks from this panel upwards and succeeds on reaching the widget's own panel. It gives up at
// the first panel without cumulative clipping. A missing widget, or one without a panel, gives
// false.
bool UIPanel::Affects(UIWidget* w) {
    if (!managed::IsAlive(w)) return false;
    UIPanel* expected = w->panel.Get();
    if (!managed::IsAlive(expected)) return false;
    for (UIPanel* p = this; managed::IsAlive(p); p = p->mParentPanel.Get()) {
        if (p == expected) return true;
        if (!p->get_hasCumulativeClipping()) return false;
    }
    return false;
}

void UIPanel::InvalidateClipping() {
    mResized = true;
    mMatrixFrame = -1;
    SuspendCulling();
    managed::List<UIPanel*>* list = get_list();
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i) {
        UIPanel* p = (*list)[i];
        // Recurses into direct child panels, found by scanning the registry, so the call reaches
        // nested panels at any depth. A nested panel's visible area depends on its ancestors, so
        // it has to be checked again too. Panels that are not registered are not reached.
        if (p != this && p->mParentPanel == this) p->InvalidateClipping();
    }
}

// --- Alpha ---

float UIPanel::CalculateFinalAlpha(int32_t frameID) {
    // Cached by frame ID, so many widgets asking in one frame climb the parent chain once. A
    // parent at 0.5 and an own alpha of 0.8 give 0.4. Setting mAlphaFrameID to -1 forces a new
    // answer within the frame.
    if (mAlphaFrameID != frameID) {
        mAlphaFrameID = frameID;
        UIRect* pt = get_parent();
        finalAlpha = managed::IsAlive(pt) ? pt->CalculateFinalAlpha(frameID) * mAlpha : mAlpha;
    }
    return finalAlpha;
}

void UIPanel::Invalidate(bool includeChildren) {
    // Dropped before the base class runs, so anything it asks for the alpha gets a fresh value.
    mAlphaFrameID = -1;
    UIRect::Invalidate(includeChildren);
}

// --- Constraining ---

MorvaEngine::Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max) {
    Vector4 cr = get_finalClipRegion();
    float offsetX = cr.z * 0.5f, offsetY = cr.w * 0.5f;
    Vector2 minRect{min.x, min.y}, maxRect{max.x, max.y};
    Vector2 minArea{cr.x - offsetX, cr.y - offsetY}, maxArea{cr.x + offsetX, cr.y + offsetY};
    // Content is kept clear of the faded border. A region 200 by 100 around the origin with
    // softness (10, 5) leaves an area from (-90, -45) to (90, 45).
    if (softBorderPadding && mClipping == Clipping::SoftClip) {
        minArea.x += mClipSoftness.x;
        minArea.y += mClipSoftness.y;
        maxArea.x -= mClipSoftness.x;
        maxArea.y -= mClipSoftness.y;
    }
    Vector2 off = LiroMath::ConstrainRect(minRect, maxRect, minArea, maxArea);
    return Vector3{off.x, off.y, 0.0f};
}

bool UIPanel::ConstrainTargetToBounds(Transform* target, Bounds& targetBounds, bool immediate) {
    Vector3 vMin = targetBounds.get_min(), vMax = targetBounds.get_max();
    float ps = 1.0f;
    if (mClipping == Clipping::None) {
        UIRoot* root = get_root();
        if (managed::IsAlive(root)) ps = root->get_pixelSizeAdjustment();
    }
    // An unclipped panel is measured against the screen in real pixels, so the bounds are divided
    // into that scale and the resulting offset is multiplied back. With ps at 2, a right edge at
    // 300 is tested as 150, and an overshoot of 10 moves the target by 20.
    if (ps != 1.0f) {
        vMin = vMin / ps;
        vMax = vMax / ps;
    }
    Vector3 offset = CalculateConstrainOffset(Vector2{vMin.x, vMin.y}, Vector2{vMax.x, vMax.y}) * ps;
    // A zero offset means the target already fits, and the method returns false without touching
    // it or its bounds.
    if (offset.get_sqrMagnitude() > 0.0f) {
        if (immediate) {
            target->set_localPosition(target->get_localPosition() + offset);
            // The caller's bounds follow the target here. In the spring branch they stay as they
            // were, because the target has not moved yet.
            targetBounds.set_center(targetBounds.get_center() + offset);
            // A spring still running from an earlier call would pull the target away from the
            // position just set.
            if (SpringPosition* sp = target->GetComponent<SpringPosition>()) sp->set_enabled(false);
        } else {
            SpringPosition* sp =
                SpringPosition::Begin(target->get_gameObject(), target->get_localPosition() + offset, 13.0f);
            sp->ignoreTimeScale = true;
            // The destination was built from the local position, so the spring has to work in
            // local space too.
            sp->worldSpace = false;
        }
        return true;
    }
    return false;
}

bool UIPanel::ConstrainTargetToBounds(Transform* target, bool immediate) {
    // Measured relative to this panel's transform, which is the space the clip region is given in.
    // The bounds are a local here, so a caller wanting them updated uses the other overload.
    Bounds bounds = LiroMath::CalculateRelativeWidgetBounds(get_cachedTransform(), target);
    return ConstrainTargetToBounds(target, bounds, immediate);
}

UIPanel* UIPanel::Find(Transform* trans, bool createIfMissing, int32_t layer) {
    // The search result can be null, and without createIfMissing that null goes back to the
    // caller.
    UIPanel* panel = LiroTools::FindInParents<UIPanel>(trans);
    if (panel == nullptr && createIfMissing) panel = LiroTools::CreateUI(trans, false, layer);
    return panel;
}

// --- Anchoring and SetRect ---

void UIPanel::OnAnchor() {
    // Anchoring a panel means resizing its clip region; an unclipped panel has none to fit.
    if (mClipping == Clipping::None) return;
    Transform* trans = get_cachedTransform();
    Transform* parent = trans->get_parent();
    Vector2 size = GetViewSize();
    Vector2 offset{trans->get_localPosition().x, trans->get_localPosition().y};
    float lt, bt, rt, tt;

    auto fromSides = [](const Vector3* s, AnchorPoint* ap, bool horizontal) {
        // Takes a point between two opposite sides by the relative part and adds the absolute
        // part. With left at -100 and right at 100, relative 1 and absolute -10 give 90.
        return (horizontal ? LiroMath::Lerp(s[0].x, s[2].x, ap->relative)
                           : LiroMath::Lerp(s[3].y, s[1].y, ap->relative)) +
               static_cast<float>(ap->absolute);
    };
    // With one target for all four edges its sides are fetched once and reused, where the other
    // branch fetches them edge by edge.
    if (leftAnchor->target == bottomAnchor->target && leftAnchor->target == rightAnchor->target &&
        leftAnchor->target == topAnchor->target) {
        managed::Array<Vector3>* sides = leftAnchor->GetSides(parent);
        if (sides != nullptr) {
            lt = fromSides(sides->Get(), leftAnchor, true);
            rt = fromSides(sides->Get(), rightAnchor, true);
            bt = fromSides(sides->Get(), bottomAnchor, false);
            tt = fromSides(sides->Get(), topAnchor, false);
        } else {
            // A target without sides is a single point, so the relative parts have nothing to
            // divide and the absolute parts alone spread the edges around it.
            Vector3 pos = GetLocalPos(leftAnchor, parent);
            lt = pos.x + static_cast<float>(leftAnchor->absolute);
            bt = pos.y + static_cast<float>(bottomAnchor->absolute);
            rt = pos.x + static_cast<float>(rightAnchor->absolute);
            tt = pos.y + static_cast<float>(topAnchor->absolute);
        }
    } else {
        auto edge = [&](AnchorPoint* ap, bool horizontal, float current) -> float {
            // An edge without a target takes the value passed in as its current place, so a panel
            // may be anchored on some edges and not on others.
            if (!ap->target) return current;
            managed::Array<Vector3>* sides = ap->GetSides(parent);
            if (sides != nullptr) return fromSides(sides->Get(), ap, horizontal);
            Vector3 pos = GetLocalPos(ap, parent);
            return (horizontal ? pos.x : pos.y) + static_cast<float>(ap->absolute);
        };
        lt = edge(leftAnchor, true, mClipRange.x - 0.5f * size.x);
        rt = edge(rightAnchor, true, mClipRange.x + 0.5f * size.x);
        bt = edge(bottomAnchor, false, mClipRange.y - 0.5f * size.y);
        tt = edge(topAnchor, false, mClipRange.y + 0.5f * size.y);
    }

    // The edges so far are in the parent's space, while the base clip region is measured from the
    // panel and before the clip offset, so both are taken out. With the panel at x 20 and a clip
    // offset of 30, edges at -100 and 100 become -150 and 50: centre -50, width 200.
    lt -= offset.x + mClipOffset.x;
    rt -= offset.x + mClipOffset.x;
    bt -= offset.y + mClipOffset.y;
    tt -= offset.y + mClipOffset.y;
    float newX = Mathf::Lerp(lt, rt, 0.5f);
    float newY = Mathf::Lerp(bt, tt, 0.5f);
    float w = rt - lt;
    float h = tt - bt;
    // The region is never narrower than 2 units or than the softness, even if the anchors cross
    // and the width comes out negative.
    float minX = std::max(2.0f, mClipSoftness.x);
    float minY = std::max(2.0f, mClipSoftness.y);
    if (w < minX) w = minX;
    if (h < minY) h = minY;
    // Going through the setter drops changes within its tolerance, so anchoring to something that
    // stands still does not suspend culling or call listeners.
    set_baseClipRegion(Vector4{newX, newY, w, h});
}

void UIPanel::SetRect(float x, float y, float width, float height) {
    // Rounded to the nearest whole number, then down to an even one, so that half the size is
    // whole as well: 101.4 becomes 101, then 100. The smallest result is 2.
    int32_t finalWidth = (Mathf::FloorToInt(width + 0.5f) >> 1) << 1;
    int32_t finalHeight = (Mathf::FloorToInt(height + 0.5f) >> 1) << 1;
    if (finalWidth < 2) finalWidth = 2;
    if (finalHeight < 2) finalHeight = 2;
    set_baseClipRegion(Vector4{std::floor(x + 0.5f), std::floor(y + 0.5f), static_cast<float>(finalWidth),
                               static_cast<float>(finalHeight)});
    if (get_isAnchored()) {
        Transform* parent = get_cachedTransform()->get_parent();
        if (leftAnchor->target) leftAnchor->SetHorizontal(parent, x);
        if (rightAnchor->target) rightAnchor->SetHorizontal(parent, x + width);
        if (bottomAnchor->target) bottomAnchor->SetVertical(parent, y);
        if (topAnchor->target) topAnchor->SetVertical(parent, y + height);
    }
}

// --- Life cycle ---

void UIPanel::Awake() {
    mGo = get_gameObject();
    mTrans = get_transform();
    mHalfPixelOffset = false;
    MorvaEngine::RuntimePlatform platform = MorvaEngine::Application::get_platform();
    if (platform == MorvaEngine::RuntimePlatform::WindowsPlayer ||
        platform == MorvaEngine::RuntimePlatform::WindowsWebPlayer ||
        platform == MorvaEngine::RuntimePlatform::XBOX360 || platform == MorvaEngine::RuntimePlatform::WindowsEditor) {
        System::String* version = MorvaEngine::SystemInfo::get_graphicsDeviceVersion();
        // Direct3D 9 class hardware places pixel centres on whole coordinates, so geometry there
        // needs a half-pixel shift to line up with texels. Shader level 40 and above, or another
        // graphics interface, leaves the flag off.
        mHalfPixelOffset = MorvaEngine::SystemInfo::get_graphicsShaderLevel() < 40 && version != nullptr &&
                           version->ToUTF8().find("Direct3D") != std::string::npos;
    }
}

void UIPanel::OnEnable() {
    // Draw calls were given up in OnDisable, so a panel that is enabled again has to build all of
    // them anew.
    mRebuild = true;
    mMatrixFrame = -1;
    mAlphaFrameID = -1;
    OnStart();
    UIRect::OnEnable();
    // Reset a second time, so that a matrix computed during OnStart or the base class's enabling
    // is not kept for the rest of the frame.
    mMatrixFrame = -1;
}

void UIPanel::FindParent() {
    Transform* parent = get_cachedTransform()->get_parent();
    // The search starts at the parent object; starting at the panel's own object would find the
    // panel itself and make it its own parent.
    mParentPanel = managed::IsAlive(parent) ? LiroTools::FindInParents<UIPanel>(parent->get_gameObject()) : nullptr;
}

void UIPanel::OnInit() {
    managed::List<UIPanel*>* list = get_list();
    // Registration happens once: a repeated call leaves here, so the registry holds no duplicates
    // and the panel is not updated twice in a pass.
    if (list->Contains(this)) return;
    UIRect::OnInit();
    // Must come before the body test below, which relies on mParentPanel to tell a root panel from
    // a nested one.
    FindParent();
    // A root panel seen by a 3D UI camera gets a kinematic body: colliders under one move cheaply,
    // where moving static colliders would not.
    if (!managed::IsAlive(get_rigidbody()) && !mParentPanel) {
        Camera* cam = get_anchorCamera();
        UICamera* uiCam = managed::IsAlive(cam) ? cam->get_gameObject()->GetComponent<UICamera>() : nullptr;
        if (uiCam != nullptr &&
            (uiCam->eventType == UICamera::EventType::World_3D || uiCam->eventType == UICamera::EventType::UI_3D)) {
            // A world without physics makes no body.
            auto* rb = get_gameObject()->AddComponent<MorvaEngine::Rigidbody>();
            if (managed::IsAlive(rb)) {
                // Kinematic and without gravity, so physics does not move the panel; its transform
                // stays in the hands of the interface code.
                rb->set_isKinematic(true);
                rb->set_useGravity(false);
            }
        }
    }
    mRebuild = true;
    mMatrixFrame = -1;
    mAlphaFrameID = -1;
    list->Add(this);
    // Added at the end and then sorted, so a panel of low depth takes its place before the next
    // update.
    SortPanels(list);
}

// Recorded here so that UpdateLayers sees just later changes of the object's layer.
void UIPanel::OnStart() { mLayer = get_cachedGameObject()->get_layer(); }

void UIPanel::OnDisable() {
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) {
        UIDrawCall* dc = (*drawCalls)[i];
        // While playing this returns the draw call to the pool, from where another panel can take
        // it.
        if (managed::IsAlive(dc)) UIDrawCall::Destroy(dc);
    }
    drawCalls->Clear();
    managed::List<UIPanel*>* list = get_list();
    list->Remove(this);
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    // With the last panel gone nothing draws, so the pooled draw calls are released too. Clearing
    // the frame number lets a panel enabled later in the same frame still get its update.
    if (list->get_Count() == 0) {
        UIDrawCall::ReleaseAll();
        s_panelUpdateFrame = -1;
    }
    UIRect::OnDisable();
}

void UIPanel::ParentHasChanged() {
    UIRect::ParentHasChanged();
    // A new parent object can mean a new parent panel, and with it another clip count and other
    // ancestors in the visibility tests.
    FindParent();
}

// --- The per-frame update ---

void UIPanel::LateUpdate() {
    // Each enabled panel gets this callback, but the first one in a frame does the work for all
    // and the rest return here.
    if (s_panelUpdateFrame == FrameCount()) return;
    s_panelUpdateFrame = FrameCount();
    UpdateAll();
}

void UIPanel::UpdateAll() {
    managed::List<UIPanel*>* list = get_list();
    int32_t count = list->get_Count();
    // Updating a panel can run callbacks that disable others, so the index is held against the
    // present count as well as the one at the start.
    for (int32_t i = 0; i < count && i < list->get_Count(); ++i) (*list)[i]->UpdateSelf();
    // The next free queue number. Two automatic panels with 2 and 3 draw calls start at 3000 and
    // 3002 and leave 3005 for the next.
    int32_t rq = 3000;
    count = list->get_Count();
    for (int32_t i = 0; i < count && i < list->get_Count(); ++i) {
        UIPanel* p = (*list)[i];
        if (p->renderQueue == RenderQueue::Automatic) {
            // Set before UpdateDrawCalls, which numbers the draw calls from it.
            p->startingRenderQueue = rq;
            p->UpdateDrawCalls();
            rq += p->drawCalls->get_Count();
        } else if (p->renderQueue == RenderQueue::StartAt) {
            p->UpdateDrawCalls();
            // A fixed start can push later automatic panels up but not pull them back: a start of
            // 3010 with 4 draw calls moves a lower rq to 3014.
            if (p->drawCalls->get_Count() != 0) rq = std::max(rq, p->startingRenderQueue + p->drawCalls->get_Count());
        } else {
            p->UpdateDrawCalls();
            // All draw calls of such a panel share one queue number, so it takes up a single place
            // however many there are.
            if (p->drawCalls->get_Count() != 0) rq = std::max(rq, p->startingRenderQueue + 1);
        }
    }
}

void UIPanel::UpdateSelf() {
    // Read once, so the culling decision in UpdateWidgets uses one time for the whole panel.
    mUpdateTime = RealTime::get_time();
    UpdateTransformMatrix();
    UpdateLayers();
    UpdateWidgets();
    if (mRebuild) {
        // Cleared before the rebuild, so a request raised while it runs survives to the next
        // frame.
        mRebuild = false;
        FillAllDrawCalls();
    } else {
        for (int32_t i = 0; i < drawCalls->get_Count();) {
            UIDrawCall* dc = (*drawCalls)[i];
            // Without a rebuild, just the draw calls marked dirty are refilled. One left without
            // vertices is destroyed and removed, and the index stays put because the next draw
            // call has moved into its slot.
            if (dc->isDirty && !FillDrawCall(dc)) {
                UIDrawCall::Destroy(dc);
                drawCalls->RemoveAt(i);
                continue;
            }
            ++i;
        }
    }
    // Done last, when the widgets added since the previous frame have had their geometry updated.
    if (mUpdateScroll) {
        mUpdateScroll = false;
        auto* sv = GetComponent<UIScrollView>();
        if (managed::IsAlive(sv)) sv->UpdateScrollbars();
    }
}

void UIPanel::UpdateLayers() {
    int32_t layer = get_cachedGameObject()->get_layer();
    if (mLayer == layer) return;
    mLayer = layer;
    for (int32_t i = 0, n = widgets->get_Count(); i < n; ++i) {
        UIWidget* w = (*widgets)[i];
        // Limited to widgets whose parent rect is this panel; the others are not changed from this
        // loop.
        if (managed::IsAlive(w) && w->get_parent() == this) w->get_gameObject()->set_layer(mLayer);
    }
    ResetAnchors();
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) (*drawCalls)[i]->get_gameObject()->set_layer(mLayer);
}

void UIPanel::UpdateWidgets() {
    // While culling is suspended, widgets are treated as visible, which spares the repeated hiding
    // and showing of widgets during a drag.
    bool forced = !cullWhileDragging && mCullTime > mUpdateTime;
    if (mForced != forced) {
        mForced = forced;
        // When suspension starts or ends, unmoved widgets need a new answer too, so this pass
        // checks them all in full.
        mResized = true;
    }
    bool clipped = get_hasCumulativeClipping();
    bool changed = false;
    // The frame cannot change inside this loop; a widget removed by a callback shortens the list.
    const int32_t frame = FrameCount();
    for (int32_t i = 0, n = widgets->get_Count(); i < n && i < widgets->get_Count(); ++i) {
        UIWidget* w = (*widgets)[i];
        // Skips widgets that have since moved to another panel or are disabled, though they still
        // stand in this list.
        if (w->panel.Get() != this || !MorvaEngine::BehaviourEnabled(w)) continue;
        // A widget whose inputs are as they were (most of a screen's each frame) is answered without the two full
        // steps below, which for it would only find that nothing moved or changed.
        if (!mResized && !s_fullWidgetChecks && w->UpdateIfUnchanged(frame, widgetsAreStatic)) continue;
        if (w->UpdateTransform(frame) || mResized) {
            bool vis = forced || w->CalculateCumulativeAlpha(frame) > 0.001f;
            // The corner test is the costly part, so it runs just when culling is not suspended
            // and either some panel clips or the widget hides itself off screen.
            w->UpdateVisibility(vis, forced || ((clipped || w->hideIfOffScreen) ? IsVisible(w) : true));
        }
        // Changed geometry marks the widget's draw call for refilling. A widget without one looks
        // for a match, which may turn on mRebuild; from then on the remaining widgets need no
        // marking, as all draw calls are built anew.
        if (w->UpdateGeometry(frame)) {
            changed = true;
            if (!mRebuild) {
                if (w->drawCall)
                    w->drawCall->isDirty = true;
                else
                    FindDrawCall(w);
            }
        }
    }
    if (changed && onGeometryUpdated != nullptr) onGeometryUpdated->Invoke();
    mResized = false;
}

// Finds the draw call whose depth range can take the widget. The range reaches from just after the
// previous draw call's end to just before the next one's start: with draw calls at depths 0-2, 5-7
// and 10-12, the middle one accepts 3 to 9. The outer two are open towards their ends.
UIDrawCall* UIPanel::FindDrawCall(UIWidget* w) {
    MorvaEngine::Material* mat = w->get_material();
    MorvaEngine::Texture* tex = w->get_mainTexture();
    int32_t depth = w->get_depth();
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) {
        UIDrawCall* dc = (*drawCalls)[i];
        int32_t dcStart = i == 0 ? INT32_MIN : (*drawCalls)[i - 1]->depthEnd + 1;
        int32_t dcEnd = i + 1 == n ? INT32_MAX : (*drawCalls)[i + 1]->depthStart - 1;
        if (dcStart <= depth && dcEnd >= depth) {
            if (managed::Ref<MorvaEngine::Material>(dc->get_baseMaterial()) == mat &&
                managed::Ref<MorvaEngine::Texture>(dc->get_mainTexture()) == tex) {
                // A hidden widget causes no rebuild and gets no draw call.
                if (w->get_isVisible()) {
                    w->drawCall = dc;
                    if (w->get_hasVertices()) dc->isDirty = true;
                    return dc;
                }
            } else {
                // Another material or texture at this depth has to split the batch, which needs a
                // full rebuild.
                mRebuild = true;
            }
            return nullptr;
        }
    }
    // Also reached when the panel has no draw calls yet, so the first widget added brings about
    // the first build.
    mRebuild = true;
    return nullptr;
}

void UIPanel::FillAllDrawCalls() {
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) UIDrawCall::Destroy((*drawCalls)[i]);
    drawCalls->Clear();
    managed::Ref<MorvaEngine::Material> mat;
    managed::Ref<MorvaEngine::Texture> tex;
    managed::Ref<MorvaEngine::Shader> sdr;
    UIDrawCall* dc = nullptr;
    int32_t count = 0;
    // Batches are formed from neighbours in the list, so the order must be settled before the loop
    // starts.
    if (mSortWidgets) SortWidgets();

    auto flush = [&]() {
        drawCalls->Add(dc);
        // Moves the collected vertices into the mesh and empties the lists, which is why a later
        // FillDrawCall can write into them from the start.
        dc->UpdateGeometry(count);
        dc->onRender = mOnRender;
        // Reset so that the callbacks of one batch are not carried over to the next draw call.
        mOnRender = nullptr;
        count = 0;
        dc = nullptr;
    };
    for (int32_t i = 0; i < widgets->get_Count(); ++i) {
        UIWidget* w = (*widgets)[i];
        if (!w->get_isVisible() || !w->get_hasVertices()) {
            w->drawCall = nullptr;
            continue;
        }
        MorvaEngine::Material* mt = w->get_material();
        MorvaEngine::Texture* tx = w->get_mainTexture();
        MorvaEngine::Shader* sd = w->get_shader();
        // Any change of material, texture or shader closes the batch. Widgets using A, A, B, A
        // give three draw calls, not two, because joining the last A to the first would change
        // what is drawn over what.
        if (!(mat == mt) || !(tex == tx) || !(sdr == sd)) {
            if (dc != nullptr && dc->verts->size != 0) flush();
            mat = mt;
            tex = tx;
            sdr = sd;
        }
        if (!mat && !sdr && !tex) continue;
        if (dc == nullptr) {
            dc = UIDrawCall::Create(this, mat.Get(), tex.Get(), sdr.Get());
            dc->depthStart = w->get_depth();
            dc->depthEnd = dc->depthStart;
            dc->panel = this;
        } else {
            int32_t rd = w->get_depth();
            // The span of depths in this batch, which FindDrawCall uses to place new widgets and
            // RemoveWidget uses to tell whether an end of it has gone.
            if (rd < dc->depthStart) dc->depthStart = rd;
            if (rd > dc->depthEnd) dc->depthEnd = rd;
        }
        w->drawCall = dc;
        ++count;
        if (generateNormals)
            w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, dc->norms, dc->tans);
        else
            w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, nullptr, nullptr);
        // Callbacks of all widgets in the batch are combined into one, which the flush hands to
        // the draw call.
        if (UIDrawCallOnRenderCallback* cb = w->get_onRender(); cb != nullptr)
            mOnRender = managed::Combine(mOnRender, cb);
    }
    if (dc != nullptr && dc->verts->size != 0)
        flush();
    else if (dc != nullptr)
        UIDrawCall::Destroy(dc);  // a draw call that received nothing would stay out of every list
}

bool UIPanel::FillDrawCall(UIDrawCall* dc) {
    // False tells UpdateSelf to take the draw call out of the panel's list.
    if (!managed::IsAlive(dc)) return false;
    dc->isDirty = false;
    int32_t count = 0;
    for (int32_t i = 0; i < widgets->get_Count();) {
        UIWidget* w = (*widgets)[i];
        // The draw call is alive, so only a widget that names it can be its widget; the liveness test
        // (one lookup per widget) runs for those, not for every widget of every dirty draw call.
        if (w == nullptr || (w->drawCall.Get() == dc && !managed::IsAlive(w))) {
            widgets->RemoveAt(i);
            continue;
        }
        if (w->drawCall.Get() == dc) {
            if (w->get_isVisible() && w->get_hasVertices()) {
                ++count;
                if (generateNormals)
                    w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, dc->norms, dc->tans);
                else
                    w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, nullptr, nullptr);
                if (UIDrawCallOnRenderCallback* cb = w->get_onRender(); cb != nullptr)
                    mOnRender = managed::Combine(mOnRender, cb);
            } else {
                // A widget that was hidden or lost its vertices lets go here, so it must find a
                // draw call again when it comes back.
                w->drawCall = nullptr;
            }
        }
        ++i;
    }
    // The lists were empty when the loop began, so any size here comes from widgets written in
    // this pass.
    if (dc->verts->size != 0) {
        dc->UpdateGeometry(count);
        dc->onRender = mOnRender;
        mOnRender = nullptr;
        return true;
    }
    return false;
}

void UIPanel::UpdateDrawCalls() {
    Transform* trans = get_cachedTransform();
    bool isUI = get_usedForUI();
    if (mClipping != Clipping::None) {
        drawCallClipRange = get_finalClipRegion();
        // The draw calls get half sizes: a region of (15, 0, 200, 100) becomes (15, 0, 100, 50).
        drawCallClipRange.z *= 0.5f;
        drawCallClipRange.w *= 0.5f;
    } else {
        drawCallClipRange = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    }
    int32_t w = MorvaEngine::Screen::get_width();
    int32_t h = MorvaEngine::Screen::get_height();
    // A size of zero, as with an unclipped panel, is replaced by half the screen: 1280 by 720
    // gives 640 and 360. Each axis is handled by itself.
    if (drawCallClipRange.z == 0.0f) drawCallClipRange.z = static_cast<float>(w) * 0.5f;
    if (drawCallClipRange.w == 0.0f) drawCallClipRange.w = static_cast<float>(h) * 0.5f;
    if (get_halfPixelOffset()) {
        drawCallClipRange.x -= 0.5f;
        drawCallClipRange.y += 0.5f;
    }
    Vector3 pos;
    if (isUI) {
        Transform* parent = trans->get_parent();
        pos = trans->get_localPosition();
        if (mClipping != Clipping::None) {
            // A clipped panel, such as a scrolled list, can rest between whole units. Rounding is
            // done in local space, before the parent's transform, so 10.4 draws at 10; the panel's
            // own transform is not changed.
            pos.x = static_cast<float>(Mathf::RoundToInt(pos.x));
            pos.y = static_cast<float>(Mathf::RoundToInt(pos.y));
        }
        if (managed::IsAlive(parent)) pos = parent->TransformPoint(pos);
        pos = pos + get_drawCallOffset();
    } else {
        pos = trans->get_position();
    }
    MorvaEngine::Quaternion rot = trans->get_rotation();
    // The draw call's object is expected to have no parent, so the panel's world scale can serve
    // as its local scale.
    Vector3 scale = trans->get_lossyScale();
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) {
        UIDrawCall* dc = (*drawCalls)[i];
        Transform* t = dc->get_cachedTransform();
        // A panel that stayed where it was leaves its draw calls as they stand: each set told every component of the
        // draw call's object that it had moved, three times a draw call each frame.
        if (!DrawCallAlreadyPlaced(t, pos, rot, scale)) {
            t->set_position(pos);
            t->set_rotation(rot);
            t->set_localScale(scale);
        }
        // Later draw calls get higher numbers and so draw over earlier ones; in Explicit mode they
        // share one number.
        dc->set_renderQueue(renderQueue == RenderQueue::Explicit ? startingRenderQueue : startingRenderQueue + i);
        dc->alwaysOnScreen =
            alwaysOnScreen && (mClipping == Clipping::None || mClipping == Clipping::ConstrainButDontClip);
        dc->set_sortingOrder(mSortingOrder);
        dc->clipTexture = mClipTexture;
    }
}

// --- The widget list ---

void UIPanel::AddWidget(UIWidget* w) {
    // Lets UpdateSelf refresh the scrollbars once per frame, however many widgets were added.
    mUpdateScroll = true;
    if (widgets->get_Count() == 0) {
        widgets->Add(w);
    } else if (mSortWidgets) {
        widgets->Add(w);
        // Sorting here also clears the flag, so the following additions can rely on an ordered
        // list and search it.
        SortWidgets();
    } else if (UIWidget::PanelCompareFunc(w, (*widgets)[0]) == -1) {
        widgets->Insert(0, w);
    } else {
        // The list is in depth order (a depth change takes the widget out and puts it back in), so the
        // widgets deeper than this one are a run at its end, each of which the walk back from the end
        // would pass: they are skipped by halving. A list of 6,000 built row by row compared about 18
        // million pairs.
        const int32_t depth = w->get_depth();
        // Widgets from index deeper onwards lie deeper than the new one, and those before lo do
        // not. With depths 1, 1, 2, 5, 7 and a new depth 2 the probes are indices 2, 4 and 3,
        // ending at 3.
        int32_t deeper = widgets->get_Count();
        for (int32_t lo = 0; lo < deeper;) {
            const int32_t mid = lo + (deeper - lo) / 2;
            if ((*widgets)[mid]->get_depth() > depth)
                deeper = mid;
            else
                lo = mid + 1;
        }
        // Within its own depth the widget goes before each widget without a material and each with another
        // material of a higher instance ID (UIWidget::PanelCompareFunc), so its own material is read once and a
        // run of widgets sharing one material is decided by its first: a row of a long list puts its labels and
        // sprites past the other rows' widgets of its depth, which read their materials one by one.
        MorvaEngine::Material* own = w->get_material();
        // A widget without a material stays at this position, behind all others of its depth.
        int32_t at = deeper;
        if (managed::IsAlive(own)) {
            const int32_t ownID = own->GetInstanceID();
            MorvaEngine::Material* passed = nullptr;  // the material of the last widget gone past, if any
            bool passedAny = false;
            // Walks back through the widgets of equal depth. With an own material ID of 20 and
            // neighbours 10, 30, 30, it passes both 30s and stops behind the 10. Meeting its own
            // material also stops it, so widgets sharing one stay together.
            for (; at > 0; --at) {
                UIWidget* other = (*widgets)[at - 1];
                if (other->get_depth() < depth) break;
                MorvaEngine::Material* theirs = other->get_material();
                if (passedAny && theirs == passed) continue;
                if (managed::IsAlive(theirs) && (theirs == own || !(ownID < theirs->GetInstanceID()))) break;
                passed = theirs;
                // Needed because a null material is a valid value to have passed; without the
                // flag, "none passed yet" and "passed one without a material" would look alike.
                passedAny = true;
            }
        }
        widgets->Insert(at, w);
    }
    // Either joins the widget to a fitting draw call or asks for a rebuild, so the returned value
    // is not needed here.
    FindDrawCall(w);
}

void UIPanel::RemoveWidget(UIWidget* w) {
    // Found by identity: the list's own Remove calls each passed widget's engine-object Equals, and hiding a long list
    // takes its thousands of widgets out one by one (a third of a second for the item box's 300 rows).
    int32_t index = -1;
    for (int32_t i = 0, n = widgets->get_Count(); i < n; ++i) {
        if ((*widgets)[i] == w) {
            index = i;
            break;
        }
    }
    // A widget not in this list is left untouched, including its link to a draw call.
    if (index < 0) return;
    widgets->RemoveAt(index);
    if (w->drawCall) {
        int32_t depth = w->get_depth();
        // Losing a widget at either end may shrink the depth range. For a range of 2 to 6,
        // removing depth 2 or 6 forces a rebuild, while removing depth 4 just refills the one draw
        // call.
        if (depth == w->drawCall->depthStart || depth == w->drawCall->depthEnd) mRebuild = true;
        w->drawCall->isDirty = true;
        w->drawCall = nullptr;
    }
}

// When on, UpdateWidgets no longer takes the short path for unchanged widgets, so the results of
// both can be compared.
void UIPanel::SetFullWidgetChecks(bool full) { s_fullWidgetChecks = full; }

void UIPanel::SortWidgets() {
    mSortWidgets = false;
    widgets->Sort([](UIWidget* a, UIWidget* b) { return UIWidget::PanelCompareFunc(a, b); });
}

// Refills the existing draw calls without regrouping them, for changes such as alpha that alter
// vertices but not the batches.
void UIPanel::SetDirty() {
    for (int32_t i = 0, n = drawCalls->get_Count(); i < n; ++i) (*drawCalls)[i]->isDirty = true;
    Invalidate(true);
}

void UIPanel::Refresh() {
    mRebuild = true;
    // Clearing the frame number gets past the once-a-frame test, so the update happens now. It
    // goes through the first registered panel but covers all of them, and LateUpdate then records
    // the frame, so it is not repeated later in it.
    s_panelUpdateFrame = -1;
    managed::List<UIPanel*>* list = get_list();
    if (list->get_Count() > 0) (*list)[0]->LateUpdate();
}

MORVA_BIND(UIPanelOnGeometryUpdated) {}
MORVA_BIND(UIPanelOnClippingMoved) {}

MORVA_BIND(UIPanel) {
    using namespace managed;
    using V3 = MorvaEngine::Vector3;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // Public to scripts but left out of serialization, because these values are built or hooked up
    // while running.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(onGeometryUpdated, kRunTime);
    MORVA_FIELD(showInPanelTool);
    MORVA_FIELD(generateNormals);
    MORVA_FIELD(widgetsAreStatic);
    MORVA_FIELD(cullWhileDragging);
    MORVA_FIELD(alwaysOnScreen);
    MORVA_FIELD(anchorOffset);
    MORVA_FIELD(softBorderPadding);
    MORVA_FIELD(renderQueue);
    MORVA_FIELD(startingRenderQueue);
    MORVA_FIELD(widgets, kRunTime);
    MORVA_FIELD(drawCalls, kRunTime);
    MORVA_FIELD(worldToLocal, kRunTime);
    MORVA_FIELD(drawCallClipRange, kRunTime);
    MORVA_FIELD(onClipMove, kRunTime);
    // Private fields that are still saved. Loading fills them directly, without the setters and
    // their flags, so OnEnable and OnInit raise the rebuild flag and reset the caches themselves.
    MORVA_FIELD(mClipTexture, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mAlpha, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mClipping, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mClipRange, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mClipSoftness, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDepth, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSortingOrder, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mClipOffset, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_GETTER(list);
    MORVA_METHOD(CompareFunc);
    MORVA_GETTER(nextUnusedDepth);
    MORVA_PROPERTY(depth);
    MORVA_PROPERTY(sortingOrder);
    MORVA_PROPERTY(alpha, kVirtual);
    MORVA_PROPERTY(clipping);
    MORVA_PROPERTY(clipTexture);
    MORVA_PROPERTY(clipOffset);
    MORVA_PROPERTY(baseClipRegion);
    MORVA_PROPERTY(clipRange);
    MORVA_PROPERTY(clipSoftness);
    MORVA_GETTER(finalClipRegion);
    MORVA_GETTER(clipCount);
    MORVA_GETTER(hasClipping);
    MORVA_GETTER(hasCumulativeClipping);
    MORVA_GETTER(clipsChildren);
    MORVA_GETTER(parentPanel);
    MORVA_GETTER(halfPixelOffset);
    MORVA_GETTER(usedForUI);
    MORVA_GETTER(drawCallOffset);
    MORVA_GETTER(width);
    MORVA_GETTER(height);
    MORVA_METHOD(GetViewSize);
    MORVA_METHOD(GetWindowSize);
    // Overloads are registered with their signatures, since the name alone does not say which one
    // is meant.
    MORVA_OVERLOAD(IsVisible, (bool(V3)));
    MORVA_OVERLOAD(IsVisible, (bool(V3, V3, V3, V3)));
    MORVA_OVERLOAD(IsVisible, (bool(UIWidget*)));
    MORVA_METHOD(Affects);
    MORVA_METHOD(UpdateTransformMatrix);
    MORVA_METHOD(InvalidateClipping);
    MORVA_METHOD(CalculateConstrainOffset, kVirtual);
    MORVA_OVERLOAD(ConstrainTargetToBounds, (bool(Transform*, Bounds&, bool)));
    MORVA_OVERLOAD(ConstrainTargetToBounds, (bool(Transform*, bool)));
    MORVA_OVERLOAD(Find, (UIPanel * (Transform*)));
    MORVA_OVERLOAD(Find, (UIPanel * (Transform*, bool)));
    MORVA_OVERLOAD(Find, (UIPanel * (Transform*, bool, int32_t)));
    MORVA_METHOD(AddWidget);
    MORVA_METHOD(RemoveWidget);
    MORVA_METHOD(SortWidgets);
    MORVA_METHOD(FindDrawCall);
    MORVA_METHOD(SetDirty);
    MORVA_METHOD(RebuildAllDrawCalls);
    MORVA_METHOD(Refresh);
    MORVA_METHOD(Awake);
    MORVA_METHOD(LateUpdate);
}
