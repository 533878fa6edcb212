#pragma once
// MorvaEngine.ISerializationCallbackReceiver: classes that want to hear about their own
// serialization. The bridge's serializer calls OnBeforeSerialize / OnAfterDeserialize by name, so
// the interface has no C++ base: implementers declare both methods, register them and name the
// interface at registration (.Interface<ISerializationCallbackReceiver>()).

namespace MorvaEngine {

class ISerializationCallbackReceiver {};

void RegisterSerializationCallbackReceiver();

}  // namespace MorvaEngine
