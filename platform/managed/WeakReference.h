// System.WeakReference and type lookup by (assembly-qualified) name.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/managed/Object.h"

namespace System {
class WeakReference : public Object {
    MORVA_CLASS("System", WeakReference, Object)

  public:
    WeakReference() = default;
    explicit WeakReference(Object* target);
    Object* get_Target() const;
    void set_Target(Object* target);
    bool get_IsAlive() const { return get_Target() != nullptr; }
    void Finalize();  // frees the weak handle

  private:
    uint32_t handle_ = 0;
};
}  // namespace System

namespace managed {
// "Namespace.Name", "Namespace.Name, Assembly[, Version=...]", with "[]" or "[,]" for arrays.
// Without an assembly the core library is searched first, then every image. Null when unknown.
Class* FindClassByTypeName(std::string_view name);
}  // namespace managed
