/*
 * Turns saved and runtime listeners into callable objects, runs them when an event is invoked, and
 * registers the event classes with the managed type system. An invoke on MorvaEventBase first
 * rebuilds the persistent calls if they are marked dirty: the call group walks its saved entries,
 * each usable entry asks the event to find its method by name, and the resulting call object goes
 * into the event's InvokableCallList. That list then runs the persistent calls ahead of the
 * runtime ones. Lookups of generic definitions read a table that RegisterEventClasses fills, so
 * registration has to come first.
 */
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/WeakReference.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/events/TrackedReference.h"
#include "scripting-api/serialization/SerializationCallbackReceiver.h"

namespace MorvaEngine::Events {

namespace {
using managed::Class;
using managed::Method;

[[noreturn]] void ThrowNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
// Hands the pointer back so that the check can sit inside an expression, as in
// NonNullArgument(m_Arguments)->m_IntArgument. A null becomes a managed NullReferenceException
// instead of a native null access.
template <class T>
T* NonNullArgument(T* p) {
    if (p == nullptr) ThrowNullReference();
    return p;
}

// Null and empty strings give the same result, so callers that must tell them apart have to test
// the pointer first.
std::string EventText(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }
bool IsNullOrEmpty(System::String* s) { return s == nullptr || s->Length() == 0; }

// The method must be non-null and belong to a class, because both names are read for the message.
[[noreturn]] void ThrowNotBindable(const Method* method, const char* why) {
    managed::ThrowNew<System::ArgumentException>("Cannot bind a listener to %s::%s: %s",
                                                 method->GetClass()->GetFullName().c_str(), method->GetName().c_str(),
                                                 why);
}

// A delegate made from a member function keeps the member pointer as its identity; one made from
// a lambda is identified by its closure, one from a plain function has no closure.
bool IsMemberDelegate(const System::Delegate* d) {
    return d->closure_ != nullptr && d->identity_[0] != reinterpret_cast<uintptr_t>(d->closure_);
}

// Indexed by GenericKind and then by the number of type parameters, 0 to 4. Slots stay null until
// registration, and the CachedInvokableCall row gets column 1 alone.
Class* g_definitions[4][5] = {};
}  // namespace

namespace detail {
// An arity of 5 or more is turned into null before the table is read, so it takes the same fatal
// path as an empty slot. CachedInvokableCall with arity 2, for instance, ends there because that
// slot is never filled.
Class* EventsGenericDefinition(GenericKind kind, size_t arity) {
    Class* k = arity < 5 ? g_definitions[static_cast<int>(kind)][arity] : nullptr;
    if (k == nullptr) FatalUnregisteredTypeArgument("event generic definition");
    return k;
}

void FatalUnregisteredTypeArgument(const char* what) { managed::FatalUnregisteredClass(what); }

// Checks that a reflected method can serve as a listener for the given parameter classes and
// throws an ArgumentException at the first mismatch. Target and method must be non-null, and
// params must hold count entries; it may be null when count is 0.
void CheckBindable(System::Object* target, const Method* method, Class* const* params, int count) {
    if (method->IsStatic()) ThrowNotBindable(method, "the method is static");
    if (method->IsGenericDefinition()) ThrowNotBindable(method, "the method is a generic definition");
    if (!target->GetClass()->IsSubclassOf(method->GetClass())) {
        ThrowNotBindable(method, "the target is not an instance of the method's class");
    }
    // A null return type stands for void here.
    if (method->GetReturnType() != nullptr) ThrowNotBindable(method, "the method returns a value");
    // This has to precede the loop, which uses count to index the method's own parameters.
    if (method->GetParamCount() != count) ThrowNotBindable(method, "the parameter count differs");
    Class* systemObject = managed::ClassOf<System::Object>();
    for (int i = 0; i < count; ++i) {
        Class* declared = method->GetParamType(i);
        Class* given = params[i];
        bool ok = declared != nullptr && given != nullptr && !method->GetParam(i).byRef;
        // Value types must match exactly, so an int32_t argument does not bind to a float
        // parameter. Reference types may widen: a System::String argument binds to a parameter
        // declared as System::Object.
        if (ok && given->IsValueType()) {
            ok = declared == given;
        } else if (ok) {
            ok = !declared->IsValueType() && (declared == systemObject || given->IsSubclassOf(declared));
        }
        if (!ok) ThrowNotBindable(method, "the parameter types differ");
    }
}

void ThrowWrongArgumentCount(int expected) {
    managed::ThrowNew<System::ArgumentException>("Passed argument 'args' is invalid size. Expected size is %d",
                                                 expected);
}

void ThrowNullArgumentValue() { ThrowNullReference(); }

System::String* AssemblyQualifiedName(Class* k) {
    if (k == nullptr) return nullptr;
    std::string assembly = k->GetImage() != nullptr ? k->GetImage()->GetAssemblyName() : std::string();
    return System::String::New(k->GetFullName() + ", " + assembly +
                               ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Calls

BaseInvokableCall::BaseInvokableCall(System::Object* target, const Method* function) {
    // Validates without storing anything. As a base constructor it runs before the members and
    // body of a derived call are set up, so a null argument throws before any of that work.
    if (target == nullptr) managed::ThrowArgumentNull("target");
    if (function == nullptr) managed::ThrowArgumentNull("function");
}

// A delegate with a target may always run. Without one, a managed method has to be static, and a
// native delegate must not be made from a member function, since that would need the object that
// is absent.
bool BaseInvokableCall::AllowInvoke(System::Delegate* d) {
    NonNullArgument(d);
    if (d->get_Target() != nullptr) return true;
    if (const Method* m = d->GetMethod()) return m->IsStatic();
    // Lambdas and plain functions have no target and behave as static methods.
    return !IsMemberDelegate(d);
}

void BaseInvokableCall::ThrowOnInvalidArg(System::Object* arg, Class* expected) {
    // Null passes whatever class is expected, even a value type, so a caller that unboxes the
    // argument has to deal with null itself.
    if (arg == nullptr || expected == nullptr) return;
    if (expected == managed::ClassOf<System::Object>() || arg->GetClass()->IsSubclassOf(expected)) return;
    managed::ThrowNew<System::ArgumentException>("Passed argument 'args[0]' is of the wrong type. Type:%s Expected:%s",
                                                 arg->GetClass()->GetFullName().c_str(),
                                                 expected->GetFullName().c_str());
}

// Tells whether two delegates stand for the same listener, even if they are separate objects. The
// target is compared by address, and a null on either delegate counts as no match.
bool BaseInvokableCall::DelegateMatches(System::Delegate* d, System::Object* targetObj, System::Delegate* method) {
    if (d == nullptr || method == nullptr || d->get_Target() != targetObj) return false;
    // If just one side has a managed method, the comparison is between null and non-null and
    // fails. The identity words below are therefore compared when neither side has one.
    if (d->GetMethod() != nullptr || method->GetMethod() != nullptr) return d->GetMethod() == method->GetMethod();
    return d->identity_[0] == method->identity_[0] && d->identity_[1] == method->identity_[1] &&
           d->call_ == method->call_;
}

// ---------------------------------------------------------------------------------------------
// Persistent calls

Class* ObjectArgumentClass(ArgumentCache* arguments) {
    // Both the method search and GetObjectCall take the declared class from here, so the parameter
    // type searched for and the class the saved object is tested against agree. A missing cache,
    // an empty name or an unusable class all fall back to the engine's Object class.
    Class* fallback = managed::ClassOf<MorvaEngine::Object>();
    if (arguments == nullptr || IsNullOrEmpty(arguments->m_ObjectArgumentAssemblyTypeName)) return fallback;
    // Registry lookup only; a value type cannot hold an engine-object argument.
    Class* k = managed::FindClassByTypeName(EventText(arguments->m_ObjectArgumentAssemblyTypeName));
    if (k == nullptr || k->IsValueType() || k->IsGenericDefinition()) return fallback;
    return k;
}

PersistentCall::PersistentCall() : m_Arguments(managed::New<ArgumentCache>()) {}

// PersistentCallGroup::Initialize tests this before it resolves anything. GetValidMethodInfo
// throws on a null listener or a null name, so without the test one half-filled entry would abort
// the rebuild for the whole event.
bool PersistentCall::IsValid() { return static_cast<bool>(m_Target) && !IsNullOrEmpty(m_MethodName); }

// Returns null when there is nothing to call: the entry is off, there is no event, or no method
// fits. Initialize then leaves the entry out without an error.
BaseInvokableCall* PersistentCall::GetRuntimeCall(MorvaEventBase* theEvent) {
    if (m_CallState == MorvaEventCallState::Off || theEvent == nullptr) return nullptr;
    // The search uses the entry's mode, so the method found already takes the parameters that the
    // matching case below supplies.
    const Method* method = theEvent->FindMethod(this);
    if (method == nullptr) return nullptr;
    MorvaEngine::Object* target = m_Target.Get();
    switch (m_Mode) {
        // The event builds this call itself, because its parameters come from the event's own
        // signature. The other cases take either no argument or one value read from the saved
        // cache at this point.
        case PersistentListenerMode::EventDefined:
            return theEvent->GetDelegate(target, method);
        case PersistentListenerMode::Void:
            return managed::New<InvokableCall<>>(target, method);
        case PersistentListenerMode::Object:
            return GetObjectCall(target, method, m_Arguments);
        case PersistentListenerMode::Int:
            return managed::New<CachedInvokableCall<int32_t>>(target, method,
                                                              NonNullArgument(m_Arguments)->m_IntArgument);
        case PersistentListenerMode::Float:
            return managed::New<CachedInvokableCall<float>>(target, method,
                                                            NonNullArgument(m_Arguments)->m_FloatArgument);
        case PersistentListenerMode::String:
            return managed::New<CachedInvokableCall<System::String*>>(target, method,
                                                                      NonNullArgument(m_Arguments)->m_StringArgument);
        case PersistentListenerMode::Bool:
            return managed::New<CachedInvokableCall<bool>>(target, method,
                                                           NonNullArgument(m_Arguments)->m_BoolArgument);
    }
    return nullptr;
}

BaseInvokableCall* PersistentCall::GetObjectCall(MorvaEngine::Object* target, const Method* method,
                                                 ArgumentCache* arguments) {
    // ObjectArgumentClass accepts a null cache, but the next statement reads from it, so null has
    // to be rejected here.
    Class* argumentClass = ObjectArgumentClass(NonNullArgument(arguments));
    MorvaEngine::Object* value = arguments->m_ObjectArgument;
    // Anything the declared class does not accept goes as null, a destroyed object included: the
    // method would otherwise receive an object of another class.
    if (value != nullptr && !value->GetClass()->IsSubclassOf(argumentClass)) value = nullptr;
    return managed::New<CachedInvokableCall<MorvaEngine::Object*>>(target, method, value, argumentClass);
}

PersistentCallGroup::PersistentCallGroup() : m_Calls(managed::New<managed::List<PersistentCall*>>()) {}

void PersistentCallGroup::Initialize(InvokableCallList* invokableList, MorvaEventBase* theEvent) {
    // The field is checked before use because the loop below would otherwise call Count on a null
    // list.
    managed::List<PersistentCall*>* calls = NonNullArgument(m_Calls);
    for (int32_t i = 0; i < calls->Count(); ++i) {
        // A null entry throws and ends the rebuild midway, whereas an entry that is invalid or
        // finds no method is passed over. List order is kept, so listeners run in the order in
        // which they were saved.
        PersistentCall* call = NonNullArgument((*calls)[i]);
        if (!call->IsValid()) continue;
        if (BaseInvokableCall* runtimeCall = call->GetRuntimeCall(theEvent)) {
            invokableList->AddPersistentInvokableCall(runtimeCall);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Call list and events

InvokableCallList::InvokableCallList()
    : m_PersistentCalls(managed::New<managed::List<BaseInvokableCall*>>()),
      m_RuntimeCalls(managed::New<managed::List<BaseInvokableCall*>>()),
      m_ExecutingCalls(managed::New<managed::List<BaseInvokableCall*>>()) {}

// Touches the runtime listeners alone; persistent calls stay. All matching entries go at once, so
// a listener added twice is gone after one removal. An invoke already in progress works on its own
// copy and still reaches the removed call.
void InvokableCallList::RemoveListener(System::Object* targetObj, System::Delegate* method) {
    m_RuntimeCalls->RemoveAll(
        [&](BaseInvokableCall* call) { return call != nullptr && call->Find(targetObj, method); });
}

// The executing list works as a stack shared by nested invokes. With three calls, the outer invoke
// owns entries 0 to 2; if a listener invokes the same event again, the inner one has start 3 and
// end 6, and cuts the list back to 3 before the outer one goes on.
void InvokableCallList::Invoke(managed::Array<System::Object*>* parameters) {
    managed::List<BaseInvokableCall*>* executing = m_ExecutingCalls;
    const int32_t start = executing->Count();
    auto trim = [executing, start] {
        // The test covers a failure before anything was appended, when there is nothing to cut
        // off.
        if (executing->Count() > start) executing->RemoveRange(start, executing->Count() - start);
    };
    try {
        // Copying the calls first lets a listener add or remove listeners without disturbing this
        // pass; such changes take effect from the next invoke.
        executing->AddRange(m_PersistentCalls);
        executing->AddRange(m_RuntimeCalls);
        // Fixed before the first call, since nested invokes append behind this point and their
        // entries are not part of this pass.
        const int32_t end = executing->Count();
        // The entry is fetched by index on each round because a nested invoke may grow the list
        // and move its storage, which would break a held iterator or reference.
        for (int32_t i = start; i < end; ++i) NonNullArgument((*executing)[i])->Invoke(parameters);
    } catch (...) {
        // An exception skips the remaining listeners. The copied entries still have to be cut off,
        // or they would stay in the list and keep their calls referenced.
        trim();
        throw;
    }
    trim();
}

MorvaEventBase::MorvaEventBase()
    : m_Calls(managed::New<InvokableCallList>()),
      m_PersistentCalls(managed::New<PersistentCallGroup>()),
      m_TypeName(detail::AssemblyQualifiedName(GetClass())) {}

// Loaded data may have replaced the saved calls, so the calls built from the old data are dropped.
// The type name is computed afresh from the actual class and overwrites whatever was loaded.
void MorvaEventBase::OnAfterDeserialize() {
    DirtyPersistentCalls();
    m_TypeName = detail::AssemblyQualifiedName(GetClass());
}

// Drops the built calls at once but leaves resolving to the next invoke, so several changes in a
// row cost a single rebuild.
void MorvaEventBase::DirtyPersistentCalls() {
    m_Calls->ClearPersistent();
    m_CallsDirty = true;
}

void MorvaEventBase::RebuildPersistentCallsIfNeeded() {
    // Keeps the search by method name out of ordinary invokes; it runs again once the calls have
    // been marked dirty.
    if (!m_CallsDirty) return;
    // A rebuild cut short by an exception stays dirty; starting empty keeps it from adding the
    // calls it had already resolved a second time.
    m_Calls->ClearPersistent();
    NonNullArgument(m_PersistentCalls)->Initialize(m_Calls, this);
    // Cleared last, so that a rebuild that throws is tried again at the next invoke.
    m_CallsDirty = false;
}

void MorvaEventBase::Invoke(managed::Array<System::Object*>* parameters) {
    // Counts the invokes of this event that are in progress: 1 for the outer one, 2 while a
    // listener invokes it again. The destructor takes the count back when an exception leaves the
    // function as well.
    struct Depth {
        int32_t& depth;
        explicit Depth(int32_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_InvokeDepth);
    // Must come before the list is run, because marking the event dirty has emptied its persistent
    // calls.
    RebuildPersistentCallsIfNeeded();
    m_Calls->Invoke(parameters);
}

const Method* MorvaEventBase::FindMethod(PersistentCall* call) {
    NonNullArgument(call);
    // The object argument's class is worked out for any mode, but the overload uses it in Object
    // mode alone.
    return FindMethod(call->m_MethodName, call->m_Target.Get(), call->m_Mode, ObjectArgumentClass(call->m_Arguments));
}

// Translates the mode into the parameter list to search for. Int mode, for example, looks for a
// method with exactly one int32_t parameter, while EventDefined leaves the signature to
// FindMethod_Impl.
const Method* MorvaEventBase::FindMethod(System::String* name, System::Object* listener, PersistentListenerMode mode,
                                         Class* argumentType) {
    Class* type = nullptr;
    switch (mode) {
        case PersistentListenerMode::EventDefined:
            return FindMethod_Impl(name, listener);
        case PersistentListenerMode::Void:
            // With a count of 0 the null type array is never read.
            return GetValidMethodInfo(listener, name, nullptr, 0);
        case PersistentListenerMode::Object:
            type = argumentType != nullptr ? argumentType : managed::ClassOf<MorvaEngine::Object>();
            break;
        case PersistentListenerMode::Int:
            type = managed::ClassOf<int32_t>();
            break;
        case PersistentListenerMode::Float:
            type = managed::ClassOf<float>();
            break;
        case PersistentListenerMode::String:
            type = managed::ClassOf<System::String>();
            break;
        case PersistentListenerMode::Bool:
            type = managed::ClassOf<bool>();
            break;
        // The mode comes from a serialized field and may hold a number outside the enum; such an
        // entry finds no method and is skipped.
        default:
            return nullptr;
    }
    // The address of the local serves as an array of one class, which is enough because it is used
    // during this call.
    return GetValidMethodInfo(listener, name, &type, 1);
}

System::String* MorvaEventBase::ToString() {
    std::string text = EventText(System::Object::ToString());
    text += ' ';
    text += GetClass() != nullptr ? GetClass()->GetFullName() : std::string();
    return System::String::New(text);
}

namespace {
// Applies nearly the same matching rules as CheckBindable but answers false instead of throwing,
// so that the search can go on to another overload.
bool TakesArguments(const Method* m, Class* const* types, int count) {
    if (m->GetParamCount() != count) return false;
    Class* systemObject = managed::ClassOf<System::Object>();
    for (int i = 0; i < count; ++i) {
        Class* declared = m->GetParamType(i);
        Class* given = types[i];
        if (declared == nullptr || given == nullptr || m->GetParam(i).byRef) return false;
        if (declared != given) {
            // The default binder's reference widening; values match only their own class.
            if (given->IsValueType() || declared->IsValueType()) return false;
            // System::Object is compared on its own so that it accepts any reference class without
            // relying on the subclass test.
            if (declared != systemObject && !given->IsSubclassOf(declared)) return false;
        }
        if (declared->IsPrimitive() != given->IsPrimitive()) return false;
    }
    return true;
}
}  // namespace

const Method* MorvaEventBase::GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                 Class* const* argumentTypes, int count) {
    // Null listeners and null names throw, while a name that matches nothing gives a null result.
    NonNullArgument(obj);
    if (functionName == nullptr) managed::ThrowArgumentNull("name");
    const std::string name = functionName->ToUTF8();
    Class* systemObject = managed::ClassOf<System::Object>();
    Class* callable = managed::ClassOf<EventCallable>();
    // Walks from the listener's own class up to its bases, so a method in a derived class wins
    // over one of the same name and fitting parameters further up. It stops before System::Object,
    // whose methods can therefore not be named by saved data.
    for (Class* k = obj->GetClass(); k != nullptr && k != systemObject; k = k->GetParent()) {
        for (const Method* m : k->GetMethods()) {
            // The name must match exactly, including case. Several methods may share it, so a
            // mismatch in parameters moves on to the next one.
            if (m->IsStatic() || m->IsGenericDefinition() || m->GetName() != name) continue;
            // Serialized data names only methods registered for it.
            if (callable == nullptr || !m->HasAttribute(callable)) continue;
            if (TakesArguments(m, argumentTypes, count)) return m;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registration

namespace {
// Creates an open generic class by hand, with no members bound to it. The definition flag matters
// later: ObjectArgumentClass refuses such a class as an argument type. The class must stay alive
// after this returns, since both the image and g_definitions keep the pointer.
Class* Definition(managed::Image* image, const char* name, Class* parent, uint32_t flags) {
    auto* k = new Class(image, "MorvaEngine.Events", name, managed::ClassKind::Reference, parent);
    k->SetGenericDefinition(true);
    k->SetTypeCode(managed::TypeCode::Class);
    k->SetFlags(flags);
    managed::AddClassToImage(image, k);
    return k;
}

}  // namespace

// Has no members because it is a marker: GetValidMethodInfo accepts just the methods that carry it
// as an attribute.
MORVA_BIND(EventCallable) {}

// Holds one saved value for each mode that passes a fixed argument. The FormerlySerializedAs names
// are other keys under which saved data may store a field, so removing or misspelling one would
// lose values saved under it.
MORVA_BIND(ArgumentCache) {
    using namespace managed;
    using Serialization::FormerlySerializedAsAttribute;
    const uint32_t serializable = TypeAttr::Public | TypeAttr::Serializable;
    const uint32_t kept = FieldAttr::Private;
    b.ClassFlags(serializable);
    MORVA_FIELD(m_ObjectArgument, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("objectArgument");
    MORVA_FIELD(m_ObjectArgumentAssemblyTypeName, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("objectArgumentAssemblyTypeName");
    MORVA_FIELD(m_IntArgument, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("intArgument");
    MORVA_FIELD(m_FloatArgument, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("floatArgument");
    MORVA_FIELD(m_StringArgument, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("stringArgument");
    MORVA_FIELD(m_BoolArgument, kept).Attribute<SerializeField>();
    MORVA_GETTER(morvaObjectArgument);
    MORVA_GETTER(morvaObjectArgumentAssemblyTypeName);
    MORVA_GETTER(intArgument);
    MORVA_GETTER(floatArgument);
    MORVA_GETTER(stringArgument);
    MORVA_GETTER(boolArgument);
}

MORVA_BIND(PersistentCall) {
    using namespace managed;
    using Serialization::FormerlySerializedAsAttribute;
    const uint32_t serializable = TypeAttr::Public | TypeAttr::Serializable;
    const uint32_t kept = FieldAttr::Private;
    b.ClassFlags(serializable);
    MORVA_FIELD(m_Target, kept).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("instance");
    MORVA_FIELD(m_MethodName, kept).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("methodName");
    MORVA_FIELD(m_Mode, kept).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mode");
    MORVA_FIELD(m_Arguments, kept).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("arguments");
    // Two former names lead to this field, so data saved under either of them has to keep its
    // meaning when the enum changes.
    MORVA_FIELD(m_CallState, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_Enabled")
        .Attribute<FormerlySerializedAsAttribute>("enabled");
    MORVA_GETTER(target);
    MORVA_GETTER(methodName);
    MORVA_GETTER(mode);
    MORVA_GETTER(arguments);
    MORVA_METHOD(IsValid);
}

MORVA_BIND(PersistentCallGroup) {
    using namespace managed;
    using Serialization::FormerlySerializedAsAttribute;
    const uint32_t serializable = TypeAttr::Public | TypeAttr::Serializable;
    const uint32_t kept = FieldAttr::Private;
    b.ClassFlags(serializable);
    MORVA_FIELD(m_Calls, kept).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Listeners");
}

// Binds no fields; it has to exist as a class because the generic call definitions name it as
// their parent.
MORVA_BIND(BaseInvokableCall) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Abstract);
}

// None of these lists is marked SerializeField. The persistent list is rebuilt from the saved
// PersistentCallGroup, and the other two are filled while the program runs.
MORVA_BIND(InvokableCallList) {
    using namespace managed;
    const uint32_t kept = FieldAttr::Private;
    b.ClassFlags(0);
    MORVA_FIELD(m_PersistentCalls, kept);
    MORVA_FIELD(m_RuntimeCalls, kept);
    MORVA_FIELD(m_ExecutingCalls, kept);
}

MORVA_BIND(MorvaEventBase) {
    using namespace managed;
    using Serialization::FormerlySerializedAsAttribute;
    const uint32_t serializable = TypeAttr::Public | TypeAttr::Serializable;
    const uint32_t kept = FieldAttr::Private;
    b.ClassFlags(serializable | TypeAttr::Abstract);
    b.Interface<ISerializationCallbackReceiver>();
    // The built calls and the dirty flag are bound without SerializeField, since they can be
    // derived again from m_PersistentCalls, which is saved.
    MORVA_FIELD(m_Calls, kept);
    MORVA_FIELD(m_PersistentCalls, kept)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_PersistentListeners");
    MORVA_FIELD(m_TypeName, kept).Attribute<SerializeField>();
    MORVA_FIELD(m_CallsDirty, kept);
    MORVA_METHOD(OnBeforeSerialize, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(OnAfterDeserialize, MethodAttr::Public | MethodAttr::Virtual);
}

// The forms without type parameters are ordinary classes rather than open definitions, so they are
// bound here and put into column 0 of the table through ClassOf.
template <>
MORVA_BIND(MorvaAction<>) {
    b.ClassFlags(managed::kSealedClass);
}

template <>
MORVA_BIND(InvokableCall<>) {
    b.ClassFlags(0);
    MORVA_FIELD(Delegate, managed::FieldAttr::Private);
}

template <>
MORVA_BIND(MorvaEvent<>) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(m_InvokeArray, FieldAttr::Private);
}

namespace {
// Parents are registered before the classes that name them, because their Class pointer is passed
// on as the parent. It expects to run once: each run creates new definitions and replaces the
// table entries.
void RegisterEventClassesOnce() {
    using namespace managed;
    using Serialization::FormerlySerializedAsAttribute;
    managed::Image* image = GetEngineImage();
    const uint32_t serializable = TypeAttr::Public | TypeAttr::Serializable;

    // These come ahead of PersistentCall, whose mode and call state fields have the two enum
    // types.
    managed::ClassList<EventCallable, PersistentListenerMode, MorvaEventCallState>::Register(image);

    managed::ClassList<ArgumentCache, PersistentCall, PersistentCallGroup>::Register(image);

    // Delegates.
    Class* multicast = ClassOf<System::MulticastDelegate>();
    managed::ClassList<MorvaAction<>>::Register(image);
    auto& defs = g_definitions;
    const int action = static_cast<int>(detail::GenericKind::Action);
    const int call = static_cast<int>(detail::GenericKind::InvokableCall);
    const int cached = static_cast<int>(detail::GenericKind::CachedInvokableCall);
    const int event = static_cast<int>(detail::GenericKind::Event);
    defs[action][0] = ClassOf<MorvaAction<>>();
    const char* actionNames[] = {"MorvaAction`1", "MorvaAction`2", "MorvaAction`3", "MorvaAction`4"};
    // The names start at index 0 but the arity at 1, so arity n takes entry n - 1: n = 1 stores
    // "MorvaAction`1" in column 1.
    for (int n = 1; n <= 4; ++n) {
        defs[action][n] = Definition(image, actionNames[n - 1], multicast, TypeAttr::Public | TypeAttr::Sealed);
    }

    // Calls.
    managed::ClassList<BaseInvokableCall>::Register(image);
    // Read after the registration above, as the definitions below need it as their parent.
    Class* base = ClassOf<BaseInvokableCall>();
    managed::ClassList<InvokableCall<>>::Register(image);
    defs[call][0] = ClassOf<InvokableCall<>>();
    const char* callNames[] = {"InvokableCall`1", "InvokableCall`2", "InvokableCall`3", "InvokableCall`4"};
    for (int n = 1; n <= 4; ++n) defs[call][n] = Definition(image, callNames[n - 1], base, 0);
    // The base of a closed CachedInvokableCall`1 is the InvokableCall`1 over the same type.
    defs[cached][1] = Definition(image, "CachedInvokableCall`1", base, 0);

    managed::ClassList<InvokableCallList>::Register(image);

    // Events.
    managed::ClassList<MorvaEventBase>::Register(image);
    Class* eventBase = ClassOf<MorvaEventBase>();
    managed::ClassList<MorvaEvent<>>::Register(image);
    defs[event][0] = ClassOf<MorvaEvent<>>();
    const char* eventNames[] = {"MorvaEvent`1", "MorvaEvent`2", "MorvaEvent`3", "MorvaEvent`4"};
    for (int n = 1; n <= 4; ++n) {
        // Events with parameters are flagged abstract, unlike MorvaEvent<>, which is bound without
        // that flag.
        defs[event][n] = Definition(image, eventNames[n - 1], eventBase, serializable | TypeAttr::Abstract);
    }

    MorvaEngine::RegisterTrackedReferenceClass();
}
}  // namespace

// Has to run before the first use of EventsGenericDefinition, which treats an empty slot as a
// fatal error.
void RegisterEventClasses() { RegisterEventClassesOnce(); }

}  // namespace MorvaEngine::Events
