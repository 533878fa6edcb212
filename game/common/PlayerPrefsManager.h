#pragma once
// Every preference key of the game, with typed reads that give the caller's default for an absent
// key and writes that log. Nothing here saves the store: a caller that needs the value on disk at
// once calls Save after writing. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Common {

class PlayerPrefsManager : public System::Object {
    MORVA_CLASS("Vantor.Common", PlayerPrefsManager, System::Object)
  public:
    // Options (switches of the option screen).
    static constexpr const char* PrefsOptionStopSleepMode = "option_stop_sleep_mode";
    static constexpr const char* PrefsOptionNoticeDisplay = "option_notice_display";
    static constexpr const char* PrefsOptionBgmVolume = "option_bgm_volume";
    static constexpr const char* PrefsOptionSEVolume = "option_se_volume";
    static constexpr const char* PrefsOptionVoiceVolume = "option_voice_volume";
    static constexpr const char* PrefsOptionMessageSpeed = "option_message_speed";
    static constexpr const char* PrefsOptionGraphicQuality = "option_graphic_quality";
    static constexpr const char* PrefsOptionUseOfHand = "option_use_of_hand";
    static constexpr const char* PrefsOptionShowStoryCleared = "option_show_story_cleared";
    static constexpr const char* PrefsOptionExCutInSkip = "option_ex_cut_in_skip";
    static constexpr const char* PrefsOptionCameraZoom = "option_camera_zoom";
    static constexpr const char* PrefsOptionPushAll = "option_push_all";
    static constexpr const char* PrefsOptionPushActionPointHeal = "option_push_action_point_heal";
    static constexpr const char* PrefsOptionPushUnei = "option_push_unei";
    static constexpr const char* PrefsOptionPushEventStart = "option_push_event_start";
    static constexpr const char* PrefsOptionPushEventEnd = "option_push_event_end";
    static constexpr const char* DefaultAutoModeIsTrueKey = "default_auto_mode_is_true";

    // Account, environment and identity.
    static constexpr const char* PrefsSelectedWorld = "SelectedWorld";
    static constexpr const char* PrefsCurrentLanguage = "CurrentLanguage";
    static constexpr const char* PrefsMasterHash = "MasterHash";
    static constexpr const char* PrefsGameServiceActivationState = "GameServiceActivationState";
    static constexpr const char* PrefsFacebookID = "FacebookID";
    static constexpr const char* PrefsUserId = "PrefKeyUserId";
    static constexpr const char* PrefsInvitationCode = "PrefKeyInvitationCode";
    static constexpr const char* PrefsCampaignID = "PrefKeyCampaignID";
    static constexpr const char* PrefsShareType = "PrefKeyShareType";
    static constexpr const char* PrefsUserPolicy = "PrefsKeyUserPolicy";
    static constexpr const char* PrefsDeviceIDKeyName = "device-id";
    static constexpr const char* PrefsAgeConfirmKey = "age_confirm_key";
    static constexpr const char* PrefsKeyAppleReview = "apple_review";
    static constexpr const char* PrefsKeyBrowserStartup = "browser_startup";
    static constexpr const char* PrefsXDevelopmentPath = "x_development_path";

    // Quest progress and resume state.
    static constexpr const char* PrefsCurrentQuestDifficultyKey = "Difficulty";
    static constexpr const char* PrefsCurrentQuestSectionKey = "SectionId";
    static constexpr const char* PrefsCurrentQuestAreaKey = "AreaId";
    static constexpr const char* PrefsCurrentQuestStageKey = "StageId";
    static constexpr const char* PrefsCurrentQuestNewestSectionKey = "NewestSectionId";
    static constexpr const char* PrefsEventQuestKey = "EventQuestId";
    static constexpr const char* PrefsEventDifficultyKey = "EventDifficulty";
    static constexpr const char* PrefsEventExtensionKey = "EventExtension";
    static constexpr const char* PrefsQuestSceneParam = "QuestSceneParam";
    static constexpr const char* PrefsQuestSceneUIParam = "QuestSceneUIParam";
    static constexpr const char* PrefsQuestSceneQuestType = "QuestSceneQuestType";
    static constexpr const char* PrefsQuestRecordSnapshot = "QuestRecordSnapshot";
    static constexpr const char* PrefsQuestPlayable = "QuestPlayable";

    // Screen state.
    static constexpr const char* PrefsLoginBonusNormalKey = "login_bonus_normal";
    static constexpr const char* PrefsLoginBonusBeginnerKey = "login_bonus_beginner";
    static constexpr const char* PrefsLoginBonusLastReceiveDateKey = "login_bonus_check_date";
    static constexpr const char* PrefsNewsVisibilityKey = "news_visibility";
    static constexpr const char* PrefsNewsLastDateKey = "news_last_date";
    static constexpr const char* PrefsSoundBankDefaultFlagLastId = "sound_bank_default_flag_last_id";
    static constexpr const char* PrefsSoundBankTutorialFlagLastId = "sound_bank_tutorial_flag_last_id";
    static constexpr const char* ShopTheaterCount = "shop_theater_count";           // + theater id
    static constexpr const char* ShopTheaterResetTime = "shop_theater_reset_time";  // + theater id
    static constexpr const char* PrefsFirstViewTutorialSoulTree = "first_view_tutorial_soultree";
    static constexpr const char* PrefsFirstViewTutorialCharacterLink = "first_view_tutorial_characterlink";
    static constexpr const char* PrefsFirstViewTutorialLimitBreak = "first_view_tutorial_limitbreak";
    static constexpr const char* PrefsFirstViewTutorialTeamBattleTop = "first_view_tutorial_teambattle_top";
    static constexpr const char* PrefsFirstViewTutorialTeamBattleTopClosed =
        "first_view_tutorial_teambattle_top_closed";
    static constexpr const char* PrefsFirstViewTutorialTeamBattlePrepare = "first_view_tutorial_teambattle_prepare";
    static constexpr const char* PrefsFirstViewTutorialTeamBattleRanking = "first_view_tutorial_teambattle_ranking";
    static constexpr const char* PrefsSortCharacterLinkType = "sort_characterlink_type";
    static constexpr const char* PrefsSortItemBoxCharacterType = "sort_itembox_character_type";
    static constexpr const char* PrefsSortLimitBreakType = "sort_limitbreak_type";
    static constexpr const char* PrefsSortTeamEditType = "sort_teamedit_type";
    static constexpr const char* PrefsSortCharacterLinkOrder = "sort_characterlink_order";
    static constexpr const char* PrefsSortItemBoxCharacterOrder = "sort_itembox_character_order";
    static constexpr const char* PrefsSortLimitBreakOrder = "sort_limitbreak_order";
    static constexpr const char* PrefsSortTeamEditOrder = "sort_teamedit_order";
    static constexpr const char* PrefsSortCharacterLinkAttr = "sort_characterlink_attr";
    static constexpr const char* PrefsSortItemBoxCharacterAttr = "sort_itembox_character_attr";
    static constexpr const char* PrefsSortLimitBreakAttr = "sort_limitbreak_attr";
    static constexpr const char* PrefsSortTeamEditAttr = "sort_teamedit_attr";

    // The device credential's value is never written to the log.
    static constexpr const char* RedactedValue = "(redacted)";

    // The stored value when the key exists (and holds that kind), else the default.
    static System::String* GetString(System::String* key, System::String* defaultValue);
    static int32_t GetInt(System::String* key, int32_t defaultValue);
    static float GetFloat(System::String* key, float defaultValue);
    // True only when the stored int is 1.
    static bool GetBool(System::String* key, bool defaultValue);
    // The text of a value written by SetBinaryString. The default, undecoded, when the stored text
    // equals it (a missing key too); "" with one error line when the stored value is not exactly one
    // string in the binary object format (bad Base64, other records, bad UTF-8).
    static System::String* GetBinaryString(System::String* key, System::String* defaultValue);
    static bool HasKey(System::String* key);
    static void DeleteKey(System::String* key);
    static void Save();
    // Tells the player once a run, in the common popup, that the device could not keep the preferences (a write of
    // the store failed); nothing otherwise. The screens' set-up calls it each frame once it is done.
    static void TellIfUnsaved();
    static void ResetUnsavedNoticeForTests();

    // Log "PlayerPrefsManager::SetX key=<key> value=<value>" at Debug level, then write; a null key
    // writes and logs nothing.
    static void SetString(System::String* key, System::String* value);
    static void SetInt(System::String* key, int32_t value);
    static void SetFloat(System::String* key, float value);
    // Writes 1 or 0, then logs "PlayerPrefsManager::SetBool key=<key> value=True|False".
    static void SetBool(System::String* key, bool value);
    // The text as one string in the binary object format, stored as Base64 through SetString.
    static void SetBinaryString(System::String* key, System::String* value);
    // Write only when the key is absent.
    static void SetValue(System::String* key, bool value);
    static void SetValue(System::String* key, float value);

    // "SectionId<section>Difficulty<difficulty>" holds "<section>-<area>-<stage>"; the default is
    // "<section>-1-1".
    static System::String* GetQuestLastPosition(int32_t sectionId, int32_t difficulty);
    static void SetQuestLastPositions(int32_t sectionId, int32_t areaId, int32_t stageId, int32_t difficulty);

    // The first-start option values, each written only when absent, then the player settings request.
    static void InitialValueOptionSetting();
};

}  // namespace Vantor::Common
