/*
 * Reads the league's master rows on first use and answers the screens' questions from them. The
 * three tables and the s_loaded flag are shared by the whole file, so a reader goes through
 * EnsureLeagueTablesLoaded before touching them. The calendar answers all come from
 * LeagueNextMondayAt, which turns the in-game clock and one hour of the master row into a date;
 * get_IsSummaryTime then compares hours taken from those dates.
 */
#include "game/menus/team-battle/TeamBattleCommon.h"

#include <string>

#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Menus::TeamBattle {
namespace {
using Model::Orvels::MTeamBattle;
using Model::Orvels::MTeamBattleOrder;
using Model::Orvels::MTeamCombatPowerImage;
using DateTimeOffset = TeamBattleCommon::DateTimeOffset;
using PowerList = System::Collections::Generic::List<MTeamCombatPowerImage*>;
using OrderList = System::Collections::Generic::List<MTeamBattleOrder*>;

managed::StaticRoot<PowerList> s_powerTable{managed::StaticImage::Game};
managed::StaticRoot<MTeamBattle> s_teamBattleInfo{managed::StaticImage::Game};
managed::StaticRoot<OrderList> s_battleOrders{managed::StaticImage::Game};
// A separate flag, because a null s_teamBattleInfo is also the result of a finished load that
// found no row.
bool s_loaded = false;

// Copies the rows in the order the enumerator gives them; GetAttackPowerSpriteName depends on that
// order.
template <class Row, class ListT>
ListT* LeagueRows() {
    auto* rows = managed::New<ListT>();
    managed::ForEach<Row*>(Row::LoadAll(System::String::Empty())->GetEnumerator(), [rows](Row* row) {
        rows->Add(row);
        return true;
    });
    return rows;
}

// The static initialiser's loads, once per run.
void EnsureLeagueTablesLoaded() {
    if (s_loaded) return;
    s_powerTable = LeagueRows<MTeamCombatPowerImage, PowerList>();
    MTeamBattle* first = nullptr;
    managed::ForEach<MTeamBattle*>(MTeamBattle::LoadAll(System::String::Empty())->GetEnumerator(),
                                   [&first](MTeamBattle* row) {
                                       first = row;
                                       // Returning false ends the walk after one row; an empty
                                       // table leaves `first` null.
                                       return false;
                                   });
    s_teamBattleInfo = first;
    s_battleOrders = LeagueRows<MTeamBattleOrder, OrderList>();
    // Set last, so a load that throws leaves the flag false and the next caller reads the tables
    // again.
    s_loaded = true;
}

// Throws instead of returning null, since the next-time getters have no empty date to give back.
// get_IsSummaryTime tests the row itself first and so returns false.
MTeamBattle* LeagueCalendar() {
    MTeamBattle* info = TeamBattleCommon::get_BattleInfo();
    if (info == nullptr) managed::ThrowNew<System::InvalidOperationException>("no team-battle master row");
    return info;
}

// The coming Monday at `hour` (today while the summary period runs), in the in-game clock's offset.
DateTimeOffset LeagueNextMondayAt(MTeamBattle* info, int32_t hour) {
    const DateTimeOffset now = Vantor::Common::AppTime::get_InGameTimeNow();
    const int32_t dow = int32_t(now.GetDayOfWeek());
    // Sunday counts as 0 and Monday as 1, so Tuesday gives 6, Saturday 2 and Monday 7; Sunday's 8
    // is cut to 1.
    int32_t days = 8 - dow;
    if (days == 8) days = 1;
    const int32_t nowHour = now.Hour();
    // With an end hour of 5 and a start hour of 12, Monday 09:00 gives 7 - 7 = 0 days, which is
    // today. From 12:00 the result is a week ahead again.
    if (now.GetDayOfWeek() == managed::corlib::DayOfWeek::Monday && info->get_BattleEndHour() <= nowHour &&
        nowHour < info->get_BattleStartHour())
        days -= 7;
    const DateTimeOffset day = now.AddDays(days);
    return DateTimeOffset(day.Year(), day.Month(), day.Day(), hour, 0, 0, day.Offset());
}

}  // namespace

MTeamBattle* TeamBattleCommon::get_BattleInfo() {
    EnsureLeagueTablesLoaded();
    return s_teamBattleInfo.Get();
}

MTeamBattleOrder* TeamBattleCommon::GetBattleOrder(BattleTactics order) {
    EnsureLeagueTablesLoaded();
    for (MTeamBattleOrder* row : *s_battleOrders.Get())
        if (row != nullptr && row->get_Id() == int32_t(order)) return row;
    return nullptr;
}

System::String* TeamBattleCommon::GetAttackPowerSpriteName(int32_t power) {
    EnsureLeagueTablesLoaded();
    System::String* name = System::String::Empty();
    // There is no early exit, so the last match in table order wins. With rows at 0, 1000 and
    // 5000, a power of 3000 takes the image of the 1000 row.
    for (MTeamCombatPowerImage* row : *s_powerTable.Get())
        if (row != nullptr && row->get_Power() <= power) name = row->get_ImagePath();
    return name;
}

DateTimeOffset TeamBattleCommon::NextDay(DateTimeOffset time) {
    // The day is added before the time is cut off, so month and year ends roll over: 31 January
    // 15:00 becomes 1 February 00:00.
    const DateTimeOffset next = time.AddDays(1);
    return DateTimeOffset(next.Year(), next.Month(), next.Day(), 0, 0, 0, next.Offset());
}

bool TeamBattleCommon::get_IsSummaryTime() {
    MTeamBattle* info = get_BattleInfo();
    if (info == nullptr) return false;
    const DateTimeOffset now = Vantor::Common::AppTime::get_InGameTimeNow();
    const int32_t hour = now.Hour();
    // Just the hours of the two dates matter here, and they equal the master row's end and start
    // hours whatever day the dates fall on. The end hour is inside the period, the start hour
    // outside.
    return now.GetDayOfWeek() == managed::corlib::DayOfWeek::Monday && hour >= get_NextSummaryTime().Hour() &&
           hour < get_NextBattleStartTime().Hour();
}

DateTimeOffset TeamBattleCommon::get_NextSummaryTime() {
    MTeamBattle* info = LeagueCalendar();
    return LeagueNextMondayAt(info, info->get_BattleEndHour());
}

DateTimeOffset TeamBattleCommon::get_NextBattleStartTime() {
    MTeamBattle* info = LeagueCalendar();
    return LeagueNextMondayAt(info, info->get_BattleStartHour());
}

System::String* TeamBattleCommon::LeagueRankToRankName(int32_t rank) {
    if (rank < 1 || rank > 9) return System::String::Empty();
    // Indexed by rank % 3: rank 4 gives 1 and B, rank 5 gives 2 and A, rank 6 gives 0 and S.
    static const char* const kGrades[] = {"S", "B", "A"};
    return System::String::New(kGrades[rank % 3]);
}

void TeamBattleCommon::ShowSummaryModePopup() {
    auto* home = managed::NewDelegate<System::Action>([] {
        Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::MyPage, nullptr, nullptr,
                                                                false);
    });
    Vantor::Common::CommonPopup::get_Instance()->Open(
        I18n::GetMessage("ui_teambattle_endofbattle_caption"), I18n::GetMessage("ui_teambattle_endofbattle_message"),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_to_home"), home,
                                                  Vantor::Common::ButtonSoundType::None),
        false);
}

void TeamBattleCommon::ResetForTests() {
    // Clearing the flag is what causes the next read; the pointers are dropped with it so no old
    // row is kept.
    s_loaded = false;
    s_powerTable = nullptr;
    s_teamBattleInfo = nullptr;
    s_battleOrders = nullptr;
}

MORVA_BIND(TeamBattleCommon) {
    constexpr uint32_t kStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
    MORVA_GETTER(BattleInfo, kStatic);
    MORVA_METHOD(GetBattleOrder, kStatic).Params("order");
    MORVA_METHOD(GetAttackPowerSpriteName, kStatic).Params("power");
    MORVA_GETTER(IsSummaryTime, kStatic);
    MORVA_METHOD(LeagueRankToRankName, kStatic).Params("rank");
    MORVA_METHOD(ShowSummaryModePopup, kStatic);
}

}  // namespace Vantor::Menus::TeamBattle
