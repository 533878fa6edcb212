/*
 * Does calendar and duration arithmetic on signed 64-bit counts of 100 ns ticks, with dates
 * counted from the start of year 1. Calendar fields are not stored: constructors fold them into
 * ticks, and the getters recover them by splitting the day number again. Arithmetic returns new
 * values and throws when a result leaves the range. Conversions between local time and UTC take
 * their offset from TimeZoneInfo::Local(). DateTimeOffset keeps wall-clock ticks plus an offset in
 * minutes, and requires both the clock time and the UTC time to be in range. The current time
 * comes from one shared, replaceable clock pointer.
 */
#include "platform/managed/corlib/DateTime.h"

#include <atomic>
#include <cmath>
#include <ctime>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/TimeZone.h"

namespace managed::corlib {
namespace {

// Days elapsed before each month, with the year's length as a 13th entry so that days[m] - days[m
// - 1] also works for December. February of a leap year is 60 - 31 = 29.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kMaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond + 1;  // 10000 years
constexpr const char* kDateArithmetic = "The added or subtracted value results in an un-representable DateTime.";
constexpr const char* kTimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

bool LeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Counts the days before the date: those of the full years since year 1 with their leap days, then
// the months, then the day. For 1 March 2024, y is 2023 and n is 738395 + 505 - 20 + 5 + 60 + 1 -
// 1 = 738945.
int64_t DateToTicks(int year, int month, int day) {
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12) {
        const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day >= 1 && day <= days[month] - days[month - 1]) {
            int64_t y = year - 1;
            int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
            return n * TimeSpan::TicksPerDay;
        }
    }
    throw ArgumentOutOfRangeError("Year, Month, and Day parameters describe an un-representable DateTime.");
}

// Second 60 and hour 24 are rejected, so the result stays below one day and can be added to a
// date's ticks.
int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
        return (int64_t(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
    throw ArgumentOutOfRangeError("Hour, Minute, and Second parameters describe an un-representable DateTime.");
}

// Year, month, day and day of year of a tick count (the 400/100/4/1-year cycle walk).
void SplitDate(int64_t ticks, int* year, int* month, int* day, int* dayOfYear) {
    // Reverses DateToTicks. Day 738945 gives y400 = 5, y100 = 0, y4 = 5 and y1 = 3 with 60 days
    // left, hence year 2024 and, from the leap table, 1 March.
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    int y400 = n / 146097;
    n -= y400 * 146097;
    int y100 = n / 36524;
    // The last day of a 400-year cycle, number 146096, divides to 4 because the fourth century is
    // one day longer. It belongs to century 3; y1 below needs the same correction on the last day
    // of a leap year.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int y4 = n / 1461;
    n -= y4 * 1461;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    const int y = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    if (year) *year = y;
    if (dayOfYear) *dayOfYear = n + 1;
    // The fourth year of a cycle is a leap year, except in the 25th cycle of a century (y4 == 24),
    // where it is so only in the fourth century: 2000 but not 1900.
    const int* days = (y1 == 3 && (y4 != 24 || y100 == 3)) ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 cannot overshoot, as no month is longer than 31 days, so the search only has
    // to move forward.
    int m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    if (month) *month = m;
    if (day) *day = n - days[m - 1] + 1;
}

// Rounds to whole milliseconds, halves away from zero, by adding 0.5 with the value's sign before
// the truncating cast: 2.5 ms becomes 3 and -2.5 becomes -3. NaN must be caught first because it
// would pass both range comparisons, and the range test must precede the cast, which is undefined
// for values that do not fit.
TimeSpan Interval(double value, double scale) {
    if (std::isnan(value)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
    double millis = value * scale;
    millis += value >= 0 ? 0.5 : -0.5;
    if (millis > static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond) ||
        millis < static_cast<double>(INT64_MIN / TimeSpan::TicksPerMillisecond))
        throw OverflowError(kTimeSpanTooLong);
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

class SystemClock : public IClock {
  public:
    int64_t UtcNowTicks() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return DateTime::UnixEpochTicks + int64_t(ts.tv_sec) * TimeSpan::TicksPerSecond + ts.tv_nsec / 100;
    }
};

const SystemClock kSystemClock;
// Not owned. UtcNowTicks reads it on each call, so a replacement takes effect at once.
std::atomic<const IClock*> gClock{&kSystemClock};

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may be negative or exceed their usual range; they are simply summed, so 1 hour and -30
// minutes make half an hour. Widening to 64 bits first matters: in int, days * 86400 would
// overflow beyond 24855 days.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const int64_t totalMs =
        (int64_t(days) * 3600 * 24 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * 1000 + milliseconds;
    if (totalMs > INT64_MAX / TicksPerMillisecond || totalMs < INT64_MIN / TicksPerMillisecond)
        throw ArgumentOutOfRangeError(kTimeSpanTooLong);
    ticks = totalMs * TicksPerMillisecond;
}

// The scale is the number of milliseconds in the unit. Finer fractions are lost in Interval, so
// FromMilliseconds(0.4) is zero.
TimeSpan TimeSpan::FromDays(double v) { return Interval(v, 86400000.0); }
TimeSpan TimeSpan::FromHours(double v) { return Interval(v, 3600000.0); }
TimeSpan TimeSpan::FromMinutes(double v) { return Interval(v, 60000.0); }
TimeSpan TimeSpan::FromSeconds(double v) { return Interval(v, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return Interval(v, 1.0); }

// Clamps to the whole milliseconds that fit the tick range. The lowest tick count is about
// -922337203685477.58 ms and is returned as -922337203685477.
double TimeSpan::TotalMilliseconds() const {
    double t = static_cast<double>(ticks) / TicksPerMillisecond;
    const double maxMs = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    if (t > maxMs) return maxMs;
    if (t < -maxMs) return -maxMs;
    return t;
}

TimeSpan TimeSpan::Add(TimeSpan o) const {
    int64_t r;
    // The builtin reports overflow instead of running into undefined signed arithmetic, so a sum
    // out of range throws rather than wraps.
    if (__builtin_add_overflow(ticks, o.ticks, &r)) throw OverflowError(kTimeSpanTooLong);
    return TimeSpan(r);
}

TimeSpan TimeSpan::Subtract(TimeSpan o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks, o.ticks, &r)) throw OverflowError(kTimeSpanTooLong);
    return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
    // The lowest 64-bit value has no positive counterpart; Duration refuses it for the same
    // reason.
    if (ticks == INT64_MIN) throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks == INT64_MIN)
        throw OverflowError(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue "
            "exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks < 0 ? -ticks : ticks);
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // AddTicks, AddMonths and ToLocalTime build their results through this constructor, so its
    // range check covers them too.
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeError("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.",
                                      "ticks");
}

DateTime::DateTime(int year, int month, int day) : ticks_(DateToTicks(year, month, day)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    // The delegated constructor has already checked the other fields. Adding at most 999 ms cannot
    // pass the end of the day, so no second range check is needed.
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeError("Valid values are between 0 and 999, inclusive.", "millisecond");
    ticks_ += int64_t(millisecond) * TimeSpan::TicksPerMillisecond;
}

// The Utc tag matters: ToLocalTime returns a value tagged Local unchanged, and ToUniversalTime
// treats whatever is not Utc as local time.
DateTime DateTime::UtcNow() { return DateTime(Clock::UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeError("Year must be between 1 and 9999.", "year");
    return LeapYear(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeError("Month must be between one and twelve.", "month");
    // IsLeapYear throws for a year outside 1 to 9999, after the month has been checked.
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Each getter repeats the whole split. Callers that need year, month and day together do it once
// through GetDate.
int DateTime::Year() const {
    int y;
    SplitDate(ticks_, &y, nullptr, nullptr, nullptr);
    return y;
}
int DateTime::Month() const {
    int m;
    SplitDate(ticks_, nullptr, &m, nullptr, nullptr);
    return m;
}
int DateTime::Day() const {
    int d;
    SplitDate(ticks_, nullptr, nullptr, &d, nullptr);
    return d;
}
int DateTime::DayOfYear() const {
    int d;
    SplitDate(ticks_, nullptr, nullptr, nullptr, &d);
    return d;
}
void DateTime::GetDate(int& year, int& month, int& day) const { SplitDate(ticks_, &year, &month, &day, nullptr); }

DateTime DateTime::AddTicks(int64_t v) const {
    // Compares against the room left on either side instead of adding first. As ticks_ lies
    // between 0 and MaxTicks, neither limit can overflow, whatever v is.
    if (v > MaxTicks - ticks_ || v < -ticks_) throw ArgumentOutOfRangeError(kDateArithmetic, "value");
    return DateTime(ticks_ + v, kind_);
}

DateTime DateTime::Subtract(TimeSpan v) const {
    // Negating the lowest value would overflow, so it is rejected before the call to AddTicks.
    if (v.ticks == INT64_MIN) throw ArgumentOutOfRangeError(kDateArithmetic, "value");
    return AddTicks(-v.ticks);
}

namespace {
// Moves by whole milliseconds, rounded as in Interval: AddDays(1.5) gives 129600000.5, cut to
// 129600000 ms or 36 hours. The bound keeps the cast and the multiplication within 64 bits;
// AddTicks then checks the actual date.
DateTime AddScaled(const DateTime& d, double value, int64_t scaleMs) {
    if (std::isnan(value)) throw ArgumentOutOfRangeError("Value to add was out of range.", "value");
    double ms = value * static_cast<double>(scaleMs) + (value >= 0 ? 0.5 : -0.5);
    if (ms <= -static_cast<double>(kMaxMillis) || ms >= static_cast<double>(kMaxMillis))
        throw ArgumentOutOfRangeError("Value to add was out of range.", "value");
    return d.AddTicks(static_cast<int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double v) const { return AddScaled(*this, v, 1); }
DateTime DateTime::AddSeconds(double v) const { return AddScaled(*this, v, 1000); }
DateTime DateTime::AddMinutes(double v) const { return AddScaled(*this, v, 60000); }
DateTime DateTime::AddHours(double v) const { return AddScaled(*this, v, 3600000); }
DateTime DateTime::AddDays(double v) const { return AddScaled(*this, v, 86400000); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeError("Months value must be between +/-120000.", "months");
    int y, m, d;
    SplitDate(ticks_, &y, &m, &d, nullptr);
    // i counts months from January of year y. Division truncates toward zero, so negative values
    // need their own branch: January 2024 minus 1 month gives i = -1, m = 12 and y - 1, while
    // minus 12 gives i = -12, m = 1 and y - 1.
    int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    // Must come before DaysInMonth, which would otherwise throw for the year and name the wrong
    // parameter.
    if (y < 1 || y > 9999) throw ArgumentOutOfRangeError(kDateArithmetic, "months");
    int dim = DaysInMonth(y, m);
    // 31 January 2024 plus one month becomes 29 February. Going back a month then gives 29
    // January, so the operation is not reversible.
    if (d > dim) d = dim;
    // The remainder is the time of day, which carries over unchanged together with the kind.
    return DateTime(DateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeError("Years value must be between +/-10000.", "years");
    // The limit of 10000 years matches AddMonths' 120000 months. 29 February moved to a common
    // year lands on 28 February through the clamp there.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // A value of unspecified kind is taken as local time, hence the new Local tag before the
    // conversion.
    return TimeZoneInfo::Local().ConvertTimeToUtc(DateTime(ticks_, DateTimeKind::Local));
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const TimeZoneInfo& local = TimeZoneInfo::Local();
    // A value not tagged Local is read as UTC here. Both tick counts are cut to seconds before
    // subtracting, so half a second before 1970 looks up second -1; dividing the difference would
    // truncate to 0.
    int64_t offset = int64_t(local.OffsetAtUtcSeconds(ticks_ / TimeSpan::TicksPerSecond -
                                                      UnixEpochTicks / TimeSpan::TicksPerSecond)) *
                     TimeSpan::TicksPerSecond;
    int64_t t = ticks_ + offset;
    // The managed conversion clamps instead of failing at the ends of the range.
    if (t > MaxTicks) t = MaxTicks;
    if (t < 0) t = 0;
    return DateTime(t, DateTimeKind::Local);
}

// ---- DateTimeOffset ----

namespace {
// Returns minutes, at most 840 either way, which fits int16_t: an offset of 5:30 is stored as 330.
int16_t ValidateOffset(TimeSpan offset) {
    if (offset.ticks % TimeSpan::TicksPerMinute != 0)
        throw ArgumentError("Offset must be specified in whole minutes.", "offset");
    if (offset.ticks < -14 * TimeSpan::TicksPerHour || offset.ticks > 14 * TimeSpan::TicksPerHour)
        throw ArgumentOutOfRangeError("Offset must be within plus or minus 14 hours.", "offset");
    return static_cast<int16_t>(offset.ticks / TimeSpan::TicksPerMinute);
}

// UTC is the clock time minus the offset. Midnight on the first day of year 1 is thus rejected
// with an offset of +1 hour but accepted with -1 hour.
void ValidateUtc(int64_t clockTicks, int16_t offsetMinutes) {
    int64_t utc = clockTicks - int64_t(offsetMinutes) * TimeSpan::TicksPerMinute;
    if (utc < 0 || utc > DateTime::MaxTicks)
        throw ArgumentOutOfRangeError(
            "The UTC time represented when the offset is applied must be between year 0 and 10,000.", "offset");
}
}  // namespace

DateTimeOffset::DateTimeOffset(DateTime dateTime) {
    TimeSpan offset;
    // Local and unspecified values take the local zone's offset for that time; a Utc value keeps
    // the default one.
    if (dateTime.Kind() != DateTimeKind::Utc) offset = TimeZoneInfo::Local().GetUtcOffset(dateTime);
    offsetMinutes_ = ValidateOffset(offset);
    clockTicks_ = dateTime.Ticks();
    ValidateUtc(clockTicks_, offsetMinutes_);
}

DateTimeOffset::DateTimeOffset(DateTime dateTime, TimeSpan offset) {
    // The kind restricts the offset: Local must match the zone's offset at that time, Utc must
    // have zero, and an unspecified value accepts what passes ValidateOffset.
    if (dateTime.Kind() == DateTimeKind::Local) {
        if (offset != TimeZoneInfo::Local().GetUtcOffset(dateTime))
            throw ArgumentError("The UTC Offset of the local dateTime parameter does not match the offset argument.",
                                "offset");
    } else if (dateTime.Kind() == DateTimeKind::Utc && offset.ticks != 0) {
        throw ArgumentError("The UTC Offset for Utc DateTime instances must be 0.", "offset");
    }
    offsetMinutes_ = ValidateOffset(offset);
    clockTicks_ = dateTime.Ticks();
    ValidateUtc(clockTicks_, offsetMinutes_);
}

// The ticks are the clock reading at the given offset, not UTC; ToLocalTime therefore adds the
// offset before calling this.
DateTimeOffset::DateTimeOffset(int64_t ticks, TimeSpan offset) : DateTimeOffset(DateTime(ticks), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset)
    : DateTimeOffset(DateTime(year, month, day, hour, minute, second), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                               TimeSpan offset)
    : DateTimeOffset(DateTime(year, month, day, hour, minute, second, millisecond), offset) {}

DateTimeOffset DateTimeOffset::UtcNow() { return DateTimeOffset(DateTime::UtcNow()); }
DateTimeOffset DateTimeOffset::Now() { return UtcNow().ToLocalTime(); }

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(int64_t seconds) {
    constexpr int64_t kMin = -62135596800, kMax = 253402300799;
    // The limits are the first second of year 1 and the last of year 9999. Testing them first
    // keeps the multiplication below from overflowing.
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeError("Valid values are between -62135596800 and 253402300799, inclusive.", "seconds");
    return DateTimeOffset(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, TimeSpan());
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t ms) {
    constexpr int64_t kMin = -62135596800000, kMax = 253402300799999;
    if (ms < kMin || ms > kMax)
        throw ArgumentOutOfRangeError("Valid values are between -62135596800000 and 253402300799999, inclusive.",
                                      "milliseconds");
    return DateTimeOffset(DateTime::UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, TimeSpan());
}

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Whole seconds since year 1 first, so negative times round down.
    return UtcTicks() / TimeSpan::TicksPerSecond - DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    // Divides before subtracting, as for seconds: one tick before 1970 yields -1, not 0.
    return UtcTicks() / TimeSpan::TicksPerMillisecond - DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTimeOffset::LocalDateTime() const { return UtcDateTime().ToLocalTime(); }

DateTimeOffset DateTimeOffset::ToLocalTime() const {
    // The instant stays the same while clock and offset change together. Unlike
    // DateTime::ToLocalTime, this throws at the ends of the range, because the constructor checks
    // the shifted ticks.
    TimeSpan offset = TimeZoneInfo::Local().GetUtcOffset(*this);
    return DateTimeOffset(UtcTicks() + offset.ticks, offset);
}

// ---- Clock ----

namespace Clock {
// Null restores the system clock. The release store pairs with the acquire load below, so a reader
// on another thread sees a fully built clock. A reader may still be using the previous clock after
// the swap, so that one must stay alive until such calls are done.
void SetClock(const IClock* clock) { gClock.store(clock ? clock : &kSystemClock, std::memory_order_release); }
int64_t UtcNowTicks() { return gClock.load(std::memory_order_acquire)->UtcNowTicks(); }
}  // namespace Clock

}  // namespace managed::corlib
