#pragma once
// Attack areas drawn on the ground while they matter: a melee hit area while the hit window is open, a
// projectile's path for its flight time, and an enemy's warning gauge filling over its ready time.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Material;
}  // namespace MorvaEngine
namespace Vantor::Games::QuestBattle::Characters {
class CharaBase;
class Enemy;
}  // namespace Vantor::Games::QuestBattle::Characters

namespace Vantor::Games::QuestBattle {

class CharaBaseAttackDisplay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", CharaBaseAttackDisplay, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(MorvaEngine::GameObject* character);
    // Hidden once the character's hit window closes.
    void Update();

    managed::Ref<Characters::CharaBase> chara;
    managed::Ref<MorvaEngine::Material> material;
};

class ProjectileAttackDisplay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", ProjectileAttackDisplay, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(MorvaEngine::GameObject* character);
    // Shown for the given seconds.
    void SetTime(float seconds);
    void Update();

    managed::Ref<Characters::CharaBase> chara;
    managed::Ref<MorvaEngine::Material> material;
    float lifeTime = 0;
};

class EnemyReadyDisplay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", EnemyReadyDisplay, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(MorvaEngine::GameObject* enemyObject, bool animFlag, float readyTime);
    // Destroyed as soon as the enemy leaves Ready; the animated one's texture rises from -1 to 0 meanwhile.
    void Update();

    managed::Ref<Characters::Enemy> enemy;
    managed::Ref<MorvaEngine::Material> material;
    bool animFlag = false;
    float readyTime = 3.0f;
};

}  // namespace Vantor::Games::QuestBattle
