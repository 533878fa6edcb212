#pragma once
// The services suite's engine world: the scripting world with the framework's and the services'
// class lists in the game image (and the suites' own test classes), once per process.

#include "testsupport/EngineFrames.h"

namespace servicestest {

void EnsureServicesWorld();

// Engine frames over the services world.
class EngineFrames : public testsupport::EngineFrames {
  public:
    void Start() {
        EnsureServicesWorld();
        testsupport::EngineFrames::Start();
    }
};

}  // namespace servicestest
