// The framework registers its whole class list at start-up: a level that names a framework
// class finds it before any code has used the class, and the game image holds the list's count.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/scheduling/Schedulers.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "platform/managed/Metadata.h"

namespace {
TEST(FrameworkModule, ALevelNamingAFrameworkClassResolvesItWithoutAnEarlierUse) {
    frameworktest::EnsureFrameworkWorld();
    // What a loaded level's script reference carries: class name, namespace and assembly. These
    // classes used to register only when their own code first ran.
    struct Case {
        const char* ns;
        const char* name;
        managed::Class* expected;
    };
    const Case cases[] = {
        {"", "GuiLogHandler", managed::ClassOf<::GuiLogHandler>()},
        {"Pinwale", "DelayFrameScheduler", managed::ClassOf<Pinwale::DelayFrameScheduler>()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.expected, nullptr) << c.name;
        MonoScript* script = CreateObject<MonoScript>();
        script->Init("", c.name, c.ns, "Assembly-CSharp.dll", false);
        script->AwakeAfterLoad(0);
        EXPECT_EQ(script->GetClass(), c.expected) << c.name;
        EXPECT_EQ(script->GetScriptKind(), kScriptKindBehaviour) << c.name;
        DestroySingleObject(script);
    }
}

TEST(FrameworkModule, TheGameImageHoldsTheFrameworkListFromStartUp) {
    frameworktest::EnsureFrameworkWorld();
    size_t framework = 0;
    for (managed::Class* k : managed::GetGameImage()->GetClasses()) {
        const std::string& ns = k->GetNamespace();
        if (ns == "Pinwale" || ns.rfind("Pinwale.", 0) == 0) ++framework;
    }
    // The list's classes (families counted by what they add): those of the Pinwale namespaces
    // and the GUI log handler's two in the global one. The suite's own test classes live in
    // other namespaces.
    EXPECT_EQ(framework + 2, Pinwale::FrameworkClassCount());
    EXPECT_GE(Pinwale::FrameworkClassCount(), 80u);
}
}  // namespace
