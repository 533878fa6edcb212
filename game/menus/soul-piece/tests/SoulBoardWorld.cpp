/*
 * Builds what the growth board's suites run in: master tables for one pattern, JSON answers in the
 * game server's shape, and a board view put together object by object. SetUp writes the tables
 * before a test asks for a piece; the test then queues an IndexAnswer or UpdateAnswer for a
 * request and, where it looks at the screen, calls MakeView. Row and CharacterJson make the
 * fragments that those two answers paste in as raw text. The view's objects hang under root_, so
 * one destroy removes them, and TearDown also clears the user's lists and the scene manager, which
 * are shared between tests.
 */
#include "game/menus/soul-piece/tests/SoulBoardWorld.h"

#include "game/common/AspectCameras.h"
#include "game/common/SceneManager.h"
#include "game/common/User.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace soulboardtest {
namespace {
using MorvaEngine::GameObject;
using namespace Vantor::Menus::SoulPiece;

// One m_soul_piece row, with each number turned to text as the table cells hold it. A null unlock
// becomes a database null, a row without a required character level, while "30" makes the node
// wait for level 30. The costs (3 small, 2 middle, 1 large, 500 coins) are the same in each row,
// so tests tell rows apart by id, node, level, type and parameter.
modeltest::Cells Piece(int id, int node, int level, const char* type, int parameter, const char* unlock, int link) {
    return {{"id", std::to_string(id)},
            {"pattern_id", std::to_string(kPattern)},
            {"node_id", std::to_string(node)},
            {"level", std::to_string(level)},
            {"type", std::string(type)},
            {"parameter", std::to_string(parameter)},
            {"unlock_character_level", unlock ? modeltest::Cell(std::string(unlock)) : modeltest::kNull},
            {"consume_piece_type", std::string("hp")},
            {"small_piece", "3"},
            {"middle_piece", "2"},
            {"large_piece", "1"},
            {"consume_coin", "500"},
            {"is_link_skill", std::to_string(link)}};
}
}  // namespace

// A null parent makes a root object, which its creator must destroy, since no other object takes
// it down. With a parent, the false passed to SetParent keeps the child's local position and scale
// instead of its place in the world.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The ids, levels and parameters below are the source of numbers that tests spell out. Node 1 adds
// 10 + 20 + 30, shown as "HP+60"; node 3 adds 5 + 5 + 10, shown as "+20" and as a limit raised
// from 50 to 70. The fourteen piece rows are also the count expected of the loaded tree. Changing
// or adding a row here means going through those expectations.
std::vector<SampleData::MasterTable> BoardMaster() {
    // The parts in braces are filled in at run time, and the tests compare the finished text:
    // "Soul {level}/{max}" becomes "Soul 3/3" once node 1 has its third level, and "Limit {level}"
    // becomes "Limit +20" for node 3 bought whole.
    return {
        usertest::Dictionary({{"common_hp", "HP"},
                              {"common_atk", "ATK"},
                              {"ui_soulpiece_soul-level", "Soul {level}/{max}"},
                              {"ui_soulpiece_updated-status_levellimit_message", "Limit {level}"},
                              {"ui_soulpiece_updated-status_charalink_message", "Slots {value}"},
                              {"ui_soulpiece_level-limit_after-powerup_message", "Raise {level}"},
                              {"ui_soulpiece_level-limit_after-powerup_max_message", "At the top"},
                              {"ui_soulpiece_orb_possession_prefix", "Held "},
                              {"ui_soulpiece_available_message", "Feed"},
                              {"ui_soulpiece_character-max-level_message", "Maxed"},
                              {"soullink_crt_rate", "Crit rate"},
                              {"soullink_crt_rate_locked", "Locked {value}"},
                              {"soullink_crt_rate_unlocked", "Up {value}"},
                              {"ui_rarity_star", "*"},
                              {"ui_achievement_reward_lv_max_title", "Lv.{level} reached"},
                              {"ui_achievement_reward_lv_max_description", "{rarity} {name} at Lv.{level}"}}),
        modeltest::RowsLike(
            "m_constant", {{{"id", "character.max_level_in_spec.present_content.amount.rarity_3"}, {"value", "50"}},
                           {{"id", "character.max_level_in_spec.present_content.amount.rarity_4"}, {"value", "100"}}}),
        modeltest::RowsLike("m_character", {{{"id", std::to_string(kCharacter)},
                                             {"rarity", "4"},
                                             {"m_soul_piece_pattern_id", std::to_string(kPattern)},
                                             {"resource_3d_id", "none_401"}},
                                            {{"id", std::to_string(kRarity3)},
                                             {"rarity", "3"},
                                             {"m_soul_piece_pattern_id", std::to_string(kPattern)},
                                             {"resource_3d_id", "none_301"}}}),
        modeltest::RowsLike("m_soul_piece",
                            {Piece(1, 1, 1, "hp", 10, nullptr, 0), Piece(2, 1, 2, "hp", 20, nullptr, 0),
                             Piece(3, 1, 3, "hp", 30, nullptr, 0), Piece(4, 2, 1, "atk", 50, "10", 0),
                             Piece(5, 2, 2, "atk", 50, "10", 0), Piece(6, 2, 3, "atk", 50, "10", 0),
                             Piece(7, 3, 1, "max_level", 5, "30", 0), Piece(8, 3, 2, "max_level", 5, "30", 0),
                             Piece(9, 3, 3, "max_level", 10, "30", 0), Piece(10, 4, 1, "crt_rate", 3, nullptr, 1),
                             Piece(11, 5, 1, "link_slot", 1, nullptr, 0), Piece(12, 0, 1, "exp", 1, nullptr, 0),
                             Piece(13, 6, 1, "hp", 5, nullptr, 0), Piece(14, 7, 1, "hp", 5, nullptr, 0)}),
        modeltest::RowsLike("m_item", {{{"id", "101"}, {"sell_price", "100"}, {"effect_quantity", "100"}},
                                       {{"id", "102"}, {"sell_price", "500"}, {"effect_quantity", "1000"}},
                                       {{"id", "103"}, {"sell_price", "2000"}, {"effect_quantity", "10000"}},
                                       {{"id", "104"}, {"sell_price", "100"}, {"effect_quantity", "n/a"}},
                                       {{"id", "116"}, {"sell_price", "10"}, {"effect_quantity", "100"}},
                                       {{"id", "117"}, {"sell_price", "10"}, {"effect_quantity", "1000"}},
                                       {{"id", "118"}, {"sell_price", "10"}, {"effect_quantity", "10000"}}}),
        modeltest::RowsLike("m_item_soul_piece_category",
                            {{{"id", "1"}, {"m_item_id", "101"}, {"type", "hp"}, {"size", "SMALL"}},
                             {{"id", "2"}, {"m_item_id", "102"}, {"type", "hp"}, {"size", "MIDDLE"}},
                             {{"id", "3"}, {"m_item_id", "103"}, {"type", "hp"}, {"size", "LARGE"}},
                             {{"id", "4"}, {"m_item_id", "104"}, {"type", "sp"}, {"size", "SMALL"}},
                             {{"id", "5"}, {"m_item_id", "102"}, {"type", "sp"}, {"size", "MIDDLE"}},
                             {{"id", "6"}, {"m_item_id", "116"}, {"type", "exp"}, {"size", "SMALL"}},
                             {{"id", "7"}, {"m_item_id", "117"}, {"type", "exp"}, {"size", "MIDDLE"}},
                             {{"id", "8"}, {"m_item_id", "118"}, {"type", "exp"}, {"size", "LARGE"}}}),
        modeltest::RowsLike(
            "m_character_link_slot",
            {{{"id", "1"}, {"rarity", "4"}, {"slot_quantity", "4"}, {"init_unlock_slot_quantity", "1"}},
             {{"id", "2"}, {"rarity", "3"}, {"slot_quantity", "3"}, {"init_unlock_slot_quantity", "1"}}}),
        masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetMap::SELECT_STMT, {"asset_bundle_name", "asset_name"},
                                    {}),
        SampleData::RawImageTableColumns(),
        modeltest::RowsLike("m_character_level_table", {{{"id", "1"}, {"level", "1"}, {"total_exp", "0"}},
                                                        {{"id", "2"}, {"level", "2"}, {"total_exp", "1000"}},
                                                        {{"id", "3"}, {"level", "3"}, {"total_exp", "3000"}},
                                                        {{"id", "4"}, {"level", "4"}, {"total_exp", "6000"}},
                                                        {{"id", "5"}, {"level", "5"}, {"total_exp", "10000"}}}),
    };
}

// The text is joined without escaping, so type must hold no quote or backslash. The row carries
// neither a pattern id nor an unlock level; those stand in the master table under the same id.
// Row(1, 1, 1, "hp", 10) yields id 1, node 1, level 1 and parameter 10, with link left at 0 by the
// default.
std::string Row(int32_t id, int32_t node, int32_t level, const char* type, int32_t parameter, int32_t link) {
    return R"({"id":)" + std::to_string(id) + R"(,"node_id":)" + std::to_string(node) + R"(,"level":)" +
           std::to_string(level) + R"(,"type":")" + type + R"(","parameter":)" + std::to_string(parameter) +
           R"(,"consume_piece_type":"hp","small_piece":3,"middle_piece":2,"large_piece":1,"is_link_skill":)" +
           std::to_string(link) + "}";
}

// The text in more goes in directly behind max_level, so it has to begin with a comma, as in
// ,"hp":500,"atk":100 and it must not close the object. With the empty default the object ends
// after max_level.
std::string CharacterJson(int32_t id, int32_t master, int32_t level, int32_t maxLevel, const std::string& more) {
    return R"({"id":)" + std::to_string(id) + R"(,"m_character_id":)" + std::to_string(master) + R"(,"level":)" +
           std::to_string(level) + R"(,"max_level":)" + std::to_string(maxLevel) + more + "}";
}

// The player_character_id is fixed at 7, the id that the suites give their owned character. Rows
// are joined in the order given, with a comma before each but the first; no rows give an empty
// array, which is a board with nothing bought.
std::string SoulBoardWorld::IndexAnswer(const std::vector<std::string>& rows) {
    std::string list;
    for (const std::string& row : rows) list += (list.empty() ? "" : ",") + row;
    return R"({"player_soul_piece_chara":{"id":1,"player_id":1,"player_character_id":7,"m_soul_piece_pattern_id":)" +
           std::to_string(kPattern) + R"(,"limit_level":0,"player_soul_piece_node":[)" + list + "]}}";
}

// The character and items go in as finished JSON: character is one object, the sole entry of the
// characters list, and items is a whole array, "[]" by default. The characterId is written
// separately from the id inside character, so a caller has to keep the two equal; the tests pass 7
// for both.
std::string SoulBoardWorld::UpdateAnswer(const std::string& character, int32_t characterId,
                                         const std::vector<std::string>& rows, const std::string& items) {
    std::string list;
    for (const std::string& row : rows) list += (list.empty() ? "" : ",") + row;
    return R"({"player_soul_piece_chara":{"player_soul_piece_node":[)" + list + R"(]},"update_character_id":)" +
           std::to_string(characterId) + R"(,"characters":[)" + character +
           R"(],"teams":[],"player":{"id":1,"coin":100,"gold":5},"soul_piece_item":)" + items + "}";
}

// The order matters: the base class sets up its world first, then the tables are written, and
// GetAllPieces comes last because it can find the pattern's rows only once they are there. Its
// result is not used here.
void SoulBoardWorld::SetUp() {
    UserWorldTestOf::SetUp();
    WriteMaster(BoardMaster());
    Vantor::Model::Orvels::MSoulPiece::GetAllPieces(kPattern);
}

// The view's objects go first, while the user's data and the scene manager are still in place, and
// the base class ends its world last. The User lists and the scene manager are static, so without
// these resets the next test would start with this one's characters, items and popup parameters.
void SoulBoardWorld::TearDown() {
    // The handle is empty when a test made no view, and also when it destroyed the view itself and
    // reset the handle, as OpenTapAndLeave does.
    if (root_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(root_.Get());
    root_.Reset(nullptr);
    Vantor::Common::User::set_Characters(nullptr);
    Vantor::Common::User::set_Teams(nullptr);
    Vantor::Common::User::set_Items(nullptr);
    Vantor::Common::User::set_Player(nullptr);
    Vantor::Common::SceneManager::ResetForTests();
    UserWorldTestOf::TearDown();
}

// The model comes back as a bare pointer. A test that needs it beyond the current call puts it in
// a managed::Handle, as SoulBoardTest::SetUp does with character_.
Vantor::Model::CharacterModel* SoulBoardWorld::Owned(const std::string& json) {
    return Vantor::Model::CharacterModel::CreateFromJson(modeltest::Reader(json));
}

// There is one view at a time: a second call destroys the first tree, so pointers to the earlier
// view, its nodes or its labels must not be used after it. The method fills in fields only; Start
// and Initialize are left to the test, which may want to look at the view before them.
SoulPieceView* SoulBoardWorld::MakeView(int32_t rows) {
    if (root_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(root_.Get());
    GameObject* root = Node(nullptr, "SoulTree");
    // The handle is set before any child is made. All that follows is parented below root, so
    // TearDown can remove the tree even if a test ends early.
    root_.Reset(root);
    GameObject* scroll = Node(root, "Scroll");
    // The region's third value is the clip width. The centring test relies on it: half of 800 is
    // the 400 it expects as the holder's x.
    scroll->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 800.0f, 400.0f});
    scroll->AddComponent<UIScrollView>();
    GameObject* holder = Node(scroll, "TreeHolder");
    auto* view = root->AddComponent<SoulPieceView>();
    view->treeRoot = Node(root, "TreeRoot");
    view->treeHolder = holder;
    auto* ranks = managed::Array<GameObject*>::New(rows);
    for (int32_t r = 0; r < rows; ++r) {
        GameObject* rank = Node(holder, ("Rank" + std::to_string(r)).c_str());
        (*ranks)[r] = rank;
        // Views are numbered across the rows by r * 3 + n, so row 2 holds Node6, Node7 and Node8.
        // With the master's seven ordinary nodes, Node6 is the last view to be bound.
        for (int32_t n = 0; n < 3; ++n) {
            GameObject* go = Node(rank, ("Node" + std::to_string(r * 3 + n)).c_str());
            auto* node = go->AddComponent<SoulPieceNode>();
            node->nodeTypeSprite = Part<UISprite>(go, "Type");
            node->nodeLockSprite = Part<UISprite>(go, "Lock");
            node->nodeFlashAnimation = Node(go, "Flash");
            node->availableAnimation = Node(go, "Available");
            node->paramLabel = Part<UILabel>(go, "Param");
            node->nodeOpenEffect = Node(go, "Open");
            GameObject* roadObject = Node(go, "Road");
            auto* road = roadObject->AddComponent<View::SoulPieceRoadView>();
            road->maxLine = Node(roadObject, "Max");
            road->availableLine = Node(roadObject, "Available");
            // The bridge sits on the line's own object and is what tells the view that a road has
            // opened. No animation clip is set up here, so tests call Finished on it by hand, and
            // an effect that waits for a road stays open until they do.
            road->availableFinished = road->availableLine->AddComponent<Vantor::Common::AnimatorFinishedEventBridge>();
            road->availableFinished->forceDestroy = false;
            node->nodePathAnimator = road;
        }
    }
    view->soulTreeRanks = ranks;
    // The special node stands outside the rows, so the Nth node to Nth view binding passes it by;
    // it takes node 0, the exp row. It gets a sprite and a label but no lock, flash or road.
    GameObject* special = Node(root, "Special");
    view->specialNode = special->AddComponent<SoulPieceNode>();
    view->specialNode->isSpecialNode = true;
    view->specialNode->nodeTypeSprite = Part<UISprite>(special, "Type");
    view->specialNode->paramLabel = Part<UILabel>(special, "Param");
    view->levelLabel = Part<UILabel>(root, "Level");
    view->touchBlocker = Node(root, "Blocker");
    // Starts hidden, so a test that finds the blocker active knows a purchase effect has turned it
    // on.
    view->touchBlocker->SetActive(false);
    view->animationRootTransform = Node(root, "Animations")->get_transform();

    // The panel and both tweens share one object. The tweens start disabled, so an enabled slide
    // after a purchase is the view's own doing and not left over from the set-up.
    GameObject* status = Node(root, "Status");
    view->updatedStatusRoot = status->AddComponent<UIPanel>();
    view->updatedStatusSlideInEffect = status->AddComponent<TweenPosition>();
    view->updatedStatusSlideInEffect->duration = 0.5f;
    view->updatedStatusSlideInEffect->set_enabled(false);
    view->updatedStatusAlphaEffect = status->AddComponent<TweenAlpha>();
    view->updatedStatusAlphaEffect->duration = 0.5f;
    view->updatedStatusAlphaEffect->set_enabled(false);
    view->updatedStatusPanel = Node(status, "StatusPanel");
    GameObject* panel = view->updatedStatusPanel.Get();
    using Labels = managed::Ref<UILabel> SoulPieceView::*;
    using Tweens = managed::Ref<TweenAlpha> SoulPieceView::*;
    // Pointers to members let one loop fill the same three fields for each of the five stats. A
    // further stat needs just a row here, with its value label, difference label and tween.
    const std::tuple<const char*, Labels, Labels, Tweens> stats[] = {
        {"Hp", &SoulPieceView::hpValueLabel, &SoulPieceView::hpDiffLabel, &SoulPieceView::hpDiffAnimation},
        {"Atk", &SoulPieceView::attackValueLabel, &SoulPieceView::attackDiffLabel, &SoulPieceView::attackDiffAnimation},
        {"Def", &SoulPieceView::defenseValueLabel, &SoulPieceView::defenseDiffLabel,
         &SoulPieceView::defenseDiffAnimation},
        {"Crt", &SoulPieceView::criticalValueLabel, &SoulPieceView::criticalDiffLabel,
         &SoulPieceView::criticalDiffAnimation},
        {"Sp", &SoulPieceView::spValueLabel, &SoulPieceView::spDiffLabel, &SoulPieceView::spDiffAnimation}};
    for (const auto& [name, value, diff, tween] : stats) {
        view->*value = Part<UILabel>(panel, (std::string(name) + "Value").c_str());
        view->*diff = Part<UILabel>(panel, (std::string(name) + "Diff").c_str());
        // The tween goes on the difference label's own object, so that label has to be made on the
        // line before.
        view->*tween = (view->*diff)->get_gameObject()->AddComponent<TweenAlpha>();
    }
    view->updatedStatusSoulPanel = Node(status, "SoulPanel");
    view->updatedSoulLevelLabel = Part<UILabel>(view->updatedStatusSoulPanel.Get(), "SoulLevel");
    view->updatedSoulLinkPanel = Node(status, "SoulLink");
    GameObject* link = view->updatedSoulLinkPanel.Get();
    view->updatedSoulLinkValueTable = Part<UITable>(link, "Table");
    view->updatedSoulLinkAttrbuteSprite = Part<UISprite>(link, "Attribute");
    view->updatedSoulLinkValueLabel = Part<UILabel>(link, "Value");
    view->updatedSoulLinkBeforeLabel = Part<UILabel>(link, "Before");
    view->updatedSoulLinkAfterLabel = Part<UILabel>(link, "After");
    view->updatedCharaLinkPanel = Node(status, "CharaLink");
    GameObject* chara = view->updatedCharaLinkPanel.Get();
    view->updatedCharaLinkValueLabel = Part<UILabel>(chara, "Value");
    view->updatedCharaLinkHolderGrid = Part<UIGrid>(chara, "Holders");
    view->updatedCharaLinkBaseGrid = Part<UIGrid>(chara, "Bases");
    // Five markers are one more than the largest slot_quantity in the tables, 4 for rarity 4. That
    // leaves at least one marker which the view has to hide.
    auto* bases = managed::Array<View::PowerUp::LinkSlotBaseView*>::New(5);
    for (int32_t i = 0; i < 5; ++i) {
        GameObject* base = Node(view->updatedCharaLinkBaseGrid->get_gameObject(), ("Base" + std::to_string(i)).c_str());
        auto* marker = base->AddComponent<View::PowerUp::LinkSlotBaseView>();
        marker->lockedSprite = Part<UISprite>(base, "Locked");
        // The two sprites are switched off in different ways: the locked one through its object,
        // the selected one through the widget itself.
        marker->lockedSprite->get_gameObject()->SetActive(false);
        marker->selectedSprite = Part<UISprite>(base, "Selected");
        marker->selectedSprite->set_enabled(false);
        (*bases)[i] = marker;
    }
    view->updatedCharaLinkBaseGridList = bases;
    view->updatedLevelLimitPanel = Node(status, "LevelLimit");
    GameObject* limit = view->updatedLevelLimitPanel.Get();
    view->updatedLevelLimitValueLabel = Part<UILabel>(limit, "Value");
    view->updatedLevelLimitBeforeLabel = Part<UILabel>(limit, "Before");
    view->updatedLevelLimitAfterLabel = Part<UILabel>(limit, "After");
    // The panels start hidden, so an active one in a test is one that the purchase or exp result
    // has shown. This comes last because the loop needs all five to exist.
    for (GameObject* hidden :
         {view->updatedStatusPanel.Get(), view->updatedStatusSoulPanel.Get(), view->updatedSoulLinkPanel.Get(),
          view->updatedCharaLinkPanel.Get(), view->updatedLevelLimitPanel.Get()})
        hidden->SetActive(false);
    return view;
}

}  // namespace soulboardtest
