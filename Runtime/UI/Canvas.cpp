/*
 * Keeps each canvas in its place in the canvas tree, fits it to the screen or camera, and turns
 * the renderers below it into an ordered element list and batched meshes. A canvas is either
 * listed by the manager or held in its parent's nested list, and UpdateCanvasHierarchy moves it
 * between the two when hierarchy messages arrive. Changes mostly just set flags in m_DrawList;
 * Prepare later rebuilds the list, applies dirty renderers and rebuilds batches, in that order.
 * Scale, reference pixels, camera and render mode are read from the root, found by following
 * m_ParentCanvas. Bounds are cached per canvas, so a change has to mark every ancestor too.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/RectPlacementVersion.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"
#include "platform/ios/Screen.h"

namespace UI {

namespace {

// Names the referenced class in the stored type of m_Camera ("PPtr<Camera>").
struct CanvasCameraReference {
    static constexpr const char* kClassName = "Camera";
};

// The message's integer carries the mask of transform changes. The static cast relies on this
// handler being registered under the canvas class ID, as InitializeClass does.
void CanvasTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Canvas*>(receiver)->OnTransformChanged(uint32_t(data.data.intValue));
}

void CanvasHierarchyChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

// Gives null at whichever step fails: an object that is not a component, a component without a
// game object, or a null cast result. PlaceInFrontOfCamera relies on this when it looks up the
// camera's transform.
Morva::Transform* TransformOf(Morva::Object* component) {
    auto* asComponent = dynamic_object_cast<Morva::Component>(component);
    Morva::GameObject* gameObject = asComponent != nullptr ? asComponent->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Compares the exact class ID before the static cast, so a plain Transform gives null and callers
// must handle a canvas without a rectangle.
RectTransform* RectTransformOf(Morva::Transform* transform) {
    return transform != nullptr && transform->GetClassID() == RectTransform::kClassID
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

// An exact test with no tolerance: a rotation off by the smallest float step counts as changed,
// and so does (0, 0, 0, -1), although it describes the same orientation.
bool IsIdentityRotation(const Quaternionf& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f; }

// Depth first in hierarchy order, inactive objects included (their renderers wait with their bits).
void CollectCanvasRenderers(Morva::Transform* transform, std::vector<CanvasRenderer*>& out) {
    Morva::GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject != nullptr) {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (gameObject->GetComponentClassIDAtIndex(i) == CanvasRenderer::kClassID)
                if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->GetComponentAtIndex(i)))
                    out.push_back(renderer);
    }
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Morva::Transform* child = transform->GetChild(i)) CollectCanvasRenderers(child, out);
}

// Marks the renderers below (not into game objects with another canvas) as moved with the canvas.
void MarkRenderersMovedWithCanvas(Morva::Transform* transform, bool isCanvasRoot) {
    Morva::GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr) return;
    // The starting object has a canvas itself, so isCanvasRoot lets it through. Below it, another
    // canvas ends the walk for that whole branch, since those renderers belong to that canvas.
    if (!isCanvasRoot && gameObject->FindComponentOfExactClass(Canvas::kClassID) != nullptr) return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (gameObject->GetComponentClassIDAtIndex(i) == CanvasRenderer::kClassID)
            if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->GetComponentAtIndex(i)))
                renderer->SetMovedWithCanvas();
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Morva::Transform* child = transform->GetChild(i)) MarkRenderersMovedWithCanvas(child, false);
}

}  // namespace

Canvas* FindCanvasInParents(Morva::Transform* transform) {
    Morva::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr) return nullptr;
    return static_cast<Canvas*>(Morva::FindComponentInParents(*gameObject, Canvas::kClassID));
}

MORVA_IMPLEMENT_OBJECT_CLASS(Canvas)

Canvas::Canvas(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_RenderMode(kWorldSpace),
      m_Camera(0),
      m_PlaneDistance(100.0f),
      m_PixelPerfect(0),
      m_ReceivesEvents(1),
      m_OverrideSorting(0),
      m_OverridePixelPerfect(0),
      m_SortingLayerID(0),
      m_SortingOrder(0),
      m_ParentCanvas(nullptr),
      m_PlaceholderOrder(0.0f),
      m_ScaleFactor(1.0f),
      m_ReferencePixelsPerUnit(100.0f),
      m_BoundsMin(HUGE_VALF, HUGE_VALF, HUGE_VALF),
      m_BoundsMax(-HUGE_VALF, -HUGE_VALF, -HUGE_VALF),
      m_BoundsDirty(1),
      m_CachedSortingLayerValue(0) {}

Canvas::~Canvas() {
    // Whatever still points here forgets it: the manager's list and sets, nested canvases, slots.
    GetCanvasManager().RemoveCanvas(this);
    if (m_ParentCanvas != nullptr) m_ParentCanvas->RemoveFromNestedList(this);
    for (Canvas* nested : m_NestedCanvases)
        if (nested->m_ParentCanvas == this) nested->m_ParentCanvas = nullptr;
    DestroyBatchedMeshes(m_BatchedMeshes);
    m_DrawList.Clear();
}

void Canvas::InitializeClass() {
    CreateCanvasManager();
    // The change mask travels as an integer parameter, while the hierarchy message has none; the
    // parameter kinds given here have to match what the handlers read.
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &CanvasTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kOnCanvasHierarchyChanged, &CanvasHierarchyChangedHandler,
                                              kMessageNoParameter);
}

void Canvas::CleanupClass() {
    ResetDefaultCanvasMaterials();
    DestroyCanvasManager();
}

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The version, the field names and the order of the calls below define the stored layout, so
    // moving or renaming one changes what existing data means.
    transfer.SetVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    PPtr<CanvasCameraReference> camera(m_Camera);
    transfer.Transfer(camera, "m_Camera", kSerializedScriptFieldMask);
    // The PPtr is a temporary wrapper around the instance ID. Reading and remapping can both
    // change that ID, so only these two copy it back into the member.
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping) m_Camera = camera.GetInstanceID();
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    // The flags are held as bytes but transferred as bools, so they pass through locals. The four
    // bools are then followed by an alignment step before the 32-bit layer ID.
    bool pixelPerfect = m_PixelPerfect != 0, receivesEvents = m_ReceivesEvents != 0;
    bool overrideSorting = m_OverrideSorting != 0, overridePixelPerfect = m_OverridePixelPerfect != 0;
    transfer.Transfer(pixelPerfect, "m_PixelPerfect");
    transfer.Transfer(receivesEvents, "m_ReceivesEvents");
    transfer.Transfer(overrideSorting, "m_OverrideSorting");
    transfer.Transfer(overridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) {
        m_PixelPerfect = pixelPerfect ? 1 : 0;
        m_ReceivesEvents = receivesEvents ? 1 : 0;
        m_OverrideSorting = overrideSorting ? 1 : 0;
        m_OverridePixelPerfect = overridePixelPerfect ? 1 : 0;
    }
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditorMask);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditorMask);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Canvas)

Morva::Transform* Canvas::GetTransformPtr() const {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// --- Settings -----------------------------------------------------------------------------------

void Canvas::SetRenderMode(int32_t mode) {
    m_RenderMode = mode;
    // Before the canvas is added there is no place or rectangle to update; AddToManager marks the
    // whole draw list dirty anyway.
    if (!IsAddedToManager()) return;
    CheckConsistency();
    UpdateCanvasRectTransform(true);
    m_DrawList.SetAllDirty();
}

void Canvas::SetCameraInstanceID(int32_t instanceID) {
    m_Camera = instanceID;
    if (IsAddedToManager()) CheckConsistency();
}

void Canvas::SetOverrideSorting(bool value) {
    m_OverrideSorting = value ? 1 : 0;
    // CheckConsistency does the real move here: it compares the new flag with the parent's nested
    // list and shifts this canvas between that list and the manager.
    if (IsAddedToManager()) CheckConsistency();
}

void Canvas::SetSortingLayerID(uint32_t id) {
    m_SortingLayerID = id;
    TagManager* tags = GetTagManagerPtr();
    // The sort in RebuildElementList compares this cached value rather than the ID, because it is
    // the layer's position that orders canvases. Without a tag manager the value falls back to 0.
    m_CachedSortingLayerValue = int16_t(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(id) : 0);
}

void Canvas::SetSortingOrder(int16_t order) {
    m_SortingOrder = order;
    if (IsAddedToManager() && GetRenderMode() == kScreenSpaceOverlay) GetCanvasManager().SortCanvases();
    // The parent sorts its nested canvases by this order while rebuilding its element list, so the
    // new value has no effect there until that list is rebuilt.
    if (m_ParentCanvas != nullptr) m_ParentCanvas->m_DrawList.rebuildElementList = 1;
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr) canvas = canvas->m_ParentCanvas;
    return canvas;
}

Canvas* Canvas::GetSortingRoot() {
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && canvas->m_OverrideSorting == 0) canvas = canvas->m_ParentCanvas;
    return canvas;
}

Morva::Object* Canvas::GetRootCamera() const {
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr) root = root->m_ParentCanvas;
    const CanvasCameraServices* services = GetCanvasCameraServices();
    // Camera ID 0 means no camera is assigned. Without installed services nothing can be resolved
    // either, and GetRenderMode then reports a camera-space root as overlay.
    if (root->m_Camera == 0 || services == nullptr) return nullptr;
    return services->resolveCamera(root->m_Camera);
}

int32_t Canvas::GetRenderMode() const {
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr) root = root->m_ParentCanvas;
    if (root->m_RenderMode == kScreenSpaceCamera && GetRootCamera() == nullptr) return kScreenSpaceOverlay;
    return root->m_RenderMode;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr) root = root->m_ParentCanvas;
    return root->m_ScaleFactor;
}

float Canvas::GetReferencePixelsPerUnit() const {
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr) root = root->m_ParentCanvas;
    return root->m_ReferencePixelsPerUnit;
}

void Canvas::SendDimensionsChangeToHierarchy() {
    Morva::Transform* transform = GetTransformPtr();
    if (transform == nullptr) return;
    MessageData data;
    transform->SendMessageToHierarchy(kOnRectTransformDimensionsChange, data);
}

void Canvas::SetScaleFactor(float value) {
    Canvas* root = GetRootCanvas();
    // Written as a negated comparison so that NaN is caught too: NaN >= 0.0001 is false, so NaN, 0
    // and negative values all become 0.0001. UpdateCanvasRectTransform divides by this factor, so
    // it must not be zero.
    if (!(value >= 0.0001f)) value = 0.0001f;
    if (value == root->m_ScaleFactor) return;
    root->m_ScaleFactor = value;
    // The rectangle is resized first, so that receivers of the dimensions message see the new
    // size.
    root->UpdateCanvasRectTransform(true);
    root->SendDimensionsChangeToHierarchy();
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    Canvas* root = GetRootCanvas();
    if (!(value >= 0.0001f)) value = 0.0001f;
    if (value == root->m_ReferencePixelsPerUnit) return;
    root->m_ReferencePixelsPerUnit = value;
    root->SendDimensionsChangeToHierarchy();
}

bool Canvas::GetPixelPerfect() const {
    // Climbs to the nearest canvas that overrides the setting, or to the root. If a nested canvas
    // without the override sits under one that has it, the middle canvas decides and the root is
    // not asked.
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && canvas->m_OverridePixelPerfect == 0) canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect != 0;
}

// --- Life cycle ---------------------------------------------------------------------------------

void Canvas::CheckConsistency() {
    Super::CheckConsistency();
    if (!(m_ScaleFactor >= 0.001f)) m_ScaleFactor = 0.001f;
    if (m_ParentCanvas != nullptr) {
        bool listed = std::find(m_ParentCanvas->m_NestedCanvases.begin(), m_ParentCanvas->m_NestedCanvases.end(),
                                this) != m_ParentCanvas->m_NestedCanvases.end();
        // Restores the rule that a nested canvas is in its parent's list exactly when it does not
        // override sorting, and in the manager otherwise. Both branches test the present listing
        // first, so repeated calls neither add duplicates nor remove twice.
        if (!listed && m_OverrideSorting == 0) {
            m_ParentCanvas->m_NestedCanvases.push_back(this);
            m_ParentCanvas->m_DrawList.rebuildElementList = 1;
            GetCanvasManager().RemoveCanvas(this);
        } else if (listed && m_OverrideSorting != 0) {
            m_ParentCanvas->RemoveFromNestedList(this);
            m_ParentCanvas->m_DrawList.rebuildElementList = 1;
            GetCanvasManager().AddCanvas(this);
        }
    }
    if (GetRenderMode() == kScreenSpaceOverlay) GetCanvasManager().SortCanvases();
}

void Canvas::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    m_DrawList.SetAllDirty();
    if (IsAddedToManager() && awakeMode == 0) {
        UpdateCanvasRectTransform(true);
        SendDimensionsChangeToHierarchy();
    }
    // Loading writes m_SortingLayerID directly, which leaves the cached layer value stale. Passing
    // the ID through its own setter computes the cache again.
    if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0) SetSortingLayerID(m_SortingLayerID);
}

void Canvas::AddToManager() {
    // Joins the manager's list first, as a canvas without a parent. The hierarchy message then
    // reaches OnCanvasHierarchyChanged, and UpdateCanvasHierarchy moves a canvas out of that list
    // when it finds an enclosing one and sorting is not overridden.
    GetCanvasManager().AddCanvas(this);
    Morva::Transform* transform = GetTransformPtr();
    if (transform != nullptr) {
        MessageData data;
        transform->SendMessageToHierarchy(kOnCanvasHierarchyChanged, data);
        m_DrawList.worldToLocal = transform->GetWorldToLocalMatrix();
    }
    m_DrawList.SetAllDirty();
    // The parent is looked at only now because the message above may have just set it.
    if (m_ParentCanvas != nullptr) m_ParentCanvas->m_DrawList.SetAllDirty();
}

void Canvas::RemoveFromManager() {
    // Must run while m_ParentCanvas is still set, since that pointer decides which list to leave.
    // Clearing it first would leave a stale entry in the parent's nested list.
    LeaveCurrentPlace();
    if (Morva::Transform* transform = GetTransformPtr()) {
        MessageData data;
        transform->SendMessageToHierarchy(kOnCanvasHierarchyChanged, data);
    }
    m_ParentCanvas = nullptr;
    DestroyBatchedMeshes(m_BatchedMeshes);
    m_DrawList.Clear();
    m_DrawList.SetAllDirty();
}

void Canvas::RemoveFromNestedList(Canvas* nested) {
    auto it = std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), nested);
    if (it != m_NestedCanvases.end()) m_NestedCanvases.erase(it);
}

void Canvas::LeaveCurrentPlace() {
    // Mirrors the test in TakePlaceUnder: a canvas without a parent or with its own sorting is in
    // the manager, the others are in the parent's list. The two conditions must stay alike, or a
    // canvas would be taken from a list it never joined.
    if (m_ParentCanvas == nullptr || m_OverrideSorting != 0) {
        GetCanvasManager().RemoveCanvas(this);
    } else {
        m_ParentCanvas->RemoveFromNestedList(this);
        m_ParentCanvas->m_DrawList.rebuildElementList = 1;
    }
}

void Canvas::TakePlaceUnder(Canvas* parent) {
    if (parent == nullptr || m_OverrideSorting != 0) {
        GetCanvasManager().AddCanvas(this);
    } else {
        parent->m_NestedCanvases.push_back(this);
        parent->m_DrawList.rebuildElementList = 1;
    }
}

void Canvas::UpdateCanvasHierarchy() {
    Morva::Transform* transform = GetTransformPtr();
    Canvas* found = nullptr;
    for (Morva::Transform* t = transform != nullptr ? transform->GetParent() : nullptr; t != nullptr;
         t = t->GetParent()) {
        Morva::GameObject* gameObject = t->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        auto* candidate = static_cast<Canvas*>(gameObject->FindComponentOfExactClass(kClassID));
        // Canvases that are not in the manager, such as disabled ones, are passed over, so the
        // search goes on to the next active canvas above.
        if (candidate != nullptr && candidate->IsAddedToManager()) {
            found = candidate;
            break;
        }
    }
    if (found == m_ParentCanvas) return;
    // Both chains need new bounds: the old ancestors lose this canvas and the new ones gain it.
    // The old chain has to be marked before m_ParentCanvas changes, as it can't be reached
    // afterwards.
    MarkBoundsDirtyUpwards();
    for (Canvas* c = found; c != nullptr; c = c->m_ParentCanvas) c->m_BoundsDirty = 1;
    // Leaving uses the old m_ParentCanvas and joining takes the new parent as an argument, so the
    // member is assigned only after both.
    LeaveCurrentPlace();
    TakePlaceUnder(found);
    m_ParentCanvas = found;
    // The renderers below re-register with their new lists.
    m_DrawList.rebuildElementList = 1;
}

void Canvas::OnCanvasHierarchyChanged() {
    if (IsAddedToManager()) UpdateCanvasHierarchy();
}

void Canvas::OnTransformChanged(uint32_t mask) {
    if (!IsAddedToManager()) return;
    if ((mask & kParentingChanged) != 0) UpdateCanvasHierarchy();
    // Sibling order decides draw order, so the parent's element list has to be collected again
    // even though this canvas keeps the same parent.
    if ((mask & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_DrawList.rebuildElementList = 1;
    Morva::Transform* transform = GetTransformPtr();
    if (transform == nullptr) return;
    MarkRenderersMovedWithCanvas(transform, true);
    // Placeholder matrices are built from this matrix, so it has to follow every move of the
    // canvas.
    m_DrawList.worldToLocal = transform->GetWorldToLocalMatrix();
}

// --- Rectangles and placement --------------------------------------------------------------------

void Canvas::UpdateCanvasRectTransform(bool placeCamera) {
    RectTransform* rect = RectTransformOf(GetTransformPtr());
    // Only a root sized by a screen or camera has its rectangle driven from here. The stored mode
    // is tested, so a camera-space root without a camera still enters and is then laid out as
    // overlay through the effective mode.
    if (m_ParentCanvas == nullptr && (m_RenderMode == kScreenSpaceOverlay || m_RenderMode == kScreenSpaceCamera) &&
        rect != nullptr) {
        rect->SetAnchorMin(Vector2f(0, 0));
        rect->SetAnchorMax(Vector2f(0, 0));
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        const int32_t mode = GetRenderMode();
        const float f = m_ScaleFactor;
        float w = 0, h = 0, s = f;
        if (mode == kScreenSpaceOverlay) {
            w = float(ios::GetScreenManager().GetWidth());
            h = float(ios::GetScreenManager().GetHeight());
        } else {
            Morva::Object* camera = GetRootCamera();
            // Needs no null test: the effective mode is camera space only if GetRootCamera found a
            // camera, which in turn requires the services.
            const CanvasCameraServices* services = GetCanvasCameraServices();
            Rectf viewport = services->pixelViewport(camera);
            w = viewport.width;
            h = viewport.height;
            if (h == 0.0f || std::isnan(h)) {
                s = 1.0f;
            } else if (services->isOrthographic(camera)) {
                // World units per viewport pixel at the canvas plane. With orthographic size 5 and
                // a viewport 500 high, s is 2 * 5 / 500 = 0.02, so 500 pixels cover the camera's
                // full height of 10 units.
                s = 2.0f * services->orthographicSize(camera) / h;
            } else {
                // The visible height at the plane distance, divided by the pixel height; the
                // factors after the field of view halve it and turn degrees into radians. For 60
                // degrees, distance 100 and height 1000 this gives 2 * 100 * tan(30°) / 1000,
                // about 0.115.
                s = 2.0f * m_PlaneDistance *
                    std::tan(services->fieldOfView(camera) * 0.5f / 360.0f * 2.0f * 3.14159265f) / h;
            }
            s *= f;
        }
        // Size shrinks by the factor while scale grows by it, so the covered area stays the same.
        // An overlay of 1000 by 500 with factor 2 becomes 500 by 250 at scale 2, centred at (500,
        // 250).
        rect->SetSizeDelta(Vector2f(w / f, h / f));
        // Collects scale, rotation and position changes made without notification, so that they go
        // out below as one message, and none is sent when nothing differed.
        uint32_t mask = 0;
        const Vector3f& scale = rect->GetLocalScale();
        if (scale.x != s || scale.y != s || scale.z != s) {
            rect->SetLocalValuesInternal(rect->GetLocalRotation(), rect->GetLocalPosition(), Vector3f(s, s, s));
            rect->RecalculateTransformType();
            mask |= kScaleChanged;
        }
        if (mode == kScreenSpaceOverlay) {
            rect->SetAnchoredPosition(Vector2f(w * 0.5f, h * 0.5f));
            if (!IsIdentityRotation(rect->GetRotation())) {
                rect->SetRotationWithoutNotification(Quaternionf::identity());
                mask |= kRotationChanged;
            }
        } else if (placeCamera) {
            PlaceInFrontOfCamera(mask);
        }
        if (mask != 0) rect->SendTransformChanged(mask);
    }
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i) m_NestedCanvases[i]->UpdateCanvasRectTransform(true);
}

void Canvas::PlaceInFrontOfCamera(uint32_t& mask) {
    if (m_ParentCanvas != nullptr || GetRenderMode() != kScreenSpaceCamera) return;
    Morva::Transform* own = GetTransformPtr();
    Morva::Transform* cameraTransform = TransformOf(GetRootCamera());
    // A camera below this canvas would move along with it, so placing the canvas in front of it
    // would never settle; such a canvas stays where it is.
    if (own == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOf(own)) return;
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    // The offset runs along the camera's own forward axis. An unrotated camera at (0, 0, -10) with
    // plane distance 100 puts the canvas at (0, 0, 90).
    Vector3f target = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0, 0, m_PlaneDistance));
    if (own->GetPosition() != target) {
        own->SetPositionWithoutNotification(target);
        mask |= kPositionChanged;
    }
    Quaternionf rotation = own->GetRotation();
    if (rotation.x != cameraRotation.x || rotation.y != cameraRotation.y || rotation.z != cameraRotation.z ||
        rotation.w != cameraRotation.w) {
        own->SetRotationWithoutNotification(cameraRotation);
        mask |= kRotationChanged;
    }
}

void Canvas::UpdateCameraPlacement() {
    uint32_t mask = 0;
    PlaceInFrontOfCamera(mask);
    if (mask != 0)
        if (Morva::Transform* transform = GetTransformPtr()) transform->SendTransformChanged(mask);
}

// --- Bounds -------------------------------------------------------------------------------------

void Canvas::MarkBoundsDirtyUpwards() {
    for (Canvas* c = this; c != nullptr; c = c->m_ParentCanvas) c->m_BoundsDirty = 1;
}

AABB Canvas::GetBounds() {
    if (m_BoundsDirty != 0) {
        // Starts as an empty box, so meshes without vertices and nested canvases without bounds
        // add nothing. If nothing is added, the stored minimum stays above the maximum and the
        // result is a default AABB.
        MinMaxAABB box;
        for (auto& entry : m_BatchedMeshes) {
            const Morva::Mesh* mesh = entry.second.mesh.Get();
            if (mesh != nullptr && mesh->GetVertexCount() != 0) box.Encapsulate(MinMaxAABB(mesh->GetBounds()));
        }
        for (Canvas* nested : m_NestedCanvases) {
            AABB nestedBounds = nested->GetBounds();
            if (nestedBounds != AABB()) box.Encapsulate(MinMaxAABB(nestedBounds));
        }
        m_BoundsMin = box.m_Min;
        m_BoundsMax = box.m_Max;
        m_BoundsDirty = 0;
    }
    MinMaxAABB box(m_BoundsMin, m_BoundsMax);
    return box.IsEmpty() ? AABB() : box.ToAABB();
}

// --- Element list -------------------------------------------------------------------------------

float Canvas::GetCanvasAlpha() { return UI::GetCanvasAlpha(*this); }

void Canvas::AppendPlaceholderFor(Canvas* nested) {
    RectTransform* rect = RectTransformOf(nested->GetTransformPtr());
    CanvasDrawElement& element = m_DrawList.AppendElement();
    element.maskIndex = 0;
    // The element takes up an index in this list without a renderer of its own. NumberDepths later
    // recognises it as a gap between slot indices and numbers a nested canvas there.
    element.placeholder = 1;
    if (rect == nullptr) return;
    // In this canvas's space, like every other element of the list.
    element.matrix = m_DrawList.worldToLocal * rect->GetLocalToWorldMatrix();
    Rectf r = rect->GetRect();
    element.boundsMin = Vector3f(r.x, r.y, 0);
    element.boundsMax = Vector3f(r.x + r.width, r.y + r.height, 0);
    MinMaxAABB box;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner picks the x side and bit 1 the y side, so 0 to 3 visit all four corners.
        // All are needed because a rotated rectangle can have its extremes at any of them.
        Vector3f p((corner & 1) ? element.boundsMax.x : element.boundsMin.x,
                   (corner & 2) ? element.boundsMax.y : element.boundsMin.y, 0);
        box.Encapsulate(element.matrix.MultiplyPoint3(p));
    }
    element.canvasRect = Rectf(box.m_Min.x, box.m_Min.y, box.m_Max.x - box.m_Min.x, box.m_Max.y - box.m_Min.y);
}

void Canvas::RebuildElementList() {
    if (m_DrawList.rebuildElementList == 0) return;
    std::vector<CanvasRenderer*> renderers;
    // The collection also descends into nested canvases. Their renderers are what reveals where in
    // the order a nested canvas belongs.
    if (Morva::Transform* transform = GetTransformPtr()) CollectCanvasRenderers(transform, renderers);
    m_DrawList.Clear();
    // An order of -1 marks a nested canvas that has no placeholder yet. It keeps its first
    // renderer from being missed and later ones from adding a second placeholder.
    for (Canvas* nested : m_NestedCanvases) nested->m_PlaceholderOrder = -1.0f;
    float nextPlaceholderOrder = 0.0f;

    std::vector<CanvasRenderer*> openMasks;
    auto linkUnmask = [this](CanvasRenderer* mask) { mask->RegisterWithCanvas(this, true); };
    for (CanvasRenderer* renderer : renderers) {
        Morva::Transform* rendererTransform = renderer->GetGameObjectPtr()->GetTransform();
        // Closes each mask whose subtree the walk has left, innermost first, by registering it a
        // second time as an unmask. With mask A holding B, followed by a sibling C, the order is
        // A, B, unmask A, C, so C is not masked.
        while (!openMasks.empty() && openMasks.back() != renderer) {
            Morva::Transform* maskTransform = openMasks.back()->GetGameObjectPtr()->GetTransform();
            if (rendererTransform != nullptr && maskTransform != nullptr && rendererTransform->IsChildOf(maskTransform))
                break;
            linkUnmask(openMasks.back());
            openMasks.pop_back();
        }
        if (renderer->GetIsMask()) openMasks.push_back(renderer);
        Canvas* owner = renderer->RegisterWithCanvas(this, false);
        if (owner == nullptr || owner == this) continue;
        Canvas* child = owner;
        while (child != nullptr && child->m_ParentCanvas != this) child = child->m_ParentCanvas;
        if (child != nullptr && child->m_PlaceholderOrder == -1.0f) {
            AppendPlaceholderFor(child);
            child->m_PlaceholderOrder = nextPlaceholderOrder;
            nextPlaceholderOrder += 1.0f;
        }
    }
    while (!openMasks.empty()) {
        linkUnmask(openMasks.back());
        openMasks.pop_back();
    }
    // Sorts by layer (except in overlay mode), then sorting order, then position in the hierarchy.
    // Nested canvases that got no placeholder go last, so they can't take the place of one that
    // has renderers here.
    std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->GetRenderMode() != kScreenSpaceOverlay && a->m_CachedSortingLayerValue != b->m_CachedSortingLayerValue)
            return a->m_CachedSortingLayerValue < b->m_CachedSortingLayerValue;
        if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder < b->m_SortingOrder;
        if (a->m_PlaceholderOrder == -1.0f) return false;
        return b->m_PlaceholderOrder == -1.0f || a->m_PlaceholderOrder < b->m_PlaceholderOrder;
    });
    AssignAbsoluteDepths();
    m_DrawList.rebuildBatches = 1;
    m_DrawList.rebuildElementList = 0;
}

void Canvas::NumberDepths(int32_t& counter) {
    size_t nextNested = 0;
    int32_t p = -1;
    for (CanvasDrawSlot* slot : m_DrawList.slots) {
        ++p;
        if (slot == nullptr) continue;
        // A jump in element indices means placeholders lie in between. With a renderer at 0, a
        // placeholder at 1 and a renderer at 2, the second slot starts with p = 1, numbers one
        // nested canvas, and only then takes its own depth.
        while (p < slot->elementIndex && nextNested < m_NestedCanvases.size()) {
            m_NestedCanvases[nextNested++]->NumberDepths(counter);
            ++p;
        }
        slot->absoluteDepth = counter++;
    }
    while (nextNested < m_NestedCanvases.size()) m_NestedCanvases[nextNested++]->NumberDepths(counter);
}

void Canvas::AssignAbsoluteDepths() {
    int32_t counter = 0;
    // Numbering starts again from the sorting root with one shared counter, because a change in
    // this canvas shifts the depths of whatever is drawn after it.
    GetSortingRoot()->NumberDepths(counter);
    NoteRectPlacementChange();
}

bool Canvas::Prepare() {
    const float canvasAlpha = GetCanvasAlpha();
    // The order matters: rebuilding the list assigns the elements that dirty renderers then
    // update, and it also requests the batch rebuild tested below.
    RebuildElementList();
    GetCanvasManager().ApplyDirtyRenderers(this);
    if (m_DrawList.rebuildBatches != 0) {
        // A fully transparent canvas is batched with zero elements, so there is nothing to draw
        // and the result below is false.
        const int32_t count = canvasAlpha <= 0.0f ? 0 : int32_t(m_DrawList.elements.size());
        BuildBatchedMeshes(m_DrawList.elements.data(), count, m_BatchedMeshes, canvasAlpha);
        m_DrawList.rebuildBatches = 0;
        // New meshes can change the extents of this canvas, and each ancestor's cached box
        // includes them.
        MarkBoundsDirtyUpwards();
    }
    return CountBatches(m_BatchedMeshes) > 0;
}

}  // namespace UI
