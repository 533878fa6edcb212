#pragma once
// The quest battle's damage: the enemy and character formulas, the critical draw with its combo bonus, the
// damage-over-time rate and the small shared formulas (level line, ground-plane distance, occurrence draws).
#include <cstdint>
#include <functional>

#include "game/model/CharacterElementType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
enum class StateEffectType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle
namespace Vantor::Games::QuestBattle::UI {
class CharacterStatus;
}

namespace Vantor::Games::QuestBattle::Utils {

// The outcome of one damage, as the receiver applies it and the damage numbers show it.
class DamageInfoDetail : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", DamageInfoDetail, System::Object)
  public:
    int32_t LastDamage = 0;
    bool IsCritical = false;
    bool IsGuard = false;
    Vantor::Common::CharacterElementType ElemAttacker = Vantor::Common::CharacterElementType::None;
    Vantor::Common::CharacterElementType ElemReceiver = Vantor::Common::CharacterElementType::None;
    float ElemRate = 1.0f;
    bool IsHealing = false;
    bool IsBadStDamage = false;
    Battle::StateEffectType BadStType{};
    bool IsTeamBattle = false;
    bool IsPlayerSideAttacker = false;
};

class GameCalculation : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", GameCalculation, System::Object)
  public:
    using Element = Vantor::Common::CharacterElementType;
    using Status = Vantor::Games::QuestBattle::UI::CharacterStatus;

    // The attacker's figures come from the status of attack.Attacker.
    static DamageInfoDetail* GetCalculationEnemy(Battle::Attack attack, Status* receiver, int32_t combo,
                                                 Element attackerElement, Element defenderElement, bool isOnGuard,
                                                 bool isTeamBattle = false);
    static DamageInfoDetail* GetCalculationCharacter(Battle::Attack attack, Status* receiver, Element attackerElement,
                                                     Element defenderElement);
    static bool GetisCritical(Battle::Attack attack, int32_t combo = 0);
    static float GetCritical(Battle::Attack attack, Element attackerElement, Element defenderElement);

    // The same with the attacker's status in hand (what the battle character passes once it holds one).
    static DamageInfoDetail* GetCalculationEnemy(const Battle::Attack& attack, Status* attacker, Status* receiver,
                                                 int32_t combo, Element attackerElement, Element defenderElement,
                                                 bool isOnGuard, bool isTeamBattle);
    static DamageInfoDetail* GetCalculationCharacter(const Battle::Attack& attack, Status* attacker, Status* receiver,
                                                     Element attackerElement, Element defenderElement);
    // The enemy formula written into `into` (every field as a new detail would have it) and returned, for a caller
    // whose readers are done with the detail before its next damage and keep none of it (the enemy's hit).
    static DamageInfoDetail* GetCalculationEnemy(DamageInfoDetail* into, const Battle::Attack& attack, Status* attacker,
                                                 Status* receiver, int32_t combo, Element attackerElement,
                                                 Element defenderElement, bool isOnGuard, bool isTeamBattle);
    static bool GetisCritical(const Battle::Attack& attack, Status* attacker, int32_t combo);
    static float GetCritical(const Battle::Attack& attack, Status* attacker, Element attackerElement,
                             Element defenderElement);

    static float GetRandomMagnification();
    static int32_t GetMinMaxValue(int32_t min, int32_t max, int32_t level);
    static int32_t CalcDot(float correctionPower, float powerRate);
    static float GetDistanceXZ(MorvaEngine::Vector3 from, MorvaEngine::Vector3 to);
    static MorvaEngine::Vector3 GetDirectXZ(MorvaEngine::Vector3 from, MorvaEngine::Vector3 to);
    static float GetCalculationEnemyBaseDamage(float attackPower, float defence, float attackMagnification,
                                               float random, float critical, int32_t combo);
    static bool CalcStateEffectOccur(float probability);
    // A bad status's damage per tick: a percentage of the maximum HP by type and side, rounded down.
    static int32_t GetDotResult(int32_t hpMax, Battle::StateEffectType type, bool isPlayerSide);

    // Tests only: every draw goes through f(min, max) (value draws pass 0, 1); an empty function restores
    // the engine's generator.
    static void SetRandomForTests(std::function<float(float, float)> f);
    // Tests only: the enemy formula's baseline form runs (true) where the processor's own would, or the processor's
    // again (false); both give the same damages.
    static void UseBaselineEnemyFormulaForTests(bool baseline);
};

}  // namespace Vantor::Games::QuestBattle::Utils
