#pragma once
// SoundKit: the managed binding of the sound-event engine (platform/audio/SoundEngine.h) that game
// code calls: a static facade taking game objects (an object's instance id names it to the engine,
// its position is taken when an event is posted on it), managed end-of-event callbacks with their
// cookie, the bank folder (the persistent data path + "Audio/"), the initializer behaviour that
// starts the engine and runs its per-frame work on the main thread, and the listener behaviour.
// Its classes join the game image with the framework services' list.

#include <cstddef>
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace managed {
class Image;
}

namespace SoundKit {

enum class SoundResult : int32_t {
    Success = 1,
    Fail = 2,
    IDNotFound = 15,
    InvalidParameter = 31,
    InsufficientMemory = 52,
    BankReadError = 54,
    WrongBankVersion = 55,
    FileNotFound = 66,
    NotInitialized = 100,
};
MORVA_ENUM("SoundKit", SoundResult, Success, Fail, IDNotFound, InvalidParameter, InsufficientMemory, BankReadError,
           WrongBankVersion, FileNotFound, NotInitialized)

// Flags of a post, and the kind of a callback.
enum class CallbackType : int32_t { EndOfEvent = 1 };
MORVA_ENUM("SoundKit", CallbackType, EndOfEvent)

enum class ActionOnEventType : int32_t { Stop = 0, Pause = 1, Resume = 2, Break = 3, ReleaseEnvelope = 4 };
MORVA_ENUM("SoundKit", ActionOnEventType, Stop, Pause, Resume, Break, ReleaseEnvelope)

enum class CurveInterpolation : int32_t {
    Log3 = 0,
    Sine = 1,
    Log1 = 2,
    InvSCurve = 3,
    Linear = 4,
    SCurve = 5,
    Exp1 = 6,
    SineRecip = 7,
    Exp3 = 8,
};
MORVA_ENUM("SoundKit", CurveInterpolation, Log3, Sine, Log1, InvSCurve, Linear, SCurve, Exp1, SineRecip, Exp3)

enum class ParameterValueType : int32_t { Default = 0, Global = 1, GameObject = 2 };
MORVA_ENUM("SoundKit", ParameterValueType, Default, Global, GameObject)

// What a callback is told.
class CallbackInfo : public System::Object {
    MORVA_CLASS("SoundKit", CallbackInfo, System::Object)
  public:
    System::Object* cookie = nullptr;
    int32_t gameObjectId = 0;  // the instance id of the object the event was posted on
};

class EventCallbackInfo : public CallbackInfo {
    MORVA_CLASS("SoundKit", EventCallbackInfo, CallbackInfo)
  public:
    uint32_t playingId = 0;
    uint32_t eventId = 0;
};

class EventCallback : public managed::DelegateOf<void(System::Object*, CallbackType, CallbackInfo*)> {
    MORVA_CLASS("SoundKit", EventCallback, System::MulticastDelegate)
};

class SoundEngine : public System::Object {
    MORVA_CLASS("SoundKit", SoundEngine, System::Object)
  public:
    static constexpr const char* BankFolderName = "Audio";

    // The bank folder: the persistent data path + "/Audio/", made when missing.
    static System::String* GetBankFolderPath();
    // Starts the engine over the bank folder (the kit renders on its own thread unless a test made
    // it render on demand).
    static SoundResult Init();
    static void Term();
    static bool IsInitialized();

    static SoundResult LoadBank(System::String* bankName, int32_t memoryPoolId, uint32_t* bankId);
    static SoundResult UnloadBank(System::String* bankName);
    // The bank read and decoded on the engine's loader thread, for a LoadBank to come (see SoundEngine.h).
    static SoundResult LoadBankAhead(System::String* bankName);
    static SoundResult CancelBankAhead(System::String* bankName);

    // The playing id, 0 when nothing was posted (a null or destroyed object posts nothing).
    static uint32_t PostEvent(System::String* eventName, MorvaEngine::GameObject* gameObject);
    static uint32_t PostEvent(System::String* eventName, MorvaEngine::GameObject* gameObject, uint32_t flags,
                              EventCallback* callback, System::Object* cookie);
    // A null object reaches the event's instances on every object.
    static SoundResult ExecuteActionOnEvent(System::String* eventName, ActionOnEventType action,
                                            MorvaEngine::GameObject* gameObject, int32_t transitionDuration,
                                            CurveInterpolation fadeCurve);
    static SoundResult ExecuteActionOnEvent(System::String* eventName, ActionOnEventType action,
                                            MorvaEngine::GameObject* gameObject, int32_t transitionDuration,
                                            CurveInterpolation fadeCurve, uint32_t playingId);
    static void StopPlayingID(uint32_t playingId);
    static void StopPlayingID(uint32_t playingId, int32_t transitionDuration, CurveInterpolation fadeCurve);
    static void StopAll();
    static void StopAll(MorvaEngine::GameObject* gameObject);

    static SoundResult SetParameter(System::String* name, float value);  // global
    static SoundResult SetParameter(System::String* name, float value, MorvaEngine::GameObject* gameObject);
    static SoundResult GetParameter(System::String* name, MorvaEngine::GameObject* gameObject, float* value,
                                    ParameterValueType* type);
    // Its sounds stop and its values are forgotten.
    static void ForgetObject(MorvaEngine::GameObject* gameObject);

    static SoundResult Suspend();
    static SoundResult WakeupFromSuspend();

    // The engine's per-frame work; the initializer calls both from its LateUpdate.
    static SoundResult RenderAudio();
    static int32_t PostCallbacks();

    // Tests and the initializer: engines started from now on render only when asked.
    static void SetManualRenderForTests(bool manual);
};

// Starts the engine when it wakes and keeps it for the whole run: each frame it renders the engine's
// state and hands out the end-of-event callbacks on the main thread; at quit it stops the engine.
class SoundInitializer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SoundKit", SoundInitializer, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void LateUpdate();
    void OnApplicationQuit();
    void OnDestroy();
    // True once the initializer that ran the engine stopped it (at the application's quit, or as it went), until
    // an engine starts again: the engine's calls answer NotInitialized then by design, not by a fault.
    static bool EngineStopped();

  private:
    bool ownsEngine_ = false;
};

// Where the engine hears from: this object's position and orientation, each frame.
class SoundListener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SoundKit", SoundListener, MorvaEngine::MonoBehaviour)
  public:
    void LateUpdate();
};

struct SoundKitClasses {
    static constexpr size_t kClassCount = 12;
    static void Register(managed::Image* image);
};

}  // namespace SoundKit
