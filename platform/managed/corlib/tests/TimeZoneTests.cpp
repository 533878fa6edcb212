/*
 * These tests compare the class library's time zone code with the C library, with hand-worked
 * clock times and with damaged input. Most of them first build a LocalZone, which changes TZ and
 * resets the library's local zone, and then ask TimeZoneInfo::Local, DateTime or DateTimeOffset
 * for results. TZ and the local zone belong to the whole process, so a LocalZone must outlive
 * every query that depends on it. Other tests skip the environment and feed raw zone file bytes to
 * FromTzif or rule text to FromPosixRule, where a null result means the input was refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/TimeZone.h"

using namespace managed::corlib;

namespace {

// Sets TZ for the test and makes the class library read it again; restores both afterwards.
class LocalZone {
  public:
    // nullptr leaves TZ unset, so the system's zone applies.
    explicit LocalZone(const char* tz) {
        // getenv returns a pointer into the environment, which a later setenv may invalidate, so
        // the text is copied into old_ before TZ is changed.
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        if (tz)
            setenv("TZ", tz, 1);
        else
            unsetenv("TZ");
        // localtime_r need not read TZ again by itself, so tzset is called to keep the C library's
        // answers in step with the new value.
        tzset();
        // The reset comes after TZ has changed; done earlier, a lookup in between could pick up
        // the old zone again.
        TimeZoneInfo::SetLocal(nullptr);
    }
    // Runs on early exits too, such as a failed ASSERT, so one test's zone does not leak into the
    // next.
    ~LocalZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TimeZoneInfo::SetLocal(nullptr);
    }

  private:
    // Keeps an unset TZ apart from one set to an empty string; old_ is empty in both cases.
    bool hadOld_ = false;
    std::string old_;
};

}  // namespace

// The C library reads the same zone files; every hour across several years must agree with it.
TEST(TimeZone, OffsetsAgreeWithTheCLibraryHourByHour) {
    for (const char* name : {"UTC", "Asia/Tokyo", "America/New_York", "Europe/London", "Australia/Sydney"}) {
        LocalZone tz(name);
        const TimeZoneInfo& zone = TimeZoneInfo::Local();
        // The iterator pair widens each char to one char16_t, which is correct because the zone
        // names here are plain ASCII.
        const TimeZoneInfo& byId = TimeZoneInfo::FindSystemTimeZoneById(std::u16string(name, name + std::strlen(name)));
        // 1970 through 2045: the later years come from the zone file's closing rule.
        for (int64_t t = 0; t < 2366841600; t += 3600 * 7 + 1234) {
            // The step is 26434 seconds, or 7 h 20 min 34 s, so successive samples drift through
            // the hours of the day instead of hitting the same clock time. The end, 2366841600, is
            // the start of 2045 in UTC.
            time_t tt = static_cast<time_t>(t);
            tm parts{};
            localtime_r(&tt, &parts);
            bool dst = false;
            ASSERT_EQ(zone.OffsetAtUtcSeconds(t, &dst), parts.tm_gmtoff) << name << " at " << t;
            // tm_isdst is positive in daylight time, zero in standard time and negative when
            // unknown, hence the comparison with zero instead of a plain conversion to bool.
            ASSERT_EQ(dst, parts.tm_isdst > 0) << name << " at " << t;
            ASSERT_EQ(byId.OffsetAtUtcSeconds(t), parts.tm_gmtoff) << name << " at " << t;
        }
    }
}

TEST(TimeZone, NewYorkAcrossTheSpringAndAutumnChanges) {
    LocalZone tz("America/New_York");
    const TimeZoneInfo& ny = TimeZoneInfo::Local();
    EXPECT_EQ(ny.Id(), u"America/New_York");
    // 2015-03-08 02:00 EST the clocks jump to 03:00 EDT (07:00 UTC).
    DateTime before(2015, 3, 8, 6, 59, 59, DateTimeKind::Utc);
    DateTime after(2015, 3, 8, 7, 0, 0, DateTimeKind::Utc);
    // The expected values carry no Local kind, so this equality looks at the clock reading alone;
    // the kind is checked separately below. 06:59:59 UTC less five hours is 01:59:59, and one
    // second later the offset is four hours, giving 03:00:00.
    EXPECT_EQ(before.ToLocalTime(), DateTime(2015, 3, 8, 1, 59, 59));
    EXPECT_EQ(after.ToLocalTime(), DateTime(2015, 3, 8, 3, 0, 0));
    EXPECT_EQ(after.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_FALSE(ny.IsDaylightSavingTime(before));
    EXPECT_TRUE(ny.IsDaylightSavingTime(after));
    EXPECT_EQ(ny.GetUtcOffset(before), TimeSpan(-5, 0, 0));
    EXPECT_EQ(ny.GetUtcOffset(after), TimeSpan(-4, 0, 0));

    // 02:30 on that day never happens; 01:30 on 2015-11-01 happens twice.
    DateTime skipped(2015, 3, 8, 2, 30, 0);
    DateTime twice(2015, 11, 1, 1, 30, 0);
    // Invalid and ambiguous are separate states: the spring gap has no matching instant and the
    // autumn overlap has two, so each clock time must answer true to one question and false to the
    // other.
    EXPECT_TRUE(ny.IsInvalidTime(skipped));
    EXPECT_FALSE(ny.IsAmbiguousTime(skipped));
    EXPECT_TRUE(ny.IsAmbiguousTime(twice));
    EXPECT_FALSE(ny.IsInvalidTime(twice));
    // A twice-occurring clock time is taken as standard time.
    EXPECT_EQ(ny.GetUtcOffset(twice), TimeSpan(-5, 0, 0));
    // 01:30 read as standard time is 01:30 + 5 h = 06:30 UTC; read as daylight time it would have
    // been 05:30 UTC.
    EXPECT_EQ(DateTime::SpecifyKind(twice, DateTimeKind::Local).ToUniversalTime(), DateTime(2015, 11, 1, 6, 30, 0));

    // Round trips on either side of the autumn change.
    for (int minutes = -120; minutes <= 120; minutes += 15) {
        // The change falls at 06:00 UTC, which is 02:00 daylight time. 05:30 and 06:30 UTC both
        // show 01:30 on the local clock, and the offset stored in DateTimeOffset is what lets each
        // convert back to its own instant.
        DateTime utc = DateTime(2015, 11, 1, 6, 0, 0, DateTimeKind::Utc).AddMinutes(minutes);
        DateTimeOffset local = DateTimeOffset(utc).ToLocalTime();
        EXPECT_EQ(local.UtcDateTime(), utc);
        EXPECT_EQ(local.Offset(), utc < DateTime(2015, 11, 1, 6, 0, 0) ? TimeSpan(-4, 0, 0) : TimeSpan(-5, 0, 0))
            << minutes;
    }
}

TEST(TimeZone, TokyoAndUtcHaveFixedOffsets) {
    {
        // Each zone gets its own block, so the first LocalZone has restored TZ before the second
        // one saves it.
        LocalZone tz("Asia/Tokyo");
        DateTime utc(2015, 7, 1, 7, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(utc.ToLocalTime(), DateTime(2015, 7, 1, 16, 0, 0));
        // A DateTime built without a kind takes the local zone's offset when it becomes a
        // DateTimeOffset.
        EXPECT_EQ(DateTimeOffset(DateTime(2015, 1, 1, 0, 0, 0)).Offset(), TimeSpan(9, 0, 0));
        EXPECT_EQ(DateTime(2015, 7, 1, 16, 0, 0, DateTimeKind::Local).ToUniversalTime(), utc);
        EXPECT_EQ(TimeZoneInfo::Local().BaseUtcOffset(), TimeSpan(9, 0, 0));
    }
    {
        LocalZone tz("UTC");
        DateTime utc(2015, 7, 1, 7, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(utc.ToLocalTime(), DateTime(2015, 7, 1, 7, 0, 0));
        EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(0).ToLocalTime().Offset(), TimeSpan());
    }
}

TEST(TimeZone, LocalZoneFromPosixRuleAndUnknownNames) {
    {
        // POSIX offsets count westward, so EST5 means UTC-5, and daylight time defaults to one
        // hour ahead of it. M3.2.0 is the second Sunday of March and M11.1.0 the first Sunday of
        // November, which puts July at -4 and January at -5.
        LocalZone tz("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(TimeZoneInfo::Local().GetUtcOffset(DateTime(2020, 7, 1, 12, 0, 0, DateTimeKind::Utc)),
                  TimeSpan(-4, 0, 0));
        EXPECT_EQ(TimeZoneInfo::Local().GetUtcOffset(DateTime(2020, 1, 1, 12, 0, 0, DateTimeKind::Utc)),
                  TimeSpan(-5, 0, 0));
    }
    {
        LocalZone tz("JST-9");
        EXPECT_EQ(TimeZoneInfo::Local().BaseUtcOffset(), TimeSpan(9, 0, 0));
    }
    {
        // Names that climb out of the zone folder are not read.
        LocalZone tz("../../etc/passwd");
        // An unusable TZ value gives a zero offset instead of an exception, unlike the lookup by
        // name below, which throws.
        EXPECT_EQ(TimeZoneInfo::Local().BaseUtcOffset(), TimeSpan());
    }
    EXPECT_THROW(TimeZoneInfo::FindSystemTimeZoneById(u"Mars/Olympus_Mons"), TimeZoneNotFoundError);
    // Joined to the zone folder, this path would lead back to the real UTC file, so the exception
    // shows that the name itself is refused and not merely a missing file.
    EXPECT_THROW(TimeZoneInfo::FindSystemTimeZoneById(u"../zoneinfo/UTC"), TimeZoneNotFoundError);
    // Compares addresses: two lookups of one name must give the same object, not just equal ones.
    EXPECT_EQ(&TimeZoneInfo::FindSystemTimeZoneById(u"Asia/Tokyo"),
              &TimeZoneInfo::FindSystemTimeZoneById(u"Asia/Tokyo"));
}

TEST(TimeZone, ConvertTimeBetweenZones) {
    const TimeZoneInfo& tokyo = TimeZoneInfo::FindSystemTimeZoneById(u"Asia/Tokyo");
    const TimeZoneInfo& ny = TimeZoneInfo::FindSystemTimeZoneById(u"America/New_York");
    DateTimeOffset t(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0));
    // 15:00 at +9 is 06:00 UTC, which is 02:00 in New York at -4.
    DateTimeOffset inNy = TimeZoneInfo::ConvertTime(t, ny);
    EXPECT_EQ(inNy.Hour(), 2);
    EXPECT_EQ(inNy.Offset(), TimeSpan(-4, 0, 0));
    // Equality of DateTimeOffset compares the instant, so the differing clock times and offsets do
    // not matter.
    EXPECT_EQ(inNy, t);
    EXPECT_EQ(tokyo.ConvertTimeFromUtc(DateTime(2015, 12, 31, 20, 0, 0, DateTimeKind::Utc)),
              DateTime(2016, 1, 1, 5, 0, 0));
    EXPECT_EQ(ny.ConvertTimeToUtc(DateTime(2015, 7, 1, 2, 0, 0)), DateTime(2015, 7, 1, 6, 0, 0));
}

TEST(TimeZone, DamagedZoneDataIsRejected) {
    std::ifstream f("/usr/share/zoneinfo/America/New_York", std::ios::binary);
    // The extra parentheses around the first argument stop the line from being parsed as a
    // function declaration. A missing file leaves the vector empty, which the size check below
    // reports.
    std::vector<uint8_t> good((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 100u);
    // Shows that the unmodified bytes are accepted, so the refusals below can be put down to the
    // changes made to them.
    ASSERT_NE(TimeZoneInfo::FromTzif(u"x", good.data(), good.size()), nullptr);

    std::string error;
    // Every truncation of the file's header and first block fails cleanly or parses.
    for (size_t n = 0; n < good.size(); n += 7) (void)TimeZoneInfo::FromTzif(u"x", good.data(), n, &error);
    // A TZif header is 44 bytes long, so 43 bytes cannot hold even that.
    EXPECT_EQ(TimeZoneInfo::FromTzif(u"x", good.data(), 43, &error), nullptr);

    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    EXPECT_EQ(TimeZoneInfo::FromTzif(u"x", bad.data(), bad.size(), &error), nullptr);
    // A huge transition count must not be trusted.
    bad = good;
    // Bytes 32 to 35 of the header hold the transition count, high byte first. Setting the top two
    // to 0x7F claims more than two billion transitions, far more than the data can contain.
    bad[32] = bad[33] = 0x7F;
    EXPECT_EQ(TimeZoneInfo::FromTzif(u"x", bad.data(), bad.size(), &error), nullptr);
    // No types at all.
    bad = good;
    // Bytes 36 to 39 hold the number of local time types; with none, there is no offset to give
    // for any time.
    bad[36] = bad[37] = bad[38] = bad[39] = 0;
    EXPECT_EQ(TimeZoneInfo::FromTzif(u"x", bad.data(), bad.size(), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(TimeZone, PosixRuleForms) {
    // Southern hemisphere: daylight time spans the new year.
    auto syd = TimeZoneInfo::FromPosixRule(u"S", "AEST-10AEDT,M10.1.0,M4.1.0/3");
    ASSERT_NE(syd, nullptr);
    // The start rule (October) comes later in the year than the end rule (April), so January must
    // count as daylight time although it lies before both dates.
    EXPECT_EQ(syd->GetUtcOffset(DateTime(2030, 1, 15, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(11, 0, 0));
    EXPECT_EQ(syd->GetUtcOffset(DateTime(2030, 7, 15, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(10, 0, 0));
    // First Sunday of April 2030 is the 7th: 03:00 daylight time is 16:00 UTC the day before.
    EXPECT_EQ(syd->GetUtcOffset(DateTime(2030, 4, 6, 15, 59, 59, DateTimeKind::Utc)), TimeSpan(11, 0, 0));
    EXPECT_EQ(syd->GetUtcOffset(DateTime(2030, 4, 6, 16, 0, 0, DateTimeKind::Utc)), TimeSpan(10, 0, 0));
    // Julian day forms, an explicit daylight offset and a quoted name.
    auto j = TimeZoneInfo::FromPosixRule(u"J", "<+03>-3<+0430>-4:30,J60/0,J300/0");
    // The J form numbers days from 1 and leaves out 29 February, so J60 is 1 March and J300 is 27
    // October in any year. June therefore falls in the +4:30 period and December in the +3 period.
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->GetUtcOffset(DateTime(2031, 6, 1, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(4, 30, 0));
    EXPECT_EQ(j->GetUtcOffset(DateTime(2031, 12, 1, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(3, 0, 0));
    // Without the J, days count from 0 and include 29 February. The end rule gives no time, so it
    // takes the default of 02:00.
    auto d = TimeZoneInfo::FromPosixRule(u"D", "XST5XDT,59/2,300");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetUtcOffset(DateTime(2032, 3, 1, 12, 0, 0, DateTimeKind::Utc)),
              TimeSpan(-4, 0, 0));  // leap year: day 59 is Feb 29
    // The refused forms include a missing offset, month 13, week 6, a single rule date, an offset
    // above 24 hours, an unclosed bracket, day 0 in the form that starts at 1, and text left over
    // after a complete rule.
    for (const char* bad : {"", "X", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "EST5EDT,M3.6.0,M11.1.0",
                            "EST25", "<+03-3", "EST5EDT,J0,J300", "EST5 junk"})
        EXPECT_EQ(TimeZoneInfo::FromPosixRule(u"x", bad), nullptr) << bad;
}

TEST(TimeZone, MutatedZoneFilesNeverCrash) {
    std::ifstream f("/usr/share/zoneinfo/Europe/London", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 100u);
    // A fixed seed gives the same mutations on each run, so a failure can be repeated. The
    // multiplication wraps modulo 2^32, which is defined for unsigned values.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
        // Some rounds pass the full length and others a random shorter one, zero included, so
        // changed bytes and truncation are tried together.
        auto z = TimeZoneInfo::FromTzif(u"x", bytes.data(), next() % 2 ? bytes.size() : next() % bytes.size());
        if (z) {
            // Whatever was accepted answers queries inside the offset limits.
            for (int64_t t : {int64_t(-5000000000), int64_t(0), int64_t(1500000000), int64_t(4000000000)}) {
                // Two of the query times, -5000000000 and 4000000000, do not fit in a signed
                // 32-bit integer, so times outside that range are tried as well.
                int32_t off = z->OffsetAtUtcSeconds(t);
                EXPECT_LE(std::abs(off), 26 * 3600);
            }
        }
    }
}

TEST(TimeZone, FirstUseOfTheLocalZoneFromManyThreads) {
    // TZ is changed before any thread starts, since setenv must not run beside readers of the
    // environment. The reset in LocalZone also leaves the first lookup to the threads.
    LocalZone tz("America/New_York");
    // The vector has its full size from the start and each thread writes its own element, so no
    // lock is needed.
    std::vector<const TimeZoneInfo*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&seen, i] {
            for (int k = 0; k < 200; ++k) {
                DateTime local = DateTime(2015, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime();
                // 12:00 UTC is 08:00 in New York in July. A wrong hour makes the thread leave
                // early, its slot stays null, and the checks after the join report it.
                if (local.Hour() != 8) return;
                TimeZoneInfo::FindSystemTimeZoneById(u"Asia/Tokyo");
            }
            seen[i] = &TimeZoneInfo::Local();
        });
    }
    // The results may be read only after every thread has been joined.
    for (auto& t : threads) t.join();
    for (const TimeZoneInfo* z : seen) EXPECT_EQ(z, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

TEST(TimeZone, WithoutTzTheSystemZoneApplies) {
    LocalZone tz(nullptr);
    const TimeZoneInfo& zone = TimeZoneInfo::Local();
    EXPECT_FALSE(zone.Id().empty());
    char link[512];
    // readlink adds no terminating null, so the string below is built from the returned length. It
    // returns -1 when the path is not a symbolic link, and the name check is then skipped.
    ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) {
        std::string target(link, static_cast<size_t>(n));
        size_t at = target.find("zoneinfo/");
        if (at != std::string::npos) {
            // "zoneinfo/" is nine characters long, so a target of
            // /usr/share/zoneinfo/Europe/London leaves Europe/London.
            EXPECT_EQ(std::string(zone.Id().begin(), zone.Id().end()), target.substr(at + 9));
        }
    }
    for (int64_t t = 0; t < 2000000000; t += 86400 * 37 + 3600) {
        time_t tt = static_cast<time_t>(t);
        tm parts{};
        localtime_r(&tt, &parts);
        ASSERT_EQ(zone.OffsetAtUtcSeconds(t), parts.tm_gmtoff) << t;
    }
}
