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

// The generator's four words, one variable each (see RandomBindings.cpp); read and written only by this header's
// inline draws and RandomBindings.cpp.
extern uint32_t g_RandomStateX, g_RandomStateY, g_RandomStateZ, g_RandomStateW;

struct ValueThenRange {
    float value, range;
};

// RandomValueThenRange inline, for the enemy damage formula: the same two steps of the generator, the same
// arithmetic on their words and the same state after. As a call it made the formula keep its links on the stack
// across it and was a fifth of a damage's instructions.
[[gnu::always_inline]] inline ValueThenRange RandomValueThenRangeInline(float min, float max) {
    const uint32_t x = g_RandomStateX, y = g_RandomStateY, w = g_RandomStateW;
    const uint32_t t1 = x ^ (x << 11), t2 = y ^ (y << 11);
    const uint32_t first = (w ^ (w >> 19)) ^ (t1 ^ (t1 >> 8));
    const uint32_t second = (first ^ (first >> 19)) ^ (t2 ^ (t2 >> 8));
    g_RandomStateX = g_RandomStateZ;
    g_RandomStateY = w;
    g_RandomStateZ = first;
    g_RandomStateW = second;
    const float v = static_cast<float>(second & 0x7FFFFFu) * 1.1920930e-07f;
    return {static_cast<float>(first & 0x7FFFFFu) * 1.1920930e-07f, v * min + (1.0f - v) * max};
}
int32_t RandomRangeInt(int32_t min, int32_t max);
Vector3 RandomInsideUnitSphere();
Vector3 RandomOnUnitSphere();
Quaternion RandomRotation();

}  // namespace MorvaEngine
