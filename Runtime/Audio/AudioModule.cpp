/*
 * Connects the IAudio interface to the audio manager, the clips and the script filters. Each call
 * that needs the manager looks it up afresh and does nothing when there is none. Clip creation
 * makes an object, fills it from the web request and destroys it again if that fails, so a caller
 * gets either a usable clip or null. Registration has two stages: RegisterAudioModule puts
 * RegisterAudioClasses into the module table and installs the static module instance, and
 * RegisterAudioClasses records the class callbacks once the table's entry is called.
 */
#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioBehaviours.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/WWW.h"

namespace {

// An unset seam is a null pointer and the call is skipped, so audio also runs when nothing
// provides video textures.
void CallVideoTextureSeam(void (*seam)()) {
    if (seam != nullptr) seam();
}

class AudioModule final : public IAudio {
  public:
    void SetPause(bool pause) override {
        if (AudioManager* manager = GetAudioManagerPtr()) manager->SetPause(pause);
    }
    void FixedUpdate() override {
        if (AudioManager* manager = GetAudioManagerPtr()) manager->FixedUpdate();
    }
    void Update() override {
        if (AudioManager* manager = GetAudioManagerPtr()) manager->Update();
    }
    // The process-wide list of video textures belongs to the textures module (through the player's
    // seams: this library does not link the graphics one); stopping is the clean-up's reload.
    void StopVideoTextures() override { CallVideoTextureSeam(GetPlayerSeams().reloadAllVideoTextures); }
    void UpdateVideoTextures() override { CallVideoTextureSeam(GetPlayerSeams().updateAllVideoTextures); }
    void PauseVideoTextures() override { CallVideoTextureSeam(GetPlayerSeams().pauseAllVideoTextures); }

    Morva::Object* CreateAudioClipFromWWW(WWW* request, bool threeD, bool stream, bool compressed, int type) override {
        if (request == nullptr) return nullptr;
        Morva::AudioClip* clip = NewClip();
        clip->Set3D(threeD);
        // The clip belongs to this method until it is returned. If InitStream fails, the object
        // has to be destroyed here, because the caller only sees null and could not release it.
        if (!clip->InitStream(request, stream, compressed, type)) {
            DestroySingleObject(clip);
            return nullptr;
        }
        return clip;
    }
    Morva::Object* CreateAudioClipOGGFromWWW(WWW* request) override {
        if (request == nullptr) return nullptr;
        Morva::AudioClip* clip = NewClip();
        std::string url = request->GetUrl();
        // The query and fragment are cut off before the last slash is looked for, so a slash
        // inside a query cannot end up in the name. For example "music/song.ogg?from=a/b" becomes
        // "music/song.ogg" and then "song.ogg". Without '?' or '#' the search gives npos and
        // substr keeps the whole string.
        std::string path = url.substr(0, url.find_first_of("?#"));
        size_t slash = path.find_last_of('/');
        clip->SetName((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
        if (!clip->InitFromMemory(request->GetData(), request->GetSize(), false, false, 1, AudioKit::kTypeOGGVORBIS,
                                  AudioKit::kFormatPCM16)) {
            DestroySingleObject(clip);
            return nullptr;
        }
        return clip;
    }
    bool IsFormatSupportedByPlatform(const char* url) override { return url != nullptr && IsSupportedAudioURL(url); }

    void* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override {
        return filter ? filter->GetOrCreateDSP() : nullptr;
    }
    AudioCustomFilter* CreateAudioCustomFilter(Morva::Object* behaviour) override {
        // Passing true asks for a filter to be made if the behaviour has none yet; AudioSource
        // passes false where it only wants to look one up.
        return GetScriptAudioFilter(dynamic_object_cast<Morva::MonoBehaviour>(behaviour), true);
    }
    void* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override {
        return filter ? filter->GetDSP() : nullptr;
    }
    void SetDSPBypass(void* unit, bool bypass) override {
        auto* dsp = static_cast<AudioKit::DSP*>(unit);
        if (dsp == nullptr) return;
        // A script filter's unit carries its filter: the mixer reads the filter's enabled flag too.
        void* userData = nullptr;
        // A unit that reports no user data gets the kit's own bypass flag. Any non-null value is
        // cast to AudioCustomFilter, so units passed in here must not carry user data of another
        // type. The sense is inverted on the way: bypass true means enabled false.
        dsp->getUserData(&userData);
        if (userData != nullptr)
            static_cast<AudioCustomFilter*>(userData)->SetEnabled(!bypass);
        else
            dsp->setBypass(bypass);
    }
    void ApplyAudioSettings(int awakeMode) override {
        if (AudioManager* manager = GetAudioManagerPtr()) manager->AwakeAfterLoad(awakeMode);
    }

  private:
    static Morva::AudioClip* NewClip() {
        auto* clip =
            static_cast<Morva::AudioClip*>(CreateObjectOfClass(Morva::AudioClip::kClassID, 0, MemoryLabel::Audio, 0));
        // Reset gives the new clip its default settings, so it must run before the callers set the
        // 3D flag, the name or the data.
        clip->Reset();
        return clip;
    }
};

AudioModule s_AudioModule;

// Classes without one-time set-up leave initialize null; here only the listener and the source
// pass one.
void AddAudioLifecycle(int classID, ClassLifetimeFunction registerClass, ClassLifetimeFunction initialize = nullptr) {
    AddClassLifecycleCallbacks(classID, registerClass, initialize, nullptr, nullptr);
}

}  // namespace

void RegisterAudioClasses() {
    AddAudioLifecycle(AudioManager::kClassID, &AudioManager::RegisterClass);
    AddAudioLifecycle(AudioListener::kClassID, &AudioListener::RegisterClass, &AudioListener::InitializeClass);
    AddAudioLifecycle(Morva::AudioSource::kClassID, &Morva::AudioSource::RegisterClass,
                      &Morva::AudioSource::InitializeClass);
    AddAudioLifecycle(Morva::AudioClip::kClassID, &Morva::AudioClip::RegisterClass);
    AddAudioLifecycle(AudioBehaviour::kClassID, &AudioBehaviour::RegisterClass);
    AddAudioLifecycle(AudioReverbFilter::kClassID, &AudioReverbFilter::RegisterClass);
    AddAudioLifecycle(AudioHighPassFilter::kClassID, &AudioHighPassFilter::RegisterClass);
    AddAudioLifecycle(AudioChorusFilter::kClassID, &AudioChorusFilter::RegisterClass);
    AddAudioLifecycle(AudioReverbZone::kClassID, &AudioReverbZone::RegisterClass);
    AddAudioLifecycle(AudioEchoFilter::kClassID, &AudioEchoFilter::RegisterClass);
    AddAudioLifecycle(AudioLowPassFilter::kClassID, &AudioLowPassFilter::RegisterClass);
    AddAudioLifecycle(AudioDistortionFilter::kClassID, &AudioDistortionFilter::RegisterClass);
    AddAudioLifecycle(AudioFilter::kClassID, &AudioFilter::RegisterClass);
}

void RegisterAudioModule() {
    AddModuleInitializer(RuntimeModuleEntry{&RegisterAudioClasses, nullptr});
    SetIAudio(&s_AudioModule);
    FillPendingHook(PendingHook::AudioModuleSlot);
}

void UnregisterAudioModule() {
    // The slot is cleared only while it still holds this module, so another IAudio installed later
    // is left in place.
    if (GetIAudio() == &s_AudioModule) SetIAudio(nullptr);
}
