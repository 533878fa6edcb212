// Character records and the master rows the character detail reads, both from the input, through the detail's
// status display and link grids (normal, book and gacha modes) and the simple popup. The input gives the
// character's rarity, levels, experience, limit break, slot count and linked characters, and the link-slot,
// level, maximum-level and soul-piece rows. Every display either completes or fails with a managed exception;
// a completed link grid holds one background and one item per slot of the rarity's row.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/MasterTableFuzz.h"
#include "game/api/JsonReader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MCharacterMaxLevel.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-detail/CharacterDetailSimple.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/model/CharacterModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace {
using MorvaEngine::GameObject;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::CharacterDetail;
namespace Simple = Vantor::Menus::CharacterDetailSimple;

// Filled once by Start, then used by WriteMaster, which deletes and rebuilds the database at this
// path for each input.
std::string s_databasePath;

using fuzzsupport::Node;
using fuzzsupport::Part;

// The two views under test. They are built once and kept for the life of the process, so each
// input draws over what the input before it left in their grids and labels.
struct World {
    managed::Handle<CharacterDetailView> view;
    managed::Handle<Simple::CharacterDetailSimpleView> simple;
};

// Builds the scripting world and both views on the first call, through the initializer of a
// function-local static; later calls only return the same World. The world variable is declared
// before the started flag because the lambda fills it while the flag is being initialized.
World& Start() {
    static World world;
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // Asked for only after StartScriptingWorld, so that the path is resolved with the private
        // application folder requested in the setup.
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        GameObject* root = Node(nullptr, "CharacterDetailView");
        auto* view = root->AddComponent<CharacterDetailView>();
        // Pointers to members let one loop fill the eight label fields. A label added to the view
        // needs an entry here, or its field stays unset when the displays run.
        for (auto field : {&CharacterDetailView::characterName, &CharacterDetailView::levelLabel,
                           &CharacterDetailView::expLabel, &CharacterDetailView::hpValueLabel,
                           &CharacterDetailView::hpDeltaLabel, &CharacterDetailView::linkSkillNameLabel,
                           &CharacterDetailView::linkSkillDescLabel, &CharacterDetailView::charaLinkEmptyLabel})
            (view->*field) = Part<UILabel>(root, "Label");
        view->characterNameBg = Part<UISprite>(root, "NameBg");
        view->slotBgSprite = Part<UISprite>(root, "SlotBg");
        view->slotBgSprite->set_width(350);
        view->limitBreakLevelContainer = Node(root, "LimitBreak");
        // The marks hang under the limit break container, not under the view's root, unlike the
        // other parts here.
        for (const char* mark : {"Mark_0", "Mark_1"}) Part<UISprite>(view->limitBreakLevelContainer.Get(), mark);
        view->charaLinkBgGrid = Part<UIGrid>(root, "LinkBgGrid");
        view->charaLinkGrid = Part<UIGrid>(root, "LinkGrid");
        view->rarityGrid = Part<UIGrid>(root, "RarityGrid");
        // The empty and lock objects are made without a parent and serve as the view's prefabs, so
        // they are not among the children of the grids that are counted later.
        GameObject* empty = Node(nullptr, "Empty");
        empty->AddComponent<UISprite>();
        GameObject* lock = Node(nullptr, "Lock");
        lock->AddComponent<UISprite>();
        view->emptyBgPrefab = empty;
        view->lockPrefab = lock;
        world.view.Reset(view);
        GameObject* simpleRoot = Node(nullptr, "CharacterDetailSimple");
        auto* simple = simpleRoot->AddComponent<Simple::CharacterDetailSimpleView>();
        simple->level = Part<UILabel>(simpleRoot, "Level");
        simple->noSlotLabel = Part<UILabel>(simpleRoot, "NoSlot");
        simple->linksGrid = Part<UIGrid>(simpleRoot, "Links");
        // The item is a template too: it stands outside the simple view's tree and is handed over
        // as its link item prefab.
        GameObject* item = Node(nullptr, "Item");
        auto* itemView = item->AddComponent<Simple::CharacterDetailSimpleCharaLinkItemView>();
        itemView->linkSkillNameLabel = Part<UILabel>(item, "Name");
        simple->charaLinkItemPrefab = item;
        world.simple.Reset(simple);
        return true;
    }();
    (void)started;
    return world;
}

// Ends the process with a message on stderr, which is how a broken expectation becomes a finding.
// Managed exceptions do not come here; the callers catch them and carry on or drop the input.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_character_detail: %s\n", what.c_str());
    std::abort();
}

using Reader = fuzzsupport::FuzzReader;

// A table with the record's own columns; rows list their cells by column name.
using Cells = fuzzsupport::MasterCells;
bool Table(sqlite3* db, const char* select, const std::vector<Cells>& rows) {
    return fuzzsupport::MasterTable(db, select, rows);
}

// Rebuilds the master database from the input. Returns false when the file cannot be opened or a
// table cannot be written, and the input is then dropped. slotsOfRarity4 receives the slot
// quantity that the link grids are later checked against, or a negative number when there is none
// to check.
bool WriteMaster(Reader& in, int32_t& slotsOfRarity4) {
    // Clears away the tables of the previous input. The result is ignored, since on the first
    // input there may be no file to remove.
    std::remove(s_databasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_databasePath.c_str(), &db) != SQLITE_OK) return false;
    using namespace Vantor::Model::Orvels;
    // Cells are SQL text, so strings carry their own quotes and NULL stands bare. The last two
    // entries give a soul piece an empty type and no type at all. The index is a byte modulo 9:
    // byte 8 picks NULL, byte 9 wraps round to 'hp'. Keep the divisor equal to the number of
    // entries.
    const char* kTypes[] = {"'hp'", "'atk'", "'def'", "'sp'", "'crt'", "'max_level'", "'link_slot'", "''", "NULL"};
    std::vector<Cells> pieces;
    const int pieceCount = in.Small(0, 12);
    for (int i = 0; i < pieceCount; ++i)
        pieces.push_back({{"id", std::to_string(i + 1)},
                          {"pattern_id", std::to_string(in.Small(0, 2))},
                          {"level", std::to_string(in.Small(-1, 3))},
                          {"type", kTypes[in.Byte() % 9]},
                          {"parameter", std::to_string(in.Wide())},
                          {"is_link_skill", std::to_string(in.Small(0, 2))}});
    std::vector<Cells> slots, levels, maxLevels;
    // Stays -1 when no row of rarity 4 is drawn.
    slotsOfRarity4 = -1;
    const int slotRows = in.Small(0, 3);
    for (int i = 0; i < slotRows; ++i) {
        const int rarity = in.Small(3, 5);
        const int quantity = in.Small(-3, 9);
        // Once a quantity of zero or more is held, further rows of rarity 4 leave it alone:
        // quantities 3 and then 7 keep 3.
        if (rarity == 4 && slotsOfRarity4 < 0) slotsOfRarity4 = quantity;
        slots.push_back({{"id", std::to_string(i + 1)},
                         {"rarity", std::to_string(rarity)},
                         {"slot_quantity", std::to_string(quantity)},
                         {"init_unlock_slot_quantity", std::to_string(in.Small(-2, 9))}});
    }
    // Only the ids run in order. The level of a row is drawn independently, so levels can repeat,
    // be missing or come out of order.
    const int levelRows = in.Small(0, 5);
    for (int i = 0; i < levelRows; ++i)
        levels.push_back({{"id", std::to_string(i + 1)},
                          {"level", std::to_string(in.Small(-1, 5))},
                          {"total_exp", std::to_string(in.Wide())}});
    const int maxRows = in.Small(0, 3);
    for (int i = 0; i < maxRows; ++i)
        maxLevels.push_back({{"id", std::to_string(i + 1)},
                             {"rarity", std::to_string(in.Small(3, 5))},
                             {"limit_break_level", std::to_string(in.Small(0, 4))},
                             {"max_level", std::to_string(in.Wide())}});
    // One byte value in four makes the limit a text that is not a number: byte 8 gives 'x', byte 9
    // gives a drawn figure. The figure is quoted as well, so the value column holds text either
    // way. With 'x' no figure is drawn, which shifts the meaning of the input that follows.
    const std::string limit = in.Byte() % 4 == 0 ? "'x'" : "'" + std::to_string(in.Small(-1, 6)) + "'";
    // The chain stops at the first table that fails. Character 401 is an ordinary row of rarity 4,
    // while 402 has no name and a rarity of 9. The asset map and dictionary tables are created
    // without rows, so a lookup there finds a table but no entry.
    bool ok = Table(db, MSoulPiece::SELECT_STMT, pieces) && Table(db, MCharacterLinkSlot::SELECT_STMT, slots) &&
              Table(db, MCharacterLevelTable::SELECT_STMT, levels) &&
              Table(db, MCharacterMaxLevel::SELECT_STMT, maxLevels) &&
              Table(db, MConstant::SELECT_STMT,
                    {{{"id", "'character.limit_break.max'"}, {"value", limit}},
                     {{"id", "'player.coin_max'"}, {"value", "'1000'"}}}) &&
              Table(db, MCharacter::SELECT_STMT,
                    {{{"id", "401"}, {"name", "'chara'"}, {"rarity", "4"}, {"m_soul_piece_pattern_id", "1"}},
                     {{"id", "402"}, {"name", "NULL"}, {"rarity", "9"}, {"m_soul_piece_pattern_id", "2"}}}) &&
              Table(db, "SELECT id, asset_bundle_name, asset_name, i18n FROM m_asset_map", {}) &&
              Table(db, MDictionary::SELECT_STMT, {});
    // Reached whether or not the tables were written, and done before the game's own client reads
    // the file.
    sqlite3_close(db);
    return ok;
}

// Writes one character record as the JSON reader expects it. The master id is drawn from 400
// upwards while only 401 and 402 have rows, so a character can lack its master record. Levels,
// rarity and slot count can be negative.
std::string CharacterJson(Reader& in, int32_t id) {
    std::string json = "{\"id\":" + std::to_string(id) + ",\"m_character_id\":" + std::to_string(in.Small(400, 403)) +
                       ",\"rarity\":" + std::to_string(in.Small(-1, 7)) +
                       ",\"level\":" + std::to_string(in.Small(-1, 6)) +
                       ",\"max_level\":" + std::to_string(in.Small(-1, 6)) + ",\"exp\":" + std::to_string(in.Wide()) +
                       ",\"limit_break_level\":" + std::to_string(in.Small(-1, 9)) +
                       ",\"link_slot_count\":" + std::to_string(in.Small(-2, 9)) +
                       ",\"hp\":" + std::to_string(in.Wide()) + ",\"correction_hp\":" + std::to_string(in.Wide());
    // An odd byte leaves the key out altogether instead of writing an empty list.
    if (in.Byte() % 2 == 0) json += ",\"unlocked_soul_skills\":[{\"type\":\"atk\",\"value\":3}]";
    const int linked = in.Small(0, 6);
    json += ",\"character_link\":{\"id\":1,\"linked_character_info\":[";
    for (int i = 0; i < linked; ++i)
        json += std::string(i ? "," : "") + "{\"id\":" + std::to_string(in.Small(-1, 4)) +
                ",\"m_character_id\":" + std::to_string(in.Small(400, 403)) +
                (in.Byte() % 2 ? ",\"link_skills\":[{\"type\":\"hp\",\"value\":2}]" : "") + "}";
    // Closes the linked list, the character_link object and the record, in that order. With no
    // linked characters the list reads as [].
    return json + "]}}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = Start();
    Reader in{data, size};
    int32_t slotsOfRarity4 = -1;
    if (!WriteMaster(in, slotsOfRarity4)) return 0;
    // The process and its static state outlive an input, so both calls belong between the rewrite
    // of the database and the first use of master data; otherwise rows cached from the previous
    // input could answer for this one.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    static const Scenes kModes[] = {Scenes::ItemBox, Scenes::OtherMenuBook, Scenes::CharaGachaAnimation};
    const Scenes mode = kModes[in.Byte() % 3];
    // Owned characters the link record can name (ids 1 to 4), and the shown one.
    System::Exception* e = managed::CatchManaged([&] {
        auto* owned = managed::New<managed::List<Vantor::Model::CharacterModel*>>();
        for (int32_t id = 1; id <= 4; ++id)
            owned->Add(Vantor::Model::CharacterModel::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(System::String::New(CharacterJson(in, id)))));
        // Replaces the whole list, and only after all four records were read. If one throws, this
        // is skipped and the input ends below.
        Vantor::Common::User::set_Characters(owned);
    });
    if (e != nullptr) return 0;  // a record the reader refuses never reaches the screens
    // The list holds ids 1 to 4 in order, so the index is always in range: byte 6 gives index 2,
    // the character with id 3.
    Vantor::Model::CharacterModel* shown = Vantor::Common::User::get_Characters()->get_Item(in.Byte() % 4);
    // The display mode is not an argument of any call below; it is passed as the previous scene
    // and so must be set before the view runs.
    Vantor::Common::SceneManager::get_Instance()->set_PreviousScene(mode);
    CharacterDetailView* view = world.view.Get();
    // Model, command and report list are new for each input, although the view they are attached
    // to is reused.
    auto* model = managed::New<CharacterDetailViewModel>();
    auto* command = managed::New<CharacterDetailCommand>(model);
    auto* reports = managed::New<managed::List<System::String*>>();
    // An exception in any step skips the remaining ones, and e then keeps both checks below from
    // judging a half-drawn view.
    e = managed::CatchManaged([&] {
        view->Initialize(model, command,
                         managed::NewDelegate<CharacterDetailView::EndCallback>(
                             [reports](System::String* name) { reports->Add(name); }));
        command->UpdateTeam(nullptr);
        view->UpdateCharacterStatuses(shown, nullptr);
        view->UpdateSlidingDoors(shown, nullptr);
    });
    // Only rarity 4 has a known expected count, because WriteMaster records no other. With a
    // quantity of 5, both grids must have exactly 5 children; more would mean that items of an
    // earlier input were left behind. Quantities of zero or less are not checked.
    if (e == nullptr && shown->get_Rarity() == 4 && slotsOfRarity4 > 0) {
        if (view->charaLinkGrid->get_transform()->get_childCount() != slotsOfRarity4 ||
            view->charaLinkBgGrid->get_transform()->get_childCount() != slotsOfRarity4)
            Fault("the link grids do not hold one item per slot");
    }
    // A rarity without door pictures reports both door loads at once.
    if (e == nullptr && CharacterDetailView::DoorWord(shown->get_Rarity())[0] == '\0' &&
        (!reports->Contains(System::String::New("SlidingDoorsLoad")) ||
         !reports->Contains(System::String::New("SlidingDoorsEffectLoad"))))
        Fault("a rarity without doors left its loads unreported");
    Simple::CharacterDetailSimpleView* simple = world.simple.Get();
    // Runs even when the detail view threw. The returned exception is dropped, as either outcome
    // is accepted here, and one thrown by UpdateLimitBreak skips the links grid.
    managed::CatchManaged([&] {
        simple->UpdateLimitBreak(shown);
        simple->UpdateLinksGrid(shown);
    });
    return 0;
}
