/*
 * Sorts a terrain's trees by distance each frame and draws the far ones as billboards and the near
 * ones as meshes. A binary tree over the x-z plane groups the instances into leaves, and each
 * instance also gets mesh renderers that are created once and reused. Render culls first, which
 * fills m_DrawnLeaves, m_LooseBillboards and m_MeshTrees; it then updates the atlas, submits
 * billboards and writes the properties of the near trees, which CollectTreeRenderers hands out
 * afterwards. These lists and the leaves hold positions in the database's instance list, so a
 * change to that list must be followed by InjectTree, RemoveTrees or ReloadTrees before the next
 * Render.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleWind.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Terrain/BillboardTrees.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"

using Morva::Material;
using Morva::Mesh;
using Morva::Shader;

namespace {
constexpr int kTreeRendererHideFlags = 13;
constexpr size_t kTreeRendererPoolBlockSize = 8192;
constexpr float kTreeRendererPi = 3.14159265358979f;

int TreeRendererPropertyID(const char* name) { return FastPropertyName(name).index; }

Shader* FindTreeRendererShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// An id of 0 means no mesh. The id is cleared even when it no longer resolves, so repeated calls
// are harmless.
void DestroyTreeRendererMesh(int32_t& id) {
    if (id != 0)
        if (Mesh* mesh = ResolveInstanceReference<Mesh>(id)) DestroySingleObject(mesh);
    id = 0;
}

// The squared distance from p to the box's x-z rectangle.
float TreeRectangleSqrDistance(const Vector3f& p, const AABB& box) {
    // Zero on an axis where p lies within the box. With a half size of 10 around the origin, p at
    // x 13 and z 4 gives 3 and 0, so the result is 9. Height plays no part.
    const float dx = std::max(std::abs(p.x - box.GetCenter().x) - box.GetExtent().x, 0.0f);
    const float dz = std::max(std::abs(p.z - box.GetCenter().z) - box.GetExtent().z, 0.0f);
    return dx * dx + dz * dz;
}
}  // namespace

// --- Distances and cross-fade --------------------------------------------------------------------

TreeDistances ResolveTreeDistances(bool billboards, float billboardDistance, float treeDistance,
                                   float crossFadeLength) {
    TreeDistances d;
    if (billboards) {
        // The mesh distance is capped first, so the upper limit of the clamp below is not
        // negative. Distances of 50 and 52 with a fade of 5 leave a fade of 2.
        d.meshDistance = std::min(billboardDistance, treeDistance);
        d.crossFade = std::clamp(crossFadeLength, 0.0f, treeDistance - d.meshDistance);
        d.treeDistance = treeDistance;
    } else {
        // Without an atlas there is nothing to fade to: meshes up to the billboard distance.
        d.meshDistance = billboardDistance;
        // With no fade and equal distances, CullNode finds no tree between the mesh limit and the
        // tree limit, so no billboards are gathered.
        d.crossFade = 0.0f;
        d.treeDistance = billboardDistance;
    }
    return d;
}

float ComputeTreeCrossFade(float sqrDistance, float meshDistance, float crossFade) {
    // Avoids dividing by a zero fade; such trees are full meshes up to the limit.
    if (std::abs(crossFade) < 0.000001f) return 1.0f;
    // Runs from 1 at the mesh distance to 0 at the end of the fade. With mesh distance 50 and fade
    // 10, a tree at 57.5 has s = 0.25 and a result of about 0.16.
    const float s = std::clamp((meshDistance + crossFade - std::sqrt(sqrDistance)) / crossFade, 0.0f, 1.0f);
    return 3.0f * s * s - 2.0f * s * s * s;
}

// --- TreeBinaryTree ------------------------------------------------------------------------------

TreeBinaryTree::~TreeBinaryTree() { DestroyBillboardMesh(); }

// State 0 makes UpdateLeafBillboard build a new mesh the next time the leaf is drawn.
void TreeBinaryTree::DestroyBillboardMesh() {
    DestroyTreeRendererMesh(mesh);
    meshState = 0;
}

// --- Construction --------------------------------------------------------------------------------

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex),
      m_BillboardProperties(std::make_unique<MaterialPropertyBlock>()),
      m_ScratchProperties(std::make_unique<MaterialPropertyBlock>()) {
    m_ColorSpace = GetActiveColorSpace();
    bool anyMaterial = false;
    for (const TreeDatabase::Prototype& prototype : database.GetRuntimePrototypes())
        anyMaterial = anyMaterial || !prototype.materials.empty();
    // Leaves m_Database null, and Render, ReloadTrees, InjectTree and CreateAtlas return at once
    // on that.
    if (!anyMaterial) return;

    m_Database = &database;
    if (TerrainData* owner = database.GetOwner()) m_TerrainSize = owner->GetHeightmap().GetSize();
    m_Position = position;
    m_Atlas = std::make_unique<TreeImposterAtlas>(database);

    Shader* shader = FindTreeRendererShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr) {
        ErrorString(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
            "Graphics settings.");
        shader = FindTreeRendererShader("Diffuse");
    }
    Material* material = Material::CreateMaterialWithShader(shader, kTreeRendererHideFlags);
    m_BillboardMaterial = material->GetInstanceID();
    const int mainTex = TreeRendererPropertyID("_MainTex");
    if (material->HasProperty(mainTex)) material->SetTexture(mainTex, m_Atlas->GetTexture());

    if (!database.GetInstances().empty() && !database.GetRuntimePrototypes().empty()) {
        BuildSpatialTree(kTreeMaxInstancesPerLeaf);
        // One call per instance in list order, because m_InstanceRecords is looked up by instance
        // number.
        for (size_t i = 0; i < database.GetInstances().size(); ++i) CreateRenderers(int(i));
    }
}

TreeRenderer::~TreeRenderer() {
    ClearDrawnLeaves(true);
    DestroyLooseBillboardMesh();
    if (Material* material = GetBillboardMaterial()) DestroySingleObject(material);
    m_BillboardMaterial = 0;
    // Runs the renderers' destructors while their pool memory still exists.
    DestroyRenderers();
    m_MeshTrees.clear();
    m_LooseBillboards.clear();
    m_Root.reset();
    m_Atlas.reset();
}

Material* TreeRenderer::GetBillboardMaterial() const { return ResolveInstanceReference<Material>(m_BillboardMaterial); }

Mesh* TreeRenderer::GetLooseBillboardMesh() const { return ResolveInstanceReference<Mesh>(m_LooseBillboardMesh); }

bool TreeRenderer::HasUsableAtlas() const { return m_Atlas != nullptr && m_Atlas->IsSupported(); }

// The texture area for a prototype. Test areas take precedence over the atlas, a prototype outside
// the list gets a default rectangle, and with neither source the whole texture is used.
Rectf TreeRenderer::GetBillboardArea(int prototype) const {
    if (!m_TestAreas.empty())
        return prototype >= 0 && size_t(prototype) < m_TestAreas.size() ? m_TestAreas[size_t(prototype)] : Rectf();
    if (HasUsableAtlas())
        return prototype >= 0 && prototype < m_Atlas->GetAreaCount() ? m_Atlas->GetArea(prototype) : Rectf();
    return Rectf(0, 0, 1, 1);
}

void TreeRenderer::CreateAtlas() {
    if (m_Database == nullptr) return;
    m_Atlas = std::make_unique<TreeImposterAtlas>(*m_Database);
    Material* material = GetBillboardMaterial();
    const int mainTex = TreeRendererPropertyID("_MainTex");
    // The old atlas destroyed its textures when it was replaced, so the material has to be pointed
    // at the new one.
    if (material != nullptr && material->HasProperty(mainTex)) material->SetTexture(mainTex, m_Atlas->GetTexture());
}

// --- Spatial tree --------------------------------------------------------------------------------

const TreeDatabase::Prototype* TreeRenderer::PrototypeOf(int instance) const {
    // The index is checked against the run-time list, and callers must handle null for a tree with
    // no entry there.
    const int index = m_Database->GetInstances()[size_t(instance)].index;
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetRuntimePrototypes();
    return index >= 0 && size_t(index) < prototypes.size() ? &prototypes[size_t(index)] : nullptr;
}

// Turns the normalized position into world space: 0.25 on a terrain 600 high standing at y 10
// becomes 160.
Vector3f TreeRenderer::WorldPivot(int instance) const {
    const Vector3f& p = m_Database->GetInstances()[size_t(instance)].position;
    return Vector3f(p.x * m_TerrainSize.x + m_Position.x, p.y * m_TerrainSize.y + m_Position.y,
                    p.z * m_TerrainSize.z + m_Position.z);
}

// Grows the box by the tree's scaled bounds. Two opposite corners are enough for an axis-aligned
// box; a tree without a prototype adds just its pivot.
void TreeRenderer::IncludeInstance(AABB& bounds, int instance) const {
    const TreeInstance& tree = m_Database->GetInstances()[size_t(instance)];
    const Vector3f W = WorldPivot(instance);
    const TreeDatabase::Prototype* prototype = PrototypeOf(instance);
    if (prototype == nullptr) {
        bounds.Encapsulate(W);
        return;
    }
    const Vector3f& c = prototype->bounds.GetCenter();
    const Vector3f& e = prototype->bounds.GetExtent();
    const float w = tree.widthScale, h = tree.heightScale;
    bounds.Encapsulate(Vector3f(W.x + w * (c.x - e.x), W.y + h * (c.y - e.y), W.z + w * (c.z - e.z)));
    bounds.Encapsulate(Vector3f(W.x + w * (c.x + e.x), W.y + h * (c.y + e.y), W.z + w * (c.z + e.z)));
}

void TreeRenderer::ComputeNodeData(TreeBinaryTree& node) const {
    node.usedPrototypes.clear();
    if (node.instances.empty()) {
        node.bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // Starts at a real pivot, because an empty box at the origin would stretch the bounds to
    // there.
    node.bounds = AABB(WorldPivot(node.instances[0]), Vector3f(0, 0, 0));
    for (int instance : node.instances) {
        IncludeInstance(node.bounds, instance);
        node.usedPrototypes.push_back(m_Database->GetInstances()[size_t(instance)].index);
    }
    // Sorted and without duplicates; InjectTree's binary search depends on it.
    std::sort(node.usedPrototypes.begin(), node.usedPrototypes.end());
    node.usedPrototypes.erase(std::unique(node.usedPrototypes.begin(), node.usedPrototypes.end()),
                              node.usedPrototypes.end());
}

// Halves a node until its leaves hold at most maxPerLeaf trees. Both children must receive at
// least one tree, so each step works on fewer trees and the recursion ends.
void TreeRenderer::SplitNode(TreeBinaryTree& node, int maxPerLeaf) {
    ComputeNodeData(node);
    if (int(node.instances.size()) <= maxPerLeaf) return;
    // The split is measured on pivots alone, since the pivots decide the side, while node.bounds
    // also includes the size of the trees.
    AABB pivots(WorldPivot(node.instances[0]), Vector3f(0, 0, 0));
    for (int instance : node.instances) pivots.Encapsulate(WorldPivot(instance));
    const Vector3f& extent = pivots.GetExtent();
    // Trees on one spot cannot be told apart by any plane.
    if (std::abs(extent.x) < 0.000001f && std::abs(extent.z) < 0.000001f) return;
    const Vector3f normal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // The plane passes through the middle of the longer axis. With pivots from x 0 to 100 the
    // distance is x - 50, so a tree at 80 goes left and one at exactly 50 goes right.
    const Morva::Plane plane(normal, -Dot(normal, pivots.GetCenter()));
    std::vector<int> left, right;
    for (int instance : node.instances)
        (plane.GetDistanceToPoint(WorldPivot(instance)) > 0.0f ? left : right).push_back(instance);
    // If rounding puts all trees on one side, the node stays a leaf, even above the limit.
    if (left.empty() || right.empty()) return;
    node.plane = plane;
    // An inner node keeps its bounds and plane but no trees, so each tree is listed in one leaf
    // only.
    node.instances.clear();
    node.instances.shrink_to_fit();
    node.usedPrototypes.clear();
    node.left = std::make_unique<TreeBinaryTree>(m_Database);
    node.right = std::make_unique<TreeBinaryTree>(m_Database);
    node.left->instances = std::move(left);
    node.right->instances = std::move(right);
    SplitNode(*node.left, maxPerLeaf);
    SplitNode(*node.right, maxPerLeaf);
}

void TreeRenderer::BuildSpatialTree(int maxPerLeaf) {
    // The drawn list points into the old tree.
    m_DrawnLeaves.clear();
    // Destroys the old nodes and, through their destructors, the billboard meshes they own.
    m_Root.reset();
    const size_t count = m_Database->GetInstances().size();
    if (count == 0) return;
    m_Root = std::make_unique<TreeBinaryTree>(m_Database);
    m_Root->instances.resize(count);
    for (size_t i = 0; i < count; ++i) m_Root->instances[i] = int(i);
    SplitNode(*m_Root, std::max(maxPerLeaf, 1));
}

// --- Renderers -----------------------------------------------------------------------------------

void* TreeRenderer::AllocateFromPool(size_t size) {
    // Pointer-aligned: the renderers hold pointers.
    constexpr size_t alignment = std::max<size_t>(4, alignof(TreeMeshIntermediateRenderer));
    // Rounds up to the alignment, a power of two: with 8, an offset of 13 becomes 16.
    size_t offset = (m_PoolBlockUsed + alignment - 1) & ~(alignment - 1);
    // Starts a new block when the current one is empty or too full, leaving its tail unused.
    // Earlier blocks stay where they are, so pointers to renderers remain valid.
    if (m_PoolBlocks.empty() || offset + size > m_PoolBlockSize) {
        m_PoolBlockSize = std::max(kTreeRendererPoolBlockSize, size);
        m_PoolBlocks.push_back(std::make_unique<uint8_t[]>(m_PoolBlockSize));
        offset = 0;
    }
    m_PoolBlockUsed = offset + size;
    return m_PoolBlocks.back().get() + offset;
}

// Creates one renderer per drawable submesh of a tree and appends them in a row, so that a first
// index and a count describe them.
void TreeRenderer::CreateRenderers(int instance) {
    // Added even when the tree turns out to have no mesh, so that the record's position stays
    // equal to the instance number.
    m_InstanceRecords.push_back({-1, 0});
    const TreeDatabase::Prototype* prototype = PrototypeOf(instance);
    Mesh* mesh = prototype != nullptr ? ResolveInstanceReference<Mesh>(prototype->mesh) : nullptr;
    if (mesh == nullptr) return;
    const TreeInstance& tree = m_Database->GetInstances()[size_t(instance)];
    Matrix4x4f matrix;
    // Translation only. The tree's scale goes to the shader as _Scale in PrepareMeshTree, so the
    // box below has to include it by hand. With centre y 3, extent y 4 and height scale 1.5 the
    // box gets centre 5 and extent 6, and its bottom stays at -1.
    matrix.SetTranslate(WorldPivot(instance));
    const Vector3f& c = prototype->bounds.GetCenter();
    const Vector3f& e = prototype->bounds.GetExtent();
    // Scaled about the bottom of the box: the tree stands on its pivot.
    const AABB local(Vector3f(c.x, c.y + e.y * (tree.heightScale - 1.0f), c.z),
                     Vector3f(e.x * tree.widthScale, e.y * tree.heightScale, e.z * tree.widthScale));
    // A submesh without a material, or a material without a submesh, gets no renderer.
    const int count = int(std::min<size_t>(prototype->materials.size(), mesh->GetSubMeshCount()));
    m_InstanceRecords.back() = {int(m_Entries.size()), count};
    for (int s = 0; s < count; ++s) {
        void* memory = AllocateFromPool(sizeof(TreeMeshIntermediateRenderer));
        TreeMeshIntermediateRenderer* renderer = new (memory) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, prototype->materials[size_t(s)], 0, false, false, s);
        m_Entries.push_back({renderer, 0});
        // m_Entries, m_EntryBounds and m_EntryProperties run in parallel and must grow together.
        // The property block stays null until the tree is first prepared.
        m_EntryBounds.push_back(renderer->GetTransformInfoRaw().worldAABB);
        m_EntryProperties.emplace_back();
    }
}

void TreeRenderer::DestroyRenderers() {
    // The renderers were built with placement new in pool memory, so their destructors must be
    // called by hand before the blocks are freed.
    for (Entry& entry : m_Entries) entry.renderer->~TreeMeshIntermediateRenderer();
    m_PoolBlocks.clear();
    m_PoolBlockSize = 0;
    m_PoolBlockUsed = 0;
    m_Entries.clear();
    m_EntryBounds.clear();
    m_EntryProperties.clear();
    m_InstanceRecords.clear();
}

// Rebuilds everything that refers to instance numbers. The lists of the last cull are cleared too,
// since their numbers may now mean other trees.
void TreeRenderer::ReloadTrees(int maxPerLeaf) {
    if (m_Database == nullptr) return;
    m_DrawnLeaves.clear();
    if (m_Database->GetInstances().empty())
        m_Root.reset();
    else
        BuildSpatialTree(maxPerLeaf);
    DestroyRenderers();
    m_MeshTrees.clear();
    m_LooseBillboards.clear();
    for (size_t i = 0; i < m_Database->GetInstances().size(); ++i) CreateRenderers(int(i));
}

// Removing trees shifts the numbers of those behind them, so the area given does not help and
// everything is rebuilt. Call it after the database has dropped the trees.
void TreeRenderer::RemoveTrees(const Vector3f&, float, int) { ReloadTrees(kTreeMaxInstancesPerLeaf); }

// Adds the last instance of the database's list without a full rebuild. It expects exactly one
// tree to have been appended since the renderers were last in step.
void TreeRenderer::InjectTree() {
    if (m_Database == nullptr || m_Database->GetInstances().empty()) return;
    const int instance = int(m_Database->GetInstances().size()) - 1;
    // Records out of step with the list (several additions unseen): start over.
    if (m_InstanceRecords.size() != size_t(instance)) {
        ReloadTrees(kTreeMaxInstancesPerLeaf);
        return;
    }
    bool rebuild = m_Root == nullptr;
    if (m_Root != nullptr) {
        const Vector3f W = WorldPivot(instance);
        TreeBinaryTree* node = m_Root.get();
        for (;;) {
            // Each box on the way down must grow, because CullNode rejects a whole branch by its
            // bounds.
            IncludeInstance(node->bounds, instance);
            if (node->IsLeaf()) break;
            // Uses the same test as SplitNode, so the tree lands where a later lookup by plane
            // expects it.
            node = node->plane.GetDistanceToPoint(W) > 0.0f ? node->left.get() : node->right.get();
        }
        node->sortedSector = -1;
        // The old mesh lacks the new tree. Destroying it resets the state, and the next draw
        // builds it again.
        node->DestroyBillboardMesh();
        if (node->instances.empty()) {
            node->instances.push_back(instance);
            ComputeNodeData(*node);
        } else if (int(node->instances.size()) >= 2 * kTreeMaxInstancesPerLeaf) {
            // The leaf has reached twice the normal size, so the whole tree is split anew; that
            // rebuild lists the new instance as well.
            rebuild = true;
        } else {
            node->instances.push_back(instance);
            const int index = m_Database->GetInstances()[size_t(instance)].index;
            // Inserts at the sorted position, and only if the prototype is not yet listed.
            auto at = std::lower_bound(node->usedPrototypes.begin(), node->usedPrototypes.end(), index);
            if (at == node->usedPrototypes.end() || *at != index) node->usedPrototypes.insert(at, index);
        }
    }
    if (rebuild) BuildSpatialTree(kTreeMaxInstancesPerLeaf);
    CreateRenderers(instance);
}

// --- Culling -------------------------------------------------------------------------------------

void TreeRenderer::CullTrees(const Vector3f& cameraPosition, const Morva::Plane frustum[6], const TreeDistances& d) {
    m_CameraPosition = cameraPosition;
    for (int i = 0; i < 6; ++i) m_Frustum[i] = frustum[i];
    m_SqrTreeDistance = d.treeDistance * d.treeDistance;
    m_MeshDistance = d.meshDistance;
    m_CrossFadeLength = d.crossFade;
    // The outer edge of the fade, squared: 50 and 5 give 3025. Trees inside the fade are still
    // drawn as meshes, flattened by PrepareMeshTree.
    m_SqrMeshDistance = (d.meshDistance + d.crossFade) * (d.meshDistance + d.crossFade);

    std::vector<TreeBinaryTree*> lastDrawn;
    lastDrawn.swap(m_DrawnLeaves);
    // Marks last frame's leaves as pending. UpdateLeafBillboard sets a leaf back to 1 when it is
    // drawn again, which keeps its mesh, and those still at -1 after the walk lose theirs.
    for (TreeBinaryTree* leaf : lastDrawn)
        if (leaf->meshState == 1) leaf->meshState = -1;
    m_MeshTrees.clear();
    m_LooseBillboards.clear();
    if (m_Root != nullptr && m_Database != nullptr) CullNode(*m_Root);
    // Leaves drawn last frame but not this one give up their meshes.
    for (TreeBinaryTree* leaf : lastDrawn)
        if (leaf->meshState == -1) leaf->DestroyBillboardMesh();

    if (m_Database == nullptr) return;
    const std::vector<TreeInstance>& instances = m_Database->GetInstances();
    // Farthest first, so that nearer billboards are drawn over farther ones; DrawBillboards also
    // relies on the nearest being at the end.
    std::stable_sort(m_LooseBillboards.begin(), m_LooseBillboards.end(), [&](int a, int b) {
        return instances[size_t(a)].temporaryDistance > instances[size_t(b)].temporaryDistance;
    });
}

void TreeRenderer::CullNode(TreeBinaryTree& node) {
    // The nearest any tree in this node can be, so exceeding the tree distance rules out the whole
    // branch.
    const float d2 = TreeRectangleSqrDistance(m_CameraPosition, node.bounds);
    if (d2 > m_SqrTreeDistance) return;
    if (!node.IsLeaf()) {
        // Far side first: back to front.
        if (node.plane.GetDistanceToPoint(m_CameraPosition) > 0.0f) {
            // The right child holds the trees with a distance of 0 or less, so for a camera on the
            // positive side it is the far one.
            CullNode(*node.right);
            CullNode(*node.left);
        } else {
            CullNode(*node.left);
            CullNode(*node.right);
        }
        return;
    }
    // Even the nearest point of the leaf is past the fade, so all its trees can share one
    // billboard mesh.
    if (d2 > m_SqrMeshDistance) {
        if (IntersectAABBPlaneBounds(node.bounds, m_Frustum, 6)) UpdateLeafBillboard(node);
        return;
    }
    std::vector<TreeInstance>& instances = m_Database->GetInstances();
    for (int index : node.instances) {
        TreeInstance& tree = instances[size_t(index)];
        const Vector3f W = WorldPivot(index);
        const float dx = W.x - m_CameraPosition.x, dz = W.z - m_CameraPosition.z;
        // Kept in the instance, because the sort of loose billboards, the filter in Render and the
        // cross-fade read it later.
        const float t = dx * dx + dz * dz;
        tree.temporaryDistance = t;
        if (t >= m_SqrTreeDistance) continue;
        const TreeDatabase::Prototype* prototype = PrototypeOf(index);
        if (prototype == nullptr) continue;
        if (t >= m_SqrMeshDistance) {
            const Vector3f& c = prototype->bounds.GetCenter();
            const Vector3f& e = prototype->bounds.GetExtent();
            const float w = tree.widthScale, h = tree.heightScale;
            const AABB box(Vector3f(W.x + w * c.x, W.y + h * c.y, W.z + w * c.z), Vector3f(w * e.x, h * e.y, w * e.z));
            // A distant tree outside the view falls through to m_MeshTrees, from which Render
            // removes it by its distance.
            if (IntersectAABBPlaneBounds(box, m_Frustum, 6)) {
                m_LooseBillboards.push_back(index);
                continue;
            }
        }
        // Near trees are left to the camera's culling of their renderers.
        m_MeshTrees.push_back(index);
    }
}

// Readies a leaf's mesh for this frame. Vertices are filled only when the mesh is new; a moving
// camera changes just the order of the quads, and that is redone only when the camera enters
// another sector around the leaf.
void TreeRenderer::UpdateLeafBillboard(TreeBinaryTree& leaf) {
    leaf.currentSector = CalculateTreeBillboardSector(m_CameraPosition, leaf.bounds);
    if (leaf.meshState == 0) {
        leaf.DestroyBillboardMesh();
        Mesh* mesh = CreateTreeBillboardMesh("tree billboard");
        leaf.mesh = mesh->GetInstanceID();
        FillTreeBillboardVertices(*this, leaf.instances, *mesh);
        // Forces a sort below, since a new mesh has no indices yet.
        leaf.sortedSector = -1;
    }
    leaf.meshState = 1;
    // CullNode visits far leaves first, so this list is already in back-to-front order.
    m_DrawnLeaves.push_back(&leaf);
    if (leaf.currentSector != leaf.sortedSector) {
        leaf.sortedSector = leaf.currentSector;
        if (Mesh* mesh = ResolveInstanceReference<Mesh>(leaf.mesh)) {
            std::vector<int> order;
            SortTreeBillboardOrder(*this, leaf.instances, leaf.currentSector, order);
            SetTreeBillboardIndices(order, *mesh);
        }
    }
}

// With false the leaves keep their meshes and are just forgotten.
void TreeRenderer::ClearDrawnLeaves(bool destroyMeshes) {
    if (destroyMeshes)
        for (TreeBinaryTree* leaf : m_DrawnLeaves) leaf->DestroyBillboardMesh();
    m_DrawnLeaves.clear();
}

void TreeRenderer::DestroyLooseBillboardMesh() { DestroyTreeRendererMesh(m_LooseBillboardMesh); }

// --- Drawing -------------------------------------------------------------------------------------

void TreeRenderer::Render(Morva::Camera& camera, const std::vector<Morva::Light*>& directionalLights, int, int layer,
                          float billboardDistance, float treeDistance, float crossFadeLength) {
    // A terrain without trees or materials ends here, so the code below can use both pointers
    // unchecked.
    if (m_Root == nullptr || m_Database == nullptr) return;
    // Render texture support can change while running; a new atlas then takes over or gives up the
    // billboards.
    if (Morva::RenderTexture::IsEnabled() != HasUsableAtlas()) CreateAtlas();
    const bool billboards = HasUsableAtlas();
    const TreeDistances distances = ResolveTreeDistances(billboards, billboardDistance, treeDistance, crossFadeLength);

    const Vector3f cameraPosition = camera.GetPosition();
    Morva::GameObject* cameraObject = camera.GetGameObjectPtr();
    Morva::Transform* cameraTransform = cameraObject != nullptr ? cameraObject->GetTransform() : nullptr;
    // The viewing direction, used later as the normal of the plane that fading trees are flattened
    // onto.
    m_SquashDirection =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Morva::Plane frustum[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);

    // Billboard meshes carry colours of the colour space they were built in.
    const int colorSpace = GetActiveColorSpace();
    if (colorSpace != m_ColorSpace) {
        m_ColorSpace = colorSpace;
        // Dropping the meshes before culling lets this same frame rebuild them with the right
        // colours.
        ClearDrawnLeaves(true);
        DestroyLooseBillboardMesh();
    }
    CullTrees(cameraPosition, frustum, distances);
    SetTreeLights(directionalLights, layer);

    // Must come before DrawBillboards, which reads the fades and the camera orientation of the
    // latest atlas render.
    if (billboards && m_Atlas->UpdateImposters(camera)) {
        Material* material = GetBillboardMaterial();
        const int mainTex = TreeRendererPropertyID("_MainTex");
        if (material != nullptr && material->HasProperty(mainTex)) material->SetTexture(mainTex, m_Atlas->GetTexture());
    }
    if (billboards) DrawBillboards(camera, layer);

    const std::vector<TreeInstance>& instances = m_Database->GetInstances();
    // Drops the distant trees that CullNode let through because they were outside the view.
    m_MeshTrees.erase(
        std::remove_if(m_MeshTrees.begin(), m_MeshTrees.end(),
                       [&](int i) { return !(instances[size_t(i)].temporaryDistance < m_SqrMeshDistance); }),
        m_MeshTrees.end());
    for (int instance : m_MeshTrees) {
        const InstanceRecord& record = m_InstanceRecords[size_t(instance)];
        const TreeDatabase::Prototype* prototype = PrototypeOf(instance);
        // The mesh may have gone since the renderers were made, and PrepareMeshTree uses both it
        // and the prototype without checking.
        if (record.count == 0 || prototype == nullptr || ResolveInstanceReference<Mesh>(prototype->mesh) == nullptr)
            continue;
        PrepareMeshTree(instance, layer);
    }
}

// Publishes up to four directional lights that affect this layer as global shader values. Lights
// that do not qualify take no slot, so the used slots are contiguous.
void TreeRenderer::SetTreeLights(const std::vector<Morva::Light*>& lights, int layer) {
    Tintora::PropertySheet* globals = Tintora::GetGlobalProperties();
    if (globals == nullptr) return;
    static const char* const kDirections[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                               "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
    static const char* const kColors[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                           "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};
    int used = 0;
    for (Morva::Light* light : lights) {
        if (used == 4) break;
        if (light == nullptr || light->GetType() != kLightDirectional) continue;
        Morva::GameObject* go = light->GetGameObjectPtr();
        if (go == nullptr || (light->GetCullingMask() & (1u << (layer & 31))) == 0) continue;
        const Vector3f forward = light->GetForwardDirection();
        // Negated, so the vector points towards the light; w is 0 because it is a direction.
        const float direction[4] = {-forward.x, -forward.y, -forward.z, 0.0f};
        globals->SetVector(TreeRendererPropertyID(kDirections[used]), direction);
        globals->SetVector(TreeRendererPropertyID(kColors[used]), light->GetFinalColor().GetPtr());
        ++used;
    }
    const float black[4] = {0, 0, 0, 0};
    // Black switches off the unused slots, whose direction values are left as they were.
    for (int i = used; i < 4; ++i) globals->SetVector(TreeRendererPropertyID(kColors[i]), black);
}

// Submits one billboard mesh to the camera. All of them use the same m_BillboardProperties, so
// DrawBillboards has to fill that block first.
void TreeRenderer::DrawBillboardMesh(Morva::Camera& camera, Mesh& mesh, int layer) {
    Material* material = GetBillboardMaterial();
    IntermediateRenderer* renderer = CreateMeshIntermediateRendererForMesh(
        Matrix4x4f(), &mesh, PPtr<Material>(material), layer, true, true, 0, &GetCameraIntermediateRenderers(camera));
    if (renderer == nullptr) return;
    renderer->SetCustomProperties(m_BillboardProperties.get());
    renderer->ComputePropertyBlockHash();
}

void TreeRenderer::DrawBillboards(Morva::Camera& camera, int layer) {
    float pitchFade = 0, upFade = 0;
    m_Atlas->GetBillboardFade(pitchFade, upFade);
    SetTreeBillboardCameraParameters(*m_BillboardProperties, m_Atlas->GetCameraToWorld(), m_CameraPosition, pitchFade,
                                     upFade, m_SqrTreeDistance);
    for (TreeBinaryTree* leaf : m_DrawnLeaves)
        if (Mesh* mesh = ResolveInstanceReference<Mesh>(leaf->mesh)) DrawBillboardMesh(camera, *mesh, layer);
    if (m_LooseBillboards.empty()) return;
    Mesh* loose = GetLooseBillboardMesh();
    // One mesh is created on first use and refilled in later frames, which is why it is marked
    // dynamic.
    if (loose == nullptr) {
        loose = CreateTreeBillboardMesh(nullptr);
        loose->MarkDynamic();
        m_LooseBillboardMesh = loose->GetInstanceID();
    }
    // A mesh holds a bounded number of quads; the nearest trees (the list's end) are kept.
    std::vector<int> trees = m_LooseBillboards;
    // The list runs from far to near, so cutting at the front gives up the farthest trees.
    if (trees.size() > size_t(kMaxBillboardTreesPerMesh))
        trees.erase(trees.begin(), trees.end() - kMaxBillboardTreesPerMesh);
    FillTreeBillboardVertices(*this, trees, *loose);
    std::vector<int> order(trees.size());
    // These are positions within trees, not instance numbers. The list is sorted already, so the
    // plain counting order is the drawing order.
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    SetTreeBillboardIndices(order, *loose);
    DrawBillboardMesh(camera, *loose, layer);
}

// Writes this frame's wind, colour and flattening into the renderers of one near tree. f is 1 for
// a full mesh and falls to 0 at the end of the fade, where the tree should match its billboard.
void TreeRenderer::PrepareMeshTree(int instance, int layer) {
    const TreeInstance& tree = m_Database->GetInstances()[size_t(instance)];
    const TreeDatabase::Prototype& prototype = *PrototypeOf(instance);
    const float f = ComputeTreeCrossFade(tree.temporaryDistance, m_MeshDistance, m_CrossFadeLength);
    const Vector3f pivot = WorldPivot(instance);
    const Vector3f& e = prototype.bounds.GetExtent();
    const float w = tree.widthScale, h = tree.heightScale;

    const Vector4f wind =
        Morva::ComputeWindForceAt(Morva::GetWindSourceList(), AABB(pivot, Vector3f(w * e.x, h * e.y, w * e.z)));
    const float L = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    Vector3f axis;
    float strength;
    if (L > 0.00001f) {
        // A horizontal axis at right angles to the wind, so the tree leans downwind. Wind of x 3
        // and z 4 has length 5 and gives the axis (0.8, 0, -0.6).
        axis = Vector3f(wind.z / L, 0, -wind.x / L);
        strength = L;
    } else {
        // Without horizontal wind the division is skipped. A strength of 0 makes the angle 0, so
        // the axis has no effect.
        axis = Vector3f(wind.z, 0, 1);
        strength = 0;
    }
    TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? time->GetCurTime() : 0.0f;
    // The pivot feeds the noise, so trees in different places sway out of step, and time moves it
    // along.
    const float noiseX = PerlinNoise2D(pivot.x * 0.22f - now * 4.7f, pivot.x * 9.005f);
    const float noiseZ = PerlinNoise2D(pivot.z * 0.22f - now * 4.3f, pivot.z * 9.005f);
    // In radians. Multiplying by f brings the tree upright as it nears the billboard, which does
    // not bend.
    const float a = f * prototype.bendFactor * (kTreeRendererPi / 180.0f) * wind.w;
    // The noise is shifted and scaled so that -0.69 gives 0 and 0.793 gives 1; sway about x is
    // then stronger than about z.
    const Quaternionf sway =
        EulerToQuaternion(Vector3f(a * (noiseX + 0.69f) / 1.483f * 0.7f, 0, a * (noiseZ + 0.69f) / 1.483f * 0.5f));
    // Bend factor 1, wind strength 0.5 and f 1 give 3.5 degrees. The quaternion below takes the
    // sine and cosine of half the angle.
    const float angle = f * prototype.bendFactor * 7.0f * (kTreeRendererPi / 180.0f) * strength;
    const float s = std::sin(angle * 0.5f);
    const Quaternionf bend(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    Matrix4x4f bendMatrix;
    // The product applies the sway first and then the lean with the wind.
    bendMatrix.SetTRS(Vector3f(0, 0, 0), bend * sway, Vector3f(1, 1, 1));

    // The atlas's up fade, at least 0.1, narrows the flattening offset to agree with the
    // billboards; without an atlas it has no effect.
    const float k = [&] {
        if (!HasUsableAtlas()) return 1.0f;
        float first = 0, second = 0;
        m_Atlas->GetBillboardFade(first, second);
        return second;
    }();
    // Multiplies two byte colours in integers. Adding 1 makes a lightmap value of 255 leave the
    // colour unchanged, while 200 with 127 gives 200 * 128 >> 8 = 100.
    const float tint[4] = {float((tree.color.r * (tree.lightmapColor.r + 1)) >> 8) / 255.0f,
                           float((tree.color.g * (tree.lightmapColor.g + 1)) >> 8) / 255.0f,
                           float((tree.color.b * (tree.lightmapColor.b + 1)) >> 8) / 255.0f,
                           float((tree.color.a * (tree.lightmapColor.a + 1)) >> 8) / 255.0f};
    const float scale[4] = {w, h, w, 1.0f};
    const float squashPlane[4] = {m_SquashDirection.x, m_SquashDirection.y, m_SquashDirection.z,
                                  prototype.treeWidth * w * 0.5f * k};
    // Goes from 1 for a full mesh to 0.04 at the end of the fade, so the tree keeps a little
    // depth.
    const float squashAmount = f + (1.0f - f) * 0.04f;
    const InstanceRecord& record = m_InstanceRecords[size_t(instance)];
    Mesh* mesh = ResolveInstanceReference<Mesh>(prototype.mesh);
    // Limited again here, as the prototype's materials or the mesh may differ from when the record
    // was made.
    const int count = std::min({record.count, int(prototype.materials.size()), int(mesh->GetSubMeshCount())});
    // Trees inside the fade neither cast nor receive shadows.
    const bool shadows = f >= 1.0f;
    MaterialPropertyBlock& block = *m_ScratchProperties;
    for (int i = 0; i < count; ++i) {
        // The scratch block is shared by all submeshes, so the previous one's values must be
        // removed.
        block.Clear();
        block.AddPropertyMatrix(TreeRendererPropertyID("_TerrainEngineBendTree"), bendMatrix.m_Data);
        // The block's _Color replaces the material's own, so the original colour is multiplied in
        // here.
        const ColorRGBAf& original = prototype.originalMaterialColors[size_t(i)];
        const float colour[4] = {tint[0] * original.r, tint[1] * original.g, tint[2] * original.b,
                                 tint[3] * original.a};
        block.AddPropertyColor(TreeRendererPropertyID("_Color"), colour);
        // Turns the stored ratio back into the cutoff: 2 becomes 0.25.
        block.AddPropertyFloat(TreeRendererPropertyID("_Cutoff"), 0.5f / prototype.inverseAlphaCutoff[size_t(i)]);
        block.AddPropertyVector(TreeRendererPropertyID("_Scale"), scale);
        block.AddPropertyVector(TreeRendererPropertyID("_SquashPlaneNormal"), squashPlane);
        block.AddPropertyFloat(TreeRendererPropertyID("_SquashAmount"), squashAmount);
        block.AddPropertyVector(TreeRendererPropertyID("_Wind"), &wind.x);

        const size_t entryIndex = size_t(record.first + i);
        Entry& entry = m_Entries[entryIndex];
        TreeMeshIntermediateRenderer& renderer = *entry.renderer;
        renderer.SetLayer(layer);
        renderer.SetCastShadows(shadows);
        renderer.SetReceiveShadows(shadows);
        renderer.SetLightmapIndex(m_LightmapIndex != -1 ? 254 : -1);
        std::unique_ptr<MaterialPropertyBlock>& own = m_EntryProperties[entryIndex];
        // Each renderer needs a block of its own, because the scratch block is overwritten for the
        // next submesh. Once allocated, it is reused in later frames.
        if (own == nullptr) own = std::make_unique<MaterialPropertyBlock>();
        *own = block;
        renderer.SetCustomProperties(own.get());
        // After the copy, so the hash reflects this frame's values.
        renderer.ComputePropertyBlockHash();
        entry.layer = layer;
    }
}

// Appends the renderers of the near trees found by the last Render, with node and box at matching
// positions in the two lists. Call it after Render, which sets the layer and properties used here.
void TreeRenderer::CollectTreeRenderers(std::vector<SceneNode>& renderers, std::vector<AABB>& bounds) const {
    for (int instance : m_MeshTrees) {
        const InstanceRecord& record = m_InstanceRecords[size_t(instance)];
        for (int i = 0; i < record.count; ++i) {
            const Entry& entry = m_Entries[size_t(record.first + i)];
            SceneNode node;
            node.renderer = entry.renderer;
            node.layer = entry.layer;
            renderers.push_back(node);
            bounds.push_back(m_EntryBounds[size_t(record.first + i)]);
        }
    }
}
