#pragma once
// Lets animation clips start sounds: a clip's event names PostEvent with a sound event's name, and the
// sound plays on the animated game object.
#include <cstdint>

#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}

namespace Vantor::Common {

class AnimationSound : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", AnimationSound, MorvaEngine::MonoBehaviour)
  public:
    // The sound engine's playing id (0 when it played nothing).
    uint32_t PostEvent(System::String* eventName);
};

}  // namespace Vantor::Common
