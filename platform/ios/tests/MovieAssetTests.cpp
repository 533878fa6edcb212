/*
 * Builds tiny movies, writes them to bytes and checks that reading gives back the same fields and
 * pixels, and that bytes whose header and length disagree are refused. The reader answers with an
 * optional that is empty on refusal. The header cases copy one good image and overwrite a single
 * 32-bit field in it, so a refusal can come from that field alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ios/MovieAsset.h"

namespace {

// Pixels take four bytes and frames follow one another, so 3 x 2 with 4 frames gives 96 bytes.
// Since 7 is odd, i * 7 cut to a byte repeats only after 256 steps, and a shifted or swapped frame
// shows up.
ios::MovieAsset SmallMovieAsset(uint32_t width, uint32_t height, uint32_t fps, uint32_t frames) {
    ios::MovieAsset asset;
    asset.width = width;
    asset.height = height;
    asset.framesPerSecond = fps;
    asset.frameCount = frames;
    asset.audioTracks = 2;
    asset.frames.resize(size_t(width) * height * 4 * frames);
    for (size_t i = 0; i < asset.frames.size(); ++i) asset.frames[i] = uint8_t(i * 7);
    return asset;
}

// Low byte first: 1000 is stored as E8 03 00 00. The caller keeps at + 4 within the vector, as
// nothing checks it here.
void PutMovieU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

TEST(MovieAssetTest, AWrittenFileReadsBackExactly) {
    const ios::MovieAsset asset = SmallMovieAsset(3, 2, 30, 4);
    const std::vector<uint8_t> bytes = ios::WriteMovieAsset(asset);
    std::optional<ios::MovieAsset> read = ios::ReadMovieAsset(bytes.data(), bytes.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 3u);
    EXPECT_EQ(read->height, 2u);
    EXPECT_EQ(read->audioTracks, 2u);
    EXPECT_DOUBLE_EQ(read->DurationSeconds(), 4.0 / 30);
    EXPECT_EQ(read->frames, asset.frames);
    // The last frame starts at byte 72, being 3 frames of 3 * 2 * 4 = 24 bytes.
    EXPECT_EQ(std::memcmp(read->Frame(3), asset.frames.data() + 3 * 24, 24), 0);
}

// Each header field at its byte offset, set to a value the reader must refuse.
TEST(MovieAssetTest, HeadersThatDoNotDescribeTheBytesAreRefused) {
    // The pixels take 2 * 2 * 4 * 3 = 48 bytes; a width of 3 would need 72.
    const std::vector<uint8_t> good = ios::WriteMovieAsset(SmallMovieAsset(2, 2, 10, 3));
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
    } const cases[] = {
        {"version", 4, 2},
        {"zero width", 8, 0},
        {"huge width", 8, 100000},
        {"width that overstates the frames", 8, 3},
        {"zero height", 12, 0},
        {"zero frame rate", 16, 0},
        {"frame rate above the limit", 16, 1000},
        {"no frames", 20, 0},
        {"frame count past the bytes", 20, 0xFFFFFFFFu},
        {"too many audio tracks", 24, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        PutMovieU32(bytes, c.offset, c.value);
        EXPECT_FALSE(ios::ReadMovieAsset(bytes.data(), bytes.size()).has_value());
    }
    // A truncated frame, one byte too many, another magic, a cut header.
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(ios::ReadMovieAsset(shorter.data(), shorter.size()).has_value());
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(ios::ReadMovieAsset(longer.data(), longer.size()).has_value());
    std::vector<uint8_t> other = good;
    other[0] = 'X';
    EXPECT_FALSE(ios::ReadMovieAsset(other.data(), other.size()).has_value());
    // Twenty bytes end just before the frame count at offset 20.
    EXPECT_FALSE(ios::ReadMovieAsset(good.data(), 20).has_value());
    EXPECT_FALSE(ios::ReadMovieAsset(nullptr, 0).has_value());
    EXPECT_FALSE(ios::LoadMovieAssetFile("/nonexistent/movie.mvfs").has_value());
}

}  // namespace
