#pragma once
// The logged-in player's state, one copy for the whole program: the player record, the character box,
// the teams, the items, the account links and the values one request hands to the next screen. The
// server requests' answers fill and replace it; screens read it. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class PlayerModel;
class TeamModel;
class CharacterModel;
class BaseItemModel;
class DataLinkModel;
class UsedTimeBuffItemModel;
enum class RewardContentType : int32_t;
}  // namespace Vantor::Model

namespace Vantor::Common {

class User : public System::Object {
    MORVA_CLASS("Vantor.Common", User, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<Model::TeamModel*>;
    using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;
    using ItemList = System::Collections::Generic::List<Model::BaseItemModel*>;

    static Model::PlayerModel* get_Player();
    static void set_Player(Model::PlayerModel* value);
    static TeamList* get_Teams();
    static void set_Teams(TeamList* value);
    static CharacterList* get_Characters();
    static void set_Characters(CharacterList* value);
    static int32_t get_CurrentQuestChapterId();
    static void set_CurrentQuestChapterId(int32_t value);
    static ItemList* get_Items();
    static void set_Items(ItemList* value);
    static Model::DataLinkModel* get_DataLink();
    static void set_DataLink(Model::DataLinkModel* value);
    static int32_t get_CanUseExCount();
    static void set_CanUseExCount(int32_t value);
    static int32_t get_PlayerAttackDamageRate();
    static void set_PlayerAttackDamageRate(int32_t value);
    static int32_t get_EnemyAttackDamageRate();
    static void set_EnemyAttackDamageRate(int32_t value);
    static Model::UsedTimeBuffItemModel* get_UsingExpUpItem();
    static void set_UsingExpUpItem(Model::UsedTimeBuffItemModel* value);
    static int32_t get_LandingNewsId();
    static void set_LandingNewsId(int32_t value);

    // The main team (the server's list always has exactly one); null while no teams are known.
    static Model::TeamModel* get_CurrentTeam();
    // The main team's leader, or null.
    static Model::CharacterModel* get_CurrentLeader();

    // A new, empty account-link record; called once a login has succeeded.
    static void Initialize();
    // The only way the player is replaced: stamps its AP clock, refreshes the header and the AP-full
    // notification.
    static void UpdatePlayer(Model::PlayerModel* player);
    // Replaces the entry with the same id in place; nothing when no entry has it.
    static void UpdateCharacters(Model::CharacterModel* character);
    static void AddCharacters(Model::CharacterModel* character);
    // The first entry equal to it.
    static void SubCharacters(Model::CharacterModel* character);
    // The single entry with that id; none is nothing, two are an InvalidOperationException.
    static void SubCharacters(int32_t id);
    // Schedules (AP below the refresh limit) or cancels (at or above it) the AP-full notification, when
    // the player allows it.
    static void SetApMaxLocalNotification();
    // Before an account switch: everything but the character box, the bomb stock, the attack corrections
    // and the landing news.
    static void Clear();
    // The first character of the box with that id, or null (also while there is no box).
    static Model::CharacterModel* FindCharacter(int32_t id);
};

// Whether receiving an amount of a reward would push a stock over its limit.
class UpperLimitPossessionChecker : public System::Object {
    MORVA_CLASS("Vantor.Common", UpperLimitPossessionChecker, System::Object)
  public:
    explicit UpperLimitPossessionChecker(Model::RewardContentType kind) { Ctor(kind); }
    // Reads the limit or limits that belong to the kind.
    void Ctor(Model::RewardContentType kind);
    // The stock is read now; exactly at the limit after receiving is no overflow. Kinds without a
    // limit never overflow; a kind whose limit the constructor did not read compares against 0.
    bool CheckOverflow(int32_t amount, Model::RewardContentType kind) const;

  private:
    int32_t charaMax = 0;
    int32_t coinMax = 0;
    int32_t goldMax = 0;
    int32_t friendPointMax = 0;
    int32_t apMax = 0;
};

}  // namespace Vantor::Common
