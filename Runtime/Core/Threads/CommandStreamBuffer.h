#pragma once
// A byte stream with one writer and one reader. Threaded mode is a ring shared by two threads:
// each side blocks only when it catches up with the other. Growable mode records into a buffer
// that grows; read-only mode replays a finished buffer. Both sides place values by the same rule
// (aligned start, then size), so they agree on where the ring wraps.

#include <atomic>
#include <cstdint>

class Mutex;
class Semaphore;

class CommandStreamBuffer {
  public:
    enum Mode { kModeThreaded = 0, kModeReadOnly = 1, kModeGrowable = 2 };
    enum { kDefaultGrowStep = 8192, kStreamingChunkMarker = 1234 };

    CommandStreamBuffer();
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    // mode kModeThreaded or kModeGrowable. Returns false (reported) when the buffer cannot be had.
    bool Create(Mode mode, uint32_t size);
    // Replays a finished buffer it does not own.
    void CreateReadOnly(const void* buffer, uint32_t size);
    // A threaded ring laid in memory the caller supplies and keeps alive until Destroy (the memory
    // must be 16-byte aligned). Returns false (reported) otherwise.
    bool CreateInMemory(void* memory, uint32_t size);
    // Back to the constructed state, freeing what it owns.
    void Destroy();
    // Recording starts over in the same buffer.
    void Reset();

    Mode GetMode() const { return m_Mode; }
    // Growable: bytes recorded; otherwise the buffer size.
    uint32_t GetCurrentSize() const { return m_Mode == kModeGrowable ? m_Writer.position : m_BufferSize; }
    void* GetBuffer() const { return m_Buffer; }
    uint32_t GetBufferSize() const { return m_BufferSize; }

    // Writer side. alignment is a power of two.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment) {
        uint32_t start = Align(m_Writer.position, alignment);
        uint32_t end = start + size;
        if (end > m_Writer.limit || end < start) return WriteOverflowPointer(start, end);
        m_Writer.position = end;
        return m_Buffer + start;
    }
    template <class T>
    void WriteValueType(const T& value, uint32_t alignment = alignof(T) < 4 ? 4 : alignof(T)) {
        *static_cast<T*>(GetWriteDataPointer(sizeof(T), alignment)) = value;
    }
    void WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // Publishes what was written to the reader and wakes it if it sleeps.
    void SubmitWriteData();

    // Reader side.
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment) {
        uint32_t start = Align(m_Reader.position, alignment);
        uint32_t end = start + size;
        if (end > m_Reader.limit || end < start) return ReadOverflowPointer(start, end);
        m_Reader.position = end;
        return m_Buffer + start;
    }
    template <class T>
    T ReadValueType(uint32_t alignment = alignof(T) < 4 ? 4 : alignof(T)) {
        return *static_cast<const T*>(GetReadDataPointer(sizeof(T), alignment));
    }
    // With a null destination the bytes are skipped.
    void ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // Hands the space read so far back to the writer and wakes it if it sleeps.
    void ReleaseReadData();

    // Seconds each side spent waiting for the other.
    double GetReaderWaitTime() const { return m_ReaderWaitTime; }
    double GetWriterWaitTime() const { return m_WriterWaitTime; }

  private:
    // One side's position. The published position and lap travel together in one word, so the
    // other side always reads a matching pair without a lock.
    struct alignas(64) Block {
        uint32_t position = 0;
        uint32_t limit = 0;
        uint32_t lap = 0;
        std::atomic<uint64_t> published{0};
        void Clear() {
            position = limit = lap = 0;
            published.store(0);
        }
    };

    // Called when a placement passes this side's limit: grows, wraps or waits for the other side;
    // may move start and end (wrap).
    void HandleWriteOverflow(uint32_t& start, uint32_t& end);
    void HandleReadOverflow(uint32_t& start, uint32_t& end);
    void* WriteOverflowPointer(uint32_t start, uint32_t end);
    // A placement no mode can serve (a read past the end of a finished buffer, a write into it)
    // is reported and served from zeroed scratch memory instead of running off the buffer.
    void* ScratchPointer(uint32_t size, const char* message);
    // The limits each side may go to, given the other side's published word.
    uint32_t WriterLimitFor(uint64_t readerPublished) const;
    uint32_t ReaderLimitFor(uint64_t writerPublished) const;
    void WaitForSpace(Block& self, const Block& other, uint32_t end, bool writer);

    static uint32_t Align(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    const void* ReadOverflowPointer(uint32_t start, uint32_t end);
    static void Publish(Block& block, std::atomic<int>& otherWaiting, Semaphore* otherSemaphore);
    static void WakeWaiter(std::atomic<int>& waiting, Semaphore* semaphore);

    Block m_Reader;
    Block m_Writer;
    Mode m_Mode;
    uint8_t* m_Buffer;
    uint32_t m_BufferSize;
    uint32_t m_GrowStep;
    Mutex* m_Mutex;
    Semaphore* m_WriteSpace;  // the writer sleeps here
    Semaphore* m_Data;        // the reader sleeps here
    std::atomic<int> m_WriterWaiting;
    std::atomic<int> m_ReaderWaiting;
    double m_ReaderWaitTime;
    double m_WriterWaitTime;
    uint8_t* m_Scratch;
    uint32_t m_ScratchSize;
    bool m_OwnsBuffer;
};
