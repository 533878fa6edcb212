#pragma once
// Time zones from the system's zone database (TZif files under /usr/share/zoneinfo, with their
// POSIX rule for times past the last listed change), and the local zone the TZ variable or
// /etc/localtime names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/corlib/DateTime.h"

namespace managed::corlib {

class TimeZoneInfo {
  public:
    // The local zone: TZ (a zone name, ":name", a file path or a POSIX rule), else
    // /etc/localtime, else UTC. Read once; tests may replace it.
    static const TimeZoneInfo& Local();
    static const TimeZoneInfo& Utc();
    // Loaded from the zone database and kept for the life of the program. Raises
    // TimeZoneNotFoundError, or InvalidTimeZoneError for a damaged file.
    static const TimeZoneInfo& FindSystemTimeZoneById(std::u16string_view id);
    // Replaces the local zone (the zone must outlive its use); nullptr reads TZ again.
    static void SetLocal(const TimeZoneInfo* zone);

    // Reads TZif data (versions 1 to 4); null with `error` set when the data is malformed.
    static std::unique_ptr<TimeZoneInfo> FromTzif(std::u16string id, const uint8_t* data, size_t size,
                                                  std::string* error = nullptr);
    // Reads a POSIX TZ rule such as "EST5EDT,M3.2.0,M11.1.0"; null when malformed.
    static std::unique_ptr<TimeZoneInfo> FromPosixRule(std::u16string id, std::string_view rule);

    const std::u16string& Id() const { return id_; }
    // The standard offset in force now.
    TimeSpan BaseUtcOffset() const;

    // Offset from UTC at a UTC instant given in seconds since 1970.
    int32_t OffsetAtUtcSeconds(int64_t utcSeconds, bool* isDst = nullptr) const;
    // Offset for a Utc value at that instant, for other kinds at that clock time in this zone
    // (an ambiguous or skipped clock time gets the standard offset).
    TimeSpan GetUtcOffset(DateTime dateTime) const;
    TimeSpan GetUtcOffset(const DateTimeOffset& value) const;
    bool IsDaylightSavingTime(DateTime dateTime) const;
    // A clock time that occurs twice (when clocks go back) or never (when they go forward).
    bool IsAmbiguousTime(DateTime dateTime) const;
    bool IsInvalidTime(DateTime dateTime) const;

    // A clock time of this zone to UTC; a Utc value is returned unchanged.
    DateTime ConvertTimeToUtc(DateTime dateTime) const;
    // A UTC instant to this zone's clock time (kind Local when this is the local zone).
    DateTime ConvertTimeFromUtc(DateTime utc) const;
    static DateTime ConvertTime(DateTime dateTime, const TimeZoneInfo& destination);
    static DateTimeOffset ConvertTime(const DateTimeOffset& value, const TimeZoneInfo& destination);

    struct Rule;  // internal: the POSIX rule for times past the table

  private:
    struct Type {
        int32_t offset;
        bool isDst;
    };
    TimeZoneInfo() = default;
    // Candidate offsets for a clock time given as seconds since 1970 of that clock.
    int CandidateOffsets(int64_t localSeconds, int32_t out[2], bool dst[2]) const;
    int32_t LocalClockOffset(int64_t localSeconds) const;

    std::u16string id_;
    std::vector<int64_t> transitions_;  // UTC seconds, ascending
    std::vector<uint8_t> transitionTypes_;
    std::vector<Type> types_;
    std::shared_ptr<const Rule> rule_;
};

}  // namespace managed::corlib
