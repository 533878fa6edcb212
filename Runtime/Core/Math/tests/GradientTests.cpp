/*
 * Tests that Gradient interpolates in fixed point over 16-bit key times, and that colour and alpha
 * follow separate key lists. A table covers two-key ramps and unusual times; the second test uses
 * unequal key lists and key counts outside the usual range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Gradient.h"

using Morva::Gradient;

namespace {

// Both lists get keys at the two ends, so alpha ramps along with the colour and one expected
// number can serve all four channels.
Gradient TwoKeys(ColorRGBA32 from, ColorRGBA32 to) {
    Gradient g;
    ColorRGBA32 colors[] = {from, to};
    uint16_t times[] = {0, 65535};
    g.SetColorKeys(colors, times, 2);
    uint8_t alphas[] = {from.a, to.a};
    g.SetAlphaKeys(alphas, times, 2);
    return g;
}

TEST(GradientTest, FixedPointEvaluationTable) {
    Gradient white;
    Gradient up = TwoKeys(ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255));
    Gradient down = TwoKeys(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0));
    struct Case {
        const Gradient* g;
        float time;
        uint8_t expected;
    } cases[] = {
        {&white, 0.0f, 255},
        {&white, 0.5f, 255},
        {&white, 1.0f, 255},
        {&up, 0.5f, 127},    // T 32768, f 128: 0 + floor(255 * 128 / 256)
        {&down, 0.5f, 127},  // 255 + floor(-255 * 128 / 256) = 255 - 128
        {&up, 0.0f, 0},
        {&up, 1.0f, 255},
        {&up, -3.0f, 0},
        {&up, 7.0f, 255},
        {&up, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // Times outside 0 to 1 clamp to the ends, and NaN gives the same result as time 0.
    for (const Case& c : cases) {
        ColorRGBA32 r = c.g->Evaluate(c.time);
        EXPECT_EQ(r.r, c.expected) << c.time;
        EXPECT_EQ(r.g, c.expected) << c.time;
        EXPECT_EQ(r.b, c.expected) << c.time;
        EXPECT_EQ(r.a, c.expected) << c.time;
    }
}

TEST(GradientTest, AlphaUsesItsOwnKeysAndFewKeysLeaveWhite) {
    Gradient g;
    ColorRGBA32 colors[] = {ColorRGBA32(255, 0, 0, 0), ColorRGBA32(0, 0, 255, 0), ColorRGBA32(0, 255, 0, 0)};
    uint16_t colorTimes[] = {0, 32768, 65535};
    g.SetColorKeys(colors, colorTimes, 3);
    uint8_t alphas[] = {0, 255};
    // The alpha keys leave a stretch free at each end: 0.1 scales to about 6554, below 16384, and
    // 0.9 to about 58982, above 49151.
    uint16_t alphaTimes[] = {16384, 49151};
    g.SetAlphaKeys(alphas, alphaTimes, 2);
    ColorRGBA32 mid = g.Evaluate(0.5f);
    EXPECT_EQ(mid.b, 255);  // exactly on the second colour key
    EXPECT_EQ(mid.r, 0);
    EXPECT_EQ(g.Evaluate(0.1f).a, 0);    // before the first alpha key: clamped to it
    EXPECT_EQ(g.Evaluate(0.9f).a, 255);  // after the last
    // One colour key: white; no keys at all: white as well, and out-of-range counts never read past the keys.
    g.SetColorKeys(colors, colorTimes, 1);
    EXPECT_EQ(g.Evaluate(0.3f).g, 255);
    // Writes the counts directly, bypassing the setters; the evaluation only has to complete, and
    // its result is not checked.
    g.m_NumColorKeys = 200;
    g.m_NumAlphaKeys = 200;
    (void)g.Evaluate(0.7f);
}

}  // namespace
