#pragma once
// GL buffer objects of the OpenGL ES 3.0 code and their pool. A buffer knows its binding kind (GL
// target and usage hint), creates storage on first use and records the pool frames of its last
// write and last draw. Released buffers wait while the GPU may still read them (two frames), then go
// to a free list per kind, sorted by size, where an acquire reuses one that fits within a factor of
// two; idle buffers are deleted, large ones sooner. GL thread only.

#include <cstdint>
#include <utility>
#include <vector>

class DataBufferPoolGLES30;

enum DataBufferKindGLES30 {
    kDataBufferStaticVertices = 0,
    kDataBufferDynamicVertices = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndices = 3,
    kDataBufferDynamicIndices = 4,
    kDataBufferStaticUniforms = 5,
    kDataBufferDynamicUniforms = 6,
    kDataBufferKindCount = 7
};

class DataBufferGLES30 {
  public:
    DataBufferGLES30(DataBufferPoolGLES30* pool, int size, int kind);
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // Deletes the GL buffer (and its allocation record); the object stays.
    void DeleteGLBuffer();
    // The context that owned the name is gone: forget it without a GL call.
    void ForgetGLBuffer() { m_Name = 0; }
    // Back to the pool (pending while in flight, else free).
    void Release();
    bool IsInFlight() const;

    void AllocateStorage(int size, const void* data);
    void ReallocateStorage(int size) { AllocateStorage(size, nullptr); }
    void EnsureStorage(int size);
    void Upload(int offset, int length, const void* data);
    void MarkWritten();
    void* Map(int offset, int length, uint32_t access);
    void FlushMappedRange(int offset, int length);
    void Unmap();
    void MarkUsed();

    uint32_t GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    int GetKind() const { return m_Kind; }
    uint32_t GetTarget() const { return m_Target; }
    uint32_t GetUsage() const { return m_Usage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetAllocFrame() const { return m_AllocFrame; }
    uint32_t GetLastWriteFrame() const { return m_LastWriteFrame; }
    uint32_t GetLastUseFrame() const { return m_LastUseFrame; }

  private:
    uint32_t CurrentFrame() const;

    DataBufferPoolGLES30* m_Pool;
    uint32_t m_Name = 0;
    int32_t m_Size;
    int32_t m_Kind;
    uint32_t m_Target;
    uint32_t m_Usage;
    bool m_Allocated = false;
    uint32_t m_AllocFrame = 0;
    uint32_t m_LastWriteFrame = 0;
    uint32_t m_LastUseFrame = 0;
};

class DataBufferPoolGLES30 {
  public:
    // A buffer of the kind with at least size bytes: a free one below twice the size, else a new one
    // whose storage the first upload, map or EnsureStorage creates. Null for a kind outside 0-6.
    DataBufferGLES30* Acquire(int size, int kind);
    void Release(DataBufferGLES30* buffer);
    // The device's EndFrame: next frame, buffers out of flight go free, every tenth frame the purge.
    void AdvanceFrame();
    // A lost context: every pooled buffer forgets its name (no GL call) and is freed.
    void ForgetAll();
    // The device goes while its context stays: every pooled buffer is deleted in GL and freed.
    void DeleteAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int kind) const;
    bool IsFree(const DataBufferGLES30* buffer) const;

  private:
    void InsertFree(DataBufferGLES30* buffer);
    void Purge();

    // Free buffers per kind, ordered by size (equal sizes in release order): a sorted array, so taking
    // and returning a buffer allocates nothing.
    typedef std::vector<std::pair<int32_t, DataBufferGLES30*>> FreeList;

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    FreeList m_Free[kDataBufferKindCount];
};

// The process's pool, made on first use and kept until the process ends.
DataBufferPoolGLES30& GetDataBufferPool();
DataBufferGLES30* AcquireDataBuffer(DataBufferPoolGLES30& pool, int size, int kind);
