#include "scripting-api/object/InternalCallMarks.h"

#include "platform/managed/Registration.h"

namespace MorvaEngine {

void RegisterInternalCallMarks() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    ClassBuilder<WrapperlessIcall, System::Attribute>(engine, "MorvaEngine", "WrapperlessIcall", kSealed);
    ClassBuilder<WritableAttribute, System::Attribute>(engine, "MorvaEngine", "WritableAttribute", kSealed);
    ClassBuilder<AssemblyIsEditorAssembly, System::Attribute>(engine, "MorvaEngine", "AssemblyIsEditorAssembly",
                                                              kSealed);
}

}  // namespace MorvaEngine
