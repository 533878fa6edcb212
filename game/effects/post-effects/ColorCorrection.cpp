/*
 * Regrades the picture through lookup textures, in two separate effects. One bakes editable curves
 * into narrow strips, the other turns a flat colour strip into a 3D table. In both, building the
 * lookup is separate from drawing: curves are baked on the first image after Start and again
 * whenever UpdateParameters is called, and the 3D table stays until Convert or SetIdentityLut
 * replaces it. A changed curve therefore has no effect on the picture until the strips are baked
 * again.
 */
#include "game/effects/post-effects/ColorCorrection.h"

#include "game/effects/EffectMaterials.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::AnimationCurve;
using MorvaEngine::Color;
using MorvaEngine::Graphics;
using MorvaEngine::Mathf;
using MorvaEngine::RenderTexture;
using MorvaEngine::Texture2D;
using MorvaEngine::Texture3D;

namespace {
// A 256-wide lookup strip of grey texels: 8-bit, no mipmaps, linear, clamped and never saved.
void CurveStrip(managed::Ref<Texture2D>& texture, int32_t rows) {
    // The texture is made once and then kept; the flags below are set again on each call.
    if (!texture) texture = managed::New<Texture2D>(256, rows, MorvaEngine::TextureFormat::ARGB32, false, true);
    texture->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
}

// The strips hold 8-bit values from 0 to 1, so a curve that overshoots is cut off at the ends.
float CurveSample(AnimationCurve* curve, float t) { return Mathf::Clamp(curve->Evaluate(t), 0.0f, 1.0f); }

void CurveTexel(Texture2D* texture, int32_t x, int32_t y, float c) { texture->SetPixel(x, y, Color{c, c, c, 1.0f}); }
}  // namespace

// --- ColorCorrectionCurves --------------------------------------------------------------------------

void ColorCorrectionCurves::Start() {
    // The flag leaves the baking to the first OnRenderImage.
    PostEffectsBase::Start();
    updateTexturesOnStartup = true;
}

bool ColorCorrectionCurves::CheckResources() {
    CheckSupport(mode == ColorCorrectionMode::Advanced);
    // Mind the pairing: the shader with "simple" in its name makes ccMaterial, and the other
    // curves shader makes the depth variant. All three materials are requested whichever path is
    // in use, so options can be switched while running.
    ccMaterial = CheckShaderAndCreateMaterial(simpleColorCorrectionCurvesShader.Get(), ccMaterial.Get());
    ccDepthMaterial = CheckShaderAndCreateMaterial(colorCorrectionCurvesShader.Get(), ccDepthMaterial.Get());
    selectiveCcMaterial = CheckShaderAndCreateMaterial(colorCorrectionSelectiveShader.Get(), selectiveCcMaterial.Get());
    // The colour strips have four rows, of which UpdateParameters fills the first three; the depth
    // curve needs just one.
    CurveStrip(rgbChannelTex, 4);
    CurveStrip(rgbDepthChannelTex, 4);
    CurveStrip(zCurveTex, 1);
    if (!isSupported) ReportAutoDisable();
    return isSupported;
}

// Samples the curves into the strips. If a main colour curve is missing it returns before writing,
// and all strips keep their earlier contents.
void ColorCorrectionCurves::UpdateParameters() {
    // This method can be called before anything has been drawn, so the strips are made sure of
    // first.
    CheckResources();
    if (!redChannel || !greenChannel || !blueChannel) return;
    // The depth set is read where it is given: a missing curve leaves its rows as they were instead of
    // stopping every frame on a null curve.
    const bool depthSet = depthRedChannel && depthGreenChannel && depthBlueChannel;
    Texture2D* rgb = rgbChannelTex.Get();
    Texture2D* rgbDepth = rgbDepthChannelTex.Get();
    Texture2D* z = zCurveTex.Get();
    // 256 single-precision steps, one per column.
    for (float i = 0.0f; i <= 1.0f; i += 1.0f / 255.0f) {
        const int32_t x = Mathf::FloorToInt(i * 255.0f);
        // Rows 0, 1 and 2 hold red, green and blue; the depth strip below uses the same layout.
        CurveTexel(rgb, x, 0, CurveSample(redChannel.Get(), i));
        CurveTexel(rgb, x, 1, CurveSample(greenChannel.Get(), i));
        CurveTexel(rgb, x, 2, CurveSample(blueChannel.Get(), i));
        if (zCurve) CurveTexel(z, x, 0, CurveSample(zCurve.Get(), i));
        if (depthSet) {
            CurveTexel(rgbDepth, x, 0, CurveSample(depthRedChannel.Get(), i));
            CurveTexel(rgbDepth, x, 1, CurveSample(depthGreenChannel.Get(), i));
            CurveTexel(rgbDepth, x, 2, CurveSample(depthBlueChannel.Get(), i));
        }
    }
    // SetPixel changes the copy in main memory, and Apply sends it to the graphics device. Without
    // it the shader would go on reading the old curves.
    rgb->Apply();
    rgbDepth->Apply();
    z->Apply();
}

// Grades the picture with the simple or the depth material, then optionally replaces one colour by
// another in a second blit.
void ColorCorrectionCurves::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // The chosen path's material lost since the check (its shader gone) passes the picture through.
    if (!CheckResources() || !(useDepthCorrection ? ccDepthMaterial : ccMaterial) ||
        (selectiveCc && !selectiveCcMaterial)) {
        Graphics::Blit(source, destination);
        return;
    }
    // Cleared after one bake, so later images reuse the strips without sampling the curves again.
    if (updateTexturesOnStartup) {
        UpdateParameters();
        updateTexturesOnStartup = false;
    }
    if (useDepthCorrection) {
        const managed::Ref<MorvaEngine::Camera> cam(get_camera());
        // Adds the depth flag without dropping modes that other effects have asked for.
        cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
            int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::Depth)));
    }
    // The second blit needs the graded picture as its input, so with selectiveCc on the first
    // result goes to a pooled texture. Otherwise it is drawn straight to the destination.
    RenderTexture* target = destination;
    if (selectiveCc) {
        const managed::Ref<RenderTexture> src(source);
        target = RenderTexture::GetTemporary(src->get_width(), src->get_height());
    }
    MorvaEngine::Material* mat = nullptr;
    if (useDepthCorrection) {
        mat = ccDepthMaterial.Get();
        mat->SetTexture(MORVA_LITERAL("_RgbTex"), rgbChannelTex.Get());
        mat->SetTexture(MORVA_LITERAL("_ZCurve"), zCurveTex.Get());
        mat->SetTexture(MORVA_LITERAL("_RgbDepthTex"), rgbDepthChannelTex.Get());
    } else {
        mat = ccMaterial.Get();
        mat->SetTexture(MORVA_LITERAL("_RgbTex"), rgbChannelTex.Get());
    }
    mat->SetFloat(MORVA_LITERAL("_Saturation"), saturation);
    Graphics::Blit(source, target, mat);
    if (selectiveCc) {
        MorvaEngine::Material* selective = selectiveCcMaterial.Get();
        selective->SetColor(MORVA_LITERAL("selColor"), selectiveFromColor);
        selective->SetColor(MORVA_LITERAL("targetColor"), selectiveToColor);
        // Reads the pooled texture, which can therefore be released only afterwards.
        Graphics::Blit(target, destination, selective);
        RenderTexture::ReleaseTemporary(target);
    }
}

// --- ColorCorrectionLut -----------------------------------------------------------------------------

ColorCorrectionLut::ColorCorrectionLut() : basedOnTempTex(MORVA_LITERAL("")) {}

bool ColorCorrectionLut::CheckResources() {
    CheckSupport(false);
    material = CheckShaderAndCreateMaterial(shader.Get(), material.Get());
    // Missing 3D texture support is reported here, but the method returns isSupported alone. That
    // is why OnRenderImage asks about 3D textures again.
    if (!isSupported || !MorvaEngine::SystemInfo::get_supports3DTextures()) ReportAutoDisable();
    return isSupported;
}

// Drops just the material. The table stays until OnDestroy, so an effect switched off and on again
// keeps its colours.
void ColorCorrectionLut::OnDisable() { DestroyEffectObject(material); }

void ColorCorrectionLut::OnDestroy() { DestroyEffectObject(converted3DLut); }

void ColorCorrectionLut::ReplaceTable(int32_t dim, managed::Array<Color>* colors) {
    // Made before the earlier table goes: a refused size raises here and the earlier one stays.
    auto* table = managed::New<Texture3D>(dim, dim, dim, MorvaEngine::TextureFormat::ARGB32, false);
    table->SetPixels(colors);
    table->Apply();
    // The old table is destroyed while the field still refers to it; after the assignment below
    // there would be no way to reach it.
    DestroyEffectObject(converted3DLut);
    converted3DLut = table;
}

// Builds a table that maps each colour to itself, so the picture passes through unchanged.
void ColorCorrectionLut::SetIdentityLut() {
    constexpr int32_t dim = 16;
    auto* colors = managed::Array<Color>::New(dim * dim * dim);
    // Divides by 15 and not 16 so that the last index reaches full brightness: index 3 gives 0.2
    // and index 15 gives 1. Red varies fastest in the array, so (1, 2, 3) is stored at 1 + 32 +
    // 768 = 801.
    const float oneOverDim = 1.0f / (1.0f * float(dim) - 1.0f);
    for (int32_t i = 0; i < dim; ++i)
        for (int32_t j = 0; j < dim; ++j)
            for (int32_t k = 0; k < dim; ++k)
                (*colors)[i + j * dim + k * dim * dim] =
                    Color{float(i) * oneOverDim, float(j) * oneOverDim, float(k) * oneOverDim, 1.0f};
    ReplaceTable(dim, colors);
    basedOnTempTex = MORVA_LITERAL("");
}

// A cube of edge d is laid flat as d slices side by side, so the height must be the root of the
// width. 256 by 16 passes, while 512 by 16 fails because the root rounds down to 22.
bool ColorCorrectionLut::ValidDimensions(Texture2D* tex2d) {
    if (!managed::IsAlive(tex2d)) return false;
    const int32_t h = tex2d->get_height();
    return h == Mathf::FloorToInt(Mathf::Sqrt(float(tex2d->get_width())));
}

// Both failures keep the present table, but they differ otherwise: a missing texture disables the
// component, while one of the wrong shape only logs a warning and leaves it enabled.
void ColorCorrectionLut::Convert(Texture2D* temp2DTex, System::String* path) {
    if (!managed::IsAlive(temp2DTex)) {
        MorvaEngine::Debug::LogError(
            MORVA_LITERAL("Couldn't color correct with 3D LUT texture. Image Effect will be disabled."));
        set_enabled(false);
        return;
    }
    const int32_t dim = temp2DTex->get_height();
    if (!ValidDimensions(temp2DTex)) {
        MorvaEngine::Debug::LogWarning(System::String::New("The given 2D texture " + temp2DTex->get_name()->ToUTF8() +
                                                           " cannot be used as a 3D LUT."));
        basedOnTempTex = MORVA_LITERAL("");
        return;
    }
    managed::Array<Color>* c = temp2DTex->GetPixels();
    auto* newC = managed::Array<Color>::New(c->Length());
    // The strip's slices lie side by side with their rows from the top; width d squared and height d hold
    // every index read here.
    for (int32_t i = 0; i < dim; ++i)
        for (int32_t j = 0; j < dim; ++j)
            for (int32_t k = 0; k < dim; ++k) {
                // Turns the row order round, since the table counts green upwards from 0. For dim
                // 16 and (i, j, k) = (1, 0, 2) the row is 15, so entry 513 of the table comes from
                // pixel 32 + 1 + 3840 = 3873.
                const int32_t jFlipped = dim - j - 1;
                (*newC)[i + j * dim + k * dim * dim] = (*c)[k * dim + i + jFlipped * dim * dim];
            }
    ReplaceTable(dim, newC);
    // Recorded after the replacement, so if making the table raises an error the path still names
    // the table in use.
    basedOnTempTex = path;
}

void ColorCorrectionLut::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources() || !MorvaEngine::SystemInfo::get_supports3DTextures() || !material) {
        Graphics::Blit(source, destination);
        return;
    }
    // Without a converted table the identity one is used, so the effect can be drawn before
    // Convert is ever called.
    if (!converted3DLut) SetIdentityLut();
    // The size is read from the table because Convert accepts different edge lengths.
    const int32_t lutSize = converted3DLut->get_width();
    converted3DLut->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    // Scale and offset place colours 0 and 1 on the centres of the first and last texels. At size
    // 16 they are 0.9375 and 0.03125, so black is read at 0.03125 and white at 0.96875, which
    // avoids the half texel at each border.
    material->SetFloat(MORVA_LITERAL("_Scale"), float(lutSize - 1) / (1.0f * float(lutSize)));
    material->SetFloat(MORVA_LITERAL("_Offset"), 1.0f / (2.0f * float(lutSize)));
    material->SetTexture(MORVA_LITERAL("_ClutTex"), converted3DLut.Get());
    // Pass 1 serves linear colour space, pass 0 the other case.
    const bool linear = MorvaEngine::QualitySettings::get_activeColorSpace() == MorvaEngine::ColorSpace::Linear;
    Graphics::Blit(source, destination, material.Get(), linear ? 1 : 0);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(ColorCorrectionCurves) {
    using namespace managed;
    MORVA_FIELD(redChannel);
    MORVA_FIELD(greenChannel);
    MORVA_FIELD(blueChannel);
    MORVA_FIELD(useDepthCorrection);
    MORVA_FIELD(zCurve);
    MORVA_FIELD(depthRedChannel);
    MORVA_FIELD(depthGreenChannel);
    MORVA_FIELD(depthBlueChannel);
    MORVA_FIELD(ccMaterial, FieldAttr::Private);
    MORVA_FIELD(ccDepthMaterial, FieldAttr::Private);
    MORVA_FIELD(selectiveCcMaterial, FieldAttr::Private);
    MORVA_FIELD(rgbChannelTex, FieldAttr::Private);
    MORVA_FIELD(rgbDepthChannelTex, FieldAttr::Private);
    MORVA_FIELD(zCurveTex, FieldAttr::Private);
    MORVA_FIELD(saturation);
    MORVA_FIELD(selectiveCc);
    MORVA_FIELD(selectiveFromColor);
    MORVA_FIELD(selectiveToColor);
    MORVA_FIELD(mode);
    MORVA_FIELD(updateTextures);
    MORVA_FIELD(colorCorrectionCurvesShader);
    MORVA_FIELD(simpleColorCorrectionCurvesShader);
    MORVA_FIELD(colorCorrectionSelectiveShader);
    MORVA_FIELD(updateTexturesOnStartup, FieldAttr::Private);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(Awake);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(UpdateParameters);
    MORVA_METHOD(UpdateTextures);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(ColorCorrectionLut) {
    using namespace managed;
    MORVA_FIELD(shader);
    MORVA_FIELD(material, FieldAttr::Private);
    MORVA_FIELD(converted3DLut);
    MORVA_FIELD(basedOnTempTex);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(SetIdentityLut);
    MORVA_METHOD(ValidDimensions);
    MORVA_METHOD(Convert);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
