// System.Type: the reflection object of a class (one per class, never collected).
#pragma once

#include "platform/managed/Object.h"

namespace System {
class Type final : public Object {
    MORVA_MEMBERLESS_CLASS("System", Type, Object)

  public:
    explicit Type(managed::Class* k) : class_(k) {}
    managed::Class* GetClassHandle() const { return class_; }
    String* get_Name();
    String* get_FullName();
    String* ToString() override { return get_FullName(); }

  private:
    managed::Class* class_;
};
}  // namespace System

namespace managed {
// The class of a System.Type object; null for null or another object.
inline Class* ClassFromTypeObject(System::Object* type) {
    return type != nullptr && type->GetClass() == ClassOf<System::Type>()
               ? static_cast<System::Type*>(type)->GetClassHandle()
               : nullptr;
}
}  // namespace managed
