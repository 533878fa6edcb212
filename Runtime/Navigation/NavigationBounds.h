#pragma once
// The local bounds of a game object (its visible renderer's, else its mesh filter's mesh), used to size
// agents and obstacles on ResetInContext and carving boxes. Renderers answer through the query they
// install; navigation does not link them.

#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class GameObject;
}

// False (zero box) when the object has no bounds: callers use their defaults.
bool GetNavigationObjectLocalBounds(Morva::GameObject* gameObject, Vector3f& center, Vector3f& extents);
