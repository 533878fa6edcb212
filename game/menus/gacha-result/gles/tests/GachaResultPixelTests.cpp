// The gacha result's first character drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel, after a ten-draw led by a rarity-3 character of image scale 150: the rarity background (blue) fills the
// screen, the band (green, 64 x 8) lies across its foot, the picture (red, 20 x 20) is shown at 1.5 times its size
// in the middle, and of the five stars (white, 6 x 6) the two above the rarity are gone. The pictures come from
// loaders answering at once with single-colour textures by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/gacha-result/CharaGachaResult.h"
#include "game/menus/gacha/GachaCutSequence.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GamePixelWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace gacharesultpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Menus::Gacha::GachaTextureLoaders;
using namespace Vantor::Menus::CharaGachaResult;

[[maybe_unused]] const bool g_resultWorldAdded = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255};

std::string MasterPath() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    return folder + "/_master.db";
}

// The sample's schema with its gachas and constants, and one character: id 301, rarity 3, image scale 150.
void WriteMaster() {
    std::vector<SampleData::MasterTable> tables, sample;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error)) << error;
    for (SampleData::MasterTable& table : tables) {
        table.rows.clear();
        if (table.name == "m_gacha" || table.name == "m_constant")
            for (const SampleData::MasterTable& given : sample)
                if (given.name == table.name) table.rows = given.rows;
        if (table.name != "m_character") continue;
        std::vector<std::optional<std::string>> row(table.columns.size());
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const std::string& name = table.columns[c].name;
            row[c] = table.columns[c].type == "INTEGER" ? std::optional<std::string>("0") : std::string();
            if (name == "id" || name == "resource_2d_id") row[c] = "301";
            if (name == "rarity") row[c] = "3";
            if (name == "image_scale") row[c] = "150";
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

class GachaResultPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        WriteMaster();
        if (HasFatalFailure()) return;
        red = Solid(20, 20, Color{1, 0, 0, 1});
        blue = Solid(64, 64, Color{0, 0, 1, 1});
        green = Solid(64, 8, Color{0, 1, 0, 1});
        // Every picture answered at once: the background, the band and the character by their names.
        GachaResultPixelTest* self = this;
        auto* raw = managed::NewDelegate<GachaTextureLoaders::Loader>(
            [self](System::String* name, GachaTextureLoaders::Callback* callback) {
                const std::string path = name->ToUTF8();
                MorvaEngine::Texture2D* texture = path.rfind("RarityBg/", 0) == 0                  ? self->blue
                                                  : path.rfind("CharacterGacha/chara_obi", 0) == 0 ? self->green
                                                                                                   : self->red;
                self->requested.push_back(path);
                callback->Invoke(name, texture);
            });
        auto* localized = managed::NewDelegate<GachaTextureLoaders::Loader>(
            [](System::String* name, GachaTextureLoaders::Callback* callback) { callback->Invoke(name, nullptr); });
        GachaTextureLoaders::Replace(raw, localized);
    }
    void TearDown() override {
        GachaTextureLoaders::Replace(nullptr, nullptr);
        // This world has no home of its own: a database left in the working folder would be found by the next suite.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        std::remove(MasterPath().c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    MorvaEngine::Texture2D* Solid(int width, int height, Color colour) {
        auto* texture =
            managed::New<MorvaEngine::Texture2D>(width, height, MorvaEngine::TextureFormat::RGBA32, false, false);
        scene.TrackObject(texture);
        auto* colours = managed::Array<Color>::New(width * height);
        for (int32_t i = 0; i < width * height; ++i) (*colours)[i] = colour;
        texture->SetPixels(colours);
        texture->Apply();
        return texture;
    }
    UITexture* Picture(GameObject* parent, const char* name, float y, int depth) {
        GameObject* object = scene.Child(parent, name);
        object->get_transform()->set_localPosition(MorvaEngine::Vector3{0, y, 0});
        auto* widget = object->AddComponent<UITexture>();
        widget->set_depth(depth);
        return widget;
    }
    int Count(const std::vector<int>& colour) {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }

    MorvaEngine::Texture2D* red = nullptr;
    MorvaEngine::Texture2D* blue = nullptr;
    MorvaEngine::Texture2D* green = nullptr;
    std::vector<std::string> requested;
};

TEST_F(GachaResultPixelTest, ATenDrawLedByARarityThreeShowsItsPictureBackgroundBandAndThreeStars) {
    GameObject* screen = scene.Child(root, "CharaGachaResult");
    auto* view = screen->AddComponent<CharaGachaResultView>();
    view->bgTexture = Picture(screen, "Bg", 0, 0);
    view->obiTexture = Picture(screen, "Obi", -28, 1);
    view->charaTexture = Picture(screen, "Chara", 0, 2);
    // The star grid across the top, its five stars in order; each a white square.
    GameObject* stars = scene.Child(screen, "Stars");
    stars->get_transform()->set_localPosition(MorvaEngine::Vector3{-20, 26, 0});
    auto* grid = stars->AddComponent<UIGrid>();
    grid->arrangement = UIGrid::Arrangement::Horizontal;
    grid->cellWidth = 8;
    grid->cellHeight = 8;
    view->starGrid = grid;
    for (int i = 1; i <= 5; ++i) {
        GameObject* star = scene.Child(stars, ("chara_hoshi0" + std::to_string(i)).c_str());
        Quad(star, 0, 0, 6, 6, Color{1, 1, 1, 1}, 3);
    }
    auto* infos = managed::New<CharaGachaResultView::InfoList>();
    for (int i = 0; i < 10; ++i) {
        auto* info = managed::New<Vantor::Model::GachaDrawInfo>();
        info->set_GachaId(2);
        info->set_ContentId(301);
        info->set_Rarity(3);
        infos->Add(info);
    }
    auto* model = managed::New<CharaGachaResultViewModel>();
    std::vector<std::string> reports;
    auto* report = managed::NewDelegate<CharaGachaResultView::LoadEnd>(
        [&reports](System::String* name) { reports.push_back(name->ToUTF8()); });
    view->Initialize(managed::New<CharaGachaResultCommand>(model), model, infos, nullptr, report);
    EXPECT_EQ(reports, (std::vector<std::string>{"CharacterBgLoad", "BackGroundLoad", "AllMethodEnded"}));
    EXPECT_EQ(view->get_Price(), 500) << "the ten-draw's price";
    for (const char* name : {"RarityBg/raritybg_3", "CharacterGacha/chara_obi_rarity_3"})
        EXPECT_NE(std::find(requested.begin(), requested.end(), name), requested.end()) << name;
    Draw();
    Draw();

    // The picture, 30 x 30 about the centre: pixels 17..46 both ways.
    EXPECT_EQ(At(17, 17), liropixeltest::kRed);
    EXPECT_EQ(At(46, 46), liropixeltest::kRed);
    EXPECT_EQ(At(16, 32), kBlue) << "the picture ends at 1.5 times its width";
    EXPECT_EQ(At(32, 47), kBlue) << "and at 1.5 times its height";
    EXPECT_EQ(Count(liropixeltest::kRed), 30 * 30);
    // The band: 64 x 8 about y 4 (pixels 0..7 up).
    EXPECT_EQ(At(0, 0), liropixeltest::kGreen);
    EXPECT_EQ(At(63, 7), liropixeltest::kGreen);
    EXPECT_EQ(At(32, 8), kBlue);
    EXPECT_EQ(Count(liropixeltest::kGreen), 64 * 8);
    // Three stars of 6 x 6 left; the background everywhere else.
    EXPECT_EQ(stars->get_transform()->get_childCount(), 3);
    EXPECT_EQ(Count(liropixeltest::kWhite), 3 * 36);
    EXPECT_EQ(Count(kBlue), 64 * 64 - 30 * 30 - 64 * 8 - 3 * 36);
}

}  // namespace
}  // namespace gacharesultpixeltest
