#pragma once
// A boss: an enemy set from a boss row and a boss-AI row, choosing among weighted attack patterns instead
// of the ordinary three attacks, with an EX stock that HP thresholds fill and that starts its EX skill.
#include <cstdint>

#include "game/battle/quest/characters/Enemy.h"

namespace Vantor::Model::Orvels {
class MBoss;
class MBossAi;
class MCharacter;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Games::QuestBattle::Battle {
class BombStock;
}

namespace Vantor::Games::QuestBattle::Characters {

class VitalChecker;

// The boss's EX stock (at most 2) and the HP thresholds that each add one stock once.
class BossVitalManager : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", BossVitalManager, System::Object)
  public:
    using CheckerList = System::Collections::Generic::List<VitalChecker*>;

    BossVitalManager();
    void CheckUpdate(int32_t hp, int32_t hpMax);
    bool get_IsEmptyExStock() const;
    bool UseExStock();

    Battle::BombStock* bossExStock = nullptr;
    CheckerList* vitCheckers = nullptr;
};

class Boss : public Enemy {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", Boss, Enemy)
  public:
    static constexpr const char* BossGaugePrefabPath = "Default/Prefabs/QuestBattle/UI/BossGaugeUI";

    void InitSetFromBossModel(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* ai);
    void SetBossStatus();
    void SetBossAttackInfo() {}
    void CheckStartBossEx();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    Vantor::Common::CharacterElementType GetCharacterElementType() override;

    Vantor::Model::Orvels::MBoss* get_BossModel() const { return bossInfo; }
    Vantor::Model::Orvels::MCharacter* get_CharaBossModel() const { return charaBossModel; }

    Vantor::Model::Orvels::MBoss* bossInfo = nullptr;
    Vantor::Model::Orvels::MBossAi* aiInfo = nullptr;
    BossVitalManager* bossVitManager = nullptr;
    Vantor::Model::Orvels::MCharacter* charaBossModel = nullptr;
    bool IsUseEx = false;
    float exIntervalCoolTimeLeft = 0;
};

}  // namespace Vantor::Games::QuestBattle::Characters
