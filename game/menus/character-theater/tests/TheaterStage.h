#pragma once
// The theater's screen as the player loads it, built in code: the five panel prefabs and the slot prefab,
// served under their resource paths, a "UI Root" with its "Camera", and a player on its own object. The slot
// prefab's standing picture fills the slot widget (pivot at its centre), the face is anchored to the standing
// picture and the emotion widget to its top.

#include <initializer_list>
#include <string>
#include <vector>

#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "platform/managed/Ref.h"

namespace Vantor::Common {
enum class SeEvent : int32_t;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace theatertest {

// m_character_theater rows by column name (the text columns as text).
SampleData::MasterTable Theaters(const std::vector<masterdatatest::RecordRow>& rows);
// Visuals without a 2-D resource (size M1): they preload at once and have no standing picture.
SampleData::MasterTable PlainVisuals(std::initializer_list<int> ids);
// The sound event's name as the engine's record lists it.
std::string EventOf(Vantor::Common::SeEvent effect);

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
