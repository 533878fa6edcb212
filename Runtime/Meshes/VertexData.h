#pragma once
// VertexData: the vertex bytes of a mesh. Up to six channels (position, normal, colour, uv, uv2,
// tangent) live in up to four streams; offsets and strides are always recomputed from a channel mask,
// a vertex count and two static layout tables, never searched, so equal inputs give byte-identical
// layouts. The buffer is 32-byte aligned with 16 spare bytes, so vector kernels may read a full 16
// bytes at the last vertex.

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/StrideIterator.h"

// Channel index, also the bit index in every channel mask.
enum VertexChannel : int {
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelUV = 3,
    kVertexChannelUV2 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6
};

enum VertexChannelMask : uint32_t {
    kVertexChannelMaskPosition = 1u << kVertexChannelPosition,
    kVertexChannelMaskNormal = 1u << kVertexChannelNormal,
    kVertexChannelMaskColor = 1u << kVertexChannelColor,
    kVertexChannelMaskUV = 1u << kVertexChannelUV,
    kVertexChannelMaskUV2 = 1u << kVertexChannelUV2,
    kVertexChannelMaskTangent = 1u << kVertexChannelTangent,
    kVertexChannelMaskAll = 0x3Fu
};

// Format of one component of a channel.
enum ChannelFormat : uint8_t {
    kChannelFormatFloat = 0,
    kChannelFormatHalf = 1,
    kChannelFormatColor = 2,  // four colour bytes counted as one component
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

constexpr int kMaxVertexStreams = 4;
// A channel holds at most four components.
constexpr int kMaxChannelDimension = 4;

struct ChannelInfo {
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;  // 0: the channel is absent

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo& o) const {
        return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension;
    }
    bool operator!=(const ChannelInfo& o) const { return !(*this == o); }
    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(ChannelInfo) == 4, "a channel description is four bytes");

struct StreamInfo {
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;

    bool operator==(const StreamInfo& o) const {
        return channelMask == o.channelMask && offset == o.offset && frequency == o.frequency && stride == o.stride &&
               dividerOp == o.dividerOp;
    }
    bool operator!=(const StreamInfo& o) const { return !(*this == o); }
    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(StreamInfo) == 12, "a stream description is twelve bytes");

// The six channel descriptions and four stream descriptions a vertex buffer reads.
struct ChannelInfoArray {
    ChannelInfo channels[kVertexChannelCount];
    ChannelInfo& operator[](int i) { return channels[i]; }
    const ChannelInfo& operator[](int i) const { return channels[i]; }
};
struct StreamInfoArray {
    StreamInfo streams[kMaxVertexStreams];
    StreamInfo& operator[](int i) { return streams[i]; }
    const StreamInfo& operator[](int i) const { return streams[i]; }
};

// Which channels each stream may hold.
struct VertexStreamsLayout {
    uint32_t channelMasks[kMaxVertexStreams];
};

// (format, dimension) of each channel.
struct VertexChannelsLayout {
    struct Channel {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kVertexChannelCount];
};

class VertexData {
  public:
    static const VertexStreamsLayout SingleStreamLayout;
    static const VertexStreamsLayout SkinnedStreamLayout;
    static const VertexChannelsLayout FloatChannelLayout;
    static const VertexChannelsLayout HalfChannelLayout;
    static const VertexChannelsLayout ByteNormalChannelLayout;

    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes every description, the per-vertex size, the channel mask, the count and the data
    // size; neither the buffer nor its bytes are touched. False (everything cleared) when the layout
    // does not fit in 32-bit sizes.
    bool BuildLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                     const VertexChannelsLayout& channels);
    // Re-lays out the data, keeping (and converting) every channel present before and after for the
    // vertices that exist before and after. New channels and vertices are left as allocated.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    static void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                             const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                             const StreamInfo* dstStreams, uint8_t* dstData);
    void Swap(VertexData& other);
    // Frees the buffer; descriptions stay.
    void FreeData();

    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetBytesPerVertex() const { return m_BytesPerVertex; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetChannelOffset(int channel) const {
        return m_Streams[m_Channels[channel].stream].offset + m_Channels[channel].offset;
    }
    uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }
    // Address of the channel in vertex 0, null when absent or without a buffer.
    uint8_t* GetChannelPointer(int channel) const {
        if (!HasChannel(channel) || m_Data == nullptr) return nullptr;
        return m_Data + GetChannelOffset(channel);
    }

    // (pointer to the channel in vertex 0, stream stride); a null pointer when the channel is absent.
    // Reads the element as T: only for channels stored as Float (PackedColor for colours).
    template <class T>
    StrideIterator<T> MakeStrideIterator(int channel) const {
        uint8_t* p = GetChannelPointer(channel);
        return StrideIterator<T>(p, p != nullptr ? GetChannelStride(channel) : 0);
    }
    // One stride past the last vertex, null when absent.
    template <class T>
    T* GetChannelEnd(int channel) const {
        uint8_t* p = GetChannelPointer(channel);
        if (p == nullptr) return nullptr;
        return reinterpret_cast<T*>(p + size_t(m_VertexCount) * GetChannelStride(channel));
    }

    // The six (format, dimension) pairs in channel order.
    VertexChannelsLayout GetChannelFormats() const;
    // Each stream's mask holds no bit outside the layout's mask for that stream.
    bool StreamsFitLayout(const VertexStreamsLayout& layout) const;
    // Every present channel has exactly the layout's format and dimension.
    bool ChannelsMatchLayout(const VertexChannelsLayout& layout) const;

    // After a binary read: false when the stored descriptions or size were refused (the data is then
    // empty; the owner clears itself and reports).
    bool WasReadValid() const { return m_ReadValid; }

    static const char* GetTypeString() { return "VertexData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

  private:
    void Clear();
    void AllocateData(size_t size);

    ChannelInfo m_Channels[kVertexChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    uint64_t m_BytesPerVertex = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_ReadValid = true;
};

// Bytes per component of a format (0 for a value outside the table).
int GetChannelFormatSize(int format);
// Free forms of the layout queries.
VertexChannelsLayout GetChannelFormats(const VertexData& data);
bool StreamsFitLayout(const VertexData& data, const VertexStreamsLayout& layout);
bool ChannelsMatchLayout(const VertexData& data, const VertexChannelsLayout& layout);
