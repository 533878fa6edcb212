#pragma once
// The two sides of a team battle: a behaviour on an empty object that owns up to three team-battle
// characters in slot order, the side's identity, its soul-bomb stock and the HP rate sent to the
// server; it tells the controller when its last character dies. The factory builds one from the start
// record's half of a side.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/teambattle/Constants.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class Transform;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Model {
class TeamBattleCharacterModel;
class TeamBattlePlayResponse;
}  // namespace Vantor::Model
namespace Vantor::Games::QuestBattle::Battle {
class BombStock;
}
namespace Vantor::Games::TeamBattleCore::Item {
class SoulBomb;
}

namespace Vantor::Games::TeamBattleCore::Character {

class Character;

class Team : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", Team, MorvaEngine::MonoBehaviour)
  public:
    using CharacterList = managed::List<Character*>;
    using DeadEvent = Pinwale::Action<Team*, Character*>;
    using SoulBombEvent = Pinwale::Action<int32_t, int32_t>;

    // One side of the start record.
    class SetupData : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.TeamBattleCore.Character", SetupData, "Team/SetupData", System::Object)
      public:
        SetupData() = default;
        SetupData(Model::TeamBattlePlayResponse* record, bool isMine);

        int32_t LeagueId = 0;
        managed::Array<Model::TeamBattleCharacterModel*>* CharacterModels = nullptr;
        managed::Array<int32_t>* Tactics = nullptr;
        int32_t TeamId = 0;
        int32_t BattlePower = 0;
        bool IsMine = false;
        int32_t PlayerId = 0;
        System::String* PlayerName = nullptr;
        int32_t LeaderCharacterId = 0;
        bool IsNpc = false;
    };

    static constexpr int32_t CharacterMax = 3;

    Team();
    void Awake() {}
    void Update() {}

    void SetUp(SetupData* data, CharacterList* list);
    void StartBattle();
    void EndBattle();
    void ForceStopCharacters();
    // The living characters, in slot order.
    CharacterList* FindAlives();
    // The living character nearest to the point; null when none lives.
    Character* FindNearestFromTarget(MorvaEngine::Vector3 position);
    // The nearest of all characters (all) or of the living ones to the target, the earlier on a tie; null
    // with a warning when there is none.
    Character* FindNearestFromTarget(MorvaEngine::Transform* target, bool all);
    // -1 for null or the other side's; else the slot (includeDead) or the index among the living.
    int32_t GetTeamOrder(Character* character, bool includeDead);
    // Over all characters, dead ones included: one division of the two sums.
    void CalclateHpRate();
    bool get_CanUseSoulBomb();
    void AddSoulBomb();
    void UseSoulBomb();
    void OnDisappearSoulBomb(Item::SoulBomb* soulBomb, Character* character);
    void OnCharacterDead(Character* character);

    CharacterList* get_Characters() const { return characters.Get(); }
    System::String* get_PlayerName() const { return playerName; }
    int32_t get_TeamId() const { return teamId; }
    int32_t get_BattlePower() const { return battlePower; }
    BattleTactics get_BattleTactics() const { return battleTactics; }
    bool get_IsMine() const { return isMine; }
    float get_ResultHpRate() const { return ResultHpRate; }
    QuestBattle::Battle::BombStock* get_BombStock() const { return bombStock.Get(); }
    DeadEvent* get_OnDead() const { return OnDead.Get(); }
    void add_OnDead(DeadEvent* handler);
    SoulBombEvent* get_OnUpdateSoulBomb() const { return OnUpdateSoulBomb.Get(); }
    // Replaces, not adds (the controller points it at the side's gauge).
    void set_OnUpdateSoulBomb(SoulBombEvent* handler) { OnUpdateSoulBomb = handler; }

    managed::Ptr<CharacterList> characters;
    System::String* playerName = nullptr;
    int32_t teamId = -1;
    int32_t battlePower = 0;
    BattleTactics battleTactics = BattleTactics::Attack;
    bool isMine = false;
    managed::Ptr<DeadEvent> OnDead;
    managed::Ptr<SoulBombEvent> OnUpdateSoulBomb;
    managed::Ptr<QuestBattle::Battle::BombStock> bombStock;
    Pinwale::ILogger* logger = nullptr;
    float ResultHpRate = 1.0f;

  private:
    void RaiseUpdateSoulBomb();
};

class TeamFactory : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", TeamFactory, System::Object)
  public:
    static Team* Create(Team::SetupData* data, MorvaEngine::Transform* parent);
    // The side's object name: name "(" team id ")" then "[P]" for the player, "[NPC]" for a computer.
    static System::String* TeamObjectName(Team::SetupData* data);
};

}  // namespace Vantor::Games::TeamBattleCore::Character
