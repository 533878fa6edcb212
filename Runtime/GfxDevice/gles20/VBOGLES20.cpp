/*
 * Stores mesh geometry for ES 2.0 and draws it, either from GL buffer objects or straight from
 * client memory. GLES2VBO holds lasting meshes: the upload methods choose the storage, and
 * drawing, mapping and loss handling follow that choice through m_UseVertexBuffer,
 * m_UseIndexBuffer and m_CurrentBuffer. DynamicGLES2VBO lends scratch memory for geometry built on
 * the fly and needs the order GetChunk, ReleaseChunk, DrawChunk, as each step reads what the one
 * before recorded. Buffer names are entered in the allocation tracker when filled and removed when
 * deleted. The GL calls need the context current on the calling thread.
 */
#include "Runtime/GfxDevice/gles20/VBOGLES20.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"

namespace {

// GL buffer names are recorded as external allocations with the two top bits set, apart from
// texture IDs.
uintptr_t VBOES2AllocationKey(uint32_t name) { return uintptr_t(name | 0xC0000000u); }

// Removing the old record first lets a buffer be filled again under the same name: the new size
// replaces the old one instead of being counted twice. Name 5, for example, is tracked under
// 0xC0000005.
void VBOES2RecordAllocation(uint32_t name, uint64_t size, const void* owner) {
    UnregisterExternalAllocation(VBOES2AllocationKey(name), "", __LINE__);
    RegisterExternalAllocation(VBOES2AllocationKey(name), size, uintptr_t(owner), "", __LINE__);
}

// Clears the caller's variable, so a second call does nothing and a zero name can be read
// everywhere as "no buffer".
void VBOES2DeleteBuffer(uint32_t& name) {
    if (name == 0) return;
    UnregisterExternalAllocation(VBOES2AllocationKey(name), "", __LINE__);
    gGL.glDeleteBuffers(1, &name);
    name = 0;
}

// When true, both upload paths use buffer objects even for small dynamic data, which would
// otherwise be drawn from client memory.
bool VBOES2UsesClientThreading() { return GetGfxThreadingMode() == kGfxThreadingModeThreaded; }

// An empty request still gets a real 32-byte block, so callers need no special case for size zero.
void* VBOES2AllocAligned(uint32_t size) {
    return MORVA_MALLOC_ALIGNED(MemoryLabel::DynamicGeometry, size == 0 ? 32 : size, 32);
}

// Quad q: 4q+1, 4q+2, 4q, 4q+2, 4q+3, 4q.
void VBOES2FillQuadIndices(uint16_t* out, uint32_t quads) {
    // Quad 1 gives 5, 6, 4, 6, 7, 4. Indices are 16-bit, so quad 16383 (vertices 65532 to 65535)
    // is the last that can be addressed. A larger count would wrap back to vertex 0.
    for (uint32_t q = 0; q < quads; ++q) {
        uint16_t base = uint16_t(q * 4);
        uint16_t* o = out + q * 6;
        o[0] = uint16_t(base + 1);
        o[1] = uint16_t(base + 2);
        o[2] = base;
        o[3] = uint16_t(base + 2);
        o[4] = uint16_t(base + 3);
        o[5] = base;
    }
}

// The three tables are indexed by channel number and must change together: a size is the component
// count times the type size, so 4 unsigned bytes make 4 and 4 floats make 16. A vertex with all
// six channels takes 60 bytes.
const int kVBOES2ChannelSizes[6] = {12, 12, 4, 8, 8, 16};
const int kVBOES2ChannelComponents[6] = {3, 3, 4, 2, 2, 4};
const uint32_t kVBOES2ChannelTypes[6] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT};

// 1 and 1024 both give 1024, and 1025 gives 2048. The addition would wrap near the top of 32 bits,
// so GetChunk rejects sizes above 0x7FFFFC00 before calling it.
uint32_t VBOES2RoundUpKB(uint32_t bytes) { return (bytes + 1023u) & ~1023u; }

}  // namespace

// --- GLES2VBO --------------------------------------------------------------------------------------

GLES2VBO::GLES2VBO() : m_VertexUsage(GL_STATIC_DRAW), m_IndexUsage(GL_STATIC_DRAW) {}

// Deletes GL buffers, so the object must be destroyed while its context is current.
GLES2VBO::~GLES2VBO() { ReleaseDeviceBuffers(); }

void GLES2VBO::UpdateVertexData(const VertexBufferData& buffer) {
    // Must be read before BufferAllVertexData, because growth is judged against the previous size
    // and not the size of the GL store. With 4000, 3000 and then 3500 bytes, the second update
    // reuses the store and the third reallocates it.
    uint32_t oldSize = m_VertexDataSize;
    BufferAllVertexData(buffer);
    std::copy(std::begin(buffer.streams), std::end(buffer.streams), m_Streams);
    UploadVertexBuffers(m_VertexDataSize > oldSize);
}

// Static data uses one buffer and dynamic data three, which MapVertexStream takes in turn. The
// branches handle the first upload, a change from static to dynamic (names 1 and 2 are added) and
// a change back (they are deleted).
void GLES2VBO::UploadVertexBuffers(bool reallocate) {
    bool dynamic = HasStreamWithMode(kStreamModeDynamic);
    int count = dynamic ? 3 : 1;
    int firstToGenerate = -1;
    if (m_VertexBuffers[0] == 0) {
        firstToGenerate = 0;
        reallocate = true;
    } else if (m_VertexBuffers[1] == 0 && dynamic) {
        firstToGenerate = 1;
        // New names have no store yet, and glBufferSubData cannot create one, so the loop below
        // has to take the glBufferData route for all the buffers.
        reallocate = true;
    } else if (m_VertexBuffers[1] != 0 && !dynamic) {
        VBOES2DeleteBuffer(m_VertexBuffers[1]);
        VBOES2DeleteBuffer(m_VertexBuffers[2]);
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Only small dynamic data outside threaded mode stays in client memory. In that case nothing
    // is uploaded and the CPU copy is what draws read.
    m_UseVertexBuffer = !dynamic || VBOES2UsesClientThreading() || m_VertexDataSize > kGLES2ClientVertexBytes;
    if (m_UseVertexBuffer) {
        if (firstToGenerate >= 0) gGL.glGenBuffers(GLsizei(count - firstToGenerate), &m_VertexBuffers[firstToGenerate]);
        // Every buffer receives the full data, so whichever one the rotation selects next also
        // holds the streams that are not being rewritten.
        for (int i = 0; i < count; ++i) {
            gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
            if (reallocate) {
                gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_VertexDataSize), m_VertexData, m_VertexUsage);
                VBOES2RecordAllocation(m_VertexBuffers[i], m_VertexDataSize, this);
            } else {
                gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_VertexDataSize), m_VertexData);
            }
            AddVertexUploadStats(m_VertexDataSize);
        }
        // A losable context keeps the copy: the reload after a loss uploads it again.
        if (!HasStreamWithMode(kStreamModeDynamic) && !HasStreamWithMode(kStreamModeWritePersist) &&
            !IsGfxContextLosable())
            FreeVertexData();
    }
    // While a buffer is bound, GL reads attribute pointers as offsets into it. Unbinding keeps
    // later client-memory draws correct.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
}

// The index array is borrowed, not copied. DrawVBO reads it for quads and for client-memory draws,
// and Recreate uploads from it again, so it must outlive those uses.
void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer) {
    m_IndexData = buffer.indices;
    m_IndexCount = buffer.count;
    UploadIndexBuffer();
    m_SourceIndices = static_cast<const uint16_t*>(buffer.indices);
}

void GLES2VBO::UploadIndexBuffer() {
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_UseIndexBuffer = !m_IndicesDynamic || VBOES2UsesClientThreading() || m_IndexCount > kGLES2ClientIndexCount;
    if (m_UseIndexBuffer) {
        // Indices are 16-bit, so 300 of them take 600 bytes. Null data gives size 0 and therefore
        // an empty store.
        int size = m_IndexData != nullptr ? int(m_IndexCount * 2) : 0;
        if (m_IndexBuffer == 0) gGL.glGenBuffers(1, &m_IndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, m_IndexData, m_IndexUsage);
        VBOES2RecordAllocation(m_IndexBuffer, uint64_t(size), this);
        AddIndexUploadStats(uint32_t(size));
        m_IndexBufferSize = size;
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        // Deleting also zeroes the name, and a zero m_IndexBuffer is how DrawVBO knows to read the
        // indices from client memory.
        VBOES2DeleteBuffer(m_IndexBuffer);
    }
}

void GLES2VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount) {
    // With an index buffer bound GL expects a byte offset, so the base is null; otherwise it is
    // the real array. Either way firstIndexByte counts bytes: 600 starts at index 300.
    const uint8_t* indices = static_cast<const uint8_t*>(m_IndexBuffer != 0 ? nullptr : m_IndexData) + firstIndexByte;
    uint32_t elementBuffer = m_IndexBuffer;
    // Kept per thread so that repeated quad draws reuse the allocation. Its contents last only
    // until the next quad draw on the same thread.
    thread_local std::vector<uint16_t> expanded;
    // ES has no quad primitive, so each group of four indices becomes two triangles. Ten indices
    // give 2 quads and 12 output indices, and the two left over are dropped.
    if (topology == kPrimitiveQuads) {
        uint32_t quads = indexCount / 4;
        indexCount = quads * 6;
        expanded.resize(size_t(quads) * 6 + 8);
        if (m_SourceIndices != nullptr && quads > 0)
            FillIndexBufferForQuads(
                expanded.data(), expanded.size() * 2,
                reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(m_SourceIndices) + firstIndexByte),
                quads);
        // The expanded list is in client memory, so the mesh's own index buffer must not be used,
        // or the pointer would be taken as an offset into it.
        elementBuffer = 0;
        indices = reinterpret_cast<const uint8_t*>(expanded.data());
    }
    uint32_t vertexBuffer = m_UseVertexBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    DrawVBOGLES(*this, vertexBuffer, elementBuffer, channels, indices, int(indexCount), int(topology),
                int(vertexCount));
}

// The indices always come from the caller's memory, hence element buffer 0. Only the vertices are
// taken from this object.
void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t drawVertexCount) {
    uint32_t vertexBuffer = m_UseVertexBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    DrawVBOGLES(*this, vertexBuffer, 0, channels, indices, int(indexCount), int(topology), int(drawVertexCount));
}

bool GLES2VBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    // Dynamic meshes step through buffers 0, 1, 2, 0, so new data goes into a buffer the latest
    // draws did not use and the driver need not wait for them. Draws after the unmap read the same
    // index.
    m_CurrentBuffer = HasStreamWithMode(kStreamModeDynamic) ? (m_CurrentBuffer + 1) % 3 : 0;
    const GLES2DeviceCaps& es2 = GetGLES2DeviceCaps();
    const GraphicsCaps& caps = GetGLESCaps();
    uint32_t offset = m_BufferedStreams[stream].offset;
    uint32_t size = m_BufferedStreams[stream].stride * m_VertexCount;
    // The plain map entry point can map only an entire buffer, so it is used just when one stream
    // fills it: offset 0, stride 32 and 100 vertices against 3200 bytes of data.
    bool whole = offset == 0 && size == m_VertexDataSize;
    auto mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(GetGLES2MapBufferEntry());
    bool canMap = (es2.hasMapBufferRange && gGlesExtensions->mapBufferRange != nullptr) ||
                  (whole && caps.gles.hasMapBuffer && mapBuffer != nullptr);
    // Falls back to writing into the CPU copy. UnmapVertexStream then uploads that copy if a
    // vertex buffer is in use.
    if (!m_UseVertexBuffer || !canMap || m_VertexBuffers[m_CurrentBuffer] == 0)
        return BufferedVBO::MapVertexStream(outData, stream);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* first = nullptr;
    if (es2.hasMapBufferRange && gGlesExtensions->mapBufferRange != nullptr) {
        // Invalidation lets the driver discard the old bytes instead of waiting for pending draws.
        // The mapped range is undefined afterwards, so the caller must write all of it.
        GLbitfield access =
            GL_MAP_WRITE_BIT_EXT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT_EXT : GL_MAP_INVALIDATE_RANGE_BIT_EXT);
        first = static_cast<uint8_t*>(gGlesExtensions->mapBufferRange(GL_ARRAY_BUFFER, offset, size, access));
    } else {
        uint8_t* p = static_cast<uint8_t*>(mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        first = p != nullptr ? p + offset : nullptr;
    }
    if (first == nullptr) return false;
    outData.buffer = first;
    outData.channelMask = m_BufferedStreams[stream].channelMask;
    outData.stride = m_BufferedStreams[stream].stride;
    outData.vertexCount = m_VertexCount;
    // The CPU copy would be out of date after the mapped write. Its absence is also what tells
    // UnmapVertexStream that GL memory was mapped, so this must happen on the mapped path only.
    FreeVertexData();
    m_IsStreamMapped[stream] = true;
    if (whole && caps.gles.hasMapBuffer) m_MappedWholeBuffer = true;
    return true;
}

void GLES2VBO::UnmapVertexStream(unsigned stream) {
    m_IsStreamMapped[stream] = false;
    // In client-memory mode the caller wrote into the array that draws read, so there is nothing
    // to upload.
    if (!m_UseVertexBuffer) return;
    const GLES2DeviceCaps& es2 = GetGLES2DeviceCaps();
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    bool mapped = (es2.hasMapBufferRange || (GetGLESCaps().gles.hasMapBuffer && m_MappedWholeBuffer)) &&
                  gGlesExtensions->unmapBuffer != nullptr && m_VertexData == nullptr;
    if (mapped) {
        gGlesExtensions->unmapBuffer(GL_ARRAY_BUFFER);
    } else if (m_VertexData != nullptr) {
        // Sends all the vertex data and not just the mapped stream, because after a rotation this
        // buffer may hold older contents for the other streams.
        gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_VertexDataSize), m_VertexData);
        AddVertexUploadStats(m_VertexDataSize);
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

// Lost means that a buffer should be in use but has no name. Data drawn from client memory is
// never reported as lost.
bool GLES2VBO::IsVertexBufferLost() const { return m_VertexBuffers[m_CurrentBuffer] == 0 && m_UseVertexBuffer; }
bool GLES2VBO::IsIndexBufferLost() const { return m_IndexBuffer == 0 && m_UseIndexBuffer; }

// Forgets the names without deleting them: after a context loss they no longer belong to this
// object. Client-memory vertices are dropped and the mode switched to buffers, so that
// IsVertexBufferLost turns true and the owner supplies its data again.
void GLES2VBO::MarkBuffersLost() {
    m_VertexBuffers[0] = m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    m_IndexBuffer = 0;
    if (!m_UseVertexBuffer) {
        FreeVertexData();
        m_UseVertexBuffer = true;
    }
    m_UseIndexBuffer = true;
    m_CurrentBuffer = 0;
}

void GLES2VBO::Recreate() {
    MarkBuffersLost();
    // Only a CPU copy can be uploaded again. Without one the buffer stays lost, so the owner sees
    // IsVertexBufferLost and supplies its data instead of drawing undefined contents.
    if (m_VertexDataSize > 0 && m_VertexData != nullptr) UploadVertexBuffers(true);
    // MarkBuffersLost leaves m_IndexBufferSize alone, so a non-zero size still shows that indices
    // had been uploaded before the loss.
    if (m_IndexBufferSize > 0 && m_IndexData != nullptr) UploadIndexBuffer();
}

void GLES2VBO::ReleaseDeviceBuffers() {
    // Every name still held goes, so a buffer whose dynamic stream went away leaks none.
    for (uint32_t& name : m_VertexBuffers) VBOES2DeleteBuffer(name);
    VBOES2DeleteBuffer(m_IndexBuffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// --- DynamicGLES2VBO -------------------------------------------------------------------------------

DynamicGLES2VBO::DynamicGLES2VBO() {
    // The starting block is a little under 8 KB. As requests are rounded up to whole kilobytes,
    // one of 7169 bytes or more asks for at least 8192 and already replaces it.
    m_ClientVertices = static_cast<uint8_t*>(VBOES2AllocAligned(8096));
    m_ClientVertexCapacity = 8096;
    m_ClientIndices = static_cast<uint8_t*>(VBOES2AllocAligned(4096));
    m_ClientIndexCapacity = 4096;
}

DynamicGLES2VBO::~DynamicGLES2VBO() {
    MORVA_FREE(MemoryLabel::DynamicGeometry, m_ClientVertices);
    MORVA_FREE(MemoryLabel::DynamicGeometry, m_ClientIndices);
    VBOES2DeleteBuffer(m_QuadIndexBuffer);
    if (m_QuadIndexData != nullptr) MORVA_FREE(MemoryLabel::DynamicGeometry, m_QuadIndexData);
}

// Never shrinks, and does not keep the old contents: the block is freed before the new one is
// allocated. Pointers from an earlier chunk are invalid once this has grown, which is why a chunk
// must be drawn before the next is requested.
void* DynamicGLES2VBO::GrowClientVertices(uint32_t size) {
    if (m_ClientVertexCapacity < size) {
        MORVA_FREE(MemoryLabel::DynamicGeometry, m_ClientVertices);
        m_ClientVertices = static_cast<uint8_t*>(VBOES2AllocAligned(size));
        m_ClientVertexCapacity = size;
    }
    return m_ClientVertices;
}

void* DynamicGLES2VBO::GrowClientIndices(uint32_t size) {
    if (m_ClientIndexCapacity < size) {
        MORVA_FREE(MemoryLabel::DynamicGeometry, m_ClientIndices);
        m_ClientIndices = static_cast<uint8_t*>(VBOES2AllocAligned(size));
        m_ClientIndexCapacity = size;
    }
    return m_ClientIndices;
}

// Lends memory for interleaved vertices and records the layout for the later steps. Channels 0, 2
// and 3 give a stride of 12 + 4 + 8 = 24, so 1000 vertices need 24000 bytes, rounded up to 24576.
bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                               void** outVertices, void** outIndices) {
    m_LendedChunk = true;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastRenderMode = chunkMode;
    uint32_t stride = 0;
    for (int c = 0; c < 6; ++c)
        if (channelMask & (1u << c)) stride += uint32_t(kVBOES2ChannelSizes[c]);
    m_LastChunkStride = stride;
    // Multiplied in 64 bits so that a huge vertex count is caught by the check below instead of
    // wrapping to a small size. A maximum of zero still reserves room for 8 vertices.
    uint64_t vbytes = uint64_t(stride) * (maxVertices != 0 ? maxVertices : 8);
    if (vbytes > 0x7FFFFC00ull) return false;  // beyond any 32-bit GL size
    *outVertices = GrowClientVertices(VBOES2RoundUpKB(uint32_t(vbytes)));
    // Strips and quads are drawn without caller indices, so for them outIndices is left unwritten
    // and must not be read.
    if (maxIndices != 0 && chunkMode != kDrawTriangleStrip && chunkMode != kDrawQuads) {
        uint64_t ibytes = uint64_t(maxIndices) * 2;
        if (ibytes > 0x7FFFFC00ull) return false;
        *outIndices = GrowClientIndices(VBOES2RoundUpKB(uint32_t(ibytes)));
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    bool unindexed = m_LastRenderMode == kDrawTriangleStrip || m_LastRenderMode == kDrawQuads;
    // A chunk with nothing to draw clears its channel mask, which DrawChunk takes as the signal to
    // return at once.
    if (actualVertices == 0 || (!unindexed && actualIndices == 0)) {
        m_LastChunkShaderChannelMask = 0;
        return;
    }
    // Walks the channels in the same order and with the same sizes as the stride sum in GetChunk,
    // so the two must stay in step. Channels 0, 2 and 3 start at bytes 0, 12 and 16.
    uint32_t offset = 0;
    for (int c = 0; c < 6; ++c) {
        if (m_LastChunkShaderChannelMask & (1u << c)) {
            m_ChannelPointers[c] = m_ClientVertices + offset;
            offset += uint32_t(kVBOES2ChannelSizes[c]);
        } else {
            m_ChannelPointers[c] = nullptr;
        }
    }
}

// Draws the released chunk and leaves its record as it was, so the same chunk can be drawn again,
// for instance with other channel assignments.
void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels) {
    uint32_t mask = m_LastChunkShaderChannelMask;
    if (mask == 0) return;
    int mode = m_LastRenderMode;
    uint32_t elementBuffer = 0;
    const void* indices = m_ClientIndices;
    if (mode == kDrawQuads) {
        // The quad pattern never changes, so it is built once, at 12 bytes a quad, and shared by
        // all later quad chunks. The CPU copy stays so that the GL buffer can be filled from it
        // whenever its name is zero.
        if (m_QuadIndexData == nullptr) {
            m_QuadIndexData =
                static_cast<uint16_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::DynamicGeometry, kGLES2MaxQuads * 12, 16));
            VBOES2FillQuadIndices(m_QuadIndexData, kGLES2MaxQuads);
        }
        if (m_QuadIndexBuffer == 0) {
            gGL.glGenBuffers(1, &m_QuadIndexBuffer);
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, kGLES2MaxQuads * 12, m_QuadIndexData, GL_STATIC_DRAW);
            VBOES2RecordAllocation(m_QuadIndexBuffer, kGLES2MaxQuads * 12, this);
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        elementBuffer = m_QuadIndexBuffer;
        indices = nullptr;
    }
    // Chunk vertices are in client memory, so no vertex buffer may be bound when the attribute
    // pointers are set.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    // Quads keep type 0 because they reach GL as triangles through the index pattern.
    int ffType = 0;
    if (mode == kDrawTriangleStrip || mode == kDrawIndexedTriangleStrip) ffType = 1;
    if (mode == kDrawIndexedLines) ffType = 3;
    if (mode == kDrawIndexedPoints) ffType = 5;
    // The primitive type and the vertex colour flag are inputs of draw preparation, so both must
    // be set before BeforeDrawCall brings the program up to date.
    if (gGlesState != nullptr) SetFFPrimitiveTypeGLES(*gGlesState, ffType);
    SetHasVertexColorGLES2((mask & (1u << kShaderChannelColor)) != 0);
    GfxDevice& device = GetRealGfxDevice();
    device.BeforeDrawCall(false);

    const void* pointers[6];
    int strides[6];
    for (int c = 0; c < 6; ++c) {
        pointers[c] = m_ChannelPointers[c];
        strides[c] = int(m_LastChunkStride);
    }
    // The last argument marks channels that the assignments ask for but the chunk lacks. A source
    // map of binary 1101 with a chunk mask of 0101 leaves 1000.
    SetupVertexAttributes(channels, pointers, strides, kVBOES2ChannelComponents, kVBOES2ChannelTypes,
                          channels.GetSourceMap() & ~mask);

    GLsizei indexCount = GLsizei(m_LastChunkIndices);
    int primitives = 0;
    const int64_t start = GetGfxStatsTicks();
    switch (mode) {
        case kDrawIndexedTriangles:
        // Indexed quads arrive with triangle indices already written by the caller, so they need
        // no expansion and are counted in threes.
        case kDrawIndexedQuads:
            gGL.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = indexCount / 3;
            break;
        case kDrawTriangleStrip:
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_LastChunkVertices));
            // After the first two vertices of a strip each further one adds a triangle: 10
            // vertices make 8.
            primitives = int(m_LastChunkVertices) - 2;
            break;
        case kDrawQuads: {
            // The shared index buffer holds 16380 quads: longer chunks are cut there.
            uint32_t quads = std::min<uint32_t>(m_LastChunkVertices / 4, kGLES2MaxQuads);
            // The null pointer is offset 0 in the bound quad index buffer. Ten vertices give 2
            // quads, hence 12 indices and 4 triangles.
            gGL.glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            primitives = int(quads * 2);
            break;
        }
        case kDrawIndexedTriangleStrip:
            gGL.glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = indexCount - 2;
            break;
        case kDrawIndexedLines:
            gGL.glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = indexCount / 2;
            break;
        case kDrawIndexedPoints:
            gGL.glDrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = indexCount;
            break;
        default:
            break;
    }
    GfxDeviceStats& stats = device.GetFrameStats();
    // The clock starts after state and attribute setup, so this time covers the GL draw call
    // alone.
    stats.drawTime += GetGfxStatsTicks() - start;
    stats.draw.calls += 1;
    stats.draw.tris += primitives;
    stats.draw.trisSent += primitives;
    stats.draw.verts += int32_t(m_LastChunkVertices);
}
