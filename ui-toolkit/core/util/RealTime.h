#pragma once
// RealTime: the toolkit's clock, the engine's unscaled time, so UI animation, springs, tooltips and
// touch timing keep running while the game's time scale is 0.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

class RealTime : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", RealTime, MorvaEngine::MonoBehaviour)
  public:
    // Seconds since start-up, unscaled.
    static float get_time();
    // The last frame's unscaled duration in seconds.
    static float get_deltaTime();
};
