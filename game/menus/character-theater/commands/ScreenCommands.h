#pragma once
// The theater's screen commands: the start-up fill, the background, flashes and camera shakes.

#include "game/menus/character-theater/commands/TheaterEffect.h"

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

}  // namespace Vantor::Menus::CharacterTheater
