#pragma once
// Time values of the class library: TimeSpan, DateTime (100 ns ticks from 0001-01-01 with a kind)
// and DateTimeOffset (a clock time with its offset from UTC), with invariant formatting and
// parsing, and the injectable clock that Now and UtcNow read.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed::corlib {

class TimeZoneInfo;

struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
    // Raise ArgumentOutOfRangeError when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
    // Rounded to the nearest millisecond; raise OverflowError when out of range, ArgumentError for NaN.
    static TimeSpan FromDays(double v);
    static TimeSpan FromHours(double v);
    static TimeSpan FromMinutes(double v);
    static TimeSpan FromSeconds(double v);
    static TimeSpan FromMilliseconds(double v);

    int64_t Ticks() const { return ticks; }
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const;

    // Raise OverflowError on overflow.
    TimeSpan Add(TimeSpan o) const;
    TimeSpan Subtract(TimeSpan o) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    bool operator==(const TimeSpan& o) const { return ticks == o.ticks; }
    auto operator<=>(const TimeSpan& o) const { return ticks <=> o.ticks; }

    // "c" (the default), "g", "G" or a custom pattern (d, h, m, s, f, F, quoted literals).
    std::u16string ToString(std::u16string_view format = {}) const;
    // [ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] }[ws]; raises FormatError or OverflowError.
    static TimeSpan Parse(std::u16string_view text);
    static bool TryParse(std::u16string_view text, TimeSpan& out);
    static TimeSpan ParseExact(std::u16string_view text, std::u16string_view format);
    static bool TryParseExact(std::u16string_view text, std::u16string_view format, TimeSpan& out);
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// The managed DateTimeStyles flags that parsing honours.
enum DateTimeStyles : uint32_t {
    DateTimeStylesNone = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    NoCurrentDateDefault = 8,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};

class DateTime {
  public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    constexpr DateTime() = default;
    // Raise ArgumentOutOfRangeError for ticks or fields that describe no representable time.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    // From the injectable clock (SetClock).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    DayOfWeek GetDayOfWeek() const { return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    void GetDate(int& year, int& month, int& day) const;

    // Arithmetic keeps the kind; results outside 0001..9999 raise ArgumentOutOfRangeError.
    DateTime Add(TimeSpan v) const { return AddTicks(v.ticks); }
    DateTime AddTicks(int64_t v) const;
    DateTime AddMilliseconds(double v) const;  // rounded to whole milliseconds
    DateTime AddSeconds(double v) const;
    DateTime AddMinutes(double v) const;
    DateTime AddHours(double v) const;
    DateTime AddDays(double v) const;
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime Subtract(TimeSpan v) const;

    // Comparisons look at the ticks only, whatever the kinds.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    DateTime operator+(TimeSpan v) const { return Add(v); }
    DateTime operator-(TimeSpan v) const { return Subtract(v); }
    TimeSpan operator-(DateTime o) const { return Subtract(o); }

    // A Local value is converted through the local zone; Unspecified counts as local for
    // ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Invariant culture. The default is "G".
    std::u16string ToString(std::u16string_view format = {}) const;
    static DateTime Parse(std::u16string_view text, uint32_t styles = DateTimeStylesNone);
    static bool TryParse(std::u16string_view text, DateTime& out, uint32_t styles = DateTimeStylesNone);
    static DateTime ParseExact(std::u16string_view text, std::u16string_view format,
                               uint32_t styles = DateTimeStylesNone);
    static DateTime ParseExact(std::u16string_view text, const std::vector<std::u16string>& formats,
                               uint32_t styles = DateTimeStylesNone);
    static bool TryParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles, DateTime& out);

  private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

class DateTimeOffset {
  public:
    constexpr DateTimeOffset() = default;
    // Utc values take offset 0; Local and Unspecified ones the local zone's offset at that time.
    explicit DateTimeOffset(DateTime dateTime);
    // Raise ArgumentError when the offset is not whole minutes or contradicts a Utc/Local kind,
    // ArgumentOutOfRangeError beyond ±14 hours or when the UTC time leaves 0001..9999.
    DateTimeOffset(DateTime dateTime, TimeSpan offset);
    DateTimeOffset(int64_t ticks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond, TimeSpan offset);

    static DateTimeOffset MinValue() { return DateTimeOffset(0, TimeSpan()); }
    static DateTimeOffset MaxValue() { return DateTimeOffset(DateTime::MaxTicks, TimeSpan()); }
    static DateTimeOffset UnixEpoch() { return DateTimeOffset(DateTime::UnixEpochTicks, TimeSpan()); }
    static DateTimeOffset UtcNow();
    static DateTimeOffset Now();  // at the local zone's current offset

    // Whole seconds/milliseconds relative to 1970-01-01 UTC; ranges as the managed type checks.
    static DateTimeOffset FromUnixTimeSeconds(int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);
    int64_t ToUnixTimeSeconds() const;  // rounded toward negative infinity
    int64_t ToUnixTimeMilliseconds() const;

    DateTime ClockDateTime() const { return DateTime(clockTicks_); }  // the `DateTime` property (Unspecified)
    DateTime UtcDateTime() const { return DateTime(UtcTicks(), DateTimeKind::Utc); }
    DateTime LocalDateTime() const;
    TimeSpan Offset() const { return TimeSpan(int64_t(offsetMinutes_) * TimeSpan::TicksPerMinute); }
    int64_t Ticks() const { return clockTicks_; }
    int64_t UtcTicks() const { return clockTicks_ - int64_t(offsetMinutes_) * TimeSpan::TicksPerMinute; }
    int Year() const { return ClockDateTime().Year(); }
    int Month() const { return ClockDateTime().Month(); }
    int Day() const { return ClockDateTime().Day(); }
    int Hour() const { return ClockDateTime().Hour(); }
    int Minute() const { return ClockDateTime().Minute(); }
    int Second() const { return ClockDateTime().Second(); }
    int Millisecond() const { return ClockDateTime().Millisecond(); }
    DayOfWeek GetDayOfWeek() const { return ClockDateTime().GetDayOfWeek(); }
    DateTime Date() const { return ClockDateTime().Date(); }
    TimeSpan TimeOfDay() const { return ClockDateTime().TimeOfDay(); }

    DateTimeOffset ToOffset(TimeSpan offset) const { return DateTimeOffset(DateTime(UtcTicks()) + offset, offset); }
    DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan()); }
    DateTimeOffset ToLocalTime() const;  // at the local zone's offset for this instant

    // Arithmetic keeps the offset.
    DateTimeOffset Add(TimeSpan v) const { return DateTimeOffset(ClockDateTime().Add(v), Offset()); }
    DateTimeOffset AddTicks(int64_t v) const { return Add(TimeSpan(v)); }
    DateTimeOffset AddMilliseconds(double v) const {
        return DateTimeOffset(ClockDateTime().AddMilliseconds(v), Offset());
    }
    DateTimeOffset AddSeconds(double v) const { return DateTimeOffset(ClockDateTime().AddSeconds(v), Offset()); }
    DateTimeOffset AddMinutes(double v) const { return DateTimeOffset(ClockDateTime().AddMinutes(v), Offset()); }
    DateTimeOffset AddHours(double v) const { return DateTimeOffset(ClockDateTime().AddHours(v), Offset()); }
    DateTimeOffset AddDays(double v) const { return DateTimeOffset(ClockDateTime().AddDays(v), Offset()); }
    DateTimeOffset AddMonths(int v) const { return DateTimeOffset(ClockDateTime().AddMonths(v), Offset()); }
    DateTimeOffset AddYears(int v) const { return DateTimeOffset(ClockDateTime().AddYears(v), Offset()); }
    TimeSpan Subtract(const DateTimeOffset& o) const { return TimeSpan(UtcTicks() - o.UtcTicks()); }
    DateTimeOffset Subtract(TimeSpan v) const { return Add(-v); }

    // Equality and order are those of the instants; EqualsExact also compares the offsets.
    bool operator==(const DateTimeOffset& o) const { return UtcTicks() == o.UtcTicks(); }
    auto operator<=>(const DateTimeOffset& o) const { return UtcTicks() <=> o.UtcTicks(); }
    bool EqualsExact(const DateTimeOffset& o) const {
        return clockTicks_ == o.clockTicks_ && offsetMinutes_ == o.offsetMinutes_;
    }
    DateTimeOffset operator+(TimeSpan v) const { return Add(v); }
    DateTimeOffset operator-(TimeSpan v) const { return Subtract(v); }
    TimeSpan operator-(const DateTimeOffset& o) const { return Subtract(o); }

    // The default form is "MM/dd/yyyy HH:mm:ss zzz" (invariant culture).
    std::u16string ToString(std::u16string_view format = {}) const;
    // A text without an offset is read in the local zone (or UTC with AssumeUniversal).
    static DateTimeOffset Parse(std::u16string_view text, uint32_t styles = DateTimeStylesNone);
    static bool TryParse(std::u16string_view text, DateTimeOffset& out, uint32_t styles = DateTimeStylesNone);
    static DateTimeOffset ParseExact(std::u16string_view text, std::u16string_view format,
                                     uint32_t styles = DateTimeStylesNone);
    static bool TryParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles,
                              DateTimeOffset& out);

  private:
    int64_t clockTicks_ = 0;
    int16_t offsetMinutes_ = 0;
};

// The source of the current time. Tests install their own; the default reads the system's
// real-time clock.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual int64_t UtcNowTicks() const = 0;
};

// A clock that only moves when told to; readable from any thread.
class ManualClock : public IClock {
  public:
    explicit ManualClock(DateTime utc) : ticks_(utc.Ticks()) {}
    int64_t UtcNowTicks() const override { return ticks_.load(std::memory_order_relaxed); }
    void Set(DateTime utc) { ticks_.store(utc.Ticks(), std::memory_order_relaxed); }
    void Advance(TimeSpan by) { ticks_.fetch_add(by.ticks, std::memory_order_relaxed); }

  private:
    std::atomic<int64_t> ticks_;
};

namespace Clock {
// Installs `clock` (nullptr restores the system clock); the caller keeps it alive while installed.
void SetClock(const IClock* clock);
int64_t UtcNowTicks();
}  // namespace Clock

}  // namespace managed::corlib
