/*
 * Blurs the picture along the motion between a remembered camera pose and the current one.
 * OnRenderImage drives the work: it refreshes the current view-projection matrix, fills a velocity
 * buffer or packs one direction vector, and runs the passes of the chosen filter. The state
 * carried between frames is the previous matrix, axes and position, which Remember overwrites.
 * CalculateViewProjection must therefore come before Remember, and Remember must wait until the
 * old pose has been used. Three pooled textures live for the length of one call.
 */
#include "game/effects/post-effects/CameraMotionBlur.h"

#include <cmath>
#include <string>

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::FilterMode;
using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::Matrix4x4;
using MorvaEngine::RenderTexture;
using MorvaEngine::RenderTextureFormat;
using MorvaEngine::TextureWrapMode;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

namespace {
// The smallest positive normal float, used below as the limit for "greater than zero".
constexpr float kMotionFloatMin = 1.1754944e-38f;

// Point sampling keeps each velocity whole, since bilinear reads would mix the motion of
// neighbouring texels or tiles. Clamping makes reads past the border repeat the edge value.
void MotionVelocityTexture(RenderTexture* texture) {
    const managed::Ref<RenderTexture> t(texture);
    t->set_filterMode(FilterMode::Point);
    t->set_wrapMode(TextureWrapMode::Clamp);
}
}  // namespace

// The sum is taken in 64 bits so that a large x or d cannot overflow it. A width of 1921 halved
// gives (1921 + 1) / 2 = 961, so the odd column still gets a texel.
int32_t CameraMotionBlur::divRoundUp(int32_t x, int32_t d) {
    if (d < 1) d = 1;
    return int32_t((int64_t(x) + d - 1) / d);
}

// The view matrix is applied first and the projection second. The preview branch of OnRenderImage
// converts its projection in the same way, which keeps the previous and current matrices
// comparable.
void CameraMotionBlur::CalculateViewProjection() {
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    const Matrix4x4 viewMat = cam->get_worldToCameraMatrix();
    const Matrix4x4 projMat = MorvaEngine::GL::GetGPUProjectionMatrix(cam->get_projectionMatrix(), true);
    currentViewProjMat = projMat * viewMat;
}

void CameraMotionBlur::Start() {
    CheckResources();
    wasActive = managed::Ref<MorvaEngine::GameObject>(get_gameObject())->get_activeInHierarchy();
    // Remember copies currentViewProjMat, so the matrix has to be computed first.
    CalculateViewProjection();
    Remember();
    // Left false so that the first image drawn with the object active counts as a fresh
    // activation. OnRenderImage then remembers the pose of that moment, and movement between Start
    // and the first image causes no blur.
    wasActive = false;
}

void CameraMotionBlur::OnEnable() {
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    // The depth flag is added to the bits already set, so depth modes requested by other effects
    // on this camera survive.
    cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
        int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::Depth)));
}

// Releases what this component made at run time. GetTmpCam finds or creates a camera object again
// whenever its reference is empty.
void CameraMotionBlur::OnDisable() {
    DestroyEffectObject(motionBlurMaterial);
    DestroyEffectObject(dx11MotionBlurMaterial);
    DestroyEffectObject(tmpCam);
}

bool CameraMotionBlur::CheckResources() {
    CheckSupport(true, true);
    motionBlurMaterial = CheckShaderAndCreateMaterial(shader.Get(), motionBlurMaterial.Get());
    // The DX11 material is requested only when that filter is chosen and supported. If it stays
    // empty, OnRenderImage falls back to the plain reconstruction filter.
    if (supportDX11 && filterType == MotionBlurFilter::ReconstructionDX11)
        dx11MotionBlurMaterial = CheckShaderAndCreateMaterial(dx11MotionBlurShader.Get(), dx11MotionBlurMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Makes the current state the previous one. The matrix is copied, not recomputed, while the axes
// and the position are read fresh from the transform; the axes and position serve
// SetCameraMotionDirection, the matrix the velocity pass.
void CameraMotionBlur::Remember() {
    prevViewProjMat = currentViewProjMat;
    const managed::Ref<MorvaEngine::Transform> tr(get_transform());
    prevFrameForward = tr->get_forward();
    prevFrameRight = tr->get_right();
    prevFrameUp = tr->get_up();
    prevFramePos = tr->get_position();
}

// Returns a disabled helper camera that matches this one, creating its object on first need. Pose
// and settings are copied again on each call, so the helper follows changes to the main camera.
MorvaEngine::Camera* CameraMotionBlur::GetTmpCam() {
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    if (!tmpCam) {
        // The name is derived from the camera's, so a camera called Main looks for
        // _Main_MotionBlurTmpCam. An object of that name that already exists is reused instead of
        // adding another.
        System::String* name = System::String::New("_" + cam->get_name()->ToUTF8() + "_MotionBlurTmpCam");
        MorvaEngine::GameObject* go = MorvaEngine::GameObject::Find(name);
        if (!managed::IsAlive(go)) {
            auto* components = managed::Array<System::Type*>::New(1);
            (*components)[0] = managed::TypeOf<MorvaEngine::Camera>();
            go = managed::New<MorvaEngine::GameObject>(name, components);
        }
        tmpCam = go;
    }
    // Keeps the helper object out of saved scenes.
    tmpCam->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    const managed::Ref<MorvaEngine::Transform> tr(cam->get_transform());
    const managed::Ref<MorvaEngine::Transform> tmpTr(tmpCam->get_transform());
    tmpTr->set_position(tr->get_position());
    tmpTr->set_rotation(tr->get_rotation());
    tmpTr->set_localScale(tr->get_localScale());
    const managed::Ref<MorvaEngine::Camera> tmp(tmpCam->get_camera());
    // The copy must come before the settings below, because it would overwrite them.
    tmp->CopyFrom(cam.Get());
    // Disabled, the helper draws only when RenderWithShader is called on it.
    tmp->set_enabled(false);
    tmp->set_depthTextureMode(MorvaEngine::DepthTextureMode::None);
    // Clearing nothing preserves the velocities already in the buffer when the excluded layers are
    // drawn over them.
    tmp->set_clearFlags(MorvaEngine::CameraClearFlags::Nothing);
    return tmp.Get();
}

// Moves the remembered position three quarters of the way to the current one, which shortens the
// movement seen by the camera filter. From (0,0,4) towards (0,0,8) it becomes (0,0,7), leaving 1
// of the 4 units.
void CameraMotionBlur::StartFrame() {
    prevFramePos =
        Vector3::Slerp(prevFramePos, managed::Ref<MorvaEngine::Transform>(get_transform())->get_position(), 0.75f);
}

// Packs the camera's turn and movement into one vector for the whole picture. It must run before
// Remember, which would make the previous pose equal to the current one and leave nothing to
// measure.
void CameraMotionBlur::SetCameraMotionDirection(RenderTexture* source) {
    const managed::Ref<MorvaEngine::Transform> tr(get_transform());
    const float fov = managed::Ref<MorvaEngine::Camera>(get_camera())->get_fieldOfView();
    const float width = float(managed::Ref<RenderTexture>(source)->get_width());
    Vector4 blurVector{0, 0, 0, 0};
    if (preview) {
        // The preview ignores real motion. With previewScale (1,1,1) and a field of view of 60 the
        // vector is (30, 30, 0, 30); x and y are swapped because x stands for the vertical blur.
        blurVector = Vector4{previewScale.y, previewScale.x, 0.0f, previewScale.z} * 0.5f * fov;
    } else {
        const Vector3 forward = tr->get_forward(), up = tr->get_up(), right = tr->get_right();
        // Points from the current position back to the previous one, so a forward move gives a
        // negative product with forward.
        const Vector3 d = prevFramePos - tr->get_position();
        const float distMag = d.get_magnitude();
        // 1 for a level camera and 0 when its up axis is horizontal. It divides the forward turn
        // between y and z: a level camera puts all of it into y and none into z.
        const float upDot = Vector3::Dot(up, Vector3::get_up());
        const float forwardAngle = Vector3::Angle(forward, prevFrameForward);
        // The angle in degrees becomes a share of the field of view and then of the width. One
        // degree at a field of view of 60 and a width of 1920 gives 1 / 60 * 1440 = 24 with
        // rotationScale 1.
        blurVector.x = rotationScale * Vector3::Angle(up, prevFrameUp) / fov * (width * 0.75f);
        blurVector.y = rotationScale * upDot * forwardAngle / fov * (width * 0.75f);
        blurVector.z = rotationScale * (1.0f - upDot) * forwardAngle / fov * (width * 0.75f);
        // The default movementScale of 0 skips this part, so only turning blurs unless the scale
        // is raised.
        if (distMag > kMotionFloatMin && movementScale > kMotionFloatMin) {
            // Movement along the view goes into w, while vertical and sideways movement add to the
            // turn terms already in x and y.
            blurVector.w = movementScale * Vector3::Dot(forward, d) * (width * 0.5f);
            blurVector.x += movementScale * Vector3::Dot(up, d) * (width * 0.5f);
            blurVector.y += movementScale * Vector3::Dot(right, d) * (width * 0.5f);
        }
    }
    motionBlurMaterial->SetVector(MORVA_LITERAL("_BlurDirectionPacked"), blurVector);
}

// Runs in a fixed order: size the buffers, update the matrices, produce the motion data, advance
// the remembered pose, then filter. Steps that read the old pose must stay ahead of the Remember
// call near the middle.
void CameraMotionBlur::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !motionBlurMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    // Has to precede SetCameraMotionDirection, which measures from the position shortened here.
    if (filterType == MotionBlurFilter::CameraMotion) StartFrame();
    // A velocity needs two components, so the two-channel format is preferred and the four-channel
    // one stands in where it is unsupported.
    const RenderTextureFormat format = MorvaEngine::SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGHalf)
                                           ? RenderTextureFormat::RGHalf
                                           : RenderTextureFormat::ARGBHalf;
    const managed::Ref<RenderTexture> src(source);
    RenderTexture* velBuffer = RenderTexture::GetTemporary(
        divRoundUp(src->get_width(), velocityDownsample), divRoundUp(src->get_height(), velocityDownsample), 0, format);
    // Not a number reads as the least. Asked before the clamp: clang (14, optimising) takes the clamp's result as at
    // least 2 and drops a later test of it, so a NaN went on to the tiles.
    maxVelocity = std::isnan(maxVelocity) ? 2.0f : MorvaEngine::Mathf::Max(2.0f, maxVelocity);
    // Computed once so that the radius limit and the choice of filter below agree on whether the
    // plain reconstruction replaces the DX11 one.
    const bool fallback = filterType == MotionBlurFilter::ReconstructionDX11 && !dx11MotionBlurMaterial;
    // The limit is written back to the field: a value of 50 becomes 10 here and remains 10 if
    // another filter is chosen later. The working DX11 path keeps its larger radius.
    if (filterType == MotionBlurFilter::Reconstruction || fallback ||
        filterType == MotionBlurFilter::ReconstructionDisc)
        maxVelocity = MorvaEngine::Mathf::Min(maxVelocity, MAX_RADIUS);
    const managed::Ref<RenderTexture> vel(velBuffer);
    // A tile wider than the buffer covers it in one, as any larger width would (and the integer stays defined).
    const int32_t m = int32_t(MorvaEngine::Mathf::Min(maxVelocity, float(EffectSizes::AtLeastOne(vel->get_width()))));
    // A buffer 1366 wide with m = 8 needs 171 tiles. The integer division below then gives k = 7,
    // so the effective size can be smaller than the requested radius.
    const int32_t tileWidth = divRoundUp(vel->get_width(), m);
    const int32_t tileHeight = divRoundUp(vel->get_height(), m);
    const float k = float(vel->get_width() / tileWidth);  // the effective tile size

    RenderTexture* tileMax = RenderTexture::GetTemporary(tileWidth, tileHeight, 0, format);
    RenderTexture* neighbourMax = RenderTexture::GetTemporary(tileWidth, tileHeight, 0, format);
    MotionVelocityTexture(velBuffer);
    MotionVelocityTexture(tileMax);
    MotionVelocityTexture(neighbourMax);
    if (noiseTexture) noiseTexture->set_filterMode(FilterMode::Point);
    // Blur samples that fall outside the picture repeat its edge and do not wrap to the other
    // side.
    src->set_wrapMode(TextureWrapMode::Clamp);

    // Needed before both the activation check, whose Remember copies this matrix, and the inverse
    // below.
    CalculateViewProjection();
    const bool active = managed::Ref<MorvaEngine::GameObject>(get_gameObject())->get_activeInHierarchy();
    // A camera that has just become active has no motion yet.
    if (active && !wasActive) Remember();
    wasActive = active;

    // The inverse leads from the current clip space back to the world, and the previous matrix
    // leads on to the old clip space. The combined matrix sent below does both in one
    // multiplication.
    const Matrix4x4 invViewPrj = Matrix4x4::Inverse(currentViewProjMat);
    Material* mat = motionBlurMaterial.Get();
    mat->SetMatrix(MORVA_LITERAL("_InvViewProj"), invViewPrj);
    mat->SetMatrix(MORVA_LITERAL("_PrevViewProj"), prevViewProjMat);
    mat->SetMatrix(MORVA_LITERAL("_ToPrevViewProjCombined"), prevViewProjMat * invViewPrj);
    // The shader receives the effective tile size k and not maxVelocity, so its limit matches the
    // tiles actually built.
    mat->SetFloat(MORVA_LITERAL("_MaxVelocity"), k);
    mat->SetFloat(MORVA_LITERAL("_MaxRadiusOrKInPaper"), k);
    mat->SetFloat(MORVA_LITERAL("_MinVelocity"), minVelocity);
    mat->SetFloat(MORVA_LITERAL("_VelocityScale"), velocityScale);
    mat->SetFloat(MORVA_LITERAL("_Jitter"), jitter);
    mat->SetTexture(MORVA_LITERAL("_NoiseTex"), noiseTexture.Get());
    mat->SetTexture(MORVA_LITERAL("_VelTex"), velBuffer);
    mat->SetTexture(MORVA_LITERAL("_NeighbourMaxTex"), neighbourMax);
    mat->SetTexture(MORVA_LITERAL("_TileTexDebug"), tileMax);

    // Replaces the previous matrix with an invented one so that blur shows while the camera stands
    // still. The offset sits between projection and view, so it shifts in camera space:
    // previewScale 1 moves about a third of a unit along each axis.
    if (preview) {
        const managed::Ref<MorvaEngine::Camera> cam(get_camera());
        const Matrix4x4 viewMat = cam->get_worldToCameraMatrix();
        const Matrix4x4 offset =
            Matrix4x4::TRS(previewScale * 0.3333f, MorvaEngine::Quaternion::get_identity(), Vector3::get_one());
        const Matrix4x4 projMat = MorvaEngine::GL::GetGPUProjectionMatrix(cam->get_projectionMatrix(), true);
        prevViewProjMat = projMat * offset * viewMat;
        mat->SetMatrix(MORVA_LITERAL("_PrevViewProj"), prevViewProjMat);
        mat->SetMatrix(MORVA_LITERAL("_ToPrevViewProjCombined"), prevViewProjMat * invViewPrj);
    }

    if (filterType == MotionBlurFilter::CameraMotion) {
        SetCameraMotionDirection(source);
    } else {
        Graphics::Blit(source, velBuffer, mat, 0);
        // Runs after pass 0 because it draws the chosen layers over the finished velocities, using
        // the replacement shader. It is skipped if that shader is missing or unsupported.
        if (excludeLayers.get_value() != 0) {
            const managed::Ref<MorvaEngine::Camera> cam(GetTmpCam());
            if (cam && replacementClear && replacementClear->get_isSupported()) {
                cam->set_targetTexture(velBuffer);
                cam->set_cullingMask(excludeLayers.get_value());
                cam->RenderWithShader(replacementClear.Get(), MORVA_LITERAL(""));
            }
        }
    }

    // The previous pose advances once per engine frame, however many times the camera renders in it.
    if (!preview && MorvaEngine::Time::get_frameCount() != prevFrameCount) {
        prevFrameCount = MorvaEngine::Time::get_frameCount();
        // By now the old matrix and pose are in the material. Called any earlier, this would make
        // previous equal current and remove the blur.
        Remember();
    }
    src->set_filterMode(FilterMode::Bilinear);

    // The lower bound keeps a zero or negative distance from reaching the shaders.
    const float softZ = MorvaEngine::Mathf::Max(0.00025f, softZDistance);
    // The velocity display takes precedence over the chosen filter.
    if (showVelocity) {
        mat->SetFloat(MORVA_LITERAL("_DisplayVelocityScale"), showVelocityScale);
        Graphics::Blit(velBuffer, destination, mat, 1);
    } else if (filterType == MotionBlurFilter::ReconstructionDX11 && !fallback) {
        // Properties set on the first material do not carry over to this one, so the shared
        // settings are sent again.
        Material* dx11 = dx11MotionBlurMaterial.Get();
        dx11->SetFloat(MORVA_LITERAL("_MinVelocity"), minVelocity);
        dx11->SetFloat(MORVA_LITERAL("_VelocityScale"), velocityScale);
        dx11->SetFloat(MORVA_LITERAL("_Jitter"), jitter);
        dx11->SetTexture(MORVA_LITERAL("_NoiseTex"), noiseTexture.Get());
        dx11->SetTexture(MORVA_LITERAL("_VelTex"), velBuffer);
        dx11->SetTexture(MORVA_LITERAL("_NeighbourMaxTex"), neighbourMax);
        dx11->SetFloat(MORVA_LITERAL("_SoftZDistance"), softZ);
        dx11->SetFloat(MORVA_LITERAL("_MaxRadiusOrKInPaper"), k);
        // Order matters: the tile maxima come from the velocities, the neighbour maxima from the
        // tiles, and the last pass reads the neighbour maxima.
        Graphics::Blit(velBuffer, tileMax, dx11, 0);
        Graphics::Blit(tileMax, neighbourMax, dx11, 1);
        Graphics::Blit(source, destination, dx11, 2);
    } else if (filterType == MotionBlurFilter::Reconstruction || fallback) {
        mat->SetFloat(MORVA_LITERAL("_SoftZDistance"), softZ);
        Graphics::Blit(velBuffer, tileMax, mat, 2);
        Graphics::Blit(tileMax, neighbourMax, mat, 3);
        Graphics::Blit(source, destination, mat, 4);
    } else if (filterType == MotionBlurFilter::CameraMotion) {
        Graphics::Blit(source, destination, mat, 6);
    } else if (filterType == MotionBlurFilter::ReconstructionDisc) {
        mat->SetFloat(MORVA_LITERAL("_SoftZDistance"), softZ);
        // Uses the same two tile passes as the plain reconstruction; only the final pass differs,
        // 7 instead of 4.
        Graphics::Blit(velBuffer, tileMax, mat, 2);
        Graphics::Blit(tileMax, neighbourMax, mat, 3);
        Graphics::Blit(source, destination, mat, 7);
    } else if (filterType == MotionBlurFilter::LocalBlur) {
        Graphics::Blit(source, destination, mat, 5);
    } else {
        // A filter outside the enumeration draws no blur, but the picture still reaches its target.
        Graphics::Blit(source, destination);
    }
    // Held until here because the materials refer to these textures during the final blit.
    RenderTexture::ReleaseTemporary(velBuffer);
    RenderTexture::ReleaseTemporary(tileMax);
    RenderTexture::ReleaseTemporary(neighbourMax);
}

MORVA_BIND(CameraMotionBlur) {
    using namespace managed;
    MORVA_FIELD(filterType);
    MORVA_FIELD(preview);
    MORVA_FIELD(previewScale);
    MORVA_FIELD(movementScale);
    MORVA_FIELD(rotationScale);
    MORVA_FIELD(maxVelocity);
    MORVA_FIELD(minVelocity);
    MORVA_FIELD(velocityScale);
    MORVA_FIELD(softZDistance);
    MORVA_FIELD(velocityDownsample);
    MORVA_FIELD(excludeLayers);
    // The run-time state is bound as well, marked private to match the class.
    MORVA_FIELD(tmpCam, FieldAttr::Private);
    MORVA_FIELD(shader);
    MORVA_FIELD(dx11MotionBlurShader);
    MORVA_FIELD(replacementClear);
    MORVA_FIELD(motionBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(dx11MotionBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(noiseTexture);
    MORVA_FIELD(jitter);
    MORVA_FIELD(showVelocity);
    MORVA_FIELD(showVelocityScale);
    MORVA_FIELD(currentViewProjMat, FieldAttr::Private);
    MORVA_FIELD(prevViewProjMat, FieldAttr::Private);
    MORVA_FIELD(prevFrameCount, FieldAttr::Private);
    MORVA_FIELD(wasActive, FieldAttr::Private);
    MORVA_FIELD(prevFrameForward, FieldAttr::Private);
    MORVA_FIELD(prevFrameRight, FieldAttr::Private);
    MORVA_FIELD(prevFrameUp, FieldAttr::Private);
    MORVA_FIELD(prevFramePos, FieldAttr::Private);
    MORVA_METHOD(CalculateViewProjection);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(OnEnable, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(Remember);
    MORVA_METHOD(GetTmpCam);
    MORVA_METHOD(StartFrame);
    MORVA_METHOD(divRoundUp);
}

}  // namespace Vantor
