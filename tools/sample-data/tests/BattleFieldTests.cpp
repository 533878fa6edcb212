// The battle fields the sample generator draws: surfaces with detail that tile, grounds that tell the maps apart,
// and a shape and material of its own for every map box kind.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/BattleField.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

struct Stats {
    double mean[3] = {0, 0, 0};
    double spread = 0;  // standard deviation of the luminance
    size_t colours = 0;
};

Stats Measure(const PackedImage& image) {
    Stats stats;
    std::set<uint32_t> colours;
    double sum = 0, squares = 0;
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        for (int c = 0; c < 3; ++c) stats.mean[c] += p[c] / double(count);
        const double luminance = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += luminance;
        squares += luminance * luminance;
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    stats.spread = std::sqrt(std::max(0.0, squares / double(count) - (sum / double(count)) * (sum / double(count))));
    stats.colours = colours.size();
    return stats;
}

// The mean difference between two columns (or rows) of pixels.
double Step(const PackedImage& image, int a, int b, bool columns) {
    double total = 0;
    for (int k = 0; k < image.width; ++k) {
        const size_t pa =
            columns ? size_t(k) * size_t(image.width) + size_t(a) : size_t(a) * size_t(image.width) + size_t(k);
        const size_t pb =
            columns ? size_t(k) * size_t(image.width) + size_t(b) : size_t(b) * size_t(image.width) + size_t(k);
        for (int c = 0; c < 3; ++c) total += std::abs(int(image.rgba[pa * 4 + c]) - int(image.rgba[pb * 4 + c]));
    }
    return total / image.width;
}

TEST(BattleField, EverySurfaceHasDetailTilesAndDiffersFromTheOthers) {
    // Which way each surface repeats: the grounds and the walls' and props' materials both ways, the lathed
    // barrel and pot around (u) only, the box faces and the door not at all.
    struct Case {
        FieldSurface surface;
        bool acrossU, acrossV;
    };
    const Case cases[] = {{FieldSurface::Grass, true, true},       {FieldSurface::Dirt, true, true},
                          {FieldSurface::Paving, true, true},      {FieldSurface::Sand, true, true},
                          {FieldSurface::Slate, true, true},       {FieldSurface::Gravel, true, true},
                          {FieldSurface::Planks, true, true},      {FieldSurface::Crate, false, false},
                          {FieldSurface::Iron, false, false},      {FieldSurface::Barrel, true, false},
                          {FieldSurface::Terracotta, true, false}, {FieldSurface::Chest, false, false},
                          {FieldSurface::Stone, true, true},       {FieldSurface::Bark, true, true},
                          {FieldSurface::Leaves, true, true},      {FieldSurface::Door, false, false}};
    ASSERT_EQ(std::size(cases), size_t(FieldSurface::Count));
    std::vector<Stats> all;
    for (const Case& c : cases) {
        const PackedImage image = MakeFieldSurface(c.surface);
        SCOPED_TRACE(FieldSurfaceName(c.surface));
        ASSERT_EQ(image.width, image.height);
        ASSERT_GE(image.width, 64);
        ASSERT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
        const Stats stats = Measure(image);
        // Not a flat wash: many shades and a visible spread of light and dark.
        EXPECT_GT(stats.colours, 100u);
        EXPECT_GT(stats.spread, 8.0);
        // Seamless where it repeats: the step across the wrap is no larger than steps inside the picture.
        const int last = image.width - 1;
        for (const bool columns : {true, false}) {
            if (!(columns ? c.acrossU : c.acrossV)) continue;
            double inside = 0;
            for (int k = 1; k < 9; ++k) inside += Step(image, k * last / 9, k * last / 9 + 1, columns) / 8;
            EXPECT_LT(Step(image, last, 0, columns), inside * 2.0 + 4.0) << (columns ? "across u" : "across v");
        }
        all.push_back(stats);
    }
    // No two surfaces share their average colour.
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) {
            const double d = std::fabs(all[a].mean[0] - all[b].mean[0]) + std::fabs(all[a].mean[1] - all[b].mean[1]) +
                             std::fabs(all[a].mean[2] - all[b].mean[2]);
            EXPECT_GT(d, 6.0) << FieldSurfaceName(FieldSurface(a)) << " and " << FieldSurfaceName(FieldSurface(b));
        }
    // The same run draws the same pixels.
    EXPECT_EQ(MakeFieldSurface(FieldSurface::Grass).rgba, MakeFieldSurface(FieldSurface::Grass).rgba);
}

class BattleFieldAssets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartSampleDataEngine()); }
    void SetUp() override {
        for (const char* name : {"VANTOR/Map/MAP Vertex Colored", "VANTOR/Map/Boxes"}) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetName(name);
            shaders.push_back(shader);
        }
        AddBattleFieldAssets(assets, shaders[0], shaders[1]);
    }
    void TearDown() override {
        for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
    }
    Morva::Material* MaterialOf(const std::string& name) {
        return dynamic_cast<Morva::Material*>(assets.Find("material:" + name));
    }
    Morva::Mesh* MeshOf(const std::string& name) { return dynamic_cast<Morva::Mesh*>(assets.Find("mesh:" + name)); }
    int32_t TextureOf(Morva::Material* material, const char* property) {
        auto& sheet = material->GetSavedProperties();
        return sheet.GetOrAddTexEnv(FastPropertyName(property).index).m_Texture;
    }
    AssetTable assets;
    std::vector<Morva::Shader*> shaders;
};

TEST_F(BattleFieldAssets, TheQuestMapsGroundsDifferAndPaintTheirPaths) {
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const char* name : {"FieldGround001", "FieldGround002", "FieldGroundArena"}) {
        SCOPED_TRACE(name);
        Morva::Material* material = MaterialOf(name);
        Morva::Mesh* mesh = MeshOf(name);
        ASSERT_NE(material, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(material->GetShader(), shaders[0]);
        const int32_t main = TextureOf(material, "_MainTex"), sub = TextureOf(material, "_SubTex");
        EXPECT_NE(main, 0);
        EXPECT_NE(sub, 0);
        EXPECT_NE(main, sub);
        pairs.insert({main, sub});
        // The ground shows both of its textures: some vertices wholly the first, some wholly the second, and its
        // tint varies.
        const StrideIterator<ColorRGBA32> colours =
            mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
        ASSERT_FALSE(colours.IsNull());
        std::set<uint8_t> shares, tints;
        for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v) {
            shares.insert(colours[v].a);
            tints.insert(colours[v].g);
        }
        EXPECT_TRUE(shares.count(0) == 1 && shares.count(255) == 1);
        EXPECT_GT(tints.size(), 20u);
        // Wider than the walkable field, so the camera at its edge still looks over ground.
        const AABB bounds = mesh->GetBounds();
        EXPECT_GT(bounds.GetExtent().x * 2, name == std::string("FieldGroundArena") ? 40.0f : 90.0f);
    }
    EXPECT_EQ(pairs.size(), 3u) << "each map has its own pair of textures";
}

TEST_F(BattleFieldAssets, EveryMapBoxKindHasItsOwnShapeAndMaterialWithinItsCollider) {
    std::set<int32_t> textures;
    std::set<std::vector<float>> shapes;
    for (const FieldBoxKind& kind : FieldBoxKinds()) {
        SCOPED_TRACE(kind.name);
        Morva::Material* material = MaterialOf(std::string("FieldBox") + kind.name);
        Morva::Mesh* mesh = MeshOf(std::string("FieldBox") + kind.name);
        ASSERT_NE(material, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(material->GetShader(), shaders[1]);
        textures.insert(TextureOf(material, "_MainTex"));
        const AABB bounds = mesh->GetBounds();
        const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
        // On the ground and inside the box's collider (1 x 2 x 1 about its origin).
        EXPECT_NEAR(low.y, 0.0f, 0.01f);
        EXPECT_GT(high.y, 0.5f);
        EXPECT_LE(high.y, 1.2f);
        EXPECT_LE(std::max(high.x - low.x, high.z - low.z), 1.1f);
        shapes.insert({high.x - low.x, high.y - low.y, high.z - low.z, float(mesh->GetVertexCount())});
    }
    EXPECT_EQ(textures.size(), FieldBoxKinds().size());
    EXPECT_EQ(shapes.size(), FieldBoxKinds().size());
}

TEST_F(BattleFieldAssets, TheMapsWallsAndPropsStandOnTheGround) {
    for (const char* name : {"FieldFence001", "FieldTrees001Leaves", "FieldTrees001Trunks", "FieldRocks001",
                             "FieldWalls002", "FieldColumns002", "FieldRocks002", "FieldArenaWalls",
                             "FieldArenaColumns", "FieldArenaRocks", "FieldDecoFence"}) {
        SCOPED_TRACE(name);
        Morva::Mesh* mesh = MeshOf(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->GetVertexCount(), 24u);
        const AABB bounds = mesh->GetBounds();
        EXPECT_GT(bounds.GetMin().y, -0.5f);
        EXPECT_GT(bounds.GetMax().y, 0.6f);
    }
}

// The field's fence is open only where a way leads on: at its +z edge (the field's prefab turns it to the top), where
// the road leaves and a cleared block goes on as the party walks off the screen. The walls stand round the whole
// field, so a gap at the other edge (the road's other end) showed a way that an unseen wall closed; a person
// following the road there was stuck.
TEST_F(BattleFieldAssets, TheFieldsFenceOpensOnlyWhereTheWayLeadsOn) {
    Morva::Mesh* mesh = MeshOf("FieldFence001");
    ASSERT_NE(mesh, nullptr);
    const StrideIterator<Vector3f> points = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    ASSERT_FALSE(points.IsNull());
    // The widest stretch along each long edge (z = -20.5 and +20.5) without fence, posts and rails both.
    const auto widestOpening = [&](float edge) {
        std::vector<float> xs;
        for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v)
            if (std::fabs(points[v].z - edge) < 0.4f && std::fabs(points[v].x) < 30.0f) xs.push_back(points[v].x);
        std::sort(xs.begin(), xs.end());
        float widest = 0;
        for (size_t i = 1; i < xs.size(); ++i) widest = std::max(widest, xs[i] - xs[i - 1]);
        return xs.empty() ? 60.0f : widest;
    };
    // Posts stand 2.44 apart, so a whole fence has no opening wider than the 2.2 between two posts.
    EXPECT_LT(widestOpening(-20.5f), 2.5f) << "the edge with no way beyond is fenced all along";
    EXPECT_GT(widestOpening(20.5f), 4.5f) << "the road leaves through the +z edge";
}

// The goal arrow lies flat and points ahead (+z): its tip is the one point at the front, on the middle line, and the
// arrow is wider at its head than at its shaft's end. It stood in for a grey box before.
TEST(BattleField, TheGoalArrowIsAFlatArrowPointingAhead) {
    ASSERT_TRUE(StartSampleDataEngine());
    Morva::Mesh* mesh = MakeFieldGoalArrow("GoalArrow");
    ASSERT_NE(mesh, nullptr);
    const AABB bounds = mesh->GetBounds();
    EXPECT_LT(bounds.GetExtent().y, 0.01f);
    EXPECT_GT(bounds.GetExtent().z, bounds.GetExtent().x);
    const StrideIterator<Vector3f> points = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    ASSERT_FALSE(points.IsNull());
    const float front = bounds.GetMax().z, back = bounds.GetMin().z;
    float backWidth = 0, headWidth = 0;
    int tips = 0;
    for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v) {
        const Vector3f p = points[v];
        if (p.z > front - 0.01f) {
            ++tips;
            EXPECT_NEAR(p.x, 0.0f, 0.01f);
        }
        if (p.z < back + 0.01f) backWidth = std::max(backWidth, std::fabs(p.x) * 2);
        headWidth = std::max(headWidth, std::fabs(p.x) * 2);
    }
    EXPECT_EQ(tips, 1);
    EXPECT_GT(headWidth, backWidth * 1.5f);
    DestroySingleObject(mesh);
}

// A league fighter's foot ring is a ring: a flat band round an open middle, whole round the circle, seen from both
// sides (a flat square plate stood under each fighter, its corners sweeping as it turned).
TEST(BattleField, TheFootRingIsAFlatBandRoundAnOpenMiddle) {
    ASSERT_TRUE(StartSampleDataEngine());
    Morva::Mesh* mesh = MakeFieldFootRing("FootRing");
    ASSERT_NE(mesh, nullptr);
    const AABB bounds = mesh->GetBounds();
    EXPECT_LT(bounds.GetExtent().z, 0.01f);
    EXPECT_NEAR(bounds.GetExtent().x, 0.5f, 0.01f);
    EXPECT_NEAR(bounds.GetExtent().y, 0.5f, 0.01f);
    const StrideIterator<Vector3f> points = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    const StrideIterator<Vector3f> normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    ASSERT_FALSE(points.IsNull());
    ASSERT_FALSE(normals.IsNull());
    int up = 0, down = 0;
    float nearest = 1;
    for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v) {
        const Vector3f p = points[v];
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        nearest = std::min(nearest, r);
        EXPECT_LE(r, 0.501f);
        up += normals[v].z > 0.9f ? 1 : 0;
        down += normals[v].z < -0.9f ? 1 : 0;
    }
    EXPECT_GT(nearest, 0.35f) << "the middle is filled";
    EXPECT_EQ(up, down);
    EXPECT_GT(up, 48);
    DestroySingleObject(mesh);
}

}  // namespace

namespace {

// A night block reads as night: the map's ground and props, the boxes on it too, take the lightmap the battle sets
// for the block ("LIGHTMAP_ON": their colour times the light read from it), every map's night light is a dim blue
// against its day's full light, and the maps' props and boxes are drawn by that light (lightmap 0, the one the battle
// sets), as the ground is.
TEST(BattleField, ANightBlockIsDrawnInItsMapsNightLight) {
    for (const std::string& text : {FieldGroundShaderText("Ground", false), FieldPropShaderText("Props")}) {
        EXPECT_NE(text.find("Keywords { \"LIGHTMAP_OFF\" }"), std::string::npos) << text;
        const size_t lit = text.find("Keywords { \"LIGHTMAP_ON\" }");
        ASSERT_NE(lit, std::string::npos) << text;
        EXPECT_NE(text.find("texture2D(morva_Lightmap, vec2(0.5)).rgb * ", lit), std::string::npos) << text;
    }
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    for (const auto& [day, night] : {std::pair<const char*, const char*>{"QuestMap001Day", "QuestMap001Night"},
                                     {"QuestMap002Day", "QuestMap002Night"},
                                     {"TeamBattleLightmapDay", "TeamBattleLightmapNight"}}) {
        PackedPicture light[2];
        for (int i = 0; i < 2; ++i) {
            const Description* d = set.Find(set.pictures, i == 0 ? day : night);
            ASSERT_NE(d, nullptr) << (i == 0 ? day : night);
            ASSERT_TRUE(PackPicture(*d, light[i], error)) << error;
        }
        const uint8_t* sun = light[0].image.rgba.data();
        const uint8_t* moon = light[1].image.rgba.data();
        EXPECT_EQ(sun[0] + sun[1] + sun[2], 3 * 255) << day << " changes the day's colours";
        EXPECT_LT(moon[0] + moon[1] + moon[2], (3 * 255) * 6 / 10) << night;
        EXPECT_GT(moon[2], moon[0] + 40) << night << " is not blue";
    }
    for (const char* name : {"QuestMap001", "QuestMap002", "TeamBattleMap", "QuestMapBoxWoodBox", "QuestMapBoxBarrel",
                             "QuestMapBoxChest", "QuestMapBoxPot", "QuestMapBoxIronBox"}) {
        const Description* d = set.Find(set.prefabs, name);
        ASSERT_NE(d, nullptr) << name;
        int renderers = 0;
        ForEachComponent(d->Root(), [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            if (!c.HasMember("class") || std::string(c["class"].GetString()) != "MeshRenderer") return;
            const std::string material = c["fields"]["m_Materials"][0]["asset"].GetString();
            if (material.rfind("material:FieldGround", 0) == 0) return;  // the battle sets the ground's
            ++renderers;
            EXPECT_TRUE(c["fields"].HasMember("m_LightmapIndex") && c["fields"]["m_LightmapIndex"].GetInt() == 0)
                << name << ": " << material;
        });
        EXPECT_GE(renderers, 1) << name;
    }
}

// A beaten enemy's drops wear the field's textured metals: the coin a gold disc, the present boxes chests in their
// metals, the soul piece a pale blue crystal. They had worn the characters' untextured body material, flat grey squares
// flying over the field.
// The league's arena always fights at night. Its night read as a dark navy floor under black figures: the night
// lightmap took the tiles to a quarter of their colour and the dim blue light left the fighters unlit. The arena's
// night keeps enough light for its tiles, and its fighters are lit by a moonlit white at the day light's strength,
// as the co-op arena's are.
TEST(BattleField, TheLeagueArenasNightShowsItsTilesAndLightsItsFighters) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* lightmap = set.Find(set.pictures, "TeamBattleLightmapNight");
    ASSERT_NE(lightmap, nullptr);
    PackedPicture night;
    ASSERT_TRUE(PackPicture(*lightmap, night, error)) << error;
    for (int c = 0; c < 3; ++c) EXPECT_GE(night.image.rgba[size_t(c)], 0.45f * 255) << "channel " << c;
    for (const char* name : {"TeamBattleMap", "CoQuestBattleMap"}) {
        const Description* d = set.Find(set.prefabs, name);
        ASSERT_NE(d, nullptr) << name;
        std::map<std::string, const rapidjson::Value*> lights;  // "D" and "N" by the light's name
        for (const rapidjson::Value& child : d->Root()["children"].GetArray()) {
            const std::string object = child["name"].GetString();
            for (const char* kind : {"D", "N"})
                if (object.find(std::string("_") + kind + "_RealtimeLight") != std::string::npos)
                    lights[kind] = &child["components"][0]["fields"];
        }
        ASSERT_EQ(lights.size(), 2u) << name;
        const rapidjson::Value& moon = *lights["N"];
        EXPECT_GE(moon["m_Intensity"].GetFloat(), (*lights["D"])["m_Intensity"].GetFloat()) << name;
        for (int c = 0; c < 3; ++c) EXPECT_GE(moon["m_Color"][c].GetFloat(), 0.75f) << name << " channel " << c;
    }
}

TEST_F(BattleFieldAssets, TheDropsAreTexturedCoinsAndChestsInTheirMetals) {
    const DescriptionSet& set = SampleDescriptions();
    const std::pair<const char*, const char*> drops[] = {
        {"BattleBoundCoin", "mesh:FieldCoin"},   {"ItemBoxGold", "mesh:FieldBoxChest"},
        {"ItemBoxSilver", "mesh:FieldBoxChest"}, {"ItemBoxBronze", "mesh:FieldBoxChest"},
        {"ItemBoxWhite", "mesh:FieldBoxChest"},  {"BattleSoulPiece", "mesh:SampleWoodBox"}};
    std::set<std::vector<float>> colours;
    for (const auto& drop : drops) {
        const char* const name = drop.first;
        const char* const mesh = drop.second;
        SCOPED_TRACE(name);
        const Description* d = set.Find(set.prefabs, name);
        ASSERT_NE(d, nullptr);
        int renderers = 0;
        ForEachComponent(d->Root(), [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            if (!c.HasMember("class")) return;
            const std::string kind = c["class"].GetString();
            if (kind == "MeshFilter") {
                EXPECT_EQ(std::string(c["fields"]["m_Mesh"]["asset"].GetString()), mesh);
            }
            if (kind != "MeshRenderer") return;
            ++renderers;
            const std::string asset = c["fields"]["m_Materials"][0]["asset"].GetString();
            Morva::Material* material = dynamic_cast<Morva::Material*>(assets.Find(asset));
            ASSERT_NE(material, nullptr) << asset << " is no field material";
            EXPECT_NE(TextureOf(material, "_MainTex"), 0) << asset;
            const ColorRGBAf c0 = material->GetSavedProperties().GetOrAddColor(FastPropertyName("_Color").index);
            colours.insert({c0.r, c0.g, c0.b});
        });
        EXPECT_EQ(renderers, 1);
    }
    // The drops' flights leave a spark's trail fading to nothing, not a plain white band.
    for (const char* name : {"BattleBoundCoin", "BattleBoundCarrier"}) {
        SCOPED_TRACE(name);
        const Description* d = set.Find(set.prefabs, name);
        ASSERT_NE(d, nullptr);
        const rapidjson::Value& trail = d->Root()["children"][0]["components"][0];
        ASSERT_EQ(std::string(trail["class"].GetString()), "TrailRenderer");
        EXPECT_EQ(std::string(trail["fields"]["m_Materials"][0]["asset"].GetString()), "material:FieldSpark");
        ASSERT_TRUE(trail["fields"].HasMember("m_Colors"));
        EXPECT_EQ(trail["fields"]["m_Colors"]["m_Color[4]"]["rgba"].GetUint() >> 24, 0u) << "the trail's end is clear";
    }
    EXPECT_EQ(colours.size(), 5u)
        << "gold (the coin's and the gold box's), silver, bronze, white and the crystal's blue";
    ASSERT_NE(MeshOf("FieldCoin"), nullptr);
    const AABB coin = MeshOf("FieldCoin")->GetBounds();
    EXPECT_NEAR(coin.GetExtent().x, 0.5f, 0.01f);
    EXPECT_NEAR(coin.GetExtent().y, 0.5f, 0.02f);
}

// The battle's bursts, sparkles and trails (the balls, an enemy's appearing, the party's return after a continue, a
// soul piece reaching its portrait, the barricade's wall, the drops' sparkles and their flight's trail, the team
// battle's appearing, the EX cut-in) draw the effects' soft spark; in the tap flash's plain white they were flat
// squares over the field.
TEST(BattleField, TheBattlesBurstsDrawTheEffectsSpark) {
    const DescriptionSet& set = SampleDescriptions();
    // The continue's revival loads its glow as a built-in resource by this path.
    const Description* revival = set.Find(set.prefabs, "FX_CMN_011");
    ASSERT_NE(revival, nullptr) << "the party's return after a continue has no glow";
    EXPECT_EQ(std::string(revival->Root()["resource"].GetString()),
              "Default/Prefabs/Effects/Game/Common/Battle/FX_CMN/FX_CMN_011");
    for (const char* name :
         {"BattleBall", "FX_CMN_008", "FX_CMN_011", "FX_ITM_019", "FX_ITM_020", "FX_ITM_021", "FX_ITM_022",
          "FX_ITM_023", "FX_MAP_002", "FX_ITM_001", "ItemBoxGold", "ItemBoxSilver", "ItemBoxBronze", "ItemBoxWhite",
          "BattleSoulPiece", "TeamBattleAppearFx", "BattleSkillCutin"}) {
        const Description* d = set.Find(set.prefabs, name);
        ASSERT_NE(d, nullptr) << name;
        int renderers = 0;
        ForEachComponent(d->Root(), [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            if (!c.HasMember("class")) return;
            if (const std::string kind = c["class"].GetString();
                kind != "ParticleSystemRenderer" && kind != "TrailRenderer")
                return;
            ++renderers;
            EXPECT_EQ(std::string(c["fields"]["m_Materials"][0]["asset"].GetString()), "material:FieldSpark") << name;
        });
        EXPECT_GE(renderers, 1) << name;
    }
}

// The menus' particles (the limit break's born, trail, absorption, gauge and result effects, the stage select's chosen
// platform) draw pictures of their own: in the tap flash's plain white they were flat squares over the screens. Only
// the tap effects themselves keep the tap flash.
TEST(BattleField, MenuParticlesDrawTheirOwnPicturesAndOnlyTapEffectsTheTapFlash) {
    const DescriptionSet& set = SampleDescriptions();
    std::map<std::string, std::set<std::string>> menuMaterials;
    for (const std::vector<Description>* kind : {&set.prefabs, &set.levels})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& object,
                                                                                        const std::string& parent) {
                const std::string name = object.HasMember("name") ? object["name"].GetString() : parent;
                if (object.HasMember("components"))
                    for (const rapidjson::Value& c : object["components"].GetArray()) {
                        if (!c.HasMember("class") || std::string(c["class"].GetString()) != "ParticleSystemRenderer" ||
                            !c.HasMember("fields") || !c["fields"].HasMember("m_Materials"))
                            continue;
                        const std::string asset = c["fields"]["m_Materials"][0]["asset"].GetString();
                        const bool tapEffect = d.name == "TapFlash" || d.name == "TapEffect" || name == "ClickEffect" ||
                                               name == "EndEffect";
                        if (asset == "material:TapFlash") {
                            EXPECT_TRUE(tapEffect) << d.name << ": " << name;
                        }
                        if (d.name == "LimitBreakTab" || d.name == "QuestStageSelect")
                            menuMaterials[d.name].insert(asset);
                    }
                if (object.HasMember("children"))
                    for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, name);
                if (object.HasMember("objects"))
                    for (const rapidjson::Value& child : object["objects"].GetArray()) walk(child, name);
            };
            walk(d.Root(), d.name);
        }
    EXPECT_EQ(menuMaterials["LimitBreakTab"], std::set<std::string>{"material:MenuTwinkle"});
    EXPECT_EQ(menuMaterials["QuestStageSelect"], std::set<std::string>{"material:MenuGlow"});
    // Each picture has a shape: clear corners, an opaque centre, and neither is the other or the battle's spark.
    const PackedImage twinkle = MakeMenuParticle(MenuParticle::Twinkle), glow = MakeMenuParticle(MenuParticle::Glow);
    for (const PackedImage* image : {&twinkle, &glow}) {
        ASSERT_EQ(image->width, 64);
        auto alpha = [image](int x, int y) { return image->rgba[(size_t(y) * 64 + size_t(x)) * 4 + 3]; };
        EXPECT_EQ(alpha(2, 2), 0);
        EXPECT_GE(alpha(32, 32), 200);
        EXPECT_NE(image->rgba, MakeFieldSpark().rgba);
    }
    EXPECT_NE(twinkle.rgba, glow.rgba);
}

}  // namespace
