#pragma once
// The first set of camera image effects: the base that checks device and shader support and owns the
// effect's material, the static blit helpers, and the five effects that draw the frame through their
// material in one blit (ramp colour correction, greyscale, sepia, twirl and vortex).

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Material;
class RenderTexture;
class Shader;
class Texture;
}  // namespace MorvaEngine

namespace Vantor {

class ImageEffectBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ImageEffectBase, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Shader> shader;

    // Switches the component off on a device without image effects, or without (support for) the shader.
    virtual void Start();
    // Destroys the material at once; the next read of material makes a new one.
    virtual void OnDisable();
    // Made from shader on first use, hidden and never saved.
    MorvaEngine::Material* get_material();

  private:
    managed::Ref<MorvaEngine::Material> m_Material;
};

class ImageEffects : public System::Object {
    MORVA_CLASS("", ImageEffects, System::Object)
  public:
    // One blit of a twirl-type distortion; a source stored upside down mirrors the centre and the angle.
    static void RenderDistortion(MorvaEngine::Material* material, MorvaEngine::RenderTexture* source,
                                 MorvaEngine::RenderTexture* destination, float angle, MorvaEngine::Vector2 center,
                                 MorvaEngine::Vector2 radius);
    static void Blit(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest);
    static void BlitWithMaterial(MorvaEngine::Material* material, MorvaEngine::RenderTexture* source,
                                 MorvaEngine::RenderTexture* dest);
};

// Each colour channel looked up in its own channel of the ramp.
class ColorCorrectionEffect : public ImageEffectBase {
    MORVA_CLASS("", ColorCorrectionEffect, ImageEffectBase)
  public:
    managed::Ref<MorvaEngine::Texture> textureRamp;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

// The frame's luminance, shifted by rampOffset, looked up in the ramp.
class GrayscaleEffect : public ImageEffectBase {
    MORVA_CLASS("", GrayscaleEffect, ImageEffectBase)
  public:
    managed::Ref<MorvaEngine::Texture> textureRamp;
    float rampOffset = 0;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

class SepiaToneEffect : public ImageEffectBase {
    MORVA_CLASS("", SepiaToneEffect, ImageEffectBase)
  public:
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

class TwirlEffect : public ImageEffectBase {
    MORVA_CLASS("", TwirlEffect, ImageEffectBase)
  public:
    MorvaEngine::Vector2 radius{0.3f, 0.3f};
    float angle = 50;  // degrees
    MorvaEngine::Vector2 center{0.5f, 0.5f};
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

class VortexEffect : public ImageEffectBase {
    MORVA_CLASS("", VortexEffect, ImageEffectBase)
  public:
    MorvaEngine::Vector2 radius{0.4f, 0.4f};
    float angle = 50;  // degrees
    MorvaEngine::Vector2 center{0.5f, 0.5f};
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
};

}  // namespace Vantor
