#pragma once
// A pooled pick-up that waits where it appeared, then flies with a growing step to a target in the world
// or on the HUD and goes back to the pool when it arrives: the coin (falls, spins, trails), the present
// box (trails) and the soul piece (rises, absorb effect in its colour).
#include <cstdint>

#include "game/battle/quest/DropPrefabPaths.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Battle {

enum class Space : int32_t { World = 0, Screen = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", Space, World, Screen)
enum class ReachTargetObjectState : int32_t { Wait = 0, ReachTarget = 1, AfterReachTarget = 2 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", ReachTargetObjectState, Wait, ReachTarget, AfterReachTarget)

class ReachTargetObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", ReachTargetObject, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    virtual void Start() {}
    virtual void Update();
    virtual void WaitRoutine();
    virtual void ReachTargetRoutine();
    virtual void AfterReachTargetRoutine();
    virtual void HasReachedTarget();
    virtual void WaitHasFinished();

    System::Action* OnReachedTarget = nullptr;
    System::Action* OnWaitFinished = nullptr;
    managed::Ref<MorvaEngine::Transform> Target;
    Vector3 Offset{};
    float DistanceFromCamera = 1.0f;
    float WaitTime = 0;
    float SpeedIncrease = 0.1f;
    float SpeedMax = 8.0f;
    float LifeTimeAfterReachTarget = 0;
    Vector3 Velocity{};
    Space ObjectSpace = Space::World;
    Space TargetSpace = Space::World;
    ReachTargetObjectState CurrentState = ReachTargetObjectState::Wait;
    float speed = 0;
    float maxWaitSpeed = 0.01f;
    float waitCount = 0;
    Vector3 direction{};
    float distanceToTarget = 0;
    Vector3 targetPosition{};
};

class Coin : public ReachTargetObject {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", Coin, ReachTargetObject)
  public:
    static constexpr const char* CoinsTrailPrefabPath = "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_001";

    void Update() override;
    // Falls in per-frame units; landing (height 0.1 on the way down) ends the wait.
    void WaitRoutine() override;
    void WaitHasFinished() override;
    void AfterReachTargetRoutine() override;
    void HasReachedTarget() override;
    void UnspawnTrailInstance();

    managed::Ref<MorvaEngine::GameObject> trailInstance;
};

class PresentBox : public ReachTargetObject {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", PresentBox, ReachTargetObject)
  public:
    static constexpr const char* CoinsTrailPrefabPath = "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_001";

    void WaitHasFinished() override;
    void AfterReachTargetRoutine() override;
    void HasReachedTarget() override;
    void UnspawnTrailInstance();

    managed::Ref<MorvaEngine::GameObject> trailInstance;
};

class Soulpiece : public ReachTargetObject {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", Soulpiece, ReachTargetObject)
  public:
    void WaitRoutine() override;
    void WaitHasFinished() override;
    void HasReachedTarget() override;
    // The absorb effect of a colour; none for yellow.
    static const char* AbsorbEffectPath(Battle::SoulpieceColor color);

    Battle::SoulpieceColor SoulpieceColor = Battle::SoulpieceColor::Red;
};

}  // namespace Vantor::Games::QuestBattle::Battle
