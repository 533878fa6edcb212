#pragma once
// The battle tuning: Vantor.Common.GameConstant holds every value with its code default, and SetReflection
// overwrites most of them once per run from the master constant table. MenuConstant reads a menu limit
// from the same table on every access; Const.QuestPauseConst names the keys of the quest display values.
// Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common {

class GameConstant : public System::Object {
    MORVA_CLASS("Vantor.Common", GameConstant, System::Object)
  public:
    static constexpr float BaseAttackInterval = 3.0f;
    static constexpr float BaseAttackIntervalRandomWidth = 0.3f;
    static constexpr float EnemyHostilityLimit = 1.0f;
    static constexpr float KnockBackVelocityBasePower = 6.0f;
    static constexpr float DashInvisibleTime = 0.2f;
    static constexpr float DashAllTime = 0.5f;
    static constexpr float RecoveryInvincibleTime = 3.0f;

    static inline bool isComplete = false;

    // From the master table (the rows in SetReflection's order).
    static inline float DashInputThreshold = 5.0f;
    static inline float DashMoveSpeed = 10.0f;
    static inline bool IsDashEvadeThrough = true;
    static inline float DashMutekiTimeForQuest = 0.1f;
    static inline float DashMutekiTimeForTeamBattle = 0.3f;
    static inline float CameraShakePlayerDamage = 0.4f;
    static inline float CameraShakeEnemySpawn = 0.4f;
    static inline bool IsUseSubFx = false;
    static inline float AttackTurnRangeFight = 5.0f;
    static inline float AttackTurnRangeShoot = 10.0f;
    static inline bool IsWalkigDustView = false;
    static inline bool IsPlayerTargetGuideView = false;
    static inline bool IsDisplayEnemyAttackRangeGuide = true;
    static inline bool IsEnemyAttackAlertBodyFlash = true;
    static inline float ControlDashFlickDulationLimit = 0.25f;
    static inline float ControlDashFlickLengthThreshold = 0.25f;
    static inline float ControlDashInputReserveCacheTime = 0.2f;
    static inline bool IsAttacksNumberKeepOnDashCancel = false;
    static inline bool IsEnemySuperArmorOnAttack = false;
    static inline int32_t PlayerChainDashMaxNum = 1;
    static inline bool IsFxEmitCriticalHit = false;
    static inline float CameraInitElevationAngle = 40.0f;
    static inline float CameraInitElevationLength = 13.0f;
    static inline float CameraInitElevationLengthNear = 10.0f;
    static inline float CameraInitFOV = 40.0f;
    static inline bool IsPlayerExSkillAutoTurn = false;
    static System::Collections::Generic::List<int32_t>* get_BossExIgniteHpThresholds();
    static inline float BossExCoolTimeInterval = 30.0f;
    static inline float PlayerAttackTypePowerSp1 = 1.0f;
    static inline float PlayerAttackTypePowerSp2 = 1.0f;
    static inline float PlayerAttackTypePowerSp3 = 1.0f;
    static inline float PlayerAttackTypePowerEx = 1.0f;
    static inline float PlayerAttackSpRateSp1 = 0.2f;
    static inline float PlayerAttackSpRateSp2 = 0.25f;
    static inline float PlayerAttackSpRateSp3 = 0.3f;
    static inline float PlayerAttackSpRateEx = 0.5f;
    static inline float CharaBossAttackTypePowerNormal = 1.0f;
    static inline float CharaBossAttackTypePowerSp1 = 1.0f;
    static inline float CharaBossAttackTypePowerSp2 = 1.0f;
    static inline float CharaBossAttackTypePowerSp3 = 1.0f;
    static inline float CharaBossAttackTypePowerEx = 1.0f;
    static inline int32_t EnemyGuardRecoveryHeavyCount = 2;
    static inline float EnemyGuardCrushRecoveryTime = 5.0f;
    static inline float RangePatternClose = 2.0f;
    static inline float RangePatternShort = 3.5f;
    static inline float RangePatternMiddle = 5.0f;
    static inline float RangePatternLong = 7.0f;
    static inline float RangePatternOut = 100.0f;
    static inline float BadstatusDotRatePlayerBurn = 5.0f;
    static inline float BadstatusDotRatePlayerPoison = 5.0f;
    static inline float BadstatusDotRateEnemyBurn = 5.0f;
    static inline float BadstatusDotRateEnemyPoison = 5.0f;
    static inline bool IsUiViewEnemyGuide = false;
    static inline float ShortFixedKnockPower = 0.5f;
    static inline float PlayerChangeReserveKeepTime = 1.0f;
    static inline float TeamBattleAiWaitStateTime = 1.0f;
    static inline float TeamBattleAiUseHealSkillHpRate = 0.5f;
    static inline int32_t TeamBattleAiMaxAttackMakeSpaceCount = 2;
    static inline float TeamBattleAiStatusBehaviourMakeSpaceRange = 4.0f;
    static inline int32_t TeamBattleAiWaitStateWeight = 20;
    static inline int32_t TeamBattleAiAttackStateWeight = 60;
    static inline int32_t TeamBattleAiMakeSpaceStateWeight = 20;
    static inline int32_t TeamBattleAiHeavyTacticsNormalAttackWeight = 30;
    static inline int32_t TeamBattleAiHeavyTacticsHeavyAttackWeight = 70;
    static inline int32_t TeamBattleAiHeavyTacticsGetSoulBombWeight = 40;
    static inline int32_t TeamBattleAiExSkillTacticsNormalAttackWeight = 50;
    static inline int32_t TeamBattleAiExSkillTacticsHeavyAttackWeight = 50;
    static inline int32_t TeamBattleAiExSkillTacticsGetSoulBombWeight = 30;
    static inline int32_t TeamBattleAiCriticalTacticsNormalAttackWeight = 40;
    static inline int32_t TeamBattleAiCriticalTacticsHeavyAttackWeight = 60;
    static inline int32_t TeamBattleAiCriticalTacticsGetSoulBombWeight = 50;

    // Code values only (the quest battle changes PlayerWalkSpeedRate while it runs).
    static inline float BsDotInterval = 1.0f;
    static inline bool IsAbleDashCancel = true;
    static inline float ShakePowerOnAttack = 0.0f;
    static inline float ShakeTimeOnAttack = 0.2f;
    static inline bool IsCameraSmoothMove = false;
    static inline bool IsCameraSightAction = false;
    static inline bool IsEnableAttackDisplay = false;
    static inline bool IsDebugCharaCollisionView = false;
    static inline bool IsDebugMapCollisionView = false;
    static inline bool IsDebugCameraController = false;
    static inline bool IsQualityShadow = true;
    static inline bool IsQualityEffect = true;
    static inline float SwitchToNextCharacterWaitTime = 2.0f;
    static inline bool IsDebugCoolTimeHighSpeed = false;
    static inline bool IsDashChargeAttack = false;
    static inline float PlayerWalkSpeedRate = 1.0f;
    static inline bool IsQuestCameraReverse = false;
    static inline bool IsDebugGuideCircleView = false;
    static inline float LowHPWarningMinValue = 0.3f;
    static inline float InvincibleTimeAfterPlayableChanged = 0.5f;
    static inline float NavigatorArrowShowDistance = 9.0f;
    static inline float CharacterStartOffsetLateral = 4.0f;
    static inline float StartPointColliderOffsetLateral = 10.0f;
    static inline float EndPointColliderOffsetLateral = 10.0f;
    static inline float GoalArrowOffsetLateral = 4.0f;
    static inline float CharacterStartOffsetTop = 6.0f;
    static inline float StartPointColliderOffsetTop = 14.0f;
    static inline float EndPointColliderOffsetTop = 12.0f;
    static inline float GoalArrowOffsetTop = 7.0f;
    static inline float CharacterStartOffsetBottom = 2.0f;
    static inline float StartPointColliderOffsetBottom = 8.0f;
    static inline float EndPointColliderOffsetBottom = 8.0f;
    static inline float GoalArrowOffsetBottom = 3.0f;
    static inline bool IsOccurredBadStatus = false;

    // Applies the master table once per run. A value that does not read keeps its field's code default (said
    // once per row). A missing row raises out of it; the fields before that row keep their new values and
    // the next call tries again.
    static void SetReflection();
    // The master constant row's value, parsed; a missing row raises KeyNotFoundException.
    static float GetValueFloat(System::String* id);
    static int32_t GetValueInt(System::String* id);
    static bool GetValueBool(System::String* id);
    static System::String* GetValueString(System::String* id);
    static float get_MapStartEndPointsRatioLateral();
    static float get_MapStartEndPointsRatioVertical() { return 1.0f; }
    static void SetPrefsOptionGraphicQuality(bool on);

    // How many master rows SetReflection reads, and the key of each in reading order (null past the end).
    static int32_t ReflectedRowCount();
    static const char* ReflectedRowKey(int32_t index);
    // Tests: every field back to its code default, not applied yet.
    static void ResetForTests();
};

class MenuConstant : public System::Object {
    MORVA_CLASS("Vantor.Common", MenuConstant, System::Object)
  public:
    // "character.limit_break.max", read again on every access.
    static int32_t get_LimitBreakMaxLevel();
    // The same for the screens: 0, said once, when the row is missing or unreadable, so that every character
    // counts as fully limit-broken and nothing is offered past an unknown maximum.
    static int32_t LimitBreakMaxLevelOrNone();
};

}  // namespace Vantor::Common

namespace Vantor::Common::Const {

class QuestPauseConst : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Common.Const", QuestPauseConst, System::Object)
  public:
    static constexpr const char* QUEST_TITLE = "quest_title";
    static constexpr const char* QUEST_STAGE_MISSION1_CLEAR_FLG = "stage_mission1_clear_flg";
    static constexpr const char* QUEST_STAGE_MISSION2_CLEAR_FLG = "stage_mission2_clear_flg";
    static constexpr const char* QUEST_STAGE_MISSION3_CLEAR_FLG = "stage_mission3_clear_flg";
    static constexpr const char* QUEST_STAGE_MISSION1_TEXT = "stage_mission1_text";
    static constexpr const char* QUEST_STAGE_MISSION2_TEXT = "stage_mission2_text";
    static constexpr const char* QUEST_STAGE_MISSION3_TEXT = "stage_mission3_text";
    static constexpr const char* QUEST_PROGRESSION = "quest_progression";
    static constexpr const char* QUEST_STAGE_ELEMENT_SPRITE_NAME = "quest_stage_element_sprite_name";
    static constexpr const char* QUEST_TYPE = "quest_type";
};

}  // namespace Vantor::Common::Const
