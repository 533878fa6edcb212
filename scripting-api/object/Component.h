#pragma once
// MorvaEngine.Component: the managed handle of a component attached to a game object.

#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class Component : public Object {};

}  // namespace MorvaEngine
