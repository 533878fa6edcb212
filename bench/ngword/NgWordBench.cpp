// The chat word filter: StringUtils.HasNgWord of a 40-character message (normalized per call, the table's
// copy checked against the database file) over 5,000 NG words read from a master database, against a
// plain substring scan of the same words normalized beforehand over the message normalized beforehand.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/StringUtils.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
// Used as the number of rows in the table and as the number of words the baseline scans.
constexpr int kWords = 5000;

// Words of three to six characters over hiragana, katakana and ASCII, none of which the message holds.
std::vector<std::string> Words() {
    std::vector<std::string> words;
    for (int i = 0; i < kWords; ++i) {
        std::u16string w;
        // Lengths cycle through 3, 4, 5 and 6 characters, before the "!" that is added at the end.
        const int length = 3 + i % 4;
        for (int k = 0; k < length; ++k) {
            // Chooses the script for each character, so scripts alternate within a word. For i = 0
            // the picks are 0, 1, 2, which gives "ぁアc" and then "ぁアc!".
            const int pick = (i * 7 + k * 13) % 3;
            // An offset of at most 79 keeps each kana inside its own Unicode block, and each
            // character fits one UTF-16 unit.
            w.push_back(pick == 0   ? char16_t(u'ぁ' + (i + k * 5) % 80)
                        : pick == 1 ? char16_t(u'ァ' + (i * 3 + k) % 80)
                                    : char16_t(u'a' + (i + k) % 26));
        }
        std::string utf8;
        for (char16_t c : w) {
            // Encodes UTF-8 by hand with the one-byte and three-byte forms only. That is enough
            // because ASCII lies below 0x80 and kana above 0x7FF; ぁ (0x3041) becomes E3 81 81.
            // Characters between those ranges would need a two-byte form.
            if (c < 0x80) {
                utf8.push_back(char(c));
            } else {
                utf8.push_back(char(0xE0 | (c >> 12)));
                utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                utf8.push_back(char(0x80 | (c & 0x3F)));
            }
        }
        words.push_back(utf8 + "!");  // "!" makes each word miss a message without it
    }
    return words;
}

// 40 characters.
const char* const kMessage = "今日はいいてんきですね クエストいっしょに行きませんか よろしく おねがいします";

// Holds the message and the words in two shapes: the managed string and the database table for
// HasNgWord, and normalized copies for the baseline. The constructor has to start the scripting
// world before it makes any managed string.
struct NgWordBenchWorld {
    managed::Handle<System::String> message;
    std::vector<std::u16string> normalizedWords;
    std::u16string normalizedMessage;
    NgWordBenchWorld() {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        const std::vector<std::string> words = Words();
        SampleData::MasterTable table{"m_ng_word", {{"id", "INTEGER"}, {"lang", "TEXT"}, {"word", "TEXT"}}, {}};
        for (size_t i = 0; i < words.size(); ++i) table.rows.push_back({std::to_string(i + 1), "ja", words[i]});
        std::vector<uint8_t> bytes;
        std::string error;
        // A failed build prints its reason and ends the process, as neither side could be measured
        // without the table.
        if (!SampleData::BuildMasterDatabase({table}, bytes, error)) {
            std::fprintf(stderr, "NgWordBench: %s\n", error.c_str());
            std::abort();
        }
        const std::string path =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        // The temporary stream closes the file at the end of this statement, so the database is
        // complete before HasNgWord first reads it below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        message.Reset(System::String::New(kMessage));
        // Uses the game's own normalization, so both sides compare the same text. Each view is
        // copied into a string the world owns, independent of the managed one.
        for (const std::string& w : words)
            normalizedWords.emplace_back(
                Vantor::Utils::StringUtils::NormalizeForNgCheck(System::String::New(w))->View());
        normalizedMessage = Vantor::Utils::StringUtils::NormalizeForNgCheck(message.Get())->View();
        // Checks that the message matches no word, since a hit could end the search early and
        // flatter the figure. It also moves the first load of the table out of the timed loop.
        if (Vantor::Utils::StringUtils::HasNgWord(message.Get())) std::abort();  // loads the table once
    }
};
NgWordBenchWorld& World() {
    static NgWordBenchWorld world;
    return world;
}

// Each call normalizes the message again, a cost the baseline does not carry.
void BM_HasNgWord(benchmark::State& state) {
    NgWordBenchWorld& world = World();
    for (auto _ : state) benchmark::DoNotOptimize(Vantor::Utils::StringUtils::HasNgWord(world.message.Get()));
}
BENCHMARK(BM_HasNgWord);

void BM_NormalizedSubstringScanBaseline(benchmark::State& state) {
    NgWordBenchWorld& world = World();
    for (auto _ : state) {
        bool found = false;
        const std::u16string_view text = world.normalizedMessage;
        for (const std::u16string& w : world.normalizedWords) {
            // With no match the break is not reached, so each iteration searches the text for all
            // 5,000 words, the slowest case.
            if (text.find(w) != std::u16string_view::npos) {
                found = true;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_NormalizedSubstringScanBaseline);
}  // namespace
