#pragma once
// The player's teams as the server sends them (members in slot order, their character links and the
// team effects that apply), the team-update request that sends the edited list back, and the answers
// that carry teams.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MTeamEffect;
}
namespace Pinwale {
class ILogger;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class CharacterModel;
class PlayerModel;

class TeamCharacterLinkModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamCharacterLinkModel, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;

    int32_t get_Id() const { return id_; }
    int32_t get_TeamId() const { return teamId_; }
    int32_t get_CharacterId() const { return characterId_; }
    IntList* get_LinkedCharacterIds() const { return linkedCharacterIds_; }
    static TeamCharacterLinkModel* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t id_ = 0;
    int32_t teamId_ = 0;
    int32_t characterId_ = 0;
    IntList* linkedCharacterIds_ = nullptr;
};

class TeamModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamModel, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using LinkList = System::Collections::Generic::List<TeamCharacterLinkModel*>;
    using EffectList = System::Collections::Generic::List<Orvels::MTeamEffect*>;

    TeamModel();

    // One team object; teamIndex is its place in the answer's list. Members are in the team, indexed
    // by slot. Without computeEffects the team effects stay absent (a record built off the main thread
    // gets them there, before it is shared).
    static TeamModel* CreateFromJson(Common::Api::JsonReader* reader, int32_t teamIndex);
    static TeamModel* CreateFromJson(Common::Api::JsonReader* reader, int32_t teamIndex, bool computeEffects);

    bool HasCharacters() const;
    TeamCharacterLinkModel* GetCharacterLink(int32_t characterId) const;
    // The effects the team earns now; a failed master read is logged and raised again.
    void UpdateTeamEffects();
    // Adds each applying effect (computed first when absent) to the member's corrections, once.
    CharacterModel* CorrectionTeamEffects(CharacterModel* character);

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    bool get_IsMain() const { return isMain_; }
    void set_IsMain(bool value) { isMain_ = value; }
    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    LinkList* get_CharacterLinks() const { return characterLinks_; }
    void set_CharacterLinks(LinkList* value) { characterLinks_ = value; }
    EffectList* get_TeamEffects() const { return teamEffects_; }
    void set_TeamEffects(EffectList* value) { teamEffects_ = value; }

  private:
    Pinwale::ILogger* logger_;
    int32_t id_ = 0;
    bool isMain_ = false;
    CharacterList* characters_;
    LinkList* characterLinks_;
    EffectList* teamEffects_ = nullptr;
};

// One team of the update request.
class UpdateTeamModel : public System::Object {
    MORVA_CLASS("Vantor.Model", UpdateTeamModel, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;

    int32_t Id = 0;
    bool IsMain = false;
    System::String* Name = nullptr;
    IntList* CharacterIds = nullptr;

    bool HasCharacters() const;
};

class TeamListRequest : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamListRequest, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using UpdateList = System::Collections::Generic::List<UpdateTeamModel*>;
    static constexpr const char* TeamsKey = "teams";
    static constexpr const char* IdKey = "id";
    static constexpr const char* TeamNameKey = "team_name";
    static constexpr const char* IsMainKey = "is_main";
    static constexpr const char* CharacterIdKey = "character_id";

    // The edited teams; the main flag never rests on an empty team: it goes back to the previous main
    // team when that has members, else to the first team with members.
    TeamListRequest(TeamList* teams, int32_t previousMainTeamId);

    // {"teams":[{"id":"1","is_main":"1","team_name":null,"character_id_1":"101",...}]}, three slots a team.
    System::String* ToJsonString();
    UpdateList* get_UpdateTeams() const { return updateTeams; }

  private:
    UpdateList* updateTeams;
};

class TeamListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamListResponse, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;

    int32_t get_MaxTeam() const { return maxTeam_; }
    TeamList* get_Teams() const { return teams_; }
    PlayerModel* get_Player() const { return player_; }
    static TeamListResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t maxTeam_ = 0;
    TeamList* teams_ = nullptr;
    PlayerModel* player_ = nullptr;
};

class TeamsResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamsResponse, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;

    TeamList* get_Teams() const { return teams_; }
    CharacterList* get_Characters() const { return characters_; }
    static TeamsResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    TeamList* teams_ = nullptr;
    CharacterList* characters_ = nullptr;
};

// The answer's teams in order, each with its place in the list.
TeamModel::CharacterList* ReadCharacters(Common::Api::JsonReader* reader, const char* key);
System::Collections::Generic::List<TeamModel*>* ReadTeams(Common::Api::JsonReader* reader, const char* key,
                                                          bool computeEffects);

}  // namespace Vantor::Model
