// Core library classes that carry no data of their own: the bases of value types, enumerations
// and attributes, and the interfaces the engine looks up.
#pragma once

#include "platform/managed/Object.h"

namespace System {
class ValueType : public Object {
    MORVA_CLASS("System", ValueType, Object)
};
class Enum : public ValueType {
    MORVA_CLASS("System", Enum, ValueType)
};
class Attribute : public Object {
    MORVA_CLASS("System", Attribute, Object)
};
// System.Void, the type of no value (what reflection reports for a method returning nothing, or a
// member that is missing); nothing of it is ever made.
struct Void {};
// Marker types for interface registration (interfaces are metadata; C++ code calls the
// implementing class's methods).
struct IDisposable {
    MORVA_INTERFACE("System", IDisposable)
};

// The base of event-argument types (System.EventArgs).
class EventArgs : public Object {
    MORVA_MEMBERLESS_CLASS("System", EventArgs, Object)
};

// The cloning protocol (System.ICloneable): a copy of the object as a plain object. A mixin beside
// the class's own base; C++ callers reach it with dynamic_cast.
class ICloneable {
    MORVA_INTERFACE("System", ICloneable)

    virtual Object* Clone() = 0;

  protected:
    ~ICloneable() = default;
};
}  // namespace System
