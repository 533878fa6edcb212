/*
 * Checks a command buffer in its three forms: a growable recording, a ring shared by a writer and
 * a reader thread, and a read-only replay of finished bytes. The single-threaded tests pin down
 * exact sizes, offsets and pointers, and the last one pushes mixed commands through a small ring
 * from two threads. The reader has to ask for the same sizes and alignments in the same order as
 * the writer, since each side works out positions for itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "testsupport/ConsoleSilencer.h"

namespace {

TEST(CommandStreamBuffer, GrowableModeGrowsByStepOrRequest) {
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Create(CommandStreamBuffer::kModeGrowable, 0));
    EXPECT_EQ(stream.GetCurrentSize(), 0u);
    stream.GetWriteDataPointer(100, 4);
    // The buffer starts empty, and 100 bytes are fewer than one growth step, so a whole step of
    // 8192 is added.
    EXPECT_EQ(stream.GetBufferSize(), 8192u);
    stream.GetWriteDataPointer(8092 - 48, 4);  // fill to 8144
    // 8144 + 52 = 8196 passes 8192 by 4 bytes, which again costs one full step.
    stream.GetWriteDataPointer(52, 4);         // 4 bytes beyond the limit
    EXPECT_EQ(stream.GetBufferSize(), 2u * 8192);
    stream.Reset();
    stream.GetWriteDataPointer(16384, 4);  // exactly fills
    stream.GetWriteDataPointer(20000, 4);
    // The request of 20000 is larger than a step, so the buffer grows by the request itself: 16384
    // + 20000 = 36384.
    EXPECT_EQ(stream.GetBufferSize(), 16384u + 20000);

    // Alignment padding past the limit still grows enough to hold the value.
    CommandStreamBuffer padded;
    ASSERT_TRUE(padded.Create(CommandStreamBuffer::kModeGrowable, 10));
    padded.GetWriteDataPointer(9, 1);
    // Position 9 is padded to 16, so the value ends at 8208. Growth worked out from the value size
    // alone would leave out the 7 padding bytes.
    uint8_t* value = static_cast<uint8_t*>(padded.GetWriteDataPointer(8192, 16));
    EXPECT_EQ(value, static_cast<uint8_t*>(padded.GetBuffer()) + 16);
    EXPECT_GE(padded.GetBufferSize(), 16u + 8192);
    // Writing the full range lets a memory checker catch a buffer that is too short.
    memset(value, 0xAB, 8192);

    CommandStreamBuffer recorded;
    ASSERT_TRUE(recorded.Create(CommandStreamBuffer::kModeGrowable, 64));
    for (uint32_t i = 0; i < 13; ++i) recorded.WriteValueType<uint32_t>(i);
    EXPECT_EQ(recorded.GetCurrentSize(), 52u);
    // The same thread replays what it recorded.
    for (uint32_t i = 0; i < 13; ++i) EXPECT_EQ(recorded.ReadValueType<uint32_t>(), i);

    CommandStreamBuffer threaded;
    ASSERT_TRUE(threaded.Create(CommandStreamBuffer::kModeThreaded, 4096));
    threaded.WriteValueType<uint32_t>(1);
    // In threaded mode the size reported is that of the whole ring, not the 4 bytes written.
    EXPECT_EQ(threaded.GetCurrentSize(), 4096u);
}

TEST(CommandStreamBuffer, ValueThatWouldPassTheEndStartsTheNextLap) {
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Create(CommandStreamBuffer::kModeThreaded, 64));
    uint8_t* base = static_cast<uint8_t*>(stream.GetBuffer());
    for (int i = 0; i < 15; ++i) stream.WriteValueType<uint32_t>(i);
    // Fifteen 4-byte values end at 60, and these 2 bytes move the position to 62.
    stream.GetWriteDataPointer(2, 2);  // position 62
    stream.SubmitWriteData();
    // Everything is read back first, so the start of the ring is free again when the next value
    // wraps onto it.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(stream.ReadValueType<uint32_t>(), uint32_t(i));
    EXPECT_EQ(stream.GetReadDataPointer(2, 2), base + 60);
    stream.ReleaseReadData();

    // Position 62 aligns to 64, the very end, and 4 more bytes would reach 68; both sides must
    // therefore skip to offset 0.
    void* wrapped = stream.GetWriteDataPointer(4, 4);
    EXPECT_EQ(wrapped, base);
    *static_cast<uint32_t*>(wrapped) = 77;
    stream.SubmitWriteData();
    const void* read = stream.GetReadDataPointer(4, 4);
    EXPECT_EQ(read, base);
    EXPECT_EQ(*static_cast<const uint32_t*>(read), 77u);
    stream.ReleaseReadData();
}

TEST(CommandStreamBuffer, StreamedBlockLayoutAndReplay) {
    std::vector<uint8_t> data(10000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Create(CommandStreamBuffer::kModeGrowable, 0));
    stream.WriteStreamingData(data.data(), 10000, 16, 4096);
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    auto word = [&](size_t offset) {
        uint32_t value;
        memcpy(&value, bytes + offset, 4);
        return value;
    };
    // The length takes 4 bytes and the data starts at the next multiple of 16. The first block
    // fills 16 to 4112, its trailing word ends at 4116, and the second block starts at 4128. The
    // last block holds 10000 - 8192 = 1808 bytes and ends at 10048, so the final word brings the
    // total to 10052.
    EXPECT_EQ(word(0), 10000u);
    EXPECT_EQ(memcmp(bytes + 16, data.data(), 4096), 0);
    EXPECT_EQ(word(4112), 1234u);
    EXPECT_EQ(memcmp(bytes + 4128, data.data() + 4096, 4096), 0);
    EXPECT_EQ(word(8224), 1234u);
    EXPECT_EQ(memcmp(bytes + 8240, data.data() + 8192, 1808), 0);
    EXPECT_EQ(word(10048), 1234u);
    EXPECT_EQ(stream.GetCurrentSize(), 10052u);

    CommandStreamBuffer replay;
    replay.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    std::vector<uint8_t> back(10000);
    replay.ReadStreamingData(back.data(), 10000, 16, 4096);
    EXPECT_EQ(back, data);
}

TEST(CommandStreamBuffer, ReadingPastAFinishedBufferIsReportedNotOverrun) {
    uint32_t words[2] = {5, 6};
    CommandStreamBuffer replay;
    replay.CreateReadOnly(words, sizeof(words));
    SetConsoleFilterCallback(SwallowConsole);
    EXPECT_EQ(replay.ReadValueType<uint32_t>(), 5u);
    EXPECT_EQ(replay.ReadValueType<uint32_t>(), 6u);
    // The two words used up all 8 bytes, so this read starts exactly at the end.
    EXPECT_EQ(replay.ReadValueType<uint64_t>(), 0u);  // served from zeroed scratch memory
    replay.GetWriteDataPointer(4, 4);                 // a finished buffer is not written
    SetConsoleFilterCallback(nullptr);
    EXPECT_EQ(words[0], 5u);
    EXPECT_EQ(words[1], 6u);
}

// Writer and reader on two threads through a small ring: commands of varied sizes and alignments
// and streamed blocks larger than the ring; the ring wraps many times and every byte arrives.
TEST(CommandStreamBuffer, ThreadedRingWrapsManyTimes) {
    constexpr uint32_t kRingSize = 4096;
    constexpr int kCommands = 20000;
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Create(CommandStreamBuffer::kModeThreaded, kRingSize));

    // Sizes run from 0 to 699, with an empty payload at every multiple of 700; alignments cycle
    // through 1, 2, 4, 8 and 16.
    auto payloadSize = [](int i) { return static_cast<uint32_t>((i * 131) % 700); };
    auto alignmentFor = [](int i) { return 1u << (i % 5); };
    std::vector<uint8_t> block(9000);
    // Mixing in the high byte makes each 256-byte stretch differ, so a block copied to the wrong
    // place shows up.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i ^ (i >> 8));

    std::thread writer([&] {
        for (int i = 0; i < kCommands; ++i) {
            if (i % 1000 == 999) {
                stream.WriteValueType<uint32_t>(0xB10C);
                // 9000 bytes do not fit in the 4096-byte ring, so the reader has to consume blocks
                // while this call is still writing.
                stream.WriteStreamingData(block.data(), static_cast<uint32_t>(block.size()), 16, 1024);
                continue;
            }
            stream.WriteValueType<uint32_t>(static_cast<uint32_t>(i));
            const uint32_t size = payloadSize(i);
            uint8_t* payload = static_cast<uint8_t*>(stream.GetWriteDataPointer(size, alignmentFor(i)));
            for (uint32_t b = 0; b < size; ++b) payload[b] = static_cast<uint8_t>(i + b);
            // Submitted only after the payload is filled, because the reader may use the bytes
            // from then on.
            stream.SubmitWriteData();
        }
    });

    int mismatches = 0;
    std::vector<uint8_t> received(block.size());
    for (int i = 0; i < kCommands; ++i) {
        const uint32_t opcode = stream.ReadValueType<uint32_t>();
        if (i % 1000 == 999) {
            if (opcode != 0xB10C) ++mismatches;
            stream.ReadStreamingData(received.data(), static_cast<uint32_t>(received.size()), 16, 1024);
            if (received != block) ++mismatches;
            continue;
        }
        if (opcode != static_cast<uint32_t>(i)) ++mismatches;
        // The stream carries no payload size; the reader derives it from the command index just as
        // the writer does.
        const uint32_t size = payloadSize(i);
        const uint8_t* payload = static_cast<const uint8_t*>(stream.GetReadDataPointer(size, alignmentFor(i)));
        for (uint32_t b = 0; b < size; ++b)
            if (payload[b] != static_cast<uint8_t>(i + b)) {
                ++mismatches;
                break;
            }
        // The payload is compared in place, so the space is handed back only after the last byte
        // is checked.
        stream.ReleaseReadData();
    }
    writer.join();
    EXPECT_EQ(mismatches, 0);
    // How long each side waits depends on scheduling, so only the sign can be checked.
    EXPECT_GE(stream.GetReaderWaitTime(), 0.0);
    EXPECT_GE(stream.GetWriterWaitTime(), 0.0);
}

}  // namespace
