/*
 * Stores and loads a mesh's blend shapes, checks that their index ranges are consistent, and finds
 * channels by name or hash. Channels refer to runs of shapes, and shapes to runs of vertices, by
 * plain indices. Loading does not check these, so IsValid has to pass before code follows them.
 */
#include "Runtime/Meshes/BlendShapeData.h"

#include "Runtime/Meshes/MeshSerializeTraits.h"
#include "Runtime/Serialization/TransferFunctions.h"

// Three vectors of 12 bytes and a 4-byte index make 40. A new field or padding would change the
// stored form.
static_assert(sizeof(BlendShapeVertex) == 40, "a blend-shape vertex is stored as it lies in memory");
MORVA_MESH_BLOCK_RECORD(BlendShapeVertex)

template <class TransferFunction>
void BlendShapeVertex::Transfer(TransferFunction& transfer) {
    transfer.Transfer(vertex, "vertex", kScriptVectorMask);
    transfer.Transfer(normal, "normal", kScriptVectorMask);
    transfer.Transfer(tangent, "tangent", kScriptVectorMask);
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void MeshBlendShape::Transfer(TransferFunction& transfer) {
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents");
    // The two flags can leave the stream off its alignment, so it is padded before the next item.
    transfer.Align();
}

template <class TransferFunction>
void MeshBlendShapeChannel::Transfer(TransferFunction& transfer) {
    transfer.Transfer(name, "name");
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

// The order of these calls is the stored order; moving one makes existing data unreadable.
template <class TransferFunction>
void BlendShapeData::Transfer(TransferFunction& transfer) {
    meshserialize::TransferLabeledArray(transfer, vertices, "vertices");
    meshserialize::TransferLabeledArray(transfer, shapes, "shapes");
    transfer.Transfer(channels, "channels");
    meshserialize::TransferLabeledArray(transfer, fullWeights, "fullWeights");
}

// The template bodies are visible only here, so each transfer kind used elsewhere needs an
// instantiation.
template void BlendShapeData::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void BlendShapeData::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void BlendShapeData::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void BlendShapeData::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

bool BlendShapeData::IsValid(uint32_t meshVertexCount) const {
    if (!shapes.empty() && fullWeights.size() != shapes.size()) return false;
    for (const MeshBlendShapeChannel& channel : channels) {
        // Negatives are rejected before the casts below: -1 would become the largest 64-bit value,
        // and adding a count of 1 would wrap to 0 and pass.
        if (channel.frameIndex < 0 || channel.frameCount < 0) return false;
        if (uint64_t(channel.frameIndex) + uint64_t(channel.frameCount) > shapes.size()) return false;
    }
    // The sum is made in 64 bits because 4294967295 + 1 would wrap to 0 in 32 bits.
    for (const MeshBlendShape& shape : shapes)
        if (uint64_t(shape.firstVertex) + shape.vertexCount > vertices.size()) return false;
    for (const BlendShapeVertex& vertex : vertices)
        if (vertex.index >= meshVertexCount) return false;
    return true;
}

int BlendShapeData::FindChannelIndex(const char* name) const {
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name) return int(i);
    return -1;
}

// Two names can share a hash; the lower index is then returned.
int BlendShapeData::FindChannelIndexByHash(uint32_t hash) const {
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash) return int(i);
    return -1;
}

// Returns a reference, so the fallback is a static. A reference to a real name lasts only until
// the channels change.
const std::string& BlendShapeData::GetChannelName(int index) const {
    static const std::string kNoChannelName;
    if (index < 0 || size_t(index) >= channels.size()) return kNoChannelName;
    return channels[size_t(index)].name;
}
