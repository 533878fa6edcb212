#pragma once
// Vantor.Common.World: the game world (server region) the player uses, kept in the preferences, with
// its request-header key, button sprite and display name. Choosing a world also chooses the language.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common {

enum class WorldType : int32_t { NotSelected = 0, Japan = 1, Global = 2 };
MORVA_ENUM("Vantor.Common", WorldType, NotSelected, Japan, Global)

class World : public System::Object {
    MORVA_CLASS("Vantor.Common", World, System::Object)
  public:
    static WorldType get_SelectedWorld();
    // The other of the two worlds; NotSelected while none is chosen.
    static WorldType get_AnotherWorld();
    // Sets the language of the world and stores the world at once. NotSelected is refused
    // (ArgumentException "must select"); an unknown value is stored with the language left alone.
    static void SelectWorld(WorldType type);
    // Japan, then forward to the opening movie (which leads to the world choice).
    static void GotoWorldSelectScene();
    // "jp" or "gl"; null for any other value.
    static System::String* GetKey(WorldType type);
    static System::String* GetSpriteName(WorldType type);
    // The localized name; null for any other value.
    static System::String* GetName(WorldType type);
};

}  // namespace Vantor::Common
