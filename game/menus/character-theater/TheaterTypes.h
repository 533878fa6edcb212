/*
 * Gives the theater's rows and commands one set of numbers for effects, flashes, shakes, emotion
 * marks, text styles and sound moments. Each enum is stored as an int32_t and followed by a
 * MORVA_ENUM line that repeats its members, so the two lists have to change together. The commands
 * compare these values to pick what to play and to decide whether the talk window must leave
 * first. Part of the code also relies on the numbers themselves, so members can't be renumbered
 * freely.
 */
#pragma once
// The theater's small enumerations, shared by the script rows (game/masterdata) and the theater's views, so a
// row can be read without the views' headers.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Menus::CharacterTheater {

// Slashing1 to Slashing3 are cast by number to FullScreenSpecialEffectType, so 1 to 3 have to mean
// the same there. Rival takes 5 in the middle of the awakenings, which is why those are mapped by
// name.
enum class SpecialEffectType : int32_t {
    None = 0,
    Slashing1 = 1,
    Slashing2 = 2,
    Slashing3 = 3,
    Arousal = 4,
    Rival = 5,
    ArousalYellow = 6,
    ArousalPurple = 7
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", SpecialEffectType, None, Slashing1, Slashing2, Slashing3, Arousal, Rival,
           ArousalYellow, ArousalPurple)

enum class SpecialFullScreenEffectTiming : int32_t {
    // The values go up in tens, so a moment can be added between two others without renumbering
    // them.
    None = 0,
    BeforeCharacterAppearance = 10,
    WithCharacter = 20,
    BeforeTalk = 30,
    AfterTalk = 40
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", SpecialFullScreenEffectTiming, None, BeforeCharacterAppearance,
           WithCharacter, BeforeTalk, AfterTalk)

enum class FlashType : int32_t { None = 0, Simple = 1, Simple2 = 2, ForRankUp = 3 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", FlashType, None, Simple, Simple2, ForRankUp)

enum class FlashTiming : int32_t { None = 0, BeforeTalking = 1, AfterTalking = 2 };
// AfterTalking makes FlashEffect fade out a shown talk window before it flashes.
MORVA_ENUM("Vantor.Menus.CharacterTheater", FlashTiming, None, BeforeTalking, AfterTalking)

enum class BackgroundEffectType : int32_t { Default = 0, Sepia = 1, Mask = 2 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", BackgroundEffectType, Default, Sepia, Mask)

// A character's emotion mark over its head; Default shows none.
enum class EmotionIcon : int32_t {
    // Exits, flashes and hiding covers put a character back to this value.
    Default = 0,
    Exclamation = 1,
    Star = 2,
    Angry = 3,
    Sweat = 4,
    Ill = 5,
    ExclamationAndQuestion = 6,
    Question = 7,
    Excite = 8,
    Surprise = 9
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", EmotionIcon, Default, Exclamation, Star, Angry, Sweat, Ill,
           ExclamationAndQuestion, Question, Excite, Surprise)

// How one character shakes, and when in its talk.
enum class CharacterShakeType : int32_t { None = 0, Horizontal = 1, HorizontalAndVertical = 2 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", CharacterShakeType, None, Horizontal, HorizontalAndVertical)
enum class CharacterShakeTiming : int32_t { BeforeTalk = 1, WithTalk = 2, AfterTalk = 3 };
// Has no None, and its numbers differ from ShakeTiming: with the talk is 2 and after it 3 here,
// but 3 and 2 there. A cast between the two would swap them.
MORVA_ENUM("Vantor.Menus.CharacterTheater", CharacterShakeTiming, BeforeTalk, WithTalk, AfterTalk)

enum class ShakeType : int32_t { None = 0, Short = 1, Long = 2, ForShout = 3 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", ShakeType, None, Short, Long, ForShout)

enum class ShakeTiming : int32_t { None = 0, BeforeTalking = 1, AfterTalking = 2, WithTalking = 3 };
// WithTalking is the one timing at which CameraShakeEffect leaves the talk window up.
MORVA_ENUM("Vantor.Menus.CharacterTheater", ShakeTiming, None, BeforeTalking, AfterTalking, WithTalking)

enum class TextSpeed : int32_t { Default = 0, Fast = 1, Slow = 2, VerySlow = 3 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", TextSpeed, Default, Fast, Slow, VerySlow)

enum class TextSize : int32_t { Default = 0, Big = 1 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", TextSize, Default, Big)

enum class BounceType : int32_t { None = 0, Bounce = 1, Shout = 2 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", BounceType, None, Bounce, Shout)

enum class BgmTiming : int32_t { None = 0, FullScreenFilled = 1, WithCharacterAppearing = 2, AfterTalking = 3 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", BgmTiming, None, FullScreenFilled, WithCharacterAppearing, AfterTalking)

enum class SeTiming : int32_t {
    // Counting starts at 1, so a zero-initialised value matches no member.
    CharacterAppearing = 1,
    CharacterExiting = 2,
    WithTalking = 3,
    WithFlushBeforeTalking = 4,
    WithFlushAfterTalking = 5,
    WithPreFullscreenEffector = 6,
    AfterPostFullScreen = 7
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", SeTiming, CharacterAppearing, CharacterExiting, WithTalking,
           WithFlushBeforeTalking, WithFlushAfterTalking, WithPreFullscreenEffector, AfterPostFullScreen)

}  // namespace Vantor::Menus::CharacterTheater
