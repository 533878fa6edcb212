/*
 * Times two kinds of text building, each as a pair: a plain C++ version and the framework's own
 * call on managed objects. The managed benchmarks go through Setup first, which builds the map and
 * the query once and leaves them in static roots for later runs. The plain versions hold their own
 * data and need no runtime.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "framework/core/CoreRegistration.h"
#include "framework/core/text/NamedFormat.h"
#include "framework/core/text/QueryParameter.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"

namespace {

using Pinwale::Extensions::NamedFormatExtension;
using Pinwale::Extensions::TextMap;

managed::StaticRoot<TextMap> s_values;
managed::StaticRoot<Pinwale::QueryParameter> s_query;

// Repeat calls return at once, so neither the map nor the query gets its entries added twice. The
// runtime start and class registration come before the first managed::New.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    managed::Initialize();
    MorvaEngine::RegisterScriptingApiClasses();
    Pinwale::RegisterFrameworkClasses();
    s_values = managed::New<TextMap>();
    s_values->Add(System::String::New("name"), System::String::New("Ann"));
    s_values->Add(System::String::New("count"), System::String::New("12"));
    s_query = managed::New<Pinwale::QueryParameter>();
    s_query->AddParam(System::String::New("user"), System::String::New("ann"));
    s_query->AddParam(System::String::New("page"), System::String::New("3"));
    s_query->AddParam(System::String::New("q"), System::String::New("red fox"));
    s_query->AddParam(System::String::New("lang"), System::String::New("ja"));
    s_query->AddParam(System::String::New("sig"), System::String::New("a1b2c3"));
}

void BM_HandFill(benchmark::State& state) {
    std::unordered_map<std::u16string, std::u16string> values{{u"name", u"Ann"}, {u"count", u"12"}};
    const std::u16string templateText = u"Hello {name}, you have {count} new items.";
    for (auto _ : state) {
        std::u16string out;
        size_t at = 0;
        while (at < templateText.size()) {
            size_t open = templateText.find(u'{', at);
            if (open == std::u16string::npos) {
                out.append(templateText, at, std::u16string::npos);
                break;
            }
            // For the first field, open is 6 and close is 11, so the key is the 4 characters from
            // 7, "name", and scanning resumes at 12. Each brace must be closed: with npos here,
            // close + 1 would wrap to 0 and restart the scan.
            size_t close = templateText.find(u'}', open);
            out.append(templateText, at, open - at);
            out += values[templateText.substr(open + 1, close - open - 1)];
            at = close + 1;
        }
        benchmark::DoNotOptimize(out);
    }
}

void BM_NamedFormat(benchmark::State& state) {
    Setup();
    System::String* templateText = System::String::New("Hello {name}, you have {count} new items.");
    for (auto _ : state) benchmark::DoNotOptimize(NamedFormatExtension::NamedFormat(templateText, s_values.Get()));
}

void BM_SnprintfQuery(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        // The space is already written as + here, so no escaping is timed, whereas s_query holds
        // "red fox". The result is 44 characters, well inside the buffer.
        int n = std::snprintf(buffer, sizeof buffer, "%s=%s&%s=%s&%s=%s&%s=%s&%s=%s", "user", "ann", "page", "3", "q",
                              "red+fox", "lang", "ja", "sig", "a1b2c3");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    }
}

void BM_QueryToString(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(s_query->ToString());
}

}  // namespace

BENCHMARK(BM_HandFill);
BENCHMARK(BM_NamedFormat);
BENCHMARK(BM_SnprintfQuery);
BENCHMARK(BM_QueryToString);
