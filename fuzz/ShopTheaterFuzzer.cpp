// The shop's daily theater counts and its ticket end dates from hostile input: up to four m_shop_theater rows
// (period dates, repeat count, reset time of day, daily window), each theater's stored play count and stored reset
// moment (texts as a damaged preference may hold them), the device clock and zone, and up to three ticket gachas'
// end dates. Every viewable theater goes through the daily reset check; each ticket through its end-date text and
// the label's ten-year rule. Checked: no managed exception escapes, a count is either kept or reset to 0, and a
// reset moment stored after the check always reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/common/AppTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/shop/ShopTicketViews.h"
#include "game/menus/shop/ShopViews.h"
#include "game/model/ShopModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/TimeZone.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;
using System::String;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Menus::Shop::ShopView;
using Vantor::Model::Orvels::MShopTheater;

// Runs the shop's theater and ticket code at a chosen moment and zone against rows and preferences
// taken from one run of input bytes. WriteMaster stores the rows and returns how many there are;
// since ids count up from 1, Run needs just those two numbers to write matching preferences and
// build matching tickets. The database, the clock, the local zone and the preferences outlive an
// input, so Run sets the clock and zone and overwrites the preferences it uses before it calls
// game code.
fuzzsupport::SampleMaster s_master;
using Bytes = fuzzsupport::FuzzBytes;
using Row = fuzzsupport::SampleRow;
using fuzzsupport::FillSampleTable;
// StartWorld hands out this clock's address, so it has to live as long as the process. The moment
// given here is replaced at the start of each Run.
managed::corlib::ManualClock s_clock(DateTime(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc));

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_shop_theater: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // Installed after the world has started, so that this clock is the one in place whatever
        // the start itself sets up.
        managed::corlib::Clock::SetClock(&s_clock);
        std::string error;
        if (!s_master.Start(error)) Fault(error);
        return true;
    }();
    (void)started;
}

// Two of the texts lie one second apart around 04:00:00 on 1 June 2026, a time of day that
// TimeOfDay also offers, so a period can begin or end right at a reset. 30 February has the right
// shape but is no real day.
std::string Date(Bytes& in) {
    static const char* kDates[] = {"2020-01-01 00:00:00", "2099-12-31 23:59:59", "2026-06-01 04:00:00",
                                   "2026-06-01 03:59:59", "not a date",          "",
                                   "2026-02-30 00:00:00", "0001-01-01 00:00:00"};
    return kDates[in.Next() % 8];
}
// Holds both ends of a day, the first value past it, a negative time and texts without the usual
// three parts.
std::string TimeOfDay(Bytes& in) {
    static const char* kTimes[] = {"04:00:00", "00:00:00", "23:59:59", "24:00:00", "4", "", "-01:00:00", "x"};
    return kTimes[in.Next() % 8];
}
// Mixes slashed dates with and without an offset, an ISO form, the limits of the calendar and a
// text of the right shape whose month and day do not exist.
std::string StoredMoment(Bytes& in) {
    static const char* kStored[] = {
        "",        "2026/06/01 04:00:00", "2026/05/31 04:00:00 +09:00", "2026-06-01T04:00:00.0000000+09:00",
        "garbage", "9999/12/31 23:59:59", "0001/01/01 00:00:00",        "2026/13/45 99:99:99"};
    return kStored[in.Next() % 8];
}

// Both counts are set before the write, so they describe stored rows just when this returns true.
// Ids come from the loop index and cannot collide, and zero rows of either kind is a valid case.
bool WriteMaster(Bytes& in, int& theaters, int& tickets) {
    std::vector<SampleData::MasterTable> tables = s_master.Schema();
    std::vector<Row> rows, gachas;
    // Gives 0 to 4 theaters. Each one takes six bytes, in the order its fields are listed, because
    // braced elements are evaluated left to right.
    theaters = in.Next() % 5;
    for (int i = 0; i < theaters; ++i)
        rows.push_back({{"id", std::to_string(i + 1)},
                        {"character_theater_id", std::to_string(10000 + i)},
                        {"start_date", Date(in)},
                        {"end_date", Date(in)},
                        {"repeat_count", std::to_string(in.Next() % 4)},
                        {"reset_time", TimeOfDay(in)},
                        {"limited_start_time", Date(in)},
                        {"limited_end_time", Date(in)}});
    tickets = in.Next() % 4;
    for (int i = 0; i < tickets; ++i)
        gachas.push_back({{"id", std::to_string(i + 1)},
                          {"gacha_type", "GACHA_TICKET"},
                          {"price", "1"},
                          {"gacha_ticket_id", "1601"},
                          {"end_date", Date(in)}});
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_shop_theater") FillSampleTable(table, rows);
        if (table.name == "m_gacha") FillSampleTable(table, gachas);
    }
    return s_master.Write(tables);
}

// The id is appended without a separator, so id 3 gives the base text followed by 3.
String* Key(const char* base, int id) { return String::New(std::string(base) + std::to_string(id)); }

void Run(Bytes& in, int theaters, int tickets) {
    // Starting from a fixed moment keeps the time from adding up over inputs, so the same bytes
    // give the same time. Draws of 100 and 40 advance it by 100 * 13 + 40 = 1340 minutes, to 22:20
    // UTC on 31 May.
    s_clock.Set(DateTime(2026, 5, 31, 0, 0, 0, DateTimeKind::Utc));
    s_clock.Advance(managed::corlib::TimeSpan::FromMinutes(double(in.Next() * 13 + in.Next())));
    // The zones put one moment on different local days: 12:00 UTC on 31 May is 05:00 that day in
    // Los Angeles but 02:00 on 1 June in Kiritimati.
    static const char16_t* kZones[] = {u"UTC", u"Asia/Tokyo", u"America/Los_Angeles", u"Pacific/Kiritimati"};
    managed::corlib::TimeZoneInfo::SetLocal(
        &managed::corlib::TimeZoneInfo::FindSystemTimeZoneById(kZones[in.Next() % 4]));
    Vantor::Common::AppTime::ResetForTests();
    for (int id = 1; id <= theaters; ++id) {
        // Written for each id before the theaters are loaded, so the reset check meets this
        // input's values and not those of an earlier one. Counts run from -128 to 127.
        PlayerPrefsManager::SetInt(Key(ShopView::TheaterCountKey, id), int8_t(in.Next()));
        PlayerPrefsManager::SetString(Key(ShopView::TheaterResetTimeKey, id), String::New(StoredMoment(in)));
    }
    System::Collections::Generic::List<MShopTheater*>* viewable = MShopTheater::LoadViewableTheater();
    // The null test comes first and is repeated on each round, so a missing list simply skips the
    // loop.
    for (int32_t i = 0; viewable != nullptr && i < viewable->get_Count(); ++i) {
        MShopTheater* theater = viewable->get_Item(i);
        // Has to be read before the check, which may overwrite the count under this same key.
        const int32_t before = PlayerPrefsManager::GetInt(Key(ShopView::TheaterCountKey, theater->get_Id()), 0);
        // The result is dropped; the call is made to see whether a damaged reset time raises an
        // exception.
        ShopView::GetTodayResetTime(theater);
        ShopView::TheaterCountCheck(theater);
        const int32_t after = PlayerPrefsManager::GetInt(Key(ShopView::TheaterCountKey, theater->get_Id()), 0);
        // With a count of 3 before, 3 and 0 pass and 2 fails; with 0 before, just 0 passes.
        if (after != before && after != 0) Fault("a count neither kept nor reset");
        String* stored = PlayerPrefsManager::GetString(Key(ShopView::TheaterResetTimeKey, theater->get_Id()), nullptr);
        managed::corlib::DateTimeOffset moment;
        // A reset shows only when the count goes from non-zero to 0. If it was 0 already, the
        // stored text may still be the input's own, such as "garbage", so it is not judged.
        if (after == 0 && before != 0 && (stored == nullptr || !Vantor::Common::AppTime::TryParse(stored, moment)))
            Fault("a reset stored a moment that does not read back");
    }
    auto* root = managed::New<MorvaEngine::GameObject>(String::New("Ticket"));
    auto* item = root->AddComponent<Vantor::Menus::Shop::ShopTicketItemView>();
    // The label is attached by hand because the view is built in code here; it sits on the same
    // object, so one destroy at the end removes both.
    item->Limit = root->AddComponent<UILabel>();
    for (int id = 1; id <= tickets; ++id) {
        auto* ticket = managed::New<Vantor::Model::ShopTicketItemModel>();
        // The ids match the m_gacha rows written for this input, which hold the end dates; the
        // ticket itself is given just an id and an amount.
        ticket->set_Id(id);
        ticket->set_TicketAmount(int8_t(in.Next()));
        // Set before the calls below because SetLabelActivate takes no argument and has to work
        // from the view's own state. One view serves all tickets in turn, so each also meets what
        // the previous one left behind.
        item->ticketItem = ticket;
        item->SetTicketInfo(ticket);
        item->SetLabelActivate();
    }
    MorvaEngine::Object::DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Bytes in{data, size};
    int theaters = 0, tickets = 0;
    // The counts are used only after a successful write; otherwise the preferences and tickets
    // would refer to rows that were not stored.
    if (!WriteMaster(in, theaters, tickets)) return 0;
    // An escaped managed exception comes back as a pointer, null when there was none, and its text
    // goes into the report.
    System::Exception* e = managed::CatchManaged([&] { Run(in, theaters, tickets); });
    if (e != nullptr) Fault(managed::ToUTF8(e->ToString()));
    return 0;
}
