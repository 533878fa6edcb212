/*
 * Fills the public static tuning fields of GameConstant from the master constant table and offers
 * direct reads of single rows by key. SetReflection walks one table of rows, each pairing a key
 * with a target field and a way of reading its text, and ApplyRow does the conversion. Those
 * fields are shared mutable state, so code that reads one before SetReflection has run sees the
 * default from the header. The GetValue methods and MenuConstant bypass the fields and look their
 * row up on each call. The bindings at the end list what is registered for each class.
 */
#include "game/common/GameConstant.h"

#include <string>

#include "game/common/CameraInfo.h"
#include "game/common/ConstantValues.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/store/MConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Common {

namespace {

using GC = GameConstant;

// How a row's text becomes its field's value. Thousandths and Hundredths rows hold whole numbers
// in the table but land in float fields, scaled by 0.001 and 0.01, so the text "50" in a
// Hundredths row gives 0.5.
enum class RowKind { Float, Int, Bool, Thousandths, Hundredths, IntList };

// One line of the reading table. The field pointer has lost its type, so kind alone decides the
// cast in ApplyRow: Float, Thousandths and Hundredths need a float behind it, Int an int32_t and
// Bool a bool. The compiler accepts a mismatched pair silently, and the write would then go
// through a pointer of the wrong type, so check the field's declaration when adding a row.
struct ConstantRow {
    const char* key;
    RowKind kind;
    void* field;  // float*, int32_t* or bool*; null for the list
};

// The master rows in the order they are read.
const ConstantRow kConstantRows[] = {
    {"control.dash_input_threshold", RowKind::Thousandths, &GC::DashInputThreshold},
    {"control.dash_move_speed", RowKind::Float, &GC::DashMoveSpeed},
    {"control.dash.evade_through", RowKind::Bool, &GC::IsDashEvadeThrough},
    {"control.dash_muteki_time_for_quest", RowKind::Float, &GC::DashMutekiTimeForQuest},
    {"control.dash_muteki_time_for_teambattle", RowKind::Float, &GC::DashMutekiTimeForTeamBattle},
    {"camera.shake.player_damage", RowKind::Float, &GC::CameraShakePlayerDamage},
    {"camera.shake.enemy_spawn", RowKind::Float, &GC::CameraShakeEnemySpawn},
    {"fx.use_sub_fx", RowKind::Bool, &GC::IsUseSubFx},
    {"player.attack_turn_range_fight", RowKind::Float, &GC::AttackTurnRangeFight},
    {"player.attack_turn_range_shoot", RowKind::Float, &GC::AttackTurnRangeShoot},
    {"fx.walkig_dust_view", RowKind::Bool, &GC::IsWalkigDustView},
    {"guide.player_target_guide_view", RowKind::Bool, &GC::IsPlayerTargetGuideView},
    {"guide.enemy_attack_range_guide_view", RowKind::Bool, &GC::IsDisplayEnemyAttackRangeGuide},
    {"guide.enemy_attack_alert_body_flash", RowKind::Bool, &GC::IsEnemyAttackAlertBodyFlash},
    {"control.dash.flick_dulation_limit", RowKind::Float, &GC::ControlDashFlickDulationLimit},
    {"control.dash.flick_length_threshold", RowKind::Float, &GC::ControlDashFlickLengthThreshold},
    {"control.dash.input_reserve_cache_time", RowKind::Float, &GC::ControlDashInputReserveCacheTime},
    {"control.attack.attacks_number_keep_on_dash_cancel", RowKind::Bool, &GC::IsAttacksNumberKeepOnDashCancel},
    {"enemy.super_armor_on_attack", RowKind::Bool, &GC::IsEnemySuperArmorOnAttack},
    {"player.chain_dash_max_num", RowKind::Int, &GC::PlayerChainDashMaxNum},
    {"fx.emit_critical_hit", RowKind::Bool, &GC::IsFxEmitCriticalHit},
    {"camera.elevation_angle", RowKind::Float, &GC::CameraInitElevationAngle},
    {"camera.elevation_length", RowKind::Float, &GC::CameraInitElevationLength},
    {"camera.elevation_length_near", RowKind::Float, &GC::CameraInitElevationLengthNear},
    {"camera.field_of_view", RowKind::Float, &GC::CameraInitFOV},
    {"player.ex_skill_auto_turn", RowKind::Bool, &GC::IsPlayerExSkillAutoTurn},
    {"enemy.boss_ex_ignite_hp_thresholds", RowKind::IntList, nullptr},
    {"enemy.boss_ex_cooltime_interval", RowKind::Float, &GC::BossExCoolTimeInterval},
    {"player.attack_power_sp1", RowKind::Float, &GC::PlayerAttackTypePowerSp1},
    {"player.attack_power_sp2", RowKind::Float, &GC::PlayerAttackTypePowerSp2},
    {"player.attack_power_sp3", RowKind::Float, &GC::PlayerAttackTypePowerSp3},
    {"player.attack_power_ex", RowKind::Float, &GC::PlayerAttackTypePowerEx},
    {"player.attack_sp_rate_sp1", RowKind::Float, &GC::PlayerAttackSpRateSp1},
    {"player.attack_sp_rate_sp2", RowKind::Float, &GC::PlayerAttackSpRateSp2},
    {"player.attack_sp_rate_sp3", RowKind::Float, &GC::PlayerAttackSpRateSp3},
    {"player.attack_sp_rate_ex", RowKind::Float, &GC::PlayerAttackSpRateEx},
    {"enemy.charaboss_attack_power_normal", RowKind::Float, &GC::CharaBossAttackTypePowerNormal},
    {"enemy.charaboss_attack_power_sp1", RowKind::Float, &GC::CharaBossAttackTypePowerSp1},
    {"enemy.charaboss_attack_power_sp2", RowKind::Float, &GC::CharaBossAttackTypePowerSp2},
    {"enemy.charaboss_attack_power_sp3", RowKind::Float, &GC::CharaBossAttackTypePowerSp3},
    {"enemy.charaboss_attack_power_ex", RowKind::Float, &GC::CharaBossAttackTypePowerEx},
    {"enemy.guard_receive_heavy_count", RowKind::Int, &GC::EnemyGuardRecoveryHeavyCount},
    {"enemy.guard_crush_recovery_time", RowKind::Float, &GC::EnemyGuardCrushRecoveryTime},
    {"battle.range_pattern_1_close", RowKind::Float, &GC::RangePatternClose},
    {"battle.range_pattern_2_short", RowKind::Float, &GC::RangePatternShort},
    {"battle.range_pattern_3_middle", RowKind::Float, &GC::RangePatternMiddle},
    {"battle.range_pattern_4_long", RowKind::Float, &GC::RangePatternLong},
    {"battle.range_pattern_5_out", RowKind::Float, &GC::RangePatternOut},
    {"quest.badstatus_dot_rate_player_burn", RowKind::Float, &GC::BadstatusDotRatePlayerBurn},
    {"quest.badstatus_dot_rate_player_poison", RowKind::Float, &GC::BadstatusDotRatePlayerPoison},
    {"quest.badstatus_dot_rate_enemy_burn", RowKind::Float, &GC::BadstatusDotRateEnemyBurn},
    {"quest.badstatus_dot_rate_enemy_poison", RowKind::Float, &GC::BadstatusDotRateEnemyPoison},
    {"quest.ui.view_enemy_guide", RowKind::Bool, &GC::IsUiViewEnemyGuide},
    {"player.short_fixed_knock_power", RowKind::Float, &GC::ShortFixedKnockPower},
    {"player.change_reserve_keep_time", RowKind::Float, &GC::PlayerChangeReserveKeepTime},
    {"team_battle.ai.wait_state_time", RowKind::Thousandths, &GC::TeamBattleAiWaitStateTime},
    {"team_battle.ai.use_heal_skill_hp_rate", RowKind::Hundredths, &GC::TeamBattleAiUseHealSkillHpRate},
    {"team_battle.ai.attack_state_max_dash_count", RowKind::Int, &GC::TeamBattleAiMaxAttackMakeSpaceCount},
    {"team_battle.ai.attack_state_status_behaviour_range", RowKind::Float,
     &GC::TeamBattleAiStatusBehaviourMakeSpaceRange},
    {"team_battle.ai.state.wait_state_weight", RowKind::Int, &GC::TeamBattleAiWaitStateWeight},
    {"team_battle.ai.state.attack_state_weight", RowKind::Int, &GC::TeamBattleAiAttackStateWeight},
    {"team_battle.ai.state.dash_state_weight", RowKind::Int, &GC::TeamBattleAiMakeSpaceStateWeight},
    {"team_battle.ai.tactics.heavy.normal_attack_weight", RowKind::Int,
     &GC::TeamBattleAiHeavyTacticsNormalAttackWeight},
    {"team_battle.ai.tactics.heavy.heavy_attack_weight", RowKind::Int, &GC::TeamBattleAiHeavyTacticsHeavyAttackWeight},
    {"team_battle.ai.tactics.heavy.get_soulbomb_weight", RowKind::Int, &GC::TeamBattleAiHeavyTacticsGetSoulBombWeight},
    {"team_battle.ai.tactics.exskill.normal_attack_weight", RowKind::Int,
     &GC::TeamBattleAiExSkillTacticsNormalAttackWeight},
    {"team_battle.ai.tactics.exskill.heavy_attack_weight", RowKind::Int,
     &GC::TeamBattleAiExSkillTacticsHeavyAttackWeight},
    {"team_battle.ai.tactics.exskill.get_soulbomb_weight", RowKind::Int,
     &GC::TeamBattleAiExSkillTacticsGetSoulBombWeight},
    {"team_battle.ai.tactics.critical.normal_attack_weight", RowKind::Int,
     &GC::TeamBattleAiCriticalTacticsNormalAttackWeight},
    {"team_battle.ai.tactics.critical.heavy_attack_weight", RowKind::Int,
     &GC::TeamBattleAiCriticalTacticsHeavyAttackWeight},
    {"team_battle.ai.tactics.critical.get_soulbomb_weight", RowKind::Int,
     &GC::TeamBattleAiCriticalTacticsGetSoulBombWeight},
};

// Holds no list until the getter or ResetForTests creates one, so code here goes through
// get_BossExIgniteHpThresholds rather than reading the root directly.
managed::StaticRoot<managed::List<int32_t>> s_bossExIgniteHpThresholds{managed::StaticImage::Game};

// The single lookup behind the row table, the GetValue methods and get_LimitBreakMaxLevel. An
// unknown key ends in KeyNotFoundException, so a caller that gets a result knows the row exists,
// though not that its text can be parsed.
System::String* ConstantValueText(System::String* id) {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(id);
    if (row == nullptr) {
        // The null test keeps ToUTF8 from being called on a null id while the message is built.
        // The temporary string it returns lives until the whole call expression ends, so the
        // c_str() pointer stays valid for the formatting.
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>(
            "The master constant \"%s\" does not exist", id != nullptr ? id->ToUTF8().c_str() : "");
    }
    return row->get_Value();
}

// Lets the key literals of the row table and of MenuConstant be used directly by wrapping them in
// a managed string first.
System::String* ConstantValueText(const char* id) { return ConstantValueText(System::String::New(id)); }

// A value that does not read keeps the field's code default, said once per row.
void ApplyRow(const ConstantRow& row) {
    // A missing row throws here, before the field is touched, and the exception passes through
    // SetReflection to its caller. Only text that was found but does not read is handled by the
    // cases below.
    System::String* text = ConstantValueText(row.key);
    // Kept in a local so that the place.c_str() pointers handed to the readers stay valid for the
    // whole function, including each pass of the list loop.
    const std::string place = std::string("the master constant ") + row.key;
    constexpr const char* kKept = "the code default is kept";
    // Scratch value for the scaled and list kinds, whose parsed integer cannot be written straight
    // into the target.
    int32_t whole = 0;
    switch (row.kind) {
        case RowKind::Float:
            // The reader gets the field itself by reference, so keeping the default depends on it
            // leaving that field alone when it fails. What is kept is whatever the field holds at
            // that moment, which is the header's default only if nothing else has written to it
            // before.
            StoredValues::TryReadSingle(text, *static_cast<float*>(row.field), place.c_str(), kKept);
            break;
        case RowKind::Int:
            StoredValues::TryReadInt32(text, *static_cast<int32_t*>(row.field), place.c_str(), kKept);
            break;
        case RowKind::Bool:
            StoredValues::TryReadBoolean(text, *static_cast<bool*>(row.field), place.c_str(), kKept);
            break;
        case RowKind::Thousandths:
            // Parsed into the scratch integer first, so the float is assigned only after a
            // successful read. A text of "5000" for control.dash_input_threshold gives 5.0, the
            // same as its code default.
            if (StoredValues::TryReadInt32(text, whole, place.c_str(), kKept))
                *static_cast<float*>(row.field) = float(whole) * 0.001f;
            break;
        case RowKind::Hundredths:
            // Same pattern with a factor of 0.01: "50" for team_battle.ai.use_heal_skill_hp_rate
            // gives 0.5, a fraction rather than a percentage.
            if (StoredValues::TryReadInt32(text, whole, place.c_str(), kKept))
                *static_cast<float*>(row.field) = float(whole) * 0.01f;
            break;
        case RowKind::IntList: {
            // Read whole before the list changes, and the list emptied first: a failed earlier try
            // must not leave its thresholds twice in the list.
            auto* values = managed::New<managed::List<int32_t>>();
            // Null counts as empty too. Both skip the parsing and go on to clear the live list, so
            // an empty text is a valid setting that removes all thresholds, unlike an unreadable
            // one, which changes nothing.
            if (text != nullptr && text->Length() > 0) {  // an empty text is an empty list
                auto* parts = managed::StringOps::Split(text, u",");
                for (int32_t i = 0; i < parts->Length(); ++i) {
                    // Returns from ApplyRow instead of skipping the bad part, so the list is
                    // replaced completely or not at all. With "70,x", 70 is already in the
                    // temporary list when x fails, and the live list still holds what it had.
                    // SetReflection then carries on with the next row.
                    if (!StoredValues::TryReadInt32((*parts)[i], whole, place.c_str(), kKept)) return;
                    values->Add(whole);
                }
            }
            // Going through the getter creates the list on first use, so there is an object to
            // clear. The same object is refilled rather than swapped, which means code already
            // holding the pointer sees the new thresholds.
            managed::List<int32_t>* list = GameConstant::get_BossExIgniteHpThresholds();
            list->Clear();
            list->AddRange(values);
            break;
        }
    }
}

}  // namespace

// Creates an empty list on the first call, so callers get a usable list even before SetReflection
// has run. They receive the shared list itself, not a copy: adding to it or clearing it changes
// the thresholds for everyone.
System::Collections::Generic::List<int32_t>* GameConstant::get_BossExIgniteHpThresholds() {
    if (s_bossExIgniteHpThresholds.Get() == nullptr)
        s_bossExIgniteHpThresholds = managed::New<managed::List<int32_t>>();
    return s_bossExIgniteHpThresholds.Get();
}

// Works through the rows in table order. Rows with unreadable text do not stop the loop and do not
// prevent completion, so they are not tried again later in the run.
void GameConstant::SetReflection() {
    if (isComplete) return;
    for (const ConstantRow& row : kConstantRows) ApplyRow(row);
    // Set only after the last row. If a row throws, the flag stays false and the next call starts
    // again from the first row, which is harmless because each row overwrites its target instead
    // of adding to it.
    isComplete = true;
}

// Derived from the array itself, so adding or removing a row needs no change here.
int32_t GameConstant::ReflectedRowCount() { return int32_t(sizeof(kConstantRows) / sizeof(kConstantRows[0])); }

// Negative indexes give null as well. Index 0 is "control.dash_input_threshold", and the last
// valid index is ReflectedRowCount() - 1.
const char* GameConstant::ReflectedRowKey(int32_t index) {
    return index >= 0 && index < ReflectedRowCount() ? kConstantRows[index].key : nullptr;
}

// These four read the table on each call and ignore both the tuning fields and isComplete. They
// parse the raw text without the row table's scaling or its fallback to a default: where the heal
// skill rate row holds "50", GetValueFloat returns 50 while the field
// TeamBattleAiUseHealSkillHpRate holds 0.5.
float GameConstant::GetValueFloat(System::String* id) { return managed::corlib::ParseSingle(ConstantValueText(id)); }
int32_t GameConstant::GetValueInt(System::String* id) { return managed::corlib::ParseInt32(ConstantValueText(id)); }
bool GameConstant::GetValueBool(System::String* id) { return managed::corlib::ParseBoolean(ConstantValueText(id)); }
System::String* GameConstant::GetValueString(System::String* id) { return ConstantValueText(id); }

// The sideways counterpart of the vertical ratio, which is fixed at 1. Only the 4:3 and 3:2
// classes shrink it, to 0.84 and 0.95, and each other class CameraInfo reports uses the full 1.0.
float GameConstant::get_MapStartEndPointsRatioLateral() {
    switch (CameraInfo::get_AspectRatio()) {
        case CameraInfo::AspectRatio::Aspect_4_3:
            return 0.84f;
        case CameraInfo::AspectRatio::Aspect_3_2:
            return 0.95f;
        default:
            return 1.0f;
    }
}

// One switch drives both quality flags, so they cannot differ after this call. Neither has a
// master row, so SetReflection does not overwrite the choice, whichever of the two runs first.
void GameConstant::SetPrefsOptionGraphicQuality(bool on) {
    IsQualityShadow = on;
    IsQualityEffect = on;
    // The text is built from the fields after the assignment, so the log shows what was stored.
    const std::string line = std::string("クエスト中のグラフィック設定をセットしました。 IsQualityShadow=") +
                             (IsQualityShadow ? "True" : "False") +
                             "/IsQualityEffect=" + (IsQualityEffect ? "True" : "False");
    MorvaEngine::Debug::Log(System::String::New(line));
}

// The values are written out a second time here, so a default changed in the header must be
// changed here as well, or tests will run with a different value than a fresh start. Clearing
// isComplete makes the next SetReflection read the table again.
void GameConstant::ResetForTests() {
    // Every static back to its initialiser in the header.
    isComplete = false;
    DashInputThreshold = 5.0f;
    DashMoveSpeed = 10.0f;
    IsDashEvadeThrough = true;
    DashMutekiTimeForQuest = 0.1f;
    DashMutekiTimeForTeamBattle = 0.3f;
    CameraShakePlayerDamage = 0.4f;
    CameraShakeEnemySpawn = 0.4f;
    IsUseSubFx = false;
    AttackTurnRangeFight = 5.0f;
    AttackTurnRangeShoot = 10.0f;
    IsWalkigDustView = false;
    IsPlayerTargetGuideView = false;
    IsDisplayEnemyAttackRangeGuide = true;
    IsEnemyAttackAlertBodyFlash = true;
    ControlDashFlickDulationLimit = 0.25f;
    ControlDashFlickLengthThreshold = 0.25f;
    ControlDashInputReserveCacheTime = 0.2f;
    IsAttacksNumberKeepOnDashCancel = false;
    IsEnemySuperArmorOnAttack = false;
    PlayerChainDashMaxNum = 1;
    IsFxEmitCriticalHit = false;
    CameraInitElevationAngle = 40.0f;
    CameraInitElevationLength = 13.0f;
    CameraInitElevationLengthNear = 10.0f;
    CameraInitFOV = 40.0f;
    IsPlayerExSkillAutoTurn = false;
    // A new list rather than a cleared one: a pointer taken before the reset keeps the old
    // contents and no longer follows the thresholds, so fetch it again through the getter.
    s_bossExIgniteHpThresholds = managed::New<managed::List<int32_t>>();
    BossExCoolTimeInterval = 30.0f;
    PlayerAttackTypePowerSp1 = PlayerAttackTypePowerSp2 = PlayerAttackTypePowerSp3 = PlayerAttackTypePowerEx = 1.0f;
    PlayerAttackSpRateSp1 = 0.2f;
    PlayerAttackSpRateSp2 = 0.25f;
    PlayerAttackSpRateSp3 = 0.3f;
    PlayerAttackSpRateEx = 0.5f;
    CharaBossAttackTypePowerNormal = CharaBossAttackTypePowerSp1 = CharaBossAttackTypePowerSp2 = 1.0f;
    CharaBossAttackTypePowerSp3 = CharaBossAttackTypePowerEx = 1.0f;
    EnemyGuardRecoveryHeavyCount = 2;
    EnemyGuardCrushRecoveryTime = 5.0f;
    RangePatternClose = 2.0f;
    RangePatternShort = 3.5f;
    RangePatternMiddle = 5.0f;
    RangePatternLong = 7.0f;
    RangePatternOut = 100.0f;
    BadstatusDotRatePlayerBurn = BadstatusDotRatePlayerPoison = 5.0f;
    BadstatusDotRateEnemyBurn = BadstatusDotRateEnemyPoison = 5.0f;
    IsUiViewEnemyGuide = false;
    ShortFixedKnockPower = 0.5f;
    PlayerChangeReserveKeepTime = 1.0f;
    TeamBattleAiWaitStateTime = 1.0f;
    TeamBattleAiUseHealSkillHpRate = 0.5f;
    TeamBattleAiMaxAttackMakeSpaceCount = 2;
    TeamBattleAiStatusBehaviourMakeSpaceRange = 4.0f;
    TeamBattleAiWaitStateWeight = 20;
    TeamBattleAiAttackStateWeight = 60;
    TeamBattleAiMakeSpaceStateWeight = 20;
    TeamBattleAiHeavyTacticsNormalAttackWeight = 30;
    TeamBattleAiHeavyTacticsHeavyAttackWeight = 70;
    TeamBattleAiHeavyTacticsGetSoulBombWeight = 40;
    TeamBattleAiExSkillTacticsNormalAttackWeight = 50;
    TeamBattleAiExSkillTacticsHeavyAttackWeight = 50;
    TeamBattleAiExSkillTacticsGetSoulBombWeight = 30;
    TeamBattleAiCriticalTacticsNormalAttackWeight = 40;
    TeamBattleAiCriticalTacticsHeavyAttackWeight = 60;
    TeamBattleAiCriticalTacticsGetSoulBombWeight = 50;
    // The values from here on have no master row, so a later SetReflection would not restore them
    // if a test had changed them.
    IsQualityShadow = IsQualityEffect = true;
    PlayerWalkSpeedRate = 1.0f;
}

// Strict variant: a missing row throws KeyNotFoundException out of ConstantValueText, and nothing
// here catches it or substitutes a value.
int32_t MenuConstant::get_LimitBreakMaxLevel() {
    return managed::corlib::ParseInt32(ConstantValueText("character.limit_break.max"));
}

int32_t MenuConstant::LimitBreakMaxLevelOrNone() {
    int32_t level = 0;
    // Returns a literal 0 on failure, so the result does not depend on what the failed read left
    // in level.
    if (!TryMasterConstantInt("character.limit_break.max", level, "no limit break is offered")) return 0;
    return level;
}

// Registers members by name, so renaming a method here also changes the name it is registered
// under. Of the tuning fields only isComplete is listed, and the row count, row key and reset
// helpers stay reachable from C++ only.
MORVA_BIND(GameConstant) {
    using namespace managed;
    MORVA_STATIC_FIELD(isComplete);
    MORVA_METHOD(SetReflection);
    MORVA_METHOD(GetValueFloat);
    MORVA_METHOD(GetValueInt);
    MORVA_METHOD(GetValueBool);
    MORVA_METHOD(GetValueString);
    MORVA_GETTER(BossExIgniteHpThresholds, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(MapStartEndPointsRatioLateral, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(MapStartEndPointsRatioVertical, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(SetPrefsOptionGraphicQuality);
}

// Lists just the strict getter; LimitBreakMaxLevelOrNone is for C++ callers.
MORVA_BIND(MenuConstant) {
    MORVA_GETTER(LimitBreakMaxLevel, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

}  // namespace Vantor::Common
