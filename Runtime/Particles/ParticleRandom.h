#pragma once
// The particle modules' random numbers: a xorshift128 generator, its float form, the per-particle
// value of a property (derived from the particle's seed, so a particle keeps its choice for life)
// and the process-wide counter that seeds generators of systems without a fixed seed.

#include <bit>
#include <cstdint>

namespace Morva {

struct Rand {
    uint32_t x, y, z, w;

    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }
    void SetSeed(uint32_t seed) {
        x = seed;
        y = 1812433253u * x + 1u;
        z = 1812433253u * y + 1u;
        w = 1812433253u * z + 1u;
    }
    uint32_t Get() {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float GetFloat() { return ToFloat(Get()); }

    // The low 23 bits scaled into [0, 1].
    static float ToFloat(uint32_t u) { return float(u & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u); }
};

// The first output of a generator seeded with seed + streamConstant, without running the seeding.
inline uint32_t ParticleRandomBits(uint32_t particleSeed, uint32_t streamConstant) {
    const uint32_t s = particleSeed + streamConstant;
    const uint32_t x = s;
    const uint32_t w = 1790253981u * s + 1900727103u;
    const uint32_t t = x ^ (x << 11);
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}
inline float ParticleRandomValue(uint32_t particleSeed, uint32_t streamConstant) {
    return Rand::ToFloat(ParticleRandomBits(particleSeed, streamConstant));
}

// The seed for a generator: randomSeed, or the next value of the process-wide counter (first 1)
// when randomSeed is 0. Main thread.
uint32_t NextParticleSeed(uint32_t randomSeed);

// Stream constants of the properties this folder evaluates per particle.
constexpr uint32_t kStartSpeedRandomStream = 0x96AA4DE3u;

}  // namespace Morva
