/*
 * Renders both bloom effects as a chain of full-screen blits between temporary textures.
 * OnRenderImage first has CheckResources turn the shaders into materials, then shrinks the source,
 * keeps the bright parts, blurs them, optionally derives flares, and blends the result over the
 * source into the destination. The materials are shared state: the helpers set properties on the
 * same objects that the final blend uses, so properties have to be set again right before the pass
 * that reads them. Textures taken from the pool are given back within the same frame. The bindings
 * at the end register the fields and methods of both classes.
 */
#include "game/effects/post-effects/Bloom.h"

#include <initializer_list>

#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Camera.h"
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

namespace {
// Blur offsets are multiples of 1/512 of the image and not of a texel, so a given spread covers
// the same share of the picture at any resolution. A spread of 2.5 gives about 0.0049.
constexpr float kBloomOneOverBaseSize = 1.0f / 512.0f;
// Bloom draws flares only when their intensity exceeds this tiny positive number, so an intensity
// of 0, the default there, skips the whole flare stage.
constexpr float kBloomFlareEpsilon = 1.1754944e-38f;

// Working in half floats: asked for, or (Auto) an HDR camera drawing into a half-float source; and only
// where the device renders into half-float textures.
bool BloomWantsHdr(int32_t mode, RenderTexture* source, MorvaEngine::Camera* camera, bool supportHDRTextures) {
    bool hdr = false;
    // The mode comes in as a plain number because each class has its own enum with the same
    // values: 0 is Auto, 1 is On, and 2, Off, ends in the else branch and gives false.
    if (mode == 0)
        hdr = managed::Ref<RenderTexture>(source)->get_format() == RenderTextureFormat::ARGBHalf &&
              managed::Ref<MorvaEngine::Camera>(camera)->get_hdr();
    else
        hdr = mode == 1;
    return hdr && supportHDRTextures;
}

// Blackens a texture before a pass draws into it, so that nothing of its earlier content remains.
// The texture stays the current render target afterwards.
void BloomClear(RenderTexture* target) {
    Graphics::SetRenderTarget(target);
    MorvaEngine::GL::Clear(false, true, MorvaEngine::Color::get_black());
}

// Material::SetVector is given a Vector4, so a colour is repacked with r, g, b, a as x, y, z, w.
Vector4 BloomVector(MorvaEngine::Color c) { return Vector4{c.r, c.g, c.b, c.a}; }

// A frame draws only with every material in hand: one missing since the last check (its shader gone)
// passes the picture through instead of failing halfway with work textures taken.
bool BloomMaterialsReady(std::initializer_list<const managed::Ref<Material>*> materials) {
    // The list holds pointers to the members, which lets it look at the references without copying
    // them. It has to run after CheckResources, which assigns those members.
    for (const managed::Ref<Material>* m : materials)
        if (!*m) return false;
    return true;
}
}  // namespace

// --- Bloom ------------------------------------------------------------------------------------------

bool Bloom::CheckResources() {
    // OnRenderImage calls this at the start of every frame. Each material is assigned from its
    // shader and the material held so far, and isSupported is read only after the device check and
    // all four shaders.
    CheckSupport(false);
    screenBlend = CheckShaderAndCreateMaterial(screenBlendShader.Get(), screenBlend.Get());
    lensFlareMaterial = CheckShaderAndCreateMaterial(lensFlareShader.Get(), lensFlareMaterial.Get());
    blurAndFlaresMaterial = CheckShaderAndCreateMaterial(blurAndFlaresShader.Get(), blurAndFlaresMaterial.Get());
    brightPassFilterMaterial =
        CheckShaderAndCreateMaterial(brightPassFilterShader.Get(), brightPassFilterMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void Bloom::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // The order matters: CheckResources fills the materials that the second test looks at, and the
    // || skips that test once the first has failed.
    if (!CheckResources() ||
        !BloomMaterialsReady({&screenBlend, &lensFlareMaterial, &blurAndFlaresMaterial, &brightPassFilterMaterial})) {
        // The plain copy still gives the destination a picture. Leaving here is cheap, as no
        // temporary texture has been taken yet and none has to be released.
        Graphics::Blit(source, destination);
        return;
    }
    // Decided anew each frame, so in Auto mode a change of the camera's HDR setting or of the
    // source format takes effect at once.
    doHdr = BloomWantsHdr(int32_t(hdr), source, get_camera(), supportHDRTextures);
    // The enum value doubles as the pass number of the blend shader: Screen is pass 0, Add is pass
    // 1. In HDR the user's choice is ignored and pass 1 is used.
    const int32_t blendPass = doHdr ? 1 : int32_t(screenBlendMode);
    const RenderTextureFormat format = doHdr ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::Default;
    const managed::Ref<RenderTexture> src(source);
    const int32_t width = src->get_width(), height = src->get_height();
    const int32_t w2 = EffectSizes::Divided(width, 2), h2 = EffectSizes::Divided(height, 2);
    const int32_t w4 = EffectSizes::Divided(width, 4), h4 = EffectSizes::Divided(height, 4);
    // The casts keep the division from being done in integers: 1920 x 1080 gives about 1.78, where
    // integers would give 1.
    const float widthOverHeight = 1.0f * float(width) / float(height);
    const bool high = quality == BloomQuality::High;
    Material* blend = screenBlend.Get();
    Material* blur = blurAndFlaresMaterial.Get();

    // This texture has three jobs in turn: the shrunken picture, then in high quality the
    // collector of the blur rounds, then scratch space for the flares. It is therefore released
    // only at the very end.
    RenderTexture* quarter = RenderTexture::GetTemporary(w4, h4, 0, format);
    RenderTexture* half = RenderTexture::GetTemporary(w2, h2, 0, format);
    // High quality filters at each step, source to half to down4 to quarter, with one more texture
    // for the middle step. Cheap copies to half unfiltered and runs only the last pass, number 6.
    if (high) {
        Graphics::Blit(source, half, blend, 2);
        RenderTexture* down4 = RenderTexture::GetTemporary(w4, h4, 0, format);
        Graphics::Blit(half, down4, blend, 2);
        Graphics::Blit(down4, quarter, blend, 6);
        RenderTexture::ReleaseTemporary(down4);
    } else {
        Graphics::Blit(source, half);
        Graphics::Blit(half, quarter, blend, 6);
    }
    RenderTexture::ReleaseTemporary(half);

    RenderTexture* bloom = RenderTexture::GetTemporary(w4, h4, 0, format);
    // Multiplying the colour by the number selects the Color overload, which can hold a separate
    // threshold for each channel. White times 0.5 gives 0.5 for red, green and blue alike.
    BrightFilter(bloomThreshholdColor * bloomThreshhold, quarter, bloom);

    // At least one round is needed: in high quality the first round replaces the shrunken picture
    // in quarter, and without it that picture itself would be taken for bloom after the loop.
    bloomBlurIterations = Mathf::Clamp(bloomBlurIterations, 1, 10);
    for (int32_t iter = 0; iter < bloomBlurIterations; ++iter) {
        // Each round reaches further than the last by a quarter of the base spread: with 2.5 the
        // first uses 2.5, the second 3.125, the third 3.75.
        const float spread = (1.0f + float(iter) * 0.25f) * sepBlurSpread;
        RenderTexture* blur4 = RenderTexture::GetTemporary(w4, h4, 0, format);
        blur->SetVector(MORVA_LITERAL("_Offsets"), Vector4{0.0f, spread * kBloomOneOverBaseSize, 0.0f, 0.0f});
        Graphics::Blit(bloom, blur4, blur, 4);
        // bloom always names the newest image. The old texture goes back to the pool once it has
        // been read, and blur4 hands its texture over to bloom, so the loop holds just one extra
        // texture at a time.
        RenderTexture::ReleaseTemporary(bloom);
        bloom = blur4;
        blur4 = RenderTexture::GetTemporary(w4, h4, 0, format);
        // The horizontal step is divided by the aspect ratio to reach as many pixels as the
        // vertical one. At 1920 x 1080 and spread 2.5, both come to about 5.3 source pixels:
        // 0.00488 x 1080 and 0.00275 x 1920.
        blur->SetVector(MORVA_LITERAL("_Offsets"),
                        Vector4{spread / widthOverHeight * kBloomOneOverBaseSize, 0.0f, 0.0f, 0.0f});
        Graphics::Blit(bloom, blur4, blur, 4);
        RenderTexture::ReleaseTemporary(bloom);
        bloom = blur4;
        if (high) {
            // High quality collects every round in quarter. The first overwrites what the
            // downsampling left there, and the later ones are drawn on top with pass 10.
            if (iter == 0) {
                BloomClear(quarter);
                Graphics::Blit(bloom, quarter);
            } else {
                // The earlier rounds in quarter must survive this draw, so the texture is marked
                // as one whose content is kept on purpose.
                quarter->MarkRestoreExpected();
                Graphics::Blit(bloom, quarter, blend, 10);
            }
        }
    }
    if (high) {
        // Moves the collected rounds back into bloom. From here on both qualities have their
        // result in bloom, and quarter is free as scratch space.
        BloomClear(bloom);
        Graphics::Blit(quarter, bloom, blend, 6);
    }

    if (lensflareIntensity > kBloomFlareEpsilon) {
        RenderTexture* flares = RenderTexture::GetTemporary(w4, h4, 0, format);
        if (lensflareMode == LensFlareStyle::Ghosting) {
            // The number overload uses one threshold for all four channels. It works on the
            // blurred bloom, so only what is still bright after blurring yields ghosts.
            BrightFilter(lensflareThreshhold, bloom, flares);
            if (high) {
                // This extra softening is measured in texels of quarter and not in 1/512 of the
                // image: 1.5 texels of a 270-row texture is about 0.0056. It goes vertically into
                // quarter and horizontally back, so the result is in flares again.
                blur->SetVector(MORVA_LITERAL("_Offsets"),
                                Vector4{0.0f, 1.5f / float(quarter->get_height()), 0.0f, 0.0f});
                BloomClear(quarter);
                Graphics::Blit(flares, quarter, blur, 4);
                blur->SetVector(MORVA_LITERAL("_Offsets"),
                                Vector4{1.5f / float(quarter->get_width()), 0.0f, 0.0f, 0.0f});
                BloomClear(flares);
                Graphics::Blit(quarter, flares, blur, 4);
            }
            // Source and target are the same texture here, which takes the in-place route of
            // Vignette; without a mask the image stays as it is.
            Vignette(0.975f, flares, flares);
            BlendFlares(flares, bloom);
        } else {
            // The streaks start from the blurred bloom, not from whatever the pool's texture held.
            Graphics::Blit(bloom, flares);
            // The direction of the streaks as a unit vector. A rotation of 0 gives (1, 0), which
            // is horizontal.
            const float c = Mathf::Cos(flareRotation), s = Mathf::Sin(flareRotation);
            float stretch = hollyStretchWidth * 1.0f / widthOverHeight * kBloomOneOverBaseSize;
            // The first two passes get the bare direction, while the stretching passes below get
            // it scaled by stretch. The property therefore has to be set again between them.
            blur->SetVector(MORVA_LITERAL("_Offsets"), Vector4{c, s, 0.0f, 0.0f});
            blur->SetVector(MORVA_LITERAL("_Threshhold"), Vector4{lensflareThreshhold, 1.0f, 0.0f, 0.0f});
            // The tint is weighted by its own alpha and by the intensity: a blue of 0.8 with alpha
            // 0.75 becomes 0.6 at intensity 1.
            blur->SetVector(MORVA_LITERAL("_TintColor"), BloomVector(flareColorA) * flareColorA.a * lensflareIntensity);
            blur->SetFloat(MORVA_LITERAL("_Saturation"), lensFlareSaturation);
            // From here the image alternates between flares and quarter. Each target is discarded
            // before it is drawn, because its old content has already been read and is not needed
            // again.
            quarter->DiscardContents();
            Graphics::Blit(flares, quarter, blur, 2);
            flares->DiscardContents();
            Graphics::Blit(quarter, flares, blur, 3);
            blur->SetVector(MORVA_LITERAL("_Offsets"), Vector4{c * stretch, s * stretch, 0.0f, 0.0f});
            // Three stretching passes with widths of 1, 2 and 4 times the setting, 2.5, 5 and 10
            // by default, each applied to the result of the one before. After this odd number of
            // passes the streaks are in quarter.
            blur->SetFloat(MORVA_LITERAL("_StretchWidth"), hollyStretchWidth);
            quarter->DiscardContents();
            Graphics::Blit(flares, quarter, blur, 1);
            blur->SetFloat(MORVA_LITERAL("_StretchWidth"), hollyStretchWidth * 2.0f);
            flares->DiscardContents();
            Graphics::Blit(quarter, flares, blur, 1);
            blur->SetFloat(MORVA_LITERAL("_StretchWidth"), hollyStretchWidth * 4.0f);
            quarter->DiscardContents();
            Graphics::Blit(flares, quarter, blur, 1);
            // Each round is a pair of blits, quarter to flares and back, so the streaks are in
            // quarter whatever the count is; 0 rounds leaves them as they are. Both blits blur
            // along the streak and not across it.
            for (int32_t iter = 0; iter < hollywoodFlareBlurIterations; ++iter) {
                stretch = hollyStretchWidth * 2.0f / widthOverHeight * kBloomOneOverBaseSize;
                blur->SetVector(MORVA_LITERAL("_Offsets"), Vector4{stretch * c, stretch * s, 0.0f, 0.0f});
                flares->DiscardContents();
                Graphics::Blit(quarter, flares, blur, 4);
                blur->SetVector(MORVA_LITERAL("_Offsets"), Vector4{stretch * c, stretch * s, 0.0f, 0.0f});
                quarter->DiscardContents();
                Graphics::Blit(flares, quarter, blur, 4);
            }
            // Anamorphic adds the bare streaks to the bloom. Other modes also send a vignetted
            // copy through the lens flare shader, lay it over the streaks in quarter, and then add
            // both.
            if (lensflareMode == LensFlareStyle::Anamorphic) {
                AddTo(1.0f, quarter, bloom);
            } else {
                Vignette(1.0f, quarter, flares);
                BlendFlares(flares, quarter);
                AddTo(1.0f, quarter, bloom);
            }
        }
        RenderTexture::ReleaseTemporary(flares);
    }

    // Must come after the flares: AddTo sets _Intensity to 1 on this same material, and Vignette
    // puts its mask into _ColorBuffer. Set earlier, both values could be lost before the final
    // blend.
    blend->SetFloat(MORVA_LITERAL("_Intensity"), bloomIntensity);
    blend->SetTexture(MORVA_LITERAL("_ColorBuffer"), source);
    // High quality enlarges the bloom in two steps, first to half size and then to the full
    // picture, instead of going straight from a quarter.
    if (high) {
        RenderTexture* halfUp = RenderTexture::GetTemporary(w2, h2, 0, format);
        Graphics::Blit(bloom, halfUp);
        Graphics::Blit(halfUp, destination, blend, blendPass);
        RenderTexture::ReleaseTemporary(halfUp);
    } else {
        Graphics::Blit(bloom, destination, blend, blendPass);
    }
    // These two are still held on every path; half, down4, flares and halfUp were released where
    // their use ended. A new early return above would have to release whatever is held at that
    // point.
    RenderTexture::ReleaseTemporary(quarter);
    RenderTexture::ReleaseTemporary(bloom);
}

// Draws onto what the target already holds, hence the mark before the blit. It leaves its
// intensity behind in screenBlend, which the final blend also uses.
void Bloom::AddTo(float intensity_, RenderTexture* from, RenderTexture* to) {
    screenBlend->SetFloat(MORVA_LITERAL("_Intensity"), intensity_);
    managed::Ref<RenderTexture>(to)->MarkRestoreExpected();
    Graphics::Blit(from, to, screenBlend.Get(), 9);
}

// Draws flares made from one image onto another and keeps what is there. The four tints are scaled
// by the intensity on every call, so a changed setting shows in the next frame.
void Bloom::BlendFlares(RenderTexture* from, RenderTexture* to) {
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorA"), BloomVector(flareColorA * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorB"), BloomVector(flareColorB * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorC"), BloomVector(flareColorC * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorD"), BloomVector(flareColorD * lensflareIntensity));
    managed::Ref<RenderTexture>(to)->MarkRestoreExpected();
    Graphics::Blit(from, to, lensFlareMaterial.Get());
}

void Bloom::BrightFilter(float thresh, RenderTexture* from, RenderTexture* to) {
    brightPassFilterMaterial->SetVector(MORVA_LITERAL("_Threshhold"), Vector4{thresh, thresh, thresh, thresh});
    Graphics::Blit(from, to, brightPassFilterMaterial.Get(), 0);
}

// Differs from the number overload in its pass, 1 instead of 0, and in allowing another threshold
// for each channel. Both write the same _Threshhold property, so it holds the value of the latest
// call.
void Bloom::BrightFilter(MorvaEngine::Color threshColor, RenderTexture* from, RenderTexture* to) {
    brightPassFilterMaterial->SetVector(MORVA_LITERAL("_Threshhold"), BloomVector(threshColor));
    Graphics::Blit(from, to, brightPassFilterMaterial.Get(), 1);
}

// With a mask, the image is drawn through it; without one, it is only copied, or left alone when
// source and target are the same.
void Bloom::Vignette(float, RenderTexture* from, RenderTexture* to) {
    if (lensFlareVignetteMask) {
        screenBlend->SetTexture(MORVA_LITERAL("_ColorBuffer"), lensFlareVignetteMask.Get());
        managed::Ref<RenderTexture>(to)->MarkRestoreExpected();
        // A texture cannot be read while it is being drawn to, so the in-place case passes no
        // source and uses pass 7, which works on the content already in the target. That is why
        // the target is marked as kept.
        if (from == to)
            Graphics::Blit(nullptr, to, screenBlend.Get(), 7);
        else
            Graphics::Blit(from, to, screenBlend.Get(), 3);
    } else if (from != to) {
        BloomClear(to);
        Graphics::Blit(from, to);
    }
}

// --- BloomAndLensFlares -----------------------------------------------------------------------------

bool BloomAndLensFlares::CheckResources() {
    // Same scheme as in Bloom with seven materials, since blur, streaks, vignette and adding each
    // have a shader of their own here.
    CheckSupport(false);
    screenBlend = CheckShaderAndCreateMaterial(screenBlendShader.Get(), screenBlend.Get());
    lensFlareMaterial = CheckShaderAndCreateMaterial(lensFlareShader.Get(), lensFlareMaterial.Get());
    vignetteMaterial = CheckShaderAndCreateMaterial(vignetteShader.Get(), vignetteMaterial.Get());
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader.Get(), separableBlurMaterial.Get());
    addBrightStuffBlendOneOneMaterial =
        CheckShaderAndCreateMaterial(addBrightStuffOneOneShader.Get(), addBrightStuffBlendOneOneMaterial.Get());
    hollywoodFlaresMaterial = CheckShaderAndCreateMaterial(hollywoodFlaresShader.Get(), hollywoodFlaresMaterial.Get());
    brightPassFilterMaterial =
        CheckShaderAndCreateMaterial(brightPassFilterShader.Get(), brightPassFilterMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void BloomAndLensFlares::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources() || !BloomMaterialsReady({&screenBlend, &lensFlareMaterial, &vignetteMaterial,
                                                   &separableBlurMaterial, &addBrightStuffBlendOneOneMaterial,
                                                   &hollywoodFlaresMaterial, &brightPassFilterMaterial})) {
        Graphics::Blit(source, destination);
        return;
    }
    // Has to be set before the first BrightFilter call, which reads the member to choose its
    // threshold scale.
    doHdr = BloomWantsHdr(int32_t(hdr), source, get_camera(), supportHDRTextures);
    const int32_t blendPass = doHdr ? 1 : int32_t(screenBlendMode);
    const RenderTextureFormat format = doHdr ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::Default;
    const managed::Ref<RenderTexture> src(source);
    const int32_t width = src->get_width(), height = src->get_height();
    const int32_t w4 = EffectSizes::Divided(width, 4), h4 = EffectSizes::Divided(height, 4);
    RenderTexture* half =
        RenderTexture::GetTemporary(EffectSizes::Divided(width, 2), EffectSizes::Divided(height, 2), 0, format);
    // Three quarter-size textures are taken once and reused for the whole frame, where Bloom takes
    // and releases them in its loop. The blurred bloom ends up in q, which the final blend reads;
    // s and t carry the steps between.
    RenderTexture* q = RenderTexture::GetTemporary(w4, h4, 0, format);
    RenderTexture* s = RenderTexture::GetTemporary(w4, h4, 0, format);
    RenderTexture* t = RenderTexture::GetTemporary(w4, h4, 0, format);
    const float widthOverHeight = 1.0f * float(width) / float(height);
    Material* blend = screenBlend.Get();
    Material* sepBlur = separableBlurMaterial.Get();
    Material* flares = hollywoodFlaresMaterial.Get();

    Graphics::Blit(source, half, blend, 2);
    Graphics::Blit(half, q, blend, 2);
    RenderTexture::ReleaseTemporary(half);
    // The bright parts go to s, which leaves q free as the target of the first blur round.
    BrightFilter(bloomThreshhold, useSrcAlphaAsMask, q, s);
    q->DiscardContents();

    // Without a round nothing would be written to q after its discard, and the final blend reads
    // q. Unlike in Bloom, there is no upper limit.
    if (bloomBlurIterations < 1) bloomBlurIterations = 1;
    for (int32_t iter = 0; iter < bloomBlurIterations; ++iter) {
        // The spread grows by half of its base with each round: 1.5, 2.25, 3 with the default.
        const float spread = (1.0f + float(iter) * 0.5f) * sepBlurSpread;
        sepBlur->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, spread * kBloomOneOverBaseSize, 0.0f, 0.0f});
        // Only the first round reads the bright parts from s; later ones go on from the previous
        // result in q. Each round passes through t and ends in q.
        RenderTexture* from = iter == 0 ? s : q;
        Graphics::Blit(from, t, sepBlur);
        from->DiscardContents();
        sepBlur->SetVector(MORVA_LITERAL("offsets"),
                           Vector4{spread / widthOverHeight * kBloomOneOverBaseSize, 0.0f, 0.0f, 0.0f});
        Graphics::Blit(t, q, sepBlur);
        t->DiscardContents();
    }

    if (lensflares) {
        if (lensflareMode == LensflareStyle34::Ghosting) {
            // The 0 switches off the alpha masking that the main bright pass applies with
            // useSrcAlphaAsMask.
            BrightFilter(lensflareThreshhold, 0.0f, q, t);
            q->DiscardContents();
            Vignette(0.975f, t, s);
            t->DiscardContents();
            BlendFlares(s, q);
            s->DiscardContents();
        } else {
            // The streaks start from the blurred bloom, not from a discarded work image.
            Graphics::Blit(q, t);
            // The second value is the reciprocal of the range left above the threshold: 0.3 gives
            // 1 / 0.7, about 1.43.
            flares->SetVector(MORVA_LITERAL("_Threshhold"),
                              Vector4{lensflareThreshhold, 1.0f / (1.0f - lensflareThreshhold), 0.0f, 0.0f});
            flares->SetVector(MORVA_LITERAL("tintColor"),
                              BloomVector(flareColorA) * flareColorA.a * lensflareIntensity);
            // Five passes alternate between t and s, starting from t, so the streaks end in s.
            // Adding or removing one would move the result to the other texture.
            Graphics::Blit(t, s, flares, 2);
            t->DiscardContents();
            Graphics::Blit(s, t, flares, 3);
            s->DiscardContents();
            // The streaks have no rotation in this variant: only the horizontal offset is set,
            // about 0.0016 for a spread of 1.5 at 16:9.
            flares->SetVector(
                MORVA_LITERAL("offsets"),
                Vector4{sepBlurSpread * 1.0f / widthOverHeight * kBloomOneOverBaseSize, 0.0f, 0.0f, 0.0f});
            flares->SetFloat(MORVA_LITERAL("stretchWidth"), hollyStretchWidth);
            Graphics::Blit(t, s, flares, 1);
            t->DiscardContents();
            flares->SetFloat(MORVA_LITERAL("stretchWidth"), hollyStretchWidth * 2.0f);
            Graphics::Blit(s, t, flares, 1);
            s->DiscardContents();
            flares->SetFloat(MORVA_LITERAL("stretchWidth"), hollyStretchWidth * 4.0f);
            Graphics::Blit(t, s, flares, 1);
            t->DiscardContents();
            // Again pairs of blits, s to t and back, so the result stays in s for any count. They
            // use the separable blur material, so the settings on flares are not touched.
            for (int32_t iter = 0; iter < hollywoodFlareBlurIterations; ++iter) {
                const Vector4 offsets{hollyStretchWidth * 2.0f / widthOverHeight * kBloomOneOverBaseSize, 0.0f, 0.0f,
                                      0.0f};
                sepBlur->SetVector(MORVA_LITERAL("offsets"), offsets);
                Graphics::Blit(s, t, sepBlur);
                s->DiscardContents();
                sepBlur->SetVector(MORVA_LITERAL("offsets"), offsets);
                Graphics::Blit(t, s, sepBlur);
                t->DiscardContents();
            }
            if (lensflareMode == LensflareStyle34::Anamorphic) {
                // The streaks are drawn onto q, which still holds the blurred bloom and so is not
                // discarded on this route.
                AddTo(1.0f, s, q);
                s->DiscardContents();
            } else {
                Vignette(1.0f, s, t);
                s->DiscardContents();
                BlendFlares(t, s);
                t->DiscardContents();
                AddTo(1.0f, s, q);
                s->DiscardContents();
            }
        }
    }

    blend->SetFloat(MORVA_LITERAL("_Intensity"), bloomIntensity);
    // Set only now because Vignette may have put its mask into _ColorBuffer of this same material.
    blend->SetTexture(MORVA_LITERAL("_ColorBuffer"), source);
    Graphics::Blit(q, destination, blend, blendPass);
    RenderTexture::ReleaseTemporary(q);
    RenderTexture::ReleaseTemporary(s);
    RenderTexture::ReleaseTemporary(t);
}

// Uses a material of its own, so unlike in Bloom the _Intensity of the final blend is not
// disturbed.
void BloomAndLensFlares::AddTo(float intensity_, RenderTexture* from, RenderTexture* to) {
    addBrightStuffBlendOneOneMaterial->SetFloat(MORVA_LITERAL("_Intensity"), intensity_);
    Graphics::Blit(from, to, addBrightStuffBlendOneOneMaterial.Get());
}

void BloomAndLensFlares::BlendFlares(RenderTexture* from, RenderTexture* to) {
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorA"), BloomVector(flareColorA * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorB"), BloomVector(flareColorB * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorC"), BloomVector(flareColorC * lensflareIntensity));
    lensFlareMaterial->SetVector(MORVA_LITERAL("colorD"), BloomVector(flareColorD * lensflareIntensity));
    Graphics::Blit(from, to, lensFlareMaterial.Get());
}

// In half floats the factor beside the threshold is 1; otherwise it is the reciprocal of the
// remaining range, so 0.5 gives 2. The main pass and the ghosts share the material, hence both
// properties are set on every call.
void BloomAndLensFlares::BrightFilter(float thresh, float useAlphaAsMask, RenderTexture* from, RenderTexture* to) {
    brightPassFilterMaterial->SetVector(
        MORVA_LITERAL("threshhold"),
        doHdr ? Vector4{thresh, 1.0f, 0.0f, 0.0f} : Vector4{thresh, 1.0f / (1.0f - thresh), 0.0f, 0.0f});
    brightPassFilterMaterial->SetFloat(MORVA_LITERAL("useSrcAlphaAsMask"), useAlphaAsMask);
    Graphics::Blit(from, to, brightPassFilterMaterial.Get());
}

void BloomAndLensFlares::Vignette(float amount, RenderTexture* from, RenderTexture* to) {
    if (lensFlareVignetteMask) {
        screenBlend->SetTexture(MORVA_LITERAL("_ColorBuffer"), lensFlareVignetteMask.Get());
        Graphics::Blit(from, to, screenBlend.Get(), 3);
    } else {
        vignetteMaterial->SetFloat(MORVA_LITERAL("vignetteIntensity"), amount);
        Graphics::Blit(from, to, vignetteMaterial.Get());
    }
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(Bloom) {
    using namespace managed;
    // Every data member of the class is listed, with those from its private section marked as
    // such. The names have to match the members letter for letter, including the double h in
    // Threshhold.
    MORVA_FIELD(tweakMode);
    MORVA_FIELD(screenBlendMode);
    MORVA_FIELD(hdr);
    MORVA_FIELD(doHdr, FieldAttr::Private);
    MORVA_FIELD(sepBlurSpread);
    MORVA_FIELD(quality);
    MORVA_FIELD(bloomIntensity);
    MORVA_FIELD(bloomThreshhold);
    MORVA_FIELD(bloomThreshholdColor);
    MORVA_FIELD(bloomBlurIterations);
    MORVA_FIELD(hollywoodFlareBlurIterations);
    MORVA_FIELD(flareRotation);
    MORVA_FIELD(lensflareMode);
    MORVA_FIELD(hollyStretchWidth);
    MORVA_FIELD(lensflareIntensity);
    MORVA_FIELD(lensflareThreshhold);
    MORVA_FIELD(lensFlareSaturation);
    MORVA_FIELD(flareColorA);
    MORVA_FIELD(flareColorB);
    MORVA_FIELD(flareColorC);
    MORVA_FIELD(flareColorD);
    MORVA_FIELD(blurWidth);
    MORVA_FIELD(lensFlareVignetteMask);
    MORVA_FIELD(lensFlareShader);
    MORVA_FIELD(lensFlareMaterial, FieldAttr::Private);
    MORVA_FIELD(screenBlendShader);
    MORVA_FIELD(screenBlend, FieldAttr::Private);
    MORVA_FIELD(blurAndFlaresShader);
    MORVA_FIELD(blurAndFlaresMaterial, FieldAttr::Private);
    MORVA_FIELD(brightPassFilterShader);
    MORVA_FIELD(brightPassFilterMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(AddTo, MethodAttr::Private);
    MORVA_METHOD(BlendFlares, MethodAttr::Private);
    // BrightFilter exists twice, so its name alone would be ambiguous; the written-out signature
    // picks the overload to register.
    MORVA_OVERLOAD(BrightFilter, (void(float, RenderTexture*, RenderTexture*)), MethodAttr::Private);
    MORVA_OVERLOAD(BrightFilter, (void(MorvaEngine::Color, RenderTexture*, RenderTexture*)), MethodAttr::Private);
    MORVA_METHOD(Vignette, MethodAttr::Private);
}

MORVA_BIND(BloomAndLensFlares) {
    using namespace managed;
    MORVA_FIELD(tweakMode);
    MORVA_FIELD(screenBlendMode);
    MORVA_FIELD(hdr);
    MORVA_FIELD(doHdr, FieldAttr::Private);
    MORVA_FIELD(sepBlurSpread);
    MORVA_FIELD(useSrcAlphaAsMask);
    MORVA_FIELD(bloomIntensity);
    MORVA_FIELD(bloomThreshhold);
    MORVA_FIELD(bloomBlurIterations);
    MORVA_FIELD(lensflares);
    MORVA_FIELD(hollywoodFlareBlurIterations);
    MORVA_FIELD(lensflareMode);
    MORVA_FIELD(hollyStretchWidth);
    MORVA_FIELD(lensflareIntensity);
    MORVA_FIELD(lensflareThreshhold);
    MORVA_FIELD(flareColorA);
    MORVA_FIELD(flareColorB);
    MORVA_FIELD(flareColorC);
    MORVA_FIELD(flareColorD);
    MORVA_FIELD(blurWidth);
    MORVA_FIELD(lensFlareVignetteMask);
    MORVA_FIELD(lensFlareShader);
    MORVA_FIELD(lensFlareMaterial, FieldAttr::Private);
    MORVA_FIELD(vignetteShader);
    MORVA_FIELD(vignetteMaterial, FieldAttr::Private);
    MORVA_FIELD(separableBlurShader);
    MORVA_FIELD(separableBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(addBrightStuffOneOneShader);
    MORVA_FIELD(addBrightStuffBlendOneOneMaterial, FieldAttr::Private);
    MORVA_FIELD(screenBlendShader);
    MORVA_FIELD(screenBlend, FieldAttr::Private);
    MORVA_FIELD(hollywoodFlaresShader);
    MORVA_FIELD(hollywoodFlaresMaterial, FieldAttr::Private);
    MORVA_FIELD(brightPassFilterShader);
    MORVA_FIELD(brightPassFilterMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(AddTo, MethodAttr::Private);
    MORVA_METHOD(BlendFlares, MethodAttr::Private);
    // There is only one BrightFilter in this class, so the plain form is enough.
    MORVA_METHOD(BrightFilter, MethodAttr::Private);
    MORVA_METHOD(Vignette, MethodAttr::Private);
}

}  // namespace Vantor
