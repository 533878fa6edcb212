// Core library classes that carry no data of their own: the bases of value types, enumerations
// and attributes, and the interfaces the engine looks up.
#pragma once

#include "platform/managed/Object.h"

namespace System {
class ValueType : public Object {};
class Enum : public ValueType {};
class Attribute : public Object {};
// Marker types for interface registration (interfaces are metadata; C++ code calls the
// implementing class's methods).
struct IDisposable {};

// The base of event-argument types (System.EventArgs).
class EventArgs : public Object {};

// The cloning protocol (System.ICloneable): a copy of the object as a plain object. A mixin beside
// the class's own base; C++ callers reach it with dynamic_cast.
class ICloneable {
  public:
    virtual Object* Clone() = 0;

  protected:
    ~ICloneable() = default;
};
}  // namespace System
