// The growth board over outside rows: a board pattern from the input (node ids, node 0, levels, types, unlock
// levels, more nodes than the layout's views), an index answer and an update answer as the server would send
// them, through the command into a board view of three rows of three node views; then taps on every node view
// and the purchase applied. Every pass completes or raises a managed exception; a tap reports a row of the tapped
// node, rows the purchase appends are rows the board did not hold, and a bound node view holds only its own node's
// rows.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/soul-piece/SoulPieceBoard.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/model/CharacterModel.h"
#include "game/model/SoulPieceModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace {
using MorvaEngine::GameObject;
using Vantor::Model::Orvels::MSoulPiece;
using namespace Vantor::Menus::SoulPiece;

// Stays empty until Start fills it, so Start has to run before WriteMaster opens a file by this
// name.
std::string s_databasePath;

using fuzzsupport::Node;
using fuzzsupport::Part;

// Holds the root of the current layout between inputs. MakeView destroys the old tree through it,
// and the probe nodes made during the tap checks hang under the same root, so they go with it.
managed::Handle<GameObject>& Layout() {
    static managed::Handle<GameObject> root;
    return root;
}

// The lambda initialises a function-local static, so the world starts on the first input and later
// calls fall straight through. The setup fields are filled before StartScriptingWorld because that
// call takes the finished setup.
void Start() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // Asked for after the world has started with its private folder, and kept, since the path
        // stays the same while the file behind it is replaced.
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }();
    (void)started;
}

// A fresh layout: the rows come back active and the nodes unbound on every input.
SoulPieceView* MakeView() {
    // The first input finds the handle empty and skips this. Later ones remove the old tree at
    // once, before its replacement is built.
    if (Layout().Get() != nullptr) MorvaEngine::Object::DestroyImmediate(Layout().Get());
    GameObject* root = Node(nullptr, "SoulTree");
    Layout().Reset(root);
    auto* view = root->AddComponent<SoulPieceView>();
    view->treeRoot = Node(root, "TreeRoot");
    view->treeHolder = Node(root, "Holder");
    // Three ranks of three give nine node views, while the ids drawn below run from -1 to 20, so a
    // pattern can name more nodes than there are views to show them.
    auto* ranks = managed::Array<GameObject*>::New(3);
    for (int32_t r = 0; r < 3; ++r) {
        GameObject* rank = Node(view->treeHolder.Get(), "Rank");
        (*ranks)[r] = rank;
        for (int32_t n = 0; n < 3; ++n) {
            GameObject* go = Node(rank, "Node");
            auto* node = go->AddComponent<SoulPieceNode>();
            node->nodeTypeSprite = Part<UISprite>(go, "Type");
            node->nodeLockSprite = Part<UISprite>(go, "Lock");
            node->paramLabel = Part<UILabel>(go, "Param");
            node->nodeFlashAnimation = Node(go, "Flash");
            node->availableAnimation = Node(go, "Available");
        }
    }
    view->soulTreeRanks = ranks;
    // The special node hangs directly under the root, outside the ranks array, and is marked
    // before the view's Start runs.
    view->specialNode = Node(root, "Special")->AddComponent<SoulPieceNode>();
    view->specialNode->isSpecialNode = true;
    view->levelLabel = Part<UILabel>(root, "Level");
    return view;
}

// Ends the process instead of throwing: the checks run inside CatchManaged, and a managed
// exception there would count as an acceptable outcome.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_growth_board: %s\n", what.c_str());
    std::abort();
}

using Reader = fuzzsupport::FuzzReader;

// Bare words, which WriteMaster wraps in single quotes for SQL and RowsJson in double quotes for
// JSON, so an entry must hold neither. Both index with a literal 10, which has to follow the
// length of this list.
const char* const kTypes[] = {"hp", "atk", "def", "sp", "crt", "max_level", "link_slot", "crt_rate", "", "exp"};

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Builds the tables for one input and returns false as soon as a statement fails; the caller then
// drops the input. The single character row, 401, points at pattern 1, while piece rows fall in
// pattern 0 or 1, so some may belong to a pattern the character does not use.
bool WriteMaster(Reader& in) {
    // Without the removal the CREATE TABLE statements would fail on the tables left by the
    // previous input. The result is ignored because on the first input there may be nothing to
    // remove.
    std::remove(s_databasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_databasePath.c_str(), &db) != SQLITE_OK) return false;
    bool ok =
        Exec(db,
             "CREATE TABLE m_soul_piece (id INTEGER, pattern_id INTEGER, node_id INTEGER, level INTEGER, type "
             "TEXT, parameter INTEGER, unlock_character_level INTEGER, consume_piece_type TEXT, small_piece "
             "INTEGER, middle_piece INTEGER, large_piece INTEGER, consume_coin INTEGER, is_link_skill INTEGER)") &&
        Exec(db, std::string("CREATE TABLE m_character (") +
                     "id INTEGER, name TEXT, rarity INTEGER, "
                     "m_soul_piece_pattern_id INTEGER)") &&
        Exec(db, "INSERT INTO m_character (id, name, rarity, m_soul_piece_pattern_id) VALUES (401, 'c', 4, 1)");
    // One byte modulo 25: 30 gives 5 rows. An exhausted input reads 0 and leaves the piece table
    // empty.
    const int rows = in.Small(0, 24);
    for (int i = 0; ok && i < rows; ++i) {
        // Takes one byte or two. A first byte divisible by 3 gives NULL; otherwise a second is
        // read, so 4 then 70 gives 70 % 62 - 1 = 7.
        const std::string unlock = in.Byte() % 3 == 0 ? "NULL" : std::to_string(in.Small(-1, 60));
        // The id column has no key constraint, so repeated ids are stored as separate rows, and -1
        // and 0 are stored as well. The parameter spans the full 32-bit range.
        ok = Exec(db, "INSERT INTO m_soul_piece VALUES (" + std::to_string(in.Small(-1, 30)) + ", " +
                          std::to_string(in.Small(0, 1)) + ", " + std::to_string(in.Small(-1, 20)) + ", " +
                          std::to_string(in.Small(-1, 4)) + ", '" + kTypes[in.Byte() % 10] + "', " +
                          std::to_string(in.Wide()) + ", " + unlock + ", 'hp', 0, 0, 0, " +
                          std::to_string(in.Small(0, 9)) + ", " + std::to_string(in.Small(0, 2)) + ")");
    }
    // Closed on success and failure alike, before the game reads the file through its own client.
    sqlite3_close(db);
    return ok;
}

// Returns the objects joined by commas without the surrounding brackets, so a count of 0 gives an
// empty string and the caller's text becomes []. Ids, node ids and levels use the same ranges as
// the master rows, which lets an answer match a master row or miss them all. The unlock level is
// left out altogether on an even byte.
std::string RowsJson(Reader& in, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows +=
            std::string(i ? "," : "") + "{\"id\":" + std::to_string(in.Small(-1, 30)) +
            ",\"node_id\":" + std::to_string(in.Small(-1, 20)) + ",\"level\":" + std::to_string(in.Small(-1, 4)) +
            ",\"type\":\"" + kTypes[in.Byte() % 10] + "\",\"parameter\":" + std::to_string(in.Wide()) +
            (in.Byte() % 2 ? ",\"unlock_character_level\":" + std::to_string(in.Small(0, 60)) : "") +
            ",\"consume_piece_type\":\"hp\",\"small_piece\":1,\"middle_piece\":0,\"large_piece\":0,\"is_link_skill\":" +
            std::to_string(in.Small(0, 1)) + "}";
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    Reader in{data, size};
    if (!WriteMaster(in)) return 0;
    // The file has just been replaced under the same path, so what the process kept from the
    // previous input is dropped before the first master read.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    // The two levels are drawn separately, so the level can lie above max_level. Id 7 is the one
    // the update answer names as update_character_id.
    const std::string character = "{\"id\":7,\"m_character_id\":401,\"level\":" + std::to_string(in.Small(-1, 60)) +
                                  ",\"max_level\":" + std::to_string(in.Small(-1, 60)) + "}";
    const std::string index =
        "{\"player_soul_piece_chara\":{\"id\":1,\"m_soul_piece_pattern_id\":1,"
        "\"player_soul_piece_node\":[" +
        RowsJson(in, in.Small(0, 8)) + "]}}";
    const std::string update =
        "{\"player_soul_piece_chara\":{\"player_soul_piece_node\":[" + RowsJson(in, in.Small(0, 8)) +
        "]},\"update_character_id\":7,\"characters\":[" + character +
        "],\"teams\":[],\"soul_piece_item\":[{\"m_item_id\":1,\"amount\":" + std::to_string(in.Wide()) + "}]}";
    // The last draw from the input; the managed part below works on finished values. It is
    // independent of the rows in the update, so the bought node may have no row there.
    const int32_t boughtNode = in.Small(-1, 20);
    System::Exception* e = managed::CatchManaged([&] {
        // All three answers are parsed before the layout is touched, so one that raises ends the
        // pass with the former tree still standing.
        auto* shown = Vantor::Model::CharacterModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(character)));
        auto* board = Vantor::Model::SoulPieceResponse::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(index)));
        auto* bought = Vantor::Model::SoulPieceUpdateResponse::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(update)));
        SoulPieceView* view = MakeView();
        view->Start();
        auto* model = managed::New<SoulPieceViewModel>();
        auto* command = managed::New<SoulPieceCommand>(model, shown);
        // The view and the command share one model. The view is initialised on it first, and the
        // command then puts the character and the board answer through.
        view->Initialize(model, command);
        command->UpdateCharacter(shown);
        command->ApplyBoardAnswer(shown, board);

        // A bound view shows one node, never the special one; a view without rows stays unbound.
        SoulPieceView::NodeList* nodes = view->CollectNodes();
        for (SoulPieceNode* node : *nodes) {
            auto* rows = node->get_MasterPieces();
            if (rows == nullptr) continue;
            // Node id 0 is refused even when the rows agree with the view. The input does produce
            // it: a node id byte of 1 gives -1 + 1 = 0.
            for (int32_t i = 0; i < rows->Length(); ++i)
                if ((*rows)[i]->get_NodeId() != node->get_NodeId() || node->get_NodeId() == 0)
                    Fault("a node view holds rows of another node");
        }

        // A tap reports one of the tapped node's rows (or none).
        for (SoulPieceNode* node : *nodes) {
            MSoulPiece* reported = nullptr;
            // Kept apart from the reported row because a tap may report null, which is allowed,
            // while a tap that calls nothing is a fault.
            bool called = false;
            // A separate node carries the tap so that it can have its own callback. It gets copies
            // of the tapped view's row lists and no sprites or labels.
            auto* probe = Node(Layout().Get(), "Probe")->AddComponent<SoulPieceNode>();
            auto* master = managed::New<managed::List<MSoulPiece*>>();
            if (node->get_MasterPieces() != nullptr)
                for (int32_t i = 0; i < node->get_MasterPieces()->Length(); ++i)
                    master->Add((*node->get_MasterPieces())[i]);
            // The callback captures locals of this loop pass by reference, so the probe must not
            // be clicked after the pass ends, though the node itself lives until the next layout.
            probe->Initialize(master, 30, node->get_ParentNodeId(),
                              managed::NewDelegate<SoulPieceNode::ClickedAction>([&](MSoulPiece* p) {
                                  reported = p;
                                  called = true;
                              }));
            // Hides the update answer of the same name until the loop body ends. A view without
            // player rows passes on an empty list, not null.
            auto* bought = managed::New<managed::List<MSoulPiece*>>();
            if (node->get_PlayerPieces() != nullptr)
                for (int32_t i = 0; i < node->get_PlayerPieces()->Length(); ++i)
                    bought->Add((*node->get_PlayerPieces())[i]);
            probe->UpdateNode(bought);
            probe->NodeClicked();
            if (!called) Fault("a tap went unreported");
            if (reported != nullptr && !master->Contains(reported)) Fault("a tap reported a row of another node");
        }

        // Ids are kept in a set but the length is taken from the list, since rows may share an id.
        // Ids 5, 5, 9 give the set {5, 9} and a length of 3; a purchase that adds 9 at index 3 is
        // a fault, one that adds 12 is not.
        std::set<int32_t> held;
        for (MSoulPiece* p : *model->get_PlayerSoulNodes()) held.insert(p->get_Id());
        const int32_t before = model->get_PlayerSoulNodes()->get_Count();
        // The answer is handed over first and applied by the next call, so the list is examined
        // after both.
        command->KeepUpdateAnswer(boughtNode, bought, nullptr);
        command->UpdateSoulPieceNode();
        for (int32_t i = before; i < model->get_PlayerSoulNodes()->get_Count(); ++i)
            if (held.count(model->get_PlayerSoulNodes()->get_Item(i)->get_Id()) != 0)
                Fault("a purchase appended a row the board held");
        // No current node is accepted; otherwise it must be found in the tree's own list.
        MSoulPiece* current = model->get_CurrentSoulNode()->get_Value();
        if (current != nullptr && !model->get_SoulPieceTree()->get_Value()->get_SoulPieceNodes()->Contains(current))
            Fault("the current node is not a row of the board");
        view->EndExpEffect();
    });
    (void)e;
    // An exception raised on the way is an accepted result, so the caught value is not examined.
    // It does skip the checks that would have followed it.
    return 0;
}
