#pragma once
// What the scene graph and the add/destroy rules ask of the managed-code bridge about script
// components (class 114): their script classes and records, execution order and destroy state. The
// bridge installs the functions when it starts; until then script components cannot be added and
// every script-only branch answers as for a component without a script.

#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class Object;
}
typedef void* ScriptingClassPtr;

namespace Morva {
class Component;
}

struct ScriptComponentHooks {
    // Script component queries.
    ScriptingClassPtr (*getScriptClass)(Morva::Component* behaviour);  // null when none
    std::string (*getScriptClassName)(Morva::Component* behaviour);    // empty when none
    int (*getExecutionOrder)(Morva::Component* behaviour);             // 0 when the script is missing
    bool (*hasRunDestroyNotification)(Morva::Component* behaviour);    // WillDestroyComponent ran
    // Binds a new component to a script record (when given) or to a managed class.
    void (*bindScript)(Morva::Component* behaviour, Morva::Object* scriptRecord, ScriptingClassPtr klass);
    // Script records.
    Morva::Object* (*findScriptForClass)(ScriptingClassPtr klass);
    Morva::Object* (*findScriptByClassName)(const char* name);
    ScriptingClassPtr (*getScriptRecordClass)(Morva::Object* scriptRecord);
    int (*getScriptLoadState)(Morva::Object* scriptRecord);
    bool (*isEditorScript)(Morva::Object* scriptRecord);
    std::string (*getScriptRecordClassName)(Morva::Object* scriptRecord);
    // Managed classes.
    bool (*isSubclassOf)(ScriptingClassPtr klass, ScriptingClassPtr base);
    std::string (*getClassName)(ScriptingClassPtr klass);
    std::string (*getClassNamespace)(ScriptingClassPtr klass);
    ScriptingClassPtr (*getClassForClassID)(int classID);
    ScriptingClassPtr (*getParentTypeDisallowingMultipleInclusion)(ScriptingClassPtr klass);
    void (*getRequiredComponents)(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out);
    // Throws the managed MorvaEngine.MorvaException; does not return.
    void (*raiseMorvaException)(const char* message);
    // Adding a component by managed type.
    ScriptingClassPtr (*getClassFromSystemType)(void* systemTypeObject);  // null for null
    ScriptingClassPtr (*getScriptComponentBaseClass)();
    Morva::Object* (*createScriptForClass)(ScriptingClassPtr klass);
    void* (*getScriptingWrapper)(Morva::Object* object);
};

// Installs the hooks (null members leave those operations unavailable).
void SetScriptComponentHooks(const ScriptComponentHooks& hooks);
const ScriptComponentHooks& GetScriptComponentHooks();
