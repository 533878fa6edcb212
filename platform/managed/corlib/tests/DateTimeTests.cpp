/*
 * Tests the TimeSpan, DateTime and DateTimeOffset value types: arithmetic, range errors,
 * formatting, and both general and exact parsing. Values are counted in ticks of 100 nanoseconds,
 * and many cases are tables of text against expected value. Results that depend on the current
 * time or the local zone would vary between machines, so those tests use ZoneFixture, which
 * installs a manual clock and a named zone before each test and removes both afterwards. That
 * clock and zone are process-wide settings, so tests relying on them must not overlap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/TimeZone.h"

using namespace managed::corlib;

namespace {

// Converts to UTF-8 so that failure messages show readable text.
std::string U8(const std::u16string& s) { return Utf::ToUtf8(s); }
}  // namespace

// Pins the local zone (and a fixed clock) for a test. Named, not file-local: test classes derive
// from it in unity batches too.
class ZoneFixture : public ::testing::Test {
  protected:
    // Keeps the address of the zone that the lookup returns by reference, so that zone must
    // outlive its use as the local one. A test may call this again to switch zones midway.
    void UseZone(const char16_t* id) { TimeZoneInfo::SetLocal(&TimeZoneInfo::FindSystemTimeZoneById(id)); }
    void SetUp() override {
        // Tokyo is at +09:00 all year, so the expected local times do not depend on the season.
        UseZone(u"Asia/Tokyo");
        Clock::SetClock(&clock_);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        Clock::SetClock(nullptr);
        TimeZoneInfo::SetLocal(nullptr);
    }
    // 07:00 UTC is 16:00 in Tokyo on the same day, 1 July 2015.
    ManualClock clock_{DateTime(2015, 7, 1, 7, 0, 0, DateTimeKind::Utc)};
};

TEST(TimeSpan, FieldsArithmeticAndOverflow) {
    // Five arguments are days, hours, minutes, seconds and milliseconds. The three-argument form
    // used below starts at hours.
    TimeSpan t(1, 2, 3, 4, 5);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
    // The sign applies to each field, so a negative span reports negative hours.
    EXPECT_EQ((-t).Hours(), -2);
    // 1.0005 seconds is 1000.5 milliseconds, which rounds to 1001, and at 10,000 ticks each that
    // makes 10,010,000.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10010000);  // rounded to the millisecond
    EXPECT_EQ(TimeSpan::FromDays(-1).Ticks(), -TimeSpan::TicksPerDay);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowError);
    // The smallest 64-bit value has no positive counterpart, so negating it must raise an error
    // and not wrap.
    EXPECT_THROW(TimeSpan::MinValue().Negate(), OverflowError);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowError);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentError);
    // Each field fits its own type, but this many days at 864,000,000,000 ticks each exceeds 64
    // bits.
    EXPECT_THROW(TimeSpan(2147483647, 23, 59, 59, 999), ArgumentOutOfRangeError);
}

TEST(TimeSpan, FormatAndParseTable) {
    // The c form always writes seven fraction digits when there is a fraction. The g form trims
    // trailing zeros and drops a zero day count, while G keeps everything. A leading % marks a
    // custom format that starts with a single specifier.
    struct Case {
        int64_t ticks;
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {0, u"", u"00:00:00"},
        {TimeSpan(1, 2, 3, 4, 500).ticks, u"c", u"1.02:03:04.5000000"},
        {-TimeSpan(0, 0, 5).ticks, u"c", u"-00:00:05"},
        {TimeSpan(1, 2, 3, 4, 500).ticks, u"g", u"1:2:03:04.5"},
        {TimeSpan(0, 2, 3, 4, 0).ticks, u"g", u"2:03:04"},
        {TimeSpan(1, 2, 3, 4, 500).ticks, u"G", u"1:02:03:04.5000000"},
        {TimeSpan(0, 5, 0, 0, 0).ticks, u"hh\\:mm\\:ss", u"05:00:00"},
        {TimeSpan(3, 5, 7, 9, 120).ticks, u"d'd 'h'h 'mm'm 'ss's 'fff", u"3d 5h 07m 09s 120"},
        {TimeSpan(0, 0, 0, 1, 100).ticks, u"%s\\.FF", u"1.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U8(TimeSpan(c.ticks).ToString(c.format)), U8(c.text)) << U8(c.format);
    }
    EXPECT_THROW(TimeSpan(1).ToString(u"x"), FormatError);
    EXPECT_THROW(TimeSpan(1).ToString(u"hhh"), FormatError);

    // The number of parts decides their meaning: a lone "3" is days, two parts are hours and
    // minutes, and four parts separated by colons start with days. The last fraction digit is one
    // tick.
    struct ParseCase {
        const char16_t* text;
        int64_t ticks;
    } parses[] = {
        {u"05:00:00", TimeSpan(5, 0, 0).ticks},
        {u"  05:30 ", TimeSpan(5, 30, 0).ticks},
        {u"1.02:03:04.5", TimeSpan(1, 2, 3, 4, 500).ticks},
        {u"1:02:03:04", TimeSpan(1, 2, 3, 4).ticks},
        {u"-00:00:05", -TimeSpan(0, 0, 5).ticks},
        {u"3", TimeSpan(3, 0, 0, 0).ticks},
        {u"00:00:00.0000001", 1},
    };
    for (const auto& p : parses) EXPECT_EQ(TimeSpan::Parse(p.text).Ticks(), p.ticks) << U8(p.text);
    // These texts do not have the shape of a time span at all, which is a format error.
    for (const char16_t* bad : {u"", u"x", u"1:", u"1::2", u"05:00:00x", u"1.2.3"})
        EXPECT_THROW(TimeSpan::Parse(bad), FormatError) << U8(bad);
    // These are well formed but a part is out of range: hour 24, minute 60, eight fraction digits,
    // or too many days. They raise an overflow error instead.
    for (const char16_t* big : {u"24:00:00", u"00:60:00", u"00:00:00.12345678", u"99999999999"})
        EXPECT_THROW(TimeSpan::Parse(big), OverflowError) << U8(big);
    TimeSpan out;
    EXPECT_FALSE(TimeSpan::TryParse(u"nope", out));
    EXPECT_EQ(TimeSpan::ParseExact(u"05:07", u"hh\\:mm"), TimeSpan(5, 7, 0));
    // Exact parsing takes hh as two digits, so a single 5 is refused.
    EXPECT_FALSE(TimeSpan::TryParseExact(u"5:07", u"hh\\:mm", out));
}

TEST(DateTime, CalendarFieldsAndArithmetic) {
    DateTime d(2016, 2, 29, 23, 59, 59, 999);
    EXPECT_EQ(d.Year(), 2016);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    // 31 days of January plus 29 of February make 60.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(d.Millisecond(), 999);
    // 2017 has no 29 February, so the day is clamped to the 28th and the time of day is kept.
    EXPECT_EQ(d.AddYears(1), DateTime(2017, 2, 28, 23, 59, 59, 999));
    EXPECT_EQ(DateTime(2015, 1, 31).AddMonths(1), DateTime(2015, 2, 28));
    EXPECT_EQ(DateTime(2015, 1, 31).AddMonths(-2), DateTime(2014, 11, 30));
    // One millisecond carries through seconds, minutes, hours and day into the next month.
    EXPECT_EQ(d.AddMilliseconds(1), DateTime(2016, 3, 1));
    EXPECT_EQ(DateTime(2015, 3, 1) - DateTime(2015, 2, 1), TimeSpan(28, 0, 0, 0));
    EXPECT_EQ(DateTime(2000, 1, 1).AddDays(0.5).Hour(), 12);
    // A century year is a leap year only when it is divisible by 400, so 1900 is not and 2000 is.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    // A millisecond holds 10,000 ticks, so adding 9,999 to the last one reaches the final
    // representable tick.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    // Kinds do not take part in comparisons.
    EXPECT_EQ(DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Utc), DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime(2015, 1, 1).AddDays(1).Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime::UnixEpoch().Kind(), DateTimeKind::Utc);
}

TEST(DateTime, UnrepresentableValuesRaise) {
    EXPECT_THROW(DateTime(2015, 2, 29), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2015, 13, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2015, 1, 1, 24, 0, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2015, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeError);
    // A single integer argument is a tick count, not a year.
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue().AddMonths(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue().AddYears(20000), ArgumentOutOfRangeError);
    // The amount is far beyond any 64-bit tick count, so it must be rejected as a range error
    // before it can wrap into a plausible date.
    EXPECT_THROW(DateTime::MinValue().AddDays(1e300), ArgumentOutOfRangeError);
    try {
        DateTime(2015, 2, 30);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
}

TEST_F(ZoneFixture, NowComesFromTheInstalledClock) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2015, 7, 1, 7, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // The manual clock runs in UTC, and Now adds the nine hours of the pinned zone.
    EXPECT_EQ(DateTime::Now(), DateTime(2015, 7, 1, 16, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeOffset::Now().Offset(), TimeSpan(9, 0, 0));
    clock_.Advance(TimeSpan(0, 0, 90));
    EXPECT_EQ(DateTimeOffset::UtcNow(), DateTimeOffset(2015, 7, 1, 7, 1, 30, TimeSpan()));
    // Today is midnight of the local date, with the time of day dropped.
    EXPECT_EQ(DateTime::Today(), DateTime(2015, 7, 1));
    Clock::SetClock(nullptr);
    // With no clock installed, UtcNow must follow system time. One second is taken off so that a
    // small difference between the two time sources does not fail the test.
    const int64_t before = DateTime::UnixEpochTicks + int64_t(time(nullptr) - 1) * TimeSpan::TicksPerSecond;
    EXPECT_GE(DateTime::UtcNow().Ticks(), before);
}

TEST_F(ZoneFixture, DateTimeOffsetRulesAndUnixTime) {
    DateTimeOffset t(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0));
    EXPECT_EQ(t.UtcDateTime(), DateTime(2015, 7, 1, 6, 0, 0));
    EXPECT_EQ(t.UtcDateTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.ToOffset(TimeSpan()).Hour(), 6);
    // Equality compares the instant, so 15:00 +09:00 equals 06:00 +00:00. EqualsExact also
    // requires the same offset.
    EXPECT_TRUE(t == t.ToUniversalTime());
    EXPECT_FALSE(t.EqualsExact(t.ToUniversalTime()));
    EXPECT_EQ(t.ToUnixTimeSeconds(), 1435730400);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1435730400), t);
    // Half a second before the epoch gives -1, not 0: the result is rounded down and not towards
    // zero.
    EXPECT_EQ(DateTimeOffset(1969, 12, 31, 23, 59, 59, 500, TimeSpan()).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTimeOffset(1970, 1, 1, 0, 0, 0, 900, TimeSpan()).ToUnixTimeMilliseconds(), 900);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).UtcDateTime(), DateTime(1969, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(t.AddDays(1).Offset(), TimeSpan(9, 0, 0));
    EXPECT_EQ(t.Date(), DateTime(2015, 7, 1));
    EXPECT_EQ(t - DateTimeOffset(2015, 7, 1, 6, 0, 0, TimeSpan()), TimeSpan());

    EXPECT_THROW(DateTimeOffset(DateTime(2015, 1, 1), TimeSpan(0, 0, 30)), ArgumentError);
    EXPECT_THROW(DateTimeOffset(DateTime(2015, 1, 1), TimeSpan(15, 0, 0)), ArgumentOutOfRangeError);
    // A value marked Utc accepts only a zero offset, and one marked Local only the local zone's
    // own. In Tokyo that makes +01:00 wrong and +09:00 right.
    EXPECT_THROW(DateTimeOffset(DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)), ArgumentError);
    EXPECT_THROW(DateTimeOffset(DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Local), TimeSpan(1, 0, 0)), ArgumentError);
    EXPECT_NO_THROW(DateTimeOffset(DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Local), TimeSpan(9, 0, 0)));
    // The offset itself is valid, but one hour before the earliest date cannot be represented in
    // UTC.
    EXPECT_THROW(DateTimeOffset(DateTime::MinValue(), TimeSpan(1, 0, 0)), ArgumentOutOfRangeError);
    // This is one second after 9999-12-31 23:59:59.
    EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(253402300800), ArgumentOutOfRangeError);
    // Unspecified and Local values take the local zone's offset.
    EXPECT_EQ(DateTimeOffset(DateTime(2015, 1, 1)).Offset(), TimeSpan(9, 0, 0));
    EXPECT_EQ(DateTimeOffset(DateTime(2015, 1, 1, 0, 0, 0, DateTimeKind::Utc)).Offset(), TimeSpan());
}

TEST_F(ZoneFixture, FormatTable) {
    const DateTime d(2015, 7, 1, 15, 4, 5, 67);
    // SpecifyKind relabels the value without moving the clock time, so all three variants read
    // 15:04:05.
    const DateTime utc = DateTime::SpecifyKind(d, DateTimeKind::Utc);
    const DateTime local = DateTime::SpecifyKind(d, DateTimeKind::Local);
    // For a DateTime, u appends Z without converting, whereas U converts to UTC first, turning
    // 15:04:05 in Tokyo into 06:04:05. F digits drop trailing zeros, and with a zero fraction the
    // point before them goes too, so ss.FFF gives "03". A lone letter is a standard format; %
    // makes it a custom one, so "d" is a date but "%d" a day number.
    struct Case {
        DateTime value;
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {d, u"", u"07/01/2015 15:04:05"},
        {d, u"d", u"07/01/2015"},
        {d, u"D", u"Wednesday, 01 July 2015"},
        {d, u"f", u"Wednesday, 01 July 2015 15:04"},
        {d, u"G", u"07/01/2015 15:04:05"},
        {d, u"M", u"July 01"},
        {d, u"o", u"2015-07-01T15:04:05.0670000"},
        {utc, u"o", u"2015-07-01T15:04:05.0670000Z"},
        {local, u"o", u"2015-07-01T15:04:05.0670000+09:00"},
        {d, u"s", u"2015-07-01T15:04:05"},
        {d, u"u", u"2015-07-01 15:04:05Z"},
        {utc, u"r", u"Wed, 01 Jul 2015 15:04:05 GMT"},
        {local, u"U", u"Wednesday, 01 July 2015 06:04:05"},
        {d, u"t", u"15:04"},
        {d, u"T", u"15:04:05"},
        {d, u"y", u"2015 July"},
        {d, u"yyyy-MM-dd HH:mm:ss", u"2015-07-01 15:04:05"},
        {d, u"yyyy/MM/dd ", u"2015/07/01 "},
        {d, u"HH:mm", u"15:04"},
        {d, u"h:mm tt", u"3:04 PM"},
        {DateTime(2015, 7, 1, 0, 5, 0), u"hh t", u"12 A"},
        {d, u"yy M d H m s", u"15 7 1 15 4 5"},
        {d, u"ddd dddd MMM MMMM", u"Wed Wednesday Jul July"},
        {d, u"fff FFFF ffffff", u"067 067 067000"},
        {DateTime(2015, 7, 1, 1, 2, 3), u"ss.FFF", u"03"},
        {DateTime(5, 1, 1), u"yyyy y yyyyy", u"0005 5 00005"},
        {d, u"'yyyy' \"MM\" \\d %d", u"yyyy MM d 1"},
        {local, u"zzz zz z K", u"+09:00 +09 +9 +09:00"},
        {utc, u"zzz K", u"+00:00 Z"},
        {d, u"%K", u""},
        {d, u"g", u"07/01/2015 15:04"},
        {d, u"%g", u"A.D."},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(c.value.ToString(c.format)), U8(c.text)) << U8(c.format);
    EXPECT_THROW(d.ToString(u"x"), FormatError);
    EXPECT_THROW(d.ToString(u"'unclosed"), FormatError);
    // A tick is the seventh decimal of a second, so an eighth f has no digit to print.
    EXPECT_THROW(d.ToString(u"ffffffff"), FormatError);

    const DateTimeOffset t(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0));
    EXPECT_EQ(U8(t.ToString()), "07/01/2015 15:00:00 +09:00");
    EXPECT_EQ(U8(t.ToString(u"o")), "2015-07-01T15:00:00.0000000+09:00");
    // Unlike a plain DateTime, a value with an offset is converted to UTC before the Z is written:
    // 15:00 becomes 06:00.
    EXPECT_EQ(U8(t.ToString(u"u")), "2015-07-01 06:00:00Z");
    EXPECT_EQ(U8(t.ToString(u"r")), "Wed, 01 Jul 2015 06:00:00 GMT");
    EXPECT_EQ(U8(t.ToString(u"yyyy/MM/dd HH:mm")), "2015/07/01 15:00");
    // A negative offset carries the sign on both parts; the text shows it once.
    EXPECT_EQ(U8(DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(-3, -30, 0)).ToString(u"zzz")), "-03:30");
    EXPECT_THROW(t.ToString(u"U"), FormatError);
}

TEST_F(ZoneFixture, GeneralParsingOfDateTimeOffset) {
    // A text without a date takes the clock's local date, and one without an offset takes the
    // pinned zone's, which is why so many rows expect +09:00.
    struct Case {
        const char16_t* text;
        DateTimeOffset expected;
    } cases[] = {
        {u"2015-07-01 15:00:00+09:00", DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))},
        {u"2015-07-01 15:00:00", DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))},  // local zone
        {u"2015-07-01T06:00:00Z", DateTimeOffset(2015, 7, 1, 6, 0, 0, TimeSpan())},
        {u"2015-07-01T15:00:00.5+09:00", DateTimeOffset(2015, 7, 1, 15, 0, 0, 500, TimeSpan(9, 0, 0))},
        {u"07/01/2015 15:00:00 +09:00", DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))},
        {u"2015/07/01 05:00:00", DateTimeOffset(2015, 7, 1, 5, 0, 0, TimeSpan(9, 0, 0))},
        {u"2015/7/1 5:00", DateTimeOffset(2015, 7, 1, 5, 0, 0, TimeSpan(9, 0, 0))},
        {u"Wed, 01 Jul 2015 06:00:00 GMT", DateTimeOffset(2015, 7, 1, 6, 0, 0, TimeSpan())},
        {u"1 July 2015", DateTimeOffset(2015, 7, 1, 0, 0, 0, TimeSpan(9, 0, 0))},
        {u"July 1, 2015 3:00 PM", DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))},
        {u"2015-07-01 10:00:00-0500", DateTimeOffset(2015, 7, 1, 10, 0, 0, TimeSpan(-5, 0, 0))},
        {u"  2015-07-01  ", DateTimeOffset(2015, 7, 1, 0, 0, 0, TimeSpan(9, 0, 0))},
        {u"12:30", DateTimeOffset(2015, 7, 1, 12, 30, 0, TimeSpan(9, 0, 0))},  // today on the local clock
    };
    for (const auto& c : cases) {
        DateTimeOffset got = DateTimeOffset::Parse(c.text);
        // EqualsExact is needed because plain equality would accept the right instant under a
        // wrong offset.
        EXPECT_TRUE(got.EqualsExact(c.expected)) << U8(c.text) << " -> " << U8(got.ToString(u"o"));
    }
    // A parsed text reads back what the default form wrote.
    DateTimeOffset t(2015, 12, 31, 23, 59, 58, TimeSpan(-4, 0, 0));
    EXPECT_TRUE(DateTimeOffset::Parse(t.ToString()).EqualsExact(t));
    EXPECT_TRUE(DateTimeOffset::Parse(t.ToString(u"o")).EqualsExact(t));

    // Apart from plain junk, the list has values that only look right: month 13, 30 February, hour
    // 25, an offset of 15 hours, and a Thursday for a date that was a Wednesday. TryParse reports
    // each as false.
    for (const char16_t* bad :
         {u"", u"   ", u"hello", u"2015-13-01", u"2015-02-30 00:00", u"25:00", u"2015-07-01 15:00:00+15:00",
          u"Thu, 01 Jul 2015 06:00:00 GMT", u"2015-07-01 15:00:00 junk", u"1/2/3/4"}) {
        DateTimeOffset out;
        EXPECT_FALSE(DateTimeOffset::TryParse(bad, out)) << U8(bad);
    }
    try {
        DateTimeOffset::Parse(u"not a date");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "String 'not a date' was not recognized as a valid DateTime.");
    }
}

TEST_F(ZoneFixture, OffsetlessTextsFollowTheLocalZone) {
    UseZone(u"America/New_York");
    // The offset belongs to the parsed date and not to the clock's current one: January in New
    // York is standard time at -05:00 and July is daylight time at -04:00.
    EXPECT_EQ(DateTimeOffset::Parse(u"2015-01-15 12:00:00").Offset(), TimeSpan(-5, 0, 0));
    EXPECT_EQ(DateTimeOffset::Parse(u"2015-07-15 12:00:00").Offset(), TimeSpan(-4, 0, 0));
    // With AssumeUniversal, a text without an offset is read as UTC, so the local zone plays no
    // part.
    EXPECT_EQ(DateTimeOffset::Parse(u"2015-07-15 12:00:00", AssumeUniversal).Offset(), TimeSpan());
    UseZone(u"UTC");
    EXPECT_TRUE(
        DateTimeOffset::Parse(u"2015-07-01 15:00:00").EqualsExact(DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan())));
}

TEST_F(ZoneFixture, DateTimeParseKinds) {
    DateTime plain = DateTime::Parse(u"2015-07-01 15:00:00");
    EXPECT_EQ(plain, DateTime(2015, 7, 1, 15, 0, 0));
    EXPECT_EQ(plain.Kind(), DateTimeKind::Unspecified);
    // A text with an offset is converted to local time.
    DateTime withOffset = DateTime::Parse(u"2015-07-01 06:00:00Z");
    EXPECT_EQ(withOffset, DateTime(2015, 7, 1, 15, 0, 0));
    EXPECT_EQ(withOffset.Kind(), DateTimeKind::Local);
    // AdjustToUniversal converts to UTC instead of local time: 15:00 at +09:00 becomes 06:00.
    DateTime adjusted = DateTime::Parse(u"2015-07-01 15:00:00+09:00", AdjustToUniversal);
    EXPECT_EQ(adjusted, DateTime(2015, 7, 1, 6, 0, 0));
    EXPECT_EQ(adjusted.Kind(), DateTimeKind::Utc);
    // RoundtripKind keeps the Z as kind Utc, where the default above converted the value to Local.
    EXPECT_EQ(DateTime::Parse(u"2015-07-01T06:00:00Z", RoundtripKind).Kind(), DateTimeKind::Utc);
    // AssumeLocal only labels a text that has no offset.
    EXPECT_EQ(DateTime::Parse(u"2015-07-01", AssumeLocal).Kind(), DateTimeKind::Local);
}

TEST_F(ZoneFixture, ExactParsingTable) {
    // A format with no date part fills in today's local date by default, so 05:00:00 lands on 1
    // July 2015. With NoCurrentDateDefault it lands on 1 January of year 1. White space is not
    // skipped unless a style allows it, and two-letter fields need two digits.
    struct Case {
        const char16_t* text;
        const char16_t* format;
        uint32_t styles;
        bool ok;
        DateTime expected;
    } cases[] = {
        {u"2015-07-01 15:04:05", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault, true, DateTime(2015, 7, 1, 15, 4, 5)},
        {u"2015-7-01 15:04:05", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault, false, {}},
        {u"2015-07-01 15:04", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault, false, {}},
        {u"2015-07-01 15:04:05 ", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault, false, {}},
        {u"2015-07-01 15:04:05 ", u"yyyy-MM-dd HH:mm:ss", AllowTrailingWhite, true, DateTime(2015, 7, 1, 15, 4, 5)},
        {u"2015-02-29 00:00:00", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault, false, {}},
        {u"2015/07/01 18:30", u"yyyy/MM/dd HH:mm", 0, true, DateTime(2015, 7, 1, 18, 30, 0)},
        {u"7/1/2015 3:04 PM", u"M/d/yyyy h:mm tt", 0, true, DateTime(2015, 7, 1, 15, 4, 0)},
        {u"12:00 AM", u"hh:mm tt", NoCurrentDateDefault, true, DateTime(1, 1, 1, 0, 0, 0)},
        {u"05:00:00", u"HH:mm:ss", 0, true, DateTime(2015, 7, 1, 5, 0, 0)},  // today on the local clock
        {u"Wed, 01 Jul 2015 06:00:00 GMT", u"r", AdjustToUniversal, true, DateTime(2015, 7, 1, 6, 0, 0)},
        {u"Thu, 01 Jul 2015 06:00:00 GMT", u"r", 0, false, {}},
        {u"2015-07-01 06:00:00Z", u"u", AdjustToUniversal, true, DateTime(2015, 7, 1, 6, 0, 0)},
        {u"2015-07-01T15:04:05.1234567", u"o", 0, true, DateTime(2015, 7, 1, 15, 4, 5).AddTicks(1234567)},
        {u"2015-07-01T15:04:05", u"s", 0, true, DateTime(2015, 7, 1, 15, 4, 5)},
        {u"01 July 2015", u"dd MMMM yyyy", 0, true, DateTime(2015, 7, 1)},
        {u"01 Jul 15", u"dd MMM yy", 0, true, DateTime(2015, 7, 1)},
        {u"20150701", u"yyyyMMdd", 0, true, DateTime(2015, 7, 1)},
        {u"2015-07-01T15:04:05+09:00", u"yyyy-MM-ddTHH:mm:sszzz", AdjustToUniversal, true,
         DateTime(2015, 7, 1, 6, 4, 5)},
        {u"1.5", u"s.F", NoCurrentDateDefault, true, DateTime(1, 1, 1, 0, 0, 1, 500)},
        {u"", u"yyyy", 0, false, {}},
    };
    for (const auto& c : cases) {
        DateTime got;
        bool ok = DateTime::TryParseExact(c.text, c.format, c.styles, got);
        EXPECT_EQ(ok, c.ok) << U8(c.text) << " / " << U8(c.format);
        // The value is compared only when a parse succeeded as expected. Equality ignores the
        // kind, so this table does not check it.
        if (ok && c.ok) {
            EXPECT_EQ(got, c.expected) << U8(c.text) << " / " << U8(c.format) << " -> " << U8(got.ToString(u"o"));
        }
    }
    EXPECT_THROW(DateTime::ParseExact(u"2015", u"yyyy-MM"), FormatError);
    // Several formats may be given, and a match with any one is enough. Here the second one fits,
    // and the missing day becomes 1.
    EXPECT_EQ(DateTime::ParseExact(u"2015-07", std::vector<std::u16string>{u"yyyy/MM", u"yyyy-MM"}),
              DateTime(2015, 7, 1));
    DateTimeOffset o = DateTimeOffset::ParseExact(u"2015-07-01 15:00:00 +09:00", u"yyyy-MM-dd HH:mm:ss zzz");
    EXPECT_TRUE(o.EqualsExact(DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))));
}

// Every instant written in the round-trip form reads back to the same ticks and kind.
TEST_F(ZoneFixture, RoundTripFormReadsBack) {
    UseZone(u"America/New_York");
    // A fixed seed makes all 3000 values the same on every run, so a failing text can be
    // reproduced.
    uint64_t seed = 99;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the number within the positive signed range. Adding a day back means the
        // earliest value still lies above zero after an offset of up to 14 hours is subtracted.
        const int64_t ticks = static_cast<int64_t>((seed >> 1) % uint64_t(DateTime::MaxTicks - TimeSpan::TicksPerDay)) +
                              TimeSpan::TicksPerDay;
        for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Unspecified}) {
            const DateTime d(ticks, kind);
            const std::u16string text = d.ToString(u"o");
            DateTime back;
            // Without RoundtripKind a trailing Z would be converted to New York time, and both the
            // ticks and the kind would differ.
            ASSERT_TRUE(DateTime::TryParseExact(text, u"o", RoundtripKind, back)) << U8(text);
            EXPECT_EQ(back.Ticks(), ticks) << U8(text);
            EXPECT_EQ(back.Kind(), kind) << U8(text);
        }
        // The remainder runs from 0 to 1680, so the offset is a whole number of minutes from -840
        // to 840, which is exactly the allowed 14 hours either way.
        const DateTimeOffset o(ticks, TimeSpan::FromMinutes(static_cast<double>(int64_t(seed % 1681) - 840)));
        DateTimeOffset backOffset;
        if (o.UtcTicks() < 0 || o.UtcTicks() > DateTime::MaxTicks) continue;
        ASSERT_TRUE(DateTimeOffset::TryParse(o.ToString(u"o"), backOffset)) << U8(o.ToString(u"o"));
        EXPECT_TRUE(backOffset.EqualsExact(o)) << U8(o.ToString(u"o"));
        ASSERT_TRUE(DateTimeOffset::TryParse(o.ToString(), backOffset)) << U8(o.ToString());
        // The default form drops fractions of a second, so only whole seconds can match. This
        // holds before 1970 as well, because Unix seconds round down just as the dropped fraction
        // does.
        EXPECT_EQ(backOffset.ToUnixTimeSeconds(), o.ToUnixTimeSeconds());
    }
}
