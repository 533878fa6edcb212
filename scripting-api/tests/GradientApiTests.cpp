/*
 * Checks the managed Gradient by writing keys straight into the native gradient behind m_Ptr and
 * reading colours back through Evaluate on the managed side. The first test covers the default
 * value and an object with no native value; the second runs a table of key sets and times. Both
 * need the scripting world to exist before an object is made, and both compare floats exactly
 * because results are whole 255ths.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/Gradient.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace GradientApiSuite {
using namespace MorvaEngine;

TEST(GradientApiTest, ANewGradientIsWhiteAndAMissingValueRaisesGetRef) {
    scriptingtest::EnsureScriptingWorld();
    Gradient* g = managed::New<Gradient>();
    ASSERT_NE(g->m_Ptr, nullptr);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        Color c = g->Evaluate(t);
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
    auto* native = static_cast<Morva::Gradient*>(g->m_Ptr);
    ColorRGBA32 colors[] = {ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255)};
    // Key times are 16-bit fractions of the range, so 0 and 65535 stand for times 0 and 1.
    uint16_t times[] = {0, 65535};
    native->SetColorKeys(colors, times, 2);
    EXPECT_EQ(g->Evaluate(0.5f).r, 127.0f / 255.0f);

    // The tag skips the constructor, so no native gradient is attached and Evaluate has nothing to
    // read.
    Gradient* empty = managed::New<Gradient>(managed::NoConstructorTag{});
    System::Exception* ex = managed::CatchManaged([&] { empty->Evaluate(0.5f); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "GetRef");
    // The finalizer releases the native value (on the finalizer thread).
    g = nullptr;
    managed::RunPendingFinalizers();
}

// Fixed-point interpolation: the floor of a negative difference rounds down, so falling and rising
// keys meet at the same middle value.
TEST(GradientApiTest, FixedPointEvaluationRoundsFallingAndRisingKeysAlike) {
    scriptingtest::EnsureScriptingWorld();
    struct Case {
        const char* what;
        ColorRGBA32 first, last;  // colour keys at 0 and 65535
        uint8_t alphaFirst, alphaLast;
        // Times outside 0..1 clamp to the end keys: -3 gives the first key and 7 the last.
        float time;
        float r, a;
    } cases[] = {
        {"rising colour", {0, 0, 0, 255}, {255, 255, 255, 255}, 255, 255, 0.5f, 127.0f / 255.0f, 1.0f},
        {"falling colour", {255, 255, 255, 255}, {0, 0, 0, 255}, 255, 255, 0.5f, 127.0f / 255.0f, 1.0f},
        {"falling alpha", {255, 255, 255, 255}, {255, 255, 255, 255}, 255, 0, 0.5f, 1.0f, 127.0f / 255.0f},
        {"time below 0", {0, 0, 0, 255}, {255, 255, 255, 255}, 255, 0, -3.0f, 0.0f, 1.0f},
        {"time above 1", {0, 0, 0, 255}, {255, 255, 255, 255}, 255, 0, 7.0f, 1.0f, 0.0f},
        {"a quarter", {0, 0, 0, 255}, {255, 255, 255, 255}, 0, 255, 0.25f, 63.0f / 255.0f, 63.0f / 255.0f},
    };
    for (const Case& c : cases) {
        Gradient* g = managed::New<Gradient>();
        auto* native = static_cast<Morva::Gradient*>(g->m_Ptr);
        ColorRGBA32 colors[] = {c.first, c.last};
        uint8_t alphas[] = {c.alphaFirst, c.alphaLast};
        uint16_t times[] = {0, 65535};
        // At 0.5 a rising key gives floor(127.5) = 127, and a falling one 255 + floor(-127.5) =
        // 255 - 128 = 127.
        native->SetColorKeys(colors, times, 2);
        native->SetAlphaKeys(alphas, times, 2);
        Color result = g->Evaluate(c.time);
        EXPECT_EQ(result.r, c.r) << c.what;
        EXPECT_EQ(result.a, c.a) << c.what;
    }
}

}  // namespace GradientApiSuite
