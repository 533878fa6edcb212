/*
 * Answers managed type questions by mapping System.Type objects to their Class and back, then
 * reading the parent chain. Queries given a null type or class yield null or false; only GetType
 * and a failed cast throw.
 */
#include "platform/managed/corlib/TypeInfo.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"

namespace managed {
System::Type* TypeOfClass(Class* k) { return k ? static_cast<System::Type*>(k->GetTypeObject()) : nullptr; }

System::Type* GetType(System::Object* obj) {
    if (obj == nullptr)
        ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return TypeOfClass(obj->GetClass());
}

System::Type* GetBaseType(System::Type* type) {
    Class* k = ClassFromTypeObject(type);
    // Interfaces and System.Object stop before GetParent, so a parent recorded for them cannot
    // reach the caller.
    if (k == nullptr || k->IsInterface() || k == ClassOf<System::Object>()) return nullptr;
    return TypeOfClass(k->GetParent());
}

bool IsAssignableFrom(System::Type* to, System::Type* from) {
    Class* a = ClassFromTypeObject(to);
    Class* b = ClassFromTypeObject(from);
    return a != nullptr && b != nullptr && b->IsSubclassOf(a);
}

bool IsSubclassOf(System::Type* type, System::Type* base) {
    Class* k = ClassFromTypeObject(type);
    Class* b = ClassFromTypeObject(base);
    if (k == nullptr || b == nullptr || k == b || b->IsInterface()) return false;
    // Starting at the parent keeps the test strict, as the class itself never counts.
    for (Class* p = k->GetParent(); p != nullptr; p = p->GetParent()) {
        if (p == b) return true;
    }
    return false;
}

bool IsInstanceOfClass(System::Object* obj, Class* k) {
    if (obj == nullptr || k == nullptr) return false;
    return obj->GetClass()->IsSubclassOf(k);
}

System::Object* CastToClass(System::Object* obj, Class* k) {
    if (obj == nullptr || IsInstanceOfClass(obj, k)) return obj;
    // Null returned above, so obj can be dereferenced here.
    ThrowInvalidCast(obj->GetClass(), k);
}
}  // namespace managed
