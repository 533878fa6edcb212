// Formatting 1M integers and doubles with the class library's formatter beside snprintf, and
// parsing them back beside strtol/strtod. Each iteration handles all 1M values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberParse.h"

using namespace managed::corlib;

namespace {

// Values per pass. RunOver also uses it to count items, so it must stay the length of both input
// vectors.
constexpr size_t kCount = 1000000;

// Built once from a fixed seed, so the formatting and parsing benchmarks see the same integers in
// each run.
const std::vector<int32_t>& Ints() {
    static const std::vector<int32_t> v = [] {
        std::mt19937 rng(1);
        std::vector<int32_t> r(kCount);
        // The shift of 0 to 30 bits spreads the lengths: a shift of 0 keeps a full 32-bit value of
        // up to ten digits, a shift of 30 leaves only -2 to 1. Without it nearly all numbers would
        // have nine or ten digits. The cast comes first so that the shift keeps the sign.
        for (auto& x : r) x = static_cast<int32_t>(rng()) >> (rng() % 31);
        return r;
    }();
    return v;
}

// Like Ints, built once from its own fixed seed and shared by reference.
const std::vector<double>& Doubles() {
    static const std::vector<double> v = [] {
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> mant(-1000.0, 1000.0);
        std::vector<double> r(kCount);
        // Every fourth value is cut to a whole number, toward zero (-3.7 becomes -3), so short
        // outputs are mixed with values that need many digits.
        for (size_t i = 0; i < r.size(); ++i) r[i] = i % 4 == 0 ? static_cast<int>(mant(rng)) : mant(rng);
        return r;
    }();
    return v;
}

// Times fn as one full pass per iteration. The item count assumes fn handles exactly kCount
// values; a pass over more or fewer would report a wrong rate.
template <class Fn>
void RunOver(benchmark::State& state, Fn&& fn) {
    for (auto _ : state) fn();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_Int32_Corlib(benchmark::State& state) {
    std::u16string out;
    RunOver(state, [&] {
        for (int32_t v : Ints()) {
            // AppendInt32 adds to the end, so the text must be emptied for each value. Using one
            // string throughout lets its storage be reused, which keeps the comparison with a
            // stack buffer close.
            out.clear();
            AppendInt32(out, v);
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Int32_Snprintf(benchmark::State& state) {
    // The longest text, -2147483648, takes 11 characters and a terminator.
    char buf[32];
    RunOver(state, [&] {
        for (int32_t v : Ints()) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%d", v));
        }
    });
}
void BM_Int32_N0_Corlib(benchmark::State& state) {
    std::u16string out;
    RunOver(state, [&] {
        for (int32_t v : Ints()) {
            out.clear();
            AppendInteger(out, v, IntKind::Int32, u"N0");
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Int32_Grouped_Snprintf(benchmark::State& state) {
    // glibc's thousands grouping ("%'d") in the C locale: the nearest C equivalent of "N0".
    char buf[32];
    RunOver(state, [&] {
        for (int32_t v : Ints()) benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%'d", v));
    });
}
void BM_Double_G_Corlib(benchmark::State& state) {
    std::u16string out;
    RunOver(state, [&] {
        for (double v : Doubles()) {
            out.clear();
            AppendDouble(out, v);
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Double_G15_Snprintf(benchmark::State& state) {
    // The values lie within -1000 to 1000, so 15 significant digits with sign, point and exponent
    // stay far below 40 characters.
    char buf[40];
    RunOver(state, [&] {
        for (double v : Doubles()) benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.15G", v));
    });
}
// Paired with the 17-digit snprintf below, since 17 significant digits are enough to give back any
// double exactly.
void BM_Double_R_Corlib(benchmark::State& state) {
    std::u16string out;
    RunOver(state, [&] {
        for (double v : Doubles()) {
            out.clear();
            AppendDouble(out, v, u"R");
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Double_G17_Snprintf(benchmark::State& state) {
    char buf[40];
    RunOver(state, [&] {
        for (double v : Doubles()) benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.17G", v));
    });
}
void BM_Double_F2_Corlib(benchmark::State& state) {
    std::u16string out;
    RunOver(state, [&] {
        for (double v : Doubles()) {
            out.clear();
            AppendDouble(out, v, u"F2");
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Double_F2_Snprintf(benchmark::State& state) {
    char buf[40];
    RunOver(state, [&] {
        for (double v : Doubles()) benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.2f", v));
    });
}
void BM_Composite_Corlib(benchmark::State& state) {
    std::u16string out;
    // Fetched before RunOver, so building the two vectors is not timed.
    const auto& ints = Ints();
    const auto& doubles = Doubles();
    RunOver(state, [&] {
        for (size_t i = 0; i < kCount; ++i) {
            out.clear();
            // The argument array is rebuilt for each pair, so wrapping the values is part of the
            // cost. With 7 and 2.5 the text is "7 gold, 2.5 s".
            const FormatArg args[] = {FormatArg(ints[i]), FormatArg(doubles[i])};
            AppendFormat(out, u"{0} gold, {1:F1} s", args);
            benchmark::DoNotOptimize(out.data());
        }
    });
}
void BM_Composite_Snprintf(benchmark::State& state) {
    // The longest case is 11 characters for the integer, 7 for -1000.0 and 9 of fixed text, 28
    // with the terminator.
    char buf[64];
    const auto& ints = Ints();
    const auto& doubles = Doubles();
    RunOver(state, [&] {
        for (size_t i = 0; i < kCount; ++i) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%d gold, %.1f s", ints[i], doubles[i]));
        }
    });
}

// The same integers as IntTextsNarrow but in UTF-16, so both parsers read the same digits, each in
// its own character width.
std::vector<std::u16string> IntTexts() {
    std::vector<std::u16string> r;
    for (int32_t v : Ints()) r.push_back(ToString(v));
    return r;
}
std::vector<std::string> IntTextsNarrow() {
    std::vector<std::string> r;
    for (int32_t v : Ints()) r.push_back(std::to_string(v));
    return r;
}
void BM_ParseInt32_Corlib(benchmark::State& state) {
    // Static because the benchmark library may enter this function several times while it settles
    // on an iteration count; the million strings are then built once, ahead of the timed loop.
    static const auto texts = IntTexts();
    RunOver(state, [&] {
        for (const auto& t : texts) benchmark::DoNotOptimize(ParseInt32(t));
    });
}
void BM_ParseInt32_Strtol(benchmark::State& state) {
    static const auto texts = IntTextsNarrow();
    RunOver(state, [&] {
        // The null end pointer means that strtol does not report where it stopped. The texts are
        // whole int32 values, so they fit in long.
        for (const auto& t : texts) benchmark::DoNotOptimize(std::strtol(t.c_str(), nullptr, 10));
    });
}
void BM_ParseDouble_Corlib(benchmark::State& state) {
    static const auto texts = [] {
        std::vector<std::u16string> r;
        // Formatted with "R" so that the text keeps the full value of the double.
        for (double v : Doubles()) r.push_back(ToString(v, u"R"));
        return r;
    }();
    RunOver(state, [&] {
        for (const auto& t : texts) benchmark::DoNotOptimize(ParseDouble(t));
    });
}
void BM_ParseDouble_Strtod(benchmark::State& state) {
    static const auto texts = [] {
        std::vector<std::string> r;
        char buf[40];
        for (double v : Doubles()) {
            // Always asks for 17 digits, so a text can be longer than the shortest one for its
            // value: 0.1 would be written 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17G", v);
            r.emplace_back(buf);
        }
        return r;
    }();
    RunOver(state, [&] {
        for (const auto& t : texts) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    });
}

}  // namespace

// An iteration is a million values, so one millisecond in the report equals one nanosecond per
// value.
BENCHMARK(BM_Int32_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int32_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int32_N0_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int32_Grouped_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_G_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_G15_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_R_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_G17_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_F2_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Double_F2_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseInt32_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseInt32_Strtol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDouble_Corlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDouble_Strtod)->Unit(benchmark::kMillisecond);
