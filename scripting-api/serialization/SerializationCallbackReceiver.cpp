/*
 * Binds the interface's two callbacks as abstract methods and registers the class with the engine
 * image, for implementing classes to name.
 */
#include "scripting-api/serialization/SerializationCallbackReceiver.h"

#include "platform/managed/Binding.h"

namespace MorvaEngine {

MORVA_BIND(ISerializationCallbackReceiver) {
    b.AbstractMethod("OnBeforeSerialize", 0);
    b.AbstractMethod("OnAfterDeserialize", 0);
}

void RegisterSerializationCallbackReceiver() {
    managed::ClassList<ISerializationCallbackReceiver>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
