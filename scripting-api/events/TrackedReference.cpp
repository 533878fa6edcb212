#include "scripting-api/events/TrackedReference.h"

#include "platform/managed/Registration.h"

namespace MorvaEngine {

bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y) {
    if (x == nullptr && y == nullptr) return true;
    if (x == nullptr) return y->m_Ptr == 0;
    if (y == nullptr) return x->m_Ptr == 0;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(System::Object* o) {
    TrackedReference* other = nullptr;
    if (o != nullptr && o->GetClass()->IsSubclassOf(managed::ClassOf<TrackedReference>())) {
        other = static_cast<TrackedReference*>(o);
    }
    return op_Equality(this, other);
}

void RegisterTrackedReferenceClass() {
    using namespace managed;
    ClassBuilder<TrackedReference>(GetEngineImage(), "MorvaEngine", "TrackedReference")
        .Field<&TrackedReference::m_Ptr>("m_Ptr", FieldAttr::Assembly)
        .Method<&TrackedReference::op_Equality>("op_Equality", MethodAttr::Public | MethodAttr::SpecialName)
        .Method<&TrackedReference::op_Inequality>("op_Inequality", MethodAttr::Public | MethodAttr::SpecialName)
        .Method<&TrackedReference::Equals>("Equals", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&TrackedReference::GetHashCode>("GetHashCode", MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace MorvaEngine
