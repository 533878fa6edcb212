#include <gtest/gtest.h>

#include "Runtime/Core/Math/Gradient.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/tests/ScriptingWorld.h"

using namespace MorvaEngine;

namespace {

TEST(GradientApiTest, ANewGradientIsWhiteAndAMissingValueRaisesGetRef) {
    scriptingtest::EnsureScriptingWorld();
    Gradient* g = managed::New<Gradient>();
    ASSERT_NE(g->m_Ptr, nullptr);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        Color c = g->Evaluate(t);
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
    auto* native = static_cast<GradientNEW*>(g->m_Ptr);
    ColorRGBA32 colors[] = {ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255)};
    uint16_t times[] = {0, 65535};
    native->SetColorKeys(colors, times, 2);
    EXPECT_EQ(g->Evaluate(0.5f).r, 127.0f / 255.0f);

    Gradient* empty = managed::New<Gradient>(managed::NoConstructorTag{});
    System::Exception* ex = managed::CatchManaged([&] { empty->Evaluate(0.5f); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "GetRef");
    // The finalizer releases the native value (on the finalizer thread).
    g = nullptr;
    managed::RunPendingFinalizers();
}

}  // namespace
