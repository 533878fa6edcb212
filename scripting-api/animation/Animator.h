#pragma once
// The managed state-machine animator: the Animator component, its state and transition records,
// clip-and-weight pairs and the humanoid bone records, and the controller asset it binds.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class AnimationClip;

enum class AnimatorCullingMode : int32_t { AlwaysAnimate = 0, BasedOnRenderers = 1 };
MORVA_ENUM("MorvaEngine", AnimatorCullingMode, AlwaysAnimate, BasedOnRenderers)

enum class AnimatorUpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
MORVA_ENUM("MorvaEngine", AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)

// The controller asset an animator binds.
class RuntimeAnimatorController : public Object {
    MORVA_CLASS("MorvaEngine", RuntimeAnimatorController, Object)
};

// The current or next state of a layer; all zero outside a transition for the next state.
struct AnimatorStateInfo {
    MORVA_VALUE_TYPE("MorvaEngine", AnimatorStateInfo)
  public:
    int32_t m_Name;
    int32_t m_Path;
    float m_NormalizedTime;
    float m_Length;
    int32_t m_Tag;
    int32_t m_Loop;

    // By the state's name or its full path.
    bool IsName(System::String* name) const;
    bool IsTag(System::String* tag) const;
    // The full-path hash.
    int32_t get_nameHash() const { return m_Path; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    int32_t get_tagHash() const { return m_Tag; }
    bool get_loop() const { return m_Loop != 0; }
};

struct AnimatorTransitionInfo {
    MORVA_VALUE_TYPE("MorvaEngine", AnimatorTransitionInfo)
  public:
    int32_t m_Name;
    int32_t m_UserName;
    float m_NormalizedTime;

    bool IsName(System::String* name) const;
    bool IsUserName(System::String* name) const;
    int32_t get_nameHash() const { return m_Name; }
    int32_t get_userNameHash() const { return m_UserName; }
    float get_normalizedTime() const { return m_NormalizedTime; }
};

// A clip and its weight; instance ID 0 stands for no clip.
struct AnimationInfo {
    MORVA_VALUE_TYPE("MorvaEngine", AnimationInfo)
  public:
    int32_t m_ClipInstanceID;
    float m_Weight;

    // Null for instance ID 0 without asking the engine.
    AnimationClip* get_clip() const;
    float get_weight() const { return m_Weight; }
    static AnimationClip* ClipInstanceToScriptingObject(int32_t instanceID);
};

struct HumanLimit {
    MORVA_VALUE_TYPE("MorvaEngine", HumanLimit)
  public:
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
};

struct HumanBone {
    MORVA_VALUE_TYPE("MorvaEngine", HumanBone)
  public:
    System::String* m_BoneName;
    System::String* m_HumanName;
    HumanLimit limit;

    System::String* get_boneName() const { return m_BoneName; }
    void set_boneName(System::String* value) { m_BoneName = value; }
    System::String* get_humanName() const { return m_HumanName; }
    void set_humanName(System::String* value) { m_HumanName = value; }
};

struct SkeletonBone {
    MORVA_VALUE_TYPE("MorvaEngine", SkeletonBone)
  public:
    System::String* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified;
};

class Animator : public Behaviour {
    MORVA_CLASS("MorvaEngine", Animator, Behaviour)
  public:
    static constexpr float kNegativeInfinity = -__builtin_huge_valf();

    float GetFloat(System::String* name) { return GetFloatString(name); }
    void SetFloat(System::String* name, float value) { SetFloatString(name, value); }
    bool GetBool(System::String* name) { return GetBoolString(name); }
    void SetBool(System::String* name, bool value) { SetBoolString(name, value); }
    bool GetBool(int32_t id) { return GetBoolID(id); }
    void SetBool(int32_t id, bool value) { SetBoolID(id, value); }
    int32_t GetInteger(System::String* name) { return GetIntegerString(name); }
    void SetInteger(System::String* name, int32_t value) { SetIntegerString(name, value); }
    void SetTrigger(System::String* name) { SetTriggerString(name); }
    void ResetTrigger(System::String* name) { ResetTriggerString(name); }

    void set_applyRootMotion(bool value);
    void set_updateMode(AnimatorUpdateMode value);
    float get_speed();
    void set_speed(float value);
    AnimatorCullingMode get_cullingMode();
    void set_cullingMode(AnimatorCullingMode value);
    RuntimeAnimatorController* get_runtimeAnimatorController();
    void set_runtimeAnimatorController(RuntimeAnimatorController* value);

    float GetLayerWeight(int32_t layerIndex);
    void SetLayerWeight(int32_t layerIndex, float weight);
    bool IsInTransition(int32_t layerIndex);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layerIndex);
    void Update(float deltaTime);

    // Layer -1 lets the animator find the state's layer; a normalized time of -infinity leaves a
    // layer already in that state alone, else starts the state at 0.
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    void Play(System::String* stateName, int32_t layer, float normalizedTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(System::String* stateName, int32_t layer) { Play(stateName, layer, kNegativeInfinity); }
    void Play(System::String* stateName) { Play(stateName, -1, kNegativeInfinity); }
    void CrossFade(int32_t stateNameHash, float transitionDuration, int32_t layer, float normalizedTime);
    void CrossFade(int32_t stateNameHash, float transitionDuration, int32_t layer) {
        CrossFade(stateNameHash, transitionDuration, layer, kNegativeInfinity);
    }
    void CrossFade(System::String* stateName, float transitionDuration, int32_t layer, float normalizedTime) {
        CrossFade(StringToHash(stateName), transitionDuration, layer, normalizedTime);
    }
    void CrossFade(System::String* stateName, float transitionDuration, int32_t layer) {
        CrossFade(stateName, transitionDuration, layer, kNegativeInfinity);
    }
    void CrossFade(System::String* stateName, float transitionDuration) {
        CrossFade(stateName, transitionDuration, -1, kNegativeInfinity);
    }
    void ForceStateNormalizedTime(float normalizedTime) { Play(0, 0, normalizedTime); }

    // CRC-32 of the UTF-8 name up to its first zero byte, as a signed int; null gives 0.
    static int32_t StringToHash(System::String* name);

    // Behind the parameter members above.
    void SetFloatString(System::String* name, float value);
    float GetFloatString(System::String* name);
    void SetBoolString(System::String* name, bool value);
    void SetBoolID(int32_t id, bool value);
    bool GetBoolString(System::String* name);
    bool GetBoolID(int32_t id);
    void SetIntegerString(System::String* name, int32_t value);
    int32_t GetIntegerString(System::String* name);
    void SetTriggerString(System::String* name);
    void ResetTriggerString(System::String* name);
};

// The animator classes of the engine image, in base-first order (after the animation classes).
void RegisterAnimatorApiClasses();

}  // namespace MorvaEngine
