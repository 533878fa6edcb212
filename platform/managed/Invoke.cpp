/*
 * Looks up managed methods, fields and properties by name and calls them, handing back anything
 * thrown as an exception object. By-name calls go through FindMethod to the ArgumentList form of
 * Invoke, which checks the argument count and passes the raw pointer array to the core Invoke. The
 * core checks the target, opens a frame and runs the method's own invoker inside a catch-all. A
 * null exception pointer is accepted throughout; a failure then shows only in the return value.
 */
#include "platform/managed/Invoke.h"

#include <cstring>

#include "platform/managed/Box.h"
#include "platform/managed/DirectInvoke.h"
#include "platform/managed/Exception.h"
#include "platform/managed/FrameStack.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace managed {
[[noreturn]] void ThrowNullSelf();
// The walk starts at the most derived class, so a redeclared method is found before its base
// version. Parameter types are not compared: of two overloads with the same name and count, the
// one listed first in GetMethods() wins.
const Method* FindMethod(const Class* k, std::string_view name, int paramCount, uint32_t filter) {
    for (const Class* c = k; c; c = c->GetParent()) {
        for (const Method* m : c->GetMethods()) {
            if (m->GetName() == name && (paramCount < 0 || m->GetParamCount() == paramCount) &&
                !m->IsGenericDefinition() && m->PassesFilter(filter)) {
                return m;
            }
        }
        // Tested after the class's methods were searched, so OwnClassOnly still covers k itself
        // and stops only the step to its base.
        if (filter & MethodFilter::OwnClassOnly) break;
    }
    return nullptr;
}

// The vector is not cleared first, and nothing is deduplicated: an override and the base method it
// replaces can both be appended. Unlike FindMethod, this has no generic-definition test of its
// own.
void CollectMethods(const Class* k, std::vector<const Method*>& out, uint32_t filter) {
    for (const Class* c = k; c; c = c->GetParent()) {
        for (const Method* m : c->GetMethods()) {
            if (m->PassesFilter(filter)) out.push_back(m);
        }
        if (filter & MethodFilter::OwnClassOnly) break;
    }
}

// Forwards the call to the implementation that the runtime class of self supplies, using that
// method's own invoker with the same arguments.
System::Object* AbstractMethodInvoker(const Method* m, System::Object* self, void** args) {
    if (self == nullptr) ThrowNullSelf();
    const Method* impl = ResolveVirtualMethod(self, m);
    // Getting m back, or another method with this same invoker, means no body was found. Calling
    // on would re-enter this function instead of reaching code.
    if (impl == m || impl->GetInvoker() == &AbstractMethodInvoker) {
        ThrowNew<System::MissingMethodException>("%s has no implementation of %s",
                                                 self->GetClass()->GetFullName().c_str(), m->GetName().c_str());
    }
    return impl->GetInvoker()(impl, self, args);
}

System::Object* GenericDefinitionInvoker(const Method* m, System::Object*, void**) {
    ThrowNew<System::InvalidOperationException>(
        "Late bound operations cannot be performed on types or methods for which ContainsGenericParameters is true "
        "(%s).",
        m->GetName().c_str());
}

void ThrowNullSelf() {
    ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

// Keeps a trace that already exists, since it shows where the exception was raised. Exceptions
// built here with New and never thrown get theirs at this point.
static System::Exception* Fail(System::Exception* ex) {
    if (!ex->HasStackTrace()) ex->CaptureStackTrace();
    return ex;
}

const MethodInvoker kNoArgumentsMemberInvoker = &reg::Invoker<void (System::Object::*)()>;
const MethodInvoker kFloatMemberInvoker = &reg::Invoker<void (System::Object::*)(float)>;
const MethodInvoker kBoolMemberInvoker = &reg::Invoker<bool (System::Object::*)()>;
const MethodInvoker kObjectMemberInvoker = &reg::Invoker<System::Object* (System::Object::*)()>;

// Converts the exception currently being handled, so call it from inside a catch block.
System::Exception* CaughtInvokeException() { return Fail(CurrentExceptionToManaged()); }

// The length of args is not checked here: it must have an entry for each parameter. For a static
// method the target is passed on unchecked.
System::Object* Invoke(const Method* m, System::Object* target, void** args, System::Exception** exception) {
    if (exception) *exception = nullptr;
    try {
        // Raised inside the try, so a null method comes back through *exception like any other
        // failure.
        if (m == nullptr) ThrowNew<System::ArgumentNullException>("method");
        if (m->IsInstance()) {
            if (target == nullptr) ThrowNullSelf();
            // A target of another class would be read at the wrong layout; refuse it.
            if (target->GetClass() != m->GetClass() && !target->GetClass()->IsSubclassOf(m->GetClass())) {
                ThrowNew<System::ArgumentException>("Object of type %s does not match the target type %s.",
                                                    target->GetClass()->GetFullName().c_str(),
                                                    m->GetClass()->GetFullName().c_str());
            }
        }
        // Opened after the checks, so a refused target never gets a frame. The object is destroyed
        // before the catch body runs, so a trace first captured in Fail is taken after that.
        frames::ScopedFrame frame(m);
        return m->GetInvoker()(m, target, args);
    } catch (...) {
        System::Exception* ex = Fail(CurrentExceptionToManaged());
        if (exception) *exception = ex;
        return nullptr;
    }
}

bool ArgumentList::Reserve() {
    if (count_ >= kMaxInvokeArguments) {
        Log(LogLevel::Error, "an invocation takes at most %d arguments; the argument was refused", kMaxInvokeArguments);
        return false;
    }
    return true;
}

// The slot is zeroed first, so a 4-byte value leaves the other four bytes of its 8-byte slot at
// zero. args_ then points into values_ of the same object, which is why the list cannot be copied
// and must outlive the call.
#define MORVA_ADD_VALUE(type, v)                     \
    if (!Reserve()) return false;                    \
    values_[count_] = 0;                             \
    std::memcpy(&values_[count_], &v, sizeof(type)); \
    args_[count_] = &values_[count_];                \
    ++count_;                                        \
    return true;

// Widened to a full 32-bit 0 or 1, so true is stored as the integer 1 and not as a lone byte.
bool ArgumentList::AddBoolean(bool v) {
    int32_t i = v ? 1 : 0;
    MORVA_ADD_VALUE(int32_t, i)
}
bool ArgumentList::AddInt(int32_t v) { MORVA_ADD_VALUE(int32_t, v) }
bool ArgumentList::AddLong(int64_t v) { MORVA_ADD_VALUE(int64_t, v) }
bool ArgumentList::AddFloat(float v) { MORVA_ADD_VALUE(float, v) }
bool ArgumentList::AddDouble(double v) { MORVA_ADD_VALUE(double, v) }
#undef MORVA_ADD_VALUE

// The reference itself goes into the slot, not its address, and null is accepted as an argument.
bool ArgumentList::AddObject(System::Object* v) {
    if (!Reserve()) return false;
    args_[count_++] = v;
    return true;
}

// Only the address is kept, so the value must stay alive until the invocation has finished.
bool ArgumentList::AddStruct(void* address) {
    if (!Reserve()) return false;
    args_[count_++] = address;
    return true;
}

// A null method skips the count check and is reported by the core Invoke as ArgumentNullException.
// With two arguments for a one-parameter method, nothing runs and the result is null.
System::Object* Invoke(const Method* m, System::Object* target, ArgumentList& args, System::Exception** exception) {
    if (m != nullptr && args.Count() != m->GetParamCount()) {
        auto* ex =
            New<System::Reflection::TargetParameterCountException>(System::String::New("Parameter count mismatch."));
        if (exception) *exception = Fail(ex);
        return nullptr;
    }
    return Invoke(m, target, args.Data(), exception);
}

// A null class is printed as "null", giving for example "Method not found: 'null.Run'."
static System::Object* MissingMethod(const Class* k, std::string_view name, System::Exception** exception) {
    std::string text =
        "Method not found: '" + (k ? k->GetFullName() : std::string("null")) + "." + std::string(name) + "'.";
    if (exception) *exception = Fail(New<System::MissingMethodException>(System::String::New(text)));
    return nullptr;
}

System::Object* InvokeByName(System::Object* target, std::string_view name, ArgumentList& args,
                             System::Exception** exception) {
    if (target == nullptr) {
        if (exception) *exception = Fail(New<System::NullReferenceException>());
        return nullptr;
    }
    // No filter is passed, so static and instance methods compete equally and base classes are
    // searched too.
    const Method* m = FindMethod(target->GetClass(), name, args.Count());
    if (m == nullptr) return MissingMethod(target->GetClass(), name, exception);
    return Invoke(m, m->IsStatic() ? nullptr : target, args, exception);
}

// A null class needs no check of its own: FindMethod finds nothing and the call ends in
// MissingMethod.
System::Object* InvokeStaticByName(const Class* k, std::string_view name, ArgumentList& args,
                                   System::Exception** exception) {
    const Method* m = FindMethod(k, name, args.Count(), MethodFilter::SkipInstance);
    if (m == nullptr) return MissingMethod(k, name, exception);
    return Invoke(m, nullptr, args, exception);
}

// Null also comes back when there is no object or no constructor, so judge success by *exception
// and not by the result.
System::Object* RunDefaultConstructor(System::Object* obj, System::Exception** exception) {
    if (exception) *exception = nullptr;
    if (obj == nullptr) return nullptr;
    const Method* ctor = FindMethod(obj->GetClass(), ".ctor", 0, MethodFilter::SkipStatic);
    if (ctor == nullptr) return nullptr;
    return Invoke(ctor, obj, nullptr, exception);
}

// True means the member exists, not that reading it worked: if the getter throws, the result is
// still true, with *value null and *exception set.
bool GetMemberByName(System::Object* target, std::string_view name, System::Object** value,
                     System::Exception** exception) {
    if (exception) *exception = nullptr;
    *value = nullptr;
    if (target == nullptr) return false;
    Class* k = target->GetClass();
    if (Field* f = k->FindField(name)) {
        System::Exception* ex = CatchManaged([&] { *value = f->GetValueObject(target); });
        if (exception) *exception = ex;
        return true;
    }
    // A property without a getter counts as no member and gives false.
    if (PropertyInfo* p = k->FindProperty(name); p && p->getter) {
        *value = Invoke(p->getter, p->getter->IsStatic() ? nullptr : target, nullptr, exception);
        return true;
    }
    return false;
}

// As with reading, true only says that the member was found; a failed assignment is reported
// through *exception.
bool SetMemberByName(System::Object* target, std::string_view name, System::Object* value,
                     System::Exception** exception) {
    if (exception) *exception = nullptr;
    if (target == nullptr) return false;
    Class* k = target->GetClass();
    if (Field* f = k->FindField(name)) {
        System::Exception* ex = CatchManaged([&] { f->SetValueObject(target, value); });
        if (exception) *exception = ex;
        return true;
    }
    if (PropertyInfo* p = k->FindProperty(name); p && p->setter) {
        Class* type = p->setter->GetParamType(0);
        void* arg = value;
        // Invokers take value arguments by address, so a boxed 7 is passed as the address of the 7
        // inside its box. A reference type passes the object pointer unchanged.
        if (type && type->IsValueType()) {
            // The box is checked against the parameter type before its address is taken; otherwise
            // the setter could read a value of the wrong layout.
            System::Exception* ex = CatchManaged([&] { CheckUnbox(value, type); });
            if (ex) {
                if (exception) *exception = ex;
                return true;
            }
            arg = UnboxAddress(value);
        }
        // The address of the single local serves as a one-entry argument array.
        Invoke(p->setter, p->setter->IsStatic() ? nullptr : target, &arg, exception);
        return true;
    }
    return false;
}
}  // namespace managed
