/*
 * Passes a sound event name from an animation clip to the sound engine, with this component's game
 * object as the emitter.
 */
#include "game/common/AnimationSound.h"

#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Binding.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common {

uint32_t AnimationSound::PostEvent(System::String* eventName) {
    return SoundKit::SoundEngine::PostEvent(eventName, get_gameObject());
}

MORVA_BIND(AnimationSound) { MORVA_METHOD(PostEvent).Params("eventName"); }

}  // namespace Vantor::Common
