/*
 * Implements the camera component: its settings, view and projection matrices, point conversions,
 * culling and rendering. Setters mark matrices dirty and the getters rebuild them on demand, so a
 * change costs nothing until it is read. A frame runs in two steps, Cull filling a CullResults and
 * Render drawing from it; StandaloneRender does both and puts the device state back. Render
 * textures, the scene managers and the draw loop are reached through hook tables that may be
 * absent. Scripts called along the way may destroy the camera, so its instance ID is looked up
 * again after such calls.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingState.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/LensEffects.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ReplacementRender.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"

using Morva::GameObject;

namespace {

// The tables are kept by pointer and not copied, so whoever installs one must keep it alive until
// it is replaced. Null means not installed, and single entries may be null as well; users test
// both.
const CameraRenderTextureHooks* s_CameraRTHooks = nullptr;
CameraRenderLoopFunction s_CameraRenderLoop = nullptr;
const CameraSceneHooks* s_CameraSceneHooks = nullptr;

// The cast holds because InitializeClass registers this handler for the camera's class ID.
void CameraTransformChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::Camera*>(receiver)->TransformChanged();
}

// The camera's game-object transform, or null.
Morva::Transform* CameraTransform(const Morva::Camera& camera) {
    GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool CameraRTHookReady() { return s_CameraRTHooks != nullptr; }

// ID 0 is no texture. A true result also proves that the hook table exists, which callers rely on
// when they use s_CameraRTHooks straight afterwards.
bool CameraIsRenderTexture(int32_t id) {
    return id != 0 && CameraRTHookReady() && s_CameraRTHooks->isRenderTexture != nullptr &&
           s_CameraRTHooks->isRenderTexture(id);
}

bool CameraRenderTexturesEnabled() {
    return CameraRTHookReady() && s_CameraRTHooks->isEnabled != nullptr && s_CameraRTHooks->isEnabled();
}

// The render-manager side may be missing in tools that make cameras without a player.
RenderManager* CameraManager() { return GetRenderManagerPtr(); }

// Names that the device's built-in parameters don't know are skipped without a message.
void SetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w) {
    int index = -1;
    if (BuiltinShaderParams::FindVector(name, &index) && index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& matrix) {
    int index = -1;
    if (BuiltinShaderParams::FindMatrix(name, &index) && index >= 0)
        device.GetBuiltinParamValues().GetMatrixParam(index) = matrix;
}

// Keeps a frame time between 0.005 and 0.2 seconds. SetCameraShaderProps divides by the result, so
// a paused frame with a delta of 0 yields 1 / 0.005 = 200 and no division by zero.
float CameraClampDelta(float dt) { return std::min(std::max(dt, 0.005f), 0.2f); }

// Sends a message to the camera's game object. False when the camera was destroyed by it, in which
// case the caller must not touch the camera again.
bool SendCameraMessage(Morva::Camera& camera, const MessageIdentifier& message) {
    // The ID is read before the message goes out, since the object may be gone when it returns.
    // The lookup by ID then tells whether the camera still exists without touching its memory.
    const int32_t id = camera.GetInstanceID();
    MessageData data{};
    camera.SendMessageToGameObject(message, data);
    return FindCameraFromInstanceID(id) != nullptr;
}

}  // namespace

void SetCameraRenderTextureHooks(const CameraRenderTextureHooks* hooks) { s_CameraRTHooks = hooks; }
const CameraRenderTextureHooks* GetCameraRenderTextureHooks() { return s_CameraRTHooks; }
void SetCameraSceneHooks(const CameraSceneHooks* hooks) { s_CameraSceneHooks = hooks; }
const CameraSceneHooks* GetCameraSceneHooks() { return s_CameraSceneHooks; }
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function) { s_CameraRenderLoop = function; }
CameraRenderLoopFunction GetCameraRenderLoopFunction() { return s_CameraRenderLoop; }

// The sRGB curve to linear light: 0.5 becomes about 0.214. Above 1 a plain power takes over, so
// brighter values are not clipped; both branches give 1 at 1, so there is no step between them.
float CameraGammaToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    if (c < 1.0f) return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Camera)

Morva::Camera::Camera(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    // The camera owns its render loop, which points back at it; the destructor deletes it. The
    // loop also holds the image filters, so the methods below use m_RenderLoop without testing it.
    m_RenderLoop = new RenderLoop();
    m_RenderLoop->camera = this;
    // A new camera aims at the back buffer. Without a device the target surfaces are left alone.
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        m_TargetColorBuffers[0] = device.GetBackBufferColorSurface();
        m_TargetDepthBuffer = device.GetBackBufferDepthSurface();
    }
}

Morva::Camera::~Camera() {
    ReleaseDepthTextures();
    delete m_RenderLoop;
    m_RenderLoop = nullptr;
    // A camera destroyed without leaving its manager (no game object) must not stay listed.
    if (RenderManager* manager = CameraManager()) {
        const int32_t id = GetInstanceID();
        if (manager->GetCurrentCameraID() == id) manager->RemoveCamera(this);
    }
}

void Morva::Camera::Reset() {
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = -1;
    m_Aspect = 1.0f;
    m_Orthographic = 0;
    m_HDR = 0;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kSkybox;
    // The cached matrices belong to the old settings, so they are marked for a rebuild on the next
    // read.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = 1;
    m_TargetDisplay = 0;
}

// The near plane is corrected before the far plane, which is measured from it: a perspective
// camera with both at 0 ends with near 0.01 and far 0.02. An orthographic camera may keep a near
// plane of zero or below.
void Morva::Camera::CheckConsistency() {
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    if (!m_Orthographic && m_NearClip < 0.01f) m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f) m_FarClip = m_NearClip + 0.01f;
}

template <class TransferFunction>
void Morva::Camera::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // A remapping pass deals with object references alone, and the target texture is the one it is
    // given here.
    if constexpr (TransferFunction::kIsRemapping) {
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
        return;
    }
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    // The flags are held as numbers but transferred as bool. The local takes the current value in
    // and is stored back afterwards, so the same lines serve reading and writing.
    bool orthographic = m_Orthographic != 0;
    transfer.Transfer(orthographic, "orthographic");
    m_Orthographic = orthographic ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    BitFieldView mask{m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    bool hdr = m_HDR != 0;
    transfer.Transfer(hdr, "m_HDR");
    m_HDR = hdr ? 1 : 0;
    bool occlusion = m_OcclusionCulling != 0;
    transfer.Transfer(occlusion, "m_OcclusionCulling");
    m_OcclusionCulling = occlusion ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Camera)

void Morva::Camera::InitializeClass() {
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &CameraTransformChangedHandler,
                                       kMessageIntParameter);
    // Data that carries the field under the name "is ortho graphic" is still read into
    // "orthographic".
    RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
}

uint32_t Morva::Camera::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

void Morva::Camera::AwakeAfterLoad(int awakeMode) {
    // Loaded values may change what the manager lists the camera by, such as depth or target, so a
    // listed camera leaves and joins again.
    if ((awakeMode & 1) == 0 && IsInManager()) {
        RemoveFromManager();
        AddToManager();
    }
    Super::AwakeAfterLoad(awakeMode);
    // Loading writes the fields directly, past the setters that would have marked the matrices.
    // The implicit aspect is worked out again for the same reason.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = 1;
    if (m_ImplicitAspect) ResetAspect();
    if (m_HDR) WarnHDRUnsupported();
}

// This merely informs: GetUsingHDR makes the decision when rendering. Both warnings may appear for
// one camera, the first for anti-aliasing in the forward path, the second for a device without the
// texture format.
void Morva::Camera::WarnHDRUnsupported() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    if (antiAliasing > 0 && CalculateRenderingPath() == 1)
        WarningStringObject(
            "HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will render "
            "without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.",
            GetInstanceID());
    // The format indexes a table of supported formats, so its range is tested first. Without a
    // device the value is -1 and the warning appears.
    const int hdrFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : -1;
    if (hdrFormat < 0 || hdrFormat >= 21 || !GetGraphicsCaps().supportsRenderTextureFormat[hdrFormat])
        WarningStringObject(
            "HDR RenderTexture format is not supported on this platform. This camera will render without HDR "
            "buffers.",
            GetInstanceID());
}

void Morva::Camera::AddToManager() {
    if (RenderManager* manager = CameraManager()) manager->AddCamera(this);
    if (m_ImplicitAspect) ResetAspect();
    // Starting from the current position with zero velocity keeps the first UpdateVelocity from
    // seeing a jump from an old place. Since other methods rejoin the manager through here, a
    // change of depth or target resets the velocity too.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
    // This platform has one display.
    if (m_TargetDisplay >= 1) SetEnabled(false);
}

void Morva::Camera::RemoveFromManager() {
    if (RenderManager* manager = CameraManager()) manager->RemoveCamera(this);
}

// --- Settings ---------------------------------------------------------------------------------------

#define MORVA_CAMERA_DIRTY_PROJECTION() (m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = 1)

// The lens setters mark both the projection and the combined matrix. While a custom projection is
// set, GetProjectionMatrix ignores the mark, so the new value shows after ResetProjectionMatrix.
void Morva::Camera::SetFieldOfView(float degrees) {
    m_FieldOfView = degrees;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
void Morva::Camera::SetNear(float value) {
    m_NearClip = value;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
void Morva::Camera::SetFar(float value) {
    m_FarClip = value;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
void Morva::Camera::SetOrthographicSize(float size) {
    m_OrthographicSize = size;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
void Morva::Camera::SetOrthographic(bool orthographic) {
    m_Orthographic = orthographic ? 1 : 0;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
// An explicit aspect switches off the automatic one: changes of viewport or target no longer alter
// it until ResetAspect is called.
void Morva::Camera::SetAspect(float aspect) {
    m_Aspect = aspect;
    m_ImplicitAspect = 0;
    MORVA_CAMERA_DIRTY_PROJECTION();
}
// Takes the aspect from the viewport in pixels: the left half of a 1920 x 1080 window is 960 x
// 1080, about 0.89. A rectangle without height gives 1 instead of a division by zero.
void Morva::Camera::ResetAspect() {
    const Rectf rect = GetScreenViewportRect(true);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = 1;
    MORVA_CAMERA_DIRTY_PROJECTION();
}

#undef MORVA_CAMERA_DIRTY_PROJECTION

void Morva::Camera::SetDepth(float depth) {
    m_Depth = depth;
    GameObject* gameObject = GetGameObjectPtr();
    // Leaving and joining again lets the manager place the camera by its new depth. An inactive or
    // disabled camera must not be added here, so it just keeps the value.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled()) {
        RemoveFromManager();
        AddToManager();
    }
}

void Morva::Camera::SetNormalizedViewportRect(const Rectf& rect) {
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect) ResetAspect();
}

// One distance per layer, 32 in number. In planar culling 0 stands for the far clip distance; see
// CalculateCullingParameters.
void Morva::Camera::SetLayerCullDistances(const float distances[32]) {
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

// Used by CustomCull when the cull itself brings no replacement shader. A null shader switches the
// replacement off.
void Morva::Camera::SetReplacementShader(Morva::Shader* shader, const std::string& tag) {
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

// --- Targets ----------------------------------------------------------------------------------------

bool Morva::Camera::HasTargetTexture() const { return CameraIsRenderTexture(m_TargetTexture.GetInstanceID()); }

// Turns a texture ID into the surfaces SetTargetBuffers wants. An ID that is 0 or is not a render
// texture selects the back buffer and is stored as 0.
void Morva::Camera::SetTargetTexture(int32_t renderTextureID) {
    RenderSurfaceHandle colors[1] = {nullptr};
    RenderSurfaceHandle depth = nullptr;
    int32_t origin[1] = {0};
    if (renderTextureID != 0 && CameraIsRenderTexture(renderTextureID)) {
        colors[0] = s_CameraRTHooks->colorSurface != nullptr ? s_CameraRTHooks->colorSurface(renderTextureID) : nullptr;
        depth = s_CameraRTHooks->depthSurface != nullptr ? s_CameraRTHooks->depthSurface(renderTextureID) : nullptr;
        origin[0] = renderTextureID;
    } else {
        renderTextureID = 0;
        if (IsGfxDevice()) {
            colors[0] = GetGfxDevice().GetBackBufferColorSurface();
            depth = GetGfxDevice().GetBackBufferDepthSurface();
        }
    }
    SetTargetBuffers(renderTextureID, 1, colors, depth, origin);
}

void Morva::Camera::SetTargetBuffers(int32_t textureID, int count, const RenderSurfaceHandle* colors,
                                     RenderSurfaceHandle depth, const int32_t* originatingTextures) {
    // Four is the size of the member arrays. The colors array must hold at least count entries;
    // originatingTextures may be null.
    count = std::clamp(count, 0, 4);
    if (textureID == m_TargetTexture.GetInstanceID()) {
        // For a render texture an unchanged ID settles that nothing changes. Different surfaces
        // can share ID 0, so there the count, the depth and the colour surfaces are compared as
        // well.
        bool same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int i = 0; same && i < count; ++i) same = colors[i] == m_TargetColorBuffers[i];
        if (textureID != 0 || same) return;
    }
    m_TargetTexture.SetInstanceID(textureID);
    // Slots beyond count are cleared, so no surface of an earlier target stays behind.
    for (int i = 0; i < 4; ++i) {
        m_TargetColorBuffers[i] = i < count ? colors[i] : nullptr;
        m_TargetBuffersOriginatingRT[i] = i < count && originatingTextures != nullptr ? originatingTextures[i] : 0;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    // The aspect follows the size of the new target, so it is worked out after the buffers are
    // stored. Joining the manager again then lets it file the camera under the new target.
    if (m_ImplicitAspect) ResetAspect();
    if (IsInManager()) {
        RemoveFromManager();
        AddToManager();
    }
}

// --- Matrices ---------------------------------------------------------------------------------------

const Matrix4x4f& Morva::Camera::GetProjectionMatrix() const {
    // Rebuilds the cached matrix on the first read after a change, hence the const_cast in a const
    // method. A custom matrix is returned as it was set, whatever the dirty mark says.
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix) {
        Matrix4x4f& projection = const_cast<Matrix4x4f&>(m_ProjectionMatrix);
        projection = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = 0;
    }
    return m_ProjectionMatrix;
}

Matrix4x4f Morva::Camera::GetImplicitProjectionMatrix(float zNear, float zFar) const {
    Matrix4x4f matrix;
    // The orthographic size is half the height of the view: size 5 with aspect 2 spans -10 to 10
    // across and -5 to 5 upwards. In perspective the field of view takes its place.
    if (m_Orthographic)
        matrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                        m_OrthographicSize, zNear, zFar);
    else
        matrix.SetPerspective(m_FieldOfView, m_Aspect, zNear, zFar);
    return matrix;
}

// Switches to a custom projection that stays until ResetProjectionMatrix. The combined matrix is
// marked here since nothing else would notice the change.
void Morva::Camera::SetProjectionMatrix(const Matrix4x4f& matrix) {
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = 0;
    m_DirtyWorldToClipMatrix = 1;
    // An oblique near plane shows in row 2, columns 0 and 1; the sky box keeps the last plain one.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f) {
        m_SkyboxProjectionMatrix = matrix;
        m_ImplicitSkyboxProjectionMatrix = 0;
    }
}

void Morva::Camera::ResetProjectionMatrix() {
    m_ImplicitProjectionMatrix = 1;
    m_ImplicitSkyboxProjectionMatrix = 1;
    m_DirtyProjectionMatrix = 1;
    m_DirtyWorldToClipMatrix = 1;
}

const Matrix4x4f& Morva::Camera::GetWorldToCameraMatrix() const {
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix) {
        Matrix4x4f& view = const_cast<Matrix4x4f&>(m_WorldToCameraMatrix);
        // Transforms look along +z while the view space looks along -z, so z is flipped after the
        // world-to-local step: a point 5 units ahead ends at z = -5. The transform's scale is left
        // out so that a scaled parent doesn't stretch the view. Without a transform the flip alone
        // remains.
        view.SetScale(Vector3f(1, 1, -1));
        if (Morva::Transform* transform = CameraTransform(*this)) view *= transform->GetWorldToLocalMatrixNoScale();
        m_DirtyWorldToCameraMatrix = 0;
    }
    return m_WorldToCameraMatrix;
}

// The custom view replaces the one from the transform until ResetWorldToCameraMatrix. Culling then
// takes its near and far planes from the matrix too; see CalculateFrustumPlanes.
void Morva::Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix) {
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = 0;
    m_DirtyWorldToClipMatrix = 1;
}

void Morva::Camera::ResetWorldToCameraMatrix() {
    m_ImplicitWorldToCameraMatrix = 1;
    m_DirtyWorldToCameraMatrix = 1;
    m_DirtyWorldToClipMatrix = 1;
}

Matrix4x4f Morva::Camera::GetCameraToWorldMatrix() const {
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

const Matrix4x4f& Morva::Camera::GetWorldToClipMatrix() const {
    // Any change to the view or the projection must set this mark, because the two getters called
    // here refresh their own matrices but don't tell this one. A rebuild in turn marks the inverse
    // as outdated.
    if (m_DirtyWorldToClipMatrix) {
        MultiplyMatrices4x4(GetProjectionMatrix(), GetWorldToCameraMatrix(), m_WorldToClipMatrix);
        m_DirtyWorldToClipMatrix = 0;
        m_DirtyClipToWorldMatrix = 1;
    }
    return m_WorldToClipMatrix;
}

const Matrix4x4f& Morva::Camera::GetClipToWorldMatrix() const {
    // This call has to come before the test below: refreshing the forward matrix is what sets the
    // inverse's mark.
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    if (m_DirtyClipToWorldMatrix) {
        InvertMatrix4x4Full(worldToClip, m_ClipToWorldMatrix);
        m_DirtyClipToWorldMatrix = 0;
    }
    return m_ClipToWorldMatrix;
}

// With a custom view the first mark has no effect, and the combined matrix is rebuilt to the same
// value.
void Morva::Camera::TransformChanged() {
    m_DirtyWorldToCameraMatrix = 1;
    m_DirtyWorldToClipMatrix = 1;
}

Matrix4x4f Morva::Camera::GetSkyboxProjectionMatrix(float zNear) const {
    if (m_ImplicitSkyboxProjectionMatrix) return GetImplicitProjectionMatrix(zNear, m_FarClip);
    const Matrix4x4f& m = m_SkyboxProjectionMatrix;
    const float nearPlane = m_NearClip;
    // A frustum matrix holds 2 * near / width in element (0, 0), so the width at the near plane
    // comes back by division; the height comes from (1, 1) likewise.
    const float width = 2.0f * nearPlane / m.Get(0, 0);
    const float height = 2.0f * nearPlane / m.Get(1, 1);
    // Gives the right edge as a share of the width, 0.5 for a centred view. An off-centre
    // projection shifts it, and the left edge lies one full width lower.
    const float x = (m.Get(0, 2) + 1.0f) * 0.5f;
    const float y = (m.Get(1, 2) + 1.0f) * 0.5f;
    // Edges grow in proportion to the distance of the plane. With near 0.3 and element (0, 0)
    // equal to 1 the edges are -0.3 and 0.3; moved to zNear 0.6 they become -0.6 and 0.6.
    const float scale = nearPlane != 0.0f ? zNear / nearPlane : 1.0f;
    const float left = width * (x - 1.0f) * scale, right = width * x * scale;
    const float bottom = height * (y - 1.0f) * scale, top = height * y * scale;
    Matrix4x4f result;
    result.SetFrustum(left, right, top, bottom, zNear, m_FarClip);
    return result;
}

namespace {
// The custom projection's upper-left 3x3 has no non-zero off-diagonal element.
bool CameraProjectionIsAxisAligned(const Matrix4x4f& m) {
    // Off-centre terms in the third column count as off-diagonal too, so such a projection fails
    // the test and the callers use the clip distances from the settings.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r != c && m.Get(r, c) != 0.0f) return false;
    return true;
}
}  // namespace

float Morva::Camera::GetProjectionNear() const {
    if (m_ImplicitProjectionMatrix) return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (!CameraProjectionIsAxisAligned(m)) return m_NearClip;
    // Adding rows 3 and 2 of a projection gives its near plane, and the plane's distance over the
    // length of its normal is the near distance. For near 1 and far 3, row 2 ends in -2, -3 and
    // row 3 in -1, 0: the normal has length 3, the distance is -3, and the result is 1.
    const Vector3f normal(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    const float length = Magnitude(normal);
    return length > 0.0f ? -(m.Get(3, 3) + m.Get(2, 3)) / length : m_NearClip;
}

float Morva::Camera::GetProjectionFar() const {
    if (m_ImplicitProjectionMatrix) return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (!CameraProjectionIsAxisAligned(m)) return m_FarClip;
    // The far plane is row 3 minus row 2. In the example with near 1 and far 3 the normal is -1 +
    // 2 = 1 and the distance 0 + 3, which gives 3.
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    const float length = Magnitude(normal);
    return length > 0.0f ? (m.Get(3, 3) - m.Get(2, 3)) / length : m_FarClip;
}

// --- Rectangles -------------------------------------------------------------------------------------

Rectf Morva::Camera::GetScreenViewportRect(bool zeroBased) const {
    Rectf base;
    const int32_t target = m_TargetTexture.GetInstanceID();
    // The size comes from the target render texture, else from a colour surface that is not the
    // back buffer, else from the window. Tools without a render manager get 128 x 128.
    if (CameraIsRenderTexture(target) && s_CameraRTHooks->getSize != nullptr) {
        int width = 0, height = 0;
        s_CameraRTHooks->getSize(target, &width, &height);
        base = Rectf(0, 0, float(width), float(height));
    } else if (m_TargetColorBuffers[0] != nullptr && !m_TargetColorBuffers[0]->isBackbuffer) {
        base = Rectf(0, 0, float(m_TargetColorBuffers[0]->width), float(m_TargetColorBuffers[0]->height));
    } else {
        RenderManager* manager = CameraManager();
        base = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
        // The window may start away from the corner of the screen. Callers that need pixels within
        // the picture, or just the size, drop that start.
        if (zeroBased) base.x = base.y = 0.0f;
    }
    const Rectf& vp = m_NormalizedViewPortRect;
    const Rectf rect(base.x + vp.x * base.width, base.y + vp.y * base.height, vp.width * base.width,
                     vp.height * base.height);
    // Keeps the part of the viewport that lies on the target: x 0.5 with width 1 on 800 pixels
    // gives 400 to 1200, cut to 400 to 800.
    return ClipRectf(rect, base);
}

Rectf Morva::Camera::GetRenderRectangle() const {
    const int32_t current = m_CurrentTargetTexture;
    // While the camera draws into a texture other than its own target, such as an image filter's
    // working target, the whole of that texture is the drawing area and the viewport's offset
    // doesn't apply.
    if (current != 0 && current != m_TargetTexture.GetInstanceID() && CameraIsRenderTexture(current) &&
        s_CameraRTHooks->getSize != nullptr) {
        int width = 0, height = 0;
        s_CameraRTHooks->getSize(current, &width, &height);
        return Rectf(0, 0, float(width), float(height));
    }
    return GetScreenViewportRect(false);
}

// --- Conversions ------------------------------------------------------------------------------------

Vector3f Morva::Camera::GetPosition() const {
    Morva::Transform* transform = CameraTransform(*this);
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

namespace {
Vector3f CameraViewDirection(const Morva::Camera& camera) {
    // The view matrix looks down -z: its third row, negated, is the viewing direction.
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    return Vector3f(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
}

Rectf CameraRoundedPixelRect(const Morva::Camera& camera) {
    // The conversions share this rounded, zero-based rectangle, so that going to the screen and
    // back uses the same pixels.
    const RectInt r = RoundRectf(camera.GetScreenViewportRect(true));
    return Rectf(float(r.x), float(r.y), float(r.width), float(r.height));
}
}  // namespace

Vector3f Morva::Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const {
    const Rectf rect = CameraRoundedPixelRect(*this);
    const Matrix4x4f& clipMatrix = GetWorldToClipMatrix();
    float clip[4];
    // Multiplies the point, taken with w = 1, by the combined matrix. The loop keeps the fourth
    // component, which the plain point type would lose.
    for (int r = 0; r < 4; ++r)
        clip[r] = clipMatrix.Get(r, 0) * point.x + clipMatrix.Get(r, 1) * point.y + clipMatrix.Get(r, 2) * point.z +
                  clipMatrix.Get(r, 3);
    // A point in the plane through the eye has no place on the screen: w is 0 there and the
    // division would blow up. It returns zero, and ok is the way to tell this from a real result.
    if (std::fabs(clip[3]) <= 1e-7f) {
        if (ok != nullptr) *ok = false;
        return Vector3f(0, 0, 0);
    }
    if (ok != nullptr) *ok = true;
    // Maps -1..1 to pixels: 0.5 on a picture 800 wide gives 1.5 * 400 = 600.
    const float x = rect.x + (clip[0] / clip[3] + 1.0f) * rect.width * 0.5f;
    const float y = rect.y + (clip[1] / clip[3] + 1.0f) * rect.height * 0.5f;
    // The result's z is the distance from the camera along the view in world units, not a
    // depth-buffer value. It is negative behind the camera, where ok still reads true, so callers
    // that care must test the sign. ScreenToWorldPoint expects z in this form.
    const Vector3f direction = NormalizeSafe(CameraViewDirection(*this));
    const float z = Dot(direction, point - GetPosition());
    return Vector3f(x, y, z);
}

Vector3f Morva::Camera::WorldToViewportPoint(const Vector3f& point) const {
    const Vector3f screen = WorldToScreenPoint(point);
    return ScreenToViewportPoint(screen);
}

Vector3f Morva::Camera::ScreenToViewportPoint(const Vector3f& point) const {
    const Rectf rect = CameraRoundedPixelRect(*this);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Vector3f Morva::Camera::ViewportToScreenPoint(const Vector3f& point) const {
    const Rectf rect = CameraRoundedPixelRect(*this);
    return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

namespace {
// What an unprojection reads of the camera: the same for every point converted while nothing changes, so a
// conversion of several points reads it once. `rect` is the camera's rounded pixel rectangle.
struct CameraUnprojection {
    Rectf rect;
    // Points at the camera's own cached matrix, so the struct must not be kept across a change to
    // the camera.
    const Matrix4x4f* inverse;
    Vector3f position;
    Vector3f direction;
    bool orthographic;
};

CameraUnprojection CameraUnprojectionIn(const Morva::Camera& camera, const Rectf& rect) {
    const Matrix4x4f& inverse = camera.GetClipToWorldMatrix();
    // Decided by the matrix and not by the camera's setting, so custom projections are handled
    // too: a last row of 0, 0, 0, 1 means there is no perspective division.
    const bool orthographic = inverse.Get(3, 0) == 0.0f && inverse.Get(3, 1) == 0.0f && inverse.Get(3, 2) == 0.0f &&
                              inverse.Get(3, 3) == 1.0f;
    return CameraUnprojection{rect, &inverse, camera.GetPosition(), NormalizeSafe(CameraViewDirection(camera)),
                              orthographic};
}

// Unprojects a screen point at clip depth 0.95 and places it at the given distance along the view.
bool CameraUnprojectWith(const CameraUnprojection& u, const Vector3f& point, Vector3f& out) {
    const Rectf& rect = u.rect;
    const float ndcX = (point.x - rect.x) * 2.0f / rect.width - 1.0f;
    const float ndcY = (point.y - rect.y) * 2.0f / rect.height - 1.0f;
    const Matrix4x4f& inverse = *u.inverse;
    // The depth of 0.95 merely picks some point on the line through the pixel; its true distance
    // is measured below and corrected.
    const float in[4] = {ndcX, ndcY, 0.95f, 1.0f};
    float v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = inverse.Get(r, 0) * in[0] + inverse.Get(r, 1) * in[1] + inverse.Get(r, 2) * in[2] + inverse.Get(r, 3);
    // Both tests guard the divisions that follow: w near 0 has no finite point, and a point at
    // zero distance along the view can't be scaled to another one.
    if (std::fabs(v[3]) <= 1e-7f) return false;
    const Vector3f unprojected(v[0] / v[3], v[1] / v[3], v[2] / v[3]);
    const Vector3f& position = u.position;
    const Vector3f& direction = u.direction;
    const float d = Dot(direction, unprojected - position);
    if (std::fabs(d) < 1e-6f) return false;
    // With parallel rays the point slides along the view direction; in perspective it is scaled
    // away from the eye. With the eye at the origin looking along z, a point (1, 0, 2) moved to
    // distance 10 becomes (1, 0, 10) in the first case and (5, 0, 10) in the second.
    if (u.orthographic)
        out = unprojected + direction * (point.z - d);
    else
        out = position + (unprojected - position) * (point.z / d);
    return true;
}

bool CameraUnprojectIn(const Morva::Camera& camera, const Rectf& rect, const Vector3f& point, Vector3f& out) {
    return CameraUnprojectWith(CameraUnprojectionIn(camera, rect), point, out);
}

bool CameraUnproject(const Morva::Camera& camera, const Vector3f& point, Vector3f& out) {
    return CameraUnprojectIn(camera, CameraRoundedPixelRect(camera), point, out);
}

Vector3f ViewportToScreenIn(const Rectf& rect, const Vector3f& point) {
    return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

// The ray through a screen point, both of its unprojections in `rect`.
Morva::Ray ScreenPointToRayIn(const Morva::Camera& camera, const Rectf& rect, const Vector3f& point, float nearClip,
                              bool orthographic) {
    Morva::Ray ray;
    Vector3f origin, far;
    // The ray starts on the near plane, not at the eye. When the unprojection fails, the result is
    // a ray from the camera's position along world +z, so callers get a unit direction in any
    // case.
    if (!CameraUnprojectIn(camera, rect, Vector3f(point.x, point.y, nearClip), origin)) {
        ray.origin = camera.GetPosition();
        ray.direction = Vector3f(0, 0, 1);
        return ray;
    }
    ray.origin = origin;
    // Parallel rays share the view direction, so no second point is needed.
    if (orthographic) {
        ray.direction = NormalizeSafe(CameraViewDirection(camera), Vector3f(0, 0, 1));
        return ray;
    }
    // A second point 1000 units further along the view gives the direction. The long distance
    // keeps rounding errors small in the difference of the two points.
    if (!CameraUnprojectIn(camera, rect, Vector3f(point.x, point.y, nearClip + 1000.0f), far)) {
        ray.origin = camera.GetPosition();
        ray.direction = Vector3f(0, 0, 1);
        return ray;
    }
    ray.direction = NormalizeSafe(far - origin, Vector3f(0, 0, 1));
    return ray;
}
}  // namespace

// The point's z is the wanted distance along the view, as WorldToScreenPoint returns it. A failed
// conversion gives the world origin, which can't be told from a real hit there.
Vector3f Morva::Camera::ScreenToWorldPoint(const Vector3f& point) const {
    Vector3f out;
    return CameraUnproject(*this, point, out) ? out : Vector3f(0, 0, 0);
}

// The conversions from the viewport read the pixel rectangle once for the point's pixels and its unprojection
// (the UI's camera anchors ask for several points a frame; the rectangle was most of each).
Vector3f Morva::Camera::ViewportToWorldPoint(const Vector3f& point) const {
    const Rectf rect = CameraRoundedPixelRect(*this);
    Vector3f out;
    return CameraUnprojectIn(*this, rect, ViewportToScreenIn(rect, point), out) ? out : Vector3f(0, 0, 0);
}

void Morva::Camera::ViewportToWorldPoints(const Vector3f* points, Vector3f* out, int count) const {
    if (count <= 0) return;
    const Rectf rect = CameraRoundedPixelRect(*this);
    const CameraUnprojection unprojection = CameraUnprojectionIn(*this, rect);
    // The result is stored after its point has been read, so out may be the same array as points.
    for (int i = 0; i < count; ++i) {
        Vector3f world;
        out[i] =
            CameraUnprojectWith(unprojection, ViewportToScreenIn(rect, points[i]), world) ? world : Vector3f(0, 0, 0);
    }
}

// The z of the point plays no part; the distances come from the near plane.
Morva::Ray Morva::Camera::ScreenPointToRay(const Vector3f& point) const {
    return ScreenPointToRayIn(*this, CameraRoundedPixelRect(*this), point, m_NearClip, m_Orthographic);
}

Morva::Ray Morva::Camera::ViewportPointToRay(const Vector3f& point) const {
    const Rectf rect = CameraRoundedPixelRect(*this);
    return ScreenPointToRayIn(*this, rect, ViewportToScreenIn(rect, point), m_NearClip, m_Orthographic);
}

float Morva::Camera::GetFarPlaneWorldWidth() const {
    const Rectf rect = GetScreenViewportRect(true);
    // Measures between the two lower corners of the viewport at the far distance. With a 90 degree
    // field of view, aspect 2 and far 10, the height is 20 and the width 40.
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}

// --- Decisions --------------------------------------------------------------------------------------

bool Morva::Camera::IsValidToRender() const {
    // Turns away cameras whose matrices or rectangle would be degenerate: a viewport without area
    // or wholly off the target, a far plane not beyond the near one, a view without height. Cull
    // and Render both ask this, so an unusable camera simply draws nothing.
    const Rectf& vp = m_NormalizedViewPortRect;
    if (vp.width <= 1e-5f || vp.height <= 1e-5f) return false;
    if (vp.x >= 1.0f || vp.x + vp.width <= 0.0f) return false;
    if (vp.y >= 1.0f || vp.y + vp.height <= 0.0f) return false;
    if (m_FarClip <= m_NearClip) return false;
    if (m_Orthographic) return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

int Morva::Camera::CalculateRenderingPath() const {
    int path = m_RenderingPath;
    // -1 means the player settings choose; without settings the forward path, 1, is taken.
    if (path == -1) {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : 1;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The tests run from the most demanding path downwards, so one request can fall twice: path 2
    // on an orthographic camera becomes 1, and with shader caps below 20 it ends at 0.
    if (path == 2 && (!caps.hasPrePassRenderLoop || m_Orthographic || !CameraRenderTexturesEnabled())) path = 1;
    if (path == 1 && caps.shaderCaps < 20) path = 0;
    return path;
}

bool Morva::Camera::GetUsingHDR() const {
    if (!m_HDR || !IsGfxDevice()) return false;
    const int format = GetGfxDevice().GetDefaultHDRRenderTextureFormat();
    if (format < 0 || format >= 21 || !GetGraphicsCaps().supportsRenderTextureFormat[format]) return false;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    // Multisampling and HDR exclude each other except in path 2. These conditions match the
    // warnings in WarnHDRUnsupported.
    return antiAliasing == 0 || CalculateRenderingPath() == 2;
}

// --- Clearing ---------------------------------------------------------------------------------------

uint32_t Morva::Camera::GetClearBufferMask(int clearFlags) {
    switch (clearFlags) {
        case kDepthOnly:
            return kClearDepthBit | kClearStencilBit;
        case kDontClear:
            return 0;
        // The skybox setting clears colour as well, like a plain background.
        default:
            return kClearColorBit | kClearDepthBit | kClearStencilBit;
    }
}

void Morva::Camera::Clear(bool colorOnly) {
    uint32_t mask = GetClearBufferMask(int(m_ClearFlags));
    // With flags that keep the colour, a colour-only clear leaves an empty mask and returns before
    // it touches the device.
    if (colorOnly) mask &= kClearColorBit;
    if (mask == 0 || !IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    // The scissor limits the clear to the camera's rectangle, so the pictures of other cameras on
    // the same target survive. It is switched off again below, or later draws would be cut to it.
    const RectInt scissor = FlipScreenRectIfNeeded(device, RoundRectf(GetRenderRectangle()));
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
    float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
    // The colour is set up in gamma space and must be converted when rendering in linear space.
    // Alpha is coverage, not light, and stays as it is.
    if (GetActiveColorSpace() == 1)
        for (int i = 0; i < 3; ++i) color[i] = CameraGammaToLinear(color[i]);
    ClearRenderTarget(mask, color, 1.0f, 0);
    device.DisableScissor();
}

void Morva::Camera::CopyFrom(const Morva::Camera& other) {
    // The transform is copied before the matrices. Moving it may mark this camera's matrices
    // dirty, and the marks copied from the other camera further down then replace those.
    Morva::Transform* mine = CameraTransform(*this);
    Morva::Transform* theirs = CameraTransform(other);
    if (mine != nullptr && theirs != nullptr) {
        mine->SetLocalScale(theirs->GetLocalScale());
        mine->SetPosition(theirs->GetPosition());
        mine->SetRotation(Normalize(theirs->GetRotation()));
    }
    GameObject* myObject = GetGameObjectPtr();
    GameObject* theirObject = other.GetGameObjectPtr();
    if (myObject != nullptr && theirObject != nullptr) myObject->SetLayer(theirObject->GetLayer());
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    // The matrices travel together with their dirty marks, so a copied matrix counts as valid
    // exactly when it was valid in the other camera.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    // The inverse matrix itself is not copied, so it must be rebuilt here.
    m_DirtyClipToWorldMatrix = 1;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    for (int i = 0; i < 4; ++i) {
        m_TargetColorBuffers[i] = other.m_TargetColorBuffers[i];
        m_TargetBuffersOriginatingRT[i] = other.m_TargetBuffersOriginatingRT[i];
    }
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_TargetDisplay = other.m_TargetDisplay;
    m_RenderingPath = other.m_RenderingPath;
    std::memcpy(m_LayerCullDistances, other.m_LayerCullDistances, sizeof(m_LayerCullDistances));
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    // The copy may have changed the target: move between the lists as a target change would.
    if (IsInManager()) {
        RemoveFromManager();
        AddToManager();
    }
}

// --- Culling ----------------------------------------------------------------------------------------

void Morva::Camera::CalculateFrustumPlanes(Morva::Plane outPlanes[6], const Matrix4x4f& worldToClip, float farDistance,
                                           float& outBaseFarDistance, bool implicitNearFar) const {
    ExtractProjectionPlanes(worldToClip, outPlanes);
    // Near and far, planes 4 and 5, are replaced by planes square to the transform's forward axis
    // at the configured distances. An oblique projection tilts the extracted pair, which would
    // cull wrongly.
    if (m_ImplicitWorldToCameraMatrix || implicitNearFar) {
        const Vector3f position = GetPosition();
        Vector3f forward(0, 0, 0);
        if (Morva::Transform* transform = CameraTransform(*this)) {
            const Vector3f axis = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, 1));
            const float length = Magnitude(axis);
            if (length >= 1e-5f) forward = axis / length;
        }
        // Planes face inwards. A camera at z = 10 looking along +z with near 0.3 and far 1000 gets
        // plane distances of -10.3 and 1010, and a base of 10.
        outPlanes[4] = Morva::Plane(forward, -Dot(position, forward) - m_NearClip);
        outBaseFarDistance = Dot(position, forward);
        outPlanes[5] = Morva::Plane(-forward, outBaseFarDistance + farDistance);
    } else {
        // Works the base back from the extracted far plane, so that base plus a distance means the
        // same in both branches: 1010 - 1000 = 10.
        outBaseFarDistance = outPlanes[5].distance - farDistance;
    }
}

void Morva::Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const {
    float baseFar = 0.0f;
    CalculateFrustumPlanes(parameters.cullingPlanes, GetWorldToClipMatrix(), m_FarClip, baseFar, false);
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.position = GetPosition();
    parameters.lodPosition = parameters.position;
    parameters.lodFieldOfView = m_FieldOfView;
    parameters.lodOrthoSize = m_OrthographicSize;
    parameters.lodPixelHeight = int(GetScreenViewportRect(true).height);
    parameters.isOrthographic = m_Orthographic != 0;
    parameters.cullingPlaneCount = 6;
    parameters.cullingMask = m_CullingMask;
    // Spherical culling gets the distances as they were set.
    if (m_LayerCullSpherical) {
        std::memcpy(parameters.layerCullDistances, m_LayerCullDistances, sizeof(m_LayerCullDistances));
        parameters.layerCull = kLayerCullSpherical;
    } else {
        // Planar culling compares with plane distances, so the base is added: base 10 and a layer
        // distance of 50 give 60. A layer left at 0 gets the far clip and so coincides with the
        // far plane.
        for (int i = 0; i < 32; ++i)
            parameters.layerCullDistances[i] =
                baseFar + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip);
        parameters.layerCull = kLayerCullPlanar;
    }
}

void Morva::Camera::PrepareCullingParameters(const CameraCullingParameters& parameters, int renderingPath,
                                             CullResults& results) {
    // The parameters live inside the results and start afresh, so nothing of an earlier cull with
    // the same object remains.
    SceneCullingParameters& scene = results.parameters;
    scene = SceneCullingParameters();
    // Occlusion data, intermediate renderers and level-of-detail masks come from their managers when
    // those exist (CameraSceneHooks); without them the scene's static and dynamic lists are culled.
    GetRendererScene().FillCullLists(scene);
    if (const CameraSceneHooks* hooks = GetCameraSceneHooks(); hooks != nullptr && hooks->fillIntermediateLists)
        hooks->fillIntermediateLists(*this, scene);
    else
        ReportPendingHook(PendingHook::CameraNeighbourSteps);
    // The terrains' mesh trees this camera draws are the fifth list.
    results.treeBounds.clear();
    results.treeNodes.clear();
    if (ITerrainManager* terrains = GetITerrainManager()) {
        terrains->CollectTreeRenderers(results.treeBounds, results.treeNodes);
        RendererCullList& trees = scene.renderers[kTreeRenderers];
        // The list points into the vectors held by the results, which must not change until the
        // cull is over. The smaller size counts, so that a bounds entry without a node is not
        // visited.
        trees.bounds = results.treeBounds.data();
        trees.nodes = results.treeNodes.data();
        trees.count = int(std::min(results.treeBounds.size(), results.treeNodes.size()));
    }
    // Runs after the renderer lists are filled, because it takes them as its input.
    InitCullResults(results, scene);
    CalculateCullingParameters(scene);
    // Occlusion only when the cull asks for it and the level's data went to an occlusion kit; the
    // shadow casters' occlusion follows the same switch.
    const bool occlusion =
        (parameters.flags & kCullFlagOcclusion) != 0 && GetRendererScene().GetOcclusionData() != nullptr;
    scene.useOcclusionCulling = occlusion;
    scene.useLightOcclusionCulling = occlusion;
    scene.cullResults = &results;
    scene.useShadowCasterCulling = (parameters.flags & kCullFlagShadowCasters) != 0;
    // The light lists of the cull are needed by the forward path alone; the shadow and per-object
    // light settings below hold for each path.
    scene.cullLights = renderingPath == 1;
    scene.needsPerObjectLights = true;
    scene.renderPath = renderingPath;
    // Every lit path reads the cull's lights.
    scene.cullLightsAndShadows = true;
    LightCullContext& lights = scene.lightContext;
    lights.cameraPosition = GetPosition();
    Morva::Transform* transform = CameraTransform(*this);
    lights.viewDirection = transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    lights.nearClip = m_NearClip;
    lights.farClip = m_FarClip;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    lights.shadowDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    if (const CameraSceneHooks* hooks = GetCameraSceneHooks(); hooks != nullptr && hooks->computeLODMasks)
        hooks->computeLODMasks(scene, results);
    // The masks are owned by the results, like the tree lists. No level-of-detail groups means a
    // null pointer and a count of 0.
    scene.lodMasks = results.lodMasks.empty() ? nullptr : results.lodMasks.data();
    scene.lodGroupCount = int(results.lodMasks.size());
}

// The cull's shadow record, and the light cull's view of its stable-fit sphere.
void Morva::Camera::PrepareShadowCullData(CullResults& results) {
    // Dropped first, so a cull without shadows can't leave an older record behind.
    results.shadowCullData.reset();
    SceneCullingParameters& scene = results.parameters;
    if (!scene.useShadowCasterCulling || !scene.cullLightsAndShadows) return;
    results.shadowCullData = std::make_shared<ShadowCullData>();
    ShadowCullData& data = *results.shadowCullData;
    // Reads the replacement shader and tag from the results, so CustomCull has to store them
    // before it calls this.
    SetupShadowCullData(*this, GetPosition(), results.replacementShader, results.replacementTagID,
                        results.replacementTagSet, scene, data);
    LightCullContext& lights = scene.lightContext;
    // The light cull reads the sphere from its own context, hence the copy; the radius goes into
    // the fourth value.
    lights.hasShadowCullSphere = data.useSphereCulling;
    lights.shadowCullSphere[0] = data.shadowCullCenter.x;
    lights.shadowCullSphere[1] = data.shadowCullCenter.y;
    lights.shadowCullSphere[2] = data.shadowCullCenter.z;
    lights.shadowCullSphere[3] = data.shadowCullRadius;
}

// The ordinary cull in a frame. Unlike StandaloneCull it passes no flag for disabled cameras, so
// CustomCull stops for one.
void Morva::Camera::Cull(CullResults& results) {
    CameraCullingParameters parameters;
    parameters.camera = this;
    parameters.flags = kCullFlagShadowCasters | (m_OcclusionCulling ? kCullFlagOcclusion : 0);
    CustomCull(parameters, results);
}

void Morva::Camera::StandaloneCull(Morva::Shader* replacementShader, const std::string& replacementTag,
                                   CullResults& results) {
    CameraCullingParameters parameters;
    parameters.camera = this;
    parameters.flags = kCullFlagEvenIfDisabled | kCullFlagShadowCasters | (m_OcclusionCulling ? kCullFlagOcclusion : 0);
    if (replacementShader != nullptr) {
        parameters.replacementShader = replacementShader;
        parameters.replacementTagID = GetShaderTagID(replacementTag.c_str());
        // Records whether a tag was given at all, since an empty string also yields an ID.
        parameters.replacementTagSet = !replacementTag.empty();
    }
    CustomCull(parameters, results);
}

void Morva::Camera::CustomCull(const CameraCullingParameters& parameters, CullResults& results) {
    // The mark is held from just before the terrains are culled until the scene cull is done. A
    // nested cull in between would reuse the same camera's state, so it is refused with an error.
    if (m_IsCulling) {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender()) return;
    if (!SendCameraMessage(*this, kPreCull)) return;  // destroyed by its own OnPreCull
    // Looked up after the message: OnPreCull may have disabled the camera or its object, and that
    // should take effect in this very cull.
    GameObject* gameObject = GetGameObjectPtr();
    const bool usable = gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled();
    if (!usable && (parameters.flags & kCullFlagEvenIfDisabled) == 0) return;
    m_IsCulling = 1;
    // The terrains choose their levels and submit their patches and details for this camera first.
    if (ITerrainManager* terrains = GetITerrainManager(); terrains != nullptr && m_CullingMask != 0)
        terrains->CullAllTerrains(m_CullingMask);
    BeginCulling();
    RendererScene& scene = GetRendererScene();
    // Bounds of moved renderers must be current before the cull lists are taken from the scene.
    scene.UpdateDirtyBounds();
    PrepareCullingParameters(parameters, CalculateRenderingPath(), results);
    // A shader passed with the cull wins over the camera's own replacement.
    if (parameters.replacementShader != nullptr) {
        results.replacementShader = parameters.replacementShader;
        results.replacementTagID = parameters.replacementTagID;
        results.replacementTagSet = parameters.replacementTagSet;
    } else if (Morva::Shader* shader = m_ReplacementShader.Get()) {
        results.replacementShader = shader;
        results.replacementTagID = GetShaderTagID(m_ReplacementTag.c_str());
        results.replacementTagSet = !m_ReplacementTag.empty();
    }
    PrepareShadowCullData(results);
    CullScene(results.parameters, results);
    // Render refuses results without this mark, so each early return above leads to a render that
    // draws nothing.
    results.isFinished = true;
    // Cleared before EndCulling, so that the deferred work may cull with this camera again.
    m_IsCulling = 0;
    // Work deferred by became-visible listeners runs now, against finished results.
    EndCulling();
}

// --- Rendering --------------------------------------------------------------------------------------

void Morva::Camera::UpdateVelocity() {
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A frame without measurable time would divide by zero; the factor 1 then makes the velocity
    // the plain displacement. Otherwise a move of 0.5 in 0.02 seconds gives 25 units per second.
    const float inverse = delta > 1e-5f ? 1.0f / delta : 1.0f;
    m_Velocity = (position - m_LastPosition) * inverse;
    m_LastPosition = position;
}

void Morva::Camera::Render(CullResults& results, int renderFlags) {
    if (!IsValidToRender() || !results.isFinished) return;
    // A script in the middle of a render could ask for the same camera again, and the shared loop
    // and working targets allow one render at a time.
    if (m_IsRendering) {
        WarningStringObject(
            "Attempting to render from a camera that is currently rendering. Create a copy of the camera "
            "(Camear.CopyFrom) if you wish to do this.",
            GetInstanceID());
        return;
    }
    // Kept in a local for the checks below, since the member can't be read once the camera is
    // destroyed.
    const int32_t id = GetInstanceID();
    m_IsRendering = 1;
    UpdateVelocity();
    if (RenderManager* manager = CameraManager()) manager->SetCurrentCamera(this);
    // Comes before SetupRender because the depth passes bind their own targets and set up
    // matrices; SetupRender then establishes the state for the main picture.
    UpdateDepthTextures(results);
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(results, nullptr, renderFlags);
    // A script may have destroyed the camera in "OnPreRender" or "OnPostRender": stop here.
    if (FindCameraFromInstanceID(id) == nullptr) return;
    // Asked again after the loop, as a script may have disabled the camera. Renders with a
    // replacement shader leave out flares and render callbacks but still run the image filters.
    if ((renderFlags & kRenderFlagEvenIfDisabled) != 0 || GetEnabled()) {
        if (results.replacementShader == nullptr) {
            RenderCameraFlares(*this);
            if (RenderManager* manager = CameraManager()) manager->InvokeOnRenderObjectCallbacks();
            if (FindCameraFromInstanceID(id) == nullptr) return;
        }
        RenderImageFilters(false);
        if (FindCameraFromInstanceID(id) == nullptr) return;
    }
    // Working targets a skipped phase left behind go back to the pool.
    m_RenderLoop->imageFilters.ReleaseTargets();
    // The filters have brought the picture to the final target, so the camera counts as drawing
    // there again. From here on it may be rendered anew.
    m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    m_IsRendering = 0;
    if ((renderFlags & kRenderFlagNoScriptMessages) == 0 &&
        ((renderFlags & kRenderFlagEvenIfDisabled) != 0 || GetEnabled())) {
        // The GUI layer comes after the image filters and so isn't altered by them.
        if (const CameraSceneHooks* hooks = GetCameraSceneHooks(); hooks != nullptr && hooks->renderGUILayer) {
            hooks->renderGUILayer(*this);
            if (FindCameraFromInstanceID(id) == nullptr) return;
        }
    }
    // Intermediate renderers are submitted per frame; a caller that renders the same submissions
    // again passes the keep flag.
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0) {
        if (const CameraSceneHooks* hooks = GetCameraSceneHooks(); hooks != nullptr && hooks->clearIntermediate)
            hooks->clearIntermediate(*this);
    }
    // The render's clean-up: the render loop's and the shader system's temporary textures and the depth
    // textures go back to the pool.
    m_RenderLoop->ReleaseTemporaryTextures();
    ReleaseDepthTextures();
}

void Morva::Camera::DoRender(CullResults& results, CameraRenderLoopFunction customRender, int renderFlags) {
    if (!IsValidToRender()) return;
    const bool messages = (renderFlags & kRenderFlagNoScriptMessages) == 0;
    if (messages && !SendCameraMessage(*this, kPreRender)) return;
    RenderLoop& loop = *m_RenderLoop;
    // The loop works on copies taken after OnPreRender, so changes a script makes in that message
    // still count.
    loop.worldToCamera = GetWorldToCameraMatrix();
    loop.renderRect = RoundRectf(GetRenderRectangle());
    loop.position = GetPosition();
    // Mode 2 forces sorting by orthographic depth, mode 1 sorting by distance; other modes follow
    // the camera's projection.
    loop.orthographicSort = m_TransparencySortMode == 2 ? true : m_TransparencySortMode == 1 ? false : m_Orthographic;
    // Takes the path the cull was made for rather than choosing again, because lights and shadows
    // were gathered for it.
    const int path = results.parameters.renderPath;
    const int32_t id = GetInstanceID();
    // A function passed by the caller comes first, then the installed one, then the camera's own
    // loop.
    if (customRender != nullptr)
        customRender(loop, results, path);
    else if (s_CameraRenderLoop != nullptr)
        s_CameraRenderLoop(loop, results, path);
    else
        loop.Render(path, results);
    // A script called from the loop (an opaque image filter, a render callback) may destroy the camera.
    if (FindCameraFromInstanceID(id) == nullptr) return;
    if (messages && !SendCameraMessage(*this, kPostRender)) return;
    // Puts the device's normalisation and winding state back after the last object drawn.
    if (IsGfxDevice()) GetGfxDevice().SetNormalizationBackface(0, false);
    Morva::Shader::UnloadShadersWithFailedPrograms();
}

void Morva::Camera::AddImageFilter(const ImageFilter& filter) { m_RenderLoop->imageFilters.AddImageFilter(filter); }
void Morva::Camera::RemoveImageFilter(const ImageFilter& filter) {
    m_RenderLoop->imageFilters.RemoveImageFilter(filter);
}
ImageFilters& Morva::Camera::GetImageFilters() { return m_RenderLoop->imageFilters; }

void Morva::Camera::RenderSkybox() {
    // Other clear settings show no sky, even when a skybox material is present.
    if (m_ClearFlags != kSkybox) return;
    if (Morva::Material* material = GetCameraSkyboxMaterial(*this)) Skybox::RenderSkybox(material, *this);
}

void Morva::Camera::ReleaseDepthTextures() {
    // The slots are zeroed even when no hook can release them, so a second call finds nothing to
    // give back.
    for (int32_t* slot : {&m_DepthTexture, &m_DepthNormalsTexture}) {
        if (*slot != 0 && CameraRTHookReady() && s_CameraRTHooks->releaseTemporary != nullptr)
            s_CameraRTHooks->releaseTemporary(*slot);
        *slot = 0;
    }
}

void Morva::Camera::UpdateDepthTextures(CullResults& results) {
    ShaderKeywordSet& keywords = GetGlobalKeywords();
    static const int kSoftParticles = ShaderKeyword::Create("SOFTPARTICLES_ON");
    // The keyword is global and may be left on by the previous camera, so each camera starts with
    // it off.
    DisableKeyword(keywords, kSoftParticles);
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = quality != nullptr && quality->GetCurrent().softParticles;
    const int path = results.parameters.renderPath;
    int mode = m_DepthTextureMode;
    // Path 2 produces depth by itself, so soft particles can be switched on at once. The other
    // paths switch them on further down, when a depth texture is really going to be drawn.
    if (soft && path == 2) EnableKeyword(keywords, kSoftParticles);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // In path 2 the extra depth pass is needed just on devices that can't read their depth buffer
    // as a texture, and the depth-normals pass is dropped.
    if (path == 2) {
        if (!caps.hasNativeDepthTexture)
            mode |= kDepthTexDepthBit;
        else
            mode &= ~kDepthTexDepthBit;
        mode &= ~kDepthTexDepthNormalsBit;
    }
    constexpr int kDepthFormat = 1, kARGB32Format = 0;
    // Passing this test also proves that the hook table exists, which RenderDepthTexture uses
    // without testing.
    if (mode == 0 || !CameraRenderTexturesEnabled() || caps.shaderCaps < 20 ||
        !caps.supportsRenderTextureFormat[kDepthFormat])
        return;
    if ((mode & kDepthTexDepthBit) != 0 && soft) EnableKeyword(keywords, kSoftParticles);
    if (!IsValidToRender()) return;
    bool rendered = false;
    if ((mode & kDepthTexDepthBit) != 0) {
        RenderDepthTexture(results, m_DepthTexture, kDepthFormat, "Hidden/Camera-DepthTexture", ColorRGBAf(1, 1, 1, 1),
                           "_CameraDepthTexture");
        rendered = rendered || m_DepthTexture != 0;
    }
    if ((mode & kDepthTexDepthNormalsBit) != 0) {
        RenderDepthTexture(results, m_DepthNormalsTexture, kARGB32Format, "Hidden/Camera-DepthNormalTexture",
                           ColorRGBAf(0.5f, 0.5f, 1, 1), "_CameraDepthNormalsTexture");
        rendered = rendered || m_DepthNormalsTexture != 0;
    }
    // The GL devices keep one framebuffer binding: the camera's own target comes back.
    if (rendered && s_CameraRTHooks->setActive != nullptr) s_CameraRTHooks->setActive(m_CurrentTargetTexture);
}

void Morva::Camera::RenderDepthTexture(CullResults& results, int32_t& slot, int format, const char* shaderName,
                                       const ColorRGBAf& clearColor, const char* propertyName) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr || !shader->IsSupported()) return;
    // The old texture returns to the pool first, and the slot is zeroed so that each failure below
    // leaves it saying there is no texture.
    if (slot != 0 && s_CameraRTHooks->releaseTemporary != nullptr) s_CameraRTHooks->releaseTemporary(slot);
    slot = 0;
    if (s_CameraRTHooks->getTemporary == nullptr) return;
    const Rectf pixels = GetScreenViewportRect(true);
    slot = s_CameraRTHooks->getTemporary(int(pixels.width), int(pixels.height), 16, format, 1);
    if (slot == 0) return;
    if (s_CameraRTHooks->setPointFiltering != nullptr) s_CameraRTHooks->setPointFiltering(slot);
    if (s_CameraRTHooks->setActive != nullptr) s_CameraRTHooks->setActive(slot);
    const float color[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    // The whole texture is cleared to the given value, which remains wherever no object draws. For
    // depth that is 1, the far end.
    GetGfxDevice().Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, color, 1.0f, 0);
    // Without flags this sets matrices and shader properties but binds no target, so the new
    // texture stays active for the draw.
    SetupRender(0);
    RenderNodesWithReplacementShader(results.nodes.data(), results.nodes.size(), *shader, "RenderType");
    GetGfxDevice().SetNormalizationBackface(0, false);
    // Published under its shader name once the drawing is done.
    if (s_CameraRTHooks->setGlobalShaderProperty != nullptr)
        s_CameraRTHooks->setGlobalShaderProperty(slot, propertyName);
}

void Morva::Camera::SetupRender(int setupFlags) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    // Recorded once per set-up, so preparing and running the filters agree on the format.
    m_UsingHDR = GetUsingHDR() ? 1 : 0;
    const int32_t target = m_TargetTexture.GetInstanceID();
    Morva::RenderTexture* targetTexture =
        CameraIsRenderTexture(target) ? PPtr<Morva::RenderTexture>(target).Get() : nullptr;
    ImageFilters& filters = m_RenderLoop->imageFilters;
    if ((setupFlags & kRenderFlagPrepareImageFilters) != 0) {
        const GraphicsCaps& caps = GetGraphicsCaps();
        const int path = CalculateRenderingPath();
        const Morva::QualitySettings* quality = GetQualitySettingsPtr();
        const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
        // Decides whether the scene is drawn into a working texture: filters after everything ask
        // for it and path 2 demands it, while multisampling in other paths keeps the scene in the
        // target itself.
        bool intoTexture = !filters.GetAfterEverythingFilters().empty();
        if (path == 2)
            intoTexture = true;
        else if (antiAliasing > 1 && caps.hasMultisample)
            intoTexture = false;
        const int filterAntiAliasing =
            targetTexture != nullptr && caps.hasMultisample && path != 2 ? targetTexture->GetAntiAliasing() : 1;
        filters.Prepare(intoTexture, m_UsingHDR != 0, filterAntiAliasing);
    }
    // With image filters the camera draws into their working target, unless it draws straight into the
    // back buffer and the chain starts from a copy of it.
    Morva::RenderTexture* filterTarget = nullptr;
    if (!NeedsBackBufferGrab()) {
        filterTarget = (setupFlags & kRenderFlagImageFilterSecondTarget) != 0 ? filters.GetSecondTarget()
                                                                              : filters.GetFirstTarget();
        // Clear flags that keep what is there start from the target texture's picture.
        if ((setupFlags & kRenderFlagPrepareImageFilters) != 0 && filterTarget != nullptr &&
            filters.GetFirstTarget() != nullptr && targetTexture != nullptr &&
            (m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear))
            ImageFilters::Blit(targetTexture, filters.GetFirstTarget());
    }
    // In order of preference: the filters' working target, the camera's target texture, the back
    // buffer as 0.
    m_CurrentTargetTexture = filterTarget != nullptr    ? filterTarget->GetInstanceID()
                             : targetTexture != nullptr ? target
                                                        : 0;
    RenderManager* manager = CameraManager();
    if (manager != nullptr) manager->SetCurrentViewport(RoundRectf(GetScreenViewportRect(false)));
    if ((setupFlags & kRenderFlagSetTargetAndViewport) != 0) {
        // A texture that can't be created is given up for 0, which leads into the branch for plain
        // surfaces.
        if (m_CurrentTargetTexture != 0 && s_CameraRTHooks->create != nullptr &&
            !s_CameraRTHooks->create(m_CurrentTargetTexture))
            m_CurrentTargetTexture = 0;
        if (m_CurrentTargetTexture != 0 && s_CameraRTHooks->setActive != nullptr) {
            s_CameraRTHooks->setActive(m_CurrentTargetTexture);
        } else {
            if (m_TargetColorBufferCount > 0 && m_TargetColorBuffers[0] != nullptr) {
                // The back buffer is selected through the hook, so that the render-texture side
                // also knows that no texture is active; other surfaces are bound on the device.
                if (CameraRTHookReady() && s_CameraRTHooks->setActive != nullptr &&
                    m_TargetColorBuffers[0]->isBackbuffer)
                    s_CameraRTHooks->setActive(0);
                else
                    device.SetRenderTargets(m_TargetColorBufferCount, m_TargetColorBuffers, m_TargetDepthBuffer, 0, 0);
            }
            // For surfaces taken from render textures this records the texture they belong to.
            m_CurrentTargetTexture = m_TargetBuffersOriginatingRT[0];
        }
        // The viewport depends on whether the back buffer is bound, so it has to follow the target
        // change.
        SetupViewport(device, manager);
    }
    device.SetProjectionMatrix(GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraShaderProps();
}

void Morva::Camera::SetupViewport(GfxDevice& device, RenderManager* manager) {
    if (m_TargetDisplay != 0) return;
    RectInt viewport;
    // On the back buffer the rectangle keeps the window's offset, as SetupRender stored it with
    // the manager. In a texture it comes from GetRenderRectangle, which knows the working targets.
    if (IsBackBufferTarget(device) && manager != nullptr)
        viewport = manager->GetCurrentViewport();
    else
        viewport = RoundRectf(GetRenderRectangle());
    viewport = FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

bool Morva::Camera::NeedsBackBufferGrab() const {
    if (HasTargetTexture() || !m_RenderLoop->imageFilters.HasFilters()) return false;
    if (m_TargetColorBufferCount > 0 && m_TargetColorBuffers[0] != nullptr && !m_TargetColorBuffers[0]->isBackbuffer)
        return false;
    // Flags that keep the earlier picture mean it already lies in the back buffer, and the filters
    // must start from a copy that includes it.
    if (m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear) return true;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    // A multisampled scene is drawn into the back buffer itself, so its picture also has to be
    // copied out for the filters.
    return quality != nullptr && quality->GetCurrent().antiAliasing >= 2 && GetGraphicsCaps().hasMultisample;
}

void Morva::Camera::RenderImageFilters(bool opaquePhase) {
    if (!IsGfxDevice()) return;
    ImageFilters& filters = m_RenderLoop->imageFilters;
    const int32_t target = m_TargetTexture.GetInstanceID();
    Morva::RenderTexture* finalTarget =
        CameraIsRenderTexture(target) ? PPtr<Morva::RenderTexture>(target).Get() : nullptr;
    const bool grabbed = NeedsBackBufferGrab();
    const int32_t id = GetInstanceID();
    // After opaque filters the transparent objects draw into a working texture, depth-tested against the
    // scene in the first target; the after-everything phase then brings the picture to the final target.
    const bool force =
        CalculateRenderingPath() == 2 || (opaquePhase && !filters.GetOpaqueFilters().empty() && !grabbed);
    filters.DoRender(finalTarget, force, opaquePhase, grabbed, m_UsingHDR != 0,
                     RoundRectf(GetScreenViewportRect(false)));
    // A filter may have destroyed the camera.
    if (!opaquePhase || FindCameraFromInstanceID(id) == nullptr) return;
    // The transparent objects draw into the filtered picture, over the camera's rectangle.
    Morva::RenderTexture* saved = filters.GetSavedTarget();
    // The filter passes changed target, viewport and matrices. The target is recorded first,
    // because SetupViewport takes its rectangle from it.
    m_CurrentTargetTexture = saved != nullptr ? saved->GetInstanceID() : 0;
    SetupViewport(GetGfxDevice(), CameraManager());
    GetGfxDevice().SetProjectionMatrix(GetProjectionMatrix().GetPtr());
    GetGfxDevice().SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
}

void Morva::Camera::SetCurrentAndSetupRender() {
    if (RenderManager* manager = CameraManager()) manager->SetCurrentCamera(this);
    // Targets and viewport only: preparing the image filters here would hand a render in progress new
    // working targets.
    SetupRender(kRenderFlagEvenIfDisabled | kRenderFlagSetTargetAndViewport);
}

void Morva::Camera::SetCameraShaderProps() {
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = GetPosition();
    SetBuiltinVector(device, "_WorldSpaceCameraPos", position.x, position.y, position.z, 0.0f);
    Matrix4x4f worldToCamera, cameraToWorld;
    // These two come straight from the transform, without the z flip of the view matrix, and a
    // custom view doesn't enter into them.
    if (Morva::Transform* transform = CameraTransform(*this)) {
        worldToCamera = transform->GetWorldToLocalMatrixNoScale();
        cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
    }
    SetBuiltinMatrix(device, "_WorldToCamera", worldToCamera);
    SetBuiltinMatrix(device, "_CameraToWorld", cameraToWorld);
    // Keeps the camera's rotation, drops its position and mirrors the y axis.
    Matrix4x4f reflection = cameraToWorld;
    reflection.SetPosition(Vector3f(0, 0, 0));
    reflection.Scale(Vector3f(1, -1, 1));
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetMatrix(FastPropertyName("_Reflection").index, 16, reflection.GetPtr());
    SetClippingPlaneShaderProps(device);

    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0f;
    const float dt = CameraClampDelta(time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float sdt = CameraClampDelta(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f);
    const float pi = 3.14159265358979323846f;
    // Time at fixed multiples, t being the seconds since the level was loaded: after 10 seconds
    // the vector is 0.5, 10, 20, 30.
    SetBuiltinVector(device, "_Time", t / 20.0f, t, 2.0f * t, 3.0f * t);
    SetBuiltinVector(device, "_SinTime", std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetBuiltinVector(device, "_CosTime", std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    SetBuiltinVector(device, "_PiTime", std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi),
                     std::fmod(4.0f * t, pi));
    // Pairs each clamped frame time with its reciprocal; the clamp keeps both finite.
    SetBuiltinVector(device, "morva_DeltaTime", dt, 1.0f / dt, sdt, 1.0f / sdt);

    const float zNear = GetProjectionNear(), zFar = GetProjectionFar();
    // The first value tells shaders whether the device flips the projection upside down.
    SetBuiltinVector(device, "_ProjectionParams", device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, zNear, zFar,
                     1.0f / zFar);
    const Rectf pixels = GetScreenViewportRect(true);
    // The last two are 1 plus the size of a pixel: 1.00125 for a width of 800.
    SetBuiltinVector(device, "_ScreenParams", pixels.width, pixels.height, 1.0f + 1.0f / pixels.width,
                     1.0f + 1.0f / pixels.height);
    // The factors turn a depth-buffer value z into 1 / (x * z + y), a share of the far distance,
    // and 1 / (z' * z + w), a distance. Near 1 and far 4 give -3, 4, -0.75 and 1: z = 0 yields
    // distance 1 and z = 1 yields 4. The ratio is taken in double because it can be large.
    const double ratio = double(zFar) / double(zNear);
    SetBuiltinVector(device, "_ZBufferParams", float(1.0 - ratio), float(ratio), float((1.0 - ratio) / zFar),
                     float(ratio / zFar));
    // In linear space this is gamma 0.5 converted, about 0.214, the value CameraGammaToLinear(0.5)
    // gives.
    const float grey = GetActiveColorSpace() == 1 ? std::pow(0.52606636f, 2.4f) : 0.5f;
    SetBuiltinVector(device, "morva_ColorSpaceGrey", grey, grey, grey, 0.5f);
}

void Morva::Camera::StandaloneRender(int renderFlags, Morva::Shader* replacementShader,
                                     const std::string& replacementTag) {
    // Particles and renderers must be up to date before the cull reads their bounds.
    FinishParticlesAndUpdateRenderers();
    if (const CameraSceneHooks* hooks = GetCameraSceneHooks(); hooks != nullptr && hooks->prepareCanvases)
        hooks->prepareCanvases(*this);
    RenderManager* manager = CameraManager();
    if (!IsGfxDevice() || manager == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    const bool restore = (renderFlags & kRenderFlagDontRestoreDeviceState) == 0;
    int savedViewport[4] = {};
    int32_t savedTexture = 0;
    const int32_t savedCamera = manager->GetCurrentCameraID();
    Matrix4x4f savedWorld, savedView, savedProjection;
    // Saved before the camera becomes current and touches the device, so that the render can be
    // nested inside another camera's.
    if (restore) {
        device.GetViewport(savedViewport);
        if (CameraRTHookReady() && s_CameraRTHooks->getActive != nullptr) savedTexture = s_CameraRTHooks->getActive();
        savedWorld = Matrix4x4f(device.GetWorldMatrix());
        savedView = Matrix4x4f(device.GetViewMatrix());
        savedProjection = Matrix4x4f(device.GetProjectionMatrix());
    }
    const int32_t id = GetInstanceID();
    manager->SetCurrentCamera(this);
    // The target or window may have changed size since the aspect was last worked out.
    if (m_ImplicitAspect) ResetAspect();
    CullResults results;
    StandaloneCull(replacementShader, replacementTag, results);
    bool begunHere = false;
    // The cull sends OnPreCull, which may destroy the camera. The restoring part below still runs
    // in that case, and it uses locals and the manager, not this camera.
    bool draw = FindCameraFromInstanceID(id) != nullptr;
    // A frame is begun just when none is open, and begunHere makes sure that the matching EndFrame
    // follows, even if the device turns out to be unusable.
    if (draw && !device.IsInsideFrame()) {
        device.BeginFrame();
        begunHere = true;
        if (!device.IsValidState()) draw = false;
    }
    if (draw) {
        int flags = renderFlags | kRenderFlagEvenIfDisabled;
        // A render with a replacement shader sends no script messages and draws no GUI layer.
        if (replacementShader != nullptr) flags |= kRenderFlagEvenIfDisabled | kRenderFlagNoScriptMessages;
        Render(results, flags);
    }
    if (restore) {
        manager->SetCurrentCameraID(savedCamera);
        // The previous camera's set-up brings back its shader properties but also sets its own
        // matrices. The saved target, viewport and matrices therefore come after it, and the clip
        // plane properties last, once the matrices are in place.
        if (Morva::Camera* previous = manager->GetCurrentCamera()) previous->SetupRender(0);
        if (CameraRTHookReady() && s_CameraRTHooks->setActive != nullptr) s_CameraRTHooks->setActive(savedTexture);
        device.SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        device.SetProjectionMatrix(savedProjection.GetPtr());
        device.SetViewMatrix(savedView.GetPtr());
        device.SetWorldMatrix(savedWorld.GetPtr());
        SetClippingPlaneShaderProps(device);
    }
    if (begunHere) device.EndFrame();
}
