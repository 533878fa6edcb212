/*
 * Looks up methods, fields and properties by name along a class's parent chain, and calls or
 * assigns them with values given as plain objects. Calls and writes pass each value through
 * ConvertTo, which checks it against the declared class and boxes or widens it where needed,
 * before it reaches Invoke or the field. An exception raised by the called method is wrapped in
 * TargetInvocationException, while a mismatch found beforehand is thrown as itself.
 * InvokeWithArguments hands either kind back through an out parameter; the property and field
 * functions let it propagate.
 */
#include "platform/managed/Reflection.h"

#include <cstring>

#include "platform/managed/Box.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/String.h"

namespace managed {
namespace {
// Compares parameter classes by pointer and also by-reference passing, so f(int) and f(ref int)
// are different signatures. Return types play no part.
bool SameParameters(const Method* a, const Method* b) {
    if (a->GetParamCount() != b->GetParamCount()) return false;
    for (int i = 0; i < a->GetParamCount(); ++i) {
        if (a->GetParamType(i) != b->GetParamType(i) || a->GetParam(i).byRef != b->GetParam(i).byRef) return false;
    }
    return true;
}

bool Reflectable(const Method* m, std::string_view name) {
    return m->GetName() == name && m->IsInstance() && !m->IsGenericDefinition() && !m->IsShorterArity();
}

// A method of a class between k (included) and the method's own class (excluded) with the same name
// and parameters hides it.
bool Hidden(const Class* k, const Method* m) {
    // Stopping at the method's own class keeps it from hiding itself; for a method declared on k
    // the loop body never runs.
    for (const Class* c = k; c != nullptr && c != m->GetClass(); c = c->GetParent()) {
        for (const Method* other : c->GetMethods()) {
            if (Reflectable(other, m->GetName()) && SameParameters(other, m)) return true;
        }
    }
    return false;
}

[[noreturn]] void ThrowCannotConvert(const Class* from, const Class* to) {
    ThrowNew<System::ArgumentException>("Object of type '%s' cannot be converted to type '%s'.",
                                        from->GetFullName().c_str(), to->GetFullName().c_str());
}

// The default binder's widening of primitives: each source code's allowed targets, one bit per code.
constexpr uint32_t Bit(TypeCode c) { return 1u << static_cast<uint32_t>(c); }
// Identity is mostly absent here because ConvertTo settles equal classes first. I4, for example,
// may become I8, R4 or R8 but not U8, and codes without a case, R8 among them, widen to nothing.
uint32_t WideningTargets(TypeCode from) {
    using T = TypeCode;
    const uint32_t floats = Bit(T::R4) | Bit(T::R8);
    switch (from) {
        case T::U1:
            return Bit(T::Char) | Bit(T::U2) | Bit(T::I2) | Bit(T::U4) | Bit(T::I4) | Bit(T::U8) | Bit(T::I8) | floats;
        case T::I1:
            return Bit(T::I2) | Bit(T::I4) | Bit(T::I8) | floats;
        case T::Char:
        case T::U2:
            return Bit(T::Char) | Bit(T::U2) | Bit(T::U4) | Bit(T::I4) | Bit(T::U8) | Bit(T::I8) | floats;
        case T::I2:
            return Bit(T::I4) | Bit(T::I8) | floats;
        case T::U4:
            return Bit(T::U8) | Bit(T::I8) | floats;
        case T::I4:
            return Bit(T::I8) | floats;
        case T::U8:
        case T::I8:
            return floats;
        case T::R4:
            return Bit(T::R8);
        default:
            return 0;
    }
}

// Copying bytes puts no alignment or aliasing demand on the address inside the box.
template <class V>
V Load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof(V));
    return v;
}
template <class V>
void Store(void* p, V v) {
    std::memcpy(p, &v, sizeof(V));
}

// Reads the source into a signed, unsigned or floating carrier, then stores that in the target's
// width. The table is consulted first, so a refused pair leaves dst untouched. A U1 of 200 going
// to I4 is loaded into u, copied to i and stored as a 32-bit 200.
bool Widen(TypeCode from, TypeCode to, const void* src, void* dst) {
    if ((WideningTargets(from) & Bit(to)) == 0) return false;
    using T = TypeCode;
    bool isUnsigned = from == T::U1 || from == T::Char || from == T::U2 || from == T::U4 || from == T::U8;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;
    switch (from) {
        case T::U1:
            u = Load<uint8_t>(src);
            break;
        case T::I1:
            i = Load<int8_t>(src);
            break;
        case T::Char:
        case T::U2:
            u = Load<uint16_t>(src);
            break;
        case T::I2:
            i = Load<int16_t>(src);
            break;
        case T::U4:
            u = Load<uint32_t>(src);
            break;
        case T::I4:
            i = Load<int32_t>(src);
            break;
        case T::U8:
            u = Load<uint64_t>(src);
            break;
        case T::I8:
            i = Load<int64_t>(src);
            break;
        case T::R4:
            d = Load<float>(src);
            break;
        default:
            return false;
    }
    if (from != T::R4) d = isUnsigned ? static_cast<double>(u) : static_cast<double>(i);
    // Lets the integer stores below share i. The largest source that gets there is U4, whose
    // 4294967295 fits in 64 signed bits; U8 widens just to the floating types, which read u or d.
    if (isUnsigned) i = static_cast<int64_t>(u);
    switch (to) {
        case T::Char:
        case T::U2:
            Store(dst, static_cast<uint16_t>(i));
            break;
        case T::I2:
            Store(dst, static_cast<int16_t>(i));
            break;
        case T::U4:
            Store(dst, static_cast<uint32_t>(i));
            break;
        case T::I4:
            Store(dst, static_cast<int32_t>(i));
            break;
        case T::U8:
            Store(dst, isUnsigned ? u : static_cast<uint64_t>(i));
            break;
        case T::I8:
            Store(dst, i);
            break;
        case T::R4:
            // Integers convert straight to float instead of through d, so a large 64-bit value is
            // rounded once, not twice.
            Store(dst, isUnsigned      ? static_cast<float>(u)
                       : from == T::R4 ? static_cast<float>(d)
                                       : static_cast<float>(i));
            break;
        case T::R8:
            Store(dst, d);
            break;
        default:
            return false;
    }
    return true;
}

// The object passed for a slot declared as `to`: the reference itself, or a box of `to`'s class with
// the converted value (a new one when the callee may write to it).
System::Object* ConvertTo(Class* to, System::Object* value, bool ownBox) {
    if (to == nullptr) return value;  // a parameter of a class not registered: passed as given
    if (!to->IsValueType()) {
        // Null fits any reference type, and an accepted reference is passed on without a copy.
        if (value == nullptr || IsAssignableFrom(to, value->GetClass())) return value;
        ThrowCannotConvert(value->GetClass(), to);
    }
    // Null for a value type becomes a new instance of it, so callers can unbox the result without
    // a null test.
    if (value == nullptr) return to->CreateInstance();
    Class* from = value->GetClass();
    if (IsBoxed(value)) {
        // An enum and its underlying type count as the same here, in either direction, since just
        // the box's class differs.
        bool same = from == to || (from->IsEnum() && from->GetElementClass() == to) ||
                    (to->IsEnum() && to->GetElementClass() == from);
        // A new box is needed when the class must change, or when the callee could otherwise write
        // into the caller's box.
        if (same) return ownBox || from != to ? Box(to, UnboxAddress(value)) : value;
        Class* source = from->IsEnum() ? from->GetElementClass() : from;
        if (source != nullptr && source->IsPrimitive() && to->IsPrimitive()) {
            // The box is made before Widen has agreed to the pair; on refusal it is simply dropped
            // and control falls through to the exception.
            System::Object* box = to->CreateInstance();
            if (Widen(source->GetTypeCode(), to->GetTypeCode(), UnboxAddress(value), UnboxAddress(box))) return box;
        }
    }
    ThrowCannotConvert(from, to);
}

[[noreturn]] void ThrowInvocationFailure(System::Exception* inner) {
    Throw(New<System::Reflection::TargetInvocationException>(
        System::String::New("Exception has been thrown by the target of an invocation."), inner));
}

// The access level is a value within the masked bits, not a flag of its own, hence mask and
// compare.
bool IsPublicMethod(const Method* m) {
    return m != nullptr && (m->GetFlags() & MethodAttr::AccessMask) == MethodAttr::Public;
}
}  // namespace

// Counts every visible candidate from k upwards instead of stopping at the first, because a second
// one makes the name ambiguous.
MethodLookup FindInstanceMethod(const Class* k, std::string_view name, const Method** found) {
    *found = nullptr;
    int count = 0;
    for (const Class* c = k; c != nullptr; c = c->GetParent()) {
        for (const Method* m : c->GetMethods()) {
            // A parent's private methods are invisible from k, and hidden ones are skipped so an
            // override counts once. If k and its parent both declare Foo(int), the count is 1; if
            // the parent's takes a string instead, it is 2 and the answer is Ambiguous.
            if (!Reflectable(m, name) || (c != k && m->IsPrivate()) || Hidden(k, m)) continue;
            if (++count == 1) *found = m;
        }
    }
    if (count > 1) {
        *found = nullptr;
        return MethodLookup::Ambiguous;
    }
    return count == 1 ? MethodLookup::Found : MethodLookup::Missing;
}

// All checks, conversions and the call run inside CatchManaged, so a failure of any of them ends
// up in *exception. The result is then null, but a method may return null too, so callers should
// test the exception to tell the two apart.
System::Object* InvokeWithArguments(const Method* m, System::Object* target, Array<System::Object*>* args,
                                    System::Exception** exception) {
    System::Object* result = nullptr;
    System::Exception* failure = CatchManaged([&] {
        if (m == nullptr) ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: method");
        // A null array stands for no arguments.
        const int n = args != nullptr ? args->Length() : 0;
        if (n != m->GetParamCount())
            ThrowNew<System::Reflection::TargetParameterCountException>("Parameter count mismatch.");
        if (m->IsInstance()) {
            if (target == nullptr)
                ThrowNew<System::Reflection::TargetException>("Non-static method requires a target.");
            if (!target->GetClass()->IsSubclassOf(m->GetClass()))
                ThrowNew<System::Reflection::TargetException>("Object does not match target type.");
        }
        // Locals: the collector scans the stack, so the converted boxes stay alive through the call.
        void* argv[kMaxInvokeArguments] = {};
        // The converted objects stay in passed, while refSlots gives each by-reference object
        // argument a cell that argv can point to.
        System::Object* passed[kMaxInvokeArguments] = {};
        System::Object* refSlots[kMaxInvokeArguments] = {};
        for (int i = 0; i < n; ++i) {
            Class* type = m->GetParamType(i);
            const bool byRef = m->GetParam(i).byRef;
            // Passing byRef as ownBox gives a by-reference value argument a box of its own.
            passed[i] = ConvertTo(type, args->Get()[i], byRef);
            if (type != nullptr && type->IsValueType()) {
                // Value types travel as the address of the data in their box, by reference or not,
                // so a callee's write lands in passed[i].
                argv[i] = UnboxAddress(passed[i]);
            } else if (byRef) {
                refSlots[i] = passed[i];
                // The callee gets the address of the slot and can replace the reference in it.
                argv[i] = &refSlots[i];
            } else {
                argv[i] = passed[i];
            }
        }
        System::Exception* inner = nullptr;
        result = Invoke(m, m->IsStatic() ? nullptr : target, argv, &inner);
        // Leaves before the write-back, so a method that throws changes no element of args.
        if (inner != nullptr) ThrowInvocationFailure(inner);
        for (int i = 0; i < n; ++i) {
            if (!m->GetParam(i).byRef) continue;
            Class* type = m->GetParamType(i);
            // For a ref int given 5 and set to 7 by the callee, the element becomes the new box
            // holding 7, and the caller's old box still holds 5.
            args->Get()[i] = type != nullptr && type->IsValueType() ? passed[i] : refSlots[i];
        }
    });
    if (exception != nullptr) *exception = failure;
    return failure != nullptr ? nullptr : result;
}

// The class nearest to k wins. A static or non-public field of that name does not end the search,
// so a parent's public one can still be found.
Field* FindPublicField(const Class* k, std::string_view name) {
    for (const Class* c = k; c != nullptr; c = c->GetParent()) {
        for (Field* f : c->GetFields()) {
            if (f->GetName() == name && !f->IsStatic() && f->IsPublic()) return f;
        }
    }
    return nullptr;
}

PropertyInfo* FindPublicProperty(Class* k, std::string_view name) {
    for (Class* c = k; c != nullptr; c = c->GetParent()) {
        for (const PropertyInfo& p : c->GetProperties()) {
            if (p.name != name) continue;
            // The getter alone decides visibility when there is one; a public setter beside a
            // non-public getter does not make the property match.
            const Method* accessor = p.getter != nullptr ? p.getter : p.setter;
            if (IsPublicMethod(accessor) && accessor->IsInstance()) return const_cast<PropertyInfo*>(&p);
        }
    }
    return nullptr;
}

// Without a getter the type comes from the setter's first parameter. Null means no property or no
// accessor.
Class* GetPropertyType(const PropertyInfo* p) {
    if (p == nullptr) return nullptr;
    if (p->getter != nullptr) return p->getter->GetReturnType();
    return p->setter != nullptr ? p->setter->GetParamType(0) : nullptr;
}

Class* GetVoidClass() { return ClassOf<System::Void>(); }

bool IsAssignableFrom(const Class* to, const Class* from) {
    if (to == nullptr || from == nullptr) return false;
    return to == from || to == ClassOf<System::Object>() || from->IsSubclassOf(to);
}

System::Object* GetFieldValue(const Field* f, System::Object* target) {
    if (target == nullptr) ThrowNew<System::Reflection::TargetException>("Non-static field requires a target");
    return f->GetValueObject(target);
}

void SetFieldValue(const Field* f, System::Object* target, System::Object* value) {
    if (target == nullptr) ThrowNew<System::Reflection::TargetException>("Non-static field requires a target");
    Class* type = f->GetType();
    // No separate box is needed, since the value is copied out of it straight away.
    System::Object* converted = ConvertTo(type, value, false);
    if (type != nullptr && type->IsValueType()) {
        // Copies just the value's bytes, without the box's header, into the field inside target.
        std::memcpy(f->GetAddress(target), UnboxAddress(converted), type->GetValueSize());
    } else {
        *static_cast<System::Object**>(f->GetAddress(target)) = converted;
    }
}

System::Object* GetPropertyValue(const PropertyInfo* p, System::Object* target) {
    if (p->getter == nullptr) ThrowNew<System::ArgumentException>("Get Method not found for '%s'", p->name.c_str());
    System::Exception* inner = nullptr;
    // A getter takes no parameters, hence the null argument array.
    System::Object* value = Invoke(p->getter, target, nullptr, &inner);
    if (inner != nullptr) ThrowInvocationFailure(inner);
    return value;
}

void SetPropertyValue(const PropertyInfo* p, System::Object* target, System::Object* value) {
    if (p->setter == nullptr) ThrowNew<System::ArgumentException>("Set Method not found for '%s'", p->name.c_str());
    Class* type = p->setter->GetParamType(0);
    System::Object* converted = ConvertTo(type, value, false);
    // Same convention as in InvokeWithArguments: the address of the data for a value type, the
    // reference itself otherwise.
    void* arg = type != nullptr && type->IsValueType() ? UnboxAddress(converted) : converted;
    System::Exception* inner = nullptr;
    // The address of this one local serves as an argument array of length one.
    Invoke(p->setter, target, &arg, &inner);
    if (inner != nullptr) ThrowInvocationFailure(inner);
}

// Prefers the method recorded in the delegate; otherwise searches the target's class and its
// parents for an instance method with the same identity. Null means none could be named.
const Method* GetDelegateMethod(const System::Delegate* d) {
    if (d == nullptr) return nullptr;
    if (d->method_ != nullptr) return d->method_;
    // Lambdas carry their closure as identity; plain functions have no target to search.
    if (d->target_ == nullptr || d->closure_ == nullptr || d->identity_[0] == reinterpret_cast<uintptr_t>(d->closure_))
        return nullptr;
    // Starting from the target's actual class means the most derived match is returned.
    for (const Class* c = d->target_->GetClass(); c != nullptr; c = c->GetParent()) {
        for (const Method* m : c->GetMethods()) {
            if (m->IsInstance() && !m->IsShorterArity() && m->HasIdentity(d->identity_)) return m;
        }
    }
    return nullptr;
}
}  // namespace managed
