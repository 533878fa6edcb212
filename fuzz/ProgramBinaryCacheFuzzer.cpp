// A program-binary cache file as the OpenGL ES program code reads it before a compile: the bounded
// file read, then the split into binary format and binary.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/morva-fuzz-program-binary-" + std::to_string(::getpid());
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::vector<uint8_t> bytes;
    if (!ReadProgramBinaryCacheFile(path, bytes)) return 0;
    uint32_t format = 0;
    const uint8_t* binary = nullptr;
    size_t binarySize = 0;
    if (ParseProgramBinaryCacheFile(bytes.data(), bytes.size(), &format, &binary, &binarySize)) {
        // Touch every byte the driver would be handed.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < binarySize; ++i) sum = uint8_t(sum + binary[i]);
        (void)sum;
    }
    return 0;
}
