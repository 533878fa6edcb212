// The growth board's popups over outside rows: a board pattern, unlocked rows, held orbs and coins through the
// status-up popup's choice rules and panels, and level tables, orb exp texts and chosen counts through the exp-orb
// popup's total, cap and preview. Every pass completes or raises a managed exception; the jump-up run holds only
// next levels of the tapped node within what is held, the total is never negative and the previewed level never
// passes the character's maximum.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterTableFuzz.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace {
using MorvaEngine::GameObject;
using Vantor::Model::Orvels::MSoulPiece;
using namespace Vantor::Menus::SoulPiece;
namespace Status = Vantor::Menus::SoulPiece::View::PowerUp::Status;
namespace Exp = Vantor::Menus::SoulPiece::View::PowerUp::Exp;
using PieceList = System::Collections::Generic::List<MSoulPiece*>;

// Filled on the first input, after the world is up; WriteMaster deletes and recreates the file at
// this path each time.
std::string s_databasePath;

using fuzzsupport::Node;
using fuzzsupport::Part;

// Aborting cannot be caught by the CatchManaged call around the checks, so a broken rule is not
// mistaken for a managed exception.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_growth_popups: %s\n", what.c_str());
    std::abort();
}

using Reader = fuzzsupport::FuzzReader;

// Complete SQL literals with their quotes, which lets NULL stand beside the texts. The lengths 7,
// 4 and 8 of these three lists are repeated as literals where they are indexed.
const char* const kTypes[] = {"'hp'", "'atk'", "'max_level'", "'link_slot'", "'crt_rate'", "''", "NULL"};
const char* const kSizes[] = {"'SMALL'", "'MIDDLE'", "'LARGE'", "'HUGE'"};
// Numbers, texts that are no number, a negative and the largest 32-bit integer. Two orbs of that
// last quantity already make 4294967294, more than 32 bits hold with a sign.
const char* const kQuantities[] = {"'100'", "'1000'", "'10000'", "'x'", "''", "'-5'", "'2147483647'", "NULL"};

// Collects the cells first and then writes a table per record type from that type's own
// SELECT_STMT. Values in a braced list are evaluated left to right, so bytes go to the cells in
// the order written; moving a cell changes what a stored input means.
bool WriteMaster(Reader& in) {
    std::remove(s_databasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_databasePath.c_str(), &db) != SQLITE_OK) return false;
    using namespace Vantor::Model::Orvels;
    using fuzzsupport::MasterCells;
    std::vector<MasterCells> pieces, items, categories, levels;
    // Up to 14 rows spread over five node ids, 0 to 4, so nodes often hold several rows. Row ids
    // are unique here and the pattern is fixed to the character's, while levels may repeat or
    // leave gaps.
    const int pieceCount = in.Small(0, 14);
    for (int i = 0; i < pieceCount; ++i)
        pieces.push_back({{"id", std::to_string(i + 1)},
                          {"pattern_id", "1"},
                          {"node_id", std::to_string(in.Small(0, 4))},
                          {"level", std::to_string(in.Small(-1, 4))},
                          {"type", kTypes[in.Byte() % 7]},
                          {"parameter", std::to_string(in.Wide())},
                          {"unlock_character_level", in.Byte() % 2 ? "NULL" : std::to_string(in.Small(0, 60))},
                          {"consume_piece_type", in.Byte() % 2 ? "'hp'" : "'exp'"},
                          {"small_piece", std::to_string(in.Small(-1, 9))},
                          {"middle_piece", std::to_string(in.Small(-1, 9))},
                          {"large_piece", std::to_string(in.Small(-1, 9))},
                          {"consume_coin", std::to_string(in.Wide())},
                          {"is_link_skill", std::to_string(in.Small(0, 1))}});
    // Item 100 + i belongs to category row i + 1, the first three of type hp and the last three
    // exp. The size is drawn per item, so two items can share one and another size can have none.
    for (int i = 0; i < 6; ++i) {
        items.push_back({{"id", std::to_string(100 + i)},
                         {"sell_price", std::to_string(in.Small(0, 5000))},
                         {"effect_quantity", kQuantities[in.Byte() % 8]}});
        categories.push_back({{"id", std::to_string(i + 1)},
                              {"m_item_id", std::to_string(100 + i)},
                              {"type", i < 3 ? "'hp'" : "'exp'"},
                              {"size", kSizes[in.Byte() % 4]}});
    }
    // Levels may repeat and come in no order. A selector byte divisible by 4 makes total_exp a raw
    // 32-bit value; otherwise it is a multiple of 500 up to 10000, so 5 then 24 gives (24 % 21) *
    // 500 = 1500.
    const int levelRows = in.Small(0, 6);
    for (int i = 0; i < levelRows; ++i)
        levels.push_back({{"id", std::to_string(i + 1)},
                          {"level", std::to_string(in.Small(0, 6))},
                          {"total_exp", std::to_string(in.Small(0, 3) == 0 ? in.Wide() : in.Small(0, 20) * 500)}});
    // The chain stops at the first table that fails, and the input is then dropped. The slot
    // quantity byte is drawn inside the chain, after the bytes for the rows above.
    const bool ok = fuzzsupport::MasterTable(db, MSoulPiece::SELECT_STMT, pieces) &&
                    fuzzsupport::MasterTable(db, MItem::SELECT_STMT, items) &&
                    fuzzsupport::MasterTable(db, MItemSoulPieceCategory::SELECT_STMT, categories) &&
                    fuzzsupport::MasterTable(db, MCharacterLevelTable::SELECT_STMT, levels) &&
                    fuzzsupport::MasterTable(db, MCharacterLinkSlot::SELECT_STMT,
                                             {{{"id", "1"},
                                               {"rarity", "4"},
                                               {"slot_quantity", std::to_string(in.Small(-1, 6))},
                                               {"init_unlock_slot_quantity", "1"}}}) &&
                    fuzzsupport::MasterTable(
                        db, MCharacter::SELECT_STMT,
                        {{{"id", "401"}, {"name", "'c'"}, {"rarity", "4"}, {"m_soul_piece_pattern_id", "1"}}}) &&
                    fuzzsupport::MasterTable(db, MDictionary::SELECT_STMT, {});
    sqlite3_close(db);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    // The shared start does not hand out the database path, so it is worked out here once, after
    // that start and before the first WriteMaster.
    static const bool pathSet = [] {
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }();
    (void)pathSet;
    Reader in{data, size};
    if (!WriteMaster(in)) return 0;
    // Both calls must come after the rewrite and before GetAllPieces, or rows remembered from the
    // previous input could answer for this one.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    // Experience moves in steps of 400 against the table's 500, so it can land between two totals
    // (1600) or exactly on one (2000). The level, the maximum and the slot count are independent
    // of each other and may be -1.
    const std::string character =
        "{\"id\":7,\"m_character_id\":401,\"rarity\":4,\"level\":" + std::to_string(in.Small(-1, 7)) +
        ",\"max_level\":" + std::to_string(in.Small(-1, 7)) +
        ",\"exp\":" + std::to_string(in.Small(0, 3) == 0 ? in.Wide() : in.Small(0, 20) * 400) +
        ",\"link_slot_count\":" + std::to_string(in.Small(-1, 6)) + "}";
    // Keeps the popup tree alive until the next input, which destroys it and everything parented
    // to it before building anew.
    static managed::Handle<GameObject> root;
    if (root.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(root.Get());
    root.Reset(Node(nullptr, "Popups"));
    // The input is still being read inside this lambda, so an exception leaves the remaining bytes
    // unused, and the order of the draws in here is part of what an input means.
    System::Exception* e = managed::CatchManaged([&] {
        auto* shown = Vantor::Model::CharacterModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(character)));
        // User is shared state that outlives the input, so the player and the items are set anew
        // here before the popups are built. Both currencies may be negative.
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(
                "{\"id\":1,\"coin\":" + std::to_string(in.Wide()) + ",\"gold\":" + std::to_string(in.Wide()) + "}"))));
        auto* items = managed::New<Vantor::Common::User::ItemList>();
        // The ids match the six master items. Amounts run from -2 to 30, and an input that has run
        // out gives -2.
        for (int32_t i = 0; i < 6; ++i) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(100 + i);
            item->set_Amount(in.Small(-2, 30));
            items->Add(item);
        }
        Vantor::Common::User::set_Items(items);

        // A null answer for the pattern leaves this list empty, and the steps below must cope with
        // having no row to choose from.
        auto* master = managed::New<PieceList>();
        if (auto* all = MSoulPiece::GetAllPieces(1))
            managed::ForEach<MSoulPiece*>(all->GetEnumerator(), [master](MSoulPiece* p) { master->Add(p); });
        // Holds the same row objects as the master list, picked by a byte divisible by 3. The
        // picks ignore level order, so a higher level can be unlocked without the one below; once
        // the input has run out, the rest are all unlocked.
        auto* unlocked = managed::New<PieceList>();
        for (int32_t i = 0; i < master->get_Count(); ++i)
            if (in.Byte() % 3 == 0) unlocked->Add(master->get_Item(i));
        // The count test also guards the modulo against zero. With 14 rows a byte of 20 picks
        // index 6, and the row picked may already be unlocked.
        MSoulPiece* base = master->get_Count() > 0 ? master->get_Item(in.Byte() % master->get_Count()) : nullptr;
        // The tapped node's share of the two lists, in the same order. Without a base row both
        // stay empty and the node is still built.
        auto* nodeRows = managed::New<PieceList>();
        auto* nodeBought = managed::New<PieceList>();
        for (MSoulPiece* p : *master)
            if (base != nullptr && p->get_NodeId() == base->get_NodeId()) nodeRows->Add(p);
        for (MSoulPiece* p : *unlocked)
            if (base != nullptr && p->get_NodeId() == base->get_NodeId()) nodeBought->Add(p);
        auto* node = Node(root.Get(), "Node")->AddComponent<SoulPieceNode>();
        node->Initialize(nodeRows, shown->get_Level(), 0, nullptr);
        node->UpdateNode(nodeBought);
        // Set after Initialize and UpdateNode, so that the input's choice has the last word over
        // whatever those calls leave.
        node->set_IsEnabled(in.Byte() % 2 == 0);

        GameObject* viewRoot = Node(root.Get(), "StatusView");
        auto* view = viewRoot->AddComponent<Status::StatusUpPopupView>();
        view->messageLabel = Part<UILabel>(viewRoot, "Message");
        view->statusAfterLabel = Part<UILabel>(viewRoot, "After");
        view->levelAfterLabel = Part<UILabel>(viewRoot, "LevelAfter");
        view->soulAfterLabel = Part<UILabel>(viewRoot, "SoulAfter");
        view->smallPossessionLabel = Part<UILabel>(viewRoot, "Small");
        view->smallJumpUpRequireLabel = Part<UILabel>(Part<UISprite>(viewRoot, "Row")->get_gameObject(), "Jump");
        auto* model = managed::New<Status::StatusUpPopupViewModel>();
        // Takes the full lists beside the node, which carries its own part of them. The base row
        // may be null here.
        auto* command = managed::New<Status::StatusUpPopupCommand>(model, master, unlocked, shown, node, base);
        view->Initialize(model, command);
        command->ApplyCurrentItemToView();

        // The jump-up run: next levels of the base node, in master order, within what is held (an empty run
        // is within anything, a negative holding included).
        int64_t small = 0, coin = 0;
        const bool run = model->get_JumpUpPieces()->get_Count() > 0;
        for (MSoulPiece* p : *model->get_JumpUpPieces()) {
            if (base == nullptr || p->get_NodeId() != base->get_NodeId()) Fault("a jump-up row of another node");
            small += p->get_SmallPiece();
            // Summed in 64 bits because one row's cost can fill 32: two rows of 2000000000 make
            // 4000000000.
            coin += p->get_ConsumeCoin();
        }
        // No small orb entry counts as holding 0. Costs of 3 and 4 against 6 held give 7 > 6 and a
        // fault; the total is compared, not the running sums, as a cost may be -1.
        auto* held = model->get_SmallOrbPossession()->get_Value();
        if (run && small > (held != nullptr ? held->get_Amount() : 0)) Fault("a jump-up run past the held small orbs");
        if (run && coin > Vantor::Common::User::get_Player()->get_Coin()) Fault("a jump-up run past the held coins");

        // The exp-orb popup over the same character.
        GameObject* expRoot = Node(root.Get(), "ExpView");
        auto* expView = expRoot->AddComponent<Exp::ExpSelectionPopupView>();
        expView->afterLevelLabel = Part<UILabel>(expRoot, "After");
        expView->progressLabel = Part<UILabel>(expRoot, "Progress");
        auto* expModel = managed::New<Exp::ExpSelectionPopupViewModel>();
        auto* expCommand = managed::New<Exp::ExpSelectionPopupCommand>(expModel, shown, nullptr, nullptr);
        expView->Initialize(expModel, expCommand);
        expCommand->ApplyCurrentItemToView();
        // Counts reach 40 while at most 30 of an item are held, and they are written straight into
        // the selections, so the popup meets choices beyond the holdings.
        for (int32_t sizeIndex = 0; sizeIndex < 3; ++sizeIndex)
            expModel->Selection(sizeIndex)->set_Value(in.Small(0, 40));
        // Checks the sign of the result whatever the quantity texts were, including the negative
        // one and the 32-bit maximum multiplied by a large count.
        if (expCommand->CalculateTotalExp() < 0) Fault("a negative total");
        (void)expCommand->CheckLevelMax();
        // A figure of its own, not the total computed above, so the preview also meets negative
        // and very large experience.
        const int32_t exp = in.Wide();
        expView->UpdateExp(shown, exp);
        // No row is an accepted answer. Table levels start at 0, so for a character whose maximum
        // is -1 it is the one answer that passes.
        if (auto* row = expView->GetLevelTableFromExp(exp)) {
            if (row->get_Level() > shown->get_MaxLevel()) Fault("a preview past the maximum level");
        }
    });
    (void)e;
    // Reached with or without an exception; the rules were checked on the way, as far as the pass
    // got.
    return 0;
}
