// Store rows: purchase quantities (the bonus only strictly inside its period, by the server clock), units
// through the message lookup, the product selections, the buff shop's payment and content conversions and
// its content query, and the funds image found by bound texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/common/AppTime.h"
#include "game/masterdata/records/MAppleProduct.h"
#include "game/masterdata/records/MFundsResource.h"
#include "game/masterdata/records/MGoogleProduct.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"

namespace storerecordtest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
using Vantor::Common::AppTime;

// Cells are matched to columns by position alone, so each row must list its cells in the order of
// `columns` and needs one for every column.
MasterTable Table(const char* name, std::vector<std::pair<const char*, const char*>> columns,
                  std::vector<std::vector<Cell>> rows) {
    MasterTable table{name, {}, std::move(rows)};
    for (const auto& [column, type] : columns) table.columns.push_back({column, type});
    return table;
}

// A null cell, which the record getters may treat differently from an empty text or a "0".
const Cell N = std::nullopt;

// Units are looked up here by key. Both language columns get the same text, so the expected units
// do not depend on which language is active.
MasterTable Dictionary() {
    std::vector<std::pair<const char*, const char*>> columns;
    for (const char* c : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
                          "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
                          "memo_max_rows_en"})
        columns.push_back({c, "TEXT"});
    // Twelve cells for the twelve columns above: the key, then the text at content_ja and
    // content_en, and nulls elsewhere. A new column needs a new cell here too.
    auto row = [](const char* key, const char* text) {
        return std::vector<Cell>{key, N, text, N, text, N, N, N, N, N, N, N};
    };
    return Table("m_dictionary", columns, {row("common_unit_coin", "coins"), row("common_unit_item", "pcs")});
}

MasterTable Products(std::vector<std::vector<Cell>> rows) {
    return Table("m_product",
                 {{"id", "INTEGER"},
                  {"name", "TEXT"},
                  {"payment_method", "TEXT"},
                  {"price", "INTEGER"},
                  {"content_type", "TEXT"},
                  {"content_id", "INTEGER"},
                  {"content_quantity", "INTEGER"},
                  {"description", "TEXT"},
                  {"m_product_bonus_id", "INTEGER"},
                  {"start_date", "TEXT"},
                  {"end_date", "TEXT"}},
                 std::move(rows));
}

// Only the cells that the tests vary are parameters. The sale period stays null and the price is a
// fixed 10 gold, so neither explains a difference between two products.
std::vector<Cell> Product(int id, const char* type, Cell contentId, Cell quantity, Cell bonus) {
    return {std::to_string(id), "name", "gold", "10", type, contentId, quantity, "d", bonus, N, N};
}

// The bonus tests parse these same constants to set the clock, so the boundary cases land exactly
// on the period's edges, not a second beside them.
constexpr const char* kBonusStart = "2016-03-01 10:00:00";
constexpr const char* kBonusEnd = "2016-03-08 10:00:00";

// Row 1 is the usable bonus, worth 500. The other rows each spoil the period in one way and carry
// 900 or 700, so a bonus counted by mistake would show in the total, such as 5700 for a product of
// 5000.
MasterTable Bonuses() {
    return Table("m_product_bonus",
                 {{"id", "INTEGER"},
                  {"start_date", "TEXT"},
                  {"end_date", "TEXT"},
                  {"content_type", "TEXT"},
                  {"content_id", "INTEGER"},
                  {"content_quantity", "INTEGER"},
                  {"description", "TEXT"}},
                 {{"1", kBonusStart, kBonusEnd, "coin", N, "500", "bonus"},
                  {"2", "2015-01-01 00:00:00", "2015-02-01 00:00:00", "coin", N, "900", "past"},
                  {"3", "soon", kBonusEnd, "coin", N, "700", "unreadable start"},
                  {"4", kBonusStart, N, "coin", N, "700", "no end"},
                  {"5", kBonusStart, "9999-12-31 23:59:59", "coin", N, "700", "an end past the game's calendar"}});
}

class StoreRecordTest : public masterdatatest::MasterGameWorldTest {};

// The total is content_quantity plus common_content_quantity. A null common quantity counts as 0,
// but a null content quantity is an error even when the common one is set, as in Apple row 3 with
// null and 200.
TEST_F(StoreRecordTest, PurchaseQuantitiesAndUnits) {
    const std::vector<std::pair<const char*, const char*>> apple = {{"id", "INTEGER"},
                                                                    {"product_id", "TEXT"},
                                                                    {"start_date", "TEXT"},
                                                                    {"end_date", "TEXT"},
                                                                    {"is_enable", "INTEGER"},
                                                                    {"name", "TEXT"},
                                                                    {"description", "TEXT"},
                                                                    {"price", "INTEGER"},
                                                                    {"price_sgd", "REAL"},
                                                                    {"price_tier", "INTEGER"},
                                                                    {"alternate_tier", "INTEGER"},
                                                                    {"content_quantity", "INTEGER"},
                                                                    {"common_content_quantity", "INTEGER"}};
    std::vector<std::pair<const char*, const char*>> google = apple;
    // Removes price_tier and alternate_tier, at positions 9 and 10, which the Google table lacks.
    // The positions depend on the order of the list above, so a column inserted before them shifts
    // this range.
    google.erase(google.begin() + 9, google.begin() + 11);
    WriteMasterDatabase(
        {Dictionary(),
         Table("m_apple_product", apple,
               {{"1", "p1", N, N, "1", N, N, "120", "1.5", "1", N, "1000", N},
                {"2", "p2", N, N, "1", N, N, "120", N, "1", N, "1000", "200"},
                {"3", "p3", N, N, "1", N, N, N, N, N, N, N, "200"}}),
         Table("m_google_product", google,
               {{"1", "p1", N, N, "1", N, N, "120", N, "1000", "200"}, {"2", "p2", N, N, "1", N, N, "120", N, N, N}})});
    EXPECT_EQ(MAppleProduct::LoadFromPK(1)->GetTotalQuantity(), 1000);
    // 1000 from content_quantity plus 200 from common_content_quantity.
    EXPECT_EQ(MAppleProduct::LoadFromPK(2)->GetTotalQuantity(), 1200);
    EXPECT_EQ(MGoogleProduct::LoadFromPK(1)->GetTotalQuantity(), 1200);
    // `rfind(prefix, 0) == 0` is a starts-with test: only the exception's type is fixed here, and
    // its message may change freely.
    for (const std::string& thrown : {Thrown([] { MAppleProduct::LoadFromPK(3)->GetTotalQuantity(); }),
                                      Thrown([] { MGoogleProduct::LoadFromPK(2)->GetTotalQuantity(); })})
        EXPECT_EQ(thrown.rfind("System.InvalidOperationException", 0), 0u) << thrown;
    // The unit belongs to the store, not to a row: it is read without a record, from the
    // dictionary's common_unit_item text. That is why the dictionary table is written alongside
    // the products.
    EXPECT_EQ(U(MAppleProduct::GetUnit()), "pcs");
    EXPECT_EQ(U(MGoogleProduct::GetUnit()), "pcs");
}

// The total is the product's own quantity plus the bonus quantity while start < now < end, so 5000
// + 500 = 5500 inside the period and plain 5000 at either edge.
TEST_F(StoreRecordTest, TheBonusCountsOnlyStrictlyInsideItsPeriod) {
    WriteMasterDatabase(
        {Dictionary(), Bonuses(),
         Products({Product(1, "coin", N, "5000", "1"), Product(2, "coin", N, "5000", "2"),
                   Product(3, "coin", N, "5000", "9"), Product(4, "Coin", N, "5000", N), Product(5, "ap", N, N, N)})});
    const auto start = AppTime::Parse(S(kBonusStart));
    const auto end = AppTime::Parse(S(kBonusEnd));
    // One second is the resolution of the dates in the table, so start plus one second is the
    // first whole second at which the bonus counts.
    const AppTime::TimeSpan second(0, 0, 1);
    struct Case {
        const char* name;
        AppTime::DateTimeOffset now;
        int32_t total;
    };
    for (const Case& c : {Case{"before", start - second, 5000}, Case{"at the start", start, 5000},
                          Case{"a second in", start + second, 5500},
                          Case{"a second before the end", end - second, 5500}, Case{"at the end", end, 5000}}) {
        SCOPED_TRACE(c.name);
        // The clock is set before the product is loaded and asked, and it keeps this value until
        // the next call.
        AppTime::set_ServerTime(c.now);
        EXPECT_EQ(MProduct::LoadFromPK(1)->GetTotalQuantity(), c.total);
    }
    // The loop leaves the clock at the end of the period, where even bonus 1 gives nothing. Moving
    // it back inside means the next products stay at 5000 because of their own bonus rows.
    AppTime::set_ServerTime(start + second);
    EXPECT_EQ(MProduct::LoadFromPK(2)->GetTotalQuantity(), 5000);  // a past bonus
    EXPECT_EQ(MProduct::LoadFromPK(3)->GetTotalQuantity(), 5000);  // a bonus id without a row
    // Product 5 has a null content quantity, and without it there is no total to give.
    EXPECT_EQ(Thrown([] { MProduct::LoadFromPK(5)->GetTotalQuantity(); }).rfind("System.InvalidOperationException", 0),
              0u);
    // The unit follows the content type: "coin" takes the common_unit_coin text, while the "Coin"
    // row gets the common_unit_item one because the comparison is case-sensitive.
    EXPECT_EQ(U(MProduct::LoadFromPK(1)->GetUnit()), "coins");
    EXPECT_EQ(U(MProduct::LoadFromPK(4)->GetUnit()), "pcs");  // "Coin" is not "coin"
    // A bonus whose period does not read is no bonus: the coin shop's rows never fail on it.
    WriteMasterDatabase({Dictionary(), Bonuses(),
                         Products({Product(6, "coin", N, "5000", "3"), Product(7, "coin", N, "5000", "4"),
                                   Product(8, "coin", N, "5000", "5")})});
    // The clock still stands one second after kBonusStart, so the start of bonuses 4 and 5 has
    // passed and only their ends can rule them out.
    for (int32_t id : {6, 7, 8}) {
        SCOPED_TRACE(id);
        // The inner check runs inside `Thrown`, so an exception is reported as text against the
        // expected "" for this id and the loop goes on to the next product.
        EXPECT_EQ(Thrown([id] { EXPECT_EQ(MProduct::LoadFromPK(id)->GetTotalQuantity(), 5000); }), "");
    }
}

// Each selection filters by content type, and the buff selection by content id as well: product 4
// is an item too, but its id is 8, so asking for 7 leaves it out.
TEST_F(StoreRecordTest, ProductSelections) {
    WriteMasterDatabase(
        {Products({Product(1, "coin", N, "1", N), Product(2, "item", "7", "1", N), Product(3, "ap", N, "1", N),
                   Product(4, "item", "8", "1", N), Product(5, "item", "7", "2", N), Product(6, "coin", N, "1", N)})});
    // Walks the sequence through its enumerator and joins the ids in the order delivered, so the
    // comparisons check order as well as membership.
    auto ids = [](MasterRecordSequence* sequence) {
        std::string text;
        managed::ForEach<MProduct*>(sequence->GetEnumerator(), [&text](MProduct* p) {
            text += (text.empty() ? "" : ",") + std::to_string(p->get_Id());
        });
        return text;
    };
    EXPECT_EQ(ids(MProduct::GetTimeItemBuffProduct(7)), "2,5");
    EXPECT_EQ(ids(MProduct::GetCoinProduct()), "1,6");
    // The selection goes by the content type "ap", which only product 3 has.
    EXPECT_EQ(ids(MProduct::GetSoulticketProduct()), "3");
}

// Payment and content are stored as texts and converted when a getter is called. Rows 7 and 8
// therefore load normally and fail only when asked for a value that their text does not name.
TEST_F(StoreRecordTest, TheBuffShopConvertsItsTextsAndSelectsByContent) {
    WriteMasterDatabase({Table("m_immediately_content_shop",
                               {{"id", "INTEGER"},
                                {"name", "TEXT"},
                                {"resource_2d_id", "TEXT"},
                                {"description", "TEXT"},
                                {"payment_method", "TEXT"},
                                {"price", "INTEGER"},
                                {"content_type", "TEXT"},
                                {"content_parameter", "TEXT"}},
                               {{"1", "a", "r", "d", "coin", "10", "atk_up", "10"},
                                {"2", "b", "r", "d", "friend_point", "10", "exp_up", "50"},
                                {"3", "c", "r", "d", "coin", "10", "team_battle_point_up", "1"},
                                {"7", "d", "r", "d", "gold", "10", "speed_up", "1"},
                                {"8", "e", "r", "d", N, "10", N, "1"}})});
    using Contents = MImmediatelyContentShop::Contents;
    using Payments = MImmediatelyContentShop::Payments;
    EXPECT_EQ(MImmediatelyContentShop::LoadFromPK(2)->get_Payment(), Payments::FriendPoint);
    EXPECT_EQ(MImmediatelyContentShop::LoadFromPK(3)->get_Content(), Contents::TeamBattlePointUp);
    MImmediatelyContentShop* odd = MImmediatelyContentShop::LoadFromPK(7);
    // The message carries the offending text, the table and the row id, which is what someone
    // needs to find the bad row in the data.
    EXPECT_EQ(Thrown([odd] { odd->get_Payment(); }),
              "MorvaEngine.MorvaException: Invalid payment: gold m_immediately_content_shop:7");
    EXPECT_EQ(Thrown([odd] { odd->get_Content(); }),
              "MorvaEngine.MorvaException: Invalid content: speed_up m_immediately_content_shop:7");
    // A null payment fails like an unknown one instead of falling back to a default member.
    MImmediatelyContentShop* empty = MImmediatelyContentShop::LoadFromPK(8);
    EXPECT_EQ(Thrown([empty] { empty->get_Payment(); }).rfind("MorvaEngine.MorvaException: Invalid payment: ", 0), 0u);

    EXPECT_EQ(U(MImmediatelyContentShop::ConvertContentToStr(Contents::HpUp)), "hp_up");
    // The opposite direction does not throw: a value outside the enumeration becomes the text
    // "unknown".
    EXPECT_EQ(U(MImmediatelyContentShop::ConvertContentToStr(Contents(99))), "unknown");
    auto ids = [](MImmediatelyContentShop::ShopList* list) {
        std::string text;
        for (int32_t i = 0; i < list->Count(); ++i)
            text += (i ? "," : "") + std::to_string(list->get_Item(i)->get_Id());
        return text;
    };
    // Builds the managed list from a braced list, keeping order and repeats so that the query sees
    // exactly what the test wrote.
    auto contents = [](std::initializer_list<Contents> values) {
        auto* list = managed::New<MImmediatelyContentShop::ContentList>();
        for (Contents c : values) list->Add(c);
        return list;
    };
    // Asked for ExpUp, AtkUp and AtkUp again, the query gives rows 1 and 2: a repeated content
    // does not repeat its row, and the order follows the ids, not the request.
    EXPECT_EQ(
        ids(MImmediatelyContentShop::LoadByContent(contents({Contents::ExpUp, Contents::AtkUp, Contents::AtkUp}))),
        "1,2");
    // No contents means no rows, and the query still returns a list that can be counted, not null.
    EXPECT_EQ(ids(MImmediatelyContentShop::LoadByContent(contents({}))), "");
    EXPECT_EQ(ids(MImmediatelyContentShop::LoadByContent(contents({Contents(99)}))), "");
    // The query accepts a managed array as well as a list.
    auto* array = managed::Array<Contents>::New(1);
    (*array)[0] = Contents::TeamBattlePointUp;
    EXPECT_EQ(ids(MImmediatelyContentShop::LoadByContent(array)), "3");
}

// Type and quantity both come in as texts, although the quantity column is an integer. Rows 1 and
// 2 both match coin and 5000, and the row with the smaller id supplies the image.
TEST_F(StoreRecordTest, TheFundsImageIsFoundByBoundTexts) {
    WriteMasterDatabase(
        {Table("m_funds_resource",
               {{"id", "INTEGER"}, {"funds_type", "TEXT"}, {"quantity", "INTEGER"}, {"resource_2d_id", "TEXT"}},
               {{"1", "coin", "5000", "coin_s"}, {"2", "coin", "5000", "coin_s2"}, {"3", "coin", "30000", "coin_l"}})});
    EXPECT_EQ(U(MFundsResource::GetItemResource2dID(S("coin"), S("5000"))), "coin_s");
    EXPECT_EQ(U(MFundsResource::GetItemResource2dID(S("coin"), S("30000"))), "coin_l");
    // The quotes in the last two types must be compared as ordinary characters. Were they read as
    // part of the statement, the OR would match the coin rows and return an image; instead no row
    // matches, the same as for the plain "ap", and the call throws.
    for (const char* type : {"ap", "coin' OR '1'='1", "coin\" OR \"1\"=\"1"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Thrown([type] {
                      MFundsResource::GetItemResource2dID(S(type), S("5000"));
                  }).rfind("System.InvalidOperationException", 0),
                  0u);
    }
}

}  // namespace
}  // namespace storerecordtest
