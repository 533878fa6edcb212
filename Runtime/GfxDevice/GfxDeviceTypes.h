#pragma once
// The small records and opaque types the device operations carry. Records passed by value are
// defined here; everything a back end or a later subsystem defines is only declared, so the
// interface header stays cheap to include.

#include <cstddef>
#include <cstdint>

class Matrix4x4f;
class ChannelAssigns;
class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class GPUSkinningInfo;
class ImageReference;
class MaterialPropertyBlock;
class SubProgram;
class VBO;
template <typename T>
struct RectT;
using RectInt = RectT<int>;
struct BoneInfluence;
struct BuiltinShaderParamIndices;
struct BuiltinShaderParamValues;
struct ChannelInfoArray;
struct CreateGpuProgramOutput;
struct RenderSurfaceBase;
struct SkinMeshInfo;
struct SpriteRenderData;
struct TextureCombinersHandle;
struct VertexLightData;

namespace Tintora {
class PropertySheet;
class TexEnv;
struct TexEnvData;
struct TextureBinding;
}  // namespace Tintora

// Render-state descriptions (the pass's resolved values) and the state objects a device makes of them.
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

typedef RenderSurfaceBase* RenderSurfaceHandle;
typedef uint32_t ComputeBufferID;
typedef uintptr_t ComputeProgramHandle;
typedef uintptr_t ConstantBufferHandle;
typedef uintptr_t GfxCPUFence;

// Shader stages of the per-stage arrays (programs, parameter indices).
enum ShaderType { kShaderVertex = 0, kShaderFragment = 1, kShaderTypeCount = 6 };

// Primitive topologies of the device layer.
enum GfxPrimitiveType {
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

namespace Tintora {
// A render-state number: the literal value when name is -1, else the property of that ID.
struct FloatVal {
    float val = 0.0f;
    int32_t name = -1;
};
// A render-state colour: four numbers resolved one by one while name is -1, else the vector property.
struct VectorVal {
    FloatVal x, y, z, w;
    int32_t name = -1;
};
}  // namespace Tintora

// The 32-byte fog record of EnableFog (fog mode first; the client picks program variants by it).
struct GfxFogParams {
    int32_t fogMode = 0;  // 0 off, 1 linear, 2 exp, 3 exp2
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(GfxFogParams) == 32, "the fog record is 32 bytes");

// The ids of the real devices; the null device of tests and the headless player answers 4.
enum GfxRenderer { kGfxRendererNull = 4, kGfxRendererGLES20 = 8, kGfxRendererGLES30 = 11, kGfxRendererMetal = 16 };
