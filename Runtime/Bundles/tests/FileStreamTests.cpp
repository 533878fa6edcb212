/*
 * Exercises the bundle body decoders directly, with no threads or network. Streams are built in
 * memory, the web header is parsed and cut off, and the remaining body goes to an LZMA or a stored
 * decoder. The usual order of calls is to set the expected size (stored only) and CRC, feed the
 * body in pieces, compare processed with expected size, call Finish, then read the entries or the
 * error text. Tests of bad input skip the web header and hand the decoder damaged bodies or
 * hand-made directories, and compare the exact error text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"

using namespace bundletest;

namespace {

struct Payload {
    WebStreamHeader header;
    std::vector<uint8_t> bytes;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function that returns
// void. After a failed parse the code therefore still runs on to the slice below.
Payload PayloadOf(const std::vector<uint8_t>& stream) {
    Payload payload;
    EXPECT_EQ(kWebStreamHeaderParsed,
              ParseWebStreamHeader(payload.header, stream.data(), stream.data() + stream.size()));
    payload.bytes.assign(stream.begin() + payload.header.headerSize, stream.end());
    return payload;
}

// An LZMA body carries its decoded size in its own header. A stored body has no such field, so its
// size must be set before the first Feed.
std::unique_ptr<FileStream> MakeDecoder(const Payload& payload) {
    if (payload.header.compressed) return std::make_unique<CompressedFileStreamMemory>();
    auto stored = std::make_unique<UncompressedFileStream>();
    stored->SetExpectedSize(payload.bytes.size());
    return stored;
}

// The first piece of an LZMA body must hold its 13-byte header (the receiver's first chunk does).
void FeedInPieces(FileStream& decoder, const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces) {
    // The sizes in pieces are used in rotation until the body runs out. With {1, 12, 13, 4099} the
    // feeds are 13 (raised from 1), 12, 13, 4099, then 1, 12 and so on. The list must not be
    // empty, and at least one size must be above zero or the loop cannot end.
    size_t at = 0, turn = 0;
    while (at < bytes.size()) {
        size_t piece = std::min(pieces[turn++ % pieces.size()], bytes.size() - at);
        // The raise comes after the clamp to the remaining bytes, so a body passed here must hold
        // at least 13 bytes.
        if (at == 0) piece = std::max<size_t>(piece, 13);
        decoder.Feed(bytes.data() + at, piece);
        at += piece;
    }
}

// Entry offsets count from the start of the decoded data, directory included, with the end
// exclusive. Each byte is looked up through its block, so a file that crosses from one block to
// the next needs no special case, and an empty file gives an empty vector.
std::vector<uint8_t> EntryBytes(const StreamFileEntry& entry) {
    std::vector<uint8_t> bytes;
    for (uint64_t i = entry.startOffset; i < entry.endOffset; ++i)
        bytes.push_back(entry.blocks[i / kStreamBlockSize][i % kStreamBlockSize]);
    return bytes;
}

// A stored decoder over hand-made decoded data (the directory under test).
std::string DirectoryFailure(const std::vector<uint8_t>& decoded) {
    UncompressedFileStream decoder;
    // The announced size equals the real one, so a length mismatch cannot hide the directory error
    // that the caller wants to see.
    decoder.SetExpectedSize(decoded.size());
    decoder.Feed(decoded.data(), decoded.size());
    decoder.Finish();
    return decoder.GetError();
}

}  // namespace

// The same bytes decode to the same files whatever the piece sizes, stored or LZMA, including
// files across block boundaries and an empty file.
TEST(FileStream, DecodesInArbitraryPieces) {
    const std::vector<BundleStreamFile> files = MakeFiles({50000, 150000, 0, 90000, 1});
    // {13} ends the first feed exactly at the end of the LZMA header, and 1 << 22 exceeds the
    // whole body, so everything arrives in one call.
    const std::vector<std::vector<size_t>> pieceRuns = {{1, 12, 13, 4099}, {13}, {131072}, {7, 65536, 3}, {1 << 22}};
    for (bool compressed : {true, false}) {
        BundleStreamOptions options;
        options.compressed = compressed;
        // 65536 bytes is less than a quarter of the 290001 bytes of file data, so the decoder has
        // to work with a dictionary much smaller than its output.
        options.dictionarySize = 1 << 16;
        const Payload payload = PayloadOf(MakeStream(files, options));
        for (const std::vector<size_t>& pieces : pieceRuns) {
            std::unique_ptr<FileStream> decoder = MakeDecoder(payload);
            decoder->SetExpectedCrc(FilesCrc(files));
            FeedInPieces(*decoder, payload.bytes, pieces);
            // Checked before Finish: Feed alone must have produced all the output, with nothing
            // left pending for the end.
            ASSERT_EQ(decoder->GetExpectedSize(), decoder->GetProcessedSize());
            decoder->Finish();
            ASSERT_FALSE(decoder->HasError()) << decoder->GetError();
            const std::vector<StreamFileEntry>& entries = decoder->GetEntries();
            // Fatal on purpose, as the loop below indexes entries by the position in files.
            ASSERT_EQ(files.size(), entries.size());
            for (size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(files[i].name, entries[i].name);
                EXPECT_EQ(files[i].data, EntryBytes(entries[i])) << "file " << i << " compressed " << compressed;
            }
        }
    }
}

TEST(FileStream, CrcIsCheckedOverTheFilesOnly) {
    const std::vector<BundleStreamFile> files = MakeFiles({3000, 0, 5000});
    for (bool compressed : {true, false}) {
        BundleStreamOptions options;
        options.compressed = compressed;
        const Payload payload = PayloadOf(MakeStream(files, options));
        // Zero means that no CRC was given and is accepted although it does not match. The other
        // two are the right value and the right value with its lowest bit flipped.
        for (uint32_t crc : {0u, FilesCrc(files), FilesCrc(files) ^ 1u}) {
            std::unique_ptr<FileStream> decoder = MakeDecoder(payload);
            decoder->SetExpectedCrc(crc);
            decoder->Feed(payload.bytes.data(), payload.bytes.size());
            decoder->Finish();
            if (crc == (FilesCrc(files) ^ 1u)) {
                char expected[160];
                snprintf(expected, sizeof(expected),
                         "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                         crc, FilesCrc(files));
                EXPECT_EQ(expected, decoder->GetError());
            } else {
                EXPECT_EQ("", decoder->GetError()) << "crc " << crc;
            }
        }
    }
}

// Directories come from the network: every hostile shape fails cleanly, before allocation.
TEST(FileStream, HostileDirectories) {
    // The first text is for a directory that cannot be read to its end, the second for an entry
    // that was read but breaks a rule.
    const char* cant = "Invalid Morva Web File (Can't read Directory).";
    const char* bad = "Invalid Morva Web File (Bad Directory Entry).";
    struct Case {
        const char* what;
        std::vector<uint8_t> decoded;
        const char* expected;
    };
    // Each entry is name, offset and size, followed by the total decoded size and, in some cases,
    // a false entry count. Files may touch: CAB-c starts at 110, where the empty CAB-b also lies.
    // "past the data" ends at 100 + 201 = 301, one byte beyond 300. In "32-bit wrap" the end
    // 0xFFFFFFF0 + 0x100 would wrap to 240 in 32 bits and seem to fit, so the sum needs 64 bits.
    std::vector<Case> cases = {
        {"valid, with an empty file", MakeRawDecoded({{"CAB-a", 100, 10}, {"CAB-b", 110, 0}, {"CAB-c", 110, 5}}, 200),
         ""},
        {"three bytes", {0, 0, 1}, cant},
        {"count of four billion", MakeRawDecoded({{"CAB-a", 100, 10}}, 200, 0xFFFFFFFEu), cant},
        {"count past the entries", MakeRawDecoded({{"CAB-a", 20, 10}}, 40, 5), cant},
        {"overlapping", MakeRawDecoded({{"CAB-a", 100, 50}, {"CAB-b", 120, 10}}, 300), bad},
        {"descending", MakeRawDecoded({{"CAB-a", 200, 10}, {"CAB-b", 100, 10}}, 300), bad},
        {"inside the directory", MakeRawDecoded({{"CAB-a", 0, 10}}, 300), bad},
        {"past the data", MakeRawDecoded({{"CAB-a", 100, 201}}, 300), bad},
        {"32-bit wrap", MakeRawDecoded({{"CAB-a", 0xFFFFFFF0u, 0x100}}, 300), bad},
        {"parent folder", MakeRawDecoded({{"..", 100, 1}}, 300), bad},
        {"path", MakeRawDecoded({{"../CAB-a", 100, 1}}, 300), bad},
        {"slash", MakeRawDecoded({{"a/b", 100, 1}}, 300), bad},
        {"backslash", MakeRawDecoded({{"a\\b", 100, 1}}, 300), bad},
        {"dot", MakeRawDecoded({{".", 100, 1}}, 300), bad},
        {"empty name", MakeRawDecoded({{"", 100, 1}}, 300), bad},
        {"control character", MakeRawDecoded({{"CAB\n1", 100, 1}}, 300), bad},
        {"reserved info", MakeRawDecoded({{"__info", 100, 1}}, 300), bad},
        {"reserved lock", MakeRawDecoded({{"__lock", 100, 1}}, 300), bad},
    };
    // Announces one entry but writes none. The ten characters added next start a name that reaches
    // the end of the data without a terminator.
    std::vector<uint8_t> noNul = MakeRawDecoded({}, 0, 1);
    noNul.insert(noNul.end(), {'C', 'A', 'B', 'x', 'x', 'x', 'x', 'x', 'x', 'x'});
    cases.push_back({"name without NUL", noNul, cant});
    for (const Case& c : cases) EXPECT_EQ(c.expected, DirectoryFailure(c.decoded)) << c.what;
}

TEST(FileStream, LzmaHeaderFailures) {
    const std::vector<BundleStreamFile> files = MakeFiles({2000});
    const Payload payload = PayloadOf(MakeStream(files, BundleStreamOptions()));

    CompressedFileStreamMemory shortHeader;
    // One byte short of the header. The error comes from Feed itself, which does not wait for a
    // thirteenth byte in a later piece.
    shortHeader.Feed(payload.bytes.data(), 12);
    EXPECT_EQ("Invalid Morva Web File (LZMA header to short, got 12, needed 13).", shortHeader.GetError());

    CompressedFileStreamMemory exact;
    // The header alone makes the decoder ready but yields no output yet.
    exact.Feed(payload.bytes.data(), 13);
    EXPECT_TRUE(exact.IsDecoderReady());
    EXPECT_EQ(0u, exact.GetProcessedSize());
    EXPECT_FALSE(exact.HasError());

    std::vector<uint8_t> badProps(payload.bytes);
    // The first byte packs three LZMA parameters and is valid only below 9 * 5 * 5 = 225, so 255
    // is refused. The other four bytes stay as written and are echoed in the message.
    badProps[0] = 0xFF;
    CompressedFileStreamMemory props;
    props.Feed(badProps.data(), badProps.size());
    char expected[200];
    snprintf(expected, sizeof(expected),
             "Invalid Morva Web File (Couldn't Decode LZMA Header, Error 4, props: ff%02x%02x%02x%02x)", badProps[1],
             badProps[2], badProps[3], badProps[4]);
    EXPECT_EQ(expected, props.GetError());

    // A claimed size over the cap is refused before any block is allocated.
    std::vector<uint8_t> huge(payload.bytes);
    // Bytes 5 to 8 are the low half of the little-endian size field, so the claimed size becomes
    // 0xFFFFFFFF.
    memset(huge.data() + 5, 0xFF, 4);
    CompressedFileStreamMemory tooLarge;
    tooLarge.Feed(huge.data(), huge.size());
    EXPECT_EQ("Invalid Morva Web File (Decoded size too large).", tooLarge.GetError());

    // Only the low 4 bytes of the size count: 2^32 + size is the size.
    std::vector<uint8_t> high(payload.bytes);
    high[9] = 1;
    CompressedFileStreamMemory lowHalf;
    lowHalf.Feed(high.data(), high.size());
    EXPECT_FALSE(lowHalf.HasError());
    // If the high half counted, the expected size would be 4294967296 larger and the processed
    // size could not reach it.
    EXPECT_EQ(lowHalf.GetExpectedSize(), lowHalf.GetProcessedSize());
}

// Corrupt LZMA data never passes as a good stream when the producer gave a CRC.
TEST(FileStream, CorruptLzmaDataFails) {
    const std::vector<BundleStreamFile> files = MakeFiles({40000, 40000});
    const Payload payload = PayloadOf(MakeStream(files, BundleStreamOptions()));
    int decodeFailures = 0;
    // Starts beyond the 13-byte header so that only compressed data is damaged, and samples about
    // 23 places. The step is an integer division, so the body must hold at least 23 bytes for the
    // loop to advance.
    for (size_t at = 20; at < payload.bytes.size(); at += payload.bytes.size() / 23) {
        std::vector<uint8_t> corrupt(payload.bytes);
        corrupt[at] ^= 0x5A;
        CompressedFileStreamMemory decoder;
        decoder.SetExpectedCrc(FilesCrc(files));
        decoder.Feed(corrupt.data(), corrupt.size());
        if (decoder.GetError() == "Invalid Morva Web File (Decompression Failure).") ++decodeFailures;
        // Finish, which checks the CRC, is called only at full length. A short result is already a
        // sign of damage and is accepted as such below.
        if (!decoder.HasError() && decoder.GetProcessedSize() == decoder.GetExpectedSize()) decoder.Finish();
        const bool lengthOk = decoder.GetProcessedSize() == decoder.GetExpectedSize();
        EXPECT_TRUE(decoder.HasError() || !lengthOk) << "corruption at " << at << " went unnoticed";
    }
    // Without this the test could pass on CRC errors alone and never reach the decoder's own
    // failure path.
    EXPECT_GT(decodeFailures, 0);
}

TEST(FileStream, StoredStreamLongerThanAnnounced) {
    const std::vector<uint8_t> decoded = MakeRawDecoded({{"CAB-a", 100, 100}}, 200);
    UncompressedFileStream exact;
    exact.SetExpectedSize(decoded.size());
    exact.Feed(decoded.data(), 150);
    exact.Feed(decoded.data() + 150, 50);
    EXPECT_EQ(200u, exact.GetProcessedSize());

    UncompressedFileStream longer;
    longer.SetExpectedSize(decoded.size());
    longer.Feed(decoded.data(), 150);
    // Feed must count this piece without reading it, because its last byte lies beyond the 200
    // bytes of the vector.
    longer.Feed(decoded.data() + 150, 51);  // dropped whole, counted
    EXPECT_EQ(201u, longer.GetProcessedSize());
    // The differing counts are how a caller learns of the surplus: 150 + 51 = 201 against 200.
    EXPECT_NE(longer.GetExpectedSize(), longer.GetProcessedSize());
}

// The level update's re-read forgets a directory that is not all there yet; an entry past the
// produced bytes is recorded only by a later re-read.
TEST(FileStream, FirstBlockRereadWhileDecoding) {
    const std::vector<BundleStreamFile> files = MakeFiles({500, 5000});
    BundleStreamOptions options;
    options.compressed = false;
    const Payload payload = PayloadOf(MakeStream(files, options));
    UncompressedFileStream decoder;
    decoder.SetExpectedSize(payload.bytes.size());
    // Ten bytes end inside the directory. The read then returns false without setting an error,
    // since more data may follow.
    decoder.Feed(payload.bytes.data(), 10);
    EXPECT_FALSE(decoder.ReadDirectoryFromFirstBlock(true));
    EXPECT_FALSE(decoder.HasError());
    // 1010 bytes now cover the directory and the 500-byte file, but not the end of the 5000-byte
    // one, so one entry is recorded.
    decoder.Feed(payload.bytes.data() + 10, 1000);
    EXPECT_TRUE(decoder.ReadDirectoryFromFirstBlock(true));
    EXPECT_EQ(1u, decoder.GetEntries().size());
    decoder.Feed(payload.bytes.data() + 1010, payload.bytes.size() - 1010);
    decoder.Finish();
    // Two and not three: the file recorded by the earlier read does not appear twice.
    EXPECT_EQ(2u, decoder.GetEntries().size());
}
