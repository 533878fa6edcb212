// The text-input whitelist: Filter of a 1,000-character text over a 20,000-entry list read in place (one
// seek and one 4-byte read per probe) against std::binary_search of the same entries held in a vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
constexpr int kEntries = 20000;
constexpr int kTextLength = 1000;

// Every third code point from U+3000 (hiragana, katakana and on into the ideographs).
std::vector<int32_t> Entries() {
    std::vector<int32_t> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back(0x3000 + 3 * i);
    return entries;
}

// Half listed, half not, spread over the list.
std::u16string Text() {
    std::u16string text;
    for (int i = 0; i < kTextLength; ++i) text.push_back(char16_t(0x3000 + (i * 37) % (3 * kEntries)));
    return text;
}

struct WhitelistBenchWorld {
    managed::Handle<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;
    managed::Handle<System::String> text;
    WhitelistBenchWorld() {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        const std::vector<int32_t> entries = Entries();
        auto* bytes = managed::Array<uint8_t>::New(int32_t(4 * (entries.size() + 1)));
        uint8_t* out = bytes->begin() + 4;
        for (int32_t e : entries) {
            *out++ = uint8_t(e >> 24);
            *out++ = uint8_t(e >> 16);
            *out++ = uint8_t(e >> 8);
            *out++ = uint8_t(e);
        }
        matcher.Reset(managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(bytes));
        text.Reset(System::String::NewUtf16(Text()));
    }
};
WhitelistBenchWorld& World() {
    static WhitelistBenchWorld world;
    return world;
}

void BM_WhitelistFilterInPlace(benchmark::State& state) {
    WhitelistBenchWorld& world = World();
    for (auto _ : state) benchmark::DoNotOptimize(world.matcher->Filter(world.text.Get()));
    state.SetItemsProcessed(state.iterations() * kTextLength);
}
BENCHMARK(BM_WhitelistFilterInPlace);

void BM_WhitelistFilterVectorBaseline(benchmark::State& state) {
    const std::vector<int32_t> entries = Entries();
    const std::u16string text = Text();
    for (auto _ : state) {
        std::u16string kept;
        for (char16_t c : text)
            if (std::binary_search(entries.begin(), entries.end(), int32_t(c))) kept.push_back(c);
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * kTextLength);
}
BENCHMARK(BM_WhitelistFilterVectorBaseline);

}  // namespace
