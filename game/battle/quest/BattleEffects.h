#pragma once
// Small components of the quest battle's looks and camera: the constraint that keeps the moving character
// inside the follow camera's view (and reports the edge it touches), the line-renderer effects of dashes,
// sparks and slashes, the bobbing target guide, the shader re-resolver and the blinking renderer.
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace MorvaEngine {
class AnimationCurve;
class Camera;
class RenderTexture;
class Gradient;
class LineRenderer;
class ParticleSystem;
class Renderer;
class Shader;
class SkinnedMeshRenderer;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Utils {

// The screen edges a character can leave a block by.
enum class MapJumpDirection : int32_t { Left = 0, Right = 1, Bottom = 2, Top = 3 };
MORVA_ENUM("Vantor.Games.QuestBattle.Utils", MapJumpDirection, Left, Right, Bottom, Top)

class CharacterInsideCamera : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", CharacterInsideCamera, System::Object)
  public:
    static constexpr float WidthMargin = 0.05f;
    static constexpr float BottomMargin = 0.05f;
    static constexpr float TopMargin = 0.1f;

    // Clamps the character to the follow camera's view edges it moves against (edge order left, right,
    // bottom, top; an x clamped by the first two is carried into the last two), reports each such edge and
    // hands the rest of the velocity to its rigid body.
    static void ConstraintInsideCamera(MorvaEngine::Transform* t, MorvaEngine::Vector3 velocity);
    // Where an edge report goes; the events manager's map jump once it exists.
    static void ReportEdge(MapJumpDirection direction);
};

class ResetShader : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", ResetShader, MorvaEngine::MonoBehaviour)
  public:
    void Awake();

    System::String* shaderName = nullptr;
    managed::Ref<MorvaEngine::Shader> shader;
    managed::Ref<MorvaEngine::SkinnedMeshRenderer> skinnedMeshRenderer;
    managed::Ref<MorvaEngine::Renderer> renderer;
};

class Twinkle : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", Twinkle, MorvaEngine::MonoBehaviour)
  public:
    void Set(MorvaEngine::Transform* object, float delay, float length, float rate);
    void Update();

    System::Action* OnComplete = nullptr;
    float Length = 2.0f;
    float Rate = 0.2f;
    float Delay = 0;
    managed::Ref<MorvaEngine::Transform> Object;
    bool isVisible = true;
    float twinkleProgress = 0;
    float delayProgress = 0;
    float totalProgress = 0;
};

}  // namespace Vantor::Games::QuestBattle::Utils

namespace Vantor::Games::QuestBattle {

class DashLineEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", DashLineEffect, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Update();

    float lifeTime = 0.15f;
    float moveSpeed = 10.0f;
    managed::Ref<MorvaEngine::LineRenderer> lr;
};

class SparkLineEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", SparkLineEffect, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Update();

    float width = 1.0f;
    float length = 1.0f;
    float LifeTime = 0.3f;
    float LengthSpeed = 15.0f;
    managed::Ref<MorvaEngine::LineRenderer> lr;
};

class LineFxController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", LineFxController, MorvaEngine::MonoBehaviour)
  public:
    // The random factors multiply the current values: a second enable multiplies them again.
    void OnEnable();
    void Update();

    managed::Ref<MorvaEngine::LineRenderer> lr;
    float lifeTime = 1.0f;
    float progress = 0;
    float baseLength = 2.0f;
    float widthRate = 0.5f;
    managed::Ptr<MorvaEngine::AnimationCurve> widthCurve;
    managed::Ptr<MorvaEngine::AnimationCurve> lengthCurve;
    managed::Ptr<MorvaEngine::Gradient> gcolor;
};

class SlashFxController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", SlashFxController, MorvaEngine::MonoBehaviour)
  public:
    void OnEnable();
    void Update();

    managed::Ref<MorvaEngine::LineRenderer> lr;
    float duration = 1.0f;
    float progress = 0;
    managed::Ptr<MorvaEngine::AnimationCurve> widthCurve;
    managed::Ptr<MorvaEngine::AnimationCurve> lengthCurve;
    managed::Ptr<MorvaEngine::Gradient> gcolor;
};

// A planar mirror: each time it is drawn, a reflection camera renders the view reflected in its plane into a
// small texture that becomes the mirror material's main texture.
class MirrorReflection : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", MirrorReflection, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void OnWillRenderObject();
    void OnDisable();
    // The texture and the hidden reflection camera, made once (the current camera does not change them).
    void CreateMirrorObjects(MorvaEngine::Camera* currentCamera);
    static void UpdateCameraModes(MorvaEngine::Camera* src, MorvaEngine::Camera* dest);

    int32_t TextureSize = 64;
    managed::Ref<MorvaEngine::Camera> reflectionCamera;
    managed::Ref<MorvaEngine::RenderTexture> reflectionTexture;
};

class PlayerTargetGuideController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", PlayerTargetGuideController, MorvaEngine::MonoBehaviour)
  public:
    // Ready 2 s after it starts (real time).
    void Start();
    void Update();
    // Nothing when the arrow's renderer already has that state.
    void set_active(bool on);
    // Places the guide over the target: the circle 0.2 above it, the arrow bobbing from 2.3 to 2.8 above it.
    void Place(MorvaEngine::Vector3 target);

    managed::Ref<MorvaEngine::LineRenderer> arrow;
    managed::Ref<MorvaEngine::ParticleSystem> circle;
    bool ready = false;

  private:
    void Ready() { ready = true; }
};

}  // namespace Vantor::Games::QuestBattle
