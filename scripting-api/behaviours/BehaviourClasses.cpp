/*
 * Implements the script-facing methods of behaviours, scriptable objects and coroutine handles,
 * and describes their classes to the managed runtime. Most methods do no work of their own: they
 * pass the object and its arguments to the ICallCell of the matching internal call. SetupCoroutine
 * differs, as it finds a method by name, fits at most one argument to it and invokes it. The
 * MORVA_BIND blocks list the members scripts can see, and RegisterBehaviourApiClasses puts the
 * classes into the engine image.
 */
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/AttributeHelperEngine.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"

namespace MorvaEngine {

// --- Behaviour ---

bool Behaviour::get_enabled() { return ICallCell<ICall::Behaviour_get_enabled>::Invoke(this) != 0; }
// Booleans cross the internal call boundary as int32_t, so setters widen them and getters compare
// the result with 0.
void Behaviour::set_enabled(bool value) { ICallCell<ICall::Behaviour_set_enabled>::Invoke(this, int32_t(value)); }
bool Behaviour::get_isActiveAndEnabled() {
    return ICallCell<ICall::Behaviour_get_isActiveAndEnabled>::Invoke(this) != 0;
}

// --- MonoBehaviour ---

void MonoBehaviour::Ctor() { ICallCell<ICall::MonoBehaviour_ctor>::Invoke(this); }

void MonoBehaviour::Invoke(System::String* methodName, float time) {
    ICallCell<ICall::MonoBehaviour_Invoke>::Invoke(this, methodName, time);
}
void MonoBehaviour::InvokeRepeating(System::String* methodName, float time, float repeatRate) {
    ICallCell<ICall::MonoBehaviour_InvokeRepeating>::Invoke(this, methodName, time, repeatRate);
}
// The overload without a name cancels everything through Internal_CancelInvokeAll, which is also
// bound as a method in its own right.
void MonoBehaviour::CancelInvoke() { Internal_CancelInvokeAll(); }
void MonoBehaviour::Internal_CancelInvokeAll() {
    ICallCell<ICall::MonoBehaviour_Internal_CancelInvokeAll>::Invoke(this);
}
void MonoBehaviour::CancelInvoke(System::String* methodName) {
    ICallCell<ICall::MonoBehaviour_CancelInvoke>::Invoke(this, methodName);
}

// The StartCoroutine overload taking an enumerator is an inline forward to this method, so both
// spellings make the same internal call.
Coroutine* MonoBehaviour::StartCoroutine_Auto(System::Collections::IEnumerator* routine) {
    return ICallCell<ICall::MonoBehaviour_StartCoroutine_Auto>::Invoke(this, routine);
}
// The overload with only a name arrives here with a null value, which stands for no argument.
Coroutine* MonoBehaviour::StartCoroutine(System::String* methodName, System::Object* value) {
    return ICallCell<ICall::MonoBehaviour_StartCoroutine>::Invoke(this, methodName, value);
}
void MonoBehaviour::StopCoroutine(System::String* methodName) {
    ICallCell<ICall::MonoBehaviour_StopCoroutine>::Invoke(this, methodName);
}
// StopCoroutine has three overloads. The enumerator one forwards here, the Coroutine one to
// StopCoroutine_Auto, and the name one makes its own internal call.
void MonoBehaviour::StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine) {
    ICallCell<ICall::MonoBehaviour_StopCoroutineViaEnumerator_Auto>::Invoke(this, routine);
}
void MonoBehaviour::StopCoroutine_Auto(Coroutine* routine) {
    ICallCell<ICall::MonoBehaviour_StopCoroutine_Auto>::Invoke(this, routine);
}
void MonoBehaviour::StopAllCoroutines() { ICallCell<ICall::MonoBehaviour_StopAllCoroutines>::Invoke(this); }
void MonoBehaviour::set_useGUILayout(bool value) {
    ICallCell<ICall::MonoBehaviour_set_useGUILayout>::Invoke(this, int32_t(value));
}
void MonoBehaviour::print(System::Object* message) { Debug::Log(message); }

// --- ScriptableObject ---

ScriptableObject* ScriptableObject::CreateInstance(System::String* className) {
    return ICallCell<ICall::ScriptableObject_CreateInstance>::Invoke(className);
}
// Shares one path with the template CreateInstance<T>(), which also ends in
// CreateInstanceFromType.
ScriptableObject* ScriptableObject::CreateInstance(System::Type* type) { return CreateInstanceFromType(type); }
ScriptableObject* ScriptableObject::CreateInstanceFromType(System::Type* type) {
    return ICallCell<ICall::ScriptableObject_CreateInstanceFromType>::Invoke(type);
}
// Ctor passes the object under construction here, so this runs for each object whose constructor
// chain reaches ScriptableObject::Ctor.
void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self) {
    ICallCell<ICall::ScriptableObject_Internal_CreateScriptableObject>::Invoke(self);
}
// Turns the class of T into the type object that CreateInstance takes, on behalf of the template
// in the header.
System::Type* ScriptableObject::TypeOfClassForCreate(managed::Class* klass) { return managed::TypeOfClass(klass); }

// --- Coroutines ---

void Coroutine::ReleaseCoroutine() { ICallCell<ICall::Coroutine_ReleaseCoroutine>::Invoke(this); }
void Coroutine::Finalize() { ReleaseCoroutine(); }

namespace {

// The values are sums of .NET BindingFlags: 256 + 32 + 16 + 4 = 308 here, and 256 + 32 + 16 + 8 =
// 312 for static methods. The two differ only in the Instance and Static bits.
constexpr int32_t kBindingInstance = 308;  // InvokeMethod | Public | NonPublic | Instance
constexpr int32_t kBindingStatic = 312;    // InvokeMethod | Public | NonPublic | Static

// Type.InvokeMember under the default binder: the method of that name taking the given arguments,
// a boxed argument unboxed for a value parameter; an argument that fits no parameter is no match.
System::Object* InvokeMemberByName(managed::Class* klass, System::Object* target, System::String* name,
                                   System::Object* variable, int32_t bindingFlags) {
    const std::string methodName = managed::ToUTF8(name);
    // A null variable means no argument, so the search is for a parameterless method. A null can
    // therefore not be passed on as an argument value.
    const int count = variable != nullptr ? 1 : 0;
    // The flags serve only to choose between static and instance methods; a value other than
    // kBindingStatic selects instance methods.
    const uint32_t filter =
        bindingFlags == kBindingStatic ? managed::MethodFilter::SkipInstance : managed::MethodFilter::SkipStatic;
    const managed::Method* method = managed::FindMethod(klass, methodName, count, filter);
    managed::ArgumentList args;
    if (method != nullptr && variable != nullptr) {
        managed::Class* parameter = method->GetParamType(0);
        if (parameter != nullptr && parameter->IsValueType()) {
            // A value parameter needs a box of exactly its own class, with no numeric widening: a
            // boxed Int32 does not fit a Single parameter and ends in the MissingMethodException
            // below. On a match, the address of the value inside the box is passed.
            if (variable->GetClass() == parameter)
                args.AddStruct(managed::UnboxAddress(variable));
            else
                method = nullptr;
        } else if (parameter == nullptr || managed::IsInstanceOfClass(variable, parameter)) {
            // Reached when the object is an instance of the parameter's class, or when the
            // parameter class is null and there is nothing to test against.
            args.AddObject(variable);
        } else {
            method = nullptr;
        }
    }
    // A name that was not found and an argument that did not fit both arrive here as a null
    // method, so callers see one kind of exception for either.
    if (method == nullptr)
        managed::ThrowNew<System::MissingMethodException>("Method not found: '%s.%s'.", klass->GetFullName().c_str(),
                                                          methodName.c_str());
    // An exception from the script method is caught in this variable and thrown again from here,
    // so the result is returned only when the call completed.
    System::Exception* thrown = nullptr;
    System::Object* result = managed::Invoke(method, target, args, &thrown);
    if (thrown != nullptr) managed::Throw(thrown);
    return result;
}

}  // namespace

System::Object* SetupCoroutine::InvokeMember(System::Object* behaviour, System::String* name,
                                             System::Object* variable) {
    // The test has to come first, because the class to search is read from the object itself.
    if (behaviour == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return InvokeMemberByName(behaviour->GetClass(), behaviour, name, variable, kBindingInstance);
}

System::Object* SetupCoroutine::InvokeStatic(System::Type* klass, System::String* name, System::Object* variable) {
    // A null type object and one without a managed class are treated alike and raise the same
    // exception.
    managed::Class* type = klass != nullptr ? managed::ClassFromTypeObject(klass) : nullptr;
    if (type == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // Static methods have no target object, hence the null.
    return InvokeMemberByName(type, nullptr, name, variable, kBindingStatic);
}

MORVA_BIND(Behaviour) {
    MORVA_PROPERTY(enabled);
    MORVA_GETTER(isActiveAndEnabled);
}

// Overloaded methods need MORVA_OVERLOAD with the full signature, since the name alone does not
// identify one C++ member. The access given here is what the managed side is told and may be
// narrower than in C++: StopCoroutine_Auto is public in the header but bound as private.
MORVA_BIND(MonoBehaviour) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kPublic = MethodAttr::Public;
    using IEnumerator = System::Collections::IEnumerator;
    // The C++ method is called Ctor, while the managed runtime knows constructors as ".ctor", so
    // the name is given separately.
    MORVA_METHOD_AS(Ctor, ".ctor", kCtor);
    MORVA_METHOD(Invoke, kPublic);
    MORVA_METHOD(InvokeRepeating, kPublic);
    MORVA_OVERLOAD(CancelInvoke, (void()), kPublic);
    MORVA_OVERLOAD(CancelInvoke, (void(System::String*)), kPublic);
    MORVA_METHOD(Internal_CancelInvokeAll, kPrivate);
    MORVA_OVERLOAD(StartCoroutine, (Coroutine * (IEnumerator*)), kPublic);
    MORVA_OVERLOAD(StartCoroutine, (Coroutine * (System::String*, System::Object*)), kPublic);
    MORVA_OVERLOAD(StartCoroutine, (Coroutine * (System::String*)), kPublic);
    MORVA_METHOD(StartCoroutine_Auto, kPublic);
    MORVA_OVERLOAD(StopCoroutine, (void(System::String*)), kPublic);
    MORVA_OVERLOAD(StopCoroutine, (void(IEnumerator*)), kPublic);
    MORVA_OVERLOAD(StopCoroutine, (void(Coroutine*)), kPublic);
    MORVA_METHOD(StopCoroutineViaEnumerator_Auto, kPrivate);
    MORVA_METHOD(StopCoroutine_Auto, kPrivate);
    MORVA_METHOD(StopAllCoroutines, kPublic);
    MORVA_METHOD(set_useGUILayout, kPublic | MethodAttr::SpecialName);
    MORVA_METHOD(print, kStatic);
}

MORVA_BIND(ScriptableObject) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    MORVA_METHOD_AS(Ctor, ".ctor", kCtor);
    MORVA_OVERLOAD(CreateInstance, (ScriptableObject * (System::String*)), kStatic);
    MORVA_OVERLOAD(CreateInstance, (ScriptableObject * (System::Type*)), kStatic);
    MORVA_METHOD(CreateInstanceFromType, MethodAttr::Private | MethodAttr::Static);
    // Bound as private static, so it takes the object as an ordinary parameter instead of being
    // called on it.
    MORVA_METHOD(Internal_CreateScriptableObject, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(YieldInstruction) {}

MORVA_BIND(WaitForSeconds) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // The delay is bound as a field and not only set through the constructor, because the native
    // scheduler reads it from the object.
    MORVA_FIELD(m_Seconds, FieldAttr::Assembly);
    MORVA_METHOD_AS(Ctor, ".ctor", kCtor);
}

MORVA_BIND(WaitForFixedUpdate) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
}

MORVA_BIND(WaitForEndOfFrame) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
}

MORVA_BIND(Coroutine) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Holds the native record's address as an integer, so the garbage collector does not follow
    // it; the record is released through ReleaseCoroutine.
    MORVA_FIELD(m_Ptr, FieldAttr::Assembly);
    MORVA_METHOD(ReleaseCoroutine, kPrivate);
}

MORVA_BIND(SetupCoroutine) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(InvokeMember, kStatic);
    MORVA_METHOD(InvokeStatic, kStatic);
}

// Within the list each base class stands before the classes derived from it. AttributeHelperEngine
// has its own registration function and is added last.
void RegisterBehaviourApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    managed::ClassList<Behaviour, MonoBehaviour, ScriptableObject, YieldInstruction, WaitForSeconds, WaitForFixedUpdate,
                       WaitForEndOfFrame, Coroutine, SetupCoroutine>::Register(engine);
    RegisterAttributeHelperEngineClass();
}

}  // namespace MorvaEngine
