// Boxing: a value of a value type copied into an object of its class (header, then the value).
#pragma once

#include <cstring>

#include "platform/managed/Object.h"

namespace managed {
// The C++ object behind every boxed value; the value follows the header.
class BoxedValue final : public System::Object {
  public:
    void* Value() { return reinterpret_cast<char*>(this) + kObjectHeaderSize; }
    const void* Value() const { return reinterpret_cast<const char*>(this) + kObjectHeaderSize; }
    System::String* ToString() override;
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
};

// Boxes the value at data, of value class k.
System::Object* Box(Class* k, const void* data);
// Address of the value inside a box; null when obj is null or not a boxed value.
void* UnboxAddress(System::Object* obj);
bool IsBoxed(System::Object* obj);
[[noreturn]] void ThrowInvalidCast(Class* from, Class* to);
Class* GetObjectClass(System::Object* obj);

template <class T>
System::Object* Box(const T& value) {
    return Box(ClassOf<T>(), &value);
}
// The value of a box of exactly T's class (enumerations unbox to their underlying type too);
// InvalidCastException otherwise, NullReferenceException for null.
template <class T>
T Unbox(System::Object* obj);
void CheckUnbox(System::Object* obj, Class* k);

// Text of a boxed enumeration value. The class library installs its formatter (flag names
// joined with ", ", numbers for unnamed values); without one the member name or the number.
using EnumToStringFn = System::String* (*)(Class* enumClass, int64_t value);
void SetEnumToString(EnumToStringFn fn);
template <class T>
T Unbox(System::Object* obj) {
    CheckUnbox(obj, ClassOf<T>());
    T v;
    std::memcpy(&v, UnboxAddress(obj), sizeof(T));
    return v;
}
}  // namespace managed
