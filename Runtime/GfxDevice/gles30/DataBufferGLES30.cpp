/*
 * Creates, fills and maps GL buffer objects, and recycles them through a pool that counts frames.
 * A caller acquires a buffer, writes it with Upload or with Map and Unmap, marks it used at the
 * draw and then releases it. Release compares the last use with the pool's frame counter and sends
 * the buffer either to the pending list or to a free list. AdvanceFrame moves that counter on,
 * which lets pending buffers become free and idle ones age until the purge deletes them. The
 * methods that bind a buffer leave its target at 0 afterwards, so a draw must bind the buffer
 * itself.
 */
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "platform/ios/MainGLContext.h"

namespace {

struct DataBufferBindingGLES30 {
    GLenum target;
    GLenum usage;
};
// Indexed directly by kind, so the rows must keep the order of DataBufferKindGLES30: kind 3 picks
// GL_ELEMENT_ARRAY_BUFFER with GL_STATIC_DRAW.
const DataBufferBindingGLES30 kDataBufferBindingsGLES30[kDataBufferKindCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};

// Allocation records of buffers are keyed by the GL name tagged in its top bits.
uintptr_t DataBufferAllocationKey(uint32_t name) { return uintptr_t(name | 0xC0000000u); }

}  // namespace

// Only the GL name is made here. The size is just remembered, and m_Allocated stays false until
// AllocateStorage runs.
DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30* pool, int size, int kind)
    : m_Pool(pool), m_Size(size), m_Kind(kind) {
    gGL.glGenBuffers(1, &m_Name);
    if (kind >= 0 && kind < kDataBufferKindCount) {
        m_Target = kDataBufferBindingsGLES30[kind].target;
        m_Usage = kDataBufferBindingsGLES30[kind].usage;
    } else {
        PrintToConsole("ERROR: Invalid DataBufferGLES30 binding: %d", kind);
        PrintToConsole("ERROR: Invalid DataBufferGLES30 usage: %d", kind);
        // An invalid kind still gets a usable target, but InsertFree deletes such a buffer instead
        // of keeping it for reuse.
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    }
}

DataBufferGLES30::~DataBufferGLES30() = default;

uint32_t DataBufferGLES30::CurrentFrame() const { return m_Pool != nullptr ? m_Pool->GetFrame() : 0; }

void DataBufferGLES30::DeleteGLBuffer() {
    if (m_Name == 0) return;
    // The record goes with the name, so a later buffer of the same name starts clean.
    if (m_Allocated) UnregisterExternalAllocation(DataBufferAllocationKey(m_Name), "", __LINE__);
    gGL.glDeleteBuffers(1, &m_Name);
    m_Name = 0;
}

void DataBufferGLES30::Release() {
    if (m_Pool != nullptr) m_Pool->Release(this);
}

// A buffer last used in frame 10 is in flight in frames 10 and 11 and out of flight from frame 12.
// The unsigned subtraction stays right when the counter wraps. A buffer that was never marked used
// has last use 0, so from frame 2 on it can be freed at once.
bool DataBufferGLES30::IsInFlight() const { return CurrentFrame() - m_LastUseFrame < 2u; }

void DataBufferGLES30::AllocateStorage(int size, const void* data) {
    // Data beyond what the driver's thread queues is copied at once: the call waits for that thread (see Map).
    if (data != nullptr && size > ios::kDriverThreadQueuedDataBytes) ios::HandHeldGLCallsToDriverThread();
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glBufferData(m_Target, GLsizeiptr(size), data, m_Usage);
    gGL.glBindBuffer(m_Target, 0);
    m_Size = size;
    m_AllocFrame = CurrentFrame();
    m_Allocated = true;
    uintptr_t key = DataBufferAllocationKey(m_Name);
    // The name may already have a record from an earlier allocation, so the old one is removed
    // first and a reallocation replaces its size instead of adding to it.
    UnregisterExternalAllocation(key, "", __LINE__);
    RegisterExternalAllocation(key, uint64_t(std::max(size, 0)), uintptr_t(this), "", __LINE__);
}

// Storage grows but never shrinks here. Growing passes no data, so the previous content is lost.
void DataBufferGLES30::EnsureStorage(int size) {
    if (!m_Allocated || size > m_Size) AllocateStorage(size, nullptr);
}

void DataBufferGLES30::Upload(int offset, int length, const void* data) {
    if (!m_Allocated) {
        // A first write that covers the whole buffer creates and fills the storage in one call. A
        // partial one, say 128 bytes at offset 256 of 1024, first needs storage of the full size,
        // because glBufferSubData cannot create any.
        if (offset == 0 && length == m_Size) {
            AllocateStorage(length, data);
            return;
        }
        AllocateStorage(m_Size, nullptr);
    }
    if (length > ios::kDriverThreadQueuedDataBytes) ios::HandHeldGLCallsToDriverThread();
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glBufferSubData(m_Target, GLintptr(offset), GLsizeiptr(length), data);
    gGL.glBindBuffer(m_Target, 0);
    m_LastWriteFrame = CurrentFrame();
}

void DataBufferGLES30::MarkWritten() { m_LastWriteFrame = CurrentFrame(); }

void* DataBufferGLES30::Map(int offset, int length, uint32_t access) {
    if (!m_Allocated) AllocateStorage(m_Size, nullptr);
    // A map waits for the driver. Where the driver carries out the calls on a thread of its own, the calls still held
    // go to it first: the map would otherwise carry them out on this thread (the frame's draws so far, whose vertex
    // work a GPU would do), and waits for that thread instead.
    ios::HandHeldGLCallsToDriverThread();
    gGL.glBindBuffer(m_Target, m_Name);
    void* pointer = gGL3.glMapBufferRange(m_Target, GLintptr(offset), GLsizeiptr(length), access);
    // The mapping belongs to the buffer object and not to the binding, so the pointer stays valid
    // until Unmap. It is null when GL refuses the map.
    gGL.glBindBuffer(m_Target, 0);
    return pointer;
}

// GL counts the offset from the start of the mapped range, not of the buffer: with a map at 256,
// byte 300 is offset 44. The map must have been made with GL_MAP_FLUSH_EXPLICIT_BIT.
void DataBufferGLES30::FlushMappedRange(int offset, int length) {
    gGL.glBindBuffer(m_Target, m_Name);
    gGL3.glFlushMappedBufferRange(m_Target, GLintptr(offset), GLsizeiptr(length));
    gGL.glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap() {
    gGL.glBindBuffer(m_Target, m_Name);
    gGL3.glUnmapBuffer(m_Target);
    gGL.glBindBuffer(m_Target, 0);
    m_LastWriteFrame = CurrentFrame();
}

void DataBufferGLES30::MarkUsed() { m_LastUseFrame = CurrentFrame(); }

// --- Pool --------------------------------------------------------------------------------------------

DataBufferGLES30* DataBufferPoolGLES30::Acquire(int size, int kind) {
    if (kind < 0 || kind >= kDataBufferKindCount) {
        ReportLogFormat(kLogModeError, "Invalid DataBufferGLES30 binding: %d", kind);
        return nullptr;
    }
    FreeList& free = m_Free[kind];
    // Finds the smallest free buffer that is large enough. With free sizes 100, 150 and 400, a
    // request for 120 takes 150, while one for 180 finds 400, which is not below 360, and gets a
    // new buffer.
    auto it = std::lower_bound(
        free.begin(), free.end(), size,
        [](const std::pair<int32_t, DataBufferGLES30*>& entry, int value) { return entry.first < value; });
    // Doubling in 64 bits keeps requests above one gigabyte from overflowing.
    if (it != free.end() && int64_t(it->first) < 2 * int64_t(size)) {
        DataBufferGLES30* buffer = it->second;
        free.erase(it);
        // A reused buffer keeps its own size, its storage and its old content, so GetSize may
        // return more than was asked for.
        return buffer;
    }
    return new DataBufferGLES30(this, size, kind);
}

void DataBufferPoolGLES30::InsertFree(DataBufferGLES30* buffer) {
    int kind = buffer->GetKind();
    if (kind < 0 || kind >= kDataBufferKindCount) {
        // Buffers of an invalid kind have no free list: they are not kept.
        buffer->DeleteGLBuffer();
        delete buffer;
        return;
    }
    FreeList& free = m_Free[kind];
    const int32_t size = buffer->GetSize();
    auto at = std::upper_bound(
        free.begin(), free.end(), size,
        [](int value, const std::pair<int32_t, DataBufferGLES30*>& entry) { return value < entry.first; });
    free.insert(at, std::make_pair(size, buffer));
}

// The caller must drop its pointer after this call: the buffer may be handed to the next Acquire,
// or deleted here if its kind is invalid.
void DataBufferPoolGLES30::Release(DataBufferGLES30* buffer) {
    if (buffer == nullptr) return;
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

void DataBufferPoolGLES30::AdvanceFrame() {
    ++m_Frame;
    for (size_t i = 0; i < m_Pending.size();) {
        DataBufferGLES30* buffer = m_Pending[i];
        if (buffer->IsInFlight()) {
            ++i;
            continue;
        }
        // The last entry fills the gap and i stays put, so the moved entry is examined next. The
        // order of the pending list does not matter.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        InsertFree(buffer);
    }
    if (m_Frame % 10 == 0) Purge();
}

void DataBufferPoolGLES30::Purge() {
    for (FreeList& free : m_Free) {
        size_t kept = 0;
        for (size_t i = 0; i < free.size(); ++i) {
            DataBufferGLES30* buffer = free[i].second;
            // Size counts as extra idle frames, at most 50. A buffer of one mebibyte reaches the
            // cap and goes after 9 idle frames, a tiny one after about 59. As the purge runs every
            // tenth frame, the actual wait can be a little longer.
            float age =
                float(m_Frame - buffer->GetLastUseFrame()) + std::min(float(buffer->GetSize()) * 0.00016666666f, 50.0f);
            if (age >= 59.0f) {
                buffer->DeleteGLBuffer();
                delete buffer;
            } else {
                // Survivors move forward in their old order, so the list stays sorted by size,
                // which the binary searches in Acquire and InsertFree rely on.
                free[kept++] = free[i];
            }
        }
        free.resize(kept);
    }
}

void DataBufferPoolGLES30::ForgetAll() {
    for (DataBufferGLES30* buffer : m_Pending) {
        buffer->ForgetGLBuffer();
        delete buffer;
    }
    m_Pending.clear();
    for (FreeList& free : m_Free) {
        for (auto& entry : free) {
            entry.second->ForgetGLBuffer();
            delete entry.second;
        }
        free.clear();
    }
}

// Reaches released buffers only, pending or free. Those still held by callers are in neither list
// and stay untouched.
void DataBufferPoolGLES30::DeleteAll() {
    for (DataBufferGLES30* buffer : m_Pending) {
        buffer->DeleteGLBuffer();
        delete buffer;
    }
    m_Pending.clear();
    for (FreeList& free : m_Free) {
        for (auto& entry : free) {
            entry.second->DeleteGLBuffer();
            delete entry.second;
        }
        free.clear();
    }
}

size_t DataBufferPoolGLES30::GetFreeCount(int kind) const {
    return kind >= 0 && kind < kDataBufferKindCount ? m_Free[kind].size() : 0;
}

// Searches the free lists alone, so a buffer that is still pending gives false.
bool DataBufferPoolGLES30::IsFree(const DataBufferGLES30* buffer) const {
    for (const auto& free : m_Free)
        for (const auto& entry : free)
            if (entry.second == buffer) return true;
    return false;
}

DataBufferPoolGLES30& GetDataBufferPool() {
    static DataBufferPoolGLES30* pool = new DataBufferPoolGLES30();
    return *pool;
}

DataBufferGLES30* AcquireDataBuffer(DataBufferPoolGLES30& pool, int size, int kind) { return pool.Acquire(size, kind); }
