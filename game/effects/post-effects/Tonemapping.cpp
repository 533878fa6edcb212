/*
 * Holds two image effects that check their resources on every frame and copy the source through
 * when something is missing. Tonemapping maps the picture with one draw for the fixed types; the
 * adaptive types first shrink it to a single texel, blend that into a state texture kept between
 * frames, and map with the result. ContrastEnhance blurs a quarter-size copy and hands it to a
 * composite pass together with the sharp source. Temporary textures are released within the frame,
 * while materials, curve texture and adaption state persist.
 */
#include "game/effects/post-effects/Tonemapping.h"

#include <string>
#include <vector>

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::Mathf;
using MorvaEngine::RenderTexture;
using MorvaEngine::RenderTextureFormat;
using MorvaEngine::Vector4;

// --- Tonemapping ------------------------------------------------------------------------------------

bool Tonemapping::CheckResources() {
    CheckSupport(false, true);
    tonemapMaterial = CheckShaderAndCreateMaterial(tonemapper.Get(), tonemapMaterial.Get());
    // Made only for the type that reads it, so OnRenderImage may use curveTex in the UserCurve
    // case without another test. Clamping keeps inputs past the last key at the curve's end
    // instead of wrapping to its start.
    if (!curveTex && type == TonemapperType::UserCurve) {
        curveTex = managed::New<MorvaEngine::Texture2D>(256, 1, MorvaEngine::TextureFormat::ARGB32, false, true);
        curveTex->set_filterMode(MorvaEngine::FilterMode::Bilinear);
        curveTex->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
        curveTex->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    }
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

float Tonemapping::UpdateCurve() {
    float range = 1.0f;
    // A curve without keys (or none at all) becomes the rising two-key curve over 0..2.
    if (!remapCurve || remapCurve->get_length() < 1) {
        auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
        (*keys)[0] = MorvaEngine::Keyframe::Make(0.0f, 0.0f);
        (*keys)[1] = MorvaEngine::Keyframe::Make(2.0f, 1.0f);
        remapCurve = managed::New<MorvaEngine::AnimationCurve>(keys);
    }
    const int32_t length = remapCurve->get_length();
    // The last key's time sets the range, so moving that key rescales the whole table.
    if (length > 0) range = remapCurve->get_Item(length - 1).get_time();
    if (curveTex) {
        // i runs along the texture and i * range along the curve: with a range of 2, i = 0.5 takes
        // the curve's value at time 1. All three colour channels get the same value.
        for (float i = 0.0f; i <= 1.0f; i += 1.0f / 255.0f) {
            const float c = remapCurve->Evaluate(i * 1.0f * range);
            curveTex->SetPixel(Mathf::FloorToInt(i * 255.0f), 0, MorvaEngine::Color{c, c, c, 1.0f});
        }
        // SetPixel changes only the copy in main memory; without Apply the shader would keep
        // reading the old table.
        curveTex->Apply();
    }
    return 1.0f / range;
}

// Releases what the effect created itself. The next frame drawn builds it again, and with rt gone
// the adaption starts over from that frame's brightness.
void Tonemapping::OnDisable() {
    DestroyEffectObject(rt);
    DestroyEffectObject(tonemapMaterial);
    DestroyEffectObject(curveTex);
}

// Returns true only when it has just made the texture, which tells AdaptiveFrame that there is no
// earlier state to blend with. One texel is enough, as it holds one value for the whole picture.
// It also sets rtFormat, which the temporary textures of the chain share.
bool Tonemapping::CreateInternalRenderTexture() {
    if (rt) return false;
    rtFormat = MorvaEngine::SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGHalf)
                   ? RenderTextureFormat::RGHalf
                   : RenderTextureFormat::ARGBHalf;
    rt = managed::New<RenderTexture>(1, 1, 0, rtFormat);
    rt->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    return true;
}

// Accepts the powers of two from 16 to 1024. A size of 300 matches none of them and yields 256;
// the field itself keeps its value, and the flag stops the warning from repeating every frame.
int32_t Tonemapping::AdaptiveSize() {
    const int32_t size = int32_t(adaptiveTextureSize);
    for (int32_t side = 16; side <= 1024; side *= 2)
        if (size == side) return size;
    // Not one of the sizes: the chain would have no length (0) or uneven halvings.
    if (!warnedAboutSize) {
        MorvaEngine::Debug::LogWarning(System::String::New(
            "Tonemapping: adaptive texture size " + std::to_string(size) + " is not one of the sizes; 256 is used."));
        warnedAboutSize = true;
    }
    return 256;
}

void Tonemapping::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !tonemapMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    // The floor is written back to the field, so zero or negative settings do not survive a frame.
    exposureAdjustment = Mathf::Max(exposureAdjustment, 0.001f);
    Material* mat = tonemapMaterial.Get();
    switch (type) {
        case TonemapperType::UserCurve:
            // Rebuilt on every frame.
            mat->SetFloat(MORVA_LITERAL("_RangeScale"), UpdateCurve());
            mat->SetTexture(MORVA_LITERAL("_Curve"), curveTex.Get());
            Graphics::Blit(source, destination, mat, 4);
            return;
        case TonemapperType::SimpleReinhard:
            mat->SetFloat(MORVA_LITERAL("_ExposureAdjustment"), exposureAdjustment);
            Graphics::Blit(source, destination, mat, 6);
            return;
        case TonemapperType::Hable:
            mat->SetFloat(MORVA_LITERAL("_ExposureAdjustment"), exposureAdjustment);
            Graphics::Blit(source, destination, mat, 5);
            return;
        case TonemapperType::Photographic:
            mat->SetFloat(MORVA_LITERAL("_ExposureAdjustment"), exposureAdjustment);
            Graphics::Blit(source, destination, mat, 8);
            return;
        // This curve gets half the exposure: a setting of 1.5 reaches the shader as 0.75.
        case TonemapperType::OptimizedHejiDawson:
            mat->SetFloat(MORVA_LITERAL("_ExposureAdjustment"), 0.5f * exposureAdjustment);
            Graphics::Blit(source, destination, mat, 7);
            return;
        // Both adaptive types come here, as does any value outside the enum.
        default:
            AdaptiveFrame(source, destination);
    }
}

// Measures the picture's brightness by repeated halving, moves rt towards it and maps the source
// with rt.
void Tonemapping::AdaptiveFrame(RenderTexture* source, RenderTexture* destination) {
    Material* mat = tonemapMaterial.Get();
    // Has to precede the temporary textures, because it chooses the rtFormat they are made with.
    const bool fresh = CreateInternalRenderTexture();
    const int32_t size = AdaptiveSize();
    RenderTexture* square = RenderTexture::GetTemporary(size, size, 0, rtFormat);
    Graphics::Blit(source, square);
    // For 256 this gives 8, as 256 >> 8 is 1 and 256 >> 9 is 0. The chain's sides are then 128, 64
    // and so on down to 1.
    int32_t steps = 0;  // the base-2 logarithm of the side
    while ((size >> (steps + 1)) > 0) ++steps;
    std::vector<RenderTexture*> chain(size_t(steps), nullptr);
    for (int32_t k = 0; k < steps; ++k) {
        const int32_t side = EffectSizes::AtLeastOne(size >> (k + 1));
        chain[size_t(k)] = RenderTexture::GetTemporary(side, side, 0, rtFormat);
    }
    // The first halving has its own pass. chain[0] exists for every size AdaptiveSize can return,
    // since the smallest, 16, still gives four levels.
    Graphics::Blit(square, chain[0], mat, 1);
    // Each level is drawn from the one before, so eight levels need seven draws here. The
    // auto-white type reduces with a pass of its own, the other with a plain scaled copy.
    for (int32_t k = 0; k + 1 < steps; ++k) {
        if (type == TonemapperType::AdaptiveReinhardAutoWhite)
            Graphics::Blit(chain[size_t(k)], chain[size_t(k + 1)], mat, 9);
        else if (type == TonemapperType::AdaptiveReinhard)
            Graphics::Blit(chain[size_t(k)], chain[size_t(k + 1)]);
    }
    // The last level, one texel in size.
    RenderTexture* lum = chain[size_t(steps - 1)];

    adaptionSpeed = Mathf::Max(adaptionSpeed, 0.001f);
    mat->SetFloat(MORVA_LITERAL("_AdaptionSpeed"), adaptionSpeed);
    // The state blends with what it held: no clear before this draw.
    rt->MarkRestoreExpected();
    // A new rt holds nothing to blend with, so its first draw uses pass 3; later frames use pass
    // 2.
    Graphics::Blit(lum, rt.Get(), mat, fresh ? 3 : 2);

    middleGrey = Mathf::Max(middleGrey, 0.001f);
    // White is sent squared: a setting of 2 arrives as 4.
    mat->SetVector(MORVA_LITERAL("_HdrParams"), Vector4{middleGrey, middleGrey, middleGrey, white * white});
    // The mapping reads rt and not lum, so it follows the adapted brightness rather than this
    // frame's own.
    mat->SetTexture(MORVA_LITERAL("_SmallTex"), rt.Get());
    if (type == TonemapperType::AdaptiveReinhard) {
        Graphics::Blit(source, destination, mat, 0);
    } else if (type == TonemapperType::AdaptiveReinhardAutoWhite) {
        Graphics::Blit(source, destination, mat, 10);
    } else {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("No valid adaptive tonemapper type found!"));
        Graphics::Blit(source, destination);
    }
    // Only the temporaries go back; rt stays, as the next frame blends into it.
    for (RenderTexture* texture : chain) RenderTexture::ReleaseTemporary(texture);
    RenderTexture::ReleaseTemporary(square);
}

// --- ContrastEnhance --------------------------------------------------------------------------------

bool ContrastEnhance::CheckResources() {
    CheckSupport(false);
    contrastCompositeMaterial =
        CheckShaderAndCreateMaterial(contrastCompositeShader.Get(), contrastCompositeMaterial.Get());
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader.Get(), separableBlurMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Shrinks the source in two steps, blurs it vertically and then horizontally, and composites it
// with the untouched source.
void ContrastEnhance::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !contrastCompositeMaterial || !separableBlurMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<RenderTexture> src(source);
    const int32_t w = src->get_width(), h = src->get_height();
    const int32_t halfW = EffectSizes::Divided(w, 2), halfH = EffectSizes::Divided(h, 2);
    const int32_t quarterW = EffectSizes::Divided(w, 4), quarterH = EffectSizes::Divided(h, 4);
    RenderTexture* half = RenderTexture::GetTemporary(halfW, halfH, 0);
    Graphics::Blit(source, half);
    RenderTexture* quarter = RenderTexture::GetTemporary(quarterW, quarterH, 0);
    // Passing through half size lets more source texels count than one jump to a quarter would.
    Graphics::Blit(half, quarter);
    RenderTexture::ReleaseTemporary(half);

    Material* blur = separableBlurMaterial.Get();
    // The offset is blurSpread texels of the quarter image: with a quarterH of 270 and a spread of
    // 1 it is 1 / 270. The horizontal draw divides by quarterW, so the spread is equal in texels
    // both ways.
    blur->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, blurSpread * 1.0f / float(quarterH), 0.0f, 0.0f});
    // A draw cannot read the texture it writes, so each blur direction goes into another one and
    // its input is released afterwards.
    RenderTexture* quarter2 = RenderTexture::GetTemporary(quarterW, quarterH, 0);
    Graphics::Blit(quarter, quarter2, blur);
    RenderTexture::ReleaseTemporary(quarter);
    blur->SetVector(MORVA_LITERAL("offsets"), Vector4{blurSpread * 1.0f / float(quarterW), 0.0f, 0.0f, 0.0f});
    quarter = RenderTexture::GetTemporary(quarterW, quarterH, 0);
    Graphics::Blit(quarter2, quarter, blur);
    RenderTexture::ReleaseTemporary(quarter2);

    Material* composite = contrastCompositeMaterial.Get();
    composite->SetTexture(MORVA_LITERAL("_MainTexBlurred"), quarter);
    composite->SetFloat(MORVA_LITERAL("intensity"), intensity);
    // The property name must match the shader's letter for letter, double h included.
    composite->SetFloat(MORVA_LITERAL("threshhold"), threshhold);
    Graphics::Blit(source, destination, composite);
    RenderTexture::ReleaseTemporary(quarter);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(Tonemapping) {
    using namespace managed;
    MORVA_FIELD(type);
    MORVA_FIELD(adaptiveTextureSize);
    MORVA_FIELD(remapCurve);
    MORVA_FIELD(curveTex, FieldAttr::Private);
    MORVA_FIELD(exposureAdjustment);
    MORVA_FIELD(middleGrey);
    MORVA_FIELD(white);
    MORVA_FIELD(adaptionSpeed);
    MORVA_FIELD(tonemapper);
    MORVA_FIELD(validRenderTextureFormat);
    MORVA_FIELD(tonemapMaterial, FieldAttr::Private);
    MORVA_FIELD(rt, FieldAttr::Private);
    MORVA_FIELD(rtFormat, FieldAttr::Private);
    // AdaptiveSize, AdaptiveFrame and warnedAboutSize are not listed in this binding; they serve
    // the native code only.
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(UpdateCurve);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(CreateInternalRenderTexture);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(ContrastEnhance) {
    using namespace managed;
    MORVA_FIELD(intensity);
    MORVA_FIELD(threshhold);
    MORVA_FIELD(separableBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(contrastCompositeMaterial, FieldAttr::Private);
    MORVA_FIELD(blurSpread);
    MORVA_FIELD(separableBlurShader);
    MORVA_FIELD(contrastCompositeShader);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
