#pragma once
// The league's small enumerations, shared by the league records (game/model, game/masterdata) and the league
// screens, so a record can be read without the screens' headers.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Menus::TeamBattle {

// The tactics a player gives a team, stored and sent as its number; there is no 0.
enum class BattleTactics : int32_t { Attack = 1, Guard = 2, Support = 3 };
MORVA_ENUM("Vantor.Menus.TeamBattle", BattleTactics, Attack, Guard, Support)

}  // namespace Vantor::Menus::TeamBattle
