/*
 * Reads and writes a byte stream through a window onto one locked cache block. Small accesses are
 * served by moving a pointer inside the window; larger ones take a slower path that switches
 * blocks and, when reading, checks the range. A read is framed by InitRead and End, a write by
 * InitWrite and CompleteWriting, and the block cache must live at least that long. The first range
 * violation is reported and marks the reader, after which reads yield zeros until the next
 * InitRead.
 */
#include "Runtime/Serialization/CachedReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Utilities/LogReporter.h"

// --- ResourceImage ---------------------------------------------------------------------------------

ResourceImage::ResourceImage(const char* path, bool streamed) : m_Size(0) {
    // A streamed image keeps just its path; its bytes are not loaded and its size stays 0.
    if (streamed) {
        m_Path = path;
        return;
    }
    struct stat info;
    if (::stat(path, &info) == 0) m_Size = size_t(info.st_size);
    m_Data.resize(m_Size);
    size_t got = 0;
    int file = ::open(path, O_RDONLY | O_CLOEXEC);
    // read may deliver less than asked for, so the loop goes on until the whole size has arrived,
    // or stops at an error or an early end.
    while (file >= 0 && got < m_Size) {
        ssize_t n = ::read(file, m_Data.data() + got, m_Size - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    if (file >= 0) ::close(file);
    if (got < m_Size || file < 0)
        ReportLogMessage("Resource image couldn't be loaded completely", __LINE__, kLogModeError);
}

// --- CachedReader ----------------------------------------------------------------------------------

CachedReader::CachedReader()
    : m_CachePosition(nullptr),
      m_CacheStart(nullptr),
      m_CacheEnd(nullptr),
      m_Cacher(nullptr),
      m_Block(-1),
      m_CacheSize(0),
      m_MinimumPosition(0),
      m_MaximumPosition(0),
      m_DataEnd(0),
      m_OutOfBoundsRead(false),
      m_ActiveResourceImage(nullptr),
      m_ResourceImages{} {}

CachedReader::~CachedReader() {
    // Releases a block still held when End was not called, so the cache must still exist at this
    // point.
    if (m_Block != -1) UnlockBlock();
}

void CachedReader::LockBlock(size_t block) {
    m_Block = int64_t(block);
    m_Cacher->LockCacheBlock(block, &m_CacheStart, &m_CacheEnd);
    if (m_CacheStart == nullptr) {
        m_CacheStart = m_CacheEnd = nullptr;
        return;
    }
    // The fast path never reads past the object's range: the slow path checks and reports.
    size_t blockStart = block * m_CacheSize;
    // With 256-byte blocks and a range ending at 300, block 1 starts at 256 and its window is cut
    // to 44 bytes.
    size_t limit = m_MaximumPosition > blockStart ? m_MaximumPosition - blockStart : 0;
    if (size_t(m_CacheEnd - m_CacheStart) > limit) m_CacheEnd = m_CacheStart + limit;
}

void CachedReader::UnlockBlock() {
    if (m_Block != -1 && m_Cacher != nullptr) m_Cacher->UnlockCacheBlock(size_t(m_Block));
    m_Block = -1;
}

void CachedReader::InitRead(CacheReaderBase& cache, size_t position, size_t size) {
    // The old block has to be given back to the old cache, so this comes before m_Cacher is
    // replaced.
    if (m_Block != -1) UnlockBlock();
    m_Cacher = &cache;
    m_CacheSize = cache.GetCacheSize();
    m_MinimumPosition = position;
    m_MaximumPosition = position + size;
    // The range claimed by the caller may run past the file; remaining bytes are measured against
    // whichever ends first.
    m_DataEnd = std::min(m_MaximumPosition, cache.GetFileLength());
    m_OutOfBoundsRead = false;
    size_t block = m_CacheSize == 0 ? 0 : position / m_CacheSize;
    LockBlock(block);
    m_CachePosition = m_CacheStart;
    size_t offset = position - block * m_CacheSize;
    // A start inside the window is set directly; anything else goes to LoadBlock, which checks the
    // position and reports it if it is out of range.
    if (m_CacheStart != nullptr && offset <= size_t(m_CacheEnd - m_CacheStart) && position <= m_DataEnd)
        m_CachePosition = m_CacheStart + offset;
    else
        LoadBlock(position);
}

size_t CachedReader::GetAbsolutePosition() const {
    if (m_Block < 0) return 0;
    return size_t(m_CachePosition - m_CacheStart) + size_t(m_Block) * m_CacheSize;
}

size_t CachedReader::GetBytesLeft() const {
    // After damage nothing is left, so a container size tested against this value is refused
    // unless it is 0.
    if (m_OutOfBoundsRead) return 0;
    size_t position = GetAbsolutePosition();
    return m_DataEnd > position ? m_DataEnd - position : 0;
}

void CachedReader::OutOfBoundsCheck(size_t position, size_t size) {
    // Once marked, further violations are silent, which limits a damaged object to one report.
    if (m_OutOfBoundsRead || m_Cacher == nullptr) return;
    size_t end = position + size;
    size_t fileLength = m_Cacher->GetFileLength();
    const char* relation = nullptr;
    size_t value = 0;
    size_t limit = 0;
    // The file's end is tested before the object's range, so a read that breaks both is reported
    // against the file length.
    if (end > fileLength) {
        relation = ">", value = end, limit = fileLength;
    } else if (end > m_MaximumPosition) {
        relation = ">", value = end, limit = m_MaximumPosition;
    } else if (position < m_MinimumPosition) {
        relation = "<", value = position, limit = m_MinimumPosition;
    }
    if (relation == nullptr) return;
    MarkOutOfBounds();
    ReportLogFormat(
        kLogModeError | kLogModeFatal,
        "The file '%s' is corrupted! Remove it and launch morva again!\n[Position out of bounds! %zu %s %zu]",
        m_Cacher->GetPathName(), value, relation, limit);
}

void CachedReader::MarkOutOfBounds() {
    m_OutOfBoundsRead = true;
    // Every later value takes the slow path, which yields zeros now.
    m_CacheEnd = m_CachePosition;
}

void CachedReader::ReportCorruptedCount(size_t claimedBytes) {
    size_t position = GetAbsolutePosition();
    OutOfBoundsCheck(position, claimedBytes);
    // A count can be wrong for a reason the range test does not see (a negative count): stop anyway.
    MarkOutOfBounds();
}

void CachedReader::LoadBlock(size_t position) {
    OutOfBoundsCheck(position, 0);
    if (m_OutOfBoundsRead || m_CacheSize == 0) return;
    size_t blockStart = size_t(m_Block) * m_CacheSize;
    // A position inside the current window needs no new lock. The last condition excludes the
    // block's end, since that position belongs to the next block.
    if (m_Block >= 0 && position >= blockStart && position <= blockStart + size_t(m_CacheEnd - m_CacheStart) &&
        position - blockStart < m_CacheSize) {
        m_CachePosition = m_CacheStart + (position - blockStart);
        return;
    }
    size_t block = position / m_CacheSize;
    // A position at the very end of the data stays at the end of the last block.
    if (position % m_CacheSize == 0 && block > 0 && position >= m_DataEnd) --block;
    // The old block is released before the new one is locked, so the reader holds one block at a
    // time.
    if (int64_t(block) != m_Block) {
        UnlockBlock();
        LockBlock(block);
    }
    m_CachePosition = m_CacheStart + (position - block * m_CacheSize);
    if (m_CachePosition > m_CacheEnd) m_CachePosition = m_CacheEnd;
}

void CachedReader::ReadAcrossBlocks(void* destination, size_t size) {
    size_t position = GetAbsolutePosition();
    // The whole request is checked before any copying: a read that runs out of range yields only
    // zeros, not a partly filled value.
    OutOfBoundsCheck(position, size);
    if (m_OutOfBoundsRead) {
        std::memset(destination, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < size) {
        LoadBlock(position + done);
        size_t available = size_t(m_CacheEnd - m_CachePosition);
        if (available == 0) {
            // The data ended inside the range (a short block): treat as corrupted.
            OutOfBoundsCheck(m_Cacher->GetFileLength() + 1, 0);
            MarkOutOfBounds();
            std::memset(out + done, 0, size - done);
            return;
        }
        // Copies up to the end of the window; the next round has LoadBlock move on to the
        // following block.
        size_t piece = std::min(available, size - done);
        std::memcpy(out + done, m_CachePosition, piece);
        m_CachePosition += piece;
        done += piece;
    }
}

// Serves requests inside the window with a single copy. Larger ones are split into a head up to
// the next block boundary, whole blocks fetched directly into the destination, and a tail. With
// 256-byte blocks, 700 bytes from position 200 become 56 + 512 + 132.
void CachedReader::Read(void* destination, size_t size) {
    if (size_t(m_CacheEnd - m_CachePosition) >= size) {
        std::memcpy(destination, m_CachePosition, size);
        m_CachePosition += size;
        return;
    }
    size_t position = GetAbsolutePosition();
    OutOfBoundsCheck(position, size);
    if (m_OutOfBoundsRead) {
        std::memset(destination, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    if (position % m_CacheSize != 0) {
        size_t head = std::min(size, m_CacheSize - position % m_CacheSize);
        ReadAcrossBlocks(out, head);
        done = head;
    }
    size_t at = position + done;
    size_t whole = (std::min(m_Cacher->GetFileLength(), position + size) - at) / m_CacheSize;
    if (whole >= 1 && done < size) {
        size_t bytes = whole * m_CacheSize;
        m_Cacher->DirectRead(out + done, at, bytes);
        done += bytes;
        // DirectRead does not move the window, and the tail takes its position from there; without
        // this step the tail would repeat bytes already read.
        LoadBlock(position + done);
    }
    while (done < size && !m_OutOfBoundsRead) {
        size_t piece = std::min(m_CacheSize, size - done);
        ReadAcrossBlocks(out + done, piece);
        done += piece;
    }
    // Whatever damage kept from being read is zeroed, so the destination is defined in full.
    if (done < size) std::memset(out + done, 0, size - done);
}

void CachedReader::Skip(size_t size) {
    if (size_t(m_CacheEnd - m_CachePosition) >= size) {
        m_CachePosition += size;
        return;
    }
    // Skipping exactly to the end of the range is allowed; going beyond it is reported and marks
    // the reader.
    LoadBlock(GetAbsolutePosition() + size);
}

size_t CachedReader::End() {
    // The position is taken first because it is computed from the window, which is gone after the
    // unlock. The caller gets the absolute position where reading stopped.
    size_t position = GetAbsolutePosition();
    if (position > m_DataEnd || position < m_MinimumPosition) OutOfBoundsCheck(position, 0);
    UnlockBlock();
    m_CacheStart = m_CacheEnd = m_CachePosition = nullptr;
    return position;
}

void CachedReader::SetResourceImages(ResourceImage* images[kResourceImageCount]) {
    // Only the pointers are copied and the destructor does not free them, so the images must
    // outlive their use here. The array needs kResourceImageCount entries.
    for (int i = 0; i < kResourceImageCount; ++i) m_ResourceImages[i] = images[i];
}

void CachedReader::SetActiveResourceImage(int index) {
    // An index out of range selects no image, which makes the next array read its elements from
    // the stream.
    m_ActiveResourceImage = index >= 0 && index < kResourceImageCount ? m_ResourceImages[index] : nullptr;
}

// Gives a pointer into the image's own memory, not a copy, and null when no image is active or the
// range does not fit. In an image of 1000 bytes, offset 900 with size 200 is refused because only
// 100 bytes remain.
const uint8_t* CachedReader::FetchResourceImageData(size_t offset, size_t size) {
    if (m_ActiveResourceImage == nullptr) {
        std::string text =
            std::string("Resource image for '") + (m_Cacher ? m_Cacher->GetPathName() : "") + "' couldn't be loaded!";
        ReportLogMessage(text.c_str(), __LINE__, kLogModeError);
        return nullptr;
    }
    // An offset or size outside the image is damaged data: no bytes.
    if (offset > m_ActiveResourceImage->GetSize() || m_ActiveResourceImage->GetSize() - offset < size) {
        ReportLogFormat(kLogModeError | kLogModeFatal,
                        "Resource image data out of bounds (offset %zu, size %zu, image %zu)", offset, size,
                        m_ActiveResourceImage->GetSize());
        return nullptr;
    }
    return m_ActiveResourceImage->GetData() + offset;
}

// Only describes where the data lies and fetches no bytes, so it also suits a streamed image.
StreamedResourceInfo CachedReader::GetStreamedResourceInfo(uint32_t offset, uint32_t count) {
    StreamedResourceInfo info;
    info.offset = offset;
    info.count = count;
    info.path = m_ActiveResourceImage != nullptr ? m_ActiveResourceImage->GetPath().c_str() : "";
    return info;
}

// --- CachedWriter ----------------------------------------------------------------------------------

CachedWriter::CachedWriter()
    : m_CachePosition(nullptr), m_CacheStart(nullptr), m_CacheEnd(nullptr), m_Block(0), m_Cacher(nullptr) {}

void CachedWriter::InitWrite(CacheWriterBase& cache) {
    m_Cacher = &cache;
    m_Block = 0;
    // Block 0 is locked even if nothing is written later; CompleteWriting releases whichever block
    // is current.
    cache.LockCacheBlock(0, &m_CacheStart, &m_CacheEnd);
    m_CachePosition = m_CacheStart;
}

size_t CachedWriter::GetPosition() const {
    return size_t(m_CachePosition - m_CacheStart) + m_Block * m_Cacher->GetCacheSize();
}

// Takes at most one block's worth of bytes, so that it touches two blocks at most; Write does the
// splitting. With 256-byte blocks, 10 bytes at position 250 put 6 at the end of block 0 and 4 at
// the start of block 1.
void CachedWriter::WriteAcrossBlocks(const void* source, size_t size) {
    const uint8_t* in = static_cast<const uint8_t*>(source);
    size_t position = GetPosition();
    size_t first = std::min(size, size_t(m_CacheEnd - m_CachePosition));
    std::memcpy(m_CachePosition, in, first);
    size_t blockSize = m_Cacher->GetCacheSize();
    size_t block = (position + size) / blockSize;
    // Filling a block exactly also moves on: 6 bytes at position 250 lock block 1 with the
    // position at its start. The final copy then has length 0, as it does when the block does not
    // change.
    if (block != m_Block) {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_CacheStart, &m_CacheEnd);
    }
    m_CachePosition = m_CacheStart + (position + size - block * blockSize);
    std::memcpy(m_CacheStart, in + first, size - first);
}

void CachedWriter::Write(const void* source, size_t size) {
    // The comparison is strict: a write that reaches the window's end takes the slow path, which
    // locks the next block, so there is room for at least one byte after each write.
    if (m_CachePosition + size < m_CacheEnd) {
        std::memcpy(m_CachePosition, source, size);
        m_CachePosition += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    size_t blockSize = m_Cacher->GetCacheSize();
    while (size > 0) {
        size_t piece = std::min(size, blockSize);
        WriteAcrossBlocks(in, piece);
        in += piece;
        size -= piece;
    }
}

bool CachedWriter::CompleteWriting() {
    // The position is the total size and must be taken before the block is released. The cache
    // uses it to fix the length of the data, whose last block is usually only partly filled.
    size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}

// Appends to out, keeping what it already holds, and leaves the cursor behind the terminator,
// ready for the next string. Without a terminator the text runs up to end and the cursor stops
// there; the result is true in both cases.
bool ReadNullTerminatedString(std::string& out, const char*& cursor, const char* end) {
    const char* start = cursor;
    while (cursor < end && *cursor != 0) ++cursor;
    out.append(start, size_t(cursor - start));
    if (cursor < end) ++cursor;
    return true;
}
