/*
 * Estimates the current server time from the last server response and the time elapsed on the
 * device since, and converts, parses and words times for the rest of the game. The setter stores a
 * server and client pair that the clock getter reads back, both under one mutex. Conversions pass
 * through a common rebuild step before changing offset. Parsing comes in a strict form and in a
 * form that reports failure by its return value, and durations become localized text through I18n.
 */
#include "game/common/AppTime.h"

#include <mutex>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/StoredValues.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace Vantor::Common {
namespace {
using managed::corlib::DateTime;
using TextValues = managed::Dictionary<System::String*, System::String*>;

void Put(TextValues* values, const char* name, int32_t value) {
    values->set_Item(System::String::New(name), System::String::NewUtf16(managed::corlib::ToString(value)));
}

// Unix seconds this far either side of 1970 stay inside the years 1 to 9999.
constexpr int64_t kMinUnixSeconds = -62135596800;
// At 10,000,000 ticks a second this bound is about 2.5e18 ticks, which still fits in an int64_t.
constexpr int64_t kMaxUnixSeconds = 253402300799;
}  // namespace

std::optional<AppTime::DateTimeOffset> AppTime::s_lastServerTime;
std::optional<AppTime::DateTimeOffset> AppTime::s_lastClientTime;
// The chat connection's reading loop reads the clock on a worker while responses set it.
static std::mutex s_appTimeMutex;

// Both values are stored under one lock, so a reader can't pair a new server time with an older
// client time.
void AppTime::set_ServerTime(DateTimeOffset value) {
    const DateTimeOffset now = DateTimeOffset::Now();
    std::lock_guard<std::mutex> lock(s_appTimeMutex);
    s_lastServerTime = value;
    s_lastClientTime = now;
}

std::optional<AppTime::DateTimeOffset> AppTime::get_LastRequestedServerTime() {
    std::lock_guard<std::mutex> lock(s_appTimeMutex);
    return s_lastServerTime;
}

std::optional<AppTime::DateTimeOffset> AppTime::get_LastRequestedClientTime() {
    std::lock_guard<std::mutex> lock(s_appTimeMutex);
    return s_lastClientTime;
}

AppTime::DateTimeOffset AppTime::get_ServerTime() {
    return managed::corlib::CallManaged([] {
        std::optional<DateTimeOffset> server;
        std::optional<DateTimeOffset> client;
        {
            std::lock_guard<std::mutex> lock(s_appTimeMutex);
            server = s_lastServerTime;
            client = s_lastClientTime;
        }
        // With a server time of 12:00:00 stored at 11:58:00 on the device, a call at 11:58:30
        // gives 12:00:30. Before the first response it is simply the device's time.
        if (server && client) return *server + (DateTimeOffset::Now() - *client);
        return DateTimeOffset::Now();
    });
}

// Rebuilds the value from its clock reading and its own offset, so the moment stays the same.
AppTime::DateTimeOffset AppTime::ConvertUnspecifiedKind(DateTimeOffset t) {
    return DateTimeOffset(t.ClockDateTime(), t.Offset());
}

AppTime::DateTimeOffset AppTime::ToInGameTime(DateTimeOffset t) {
    return managed::corlib::CallManaged([&] { return ConvertUnspecifiedKind(t).ToOffset(InGameTimeOffset()); });
}

AppTime::DateTimeOffset AppTime::ToLocalTime(DateTimeOffset t) {
    return managed::corlib::CallManaged([&] { return ConvertUnspecifiedKind(t).ToLocalTime(); });
}

int64_t AppTime::ToUnixTime(DateTimeOffset t) {
    return (ConvertUnspecifiedKind(t).UtcTicks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

AppTime::DateTimeOffset AppTime::FromUnixTime(int64_t seconds, bool toLocal) {
    // Checked before the multiplication below, which a large enough value would overflow.
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds) managed::ThrowArgumentOutOfRange("seconds");
    const DateTimeOffset utc =
        managed::corlib::CallManaged([&] { return UnixEpoch().AddTicks(seconds * TimeSpan::TicksPerSecond); });
    return toLocal ? ToLocalTime(utc) : utc;
}

AppTime::DateTimeOffset AppTime::Parse(System::String* text, bool toInGameTime) {
    const DateTimeOffset parsed = managed::corlib::Managed::ParseDateTimeOffset(text);
    return toInGameTime ? ToInGameTime(parsed) : parsed;
}

// Writes result in every case: the parsed time on success, or the minimum time on failure, moved
// to the game's zone if asked. Callers must go by the return value. Null text counts as a failure.
bool AppTime::TryParse(System::String* text, bool toInGameTime, DateTimeOffset& result) {
    DateTimeOffset parsed;
    bool ok = false;
    if (text != nullptr) {
        try {
            ok = DateTimeOffset::TryParse(text->View(), parsed);
        } catch (const managed::corlib::CorlibError&) {
            ok = false;  // parsed but out of range: no time
        }
    }
    if (ok && toInGameTime) {
        // A moment at the calendar's edge can parse and still fall outside it once moved to the game's zone.
        try {
            // Calls ToOffset directly, not through ToInGameTime and its CallManaged wrapper, so
            // that an out-of-range error reaches the catch below and becomes a false return.
            result = ConvertUnspecifiedKind(parsed).ToOffset(InGameTimeOffset());
            return true;
        } catch (const managed::corlib::CorlibError&) {
            ok = false;
        }
    }
    if (!ok) parsed = DateTimeOffset::MinValue();
    // A successful in-game conversion has already returned, so the conversion here only ever
    // handles the minimum time.
    result = toInGameTime ? ToInGameTime(parsed) : parsed;
    return ok;
}

bool AppTime::TryParseRecord(System::String* text, bool toInGameTime, DateTimeOffset& result, const char* place) {
    if (TryParse(text, toInGameTime, result)) return true;
    ReportUnreadable(text, place);
    return false;
}

void AppTime::ReportUnreadable(System::String* text, const char* place) {
    StoredValues::ReportUnreadable("time", text, place, "left out");
}

// True once the in-game clock has passed t, while IsAfter is true as long as t is still ahead. At
// the exact moment both are false.
bool AppTime::IsBefore(DateTimeOffset t) { return get_InGameTimeNow() > t; }
bool AppTime::IsAfter(DateTimeOffset t) { return get_InGameTimeNow() < t; }

// Picks the message by size and drops the remainder: 59 seconds give 0 minutes, 3600 give 1 hour,
// and 7199 still give 1 hour.
System::String* AppTime::GetTimeString(int32_t seconds) {
    auto* values = managed::New<TextValues>();
    const char* key;
    if (seconds <= 3599) {
        key = "ui_minutes";
        Put(values, "minute", seconds / 60);
    } else if (seconds <= 86399) {
        key = "ui_hours";
        Put(values, "hour", seconds / 3600);
    } else {
        const int32_t day = seconds / 86400;
        // Whole hours less those already counted as days: 93600 seconds are 26 hours, so 1 day and
        // 2 hours. At exactly 86400 this is 0 and the message without hours is used.
        const int32_t hour = seconds / 3600 - day * 24;
        Put(values, "day", day);
        if (hour == 0) {
            key = "ui_days";
        } else {
            key = "ui_days_hours";
            Put(values, "hour", hour);
        }
    }
    return I18n::GetMessage(System::String::New(key), values);
}

System::String* AppTime::GetBeforeTimeString(int32_t seconds) {
    auto* values = managed::New<TextValues>();
    // The finished duration text is itself a value of the outer message, so 7200 seconds are first
    // worded as 2 hours and then placed in "ui_earlier".
    values->set_Item(MORVA_LITERAL("time"), GetTimeString(seconds));
    return I18n::GetMessage(MORVA_LITERAL("ui_earlier"), values);
}

// Clearing both times makes the server clock fall back to the device's time, as before any
// response.
void AppTime::ResetForTests() {
    std::lock_guard<std::mutex> lock(s_appTimeMutex);
    s_lastServerTime.reset();
    s_lastClientTime.reset();
    StoredValues::ResetReportsForTests();
}

MORVA_BIND(AppTime) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(UnixTimeNow, kStatic);
    MORVA_METHOD(GetTimeString, kStatic).Params("seconds");
    MORVA_METHOD(GetBeforeTimeString, kStatic).Params("seconds");
}

}  // namespace Vantor::Common
