#pragma once
// The process-wide random generator behind MorvaEngine.Random (xorshift, 128 bits of state),
// seeded from the calendar time when the bindings start. The form boundary of web requests and the
// legacy particle emission counts draw from the same generator.

#include <cstdint>

#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

struct RandomState {
    uint32_t x, y, z, w;
};

// Seeds x with seed and derives y, z, w from it.
RandomState MakeRandomState(uint32_t seed);
RandomState GetRandomState();
void SetRandomState(const RandomState& state);  // tests and start-up only

uint32_t RandomNextUInt();
float RandomValue();  // [0, 1], both ends reachable
float RandomRange(float min, float max);
// RandomValue() and then RandomRange(min, max), the same two draws in that order, in one call that reads and writes
// the state once (for the enemy damage formula, which draws both on every hit): the value returned, the range in
// `range`.
float RandomValueThenRange(float min, float max, float* range);
int32_t RandomRangeInt(int32_t min, int32_t max);
Vector3 RandomInsideUnitSphere();
Vector3 RandomOnUnitSphere();
Quaternion RandomRotation();

}  // namespace MorvaEngine
