#pragma once
// MorvaEngine.ScriptableObject: script objects that live outside game objects.

#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class ScriptableObject : public Object {};

}  // namespace MorvaEngine
