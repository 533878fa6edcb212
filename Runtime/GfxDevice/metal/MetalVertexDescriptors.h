#pragma once
// Vertex descriptors of the Metal device: which buffer, offset and format every program input reads,
// derived from a vertex layout and the program's channel assignments (texture-coordinate inputs
// redirected to positions or normals by texture generation) and cached for the device's life.
// Buffer indices: 0 the program's uniform block, 1..4 vertex streams 0..3, 5 the default attribute
// buffer (four floats 1.0), 6 the fog record.

#include <cstdint>
#include <map>

#include "Runtime/Meshes/VertexData.h"

namespace mtl {
class VertexDescriptor;
}
class ChannelAssigns;
class GfxDeviceMetal;

struct MetalVertexDescriptorEntry {
    mtl::VertexDescriptor* descriptor = nullptr;  // strong
    bool usesDefaultAttribute = false;
};

struct MetalVertexLayoutKey {
    uint32_t strideWord;
    int8_t channels[29];
    uint32_t channelWords[kVertexChannelCount];
    uint32_t positionMask;
    uint32_t normalMask;
};
struct MetalImmediateVertexKey {
    int32_t texCoordCount;
    uint32_t channelMask;
    uint32_t positionMask;
    uint32_t normalMask;
};
struct MetalVertexLayoutKeyLess {
    bool operator()(const MetalVertexLayoutKey& a, const MetalVertexLayoutKey& b) const;
};
struct MetalImmediateVertexKeyLess {
    bool operator()(const MetalImmediateVertexKey& a, const MetalImmediateVertexKey& b) const;
};

class MetalVertexDescriptorCache {
  public:
    ~MetalVertexDescriptorCache() { Clear(); }
    void Clear();
    size_t Size() const { return m_Layouts.size() + m_Immediate.size(); }
    std::map<MetalVertexLayoutKey, MetalVertexDescriptorEntry, MetalVertexLayoutKeyLess> m_Layouts;
    std::map<MetalImmediateVertexKey, MetalVertexDescriptorEntry, MetalImmediateVertexKeyLess> m_Immediate;
};

// The channel stream word of a channel: byte 0 stream, 1 offset, 2 format, 3 component count.
uint32_t MetalChannelStreamWord(const ChannelInfo& channel);
// The vertex format of a channel format and component count (0 when Metal has none).
uint64_t MetalVertexFormat(int format, int dimension);

const MetalVertexDescriptorEntry* GetVertexDescriptorForLayout(GfxDeviceMetal& device, const ChannelAssigns& channels,
                                                               const ChannelInfo* layout, uint32_t strideWord);
const MetalVertexDescriptorEntry* GetVertexDescriptorForStreams(GfxDeviceMetal& device, const ChannelAssigns& channels,
                                                                uint32_t channelMask);
const MetalVertexDescriptorEntry* GetImmediateVertexDescriptor(GfxDeviceMetal& device, int texCoordCount,
                                                               uint32_t channelMask);

// One collected immediate-mode vertex as the GPU reads it (76 bytes).
struct MetalImmediateVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[4][3];
};
static_assert(sizeof(MetalImmediateVertex) == 76, "immediate vertices are 76 bytes");
