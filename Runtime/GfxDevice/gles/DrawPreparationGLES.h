#pragma once
// Pieces of draw preparation both OpenGL ES devices share: the three orderings of fixed-function keys
// (programs, vertex shaders, fragment shaders) that let keys share shaders, the built-in matrices a
// program reads, and the applier of the per-draw material values the base class queued.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"

class GfxDevice;
class GfxThreadableDevice;
class SubProgram;
struct VertexLightData;
class GlslGpuProgramGLES;
struct TextureCombinersHandle;
namespace Tintora {
class PropertySheet;
struct TexEnvData;
struct TextureBinding;
}  // namespace Tintora
class GpuProgram;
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

// What draw preparation reads beside the shared device state: matrices, the current GLSL program and
// the fixed-function material. Both GLES devices' state records carry it.
struct DrawInputsGLES {
    float worldMatrix[16];
    float projectionMatrix[16];
    float worldViewMatrix[16];
    float viewMatrix[16];
    uint32_t matrixDirty = 7;  // bit 0 world, bit 1 view, bit 2 projection
    GlslGpuProgramGLES* gpuProgram = nullptr;
    GpuProgramParameters* gpuProgramParams = nullptr;
    std::vector<uint8_t> paramValues;
    int32_t activeLightCount = 0;
    float alphaRef = -1.0f;
    int32_t normalizationMode = -1;
    float materialDiffuse[4], materialAmbient[4], materialSpecular[4], materialEmission[4];
    float lightModelAmbient[4];
    float materialShininess = -1.0f;
    float ffColor[4];
    float inverseScale = 1.0f;
    uint32_t texGenPositionUnits = 0;
    uint32_t texGenNormalUnits = 0;
};

// One device's fixed-function programs; programs share shaders through the coarser orderings.
struct FixedFunctionCacheGLES {
    std::map<FixedFunctionKey, FixedFunctionProgramGLES*, FixedFunctionProgramOrder> programs;
    std::map<FixedFunctionKey, uint32_t, FixedFunctionVertexOrder> vertexShaders;
    std::map<FixedFunctionKey, uint32_t, FixedFunctionFragmentOrder> fragmentShaders;
};
// The cached program of the key, compiled (shaders at the GLSL version given, 200 or 300) on a miss.
FixedFunctionProgramGLES& FindFixedFunctionProgramGLES(FixedFunctionCacheGLES& cache, const FixedFunctionKey& key,
                                                       int glslVersion);
// Deletes every cached shader and program (GL calls) and empties the cache.
void ReleaseFixedFunctionCacheGLES(FixedFunctionCacheGLES& cache);

// The program selected for a draw: its built-in table, value cache and parameters.
struct PreparedDrawGLES {
    const BuiltinShaderParamIndices* table = nullptr;
    UniformValueCache* cache = nullptr;
    const GpuProgramParameters* params = nullptr;
};
// The part of draw preparation both devices share: finishes the world-view product, writes the
// material, fog, alpha-reference and fixed-function built-in vectors, and makes the GLSL program or
// the key's fixed-function program current. The caller writes the matrices of the returned table.
PreparedDrawGLES PrepareDrawGLES(GlesDeviceState& state, DrawInputsGLES& inputs, FixedFunctionCacheGLES& cache,
                                 int glslVersion);
// The built-in matrix inputs of a prepared draw.
BuiltinMatrixInputsGLES MatrixInputsGLES(const GlesDeviceState& state, const DrawInputsGLES& inputs);

// Fixed-function inputs shared by both devices. Shininess is 0-1 on input, 0-128 kept.
void SetMaterialGLES(DrawInputsGLES& inputs, const float* ambient, const float* diffuse, const float* specular,
                     const float* emissive, float shininess);
// The vertex program of the set when it is a GLSL program with parameters, its parameter values
// copied; otherwise no program (the fixed-function path).
void SetShadersGLES(DrawInputsGLES& inputs, GpuProgram* const* programs, const GpuProgramParameters* const* params,
                    const uint8_t* const* paramsBuffer);
// Lights from startLight on switched off (built-in colour 0, position (0, 0, 1, 0)).
void DisableLightsGLES(GlesDeviceState& state, DrawInputsGLES& inputs, int startLight);

// A colour component as an immediate-mode byte: below 0 (and NaN) 0, above 1 255, else x 255 truncated.
inline uint8_t ImmediateColorByteGLES(float v) {
    if (!(v == v) || v < 0.0f) return 0;
    return v > 1.0f ? uint8_t(255) : uint8_t(v * 255.0f);
}
// Whether an immediate-mode batch of n vertices in this mode draws before taking another vertex:
// from 2044 vertices on, once it holds whole primitives.
inline bool ImmediateBatchFullGLES(int mode, size_t n) { return n >= 2044 && (mode == 0 ? n % 3 == 0 : n % 4 == 0); }

// Immediate-mode drawing shared by both devices. Points attribute 0 at the position (3 floats at 0),
// 2 at the normal (12), 1 at the colour (4 normalized bytes at 24) and 3 + k at texture coordinate k
// (3 floats at 28 + 12 k) for k below eight, the texture-coordinate caps and the attribute limit, all
// with the stride, in vertexBuffer at offset 0 (0: client memory at base). Returns the enabled mask.
uint32_t BindImmediateAttributesGLES(uint32_t vertexBuffer, const uint8_t* base, int stride);
// Draws n collected vertices in the mode, quads from the bound quad index buffer (at most maxQuads).
// The primitive count, or -1 for a mode outside 0-3 (nothing drawn).
int DrawImmediateVerticesGLES(int mode, size_t n, size_t maxQuads);
// Unbinds the buffers and disables the attributes of the mask.
void UnbindImmediateAttributesGLES(uint32_t enabledMask);

// Texture combiners of a fixed-function pass on both devices: the stages and how many there are.
// Position, normal and colour plus one texture coordinate per stage must fit in the attributes,
// else none is made.
TextureCombinersHandle* CreateTextureCombinersGLES(int count, const Tintora::TextureBinding* stages);
void DeleteTextureCombinersGLES(TextureCombinersHandle*& combiners);
// Resolves each stage's texture environment and constant colour from the properties and hands them
// to the device's SetTextureCombinersThreadable.
void SetTextureCombinersGLES(GfxThreadableDevice& device, TextureCombinersHandle* combiners,
                             const Tintora::PropertySheet* props);
// Binds the stages' textures, records their combiners and colours in the unit records, clears the
// texgen bits of the units past them and leaves the fixed-function path current. False (nothing
// done) without combiners; the caller then selects texture unit 0.
bool ApplyTextureCombinersGLES(GlesDeviceState& state, DrawInputsGLES& inputs, TextureCombinersHandle* combiners,
                               const Tintora::TexEnvData* texEnvData, const float* texColors);

// The matrices both devices keep alike: world, view (which also writes the built-in view and
// view-projection and resets world to identity), projection, and the world-view product on demand.
void SetWorldMatrixGLES(DrawInputsGLES& inputs, const float* matrix);
void SetViewMatrixGLES(GfxDevice& device, DrawInputsGLES& inputs, const float* matrix);
void SetProjectionMatrixGLES(GfxDevice& device, DrawInputsGLES& inputs, const float* matrix);
void GetWorldViewMatrixGLES(DrawInputsGLES& inputs, float* outMatrix);

// Small fixed-function inputs both devices take alike.
void SetLightGLES(GfxDevice& device, GlesDeviceState& state, int light, const VertexLightData& data);
void SetAmbientGLES(GfxDevice& device, DrawInputsGLES& inputs, const float* ambient);
void DisableFogGLES(GlesDeviceState& state);
// Whether the fixed-function path needs positions (or normals) for texture generation: on the unit,
// or on any unit when unit is -1. Never with a GLSL program.
bool IsTexGenInputRequiredGLES(const GlesDeviceState& state, const DrawInputsGLES& inputs, int unit, bool normal);
// The program's variant for a fog mode (1-3) made ahead of its first draw.
void CreateFogVariantGLES(SubProgram* program, int fogMode);
