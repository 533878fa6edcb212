#pragma once
// UIRect: the abstract base of widgets and panels. Four edge anchors tie the rectangle's sides to
// another rect, a camera's view or a plain transform; the rect applies them once per frame in
// dependency order (a target first), keeps its parent rect and registered child rects, and caches its
// transform, game object, UI root and the camera that draws its layer.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIRect;
class UIRoot;

// UIRect/AnchorPoint: one edge's anchor. `relative` places the edge along the target's extent (0 its
// left or bottom side, 1 its right or top side), `absolute` adds whole pixels.
class UIRectAnchorPoint : public System::Object {
    MORVA_CLASS_NAMED("", UIRectAnchorPoint, "UIRect/AnchorPoint", System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Transform = MorvaEngine::Transform;

    UIRectAnchorPoint() = default;
    explicit UIRectAnchorPoint(float rel) : relative(rel) {}
    void Ctor() {}
    void Ctor(float rel) { relative = rel; }

    // absolute = floor(abs + 0.5).
    void Set(float rel, float abs);
    void Set(Transform* t, float rel, float abs);
    // Candidates: left side, centre, right side.
    void SetToNearest(float abs0, float abs1, float abs2) { SetToNearest(0.0f, 0.5f, 1.0f, abs0, abs1, abs2); }
    // The candidate with the strictly smallest |abs|; ties go to the last.
    void SetToNearest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2);
    // The offset that keeps the edge at localPos (in parent's space) under the current target.
    void SetHorizontal(Transform* parent, float localPos);
    void SetVertical(Transform* parent, float localPos);
    // The target's sides (left, top, right, bottom) relative to relativeTo; null when the target has
    // neither a rect nor a camera.
    managed::Array<Vector3>* GetSides(Transform* relativeTo);

    managed::Ref<Transform> target;
    float relative = 0.0f;
    int32_t absolute = 0;
    // Run-time lookups (ResetAnchors).
    managed::Ref<UIRect> rect;
    managed::Ref<MorvaEngine::Camera> targetCam;
};

class UIRect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIRect, MorvaEngine::MonoBehaviour)
  public:
    using AnchorPoint = UIRectAnchorPoint;
    using AnchorUpdate = UIRectAnchorUpdate;
    using Vector3 = MorvaEngine::Vector3;
    using Transform = MorvaEngine::Transform;
    using GameObject = MorvaEngine::GameObject;
    using Camera = MorvaEngine::Camera;

    // Properties.
    GameObject* get_cachedGameObject();
    // Inline: every panel pass reads it for each widget, and a cache that is set is the answer.
    Transform* get_cachedTransform() {
        if (mTrans.Get() == nullptr) CacheTransform();
        return mTrans.Get();
    }
    Camera* get_anchorCamera();
    bool get_isFullyAnchored();
    virtual bool get_isAnchoredHorizontally();
    virtual bool get_isAnchoredVertically();
    virtual bool get_canBeAnchored() { return true; }
    bool get_isAnchored();
    // Inline as the transform: each widget's alpha asks its parent's every frame.
    UIRect* get_parent() {
        if (!mParentFound) FindParentRect();
        return mParent.Get();
    }
    UIRoot* get_root();
    virtual float get_alpha() = 0;
    virtual void set_alpha(float value) = 0;
    virtual float CalculateFinalAlpha(int32_t frameID) = 0;
    virtual managed::Array<Vector3>* get_localCorners() = 0;
    virtual managed::Array<Vector3>* get_worldCorners() = 0;

    // Operations.
    virtual void Invalidate(bool includeChildren);
    virtual managed::Array<Vector3>* GetSides(Transform* relativeTo);
    void Update();
    void UpdateAnchors();
    void ResetAnchors();
    void ResetAndUpdateAnchors() {
        ResetAnchors();
        UpdateAnchors();
    }
    void SetAnchor(Transform* t);
    void SetAnchor(GameObject* go);
    void SetAnchor(GameObject* go, int32_t left, int32_t bottom, int32_t right, int32_t top);
    virtual void SetRect(float x, float y, float width, float height) = 0;
    virtual void ParentHasChanged();

    // Engine callbacks.
    virtual void OnEnable();
    virtual void OnDisable();
    void Start();

    // Public settings.
    AnchorPoint* leftAnchor = managed::New<AnchorPoint>(0.0f);
    AnchorPoint* rightAnchor = managed::New<AnchorPoint>(1.0f);
    AnchorPoint* bottomAnchor = managed::New<AnchorPoint>(0.0f);
    AnchorPoint* topAnchor = managed::New<AnchorPoint>(1.0f);
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
    // Alpha multiplied through every parent (computed by subclasses).
    float finalAlpha = 1.0f;

    // The engine frame of the last anchor refresh (-1: not refreshed since enabling).
    int32_t get_updateFrame() const { return mUpdateFrame; }
    bool get_hasChangedSinceRebuild() const { return mChanged; }

  protected:
    virtual void OnInit();
    virtual void OnAnchor() = 0;
    virtual void OnStart() = 0;
    virtual void OnUpdate() {}
    // Along the camera's forward ray to this rect's plane; 0 without a camera.
    float get_cameraRayDistance();
    // The target's position seen through its camera and this rect's camera, in trans's space.
    Vector3 GetLocalPos(AnchorPoint* ac, Transform* trans);

    managed::Ref<GameObject> mGo;
    managed::Ref<Transform> mTrans;
    BetterList<UIRect*>* mChildren = managed::New<BetterList<UIRect*>>();
    bool mChanged = true;
    bool mStarted = false;
    bool mParentFound = false;
    bool mUpdateAnchors = true;
    int32_t mUpdateFrame = -1;
    bool mAnchorsCached = false;
    managed::Ref<UIRoot> mRoot;
    managed::Ref<UIRect> mParent;
    bool mRootSet = false;
    managed::Ref<Camera> mCam;

    // The shared result of GetSides for rects without a camera.
    static managed::Array<Vector3>* SharedSides();

  private:
    friend class UIRectAnchorPoint;
    void CacheTransform();
    void FindParentRect();
    // Update's refresh of the anchor targets' rects and OnAnchor, for a rect with an anchored edge.
    void UpdateAnchorTargets(int32_t frame);
};
