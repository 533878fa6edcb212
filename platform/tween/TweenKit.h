#pragma once
// TweenKit: the tween library game code calls for its screen transitions and button feel. A call
// configures one tween from a hashtable of named values (keys matched without regard to case) and
// adds it to the tweened object as a component; the component moves the object's scale, position or
// Euler angles (or a bare float) frame by frame, sends the start, update and completion messages by
// name through the engine's message sending, and removes itself at its end. See
// platform/tween/README.md for the keys and the timing rules.

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/KeptScriptMessage.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/tween/TweenEasing.h"
#include "platform/tween/TweenKitClasses.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System::Collections {
class Hashtable;
}
namespace managed {
class Image;
}

namespace TweenKit {

MORVA_ENUM("TweenKit", EaseType, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic,
           easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint, easeInSine,
           easeOutSine, easeInOutSine, easeInExpo, easeOutExpo, easeInOutExpo, easeInCirc, easeOutCirc, easeInOutCirc,
           linear, spring, easeInBounce, easeOutBounce, easeInOutBounce, easeInBack, easeOutBack, easeInOutBack,
           easeInElastic, easeOutElastic, easeInOutElastic, punch)

// What a tween moves.
enum class TweenKind : int32_t { Scale = 0, Move = 1, Rotate = 2, Value = 3, Shake = 4, ShakeRotation = 5 };
MORVA_ENUM("TweenKit", TweenKind, Scale, Move, Rotate, Value, Shake, ShakeRotation)

// The tweens' entry points (a static class).
class Tween : public System::Object {
    MORVA_CLASS("TweenKit", Tween, System::Object)
  public:
    static constexpr EaseType DefaultEaseType = EaseType::easeOutExpo;
    static constexpr float DefaultTime = 1.0f;

    // A hashtable from alternating keys and values; ArgumentException for an odd count or a key that
    // is not a string.
    static System::Collections::Hashtable* Hash(managed::Array<System::Object*>* args);

    // The object's local scale to "scale" and/or "x", "y", "z".
    static void ScaleTo(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // The object's position ("islocal": local position) to "position" and/or "x", "y", "z".
    static void MoveTo(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // The reverse move: the object is put at once at "position" and/or "x", "y", "z" (its current place
    // for the absent ones) and moves back to where it was. A newer move ends it where it is.
    static void MoveFrom(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // The object's Euler angles ("islocal": local ones) to "rotation" and/or "x", "y", "z", each angle
    // the short way round.
    static void RotateTo(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // A float from "from" to "to", handed to the update message each frame.
    static void ValueTo(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // The object's position ("islocal": local position) jolted by up to "x", "y", "z" on each axis, the
    // amount shrinking linearly to nothing over the time; it ends back where it started.
    static void ShakePosition(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);
    // The object's local Euler angles jolted by up to "x", "y", "z" degrees, shrinking as a position shake
    // does and ending where it started; "looptype" "loop" starts it again, delay included, after each
    // completion message until it is stopped.
    static void ShakeRotation(MorvaEngine::GameObject* target, System::Collections::Hashtable* args);

    // Ends every tween on the object at once: no further steps or messages.
    static void Stop(MorvaEngine::GameObject* target);
    // The tweens on the object that have not ended.
    static int32_t Count(MorvaEngine::GameObject* target);
};

// One running tween: a component of the tweened object.
class TweenRunner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKit", TweenRunner, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    // Read from the hashtable by the entry points; public for them only.
    struct Settings {
        float delay = 0.0f;
        float time = Tween::DefaultTime;
        EaseType ease = Tween::DefaultEaseType;
        bool isLocal = false;
        bool ignoreTimeScale = false;
        bool loop = false;
        bool hasStartTarget = false, hasUpdateTarget = false, hasCompleteTarget = false;
        bool hasWhole = false, hasX = false, hasY = false, hasZ = false;
        Vector3 whole{0.0f, 0.0f, 0.0f};  // "position", "scale" or "rotation"
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float from = 0.0f, to = 0.0f;
    };

    // The update message's name. With the step's state below, what a step reads lies in the object's first 120
    // bytes, and a step with an update message reads the kept record right after them: a frame steps every running
    // tween, so each line a tween touches is a fetch a frame. What only a start, an end or another kind reads comes
    // after the record.
    System::String* onUpdate = nullptr;

  private:
    TweenKind kind_ = TweenKind::Value;
    bool started_ = false;
    bool ended_ = false;
    // The settings each step reads, as Configure settled them (settings_ below holds the rest).
    bool ignoreTimeScale_ = false;
    bool hasUpdateTarget_ = false;
    double createdRealTime_ = 0.0;
    double gameElapsed_ = 0.0;
    // The settings' delay and duration (floats) as the step's double arithmetic takes them.
    double delay_ = 0.0;
    double time_ = Tween::DefaultTime;
    EaseType ease_ = Tween::DefaultEaseType;
    int32_t createdFrame_ = 0;
    managed::Ref<MorvaEngine::Transform> transform_;
    managed::Ref<MorvaEngine::GameObject> gameObject_;
    Vector3 startValue_{0.0f, 0.0f, 0.0f};
    Vector3 endValue_{0.0f, 0.0f, 0.0f};
    // The update message's receivers from the step before (the name and receivers it holds stay alive with it).
    KeptScriptMessage updateKept_;
    uint32_t shakeSeed_ = 0;

  public:
    // Read by a step with an update message that has a target or, for a kind other than a value, its argument.
    managed::Ref<MorvaEngine::GameObject> onUpdateTarget;
    System::Object* onUpdateParams = nullptr;

  private:
    Settings settings_;

  public:
    void Update();

    TweenKind get_kind() const { return kind_; }
    bool get_isRunning() const { return !ended_; }
    // Past the delay: the start message went out and the start value was read.
    bool get_isStarted() const { return started_; }

    void Configure(TweenKind kind, const Settings& settings);
    // Ended by Tween.Stop or by a newer tween of the same kind: no further steps or messages.
    void Halt();

    System::String* onStart = nullptr;
    managed::Ref<MorvaEngine::GameObject> onStartTarget;
    System::Object* onStartParams = nullptr;
    System::String* onComplete = nullptr;
    managed::Ref<MorvaEngine::GameObject> onCompleteTarget;
    System::Object* onCompleteParams = nullptr;

  private:
    // Past the delay: the start message, then the start value read; false when the tween is not to step now.
    bool StartWhenDue(double elapsed);
    void Begin();
    // The last step (the end values, then the completion).
    void StepToEnd();
    // A move, rotation or shake step with its update message.
    void Apply(float fraction, float eased, bool last);
    // After the last step's update message: the completion (and a loop's next round or the end).
    void Finish();
    // False when sending ended this tween (its object destroyed or the tween stopped by the receiver).
    bool Send(System::String* method, bool hasTarget, MorvaEngine::GameObject* target, System::Object* value);
    // The update message with its argument, sent every step: its receivers are kept in updateKept_ between steps.
    void SendUpdate();
    // A value tween's update: the value goes out as a float, boxed only for a receiver that wants an object.
    void SendValue(float value);
    // After a step's update message: false when it ended the tween (its object destroyed or the tween stopped).
    bool StillRunning();
    // The update message when the kept receivers do not answer: as any message finds them (which keeps them).
    void SendUpdateAnew(System::Object* value);
    void SendValueAnew(float value);
    // The object's transform, kept from the start: it is asked for at every step.
    MorvaEngine::Transform* GetKeptTransform();
    // A scale step's write of the local scale to that transform.
    void WriteKeptLocalScale(const Vector3& value);
    // A message's receiver while it lives, else null: the named target, or the tween's own game object (kept
    // from the first message: an update goes to it every step).
    MorvaEngine::GameObject* LiveReceiver(bool hasTarget, MorvaEngine::GameObject* target);
    // The update message's receiver as last seen, unchecked (null before the first message to the tween's own object).
    MorvaEngine::GameObject* KeptUpdateReceiver() const;
};

// Hash(...) for C++ callers: alternating keys (text) and values (text, numbers, flags, vectors, ease
// types or managed objects), boxed as a managed caller would pass them.
namespace hashdetail {
System::Object* Item(const char* text);
System::Object* Item(float value);
System::Object* Item(double value);
System::Object* Item(int32_t value);
System::Object* Item(bool value);
System::Object* Item(const MorvaEngine::Vector3& value);
System::Object* Item(EaseType value);
inline System::Object* Item(System::Object* value) { return value; }
System::Collections::Hashtable* Build(System::Object* const* items, size_t count);
}  // namespace hashdetail
template <class... Items>
System::Collections::Hashtable* MakeHash(const Items&... items) {
    System::Object* const boxed[] = {hashdetail::Item(items)...};  // on the stack: seen by the collector
    return hashdetail::Build(boxed, sizeof...(Items));
}

}  // namespace TweenKit
