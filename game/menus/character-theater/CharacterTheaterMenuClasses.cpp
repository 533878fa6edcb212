/*
 * Builds two compile-time lists of the theater's types and hands each to the managed runtime
 * through its own Register call. The first holds the views, text generators, commands and the
 * player itself; the second holds enumerations that data records read, kept apart so they can be
 * registered earlier than the rest. Both lists are private to this source file, so other code
 * reaches them through the two Register functions and sees their sizes only as the kClassCount
 * constants in the header. Static assertions tie each list to its constant, so a mismatch stops
 * the build.
 */
#include "game/menus/character-theater/CharacterTheaterMenuClasses.h"

#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/menus/character-theater/commands/CharacterCommands.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/menus/character-theater/commands/ResourceCommands.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/commands/SoundCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/commands/WindowCommands.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::CharacterTheater;
using CharacterTheaterMenuClassesList = managed::ClassList<
    FadeSpeed, FadableView, TwoStepFadableView, FullScreenSizeView, FullScreenFillView, FullScreenColor,
    FullScreenFadableView, TheaterTextCharacter, TextParser, TextParser::TheaterTextCharacterGenerator,
    TheaterTextGenerator, TheaterColorTextGenerator, TheaterNewPageGenerator, TapDispatcherView, SkipButtonView,
    FullScreenSlidableViewSide, FullScreenSlidableViewSlideSpeed, FullScreenSlidableView, FullScreenSpecialEffectType,
    RankUpMainEffect, RankUpSubEffect, FullScreenSpecialEffectView, RankUpView, ThumbnailItemView, ThumbnailView,
    TextProcessor, NextPageButtonView, EndPageButtonView, WindowView, SystemWindowView, AdjusterAsBackground,
    BackgroundView, CameraShakeView, ConcentratedLineworkType, ConcentratedLineworkView, ExecutionOrder,
    SpecialFullScreenEffectTimingExt, TheaterEffect, SePoint, BgmEffect, SeEffect, RankUpEffect, RankUpDisposeEffect,
    FullScreenFillEffect, BackgroundVisualEffect, FlashEffect, CameraShakeEffect, SystemWindowEffect, WaitForTapEffect,
    SystemWindowDisposeEffect, FullScreenEffectTiming, FullScreenEffect, SpecialFullScreenEffect,
    WaitForDynamicCachingEffect, StandingTextureDynamicLoadEffect, StandingTextureDisposeEffect, TalkWindowEffect,
    PreWindowDisposeEffect, DepthLevel, CharacterSlidableViewSide, CharacterSlidableView, EmotionView, CharacterPOVView,
    CharacterPositionView, CharacterPositionContainerView, CharacterTheaterController, CharacterLooksEffect,
    CharacterVisualDisposeEffect, CharacterAppearanceEffect, EmotionChangingEffect, CharacterShakeEffect,
    CharacterExitEffect, FaceChangingEffect, PostWindowDisposeEffect, PanelTransparentEffect, ThumbnailEffect,
    ThumbnailDisposeEffect>;
// Compares lengths only: with 77 entries here and 77 in the header it compiles, and adding a 78th
// type without raising kClassCount fails. A nested type such as
// TextParser::TheaterTextCharacterGenerator counts as an entry of its own. Swapping one type for
// another, or placing a derived class ahead of its base, keeps the length at 77 and passes, so the
// order has to be checked by hand.
static_assert(CharacterTheaterMenuClassesList::kCount == CharacterTheaterMenuClasses::kClassCount,
              "CharacterTheaterMenuClasses.h counts the folder's list");
using CharacterTheaterTypeClassesList =
    managed::ClassList<SpecialEffectType, SpecialFullScreenEffectTiming, FlashType, FlashTiming, BackgroundEffectType,
                       ShakeType, ShakeTiming, TextSpeed, TextSize, BounceType, BgmTiming, SeTiming, EmotionIcon,
                       CharacterShakeType, CharacterShakeTiming>;
// The same length check for the separate list, 15 on both sides. Moving an enumeration between the
// two lists changes both lengths, so both constants must change with it, for example to 78 and 14.
static_assert(CharacterTheaterTypeClassesList::kCount == CharacterTheaterTypeClasses::kClassCount,
              "CharacterTheaterMenuClasses.h counts the enumerations' list");
}  // namespace

// The image receives the types in list order, which is what puts a base such as FadableView ahead
// of TwoStepFadableView.
void CharacterTheaterMenuClasses::Register(managed::Image* image) { CharacterTheaterMenuClassesList::Register(image); }
// Kept as a separate entry point so the caller can run it before the master records are
// registered; nothing here enforces that order.
void CharacterTheaterTypeClasses::Register(managed::Image* image) { CharacterTheaterTypeClassesList::Register(image); }
}  // namespace Vantor
