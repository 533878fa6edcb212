#pragma once
// The managed legacy animation: the Animation component with its enumerator and per-clip states,
// the clip asset, script-made animation events and free-standing float curves with their keys.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/events/TrackedReference.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class Animation;
class AnimationState;

enum class PlayMode : int32_t { StopSameLayer = 0, StopAll = 4 };
MORVA_ENUM("MorvaEngine", PlayMode, StopSameLayer, StopAll)

enum class AnimationBlendMode : int32_t { Blend = 0, Additive = 1 };
MORVA_ENUM("MorvaEngine", AnimationBlendMode, Blend, Additive)

// One key of a float curve; key arrays are copied byte for byte to and from the native curve.
struct Keyframe {
    MORVA_VALUE_TYPE("MorvaEngine", Keyframe)
  public:
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;

    // Both tangents 0.
    void Ctor(float time, float value) { Ctor(time, value, 0.0f, 0.0f); }
    void Ctor(float time, float value, float inTangent, float outTangent) {
        m_Time = time;
        m_Value = value;
        m_InTangent = inTangent;
        m_OutTangent = outTangent;
    }
    static Keyframe Make(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f) {
        return Keyframe{time, value, inTangent, outTangent};
    }
    float get_time() const { return m_Time; }
};

// The base of the animation assets.
class Motion : public Object {
    MORVA_CLASS("MorvaEngine", Motion, Object)
};

class AnimationEvent;

class AnimationClip : public Motion {
    MORVA_CLASS("MorvaEngine", AnimationClip, Motion)
  public:
    float get_length();
    // Copies the event into the clip; the managed event may be dropped afterwards.
    void AddEvent(AnimationEvent* evt);
};

// The state of one clip inside its Animation component. The component owns the record; the engine
// hands out one managed object per record while that object lives.
class AnimationState : public TrackedReference {
    MORVA_CLASS("MorvaEngine", AnimationState, TrackedReference)
  public:
    void set_enabled(bool value);
    float get_weight();
    void set_weight(float value);
    float get_time();
    void set_time(float value);
    float get_normalizedTime();
    void set_normalizedTime(float value);
    float get_speed();
    void set_speed(float value);
    float get_length();
    void set_layer(int32_t value);
    System::String* get_name();
    void set_blendMode(AnimationBlendMode value);
};

// A handle of a native event record. A script-made event owns its record (freed by the finalizer);
// an event the engine lends to a handler owns nothing and is out of scope once the handler returns.
class AnimationEvent : public System::Object {
    MORVA_CLASS("MorvaEngine", AnimationEvent, System::Object)
  public:
    AnimationEvent() : AnimationEvent(managed::NoConstructorTag{}) { Ctor(); }
    explicit AnimationEvent(managed::NoConstructorTag) {}
    void Ctor();
    // On the finalizer thread: frees an owned record. An exception is logged there by the runtime.
    void Finalize();

    System::String* get_data();
    void set_data(System::String* value);
    System::String* get_stringParameter();
    void set_stringParameter(System::String* value);
    float get_floatParameter();
    void set_floatParameter(float value);
    int32_t get_intParameter();
    void set_intParameter(int32_t value);
    MorvaEngine::Object* get_objectReferenceParameter();
    void set_objectReferenceParameter(MorvaEngine::Object* value);
    System::String* get_functionName();
    void set_functionName(System::String* value);
    float get_time();
    void set_time(float value);
    SendMessageOptions get_messageOptions();
    void set_messageOptions(SendMessageOptions value);
    AnimationState* get_animationState();

    intptr_t m_Ptr = 0;
    int32_t m_OwnsData = 0;

  private:
    friend void RegisterAnimationApiClasses();
    void Create();
    void Destroy();
    // NullReferenceException "Animation Event is out of scope" once the record is gone.
    void RequireRecord() const;
};

// A float curve owned by this object (freed by the finalizer). The native curve clamps before the
// first and after the last key and keeps its keys sorted by time.
class AnimationCurve : public System::Object {
    MORVA_CLASS("MorvaEngine", AnimationCurve, System::Object)
  public:
    AnimationCurve() : AnimationCurve(managed::NoConstructorTag{}) { Ctor(); }
    explicit AnimationCurve(managed::Array<Keyframe>* keys) : AnimationCurve(managed::NoConstructorTag{}) {
        Ctor(keys);
    }
    explicit AnimationCurve(managed::NoConstructorTag) {}
    void Ctor() { Init(nullptr); }
    void Ctor(managed::Array<Keyframe>* keys) { Init(keys); }
    void Finalize();

    float Evaluate(float time);
    managed::Array<Keyframe>* get_keys();
    // IndexOutOfRangeException "GetKey" outside 0 to length - 1.
    Keyframe get_Item(int32_t index);
    int32_t get_length();

    intptr_t m_Ptr = 0;

  private:
    friend void RegisterAnimationApiClasses();
    void Init(managed::Array<Keyframe>* keys);
    void Cleanup();
    managed::Array<Keyframe>* GetKeys();
    Keyframe GetKey_Internal(int32_t index);
};

// Animation/Enumerator: the component's states by index, read afresh at each step.
class AnimationEnumerator : public System::Collections::IEnumerator {
    MORVA_CLASS_NAMED("MorvaEngine", AnimationEnumerator, "Animation/Enumerator", System::Object)
  public:
    AnimationEnumerator() = default;
    explicit AnimationEnumerator(Animation* outer) : m_Outer(outer) {}
    void Ctor(Animation* outer) {
        m_Outer = outer;
        m_CurrentIndex = -1;
    }
    // NullReferenceException without an outer component.
    bool MoveNext() override;
    System::Object* get_Current() override;
    void Reset() override { m_CurrentIndex = -1; }

    Animation* m_Outer = nullptr;
    int32_t m_CurrentIndex = -1;
};

// The legacy animation component. Enumerating it yields its states in the component's order.
class Animation : public Behaviour, public System::Collections::IEnumerable {
    MORVA_CLASS("MorvaEngine", Animation, Behaviour)
  public:
    AnimationClip* get_clip();
    void Rewind(System::String* name) { Internal_RewindByName(name); }
    void Sample();
    bool get_isPlaying();
    bool IsPlaying(System::String* name);
    AnimationState* get_Item(System::String* name) { return GetState(name); }
    // Without a default clip: false.
    bool Play() { return PlayDefaultAnimation(PlayMode::StopSameLayer); }
    bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
    // True even when no state has that name (the engine logs it).
    bool Play(System::String* animation, PlayMode mode);
    bool Play(System::String* animation) { return Play(animation, PlayMode::StopSameLayer); }
    void CrossFade(System::String* animation, float fadeLength, PlayMode mode);
    void CrossFade(System::String* animation, float fadeLength) {
        CrossFade(animation, fadeLength, PlayMode::StopSameLayer);
    }
    void CrossFade(System::String* animation) { CrossFade(animation, 0.3f, PlayMode::StopSameLayer); }
    // The whole clip: the smallest and largest 32-bit frames.
    void AddClip(AnimationClip* clip, System::String* newName) { AddClip(clip, newName, INT32_MIN, INT32_MAX, false); }
    void AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame) {
        AddClip(clip, newName, firstFrame, lastFrame, false);
    }
    void AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    void SyncLayer(int32_t layer);
    System::Collections::IEnumerator* GetEnumerator() override;

    // Behind the members above and the enumerator.
    void Internal_RewindByName(System::String* name);
    bool PlayDefaultAnimation(PlayMode mode);
    AnimationState* GetState(System::String* name);
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
};

// The legacy animation classes of the engine image, in base-first order.
void RegisterAnimationApiClasses();

}  // namespace MorvaEngine
