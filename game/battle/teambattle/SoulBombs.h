/*
 * Splits the work between a box that runs its own break sequence and a singleton that owns the
 * pool, the timer and the points. The box does not know the manager: it reports through its event,
 * which the manager subscribes to when it creates the box and then relays through an event of its
 * own. Setup has to come before StartBattle for there to be boxes to show, and points should be
 * added before the first interval ends.
 */
#pragma once
// Soul bombs, what ex skills are paid with: a pool of four wooden boxes, one shown at a time every
// 5.0 s of scaled time at a configured point (never the last one twice running); a hit breaks a box
// and 1.0 s of real time later the bomb goes to the breaker's side.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/MapObjects.h"
#include "game/common/Singletons.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Animator;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Games::Common {
class FloatCounter;
}
namespace Vantor::Games::TeamBattleCore::Character {
class Character;
}

namespace Vantor::Games::TeamBattleCore::Item {

// Two flags give three states: hidden in the pool (inactive, dead), standing (active, not dead)
// and breaking (active, dead). Appear leads from the first to the second, Break to the third, and
// the delayed Hide back to the first.
class SoulBomb : public Common::MapObject {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Item", SoulBomb, Common::MapObject)
  public:
    using DisappearEvent = Pinwale::Action<SoulBomb*, Character::Character*>;
    static constexpr const char* PrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_001_pfb";
    static constexpr const char* DisappearPrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_002";
    static constexpr const char* BoxPrefabPath = "Models/Map_Objects/MO_0001_WoodBox/MO_0001_WoodBox_00_pfb";
    static constexpr const char* AppearEffectPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_010";
    static constexpr float RotationSpeed = 16.0f;

    static SoulBomb* Create(MorvaEngine::Transform* parent, MorvaEngine::Vector3 position);
    void Setup(MorvaEngine::GameObject* soulBombObject, MorvaEngine::GameObject* disappearObject,
               MorvaEngine::Vector3 position);
    void Appear(MorvaEngine::Vector3 position);
    void Show();
    void Hide();
    // Does not test isDead itself; OnCollisionAttack does that. A direct caller must do the same,
    // as each call schedules its own Disappear and with it another event.
    void Break(Character::Character* character);
    void Disappear();

    Common::MapObjectType get_MapObjectType() override { return Common::MapObjectType::TeamBattleSoulBomb; }
    bool get_IsDead() override { return isDead; }
    void OnCollisionAttack(AttackAction* attackAction) override;
    void Update() override;

    bool get_IsAppear();
    // Set from Break until 1.0 s after Disappear, or until the next Appear; null otherwise.
    Character::Character* get_WhoBroke() const { return whoBroke.Get(); }
    void add_OnDisappear(DisappearEvent* handler);

    bool isDead = true;
    managed::Ref<MorvaEngine::GameObject> soulBombGameObject;
    managed::Ref<MorvaEngine::GameObject> disappearEffectGameObject;
    managed::Ref<MorvaEngine::Animator> boxAnimator;
    managed::Ref<MorvaEngine::GameObject> boxNormalGameObject;
    managed::Ref<MorvaEngine::GameObject> boxBrokenGameObject;
    managed::Ref<Character::Character> whoBroke;
    managed::Ptr<DisappearEvent> OnDisappear;
};

}  // namespace Vantor::Games::TeamBattleCore::Item

namespace Vantor::Games::TeamBattleCore {

class SoulBombsManager : public Vantor::Common::MonoSingleton<SoulBombsManager> {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", SoulBombsManager, Vantor::Common::MonoSingleton<SoulBombsManager>)
  public:
    using SoulBomb = Item::SoulBomb;
    using SoulBombList = managed::List<SoulBomb*>;
    using PointList = managed::List<MorvaEngine::Vector3>;
    using AppearEvent = Pinwale::Action<SoulBomb*>;
    using DisappearEvent = Pinwale::Action<SoulBomb*, Character::Character*>;
    static constexpr int32_t SoulBombCacheCount = 4;

    SoulBombsManager();
    // Neither hook does any work: the pool and the counter exist only after an explicit Setup.
    bool OnInitialize() override { return false; }
    void OnFinalize() override {}

    void Setup();
    void CreateSoulBombAll(int32_t count);
    void StartAppearIntervalRepeat();
    void StartBattle() { StartAppearIntervalRepeat(); }
    void Update();
    void EndBattle();
    void PauseAppearSoulBomb();
    void ResumeAppearSoulBomb();
    SoulBomb* AppearSoulBombRandomPoint();
    SoulBomb* GetNotActiveSoulBomb();
    SoulBomb* GetActiveSoulBomb();
    SoulBomb* GetAliveSoulBomb();
    SoulBombList* GetAliveSoulBombAll();
    SoulBombList* GetActiveSoulBombAll();
    void DisappearSoulBomb(SoulBomb* soulBomb, Character::Character* character);
    void AddAppearSoulBombPoint(MorvaEngine::Vector3 point);
    void ClearAppearSoulBombPoint();

    void add_OnAppearSoulBomb(AppearEvent* handler);
    void add_OnDisappearSoulBomb(DisappearEvent* handler);
    // Hands out the pool's own list, not a copy like the All queries, so changing it changes the
    // pool.
    SoulBombList* get_SoulBombs() const { return soulBombs.Get(); }
    // Null until Setup or the first StartAppearIntervalRepeat.
    Common::FloatCounter* get_AppearCounter() const { return appearCounter.Get(); }
    int32_t get_PreviousAppearPointIndex() const { return previousAppearPointindex; }

    managed::Ptr<SoulBombList> soulBombs;
    managed::Ptr<Common::FloatCounter> appearCounter;
    float appearInterval = 5.0f;
    managed::Ptr<PointList> appearSoulBombPoints;
    // -1 until a point has been drawn; DrawPointIndex excludes this index from the next draw.
    int32_t previousAppearPointindex = -1;
    managed::Ptr<AppearEvent> OnAppearSoulBomb;
    managed::Ptr<DisappearEvent> OnDisappearSoulBomb;

  private:
    void OnCompletedAppearInterval(float value);
    int32_t DrawPointIndex();
    // Kept apart from the counter because a run that starts later has to take over the pause.
    bool isPaused = false;
    // Tells a restart queued for the next frame that the battle is over.
    bool battleEnded = false;
};

}  // namespace Vantor::Games::TeamBattleCore
