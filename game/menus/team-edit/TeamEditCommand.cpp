/*
 * Carries out the edits and requests of the team screen on a shared view model. Server answers are
 * written into its bindable values and, for the plain loads and the save, into the User cache as
 * well. Joining, swapping and removing follow one path: take the teams with AsList, change them,
 * hand them back with Edit so that the views hear of it, then set isEdited. The Check methods only
 * answer whether an action is allowed; the acting methods do not call them, so a caller asks
 * first. Slot numbers must match positions in the member list, because members are stored by that
 * number.
 */
#include "game/menus/team-edit/TeamEditCommand.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/CharacterApi.h"
#include "game/api/TeamApi.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::TeamEdit {
namespace {
using Model::CharacterModel;
using Model::TeamModel;
using System::String;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;
using TeamList = System::Collections::Generic::List<TeamModel*>;

// The saved form has three slots a team: a fourth member would be dropped without a word.
constexpr int32_t kSavedSlots = 3;

namespace Widgets = ::Vantor::Common::Widgets;
// A missing team or member list counts as 0, so a loop bounded by this never touches a null list.
int32_t MemberCount(TeamModel* team) {
    return team != nullptr && team->get_Characters() != nullptr ? team->get_Characters()->Count() : 0;
}
// Closes the gap a removal leaves: when slot 0 of three goes, the members numbered 1 and 2 become
// 0 and 1. Without it StoreMember would later write to the wrong slot.
void Renumber(TeamModel* team) {
    for (int32_t i = 0; i < MemberCount(team); ++i) (*team->get_Characters())[i]->set_CharacterIndex(i);
}
// Stores member in a copy of the team list at the team and slot it names, growing the team by one at most.
void StoreMember(TeamList* teams, CharacterModel* member) {
    // The team index is used unchecked, so callers must pass a member whose team exists.
    TeamModel* team = (*teams)[member->get_TeamIndex()];
    CharacterList* members = team->get_Characters();
    // An index inside the list replaces that member; one at the end appends, as index 2 does for a
    // team of two.
    if (member->get_CharacterIndex() < members->Count())
        members->set_Item(member->get_CharacterIndex(), member);
    else
        members->Add(member);
}
}  // namespace

// --- TeamEditViewModel ---

TeamEditViewModel::TeamEditViewModel()
    : MaxTeam(managed::New<Pinwale::BindableObject<int32_t>>()),
      Teams(managed::New<TeamBindableList>()),
      MaxCharacter(managed::New<Pinwale::BindableObject<int32_t>>()),
      Characters(managed::New<CharacterBindableList>()),
      UpdateTeamsSuccess(managed::New<Pinwale::BindableObject<bool>>()),
      ErrorString(managed::New<Pinwale::BindableObject<String*>>()),
      SortCondition(managed::New<Vantor::Common::SortCharacterCondition>()) {
    using Vantor::Common::PlayerPrefsManager;
    // SortCharacters writes the same three keys, so the order the player last chose is back when
    // the next view model is built.
    SortCondition->set_SortType(Vantor::Common::SortType(PlayerPrefsManager::GetInt(
        MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditType), int32_t(Vantor::Common::SortType::Id))));
    SortCondition->set_SortOrder(Vantor::Common::SortOrder(PlayerPrefsManager::GetInt(
        MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditOrder), int32_t(Vantor::Common::SortOrder::Descent))));
    // The attributes are stored as JSON text, and the default is JSON text too, so both go through
    // the same reader.
    SortCondition->set_SortAttrs(Vantor::Common::SortCharacterCondition::ReadStoredAttributes(
        PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditAttr),
                                      Vantor::Common::SortCharacterCondition::get_DefaultSortAttributesJson())));
}

// --- TeamEditCommand ---

TeamEditCommand::TeamEditCommand(TeamEditViewModel* model)
    : logger(Pinwale::Logger::Get<TeamEditCommand>()), viewModel(model) {}

// Built from the teams as they stand at the call, so edits not yet saved go along with the save
// and with both extension dialogs.
Model::TeamListRequest* TeamEditCommand::MakeTeamListRequest() {
    return managed::New<Model::TeamListRequest>(viewModel->Teams->AsList(), prevMainTeamId);
}

// Shows the code to the view and logs it with its prefix. The teams and characters in the model
// are left as they were, so a failed request loses no edits.
void TeamEditCommand::OnError(const char* prefix, int32_t code) {
    ForceUpdateErrorString(Widgets::Decimal(code));
    logger->Debug(String::New(std::string(prefix) + std::to_string(code)));
}

void TeamEditCommand::RequestGetTeamList() {
    // The callbacks take this copy by value because they may run after the method has returned,
    // when its locals are gone.
    TeamEditCommand* self = this;
    managed::New<Vantor::Common::Api::TeamApi>()->GetTeamList(
        managed::NewDelegate<Pinwale::Action<Model::TeamListResponse*>>([self](Model::TeamListResponse* response) {
            // The limit is set before the list, so a listener to the Teams event already reads the
            // new maximum.
            self->viewModel->MaxTeam->set_Value(response->get_MaxTeam());
            self->viewModel->Teams->Edit(response->get_Teams());
            Vantor::Common::User::set_Teams(self->viewModel->Teams->AsList());
            // Remembers the main team as loaded, the starting point for SetMainTeam. It must
            // follow Edit, since GetMainTeam reads the list in the view model; with no teams the
            // old id stays.
            if (TeamModel* main = self->GetMainTeam()) self->prevMainTeamId = main->get_Id();
            self->logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), response->ToString()));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->OnError(">> error: ", error->get_ErrorCode());
            }));
}

void TeamEditCommand::RequestGetCharacterList() {
    TeamEditCommand* self = this;
    managed::New<Vantor::Common::Api::CharacterApi>()->GetCharacterList(
        managed::NewDelegate<Pinwale::Action<Model::CharacterListResponse*>>(
            [self](Model::CharacterListResponse* response) {
                // Here the list goes first, so its listeners still see the earlier MaxCharacter;
                // the new limit comes with its own event.
                self->viewModel->Characters->Edit(response->get_Characters());
                self->viewModel->MaxCharacter->set_Value(response->get_MaxCharacter());
                Vantor::Common::User::set_Characters(self->viewModel->Characters->AsList());
                self->logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), response->ToString()));
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->OnError(">> error: ", error->get_ErrorCode());
            }));
}

void TeamEditCommand::RequestUpdateTeamList() {
    TeamEditCommand* self = this;
    managed::New<Vantor::Common::Api::TeamApi>()->UpdateTeamList(
        managed::NewDelegate<Pinwale::Action<Model::TeamsResponse*>>([self](Model::TeamsResponse* response) {
            // The view leaves on this event; the cached player state follows.
            self->viewModel->UpdateTeamsSuccess->ForceUpdate();
            // The answer refreshes the player's cache only. The lists in the view model keep their
            // contents, so nothing on the screen is redrawn from here.
            Vantor::Common::User::set_Teams(response->get_Teams());
            Vantor::Common::User::set_Characters(response->get_Characters());
            self->logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), response->ToString()));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->OnError(">> error: ", error->get_ErrorCode());
            }),
        MakeTeamListRequest());
}

// The current teams travel with the purchase, and the teams in the answer then replace the whole
// list in the model.
void TeamEditCommand::RequestExtendMaxTeam() {
    TeamEditCommand* self = this;
    Vantor::Common::Extend::TeamExtend::ShowDialog(
        MakeTeamListRequest(),
        managed::NewDelegate<Pinwale::Action<Model::TeamListResponse*>>([self](Model::TeamListResponse* response) {
            self->viewModel->MaxTeam->set_Value(response->get_MaxTeam());
            self->viewModel->Teams->Edit(response->get_Teams());
            // Opened after the model is updated, so the screen behind the popup already has the
            // new limit.
            Vantor::Common::CommonPopup::get_Instance()->Open(
                I18n::GetMessage("ui_common_purchase_success_caption"), I18n::GetMessage("ui_extend_team_success"),
                Vantor::Common::PopupButton::Close(
                    managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); })),
                false);
            self->logger->Debug(
                String::New(">> success RequestExtendMaxTeam : " + std::to_string(response->get_MaxTeam())));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->OnError(">> error RequestExtendMaxTeam : ", error->get_ErrorCode());
            }));
}

// Buying room changes just the limit; the character list is not replaced, and no success popup is
// opened from here.
void TeamEditCommand::RequestExtendMaxCharacter() {
    TeamEditCommand* self = this;
    Vantor::Common::Extend::CharacterListExtend::ShowDialog(
        MakeTeamListRequest(),
        managed::NewDelegate<Pinwale::Action<Model::PurchaseMaxCharacterResponse*>>(
            [self](Model::PurchaseMaxCharacterResponse* response) {
                self->viewModel->MaxCharacter->set_Value(response->get_MaxCharacter());
                self->logger->Debug(String::New(">> success RequestExtendMaxCharacter : " +
                                                std::to_string(response->get_MaxCharacter())));
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->OnError(">> error RequestExtendMaxCharacter : ", error->get_ErrorCode());
            }));
}

// The fallback of 0 is also returned for an empty list, so the result is not always a valid
// position; GetMainTeam checks it again.
int32_t TeamEditCommand::GetMainTeamIndex() {
    for (int32_t i = 0; i < viewModel->Teams->get_Count(); ++i)
        if (viewModel->Teams->get_Item(i)->get_IsMain()) return i;
    return 0;
}

TeamModel* TeamEditCommand::GetMainTeam() {
    const int32_t index = GetMainTeamIndex();
    // With no teams the index is 0 and 0 < 0 fails, which gives null instead of a read past the
    // end.
    return index < viewModel->Teams->get_Count() ? viewModel->Teams->get_Item(index) : nullptr;
}

void TeamEditCommand::SetMainTeam(int32_t index) {
    if (index < 0 || index >= viewModel->Teams->get_Count()) return;
    // Every team's flag is rewritten, so exactly one team is main afterwards, even if several or
    // none were marked before.
    for (int32_t i = 0; i < viewModel->Teams->get_Count(); ++i) {
        TeamModel* team = viewModel->Teams->get_Item(i);
        // Must be read before the next line overwrites the flag. An empty team is not remembered:
        // going from team A with members to empty team B stores A, and going on from B to C still
        // leaves A as the previous main team.
        if (team->get_IsMain() && team->HasCharacters()) prevMainTeamId = team->get_Id();
        team->set_IsMain(i == index);
    }
    isEdited = true;
}

bool TeamEditCommand::CheckJoinCharcter(CharacterModel* character) {
    if (character == nullptr) return false;
    // A character linked to any team is refused outright, before the members of the main team are
    // looked at.
    if (character->get_LinkedTeamIds() != nullptr && character->get_LinkedTeamIds()->Count() > 0) return false;
    TeamModel* main = GetMainTeam();
    for (int32_t i = 0; i < MemberCount(main); ++i) {
        CharacterModel* member = (*main->get_Characters())[i];
        // Two owned characters with different ids can share one CharaIdentityId, and a team may
        // hold that identity once. The id test alone would let the second one in.
        if (member->get_Id() == character->get_Id() ||
            String::Equals(member->get_CharaIdentityId(), character->get_CharaIdentityId()))
            return false;
    }
    // A full team is not tested here; for a join without a target, CheckChangeJoinCharacter and
    // JoinCharacter do that.
    return true;
}

bool TeamEditCommand::CheckChangeJoinCharacter(CharacterModel* character, CharacterModel* target) {
    if (character == nullptr) return false;
    // Dropping a character on its own slot is no change.
    if (target != nullptr && target->get_Id() == character->get_Id()) return false;
    TeamModel* main = GetMainTeam();
    for (int32_t i = 0; i < MemberCount(main); ++i) {
        CharacterModel* member = (*main->get_Characters())[i];
        // A shared identity is no obstacle when the target is the one leaving. In a team of X and
        // Y, another X may replace the X member but not Y, which would leave two of X.
        if (String::Equals(member->get_CharaIdentityId(), character->get_CharaIdentityId()) &&
            (target == nullptr || !String::Equals(character->get_CharaIdentityId(), target->get_CharaIdentityId())))
            return false;
    }
    // Replacing a member keeps the team's size, so the limit matters only without a target: with
    // three members the join is refused.
    if (target == nullptr && MemberCount(main) >= kSavedSlots) {
        logger->Warn(MORVA_LITERAL("a team holds three characters in its saved form; the join is refused"));
        return false;
    }
    return true;
}

void TeamEditCommand::JoinCharacter(CharacterModel* character, CharacterModel* target) {
    TeamModel* main = GetMainTeam();
    if (character == nullptr || main == nullptr) return;
    // Repeats the limit because this method can be called without the check before it.
    if (target == nullptr && MemberCount(main) >= kSavedSlots) {
        logger->Warn(MORVA_LITERAL("a team holds three characters in its saved form; the join is refused"));
        return;
    }
    // The flag is set on the caller's own object, so the list entry shows as taken. The team gets
    // a clone, so the team and slot numbers below are not written to that entry.
    character->set_IsInTeam(true);
    CharacterModel* copy = character->Clone();
    copy->set_IsInTeam(true);
    copy->set_TeamIndex(GetMainTeamIndex());
    if (target != nullptr) {
        copy->set_CharacterIndex(target->get_CharacterIndex());
    } else {
        // Added first and numbered afterwards: a team of two then counts 3, so the new member gets
        // slot 2. StoreMember therefore finds the slot filled when the list holds this same team
        // object, and writes the same copy there instead of adding it twice.
        main->get_Characters()->Add(copy);
        copy->set_CharacterIndex(main->get_Characters()->Count() - 1);
    }
    TeamList* teams = viewModel->Teams->AsList();
    StoreMember(teams, copy);
    viewModel->Teams->Edit(teams);
    isEdited = true;
}

// Compares ids, not pointers, so a clone of the same character counts as the same one. Nulls are
// refused here because ChangeOrderCharacter reads both arguments directly.
bool TeamEditCommand::CheckChangeOrderCharacter(CharacterModel* a, CharacterModel* b) {
    return a != nullptr && b != nullptr && a->get_Id() != b->get_Id();
}

void TeamEditCommand::ChangeOrderCharacter(CharacterModel* a, CharacterModel* b) {
    // Only members of one team with different slots are swapped; anything else returns without an
    // event or an edit mark.
    if (a->get_TeamIndex() != b->get_TeamIndex() || a->get_CharacterIndex() == b->get_CharacterIndex()) return;
    // Works on clones so that a and b keep their old slots until both new positions are read.
    // Changing b in place would make the second half read a's slot back, and both would end up in
    // it.
    CharacterModel* movedB = b->Clone();
    movedB->set_TeamIndex(a->get_TeamIndex());
    movedB->set_CharacterIndex(a->get_CharacterIndex());
    CharacterModel* movedA = a->Clone();
    movedA->set_TeamIndex(b->get_TeamIndex());
    movedA->set_CharacterIndex(b->get_CharacterIndex());
    TeamList* teams = viewModel->Teams->AsList();
    StoreMember(teams, movedB);
    // Between the two stores the team holds b twice and a not at all, so Edit may run only after
    // the second one.
    StoreMember(teams, movedA);
    viewModel->Teams->Edit(teams);
    isEdited = true;
}

bool TeamEditCommand::CheckRemoveTeamCharacter(CharacterModel* character) {
    // Only the first team, index 0, must keep a member, whether or not it is the main team: with
    // two members one may go, with one it may not. Other teams can be emptied.
    if (character->get_TeamIndex() != 0) return true;
    return viewModel->Teams->get_Count() > 0 && MemberCount(viewModel->Teams->get_Item(0)) > 1;
}

bool TeamEditCommand::CheckRemoveTeamCharacter(Vantor::Common::AbstractDragDropItem* item,
                                               MorvaEngine::GameObject* surface) {
    // Gives null for any item that is not a character thumbnail, and such an item is refused.
    auto* thumbnail = dynamic_cast<Vantor::Common::CharacterThumbnailView*>(item);
    if (thumbnail == nullptr || thumbnail->get_Type() != Vantor::Common::AbstractDragDropItem::ItemType::Item)
        return false;
    CharacterModel* character = thumbnail->get_Character();
    // The same last-member rule as in the other overload, written as a refusal.
    if (character != nullptr && character->get_TeamIndex() == 0 &&
        (viewModel->Teams->get_Count() == 0 || MemberCount(viewModel->Teams->get_Item(0)) < 2))
        return false;
    if (surface == nullptr) return false;
    // A thumbnail of another type does not end the search; the surface's name still decides.
    if (auto* target = surface->GetComponent<Vantor::Common::CharacterThumbnailView>())
        if (target->get_Type() == Vantor::Common::AbstractDragDropItem::ItemType::ItemInList) return true;
    return surface->get_name() != nullptr && surface->get_name()->EqualsUtf8("CharactersBg");
}

void TeamEditCommand::RemoveTeamCharacter(CharacterModel* character) {
    character->set_IsInTeam(false);
    // The argument may be the team's clone, so the entry with the same id in the character list
    // has its flag cleared as well. Otherwise it would go on showing as taken.
    if (CharacterModel* listed = GetCharacterFromCharacterList(character->get_Id())) listed->set_IsInTeam(false);
    TeamList* teams = viewModel->Teams->AsList();
    // With a team index out of range only the flags change and no team loses a member, but the
    // list event is still raised.
    if (character->get_TeamIndex() >= 0 && character->get_TeamIndex() < teams->Count()) {
        TeamModel* team = (*teams)[character->get_TeamIndex()];
        team->get_Characters()->Remove(character);
        Renumber(team);
    }
    viewModel->Teams->Edit(teams);
    isEdited = true;
}

void TeamEditCommand::SortCharacters(Vantor::Common::SortCharacterCondition* condition) {
    using Vantor::Common::PlayerPrefsManager;
    // Keeps the caller's condition object itself, not a copy, so later changes to it show in the
    // view model too.
    viewModel->SortCondition = condition;
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditType),
                               int32_t(condition->get_SortType()));
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditOrder),
                               int32_t(condition->get_SortOrder()));
    PlayerPrefsManager::SetString(
        MORVA_LITERAL(PlayerPrefsManager::PrefsSortTeamEditAttr),
        Vantor::Common::SortCharacterCondition::ConvertAttributesToJsonString(condition->get_SortAttrs()));
    // Sorts a fresh list filled from the User cache, so the cached order is not disturbed. With no
    // cached characters the list is simply empty.
    auto* sorted = managed::New<CharacterList>();
    if (CharacterList* owned = Vantor::Common::User::get_Characters()) sorted->AddRange(owned);
    Model::Extensions::CharactersExtensions::Sort(sorted, condition);
    viewModel->Characters->Edit(sorted);
}

// A linear search by id; the result is null for a character not in the list, which callers must
// test.
CharacterModel* TeamEditCommand::GetCharacterFromCharacterList(int32_t id) {
    for (int32_t i = 0; i < viewModel->Characters->get_Count(); ++i)
        if (viewModel->Characters->get_Item(i)->get_Id() == id) return viewModel->Characters->get_Item(i);
    return nullptr;
}

void TeamEditCommand::ForceUpdateErrorString(String* text) {
    // The same error code twice gives equal text, so that case is forced through and the view
    // hears of the second failure too.
    if (String::Equals(viewModel->ErrorString->get_Value(), text))
        viewModel->ErrorString->ForceUpdate();
    else
        viewModel->ErrorString->set_Value(text);
}

MORVA_BIND(TeamEditViewModel) {
    MORVA_FIELD(MaxTeam);
    MORVA_FIELD(Teams);
    MORVA_FIELD(MaxCharacter);
    MORVA_FIELD(Characters);
    MORVA_FIELD(UpdateTeamsSuccess);
    MORVA_FIELD(ErrorString);
    MORVA_FIELD(SortCondition);
}

// The macros take bare identifiers, so a member renamed in the class must be renamed here as well.
MORVA_BIND(TeamEditCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(prevMainTeamId);
    MORVA_PROPERTY(IsEdited);
    MORVA_METHOD(RequestGetTeamList);
    MORVA_METHOD(RequestGetCharacterList);
    MORVA_METHOD(RequestUpdateTeamList);
    MORVA_METHOD(RequestExtendMaxTeam);
    MORVA_METHOD(RequestExtendMaxCharacter);
    MORVA_METHOD(GetMainTeamIndex);
    MORVA_METHOD(GetMainTeam);
    MORVA_METHOD(SetMainTeam);
    MORVA_METHOD(CheckJoinCharcter);
    MORVA_METHOD(CheckChangeJoinCharacter);
    MORVA_METHOD(JoinCharacter);
    MORVA_METHOD(CheckChangeOrderCharacter);
    MORVA_METHOD(ChangeOrderCharacter);
    MORVA_METHOD(RemoveTeamCharacter);
    MORVA_METHOD(SortCharacters);
}

}  // namespace Vantor::Menus::TeamEdit
