#pragma once
// A boss's attack patterns: the weighted entries read from its boss and boss-AI rows (a plain boss's up
// to three attacks, or a character-based boss's normal, heavy and EX attacks and a dash), each with its
// attack, states, range class and weight; the lottery by range with the farther-range fallback; and the
// HP thresholds that fill the boss's EX stock.
#include <cstdint>

#include "game/battle/quest/Attack.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MBoss;
class MBossAi;
class MCharacter;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Games::QuestBattle::Characters {

class Enemy;

enum class BossAiPatternType : int32_t {
    None = 0,
    Attack1 = 1,
    Attack2 = 2,
    Attack3 = 3,
    CBAttack = 10,
    Sp1 = 11,
    Sp2 = 12,
    Sp3 = 13,
    Ex = 21,
    Dash = 31,
};
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", BossAiPatternType, None, Attack1, Attack2, Attack3, CBAttack, Sp1,
           Sp2, Sp3, Ex, Dash)

class AiParameter : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", AiParameter, System::Object)
  public:
    using ParameterList = System::Collections::Generic::List<AiParameter*>;

    AiParameter(int32_t attackNumber, int32_t ratio, RangeRadiusType range, BossAiPatternType pattern,
                int32_t collisionId, int32_t magnification, System::String* statusEffect, int32_t probability,
                int32_t time, int32_t parameter, int32_t readyTime, int32_t weaponAttribute);

    // A boss built on a character the master lacks gets no entries, said once.
    static ParameterList* Create(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* ai);
    // An attack whose group has no attack row, or whose icon (once its suffix is removed) or params text is no
    // decimal integer, is left out, said once; a null character raises NullReferenceException.
    static ParameterList* FromBaseCharacter(Vantor::Model::Orvels::MBossAi* ai,
                                            Vantor::Model::Orvels::MCharacter* character);
    static AiParameter* FromAttack1(Vantor::Model::Orvels::MBossAi* ai);
    static AiParameter* FromAttack2(Vantor::Model::Orvels::MBossAi* ai);
    static AiParameter* FromAttack3(Vantor::Model::Orvels::MBossAi* ai);

#define VANTOR_AI_PARAMETER_PROPERTY(Type, Name) \
    Type get_##Name() const { return Name; }     \
    void set_##Name(Type value) { Name = value; }
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, AttackNumber)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, Ratio)
    VANTOR_AI_PARAMETER_PROPERTY(BossAiPatternType, Pattern)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, CollisionId)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, AttackMagnification)
    VANTOR_AI_PARAMETER_PROPERTY(System::String*, StatusEffect)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, StatusEffectProbability)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, StatusEffectTime)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, StatusEffectParameter)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, ReadyTime)
    VANTOR_AI_PARAMETER_PROPERTY(int32_t, WeaponAttribute)
    VANTOR_AI_PARAMETER_PROPERTY(RangeRadiusType, RangeRadType)
#undef VANTOR_AI_PARAMETER_PROPERTY

  private:
    int32_t AttackNumber = 0;
    int32_t Ratio = 0;
    BossAiPatternType Pattern = BossAiPatternType::None;
    int32_t CollisionId = 0;
    int32_t AttackMagnification = 0;
    System::String* StatusEffect = nullptr;
    int32_t StatusEffectProbability = 0;
    int32_t StatusEffectTime = 0;
    int32_t StatusEffectParameter = 0;
    int32_t ReadyTime = 0;
    int32_t WeaponAttribute = 0;
    RangeRadiusType RangeRadType = RangeRadiusType::Close;
};

// One attack pattern of a boss (nested in the pattern control in the game's class names).
class BossAiDetails : public System::Object {
    MORVA_CLASS_NAMED("Vantor.Games.QuestBattle.Characters", BossAiDetails, "BossAiPatternControl/BossAiDetails",
                      System::Object)
  public:
    using DetailList = System::Collections::Generic::List<BossAiDetails*>;

    explicit BossAiDetails(AiParameter* p);
    static DetailList* Create(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* ai);
    System::String* GetDataString();
    float get_AttackReadyTimeSec() const { return float(AttackReadyTime) * 0.001f; }

    BossAiPatternType Pattern = BossAiPatternType::None;
    int32_t Ratio = 0;
    Battle::Attack attackInfo{};
    System::String* animStateAttack = nullptr;
    System::String* animStateReady = nullptr;
    int32_t AiDataNumber = 0;
    RangeRadiusType RangeRadType = RangeRadiusType::Close;
    int32_t CollisionId = 0;
    int32_t AtkMagni = 0;
    System::String* BadStaType = nullptr;
    int32_t BadStaProbability = 0;
    int32_t BadStaTime = 0;
    int32_t BadStaPara = 0;
    int32_t AttackReadyTime = 0;
    int32_t WeaponAttribute = 0;
};

class BossAiPatternControl : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", BossAiPatternControl, System::Object)
  public:
    using BossAiDetails = Characters::BossAiDetails;

    BossAiPatternControl(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* ai, Enemy* owner);
    // For tests and callers that hold the patterns already.
    explicit BossAiPatternControl(BossAiDetails::DetailList* details);

    RangeRadiusType GetKeepRadType();
    // A pattern drawn by weight among those of the range class, else among those of that class or farther.
    BossAiDetails* GetPatternOnRange(RangeRadiusType range);
    BossAiDetails* GetExBapm();
    bool get_IsHasEx() const { return isHasExAttack; }
    Battle::Attack get_ExAttack() const { return exAttack; }

    BossAiDetails::DetailList* bossAiDetails = nullptr;
    BossAiDetails* currentAiDetail = nullptr;
    bool isHasExAttack = false;
    Battle::Attack exAttack{};
};

// One HP threshold of a boss's EX stock: fires once, when HP falls below its fraction.
class VitalChecker : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", VitalChecker, System::Object)
  public:
    explicit VitalChecker(float rate) : checkRate(rate) {}
    bool Check(int32_t hp, int32_t hpMax);

    bool isChecked = false;
    float checkRate = 0.5f;
};

}  // namespace Vantor::Games::QuestBattle::Characters
