#include "Runtime/Bundles/FileStream.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Bundles/Crc32.h"
#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

const char kCantReadDirectory[] = "Invalid Morva Web File (Can't read Directory).";
const char kBadDirectory[] = "Invalid Morva Web File (Bad Directory Entry).";

// ---- LZMA allocator ----------------------------------------------------------------------

constexpr size_t kSharedLzmaBlockSize = 8388608;
// Dictionaries larger than this come only from hostile property bytes.
constexpr size_t kMaxLzmaAllocation = size_t(256) << 20;

Mutex& SharedLzmaMutex() {
    static Mutex mutex;
    return mutex;
}
void* gSharedLzmaBlock = nullptr;
bool gSharedLzmaBlockInUse = false;

void* LzmaAllocate(void*, size_t size) {
    if (size == 0 || size > kMaxLzmaAllocation) return nullptr;
    if (size == kSharedLzmaBlockSize) {
        Mutex::AutoLock lock(SharedLzmaMutex());
        if (!gSharedLzmaBlockInUse) {
            if (gSharedLzmaBlock == nullptr)
                gSharedLzmaBlock =
                    AllocateLabeled(size, 16, MemoryLabel::File, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
            if (gSharedLzmaBlock != nullptr) {
                gSharedLzmaBlockInUse = true;
                return gSharedLzmaBlock;
            }
        }
    }
    return AllocateLabeled(size, 16, MemoryLabel::File, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}

void LzmaFree(void*, void* address) {
    if (address == nullptr) return;
    {
        Mutex::AutoLock lock(SharedLzmaMutex());
        if (address == gSharedLzmaBlock) {
            gSharedLzmaBlockInUse = false;
            return;
        }
    }
    FreeWithLabel(address, MemoryLabel::File);
}

ISzAlloc gLzmaAllocator = {LzmaAllocate, LzmaFree};

void FreeSharedLzmaBlockCallback() { FreeSharedLzmaBlock(); }
const bool gLzmaCleanupRegistered = RegisterInitializeAndCleanupCallbacks(nullptr, FreeSharedLzmaBlockCallback, 0);

}  // namespace

void FreeSharedLzmaBlock() {
    Mutex::AutoLock lock(SharedLzmaMutex());
    if (gSharedLzmaBlock != nullptr && !gSharedLzmaBlockInUse) {
        FreeWithLabel(gSharedLzmaBlock, MemoryLabel::File);
        gSharedLzmaBlock = nullptr;
    }
}

// ---- names -------------------------------------------------------------------------------

bool IsValidStreamFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name == "__info" || name == "__lock") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

// ---- FileStream --------------------------------------------------------------------------

FileStream::FileStream() { (void)gLzmaCleanupRegistered; }
FileStream::~FileStream() = default;

bool FileStream::ReadDirectory(const uint8_t* data, size_t length, std::string* failure) {
    Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
    if (length < 4) {
        *failure = kCantReadDirectory;
        return false;
    }
    const uint32_t fileCount = ReadBigEndian32(data);
    size_t position = 4;
    // Each entry takes at least a NUL and two integers: a count the bytes cannot hold is
    // refused before anything is reserved for it.
    if (uint64_t(fileCount) * 9 > length - position) {
        *failure = kCantReadDirectory;
        return false;
    }
    struct Pending {
        std::string name;
        uint64_t start, end;
    };
    std::vector<Pending> pending;
    pending.reserve(fileCount);
    for (uint32_t i = 0; i < fileCount; ++i) {
        const void* nul = memchr(data + position, 0, length - position);
        if (nul == nullptr) {
            *failure = kCantReadDirectory;
            return false;
        }
        const size_t nameEnd = size_t(static_cast<const uint8_t*>(nul) - data);
        if (length - nameEnd - 1 < 8) {
            *failure = kCantReadDirectory;
            return false;
        }
        Pending entry;
        entry.name.assign(reinterpret_cast<const char*>(data + position), nameEnd - position);
        entry.start = ReadBigEndian32(data + nameEnd + 1);
        entry.end = entry.start + ReadBigEndian32(data + nameEnd + 5);
        position = nameEnd + 9;
        pending.push_back(std::move(entry));
    }
    // Files lie after the directory, in ascending, non-overlapping ranges inside the decoded
    // data, under names that can become plain files.
    uint64_t previousEnd = position;
    const uint64_t dataEnd = GetExpectedSize();
    for (const Pending& entry : pending) {
        if (!IsValidStreamFileName(entry.name) || entry.start < previousEnd || entry.end > dataEnd) {
            *failure = kBadDirectory;
            return false;
        }
        previousEnd = entry.end;
    }
    for (const Pending& entry : pending) AddFile(entry.name, entry.start, entry.end);
    return true;
}

bool FileStream::CheckCrc() {
    if (m_ExpectedCrc == 0) return true;
    uint32_t crc = Crc32Begin();
    {
        Mutex::AutoLock lock(m_Mutex);
        for (const StreamFileEntry& entry : m_Entries) {
            if (entry.blocks == nullptr || entry.startOffset >= entry.endOffset) continue;
            uint64_t position = entry.startOffset;
            while (position < entry.endOffset) {
                const size_t block = size_t(position / kStreamBlockSize);
                const size_t inBlock = size_t(position % kStreamBlockSize);
                const size_t count = size_t(std::min<uint64_t>(kStreamBlockSize - inBlock, entry.endOffset - position));
                if (entry.blocks[block] == nullptr) break;
                crc = Crc32Update(crc, entry.blocks[block] + inBlock, count);
                position += count;
            }
        }
    }
    const uint32_t computed = Crc32End(crc);
    if (computed != m_ExpectedCrc) {
        SetError(
            FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                         m_ExpectedCrc, computed));
        return false;
    }
    return true;
}

void FileStream::AddFileInBlocks(const StreamBlockTable& blocks, const std::string& name, uint64_t start,
                                 uint64_t end) {
    if (end > GetProcessedSize()) return;
    StreamFileEntry entry;
    entry.name = name;
    entry.startOffset = start;
    entry.endOffset = end;
    entry.blocks = blocks.GetTable();
    m_Entries.push_back(std::move(entry));
}

bool FileStream::ReadDirectoryFromFirstBlockOf(const StreamBlockTable& blocks, bool forgetError) {
    // The produced count is read first: its release store follows the block's allocation.
    const size_t length = size_t(std::min<uint64_t>(GetProcessedSize(), kStreamBlockSize));
    uint8_t** table = blocks.GetTable();
    if (length == 0 || table == nullptr || table[0] == nullptr) return true;
    std::string failure;
    const bool read = ReadDirectory(table[0], length, &failure);
    if (!read && !forgetError) SetError(failure);
    return read;
}

// ---- blocks ------------------------------------------------------------------------------

bool StreamBlockTable::Allocate(uint64_t size) {
    if (GetTable() != nullptr) return true;
    const size_t count = size_t(size / kStreamBlockSize + 1);
    uint8_t** table = static_cast<uint8_t**>(AllocateLabeled(count * sizeof(uint8_t*), 16, MemoryLabel::File,
                                                             kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    if (table == nullptr) return false;
    std::fill(table, table + count, nullptr);
    m_BlockCount = count;
    m_Table.store(table, std::memory_order_release);
    return true;
}

bool StreamBlockTable::Write(uint64_t position, const uint8_t* data, size_t length) {
    uint8_t** table = GetTable();
    if (table == nullptr) return false;
    while (length > 0) {
        const size_t block = size_t(position / kStreamBlockSize);
        const size_t inBlock = size_t(position % kStreamBlockSize);
        if (block >= m_BlockCount) return false;
        if (table[block] == nullptr) {
            // Blocks are allocated as the data reaches them, so a size claimed by a hostile
            // header costs nothing until bytes really arrive.
            table[block] = static_cast<uint8_t*>(AllocateLabeled(kStreamBlockSize, 16, MemoryLabel::File,
                                                                 kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
            if (table[block] == nullptr) {
                PrintToConsole("Could not allocate small decompress buffer block (size %d)\n", int(kStreamBlockSize));
                return false;
            }
        }
        const size_t count = std::min(kStreamBlockSize - inBlock, length);
        memcpy(table[block] + inBlock, data, count);
        data += count;
        length -= count;
        position += count;
    }
    return true;
}

void StreamBlockTable::Free() {
    uint8_t** table = m_Table.exchange(nullptr);
    if (table == nullptr) return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        if (table[i] != nullptr) FreeWithLabel(table[i], MemoryLabel::File);
    FreeWithLabel(table, MemoryLabel::File);
    m_BlockCount = 0;
}

// ---- CompressedFileStream ----------------------------------------------------------------

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() { ReleaseDecoder(); }

void CompressedFileStream::ReleaseDecoder() {
    if (m_Window != nullptr) {
        FreeWithLabel(m_Window, MemoryLabel::File);
        m_Window = nullptr;
    }
    if (m_LzmaState != nullptr) {
        CLzmaDec* state = static_cast<CLzmaDec*>(m_LzmaState);
        if (m_DecoderReady) LzmaDec_Free(state, &gLzmaAllocator);
        delete state;
        m_LzmaState = nullptr;
    }
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t* data, size_t length, size_t* consumed) {
    *consumed = 0;
    if (length <= 12) {
        SetError(FormatString("Invalid Morva Web File (LZMA header to short, got %d, needed %d).", int(length), 13));
        return false;
    }
    CLzmaDec* state = new CLzmaDec;
    LzmaDec_Construct(state);
    const SRes result = LzmaDec_Allocate(state, data, LZMA_PROPS_SIZE, &gLzmaAllocator);
    if (result != SZ_OK) {
        delete state;
        SetError(
            FormatString("Invalid Morva Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                         int(result), data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    LzmaDec_Init(state);
    m_LzmaState = state;
    // Only the low 4 bytes of the size count.
    m_UncompressedSize =
        uint64_t(data[5]) | (uint64_t(data[6]) << 8) | (uint64_t(data[7]) << 16) | (uint64_t(data[8]) << 24);
    m_Window = static_cast<uint8_t*>(
        AllocateLabeled(kLzmaWindowSize, 16, MemoryLabel::File, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    if (m_Window == nullptr) {
        LzmaDec_Free(state, &gLzmaAllocator);
        delete state;
        m_LzmaState = nullptr;
        SetError("Invalid Morva Web File (Out of memory for the decode window).");
        return false;
    }
    if (m_UncompressedSize > kMaxStreamDecodedSize) {
        SetError("Invalid Morva Web File (Decoded size too large).");
        m_DecoderReady = true;
        ReleaseDecoder();
        m_DecoderReady = false;
        return false;
    }
    m_DecoderReady = true;
    *consumed = 13;
    return true;
}

void CompressedFileStream::Feed(const uint8_t* data, size_t length) {
    if (HasError()) return;
    if (!m_DecoderReady) {
        size_t consumed = 0;
        if (!ReadLzmaHeader(data, length, &consumed)) return;
        data += consumed;
        length -= consumed;
    }
    Decode(data, length);
}

void CompressedFileStream::Decode(const uint8_t* input, size_t length) {
    CLzmaDec* state = static_cast<CLzmaDec*>(m_LzmaState);
    size_t used = 0;
    while (state != nullptr) {
        const uint64_t produced = m_Produced.load(std::memory_order_relaxed);
        SizeT outputSize = kLzmaWindowSize;
        ELzmaFinishMode finishMode = LZMA_FINISH_ANY;
        if (produced + kLzmaWindowSize > m_UncompressedSize) {
            outputSize = SizeT(m_UncompressedSize - produced);
            finishMode = LZMA_FINISH_END;
        }
        SizeT inputSize = length - used;
        ELzmaStatus status;
        const SRes result =
            LzmaDec_DecodeToBuf(state, m_Window, &outputSize, input + used, &inputSize, finishMode, &status);
        if (result != SZ_OK) {
            SetError("Invalid Morva Web File (Decompression Failure).");
            return;
        }
        if (outputSize == 0) return;
        used += inputSize;
        WriteDecompressed(outputSize);
        m_Produced.store(produced + outputSize, std::memory_order_release);
        if (HasError()) return;
    }
}

// ---- CompressedFileStreamMemory ----------------------------------------------------------

void CompressedFileStreamMemory::AddFile(const std::string& name, uint64_t start, uint64_t end) {
    AddFileInBlocks(m_Blocks, name, start, end);
}

void CompressedFileStreamMemory::WriteDecompressed(size_t count) {
    if (m_Blocks.GetTable() == nullptr && !m_Blocks.Allocate(m_UncompressedSize)) {
        SetError("Invalid Morva Web File (Out of memory for the block table).");
        return;
    }
    if (!m_Blocks.Write(GetProcessedSize(), m_Window, count))
        SetError("Invalid Morva Web File (Out of memory for a decoded block).");
}

bool CompressedFileStreamMemory::ReadDirectoryFromFirstBlock(bool forgetError) {
    return ReadDirectoryFromFirstBlockOf(m_Blocks, forgetError);
}

void CompressedFileStreamMemory::Finish() {
    ReadDirectoryFromFirstBlock(false);
    CheckCrc();
    ReleaseDecoder();
}

// ---- UncompressedFileStream --------------------------------------------------------------

void UncompressedFileStream::AddFile(const std::string& name, uint64_t start, uint64_t end) {
    AddFileInBlocks(m_Blocks, name, start, end);
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length) {
    if (HasError()) return;
    if (m_Blocks.GetTable() == nullptr) {
        if (m_ExpectedSize > kMaxStreamDecodedSize) {
            SetError("Invalid Morva Web File (Decoded size too large).");
            return;
        }
        if (!m_Blocks.Allocate(m_ExpectedSize)) {
            SetError("Invalid Morva Web File (Out of memory for the block table).");
            return;
        }
    }
    const uint64_t position = m_Processed.load(std::memory_order_relaxed);
    const uint64_t processed = position + length;
    if (processed > m_ExpectedSize) {
        // Advanced anyway, so the stream's length check fails.
        m_Processed.store(processed, std::memory_order_release);
        ErrorString(FormatString("Processing more than expected, %d < %d", int(processed), int(m_ExpectedSize)));
        return;
    }
    if (!m_Blocks.Write(position, data, length))
        SetError("Invalid Morva Web File (Out of memory for a decoded block).");
    m_Processed.store(processed, std::memory_order_release);
}

bool UncompressedFileStream::ReadDirectoryFromFirstBlock(bool forgetError) {
    return ReadDirectoryFromFirstBlockOf(m_Blocks, forgetError);
}

void UncompressedFileStream::Finish() {
    ReadDirectoryFromFirstBlock(false);
    CheckCrc();
}
