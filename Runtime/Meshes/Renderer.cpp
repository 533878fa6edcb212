/*
 * Moves renderers in and out of the renderer scene and keeps what the scene stores about them
 * current. Enabling, showing or loading a renderer puts it on one global update list; the drain of
 * that list calls UpdateRenderer, which adds or removes the scene entry and refreshes its bounds,
 * layer and flags. Entering the scene therefore waits for the drain, while hiding or deactivating
 * takes effect at once. m_SceneHandle ties a renderer to its entry, and -1 means it has none. A
 * nonempty list of subset indices marks a member of a static batch and changes which transform it
 * is drawn with. The remaining code serializes the component and manages its materials, property
 * block and sort key.
 */
#include "Runtime/Meshes/Renderer.h"

#include <algorithm>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {
// The global update list: renderers whose scene membership or node must be refreshed at the next drain.
IntrusiveObjectList& RendererUpdateList() {
    // Built on first use, so the list exists whenever the first renderer asks for it. It holds
    // only the nodes embedded in the renderers and owns none of them.
    static IntrusiveObjectList s_List;
    return s_List;
}

// Valid only while the object with the ID below still exists, so GetIdentityTransform checks the
// ID before handing this pointer out.
Morva::Transform* s_RendererIdentityTransform = nullptr;
int32_t s_RendererIdentityGameObjectID = 0;

// "Vector4f" with the fields x, y, z, w.
struct RendererVector4fRecord {
    float x, y, z, w;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

void RendererTransformChangedHandler(Morva::Object* receiver, int, MessageData&) {
    // The cast relies on the handler being registered for Renderer's class ID. The message's own
    // data is not passed on, since OnTransformChanged ignores its mask.
    static_cast<Morva::Renderer*>(receiver)->OnTransformChanged(0);
}
void RendererLayersChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::Renderer*>(receiver)->OnLayersChanged();
}
void RendererUpdateRenderersStep() { Morva::Renderer::UpdateRenderersOnList(); }
}  // namespace

void Morva::Renderer::RegisterClass() { RegisterClassFromTable(kClassID, sizeof(Morva::Renderer), nullptr); }

Morva::Renderer::Renderer(RendererType type, MemoryLabel label, int creationMode)
    : Morva::Component(label, creationMode), BaseRenderer(type) {}

Morva::Renderer::~Renderer() {
    // The block is owned here, while m_CustomProperties only points at the same object, so both
    // are cleared together.
    if (m_PropertyBlock != nullptr) {
        delete m_PropertyBlock;
        m_PropertyBlock = nullptr;
        m_CustomProperties = nullptr;
    }
    // A destroyed component has normally left the scene on deactivation; one that has not must not
    // leave a node pointing at freed memory.
    if (m_SceneHandle != -1) {
        // The scene is called directly instead of through RemoveFromScene, so no became-invisible
        // message or callback is sent from an object being destroyed.
        GetRendererScene().RemoveRenderer(m_SceneHandle);
        m_SceneHandle = -1;
    }
    m_UpdateNode.Unlink();
}

template <class TransferFunction>
void Morva::Renderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    // The offset travels through a local record that supplies the type name and field names.
    // Writing needs only the copy; reading must also store the result back, which the branch after
    // the transfer does.
    RendererVector4fRecord tiling{m_LightmapTilingOffset.x, m_LightmapTilingOffset.y, m_LightmapTilingOffset.z,
                                  m_LightmapTilingOffset.w};
    transfer.Transfer(tiling, "m_LightmapTilingOffset", 0x800001);
    if constexpr (TransferFunction::kIsReading)
        m_LightmapTilingOffset = Vector4f(tiling.x, tiling.y, tiling.z, tiling.w);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) {
        TagManager* tags = GetTagManagerPtr();
        // Only the layer's ID is serialized. The layer value is looked up again on each read and
        // becomes 0 when there is no tag manager. The sort key is built from this value later, in
        // AwakeAfterLoad.
        m_SortingLayer = int16_t(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(m_SortingLayerID) : 0);
    }
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Renderer)

// --- Class callbacks -----------------------------------------------------------------------------

void Morva::Renderer::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &RendererTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &RendererLayersChangedHandler,
                                              kMessageNoParameter);
    InstallObjectLocalBoundsQuery(true);
}

void Morva::Renderer::CleanupClass() {
    InstallObjectLocalBoundsQuery(false);
    // Only the references are forgotten; the hidden game object itself is not destroyed here.
    s_RendererIdentityTransform = nullptr;
    s_RendererIdentityGameObjectID = 0;
}

// The lookup by instance ID is what detects a destroyed object, as the raw pointer alone could not
// show it. Returns null when the game object cannot be created, and the next call then tries
// again.
Morva::Transform* Morva::Renderer::GetIdentityTransform() {
    // Made when a statically batched renderer without a root first asks for it (so a run without static
    // batches holds no extra objects), and again if it was destroyed with the scene objects.
    if (s_RendererIdentityGameObjectID == 0 || FindObjectFromInstanceID(s_RendererIdentityGameObjectID) == nullptr) {
        s_RendererIdentityTransform = nullptr;
        s_RendererIdentityGameObjectID = 0;
        Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform("");
        if (gameObject == nullptr) return nullptr;
        gameObject->SetHideFlags(kHideAndDontSave);
        s_RendererIdentityGameObjectID = gameObject->GetInstanceID();
        s_RendererIdentityTransform = gameObject->GetTransform();
    }
    return s_RendererIdentityTransform;
}

// --- Component slots -----------------------------------------------------------------------------

void Morva::Renderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Passing the current value changes no setting; it makes SetVisible compare the scene
    // membership with the loaded state.
    if ((awakeMode & 1) == 0) SetVisible(m_Visible);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // Any renderer on an active object is queued, even a disabled one, because UpdateRenderer
    // decides on membership itself. On an inactive object a pending entry is dropped.
    SetNeedsPerFrameUpdate(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    UpdateSortKey();
}

void Morva::Renderer::CheckConsistency() {
    Super::CheckConsistency();
    // Loaded data may hold subset indices and materials in different numbers; this makes the
    // counts agree again.
    FixSubsetIndices();
}

void Morva::Renderer::ResetInContext() { SetMaterialCount(1); }

void Morva::Renderer::SupportedMessagesDidChange(uint32_t mask) {
    // A renderer outside the scene loses nothing by skipping this, because UpdateSceneNode reads
    // the supported messages again when it enters.
    if (m_SceneHandle != -1)
        GetRendererScene().SetRendererWillRender(m_SceneHandle, (mask & Morva::kSupportsWillRenderObject) != 0);
}

void Morva::Renderer::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    RemoveFromScene();
    // Without this a queued renderer would still be visited by the next drain after its
    // deactivation.
    m_UpdateNode.Unlink();
}

void Morva::Renderer::RendererBecameVisible() {
    BaseRenderer::RendererBecameVisible();
    // Callbacks run before the message here and after it in RendererBecameInvisible, so the two
    // notifications are nested in mirrored order.
    InvokeEventCallbacks(0);
    if (Morva::GameObject* gameObject = GetGameObjectPtr()) {
        MessageData data;
        gameObject->SendMessageToComponents(kBecameVisible, data);
    }
}

void Morva::Renderer::RendererBecameInvisible() {
    BaseRenderer::RendererBecameInvisible();
    if (Morva::GameObject* gameObject = GetGameObjectPtr()) {
        MessageData data;
        gameObject->SendMessageToComponents(kBecameInvisible, data);
    }
    InvokeEventCallbacks(1);
}

int Morva::Renderer::GetLayer() const {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

Morva::GameObject* Morva::Renderer::GetRendererGameObject() const { return GetGameObjectPtr(); }

// Without subset indices a material slot draws the subset of the same number. With them the index
// must be within the list, as it is not checked here.
int Morva::Renderer::GetSubsetIndex(int index) const {
    if (m_SubsetIndices.empty()) return index;
    return int(m_SubsetIndices[size_t(index)]);
}

// --- Transform information -----------------------------------------------------------------------

Morva::Transform* Morva::Renderer::GetTransformForRendering() const {
    if (!m_SubsetIndices.empty()) {
        if (Morva::Transform* root = m_StaticBatchRoot.Get()) return root;
        return GetIdentityTransform();
    }
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Matrix4x4f Morva::Renderer::GetLocalToWorldMatrix() const {
    Morva::Transform* transform = GetTransformForRendering();
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
}

void Morva::Renderer::UpdateTransformInfo() {
    Morva::Transform* transform = GetTransformForRendering();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = transform->GetLocalToWorldMatrixWithType(info.worldMatrix);
        else {
            // With no transform to ask, the renderer is placed at the origin, and type 0 skips the
            // scale handling further down.
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (m_BoundsDirty) UpdateLocalAABB();
    info.worldAABB = TransformAABB(info.localAABB, info.worldMatrix);
    if (info.transformType != 0 && transform != nullptr) {
        Matrix4x4f residualScale;
        float uniformScale = 1.0f;
        const int type = transform->ComputeLocalToWorldMatrix(info.worldMatrix, residualScale, uniformScale);
        // A uniform scale of 2 gives 0.5. A scale of 0 has no inverse, so 1 is used instead of
        // dividing by zero.
        info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        if ((type & kNonUniformScaleTransformType) != 0) {
            // The renderer draws a pre-scaled copy: its local bounds are those of the copy.
            UpdateLocalAABB();
            // The bounds are computed afresh just before this, since scaling bounds that an
            // earlier update had already scaled would apply the factor twice.
            info.localAABB = TransformAABB(info.localAABB, residualScale);
        }
    }
}

// --- Scene membership ----------------------------------------------------------------------------

bool Morva::Renderer::ShouldBeInScene() const {
    if (!m_Enabled || !m_Visible) return false;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Morva::Renderer::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    // Membership depends on both flags and on the active state, so SetVisible is reused with its
    // value unchanged to work out the result.
    SetVisible(m_Visible);
}

// Compares where the renderer is with where it should be. A renderer due to leave is removed at
// once; one due to enter is only queued and gets its handle at the next drain. When both agree, a
// renderer in the scene is queued for a refresh, and one outside is taken off the list.
void Morva::Renderer::SetVisible(bool visible) {
    m_Visible = visible;
    const bool inScene = m_SceneHandle != -1;
    const bool should = ShouldBeInScene();
    if (inScene == should) {
        // Not in the scene and not due to enter: make sure it is not waiting to enter either.
        if (!should && IsInUpdateList()) m_UpdateNode.Unlink();
        if (should && !IsInUpdateList()) SetNeedsPerFrameUpdate(true);
        return;
    }
    if (!should) {
        RemoveFromScene();
        m_UpdateNode.Unlink();
        InvokeEventCallbacks(1);
    } else if (!IsInUpdateList()) {
        SetNeedsPerFrameUpdate(true);
    }
}

void Morva::Renderer::RemoveFromScene() {
    if (m_SceneHandle == -1) return;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the notification, so a callback that asks about this renderer, or removes it
    // again, already finds it outside the scene.
    m_SceneHandle = -1;
    if (m_IsVisibleInScene) RendererBecameInvisible();
}

// Checks the conditions again, because the renderer may have been disabled or deactivated after it
// was queued. A renderer already in the scene keeps its handle and only has its entry refreshed.
void Morva::Renderer::UpdateRenderer() {
    if (!ShouldBeInScene()) {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == -1) m_SceneHandle = GetRendererScene().AddRenderer(this);
    UpdateSceneNode();
}

void Morva::Renderer::UpdateSceneNode() {
    if (m_SceneHandle == -1) return;
    RendererScene& scene = GetRendererScene();
    scene.SetRendererAABB(m_SceneHandle, GetWorldAABB());
    // The dirty mark is cleared after the new bounds are stored, as they are what it was asking
    // for.
    scene.ClearRendererDirty(m_SceneHandle);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    const uint32_t supported = gameObject != nullptr ? gameObject->GetSupportedMessages() : 0;
    scene.SetRendererWillRender(m_SceneHandle, (supported & Morva::kSupportsWillRenderObject) != 0);
    scene.SetRendererLayer(m_SceneHandle, GetLayer());
    UpdateSceneLODInfo();
}

void Morva::Renderer::UpdateSceneLODInfo() {
    // Level-of-detail groups are not part of this system: a renderer belongs to none.
    if (m_SceneHandle != -1) GetRendererScene().SetRendererLOD(m_SceneHandle, 0, 0);
}

// Puts the renderer at the front of the list, so asking for A and then B gives the order B, A. A
// renderer already on the list is moved, not added twice, because it has a single node.
void Morva::Renderer::SetNeedsPerFrameUpdate(bool needs) {
    IntrusiveObjectList& list = RendererUpdateList();
    if (needs) {
        ObjectListNode& head = list.GetHead();
        if (head.GetNext() == &m_UpdateNode) return;
        // During a drain the node may still be on the drain's own list. Unlinking it moves the
        // renderer to the global list, so its update is put off to the next drain.
        m_UpdateNode.Unlink();
        m_UpdateNode.InsertAfter(head);
    } else {
        m_UpdateNode.Unlink();
    }
}

void Morva::Renderer::UpdateRenderersOnList() {
    IntrusiveObjectList& list = RendererUpdateList();
    // The renderers listed now move to a list of this drain, so one that puts itself back during its
    // update (a trail, a renderer made visible) waits for the next drain instead of looping this one.
    IntrusiveObjectList draining;
    while (!list.IsEmpty()) draining.PushBack(*list.GetHead().GetNext());
    ObjectListNode& head = draining.GetHead();
    // The front entry is taken afresh each time: an update may unlink or destroy any other renderer.
    while (head.GetNext() != &head) {
        ObjectListNode* node = head.GetNext();
        // The node stores a void pointer made from a Renderer pointer, so it must be cast back to
        // exactly that type. Casting straight to BaseRenderer, the second base, could give a wrong
        // address.
        Morva::Renderer* renderer = static_cast<Morva::Renderer*>(node->GetObject());
        // Unlinked before the update, so the renderer can queue itself again, and so the loop
        // moves on even if it does. The node is not touched after the call, which may have
        // destroyed its owner.
        node->Unlink();
        renderer->UpdateRenderer();
    }
}

void Morva::Renderer::SetDirty() {
    m_BoundsDirty = true;
    // Outside the scene only the flag is kept; there is no entry to mark until a drain adds one.
    if (m_SceneHandle != -1) GetRendererScene().SetDirtyAABB(m_SceneHandle);
}

void Morva::Renderer::SetTransformInfoDirty() {
    m_TransformDirty = true;
    // The world bounds depend on the matrix, so a changed transform always makes the bounds dirty
    // as well.
    SetDirty();
}

void Morva::Renderer::OnTransformChanged(int mask) {
    (void)mask;
    SetTransformInfoDirty();
}

void Morva::Renderer::OnLayersChanged() {
    if (m_SceneHandle != -1) GetRendererScene().SetRendererLayer(m_SceneHandle, GetLayer());
}

// --- Materials and subsets -----------------------------------------------------------------------

void Morva::Renderer::SetMaterialCount(int count) {
    if (count < 0 || size_t(count) == m_Materials.size()) return;
    m_Materials.resize(size_t(count));
    m_Materials.shrink_to_fit();
    // Has to follow the resize, since it measures the subset indices against the new material
    // count.
    FixSubsetIndices();
    SetDirty();
}

// New entries get their own position as value: indices {7, 8} with four materials become {7, 8, 2,
// 3}. With fewer materials the tail is cut off, and with none the list becomes empty, so the
// renderer no longer counts as part of a static batch. An empty list is left empty.
void Morva::Renderer::FixSubsetIndices() {
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size()) return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = old; i < m_SubsetIndices.size(); ++i) m_SubsetIndices[i] = uint32_t(i);
    SetDirty();
}

void Morva::Renderer::SetSubsetIndex(int index, int value) {
    if (m_SubsetIndices.empty()) {
        // The first call fills in one index per material, each equal to its slot, so the other
        // slots keep drawing what they drew before. From then on the renderer counts as statically
        // batched if it has any materials. An index out of range changes no entry, but this fill
        // still happens.
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i) m_SubsetIndices[i] = uint32_t(i);
    }
    if (index >= 0 && size_t(index) < m_SubsetIndices.size()) m_SubsetIndices[size_t(index)] = uint32_t(value);
    SetDirty();
}

void Morva::Renderer::ClearSubsetIndices() {
    // Swapping with an empty vector also gives the memory back, which clear() need not do.
    std::vector<uint32_t>().swap(m_SubsetIndices);
    SetDirty();
}

void Morva::Renderer::SetStaticBatchRoot(Morva::Transform* root) {
    m_StaticBatchRoot = root;
    // The root supplies the matrix used for drawing, so the cached matrix is outdated along with
    // the bounds.
    SetTransformInfoDirty();
}

// The instance replaces the material in its slot, so the next call starts from the instance. A
// slot past the end is treated as holding null, and the array grows if an instance comes back:
// with 2 slots and index 4 it grows to 5. For a negative index nothing is stored.
Morva::Material* Morva::Renderer::GetInstantiatedMaterial(int index) {
    Morva::Material* material =
        index >= 0 && size_t(index) < m_Materials.size() ? m_Materials[size_t(index)].Get() : nullptr;
    Morva::Material* instance = Morva::Material::GetInstantiatedMaterial(material, this);
    if (instance != material && index >= 0) {
        if (size_t(index) >= m_Materials.size()) SetMaterialCount(index + 1);
        m_Materials[size_t(index)] = instance;
    }
    return instance;
}

// --- Properties ----------------------------------------------------------------------------------

MaterialPropertyBlock& Morva::Renderer::GetOrCreatePropertyBlock() {
    if (m_PropertyBlock == nullptr) {
        m_PropertyBlock = new MaterialPropertyBlock();
        // The base class's pointer has to follow the owned block wherever that is created or
        // deleted. Creating the block here does not compute its hash.
        m_CustomProperties = m_PropertyBlock;
    }
    return *m_PropertyBlock;
}

void Morva::Renderer::SetPropertyBlock(const MaterialPropertyBlock* block) {
    if (block == nullptr) {
        delete m_PropertyBlock;
        m_PropertyBlock = nullptr;
        m_CustomProperties = nullptr;
    } else {
        MaterialPropertyBlock& own = GetOrCreatePropertyBlock();
        // The values are copied, so the caller keeps its own block. The test avoids assigning the
        // block to itself when the caller passes the one obtained from GetOrCreatePropertyBlock.
        if (&own != block) own = *block;
    }
    ComputePropertyBlockHash();
}

Vector3f Morva::Renderer::GetLightProbeSamplePosition(const Vector3f& point) const {
    // An anchor overrides the given point, so renderers that share one sample the light probes at
    // the same place.
    if (Morva::Transform* anchor = m_LightProbeAnchor.Get()) return anchor->GetPosition();
    return point;
}

// --- Sorting -------------------------------------------------------------------------------------

uint32_t Morva::Renderer::GetSortingLayerID() const {
    // Layer value 0 maps to ID 0 without asking the tag manager, which is also the answer when
    // there is none.
    if (m_SortingLayer == 0) return 0;
    TagManager* tags = GetTagManagerPtr();
    return tags != nullptr ? tags->GetSortingLayerUserIDFromValue(m_SortingLayer) : 0;
}

void Morva::Renderer::SetSortingOrder(int16_t order) {
    if (order == m_SortingOrder) return;
    m_SortingOrder = order;
    UpdateSortKey();
}

void Morva::Renderer::UpdateSortKey() {
    // Packs the order into the upper 16 bits and the layer into the lower 16: order 3 with layer 2
    // gives 0x00030002. Both pass through uint16_t first; otherwise the sign bits of a negative
    // layer would spill into the order's half.
    m_SortKey = (uint32_t(uint16_t(m_SortingOrder)) << 16) | (uint32_t(uint16_t(m_SortingLayer)) & 0xFFFFu);
}

// --- Registration --------------------------------------------------------------------------------

void RegisterRendererBaseClass() {
    AddClassLifecycleCallbacks(Morva::Renderer::kClassID, &Morva::Renderer::RegisterClass,
                               &Morva::Renderer::InitializeClass, &RegisterRendererAnimationBindings,
                               &Morva::Renderer::CleanupClass);
    // Hooks the drain into the player loop, so queued renderers are updated without anyone calling
    // UpdateRenderersOnList by hand.
    GetPlayerSeams().finishParticlesAndUpdateRenderers.Install(FinishParticlesStep::kUpdateRenderers,
                                                               &RendererUpdateRenderersStep);
    InstallRendererSceneSeams();
}
