#pragma once
// Blur and glow of the first image-effect set: both reduce the frame to a quarter of its width and height
// and run four-tap cone blurs of widening spread over it; the blur shows the result, the glow draws it,
// tinted, over the frame.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Material;
class RenderTexture;
class Shader;
}  // namespace MorvaEngine

namespace Vantor {

class BlurEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", BlurEffect, MorvaEngine::MonoBehaviour)
  public:
    int32_t iterations = 3;
    float blurSpread = 0.6f;
    managed::Ref<MorvaEngine::Shader> blurShader;
    // One material for every BlurEffect of the program, made from the first one's shader.
    static managed::StaticRoot<MorvaEngine::Material> m_Material;

    MorvaEngine::Material* get_material();
    void OnDisable();
    void Start();
    void FourTapCone(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest, int32_t iteration);
    void DownSample4x(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest);
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

class GlowEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", GlowEffect, MorvaEngine::MonoBehaviour)
  public:
    float glowIntensity = 1.5f;  // kept within 0..10
    int32_t blurIterations = 3;  // kept within 0..30
    float blurSpread = 0.7f;     // kept within 0.5..1
    MorvaEngine::Color glowTint{1, 1, 1, 0};
    managed::Ref<MorvaEngine::Shader> compositeShader;
    managed::Ref<MorvaEngine::Shader> blurShader;
    managed::Ref<MorvaEngine::Shader> downsampleShader;

    MorvaEngine::Material* get_compositeMaterial();
    MorvaEngine::Material* get_blurMaterial();
    MorvaEngine::Material* get_downsampleMaterial();
    void OnDisable();
    void Start();
    void FourTapCone(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest, int32_t iteration);
    void DownSample4x(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest);
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void BlitGlow(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest);

  private:
    managed::Ref<MorvaEngine::Material> m_CompositeMaterial;
    managed::Ref<MorvaEngine::Material> m_BlurMaterial;
    managed::Ref<MorvaEngine::Material> m_DownsampleMaterial;
};

}  // namespace Vantor
