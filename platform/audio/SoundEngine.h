#pragma once
// The sound-event engine: banks loaded by name from a bank folder, events posted on game objects
// (by the objects' numeric identifiers) that play the banks' media through the audio kit, playing
// ids with actions on them, global and per-object real-time parameters, suspend and wake-up, and
// end-of-event callbacks handed out on the thread that calls PostCallbacks (the main thread, once a
// frame, after RenderAudio). See platform/audio/README.md for what it stands in for.
//
// Every call is recorded (TakeCallRecords) so tests can see what the game asked for. Any thread may
// call; one lock guards the state, and callbacks run outside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace AudioKit {
class System;
}

namespace soundengine {

enum Result : int32_t {
    kSuccess = 1,
    kFail = 2,
    kIDNotFound = 15,
    kInvalidParameter = 31,
    kInsufficientMemory = 52,
    kBankReadError = 54,
    kWrongBankVersion = 55,
    kFileNotFound = 66,
    kNotInitialized = 100,
};
// "Success", "InsufficientMemory", ...; "Unknown" for another number.
const char* ResultName(int32_t result);

// The object standing for "every object" (stop-all, global actions) and for global parameters.
constexpr uint64_t kAllObjects = ~uint64_t(0);

enum class ActionOnEvent : int32_t { Stop = 0, Pause = 1, Resume = 2, Break = 3, ReleaseEnvelope = 4 };
// Fade shapes of transitions.
enum class Curve : int32_t {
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
// Which value GetParameter answered (and, asked for, which to prefer).
enum class ParameterValueType : int32_t { Default = 0, Global = 1, GameObject = 2 };

constexpr uint32_t kEndOfEvent = 0x1;  // PostEvent flag and callback type

struct Vector3f {
    float x = 0, y = 0, z = 0;
};

struct CallbackInfo {
    uint64_t cookie = 0;
    uint64_t gameObject = 0;
    uint32_t playingId = 0;
    uint32_t eventId = 0;
};
typedef void (*EventCallback)(uint32_t type, const CallbackInfo& info);

struct InitSettings {
    std::string basePath;  // the bank folder; made when missing
    // Banks shipped with the application: a bank missing from the bank folder is read from here (the
    // title's own banks play on a first start, before the start-up has downloaded any). Empty: none.
    std::string packagedPath;
    bool manualRender = false;  // the kit renders only when asked (tests pull samples)
    uint64_t memoryLimit = 0;   // bytes of loaded media; 0: no limit
    int maxVoices = 64;
};

// --- Life -------------------------------------------------------------------------------------
Result Init(const InitSettings& settings);  // kFail when already running or the kit cannot start
void Term();                                // stops everything, unloads every bank, drops callbacks
bool IsInitialized();
std::string GetBasePath();
// The kit system the engine plays through (tests render from it), or null.
AudioKit::System* GetAudioSystem();

// --- Banks --------------------------------------------------------------------------------------
// `name` is a file name inside the bank folder (no folders, no "..": kInvalidParameter). Loading a
// loaded bank counts a reference and answers its id again. poolId is accepted and not used.
Result LoadBank(const std::string& name, int32_t poolId, uint32_t* bankId);
Result UnloadBank(const std::string& name);  // kIDNotFound when not loaded
std::vector<std::string> GetLoadedBanks();
// Reads the bank file and decodes its media on the engine's bank loader thread, so that the LoadBank that
// asks for it later only hands the decoded media to the kit. Nothing is loaded by it: the bank's events,
// its memory and its references come with that LoadBank, which waits for a read in progress, reads the
// bank itself when the read has not started, and reads again when the read ahead failed. Asking again for
// a bank read ahead and not yet taken reads nothing more and counts one more asker. kInvalidParameter as
// LoadBank.
Result LoadBankAhead(const std::string& name);
// One asker of a bank read ahead that no LoadBank has taken gives it up (kIDNotFound when there is none);
// with the last one it is dropped, and a read in progress ends on its thread and is dropped there.
Result CancelBankAhead(const std::string& name);
// The banks read ahead or being read, not yet taken by a LoadBank, by name.
std::vector<std::string> GetBanksAhead();
// The media bytes of the banks read ahead that are still in memory: not yet taken, or given up while their
// read went on.
uint64_t GetBankAheadBytes();

// --- Events ---------------------------------------------------------------------------------------
// The playing id of the new instance, or 0 when the event is unknown or the engine is not running.
uint32_t PostEvent(const std::string& eventName, uint64_t gameObject, uint32_t flags = 0,
                   EventCallback callback = nullptr, uint64_t cookie = 0);
// On the instances of the event on that object (kAllObjects: on any), or only on playingId when not 0.
Result ExecuteActionOnEvent(const std::string& eventName, ActionOnEvent action, uint64_t gameObject,
                            int32_t transitionMs, Curve curve, uint32_t playingId);
void StopPlayingID(uint32_t playingId, int32_t transitionMs = 0, Curve curve = Curve::Linear);
void StopAll(uint64_t gameObject = kAllObjects);

// --- Parameters, objects, listener -----------------------------------------------------------------
Result SetParameter(const std::string& name, float value, uint64_t gameObject = kAllObjects);
// `type` in: which value to prefer; out: which one answered. kIDNotFound (value untouched) when the
// parameter was never set and no loaded bank declares it.
Result GetParameter(const std::string& name, uint64_t gameObject, float* value, ParameterValueType* type);
// An object's position lasts while it has playing instances; one set on an idle object serves its next
// post (found or not), so objects that stop posting leave nothing behind.
Result SetObjectPosition(uint64_t gameObject, const Vector3f& position);
void ForgetObject(uint64_t gameObject);  // its instances stop, its parameters and position go
Result SetListenerPosition(const Vector3f& position, const Vector3f& forward, const Vector3f& up);

// --- Suspend -------------------------------------------------------------------------------------
Result Suspend();
Result WakeupFromSuspend();
bool IsSuspended();

// --- Per frame -----------------------------------------------------------------------------------
// Advances fades and parameter volumes and finds ended instances; their callbacks wait for
// PostCallbacks.
Result RenderAudio();
// Runs the waiting callbacks on the calling thread, oldest first; their number.
int PostCallbacks();

// --- Tests --------------------------------------------------------------------------------------
// The next `times` loads of that bank answer `result` without reading the file (kSuccess loads).
void ScriptBankLoadResult(const std::string& name, Result result, int times = 1);
// Each call as one line, e.g. "PostEvent Play_A obj=7 flags=1 -> 3", oldest first; clears them. Only the
// newest kCallRecordsKept are kept between two takes.
std::vector<std::string> TakeCallRecords();
constexpr size_t kCallRecordsKept = 4096;
// The objects the engine holds a position for.
size_t GetPositionedObjectCount();
// While held, the bank loader stops before reading the bank it has taken off its queue (a LoadBank of that
// bank then waits); Term releases it. The waits answer true once it holds one, or once its queue is empty
// and it reads nothing (false after 10 s).
void HoldBankLoader(bool hold);
bool WaitForBankLoaderHolding();
bool WaitForBankLoaderIdle();

struct PlayingInstance {
    uint32_t playingId = 0;
    std::string eventName;
    uint64_t gameObject = 0;
    int voices = 0;       // kit channels still sounding
    bool paused = false;  // by an action (suspend is apart)
};
std::vector<PlayingInstance> GetPlayingInstances();

}  // namespace soundengine
