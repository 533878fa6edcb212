#pragma once
// The local bounds of a game object's renderers, used to size agents and obstacles on ResetInContext
// and carving boxes.

#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class GameObject;
}

// False while no renderer can answer (see the pending-hooks ledger): callers use their defaults.
bool GetNavigationObjectLocalBounds(Morva::GameObject* gameObject, Vector3f& center, Vector3f& extents);
