#pragma once
// MorvaEngine.ISerializationCallbackReceiver: classes that want to hear about their own
// serialization. The bridge's serializer calls OnBeforeSerialize / OnAfterDeserialize by name, so
// the interface has no C++ members: implementers declare both methods, list them and name the
// interface in their Bind (b.Interface<ISerializationCallbackReceiver>()).

#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {

class ISerializationCallbackReceiver {
    MORVA_INTERFACE("MorvaEngine", ISerializationCallbackReceiver)
};

void RegisterSerializationCallbackReceiver();

}  // namespace MorvaEngine
