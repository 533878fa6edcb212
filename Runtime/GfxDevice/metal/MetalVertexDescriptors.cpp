/*
 * Builds Metal vertex descriptors from vertex layouts and channel assignments, and reuses them by
 * key. A channel mask is first turned into a packed single-stream layout and then takes the same
 * path as an explicit layout; immediate-mode vertices have a key and map of their own, because
 * their memory layout is fixed. Both keys carry the device's texture generation masks, since the
 * builders ask the device again which units need positions or normals, so that state must not
 * change between making a key and building from it. Returned pointers refer to entries inside the
 * device's cache and are invalid after Clear.
 */
#include "Runtime/GfxDevice/metal/MetalVertexDescriptors.h"

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "platform/metal/Metal.h"

namespace {
constexpr uint32_t kMetalDefaultChannelWord = 0x04000004;  // stream 4, offset 0, float, 4 components
// Slots 1 to 12 and 13 to 28 are alternative input sets: a descriptor is built from one range or
// the other, not from both.
constexpr int kMetalFirstFixedSlot = 1, kMetalLastFixedSlot = 12;
constexpr int kMetalFirstTexCoordSlot = 5;
constexpr int kMetalFirstGenericSlot = 13, kMetalLastGenericSlot = 28;

// The caller owns the returned reference and has to release it or hand it to a cache entry.
template <class T>
T* MetalNewDescriptorObject(const mtl::Class* cls) {
    return static_cast<T*>(mtl::allocInit(cls));
}
}  // namespace

// Compares member by member, so the padding after the 29 channel bytes has no influence. The
// memcmp order of channelWords is by bytes rather than by value, which is enough for a map: it
// only has to be consistent.
bool MetalVertexLayoutKeyLess::operator()(const MetalVertexLayoutKey& a, const MetalVertexLayoutKey& b) const {
    if (a.strideWord != b.strideWord) return a.strideWord < b.strideWord;
    if (int c = std::memcmp(a.channels, b.channels, sizeof(a.channels))) return c < 0;
    if (int c = std::memcmp(a.channelWords, b.channelWords, sizeof(a.channelWords))) return c < 0;
    if (a.positionMask != b.positionMask) return a.positionMask < b.positionMask;
    return a.normalMask < b.normalMask;
}

bool MetalImmediateVertexKeyLess::operator()(const MetalImmediateVertexKey& a, const MetalImmediateVertexKey& b) const {
    if (a.texCoordCount != b.texCoordCount) return a.texCoordCount < b.texCoordCount;
    if (a.channelMask != b.channelMask) return a.channelMask < b.channelMask;
    if (a.positionMask != b.positionMask) return a.positionMask < b.positionMask;
    return a.normalMask < b.normalMask;
}

// The maps hold raw pointers, so the descriptors must be released before the entries that name
// them are erased.
void MetalVertexDescriptorCache::Clear() {
    for (auto& entry : m_Layouts) mtl::release(entry.second.descriptor);
    for (auto& entry : m_Immediate) mtl::release(entry.second.descriptor);
    m_Layouts.clear();
    m_Immediate.clear();
}

// Stream 1, offset 12, format 2 and 4 components give 0x04020C01. The descriptor builder takes the
// word apart with the same shifts.
uint32_t MetalChannelStreamWord(const ChannelInfo& channel) {
    return uint32_t(channel.stream) | uint32_t(channel.offset) << 8 | uint32_t(channel.format) << 16 |
           uint32_t(channel.dimension) << 24;
}

// Three floats give 30, the value the immediate path passes directly. A single half or a single
// byte has no format and gives 0, while a colour gives 9 whatever its dimension.
uint64_t MetalVertexFormat(int format, int dimension) {
    switch (format) {
        case kChannelFormatFloat:
            return dimension >= 1 && dimension <= 4 ? uint64_t(27 + dimension) : 0;
        case kChannelFormatHalf:
            return dimension >= 2 && dimension <= 4 ? uint64_t(23 + dimension) : 0;
        case kChannelFormatColor:
            return 9;
        case kChannelFormatByte:
            return dimension >= 2 && dimension <= 4 ? uint64_t(dimension - 1) : 0;
        default:
            return 0;
    }
}

namespace {
MetalVertexDescriptorEntry BuildMetalLayoutDescriptor(GfxDeviceMetal& device, const MetalVertexLayoutKey& key) {
    const MetalClasses& classes = GetMetalClasses();
    MetalVertexDescriptorEntry entry;
    entry.descriptor = MetalNewDescriptorObject<mtl::VertexDescriptor>(classes.vertexDescriptor);
    // One slot from 1 to 12 fed by a source from 0 to 5 is enough to select the fixed range; slots
    // 13 to 28 are then ignored.
    bool fixed = false;
    for (int slot = kMetalFirstFixedSlot; slot <= kMetalLastFixedSlot; ++slot)
        if (key.channels[slot] >= 0 && key.channels[slot] < 6) fixed = true;
    int first = fixed ? kMetalFirstFixedSlot : kMetalFirstGenericSlot;
    int last = fixed ? kMetalLastFixedSlot : kMetalLastGenericSlot;
    bool streamUsed[5] = {};
    int nextAttribute = 0;
    for (int slot = first; slot <= last; ++slot) {
        int channel = key.channels[slot];
        if (fixed && slot >= kMetalFirstTexCoordSlot) {
            int unit = slot - kMetalFirstTexCoordSlot;
            // Texture generation overrides the assigned source, and also supplies one where the
            // slot has none, so this test has to come before the skip. Slot 7 is unit 2; if a unit
            // needs both, the position wins.
            if (device.IsPositionRequiredForTexGenUnit(unit))
                channel = kVertexChannelPosition;
            else if (device.IsNormalRequiredForTexGenUnit(unit))
                channel = kVertexChannelNormal;
            else if (channel < 0)
                continue;
        } else if (channel < 0) {
            continue;
        }
        uint32_t word = channel >= 0 && channel < kVertexChannelCount ? key.channelWords[channel] : 0;
        // An input whose channel has no components in the layout still needs something to read, so
        // it is pointed at the default attribute buffer. The flag records that this descriptor
        // uses that buffer.
        if (channel < 0 || (word >> 24) == 0) {
            word = kMetalDefaultChannelWord;
            entry.usesDefaultAttribute = true;
        }
        int stream = int(word & 0xFF);
        auto* attribute = MetalNewDescriptorObject<mtl::VertexAttributeDescriptor>(classes.vertexAttributeDescriptor);
        if (attribute != nullptr) {
            attribute->format = MetalVertexFormat(int((word >> 16) & 0xFF), int(word >> 24));
            attribute->offset = (word >> 8) & 0xFF;
            // Buffer 0 belongs to the uniform block, so stream 0 reads buffer 1 and the default
            // word's stream 4 reads buffer 5.
            attribute->bufferIndex = uint64_t(stream) + 1;
        }
        // Fixed inputs are numbered without gaps: with slots 1 and 3 in use they become attributes
        // 0 and 1. Generic inputs keep their place, so slot 15 is attribute 2 even if slot 14 is
        // skipped.
        int index = fixed ? nextAttribute++ : slot - kMetalFirstGenericSlot;
        mtl::setAttribute(entry.descriptor, index, attribute);
        mtl::release(attribute);
        if (stream >= 0 && stream <= 4) streamUsed[stream] = true;
    }
    // Each stream's stride is one byte of strideWord: 0x100C means 12 for stream 0 and 16 for
    // stream 1. A stream that no attribute reads gets no layout.
    for (int stream = 0; stream < 4; ++stream) {
        uint32_t stride = (key.strideWord >> (8 * stream)) & 0xFF;
        if (!streamUsed[stream] || stride == 0) continue;
        auto* layout =
            MetalNewDescriptorObject<mtl::VertexBufferLayoutDescriptor>(classes.vertexBufferLayoutDescriptor);
        if (layout != nullptr) {
            layout->stride = stride;
            layout->stepFunction = mtl::VertexStepFunctionPerVertex;
            layout->stepRate = 1;
        }
        mtl::setLayout(entry.descriptor, stream + 1, layout);
        mtl::release(layout);
    }
    // A constant step function with rate 0, the pairing Metal demands, makes every vertex read the
    // same 16 bytes.
    if (streamUsed[4]) {
        auto* layout =
            MetalNewDescriptorObject<mtl::VertexBufferLayoutDescriptor>(classes.vertexBufferLayoutDescriptor);
        if (layout != nullptr) {
            layout->stride = 16;
            layout->stepFunction = mtl::VertexStepFunctionConstant;
            layout->stepRate = 0;
        }
        mtl::setLayout(entry.descriptor, 5, layout);
        mtl::release(layout);
    }
    return entry;
}
}  // namespace

const MetalVertexDescriptorEntry* GetVertexDescriptorForLayout(GfxDeviceMetal& device, const ChannelAssigns& channels,
                                                               const ChannelInfo* layout, uint32_t strideWord) {
    MetalVertexLayoutKey key;
    std::memset(&key, 0, sizeof(key));
    key.strideWord = strideWord;
    // The cast keeps the sign, because the builder recognises an unassigned slot by a negative
    // source.
    for (int slot = 0; slot < 29; ++slot) key.channels[slot] = int8_t(channels.GetSourceForTarget(slot));
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        key.channelWords[channel] = MetalChannelStreamWord(layout[channel]);
    key.positionMask = device.GetTexGenPositionMask();
    key.normalMask = device.GetTexGenNormalMask();
    MetalVertexDescriptorCache& cache = device.GetVertexDescriptorCache();
    auto it = cache.m_Layouts.find(key);
    // Map nodes do not move on later insertions, so the returned address stays good while the
    // entry exists.
    if (it == cache.m_Layouts.end()) it = cache.m_Layouts.emplace(key, BuildMetalLayoutDescriptor(device, key)).first;
    return &it->second;
}

// Lays the masked channels one after another in stream 0. The sum doubles as the stride word,
// filling only stream 0's byte, so it must stay below 256. Channels left out keep dimension 0 and
// fall back to the default attribute if a slot asks for them.
const MetalVertexDescriptorEntry* GetVertexDescriptorForStreams(GfxDeviceMetal& device, const ChannelAssigns& channels,
                                                                uint32_t channelMask) {
    ChannelInfo layout[kVertexChannelCount] = {};
    uint32_t total = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel) {
        if ((channelMask & (1u << channel)) == 0) continue;
        layout[channel].stream = 0;
        layout[channel].offset = uint8_t(total);
        layout[channel].format = uint8_t(GetDefaultChannelFormat(channel));
        layout[channel].dimension = uint8_t(GetDefaultChannelDimension(channel));
        total += uint32_t(GetDefaultChannelByteSize(channel));
    }
    return GetVertexDescriptorForLayout(device, channels, layout, total);
}

const MetalVertexDescriptorEntry* GetImmediateVertexDescriptor(GfxDeviceMetal& device, int texCoordCount,
                                                               uint32_t channelMask) {
    MetalImmediateVertexKey key{texCoordCount, channelMask, device.GetTexGenPositionMask(),
                                device.GetTexGenNormalMask()};
    MetalVertexDescriptorCache& cache = device.GetVertexDescriptorCache();
    auto it = cache.m_Immediate.find(key);
    if (it != cache.m_Immediate.end()) return &it->second;
    const MetalClasses& classes = GetMetalClasses();
    MetalVertexDescriptorEntry entry;
    entry.descriptor = MetalNewDescriptorObject<mtl::VertexDescriptor>(classes.vertexDescriptor);
    auto* attribute = MetalNewDescriptorObject<mtl::VertexAttributeDescriptor>(classes.vertexAttributeDescriptor);
    int index = 0;
    // One attribute object is refilled for each input, which relies on setAttribute taking a copy.
    // The index advances per call, so without a normal the colour becomes attribute 1.
    auto add = [&](uint64_t format, uint64_t offset, uint64_t buffer) {
        if (attribute != nullptr) {
            attribute->format = format;
            attribute->offset = offset;
            attribute->bufferIndex = buffer;
        }
        mtl::setAttribute(entry.descriptor, index++, attribute);
    };
    // Offsets 0, 12 and 24 are those of position, normal and color in MetalImmediateVertex.
    if ((channelMask & 1) != 0) add(30, 0, 1);
    if ((channelMask & 2) != 0) add(30, 12, 1);
    if ((channelMask & 4) != 0) add(9, 24, 1);
    auto texCoord = [&](int unit) {
        bool position = device.IsPositionRequiredForTexGenUnit(unit);
        bool normal = device.IsNormalRequiredForTexGenUnit(unit);
        // Unit 2 reads its own coordinates at 28 + 24 = 52, unless generation redirects it to the
        // position at 0 or the normal at 12.
        add(30, position ? 0 : normal ? 12 : 28 + 12 * uint64_t(unit), 1);
    };
    // Without a count, mask bits 8 and 16 or texture generation select units 0 and 1. With a
    // count, the leading units are taken, at most the four a vertex stores.
    if (texCoordCount == 0) {
        for (int unit = 0; unit < 2; ++unit)
            if ((channelMask & (8u << unit)) != 0 || device.IsPositionRequiredForTexGenUnit(unit) ||
                device.IsNormalRequiredForTexGenUnit(unit))
                texCoord(unit);
    } else {
        for (int unit = 0; unit < texCoordCount && unit < 4; ++unit) texCoord(unit);
    }
    auto* layout = MetalNewDescriptorObject<mtl::VertexBufferLayoutDescriptor>(classes.vertexBufferLayoutDescriptor);
    if (layout != nullptr)
        layout->stride = 76, layout->stepFunction = mtl::VertexStepFunctionPerVertex, layout->stepRate = 1;
    mtl::setLayout(entry.descriptor, 1, layout);
    if ((channelMask & 32) != 0) {
        // The layout object already set for buffer 1 is refilled here for buffer 5, so this must
        // follow the first setLayout.
        add(31, 0, 5);
        if (layout != nullptr)
            layout->stride = 16, layout->stepFunction = mtl::VertexStepFunctionConstant, layout->stepRate = 0;
        mtl::setLayout(entry.descriptor, 5, layout);
    }
    entry.usesDefaultAttribute = (channelMask & 32) != 0;
    mtl::release(layout);
    mtl::release(attribute);
    // The stored copy of the entry takes over the descriptor reference, which is why only the
    // layout and the attribute are released above.
    return &cache.m_Immediate.emplace(key, entry).first->second;
}
