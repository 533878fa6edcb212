/*
 * Gives a fighter's states the controller they act through and the coordinator they share. States
 * call back into the controller to draw lotteries, look for targets and move, and read their
 * tuning from its getters. The controller's hit and animation handlers have counterparts of the
 * same names on the state machine. The coordinator holds one soul bomb reference for the whole
 * scene, which has to be set before a fighter enters the soul-bomb state, because that state reads
 * it on entry.
 */
#pragma once
// The team battle's AI: one controller per character (its state machine, the tuning its states read, three
// weighted lotteries chosen by the character's tactics, and the chase run and dashes), and the scene-wide
// coordinator that owns them, ticks them, picks targets, sends fighters after soul bombs and chooses which
// opponent fires its ex skill.
#include <cstdint>

#include "game/battle/teambattle/AI/AiStates.h"
#include "game/common/Singletons.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
}
namespace Vantor::Games::TeamBattleCore::Character {
class Character;
class Team;
enum class BattleTactics : int32_t;
}  // namespace Vantor::Games::TeamBattleCore::Character
namespace Vantor::Games::TeamBattleCore::Item {
class SoulBomb;
}

namespace Vantor::Games::TeamBattleCore::AI {

using TeamCharacter = Character::Character;

class AiController : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiController, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;
    // Turns of the chase run: cos and sin of 30 degrees.
    static constexpr float TurnCos = 0.8660254f;
    // Paired with TurnCos this keeps a turned vector's length, since 0.8660254 squared plus 0.5
    // squared is 0.75 + 0.25 = 1.
    static constexpr float TurnSin = 0.5f;
    // Past this squared distance from the map's centre a flight outward heads for the centre instead.
    static constexpr float MakeSpaceCentreSqrRange = 25.0f;

    explicit AiController(TeamCharacter* owner);

    void StartBattle();
    void EndBattle();
    void OnDead();
    void Update();
    // States pass force as true when they must leave before their CanExit would agree, as when no
    // target is left, and false once their work is complete.
    bool ChangeState(AiStateType type, bool force);
    bool LotteryNextAndChangeState(bool force);
    AiStateType LotteryStateType();
    AiAttackType LotteryAttackType();
    AiGetSoulBombType LotteryGetSoulBombType();
    void AddStateLotteryWeight(AiStateType type, int32_t weight);
    bool RemoveStateLotteryWeight(AiStateType type);
    bool FindTarget();
    bool ApproachByRunning();
    bool ApproachByDash(System::Action* onCompleted);
    // States test the result before moving on, so a refused dash is asked for again on the next
    // Update.
    bool MakeSpaceByDash(System::Action* onCompleted);
    // States compare the squared length of this vector with squared ranges, which spares a square
    // root.
    Vector3 CalculateTargetDistance();

    void OnSuccessCollision(Common::MapObject* hit);
    void OnCollisionAttack(Common::Character::Attack::AttackAction* arg);
    void OnStartedHitJudge(AnimationEvent* arg);
    void OnFinishedHitJudge(AnimationEvent* arg);
    void OnStartedInput(AnimationEvent* arg);
    void OnFinishedInput(AnimationEvent* arg);
    void OnChangedFace(AnimationEvent* arg);
    void OnStartedBack(AnimationEvent* arg);
    void OnExFinished(AnimationEvent* arg);
    void OnExPreActionFinished(AnimationEvent* arg);

    TeamCharacter* get_Owner() const { return Owner.Get(); }
    AiStateMachine* get_StateMachine() const { return StateMachine.Get(); }
    Common::MapObject* get_Target();
    AiStateType get_CurrentStateType();
    bool get_IsTargetNullOrDead();
    int32_t get_TotalStateLotteryWeight();
    float get_WaitTime() const { return WaitTime; }
    float get_UseHealSkillHpRate() const { return UseHealSkillHpRate; }
    float get_MaxAttackMakeSpaceCount() const { return MaxAttackMakeSpaceCount; }
    float get_StatusBehaviourMakeSpaceRange() const { return StatusBehaviourMakeSpaceRange; }

    managed::Ptr<managed::Dictionary<AiStateType, int32_t>> stateLotteryWeights;
    managed::Ptr<managed::Dictionary<AiAttackType, int32_t>> attackLotteryWeights;
    managed::Ptr<managed::Dictionary<AiGetSoulBombType, int32_t>> getSoulBombLotteryWeights;
    managed::Ref<TeamCharacter> Owner;
    managed::Ptr<AiStateMachine> StateMachine;
    float WaitTime = 0;
    // A fraction of full health, from 0 to 1, not a percentage.
    float UseHealSkillHpRate = 0;
    // Compared as a float with a whole count of dashes: 0 forbids backing off, 2 allows two
    // dashes, and 1.5 also allows two because counts 0 and 1 both pass.
    float MaxAttackMakeSpaceCount = 0;
    // A plain distance, unlike the squared limits in the attack states, which square it before
    // comparing.
    float StatusBehaviourMakeSpaceRange = 0;

  private:
    void SetupLotteryWeights(Character::BattleTactics tactic);
};

class GrobalAiController : public ::Vantor::Common::MonoSingleton<GrobalAiController> {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", GrobalAiController,
                ::Vantor::Common::MonoSingleton<GrobalAiController>)
  public:
    using ControllerList = managed::List<AiController*>;

    bool OnInitialize() override;
    void OnFinalize() override {}

    AiController* CreateAiController(TeamCharacter* owner);
    void StartBattle() {}
    void EndBattle() {}
    static TeamCharacter* FindTarget(AiController* controller);
    static TeamCharacter* FindTarget(TeamCharacter* character);
    AiController* FindAiController(TeamCharacter* character);
    void OnAppearSoulBomb(Item::SoulBomb* bomb);
    void OnDisappearSoulBomb(Item::SoulBomb* bomb, TeamCharacter* taker);
    void DesideUseExSkill(Character::Team* team);
    // The ex-skill state calls this from OnDead with its own controller. The fighter that takes
    // the state over may have no ex skill, which AiStateExSkill::Update handles.
    AiController* ShiftCurrentStateForRandom(AiController* dead);
    void Update();

    Item::SoulBomb* get_TargetSoulBomb() const { return TargetSoulBomb.Get(); }

    managed::Ptr<ControllerList> aiControlers;
    // The soul-bomb state copies this into the character's target on Enter and doesn't read it
    // again until it is next entered.
    managed::Ref<Item::SoulBomb> TargetSoulBomb;
};

}  // namespace Vantor::Games::TeamBattleCore::AI
