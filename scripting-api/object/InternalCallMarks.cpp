/*
 * Registers three attribute classes in the engine image, each bound with public and sealed flags
 * and no members, so they act purely as metadata.
 */
#include "scripting-api/object/InternalCallMarks.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"

namespace MorvaEngine {

MORVA_BIND(WrapperlessIcall) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(WritableAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(AssemblyIsEditorAssembly) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

void RegisterInternalCallMarks() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    // Object's binding attaches WrapperlessIcall to its methods, so this list has to be registered
    // ahead of it.
    managed::ClassList<WrapperlessIcall, WritableAttribute, AssemblyIsEditorAssembly>::Register(engine);
}

}  // namespace MorvaEngine
