#pragma once
// The search by managed type behind Object.FindObjectsOfType and Resources.FindObjectsOfTypeAll.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Object;
}

namespace MorvaEngine {

// Every loaded object (hidden ones and assets included) whose wrapper's class is the type or derives
// from it and that `keep` accepts (all when null), in instance ID order, as an array of the type.
// A missing type, or one not derived from MorvaEngine.Object, is reported and gives null.
ScriptingArray* FindObjectsOfScriptingType(ScriptingObject* type, bool (*keep)(Morva::Object* object));

}  // namespace MorvaEngine
