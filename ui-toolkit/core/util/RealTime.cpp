/*
 * Reads the engine's unscaled time and frame duration afresh on each call and binds both as
 * getters.
 */
#include "ui-toolkit/core/util/RealTime.h"

#include "platform/managed/Binding.h"
#include "scripting-api/application/PlayerPrefs.h"

float RealTime::get_time() { return MorvaEngine::Time::get_unscaledTime(); }
float RealTime::get_deltaTime() { return MorvaEngine::Time::get_unscaledDeltaTime(); }

MORVA_BIND(RealTime) {
    MORVA_GETTER(time);
    MORVA_GETTER(deltaTime);
}
