#pragma once
// MorvaEngine.TrackedReference: the base of handles that address a native record they do not own
// (animation states). Equality compares the record pointers; a zero pointer equals null.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {

class TrackedReference : public System::Object {
    MORVA_CLASS("MorvaEngine", TrackedReference, System::Object)
  public:
    static bool op_Equality(TrackedReference* x, TrackedReference* y);
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) { return !op_Equality(x, y); }
    // Another type counts as null.
    bool Equals(System::Object* o) override;
    int32_t GetHashCode() override { return static_cast<int32_t>(m_Ptr); }

    intptr_t m_Ptr = 0;
};

void RegisterTrackedReferenceClass();

}  // namespace MorvaEngine
