#pragma once
// Movie assets, headless: a small frame-sequence file of our own stands in for the platform's media
// files. Layout, little-endian: "MVFS", version 1 (u32), width, height, frames per second, frame
// count, audio track count (u32 each), then the frames, width x height BGRA pixels each, top row
// first. Anything else cannot be played. Sizes and counts are checked against the file before use.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ios {

struct MovieAsset {
    static constexpr uint32_t kMaxDimension = 8192;
    static constexpr uint32_t kMaxFramesPerSecond = 240;
    static constexpr uint32_t kMaxAudioTracks = 16;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t framesPerSecond = 0;
    uint32_t frameCount = 0;
    uint32_t audioTracks = 0;
    std::vector<uint8_t> frames;  // frameCount frames of width * height * 4 bytes

    size_t FrameBytes() const { return size_t(width) * height * 4; }
    const uint8_t* Frame(uint32_t index) const { return frames.data() + FrameBytes() * index; }
    // Seconds of the whole movie: frameCount / framesPerSecond.
    double DurationSeconds() const { return framesPerSecond ? double(frameCount) / framesPerSecond : 0; }
};

// The asset of the bytes, or none when they are not a well-formed frame-sequence file (the header
// must describe exactly the bytes that follow it).
std::optional<MovieAsset> ReadMovieAsset(const uint8_t* data, size_t size);
// The asset of a file; none when it cannot be read or is not a frame-sequence file.
std::optional<MovieAsset> LoadMovieAssetFile(const std::string& path);
// The bytes of a frame-sequence file (tests and tools).
std::vector<uint8_t> WriteMovieAsset(const MovieAsset& asset);

}  // namespace ios
