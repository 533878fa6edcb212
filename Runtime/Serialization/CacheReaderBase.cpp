/*
 * Supplies data to the cached reader, and takes it from the cached writer, through lock and unlock
 * calls on numbered blocks. A lock yields the start and end of the block's usable bytes, and the
 * pointers count as valid until the matching unlock. The file source keeps recently used blocks in
 * memory and evicts the least recently locked one that nobody holds. The memory sources point
 * straight into bytes they do not own, while the writers create storage as blocks are locked and
 * learn the final size from CompleteWriting.
 */
#include "Runtime/Serialization/CacheReaderBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/CacheWriterBase.h"

void CacheReaderBase::DirectRead(void* destination, size_t position, size_t size) {
    // Without this, position + size - 1 below would wrap around for an empty read at position 0.
    if (size == 0) return;
    const size_t blockSize = GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (size_t block = position / blockSize; block <= (position + size - 1) / blockSize; ++block) {
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        LockCacheBlock(block, &start, &end);
        size_t blockPos = block * blockSize;
        size_t from = position > blockPos ? position - blockPos : 0;
        // Limits the copy to both the block's real bytes and the end of the request. With 256-byte
        // blocks, reading 10 bytes at 250 takes 6 from block 0 (250 to 256) and 4 from block 1 (0
        // to 4).
        size_t to = std::min<size_t>(size_t(end - start), position + size - blockPos);
        if (start != nullptr && to > from) std::memcpy(out + (blockPos + from - position), start + from, to - from);
        UnlockCacheBlock(block);
    }
}

const uint8_t* CacheReaderBase::GetAddressOfMemory() {
    ReportLogMessage("GetAddressOfMemory called on CacheReaderBase which does not support it", __LINE__, kLogModeError);
    return nullptr;
}

uint8_t* CacheWriterBase::GetAddressOfMemory() {
    ReportLogMessage("GetAddressOfMemory called on CacheWriterBase which does not support it", __LINE__, kLogModeError);
    return nullptr;
}

// --- FileCacherRead --------------------------------------------------------------------------------

FileCacherRead::FileCacherRead(const char* path, size_t blockSize, size_t maxBlocks)
    : m_BlockSize(blockSize), m_MaxBlocks(maxBlocks), m_FileLength(0), m_UseCounter(0), m_File(-1) {
    char resolved[PATH_MAX];
    // When the path cannot be resolved, it is kept as given, and the open below decides whether it
    // is usable.
    m_Path = realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
    struct stat info;
    if (::stat(m_Path.c_str(), &info) == 0) m_FileLength = size_t(info.st_size);
    m_File = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_File < 0) {
        // A file that cannot be opened counts as empty, so each block lock yields zero usable
        // bytes.
        m_FileLength = 0;
        ReportLogFormat(kLogModeError, "Could not open file %s for read", path);
    }
}

FileCacherRead::~FileCacherRead() {
    for (auto& entry : m_Blocks) ObjectFree(entry.second.data, MemoryLabel::Serialization);
    m_Blocks.clear();
    if (m_File >= 0) ::close(m_File);
    m_Path.clear();
}

// Keeps reading because pread may return fewer bytes than asked for. On an error, at the end of
// the file or without an open file, the rest of the destination is zeroed, so the caller never
// sees uninitialised memory.
static void ReadFileAt(int file, void* destination, size_t position, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (size > 0 && file >= 0) {
        ssize_t got = ::pread(file, out, size, off_t(position));
        if (got <= 0) break;
        out += got;
        position += size_t(got);
        size -= size_t(got);
    }
    if (size > 0) std::memset(out, 0, size);
}

// Goes straight to the file and neither uses nor fills the block cache. Comparing the position
// first keeps the subtraction from wrapping.
void FileCacherRead::DirectRead(void* destination, size_t position, size_t size) {
    if (m_FileLength < position || m_FileLength - position < size)
        ReportLogMessage("m_FileSize - position < size", __LINE__, kLogModeError | kLogModeFatal | kLogModeSevere);
    ReadFileAt(m_File, destination, position, size);
}

void FileCacherRead::DropOldestUnlockedBlock() {
    auto oldest = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it) {
        if (it->second.lockCount != 0) continue;
        if (oldest == m_Blocks.end() || it->second.stamp < oldest->second.stamp) oldest = it;
    }
    // With every block locked there is nothing to drop, and the cache may grow past m_MaxBlocks
    // for a while.
    if (oldest == m_Blocks.end()) return;
    ObjectFree(oldest->second.data, MemoryLabel::Serialization);
    m_Blocks.erase(oldest);
}

void FileCacherRead::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) {
    auto it = m_Blocks.find(block);
    if (it == m_Blocks.end()) {
        // Makes room before allocating, so the limit is exceeded only when all cached blocks are
        // locked.
        if (m_Blocks.size() >= m_MaxBlocks) DropOldestUnlockedBlock();
        Block fresh;
        fresh.data = static_cast<uint8_t*>(ObjectAllocate(m_BlockSize, 16, MemoryLabel::Serialization));
        fresh.lockCount = 0;
        fresh.stamp = 0;
        size_t blockStart = block * m_BlockSize;
        size_t length = blockStart < m_FileLength ? std::min(m_BlockSize, m_FileLength - blockStart) : 0;
        if (length > 0) ReadFileAt(m_File, fresh.data, blockStart, length);
        it = m_Blocks.emplace(block, fresh).first;
    }
    // The stamp is renewed at each lock, also for a block already cached; the lowest stamp
    // therefore marks the block locked longest ago.
    it->second.stamp = ++m_UseCounter;
    ++it->second.lockCount;
    size_t blockStart = block * m_BlockSize;
    // The last block is usually short: in a 600-byte file with 256-byte blocks, block 2 starts at
    // 512 and has 88 usable bytes. Testing blockStart first avoids a wrap past the end.
    size_t length = blockStart < m_FileLength ? std::min(m_BlockSize, m_FileLength - blockStart) : 0;
    *start = it->second.data;
    *end = it->second.data + length;
}

void FileCacherRead::UnlockCacheBlock(size_t block) {
    auto it = m_Blocks.find(block);
    if (it == m_Blocks.end()) return;
    // An unlocked block normally stays cached for the next lock; it is evicted here only to bring
    // an overfull cache back towards its limit.
    if (--it->second.lockCount == 0 && m_Blocks.size() > m_MaxBlocks) DropOldestUnlockedBlock();
}

// --- Memory sources --------------------------------------------------------------------------------

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) {
    size_t blockStart = block * m_BlockSize;
    // Past the end the block table must not be indexed, as it may have no entry there.
    if (m_Blocks == nullptr || blockStart >= m_Length) {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_BlockSize, m_Length - blockStart);
}

MemoryCacheReader::MemoryCacheReader(const std::vector<uint8_t>& buffer)
    : m_Data(buffer.data()), m_Size(buffer.size()), m_LockCount(0) {}

MemoryCacheReader::MemoryCacheReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size), m_LockCount(0) {}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size) {
    // Copies what exists and leaves the rest of the destination untouched, so callers check the
    // range beforehand.
    if (position > m_Size) return;
    std::memcpy(destination, m_Data + position, std::min(size, m_Size - position));
}

void MemoryCacheReader::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) {
    size_t blockStart = kBlockSize * block;
    if (blockStart < m_Size) {
        *start = const_cast<uint8_t*>(m_Data) + blockStart;
        *end = *start + std::min(kBlockSize, m_Size - blockStart);
    } else {
        *start = *end = nullptr;
    }
    // Counted even when there is no such block, because UnlockCacheBlock decrements without
    // looking at the index.
    ++m_LockCount;
}

// --- Writers ---------------------------------------------------------------------------------------

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) {
    size_t blockStart = kBlockSize * block;
    size_t needed = blockStart + kBlockSize;
    if (m_Buffer.size() < needed) {
        // Reserving at least double the old capacity keeps the number of reallocations low over
        // many blocks. Growth can move the buffer, so pointers from earlier locks must not be used
        // after this.
        if (m_Buffer.capacity() < needed) m_Buffer.reserve(std::max(needed, m_Buffer.capacity() * 2));
        m_Buffer.resize(needed);
    }
    *start = m_Buffer.data() + blockStart;
    *end = *start + kBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t size) {
    // Cuts off the unused tail of the last block: after 300 written bytes the buffer is 512 long
    // and shrinks to 300.
    m_Buffer.resize(size);
    m_Buffer.shrink_to_fit();
    return true;
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter() {
    for (uint8_t* block : m_Blocks) ObjectFree(block, MemoryLabel::Serialization);
}

// Allocates the missing blocks up to the requested index. Blocks stay where they are as the list
// grows, but the table returned by GetBlocks can move, so it should be fetched after writing.
void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) {
    while (m_Blocks.size() <= block)
        m_Blocks.push_back(static_cast<uint8_t*>(ObjectAllocate(kBlockSize, 16, MemoryLabel::Serialization)));
    *start = m_Blocks[block];
    *end = *start + kBlockSize;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size) {
    // Storage stays in whole blocks; only the recorded length says where the data ends.
    m_Size = size;
    return true;
}
