// The renderer scene's occlusion state and occlusion culling (declared in RendererScene.h).
#include <algorithm>

#include "Runtime/Camera/OcclusionKit.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Meshes/Renderer.h"

// Nodes, bounds and visibility are parallel arrays indexed by scene handle, so a swap has to move
// all three. Each renderer then learns its new handle; placeholders have no renderer to tell.
void RendererScene::SwapNodes(SceneHandle a, SceneHandle b) {
    std::swap(m_Nodes[size_t(a)], m_Nodes[size_t(b)]);
    std::swap(m_Bounds[size_t(a)], m_Bounds[size_t(b)]);
    std::swap(m_Visibility[size_t(a)], m_Visibility[size_t(b)]);
    if (m_Nodes[size_t(a)].renderer != nullptr) m_Nodes[size_t(a)].renderer->SetSceneHandle(a);
    if (m_Nodes[size_t(b)].renderer != nullptr) m_Nodes[size_t(b)].renderer->SetSceneHandle(b);
}

// Drops the occlusion state at once but only flags the rebuild, which InitializeOcclusion does
// later. Until then there is no query and culling falls back to the frustum.
void RendererScene::SetOcclusionDirty() {
    CleanupOcclusion();
    m_OcclusionReload = true;
}

void RendererScene::CleanupOcclusion() {
    OcclusionKit* kit = GetOcclusionKit();
    m_OcclusionData = nullptr;
    // The query was made inside m_OcclusionQueryBlock, so it must be destroyed before that memory
    // is released below.
    if (m_OcclusionQuery != nullptr && kit != nullptr) kit->DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    m_OcclusionQueryBlock.clear();
    // clear alone would keep the capacity, and the block is 102400 bytes.
    m_OcclusionQueryBlock.shrink_to_fit();
    m_GateStates.clear();
    // InitializeOcclusion reads -1 as "not yet claimed by an occlusion object", so stale indices
    // would make it add placeholders for renderers that are in the scene.
    for (SceneNode& node : m_Nodes) node.occlusionIndex = -1;
    m_StaticObjectCount = 0;
    // Placeholders and cleared static slots go; a node whose removal is queued stays for that removal.
    for (SceneHandle i = 0; i < GetNodeCount();) {
        const SceneNode& node = m_Nodes[size_t(i)];
        if (node.renderer == nullptr && !node.pendingRemoval)
            RemoveNodeNow(i);
        else
            ++i;
    }
}

// Rebuilds the occlusion state so that the kit's object i is scene node i. Objects are first
// matched to nodes, the gaps are filled with placeholders, the nodes are reordered, and the query
// is created last.
void RendererScene::InitializeOcclusion() {
    m_OcclusionReload = false;
    // Reordering moves nodes: queued removals must not be left pointing at old slots.
    ApplyPendingRemovals();
    if (!m_PendingRemoval.empty()) {
        m_OcclusionReload = true;  // still locked: try again before the next camera
        return;
    }
    UpdateDirtyBounds();
    CleanupOcclusion();
    OcclusionKit* kit = GetOcclusionKit();
    SceneSettings* settings = GetSceneSettingsPtr();
    // Returning here leaves the scene with no query, which OcclusionCullRendererLists takes as the
    // sign to cull by frustum alone.
    if (kit == nullptr || settings == nullptr || settings->GetOcclusionData() == nullptr) return;
    OcclusionData* data = settings->GetOcclusionData();
    const std::vector<PPtr<Morva::Renderer>>& objects = settings->GetPVSObjectsArray();

    const int objectCount = std::max(0, kit->GetObjectCount(data));
    for (int i = 0; i < objectCount; ++i) {
        // The user ID stored with each occlusion object is an index into the settings' object
        // array; an ID outside the array is treated like a missing renderer.
        const int user = kit->GetObjectUserID(data, i);
        Morva::Renderer* renderer = user >= 0 && size_t(user) < objects.size() ? objects[size_t(user)].Get() : nullptr;
        const SceneHandle handle = renderer != nullptr ? SceneHandle(renderer->GetSceneHandle()) : kInvalidSceneHandle;
        // A second object naming the same renderer, or a renderer outside the scene, gets a placeholder.
        if (handle >= 0 && handle < GetNodeCount() && m_Nodes[size_t(handle)].renderer == renderer &&
            m_Nodes[size_t(handle)].occlusionIndex == -1) {
            m_Nodes[size_t(handle)].occlusionIndex = i;
            continue;
        }
        // The placeholder keeps the numbering complete: after this loop each index from 0 to
        // objectCount - 1 belongs to exactly one node, which the reordering below depends on. It
        // has no renderer and empty bounds, and all three arrays grow together.
        SceneNode placeholder;
        placeholder.occlusionIndex = i;
        m_Nodes.push_back(placeholder);
        m_Bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        m_Visibility.push_back(0);
    }
    // Sorts in place by following chains of swaps. For nodes A, B, C with indices 1, -1, 0, slot 0
    // swaps A into slot 1 and receives B, which has no index and stops the chain; slot 2 then
    // swaps C into slot 0. The result is C, A, B. Each swap puts one node in its final slot, so
    // the chains end.
    for (SceneHandle i = 0; i < GetNodeCount(); ++i) {
        for (int p = m_Nodes[size_t(i)].occlusionIndex; p != -1 && p != i; p = m_Nodes[size_t(i)].occlusionIndex)
            SwapNodes(i, p);
    }
    m_StaticObjectCount = objectCount;
    m_OcclusionData = data;

    m_OcclusionQueryBlock.assign(kOcclusionQueryBlockSize, 0);
    // The query lives in the block's memory, so the vector must not be resized or cleared while
    // the query exists.
    m_OcclusionQuery = kit->CreateQuery(data, m_OcclusionQueryBlock.data());
    if (m_OcclusionQuery == nullptr) {
        m_OcclusionQueryBlock.clear();
        return;
    }
    // The occlusion portal component is not part of this engine: every gate stays closed.
    if (kit->GetGateCount(data) > 0 && !settings->GetPVSPortalsArray().empty()) {
        m_GateStates.assign(kit->GetGateStateSize(data), 0);
        kit->SetGateStates(m_OcclusionQuery, m_GateStates.data());
    }
}

namespace {

// The kit's view of the camera: the parameters' world-to-clip matrix and position; planes past the six
// of the frustum are extra culling planes.
void SetupOcclusionCamera(const SceneCullingParameters& parameters, OcclusionCamera& camera) {
    camera.worldToClip = parameters.worldToClipMatrix;
    camera.position = parameters.position;
    camera.extraPlanes.clear();
    // Ten planes are the most that are read: a count of 8 passes on planes 6 and 7, and a count of
    // 6 or less passes none.
    for (int i = 6; i < parameters.cullingPlaneCount && i < 10; ++i)
        camera.extraPlanes.push_back(parameters.cullingPlanes[i]);
}

// Scratch of the occlusion outputs a cull hands the kit (main thread only).
struct OcclusionCullScratch {
    std::vector<uint8_t> depthBlock;
    std::vector<int> clusters;
    OcclusionIndexList objectList;
    OcclusionIndexList clusterList;
};
// One shared instance lets the vectors keep their capacity from cull to cull. Its contents belong
// to the cull in progress, so a nested cull would overwrite them.
OcclusionCullScratch& GetOcclusionCullScratch() {
    static OcclusionCullScratch s_Scratch;
    return s_Scratch;
}

}  // namespace

// Fills the visible lists in two stages: the kit's query answers for the static renderers and
// leaves a depth buffer, against which each dynamic box is then tested. Without a query, or when
// it fails, the frustum cull takes over and useOcclusionCulling is cleared so that later steps see
// it.
void OcclusionCullRendererLists(SceneCullingParameters& parameters, CullResults& results) {
    RendererScene& scene = GetRendererScene();
    OcclusionKit* kit = GetOcclusionKit();
    OcclusionQuery* query = scene.GetOcclusionQuery();
    if (kit == nullptr || query == nullptr) {
        parameters.useOcclusionCulling = false;
        FrustumCullRendererLists(parameters, results);
        return;
    }
    for (int list = 0; list < kVisibleListCount; ++list) {
        IndexList& visible = results.visible[list];
        const int count = std::max(0, parameters.renderers[list].count);
        // The lists are written by raw index further down, so each one needs room for its whole
        // source list beforehand.
        if (visible.capacity < count || int(visible.indices.size()) < count) {
            visible.indices.resize(size_t(count));
            visible.capacity = count;
        }
        visible.size = 0;
    }

    OcclusionCullScratch& scratch = GetOcclusionCullScratch();
    OcclusionCamera camera;
    SetupOcclusionCamera(parameters, camera);
    IndexList& staticVisible = results.visible[kStaticRenderers];
    // The kit writes straight into the static visible list, which saves a copy; the buffer must
    // not be reallocated until the query is done.
    scratch.objectList.buffer = staticVisible.indices.data();
    scratch.objectList.capacity = std::max(0, parameters.renderers[kStaticRenderers].count);
    scratch.objectList.size = 0;
    const int clusterCount = std::max(0, kit->GetClusterCount(scene.GetOcclusionData()));
    scratch.clusters.assign(size_t(clusterCount), 0);
    scratch.clusterList.buffer = scratch.clusters.data();
    scratch.clusterList.capacity = clusterCount;
    scratch.clusterList.size = 0;
    scratch.depthBlock.assign(kOcclusionDepthBufferBlockSize, 0);
    OcclusionVisibility visibility;
    visibility.objects = &scratch.objectList;
    visibility.clusters = &scratch.clusterList;
    visibility.depthBuffer = kit->CreateDepthBuffer(scratch.depthBlock.data());

    kit->SetOcclusionStateWord(query, nullptr);
    const int status = kit->QueryPortalVisibility(query, 0u | 2u, visibility, camera);
    // A missing depth buffer counts as failure too, since the dynamic lists could not be tested
    // without it.
    if (status == kOcclusionQueryFailed || visibility.depthBuffer == nullptr) {
        parameters.useOcclusionCulling = false;
        FrustumCullRendererLists(parameters, results);
        return;
    }

    // The kit's object indices are node indices by construction; a size past the list is the kit's fault.
    const RendererCullList& staticSource = parameters.renderers[kStaticRenderers];
    int kept = 0;
    // Compacts the list in place; kept never passes i, so no unread index is overwritten. With 4
    // static nodes, the answers 2, 7, 0 become 2, 0.
    for (int i = 0; i < std::min(scratch.objectList.size, scratch.objectList.capacity); ++i) {
        const int index = staticVisible.indices[size_t(i)];
        if (index >= 0 && index < staticSource.count) staticVisible.indices[size_t(kept++)] = index;
    }
    staticVisible.size = kept;
    FilterVisibleNodes(staticVisible, staticSource.nodes, staticSource.bounds, parameters);
    // The scratch list shares its buffer with the static list, so its size is brought into line
    // with what the filter kept.
    scratch.objectList.size = staticVisible.size;

    for (int list = kDynamicRenderers; list < kVisibleListCount; ++list) {
        const RendererCullList& source = parameters.renderers[list];
        IndexList& visible = results.visible[list];
        for (int i = 0; i < source.count; ++i) {
            const AABB& box = source.bounds[i];
            // The kit wants corners while bounds are stored as centre and half size: centre (1, 2,
            // 3) with extent (1, 1, 1) gives (0, 1, 2) and (2, 3, 4).
            if (kit->IsBoxVisible(visibility.depthBuffer, box.m_Center - box.m_Extent, box.m_Center + box.m_Extent))
                visible.indices[size_t(visible.size++)] = i;
        }
        FilterVisibleNodes(visible, source.nodes, source.bounds, parameters);
    }
}
