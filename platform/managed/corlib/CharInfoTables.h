#pragma once
// Internal: the generated character tables behind CharInfo.
#include <cstddef>
#include <cstdint>

namespace managed::corlib::CharTables {

// A run of code points from `first` to `last` whose mapping adds `delta`; `step` 2 maps every
// other code point (the alternating upper/lower pairs of many scripts).
struct CaseRange {
    uint32_t first;
    uint32_t last;
    int32_t delta;
    uint32_t step;
};

// Each entry is (first code point of a run << 5) | category.
extern const uint32_t kCategoryRuns[];
extern const size_t kCategoryRunCount;
extern const CaseRange kUpperRanges[];
extern const size_t kUpperRangeCount;
extern const CaseRange kLowerRanges[];
extern const size_t kLowerRangeCount;

}  // namespace managed::corlib::CharTables
