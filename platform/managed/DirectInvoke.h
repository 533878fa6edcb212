// The shapes of method a frame calls most often, called straight through their bound member functions: an
// instance method taking nothing and one taking a float, both returning nothing (a behaviour's update, a value
// handed on by message), and the two an enumerator's step calls (MoveNext's flag, Current's object: the flag is
// not boxed to be read back). For such a method a caller that already knows its target is an instance of the
// method's own class skips what Invoke checks again on every call (the method, the target, its class, the
// argument table, the invoker's unpacking); the call itself is as Invoke makes it: one managed frame pushed for
// it, and whatever it throws caught at this boundary and handed back as a managed exception.
#pragma once

#include <cstring>

#include "platform/managed/FrameStack.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"

namespace managed {

// The invokers of these shapes: a method whose invoker is one of them is bound to such a member function.
extern const MethodInvoker kNoArgumentsMemberInvoker;
extern const MethodInvoker kFloatMemberInvoker;
extern const MethodInvoker kBoolMemberInvoker;
extern const MethodInvoker kObjectMemberInvoker;

// Only in a catch handler: the current exception as Invoke hands it back (its stack trace taken).
System::Exception* CaughtInvokeException();

// m's invoker is kNoArgumentsMemberInvoker and target an instance of m's class: calls it; the exception it
// threw, or null. Always in place (as the float one below): a caller with several such calls would otherwise get one
// shared copy, a call of its own around each.
__attribute__((always_inline)) inline System::Exception* InvokeNoArgumentsMember(const Method* m,
                                                                                 System::Object* target) {
    void (System::Object::*fn)();
    std::memcpy(static_cast<void*>(&fn), m->GetTarget(), sizeof fn);
    try {
        frames::ScopedFrame frame(m);
        (target->*fn)();
        return nullptr;
    } catch (...) {
        return CaughtInvokeException();
    }
}

// The same for kFloatMemberInvoker.
__attribute__((always_inline)) inline System::Exception* InvokeFloatMember(const Method* m, System::Object* target,
                                                                           float argument) {
    void (System::Object::*fn)(float);
    std::memcpy(static_cast<void*>(&fn), m->GetTarget(), sizeof fn);
    try {
        frames::ScopedFrame frame(m);
        (target->*fn)(argument);
        return nullptr;
    } catch (...) {
        return CaughtInvokeException();
    }
}

// The same for a member taking nothing and returning R (kBoolMemberInvoker's flag, kObjectMemberInvoker's object):
// what it returns goes to *result, left as it is when the method throws.
template <class R>
inline System::Exception* InvokeResultMember(const Method* m, System::Object* target, R* result) {
    R (System::Object::*fn)();
    std::memcpy(static_cast<void*>(&fn), m->GetTarget(), sizeof fn);
    try {
        frames::ScopedFrame frame(m);
        *result = (target->*fn)();
        return nullptr;
    } catch (...) {
        return CaughtInvokeException();
    }
}

inline System::Exception* InvokeBoolMember(const Method* m, System::Object* target, bool* result) {
    return InvokeResultMember(m, target, result);
}

inline System::Exception* InvokeObjectMember(const Method* m, System::Object* target, System::Object** result) {
    return InvokeResultMember(m, target, result);
}

}  // namespace managed
