// Time zones from outside: a zone file of the system's database (TZif, versions 1 to 4, with its
// POSIX rule for times past the table) or a TZ text as the environment gives it. Input: a selector
// byte (bit 0 set: a TZ text), then the bytes. What reads is asked for offsets, daylight time and
// conversions across its table, its rule's years and the ends of the date range.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/TimeZone.h"

using namespace managed::corlib;

namespace {

void QueryTimeZone(const TimeZoneInfo& zone) {
    // Before, inside and after any table (1901 .. 2038 and beyond), and the extremes of the range.
    const int64_t instants[] = {INT64_MIN / 4, -2208988800LL, -1, 0, 1, 1000000000LL, 1700000000LL, 2147483647LL,
                                4102444800LL,  253402300799LL};
    for (int64_t seconds : instants) {
        bool dst = false;
        zone.OffsetAtUtcSeconds(seconds, &dst);
    }
    zone.BaseUtcOffset();
    const DateTime clocks[] = {DateTime::MinValue(),
                               DateTime::MaxValue(),
                               DateTime(1970, 1, 1),
                               DateTime(2021, 3, 28, 2, 30, 0),
                               DateTime(2021, 10, 31, 2, 30, 0),
                               DateTime(2400, 12, 31, 23, 59, 59)};
    for (const DateTime& clock : clocks) {
        try {
            zone.GetUtcOffset(clock);
            zone.IsDaylightSavingTime(clock);
            zone.IsAmbiguousTime(clock);
            zone.IsInvalidTime(clock);
            zone.ConvertTimeToUtc(clock);
            zone.ConvertTimeFromUtc(DateTime::SpecifyKind(clock, DateTimeKind::Utc));
            zone.GetUtcOffset(DateTimeOffset(DateTime::SpecifyKind(clock, DateTimeKind::Utc)));
        } catch (const CorlibError&) {
            // A conversion past the ends of the date range fails as the managed one raises.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::unique_ptr<TimeZoneInfo> zone;
    if (data[0] & 1) {
        zone =
            TimeZoneInfo::FromPosixRule(u"fuzz", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        std::string error;
        zone = TimeZoneInfo::FromTzif(u"fuzz", data + 1, size - 1, &error);
    }
    if (zone != nullptr) QueryTimeZone(*zone);
    return 0;
}
