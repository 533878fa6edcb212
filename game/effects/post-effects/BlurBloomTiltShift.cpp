/*
 * Draws three image effects, each as a short chain of full-screen blits through one material. On
 * each image the effect first runs its CheckResources and falls back to a plain copy if that fails
 * or the material is missing. Settings then reach the shader as material properties, and the pass
 * number chosen from the enum fields picks the shader variant. The two iterated effects swap
 * between pooled textures, while the tilt-shift needs one at most. A pooled texture has to stay
 * held until the last blit that reads it, and is given back straight after.
 */
#include "game/effects/post-effects/BlurBloomTiltShift.h"

#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::FilterMode;
using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::RenderTexture;
using MorvaEngine::Vector4;

namespace {
// A pooled texture of the source's format, sampled bilinearly.
RenderTexture* BilinearTemporary(int32_t width, int32_t height, MorvaEngine::RenderTextureFormat format) {
    // The caller owns the result and must hand it to ReleaseTemporary. The filter mode is set on
    // each request because a pooled texture may still carry the mode of its last user.
    RenderTexture* texture = RenderTexture::GetTemporary(width, height, 0, format);
    texture->set_filterMode(FilterMode::Bilinear);
    return texture;
}

// The test lets a component that never made its material be disabled without harm. The reference
// itself is not reset here.
void ReleaseMaterialNow(managed::Ref<Material>& material) {
    if (material) MorvaEngine::Object::DestroyImmediate(material.Get());
}
}  // namespace

// --- Blur -------------------------------------------------------------------------------------------

bool Blur::CheckResources() {
    // isSupported is read after both the support check and the material creation, so a failure
    // recorded by either one is reported and returned.
    CheckSupport(false);
    blurMaterial = CheckShaderAndCreateMaterial(blurShader.Get(), blurMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void Blur::OnDisable() { ReleaseMaterialNow(blurMaterial); }

// Shrinks the source into a pooled texture, blurs it there in pairs of passes, then stretches the
// result over the destination.
void Blur::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources() || !blurMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<RenderTexture> src(source);
    // The clamp to 0..15 keeps the shift below defined for any field value. With downsample 1 the
    // shift is 1 and widthMod is 0.5, so the default blurSize of 3 becomes a step of 1.5 in the
    // half-size texture.
    const int32_t shift = EffectSizes::ClampShift(downsample);
    const float widthMod = 1.0f / (1.0f * float(1 << shift));
    Material* mat = blurMaterial.Get();
    // This value serves the shrinking pass 0; the loop replaces it before each pair of blur
    // passes.
    mat->SetVector(MORVA_LITERAL("_Parameter"), Vector4{blurSize * widthMod, -blurSize * widthMod, 0.0f, 0.0f});
    src->set_filterMode(FilterMode::Bilinear);
    const int32_t rtW = EffectSizes::Shifted(src->get_width(), shift);
    const int32_t rtH = EffectSizes::Shifted(src->get_height(), shift);
    const MorvaEngine::RenderTextureFormat format = src->get_format();
    RenderTexture* rt = BilinearTemporary(rtW, rtH, format);
    Graphics::Blit(source, rt, mat, 0);
    // StandardGauss uses passes 1 and 2 in the loop; the other type uses 3 and 4.
    const int32_t passOffs = blurType == BlurType::StandardGauss ? 0 : 2;
    // With a count of zero or less the loop is skipped, and the picture is just the reduced copy
    // scaled back up.
    for (int32_t i = 0; i < blurIterations; ++i) {
        // Each round widens the step by one: with blurSize 3 and shift 1 the steps are 1.5, then
        // 2.5.
        const float iterationOffs = float(i) * 1.0f;
        mat->SetVector(MORVA_LITERAL("_Parameter"),
                       Vector4{blurSize * widthMod + iterationOffs, -blurSize * widthMod - iterationOffs, 0.0f, 0.0f});
        // Requested while rt is still held, so the pool cannot return the texture about to be
        // read. Releasing each input right after its blit keeps at most two textures in use.
        RenderTexture* rt2 = BilinearTemporary(rtW, rtH, format);
        Graphics::Blit(rt, rt2, mat, 1 + passOffs);
        RenderTexture::ReleaseTemporary(rt);
        rt = BilinearTemporary(rtW, rtH, format);
        Graphics::Blit(rt2, rt, mat, 2 + passOffs);
        RenderTexture::ReleaseTemporary(rt2);
    }
    // No material here: the bilinear filter set on rt smooths the enlargement to the destination
    // size.
    Graphics::Blit(rt, destination);
    RenderTexture::ReleaseTemporary(rt);
}

// --- FastBloom --------------------------------------------------------------------------------------

bool FastBloom::CheckResources() {
    CheckSupport(false);
    fastBloomMaterial = CheckShaderAndCreateMaterial(fastBloomShader.Get(), fastBloomMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void FastBloom::OnDisable() { ReleaseMaterialNow(fastBloomMaterial); }

// Extracts the bright part at reduced size, blurs it, and combines it with the untouched source in
// pass 0.
void FastBloom::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources() || !fastBloomMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const bool low = resolution == Resolution::Low;
    // Low works at a quarter of the width and height with half the step, High at half with the
    // full step. The default blurSize of 1 therefore starts at 0.5 on Low.
    const int32_t divider = low ? 4 : 2;
    const float widthMod = low ? 0.5f : 1.0f;
    Material* mat = fastBloomMaterial.Get();
    // All four components share one vector, so the loop has to repeat threshhold and intensity
    // whenever it changes the step in x.
    mat->SetVector(MORVA_LITERAL("_Parameter"), Vector4{blurSize * widthMod, 0.0f, threshhold, intensity});
    const managed::Ref<RenderTexture> src(source);
    src->set_filterMode(FilterMode::Bilinear);
    const int32_t rtW = EffectSizes::Divided(src->get_width(), divider);
    const int32_t rtH = EffectSizes::Divided(src->get_height(), divider);
    const MorvaEngine::RenderTextureFormat format = src->get_format();
    RenderTexture* rt = BilinearTemporary(rtW, rtH, format);
    Graphics::Blit(source, rt, mat, 1);
    // Standard uses passes 2 and 3 in the loop; the other type uses 4 and 5.
    const int32_t passOffs = blurType == BlurType::Standard ? 0 : 2;
    for (int32_t i = 0; i < blurIterations; ++i) {
        mat->SetVector(MORVA_LITERAL("_Parameter"),
                       Vector4{blurSize * widthMod + float(i) * 1.0f, 0.0f, threshhold, intensity});
        RenderTexture* rt2 = BilinearTemporary(rtW, rtH, format);
        Graphics::Blit(rt, rt2, mat, 2 + passOffs);
        RenderTexture::ReleaseTemporary(rt);
        rt = BilinearTemporary(rtW, rtH, format);
        Graphics::Blit(rt2, rt, mat, 3 + passOffs);
        RenderTexture::ReleaseTemporary(rt2);
    }
    // Pass 0 reads rt through this property, so rt may be released only after the blit that
    // follows.
    mat->SetTexture(MORVA_LITERAL("_Bloom"), rt);
    Graphics::Blit(source, destination, mat, 0);
    RenderTexture::ReleaseTemporary(rt);
}

// --- TiltShiftHdr -----------------------------------------------------------------------------------

bool TiltShiftHdr::CheckResources() {
    CheckSupport(true);
    tiltShiftMaterial = CheckShaderAndCreateMaterial(tiltShiftShader.Get(), tiltShiftMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// At full resolution a single blit writes the blurred picture straight to the destination.
// Otherwise the blur goes to a smaller pooled texture, and pass 6 combines that with the source.
void TiltShiftHdr::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources() || !tiltShiftMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    Material* mat = tiltShiftMaterial.Get();
    // A negative size is sent as zero.
    mat->SetFloat(MORVA_LITERAL("_BlurSize"), maxBlurSize < 0.0f ? 0.0f : maxBlurSize);
    mat->SetFloat(MORVA_LITERAL("_BlurArea"), blurArea);
    const managed::Ref<RenderTexture> src(source);
    src->set_filterMode(FilterMode::Bilinear);
    RenderTexture* rt = destination;
    if (downsample != 0) {
        const int32_t shift = EffectSizes::ClampShift(downsample);
        rt = BilinearTemporary(EffectSizes::Shifted(src->get_width(), shift),
                               EffectSizes::Shifted(src->get_height(), shift), src->get_format());
    }
    // Each quality owns two consecutive passes, the second for the iris: Normal with the band is
    // pass 2, High with the iris is 2 * 2 + 1 = 5. Pass 6 is the combining step, so a further
    // quality value would run into it.
    const int32_t basePass = int32_t(quality) * 2;
    Graphics::Blit(source, rt, mat, basePass + (mode == TiltShiftMode::TiltShiftMode ? 0 : 1));
    if (downsample != 0) {
        mat->SetTexture(MORVA_LITERAL("_Blurred"), rt);
        Graphics::Blit(source, destination, mat, 6);
    }
    // rt is the destination itself when nothing was downsampled, and that texture belongs to the
    // caller.
    if (rt != destination) RenderTexture::ReleaseTemporary(rt);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(Blur) {
    using namespace managed;
    MORVA_FIELD(downsample);
    MORVA_FIELD(blurSize);
    MORVA_FIELD(blurIterations);
    MORVA_FIELD(blurType);
    MORVA_FIELD(blurShader);
    MORVA_FIELD(blurMaterial, FieldAttr::Private);
    // The virtual mark follows the class, where CheckResources is the one bound method declared as
    // an override.
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(FastBloom) {
    using namespace managed;
    MORVA_FIELD(threshhold);
    MORVA_FIELD(intensity);
    MORVA_FIELD(blurSize);
    MORVA_FIELD(resolution);
    MORVA_FIELD(blurIterations);
    MORVA_FIELD(blurType);
    MORVA_FIELD(fastBloomShader);
    MORVA_FIELD(fastBloomMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(TiltShiftHdr) {
    using namespace managed;
    MORVA_FIELD(mode);
    MORVA_FIELD(quality);
    MORVA_FIELD(blurArea);
    MORVA_FIELD(maxBlurSize);
    MORVA_FIELD(downsample);
    MORVA_FIELD(tiltShiftShader);
    MORVA_FIELD(tiltShiftMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
