/*
 * Reads teams from server JSON, works out their effects and writes the edited teams back as a
 * request. Both responses go through ReadTeams, which builds the teams without effects, loads the
 * members' master rows together, hands them out and only then computes the effects. TeamModel
 * keeps the resulting effect list and applies it to single characters on request. TeamListRequest
 * copies the teams into plain update objects, settles which one is main, and later turns them into
 * text.
 */
#include "game/model/TeamModel.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using TeamReaderList = System::Collections::Generic::List<JsonReader*>;
using JsonFields = managed::Dictionary<System::String*, System::Object*>;
using JsonItems = System::Collections::Generic::List<System::Object*>;

namespace Widgets = ::Vantor::Common::Widgets;
}  // namespace

TeamModel::CharacterList* ReadCharacters(JsonReader* reader, const char* key) {
    TeamReaderList* items = reader->GetJsonReaderList(System::String::Intern(key));
    auto* characters = managed::New<TeamModel::CharacterList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) characters->Add(CharacterModel::CreateFromJson((*items)[i]));
    return characters;
}

// Works in passes over the same list: build the teams, collect the character ids, load the rows,
// then assign them and compute. The order matters because the effects look at the master row of
// each member.
System::Collections::Generic::List<TeamModel*>* ReadTeams(JsonReader* reader, const char* key, bool computeEffects) {
    TeamReaderList* items = reader->GetJsonReaderList(System::String::Intern(key));
    auto* teams = managed::New<System::Collections::Generic::List<TeamModel*>>(items->Count());
    // One reading of the effect table for the whole answer, however many teams it holds.
    Orvels::MTeamEffect::RowsScope effectRows;
    // Passing false puts the effects off until the master rows are in place below. If
    // computeEffects is also false they stay null, and CorrectionTeamEffects computes them on
    // first use.
    for (int32_t i = 0; i < items->Count(); ++i) teams->Add(TeamModel::CreateFromJson((*items)[i], i, false));
    // And one of the members' character rows, which the effects read for every member.
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    // Ids may repeat when a character stands in several teams; the dictionary below still holds
    // one row per id.
    for (int32_t t = 0; t < teams->Count(); ++t) {
        TeamModel::CharacterList* members = (*teams)[t]->get_Characters();
        for (int32_t m = 0; m < members->Count(); ++m) ids->Add((*members)[m]->get_MCharacterId());
    }
    auto* masters = managed::New<managed::Dictionary<int32_t, Orvels::MCharacter*>>();
    // With no members at all the load is skipped and the dictionary stays empty.
    if (ids->Count() > 0) {
        Orvels::MCharacter::CharacterList* rows = Orvels::MCharacter::LoadByIds(ids);
        for (int32_t i = 0; i < rows->Count(); ++i) masters->set_Item((*rows)[i]->get_Id(), (*rows)[i]);
    }
    for (int32_t t = 0; t < teams->Count(); ++t) {
        TeamModel* team = (*teams)[t];
        TeamModel::CharacterList* members = team->get_Characters();
        for (int32_t m = 0; m < members->Count(); ++m) {
            Orvels::MCharacter* master = nullptr;
            // A member whose id brought back no row is left as it was, without a call to
            // UseMaster.
            if (masters->TryGetValue((*members)[m]->get_MCharacterId(), &master)) (*members)[m]->UseMaster(master);
        }
        // Runs after the inner loop, so the whole team has its rows before the effects are
        // counted.
        if (computeEffects) team->UpdateTeamEffects();
    }
    return teams;
}

TeamCharacterLinkModel* TeamCharacterLinkModel::CreateFromJson(JsonReader* reader) {
    auto* link = managed::New<TeamCharacterLinkModel>();
    link->id_ = reader->GetInt(MORVA_LITERAL("id"), 0);
    link->teamId_ = reader->GetInt(MORVA_LITERAL("team_id"), 0);
    link->characterId_ = reader->GetInt(MORVA_LITERAL("character_id"), 0);
    link->linkedCharacterIds_ = reader->GetIntList(MORVA_LITERAL("linked_character_ids"));
    return link;
}

// The two lists start empty but teamEffects_ starts null. Null means not computed yet, while an
// empty list means computed with nothing earned.
TeamModel::TeamModel()
    : logger_(Pinwale::Logger::Get<TeamModel>()),
      characters_(managed::New<CharacterList>()),
      characterLinks_(managed::New<LinkList>()) {}

// For a team read on its own: effects are computed at once, without the shared loading that
// ReadTeams does.
TeamModel* TeamModel::CreateFromJson(JsonReader* reader, int32_t teamIndex) {
    return CreateFromJson(reader, teamIndex, true);
}

TeamModel* TeamModel::CreateFromJson(JsonReader* reader, int32_t teamIndex, bool computeEffects) {
    auto* team = managed::New<TeamModel>();
    team->id_ = reader->GetInt(MORVA_LITERAL("id"), 0);
    // The flag arrives as a number, and any value other than 0 marks the main team.
    team->isMain_ = reader->GetInt(MORVA_LITERAL("is_main"), 0) != 0;
    TeamReaderList* members = reader->GetJsonReaderList(MORVA_LITERAL("characters"));
    for (int32_t p = 0; p < members->Count(); ++p) {
        CharacterModel* character = CharacterModel::CreateFromJson((*members)[p], teamIndex, p);
        character->set_IsInTeam(true);
        // Slots count from 0 here, while the request keys count from 1: the third member has index
        // 2 and is sent as character_id_3.
        character->set_CharacterIndex(p);
        team->characters_->Add(character);
    }
    TeamReaderList* links = reader->GetJsonReaderList(MORVA_LITERAL("character_link"));
    for (int32_t i = 0; i < links->Count(); ++i) {
        team->characterLinks_->Add(TeamCharacterLinkModel::CreateFromJson((*links)[i]));
    }
    // Has to follow the member loop, because the effects are judged on the characters already in
    // the team.
    if (computeEffects) team->UpdateTeamEffects();
    return team;
}

bool TeamModel::HasCharacters() const { return characters_ != nullptr && characters_->Count() > 0; }

// Returns the first link for the character, or null when there is none, so callers must test the
// result.
TeamCharacterLinkModel* TeamModel::GetCharacterLink(int32_t characterId) const {
    for (int32_t i = 0; characterLinks_ != nullptr && i < characterLinks_->Count(); ++i) {
        TeamCharacterLinkModel* link = (*characterLinks_)[i];
        if (link != nullptr && link->get_CharacterId() == characterId) return link;
    }
    return nullptr;
}

void TeamModel::UpdateTeamEffects() {
    try {
        // The assignment happens only when the call succeeds; after a failure the former list, or
        // null, is still in place.
        teamEffects_ = Orvels::MTeamEffect::GetTeamEffects(this);
    } catch (...) {
        logger_->Error(MORVA_LITERAL("MTeamEffectRepository.GetTeamEffects() : SQLiteError"));
        throw;
    }
}

// Uses the stored list whenever there is one. Setting new characters does not clear it, so
// UpdateTeamEffects must be called after a change of members for the effects to follow. The
// character passed in is changed and returned.
CharacterModel* TeamModel::CorrectionTeamEffects(CharacterModel* character) {
    if (teamEffects_ == nullptr) UpdateTeamEffects();
    for (int32_t i = 0; i < teamEffects_->Count(); ++i) {
        Orvels::MTeamEffect* row = (*teamEffects_)[i];
        // The team having earned an effect is not enough: the row is asked again for this
        // character, and those it refuses get no bonus from it.
        if (row->IsTrial(character)) row->CorrectionTeamEffect(character);
    }
    return character;
}

bool UpdateTeamModel::HasCharacters() const { return CharacterIds != nullptr && CharacterIds->Count() > 0; }

// Example with previous main team 1: team 2 is marked main but is empty, so its flag is dropped.
// Team 1 gets the flag back if it has members; if it is empty too, the first team in list order
// with members gets it.
TeamListRequest::TeamListRequest(TeamList* teams, int32_t previousMainTeamId)
    : updateTeams(managed::New<UpdateList>()) {
    bool mainMoved = false;
    for (int32_t i = 0; teams != nullptr && i < teams->Count(); ++i) {
        TeamModel* team = (*teams)[i];
        auto* update = managed::New<UpdateTeamModel>();
        update->Id = team->get_Id();
        update->IsMain = team->get_IsMain();
        if (update->IsMain && !team->HasCharacters()) {
            update->IsMain = false;
            mainMoved = true;
        }
        update->CharacterIds = managed::New<UpdateTeamModel::IntList>();
        TeamModel::CharacterList* members = team->get_Characters();
        for (int32_t m = 0; members != nullptr && m < members->Count(); ++m) {
            // This is the member's own id, not the master id that ReadTeams collects.
            update->CharacterIds->Add((*members)[m]->get_Id());
        }
        updateTeams->Add(update);
    }
    // Flags are moved only when an empty team lost its own; otherwise they go out just as the
    // teams carried them.
    if (!mainMoved) return;
    UpdateTeamModel* previous = nullptr;
    for (int32_t i = 0; i < updateTeams->Count() && previous == nullptr; ++i) {
        if ((*updateTeams)[i]->Id == previousMainTeamId) previous = (*updateTeams)[i];
    }
    if (previous == nullptr) return;
    // The previous main team may be the very team that was emptied. It then stays unflagged and
    // the search below takes over.
    previous->IsMain = previous->HasCharacters();
    if (previous->IsMain) return;
    // When no team has members the loop ends without setting a flag.
    for (int32_t i = 0; i < updateTeams->Count(); ++i) {
        if ((*updateTeams)[i]->HasCharacters()) {
            (*updateTeams)[i]->IsMain = true;
            return;
        }
    }
}

System::String* TeamListRequest::ToJsonString() {
    auto* teams = managed::New<JsonItems>();
    for (int32_t i = 0; i < updateTeams->Count(); ++i) {
        UpdateTeamModel* update = (*updateTeams)[i];
        auto* fields = managed::New<JsonFields>();
        fields->set_Item(MORVA_LITERAL(IdKey), Widgets::Decimal(update->Id));
        fields->set_Item(MORVA_LITERAL(IsMainKey), update->IsMain ? MORVA_LITERAL("1") : MORVA_LITERAL("0"));
        // The constructor does not fill Name, so it is null unless set through get_UpdateTeams.
        fields->set_Item(MORVA_LITERAL(TeamNameKey), update->Name);
        // The slot count is fixed: a fourth member would not be written. Members 101 and 102 give
        // "101", "102" and, for the third slot, the text "null", which is a string and not a JSON
        // null like an unset team name.
        for (int32_t slot = 1; slot <= 3; ++slot) {
            System::String* key = System::String::New(std::string(CharacterIdKey) + "_" + std::to_string(slot));
            const bool filled = update->CharacterIds != nullptr && update->CharacterIds->Count() >= slot;
            fields->set_Item(key, filled ? Widgets::Decimal((*update->CharacterIds)[slot - 1]) : MORVA_LITERAL("null"));
        }
        teams->Add(fields);
    }
    auto* root = managed::New<JsonFields>();
    root->set_Item(MORVA_LITERAL(TeamsKey), teams);
    System::String* text = managed::json::WriteString(root);
    Pinwale::Logger::Get<TeamListRequest>()->Debug(System::String::Concat(MORVA_LITERAL("request json: "), text));
    return text;
}

TeamListResponse* TeamListResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamListResponse>();
    response->maxTeam_ = reader->GetInt(MORVA_LITERAL("max_team"), 0);
    response->teams_ = ReadTeams(reader, "teams", true);
    // The player part is optional; without it player_ stays null.
    if (JsonReader* player = reader->GetJsonReader(MORVA_LITERAL("player"))) {
        response->player_ = PlayerModel::CreateFromJson(player);
    }
    return response;
}

// The character list is read separately from the teams, and ReadCharacters does not hand out the
// master rows loaded for team members.
TeamsResponse* TeamsResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamsResponse>();
    response->teams_ = ReadTeams(reader, "teams", true);
    response->characters_ = ReadCharacters(reader, "characters");
    return response;
}

MORVA_BIND(TeamCharacterLinkModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(TeamId);
    MORVA_GETTER(CharacterId);
    MORVA_GETTER(LinkedCharacterIds);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(TeamModel) {
    // Only the overload with two parameters is bound, so a team created through the binding has
    // its effects computed.
    MORVA_OVERLOAD(CreateFromJson, (TeamModel * (JsonReader*, int32_t))).Params("reader, teamIndex");
    MORVA_METHOD(HasCharacters);
    MORVA_METHOD(GetCharacterLink).Params("characterId");
    MORVA_METHOD(UpdateTeamEffects);
    MORVA_METHOD(CorrectionTeamEffects).Params("character");
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(IsMain);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(CharacterLinks);
    MORVA_PROPERTY(TeamEffects);
}

MORVA_BIND(UpdateTeamModel) {
    MORVA_FIELD(Id);
    MORVA_FIELD(IsMain);
    MORVA_FIELD(Name);
    MORVA_FIELD(CharacterIds);
    MORVA_METHOD(HasCharacters);
}

MORVA_BIND(TeamListRequest) {
    MORVA_FIELD(updateTeams, managed::FieldAttr::Private);
    MORVA_METHOD(ToJsonString);
}

MORVA_BIND(TeamListResponse) {
    MORVA_GETTER(MaxTeam);
    MORVA_GETTER(Teams);
    MORVA_GETTER(Player);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(TeamsResponse) {
    MORVA_GETTER(Teams);
    MORVA_GETTER(Characters);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

}  // namespace Vantor::Model
