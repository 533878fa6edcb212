/*
 * Holds two references that are set together on construction and can be replaced one by one
 * afterwards. Nothing is checked on the way in, so either getter may return null.
 */
#pragma once
// The friend who follows the player in a quest: the name shown and the character brought along.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Vantor::Model {
class CharacterModel;
}

namespace Vantor::Games::QuestBattle::Characters {

class FollowFriendInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", FollowFriendInfo, System::Object)
  public:
    FollowFriendInfo(System::String* name, Model::CharacterModel* model) { Ctor(name, model); }
    // The C++ constructor passes through here too, so both ways of constructing fill the same
    // fields.
    void Ctor(System::String* name, Model::CharacterModel* model) {
        name_ = name;
        charaModel_ = model;
    }

    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }
    Model::CharacterModel* get_CharaModel() const { return charaModel_; }
    void set_CharaModel(Model::CharacterModel* value) { charaModel_ = value; }

  private:
    // The class frees neither this object nor the model.
    System::String* name_ = nullptr;
    Model::CharacterModel* charaModel_ = nullptr;
};

}  // namespace Vantor::Games::QuestBattle::Characters
