/*
 * Parses, checks and writes the frame-sequence movie format. A load reads the whole file into
 * memory and hands the bytes to the same parser that accepts a buffer, so both routes apply the
 * same checks. A malformed header or a length mismatch yields no asset, not a partial one. Writing
 * mirrors the field order of the parser but checks nothing, so an inconsistent asset gives bytes
 * that the parser refuses.
 */
#include "platform/ios/MovieAsset.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace ios {
namespace {
constexpr char kMovieAssetMagic[4] = {'M', 'V', 'F', 'S'};
constexpr uint32_t kMovieAssetVersion = 1;
// Magic plus six u32 fields, 28 bytes in all; pixel data starts at this offset.
constexpr size_t kMovieAssetHeaderBytes = 4 + 6 * 4;
// Files above this are refused before anything is allocated.
constexpr uint64_t kMovieAssetMaxBytes = uint64_t(1) << 32;

uint32_t ReadMovieU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void AppendMovieU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
}  // namespace

std::optional<MovieAsset> ReadMovieAsset(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kMovieAssetHeaderBytes || std::memcmp(data, kMovieAssetMagic, 4) != 0)
        return std::nullopt;
    if (ReadMovieU32(data + 4) != kMovieAssetVersion) return std::nullopt;
    MovieAsset asset;
    asset.width = ReadMovieU32(data + 8);
    asset.height = ReadMovieU32(data + 12);
    asset.framesPerSecond = ReadMovieU32(data + 16);
    asset.frameCount = ReadMovieU32(data + 20);
    asset.audioTracks = ReadMovieU32(data + 24);
    if (asset.width == 0 || asset.height == 0 || asset.width > MovieAsset::kMaxDimension ||
        asset.height > MovieAsset::kMaxDimension || asset.framesPerSecond == 0 ||
        asset.framesPerSecond > MovieAsset::kMaxFramesPerSecond || asset.frameCount == 0 ||
        asset.audioTracks > MovieAsset::kMaxAudioTracks)
        return std::nullopt;
    // At most 8192 * 8192 * 4 bytes a frame: the product of a 32-bit count cannot overflow 64 bits.
    const uint64_t payload = uint64_t(asset.FrameBytes()) * asset.frameCount;
    // The length must match exactly, with no trailing bytes: 2 x 2 pixels and 3 frames make 16 * 3
    // = 48, so only a 76-byte file passes.
    if (payload > kMovieAssetMaxBytes || payload != uint64_t(size - kMovieAssetHeaderBytes)) return std::nullopt;
    asset.frames.assign(data + kMovieAssetHeaderBytes, data + size);
    return asset;
}

std::optional<MovieAsset> LoadMovieAssetFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // A failed tellg gives -1, so the sign is tested before the cast to unsigned.
    if (length < 0 || uint64_t(length) > kMovieAssetMaxBytes + kMovieAssetHeaderBytes) return std::nullopt;
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // A short read sets the stream's fail state and ends here. An empty file gets past this and is
    // refused by the header size check.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length)) return std::nullopt;
    return ReadMovieAsset(bytes.data(), bytes.size());
}

std::vector<uint8_t> WriteMovieAsset(const MovieAsset& asset) {
    std::vector<uint8_t> out(kMovieAssetMagic, kMovieAssetMagic + 4);
    AppendMovieU32(out, kMovieAssetVersion);
    AppendMovieU32(out, asset.width);
    AppendMovieU32(out, asset.height);
    AppendMovieU32(out, asset.framesPerSecond);
    AppendMovieU32(out, asset.frameCount);
    AppendMovieU32(out, asset.audioTracks);
    out.insert(out.end(), asset.frames.begin(), asset.frames.end());
    return out;
}

}  // namespace ios
