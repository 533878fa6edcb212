#pragma once
// Metadata marks of the engine image. Nothing in the player reads them and their constructors do
// nothing: WrapperlessIcall marks a method whose body is an internal call, WritableAttribute a
// managed-object parameter such a body binds or compares, AssemblyIsEditorAssembly is applied to
// nothing.

#include "platform/managed/CoreTypes.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {

class WrapperlessIcall : public System::Attribute {
    MORVA_CLASS("MorvaEngine", WrapperlessIcall, System::Attribute)
};
class WritableAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine", WritableAttribute, System::Attribute)
};
class AssemblyIsEditorAssembly : public System::Attribute {
    MORVA_CLASS("MorvaEngine", AssemblyIsEditorAssembly, System::Attribute)
};

// Before the classes whose methods carry the marks.
void RegisterInternalCallMarks();

}  // namespace MorvaEngine
