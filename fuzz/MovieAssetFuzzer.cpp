// Frame-sequence movie files as a downloaded or bundled movie delivers them.
#include <cstddef>
#include <cstdint>

#include "platform/ios/MovieAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (std::optional<ios::MovieAsset> asset = ios::ReadMovieAsset(data, size)) {
        // Every frame the header promises lies inside the bytes read.
        volatile uint8_t sink = 0;
        for (uint32_t i = 0; i < asset->frameCount; ++i) sink = sink ^ asset->Frame(i)[asset->FrameBytes() - 1];
        (void)sink;
    }
    return 0;
}
