#pragma once
// The theater's screen as the player loads it, built in code: the five panel prefabs and the slot prefab,
// served under their resource paths, a "UI Root" with its "Camera", and a player on its own object. The slot
// prefab's standing picture fills the slot widget (pivot at its centre), the face is anchored to the standing
// picture and the emotion widget to its top.

#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "platform/managed/Ref.h"

namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace theatertest {

class TheaterStageTest : public TheaterTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The prefabs served, the UI root made; the player is added by MakePlayer (its Awake loads the panels).
    void ServeStage();
    Vantor::Menus::CharacterTheater::CharacterTheaterController* MakePlayer();

    managed::Ref<MorvaEngine::GameObject> uiRoot_;
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> player_;

  private:
    std::vector<managed::Ref<MorvaEngine::GameObject>> prefabs_;
};

}  // namespace theatertest
