// A terrain with two trees seen at 45 degrees through a camera on the ES 3 device: the camera's cull asks
// the terrain manager for the terrain's work; the near tree is drawn as its mesh through the tree
// renderer's kept renderers, the far one as a billboard quad expanded by the billboard shader from the
// billboard mesh's vertex data, both over the ground.

#include <vector>

#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/gles/tests/TerrainSceneFixture.h"

namespace treepixel {

// The mesh tree in plain red.
const char* const kTreePixelMeshShader =
    "Shader \"Test/Tree Mesh\" {\n"
    "Properties { _Color (\"Color\", Color) = (1,1,1,1) }\n"
    "SubShader { Pass {\n"
    "  Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "  Program \"vp\" { SubProgram \"gles3 \" {\n"
    "    Bind \"vertex\" Vertex\n"
    "\"!!GLES3\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "void main() { gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0); }\n"
    "#endif\n"
    "\"\n"
    "  } }\n"
    "  Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } }\n"
    "} }\n"
    "Dependency \"BillboardShader\" = \"Hidden/TerrainEngine/BillboardTree\"\n"
    "}\n";

// Billboards: each corner moved from the tree's pivot along the atlas camera's right and up vectors by its
// second texture coordinate, coloured by the vertex colour (the tree's tint).
const char* const kTreePixelBillboardShader =
    "Shader \"Hidden/TerrainEngine/BillboardTree\" {\n"
    "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader { Pass {\n"
    "  Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "  Program \"vp\" { SubProgram \"gles3 \" {\n"
    "    Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord1\" TexCoord1\n"
    "\"!!GLES3\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesColor;\n"
    "attribute vec4 _glesMultiTexCoord1;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 _TreeBillboardCameraRight;\n"
    "uniform highp vec4 _TreeBillboardCameraUp;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "  vec3 p = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x +\n"
    "           _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;\n"
    "  gl_Position = glstate_matrix_mvp * vec4(p, 1.0);\n"
    "  v_color = _glesColor;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "varying lowp vec4 v_color;\n"
    "void main() { gl_FragData[0] = v_color; }\n"
    "#endif\n"
    "\"\n"
    "  } }\n"
    "  Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } }\n"
    "} }\n"
    "}\n";

class TreePixelTest : public terrainscenetest::TerrainSceneTest {
  protected:
    void SetUp() override {
        TerrainSceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(GetITerrainManager(), nullptr);
        std::vector<Morva::Shader*> loaded;
        ASSERT_NO_FATAL_FAILURE(LoadShaders({kTreePixelMeshShader, kTreePixelBillboardShader}, &loaded));
        for (Morva::Shader* shader : loaded)
            if (shader->GetDeclaredName() == "Test/Tree Mesh") meshShader = shader;
    }

    // A 2 x 2 x 2 box standing on its pivot.
    Morva::GameObject* TreePrefab() {
        Morva::Mesh* mesh = Keep(CreateObject<Morva::Mesh>(MemoryLabel::BaseObject));
        mesh->Reset();
        mesh->AwakeAfterLoad(4);
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 2.0f : 0.0f, i & 4 ? 1.0f : -1.0f);
        mesh->SetVertices(corners.data(), 8);
        const uint32_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        mesh->SetTriangles(faces, 36, 0);
        mesh->RecalculateBounds();
        Morva::GameObject* prefab =
            Keep(CreateGameObject("Box Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr));
        prefab->QueryComponent<Morva::MeshFilter>()->SetMesh(mesh);
        auto* renderer = prefab->QueryComponent<Morva::MeshRenderer>();
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, Keep(Morva::Material::CreateMaterialWithShader(meshShader, 0)));
        prefab->SetActive(false);  // a prefab, not a tree of the scene
        return prefab;
    }
    // A flat 32 x 32 terrain centred on the origin in one cyan layer, with a tree at (-3, -5) and a blue-tinted
    // tree at (3, 3), on an enabled terrain component's instance.
    void MakeTerrain() {
        TerrainData* data = FlatTerrainData({ColorRGBAf(0, 1, 1, 1)}, ColorRGBAf(1, 0, 0, 0));
        TreeDatabase& trees = data->GetTreeDatabase();
        trees.GetTreePrototypes().push_back({PPtr<Morva::GameObject>(TreePrefab()), 1.0f});
        trees.RefreshPrototypes();
        for (const auto& [x, z, colour] : {std::tuple{-3.0f, -5.0f, ColorRGBA32(255, 255, 255, 255)},
                                           std::tuple{3.0f, 3.0f, ColorRGBA32(0, 0, 255, 255)}}) {
            TreeInstance tree;
            tree.position = Vector3f((x + 16) / 32, 0, (z + 16) / 32);
            tree.color = colour;
            tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            trees.GetInstances().push_back(tree);
        }

        PlaceTerrain(data);
        // The camera stands about 15.3 units from the first tree and 23.2 from the second.
        terrain->treeBillboardDistance = 19;
        terrain->treeCrossFadeLength = 0;
        terrain->treeDistance = 1000;
        terrain->OnEnable();
    }
    // An orthographic camera above and behind the origin, looking down at 45 degrees over 12 x 12 units.
    Morva::Camera& MakeCamera() { return MakeOrthographicCamera(Vector3f(0, 20, -20), 3.14159265f / 4.0f, 6); }
    void Render(Morva::Camera& camera) { testsupport::RenderCameraFrame(camera); }
    // The pixel where a world point lands: x across, y up the view (the camera's up is (0, 0.707, 0.707)).
    std::vector<uint8_t> PixelAt(const Vector3f& world) {
        const float x = (world.x + 6) / 12 * 64;
        const float y = ((world.y + world.z) * 0.70710678f + 6) / 12 * 64;
        return Pixel(int(x), int(y));
    }

    Morva::Shader* meshShader = nullptr;
};

TEST_F(TreePixelTest, NearTreeDrawsItsMeshAndFarTreeItsBillboardOverTheGround) {
    MakeTerrain();
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    const std::vector<uint8_t> mesh = PixelAt(Vector3f(-3, 1, -5));  // inside the near box
    EXPECT_EQ(mesh, (std::vector<uint8_t>{255, 0, 0, 255}));
    const std::vector<uint8_t> billboard = PixelAt(Vector3f(3, 0.7f, 3.7f));  // middle of the far quad
    EXPECT_EQ(billboard, (std::vector<uint8_t>{0, 0, 255, 255}));
    const std::vector<uint8_t> ground = PixelAt(Vector3f(-4, 0, 4));
    EXPECT_EQ(ground, (std::vector<uint8_t>{0, 255, 255, 255}));

    // With trees off, the same pixels show the ground.
    terrain->drawTreesAndFoliage = false;
    Render(camera);
    EXPECT_EQ(PixelAt(Vector3f(-3, 1, -5)), (std::vector<uint8_t>{0, 255, 255, 255}));
    EXPECT_EQ(PixelAt(Vector3f(3, 0.7f, 3.7f)), (std::vector<uint8_t>{0, 255, 255, 255}));
}

}  // namespace treepixel
