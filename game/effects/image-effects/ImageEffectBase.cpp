/*
 * Supplies the common life cycle of the single-blit effects and their drawing. Start decides
 * whether the component stays on, and from then on each OnRenderImage fetches the material through
 * get_material, writes its parameters and blits source to destination. The twirl and vortex
 * effects hand that work to ImageEffects::RenderDistortion, which needs no instance and keeps no
 * state. The derived effects add only their settings and OnRenderImage, so shader checks and
 * material clean-up stay in the base.
 */
#include "game/effects/image-effects/ImageEffectBase.h"

#include "game/effects/EffectMaterials.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::RenderTexture;

// --- ImageEffectBase --------------------------------------------------------------------------------

void ImageEffectBase::Start() {
    if (!MorvaEngine::SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // Asks the shader itself, so a component that gets switched off here has not built a material
    // for the check.
    if (!shader || !shader->get_isSupported()) set_enabled(false);
}

Material* ImageEffectBase::get_material() {
    // Only the material is tested: a shader assigned after the first read takes effect once the
    // old material has been destroyed.
    if (!m_Material) {
        m_Material = NewEffectMaterial(shader.Get(), MorvaEngine::HideFlags::HideAndDontSave);
    }
    return m_Material.Get();
}

void ImageEffectBase::OnDisable() {
    // The field keeps the destroyed material, which counts as absent from now on.
    if (m_Material) MorvaEngine::Object::DestroyImmediate(m_Material.Get());
}

// --- ImageEffects -----------------------------------------------------------------------------------

void ImageEffects::RenderDistortion(Material* material, RenderTexture* source, RenderTexture* destination, float angle,
                                    MorvaEngine::Vector2 center, MorvaEngine::Vector2 radius) {
    const managed::Ref<RenderTexture> src(source);
    // A negative texel height marks the flipped source. For a centre at y 0.3 and an angle of 50,
    // the flip gives 0.7 and -50; the radius is an extent and stays as it is. Both parameters are
    // copies, so the effect's own fields don't change from frame to frame.
    if (src->get_texelSize().y < 0.0f) {
        center.y = 1.0f - center.y;
        angle = -angle;
    }
    const managed::Ref<Material> mat(material);
    // Built after the flip, so that the matrix and _Angle below describe the same turn. Euler
    // takes the angle in degrees, about the z axis.
    const MorvaEngine::Matrix4x4 rotation =
        MorvaEngine::Matrix4x4::TRS(MorvaEngine::Vector3::get_zero(), MorvaEngine::Quaternion::Euler(0.0f, 0.0f, angle),
                                    MorvaEngine::Vector3::get_one());
    mat->SetMatrix(MORVA_LITERAL("_RotationMatrix"), rotation);
    // Packs two pairs into one vector: centre in x and y, radius in z and w.
    mat->SetVector(MORVA_LITERAL("_CenterRadius"), MorvaEngine::Vector4{center.x, center.y, radius.x, radius.y});
    // Converts degrees to radians: 50 becomes about 0.873.
    mat->SetFloat(MORVA_LITERAL("_Angle"), angle * 0.017453292f);
    Graphics::Blit(source, destination, material);
}

void ImageEffects::Blit(RenderTexture* source, RenderTexture* dest) { Graphics::Blit(source, dest); }

// Takes the material first, whereas Graphics::Blit takes it last.
void ImageEffects::BlitWithMaterial(Material* material, RenderTexture* source, RenderTexture* dest) {
    Graphics::Blit(source, dest, material);
}

// --- The single-pass effects ------------------------------------------------------------------------

void ColorCorrectionEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    Material* mat = get_material();
    // Set again on every frame, so a ramp swapped at run time shows in the next one.
    mat->SetTexture(MORVA_LITERAL("_RampTex"), textureRamp.Get());
    Graphics::Blit(source, destination, mat);
}

void GrayscaleEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    Material* mat = get_material();
    mat->SetTexture(MORVA_LITERAL("_RampTex"), textureRamp.Get());
    mat->SetFloat(MORVA_LITERAL("_RampOffset"), rampOffset);
    Graphics::Blit(source, destination, mat);
}

void SepiaToneEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    Graphics::Blit(source, destination, get_material());
}

// Differs from VortexEffect only in its default radius and in the shader assigned to it; the
// drawing code is the same.
void TwirlEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    ImageEffects::RenderDistortion(get_material(), source, destination, angle, center, radius);
}

void VortexEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    ImageEffects::RenderDistortion(get_material(), source, destination, angle, center, radius);
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(ImageEffectBase) {
    using namespace managed;
    MORVA_FIELD(shader);
    MORVA_FIELD(m_Material, FieldAttr::Private);
    // Bound as virtual to match the header, where derived effects may override both.
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(OnDisable, kVirtualMethod);
    MORVA_GETTER(material);
}

MORVA_BIND(ImageEffects) {
    MORVA_METHOD(RenderDistortion);
    MORVA_METHOD(Blit);
    MORVA_METHOD(BlitWithMaterial);
}

// The derived effects bind only what they add; shader and material are bound once, on
// ImageEffectBase.
MORVA_BIND(ColorCorrectionEffect) {
    MORVA_FIELD(textureRamp);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(GrayscaleEffect) {
    MORVA_FIELD(textureRamp);
    MORVA_FIELD(rampOffset);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(SepiaToneEffect) { MORVA_METHOD(OnRenderImage); }

MORVA_BIND(TwirlEffect) {
    MORVA_FIELD(radius);
    MORVA_FIELD(angle);
    MORVA_FIELD(center);
    MORVA_METHOD(OnRenderImage);
}

MORVA_BIND(VortexEffect) {
    MORVA_FIELD(radius);
    MORVA_FIELD(angle);
    MORVA_FIELD(center);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
