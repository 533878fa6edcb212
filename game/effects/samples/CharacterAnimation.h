#pragma once
// Animation blenders of the sample characters on the legacy layered animation component: the player's
// directional moves chosen from its measured motion, idle and turn-on-the-spot, the additive shooting
// layer and the lower-body twist; the mech's walk and turn clips; the spider's four directional clips
// with its wake and sleep transitions; the footstep sound; and the two slider harnesses.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Animation;
class AnimationClip;
class AnimationState;
class AudioSource;
class Collision;
class PhysicMaterial;
class Rigidbody;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class MovementMotor;
class SignalSender;

// One directional move clip and the velocity (character space) it was made for.
class MoveAnimation : public System::Object {
    MORVA_CLASS("", MoveAnimation, System::Object)
  public:
    managed::Ref<MorvaEngine::AnimationClip> clip;
    MorvaEngine::Vector3 velocity{0, 0, 0};
    float weight = 0;          // kept for the scene
    bool currentBest = false;  // kept for the scene
    float speed = 0;           // derived
    float angle = 0;           // derived, degrees

    void Init();
};

class PlayerAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PlayerAnimation, MorvaEngine::MonoBehaviour)
  public:
    PlayerAnimation();

    managed::Ref<MorvaEngine::Rigidbody> rigid;
    managed::Ref<MorvaEngine::Transform> rootBone;
    managed::Ref<MorvaEngine::Transform> upperBodyBone;
    float maxIdleSpeed = 0.5f;
    float minWalkSpeed = 2;
    managed::Ref<MorvaEngine::AnimationClip> idle;
    managed::Ref<MorvaEngine::AnimationClip> turn;
    managed::Ref<MorvaEngine::AnimationClip> shootAdditive;
    managed::Array<MoveAnimation*>* moveAnimations = nullptr;
    SignalSender* footstepSignals = nullptr;
    managed::Ref<MorvaEngine::Animation> animationComponent;

    // Not serialized.
    managed::Ref<MorvaEngine::Transform> tr;
    MorvaEngine::Vector3 lastPosition{0, 0, 0};
    MorvaEngine::Vector3 velocity{0, 0, 0};
    MorvaEngine::Vector3 localVelocity{0, 0, 0};
    float speed = 0;
    float angle = 0;
    float lowerBodyDeltaAngle = 0;
    float idleWeight = 0;
    MorvaEngine::Vector3 lowerBodyForwardTarget{0, 0, 1};
    MorvaEngine::Vector3 lowerBodyForward{0, 0, 1};
    MoveAnimation* bestAnimation = nullptr;
    float lastFootstepTime = 0;
    float lastAnimTime = 0;

    void Main() {}
    void Awake();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void OnStartFire();
    void OnStopFire();
    // Degrees: 0 along +z, 90 along +x.
    static float HorizontalAngle(MorvaEngine::Vector3 direction);
};

enum class FootType : int32_t { Player = 0, Mech = 1, Spider = 2 };
MORVA_ENUM("", FootType, Player, Mech, Spider)

class FootstepHandler : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", FootstepHandler, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::AudioSource> audioSource;
    FootType footType = FootType::Player;
    managed::Ref<MorvaEngine::PhysicMaterial> physicMaterial;  // not serialized: the surface last touched

    void Main() {}
    void OnCollisionEnter(MorvaEngine::Collision* collision);
    // The step is requested with no clip: no selection of clips by surface and foot exists, so it is silent.
    void OnFootstep();
};

class MechAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", MechAnimation, MorvaEngine::MonoBehaviour)
  public:
    MechAnimation();

    managed::Ref<MorvaEngine::Rigidbody> rigid;
    managed::Ref<MorvaEngine::AnimationClip> idle;
    managed::Ref<MorvaEngine::AnimationClip> walk;
    managed::Ref<MorvaEngine::AnimationClip> turnLeft;
    managed::Ref<MorvaEngine::AnimationClip> turnRight;
    SignalSender* footstepSignals = nullptr;
    // Not serialized.
    managed::Ref<MorvaEngine::Transform> tr;
    float lastFootstepTime = 0;
    float lastAnimTime = 0;

    void Main() {}
    void OnEnable();
    void FixedUpdate();
};

class MechAnimationTest : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", MechAnimationTest, MorvaEngine::MonoBehaviour)
  public:
    MechAnimationTest();

    float turning = 0;     // -1 to 1
    float walking = 0;     // 0 to 1
    float turnOffset = 0;  // seconds, -0.5 to 0.5
    managed::Ref<MorvaEngine::Rigidbody> rigid;
    managed::Ref<MorvaEngine::AnimationClip> idle;
    managed::Ref<MorvaEngine::AnimationClip> walk;
    managed::Ref<MorvaEngine::AnimationClip> turnLeft;
    managed::Ref<MorvaEngine::AnimationClip> turnRight;
    SignalSender* footstepSignals = nullptr;  // not used

    void Main() {}
    void OnEnable();
    void FixedUpdate();
    void OnGUI();
    // What a slider change does to the other value: walking + |turning| stays at most 1.
    void WalkingChanged();
    void TurningChanged();
};

class SpiderAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpiderAnimation, MorvaEngine::MonoBehaviour)
  public:
    SpiderAnimation();

    managed::Ref<MovementMotor> motor;
    managed::Ref<MorvaEngine::AnimationClip> activateAnim;
    managed::Ref<MorvaEngine::AnimationClip> forwardAnim;
    managed::Ref<MorvaEngine::AnimationClip> backAnim;
    managed::Ref<MorvaEngine::AnimationClip> leftAnim;
    managed::Ref<MorvaEngine::AnimationClip> rightAnim;
    managed::Ref<MorvaEngine::AudioSource> audioSource;  // the skidding loop
    SignalSender* footstepSignals = nullptr;
    bool skiddingSounds = false;
    bool footstepSounds = false;
    // Not serialized.
    managed::Ref<MorvaEngine::Transform> tr;
    float lastFootstepTime = 0;
    float lastAnimTime = 0;

    void Main() {}
    void OnEnable();
    void OnDisable();
    void Update();
    static float HorizontalAngle(MorvaEngine::Vector3 direction);
    // The four directional weights (forward, right, back, left) for the angle a in degrees between the
    // facing and the movement, by quarter: in the quarter behind on the left, left keeps weight 1.
    static void SectorWeights(float a, float weights[4]);
};

class SpiderAnimationTest : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpiderAnimationTest, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Rigidbody> rigid;
    managed::Ref<MorvaEngine::AnimationClip> forwardAnim;
    managed::Ref<MorvaEngine::AnimationClip> backAnim;
    managed::Ref<MorvaEngine::AnimationClip> leftAnim;
    managed::Ref<MorvaEngine::AnimationClip> rightAnim;
    float walking = 0;                        // 0 to 1
    float angle = 0;                          // degrees, 0 to 360
    managed::Ref<MorvaEngine::Transform> tr;  // not serialized

    void Main() {}
    void OnEnable();
    void Update();
    void OnGUI();
    static float HorizontalAngle(MorvaEngine::Vector3 direction);
    // Within 10 degrees of a multiple of 45 the angle snaps to it.
    static float SnapAngle(float angle);
};

}  // namespace Vantor
