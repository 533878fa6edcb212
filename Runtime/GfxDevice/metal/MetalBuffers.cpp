/*
 * Allocates Metal buffers, hands out room in them for per-frame geometry, index lists and shader
 * constants, and encodes the draws that read them. Transient geometry follows one path: a frame
 * selects a slice, a reservation makes room, the CPU writes at the used mark, and a commit moves
 * the mark past the data. Static meshes keep one buffer per stream and one for indices, and borrow
 * the shared pool for lists built at draw time. Constants use a ring of four buffers, where a
 * block is laid out, filled, bound and copied forward. Draws are dropped when the device cannot
 * apply its state.
 */
#include "Runtime/GfxDevice/metal/MetalBuffers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalVertexDescriptors.h"
#include "platform/metal/Metal.h"

namespace {
// The process-wide shared index pool.
MetalChunkBuffer s_SharedIndexSlices[3];
// Points into s_SharedIndexSlices and owns nothing. It is null until a frame begins or a first
// chunk is acquired, and again once the pool is released.
MetalChunkBuffer* s_SharedIndexCurrent = nullptr;

// A full chunk of 64000 indices is 128000 bytes, so it fits in a first slice buffer of 131072
// bytes.
constexpr uint32_t kMaxSharedIndexChunkIndices = 64000;
constexpr uint64_t kMinSharedIndexSliceBytes = 131072;
constexpr uint64_t kImmediateVertexBytes = 76;

// Adding 63 and clearing the low six bits gives the next multiple of 64: 100 becomes 128, while 64
// and 0 stay as they are. Commit rounds the same way, so committing no more than was reserved
// stays within the capacity.
uint64_t MetalRoundUpTo64(uint64_t length) { return (length + 63) & ~uint64_t(63); }

// Metal has no quad primitive, so quads fall into the default with triangles. DrawVBO handles them
// before coming here by writing six indices per quad.
mtl::PrimitiveType MetalPrimitiveTypeForTopology(int topology) {
    switch (topology) {
        case kPrimitiveTriangleStripDeprecated:
            return mtl::PrimitiveTypeTriangleStrip;
        case kPrimitiveLines:
            return mtl::PrimitiveTypeLine;
        case kPrimitiveLineStrip:
            return mtl::PrimitiveTypeLineStrip;
        case kPrimitivePoints:
            return mtl::PrimitiveTypePoint;
        default:
            return mtl::PrimitiveTypeTriangle;
    }
}

// Lines and points are counted in tris too, because callers pass the primitive count of whatever
// topology they drew.
void AddMetalDrawStats(GfxDeviceMetal& device, int primitives, uint32_t vertices) {
    GfxDeviceStats::DrawGroup& draw = device.GetFrameStats().draw;
    ++draw.calls;
    draw.tris += primitives;
    draw.trisSent += primitives;
    draw.verts += int32_t(vertices);
}

mtl::RenderCommandEncoder* CurrentMetalEncoder() { return GetMetalModuleState().encoder; }
}  // namespace

// The caller owns the returned reference and gives it up with mtl::release. Null bytes ask for a
// buffer of that length with nothing copied in.
mtl::Buffer* MetalNewBuffer(const void* bytes, uint64_t length) {
    mtl::Device* device = GetMetalModuleState().device;
    return bytes != nullptr ? mtl::newBufferWithBytes(device, bytes, length, 0)
                            : mtl::newBufferWithLength(device, length, 0);
}

// Null contents are passed on as null instead of being offset, since null plus an offset would get
// past a caller's null test.
uint8_t* MetalBufferPointer(mtl::Buffer* buffer, uint64_t offset) {
    uint8_t* base = static_cast<uint8_t*>(mtl::contents(buffer));
    return base != nullptr ? base + offset : nullptr;
}

mtl::Buffer* MetalUpdateBuffer(mtl::Buffer* buffer, bool forceNew, const void* bytes, uint64_t length,
                               uint64_t* outActualLength) {
    // Just an exact length match keeps the buffer: going from 600 to 598 bytes makes a new one, so
    // the buffer's length keeps telling the size of the data. UpdateIndexData relies on that for
    // m_IndexByteLength.
    if (buffer != nullptr && !forceNew && mtl::length(buffer) == length) {
        if (bytes != nullptr && length > 0) std::memcpy(mtl::contents(buffer), bytes, size_t(length));
    } else {
        mtl::Buffer* made = MetalNewBuffer(bytes, length);
        mtl::release(buffer);
        buffer = made;
    }
    if (outActualLength != nullptr) *outActualLength = mtl::length(buffer);
    return buffer;
}

void MetalChunkBuffer::Reserve(uint64_t length) {
    // Old contents are not carried over and used may restart at 0, so callers read used after
    // reserving, not before. With capacity 4096 and used 4032, 100 bytes need 4032 + 128 = 4160,
    // so a 4160-byte buffer replaces the old one.
    uint64_t needed = used + MetalRoundUpTo64(length);
    if (needed <= capacity) return;
    mtl::release(buffer);
    buffer = MetalNewBuffer(nullptr, needed);
    capacity = needed;
    used = 0;
}

MetalChunkBuffer* BeginMetalChunkFrame(MetalChunkBuffer pool[3], int frame, int completedFrame) {
    // Frame 5 takes slice 2, last used by frame 2. If the completed frame is still 1, the capacity
    // drops to 0 and the next non-empty reservation replaces the buffer; with completed frame 2
    // the same memory is refilled from its start. The unsigned cast keeps the index within 0 to 2
    // for a negative frame too.
    MetalChunkBuffer& slice = pool[unsigned(frame) % 3];
    if (slice.frame > completedFrame) slice.capacity = 0;
    slice.frame = frame;
    slice.used = 0;
    return &slice;
}

void BeginSharedIndexPoolFrame(int frame, int completedFrame) {
    // Has to run at the start of a frame, before chunks are acquired; otherwise they keep being
    // appended to the previous frame's slice.
    s_SharedIndexCurrent = BeginMetalChunkFrame(s_SharedIndexSlices, frame, completedFrame);
}

// Returns a write pointer at the slice's used mark without advancing it. The caller fills the
// chunk, draws from slice.buffer at slice.used and then commits. A request for 100 indices yields
// 200 bytes, but 70000 is cut to 64000 indices, so outByteLength and not the requested count
// bounds what may be written.
uint16_t* AcquireSharedIndexChunk(uint32_t indexCount, uint32_t* outByteLength) {
    if (s_SharedIndexCurrent == nullptr) s_SharedIndexCurrent = &s_SharedIndexSlices[0];
    uint32_t byteLength = indexCount > kMaxSharedIndexChunkIndices ? kMaxSharedIndexChunkIndices * 2 : indexCount * 2;
    MetalChunkBuffer& slice = *s_SharedIndexCurrent;
    // A slice without a buffer starts with at least 131072 bytes, so small chunks can share it.
    // Later replacements go through Reserve, which applies no such minimum.
    if (slice.buffer == nullptr) {
        slice.buffer = MetalNewBuffer(nullptr, std::max<uint64_t>(byteLength, kMinSharedIndexSliceBytes));
        slice.capacity = mtl::length(slice.buffer);
        slice.used = 0;
    }
    slice.Reserve(byteLength);
    if (outByteLength != nullptr) *outByteLength = byteLength;
    return reinterpret_cast<uint16_t*>(MetalBufferPointer(slice.buffer, slice.used));
}

MetalChunkBuffer* GetSharedIndexPoolSlice() { return s_SharedIndexCurrent; }

void ReleaseSharedIndexPool() {
    // Resetting each slice also clears the released pointer, so a second call, at process exit for
    // instance, finds null buffers. The next acquire starts again at slice 0.
    for (MetalChunkBuffer& slice : s_SharedIndexSlices) {
        mtl::release(slice.buffer);
        slice = MetalChunkBuffer();
    }
    s_SharedIndexCurrent = nullptr;
}

namespace {
void SharedIndexPoolAtExit() { ReleaseSharedIndexPool(); }
// The pool outlives devices: its slices start empty and whatever buffers they hold go at process exit
// (a device's end has usually released them already, and releasing none is harmless).
[[maybe_unused]] const bool s_SharedIndexPoolStaticInit = [] {
    ReleaseSharedIndexPool();
    std::atexit(&SharedIndexPoolAtExit);
    return true;
}();
}  // namespace

int MetalPrimitiveCount(int topology, uint32_t n) {
    // Integer division drops incomplete primitives: 10 quad indices make 10 / 4 * 2 = 4 triangles.
    // Strips test n first, because subtracting 2 from an unsigned 1 would wrap to a huge number.
    switch (topology) {
        case kPrimitiveTriangles:
            return int(n / 3);
        case kPrimitiveTriangleStripDeprecated:
            return n >= 2 ? int(n - 2) : 0;
        case kPrimitiveQuads:
            return int(n / 4 * 2);
        case kPrimitiveLines:
            return int(n / 2);
        case kPrimitiveLineStrip:
            return n >= 1 ? int(n - 1) : 0;
        case kPrimitivePoints:
            return int(n);
        default:
            return 0;
    }
}

// --- Constant-buffer ring ------------------------------------------------------------------------
void MetalConstantBufferRing::Reset() {
    // Leaves the ring without buffers or contents pointer, so BeginFrame has to pick a buffer
    // before any stage data is written. The frame and completed-frame numbers are kept.
    for (mtl::Buffer*& buffer : m_Buffers) {
        mtl::release(buffer);
        buffer = nullptr;
    }
    std::fill(std::begin(m_LastUse), std::end(m_LastUse), 0);
    m_Current = 0;
    m_Contents = nullptr;
    m_BlockStart = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
    m_BlockSize = 0;
}

void MetalConstantBufferRing::BeginFrame(int frame) {
    // The frame number is stored first because NextBuffer stamps it on the buffer it picks.
    m_Frame = frame;
    NextBuffer();
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
    m_BlockSize = 0;
}

void MetalConstantBufferRing::NextBuffer() {
    // A buffer last used after the completed frame may still be read by the GPU, so it is
    // replaced, not rewritten. With last use 7 and completed frame 6 a new buffer is made; with
    // completed frame 7 the old one is reused.
    m_Current = (m_Current + 1) % 4;
    if (m_Buffers[m_Current] == nullptr || m_LastUse[m_Current] > m_CompletedFrame) {
        mtl::release(m_Buffers[m_Current]);
        m_Buffers[m_Current] = MetalNewBuffer(nullptr, kBufferSize);
        char label[32];
        std::snprintf(label, sizeof(label), "ConstBuffer_%i", m_Frame);
        mtl::setLabel(m_Buffers[m_Current], label);
    }
    m_LastUse[m_Current] = m_Frame;
    m_Contents = static_cast<uint8_t*>(mtl::contents(m_Buffers[m_Current]));
    m_BlockStart = 0;
}

void MetalConstantBufferRing::CloseBlock() {
    // Starts a new layout behind the current block, whose bytes stay untouched for draws bound to
    // it. The order is CloseBlock, AddStage per stage, FinishLayout, and then writes through
    // GetStageData.
    m_BlockStart += m_BlockSize;
    m_BlockSize = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
}

void MetalConstantBufferRing::AddStage(int shaderType, int size) {
    if (shaderType < 0 || shaderType >= 6) return;
    // Stages are packed in call order: sizes 96 and 48 get offsets 0 and 96, and FinishLayout
    // rounds the total of 144 up to 192.
    m_StageOffsets[shaderType] = m_BlockSize;
    m_BlockSize += size;
}

void MetalConstantBufferRing::FinishLayout() {
    m_BlockSize = (m_BlockSize + 63) & ~63;
    // A block may not straddle two buffers, because its stages are addressed from one start. If it
    // would end past 524288 bytes it moves whole to the next buffer; ending exactly there still
    // fits.
    if (m_BlockStart + m_BlockSize > kBufferSize) NextBuffer();
}

void MetalConstantBufferRing::CopyBlockForward() {
    // Runs after a draw's constants are bound. That draw still reads the old block, so the next
    // one gets its own copy to change, and values it does not set carry over. The size test also
    // covers a ring that has no buffer yet.
    if (m_BlockSize <= 0) return;
    // The old buffer stays alive while the ring moves on, so its block can be copied.
    mtl::Buffer* oldBuffer = mtl::retainAs(m_Buffers[m_Current]);
    const uint8_t* oldBlock = m_Contents + m_BlockStart;
    m_BlockStart += m_BlockSize;
    if (m_BlockStart + m_BlockSize > kBufferSize) NextBuffer();
    std::memmove(m_Contents + m_BlockStart, oldBlock, size_t(m_BlockSize));
    mtl::release(oldBuffer);
}

void MetalConstantBufferRing::BindStage(int shaderType, mtl::RenderCommandEncoder* encoder) {
    // Kind 1 is bound to the vertex stage with its own offset; any other kind goes to the fragment
    // stage with the offset recorded for kind 2.
    if (shaderType == 1)
        mtl::setVertexBuffer(encoder, m_Buffers[m_Current], uint64_t(m_BlockStart + m_StageOffsets[1]), 0);
    else
        mtl::setFragmentBuffer(encoder, m_Buffers[m_Current], uint64_t(m_BlockStart + m_StageOffsets[2]), 0);
}

// --- Static vertex buffers -----------------------------------------------------------------------
MetalVBO::~MetalVBO() { ReleaseDeviceBuffers(); }

void MetalVBO::ReleaseDeviceBuffers() {
    // The pointers are nulled so that the destructor can run this again after an explicit call
    // without releasing a buffer twice.
    for (mtl::Buffer*& buffer : m_StreamBuffers) {
        mtl::release(buffer);
        buffer = nullptr;
    }
    mtl::release(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void MetalVBO::UpdateVertexData(const VertexBufferData& data) {
    // Packs one stride byte per uploaded stream, stream 0 lowest: strides 12 and 8 give 12 + 8 *
    // 256 = 2060. A stream that is not uploaded leaves 0. BindForDraw finds the vertex descriptor
    // by this word, so it is rebuilt together with the buffers.
    m_StrideWord = 0;
    for (int stream = 0; stream < 4; ++stream) {
        m_Streams[stream] = data.streams[stream];
        uint64_t length = uint64_t(data.vertexCount) * data.streams[stream].stride;
        // A stream reaching past the record's bytes is not uploaded (it would read beyond them).
        if (length != 0 && data.buffer != nullptr && data.streams[stream].offset + length <= data.bufferSize) {
            m_StreamBuffers[stream] = MetalUpdateBuffer(m_StreamBuffers[stream], false,
                                                        data.buffer + data.streams[stream].offset, length, nullptr);
            AddVertexUploadStats(size_t(length));
            m_StrideWord |= (data.streams[stream].stride & 0xFF) << (8 * stream);
        } else {
            mtl::release(m_StreamBuffers[stream]);
            m_StreamBuffers[stream] = nullptr;
        }
    }
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    m_VertexCount = data.vertexCount;
}

void MetalVBO::UpdateIndexData(const IndexBufferData& data) {
    if (data.indices != nullptr && data.count != 0) {
        uint64_t actual = 0;
        m_IndexBuffer = MetalUpdateBuffer(m_IndexBuffer, false, data.indices, uint64_t(data.count) * 2, &actual);
        m_IndexByteLength = uint32_t(actual);
        AddIndexUploadStats(size_t(actual));
    } else {
        mtl::release(m_IndexBuffer);
        m_IndexBuffer = nullptr;
    }
}

bool MetalVBO::BindForDraw(const ChannelAssigns& channels) {
    for (int stream = 0; stream < 4; ++stream)
        if (m_StreamBuffers[stream] != nullptr) m_Device.BindVertexStreamBuffer(m_StreamBuffers[stream], 0, stream);
    // The descriptor depends on the shader's channel assignment, the mesh's channels and the
    // stride word. When none is found, ApplyMetalDrawState returns false and the caller skips its
    // draw.
    const MetalVertexDescriptorEntry* entry =
        GetVertexDescriptorForLayout(m_Device, channels, m_Channels, m_StrideWord);
    if (entry != nullptr && entry->usesDefaultAttribute) m_Device.BindDefaultAttributeBuffer();
    return m_Device.ApplyMetalDrawState(entry, channels);
}

void MetalVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount) {
    if (m_IndexByteLength == 0) return;
    if (m_StreamBuffers[0] == nullptr || m_IndexBuffer == nullptr) {
        PrintToConsole("metal: VB or IB is null\n");
        return;
    }
    if (!BindForDraw(channels)) return;
    // Fetched after BindForDraw, because applying the state passes through EnsureMetalRenderPass
    // and succeeds only with an encoder present.
    mtl::RenderCommandEncoder* encoder = CurrentMetalEncoder();
    int primitives;
    if (topology == kPrimitiveQuads) {
        uint32_t quadCount = indexCount / 4;
        uint32_t byteLength = 0;
        uint16_t* chunk = AcquireSharedIndexChunk(quadCount * 6, &byteLength);
        // The quads are read from the index buffer; never past its end.
        uint64_t available = firstIndexByte < m_IndexByteLength ? (m_IndexByteLength - firstIndexByte) / 8 : 0;
        quadCount = uint32_t(std::min<uint64_t>(quadCount, available));
        const uint16_t* quads = reinterpret_cast<const uint16_t*>(MetalBufferPointer(m_IndexBuffer, firstIndexByte));
        uint16_t* end = FillIndexBufferForQuads(chunk, byteLength, quads, quadCount);
        uint32_t written = uint32_t(end - chunk);
        MetalChunkBuffer& slice = *GetSharedIndexPoolSlice();
        mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangle, written, mtl::IndexTypeUInt16, slice.buffer,
                                   slice.used);
        // Has to follow the draw, which reads slice.used as its offset. The full chunk is
        // committed even if fewer indices were written.
        slice.Commit(byteLength);
        primitives = int(written / 6 * 2);
    } else {
        mtl::drawIndexedPrimitives(encoder, MetalPrimitiveTypeForTopology(topology), indexCount, mtl::IndexTypeUInt16,
                                   m_IndexBuffer, firstIndexByte);
        primitives = MetalPrimitiveCount(topology, indexCount);
    }
    AddMetalDrawStats(m_Device, primitives, vertexCount);
}

void MetalVBO::DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t drawVertexCount) {
    if (m_StreamBuffers[0] == nullptr) {
        PrintToConsole("metal: VB is null\n");
        return;
    }
    uint32_t byteLength = 0;
    // byteLength is already capped, so it sizes both the copy and the draw. If BindForDraw then
    // fails, nothing is committed and the next chunk reuses this room.
    uint16_t* chunk = AcquireSharedIndexChunk(indexCount, &byteLength);
    std::memcpy(chunk, indices, byteLength);
    if (!BindForDraw(channels)) return;
    MetalChunkBuffer& slice = *GetSharedIndexPoolSlice();
    mtl::drawIndexedPrimitives(CurrentMetalEncoder(), MetalPrimitiveTypeForTopology(topology), byteLength / 2,
                               mtl::IndexTypeUInt16, slice.buffer, slice.used);
    slice.Commit(byteLength);
    AddMetalDrawStats(m_Device, MetalPrimitiveCount(topology, indexCount), drawVertexCount);
}

bool MetalVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    if (stream >= 4 || m_StreamBuffers[stream] == nullptr) {
        PrintToConsole("metal: attempt to map null vertex buffer\n");
        return false;
    }
    // This is the buffer's own memory, so no copy back follows and unmapping does nothing.
    outData.buffer = static_cast<uint8_t*>(mtl::contents(m_StreamBuffers[stream]));
    outData.channelMask = m_Streams[stream].channelMask;
    outData.stride = m_Streams[stream].stride;
    outData.vertexCount = m_VertexCount;
    return true;
}

int MetalVBO::GetRuntimeMemorySize() const {
    // With 100 vertices, strides 12 and 8 and 600 index bytes the result is 600 + 100 * 20 = 2600.
    uint32_t strides = 0;
    for (int stream = 0; stream < 4; ++stream) strides += m_Streams[stream].stride;
    return int(m_IndexByteLength + m_VertexCount * strides);
}

// --- Dynamic chunks ------------------------------------------------------------------------------
DynamicMetalVBO::DynamicMetalVBO(GfxDeviceMetal& device, uint32_t vertexChunkSize, uint32_t indexChunkSize)
    : m_Device(device) {
    for (int i = 0; i < 3; ++i) {
        m_VertexSlices[i].buffer = MetalNewBuffer(nullptr, vertexChunkSize);
        m_VertexSlices[i].capacity = vertexChunkSize;
        m_IndexSlices[i].buffer = MetalNewBuffer(nullptr, indexChunkSize);
        m_IndexSlices[i].capacity = indexChunkSize;
    }
    // Selects the current slices, which GetChunk and DrawImmediate dereference without a null
    // test.
    BeginFrame(device.GetCurrentFrame());
}

DynamicMetalVBO::~DynamicMetalVBO() {
    for (int i = 0; i < 3; ++i) {
        mtl::release(m_VertexSlices[i].buffer);
        mtl::release(m_IndexSlices[i].buffer);
    }
    mtl::release(m_QuadIndexBuffer);
}

void DynamicMetalVBO::BeginFrame(int frame) {
    int completed = m_Device.GetCompletedFrame();
    m_CurrentVertexSlice = BeginMetalChunkFrame(m_VertexSlices, frame, completed);
    m_CurrentIndexSlice = BeginMetalChunkFrame(m_IndexSlices, frame, completed);
}

bool DynamicMetalVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                               void** outVertices, void** outIndices) {
    m_LendedChunk = true;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastRenderMode = chunkMode;
    uint32_t stride = 0;
    for (int channel = 0; channel < 6; ++channel)
        if ((channelMask & (1u << channel)) != 0) stride += uint32_t(GetDefaultChannelByteSize(channel));
    m_LastChunkStride = stride;
    uint64_t vertexBytes = uint64_t(stride) * (maxVertices != 0 ? maxVertices : 8);
    m_CurrentVertexSlice->Reserve(vertexBytes);
    // Saved because the commit in ReleaseChunk advances used. DrawChunk combines this offset with
    // the slice's buffer of that moment, so it has to run before BeginFrame or another reservation
    // changes the slice or its buffer.
    m_VertexOffset = uint32_t(m_CurrentVertexSlice->used);
    if (outVertices != nullptr) *outVertices = MetalBufferPointer(m_CurrentVertexSlice->buffer, m_VertexOffset);
    if (outIndices != nullptr) *outIndices = nullptr;
    // Plain strips and quads get a null index pointer: DrawChunk takes the vertices in order for
    // the first and the built-in quad list for the second.
    if (maxIndices != 0 && chunkMode != kDrawTriangleStrip && chunkMode != kDrawQuads) {
        m_CurrentIndexSlice->Reserve(uint64_t(maxIndices) * 2);
        m_IndexOffset = uint32_t(m_CurrentIndexSlice->used);
        if (outIndices != nullptr) *outIndices = MetalBufferPointer(m_CurrentIndexSlice->buffer, m_IndexOffset);
    }
    return true;
}

void DynamicMetalVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    bool unindexed = m_LastRenderMode == kDrawTriangleStrip || m_LastRenderMode == kDrawQuads;
    // Commits the amounts actually written, so a generous request wastes no room. An empty chunk
    // commits nothing and clears the channel mask, which makes DrawChunk return at once.
    if (actualVertices != 0 && (unindexed || actualIndices != 0)) {
        m_CurrentVertexSlice->Commit(uint64_t(actualVertices) * m_LastChunkStride);
        m_CurrentIndexSlice->Commit(uint64_t(actualIndices) * 2);
    } else {
        m_LastChunkShaderChannelMask = 0;
    }
}

void DynamicMetalVBO::BuildQuadIndexBuffer() {
    std::vector<uint16_t> indices(size_t(kQuadIndexBufferQuads) * 6);
    for (uint32_t quad = 0; quad < kQuadIndexBufferQuads; ++quad) {
        // Quad 1 starts at vertex 4 and gives 5, 6, 4 and 6, 7, 4. The last of the 16380 quads
        // ends at vertex 65519, which still fits in 16 bits.
        uint16_t v = uint16_t(quad * 4);
        uint16_t* out = &indices[size_t(quad) * 6];
        out[0] = uint16_t(v + 1), out[1] = uint16_t(v + 2), out[2] = v;
        out[3] = uint16_t(v + 2), out[4] = uint16_t(v + 3), out[5] = v;
    }
    m_QuadIndexBuffer = MetalUpdateBuffer(m_QuadIndexBuffer, false, indices.data(), indices.size() * 2, nullptr);
}

void DynamicMetalVBO::DrawChunk(const ChannelAssigns& channels) {
    if (m_LastChunkShaderChannelMask == 0) return;
    m_Device.BindVertexStreamBuffer(m_CurrentVertexSlice->buffer, m_VertexOffset, 0);
    const MetalVertexDescriptorEntry* entry =
        GetVertexDescriptorForStreams(m_Device, channels, m_LastChunkShaderChannelMask);
    if (entry != nullptr && entry->usesDefaultAttribute) m_Device.BindDefaultAttributeBuffer();
    if (!m_Device.ApplyMetalDrawState(entry, channels)) return;
    mtl::RenderCommandEncoder* encoder = CurrentMetalEncoder();
    uint32_t vertices = m_LastChunkVertices, indices = m_LastChunkIndices;
    mtl::Buffer* indexBuffer = m_CurrentIndexSlice->buffer;
    int primitives = 0;
    switch (m_LastRenderMode) {
        case kDrawTriangleStrip:
            mtl::drawPrimitives(encoder, mtl::PrimitiveTypeTriangleStrip, 0, vertices);
            primitives = vertices >= 2 ? int(vertices - 2) : 0;
            break;
        case kDrawQuads: {
            if (m_QuadIndexBuffer == nullptr) BuildQuadIndexBuffer();
            // The quad index buffer covers 16380 quads; more would read past it, so the draw is cut there.
            uint32_t quads = std::min(vertices / 4, kQuadIndexBufferQuads);
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangle, quads * 6, mtl::IndexTypeUInt16,
                                       m_QuadIndexBuffer, 0);
            primitives = int(quads * 2);
            break;
        }
        case kDrawIndexedTriangleStrip:
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangleStrip, indices, mtl::IndexTypeUInt16,
                                       indexBuffer, m_IndexOffset);
            primitives = indices >= 2 ? int(indices - 2) : 0;
            break;
        case kDrawIndexedLines:
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeLine, indices, mtl::IndexTypeUInt16, indexBuffer,
                                       m_IndexOffset);
            primitives = int(indices / 2);
            break;
        case kDrawIndexedPoints:
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypePoint, indices, mtl::IndexTypeUInt16, indexBuffer,
                                       m_IndexOffset);
            primitives = int(indices);
            break;
        case kDrawIndexedTriangles:
        // Both modes read three indices per triangle, so a list lent for indexed quads has to hold
        // triangles already.
        case kDrawIndexedQuads:
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangle, indices, mtl::IndexTypeUInt16, indexBuffer,
                                       m_IndexOffset);
            primitives = int(indices / 3);
            break;
        default:
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangle, indices, mtl::IndexTypeUInt16, indexBuffer,
                                       m_IndexOffset);
            break;
    }
    AddMetalDrawStats(m_Device, primitives, vertices);
}

void DynamicMetalVBO::DrawImmediate(int primitive, int texCoordCount, const ChannelAssigns& channels,
                                    uint32_t vertexCount, const void* vertices) {
    uint64_t length = uint64_t(vertexCount) * kImmediateVertexBytes;
    m_CurrentVertexSlice->Reserve(length);
    // Read after Reserve, which may have reset it, and before Commit, which moves it on; the copy
    // and the binding share this value. The caller's array must hold vertexCount * 76 bytes.
    uint64_t offset = m_CurrentVertexSlice->used;
    std::memcpy(MetalBufferPointer(m_CurrentVertexSlice->buffer, offset), vertices, size_t(length));
    m_CurrentVertexSlice->Commit(length);
    m_Device.BindVertexStreamBuffer(m_CurrentVertexSlice->buffer, offset, 0);
    const MetalVertexDescriptorEntry* entry =
        GetImmediateVertexDescriptor(m_Device, texCoordCount, channels.GetSourceMap());
    if (entry != nullptr && entry->usesDefaultAttribute) m_Device.BindDefaultAttributeBuffer();
    if (!m_Device.ApplyMetalDrawState(entry, channels)) return;
    mtl::RenderCommandEncoder* encoder = CurrentMetalEncoder();
    int primitives = 0;
    switch (primitive) {
        case kPrimitiveTriangles:
            mtl::drawPrimitives(encoder, mtl::PrimitiveTypeTriangle, 0, vertexCount);
            primitives = int(vertexCount / 3);
            break;
        case kPrimitiveTriangleStripDeprecated:
            mtl::drawPrimitives(encoder, mtl::PrimitiveTypeTriangleStrip, 0, vertexCount);
            primitives = vertexCount >= 2 ? int(vertexCount - 2) : 0;
            break;
        case kPrimitiveQuads: {
            if (m_QuadIndexBuffer == nullptr) BuildQuadIndexBuffer();
            uint32_t quads = std::min(vertexCount / 4, kQuadIndexBufferQuads);
            mtl::drawIndexedPrimitives(encoder, mtl::PrimitiveTypeTriangle, quads * 6, mtl::IndexTypeUInt16,
                                       m_QuadIndexBuffer, 0);
            primitives = int(quads * 2);
            break;
        }
        case kPrimitiveLines:
            mtl::drawPrimitives(encoder, mtl::PrimitiveTypeLine, 0, vertexCount);
            primitives = int(vertexCount / 2);
            break;
        default:
            break;
    }
    AddMetalDrawStats(m_Device, primitives, vertexCount);
}
