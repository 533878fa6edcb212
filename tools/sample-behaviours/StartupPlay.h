#pragma once
// What the device and the player do during the game sample's start-up, as a level's script: Sample.ShellReturn
// sees the system browser open a page (the intro's invitation page), then resigns the application and makes it
// active again, as a player coming back to the game does; Sample.MovieWatcher lets a full-screen movie play
// `playFrames` turns of the run loop and then ends it as the movie's end would. Both print what they saw.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class ShellReturn : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", ShellReturn, MorvaEngine::MonoBehaviour)
  public:
    void Update();
};

class MovieWatcher : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", MovieWatcher, MorvaEngine::MonoBehaviour)
  public:
    int32_t playFrames = 30;  // serialized: run-loop turns the movie plays

    void Start();
};

}  // namespace Sample
