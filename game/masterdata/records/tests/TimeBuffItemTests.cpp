// Time-buff offers made from the buff shop's exp-up rows (names keeping the duration placeholder, image
// ids padded to four digits, durations in minutes), the shared increase constant, and the running buff
// as the server reports it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/List.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace timebufftest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using Vantor::Model::TimeBuffItemModel;
using Vantor::Model::UsedTimeBuffItemModel;
using Vantor::Model::Orvels::MImmediatelyContentShop;
using Cell = std::optional<std::string>;
// An absent cell, used below for columns a row leaves NULL.
const Cell N = std::nullopt;

// Each row sets the Japanese and the English column to the same text, so the expected names hold
// whichever of the two languages is read. Cells are matched to columns by position: the twelve
// cells of the lambda must follow the order of the twelve column names.
MasterTable BuffDictionary() {
    MasterTable table{"m_dictionary", {}, {}};
    for (const char* c : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
                          "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
                          "memo_max_rows_en"})
        table.columns.push_back({c, "TEXT"});
    auto row = [](const char* key, const char* text) {
        return std::vector<Cell>{key, N, text, N, text, N, N, N, N, N, N, N};
    };
    table.rows = {row("buff_exp_name", "EXP up for {time}"), row("buff_exp_text", "More experience")};
    return table;
}

// Rows come as plain cells in the column order listed here, so a new column needs a new cell in
// the rows of the tests and in ExpUp.
MasterTable Shop(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_immediately_content_shop", {}, std::move(rows)};
    for (const auto& [column, type] : std::vector<std::pair<const char*, const char*>>{{"id", "INTEGER"},
                                                                                       {"name", "TEXT"},
                                                                                       {"resource_2d_id", "TEXT"},
                                                                                       {"description", "TEXT"},
                                                                                       {"payment_method", "TEXT"},
                                                                                       {"price", "INTEGER"},
                                                                                       {"content_type", "TEXT"},
                                                                                       {"content_parameter", "TEXT"}})
        table.columns.push_back({column, type});
    return table;
}

// The name and description are dictionary keys of BuffDictionary, not display texts. The price is
// fixed at 50, and the resource is a Cell so that a test can pass N for a NULL image id.
std::vector<Cell> ExpUp(const char* id, Cell resource, const char* minutes, const char* payment = "coin") {
    return {id, "buff_exp_name", resource, "buff_exp_text", payment, "50", "exp_up", minutes};
}

// Without the rate the table still exists but has no rows, so reading the rate fails on the
// missing name and not on a missing table.
MasterTable Constants(bool withRate) {
    MasterTable table{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    if (withRate) table.rows.push_back({"exp_up_buff_item.increased_percentage", "20", N});
    return table;
}

class TimeBuffItemTest : public masterdatatest::MasterGameWorldTest {};

// Row 5 is an attack buff and must vanish from the list, leaving ids 4, 6, 8 and 9. The image ids
// cover the padding: "7" becomes "0007", "012" becomes "0012", "0123" already has four digits, and
// "12345" is longer and must not be cut. Row 6 also shows that a duration of zero minutes is still
// an offer.
TEST_F(TimeBuffItemTest, OffersAreTheExpUpRowsInTableOrder) {
    WriteMasterDatabase({BuffDictionary(), Constants(true),
                         Shop({ExpUp("4", "7", "30"),
                               {"5", "x", "1", "x", "coin", "10", "atk_up", "5"},
                               ExpUp("6", "0123", "0", "friend_point"),
                               ExpUp("8", "12345", "90"),
                               ExpUp("9", "012", "15")})});
    TimeBuffItemModel::ItemList* items = TimeBuffItemModel::LoadAll();
    struct Expected {
        int32_t id;
        const char* resource;
        int64_t minutes;
        TimeBuffItemModel::Payments payment;
    } expected[] = {{4, "0007", 30, TimeBuffItemModel::Payments::Coin},
                    {6, "0123", 0, TimeBuffItemModel::Payments::FriendPoint},
                    {8, "12345", 90, TimeBuffItemModel::Payments::Coin},
                    {9, "0012", 15, TimeBuffItemModel::Payments::Coin}};
    // An assertion and not an expectation, because the loop indexes four items and must not run on
    // a shorter list.
    ASSERT_EQ(items->Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        TimeBuffItemModel* item = (*items)[i];
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(item->get_Id(), expected[i].id);
        EXPECT_EQ(U(item->get_Resource2dId()), expected[i].resource);
        // A tick is 100 nanoseconds, so a second has 10,000,000 of them: 30 minutes give 30 * 60 *
        // 10,000,000 = 18,000,000,000 ticks.
        EXPECT_EQ(item->get_EffectTime().ticks, expected[i].minutes * 60 * 10000000LL);
        EXPECT_EQ(item->get_Payment(), expected[i].payment);
        EXPECT_EQ(item->get_Price(), 50);
        EXPECT_EQ(U(item->get_Name()), "EXP up for {0}");  // the screens fill the duration in later
        EXPECT_EQ(U(item->get_Description()), "More experience");
    }
    EXPECT_EQ(TimeBuffItemModel::get_IncreasedRate(), 20);
}

// Five rows, of which just row 9 can become an offer: row 5 has another content type, row 6 an
// image id that is no number, row 7 a NULL image id and row 8 a duration that is no number.
TEST_F(TimeBuffItemTest, UnfitRowsFailAndAreLeftOutOfTheOffersAndAMissingConstantFails) {
    WriteMasterDatabase({BuffDictionary(), Constants(false),
                         Shop({{"5", "x", "1", "x", "coin", "10", "atk_up", "5"},
                               ExpUp("6", "abc", "30"),
                               ExpUp("7", N, "30"),
                               ExpUp("8", "0007", "half"),
                               ExpUp("9", "0007", "30")})});
    // Loading by primary key reaches row 5 without the exp-up filter of the offers, so the
    // constructor itself has to refuse the type.
    EXPECT_EQ(Thrown([] { managed::New<TimeBuffItemModel>(MImmediatelyContentShop::LoadFromPK(5)); }),
              "MorvaEngine.MorvaException: TimeBuffItemModel couldn't be instantiated by type:atk_up");
    for (int32_t id : {6, 7, 8}) {
        EXPECT_NE(Thrown([id] { managed::New<TimeBuffItemModel>(MImmediatelyContentShop::LoadFromPK(id)); }), "") << id;
    }
    // The control case: the same route succeeds for a well-formed row, so the failures above come
    // from the cells and not from the way the rows are loaded.
    EXPECT_EQ(U(managed::New<TimeBuffItemModel>(MImmediatelyContentShop::LoadFromPK(9))->get_Resource2dId()), "0007");
    // The offers leave the rows they cannot make out (the query keeps only exp-up rows), said once.
    TakeLoggerLines();
    // The direct constructions above may have logged too; the log is emptied before this point so
    // that the count below covers LoadAll alone.
    TimeBuffItemModel::ItemList* items = nullptr;
    EXPECT_EQ(Thrown([&] { items = TimeBuffItemModel::LoadAll(); }), "");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ((*items)[0]->get_Id(), 9);
    // Rows 6, 7 and 8 are all left out, yet one warning is expected, and it names the first of
    // them, row 6.
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("an experience boost of the shop left out: resource_2d_id of m_immediately_content_shop "
                               "row 6 is no decimal integer: \"abc\""),
              std::string::npos)
        << warnings[0];
    // A missing rate is an exception, unlike an unfit row, which merely shortens the list.
    EXPECT_EQ(Thrown([] { TimeBuffItemModel::get_IncreasedRate(); }),
              "MorvaEngine.MorvaException: Constant \"exp_up_buff_item.increased_percentage\" is not found.");
}

// The sample's own tables: every exp-up row must make an offer the shop can show (one for coins, a longer one for
// friend points).
TEST_F(TimeBuffItemTest, TheSampleShopOffersItsExpUpBuffs) {
    std::vector<MasterTable> tables;
    std::string error;
    // Stops here with the reader's own message if the sample tables can't be read, since the
    // checks below would then say nothing about the buffs.
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    WriteMasterDatabase(tables);
    TimeBuffItemModel::ItemList* items = TimeBuffItemModel::LoadAll();
    ASSERT_EQ(items->Count(), 2);
    struct Offer {
        int64_t minutes;
        int32_t price;
        TimeBuffItemModel::Payments payment;
    };
    // In table order, which the loop below relies on when it pairs offers with items by index.
    const Offer offers[] = {{30, 50, TimeBuffItemModel::Payments::Coin},
                            {90, 200, TimeBuffItemModel::Payments::FriendPoint}};
    for (int32_t i = 0; i < 2; ++i) {
        TimeBuffItemModel* item = (*items)[i];
        EXPECT_EQ(U(item->get_Resource2dId()), "0007") << i;
        EXPECT_EQ(item->get_EffectTime().ticks, offers[i].minutes * 60 * 10000000LL) << i;
        EXPECT_EQ(item->get_Price(), offers[i].price) << i;
        EXPECT_EQ(item->get_Payment(), offers[i].payment) << i;
        EXPECT_EQ(U(item->get_Name()), "Experience up ({0})") << i;
    }
    EXPECT_EQ(TimeBuffItemModel::get_IncreasedRate(), 20);
}

TEST_F(TimeBuffItemTest, TheRunningBuffDefaultsToAnExpiryLongPast) {
    using Vantor::Common::AppTime;
    using Vantor::Common::Api::JsonReader;
    // Lets exceptions through, so the malformed inputs at the end can be checked with the same
    // helper.
    auto read = [](const char* json) { return managed::New<UsedTimeBuffItemModel>(managed::New<JsonReader>(S(json))); };
    UsedTimeBuffItemModel* running = read(R"({"expired_at":"2015-07-01T12:00:00+09:00","using_now":true})");
    EXPECT_TRUE(running->get_IsEnabled());
    // Noon at +09:00 is 03:00 UTC on 1 July 2015, which is 1435719600; ignoring the offset would
    // give a value 32400 seconds larger.
    EXPECT_EQ(AppTime::ToUnixTime(running->get_ExpirationDate()), 1435719600);
    UsedTimeBuffItemModel* none = read("{}");
    EXPECT_FALSE(none->get_IsEnabled());
    // This is 1900-01-01 00:00:00 UTC, a negative Unix time, so the default must survive
    // conversion of dates before 1970.
    EXPECT_EQ(AppTime::ToUnixTime(none->get_ExpirationDate()), -2208988800LL);
    EXPECT_TRUE(AppTime::IsBefore(none->get_ExpirationDate()));
    // The default carries the in-game offset as well as the right instant; comparing Unix times
    // alone would not notice a different offset.
    EXPECT_EQ(none->get_ExpirationDate().Offset().ticks, AppTime::InGameTimeOffset().ticks);
    // One input has an unreadable date, the other is an array where an object is needed. Searching
    // with rfind from position 0 tests for a prefix, so the message after the exception type is
    // free to differ.
    for (const char* bad : {R"({"expired_at":"soon"})", "[]"})
        EXPECT_EQ(Thrown([&] { read(bad); }).rfind("System.FormatException", 0), 0u) << bad;
}

}  // namespace
}  // namespace timebufftest
