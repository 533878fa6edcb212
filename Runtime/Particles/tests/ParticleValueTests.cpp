// The value types of particle settings: the random generator, MinMaxCurve modes and polynomial
// forms, MinMaxGradient and the gradient with its optimized form and stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/GradientTransfer.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"

using namespace Morva;

namespace {

bool ReadValueFromVector(Gradient& g, const std::vector<uint8_t>& data) {
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    g.Transfer(transfer);
    reader.End();
    // The transfer reports nothing itself, so data too short for a gradient shows up only here.
    return !reader.IsOutOfBounds();
}

bool WriteValueToVector(Gradient& g, std::vector<uint8_t>& out) {
    out.clear();
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    g.Transfer(transfer);
    return writer.CompleteWriting();
}

TEST(ParticleRandom, GoldenOutputsAndFloatForm) {
    Rand zero(0);
    EXPECT_EQ(zero.x, 0u);
    EXPECT_EQ(zero.y, 1u);
    EXPECT_EQ(zero.z, 0x6C078966u);
    EXPECT_EQ(zero.w, 0x714ACB3Fu);
    // With x at 0 the first output comes from w alone: w ^ (w >> 19) is 0x714ACB3F ^ 0xE29 =
    // 0x714AC516, which is 1900725526.
    EXPECT_EQ(zero.Get(), 1900725526u);
    EXPECT_EQ(zero.Get(), 1900725046u);
    EXPECT_EQ(zero.Get(), 559298752u);
    Rand other(12345);
    EXPECT_EQ(other.Get(), 692788716u);
    EXPECT_EQ(other.Get(), 3673367756u);
    // The float matches the low 23 bits divided by 0x7FFFFF: 0x714AC516 & 0x7FFFFF is 4900118, and
    // 4900118 / 8388607 is about 0.58414. The limits below follow: 0 gives 0, and 0x7FFFFF gives
    // the top of the range.
    EXPECT_FLOAT_EQ(Rand::ToFloat(1900725526u), 0.58413965f);
    EXPECT_EQ(Rand::ToFloat(0u), 0.0f);
    EXPECT_LE(Rand::ToFloat(0x7FFFFFu), 1.0f);
    EXPECT_GT(Rand::ToFloat(0x7FFFFFu), 0.9999f);
}

TEST(ParticleRandom, PerParticleValueIsTheFirstOutputOfTheSeededGenerator) {
    for (uint32_t seed : {0u, 7u, 0xFFFFFFFFu, 123456789u}) {
        for (uint32_t stream : {kStartSpeedRandomStream, 1494990940u, uint32_t(-520366028)}) {
            // Seed and stream are added as unsigned 32-bit numbers, so the sum wraps: seed
            // 0xFFFFFFFF starts the generator at stream - 1.
            Rand r(seed + stream);
            EXPECT_EQ(ParticleRandomBits(seed, stream), r.Get()) << seed << " " << stream;
        }
    }
    EXPECT_EQ(ParticleRandomBits(7, kStartSpeedRandomStream), 208109626u);
}

TEST(ParticleRandom, SeedCounterServesOnlyUnseededSystems) {
    EXPECT_EQ(NextParticleSeed(42), 42u);
    // Seed 0 asks the counter, which keeps its state between calls. Its value depends on what ran
    // earlier in the process, so the test checks the step from a to b and not a fixed number.
    const uint32_t a = NextParticleSeed(0);
    const uint32_t b = NextParticleSeed(0);
    EXPECT_EQ(b, a + 1);
    EXPECT_GE(a, 1u);
}

// Makes only the keyed curve. A test that assigns it to a MinMaxCurve calls SetState or
// BuildCurves afterwards, so that the polynomials fit the new keys.
AnimationCurve MakeCurve(std::vector<Keyframe> keys) {
    AnimationCurve c;
    for (Keyframe& k : keys) c.AddKey(k);
    return c;
}
// The slopes default to 0, so two such keys of equal value make a constant. A straight line needs
// both slopes equal to its rise, as in Key(0, 0, 2, 2) to Key(1, 2, 2, 2) for 2t.
Keyframe Key(float t, float v, float inSlope = 0, float outSlope = 0) {
    Keyframe k(t, v);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

// A new curve is the constant 1 (its minimum the constant 0) with the polynomials a build of those keys makes, to the
// bit, whether made from the shared default or key by key; and each new curve is its own, whatever an earlier one
// became.
TEST(MinMaxCurveTest, ANewCurveIsTheConstantOneBuiltFromItsKeysAndItsOwn) {
    MinMaxCurve built;
    built.maxCurve = MakeCurve({Key(0, 1), Key(1, 1)});
    built.minCurve = MakeCurve({Key(0, 0), Key(1, 0)});
    built.optimized = false;
    ASSERT_TRUE(built.BuildCurves());
    MinMaxCurve fresh;
    // If new curves shared their key storage, this key would turn up in made as a third key, and
    // its maxCurve would give 9 at 0.5 where 1 is expected.
    fresh.maxCurve.AddKey(Key(0.5f, 9));
    fresh.SetScalar(4.0f);
    fresh.SetState(kMinMaxTwoCurves);
    const MinMaxCurve made;
    EXPECT_EQ(made.GetState(), kMinMaxScalar);
    EXPECT_EQ(made.GetScalar(), 1.0f);
    EXPECT_EQ(made.IsOptimized(), built.IsOptimized());
    // Comparing bytes is stricter than comparing floats: it also tells -0 from 0.
    EXPECT_EQ(std::memcmp(&made.maxPolynomial, &built.maxPolynomial, sizeof(TwoSegmentPolynomial)), 0);
    EXPECT_EQ(std::memcmp(&made.minPolynomial, &built.minPolynomial, sizeof(TwoSegmentPolynomial)), 0);
    for (const auto& [curve, value] : {std::pair{&made.maxCurve, 1.0f}, std::pair{&made.minCurve, 0.0f}}) {
        ASSERT_EQ(curve->GetKeyCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(curve->GetKey(i).time, float(i));
            EXPECT_EQ(curve->GetKey(i).value, value);
            EXPECT_EQ(curve->GetKey(i).inSlope, 0.0f);
            EXPECT_EQ(curve->GetKey(i).outSlope, 0.0f);
        }
        EXPECT_EQ(curve->Evaluate(0.5f), value);
    }
    EXPECT_EQ(made.Evaluate(0.5f, 0.5f), 1.0f);
}

TEST(MinMaxCurveTest, EvaluationTableOfTheFourModes) {
    MinMaxCurve constant;
    constant.SetScalar(3.0f);

    MinMaxCurve curve;
    curve.maxCurve = MakeCurve({Key(0, 0, 2, 2), Key(1, 2, 2, 2)});  // 2t
    // The scalar multiplies the curve: at t = 0.25 the result is 2 x 0.25 x 1.5 = 0.75.
    curve.SetScalar(1.5f);
    curve.SetState(kMinMaxCurve);

    MinMaxCurve twoConstants;
    // The later keys hold values far from the first ones, so a result that followed t would miss
    // the table. With scalar 2 the ends are 1 x 2 = 2 and 5 x 2 = 10, and r = 0.5 gives 6.
    twoConstants.minCurve = MakeCurve({Key(0, 1), Key(0.5f, 100), Key(1, 50)});
    twoConstants.maxCurve = MakeCurve({Key(0, 5), Key(0.3f, -40), Key(1, 7)});
    twoConstants.SetScalar(2.0f);
    twoConstants.SetState(kMinMaxTwoConstants);

    MinMaxCurve twoCurves;
    // r blends from the minimum curve to the maximum curve at the same t: at t = 0.5 these are 0.5
    // and 2, so r = 0.5 gives 1.25.
    twoCurves.minCurve = MakeCurve({Key(0, 0, 1, 1), Key(1, 1, 1, 1)});  // t
    twoCurves.maxCurve = MakeCurve({Key(0, 2, 0, 0), Key(1, 2, 0, 0)});  // 2
    twoCurves.SetState(kMinMaxTwoCurves);

    struct Case {
        const MinMaxCurve* c;
        float t, r, expected;
    } cases[] = {
        {&constant, 0.3f, 0.9f, 3.0f},      {&constant, 7.0f, 0.0f, 3.0f},     {&curve, 0.25f, 0.0f, 0.75f},
        {&curve, 0.25f, 1.0f, 0.75f},                                           // r has no effect
        {&curve, 1.0f, 0.5f, 3.0f},         {&twoConstants, 0.9f, 0.0f, 2.0f},  // first keys only
        {&twoConstants, 0.1f, 1.0f, 10.0f}, {&twoConstants, 0.5f, 0.5f, 6.0f}, {&twoCurves, 0.5f, 0.0f, 0.5f},
        {&twoCurves, 0.5f, 1.0f, 2.0f},     {&twoCurves, 0.5f, 0.5f, 1.25f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t, c.r), c.expected, 1e-4f) << c.t << " " << c.r;
}

TEST(MinMaxCurveTest, PolynomialFormAgreesWithTheCurveAndIsOnlyBuiltWhenPossible) {
    Rand random(99);
    for (int trial = 0; trial < 50; ++trial) {
        // Two or three keys, the counts for which this test expects a polynomial form.
        const int keys = 2 + int(random.Get() % 2);
        std::vector<Keyframe> k;
        for (int i = 0; i < keys; ++i) {
            // Two keys lie at 0 and 1. With three, the ends stay at 0 and 2 / 2 = 1 and the middle
            // key falls between 0.2 and 0.8, so neither segment is shorter than about 0.2.
            const float t = keys == 2 ? float(i) : (i == 1 ? 0.2f + 0.6f * random.GetFloat() : float(i) / 2.0f);
            // Values run from -2 to 2 and slopes from -3 to 3.
            k.push_back(Key(t, random.GetFloat() * 4 - 2, random.GetFloat() * 6 - 3, random.GetFloat() * 6 - 3));
        }
        MinMaxCurve c;
        c.maxCurve = MakeCurve(k);
        c.SetScalar(0.5f + random.GetFloat());
        c.SetState(kMinMaxCurve);
        ASSERT_TRUE(c.IsOptimized());
        // The step is 1/16, which a float holds exactly, so the loop reaches t = 1 itself and
        // tests 17 points.
        for (float t = 0.0f; t <= 1.0f; t += 0.0625f)
            EXPECT_NEAR(c.Evaluate(t, 0.3f), c.maxCurve.Evaluate(t) * c.scalar, 2e-4f) << trial << " t " << t;
    }
    // Four keys are too many for two segments. Evaluate must then use the keyed curve, which gives
    // 1 at the key at 0.3.
    MinMaxCurve fourKeys;
    fourKeys.maxCurve = MakeCurve({Key(0, 0), Key(0.3f, 1), Key(0.6f, 0), Key(1, 1)});
    fourKeys.SetState(kMinMaxCurve);
    EXPECT_FALSE(fourKeys.IsOptimized());
    EXPECT_NEAR(fourKeys.Evaluate(0.3f, 0), 1.0f, 1e-5f);
    MinMaxCurve offRange;
    // Two keys would be few enough, but the first lies at 0.2 and not at 0, so no polynomial is
    // built.
    offRange.maxCurve = MakeCurve({Key(0.2f, 0), Key(1, 1)});
    offRange.SetState(kMinMaxCurve);
    EXPECT_FALSE(offRange.IsOptimized());
}

TEST(MinMaxCurveTest, RangeCoversInteriorExtremaAndScales) {
    MinMaxCurve c;
    // A bump: 0 at both ends with slopes 4 and -4 peaks at 1 in the middle.
    c.maxCurve = MakeCurve({Key(0, 0, 4, 4), Key(1, 0, -4, -4)});
    c.SetScalar(2.0f);
    c.SetState(kMinMaxCurve);
    float lo, hi, unscaled;
    // The keys alone would give a range of 0 to 0, so the peak between them has to be found. The
    // third output leaves the scalar out: it is 1 where hi is 1 x 2 = 2.
    c.GetRange(lo, hi, unscaled);
    EXPECT_NEAR(unscaled, 1.0f, 1e-4f);
    EXPECT_NEAR(hi, 2.0f, 1e-4f);
    EXPECT_NEAR(lo, 0.0f, 1e-4f);
    MinMaxCurve empty;
    empty.maxCurve = AnimationCurve();
    // A curve without keys gives an inverted range, lo at plus infinity and hi at minus infinity.
    // Merged into another range by minimum and maximum, it changes nothing.
    empty.GetRange(lo, hi, unscaled);
    EXPECT_TRUE(std::isinf(lo) && lo > 0);
    EXPECT_TRUE(std::isinf(hi) && hi < 0);
}

TEST(MinMaxCurveTest, IntegrableFormSplitsAtKeysAndIntegratesConstants) {
    AnimationCurve c = MakeCurve({Key(0.25f, 2), Key(0.75f, 2)});
    IntegrablePolynomial p;
    ASSERT_TRUE(BuildIntegrablePolynomial(p, c, 1.0f));
    // Two keys inside the range make three segments: up to 0.25, between the keys, and after 0.75.
    // The last one ends at 1.01, so t = 1 still lies within it.
    ASSERT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.endTimes[0], 0.25f);
    EXPECT_FLOAT_EQ(p.endTimes[1], 0.75f);
    EXPECT_FLOAT_EQ(p.endTimes[2], 1.01f);
    p.Integrate();
    EXPECT_NEAR(p.EvaluateIntegral(1.0f), 2.0f, 1e-4f);
    // Integrating rewrites the polynomial in place, so the double integral starts from a freshly
    // built one.
    IntegrablePolynomial q;
    BuildIntegrablePolynomial(q, c, 1.0f);
    q.DoubleIntegrate();
    EXPECT_NEAR(q.EvaluateDoubleIntegral(1.0f), 1.0f, 1e-4f);  // 2 t^2 / 2 at t = 1
    TwoSegmentPolynomial two;
    ASSERT_TRUE(BuildTwoSegmentPolynomial(two, MakeCurve({Key(0, 3), Key(1, 3)}), 1.0f));
    // The copy must be taken before two is integrated. For the constant 3 at t = 0.5 the integral
    // is 3 x 0.5 = 1.5 and the double integral 3 x 0.25 / 2 = 0.375.
    TwoSegmentPolynomial twice = two;
    two.Integrate();
    twice.DoubleIntegrate();
    EXPECT_NEAR(two.EvaluateIntegral(0.5f), 1.5f, 1e-5f);
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(0.5f), 3.0f * 0.25f / 2.0f, 1e-5f);
}

TEST(MinMaxCurveTest, IntegralRangesTable) {
    MinMaxCurve constant;
    constant.SetScalar(2.0f);
    constant.SetState(kMinMaxCurve);
    // The range cannot be read from the end points, since t - t^2 is 0 at both. The double
    // integral t^2 / 2 - t^3 / 3 rises to 1/2 - 1/3 = 1/6 at t = 1.
    MinMaxCurve falling;  // 1 - 2t: its integral t - t^2 peaks at 0.25 inside the range
    falling.maxCurve = MakeCurve({Key(0, 1, -2, -2), Key(1, -1, -2, -2)});
    falling.SetState(kMinMaxCurve);
    MinMaxCurve both;  // between -1 and 1
    both.minCurve = MakeCurve({Key(0, -1), Key(1, -1)});
    both.maxCurve = MakeCurve({Key(0, 1), Key(1, 1)});
    both.SetState(kMinMaxTwoCurves);
    MinMaxCurve fourKeys;  // not optimized: the integrable form
    fourKeys.maxCurve = MakeCurve({Key(0, 1), Key(0.3f, 1), Key(0.6f, 1), Key(1, 1)});
    fourKeys.SetState(kMinMaxCurve);
    MinMaxCurve negative;
    // The default keys are the constant 1, so the integral is -3t, down to -3, and the double
    // integral -1.5 t^2, down to -1.5.
    negative.SetScalar(-3.0f);
    negative.SetState(kMinMaxCurve);
    struct Case {
        const MinMaxCurve* c;
        float lo, hi, lo2, hi2;
    } cases[] = {
        {&constant, 0.0f, 2.0f, 0.0f, 1.0f},   {&falling, 0.0f, 0.25f, 0.0f, 1.0f / 6.0f},
        {&both, -1.0f, 1.0f, -0.5f, 0.5f},     {&fourKeys, 0.0f, 1.0f, 0.0f, 0.5f},
        {&negative, -3.0f, 0.0f, -1.5f, 0.0f},
    };
    // Each expected range contains 0, because an integral starts at 0 when t = 0. That is why hi
    // is 0 for the negative curve.
    for (const Case& c : cases) {
        float lo, hi;
        c.c->GetIntegralRange(lo, hi);
        EXPECT_NEAR(lo, c.lo, 1e-3f) << c.hi;
        EXPECT_NEAR(hi, c.hi, 1e-3f) << c.hi;
        c.c->GetDoubleIntegralRange(lo, hi);
        EXPECT_NEAR(lo, c.lo2, 1e-3f) << c.hi;
        EXPECT_NEAR(hi, c.hi2, 1e-3f) << c.hi;
    }
}

TEST(MinMaxGradientTest, ModesAndTheTwoColourBlend) {
    MinMaxGradient g;
    g.maxColor = ColorRGBA32(255, 255, 255, 255);
    g.minColor = ColorRGBA32(0, 0, 0, 0);
    // No state is set yet: a new gradient gives maxColor alone, whatever the arguments.
    EXPECT_EQ(g.Evaluate(0, 0).GetUInt32(), 0xFFFFFFFFu);
    g.minMaxState = kMinMaxGradientTwoColors;
    // The blend weight tops out at 255 but the product is shifted by 8 bits: 255 x 255 >> 8 = 254.
    EXPECT_EQ(g.Evaluate(0, 255).r, 254);  // never reaches the max colour exactly
    EXPECT_EQ(g.Evaluate(0, 0).r, 0);
    g.minMaxState = kMinMaxGradientGradient;
    ColorRGBA32 keys[] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255)};
    uint16_t times[] = {0, 65535};
    g.maxGradient.SetColorKeys(keys, times, 2);
    // Key times spread 0 to 1 over 0 to 65535, so 32768 is the middle, a weight of 128. Blue is
    // 255 x 128 >> 8 = 127; red is 255 + (-255 x 128 >> 8) = 255 - 128 = 127, as the shift rounds
    // down.
    const ColorRGBA32 mid = g.Evaluate(32768, 0);
    EXPECT_EQ(mid.r, 127);
    EXPECT_EQ(mid.b, 127);
}

TEST(GradientTest, OptimizedFormMergesKeysAndFollowsTheExactForm) {
    Gradient g;
    ColorRGBA32 keys[] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255)};
    uint16_t colorTimes[] = {0, 65535};
    g.SetColorKeys(keys, colorTimes, 2);
    uint8_t alphas[] = {255, 0, 255};
    uint16_t alphaTimes[] = {0, 32768, 65535};
    g.SetAlphaKeys(alphas, alphaTimes, 3);
    OptimizedGradient o;
    g.InitializeOptimized(o);
    // The colour times 0 and 65535 also occur among the alpha times and are merged, so five keys
    // leave three times.
    ASSERT_EQ(o.count, 3u);
    EXPECT_EQ(o.times[0], 0u);
    EXPECT_EQ(o.times[1], 32768u);
    EXPECT_EQ(o.times[2], 65535u);
    // The loop starts below 0 and ends above 1, so both forms must also agree beyond the first and
    // last key.
    for (float t = -0.5f; t <= 1.5f; t += 0.01f) {
        const ColorRGBA32 a = g.Evaluate(t), b = o.Evaluate(t);
        EXPECT_NEAR(a.r, b.r, 1) << t;
        EXPECT_NEAR(a.b, b.b, 1) << t;
        EXPECT_NEAR(a.a, b.a, 1) << t;
    }
    const ColorRGBA32 half = g.Evaluate(0.5f);
    EXPECT_EQ(half.r, 127);
    EXPECT_EQ(half.g, 0);
    EXPECT_EQ(half.b, 127);
    // A gradient with no keys set is opaque white at any time.
    Gradient white;
    OptimizedGradient ow;
    white.InitializeOptimized(ow);
    EXPECT_EQ(ow.Evaluate(0.37f).GetUInt32(), 0xFFFFFFFFu);
}

// The stored form: 8 keys, 8 + 8 times, two counts, padding to 68 bytes.
std::vector<uint8_t> StoredGradient(uint8_t colorCount, uint8_t alphaCount) {
    // Colours take bytes 0 to 31, colour times 32 to 47, alpha times 48 to 63 and the counts 64
    // and 65; two bytes of padding follow. Key i gets red 10 + i and alpha 200 + i, so a test can
    // tell which key a value came from.
    std::vector<uint8_t> bytes(68, 0);
    for (int i = 0; i < 8; ++i) {
        bytes[size_t(i * 4)] = uint8_t(10 + i);
        bytes[size_t(i * 4 + 3)] = uint8_t(200 + i);
    }
    // These are bytes 34 and 35, the second colour time. With both at 0xFF the byte order does not
    // matter.
    bytes[32 + 2] = 0xFF;  // ctime1 = 0xFFFF
    bytes[33 + 2] = 0xFF;
    bytes[64] = colorCount;
    bytes[65] = alphaCount;
    return bytes;
}

TEST(GradientTest, StoredFormRoundTripsAndReadRepairsCounts) {
    particletest::EnsureParticleWorld();
    struct Case {
        uint8_t colors, alphas, expectColors, expectAlphas;
    } cases[] = {{1, 5, 2, 5}, {0, 0, 2, 2}, {200, 9, 8, 8}, {3, 2, 3, 2}};
    for (const Case& c : cases) {
        Gradient g;
        std::vector<uint8_t> bytes = StoredGradient(c.colors, c.alphas);
        ASSERT_TRUE(ReadValueFromVector(g, bytes)) << int(c.colors);
        EXPECT_EQ(g.m_NumColorKeys, c.expectColors);
        EXPECT_EQ(g.m_NumAlphaKeys, c.expectAlphas);
        if (c.colors < 2) {
            // One key loads as two keys of the same colour at 0 and 65535.
            EXPECT_EQ(g.m_Keys[1].r, g.m_Keys[0].r);
            EXPECT_EQ(g.m_ColorTimes[0], 0);
            EXPECT_EQ(g.m_ColorTimes[1], 65535);
            // The stored red is 10 in key 0 and 11 in key 1. After the repair both hold 10, so
            // there is no blend at 0.7.
            EXPECT_EQ(g.Evaluate(0.7f).r, 10);
        }
        OptimizedGradient o;
        g.InitializeOptimized(o);
        // At most 8 colour and 8 alpha times can be merged, 16 if none coincide.
        EXPECT_LE(o.count, 16u);
        std::vector<uint8_t> again;
        ASSERT_TRUE(WriteValueToVector(g, again));
        // The size does not depend on the counts, as the key and time arrays are written whole.
        EXPECT_EQ(again.size(), 68u);
    }
}

}  // namespace
