#pragma once
// The OpenGL ES 3.0 device. It follows the ES 2 device's design — every GL state it sets is mirrored
// in its state record, render states are interned objects compared by pointer, a request matching
// the mirror issues no GL call — over the ES 3 core: framebuffers are bound at once through the
// framebuffer cache, resolves are blits, discards are invalidations, and GPU buffers come from the
// pool. Runs on the thread that owns the GL context.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/RenderStatesGLES.h"

class DynamicGLES3VBO;
namespace Tintora {
struct TexEnvData;
struct TextureBinding;
}  // namespace Tintora

struct FramebufferCacheGLES30;
struct FramebufferGLES30;
class DataBufferGLES30;

// One collected immediate-mode vertex: 32 texture coordinates kept, the first eight handed to GL
// (412 bytes, the stride GL reads them with).
struct ImmediateVertexGLES30 {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoord[32][3];
};
static_assert(sizeof(ImmediateVertexGLES30) == 412, "immediate vertices are 412 bytes");

struct ImmediateModeGLES30 {
    std::vector<ImmediateVertexGLES30> vertices;
    ImmediateVertexGLES30 current{};
    int32_t mode = 0;                             // 0 triangles, 1 strip, 2 quads, 3 lines
    DataBufferGLES30* quadIndexBuffer = nullptr;  // 512 quads, made on the first quad draw
};
struct RenderSurfaceGLES30;

// Answers of the ES 3 device that the shared caps record has no field for.
struct GLES3DeviceCaps {
    int shaderLevel = 0;
    bool hasAnisoFilter = false;
    bool hasTwoSidedStencil = false;
    bool isEmulator = false;
    bool hasTransformFeedbackSkinning = false;
    bool boneMatricesInUniformBuffer = false;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
};
GLES3DeviceCaps& GetGLES3DeviceCaps();
// The base ES 3 set-up, then the device's table of capabilities, from the current context.
void InitGLES3Caps(GraphicsCaps& caps);

struct GlesDeviceStateES3 : GlesDeviceState, DrawInputsGLES, GlesRenderStateMirror {
    int32_t boundTextures[32];  // GL name per unit beyond the eight unit records (mirror), -1 unset
    DynamicGLES3VBO* dynamicVBO = nullptr;
    FramebufferCacheGLES30* framebufferCache = nullptr;
    FramebufferGLES30* currentFramebuffer = nullptr;
    FramebufferGLES30* backBufferFramebuffer = nullptr;
    // The headless shell's main surfaces wrapped at creation (destroyed with the device).
    RenderSurfaceBase* shellColor = nullptr;
    RenderSurfaceBase* shellDepth = nullptr;
    ImmediateModeGLES30 immediate;
};

class GfxDeviceGLES30 : public GfxDeviceNullDefaults {
  public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    GlesDeviceStateES3& GetState() { return m_State; }

    void InvalidateState() override;
    void BeforePluginRender() override {}
    void AfterPluginRender() override;
    void Clear(uint32_t clearFlags, const float* color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() override { return false; }
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    void GetMatrix(float* outMatrix) override;
    const float* GetWorldMatrix() override { return m_State.worldMatrix; }
    const float* GetViewMatrix() override { return m_State.viewMatrix; }
    const float* GetProjectionMatrix() override { return m_State.projectionMatrix; }
    const float* GetDeviceProjectionMatrix() override { return m_State.projectionMatrix; }
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int* outValues) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          bool flag) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) override;
    void SetTextureName(int, const char*) override {}
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) override;
    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const Tintora::TexEnvData* texEnvData,
                                       const float* texColors) override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool flush) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle surface) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                          int mipLevel, int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    int GetCurrentTargetWidth() override;
    int GetCurrentTargetHeight() override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format) override;
    void UpdateStreamingTexture2D(int textureID, const uint8_t* image, size_t imageSize, int width, int height,
                                  int format, const RectInt* regions, int regionCount) override;
    void UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int textureID) override;
    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x, int y,
                               int width, int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void SetInverseScale(float invScale) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void SetColor(const float* color) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const VertexLightData& data) override;
    void SetAmbient(const float* ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    bool IsShaderActive(int) override { return m_State.gpuProgram != nullptr; }
    void DestroySubProgram(SubProgram* subprogram) override;
    void SetShadersThreadable(const ChannelAssigns* channels, GpuProgram* const* programs,
                              const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer) override;
    void CreateShaderParameters(SubProgram* program, int fogMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) override;
    bool IsNormalRequiredForTexGenUnit(int unit) override;
    bool IsPositionRequiredForTexGen() override;
    bool IsNormalRequiredForTexGen() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int topology) override;
    void ImmediateEnd() override;
    void ReloadResources() override;
    uint32_t GetNativeTextureID(int textureID) override;
    bool IsCombineModeSupported(uint32_t) override { return true; }
    void RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) override;

    // The device's framebuffer cache, made on first use.
    FramebufferCacheGLES30& GetFramebufferCache();
    // Binds the back buffer's record (or the shell's framebuffer when none is recorded) and makes it current.
    void MakeBackBufferCurrent();

    void SelectTextureUnit(int unit);

  private:
    // Deletes a GL texture name and drops it from the binding caches (a later name of the same number
    // must be bound again).
    void DeleteTextureName(uint32_t name);
    void ApplyWinding();
    bool CurrentTargetHasColor() const;
    // Immediate mode back to empty, its quad index buffer returned to the pool.
    void ResetImmediateMode();
    // At each present: a fence after the frame, and a wait for the one kMaxQueuedFrames presents back.
    void LimitQueuedFrames();
    void ForgetQueuedFrameFences();

    GlesDeviceStateES3 m_State;
    // The fences (GLsync) of the frames handed to the driver and maybe not drawn yet, oldest first.
    std::vector<void*> m_QueuedFrameFences;
};

// Frames the ES 3 device lets the driver hold before a present waits for the oldest to be drawn. A
// software rasteriser otherwise lets the main thread run dozens of frames ahead and then makes one
// call wait for all of them (tens of seconds on a loaded machine).
constexpr size_t kMaxQueuedFramesGLES30 = 2;

// The fixed-function programs and shaders this device compiled, released (a lost context, the
// device's end), and how many programs there are.
void ReleaseFixedFunctionProgramsGLES30();
size_t GetFixedFunctionProgramCountGLES30();

// The device's state record's framebuffer cache (made on first use).
FramebufferCacheGLES30& GetFramebufferCacheGLES30(GlesDeviceStateES3& state);
// The device factory's constructor for renderer 11: starts the main GL surface through the shell,
// probes the capabilities, makes the device and wraps the shell's main display (null without a GL
// context).
GfxDevice* CreateGfxDeviceGLES30();
// The headless shell's main display is a framebuffer object, not framebuffer 0: its buffers are wrapped
// as the device's main surfaces and bound, with the viewport over the display, as a windowed shell does
// after making its display (nothing without a main GL context).
void WrapHeadlessMainDisplayGLES30(GfxDeviceGLES30& device);
// Registers CreateGfxDeviceGLES30 for renderer 11.
void RegisterGfxDeviceGLES30();
// The active ES 3 device (null when none).
GfxDeviceGLES30* GetActiveGfxDeviceGLES30();
// glActiveTexture on the active ES 3 device unless its mirror already holds the unit. Code that binds
// a texture through SetTexture in order to change it calls this after: SetTexture skips both the bind
// and the unit switch when the unit already holds the texture, and GL edits the active unit's texture.
void SelectTextureUnitGLES30(int unit);
