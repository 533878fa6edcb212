#pragma once
// ViewportCamera moves its camera's picture by a fraction of the screen without changing its perspective;
// VisibleJudgmentItem keeps an object's children and collider off while its renderer is out of view;
// RenderFrontThanLiro lifts an object's materials in front of the interface; FastGlow adds a blurred glow
// of the camera's picture.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace MorvaEngine {
class Material;
class RenderTexture;
}  // namespace MorvaEngine

namespace Vantor::Common {

class ViewportCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", ViewportCamera, MorvaEngine::MonoBehaviour)
  public:
    void OnPreCull();

    MorvaEngine::Vector2 viewportOffset{0.0f, 0.0f};
};

}  // namespace Vantor::Common

class VisibleJudgmentItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", VisibleJudgmentItem, MorvaEngine::MonoBehaviour)
  public:
    // Only the outermost item acts: a nested or second one removes itself.
    void Awake();
    void OnBecameVisible() { SetVisible(true); }
    void OnBecameInvisible() { SetVisible(false); }
    void OnDrawGizmosSelected() {}

  private:
    void SetVisible(bool visible);
};

class RenderFrontThanLiro : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", RenderFrontThanLiro, MorvaEngine::MonoBehaviour)
  public:
    // Every renderer below, inactive ones too; a shared material changes for all its users.
    void Start();

    int32_t rQueue = 4000;
};

class FastGlow : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", FastGlow, MorvaEngine::MonoBehaviour)
  public:
    enum class Mode : int32_t { Default = 0, Blur = 1, None = 2 };

    FastGlow();
    void Start();
    void Update() {}
    // Off, without a material or on a device that cannot run the shader: a plain copy.
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

    managed::Ref<MorvaEngine::Material> material;
    System::String* shaderFilepath = nullptr;
    Mode renderMode = Mode::Default;
    MorvaEngine::Color blurColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t sampleDistance = 1;
    float sampleRate = 0.4f;
    float glowPower = 0.1f;
    float downSampleRate = 0.25f;
    int32_t blurCount = 1;
};
MORVA_ENUM_NAMED("", FastGlow::Mode, "FastGlow/Mode", Default, Blur, None)
