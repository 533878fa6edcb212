// Gacha, login-bonus, invitation, serial-code and team-battle records: the gacha queries (straight gachas by
// section, a type bound as a value), empty reward slots, campaigns at the bounds of their periods, league
// offsets by rank and the battle orders' keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/AppTime.h"
#include "game/masterdata/records/MBeginnerLoginBonus.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MGachaLayout.h"
#include "game/masterdata/records/MInvite.h"
#include "game/masterdata/records/MInviteMessage.h"
#include "game/masterdata/records/MLoginBonus.h"
#include "game/masterdata/records/MSerialCodeCampaign.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleLoseComment.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamBattleVictoriesPoint.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/records/MTotalLoginBonus.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"

namespace metarecordtest {
namespace {
using gametest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterGameWorldTest;
using masterdatatest::RecordTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Row = masterdatatest::RecordRow;

// Collects the ids in the order the sequence yields them, so a comparison with its result checks
// the order of the records as well as which ones came. T has to be the record type the sequence
// holds, because the elements are taken as T*. The sequence is run to its end, and an empty one
// gives an empty vector.
template <class T>
std::vector<int32_t> Ids(MasterRecordSequence* sequence) {
    // The lambda writes to this vector by reference, which works because ForEach finishes before
    // the function returns.
    std::vector<int32_t> ids;
    managed::ForEach<T*>(sequence->GetEnumerator(), [&ids](T* record) { ids.push_back(record->get_Id()); });
    return ids;
}

// The names listed here are the text columns of the gacha statement. The draw counts are numbers
// and so stay off the list, although the rows below write them as text like other cells. A column
// that a row leaves out is NULL.
SampleData::MasterTable Gachas(const std::vector<Row>& rows) {
    return RecordTable(MGacha::SELECT_STMT,
                       {"memo", "name", "description", "gacha_type", "payment_method", "gacha_content_type",
                        "layout_category", "start_date", "end_date"},
                       rows);
}

class MetaRecordTest : public MasterDataTest {};

TEST_F(MetaRecordTest, StraightGachasAreTheMultiDrawOnesOfTheSameSection) {
    // Each row stands for one case. Gachas 1 and 5 are in "limited" with second draw counts of 10
    // and 5. Gacha 2 draws once, gacha 3 has no second count, and gacha 4 sits in another section.
    // Gacha 5 ended in 2000 and is still expected, so the query does not look at the period. Gacha
    // 6 has a section text with quotes in it.
    WriteMasterDatabase({Gachas({
        {{"id", "1"}, {"layout_category", "limited"}, {"gacha_draw_count_2", "10"}, {"gacha_type", "GACHA_TICKET"}},
        {{"id", "2"}, {"layout_category", "limited"}, {"gacha_draw_count_2", "1"}},
        {{"id", "3"}, {"layout_category", "limited"}},
        {{"id", "4"}, {"layout_category", "normal"}, {"gacha_draw_count_2", "10"}},
        {{"id", "5"}, {"layout_category", "limited"}, {"gacha_draw_count_2", "5"}, {"end_date", "2000-01-01 00:00:00"}},
        {{"id", "6"}, {"layout_category", "limited' OR '1'='1"}, {"gacha_draw_count_2", "2"}},
    })});
    // The argument is a gacha's id, not a section. The query takes the section of that gacha, here
    // "limited", and returns the gachas of that section whose second draw count is above 1. The
    // gacha asked about is part of the answer when it qualifies itself.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetStraightGacha(1)), (std::vector<int32_t>{1, 5}));
    // Gacha 3 has no second draw count and is missing from its own answer, but its section still
    // leads to gachas 1 and 5.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetStraightGacha(3)), (std::vector<int32_t>{1, 5}));
    // Gacha 4 is alone in "normal", so the multi-draw gachas of "limited" must not appear.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetStraightGacha(4)), (std::vector<int32_t>{4}));
    // A section text is a value, never part of the statement.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetStraightGacha(6)), (std::vector<int32_t>{6}));
    // An id without a row is refused by the call itself: the lambda never enumerates the result,
    // yet the exception is raised. A caller therefore has to expect it where the query is made,
    // not in the loop over the records.
    EXPECT_EQ(Thrown([] { MGacha::GetStraightGacha(99); }), "System.ArgumentException: No gacha has the id 99.");

    // The full list filters nothing: the gacha that ended in 2000 and those without a type or a
    // second draw count are all in it.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetGachaList()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ids<MGacha>(MGacha::GetGachaTypeInfo(System::String::New("GACHA_TICKET"))), (std::vector<int32_t>{1}));
    // Pasted into the statement, this text would close the quote and make the condition true for
    // each row, giving six ids. Bound as a value it is compared as a whole with gacha_type, and no
    // row holds it.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetGachaTypeInfo(System::String::New("x' OR '1'='1"))), (std::vector<int32_t>{}));
    // Rows 2 to 6 have a NULL gacha_type. The query does not treat NULL as GACHA_NONE, so asking
    // for that type finds nothing.
    EXPECT_EQ(Ids<MGacha>(MGacha::GetGachaTypeInfo(System::String::New("GACHA_NONE"))), (std::vector<int32_t>{}));
}

TEST_F(MetaRecordTest, EmptyRewardSlotsReadAsNoValue) {
    // The three login bonus tables name the type columns of their five reward slots alike, so one
    // list of text columns serves them all. The ids and amounts of the slots are numbers and are
    // not listed.
    const std::vector<std::string> loginText = {"content1_type", "content2_type", "content3_type", "content4_type",
                                                "content5_type"};
    // Bonus 1 fills its first slot but leaves out the amount, and bonus 2 fills two slots, which
    // gives both a NULL and a set value to read for the same columns. The total login bonus table
    // has columns but no rows, for the lookup that finds nothing.
    WriteMasterDatabase(
        {RecordTable(MLoginBonus::SELECT_STMT, loginText,
                     {{{"id", "1"},
                       {"yyyymm", "202612"},
                       {"need_login_count", "1"},
                       {"content1_type", "coin"},
                       {"content1_id", "0"}},
                      {{"id", "2"},
                       {"yyyymm", "202701"},
                       {"need_login_count", "1"},
                       {"content1_type", "character"},
                       {"content1_id", "12"},
                       {"amount1", "1"},
                       {"content2_type", "coin"},
                       {"content2_id", "0"},
                       {"amount2", "500"}}}),
         RecordTable(MBeginnerLoginBonus::SELECT_STMT, loginText, {{{"id", "3"}, {"need_login_count", "2"}}}),
         RecordTable(MTotalLoginBonus::SELECT_STMT, loginText, {}),
         RecordTable(MInvite::SELECT_STMT,
                     {"start_date", "end_date", "content1_type", "opponent_content1_type", "reward_name"},
                     {{{"id", "1"}, {"content1_type", "coin"}, {"amount1", "100"}, {"opponent_content1_type", "ap"}}}),
         RecordTable(MInviteMessage::SELECT_STMT, {"invite_message"},
                     {{{"id", "4"}, {"m_invite_id", "1"}, {"invite_message", "invite_mail"}}})});

    MLoginBonus* first = MLoginBonus::LoadFromPK(1);
    // A null record has to end the test here, because the next lines dereference it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_Amount1(), 0);  // a NULL first amount is 0
    // The first slot's amount is a plain number, but from the second slot on the id and amount are
    // nullable. An empty slot there is recognised by hasValue being false, not by a 0, which is a
    // real id for "coin".
    EXPECT_FALSE(first->get_Content2Id().hasValue);
    EXPECT_EQ(first->get_Content2Type(), nullptr);
    // The text shows the same difference: Amount1 is printed as 0, while the NULLs of slots 2 to 5
    // leave nothing after the equals sign. Each field ends with a comma, the last one too, so the
    // text closes with ",)".
    EXPECT_EQ(U(first->ToString()),
              "MLoginBonus(Id=1,Yyyymm=202612,NeedLoginCount=1,Content1Type=coin,Content1Id=0,Amount1=0,Content2Type=,"
              "Content2Id=,Amount2=,Content3Type=,Content3Id=,Amount3=,Content4Type=,Content4Id=,Amount4=,"
              "Content5Type=,Content5Id=,Amount5=,)");
    // Amount2 is nullable, so the number is read through its value member; bonus 2 has set it to
    // 500.
    EXPECT_EQ(MLoginBonus::LoadFromPK(2)->get_Amount2().value, 500);
    // LoadAll takes the condition of the query as text. A condition that matches no row gives an
    // empty sequence, and an empty condition gives all the rows, as the next two checks show.
    EXPECT_EQ(Ids<MLoginBonus>(MLoginBonus::LoadAll(System::String::New("yyyymm=202701"))), (std::vector<int32_t>{2}));
    EXPECT_EQ(Ids<MLoginBonus>(MLoginBonus::LoadAll(System::String::New("yyyymm=202001"))), (std::vector<int32_t>{}));
    EXPECT_EQ(Ids<MLoginBonus>(MLoginBonus::LoadAll(System::String::Empty())), (std::vector<int32_t>{1, 2}));
    // The first 48 characters reach just into the name of the first content field. That is enough
    // to see that this record goes from Id straight to NeedLoginCount, without the month that
    // MLoginBonus has between them.
    EXPECT_EQ(U(MBeginnerLoginBonus::LoadFromPK(3)->ToString()).substr(0, 48),
              "MBeginnerLoginBonus(Id=3,NeedLoginCount=2,Conten");
    // The table exists but is empty: a key without a row gives a null record, not an exception.
    EXPECT_EQ(MTotalLoginBonus::LoadFromPK(1), nullptr);

    MInvite* invite = MInvite::LoadFromPK(1);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(U(invite->get_Content1Type()), "coin");
    EXPECT_EQ(invite->get_Amount1(), 100);
    // The opponent's rewards follow the same rule as the login bonus slots: a NULL in the first
    // amount reads as 0, and a NULL in a later one, here the fifth, reads as no value.
    EXPECT_EQ(invite->get_OpponentAmount1(), 0);
    EXPECT_FALSE(invite->get_OpponentAmount5().hasValue);
    const std::string text = U(invite->ToString());
    // Only the part around the opponent's first reward is compared. Its id was left out of the row
    // and is printed as 0, like the amount above.
    EXPECT_NE(text.find(",OpponentContent1Type=ap,OpponentContent1Id=0,"), std::string::npos) << text;
    // 29 is the length of the expected ending, "OpponentPresentDescription=,)". If that text
    // changes, the number has to change with it, or the two sides can no longer be equal.
    EXPECT_EQ(text.substr(text.size() - 29), "OpponentPresentDescription=,)") << text;
    EXPECT_EQ(MInvite::LoadFromPK(2), nullptr);
    EXPECT_EQ(U(MInviteMessage::LoadFromPK(4)->get_InviteMessage()), "invite_mail");
}

// GetRankOffset gives the position of a rank when the leagues are sorted from the highest rank
// down, starting at 0, and -1 when no league has that rank. Each WriteMasterDatabase call replaces
// the rows of the one before, so the three parts of the test do not mix.
TEST_F(MetaRecordTest, LeagueOffsetsFollowTheRankFromTheHighest) {
    const std::vector<std::string> text = {"name", "image_path1", "image_path2", "start_date", "end_date", "memo"};
    WriteMasterDatabase({RecordTable(MTeamBattleLeague::SELECT_STMT, text, {})});
    // With no leagues at all there is no position to give, so the answer is -1, as for an unknown
    // rank.
    EXPECT_EQ(MTeamBattleLeague::GetRankOffset(1), -1);

    // The ids run 10, 11, 12 while the ranks run 2, 3, 1, so an offset counted in id order would
    // not match the expected ones.
    WriteMasterDatabase(
        {RecordTable(MTeamBattleLeague::SELECT_STMT, text,
                     {{{"id", "10"}, {"rank", "2"}}, {{"id", "11"}, {"rank", "3"}}, {{"id", "12"}, {"rank", "1"}}})});
    // Sorted from the top the ranks are 3, 2, 1, which gives the offsets 0, 1 and 2. Ranks 4 and 0
    // lie just above and just below the existing ones and both give -1; they are not moved to the
    // nearest league.
    const std::vector<std::pair<int32_t, int32_t>> cases = {{3, 0}, {2, 1}, {1, 2}, {4, -1}, {0, -1}};
    for (const auto& [rank, offset] : cases) EXPECT_EQ(MTeamBattleLeague::GetRankOffset(rank), offset) << rank;

    // Equal ranks: the one the database returns first.
    WriteMasterDatabase({RecordTable(MTeamBattleLeague::SELECT_STMT, text,
                                     {{{"id", "1"}, {"rank", "5"}},
                                      {{"id", "2"}, {"rank", "2"}},
                                      {{"id", "3"}, {"rank", "2"}},
                                      {{"id", "4"}, {"rank", "1"}}})});
    // The sorted ranks are 5, 2, 2, 1. Rank 2 is found at its first position, 1.
    EXPECT_EQ(MTeamBattleLeague::GetRankOffset(2), 1);
    // Both leagues of rank 2 take up a position, so rank 1 comes at 3 and not at 2: the offset
    // counts leagues, not different ranks.
    EXPECT_EQ(MTeamBattleLeague::GetRankOffset(1), 3);
}

TEST_F(MetaRecordTest, TeamBattleRecordsReadTheirRowsAndOrdersNameTheirShortKeys) {
    // Order 1 has a description that ends in a space, order 2 has none, and order 5 has an id past
    // the tactics checked by name. In the other tables, cells are set only where a check below
    // needs them.
    WriteMasterDatabase(
        {RecordTable(
             MTeamBattleOrder::SELECT_STMT, {"icon", "name", "description", "bonus_type", "memo"},
             {{{"id", "1"}, {"description", "order_Attack "}, {"bonus_param", "10"}}, {{"id", "2"}}, {{"id", "5"}}}),
         RecordTable(MTeamBattle::SELECT_STMT,
                     {"successive_defeats_present_description", "successive_defeats_content1_type",
                      "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                     {{{"id", "1"},
                       {"daily_free_battle_count", "5"},
                       {"successive_defeats_content1_type", "coin"},
                       {"successive_defeats_content1_amount", "1000"}}}),
         RecordTable(MTeamBattleLoseComment::SELECT_STMT, {"lose_reason", "reason_param", "memo"},
                     {{{"id", "3"}, {"character_theater_id", "9012"}}}),
         RecordTable(MTeamBattleVictoriesPoint::SELECT_STMT, {"victory_type", "memo"},
                     {{{"id", "1"}, {"victory_type", "successive"}, {"victory_count", "3"}, {"add_point", "5"}}}),
         RecordTable(MTeamCombatPowerImage::SELECT_STMT, {"image_path"},
                     {{{"id", "1"}, {"power", "10000"}, {"image_path", "power_2"}}}),
         RecordTable(MTeamBattleLeague::SELECT_STMT, {"name"}, {{{"id", "1"}, {"rank", "1"}}})});
    // The short key is the description with "_short" appended. The description is not trimmed
    // first, so the space at its end stays inside the key.
    EXPECT_EQ(U(MTeamBattleOrder::LoadFromPK(1)->get_DescriptionShort()), "order_Attack _short");
    // A NULL description counts as empty text here, so the key is the bare suffix and nothing is
    // thrown.
    EXPECT_EQ(U(MTeamBattleOrder::LoadFromPK(2)->get_DescriptionShort()), "_short");
    // The rows are keyed by their tactics; an id beyond them passes through as its number.
    EXPECT_EQ(MTeamBattleOrder::LoadFromPK(1)->get_Tactics(), Vantor::Menus::TeamBattle::BattleTactics::Attack);
    EXPECT_EQ(MTeamBattleOrder::LoadFromPK(2)->get_Tactics(), Vantor::Menus::TeamBattle::BattleTactics::Guard);
    // The enum value is made from the id without a range check. Code that switches on the tactics
    // therefore has to cope with numbers that have no name, such as 5.
    EXPECT_EQ(int32_t(MTeamBattleOrder::LoadFromPK(5)->get_Tactics()), 5);

    MTeamBattle* rules = MTeamBattle::LoadFromPK(1);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->get_DailyFreeBattleCount(), 5);
    EXPECT_EQ(rules->get_SuccessiveDefeatsContent1Amount(), 1000);
    // Only the first of the successive-defeat rewards was filled in. The later ones give no value
    // for their numbers and a null pointer for their type text.
    EXPECT_FALSE(rules->get_SuccessiveDefeatsContent2Id().hasValue);
    EXPECT_FALSE(rules->get_SuccessiveDefeatsContent3Amount().hasValue);
    EXPECT_EQ(rules->get_SuccessiveDefeatsContent2Type(), nullptr);
    EXPECT_EQ(MTeamBattleLoseComment::LoadFromPK(3)->get_CharacterTheaterId(), 9012);
    EXPECT_EQ(MTeamBattleVictoriesPoint::LoadFromPK(1)->get_AddPoint(), 5);
    EXPECT_EQ(U(MTeamCombatPowerImage::LoadFromPK(1)->ToString()),
              "MTeamCombatPowerImage(Id=1,Power=10000,ImagePath=power_2,)");

    // No row: no record, for every one of them.
    EXPECT_EQ(MTeamBattle::LoadFromPK(7), nullptr);
    EXPECT_EQ(MTeamBattleLeague::LoadFromPK(7), nullptr);
    EXPECT_EQ(MTeamBattleLoseComment::LoadFromPK(7), nullptr);
    EXPECT_EQ(MTeamBattleOrder::LoadFromPK(7), nullptr);
    EXPECT_EQ(MTeamBattleVictoriesPoint::LoadFromPK(7), nullptr);
    EXPECT_EQ(MTeamCombatPowerImage::LoadFromPK(7), nullptr);
}

class ShopTheaterAndMonthTest : public MasterGameWorldTest {};

TEST_F(ShopTheaterAndMonthTest, ViewableTheatersHoldStrictlyInPeriodAndWindowAndMonthsAreBound) {
    using managed::corlib::DateTime;
    using managed::corlib::DateTimeKind;
    // 03:00 UTC in a UTC device zone: the current time of day is 03:00.
    SetDeviceClock(DateTime(2015, 7, 1, 3, 0, 0, DateTimeKind::Utc));
    // start and end are the period of the theater, while from and to are the limits of its daily
    // window. Only the time of day of the limits counts: their date, 2015-01-01, lies months
    // before the current day and does not keep row 1 out.
    const auto row = [](const char* id, const char* start, const char* end, const char* from, const char* to) {
        return Row{{"id", id},
                   {"character_theater_id", "9000"},
                   {"start_date", start},
                   {"end_date", end},
                   {"repeat_count", "1"},
                   {"limited_start_time", from},
                   {"limited_end_time", to}};
    };
    // It is 03:00. Row 1's window is read at +9 as 02:00 to 04:00 and holds that time; converted
    // to UTC it would be 17:00 to 19:00 and the row would drop out. Rows 2 and 3 start at this
    // very moment and are left out, as both comparisons are strict. Row 4 would need a time after
    // 22:00 and before 04:00, which no time of day meets. Row 6 ended the day before.
    WriteMasterDatabase(
        {RecordTable(
             MShopTheater::SELECT_STMT,
             {"memo", "start_date", "end_date", "reset_time", "limited_start_time", "limited_end_time"},
             {row("1", "2015-06-01T00:00:00+00:00", "2015-08-01T00:00:00+00:00", "2015-01-01T02:00:00+09:00",
                  "2015-01-01T04:00:00+09:00"),
              // The period starts exactly now.
              row("2", "2015-07-01T03:00:00+00:00", "2015-08-01T00:00:00+00:00", "2015-01-01T02:00:00+09:00",
                  "2015-01-01T04:00:00+09:00"),
              // The daily window starts exactly now.
              row("3", "2015-06-01T00:00:00+00:00", "2015-08-01T00:00:00+00:00", "2015-01-01T03:00:00+09:00",
                  "2015-01-01T04:00:00+09:00"),
              // A window across midnight is never open.
              row("4", "2015-06-01T00:00:00+00:00", "2015-08-01T00:00:00+00:00", "2015-01-01T22:00:00+09:00",
                  "2015-01-01T04:00:00+09:00"),
              // Unreadable dates are left out.
              row("5", "soon", "2015-08-01T00:00:00+00:00", "2015-01-01T02:00:00+09:00", "2015-01-01T04:00:00+09:00"),
              row("6", "2015-06-01T00:00:00+00:00", "2015-06-30T00:00:00+00:00", "2015-01-01T02:00:00+09:00",
                  "2015-01-01T04:00:00+09:00")}),
         RecordTable(MLoginBonus::SELECT_STMT, {"content1_type"},
                     {{{"id", "1"}, {"yyyymm", "201507"}, {"need_login_count", "1"}},
                      {{"id", "2"}, {"yyyymm", "201508"}, {"need_login_count", "1"}},
                      {{"id", "3"}, {"yyyymm", "201507"}, {"need_login_count", "2"}}})});
    std::vector<int32_t> viewable;
    auto* list = MShopTheater::LoadViewableTheater();
    for (int32_t i = 0; i < list->get_Count(); ++i) viewable.push_back(list->get_Item(i)->get_Id());
    // The limits' times of day are read at the in-game offset (+9), the current one at the device's.
    EXPECT_EQ(viewable, (std::vector<int32_t>{1}));
    // The month is one number, year and month together. 201507 finds both of its bonuses, whatever
    // their login counts, and the row of 201508 between them is skipped. A month without rows
    // gives an empty sequence.
    EXPECT_EQ(Ids<MLoginBonus>(MLoginBonus::LoadByMonth(201507)), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Ids<MLoginBonus>(MLoginBonus::LoadByMonth(201509)), (std::vector<int32_t>{}));
}

class SerialCampaignTest : public MasterGameWorldTest {};

TEST_F(SerialCampaignTest, ActiveCampaignsIncludeBothBoundsOfTheirPeriod) {
    using Vantor::Common::AppTime;
    // Campaigns are compared with the server time, so that is what the test sets, and not the
    // device clock. The moment is 12:00 at +9, which is 03:00 UTC.
    AppTime::set_ServerTime(AppTime::Parse(System::String::New("2026-06-01T12:00:00+09:00")));
    // Builds a row that differs from the others in its id, title and period; the columns it does
    // not name stay NULL.
    auto campaign = [](const char* id, const char* start, const char* end) {
        return Row{{"id", id}, {"title", std::string("title_") + id}, {"start_date", start}, {"end_date", end}};
    };
    // Campaign 2 ends at 03:00 UTC, which is the same instant as 12:00 at +9, so the bounds have
    // to be compared as moments and not as texts or local times. Campaigns 3 and 4 miss the
    // current time by one second on either side. Campaign 5 has already ended and not yet started,
    // so it fails both bounds.
    WriteMasterDatabase({RecordTable(
        MSerialCodeCampaign::SELECT_STMT, {"title", "search_class", "start_date", "end_date", "memo"},
        {campaign("1", "2026-06-01T12:00:00+09:00", "2026-07-01T00:00:00+09:00"),  // starts now
         campaign("2", "2026-05-01T00:00:00+09:00", "2026-06-01T03:00:00+00:00"),  // ends now, another offset
         campaign("3", "2026-05-01T00:00:00+09:00", "2026-06-01T11:59:59+09:00"),  // ended a second ago
         campaign("4", "2026-06-01T12:00:01+09:00", "2026-07-01T00:00:00+09:00"),  // starts in a second
         campaign("5", "2026-07-01T00:00:00+09:00", "2026-05-01T00:00:00+09:00"),  // ends before it starts
         campaign("6", "2020-01-01T00:00:00+09:00", "2099-01-01T00:00:00+09:00")})});
    std::vector<int32_t> ids;
    for (MSerialCodeCampaign* active : *MSerialCodeCampaign::ActiveList()) ids.push_back(active->get_Id());
    // Campaigns 1 and 2 touch the current time with one bound each and are kept, so both
    // comparisons include equality, unlike those of the shop theaters above.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 6}));

    // A campaign whose period does not read is left out; the others stay and the list never fails.
    WriteMasterDatabase(
        {RecordTable(MSerialCodeCampaign::SELECT_STMT, {"title", "search_class", "start_date", "end_date", "memo"},
                     {campaign("6", "2020-01-01T00:00:00+09:00", "2099-01-01T00:00:00+09:00"),
                      campaign("7", "soon", "2099-01-01T00:00:00+09:00"),
                      campaign("8", "2020-01-01T00:00:00+09:00", "9999-12-31T23:59:59-14:00"),
                      campaign("9", "2020-01-01T00:00:00+09:00", "2099-01-01T00:00:00+09:00")})});
    // The ids of the first list are still in the vector, and the loop below appends to it.
    ids.clear();
    // Thrown gives an empty text when nothing is raised. The loop runs inside it, so an exception
    // would count whether it came from building the list or from going through it.
    EXPECT_EQ(Thrown([&ids] {
                  for (MSerialCodeCampaign* active : *MSerialCodeCampaign::ActiveList())
                      ids.push_back(active->get_Id());
              }),
              "");
    // The start of campaign 7 is no date. The end of campaign 8 is well formed, but at -14:00 it
    // falls at 13:59:59 UTC on 1 January of the year 10000, past the last date a DateTime can
    // hold. Campaign 9 comes after both, which shows that the reading goes on past a bad row.
    EXPECT_EQ(ids, (std::vector<int32_t>{6, 9}));
}

}  // namespace
}  // namespace metarecordtest
