#pragma once
// MorvaEngine.Transform: position, rotation and scale of a game object and its place in the hierarchy.

#include "scripting-api/object/Component.h"

namespace MorvaEngine {

class Transform : public Component {};

}  // namespace MorvaEngine
