#pragma once
// The classes of game/menus/character-theater/ (screens of subsystem 39), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in CharacterTheaterMenuClasses.cpp; kClassCount grows with it (checked there).
struct CharacterTheaterMenuClasses {
    static constexpr size_t kClassCount = 77;
    static void Register(managed::Image* image);
};
// The theater's enumerations (TheaterTypes.h), registered before the master records that read them.
struct CharacterTheaterTypeClasses {
    static constexpr size_t kClassCount = 15;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
