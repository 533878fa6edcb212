#pragma once
// The button an attack of the quest battle came from: the normal attack, the three skills or the EX attack. On
// its own so that what reads an attack's button inline needs nothing else of the attack.
#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Games::QuestBattle::Battle {

enum class AttackButtonType : int32_t { Normal = 0, SP1 = 1, SP2 = 2, SP3 = 3, Ex = 4 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", AttackButtonType, Normal, SP1, SP2, SP3, Ex)

}  // namespace Vantor::Games::QuestBattle::Battle
