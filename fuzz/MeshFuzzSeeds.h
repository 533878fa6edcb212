#pragma once
// Seeds of fuzz_mesh, written by the mesh's own serialized-form writer.

#include <cstdint>
#include <vector>

// Each seed is the fuzzer's input: a selector byte, then a mesh's binary form.
std::vector<std::vector<uint8_t>> MakeMeshFuzzSeeds();
