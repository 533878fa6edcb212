#pragma once
// Image effects that keep state across frames: accumulation motion blur (a running blend of the past
// frames) and the adaptive contrast stretch (the frame's luminance range, measured down to one texel and
// adapted over time in two alternating one-texel textures).

#include <cstdint>

#include "game/effects/image-effects/ImageEffectBase.h"
#include "platform/managed/Array.h"

namespace Vantor {

class MotionBlur : public ImageEffectBase {
    MORVA_CLASS("", MotionBlur, ImageEffectBase)
  public:
    float blurAmount = 0.8f;  // kept within 0..0.92
    bool extraBlur = false;

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::RenderTexture> accumTexture;
};

class ContrastStretchEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ContrastStretchEffect, MorvaEngine::MonoBehaviour)
  public:
    float adaptationSpeed = 0.02f;
    float limitMinimum = 0.2f;
    float limitMaximum = 0.6f;
    managed::Ref<MorvaEngine::Shader> shaderLum;
    managed::Ref<MorvaEngine::Shader> shaderReduce;
    managed::Ref<MorvaEngine::Shader> shaderAdapt;
    managed::Ref<MorvaEngine::Shader> shaderApply;

    MorvaEngine::Material* get_materialLum();
    MorvaEngine::Material* get_materialReduce();
    MorvaEngine::Material* get_materialAdapt();
    MorvaEngine::Material* get_materialApply();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void CalculateAdaptation(MorvaEngine::Texture* curTexture);

  private:
    managed::Array<MorvaEngine::RenderTexture*>* adaptRenderTex = managed::Array<MorvaEngine::RenderTexture*>::New(2);
    int32_t curAdaptIndex = 0;
    // A slot made since the last frame holds whatever the new texture holds; it is cleared to black
    // before its first read.
    bool clearNewSlots_ = false;
    managed::Ref<MorvaEngine::Material> m_materialLum;
    managed::Ref<MorvaEngine::Material> m_materialReduce;
    managed::Ref<MorvaEngine::Material> m_materialAdapt;
    managed::Ref<MorvaEngine::Material> m_materialApply;
};

}  // namespace Vantor
