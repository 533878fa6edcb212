#pragma once
// typeof, GetType and the type-tested casts (`is`, `as`, `(T)x`) of managed code, for every
// registered class: engine and game classes, strings, arrays, closed generics, boxed values.
#include <type_traits>

#include "platform/managed/Box.h"
#include "platform/managed/Type.h"

namespace managed {
// The System.Type of a class (one object per class); null for null.
System::Type* TypeOfClass(Class* k);
// T's class; stops start-up naming T when it is not registered.
template <class T>
Class* RegisteredClassOf() {
    Class* k = ClassOf<std::remove_pointer_t<T>>();
    if (!k) FatalUnregisteredClass(__PRETTY_FUNCTION__);
    return k;
}
// typeof(T): T is a managed class, an array, a closed generic or a value type.
template <class T>
System::Type* TypeOf() {
    return TypeOfClass(RegisteredClassOf<T>());
}
// obj.GetType(): NullReferenceException for null.
System::Type* GetType(System::Object* obj);
// Type.BaseType: null for System.Object and interfaces.
System::Type* GetBaseType(System::Type* type);
// Type.IsAssignableFrom / IsSubclassOf.
bool IsAssignableFrom(System::Type* to, System::Type* from);
bool IsSubclassOf(System::Type* type, System::Type* base);  // a strict base only
// `obj is k`: false for null.
bool IsInstanceOfClass(System::Object* obj, Class* k);
// `(k)obj`: obj itself, or InvalidCastException naming both classes; null passes.
System::Object* CastToClass(System::Object* obj, Class* k);

// `obj is T`, `obj as T`, `(T)obj` for references (T is X*) and value types (boxed T).
template <class T>
bool Is(System::Object* obj) {
    Class* k = ClassOf<std::remove_pointer_t<T>>();
    return obj != nullptr && (obj->GetClass() == k || IsInstanceOfClass(obj, k));  // the exact class without a call
}
template <class T>
requires std::is_pointer_v<T> T As(System::Object* obj) { return Is<T>(obj) ? static_cast<T>(obj) : nullptr; }
template <class T>
T Cast(System::Object* obj) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(CastToClass(obj, ClassOf<std::remove_pointer_t<T>>()));
    } else {
        return Unbox<T>(obj);  // NullReferenceException for null, InvalidCastException for another class
    }
}
}  // namespace managed
