/*
 * Checks how vertex data is laid out, resized, converted and read back from bytes. BuildLayout
 * only computes strides, offsets and sizes from a channel mask, a vertex count, a stream layout
 * and a channel layout, while Resize also provides the buffer and carries old vertices into the
 * new layout. The serialization tests write a valid record, change bytes at known offsets and read
 * it again. A refused layout or record has to leave the object wholly empty, so that its size,
 * mask and pointer never disagree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// With float channels the sizes are 12 bytes for position, 12 for normal, 4 for colour, 8 for each
// UV and 16 for tangent, 60 in all. The skinned layout puts position, normal and tangent in stream
// 0 (40 bytes) and the rest in stream 1 (20 bytes). Mask 0x0B is position, normal and the first
// UV, 32 bytes.
TEST(VertexDataLayout, BuildLayoutTable) {
    struct Case {
        uint32_t mask;
        uint32_t count;
        const VertexStreamsLayout* streams;
        uint32_t stride0, offset1, stride1, dataSize, resultMask;
    };
    const Case cases[] = {
        {0x3F, 10, &VertexData::SingleStreamLayout, 60, 0, 0, 600, 0x3F},
        {0x3F, 10, &VertexData::SkinnedStreamLayout, 40, 400, 20, 600, 0x3F},
        {0x3F, 3, &VertexData::SkinnedStreamLayout, 40, 128, 20, 188, 0x3F},
        {0x0B, 4, &VertexData::SingleStreamLayout, 32, 0, 0, 128, 0x0B},
    };
    for (const Case& c : cases) {
        VertexData data;
        ASSERT_TRUE(data.BuildLayout(c.mask, c.count, *c.streams, VertexData::FloatChannelLayout));
        EXPECT_EQ(data.GetStream(0).stride, c.stride0);
        // A second stream starts on a 16-byte boundary: ten vertices of 40 bytes end at 400, which
        // already fits, while three end at 120 and are padded to 128. The end of the last stream
        // is not padded, so the total there is 128 + 60 = 188.
        EXPECT_EQ(data.GetStream(1).offset, c.offset1);
        EXPECT_EQ(data.GetStream(1).stride, c.stride1);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetChannelMask(), c.resultMask);
        EXPECT_EQ(data.GetBytesPerVertex(), uint64_t(c.stride0 + c.stride1));
        // Building a layout allocates nothing; only Resize gives the data a buffer.
        EXPECT_EQ(data.GetDataPtr(), nullptr);
    }
    VertexData single;
    single.BuildLayout(0x3F, 10, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    // Each offset is the sum of the sizes before it, in channel order, so tangent comes last at
    // 44.
    const int offsets[] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < kVertexChannelCount; ++c) EXPECT_EQ(single.GetChannel(c).offset, offsets[c]) << c;

    VertexData skinned;
    skinned.BuildLayout(0x3F, 10, VertexData::SkinnedStreamLayout, VertexData::FloatChannelLayout);
    // Tangent follows position and normal directly in stream 0, at 24 instead of 44. In stream 1,
    // UV2 comes after 4 bytes of colour and 8 of UV, hence 12.
    EXPECT_EQ(skinned.GetChannel(kVertexChannelTangent).offset, 24);
    EXPECT_EQ(skinned.GetChannel(kVertexChannelTangent).stream, 0);
    EXPECT_EQ(skinned.GetChannel(kVertexChannelUV2).offset, 12);
    EXPECT_EQ(skinned.GetChannel(kVertexChannelUV2).stream, 1);
}

TEST(VertexDataLayout, ChannelsNoStreamTakesAreDropped) {
    const VertexStreamsLayout onlyPositions = {{kVertexChannelMaskPosition, 0, 0, 0}};
    VertexData data;
    // The mask asks for position, normal and UV, but the only stream takes position, so the mask
    // that results is 1 and not 0x0B.
    data.BuildLayout(0x0B, 5, onlyPositions, VertexData::FloatChannelLayout);
    EXPECT_EQ(data.GetChannelMask(), 1u);
    EXPECT_FALSE(data.HasChannel(kVertexChannelUV));
    // A dropped channel goes back to the default description, so no stale offset or stream remains
    // in it.
    EXPECT_EQ(data.GetChannel(kVertexChannelUV), ChannelInfo());
}

TEST(VertexDataResize, HalfAndByteChannelsBecomeFloats) {
    VertexData data;
    data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent,
                VertexData::SingleStreamLayout, VertexData::HalfChannelLayout);
    ASSERT_NE(data.GetDataPtr(), nullptr);
    // The buffer start is aligned to 32 bytes, which aligned vector loads depend on.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
    // As half floats these are 1, -2, the smallest subnormal 2^-24 and -0, then infinity, 0, 0.5
    // and 1. The subnormal and the infinity have exponent bits of all zeros and all ones, which a
    // conversion has to treat separately.
    const uint16_t halves[2][4] = {{0x3C00, 0xC000, 0x0001, 0x8000}, {0x7C00, 0x0000, 0x3800, 0x3C00}};
    for (int v = 0; v < 2; ++v)
        std::memcpy(data.GetDataPtr() + data.GetChannelOffset(kVertexChannelNormal) +
                        v * data.GetChannelStride(kVertexChannelNormal),
                    halves[v], 8);
    // Count and mask stay the same and only the channel format differs, so this call has to
    // convert the values rather than keep the bytes.
    data.Resize(2, data.GetChannelMask(), VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    StrideIterator<Vector3f> n = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_EQ(n[0].x, 1.0f);
    EXPECT_EQ(n[0].y, -2.0f);
    EXPECT_EQ(n[0].z, std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isinf(n[1].x));
    EXPECT_EQ(n[1].z, 0.5f);

    VertexData bytes;
    bytes.Resize(1, kVertexChannelMaskNormal, VertexData::SingleStreamLayout, VertexData::ByteNormalChannelLayout);
    // Bytes map to -1..1 as b / 255 * 2 - 1: 0 gives -1, 255 gives 1 and 128 gives about 0.004, so
    // no byte gives exactly zero.
    const uint8_t b[4] = {0, 255, 128, 7};
    std::memcpy(bytes.GetDataPtr() + bytes.GetChannelOffset(kVertexChannelNormal), b, 4);
    bytes.Resize(1, kVertexChannelMaskNormal, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    const float* f = reinterpret_cast<const float*>(bytes.GetChannelPointer(kVertexChannelNormal));
    EXPECT_EQ(f[0], -1.0f);
    EXPECT_EQ(f[1], 1.0f);
    EXPECT_NEAR(f[2], 128.0f / 255.0f * 2 - 1, 1e-6);
}

TEST(VertexDataResize, UnchangedLayoutKeepsBytesAndNewVerticesKeepOldOnes) {
    VertexData data;
    data.Resize(3, 0x0B, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    // Every byte holds its own index (3 vertices of 32 bytes, so 0 to 95), which lets the checks
    // below tell where a byte came from.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i) data.GetDataPtr()[i] = uint8_t(i);
    data.Resize(3, 0x0B, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    for (uint32_t i = 0; i < data.GetDataSize(); ++i) ASSERT_EQ(data.GetDataPtr()[i], uint8_t(i));
    // Adding a channel moves the channels; the positions travel with their vertices.
    data.Resize(5, 0x0F, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    // Colour goes in at offset 24, so the stride grows from 32 to 36 and the position of vertex 2
    // moves from byte 64 to byte 72. The expected values still use the old stride, because they
    // name the byte's former place.
    const uint8_t* p = data.GetChannelPointer(kVertexChannelPosition);
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 12; ++k) ASSERT_EQ(p[v * data.GetChannelStride(0) + k], uint8_t(v * 32 + k));
    // Zero vertices keep the channel mask.
    data.Resize(0, 0x0F, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    // Keeping the mask at zero vertices lets a later resize reuse the same channels, unlike the
    // refused layout in the next test, which clears it.
    EXPECT_EQ(data.GetChannelMask(), 0x0Fu);
    EXPECT_EQ(data.GetDataSize(), 0u);
}

TEST(VertexDataResize, LayoutBeyond32BitSizesEmptiesTheData) {
    meshtest::LogCapture log;
    VertexData data;
    // A small valid buffer comes first, so the checks below show that a refused resize gives up
    // the old data instead of keeping it.
    data.Resize(4, 0x01, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    // 0x7FFFFFFF vertices of 60 bytes need about 129 billion bytes. A size worked out in 32 bits
    // would wrap round to a small number and pass for valid.
    data.Resize(0x7FFFFFFF, 0x3F, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    EXPECT_TRUE(log.Contains("too large"));
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(data.GetChannelMask(), 0u);
}

TEST(VertexDataLayout, FitAndMatchQueries) {
    VertexData data;
    data.BuildLayout(0x0B, 2, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    EXPECT_TRUE(StreamsFitLayout(data, VertexData::SingleStreamLayout));
    // The skinned layout wants the UV in stream 1, but here all three channels share stream 0.
    EXPECT_FALSE(StreamsFitLayout(data, VertexData::SkinnedStreamLayout));
    EXPECT_TRUE(ChannelsMatchLayout(data, VertexData::FloatChannelLayout));
    EXPECT_FALSE(ChannelsMatchLayout(data, VertexData::HalfChannelLayout));
    // Absent channels are not compared: positions alone match every layout.
    VertexData positions;
    positions.BuildLayout(1, 2, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    EXPECT_TRUE(ChannelsMatchLayout(positions, VertexData::ByteNormalChannelLayout));
}

// The serialized form, written by our own writer and then damaged.
std::vector<uint8_t> WriteVertexData(VertexData& data) { return meshtest::WriteRecord(data); }

TEST(VertexDataSerialization, RoundTripAndStreamCountFallback) {
    VertexData data;
    data.Resize(3, 0x0B, VertexData::SkinnedStreamLayout, VertexData::FloatChannelLayout);
    // Multiplying by 7 keeps neighbouring bytes different. The loop also fills the gap between the
    // streams, so the memcmp below compares known values there too.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i) data.GetDataPtr()[i] = uint8_t(i * 7);
    std::vector<uint8_t> bytes = WriteVertexData(data);
    // channels, vertex count, 6 x 4 channel bytes, 4 x 12 stream bytes, size, data padded.
    EXPECT_EQ(bytes.size(), 4 + 4 + 4 + 24 + 4 + 48 + 4 + ((data.GetDataSize() + 3) & ~3u));

    VertexData read;
    ASSERT_TRUE(meshtest::ReadRecord(read, bytes));
    ASSERT_TRUE(read.WasReadValid());
    EXPECT_EQ(read.GetDataSize(), data.GetDataSize());
    EXPECT_EQ(0, std::memcmp(read.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()));
    for (int s = 0; s < kMaxVertexStreams; ++s) EXPECT_EQ(read.GetStream(s), data.GetStream(s));

    // Three stored streams: the reader falls back to one float stream over m_CurrentChannels.
    VertexData plain;
    plain.Resize(2, 0x01, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    std::vector<uint8_t> b = WriteVertexData(plain);
    // Drop the last stream record and lower the stream count to 3.
    const size_t streamCountAt = 4 + 4 + 4 + 24;
    uint32_t three = 3;
    std::memcpy(&b[streamCountAt], &three, 4);
    // Stream records are 12 bytes each, so bytes 36 to 47 after the count are the fourth one.
    // Removing it keeps the data size and the data directly behind the third, where a reader told
    // of three streams looks for them.
    b.erase(b.begin() + streamCountAt + 4 + 36, b.begin() + streamCountAt + 4 + 48);
    VertexData fallback;
    ASSERT_TRUE(meshtest::ReadRecord(fallback, b));
    EXPECT_TRUE(fallback.WasReadValid());
    EXPECT_EQ(fallback.GetChannelMask(), 1u);
    EXPECT_EQ(fallback.GetStream(0).stride, 12);
}

TEST(VertexDataSerialization, HostileDescriptionsAreRefused) {
    meshtest::LogCapture log;
    VertexData data;
    data.Resize(4, 0x0B, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    std::memset(data.GetDataPtr(), 0x11, data.GetDataSize());
    const std::vector<uint8_t> good = WriteVertexData(data);
    // A channel record is 4 bytes, with the format at +2 and the dimension at +3. A stream record
    // is 12 bytes and begins with its channel mask. These offsets, and the case table built on
    // them, have to change along with the stored form.
    const size_t channelsAt = 12;  // after m_CurrentChannels, m_VertexCount and the channel count
    const size_t streamsAt = channelsAt + 24 + 4;
    const size_t sizeAt = streamsAt + 48;
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        int bytes;
    };
    // Each case breaks one rule of a record that is otherwise valid. Mask 0x4B adds bit 6, past
    // the six channels; 0x01 in the second stream claims position, which stream 0 already holds;
    // and 4 * 32 - 4 declares 124 bytes where the layout needs 128.
    const Case cases[] = {
        {"unknown channel format", channelsAt + 4 * kVertexChannelUV + 2, 9, 1},
        {"dimension above 4", channelsAt + 4 * kVertexChannelNormal + 3, 5, 1},
        {"dimension 0 in a stream", channelsAt + 4 * kVertexChannelNormal + 3, 0, 1},
        {"stream mask outside the channels", streamsAt, 0x4B, 4},
        {"channel in two streams", streamsAt + 12, 0x01, 4},
        {"data smaller than the layout", sizeAt, 4 * 32 - 4, 4},
        {"vertex count overflowing 32-bit sizes", 4, 0x7FFFFFFF, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        // One-byte cases copy the lowest byte of the value, which comes first in memory on a
        // little-endian machine.
        std::memcpy(&b[c.offset], &c.value, size_t(c.bytes));
        VertexData read;
        meshtest::ReadRecord(read, b);
        // ReadRecord's own result is not checked, because validity is reported by WasReadValid. A
        // refused record also has to leave no pointer, mask or count behind for later code to act
        // on.
        EXPECT_FALSE(read.WasReadValid()) << c.name;
        EXPECT_EQ(read.GetDataPtr(), nullptr) << c.name;
        EXPECT_EQ(read.GetChannelMask(), 0u) << c.name;
        EXPECT_EQ(read.GetVertexCount(), 0u) << c.name;
    }
    // Found by the mesh fuzz target: vertices without any channel cost no bytes to store, so their
    // count is refused rather than handed to code that adds a channel to each.
    VertexData channelless;
    channelless.Resize(1000000, 0, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
    VertexData readChannelless;
    meshtest::ReadRecord(readChannelless, WriteVertexData(channelless));
    EXPECT_FALSE(readChannelless.WasReadValid());
    EXPECT_EQ(readChannelless.GetVertexCount(), 0u);

    // Truncated anywhere: never a crash, never a buffer smaller than the layout.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // Cuts run from an empty buffer to one byte short of the full record, so every field is at
        // some point missing or split.
        std::vector<uint8_t> b(good.begin(), good.begin() + cut);
        VertexData read;
        meshtest::ReadRecord(read, b);
        if (read.GetDataPtr() != nullptr) {
            // A null buffer is an accepted outcome; one that exists has to hold all the vertices
            // the object claims. There is a single stream here, so count times stride is the exact
            // size, 4 x 32 = 128, with no gap between streams.
            EXPECT_GE(uint64_t(read.GetDataSize()), read.GetVertexCount() * read.GetBytesPerVertex());
        }
    }
}

}  // namespace
