#pragma once

// Bulk loops over 32-bit float vertex data and 4x4 matrices for the renderers, skinning and the
// animation evaluator. They take raw pointers, allocate nothing and check nothing; every loop
// reads and writes exactly inside the ranges it is given (an empty range does nothing).

#include <cstddef>

#include "Runtime/Core/Math/ColorRGBA.h"

class Matrix4x4f;

void CopyMatrix4x4f(const float* source, float* destination);
void TransposeMatrix4x4f(const float* source, float* destination);
// output[i] = base * a[i] * b[i] for i < count. output may not alias a or b.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* output, size_t count);

// Strided vertex transform. Per source vertex the packed output gets: position = matrix * position;
// (groups 1, 2) normal = matrix columns 0-2 * normal read from the 12 bytes after the position;
// `variant` extra 4-byte words copied from srcExtra; (group 2) tangent xyz transformed, w copied,
// read from srcTangents. All three sources advance by `stride` bytes per vertex.
typedef void (*TransformVertexStreamFunc)(const void* srcPositions, const void* srcEnd, const void* srcExtra,
                                          const Matrix4x4f& matrix, void* output, int stride, const void* srcTangents);
enum { kVertexStreamGroupCount = 3, kVertexStreamVariantCount = 6 };
// Index group * kVertexStreamVariantCount + variant (group 0 position, 1 + normal, 2 + tangent).
extern const TransformVertexStreamFunc TransformVertexStream[kVertexStreamGroupCount * kVertexStreamVariantCount];

// Sprite vertices: 20-byte source vertices (position, uv). Variant 0 writes position, colour, uv
// (24 bytes); variant 1 adds normal = -(matrix column 2) after the position (36 bytes); variant 2
// then appends tangent = (matrix column 0, -1) (52 bytes).
typedef void (*TransformSpriteVerticesFunc)(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                            void* output, ColorRGBA32 color);
extern const TransformSpriteVerticesFunc TransformSpriteVertices[3];

// Skinning of packed vertices (12, 24 or 40 bytes: position; normal; tangent) by 1, 2 or 4 bone
// influences per vertex (int index; or float weights followed by int indices). Weights are used
// as given. Index (boneVariant * 3 + channels) with boneVariant 0/1/2 for 1/2/4 bones and
// channels 0 position, 1 + normal, 2 + tangent.
typedef void (*SkinVerticesFunc)(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                                 const void* influences, void* output);
extern const SkinVerticesFunc SkinVertices[9];

// The same kernels in plain scalar code, whatever the target; the vector ones are checked against them.
extern const TransformVertexStreamFunc TransformVertexStreamScalar[kVertexStreamGroupCount * kVertexStreamVariantCount];
extern const TransformSpriteVerticesFunc TransformSpriteVerticesScalar[3];
extern const SkinVerticesFunc SkinVerticesScalar[9];
