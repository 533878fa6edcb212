#pragma once
// Camera (class 20): the component through which the scene is seen. It keeps the serialized viewing
// settings, derives its matrices lazily (view, projection, world-to-clip), converts between world,
// viewport and screen coordinates, and runs its own cull-and-render sequence when the render manager
// (RenderManager.h) asks for it every frame or a script asks for a render on demand.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Morva {
class Camera;
}

namespace Morva {
class Shader;
}
struct CullResults;
struct SceneCullingParameters;
class GfxDevice;
class RenderManager;
namespace Morva {
struct Plane;
}
namespace Morva {
struct Ray;
}

// The render-texture side of a camera: the target texture, the depth passes' temporary textures and
// the active target, reached by instance ID, so the camera code stays apart from the texture classes;
// tests install tables of their own.
struct CameraRenderTextureHooks {
    bool (*isRenderTexture)(int32_t instanceID) = nullptr;
    void (*getSize)(int32_t instanceID, int* width, int* height) = nullptr;
    RenderSurfaceHandle (*colorSurface)(int32_t instanceID) = nullptr;
    RenderSurfaceHandle (*depthSurface)(int32_t instanceID) = nullptr;
    int (*antiAliasing)(int32_t instanceID) = nullptr;
    // Creates the surfaces when needed; false when the texture cannot be created.
    bool (*create)(int32_t instanceID) = nullptr;
    // 0 makes the back buffer active.
    void (*setActive)(int32_t instanceID) = nullptr;
    int32_t (*getActive)() = nullptr;
    // A temporary texture of the pool (0 on failure) and its release.
    int32_t (*getTemporary)(int width, int height, int depthBits, int format, int antiAliasing) = nullptr;
    void (*releaseTemporary)(int32_t instanceID) = nullptr;
    void (*setPointFiltering)(int32_t instanceID) = nullptr;
    void (*setGlobalShaderProperty)(int32_t instanceID, const char* name) = nullptr;
    // Render textures can be used at all (device support and the player's switch).
    bool (*isEnabled)() = nullptr;
};
void SetCameraRenderTextureHooks(const CameraRenderTextureHooks* hooks);
const CameraRenderTextureHooks* GetCameraRenderTextureHooks();
// Installs the table over RenderTexture and the temporary pool, and the render manager's answers to
// render textures (CameraRenderTextures.cpp); RegisterCameraClasses calls it.
void InstallCameraRenderTextureHooks();

// The serialized type name of the target texture reference.
struct CameraRenderTextureName {
    static constexpr const char* kClassName = "RenderTexture";
};

// Per-camera state of the render loop (RenderLoop.h).
struct RenderLoop;
struct ImageFilter;
class ImageFilters;

// Render flags of Camera::Render and Camera::StandaloneRender.
enum CameraRenderFlags {
    kRenderFlagEvenIfDisabled = 1 << 0,
    kRenderFlagSetTargetAndViewport = 1 << 1,
    kRenderFlagPrepareImageFilters = 1 << 2,
    kRenderFlagDontRestoreDeviceState = 1 << 3,
    kRenderFlagImageFilterSecondTarget = 1 << 4,
    kRenderFlagNoScriptMessages = 1 << 5,
    kRenderFlagKeepIntermediateRenderers = 1 << 6,
};

// Bits of CameraCullingParameters::flags.
enum CameraCullFlags { kCullFlagEvenIfDisabled = 1, kCullFlagOcclusion = 2, kCullFlagShadowCasters = 4 };

struct CameraCullingParameters {
    Morva::Camera* camera = nullptr;
    Morva::Shader* replacementShader = nullptr;
    int32_t replacementTagID = 0;
    bool replacementTagSet = false;
    int32_t flags = 0;
};

// What a camera's cull and render hand to neighbouring modules: the camera's intermediate renderers
// and level-of-detail masks (their managers), the canvases prepared for an on-demand render and the GUI
// layer drawn after the scene. Each is optional; a missing one leaves its step out.
struct CameraSceneHooks {
    void (*fillIntermediateLists)(Morva::Camera& camera, SceneCullingParameters& parameters) = nullptr;
    void (*computeLODMasks)(SceneCullingParameters& parameters, CullResults& results) = nullptr;
    void (*clearIntermediate)(Morva::Camera& camera) = nullptr;
    void (*prepareCanvases)(Morva::Camera& camera) = nullptr;
    void (*renderGUILayer)(Morva::Camera& camera) = nullptr;
};
void SetCameraSceneHooks(const CameraSceneHooks* hooks);
const CameraSceneHooks* GetCameraSceneHooks();

// The step between the camera's set-up and "OnPostRender" that draws the visible objects.
typedef void (*CameraRenderLoopFunction)(RenderLoop& loop, CullResults& results, int renderingPath);
// Replaces the render loop (tests draw their own way); null restores the engine's render loop.
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function);
CameraRenderLoopFunction GetCameraRenderLoopFunction();

namespace Morva {
class Camera : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Camera, 20)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    enum ClearFlags { kSkybox = 1, kSolidColor = 2, kDepthOnly = 3, kDontClear = 4 };
    enum DepthTextureModes { kDepthTexDepthBit = 1, kDepthTexDepthNormalsBit = 2 };

    ~Camera() override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t GetSupportedMessages() override;
    static void InitializeClass();

    // --- Settings ---
    void SetFieldOfView(float degrees);
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetNear(float value);
    float GetNear() const { return m_NearClip; }
    void SetFar(float value);
    float GetFar() const { return m_FarClip; }
    void SetOrthographicSize(float size);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographic(bool orthographic);
    bool GetOrthographic() const { return m_Orthographic != 0; }
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }
    void ResetAspect();
    void SetDepth(float depth);
    float GetDepth() const { return m_Depth; }
    void SetClearFlags(int flags) { m_ClearFlags = uint32_t(flags); }
    int GetClearFlags() const { return int(m_ClearFlags); }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetNormalizedViewportRect(const Rectf& rect);
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetHDR(bool hdr) { m_HDR = hdr ? 1 : 0; }
    bool GetHDR() const { return m_HDR != 0; }
    void SetOcclusionCulling(bool use) { m_OcclusionCulling = use ? 1 : 0; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling != 0; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical ? 1 : 0; }
    void SetLayerCullDistances(const float distances[32]);
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetReplacementShader(Shader* shader, const std::string& tag);
    int32_t GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // --- Targets ---
    // 0 renders to the back buffer.
    void SetTargetTexture(int32_t renderTextureID);
    void SetTargetBuffers(int32_t textureID, int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          const int32_t* originatingTextures);
    // The target buffers SetTargetBuffers gave (a display's records; null entries when none).
    RenderSurfaceHandle GetTargetColorBuffer(int index) const {
        return index >= 0 && index < 4 ? m_TargetColorBuffers[index] : nullptr;
    }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // The texture the current render really draws into (0: the back buffer or the target buffers).
    int32_t GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    bool HasTargetTexture() const;

    // --- Matrices ---
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // Its inverse, worked out once for each world-to-clip matrix (screen and viewport points ask for it often).
    const Matrix4x4f& GetClipToWorldMatrix() const;
    Matrix4x4f GetImplicitProjectionMatrix(float zNear, float zFar) const;
    Matrix4x4f GetSkyboxProjectionMatrix(float zNear) const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix != 0; }
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix != 0; }
    bool IsImplicitAspect() const { return m_ImplicitAspect != 0; }
    // The transform moved: view and clip matrices are rebuilt on the next read.
    void TransformChanged();

    // --- Rectangles ---
    Rectf GetScreenViewportRect(bool zeroBased = true) const;
    Rectf GetPixelRect() const { return GetScreenViewportRect(true); }
    Rectf GetRenderRectangle() const;

    // --- Conversions ---
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    // ViewportToWorldPoint of `count` points, each answer the one call would give: what the conversion reads of
    // the camera (its pixel rectangle, inverse, position and view) is read once for them all.
    void ViewportToWorldPoints(const Vector3f* points, Vector3f* out, int count) const;
    Ray ScreenPointToRay(const Vector3f& point) const;
    Ray ViewportPointToRay(const Vector3f& point) const;
    float GetFarPlaneWorldWidth() const;
    Vector3f GetPosition() const;

    // --- Decisions per render ---
    bool IsValidToRender() const;
    int CalculateRenderingPath() const;
    bool GetUsingHDR() const;
    bool IsUsingHDRThisRender() const { return m_UsingHDR != 0; }
    bool IsRendering() const { return m_IsRendering != 0; }
    bool IsCulling() const { return m_IsCulling != 0; }

    // --- Clearing ---
    // The buffer mask of the clear flags (bit 0 colour, 1 depth, 2 stencil).
    static uint32_t GetClearBufferMask(int clearFlags);
    void Clear(bool colorOnly = false);
    void ClearNoSkybox(bool colorOnly) { Clear(colorOnly); }
    // Draws the sky box when the clear flags ask for it and the camera has a sky-box material.
    void RenderSkybox();

    void CopyFrom(const Camera& other);

    // --- Culling and rendering (the render manager's sequence) ---
    void CalculateFrustumPlanes(Plane outPlanes[6], const Matrix4x4f& worldToClip, float farDistance,
                                float& outBaseFarDistance, bool implicitNearFar) const;
    void CalculateCullingParameters(SceneCullingParameters& parameters) const;
    void Cull(CullResults& results);
    void StandaloneCull(Shader* replacementShader, const std::string& replacementTag, CullResults& results);
    void CustomCull(const CameraCullingParameters& parameters, CullResults& results);
    void Render(CullResults& results, int renderFlags);
    void DoRender(CullResults& results, CameraRenderLoopFunction customRender, int renderFlags);
    void UpdateDepthTextures(CullResults& results);
    void SetupRender(int setupFlags = kRenderFlagSetTargetAndViewport);
    void SetCurrentAndSetupRender();
    void SetCameraShaderProps();
    // The managed Render (flags 2) and RenderWithShader (the shader and its tag).
    void StandaloneRender(int renderFlags, Shader* replacementShader, const std::string& replacementTag);
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    void UpdateVelocity();
    // The camera's image filters (ImageFilters.h), kept in its render-loop state.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    ImageFilters& GetImageFilters();
    // The camera draws straight into the back buffer although it has filters (multisampled back buffer,
    // or clear flags that keep what is there): the chain starts from a copy of the back buffer.
    bool NeedsBackBufferGrab() const;
    // Runs one phase of the image filters (RenderLoop after the opaque objects, Render after
    // everything) and points the camera at the texture that holds the picture.
    void RenderImageFilters(bool opaquePhase);

  private:
    void PrepareCullingParameters(const CameraCullingParameters& parameters, int renderingPath, CullResults& results);
    void PrepareShadowCullData(CullResults& results);
    void RenderDepthTexture(CullResults& results, int32_t& slot, int format, const char* shaderName,
                            const ColorRGBAf& clearColor, const char* propertyName);
    void ReleaseDepthTextures();
    void WarnHDRUnsupported();
    void SetupViewport(GfxDevice& device, RenderManager* manager);
    bool IsInManager() const { return m_IsAddedToManager != 0; }

    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_ClipToWorldMatrix;
    Matrix4x4f m_SkyboxProjectionMatrix;
    RenderLoop* m_RenderLoop = nullptr;
    PPtr<CameraRenderTextureName> m_TargetTexture;
    RenderSurfaceHandle m_TargetColorBuffers[4] = {};
    int32_t m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    int32_t m_TargetBuffersOriginatingRT[4] = {};
    int32_t m_DepthTexture = 0;
    int32_t m_DepthNormalsTexture = 0;
    int32_t m_CurrentTargetTexture = 0;
    uint32_t m_TargetDisplay = 0;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    uint32_t m_ClearFlags = 1;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = -1;
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    int32_t m_DepthTextureMode = 0;
    mutable uint8_t m_DirtyWorldToCameraMatrix = 1;
    mutable uint8_t m_DirtyProjectionMatrix = 1;
    mutable uint8_t m_DirtyWorldToClipMatrix = 1;
    mutable uint8_t m_DirtyClipToWorldMatrix = 1;  // set whenever the world-to-clip matrix is worked out again
    uint8_t m_ImplicitWorldToCameraMatrix = 1;
    uint8_t m_ImplicitProjectionMatrix = 1;
    uint8_t m_ImplicitSkyboxProjectionMatrix = 1;
    uint8_t m_ImplicitAspect = 1;
    uint8_t m_Orthographic = 0;
    uint8_t m_OcclusionCulling = 1;
    uint8_t m_LayerCullSpherical = 0;
    uint8_t m_HDR = 0;
    uint8_t m_UsingHDR = 0;
    uint8_t m_IsRendering = 0;
    uint8_t m_IsCulling = 0;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};
}  // namespace Morva

// Linear-space clear colours: sRGB to linear for r, g, b (alpha unchanged).
float CameraGammaToLinear(float value);
