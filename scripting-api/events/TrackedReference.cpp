/*
 * Decides when two managed handles stand for the same native record, and describes the class to
 * the managed runtime. The == operator, its negation and Equals all end in op_Equality, so they
 * cannot disagree.
 */
#include "scripting-api/events/TrackedReference.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"

namespace MorvaEngine {

bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y) {
    if (x == nullptr && y == nullptr) return true;
    if (x == nullptr) return y->m_Ptr == 0;
    if (y == nullptr) return x->m_Ptr == 0;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(System::Object* o) {
    // Stays null when o is null or fails the class test, so the result is then true only if this
    // handle's own m_Ptr is 0.
    TrackedReference* other = nullptr;
    if (o != nullptr && o->GetClass()->IsSubclassOf(managed::ClassOf<TrackedReference>())) {
        other = static_cast<TrackedReference*>(o);
    }
    return op_Equality(this, other);
}

MORVA_BIND(TrackedReference) {
    using namespace managed;
    MORVA_FIELD(m_Ptr, FieldAttr::Assembly);
    MORVA_METHOD(op_Equality, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(op_Inequality, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(Equals, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(GetHashCode, MethodAttr::Public | MethodAttr::Virtual);
}

void RegisterTrackedReferenceClass() {
    using namespace managed;
    managed::ClassList<TrackedReference>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
