#pragma once
// The client's clock: the game server's time, re-anchored by every response that carries one and
// advanced by the device's elapsed time, reckoned in the game's own zone (UTC+9) for game rules.
// Conversions, parsing of time texts, comparisons with now and remaining-duration texts. Main
// thread only, except the server clock (get_ServerTime and what reads it), which the chat connection
// also reads on its work items.
#include <cstdint>
#include <optional>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace System {
class String;
}

namespace Vantor::Common {

class AppTime : public System::Object {
    MORVA_CLASS("Vantor.Common", AppTime, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;
    using TimeSpan = managed::corlib::TimeSpan;

    static constexpr int32_t WeekSec = 604800;
    static constexpr int32_t DaySec = 86400;
    static constexpr int32_t HourSec = 3600;
    static constexpr int32_t MinuteSec = 60;
    static TimeSpan InGameTimeOffset() { return TimeSpan(9, 0, 0); }
    static TimeSpan JSTOffset() { return TimeSpan(9, 0, 0); }
    static TimeSpan UTCOffset() { return TimeSpan(); }
    static DateTimeOffset UnixEpoch() { return DateTimeOffset::UnixEpoch(); }

    // Records the server's time with the device time at which it arrived.
    static void set_ServerTime(DateTimeOffset value);
    // The last server time plus the device time elapsed since; the device time before any.
    static DateTimeOffset get_ServerTime();
    static std::optional<DateTimeOffset> get_LastRequestedServerTime();
    static std::optional<DateTimeOffset> get_LastRequestedClientTime();
    static DateTimeOffset get_InGameTimeNow() { return ToInGameTime(get_ServerTime()); }
    static DateTimeOffset get_LocalTimeNow() { return ToLocalTime(get_ServerTime()); }
    static int64_t get_UnixTimeNow() { return ToUnixTime(get_ServerTime()); }

    // The instant kept, the clock time and offset taken as they are.
    static DateTimeOffset ConvertUnspecifiedKind(DateTimeOffset t);
    static DateTimeOffset ToInGameTime(DateTimeOffset t);
    // At the device zone's offset for that instant.
    static DateTimeOffset ToLocalTime(DateTimeOffset t);
    // Whole seconds since 1970 UTC, the fraction cut toward zero.
    static int64_t ToUnixTime(DateTimeOffset t);
    // ArgumentOutOfRangeException when the time falls outside the years 1 to 9999.
    static DateTimeOffset FromUnixTime(int64_t seconds, bool toLocal);

    // The platform's date-time-with-offset text (without an offset: the device zone); shown at +9
    // hours when asked. FormatException when it does not parse.
    static DateTimeOffset Parse(System::String* text) { return Parse(text, true); }
    static DateTimeOffset Parse(System::String* text, bool toInGameTime);
    // False, with the minimum time converted the same way, when it does not parse.
    static bool TryParse(System::String* text, DateTimeOffset& result) { return TryParse(text, true, result); }
    static bool TryParse(System::String* text, bool toInGameTime, DateTimeOffset& result);
    // TryParse for a time a master row or a stored record holds, read where a screen must not fail: a text
    // that does not read is reported once per place (the reader then leaves its value out).
    static bool TryParseRecord(System::String* text, bool toInGameTime, DateTimeOffset& result, const char* place);
    static bool TryParseRecord(System::String* text, DateTimeOffset& result, const char* place) {
        return TryParseRecord(text, true, result, place);
    }
    // Reports a record's time text that does not read, once per place (readers of other time forms).
    static void ReportUnreadable(System::String* text, const char* place);

    // Against the in-game now, by instant.
    static bool IsBefore(DateTimeOffset t);  // t has passed
    static bool IsAfter(DateTimeOffset t);   // t is still to come
    static bool IsBeforeEqual(DateTimeOffset t) { return !IsAfter(t); }
    static bool IsAfterEqual(DateTimeOffset t) { return !IsBefore(t); }
    // True when second <= now <= first: the later bound comes first.
    static bool IsBetween(DateTimeOffset first, DateTimeOffset second) {
        return IsAfterEqual(first) && IsBeforeEqual(second);
    }

    // "ui_minutes", "ui_hours", "ui_days" or "ui_days_hours" with the whole units of the seconds.
    static System::String* GetTimeString(int32_t seconds);
    // "ui_earlier" with time = GetTimeString(seconds).
    static System::String* GetBeforeTimeString(int32_t seconds);

    // Tests: forget the anchor.
    static void ResetForTests();

  private:
    static std::optional<DateTimeOffset> s_lastServerTime;
    static std::optional<DateTimeOffset> s_lastClientTime;
};

}  // namespace Vantor::Common
