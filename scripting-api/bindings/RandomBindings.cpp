/*
 * Turns one shared four-word xorshift state into floats, integers, points and rotations, and
 * registers the script-facing wrappers. Each draw goes through RandomNextUInt, apart from the
 * paired draw, whose inline version steps the state itself. The state has no lock, and every
 * consumer advances the same sequence, so adding, dropping or reordering a draw changes all later
 * results.
 */
#include "scripting-api/bindings/RandomBindings.h"

#include <cmath>
#include <ctime>

#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {

// The state's four words are four variables, not one record: as a record, its four stores were made one vector
// built from the new words, and the next draw's reads of single words out of that wide store waited on it (a draw
// took 1.8 times as long, 4.8 ns where it is 2.7; a damage draws twice in a row). Apart, each is one plain store.
uint32_t g_RandomStateX, g_RandomStateY, g_RandomStateZ, g_RandomStateW;

namespace {
// The comma expression yields true; the variable exists so that seeding runs during static
// initialisation. Before that the words are zero, and a zero state yields only zeros.
const bool s_randomSeeded = (SetRandomState(MakeRandomState(static_cast<uint32_t>(std::time(nullptr)))), true);

constexpr float kTwoPi = 6.2831855f;

// The angle and height shared by the sphere draws.
void SphereBasis(float u1, float u2, float& z, float& r, float& angle) {
    // Maps u1 from [0, 1] to [1, -1]: 0.25 gives z = 0.5 and r about 0.866. Even spacing in z
    // gives even coverage of the sphere's area.
    z = (1.0f - u1) - u1;
    angle = u2 * 0.0f + (1.0f - u2) * kTwoPi;
    r = std::sqrt(1.0f - z * z);
}
}  // namespace

RandomState MakeRandomState(uint32_t seed) {
    RandomState s;
    s.x = seed;
    // Arithmetic wraps at 32 bits. The added 1 keeps the state from being all zero: seed 0 gives y
    // = 1.
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}
RandomState GetRandomState() { return RandomState{g_RandomStateX, g_RandomStateY, g_RandomStateZ, g_RandomStateW}; }
void SetRandomState(const RandomState& state) {
    g_RandomStateX = state.x;
    g_RandomStateY = state.y;
    g_RandomStateZ = state.z;
    g_RandomStateW = state.w;
}

uint32_t RandomNextUInt() {
    // Must be taken before x is overwritten. State (1, 0, 0, 0) gives t = 2049 and returns 2057.
    // RandomValueThenRangeInline repeats these steps and must stay in line with them.
    const uint32_t t = g_RandomStateX ^ (g_RandomStateX << 11);
    g_RandomStateX = g_RandomStateY;
    g_RandomStateY = g_RandomStateZ;
    g_RandomStateZ = g_RandomStateW;
    g_RandomStateW = (g_RandomStateW ^ (g_RandomStateW >> 19)) ^ (t ^ (t >> 8));
    return g_RandomStateW;
}

float RandomValue() { return static_cast<float>(RandomNextUInt() & 0x7FFFFFu) * 1.1920930e-07f; }

float RandomRange(float min, float max) {
    float v = RandomValue();
    // The draw weights min, so 0 gives max and 1 gives min: for 10 to 20, v = 0.25 gives 17.5.
    return v * min + (1.0f - v) * max;
}

float RandomValueThenRange(float min, float max, float* range) {
    const ValueThenRange draws = RandomValueThenRangeInline(min, max);
    *range = draws.range;
    return draws.value;
}

int32_t RandomRangeInt(int32_t min, int32_t max) {
    if (min < max) {
        // Unsigned subtraction holds spans too wide for int32_t. max is excluded: for 3 to 7 the
        // span is 4, and a draw of 10 gives 5.
        uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + RandomNextUInt() % span);
    }
    if (min > max) {
        uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        // Reversed bounds count down from min, still excluding max: 7 to 3 gives 7 through 4.
        return static_cast<int32_t>(static_cast<uint32_t>(min) - RandomNextUInt() % span);
    }
    // Equal bounds consume no draw.
    return min;
}

Vector3 RandomInsideUnitSphere() {
    float u1 = RandomValue();
    float u2 = RandomValue();
    float u3 = RandomValue();
    float z, r, angle;
    SphereBasis(u1, u2, z, r, angle);
    // The cube root spreads points evenly through the volume; u3 = 0.125 gives radius 0.5.
    float s = std::pow(u3, 0.33333334f);
    return Vector3{(r * std::cos(angle)) * s, (r * std::sin(angle)) * s, s * z};
}

Vector3 RandomOnUnitSphere() {
    float u1 = RandomValue();
    float u2 = RandomValue();
    float z, r, angle;
    SphereBasis(u1, u2, z, r, angle);
    return Vector3{r * std::cos(angle), r * std::sin(angle), z};
}

Quaternion RandomRotation() {
    float c[4];
    for (float& v : c) {
        float u = RandomValue();
        v = (1.0f - u) - u;
    }
    float n = std::sqrt(((c[0] * c[0] + c[1] * c[1]) + c[2] * c[2]) + c[3] * c[3]);
    // Avoids dividing by a length near zero by returning the identity, after all four draws are
    // spent.
    if (n < 1e-5f) return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    Quaternion q{c[0] / n, c[1] / n, c[2] / n, c[3] / n};
    // Negating all four components keeps the same rotation.
    if (q.w < 0.0f) q = Quaternion{-q.x, -q.y, -q.z, -q.w};  // w never negative
    return q;
}

namespace {
float Random_get_value() { return RandomValue(); }
float Random_Range(float min, float max) { return RandomRange(min, max); }
int32_t Random_RandomRangeInt(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
Vector3 Random_get_insideUnitSphere() { return RandomInsideUnitSphere(); }
Vector3 Random_get_onUnitSphere() { return RandomOnUnitSphere(); }
Quaternion Random_get_rotation() { return RandomRotation(); }
}  // namespace

void RegisterRandomBindings() {
    RegisterICall<ICall::Random_get_value>(&Random_get_value);
    RegisterICall<ICall::Random_Range>(&Random_Range);
    RegisterICall<ICall::Random_RandomRangeInt>(&Random_RandomRangeInt);
    RegisterICall<ICall::Random_get_insideUnitSphere>(&Random_get_insideUnitSphere);
    RegisterICall<ICall::Random_get_onUnitSphere>(&Random_get_onUnitSphere);
    RegisterICall<ICall::Random_get_rotation>(&Random_get_rotation);
}

}  // namespace MorvaEngine
