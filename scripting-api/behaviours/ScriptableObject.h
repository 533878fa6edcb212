#pragma once
// MorvaEngine.ScriptableObject: script objects that live outside game objects. Natively each is a
// script component (class 114) without a game object.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class ScriptableObject : public Object {
    MORVA_CLASS("MorvaEngine", ScriptableObject, Object)
  public:
    // The managed constructor (".ctor"). An object made by CreateInstance is already bound and
    // nothing happens; one made with `new` logs that CreateInstance is the way, and still gets
    // its native object. A subclass registering its own ".ctor" calls this first.
    void Ctor() { Internal_CreateScriptableObject(this); }

    // Null after a logged message when no script has that class name, the script is not a
    // scriptable object, or its class is not available.
    static ScriptableObject* CreateInstance(System::String* className);
    // Null for a type without a managed class; the type is not tested for deriving from
    // ScriptableObject.
    static ScriptableObject* CreateInstance(System::Type* type);
    template <class T>
    static T* CreateInstance() {
        return static_cast<T*>(CreateInstance(TypeOfClassForCreate(managed::ClassOf<T>())));
    }

    static void Internal_CreateScriptableObject(ScriptableObject* self);
    static ScriptableObject* CreateInstanceFromType(System::Type* type);

  private:
    static System::Type* TypeOfClassForCreate(managed::Class* klass);
};

}  // namespace MorvaEngine
