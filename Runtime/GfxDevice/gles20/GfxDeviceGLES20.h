/*
 * Declares a render device whose overrides share one state record, m_State, built from the common
 * GLES state, the inputs of draw preparation and the render-state mirror. Setters are meant to
 * record what they are given there, and the inline getters answer straight from it without asking
 * GL. Capabilities that have no counterpart here are empty overrides paired with constant answers.
 * Free functions beside the class create and register the device and manage the fixed-function
 * programs, which live outside any one device object.
 */
#pragma once
// The OpenGL ES 2.0 device. Every GL state it sets is mirrored in its state record and render
// states are interned objects compared by pointer, so a request matching what is already set issues
// no GL call. Draw preparation (BeforeDrawCall) brings the built-in values, the program (a GLSL ES
// program or a generated fixed-function one) and its matrices up to date right before each draw.
// Runs on the thread that owns the GL context.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/RenderStatesGLES.h"

class DynamicGLES2VBO;
class GlslGpuProgramGLES;
struct RenderSurfaceGLES;

// One collected immediate-mode vertex (124 bytes, the stride GL reads them with).
struct ImmediateVertexGLES2 {
    // The member order fixes the offsets: position 0, normal 12, colour 24, texture coordinates
    // 28. Eight sets of three floats take 96 bytes, and 28 + 96 gives the 124 in the assert.
    float position[3];
    float normal[3];
    // Four bytes rather than four floats, which also leaves the floats after it aligned at 28 with
    // no padding.
    uint8_t color[4];
    float texCoord[8][3];
};
// GL sees the vertices only as raw bytes with a stride, so a member added or resized without
// changing the attribute setup would draw garbage. The assert turns that into a compile error.
static_assert(sizeof(ImmediateVertexGLES2) == 124, "immediate vertices are 124 bytes");

// The two index members are plain handles and the struct has no destructor, so whoever holds it
// must release them. A copy would share them.
struct ImmediateModeGLES2 {
    std::vector<ImmediateVertexGLES2> vertices;
    ImmediateVertexGLES2 current{};
    int32_t mode = 0;                 // 0 triangles, 1 strip, 2 quads, 3 lines
    // At six indices a quad this is 12288 entries, or 24576 bytes. The highest vertex is 2048 * 4
    // - 1 = 8191, well inside 16 bits.
    uint16_t* quadIndices = nullptr;  // 2048 quads
    uint32_t quadIndexBuffer = 0;     // the first 1024 quads
};

// Having three bases lets the one object be passed to helpers that know only one of them, so they
// all work on the same values and nothing has to be copied between records.
struct GlesDeviceStateES2 : GlesDeviceState, DrawInputsGLES, GlesRenderStateMirror {
    // Zero is a real binding in GL (no texture), so unset needs a value that no name has. The
    // array has no initializer here, so it must be filled before the first comparison.
    int32_t boundTextures[32];  // GL name per unit (mirror), -1 unset
    // A GL unit has a separate binding point for each texture target, so an equal name alone does
    // not prove that the right target is bound. The dimension has to be compared with it.
    int32_t boundDimensions[32];
    DynamicGLES2VBO* dynamicVBO = nullptr;
    ImmediateModeGLES2 immediate;
    bool finishedThisFrame = false;
    // The headless shell's main surfaces wrapped at creation (deleted with the device).
    RenderSurfaceGLES* shellColor = nullptr;
    RenderSurfaceGLES* shellDepth = nullptr;
};

// Entry points that are not overridden here fall back to the base class. Keep the override keyword
// on each one, since a signature that drifts from the interface would otherwise quietly become a
// new function.
class GfxDeviceGLES20 : public GfxDeviceNullDefaults {
  public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    // Hands out the live record for writing. A mirrored field changed through it without the
    // matching GL call makes a later request look already satisfied, and that request is then
    // skipped.
    GlesDeviceStateES2& GetState() { return m_State; }

    // The mirrors are right only while GL changes go through the device. After foreign GL code has
    // run they must be forgotten, or needed calls would be dropped as redundant.
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    void Clear(uint32_t clearFlags, const float* color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    // Since states are interned, equal descriptions share one object. Treat the returned pointer
    // as shared and read-only, and do not compare states made by another device.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // The alpha reference travels beside the state object, as the stencil reference does in
    // SetStencilState, so one interned object serves many reference values. ES 2.0 has no alpha
    // test of its own, so the value can act only through a shader.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    // The request is ignored and the getter stays false, so code that saves and restores this
    // setting still works.
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    // ES 2.0 has no polygon mode to draw outlines with, so the request is dropped.
    void SetWireframe(bool) override {}
    bool GetWireframe() override { return false; }
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    void GetMatrix(float* outMatrix) override;
    // These getters return pointers into m_State, not copies. The contents change with the next
    // matching setter, so a caller that wants to restore a matrix must copy its 16 floats first.
    const float* GetWorldMatrix() override { return m_State.worldMatrix; }
    const float* GetViewMatrix() override { return m_State.viewMatrix; }
    const float* GetProjectionMatrix() override { return m_State.projectionMatrix; }
    // The same array as GetProjectionMatrix returns: no separately converted projection is kept,
    // in line with SetInvertProjectionMatrix doing nothing.
    const float* GetDeviceProjectionMatrix() override { return m_State.projectionMatrix; }
    void SetInverseScale(float invScale) override;
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void SetColor(const float* color) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    // Only the value 1 counts as enabled. Any other value in the mirror reads as off.
    bool IsScissorEnabled() override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int* outValues) override;
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override;
    // Takes the caller's pointer by reference, so the handle itself can be cleared along with the
    // object.
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          bool flag) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) override;
    void SetTextureName(int, const char*) override {}
    // The shader type is ignored because a GLSL ES program links its vertex and fragment stages
    // together: either both are active or neither is.
    bool IsShaderActive(int) override { return m_State.gpuProgram != nullptr; }
    void DestroySubProgram(SubProgram* subprogram) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const VertexLightData& data) override;
    void SetAmbient(const float* ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle surface) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                          int mipLevel, int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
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
    void UploadTexture3D(int, const uint8_t*, size_t, int, int, int, int, int, uint32_t) override;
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
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int topology) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x, int y,
                               int width, int height) override;
    // Must run after the draw's state is set and before the GL draw call.
    // DynamicGLES2VBO::DrawChunk, for one, sets the primitive type and the vertex colour flag
    // first, then calls this, then sets up the attributes.
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) override;
    bool IsNormalRequiredForTexGenUnit(int unit) override;
    bool IsPositionRequiredForTexGen() override;
    bool IsNormalRequiredForTexGen() override;
    void ReloadResources() override;
    int GetDefaultRenderTextureFormat() override;
    int GetDefaultHDRRenderTextureFormat() override;
    uint32_t GetNativeTextureID(int textureID) override;
    // ES 2.0 has no fixed texture stages whose modes could be missing. Combining is done in shader
    // code, so no mode is refused.
    bool IsCombineModeSupported(uint32_t) override { return true; }
    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const Tintora::TexEnvData* texEnvData,
                                       const float* texColors) override;
    void SetShadersThreadable(const ChannelAssigns* channels, GpuProgram* const* programs,
                              const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer) override;
    void CreateShaderParameters(SubProgram* program, int fogMode) override;
    void RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) override;

    // The spare framebuffer names (0 until first needed; tests read them).
    GLuint GetAuxFramebuffer(int index) const { return index == 0 || index == 1 ? m_AuxFramebuffers[index] : 0; }

  private:
    // Deletes a GL texture name and drops it from the binding caches (a later name of the same number
    // must be bound again).
    void DeleteTextureName(uint32_t name);
    void ApplyWinding();
    void ReleaseImmediateIndexBuffer();
    // The count must not exceed 2, the size of m_AuxFramebuffers.
    void EnsureAuxFramebuffers(int count);

    GlesDeviceStateES2 m_State;
    // Zero means not created yet. In GL it also names the default framebuffer, so a name must be
    // generated before it is bound as a spare.
    GLuint m_AuxFramebuffers[2] = {0, 0};
};

// The device factory's constructor for the ES 2 renderer: starts the main GL surface through the
// shell, probes the capabilities and makes the device (null when the shell has no GL context).
GfxDevice* CreateGfxDeviceGLES20();
// Registers CreateGfxDeviceGLES20 for renderer 8.
void RegisterGfxDeviceGLES20();
// The fixed-function programs and shaders this device compiled, released (a lost context).
void ReleaseFixedFunctionProgramsGLES2();
size_t GetFixedFunctionProgramCountGLES2();
// The depth format of the default framebuffer: 0 none, 1 16-bit, 2 other.
int QueryBackBufferDepthFormatGLES2();
