#pragma once
// The team-edit screen's model and rules: the view model the view redraws from, and the command that
// loads and saves the teams, joins, swaps and removes members of the main team, chooses the main team,
// sorts the character list and buys one more team or a larger character box. The command changes the
// model only; every change event is raised inside the call that makes it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class AbstractDragDropItem;
class SortCharacterCondition;
}  // namespace Vantor::Common
namespace Vantor::Model {
class CharacterModel;
class TeamListRequest;
class TeamModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::TeamEdit {

enum class ErrorType : int32_t { None = 0, CannotAddTeam = 1, CommError = 2 };
MORVA_ENUM("Vantor.Menus.TeamEdit", ErrorType, None, CannotAddTeam, CommError)

// Keys of the team-edit and character-detail parameter bags.
struct SceneParamKey {
    static constexpr const char* SelectChrModel = "select_chr_model";
    static constexpr const char* SelectTeamModel = "select_team_model";
    static constexpr const char* Character = "character";
    static constexpr const char* Team = "team";
};

class TeamEditViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEditViewModel, System::Object)
  public:
    using TeamBindableList = Pinwale::BindableList<Model::TeamModel*>;
    using CharacterBindableList = Pinwale::BindableList<Model::CharacterModel*>;

    // The sort condition from the stored preferences (Id, descending and every element by default).
    TeamEditViewModel();

    Pinwale::BindableObject<int32_t>* MaxTeam = nullptr;
    TeamBindableList* Teams = nullptr;
    Pinwale::BindableObject<int32_t>* MaxCharacter = nullptr;
    CharacterBindableList* Characters = nullptr;
    // Only force-updated: the teams are saved (or needed no saving) and the screen may leave.
    Pinwale::BindableObject<bool>* UpdateTeamsSuccess = nullptr;
    // The last failed request's error code as decimal text.
    Pinwale::BindableObject<System::String*>* ErrorString = nullptr;
    Vantor::Common::SortCharacterCondition* SortCondition = nullptr;
};

class TeamEditCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEditCommand, System::Object)
  public:
    explicit TeamEditCommand(TeamEditViewModel* model);
    explicit TeamEditCommand(managed::NoConstructorTag) {}

    void RequestGetTeamList();
    void RequestGetCharacterList();
    // "team/update_teams": on success UpdateTeamsSuccess is force-updated before the player's cached teams
    // and characters are replaced.
    void RequestUpdateTeamList();
    void RequestExtendMaxTeam();
    void RequestExtendMaxCharacter();

    // The first team marked main, else 0.
    int32_t GetMainTeamIndex();
    Model::TeamModel* GetMainTeam();
    // An index past the teams changes nothing; otherwise the flag moves without a list event.
    void SetMainTeam(int32_t index);

    bool CheckJoinCharcter(Model::CharacterModel* character);
    // May character take target's main-team slot (target null: an empty slot)?
    bool CheckChangeJoinCharacter(Model::CharacterModel* character, Model::CharacterModel* target);
    // A copy of character into target's slot, or appended without a target.
    void JoinCharacter(Model::CharacterModel* character, Model::CharacterModel* target);
    bool CheckChangeOrderCharacter(Model::CharacterModel* a, Model::CharacterModel* b);
    void ChangeOrderCharacter(Model::CharacterModel* a, Model::CharacterModel* b);
    bool CheckRemoveTeamCharacter(Model::CharacterModel* character);
    // A team slot dropped on a list thumbnail or on a "CharactersBg" filler.
    bool CheckRemoveTeamCharacter(Vantor::Common::AbstractDragDropItem* item, MorvaEngine::GameObject* surface);
    void RemoveTeamCharacter(Model::CharacterModel* character);
    // Stores the condition in the preferences and sorts the player's characters into the list.
    void SortCharacters(Vantor::Common::SortCharacterCondition* condition);

    bool get_IsEdited() const { return isEdited; }
    void set_IsEdited(bool value) { isEdited = value; }
    int32_t get_PrevMainTeamId() const { return prevMainTeamId; }
    // The saved form of the current teams.
    Model::TeamListRequest* MakeTeamListRequest();

  private:
    Model::CharacterModel* GetCharacterFromCharacterList(int32_t id);
    void ForceUpdateErrorString(System::String* text);
    void OnError(const char* prefix, int32_t code);

    Pinwale::ILogger* logger = nullptr;
    TeamEditViewModel* viewModel = nullptr;
    int32_t prevMainTeamId = 0;
    bool isEdited = false;
};

}  // namespace Vantor::Menus::TeamEdit
