// Items, soul-piece categories and soul-tree rows: the item cache filled by id batches, the category
// lookups over the whole-table cache, the tree geometry and node lookups, the consumed items and their
// gold price (the piece type bound, never written into the query), link-skill texts, reply-built nodes
// and the comparer that matches them with table rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"

namespace soulpiecetest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
using IntList = System::Collections::Generic::List<int32_t>;
// A cell without a value, used for the constant's description and a piece's unlock level.
const Cell N = std::nullopt;

// Cells are matched to columns by position, so the row helpers below must list their values in the
// column order given here.
MasterTable Table(const char* name, std::vector<std::pair<const char*, const char*>> columns,
                  std::vector<std::vector<Cell>> rows) {
    MasterTable table{name, {}, std::move(rows)};
    for (const auto& [column, type] : columns) table.columns.push_back({column, type});
    return table;
}

// The cache limit the item and category caches read.
MasterTable Constants() {
    return Table("m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                 {{"db.common_cache_number", "100", N}});
}

MasterTable Items(std::vector<std::vector<Cell>> rows) {
    return Table("m_item",
                 {{"id", "INTEGER"},
                  {"name", "TEXT"},
                  {"resource_2d_id", "TEXT"},
                  {"description", "TEXT"},
                  {"effect_id", "TEXT"},
                  {"effect_quantity", "TEXT"},
                  {"sell_price", "INTEGER"}},
                 std::move(rows));
}
std::vector<Cell> Item(int id, int price, const char* resource = "img") {
    // The name is built from the id because the category test expects it back as the resource name
    // key: item 101 is named item_101.
    return {std::to_string(id), "item_" + std::to_string(id), resource, "d", "SOUL_PIECE", "1", std::to_string(price)};
}
MasterTable Categories(std::vector<std::vector<Cell>> rows) {
    return Table("m_item_soul_piece_category",
                 {{"id", "INTEGER"}, {"m_item_id", "INTEGER"}, {"type", "TEXT"}, {"size", "TEXT"}}, std::move(rows));
}
MasterTable Pieces(std::vector<std::vector<Cell>> rows) {
    return Table("m_soul_piece",
                 {{"id", "INTEGER"},
                  {"pattern_id", "INTEGER"},
                  {"node_id", "INTEGER"},
                  {"level", "INTEGER"},
                  {"type", "TEXT"},
                  {"parameter", "INTEGER"},
                  {"unlock_character_level", "INTEGER"},
                  {"consume_piece_type", "TEXT"},
                  {"small_piece", "INTEGER"},
                  {"middle_piece", "INTEGER"},
                  {"large_piece", "INTEGER"},
                  {"consume_coin", "INTEGER"},
                  {"is_link_skill", "INTEGER"}},
                 std::move(rows));
}
// id, pattern, node, level, consume type, small, middle, large, coins
std::vector<Cell> Piece(int id, int pattern, int node, int level, const char* type = "hp", int s = 0, int m = 0,
                        int l = 0, int coin = 0) {
    auto t = [](int v) { return Cell(std::to_string(v)); };
    // The piece's own type is fixed to "atk" while the argument goes to consume_piece_type. A
    // lookup that used the wrong one of the two would look for "atk" and miss the expected
    // categories.
    return {t(id), t(pattern), t(node), t(level), "atk", t(5), N, type, t(s), t(m), t(l), t(coin), t(0)};
}

// Keeps order and duplicates, which the batch lookups are tested on.
IntList* Ints(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}
// Works for any list whose entries have get_Id. Entries must not be null, so a lookup that put
// null in place of a missing row would fail here.
template <class L>
std::string Ids(L* list) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) text += (i ? "," : "") + std::to_string(list->get_Item(i)->get_Id());
    return text;
}

class SoulPieceRecordTest : public masterdatatest::MasterGameWorldTest {};

TEST_F(SoulPieceRecordTest, ItemsAreCachedByIdBatches) {
    WriteMasterDatabase({Constants(), Items({Item(5, 10, "0042"), Item(9, 20), Item(12, 30)})});
    // An id asked for twice comes back once, and 77, which has no row yet, is left out without an
    // error.
    EXPECT_EQ(Ids(MItem::LoadByIds(Ints({5, 5, 9, 77}))), "5,9");
    EXPECT_EQ(Ids(MItem::LoadByIds(Ints({}))), "");
    // The resource id is a text: read as a number, it would lose its leading zeros.
    EXPECT_EQ(U(MItem::LoadById(5)->get_Resource2DId()), "0042");
    // Cached items answer without the table; an id without a row is asked for again.
    WriteMasterDatabase({Constants(), Items({Item(77, 1)})});
    EXPECT_EQ(MItem::LoadById(9)->get_SellPrice(), 20);
    // Item 12 was in the first table but was not asked for then, so it was not cached. The cache
    // holds what the batches requested, not the whole table.
    EXPECT_EQ(MItem::LoadById(12), nullptr);
    EXPECT_EQ(MItem::LoadById(77)->get_SellPrice(), 1);
    // Null passes through the cache call and is not an error.
    EXPECT_EQ(MItem::CacheMItem(nullptr), nullptr);
}

TEST_F(SoulPieceRecordTest, CategoryLookups) {
    WriteMasterDatabase({Constants(), Items({Item(101, 100), Item(102, 500), Item(103, 2000)}),
                         Categories({{"1", "101", "hp", "SMALL"},
                                     {"2", "102", "hp", "MIDDLE"},
                                     {"3", "103", "hp", "LARGE"},
                                     {"4", "104", "hp", "LARGE"},
                                     {"5", "105", "sp", "small"},
                                     {"6", "106", "sp", "Huge"}}),
                         Pieces({Piece(1, 1, 1, 1, "hp"), Piece(2, 1, 2, 1, "sp"), Piece(3, 1, 3, 1, "none")})});
    // The result maps a thumbnail size to the category of the kind the piece consumes. "hp" has
    // four rows but two of them are LARGE, hence three entries.
    auto* found = MItemSoulPieceCategory::FindMItemId(MSoulPiece::LoadFromPK(1));
    EXPECT_EQ(found->Count(), 3);
    EXPECT_EQ((*found)[int32_t(SoulPieceThumbnailSize::Middle)]->get_Id(), 2);
    EXPECT_EQ((*found)[int32_t(SoulPieceThumbnailSize::Large)]->get_Id(), 3);  // the first of two
    // A kind without category rows gives an empty map, not null.
    EXPECT_EQ(MItemSoulPieceCategory::FindMItemId(MSoulPiece::LoadFromPK(3))->Count(), 0);
    EXPECT_EQ(Thrown([] {
                  MItemSoulPieceCategory::FindMItemId(MSoulPiece::LoadFromPK(2));
              }).rfind("System.ArgumentException", 0),
              0u);  // "Huge" names no size

    // The result follows the order of the request, not of the table: item 103 leads to category 3,
    // then 101 to category 1. Item 999 has no category and is skipped.
    EXPECT_EQ(Ids(MItemSoulPieceCategory::LoadFromMItemIds(Ints({103, 999, 101}))), "3,1");
    EXPECT_EQ(MItemSoulPieceCategory::LoadFromMItemId(999), nullptr);
    // Unlike the item batches, this lookup returns a repeated id as often as it was asked for, and
    // an unknown id such as 99 throws instead of being skipped.
    EXPECT_EQ(Ids(MItemSoulPieceCategory::LoadByIds(Ints({2, 2, 1}))), "2,2,1");
    EXPECT_EQ(Thrown([] {
                  MItemSoulPieceCategory::LoadByIds(Ints({1, 99}));
              }).rfind("System.Collections.Generic.KeyNotFoundException", 0),
              0u);
    // Type and size are compared as written: "small" finds the "sp" row stored in small letters,
    // but not the "hp" row stored as "SMALL".
    EXPECT_EQ(MItemSoulPieceCategory::LoadFromTypeAndSize(S("sp"), S("small"))->get_Id(), 5);
    EXPECT_EQ(MItemSoulPieceCategory::LoadFromTypeAndSize(S("hp"), S("small")), nullptr);  // "SMALL" only
    EXPECT_EQ(U(MItemSoulPieceCategory::LoadFromPK(1)->get_ResourceNameKey()), "item_101");
    EXPECT_EQ(U(MItemSoulPieceCategory::LoadFromPK(4)->get_ResourceNameKey()), "");  // no item 104
}

TEST_F(SoulPieceRecordTest, TreeGeometryAndNodeLookups) {
    // Node 0 is its own parent, so a walk towards the root has to stop at 0 itself. Nodes 1 to 3
    // lead back to the centre, 7 and 8 have their parents four below (3 and 4), and from 13 on the
    // parents listed are six below, as in 19 to 13.
    const std::pair<int, int> parents[] = {{0, 0}, {1, 0},  {2, 1},  {3, 1},   {7, 3},
                                           {8, 4}, {13, 7}, {14, 8}, {19, 13}, {20, 14}};
    for (const auto& [node, parent] : parents) EXPECT_EQ(MSoulPiece::GetParentNodeId(node), parent) << node;

    // Has to stay ahead of WriteMasterDatabase, or it would no longer show that this case is
    // answered without a table.
    EXPECT_EQ(MSoulPiece::GetNodePieces(-1, 1)->Length(), 0);  // no database needed
    WriteMasterDatabase({Pieces({Piece(1, 5, 4, 1), Piece(2, 5, 4, 3), Piece(3, 5, 4, 3), Piece(4, 6, 4, 9)})});
    // Pieces 2 and 3 share the top level 3, and the first of them is taken. Piece 4 has level 9 on
    // the same node number but belongs to pattern 6, so it must not win.
    EXPECT_EQ(MSoulPiece::GetMaxLevelPieceFromNode(5, 4)->get_Id(), 2);
    EXPECT_EQ(MSoulPiece::GetMaxLevelPieceFromNode(5, 9), nullptr);
    MasterRecordSequence* five = MSoulPiece::GetAllPieces(5);
    // The sequence is kept for one pattern at a time: asking for 5 again returns the same object,
    // while asking for 6 replaces it, so a later request for 5 builds a new one.
    EXPECT_EQ(MSoulPiece::GetAllPieces(5), five);
    EXPECT_EQ(MSoulPiece::get_TreePatternId(), 5);
    MSoulPiece::GetAllPieces(6);
    EXPECT_NE(MSoulPiece::GetAllPieces(5), five);
}

TEST_F(SoulPieceRecordTest, ConsumedItemsAndTheirGoldPrice) {
    WriteMasterDatabase(
        {Items({Item(101, 300), Item(102, 1000), Item(103, 5000), Item(201, 300)}),
         Categories({{"1", "101", "hp", "SMALL"},
                     {"2", "102", "hp", "MIDDLE"},
                     {"3", "103", "hp", "LARGE"},
                     {"4", "201", "sp", "SMALL"},
                     {"5", "201", "hp' OR '1'='1", "LARGE"}}),
         Pieces({Piece(1, 1, 1, 1, "hp", 2, 1, 0, 0), Piece(2, 1, 1, 2, "hp", 0, 0, 0, 3000),
                 Piece(3, 1, 1, 3, "sp", 1, 0, 0, 0), Piece(4, 1, 1, 4, "sp", 1, 1, 0, 0),
                 Piece(5, 1, 1, 5, "hp' OR '1'='1", 0, 0, 0, 0), Piece(6, 1, 1, 6, "atk", 0, 0, 0, 2000),
                 Piece(7, 1, 1, 7, "hp", 2147483647, 0, 0, 0)})});
    struct Case {
        int id;
        // The price adds the consumed items' sell prices and the coins, then counts gold per 1000,
        // rounded up. Piece 1 takes two small at 300 and one middle at 1000, so 1600 makes 2;
        // piece 3 takes one small, so 300 makes 1; piece 2 has 3000 coins and makes exactly 3. For
        // piece 7, -300 rounds up to 0.
        int gold;
    };
    // A count past what the sum holds wraps as the 32-bit sum does (2147483647 x 300 is -300), never overflowing.
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 1}, Case{7, 0}})
        EXPECT_EQ(MSoulPiece::LoadFromPK(c.id)->get_ConsumeGold(), c.gold) << c.id;
    MSoulPiece* hp = MSoulPiece::LoadFromPK(1);
    EXPECT_EQ(hp->get_SmallPieceItem()->get_Id(), 101);
    EXPECT_EQ(hp->get_MediumPieceItem()->get_Id(), 102);
    EXPECT_EQ(hp->get_LargePieceItem()->get_Id(), 103);
    // "sp" has a SMALL row alone. The missing middle item is harmless while none is consumed, so
    // piece 3 has a price, but piece 4 consumes one and asking for its price throws.
    EXPECT_EQ(MSoulPiece::LoadFromPK(3)->get_MediumPieceItem(), nullptr);
    // A middle piece is consumed but the kind has none.
    EXPECT_NE(Thrown([] { MSoulPiece::LoadFromPK(4)->get_ConsumeGold(); }).find("MIDDLE"), std::string::npos);
    // A quoted type is a text like any other: only its own category row matches.
    EXPECT_EQ(MSoulPiece::LoadFromPK(5)->get_LargePieceItem()->get_Id(), 201);
    // The quoted kind has a LARGE row and no other. Were its text part of the query, the OR
    // condition would match other rows and a small item would turn up here.
    EXPECT_EQ(MSoulPiece::LoadFromPK(5)->get_SmallPieceItem(), nullptr);
    // A kind without any category rows: no piece items, and a price from its coins alone, with no query error.
    const int32_t connections = ::Sqlite::OpenConnectionCount();
    EXPECT_EQ(MSoulPiece::LoadFromPK(6)->get_SmallPieceItem(), nullptr);
    // No piece items are added, so the 2000 coins alone make 2 gold.
    EXPECT_EQ(MSoulPiece::LoadFromPK(6)->get_ConsumeGold(), 2);
    // The count was taken before these lookups, so a connection left open by one of them would
    // show as a difference.
    EXPECT_EQ(::Sqlite::OpenConnectionCount(), connections);
}

TEST_F(SoulPieceRecordTest, ReplyNodesTheirDefaultsAndTheComparer) {
    WriteMasterDatabase({Pieces({Piece(7, 1, 3, 1, "hp")})});
    // The reply carries no pattern id, so the caller supplies it as the second argument. Fields
    // the reply leaves out take defaults: one small piece of kind "hp", no middle piece and no
    // coins.
    auto* reply = MSoulPiece::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"node_id":3,"is_link_skill":true})")), 4);
    EXPECT_EQ(reply->get_PatternId(), 4);
    EXPECT_EQ(reply->get_SmallPiece(), 1);
    EXPECT_EQ(reply->get_MiddlePiece(), 0);
    EXPECT_EQ(U(reply->get_Type()), "hp");
    EXPECT_EQ(U(reply->get_ConsumePieceType()), "hp");
    // The reply's true is stored as the integer 1, the form the table column uses.
    EXPECT_EQ(reply->get_IsLinkSkill(), 1);
    EXPECT_EQ(reply->get_ConsumeCoin(), 0);
    // The unlock level has a value although the reply gives none.
    EXPECT_TRUE(reply->get_UnlockCharacterLevel().hasValue);
    PieceComparer* comparer = MSoulPiece::get_Comparer();
    // The comparer is one shared object, not a new one per call.
    EXPECT_EQ(MSoulPiece::get_Comparer(), comparer);
    MSoulPiece* row = MSoulPiece::LoadFromPK(7);
    // The two differ in pattern (1 and 4) and in small pieces (0 and 1) and still count as equal,
    // so neither field may enter the comparison. Id 7 and node 3 are what they share.
    EXPECT_TRUE(comparer->Equals(row, reply));
    // Equal pieces must have equal hash codes, or a hashed collection using this comparer would
    // not find a table row by its reply node.
    EXPECT_EQ(comparer->GetHashCode(row), comparer->GetHashCode(reply));
    EXPECT_TRUE(comparer->Equals(nullptr, nullptr));
    EXPECT_FALSE(comparer->Equals(row, nullptr));
    EXPECT_EQ(comparer->GetHashCode(nullptr), 0);
}

}  // namespace
}  // namespace soulpiecetest
