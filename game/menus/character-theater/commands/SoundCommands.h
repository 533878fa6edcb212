#pragma once
// The theater's music, sound-effect and rank-up commands.

#include "game/menus/character-theater/commands/TheaterEffect.h"

namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Menus::CharacterTheater {

class BgmEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", BgmEffect, TheaterEffect)

  public:
    BgmEffect(System::String* eventName, BgmTiming timing) : eventName(eventName), timing(timing) {}
    int32_t GetExecutionOrder() override { return int32_t(BgmTimingToOrder(timing)); }
    managed::Enumerator Execute(Resource* resource) override;

    System::String* eventName;
    BgmTiming timing;
};

class SeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SeEffect, TheaterEffect)

  public:
    // A cue after the post full-screen effect holds its row this long, so the sound is not cut by the close.
    static constexpr float LastCueHoldSeconds = 2.0f;

    explicit SeEffect(SePoint* se) : se(se) {}
    int32_t GetExecutionOrder() override;
    managed::Enumerator Execute(Resource* resource) override;

    // The object sounds are played on: "AudioListener", looked up when a play starts, cleared at its end.
    static void UpdateListener();
    static void ResetListener();
    static MorvaEngine::GameObject* get_Listener();

    SePoint* se;
};

class RankUpEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", RankUpEffect, TheaterEffect)

  public:
    RankUpEffect(ExecutionOrder timing, int32_t positionNumber, int32_t rankOffset, float interval, float time)
        : timing(timing), positionNumber(positionNumber), rankOffset(rankOffset), interval(interval), time(time) {}
    int32_t GetExecutionOrder() override { return int32_t(timing); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder timing;
    int32_t positionNumber;
    int32_t rankOffset;
    float interval;
    float time;
};

class RankUpDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", RankUpDisposeEffect, TheaterEffect)

  public:
    explicit RankUpDisposeEffect(ExecutionOrder timing) : timing(timing) {}
    int32_t GetExecutionOrder() override { return int32_t(timing); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder timing;
};

}  // namespace Vantor::Menus::CharacterTheater
