#pragma once
// The sample player's gun: one ray along the weapon per frame, hitscan automatic fire with purely visual
// pooled bullets, the animated laser line with its pointer on the hit surface, and the muzzle flash.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/physics/Physics.h"

namespace MorvaEngine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class PerFrameRaycast : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PerFrameRaycast, MorvaEngine::MonoBehaviour)
  public:
    MorvaEngine::RaycastHit hitInfo{};  // not serialized
    managed::Ref<MorvaEngine::Transform> tr;

    void Main() {}
    void Awake();
    void Update();
    // This frame's nearest hit along the forward axis; empty (no transform) when nothing was hit.
    MorvaEngine::RaycastHit GetHitInfo() { return hitInfo; }
};

class SimpleBullet : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SimpleBullet, MorvaEngine::MonoBehaviour)
  public:
    float speed = 10;
    float lifeTime = 0.5f;
    float dist = 10000;   // units left to fly
    float spawnTime = 0;  // not serialized
    managed::Ref<MorvaEngine::Transform> tr;

    void Main() {}
    void OnEnable();
    void Update();
};

class AutoFire : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AutoFire, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> bulletPrefab;
    managed::Ref<MorvaEngine::Transform> spawnPoint;
    float frequency = 10;
    float coneAngle = 1.5f;
    bool firing = false;
    float damagePerSecond = 20;
    float forcePerSecond = 20;
    float hitSoundVolume = 0.5f;  // not read
    managed::Ref<MorvaEngine::GameObject> muzzleFlashFront;
    float lastFireTime = -1;                // not serialized
    managed::Ref<PerFrameRaycast> raycast;  // not serialized

    void Main() {}
    void Awake();
    void Update();
    // Ignored while the game is paused (time scale 0).
    void OnStartFire();
    void OnStopFire();
};

class LaserScope : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", LaserScope, MorvaEngine::MonoBehaviour)
  public:
    float scrollSpeed = 0.5f;
    float pulseSpeed = 1.5f;
    float noiseSize = 1;
    float maxWidth = 0.5f;
    float minWidth = 0.2f;
    managed::Ref<MorvaEngine::GameObject> pointer;
    // Not serialized.
    managed::Ref<MorvaEngine::LineRenderer> lRenderer;
    float aniTime = 0;
    float aniDir = 1;
    managed::Ref<PerFrameRaycast> raycast;

    void Main() {}
    void Start();
    void Update();
    // Forever: drifts aniDir and minWidth at random moments.
    managed::Enumerator ChoseNewAnimationTargetCoroutine();
};

class MuzzleFlashAnimate : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", MuzzleFlashAnimate, MorvaEngine::MonoBehaviour)
  public:
    void Main() {}
    void Update();
};

}  // namespace Vantor
