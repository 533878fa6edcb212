/*
 * Owns the sound kit's system object and drives it for the engine. AwakeAfterLoad brings the kit
 * up through InitFMOD and SetupOutput, and a changed speaker mode goes through ReloadFMODSounds,
 * which closes the kit, starts it again and rebuilds what hung on it. Sources, listeners and
 * reverb zones link themselves into intrusive lists that Update and FixedUpdate walk, with
 * scheduled sources waiting in a list of their own until the next Update. SetPause moves sources
 * between the running and paused lists and counts the paused DSP ticks that scheduling adds back.
 * Sound creation leaves its failures in a mutex-guarded last error.
 */
#include "Runtime/Audio/AudioManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Audio/AudioBehaviours.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/AudioSession.h"
#include "platform/ios/WWW.h"

MORVA_IMPLEMENT_OBJECT_CLASS(AudioManager)

namespace {

constexpr int kAudioRigidbodyClassID = 54;
// Meta flag of the master volume in the type tree.
constexpr uint32_t kAudioManagerSimpleEditorFlag = 2048;

// Only the low 16 bits pick the label, so higher bits in the kit's type do not matter. The value
// is compared whole and not as a mask: 3 matches neither 1 nor 2 and gets the default label.
MemoryLabel AudioMemoryLabel(uint32_t type) {
    switch (type & 0xFFFF) {
        case 1:
        case 2:
            return MemoryLabel::FMODStream;
        case 4:
            return MemoryLabel::FMODSample;
        case 8:
            return MemoryLabel::FMODExtraDSP;
        default:
            return MemoryLabel::FMOD;
    }
}
void* AudioKitAlloc(unsigned int size, uint32_t type) {
    return AllocateLabeled(size, 16, AudioMemoryLabel(type), kAllocateOptionNone, "", __LINE__);
}
void* AudioKitRealloc(void* pointer, unsigned int size, uint32_t type) {
    return ReallocateLabeled(pointer, size, 16, AudioMemoryLabel(type), kAllocateOptionNone, "", __LINE__);
}
// The label is worked out again from the type passed in, so a block is freed under the label it
// was allocated with only while AudioMemoryLabel maps that type the same way in all three
// callbacks.
void AudioKitFree(void* pointer, uint32_t type) { FreeWithLabel(pointer, AudioMemoryLabel(type)); }

inline AudioKit::Vector ToKit(const Vector3f& v) { return AudioKit::Vector{v.x, v.y, v.z}; }

// The web-request file callbacks: a read handle over the request's downloaded bytes.
struct WWWReadHandle {
    // Offset of the next byte to read. WWWSeek and WWWRead keep it within the bytes already
    // downloaded.
    unsigned position;
    // Not owned: WWWClose deletes the handle and leaves the request alone, so the request must
    // outlive the handle.
    WWW* request;
    // Total size guessed when the handle was opened. It is not refreshed as more data arrives, and
    // WWWSeek uses it as an upper limit.
    unsigned estimatedSize;
};

// Runs while the kit opens a sound made by CreateFMODSoundFromWWW. The userData slot holds the
// request on entry and is left unchanged; the new handle goes out through its own pointer.
AudioKit::Result WWWOpen(const char*, int, unsigned int* fileSize, void** handle, void** userData) {
    WWW* request = static_cast<WWW*>(*userData);
    if (request == nullptr) return AudioKit::kErrInvalidParam;
    request->LockPartialData();
    size_t downloaded = request->GetPartialSize();
    float progress = request->GetProgress();
    request->UnlockPartialData();
    // With no bytes there is nothing to identify the format from and no base for the size
    // estimate, so the open is refused and no handle is allocated.
    if (downloaded == 0) return AudioKit::kErrNotReady;
    // The full size is projected from the progress: 1000 bytes at 0.25 gives 4000. At zero
    // progress the bytes so far stand in for the total, which also avoids a division by zero.
    double estimate = progress > 0.0f ? double(downloaded) / double(progress) : double(downloaded);
    // The clamp keeps the cast to unsigned defined, since a tiny progress value can project a size
    // beyond 32 bits.
    if (estimate > 4294967295.0) estimate = 4294967295.0;
    auto* h = new WWWReadHandle{0, request, unsigned(estimate)};
    *fileSize = h->estimatedSize;
    *handle = h;
    return AudioKit::kOK;
}
AudioKit::Result WWWClose(void* handle, void*) {
    if (handle == nullptr) return AudioKit::kErrInvalidParam;
    delete static_cast<WWWReadHandle*>(handle);
    return AudioKit::kOK;
}
// Copies what has arrived, up to the requested size. With position 900, 1000 bytes downloaded and
// a request for 300, it copies 100, moves the position to 1000 and returns kErrFileEOF together
// with the 100 bytes.
AudioKit::Result WWWRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*) {
    auto* h = static_cast<WWWReadHandle*>(handle);
    if (h == nullptr) return AudioKit::kErrInvalidParam;
    h->request->LockPartialData();
    size_t downloaded = h->request->GetPartialSize();
    // This check must come before the subtraction below, which is unsigned and would wrap to a
    // huge count if the position were past the downloaded bytes.
    if (h->position > downloaded) {
        h->request->UnlockPartialData();
        return AudioKit::kErrNotReady;
    }
    size_t n = std::min<size_t>(downloaded - h->position, size);
    // The copy is made before the lock is released, because the request's buffer belongs to the
    // download and is only read under its lock.
    if (n) std::memcpy(buffer, h->request->GetPartialData() + h->position, n);
    h->request->UnlockPartialData();
    h->position += unsigned(n);
    *bytesRead = unsigned(n);
    // A short read counts as end of file even when it delivered some bytes; a request for zero
    // bytes returns kOK.
    return n < size ? AudioKit::kErrFileEOF : AudioKit::kOK;
}
AudioKit::Result WWWSeek(void* handle, unsigned int position, void*) {
    auto* h = static_cast<WWWReadHandle*>(handle);
    if (h == nullptr) return AudioKit::kErrInvalidParam;
    h->request->LockPartialData();
    size_t downloaded = h->request->GetPartialSize();
    h->request->UnlockPartialData();
    // Seeking to exactly the downloaded size is allowed, and the next read then delivers nothing.
    // A refused seek leaves the old position in place.
    if (position > downloaded || position > h->estimatedSize) return AudioKit::kErrFileCouldNotSeek;
    h->position = position;
    return AudioKit::kOK;
}

}  // namespace

// One mutable set of overrides for the whole process. The driver count and driver speaker mode are
// applied only when InitFMOD creates the system, so they must be set before that; the sample rate
// is read again on each SetupOutput.
AudioManager::KitOverrides& AudioManager::GetKitOverrides() {
    static KitOverrides overrides;
    return overrides;
}

// These defaults are repeated in Reset, so a change to one belongs in both.
AudioManager::AudioManager(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_Volume(1.0f),
      m_RolloffScale(1.0f),
      m_SpeedOfSound(347.0f),
      m_DopplerFactor(1.0f),
      m_DefaultSpeakerMode(2),
      m_DSPBufferSize(0),
      m_DisableAudio(false) {}

AudioManager::~AudioManager() {
    // CloseFMOD comes first because sources, filters, zones and clips still hold kit objects,
    // which have to be let go before the system they came from is released.
    CloseFMOD();
    if (m_FMODSystem != nullptr) m_FMODSystem->release();
    m_FMODSystem = nullptr;
    std::lock_guard<std::mutex> lock(m_LastErrorMutex);
    m_LastErrorString.clear();
}

void AudioManager::Reset() {
    Super::Reset();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_SpeedOfSound = 347.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = 2;
    m_DSPBufferSize = 0;
    m_DisableAudio = false;
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The strings are the serialized names and several differ from the members, such as "Rolloff
    // Scale" for m_RolloffScale. Renaming a member must leave its string as it is, or saved
    // settings no longer match.
    transfer.Transfer(m_Volume, "m_Volume", kAudioManagerSimpleEditorFlag);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

// --- Errors ------------------------------------------------------------------------------------------

void AudioManager::StoreLastError(AudioKit::Result result) {
    // Sound creation also runs on the loading thread.
    std::lock_guard<std::mutex> lock(m_LastErrorMutex);
    // Text and code are written under one lock, so they always describe the same failure. Nothing
    // resets them on success: they stay until the next error.
    m_LastErrorString = AudioKit::GetErrorString(result);
    m_LastFMODErrorResult = result;
}

// Returns a copy made under the lock, since another thread may replace the string as soon as the
// lock is released.
std::string AudioManager::GetLastErrorString() const {
    std::lock_guard<std::mutex> lock(m_LastErrorMutex);
    return m_LastErrorString;
}

int AudioManager::GetLastErrorCode() const {
    std::lock_guard<std::mutex> lock(m_LastErrorMutex);
    return m_LastFMODErrorResult;
}

// Returns true on success so that set-up steps can be chained. A failure is both stored and
// logged, whereas the sound and channel functions below call StoreLastError alone and stay silent
// in the log.
bool AudioManager::CheckFMODError(AudioKit::Result result, const char* message) {
    if (result == AudioKit::kOK) return true;
    StoreLastError(result);
    ReportLogMessage(std::string(message) + AudioKit::GetErrorString(result), __LINE__, kLogModeError, GetInstanceID());
    return false;
}

// --- Set-up ------------------------------------------------------------------------------------------

bool AudioManager::SetupOutput() {
    int drivers = 0;
    if (!CheckFMODError(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // Without a driver, or with audio disabled, the kit runs on its no-sound output. Set-up goes
    // on as usual, so channels, groups and the DSP clock still exist for the rest of the engine.
    if (drivers == 0 || m_DisableAudio) {
        if (!CheckFMODError(m_FMODSystem->setOutput(AudioKit::kOutputNoSound),
                            "FMOD failed to initialize nosound device ... "))
            return false;
    }
    // Stays 0, the first driver, if getDriver does not fill it in.
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    if (!CheckFMODError(m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, nullptr, &m_DriverSpeakerMode),
                        "FMOD failed to get driver capabilities ... "))
        return false;
    int requested = m_DefaultSpeakerMode;
    // The project's mode is capped at what the driver reports, except for 7, which is passed on as
    // it is. With a driver mode of 2, a request for 5 becomes 2 and a request for 7 stays 7.
    int mode = (m_DriverSpeakerMode < requested && requested != 7) ? m_DriverSpeakerMode : requested;
    m_ActiveSpeakerMode = mode;
    // A refused mode is not fatal: the kit falls back to stereo, and set-up stops only if that is
    // refused too.
    if (m_FMODSystem->setSpeakerMode(mode) != AudioKit::kOK) {
        ReportLogMessage(
            "FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.",
            __LINE__, kLogModeError, GetInstanceID());
        if (!CheckFMODError(m_FMODSystem->setSpeakerMode(AudioKit::kSpeakerStereo),
                            "FMOD failed to set speaker mode ... "))
            return false;
    }
    uint32_t flags = HasARGV("fmodprofiler") ? AudioKit::kInitEnableProfile : AudioKit::kInitNormal;
    // The audio-session request: category, force speaker, force mix with others.
    uint8_t session[8] = {};
    uint32_t category = 1;
    uint8_t forceMix = 1;
    // Recording takes precedence over overriding the music player when the category is chosen, but
    // mixing depends on overrideIPodMusic alone. With both settings on, the category is 4 and
    // forceMix is 0.
    if (PlayerSettings* settings = GetPlayerSettingsPtr()) {
        if (settings->prepareIOSForRecording)
            category = 4;
        else if (settings->overrideIPodMusic)
            category = 2;
        forceMix = settings->overrideIPodMusic ? 0 : 1;
    }
    // Byte layout handed to the kit: the category in bytes 0 to 3, force speaker in byte 4, force
    // mix in byte 5, the rest zero. memcpy writes the category without an aligned or aliased store
    // into the byte array.
    std::memcpy(session, &category, 4);
    session[4] = 0;
    session[5] = forceMix;
    // A size of 0 leaves the kit's own buffer settings alone. Output, speaker mode, buffer size
    // and sample rate are all set ahead of init, which opens the output with them.
    if (m_DSPBufferSize != 0 && !CheckFMODError(m_FMODSystem->setDSPBufferSize(unsigned(m_DSPBufferSize), 4),
                                                "FMOD failed to set DSP Buffer size ... "))
        return false;
    if (GetKitOverrides().sampleRate > 0) m_FMODSystem->setSoftwareFormat(GetKitOverrides().sampleRate, 6);
    if (!CheckFMODError(m_FMODSystem->init(100, flags, session), "FMOD failed to initialize ... ")) return false;
    // The kit hands the request to the platform's audio session: recorded by the shell layer.
    RecordAudioSessionRequest(category, session[4] != 0, session[5] != 0);
    return true;
}

// Starts the kit, or starts it again after CloseFMOD. Each step returns false at the first
// failure, which can leave the system created but the channel groups null; AwakeAfterLoad looks
// for that state and tries again.
bool AudioManager::InitFMOD() {
    std::string level = GetFirstValueForARGV("fmoddebuglevel");
    AudioKit::Debug_SetLevel(level.empty() ? 0 : std::atoi(level.c_str()));
    // CloseFMOD keeps the system object, so a reload skips this block and only repeats the set-up
    // below.
    if (m_FMODSystem == nullptr) {
        // The allocators are installed before System_Create so that the system's own memory
        // already comes from them; memory from one allocator must not be freed by another.
        AudioKit::Memory_Initialize(&AudioKitAlloc, &AudioKitRealloc, &AudioKitFree);
        AudioKit::System* system = nullptr;
        if (!CheckFMODError(AudioKit::System_Create(&system), "FMOD failed to initialize ... ")) return false;
        m_FMODSystem = system;
        const KitOverrides& overrides = GetKitOverrides();
        if (overrides.driverCount >= 0) m_FMODSystem->SetAvailableDrivers(overrides.driverCount);
        if (overrides.driverSpeakerMode >= 0) m_FMODSystem->SetDriverSpeakerMode(overrides.driverSpeakerMode);
    }
    if (!SetupOutput()) return false;
    if (!CheckFMODError(m_FMODSystem->setStreamBufferSize(64000, AudioKit::kTimeUnitRawBytes),
                        "FMOD failed to initialize ... "))
        return false;
    if (!CheckFMODError(m_FMODSystem->setCallback(&AudioManager::DeviceChangedCallback),
                        "FMOD failed to setup system callbacks ... "))
        return false;
    // Declared here and defined elsewhere at global scope. The signature must match that
    // definition exactly, or the link fails.
    extern float AudioSourceRolloffCallback(AudioKit::Channel channel, float distance);
    if (!CheckFMODError(m_FMODSystem->set3DRolloffCallback(&AudioSourceRolloffCallback),
                        "FMOD failed to setup channel callbacks ... "))
        return false;
    // Builds two chains under the master group: FX_IgnoreVol holds FX_UseVol, and NoFX_IgnoreVol
    // holds NoFX_UseVol. The master volume is set on the two inner groups only, so a sound placed
    // directly in an outer group is not scaled by it. The chained checks stop at the first
    // failure.
    const char* kGroupMessage = "FMOD failed to setup channel groups ... ";
    if (!CheckFMODError(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster), kGroupMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume),
                        kGroupMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), kGroupMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume),
                        kGroupMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume),
                        kGroupMessage) ||
        !CheckFMODError(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), kGroupMessage) ||
        !CheckFMODError(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), kGroupMessage) ||
        !CheckFMODError(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kGroupMessage) ||
        !CheckFMODError(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), kGroupMessage))
        return false;
    // Replaces the mode stored by SetupOutput, which may have been capped by the driver.
    // AwakeAfterLoad compares this field with the requested mode, so keeping the capped one would
    // reload the kit on each call: a request for 5 on a driver of mode 2 would never match.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

void AudioManager::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // A null group means that set-up has not run or stopped early, so it is tried again here. If
    // it is still null afterwards, there is nothing to apply settings to.
    if (m_FMODSystem == nullptr || m_ChannelGroup_FX_UseVolume == nullptr) {
        InitFMOD();
        m_IsPaused = false;
        if (m_ChannelGroup_FX_UseVolume == nullptr) return;
    }
    // Right after a successful InitFMOD the two are equal, so this reloads only when the setting
    // has changed since the last start.
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode) {
        ReloadFMODSounds();
        if (m_ChannelGroup_FX_UseVolume == nullptr) return;
    }
    // Applied after any start or reload, because the groups are then new and do not carry the
    // earlier volume.
    m_AppliedVolume = m_Volume;
    m_ChannelGroup_FX_UseVolume->setVolume(m_Volume);
    m_ChannelGroup_NoFX_UseVolume->setVolume(m_Volume);
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// Rebuilds in order of dependence: clips get their sounds back first, then script filters their
// DSP units, and only then do sources wake up and use both. Listener filters and reverb zones
// follow.
void AudioManager::ReloadFMODSounds() {
    CloseFMOD();
    InitFMOD();
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(Morva::AudioClip::kClassID, &objects, false);
    for (Morva::Object* o : objects) static_cast<Morva::AudioClip*>(o)->Reload();
    objects.clear();
    FindObjectsOfClass(Morva::MonoBehaviour::kClassID, &objects, false);
    for (Morva::Object* o : objects) {
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(o);
        // Null for a behaviour that has no OnAudioFilterRead or whose game object is inactive;
        // those are skipped.
        if (AudioCustomFilter* filter = GetScriptAudioFilter(behaviour, true)) {
            filter->GetOrCreateDSP();
            filter->SetEnabled(behaviour->GetEnabled());
        }
    }
    objects.clear();
    FindObjectsOfClass(Morva::AudioSource::kClassID, &objects, false);
    for (Morva::Object* o : objects) static_cast<Morva::AudioSource*>(o)->AwakeAfterLoad(0);
    m_Listeners.ForEach([](AudioListener& listener) { listener.ApplyFilters(); });
    m_ReverbZones.ForEach([](AudioReverbZone& zone) { zone.InitReverb(); });
}

// Takes the kit down from the users inward: sources, listener filters, reverb zones and script
// filters let go first, then the groups, then the clips' sounds, and last the system is closed.
// The system object itself survives for InitFMOD to use again; only the destructor releases it.
void AudioManager::CloseFMOD() {
    if (m_FMODSystem != nullptr) {
        std::vector<Morva::Object*> objects;
        FindObjectsOfClass(Morva::AudioSource::kClassID, &objects, false);
        for (Morva::Object* o : objects) static_cast<Morva::AudioSource*>(o)->Cleanup();
        objects.clear();
        FindObjectsOfClass(AudioListener::kClassID, &objects, false);
        for (Morva::Object* o : objects) static_cast<AudioListener*>(o)->CleanupFilters();
        objects.clear();
        FindObjectsOfClass(AudioReverbZone::kClassID, &objects, false);
        for (Morva::Object* o : objects) static_cast<AudioReverbZone*>(o)->ReleaseReverb();
        // Script filters hold kit units too: they go with the kit and are made again on reload.
        ForEachScriptAudioFilter([](AudioCustomFilter& filter, void*) { filter.Cleanup(); }, nullptr);
        for (AudioKit::ChannelGroup** group : {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                               &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume}) {
            // The pointers are cleared as well as released, because a null group is how
            // AwakeAfterLoad knows that set-up must run again.
            if (*group != nullptr) (*group)->release();
            *group = nullptr;
        }
        // Only the pointer is dropped: the master group was obtained from the kit and not created
        // here.
        m_ChannelGroup_FMODMaster = nullptr;
        objects.clear();
        FindObjectsOfClass(Morva::AudioClip::kClassID, &objects, false);
        for (Morva::Object* o : objects) static_cast<Morva::AudioClip*>(o)->ReleaseAllFMODSounds();
        m_FMODSystem->close();
    }
    // The arrays were sized for the kit's current buffer and format. GetScriptFilterBuffer makes
    // new ones on demand after a restart. This runs even when there is no system, and deleting
    // null does nothing.
    delete m_ScriptBufferManager;
    m_ScriptBufferManager = nullptr;
}

// Moves output to driver 0 when the device list changes and ignores other callback types. It is
// static and has no manager instance, so its log message carries no instance ID and the last error
// is not updated.
AudioKit::Result AudioManager::DeviceChangedCallback(AudioKit::System* system, int type, void*, void*) {
    if (type != AudioKit::kCallbackDeviceListChanged) return AudioKit::kOK;
    int drivers = 0;
    AudioKit::Result result = system->getNumDrivers(&drivers);
    if (result != AudioKit::kOK) return result;
    // With no device left there is nothing to switch to; this is not an error, and the current
    // driver setting stays.
    if (drivers == 0) return AudioKit::kOK;
    result = system->setDriver(0);
    if (result != AudioKit::kOK) {
        ReportLogMessage(
            std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                AudioKit::GetErrorString(result) +
                "). This may be because the audio device that Morva was started on and the device switched to have "
                "different sampling rates or speaker configurations. To get sound back you can either adjust the "
                "sampling rate on the new device (on Windows using the control panel, on Mac via the Audio MIDI "
                "Setup application), switch back to the old device or restart Morva.",
            __LINE__, kLogModeError);
    }
    return result;
}

// --- Pause, update, scheduling -----------------------------------------------------------------------

namespace {
// Joins the two 32-bit halves into one tick count: hi 1 and lo 5 give 4294967301. Without a system
// it returns 0.
uint64_t ReadDSPClock(AudioKit::System* system) {
    unsigned hi = 0, lo = 0;
    if (system != nullptr) system->getDSPClock(&hi, &lo);
    return uint64_t(hi) << 32 | lo;
}
}  // namespace

void AudioManager::SetPause(bool paused) {
    // A repeated call must not get through: pausing twice would overwrite m_PauseStartTicks, and
    // resuming twice would count the same pause again.
    if (m_IsPaused == paused) return;
    m_IsPaused = paused;
    uint64_t clock = ReadDSPClock(m_FMODSystem);
    if (paused) {
        m_PauseStartTicks = clock;
        m_Sources.ForEach([this](Morva::AudioSource& source) {
            // Only playing sources move to the paused list, since resuming calls Play on whatever
            // is in it. One-shots are paused for each source in the running list, whether or not
            // its main sound is playing.
            if (source.IsPlaying()) {
                source.Pause();
                m_PausedSources.push_back(source.m_Node);
            }
            source.PauseOneShots();
        });
    } else {
        // A pause from tick 48000 to 72000 gives 24000. The total is added to absolute start times
        // scheduled later, while sources that already have a kit delay are shifted by this one
        // pause.
        uint64_t pausedFor = clock - m_PauseStartTicks;
        m_PausedDSPTicks += pausedFor;
        m_PausedSources.ForEach([pausedFor](Morva::AudioSource& source) {
            source.Play(0.0);
            if (source.m_HasScheduledStartDelay || source.m_HasScheduledEndDelay)
                source.ShiftScheduledDelays(pausedFor);
        });
        m_Sources.ForEach([](Morva::AudioSource& source) { source.UpdateOneShotPause(); });
    }
}

// Turns requested start times into kit delays, then hands each source to the running or paused
// list.
void AudioManager::ProcessScheduledSources() {
    m_ScheduledSources.ForEach([this](Morva::AudioSource& source) {
        double t = source.m_ScheduledStart;
        if (t != 0.0 && source.m_Channel) {
            int rate = 0;
            m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr);
            // A positive start is an absolute time in seconds, moved on by all ticks spent paused;
            // a negative one is a delay from now. At 48000 Hz, 2.0 becomes 96000 plus the paused
            // ticks, and -0.5 becomes 24000 plus the current clock. Zero sets no delay.
            uint64_t start = t > 0.0 ? uint64_t(std::floor(t * rate)) + m_PausedDSPTicks
                                     : uint64_t(std::floor(-t * rate)) + ReadDSPClock(m_FMODSystem);
            source.m_Channel.setDelay(AudioKit::kDelayDSPClockStart, unsigned(start >> 32), unsigned(start));
            source.m_HasScheduledStartDelay = true;
        }
        // A source that ignores the listener pause may start while the manager is paused, but its
        // own pause still holds.
        bool paused = source.m_Paused || (m_IsPaused && !source.m_IgnoreListenerPause);
        // The delay is set before the channel is unpaused; in the other order the sound could be
        // heard ahead of its start time.
        if (source.m_Channel) source.m_Channel.setPaused(paused);
        source.m_ScheduledNode.Unlink();
        if (paused)
            m_PausedSources.push_back(source.m_Node);
        else
            m_Sources.push_back(source.m_Node);
    });
}

// Scheduled sources go first, so one that starts now is already in the running list for this
// frame's source update. The kit's own update comes last and sees the frame's changes together.
// Sources in the paused list are not updated.
void AudioManager::Update() {
    if (m_FMODSystem == nullptr) return;
    ProcessScheduledSources();
    m_Listeners.ForEach([](AudioListener& listener) { listener.Update(); });
    m_Sources.ForEach([](Morva::AudioSource& source) { source.Update(); });
    m_ReverbZones.ForEach([](AudioReverbZone& zone) { zone.Update(); });
    // Script filters follow their behaviours' enabled state.
    ForEachScriptAudioFilter(
        [](AudioCustomFilter& filter, void*) { filter.SetEnabled(filter.GetBehaviour()->IsAddedToManager()); },
        nullptr);
    m_FMODSystem->update();
}

void AudioManager::FixedUpdate() {
    if (m_FMODSystem == nullptr) return;
    m_Listeners.ForEach([](AudioListener& listener) { listener.FixedUpdate(); });
    m_Sources.ForEach([](Morva::AudioSource& source) { source.FixedUpdate(); });
}

// --- Lists -------------------------------------------------------------------------------------------

void AudioManager::AddAudioSource(Morva::AudioSource* source, bool paused) {
    if (paused)
        m_PausedSources.push_back(source->m_Node);
    else
        m_Sources.push_back(source->m_Node);
}

// A source has one node for the running and paused lists, so a single Unlink covers both; the
// schedule uses a second node and needs its own.
void AudioManager::RemoveAudioSource(Morva::AudioSource* source) {
    source->m_Node.Unlink();
    source->m_ScheduledNode.Unlink();
}

void AudioManager::ScheduleSource(Morva::AudioSource* source, double start) {
    // Unlinked first so that scheduling a source again replaces its waiting entry; the newest
    // start time wins.
    source->m_ScheduledNode.Unlink();
    source->m_ScheduledStart = start;
    m_ScheduledSources.push_back(source->m_ScheduledNode);
}

void AudioManager::AddAudioListener(AudioListener* listener) { m_Listeners.push_back(listener->m_Node); }
void AudioManager::RemoveAudioListener(AudioListener* listener) { listener->m_Node.Unlink(); }
// Listeners are appended, so the front is the one that has been linked the longest.
AudioListener* AudioManager::GetAudioListener() const { return m_Listeners.front(); }
void AudioManager::AddAudioReverbZone(AudioReverbZone* zone) { m_ReverbZones.push_back(zone->m_Node); }
void AudioManager::RemoveAudioReverbZone(AudioReverbZone* zone) { zone->m_Node.Unlink(); }

void AudioManager::UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                  const Vector3f& forward) {
    if (m_FMODSystem == nullptr) return;
    AudioKit::Vector p = ToKit(position), v = ToKit(velocity), u = ToKit(up), f = ToKit(forward);
    // The kit takes forward before up, the reverse of this function's own parameter order.
    m_FMODSystem->set3DListenerAttributes(0, &p, &v, &f, &u);
}

// Returns 1 when the object or one of its ancestors has a component of class 54, so a child of
// such an object gets 1 too. Otherwise, and for a null object or one without a transform, it
// returns 2.
int AudioManager::GetAutomaticUpdateMode(Morva::GameObject* gameObject) {
    if (gameObject == nullptr) return 2;
    if (gameObject->FindComponentOfClass(kAudioRigidbodyClassID) != nullptr) return 1;
    Morva::Transform* transform = gameObject->GetTransform();
    for (Morva::Transform* t = transform ? transform->GetParent() : nullptr; t != nullptr; t = t->GetParent()) {
        Morva::GameObject* ancestor = t->GetGameObjectPtr();
        if (ancestor != nullptr && ancestor->FindComponentOfClass(kAudioRigidbodyClassID) != nullptr) return 1;
    }
    return 2;
}

// --- Sounds and channels -----------------------------------------------------------------------------

AudioKit::Sound* AudioManager::CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundExInfo exInfo,
                                               uint32_t mode, bool useHardware) {
    // Returns null on failure with the reason in the last error; without a system it returns null
    // and leaves the last error as it was. exInfo is taken by value, so the changes below do not
    // reach the caller.
    if (m_FMODSystem == nullptr) return nullptr;
    // Declared outside the block that fills it because name points into its storage until both
    // createSound calls are done.
    std::vector<uint16_t> wide;
    const char* name = static_cast<const char*>(nameOrData);
    // Only a plain path is converted. Memory data and user-opened sounds are not text to decode,
    // and a name already flagged kUnicode is wide.
    if ((mode & (AudioKit::kOpenMemory | AudioKit::kOpenUser | AudioKit::kUnicode)) == 0 && name != nullptr) {
        // A UTF-8 path goes to the kit as UTF-16 with two terminating zeros.
        for (size_t i = 0; name[i] != 0;) {
            uint32_t c = uint8_t(name[i]);
            // The lead byte gives the number of continuation bytes, and the mask below strips its
            // length bits: E2 82 AC has two and decodes to 0x20AC.
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            ++i;
            // The check for zero stops a sequence cut short by the end of the string from reading
            // past the terminator.
            for (int k = 0; k < extra && name[i] != 0; ++k, ++i) c = (c << 6) | (uint8_t(name[i]) & 0x3F);
            if (c >= 0x10000) {
                // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is
                // 0xF600, which splits into D83D and DE00.
                c -= 0x10000;
                wide.push_back(uint16_t(0xD800 + (c >> 10)));
                wide.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
            } else {
                wide.push_back(uint16_t(c));
            }
        }
        wide.push_back(0);
        wide.push_back(0);
        name = reinterpret_cast<const char*>(wide.data());
        mode |= AudioKit::kUnicode;
    }
    if (mode & AudioKit::kCreateStream) {
        // Streamed MPEG is first offered to the AudioQueue decoder. If that answers kErrFormat,
        // the retry below asks for MPEG again.
        if (exInfo.suggestedsoundtype == AudioKit::kTypeMPEG) exInfo.suggestedsoundtype = AudioKit::kTypeAudioQueue;
        exInfo.audioqueuepolicy = useHardware ? 0 : 1;
    }
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = m_FMODSystem->createSound(name, mode, &exInfo, &sound);
    // One retry, for format errors only; other failures would not change with a different
    // suggested type.
    if (result == AudioKit::kErrFormat) {
        exInfo.suggestedsoundtype = AudioKit::kTypeMPEG;
        result = m_FMODSystem->createSound(name, mode, &exInfo, &sound);
    }
    if (result != AudioKit::kOK) {
        StoreLastError(result);
        return nullptr;
    }
    sound->setMode(AudioKit::kLoopOff);
    return sound;
}

// Makes a sound that reads a web request's bytes through the WWW callbacks. The request is kept as
// a raw pointer and must stay alive while the kit can still read from the sound. Before the first
// bytes arrive WWWOpen answers kErrNotReady, and this function does not wait or retry.
AudioKit::Sound* AudioManager::CreateFMODSoundFromWWW(WWW* request, bool threeD, int type, int format, int frequency,
                                                      int channels, bool stream, bool compressed) {
    if (m_FMODSystem == nullptr || request == nullptr) return nullptr;
    AudioKit::CreateSoundExInfo info;
    info.defaultfrequency = frequency;
    info.format = format;
    info.numchannels = channels;
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = type;
    info.useropen = &WWWOpen;
    info.userclose = &WWWClose;
    info.userread = &WWWRead;
    info.userseek = &WWWSeek;
    // This is the pointer that WWWOpen receives through its userData argument.
    info.userdata = request;
    uint32_t mode = AudioKit::kSoftware | (threeD ? AudioKit::kMode3D : AudioKit::kMode2D) |
                    AudioKit::k3DCustomRolloff | AudioKit::kLoopNormal;
    mode |= type == AudioKit::kTypeMPEG ? AudioKit::kMpegSearch : AudioKit::kIgnoreTags;
    if (type == AudioKit::kTypeRAW) mode |= AudioKit::kOpenRaw;
    if (stream)
        mode |= AudioKit::kCreateStream;
    else
        mode |= compressed ? AudioKit::kCreateCompressedSample : AudioKit::kCreateSample;
    if (!stream && type == AudioKit::kTypeMPEG) mode |= AudioKit::kAccurateTime;
    AudioKit::Sound* sound = nullptr;
    // The URL only serves as the name: with the four callbacks set, the data comes from the
    // request.
    AudioKit::Result result = m_FMODSystem->createSound(request->GetUrl().c_str(), mode, &info, &sound);
    if (result != AudioKit::kOK) {
        StoreLastError(result);
        return nullptr;
    }
    // The sound is created with kLoopNormal but handed out with looping off.
    sound->setMode(AudioKit::kLoopOff);
    return sound;
}

AudioKit::Channel AudioManager::GetFreeFMODChannel(AudioKit::Sound* sound, bool paused) {
    AudioKit::Channel channel;
    if (m_FMODSystem == nullptr || sound == nullptr) return channel;
    // -1 lets the kit pick a free channel. While the manager is paused, the channel starts paused
    // even if the caller did not ask for it.
    AudioKit::Result result = m_FMODSystem->playSound(-1, sound, paused || m_IsPaused, &channel);
    if (result != AudioKit::kOK) {
        StoreLastError(result);
        // A fresh empty channel is returned, so the caller never gets a handle from a failed
        // playSound.
        return AudioKit::Channel();
    }
    return channel;
}

// Created on first use and kept until CloseFMOD. Returns null when there is neither a buffer nor a
// system.
AudioScriptBufferManager* AudioManager::GetScriptFilterBuffer() {
    if (m_ScriptBufferManager == nullptr && m_FMODSystem != nullptr) {
        unsigned length = 0;
        int count = 0;
        m_FMODSystem->getDSPBufferSize(&length, &count);
        int rate = 0, outputs = 0, inputs = 0;
        m_FMODSystem->getSoftwareFormat(&rate, &outputs, &inputs);
        // The DSP array must fit an interleaved block of the wider side: 1024 frames with 6
        // outputs and 2 inputs need 6144 floats.
        m_ScriptBufferManager = new AudioScriptBufferManager(4096, length * unsigned(std::max(outputs, inputs)));
    }
    return m_ScriptBufferManager;
}

// Dereferences the global slot without a check, so it needs the manager to exist; code that may
// run without one uses GetAudioManagerPtr and tests for null.
AudioManager& GetAudioManager() { return *static_cast<AudioManager*>(GlobalManagerAt(kAudioManager)); }
AudioManager* GetAudioManagerPtr() { return static_cast<AudioManager*>(GlobalManagerAt(kAudioManager)); }
