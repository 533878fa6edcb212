#pragma once
// The managed System.Random: Knuth's subtractive generator with the managed runtime's seeding,
// so a given seed yields the same sequence as there. Not thread-safe, as there.
#include <cstddef>
#include <cstdint>

namespace managed::corlib {

class Random {
  public:
    // Seeded from the corlib clock's milliseconds (SetClock), as the managed parameterless constructor
    // seeds from its tick count.
    Random();
    explicit Random(int32_t seed);
    virtual ~Random() = default;

    // 0 .. 2147483646.
    virtual int32_t Next();
    // 0 .. maxValue - 1 (0 when maxValue is 0); a negative bound raises ArgumentOutOfRangeError
    // "'maxValue' must be greater than zero.".
    virtual int32_t Next(int32_t maxValue);
    // minValue .. maxValue - 1; minValue > maxValue raises ArgumentOutOfRangeError
    // "'minValue' cannot be greater than maxValue.".
    virtual int32_t Next(int32_t minValue, int32_t maxValue);
    // [0, 1).
    virtual double NextDouble();
    virtual void NextBytes(uint8_t* buffer, size_t count);

  protected:
    // Subclasses may replace the sample as managed code may; Next(max) and Next(min, max) use it.
    virtual double Sample();

  private:
    int32_t InternalSample();
    double GetSampleForLargeRange();

    int32_t inext_ = 0;
    int32_t inextp_ = 21;
    int32_t seedArray_[56] = {};
};

}  // namespace managed::corlib
