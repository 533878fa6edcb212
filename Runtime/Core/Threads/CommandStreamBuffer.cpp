/*
 * Carries a stream of bytes from a writer to a reader as a ring shared by two threads, a growable
 * buffer replayed after recording, or a read-only view of existing bytes. A request that passes
 * its side's limit goes through the overflow functions, which wrap, wait, grow or fall back to
 * scratch memory. In the ring, each side learns of the other's progress only from its published
 * lap and position, so writes must be submitted and reads released. Reads must repeat the sizes
 * and alignments of the writes, because each side works out independently where to wrap.
 */
#include "Runtime/Core/Threads/CommandStreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

CommandStreamBuffer::CommandStreamBuffer()
    : m_Mode(kModeReadOnly),
      m_Buffer(nullptr),
      m_BufferSize(0),
      m_GrowStep(kDefaultGrowStep),
      m_Mutex(nullptr),
      m_WriteSpace(nullptr),
      m_Data(nullptr),
      m_WriterWaiting(0),
      m_ReaderWaiting(0),
      m_ReaderWaitTime(0.0),
      m_WriterWaitTime(0.0),
      m_Scratch(nullptr),
      m_ScratchSize(0),
      m_OwnsBuffer(false) {}

CommandStreamBuffer::~CommandStreamBuffer() { Destroy(); }

bool CommandStreamBuffer::Create(Mode mode, uint32_t size) {
    Destroy();
    if (mode == kModeReadOnly) {
        ErrorString("A command stream is made read-only with CreateReadOnly");
        return false;
    }
    m_Mode = mode;
    // Size zero leaves the buffer null; in growable mode the first write then allocates it through
    // HandleWriteOverflow.
    if (size != 0) {
        m_Buffer = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Utility, size, 16));
        if (!m_Buffer) {
            m_Mode = kModeReadOnly;
            return false;
        }
    }
    m_BufferSize = size;
    m_OwnsBuffer = true;
    m_Reader.Clear();
    m_Writer.Clear();
    m_Writer.limit = size;
    if (mode == kModeThreaded) {
        m_Mutex = new Mutex;
        m_WriteSpace = new Semaphore;
        m_Data = new Semaphore;
    }
    return true;
}

void CommandStreamBuffer::CreateReadOnly(const void* buffer, uint32_t size) {
    Destroy();
    m_Mode = kModeReadOnly;
    // The const_cast only lets the view share m_Buffer; ownership stays with the caller, who must
    // keep the bytes alive while the stream uses them.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(buffer));
    m_BufferSize = size;
    m_Reader.Clear();
    m_Writer.Clear();
    m_Reader.limit = size;
}

// Destroy runs before the checks, so rejected memory still ends the previous stream. It also
// leaves m_OwnsBuffer false, which keeps the caller's memory from being freed later.
bool CommandStreamBuffer::CreateInMemory(void* memory, uint32_t size) {
    Destroy();
    if (memory == nullptr || (reinterpret_cast<uintptr_t>(memory) & 15) != 0 || size < 16) {
        ErrorString("Command stream: caller memory for a ring must be 16-byte aligned and hold 16 bytes");
        return false;
    }
    m_Mode = kModeThreaded;
    m_Buffer = static_cast<uint8_t*>(memory);
    m_BufferSize = size;
    m_Writer.limit = size;
    m_Mutex = new Mutex;
    m_WriteSpace = new Semaphore;
    m_Data = new Semaphore;
    return true;
}

// Takes no lock and deletes the mutex and semaphores, so neither side may still be using the
// stream or sleeping in WaitForSpace.
void CommandStreamBuffer::Destroy() {
    if (m_Buffer && m_OwnsBuffer) MORVA_FREE(MemoryLabel::Utility, m_Buffer);
    m_OwnsBuffer = false;
    MORVA_FREE(MemoryLabel::Utility, m_Scratch);
    m_Reader.Clear();
    m_Writer.Clear();
    delete m_Mutex;
    delete m_WriteSpace;
    delete m_Data;
    m_Mutex = nullptr;
    m_WriteSpace = nullptr;
    m_Data = nullptr;
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_BufferSize = 0;
    m_GrowStep = kDefaultGrowStep;
    m_WriterWaiting.store(0);
    m_ReaderWaiting.store(0);
    m_ReaderWaitTime = 0.0;
    m_WriterWaitTime = 0.0;
    m_Scratch = nullptr;
    m_ScratchSize = 0;
}

// Rewinds both sides without synchronisation and keeps the buffer at its present size, so a ring
// must be idle on both threads.
void CommandStreamBuffer::Reset() {
    m_Reader.Clear();
    m_Writer.Clear();
    m_Writer.limit = m_BufferSize;
    if (m_Mode == kModeReadOnly) m_Reader.limit = m_BufferSize;
}

void CommandStreamBuffer::WakeWaiter(std::atomic<int>& waiting, Semaphore* semaphore) {
    // Look before the compare-and-swap so a publisher does not take the flag's cache line from
    // a side that is not asleep.
    int expected = 1;
    // The exchange lets just one caller turn 1 into 0, so each announced wait gets one Signal even
    // when both sides try to wake it.
    if (waiting.load() == 1 && waiting.compare_exchange_strong(expected, 0)) semaphore->Signal();
}

// Lap and position share one 64-bit word so that the other side cannot pair a new position with an
// old lap. Lap 2 at position 64 is published as 0x0000000200000040.
void CommandStreamBuffer::Publish(Block& block, std::atomic<int>& otherWaiting, Semaphore* otherSemaphore) {
    // Sequentially consistent: either the other side sees this word after announcing its wait,
    // or this side sees the announcement and wakes it.
    block.published.store((static_cast<uint64_t>(block.lap) << 32) | block.position);
    WakeWaiter(otherWaiting, otherSemaphore);
}

void CommandStreamBuffer::SubmitWriteData() {
    if (m_Mode == kModeThreaded) Publish(m_Writer, m_ReaderWaiting, m_Data);
}

// Until this runs, the writer still counts the bytes as occupied. Afterwards it may overwrite
// them, so pointers obtained from earlier reads must no longer be used.
void CommandStreamBuffer::ReleaseReadData() {
    if (m_Mode == kModeThreaded) Publish(m_Reader, m_WriterWaiting, m_WriteSpace);
}

// Gives a failed request somewhere harmless to land: writes are discarded and reads see zeros. The
// block is shared by later failures, which clear it and may move it, and the result is null if it
// cannot be allocated.
void* CommandStreamBuffer::ScratchPointer(uint32_t size, const char* message) {
    ErrorString(message);
    if (size > m_ScratchSize || !m_Scratch) {
        const uint32_t scratchSize = std::max<uint32_t>(size, 16);
        void* scratch = MORVA_REALLOC_ALIGNED(MemoryLabel::Utility, m_Scratch, scratchSize, 16);
        if (!scratch) return nullptr;
        m_Scratch = static_cast<uint8_t*>(scratch);
        m_ScratchSize = scratchSize;
    }
    memset(m_Scratch, 0, m_ScratchSize);
    return m_Scratch;
}

void* CommandStreamBuffer::WriteOverflowPointer(uint32_t start, uint32_t end) {
    // An end below start means the 32-bit sum wrapped. The unsigned difference still gives the
    // size: start 0xFFFFFFF0 and end 0x10 yield 32.
    if (m_Mode == kModeReadOnly || end < start)
        return ScratchPointer(end - start, "Command stream: write does not fit the stream");
    // Waiting could not help here, since even an empty ring would lack the room.
    if (m_Mode == kModeThreaded && end - start > m_BufferSize)
        return ScratchPointer(end - start, "Command stream: value larger than the whole ring");
    HandleWriteOverflow(start, end);
    // Growth reports failure only by leaving the limit unchanged. The position then stays where it
    // was, so the failed write takes no space in the stream.
    if (end > m_Writer.limit) return ScratchPointer(end - start, "Command stream: out of memory while growing");
    m_Writer.position = end;
    return m_Buffer + start;
}

const void* CommandStreamBuffer::ReadOverflowPointer(uint32_t start, uint32_t end) {
    if (end < start) return ScratchPointer(end - start, "Command stream: read does not fit the stream");
    if (m_Mode == kModeThreaded) {
        if (end - start > m_BufferSize)
            return ScratchPointer(end - start, "Command stream: value larger than the whole ring");
        // Both arguments are passed by reference, because a wrap moves the range to the start of
        // the buffer before the position and pointer are taken from it.
        HandleReadOverflow(start, end);
    } else {
        // A growable stream replays on its own thread up to what was recorded.
        if (m_Mode == kModeGrowable) m_Reader.limit = m_Writer.position;
        if (end > m_Reader.limit) return ScratchPointer(end - start, "Command stream: read past the end of the data");
    }
    m_Reader.position = end;
    return m_Buffer + start;
}

// On the same lap the writer is free up to the buffer's end; one lap ahead it must stop at the
// reader's released position. Laps also tell full from empty when the positions are equal. With
// any other lap difference, such as wrapping again before the reader has released anything on the
// next lap, the limit is 0 and the writer waits.
uint32_t CommandStreamBuffer::WriterLimitFor(uint64_t readerPublished) const {
    const uint32_t readerLap = static_cast<uint32_t>(readerPublished >> 32);
    if (m_Writer.lap == readerLap) return m_BufferSize;
    if (m_Writer.lap == readerLap + 1) return static_cast<uint32_t>(readerPublished);
    return 0;
}

// Mirror of WriterLimitFor: on the same lap the reader stops at the published position, and once
// the writer is a lap ahead the rest of the buffer is open. A reader that wraps first gets 0 until
// the writer publishes on the new lap.
uint32_t CommandStreamBuffer::ReaderLimitFor(uint64_t writerPublished) const {
    const uint32_t writerLap = static_cast<uint32_t>(writerPublished >> 32);
    if (m_Reader.lap == writerLap) return static_cast<uint32_t>(writerPublished);
    if (writerLap == m_Reader.lap + 1) return m_BufferSize;
    return 0;
}

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A side that catches up spins this many times before it sleeps: the other side usually
// publishes again within a few hundred cycles, and a kernel wait costs far more.
constexpr int kSpinsBeforeSleeping = 256;

}  // namespace

// Returns once end fits within self's limit, first by polling without the lock, then by sleeping.
// The limit is recomputed after every wake, because a signal only means that something may have
// changed.
void CommandStreamBuffer::WaitForSpace(Block& self, const Block& other, uint32_t end, bool writer) {
    auto limitFor = [&](uint64_t published) { return writer ? WriterLimitFor(published) : ReaderLimitFor(published); };
    for (int spin = 0; spin < kSpinsBeforeSleeping; ++spin) {
        self.limit = limitFor(other.published.load());
        if (end <= self.limit) return;
        CpuRelax();
    }
    std::atomic<int>& selfWaiting = writer ? m_WriterWaiting : m_ReaderWaiting;
    std::atomic<int>& otherWaiting = writer ? m_ReaderWaiting : m_WriterWaiting;
    Semaphore* selfSemaphore = writer ? m_WriteSpace : m_Data;
    Semaphore* otherSemaphore = writer ? m_Data : m_WriteSpace;
    double& waitTime = writer ? m_WriterWaitTime : m_ReaderWaitTime;

    m_Mutex->Lock();
    for (;;) {
        const uint64_t seen = other.published.load();
        self.limit = limitFor(seen);
        if (end <= self.limit) break;
        selfWaiting.fetch_add(1);
        // The lock must be dropped before sleeping, or the other side could not get through its
        // own slow path to make progress.
        m_Mutex->Unlock();
        // The other side may have published between the look and the announcement.
        if (other.published.load() != seen) WakeWaiter(selfWaiting, selfSemaphore);
        // Rouses the other side if it is asleep too, so that it looks again at what this side has
        // published.
        WakeWaiter(otherWaiting, otherSemaphore);
        const double waitStart = GetTimeSinceStartup();
        selfSemaphore->WaitForSignal();
        // Only time spent asleep is counted; the spinning above is not.
        waitTime += GetTimeSinceStartup() - waitStart;
        m_Mutex->Lock();
    }
    m_Mutex->Unlock();
}

void CommandStreamBuffer::HandleWriteOverflow(uint32_t& start, uint32_t& end) {
    if (m_Mode == kModeGrowable) {
        // The sum is done in 64 bits so that the 4 GiB check sees the true size. With size 100,
        // step 8, start 112 and end 120, growing by 8 gives only 108, so grow becomes 20.
        uint64_t grow = std::max<uint64_t>(end - start, m_GrowStep);
        // Alignment padding may put start past the limit: grow enough to hold end in any case.
        if (m_BufferSize + grow < end) grow = end - m_BufferSize;
        const uint64_t newSize = m_BufferSize + grow;
        if (newSize > 0xFFFFFFFFull) {
            ErrorString("Command stream: growable buffer larger than 4 GiB");
            return;
        }
        void* buffer = MORVA_REALLOC_ALIGNED(MemoryLabel::Utility, m_Buffer, static_cast<size_t>(newSize), 16);
        if (!buffer) return;
        // Reallocation may move the data, so pointers from earlier writes are invalid after a
        // growth.
        m_Buffer = static_cast<uint8_t*>(buffer);
        m_BufferSize = static_cast<uint32_t>(newSize);
        m_Writer.limit = m_BufferSize;
        return;
    }
    if (m_Mode != kModeThreaded) return;
    // What was written so far becomes readable first: a writer that waits for space while holding
    // unpublished commands would wait for a reader that waits for those very commands.
    Publish(m_Writer, m_ReaderWaiting, m_Data);
    // A value is never split across the end. In a 64-byte ring, 16 bytes at position 56 would end
    // at 72, so they go to 0..16 on the next lap and the last 8 bytes stay unused.
    if (end > m_BufferSize) {
        end -= start;
        start = 0;
        m_Writer.position = 0;
        m_Writer.lap += 1;
    }
    WaitForSpace(m_Writer, m_Reader, end, true);
}

void CommandStreamBuffer::HandleReadOverflow(uint32_t& start, uint32_t& end) {
    if (m_Mode != kModeThreaded) return;
    // Must match the writer's wrap test exactly, so that the reader skips the same unused tail.
    if (end > m_BufferSize) {
        end -= start;
        start = 0;
        m_Reader.position = 0;
        m_Reader.lap += 1;
    }
    WaitForSpace(m_Reader, m_Writer, end, false);
}

// Writes the size, then each chunk padded to the alignment and followed by a marker. Publishing
// per chunk lets a payload larger than the ring pass through while the reader drains it. Ten bytes
// in chunks of 4 go as 4, 4 and 2, the last padded to 4 when the alignment is 4.
void CommandStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize) {
    WriteValueType<uint32_t>(size, 4);
    const uint8_t* source = static_cast<const uint8_t*>(data);
    if (chunkSize == 0) chunkSize = size;
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t chunk = std::min(chunkSize, size - offset);
        void* destination = GetWriteDataPointer(Align(chunk, alignment), alignment);
        memcpy(destination, source + offset, chunk);
        WriteValueType<uint32_t>(kStreamingChunkMarker, 4);
        SubmitWriteData();
        offset += chunk;
    }
    // Needed for a size of zero, where the loop publishes nothing and the length word would stay
    // unseen.
    SubmitWriteData();
}

// The stored length is skipped, not compared, so the caller must pass the same size, alignment and
// chunk size as the writer. A null destination consumes the data without copying it.
void CommandStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize) {
    GetReadDataPointer(4, 4);
    uint8_t* target = static_cast<uint8_t*>(destination);
    if (chunkSize == 0) chunkSize = size;
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t chunk = std::min(chunkSize, size - offset);
        const void* source = GetReadDataPointer(Align(chunk, alignment), alignment);
        if (target) memcpy(target + offset, source, chunk);
        const uint32_t marker = ReadValueType<uint32_t>(4);
        AssertMsg(marker == kStreamingChunkMarker, "Command stream: streamed chunk marker missing");
        // Comes after the copy because the writer may reuse the chunk's bytes from here on.
        ReleaseReadData();
        offset += chunk;
    }
}
