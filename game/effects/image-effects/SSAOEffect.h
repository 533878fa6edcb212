#pragma once
// Screen-space ambient occlusion: the camera's depth-and-normals texture sampled around each pixel at a
// reduced resolution (five-pass shader: three occlusion passes by sample count, a one-axis blur, the
// composite), optionally blurred along both axes at full size, and multiplied over the frame.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Material;
class RenderTexture;
class Shader;
class Texture2D;
}  // namespace MorvaEngine

namespace Vantor {

// The sample count, also the pass that computes the occlusion.
enum class SSAOEffectSSAOSamples : int32_t { Low = 0, Medium = 1, High = 2 };
MORVA_ENUM_NAMED("", SSAOEffectSSAOSamples, "SSAOEffect/SSAOSamples", Low, Medium, High)

class SSAOEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SSAOEffect, MorvaEngine::MonoBehaviour)
  public:
    using SSAOSamples = SSAOEffectSSAOSamples;

    float m_Radius = 0.4f;  // 0.05..1
    SSAOSamples m_SampleCount = SSAOSamples::Medium;
    float m_OcclusionIntensity = 1.5f;    // 0.5..4
    int32_t m_Blur = 2;                   // 0..4 source texels; 0 is no blur
    int32_t m_Downsampling = 2;           // 1..6
    float m_OcclusionAttenuation = 1.0f;  // 0.2..2
    float m_MinZ = 0.01f;                 // 0.00001..0.5
    managed::Ref<MorvaEngine::Shader> m_SSAOShader;
    managed::Ref<MorvaEngine::Texture2D> m_RandomTexture;

    // None for an absent shader, else a new hidden material of it.
    static MorvaEngine::Material* CreateMaterial(MorvaEngine::Shader* shader);
    static void DestroyMaterial(MorvaEngine::Material* mat);
    void OnDisable();
    void Start();
    void OnEnable();
    void CreateMaterials();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> m_SSAOMaterial;
    bool m_Supported = false;
};

}  // namespace Vantor
