#pragma once
// Pinwale.Wwise.Sound: the framework's sound service over the sound-event engine (reached through
// its managed binding, platform/audio/binding). One behaviour, kept across scenes: it makes sure
// "Init.bnk" is in the persistent audio folder, loads and unloads banks in an effects list and a
// music list (one retry after freeing memory), plays effects by event name through the game's
// event-to-bank mapping keeping each event's latest playing id, plays one music event at a time
// (none while another application plays audio), sets the three master volumes and suspends or wakes
// the engine. Main thread only.

#include <cstddef>
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
namespace SoundKit {
class CallbackInfo;
enum class CallbackType : int32_t;
}  // namespace SoundKit
namespace MorvaEngine {
class GameObject;
}
namespace managed {
class Image;
}

namespace Pinwale::Wwise {

// The game's mapping: the name of the bank holding an event.
class BankResponceDelegate : public managed::DelegateOf<System::String*(System::String*)> {
    MORVA_CLASS("Pinwale.Wwise", BankResponceDelegate, System::MulticastDelegate)
};

class Sound : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Wwise", Sound, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* InitBankName = "Init.bnk";
    static constexpr const char* SeVolumeName = "VOL_SE_MASTER";
    static constexpr const char* BgmVolumeName = "VOL_BGM_MASTER";
    static constexpr const char* VoiceVolumeName = "VOL_VOX_MASTER";
    static constexpr float minVolume = 0.0f;
    static constexpr float maxVolume = 100.0f;
    static constexpr const char* GameObjectName = "Sound";

    // The shared behaviour, made on a new game object "Sound" when there is none.
    static Sound* get_Instance();

    // Sets the mapping, forgets every list (nothing is unloaded or stopped) and checks "Init.bnk".
    void Initialize(BankResponceDelegate* bankResponceDelegate);

    void PreloadSE(System::String* bankName);
    // Each text the enumerator yields, in order.
    void PreloadSE(System::Collections::IEnumerator* bankNames);
    void PreloadBGM(System::String* bankName);
    void PreloadBGM(System::Collections::IEnumerator* bankNames);
    void UnloadSE(System::String* bankName);
    void UnloadBGM(System::String* bankName);
    void UnloadSEList();
    void UnloadBGMList();
    void UnloadAllBank();
    void ReloadSE();
    void ReloadBGM();

    void PlaySE(System::String* eventName, MorvaEngine::GameObject* soundPosition);
    void StopSE(System::String* eventName);
    void PlayBGM(System::String* eventName, MorvaEngine::GameObject* soundPosition);
    void StopBGM();
    void StopAllEvent();

    float GetSEVolume();
    float GetBGMVolume();
    float GetVoiceVolume();
    // 0 to 100 (both included); anything else, not-a-number too, raises ArgumentOutOfRangeException
    // "volume Value was OutOfRange" and sets nothing.
    void SetSEVolume(float volume);
    void SetBGMVolume(float volume);
    void SetVoiceVolume(float volume);

    // Suspend and wake the whole sound engine.
    void PauseBGM();
    void ResumeBGM();

    // Engine messages.
    void Awake();

    // Read access for tests and tools.
    managed::Dictionary<System::String*, System::String*>* get_BankIdList() const { return bankIdList; }
    managed::Dictionary<System::String*, System::String*>* get_BankIdListBGM() const { return bankIdListBGM; }
    managed::Dictionary<System::String*, uint32_t>* get_PlayingIdList() const { return playingIdList; }
    managed::Dictionary<System::String*, uint32_t>* get_PlayingIdCtrList() const { return playingIdCtrList; }
    uint32_t get_PlayingBgmId() const { return playingBgmId; }
    System::String* get_CurBgmName() const { return curBgmName; }

  private:
    void InitBank();
    managed::Enumerator CreateBank(System::String* filePath, System::String* bankName);
    void LoadSE(System::String* bankName);
    void LoadBGM(System::String* bankName);
    bool HasLoadedSEName(System::String* bankName);
    bool HasLoadedBGMName(System::String* bankName);
    bool HasLoadedSEId(System::String* bankId);
    bool HasLoadedBGMId(System::String* bankId);
    void UnloadBankList(managed::Dictionary<System::String*, System::String*>* list);
    void UnloadBank(System::String* bankName);
    void SetEvent(System::String* bankName, System::String* eventName, MorvaEngine::GameObject* place);
    void SetBGMEvent(System::String* bankName, System::String* eventName, MorvaEngine::GameObject* place);
    static void EndCallback(System::Object* cookie, SoundKit::CallbackType type, SoundKit::CallbackInfo* info);
    bool IsPlaySE(System::String* eventName);
    bool IsPlayBGM();
    void StopEvent(System::String* bankName, System::String* eventName);
    float GetGameParameter(System::String* paramName);
    void SetGameParameter(System::String* paramName, float value);
    bool IsOtherAudioPlaying();
    // Loads into one list: the retry after freeing memory, the log texts of that list.
    void LoadInto(System::String* bankName, bool music);

    managed::Dictionary<System::String*, System::String*>* bankIdList = nullptr;
    managed::Dictionary<System::String*, System::String*>* bankIdListBGM = nullptr;
    managed::Dictionary<System::String*, uint32_t>* playingIdList = nullptr;
    managed::Dictionary<System::String*, uint32_t>* playingIdCtrList = nullptr;
    uint32_t playingBgmId = 0;
    System::String* curBgmName = nullptr;
    // Checked: a post before Initialize raises NullReferenceException, as the mapping is missing.
    managed::Ptr<BankResponceDelegate> bankResponceDelegate;
};

struct SoundFacadeClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Wwise
