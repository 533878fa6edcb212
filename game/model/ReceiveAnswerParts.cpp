/*
 * Reads the shared parts of a receive answer, each from its own key: one optional player and two
 * lists. The character list is left to ReadCharacters, while the item list is built here.
 */
#include "game/model/ReceiveAnswerParts.h"

#include "game/api/JsonReader.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

PlayerModel* ReadAnswerPlayer(Common::Api::JsonReader* reader) {
    Common::Api::JsonReader* player = reader->GetJsonReader(MORVA_LITERAL("player"));
    return player != nullptr ? PlayerModel::CreateFromJson(player) : nullptr;
}

System::Collections::Generic::List<CharacterModel*>* ReadAnswerCharacters(Common::Api::JsonReader* reader) {
    return ReadCharacters(reader, "characters");
}

System::Collections::Generic::List<BaseItemModel*>* ReadAnswerItems(Common::Api::JsonReader* reader) {
    auto* readers = reader->GetJsonReaderList(MORVA_LITERAL("items"));
    // Sized up front for one entry per reader; Add keeps their order, so the item at index i comes
    // from the reader at index i.
    auto* items = managed::New<System::Collections::Generic::List<BaseItemModel*>>(readers->Count());
    for (int32_t i = 0; i < readers->Count(); ++i) items->Add(BaseItemModel::CreateFromJson((*readers)[i]));
    return items;
}

}  // namespace Vantor::Model
