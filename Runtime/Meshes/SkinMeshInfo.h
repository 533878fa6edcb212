#pragma once
// The per-renderer record of one frame's skin deformation: filled on the main thread by the
// skinned renderer, copied by the device's SkinMesh and deformed by a job on a worker thread.
// Zero-fill it before use (value-initialise); Release frees the pose and weight block.

#include <cstdint>

class Matrix4x4f;
struct BlendShapeData;

struct SkinMeshInfo {
    int32_t bonesPerVertex = 0;  // 1, 2 or 4
    const void* skin = nullptr;  // per vertex: 1 bone: int32 index; 2/4 bones: float weights then int32 indices
    int32_t boneCount = 0;       // number of pose matrices; 0 = no skinning
    const void* sourceVertices = nullptr;
    void* outputVertices = nullptr;
    int32_t sourceStride = 0;
    int32_t outputStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    int32_t vertexCount = 0;
    void* block = nullptr;  // pose matrices, then blend-shape weights
    Matrix4x4f* poseMatrices = nullptr;
    float* blendShapeWeights = nullptr;
    int32_t blendShapeCount = 0;  // channels to apply; 0 = none
    const BlendShapeData* blendShapes = nullptr;

    // Allocates `block` for boneCount matrices and blendShapeCount weights (64-byte aligned, under
    // "Skinning") and points poseMatrices and blendShapeWeights into it. Nothing when both are 0.
    // False when the memory could not be had (the pointers stay null).
    bool Allocate();
    void Release();
};

// The skinned stream holds positions (3 floats at offset 0), normals (3 floats) and tangents
// (4 floats, w the handedness) only.

// Blend shapes into a copy of the source, then bones into the destination. The bone indices in
// `skin` are trusted: the renderer checks them against its bones when the mesh is bound.
void DeformSkinnedMesh(SkinMeshInfo& info);
// The job-scheduler form: userData is the SkinMeshInfo; returns null.
void* SkinMeshJob(void* userData);

// Copies the source vertices into out and adds the weighted shapes of every channel.
void ApplyBlendShapes(const SkinMeshInfo& info, void* out);

// Area-weighted vertex normals of a triangle list; vertices in no triangle get (0, 0, 0). Triangles
// with an index at or past vertexCount are skipped.
void ComputeSmoothNormals(const void* positions, int positionStride, const uint32_t* indices, int vertexCount,
                          int triangleCount, void* normals, int normalStride);
