// The result screen's grid of obtained things drawn through the toolkit on Mesa's ES 3 device: sixteen cells in two
// rows of eight from the template's place, 105 units apart in a row and 100 between rows (the window drawn at a
// twentieth, so 5.25 and 5 pixels), with the background showing between them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/battle/result/ResultWidgets.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace resultgridpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace result = Vantor::Games::QuestBattle::Result;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

class ResultGridPixelTest : public liropixeltest::LiroPixelTest {};

TEST_F(ResultGridPixelTest, SixteenCellsStandInTwoRowsOfEight) {
    auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    atlasMaterial->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{1, 1, 1, 1})));
    scene.TrackObject(atlasMaterial);
    auto* atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
    auto* data = managed::New<UISpriteData>();
    data->name = System::String::New("white");
    data->SetRect(0, 0, 4, 4);
    atlas->get_spriteList()->Add(data);
    atlas->set_spriteMaterial(atlasMaterial);
    if (StringToTag(result::QuestResultViewController::ResultTagName) < 0)
        RegisterTag(20100, result::QuestResultViewController::ResultTagName);

    auto* records = Vantor::Menus::Quest::QuestRecords::get_Instance();
    records->Reset();
    for (int id = 1; id <= 16; ++id) {
        auto* thing = managed::New<result::GridItem::ResultPresentItemModel>();
        thing->ContentType = Vantor::Model::RewardContentType::Item;
        thing->ContentId = id;
        thing->Amount = 1;
        records->AddTempDroppedItems(thing);
    }

    GameObject* screenObject = scene.Child(root, "QuestResultViewsUI");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<result::QuestResultViewController>();
    GameObject* window = scene.Child(screenObject, "ItemsWindow");
    window->get_transform()->set_localScale(Vector3{0.05f, 0.05f, 0.05f});
    GameObject* cell = scene.Child(window, "itemBase");
    cell->get_transform()->set_localPosition(Vector3{-360, 80, 0});
    cell->AddComponent<result::UiResultItemInfo>();
    auto* sprite = cell->AddComponent<UISprite>();
    sprite->set_atlas(atlas);
    sprite->set_spriteName(System::String::New("white"));
    sprite->SetDimensions(60, 60);
    sprite->set_color(Color{1, 0, 0, 1});
    sprite->set_depth(10);
    screen->itemsWindow = window;
    screen->itemBase = cell;
    screenObject->SetActive(true);
    for (int i = 0; i < 1800 && screen->currentPhase != 7; ++i) frames.Frame();
    ASSERT_EQ(screen->currentPhase, 7);
    Draw();
    Draw();

    int cells = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 8; ++column) {
            const double x = 32 + 0.05 * (-360 + 105 * column);
            const double y = 32 + 0.05 * (80 - 100 * row);
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << column);
            EXPECT_EQ(At(int(std::floor(x)), int(std::floor(y))), liropixeltest::kRed);
            // The 2.25-pixel gap to the right of each cell and below the first row shows the background.
            EXPECT_EQ(At(int(std::floor(x + 2.6)), int(std::floor(y))), liropixeltest::kBlack);
            if (row == 0) {
                EXPECT_EQ(At(int(std::floor(x)), int(std::floor(y - 2.5))), liropixeltest::kBlack);
            }
            ++cells;
        }
    EXPECT_EQ(cells, 16);
    // Nothing beyond the eighth column or below the second row: the template itself stays hidden.
    const std::vector<uint8_t> all = ReadPixelsRGBA(0, 0, 64, 64);
    int red = 0;
    for (size_t i = 0; i + 3 < all.size(); i += 4) red += all[i] > 200 && all[i + 1] < 60 && all[i + 2] < 60;
    EXPECT_EQ(red, 16 * 9);  // three by three pixels a cell
    records->Reset();
}

}  // namespace
}  // namespace resultgridpixeltest
