/*
 * Computes ambient occlusion into a reduced target, blurs it if asked, and composites it over the
 * frame with one material whose passes are chosen by number. Start sets m_Supported after checking
 * the device and the pass count, and OnRenderImage draws nothing until that has happened. OnEnable
 * asks the camera for its depth and normals. The blur and composite passes read their input from
 * the _SSAO texture slot, so it is set again before each of those blits.
 */
#include "game/effects/image-effects/SSAOEffect.h"

#include "game/effects/EffectMaterials.h"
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
using MorvaEngine::Vector4;

namespace {
bool SSAOShaderUsable(const managed::Ref<MorvaEngine::Shader>& shader) { return shader && shader->get_isSupported(); }
}  // namespace

// The result can be null, so a caller has to check the shader first, as CreateMaterials does,
// before using the material.
Material* SSAOEffect::CreateMaterial(MorvaEngine::Shader* shader) {
    if (!managed::IsAlive(shader)) return nullptr;
    return NewEffectMaterial(shader, MorvaEngine::HideFlags::HideAndDontSave);
}

void SSAOEffect::DestroyMaterial(Material* mat) {
    if (managed::IsAlive(mat)) MorvaEngine::Object::DestroyImmediate(mat);
}

void SSAOEffect::OnDisable() { DestroyMaterial(m_SSAOMaterial.Get()); }

void SSAOEffect::Start() {
    if (MorvaEngine::SystemInfo::get_supportsImageEffects() &&
        MorvaEngine::SystemInfo::SupportsRenderTextureFormat(MorvaEngine::RenderTextureFormat::Depth)) {
        CreateMaterials();
        // OnRenderImage addresses passes 0 to 4 directly, so a shader with any other number of
        // passes is refused.
        if (m_SSAOMaterial && m_SSAOMaterial->get_passCount() == 5) {
            m_Supported = true;
            return;
        }
    }
    m_Supported = false;
    set_enabled(false);
}

void SSAOEffect::OnEnable() {
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    // The flag is OR-ed into the current mode so that depth textures already requested on this
    // camera stay requested.
    cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
        int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::DepthNormals)));
}

void SSAOEffect::CreateMaterials() {
    if (!m_SSAOMaterial && SSAOShaderUsable(m_SSAOShader)) {
        m_SSAOMaterial = CreateMaterial(m_SSAOShader.Get());
        // The random texture is handed over only when the material is made; assigning another one
        // later does not reach an existing material.
        m_SSAOMaterial->SetTexture(MORVA_LITERAL("_RandomTexture"), m_RandomTexture.Get());
    }
}

void SSAOEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!m_Supported || !SSAOShaderUsable(m_SSAOShader)) {
        set_enabled(false);
        return;
    }
    // Repeated each frame because OnDisable destroys the material that Start made; with a material
    // present it does nothing.
    CreateMaterials();
    m_Downsampling = Mathf::Clamp(m_Downsampling, 1, 6);
    m_Radius = Mathf::Clamp(m_Radius, 0.05f, 1.0f);
    m_MinZ = Mathf::Clamp(m_MinZ, 0.00001f, 0.5f);
    m_OcclusionIntensity = Mathf::Clamp(m_OcclusionIntensity, 0.5f, 4.0f);
    m_OcclusionAttenuation = Mathf::Clamp(m_OcclusionAttenuation, 0.2f, 2.0f);
    m_Blur = Mathf::Clamp(m_Blur, 0, 4);

    const managed::Ref<RenderTexture> src(source);
    const int32_t width = src->get_width(), height = src->get_height();
    RenderTexture* rtAO = RenderTexture::GetTemporary(EffectSizes::Divided(width, m_Downsampling),
                                                      EffectSizes::Divided(height, m_Downsampling), 0);
    const managed::Ref<MorvaEngine::Camera> cam(get_camera());
    const float far = cam->get_farClipPlane();
    // Half the height of the far plane: the field of view goes from degrees to radians and is
    // halved. At 60 degrees and a far plane of 1000, y is about 577, and an aspect of 16:9 makes x
    // about 1026.
    const float y = Mathf::Tan(cam->get_fieldOfView() * 0.017453292f * 0.5f) * far;
    const float x = y * cam->get_aspect();
    Material* mat = m_SSAOMaterial.Get();
    mat->SetVector(MORVA_LITERAL("_FarCorner"), Vector4{x, y, far, 0.0f});
    // A size of 1 stands in for a missing random texture and keeps the division below valid. A
    // 960-wide occlusion target with a 64-wide texture gives a scale of 15.
    int32_t noiseWidth = 1, noiseHeight = 1;
    if (m_RandomTexture) {
        noiseWidth = m_RandomTexture->get_width();
        noiseHeight = m_RandomTexture->get_height();
    }
    mat->SetVector(MORVA_LITERAL("_NoiseScale"), Vector4{float(rtAO->get_width()) / float(noiseWidth),
                                                         float(rtAO->get_height()) / float(noiseHeight), 0.0f, 0.0f});
    // Attenuation is sent as its inverse; its clamp to 0.2..2 keeps that between 0.5 and 5.
    mat->SetVector(MORVA_LITERAL("_Params"),
                   Vector4{m_Radius, m_MinZ, 1.0f / m_OcclusionAttenuation, m_OcclusionIntensity});
    const bool doBlur = m_Blur > 0;
    // The enum value is the pass number, so Medium runs pass 1. The frame is handed in as source
    // only when no blur follows.
    Graphics::Blit(doBlur ? nullptr : source, rtAO, mat, int32_t(m_SampleCount));
    if (doBlur) {
        RenderTexture* rtBlurX = RenderTexture::GetTemporary(width, height, 0);
        // Offsets are fractions of the frame: a blur of 2 on a width of 1920 steps 2 / 1920
        // horizontally. The second blit does the same vertically, reading the first one's output.
        mat->SetVector(MORVA_LITERAL("_TexelOffsetScale"), Vector4{float(m_Blur) / float(width), 0.0f, 0.0f, 0.0f});
        mat->SetTexture(MORVA_LITERAL("_SSAO"), rtAO);
        Graphics::Blit(nullptr, rtBlurX, mat, 3);
        // The horizontal blit has read the reduced target by now, so it can go back before the
        // next temporary is requested.
        RenderTexture::ReleaseTemporary(rtAO);
        RenderTexture* rtBlurY = RenderTexture::GetTemporary(width, height, 0);
        mat->SetVector(MORVA_LITERAL("_TexelOffsetScale"), Vector4{0.0f, float(m_Blur) / float(height), 0.0f, 0.0f});
        mat->SetTexture(MORVA_LITERAL("_SSAO"), rtBlurX);
        Graphics::Blit(source, rtBlurY, mat, 3);
        RenderTexture::ReleaseTemporary(rtBlurX);
        // rtAO now names the blurred result, so the composite and the final release work the same
        // with or without blur.
        rtAO = rtBlurY;
    }
    mat->SetTexture(MORVA_LITERAL("_SSAO"), rtAO);
    Graphics::Blit(source, destination, mat, 4);
    RenderTexture::ReleaseTemporary(rtAO);
}

MORVA_BIND(SSAOEffect) {
    using namespace managed;
    MORVA_FIELD(m_Radius);
    MORVA_FIELD(m_SampleCount);
    MORVA_FIELD(m_OcclusionIntensity);
    MORVA_FIELD(m_Blur);
    MORVA_FIELD(m_Downsampling);
    MORVA_FIELD(m_OcclusionAttenuation);
    MORVA_FIELD(m_MinZ);
    MORVA_FIELD(m_SSAOShader);
    MORVA_FIELD(m_SSAOMaterial, FieldAttr::Private);
    MORVA_FIELD(m_RandomTexture);
    MORVA_FIELD(m_Supported, FieldAttr::Private);
    MORVA_METHOD(CreateMaterial);
    MORVA_METHOD(DestroyMaterial);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(CreateMaterials);
}

}  // namespace Vantor
