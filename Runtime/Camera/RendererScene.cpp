/*
 * Holds the scene's renderers in parallel arrays of nodes, bounds and visibility states, and culls
 * them into the list each camera draws. A SceneHandle is an index into those arrays: static nodes
 * come first and keep their slots, while dynamic ones follow and may move when another is removed.
 * CullScene tests the bounds, filters the nodes, finds lights, runs script callbacks and then
 * fills the render nodes. Callbacks may destroy renderers, so a lock counter refuses additions and
 * queues removals while lists are walked. Visibility gathered from all cameras is compared with
 * the previous frame's at frame end, through steps installed in the player loop.
 */
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/PlayerSeams.h"

RendererScene::RendererScene() = default;
RendererScene::~RendererScene() { CleanupOcclusion(); }

// Built on first use and shared by the culling functions and the player-loop steps.
RendererScene& GetRendererScene() {
    static RendererScene s_Scene;
    return s_Scene;
}

SceneHandle RendererScene::AddRenderer(BaseRenderer* renderer) {
    // Growing the arrays could move them while cull lists hold raw pointers into them, so
    // additions are refused during the lock. The caller must be ready for an invalid handle.
    if (m_PreventAddRemove > 0) return kInvalidSceneHandle;
    const AABB bounds = renderer->GetWorldAABB();
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    // The three arrays must grow and shrink together, since one handle indexes them all. A new
    // node goes at the end, in the dynamic range.
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return SceneHandle(m_Nodes.size() - 1);
}

// Returns the detached renderer, or null for a handle out of range. During the lock only the link
// is cut; the slot is freed later by ApplyPendingRemovals.
BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle) {
    if (handle < 0 || handle >= GetNodeCount()) {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[size_t(handle)];
    BaseRenderer* renderer = node.renderer;
    if (m_PreventAddRemove > 0) {
        // The node stays until the cameras are done, but the renderer may be gone before then: nothing
        // may reach it through the node any more.
        if (!node.pendingRemoval) m_PendingRemoval.push_back(handle);
        // A second call for the same handle finds this flag set and is not queued again; it
        // returns null, as the pointer is already cleared.
        node.pendingRemoval = 1;
        node.renderer = nullptr;
        return renderer;
    }
    RemoveNodeNow(handle);
    return renderer;
}

void RendererScene::RemoveNodeNow(SceneHandle handle) {
    // A static slot is emptied in place. Filling it from the end would put a dynamic node into the
    // static range and shift the split between the two cull lists.
    if (handle < m_StaticObjectCount) {
        SceneNode& node = m_Nodes[size_t(handle)];
        node.renderer = nullptr;
        node.dirtyBounds = 0;
        node.pendingRemoval = 0;
        m_Visibility[size_t(handle)] = 0;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    // The last node fills the gap, so removal costs the same at any size. With 10 nodes, 4 of them
    // static, removing handle 6 moves node 9 into slot 6 and leaves 9 nodes.
    if (size_t(handle) != last) {
        m_Nodes[size_t(handle)] = m_Nodes[last];
        m_Bounds[size_t(handle)] = m_Bounds[last];
        m_Visibility[size_t(handle)] = m_Visibility[last] != 0 ? 1 : 0;
        SceneNode& moved = m_Nodes[size_t(handle)];
        // The entry queued under the old handle no longer finds this node, so a dirty node is
        // queued again under its new one.
        if (moved.dirtyBounds) m_DirtyRenderers.push_back(handle);
        // A queued removal follows its node, or it would later remove whatever took the old slot.
        if (moved.pendingRemoval)
            std::replace(m_PendingRemoval.begin(), m_PendingRemoval.end(), SceneHandle(last), handle);
        // The renderer must learn its new handle, or its later calls would reach another node or
        // none. The pointer is null when the moved node itself awaits removal.
        if (moved.renderer != nullptr) moved.renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

// The layer is copied into the node so that culling can test it without touching the renderer; a
// layer change therefore has to be passed on here.
void RendererScene::SetRendererLayer(SceneHandle handle, int layer) {
    if (handle >= 0 && handle < GetNodeCount()) m_Nodes[size_t(handle)].layer = layer;
}

// A mask of 0 means the node takes no part in LOD selection, and IsNodeVisible then ignores the
// group index.
void RendererScene::SetRendererLOD(SceneHandle handle, int groupIndex, int mask) {
    if (handle < 0 || handle >= GetNodeCount()) return;
    m_Nodes[size_t(handle)].lodGroupIndex = groupIndex;
    m_Nodes[size_t(handle)].lodMask = mask;
}

void RendererScene::SetRendererWillRender(SceneHandle handle, bool willRender) {
    if (handle >= 0 && handle < GetNodeCount()) m_Nodes[size_t(handle)].willRender = willRender ? 1 : 0;
}

// The flag keeps a renderer that moves many times in a frame to one queue entry; the bounds are
// fetched once, in UpdateDirtyBounds.
void RendererScene::SetDirtyAABB(SceneHandle handle) {
    if (handle < 0 || handle >= GetNodeCount()) return;
    SceneNode& node = m_Nodes[size_t(handle)];
    if (node.dirtyBounds) return;
    node.dirtyBounds = 1;
    m_DirtyRenderers.push_back(handle);
}

// Leaves the dirty flag alone, so a node still marked dirty has these bounds replaced at the next
// UpdateDirtyBounds unless ClearRendererDirty is called.
void RendererScene::SetRendererAABB(SceneHandle handle, const AABB& bounds) {
    if (handle >= 0 && handle < GetNodeCount()) m_Bounds[size_t(handle)] = bounds;
}

// The queue entry stays behind; UpdateDirtyBounds skips it because the flag is clear.
void RendererScene::ClearRendererDirty(SceneHandle handle) {
    if (handle >= 0 && handle < GetNodeCount()) m_Nodes[size_t(handle)].dirtyBounds = 0;
}

void RendererScene::UpdateDirtyBounds() {
    for (SceneHandle handle : m_DirtyRenderers) {
        // Removals do not edit this queue, so an entry may point past the end or at a slot that
        // now holds another node. The range check and the node's own flag decide whether there is
        // work.
        if (handle < 0 || handle >= GetNodeCount()) continue;
        SceneNode& node = m_Nodes[size_t(handle)];
        if (!node.dirtyBounds) continue;
        if (node.renderer != nullptr) m_Bounds[size_t(handle)] = node.renderer->GetWorldAABB();
        node.dirtyBounds = 0;
    }
    m_DirtyRenderers.clear();
}

// A counter, not a switch, because locks nest: CullScene raises it to 1, NotifyVisible to 2 and
// back to 1. Each true needs its matching false. Releasing the last lock does not apply queued
// removals; ApplyPendingRemovals does.
void RendererScene::SetPreventAddRemove(bool prevent) { m_PreventAddRemove += prevent ? 1 : -1; }

// A requested occlusion reload is done here, before the cameras cull, so that the data does not
// change between them.
void RendererScene::BeginCameraRendering() {
    if (m_OcclusionReload) InitializeOcclusion();
}

void RendererScene::ApplyPendingRemovals() {
    if (m_PreventAddRemove > 0 || m_PendingRemoval.empty()) return;
    std::vector<SceneHandle> pending;
    pending.swap(m_PendingRemoval);
    std::sort(pending.begin(), pending.end());
    // A handle handled twice would, the second time, remove the node that had just moved into the
    // slot.
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    // Highest first, so that moving the last node never invalidates a lower pending handle.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (*it >= GetNodeCount()) continue;
        m_Nodes[size_t(*it)].pendingRemoval = 0;
        RemoveNodeNow(*it);
    }
}

void RendererScene::NotifyInvisibleRenderers() {
    // Frame end of the last rendering: removals queued by its callbacks are due.
    ApplyPendingRemovals();
    // Script callbacks may destroy renderers while this walks: their removals are queued.
    SetPreventAddRemove(true);
    // Bit 1 means seen this frame, 2 seen last frame, 4 already told it became visible. A value of
    // exactly 2 is a renderer seen last frame but by no camera in this one.
    for (size_t i = 0; i < m_Visibility.size(); ++i) {
        if (m_Visibility[i] == 2 && m_Nodes[i].renderer != nullptr) m_Nodes[i].renderer->RendererBecameInvisible();
        // Moves "seen this frame" to "seen last frame" and drops the rest: 5 or 3 becomes 2, and
        // an unseen 2 becomes 0.
        m_Visibility[i] = uint8_t((m_Visibility[i] & 1) << 1);
    }
    SetPreventAddRemove(false);
    ApplyPendingRemovals();
}

// Runs once per cull, so the bits add up over all the cameras of a frame. Intermediate renderers
// have no node in these arrays and are left out.
void RendererScene::NotifyVisible(const CullResults& results) {
    const IndexList& staticList = results.visible[kStaticRenderers];
    const IndexList& dynamicList = results.visible[kDynamicRenderers];
    const int nodeCount = GetNodeCount();
    for (int i = 0; i < staticList.size; ++i) {
        const int v = staticList.indices[size_t(i)];
        if (v >= 0 && v < nodeCount) m_Visibility[size_t(v)] |= 1;
    }
    for (int i = 0; i < dynamicList.size; ++i) {
        // Dynamic indices count from the first dynamic node: with 100 static nodes, entry 5 is
        // node 105.
        const int v = m_StaticObjectCount + dynamicList.indices[size_t(i)];
        if (v >= 0 && v < nodeCount) m_Visibility[size_t(v)] |= 1;
    }
    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Visibility.size(); ++i) {
        // Exactly 1 means seen now, not seen last frame and not yet told. Adding 4 makes it 5, so
        // a second camera that sees the renderer in this frame does not repeat the callback.
        if (m_Visibility[i] != 1) continue;
        m_Visibility[i] |= 4;
        if (m_Nodes[i].renderer != nullptr) m_Nodes[i].renderer->RendererBecameVisible();
    }
    SetPreventAddRemove(false);
}

void RendererScene::ClearIntermediateRenderers() {
    // The frame's one-frame draws go back to their pools; frame end also applies the removals.
    GetSceneIntermediateRenderers().Clear(0);
    ClearIntermediateRenderersOfDestroyedCameras();
    ApplyPendingRemovals();
}

// The lists borrow pointers into the scene's arrays and stay valid only until those arrays change
// size. Bounds are taken as they stand, so UpdateDirtyBounds has to run first for moved renderers
// to be culled correctly.
void RendererScene::FillCullLists(SceneCullingParameters& parameters) const {
    RendererCullList& staticList = parameters.renderers[kStaticRenderers];
    staticList.bounds = m_Bounds.data();
    staticList.nodes = m_Nodes.data();
    staticList.count = m_StaticObjectCount;
    RendererCullList& dynamicList = parameters.renderers[kDynamicRenderers];
    dynamicList.bounds = m_Bounds.data() + m_StaticObjectCount;
    dynamicList.nodes = m_Nodes.data() + m_StaticObjectCount;
    dynamicList.count = GetDynamicObjectCount();
    GetSceneIntermediateRenderers().FillCullList(parameters.renderers[kSceneIntermediate]);
}

// --- Culling -------------------------------------------------------------------------------------

void InitCullResults(CullResults& results, const SceneCullingParameters& parameters) {
    // Reserves room for every renderer being visible, with none listed yet. A negative count is
    // taken as 0, since the cast to size_t would turn it into a huge size.
    for (int list = 0; list < kVisibleListCount; ++list) {
        IndexList& visible = results.visible[list];
        const int count = std::max(0, parameters.renderers[list].count);
        visible.indices.assign(size_t(count), 0);
        visible.size = 0;
        visible.capacity = count;
    }
}

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters) {
    // Layer 8 tests bit 0x100 of the mask; the & 31 keeps the shift within 32 bits. A cleared or
    // pending node is rejected here, before anything could follow its pointer.
    if ((parameters.cullingMask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr ||
        node.pendingRemoval != 0)
        return false;
    // The node shows when its mask shares a bit with its group's active mask: node mask 2 passes
    // against 3 but not against 1. Missing masks or a group index out of range hide it.
    if (node.lodMask != 0) {
        const int group = node.lodGroupIndex;
        if (parameters.lodMasks == nullptr || group < 0 || group >= parameters.lodGroupCount ||
            (parameters.lodMasks[group] & (node.lodMask & 0xFF)) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[node.layer & 31];
    if (parameters.layerCull == kLayerCullSpherical) {
        // Zero means no limit for this layer. Otherwise the box centre alone counts, compared in
        // squares to avoid a root: with a limit of 50, a centre 60 away fails (3600 > 2500)
        // however large the box is.
        if (distance == 0.0f) return true;
        return SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    }
    if (parameters.layerCull == kLayerCullPlanar) {
        // Here the layer's value serves as the plane's distance term, combined with the normal of
        // plane 5, so cullingPlanes must hold at least six planes in this mode.
        const Morva::Plane plane(parameters.cullingPlanes[5].normal, distance);
        return IntersectAABBPlaneBounds(bounds, &plane, 1);
    }
    return true;
}

// Compacts the list in place and keeps its order: 2, 5, 7 with 5 rejected becomes 2, 7. Writing
// never overtakes reading, as kept is at most i.
void FilterVisibleNodes(IndexList& visible, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters) {
    int kept = 0;
    for (int i = 0; i < visible.size; ++i) {
        const int index = visible.indices[size_t(i)];
        if (IsNodeVisible(nodes[index], bounds[index], parameters)) visible.indices[size_t(kept++)] = index;
    }
    visible.size = kept;
}

int CullBoundsByPlanes(const AABB* bounds, int count, const Morva::Plane* planes, int planeCount, int* outIndices) {
    int visible = 0;
#if defined(__SSE2__)
    if (planeCount > 0 && planeCount <= 8) {
        // Planes in columns, four at a time; unused lanes hold a plane every box passes. Every plane is
        // tested (no early exit) and the sums are formed in the scalar test's order, so the result is
        // the same as IntersectAABBPlaneBounds.
        alignas(16) float nx[8], ny[8], nz[8], d[8], ax[8], ay[8], az[8];
        for (int i = 0; i < 8; ++i) {
            const bool used = i < planeCount;
            nx[i] = used ? planes[i].normal.x : 0.0f;
            ny[i] = used ? planes[i].normal.y : 0.0f;
            nz[i] = used ? planes[i].normal.z : 0.0f;
            d[i] = used ? planes[i].distance : 1.0f;
            ax[i] = std::fabs(nx[i]);
            ay[i] = std::fabs(ny[i]);
            az[i] = std::fabs(nz[i]);
        }
        const __m128 nx0 = _mm_load_ps(nx), ny0 = _mm_load_ps(ny), nz0 = _mm_load_ps(nz), d0 = _mm_load_ps(d);
        const __m128 ax0 = _mm_load_ps(ax), ay0 = _mm_load_ps(ay), az0 = _mm_load_ps(az);
        const __m128 nx1 = _mm_load_ps(nx + 4), ny1 = _mm_load_ps(ny + 4), nz1 = _mm_load_ps(nz + 4);
        const __m128 d1 = _mm_load_ps(d + 4), ax1 = _mm_load_ps(ax + 4), ay1 = _mm_load_ps(ay + 4);
        const __m128 az1 = _mm_load_ps(az + 4);
        const __m128 zero = _mm_setzero_ps();
        for (int k = 0; k < count; ++k) {
            const AABB& box = bounds[k];
            const __m128 cx = _mm_set1_ps(box.m_Center.x), cy = _mm_set1_ps(box.m_Center.y);
            const __m128 cz = _mm_set1_ps(box.m_Center.z), ex = _mm_set1_ps(box.m_Extent.x);
            const __m128 ey = _mm_set1_ps(box.m_Extent.y), ez = _mm_set1_ps(box.m_Extent.z);
            // Each lane computes normal·centre + distance + |normal|·extent, which is negative
            // only when the whole box lies behind the plane. For normal (1, 0, 0) and distance 0,
            // a box centred at x = -3 gives -1 with extent 2 and is rejected, but 1 with extent 4
            // and is kept.
            __m128 dist0 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx0, cx), _mm_mul_ps(ny0, cy)), _mm_mul_ps(nz0, cz));
            dist0 = _mm_add_ps(_mm_add_ps(dist0, d0),
                               _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax0, ex), _mm_mul_ps(ay0, ey)), _mm_mul_ps(az0, ez)));
            __m128 dist1 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx1, cx), _mm_mul_ps(ny1, cy)), _mm_mul_ps(nz1, cz));
            dist1 = _mm_add_ps(_mm_add_ps(dist1, d1),
                               _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax1, ex), _mm_mul_ps(ay1, ey)), _mm_mul_ps(az1, ez)));
            const int rejected =
                _mm_movemask_ps(_mm_cmplt_ps(dist0, zero)) | _mm_movemask_ps(_mm_cmplt_ps(dist1, zero));
            // The index is written for every box and the count moves on only for a visible one,
            // which avoids a branch. outIndices therefore needs room for count entries, even if
            // few are visible.
            outIndices[visible] = k;
            visible += rejected == 0 ? 1 : 0;
        }
        return visible;
    }
#endif
    // Used without SSE2, with more than eight planes, or with none.
    for (int k = 0; k < count; ++k)
        if (IntersectAABBPlaneBounds(bounds[k], planes, planeCount)) outIndices[visible++] = k;
    return visible;
}

void FrustumCullRendererLists(const SceneCullingParameters& parameters, CullResults& results) {
    for (int list = 0; list < kVisibleListCount; ++list) {
        const RendererCullList& source = parameters.renderers[list];
        IndexList& visible = results.visible[list];
        // Storage only grows, so a result that InitCullResults has already sized is not
        // reallocated.
        if (visible.capacity < source.count) {
            visible.indices.resize(size_t(source.count));
            visible.capacity = source.count;
        }
        // The plane test reads only the bounds; the layer, LOD and distance checks then run on the
        // survivors.
        visible.size = CullBoundsByPlanes(source.bounds, source.count, parameters.cullingPlanes,
                                          parameters.cullingPlaneCount, visible.indices.data());
        FilterVisibleNodes(visible, source.nodes, source.bounds, parameters);
    }
}

// The pointers are used as passed, so each must stay valid until its turn; null entries are
// skipped.
void SendWillRenderObject(const std::vector<BaseRenderer*>& renderers) {
    RendererScene& scene = GetRendererScene();
    scene.SetPreventAddRemove(true);
    for (BaseRenderer* renderer : renderers) {
        Morva::GameObject* gameObject = renderer != nullptr ? renderer->GetRendererGameObject() : nullptr;
        if (gameObject == nullptr) continue;
        MessageData data;
        gameObject->SendMessageToComponents(kOnWillRenderObject, data);
    }
    scene.SetPreventAddRemove(false);
}

void CullScene(SceneCullingParameters& parameters, CullResults& results) {
    RendererScene& scene = GetRendererScene();
    // Held until the end, so the node pointers in parameters stay valid and a renderer destroyed
    // meanwhile shows up as a null pointer in its node.
    scene.SetPreventAddRemove(true);
    parameters.cullResults = &results;
    if (parameters.useOcclusionCulling && scene.GetOcclusionQuery() != nullptr)
        OcclusionCullRendererLists(parameters, results);
    else
        FrustumCullRendererLists(parameters, results);

    // Which list entry each render node came from: a renderer destroyed by a callback below leaves its
    // node cleared, and the fill skips it.
    struct NodeSource {
        int list;
        int index;
    };
    // Runs parallel to results.nodes, one entry for each node in the same order.
    std::vector<NodeSource> sources;
    std::vector<NodeSource> willRender;
    results.nodes.clear();
    // Sized once: a camera's results are new each frame, and growing the nodes (whole transform records) entry by
    // entry reallocated and copied them several times a camera a frame.
    size_t visibleCount = 0;
    for (int list = 0; list < kVisibleListCount; ++list)
        visibleCount += size_t(std::max(0, results.visible[list].size));
    results.nodes.reserve(visibleCount);
    sources.reserve(visibleCount);
    for (int list = 0; list < kVisibleListCount; ++list) {
        const RendererCullList& source = parameters.renderers[list];
        const IndexList& visible = results.visible[list];
        for (int i = 0; i < visible.size; ++i) {
            const int index = visible.indices[size_t(i)];
            const SceneNode& node = source.nodes[index];
            if (node.willRender) willRender.push_back({list, index});
            RenderNode renderNode;
            renderNode.renderer = node.renderer;
            results.nodes.push_back(renderNode);
            sources.push_back({list, index});
        }
    }
    // The visible lights, before scripts hear of the cull.
    results.activeLights.Clear();
    if (parameters.cullLightsAndShadows) CullLights(parameters.lightContext, parameters, results.activeLights);
    scene.NotifyVisible(results);
    // As SendWillRenderObject, but each renderer is looked up again: an earlier callback may have
    // destroyed it.
    scene.SetPreventAddRemove(true);
    for (const NodeSource& source : willRender) {
        BaseRenderer* renderer = parameters.renderers[source.list].nodes[source.index].renderer;
        Morva::GameObject* gameObject = renderer != nullptr ? renderer->GetRendererGameObject() : nullptr;
        if (gameObject == nullptr) continue;
        MessageData data;
        gameObject->SendMessageToComponents(kOnWillRenderObject, data);
    }
    scene.SetPreventAddRemove(false);

    // Drops renderers destroyed by the callbacks: A, B, C without B becomes A, C. The sources are
    // read at i, not at kept, because they are not compacted.
    size_t kept = 0;
    for (size_t i = 0; i < results.nodes.size(); ++i) {
        BaseRenderer* renderer = parameters.renderers[sources[i].list].nodes[sources[i].index].renderer;
        if (renderer == nullptr) continue;
        RenderNode& node = results.nodes[kept++];
        node.renderer = renderer;
        node.renderLoopWord = 0;
        // Done after the callbacks, since a script may have moved the object; the transform must
        // be refreshed before it is copied into the node.
        renderer->RefreshTransformInfoIfDirty();
        node.transformInfo = renderer->GetTransformInfoRaw();
    }
    results.nodes.resize(kept);
    results.parameters = parameters;
    // Each node's lights come from its finished transform information.
    results.lightIndices.clear();
    results.lightIndexOffsets.clear();
    // Must follow the compaction above, or the light lists would be built for nodes that are then
    // dropped or moved.
    if (parameters.cullLightsAndShadows) BuildObjectLightLists(results);
    results.isFinished = true;
    scene.SetPreventAddRemove(false);
}

// --- Player-loop steps ---------------------------------------------------------------------------

namespace {
void RendererSceneNotifyInvisibleStep() { GetRendererScene().NotifyInvisibleRenderers(); }
void RendererSceneClearIntermediateStep() { GetRendererScene().ClearIntermediateRenderers(); }
}  // namespace

// Hooks the frame-end work into the player loop. Without the first step, visibility states would
// never roll over to the next frame from there; without the second, one-frame draws would not be
// cleared by the loop.
void InstallRendererSceneSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kNotifyInvisibleRenderers,
                                              &RendererSceneNotifyInvisibleStep);
    seams.clearIntermediateRenderers = &RendererSceneClearIntermediateStep;
}
