#pragma once
// Batching transforms: mesh and sprite vertices pre-transformed on the CPU into packed vertices
// (position, normal, colour, uv, uv2, tangent; each only when selected, no padding).

#include <cstddef>
#include <cstdint>

class Matrix4x4f;

// One source channel: the channel in the first vertex and the stride; null when not selected.
struct TransformChannel {
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
};

// Reads floats (positions, normals, tangents, uvs) and 4-byte colours: the source is laid out with the
// float channel layout. Takes one of the fixed kernels when the channels sit in one stream as that
// layout puts them (normals then go through the plain 3x3 part), else a per-channel loop (normals and
// tangents through the 3x3 part divided by the length of its first column). Returns the output stride.
uint32_t TransformVertexChannels(const TransformChannel& position, const TransformChannel& normal,
                                 const TransformChannel& color, const TransformChannel& uv, const TransformChannel& uv2,
                                 const TransformChannel& tangent, uint8_t* destination, const Matrix4x4f& matrix,
                                 uint32_t vertexCount, bool channelsOutsideStream0);
// The per-channel loop alone (also what the fixed kernels are measured against).
uint32_t TransformVertexChannelsGeneric(const TransformChannel& position, const TransformChannel& normal,
                                        const TransformChannel& color, const TransformChannel& uv,
                                        const TransformChannel& uv2, const TransformChannel& tangent,
                                        uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount);
// True when TransformVertexChannels takes a fixed kernel for these channels.
bool CanUseFastVertexTransform(const TransformChannel& position, const TransformChannel& normal,
                               const TransformChannel& color, const TransformChannel& uv, const TransformChannel& uv2,
                               const TransformChannel& tangent, bool channelsOutsideStream0);

// Sprite vertices of 20 bytes (position, uv): output position, with normals the normal -(third column),
// the colour, the uv, and with normals and tangents (first column, -1). Output stride 24, 36 or 52.
uint32_t TransformVertexPositionsAndNormals(uint8_t* destination, const uint8_t* source, size_t sourceBytes,
                                            const Matrix4x4f& matrix, uint32_t color, bool withNormals,
                                            bool withTangents);
