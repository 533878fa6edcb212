// Object: equality by liveness, names, hide flags, cloning, destruction and the search by type.
#include <cstdio>
#include <string>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/CloneObject.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/LevelLoading.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ObjectSearch.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {
namespace {
// The fixed-step pass and the passes after Update and LateUpdate.
constexpr int kDestroyDelayedCallModes = 1 | 2;

// The downcast is unchecked: it relies on the wrapper of an engine object being a
// MorvaEngine::Object. Both cloning calls test for null before they come here.
MorvaEngine::Object* WrapperOf(Morva::Object* object) {
    return static_cast<MorvaEngine::Object*>(GetScriptingWrapper(object));
}

// Both wrappers are handed over as they arrive, without a dereference that could raise, so a null
// or destroyed object can stand on either side. The bool is widened to the int32_t the managed
// signature uses.
int32_t Object_CompareBaseObjectsInternal(MorvaEngine::Object* lhs, MorvaEngine::Object* rhs) {
    return CompareBaseObjects(lhs, rhs) ? 1 : 0;
}

// A null or destroyed original raises before anything is cloned. If cloning yields nothing, the
// script gets null rather than an exception.
MorvaEngine::Object* Object_Internal_CloneSingle(MorvaEngine::Object* data) {
    Morva::Object* original = ScriptingObjectToObjectOrThrow(data);
    Morva::Object* clone = CloneObject(*original);
    return clone != nullptr ? WrapperOf(clone) : nullptr;
}

// Position and rotation arrive as pointers to the caller's structs and are read without a null
// check, so the managed side must pass valid ones. The original is resolved first, so a dead one
// raises before either is read.
MorvaEngine::Object* Object_InstantiateSingle(MorvaEngine::Object* data, Vector3* position, Quaternion* rotation) {
    Morva::Object* original = ScriptingObjectToObjectOrThrow(data);
    Morva::Object* clone = InstantiateObject(*original, Vector3f(position->x, position->y, position->z),
                                             Quaternionf(rotation->x, rotation->y, rotation->z, rotation->w));
    return clone != nullptr ? WrapperOf(clone) : nullptr;
}

// Walks the component list by index and disables what casts to Behaviour; other components are
// passed over. The count is read again on each turn, so the index stays within the list if
// disabling a behaviour changes it.
void DisableBehavioursOf(Morva::GameObject& gameObject) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (Morva::Behaviour* behaviour = dynamic_object_cast<Morva::Behaviour>(gameObject.GetComponentAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

// The callback DestroyObjectFromScript queues. It takes the object, not the ID, and does nothing
// when handed null; the user data parameter is unused because none is queued.
void DestroyDelayed(Morva::Object* object, void*) {
    if (object != nullptr) DestroyObjectImmediate(object, false);
}

// A destroyed behaviour stops taking part in the frame at once; the object goes at the next pass
// of the delayed calls (or after t seconds of game time).
void DestroyObjectFromScript(int32_t instanceID, float t) {
    // An ID that resolves to nothing ends the call here, so no delayed call is queued for it.
    Morva::Object* object = FindObjectFromInstanceIDUnlocked(instanceID);
    if (object == nullptr) return;
    // Only an immediate request silences behaviours now. With t = 0 they are disabled in this
    // call; with t = 2 they stay enabled and keep running until the delayed call destroys the
    // object.
    if (t <= 0.0f) {
        // Three cases: a behaviour is disabled itself, a game object has its own behaviours and
        // those of its direct children disabled, and anything else, such as a plain component, is
        // just queued below.
        if (Morva::Behaviour* behaviour = dynamic_object_cast<Morva::Behaviour>(object)) {
            behaviour->SetEnabled(false);
        } else if (Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object)) {
            DisableBehavioursOf(*gameObject);
            if (Morva::Transform* transform = gameObject->GetTransform()) {
                for (int i = 0; i < transform->GetChildCount(); ++i) {
                    Morva::Transform* child = transform->GetChild(i);
                    if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                        DisableBehavioursOf(*child->GetGameObjectPtr());
                }
            }
        }
    }
    // The queue receives the instance ID and not the pointer found above, so no raw pointer has to
    // stay valid over the delay.
    CallDelayed(&DestroyDelayed, instanceID, nullptr, nullptr, kDestroyDelayedCallModes, t);
}

// A null object becomes ID 0 and takes the same lookup path as any other ID, so this body has no
// null case that raises.
void Object_Destroy(MorvaEngine::Object* obj, float t) {
    DestroyObjectFromScript(obj != nullptr ? GetInstanceIDFromScriptingWrapper(obj) : 0, t);
}

// Destruction happens inside this call instead of in a later pass, so native pointers to the
// object must not be used afterwards. A wrapper that resolves to nothing is ignored.
void Object_DestroyImmediate(MorvaEngine::Object* obj, int32_t) {
    // allowDestroyingAssets is accepted and has no effect.
    if (Morva::Object* object = ScriptingObjectToObject(obj)) DestroyObjectImmediateFromScript(object);
}

// The filter for FindObjectsOfType. The cheap tests on flags and persistence come first, then the
// owner's activity decides for game objects and components.
bool KeptBySearch(Morva::Object* object) {
    // Any bit shared with kDontSave is enough to drop the object; persistent objects are dropped
    // whatever their flags.
    if ((object->GetHideFlags() & kDontSave) != 0 || object->IsPersistent()) return false;
    if (Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object))
        return gameObject->IsActiveInHierarchy();
    if (Morva::Component* component = dynamic_object_cast<Morva::Component>(object)) {
        Morva::GameObject* owner = component->GetGameObjectPtr();
        // Scriptable objects are script components without a game object; they stay in.
        if (owner == nullptr) return object->GetCachedClassID() == kMonoBehaviourClassID;
        return owner->IsActiveInHierarchy();
    }
    // Objects that are neither game objects nor components have no active state to test, so they
    // are kept.
    return true;
}

// An invalid type gives null from the search, not an empty array; a valid type without matches
// gives an array of length 0.
managed::ArrayBase* Object_FindObjectsOfType(System::Object* type) {
    return FindObjectsOfScriptingType(type, &KeptBySearch);
}

System::String* Object_get_name(MorvaEngine::Object* self) {
    return System::String::New(ScriptingObjectToObjectOrThrow(self)->GetName());
}

// The target is resolved before the string is converted, so a dead target raises first. The
// temporary UTF-8 string lives to the end of the SetName statement, which keeps the pointer valid
// during the call but not after it.
void Object_set_name(MorvaEngine::Object* self, System::String* value) {
    Morva::Object* object = ScriptingObjectToObjectOrThrow(self);
    object->SetName(ICallString::ToUTF8(value).c_str());
}

int32_t Object_get_hideFlags(MorvaEngine::Object* self) { return ScriptingObjectToObjectOrThrow(self)->GetHideFlags(); }

void Object_set_hideFlags(MorvaEngine::Object* self, int32_t value) {
    ScriptingObjectToObjectOrThrow(self)->SetHideFlags(value);
}

// Unlike the name accessors this does not raise for a dead or null object but answers "null". A
// game object named Door gives "Door (MorvaEngine.GameObject)"; a script component on it of class
// Game.Lock gives "Door (Game.Lock)".
System::String* Object_ToString(MorvaEngine::Object* self) {
    Morva::Object* object = ScriptingObjectToObject(self);
    if (object == nullptr) return System::String::New("null");
    std::string typeName;
    if (IsDerivedFrom(object->GetCachedClassID(), kMonoBehaviourClassID)) {
        // A script component names its script's class.
        ScriptingClass* klass = GetScriptingObjectClass(self);
        typeName = GetScriptingClassNamespace(klass);
        // A class in the global namespace gets no leading dot: Lock stays "Lock", not ".Lock".
        if (!typeName.empty()) typeName += ".";
        typeName += GetScriptingClassName(klass);
    } else {
        typeName = std::string("MorvaEngine.") + object->GetClassName();
    }
    return System::String::New(std::string(object->GetName()) + " (" + typeName + ")");
}

// Never raises: a dead or null target is ignored.
void Object_DontDestroyOnLoad(MorvaEngine::Object* target) {
    if (Morva::Object* object = ScriptingObjectToObject(target)) AddToKeepList(object);
}
}  // namespace

// Ties each call ID to its body. The bodies take structs by pointer and booleans as int32_t, so a
// signature changed here has to change on the managed side too.
void RegisterObjectBindings() {
    RegisterICall<ICall::Object_CompareBaseObjectsInternal>(&Object_CompareBaseObjectsInternal);
    RegisterICall<ICall::Object_Internal_CloneSingle>(&Object_Internal_CloneSingle);
    RegisterICall<ICall::Object_INTERNAL_CALL_Internal_InstantiateSingle>(&Object_InstantiateSingle);
    RegisterICall<ICall::Object_Destroy>(&Object_Destroy);
    RegisterICall<ICall::Object_DestroyImmediate>(&Object_DestroyImmediate);
    RegisterICall<ICall::Object_FindObjectsOfType>(&Object_FindObjectsOfType);
    RegisterICall<ICall::Object_get_name>(&Object_get_name);
    RegisterICall<ICall::Object_set_name>(&Object_set_name);
    RegisterICall<ICall::Object_get_hideFlags>(&Object_get_hideFlags);
    RegisterICall<ICall::Object_set_hideFlags>(&Object_set_hideFlags);
    // A second ID for the same body, so a change to Object_Destroy affects both managed entry
    // points.
    RegisterICall<ICall::Object_DestroyObject>(&Object_Destroy);
    RegisterICall<ICall::Object_ToString>(&Object_ToString);
    RegisterICall<ICall::Object_DontDestroyOnLoad>(&Object_DontDestroyOnLoad);
}

}  // namespace MorvaEngine
