#pragma once
// The header of a bundle stream: signature "MorvaWeb" (LZMA body) or "MorvaRaw" (stored body),
// big-endian fields and a table of levels that become usable in order.

#include <cstdint>
#include <string>
#include <vector>

struct WebStreamHeader {
    bool compressed = false;
    uint32_t streamVersion = 0;
    std::string infoText1;
    std::string infoText2;
    uint32_t reservedWord = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeReady = 0;
    // payloadEnd in the low half, dataEnd in the high half.
    std::vector<uint64_t> levels;
    bool parsed = false;

    uint32_t GetPayloadEnd(size_t level) const { return static_cast<uint32_t>(levels[level]); }
    uint32_t GetDataEnd(size_t level) const { return static_cast<uint32_t>(levels[level] >> 32); }
};

enum WebStreamHeaderResult {
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderIncomplete = 1,
    kWebStreamHeaderInvalid = 2,
};

extern const char kWebStreamSignatureCompressed[];    // "MorvaWeb"
extern const char kWebStreamSignatureUncompressed[];  // "MorvaRaw"

// Parses [begin, end); repeat with more bytes after kWebStreamHeaderIncomplete.
int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);

// Progress of one level from the payload bytes received and the complete-level count; an index
// outside the table is reported as an error and answers 0.
float GetWebStreamLevelProgress(const WebStreamHeader& header, int index, int levelsCompleted, int32_t received);

// Big-endian helpers shared by the stream readers and the writer.
inline uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
