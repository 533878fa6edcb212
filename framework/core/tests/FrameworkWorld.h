#pragma once
// The framework suite's engine world: the object model with the scene graph, behaviours, script
// components and time, and the bridge started over the scripting API, once per process. Frames
// run the player loop's behaviour and delayed-call passes on a stepped clock.

#include "testsupport/EngineFrames.h"

namespace frameworktest {

void EnsureFrameworkWorld();

// Engine frames over the framework world (made on Start when it is not yet).
class EngineFrames : public testsupport::EngineFrames {
  public:
    void Start() {
        EnsureFrameworkWorld();
        testsupport::EngineFrames::Start();
    }
};

}  // namespace frameworktest
