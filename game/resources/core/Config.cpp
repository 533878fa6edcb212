#include "game/resources/core/Config.h"

#include "platform/managed/Binding.h"

namespace Pellings {

float Config::LifetimeToSec(LifeTimeEnum lifetime) {
    switch (lifetime) {
        case LifeTimeEnum::Immediate:
            return 0.1f;
        case LifeTimeEnum::Short:
            return 15.0f;
        case LifeTimeEnum::Medium:
            return 60.0f;
        case LifeTimeEnum::Long:
            return 300.0f;
        default:
            return -1.0f;
    }
}

MORVA_BIND(Config) { MORVA_METHOD(LifetimeToSec); }

}  // namespace Pellings
