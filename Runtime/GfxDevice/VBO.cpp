/*
 * Implements the parts of vertex buffers that need no graphics API: membership of the device's
 * list, the CPU copy of vertex streams, and the default interleaved layout. BufferVertexData packs
 * the chosen streams into one block and records where each begins; mapping and the pointer and
 * offset queries then work from those records. Stream modes must therefore be set before
 * buffering, since they decide what BufferAccessibleVertexData copies and whether a stream can be
 * mapped.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace {
constexpr size_t kBufferedVBOAlignment = 32;
// Added to every allocation, so even a layout without streams gets a non-null block.
constexpr uint32_t kBufferedVBOPadding = 16;

struct DefaultChannel {
    int byteSize;
    int format;
    int dimension;
};
// Indexed by channel number, so the rows must keep the channel order. All six channels together
// take 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes.
constexpr DefaultChannel kDefaultVBOChannels[kVertexChannelCount] = {
    {12, kChannelFormatFloat, 3}, {12, kChannelFormatFloat, 3}, {4, kChannelFormatColor, 1},
    {8, kChannelFormatFloat, 2},  {8, kChannelFormatFloat, 2},  {16, kChannelFormatFloat, 4}};
}  // namespace

// --- VBO ------------------------------------------------------------------------------------------

VBO::VBO() : m_Flag(false), m_IndicesDynamic(false) {
    prev = next = nullptr;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        m_Streams[s] = StreamInfo();
        m_StreamModes[s] = kStreamModeNoAccess;
        m_IsStreamMapped[s] = false;
    }
}

VBO::~VBO() { UnlinkFromList(); }

// Inserts just before head, which is the tail of a circular list; an empty list's head must point
// to itself. Unlinking first makes a second call move the buffer instead of corrupting its old
// neighbours. A null head just leaves it unlinked.
void VBO::LinkToList(GfxDevice::VBOListNode* head) {
    UnlinkFromList();
    if (head == nullptr) return;
    prev = head->prev;
    next = head;
    head->prev->next = this;
    head->prev = this;
}

void VBO::UnlinkFromList() {
    // A device that went first cleared the links of every buffer it still listed.
    if (prev != nullptr && next != nullptr) {
        prev->next = next;
        next->prev = prev;
    }
    // Cleared links make a repeated call harmless, such as the destructor's after an explicit
    // unlink.
    prev = next = nullptr;
}

// The mask test matters because a stream without channels still carries a mode.
bool VBO::HasStreamWithMode(int mode) const {
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamModes[s] == mode && m_Streams[s].channelMask != 0) return true;
    return false;
}

// --- BufferedVBO ----------------------------------------------------------------------------------

BufferedVBO::BufferedVBO() {}

BufferedVBO::~BufferedVBO() { FreeVertexData(); }

void BufferedVBO::BufferAllVertexData(const VertexBufferData& buffer) {
    const bool all[3] = {true, true, true};
    BufferVertexData(buffer, all);
}

void BufferedVBO::BufferAccessibleVertexData(const VertexBufferData& buffer) {
    // Indexed by stream mode: static streams are skipped, accessible and dynamic ones are copied.
    const bool accessible[3] = {false, true, true};
    BufferVertexData(buffer, accessible);
}

// Works in two passes, because the block's size is known only once every stream has been placed.
// Bytes are copied after the allocation.
void BufferedVBO::BufferVertexData(const VertexBufferData& buffer, const bool copyByMode[3]) {
    std::copy(std::begin(buffer.channels), std::end(buffer.channels), m_Channels);
    uint64_t length = 0;
    bool copy[kMaxVertexStreams] = {};
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        const StreamInfo& stream = buffer.streams[s];
        // Modes above 2 count as dynamic, which keeps the index inside copyByMode.
        const int mode = std::min<int>(m_StreamModes[s], 2);
        BufferedStream& out = m_BufferedStreams[s];
        if (copyByMode[mode] && stream.channelMask != 0) {
            out.channelMask = stream.channelMask;
            out.stride = stream.stride;
            out.offset = uint32_t(length);
            length += uint64_t(buffer.vertexCount) * stream.stride;
            // Rounds up to 16 so that each stream starts on a 16-byte boundary: 3 vertices of
            // stride 20 take 60 bytes, and the next stream starts at 64.
            length = (length + 15) & ~uint64_t(15);
            copy[s] = true;
        } else {
            // Clears what an earlier upload recorded, so a skipped stream reports no channels.
            out = BufferedStream();
        }
    }
    const uint32_t allocation = uint32_t(length) + kBufferedVBOPadding;
    // The block is reused only when the size matches exactly. Otherwise it is replaced, and
    // pointers handed out earlier become invalid.
    if (allocation != m_AllocatedSize || m_VertexData == nullptr) {
        FreeVertexData();
        m_VertexData =
            static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::VertexData, allocation, kBufferedVBOAlignment));
        m_AllocatedSize = allocation;
    }
    m_VertexDataSize = uint32_t(length);
    m_VertexCount = buffer.vertexCount;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (copy[s]) CopyStreamData(buffer, m_VertexData + m_BufferedStreams[s].offset, unsigned(s));
}

// Leaves the layout and vertex count in place. The zero size makes GetRuntimeMemorySize report 0.
void BufferedVBO::FreeVertexData() {
    if (m_VertexData != nullptr) MORVA_FREE(MemoryLabel::VertexData, m_VertexData);
    m_VertexData = nullptr;
    m_AllocatedSize = 0;
}

// Hands out a pointer into the CPU copy itself, so writes land there directly and unmapping has
// nothing to copy back. The pointer lasts until the block is freed or replaced.
bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    if (m_StreamModes[stream] == kStreamModeNoAccess || m_VertexData == nullptr) return false;
    const BufferedStream& s = m_BufferedStreams[stream];
    outData.buffer = m_VertexData + s.offset;
    outData.channelMask = s.channelMask;
    outData.stride = s.stride;
    outData.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream) { m_IsStreamMapped[stream] = false; }

uint8_t* BufferedVBO::GetStreamDataPointer(unsigned stream) const {
    if (m_VertexData == nullptr) return nullptr;
    return m_VertexData + m_BufferedStreams[stream].offset;
}

uint8_t* BufferedVBO::GetChannelDataPointer(int channel, uint32_t& outStride) const {
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_VertexData == nullptr) {
        outStride = 0;
        return nullptr;
    }
    // With the stream at 64 and the channel 12 bytes into the vertex, the first value is at 76 and
    // later ones follow at stride steps.
    const BufferedStream& s = m_BufferedStreams[info.stream];
    outStride = s.stride;
    return m_VertexData + s.offset + info.offset;
}

void BufferedVBO::GetChannelDataPointers(uint8_t* outPointers[kVertexChannelCount],
                                         uint32_t outStrides[kVertexChannelCount]) const {
    for (int c = 0; c < kVertexChannelCount; ++c) outPointers[c] = GetChannelDataPointer(c, outStrides[c]);
}

// Needs only the recorded layout, so it still answers after FreeVertexData. Offset 0 is also valid
// for a present channel; stride 0 is what marks an absent one.
void BufferedVBO::GetChannelOffsetsAndStrides(uint32_t outOffsets[kVertexChannelCount],
                                              uint32_t outStrides[kVertexChannelCount]) const {
    for (int c = 0; c < kVertexChannelCount; ++c) {
        const ChannelInfo& info = m_Channels[c];
        if (info.dimension == 0) {
            outOffsets[c] = 0;
            outStrides[c] = 0;
            continue;
        }
        const BufferedStream& s = m_BufferedStreams[info.stream];
        outOffsets[c] = s.offset + info.offset;
        outStrides[c] = s.stride;
    }
}

// --- Free functions -------------------------------------------------------------------------------

int GetDefaultChannelByteSize(int channel) { return kDefaultVBOChannels[channel].byteSize; }
int GetDefaultChannelFormat(int channel) { return kDefaultVBOChannels[channel].format; }
int GetDefaultChannelDimension(int channel) { return kDefaultVBOChannels[channel].dimension; }

// Mask 0x5 selects channels 0 and 2, giving 12 + 4 = 16 bytes.
uint32_t GetDefaultVertexStride(uint32_t channelMask) {
    uint32_t stride = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (channelMask & (1u << c)) stride += uint32_t(kDefaultVBOChannels[c].byteSize);
    return stride;
}

uint16_t* FillIndexBufferForQuads(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  uint32_t quadCount) {
    // One quad becomes six 16-bit indices, or 12 bytes, so a 30-byte destination takes two quads
    // even if three are given. The ranges must not overlap: six indices are written for four read,
    // which would overwrite quads not yet read.
    const size_t n = std::min<size_t>(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < n; ++q) {
        const uint16_t* quad = quads + q * 4;
        *destination++ = quad[0];
        *destination++ = quad[1];
        *destination++ = quad[2];
        *destination++ = quad[0];
        *destination++ = quad[2];
        *destination++ = quad[3];
    }
    return destination;
}

void CopyStreamData(const VertexBufferData& buffer, void* destination, unsigned stream) {
    const StreamInfo& s = buffer.streams[stream];
    // With no source, the destination keeps whatever bytes it had.
    if (buffer.buffer == nullptr) return;
    std::memcpy(destination, buffer.buffer + s.offset, size_t(buffer.vertexCount) * s.stride);
}
