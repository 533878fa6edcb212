#pragma once

#include <cstdint>

namespace Morva {
class Object;
}

// The functor of a reference-remap pass: returns the instance ID that replaces the old one.
class GenerateIDFunctor {
  public:
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
    // The object an ID just returned names, when the functor holds it; null sends the caller to the
    // instance-ID map.
    virtual Morva::Object* GeneratedObject(int32_t newInstanceID) {
        (void)newInstanceID;
        return nullptr;
    }
    virtual ~GenerateIDFunctor() = default;
};
