// Reflection as the class library offers it over registered metadata: instance methods found by name
// as a type sees them (ambiguity reported), calls with an array of boxed arguments converted the way
// the default binder converts them, public fields and properties read and written with boxed values,
// and the registered method behind a delegate.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"

namespace System {
class Delegate;
class Exception;
}  // namespace System

namespace managed {
enum class MethodLookup : uint8_t { Found, Missing, Ambiguous };

// The instance method called name that k offers to reflection: k's own of any visibility and its
// bases' non-private ones that no method of a more derived class with the same parameters hides
// (shorter arities of a method with default values are that method). Several: Ambiguous, *found null.
MethodLookup FindInstanceMethod(const Class* k, std::string_view name, const Method** found);

// A reflected call. args holds boxed values and references (null: no arguments). Nothing is called
// when the count differs from the method's (TargetParameterCountException), when an argument does not
// convert to its parameter (ArgumentException "Object of type 'A' cannot be converted to type 'B'.";
// null gives a value parameter its default) or when an instance method has no target of its class
// (TargetException). An exception of the callee comes back inside a TargetInvocationException. The
// value of a by-reference parameter after the call goes back into its slot of args.
System::Object* InvokeWithArguments(const Method* m, System::Object* target, Array<System::Object*>* args,
                                    System::Exception** exception);

// Public instance members by name, the class's own before its bases'.
Field* FindPublicField(const Class* k, std::string_view name);
PropertyInfo* FindPublicProperty(Class* k, std::string_view name);
Class* GetPropertyType(const PropertyInfo* p);
// The void type (System.Void).
Class* GetVoidClass();
// True when a value of class from may be stored where to is declared (the same class, a base, an
// implemented interface; any value into System.Object).
bool IsAssignableFrom(const Class* to, const Class* from);

// Reads and writes with reflection's rules; these raise managed exceptions. A value is converted as
// InvokeWithArguments converts an argument (null into a value member stores its default); a property
// without the accessor raises ArgumentException; an exception of an accessor comes out inside a
// TargetInvocationException.
System::Object* GetFieldValue(const Field* f, System::Object* target);
void SetFieldValue(const Field* f, System::Object* target, System::Object* value);
System::Object* GetPropertyValue(const PropertyInfo* p, System::Object* target);
void SetPropertyValue(const PropertyInfo* p, System::Object* target, System::Object* value);

// The registered method a delegate calls (Delegate.Method): the one it was made from, or the one
// of its target's class registered from the same member function; null for lambdas, plain functions
// and unregistered members.
const Method* GetDelegateMethod(const System::Delegate* d);
}  // namespace managed
