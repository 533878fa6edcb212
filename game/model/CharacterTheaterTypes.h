/*
 * Fixes the numbers behind the theater rows' choices: the full-screen effect, the window, the
 * character slot, and how a character enters and leaves. Each enum is a 32-bit integer with its
 * values written out, so moving a line changes no number. Zero means None for the effect,
 * appearance and exit, but Talk for the window and Left for the slot, so a zeroed value there is
 * already a real choice.
 */
#pragma once
// The game models' enumerations of the character theater's script rows.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Model {

enum class FullScreenEffectType : int32_t {
    None = 0,
    FadeIn = 1,
    FadeOut = 2,
    SlideInFromRight = 3,
    SlideInFromLeft = 4,
    SlideOutToRight = 5,
    SlideOutToLeft = 6,
    WhiteFadeOut = 7,
    LongFadeOut = 8,
    LongWhiteFadeOut = 9,
    DuelStart = 10,
    DuelEnd = 11,
    Shock = 12,
    Departure = 13
};
// Repeats the enumerators above, None to Departure, so a new effect has to be added to both lists.
MORVA_ENUM("Vantor.Model", FullScreenEffectType, None, FadeIn, FadeOut, SlideInFromRight, SlideInFromLeft,
           SlideOutToRight, SlideOutToLeft, WhiteFadeOut, LongFadeOut, LongWhiteFadeOut, DuelStart, DuelEnd, Shock,
           Departure)

enum class WindowType : int32_t { Talk = 0, System = 1 };
MORVA_ENUM("Vantor.Model", WindowType, Talk, System)

// The three character slots of a row.
enum class TheaterPosition : int32_t { Left = 0, Center = 1, Right = 2 };
MORVA_ENUM("Vantor.Model", TheaterPosition, Left, Center, Right)

enum class CharacterTheaterAppearanceType : int32_t {
    None = 0,
    FadeIn = 1,
    SlideInFromLeft = 2,
    SlideInFromRight = 3,
    TackleFromLeft = 4,
    TackleFromRight = 5
};
MORVA_ENUM("Vantor.Model", CharacterTheaterAppearanceType, None, FadeIn, SlideInFromLeft, SlideInFromRight,
           TackleFromLeft, TackleFromRight)

enum class CharacterTheaterExitType : int32_t { None = 0, FadeOut = 1, SlideOutToLeft = 2, SlideOutToRight = 3 };
MORVA_ENUM("Vantor.Model", CharacterTheaterExitType, None, FadeOut, SlideOutToLeft, SlideOutToRight)

}  // namespace Vantor::Model
