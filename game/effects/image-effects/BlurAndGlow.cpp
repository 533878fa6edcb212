/*
 * Runs two camera effects that share one scheme: OnRenderImage shrinks the frame into a temporary
 * texture, passes it back and forth between two such textures for the cone blurs, then writes to
 * the destination. Start switches a component off where the device or a shader can't serve it, and
 * the material getters build their materials on first use, so the drawing methods can call them
 * freely. BlurEffect keeps a single static material across instances, while each GlowEffect owns
 * three, one per stage. OnDisable destroys the materials, and a later getter call builds them
 * again.
 */
#include "game/effects/image-effects/BlurAndGlow.h"

#include "game/effects/EffectMaterials.h"
#include "game/effects/EffectSizes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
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
using MorvaEngine::Vector2;

namespace {
// Four tap offsets in texels, in the order given.
managed::Array<Vector2>* BlurTaps(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Every multi-tap pass allocates a new array here: a BlurEffect with 3 iterations makes four a
    // frame, one for the downsample and three for the cones.
    auto* taps = managed::Array<Vector2>::New(4);
    (*taps)[0] = a;
    (*taps)[1] = b;
    (*taps)[2] = c;
    (*taps)[3] = d;
    return taps;
}

// A shader set in the scene that the device runs. An absent one counts as unsupported: the effect
// switches itself off instead of failing on its first frame with its work textures taken.
bool GlowShaderUsable(const managed::Ref<MorvaEngine::Shader>& shader) { return shader && shader->get_isSupported(); }
}  // namespace

// --- BlurEffect -------------------------------------------------------------------------------------

managed::StaticRoot<Material> BlurEffect::m_Material{managed::StaticImage::Game};

Material* BlurEffect::get_material() {
    // Tests for a live object rather than a set reference, because OnDisable destroys the material
    // but leaves the static field pointing at it.
    if (!managed::IsAlive(m_Material.Get()))
        m_Material = NewEffectMaterial(blurShader.Get(), MorvaEngine::HideFlags::DontSave);
    return m_Material.Get();
}

// The material is shared, so disabling one BlurEffect takes it from the others too; the next one
// to draw rebuilds it through get_material, from its own blurShader.
void BlurEffect::OnDisable() {
    if (managed::IsAlive(m_Material.Get())) MorvaEngine::Object::DestroyImmediate(m_Material.Get());
}

void BlurEffect::Start() {
    if (!MorvaEngine::SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // The shader reference is tested first, so that no material is built from an absent shader.
    if (!blurShader || !get_material()->get_shader()->get_isSupported()) set_enabled(false);
}

void BlurEffect::FourTapCone(RenderTexture* source, RenderTexture* dest, int32_t iteration) {
    // The offset grows with each pass: with blurSpread 0.6, passes 0, 1 and 2 sample 0.5, 1.1 and
    // 1.7 texels out on both axes.
    const float off = 0.5f + float(iteration) * blurSpread;
    Graphics::BlitMultiTap(source, dest, get_material(),
                           BlurTaps(Vector2{-off, -off}, Vector2{-off, off}, Vector2{off, off}, Vector2{off, -off}));
}

// With an exact 4:1 reduction, a target pixel's centre falls on a corner between source texels.
// Taps one texel out diagonally then land on the corners of four 2x2 groups, so with bilinear
// filtering they cover the whole 4x4 block.
void BlurEffect::DownSample4x(RenderTexture* source, RenderTexture* dest) {
    Graphics::BlitMultiTap(source, dest, get_material(),
                           BlurTaps(Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, 1}, Vector2{1, -1}));
}

void BlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    const managed::Ref<RenderTexture> src(source);
    const int32_t w4 = EffectSizes::Divided(src->get_width(), 4);
    const int32_t h4 = EffectSizes::Divided(src->get_height(), 4);
    RenderTexture* buffer = RenderTexture::GetTemporary(w4, h4, 0);
    DownSample4x(source, buffer);
    // With iterations at 0 or below no cone pass runs, and the frame shows just the downsampled
    // picture.
    for (int32_t i = 0; i < iterations; ++i) {
        RenderTexture* buffer2 = RenderTexture::GetTemporary(w4, h4, 0);
        FourTapCone(buffer, buffer2, i);
        // Released only after the pass has read it. The new texture then becomes the next input,
        // so at most two are held at a time and exactly one is left after the loop.
        RenderTexture::ReleaseTemporary(buffer);
        buffer = buffer2;
    }
    // This blit also stretches the small buffer back to the destination's size.
    Graphics::Blit(buffer, destination);
    RenderTexture::ReleaseTemporary(buffer);
}

// --- GlowEffect -------------------------------------------------------------------------------------

Material* GlowEffect::get_compositeMaterial() {
    // A destroyed material tests as absent, so this getter and the two below replace it when the
    // effect runs again after OnDisable.
    if (!m_CompositeMaterial)
        m_CompositeMaterial = NewEffectMaterial(compositeShader.Get(), MorvaEngine::HideFlags::HideAndDontSave);
    return m_CompositeMaterial.Get();
}

Material* GlowEffect::get_blurMaterial() {
    if (!m_BlurMaterial) m_BlurMaterial = NewEffectMaterial(blurShader.Get(), MorvaEngine::HideFlags::HideAndDontSave);
    return m_BlurMaterial.Get();
}

Material* GlowEffect::get_downsampleMaterial() {
    if (!m_DownsampleMaterial)
        m_DownsampleMaterial = NewEffectMaterial(downsampleShader.Get(), MorvaEngine::HideFlags::HideAndDontSave);
    return m_DownsampleMaterial.Get();
}

void GlowEffect::OnDisable() {
    if (m_CompositeMaterial) MorvaEngine::Object::DestroyImmediate(m_CompositeMaterial.Get());
    if (m_BlurMaterial) MorvaEngine::Object::DestroyImmediate(m_BlurMaterial.Get());
    if (m_DownsampleMaterial) MorvaEngine::Object::DestroyImmediate(m_DownsampleMaterial.Get());
}

void GlowEffect::Start() {
    if (!MorvaEngine::SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    if (!downsampleShader) {
        MorvaEngine::Debug::Log(MORVA_LITERAL("No downsample shader assigned! Disabling glow."));
        set_enabled(false);
        return;
    }
    // Each material is made (and its shader checked) in this order.
    if (!GlowShaderUsable(blurShader) || !get_blurMaterial()->get_shader()->get_isSupported()) set_enabled(false);
    // GlowShaderUsable comes first in the condition, so the getter is not reached with an absent
    // shader.
    if (!GlowShaderUsable(compositeShader) || !get_compositeMaterial()->get_shader()->get_isSupported())
        set_enabled(false);
    // The early return above has already ruled out an absent downsample shader, which leaves only
    // support to check.
    if (!get_downsampleMaterial()->get_shader()->get_isSupported()) set_enabled(false);
}

void GlowEffect::FourTapCone(RenderTexture* source, RenderTexture* dest, int32_t iteration) {
    const float off = 0.5f + float(iteration) * blurSpread;
    Graphics::BlitMultiTap(source, dest, get_blurMaterial(),
                           BlurTaps(Vector2{off, off}, Vector2{-off, off}, Vector2{off, -off}, Vector2{-off, -off}));
}

void GlowEffect::DownSample4x(RenderTexture* source, RenderTexture* dest) {
    Material* mat = get_downsampleMaterial();
    // Only the alpha is scaled: a tint alpha of 0.8 reaches the shader as 0.2, and the default of
    // 0 stays 0.
    mat->set_color(MorvaEngine::Color{glowTint.r, glowTint.g, glowTint.b, glowTint.a * 0.25f});
    Graphics::Blit(source, dest, mat);
}

void GlowEffect::BlitGlow(RenderTexture* source, RenderTexture* dest) {
    Material* mat = get_compositeMaterial();
    // Intensity above 1 can't be expressed here: 0.6 passes through, 1.5 becomes 1. OnRenderImage
    // puts the excess into the blur colour instead.
    mat->set_color(MorvaEngine::Color{1, 1, 1, Mathf::Clamp01(glowIntensity)});
    Graphics::Blit(source, dest, mat);
}

void GlowEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // The clamped values are written back to the fields, and must be in range before the colour
    // and loop below use them. At the limits, 30 passes with spread 1, the last cone samples 29.5
    // texels out.
    glowIntensity = Mathf::Clamp(glowIntensity, 0.0f, 10.0f);
    blurIterations = Mathf::Clamp(blurIterations, 0, 30);
    blurSpread = Mathf::Clamp(blurSpread, 0.5f, 1.0f);
    const managed::Ref<RenderTexture> src(source);
    const int32_t w4 = EffectSizes::Divided(src->get_width(), 4);
    const int32_t h4 = EffectSizes::Divided(src->get_height(), 4);
    RenderTexture* buffer = RenderTexture::GetTemporary(w4, h4, 0);
    DownSample4x(source, buffer);
    // Takes up the intensity beyond 1: 1.5 gives 0.125 and so a blur alpha of 0.375, 1 or less
    // gives 0.25, and 5 or more gives the maximum of 1.25.
    const float extra = Mathf::Clamp01((glowIntensity - 1.0f) * 0.25f);
    // Set once before the loop, since FourTapCone leaves the colour alone and all passes share it.
    // With no blur passes this value has no effect.
    get_blurMaterial()->set_color(MorvaEngine::Color{1, 1, 1, 0.25f + extra});
    for (int32_t i = 0; i < blurIterations; ++i) {
        RenderTexture* buffer2 = RenderTexture::GetTemporary(w4, h4, 0);
        FourTapCone(buffer, buffer2, i);
        RenderTexture::ReleaseTemporary(buffer);
        buffer = buffer2;
    }
    // The untouched frame has to go down first; the glow is then drawn on top, and the reverse
    // order would overwrite it.
    Graphics::Blit(source, destination);
    BlitGlow(buffer, destination);
    RenderTexture::ReleaseTemporary(buffer);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(BlurEffect) {
    using namespace managed;
    MORVA_FIELD(iterations);
    MORVA_FIELD(blurSpread);
    MORVA_FIELD(blurShader);
    // Bound as private although the C++ class declares it public.
    MORVA_STATIC_FIELD(m_Material, FieldAttr::Private);
    MORVA_GETTER(material);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Start);
    MORVA_METHOD(FourTapCone);
    MORVA_METHOD(DownSample4x);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(GlowEffect) {
    using namespace managed;
    MORVA_FIELD(glowIntensity);
    MORVA_FIELD(blurIterations);
    MORVA_FIELD(blurSpread);
    MORVA_FIELD(glowTint);
    MORVA_FIELD(compositeShader);
    MORVA_FIELD(blurShader);
    MORVA_FIELD(downsampleShader);
    MORVA_FIELD(m_CompositeMaterial, FieldAttr::Private);
    MORVA_FIELD(m_BlurMaterial, FieldAttr::Private);
    MORVA_FIELD(m_DownsampleMaterial, FieldAttr::Private);
    // Getters are bound under the method's name without its get_ prefix.
    MORVA_GETTER(compositeMaterial);
    MORVA_GETTER(blurMaterial);
    MORVA_GETTER(downsampleMaterial);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Start);
    MORVA_METHOD(FourTapCone);
    MORVA_METHOD(DownSample4x);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(BlitGlow);
}

}  // namespace Vantor
