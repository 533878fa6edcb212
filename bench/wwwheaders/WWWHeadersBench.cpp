// Merging a response's header lines: the header block (hashed names) against the obvious baseline,
// a linear search of the fields for each line (what the block replaced), over many distinct names.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ios/WWWResponseHeaders.h"

namespace {

// Builds lines such as "X-Header-7: value" with a closing CR LF, all with different names, so no
// line merges into an earlier one.
std::vector<std::string> DistinctHeaderLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i) lines.push_back("X-Header-" + std::to_string(i) + ": value\r\n");
    return lines;
}

void BM_HeaderBlock(benchmark::State& state) {
    const std::vector<std::string> lines = DistinctHeaderLines(int(state.range(0)));
    for (auto _ : state) {
        // A new block for each iteration, so every pass starts empty and includes the cost of
        // growing.
        WWWResponseHeaderBlock block;
        for (const std::string& line : lines) block.AddLine(line);
        benchmark::DoNotOptimize(block.Fields().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LinearSearchBaseline(benchmark::State& state) {
    const std::vector<std::string> lines = DistinctHeaderLines(int(state.range(0)));
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> fields;
        for (const std::string& line : lines) {
            size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            // Skips the colon and space in front and drops the CR LF behind. For "X-Header-7:
            // value" the line is 19 long and the colon at 10, so 19 - 10 - 4 leaves the 5
            // characters of "value".
            std::string value = line.substr(colon + 2, line.size() - colon - 4);
            bool merged = false;
            for (auto& field : fields)
                if (strcasecmp(field.first.c_str(), name.c_str()) == 0) {
                    field.second += ", " + value;
                    merged = true;
                    break;
                }
            // With distinct names each line is compared with all the fields before it: 1,000 lines
            // cost 0 + 1 + ... + 999 = 499,500 comparisons.
            if (!merged) fields.emplace_back(std::move(name), std::move(value));
        }
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Tenfold steps show how the time per line grows with the number of names.
BENCHMARK(BM_HeaderBlock)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LinearSearchBaseline)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
