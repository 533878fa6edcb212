/*
 * Builds a bundle stream in memory: the files become one decoded block, level ends are derived
 * from it, and a header is put before the compressed or stored payload. WriteBundleStream runs all
 * the stages, while WriteBundleStreamFromDecoded can be entered directly with a finished block.
 * Directory and header numbers are 32-bit with the high byte first, but the size inside the LZMA
 * data is 64-bit with the low byte first.
 */
#include "Runtime/Bundles/BundleStreamWriter.h"

#include <lzma/LzmaEnc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The encoder takes its allocator as a struct of callbacks; the unnamed first parameter is that
// struct and is not needed here.
void* WriterAlloc(void*, size_t size) { return malloc(size); }
void WriterFree(void*, void* address) { free(address); }
ISzAlloc gWriterAllocator = {WriterAlloc, WriterFree};

// Writes the high byte first on any host: 0x01020304 becomes 01 02 03 04.
void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    out->insert(out->end(), bytes, bytes + 4);
}

// The zero byte marks the end, so the text itself must not contain one.
void AppendText(std::vector<uint8_t>* out, const std::string& text) {
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
}

}  // namespace

// Files start at 16-byte offsets: readers align fields relative to the decoded data.
std::vector<uint8_t> BuildBundleDecodedData(const std::vector<BundleStreamFile>& files,
                                            std::vector<uint32_t>* fileEnds) {
    // Four bytes for the count, then for each file its name, a zero byte and two 4-byte numbers.
    // This must match what is written below, since the offsets are computed from it.
    size_t directorySize = 4;
    for (const BundleStreamFile& file : files) directorySize += file.name.size() + 1 + 8;
    std::vector<uint32_t> offsets;
    // Rounds up to a multiple of 16. Two files "a" and "b" need 4 + 10 + 10 = 24 directory bytes,
    // so "a" starts at 32; if it holds 20 bytes, "b" starts at 64.
    size_t offset = (directorySize + 15) & ~size_t(15);
    for (const BundleStreamFile& file : files) {
        offsets.push_back(uint32_t(offset));
        offset = (offset + file.data.size() + 15) & ~size_t(15);
    }
    std::vector<uint8_t> decoded;
    AppendU32(&decoded, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        AppendText(&decoded, files[i].name);
        AppendU32(&decoded, offsets[i]);
        AppendU32(&decoded, uint32_t(files[i].data.size()));
    }
    if (fileEnds != nullptr) fileEnds->clear();
    for (size_t i = 0; i < files.size(); ++i) {
        // Fills the gap before the file with zeros. The offset never lies below the current size,
        // so nothing is cut off.
        decoded.resize(offsets[i], 0);
        decoded.insert(decoded.end(), files[i].data.begin(), files[i].data.end());
        // The end excludes the padding that follows: 52 for "a" in the example above, not 64.
        if (fileEnds != nullptr) fileEnds->push_back(uint32_t(decoded.size()));
    }
    return decoded;
}

bool EncodeLzmaAlone(const uint8_t* data, size_t length, int level, uint32_t dictionarySize,
                     std::vector<uint8_t>* output, std::string* error) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictionarySize;
    // A dictionary larger than the data finds no more matches: the encoder sizes it to the data, which spares
    // making and clearing the whole dictionary's match tables for a small stream.
    props.reduceSize = uint32_t(std::min<size_t>(length, 0xffffffffu));
    props.numThreads = 1;
    // Data that does not compress can come out larger than it went in, so there is spare room:
    // 3000 bytes get 3000 + 1000 + 1024 = 5024.
    const size_t bound = length + length / 3 + 1024;
    // The first 13 bytes are kept for the LZMA-Alone header: 5 property bytes filled in by the
    // encoder and 8 size bytes added below.
    output->assign(13 + bound, 0);
    SizeT destLength = bound;
    SizeT propsSize = 5;
    // Both lengths go in as capacity and come back as bytes written. The 0 requests no end marker,
    // so a decoder depends on the size field to know where to stop.
    const SRes result = LzmaEncode(output->data() + 13, &destLength, data, length, &props, output->data(), &propsSize,
                                   0, nullptr, &gWriterAllocator, &gWriterAllocator);
    if (result != SZ_OK || propsSize != 5) {
        if (error != nullptr) *error = "LZMA encoding failed with code " + std::to_string(result);
        output->clear();
        return false;
    }
    const uint64_t size = length;
    // Stores the decoded length low byte first in bytes 5 to 12; 300 becomes 2C 01 followed by six
    // zeros.
    for (int i = 0; i < 8; ++i) (*output)[5 + i] = uint8_t(size >> (8 * i));
    output->resize(13 + destLength);
    return true;
}

bool WriteBundleStreamFromDecoded(const std::vector<uint8_t>& decoded, const std::vector<uint32_t>& levelDataEnds,
                                  const BundleStreamOptions& options, std::vector<uint8_t>* stream,
                                  std::string* error) {
    std::vector<uint8_t> payload;
    if (options.compressed) {
        if (!EncodeLzmaAlone(decoded.data(), decoded.size(), options.lzmaLevel, options.dictionarySize, &payload,
                             error))
            return false;
    } else {
        payload = decoded;
    }

    const uint32_t levelCount = uint32_t(levelDataEnds.size());
    std::vector<uint8_t> header;
    AppendText(&header, options.compressed ? "MorvaWeb" : "MorvaRaw");
    AppendU32(&header, options.streamVersion);
    AppendText(&header, options.infoText1);
    AppendText(&header, options.infoText2);
    AppendU32(&header, 0);  // reserved word
    // The header size is known only after the level table and padding are in place, so its
    // position is remembered and the value patched in later.
    const size_t headerSizeAt = header.size();
    AppendU32(&header, 0);  // header size, patched below
    AppendU32(&header, options.levelsBeforeReady < 0 ? levelCount : uint32_t(options.levelsBeforeReady));
    AppendU32(&header, levelCount);
    for (uint32_t i = 0; i < levelCount; ++i) {
        // Payload ends only drive progress: for LZMA they are the decoded share of the payload.
        uint32_t payloadEnd = levelDataEnds[i];
        // The last level takes the full payload size, so rounding cannot leave it short, and an
        // empty block never causes a division by zero. Otherwise a payload of 100 for 400 decoded
        // bytes puts a level end of 200 at 50. The product is formed in 64 bits to avoid overflow.
        if (options.compressed) {
            payloadEnd = (i + 1 == levelCount || decoded.empty())
                             ? uint32_t(payload.size())
                             : uint32_t(uint64_t(payload.size()) * levelDataEnds[i] / decoded.size());
        }
        AppendU32(&header, payloadEnd);
        AppendU32(&header, levelDataEnds[i]);
    }
    // Points at the complete-size field only from version 2 on, so the patch below repeats the
    // same version test.
    const size_t completeSizeAt = header.size();
    if (options.streamVersion >= 2) AppendU32(&header, 0);
    if (options.streamVersion >= 3) AppendU32(&header, 0);
    // Padding goes in before the sizes are taken, so the stored header size is also the offset of
    // the payload.
    header.insert(header.end(), options.headerPadding, 0);

    const uint32_t headerSize = uint32_t(header.size());
    const uint32_t completeSize = uint32_t(header.size() + payload.size());
    for (int i = 0; i < 4; ++i) header[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));
    if (options.streamVersion >= 2)
        for (int i = 0; i < 4; ++i) header[completeSizeAt + i] = uint8_t(completeSize >> (24 - 8 * i));

    // Replaces whatever the caller's vector held. It happens after encoding has succeeded, so a
    // failure leaves the vector untouched.
    stream->swap(header);
    stream->insert(stream->end(), payload.begin(), payload.end());
    return true;
}

bool WriteBundleStream(const std::vector<BundleStreamFile>& files, const BundleStreamOptions& options,
                       std::vector<uint8_t>* stream, std::string* error) {
    std::vector<uint32_t> fileEnds;
    const std::vector<uint8_t> decoded = BuildBundleDecodedData(files, &fileEnds);
    std::vector<uint32_t> levelDataEnds;
    // Without level ends, a single level covers the whole decoded block.
    if (options.levelFileEnds.empty()) {
        levelDataEnds.push_back(uint32_t(decoded.size()));
    } else {
        for (uint32_t count : options.levelFileEnds) {
            // Counts are cumulative, so a count equal to the number of files is valid; anything
            // larger would index past fileEnds below. For files ending at 52 and 100, the counts 1
            // and 2 give level ends 52 and 100.
            if (count > files.size()) {
                if (error != nullptr) *error = "level ends past the last file";
                return false;
            }
            // A level of no files ends where the directory does.
            const uint32_t directoryEnd =
                fileEnds.empty() ? uint32_t(decoded.size()) : fileEnds[0] - uint32_t(files[0].data.size());
            // (the first file's start; the padding before it belongs to the directory)
            levelDataEnds.push_back(count == 0 ? directoryEnd : fileEnds[count - 1]);
        }
    }
    return WriteBundleStreamFromDecoded(decoded, levelDataEnds, options, stream, error);
}
