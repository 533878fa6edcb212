/*
 * Converts between half and single precision with tables built once in a function-local static.
 * Half to float is a single lookup, since all 65536 bit patterns are computed in advance. Float to
 * half looks up the sign and exponent bits; a zero entry sends the value to the slow path, which
 * handles subnormal results, the top of the range, infinities and NaNs.
 */
#include "Runtime/Textures/HalfFloat.h"

#include <cstring>

namespace {

struct HalfFloatTables {
    float halfToFloat[65536];
    uint16_t exponent[512];
    HalfFloatTables() { Fill(); }

    static float ExactHalfToFloat(uint16_t h) {
        uint32_t sign = uint32_t(h & 0x8000) << 16;
        uint32_t exp = (h >> 10) & 0x1F;
        uint32_t mant = h & 0x3FF;
        uint32_t bits;
        if (exp == 0) {
            if (mant == 0) {
                bits = sign;
            } else {
                // Subnormal: renormalise into the float's wider exponent range.
                int e = -1;
                // Each shift lowers the exponent by one until the leading bit reaches bit 10.
                // Mantissa 1 takes ten shifts, so e is 9 and the float exponent 103, which is
                // 2^-24, the smallest half.
                do {
                    ++e;
                    mant <<= 1;
                } while ((mant & 0x400) == 0);
                bits = sign | (uint32_t(127 - 15 - e) << 23) | ((mant & 0x3FF) << 13);
            }
        } else if (exp == 31) {
            bits = sign | 0x7F800000u | (mant << 13);
        } else {
            // 112 is the difference of the two exponent biases, 127 - 15.
            bits = sign | ((exp + 112) << 23) | (mant << 13);
        }
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }

    void Fill() {
        for (uint32_t i = 0; i < 65536; ++i) halfToFloat[i] = ExactHalfToFloat(uint16_t(i));
        for (int i = 0; i < 256; ++i) {
            // Float exponents 113 to 141 become half exponents 1 to 29. 142 is left to the slow
            // path because rounding there can carry into infinity, whereas a carry from 29 gives
            // 30, still finite.
            uint16_t e = (i >= 113 && i <= 141) ? uint16_t((i - 112) << 10) : 0;
            exponent[i] = e;
            exponent[i + 256] = e ? uint16_t(e | 0x8000) : 0;
        }
    }
};

HalfFloatTables& GetHalfFloatTables() {
    static HalfFloatTables tables;
    return tables;
}

// Filled while the program starts, so no caller pays for the first use.
const bool gHalfFloatTablesReady = (GetHalfFloatTables(), true);

uint16_t FloatToHalfSlow(uint32_t bits) {
    uint32_t s = (bits >> 16) & 0x8000;
    int exponent = int((bits >> 23) & 0xFF);
    uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent < 102) return 0;
    if (exponent <= 112) {
        // The shift lines the mantissa up with the fixed subnormal scale and rounds halves up. For
        // 2^-24 the exponent is 103 and the shift 23, which gives 1. A carry to 0x400 is the
        // smallest normal half.
        int shift = 126 - exponent;
        uint32_t m = mantissa | 0x800000;
        uint32_t rounded = ((m >> (shift - 1)) + 1) >> 1;
        return uint16_t(s | rounded);
    }
    if (exponent == 255) {
        if (mantissa == 0) return uint16_t(s | 0x7C00);
        return uint16_t(s | 0x7C00 | (mantissa >> 13));
    }
    // Bit 12 is the highest bit dropped, so it decides the rounding. When the ten kept bits are
    // all ones, the carry goes to the exponent: 65520 becomes infinity, while 65519 gives 65504.
    if (mantissa & 0x1000) {
        if (mantissa >= 0x7FE000) {
            mantissa = 0;
            ++exponent;
        } else {
            mantissa += 0x2000;
        }
    }
    if (exponent - 112 >= 31) {
        // Raise the floating-point overflow flag as the conversion would in hardware.
        volatile float big = 1e30f;
        big = big * big;
        (void)big;
        return uint16_t(s | 0x7C00);
    }
    return uint16_t(s | (uint32_t(exponent - 112) << 10) | (mantissa >> 13));
}

}  // namespace

void InitHalfTables() { (void)GetHalfFloatTables(); }

float HalfToFloat(uint16_t half) { return GetHalfFloatTables().halfToFloat[half]; }

uint16_t FloatToHalf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    if ((bits & 0x7FFFFFFF) == 0) return 0;
    uint16_t e = GetHalfFloatTables().exponent[bits >> 23];
    // Adding, not or-ing, lets a rounding carry move into the exponent: the largest float below 2
    // has entry 0x3C00, its mantissa rounds to 0x400, and the sum 0x4000 is 2.0.
    if (e != 0) return uint16_t(e + (((bits & 0x7FFFFF) + 0x1000) >> 13));
    return FloatToHalfSlow(bits);
}
