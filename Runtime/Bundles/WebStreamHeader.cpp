/*
 * Parses the header at the front of a bundle stream and computes level progress from it.
 * ParseWebStreamHeader walks the bytes with a bounds-checked cursor, starting from the beginning
 * on each call, and tells input that is too short from input that is wrong. The fields are written
 * as they are read, so the header is usable only after kWebStreamHeaderParsed.
 */
#include "Runtime/Bundles/WebStreamHeader.h"

#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"

const char kWebStreamSignatureCompressed[] = "MorvaWeb";
const char kWebStreamSignatureUncompressed[] = "MorvaRaw";

namespace {

class HeaderCursor {
  public:
    HeaderCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    bool ReadU32(uint32_t* value) {
        if (m_End - m_Position < 4) return false;
        *value = ReadBigEndian32(m_Position);
        m_Position += 4;
        return true;
    }
    bool ReadText(std::string* text) {
        // The search stops at the end of the input, and text without a terminator leaves the
        // cursor where it was.
        const void* nul = memchr(m_Position, 0, size_t(m_End - m_Position));
        if (nul == nullptr) return false;
        const uint8_t* stop = static_cast<const uint8_t*>(nul);
        text->assign(reinterpret_cast<const char*>(m_Position), size_t(stop - m_Position));
        m_Position = stop + 1;
        return true;
    }
    size_t Left() const { return size_t(m_End - m_Position); }
    const uint8_t* Position() const { return m_Position; }

  private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};

}  // namespace

int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end) {
    if (begin == nullptr || end < begin) return kWebStreamHeaderIncomplete;
    HeaderCursor cursor(begin, end);
    std::string signature;
    if (!cursor.ReadText(&signature)) return kWebStreamHeaderIncomplete;
    if (signature == kWebStreamSignatureCompressed)
        header.compressed = true;
    else if (signature == kWebStreamSignatureUncompressed)
        header.compressed = false;
    else
        return kWebStreamHeaderInvalid;

    if (!cursor.ReadU32(&header.streamVersion)) return kWebStreamHeaderIncomplete;
    if (!cursor.ReadText(&header.infoText1)) return kWebStreamHeaderIncomplete;
    if (!cursor.ReadText(&header.infoText2)) return kWebStreamHeaderIncomplete;
    if (!cursor.ReadU32(&header.reservedWord)) return kWebStreamHeaderIncomplete;
    if (!cursor.ReadU32(&header.headerSize)) return kWebStreamHeaderIncomplete;
    // The whole header must be present before anything else is taken.
    if (header.headerSize > static_cast<uint32_t>(end - begin)) return kWebStreamHeaderIncomplete;

    uint32_t levelCount = 0;
    if (!cursor.ReadU32(&header.levelsBeforeReady)) return kWebStreamHeaderIncomplete;
    if (!cursor.ReadU32(&levelCount)) return kWebStreamHeaderIncomplete;
    // Equality is allowed: the stream is then ready only when its whole level table is complete.
    if (header.levelsBeforeReady > levelCount) return kWebStreamHeaderInvalid;

    // The level table lies inside the header: a count that does not fit in the header bytes
    // still left is refused before anything is allocated for it.
    const size_t headerBytesLeft = header.headerSize > size_t(cursor.Position() - begin)
                                       ? header.headerSize - size_t(cursor.Position() - begin)
                                       : 0;
    // Multiplied in 64 bits: a count of 0x20000000 times 8 is 2^32, which would wrap to 0 in 32
    // bits and pass.
    if (uint64_t(levelCount) * 8 > headerBytesLeft) return kWebStreamHeaderInvalid;

    header.levels.resize(levelCount);
    for (uint32_t i = 0; i < levelCount; ++i) {
        uint32_t payloadEnd = 0, dataEnd = 0;
        if (!cursor.ReadU32(&payloadEnd) || !cursor.ReadU32(&dataEnd)) return kWebStreamHeaderIncomplete;
        // A payloadEnd of 16 and a dataEnd of 32 are stored as 0x0000002000000010.
        header.levels[i] = uint64_t(payloadEnd) | (uint64_t(dataEnd) << 32);
    }

    if (header.streamVersion >= 2) {
        if (!cursor.ReadU32(&header.completeFileSize)) return kWebStreamHeaderIncomplete;
    } else {
        header.completeFileSize = 0;
    }
    if (header.streamVersion >= 3) {
        uint32_t trailing = 0;
        // The value is dropped, but it has to be present. The body's start comes from headerSize
        // and not from the cursor, so bytes between the two are skipped.
        if (!cursor.ReadU32(&trailing)) return kWebStreamHeaderIncomplete;
    }
    header.parsed = true;
    return kWebStreamHeaderParsed;
}

float GetWebStreamLevelProgress(const WebStreamHeader& header, int index, int levelsCompleted, int32_t received) {
    if (index < 0 || size_t(index) >= header.levels.size()) {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (index < levelsCompleted) return 1.0f;
    const uint32_t payloadEnd = header.GetPayloadEnd(size_t(index));
    if (payloadEnd == 0) return 1.0f;  // a level without payload bytes is all there
    // Both numbers are measured from the start of the body, so earlier levels are included: 50
    // bytes received against a payloadEnd of 200 give 0.25.
    const float progress = float(received) / float(payloadEnd);
    if (progress < 0.0f) return 0.0f;
    // Bytes of later levels may already have arrived, which takes the quotient above 1 before the
    // level is counted as complete.
    return progress > 1.0f ? 1.0f : progress;
}
