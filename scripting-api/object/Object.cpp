/*
 * Implements the base handle for engine objects: comparing, cloning, destroying, finding and
 * naming them, mostly by passing the handle to an internal call. Equality, Equals and the alive
 * test share one comparison call, so the engine decides liveness and pointers are not compared
 * here. The last part describes the class to the managed runtime and registers it along with its
 * reference data and HideFlags.
 */
#include "scripting-api/object/Object.h"

#include <cstddef>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/InternalCallMarks.h"

namespace MorvaEngine {
namespace {
// Null is tested first because GetClass needs an object. Anything outside the engine's class tree,
// such as a string, becomes null, which the comparison then treats like a destroyed handle.
Object* AsEngineObject(System::Object* o) {
    return o != nullptr && o->GetClass()->IsSubclassOf(managed::ClassOf<Object>()) ? static_cast<Object*>(o) : nullptr;
}
}  // namespace

bool Object::Equals(System::Object* other) {
    return ICallCell<ICall::Object_CompareBaseObjectsInternal>::Invoke(this, AsEngineObject(other)) != 0;
}

System::String* Object::ToString() { return ICallCell<ICall::Object_ToString>::Invoke(this); }

// Inequality and the private CompareBaseObjects both route through here, so a change in this
// comparison reaches them too. Either side may be null.
bool Object::op_Equality(Object* x, Object* y) {
    return ICallCell<ICall::Object_CompareBaseObjectsInternal>::Invoke(x, y) != 0;
}

// Alive means not equal to null: for a live handle the comparison gives 0 and this returns true,
// for a null or destroyed one it gives nonzero and this returns false.
bool Object::op_Implicit(Object* exists) {
    return ICallCell<ICall::Object_CompareBaseObjectsInternal>::Invoke(exists, nullptr) == 0;
}

void Object::CheckNullArgument(System::Object* arg, const char* message) {
    // A reference test, not liveness: a destroyed object passes and fails in the internal call.
    if (arg == nullptr) managed::ThrowNew<System::ArgumentException>("%s", message);
}
// The form managed code sees. The message is converted only when the exception is raised, and it
// is passed as an argument to "%s" so that a percent sign in it is printed rather than read as a
// format. The converted text is a temporary that lives until the throwing call ends.
void Object::CheckNullArgument(System::Object* arg, System::String* message) {
    if (arg == nullptr) managed::ThrowNew<System::ArgumentException>("%s", managed::ToUTF8(message).c_str());
}

Object* Object::Instantiate(Object* original) {
    CheckNullArgument(original, "The thing you want to instantiate is null.");
    return ICallCell<ICall::Object_Internal_CloneSingle>::Invoke(original);
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation) {
    CheckNullArgument(original, "The prefab you want to instantiate is null.");
    return Internal_InstantiateSingle(original, position, rotation);
}

// The internal call takes position and rotation by address. They point at this function's own
// by-value parameters, so they are valid only while the call runs and the caller's values stay
// untouched.
Object* Object::Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot) {
    return ICallCell<ICall::Object_INTERNAL_CALL_Internal_InstantiateSingle>::Invoke(data, &pos, &rot);
}

void Object::Destroy(Object* obj, float t) { ICallCell<ICall::Object_Destroy>::Invoke(obj, t); }
void Object::DestroyObject(Object* obj, float t) { ICallCell<ICall::Object_DestroyObject>::Invoke(obj, t); }
void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets) {
    ICallCell<ICall::Object_DestroyImmediate>::Invoke(obj, int32_t(allowDestroyingAssets ? 1 : 0));
}

managed::ArrayBase* Object::FindObjectsOfType(System::Object* type) {
    return ICallCell<ICall::Object_FindObjectsOfType>::Invoke(type);
}

// Reads a slot of an array whose element type is known only at run time. The index check must come
// first, because the address is then worked out from the raw index and dereferenced; with 8-byte
// pointers, index 2 lies 16 bytes past the first element.
Object* Object::ElementAt(managed::ArrayBase* objects, int32_t index) {
    objects->CheckIndex(index);
    return *static_cast<Object**>(objects->ElementAddress(index, sizeof(Object*)));
}

// Builds the whole result array and keeps its first element, which by the search's order has the
// lowest instance ID: with matches 12 and 40 it returns 12. An empty result gives null, but a null
// array, the answer for a non-engine type, raises. The cost is that of the full search, even for
// one object.
Object* Object::FindObjectOfType(System::Object* type) {
    managed::ArrayBase* all = FindObjectsOfType(type);
    if (all == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return all->Length() > 0 ? ElementAt(all, 0) : nullptr;
}

void Object::DontDestroyOnLoad(Object* target) { ICallCell<ICall::Object_DontDestroyOnLoad>::Invoke(target); }

System::String* Object::get_name() { return ICallCell<ICall::Object_get_name>::Invoke(this); }
void Object::set_name(System::String* value) { ICallCell<ICall::Object_set_name>::Invoke(this, value); }
HideFlags Object::get_hideFlags() {
    return static_cast<HideFlags>(ICallCell<ICall::Object_get_hideFlags>::Invoke(this));
}
void Object::set_hideFlags(HideFlags value) {
    ICallCell<ICall::Object_set_hideFlags>::Invoke(this, static_cast<int32_t>(value));
}

// Lists what managed code can see of Object. Where a name has several C++ forms, the signature
// picks the one that is published.
MORVA_BIND(Object) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(m_MorvaRuntimeReferenceData, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(Equals, kVirtual);
    MORVA_METHOD(GetHashCode, kVirtual);
    // The attribute records in metadata that the body is an internal call; it does not change how
    // the method runs.
    MORVA_METHOD(ToString, kVirtual).Attribute<WrapperlessIcall>();
    MORVA_METHOD(CompareBaseObjects, kPrivateStatic);
    MORVA_METHOD(Internal_InstantiateSingle, kPrivateStatic);
    // Only the managed-string form is published; the const char* form serves the Instantiate
    // functions in this file.
    MORVA_OVERLOAD(CheckNullArgument, (void(System::Object*, System::String*)), kPrivateStatic);
    MORVA_METHOD(GetInstanceID);
    // SpecialName is how managed compilers recognise these methods as operators instead of
    // ordinary static methods.
    MORVA_METHOD(op_Equality, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(op_Inequality, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(op_Implicit, kStatic | MethodAttr::SpecialName);
    MORVA_OVERLOAD(Instantiate, (Object * (Object*)), kStatic);
    MORVA_OVERLOAD(Instantiate, (Object * (Object*, Vector3, Quaternion)), kStatic);
    MORVA_OVERLOAD(Destroy, (void(Object*, float)), kStatic).Attribute<WrapperlessIcall>();
    MORVA_OVERLOAD(Destroy, (void(Object*)), kStatic);
    MORVA_OVERLOAD(DestroyObject, (void(Object*, float)), kStatic).Attribute<WrapperlessIcall>();
    MORVA_OVERLOAD(DestroyObject, (void(Object*)), kStatic);
    MORVA_OVERLOAD(DestroyImmediate, (void(Object*, bool)), kStatic).Attribute<WrapperlessIcall>();
    MORVA_OVERLOAD(DestroyImmediate, (void(Object*)), kStatic);
    MORVA_OVERLOAD_OWN(FindObjectsOfType, (managed::ArrayBase * (System::Object*)), kStatic)
        .Attribute<WrapperlessIcall>();
    MORVA_METHOD(FindObjectOfType, kStatic);
    MORVA_METHOD(DontDestroyOnLoad, kStatic).Attribute<WrapperlessIcall>();
    MORVA_PROPERTY(name);
    MORVA_PROPERTY(hideFlags);
}

// Builds ReferenceData before registering Object, which has a field of that type. The offset of
// cachedPtr is counted from the start of a boxed object, so the header size is added to the C++
// offset: with a 16-byte header and a member at 8, the field is at 24.
void RegisterObjectApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    Class* referenceData = ValueTypeBuilder<ScriptingReferenceData>(engine, "MorvaEngine", "ReferenceData")
                               .Field<&ScriptingReferenceData::instanceID>("instanceID")
                               .GetClass();
    // The cached pointer is a native address: an IntPtr to managed code.
    referenceData->AddField(
        new Field("cachedPtr", FieldAttr::Public, referenceData, &ClassOf<void*>,
                  static_cast<int32_t>(kObjectHeaderSize + offsetof(ScriptingReferenceData, cachedPtr)), nullptr));
    // HideFlags precedes Object in the list, as Object's hideFlags property is of that type.
    managed::ClassList<HideFlags, Object>::Register(engine);
}

}  // namespace MorvaEngine
