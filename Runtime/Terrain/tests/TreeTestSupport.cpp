/*
 * Builds small tree scenes for tests out of shaders kept as inline text. SetUp registers the
 * shaders with the script mapper, and the material helpers depend on two of them, so they work
 * only after it has run. A test then goes from materials and a mesh to a prefab, from prefabs to a
 * terrain's tree prototypes, and from a prototype's index to tree instances. Shaders, materials
 * and meshes go through Track, while prefabs are remembered by instance ID and destroyed in
 * TearDown.
 */
#include "Runtime/Terrain/tests/TreeTestSupport.h"

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"

namespace terraintest {

void TreeWorld::SetUp() {
    TerrainWorld::SetUp();
    m_Mapper = InstallScriptMapper();
    // The tree shader's Dependency line refers to this shader by name, so the two strings must
    // stay identical.
    m_TreeBillboardShader = AddShader(
        "Shader \"Hidden/Test/Tree Billboard\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _HalfOverCutoff "
        "(\"Half\", Float) = 1 _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Color (1,1,1,1) } } }\n");
    m_TreeShader = AddShader(
        "Shader \"Test/Tree\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Cutoff (\"Cutoff\", Range(0,1)) = "
        "0.5 _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Color (1,1,1,1) } } "
        "Dependency \"BillboardShader\" = \"Hidden/Test/Tree Billboard\" }\n");
    m_PlainShader = AddShader(
        "Shader \"Test/Plain\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
        "Color (1,1,1,1) } } }\n");
    AddShader(
        "Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
        "SubShader { Pass { Color (1,1,1,1) } } }\n");
    m_Mapper->GetShaders().RebuildNameToObject();
}

// Looking objects up by ID rather than pointer lets a prefab that a test has already destroyed be
// skipped.
void TreeWorld::TearDown() {
    // Game objects go with their components.
    for (int32_t& id : m_Objects)
        if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id))) {
            DestroyObjectImmediate(go);
            // The entry stays in the list, zeroed so that it no longer names a destroyed object
            // when the base TearDown runs.
            id = 0;
        }
    TerrainWorld::TearDown();
}

Morva::Shader* TreeWorld::AddShader(const std::string& text) {
    Morva::Shader* shader = Track(CreateObject<Morva::Shader>());
    // A parse failure marks the test as failed but does not stop it: the shader is still
    // registered and returned.
    EXPECT_TRUE(shader->SetScriptText(text));
    m_Mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    return shader;
}

Morva::Material* TreeWorld::TreeMaterial(float cutoff, const ColorRGBAf& colour) {
    Morva::Material* material = Track(Morva::Material::CreateMaterialWithShader(m_TreeShader, 0));
    material->SetColor(FastPropertyName("_Color").index, colour);
    // A cutoff of 0 or less does not store 0; the material keeps the value it was created with,
    // for which the shader declares 0.5.
    if (cutoff > 0) material->SetFloat(FastPropertyName("_Cutoff").index, cutoff);
    return material;
}

Morva::Material* TreeWorld::PlainMaterial() {
    return Track(Morva::Material::CreateMaterialWithShader(m_PlainShader, 0));
}

Morva::Mesh* TreeWorld::BoxMesh(const AABB& bounds, int submeshes) {
    Morva::Mesh* mesh = Track(CreateObject<Morva::Mesh>(MemoryLabel::BaseObject));
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
    // One slanted quad, low edge at lo.z and high edge at hi.z, touches all six faces of the box.
    // For (-1,0,-1) to (1,4,1) the corners are (-1,0,-1), (1,0,-1), (-1,4,1) and (1,4,1).
    const Vector3f corners[4] = {Vector3f(lo.x, lo.y, lo.z), Vector3f(hi.x, lo.y, lo.z), Vector3f(lo.x, hi.y, hi.z),
                                 Vector3f(hi.x, hi.y, hi.z)};
    mesh->SetVertices(corners, 4);
    mesh->SetSubMeshCount(uint32_t(submeshes));
    const uint32_t triangles[6] = {0, 2, 1, 1, 2, 3};
    // Submeshes share the same two triangles, so they differ only in the material slot they draw
    // with.
    for (int s = 0; s < submeshes; ++s) mesh->SetTriangles(triangles, 6, uint32_t(s));
    mesh->SetBounds(bounds);
    return mesh;
}

Morva::GameObject* TreeWorld::Prefab(Morva::Mesh* mesh, const std::vector<Morva::Material*>& materials) {
    Morva::GameObject* go = CreateGameObject("Test Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    m_Objects.push_back(go->GetInstanceID());
    // With a null mesh the prefab still has its MeshFilter, just with no mesh assigned.
    if (mesh != nullptr) go->QueryComponent<Morva::MeshFilter>()->SetMesh(mesh);
    auto* renderer = go->QueryComponent<Morva::MeshRenderer>();
    renderer->SetMaterialCount(int(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i) renderer->SetMaterialRaw(int(i), materials[i]);
    return go;
}

TerrainData* TreeWorld::TreeTerrain(float size, float height, const std::vector<Morva::GameObject*>& prefabs) {
    // The horizontal scale is one sixteenth of the side: size 160 gives steps of 10.
    TerrainData* data = MakeTerrain(0, Vector3f(size / 16, height, size / 16), [](int, int) { return int16_t(0); });
    for (Morva::GameObject* prefab : prefabs) {
        TreePrototype prototype;
        prototype.prefab = prefab;
        prototype.bendFactor = 0.5f;
        data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    }
    // Runs after the loop so that the records cover every prototype just added.
    data->GetTreeDatabase().RefreshPrototypes();
    return data;
}

TreeInstance TreeWorld::Instance(float x, float z, int prototype, float widthScale, float heightScale) {
    TreeInstance tree;
    tree.position = Vector3f(x, 0, z);
    // Position of the prefab in the list given to TreeTerrain, counted from 0.
    tree.index = prototype;
    tree.widthScale = widthScale;
    tree.heightScale = heightScale;
    tree.color = ColorRGBA32(255, 255, 255, 255);
    tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    return tree;
}

}  // namespace terraintest
