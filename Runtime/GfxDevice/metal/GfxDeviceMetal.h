#pragma once
// The Metal device (renderer 16). It never names framework classes directly: descriptor classes come
// from the framework bundle the shell loaded. Passes open lazily at the first clear or draw into new
// targets, so a clear at the start of a pass becomes the pass's load action; per-frame memory is
// replaced, never waited for, while the GPU may still read it.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/MetalBuffers.h"
#include "Runtime/GfxDevice/metal/MetalVertexDescriptors.h"

namespace mtl {
class Buffer;
class CommandBuffer;
class CommandQueue;
class Device;
class RenderCommandEncoder;
class SamplerState;
class Texture;
struct Class;
}  // namespace mtl

struct GraphicsCaps;

// A colour or depth target: the shared surface fields, then what the passes read.
struct RenderSurfaceMetal : RenderSurfaceBase {
    uint8_t discard = 0;                    // 2: the contents may be discarded, so the next pass does not load them
    uint8_t dontStore = 0;                  // 1: the contents need not be stored at the end of the pass
    mtl::Texture* texture = nullptr;        // strong
    mtl::Texture* secondTexture = nullptr;  // strong: a colour surface's resolve, a depth surface's stencil
};
enum {
    kMetalSurfaceFlagMipmapped = 0x2,
    kMetalSurfaceFlagSRGB = 0x4,
    kMetalSurfaceFlagDummy = 0x40,
    kMetalSurfaceFlagAutoMipmaps = 0x80
};

// The current targets, compared byte for byte (always zero-filled before it is built).
struct MetalRenderTargets {
    RenderSurfaceMetal* color[4];
    RenderSurfaceMetal* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t face;
};
enum MetalPassState { kMetalTargetsSet = 0, kMetalEncoderOpen = 1, kMetalPassEnded = 2 };

// The module-wide objects of the Metal back end (one device per process).
struct MetalModuleState {
    mtl::Device* device = nullptr;                 // strong
    mtl::CommandQueue* commandQueue = nullptr;     // strong
    mtl::CommandBuffer* commandBuffer = nullptr;   // strong
    mtl::RenderCommandEncoder* encoder = nullptr;  // strong
    MetalRenderTargets targets{};
    int32_t viewport[4] = {};
    int32_t scissor[4] = {};
    int passState = kMetalTargetsSet;
    RenderSurfaceMetal backBufferColor;
    RenderSurfaceMetal backBufferDepth;
};
MetalModuleState& GetMetalModuleState();

// The descriptor classes looked up in the framework bundle.
struct MetalClasses {
    const mtl::Class* depthStencilDescriptor = nullptr;
    const mtl::Class* stencilDescriptor = nullptr;
    const mtl::Class* renderPipelineDescriptor = nullptr;
    const mtl::Class* renderPipelineColorAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassDescriptor = nullptr;
    const mtl::Class* renderPassAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassColorAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassDepthAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassStencilAttachmentDescriptor = nullptr;
    const mtl::Class* samplerDescriptor = nullptr;
    const mtl::Class* vertexDescriptor = nullptr;
    const mtl::Class* vertexAttributeDescriptor = nullptr;
    const mtl::Class* vertexBufferLayoutDescriptor = nullptr;
    const mtl::Class* textureDescriptor = nullptr;
};
const MetalClasses& GetMetalClasses();
// Fills the class references from the shell's framework bundle; false when any stays empty.
bool LookUpMetalClasses();

// A texture the device uploaded (or wrapped), kept in the texture ID map: one 16-byte cell of the
// record pool.
struct MetalTextureRecord {
    mtl::Texture* texture = nullptr;  // strong
    uint8_t reserved[4] = {};
    // Sampling: filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp; flags bit 0 mipmaps
    // (2 for the shell's textures).
    uint8_t filterMode = 0, wrapMode = 0, anisoLevel = 0, samplerFlags = 0;
    // The sampler key: four zero bytes, then filter, wrap, anisotropy and flags.
    uint64_t SamplerKey() const {
        return uint64_t(filterMode) << 32 | uint64_t(wrapMode) << 40 | uint64_t(anisoLevel) << 48 |
               uint64_t(samplerFlags) << 56;
    }
    // A record from the pool holding the texture (retained), every other byte 0.
    static MetalTextureRecord* Create(mtl::Texture* texture);
};
static_assert(sizeof(MetalTextureRecord) == 16, "texture records are pool cells of 16 bytes");

// Texture records live in pages of 255 cells, so a record costs no allocation of its own; pages are
// released only when the pool is cleared at shutdown.
class MetalTextureRecordPool {
  public:
    static constexpr int kCellsPerPage = 255;
    static constexpr size_t kPageSize = 4096;
    MetalTextureRecordPool() = default;
    ~MetalTextureRecordPool() { Clear(); }
    MetalTextureRecordPool(const MetalTextureRecordPool&) = delete;
    MetalTextureRecordPool& operator=(const MetalTextureRecordPool&) = delete;
    void* Allocate();
    // A cell that belongs to no page is left alone.
    void Free(void* cell);
    void Clear();
    size_t GetPageCount() const;
    size_t GetFreeCellCount() const;

  private:
    uint8_t* AddPage();
    uint8_t* m_FirstPage = nullptr;
    uint8_t* m_LastAllocationPage = nullptr;
    uint8_t* m_LastReleasePage = nullptr;
};
MetalTextureRecordPool& GetMetalTextureRecordPool();
// The pool is made at start-up and cleared at shutdown (and made on first use before that).
void RegisterMetalTextureRecordPoolLifetime();

// One of the eight fixed-function texture units.
struct MetalTextureUnit {
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float constantColor[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    uint32_t colorCombiner = 0xFFFFFFFFu;
    uint32_t alphaCombiner = 0xFFFFFFFFu;
    uint8_t dimension = 0;
    int texGen = 255;  // none set
    bool identity = true;
    bool projective = false;
    bool needsPosition = false;
    bool needsNormal = false;
};

// The texture combiners of a pass: its stages (owned by the pass) and one 4-bit texgen override per
// unit (15: none).
struct TextureCombinersMetal {
    int count;
    const Tintora::TextureBinding* stages;
    uint32_t texGenOverrides;
};

class GpuProgramMetal;
namespace mtl {
class DepthStencilState;
class RenderPipelineState;
}  // namespace mtl

// Everything a pipeline state depends on (zero-filled, compared byte for byte).
struct MetalPipelineKey {
    GpuProgramMetal* vertexProgram;
    GpuProgramMetal* fragmentProgram;
    const MetalVertexDescriptorEntry* vertexDescriptor;
    const DeviceBlendState* blend;
    uint64_t colorFormats[4];
    uint64_t depthFormat;
    uint64_t stencilFormat;
    int32_t fog;
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
};
struct MetalDepthStencilKey {
    const DeviceDepthState* depth;
    const DeviceStencilState* stencil;
    uint8_t invertProjection;
};

class GfxDeviceMetal : public GfxDeviceNullDefaults {
  public:
    explicit GfxDeviceMetal(mtl::Device* metalDevice);
    ~GfxDeviceMetal() override;

    // Frames and passes.
    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float* color, float depth, int stencil) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return false; }
    void GetScissorRect(int* outValues) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                          int mipLevel, int cubeFace) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsValidState() override { return true; }
    int GetCurrentTargetWidth() override;
    int GetCurrentTargetHeight() override;
    void* GetNativeDevicePointer() override;
    bool IsCombineModeSupported(uint32_t) override { return true; }

    // Render states (interned descriptions).
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void DiscardContents(RenderSurfaceHandle surface) override;

    // Buffers.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    // Textures.
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format) override;
    void UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int textureID) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          bool flag) override;
    void* GetNativeTexturePointer(int textureID) override;
    void SetTextureName(int textureID, const char* name) override;
    void RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) override;
    void UnregisterNativeTextureOnDevice(int textureID);
    // Gives the ID the texture (retained), keeping its sampling settings when it has a record.
    void RegisterMetalTexture(int textureID, mtl::Texture* texture, bool appShell);
    mtl::SamplerState* GetMetalSamplerState(uint64_t key);
    intptr_t WrapNativeTexture(intptr_t nativeTexture) override;
    void RegisterNativeTexture(int textureID, intptr_t nativeTexture) override;
    // The camera texture's stand-in until its capture delivers frames: one shared 4 x 4 BGRA8 texture.
    void SetPlaceholderTexture(int textureID);

    // Surfaces.
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle surface) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x, int y,
                               int width, int height) override;

    // Frame numbers handed down by the shell.
    void SetCurrentFrame(int frame);
    void SetCompletedFrame(int frame);
    int GetCurrentFrame() const { return m_CurrentFrame; }
    int GetCompletedFrame() const { return m_CompletedFrame; }

    MetalConstantBufferRing& GetConstantBufferRing() { return m_ConstantRing; }
    mtl::Buffer* GetDefaultAttributeBuffer() const { return m_DefaultAttributeBuffer; }
    mtl::Buffer* GetFogConstantBuffer() const { return m_FogConstantBuffer; }
    const float* GetLastFogConstants() const { return m_LastFogConstants; }
    DynamicMetalVBO* GetDynamicMetalVBO() const { return m_DynamicVBO; }
    // Binds a vertex stream (index stream + 1) unless the same buffer and offset are bound already.
    void BindVertexStreamBuffer(mtl::Buffer* buffer, uint64_t offset, int stream);
    void BindDefaultAttributeBuffer();
    // The draw-time state: false when the draw must be skipped (no vertex descriptor, no pipeline).
    bool ApplyMetalDrawState(const MetalVertexDescriptorEntry* entry, const ChannelAssigns& channels);
    mtl::RenderPipelineState* GetMetalPipelineState(const MetalPipelineKey& key);
    mtl::DepthStencilState* GetMetalDepthStencilState(const MetalDepthStencilKey& key);
    size_t GetPipelineCacheSize() const { return m_PipelineCache.size(); }
    size_t GetDepthStencilCacheSize() const { return m_DepthStencilCache.size(); }

    // Programs, matrices and fog.
    void SetShadersThreadable(const ChannelAssigns* channels, GpuProgram* const* programs,
                              const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer) override;
    bool IsShaderActive(int shaderType) override;
    void DestroySubProgram(SubProgram* subprogram) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    int GetFogMode() const { return m_Fog.fogMode; }
    uint32_t GetFogOffset() const { return m_FogOffset; }
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    void GetMatrix(float* outMatrix) override;
    const float* GetWorldMatrix() override { return m_World; }
    const float* GetViewMatrix() override { return m_View; }
    const float* GetProjectionMatrix() override { return m_Projection; }
    const float* GetDeviceProjectionMatrix() override { return m_DeviceProjection; }
    void BeforeDrawCall(bool immediateMode) override;
    // Writes the pending material property block's values and textures for the stage's program.
    void ApplyMaterialProperties(int stage);
    // Texture samplers shared by equal settings.
    size_t GetSamplerCacheSize() const { return m_SamplerCache.size(); }
    const MetalTextureRecord* FindTexture(int textureID) const;

    // Current state the draws read.
    const DeviceBlendState* GetCurrentBlendState() const { return m_CurrentBlend; }
    const DeviceDepthState* GetCurrentDepthState() const { return m_CurrentDepth; }
    const DeviceStencilState* GetCurrentStencilState() const { return m_CurrentStencil; }
    const DeviceRasterState* GetCurrentRasterState() const { return m_CurrentRaster; }
    int GetStencilRef() const { return m_StencilRef; }
    bool IsDepthStencilDirty() const { return m_DepthStencilDirty; }
    bool IsRasterDirty() const { return m_RasterDirty; }
    const float* GetAlphaTestReference() const { return m_AlphaTestReference; }

    // Texture generation: which units need positions or normals as texture coordinates.
    uint32_t GetTexGenPositionMask() const { return m_TexGenPositionMask; }
    uint32_t GetTexGenNormalMask() const { return m_TexGenNormalMask; }
    void SetTexGenMasks(uint32_t positionMask, uint32_t normalMask) {
        m_TexGenPositionMask = positionMask;
        m_TexGenNormalMask = normalMask;
    }
    // Texture generation is the fixed-function path's: a bound vertex program computes its own coordinates.
    bool IsPositionRequiredForTexGenUnit(int unit) override {
        return unit >= 0 && unit < m_ActiveTextureUnits && unit < 8 && m_Programs[kShaderVertex] == nullptr &&
               m_TextureUnits[unit].needsPosition;
    }
    bool IsNormalRequiredForTexGenUnit(int unit) override {
        return unit >= 0 && unit < m_ActiveTextureUnits && unit < 8 && m_Programs[kShaderVertex] == nullptr &&
               m_TextureUnits[unit].needsNormal;
    }
    bool IsPositionRequiredForTexGen() override {
        return m_TexGenPositionMask != 0 && m_Programs[kShaderVertex] == nullptr;
    }
    bool IsNormalRequiredForTexGen() override {
        return m_TexGenNormalMask != 0 && m_Programs[kShaderVertex] == nullptr;
    }
    MetalVertexDescriptorCache& GetVertexDescriptorCache() { return m_VertexDescriptors; }
    int GetActiveTextureUnitCount() const { return m_ActiveTextureUnits; }
    void SetActiveTextureUnitCount(int count) { m_ActiveTextureUnits = count; }

    // Fixed-function lighting, material and colour.
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void SetColor(const float* color) override;
    void SetAmbient(const float* ambient) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const VertexLightData& data) override;
    struct FFMaterial {
        float ambient[4], diffuse[4], specular[4], emissive[4];
        float shininess;
    };
    const FFMaterial& GetFFMaterial() const { return m_Material; }
    int GetLightCount() const { return m_LightCount; }
    // What the fixed-function key reads of lighting and fog.
    struct FFState {
        bool lighting, separateSpecular;
        int colorMaterial, lightCount, fogMode;
        const int* lightTypes;  // 8
    };
    FFState GetFFState() const {
        return FFState{m_FFLighting, m_FFSeparateSpecular, m_FFColorMaterial,
                       m_LightCount, m_Fog.fogMode,        m_LightTypes};
    }

    // Texture combiners of passes without programs: the stages' textures, transforms, combiner words and
    // constant colours go into the texture units the generated programs read.
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) override;
    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const Tintora::TexEnvData* texEnvData,
                                       const float* texColors) override;

    // Fixed-function texture units (texture matrices and generation) and face state.
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() override { return m_Wireframe; }
    void SetNormalizationBackface(int mode, bool backface) override;
    using TextureUnit = MetalTextureUnit;
    const MetalTextureUnit& GetTextureUnit(int unit) const { return m_TextureUnits[unit]; }
    // The programs the current draw uses: the bound ones, or the generated fixed-function pair.
    GpuProgramMetal* GetDrawProgram(int stage) const {
        return m_FixedFunctionDraw ? m_FixedFunctionPrograms[stage] : m_Programs[stage];
    }
    const GpuProgramParameters* GetDrawParams(int stage) const {
        return m_FixedFunctionDraw ? m_FixedFunctionParams[stage] : m_ProgramParams[stage];
    }

    // Immediate mode.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int topology) override;
    void ImmediateEnd() override;
    size_t GetImmediateVertexCount() const { return m_ImmediateVertices.size(); }

  private:
    struct KeyLess {
        bool operator()(const MetalPipelineKey& a, const MetalPipelineKey& b) const;
        bool operator()(const MetalDepthStencilKey& a, const MetalDepthStencilKey& b) const;
    };
    void ReleaseMetalTextures();
    // Chooses (or generates) the programs of the fixed-function state and fills their uniform block.
    void UseFixedFunctionPrograms(const ChannelAssigns& channels);
    Matrix4x4f TextureMatrixForUnit(int unit, const Matrix4x4f& world, const Matrix4x4f& modelView) const;
    // Descriptions are interned by their bytes with the padding zero. The key keeps those bytes itself:
    // a copy of the description would not carry its padding along.
    template <class T>
    struct InternKey {
        unsigned char bytes[sizeof(T)];
    };
    template <class T>
    struct InternLess {
        bool operator()(const InternKey<T>& a, const InternKey<T>& b) const;
    };

    int m_CurrentFrame = 0;
    int m_CompletedFrame = 0;
    int m_StartNotifiedFrame = -1;
    MetalConstantBufferRing m_ConstantRing;
    DynamicMetalVBO* m_DynamicVBO = nullptr;
    mtl::Buffer* m_DefaultAttributeBuffer = nullptr;
    mtl::Buffer* m_FogConstantBuffer = nullptr;
    uint32_t m_FogOffset = 0;
    float m_LastFogConstants[8];
    int m_NormalizationMode = -1;
    bool m_Backface = false, m_UserBackface = false, m_Wireframe = false;

    // Interned state descriptions: the address of the stored copy is the handle.
    std::map<InternKey<GfxBlendState>, GfxBlendState, InternLess<GfxBlendState>> m_BlendStates;
    std::map<InternKey<GfxDepthState>, GfxDepthState, InternLess<GfxDepthState>> m_DepthStates;
    std::map<InternKey<GfxStencilState>, GfxStencilState, InternLess<GfxStencilState>> m_StencilStates;
    std::map<InternKey<GfxRasterState>, GfxRasterState, InternLess<GfxRasterState>> m_RasterStates;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    int m_StencilRef = -1;
    bool m_DepthStencilDirty = true;
    bool m_RasterDirty = true;
    float m_AlphaTestReference[4] = {};

    // Bound vertex streams (0..3) and their offsets.
    mtl::Buffer* m_BoundStreams[4] = {};
    int64_t m_BoundStreamOffsets[4] = {-1, -1, -1, -1};
    // Texture IDs bound per stage and unit; all ones matches no texture.
    uint32_t m_BoundTextures[6][32];
    std::map<uint64_t, mtl::SamplerState*> m_SamplerCache;
    int m_ActiveTextureUnits = 0;
    uint32_t m_TexGenPositionMask = 0, m_TexGenNormalMask = 0;
    MetalVertexDescriptorCache m_VertexDescriptors;
    TextureUnit m_TextureUnits[8];
    mtl::Texture* m_PlaceholderTexture = nullptr;
    bool m_FFLighting = false, m_FFSeparateSpecular = false;
    int m_FFColorMaterial = 0;
    FFMaterial m_Material{};
    int m_LightCount = 0;
    int m_LightTypes[8] = {};
    float m_InverseScale = 1.0f;
    std::map<MetalPipelineKey, mtl::RenderPipelineState*, KeyLess> m_PipelineCache;
    std::map<MetalDepthStencilKey, mtl::DepthStencilState*, KeyLess> m_DepthStencilCache;
    mtl::RenderPipelineState* m_CurrentPipeline = nullptr;
    GpuProgramMetal* m_Programs[2] = {};
    const GpuProgramParameters* m_ProgramParams[2] = {};
    bool m_FixedFunctionDraw = false;
    GpuProgramMetal* m_FixedFunctionPrograms[2] = {};
    const GpuProgramParameters* m_FixedFunctionParams[2] = {};
    ChannelAssigns m_Channels;
    GfxFogParams m_Fog;
    float m_World[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_View[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_Projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_DeviceProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t m_MatrixDirty = 0;
    std::vector<MetalImmediateVertex> m_ImmediateVertices;
    MetalImmediateVertex m_ImmediateCurrent{};
    ChannelAssigns m_ImmediateChannels;
    int m_ImmediateType = 0;
    bool m_ImmediateColorSet = false;
};

// Creation for renderer 16: null without the shell's Metal device (or, with a device, without its
// framework bundle, which would leave every descriptor class empty).
GfxDevice* CreateMetalGfxDevice();
void InitMetalCaps(GraphicsCaps& caps);
GfxDeviceMetal* GetActiveGfxDeviceMetal();

// Shell entry points.
void StartMetalFrame(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, int frame);
void SetMetalBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
mtl::CommandBuffer* TakeMetalCommandBuffer();        // the caller owns the returned reference
mtl::CommandBuffer* GetCurrentMetalCommandBuffer();  // retained and autoreleased
void SetMetalCompletedFrame(int frame);
void EndMetalRenderPass();
void ApplyMetalRenderTargets(const MetalRenderTargets& targets);
// Opens a pass with the given clears (0x1 colour, 0x2 depth, 0x4 stencil).
void BeginMetalRenderPass(uint32_t clearFlags, const float* color, int stencil, float depth);
void EnsureMetalRenderPass();
void ClearMetalTargets(uint32_t clearFlags, const float* color, int stencil, float depth);
// The shell's surface records (its drawable textures become the back-buffer surfaces).
struct MetalSurfaceDescription {
    int32_t width = 0, height = 0, samples = 1, backBuffer = 0;
};
RenderSurfaceMetal* InitMetalRenderSurface(RenderSurfaceMetal* surface, bool color, int textureID,
                                           const MetalSurfaceDescription& description, uint32_t flags);
RenderSurfaceMetal* CreateDummyMetalSurface(bool color, const MetalSurfaceDescription& description);
// The surface's texture ID (a new one for a texture without a surface) now showing the texture.
int RegisterMetalSurfaceTexture(RenderSurfaceMetal* surface, mtl::Texture* texture);
void FreeMetalSurfaceRecord(RenderSurfaceMetal* surface);
bool IsSurfaceWithoutTexture(const RenderSurfaceMetal* surface);

// Draws a clear after drawing began (the camera code's full-target quad); tests replace it.
void SetMetalClearQuadFunction(void (*clearQuad)(uint32_t flags, const float color[4]));
