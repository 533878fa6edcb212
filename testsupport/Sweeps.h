#pragma once
// What the hostile-data sweeps share: the cases a run takes (a fixed seed's sample by default, a sixth of it in the
// sanitizers' build, every case with MORVA_SWEEP=full) and the leak check that ends a sweep.
#if defined(MORVA_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/managed/Runtime.h"

namespace testsupport {

// The sample's size in this build: the sanitizers' build runs a sixth of it (its pass is slower several times over).
inline size_t SweepSample(size_t cases) {
#if defined(MORVA_ADDRESS_SANITIZER)
    return cases / 6;
#else
    return cases;
#endif
}

// The cases a run takes: every one with MORVA_SWEEP=full, else a fixed seed's sample of `size` (this build's share).
template <class Case>
void TakeSweepSample(std::vector<Case>& cases, size_t size) {
    const char* mode = std::getenv("MORVA_SWEEP");
    if (mode != nullptr && std::string(mode) == "full") return;
    std::mt19937 random(214);
    std::shuffle(cases.begin(), cases.end(), random);
    cases.resize(std::min<size_t>(cases.size(), SweepSample(size)));
}

// Whether the address sanitizer's leak checker (where it runs) finds memory nothing owns, the collector's heap
// shown to it first; false in other builds.
inline bool SweepLeakFound() {
    managed::ExposeHeapToLeakChecker();
#if defined(MORVA_ADDRESS_SANITIZER)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

}  // namespace testsupport
