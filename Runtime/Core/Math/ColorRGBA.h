/*
 * Holds a colour either as four floats for arithmetic or as four bytes for compact storage, with
 * an implicit constructor in each direction. Going from float to byte clamps and rounds, so it
 * loses range and precision. Both types keep r, g, b, a order, which the pointer, index and
 * packed-word access rely on.
 */
#pragma once

#include <cstdint>

struct ColorRGBA32;

// Float colour, components nominally 0..1.
struct ColorRGBAf {
    float r, g, b, a;

    constexpr ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
    ColorRGBAf(const ColorRGBA32& c);

    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    // Valid for 0..3, in r, g, b, a order; the index is not checked.
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }

    constexpr ColorRGBAf operator+(const ColorRGBAf& c) const { return ColorRGBAf(r + c.r, g + c.g, b + c.b, a + c.a); }
    constexpr ColorRGBAf operator-(const ColorRGBAf& c) const { return ColorRGBAf(r - c.r, g - c.g, b - c.b, a - c.a); }
    constexpr ColorRGBAf operator*(const ColorRGBAf& c) const { return ColorRGBAf(r * c.r, g * c.g, b * c.b, a * c.a); }
    // Alpha is scaled along with the colour channels.
    constexpr ColorRGBAf operator*(float s) const { return ColorRGBAf(r * s, g * s, b * s, a * s); }
    // Exact comparison, so a NaN component makes a colour unequal even to itself.
    constexpr bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
};
using ColorRGBA = ColorRGBAf;

// t is not clamped: 0 gives a, and 1.5 goes past b.
inline constexpr ColorRGBAf Lerp(const ColorRGBAf& a, const ColorRGBAf& b, float t) { return a + (b - a) * t; }

// Byte colour: r, g, b, a in memory order (serialized as one 32-bit "rgba").
struct ColorRGBA32 {
    uint8_t r, g, b, a;

    constexpr ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Rounds each clamped component to the nearest byte.
    ColorRGBA32(const ColorRGBAf& c);

    // The four bytes as one little-endian word (r in the low byte).
    constexpr uint32_t GetUInt32() const {
        // Opaque red (255, 0, 0, 255) packs to 0xFF0000FF.
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    static constexpr ColorRGBA32 FromUInt32(uint32_t v) {
        // Each cast keeps the low eight bits, which makes this the exact inverse of GetUInt32.
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
    constexpr bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }
    constexpr bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

static_assert(sizeof(ColorRGBAf) == 16, "ColorRGBAf is four packed floats");
static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is four bytes");
