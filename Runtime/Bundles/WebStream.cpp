/*
 * Takes bundle bytes from a producer and turns them into a decoded stream on a worker thread of
 * its own. FeedData packs the bytes into chunks on m_Queue; RunWorker pops them, ProcessChunk
 * parses the header and feeds a decoder, and CheckLengthAndFinish closes it once the last piece is
 * drained. Results reach other threads through atomic flags, stored with release after the data
 * they announce. UpdateLoadedLevels then turns the decoder's processed size into completed levels.
 * The list mutex and the queue mutex are separate, and the worker must be joined without holding
 * the list mutex.
 */
#include "Runtime/Bundles/WebStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/FileStreamDiskCache.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

// Used both by an idle worker between looks at its queue and by a producer waiting for a free
// chunk buffer.
constexpr double kWebStreamPollSeconds = 0.05;
constexpr size_t kMaxPooledChunks = 4;

// Guards list membership, reference counts and decoder creation and replacement.
std::recursive_mutex& StreamListMutex() {
    // Recursive because UpdateAllWebStreams holds it while UpdateLoadedLevels, and from there
    // Unlink, lock it again on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}
std::vector<WebStream*>& StreamList() {
    static std::vector<WebStream*> list;
    return list;
}

struct ChunkBufferPool {
    Mutex mutex;
    std::vector<uint8_t*> free;
};
ChunkBufferPool& GetChunkPool() {
    static ChunkBufferPool pool;
    return pool;
}

void CleanupWebStreamsCallback() {
    // Workers are stopped before the pool is emptied, since a running worker still returns buffers
    // to it.
    CleanupAllWebStreams();
    FreeWebStreamChunkPool();
}
const bool gWebStreamCleanupRegistered = RegisterInitializeAndCleanupCallbacks(nullptr, CleanupWebStreamsCallback, 0);

}  // namespace

size_t WebStream::GetStreamListSize() {
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    return StreamList().size();
}

void FreeWebStreamChunkPool() {
    ChunkBufferPool& pool = GetChunkPool();
    Mutex::AutoLock lock(pool.mutex);
    for (uint8_t* buffer : pool.free) FreeWithLabel(buffer, MemoryLabel::File);
    pool.free.clear();
}

void UpdateAllWebStreams() {
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    // A copy: a stream whose levels all complete leaves the list while it is walked.
    const std::vector<WebStream*> streams = StreamList();
    for (WebStream* stream : streams) stream->UpdateLoadedLevels();
}

void CleanupAllWebStreams() {
    std::vector<WebStream*> streams;
    {
        std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
        streams = StreamList();
    }
    // Joined without the list mutex: a worker takes that mutex to create its decoder, so joining
    // while holding it could deadlock.
    for (WebStream* stream : streams) stream->StopWorker();
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    for (WebStream* stream : streams) stream->Unlink();
}

void WebStream::StopWorker() {
    // The flag goes first, as the join depends on it. The worker tests it between chunks and after
    // each sleep, so the wait covers the chunk in hand and at most about one poll interval.
    m_StopRequested.store(true, std::memory_order_release);
    m_Worker.WaitForExit(true);
}

// The reference count starts at 0, so the creator calls Retain. If the thread cannot start, the
// object still exists but answers HasFailed.
WebStream::WebStream(const char* cacheKey, int cacheVersion, uint32_t expectedCrc)
    : m_CacheKey(cacheKey != nullptr ? cacheKey : ""), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc) {
    (void)gWebStreamCleanupRegistered;
    {
        std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
        StreamList().push_back(this);
        m_Linked = true;
    }
    m_Worker.SetName("MorvaWebStream");
    if (!m_Worker.Run(&WebStream::WorkerThread, this)) Fail("Could not start the web stream's worker thread.");
}

WebStream::~WebStream() {
    // The worker uses m_Decoder without the list mutex while feeding it, so it has to be gone
    // before the decoder is destroyed.
    StopWorker();
    {
        std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
        m_Decoder.reset();
    }
    std::deque<Chunk> queue;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        queue.swap(m_Queue);
    }
    // A failed or stopped worker leaves chunks behind, and each of them still owns its buffer.
    for (const Chunk& chunk : queue) ReleaseChunkBuffer(chunk.buffer);
    Unlink();
}

void WebStream::Unlink() {
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    // Makes repeated calls harmless: a stream may unlink itself after its last level and reach
    // here again from the clean-up or its destructor.
    if (!m_Linked) return;
    std::vector<WebStream*>& list = StreamList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_Linked = false;
}

void WebStream::Retain() {
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    ++m_ReferenceCount;
}

void WebStream::Release() {
    bool destroy = false;
    {
        std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
        // Decided under the lock, deleted outside it, because the destructor joins a worker that
        // may be waiting for this mutex. A count of 2 drops to 1 and the stream lives; 1, or 0
        // when it was never retained, destroys it.
        destroy = m_ReferenceCount <= 1;
        --m_ReferenceCount;
    }
    if (destroy) delete this;
}

void WebStream::Fail(const std::string& text) {
    m_Error = text;
    // Release: a reader that sees the flag also sees the text.
    m_Failed.store(true, std::memory_order_release);
}

// ---- chunks ------------------------------------------------------------------------------

uint8_t* WebStream::AcquireChunkBuffer() {
    // The slot is claimed first and handed back if it was one too many: with 9 buffers out the sum
    // is 10, so the claim is undone and the caller sleeps. This holds a fast producer back to the
    // worker's pace.
    while (m_OutstandingChunks.fetch_add(1) + 1 > kWebStreamMaxChunks) {
        m_OutstandingChunks.fetch_sub(1);
        if (HasFailed() || m_StopRequested.load(std::memory_order_acquire)) return nullptr;
        Thread::Sleep(kWebStreamPollSeconds);
    }
    ChunkBufferPool& pool = GetChunkPool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (!pool.free.empty()) {
            uint8_t* buffer = pool.free.back();
            pool.free.pop_back();
            return buffer;
        }
    }
    uint8_t* buffer = static_cast<uint8_t*>(AllocateLabeled(kWebStreamChunkSize, 16, MemoryLabel::File,
                                                            kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    // Without this the failed allocation would occupy a slot for good, and later calls could wait
    // for a buffer nobody holds.
    if (buffer == nullptr) m_OutstandingChunks.fetch_sub(1);
    return buffer;
}

void WebStream::ReleaseChunkBuffer(uint8_t* buffer) {
    // A pooled buffer counts against no stream, so the slot is returned whether the buffer is
    // pooled or freed.
    m_OutstandingChunks.fetch_sub(1);
    ChunkBufferPool& pool = GetChunkPool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (pool.free.size() < kMaxPooledChunks) {
            pool.free.push_back(buffer);
            return;
        }
    }
    FreeWithLabel(buffer, MemoryLabel::File);
}

// Tops up the last queued chunk before taking a new buffer, so chunks ahead of the tail are full:
// 300000 bytes into an empty queue give 131072, 131072 and 37856. A wait for a buffer therefore
// starts only when the worker has full chunks to consume. Expects a single producer at a time.
void WebStream::FeedData(const uint8_t* bytes, size_t length, bool lastPiece) {
    while (length > 0) {
        Chunk chunk = {0, nullptr};
        {
            Mutex::AutoLock lock(m_QueueMutex);
            if (!m_Queue.empty() && m_Queue.back().length < kWebStreamChunkSize) {
                // The tail leaves the queue while it is filled, so the copy needs no lock and the
                // worker cannot pop a half-written chunk.
                chunk = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (chunk.buffer == nullptr) {
            chunk.buffer = AcquireChunkBuffer();
            if (chunk.buffer == nullptr) break;  // the stream failed: the rest is dropped
        }
        const size_t copied = std::min(kWebStreamChunkSize - chunk.length, length);
        memcpy(chunk.buffer + chunk.length, bytes, copied);
        chunk.length += copied;
        bytes += copied;
        length -= copied;
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(chunk);
    }
    // Stored after the last push, and also when length was 0 or the loop broke off, so that the
    // worker can reach its end.
    if (lastPiece) m_AllDataDelivered.store(true, std::memory_order_release);
}

// ---- worker ------------------------------------------------------------------------------

void* WebStream::WorkerThread(void* userData) {
    static_cast<WebStream*>(userData)->RunWorker();
    return nullptr;
}

void WebStream::RunWorker() {
    while (!m_StopRequested.load(std::memory_order_acquire)) {
        // Read before the queue is examined: if it is true, an empty queue really is the end. In
        // the other order the final chunk could arrive between the two looks and be missed.
        const bool allDelivered = m_AllDataDelivered.load(std::memory_order_acquire);
        for (;;) {
            Chunk chunk = {0, nullptr};
            bool queueEmpty = false;
            {
                Mutex::AutoLock lock(m_QueueMutex);
                if (m_Queue.empty()) {
                    queueEmpty = true;
                } else if (allDelivered || m_Queue.front().length >= kWebStreamChunkSize) {
                    // Only full chunks are decoded until the producer is done.
                    chunk = m_Queue.front();
                    m_Queue.pop_front();
                }
            }
            if (queueEmpty && allDelivered) {
                CheckLengthAndFinish();
                return;
            }
            if (chunk.buffer == nullptr) break;
            const bool processed = ProcessChunk(chunk.buffer, chunk.length);
            ReleaseChunkBuffer(chunk.buffer);
            // The failure is already published; chunks still queued are released by the
            // destructor.
            if (!processed) return;
            if (m_StopRequested.load(std::memory_order_acquire)) break;
        }
        if (!m_StopRequested.load(std::memory_order_acquire)) Thread::Sleep(kWebStreamPollSeconds);
    }
    // Reached only through a stop request, because finished and failed streams return from inside
    // the loop.
    if (m_Decoder != nullptr) m_Decoder->Abort();
}

bool WebStream::ParseHeaderFromChunk(const uint8_t* data, size_t length, size_t* headerBytes) {
    // Called for the first chunk only, so an incomplete header is as fatal as an invalid one: the
    // header has to fit within the first 131072 bytes.
    if (ParseWebStreamHeader(m_Header, data, data + length) != kWebStreamHeaderParsed) {
        Fail("Invalid Morva Web File (Can't parse header).");
        m_StopRequested.store(true, std::memory_order_release);
        return false;
    }
    // Published after m_Header is filled, so a thread that sees the flag may read the fields.
    m_HeaderParsed.store(true, std::memory_order_release);
    *headerBytes = m_Header.headerSize;
    return true;
}

std::unique_ptr<FileStream> WebStream::CreateDecoder() {
    std::unique_ptr<FileStream> decoder;
    // Clamped because the unsigned subtraction would wrap. A completeFileSize of 1000 with a
    // headerSize of 60 leaves 940 stored bytes.
    const uint64_t storedSize =
        m_Header.completeFileSize >= m_Header.headerSize ? m_Header.completeFileSize - m_Header.headerSize : 0;
    if (m_Header.compressed) {
        if (!m_CacheKey.empty())
            decoder.reset(new CompressedFileStreamDiskCache(m_CacheKey, m_CacheVersion));
        else
            decoder.reset(new CompressedFileStreamMemory());
    } else {
        if (!m_CacheKey.empty()) {
            UncompressedFileStreamDiskCache* cached = new UncompressedFileStreamDiskCache(m_CacheKey, m_CacheVersion);
            cached->SetExpectedSize(storedSize);
            decoder.reset(cached);
        } else {
            UncompressedFileStream* stored = new UncompressedFileStream();
            stored->SetExpectedSize(storedSize);
            decoder.reset(stored);
        }
    }
    decoder->SetExpectedCrc(m_ExpectedCrc);
    return decoder;
}

bool WebStream::ProcessChunk(const uint8_t* data, size_t length) {
    if (!m_HeaderParsed.load(std::memory_order_relaxed)) {
        size_t headerBytes = 0;
        if (!ParseHeaderFromChunk(data, length, &headerBytes)) return false;
        data += headerBytes;
        length -= headerBytes;
        if (!m_Header.compressed && m_Header.completeFileSize < m_Header.headerSize) {
            // A stored stream must say how long it is.
            Fail("Bad file length.");
            m_Finished.store(true, std::memory_order_release);
            return false;
        }
    }
    bool createdNow = false;
    if (m_Decoder == nullptr) {
        // UpdateLoadedLevels reads the pointer on another thread under this mutex. Feeding happens
        // outside it, so a long decode does not block the list.
        std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
        m_Decoder = CreateDecoder();
        createdNow = true;
    }
    m_Decoder->Feed(data, length);
    if (m_Decoder->HasError()) {
        // Only the first chunk can be retried, as its bytes are still at hand; after that, earlier
        // chunks are gone and an error is final. Clearing the key makes CreateDecoder choose a
        // memory decoder.
        if (createdNow && !m_CacheKey.empty()) {
            // The cache could not take the download (no space, say): go on in memory.
            std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
            m_Decoder->Abort();
            m_Decoder.reset();
            m_CacheKey.clear();
            m_Decoder = CreateDecoder();
            m_Decoder->Feed(data, length);
        }
        if (m_Decoder->HasError()) {
            m_Decoder->Abort();
            Fail(m_Decoder->GetError());
            return false;
        }
    }
    // Header bytes are already subtracted, so the count compares directly with a level's
    // payloadEnd.
    m_Received.fetch_add(int32_t(length), std::memory_order_release);
    return true;
}

void WebStream::CheckLengthAndFinish() {
    if (m_Decoder == nullptr || HasFailed()) return;
    if (m_Decoder->GetProcessedSize() != m_Decoder->GetExpectedSize()) {
        m_Decoder->Abort();
        m_Finished.store(true, std::memory_order_release);
        Fail("Bad file length.");
        return;
    }
    m_Decoder->Finish();
    // The failure is set before m_Finished here, so a thread that sees the stream finished also
    // sees the error.
    if (m_Decoder->HasError()) Fail(m_Decoder->GetError());
    m_Finished.store(true, std::memory_order_release);
}

// ---- main thread -------------------------------------------------------------------------

void WebStream::UpdateLoadedLevels() {
    std::lock_guard<std::recursive_mutex> lock(StreamListMutex());
    if (HasFailed() || !IsHeaderParsed() || m_Decoder == nullptr) return;
    const int completed = m_LevelsCompleted.load(std::memory_order_relaxed);
    const uint64_t processed = m_Decoder->GetProcessedSize();
    const int levelCount = int(m_Header.levels.size());
    // Counting stops at the first incomplete level, so levels complete strictly in order. With
    // dataEnd values 100, 250 and 400 and 300 bytes processed, n becomes 2.
    int n = completed;
    while (n < levelCount && int64_t(int32_t(m_Header.GetDataEnd(size_t(n)))) <= int64_t(processed)) ++n;
    if (n == completed) return;
    // Cached files are moved into place only when the stream completes, so no disk level counts
    // before that. In memory, the directory must be readable first.
    if (IsDiskCacheStorage(m_Decoder->GetStorageKind())) {
        if (!IsFinished()) return;
    } else if (!m_Decoder->ReadDirectoryFromFirstBlock(true)) {
        return;  // counted again next time
    }
    m_LevelsCompleted.store(n, std::memory_order_release);
    m_Ready.store(n >= int(m_Header.levelsBeforeReady), std::memory_order_release);
    if (n >= levelCount) Unlink();
}

void WebStream::WaitForCompletion() {
    m_Worker.WaitForExit(false);
    // The worker does not count levels itself, so a caller that waited would otherwise see the old
    // count until the next frame.
    UpdateLoadedLevels();
}

bool WebStream::IsDone() const {
    if (HasFailed()) return true;
    // An expected CRC covers more than the levels needed for readiness, so the stream has to
    // finish before it counts as done.
    return IsReady() && (m_ExpectedCrc == 0 || IsFinished());
}

float WebStream::GetProgressForLevel(int index) const {
    return GetWebStreamLevelProgress(m_Header, index, GetLevelsCompleted(), GetReceived());
}

float WebStream::GetProgress() const {
    if (!IsHeaderParsed()) return 0.0f;
    return GetProgressForLevel(int(m_Header.levelsBeforeReady) - 1);
}
