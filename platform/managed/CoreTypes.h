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
}  // namespace System
