#include "scripting-api/serialization/SerializationCallbackReceiver.h"

#include "platform/managed/Registration.h"

namespace MorvaEngine {

void RegisterSerializationCallbackReceiver() {
    using namespace managed;
    InterfaceBuilder<ISerializationCallbackReceiver>(GetEngineImage(), "MorvaEngine", "ISerializationCallbackReceiver")
        .Method("OnBeforeSerialize", 0)
        .Method("OnAfterDeserialize", 0);
}

}  // namespace MorvaEngine
