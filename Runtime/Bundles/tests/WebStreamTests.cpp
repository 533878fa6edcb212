#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Runtime/Bundles/BundleModule.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"
#include "Runtime/Player/PlayerSeams.h"

using namespace bundletest;

namespace {

// Owns one reference, as a producer does.
struct StreamHolder {
    explicit StreamHolder(WebStream* s) : stream(s) { stream->Retain(); }
    ~StreamHolder() { stream->Release(); }
    WebStream* operator->() const { return stream; }
    WebStream* stream;
};

void Deliver(WebStream* stream, const std::vector<uint8_t>& bytes, size_t from, size_t to,
             const std::vector<size_t>& pieces, bool last) {
    size_t at = from, turn = 0;
    while (at < to) {
        const size_t piece = std::min(pieces[turn++ % pieces.size()], to - at);
        at += piece;
        stream->FeedData(bytes.data() + at - piece, piece, last && at == to);
    }
    if (from == to && last) stream->FeedData(nullptr, 0, true);
}

// Polls the per-frame update until the predicate holds (or five seconds pass).
template <typename Predicate>
bool UpdateUntil(WebStream* stream, Predicate predicate) {
    for (int i = 0; i < 500; ++i) {
        stream->UpdateLoadedLevels();
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// Producer pieces of any size, LZMA or stored: the stream decodes, completes every level and
// leaves the global list.
TEST(WebStream, DecodesProducerPiecesAndCompletesLevels) {
    const std::vector<BundleStreamFile> files = MakeFiles({70000, 200000, 0, 130000});
    const std::vector<std::vector<size_t>> pieceRuns = {{1, 3, 4096, 77777}, {131072}, {131073}, {1 << 24}};
    for (bool compressed : {true, false}) {
        BundleStreamOptions options;
        options.compressed = compressed;
        options.levelFileEnds = {1, 2, 4};
        options.levelsBeforeReady = 2;
        const std::vector<uint8_t> bytes = MakeStream(files, options);
        for (const std::vector<size_t>& pieces : pieceRuns) {
            StreamHolder stream(new WebStream(nullptr, 0, FilesCrc(files)));
            EXPECT_FALSE(stream->IsDone());
            EXPECT_FLOAT_EQ(0.0f, stream->GetProgress());
            Deliver(stream.stream, bytes, 0, bytes.size(), pieces, true);
            stream->WaitForCompletion();
            ASSERT_FALSE(stream->HasFailed()) << stream->GetError();
            EXPECT_TRUE(stream->IsFinished());
            EXPECT_TRUE(stream->IsDone());
            EXPECT_EQ(3, stream->GetLevelsCompleted());
            EXPECT_FLOAT_EQ(1.0f, stream->GetProgress());
            EXPECT_FALSE(stream->IsInStreamList());
            const std::vector<StreamFileEntry>& entries = stream->GetDecoder()->GetEntries();
            ASSERT_EQ(files.size(), entries.size());
            EXPECT_EQ("CAB-3", entries[3].name);
            EXPECT_EQ(0, stream->GetOutstandingChunks());
        }
    }
}

// Levels complete in order while the download is still arriving; the stream is ready after
// levelsBeforeReady, and (with a CRC) done only when finished.
TEST(WebStream, LevelsCompleteWhileDataArrives) {
    const std::vector<BundleStreamFile> files = MakeFiles({100000, 200000, 200000});
    BundleStreamOptions options;
    options.compressed = false;
    options.levelFileEnds = {1, 2, 3};
    options.levelsBeforeReady = 1;
    const std::vector<uint8_t> bytes = MakeStream(files, options);
    StreamHolder stream(new WebStream(nullptr, 0, FilesCrc(files)));
    Deliver(stream.stream, bytes, 0, 300000, {9000}, false);
    ASSERT_TRUE(UpdateUntil(stream.stream, [&] { return stream->GetLevelsCompleted() == 1; }));
    EXPECT_TRUE(stream->IsReady());
    EXPECT_FALSE(stream->IsDone()) << "a CRC waits for the end";
    EXPECT_FLOAT_EQ(1.0f, stream->GetProgress());
    EXPECT_LT(stream->GetProgressForLevel(2), 1.0f);
    EXPECT_TRUE(stream->IsInStreamList());
    Deliver(stream.stream, bytes, 300000, bytes.size(), {50000}, true);
    stream->WaitForCompletion();
    EXPECT_EQ(3, stream->GetLevelsCompleted());
    EXPECT_TRUE(stream->IsDone());
}

// A stream that fails gives its text and no usable files: bad header, truncation, CRC, a
// corrupt body, a hostile directory.
TEST(WebStream, FailuresYieldTheirText) {
    const std::vector<BundleStreamFile> files = MakeFiles({30000, 30000});
    struct Case {
        const char* what;
        bool compressed;
        uint32_t crc;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"not a stream", true, 0, [](std::vector<uint8_t>& b) { memcpy(b.data(), "GIF89a", 6); },
         "Invalid Morva Web File (Can't parse header)."},
        {"truncated LZMA", true, 0, [](std::vector<uint8_t>& b) { b.erase(b.end() - 100, b.end()); },
         "Bad file length."},
        {"truncated stored", false, 0, [](std::vector<uint8_t>& b) { b.pop_back(); }, "Bad file length."},
        {"stored with extra bytes", false, 0, [](std::vector<uint8_t>& b) { b.push_back(0); }, "Bad file length."},
        {"CRC mismatch", false, 1234, [](std::vector<uint8_t>&) {},
         "CRC Mismatch. Provided 4d2, calculated " +
             [&] {
                 char hex[16];
                 snprintf(hex, sizeof(hex), "%x", FilesCrc(files));
                 return std::string(hex);
             }() +
             " from downloaded data. Will not load AssetBundle"},
    };
    for (const Case& c : cases) {
        BundleStreamOptions options;
        options.compressed = c.compressed;
        std::vector<uint8_t> bytes = MakeStream(files, options);
        c.damage(bytes);
        StreamHolder stream(new WebStream(nullptr, 0, c.crc));
        Deliver(stream.stream, bytes, 0, bytes.size(), {5000}, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->HasFailed()) << c.what;
        EXPECT_TRUE(stream->IsDone()) << c.what;
        EXPECT_EQ(c.expected, stream->GetError()) << c.what;
        EXPECT_EQ(0, stream->GetOutstandingChunks()) << c.what;
    }

    // A directory that overlaps is refused at the end, even though the level update forgot it.
    std::vector<uint8_t> decoded = MakeRawDecoded({{"CAB-a", 100, 50}, {"CAB-b", 120, 10}}, 300);
    std::vector<uint8_t> bytes;
    std::string error;
    BundleStreamOptions options;
    ASSERT_TRUE(WriteBundleStreamFromDecoded(decoded, {300}, options, &bytes, &error));
    StreamHolder stream(new WebStream(nullptr, 0, 0));
    Deliver(stream.stream, bytes, 0, bytes.size(), {64}, true);
    stream->WaitForCompletion();
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_EQ("Invalid Morva Web File (Bad Directory Entry).", stream->GetError());
    EXPECT_EQ(0, stream->GetLevelsCompleted());
}

// A stream smaller than one chunk waits for the last piece; a stream released before the
// producer finished stops its worker without the end check.
TEST(WebStream, WaitsForLastPieceAndStopsOnRelease) {
    const std::vector<BundleStreamFile> files = MakeFiles({1000});
    const std::vector<uint8_t> bytes = MakeStream(files, BundleStreamOptions());
    WebStream* stream = new WebStream(nullptr, 0, 0);
    stream->Retain();
    stream->FeedData(bytes.data(), bytes.size(), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    stream->UpdateLoadedLevels();
    EXPECT_FALSE(stream->IsHeaderParsed());
    EXPECT_EQ(0, stream->GetLevelsCompleted());
    const size_t listed = WebStream::GetStreamListSize();
    stream->Release();
    EXPECT_EQ(listed - 1, WebStream::GetStreamListSize());
}

// A fast producer is held to nine chunk buffers; a failed stream lets it drop the rest.
TEST(WebStream, ProducerIsBoundedByChunkBuffers) {
    std::vector<uint8_t> junk(20 * kWebStreamChunkSize, 0x41);
    StreamHolder stream(new WebStream(nullptr, 0, 0));
    // The first chunk fails the header; the producer then gives up instead of waiting forever.
    stream->FeedData(junk.data(), junk.size(), true);
    stream->WaitForCompletion();
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_LE(stream->GetOutstandingChunks(), kWebStreamMaxChunks);
}

// The player loop's per-frame hook counts levels of every listed stream.
TEST(WebStream, PlayerLoopUpdatesListedStreams) {
    RegisterBundleModule();
    ASSERT_EQ(&UpdateAllWebStreams, GetPlayerSeams().updateWebStreams);
    const std::vector<BundleStreamFile> files = MakeFiles({1000});
    const std::vector<uint8_t> bytes = MakeStream(files, BundleStreamOptions());
    StreamHolder stream(new WebStream(nullptr, 0, 0));
    stream->FeedData(bytes.data(), bytes.size(), true);
    for (int i = 0; i < 500 && stream->GetLevelsCompleted() == 0; ++i) {
        GetPlayerSeams().updateWebStreams();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(1, stream->GetLevelsCompleted());
    EXPECT_FALSE(stream->IsInStreamList());
}
