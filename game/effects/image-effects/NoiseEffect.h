#pragma once
// Film grain and scratches over the frame: a grain texture at a random offset every frame and a scratch
// texture whose offset jumps a few times a second, each at a random intensity within set limits.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Material;
class RenderTexture;
class Shader;
class Texture;
}  // namespace MorvaEngine

namespace Vantor {

class NoiseEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", NoiseEffect, MorvaEngine::MonoBehaviour)
  public:
    bool monochrome = true;
    float grainIntensityMin = 0.1f;     // 0..5
    float grainIntensityMax = 0.2f;     // 0..5
    float grainSize = 2.0f;             // 0.1..50, screen pixels per grain texel
    float scratchIntensityMin = 0.05f;  // 0..5
    float scratchIntensityMax = 0.25f;  // 0..5
    float scratchFPS = 10.0f;           // 1..30
    float scratchJitter = 0.01f;        // 0..1
    managed::Ref<MorvaEngine::Texture> grainTexture;
    managed::Ref<MorvaEngine::Texture> scratchTexture;
    managed::Ref<MorvaEngine::Shader> shaderRGB;
    managed::Ref<MorvaEngine::Shader> shaderYUV;

    void Start();
    // The RGB material when monochrome or when the device cannot run the YUV shader.
    MorvaEngine::Material* get_material();
    void OnDisable();
    // Every field with a range clamped into it, in place.
    void SanitizeParameters();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    bool rgbFallback = false;
    managed::Ref<MorvaEngine::Material> m_MaterialRGB;
    managed::Ref<MorvaEngine::Material> m_MaterialYUV;
    float scratchTimeLeft = 0;
    float scratchX = 0;
    float scratchY = 0;
};

}  // namespace Vantor
