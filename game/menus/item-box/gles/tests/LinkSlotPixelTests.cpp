// Link slots drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: an item box row
// of a rarity-3 base (three slots) with two characters linked and two slots unlocked draws two filled slots and a
// locked one over three backgrounds; the link tab's slot views as its layout makes them (filled, open, locked) and
// two candidates, the one sharing the base's identity dimmed by its disabled mask.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace linkslotpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Model::CharacterModel;
namespace Link = Vantor::Menus::CharacterLink;
namespace Box = Vantor::Menus::ItemBox;

// The initialiser calls AddGamePixelWorld during static initialisation, before gtest runs a test.
// The variable exists only to hold that call, so no code reads it and maybe_unused keeps the
// compiler quiet.
[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

// Rarity 3 has three slots; the dictionary is there and empty.
void WriteMaster() {
    // Builds the master database the tests read, from nothing, at the path the platform gives for
    // persistent data. It must return void, because a failing ASSERT_EQ leaves the function with a
    // plain return.
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/_master.db";
    // The result is ignored, since on a first run there is no file to remove. A file left behind
    // would be opened as it stands, and CREATE TABLE without IF NOT EXISTS would then fail.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One sqlite3_exec call runs the whole string of statements in order. The inserted row reads
    // id 1, rarity 3, three slots, one of them unlocked at first; rarity 2, which the linked
    // characters have, gets no row.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE m_character_link_slot (id INTEGER, rarity INTEGER, slot_quantity INTEGER, "
                     "init_unlock_slot_quantity INTEGER);"
                     "INSERT INTO m_character_link_slot VALUES (1, 3, 3, 1);"
                     "CREATE TABLE m_dictionary (dictkey TEXT, memo_category TEXT, content_ja TEXT, memo_ja TEXT, "
                     "content_en TEXT, memo_en TEXT, builtin_tsv TEXT, memo_used_in_place TEXT, "
                     "memo_max_characters_ja TEXT, memo_max_rows_ja TEXT, memo_max_characters_en TEXT, "
                     "memo_max_rows_en TEXT);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    // The clears come after the file is complete and closed, so that later lookups go to the new
    // tables and not to what an earlier test left in the process.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

// Makes a character that belongs to no list yet; the caller adds it to the user's characters where
// the test needs that. The slots argument is the number unlocked, not the number the rarity
// offers.
CharacterModel* Character(int32_t id, int32_t rarity, const char* identity, int32_t slots = 0) {
    auto* c = managed::New<CharacterModel>();
    c->set_Id(id);
    c->set_Rarity(rarity);
    c->set_CharaIdentityId(System::String::New(identity));
    c->set_LinkSlotCount(slots);
    c->set_LinkedParentCharacterId(-1);
    return c;
}

class LinkSlotPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that SetUp. Without this check the
        // atlas would be built on a scene and shaders that may not be ready.
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        WriteMaster();
    }
    void TearDown() override {
        // The user's characters are static and outlive the fixture, so they are dropped here;
        // otherwise the next test in the process would start with this test's list.
        Vantor::Common::User::set_Characters(nullptr);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::remove((folder + "/_master.db").c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    // Makes the object visible as a plain square: the white sprite is tinted, so the pixel read
    // back is the colour passed in. A higher depth is drawn over a lower one where squares
    // overlap.
    UISprite* Square(GameObject* go, Color colour, int size, int depth) {
        go->set_layer(5);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        sprite->SetDimensions(size, size);
        sprite->set_depth(depth);
        return sprite;
    }
    // A prefab: active under an inactive holder, so only its copies are drawn.
    GameObject* Prefab(const char* name, Color colour, int size, int depth) {
        // The holder is made on the first call and shared by later ones. It is switched off before
        // a prefab is put under it, so the prefab is never active in the hierarchy.
        if (holder == nullptr) {
            holder = scene.Make("Prefabs");
            holder->SetActive(false);
        }
        GameObject* go = scene.Child(holder, name);
        Square(go, colour, size, depth);
        return go;
    }
    // A grid with square cells whose first cell is centred on the given point. The scene's origin
    // is the middle of the picture: x -20 is pixel 12 and y 10 is pixel 42, so 16-wide squares at
    // a cell of 20 cover pixels 4 to 20, 24 to 40 and 44 to 60.
    UIGrid* Grid(GameObject* parent, const char* name, MorvaEngine::Vector3 at, float cell) {
        GameObject* go = scene.Child(parent, name);
        go->set_layer(5);
        go->get_transform()->set_localPosition(at);
        auto* grid = go->AddComponent<UIGrid>();
        grid->cellWidth = cell;
        grid->cellHeight = cell;
        return grid;
    }
    liroTest::SampleAtlas sample;
    GameObject* holder = nullptr;
};

// The colour of each lit run along row y: "B" blue, "G" green, "R" red, "W" white, "g" grey, "." black.
std::string Runs(const std::vector<uint8_t>& pixels, int y) {
    // Reduces a row of pixels to a short string that does not depend on exact widths: a square 16
    // pixels wide gives one letter, and the gap beside it gives one dot.
    std::string runs;
    for (int x = 0; x < 64; ++x) {
        // Four bytes a pixel in the order red, green, blue, alpha, with row 0 at the bottom. Pixel
        // 12 of row 42 starts at byte (42 * 64 + 12) * 4 = 10800.
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        char c = '.';
        // The bounds leave room for rounding in blending, and the first match wins. A colour that
        // fits no branch keeps the dot, so a dot means "none of these" and not strictly black.
        if (p[2] > 200 && p[0] < 60 && p[1] < 60)
            c = 'B';
        else if (p[1] > 200 && p[0] < 60)
            c = 'G';
        else if (p[0] > 200 && p[1] < 60)
            c = 'R';
        else if (p[0] > 200 && p[1] > 200 && p[2] > 200)
            c = 'W';
        else if (p[0] > 90 && p[0] < 170 && p[1] > 90 && p[1] < 170)
            c = 'g';
        // A letter is added only when it differs from the last one. Two touching squares of one
        // colour would therefore read as one, which is why the cells are wider than the squares in
        // them.
        if (runs.empty() || runs.back() != c) runs += c;
    }
    return runs;
}

TEST_F(LinkSlotPixelTest, ABoxRowOfABaseDrawsItsLinkedSlotsThenTheLockedOneOverTheBackgrounds) {
    ASSERT_NE(sample.atlas, nullptr);
    // Three slots by rarity and two of them unlocked. With two characters linked no open slot is
    // left, so the row should read filled, filled, locked.
    CharacterModel* base = Character(1, 3, "alice", 2);
    auto* owned = managed::New<managed::List<CharacterModel*>>();
    owned->Add(base);
    owned->Add(Character(2, 2, "bob"));
    owned->Add(Character(3, 2, "cy"));
    Vantor::Common::User::set_Characters(owned);
    // The JSON names the linked characters by id alone. Ids 2 and 3 are those of the two
    // characters put in the user's list above.
    auto* link = managed::New<Vantor::Model::CharacterLinkModel>(managed::New<Vantor::Common::Api::JsonReader>(
        MORVA_LITERAL(R"({"id":1,"linked_character_info":[{"id":2},{"id":3}]})")));
    base->set_CharacterLink(link);

    GameObject* rowObject = scene.Child(root, "BoxCharacterItem");
    rowObject->set_layer(5);
    auto* row = rowObject->AddComponent<Box::CharacterListItemView>();
    row->gridLink = Grid(rowObject, "Links", MorvaEngine::Vector3{-20, 10, 0}, 20);
    row->gridBgLink = Grid(rowObject, "Backgrounds", MorvaEngine::Vector3{-20, -15, 0}, 20);
    // Each prefab has its own colour, so a letter in the result tells which prefab a cell was
    // copied from: blue for a linked character, green for a background, red for a lock.
    row->charaLinkSlotPrefab = Prefab("LinkSlot", Color{0, 0, 1, 1}, 16, 3);
    row->emptyBgPrefab = Prefab("EmptySlot", Color{0, 1, 0, 1}, 16, 2);
    row->lockPrefab = Prefab("LockSlot", Color{1, 0, 0, 1}, 16, 3);
    auto* model = managed::New<Box::ItemBoxViewModel>();
    auto* command = managed::New<Box::ItemBoxCommand>(model, nullptr);
    row->Initialize(command, base);
    // Checked before drawing, so that a wrong number of slots is reported as such and not as a
    // puzzling string of colours.
    ASSERT_EQ(row->gridLink->get_transform()->get_childCount(), 3);
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // The slots' row (pixel 42 from the bottom) and the backgrounds' (17): filled, filled, locked; three open.
    EXPECT_EQ(Runs(pixels, 42), ".B.B.R.");
    EXPECT_EQ(Runs(pixels, 17), ".G.G.G.");
}

TEST_F(LinkSlotPixelTest, TheLinkTabsSlotsDrawFilledOpenAndLockedAndACopyOfTheBaseIsDimmed) {
    ASSERT_NE(sample.atlas, nullptr);
    CharacterModel* base = Character(1, 3, "alice", 2);
    CharacterModel* linked = Character(2, 2, "bob");
    auto* owned = managed::New<managed::List<CharacterModel*>>();
    owned->Add(base);
    owned->Add(linked);
    Vantor::Common::User::set_Characters(owned);
    GameObject* tab = scene.Child(root, "LinkTab");
    UIGrid* slots = Grid(tab, "Slots", MorvaEngine::Vector3{-20, 10, 0}, 20);
    // The three slots as the tab's layout makes them for two linked of two unlocked, the third of three locked:
    // one linked character, one open, one locked.
    for (int i = 0; i < 3; ++i) {
        // Each slot carries its three looks stacked at one place. Only the blue one starts
        // switched on, so green or red in the picture proves that the slot view changed its look.
        GameObject* go = scene.Child(slots->get_gameObject(), ("Slot" + std::to_string(i)).c_str());
        go->set_layer(5);
        auto* slot = go->AddComponent<Link::CharacterLinkSlotView>();
        slot->slotViewObject = scene.Child(go, "Slot");
        Square(slot->slotViewObject.Get(), Color{0, 0, 1, 1}, 16, 2);
        slot->emptyViewObject = scene.Child(go, "Empty");
        Square(slot->emptyViewObject.Get(), Color{0, 1, 0, 1}, 16, 2);
        slot->emptyViewObject->SetActive(false);
        GameObject* lock = scene.Child(go, "Locked");
        slot->lockedSprite = Square(lock, Color{1, 0, 0, 1}, 16, 4);
        lock->SetActive(false);
        // With one character linked and two slots unlocked, index 0 is filled, index 1 is open and
        // index 2, past the unlocked ones, is locked.
        switch (Link::LinkRules::SlotAt(i, 1, base->get_LinkSlotCount())) {
            case Link::LinkRules::Slot::Filled:
                slot->Initialize(linked, base, nullptr);
                break;
            case Link::LinkRules::Slot::Open:
                // The empty character stands for both the linked one and the base. Blue and green
                // share depth 2 here, so the green read below needs the blue object switched off.
                slot->Initialize(CharacterModel::get_EmptyCharacter(), CharacterModel::get_EmptyCharacter(), nullptr);
                break;
            case Link::LinkRules::Slot::Locked:
                slot->set_IsRequireUnlockSoul(true);
                break;
        }
    }
    // Called once the three children exist, since the grid places the children it has at that
    // moment.
    slots->Reposition();
    // Two candidates: a free character with a skill, and a copy of the base.
    auto* free = CharacterModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(MORVA_LITERAL(
        R"({"id":3,"rarity":2,"chara_identity_id":"cy","unlocked_soul_skills":[{"type":"atk","value":7}]})")));
    auto* items = managed::New<Link::CharacterList>();
    items->Add(linked);
    // Cells of 24 from x -12 put the two 20-wide faces at pixels 10 to 30 and 34 to 54, with dark
    // pixels between them.
    UIGrid* list = Grid(tab, "List", MorvaEngine::Vector3{-12, -15, 0}, 24);
    // The second candidate has id 4, not the base's id 1, and shares just the identity "alice".
    // Its dimming therefore comes from the identity and not from the id.
    for (CharacterModel* candidate : {free, Character(4, 2, "alice")}) {
        GameObject* go = scene.Child(list->get_gameObject(), "CharacterItem");
        go->set_layer(5);
        auto* item = go->AddComponent<Link::CharacterLinkCharacterListItemView>();
        Square(scene.Child(go, "Face"), Color{1, 1, 1, 1}, 20, 2);
        item->disabledMask = scene.Child(go, "Disabled");
        // Half-transparent black at depth 5 lies over the white face at depth 2, so white 255
        // drops to about 128, inside the 90 to 170 range that Runs reads as grey.
        Square(item->disabledMask.Get(), Color{0, 0, 0, 0.5f}, 20, 5);
        item->disabledMask->SetActive(false);
        item->Initialize(candidate, base, Link::LinkRules::MarkOf(candidate, base, items));
    }
    list->Reposition();
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(Runs(pixels, 42), ".B.G.R.");
    EXPECT_EQ(Runs(pixels, 17), ".W.g.");  // the free candidate bright, the copy dimmed
}

}  // namespace
}  // namespace linkslotpixeltest
