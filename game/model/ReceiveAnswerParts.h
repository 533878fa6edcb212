#pragma once
// The parts every receive answer shares: the player after it, its character list and item stacks.
#include "platform/managed/ManagedClass.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class PlayerModel;
class CharacterModel;
class BaseItemModel;

// The object "player"; null when it is absent or no object.
PlayerModel* ReadAnswerPlayer(Common::Api::JsonReader* reader);
// Every element of the list in order; empty when the key is absent.
System::Collections::Generic::List<CharacterModel*>* ReadAnswerCharacters(Common::Api::JsonReader* reader);
System::Collections::Generic::List<BaseItemModel*>* ReadAnswerItems(Common::Api::JsonReader* reader);

}  // namespace Vantor::Model
