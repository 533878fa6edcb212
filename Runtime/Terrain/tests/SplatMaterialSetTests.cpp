// The splat passes and base-map material over the built-in terrain shaders found by name.

#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/SplatMaterialSet.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

using terraintest::TerrainWorld;

namespace {
std::string SplatShaderText(const char* name, const char* queue) {
    // The name and queue are the parts that differ between the two passes. The "red" default of
    // _Control gives full weight to the first layer when a material has no control texture.
    return std::string("Shader \"") + name +
           "\" { Properties { _Control (\"Control\", 2D) = \"red\" {} _Splat0 (\"L0\", 2D) = \"white\" {} "
           "_Splat1 (\"L1\", 2D) = \"white\" {} _Splat2 (\"L2\", 2D) = \"white\" {} _Splat3 (\"L3\", 2D) = "
           "\"white\" {} _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = \"4\" "
           "\"Queue\" = \"" +
           queue + "\" } Pass { Color (1,1,1,1) } } }\n";
}

class SplatShaders : public TerrainWorld {
  protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        m_Mapper = InstallScriptMapper();
        // Geometry is queue 2000, so this pass sits at 1900 and the add pass below at 1901. The
        // queue test depends on these two values.
        m_FirstPass = AddShader(SplatShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Geometry-100"));
        m_AddPass = AddShader(SplatShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Geometry-99"));
        m_Diffuse = AddShader(
            "Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Color "
            "(1,1,1,1) } } }\n");
    }
    Morva::Shader* AddShader(const std::string& text) {
        Morva::Shader* shader = Track(CreateObject<Morva::Shader>());
        // The text has to be parsed before the shader is registered, because the mapper entry uses
        // the shader's own name.
        EXPECT_TRUE(shader->SetScriptText(text));
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return shader;
    }
    // A 300 x 300 terrain.
    TerrainData* Terrain(int layers) {
        // Level 0 has 17 samples a side and thus 16 cells, so a cell of 300 / 16 units makes the
        // full size 300.
        TerrainData* data = MakeTerrain(0, Vector3f(300.0f / 16, 10, 300.0f / 16), [](int, int) { return int16_t(0); });
        data->GetSplatDatabase().GetSplatPrototypes().resize(size_t(layers));
        return data;
    }
    static int ID(const char* name) { return FastPropertyName(name).index; }

    ScriptMapper* m_Mapper = nullptr;
    Morva::Shader* m_FirstPass = nullptr;
    Morva::Shader* m_AddPass = nullptr;
    Morva::Shader* m_Diffuse = nullptr;
};

TEST_F(SplatShaders, NoLayersDrawOneFirstPassWithoutTextures) {
    TerrainData* data = Terrain(0);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Morva::Material** materials = set.GetSplatMaterials(nullptr, passes);
    // Even without layers one pass is needed, otherwise the terrain wouldn't be drawn at all.
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(materials[0]->GetShader(), m_FirstPass);
    EXPECT_EQ(materials[0]->GetTexture(ID("_Control")), nullptr);
    EXPECT_EQ(materials[0]->GetTexture(ID("_Splat0")), nullptr);
    EXPECT_EQ(materials[0]->GetHideFlags(), 13);
    EXPECT_EQ(set.GetBaseMapShader(), m_Diffuse);
    EXPECT_EQ(CountLogs("Unable to find shaders"), 0);
}

TEST_F(SplatShaders, NineLayersDrawThreePassesInQueueOrderWithTileScaleAndOffset) {
    TerrainData* data = Terrain(9);
    Morva::Texture2D* last = MakeSolidTexture(4, ColorRGBA32(1, 2, 3, 4));
    // Layer 8 is slot 8 % 4 = 0 of pass 8 / 4 = 2, so its texture has to turn up as _Splat0 of the
    // third material.
    SplatPrototype& layer8 = data->GetSplatDatabase().GetSplatPrototypes()[8];
    layer8.texture = last;
    layer8.tileOffset = Vector2f(3, 0);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Morva::Material** materials = set.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 3);
    EXPECT_EQ(materials[0]->GetShader(), m_FirstPass);
    EXPECT_EQ(materials[1]->GetShader(), m_AddPass);
    // Each material's queue is its shader's queue plus the pass index: 1900 + 0, 1901 + 1 and 1901
    // + 2. Distinct, rising values make the add passes draw after the first pass and in layer
    // order.
    EXPECT_EQ(materials[0]->GetCustomRenderQueue(), 1900);
    EXPECT_EQ(materials[1]->GetCustomRenderQueue(), 1902);
    EXPECT_EQ(materials[2]->GetCustomRenderQueue(), 1903);
    Morva::Material& third = *materials[2];
    EXPECT_EQ(third.GetTexture(ID("_Splat0")), last);
    // The ninth layer is the last one, so the other slots of this pass stay empty.
    EXPECT_EQ(third.GetTexture(ID("_Splat1")), nullptr);
    // tileSize (15, 15) over 300 units repeats 20 times; an offset of 3 units moves it by 0.2.
    EXPECT_EQ(third.GetTextureScale(ID("_Splat0")), Vector2f(20, 20));
    EXPECT_NEAR(third.GetTextureOffset(ID("_Splat0")).x, 0.2f, 1e-5f);
    // The alphamap of pass 2 does not exist: no control texture.
    EXPECT_EQ(third.GetTexture(ID("_Control")), nullptr);

    Morva::Material* base = set.GetSplatBaseMaterial(nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetShader(), m_Diffuse);
}

TEST_F(SplatShaders, LayersPast128AreLeftOutWithOneWarning) {
    // At four layers a pass, 131 layers would need 33 passes; 128 layers fill 32.
    TerrainData* data = Terrain(131);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    set.GetSplatMaterials(nullptr, passes);
    // The second call is there for the log count: a set that warned on every request would report
    // twice.
    set.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(passes, kMaxSplatPasses);
    EXPECT_EQ(CountLogs("more than 128 splat layers"), 1);
}

TEST_F(SplatShaders, ChangingTheTemplateRebuildsEveryMaterial) {
    TerrainData* data = Terrain(2);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Morva::Material* first = set.GetSplatMaterials(nullptr, passes)[0];
    Morva::Material* base = set.GetSplatBaseMaterial(nullptr);
    // The IDs are read while the materials are alive. After the rebuild both pointers dangle, so
    // the checks below have to look the objects up by ID.
    const int32_t firstID = first->GetInstanceID(), baseID = base->GetInstanceID();
    EXPECT_EQ(set.GetSplatMaterials(nullptr, passes)[0], first);  // reused while the template stays
    // A template whose shader has no add-pass dependency: its own shader draws pass 0.
    Morva::Material* materialTemplate = Track(Morva::Material::CreateMaterialWithShader(m_AddPass, 0));
    // Asking for the splat materials alone is enough to drop the base material as well, because it
    // was built from the old template too.
    Morva::Material* rebuilt = set.GetSplatMaterials(materialTemplate, passes)[0];
    EXPECT_EQ(FindObjectFromInstanceID(firstID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(baseID), nullptr);
    EXPECT_EQ(rebuilt->GetShader(), m_AddPass);
    EXPECT_EQ(set.GetAddPassShader(), m_AddPass);  // the built-in add pass by name
    EXPECT_EQ(set.GetBaseMapShader(), m_Diffuse);
}

}  // namespace
