/*
 * Blurs what lies outside the focal range, in two separate effects. DepthOfField34 stores a focus
 * term in the source's alpha, blurs smaller copies, composites the background and then optionally
 * the foreground, and can add bokeh quads. DepthOfFieldScatter writes its focus term into the
 * source through WriteCoc and then either runs a disc blur or has a shader append points that are
 * drawn as sprites. In both, OnRenderImage first sets the focal and blur fields the helpers read,
 * so the helpers depend on being called from within it. Both overwrite the source while working,
 * and pooled textures are returned before the frame ends.
 */
#include "game/effects/post-effects/DepthOfField.h"

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::FilterMode;
using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::RenderTexture;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

namespace {
// The smallest normal float. Added to a near plane of ordinary size, such as 0.3, it is lost in
// rounding, so the test that uses it amounts to a plain greater-than.
constexpr float kDofFloatMin = 1.1754944e-38f;

// Adds the depth flag to those already set, keeping what other effects on the camera asked for.
void DofAddDepthFlag(MorvaEngine::Camera* camera) {
    const managed::Ref<MorvaEngine::Camera> cam(camera);
    cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
        int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::Depth)));
}

// The point worldDist ahead of the near plane along the camera's view, as a fraction of the depth range.
float DofFocalDistance01(MorvaEngine::Camera* camera, MorvaEngine::Transform* transform, float worldDist) {
    const managed::Ref<MorvaEngine::Camera> cam(camera);
    const managed::Ref<MorvaEngine::Transform> tr(transform);
    const float nearPlane = cam->get_nearClipPlane(), farPlane = cam->get_farClipPlane();
    // The near plane distance is subtracted first, so the result is (worldDist - near) / (far -
    // near). With near 1, far 101 and worldDist 51 the point is 50 ahead and the fraction is 0.5.
    // A worldDist below the near plane gives a negative value.
    const Vector3 point = tr->get_forward() * (worldDist - nearPlane) + tr->get_position();
    return cam->WorldToViewportPoint(point).z / (farPlane - nearPlane);
}

// An object's depth in front of the camera as a fraction of the far plane.
float DofObjectDistance01(MorvaEngine::Camera* camera, MorvaEngine::Transform* object) {
    // The divisor is the far plane alone, unlike the range used above: an object 25 ahead with a
    // far plane of 100 gives 0.25. Callers test that an object is assigned before calling.
    const managed::Ref<MorvaEngine::Camera> cam(camera);
    return cam->WorldToViewportPoint(managed::Ref<MorvaEngine::Transform>(object)->get_position()).z /
           cam->get_farClipPlane();
}

// Clears colour to transparent black and leaves depth alone. The target stays the active render
// texture afterwards, which AddBokeh relies on for its mesh draws.
void DofClear(RenderTexture* target) {
    RenderTexture::set_active(target);
    MorvaEngine::GL::Clear(false, true, MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

// Clearing the reference makes a second release harmless and lets textures that were not allocated
// this frame pass through.
void DofRelease(managed::Ref<RenderTexture>& texture) {
    if (texture) RenderTexture::ReleaseTemporary(texture.Get());
    texture = nullptr;
}

// A pooled texture of half the size of `of` (at least 1 x 1) in its format.
RenderTexture* DofHalfOf(RenderTexture* of) {
    // An odd size rounds down, 1081 to 540, and a size of 1 stays 1 where the shift alone would
    // give 0.
    const managed::Ref<RenderTexture> t(of);
    return RenderTexture::GetTemporary(EffectSizes::AtLeastOne(t->get_width() >> 1),
                                       EffectSizes::AtLeastOne(t->get_height() >> 1), 0, t->get_format());
}
}  // namespace

// --- DepthOfField34 ---------------------------------------------------------------------------------

void DepthOfField34::CreateMaterials() {
    // The bokeh material is requested only while bokeh is on and its shader is supported.
    // bokehSupport is worked out afresh on each check, and OnRenderImage reads it to switch bokeh
    // off.
    dofBlurMaterial = CheckShaderAndCreateMaterial(dofBlurShader.Get(), dofBlurMaterial.Get());
    dofMaterial = CheckShaderAndCreateMaterial(dofShader.Get(), dofMaterial.Get());
    bokehSupport = bokehShader && bokehShader->get_isSupported();
    if (bokeh && bokehSupport && bokehShader)
        bokehMaterial = CheckShaderAndCreateMaterial(bokehShader.Get(), bokehMaterial.Get());
}

bool DepthOfField34::CheckResources() {
    CheckSupport(true);
    CreateMaterials();
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void DepthOfField34::OnEnable() { DofAddDepthFlag(get_camera()); }

// The meshes are reached through static calls on Quads and not through this object; AddBokeh asks
// for them again when it next draws.
void DepthOfField34::OnDisable() { Quads::Cleanup(); }

float DepthOfField34::FocalDistance01(float worldDist) {
    return DofFocalDistance01(get_camera(), get_transform(), worldDist);
}

// The divider for the medium textures: 2 at Medium and Low, otherwise 1.
int32_t DepthOfField34::GetDividerBasedOnQuality() {
    return resolution == DofResolution::Medium || resolution == DofResolution::Low ? 2 : 1;
}

// Doubles the base for High and Low. Together the two give medium and low dividers of 1 and 2 at
// High, 2 and 2 at Medium, 2 and 4 at Low; a picture 1920 wide is then blurred at 960, 960 or 480.
int32_t DepthOfField34::GetLowResolutionDividerBasedOnQuality(int32_t baseDivider) {
    if (resolution == DofResolution::High || resolution == DofResolution::Low) return baseDivider * 2;
    return baseDivider;
}

// Order matters throughout: the focal values, then the textures, the focus term, the background
// blur and composite, the foreground over it, and the release at the end.
void DepthOfField34::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !dofMaterial || !dofBlurMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    // Written back to the field. It keeps the curve values below from becoming zero through
    // smoothness, as their reciprocals are sent to the shader.
    if (smoothness < 0.1f) smoothness = 0.1f;
    // Also written back: where the shader is not supported, bokeh stays off until it is set again.
    if (bokeh) bokeh = bokehSupport;
    const float bokehBlurAmplifier = bokeh ? BOKEH_EXTRA_BLUR : 1.0f;

    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    const float nearPlane = cam->get_nearClipPlane(), farPlane = cam->get_farClipPlane();
    // Depends on the order of the enum, with the settings that include the foreground placed after
    // OnlyBackground.
    bool blurForeground = quality > Dof34QualitySetting::OnlyBackground;
    // Turns a size in world units into a fraction of the depth range. A focalSize of 2 between
    // planes 1 and 101 is 0.02, of which half is sent to the shader.
    const float focal01SizeHalf = focalSize / (farPlane - nearPlane);
    if (simpleTweakMode) {
        focalDistance01 = objectFocus ? DofObjectDistance01(cam.Get(), objectFocus.Get()) : FocalDistance01(focalPoint);
        // In the simple mode both curves scale with the focal distance, so near focus has a
        // narrower falloff. At a distance of 0.25 and a smoothness of 0.5 the curve is 0.125 and
        // is sent as its reciprocal 8; the other mode sends its values as given.
        focalStartCurve = focalDistance01 * smoothness;
        focalEndCurve = focalStartCurve;
    } else {
        focalDistance01 =
            objectFocus ? DofObjectDistance01(cam.Get(), objectFocus.Get()) : FocalDistance01(focalZDistance);
        focalStartCurve = focalZStartCurve;
        focalEndCurve = focalZEndCurve;
    }
    // Without room between the near plane and the focal point there is no foreground to blur, so
    // its texture and passes are left out.
    blurForeground = blurForeground && focalPoint > nearPlane + kDofFloatMin;

    const managed::Ref<RenderTexture> src(source);
    // Blur, BlurHex and AddBokeh read these two fields, so they are set before any of those run.
    widthOverHeight = float(src->get_width()) * 1.0f / float(src->get_height());
    oneOverBaseSize = 1.0f / 512.0f;

    Material* dof = dofMaterial.Get();
    Material* dofBlur = dofBlurMaterial.Get();
    dof->SetFloat(MORVA_LITERAL("_ForegroundBlurExtrude"), foregroundBlurExtrude);
    dof->SetVector(MORVA_LITERAL("_CurveParams"), Vector4{simpleTweakMode ? 1.0f / focalStartCurve : focalStartCurve,
                                                          simpleTweakMode ? 1.0f / focalEndCurve : focalEndCurve,
                                                          focal01SizeHalf * 0.5f, focalDistance01});
    // The texel size of the source, for the focus pass below. Downsample later overwrites the same
    // property with the size of its own target.
    dof->SetVector(
        MORVA_LITERAL("_InvRenderTargetSize"),
        Vector4{1.0f / (1.0f * float(src->get_width())), 1.0f / (1.0f * float(src->get_height())), 0.0f, 0.0f});

    const int32_t divider = GetDividerBasedOnQuality();
    const int32_t lowTexDivider = GetLowResolutionDividerBasedOnQuality(divider);
    AllocateTextures(blurForeground, source, divider, lowTexDivider);

    // The focus term goes into the image's alpha.
    Graphics::Blit(source, source, dof, 3);

    // Plain pointers to textures that the fields hold; they are good until ReleaseTextures at the
    // end.
    RenderTexture* medium = mediumRezWorkTexture.Get();
    RenderTexture* low = lowRezWorkTexture.Get();
    Downsample(source, medium);
    // Source and target may be the same texture, since Blur goes through a temporary one.
    Blur(medium, medium, DofBlurriness::Low, 4, maxBlurSpread);

    // The destination is a set of bits, so background and foreground bokeh can be on together or
    // singly.
    const bool backgroundBokeh = bokeh && (int32_t(bokehDestination) & int32_t(BokehDestination::Background)) != 0;
    const bool foregroundBokeh = bokeh && (int32_t(bokehDestination) & int32_t(BokehDestination::Foreground)) != 0;
    if (backgroundBokeh) {
        dof->SetVector(MORVA_LITERAL("_Threshhold"),
                       Vector4{bokehThreshholdContrast, bokehThreshholdLuminance, 0.95f, 0.0f});
        // The pass picks the bokeh points out of the medium image into bokehSource2. Low then
        // starts from a plain copy and gets the widened spread, whereas the branch without bokeh
        // uses the smoothing downsample and the normal spread.
        Graphics::Blit(medium, bokehSource2.Get(), dof, 11);
        Graphics::Blit(medium, low);
        Blur(low, low, bluriness, 0, maxBlurSpread * bokehBlurAmplifier);
    } else {
        Downsample(medium, low);
        Blur(low, low, bluriness, 0, maxBlurSpread);
    }

    // The blit below has no source of its own, so both blurred images must be bound by name first.
    dofBlur->SetTexture(MORVA_LITERAL("_TapLow"), low);
    dofBlur->SetTexture(MORVA_LITERAL("_TapMedium"), medium);
    Graphics::Blit(nullptr, finalDefocus.Get(), dofBlur, 3);
    // The sprites go into the defocused image before it is composited, so the focus term governs
    // them together with the blur.
    if (backgroundBokeh) AddBokeh(bokehSource2.Get(), bokehSource.Get(), finalDefocus.Get());

    dof->SetTexture(MORVA_LITERAL("_TapLowBackground"), finalDefocus.Get());
    dof->SetTexture(MORVA_LITERAL("_TapMedium"), medium);
    // With a foreground to follow, the result goes to a texture that the second half can read;
    // otherwise it is final and goes straight to the destination.
    Graphics::Blit(source, blurForeground ? foregroundTexture.Get() : destination, dof, visualize ? 2 : 0);

    if (blurForeground) {
        // From here on source holds the output of pass 5 and no longer the incoming picture. The
        // medium and low textures are free for reuse, because the background composite is already
        // done.
        Graphics::Blit(foregroundTexture.Get(), source, dof, 5);
        Downsample(source, medium);
        BlurFg(medium, medium, DofBlurriness::Low, 2, maxBlurSpread);
        if (foregroundBokeh) {
            // The foreground uses half the contrast threshold, and bokehSource2 is filled anew now
            // that the background points have been drawn.
            dof->SetVector(MORVA_LITERAL("_Threshhold"),
                           Vector4{bokehThreshholdContrast * 0.5f, bokehThreshholdLuminance, 0.0f, 0.0f});
            Graphics::Blit(medium, bokehSource2.Get(), dof, 11);
            Graphics::Blit(medium, low);
            BlurFg(low, low, bluriness, 1, maxBlurSpread * bokehBlurAmplifier);
        } else {
            BlurFg(medium, low, bluriness, 1, maxBlurSpread);
        }
        // finalDefocus is used a second time, now carrying the foreground blur into the last
        // composite.
        Graphics::Blit(low, finalDefocus.Get());
        dof->SetTexture(MORVA_LITERAL("_TapLowForeground"), finalDefocus.Get());
        Graphics::Blit(source, destination, dof, visualize ? 1 : 4);
        // Foreground sprites go on top of the finished picture, so this must follow the composite.
        if (foregroundBokeh) AddBokeh(bokehSource2.Get(), bokehSource.Get(), destination);
    }
    ReleaseTextures();
}

// One vertical step, the offset being a fraction of the picture height with 512 as the base. It
// replaces the offsets property, so a horizontal step has to set its own.
void DepthOfField34::BlurStep(RenderTexture* from, RenderTexture* to, int32_t blurPass, float spread) {
    Material* mat = dofBlurMaterial.Get();
    mat->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, spread * oneOverBaseSize, 0.0f, 0.0f});
    Graphics::Blit(from, to, mat, blurPass);
}

// Blurs from into to with a strength set by the order of the enum: up to Low a vertical and a
// horizontal step, above Low the four steps of BlurHex, and above High a further vertical and
// horizontal pair after them. Each path ends in to.
void DepthOfField34::Blur(RenderTexture* from, RenderTexture* to, DofBlurriness iterations, int32_t blurPass,
                          float spread) {
    Material* mat = dofBlurMaterial.Get();
    const managed::Ref<RenderTexture> target(to);
    // Sized like the target and not the input, so all intermediate steps run at the target's
    // resolution.
    RenderTexture* tmp = RenderTexture::GetTemporary(target->get_width(), target->get_height());
    if (int32_t(iterations) > int32_t(DofBlurriness::Low)) {
        BlurHex(from, to, blurPass, spread, tmp);
        if (int32_t(iterations) > int32_t(DofBlurriness::High)) {
            BlurStep(to, tmp, blurPass, spread);
            mat->SetVector(MORVA_LITERAL("offsets"),
                           Vector4{spread / widthOverHeight * oneOverBaseSize, 0.0f, 0.0f, 0.0f});
            Graphics::Blit(tmp, to, mat, blurPass);
        }
    } else {
        BlurStep(from, tmp, blurPass, spread);
        // The horizontal offset is divided by the aspect ratio to cover as many pixels as the
        // vertical one.
        mat->SetVector(MORVA_LITERAL("offsets"), Vector4{spread / widthOverHeight * oneOverBaseSize, 0.0f, 0.0f, 0.0f});
        Graphics::Blit(tmp, to, mat, blurPass);
    }
    RenderTexture::ReleaseTemporary(tmp);
}

// The same blur with the unblurred input bound as _TapHigh for the foreground passes, which the
// callers choose through blurPass.
void DepthOfField34::BlurFg(RenderTexture* from, RenderTexture* to, DofBlurriness iterations, int32_t blurPass,
                            float spread) {
    dofBlurMaterial->SetTexture(MORVA_LITERAL("_TapHigh"), from);
    Blur(from, to, iterations, blurPass, spread);
}

// Blurs vertically, horizontally and along both diagonals, alternating between tmp and to. The
// number of steps is even, which is what leaves the result in to; one step more or less would
// leave it in tmp.
void DepthOfField34::BlurHex(RenderTexture* from, RenderTexture* to, int32_t blurPass, float spread,
                             RenderTexture* tmp) {
    Material* mat = dofBlurMaterial.Get();
    const float x = spread / widthOverHeight * oneOverBaseSize, y = spread * oneOverBaseSize;
    mat->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, y, 0.0f, 0.0f});
    Graphics::Blit(from, tmp, mat, blurPass);
    mat->SetVector(MORVA_LITERAL("offsets"), Vector4{x, 0.0f, 0.0f, 0.0f});
    Graphics::Blit(tmp, to, mat, blurPass);
    mat->SetVector(MORVA_LITERAL("offsets"), Vector4{x, y, 0.0f, 0.0f});
    Graphics::Blit(to, tmp, mat, blurPass);
    // The negated y gives the second diagonal, crossing the one before it.
    mat->SetVector(MORVA_LITERAL("offsets"), Vector4{x, -y, 0.0f, 0.0f});
    Graphics::Blit(tmp, to, mat, blurPass);
}

// Sets the target's texel size and not the input's, so to must be a real texture and not the
// screen.
void DepthOfField34::Downsample(RenderTexture* from, RenderTexture* to) {
    const managed::Ref<RenderTexture> target(to);
    dofMaterial->SetVector(
        MORVA_LITERAL("_InvRenderTargetSize"),
        Vector4{1.0f / (1.0f * float(target->get_width())), 1.0f / (1.0f * float(target->get_height())), 0.0f, 0.0f});
    Graphics::Blit(from, to, dofMaterial.Get(), SMOOTH_DOWNSAMPLE_PASS);
}

// Draws a grid of quads into tempTex, placed and coloured by the shader from bokehInfo, and then
// blends tempTex into finalTarget through pass 8.
void DepthOfField34::AddBokeh(RenderTexture* bokehInfo, RenderTexture* tempTex, RenderTexture* finalTarget) {
    if (!bokehMaterial) return;
    const managed::Ref<RenderTexture> temp(tempTex);
    const managed::Ref<RenderTexture> info(bokehInfo);
    managed::Array<MorvaEngine::Mesh*>* meshes = Quads::GetMeshes(temp->get_width(), temp->get_height());
    // Needed because a pooled texture can hold old contents, and also because it makes tempTex the
    // target of the mesh draws below.
    DofClear(tempTex);
    MorvaEngine::GL::PushMatrix();
    MorvaEngine::GL::LoadIdentity();
    // Point filtering keeps neighbouring entries from being mixed while the quads read them.
    // Bilinear is put back at the end, as the same texture can serve the foreground later in the
    // frame.
    info->set_filterMode(FilterMode::Point);
    const float arW = float(info->get_width()) * 1.0f / (float(info->get_height()) * 1.0f);
    // The first term is one texel in a space two units wide, 2 / 480 = 0.0042 for a width of 480,
    // so a quad keeps at least that size even with bokehScale 0. The second grows with the blur
    // spread.
    const float sc =
        2.0f / (1.0f * float(info->get_width())) + bokehScale * maxBlurSpread * BOKEH_EXTRA_BLUR * oneOverBaseSize;
    Material* mat = bokehMaterial.Get();
    mat->SetTexture(MORVA_LITERAL("_Source"), bokehInfo);
    mat->SetTexture(MORVA_LITERAL("_MainTex"), bokehTexture.Get());
    // The y scale is multiplied by the aspect ratio so that the quads come out square on screen.
    mat->SetVector(MORVA_LITERAL("_ArScale"), Vector4{sc, sc * arW, 0.5f, 0.5f * arW});
    mat->SetFloat(MORVA_LITERAL("_Intensity"), bokehIntensity);
    // Comes after all the properties, since DrawMeshNow uses the pass as it was applied here and
    // later changes would not reach it.
    mat->SetPass(0);
    // Allows for a missing array and skips meshes that the engine has already destroyed.
    for (int32_t i = 0; meshes != nullptr && i < meshes->Length(); ++i)
        if (managed::IsAlive((*meshes)[i])) Graphics::DrawMeshNow((*meshes)[i], MorvaEngine::Matrix4x4::get_identity());
    MorvaEngine::GL::PopMatrix();
    Graphics::Blit(tempTex, finalTarget, dofMaterial.Get(), 8);
    info->set_filterMode(FilterMode::Bilinear);
}

// The foreground and bokeh textures exist in some settings only; DofRelease ignores those that are
// empty.
void DepthOfField34::ReleaseTextures() {
    DofRelease(foregroundTexture);
    DofRelease(finalDefocus);
    DofRelease(mediumRezWorkTexture);
    DofRelease(lowRezWorkTexture);
    DofRelease(bokehSource);
    DofRelease(bokehSource2);
}

// Fills the fields that ReleaseTextures empties. Calling it twice without a release between would
// lose hold of the first set.
void DepthOfField34::AllocateTextures(bool blurForeground, RenderTexture* source, int32_t divider,
                                      int32_t lowTexDivider) {
    const managed::Ref<RenderTexture> src(source);
    const int32_t w = src->get_width(), h = src->get_height();
    foregroundTexture = blurForeground ? RenderTexture::GetTemporary(w, h, 0) : nullptr;
    mediumRezWorkTexture =
        RenderTexture::GetTemporary(EffectSizes::Divided(w, divider), EffectSizes::Divided(h, divider), 0);
    finalDefocus = RenderTexture::GetTemporary(EffectSizes::Divided(w, divider), EffectSizes::Divided(h, divider), 0);
    lowRezWorkTexture =
        RenderTexture::GetTemporary(EffectSizes::Divided(w, lowTexDivider), EffectSizes::Divided(h, lowTexDivider), 0);
    // Reset first, so that with bokeh off both fields are empty and the release skips them.
    bokehSource = nullptr;
    bokehSource2 = nullptr;
    if (bokeh) {
        // Divided twice: the same as one division by the product, without its overflow.
        const int32_t bw = EffectSizes::Divided(EffectSizes::Divided(w, lowTexDivider), bokehDownsample);
        const int32_t bh = EffectSizes::Divided(EffectSizes::Divided(h, lowTexDivider), bokehDownsample);
        // Half-float channels can hold intensities above 1, which an 8-bit format would cut off.
        bokehSource = RenderTexture::GetTemporary(bw, bh, 0, MorvaEngine::RenderTextureFormat::ARGBHalf);
        bokehSource2 = RenderTexture::GetTemporary(bw, bh, 0, MorvaEngine::RenderTextureFormat::ARGBHalf);
        bokehSource->set_filterMode(FilterMode::Bilinear);
        bokehSource2->set_filterMode(FilterMode::Bilinear);
        // bokehSource is left uncleared here because AddBokeh clears it right before drawing into
        // it.
        DofClear(bokehSource2.Get());
    }
    // This changes the incoming texture itself, and its filter mode is not put back afterwards.
    src->set_filterMode(FilterMode::Bilinear);
    finalDefocus->set_filterMode(FilterMode::Bilinear);
    mediumRezWorkTexture->set_filterMode(FilterMode::Bilinear);
    lowRezWorkTexture->set_filterMode(FilterMode::Bilinear);
    if (foregroundTexture) foregroundTexture->set_filterMode(FilterMode::Bilinear);
}

// --- DepthOfFieldScatter ----------------------------------------------------------------------------

bool DepthOfFieldScatter::CheckResources() {
    CheckSupport(true);
    dofHdrMaterial = CheckShaderAndCreateMaterial(dofHdrShader.Get(), dofHdrMaterial.Get());
    // The sprite material and its buffers are made on demand, so the disc blur runs without them.
    // supportDX11 is read after CheckSupport.
    if (supportDX11 && blurType == BlurType::DX11) {
        dx11bokehMaterial = CheckShaderAndCreateMaterial(dx11BokehShader.Get(), dx11bokehMaterial.Get());
        CreateComputeResources();
    }
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void DepthOfFieldScatter::OnEnable() { DofAddDepthFlag(get_camera()); }

// Compute buffers hold graphics memory that has to be released explicitly, so they go together
// with the materials.
void DepthOfFieldScatter::OnDisable() {
    ReleaseComputeResources();
    DestroyEffectObject(dofHdrMaterial);
    DestroyEffectObject(dx11bokehMaterial);
}

// Emptying the fields is what lets CreateComputeResources build the buffers again later.
void DepthOfFieldScatter::ReleaseComputeResources() {
    if (cbDrawArgs) cbDrawArgs->Release();
    cbDrawArgs = nullptr;
    if (cbPoints) cbPoints->Release();
    cbPoints = nullptr;
}

// Runs on each check in sprite mode, but makes a buffer only when its field is empty, so the
// buffers last until the component is disabled.
void DepthOfFieldScatter::CreateComputeResources() {
    if (!cbDrawArgs) {
        // A single record of 16 bytes, which is the four 32-bit arguments of an indirect draw:
        // vertex count, instance count, first vertex and first instance. The count starts at 0 and
        // is filled in by DrawSprites; the single instance set here stays.
        cbDrawArgs = managed::New<MorvaEngine::ComputeBuffer>(1, 16, MorvaEngine::ComputeBufferType::DrawIndirect);
        auto* args = managed::Array<int32_t>::New(4);
        (*args)[0] = 0;
        (*args)[1] = 1;
        (*args)[2] = 0;
        (*args)[3] = 0;
        cbDrawArgs->SetData(args);
    }
    // An append buffer lets the shader add points without a known index, up to kMaxPoints of them.
    if (!cbPoints)
        cbPoints =
            managed::New<MorvaEngine::ComputeBuffer>(kMaxPoints, kPointStride, MorvaEngine::ComputeBufferType::Append);
}

float DepthOfFieldScatter::FocalDistance01(float worldDist) {
    return DofFocalDistance01(get_camera(), get_transform(), worldDist);
}

// Writes the focus term into fromTo itself. With nearBlur and fgDilate it also spreads the
// foreground part outwards, so that near objects blur past their edges; otherwise one pass is
// enough.
void DepthOfFieldScatter::WriteCoc(RenderTexture* fromTo, bool fgDilate) {
    Material* mat = dofHdrMaterial.Get();
    // Drops the texture bound by an earlier call, which has since gone back to the pool.
    mat->SetTexture(MORVA_LITERAL("_FgOverlap"), nullptr);
    if (!(nearBlur && fgDilate)) {
        Graphics::Blit(fromTo, fromTo, mat, 0);
        return;
    }
    // The foreground term is taken at half size, blurred vertically into b and horizontally into a
    // new a, and read back through _FgOverlap in pass 13.
    RenderTexture* a = DofHalfOf(fromTo);
    Graphics::Blit(fromTo, a, mat, 4);
    const float fgAdjustment = internalBlurWidth * foregroundOverlap;
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, fgAdjustment, 0.0f, fgAdjustment});
    RenderTexture* b = DofHalfOf(fromTo);
    Graphics::Blit(a, b, mat, 2);
    RenderTexture::ReleaseTemporary(a);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{fgAdjustment, 0.0f, 0.0f, fgAdjustment});
    a = DofHalfOf(fromTo);
    Graphics::Blit(b, a, mat, 2);
    RenderTexture::ReleaseTemporary(b);
    mat->SetTexture(MORVA_LITERAL("_FgOverlap"), a);
    // fromTo is drawn into again while its present contents still matter; this tells the engine
    // that reloading them is intended.
    managed::Ref<RenderTexture>(fromTo)->MarkRestoreExpected();
    Graphics::Blit(fromTo, fromTo, mat, 13);
    // Held until pass 13 has read it.
    RenderTexture::ReleaseTemporary(a);
}

void DepthOfFieldScatter::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !dofHdrMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    // These limits are written back to the public fields, so out-of-range settings change visibly.
    if (aperture < 0.0f) aperture = 0.0f;
    if (maxBlurSize < 0.1f) maxBlurSize = 0.1f;
    focalSize = MorvaEngine::Mathf::Clamp(focalSize, 0.0f, 2.0f);
    // Reset from maxBlurSize each frame. DiscFrame doubles this field in high resolution, so
    // without the reset the blur would widen frame after frame.
    internalBlurWidth = MorvaEngine::Mathf::Max(maxBlurSize, 0.0f);
    focalDistance01 =
        focalTransform ? DofObjectDistance01(get_camera(), focalTransform.Get()) : FocalDistance01(focalLength);
    Material* mat = dofHdrMaterial.Get();
    mat->SetVector(MORVA_LITERAL("_CurveParams"), Vector4{1.0f, focalSize, aperture / 10.0f, focalDistance01});

    // Three ways to finish: showing the focus term, the sprites, or the disc blur. The sprite path
    // needs its material and both buffers, and if one is missing the frame falls back to the disc
    // blur.
    if (visualizeFocus) {
        WriteCoc(source, true);
        Graphics::Blit(source, destination, mat, 16);
    } else if (blurType == BlurType::DX11 && dx11bokehMaterial && cbPoints && cbDrawArgs) {
        if (highResolution)
            SpriteFrameFullSize(source, destination);
        else
            SpriteFrameHalfSize(source, destination);
    } else {
        DiscFrame(source, destination);
    }
}

// Sets what the point-collecting pass reads, so it has to run before the blit with
// dx11bokehMaterial. The threshold is held between 0.005 and 4, and fgCocMask is null when the
// foreground is not blurred.
void DepthOfFieldScatter::SetSpriteParameters(RenderTexture* blurredColor, RenderTexture* fgCocMask) {
    Material* bokehMat = dx11bokehMaterial.Get();
    bokehMat->SetTexture(MORVA_LITERAL("_BlurredColor"), blurredColor);
    bokehMat->SetFloat(MORVA_LITERAL("_SpawnHeuristic"), dx11SpawnHeuristic);
    bokehMat->SetVector(MORVA_LITERAL("_BokehParams"),
                        Vector4{dx11BokehScale, dx11BokehIntensity,
                                MorvaEngine::Mathf::Clamp(dx11BokehThreshhold, 0.005f, 4.0f), internalBlurWidth});
    bokehMat->SetTexture(MORVA_LITERAL("_FgCocMask"), fgCocMask);
}

void DepthOfFieldScatter::DrawSprites(RenderTexture* target, int32_t pass, float texelWidth, float texelHeight) {
    Material* bokehMat = dx11bokehMaterial.Get();
    Graphics::SetRenderTarget(target);
    // Copies the number of appended points into the first argument: after 1200 points the record
    // reads 1200, 1, 0, 0. It must follow the pass that appends them.
    MorvaEngine::ComputeBuffer::CopyCount(cbPoints.Get(), cbDrawArgs.Get(), 0);
    bokehMat->SetBuffer(MORVA_LITERAL("pointBuffer"), cbPoints.Get());
    bokehMat->SetTexture(MORVA_LITERAL("_MainTex"), dx11BokehTexture.Get());
    bokehMat->SetVector(MORVA_LITERAL("_Screen"), Vector4{texelWidth, texelHeight, internalBlurWidth, 0.0f});
    bokehMat->SetPass(pass);
    // Draws one vertex per point with the count taken from the buffer, so the processor never has
    // to read it back.
    Graphics::DrawProceduralIndirect(MorvaEngine::MeshTopology::Points, cbDrawArgs.Get(), 0);
}

// Sprite path at full resolution. The shader splits the picture into points and a remainder in
// dest2; the remainder is blurred and the points are drawn over it.
void DepthOfFieldScatter::SpriteFrameFullSize(RenderTexture* source, RenderTexture* destination) {
    Material* mat = dofHdrMaterial.Get();
    const managed::Ref<RenderTexture> src(source);
    if (internalBlurWidth < 0.1f) internalBlurWidth = 0.1f;
    const float fgBlurDist = internalBlurWidth * foregroundOverlap;
    RenderTexture* dest2 = RenderTexture::GetTemporary(src->get_width(), src->get_height(), 0, src->get_format());
    RenderTexture* tmp = RenderTexture::GetTemporary(src->get_width(), src->get_height(), 0, src->get_format());
    // No dilation here, as the foreground gets its own blur further down.
    WriteCoc(source, false);
    RenderTexture* low1 = DofHalfOf(source);
    RenderTexture* low2 = DofHalfOf(source);
    // A half-size copy blurred slightly both ways, which the collecting pass receives as
    // _BlurredColor.
    Graphics::Blit(source, low1, mat, 15);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, 1.5f, 0.0f, 1.5f});
    Graphics::Blit(low1, low2, mat, 19);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{1.5f, 0.0f, 0.0f, 1.5f});
    Graphics::Blit(low2, low1, mat, 19);
    // low2 has finished as the scratch texture of that blur, so it can now take the foreground
    // term.
    if (nearBlur) Graphics::Blit(source, low2, mat, 4);

    SetSpriteParameters(low1, nearBlur ? low2 : nullptr);
    // The buffer is bound for writing during this one blit and unbound straight after, because
    // DrawSprites reads the same buffer.
    Graphics::SetRandomWriteTarget(1, cbPoints.Get());
    Graphics::Blit(source, dest2, dx11bokehMaterial.Get(), 0);
    Graphics::ClearRandomWriteTargets();

    // Blurs the foreground term vertically and horizontally and merges it into dest2. low1 is free
    // as scratch, since the collecting pass has already read it.
    if (nearBlur) {
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, fgBlurDist, 0.0f, fgBlurDist});
        Graphics::Blit(low2, low1, mat, 2);
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{fgBlurDist, 0.0f, 0.0f, fgBlurDist});
        Graphics::Blit(low1, low2, mat, 2);
        Graphics::Blit(low2, dest2, mat, 3);
    }
    Graphics::Blit(dest2, tmp, mat, 20);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{internalBlurWidth, 0.0f, 0.0f, internalBlurWidth});
    // source is used as the intermediate texture here, so the incoming picture is gone after this
    // blit. The vertical step then goes into tmp, which pass 20 has prepared.
    Graphics::Blit(dest2, source, mat, 5);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, internalBlurWidth, 0.0f, internalBlurWidth});
    Graphics::Blit(source, tmp, mat, 21);

    // Drawn after the blur so that the sprites themselves stay sharp, with the texel size of the
    // full picture.
    DrawSprites(tmp, 2, 1.0f / (float(src->get_width()) * 1.0f), 1.0f / (float(src->get_height()) * 1.0f));
    Graphics::Blit(tmp, destination);
    RenderTexture::ReleaseTemporary(tmp);
    RenderTexture::ReleaseTemporary(low1);
    RenderTexture::ReleaseTemporary(low2);
    RenderTexture::ReleaseTemporary(dest2);
}

// Sprite path at half resolution, merged with the full-size picture at the end. From 1920 x 1080,
// low and dest2 are 960 x 540, and mid1 and mid2 480 x 270.
void DepthOfFieldScatter::SpriteFrameHalfSize(RenderTexture* source, RenderTexture* destination) {
    Material* mat = dofHdrMaterial.Get();
    const managed::Ref<RenderTexture> src(source);
    const float fgBlurDist = internalBlurWidth * foregroundOverlap;
    WriteCoc(source, false);
    src->set_filterMode(FilterMode::Bilinear);
    RenderTexture* low = DofHalfOf(source);
    RenderTexture* dest2 = DofHalfOf(source);
    Graphics::Blit(source, low, mat, 6);
    RenderTexture* mid1 = DofHalfOf(low);
    RenderTexture* mid2 = DofHalfOf(low);
    Graphics::Blit(low, mid1, mat, 15);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, 1.5f, 0.0f, 1.5f});
    Graphics::Blit(mid1, mid2, mat, 19);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{1.5f, 0.0f, 0.0f, 1.5f});
    Graphics::Blit(mid2, mid1, mat, 19);
    // Stays null without nearBlur; the mask, the final composite and the release each allow for
    // that.
    RenderTexture* fg = nullptr;
    if (nearBlur) {
        fg = DofHalfOf(source);
        Graphics::Blit(source, fg, mat, 4);
    }
    SetSpriteParameters(mid1, fg);
    Graphics::SetRandomWriteTarget(1, cbPoints.Get());
    Graphics::Blit(low, dest2, dx11bokehMaterial.Get(), 0);
    Graphics::ClearRandomWriteTargets();
    // Their last use was in the collecting pass, so they go back early.
    RenderTexture::ReleaseTemporary(mid1);
    RenderTexture::ReleaseTemporary(mid2);

    if (nearBlur) {
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, fgBlurDist, 0.0f, fgBlurDist});
        // low serves as scratch from here on, its picture having been split into points and dest2
        // above.
        Graphics::Blit(fg, low, mat, 2);
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{fgBlurDist, 0.0f, 0.0f, fgBlurDist});
        Graphics::Blit(low, fg, mat, 2);
        Graphics::Blit(fg, dest2, mat, 3);
    }
    // Blurs across into low and down again, so the result is back in dest2, where the sprites are
    // drawn.
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{internalBlurWidth, 0.0f, 0.0f, internalBlurWidth});
    Graphics::Blit(dest2, low, mat, 5);
    mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, internalBlurWidth, 0.0f, internalBlurWidth});
    Graphics::Blit(low, dest2, mat, 5);

    const managed::Ref<RenderTexture> half(dest2);
    DrawSprites(dest2, 1, 1.0f / (float(half->get_width()) * 1.0f), 1.0f / (float(half->get_height()) * 1.0f));

    mat->SetTexture(MORVA_LITERAL("_LowRez"), dest2);
    mat->SetTexture(MORVA_LITERAL("_FgOverlap"), fg);
    // Converts the blur width from half-size to full-size pixels: 1920 / 960 = 2, so an
    // internalBlurWidth of 3 is sent as 6 in all four components.
    mat->SetVector(MORVA_LITERAL("_Offsets"),
                   Vector4{1.0f, 1.0f, 1.0f, 1.0f} *
                       ((float(src->get_width()) * 1.0f) / (float(half->get_width()) * 1.0f)) * internalBlurWidth);
    // source still holds its picture here, with the focus term in it, unlike in the full-size
    // sprite path.
    Graphics::Blit(source, destination, mat, 9);
    if (fg != nullptr) RenderTexture::ReleaseTemporary(fg);
    RenderTexture::ReleaseTemporary(low);
    RenderTexture::ReleaseTemporary(dest2);
}

void DepthOfFieldScatter::DiscFrame(RenderTexture* source, RenderTexture* destination) {
    Material* mat = dofHdrMaterial.Get();
    const managed::Ref<RenderTexture> src(source);
    src->set_filterMode(FilterMode::Bilinear);
    // Doubled before WriteCoc, so the spread of the foreground grows along with the blur.
    if (highResolution) internalBlurWidth *= 2.0f;
    WriteCoc(source, true);
    RenderTexture* low1 = DofHalfOf(source);
    RenderTexture* low2 = DofHalfOf(source);
    // High and Medium share pass 17, and other settings use 11. The half-size branch has a further
    // choice at its end, where High alone takes pass 18 and the rest pass 12.
    const int32_t blurPass =
        blurSampleCount == BlurSampleCount::High || blurSampleCount == BlurSampleCount::Medium ? 17 : 11;
    if (highResolution) {
        // In high resolution one pass from source to destination does all the blurring, with no
        // composite after it.
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, internalBlurWidth, 0.025f, internalBlurWidth});
        Graphics::Blit(source, destination, mat, blurPass);
    } else {
        mat->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, internalBlurWidth, 0.1f, internalBlurWidth});
        // At half size the picture is reduced, blurred into low2 and merged with the full-size
        // source in the last pass.
        Graphics::Blit(source, low1, mat, 6);
        Graphics::Blit(low1, low2, mat, blurPass);
        mat->SetTexture(MORVA_LITERAL("_LowRez"), low2);
        // The last pass is not to apply the overlap again: WriteCoc has already worked it into
        // source and released the texture.
        mat->SetTexture(MORVA_LITERAL("_FgOverlap"), nullptr);
        const managed::Ref<RenderTexture> half(low2);
        mat->SetVector(MORVA_LITERAL("_Offsets"),
                       Vector4{1.0f, 1.0f, 1.0f, 1.0f} *
                           ((float(src->get_width()) * 1.0f) / (float(half->get_width()) * 1.0f)) * internalBlurWidth);
        Graphics::Blit(source, destination, mat, blurSampleCount == BlurSampleCount::High ? 18 : 12);
    }
    RenderTexture::ReleaseTemporary(low1);
    RenderTexture::ReleaseTemporary(low2);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(DepthOfField34) {
    using namespace managed;
    MORVA_FIELD(quality);
    MORVA_FIELD(resolution);
    MORVA_FIELD(simpleTweakMode);
    MORVA_FIELD(focalPoint);
    MORVA_FIELD(smoothness);
    MORVA_FIELD(focalZDistance);
    MORVA_FIELD(focalZStartCurve);
    MORVA_FIELD(focalZEndCurve);
    // The focal values without this mark are settings; the three marked private are derived from
    // them on each frame.
    MORVA_FIELD(focalStartCurve, FieldAttr::Private);
    MORVA_FIELD(focalEndCurve, FieldAttr::Private);
    MORVA_FIELD(focalDistance01, FieldAttr::Private);
    MORVA_FIELD(objectFocus);
    MORVA_FIELD(focalSize);
    MORVA_FIELD(bluriness);
    MORVA_FIELD(maxBlurSpread);
    MORVA_FIELD(foregroundBlurExtrude);
    MORVA_FIELD(dofBlurShader);
    MORVA_FIELD(dofBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(dofShader);
    MORVA_FIELD(dofMaterial, FieldAttr::Private);
    MORVA_FIELD(visualize);
    MORVA_FIELD(bokehDestination);
    MORVA_FIELD(widthOverHeight, FieldAttr::Private);
    MORVA_FIELD(oneOverBaseSize, FieldAttr::Private);
    MORVA_FIELD(bokeh);
    // Listed without the private mark, although each resource check overwrites it.
    MORVA_FIELD(bokehSupport);
    MORVA_FIELD(bokehShader);
    MORVA_FIELD(bokehTexture);
    MORVA_FIELD(bokehScale);
    MORVA_FIELD(bokehIntensity);
    MORVA_FIELD(bokehThreshholdContrast);
    MORVA_FIELD(bokehThreshholdLuminance);
    MORVA_FIELD(bokehDownsample);
    MORVA_FIELD(bokehMaterial, FieldAttr::Private);
    // The pooled textures are filled during a frame and emptied again before it ends.
    MORVA_FIELD(foregroundTexture, FieldAttr::Private);
    MORVA_FIELD(mediumRezWorkTexture, FieldAttr::Private);
    MORVA_FIELD(finalDefocus, FieldAttr::Private);
    MORVA_FIELD(lowRezWorkTexture, FieldAttr::Private);
    MORVA_FIELD(bokehSource, FieldAttr::Private);
    MORVA_FIELD(bokehSource2, FieldAttr::Private);
    MORVA_METHOD(CreateMaterials);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnEnable, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(FocalDistance01);
    MORVA_METHOD(GetDividerBasedOnQuality);
    MORVA_METHOD(GetLowResolutionDividerBasedOnQuality);
    MORVA_METHOD(OnRenderImage);
    // BlurStep, which Blur uses, is not in this list.
    MORVA_METHOD(Blur);
    MORVA_METHOD(BlurFg);
    MORVA_METHOD(BlurHex);
    MORVA_METHOD(Downsample);
    MORVA_METHOD(AddBokeh);
    MORVA_METHOD(ReleaseTextures);
    MORVA_METHOD(AllocateTextures);
}

MORVA_BIND(DepthOfFieldScatter) {
    using namespace managed;
    MORVA_FIELD(visualizeFocus);
    MORVA_FIELD(focalLength);
    MORVA_FIELD(focalSize);
    MORVA_FIELD(aperture);
    MORVA_FIELD(focalTransform);
    MORVA_FIELD(maxBlurSize);
    MORVA_FIELD(highResolution);
    MORVA_FIELD(blurType);
    MORVA_FIELD(blurSampleCount);
    MORVA_FIELD(nearBlur);
    MORVA_FIELD(foregroundOverlap);
    MORVA_FIELD(dofHdrShader);
    MORVA_FIELD(dx11BokehShader);
    MORVA_FIELD(dx11BokehThreshhold);
    MORVA_FIELD(dx11SpawnHeuristic);
    MORVA_FIELD(dx11BokehTexture);
    MORVA_FIELD(dx11BokehScale);
    MORVA_FIELD(dx11BokehIntensity);
    MORVA_FIELD(focalDistance01, FieldAttr::Private);
    // The buffers are private, as their life is tied to CreateComputeResources and
    // ReleaseComputeResources.
    MORVA_FIELD(cbDrawArgs, FieldAttr::Private);
    MORVA_FIELD(cbPoints, FieldAttr::Private);
    MORVA_FIELD(internalBlurWidth, FieldAttr::Private);
    MORVA_FIELD(dofHdrMaterial, FieldAttr::Private);
    MORVA_FIELD(dx11bokehMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnEnable, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(ReleaseComputeResources);
    MORVA_METHOD(CreateComputeResources);
    MORVA_METHOD(FocalDistance01);
    MORVA_METHOD(WriteCoc);
    // The frame paths and sprite helpers are not listed; OnRenderImage is their caller and sets
    // the fields they read.
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
