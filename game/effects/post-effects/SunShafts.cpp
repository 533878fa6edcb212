/*
 * Draws sun shafts over the camera's picture, once per OnRenderImage call. It finds the sun's
 * place on the screen, draws a reduced mask from the depth texture or a skybox-only image, blurs
 * that mask in rounds between temporary textures and blends it over the source. One material
 * serves the mask, blur and blend passes, so its vectors are set again whenever a later draw needs
 * other values. The temporary textures live within one call, while the two materials and the
 * settings last between frames.
 */
#include "game/effects/post-effects/SunShafts.h"

#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::RenderTexture;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

// Called at the start of each draw. The verdict is read from isSupported last, since either
// material maker can still switch the effect off.
bool SunShafts::CheckResources() {
    CheckSupport(useDepthTexture);
    sunShaftsMaterial = CheckShaderAndCreateMaterial(sunShaftsShader.Get(), sunShaftsMaterial.Get());
    simpleClearMaterial = CheckShaderAndCreateMaterial(simpleClearShader.Get(), simpleClearMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void SunShafts::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !sunShaftsMaterial || !simpleClearMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    // The Depth bit is added to the mode, so bits set by others stay.
    if (useDepthTexture)
        cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
            int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::Depth)));
    // Without a sunTransform z stays 0, which the colour test further down still counts as in
    // front of the camera.
    Vector3 v{0.5f, 0.5f, 0.0f};
    if (sunTransform) v = cam->WorldToViewportPoint(sunTransform->get_position());

    int32_t divider = 4;
    if (resolution == SunShaftsResolution::Normal)
        divider = 2;
    else if (resolution == SunShaftsResolution::High)
        divider = 1;
    const managed::Ref<RenderTexture> src(source);
    const int32_t rtW = EffectSizes::Divided(src->get_width(), divider);
    const int32_t rtH = EffectSizes::Divided(src->get_height(), divider);
    RenderTexture* buffer = RenderTexture::GetTemporary(rtW, rtH, 0);

    Material* mat = sunShaftsMaterial.Get();
    const Vector4 sunPosition{v.x, v.y, v.z, maxRadius};
    mat->SetVector(MORVA_LITERAL("_BlurRadius4"), Vector4{1.0f, 1.0f, 0.0f, 0.0f} * sunShaftBlurRadius);
    mat->SetVector(MORVA_LITERAL("_SunPosition"), sunPosition);
    mat->SetFloat(MORVA_LITERAL("_NoSkyBoxMask"), 1.0f - useSkyBoxAlpha);

    if (useDepthTexture) {
        Graphics::Blit(source, buffer, mat, 2);
    } else {
        // Full size, unlike the mask. It has to be the active target before the clear, and it can
        // go back once the mask pass has read it.
        RenderTexture* sky = RenderTexture::GetTemporary(src->get_width(), src->get_height(), 0);
        RenderTexture::set_active(sky);
        MorvaEngine::GL::ClearWithSkybox(false, cam.Get());
        mat->SetTexture(MORVA_LITERAL("_Skybox"), sky);
        Graphics::Blit(source, buffer, mat, 3);
        RenderTexture::ReleaseTemporary(sky);
    }
    // Has to come before the blur, whose rounds replace this buffer and spread what it holds.
    DrawBorder(buffer, simpleClearMaterial.Get());

    radialBlurIterations = radialBlurIterations < 1 ? 1 : (radialBlurIterations > 4 ? 4 : radialBlurIterations);
    const float r = sunShaftBlurRadius;
    // The first blur's step in screen units: a radius of 2.5 gives about 0.0033.
    float ofs = r * 0.0013020834f;  // 1 / 768
    mat->SetVector(MORVA_LITERAL("_BlurRadius4"), Vector4{ofs, ofs, 0.0f, 0.0f});
    mat->SetVector(MORVA_LITERAL("_SunPosition"), sunPosition);
    // Each round blurs twice, buffer to tmp and back, so the result is in buffer again. The offset
    // set after a draw serves the next one: in units of r / 768 the draws use 1, 6, 12, 18 and so
    // on.
    for (int32_t i = 0; i < radialBlurIterations; ++i) {
        RenderTexture* tmp = RenderTexture::GetTemporary(rtW, rtH, 0);
        Graphics::Blit(buffer, tmp, mat, 1);
        RenderTexture::ReleaseTemporary(buffer);
        ofs = r * ((float(i) * 2.0f + 1.0f) * 6.0f) / 768.0f;
        mat->SetVector(MORVA_LITERAL("_BlurRadius4"), Vector4{ofs, ofs, 0.0f, 0.0f});
        buffer = RenderTexture::GetTemporary(rtW, rtH, 0);
        Graphics::Blit(tmp, buffer, mat, 1);
        RenderTexture::ReleaseTemporary(tmp);
        ofs = r * ((float(i) * 2.0f + 2.0f) * 6.0f) / 768.0f;
        mat->SetVector(MORVA_LITERAL("_BlurRadius4"), Vector4{ofs, ofs, 0.0f, 0.0f});
    }
    // Behind the camera the sun casts no shafts.
    const Vector4 color = v.z >= 0.0f ? Vector4{sunColor.r, sunColor.g, sunColor.b, sunColor.a} * sunShaftIntensity
                                      : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    mat->SetVector(MORVA_LITERAL("_SunColor"), color);
    mat->SetTexture(MORVA_LITERAL("_ColorBuffer"), buffer);
    // Buffer is sampled by this draw and may only be released after it.
    Graphics::Blit(source, destination, mat, screenBlendMode == ShaftsScreenBlendMode::Screen ? 0 : 4);
    RenderTexture::ReleaseTemporary(buffer);
}

MORVA_BIND(SunShafts) {
    using namespace managed;
    MORVA_FIELD(resolution);
    MORVA_FIELD(screenBlendMode);
    MORVA_FIELD(sunTransform);
    MORVA_FIELD(radialBlurIterations);
    MORVA_FIELD(sunColor);
    MORVA_FIELD(sunShaftBlurRadius);
    MORVA_FIELD(sunShaftIntensity);
    MORVA_FIELD(useSkyBoxAlpha);
    MORVA_FIELD(maxRadius);
    MORVA_FIELD(useDepthTexture);
    MORVA_FIELD(sunShaftsShader);
    MORVA_FIELD(simpleClearShader);
    MORVA_FIELD(sunShaftsMaterial, FieldAttr::Private);
    MORVA_FIELD(simpleClearMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
