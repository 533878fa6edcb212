// The JSON layer against RapidJSON's document on a start-up-shaped answer (~485 KB): 500 owned
// characters with the character record's keys, skills and link, 10 teams and 200 items, made by the
// generator below. The layer builds managed objects (dictionaries, lists, strings, boxed numbers);
// the baseline builds RapidJSON's own tree with its default allocators. The character-list answer of
// the same 500 characters is also read whole into its records (the answer reader over the value model)
// against RapidJSON's parse of that text.
#include <benchmark/benchmark.h>
// RapidJSON with its block scans of strings and white space, as the layer's own reader scans strings.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/model/CharacterModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// The helpers all append to out_, and each public call starts it afresh by assignment. seed_ isn't
// reset, so the two answers hold the same 500 characters only when each comes from a new
// Generator, and only because Answer draws no random number before its characters.
class Generator {
  public:
    std::string Answer() {
        out_ = "{\"request_time\":1717000000,\"player\":{\"id\":1001,\"name\":\"Ren\",\"level\":12,\"ap\":30},";
        out_ += "\"characters\":[";
        for (int i = 0; i < 500; ++i) {
            // The separator goes before each element except the first, so the array never ends in
            // a comma, which JSON forbids.
            if (i) out_ += ',';
            Character(i);
        }
        out_ += "],\"teams\":[";
        for (int t = 0; t < 10; ++t) {
            if (t) out_ += ',';
            out_ += "{\"id\":" + std::to_string(t + 1) + ",\"name\":\"Team " + std::to_string(t + 1) +
                    "\",\"is_main\":" + (t == 0 ? "1" : "0") + ",\"character_ids\":[";
            // Each team lists five consecutive ids: team index 0 gets 10000 to 10004 and index 9
            // gets 10045 to 10049, all of them ids that Character has written.
            for (int c = 0; c < 5; ++c) out_ += (c ? "," : "") + std::to_string(10000 + t * 5 + c);
            out_ += "]}";
        }
        out_ += "],\"items\":[";
        for (int n = 0; n < 200; ++n) {
            if (n) out_ += ',';
            // The type is "ticket" where n divides by 3 (0, 3, ... 198, so 67 items) and
            // "material" for the other 133.
            out_ += "{\"id\":" + std::to_string(50000 + n) + ",\"m_item_id\":" + std::to_string(Next(300)) +
                    ",\"amount\":" + std::to_string(Next(999)) + ",\"name\":\"item_name_" + std::to_string(n) +
                    "\",\"type\":\"" + (n % 3 ? "material" : "ticket") +
                    "\",\"expired_at\":\"2024-06-01T00:00:00+09:00\"}";
        }
        out_ += "]}";
        return out_;
    }

    // The character-list answer: the box size and the same 500 characters.
    std::string CharacterList() {
        out_ = "{\"max_character\":500,\"characters\":[";
        for (int i = 0; i < 500; ++i) {
            if (i) out_ += ',';
            Character(i);
        }
        out_ += "]}";
        return out_;
    }

  private:
    // Returns a value from 0 to bound - 1, so bound must not be 0. The unsigned state wraps modulo
    // 2^32, which is well defined. The low bits of such a generator repeat after short cycles, so
    // the shift drops eight of them before the remainder is taken.
    uint32_t Next(uint32_t bound) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % bound;
    }
    // Leaves a trailing comma, as Text and Skills do, so a member written this way can't be the
    // last in its object.
    void Int(const char* key, int64_t v) {
        out_ += '"';
        out_ += key;
        out_ += "\":";
        out_ += std::to_string(v);
        out_ += ',';
    }
    // Copies v without escaping it; a quote, backslash or control character in it would make the
    // text invalid JSON.
    void Text(const char* key, const std::string& v) {
        out_ += '"';
        out_ += key;
        out_ += "\":\"";
        out_ += v;
        out_ += "\",";
    }
    void Skills(const char* key, int count) {
        static const char* const kTypes[] = {"hp", "sp", "atk", "def", "crt"};
        out_ += '"';
        out_ += key;
        out_ += "\":[";
        for (int s = 0; s < count; ++s) {
            // The std::string around the separator makes the first + a concatenation; two plain
            // character pointers can't be added. Types are drawn independently, so one list may
            // hold the same type twice.
            out_ += std::string(s ? "," : "") + "{\"type\":\"" + kTypes[Next(5)] +
                    "\",\"value\":" + std::to_string(Next(40)) + "}";
        }
        out_ += "],";
    }
    // Each call to Next moves the shared seed on, so adding, removing or reordering a draw here
    // changes every later value in the text, the items' values included. Only the id depends on i,
    // which keeps ids unique from 10000 to 10499.
    void Character(int i) {
        out_ += '{';
        Int("id", 10000 + i);
        Text("name", "character_name_" + std::to_string(Next(400)));
        // The lower limit is added after the draw: Next(400) gives 0 to 399, so this id lies
        // between 100 and 499.
        Int("m_character_id", 100 + Next(400));
        Text("chara_identity_id", "c" + std::to_string(Next(9000)));
        Text("resource_2d_id", std::to_string(2000 + Next(400)));
        Text("resource_3d_id", "Chara" + std::to_string(Next(400)));
        Int("rarity", 1 + Next(5));
        Int("character_element", 1 + Next(5));
        for (const char* stat : {"hp", "sp", "atk", "def", "crt"}) Int(stat, 100 + Next(4000));
        Int("level", 1 + Next(80));
        Int("max_level", 80);
        Int("exp", Next(250000));
        Int("sell_price", 100 + Next(5000));
        Int("limit_break_level", Next(5));
        Int("limit_break_exp", Next(1000));
        out_ += "\"linked_team_ids\":[" + std::to_string(1 + Next(10)) + "," + std::to_string(1 + Next(10)) + "],";
        Int("link_slot_count", Next(4));
        // This member is a JSON boolean, while is_max_level_in_spec below is the number 0 or 1, so
        // a reader meets both forms.
        out_ += "\"is_in_team\":";
        out_ += Next(2) ? "true," : "false,";
        Int("is_max_level_in_spec", Next(2));
        for (const char* key :
             {"correction_hp", "correction_sp", "correction_atk", "correction_def", "correction_crt"}) {
            Int(key, 100 + Next(5000));
        }
        for (const char* key : {"character_link_hp", "character_link_sp", "character_link_atk", "character_link_def",
                                "character_link_crt"}) {
            Int(key, Next(300));
        }
        Skills("unlocked_soul_skills", 3);
        Skills("activated_link_skills", 3);
        // The ".5" is glued to an integer, so a draw of 37 becomes 37.5. It gives the parsers one
        // fractional number per character.
        out_ += "\"character_link\":{\"id\":" + std::to_string(Next(1000)) + ",\"slots\":[" +
                std::to_string(Next(100)) + "," + std::to_string(Next(100)) +
                "],\"rate\":" + std::to_string(Next(100)) + ".5},";
        // Written by hand as the last member because it must end without a comma. It is also the
        // one negative number in a character.
        out_ += "\"linked_character_id\":-1}";
    }

    std::string out_;
    // The fixed start value gives the same text on each run of a build, so timings can be compared
    // between runs.
    uint32_t seed_ = 12345;
};

const std::string& AnswerText() {
    // Built on first use and kept until the program ends. The benchmark library may call a case
    // several times while it settles the iteration count, and those calls reuse this text.
    static const std::string text = Generator().Answer();
    return text;
}

const std::string& CharacterListText() {
    static const std::string text = Generator().CharacterList();
    return text;
}

// The scripting world with the game's classes (the records are game classes); it starts the runtime too.
void StartWorld() {
    // The static's initialiser runs the setup once however many cases call this. A case that makes
    // managed objects must call it before its first one.
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

// The managed objects one run of `work` makes and the bytes they asked for, as the case's "objects" and
// "bytes" counters. Every case has them (0 for the baselines, which make none): the CSV and JSON reporters want the
// same columns in every row.
template <class Work>
void CountObjects(benchmark::State& state, Work work) {
    // A baseline may run before any case has started the runtime, or without one at all, so the
    // counts are asked for only if it is up. The answer is taken once, so the world has to be
    // started before this call, not inside work.
    const bool managedWorld = managed::IsInitialized();
    const uint64_t before = managedWorld ? managed::GetAllocationCount() : 0;
    const uint64_t bytesBefore = managedWorld ? managed::GetAllocatedBytes() : 0;
    // The work runs once here, ahead of the caller's timing loop, so counting adds nothing to the
    // measured time and the counters describe one run, not a total over the iterations.
    work();
    const uint64_t after = managedWorld ? managed::GetAllocationCount() : 0;
    const uint64_t bytesAfter = managedWorld ? managed::GetAllocatedBytes() : 0;
    state.counters["objects"] = static_cast<double>(after - before);
    state.counters["bytes"] = static_cast<double>(bytesAfter - bytesBefore);
}

void BM_RapidJsonDocumentParse(benchmark::State& state) {
    const std::string& text = AnswerText();
    CountObjects(state, [&] {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
    });
    for (auto _ : state) {
        // The document is created and destroyed inside the loop, so the time includes allocating
        // and freeing its tree.
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    // The total of bytes over all iterations, from which the library reports a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDocumentParse)->Unit(benchmark::kMicrosecond);

void BM_JsonValueModelParse(benchmark::State& state) {
    StartWorld();
    const std::string& text = AnswerText();
    // The first parse is counted, not timed; the loop below repeats the same call for the clock.
    CountObjects(state, [&] { benchmark::DoNotOptimize(managed::json::Parse(text)); });
    for (auto _ : state) benchmark::DoNotOptimize(managed::json::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonValueModelParse)->Unit(benchmark::kMicrosecond);

void BM_RapidJsonDocumentWrite(benchmark::State& state) {
    rapidjson::Document doc;
    // Parsed once before the loop, so only the writing is timed.
    doc.Parse(AnswerText().c_str());
    CountObjects(state, [&] {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
    });
    for (auto _ : state) {
        // A new buffer for each pass keeps its growth from empty within the time, rather than
        // reusing memory from the pass before.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetSize());
    }
}
BENCHMARK(BM_RapidJsonDocumentWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonValueModelWrite(benchmark::State& state) {
    StartWorld();
    // The tree is built before the counters are read, so they show what writing makes and leave
    // out the parse.
    System::Object* value = managed::json::Parse(AnswerText());
    CountObjects(state, [&] { benchmark::DoNotOptimize(managed::json::Write(value).size()); });
    // Taking the size uses the written text, so the call's result isn't discarded.
    for (auto _ : state) benchmark::DoNotOptimize(managed::json::Write(value).size());
}
BENCHMARK(BM_JsonValueModelWrite)->Unit(benchmark::kMicrosecond);

void BM_RapidJsonCharacterListParse(benchmark::State& state) {
    const std::string& text = CharacterListText();
    CountObjects(state, [&] {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
    });
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonCharacterListParse)->Unit(benchmark::kMicrosecond);

void BM_CharacterListResponseRead(benchmark::State& state) {
    StartWorld();
    // The managed copy of the text is made once, outside both the counters and the loop. The
    // reader is made anew for each pass, so its construction is counted and timed.
    System::String* text = System::String::New(CharacterListText());
    CountObjects(state, [&] {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(text);
        benchmark::DoNotOptimize(Vantor::Model::CharacterListResponse::CreateFromJson(reader));
    });
    for (auto _ : state) {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(text);
        auto* response = Vantor::Model::CharacterListResponse::CreateFromJson(reader);
        // Going through the response to its character count uses the finished records, not just
        // the pointer returned.
        benchmark::DoNotOptimize(response->get_Characters()->Count());
    }
    // Uses the size of the source text, as the RapidJSON case does, so the two throughputs share
    // one measure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CharacterListText().size()));
}
BENCHMARK(BM_CharacterListResponseRead)->Unit(benchmark::kMicrosecond);

}  // namespace
