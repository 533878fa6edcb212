#pragma once
// The theater's command contract: a row of the script becomes a list of commands, each in one execution-order
// group; the player runs the groups in ascending order, the commands of a group together. A command's
// coroutine marks itself executing on its first step and completed on its last; the player only reads them.

#include <cstdint>

#include "game/menus/character-theater/TheaterTypes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/corlib/Guid.h"

namespace System {
class String;
}
namespace Vantor::Model {
class CharacterTheaterResourceManagerModel;
}

namespace Vantor::Menus::CharacterTheater {

enum class ExecutionOrder : int32_t {
    Caching = 0,
    PreviousEffectDisposer = 1,
    StandingTextureLoading = 5,
    FillFullScreenEffector = 10,
    BackgroundVisualEffector = 10,
    PreFullScreenEffector = 11,
    SpecialFullScreenEffectorBeforeCharacter = 50,
    CharacterAppearanceEffector = 100,
    FadeOutTheaterPanel = 140,
    FadeInUiCoverPanel = 141,
    WaitForUiDescriptionTap = 142,
    FadeOutUiCoverPanel = 143,
    FadeInTheaterPanel = 144,
    ChangingFaceEffector = 180,
    ChangingEmotionEffector = 190,
    ShakeCameraBeforeTalk = 195,
    TextWindowEffector = 200,
    ShakeCameraAfterTalk = 250,
    PostWindowDisposeEffector = 299,
    CharacterExitEffector = 300,
    StandingTextureDispose = 1000,
    PostFullScreenEffector = 100000,
    LastEffector = 200000
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", ExecutionOrder, Caching, PreviousEffectDisposer, StandingTextureLoading,
           FillFullScreenEffector, BackgroundVisualEffector, PreFullScreenEffector,
           SpecialFullScreenEffectorBeforeCharacter, CharacterAppearanceEffector, FadeOutTheaterPanel,
           FadeInUiCoverPanel, WaitForUiDescriptionTap, FadeOutUiCoverPanel, FadeInTheaterPanel, ChangingFaceEffector,
           ChangingEmotionEffector, ShakeCameraBeforeTalk, TextWindowEffector, ShakeCameraAfterTalk,
           PostWindowDisposeEffector, CharacterExitEffector, StandingTextureDispose, PostFullScreenEffector,
           LastEffector)

// The timing codes of the script's columns as groups; a code outside a table takes its last row.
ExecutionOrder BgmTimingToOrder(BgmTiming timing);
ExecutionOrder ShakeTimingToOrder(ShakeTiming timing);
ExecutionOrder FlashTimingToOrder(FlashTiming timing);
ExecutionOrder SeTimingToOrder(SeTiming timing);

class SpecialFullScreenEffectTimingExt : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SpecialFullScreenEffectTimingExt, System::Object)

  public:
    static ExecutionOrder ToExecutionOrder(SpecialFullScreenEffectTiming timing);
};

class TheaterEffect : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TheaterEffect, System::Object)

  public:
    using Resource = Model::CharacterTheaterResourceManagerModel;

    TheaterEffect() : guid_(managed::corlib::Guid::NewGuid()) {}

    // Computed from the stored arguments on every call, so it never changes.
    virtual int32_t GetExecutionOrder() = 0;
    // Only builds the coroutine; the work runs when the player steps it.
    virtual managed::Enumerator Execute(Resource* resource) = 0;

    bool get_IsExecuting() const { return isExecuting; }
    bool get_IsCompleted() const { return isCompleted; }
    const managed::corlib::Guid& get_Guid() const { return guid_; }
    // The key the player files the running coroutine under; made once, as the player asks for it every frame.
    System::String* GuidText() const;
    // The player's mark: set when it files the effect's coroutine under GuidText, cleared once it has taken the
    // key out, so a finished effect's key is not looked up again every frame. Set whenever the key may be filed.
    bool mayBePlaying = false;

  protected:
    bool isExecuting = false;
    bool isCompleted = false;

  private:
    managed::corlib::Guid guid_;
    mutable System::String* guidText_ = nullptr;
};

// One sound cue of a row: an event of the sound manager and when in the row it plays.
class SePoint : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SePoint, System::Object)

  public:
    SePoint() = default;
    SePoint(System::String* eventName, SeTiming timing) : EventName(eventName), Timing(timing) {}

    System::String* EventName = nullptr;
    SeTiming Timing = SeTiming::CharacterAppearing;
};

}  // namespace Vantor::Menus::CharacterTheater
