#pragma once
// The fuzz targets of the one fuzzing program (morva-fuzz), by name. The table is written by the build
// (cmake/Fuzz.cmake) from the targets fuzz/CMakeLists.txt declares.

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

extern const FuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;

}  // namespace fuzzsupport
