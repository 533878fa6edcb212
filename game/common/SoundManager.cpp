/*
 * Turns event names into sounds: an upper-cased event name is looked up in a static map to find
 * the bank file holding it, that bank is loaded if it is not yet in the set of loaded ones, and
 * the event is then posted to the sound engine. The map starts with a small built-in title set and
 * is replaced when a fuller list arrives. Background music is tracked by one name and one playing
 * id, so a new track first stops the old one. Title sounds and two effects skip the map and need
 * their bank loaded beforehand. Volumes are restored from the stored preferences at start-up.
 */
#include "game/common/SoundManager.h"

#include <cmath>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/SoundBankInfo.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Common {
namespace {

using SoundKit::SoundEngine;
using SoundKit::SoundResult;
using System::String;

// The event map, from upper-cased event name to its bank info. It is static, so it is shared
// rather than kept per instance. Each key must go through UpperOf, both when it is stored and when
// it is looked up, or the lookup misses.
managed::StaticRoot<SoundManager::SoundBankInfoMap> s_soundBankInfoList{managed::StaticImage::Game};

Pinwale::ILogger* SoundLogger() { return Pinwale::Logger::Get<SoundManager>(); }

// Gives a managed string for a literal. Names made this way are compared with String::Equals, by
// content and not by pointer.
String* SoundText(const char* utf8) { return String::New(utf8); }

// The sound effects' events, by SeEvent number.
constexpr const char* kSeEventNames[kSeEventCount] = {
    "",                                        // None
    "Play_SE_UI_YES",                          // Yes
    "Play_SE_UI_CANCEL",                       // Cancel
    "Play_SE_UI_STAMP",                        // Stamp
    "Play_SE_UI_RESULT_REWARD",                // ResultReward
    "Play_SE_UI_REPLACE",                      // Replace
    "Play_SE_UI_SELL",                         // Sell
    "Play_SE_UI_SELECT",                       // Select
    "Play_SE_UI_UNSELECT",                     // Unselect
    "Play_SE_UI_GOUSEI_01",                    // Gousei01
    "Play_SE_UI_WEAPON_SET",                   // WeaponSet
    "Play_SE_UI_STAGE_START",                  // StageStart
    "Play_SE_UI_STAGE_CURSOR",                 // StageCursor
    "Play_SE_UI_STORY_TAP",                    // StoryTap
    "Play_SE_UI_SKIP",                         // Skip
    "Play_SE_UI_EMO_BIKKURI",                  // EmoBikkuri
    "Play_SE_UI_EMO_JOY_STAR",                 // EmoJoyStar
    "Play_SE_UI_EMO_ANGRY",                    // EmoAngry
    "Play_SE_UI_EMO_SWEAT",                    // EmoSweat
    "Play_SE_UI_EMO_TROUBLE",                  // EmoTrouble
    "Play_SE_UI_EMO_QUESTION",                 // EmoQuestion
    "Play_SE_UI_EMO_QUESTION_02",              // EmoQuestion2
    "Play_SE_UI_EMO_FUN",                      // EmoFun
    "Play_SE_UI_EMO_SHOCK",                    // EmoShock
    "Play_SE_UI_SCENE_PUNCH",                  // ScenePunch
    "Play_SE_UI_SCENE_KAKUSEI",                // SceneKakusei
    "Play_SE_GACHA_DUSKWING",                  // PlaySeGachaDuskwing
    "Play_SE_GACHA_STAR",                      // PlaySeGachaStar
    "Play_SE_GACHA_BRUSH",                     // PlaySeGachaBrush
    "Play_SE_GACHA_HIT_IMPACT",                // PlaySeGachaHitImpact
    "Stop_ALL_EXCEPT_BGM09_HOME",              // StopAllExceptBgm09Home
    "Play_SE_GACHA_LIGHT_R",                   // PlaySeGachaLightR
    "Play_SE_GACHA_CUTIN_R",                   // PlaySeGachaCutinR
    "Play_SE_GACHA_LIGHT_HR",                  // PlaySeGachaLightHr
    "Play_SE_GACHA_CUTIN_HR",                  // PlaySeGachaCutinHr
    "Play_SE_GACHA_LIGHT_SR",                  // PlaySeGachaLightSr
    "Play_SE_GACHA_CUTIN_SR",                  // PlaySeGachaCutinSr
    "Play_SE_SOUBI_GACHA",                     // PlaySeSoubiGacha
    "Play_SE_UI_BUY",                          // Buy
    "Play_SE_UI_SOUL_ABSORB_01",               // SoulAbsorb01
    "Play_SE_UI_SOUL_ABSORB_02",               // SoulAbsorb02
    "Play_SE_UI_CUTIN_START",                  // CutinStart
    "Play_SE_UI_CUTIN_BOSS_BATTLE",            // CutinBossBattle
    "Play_SE_UI_CUTIN_STAGE_CLEAR",            // CutinStageClear
    "Play_SE_UI_CUTIN_STAGE_FAILED",           // CutinStageFailed
    "Play_SE_UI_CHARA_CHANGE",                 // PlaySeUiCharaChange
    "Play_SE_UI_USE_FRIEND",                   // UseFriend
    "Play_SE_UI_AUTO_BUTTON",                  // AutoButton
    "Play_SE_UI_GET_ITEM",                     // GetItem
    "Play_SE_UI_GET_GOLD",                     // GetGold
    "Play_SE_UI_CONTINUE",                     // Continue
    "Play_SE_UI_QUEST_PAUSE",                  // QuestPause
    "Play_SE_UI_QUEST_RESUMPTION",             // QuestResumption
    "Play_SE_UI_DYING",                        // Dying
    "Play_SE_UI_COUNT_DEAD",                   // CountDead
    "Play_SE_BREAK_OILDRUM",                   // PlaySeBreakOildrum
    "Play_SE_BREAK_TARU",                      // PlaySeBreakTaru
    "Play_SE_BREAK_TRASHBOX",                  // PlaySeBreakTrashbox
    "Play_SE_BREAK_WOODBOX",                   // PlaySeBreakWoodbox
    "Play_SE_BREAK_ALUMIBOX",                  // PlaySeBreakAlumibox
    "Play_SE_BREAK_KAME",                      // PlaySeBreakKame
    "Play_SE_UI_CURE_SOUL",                    // PlaySeCureSoul
    "Play_SE_UI_RESULT_RANKUP_CHARA_APPEAR",   // ResultRankupCharaAppear
    "Play_SE_UI_RESULT_RANKUP_LOGO",           // ResultRankupLogo
    "Play_SE_UI_RESULT_GETITEM",               // ResultGetItem
    "Play_SE_UI_RESULT_GETITEM_CHARA_APPEAR",  // ResultGetItemCharaAppear
    "Play_SE_UI_RESULT_GETITEM_BAR_WIDTH",     // ResultGetItemBarWidth
    "Play_SE_UI_RESULT_GETITEM_BAR_HEIGHT",    // ResultGetItemBarHeight
    "Play_SE_UI_RESULT_MISSION_COMPLETE",      // ResultMissionComplete
    "Play_SE_UI_RESULT_STAMP",                 // ResultStamp
    "Play_SE_UI_RESULT_STAR",                  // ResultStar
    "Play_SE_UI_RESULT_APPER_UNDER_MENU",      // ResultApperUnderMenu
    "Play_SE_UI_RESULT_STAR_FRAME_APPEAR",     // ResultStarFrameAppear
    "Play_SE_UI_RESULT_EXP",                   // PlayResultExp
    "Stop_SE_UI_RESULT_EXP",                   // StopResultExp
    "Play_SE_UI_RESULT_SCORE_NORMAL",          // PlayResultScoreNormal
    "Stop_SE_UI_RESULT_SCORE_NORMAL",          // StopResultScoreNormal
    "Play_SE_UI_TEAM_MATCH_WIN_01",            // TeamMatchWin01
    "Play_SE_UI_TEAM_MATCH_WIN_02",            // TeamMatchWin02
    "Play_SE_UI_TEAM_BATTLE_CHARA_APPEAR",     // TeamBattleCharaAppear
    "Play_SE_UI_TEAM_BATTLE_CHARA_FLASH",      // TeamBattleCharaFlash
    "Play_SE_UI_TEAM_BATTLE_WORD_CENTER",      // TeamBattleWordCenter
    "Play_SE_UI_TEAM_BATTLE_LOSE",             // TeamBattleLose
    "",                                        // ResultExp
    "Play_SE_UI_RESULT_LEVELUP",               // ResultLevelup
    "Play_SE_UI_RESULT_BEST_SCORE",            // ResultBestScore
    "Play_SE_UI_RESULT_APPER_UNDER_MENU",      // ResultAppearUnderMenu
    "Play_SE_UI_POPUP_LONG",                   // PopupLong
    "Play_SE_ENM_DESPAWN",                     // PlaySeENMDespawn
    "Play_SE_CONDITION_POISON",                // PlayConditoinPoison
    "Play_SE_CONDITION_PARALYSIS",             // PlayConditionParalysis
    "Play_SE_CONDITION_BURN",                  // PlayConditionBurn
    "Play_SE_CONDITION_CONFUSION",             // PlayConditionConfusion
    "Play_SE_CONDITION_SLOW_DOWN",             // PlayConditionSlowDown
    "Play_SE_CONDITION_FREEZE",                // PlayConditionFreeze
    "Stop_SE_CONDITION_POISON",                // StopConditoinPoison
    "Stop_SE_CONDITION_PARALYSIS",             // StopConditionParalysis
    "Stop_SE_CONDITION_BURN",                  // StopConditionBurn
    "Stop_SE_CONDITION_CONFUSION",             // StopConditionConfusion
    "Stop_SE_CONDITION_SLOW_DOWN",             // StopConditionSlowDown
    "Play_SE_AFT_SKL_017",                     // PlaySeAftSkil017
    "Play_SE_UI_BEYOND_LIMIT",                 // PlayBeyondLimit
    "Play_SE_UI_ITEM_STAR",                    // Star
    "Play_SE_UI_ITEM_STAR_LONG",               // StarLong
    "Play_SE_UI_POPUP_IMPACT",                 // PopupImpact
    "Play_SE_UI_POPUP_NORMAL",                 // PopupNomal
    "Play_SE_DMG_EFF_GUARD",                   // PlaySeDmgDefGuard
    "Play_SE_PERCENT_INVALID",                 // PlaySePercentInvalid
    "Play_SE_PERCENT_INFINITE",                // PlaySePercentInfinite
    "Play_SE_CONDITION_SHIELD",                // PlaySEConditionShield
    "Play_SE_UI_NORMAL_TAP",                   // UINormalTap
    "Play_SE_UI_SELECT_BOSS_SIGN",             // SelectBossSign
    "Play_SE_UI_SELECT_STAGE_APPEAR",          // SelectStageAppear
    "Play_SE_UI_SELECT_WORLD_MAP",             // SelectWorldMap
    "Play_SE_UI_STAGE_PATH",                   // StagePath
    "Play_SE_UI_FIFTH_STORY_RELEASE",          // FifthStoryRelease
    "Play_SE_UI_LIGHT_ARROW",                  // LightArrow
    "Play_DMG_ZAKO",                           // DamageZako
    "Stop_SE_SKILL",                           // StopSkill
    "Play_SE_UI_PROMOTION_STAR_MIDDLE",        // PromotionStarMiddle
    "Play_SE_UI_PROMOTION_STAR_HIGH",          // PromotionStarHigh
    "Play_SE_UI_PROMOTION_RANKUP",             // PromotionRankUp
    "Play_SE_UI_GAME_START_TAP",               // TitleGameStart
    "Play_SE_UI_PLUS_MINUS",                   // PlusMinus
    "Play_SE_UI_POPUP_SLIDEIN",                // PopupSlidein
    "Play_SE_UI_ICON_SHINE",                   // IconShine
    "Play_SE_UI_ICON_FLASH",                   // IconFlash
    "Play_SE_UI_ITEM_SELECT",                  // ItemSelect
    "Play_SE_UI_ITEM_UNSELECT",                // ItemUnselect
    "Stop_SE_UI_SOUL_ABSORB_01",               // StopSeUiSoulAbsorb01
    "Play_SE_UI_GOUSEI_CHARA_SHINE",           // GouseiCharaShine
    "Play_SE_UI_GOUSEI_SOUL",                  // GouseiSoul
    "Play_SE_UI_GOUSEI_SOUL_ABSORB",           // GouseiSoulAbsorb
    "Play_SE_UI_GOUSEI_GAGE_FLASH",            // GouseiGaugeFlash
};

// The title's events, usable before the master data exists; all in one bank.
constexpr const char* kTitleSoundEvents[] = {
    "Play_SE_UI_CANCEL",
    "Play_SE_UI_GAME_START_TAP",
    "Play_SE_UI_NORMAL_TAP",
    "Play_SE_UI_POPUP_NORMAL",
    "Play_SE_UI_STAGE_CURSOR",
    "Play_SE_UI_STAGE_START",
    "Play_SE_UI_TITLE_LOGO_CUTIN",
    "Play_SE_UI_TITLE_LOGO_FIRE",
    "Play_SE_UI_TITLE_LOGO_SWORD_CENTER",
    "Play_SE_UI_TITLE_LOGO_SWORD_FLIP",
    "Play_SE_UI_YES",
};
// InitSoundEvent maps each title event to this bank, and LoadBanksForTitle loads it ahead of use.
constexpr const char* kTitleSoundBank = "SE_TITLE.bnk";

// Builds a new list on each call, so a caller may append to the result, as GetQuestBattleBankPaths
// does, without changing what the next call returns.
SoundManager::NameList* NamesOf(std::initializer_list<const char*> names) {
    auto* list = managed::New<SoundManager::NameList>();
    for (const char* name : names) list->Add(SoundText(name));
    return list;
}

// Makes the map key. The invariant culture keeps the result the same whatever the device's
// language is. For example "Play_bgm07_battle" becomes "PLAY_BGM07_BATTLE", so names that differ
// only in case share one entry. Null stays null, and the lookups test for it before touching the
// map.
String* UpperOf(String* name) { return name != nullptr ? managed::StringOps::ToUpperInvariant(name) : nullptr; }

// A null list contains nothing, which is how UnloadAllBanks without a keep list comes to unload
// every bank. The comparison is by content and respects case, so a name to keep must be spelled
// exactly as it was when the bank was loaded.
bool Contains(SoundManager::NameList* names, String* name) {
    if (names == nullptr) return false;
    for (int32_t i = 0; i < names->get_Count(); ++i)
        if (String::Equals(names->get_Item(i), name)) return true;
    return false;
}

String* ResultText(SoundResult result) { return managed::corlib::ObjectToString(managed::Box(result), nullptr); }

// A stored volume outside 0..100 would make the setter throw while the singleton is made (no sound for
// the whole run): it is brought into range, and a value that is no number at all is the default.
float StoredVolume(const char* key) {
    String* name = SoundText(key);
    float value = PlayerPrefsManager::GetFloat(name, float(SoundManager::DefaultVolume));
    // This test has to be made on its own: comparisons with NaN are false, so the two range checks
    // below would let it through. Otherwise a stored 130 comes out as 100 and a stored -5 as 0.
    if (std::isnan(value)) value = float(SoundManager::DefaultVolume);
    if (value < float(SoundManager::minVolume)) value = float(SoundManager::minVolume);
    if (value > float(SoundManager::maxVolume)) value = float(SoundManager::maxVolume);
    return value;
}

void SetMasterVolume(const char* parameter, float volume) {
    // The condition is written as "not inside the range" so that NaN, for which both comparisons
    // fail, is refused as well. The exception leaves before the engine is touched, so a refused
    // volume leaves the parameter as it was. Both ends of the range are accepted.
    if (!(volume >= float(SoundManager::minVolume) && volume <= float(SoundManager::maxVolume)))
        managed::Throw(managed::New<MorvaEngine::MorvaException>(MORVA_LITERAL("volume Value was OutOfRange")));
    SoundEngine::SetParameter(SoundText(parameter), volume);
}

}  // namespace

// --- Start-up and the event map ---

bool SoundManager::OnInitialize() {
    // The order of the keys matters: the loop below picks the setter by index, 0 for music, 1 for
    // effects and 2 for voices.
    const char* keys[] = {PlayerPrefsManager::PrefsOptionBgmVolume, PlayerPrefsManager::PrefsOptionSEVolume,
                          PlayerPrefsManager::PrefsOptionVoiceVolume};
    for (int i = 0; i < 3; ++i) {
        const float volume = StoredVolume(keys[i]);
        if (i == 0) SetBGMVolume(volume);
        if (i == 1) SetSEVolume(volume);
        if (i == 2) SetVoiceVolume(volume);
        // Writes the value back after clamping, so a preference that was missing, out of range or
        // not a number is held as a usable one from here on.
        PlayerPrefsManager::SetFloat(SoundText(keys[i]), volume);
    }
    InitSoundEvent();
    return true;
}

// Creates an empty map on first use, so callers get a map and not null. Empty also means "not
// filled yet" to InitSoundEvent.
SoundManager::SoundBankInfoMap* SoundManager::get_SoundBankInfoList() {
    if (s_soundBankInfoList.Get() == nullptr) s_soundBankInfoList = managed::New<SoundBankInfoMap>();
    return s_soundBankInfoList.Get();
}

// Fills the map with the title's events, but only while it is empty: a map that already has
// entries is left alone, so a repeated call does no harm. The new map is built aside and put in
// place once complete.
void SoundManager::InitSoundEvent() {
    if (get_SoundBankInfoList()->get_Count() > 0) return;
    auto* map = managed::New<SoundBankInfoMap>();
    for (const char* event : kTitleSoundEvents) {
        String* key = UpperOf(SoundText(event));
        // Add throws on a key that is already there, so a name listed twice in the table, or twice
        // with different case, is skipped here.
        if (map->ContainsKey(key)) continue;
        map->Add(key, managed::New<Model::SoundBankInfo>(SoundText(kTitleSoundBank), key));
    }
    s_soundBankInfoList = map;
}

// Copies the given list into a new map with upper-cased keys; the caller's list is not kept and is
// not changed. Of two names that differ only in case the one met last wins, since set_Item
// overwrites. A null or empty list leaves the new map empty, which then lets InitSoundEvent put
// the title's events back.
void SoundManager::SetSoundBankInfoList(SoundBankInfoMap* list) {
    auto* map = managed::New<SoundBankInfoMap>();
    if (list != nullptr)
        for (auto& entry : *list) map->set_Item(UpperOf(entry.key), entry.value);
    s_soundBankInfoList = map;
    if (map->get_Count() == 0) InitSoundEvent();
}

// Sounds are stopped before their banks are unloaded. StopAll resets the name of the current music
// but not its playing id, so the id is cleared here too. With reloadEventMap false the event map
// survives, and later plays load their banks again on demand.
void SoundManager::Clear(bool reloadEventMap) {
    StopAll();
    UnloadAllBanks();
    curBgmName = String::Empty();
    curBgmUint = 0;
    if (!reloadEventMap) return;
    get_SoundBankInfoList()->Clear();
    // Without master sound rows the map falls back to the title's events.
    SetSoundBankInfoList(Model::SoundBankInfo::CreateSoundBankInfoList());
}

// --- Banks ---

System::Collections::Generic::HashSet<String*>* SoundManager::Banks() {
    // The set is made on first use, so the other methods go through this accessor and do not read
    // loadedBank directly.
    if (loadedBank == nullptr) loadedBank = managed::New<System::Collections::Generic::HashSet<String*>>();
    return loadedBank;
}

// Loads a bank once: a name already in the set returns at once, which makes it cheap to call
// before each event. A name enters the set only after the engine reports success, so a bank that
// failed is tried again at the next request. Failures are logged and not returned; a caller that
// needs to know can ask IsBankLoaded afterwards.
void SoundManager::LoadBank(String* fileName) {
    if (Banks()->Contains(fileName)) return;
    uint32_t bankId = 0;
    SoundResult result = SoundEngine::LoadBank(fileName, -1, &bankId);
    if (result == SoundResult::Success) {
        Banks()->Add(fileName);
        return;
    }
    // The engine's initializer stopped it as the application quits: what still runs then (a download finished
    // under the quit handing over the home page's characters) loads nothing and is heard by no one.
    if (result == SoundResult::NotInitialized && SoundKit::SoundInitializer::EngineStopped()) return;
    if (result == SoundResult::InsufficientMemory) {
        SoundLogger()->Warn(managed::corlib::FormatString(u"Bank Load not Success result:{0} BankName:{1}",
                                                          ResultText(result), fileName));
        // Frees the banks in the set, including those of sounds that may still be wanted, and then
        // tries once more. Banks dropped here return when an event of theirs is next played
        // through Play, which calls LoadBank first. Events posted by PostOnSelf have no such step.
        // A second failure, for whatever reason, falls through to the error log.
        UnloadAllBanks();
        result = SoundEngine::LoadBank(fileName, -1, &bankId);
        if (result == SoundResult::Success) {
            Banks()->Add(fileName);
            return;
        }
    }
    SoundLogger()->Error(
        managed::corlib::FormatString(u"Bank Load Failure result: {0} BankName:{1}", ResultText(result), fileName));
}

// Loads in list order, and a bank that fails does not keep the later ones from being tried. A null
// list throws; an empty one does nothing.
void SoundManager::LoadBanks(NameList* fileNames) {
    if (fileNames == nullptr) managed::ThrowNullReference();
    for (int32_t i = 0; i < fileNames->get_Count(); ++i) LoadBank(fileNames->get_Item(i));
}

// Only asks the engine to read the files early. The names do not enter the loaded set, so LoadBank
// must still be called before the banks count as loaded.
void SoundManager::LoadBanksAhead(NameList* fileNames) {
    if (fileNames == nullptr) managed::ThrowNullReference();
    // A read ahead that fails leaves the bank to LoadBank, which reads it again and reports the failure.
    for (int32_t i = 0; i < fileNames->get_Count(); ++i) SoundEngine::LoadBankAhead(fileNames->get_Item(i));
}

// Passes each name to the engine without looking at the loaded set. CancelBanksAheadNotLoaded is
// the variant that leaves out banks which have been loaded since.
void SoundManager::CancelBanksAhead(NameList* fileNames) {
    if (fileNames == nullptr) managed::ThrowNullReference();
    for (int32_t i = 0; i < fileNames->get_Count(); ++i) SoundEngine::CancelBankAhead(fileNames->get_Item(i));
}

// Loads the bank of the title's effects and that of the title's music by name, without the event
// map. PlayTitleBGM posts its event without loading anything, so this has to come first.
void SoundManager::LoadBanksForTitle() {
    LoadBank(SoundText(kTitleSoundBank));
    LoadBank(SoundText(TitleBankFileName));
}

// Finds the bank file of an event, ignoring case. On false, for a null name, an unknown event or
// an empty entry, fileName is left untouched, so callers set it to null beforehand. On true the
// file name itself may still be null, as it is copied straight from the entry.
bool SoundManager::BankFileOfEvent(String* eventName, String** fileName) {
    Model::SoundBankInfo* info = nullptr;
    String* key = UpperOf(eventName);
    // The null test comes first because a dictionary lookup with a null key throws.
    if (key == nullptr || !get_SoundBankInfoList()->TryGetValue(key, &info) || info == nullptr) return false;
    *fileName = info->FileName;
    return true;
}

// False means that the map does not know the event, and not that loading failed. Play and
// PlayAndSetEventEnd post nothing in that case.
bool SoundManager::CheckAndLoadSoundBank(String* eventName) {
    String* file = nullptr;
    if (!BankFileOfEvent(eventName, &file)) return false;
    LoadBank(file);  // a failed load is logged; the event is posted all the same
    return true;
}

// Starts reading the banks that a set of events will need and returns the files it asked for.
// Unknown events, banks already loaded and repeats are left out, so three events sharing one
// unloaded bank give a list with one name. The result suits CancelBanksAheadNotLoaded once the
// events are no longer expected. A null argument gives an empty list, not an exception.
SoundManager::NameList* SoundManager::LoadEventBanksAhead(NameList* eventNames) {
    auto* names = managed::New<NameList>();
    if (eventNames == nullptr) return names;
    for (int32_t i = 0; i < eventNames->get_Count(); ++i) {
        String* file = nullptr;
        if (!BankFileOfEvent(eventNames->get_Item(i), &file) || file == nullptr || Banks()->Contains(file) ||
            names->Contains(file))
            continue;
        names->Add(file);
    }
    LoadBanksAhead(names);
    return names;
}

// Drops the early reads that were never followed by a load. Banks that LoadBank has taken into the
// set in the meantime are skipped, so the cancel does not reach a bank in use. Null is accepted
// and does nothing.
void SoundManager::CancelBanksAheadNotLoaded(NameList* fileNames) {
    if (fileNames == nullptr) return;
    auto* unused = managed::New<NameList>();
    for (int32_t i = 0; i < fileNames->get_Count(); ++i)
        if (!Banks()->Contains(fileNames->get_Item(i))) unused->Add(fileNames->get_Item(i));
    CancelBanksAhead(unused);
}

bool SoundManager::LoadSoundBankFromEvent(String* eventName) { return CheckAndLoadSoundBank(eventName); }

// Answers from this class's own set and does not ask the engine, so a bank loaded by other means
// is not seen here.
bool SoundManager::IsBankLoaded(String* fileName) { return Banks()->Contains(fileName); }

void SoundManager::UnloadAllBanks() { UnloadAllBanks(nullptr); }

// Unloads each loaded bank whose name is not in keep; null keeps none. A bank the engine refuses
// to unload stays in the set and goes on counting as loaded, so LoadBank will not load it a second
// time.
void SoundManager::UnloadAllBanks(NameList* keep) {
    // Names are gathered here and removed after the loop, because a managed set must not be
    // changed while it is being enumerated.
    auto* unloaded = managed::New<NameList>();
    for (String* name : *Banks()) {
        if (Contains(keep, name)) continue;
        const SoundResult result = SoundEngine::UnloadBank(name);
        // A stopped engine unloaded every bank when it stopped (the application's quit stops it before the
        // battle scenes are destroyed): nothing of it is loaded any longer.
        if (result == SoundResult::Success || result == SoundResult::NotInitialized)
            unloaded->Add(name);
        else
            SoundLogger()->Warn(
                managed::corlib::FormatString(u"Unload not Success Result:{0} bankName:{1}", ResultText(result), name));
    }
    for (int32_t i = 0; i < unloaded->get_Count(); ++i) Banks()->Remove(unloaded->get_Item(i));
}

// Keeps the bank that holds mapEvent plus the fixed file names, and unloads the rest. The banks to
// keep are not loaded here if they are missing.
void SoundManager::UnloadAllBanksExcept(String* mapEvent, std::initializer_list<const char*> fixedNames) {
    // Only once the map knows the event: before that nothing is unloaded.
    Model::SoundBankInfo* info = nullptr;
    String* key = UpperOf(mapEvent);
    if (key == nullptr || !get_SoundBankInfoList()->TryGetValue(key, &info) || info == nullptr) return;
    auto* keep = managed::New<NameList>();
    keep->Add(info->FileName);
    for (const char* name : fixedNames) keep->Add(SoundText(name));
    UnloadAllBanks(keep);
}

// If no music is current, or its event is not in the map, the lookup finds no bank to keep and
// everything stays loaded.
void SoundManager::UnloadExceptCurrentBGMBank() { UnloadAllBanksExcept(curBgmName, {}); }

// Does nothing while the map holds only the title's events, unless the default music is among
// them, since the event must be known before anything is unloaded.
void SoundManager::UnloadExceptDefaultBank() { UnloadAllBanksExcept(SoundText(DefaultBGMEvent), {"SE_UI.bnk"}); }

// Keeps up to four banks: the one holding the default music, found through the map, and the three
// named here.
void SoundManager::UnloadExceptGachaBGMBank() {
    UnloadAllBanksExcept(SoundText(DefaultBGMEvent), {"bgm03_gacha.bnk", "SE_GACHA.bnk", "SE_UI.bnk"});
}

// Gives the bank files for a quest battle. With flag true the list has eight names; with flag
// false the two lose banks are added at the end, making ten. Nothing is loaded here; the list fits
// LoadBanks or LoadBanksAhead.
SoundManager::NameList* SoundManager::GetQuestBattleBankPaths(bool flag) {
    NameList* list = NamesOf({"bgm01_quest.bnk", "bgm02_boss.bnk", "bgm05_clear.bnk", "bgm06_result.bnk", "SE_ACT.bnk",
                              "SE_UI.bnk", "SYSTEM.bnk", "_ZK_COMMON.bnk"});
    if (!flag) {
        list->Add(SoundText("bgm08_lose.bnk"));
        list->Add(SoundText("bgm15_lose_result.bnk"));
    }
    return list;
}

// Unlike the quest list this one has no switch: the clear and the lose music are both included.
SoundManager::NameList* SoundManager::GetTeamBattleBankPaths() {
    return NamesOf({"bgm07_battle.bnk", "bgm05_clear.bnk", "bgm08_lose.bnk", "bgm15_lose_result.bnk",
                    "bgm06_result.bnk", "SE_ACT.bnk", "SE_UI.bnk", "SYSTEM.bnk"});
}

String* SoundManager::GetSoundBankDirectoryPath() { return SoundEngine::GetBankFolderPath(); }

// --- Events ---

uint32_t SoundManager::Play(String* eventName, GameObject* target) {
    // An event missing from the map is not posted, and 0 is returned as the playing id. A known
    // event is posted even if its bank failed to load.
    if (!CheckAndLoadSoundBank(eventName)) return 0;
    // Without a target, or with one that has been destroyed, the sound plays on this manager's own
    // object.
    return SoundEngine::PostEvent(eventName, managed::IsAlive(target) ? target : get_gameObject());
}

// Like Play on the manager's own object, but with a callback for the end of the event. When the
// event is unknown nothing is posted and callback is not handed to the engine, so a caller waiting
// for the end must check for a returned 0.
uint32_t SoundManager::PlayAndSetEventEnd(String* eventName, SoundKit::EventCallback* callback) {
    if (!CheckAndLoadSoundBank(eventName)) return 0;
    return SoundEngine::PostEvent(eventName, get_gameObject(), uint32_t(SoundKit::CallbackType::EndOfEvent), callback,
                                  nullptr);
}

// The enum value is the index into the table, so the table's order must follow the enum's
// numbering: an entry inserted in only one of them shifts the sounds after it. Values outside the
// table give an empty string.
String* SoundManager::GetSeEventName(SeEvent seEvent) {
    const int32_t index = int32_t(seEvent);
    if (index < 0 || index >= kSeEventCount) return String::Empty();
    return String::New(kSeEventNames[index]);
}

uint32_t SoundManager::PlaySe(SeEvent seEvent, GameObject* target) {
    String* name = GetSeEventName(seEvent);
    // Entries without an event, such as None, and numbers outside the table end here with 0.
    if (String::IsNullOrEmpty(name)) return 0;
    return Play(name, target);
}

// Posts directly, with neither the map lookup nor the bank loading that Play does. The bank must
// already be loaded; both effects that use this are in the title's event table, whose bank
// LoadBanksForTitle loads.
uint32_t SoundManager::PostOnSelf(String* eventName) { return SoundEngine::PostEvent(eventName, get_gameObject()); }

uint32_t SoundManager::PlaySeUiStageCursor() { return PostOnSelf(GetSeEventName(SeEvent::StageCursor)); }

uint32_t SoundManager::PlaySeGameStart() { return PostOnSelf(GetSeEventName(SeEvent::TitleGameStart)); }

// Builds the event from a model name by taking out "_mdl" wherever it occurs: "abc_mdl" gives
// "Play_SE_abc_SPAWN", which is looked up as "PLAY_SE_ABC_SPAWN". A model without such an event in
// the map stays silent and gives 0.
uint32_t SoundManager::PlaySeSpawn(String* modelName, GameObject* target) {
    String* model = managed::StringOps::Replace(modelName != nullptr ? modelName : String::Empty(),
                                                MORVA_LITERAL("_mdl"), String::Empty());
    return Play(managed::corlib::FormatString(u"Play_SE_{0}_SPAWN", model), target);
}

// A code "abc" gives "Play_VOX_abc_START". A character without that event in the map has no start
// voice, and the result is 0.
uint32_t SoundManager::PlayQuestStartVoice(String* characterCode) {
    return Play(managed::corlib::FormatString(u"Play_VOX_{0}_START", characterCode), nullptr);
}

// Pausing and resuming need the same seEvent and the playing id that PlaySe returned, since the id
// picks out one sound among several started by the same event.
SoundResult SoundManager::PauseSeSound(SeEvent seEvent, uint32_t playingId, GameObject* target) {
    return ExecuteActionOnEvent(GetSeEventName(seEvent), SoundKit::ActionOnEventType::Pause, playingId, target);
}

SoundResult SoundManager::ResumeSeSound(SeEvent seEvent, uint32_t playingId, GameObject* target) {
    return ExecuteActionOnEvent(GetSeEventName(seEvent), SoundKit::ActionOnEventType::Resume, playingId, target);
}

SoundResult SoundManager::ExecuteActionOnEvent(String* eventName, SoundKit::ActionOnEventType action,
                                               uint32_t playingId, GameObject* target) {
    // The playing id picks the instance; a null target reaches it on whichever object it plays.
    const SoundResult result = SoundEngine::ExecuteActionOnEvent(eventName, action, target, 0,
                                                                 SoundKit::CurveInterpolation::Linear, playingId);
    // A failure is only a debug message, and the result goes back to the caller.
    if (result != SoundResult::Success)
        SoundLogger()->Debug(
            managed::corlib::FormatString(u"failed ExecuteActionOnEvent. {0} {1} {2}", eventName,
                                          managed::corlib::ObjectToString(managed::Box(action), nullptr), playingId));
    return result;
}

void SoundManager::Stop(uint32_t playingId) {
    // Play returns 0 when it started nothing, so its result can be passed here unchecked.
    if (playingId != 0) SoundEngine::StopPlayingID(playingId);
}

void SoundManager::PlayPopupSe() {}

// This and the four methods below go through Play, so each is a lookup in the map first. While
// only the title's events are there they post nothing and return 0.
uint32_t SoundManager::SetPause() { return Play(MORVA_LITERAL("Set_PAUSE"), nullptr); }
uint32_t SoundManager::SetResume() { return Play(MORVA_LITERAL("Set_RESUME"), nullptr); }
uint32_t SoundManager::MuteHomeBGM() { return Play(MORVA_LITERAL("Set_BGM09_HOME_MUTE"), nullptr); }
uint32_t SoundManager::UnMuteHomeBGM() { return Play(MORVA_LITERAL("Set_BGM09_HOME_UNMUTE"), nullptr); }
uint32_t SoundManager::StopAllExceptHomeBGM() { return Play(MORVA_LITERAL("Stop_All_Except_BGM09_home"), nullptr); }

// --- Background music ---

uint32_t SoundManager::PlayBGM(String* eventName) {
    // Asking for the music that is already current leaves it running, without a restart. The 0
    // returned then means "nothing new started", so it should not replace an id the caller holds.
    if (String::Equals(curBgmName, eventName)) return 0;
    // Must run before curBgmName is overwritten, because StopBGM derives the stop event from the
    // old name.
    StopBGM();
    curBgmName = eventName;
    curBgmUint = Play(eventName, nullptr);
    return curBgmUint;
}

uint32_t SoundManager::PlayDefaultBGM() { return PlayBGM(SoundText(DefaultBGMEvent)); }
uint32_t SoundManager::PlayQuestBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM01_QUEST")); }
uint32_t SoundManager::PlayBossBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM02_BOSS")); }
uint32_t SoundManager::PlayBattleBGM() { return PlayBGM(MORVA_LITERAL("Play_bgm07_battle")); }
uint32_t SoundManager::PlayClearBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM05_CLEAR")); }
uint32_t SoundManager::PlayResultBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM06_RESULT")); }
uint32_t SoundManager::PlayStageFailedBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM08_LOSE")); }
uint32_t SoundManager::PlayLoseBGM() { return PlayBGM(MORVA_LITERAL("Play_BGM15_LOSE_RESULT")); }

// Starts the title music without the event map, so it works before the sound list has arrived. It
// silences everything and not just the former music. The name is set after StopAll because StopAll
// clears it.
void SoundManager::PlayTitleBGM() {
    String* title = SoundText(TitleBankEventName);
    if (String::Equals(curBgmName, title)) return;
    StopAll();
    curBgmName = title;
    curBgmUint = SoundEngine::PostEvent(title, get_gameObject());
}

void SoundManager::StopBGM() {
    if (curBgmUint == 0) return;
    // The stop event is found by name: "Play_BGM02_BOSS" gives "Stop_BGM02_BOSS". Replace respects
    // case, so only the exact prefix "Play_" is turned round.
    String* stopEvent = managed::StringOps::Replace(curBgmName != nullptr ? curBgmName : String::Empty(),
                                                    MORVA_LITERAL("Play_"), MORVA_LITERAL("Stop_"));
    // Where the map has a matching stop event, that event decides how the music ends. Otherwise,
    // as for the title's built-in events, which have no stop counterparts, the playing instance is
    // stopped directly by its id.
    if (get_SoundBankInfoList()->ContainsKey(UpperOf(stopEvent))) {
        Play(stopEvent, nullptr);
    } else {
        const SoundResult result =
            SoundEngine::ExecuteActionOnEvent(curBgmName, SoundKit::ActionOnEventType::Stop, get_gameObject(), 0,
                                              SoundKit::CurveInterpolation::Linear, curBgmUint);
        if (result != SoundResult::Success)
            SoundLogger()->Debug(managed::corlib::FormatString(u"failed StopBgm. {0} {1}", curBgmName, curBgmUint));
    }
    // The music is forgotten even if the stop was refused, so the next PlayBGM starts its track in
    // any case.
    curBgmName = String::Empty();
    curBgmUint = 0;
}

void SoundManager::StopAll() {
    curBgmName = String::Empty();
    SoundEngine::StopAll();
}

// Acts on the whole engine and not on the current music alone, and leaves curBgmName and
// curBgmUint as they are. ResumeBGM is its counterpart; SetPause and SetResume are a separate pair
// that works through events.
void SoundManager::PauseBGM() { SoundEngine::Suspend(); }

void SoundManager::ResumeBGM() { SoundEngine::WakeupFromSuspend(); }

// --- Volumes ---

void SoundManager::SetBGMVolume(float volume) { SetMasterVolume(BgmVolumeName, volume); }
void SoundManager::SetSEVolume(float volume) { SetMasterVolume(SeVolumeName, volume); }
void SoundManager::SetVoiceVolume(float volume) { SetMasterVolume(VoiceVolumeName, volume); }

// --- Levels ---

void SoundManager::OnLevelWasLoaded(int32_t) {
    // The listener is recognised by its object's name. If a level brings its own, that one is
    // used; otherwise one is made under the same name, so a later call finds it and does not add a
    // second.
    if (MorvaEngine::GameObject::Find(MORVA_LITERAL("AudioListener")) != nullptr) return;
    auto* listener = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("AudioListener"));
    listener->AddComponent<SoundKit::SoundListener>();
    // Copies the local position, not the world position, so the two objects coincide only if their
    // parents' transforms agree.
    listener->get_transform()->set_localPosition(get_transform()->get_localPosition());
}

// Makes the members known to the managed side. A method given Defaults can be called there without
// its target, which then is null and makes the sound play on the manager's own object.
// UnloadAllBanks is bound once per signature, since its name alone does not tell the two apart. A
// method added to the class needs a line here to be bound.
MORVA_BIND(SoundManager) {
    MORVA_FIELD(loadedBank, managed::FieldAttr::Private);
    MORVA_FIELD(curBgmName, managed::FieldAttr::Private);
    MORVA_FIELD(curBgmUint, managed::FieldAttr::Private);
    MORVA_METHOD(InitSoundEvent);
    MORVA_METHOD(SetSoundBankInfoList);
    MORVA_METHOD(Clear);
    MORVA_METHOD(LoadBank);
    MORVA_METHOD(LoadBanks);
    MORVA_METHOD(LoadBanksForTitle);
    MORVA_METHOD(LoadBanksAhead);
    MORVA_METHOD(CancelBanksAhead);
    MORVA_METHOD(CheckAndLoadSoundBank, managed::MethodAttr::Private);
    MORVA_METHOD(LoadSoundBankFromEvent);
    MORVA_OVERLOAD(UnloadAllBanks, (void()));
    MORVA_OVERLOAD(UnloadAllBanks, (void(NameList*)));
    MORVA_METHOD(UnloadExceptCurrentBGMBank);
    MORVA_METHOD(UnloadExceptDefaultBank);
    MORVA_METHOD(UnloadExceptGachaBGMBank);
    MORVA_METHOD(GetQuestBattleBankPaths);
    MORVA_METHOD(GetTeamBattleBankPaths);
    MORVA_METHOD(GetSoundBankDirectoryPath);
    MORVA_METHOD(Play, managed::Defaults(nullptr));
    MORVA_METHOD(PlayAndSetEventEnd);
    MORVA_METHOD(PlaySe, managed::Defaults(nullptr));
    MORVA_METHOD(PlaySeUiStageCursor);
    MORVA_METHOD(PlaySeGameStart);
    MORVA_METHOD(PlaySeSpawn);
    MORVA_METHOD(PlayQuestStartVoice);
    MORVA_METHOD(PauseSeSound);
    MORVA_METHOD(ResumeSeSound);
    MORVA_METHOD(ExecuteActionOnEvent);
    MORVA_METHOD(Stop);
    MORVA_METHOD(PlayPopupSe);
    MORVA_METHOD(SetPause);
    MORVA_METHOD(SetResume);
    MORVA_METHOD(MuteHomeBGM);
    MORVA_METHOD(UnMuteHomeBGM);
    MORVA_METHOD(StopAllExceptHomeBGM);
    MORVA_METHOD(GetSeEventName);
    MORVA_METHOD(PlayBGM);
    MORVA_METHOD(PlayDefaultBGM);
    MORVA_METHOD(PlayQuestBGM);
    MORVA_METHOD(PlayBossBGM);
    MORVA_METHOD(PlayBattleBGM);
    MORVA_METHOD(PlayClearBGM);
    MORVA_METHOD(PlayResultBGM);
    MORVA_METHOD(PlayStageFailedBGM);
    MORVA_METHOD(PlayLoseBGM);
    MORVA_METHOD(PlayTitleBGM);
    MORVA_METHOD(StopBGM);
    MORVA_METHOD(StopAll);
    MORVA_METHOD(PauseBGM);
    MORVA_METHOD(ResumeBGM);
    MORVA_METHOD(SetBGMVolume);
    MORVA_METHOD(SetSEVolume);
    MORVA_METHOD(SetVoiceVolume);
    MORVA_METHOD(OnLevelWasLoaded);
}

}  // namespace Vantor::Common
