#pragma once
// The theater's screen commands: the start-up fill, the background, full-screen covers and special effects,
// flashes and camera shakes.

#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/model/CharacterTheaterTypes.h"

namespace MorvaEngine {
class Coroutine;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MCharacterTheater;
}

namespace Vantor::Menus::CharacterTheater {

class FullScreenFillEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenFillEffect, TheaterEffect)

  public:
    explicit FullScreenFillEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::FillFullScreenEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    Model::Orvels::MCharacterTheater* theater;
};

class BackgroundVisualEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", BackgroundVisualEffect, TheaterEffect)

  public:
    BackgroundVisualEffect(int32_t backgroundId, BackgroundEffectType effect)
        : backgroundId(backgroundId), effect(effect) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::BackgroundVisualEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    int32_t backgroundId;
    BackgroundEffectType effect;
};

class FlashEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FlashEffect, TheaterEffect)

  public:
    FlashEffect(FlashType type, FlashTiming timing, float delay) : type(type), timing(timing), delay(delay) {}
    int32_t GetExecutionOrder() override { return int32_t(FlashTimingToOrder(timing)); }
    managed::Enumerator Execute(Resource* resource) override;
    // The white has washed the emotion marks away.
    static void OnFlashed();

    FlashType type;
    FlashTiming timing;
    float delay;
};

class CameraShakeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CameraShakeEffect, TheaterEffect)

  public:
    CameraShakeEffect(ShakeType type, ShakeTiming timing) : type(type), timing(timing) {}
    int32_t GetExecutionOrder() override { return int32_t(ShakeTimingToOrder(timing)); }
    managed::Enumerator Execute(Resource* resource) override;

    ShakeType type;
    ShakeTiming timing;
};

enum class FullScreenEffectTiming : int32_t { Pre = 0, Post = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.CharacterTheater", FullScreenEffectTiming, "FullScreenEffect/Timing", Pre, Post)

class FullScreenEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenEffect, TheaterEffect)

  public:
    using Timing = FullScreenEffectTiming;
    using CoroutineList = System::Collections::Generic::List<MorvaEngine::Coroutine*>;

    FullScreenEffect(Model::FullScreenEffectType type, Timing timing) : type(type), timing(timing) {}
    // Pre runs before the characters; Post (and anything else) after everything of the row.
    int32_t GetExecutionOrder() override {
        return int32_t(timing == Timing::Pre ? ExecutionOrder::PreFullScreenEffector
                                             : ExecutionOrder::PostFullScreenEffector);
    }
    managed::Enumerator Execute(Resource* resource) override;
    // The covers' animations of a plain effect, started now, waited for in list order.
    static CoroutineList* ProcessEffect(Model::FullScreenEffectType type);
    // Effects that leave the scene covered, so what is behind is reset for the next scene.
    static bool IsHidingTypeEffect(Model::FullScreenEffectType type);

    Model::FullScreenEffectType type;
    Timing timing;
};

class SpecialFullScreenEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SpecialFullScreenEffect, TheaterEffect)

  public:
    SpecialFullScreenEffect(SpecialEffectType type, SpecialFullScreenEffectTiming timing)
        : type(type), timing(timing) {}
    int32_t GetExecutionOrder() override { return int32_t(SpecialFullScreenEffectTimingExt::ToExecutionOrder(timing)); }
    managed::Enumerator Execute(Resource* resource) override;
    static void HideFullScreenEffect();

    SpecialEffectType type;
    SpecialFullScreenEffectTiming timing;
};

}  // namespace Vantor::Menus::CharacterTheater
