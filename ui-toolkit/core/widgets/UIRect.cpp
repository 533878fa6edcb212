/*
 * Turns anchors into edge positions and keeps the links between parent and child rects.
 * ResetAnchors looks up the rect or camera behind each target and raises mAnchorsCached; the
 * methods that need those lookups call it themselves while the flag is down. Update then brings
 * the target rects up to date and lets the subclass place itself in OnAnchor, with mUpdateFrame
 * marking the frame already handled. The parent is searched for lazily, OnInit enters the rect in
 * its parent's child list, and OnDisable takes it out again. Rects without a camera return their
 * sides in one shared array, which the next such call overwrites.
 */
#include "ui-toolkit/core/widgets/UIRect.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"

using MorvaEngine::Mathf;

namespace {
managed::StaticRoot<managed::Array<MorvaEngine::Vector3>> s_rectSides;
}  // namespace

// --- AnchorPoint ---

void UIRectAnchorPoint::Set(float rel, float abs) {
    relative = rel;
    // Halves round upwards, not away from zero: 2.5 becomes 3, but -2.5 becomes -2.
    absolute = Mathf::FloorToInt(abs + 0.5f);
}

void UIRectAnchorPoint::Set(Transform* t, float rel, float abs) {
    // Only the target changes here; rect and targetCam still belong to the previous target until
    // the owning rect runs ResetAnchors.
    target = t;
    Set(rel, abs);
}

void UIRectAnchorPoint::SetToNearest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2) {
    float a0 = std::fabs(abs0), a1 = std::fabs(abs1), a2 = std::fabs(abs2);
    // Magnitudes pick the candidate, but the signed offset is stored: offsets 5, -2 and 9 choose
    // rel1 with -2. For 7, -3 and 3 the last two tie, so rel2 is taken with 3.
    if (a0 < a1 && a0 < a2)
        Set(rel0, abs0);
    else if (a1 < a0 && a1 < a2)
        Set(rel1, abs1);
    else
        Set(rel2, abs2);
}

void UIRectAnchorPoint::SetHorizontal(Transform* parent, float localPos) {
    // rect is filled in by ResetAnchors, so that must have run since the target was last changed.
    if (rect) {
        managed::Array<Vector3>* sides = rect->GetSides(parent);
        // Index 0 is the left side and 2 the right. With sides at 100 and 300 and relative 0.5 the
        // target position is 200, so a localPos of 212.4 stores floor(12.9) = 12.
        float targetPos = Mathf::Lerp(sides->Get()[0].x, sides->Get()[2].x, relative);
        absolute = Mathf::FloorToInt(localPos - targetPos + 0.5f);
    } else {
        // Without a target rect the offset is measured from the target's position alone and
        // relative plays no part. The target must be set.
        Vector3 targetPos = target->get_position();
        if (managed::IsAlive(parent)) targetPos = parent->InverseTransformPoint(targetPos);
        absolute = Mathf::FloorToInt(localPos - targetPos.x + 0.5f);
    }
}

void UIRectAnchorPoint::SetVertical(Transform* parent, float localPos) {
    if (rect) {
        managed::Array<Vector3>* sides = rect->GetSides(parent);
        // Index 3 is the bottom side and 1 the top, so relative grows upwards.
        float targetPos = Mathf::Lerp(sides->Get()[3].y, sides->Get()[1].y, relative);
        absolute = Mathf::FloorToInt(localPos - targetPos + 0.5f);
    } else {
        Vector3 targetPos = target->get_position();
        if (managed::IsAlive(parent)) targetPos = parent->InverseTransformPoint(targetPos);
        absolute = Mathf::FloorToInt(localPos - targetPos.y + 0.5f);
    }
}

managed::Array<MorvaEngine::Vector3>* UIRectAnchorPoint::GetSides(Transform* relativeTo) {
    if (!target) return nullptr;
    // A rect takes precedence over a camera on the same target.
    if (rect) return rect->GetSides(relativeTo);
    if (MorvaEngine::Camera* cam = target->get_camera()) return LiroTools::GetSides(cam, relativeTo);
    return nullptr;
}

// --- UIRect ---

managed::Array<MorvaEngine::Vector3>* UIRect::SharedSides() {
    // Created on first use and then reused by every rect without a camera. Callers must take what
    // they need from it before asking another rect for its sides.
    if (s_rectSides.Get() == nullptr) s_rectSides = managed::Array<Vector3>::New(4);
    return s_rectSides.Get();
}

// A component's game object and transform live as long as the component, so a cache that is set is
// alive whenever a live component is asked: only an empty cache is filled (no liveness test per call).
MorvaEngine::GameObject* UIRect::get_cachedGameObject() {
    if (mGo.Get() == nullptr) mGo = get_gameObject();
    return mGo.Get();
}

void UIRect::CacheTransform() { mTrans = get_transform(); }

MorvaEngine::Camera* UIRect::get_anchorCamera() {
    if (!mAnchorsCached) ResetAnchors();
    return mCam.Get();
}

bool UIRect::get_isFullyAnchored() {
    return leftAnchor->target && rightAnchor->target && topAnchor->target && bottomAnchor->target;
}
bool UIRect::get_isAnchoredHorizontally() { return leftAnchor->target || rightAnchor->target; }
bool UIRect::get_isAnchoredVertically() { return bottomAnchor->target || topAnchor->target; }
// One target is enough, and a subclass can still refuse through get_canBeAnchored. UpdateAnchors
// honours that refusal; the refresh inside Update looks at the targets only.
bool UIRect::get_isAnchored() {
    return (leftAnchor->target || rightAnchor->target || topAnchor->target || bottomAnchor->target) &&
           get_canBeAnchored();
}

void UIRect::FindParentRect() {
    // Raised whatever the search finds, so a rect without a parent does not search again on each
    // call. The search starts one level up, which keeps the rect from being found as its own
    // parent.
    mParentFound = true;
    mParent = LiroTools::FindInParents<UIRect>(get_cachedTransform()->get_parent());
}

UIRoot* UIRect::get_root() {
    // The question travels up the parent chain, so only a rect with no live parent searches and
    // caches mRoot. mRootSet lets an unsuccessful search be remembered too.
    UIRect* p = get_parent();
    if (managed::IsAlive(p)) return p->get_root();
    if (!mRootSet) {
        mRootSet = true;
        mRoot = LiroTools::FindInParents<UIRoot>(get_cachedTransform());
    }
    return mRoot.Get();
}

float UIRect::get_cameraRayDistance() {
    if (!mAnchorsCached) ResetAnchors();
    if (!mCam) return 0.0f;
    Camera* cam = mCam.Get();
    if (!cam->get_orthographic()) {
        Transform* ct = cam->get_transform();
        Transform* t = get_cachedTransform();
        // The plane faces against the rect's own forward axis. With an unrotated rect at z 0 and a
        // camera at z -10 looking along +z, the ray meets it at distance 10.
        MorvaEngine::Plane plane =
            MorvaEngine::Plane::FromNormalAndPoint(t->get_rotation() * Vector3{0.0f, 0.0f, -1.0f}, t->get_position());
        MorvaEngine::Ray ray =
            MorvaEngine::Ray::Make(ct->get_position(), ct->get_rotation() * Vector3{0.0f, 0.0f, 1.0f});
        float dist = 0.0f;
        if (plane.Raycast(ray, dist)) return dist;
    }
    // Reached by orthographic cameras and by rays that miss the plane: halfway between the clip
    // planes, so near 1 and far 9 give 5.
    return Mathf::Lerp(cam->get_nearClipPlane(), cam->get_farClipPlane(), 0.5f);
}

void UIRect::Invalidate(bool includeChildren) {
    // The recursion follows mChildren, so it reaches only rects that have registered with their
    // parent through OnInit or ParentHasChanged.
    mChanged = true;
    if (includeChildren)
        for (int32_t i = 0; i < mChildren->size; ++i) mChildren->buffer->Get()[i]->Invalidate(true);
}

managed::Array<MorvaEngine::Vector3>* UIRect::GetSides(Transform* relativeTo) {
    if (!mAnchorsCached) ResetAnchors();
    if (mCam) return LiroTools::GetSides(mCam.Get(), get_cameraRayDistance(), relativeTo);
    managed::Array<Vector3>* sides = SharedSides();
    Vector3 pos = get_cachedTransform()->get_position();
    // Without a camera the rect has no extent here: all four sides collapse to its position, so
    // interpolating between them gives the same point for any relative value. Subclasses with a
    // real size override this method.
    for (int32_t i = 0; i < 4; ++i) sides->Get()[i] = pos;
    if (managed::IsAlive(relativeTo)) MorvaEngine::TransformInverseTransformPoints(relativeTo, sides->Get(), 4);
    return sides;
}

MorvaEngine::Vector3 UIRect::GetLocalPos(AnchorPoint* ac, Transform* trans) {
    if (!mAnchorsCached) ResetAnchors();
    // The conversion needs both cameras; if either is absent, the rect's current local position is
    // returned, which leaves it where it is.
    if (!mCam || !ac->targetCam) return get_cachedTransform()->get_localPosition();
    MorvaEngine::Rect rect = ac->targetCam->get_rect();
    Vector3 viewPos = ac->targetCam->WorldToViewportPoint(ac->target->get_position());
    // Maps the position from the target camera's own viewport to a fraction of the full screen.
    // For a camera covering the right half (x 0.5, width 0.5), a viewport x of 0.5 becomes 0.75.
    Vector3 pos{viewPos.x * rect.get_width() + rect.get_x(), viewPos.y * rect.get_height() + rect.get_y(), viewPos.z};
    pos = mCam->ViewportToWorldPoint(pos);
    if (managed::IsAlive(trans)) pos = trans->InverseTransformPoint(pos);
    // Only x and y snap to whole units; z keeps its exact depth.
    pos.x = std::floor(pos.x + 0.5f);
    pos.y = std::floor(pos.y + 0.5f);
    return pos;
}

void UIRect::Update() {
    if (!mAnchorsCached) ResetAnchors();
    int32_t frame = MorvaEngine::Time::get_frameCount();
    // A rect that follows this one may already have called Update in this frame; the engine's own
    // call then ends here.
    if (mUpdateFrame == frame) return;
    if (updateAnchors == AnchorUpdate::OnUpdate || mUpdateAnchors) {
        // Stamped before the targets are walked. If A follows B and B follows A, B finds A already
        // stamped and does not call it again.
        mUpdateFrame = frame;
        mUpdateAnchors = false;
        // Most rects anchor no edge: four empty targets are passed over here, without the walk below.
        if (leftAnchor->target.Get() != nullptr || bottomAnchor->target.Get() != nullptr ||
            rightAnchor->target.Get() != nullptr || topAnchor->target.Get() != nullptr)
            UpdateAnchorTargets(frame);
    }
    // Runs even when no anchor refresh was due. Such a pass leaves mUpdateFrame unstamped, so
    // OnUpdate can run again in the same frame if a follower also calls Update.
    OnUpdate();
}

void UIRect::UpdateAnchorTargets(int32_t frame) {
    bool anchored = false;
    // A target rect is positioned before the rects that follow it; the frame check ends cycles.
    for (AnchorPoint* ap : {leftAnchor, bottomAnchor, rightAnchor, topAnchor}) {
        if (ap->target.Get() == nullptr || !ap->target) continue;
        anchored = true;
        UIRect* r = ap->rect.Get();
        if (r != nullptr && r->mUpdateFrame != frame && managed::IsAlive(r)) r->Update();
    }
    // Called once after all four targets are current, so OnAnchor can read their positions
    // together. If no target is present, it is not called.
    if (anchored) OnAnchor();
}

void UIRect::UpdateAnchors() {
    // Applies the anchors at once, without checking or stamping the frame. Rects in OnStart mode
    // are left out; they are refreshed by Update when mUpdateAnchors is raised.
    if (get_isAnchored() && updateAnchors != AnchorUpdate::OnStart) OnAnchor();
}

void UIRect::ResetAnchors() {
    mAnchorsCached = true;
    for (AnchorPoint* ap : {leftAnchor, bottomAnchor, rightAnchor, topAnchor})
        ap->rect = ap->target ? ap->target->GetComponent<UIRect>() : nullptr;
    // The camera is chosen by layer, so moving the object to another layer requires another
    // ResetAnchors.
    mCam = LiroTools::FindCameraForLayer(get_cachedGameObject()->get_layer());
    for (AnchorPoint* ap : {leftAnchor, bottomAnchor, rightAnchor, topAnchor}) {
        // A target with a rect supplies its own sides, so a camera is looked up only for plain
        // transforms. This depends on the loop above having set rect first.
        if (!ap->target || ap->rect)
            ap->targetCam = nullptr;
        else
            ap->targetCam = LiroTools::FindCameraForLayer(ap->target->get_gameObject()->get_layer());
    }
    // Makes the next Update refresh once even in modes that do not refresh every frame.
    mUpdateAnchors = true;
}

void UIRect::SetAnchor(Transform* t) {
    // The relative and absolute values stay as they are. A null target detaches all four edges,
    // and UpdateAnchors then does nothing.
    for (AnchorPoint* ap : {leftAnchor, rightAnchor, bottomAnchor, topAnchor}) ap->target = t;
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::SetAnchor(GameObject* go) { SetAnchor(managed::IsAlive(go) ? go->get_transform() : nullptr); }

void UIRect::SetAnchor(GameObject* go, int32_t left, int32_t bottom, int32_t right, int32_t top) {
    Transform* t = managed::IsAlive(go) ? go->get_transform() : nullptr;
    for (AnchorPoint* ap : {leftAnchor, rightAnchor, bottomAnchor, topAnchor}) ap->target = t;
    // Each edge is tied to the matching side of the target, so offsets are signed: with target
    // sides at 0 and 200, left 10 and right -10 put the edges at 10 and 190.
    leftAnchor->relative = 0.0f;
    rightAnchor->relative = 1.0f;
    bottomAnchor->relative = 0.0f;
    topAnchor->relative = 1.0f;
    leftAnchor->absolute = left;
    rightAnchor->absolute = right;
    bottomAnchor->absolute = bottom;
    topAnchor->absolute = top;
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::ParentHasChanged() {
    mParentFound = false;
    UIRect* pt = LiroTools::FindInParents<UIRect>(get_cachedTransform()->get_parent());
    if (!(mParent == pt)) {
        // The old list is left before mParent is overwritten, since mParent is the only way back
        // to it. The root is forgotten only if the parent really changed.
        if (mParent) mParent->mChildren->Remove(this);
        mParent = pt;
        if (mParent) mParent->mChildren->Add(this);
        mRootSet = false;
    }
}

void UIRect::Start() {
    // OnEnable skips OnInit until this flag is up, so the first initialisation happens here and
    // later ones on each enabling. That way a rect joins its parent's child list once per
    // enabling.
    mStarted = true;
    OnInit();
    OnStart();
}

void UIRect::OnEnable() {
    mUpdateFrame = -1;
    if (updateAnchors == AnchorUpdate::OnEnable) {
        // Forces the lookups to be made again, so targets and cameras that changed while the rect
        // was disabled are picked up.
        mAnchorsCached = false;
        mUpdateAnchors = true;
    }
    if (mStarted) OnInit();
    // A refresh that OnInit ran must not hide this frame's regular Update.
    mUpdateFrame = -1;
}

void UIRect::OnInit() {
    mChanged = true;
    mRootSet = false;
    // Must be lowered before get_parent below, which would otherwise return the parent found
    // earlier.
    mParentFound = false;
    if (UIRect* p = get_parent(); managed::IsAlive(p)) p->mChildren->Add(this);
}

void UIRect::OnDisable() {
    // Reads the field rather than get_parent, so the rect leaves the list it actually joined and
    // no new search starts during disabling.
    if (mParent) mParent->mChildren->Remove(this);
    mParent = nullptr;
    mRoot = nullptr;
    mRootSet = false;
    mParentFound = false;
}

MORVA_BIND(UIRectAnchorPoint) {
    using namespace managed;
    using T = MorvaEngine::Transform;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(target);
    MORVA_FIELD(relative);
    MORVA_FIELD(absolute);
    // Not saved with the scene: ResetAnchors derives both lookups from the target again.
    MORVA_FIELD(rect, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(targetCam, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kConstructorFlags);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(float)), kConstructorFlags).Params("relative");
    MORVA_OVERLOAD(Set, (void(float, float))).Params("relative, absolute");
    MORVA_OVERLOAD(Set, (void(T*, float, float))).Params("target, relative, absolute");
    MORVA_OVERLOAD(SetToNearest, (void(float, float, float)));
    MORVA_OVERLOAD(SetToNearest, (void(float, float, float, float, float, float)));
    MORVA_METHOD(SetHorizontal);
    MORVA_METHOD(SetVertical);
    MORVA_METHOD(GetSides);
}

MORVA_BIND(UIRect) {
    using namespace managed;
    using GO = MorvaEngine::GameObject;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // Members bound with this flag have no body in UIRect; concrete subclasses must supply them.
    constexpr uint32_t kAbstract = kVirtualMethod | MethodAttr::Abstract;
    constexpr uint32_t kProtectedVirtual = kVirtualMethod;
    MORVA_FIELD(leftAnchor);
    MORVA_FIELD(rightAnchor);
    MORVA_FIELD(bottomAnchor);
    MORVA_FIELD(topAnchor);
    MORVA_FIELD(updateAnchors);
    MORVA_FIELD(finalAlpha, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_GETTER(cachedGameObject);
    MORVA_GETTER(cachedTransform);
    MORVA_GETTER(anchorCamera);
    MORVA_GETTER(isFullyAnchored);
    MORVA_GETTER(isAnchoredHorizontally, kVirtual);
    MORVA_GETTER(isAnchoredVertically, kVirtual);
    MORVA_GETTER(canBeAnchored, kVirtual);
    MORVA_GETTER(parent);
    MORVA_GETTER(root);
    MORVA_GETTER(isAnchored);
    MORVA_PROPERTY(alpha, kAbstract);
    MORVA_METHOD(CalculateFinalAlpha, kAbstract);
    MORVA_GETTER(localCorners, kAbstract);
    MORVA_GETTER(worldCorners, kAbstract);
    MORVA_GETTER(cameraRayDistance);
    MORVA_METHOD(Invalidate, kVirtual);
    MORVA_METHOD(GetSides, kVirtual);
    MORVA_METHOD(GetLocalPos);
    MORVA_METHOD(OnEnable, kProtectedVirtual);
    MORVA_METHOD(OnInit, kProtectedVirtual);
    MORVA_METHOD(OnDisable, kProtectedVirtual);
    MORVA_METHOD(OnAnchor, kProtectedVirtual | MethodAttr::Abstract);
    MORVA_METHOD(SetRect, kAbstract);
    MORVA_METHOD(ParentHasChanged, kVirtual);
    MORVA_METHOD(OnStart, kProtectedVirtual | MethodAttr::Abstract);
    MORVA_METHOD(OnUpdate, kProtectedVirtual);
    MORVA_METHOD(Update);
    MORVA_METHOD(UpdateAnchors);
    MORVA_METHOD(ResetAnchors);
    MORVA_METHOD(ResetAndUpdateAnchors);
    MORVA_OVERLOAD(SetAnchor, (void(Transform*)));
    MORVA_OVERLOAD(SetAnchor, (void(GO*)));
    MORVA_OVERLOAD(SetAnchor, (void(GO*, int32_t, int32_t, int32_t, int32_t))).Params("go, left, bottom, right, top");
    MORVA_METHOD(Start);
}
