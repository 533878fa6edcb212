/*
 * Registers the constructor, both private fields and both properties with the managed binding,
 * while the code behind them sits inline in the header.
 */
#include "game/battle/quest/FollowFriendInfo.h"

#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle::Characters {

MORVA_BIND(FollowFriendInfo) {
    MORVA_CTOR().Params("name, model");
    MORVA_FIELD(name_, managed::FieldAttr::Private);
    MORVA_FIELD(charaModel_, managed::FieldAttr::Private);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(CharaModel);
}

}  // namespace Vantor::Games::QuestBattle::Characters
