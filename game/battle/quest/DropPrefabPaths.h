#pragma once
// The prefab paths of what a battle drops: the present box by the dropped character's rarity and the soul
// piece by its category's type and size (with the piece's colour).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Vantor::Model::Orvels {
class MItemSoulPieceCategory;
}

namespace Vantor::Games::QuestBattle::Battle {

enum class SoulpieceColor : int32_t { Blue = 0, Red = 1, Purple = 2, Green = 3, Orange = 4, Yellow = 5 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", SoulpieceColor, Blue, Red, Purple, Green, Orange, Yellow)

class PresentBoxHelper : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", PresentBoxHelper, System::Object)
  public:
    static System::String* GetPresentPrefabPath(int32_t rarity);
};

class SoulpieceHelper : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", SoulpieceHelper, System::Object)
  public:
    // Type and size are compared exactly; an unknown type is a small green piece whatever its size.
    static System::String* GetSoulpiecePrefabPath(Model::Orvels::MItemSoulPieceCategory* category);
    static SoulpieceColor GetSoulpieceColor(Model::Orvels::MItemSoulPieceCategory* category);
};

}  // namespace Vantor::Games::QuestBattle::Battle
