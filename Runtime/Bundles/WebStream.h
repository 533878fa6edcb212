#pragma once
// Receives one bundle stream from a producer (a download or a byte array), decodes it on a
// worker thread of its own and tells the main thread which levels are complete.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

class FileStream;

constexpr size_t kWebStreamChunkSize = 131072;
// A stream holds at most this many chunk buffers, queued or being decoded.
constexpr int kWebStreamMaxChunks = 9;

class WebStream {
  public:
    // cacheKey null or empty: decoded into memory; else into the bundle download cache.
    WebStream(const char* cacheKey, int cacheVersion, uint32_t expectedCrc);
    ~WebStream();
    WebStream(const WebStream&) = delete;
    WebStream& operator=(const WebStream&) = delete;

    void Retain();
    // Destroys the stream when the count was 1 or less.
    void Release();

    // Producer (main thread or loading thread): appends bytes; lastPiece marks all data delivered.
    void FeedData(const uint8_t* bytes, size_t length, bool lastPiece);
    // Main thread: counts newly complete levels.
    void UpdateLoadedLevels();
    // Joins the worker (it ends once all data was processed, or on failure), then counts levels.
    void WaitForCompletion();

    bool IsDone() const;
    // Ends the worker early (destruction, shutdown); the end check does not run.
    void StopWorker();
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    // Meaningful once HasFailed answers true (published with release before the flag).
    const std::string& GetError() const { return m_Error; }

    float GetProgressForLevel(int index) const;
    float GetProgress() const;
    int GetLevelsCompleted() const { return m_LevelsCompleted.load(std::memory_order_acquire); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Valid once the header was parsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    int32_t GetReceived() const { return m_Received.load(std::memory_order_acquire); }

    // The decoder: read by bundle creation once the worker has ended.
    FileStream* GetDecoder() const { return m_Decoder.get(); }
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    void SetBundleInstanceID(int instanceID) { m_BundleInstanceID = instanceID; }
    const std::string& GetCacheKey() const { return m_CacheKey; }
    void SetWorkerPriority(int priority) { m_Worker.SetPriority(priority); }

    int GetOutstandingChunks() const { return m_OutstandingChunks.load(); }
    bool IsInStreamList() const { return m_Linked; }

    // For tests: the number of live streams in the global list.
    static size_t GetStreamListSize();

  private:
    friend void CleanupAllWebStreams();
    struct Chunk {
        size_t length;
        uint8_t* buffer;
    };

    static void* WorkerThread(void* userData);
    void RunWorker();
    bool ProcessChunk(const uint8_t* data, size_t length);
    bool ParseHeaderFromChunk(const uint8_t* data, size_t length, size_t* headerBytes);
    std::unique_ptr<FileStream> CreateDecoder();
    void CheckLengthAndFinish();
    void Fail(const std::string& text);

    uint8_t* AcquireChunkBuffer();
    void ReleaseChunkBuffer(uint8_t* buffer);
    void Unlink();

    std::atomic<int> m_OutstandingChunks{0};
    std::string m_CacheKey;
    int m_CacheVersion = 0;
    std::atomic<int> m_LevelsCompleted{0};
    int m_ReferenceCount = 0;
    std::atomic<int32_t> m_Received{0};
    int m_BundleInstanceID = 0;
    uint32_t m_ExpectedCrc = 0;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_AllDataDelivered{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    bool m_Linked = false;
    std::string m_Error;
    WebStreamHeader m_Header;
    Thread m_Worker;
    std::unique_ptr<FileStream> m_Decoder;
    std::deque<Chunk> m_Queue;
    Mutex m_QueueMutex;
};

// Player loop: UpdateLoadedLevels of every listed stream, once per frame.
void UpdateAllWebStreams();
// Clean-up: stops every listed stream's worker and unlinks them all.
void CleanupAllWebStreams();
// For tests: frees the pooled chunk buffers.
void FreeWebStreamChunkPool();
