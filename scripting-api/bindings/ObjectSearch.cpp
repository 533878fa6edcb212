/*
 * Turns a managed type into an array of the loaded objects of that type. The type is first mapped
 * to a native class ID, which gives a broad native search; each hit then passes the caller's
 * filter and a check of its wrapper's managed class. Accepted objects are remembered by instance
 * ID, and their wrappers are looked up again once the result array exists.
 */
#include "scripting-api/bindings/ObjectSearch.h"

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace MorvaEngine {

ScriptingArray* FindObjectsOfScriptingType(ScriptingObject* type, bool (*keep)(Morva::Object* object)) {
    ScriptingClass* klass = type != nullptr ? GetScriptingClassFromSystemType(type) : nullptr;
    if (klass == nullptr) {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ScriptingClassToClassID(klass);
    if (classID == -1) {
        std::string name = GetScriptingClassNamespace(klass);
        name += name.empty() ? "" : ".";
        name += GetScriptingClassName(klass);
        ErrorString("FindAllObjectsOfType: The type has to be derived from MorvaEngine.Object. Type is " + name + ".");
        return nullptr;
    }
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(classID, &objects, true);
    std::vector<int32_t> kept;
    for (Morva::Object* object : objects) {
        if (keep != nullptr && !keep(object)) continue;
        ScriptingObject* wrapper = GetScriptingWrapper(object);
        if (wrapper == nullptr) continue;
        // The class ID only narrows the search to a native class, so the managed class is compared
        // as well.
        ScriptingClass* actual = GetScriptingObjectClass(wrapper);
        if (actual == klass || IsScriptingSubclassOf(actual, klass)) kept.push_back(object->GetInstanceID());
    }
    ScriptingArray* result = CreateScriptingArray(klass, sizeof(void*), static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        SetScriptingArrayObjectElement(result, static_cast<int>(i), GetScriptingWrapperForInstanceID(kept[i]));
    return result;
}

}  // namespace MorvaEngine
