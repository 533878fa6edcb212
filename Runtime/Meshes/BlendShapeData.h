#pragma once
// The blend shapes of a mesh: per-shape vertex offsets, the shapes (frames) and the named channels
// that blend between them. The weights and their animation binding belong to the skinned renderer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"

struct BlendShapeVertex {
    Vector3f vertex;     // position offset
    Vector3f normal;     // normal offset
    Vector3f tangent;    // offset of the tangent's x, y, z
    uint32_t index = 0;  // the mesh vertex it moves

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct MeshBlendShape {
    uint32_t firstVertex = 0;  // first entry in the vertices array
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct MeshBlendShapeChannel {
    std::string name;
    uint32_t nameHash = 0;  // CRC-32 of the name
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BlendShapeData {
    DynamicArray<BlendShapeVertex> vertices{MemoryLabel::DynamicArray};
    DynamicArray<MeshBlendShape> shapes{MemoryLabel::DynamicArray};
    std::vector<MeshBlendShapeChannel> channels;
    DynamicArray<float> fullWeights{MemoryLabel::DynamicArray};

    void Clear() {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
    size_t GetChannelCount() const { return channels.size(); }
    // Index of the first channel with this exact name (byte comparison), -1 when none.
    int FindChannelIndex(const char* name) const;
    // Index of the first channel whose name hash equals the value, -1 when none.
    int FindChannelIndexByHash(uint32_t hash) const;
    // The channel's name; the empty text for an index outside the channels.
    const std::string& GetChannelName(int index) const;
    // Every range inside its array and every vertex index below the count; one weight per shape.
    bool IsValid(uint32_t meshVertexCount) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
