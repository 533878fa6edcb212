#pragma once
// A character's element, as the master rows and the server's character objects number it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Common {

enum class CharacterElementType : int32_t { None = 0, Hp = 1, Sp = 2, Atk = 3, Def = 4, Crt = 5 };
MORVA_ENUM("Vantor.Common", CharacterElementType, None, Hp, Sp, Atk, Def, Crt)

}  // namespace Vantor::Common
