/*
 * Draws two effects whose picture depends on earlier frames. MotionBlur blends each new frame into
 * accumTexture and copies the result to the destination, so that texture has to outlive the call.
 * ContrastStretchEffect renders luminance, halves it down to one texel, lets CalculateAdaptation
 * mix that texel into one of two slots, then draws the source using the slot just written.
 * OnEnable must have filled both slots before a frame is drawn, whereas the four materials are
 * made on first use.
 */
#include "game/effects/image-effects/MotionBlurAndContrast.h"

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Graphics;
using MorvaEngine::HideFlags;
using MorvaEngine::Material;
using MorvaEngine::Mathf;
using MorvaEngine::RenderTexture;

namespace {
// The reference is tested first, so an empty one gives false without asking for its support state.
bool ContrastShaderUsable(const managed::Ref<MorvaEngine::Shader>& shader) {
    return shader && shader->get_isSupported();
}

// Fills the slot on the first request and returns the stored material afterwards, so the getters
// can be called every frame without making a new material each time.
Material* ContrastMaterial(managed::Ref<Material>& slot, const managed::Ref<MorvaEngine::Shader>& shader) {
    if (!slot) slot = NewEffectMaterial(shader.Get(), HideFlags::HideAndDontSave);
    return slot.Get();
}
}  // namespace

// --- MotionBlur -------------------------------------------------------------------------------------

void MotionBlur::Start() {
    // Without render textures there is nothing to accumulate into, so the effect switches itself
    // off and the base class's Start is skipped.
    if (!MorvaEngine::SystemInfo::get_supportsRenderTextures()) {
        set_enabled(false);
        return;
    }
    ImageEffectBase::Start();
}

void MotionBlur::OnDisable() {
    ImageEffectBase::OnDisable();
    if (accumTexture) MorvaEngine::Object::DestroyImmediate(accumTexture.Get());
}

void MotionBlur::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    const managed::Ref<RenderTexture> src(source);
    const int32_t width = src->get_width(), height = src->get_height();
    // True on the first frame and after a change of frame size. The new texture is seeded with the
    // current frame, so the blend starts from a real picture; the history gathered at the old size
    // is dropped.
    if (!accumTexture || accumTexture->get_width() != width || accumTexture->get_height() != height) {
        if (accumTexture) MorvaEngine::Object::DestroyImmediate(accumTexture.Get());
        accumTexture = managed::New<RenderTexture>(width, height, 0);
        accumTexture->set_hideFlags(HideFlags::HideAndDontSave);
        Graphics::Blit(source, accumTexture.Get());
    }
    // Softens the history itself, not just the output: the accumulated picture goes through a
    // smaller buffer and back, so the softening carries over into later frames.
    if (extraBlur) {
        RenderTexture* blurbuffer =
            RenderTexture::GetTemporary(EffectSizes::Divided(width, 4), EffectSizes::Divided(height, 4), 0);
        accumTexture->MarkRestoreExpected();
        Graphics::Blit(accumTexture.Get(), blurbuffer);
        Graphics::Blit(blurbuffer, accumTexture.Get());
        RenderTexture::ReleaseTemporary(blurbuffer);
    }
    // The cap keeps the value sent as _AccumOrig at 0.08 or more. The default of 0.8 sends 0.2.
    blurAmount = Mathf::Clamp(blurAmount, 0.0f, 0.92f);
    Material* mat = get_material();
    mat->SetTexture(MORVA_LITERAL("_MainTex"), accumTexture.Get());
    mat->SetFloat(MORVA_LITERAL("_AccumOrig"), 1.0f - blurAmount);
    accumTexture->MarkRestoreExpected();
    // The blend goes into accumTexture first and is then copied out. Drawing straight to the
    // destination would leave the next frame without this one in its history.
    Graphics::Blit(source, accumTexture.Get(), mat);
    Graphics::Blit(accumTexture.Get(), destination);
}

// --- ContrastStretchEffect --------------------------------------------------------------------------

Material* ContrastStretchEffect::get_materialLum() { return ContrastMaterial(m_materialLum, shaderLum); }
Material* ContrastStretchEffect::get_materialReduce() { return ContrastMaterial(m_materialReduce, shaderReduce); }
Material* ContrastStretchEffect::get_materialAdapt() { return ContrastMaterial(m_materialAdapt, shaderAdapt); }
Material* ContrastStretchEffect::get_materialApply() { return ContrastMaterial(m_materialApply, shaderApply); }

// A frame uses all four materials, so a single unusable shader is enough to disable the effect.
void ContrastStretchEffect::Start() {
    if (!MorvaEngine::SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // An absent shader counts as unsupported, in this order.
    if (!ContrastShaderUsable(shaderAdapt) || !ContrastShaderUsable(shaderApply) || !ContrastShaderUsable(shaderLum) ||
        !ContrastShaderUsable(shaderReduce))
        set_enabled(false);
}

void ContrastStretchEffect::OnEnable() {
    for (int32_t i = 0; i < 2; ++i) {
        // A slot that is still alive keeps its adapted value; only a missing or destroyed one is
        // replaced.
        if (managed::IsAlive((*adaptRenderTex)[i])) continue;
        auto* texture = managed::New<RenderTexture>(1, 1, 0);
        texture->set_hideFlags(HideFlags::HideAndDontSave);
        (*adaptRenderTex)[i] = texture;
        clearNewSlots_ = true;
    }
}

// Both slots end up null, so the next OnEnable makes two new textures and the adaptation starts
// over from black.
void ContrastStretchEffect::OnDisable() {
    for (int32_t i = 0; i < 2; ++i) {
        if (managed::IsAlive((*adaptRenderTex)[i])) MorvaEngine::Object::DestroyImmediate((*adaptRenderTex)[i]);
        (*adaptRenderTex)[i] = nullptr;
    }
    for (managed::Ref<Material>* slot : {&m_materialLum, &m_materialReduce, &m_materialAdapt, &m_materialApply})
        if (*slot) MorvaEngine::Object::DestroyImmediate(slot->Get());
}

void ContrastStretchEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    const managed::Ref<RenderTexture> src(source);
    RenderTexture* rtTempSrc = RenderTexture::GetTemporary(src->get_width(), src->get_height(), 0);
    Graphics::Blit(source, rtTempSrc, get_materialLum());
    // Each pass halves both sides, rounding down but never below 1, until both are 1. A target of
    // 8x2 goes to 4x1, 2x1 and 1x1; without the floor of 1 the height would become 0 while the
    // width was still shrinking.
    for (;;) {
        const int32_t w = rtTempSrc->get_width(), h = rtTempSrc->get_height();
        if (w <= 1 && h <= 1) break;
        RenderTexture* rtTempDst = RenderTexture::GetTemporary(w < 2 ? 1 : w / 2, h < 2 ? 1 : h / 2, 0);
        Graphics::Blit(rtTempSrc, rtTempDst, get_materialReduce());
        // Released only after the blit has read it, so the loop holds no more than two temporaries
        // at a time.
        RenderTexture::ReleaseTemporary(rtTempSrc);
        rtTempSrc = rtTempDst;
    }
    // Switches curAdaptIndex to the slot it writes, so the lookup below must come after this call
    // to pick up this frame's result.
    CalculateAdaptation(rtTempSrc);
    Material* apply = get_materialApply();
    apply->SetTexture(MORVA_LITERAL("_AdaptTex"), (*adaptRenderTex)[curAdaptIndex]);
    Graphics::Blit(source, destination, apply);
    RenderTexture::ReleaseTemporary(rtTempSrc);
}

void ContrastStretchEffect::CalculateAdaptation(MorvaEngine::Texture* curTexture) {
    const int32_t prevAdaptIndex = curAdaptIndex;
    curAdaptIndex = (curAdaptIndex + 1) % 2;
    // Scales the step by frame time: the share left over is (1 - speed) to the power of 30 *
    // deltaTime. At speed 0.02, a frame of 1/30 s gives 0.02 and one of 1/60 s about 0.01005, and
    // two of the latter add up to the former. At 1/120 s the result, about 0.005, is raised to the
    // floor of 0.01.
    float adaptLerp = 1.0f - Mathf::Pow(1.0f - adaptationSpeed, 30.0f * MorvaEngine::Time::get_deltaTime());
    adaptLerp = Mathf::Clamp(adaptLerp, 0.01f, 1.0f);
    Material* adapt = get_materialAdapt();
    adapt->SetTexture(MORVA_LITERAL("_CurTex"), curTexture);
    adapt->SetVector(MORVA_LITERAL("_AdaptParams"), MorvaEngine::Vector4{adaptLerp, limitMinimum, limitMaximum, 0.0f});
    // The two slots swap roles each frame, because the blit below reads the previous value while
    // writing the current one.
    RenderTexture* previous = (*adaptRenderTex)[prevAdaptIndex];
    RenderTexture* current = (*adaptRenderTex)[curAdaptIndex];
    if (clearNewSlots_) {
        // The adaptation reads the previous slot: a new one starts black, not with what the pool left.
        Graphics::SetRenderTarget(previous);
        MorvaEngine::GL::Clear(false, true, MorvaEngine::Color::get_black());
        clearNewSlots_ = false;
    }
    // The current slot is cleared every frame, which is why the flag above only has to deal with
    // the previous one.
    Graphics::SetRenderTarget(current);
    MorvaEngine::GL::Clear(false, true, MorvaEngine::Color::get_black());
    Graphics::Blit(previous, current, adapt);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(MotionBlur) {
    using namespace managed;
    MORVA_FIELD(blurAmount);
    MORVA_FIELD(extraBlur);
    MORVA_FIELD(accumTexture, FieldAttr::Private);
    // Start and OnDisable override the base class and are bound as virtual; OnRenderImage is
    // declared without override and bound plainly.
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(OnDisable, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(ContrastStretchEffect) {
    using namespace managed;
    MORVA_FIELD(adaptationSpeed);
    MORVA_FIELD(limitMinimum);
    MORVA_FIELD(limitMaximum);
    MORVA_FIELD(adaptRenderTex, FieldAttr::Private);
    // clearNewSlots_ has no entry in this list, so it exists only on the native side.
    MORVA_FIELD(curAdaptIndex, FieldAttr::Private);
    MORVA_FIELD(shaderLum);
    MORVA_FIELD(m_materialLum, FieldAttr::Private);
    MORVA_FIELD(shaderReduce);
    MORVA_FIELD(m_materialReduce, FieldAttr::Private);
    MORVA_FIELD(shaderAdapt);
    MORVA_FIELD(m_materialAdapt, FieldAttr::Private);
    MORVA_FIELD(shaderApply);
    MORVA_FIELD(m_materialApply, FieldAttr::Private);
    MORVA_GETTER(materialLum);
    MORVA_GETTER(materialReduce);
    MORVA_GETTER(materialAdapt);
    MORVA_GETTER(materialApply);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(CalculateAdaptation);
}

}  // namespace Vantor
