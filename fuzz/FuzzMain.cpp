// The one fuzzing program: libFuzzer's driver over the target asked for by name. The name comes from
// a -target=NAME argument (taken out before libFuzzer reads its flags), else from the name the program
// was started by (build-fuzz/fuzz/<target> is a link to it), else from MORVA_FUZZ_TARGET. The choice is
// put into MORVA_FUZZ_TARGET so the worker processes libFuzzer starts (-jobs, -fork) run the same one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/FuzzTargets.h"

namespace {

using fuzzsupport::FuzzTarget;
using fuzzsupport::kFuzzTargetCount;
using fuzzsupport::kFuzzTargets;

const FuzzTarget* s_Target = nullptr;

const FuzzTarget* FindTarget(std::string_view name) {
    for (size_t i = 0; i < kFuzzTargetCount; ++i)
        if (name == kFuzzTargets[i].name) return &kFuzzTargets[i];
    return nullptr;
}

// -targets lists them and succeeds; a missing or unknown name lists them and fails.
[[noreturn]] void ListTargetsAndExit(const char* program, const char* why, int status) {
    if (why != nullptr) std::fprintf(stderr, "morva-fuzz: %s\n", why);
    std::fprintf(stderr, "usage: %s -target=NAME [libFuzzer flags] [corpus...]; the targets:\n", program);
    for (size_t i = 0; i < kFuzzTargetCount; ++i) std::fprintf(stderr, "  %s\n", kFuzzTargets[i].name);
    std::exit(status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* chosen = nullptr;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, "-target=", 8) == 0) {
            chosen = arg + 8;
            continue;
        }
        if (std::strcmp(arg, "-targets") == 0) ListTargetsAndExit((*argv)[0], nullptr, 0);
        (*argv)[kept++] = (*argv)[i];
    }
    *argc = kept;
    (*argv)[kept] = nullptr;
    if (chosen == nullptr) {
        const char* base = std::strrchr((*argv)[0], '/');
        base = base != nullptr ? base + 1 : (*argv)[0];
        if (FindTarget(base) != nullptr) chosen = base;
    }
    if (chosen == nullptr) chosen = std::getenv("MORVA_FUZZ_TARGET");
    if (chosen == nullptr) ListTargetsAndExit((*argv)[0], "no fuzz target chosen", 2);
    s_Target = FindTarget(chosen);
    if (s_Target == nullptr) {
        std::fprintf(stderr, "morva-fuzz: no fuzz target named \"%s\"\n", chosen);
        ListTargetsAndExit((*argv)[0], nullptr, 2);
    }
    setenv("MORVA_FUZZ_TARGET", s_Target->name, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return s_Target->testOneInput(data, size); }
