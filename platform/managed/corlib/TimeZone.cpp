/*
 * Turns time zone data into UTC offsets and uses them to convert clock times. A zone is built
 * either from a binary table of changes or from a POSIX rule text, and a table's trailing rule
 * takes over after its last change. Instant-to-offset lookup is the base operation; clock-time
 * questions are answered by trying offsets and checking each against that lookup. Loaded zones are
 * handed out by reference and compared by address, so they are kept in process-wide stores that
 * are never freed. One mutex guards those stores, while the current local zone is an atomic
 * pointer that is filled on first use.
 */
#include "platform/managed/corlib/TimeZone.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"

namespace managed::corlib {

namespace {

// Bridges the two time scales used here: DateTime ticks count from year 1, zone tables and rules
// count seconds from 1970.
constexpr int64_t kEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr const char* kZoneDir = "/usr/share/zoneinfo/";
constexpr size_t kMaxZoneFile = 1 << 20;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts years from March so that the leap day comes last and month lengths follow one
    // formula. For 2024-03-10: era 5, yoe 24, doy 9, doe 8775, giving 730485 + 8775 - 719468 =
    // 19792.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysIn(int64_t y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Rounds halves away from zero, handling the sign separately because integer division truncates.
// For example -17762 becomes -(17792 / 60) * 60 = -17760.
int32_t RoundToMinute(int32_t seconds) {
    int32_t m = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return m * 60;
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
int64_t Be64(const uint8_t* p) { return static_cast<int64_t>((uint64_t(Be32(p)) << 32) | Be32(p + 4)); }

std::u16string Widen(std::string_view s) { return Utf::ToUtf16(s); }

}  // namespace

// A POSIX TZ rule: standard offset, and optionally a daylight offset with its start and end.
struct TimeZoneInfo::Rule {
    struct When {
        // For 'M', `day` is the weekday with 0 as Sunday; for the other kinds it is the day number
        // and `week` and `month` are not read.
        char kind = 'M';  // 'J' (1..365, no leap day), 'D' (0..365), 'M' (month.week.weekday)
        int day = 0, week = 0, month = 0;
        // May be negative or exceed one day: the parser accepts up to 167 hours either way, so a
        // change can land on a different date from the one named.
        int32_t time = 7200;  // seconds after local midnight
    };
    int32_t stdOffset = 0;  // seconds east of UTC
    // The whole offset east of UTC while daylight time is in force, not the amount added to
    // stdOffset.
    int32_t dstOffset = 0;
    bool hasDst = false;
    When start, end;

    // Seconds from the year's local midnight of Jan 1 to the rule's moment.
    static int64_t LocalMoment(int64_t year, const When& w) {
        // The result counts seconds from 1970-01-01 on the local clock; the caller subtracts an
        // offset to get a UTC instant.
        int64_t day;  // days since Jan 1 of `year`
        if (w.kind == 'J') {
            // 'J' numbering skips February 29, so from day 60 on a leap year needs one more. J60
            // is March 1 in each year: index 59 normally, 60 in a leap year.
            day = w.day - 1 + ((IsLeap(year) && w.day >= 60) ? 1 : 0);
        } else if (w.kind == 'D') {
            day = w.day;
        } else {
            int64_t first = DaysFromCivil(year, w.month, 1);
            // 1970-01-01 was a Thursday, hence the 4 with Sunday as 0. The second modulo keeps the
            // weekday non-negative for dates before 1970.
            int wdFirst = static_cast<int>(((first + 4) % 7 + 7) % 7);
            // Finds the first wanted weekday, then adds whole weeks. M3.2.0 in 2024: March 1 is a
            // Friday (5), so d = 1 + 2 + 7 = 10. Week 5 means the last such weekday, so the loop
            // below steps back when the month has only four.
            int d = 1 + (w.day - wdFirst + 7) % 7 + (w.week - 1) * 7;
            while (d > DaysIn(year, w.month)) d -= 7;
            day = DaysFromCivil(year, w.month, d) - DaysFromCivil(year, 1, 1);
        }
        return (DaysFromCivil(year, 1, 1) + day) * 86400 + w.time;
    }

    int32_t OffsetAt(int64_t utc, bool* isDst) const {
        if (!hasDst) {
            if (isDst) *isDst = false;
            return stdOffset;
        }
        // Year of the instant on the standard clock; look at the changes of the years around it.
        int64_t days = (utc + stdOffset) / 86400 - ((utc + stdOffset) % 86400 < 0 ? 1 : 0);
        // Inverse of DaysFromCivil, needed only for the year. Years run from March here, so mp 10
        // and 11 (January and February) belong to the next civil year.
        int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
        int64_t doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
        int64_t year = yoe + era * 400 + (mp >= 10 ? 1 : 0);
        bool dst = false;
        // The latest change at or before `utc` decides the state. The year before is needed where
        // daylight time spans New Year: in January the last change is then the previous year's
        // start. The year after covers changes whose time of day moves them across the year
        // boundary.
        int64_t best = INT64_MIN;
        for (int64_t y = year - 1; y <= year + 1; ++y) {
            // For EST5EDT in 2024 the start is 02:00 + 5 h = 07:00 UTC on March 10, and the end is
            // 02:00 + 4 h = 06:00 UTC on November 3.
            int64_t s = LocalMoment(y, start) - stdOffset;  // the start happens on standard time
            int64_t e = LocalMoment(y, end) - dstOffset;    // the end on daylight time
            if (s <= utc && s > best) {
                best = s;
                dst = true;
            }
            if (e <= utc && e > best) {
                best = e;
                dst = false;
            }
        }
        if (isDst) *isDst = dst;
        return dst ? dstOffset : stdOffset;
    }
};

namespace {

// Parsing of the POSIX rule text.
struct RuleReader {
    std::string_view s;
    size_t i = 0;

    bool Name() {
        if (i < s.size() && s[i] == '<') {
            // Quoted names may hold digits and signs, as in "<+03>". The distance to '>' must be
            // at least 4, which means three characters between the brackets.
            size_t close = s.find('>', i);
            if (close == std::string_view::npos || close - i < 4) return false;
            i = close + 1;
            return true;
        }
        size_t b = i;
        while (i < s.size() && ((s[i] | 0x20) >= 'a' && (s[i] | 0x20) <= 'z')) ++i;
        return i - b >= 3;
    }
    // The digit limit keeps the value far from overflow. Surplus digits stay unread and make the
    // caller's next check fail.
    bool Number(int& out, int maxDigits) {
        size_t b = i;
        int v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - b < size_t(maxDigits)) v = v * 10 + (s[i++] - '0');
        out = v;
        return i > b;
    }
    // [+-]hh[:mm[:ss]] in seconds.
    bool Time(int32_t& out, int maxHours) {
        int sign = 1;
        // One sign covers the whole value: "-1:30" gives -(3600 + 1800) = -5400.
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
        int h = 0, m = 0, sec = 0;
        if (!Number(h, 3) || h > maxHours) return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!Number(m, 2) || m > 59) return false;
            if (i < s.size() && s[i] == ':') {
                ++i;
                if (!Number(sec, 2) || sec > 59) return false;
            }
        }
        out = sign * (h * 3600 + m * 60 + sec);
        return true;
    }
    bool When(TimeZoneInfo::Rule::When& w);
};

}  // namespace

bool RuleReader::When(TimeZoneInfo::Rule::When& w) {
    if (i >= s.size()) return false;
    if (s[i] == 'M') {
        ++i;
        w.kind = 'M';
        if (!Number(w.month, 2) || w.month < 1 || w.month > 12) return false;
        if (i >= s.size() || s[i++] != '.') return false;
        if (!Number(w.week, 1) || w.week < 1 || w.week > 5) return false;
        if (i >= s.size() || s[i++] != '.') return false;
        if (!Number(w.day, 1) || w.day > 6) return false;
    } else if (s[i] == 'J') {
        ++i;
        w.kind = 'J';
        if (!Number(w.day, 3) || w.day < 1 || w.day > 365) return false;
    } else {
        // A bare number counts from 0 and includes February 29, so 0 is January 1; unlike 'J', it
        // has no lower bound to check.
        w.kind = 'D';
        if (!Number(w.day, 3) || w.day > 365) return false;
    }
    // Reset here so that a rule without "/time" changes at 02:00 whatever `w` held before.
    w.time = 7200;
    if (i < s.size() && s[i] == '/') {
        ++i;
        if (!Time(w.time, 167)) return false;
    }
    return true;
}

std::unique_ptr<TimeZoneInfo> TimeZoneInfo::FromPosixRule(std::u16string id, std::string_view text) {
    RuleReader r{text};
    auto rule = std::make_shared<Rule>();
    int32_t off = 0;
    if (!r.Name() || !r.Time(off, 24)) return nullptr;
    // POSIX offsets are positive west of Greenwich, the reverse of the offsets stored here: "EST5"
    // gives -18000.
    rule->stdOffset = RoundToMinute(-off);
    if (r.i < text.size()) {
        if (!r.Name()) return nullptr;
        rule->hasDst = true;
        // Daylight time is one hour ahead of standard unless the text gives its own offset, so
        // "EST5EDT" yields -14400.
        rule->dstOffset = rule->stdOffset + 3600;
        if (r.i < text.size() && text[r.i] != ',') {
            if (!r.Time(off, 24)) return nullptr;
            rule->dstOffset = RoundToMinute(-off);
        }
        if (r.i < text.size()) {
            if (text[r.i++] != ',' || !r.When(rule->start)) return nullptr;
            if (r.i >= text.size() || text[r.i++] != ',' || !r.When(rule->end)) return nullptr;
        } else {
            // No dates given: the customary US rules.
            rule->start = {'M', 0, 2, 3, 7200};
            // The fields run kind, day, week, month, time: this is M11.1.0 at 02:00, and the line
            // above is M3.2.0.
            rule->end = {'M', 0, 1, 11, 7200};
        }
        // Trailing text rejects the whole rule instead of being ignored.
        if (r.i != text.size()) return nullptr;
    }
    std::unique_ptr<TimeZoneInfo> z(new TimeZoneInfo());
    z->id_ = std::move(id);
    // The offset lookups fall back to types_[0], so a zone must have at least one type even when
    // its rule does the work.
    z->types_.push_back({rule->stdOffset, false});
    z->rule_ = std::move(rule);
    return z;
}

std::unique_ptr<TimeZoneInfo> TimeZoneInfo::FromTzif(std::u16string id, const uint8_t* data, size_t size,
                                                     std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<TimeZoneInfo> {
        if (error) *error = why;
        return nullptr;
    };
    struct Counts {
        // Held in 64 bits so that the products and sums in blockSize cannot wrap for any 32-bit
        // counts read from the data.
        uint64_t isut, isstd, leap, time, type, chars;
    };
    auto readHeader = [&](size_t at, Counts& c) -> bool {
        // Success guarantees 44 bytes at `at`, which is what keeps the later `size - at`
        // subtractions from going below zero.
        if (size < at + 44 || std::memcmp(data + at, "TZif", 4) != 0) return false;
        const uint8_t* p = data + at + 20;
        c = {Be32(p), Be32(p + 4), Be32(p + 8), Be32(p + 12), Be32(p + 16), Be32(p + 20)};
        return true;
    };
    Counts c{};
    if (!readHeader(0, c)) return fail("not a TZif file");
    const uint8_t version = data[4];
    size_t at = 44;
    size_t timeSize = 4;
    auto blockSize = [&](const Counts& k, size_t ts) {
        // With 8-byte times, 2 changes, 2 types, 8 name characters and nothing else, this is 16 +
        // 2 + 12 + 8 = 38 bytes.
        return k.time * ts + k.time + k.type * 6 + k.chars + k.leap * (ts + 4) + k.isstd + k.isut;
    };
    // From version 2 on, the 32-bit block is followed by a second header and the same kind of data
    // with 64-bit times. The first block is measured only to step over it.
    if (version >= '2') {
        uint64_t skip = blockSize(c, 4);
        if (skip > size - at) return fail("truncated TZif data");
        at += skip;
        if (!readHeader(at, c)) return fail("bad second TZif header");
        at += 44;
        timeSize = 8;
    }
    // Changes refer to types by one byte, so more than 256 could not be addressed; at least one is
    // required for types_[0].
    if (c.type == 0 || c.type > 256 || c.chars == 0) return fail("bad TZif counts");
    if (blockSize(c, timeSize) > size - at) return fail("truncated TZif data");

    std::unique_ptr<TimeZoneInfo> z(new TimeZoneInfo());
    z->id_ = std::move(id);
    const uint8_t* p = data + at;
    z->transitions_.resize(c.time);
    for (uint64_t k = 0; k < c.time; ++k) {
        // The 32-bit form goes through int32_t so that times before 1970 stay negative when
        // widened.
        z->transitions_[k] = timeSize == 8 ? Be64(p) : static_cast<int32_t>(Be32(p));
        // Strictly ascending order is what the binary search in OffsetAtUtcSeconds relies on.
        if (k > 0 && z->transitions_[k] <= z->transitions_[k - 1]) return fail("TZif transitions out of order");
        p += timeSize;
    }
    z->transitionTypes_.assign(p, p + c.time);
    // Checked once here because the lookups index types_ with these bytes without a bounds check.
    for (uint8_t t : z->transitionTypes_)
        if (t >= c.type) return fail("TZif transition names a missing type");
    p += c.time;
    for (uint64_t k = 0; k < c.type; ++k) {
        int32_t off = static_cast<int32_t>(Be32(p));
        if (off < -25 * 3600 || off > 26 * 3600) return fail("TZif offset out of range");
        // Each record is 6 bytes: a 4-byte offset, the daylight flag and a name index, which is
        // not used.
        z->types_.push_back({RoundToMinute(off), p[4] != 0});
        p += 6;
    }
    // The rule text sits between two newlines after the data block. An empty or malformed one is
    // not an error: the zone then keeps its last listed offset for later times.
    p = data + at + blockSize(c, timeSize);
    if (timeSize == 8 && p < data + size && *p == '\n') {
        const uint8_t* endp = static_cast<const uint8_t*>(std::memchr(p + 1, '\n', data + size - p - 1));
        if (endp && endp > p + 1) {
            auto rz = FromPosixRule(u"", std::string_view(reinterpret_cast<const char*>(p + 1), endp - p - 1));
            // The rule is shared, so it outlives the temporary zone `rz` that parsed it.
            if (rz) z->rule_ = rz->rule_;
        }
    }
    return z;
}

int32_t TimeZoneInfo::OffsetAtUtcSeconds(int64_t t, bool* isDst) const {
    // An instant exactly at the last change still uses the table. A zone without changes goes
    // straight to its rule, or to its first type if it has none.
    if (transitions_.empty() || t > transitions_.back()) {
        if (rule_) return rule_->OffsetAt(t, isDst);
        const Type& ty = transitions_.empty() ? types_[0] : types_[transitionTypes_.back()];
        if (isDst) *isDst = ty.isDst;
        return ty.offset;
    }
    auto it = std::upper_bound(transitions_.begin(), transitions_.end(), t);
    // upper_bound finds the first change after `t`, so the entry before it is in force; before the
    // first change, type 0 applies.
    const Type& ty = it == transitions_.begin() ? types_[0] : types_[transitionTypes_[it - transitions_.begin() - 1]];
    if (isDst) *isDst = ty.isDst;
    return ty.offset;
}

TimeSpan TimeZoneInfo::BaseUtcOffset() const {
    if (rule_) return TimeSpan(int64_t(rule_->stdOffset) * TimeSpan::TicksPerSecond);
    // Without a rule, the most recent change to a non-daylight type gives the standard offset.
    for (size_t k = transitionTypes_.size(); k-- > 0;) {
        const Type& ty = types_[transitionTypes_[k]];
        if (!ty.isDst) return TimeSpan(int64_t(ty.offset) * TimeSpan::TicksPerSecond);
    }
    return TimeSpan(int64_t(types_[0].offset) * TimeSpan::TicksPerSecond);
}

int TimeZoneInfo::CandidateOffsets(int64_t local, int32_t out[2], bool dst[2]) const {
    // The offsets in force a day either side cover any single change near this clock time.
    int32_t probes[2] = {OffsetAtUtcSeconds(local - 86400), OffsetAtUtcSeconds(local + 86400)};
    int n = 0;
    // An offset counts only if the instant it implies really has that offset. New York, 2024-11-03
    // 01:30: both -14400 and -18000 hold, so 2. On 2024-03-10 02:30, -18000 leads to 07:30 UTC,
    // already on -14400, and -14400 leads to 06:30 UTC, still on -18000, so 0. Equal probes count
    // once.
    for (int32_t o : probes) {
        bool d = false;
        if (OffsetAtUtcSeconds(local - o, &d) == o && (n == 0 || out[0] != o)) {
            out[n] = o;
            dst[n] = d;
            ++n;
        }
    }
    return n;
}

int32_t TimeZoneInfo::LocalClockOffset(int64_t local) const {
    int32_t o[2];
    bool d[2];
    int n = CandidateOffsets(local, o, d);
    if (n == 1) return o[0];
    // If the pair is not daylight followed by standard, the offset in force before the change is
    // taken.
    if (n == 2) return d[0] && !d[1] ? o[1] : o[0];  // twice-occurring time: standard time
    // New York's skipped 02:30 on 2024-03-10 thus uses -18000 and becomes 07:30 UTC, which its
    // clocks show as 03:30.
    return OffsetAtUtcSeconds(local - 86400);        // skipped time: the offset before the change
}

namespace {
int64_t SecondsOf(int64_t ticks) { return ticks / TimeSpan::TicksPerSecond - kEpochSeconds; }
// Keeps conversions near the ends of the calendar inside DateTime's range: the result sticks at
// the limit.
int64_t Clamp(int64_t t) { return std::clamp<int64_t>(t, 0, DateTime::MaxTicks); }
}  // namespace

TimeSpan TimeZoneInfo::GetUtcOffset(DateTime dt) const {
    // A Local value is a clock time of the local zone, so for another zone it must become an
    // instant first. Unspecified values are read as this zone's own clock.
    if (dt.Kind() == DateTimeKind::Local && this != &Local()) dt = Local().ConvertTimeToUtc(dt);
    int32_t off = dt.Kind() == DateTimeKind::Utc ? OffsetAtUtcSeconds(SecondsOf(dt.Ticks()))
                                                 : LocalClockOffset(SecondsOf(dt.Ticks()));
    return TimeSpan(int64_t(off) * TimeSpan::TicksPerSecond);
}

TimeSpan TimeZoneInfo::GetUtcOffset(const DateTimeOffset& value) const {
    return TimeSpan(int64_t(OffsetAtUtcSeconds(SecondsOf(value.UtcTicks()))) * TimeSpan::TicksPerSecond);
}

bool TimeZoneInfo::IsDaylightSavingTime(DateTime dt) const {
    if (dt.Kind() == DateTimeKind::Local && this != &Local()) dt = Local().ConvertTimeToUtc(dt);
    if (dt.Kind() == DateTimeKind::Utc) {
        bool d = false;
        OffsetAtUtcSeconds(SecondsOf(dt.Ticks()), &d);
        return d;
    }
    int32_t o[2];
    bool d[2];
    // Only a clock time with exactly one reading can be daylight; ambiguous and skipped times
    // report false. The count is tested first because d[0] is set only when a candidate was found.
    return CandidateOffsets(SecondsOf(dt.Ticks()), o, d) == 1 && d[0];
}

bool TimeZoneInfo::IsAmbiguousTime(DateTime dt) const {
    // The instant is turned into this zone's clock time, so both passes through a repeated hour
    // report true.
    if (dt.Kind() == DateTimeKind::Utc) dt = ConvertTimeFromUtc(dt);
    int32_t o[2];
    bool d[2];
    return CandidateOffsets(SecondsOf(dt.Ticks()), o, d) == 2;
}

bool TimeZoneInfo::IsInvalidTime(DateTime dt) const {
    // An instant always has a clock time, so a Utc value cannot be skipped.
    if (dt.Kind() == DateTimeKind::Utc) return false;
    int32_t o[2];
    bool d[2];
    return CandidateOffsets(SecondsOf(dt.Ticks()), o, d) == 0;
}

DateTime TimeZoneInfo::ConvertTimeToUtc(DateTime dt) const {
    if (dt.Kind() == DateTimeKind::Utc) return dt;
    // Kind is not consulted beyond Utc: Local and Unspecified values are both read as this zone's
    // clock, so callers pick the right zone.
    int64_t off = int64_t(LocalClockOffset(SecondsOf(dt.Ticks()))) * TimeSpan::TicksPerSecond;
    return DateTime(Clamp(dt.Ticks() - off), DateTimeKind::Utc);
}

DateTime TimeZoneInfo::ConvertTimeFromUtc(DateTime utc) const {
    int64_t off = int64_t(OffsetAtUtcSeconds(SecondsOf(utc.Ticks()))) * TimeSpan::TicksPerSecond;
    // Local is tested first, so when UTC is also the local zone the result has kind Local. The
    // ticks of `utc` are taken as UTC whatever its kind.
    DateTimeKind kind = this == &Local() ? DateTimeKind::Local
                        : this == &Utc() ? DateTimeKind::Utc
                                         : DateTimeKind::Unspecified;
    return DateTime(Clamp(utc.Ticks() + off), kind);
}

DateTime TimeZoneInfo::ConvertTime(DateTime dt, const TimeZoneInfo& destination) {
    // Unspecified values are treated as local clock times, like Local ones.
    DateTime utc = dt.Kind() == DateTimeKind::Utc ? dt : Local().ConvertTimeToUtc(dt);
    return destination.ConvertTimeFromUtc(utc);
}

DateTimeOffset TimeZoneInfo::ConvertTime(const DateTimeOffset& value, const TimeZoneInfo& destination) {
    TimeSpan off = destination.GetUtcOffset(value);
    // The constructor gets the destination's clock ticks together with the offset, so the instant
    // is unchanged.
    return DateTimeOffset(value.UtcTicks() + off.ticks, off);
}

// ---- Zone database and the local zone ----

namespace {

// Guards Registry() and Adopted(). It is not recursive, so code run under it, such as LoadLocal,
// must not call Local() or FindSystemTimeZoneById.
std::mutex gZoneMutex;
std::map<std::u16string, std::unique_ptr<TimeZoneInfo>>& Registry() {
    // Allocated and never deleted, so zone references stay valid even while static objects are
    // being destroyed at exit.
    static auto* r = new std::map<std::u16string, std::unique_ptr<TimeZoneInfo>>();
    return *r;
}
std::vector<std::unique_ptr<TimeZoneInfo>>& Adopted() {
    static auto* v = new std::vector<std::unique_ptr<TimeZoneInfo>>();
    return *v;
}
// Non-owning; null means the local zone has not been loaded yet or must be loaded again.
std::atomic<const TimeZoneInfo*> gLocal{nullptr};

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.clear();
    char buf[4096];
    // The last, short read sets the failure state but still delivers bytes, hence the gcount test:
    // 5000 bytes arrive as 4096 and then 904.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        out.insert(out.end(), buf, buf + f.gcount());
        if (out.size() > kMaxZoneFile) return false;
    }
    return true;
}

// Zone names are relative paths of letters, digits and "_+-/", without "." segments.
bool ValidZoneName(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '/') return false;
    for (char ch : id)
        if (!((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z') && !(ch >= '0' && ch <= '9') && ch != '_' && ch != '+' &&
            ch != '-' && ch != '/')
            return false;
    // Dots are not in the accepted set and a leading slash is refused, so a name cannot climb out
    // of kZoneDir.
    return id.find("//") == std::string_view::npos;
}

std::unique_ptr<TimeZoneInfo> LoadFile(std::u16string id, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    std::string error;
    auto z = TimeZoneInfo::FromTzif(std::move(id), bytes.data(), bytes.size(), &error);
    // An unreadable or oversized file gives null, while one that was read but does not parse
    // raises; callers treat the two differently.
    if (!z) throw InvalidTimeZoneError("The time zone file '" + path + "' is damaged: " + error + ".");
    return z;
}

std::unique_ptr<TimeZoneInfo> LoadLocal() {
    const char* tz = std::getenv("TZ");
    if (tz) {
        std::string_view name = tz;
        if (!name.empty() && name[0] == ':') name.remove_prefix(1);
        // An empty TZ, or just ":", gives null, which Local() turns into UTC; /etc/localtime is
        // not consulted.
        if (name.empty()) return nullptr;
        try {
            if (name[0] == '/') {
                if (auto z = LoadFile(Widen(name), std::string(name))) return z;
            } else if (ValidZoneName(name)) {
                if (auto z = LoadFile(Widen(name), kZoneDir + std::string(name))) return z;
            }
        } catch (const CorlibError&) {
        }
        // Reached when no zone file could be used. Text such as "EST5EDT,M3.2.0,M11.1.0" comes
        // here directly because its commas fail ValidZoneName.
        return TimeZoneInfo::FromPosixRule(Widen(name), name);
    }
    // The zone's name: the link's target under the zone folder, else Debian's /etc/timezone.
    std::string id = "Local";
    char link[512];
    // readlink does not terminate the text, so the string is built from the returned length.
    ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) {
        std::string target(link, static_cast<size_t>(n));
        size_t at = target.find("zoneinfo/");
        // The 9 skips "zoneinfo/" itself: "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris".
        if (at != std::string::npos) id = target.substr(at + 9);
    } else {
        std::ifstream f("/etc/timezone");
        std::string line;
        if (f && std::getline(f, line) && ValidZoneName(line)) id = line;
    }
    try {
        // The offsets come from /etc/localtime in either case; the name found above serves only as
        // the id.
        return LoadFile(Widen(id), "/etc/localtime");
    } catch (const CorlibError&) {
        return nullptr;
    }
}

}  // namespace

const TimeZoneInfo& TimeZoneInfo::Utc() {
    static const TimeZoneInfo* utc = [] {
        auto* z = new TimeZoneInfo();
        z->id_ = u"UTC";
        z->types_.push_back({0, false});
        return z;
    }();
    return *utc;
}

const TimeZoneInfo& TimeZoneInfo::Local() {
    const TimeZoneInfo* z = gLocal.load(std::memory_order_acquire);
    if (z) return *z;
    std::lock_guard<std::mutex> lock(gZoneMutex);
    // Checked again under the lock, as another thread may have loaded the zone while this one
    // waited.
    z = gLocal.load(std::memory_order_acquire);
    if (z) return *z;
    auto loaded = LoadLocal();
    if (loaded) {
        z = loaded.get();
        // Earlier local zones stay in this list after SetLocal(nullptr) forces a reload, so
        // references already handed out remain valid.
        Adopted().push_back(std::move(loaded));
    } else {
        z = &Utc();
    }
    // The release store pairs with the acquire loads above, so a thread that sees the pointer also
    // sees the finished zone.
    gLocal.store(z, std::memory_order_release);
    return *z;
}

void TimeZoneInfo::SetLocal(const TimeZoneInfo* zone) { gLocal.store(zone, std::memory_order_release); }

const TimeZoneInfo& TimeZoneInfo::FindSystemTimeZoneById(std::u16string_view id) {
    std::string name = Utf::ToUtf8(id);
    // Returns the shared object so that address comparisons with Utc() hold, and needs no zone
    // file.
    if (name == "UTC" || name == "Etc/UTC") return Utc();
    std::lock_guard<std::mutex> lock(gZoneMutex);
    auto& reg = Registry();
    auto found = reg.find(std::u16string(id));
    if (found != reg.end()) return *found->second;
    std::unique_ptr<TimeZoneInfo> z;
    if (ValidZoneName(name)) z = LoadFile(std::u16string(id), kZoneDir + name);
    // Nothing is stored on failure, so a later call with the same id tries the file again.
    if (!z) throw TimeZoneNotFoundError("The time zone ID '" + name + "' was not found on the local computer.");
    // Taken before the move: the map owns the zone through a pointer, so its address does not
    // change. This object is distinct from the one Local() loads, even for the same zone name.
    const TimeZoneInfo& ref = *z;
    reg.emplace(std::u16string(id), std::move(z));
    return ref;
}

}  // namespace managed::corlib
