// Invariant-culture formatting and parsing of TimeSpan, DateTime and DateTimeOffset.
#include <cstdlib>
#include <string>

#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/TimeZone.h"

namespace managed::corlib {
namespace {

// Indexed by the DayOfWeek value, so Sunday must stay first. FormatCustom looks names up by that
// value, and ToClock compares an index found by MatchName with it. The abbreviated form is the
// first three letters of each name.
constexpr const char16_t* kDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
// Zero-based, while month fields run from 1 to 12: readers subtract one and the parsers add one.
// Abbreviations are again the first three letters, so these must stay distinct between months.
constexpr const char16_t* kMonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                             u"May",       u"June",     u"July",     u"August",
                                             u"September", u"October",  u"November", u"December"};
constexpr const char* kBadFormat = "Input string was not in a correct format.";

// Writes v in decimal, padded with zeros to minDigits. The minimum counts digits only, not the
// sign: 7 with 2 gives "07" and -7 with 2 gives "-07". A number with more digits is written in
// full.
void AppendInt(std::u16string& out, int64_t v, int minDigits) {
    char buf[24];
    int n = 0;
    // Negating INT64_MIN directly would overflow. Adding one first, negating, then adding one back
    // as unsigned yields 2^63 for it and the plain magnitude for every other negative value.
    uint64_t u = v < 0 ? uint64_t(-(v + 1)) + 1 : uint64_t(v);
    // Digits come out lowest first and are emitted in reverse below. The body runs once even for
    // zero, so zero prints "0" rather than nothing.
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) out.push_back('-');
    for (int k = n; k < minDigits; ++k) out.push_back('0');
    while (n) out.push_back(static_cast<char16_t>(buf[--n]));
}

void AppendAscii(std::u16string& out, std::string_view s) { out.append(s.begin(), s.end()); }

// Length of the run of equal characters starting at f[i], which is how a specifier's width is
// read: "yyyy" gives 4. The index must be inside the format, since the result is at least 1.
size_t RepeatCount(std::u16string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Appends the quoted literal starting at f[i] (the quote) and returns its length in the format.
size_t AppendQuoted(std::u16string& out, std::u16string_view f, size_t i) {
    const char16_t q = f[i];
    size_t k = i + 1;
    while (k < f.size() && f[k] != q) {
        // A backslash inside the quotes takes the next character literally, so an escaped quote
        // does not end the text. One standing last in the format has nothing to escape, and the
        // missing closing quote is then reported below.
        if (f[k] == '\\' && k + 1 < f.size()) ++k;
        out.push_back(f[k++]);
    }
    if (k >= f.size())
        throw FormatError("Cannot find a matching quote character for the character '" + std::string(1, char(q)) +
                          "'.");
    // The length counts both quotes and any backslashes, so it can exceed the number of characters
    // appended. For 'GMT' in quotes it is 5 while 3 characters are written.
    return k - i + 1;
}

// The literal forms both custom-format writers share: a quoted text, an escaped character, and
// the "%" that makes a one-letter pattern custom. Returns the length taken from the format, or 0
// when f[i] is none of them.
size_t AppendFormatLiteral(std::u16string& out, std::u16string_view f, size_t i) {
    switch (f[i]) {
        case '\'':
        case '"':
            return AppendQuoted(out, f, i);
        case '\\':
            if (i + 1 >= f.size()) throw FormatError(kBadFormat);
            // The escaped character goes out unchanged even when it is a specifier letter, so \d
            // writes a plain d.
            out.push_back(f[i + 1]);
            return 2;
        case '%':
            // The percent sign writes nothing itself. Returning 1 leaves the next character to be
            // read as a specifier, so "%d" prints the day without a leading zero. It needs
            // something after it, and that may not be another percent sign.
            if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatError(kBadFormat);
            return 1;
        default:
            return 0;
    }
}

// Writes a UTC offset at the width of a z specifier. For minus five and a half hours, len 1 gives
// "-5", len 2 gives "-05" and len 3 or more gives "-05:30". The two short forms drop the minutes.
void AppendOffset(std::u16string& out, int64_t offsetTicks, size_t len) {
    int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
    // The sign is taken from the total minutes before they are made positive. Taking it from the
    // hour part would lose it for offsets such as -00:30, where the hours are zero.
    out.push_back(minutes < 0 ? '-' : '+');
    if (minutes < 0) minutes = -minutes;
    if (len == 1) {
        AppendInt(out, minutes / 60, 1);
    } else {
        AppendInt(out, minutes / 60, 2);
        if (len >= 3) {
            out.push_back(':');
            AppendInt(out, minutes % 60, 2);
        }
    }
}

// What the `K` and `z` specifiers print: none for an unspecified DateTime with K.
struct OffsetInfo {
    // Read only by K, which prints nothing when this is false. The z specifier prints an offset
    // regardless.
    bool hasOffset;
    int64_t ticks;
    // Makes K print "Z" and z print a zero offset, whatever the ticks field holds.
    bool utcKind;
};

// Walks the pattern one run at a time: each case writes its text and leaves in n the number of
// pattern characters it used. Cases that treat every character separately, or that consume a
// literal, must overwrite the run length found by RepeatCount.
std::u16string FormatCustom(const DateTime& dt, std::u16string_view f, const OffsetInfo& off) {
    std::u16string out;
    int year, month, day;
    dt.GetDate(year, month, day);
    for (size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        size_t n = RepeatCount(f, i);
        switch (c) {
            case 'd':
                if (n <= 2)
                    AppendInt(out, day, static_cast<int>(n));
                else {
                    std::u16string_view name = kDayNames[static_cast<int>(dt.GetDayOfWeek())];
                    // Exactly three letters select the abbreviation, four or more the full name:
                    // "ddd" gives "Mon", "dddd" gives "Monday".
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'M':
                if (n <= 2)
                    AppendInt(out, month, static_cast<int>(n));
                else {
                    std::u16string_view name = kMonthNames[month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'y':
                // One or two letters show the year within its century, so 2005 is "5" with "y" and
                // "05" with "yy". Longer runs pad the whole year instead: "yyyyy" gives "02005".
                if (n <= 2)
                    AppendInt(out, year % 100, static_cast<int>(n));
                else
                    AppendInt(out, year, static_cast<int>(n));
                break;
            case 'h': {
                // The 12-hour clock has no hour zero, so both midnight and noon, which leave
                // remainder 0, are shown as 12.
                int h = dt.Hour() % 12;
                AppendInt(out, h == 0 ? 12 : h, n >= 2 ? 2 : 1);
                break;
            }
            case 'H':
                AppendInt(out, dt.Hour(), n >= 2 ? 2 : 1);
                break;
            case 'm':
                AppendInt(out, dt.Minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                AppendInt(out, dt.Second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                // A tick is 100 ns, so a second has seven decimal digits and no more can be shown.
                if (n > 7) throw FormatError(kBadFormat);
                int64_t frac = dt.Ticks() % TimeSpan::TicksPerSecond;
                // Drops the digits beyond the requested width, cutting rather than rounding. A
                // fraction of 1239999 ticks with "fff" becomes 123. The padding in AppendInt then
                // restores leading zeros, so 12345 ticks with "fff" prints "001".
                for (size_t k = n; k < 7; ++k) frac /= 10;
                std::u16string digits;
                AppendInt(digits, frac, static_cast<int>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An all-zero fraction also drops the separator written before it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const char16_t* ampm = dt.Hour() < 12 ? u"AM" : u"PM";
                out += n == 1 ? std::u16string_view(ampm, 1) : std::u16string_view(ampm);
                break;
            }
            // A run of any length prints the era once, because n keeps the whole run. Every
            // representable date has the same era.
            case 'g':
                AppendAscii(out, "A.D.");
                break;
            case 'z':
                // A UTC time prints a zero offset. Widths above three behave like "zzz", though
                // the whole run is still consumed.
                AppendOffset(out, off.utcKind ? 0 : off.ticks, n > 3 ? 3 : n);
                break;
            case 'K':
                // K has no width, so each one in the pattern is a separate specifier.
                n = 1;
                if (off.utcKind)
                    out.push_back('Z');
                else if (off.hasOffset)
                    AppendOffset(out, off.ticks, 3);
                break;
            // The invariant culture's time and date separators are these characters themselves, so
            // they are copied unchanged.
            case ':':
            case '/':
                n = 1;
                out.push_back(c);
                break;
            case '\'':
            case '"':
            case '\\':
            case '%':
                // Replaces the run length with the literal's real length. An empty quoted text,
                // for instance, looks like a run of two quotes, and other quoted texts are longer
                // than the run at their start.
                n = AppendFormatLiteral(out, f, i);
                break;
            default:
                n = 1;
                out.push_back(c);
                break;
        }
        i += n;
    }
    return out;
}

// Standard single-letter patterns of the invariant culture.
const char16_t* StandardPattern(char16_t c) {
    switch (c) {
        case 'd':
            return u"MM/dd/yyyy";
        case 'D':
            return u"dddd, dd MMMM yyyy";
        case 'f':
            return u"dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return u"dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return u"MM/dd/yyyy HH:mm";
        case 'G':
            return u"MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return u"MMMM dd";
        case 'o':
        case 'O':
            // Separators are quoted so that they are plain literals. K at the end carries the kind
            // or offset, which is what lets a parse with RoundtripKind recover a UTC time as UTC.
            return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // GMT is only a literal here and converts nothing. DateTimeOffset::ToString moves the
            // time to UTC before using this pattern, whereas DateTime::ToString prints the clock
            // as it stands. ParseCustom reads the same literal as a UTC marker.
            return u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return u"HH:mm";
        case 'T':
            return u"HH:mm:ss";
        case 'u':
            return u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            // Same text as "F"; the difference is that DateTime::ToString converts to universal
            // time first.
            return u"dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return u"yyyy MMMM";
        default:
            return nullptr;
    }
}

// Works out what z and K should print for a DateTime. A UTC value needs no zone lookup. An
// unspecified one is looked up as local time, so z shows the local offset while hasOffset stays
// false and K prints nothing.
OffsetInfo DateTimeOffsetInfo(const DateTime& dt) {
    if (dt.Kind() == DateTimeKind::Utc) return {true, 0, true};
    TimeSpan off = TimeZoneInfo::Local().GetUtcOffset(
        dt.Kind() == DateTimeKind::Unspecified ? DateTime::SpecifyKind(dt, DateTimeKind::Local) : dt);
    return {dt.Kind() == DateTimeKind::Local, off.ticks, false};
}

}  // namespace

std::u16string DateTime::ToString(std::u16string_view format) const {
    if (format.empty()) format = u"G";
    DateTime dt = *this;
    // A single character is always a standard format, never a custom one. To use one specifier
    // alone, the caller writes it with a percent sign, as in "%d".
    if (format.size() == 1) {
        const char16_t* p = StandardPattern(format[0]);
        if (!p) throw FormatError(kBadFormat);
        // Must happen before the offset is worked out, so that the offset describes the converted
        // value.
        if (format[0] == 'U') dt = ToUniversalTime();
        OffsetInfo off = DateTimeOffsetInfo(dt);
        if (format[0] == 'o' || format[0] == 'O') {
            // Round-trip form: K is empty for an unspecified time.
            if (dt.Kind() == DateTimeKind::Unspecified) off.hasOffset = false;
        }
        return FormatCustom(dt, p, off);
    }
    OffsetInfo off = DateTimeOffsetInfo(dt);
    if (dt.Kind() == DateTimeKind::Unspecified) off.hasOffset = false;
    return FormatCustom(dt, format, off);
}

std::u16string DateTimeOffset::ToString(std::u16string_view format) const {
    if (format.empty()) format = u"MM/dd/yyyy HH:mm:ss zzz";
    DateTime clock = ClockDateTime();
    // The utcKind flag is false, so K writes a zero offset as "+00:00" rather than "Z".
    OffsetInfo off{true, Offset().ticks, false};
    if (format.size() == 1) {
        const char16_t c = format[0];
        const char16_t* p = StandardPattern(c);
        // The U format is refused here, although DateTime accepts it.
        if (!p || c == 'U') throw FormatError(kBadFormat);
        // These patterns end in a literal GMT or Z, so the clock has to be moved to UTC for the
        // text to be true. A value of 12:00 at +02:00 prints as 10:00.
        if (c == 'r' || c == 'R' || c == 'u') {
            clock = UtcDateTime();
            off = {true, 0, true};
        }
        return FormatCustom(clock, p, off);
    }
    return FormatCustom(clock, format, off);
}

// ---- TimeSpan text ----

namespace {

// Applies a custom pattern to a span. It is stricter than the DateTime writer: a character that is
// neither a specifier nor a literal form raises FormatError, so separators must be quoted or
// escaped, as in hh\:mm.
std::u16string FormatTimeSpanCustom(const TimeSpan& ts, std::u16string_view f) {
    std::u16string out;
    int64_t t = ts.ticks;
    // Custom patterns show magnitudes; a sign must be written as a literal.
    uint64_t mag = t < 0 ? uint64_t(-(t + 1)) + 1 : uint64_t(t);
    const uint64_t days = mag / TimeSpan::TicksPerDay;
    const uint64_t frac = mag % TimeSpan::TicksPerSecond;
    for (size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        size_t n = RepeatCount(f, i);
        switch (c) {
            case 'd':
                // The longest span has 10675199 whole days, which is eight digits, so a wider
                // field is rejected.
                if (n > 8) throw FormatError(kBadFormat);
                AppendInt(out, static_cast<int64_t>(days), static_cast<int>(n));
                break;
            case 'h':
                if (n > 2) throw FormatError(kBadFormat);
                AppendInt(out, static_cast<int64_t>((mag / TimeSpan::TicksPerHour) % 24), static_cast<int>(n));
                break;
            case 'm':
                if (n > 2) throw FormatError(kBadFormat);
                AppendInt(out, static_cast<int64_t>((mag / TimeSpan::TicksPerMinute) % 60), static_cast<int>(n));
                break;
            case 's':
                if (n > 2) throw FormatError(kBadFormat);
                AppendInt(out, static_cast<int64_t>((mag / TimeSpan::TicksPerSecond) % 60), static_cast<int>(n));
                break;
            case 'f':
            case 'F': {
                if (n > 7) throw FormatError(kBadFormat);
                uint64_t v = frac;
                // The fraction is cut to n digits, not rounded: 9876543 ticks with "ff" gives 98.
                for (size_t k = n; k < 7; ++k) v /= 10;
                std::u16string digits;
                AppendInt(digits, static_cast<int64_t>(v), static_cast<int>(n));
                // With F a zero fraction leaves nothing, but a separator written earlier by a
                // literal stays in place.
                if (c == 'F')
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                out += digits;
                break;
            }
            case '\'':
            case '"':
            case '\\':
            case '%':
                n = AppendFormatLiteral(out, f, i);
                break;
            default:
                throw FormatError(kBadFormat);
        }
        i += n;
    }
    return out;
}

}  // namespace

std::u16string TimeSpan::ToString(std::u16string_view format) const {
    // The letters t and T are synonyms of c. For 1 day, 2 hours, 3 minutes and 4.5 seconds the
    // results are "1.02:03:04.5000000" with c, "1:2:03:04.5" with g and "1:02:03:04.5000000" with
    // G. Anything else goes to the custom writer.
    if (format.empty() || format == u"c" || format == u"t" || format == u"T" || format == u"g" || format == u"G") {
        const char16_t kind = format.empty() ? u'c' : format[0];
        std::u16string out;
        // Works on the unsigned magnitude so that INT64_MIN can be formatted too. The sign is
        // written once in front, and no component carries its own.
        uint64_t mag = ticks < 0 ? uint64_t(-(ticks + 1)) + 1 : uint64_t(ticks);
        if (ticks < 0) out.push_back('-');
        const uint64_t days = mag / TicksPerDay, frac = mag % TicksPerSecond;
        const int h = static_cast<int>((mag / TicksPerHour) % 24), m = static_cast<int>((mag / TicksPerMinute) % 60),
                  s = static_cast<int>((mag / TicksPerSecond) % 60);
        // G always shows the day count, even zero; g and the c group show it only when it is not
        // zero.
        if (kind == 'G' || (kind == 'g' && days)) {
            AppendInt(out, static_cast<int64_t>(days), 1);
            out.push_back(':');
        } else if ((kind == 'c' || kind == 't' || kind == 'T') && days) {
            AppendInt(out, static_cast<int64_t>(days), 1);
            out.push_back('.');
        }
        AppendInt(out, h, kind == 'g' ? 1 : 2);
        out.push_back(':');
        AppendInt(out, m, 2);
        out.push_back(':');
        AppendInt(out, s, 2);
        // Outside G a fraction of zero is left out together with its point. This also guarantees
        // that the trimming for g below meets a non-zero digit and stops before the string is
        // empty.
        if (kind == 'G' || frac) {
            out.push_back('.');
            std::u16string digits;
            AppendInt(digits, static_cast<int64_t>(frac), 7);
            if (kind == 'g')
                while (digits.back() == '0') digits.pop_back();
            out += digits;
        }
        return out;
    }
    return FormatTimeSpanCustom(*this, format);
}

namespace {

bool IsWs(char16_t c) { return CharInfo::IsWhiteSpace(c); }

// Parses [ws][-]{ d | [d.]h:m[:s[.f]] | d:h:m[:s[.f]] }[ws]. 0 ok, 1 format error, 2 overflow.
int ParseTimeSpanText(std::u16string_view s, TimeSpan& out) {
    size_t i = 0;
    while (i < s.size() && IsWs(s[i])) ++i;
    size_t e = s.size();
    while (e > i && IsWs(s[e - 1])) --e;
    bool neg = false;
    if (i < e && s[i] == '-') {
        neg = true;
        ++i;
    }
    struct Num {
        uint64_t v;
        int digits;
        char16_t sepBefore;
    };
    // Five slots cover the longest form: days, hours, minutes, seconds and fraction. A sixth
    // number is a format error.
    Num nums[5];
    int count = 0;
    char16_t sep = 0;
    // First collects the numbers together with the separator in front of each, without deciding
    // what they mean. The meaning depends on how many there are and which separators join them,
    // which is known only at the end.
    while (i < e) {
        if (count == 5) return 1;
        if (s[i] < '0' || s[i] > '9') return 1;
        uint64_t v = 0;
        int digits = 0;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i] - '0');
            // More than ten digits count as overflow, not as bad format. The cap also keeps the
            // accumulated value well inside 64 bits.
            if (++digits > 10) return 2;
            ++i;
        }
        nums[count++] = {v, digits, sep};
        if (i < e) {
            if (s[i] != ':' && s[i] != '.') return 1;
            sep = s[i++];
            // A separator has to be followed by another number, so "1:" is rejected.
            if (i == e) return 1;
        }
    }
    if (count == 0) return 1;
    uint64_t d = 0, h = 0, m = 0, sec = 0, frac = 0;
    int fracDigits = 0;
    // Accepts a fraction of up to seven digits and remembers how many there were, since "5" and
    // "05" have the same value but mean different fractions.
    auto fracOf = [&](const Num& n) {
        if (n.digits > 7) return false;
        frac = n.v;
        fracDigits = n.digits;
        return true;
    };
    // A lone number is a count of days: "3" means three days, not three hours or ticks.
    if (count == 1) {
        d = nums[0].v;
    } else {
        // The first separator tells whether a day count leads.
        int k = 0;
        // A day count leads when a point follows the first number, or when three colons join four
        // numbers. "1.02:03" and "1:02:03:04" both start with a day, while "1:02:03.04" is 1 hour,
        // 2 minutes, 3 seconds and a fraction.
        const bool leadingDays = (count >= 3 && nums[1].sepBefore == '.') ||
                                 (count >= 4 && nums[1].sepBefore == ':' && nums[3].sepBefore == ':');
        if (leadingDays) d = nums[k++].v;
        if (count - k < 2) return 1;
        if (nums[k + 1].sepBefore != ':') return 1;
        h = nums[k].v;
        m = nums[k + 1].v;
        k += 2;
        if (k < count) {
            if (nums[k].sepBefore != ':') return 1;
            sec = nums[k++].v;
            if (k < count) {
                if (nums[k].sepBefore != '.' || !fracOf(nums[k])) return nums[k].digits > 7 ? 2 : 1;
                ++k;
            }
        }
        if (k != count) return 1;
        // Fields are well formed but too large, so this is an overflow: "24:00" fails here while
        // "1.00:00" is the way to write a day.
        if (h > 23 || m > 59 || sec > 59) return 2;
    }
    // Scales the fraction to ticks: one digit 5 becomes 5000000, half a second, while 05 becomes
    // 500000.
    for (int k = fracDigits; k < 7; ++k) frac *= 10;
    // Ten-digit day counts exceed 64 bits once turned into ticks, so the sum is formed in 128 bits
    // and range-checked before it is narrowed.
    const __int128 total = (__int128(d) * 86400 + h * 3600 + m * 60 + sec) * TimeSpan::TicksPerSecond + frac;
    if (total > __int128(INT64_MAX)) return 2;
    out = TimeSpan(neg ? -static_cast<int64_t>(total) : static_cast<int64_t>(total));
    return 0;
}

}  // namespace

TimeSpan TimeSpan::Parse(std::u16string_view text) {
    TimeSpan ts;
    int r = ParseTimeSpanText(text, ts);
    if (r == 1) throw FormatError("String '" + Utf::ToUtf8(text) + "' was not recognized as a valid TimeSpan.");
    if (r == 2)
        throw OverflowError("The TimeSpan string '" + Utf::ToUtf8(text) +
                            "' could not be parsed because at least one of the numeric components is out of range or "
                            "contains too many digits.");
    return ts;
}

// Format errors and overflow both give false, and out keeps its former value in either case.
bool TimeSpan::TryParse(std::u16string_view text, TimeSpan& out) { return ParseTimeSpanText(text, out) == 0; }

namespace {

bool ParseTimeSpanExact(std::u16string_view s, std::u16string_view f, TimeSpan& out) {
    // All standard letters share the general parser, so the text need not follow the exact layout
    // that the letter would print.
    if (f == u"c" || f == u"t" || f == u"T" || f == u"g" || f == u"G") return ParseTimeSpanText(s, out) == 0;
    size_t i = 0;
    int64_t d = 0, h = 0, m = 0, sec = 0, frac = 0;
    // Reads between minN and maxN digits at i into v and fails when there are too few. With "hh"
    // two digits are required, while "%h" takes one or two.
    auto digits = [&](size_t minN, size_t maxN, int64_t& v) {
        size_t b = i;
        v = 0;
        while (i < s.size() && i - b < maxN && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        return i - b >= minN;
    };
    for (size_t k = 0; k < f.size();) {
        const char16_t c = f[k];
        size_t n = RepeatCount(f, k);
        switch (c) {
            case 'd':
                if (n > 8 || !digits(n, 8, d)) return false;
                break;
            case 'h':
                if (n > 2 || !digits(n, 2, h) || h > 23) return false;
                break;
            case 'm':
                if (n > 2 || !digits(n, 2, m) || m > 59) return false;
                break;
            case 's':
                if (n > 2 || !digits(n, 2, sec) || sec > 59) return false;
                break;
            case 'f':
            case 'F': {
                if (n > 7) return false;
                size_t b = i;
                // With f exactly n digits must be present; with F anything from none to n is
                // accepted.
                if (!digits(c == 'f' ? n : 0, n, frac)) return false;
                for (size_t z = i - b; z < 7; ++z) frac *= 10;
                break;
            }
            case '\'':
            case '"': {
                std::u16string lit;
                n = AppendQuoted(lit, f, k);
                // Shorter remaining text makes substr return fewer characters, which then compare
                // unequal, so no separate length check is needed.
                if (s.substr(i, lit.size()) != lit) return false;
                i += lit.size();
                break;
            }
            case '\\':
                if (k + 1 >= f.size() || i >= s.size() || s[i] != f[k + 1]) return false;
                ++i;
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            default:
                return false;
        }
        k += n;
    }
    // Text left over after the pattern is used up is a mismatch.
    if (i != s.size()) return false;
    out = TimeSpan(((d * 24 + h) * 60 + m) * 60 * TimeSpan::TicksPerSecond + sec * TimeSpan::TicksPerSecond + frac);
    return true;
}

}  // namespace

TimeSpan TimeSpan::ParseExact(std::u16string_view text, std::u16string_view format) {
    TimeSpan ts;
    if (!ParseTimeSpanExact(text, format, ts))
        throw FormatError("String '" + Utf::ToUtf8(text) + "' was not recognized as a valid TimeSpan.");
    return ts;
}

bool TimeSpan::TryParseExact(std::u16string_view text, std::u16string_view format, TimeSpan& out) {
    return ParseTimeSpanExact(text, format, out);
}

// ---- DateTime parsing ----

namespace {

// What a parse found before it is turned into a DateTime or DateTimeOffset.
struct Parsed {
    // Minus one means the text did not give the field. ToClock relies on this to choose defaults,
    // so it must stay distinct from a written zero, which is rejected for year, month and day.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    int ampm = -1;         // 0 AM, 1 PM
    int dayOfWeek = -1;
    bool hasTime = false;
    bool hasOffset = false;
    bool utcDesignator = false;  // "Z" or "GMT"
    int64_t offsetTicks = 0;
};

// Tests for name as a prefix at i, ignoring case. The index must not exceed the text's length, or
// the unsigned subtraction would wrap. What follows the name is not checked here; ParseGeneral
// does that itself for month and day names.
bool MatchNameCI(std::u16string_view s, size_t i, std::u16string_view name) {
    return s.size() - i >= name.size() && CharInfo::EqualsOrdinalIgnoreCase(s.substr(i, name.size()), name);
}

// Full or three-letter month/day name at s[i]; index or -1, advancing i.
int MatchName(std::u16string_view s, size_t& i, const char16_t* const* names, int count, int form /*0 any,3,4*/) {
    // Full names are tried before any abbreviation. Otherwise "March" would match as "Mar" and
    // leave "ch" behind as unreadable text.
    for (int k = 0; k < count; ++k) {
        std::u16string_view full = names[k];
        if (form != 3 && MatchNameCI(s, i, full)) {
            i += full.size();
            return k;
        }
    }
    for (int k = 0; k < count; ++k) {
        std::u16string_view abbr = std::u16string_view(names[k]).substr(0, 3);
        // Form 3 accepts abbreviations only and form 4 full names only, which lets "MMM" and
        // "MMMM" differ in exact parsing. When nothing matches, i is left where it was.
        if (form != 4 && MatchNameCI(s, i, abbr)) {
            i += 3;
            return k;
        }
    }
    return -1;
}

// [+-]h[h][[:]mm] offset at s[i].
bool ParseOffset(std::u16string_view s, size_t& i, int64_t& ticks) {
    if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
    const bool neg = s[i] == '-';
    // Works on a copy of the position, so neither i nor ticks changes unless the whole offset is
    // valid.
    size_t k = i + 1;
    int h = 0, m = 0, n = 0;
    while (k < s.size() && n < 2 && s[k] >= '0' && s[k] <= '9') h = h * 10 + (s[k++] - '0'), ++n;
    if (n == 0) return false;
    if (k < s.size() && s[k] == ':') {
        ++k;
        int mn = 0;
        while (k < s.size() && mn < 2 && s[k] >= '0' && s[k] <= '9') m = m * 10 + (s[k++] - '0'), ++mn;
        // After a colon both minute digits are required: "+5:30" is accepted and "+5:3" is not.
        if (mn != 2) return false;
    } else if (n == 2 && k + 1 < s.size() && s[k] >= '0' && s[k] <= '9' && s[k + 1] >= '0' && s[k + 1] <= '9') {
        // Minutes without a colon need a two-digit hour before them, so "+0530" is five and a half
        // hours. A single extra digit is left unread for the caller.
        m = (s[k] - '0') * 10 + (s[k + 1] - '0');
        k += 2;
    }
    if (h > 14 || m > 59) return false;
    // The sign applies to hours and minutes together: "-05:30" is minus 330 minutes.
    ticks = (int64_t(h) * 60 + m) * TimeSpan::TicksPerMinute * (neg ? -1 : 1);
    i = k;
    return true;
}

bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// The general date and time syntax of the invariant culture.
bool ParseGeneral(std::u16string_view s, Parsed& p) {
    struct Num {
        int value;
        int digits;
    };
    Num nums[4];
    int count = 0;
    int monthName = -1;
    size_t i = 0;
    bool any = false;
    while (i < s.size()) {
        char16_t c = s[i];
        if (IsWs(c) || c == ',') {
            ++i;
            continue;
        }
        if (IsDigit(c)) {
            size_t b = i;
            int64_t v = 0;
            while (i < s.size() && IsDigit(s[i]) && i - b < 9) v = v * 10 + (s[i++] - '0');
            // Nine digits always fit an int, so a tenth one ends the parse.
            if (i < s.size() && IsDigit(s[i])) return false;
            int digits = static_cast<int>(i - b);
            if (i < s.size() && s[i] == ':') {
                // A time: h:mm[:ss[.fffffff]]
                if (p.hasTime) return false;
                p.hasTime = true;
                p.hour = static_cast<int>(v);
                int fields[2] = {0, 0};
                int nf = 0;
                while (nf < 2 && i < s.size() && s[i] == ':') {
                    ++i;
                    size_t fb = i;
                    int fv = 0;
                    while (i < s.size() && IsDigit(s[i]) && i - fb < 2) fv = fv * 10 + (s[i++] - '0');
                    if (i == fb) return false;
                    fields[nf++] = fv;
                }
                p.minute = fields[0];
                p.second = fields[1];
                if (nf == 2 && i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
                    ++i;
                    size_t fb = i;
                    int64_t f = 0;
                    while (i < s.size() && IsDigit(s[i])) {
                        // Digits past the seventh are read but ignored, so a longer fraction is
                        // cut to whole ticks rather than refused.
                        if (i - fb < 7) f = f * 10 + (s[i] - '0');
                        ++i;
                    }
                    for (size_t z = std::min<size_t>(i - fb, 7); z < 7; ++z) f *= 10;
                    p.fraction = f;
                }
                any = true;
                continue;
            }
            if (count == 3) return false;
            nums[count++] = {static_cast<int>(v), digits};
            any = true;
            if (i < s.size() && (s[i] == '/' || s[i] == '-' || s[i] == '.')) {
                // A date separator joins this number to the next part of the date.
                if (i + 1 < s.size() && (IsDigit(s[i + 1]) || CharInfo::IsLetter(s[i + 1]))) ++i;
            }
            continue;
        }
        // A sign is an offset only once a time has been read, as in "12:30 -05:00".
        if ((c == '+' || c == '-') && p.hasTime && !p.hasOffset) {
            if (!ParseOffset(s, i, p.offsetTicks)) return false;
            p.hasOffset = true;
            continue;
        }
        // The T between an ISO date and time has to be skipped before the letter tests, which
        // would reject it as an unknown word.
        if (c == 'T' && i + 1 < s.size() && IsDigit(s[i + 1]) && count > 0) {
            ++i;
            continue;
        }
        if (CharInfo::IsLetter(c)) {
            // A single Z, not followed by another letter, marks UTC. The offset keeps its default
            // of zero.
            if ((c == 'Z' || c == 'z') && (i + 1 == s.size() || !CharInfo::IsLetter(s[i + 1])) && !p.hasOffset) {
                ++i;
                p.hasOffset = p.utcDesignator = true;
                continue;
            }
            if ((MatchNameCI(s, i, u"GMT") || MatchNameCI(s, i, u"UTC")) && !p.hasOffset) {
                i += 3;
                p.hasOffset = p.utcDesignator = true;
                if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
                    if (!ParseOffset(s, i, p.offsetTicks)) return false;
                    // GMT or UTC may be followed by an offset. "GMT+2" is then an ordinary offset
                    // of two hours and no longer counts as a UTC marker, while "GMT+0" still does.
                    p.utcDesignator = p.offsetTicks == 0;
                }
                continue;
            }
            if (MatchNameCI(s, i, u"AM") || MatchNameCI(s, i, u"PM")) {
                if (p.ampm >= 0) return false;
                // Setting bit 0x20 turns an ASCII capital into its small letter, so one comparison
                // covers both cases.
                p.ampm = (s[i] | 0x20) == 'p' ? 1 : 0;
                i += 2;
                continue;
            }
            // Matching advances a copy, so a name that fails the checks after it leaves i
            // unchanged for the next attempt. The letter check refuses words that merely begin
            // with a name, such as "Marx".
            size_t k = i;
            int mo = MatchName(s, k, kMonthNames, 12, 0);
            if (mo >= 0 && monthName < 0 && (k == s.size() || !CharInfo::IsLetter(s[k]))) {
                monthName = mo;
                i = k;
                if (i < s.size() && (s[i] == '-' || s[i] == '/' || s[i] == '.')) ++i;
                any = true;
                continue;
            }
            k = i;
            int dw = MatchName(s, k, kDayNames, 7, 0);
            if (dw >= 0 && p.dayOfWeek < 0 && (k == s.size() || !CharInfo::IsLetter(s[k]))) {
                // The weekday does not help to find the date. ToClock only checks that it agrees
                // with it.
                p.dayOfWeek = dw;
                i = k;
                continue;
            }
            return false;
        }
        return false;
    }
    // A weekday, an AM/PM mark or a UTC marker alone gives neither date nor time.
    if (!any) return false;
    auto year4 = [](const Num& n) {
        // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950. Only the number of
        // digits written counts, so "0049" stays year 49.
        if (n.digits <= 2) return n.value < 50 ? 2000 + n.value : 1900 + n.value;
        return n.value;
    };
    if (monthName >= 0) {
        p.month = monthName + 1;
        if (count == 1) {
            p.day = nums[0].value;
        } else if (count == 2) {
            // Beside a month name the two numbers are a day and a year. The first is the year if
            // it has three or more digits or is too large for a day, so "2024 May 5" and "5 May
            // 2024" give the same date.
            bool firstIsYear = nums[0].digits >= 3 || nums[0].value > 31;
            p.year = year4(firstIsYear ? nums[0] : nums[1]);
            p.day = (firstIsYear ? nums[1] : nums[0]).value;
        } else if (count != 0) {
            return false;
        } else {
            // A month name without numbers means the first of that month; ToClock supplies the
            // current year.
            p.day = 1;
        }
    } else if (count == 3) {
        // A first number that cannot be a day or month means year, month, day, as in "2024-05-06".
        // Otherwise the invariant order is month, day, year, so "05/06/2024" is the sixth of May.
        if (nums[0].digits >= 3 || nums[0].value > 31) {
            p.year = year4(nums[0]);
            p.month = nums[1].value;
            p.day = nums[2].value;
        } else {
            p.month = nums[0].value;
            p.day = nums[1].value;
            p.year = year4(nums[2]);
        }
    } else if (count == 2) {
        // "2024-05" is a year and month and takes the first day, while "05/06" is a month and day
        // in the current year.
        if (nums[0].digits >= 3) {
            p.year = year4(nums[0]);
            p.month = nums[1].value;
            p.day = 1;
        } else {
            p.month = nums[0].value;
            p.day = nums[1].value;
        }
    } else if (count == 1) {
        return false;
    } else if (!p.hasTime) {
        return false;
    }
    return true;
}

// Matches `s` against a custom pattern.
bool ParseCustom(std::u16string_view s, std::u16string_view f, uint32_t styles, Parsed& p) {
    size_t i = 0;
    auto skipWs = [&] {
        while (i < s.size() && IsWs(s[i])) ++i;
    };
    // Same reading rule as in the TimeSpan parser: between minN and maxN ASCII digits, with i left
    // after them.
    auto digits = [&](size_t minN, size_t maxN, int& v) {
        size_t b = i;
        v = 0;
        while (i < s.size() && i - b < maxN && IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
        return i - b >= minN;
    };
    if (styles & AllowLeadingWhite) skipWs();
    for (size_t k = 0; k < f.size();) {
        const char16_t c = f[k];
        size_t n = RepeatCount(f, k);
        // With AllowInnerWhite any run of whitespace in the text is skipped before each pattern
        // element, except before pattern whitespace, which has its own rule in the default case.
        if ((styles & AllowInnerWhite) && !IsWs(c)) skipWs();
        switch (c) {
            case 'd':
                if (n <= 2) {
                    if (!digits(n, 2, p.day)) return false;
                } else {
                    int dw = MatchName(s, i, kDayNames, 7, n == 3 ? 3 : 4);
                    if (dw < 0) return false;
                    p.dayOfWeek = dw;
                }
                break;
            case 'M':
                if (n <= 2) {
                    if (!digits(n, 2, p.month)) return false;
                } else {
                    int mo = MatchName(s, i, kMonthNames, 12, n == 3 ? 3 : 4);
                    if (mo < 0) return false;
                    p.month = mo + 1;
                }
                break;
            case 'y': {
                int y;
                if (n <= 2) {
                    size_t b = i;
                    if (!digits(n, 2, y)) return false;
                    // The same pivot as in ParseGeneral: "49" is 2049 and "50" is 1950.
                    if (i - b <= 2) y = y < 50 ? 2000 + y : 1900 + y;
                } else if (!digits(n, n, y)) {
                    return false;
                }
                p.year = y;
                break;
            }
            case 'h':
            case 'H':
                if (!digits(std::min<size_t>(n, 2), 2, p.hour)) return false;
                // The 12-hour form has no hour zero. The value is kept as written, and ToClock
                // combines it with the AM/PM mark after the whole pattern is read, since the mark
                // may stand on either side of the hour.
                if (c == 'h' && (p.hour < 1 || p.hour > 12)) return false;
                p.hasTime = true;
                break;
            case 'm':
                if (!digits(std::min<size_t>(n, 2), 2, p.minute)) return false;
                p.hasTime = true;
                break;
            case 's':
                if (!digits(std::min<size_t>(n, 2), 2, p.second)) return false;
                p.hasTime = true;
                break;
            case 'f':
            case 'F': {
                if (n > 7) return false;
                size_t b = i;
                int64_t v = 0;
                while (i < s.size() && i - b < n && IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
                // Lower-case f requires exactly n digits, while F accepts fewer or none; missing
                // places count as zeros when the value is scaled to ticks.
                if (c == 'f' && i - b != n) return false;
                for (size_t z = i - b; z < 7; ++z) v *= 10;
                p.fraction = v;
                break;
            }
            case 't':
                if (i < s.size() && ((s[i] | 0x20) == 'a' || (s[i] | 0x20) == 'p')) {
                    p.ampm = (s[i] | 0x20) == 'p' ? 1 : 0;
                    ++i;
                    // One t matches only the first letter, so "A" or "P"; two or more also require
                    // the M.
                    if (n >= 2) {
                        if (i >= s.size() || (s[i] | 0x20) != 'm') return false;
                        ++i;
                    }
                } else {
                    return false;
                }
                break;
            case 'z':
                // The number of z letters is not checked against the text, so "zzz" accepts "+2"
                // as well as "+02:00".
                if (!ParseOffset(s, i, p.offsetTicks)) return false;
                p.hasOffset = true;
                break;
            case 'K':
                n = 1;
                // K may match nothing at all, which leaves the time without an offset. That
                // mirrors the writer, which prints nothing for an unspecified time.
                if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
                    ++i;
                    p.hasOffset = p.utcDesignator = true;
                } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
                    if (!ParseOffset(s, i, p.offsetTicks)) return false;
                    p.hasOffset = true;
                }
                break;
            case 'g':
                if (MatchNameCI(s, i, u"A.D."))
                    i += 4;
                else if (MatchNameCI(s, i, u"AD"))
                    i += 2;
                else
                    return false;
                break;
            case '\'':
            case '"': {
                std::u16string lit;
                n = AppendQuoted(lit, f, k);
                // Quoted text is compared without regard to case, unlike an escaped or bare
                // pattern character, which must match exactly.
                if (!MatchNameCI(s, i, lit)) return false;
                // A quoted "Z" or "GMT" marks a UTC time, as in the "u" and "r" patterns.
                if (lit == u"Z" || lit == u"GMT") p.hasOffset = p.utcDesignator = true;
                i += lit.size();
                break;
            }
            case '\\':
                if (k + 1 >= f.size() || i >= s.size() || s[i] != f[k + 1]) return false;
                ++i;
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            default:
                n = 1;
                if (IsWs(c)) {
                    // One whitespace character in the pattern matches one in the text, of
                    // whichever kind. It becomes optional with AllowInnerWhite, and any further
                    // whitespace is then skipped before the next element.
                    if (i < s.size() && IsWs(s[i]))
                        ++i;
                    else if (!(styles & AllowInnerWhite))
                        return false;
                } else {
                    if (i >= s.size() || s[i] != c) return false;
                    ++i;
                }
                break;
        }
        k += n;
    }
    if (styles & AllowTrailingWhite) skipWs();
    // The pattern must account for the entire text.
    return i == s.size();
}

// Turns what was parsed into a clock time; false when the fields describe no date.
bool ToClock(Parsed& p, uint32_t styles, int64_t& clockTicks) {
    // No date at all: the time is placed on 0001-01-01 with NoCurrentDateDefault, otherwise on
    // today's date.
    if (p.year < 0 && p.month < 0 && p.day < 0) {
        if (styles & NoCurrentDateDefault) {
            p.year = 1;
            p.month = 1;
            p.day = 1;
        } else {
            // For a text that carries an offset, today is the UTC date; otherwise it is the local
            // one. The two can differ around midnight. Both come from the injectable clock.
            DateTime today = p.hasOffset ? DateTime::UtcNow().Date() : DateTime::Today();
            today.GetDate(p.year, p.month, p.day);
        }
    } else {
        // A partial date takes the current local year but the first month and first day, so "May
        // 5" falls in this year.
        if (p.year < 0) p.year = DateTime::Now().Year();
        if (p.month < 0) p.month = 1;
        if (p.day < 0) p.day = 1;
    }
    if (p.ampm >= 0) {
        // Turns the 12-hour clock into a 24-hour one: 12 AM becomes 0, 12 PM stays 12 and 1 PM
        // becomes 13. An hour above 12 contradicts the mark and is refused.
        if (p.hour > 12) return false;
        if (p.ampm == 1 && p.hour < 12) p.hour += 12;
        if (p.ampm == 0 && p.hour == 12) p.hour = 0;
    }
    // Year and month are tested first, so DaysInMonth is asked only about a real month. The whole
    // test has to precede the constructor below, which raises an error for bad fields instead of
    // returning false.
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DateTime::DaysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 || p.second > 59)
        return false;
    DateTime d(p.year, p.month, p.day, p.hour, p.minute, p.second);
    if (p.dayOfWeek >= 0 && static_cast<int>(d.GetDayOfWeek()) != p.dayOfWeek) return false;
    // The fraction is below one second, so adding it cannot carry the result beyond MaxTicks, even
    // at 9999-12-31 23:59:59.
    clockTicks = d.Ticks() + p.fraction;
    return true;
}

// Decides the kind of the result. An offset in the text fixes the instant and outranks the Assume
// flags; without one, the flags say how to read the clock time, and with no flag the kind stays
// Unspecified.
bool FinishDateTime(Parsed& p, uint32_t styles, DateTime& out) {
    int64_t clock;
    if (!ToClock(p, styles, clock)) return false;
    if (p.hasOffset) {
        // Subtracting the offset gives UTC: 12:00 at +02:00 is 10:00. Near either end of the range
        // this can leave the valid years, so it is tested before a DateTime is built.
        int64_t utc = clock - p.offsetTicks;
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        DateTime u(utc, DateTimeKind::Utc);
        // The result is UTC if the caller asks for it, or if RoundtripKind is set and the text
        // carried a UTC marker. A numeric offset, even "+00:00", becomes local time under
        // RoundtripKind.
        if ((styles & AdjustToUniversal) || ((styles & RoundtripKind) && p.utcDesignator))
            out = u;
        else
            out = u.ToLocalTime();
        return true;
    }
    DateTime d(clock);
    // AssumeUniversal is tested first and so wins when both Assume flags are set. The result is
    // still converted to local time unless AdjustToUniversal is given too.
    if (styles & AssumeUniversal) {
        DateTime u = DateTime::SpecifyKind(d, DateTimeKind::Utc);
        out = (styles & AdjustToUniversal) ? u : u.ToLocalTime();
    } else if (styles & AssumeLocal) {
        DateTime l = DateTime::SpecifyKind(d, DateTimeKind::Local);
        out = (styles & AdjustToUniversal) ? l.ToUniversalTime() : l;
    } else if (styles & AdjustToUniversal) {
        // Without an Assume flag the clock time counts as local when it has to be converted to
        // UTC.
        out = DateTime::SpecifyKind(d, DateTimeKind::Local).ToUniversalTime();
    } else {
        out = d;
    }
    return true;
}

bool FinishDateTimeOffset(Parsed& p, uint32_t styles, DateTimeOffset& out) {
    int64_t clock;
    if (!ToClock(p, styles, clock)) return false;
    int64_t offset;
    // The offset comes from the text if it has one, then is zero with AssumeUniversal, and
    // otherwise is the local zone's at that clock time. RoundtripKind and AssumeLocal have no
    // effect here.
    if (p.hasOffset) {
        offset = p.offsetTicks;
    } else if (styles & AssumeUniversal) {
        offset = 0;
    } else {
        offset = TimeZoneInfo::Local().GetUtcOffset(DateTime(clock)).ticks;
    }
    int64_t utc = clock - offset;
    // The constructor raises an error when the UTC time is out of range, so that case is turned
    // into false beforehand.
    if (utc < 0 || utc > DateTime::MaxTicks) return false;
    out = DateTimeOffset(clock, TimeSpan(offset));
    // Keeps the instant and changes only the clock time and offset, to zero offset.
    if (styles & AdjustToUniversal) out = out.ToUniversalTime();
    return true;
}

// Chooses the pattern as ToString does: one character names a standard format and longer text is
// custom. An unknown letter gives false here, where ToString raises FormatError.
bool ParseExactInto(std::u16string_view s, std::u16string_view format, uint32_t styles, Parsed& p) {
    if (format.empty()) return false;
    if (format.size() == 1) {
        const char16_t* pat = StandardPattern(format[0]);
        if (!pat) return false;
        return ParseCustom(s, pat, styles, p);
    }
    return ParseCustom(s, format, styles, p);
}

// Shared by the throwing parsers of both date types. Being marked as not returning, it lets the
// ParseExact over several formats end with this call instead of a return.
[[noreturn]] void BadDate(std::u16string_view text) {
    throw FormatError("String '" + Utf::ToUtf8(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

bool DateTime::TryParse(std::u16string_view text, DateTime& out, uint32_t styles) {
    Parsed p;
    // Parsing and finishing are separate steps so that DateTime and DateTimeOffset can share the
    // first. On failure out is not written.
    return ParseGeneral(text, p) && FinishDateTime(p, styles, out);
}

DateTime DateTime::Parse(std::u16string_view text, uint32_t styles) {
    DateTime d;
    if (!TryParse(text, d, styles)) BadDate(text);
    return d;
}

bool DateTime::TryParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles, DateTime& out) {
    // A fresh record for each call matters, because a failed match can leave fields set. The
    // ParseExact that tries several formats would otherwise mix one attempt into the next.
    Parsed p;
    return ParseExactInto(text, format, styles, p) && FinishDateTime(p, styles, out);
}

DateTime DateTime::ParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles) {
    // An empty format gets its own message, since the Try form would only report false and the
    // text would be blamed.
    if (format.empty()) throw FormatError("Format specifier was invalid.");
    DateTime d;
    if (!TryParseExact(text, format, styles, d)) BadDate(text);
    return d;
}

DateTime DateTime::ParseExact(std::u16string_view text, const std::vector<std::u16string>& formats, uint32_t styles) {
    DateTime d;
    // Formats are tried in order and the first that fits wins, so put the more specific one first
    // when several could match. An empty list fails like a text that matches none.
    for (const auto& f : formats)
        if (TryParseExact(text, f, styles, d)) return d;
    BadDate(text);
}

bool DateTimeOffset::TryParse(std::u16string_view text, DateTimeOffset& out, uint32_t styles) {
    Parsed p;
    // Uses the same scanner as DateTime::TryParse; only the last step differs, keeping the offset
    // instead of reducing it to a kind.
    return ParseGeneral(text, p) && FinishDateTimeOffset(p, styles, out);
}

DateTimeOffset DateTimeOffset::Parse(std::u16string_view text, uint32_t styles) {
    DateTimeOffset d;
    if (!TryParse(text, d, styles)) BadDate(text);
    return d;
}

bool DateTimeOffset::TryParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles,
                                   DateTimeOffset& out) {
    Parsed p;
    return ParseExactInto(text, format, styles, p) && FinishDateTimeOffset(p, styles, out);
}

DateTimeOffset DateTimeOffset::ParseExact(std::u16string_view text, std::u16string_view format, uint32_t styles) {
    // As in DateTime::ParseExact, an empty format is reported as a bad format, not as bad text.
    if (format.empty()) throw FormatError("Format specifier was invalid.");
    DateTimeOffset d;
    if (!TryParseExact(text, format, styles, d)) BadDate(text);
    return d;
}

}  // namespace managed::corlib
