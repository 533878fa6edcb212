#pragma once
// Effects and level props: the explosion sequencer that creates its parts after their delays and removes
// itself when the longest has played out, the glow decal that grows with the player's distance, the
// viewing-angle fade, the blinking self-illumination, the scrolling conveyor belt and the fan's data.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class ExplosionPart : public System::Object {
    MORVA_CLASS("", ExplosionPart, System::Object)
  public:
    managed::Ref<MorvaEngine::GameObject> gameObject;  // the part's prefab
    float delay = 0;
    bool hqOnly = false;  // kept for the scene
    float yOffset = 0;
};

class EffectSequencer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", EffectSequencer, MorvaEngine::MonoBehaviour)
  public:
    EffectSequencer();

    managed::Array<ExplosionPart*>* ambientEmitters = nullptr;
    managed::Array<ExplosionPart*>* explosionEmitters = nullptr;
    managed::Array<ExplosionPart*>* smokeEmitters = nullptr;
    managed::Array<ExplosionPart*>* miscSpecialEffects = nullptr;

    void Main() {}
    // Run as a coroutine by the engine.
    managed::Enumerator Start();
    managed::Enumerator InstantiateDelayed(ExplosionPart* go);

  private:
    // Starts each part and returns the longest emitter life among them (from `longest` on).
    float StartParts(managed::Array<ExplosionPart*>* parts, float longest);
};

class GlowPlane : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", GlowPlane, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Transform> playerTransform;
    MorvaEngine::Vector3 pos{0, 0, 0};    // not serialized
    MorvaEngine::Vector3 scale{0, 0, 0};  // not serialized
    float minGlow = 0.2f;
    float maxGlow = 0.5f;
    MorvaEngine::Color glowColor{1, 1, 1, 1};
    managed::Ref<MorvaEngine::Material> mat;  // not serialized

    void Main() {}
    void Start();
    void Update();
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnDrawGizmos();
    void OnDrawGizmosSelected();
};

class GlowPlaneAngleFade : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", GlowPlaneAngleFade, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Transform> cameraTransform;
    MorvaEngine::Color glowColor{0.5f, 0.5f, 0.5f, 1};
    float dot = 0.5f;  // not serialized

    void Main() {}
    void Start();
    void Update();
    void OnWillRenderObject();
};

class SelfIlluminationBlink : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SelfIlluminationBlink, MorvaEngine::MonoBehaviour)
  public:
    float blink = 0;

    void Main() {}
    void OnWillRenderObject();
    void Blink() { blink = 1 - blink; }
};

class conveyorBelt : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", conveyorBelt, MorvaEngine::MonoBehaviour)
  public:
    float scrollSpeed = 0.1f;
    managed::Ref<MorvaEngine::Material> mat;

    void Main() {}
    void Start();
    void Update();
    void OnBecameVisible();
    void OnBecameInvisible();
};

// Data only.
class FanRotate : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", FanRotate, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Mesh> thisMesh;
    managed::Array<MorvaEngine::Vector2>* uvs = nullptr;

    void Main() {}
};

}  // namespace Vantor
