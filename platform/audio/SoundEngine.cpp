/*
 * Loads sound banks, turns posted events into playing voices and steers those voices until their
 * kit channels end. The calls share one EngineState behind a recursive mutex, and Init must
 * succeed before they do more than report failure. PostEvent creates an instance and runs the
 * event's actions on it; RenderAudio then updates the kit, advances fades, removes finished
 * instances and queues their end callbacks, which PostCallbacks runs outside the lock. Fades,
 * endings and callbacks therefore progress only while those two are called regularly.
 * LoadBankAhead has a second thread read and decode a bank, which LoadBank later takes over and
 * installs.
 */
#include "platform/audio/SoundEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/audio/AudioKit.h"
#include "platform/audio/SoundBank.h"

namespace soundengine {
namespace {

// A bank in memory: its definitions (media bytes dropped once decoded) and the kit's sounds.
struct LoadedBank {
    // The name exactly as given to LoadBank; LoadBank and UnloadBank match it case-sensitively.
    std::string fileName;
    // Derived from the name stored inside the bank, not from the file name.
    uint32_t id = 0;
    // Successful LoadBank calls not yet matched by UnloadBank; the bank is released when this
    // reaches zero.
    int references = 0;
    // The share of EngineState::bankBytes this bank accounts for, subtracted again by ReleaseBank.
    uint64_t bytes = 0;
    SoundBankData data;
    // Runs parallel to data.media, so an action's medium index works here too; an entry is null
    // where the medium gave no sound.
    std::vector<AudioKit::Sound*> sounds;
    std::unordered_map<uint32_t, size_t> eventIndex;  // NameId -> index into data.events
};

// A gain ramp on one voice, timed by the kit's DSP clock. FadeVoice fills it in and ReapInstances
// moves it forward and carries out its end.
struct Fade {
    bool active = false;
    uint64_t start = 0;   // DSP clock frames
    uint64_t length = 0;  // frames
    float from = 1.0f;
    float to = 1.0f;
    Curve curve = Curve::Linear;
    // What happens once the gain has reached `to`: Stop ends the voice, Pause pauses the whole
    // instance.
    enum class End { Nothing, Stop, Pause } end = End::Nothing;
};

// One sound started by a Play action. An ended voice stays in its instance's vector until the
// instance is reaped, and its bank and action pointers may then be stale, so check `ended` before
// following them.
struct Voice {
    AudioKit::Channel channel;
    const LoadedBank* bank = nullptr;
    // Points into the bank's data, which stays in place while the bank is in the list; ReleaseBank
    // ends the voice before that data goes.
    const BankAction* action = nullptr;
    // The fade's part of the volume. ApplyVoice multiplies it by the parameter gain, so the two
    // can change independently.
    float fadeGain = 1.0f;
    Fade fade;
    bool ended = false;
};

// One successful PostEvent. It can hold several voices, or none when the event has no Play action
// or nothing could be started.
struct Instance {
    uint32_t playingId = 0;
    std::string eventName;
    uint32_t eventId = 0;
    uint64_t object = 0;
    // The callback types the poster asked for; kEndOfEvent is the one tested here.
    uint32_t flags = 0;
    EventCallback callback = nullptr;
    uint64_t cookie = 0;
    std::vector<Voice> voices;
    // The instance's own pause, kept apart from EngineState::suspended so that waking the engine
    // does not resume it.
    bool paused = false;
};

// A bank file read and its media decoded, not yet handed to the kit: read by LoadBank itself, or ahead on
// the bank loader's thread.
struct ReadBank {
    Result result = kSuccess;
    SoundBankData data;                            // media bytes dropped once decoded
    std::vector<AudioKit::DecodedSound*> decoded;  // one per medium; null where the kit could not decode it
    uint64_t bytes = 0;                            // the media's file bytes, what the memory limit counts
    ReadBank() = default;
    ReadBank(const ReadBank&) = delete;
    ReadBank& operator=(const ReadBank&) = delete;
    ~ReadBank() {
        // Releases the decoded media whether or not InstallBank has made sounds from them, so
        // InstallBank must not release them itself.
        for (AudioKit::DecodedSound* d : decoded) AudioKit::ReleaseDecodedSound(d);
    }
};

// The media bytes held by banks read ahead, until they are taken or dropped.
std::atomic<uint64_t> s_bankAheadBytes{0};

// One bank asked for through LoadBankAhead. The map, the queue and the loader thread share
// ownership, so a job cancelled during its read lives until the thread lets go of it.
struct AheadBank {
    enum class Step { Queued, Reading, Done } step = Step::Queued;
    std::string name;
    std::string basePath, packagedPath;  // the folders as they were when it was asked for
    int askers = 1;                      // the LoadBankAhead calls no CancelBankAhead has answered yet
    uint64_t heldBytes = 0;              // counted in s_bankAheadBytes
    ReadBank read;
    // heldBytes stays zero when the read failed or never ran, so the subtraction matches exactly
    // what the loader thread added.
    ~AheadBank() { s_bankAheadBytes -= heldBytes; }
};

// The thread that reads banks ahead (LoadBankAhead). Its state has a lock of its own, which the engine's
// calls take inside the engine's lock and the thread takes alone, so a read never holds up the engine.
struct BankLoader {
    std::mutex mutex;
    // Several kinds of waiter share this one condition, so signal it with notify_all: notify_one
    // could wake a waiter whose own condition is still false.
    std::condition_variable changed;                          // a job queued or done, the hold released, the stop
    std::map<std::string, std::shared_ptr<AheadBank>> banks;  // by file name, until LoadBank takes it
    std::deque<std::shared_ptr<AheadBank>> queue;
    std::thread thread;
    bool stop = false;
    bool busy = false;  // a job taken off the queue and not done
    bool hold = false;  // tests: the thread stops before reading what it has taken
    // Above zero while the thread is waiting on `hold`; WaitForBankLoaderHolding watches it.
    int holding = 0;
};

// An end notification copied out of its instance, which has been erased by the time PostCallbacks
// delivers it.
struct PendingCallback {
    EventCallback callback;
    uint32_t type;
    CallbackInfo info;
};

struct EngineState {
    // Recursive because LoadBank calls itself through LoadInitBankFirst while already holding it.
    // When the loader's mutex is needed too, this one is taken first.
    std::recursive_mutex mutex;
    bool initialized = false;
    InitSettings settings;
    AudioKit::System* system = nullptr;
    int sampleRate = 48000;
    std::list<LoadedBank> banks;  // load order; stable addresses for voices
    // The sum of `bytes` over the loaded banks, compared with settings.memoryLimit. Banks read
    // ahead are counted separately until installed.
    uint64_t bankBytes = 0;
    // A list, so an Instance keeps its address while others are added or erased; RunEventActions
    // compares those addresses.
    std::list<Instance> instances;
    uint32_t nextPlayingId = 1;
    bool suspended = false;
    std::map<std::string, float> globalParameters;                       // by lower-case name
    std::map<std::pair<uint64_t, std::string>, float> objectParameters;  // (object, lower-case name)
    // An object's entry may be set before its first event. It goes when the object's last instance
    // is reaped, when a post fails with no instance on the object, or in ForgetObject and Term.
    std::unordered_map<uint64_t, Vector3f> positions;
    std::vector<PendingCallback> callbacks;
    std::map<std::string, std::vector<Result>> scriptedLoads;  // by lower-case name
    std::vector<std::string> records;                          // a ring once full; recordsOldest is its first line
    size_t recordsOldest = 0;
    BankLoader loader;
};

EngineState& State() {
    // Never destroyed, so calls made during static destruction still find a valid state, and a
    // loader thread still running at exit does not meet the destructor of its joinable
    // std::thread, which would terminate the process.
    static EngineState* state = new EngineState();
    return *state;
}

typedef std::lock_guard<std::recursive_mutex> Lock;

std::string Lower(const std::string& text) {
    std::string out = text;
    // Changes ASCII letters only and ignores the locale, so keys come out the same on every
    // machine; other bytes pass through as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string ObjectText(uint64_t object) { return object == kAllObjects ? std::string("all") : std::to_string(object); }

// Keeps the newest kCallRecordsKept lines. Once full, a new line overwrites the oldest: the first
// overwrite replaces index 0 and moves recordsOldest to 1, which is then the earliest line left.
void Record(EngineState& s, std::string line) {
    if (s.records.size() < kCallRecordsKept) {
        s.records.push_back(std::move(line));
        return;
    }
    s.records[s.recordsOldest] = std::move(line);
    s.recordsOldest = (s.recordsOldest + 1) % kCallRecordsKept;
}

bool HasInstanceOn(const EngineState& s, uint64_t object) {
    for (const Instance& instance : s.instances)
        if (instance.object == object) return true;
    return false;
}

// Bank names are file names inside the bank folder: never a path that leaves it.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // An embedded null is refused because the system's file calls would stop reading the name
    // there and open a different file from the one checked.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Joins the kit's two 32-bit halves: hi = 1 and lo = 5 give 4294967301. The cast must come before
// the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t DspClock(EngineState& s) {
    unsigned hi = 0, lo = 0;
    s.system->getDSPClock(&hi, &lo);
    return (uint64_t(hi) << 32) | lo;
}

// Maps fade progress to a share of the gain change. Every curve gives 0 at 0 and 1 at 1, so a fade
// starts and lands on its exact gains; halfway, Log3 has already covered 0.875 of the change and
// Exp3 only 0.125.
float CurveValue(Curve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float halfPi = 1.57079632679f;
    switch (curve) {
        case Curve::Log3:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Curve::Log1:
            return 1.0f - std::pow(1.0f - t, 1.41f);
        case Curve::Exp1:
            return std::pow(t, 1.41f);
        case Curve::Exp3:
            return t * t * t;
        case Curve::Sine:
            return std::sin(t * halfPi);
        case Curve::SineRecip:
            return 1.0f - std::cos(t * halfPi);
        case Curve::SCurve:
            return t * t * (3.0f - 2.0f * t);
        case Curve::InvSCurve:
            // The asin needs an argument within -1..1, which the clamp of t above ensures. At t =
            // 0.25 it is asin(-0.5), giving 0.5 - 1/6, about 0.333.
            return 0.5f + std::asin(2.0f * t - 1.0f) / (2.0f * halfPi);
        case Curve::Linear:
        default:
            return t;
    }
}

// Searches the newest bank first, so a later bank's declaration of the same parameter wins. The
// pointer is good only while that bank stays loaded. lowerName must already be lower case.
const BankParameter* DeclaredParameter(EngineState& s, const std::string& lowerName) {
    for (auto it = s.banks.rbegin(); it != s.banks.rend(); ++it)
        for (const BankParameter& p : it->data.parameters)
            if (Lower(p.name) == lowerName) return &p;
    return nullptr;
}

// The value an object sees: its own, else the global one, else the declared default.
bool ParameterValue(EngineState& s, const std::string& lowerName, uint64_t object, float* value,
                    ParameterValueType* type) {
    // kAllObjects stands for the global scope and has no values of its own. On a false return the
    // outputs are left untouched.
    if (object != kAllObjects) {
        auto own = s.objectParameters.find({object, lowerName});
        if (own != s.objectParameters.end()) {
            *value = own->second;
            *type = ParameterValueType::GameObject;
            return true;
        }
    }
    auto global = s.globalParameters.find(lowerName);
    if (global != s.globalParameters.end()) {
        *value = global->second;
        *type = ParameterValueType::Global;
        return true;
    }
    if (const BankParameter* p = DeclaredParameter(s, lowerName)) {
        *value = p->defaultValue;
        *type = ParameterValueType::Default;
        return true;
    }
    return false;
}

// Turns a parameter into a volume factor by its place in the declared range: with a range of 0 to
// 100, a value of 25 gives 0.25, and 130 is clamped to 1.
float ParameterGain(EngineState& s, const BankAction& action, uint64_t object) {
    if (action.volumeParameter.empty()) return 1.0f;
    const std::string name = Lower(action.volumeParameter);
    const BankParameter* p = DeclaredParameter(s, name);
    float value = 0;
    ParameterValueType type = ParameterValueType::Default;
    // A parameter that no loaded bank declares has no range to scale by, so the voice plays at
    // full gain even if SetParameter stored a value for it.
    if (p == nullptr || !ParameterValue(s, name, object, &value, &type)) return 1.0f;
    return std::clamp((value - p->minValue) / (p->maxValue - p->minValue), 0.0f, 1.0f);
}

// The event's definition in the most recently loaded bank that has it.
const BankEvent* FindEvent(EngineState& s, const std::string& name, const LoadedBank** bank) {
    // Events are matched by NameId, not by comparing text, so names that give the same id are the
    // same event here.
    const uint32_t id = NameId(name);
    for (auto it = s.banks.rbegin(); it != s.banks.rend(); ++it) {
        auto found = it->eventIndex.find(id);
        if (found != it->eventIndex.end()) {
            if (bank) *bank = &*it;
            return &it->data.events[found->second];
        }
    }
    return nullptr;
}

// Pushes the voice's whole state to its channel: gain, pause and, for positioned actions, place.
// Call it after changing anything it reads, because the channel does not see changes to the
// instance or engine by itself.
void ApplyVoice(EngineState& s, const Instance& instance, Voice& voice) {
    if (voice.ended) return;
    voice.channel.setVolume(voice.fadeGain * ParameterGain(s, *voice.action, instance.object));
    // Either pause silences the voice, and both must be lifted before it sounds again.
    voice.channel.setPaused(instance.paused || s.suspended);
    if (voice.action->positioned) {
        auto pos = s.positions.find(instance.object);
        // An object with no stored position is heard at the origin.
        AudioKit::Vector at{0, 0, 0};
        if (pos != s.positions.end()) at = AudioKit::Vector{pos->second.x, pos->second.y, pos->second.z};
        voice.channel.set3DAttributes(&at, nullptr);
    }
}

// Marks the voice as ended and leaves the instance in the list; ReapInstances removes it later and
// queues the end callback.
void EndVoice(Voice& voice) {
    if (voice.ended) return;
    voice.channel.stop();
    voice.ended = true;
}

// Starts a fade of the voice's gain towards `to` over the transition, ending with `end`; without a
// transition the end happens now.
void FadeVoice(EngineState& s, const Instance& instance, Voice& voice, float to, int32_t transitionMs, Curve curve,
               Fade::End end) {
    // Beyond this test, a new fade replaces one in progress along with its end, so resuming during
    // a fade to Stop keeps the voice alive.
    if (voice.ended) return;
    // Only a Stop end is carried out at once here. A Pause end needs a positive transition, and
    // PauseInstance handles its immediate case before calling.
    if (transitionMs <= 0) {
        voice.fade.active = false;
        if (end == Fade::End::Stop) {
            EndVoice(voice);
            return;
        }
        voice.fadeGain = to;
        ApplyVoice(s, instance, voice);
        return;
    }
    voice.fade.active = true;
    voice.fade.start = DspClock(s);
    // Milliseconds to DSP frames: 250 ms at 48000 Hz is 12000 frames. The minimum of 1 keeps
    // ReapInstances from dividing by zero when a short transition rounds down.
    voice.fade.length = std::max<uint64_t>(1, uint64_t(transitionMs) * uint64_t(s.sampleRate) / 1000u);
    // Starting from the current gain avoids a jump when one fade interrupts another.
    voice.fade.from = voice.fadeGain;
    voice.fade.to = to;
    voice.fade.curve = curve;
    voice.fade.end = end;
}

void StopInstance(EngineState& s, Instance& instance, int32_t transitionMs, Curve curve) {
    for (Voice& voice : instance.voices) FadeVoice(s, instance, voice, 0.0f, transitionMs, curve, Fade::End::Stop);
}

void PauseInstance(EngineState& s, Instance& instance, int32_t transitionMs, Curve curve) {
    // An immediate pause leaves the gains alone and works through the instance's flag; a timed one
    // leaves the flag unset until ReapInstances finishes the fade.
    if (transitionMs <= 0) {
        instance.paused = true;
        for (Voice& voice : instance.voices) ApplyVoice(s, instance, voice);
        return;
    }
    for (Voice& voice : instance.voices) FadeVoice(s, instance, voice, 0.0f, transitionMs, curve, Fade::End::Pause);
}

void ResumeInstance(EngineState& s, Instance& instance, int32_t transitionMs, Curve curve) {
    const bool wasPaused = instance.paused;
    instance.paused = false;
    for (Voice& voice : instance.voices) {
        // A fully paused instance fades in from silence, since a finished pause fade puts the gain
        // back to 1. One still fading out keeps its current gain, say 0.4, and rises from there.
        if (wasPaused && transitionMs > 0) voice.fadeGain = 0.0f;
        FadeVoice(s, instance, voice, 1.0f, transitionMs, curve, Fade::End::Nothing);
        // With a transition, FadeVoice touches no channel, so this call is what unpauses it and
        // sets the starting volume.
        ApplyVoice(s, instance, voice);
    }
}

// Turns looping off instead of stopping, so the voice ends by itself and ReapInstances notices it
// as usual.
void BreakInstance(Instance& instance) {
    for (Voice& voice : instance.voices)
        if (!voice.ended) voice.channel.setMode(AudioKit::kLoopOff);
}

// Calls fn on the instances that pass all three filters; an eventId or playingId of 0, or an
// object of kAllObjects, matches anything. fn must not add or erase instances, because the list is
// being walked.
template <class F>
void ForInstancesOf(EngineState& s, uint32_t eventId, uint64_t object, uint32_t playingId, F&& fn) {
    for (Instance& instance : s.instances) {
        if (eventId != 0 && instance.eventId != eventId) continue;
        if (object != kAllObjects && instance.object != object) continue;
        if (playingId != 0 && instance.playingId != playingId) continue;
        fn(instance);
    }
}

void StartVoice(EngineState& s, Instance& instance, const LoadedBank& bank, const BankAction& action) {
    // Needs a medium index within the bank's media; InstallBank stores one entry per medium, nulls
    // included, so the indexes line up.
    AudioKit::Sound* sound = bank.sounds[action.medium];
    if (sound == nullptr) return;  // a medium the kit could not decode plays nothing
    Voice voice;
    voice.bank = &bank;
    voice.action = &action;
    // A failed start adds no voice. The instance still exists and is reaped as finished on the
    // next render if nothing else in it sounds.
    if (s.system->playSound(-1, sound, true, &voice.channel) != AudioKit::kOK) return;
    voice.channel.setMode((action.looping ? AudioKit::kLoopNormal : AudioKit::kLoopOff) |
                          (action.positioned ? AudioKit::kMode3D : AudioKit::kMode2D));
    if (action.positioned) voice.channel.set3DMinMaxDistance(action.minDistance, action.maxDistance);
    instance.voices.push_back(voice);
    // Must follow push_back and use the stored copy. It comes last so that mode and distances are
    // set before the gain, position and pause state are applied.
    ApplyVoice(s, instance, instance.voices.back());
}

// Runs the actions in the bank's order. The new instance is already in the list, so the Stop,
// Pause, Resume and StopAll branches skip it by address: an event that stops its own name ends
// earlier instances, not the one just posted.
void RunEventActions(EngineState& s, Instance& instance, const LoadedBank& bank, const BankEvent& event) {
    for (const BankAction& action : event.actions) {
        // Global scope reaches instances on any object; otherwise the action stays on the object
        // the event was posted to.
        const uint64_t scope = action.scope == ActionScope::Global ? kAllObjects : instance.object;
        switch (action.kind) {
            case ActionKind::Play:
                StartVoice(s, instance, bank, action);
                break;
            case ActionKind::Stop:
                ForInstancesOf(s, NameId(action.target), scope, 0, [&](Instance& other) {
                    if (&other != &instance) StopInstance(s, other, int32_t(action.transitionMs), Curve::Linear);
                });
                break;
            case ActionKind::Pause:
                ForInstancesOf(s, NameId(action.target), scope, 0, [&](Instance& other) {
                    if (&other != &instance) PauseInstance(s, other, int32_t(action.transitionMs), Curve::Linear);
                });
                break;
            case ActionKind::Resume:
                ForInstancesOf(s, NameId(action.target), scope, 0, [&](Instance& other) {
                    if (&other != &instance) ResumeInstance(s, other, int32_t(action.transitionMs), Curve::Linear);
                });
                break;
            case ActionKind::StopAll:
                ForInstancesOf(s, 0, scope, 0, [&](Instance& other) {
                    if (&other != &instance) StopInstance(s, other, 0, Curve::Linear);
                });
                break;
        }
    }
}

// Ends the voices first, then releases the sounds they were playing, then gives the bytes back.
// The caller still has to remove the bank from the list.
void ReleaseBank(EngineState& s, LoadedBank& bank) {
    // Voices playing this bank's media end with it.
    for (Instance& instance : s.instances)
        for (Voice& voice : instance.voices)
            if (voice.bank == &bank) EndVoice(voice);
    for (AudioKit::Sound* sound : bank.sounds)
        if (sound) sound->release();
    bank.sounds.clear();
    s.bankBytes -= bank.bytes;
}

// Finds ended voices and instances; ended instances queue their callbacks.
void ReapInstances(EngineState& s) {
    // Read once, so the fades in this pass are measured against the same moment.
    const uint64_t now = DspClock(s);
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        Instance& instance = *it;
        bool sounding = false;
        for (Voice& voice : instance.voices) {
            if (voice.ended) continue;
            bool playing = false;
            // A channel counts as finished when this query no longer returns kOK.
            if (voice.channel.isPlaying(&playing) != AudioKit::kOK) {
                voice.ended = true;
                continue;
            }
            if (voice.fade.active) {
                // With a start of 48000, a length of 12000 and now at 54000, t is 0.5. The min
                // keeps the unsigned subtraction from wrapping if the clock reads earlier than the
                // start, giving 0 instead.
                const float t = float(double(now - std::min(now, voice.fade.start)) / double(voice.fade.length));
                voice.fadeGain = voice.fade.from + (voice.fade.to - voice.fade.from) * CurveValue(voice.fade.curve, t);
                if (t >= 1.0f) {
                    voice.fade.active = false;
                    // Sets the exact target so rounding in the curve leaves no trace in the final
                    // gain.
                    voice.fadeGain = voice.fade.to;
                    if (voice.fade.end == Fade::End::Stop) {
                        EndVoice(voice);
                        continue;
                    }
                    if (voice.fade.end == Fade::End::Pause) {
                        instance.paused = true;
                        // The pause now silences the voice, so the gain goes back to normal;
                        // ResumeInstance picks its own starting gain.
                        voice.fadeGain = 1.0f;
                    }
                }
            }
            ApplyVoice(s, instance, voice);
            sounding = true;
        }
        if (sounding) {
            ++it;
            continue;
        }
        // Also reached by instances that never had a voice, so an event made only of Stop actions
        // still reports its end.
        if ((instance.flags & kEndOfEvent) && instance.callback) {
            CallbackInfo info;
            info.cookie = instance.cookie;
            info.gameObject = instance.object;
            info.playingId = instance.playingId;
            info.eventId = instance.eventId;
            s.callbacks.push_back(PendingCallback{instance.callback, kEndOfEvent, info});
        }
        // Copied before the erase, which destroys the instance that the reference names.
        const uint64_t object = instance.object;
        it = s.instances.erase(it);
        // Checked after the erase so the finished instance does not count itself; other instances
        // on the object still need the position.
        if (!HasInstanceOn(s, object)) s.positions.erase(object);
    }
}

// The file's bytes and its definitions; the media are not decoded yet.
Result ParseBankFile(const std::string& basePath, const std::string& packagedPath, const std::string& name,
                     ReadBank& read) {
    // The bank folder wins over the packaged one, which is tried only when the first file cannot
    // be opened.
    std::ifstream file(std::filesystem::path(basePath) / name, std::ios::binary);
    if (!file && !packagedPath.empty()) file.open(std::filesystem::path(packagedPath) / name, std::ios::binary);
    if (!file) return kFileNotFound;
    // One read of the whole file: a byte at a time through the stream's iterator cost 6-13 ms a megabyte.
    std::vector<uint8_t> bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg returns -1 on failure, so the size must be checked before it is cast to an unsigned
    // type.
    if (size < 0 || !file) return kBankReadError;
    bytes.resize(size_t(size));
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), size)) return kBankReadError;
    std::string error;
    switch (ReadSoundBank(bytes.data(), bytes.size(), &read.data, &error)) {
        case BankReadStatus::WrongVersion:
            return kWrongBankVersion;
        case BankReadStatus::Malformed:
            std::fprintf(stderr, "Sound bank %s refused: %s\n", name.c_str(), error.c_str());
            return kBankReadError;
        case BankReadStatus::Ok:
            break;
    }
    // Must be summed before DecodeBankMedia, which empties these buffers.
    for (const BankMedium& m : read.data.media) read.bytes += m.data.size();
    return kSuccess;
}

// Decodes every medium on the calling thread (no kit system, no lock) and drops its file bytes.
void DecodeBankMedia(ReadBank& read) {
    for (BankMedium& m : read.data.media) {
        AudioKit::CreateSoundExInfo info;
        info.length = unsigned(m.data.size());
        AudioKit::DecodedSound* decoded = nullptr;
        if (m.data.empty() ||
            AudioKit::DecodeSound(reinterpret_cast<const char*>(m.data.data()),
                                  AudioKit::kOpenMemory | AudioKit::kCreateSample | AudioKit::kSoftware, &info,
                                  &decoded) != AudioKit::kOK) {
            decoded = nullptr;
        }
        // Appended even when null, so positions in `decoded` keep matching the bank's medium
        // indexes.
        read.decoded.push_back(decoded);
        // Swapping with an empty vector frees the memory; clear() would keep the capacity.
        std::vector<uint8_t>().swap(m.data);
    }
}

// Hands a read bank to the kit: only the memory check and the move of the decoded frames into sounds.
Result InstallBank(EngineState& s, const std::string& name, ReadBank& read, LoadedBank& bank) {
    // A limit of 0 means none, and reaching it exactly is allowed: with a limit of 100 and 70
    // loaded, a bank of 30 fits and one of 40 is refused. This is the first limit check for a bank
    // read ahead, and it comes before anything is moved out of `read`.
    if (s.settings.memoryLimit != 0 && s.bankBytes + read.bytes > s.settings.memoryLimit) return kInsufficientMemory;
    bank.data = std::move(read.data);
    bank.bytes = read.bytes;
    for (AudioKit::DecodedSound* decoded : read.decoded) {
        AudioKit::Sound* sound = nullptr;
        if (decoded == nullptr || s.system->createDecodedSound(decoded, &sound) != AudioKit::kOK) sound = nullptr;
        bank.sounds.push_back(sound);
    }
    // If two events in a bank share an id, the later one wins.
    for (size_t i = 0; i < bank.data.events.size(); ++i) bank.eventIndex[NameId(bank.data.events[i].name)] = i;
    bank.id = NameId(bank.data.name);
    bank.fileName = name;
    bank.references = 1;
    s.bankBytes += bank.bytes;
    return kSuccess;
}

// The bank as LoadBank reads it on its own thread.
Result ReadBankNow(EngineState& s, const std::string& name, ReadBank& read) {
    Result result = ParseBankFile(s.settings.basePath, s.settings.packagedPath, name, read);
    if (result != kSuccess) return result;
    // A bank over the limit is refused before its media are decoded.
    if (s.settings.memoryLimit != 0 && s.bankBytes + read.bytes > s.settings.memoryLimit) return kInsufficientMemory;
    DecodeBankMedia(read);
    return kSuccess;
}

// Body of the loader thread. It holds the loader's mutex except while waiting, reading or
// decoding, and never takes the engine's mutex, so a caller holding that one can wait for it.
void RunBankLoader(BankLoader* loader) {
    std::unique_lock<std::mutex> lock(loader->mutex);
    for (;;) {
        loader->changed.wait(lock, [loader] { return loader->stop || !loader->queue.empty(); });
        if (loader->stop) return;
        // This copy of the pointer keeps the job alive if CancelBankAhead removes it from the map
        // during the read.
        std::shared_ptr<AheadBank> job = loader->queue.front();
        loader->queue.pop_front();
        job->step = AheadBank::Step::Reading;
        loader->busy = true;
        if (loader->hold) {
            ++loader->holding;
            loader->changed.notify_all();
            // Also wakes on `stop`, otherwise StopBankLoader would join a thread that stays held.
            loader->changed.wait(lock, [loader] { return !loader->hold || loader->stop; });
            --loader->holding;
        }
        if (!loader->stop) {
            // job->read is filled without the lock. That works because TakeAheadBank does not hand
            // the job out until `step` is Done, which is set under the lock.
            lock.unlock();
            job->read.result = ParseBankFile(job->basePath, job->packagedPath, job->name, job->read);
            if (job->read.result == kSuccess) {
                DecodeBankMedia(job->read);
                job->heldBytes = job->read.bytes;
                s_bankAheadBytes += job->heldBytes;
            }
            lock.lock();
        } else {
            // A stop during the hold skips the read but still completes the job, so that anyone
            // waiting for Done is released.
            job->read.result = kFail;
        }
        job->step = AheadBank::Step::Done;
        loader->busy = false;
        loader->changed.notify_all();
    }
}

// Takes the bank read ahead under that name, waiting for a read in progress; a read not yet started is taken
// off the queue (LoadBank reads it itself). Null when none was asked for, or it was not started.
std::shared_ptr<AheadBank> TakeAheadBank(EngineState& s, const std::string& name) {
    BankLoader& loader = s.loader;
    std::unique_lock<std::mutex> lock(loader.mutex);
    auto found = loader.banks.find(name);
    if (found == loader.banks.end()) return nullptr;
    std::shared_ptr<AheadBank> job = found->second;
    // Taking the bank settles the requests of every asker at once; a later CancelBankAhead for the
    // name returns kIDNotFound unless it has been asked for again.
    loader.banks.erase(found);
    if (job->step == AheadBank::Step::Queued) {
        // A Queued job found in the map is also in the queue, as both change together under this
        // lock, so the find succeeds.
        loader.queue.erase(std::find(loader.queue.begin(), loader.queue.end(), job));
        return nullptr;
    }
    // Gives up only the loader's mutex while waiting. The caller keeps the engine's, so other
    // engine calls wait until this read is done.
    loader.changed.wait(lock, [&job] { return job->step == AheadBank::Step::Done; });
    return job;
}

void StopBankLoader(EngineState& s) {
    BankLoader& loader = s.loader;
    {
        // This scope must close before the join: the thread needs the mutex to wake and see
        // `stop`.
        std::lock_guard<std::mutex> lock(loader.mutex);
        loader.stop = true;
        loader.changed.notify_all();
    }
    if (loader.thread.joinable()) loader.thread.join();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.queue.clear();
    loader.banks.clear();
    // Reset so that a LoadBankAhead after the next Init can start a new thread; the join above has
    // left `thread` no longer joinable.
    loader.stop = false;
    loader.hold = false;
}

}  // namespace

const char* ResultName(int32_t result) {
    switch (result) {
        case kSuccess:
            return "Success";
        case kFail:
            return "Fail";
        case kIDNotFound:
            return "IDNotFound";
        case kInvalidParameter:
            return "InvalidParameter";
        case kInsufficientMemory:
            return "InsufficientMemory";
        case kBankReadError:
            return "BankReadError";
        case kWrongBankVersion:
            return "WrongBankVersion";
        case kFileNotFound:
            return "FileNotFound";
        case kNotInitialized:
            return "NotInitialized";
        default:
            return "Unknown";
    }
}

Result Init(const InitSettings& settings) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "Init " + settings.basePath);
    // A second Init without Term fails and leaves the running engine and its settings alone.
    if (s.initialized) return kFail;
    std::error_code ec;
    // Errors go into ec and are ignored: a folder that cannot be created does not stop the engine
    // from starting.
    if (!settings.basePath.empty()) std::filesystem::create_directories(settings.basePath, ec);
    AudioKit::System* system = nullptr;
    if (AudioKit::System_Create(&system) != AudioKit::kOK) return kFail;
    if (system->init(settings.maxVoices, settings.manualRender ? AudioKit::kInitManualRender : AudioKit::kInitNormal,
                     nullptr) != AudioKit::kOK) {
        system->release();
        return kFail;
    }
    // FadeVoice uses this rate to turn milliseconds into clock frames.
    system->getSoftwareFormat(&s.sampleRate, nullptr, nullptr);
    s.system = system;
    s.settings = settings;
    s.initialized = true;
    s.suspended = false;
    return kSuccess;
}

void Term() {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "Term");
    if (!s.initialized) return;
    // Comes first so that no read is running while the rest is taken down. It waits for a read in
    // progress, and the thread does not need the lock held here.
    StopBankLoader(s);
    for (Instance& instance : s.instances)
        for (Voice& voice : instance.voices) EndVoice(voice);
    // Instances are dropped without queueing end callbacks, and callbacks already queued are
    // discarded below.
    s.instances.clear();
    for (LoadedBank& bank : s.banks) ReleaseBank(s, bank);
    s.banks.clear();
    s.bankBytes = 0;
    s.callbacks.clear();
    s.globalParameters.clear();
    s.objectParameters.clear();
    s.positions.clear();
    // The system goes last, after the voices and sounds that were made with it.
    s.system->release();
    s.system = nullptr;
    s.initialized = false;
    s.suspended = false;
}

bool IsInitialized() {
    Lock lock(State().mutex);
    return State().initialized;
}

std::string GetBasePath() {
    Lock lock(State().mutex);
    return State().settings.basePath;
}

// Null before a successful Init and after Term, which releases the object, so do not keep the
// pointer across Term.
AudioKit::System* GetAudioSystem() {
    Lock lock(State().mutex);
    return State().system;
}

// The initialization bank declares the game's parameters (the master volumes among them): as the kit's own
// initializer does, the engine loads it before any other bank, from where every bank is read: the bank folder (the
// sound facade copies it there on the first run, after the engine started), else the application's packaged banks.
// Without it no parameter reached a volume, and looking in the bank folder alone missed the packaged one.
constexpr const char* kInitBankName = "Init.bnk";

static void LoadInitBankFirst(EngineState& s, const std::string& loading) {
    // Stops the recursion: the LoadBank call below comes back here with this very name.
    if (Lower(loading) == Lower(kInitBankName)) return;
    for (const LoadedBank& bank : s.banks)
        if (Lower(bank.fileName) == Lower(kInitBankName)) return;
    std::error_code ec;
    bool present = false;
    for (const std::string& folder : {s.settings.basePath, s.settings.packagedPath})
        present = present || (!folder.empty() &&
                              std::filesystem::is_regular_file(std::filesystem::path(folder) / kInitBankName, ec));
    if (!present) return;
    uint32_t id = 0;
    // The result is ignored, so a bad initialization bank does not block the one being loaded. As
    // it is then not in the list, the next LoadBank tries again.
    LoadBank(kInitBankName, -1, &id);
}

Result LoadBank(const std::string& name, int32_t poolId, uint32_t* bankId) {
    EngineState& s = State();
    Lock lock(s.mutex);
    if (s.initialized && IsPlainFileName(name)) LoadInitBankFirst(s, name);
    Result result = kSuccess;
    uint32_t id = 0;
    // Every return after this point goes through here, so each outcome is recorded and bankId is
    // written, with 0 on failure.
    auto finish = [&](Result r) {
        if (bankId) *bankId = id;
        Record(s, "LoadBank " + name + " pool=" + std::to_string(poolId) + " -> " + ResultName(r));
        return r;
    };
    if (!s.initialized) return finish(kNotInitialized);
    if (!IsPlainFileName(name)) return finish(kInvalidParameter);
    auto scripted = s.scriptedLoads.find(Lower(name));
    // Scripted results come before the loaded-bank check, so even a loaded bank can be made to
    // fail. A scripted kSuccess is used up and the real load goes on.
    if (scripted != s.scriptedLoads.end() && !scripted->second.empty()) {
        result = scripted->second.front();
        scripted->second.erase(scripted->second.begin());
        if (result != kSuccess) return finish(result);
    }
    for (LoadedBank& bank : s.banks) {
        if (bank.fileName == name) {
            // A repeated load only adds a reference, so it takes as many UnloadBank calls to
            // release the bank.
            ++bank.references;
            id = bank.id;
            return finish(kSuccess);
        }
    }
    // A bank read ahead needs only its hand-over; a read ahead that failed is tried again here, as if none
    // had been asked for.
    std::shared_ptr<AheadBank> ahead = TakeAheadBank(s, name);
    ReadBank now;
    ReadBank* bankRead = &now;
    if (ahead != nullptr && ahead->read.result == kSuccess) {
        bankRead = &ahead->read;
    } else {
        result = ReadBankNow(s, name, now);
        if (result != kSuccess) return finish(result);
    }
    // The bank is built in its final place in the list, because voices will hold pointers to it.
    s.banks.emplace_back();
    result = InstallBank(s, name, *bankRead, s.banks.back());
    if (result != kSuccess) {
        for (AudioKit::Sound* sound : s.banks.back().sounds)
            if (sound) sound->release();
        // No bytes were added to bankBytes on failure, so the entry is simply removed instead of
        // going through ReleaseBank, which would subtract them.
        s.banks.pop_back();
        return finish(result);
    }
    id = s.banks.back().id;
    return finish(kSuccess);
}

Result UnloadBank(const std::string& name) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kIDNotFound;
    if (!s.initialized) {
        result = kNotInitialized;
    } else {
        for (auto it = s.banks.begin(); it != s.banks.end(); ++it) {
            if (it->fileName != name) continue;
            if (--it->references == 0) {
                ReleaseBank(s, *it);
                s.banks.erase(it);
            }
            result = kSuccess;
            // The loop must end here, since the erase may have invalidated the iterator.
            break;
        }
    }
    Record(s, "UnloadBank " + name + " -> " + ResultName(result));
    return result;
}

// Success means the request was accepted, not that the file could be read; a failed read shows up
// when LoadBank reads the bank again.
Result LoadBankAhead(const std::string& name) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kSuccess;
    if (!s.initialized) {
        result = kNotInitialized;
    } else if (!IsPlainFileName(name)) {
        result = kInvalidParameter;
    } else {
        BankLoader& loader = s.loader;
        std::lock_guard<std::mutex> guard(loader.mutex);
        if (auto asked = loader.banks.find(name); asked != loader.banks.end()) {
            // Requests for the same name share one read, and each needs its own CancelBankAhead
            // before the read is dropped.
            ++asked->second->askers;
        } else {
            auto job = std::make_shared<AheadBank>();
            job->name = name;
            // Copied because the thread does not take the engine's mutex that guards the settings.
            job->basePath = s.settings.basePath;
            job->packagedPath = s.settings.packagedPath;
            loader.banks.emplace(name, job);
            loader.queue.push_back(job);
            // The thread starts with the first request and is reused until Term joins it.
            if (!loader.thread.joinable()) loader.thread = std::thread(RunBankLoader, &loader);
            loader.changed.notify_all();
        }
    }
    Record(s, "LoadBankAhead " + name + " -> " + ResultName(result));
    return result;
}

Result CancelBankAhead(const std::string& name) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kIDNotFound;
    if (!s.initialized) {
        result = kNotInitialized;
    } else {
        BankLoader& loader = s.loader;
        std::lock_guard<std::mutex> guard(loader.mutex);
        auto found = loader.banks.find(name);
        if (found != loader.banks.end()) {
            // Another asker keeps it; with the last one a read in progress finishes into a bank no one holds
            // any more, and is dropped with it.
            if (--found->second->askers == 0) {
                auto queued = std::find(loader.queue.begin(), loader.queue.end(), found->second);
                if (queued != loader.queue.end()) loader.queue.erase(queued);
                loader.banks.erase(found);
            }
            result = kSuccess;
        }
    }
    Record(s, "CancelBankAhead " + name + " -> " + ResultName(result));
    return result;
}

// Needs no lock because the counter is atomic. Bytes appear once a bank is decoded, so queued or
// running reads do not count yet.
uint64_t GetBankAheadBytes() { return s_bankAheadBytes.load(); }

std::vector<std::string> GetBanksAhead() {
    EngineState& s = State();
    Lock lock(s.mutex);
    std::lock_guard<std::mutex> guard(s.loader.mutex);
    std::vector<std::string> names;
    for (const auto& entry : s.loader.banks) names.push_back(entry.first);
    return names;
}

// Takes only the loader's mutex: a LoadBank waiting on a held read keeps the engine's mutex, and
// this call must still get through to release it.
void HoldBankLoader(bool hold) {
    EngineState& s = State();
    std::lock_guard<std::mutex> guard(s.loader.mutex);
    s.loader.hold = hold;
    s.loader.changed.notify_all();
}

bool WaitForBankLoaderHolding() {
    EngineState& s = State();
    std::unique_lock<std::mutex> lock(s.loader.mutex);
    // Returns false if the thread has not reached the hold within ten seconds.
    return s.loader.changed.wait_for(lock, std::chrono::seconds(10), [&s] { return s.loader.holding > 0; });
}

bool WaitForBankLoaderIdle() {
    EngineState& s = State();
    std::unique_lock<std::mutex> lock(s.loader.mutex);
    // The queue alone is not enough: a job being read has already left it, which is what `busy`
    // covers.
    return s.loader.changed.wait_for(lock, std::chrono::seconds(10),
                                     [&s] { return s.loader.queue.empty() && !s.loader.busy; });
}

std::vector<std::string> GetLoadedBanks() {
    EngineState& s = State();
    Lock lock(s.mutex);
    std::vector<std::string> names;
    for (const LoadedBank& bank : s.banks) names.push_back(bank.fileName);
    return names;
}

// Returns the new playing id, or 0 when the engine is not running or no loaded bank has the event.
uint32_t PostEvent(const std::string& eventName, uint64_t gameObject, uint32_t flags, EventCallback callback,
                   uint64_t cookie) {
    EngineState& s = State();
    Lock lock(s.mutex);
    uint32_t playingId = 0;
    const LoadedBank* bank = nullptr;
    const BankEvent* event = s.initialized ? FindEvent(s, eventName, &bank) : nullptr;
    if (event != nullptr) {
        playingId = s.nextPlayingId++;
        // Id 0 means failure and also "any" in the filters, so the counter skips it on wrapping:
        // after 4294967295 comes 1.
        if (s.nextPlayingId == 0) s.nextPlayingId = 1;
        s.instances.emplace_back();
        Instance& instance = s.instances.back();
        instance.playingId = playingId;
        instance.eventName = event->name;
        instance.eventId = NameId(event->name);
        instance.object = gameObject;
        instance.flags = flags;
        instance.callback = callback;
        instance.cookie = cookie;
        RunEventActions(s, instance, *bank, *event);
    } else if (!HasInstanceOn(s, gameObject)) {
        // A position set for this post would otherwise stay, since no instance will be reaped to
        // remove it.
        s.positions.erase(gameObject);
    }
    Record(s, "PostEvent " + eventName + " obj=" + ObjectText(gameObject) + " flags=" + std::to_string(flags) + " -> " +
                  std::to_string(playingId));
    return playingId;
}

// Looks the event up first, so an unknown name gives kIDNotFound, while a known event with nothing
// playing gives kSuccess. A playingId of 0 acts on every instance of the event in the object
// scope.
Result ExecuteActionOnEvent(const std::string& eventName, ActionOnEvent action, uint64_t gameObject,
                            int32_t transitionMs, Curve curve, uint32_t playingId) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kSuccess;
    if (!s.initialized) {
        result = kNotInitialized;
    } else if (FindEvent(s, eventName, nullptr) == nullptr) {
        result = kIDNotFound;
    } else {
        ForInstancesOf(s, NameId(eventName), gameObject, playingId, [&](Instance& instance) {
            switch (action) {
                case ActionOnEvent::Stop:
                    StopInstance(s, instance, transitionMs, curve);
                    break;
                case ActionOnEvent::Pause:
                    PauseInstance(s, instance, transitionMs, curve);
                    break;
                case ActionOnEvent::Resume:
                    ResumeInstance(s, instance, transitionMs, curve);
                    break;
                case ActionOnEvent::Break:
                case ActionOnEvent::ReleaseEnvelope:
                    BreakInstance(instance);
                    break;
            }
        });
    }
    Record(s, "ExecuteActionOnEvent " + eventName + " action=" + std::to_string(int(action)) +
                  " obj=" + ObjectText(gameObject) + " transition=" + std::to_string(transitionMs) + " curve=" +
                  std::to_string(int(curve)) + " id=" + std::to_string(playingId) + " -> " + ResultName(result));
    return result;
}

void StopPlayingID(uint32_t playingId, int32_t transitionMs, Curve curve) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "StopPlayingID " + std::to_string(playingId) + " transition=" + std::to_string(transitionMs));
    // Id 0 must be turned away here, because ForInstancesOf would take it as a match for every
    // instance.
    if (!s.initialized || playingId == 0) return;
    ForInstancesOf(s, 0, kAllObjects, playingId,
                   [&](Instance& instance) { StopInstance(s, instance, transitionMs, curve); });
}

void StopAll(uint64_t gameObject) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "StopAll obj=" + ObjectText(gameObject));
    if (!s.initialized) return;
    ForInstancesOf(s, 0, gameObject, 0, [&](Instance& instance) { StopInstance(s, instance, 0, Curve::Linear); });
}

Result SetParameter(const std::string& name, float value, uint64_t gameObject) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kSuccess;
    if (!s.initialized) {
        result = kNotInitialized;
    } else if (name.empty() || !std::isfinite(value)) {
        result = kInvalidParameter;
    } else {
        if (gameObject == kAllObjects) {
            // The value is stored unclamped and need not be declared by a bank. Objects with a
            // value of their own keep using that one.
            s.globalParameters[Lower(name)] = value;
        } else {
            s.objectParameters[{gameObject, Lower(name)}] = value;
        }
        // Applied to the playing voices at once instead of waiting for the next RenderAudio.
        for (Instance& instance : s.instances)
            for (Voice& voice : instance.voices) ApplyVoice(s, instance, voice);
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    Record(s, "SetParameter " + name + " " + text + " obj=" + ObjectText(gameObject) + " -> " + ResultName(result));
    return result;
}

// `type` is both input and output: set it before the call, since Global asks for the global value;
// it comes back saying where the answer was found, which can still be Default. On failure neither
// output is written.
Result GetParameter(const std::string& name, uint64_t gameObject, float* value, ParameterValueType* type) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Result result = kIDNotFound;
    if (!s.initialized) {
        result = kNotInitialized;
    } else {
        float v = 0;
        ParameterValueType answered = ParameterValueType::Default;
        // A global question skips the object's own value.
        const uint64_t object = type != nullptr && *type == ParameterValueType::Global ? kAllObjects : gameObject;
        if (ParameterValue(s, Lower(name), object, &v, &answered)) {
            if (value) *value = v;
            if (type) *type = answered;
            result = kSuccess;
        }
    }
    Record(s, "GetParameter " + name + " obj=" + ObjectText(gameObject) + " -> " + ResultName(result));
    return result;
}

Result SetObjectPosition(uint64_t gameObject, const Vector3f& position) {
    EngineState& s = State();
    Lock lock(s.mutex);
    if (!s.initialized) return kNotInitialized;
    // kAllObjects is a scope, not an object that can have a place.
    if (gameObject == kAllObjects) return kInvalidParameter;
    s.positions[gameObject] = position;
    for (Instance& instance : s.instances)
        if (instance.object == gameObject)
            for (Voice& voice : instance.voices) ApplyVoice(s, instance, voice);
    return kSuccess;
}

void ForgetObject(uint64_t gameObject) {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "ForgetObject " + ObjectText(gameObject));
    if (!s.initialized || gameObject == kAllObjects) return;
    // The voices stop now, but the instances stay listed until the next RenderAudio, which still
    // queues their end callbacks.
    ForInstancesOf(s, 0, gameObject, 0, [&](Instance& instance) { StopInstance(s, instance, 0, Curve::Linear); });
    s.positions.erase(gameObject);
    // The key starts with the object, so its own parameters are dropped here while global values
    // stay.
    for (auto it = s.objectParameters.begin(); it != s.objectParameters.end();)
        it = it->first.first == gameObject ? s.objectParameters.erase(it) : std::next(it);
}

Result SetListenerPosition(const Vector3f& position, const Vector3f& forward, const Vector3f& up) {
    EngineState& s = State();
    Lock lock(s.mutex);
    if (!s.initialized) return kNotInitialized;
    const AudioKit::Vector p{position.x, position.y, position.z};
    const AudioKit::Vector f{forward.x, forward.y, forward.z};
    const AudioKit::Vector u{up.x, up.y, up.z};
    return s.system->set3DListenerAttributes(0, &p, nullptr, &f, &u) == AudioKit::kOK ? kSuccess : kFail;
}

Result Suspend() {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "Suspend");
    if (!s.initialized) return kNotInitialized;
    // Voices started while suspended are paused too, because StartVoice ends with ApplyVoice,
    // which reads this flag.
    s.suspended = true;
    for (Instance& instance : s.instances)
        for (Voice& voice : instance.voices) ApplyVoice(s, instance, voice);
    return kSuccess;
}

Result WakeupFromSuspend() {
    EngineState& s = State();
    Lock lock(s.mutex);
    Record(s, "WakeupFromSuspend");
    if (!s.initialized) return kNotInitialized;
    s.suspended = false;
    for (Instance& instance : s.instances)
        for (Voice& voice : instance.voices) ApplyVoice(s, instance, voice);
    return kSuccess;
}

bool IsSuspended() {
    Lock lock(State().mutex);
    return State().suspended;
}

Result RenderAudio() {
    EngineState& s = State();
    Lock lock(s.mutex);
    if (!s.initialized) return kNotInitialized;
    s.system->update();
    // Runs after the kit's update so that channels which ended in it are found in the same call.
    ReapInstances(s);
    return kSuccess;
}

int PostCallbacks() {
    std::vector<PendingCallback> ready;
    {
        Lock lock(State().mutex);
        // Swapped out so the callbacks run without the lock: they may call the engine, and
        // whatever gets queued meanwhile waits for the next PostCallbacks.
        ready.swap(State().callbacks);
    }
    for (const PendingCallback& c : ready) c.callback(c.type, c.info);
    return int(ready.size());
}

// Queues results that later LoadBank calls for the name use up one by one, in order. Scripting
// kSuccess once and then kFail once lets the first load run for real and fails the second. Term
// does not clear them.
void ScriptBankLoadResult(const std::string& name, Result result, int times) {
    EngineState& s = State();
    Lock lock(s.mutex);
    for (int i = 0; i < times; ++i) s.scriptedLoads[Lower(name)].push_back(result);
}

std::vector<std::string> TakeCallRecords() {
    EngineState& s = State();
    Lock lock(s.mutex);
    std::vector<std::string> out;
    out.swap(s.records);
    // Puts a full ring back in call order: with recordsOldest at 2, entries 2 to the end come
    // first, then 0 and 1. Before the ring is full the offset is 0 and nothing moves.
    std::rotate(out.begin(), out.begin() + long(s.recordsOldest), out.end());
    // The swap left the ring empty, so a leftover offset would rotate the next, partly filled
    // batch wrongly.
    s.recordsOldest = 0;
    return out;
}

size_t GetPositionedObjectCount() {
    EngineState& s = State();
    Lock lock(s.mutex);
    return s.positions.size();
}

std::vector<PlayingInstance> GetPlayingInstances() {
    EngineState& s = State();
    Lock lock(s.mutex);
    std::vector<PlayingInstance> out;
    for (const Instance& instance : s.instances) {
        PlayingInstance p;
        p.playingId = instance.playingId;
        p.eventName = instance.eventName;
        p.gameObject = instance.object;
        p.paused = instance.paused;
        // Counts voices not marked as ended, so an instance that was just stopped can appear with
        // zero voices until RenderAudio removes it.
        for (const Voice& voice : instance.voices) p.voices += voice.ended ? 0 : 1;
        out.push_back(p);
    }
    return out;
}

}  // namespace soundengine
