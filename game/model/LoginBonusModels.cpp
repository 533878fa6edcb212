/*
 * Builds the login bonus answer in one pass over its JSON, reading the counters directly and
 * leaving the player to a shared helper, and registers both login bonus types with the managed
 * layer.
 */
#include "game/model/LoginBonusModels.h"

#include "game/api/JsonReader.h"
#include "game/model/PlayerModel.h"
#include "game/model/ReceiveAnswerParts.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

LoginBonusReceiveResponse* LoginBonusReceiveResponse::CreateFromJson(Common::Api::JsonReader* reader) {
    auto* response = managed::New<LoginBonusReceiveResponse>();
    // The helper gets the reader of the whole answer, not of a nested player object.
    response->player_ = ReadAnswerPlayer(reader);
    response->normalLoginDay_ = reader->GetValue<int32_t>(MORVA_LITERAL(NormalLoginDayKey), 0);
    response->beginnerLoginDay_ = reader->GetValue<int32_t>(MORVA_LITERAL(BeginnerLoginDayKey), 0);
    response->playerPresentCount_ = reader->GetValue<int32_t>(MORVA_LITERAL(PlayerPresentCountKey), 0);
    return response;
}

MORVA_BIND(LoginBonusReceiveResponse) {
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_PROPERTY(NormalLoginDay);
    MORVA_PROPERTY(BeginnerLoginDay);
    MORVA_PROPERTY(PlayerPresentCount);
    MORVA_PROPERTY(Player);
}

MORVA_BIND(LoginBonusItemModel) {
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(ContentType);
    MORVA_PROPERTY(Amount);
    MORVA_PROPERTY(ResourceId);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(NeedLoginCount);
    // Bound as a getter alone because the value is worked out from the amount and has no setter.
    MORVA_GETTER(IsEmpty);
}

}  // namespace Vantor::Model
