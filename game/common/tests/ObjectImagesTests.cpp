// Picture paths and stored names of characters, items and quest enemies, the currency pictures' ids by
// amount and by master constant, and the local road's loads.
#include <gtest/gtest.h>

#include <string>

#include "game/common/ObjectImages.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ManagedText.h"

namespace objectimagestest {
namespace {

using gametest::S;
using Vantor::Common::CharacterImage;
using Vantor::Common::ItemImage;
using Vantor::Common::QuestEnemyImage;

using managedtest::U;

// The helpers under test are called without an object, so the fixture holds no state. The tests
// rely on its base for the master database, the served resources and the captured log lines.
class ObjectImagesTest : public masterdatatest::MasterGameWorldTest {};

// Ids go into the path as they are given, leading zeros included. Characters and items have a
// folder for each id, while quest enemies share one folder and carry the id in the file name.
TEST_F(ObjectImagesTest, StoredNamesCarryTheRawImageSuffix) {
    EXPECT_EQ(U(CharacterImage::GetThumbnailPath(S("1001"))), "Characters/1001/thumb.pb");
    EXPECT_EQ(U(ItemImage::GetThumbnailPath(S("0007"))), "Items/0007/thumb.pb");
    EXPECT_EQ(U(QuestEnemyImage::GetThumbnailPath(S("30001"))), "QuestEnemyThumbnail/30001.pb");
}

TEST_F(ObjectImagesTest, CurrencyIdsByAmount) {
    // GetApResource2DId also exists without an argument, so the type of this pointer is what
    // selects the overload that takes an amount.
    struct Case {
        System::String* (*op)(int32_t);
        int32_t amount;
        const char* id;
    };
    // Coins go by ranges whose lower bound is included: 4999 still gives 0001 and 5000 gives 0002.
    // The last range stops before the largest integer, which falls back to 0001 as negative
    // amounts do. Gold and AP match exact amounts instead: AP 12 gives 0009, but 13 gives 0007,
    // the same id as for 1.
    const Case cases[] = {
        {&ItemImage::GetCoinResource2DId, 0, "0001"},          {&ItemImage::GetCoinResource2DId, 4999, "0001"},
        {&ItemImage::GetCoinResource2DId, 5000, "0002"},       {&ItemImage::GetCoinResource2DId, 9999, "0002"},
        {&ItemImage::GetCoinResource2DId, 10000, "0003"},      {&ItemImage::GetCoinResource2DId, 20000, "0004"},
        {&ItemImage::GetCoinResource2DId, 50000, "0005"},      {&ItemImage::GetCoinResource2DId, 100000, "0006"},
        {&ItemImage::GetCoinResource2DId, 2147483646, "0006"}, {&ItemImage::GetCoinResource2DId, 2147483647, "0001"},
        {&ItemImage::GetCoinResource2DId, -5, "0001"},         {&ItemImage::GetGoldResource2DId, 5, "0017"},
        {&ItemImage::GetGoldResource2DId, 125, "0020"},        {&ItemImage::GetGoldResource2DId, 360, "0022"},
        {&ItemImage::GetGoldResource2DId, 361, "0017"},  // outside the table: the smallest amount's
        {&ItemImage::GetGoldResource2DId, 0, "0017"},          {&ItemImage::GetApResource2DId, 1, "0007"},
        {&ItemImage::GetApResource2DId, 12, "0009"},           {&ItemImage::GetApResource2DId, 34, "0011"},
        {&ItemImage::GetApResource2DId, 13, "0007"},
    };
    for (const Case& c : cases) EXPECT_EQ(U(c.op(c.amount)), c.id) << c.amount;
}

TEST_F(ObjectImagesTest, DefaultCurrencyIdsAreMasterConstants) {
    // The value column is text, which keeps the leading zeros of ids such as 0007.
    SampleData::MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    const char* rows[][2] = {{"default_resource2did_coin", "0001"},
                             {"default_resource2did_gold", "0017"},
                             {"default_resource2did_friendpoint", "0030"},
                             {"default_resource2did_soulticket", "0007"}};
    // The table has three columns, so each row needs a description even though it is empty.
    for (auto& row : rows) constants.rows.push_back({row[0], row[1], ""});
    // The database has to be in place before the first getter below looks up its constant.
    WriteMasterDatabase({constants});
    EXPECT_EQ(U(ItemImage::GetCoinResource2DIdDefault()), "0001");
    EXPECT_EQ(U(ItemImage::GetCommonGoldResource2DId()), "0017");
    EXPECT_EQ(U(ItemImage::GetFriendPointResource2DId()), "0030");
    // This id comes from the soulticket row, the only one here that holds 0007.
    EXPECT_EQ(U(ItemImage::GetApResource2DId()), "0007");
    // A constant without a row reads as empty text and does not raise an error.
    EXPECT_EQ(U(ItemImage::GetBpResource2DId()), "");  // not in this master data
}

// The Id becomes the dictionary key, while the resource id selects the file. Both resource ids get
// the same number, so one argument serves pictures and models alike.
Vantor::Model::BaseCharacterModel* Character(int32_t id, const char* resource2d) {
    auto* model = managed::New<Vantor::Model::BaseCharacterModel>();
    model->set_Id(id);
    model->set_Resource2dId(S(resource2d));
    model->set_Resource3dId(S(resource2d));
    return model;
}

TEST_F(ObjectImagesTest, LocalRoadLoadsByFourDigitNumberAndByCharacter) {
    auto* coin = managed::New<MorvaEngine::Texture2D>(2, 2);
    // The number 7 is padded to 0007 for the path. Resources are served without the file suffix
    // that the stored names carry.
    ServeResource("Default/Textures/Items/0007/thumb", coin);
    EXPECT_EQ(ItemImage::GetImage(7), coin);
    // Drops the lines logged so far, so that the error found below can only come from the failed
    // load of item 8.
    TakeLoggerLines();
    EXPECT_EQ(ItemImage::GetImage(8), nullptr);  // not served: null, with the loader's error line
    EXPECT_FALSE(TakeLoggerLines("Error").empty());

    auto* thumb = managed::New<MorvaEngine::Texture2D>(2, 2);
    auto* stand = managed::New<MorvaEngine::Texture2D>(2, 2);
    ServeResource("Default/Textures/Characters/10001/thumb", thumb);
    ServeResource("Default/Textures/Characters/10001/stand_gacha", stand);
    auto* list = managed::New<CharacterImage::CharacterList>();
    // Two characters with different Ids share one picture number. The result must still have two
    // entries, since it is keyed by Id and not by picture.
    list->Add(Character(3, "10001"));
    list->Add(Character(9, "10001"));
    CharacterImage::TextureDict* thumbs = CharacterImage::GetThumbnailTextureDict(list);
    ASSERT_EQ(thumbs->get_Count(), 2);
    EXPECT_EQ(thumbs->get_Item(3), thumb);
    // This dictionary is filled from the stand_gacha picture, not from the thumbnail.
    EXPECT_EQ(CharacterImage::GetImageDict(list)->get_Item(9), stand);

    // A repeated Id fails the whole call.
    list->Add(Character(3, "10001"));
    // The list now holds Id 3 twice. The call throws rather than keeping the first or last
    // picture, so callers must pass lists with distinct Ids.
    System::Exception* repeated = managed::CatchManaged([list] { CharacterImage::GetThumbnailDict(list); });
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->GetClass()->GetFullName(), "System.ArgumentException");

    auto* model = managed::New<MorvaEngine::GameObject>(S("Model"));
    model->SetActive(false);
    ServeResource("Default/Models/Character/10001", model);
    // The model is found through the character's resource id, 10001, and not through its Id, 1.
    MorvaEngine::GameObject* spawned = CharacterImage::GetModel(Character(1, "10001"));
    ASSERT_NE(spawned, nullptr);
    // The spawned object is the caller's to remove, so the test destroys it before the world is
    // torn down.
    MorvaEngine::Object::DestroyImmediate(spawned);
}

}  // namespace
}  // namespace objectimagestest
