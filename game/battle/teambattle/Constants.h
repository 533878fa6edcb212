#pragma once
// The team battle's fixed geometry and its shared enumerations: where each side's ellipse of start
// points lies, the tactics a side plays and the phases of the scene.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "scripting-api/math/ValueTypes.h"

namespace Vantor::Games::TeamBattleCore {

class Constants : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.TeamBattleCore", Constants, System::Object)
  public:
    static constexpr float TeamStartPositionEllipseRadiusX = 2.0f;
    static constexpr float TeamStartPositionEllipseRadiusZ = 7.0f;
    static MorvaEngine::Vector3 get_MyTeamStartPositionCenter() { return MorvaEngine::Vector3{6, 0, 0}; }
    static MorvaEngine::Vector3 get_OpponentTeamStartPositionCenter() { return MorvaEngine::Vector3{-6, 0, 0}; }
};

enum class SceneState : int32_t { Intro = 0, Load = 1, Effect = 2, Battle = 3, ResultWin = 4, ResultLose = 5 };
MORVA_ENUM("Vantor.Games.TeamBattleCore", SceneState, Intro, Load, Effect, Battle, ResultWin, ResultLose)

}  // namespace Vantor::Games::TeamBattleCore

namespace Vantor::Games::TeamBattleCore::Character {

// A side's tactics is its first character's.
enum class BattleTactics : int32_t { Attack = 1, Hp = 2, Critical = 3 };
MORVA_ENUM("Vantor.Games.TeamBattleCore.Character", BattleTactics, Attack, Hp, Critical)

}  // namespace Vantor::Games::TeamBattleCore::Character
