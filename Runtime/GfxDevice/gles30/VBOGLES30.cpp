/*
 * Feeds vertex and index data to OpenGL ES 3.0 and issues the draws. A mesh buffer keeps a CPU
 * copy of its accepted streams and indices beside GL buffers taken from a shared pool, so it can
 * bound draws, stage writes and refill the buffers after the context is lost. A dynamic buffer
 * lends out one chunk at a time: GetChunk, then ReleaseChunk, then DrawChunk, with small chunks
 * possibly staying in client memory. Both kinds of draw turn channel assignments into an attribute
 * table, apply it against a shared mirror of enabled attributes, draw, then mark the buffers used
 * so that later writes can avoid those the GPU may still read.
 */
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Vertex-input slot feeding attribute location i (slot 4 is not used).
constexpr int kVBOES3SlotOfLocation[kGLES3VertexAttributeCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};

// The shared attribute mirror counts in vertex-input slots; location i is slot kVBOES3SlotOfLocation[i].
uint32_t VBOES3LocationsToSlots(uint32_t locations) {
    // Locations 0 and 3 (mask 0x9) feed from slots 1 and 5, so the result is 0x22.
    uint32_t slots = 0;
    for (int i = 0; i < kGLES3VertexAttributeCount; ++i)
        if (locations & (1u << i)) slots |= 1u << kVBOES3SlotOfLocation[i];
    return slots;
}

// The inverse of VBOES3LocationsToSlots. Slot bits that no location maps to, such as 0 and 4, are
// dropped.
uint32_t VBOES3SlotsToLocations(uint32_t slots) {
    uint32_t locations = 0;
    for (int i = 0; i < kGLES3VertexAttributeCount; ++i)
        if (slots & (1u << kVBOES3SlotOfLocation[i])) locations |= 1u << i;
    return locations;
}

// Gives only the component type; the count comes from VBOES3Components. A format not listed is
// read as float.
GLenum VBOES3GLType(int format) {
    switch (format) {
        case kChannelFormatHalf:
            return GL_HALF_FLOAT;
        case kChannelFormatColor:
            return GL_UNSIGNED_BYTE;
        case kChannelFormatByte:
            return GL_BYTE;
        default:
            return GL_FLOAT;
    }
}

// Rounds up to a multiple of 64: 0 stays 0, 64 stays 64 and 65 becomes 128. The sum is 32-bit, so
// the argument must stay clear of the top of the range; chunk sizes do, because GetChunk caps
// them.
uint32_t VBOES3RoundUp64(uint32_t bytes) { return (bytes + 63u) & ~63u; }

// Primitives a draw of the topology makes from its index count.
int VBOES3Primitives(int topology, int indexCount) {
    // The divisions drop an incomplete last primitive, and the strips are held at 0 when there are
    // too few indices. For quads the division comes first: 7 indices make 7 / 4 * 2 = 2 triangles,
    // not 3.
    switch (topology) {
        case kPrimitiveTriangles:
            return indexCount / 3;
        case kPrimitiveTriangleStripDeprecated:
            return std::max(indexCount - 2, 0);
        case kPrimitiveQuads:
            return indexCount / 4 * 2;
        case kPrimitiveLines:
            return indexCount / 2;
        case kPrimitiveLineStrip:
            return std::max(indexCount - 1, 0);
        case kPrimitivePoints:
            return indexCount;
        default:
            return 0;
    }
}

// Texture-generation feeds of the fixed-function emulation: a unit generating from the position (or
// normal) reads it through its texture coordinate, location 3 + unit. Normal feeds come last and win.
template <class FeedFunction>
void VBOES3AddTexGenFeeds(uint32_t present, VertexAttributesGLES30& attributes, FeedFunction feed) {
    GfxDeviceGLES30* device = GetActiveGfxDeviceGLES30();
    if (device == nullptr) return;
    // With at most 8 units the highest location written is 3 + 7 = 10, the last one in
    // kVBOES3SlotOfLocation.
    int units = std::min(GetGLESCaps().maxTexCoords, 8);
    if (units < 1) return;
    for (int pass = 0; pass < 2; ++pass) {
        int channel = pass == 0 ? kShaderChannelVertex : kShaderChannelNormal;
        // A feed from a channel the vertex data lacks would point at bytes of something else, so
        // the whole pass is skipped.
        if (!(present & (1u << channel))) continue;
        bool any = pass == 0 ? device->IsPositionRequiredForTexGen() : device->IsNormalRequiredForTexGen();
        if (!any) continue;
        for (int unit = 0; unit < units; ++unit) {
            bool uses =
                pass == 0 ? device->IsPositionRequiredForTexGenUnit(unit) : device->IsNormalRequiredForTexGenUnit(unit);
            if (!uses) continue;
            feed(3 + unit, channel);
            // The location is enabled here even if the channel assignments left it off, and a feed
            // they did set is overwritten.
            attributes.enabledMask |= 1u << (3 + unit);
        }
    }
}

// Lines and points are counted in the triangle totals too, since the caller passes whatever
// primitive count the draw made.
void VBOES3AddStats(int primitives, int vertexCount) {
    GfxDeviceStats& stats = GetRealGfxDevice().GetFrameStats();
    stats.draw.calls += 1;
    stats.draw.tris += primitives;
    stats.draw.trisSent += primitives;
    stats.draw.verts += vertexCount;
}

// A format-2 channel is always four bytes.
uint8_t VBOES3Components(int format, int dimension) { return uint8_t(format == kChannelFormatColor ? 4 : dimension); }

}  // namespace

// --- Attribute set-up ----------------------------------------------------------------------------------

void SetHasVertexColorGLES30(bool hasColor) {
    if (gGlesState != nullptr) gGlesState->vertexColorPresent = hasColor;
}

void DisableAllVertexAttributesGLES30() { DisableAllVertexAttributes(); }

// Fills the table without touching GL state; ApplyVertexAttributesGLES30 does that. Only locations
// in enabledMask hold meaningful entries afterwards, because the others are not written.
void BuildVertexAttributesGLES30(const GLES3VBO& vbo, VertexAttributesGLES30& attributes,
                                 const ChannelAssigns& channels) {
    attributes.enabledMask = 0;
    uint32_t present = 0;
    // The union over all streams tells which channels really have data. A stream that
    // UpdateVertexData rejected adds nothing to it.
    for (unsigned s = 0; s < unsigned(kMaxVertexStreams); ++s) present |= vbo.GetStreamES3(s).channelMask;
    auto feed = [&](int location, int source) {
        const ChannelInfo& ch = vbo.GetChannel(source);
        // A stream number out of range falls back to stream 0, which keeps the lookups below
        // inside their arrays.
        unsigned stream = ch.stream < kMaxVertexStreams ? ch.stream : 0;
        const DataBufferGLES30* buffer = vbo.GetCurrentBuffer(stream);
        VertexAttributeGLES30& a = attributes.attributes[location];
        a.buffer = buffer != nullptr ? buffer->GetName() : 0;
        // With a buffer bound, GL takes the pointer argument as a byte offset into that buffer, so
        // the channel offset is passed as a pointer.
        a.pointer = reinterpret_cast<const void*>(uintptr_t(ch.offset));
        a.format = ch.format;
        a.components = VBOES3Components(ch.format, ch.dimension);
        a.stride = uint16_t(vbo.GetStreamES3(stream).stride);
    };
    const uint32_t targets = channels.GetTargetMap();
    for (int i = 0; i < kGLES3VertexAttributeCount; ++i) {
        int slot = kVBOES3SlotOfLocation[i];
        if (!(targets & (1u << slot))) continue;
        int source = channels.GetSourceForTarget(slot);
        // A target whose source channel is missing stays disabled, and the shader then reads the
        // constant current value of that attribute instead of an array.
        if (source < 0 || source >= kVertexChannelCount || !(present & (1u << source))) continue;
        feed(i, source);
        attributes.enabledMask |= 1u << i;
    }
    VBOES3AddTexGenFeeds(present, attributes, feed);
}

// Enables and disables only what differs from the shared mirror, but sets the pointer of each
// enabled location anew. The last buffer used stays bound to GL_ARRAY_BUFFER on return.
void ApplyVertexAttributesGLES30(const VertexAttributesGLES30& attributes) {
    uint32_t enabled = VBOES3SlotsToLocations(GetEnabledVertexAttributeSlots());
    // Makes the real binding agree with bound = 0 below. Otherwise an attribute with buffer 0
    // would skip the bind and pick up whatever buffer was bound before.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    uint32_t bound = 0;
    for (int i = 0; i < kGLES3VertexAttributeCount; ++i) {
        const uint32_t bit = 1u << i;
        if (attributes.enabledMask & bit) {
            const VertexAttributeGLES30& a = attributes.attributes[i];
            if (!(enabled & bit)) gGL.glEnableVertexAttribArray(GLuint(i));
            // glVertexAttribPointer records the buffer bound at the time of the call, so the bind
            // has to come first. Attributes that follow one another in the same buffer share one
            // bind.
            if (a.buffer != bound) {
                gGL.glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
                bound = a.buffer;
            }
            // Normalizing maps a color byte of 255 to 1.0 and a signed byte of 127 to 1.0.
            // Location 0 is exempt, so its byte values arrive as whole numbers.
            bool normalized = i > 0 && (a.format == kChannelFormatColor || a.format == kChannelFormatByte);
            gGL.glVertexAttribPointer(GLuint(i), a.components, VBOES3GLType(a.format), normalized ? GL_TRUE : GL_FALSE,
                                      a.stride, a.pointer);
        } else if (enabled & bit) {
            gGL.glDisableVertexAttribArray(GLuint(i));
        }
    }
    // The mirror has to match the GL enables just made, as the next call works out its changes
    // from it. It counts in slots, hence the conversion.
    SetEnabledVertexAttributeSlots(VBOES3LocationsToSlots(attributes.enabledMask));
}

// Shared by the mesh draws. The byte offset counts from the start of the index buffer, indices are
// 16-bit, and vertexCount goes only into the statistics.
void DrawIndexedGLES30(GLES3VBO& vbo, DataBufferGLES30* indexBuffer, const ChannelAssigns& channels, int topology,
                       int indexCount, uintptr_t byteOffset, int vertexCount) {
    uint32_t present = 0;
    for (unsigned s = 0; s < unsigned(kMaxVertexStreams); ++s) present |= vbo.GetStreamES3(s).channelMask;
    // Vertex color counts as present only if the color target is fed from the color channel itself
    // and some stream carries that channel. This and the primitive type are stored before
    // BeforeDrawCall runs.
    SetHasVertexColorGLES30(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                            (present & (1u << kShaderChannelColor)) != 0);
    if (gGlesState != nullptr) SetFFPrimitiveTypeGLES(*gGlesState, topology);
    GfxDevice& device = GetRealGfxDevice();
    device.BeforeDrawCall(false);
    VertexAttributesGLES30 attributes;
    BuildVertexAttributesGLES30(vbo, attributes, channels);
    ApplyVertexAttributesGLES30(attributes);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer != nullptr ? indexBuffer->GetName() : 0);
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    // A topology outside the table is drawn as triangles, though VBOES3Primitives counts no
    // primitives for a value it does not know.
    GLenum mode = topology >= 0 && topology < 6 ? kModes[topology] : GL_TRIANGLES;
    // The ticks enclose just the GL call, so attribute set-up is not part of drawTime.
    const int64_t start = GetGfxStatsTicks();
    gGL.glDrawElements(mode, GLsizei(indexCount), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(byteOffset));
    device.GetFrameStats().drawTime += GetGfxStatsTicks() - start;
    VBOES3AddStats(VBOES3Primitives(topology, indexCount), vertexCount);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The current buffer of each stream is marked, even one whose channels this draw did not read.
    // It errs towards treating a buffer as busy, which costs a spare buffer rather than a write
    // under a running draw.
    for (unsigned s = 0; s < unsigned(kMaxVertexStreams); ++s)
        if (DataBufferGLES30* b = vbo.GetCurrentBuffer(s)) b->MarkUsed();
    if (indexBuffer != nullptr) indexBuffer->MarkUsed();
}

// --- GLES3VBO --------------------------------------------------------------------------------------------

GLES3VBO::GLES3VBO() = default;

GLES3VBO::~GLES3VBO() { ReleaseBuffers(); }

// The stream's mode picks the kind of buffer asked of the pool. The result can be null, and
// callers have to check it.
DataBufferGLES30* GLES3VBO::AcquireStreamBuffer(unsigned stream, int size) const {
    int kind = m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertices : kDataBufferStaticVertices;
    return AcquireDataBuffer(GetDataBufferPool(), size, kind);
}

// The loop takes each slot by reference, so clearing it empties the array itself. After either
// path all slots are null and current is 0. Pass forget only when the GL context that owned the
// names is gone.
void GLES3VBO::FreeStreamBuffers(Stream& stream, bool forget) {
    for (DataBufferGLES30*& buffer : stream.buffers) {
        if (buffer == nullptr) continue;
        if (forget) {
            // Its name died with the context: the record goes without a GL call.
            buffer->ForgetGLBuffer();
            delete buffer;
        } else {
            buffer->Release();
        }
        buffer = nullptr;
    }
    stream.current = 0;
}

// Frees GL buffers and CPU copies but leaves the stream masks, strides and m_IndexCopy as they
// were. The pointers are cleared, so a second call does nothing.
void GLES3VBO::ReleaseBuffers() {
    if (m_IndexBuffer != nullptr) m_IndexBuffer->Release();
    m_IndexBuffer = nullptr;
    for (Stream& stream : m_StreamsES3) {
        FreeStreamBuffers(stream, false);
        if (stream.cpuCopy != nullptr) MORVA_FREE(MemoryLabel::VertexData, stream.cpuCopy);
        stream.cpuCopy = nullptr;
    }
}

void GLES3VBO::UpdateVertexData(const VertexBufferData& data) {
    for (Stream& stream : m_StreamsES3) {
        FreeStreamBuffers(stream, false);
        if (stream.cpuCopy != nullptr) MORVA_FREE(MemoryLabel::VertexData, stream.cpuCopy);
        // Resetting the record must follow the frees above, because it overwrites the pointers
        // they need.
        stream = Stream();
    }
    std::copy(std::begin(data.streams), std::end(data.streams), m_Streams);
    std::copy(std::begin(data.channels), std::end(data.channels), m_Channels);
    m_VertexCount = int32_t(std::min<uint32_t>(data.vertexCount, INT_MAX));
    for (unsigned s = 0; s < unsigned(kMaxVertexStreams); ++s) {
        const StreamInfo& in = data.streams[s];
        if (in.channelMask == 0) continue;
        // The product is taken in 64 bits: 100,000,000 vertices of 32 bytes are 3,200,000,000,
        // which is caught by the INT_MAX test below instead of wrapping in 32 bits.
        uint64_t size = uint64_t(data.vertexCount) * in.stride;
        if (size == 0) continue;
        if (size > uint64_t(INT_MAX)) {
            ErrorString("Vertex stream is too large for a GL buffer");
            continue;
        }
        Stream& stream = m_StreamsES3[s];
        // Mask and stride are set only once the size has passed, so a skipped stream offers no
        // channels to a draw.
        stream.channelMask = in.channelMask;
        stream.stride = in.stride;
        // This copy outlives the upload: MapVertexStream hands it out when it cannot map, and
        // Recreate refills the new buffer from it.
        stream.cpuCopy = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::VertexData, size_t(size), 16));
        // Bytes outside the data given are not read: such a stream starts zeroed.
        bool hasBytes = data.buffer != nullptr && uint64_t(in.offset) + size <= data.bufferSize;
        if (hasBytes)
            std::memcpy(stream.cpuCopy, data.buffer + in.offset, size_t(size));
        else
            std::memset(stream.cpuCopy, 0, size_t(size));
        stream.buffers[0] = AcquireStreamBuffer(s, int(size));
        // Without a GL buffer the CPU copy is still kept, so a later Recreate can try again.
        if (stream.buffers[0] == nullptr) continue;
        if (hasBytes) {
            stream.buffers[0]->AllocateStorage(int(size), stream.cpuCopy);
            AddVertexUploadStats(size_t(size));
        } else {
            stream.buffers[0]->ReallocateStorage(int(size));
        }
    }
}

// Replaces all indices, both in the GL buffer and in m_IndexCopy. A null index pointer counts as
// zero indices and empties the copy.
void GLES3VBO::UpdateIndexData(const IndexBufferData& data) {
    uint32_t count = data.indices != nullptr ? data.count : 0;
    // Indices take two bytes. The cap is INT_MAX with its lowest bit cleared, 2147483646, so the
    // size fits an int and never ends in half an index.
    int bytes = int(std::min<uint64_t>(uint64_t(count) * 2, uint64_t(INT_MAX) & ~1ull));
    int kind = m_IndicesDynamic ? kDataBufferDynamicIndices : kDataBufferStaticIndices;
    // A buffer the GPU may still read is replaced, not rewritten.
    if (m_IndexBuffer != nullptr && (m_IndexBuffer->IsInFlight() || m_IndexBuffer->GetKind() != kind)) {
        m_IndexBuffer->Release();
        m_IndexBuffer = nullptr;
    }
    if (m_IndexBuffer == nullptr) m_IndexBuffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kind);
    const uint16_t* indices = static_cast<const uint16_t*>(data.indices);
    // Copied before the null test below, since DrawVBO takes its bounds from the copy and Recreate
    // refills from it.
    m_IndexCopy.assign(indices, indices + bytes / 2);
    if (m_IndexBuffer == nullptr) return;
    m_IndexBuffer->AllocateStorage(bytes, m_IndexCopy.data());
    AddIndexUploadStats(size_t(bytes));
}

void GLES3VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount) {
    // Indices are read only inside the ones uploaded.
    size_t first = firstIndexByte / 2;
    // With 300 indices uploaded and firstIndexByte 480, first is 240 and 60 remain, so a request
    // for 96 is cut to 60. A start beyond the end leaves 0 and nothing is drawn.
    size_t available = first < m_IndexCopy.size() ? m_IndexCopy.size() - first : 0;
    indexCount = uint32_t(std::min<size_t>(indexCount, available));
    if (m_IndexBuffer == nullptr || indexCount == 0) return;
    if (topology != kPrimitiveQuads) {
        DrawIndexedGLES30(*this, m_IndexBuffer, channels, int(topology), int(indexCount), firstIndexByte,
                          int(vertexCount));
        return;
    }
    // GL ES has no quad primitive, so quads are rewritten as two triangles each. One or two
    // leftover indices are dropped, and the count is capped at kGLES3MaxQuads.
    uint32_t quads = std::min(indexCount / 4, kGLES3MaxQuads);
    if (quads == 0) return;
    // One scratch vector per thread keeps its capacity between draws, so repeated quad draws need
    // not allocate.
    thread_local std::vector<uint16_t> expanded;
    expanded.resize(size_t(quads) * 6);
    FillIndexBufferForQuads(expanded.data(), expanded.size() * 2, m_IndexCopy.data() + first, quads);
    // Six 16-bit indices per quad are 12 bytes, so 10 quads need 120.
    int bytes = int(quads * 12);
    DataBufferGLES30* buffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kDataBufferDynamicIndices);
    if (buffer == nullptr) return;
    buffer->AllocateStorage(bytes, expanded.data());
    // The byte offset is 0 here because the expansion already started at first. DrawIndexedGLES30
    // marks the temporary buffer used before it is released below.
    DrawIndexedGLES30(*this, buffer, channels, kPrimitiveTriangles, int(quads * 6), 0, int(vertexCount));
    buffer->Release();
}

// Draws with indices from the caller's memory, copied to a temporary buffer for this one draw. The
// vertex streams are those of this object, and m_IndexBuffer is neither used nor changed.
void GLES3VBO::DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                 uint32_t) {
    // The upper limit keeps indexCount * 2 within an int: 1073741823 indices are 2147483646 bytes.
    if (indices == nullptr || indexCount == 0 || indexCount > uint32_t(INT_MAX / 2)) return;
    int bytes = int(indexCount * 2);
    DataBufferGLES30* buffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kDataBufferDynamicIndices);
    if (buffer == nullptr) return;
    buffer->AllocateStorage(bytes, indices);
    // An empty or reversed range gives 0, which affects the statistics alone.
    int vertexCount = vertexRangeEnd > vertexRangeBegin ? int(vertexRangeEnd - vertexRangeBegin) : 0;
    DrawIndexedGLES30(*this, buffer, channels, int(topology), int(indexCount), 0, vertexCount);
    buffer->Release();
}

// For use after the GL context was lost. The old names mean nothing in the new context, so the
// records are dropped without GL calls and new buffers are filled from the CPU copies.
void GLES3VBO::Recreate() {
    if (m_IndexBuffer != nullptr) {
        m_IndexBuffer->ForgetGLBuffer();
        delete m_IndexBuffer;
        int kind = m_IndicesDynamic ? kDataBufferDynamicIndices : kDataBufferStaticIndices;
        int bytes = int(m_IndexCopy.size() * 2);
        m_IndexBuffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kind);
        if (m_IndexBuffer != nullptr) m_IndexBuffer->AllocateStorage(bytes, m_IndexCopy.data());
    }
    for (unsigned s = 0; s < unsigned(kMaxVertexStreams); ++s) {
        Stream& stream = m_StreamsES3[s];
        FreeStreamBuffers(stream, true);
        // The product fits an int for streams that UpdateVertexData accepted, since it checked the
        // same size in 64 bits.
        int size = m_VertexCount * int(stream.stride);
        if (size <= 0 || stream.cpuCopy == nullptr) continue;
        stream.buffers[0] = AcquireStreamBuffer(s, size);
        if (stream.buffers[0] != nullptr) stream.buffers[0]->AllocateStorage(size, stream.cpuCopy);
    }
}

// Lends write access to a whole stream. On true, the caller writes through out.buffer and then
// calls UnmapVertexStream, which ends the mapping or uploads the CPU copy.
bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned streamIndex) {
    if (streamIndex >= unsigned(kMaxVertexStreams)) return false;
    Stream& stream = m_StreamsES3[streamIndex];
    int size = m_VertexCount * int(stream.stride);
    if (size <= 0 || stream.cpuCopy == nullptr) return false;
    // A write never waits for the GPU: a buffer it may still read is left for the next of three.
    DataBufferGLES30* current = stream.buffers[stream.current];
    if (current != nullptr && current->IsInFlight()) {
        // Steps through the buffers in a ring, 0, 1, 2 and back to 0. A slot is filled the first
        // time it is reached, so a stream never rewritten while in flight keeps a single buffer.
        stream.current = (stream.current + 1) % 3;
        if (stream.buffers[stream.current] == nullptr)
            stream.buffers[stream.current] = AcquireStreamBuffer(streamIndex, size);
        current = stream.buffers[stream.current];
    }
    void* pointer = nullptr;
    if (GetGLESCaps().gles.mapBuffersOnUpdate && current != nullptr) {
        // A buffer fresh from the pool may not have storage yet, and GL can map only a range that
        // exists.
        current->EnsureStorage(size);
        // The invalidate flag discards the old contents, so the caller has to write the whole
        // stream and must not read from the pointer. The unsynchronized flag keeps the driver from
        // waiting for earlier draws.
        pointer = current->Map(0, size, GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
    }
    // Without a mapping (or when it failed) the CPU copy is written and uploaded on unmap.
    stream.mappedCopy = pointer == nullptr;
    if (pointer == nullptr) pointer = stream.cpuCopy;
    out.buffer = static_cast<uint8_t*>(pointer);
    out.channelMask = stream.channelMask;
    out.stride = stream.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    m_IsStreamMapped[streamIndex] = true;
    return true;
}

// Completes MapVertexStream. A call for a stream that is not mapped does nothing, so a repeated
// call is harmless.
void GLES3VBO::UnmapVertexStream(unsigned streamIndex) {
    if (streamIndex >= unsigned(kMaxVertexStreams) || !m_IsStreamMapped[streamIndex]) return;
    Stream& stream = m_StreamsES3[streamIndex];
    DataBufferGLES30* current = stream.buffers[stream.current];
    if (current != nullptr) {
        if (stream.mappedCopy) {
            // The CPU copy was the memory lent out, so it is uploaded whole. The upload statistics
            // count this path and not a direct mapping.
            current->AllocateStorage(m_VertexCount * int(stream.stride), stream.cpuCopy);
            AddVertexUploadStats(size_t(m_VertexCount) * stream.stride);
        } else
            current->Unmap();
    }
    stream.mappedCopy = false;
    m_IsStreamMapped[streamIndex] = false;
}

// Counts GL buffers, including those of the ring not current now, but not the CPU copies. The sum
// is 64-bit and capped at INT_MAX on return.
int GLES3VBO::GetRuntimeMemorySize() const {
    int64_t total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const Stream& stream : m_StreamsES3)
        for (const DataBufferGLES30* buffer : stream.buffers)
            if (buffer != nullptr) total += buffer->GetSize();
    return int(std::min<int64_t>(total, INT_MAX));
}

// Returns the GL name of a buffer that transform feedback can write stream 0 into, or 0 if the
// stream is empty or no buffer could be had. The buffer returned becomes the stream's current one,
// so later draws read the skinned vertices from it.
uint32_t GLES3VBO::GetSkinTargetBuffer() {
    Stream& stream = m_StreamsES3[0];
    int size = m_VertexCount * int(stream.stride);
    if (size <= 0) return 0;
    auto makeOutput = [&](DataBufferGLES30*& slot) {
        // A slot that already holds a transform feedback buffer is kept. One of another kind is
        // replaced, and its contents are not carried over.
        if (slot != nullptr && slot->GetKind() == kDataBufferTransformFeedback) return;
        if (slot != nullptr) slot->Release();
        slot = AcquireDataBuffer(GetDataBufferPool(), size, kDataBufferTransformFeedback);
        if (slot != nullptr) slot->EnsureStorage(size);
    };
    makeOutput(stream.buffers[stream.current]);
    // The output may still be read by an earlier draw, so the next buffer of the ring takes over,
    // converted in the same way if needed.
    if (stream.buffers[stream.current] != nullptr && stream.buffers[stream.current]->IsInFlight()) {
        stream.current = (stream.current + 1) % 3;
        makeOutput(stream.buffers[stream.current]);
    }
    DataBufferGLES30* target = stream.buffers[stream.current];
    if (target == nullptr) return 0;
    target->MarkWritten();
    return target->GetName();
}

// --- DynamicGLES3VBO -------------------------------------------------------------------------------------

DynamicGLES3VBO::~DynamicGLES3VBO() {
    ResetChunk();
    // The quad index buffer is shared by successive chunks and ResetChunk leaves it alone, so it
    // is released here.
    if (m_QuadIndexBuffer != nullptr) m_QuadIndexBuffer->Release();
    m_QuadIndexBuffer = nullptr;
}

// Ends the current chunk and gives back its buffers. GetChunk calls this first, so pointers from
// an earlier chunk are invalid once a new one is requested.
void DynamicGLES3VBO::ResetChunk() {
    // A chunk lent and never given back is still mapped.
    if (m_VertexBuffer != nullptr) {
        if (m_VertexMapped) m_VertexBuffer->Unmap();
        m_VertexBuffer->Release();
    }
    if (m_IndexBuffer != nullptr) {
        if (m_IndexMapped) m_IndexBuffer->Unmap();
        m_IndexBuffer->Release();
    }
    m_VertexBuffer = m_IndexBuffer = nullptr;
    m_VertexMapped = m_IndexMapped = false;
    // Zero vertices make DrawChunk return at once, so nothing is drawn between a reset and the
    // next ReleaseChunk.
    m_LastChunkVertices = m_LastChunkIndices = 0;
    m_LastRenderMode = 0;
    m_LastChunkShaderChannelMask = 0;
    m_LastChunkStride = 0;
    m_VertexBytes = m_IndexBytes = 0;
    // Clearing a vector keeps its capacity, so the next chunk of similar size can reuse the
    // memory.
    m_VertexStaging.clear();
    m_IndexStaging.clear();
    m_LendedChunk = false;
}

void DynamicGLES3VBO::Recreate() {
    // Buffers held here died with the context: their records go without GL calls.
    for (DataBufferGLES30** held : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer}) {
        if (*held == nullptr) continue;
        (*held)->ForgetGLBuffer();
        delete *held;
        *held = nullptr;
    }
    // The pointers are null by now and the flags are cleared too, so ResetChunk finds nothing to
    // unmap or release and only resets the counters.
    m_VertexMapped = m_IndexMapped = false;
    ResetChunk();
}

// Lends room for a chunk and records its layout for ReleaseChunk and DrawChunk. A side with zero
// bytes gets a null pointer. On false nothing is lent and the output pointers are left unwritten.
bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                               void** outVertices, void** outIndices) {
    ResetChunk();
    // Bits beyond the known channels are dropped before the stride is computed from the mask.
    channelMask &= (1u << kVertexChannelCount) - 1;
    uint32_t stride = GetDefaultVertexStride(channelMask);
    // Sizes are computed in 64 bits and rounded up to 64 bytes: 100 vertices of 24 bytes are 2400,
    // which becomes 2432.
    uint64_t vertexBytes = (uint64_t(maxVertices) * stride + 63) & ~63ull;
    uint64_t indexBytes = (uint64_t(maxIndices) * 2 + 63) & ~63ull;
    if (vertexBytes > 0x7FFFFC00ull || indexBytes > 0x7FFFFC00ull) return false;  // beyond any GL size
    m_VertexBytes = uint32_t(vertexBytes);
    m_IndexBytes = uint32_t(indexBytes);
    // With explicit flushing, only ranges passed to FlushMappedRange are sure to reach the buffer,
    // which is why ReleaseChunk flushes before it unmaps.
    const uint32_t mapAccess =
        GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;
    void* vertices = nullptr;
    void* indices = nullptr;
    // Where the driver carries out the calls on a thread of its own, a map waits for that thread; the chunk is written
    // to client memory instead and handed over with its data on release, which a small chunk does without waiting.
    if (GetGLESCaps().gles.mapBuffersOnUpdate && !ios::GLCallsGoThroughDriverThread()) {
        if (m_VertexBytes >= uint32_t(kGLES3ClientChunkBytes)) {
            m_VertexBuffer = AcquireDataBuffer(GetDataBufferPool(), int(m_VertexBytes), kDataBufferDynamicVertices);
            if (m_VertexBuffer != nullptr) vertices = m_VertexBuffer->Map(0, int(m_VertexBytes), mapAccess);
            // A failed mapping falls back to client memory, uploaded when the chunk is released.
            if (vertices == nullptr && m_VertexBuffer != nullptr) {
                m_VertexBuffer->Release();
                m_VertexBuffer = nullptr;
            }
            m_VertexMapped = vertices != nullptr;
        }
        // Decided apart from the vertices, so one chunk can have mapped vertices and indices in
        // client memory, or the reverse.
        if (m_IndexBytes >= uint32_t(kGLES3ClientChunkBytes)) {
            m_IndexBuffer = AcquireDataBuffer(GetDataBufferPool(), int(m_IndexBytes), kDataBufferDynamicIndices);
            if (m_IndexBuffer != nullptr) indices = m_IndexBuffer->Map(0, int(m_IndexBytes), mapAccess);
            if (indices == nullptr && m_IndexBuffer != nullptr) {
                m_IndexBuffer->Release();
                m_IndexBuffer = nullptr;
            }
            m_IndexMapped = indices != nullptr;
        }
    }
    if (vertices == nullptr && m_VertexBytes != 0) {
        m_VertexStaging.resize(m_VertexBytes);
        vertices = m_VertexStaging.data();
    }
    if (indices == nullptr && m_IndexBytes != 0) {
        // m_IndexBytes is a multiple of 64, so halving it into 16-bit elements loses nothing.
        m_IndexStaging.resize(m_IndexBytes / 2);
        indices = m_IndexStaging.data();
    }
    if (outVertices != nullptr) *outVertices = vertices;
    if (outIndices != nullptr) *outIndices = indices;
    m_LastRenderMode = chunkMode;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = stride;
    m_LendedChunk = true;
    return true;
}

void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    // Counts beyond the room asked for were never written there: they are cut to it.
    if (m_LastChunkStride != 0) actualVertices = std::min(actualVertices, m_VertexBytes / m_LastChunkStride);
    actualIndices = std::min(actualIndices, m_IndexBytes / 2);
    // Ten vertices of 24 bytes are 240, rounded to 256. The cap at m_VertexBytes also matters for
    // the upload below, which reads the rounded size from the staging vector and must not run past
    // its end.
    uint32_t vertexBytes = std::min(VBOES3RoundUp64(actualVertices * m_LastChunkStride), m_VertexBytes);
    uint32_t indexBytes = std::min(VBOES3RoundUp64(actualIndices * 2), m_IndexBytes);
    // A draw from client memory makes such a driver's thread wait and carries the draw out on this one: every chunk
    // goes into a buffer there.
    const uint32_t bufferedBytes = ios::GLCallsGoThroughDriverThread() ? 1u : uint32_t(kGLES3ClientChunkBytes);
    if (m_VertexMapped) {
        // Only the part actually written is flushed, and this has to happen while the buffer is
        // still mapped.
        if (vertexBytes > 0) m_VertexBuffer->FlushMappedRange(0, int(vertexBytes));
        m_VertexBuffer->Unmap();
        m_VertexMapped = false;
    } else if (actualVertices * m_LastChunkStride >= bufferedBytes) {
        // If no buffer can be had, m_VertexBuffer stays null and DrawChunk reads the staging
        // vector instead.
        m_VertexBuffer = AcquireDataBuffer(GetDataBufferPool(), int(vertexBytes), kDataBufferDynamicVertices);
        if (m_VertexBuffer != nullptr) m_VertexBuffer->Upload(0, int(vertexBytes), m_VertexStaging.data());
    }
    if (m_IndexMapped) {
        if (indexBytes > 0) m_IndexBuffer->FlushMappedRange(0, int(indexBytes));
        m_IndexBuffer->Unmap();
        m_IndexMapped = false;
    } else if (actualIndices * 2 >= bufferedBytes) {
        // The threshold is tested against the unrounded size, so a chunk without indices takes no
        // buffer even when the threshold is 1.
        m_IndexBuffer = AcquireDataBuffer(GetDataBufferPool(), int(indexBytes), kDataBufferDynamicIndices);
        if (m_IndexBuffer != nullptr) m_IndexBuffer->Upload(0, int(indexBytes), m_IndexStaging.data());
    }
    // Setting the counts is what makes the chunk drawable. It comes after the unmapping, as GL
    // rejects draws from a buffer that is still mapped in this way.
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    m_LendedChunk = false;
}

// Binds indices that turn consecutive groups of four vertices into two triangles. The pattern for
// fewer quads is the start of the one for more, so the buffer is rebuilt only when it is too
// small. The caller must cap quads at kGLES3MaxQuads to keep the indices within 16 bits.
void DynamicGLES3VBO::BindQuadIndexBuffer(uint32_t quads) {
    int bytes = int(quads * 12);
    if (m_QuadIndexBuffer == nullptr || m_QuadIndexBuffer->GetSize() < bytes) {
        std::vector<uint16_t> indices(size_t(quads) * 6);
        for (uint32_t k = 0; k < quads; ++k) {
            uint16_t b = uint16_t(k * 4);
            uint16_t* o = &indices[size_t(k) * 6];
            // Quad 1 starts at vertex 4 and gets 5, 6, 4 and 6, 7, 4: two triangles sharing the
            // edge from 4 to 6.
            o[0] = uint16_t(b + 1);
            o[1] = uint16_t(b + 2);
            o[2] = b;
            o[3] = uint16_t(b + 2);
            o[4] = uint16_t(b + 3);
            o[5] = b;
        }
        // A buffer that an earlier draw may still read is swapped for another rather than
        // overwritten.
        if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsInFlight()) {
            m_QuadIndexBuffer->Release();
            m_QuadIndexBuffer = nullptr;
        }
        if (m_QuadIndexBuffer == nullptr)
            m_QuadIndexBuffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kDataBufferStaticIndices);
        if (m_QuadIndexBuffer != nullptr) m_QuadIndexBuffer->AllocateStorage(bytes, indices.data());
    }
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer != nullptr ? m_QuadIndexBuffer->GetName() : 0);
}

// Draws the chunk last released, and may be called again for the same chunk, since counts and
// buffers stay until the next reset.
void DynamicGLES3VBO::DrawChunk(const ChannelAssigns& channels) {
    if (m_LastChunkVertices == 0) return;
    const uint32_t mask = m_LastChunkShaderChannelMask;
    const uint32_t stride = m_LastChunkStride;
    const uint32_t vertexBuffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetName() : 0;
    // With a buffer the base is null and the pointers become plain offsets. Without one they are
    // addresses in the staging vector, which must not change before the draw is issued.
    const uint8_t* base = m_VertexBuffer != nullptr ? nullptr : m_VertexStaging.data();
    uint32_t offsets[kVertexChannelCount] = {};
    for (int c = 0, offset = 0; c < kVertexChannelCount; ++c) {
        // Present channels are packed in ascending order. If 0 and 2 are present, channel 2 starts
        // right after channel 0; channel 1 gets that same offset, but its clear mask bit keeps it
        // from being fed.
        offsets[c] = uint32_t(offset);
        if (mask & (1u << c)) offset += GetDefaultChannelByteSize(c);
    }
    VertexAttributesGLES30 attributes;
    auto feed = [&](int location, int source) {
        VertexAttributeGLES30& a = attributes.attributes[location];
        a.buffer = vertexBuffer;
        a.pointer = base + offsets[source];
        a.format = uint8_t(GetDefaultChannelFormat(source));
        a.components = VBOES3Components(a.format, GetDefaultChannelDimension(source));
        a.stride = uint16_t(stride);
    };
    const uint32_t targets = channels.GetTargetMap();
    for (int i = 0; i < kGLES3VertexAttributeCount; ++i) {
        int slot = kVBOES3SlotOfLocation[i];
        if (!(targets & (1u << slot))) continue;
        int source = channels.GetSourceForTarget(slot);
        if (source < 0 || source >= kVertexChannelCount || !(mask & (1u << source))) continue;
        feed(i, source);
        attributes.enabledMask |= 1u << i;
    }
    VBOES3AddTexGenFeeds(mask, attributes, feed);

    const int mode = m_LastRenderMode;
    // These values follow the topology numbering that indexes kModes in DrawIndexedGLES30. Quads
    // keep 0 because they are drawn as triangles.
    int ffType = 0;
    if (mode == kDrawTriangleStrip || mode == kDrawIndexedTriangleStrip) ffType = 1;
    if (mode == kDrawIndexedLines) ffType = 3;
    if (mode == kDrawIndexedPoints) ffType = 5;
    if (gGlesState != nullptr) SetFFPrimitiveTypeGLES(*gGlesState, ffType);
    SetHasVertexColorGLES30(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                            (mask & (1u << kShaderChannelColor)) != 0);
    GfxDevice& device = GetRealGfxDevice();
    device.BeforeDrawCall(false);
    ApplyVertexAttributesGLES30(attributes);

    const void* indices = nullptr;
    bool boundIndices = false;
    if (m_IndexBuffer != nullptr) {
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer->GetName());
        boundIndices = true;
    } else {
        // Buffer 0 must be bound for GL to take the index pointer as a client address; with a
        // buffer bound it would be read as an offset.
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        indices = m_IndexStaging.empty() ? nullptr : m_IndexStaging.data();
    }
    const GLsizei indexCount = GLsizei(m_LastChunkIndices);
    const int vertexCount = int(m_LastChunkVertices);
    int primitives = 0;
    switch (mode) {
        case kDrawIndexedTriangles:
        case kDrawIndexedQuads:
            // Both modes draw the indices as a plain triangle list, so quads in this mode must
            // arrive as six indices each.
            gGL.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = indexCount / 3;
            break;
        case kDrawTriangleStrip:
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(vertexCount));
            primitives = std::max(vertexCount - 2, 0);
            break;
        case kDrawQuads: {
            // Quad k reads vertex 4k + 3: longer chunks are cut at the 16-bit bound instead of wrapping.
            uint32_t quads = std::min(m_LastChunkVertices / 4, kGLES3MaxQuads);
            if (quads == 0) break;
            BindQuadIndexBuffer(quads);
            gGL.glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            // Unbound here because boundIndices tells only of the chunk's own index buffer and may
            // be false.
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            if (m_QuadIndexBuffer != nullptr) m_QuadIndexBuffer->MarkUsed();
            primitives = int(quads * 2);
            break;
        }
        case kDrawIndexedTriangleStrip:
            gGL.glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
            primitives = std::max(int(indexCount) - 2, 0);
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
    if (boundIndices) gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Marked once the draw is issued, so the buffers count as used by the time ResetChunk releases
    // them.
    if (m_VertexBuffer != nullptr) m_VertexBuffer->MarkUsed();
    if (m_IndexBuffer != nullptr) m_IndexBuffer->MarkUsed();
    // Also reached when the switch drew nothing, for an unknown mode or fewer than four quad
    // vertices: a call and the vertices are counted, with zero primitives.
    VBOES3AddStats(primitives, vertexCount);
}
