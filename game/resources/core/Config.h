#pragma once
// Pellings.Config: the resource manager's configuration. Here so far: the lifetime classes in
// seconds, which the reaper reads.

#include "game/resources/core/ResourceTypes.h"

namespace Pellings {

class Config : public System::Object {
    MORVA_CLASS("Pellings", Config, System::Object)
  public:
    // Immediate 0.1, Short 15, Medium 60, Long 300; OnLevelChange, Never and any other value -1
    // (no timed expiry).
    static float LifetimeToSec(LifeTimeEnum lifetime);
};

}  // namespace Pellings
