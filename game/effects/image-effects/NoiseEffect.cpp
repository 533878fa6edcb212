/*
 * Draws grain and scratches over the frame in a single blit, with all the randomness computed here
 * and passed to the material as vectors. Start decides whether the effect runs and whether it is
 * limited to the RGB shader, and get_material follows that decision. OnRenderImage clamps the
 * settings, moves the scratch when its time is up, then fills in the material. The scratch
 * position and its remaining time persist between frames, while the grain offset, the jitter and
 * both intensities are drawn anew each frame.
 */
#include "game/effects/image-effects/NoiseEffect.h"

#include "game/effects/EffectMaterials.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::HideFlags;
using MorvaEngine::Mathf;
using MorvaEngine::Random;

void NoiseEffect::Start() {
    if (!MorvaEngine::SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // Both shaders must be assigned even for monochrome use, but they differ in support: an
    // unsupported RGB shader disables the effect, an unsupported YUV shader only sets rgbFallback.
    if (!shaderRGB || !shaderYUV) {
        MorvaEngine::Debug::Log(MORVA_LITERAL("Noise shaders are not set up! Disabling noise effect."));
        set_enabled(false);
        return;
    }
    if (!shaderRGB->get_isSupported())
        set_enabled(false);
    else if (!shaderYUV->get_isSupported())
        rgbFallback = true;
}

MorvaEngine::Material* NoiseEffect::get_material() {
    if (!m_MaterialRGB) m_MaterialRGB = NewEffectMaterial(shaderRGB.Get(), HideFlags::HideAndDontSave);
    // Under rgbFallback the YUV material is not created, so the return below must test the same
    // flag.
    if (!m_MaterialYUV && !rgbFallback) m_MaterialYUV = NewEffectMaterial(shaderYUV.Get(), HideFlags::HideAndDontSave);
    // The condition reads as (rgbFallback || monochrome), so either one selects the RGB material.
    return rgbFallback || monochrome ? m_MaterialRGB.Get() : m_MaterialYUV.Get();
}

void NoiseEffect::OnDisable() {
    if (m_MaterialRGB) MorvaEngine::Object::DestroyImmediate(m_MaterialRGB.Get());
    if (m_MaterialYUV) MorvaEngine::Object::DestroyImmediate(m_MaterialYUV.Get());
}

// The lower bounds also protect divisions in OnRenderImage: grainSize of at least 0.1 keeps its
// inverse at 10 or less, and scratchFPS of at least 1 keeps the scratch time finite. The clamping
// therefore has to come first there.
void NoiseEffect::SanitizeParameters() {
    grainIntensityMin = Mathf::Clamp(grainIntensityMin, 0.0f, 5.0f);
    grainIntensityMax = Mathf::Clamp(grainIntensityMax, 0.0f, 5.0f);
    scratchIntensityMin = Mathf::Clamp(scratchIntensityMin, 0.0f, 5.0f);
    scratchIntensityMax = Mathf::Clamp(scratchIntensityMax, 0.0f, 5.0f);
    scratchFPS = Mathf::Clamp(scratchFPS, 1.0f, 30.0f);
    scratchJitter = Mathf::Clamp(scratchJitter, 0.0f, 1.0f);
    grainSize = Mathf::Clamp(grainSize, 0.1f, 50.0f);
}

void NoiseEffect::OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination) {
    SanitizeParameters();
    if (scratchTimeLeft <= 0.0f) {
        // Three draws, in this order: how long the scratches stay, then where.
        const float stay = Random::get_value();
        // At the default 10 per second a draw of 0.5 keeps the scratch for 0.1 s and a draw of 1
        // for 0.2 s. The new time replaces the old, so any overrun below zero is not carried over.
        scratchTimeLeft = stay * 2.0f / scratchFPS;
        scratchX = Random::get_value();
        scratchY = Random::get_value();
    }
    scratchTimeLeft -= MorvaEngine::Time::get_deltaTime();

    MorvaEngine::Material* mat = get_material();
    mat->SetTexture(MORVA_LITERAL("_GrainTex"), grainTexture.Get());
    mat->SetTexture(MORVA_LITERAL("_ScratchTex"), scratchTexture.Get());
    // A larger grain means fewer repeats of the texture. With a screen 1920 wide, a texture 128
    // wide and grainSize 2, the scale is 1920 / 128 * 0.5 = 7.5 repeats, which makes each texel 2
    // pixels wide.
    const float grainScale = 1.0f / grainSize;
    const float screenWidth = float(MorvaEngine::Screen::get_width());
    const float screenHeight = float(MorvaEngine::Screen::get_height());
    // Later draws follow in the order grain offset, scratch jitter, grain intensity, scratch
    // intensity. Moving one changes which random number the others receive.
    const float r1 = Random::get_value();
    const float r2 = Random::get_value();
    mat->SetVector(MORVA_LITERAL("_GrainOffsetScale"),
                   MorvaEngine::Vector4{r1, r2, screenWidth / float(grainTexture->get_width()) * grainScale,
                                        screenHeight / float(grainTexture->get_height()) * grainScale});
    // Jitter is added to the held position without being stored, so the scratch trembles around
    // scratchX and scratchY and does not drift away.
    const float r3 = Random::get_value();
    const float r4 = Random::get_value();
    mat->SetVector(MORVA_LITERAL("_ScratchOffsetScale"),
                   MorvaEngine::Vector4{scratchX + r3 * scratchJitter, scratchY + r4 * scratchJitter,
                                        screenWidth / float(scratchTexture->get_width()),
                                        screenHeight / float(scratchTexture->get_height())});
    const float grain = Random::Range(grainIntensityMin, grainIntensityMax);
    const float scratch = Random::Range(scratchIntensityMin, scratchIntensityMax);
    mat->SetVector(MORVA_LITERAL("_Intensity"), MorvaEngine::Vector4{grain, scratch, 0.0f, 0.0f});
    MorvaEngine::Graphics::Blit(source, destination, mat);
}

MORVA_BIND(NoiseEffect) {
    using namespace managed;
    MORVA_FIELD(monochrome);
    MORVA_FIELD(rgbFallback, FieldAttr::Private);
    MORVA_FIELD(grainIntensityMin);
    MORVA_FIELD(grainIntensityMax);
    MORVA_FIELD(grainSize);
    MORVA_FIELD(scratchIntensityMin);
    MORVA_FIELD(scratchIntensityMax);
    MORVA_FIELD(scratchFPS);
    MORVA_FIELD(scratchJitter);
    MORVA_FIELD(grainTexture);
    MORVA_FIELD(scratchTexture);
    MORVA_FIELD(shaderRGB);
    MORVA_FIELD(shaderYUV);
    MORVA_FIELD(m_MaterialRGB, FieldAttr::Private);
    MORVA_FIELD(m_MaterialYUV, FieldAttr::Private);
    MORVA_FIELD(scratchTimeLeft, FieldAttr::Private);
    MORVA_FIELD(scratchX, FieldAttr::Private);
    MORVA_FIELD(scratchY, FieldAttr::Private);
    MORVA_METHOD(Start);
    // Exposes get_material under the property name material.
    MORVA_GETTER(material);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(SanitizeParameters);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
