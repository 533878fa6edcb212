#include "platform/managed/corlib/Random.h"

#include <limits>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"

namespace managed::corlib {

namespace {

constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeed = 161803398;

// Milliseconds of the corlib clock, so a run on a set clock draws the same values again.
int32_t TickCount() {
    const int64_t ms = Clock::UtcNowTicks() / 10000;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace

Random::Random() : Random(TickCount()) {}

Random::Random(int32_t seed) {
    // Knuth's seeding, with the managed runtime's choices (the 21 * i % 55 walk and four
    // warm-up rounds), which decide every later value.
    const int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? kBig : (seed < 0 ? -seed : seed);
    int32_t mj = kSeed - subtraction;
    seedArray_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // Wraps like the managed int arithmetic; the sum is brought back into range below.
            seedArray_[i] = static_cast<int32_t>(static_cast<uint32_t>(seedArray_[i]) -
                                                 static_cast<uint32_t>(seedArray_[1 + (i + 30) % 55]));
            if (seedArray_[i] < 0) seedArray_[i] += kBig;
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t Random::InternalSample() {
    int32_t locINext = inext_;
    int32_t locINextp = inextp_;
    if (++locINext >= 56) locINext = 1;
    if (++locINextp >= 56) locINextp = 1;
    int32_t retVal = static_cast<int32_t>(static_cast<uint32_t>(seedArray_[locINext]) -
                                          static_cast<uint32_t>(seedArray_[locINextp]));
    if (retVal == kBig) --retVal;
    if (retVal < 0) retVal += kBig;
    seedArray_[locINext] = retVal;
    inext_ = locINext;
    inextp_ = locINextp;
    return retVal;
}

double Random::Sample() { return InternalSample() * (1.0 / kBig); }

double Random::GetSampleForLargeRange() {
    int32_t result = InternalSample();
    const bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += kBig - 1;
    d /= 2.0 * static_cast<uint32_t>(kBig) - 1;
    return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t maxValue) {
    if (maxValue < 0) throw ArgumentOutOfRangeError("'maxValue' must be greater than zero.", "maxValue");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) {
        throw ArgumentOutOfRangeError("'minValue' cannot be greater than maxValue.", "minValue");
    }
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kBig) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int32_t>(static_cast<int64_t>(GetSampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(uint8_t* buffer, size_t count) {
    for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<uint8_t>(InternalSample() % 256);
}

}  // namespace managed::corlib
