/*
 * Implements four full-screen image effects that share one shape: on each image OnRenderImage
 * first runs CheckResources, which probes the platform again and creates or reuses the materials,
 * then either copies the source unchanged or sets shader parameters and draws through the
 * material. The fisheye and the overlay need a single blit, the vignette chains up to three stages
 * through temporary render textures, and the grain draws its own grid of quads with GL. Temporary
 * textures are taken and released within the same call. The binding blocks at the end register the
 * fields and methods under their member names.
 */
#include "game/effects/post-effects/LensAndFilm.h"

#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"

namespace Vantor {

using MorvaEngine::GL;
using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::Mathf;
using MorvaEngine::RenderTexture;
using MorvaEngine::Vector4;

namespace {
// Smallest normal single-precision value: it keeps the luminance divisor above zero and is the
// threshold at or below which softness counts as none.
constexpr float kLensFloatMin = 1.1754944e-38f;

Vector4 LensVector(MorvaEngine::Vector3 v) { return Vector4{v.x, v.y, v.z, 0.0f}; }
}  // namespace

// --- Fisheye ----------------------------------------------------------------------------------------

bool Fisheye::CheckResources() {
    // Must come first: it sets isSupported back to true, and the shader check after it may clear
    // the flag again.
    CheckSupport(false);
    // Handing in the current material lets the base return it while it still uses this shader, so
    // repeated calls do not build a new one. A missing shader gives null and disables the
    // component yet leaves isSupported true, which is why OnRenderImage tests the material too.
    fisheyeMaterial = CheckShaderAndCreateMaterial(fishEyeShader.Get(), fisheyeMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void Fisheye::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !fisheyeMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    // 80 / 512 = 0.15625 scales the strengths down: the default 0.05 becomes about 0.0078
    // vertically.
    const float oneOverBaseSize = 80.0f / 512.0f;
    const managed::Ref<RenderTexture> src(source);
    // Both sizes become float before the division, so 1920 by 1080 gives 1.78 and not the integer
    // 1.
    const float ar = (float(src->get_width()) * 1.0f) / (float(src->get_height()) * 1.0f);
    // Only the horizontal strength is multiplied by the aspect ratio. The pair is then repeated, x
    // and z horizontal, y and w vertical.
    fisheyeMaterial->SetVector(MORVA_LITERAL("intensity"),
                               Vector4{strengthX * ar * oneOverBaseSize, strengthY * oneOverBaseSize,
                                       strengthX * ar * oneOverBaseSize, strengthY * oneOverBaseSize});
    Graphics::Blit(source, destination, fisheyeMaterial.Get());
}

// --- Vignetting -------------------------------------------------------------------------------------

bool Vignetting::CheckResources() {
    // The three shaders are checked one after another without an early exit, so each missing or
    // unsupported one gets its own log line. A single unsupported shader clears isSupported for
    // the whole effect.
    CheckSupport(false);
    vignetteMaterial = CheckShaderAndCreateMaterial(vignetteShader.Get(), vignetteMaterial.Get());
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader.Get(), separableBlurMaterial.Get());
    chromAberrationMaterial = CheckShaderAndCreateMaterial(chromAberrationShader.Get(), chromAberrationMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Works in up to three stages: the source into a blurred half-size copy, source and copy into a
// full-size vignetted image, and that image, or the bare source, through the aberration pass into
// the destination. The first two depend on the settings; the last runs whenever the materials are
// present.
void Vignetting::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !vignetteMaterial || !separableBlurMaterial || !chromAberrationMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<RenderTexture> src(source);
    const int32_t rtW = src->get_width(), rtH = src->get_height();
    // With blur and intensity both exactly zero the vignette stage is skipped and no temporary is
    // taken. The defaults (intensity 0.375, blur 0) take the full-size one but no half-size one.
    const bool doPrepass = blur != 0.0f || intensity != 0.0f;
    const float widthOverHeight = (1.0f * float(rtW)) / (1.0f * float(rtH));
    const float oneOverBaseSize = 1.0f / 512.0f;
    const int32_t halfW = EffectSizes::Divided(rtW, 2), halfH = EffectSizes::Divided(rtH, 2);
    const MorvaEngine::RenderTextureFormat format = src->get_format();
    // Null also means "not taken" for the releases at the end.
    RenderTexture* color = nullptr;
    RenderTexture* halfRezColorA = nullptr;
    if (doPrepass) {
        color = RenderTexture::GetTemporary(rtW, rtH, 0, format);
        if (blur != 0.0f) {
            halfRezColorA = RenderTexture::GetTemporary(halfW, halfH, 0, format);
            // Pass 0 of the aberration material only fills the half-size copy here; its passes 1
            // and 2 serve the final blit.
            Graphics::Blit(source, halfRezColorA, chromAberrationMaterial.Get(), 0);
            Material* sep = separableBlurMaterial.Get();
            // Two rounds, each vertical then horizontal, with the result back in halfRezColorA.
            // Each texture is released as soon as it has been read, so no more than two half-size
            // temporaries are held at once.
            for (int32_t i = 0; i < 2; ++i) {
                sep->SetVector(MORVA_LITERAL("offsets"), Vector4{0.0f, blurSpread * oneOverBaseSize, 0.0f, 0.0f});
                RenderTexture* halfRezColorB = RenderTexture::GetTemporary(halfW, halfH, 0, format);
                Graphics::Blit(halfRezColorA, halfRezColorB, sep);
                RenderTexture::ReleaseTemporary(halfRezColorA);
                // Dividing by the aspect ratio keeps the blur equally wide in pixels both ways: on
                // a 2:1 source the default 0.75 / 512 = 0.00146 vertically becomes 0.00073
                // horizontally.
                sep->SetVector(MORVA_LITERAL("offsets"),
                               Vector4{blurSpread * oneOverBaseSize / widthOverHeight, 0.0f, 0.0f, 0.0f});
                halfRezColorA = RenderTexture::GetTemporary(halfW, halfH, 0, format);
                Graphics::Blit(halfRezColorB, halfRezColorA, sep);
                RenderTexture::ReleaseTemporary(halfRezColorB);
            }
        }
        Material* vignette = vignetteMaterial.Get();
        vignette->SetFloat(MORVA_LITERAL("_Intensity"), intensity);
        vignette->SetFloat(MORVA_LITERAL("_Blur"), blur);
        // Null when blur is zero, together with a _Blur of zero.
        vignette->SetTexture(MORVA_LITERAL("_VignetteTex"), halfRezColorA);
        Graphics::Blit(source, color, vignette, 0);
    }
    Material* chrom = chromAberrationMaterial.Get();
    chrom->SetFloat(MORVA_LITERAL("_ChromaticAberration"), chromaticAberration);
    chrom->SetFloat(MORVA_LITERAL("_AxialAberration"), axialAberration);
    chrom->SetVector(MORVA_LITERAL("_BlurDistance"), Vector4{-blurDistance, blurDistance, 0.0f, 0.0f});
    // The lower bound covers zero and negative settings: 0 gives about 8.5e37, huge but still
    // finite. The default 0.25 gives 4.
    chrom->SetFloat(MORVA_LITERAL("_Luminance"), 1.0f / Mathf::Max(kLensFloatMin, luminanceDependency));
    RenderTexture* last = doPrepass ? color : source;
    // Clamping keeps samples beyond the border from wrapping round to the opposite edge. Without
    // the vignette stage this sets the mode on the source itself.
    managed::Ref<RenderTexture>(last)->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    Graphics::Blit(last, destination, chrom, mode == AberrationMode::Advanced ? 2 : 1);
    // Released only after the final blit, which may have read from color.
    if (color != nullptr) RenderTexture::ReleaseTemporary(color);
    if (halfRezColorA != nullptr) RenderTexture::ReleaseTemporary(halfRezColorA);
}

// --- NoiseAndGrain ----------------------------------------------------------------------------------

float NoiseAndGrain::TILE_AMOUNT = 64.0f;

bool NoiseAndGrain::CheckResources() {
    CheckSupport(false);
    noiseMaterial = CheckShaderAndCreateMaterial(noiseShader.Get(), noiseMaterial.Get());
    // supportDX11 was refreshed by CheckSupport above, so this test cannot move ahead of it. The
    // plain material is checked in either case.
    if (dx11Grain && supportDX11)
        dx11NoiseMaterial = CheckShaderAndCreateMaterial(dx11NoiseShader.Get(), dx11NoiseMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void NoiseAndGrain::SetGrainParameters(Material* mat) {
    // Set again for each image, because the soft branch of DrawGrain leaves its temporary bound
    // under this name.
    mat->SetTexture(MORVA_LITERAL("_NoiseTex"), noiseTexture.Get());
    mat->SetVector(MORVA_LITERAL("_NoisePerChannel"),
                   LensVector(monochrome ? MorvaEngine::Vector3::get_one() : intensities));
    // The default midGrey 0.2 gives (0.2, 1.25, -5). The value has to lie strictly between 0 and
    // 1, since either end makes one of the divisors zero.
    mat->SetVector(MORVA_LITERAL("_MidGrey"), Vector4{midGrey, 1.0f / (1.0f - midGrey), -1.0f / midGrey, 0.0f});
    // With the defaults, (0.5, 1, 1) times 0.25 gives (0.125, 0.25, 0.25).
    mat->SetVector(
        MORVA_LITERAL("_NoiseAmount"),
        LensVector(MorvaEngine::Vector3{generalIntensity, blackIntensity, whiteIntensity} * intensityMultiplier));
}

// The pass numbers are parameters because the plain and the compute material order their passes
// differently.
void NoiseAndGrain::DrawGrain(RenderTexture* source, RenderTexture* destination, Material* mat, int32_t gridPass,
                              int32_t softGridPass, int32_t softBlendPass) {
    if (softness > kLensFloatMin) {
        // Softness comes from resolution: at 0.5 a 1920 by 1080 source gets its grain drawn at 960
        // by 540, then stretched over the full image by the blend pass.
        const managed::Ref<RenderTexture> src(source);
        // The reduced size truncates; a small source keeps at least one texel.
        RenderTexture* rt =
            RenderTexture::GetTemporary(EffectSizes::AtLeastOne(int32_t(float(src->get_width()) * (1.0f - softness))),
                                        EffectSizes::AtLeastOne(int32_t(float(src->get_height()) * (1.0f - softness))));
        DrawNoiseQuadGrid(source, rt, mat, noiseTexture.Get(), softGridPass);
        // From here _NoiseTex means the finished small grain picture, no longer the tile texture,
        // so the grid has to be drawn before this line.
        mat->SetTexture(MORVA_LITERAL("_NoiseTex"), rt);
        Graphics::Blit(source, destination, mat, softBlendPass);
        RenderTexture::ReleaseTemporary(rt);
    } else {
        DrawNoiseQuadGrid(source, destination, mat, noiseTexture.Get(), gridPass);
    }
}

void NoiseAndGrain::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // Has to run before the path is chosen, since it refreshes supportDX11.
    const bool ready = CheckResources();
    const bool compute = dx11Grain && supportDX11;
    // The chosen path's material lost since the check (its shader gone) passes the picture through.
    if (!ready || !noiseTexture || !(compute ? dx11NoiseMaterial : noiseMaterial)) {
        Graphics::Blit(source, destination);
        // A missing noise texture does not disable the component, so the image is copied and the
        // warning repeated until one is assigned.
        if (!noiseTexture)
            MorvaEngine::Debug::LogWarning(
                MORVA_LITERAL("Noise & Grain effect failing as noise texture is not assigned. please assign."),
                get_transform());
        return;
    }
    // Written back to the public field. The cap of 0.99 keeps 1 - softness above zero for the
    // reduced size.
    softness = Mathf::Clamp(softness, 0.0f, 0.99f);
    if (compute) {
        Material* mat = dx11NoiseMaterial.Get();
        // The frame count gives the shader a new value as frames advance.
        mat->SetFloat(MORVA_LITERAL("_DX11NoiseTime"), float(MorvaEngine::Time::get_frameCount()));
        SetGrainParameters(mat);
        // Monochrome has its own grid passes here, 1 direct and 3 soft, against 0 and 2 for
        // colour; pass 4 blends either soft result.
        DrawGrain(source, destination, mat, monochrome ? 1 : 0, monochrome ? 3 : 2, 4);
    } else {
        noiseTexture->set_wrapMode(MorvaEngine::TextureWrapMode::Repeat);
        noiseTexture->set_filterMode(filterMode);
        Material* mat = noiseMaterial.Get();
        SetGrainParameters(mat);
        mat->SetVector(MORVA_LITERAL("_NoiseTilingPerChannel"),
                       LensVector(monochrome ? MorvaEngine::Vector3::get_one() * monochromeTiling : tiling));
        // The plain material uses the same passes for both looks; monochrome differs only in the
        // equal channel weights and tiling set above.
        DrawGrain(source, destination, mat, 0, 2, 1);
    }
}

// Covers dest with quads sized in source pixels, so a reduced dest gets the same number of tiles,
// only smaller. The random places are drawn anew on each call, which makes the grain move. dest is
// still the active target on return.
void NoiseAndGrain::DrawNoiseQuadGrid(RenderTexture* source, RenderTexture* dest, Material* fxMaterial,
                                      MorvaEngine::Texture2D* noise, int32_t passNr) {
    const managed::Ref<RenderTexture> src(source);
    const managed::Ref<MorvaEngine::Texture2D> noiseTex(noise);
    const managed::Ref<Material> mat(fxMaterial);
    RenderTexture::set_active(dest);
    const float noiseSize = float(noiseTex->get_width()) * 1.0f;
    // A 1920 by 1080 source with 64-pixel tiles gives 30 columns, so steps of 0.0333 across and
    // 0.0593 up, about 17 rows.
    const float subDs = (1.0f * float(src->get_width())) / TILE_AMOUNT;
    mat->SetTexture(MORVA_LITERAL("_MainTex"), source);
    GL::PushMatrix();
    GL::LoadOrtho();
    const float aspectCorrection = (1.0f * float(src->get_width())) / (1.0f * float(src->get_height()));
    const float stepSizeX = 1.0f / subDs;
    const float stepSizeY = stepSizeX * aspectCorrection;
    // Both operands are the texture's width, so this is 1 and each quad spans d = 1 / noiseSize, a
    // single texel.
    const float texTile = noiseSize / (float(noiseTex->get_width()) * 1.0f);
    mat->SetPass(passNr);
    // Mode 7 draws quads, so each cell below must emit exactly four vertices.
    GL::Begin(7);
    // Single-precision sums: the last row and column may reach past 1.
    for (float x1 = 0.0f; x1 < 1.0f; x1 += stepSizeX) {
        for (float y1 = 0.0f; y1 < 1.0f; y1 += stepSizeY) {
            float tcXStart = MorvaEngine::Random::Range(0.0f, 1.0f);
            float tcYStart = MorvaEngine::Random::Range(0.0f, 1.0f);
            // Snaps to a whole texel: with a 64-texel texture, 0.51 becomes floor(32.64) / 64 =
            // 0.5. The width serves for both axes, so the texture is taken to be square.
            tcXStart = Mathf::Floor(tcXStart * noiseSize) / noiseSize;
            tcYStart = Mathf::Floor(tcYStart * noiseSize) / noiseSize;
            const float texTileMod = 1.0f / noiseSize;
            const float d = texTile * texTileMod;
            // Set 0 carries the place in the noise texture, set 1 runs from 0 to 1 across the
            // quad. Both must be given before the vertex they belong to.
            GL::MultiTexCoord2(0, tcXStart, tcYStart);
            GL::MultiTexCoord2(1, 0.0f, 0.0f);
            GL::Vertex3(x1, y1, 0.1f);
            GL::MultiTexCoord2(0, tcXStart + d, tcYStart);
            GL::MultiTexCoord2(1, 1.0f, 0.0f);
            GL::Vertex3(x1 + stepSizeX, y1, 0.1f);
            GL::MultiTexCoord2(0, tcXStart + d, tcYStart + d);
            GL::MultiTexCoord2(1, 1.0f, 1.0f);
            GL::Vertex3(x1 + stepSizeX, y1 + stepSizeY, 0.1f);
            GL::MultiTexCoord2(0, tcXStart, tcYStart + d);
            GL::MultiTexCoord2(1, 0.0f, 1.0f);
            GL::Vertex3(x1, y1 + stepSizeY, 0.1f);
        }
    }
    GL::End();
    GL::PopMatrix();
}

// --- ScreenOverlay ----------------------------------------------------------------------------------

bool ScreenOverlay::CheckResources() {
    CheckSupport(false);
    overlayMaterial = CheckShaderAndCreateMaterial(overlayShader.Get(), overlayMaterial.Get());
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

void ScreenOverlay::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // A material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !overlayMaterial) {
        Graphics::Blit(source, destination);
        return;
    }
    Material* mat = overlayMaterial.Get();
    // The four numbers form a 2 by 2 identity, so they carry no rotation or flip.
    mat->SetVector(MORVA_LITERAL("_UV_Transform"), Vector4{1.0f, 0.0f, 0.0f, 1.0f});
    mat->SetFloat(MORVA_LITERAL("_Intensity"), intensity);
    mat->SetTexture(MORVA_LITERAL("_Overlay"), texture.Get());
    // The enum value is the pass index (Overlay, the default, is pass 3), so enum and shader
    // passes must keep the same order.
    Graphics::Blit(source, destination, mat, int32_t(blendMode));
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(Fisheye) {
    using namespace managed;
    MORVA_FIELD(strengthX);
    MORVA_FIELD(strengthY);
    MORVA_FIELD(fishEyeShader);
    MORVA_FIELD(fisheyeMaterial, FieldAttr::Private);
    // Virtual, as in the base, whose Start reaches this override.
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(Vignetting) {
    using namespace managed;
    MORVA_FIELD(mode);
    MORVA_FIELD(intensity);
    MORVA_FIELD(chromaticAberration);
    MORVA_FIELD(axialAberration);
    MORVA_FIELD(blur);
    MORVA_FIELD(blurSpread);
    MORVA_FIELD(luminanceDependency);
    MORVA_FIELD(blurDistance);
    MORVA_FIELD(vignetteShader);
    MORVA_FIELD(vignetteMaterial, FieldAttr::Private);
    MORVA_FIELD(separableBlurShader);
    MORVA_FIELD(separableBlurMaterial, FieldAttr::Private);
    MORVA_FIELD(chromAberrationShader);
    MORVA_FIELD(chromAberrationMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(NoiseAndGrain) {
    using namespace managed;
    MORVA_FIELD(intensityMultiplier);
    MORVA_FIELD(generalIntensity);
    MORVA_FIELD(blackIntensity);
    MORVA_FIELD(whiteIntensity);
    MORVA_FIELD(midGrey);
    MORVA_FIELD(dx11Grain);
    MORVA_FIELD(softness);
    MORVA_FIELD(monochrome);
    MORVA_FIELD(intensities);
    MORVA_FIELD(tiling);
    MORVA_FIELD(monochromeTiling);
    MORVA_FIELD(filterMode);
    MORVA_FIELD(noiseTexture);
    MORVA_FIELD(noiseShader);
    MORVA_FIELD(noiseMaterial, FieldAttr::Private);
    MORVA_FIELD(dx11NoiseShader);
    MORVA_FIELD(dx11NoiseMaterial, FieldAttr::Private);
    // Bound as private although the C++ member is public.
    MORVA_STATIC_FIELD(TILE_AMOUNT, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
    // SetGrainParameters and DrawGrain are internal to the C++ class and stay unbound.
    MORVA_METHOD(DrawNoiseQuadGrid);
}

MORVA_BIND(ScreenOverlay) {
    using namespace managed;
    MORVA_FIELD(blendMode);
    MORVA_FIELD(intensity);
    MORVA_FIELD(texture);
    MORVA_FIELD(overlayShader);
    MORVA_FIELD(overlayMaterial, FieldAttr::Private);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
