// The class library's text and time paths beside the obvious baselines: UTF-8 conversion and
// Base64 beside memcpy and OpenSSL, date formatting and parsing beside strftime/strptime, the
// local-zone conversion beside localtime_r, and regular-expression replace beside std::regex.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <ctime>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Regex.h"
#include "platform/managed/corlib/TimeZone.h"

using namespace managed::corlib;

namespace {

// About 1 MiB of JSON-like text with a sprinkling of Japanese.
const std::u16string& Text() {
    // Whole records are added until 2^20 UTF-16 units are reached. A record has 42 units, or 45
    // with the Japanese part, so the text overshoots by at most 44 units.
    static const std::u16string t = [] {
        std::u16string s;
        std::mt19937 rng(3);
        while (s.size() < (1u << 20)) {
            s += u"{\"id\":" + std::u16string(1, u'0' + rng() % 10) + u",\"name\":\"";
            // About one record in four gets three characters that take three bytes each in UTF-8,
            // so the converter can't stay on an ASCII-only path: 45 units become 51 bytes.
            if (rng() % 4 == 0) s += u"\u30c6\u30b9\u30c8";
            s += u"player\",\"progress\":\"0/3\"},";
        }
        return s;
    }();
    return t;
}

void BM_Utf8Encode(benchmark::State& st) {
    const auto& t = Text();
    for (auto _ : st) benchmark::DoNotOptimize(Encoding::UTF8().GetBytes(t));
    // Counts the input at two bytes per unit; the decode benchmark counts its UTF-8 input instead.
    st.SetBytesProcessed(int64_t(st.iterations()) * t.size() * 2);
}
BENCHMARK(BM_Utf8Encode);

void BM_Utf8Decode(benchmark::State& st) {
    const std::vector<uint8_t> bytes = Encoding::UTF8().GetBytes(Text());
    for (auto _ : st) benchmark::DoNotOptimize(Encoding::UTF8().GetString(bytes));
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes.size());
}
BENCHMARK(BM_Utf8Decode);

void BM_MemcpyBaseline(benchmark::State& st) {
    const auto& t = Text();
    // Sized to the same bytes that BM_Utf8Encode reads.
    std::vector<uint8_t> out(t.size() * 2);
    for (auto _ : st) {
        std::memcpy(out.data(), t.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * out.size());
}
BENCHMARK(BM_MemcpyBaseline);

// The fixed seed gives both encoders the same bytes. The length leaves a remainder of 1 when
// divided by 3, so the encoded text ends in two padding characters.
std::vector<uint8_t> RandomBytes() {
    std::vector<uint8_t> v(1 << 20);
    std::mt19937 rng(4);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

void BM_Base64Encode(benchmark::State& st) {
    const auto v = RandomBytes();
    for (auto _ : st) benchmark::DoNotOptimize(Base64::ToBase64Ascii(v.data(), v.size()));
    st.SetBytesProcessed(int64_t(st.iterations()) * v.size());
}
BENCHMARK(BM_Base64Encode);

void BM_Base64EncodeOpenSsl(benchmark::State& st) {
    const auto v = RandomBytes();
    // Rounds up to whole groups of three, four characters each, plus one for the terminator that
    // EVP_EncodeBlock writes: 1048576 bytes need 1398104 + 1.
    std::string out((v.size() + 2) / 3 * 4 + 1, '\0');
    for (auto _ : st) {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), v.data(), static_cast<int>(v.size()));
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * v.size());
}
BENCHMARK(BM_Base64EncodeOpenSsl);

void BM_Base64Decode(benchmark::State& st) {
    const std::u16string text = Base64::ToBase64String(RandomBytes());
    for (auto _ : st) benchmark::DoNotOptimize(Base64::FromBase64String(text));
    // Counts characters, not the two bytes each occupies, to match the unit of the OpenSSL decode.
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size());
}
BENCHMARK(BM_Base64Decode);

void BM_Base64DecodeOpenSsl(benchmark::State& st) {
    // The length is repeated by hand and must equal that of RandomBytes. The temporary vector
    // lives until the end of the statement, so its pointer holds during the call.
    const std::string text = Base64::ToBase64Ascii(RandomBytes().data(), 1 << 20);
    // More than enough, as EVP_DecodeBlock writes three bytes for every four characters, padding
    // included.
    std::vector<uint8_t> out(text.size());
    for (auto _ : st) {
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size());
}
BENCHMARK(BM_Base64DecodeOpenSsl);

void BM_DateFormat(benchmark::State& st) {
    DateTime d(2015, 7, 1, 15, 4, 5);
    for (auto _ : st) {
        benchmark::DoNotOptimize(d.ToString(u"yyyy-MM-dd HH:mm:ss"));
        // Moving 37 seconds each time changes the fields, so no two neighbouring iterations format
        // the same text.
        d = d.AddTicks(TimeSpan::TicksPerSecond * 37);
    }
}
BENCHMARK(BM_DateFormat);

void BM_DateFormatStrftime(benchmark::State& st) {
    time_t t = 1435730400;
    char buf[64];
    for (auto _ : st) {
        tm parts{};
        gmtime_r(&t, &parts);
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &parts);
        // Widened to UTF-16, so the baseline also pays for building a string object.
        benchmark::DoNotOptimize(std::u16string(buf, buf + std::strlen(buf)));
        t += 37;
    }
}
BENCHMARK(BM_DateFormatStrftime);

void BM_DateParseExact(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(
            DateTime::ParseExact(u"2015-07-01 15:04:05", u"yyyy-MM-dd HH:mm:ss", NoCurrentDateDefault));
}
BENCHMARK(BM_DateParseExact);

void BM_DateParseStrptime(benchmark::State& st) {
    for (auto _ : st) {
        // Cleared first because strptime fills only the fields its format names, and timegm reads
        // others as well.
        tm parts{};
        benchmark::DoNotOptimize(strptime("2015-07-01 15:04:05", "%Y-%m-%d %H:%M:%S", &parts));
        benchmark::DoNotOptimize(timegm(&parts));
    }
}
BENCHMARK(BM_DateParseStrptime);

void BM_ToLocalTime(benchmark::State& st) {
    // Changes the local zone for the whole process, so it is put back with a null pointer after
    // the loop. The zone's address is handed over, so the zone must outlive its use there.
    TimeZoneInfo::SetLocal(&TimeZoneInfo::FindSystemTimeZoneById(u"America/New_York"));
    DateTime d(2015, 7, 1, 15, 4, 5, DateTimeKind::Utc);
    for (auto _ : st) {
        benchmark::DoNotOptimize(d.ToLocalTime());
        // Steps of seven hours visit summer and winter time and all hours of the day. The reset
        // below comes after roughly 19400 steps.
        d = d.AddTicks(TimeSpan::TicksPerHour * 7);
        if (d.Year() > 2030) d = DateTime(2015, 7, 1, 15, 4, 5, DateTimeKind::Utc);
    }
    TimeZoneInfo::SetLocal(nullptr);
}
BENCHMARK(BM_ToLocalTime);

void BM_LocaltimeR(benchmark::State& st) {
    setenv("TZ", "America/New_York", 1);
    // Needed after setenv because localtime_r is not required to read TZ again itself.
    tzset();
    time_t t = 1435730400;
    for (auto _ : st) {
        tm parts{};
        benchmark::DoNotOptimize(localtime_r(&t, &parts));
        t += 7 * 3600;
        // Starts over after about 18400 steps of 25200 seconds, a span close to that of
        // BM_ToLocalTime.
        if (t > 1900000000) t = 1435730400;
    }
}
BENCHMARK(BM_LocaltimeR);

void BM_RegexReplace(benchmark::State& st) {
    Regex r(u"/\\d");
    // Each full record holds one match, the "/3" in "0/3", so this slice gives about 1500
    // replacements.
    const std::u16string text = Text().substr(0, 1 << 16);
    for (auto _ : st) benchmark::DoNotOptimize(r.Replace(text, u"/1"));
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size() * 2);
}
BENCHMARK(BM_RegexReplace);

void BM_StdRegexReplace(benchmark::State& st) {
    std::regex r("/\\d");
    // The same slice in UTF-8. Its byte count differs from the UTF-16 one, so time per iteration
    // compares better than bytes per second.
    const std::string text = Utf::ToUtf8(Text().substr(0, 1 << 16));
    for (auto _ : st) benchmark::DoNotOptimize(std::regex_replace(text, r, "/1"));
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size());
}
BENCHMARK(BM_StdRegexReplace);

}  // namespace
