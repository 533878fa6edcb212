/*
 * Pins the edge cases of the Mathf functions: NaN, infinity, signed zero, integer limits, angle
 * wrapping, empty and null arrays. Two tables compare results exactly, and a second test runs
 * SmoothDamp over many steps with a tolerance at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "scripting-api/math/Mathf.h"

using MorvaEngine::Mathf;

namespace MathfSuite {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathfTest, EdgeTable) {
    struct Case {
        const char* what;
        // DeltaAngle(10, 350) is 340, which the shorter way round makes -20, while exactly 180
        // stays positive. LerpAngle(350, 10, 0.5) adds half of the 20 degrees between them and
        // gives 360, not wrapped to 0. The Clamp01 row turns isnan into 1, because NaN does not
        // equal itself.
        float actual, expected;
    } cases[] = {
        {"Sign(0)", Mathf::Sign(0.0f), 1.0f},
        {"Sign(-0)", Mathf::Sign(-0.0f), 1.0f},
        {"Sign(NaN)", Mathf::Sign(kNaN), -1.0f},
        {"Repeat(-1, 360)", Mathf::Repeat(-1.0f, 360.0f), 359.0f},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"InverseLerp(5, 5, 5)", Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f},
        {"InverseLerp(10, 0, 2.5)", Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
        {"InverseLerp(NaN, 1, 0)", Mathf::InverseLerp(kNaN, 1.0f, 0.0f), 0.0f},
        {"Lerp(0, 10, -1)", Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f},
        {"Lerp(0, 10, 2)", Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f},
        {"PingPong(3, 2)", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards(0, 2, 3)", Mathf::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f},
        {"SmoothStep(0, 1, 0.5)", Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f},
        {"Round(2.5)", Mathf::Round(2.5f), 3.0f},
        {"Round(-2.5)", Mathf::Round(-2.5f), -3.0f},
        {"Clamp01(NaN) passes", std::isnan(Mathf::Clamp01(kNaN)) ? 1.0f : 0.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;

    struct IntCase {
        const char* what;
        // 3e9 is above INT32_MAX and stops there; NaN becomes 0. Abs(INT32_MIN) stays negative
        // because its positive value does not fit in 32 bits.
        int32_t actual, expected;
    } ints[] = {
        {"RoundToInt(2.5)", Mathf::RoundToInt(2.5f), 3},
        {"RoundToInt(-2.5)", Mathf::RoundToInt(-2.5f), -3},
        {"RoundToInt(NaN)", Mathf::RoundToInt(kNaN), 0},
        {"RoundToInt(3e9)", Mathf::RoundToInt(3e9f), INT32_MAX},
        {"FloorToInt(-inf)", Mathf::FloorToInt(-kInf), INT32_MIN},
        {"CeilToInt(-0.5)", Mathf::CeilToInt(-0.5f), 0},
        {"Abs(INT32_MIN)", Mathf::Abs(INT32_MIN), INT32_MIN},
        {"Abs(-5)", Mathf::Abs(-5), 5},
        {"Clamp(int)", Mathf::Clamp(7, 0, 5), 5},
    };
    for (const IntCase& c : ints) EXPECT_EQ(c.actual, c.expected) << c.what;

    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.000002f));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(kNaN, kNaN));
}

TEST(MathfTest, ArrayMinMaxAndSmoothDamp) {
    auto* empty = managed::Array<float>::New(0);
    // An empty array gives 0, whereas the null array below raises.
    EXPECT_EQ(Mathf::Min(empty), 0.0f);
    EXPECT_EQ(Mathf::Max(empty), 0.0f);
    auto* values = managed::Array<float>::New(3);
    (*values)[0] = 2.0f;
    (*values)[1] = -1.0f;
    (*values)[2] = 5.0f;
    EXPECT_EQ(Mathf::Min(values), -1.0f);
    EXPECT_EQ(Mathf::Max(values), 5.0f);
    System::Exception* ex = managed::CatchManaged([] { Mathf::Min(static_cast<managed::Array<float>*>(nullptr)); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);

    // Smooth time 0 behaves as 0.0001; the step never overshoots the target.
    float v0 = 0.0f, v1 = 0.0f;
    // The velocity is updated by reference, so each call needs its own, both starting at 0.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, v0, 0.0f, kInf, 0.02f),
              Mathf::SmoothDamp(0.0f, 10.0f, v1, 0.0001f, kInf, 0.02f));
    float velocity = 0.0f, x = 0.0f;
    // 200 steps of 0.02 cover 4 seconds against a smooth time of 0.3. The velocity carries over
    // from step to step.
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 1.0f, velocity, 0.3f, kInf, 0.02f);
        EXPECT_LE(x, 1.0f);
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

}  // namespace MathfSuite
