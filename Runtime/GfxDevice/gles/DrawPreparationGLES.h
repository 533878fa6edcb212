#pragma once
// Pieces of draw preparation both OpenGL ES devices share: the three orderings of fixed-function keys
// (programs, vertex shaders, fragment shaders) that let keys share shaders, the built-in matrices a
// program reads, and the applier of the per-draw material values the base class queued.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"

class GfxDevice;
struct MaterialPropertyRecord;
class GpuProgramParameters;
struct UniformValueCache;
struct GlesDeviceState;

// Strict less-than orderings; each compares only its own fields and the units below a's unitCount.
struct FixedFunctionProgramOrder {
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};
struct FixedFunctionVertexOrder {
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};
struct FixedFunctionFragmentOrder {
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};

// Indices of the built-in per-draw matrices in a program's table.
enum BuiltinMatrixGLES {
    kBuiltinMatMVP = 0,
    kBuiltinMatModelView = 1,
    kBuiltinMatObject2World = 2,
    kBuiltinMatWorld2Object = 3,
    kBuiltinMatTransposeModelView = 4,
    kBuiltinMatInvTransModelView = 5,
    kBuiltinMatTexture0 = 6,
    kBuiltinMatNormal = 14,  // 3 x 3
};

// What the matrices are made of.
struct BuiltinMatrixInputsGLES {
    const float* projection;  // device projection
    const float* worldView;
    const float* world;
    float inverseScale;
    bool scaleNormals;             // normalization mode 1
    const GlesDeviceState* state;  // texture units and their texgen
};

// Called once per matrix the program reads (location 0 or more): index from BuiltinMatrixGLES, the
// location, and 16 floats (9 for the normal matrix).
typedef void (*BuiltinMatrixWriterGLES)(int index, int location, const float* values, void* context);
// Computes every matrix the table's program reads and hands it to the writer. Units past the
// state's ffTextureUnitCount get the identity; an unknown texgen reports "Unknown TexGen mode %d".
void WriteBuiltinMatricesGLES(const BuiltinShaderParamIndices& table, const BuiltinMatrixInputsGLES& inputs,
                              BuiltinMatrixWriterGLES writer, void* context);
// The scale vector (0, 0, 0, inverse scale) with the table's component count, through the cache.
void WriteBuiltinScaleGLES(const BuiltinShaderParamIndices& table, UniformValueCache& cache, float inverseScale);

// Sends queued material values to the current GLSL program: textures through the device's
// SetTexture on the parameter's unit, matrices with glUniformMatrix4fv, vectors through the cache.
// Nothing without a program; the device empties its queue afterwards either way.
void ApplyQueuedMaterialValues(GfxDevice& device, const MaterialPropertyRecord* records, size_t recordCount,
                               const float* values, size_t valueCount, bool programActive,
                               const GpuProgramParameters* params, UniformValueCache* cache);
