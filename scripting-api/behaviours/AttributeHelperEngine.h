#pragma once
// MorvaEngine.AttributeHelperEngine: what a script class's attributes ask of the engine when it is
// added as a component. Each question walks the class chain towards MonoBehaviour (which is never
// examined) and reads each class's own attributes.

#include "platform/managed/Array.h"
#include "platform/managed/Type.h"

namespace MorvaEngine {

class AttributeHelperEngine : public System::Object {
    MORVA_CLASS("MorvaEngine", AttributeHelperEngine, System::Object)

  public:
    // The most basic class of the chain carrying DisallowMultipleComponent, or null.
    static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    // The RequireComponent types, derived class first; null when no class carries one. A class
    // directly below MonoBehaviour with a single RequireComponent (and nothing before it) gives
    // exactly its three slots, nulls included.
    static managed::Array<System::Type*>* GetRequiredComponents(System::Type* klass);
    // Whether any class of the chain carries ExecuteInEditMode; false for null.
    static bool CheckIsEditorScript(System::Type* klass);
};

void RegisterAttributeHelperEngineClass();

}  // namespace MorvaEngine
