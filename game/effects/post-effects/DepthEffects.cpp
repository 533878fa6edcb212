/*
 * Runs four full-screen effects that share one frame pattern: OnRenderImage calls CheckResources,
 * which refreshes the materials and isSupported, and copies the source through unchanged when that
 * fails or a material is missing. AmbientObscurance and Crease chain several passes through pooled
 * render textures and hand them back before returning, so none is held between frames.
 * EdgeDetectEffectNormals and GlobalFog draw in a single pass whose number is their mode. The edge
 * effect also asks the camera for the textures its mode reads, on enable and whenever the mode
 * changes. The binding blocks at the end list the fields and methods of each class for the managed
 * side.
 */
#include "game/effects/post-effects/DepthEffects.h"

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::GL;
using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::Matrix4x4;
using MorvaEngine::RenderTexture;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

namespace {
// Ors the flag into what the camera already has, so a request made by another effect on the same
// camera is kept. Nothing here takes a flag away again.
void DepthAddFlag(MorvaEngine::Camera* camera, MorvaEngine::DepthTextureMode flag) {
    const managed::Ref<MorvaEngine::Camera> cam(camera);
    cam->set_depthTextureMode(
        static_cast<MorvaEngine::DepthTextureMode>(int32_t(cam->get_depthTextureMode()) | int32_t(flag)));
}

Vector4 DepthRow(Vector3 v) { return Vector4{v.x, v.y, v.z, 0.0f}; }
}  // namespace

// --- AmbientObscurance ------------------------------------------------------------------------------

bool AmbientObscurance::CheckResources() {
    // isSupported is read after both this call and the material step, so whatever either of them
    // found counts in the result. The whole check runs again for each drawn frame.
    CheckSupport(true);
    aoMaterial = CheckShaderAndCreateMaterial(aoShader.Get(), aoMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// The material was made by this component, so it goes when the component is disabled;
// CheckResources asks for it again on the next frame drawn.
void AmbientObscurance::OnDisable() { DestroyEffectObject(aoMaterial); }

// Computes the obscurance into a possibly smaller texture (pass 0), brings it to full size (pass
// 4), blurs it (pass 1) and combines it with the picture (pass 2).
void AmbientObscurance::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !aoMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const Matrix4x4 P = managed::Ref<MorvaEngine::Camera>(get_camera())->get_projectionMatrix();
    const Matrix4x4 invP = P.get_inverse();
    // Two steps per pixel followed by two offsets. With a symmetric projection items 2 and 6 are
    // zero, so offset + column * step runs from 1/P[0] at column 0 to -2/P[0] + 1/P[0] = -1/P[0]
    // at the full screen width.
    const Vector4 projInfo{-2.0f / (float(MorvaEngine::Screen::get_width()) * P.get_Item(0)),
                           -2.0f / (float(MorvaEngine::Screen::get_height()) * P.get_Item(5)),
                           (1.0f - P.get_Item(2)) / P.get_Item(0), (1.0f + P.get_Item(6)) / P.get_Item(5)};
    Material* mat = aoMaterial.Get();
    mat->SetVector(MORVA_LITERAL("_ProjInfo"), projInfo);
    mat->SetMatrix(MORVA_LITERAL("_ProjectionInv"), invP);
    mat->SetTexture(MORVA_LITERAL("_Rand"), rand.Get());
    mat->SetFloat(MORVA_LITERAL("_Radius"), radius);
    mat->SetFloat(MORVA_LITERAL("_Radius2"), radius * radius);
    mat->SetFloat(MORVA_LITERAL("_Intensity"), intensity);
    mat->SetFloat(MORVA_LITERAL("_BlurFilterDistance"), blurFilterDistance);

    const managed::Ref<RenderTexture> src(source);
    const int32_t rtW = src->get_width(), rtH = src->get_height();
    // The clamp keeps the shift within the range an int can be shifted by. A 1920 x 1080 source
    // with downsample 1 gives 960 x 540.
    const int32_t shift = EffectSizes::ClampShift(downsample);
    RenderTexture* tmpRt =
        RenderTexture::GetTemporary(EffectSizes::Shifted(rtW, shift), EffectSizes::Shifted(rtH, shift));
    Graphics::Blit(source, tmpRt, mat, 0);
    // After this step tmpRt has the size of the source whatever the downsampling was, which the
    // blur rounds and the final pass build on. With a shift of 0 it has that size already.
    if (shift > 0) {
        RenderTexture* tmpRt2 = RenderTexture::GetTemporary(rtW, rtH);
        Graphics::Blit(tmpRt, tmpRt2, mat, 4);
        RenderTexture::ReleaseTemporary(tmpRt);
        tmpRt = tmpRt2;
    }
    // Each round blurs along x into a second texture and along y back into a new tmpRt, so tmpRt
    // holds the latest result whenever the loop ends. With zero or negative blurIterations the
    // unblurred term is used.
    for (int32_t i = 0; i < blurIterations; ++i) {
        mat->SetVector(MORVA_LITERAL("_Axis"), Vector4{1.0f, 0.0f, 0.0f, 0.0f});
        RenderTexture* tmpRt2 = RenderTexture::GetTemporary(rtW, rtH);
        Graphics::Blit(tmpRt, tmpRt2, mat, 1);
        // Given back as soon as its last read is done, so a round holds no more than two full-size
        // textures at once.
        RenderTexture::ReleaseTemporary(tmpRt);
        // The axis has to change between the two blits, because a blit draws with the material
        // values set at that moment.
        mat->SetVector(MORVA_LITERAL("_Axis"), Vector4{0.0f, 1.0f, 0.0f, 0.0f});
        tmpRt = RenderTexture::GetTemporary(rtW, rtH);
        Graphics::Blit(tmpRt2, tmpRt, mat, 1);
        RenderTexture::ReleaseTemporary(tmpRt2);
    }
    mat->SetTexture(MORVA_LITERAL("_AOTex"), tmpRt);
    Graphics::Blit(source, destination, mat, 2);
    // Released after the final blit, which still reads it through _AOTex.
    RenderTexture::ReleaseTemporary(tmpRt);
}

// --- Crease -----------------------------------------------------------------------------------------

bool Crease::CheckResources() {
    // Three materials are needed here, and OnRenderImage tests each of them besides the result of
    // this check.
    CheckSupport(true);
    blurMaterial = CheckShaderAndCreateMaterial(blurShader.Get(), blurMaterial.Get());
    depthFetchMaterial = CheckShaderAndCreateMaterial(depthFetchShader.Get(), depthFetchMaterial.Get());
    creaseApplyMaterial = CheckShaderAndCreateMaterial(creaseApplyShader.Get(), creaseApplyMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Writes depth at full size, makes a half-size copy that is blurred, and lets the apply shader
// work from the two together with the source picture.
void Crease::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !blurMaterial || !depthFetchMaterial || !creaseApplyMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<RenderTexture> src(source);
    const int32_t rtW = src->get_width(), rtH = src->get_height();
    const float widthOverHeight = (1.0f * float(rtW)) / (1.0f * float(rtH));
    // Blur offsets are fractions of the picture with 512 as the base, so the blur keeps its
    // relative width at any resolution.
    const float oneOverBaseSize = 1.0f / 512.0f;
    const int32_t halfW = EffectSizes::Divided(rtW, 2), halfH = EffectSizes::Divided(rtH, 2);
    RenderTexture* hrTex = RenderTexture::GetTemporary(rtW, rtH, 0);
    RenderTexture* lrTex1 = RenderTexture::GetTemporary(halfW, halfH, 0);
    Graphics::Blit(source, hrTex, depthFetchMaterial.Get());
    Graphics::Blit(hrTex, lrTex1);
    Material* blur = blurMaterial.Get();
    // A round goes down into lrTex2 and across into a new lrTex1, so lrTex1 is the result after
    // any number of rounds; with softness 0 it stays the plain half-size copy. The old lrTex1 is
    // released before the new one is requested, so the pool can hand the same one out again.
    for (int32_t i = 0; i < softness; ++i) {
        RenderTexture* lrTex2 = RenderTexture::GetTemporary(halfW, halfH, 0);
        blur->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, spread * oneOverBaseSize, 0.0f, 0.0f});
        Graphics::Blit(lrTex1, lrTex2, blur);
        RenderTexture::ReleaseTemporary(lrTex1);
        lrTex1 = RenderTexture::GetTemporary(halfW, halfH, 0);
        // Dividing by the aspect ratio makes the blur equally wide both ways. At 1920 x 1080 and
        // spread 1 the vertical offset is 1080 / 512 = 2.1 pixels of the full picture, the
        // horizontal one 1920 / 512 / 1.778 = 2.1 as well.
        blur->SetVector(MORVA_LITERAL("offsets"),
                        Vector4{spread * oneOverBaseSize / widthOverHeight, 0.0f, 0.0f, 0.0f});
        Graphics::Blit(lrTex2, lrTex1, blur);
        RenderTexture::ReleaseTemporary(lrTex2);
    }
    Material* apply = creaseApplyMaterial.Get();
    apply->SetTexture(MORVA_LITERAL("_HrDepthTex"), hrTex);
    apply->SetTexture(MORVA_LITERAL("_LrDepthTex"), lrTex1);
    apply->SetFloat(MORVA_LITERAL("intensity"), intensity);
    Graphics::Blit(source, destination, apply);
    // Both depth textures must be held until the apply blit has read them.
    RenderTexture::ReleaseTemporary(hrTex);
    RenderTexture::ReleaseTemporary(lrTex1);
}

// --- EdgeDetectEffectNormals ------------------------------------------------------------------------

bool EdgeDetectEffectNormals::CheckResources() {
    CheckSupport(true);
    edgeDetectMaterial = CheckShaderAndCreateMaterial(edgeDetectShader.Get(), edgeDetectMaterial.Get());
    // The camera is asked again when the mode differs from that of the last check, so a mode
    // changed while running takes effect on the next frame. oldMode must be updated after the
    // comparison.
    if (mode != oldMode) SetCameraFlag();
    oldMode = mode;
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Makes the first check see no change of mode; the request for that mode is made by OnEnable.
void EdgeDetectEffectNormals::Start() { oldMode = mode; }

void EdgeDetectEffectNormals::OnEnable() { SetCameraFlag(); }

// The two Sobel modes need depth, the two normals modes need depth with normals, and
// TriangleLuminance asks for nothing. Flags requested for an earlier mode remain set.
void EdgeDetectEffectNormals::SetCameraFlag() {
    if (mode == EdgeDetectMode::SobelDepth || mode == EdgeDetectMode::SobelDepthThin)
        DepthAddFlag(get_camera(), MorvaEngine::DepthTextureMode::Depth);
    else if (mode == EdgeDetectMode::TriangleDepthNormals || mode == EdgeDetectMode::RobertsCrossDepthNormals)
        DepthAddFlag(get_camera(), MorvaEngine::DepthTextureMode::DepthNormals);
}

void EdgeDetectEffectNormals::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !edgeDetectMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    Material* mat = edgeDetectMaterial.Get();
    // The normals sensitivity is sent twice, as y and as w, with a fixed 1 between them.
    mat->SetVector(MORVA_LITERAL("_Sensitivity"),
                   Vector4{sensitivityDepth, sensitivityNormals, 1.0f, sensitivityNormals});
    mat->SetFloat(MORVA_LITERAL("_BgFade"), edgesOnly);
    mat->SetFloat(MORVA_LITERAL("_SampleDistance"), sampleDist);
    mat->SetVector(MORVA_LITERAL("_BgColor"),
                   Vector4{edgesOnlyBgColor.r, edgesOnlyBgColor.g, edgesOnlyBgColor.b, edgesOnlyBgColor.a});
    mat->SetFloat(MORVA_LITERAL("_Exponent"), edgeExp);
    mat->SetFloat(MORVA_LITERAL("_Threshold"), lumThreshhold);
    // The enum value goes to the shader as it is, SobelDepthThin as pass 3 for example, so the
    // enum and the order of passes must change together.
    Graphics::Blit(source, destination, mat, int32_t(mode));
}

// --- GlobalFog --------------------------------------------------------------------------------------

bool GlobalFog::CheckResources() {
    CheckSupport(true);
    fogMaterial = CheckShaderAndCreateMaterial(fogShader.Get(), fogMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Works out the world-space rays from the camera to the four corners of the far plane and draws
// the fog with a quad whose corners refer to them.
void GlobalFog::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !fogMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    // Refreshed from the camera each frame, so the initial values in the class hold just until the
    // first fogged frame.
    CAMERA_NEAR = cam->get_nearClipPlane();
    CAMERA_FAR = cam->get_farClipPlane();
    CAMERA_FOV = cam->get_fieldOfView();
    CAMERA_ASPECT_RATIO = cam->get_aspect();

    const managed::Ref<MorvaEngine::Transform> tr(cam->get_transform());
    const float fovWHalf = CAMERA_FOV * 0.5f;
    // The factor is pi / 180. With a field of view of 60, a near plane of 0.5 and an aspect of
    // 1.333, t is tan 30 = 0.577, toTop is 0.289 long and toRight 0.385.
    const float t = MorvaEngine::Mathf::Tan(fovWHalf * 0.017453292f);
    const Vector3 toRight = tr->get_right() * CAMERA_NEAR * t * CAMERA_ASPECT_RATIO;
    const Vector3 toTop = tr->get_up() * CAMERA_NEAR * t;
    const Vector3 centre = tr->get_forward() * CAMERA_NEAR;

    Vector3 topLeft = centre - toRight + toTop;
    // The distance from the camera to a corner of the far plane, taken before topLeft is
    // normalized below. With the numbers above and a far plane of 50, the near corner is 0.694
    // away and the scale is 69.4. The frustum is symmetric, so one length serves all four corners.
    const float cameraScale = topLeft.get_magnitude() * CAMERA_FAR / CAMERA_NEAR;
    topLeft = topLeft.get_normalized() * cameraScale;
    const Vector3 topRight = (centre + toRight + toTop).get_normalized() * cameraScale;
    const Vector3 bottomRight = (centre + toRight - toTop).get_normalized() * cameraScale;
    const Vector3 bottomLeft = (centre - toRight - toTop).get_normalized() * cameraScale;

    Matrix4x4 frustumCorners = Matrix4x4::get_identity();
    // The row order is fixed by the z values in CustomGraphicsBlit: 0 top left, 1 top right, 2
    // bottom right, 3 bottom left. Changing one side alone would give corners the wrong rays.
    frustumCorners.SetRow(0, DepthRow(topLeft));
    frustumCorners.SetRow(1, DepthRow(topRight));
    frustumCorners.SetRow(2, DepthRow(bottomRight));
    frustumCorners.SetRow(3, DepthRow(bottomLeft));

    Material* mat = fogMaterial.Get();
    mat->SetMatrix(MORVA_LITERAL("_FrustumCornersWS"), frustumCorners);
    mat->SetVector(MORVA_LITERAL("_CameraWS"), DepthRow(tr->get_position()));
    // startDistance is divided by here and heightScale just below, so both are expected to be
    // nonzero. The default of 200 sends 0.005, and a heightScale of 100 sends 0.01.
    mat->SetVector(MORVA_LITERAL("_StartDistance"),
                   Vector4{1.0f / startDistance, cameraScale - startDistance, 0.0f, 0.0f});
    mat->SetVector(MORVA_LITERAL("_Y"), Vector4{height, 1.0f / heightScale, 0.0f, 0.0f});
    mat->SetFloat(MORVA_LITERAL("_GlobalDensity"), globalDensity * 0.01f);
    mat->SetColor(MORVA_LITERAL("_FogColor"), globalFogColor);
    CustomGraphicsBlit(source, destination, mat, int32_t(fogMode));
}

// Stands in for Graphics::Blit, which offers no way to give each corner its own z; the target and
// _MainTex are therefore set by hand.
void GlobalFog::CustomGraphicsBlit(RenderTexture* source, RenderTexture* dest, Material* fxMaterial, int32_t passNr) {
    const managed::Ref<Material> mat(fxMaterial);
    RenderTexture::set_active(dest);
    mat->SetTexture(MORVA_LITERAL("_MainTex"), source);
    // Push and pop bracket the orthographic projection, so the matrices of the caller come back
    // after the quad.
    GL::PushMatrix();
    GL::LoadOrtho();
    // Activated after _MainTex is set and before the first vertex, since the quad is drawn with
    // the state this call applies.
    mat->SetPass(passNr);
    // The four vertices run round the quad from the bottom left. Each texture coordinate comes
    // before its vertex, because a vertex takes the coordinate current when it is issued.
    GL::Begin(7);
    GL::MultiTexCoord2(0, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 0.0f, 3.0f);  // bottom left
    GL::MultiTexCoord2(0, 1.0f, 0.0f);
    GL::Vertex3(1.0f, 0.0f, 2.0f);  // bottom right
    GL::MultiTexCoord2(0, 1.0f, 1.0f);
    GL::Vertex3(1.0f, 1.0f, 1.0f);  // top right
    GL::MultiTexCoord2(0, 0.0f, 1.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);  // top left
    GL::End();
    GL::PopMatrix();
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(AmbientObscurance) {
    using namespace managed;
    MORVA_FIELD(intensity);
    MORVA_FIELD(radius);
    MORVA_FIELD(blurIterations);
    MORVA_FIELD(blurFilterDistance);
    MORVA_FIELD(downsample);
    MORVA_FIELD(rand);
    MORVA_FIELD(aoShader);
    MORVA_FIELD(aoMaterial, FieldAttr::Private);
    // The virtual mark goes with the methods declared override in the class; OnDisable and
    // OnRenderImage are plain methods.
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(Crease) {
    using namespace managed;
    MORVA_FIELD(intensity);
    MORVA_FIELD(softness);
    MORVA_FIELD(spread);
    MORVA_FIELD(blurShader);
    // The materials are marked private, while the shaders they are made from are open to be
    // assigned.
    MORVA_FIELD(blurMaterial, FieldAttr::Private);
    MORVA_FIELD(depthFetchShader);
    MORVA_FIELD(depthFetchMaterial, FieldAttr::Private);
    MORVA_FIELD(creaseApplyShader);
    MORVA_FIELD(creaseApplyMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(EdgeDetectEffectNormals) {
    using namespace managed;
    MORVA_FIELD(mode);
    MORVA_FIELD(sensitivityDepth);
    MORVA_FIELD(sensitivityNormals);
    MORVA_FIELD(lumThreshhold);
    MORVA_FIELD(edgeExp);
    MORVA_FIELD(sampleDist);
    MORVA_FIELD(edgesOnly);
    MORVA_FIELD(edgesOnlyBgColor);
    MORVA_FIELD(edgeDetectShader);
    MORVA_FIELD(edgeDetectMaterial, FieldAttr::Private);
    // Private bookkeeping for the change test in CheckResources, as opposed to mode, which is open
    // to be set.
    MORVA_FIELD(oldMode, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(SetCameraFlag);
    MORVA_METHOD(OnEnable, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(GlobalFog) {
    using namespace managed;
    MORVA_FIELD(fogMode);
    // The four camera values are overwritten on each fogged frame, so a value set from outside
    // would not last.
    MORVA_FIELD(CAMERA_NEAR, FieldAttr::Private);
    MORVA_FIELD(CAMERA_FAR, FieldAttr::Private);
    MORVA_FIELD(CAMERA_FOV, FieldAttr::Private);
    MORVA_FIELD(CAMERA_ASPECT_RATIO, FieldAttr::Private);
    MORVA_FIELD(startDistance);
    MORVA_FIELD(globalDensity);
    MORVA_FIELD(heightScale);
    MORVA_FIELD(height);
    MORVA_FIELD(globalFogColor);
    MORVA_FIELD(fogShader);
    MORVA_FIELD(fogMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(CustomGraphicsBlit);
}

}  // namespace Vantor
