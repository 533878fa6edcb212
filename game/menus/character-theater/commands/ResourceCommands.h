/*
 * Declares the commands that tie a row to its textures. Two keep the row's record and hold the
 * scene until something about it is loaded; the third needs no record, since it goes by what the
 * slots show. Their orders are fixed, which lets the loading stages be placed apart from the
 * visible ones.
 */
#pragma once
// The theater's resource commands: waiting for a row's background caching, loading and releasing the
// characters' standing textures. They work through the play's resource model.

#include "game/menus/character-theater/commands/TheaterEffect.h"

namespace Vantor::Model::Orvels {
class MCharacterTheater;
}

namespace Vantor::Menus::CharacterTheater {

// Waits for work begun elsewhere, whereas StandingTextureDynamicLoadEffect starts its own load and
// then waits for it.
class WaitForDynamicCachingEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", WaitForDynamicCachingEffect, TheaterEffect)

  public:
    explicit WaitForDynamicCachingEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::Caching); }
    managed::Enumerator Execute(Resource* resource) override;

    // The record is held by pointer and serves as the key for the cache state.
    Model::Orvels::MCharacterTheater* theater;
};

class StandingTextureDynamicLoadEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", StandingTextureDynamicLoadEffect, TheaterEffect)

  public:
    explicit StandingTextureDynamicLoadEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::StandingTextureLoading); }
    managed::Enumerator Execute(Resource* resource) override;

    Model::Orvels::MCharacterTheater* theater;
};

// Has to run when the slots are settled, because what they show at that moment decides which
// textures stay.
class StandingTextureDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", StandingTextureDisposeEffect, TheaterEffect)

  public:
    StandingTextureDisposeEffect() = default;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::StandingTextureDispose); }
    managed::Enumerator Execute(Resource* resource) override;
};

}  // namespace Vantor::Menus::CharacterTheater
