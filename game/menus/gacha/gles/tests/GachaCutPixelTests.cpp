// The draw animation's Cut04 character picture drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at
// one unit a pixel, the screen measured 64 high: a red picture 400 x 800 (over the 640 cap) of a character whose
// image scale is 50 comes out 20 x 40 pixels (64 / 640 x 0.5 of its size; without the cap it would be 16 x 32).
// The cuts' renderer pictures too: Cut01's butterfly in its own rarity's colour out of every rarity's loaded
// pictures, and Cut04's sparks from rarity 4 up only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GamePixelWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace gachacutpixeltest {
namespace {

using MorvaEngine::GameObject;
using namespace Vantor::Menus::Gacha;

[[maybe_unused]] const bool g_gachaWorldAdded = testsupport::AddGamePixelWorld();

std::string MasterPath() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    return folder + "/_master.db";
}

// The sample's schema with one character: 2-D id 301, rarity 3, image scale 50.
void WriteCharacter() {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_raw_image") table.rows.clear();
        if (table.name != "m_character") continue;
        table.rows.clear();
        std::vector<std::optional<std::string>> row(table.columns.size());
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const std::string& name = table.columns[c].name;
            row[c] = table.columns[c].type == "INTEGER" ? std::optional<std::string>("0") : std::string();
            if (name == "id") row[c] = "301";
            if (name == "rarity") row[c] = "3";
            if (name == "resource_2d_id") row[c] = "301";
            if (name == "image_scale") row[c] = "50";
        }
        table.rows.push_back(row);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
    std::remove(MasterPath().c_str());
    std::ofstream(MasterPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

class GachaCutPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        WriteCharacter();
    }
    void TearDown() override {
        // This world has no home of its own: a database left in the working folder would be found by the next suite.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        std::remove(MasterPath().c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    MorvaEngine::Texture2D* Solid(int width, int height) {
        auto* texture =
            managed::New<MorvaEngine::Texture2D>(width, height, MorvaEngine::TextureFormat::RGBA32, false, false);
        scene.TrackObject(texture);
        auto* colours = managed::Array<MorvaEngine::Color>::New(width * height);
        for (int32_t i = 0; i < width * height; ++i) (*colours)[i] = MorvaEngine::Color{1, 0, 0, 1};
        texture->SetPixels(colours);
        texture->Apply();
        return texture;
    }
};

// Opaque and unlit, the material's main texture as it is.
const char* const kTexturedShader =
    "Shader \"Test/GachaTextured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "  SubShader { Tags { \"Queue\" = \"Geometry\" }\n"
    "    Pass { Cull Off Lighting Off SetTexture [_MainTex] { combine texture } } } }\n";

class GachaRendererPixelTest : public GachaCutPixelTest {
  protected:
    // A 12 x 12 unit quad drawn by the UI camera at (x, y) about the screen's centre, its material showing `start`.
    MorvaEngine::Renderer* Quad(const char* name, float x, float y, MorvaEngine::Texture2D* start) {
        using MorvaEngine::Vector3;
        GameObject* go = scene.Child(root, name);
        go->set_layer(5);
        go->get_transform()->set_localPosition(Vector3{x, y, 1});
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        scene.TrackObject(mesh);
        auto* vertices = managed::Array<Vector3>::New(4);
        (*vertices)[0] = Vector3{-6, -6, 0};
        (*vertices)[1] = Vector3{6, -6, 0};
        (*vertices)[2] = Vector3{-6, 6, 0};
        (*vertices)[3] = Vector3{6, 6, 0};
        auto* triangles = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        go->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        auto* quadMaterial = managed::New<MorvaEngine::Material>(shaders.Add(kTexturedShader));
        scene.TrackObject(quadMaterial);
        quadMaterial->set_mainTexture(start);
        auto* renderer = go->AddComponent<MorvaEngine::MeshRenderer>();
        renderer->set_material(quadMaterial);
        return renderer;
    }
    MorvaEngine::Texture2D* Colour(float r, float g, float b) {
        MorvaEngine::Texture2D* texture = Texture(1, 1, {MorvaEngine::Color{r, g, b, 1}});
        scene.TrackObject(texture);
        return texture;
    }
    CharaGachaPathManager* Manager(int32_t rarity) {
        auto* manager = scene.Child(root, "Rarity")->AddComponent<CharaGachaPathManager>();
        manager->rarityNum = rarity;
        manager->Start();
        return manager;
    }
};

TEST_F(GachaRendererPixelTest, Cut01ShowsItsRaritysColoursAndOnlyRarityFourAndUpShowSparks) {
    // Every rarity's pictures are loaded for a ten-draw: the butterfly red, green, blue, yellow for rarities 2-5.
    auto* dict = managed::New<CharaGachaPathManager::TextureDict>();
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int rarity = 2; rarity <= 5; ++rarity) {
        const float* c = colours[rarity - 2];
        dict->set_Item(System::String::New("CharacterGacha/butterfly_sub_rarity_" + std::to_string(rarity)),
                       Colour(c[0], c[1], c[2]));
    }
    dict->set_Item(System::String::New("CharacterGacha/sparks"), Colour(0, 1, 1));
    MorvaEngine::Texture2D* grey = Colour(0.5f, 0.5f, 0.5f);

    CharaGachaPathManager* best = Manager(5);
    best->butterflySubRarity = Quad("Butterfly", -16, 16, grey);
    best->SetCut01Texuters(dict);
    auto sparksOf = [&](int32_t rarity, float x) {
        CharaGachaPathManager* manager = Manager(rarity);
        auto* sparks = managed::Array<MorvaEngine::Renderer*>::New(1);
        (*sparks)[0] = Quad("Sparks", x, -16, grey);
        manager->sparks = sparks;
        manager->SetCut04TextureExceptChara(dict);
    };
    sparksOf(3, -16);
    sparksOf(4, 16);
    Draw();
    Draw();
    EXPECT_EQ(At(16, 48), (std::vector<int>{255, 255, 0})) << "the rarity-5 butterfly";
    EXPECT_EQ(At(48, 16), (std::vector<int>{0, 255, 255})) << "rarity 4's sparks";
    const std::vector<int> untouched = At(16, 16);
    EXPECT_EQ(untouched[0], untouched[2]) << "rarity 3's sparks keep their grey";
    EXPECT_GT(untouched[0], 100);
    EXPECT_LT(untouched[0], 160);
    EXPECT_EQ(At(48, 48), liropixeltest::kBlack) << "nothing else drawn";
}

TEST_F(GachaCutPixelTest, Cut04PictureOverThe640CapIsScaledByTheScreenHeight) {
    // The screen measure: a widget spanning the 64-unit root.
    auto* screen = scene.Child(root, "Screen")->AddComponent<UIWidget>();
    screen->SetDimensions(64, 64);
    auto* measure = screen->get_gameObject()->AddComponent<AutoScaleWidget>();
    measure->Awake();
    measure->Start();
    ASSERT_EQ(AutoScaleWidget::MeasuredHeight(), 64);

    auto* manager = scene.Child(root, "Rarity3")->AddComponent<CharaGachaPathManager>();
    manager->rarityNum = 3;
    manager->Start();
    auto* picture = scene.Child(root, "chara")->AddComponent<UITexture>();
    picture->set_depth(2);
    auto* widgets = managed::Array<UITexture*>::New(1);
    (*widgets)[0] = picture;
    manager->charaRarity = widgets;
    auto* dict = managed::New<CharaGachaPathManager::TextureDict>();
    dict->set_Item(System::String::New("Characters/301/stand"), Solid(400, 800));
    Vantor::Model::Orvels::MCharacter* character = Vantor::Model::Orvels::MCharacter::LoadFromPK(301);
    ASSERT_NE(character, nullptr);
    manager->SetCut04CharaTexture(dict, character);
    Draw();
    Draw();
    // 20 x 40 about the centre: pixels 22..41 across, 12..51 up.
    ExpectRectangle(22, 12, 42, 52, liropixeltest::kRed, "the picture at 0.05 of its size, nothing around it");
}

}  // namespace
}  // namespace gachacutpixeltest
