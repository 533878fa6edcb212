#pragma once
// MorvaEngine.GameObject: the managed handle of a game object.

#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class GameObject : public Object {};

// Component, GameObject and Transform.
void RegisterSceneObjectApiClasses();

}  // namespace MorvaEngine
