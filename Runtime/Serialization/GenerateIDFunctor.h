#pragma once

#include <cstdint>

// The functor of a reference-remap pass: returns the instance ID that replaces the old one.
class GenerateIDFunctor {
  public:
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
