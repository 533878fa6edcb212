#pragma once
// Vantor.Common.SoundManager: the one place screens, popups and battles make sound, over the game's
// sound-event engine (SoundKit). Events are addressed by name; a map from upper-cased event name to the
// bank that holds it (the title's defaults until the master data gives the full list) loads a bank the
// first time one of its events plays. One background music (BGM) is current at a time and is stopped
// through its matching "Stop_" event, or its playing id, before the next starts. The three master
// volumes are global real-time parameters; pausing the application suspends the engine.

#include <cstdint>
#include <initializer_list>

#include "game/common/SeEvent.h"
#include "game/common/Singletons.h"
#include "platform/audio/binding/SoundKit.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
template <class T>
class HashSet;
}  // namespace System::Collections::Generic
namespace Vantor::Model {
class SoundBankInfo;
}

namespace Vantor::Common {

class SoundManager : public MonoSingleton<SoundManager> {
    MORVA_CLASS("Vantor.Common", SoundManager, MonoSingleton<SoundManager>)
  public:
    using GameObject = MorvaEngine::GameObject;
    using String = System::String;
    using SoundBankInfoMap = System::Collections::Generic::Dictionary<String*, Model::SoundBankInfo*>;
    using NameList = System::Collections::Generic::List<String*>;

    static constexpr const char* InitBankFileName = "Init.bnk";
    static constexpr const char* TitleBankFileName = "bgm04_title.bnk";
    static constexpr const char* DefaultBGMEvent = "Play_BGM09_HOME";
    static constexpr const char* TitleBankEventName = "Play_BGM04_TITLE";
    static constexpr const char* SeVolumeName = "VOL_SE_MASTER";
    static constexpr const char* BgmVolumeName = "VOL_BGM_MASTER";
    static constexpr const char* VoiceVolumeName = "VOL_VOX_MASTER";
    static constexpr int32_t minVolume = 0;
    static constexpr int32_t maxVolume = 100;
    static constexpr int32_t DefaultVolume = 70;

    // The stored volumes (clamped to 0..100 and written back), then the title's event map. Keeps the
    // manager across level loads.
    bool OnInitialize() override;

    // The event map: the title's events when it is empty; replaced by the given list (keys upper-cased;
    // an empty list leaves the title's events).
    static void InitSoundEvent();
    static void SetSoundBankInfoList(SoundBankInfoMap* list);
    // Stops everything, unloads the banks, forgets the BGM; with the flag the map is built again.
    void Clear(bool reloadEventMap);

    void LoadBank(String* fileName);
    void LoadBanks(NameList* fileNames);
    void LoadBanksForTitle();
    // Each bank read and decoded ahead on the sound engine's loader thread, for a LoadBank to come (the
    // battle's loader asks at its start, so its last step only hands the banks over); nothing is loaded by
    // it. CancelBanksAhead gives up what no load took (a bank another caller still asked for stays read).
    // Neither needs the manager's object, so a loader going away does not make one.
    static void LoadBanksAhead(NameList* fileNames);
    static void CancelBanksAhead(NameList* fileNames);
    // Loads the bank of the event; false when the map does not know the event.
    bool LoadSoundBankFromEvent(String* eventName);
    // The banks of these events (as LoadSoundBankFromEvent finds them) that the manager has not loaded, each asked
    // once to be read ahead (LoadBanksAhead); the names asked for.
    NameList* LoadEventBanksAhead(NameList* eventNames);
    // Gives up each of these banks read ahead that the manager has not loaded; a loaded one was taken by its load.
    void CancelBanksAheadNotLoaded(NameList* fileNames);
    void UnloadAllBanks();
    void UnloadAllBanks(NameList* keep);
    void UnloadExceptCurrentBGMBank();
    void UnloadExceptDefaultBank();
    void UnloadExceptGachaBGMBank();
    NameList* GetQuestBattleBankPaths(bool flag);
    NameList* GetTeamBattleBankPaths();
    static String* GetSoundBankDirectoryPath();

    // The playing id; 0 when nothing was posted. A null target is the manager's own object.
    uint32_t Play(String* eventName, GameObject* target);
    uint32_t PlayAndSetEventEnd(String* eventName, SoundKit::EventCallback* callback);
    uint32_t PlaySe(SeEvent seEvent, GameObject* target);
    uint32_t PlaySeUiStageCursor();
    uint32_t PlaySeGameStart();
    uint32_t PlaySeSpawn(String* modelName, GameObject* target);
    uint32_t PlayQuestStartVoice(String* characterCode);
    SoundKit::SoundResult PauseSeSound(SeEvent seEvent, uint32_t playingId, GameObject* target);
    SoundKit::SoundResult ResumeSeSound(SeEvent seEvent, uint32_t playingId, GameObject* target);
    SoundKit::SoundResult ExecuteActionOnEvent(String* eventName, SoundKit::ActionOnEventType action,
                                               uint32_t playingId, GameObject* target);
    void Stop(uint32_t playingId);
    // The popups call it when they open; it plays nothing.
    void PlayPopupSe();
    uint32_t SetPause();
    uint32_t SetResume();
    uint32_t MuteHomeBGM();
    uint32_t UnMuteHomeBGM();
    uint32_t StopAllExceptHomeBGM();
    // The event name of the effect; empty for None and ResultExp (and a number outside the enumeration).
    static String* GetSeEventName(SeEvent seEvent);

    // 0 when the event is already the current BGM (it keeps playing).
    uint32_t PlayBGM(String* eventName);
    uint32_t PlayDefaultBGM();
    uint32_t PlayQuestBGM();
    uint32_t PlayBossBGM();
    uint32_t PlayBattleBGM();
    uint32_t PlayClearBGM();
    uint32_t PlayResultBGM();
    uint32_t PlayStageFailedBGM();
    uint32_t PlayLoseBGM();
    void PlayTitleBGM();
    void StopBGM();
    void StopAll();
    void PauseBGM();
    void ResumeBGM();

    // 0..100 as the master parameter; ArgumentOutOfRangeException "volume Value was OutOfRange" otherwise.
    void SetBGMVolume(float volume);
    void SetSEVolume(float volume);
    void SetVoiceVolume(float volume);

    void OnLevelWasLoaded(int32_t level);

    String* get_CurrentBgmName() const { return curBgmName; }
    uint32_t get_CurrentBgmPlayingId() const { return curBgmUint; }
    bool IsBankLoaded(String* fileName);
    static SoundBankInfoMap* get_SoundBankInfoList();

  private:
    // The bank file the map gives the event; false when the map does not know the event.
    static bool BankFileOfEvent(String* eventName, String** fileName);
    bool CheckAndLoadSoundBank(String* eventName);
    uint32_t PostOnSelf(String* eventName);
    void UnloadAllBanksExcept(String* mapEvent, std::initializer_list<const char*> fixedNames);
    System::Collections::Generic::HashSet<String*>* Banks();

    System::Collections::Generic::HashSet<String*>* loadedBank = nullptr;  // made on first use
    String* curBgmName = nullptr;
    uint32_t curBgmUint = 0;
};

}  // namespace Vantor::Common
