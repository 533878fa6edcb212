/*
 * Keeps a quad tree of height map patches in one array and turns it into draw submissions.
 * SelectLODs walks down from the root, stored last, and marks nodes split or drawn;
 * BalanceNeighbors splits nodes that are too coarse beside a finer one; Render compares state with
 * previousState to decide what to rebuild or release. Balancing writes into neighbour renderers
 * and edge masks read their states, so adjoining terrains must finish level selection before
 * balancing starts, and balancing before rendering. Vertex buffers travel between nodes and
 * m_FreeBuffers.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Terrain/SplatMaterialSet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"

// Keeps the asset's instance ID rather than a pointer, so later uses resolve it again and must
// cope with null. m_Levels has to be read before BuildNodes, which sizes the tree from it.
TerrainRenderer::TerrainRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex)
    : m_Position(position),
      m_LightmapIndex(lightmapIndex),
      m_TerrainDataID(terrainData != nullptr ? terrainData->GetInstanceID() : 0) {
    if (terrainData != nullptr) {
        m_Scale = terrainData->GetHeightmap().GetScale();
        m_Levels = terrainData->GetHeightmap().GetLevels();
    }
    m_SplatMaterials = new SplatMaterialSet(m_TerrainDataID);
    BuildNodes();
}

TerrainRenderer::~TerrainRenderer() {
    delete m_SplatMaterials;
    m_SplatMaterials = nullptr;
    // Node buffers go to the pool first, so the loop over m_FreeBuffers deletes them together with
    // the idle ones.
    for (QuadTreeNode& node : m_Nodes) ReleaseNodeBuffer(node);
    if (IsGfxDevice())
        for (VBO* vbo : m_FreeBuffers) GetGfxDevice().DeleteVBO(vbo);
    m_FreeBuffers.clear();
}

TerrainData* TerrainRenderer::GetTerrainData() const { return ResolveInstanceReference<TerrainData>(m_TerrainDataID); }

void TerrainRenderer::BuildNodes() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr || data->GetHeightmap().GetRawHeights().empty()) {
        m_Nodes.clear();
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    // The root has the highest patch index, so its index plus one is the node count and
    // m_Nodes.back() is the root. With m_Levels = 2 there are 16 + 4 + 1 = 21 nodes.
    m_Nodes.resize(size_t(heightmap.GetPatchIndex(0, 0, m_Levels) + 1));
    for (int level = 0; level <= m_Levels; ++level) {
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                QuadTreeNode& node = m_Nodes[size_t(heightmap.GetPatchIndex(x, y, level))];
                node.x = x;
                node.y = y;
                node.level = level;
                node.maxHeightError = heightmap.GetMaximumHeightError(x, y, level);
                const AABB bounds = heightmap.GetPatchBounds(x, y, level);
                // The height map gives terrain-local bounds; moving the centre alone is enough
                // because the terrain is only translated.
                node.bounds = AABB(bounds.m_Center + m_Position, bounds.m_Extent);
            }
        }
    }
}

// Returns null outside this terrain's grid, which lets callers probe freely, including for the
// children of level 0.
QuadTreeNode* TerrainRenderer::GetNode(int x, int y, int level) {
    if (level < 0 || level > m_Levels) return nullptr;
    const int side = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= side || y >= side) return nullptr;
    size_t start = 0;
    // Skips the finer levels, which come first. With m_Levels = 2, level 1 starts at 16 and level
    // 2 at 16 + 4 = 20; this must agree with the height map's GetPatchIndex used in BuildNodes.
    for (int i = 0; i < level; ++i) start += size_t(1) << (2 * (m_Levels - i));
    const size_t index = start + size_t(x) + size_t(y) * size_t(side);
    return index < m_Nodes.size() ? &m_Nodes[index] : nullptr;
}

QuadTreeNode* TerrainRenderer::GetChild(const QuadTreeNode& node, int child) {
    // Bit 0 of child picks the x half and bit 1 the y half: child 3 of node (1,0) is (3,1) one
    // level finer.
    return GetNode(2 * node.x + (child & 1), 2 * node.y + (child >> 1), node.level - 1);
}

float TerrainRenderer::NodeDistanceSquared(const QuadTreeNode& node) const {
    const Vector3f lo = node.bounds.GetMin(), hi = node.bounds.GetMax();
    float d2 = 0;
    for (int a = 0; a < 3; ++a) {
        const float p = (&m_CameraPosition.x)[a];
        // Distance to the box along one axis, zero between its faces, so a camera inside the
        // bounds gets a total of 0.
        const float outside = p < (&lo.x)[a] ? (&lo.x)[a] - p : p > (&hi.x)[a] ? p - (&hi.x)[a] : 0.0f;
        d2 += outside * outside;
    }
    return d2;
}

void TerrainRenderer::HideChildren(const QuadTreeNode& node) {
    if (node.level == 0) return;
    for (int c = 0; c < 4; ++c) {
        QuadTreeNode* child = GetChild(node, c);
        // Stops at a hidden child, relying on the rule that nothing below a hidden node is still
        // split or drawn.
        if (child == nullptr || child->state == kNodeHidden) continue;
        child->state = kNodeHidden;
        HideChildren(*child);
    }
}

void TerrainRenderer::SetDrawn(QuadTreeNode& node) {
    node.state = kNodeDrawn;
    if (NodeDistanceSquared(node) < m_BasemapDistanceSquared)
        node.flags |= kNodeNear;
    else
        node.flags &= uint8_t(~kNodeNear);
    // A drawn node stands for its whole area, so split or drawn marks left below it from an
    // earlier frame must go.
    HideChildren(node);
}

void TerrainRenderer::SelectNode(QuadTreeNode& node) {
    const float d2 = NodeDistanceSquared(node);
    const float limit = m_LODScale * node.maxHeightError;
    // Draws the node once the camera is beyond the distance at which its height error is
    // tolerable. An infinite error never passes the distance test, and neither does a distance of
    // 0, so such nodes split down to m_LevelLimit.
    if (d2 > limit * limit || node.level == m_LevelLimit) {
        SetDrawn(node);
        return;
    }
    node.state = kNodeSplit;
    for (int c = 0; c < 4; ++c)
        if (QuadTreeNode* child = GetChild(node, c)) SelectNode(*child);
}

void TerrainRenderer::SelectLODs(const Vector3f& cameraPosition, float fieldOfView, float nearClip,
                                 float viewportHeight, int maxLOD, float pixelError, float basemapDistance) {
    // Level 0 is the finest, so a larger maxLOD caps the detail; a negative one counts as 0, and
    // clamping to m_Levels ensures the walk meets the limit.
    m_LevelLimit = maxLOD >= 0 ? std::min(m_Levels, maxLOD) : 0;
    const float tangent = std::fabs(nearClip * std::tan(fieldOfView * 0.5f / 360.0f * 2.0f * 3.14159265f));
    // The near distance cancels out, leaving viewportHeight / (2 * pixelError * tan(half the field
    // of view)). At 90 degrees, 1000 pixels and a pixel error of 5 this is 100, so a patch with
    // height error 0.5 splits up to 50 units away.
    m_LODScale = (nearClip / tangent) / ((2.0f * pixelError) / viewportHeight);
    m_CameraPosition = cameraPosition;
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (m_Nodes.empty()) return;
    SelectNode(m_Nodes.back());
}

void TerrainRenderer::SelectLODs(Morva::Camera& camera, int maxLOD, float pixelError, float basemapDistance) {
    SelectLODs(camera.GetPosition(), camera.GetFieldOfView(), camera.GetNear(), camera.GetScreenViewportRect().height,
               maxLOD, pixelError, basemapDistance);
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom) {
    m_LeftNeighbor = left;
    m_TopNeighbor = top;
    m_RightNeighbor = right;
    m_BottomNeighbor = bottom;
}

// Accepts positions one step outside the grid and carries them into the adjoining renderer. On
// success owner is the renderer holding the node, which callers need for any further lookup.
QuadTreeNode* TerrainRenderer::FindNeighborNode(int x, int y, int level, TerrainRenderer** owner) {
    TerrainRenderer* at = this;
    // Each step crosses one seam; a diagonal position crosses two.
    for (int steps = 0; steps < 4 && at != nullptr; ++steps) {
        // A neighbour with fewer levels has no node this coarse, and the shift below would get a
        // negative count.
        if (level > at->m_Levels || at->m_Nodes.empty()) return nullptr;
        const int side = 1 << (at->m_Levels - level);
        if (x >= 0 && y >= 0 && x < side && y < side) {
            *owner = at;
            return at->GetNode(x, y, level);
        }
        TerrainRenderer* next = nullptr;
        if (x == -1) {
            next = at->m_LeftNeighbor;
            // Enters the left neighbour at its last column, computed from its own level count:
            // with m_Levels = 3 at level 1 that is column 3.
            if (next != nullptr && level <= next->m_Levels) x = (1 << (next->m_Levels - level)) - 1;
        } else if (x == side) {
            next = at->m_RightNeighbor;
            x = 0;
        } else if (y == side) {
            next = at->m_TopNeighbor;
            y = 0;
        } else if (y == -1) {
            next = at->m_BottomNeighbor;
            if (next != nullptr && level <= next->m_Levels) y = (1 << (next->m_Levels - level)) - 1;
        } else {
            return nullptr;
        }
        at = next;
    }
    return nullptr;
}

int TerrainRenderer::ComputeEdgeMask(const QuadTreeNode& node) {
    // The order matches the TerrainPatchEdge bits: left 1, right 2, top 4, bottom 8.
    static const int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    int mask = 0;
    for (int bit = 0; bit < 4; ++bit) {
        TerrainRenderer* owner = nullptr;
        QuadTreeNode* neighbor =
            FindNeighborNode(node.x + kOffsets[bit][0], node.y + kOffsets[bit][1], node.level, &owner);
        // Split means the other side is finer and will do the stitching itself, drawn means equal
        // detail, and no neighbour means nothing to match. Only a hidden neighbour, normally
        // covered by a coarser node, clears the bit.
        if (neighbor == nullptr || neighbor->state != kNodeHidden) mask |= 1 << bit;
    }
    return mask;
}

// Makes a hidden node drawn by splitting its parent. If the parent is hidden too, the call climbs
// first until it reaches the drawn ancestor, then splits downwards again one level at a time.
void TerrainRenderer::ForceSplit(TerrainRenderer& owner, QuadTreeNode& node) {
    if (node.level >= owner.m_Levels) return;  // the climb stops at the root
    QuadTreeNode* parent = owner.GetNode(node.x / 2, node.y / 2, node.level + 1);
    if (parent == nullptr) return;
    if (parent->state == kNodeHidden) ForceSplit(owner, *parent);
    // Only a drawn parent may be split; one that is already split has its children in use, and
    // overwriting them would lose their finer detail.
    if (parent->state != kNodeDrawn) return;
    for (int c = 0; c < 4; ++c) {
        QuadTreeNode* child = owner.GetChild(*parent, c);
        if (child == nullptr) continue;
        child->state = kNodeDrawn;
        if (owner.NodeDistanceSquared(*child) < owner.m_BasemapDistanceSquared)
            child->flags |= kNodeNear;
        else
            child->flags &= uint8_t(~kNodeNear);
        owner.HideChildren(*child);
    }
    // The new, finer children may now be too fine for their own neighbours, so the splitting can
    // spread across this terrain and over seams.
    for (int c = 0; c < 4; ++c)
        if (QuadTreeNode* child = owner.GetChild(*parent, c)) owner.BalanceNode(*child);
    parent->state = kNodeSplit;
}

// Walks down to the drawn nodes and checks the four sides of each. Changes made along the way are
// balanced by ForceSplit itself.
void TerrainRenderer::BalanceNode(QuadTreeNode& node) {
    if (node.state == kNodeHidden) return;
    if (node.state == kNodeSplit) {
        for (int c = 0; c < 4; ++c)
            if (QuadTreeNode* child = GetChild(node, c)) BalanceNode(*child);
        return;
    }
    static const int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& offset : kOffsets) {
        TerrainRenderer* owner = nullptr;
        QuadTreeNode* neighbor = FindNeighborNode(node.x + offset[0], node.y + offset[1], node.level, &owner);
        if (neighbor == nullptr || neighbor->state != kNodeHidden || neighbor->level >= owner->m_Levels) continue;
        // A neighbour renderer whose root is hidden drew nothing this frame: it counts as absent.
        if (owner->m_Nodes.back().state == kNodeHidden) continue;
        QuadTreeNode* parent = owner->GetNode(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
        // A hidden neighbour with a hidden parent means the area beyond is drawn at least two
        // levels coarser. A level 0 node beside a drawn level 2 node therefore has that node split
        // into four of level 1, a step the edge strips can stitch.
        if (parent != nullptr && parent->state == kNodeHidden) owner->ForceSplit(*owner, *parent);
    }
}

void TerrainRenderer::BalanceNeighbors() {
    if (!m_Nodes.empty()) BalanceNode(m_Nodes.back());
}

// Prefers a pooled buffer, which still holds another patch's data, so the node receiving it needs
// its rebuild flags set. Returns null when the pool is empty and there is no device.
VBO* TerrainRenderer::GetVertexBuffer() {
    if (!m_FreeBuffers.empty()) {
        VBO* vbo = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        return vbo;
    }
    return IsGfxDevice() ? GetGfxDevice().CreateVBO() : nullptr;
}

void TerrainRenderer::ReleaseNodeBuffer(QuadTreeNode& node) {
    if (node.vbo == nullptr) return;
    m_FreeBuffers.push_back(node.vbo);
    node.vbo = nullptr;
    // Clears pending rebuilds along with the buffer, so callers wanting a rebuild must set the
    // flags after this call.
    node.flags &= uint8_t(~(kNodeRebuildVertices | kNodeRebuildIndices));
}

// Refreshes the errors only; the node states change at the next SelectLODs.
void TerrainRenderer::ReloadPrecomputedError() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    for (QuadTreeNode& node : m_Nodes)
        node.maxHeightError = data->GetHeightmap().GetMaximumHeightError(node.x, node.y, node.level);
}

void TerrainRenderer::ReloadBounds() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    for (QuadTreeNode& node : m_Nodes) {
        const AABB bounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
        node.bounds = AABB(bounds.m_Center + m_Position, bounds.m_Extent);
    }
}

void TerrainRenderer::ReloadAll() {
    for (QuadTreeNode& node : m_Nodes) {
        // Must come before BuildNodes, which may shrink or clear m_Nodes and would drop the buffer
        // pointers with the nodes.
        if (node.state == kNodeDrawn || node.previousState == kNodeDrawn) ReleaseNodeBuffer(node);
        // With both states hidden, the next Render treats a drawn node as new and builds its
        // vertices and indices afresh.
        node.state = node.previousState = kNodeHidden;
    }
    delete m_SplatMaterials;
    if (TerrainData* data = GetTerrainData()) {
        // A new height map resolution changes the level count, and BuildNodes lays the tree out
        // from it.
        m_Scale = data->GetHeightmap().GetScale();
        m_Levels = data->GetHeightmap().GetLevels();
    }
    m_SplatMaterials = new SplatMaterialSet(m_TerrainDataID);
    BuildNodes();
}

void TerrainRenderer::UnloadFromGfxDevice() {
    for (QuadTreeNode& node : m_Nodes) {
        ReleaseNodeBuffer(node);
        // Set even on nodes without a buffer. A node that stays drawn with the same edge mask
        // looks unchanged to RenderNode, so these flags alone make it refill its new buffer.
        node.flags |= kNodeRebuildVertices | kNodeRebuildIndices;
    }
    if (IsGfxDevice())
        for (VBO* vbo : m_FreeBuffers) GetGfxDevice().DeleteVBO(vbo);
    m_FreeBuffers.clear();
}

// Walks last frame's tree through previousState, since the current states no longer show which
// nodes held buffers. Resetting previousState makes a node that returns later count as newly
// drawn.
void TerrainRenderer::ReleaseSubtree(QuadTreeNode& node) {
    if (node.previousState == kNodeSplit) {
        for (int c = 0; c < 4; ++c)
            if (QuadTreeNode* child = GetChild(node, c)) ReleaseSubtree(*child);
    } else if (node.previousState == kNodeDrawn) {
        ReleaseNodeBuffer(node);
    }
    node.previousState = kNodeHidden;
}

void TerrainRenderer::SubmitNode(QuadTreeNode& node) {
    Matrix4x4f matrix;
    // drawInfo.bounds is terrain-local, unlike node.bounds, so the renderer gets the terrain's
    // translation as its matrix.
    matrix.SetTranslate(m_Position);
    auto submit = [&](Morva::Material* material) {
        QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(
            matrix, node.drawInfo.bounds, PPtr<Morva::Material>(material != nullptr ? material->GetInstanceID() : 0),
            m_Layer, m_CastShadows, true, m_Camera);
        renderer->SetNode(this, &node);
        renderer->SetLightmapIndex(m_LightmapIndex);
    };
    if (node.flags & kNodeNear) {
        // Near nodes are submitted once per splat material, distant ones once with the base map; a
        // count of 0 submits nothing.
        for (int i = 0; i < m_SplatMaterialCount; ++i) submit(m_SplatMaterialArray[i]);
    } else {
        submit(m_BaseMapMaterial);
    }
}

void TerrainRenderer::RenderNode(QuadTreeNode& node) {
    if (node.state == kNodeDrawn) {
        const int mask = ComputeEdgeMask(node);
        // Newly drawn: any old buffer is released before the flags are set, because releasing
        // clears them.
        if (node.previousState != kNodeDrawn) {
            ReleaseNodeBuffer(node);
            if (TerrainData* data = GetTerrainData())
                node.drawInfo.bounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
            node.flags |= kNodeRebuildVertices | kNodeRebuildIndices;
            node.edgeMask = mask;
        } else if (node.maxHeightError == std::numeric_limits<float>::infinity()) {
            // An infinite error marks a patch whose vertices are refilled on every render, while
            // its indices follow only when the edge mask changes.
            node.flags |= kNodeRebuildVertices;
            if (mask != node.edgeMask) {
                node.flags |= kNodeRebuildVertices | kNodeRebuildIndices;
                node.edgeMask = mask;
            }
        } else if (mask != node.edgeMask) {
            // A neighbour changed level but the heights did not, so new indices are enough.
            node.flags |= kNodeRebuildIndices;
            node.edgeMask = mask;
        }
        SubmitNode(node);
        // This node now replaces finer ones, so the buffers its descendants used last frame return
        // to the pool.
        if (node.previousState == kNodeSplit)
            for (int c = 0; c < 4; ++c)
                if (QuadTreeNode* child = GetChild(node, c)) ReleaseSubtree(*child);
    } else if (node.state == kNodeSplit) {
        if (node.previousState == kNodeDrawn) ReleaseNodeBuffer(node);
        for (int c = 0; c < 4; ++c)
            if (QuadTreeNode* child = GetChild(node, c)) RenderNode(*child);
    } else {
        if (node.previousState == kNodeDrawn) ReleaseNodeBuffer(node);
        if (node.previousState == kNodeSplit)
            for (int c = 0; c < 4; ++c)
                if (QuadTreeNode* child = GetChild(node, c)) ReleaseSubtree(*child);
    }
    // Updated last, because the branches above compare against the previous render.
    node.previousState = node.state;
}

void TerrainRenderer::Render(Morva::Camera* camera, int layer, bool castShadows, Morva::Material* materialTemplate) {
    // SubmitNode reads these members for each renderer it creates, so they and the materials must
    // be in place before the tree walk.
    m_Layer = layer;
    m_Camera = camera;
    m_CastShadows = castShadows;
    m_SplatMaterialArray = m_SplatMaterials->GetSplatMaterials(materialTemplate, m_SplatMaterialCount);
    m_BaseMapMaterial = m_SplatMaterials->GetSplatBaseMaterial(materialTemplate);
    if (!m_Nodes.empty()) RenderNode(m_Nodes.back());
}
