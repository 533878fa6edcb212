#pragma once
// What the team battle's HUD shows of each side before the fight, read once from the start answer: the
// player's name, the characters with their tactics and stat bonuses, and the side's team effects.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace managed {
template <class T>
class Array;
}
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class CharacterModel;
class TeamBattleCharacterModel;
class TeamBattlePlayResponse;
}  // namespace Vantor::Model
namespace Vantor::Menus::QuestStageSelect::Prepare {
class QuestItemItemModel;
}
namespace Vantor::Model::Orvels {
class MTeamBattleOrder;
class MTeamEffect;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Games::TeamBattleCore::UI {

class CharacterSetupInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", CharacterSetupInfo, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;

    static CharacterSetupInfo* Create(::Vantor::Model::TeamBattleCharacterModel* characterModel, bool isMine,
                                      int32_t tacticsId);
    void Setup(::Vantor::Model::TeamBattleCharacterModel* characterModel, bool isMine, int32_t tacticsId);

    bool IsMine = true;
    managed::Ptr<::Vantor::Model::CharacterModel> Model;
    // Null when the master has no order row of that id.
    managed::Ptr<::Vantor::Model::Orvels::MTeamBattleOrder> Tactics;
    int32_t HpBase = 0;
    int32_t AttackBase = 0;
    int32_t DefenceBase = 0;
    int32_t CriticalBase = 0;
    int32_t SpBase = 0;
    managed::Ptr<IntList> HpEffect;
    managed::Ptr<IntList> AttackEffect;
    managed::Ptr<IntList> DefenceEffect;
    managed::Ptr<IntList> CriticalEffect;
    managed::Ptr<IntList> SpEffect;
};

class TeamSetupInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamSetupInfo, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterSetupInfo*>;
    using TeamEffectList = System::Collections::Generic::List<::Vantor::Model::Orvels::MTeamEffect*>;
    using BuffItemList =
        System::Collections::Generic::List<::Vantor::Menus::QuestStageSelect::Prepare::QuestItemItemModel*>;

    TeamSetupInfo();
    static TeamSetupInfo* Create(::Vantor::Model::TeamBattlePlayResponse* response, bool isMine);
    void SetupMine(::Vantor::Model::TeamBattlePlayResponse* response);
    void SetupOpponent(::Vantor::Model::TeamBattlePlayResponse* response);
    // The first character's order row; null for a side without characters.
    ::Vantor::Model::Orvels::MTeamBattleOrder* get_Tactics();

    bool IsMine = true;
    System::String* PlayerName = nullptr;
    managed::Ptr<CharacterList> Characters;
    managed::Ptr<TeamEffectList> TeamEffects;
    // The player's side only.
    managed::Ptr<BuffItemList> BuffItems;

  private:
    void AddTeamEffects(managed::Array<int32_t>* ids);
    void AddCharacters(managed::Array<::Vantor::Model::TeamBattleCharacterModel*>* team,
                       managed::Array<int32_t>* tactics);
};

}  // namespace Vantor::Games::TeamBattleCore::UI
