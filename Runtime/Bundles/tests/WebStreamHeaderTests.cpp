/*
 * Checks the web stream header parser against headers made by the test writer and against damaged
 * copies of them. Most cases take a valid header, overwrite one field in place and look at which
 * of three results comes back: parsed, incomplete or invalid. The line between the last two
 * matters most, because incomplete means that more bytes could still help, while invalid is final.
 * The last test fills in level ends by hand and checks the progress calculation without parsing
 * anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"

using namespace bundletest;

namespace {

// Cuts the stream at headerSize, so the result holds no body bytes and its last byte is the last
// one the parser needs.
std::vector<uint8_t> HeaderOf(const BundleStreamOptions& options) {
    std::vector<uint8_t> stream = MakeStream(MakeFiles({100, 200, 300}), options);
    WebStreamHeader header;
    EXPECT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, stream.data(), stream.data() + stream.size()));
    stream.resize(header.headerSize);
    return stream;
}

// Overwrites four bytes in place, highest byte first, so 4 is stored as 00 00 00 04. The length
// does not change, and the offsets of later fields stay valid.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// Offset of the level count: after the signature, version, two texts, reserved and header size.
size_t LevelCountOffset(const std::vector<uint8_t>& header) {
    size_t at = strlen(reinterpret_cast<const char*>(header.data())) + 1 + 4;
    at += strlen(reinterpret_cast<const char*>(header.data() + at)) + 1;
    at += strlen(reinterpret_cast<const char*>(header.data() + at)) + 1;
    // Steps over three 4-byte words. The tests also count back from the result: levelsBeforeReady
    // is 4 bytes before the level count and headerSize 8 bytes before it.
    return at + 4 + 4 + 4;
}

}  // namespace

TEST(WebStreamHeader, ParsesWhatTheWriterWrites) {
    BundleStreamOptions options;
    // The values are running file counts: the first level ends after file 1, the second after file
    // 3.
    options.levelFileEnds = {1, 3};
    options.levelsBeforeReady = 1;
    std::vector<uint8_t> stream = MakeStream(MakeFiles({100, 200, 300}), options);
    WebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, stream.data(), stream.data() + stream.size()));
    EXPECT_TRUE(header.compressed);
    EXPECT_EQ(3u, header.streamVersion);
    EXPECT_EQ("3.x.x", header.infoText1);
    EXPECT_EQ(1u, header.levelsBeforeReady);
    ASSERT_EQ(2u, header.levels.size());
    EXPECT_LT(header.GetDataEnd(0), header.GetDataEnd(1));
    EXPECT_EQ(stream.size(), header.completeFileSize);
    // Payload ends count from the end of the header, whereas completeFileSize includes the header.
    EXPECT_EQ(stream.size() - header.headerSize, header.GetPayloadEnd(1));
    EXPECT_TRUE(header.parsed);
}

// Every prefix of a valid header is "need more data", never "invalid".
TEST(WebStreamHeader, EveryTruncationIsIncomplete) {
    for (uint32_t version : {1u, 2u, 3u}) {
        BundleStreamOptions options;
        options.streamVersion = version;
        // Version 2 runs as a stored stream, so the loop covers both compressed and stored
        // headers.
        options.compressed = version != 2;
        const std::vector<uint8_t> header = HeaderOf(options);
        // Length 0 gives equal begin and end pointers, which must also count as incomplete.
        for (size_t length = 0; length < header.size(); ++length) {
            WebStreamHeader parsed;
            EXPECT_EQ(kWebStreamHeaderIncomplete, ParseWebStreamHeader(parsed, header.data(), header.data() + length))
                << "version " << version << " length " << length;
            EXPECT_FALSE(parsed.parsed);
        }
        WebStreamHeader parsed;
        EXPECT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(parsed, header.data(), header.data() + header.size()));
        EXPECT_EQ(version >= 2, parsed.completeFileSize != 0) << "completeFileSize only from version 2";
    }
}

TEST(WebStreamHeader, SignaturesAndLevelRules) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    BundleStreamOptions options;
    options.levelFileEnds = {1, 2, 3};
    const std::vector<uint8_t> good = HeaderOf(options);
    const size_t levelCountAt = LevelCountOffset(good);
    std::vector<Case> cases;

    std::vector<uint8_t> longer(good);
    longer.insert(longer.begin() + 8, 'X');  // "MorvaWebX"
    cases.push_back({"signature with extra characters", longer, kWebStreamHeaderInvalid});
    // All eight characters match, but the terminator may still arrive, so this is not yet an
    // error.
    std::vector<uint8_t> noNul(good.begin(), good.begin() + 8);
    cases.push_back({"signature without its NUL", noNul, kWebStreamHeaderIncomplete});
    std::vector<uint8_t> other(good);
    memcpy(other.data(), "MorvaZip", 8);
    cases.push_back({"unknown signature", other, kWebStreamHeaderInvalid});

    std::vector<uint8_t> readyAll(good);
    // With three levels, 3 is the highest value allowed and 4, below, is the first one refused.
    PutU32(readyAll, levelCountAt - 4, 3);
    cases.push_back({"levelsBeforeReady equal to levelCount", readyAll, kWebStreamHeaderParsed});
    std::vector<uint8_t> readyMore(good);
    PutU32(readyMore, levelCountAt - 4, 4);
    cases.push_back({"levelsBeforeReady above levelCount", readyMore, kWebStreamHeaderInvalid});

    // Hostile level counts: more entries than the header holds are refused before allocating.
    std::vector<uint8_t> huge(good);
    PutU32(huge, levelCountAt, 0xFFFFFFF0u);
    cases.push_back({"level count of four billion", huge, kWebStreamHeaderInvalid});
    std::vector<uint8_t> oneMore(good);
    // Each level packs two 32-bit values, so five levels need 40 bytes where four need 32.
    PutU32(oneMore, levelCountAt, 4 + 1);  // the table plus the trailing words hold 4 entries' bytes
    cases.push_back({"level count past the header", oneMore, kWebStreamHeaderInvalid});

    std::vector<uint8_t> bigHeader(good);
    // One byte more than supplied: that byte could still arrive, so the parser has to ask for more
    // data.
    PutU32(bigHeader, levelCountAt - 8, uint32_t(good.size() + 1));
    cases.push_back({"headerSize beyond the bytes supplied", bigHeader, kWebStreamHeaderIncomplete});

    for (const Case& c : cases) {
        WebStreamHeader header;
        EXPECT_EQ(c.expected, ParseWebStreamHeader(header, c.bytes.data(), c.bytes.data() + c.bytes.size())) << c.what;
    }
}

TEST(WebStreamHeader, LevelProgress) {
    WebStreamHeader header;
    // The low half of each value is the level's payload end and the high half its decoded end.
    // Progress uses the low half: 50 of 100 bytes gives 0.5, and 500 of 100 is held at 1.
    header.levels = {uint64_t(100) | (uint64_t(1000) << 32), uint64_t(0) | (uint64_t(2000) << 32)};
    EXPECT_FLOAT_EQ(0.5f, GetWebStreamLevelProgress(header, 0, 0, 50));
    EXPECT_FLOAT_EQ(1.0f, GetWebStreamLevelProgress(header, 0, 0, 500));
    // The third argument counts completed levels. Level 0 is below 1, so it reports full progress
    // even with no bytes received.
    EXPECT_FLOAT_EQ(1.0f, GetWebStreamLevelProgress(header, 0, 1, 0));
    EXPECT_FLOAT_EQ(0.0f, GetWebStreamLevelProgress(header, 0, 0, -5));
    // A payload end of 0 reports 1 instead of dividing by zero.
    EXPECT_FLOAT_EQ(1.0f, GetWebStreamLevelProgress(header, 1, 0, 0)) << "payloadEnd 0";
    EXPECT_FLOAT_EQ(0.0f, GetWebStreamLevelProgress(header, 2, 0, 0)) << "out of range";
    EXPECT_FLOAT_EQ(0.0f, GetWebStreamLevelProgress(header, -1, 0, 0)) << "out of range";
}
