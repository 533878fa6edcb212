/*
 * Turns the tree prefabs named by a terrain into run-time prototypes and keeps the list of placed
 * trees consistent with them. RefreshPrototypes hands each prefab to Set, which measures the mesh
 * and has SetMaterial make two private copies per material slot, one for meshes and one for
 * billboards. The instance edits share one pattern: change m_Instances, run ValidateTrees, then
 * notify the owner's users. Run-time prototypes sit at the same index as their source entry, and
 * TreeInstance::index relies on that.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <set>
#include <string>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"

using Morva::GameObject;
using Morva::Material;
using Morva::Mesh;
using Morva::MeshFilter;
using Morva::Shader;

namespace {
constexpr int kTreeMaterialHideFlags = 13;

int TreeDatabasePropertyID(const char* name) { return FastPropertyName(name).index; }

void DestroyTreeMaterial(PPtr<Material>& slot) {
    if (Material* material = slot.Get()) DestroySingleObject(material);
    slot = PPtr<Material>();
}
}  // namespace

// --- Prototype -----------------------------------------------------------------------------------

TreeDatabase::Prototype::~Prototype() { DestroyMaterials(); }

// Empties the slots but keeps the arrays' lengths, so a second call finds nothing left to destroy.
void TreeDatabase::Prototype::DestroyMaterials() {
    for (PPtr<Material>& material : materials) DestroyTreeMaterial(material);
    for (PPtr<Material>& material : imposterMaterials) DestroyTreeMaterial(material);
}

// Fills this prototype from a prefab, or reports the problem and returns early. The early exits
// come before DestroyMaterials, so a failed call leaves the material arrays as they were; on a
// fresh prototype they stay empty, which the atlas and the tree renderer take as nothing to draw.
void TreeDatabase::Prototype::Set(PPtr<GameObject> source, TerrainData& terrainData, float bend) {
    prefab = source.GetInstanceID();
    GameObject* go = source.Get();
    if (go == nullptr) {
        std::string message =
            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the ";
        message += terrainData.GetName();
        message += " asset in a scene and make it reference only tree prefabs that exist.";
        ErrorStringObject(message, terrainData.GetInstanceID());
        return;
    }
    const std::string prefabName = go->GetName();
    auto* filter = static_cast<MeshFilter*>(go->FindComponentOfClass(MeshFilter::kClassID));
    auto* renderer = static_cast<Morva::Renderer*>(go->FindComponentOfClass(Morva::Renderer::kClassID));
    Mesh* sourceMesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
    if (sourceMesh == nullptr || renderer == nullptr) {
        WarningStringObject(
            "The tree " + prefabName + " couldn't be instanced because the prefab contains no valid mesh renderer",
            go->GetInstanceID());
        return;
    }
    mesh = sourceMesh->GetInstanceID();
    const std::vector<PPtr<Material>>& slots = renderer->GetMaterialArray();
    // All slots are checked before anything is replaced, so one missing material cannot leave the
    // arrays half filled.
    for (const PPtr<Material>& slot : slots) {
        if (slot.Get() == nullptr) {
            WarningStringObject(
                "The tree " + prefabName + " couldn't be instanced because one of the materials is missing",
                go->GetInstanceID());
            return;
        }
    }
    // The old copies must go before the assigns below, which overwrite the only references to
    // them.
    DestroyMaterials();
    inverseAlphaCutoff.assign(slots.size(), 0.0f);
    materials.assign(slots.size(), PPtr<Material>());
    originalMaterialColors.assign(slots.size(), ColorRGBAf(1, 1, 1, 1));
    imposterMaterials.assign(slots.size(), PPtr<Material>());
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!SetMaterial(int(i), slots[i].Get()))
            WarningStringObject("The tree " + prefabName +
                                    " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will "
                                    "not work correctly.",
                                go->GetInstanceID());
    }
    bounds = sourceMesh->GetBounds();
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    // Extents are half sizes. With centre y 3 and extent y 4 the tree is 8 high but its top is 7
    // above the pivot, because 1 unit lies below it.
    treeHeight = 2.0f * e.y;
    treeVisibleHeight = c.y + e.y;
    // The farthest the box gets from the pivot's vertical axis in x or z. Centre x 0.5 with extent
    // x 2, and z within 1.5, gives 2.5, so the width becomes 4.75.
    const float reach = std::max(std::max(std::abs(c.x - e.x), std::abs(c.x + e.x)),
                                 std::max(std::abs(c.z - e.z), std::abs(c.z + e.z)));
    treeWidth = 1.9f * reach;
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
}

// Replaces both copies of one slot. An index out of range or a null material changes nothing and
// still returns true, so no shader warning follows.
bool TreeDatabase::Prototype::SetMaterial(int index, Material* material) {
    if (index < 0 || size_t(index) >= materials.size() || material == nullptr) return true;
    const size_t i = size_t(index);
    const int colorID = TreeDatabasePropertyID("_Color");
    const int cutoffID = TreeDatabasePropertyID("_Cutoff");
    originalMaterialColors[i] = material->HasProperty(colorID) ? material->GetColor(colorID) : ColorRGBAf(1, 1, 1, 1);
    // Stored as a ratio to 0.5: a cutoff of 0.25 gives 2, and the tree renderer gets 0.25 back as
    // 0.5 / 2. Without the property the value 1 stands for a cutoff of 0.5.
    inverseAlphaCutoff[i] = material->HasProperty(cutoffID) ? 0.5f / material->GetFloat(cutoffID) : 1.0f;

    DestroyTreeMaterial(materials[i]);
    materials[i] = Material::CreateMaterialFromMaterial(material, kTreeMaterialHideFlags);
    DestroyTreeMaterial(imposterMaterials[i]);
    Material* billboard = Material::CreateMaterialFromMaterial(material, kTreeMaterialHideFlags);
    // Stored before the shader lookup, so the slot owns the copy even when the function returns
    // false below.
    imposterMaterials[i] = billboard;

    Shader* shader = billboard->GetShader();
    Shader* billboardShader = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboardShader == nullptr) return false;
    billboard->SetShader(billboardShader);
    billboard->SetColor(colorID, originalMaterialColors[i]);
    billboard->SetFloat(TreeDatabasePropertyID("_HalfOverCutoff"), inverseAlphaCutoff[i]);
    const Matrix4x4f identity;
    billboard->SetMatrix(TreeDatabasePropertyID("_TerrainEngineBendTree"), identity.m_Data);
    return true;
}

// --- TreeDatabase --------------------------------------------------------------------------------

TreeDatabase::~TreeDatabase() = default;

void TreeDatabase::RefreshPrototypes() {
    m_Prototypes.clear();
    // Reserving up front keeps the prototypes in place while the loop appends and fills them.
    m_Prototypes.reserve(m_TreePrototypes.size());
    for (const TreePrototype& source : m_TreePrototypes) {
        // An entry is added even when there is no owner or Set fails, since skipping one would
        // shift the indices of those after it.
        m_Prototypes.emplace_back();
        if (m_Owner != nullptr) m_Prototypes.back().Set(source.prefab, *m_Owner, source.bendFactor);
    }
    if (m_Owner != nullptr) m_Owner->UpdateUsers(kTerrainFlushEverythingImmediately);
}

void TreeDatabase::ValidateTrees() {
    const int prototypeCount = int(m_TreePrototypes.size());
    // A set, so that trees with indices 5, 5 and -1 produce two errors, for -1 and then 5.
    std::set<int> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i) {
        TreeInstance& tree = m_Instances[i];
        tree.position.x = std::clamp(tree.position.x, 0.0f, 1.0f);
        tree.position.y = std::clamp(tree.position.y, 0.0f, 1.0f);
        tree.position.z = std::clamp(tree.position.z, 0.0f, 1.0f);
        if (tree.index < 0 || tree.index >= prototypeCount) {
            invalid.insert(tree.index);
            continue;
        }
        // Compacts in place and keeps the order of the surviving trees.
        if (kept != i) m_Instances[kept] = tree;
        ++kept;
    }
    m_Instances.resize(kept);
    for (int index : invalid) ReportLogFormat(kLogModeError, "Tree removed: invalid prototype index %d", index);
}

// Gives the height as a fraction of the terrain's height: 150 on a terrain 600 high is 0.25. Needs
// a non-null m_Owner, which the callers check.
float TreeDatabase::SeatedHeight(const TreeInstance& tree) const {
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const float height = heightmap.GetSize().y;
    // A flat map of zero height scale seats everything at the bottom.
    return height != 0.0f ? heightmap.GetInterpolatedHeight(tree.position.x, tree.position.z) / height : 0.0f;
}

void TreeDatabase::RecalculateTreePositions() {
    if (m_Owner == nullptr) return;
    for (TreeInstance& tree : m_Instances) tree.position.y = SeatedHeight(tree);
    ValidateTrees();
    m_Owner->UpdateUsers(kTerrainTreeInstances);
}

// Rejects a bad index before appending, so ValidateTrees cannot drop the new tree and it stays
// last in the list. With an owner, the caller's y is replaced by the height of the ground.
bool TreeDatabase::AddTree(const TreeInstance& tree) {
    if (tree.index < 0 || tree.index >= int(m_TreePrototypes.size())) {
        ReportLogFormat(kLogModeError, "Cannot add tree instance: invalid prototype index %d", tree.index);
        return false;
    }
    m_Instances.push_back(tree);
    if (m_Owner != nullptr) m_Instances.back().position.y = SeatedHeight(m_Instances.back());
    ValidateTrees();
    if (m_Owner != nullptr) m_Owner->UpdateUsers(kTerrainTreeInstances);
    return true;
}

int TreeDatabase::RemoveTrees(const Vector2f& centre, int prototypeIndex, float radius) {
    const float r2 = radius * radius;
    std::vector<TreeInstance> kept;
    kept.reserve(m_Instances.size());
    for (const TreeInstance& tree : m_Instances) {
        const float dx = tree.position.x - centre.x;
        const float dz = tree.position.z - centre.y;
        // A tree exactly on the radius is removed. With radius 0.1, offsets of 0.05 and 0.05 give
        // 0.005 against 0.01, so that tree goes too.
        if ((prototypeIndex != -1 && prototypeIndex != tree.index) || dx * dx + dz * dz > r2) kept.push_back(tree);
    }
    const int removed = int(m_Instances.size() - kept.size());
    // Nothing matched, so the list stays untouched and the users are not notified.
    if (removed == 0) return 0;
    m_Instances.swap(kept);
    ValidateTrees();
    if (m_Owner != nullptr) m_Owner->UpdateUsers(kTerrainTreeInstances);
    return removed;
}
