/*
 * Builds, looks up and drops the renderer sets of one terrain, each set tied to a camera by
 * instance ID. A culling pass calls ExpireRenderers, ApplyDelayedChanges and then
 * GetRenderersForCurrentCamera, which finds or builds the entry for the current camera.
 * OnTerrainChanged gathers flags in m_PendingChanges, and ApplyDelayedChanges later runs them over
 * the entries that exist. Dropped sets pass through DestroyRenderers, which deletes them at once
 * or, while cameras are rendering, parks them in a list shared by the instances until
 * ReleaseRetiredTerrainRenderers empties it.
 */
#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>
#include <unordered_set>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Time/TimeManager.h"

using Morva::Camera;
using Morva::GameObject;
using Morva::Material;

namespace {
// Every constructed instance: managed handles are checked against it, and a destroyed instance
// clears the neighbour links of the others through it.
std::unordered_set<const TerrainInstance*>& LiveTerrainInstances() {
    // A function-local static is constructed on first use, so an instance created during static
    // initialisation still finds the set ready.
    static std::unordered_set<const TerrainInstance*> s_Live;
    return s_Live;
}

TreeRenderer* CreateEntryTreeRenderer(TerrainData& data, const Vector3f& position, int lightmapIndex) {
    return MORVA_NEW(TreeRenderer, MemoryLabel::Terrain)(data.GetTreeDatabase(), position, lightmapIndex);
}

// Takes the pointer by reference so that the caller's variable is nulled along with the delete.
void DestroyEntryTreeRenderer(TreeRenderer*& renderer) {
    MORVA_DELETE(renderer, MemoryLabel::Terrain);
    renderer = nullptr;
}
}  // namespace

// If there is no time manager, both the stamps and the current frame read 0, so the age in
// ExpireRenderers is 0 and entries do not expire by age.
int GetTerrainFrameCount() {
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

Camera* GetTerrainCurrentCamera() {
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

// Only the object's ID is kept, so GetGameObject resolves it again on each call and callers must
// be ready for null.
TerrainInstance::TerrainInstance(GameObject* gameObject)
    : m_GameObjectID(gameObject != nullptr ? gameObject->GetInstanceID() : 0) {
    LiveTerrainInstances().insert(this);
}

TerrainInstance::~TerrainInstance() {
    // Flush comes first because it needs m_Renderers intact; if cameras are rendering, the
    // renderers outlive this instance in the retired list.
    Flush();
    // Leaving the set before the loop keeps this instance from visiting itself.
    LiveTerrainInstances().erase(this);
    for (const TerrainInstance* constOther : LiveTerrainInstances()) {
        // The set stores const pointers so that IsLive can look up a const pointer; the neighbour
        // links need write access.
        TerrainInstance* other = const_cast<TerrainInstance*>(constOther);
        if (other->m_LeftNeighbor == this) other->m_LeftNeighbor = nullptr;
        if (other->m_RightNeighbor == this) other->m_RightNeighbor = nullptr;
        if (other->m_TopNeighbor == this) other->m_TopNeighbor = nullptr;
        if (other->m_BottomNeighbor == this) other->m_BottomNeighbor = nullptr;
    }
    // A destroyed instance never stays in the manager's list either.
    if (ITerrainManager* manager = GetITerrainManager()) manager->RemoveTerrain(this);
}

TerrainInstance* TerrainInstance::Create(GameObject* gameObject) {
    return MORVA_NEW(TerrainInstance, MemoryLabel::Terrain)(gameObject);
}

void TerrainInstance::Destroy(TerrainInstance* instance) {
    if (instance == nullptr) return;
    MORVA_DELETE(instance, MemoryLabel::Terrain);
}

bool TerrainInstance::IsLive(const TerrainInstance* instance) {
    // Compares the address and does not dereference it, so a handle to an instance that is already
    // destroyed may be passed in. Null answers false.
    return instance != nullptr && LiveTerrainInstances().count(instance) != 0;
}

TerrainData* TerrainInstance::GetTerrainData() const { return ResolveInstanceReference<TerrainData>(m_TerrainDataID); }

void TerrainInstance::SetTerrainData(TerrainData* data) {
    // Changes the ID and nothing else: entries already in m_Renderers keep the data they were
    // built with until they are flushed or expire.
    m_TerrainDataID = data != nullptr ? data->GetInstanceID() : 0;
}

GameObject* TerrainInstance::GetGameObject() const { return ResolveInstanceReference<GameObject>(m_GameObjectID); }

int TerrainInstance::GetLayer() const {
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

Material* TerrainInstance::GetMaterialTemplate() const {
    return ResolveInstanceReference<Material>(m_MaterialTemplateID);
}

void TerrainInstance::SetMaterialTemplate(Material* material) {
    m_MaterialTemplateID = material != nullptr ? material->GetInstanceID() : 0;
}

// Without a game object or transform the terrain counts as standing at the world origin.
Vector3f TerrainInstance::GetPosition() const {
    GameObject* gameObject = GetGameObject();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Registers as a user of the data first, then joins the manager's active list, which also makes
// this the active terrain. OnDisable undoes the two steps in reverse.
void TerrainInstance::OnEnable() {
    if (TerrainData* data = GetTerrainData()) data->AddUser(GetGameObject());
    if (ITerrainManager* manager = GetITerrainManager()) manager->AddTerrainAndSetActive(this);
}

void TerrainInstance::OnDisable() {
    if (ITerrainManager* manager = GetITerrainManager()) manager->RemoveTerrain(this);
    if (TerrainData* data = GetTerrainData()) data->RemoveUser(GetGameObject());
    // Leaving the manager's lists does not touch the renderers, so they are dropped here.
    Flush();
}

namespace {
// Renderers dropped while cameras cull and render: the intermediate renderers they submitted (patch
// nodes, grass with its property blocks, mesh trees in their pool) may still be drawn by the camera at
// hand, so they are deleted at the next culling pass instead.
struct RetiredTerrainRenderers {
    // The list owns these three pointers once an entry is pushed; DestroyRenderers nulls the ones
    // in the camera entry so that a set has one owner.
    TerrainRenderer* terrain;
    TreeRenderer* trees;
    DetailRenderer* details;
};
std::vector<RetiredTerrainRenderers>& RetiredRendererList() {
    static std::vector<RetiredTerrainRenderers> s_Retired;
    return s_Retired;
}

// The parameters are copies, so the caller's pointers are not nulled here; DestroyRenderers does
// that for its entry.
void DeleteTerrainRenderers(TerrainRenderer* terrain, TreeRenderer* trees, DetailRenderer* details) {
    DestroyEntryTreeRenderer(trees);
    MORVA_DELETE(terrain, MemoryLabel::Terrain);
    MORVA_DELETE(details, MemoryLabel::Terrain);
}

bool CamerasAreRendering() {
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr && manager->IsRendering();
}
}  // namespace

void ReleaseRetiredTerrainRenderers() {
    std::vector<RetiredTerrainRenderers> retired;
    // Swapping the list into a local one first means that the loop walks a list nobody else can
    // change, and anything retired during the deletes lands in the fresh shared list.
    retired.swap(RetiredRendererList());
    for (RetiredTerrainRenderers& r : retired) DeleteTerrainRenderers(r.terrain, r.trees, r.details);
}

size_t CountRetiredTerrainRenderers() { return RetiredRendererList().size(); }

// Leaves the entry in the array with null pointers. The caller must remove it before anything
// walks m_Renderers again, because the loops in this class use the pointers unchecked.
void TerrainInstance::DestroyRenderers(Renderers& entry) {
    // Tree, height-map and detail renderers go in that order.
    if (CamerasAreRendering()) {
        RetiredRendererList().push_back({entry.terrain, entry.trees, entry.details});
    } else {
        // Outside rendering nothing has to wait any longer, so sets retired earlier, by whichever
        // terrain, go before this one.
        ReleaseRetiredTerrainRenderers();
        DeleteTerrainRenderers(entry.terrain, entry.trees, entry.details);
    }
    entry.trees = nullptr;
    entry.terrain = nullptr;
    entry.details = nullptr;
}

void TerrainInstance::Flush() {
    for (Renderers& entry : m_Renderers) DestroyRenderers(entry);
    // Swapping with an empty temporary also gives back the array's capacity, which clear() would
    // keep. Pending change flags are left as they are.
    RendererList().swap(m_Renderers);
}

void TerrainInstance::OnTerrainChanged(int flags) {
    // Handled at once and before the flush test, since a flush would leave no detail renderers to
    // reload.
    if (flags & kTerrainRemoveDirtyDetailsImmediately)
        for (Renderers& entry : m_Renderers) entry.details->ReloadDirtyDetails();
    if (flags & kTerrainFlushEverythingImmediately) {
        // The flags of this call are not stored: the next culling pass builds new renderers from
        // the current data. Flags stored by earlier calls stay pending.
        Flush();
        return;
    }
    // OR-ing merges repeated notifications, so several height-map edits in one frame cost one
    // reload.
    m_PendingChanges |= flags;
}

// The stored index serves entries built later; the loop brings the existing ones up to date.
void TerrainInstance::SetLightmapIndex(int index) {
    m_LightmapIndex = index;
    for (Renderers& entry : m_Renderers) {
        entry.terrain->SetLightmapIndex(index);
        entry.trees->SetLightmapIndex(index);
        entry.details->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float density) {
    density = std::clamp(density, 0.0f, 1.0f);
    // The comparison uses the clamped value: with the default density of 1, a request for 1.7
    // becomes 1 and reloads nothing.
    if (density == m_DetailObjectDensity) return;
    m_DetailObjectDensity = density;
    for (Renderers& entry : m_Renderers) entry.details->ReloadAllDetails();
}

// Sets this side of the links only; the neighbours need their own call to point back. The pointers
// are not owned, and the destructor of a neighbour nulls them.
void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom) {
    m_LeftNeighbor = left;
    m_TopNeighbor = top;
    m_RightNeighbor = right;
    m_BottomNeighbor = bottom;
}

float TerrainInstance::SampleHeight(const Vector3f& position) const {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return 0;
    const Vector3f origin = GetPosition();
    const Vector3f size = data->GetHeightmap().GetSize();
    // Turns the world position into a fraction of the terrain's size: with the origin at x = 100
    // and a size of 500, x = 350 gives 0.5. The range is not checked here, and the terrain's own y
    // is not added, unlike in TerrainManager::GetInterpolatedHeight.
    return data->GetHeightmap().GetInterpolatedHeight((position.x - origin.x) / size.x,
                                                      (position.z - origin.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    std::vector<int> recomputed;
    data->GetHeightmap().RecomputeInvalidPatches(recomputed);
    // No recomputed patch means that the heights did not change, so the tree positions and the
    // renderers stay as they are.
    if (recomputed.empty()) return;
    data->GetTreeDatabase().RecalculateTreePositions();
    for (Renderers& entry : m_Renderers) {
        entry.terrain->ReloadPrecomputedError();
        entry.terrain->ReloadBounds();
        entry.details->ReloadAllDetails();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& tree) {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    TreeDatabase& trees = data->GetTreeDatabase();
    // Must be read before AddTree, after which the list is no longer empty and the first tree
    // could not be told from later ones.
    const bool hadTrees = !trees.GetInstances().empty();
    if (!trees.AddTree(tree) || m_Renderers.empty()) return;
    for (Renderers& entry : m_Renderers) {
        if (hadTrees) {
            entry.trees->InjectTree();
        } else {
            // The first tree: the renderer made without trees has no spatial tree to take it in.
            DestroyEntryTreeRenderer(entry.trees);
            entry.trees = CreateEntryTreeRenderer(*data, GetPosition(), m_LightmapIndex);
        }
    }
}

void TerrainInstance::RemoveTrees(float x, float z, float radius, int prototypeIndex) {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    // With no tree removed from the database, the renderers have nothing to take out.
    if (data->GetTreeDatabase().RemoveTrees(Vector2f(x, z), prototypeIndex, radius) == 0 || m_Renderers.empty()) return;
    for (Renderers& entry : m_Renderers) entry.trees->RemoveTrees(Vector3f(x, z, 0), radius, prototypeIndex);
}

// Finds the current camera's entry and stamps it with the frame, or builds one. The pointer refers
// to an element of m_Renderers, so do not keep it across a call that may add, expire or flush
// entries.
TerrainInstance::Renderers* TerrainInstance::GetRenderersForCurrentCamera() {
    Camera* camera = GetTerrainCurrentCamera();
    // Tests the layer's bit in the camera's mask: layer 8 needs bit value 256. The & 31 keeps the
    // shift within the 32 bits of the mask.
    if (camera == nullptr || (camera->GetCullingMask() & (1u << (GetLayer() & 31))) == 0) return nullptr;
    const int32_t cameraID = camera->GetInstanceID();
    TerrainData* data = GetTerrainData();
    for (Renderers& entry : m_Renderers) {
        if (entry.cameraID != cameraID) continue;
        if (data == nullptr) {
            // The terrain data is gone, so the sets of the other cameras are dropped too. Flush
            // empties the array being iterated, which is why the return must follow directly.
            Flush();
            return nullptr;
        }
        entry.lastUsedFrame = GetTerrainFrameCount();
        return &entry;
    }
    if (data == nullptr) return nullptr;
    const Vector3f position = GetPosition();
    Renderers entry;
    entry.cameraID = cameraID;
    entry.terrain = MORVA_NEW(TerrainRenderer, MemoryLabel::Terrain)(data, position, m_LightmapIndex);
    entry.trees = CreateEntryTreeRenderer(*data, position, m_LightmapIndex);
    entry.details = MORVA_NEW(DetailRenderer, MemoryLabel::Terrain)(data, m_LightmapIndex, position);
    entry.lastUsedFrame = GetTerrainFrameCount();
    // The array grows to exactly the count needed.
    m_Renderers.reserve(m_Renderers.size() + 1);
    m_Renderers.push_back(entry);
    return &m_Renderers.back();
}

// Unlike GetRenderersForCurrentCamera this neither builds an entry nor refreshes its frame stamp,
// so asking for a neighbour's renderer does not keep that renderer alive.
TerrainRenderer* TerrainInstance::GetExistingTerrainRendererForCurrentCamera() {
    Camera* camera = GetTerrainCurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << (GetLayer() & 31))) == 0) return nullptr;
    for (Renderers& entry : m_Renderers)
        if (entry.cameraID == camera->GetInstanceID()) return entry.terrain;
    return nullptr;
}

void TerrainInstance::ExpireRenderers() {
    const uint32_t frame = uint32_t(GetTerrainFrameCount());
    size_t i = 0;
    while (i < m_Renderers.size()) {
        Renderers& entry = m_Renderers[i];
        // Unsigned subtraction stays correct when the frame counter wraps. An entry last used in
        // frame 10 survives frame 110 (age 100) and goes in frame 111 (age 101).
        const bool unused = frame - uint32_t(entry.lastUsedFrame) > kTerrainRendererExpiryFrames;
        // An entry whose camera no longer exists goes at once, whatever its age.
        if (unused || ResolveInstanceReference<Camera>(entry.cameraID) == nullptr) {
            DestroyRenderers(entry);
            // Erasing moves the next entry into slot i, so i advances only when an entry is kept.
            m_Renderers.erase(m_Renderers.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void TerrainInstance::ApplyDelayedChanges() {
    const int pending = m_PendingChanges;
    // Flags are cleared once for the whole terrain, so the loops below must reach the entries of
    // every camera and not just the current one.
    m_PendingChanges = 0;
    if (pending & kTerrainDelayedHeightmapUpdate)
        for (Renderers& entry : m_Renderers) entry.terrain->ReloadPrecomputedError();
    // A height-map change reloads the trees as well as a change to the trees themselves.
    if (pending & (kTerrainHeightmap | kTerrainTreeInstances))
        for (Renderers& entry : m_Renderers) entry.trees->ReloadTrees(kTreeMaxInstancesPerLeaf);
    if (pending & kTerrainHeightmap) {
        for (Renderers& entry : m_Renderers) entry.details->ReloadAllDetails();
        for (Renderers& entry : m_Renderers) entry.terrain->ReloadAll();
    }
}
