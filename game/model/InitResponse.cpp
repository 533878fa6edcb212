/*
 * Builds the start-up record from one JSON answer in a single pass. Nested objects go to their own
 * models' readers, lists are read entry by entry, and the options are reduced to booleans. The two
 * CreateFromJson forms differ in whether the teams' effects are computed during the read.
 */
#include "game/model/InitResponse.h"

#include "game/api/JsonReader.h"
#include "game/model/CharacterModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using InitReaderList = System::Collections::Generic::List<JsonReader*>;

// The option flags are numbers on the wire: 1 is on, and a JSON boolean reads as off.
bool Flag(JsonReader* json, const char* key) { return json->GetFloat(System::String::Intern(key), 0) == 1; }
}  // namespace

InitResponse* InitResponse::CreateFromJson(JsonReader* json) { return CreateFromJson(json, false); }

// The record is returned at the very end, so an exception on the way leaves the caller with no
// half-filled one.
InitResponse* InitResponse::CreateFromJson(JsonReader* json, bool withoutTeamEffects) {
    auto* r = managed::New<InitResponse>();
    r->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    // ReadTeams takes the opposite sense, whether to compute the effects, hence the negation.
    r->teams_ = ReadTeams(json, TeamsKey, !withoutTeamEffects);
    r->characters_ = ReadCharacters(json, CharactersKey);
    InitReaderList* items = json->GetJsonReaderList(MORVA_LITERAL(ItemsKey));
    r->items_ = managed::New<ItemList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) r->items_->Add(BaseItemModel::CreateFromJson((*items)[i]));
    r->dataLink_ = DataLinkModel::CreateFromJson(RequiredJsonReader(json, DataLinkKey));
    r->noticeDisplay_ = Flag(json, NoticeDisplayKey);
    // This number counts as on for anything above 0, unlike Flag, which wants exactly 1: a 2 gives
    // true here and would give false there. An absent key gives false.
    r->messageSpeed_ = json->GetInt(MORVA_LITERAL(MessageSpeedKey), 0) > 0;
    r->useOfHand_ = Flag(json, UseOfHandKey);
    r->hideStoryCleared_ = Flag(json, HideStoryClearedKey);
    r->screenZoom_ = Flag(json, ScreenZoomKey);
    r->exCutInSkip_ = Flag(json, ExCutInSkipKey);
    // Read as a JSON boolean, not through Flag, which would turn true into off.
    r->inviteStatus_ = json->GetBool(MORVA_LITERAL(InviteStatusKey), false);
    r->playerWarning_ = PlayerWarningMessageModel::CreateFromJson(RequiredJsonReader(json, PlayerWarningMessageKey));
    r->usingExpUpItem_ = managed::New<UsedTimeBuffItemModel>(RequiredJsonReader(json, UsingExpUpItemKey));
    r->landingNewsId_ = json->GetInt(MORVA_LITERAL(LandingNewsIdKey), 0);
    return r;
}

// CreateFromJson is overloaded, so the signature has to pick one: the form with a single argument
// is bound. The values are bound as getters because the class has no setters.
MORVA_BIND(InitResponse) {
    MORVA_OVERLOAD(CreateFromJson, (InitResponse * (JsonReader*))).Params("json");
    MORVA_GETTER(Player);
    MORVA_GETTER(Teams);
    MORVA_GETTER(Characters);
    MORVA_GETTER(Items);
    MORVA_GETTER(DataLink);
    MORVA_GETTER(NoticeDisplay);
    MORVA_GETTER(MessageSpeed);
    MORVA_GETTER(UseOfHand);
    MORVA_GETTER(HideStoryCleared);
    MORVA_GETTER(ScreenZoom);
    MORVA_GETTER(ExCutInSkip);
    MORVA_GETTER(InviteStatus);
    MORVA_GETTER(PlayerWarning);
    MORVA_GETTER(UsingExpUpItem);
    MORVA_GETTER(LandingNewsId);
}

}  // namespace Vantor::Model
