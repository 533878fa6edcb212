// GameObject: creation, adding and finding components, layer, tag, activation, search by tag and
// name path, script messages.
#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ComponentQueryShortcut.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

using Morva::Component;

// Serves script calls on a game object: each instance body turns the managed wrapper into its
// native object, calls the core, and hands the result back as a wrapper, an array or a plain
// integer. The conversions come in two kinds, a pointer form that the caller must check and an
// OrThrow form that raises a managed exception instead of returning. The shared query functions
// sit outside the namespace and take native objects, while the bodies inside it adapt the managed
// arguments and are connected by RegisterGameObjectBindings. Two static buffers, the list layout
// and the tag results, rely on calls coming from the main thread.
Morva::GameObject* GameObjectFromScriptingWrapper(ScriptingObject* wrapper) {
    return static_cast<Morva::GameObject*>(ScriptingWrapperToObject(wrapper, Morva::GameObject::kClassID));
}
Component* ComponentFromScriptingWrapper(ScriptingObject* wrapper) {
    return static_cast<Component*>(ScriptingWrapperToObject(wrapper, Component::kClassID));
}
Morva::Transform* TransformFromScriptingWrapper(ScriptingObject* wrapper) {
    return static_cast<Morva::Transform*>(ScriptingWrapperToObject(wrapper, Morva::Transform::kClassID));
}
Morva::GameObject& ScriptingObjectToGameObjectOrThrow(ScriptingObject* wrapper) {
    return *static_cast<Morva::GameObject*>(ScriptingWrapperToObjectOrThrow(wrapper, Morva::GameObject::kClassID));
}
Component& ScriptingObjectToComponentOrThrow(ScriptingObject* wrapper) {
    return *static_cast<Component*>(ScriptingWrapperToObjectOrThrow(wrapper, Component::kClassID));
}
Morva::Transform& ScriptingObjectToTransformOrThrow(ScriptingObject* wrapper) {
    return *static_cast<Morva::Transform*>(ScriptingWrapperToObjectOrThrow(wrapper, Morva::Transform::kClassID));
}

// Resolves the managed type object to its class and leaves the search and the building of the
// array to GetComponentsOfScriptingType. FillComponentListForScripting is the counterpart that
// writes into a list the caller already has.
ScriptingArray* GetComponentsForScripting(Morva::GameObject& gameObject, ScriptingObject* systemType,
                                          bool isGenericTypeArray, bool recursive, bool includeInactive, bool reverse) {
    return GetComponentsOfScriptingType(gameObject, GetScriptingClassFromSystemType(systemType), isGenericTypeArray,
                                        recursive, includeInactive, reverse);
}

namespace {
// Where List`1 keeps its array, count and version: the same offsets for every element type. The
// list class seen last is remembered, so a query of a known list reads no field table.
struct ComponentListLayout {
    // Byte offsets from the start of the list object, not field handles. The zeros are
    // placeholders: the values are usable only after FindComponentListLayout has returned true.
    int32_t items = 0, size = 0, version = 0;
};
// Key of the one-entry cache. It is published after the layout it describes, so a reader that sees
// its own class here also sees the finished offsets.
std::atomic<ScriptingClass*> s_LastComponentListClass{nullptr};
// Meaningful only while s_LastComponentListClass holds a class, and only for that class. Querying
// a different list class replaces it.
ComponentListLayout s_ComponentListLayoutSeen;

// Returns false if one of the three fields is missing, which is how an object that is not a list
// gets rejected. In that case neither the cache nor the caller's layout is changed.
bool FindComponentListLayout(ScriptingClass* listClass, ComponentListLayout& layout) {
    // The acquire load pairs with the release store at the end, so the offsets copied below belong
    // to the class just compared.
    if (listClass == s_LastComponentListClass.load(std::memory_order_acquire)) {
        layout = s_ComponentListLayoutSeen;
        return true;
    }
    // A class not seen last takes the slow path and looks its fields up by name. Code that
    // alternates between List<A> and List<B> comes through here on every call, because only one
    // class is remembered.
    ScriptingField* itemsField = GetListItemsField(listClass);
    ScriptingField* sizeField = FindScriptingField(listClass, "_size");
    ScriptingField* versionField = FindScriptingField(listClass, "_version");
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr) return false;
    layout.items = GetScriptingFieldOffset(itemsField);
    layout.size = GetScriptingFieldOffset(sizeField);
    layout.version = GetScriptingFieldOffset(versionField);
    // This must stay ahead of the store of the class. In the other order the key could match while
    // the offsets still belonged to the previous list class.
    s_ComponentListLayoutSeen = layout;  // main thread only, as every component query
    s_LastComponentListClass.store(listClass, std::memory_order_release);
    return true;
}
}  // namespace

// Fills the caller's List in place by writing its private fields directly, without running managed
// list code. Contents, size and version must therefore all be updated here to leave the list
// consistent.
void FillComponentListForScripting(Morva::GameObject& gameObject, ScriptingObject* searchType,
                                   ScriptingObject* listElementType, bool recursive, bool includeInactive, bool reverse,
                                   ScriptingObject* resultList) {
    // Checked first because the layout lookup reads the class from this object.
    if (resultList == nullptr) RaiseArgumentException("The results list cannot be null");
    ComponentListLayout layout;
    if (!FindComponentListLayout(GetScriptingObjectClass(resultList), layout))
        RaiseArgumentException("The results list is not a List of components");

    FoundComponents found;
    ScriptingClass* searchClass = managed::ClassFromTypeObject(searchType);
    // The search finishes before the list is touched, so the number of results is known when the
    // array's capacity is judged. The fixed true stands where GetComponentsForScripting passes on
    // its isGenericTypeArray argument.
    CollectComponentsOfScriptingType(gameObject, searchClass, true, recursive, includeInactive, reverse, found);
    const int count = found.size();

    char* list = reinterpret_cast<char*>(resultList);
    // A reference to the field inside the list object, so assigning to it below replaces the
    // list's own array rather than a local copy.
    auto& items = *reinterpret_cast<ScriptingArray**>(list + layout.items);
    // An array that is long enough is reused, so repeated queries with the same list need no new
    // array. With a length of 8 and 3 results it stays; with 10 results a new array of exactly 10
    // replaces it. The old elements need no copying, since every slot is rewritten.
    if (items == nullptr || items->Length() < count) {
        ScriptingClass* elementClass = managed::ClassFromTypeObject(listElementType);
        // Without a class for the list's element type, the array is created with the searched
        // class instead.
        if (elementClass == nullptr) elementClass = searchClass;
        items = CreateScriptingArray(elementClass, sizeof(void*), count);
    }
    // A list of references: its array holds object pointers from its first element on.
    auto** elements = static_cast<ScriptingObject**>(items->Data());
    // Results go in from slot 0, overwriting what the list held: a fill replaces the contents and
    // does not append.
    for (int i = 0; i < count; ++i) elements[i] = GetScriptingWrapper(found[i]);
    // Clears the rest of a reused array. With 3 results in an array of 8, slots 3 to 7 become
    // null, so components from an earlier query are not kept reachable by the garbage collector
    // through slots beyond the list's size.
    for (int i = count, length = items->Length(); i < length; ++i) elements[i] = nullptr;
    *reinterpret_cast<int32_t*>(list + layout.size) = count;
    // List enumerators compare this number with the one they started from, so a foreach running
    // over the list during the fill fails instead of walking changed contents.
    ++*reinterpret_cast<int32_t*>(list + layout.version);
}

namespace MorvaEngine {
namespace {

// Null stays null, so a search that finds nothing gives the script a null reference. The cast is
// unchecked: the caller must name the managed type that fits the native object.
template <class T>
T* WrapperAs(Morva::Object* object) {
    return object != nullptr ? static_cast<T*>(GetScriptingWrapperForComponent(object)) : nullptr;
}

// Common entry of the instance bodies. A wrapper that cannot be converted raises here, so the code
// after it can use the reference without a null check.
Morva::GameObject& Self(MorvaEngine::GameObject* self) { return ScriptingObjectToGameObjectOrThrow(self); }

// The core's conversion raises the managed exception for an unknown tag.
int TagOrRaise(System::String* name) { return ::TagFromScriptingString(managed::ToUTF8(name).c_str()); }

// The search already returns a managed object, so a cast is enough and WrapperAs is not involved.
MorvaEngine::Component* GameObject_GetComponent(MorvaEngine::GameObject* self, System::Type* type) {
    return static_cast<MorvaEngine::Component*>(FindComponentByScriptingType(Self(self), type));
}

MorvaEngine::Component* GameObject_GetComponentByName(MorvaEngine::GameObject* self, System::String* type) {
    // Resolved in its own statement because C++ does not fix the order in which arguments are
    // evaluated. This way a bad receiver raises before the type name is converted.
    Morva::GameObject& gameObject = Self(self);
    return static_cast<MorvaEngine::Component*>(GetComponentByName(gameObject, managed::ToUTF8(type).c_str()));
}

// Managed booleans cross this boundary as 32-bit integers: any non-zero value counts as true, and
// the getters below return exactly 1 or 0.
void GameObject_set_isStatic(MorvaEngine::GameObject* self, int32_t value) { Self(self).SetIsStatic(value != 0); }

void GameObject_GetComponentsForListInternal(MorvaEngine::GameObject* self, System::Type* searchType,
                                             System::Type* listElementType, int32_t recursive, int32_t includeInactive,
                                             int32_t reverse, System::Object* resultList) {
    FillComponentListForScripting(Self(self), searchType, listElementType, recursive != 0, includeInactive != 0,
                                  reverse != 0, resultList);
}

// The two type arguments of the list version shrink to one here, because the result is a new array
// and there is no caller's list whose element type matters.
managed::ArrayBase* GameObject_GetComponentsInternal(MorvaEngine::GameObject* self, System::Type* type,
                                                     int32_t isGenericTypeArray, int32_t recursive,
                                                     int32_t includeInactive, int32_t reverse) {
    return GetComponentsForScripting(Self(self), type, isGenericTypeArray != 0, recursive != 0, includeInactive != 0,
                                     reverse != 0);
}

MorvaEngine::Transform* GameObject_get_transform(MorvaEngine::GameObject* self) {
    return WrapperAs<MorvaEngine::Transform>(Self(self).GetTransform());
}

// The layer is unsigned in the core and signed in the managed signature, hence the casts here and
// in the setter.
int32_t GameObject_get_layer(MorvaEngine::GameObject* self) { return int32_t(Self(self).GetLayer()); }
void GameObject_set_layer(MorvaEngine::GameObject* self, int32_t value) { Self(self).SetLayer(uint32_t(value)); }
void GameObject_SetActive(MorvaEngine::GameObject* self, int32_t value) { Self(self).SetActive(value != 0); }
int32_t GameObject_get_activeSelf(MorvaEngine::GameObject* self) { return Self(self).IsActive() ? 1 : 0; }
// Differs from activeSelf in what it asks the core: this one queries the state within the
// hierarchy, the other the object's own flag.
int32_t GameObject_get_activeInHierarchy(MorvaEngine::GameObject* self) {
    return Self(self).IsActiveInHierarchy() ? 1 : 0;
}

void GameObject_set_tag(MorvaEngine::GameObject* self, System::String* value) {
    Morva::GameObject& gameObject = Self(self);
    // The receiver has been resolved by now, so with both a bad object and an unknown tag the
    // script sees the exception for the object.
    const int tag = TagOrRaise(value);
    // A negative number would turn into a huge unsigned tag in the cast, -1 into 4294967295, so
    // the object keeps its old tag instead.
    if (tag >= 0) gameObject.SetTag(uint32_t(tag));
}

MorvaEngine::GameObject* GameObject_FindGameObjectWithTag(System::String* tag) {
    return WrapperAs<MorvaEngine::GameObject>(Morva::FindGameObjectWithTag(TagOrRaise(tag)));
}

// Returns an array even when nothing matches, with length 0, so scripts can loop over the result
// without a null check.
managed::ArrayBase* GameObject_FindGameObjectsWithTag(System::String* tag) {
    // One buffer for the process, emptied per call (main thread only).
    static std::vector<Morva::GameObject*> s_Found;
    s_Found.clear();
    // The buffer is cleared before the tag is converted, so an exception for an unknown tag leaves
    // it empty and the next call starts clean.
    Morva::FindGameObjectsWithTag(TagOrRaise(tag), s_Found);
    const int count = int(s_Found.size());
    // Sized from the finished search, so the array has no unused slots. The script receives
    // wrappers copied into it and never sees the shared buffer, which the next call overwrites.
    ScriptingArray* array =
        CreateScriptingArray(ClassIDToScriptingClass(Morva::GameObject::kClassID), sizeof(void*), count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, GetScriptingWrapperForComponent(s_Found[size_t(i)]));
    return array;
}

// The last integer is accepted to match the managed signature but is not read.
void GameObject_SendMessage(MorvaEngine::GameObject* self, System::String* methodName, System::Object* value, int32_t) {
    Morva::GameObject& gameObject = Self(self);
    SendScriptMessage(gameObject, methodName, value);
}

MorvaEngine::Component* GameObject_Internal_AddComponentWithType(MorvaEngine::GameObject* self,
                                                                 System::Type* componentType) {
    return static_cast<MorvaEngine::Component*>(Morva::AddComponentFromScriptType(&Self(self), componentType));
}

// The managed object exists before the native one: the script's constructor passes itself in as
// mono, and this body creates the native object and ties the two together.
void GameObject_Internal_CreateGameObject(MorvaEngine::GameObject* mono, System::String* name) {
    std::string utf8 = managed::ToUTF8(name);
    // A null name is passed on as a null pointer rather than as text, which keeps "no name given"
    // distinct from an empty name. The string is a local so that its characters outlive the call.
    Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(name != nullptr ? utf8.c_str() : nullptr);
    // Until this binding is made, the managed object has no native object behind it, and instance
    // calls on it would raise in Self.
    if (gameObject != nullptr) BindScriptingWrapper(mono, gameObject);
}

// The search works on transforms and takes a path, so the match is mapped back to its game object.
// No match gives null, not an exception.
MorvaEngine::GameObject* GameObject_Find(System::String* name) {
    std::string path = managed::ToUTF8(name);
    Morva::Transform* found = Morva::Transform::FindActiveTransformWithPath(path.c_str());
    return WrapperAs<MorvaEngine::GameObject>(found != nullptr ? found->GetGameObjectPtr() : nullptr);
}

}  // namespace

// Passes the float on as a float, so the caller need not box it into an object. The options
// argument is not read.
void GameObject::SendMessage(System::String* methodName, float value, SendMessageOptions) {
    SendScriptMessage(Self(this), methodName, value);
}

// The kept variants hand the caller's KeptScriptMessage through by reference, so it must live at
// least as long as the call.
void GameObject::SendMessage(System::String* methodName, System::Object* value, KeptScriptMessage& kept) {
    SendScriptMessage(Self(this), methodName, value, kept);
}

void GameObject::SendMessage(System::String* methodName, float value, KeptScriptMessage& kept) {
    SendScriptMessage(Self(this), methodName, value, kept);
}

// Ties each managed internal call to its body and has to run before scripts make these calls. The
// SendMessage members taking a float or a kept message are ordinary C++ members and are not
// registered.
void RegisterGameObjectBindings() {
    RegisterICall<ICall::GameObject_GetComponent>(&GameObject_GetComponent);
    // GetComponent<T>'s array read answers as these bodies (and Component's) would.
    EnableComponentQueryShortcut(true);
    RegisterICall<ICall::GameObject_GetComponentByName>(&GameObject_GetComponentByName);
    RegisterICall<ICall::GameObject_set_isStatic>(&GameObject_set_isStatic);
    RegisterICall<ICall::GameObject_GetComponentsForListInternal>(&GameObject_GetComponentsForListInternal);
    RegisterICall<ICall::GameObject_GetComponentsInternal>(&GameObject_GetComponentsInternal);
    RegisterICall<ICall::GameObject_get_transform>(&GameObject_get_transform);
    RegisterICall<ICall::GameObject_get_layer>(&GameObject_get_layer);
    RegisterICall<ICall::GameObject_set_layer>(&GameObject_set_layer);
    RegisterICall<ICall::GameObject_SetActive>(&GameObject_SetActive);
    RegisterICall<ICall::GameObject_get_activeSelf>(&GameObject_get_activeSelf);
    RegisterICall<ICall::GameObject_get_activeInHierarchy>(&GameObject_get_activeInHierarchy);
    RegisterICall<ICall::GameObject_set_tag>(&GameObject_set_tag);
    RegisterICall<ICall::GameObject_FindGameObjectWithTag>(&GameObject_FindGameObjectWithTag);
    RegisterICall<ICall::GameObject_FindGameObjectsWithTag>(&GameObject_FindGameObjectsWithTag);
    RegisterICall<ICall::GameObject_SendMessage>(&GameObject_SendMessage);
    RegisterICall<ICall::GameObject_Internal_AddComponentWithType>(&GameObject_Internal_AddComponentWithType);
    RegisterICall<ICall::GameObject_Internal_CreateGameObject>(&GameObject_Internal_CreateGameObject);
    RegisterICall<ICall::GameObject_Find>(&GameObject_Find);
}

}  // namespace MorvaEngine
