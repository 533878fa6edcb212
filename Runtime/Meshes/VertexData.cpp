/*
 * Stores mesh vertices in one aligned buffer divided into up to kMaxVertexStreams streams, each
 * interleaving some of the channels. BuildLayout is the one place that computes offsets, strides
 * and the total size; Resize and the reading half of Transfer both go through it. Resize then
 * moves old contents over with CopyChannels, which also converts between formats. Transfer checks
 * stored masks and formats, rebuilds the layout from them and refuses data too short for it.
 */
#include "Runtime/Meshes/VertexData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/HalfFloat.h"

namespace {
constexpr size_t kVertexDataAlignment = 32;
// Spare bytes after the data so vector kernels may read a full 16 bytes at the last vertex.
constexpr size_t kVertexDataPadding = 16;

// Next multiple of 16, so 100 becomes 112 and 112 stays. BuildLayout keeps its position at least
// 64 below the 32-bit limit, so the narrowing loses nothing.
constexpr uint32_t RoundUp16(uint64_t v) { return uint32_t((v + 15) & ~uint64_t(15)); }
}  // namespace

// Everything interleaved in stream 0. Also used for old data that was stored without streams.
const VertexStreamsLayout VertexData::SingleStreamLayout = {{kVertexChannelMaskAll, 0, 0, 0}};
// Position, normal and tangent sit apart from the colour and UV channels, so the first stream can
// be rewritten without touching the second.
const VertexStreamsLayout VertexData::SkinnedStreamLayout = {
    {kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent,
     kVertexChannelMaskColor | kVertexChannelMaskUV | kVertexChannelMaskUV2, 0, 0}};

// One entry per channel, in channel bit order. With all channels present a vertex takes 12 + 12 +
// 4 + 8 + 8 + 16 = 60 bytes.
const VertexChannelsLayout VertexData::FloatChannelLayout = {{{kChannelFormatFloat, 3},
                                                              {kChannelFormatFloat, 3},
                                                              {kChannelFormatColor, 1},
                                                              {kChannelFormatFloat, 2},
                                                              {kChannelFormatFloat, 2},
                                                              {kChannelFormatFloat, 4}}};
// The second channel has four halves where the float layout has three floats, so its size stays a
// multiple of 4. A full vertex takes 40 bytes.
const VertexChannelsLayout VertexData::HalfChannelLayout = {{{kChannelFormatFloat, 3},
                                                             {kChannelFormatHalf, 4},
                                                             {kChannelFormatColor, 1},
                                                             {kChannelFormatHalf, 2},
                                                             {kChannelFormatHalf, 2},
                                                             {kChannelFormatHalf, 4}}};
// A full vertex takes 32 bytes: 12 for the first channel and 4 for each of the other five.
const VertexChannelsLayout VertexData::ByteNormalChannelLayout = {{{kChannelFormatFloat, 3},
                                                                   {kChannelFormatByte, 4},
                                                                   {kChannelFormatColor, 1},
                                                                   {kChannelFormatHalf, 2},
                                                                   {kChannelFormatHalf, 2},
                                                                   {kChannelFormatByte, 4}}};

// Size of one component in bytes. A colour counts as a single component of four bytes, which is
// why the layouts give it dimension 1. An unknown format gives 0, so it would add nothing to a
// stride.
int GetChannelFormatSize(int format) {
    switch (format) {
        case kChannelFormatFloat:
            return 4;
        case kChannelFormatHalf:
            return 2;
        case kChannelFormatColor:
            return 4;
        case kChannelFormatByte:
            return 1;
        default:
            return 0;
    }
}

VertexData::~VertexData() { FreeData(); }

// Overwrites m_Data without freeing it, so the caller must have freed or detached the old buffer.
// The padding is not part of m_DataSize, and the contents are not initialised here.
void VertexData::AllocateData(size_t size) {
    m_Data = static_cast<uint8_t*>(
        MORVA_MALLOC_ALIGNED(MemoryLabel::VertexData, size + kVertexDataPadding, kVertexDataAlignment));
}

// Resets the pointer, so a second call does nothing. The layout and m_DataSize stay as they were;
// Clear resets those too.
void VertexData::FreeData() {
    if (m_Data != nullptr) MORVA_FREE(MemoryLabel::VertexData, m_Data);
    m_Data = nullptr;
}

// Frees the buffer and returns to zero vertices without channels. m_ReadValid is left alone, so
// Transfer sets it after calling this.
void VertexData::Clear() {
    FreeData();
    for (ChannelInfo& c : m_Channels) c = ChannelInfo();
    for (StreamInfo& s : m_Streams) s = StreamInfo();
    m_BytesPerVertex = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Exchanges pointers and bookkeeping without copying vertices. A new member must be added here, or
// the two objects end up with mixed state.
void VertexData::Swap(VertexData& other) {
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_BytesPerVertex, other.m_BytesPerVertex);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_ReadValid, other.m_ReadValid);
}

// Computes where each requested channel lives, without touching the buffer unless it fails.
// Channels follow one another in bit order within a stream, and streams follow one another in the
// buffer. On failure it calls Clear, which frees m_Data, so callers that still need the old buffer
// detach it first.
bool VertexData::BuildLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                             const VertexChannelsLayout& channels) {
    m_CurrentChannels = 0;
    m_BytesPerVertex = 0;
    m_VertexCount = vertexCount;
    // 64-bit so a count read from a file cannot wrap the running position.
    uint64_t position = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A channel is placed only if it is both requested and assigned to this stream, so
        // requested channels that no stream lists are dropped.
        stream.channelMask = channelMask & streams.channelMasks[s] & kVertexChannelMaskAll;
        // An unused stream keeps its default values and takes no room.
        if (stream.channelMask == 0) continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c) {
            if ((stream.channelMask & (1u << c)) == 0) continue;
            ChannelInfo& info = m_Channels[c];
            info.stream = uint8_t(s);
            // Narrowed to a byte here; the stride check further down refuses any stream whose
            // offsets would not fit.
            info.offset = uint8_t(stride);
            info.format = channels.channels[c].format;
            info.dimension = channels.channels[c].dimension;
            stride += uint32_t(GetChannelFormatSize(info.format)) * info.dimension;
        }
        stream.stride = uint8_t(stride);
        // Each stream starts on a 16-byte boundary: after 3 vertices of 40 bytes, ending at 120,
        // the next one starts at 128.
        position = RoundUp16(position);
        stream.offset = uint32_t(position);
        // Widened before multiplying, since stride times count can exceed 32 bits.
        position += uint64_t(stride) * vertexCount;
        m_BytesPerVertex += stride;
        // The margin of 64 leaves room for rounding up the next stream's start without passing the
        // 32-bit limit.
        if (stride > 0xFF || position > uint64_t(UINT32_MAX) - 64) {
            // Only reachable with counts or descriptions read from a file; the caller refuses them.
            Clear();
            return false;
        }
    }
    // Channels not present get default values, so stale entries cannot make two equal layouts
    // compare as different in Resize.
    for (int c = 0; c < kVertexChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0) m_Channels[c] = ChannelInfo();
    // The end of the last stream, without rounding: one stream of stride 60 with 3 vertices gives
    // 180.
    m_DataSize = uint32_t(position);
    return true;
}

// Changes count, channels or formats while keeping what both layouts share. Channels newly added
// and vertices past the old count are not written here, so the caller must fill them. If the new
// size does not fit 32 bits, the old contents are freed and the object is left empty.
void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels) {
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    // BuildLayout overwrites both tables in place, so the old ones are copied first; CopyChannels
    // needs them to find the old values.
    std::copy(std::begin(m_Channels), std::end(m_Channels), oldChannels);
    std::copy(std::begin(m_Streams), std::end(m_Streams), oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;
    // Detached so that a Clear inside BuildLayout cannot free the buffer that is still to be
    // copied from.
    m_Data = nullptr;

    if (!BuildLayout(channelMask, vertexCount, streams, channels)) {
        ErrorString("Vertex data is too large for its 32-bit size");
        // Clear no longer knew this buffer, so it has to be freed here.
        if (oldData != nullptr) MORVA_FREE(MemoryLabel::VertexData, oldData);
        return;
    }
    // Stream offsets are part of the comparison. With one stream a new count keeps them equal, but
    // with two a new count usually moves the second stream, and its bytes must then be copied
    // channel by channel.
    const bool sameLayout = std::equal(std::begin(m_Channels), std::end(m_Channels), oldChannels) &&
                            std::equal(std::begin(m_Streams), std::end(m_Streams), oldStreams);
    if (oldData != nullptr && sameLayout) {
        // With equal offsets and strides each kept vertex stays at the same place, so the block
        // can grow or shrink as a whole.
        void* p = MORVA_REALLOC_ALIGNED(MemoryLabel::VertexData, oldData, size_t(m_DataSize) + kVertexDataPadding,
                                        kVertexDataAlignment);
        m_Data = static_cast<uint8_t*>(p != nullptr ? p : oldData);
        return;
    }
    AllocateData(m_DataSize);
    if (oldData != nullptr) {
        // Only vertices and channels found in both layouts are copied: going from 10 to 6 vertices
        // copies 6.
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldChannels, oldStreams, oldData,
                     m_Channels, m_Streams, m_Data);
        MORVA_FREE(MemoryLabel::VertexData, oldData);
    }
}

// Copies channel by channel between two layouts, converting formats where they differ. Source and
// destination must be separate buffers, and every channel in the mask must exist in both layouts.
// Dimensions may not exceed kMaxChannelDimension, because the conversions go through arrays of
// that size.
void VertexData::CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                              const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                              const StreamInfo* dstStreams, uint8_t* dstData) {
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if ((channelMask & (1u << c)) == 0) continue;
        const ChannelInfo& src = srcChannels[c];
        const ChannelInfo& dst = dstChannels[c];
        const StreamInfo& srcStream = srcStreams[src.stream];
        const StreamInfo& dstStream = dstStreams[dst.stream];
        const uint8_t* s = srcData + srcStream.offset + src.offset;
        uint8_t* d = dstData + dstStream.offset + dst.offset;
        const size_t srcStride = srcStream.stride;
        const size_t dstStride = dstStream.stride;
        // Components missing in the source end up as zero in the destination; extra source
        // components are dropped.
        const int common = std::min<int>(src.dimension, dst.dimension);

        if (src.format == dst.format) {
            // Dimensions agree in every layout the engine builds; a file's may not, so copy what both
            // have and zero the rest of the destination.
            const size_t componentSize = size_t(GetChannelFormatSize(src.format));
            const size_t copyBytes = componentSize * size_t(common);
            const size_t dstBytes = componentSize * dst.dimension;
            // A fixed size lets memcpy become a plain load and store in the common cases of three
            // floats, two floats and one colour.
            if (copyBytes == 12 && dstBytes == 12) {
                for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) std::memcpy(d, s, 12);
            } else if (copyBytes == 8 && dstBytes == 8) {
                for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) std::memcpy(d, s, 8);
            } else if (copyBytes == 4 && dstBytes == 4) {
                for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) std::memcpy(d, s, 4);
            } else {
                for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) {
                    // Two halves copied into four, for instance, take 4 bytes from the source and
                    // 4 bytes of zeros.
                    std::memcpy(d, s, copyBytes);
                    std::memset(d + copyBytes, 0, dstBytes - copyBytes);
                }
            }
        } else if (dst.format == kChannelFormatFloat && src.format == kChannelFormatHalf) {
            for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) {
                float out[kMaxChannelDimension] = {0, 0, 0, 0};
                for (int k = 0; k < common; ++k) {
                    uint16_t h;
                    // Read through memcpy because the source pointer is a byte position with no
                    // promised alignment.
                    std::memcpy(&h, s + 2 * k, 2);
                    out[k] = HalfToFloat(h);
                }
                // Writes the destination's dimension, not the common one, so the zeros set above
                // fill the rest.
                std::memcpy(d, out, sizeof(float) * dst.dimension);
            }
        } else if (dst.format == kChannelFormatFloat && src.format == kChannelFormatByte) {
            for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) {
                float out[kMaxChannelDimension] = {0, 0, 0, 0};
                // Maps 0..255 to -1..1: 0 gives -1, 255 gives 1 and 128 gives about 0.004.
                for (int k = 0; k < common; ++k) out[k] = float(s[k]) / 255.0f * 2.0f - 1.0f;
                std::memcpy(d, out, sizeof(float) * dst.dimension);
            }
        } else if (src.format == kChannelFormatFloat && dst.format == kChannelFormatHalf) {
            // The way back, for data rebuilt as floats (decompression) on a device that keeps halves.
            for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) {
                uint16_t out[kMaxChannelDimension] = {0, 0, 0, 0};
                for (int k = 0; k < common; ++k) {
                    float f;
                    std::memcpy(&f, s + 4 * k, 4);
                    out[k] = FloatToHalf(f);
                }
                std::memcpy(d, out, 2 * size_t(dst.dimension));
            }
        } else if (src.format == kChannelFormatFloat && dst.format == kChannelFormatByte) {
            for (uint32_t v = 0; v < vertexCount; ++v, s += srcStride, d += dstStride) {
                uint8_t out[kMaxChannelDimension] = {0, 0, 0, 0};
                for (int k = 0; k < common; ++k) {
                    float f;
                    std::memcpy(&f, s + 4 * k, 4);
                    // The reverse mapping with rounding: -1 gives 0, 1 gives 255 after the clamp,
                    // and 0 gives 128. Zero therefore does not come back exactly from a byte
                    // channel.
                    const float b = (f + 1.0f) * 0.5f * 255.0f + 0.5f;
                    // A NaN fails the comparison and becomes 0, which avoids converting a value
                    // outside the byte range.
                    out[k] = b >= 0.0f ? uint8_t(std::min(b, 255.0f)) : 0;
                }
                std::memcpy(d, out, size_t(dst.dimension));
            }
        } else {
            // Reached for half to byte, byte to half and anything between a colour and another
            // format. Logged once per channel, not per vertex.
            ErrorString("Unsupported conversion of vertex formats");
            // Zeros rather than whatever the new buffer held.
            const size_t dstBytes = size_t(GetChannelFormatSize(dst.format)) * dst.dimension;
            for (uint32_t v = 0; v < vertexCount; ++v, d += dstStride) std::memset(d, 0, dstBytes);
        }
    }
}

// Drops stream and offset and keeps what BuildLayout needs, so the result can be passed back to
// Resize or BuildLayout.
VertexChannelsLayout VertexData::GetChannelFormats() const {
    VertexChannelsLayout layout{};
    for (int c = 0; c < kVertexChannelCount; ++c) {
        layout.channels[c].format = m_Channels[c].format;
        layout.channels[c].dimension = m_Channels[c].dimension;
    }
    return layout;
}

// True if no channel sits in a stream where the layout does not want it. Channels the layout
// allows but the data lacks do not matter.
bool VertexData::StreamsFitLayout(const VertexStreamsLayout& layout) const {
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0) return false;
    return true;
}

bool VertexData::ChannelsMatchLayout(const VertexChannelsLayout& layout) const {
    for (int c = 0; c < kVertexChannelCount; ++c) {
        const ChannelInfo& info = m_Channels[c];
        // Channels the data does not have cannot disagree with the layout.
        if (info.dimension == 0) continue;
        if (info.format != layout.channels[c].format || info.dimension != layout.channels[c].dimension) return false;
    }
    return true;
}

VertexChannelsLayout GetChannelFormats(const VertexData& data) { return data.GetChannelFormats(); }
bool StreamsFitLayout(const VertexData& data, const VertexStreamsLayout& layout) {
    return data.StreamsFitLayout(layout);
}
bool ChannelsMatchLayout(const VertexData& data, const VertexChannelsLayout& layout) {
    return data.ChannelsMatchLayout(layout);
}

// --- Serialized form ---------------------------------------------------------------------------------

template <class TransferFunction>
void ChannelInfo::Transfer(TransferFunction& transfer) {
    // The order of these four calls is the stored order, so changing it changes the binary form.
    transfer.Transfer(stream, "stream");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(format, "format");
    transfer.Transfer(dimension, "dimension");
}

template <class TransferFunction>
void StreamInfo::Transfer(TransferFunction& transfer) {
    // The stored order differs from the order in memory: frequency comes last.
    transfer.Transfer(channelMask, "channelMask");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(stride, "stride");
    transfer.Transfer(dividerOp, "dividerOp");
    transfer.Transfer(frequency, "frequency");
}

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer) {
    // Vertex data holds no object references.
    if constexpr (TransferFunction::kIsRemapping) return;
    // Local copies, because the members must keep describing the old buffer until the stored
    // values have been checked.
    uint32_t currentChannels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    // Filled only for the writing side; a reader gets both arrays from the data.
    if constexpr (!TransferFunction::kIsReading) {
        channels.assign(std::begin(m_Channels), std::end(m_Channels));
        streams.assign(std::begin(m_Streams), std::end(m_Streams));
    }
    transfer.Transfer(currentChannels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");

    if constexpr (TransferFunction::kIsReading) {
        // A buffer of the same size is read into again (reloads, copies) instead of reallocated.
        uint8_t* previous = m_Data;
        // Saved now because BuildLayout replaces m_DataSize, and the old size decides later
        // whether the buffer can be reused.
        const uint32_t previousSize = m_DataSize;
        // Detached as in Resize: a failing BuildLayout calls Clear, which must not free the
        // previous buffer.
        m_Data = nullptr;
        m_ReadValid = true;
        if (channels.size() == kVertexChannelCount) std::copy(channels.begin(), channels.end(), m_Channels);
        // An array of any other length counts as no streams at all, which leads to the older
        // single-stream form below.
        if (streams.size() == kMaxVertexStreams)
            std::copy(streams.begin(), streams.end(), m_Streams);
        else
            for (StreamInfo& s : m_Streams) s = StreamInfo();

        // The stored offsets and strides are never trusted: the layout is rebuilt from the masks and
        // formats, and those are checked first.
        uint32_t streamMask = 0;
        bool valid = true;
        VertexStreamsLayout streamLayout{};
        for (int s = 0; s < kMaxVertexStreams; ++s) {
            const uint32_t mask = m_Streams[s].channelMask;
            // Refuses unknown channel bits and a channel claimed by two streams, since a channel
            // has room to record only one place.
            if ((mask & ~uint32_t(kVertexChannelMaskAll)) != 0 || (mask & streamMask) != 0) valid = false;
            streamMask |= mask;
            streamLayout.channelMasks[s] = mask;
        }
        bool built = false;
        if (valid && streamMask != 0) {
            const VertexChannelsLayout formats = GetChannelFormats();
            for (int c = 0; c < kVertexChannelCount; ++c) {
                if ((streamMask & (1u << c)) == 0) continue;
                // Only channels in use are checked. The limit on the dimension also protects the
                // fixed arrays in CopyChannels from a later conversion.
                if (formats.channels[c].format >= kChannelFormatCount || formats.channels[c].dimension == 0 ||
                    formats.channels[c].dimension > kMaxChannelDimension)
                    valid = false;
            }
            if (valid) built = BuildLayout(streamMask, vertexCount, streamLayout, formats);
        } else if (valid) {
            // Written before streams were stored: one float stream over the stored channel mask.
            if ((currentChannels & ~uint32_t(kVertexChannelMaskAll)) != 0)
                valid = false;
            else
                built = BuildLayout(currentChannels, vertexCount, SingleStreamLayout, FloatChannelLayout);
        }
        // Vertices without any channel take no bytes, so their count would be limited by nothing.
        if (built && m_BytesPerVertex == 0 && vertexCount != 0) valid = false;
        // What the rebuilt layout needs, to be compared with the number of bytes stored.
        const uint32_t requiredSize = built ? m_DataSize : 0;

        uint32_t dataSize = 0;
        transfer.TransferTypeless(&dataSize, "m_DataSize");
        // More bytes than needed are accepted, fewer are not: 3 vertices of 60 bytes need at least
        // 180.
        if (!valid || !built || dataSize < requiredSize) {
            // The byte transfer is still made for refused data, with no destination, so the
            // sequence of transfers stays the same.
            transfer.TransferTypelessData(dataSize, nullptr);
            // Handed back so that Clear frees it; without this the old buffer would leak.
            m_Data = previous;
            Clear();
            m_ReadValid = false;
            return;
        }
        // The stored size replaces the computed one, so it always matches the buffer and the bytes
        // read into it, including any surplus.
        m_DataSize = dataSize;
        // Reuse needs exactly the same size; a larger old buffer is freed and replaced.
        if (previous != nullptr && previousSize == dataSize) {
            m_Data = previous;
        } else {
            if (previous != nullptr) MORVA_FREE(MemoryLabel::VertexData, previous);
            AllocateData(m_DataSize);
        }
        // No bytes: nothing to read (a reader before its first block has no position to copy from).
        transfer.TransferTypelessData(dataSize, dataSize != 0 ? m_Data : nullptr);
    } else {
        // Without a buffer a size of 0 is written, whatever the layout says, so the size never
        // promises bytes that do not follow.
        uint32_t dataSize = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&dataSize, "m_DataSize");
        transfer.TransferTypelessData(dataSize, m_Data);
    }
}

// The template body is only visible in this source, so each transfer type used elsewhere needs its
// own instantiation here or it will not link.
template void VertexData::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void VertexData::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void VertexData::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void VertexData::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
