// The player registers the whole game assembly at start-up: the game image holds every module's class
// list once, and a script that a level or prefab names by class resolves before any code has used it.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"
#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/scheduling/Schedulers.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Metadata.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace {
void EnsurePlayerWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;  // script assets are text assets
    setup.managerClassIDs = true;
    // The game image exactly as the player fills it.
    setup.registerGameClasses = &Sample::RegisterSampleGameClasses;
    testsupport::StartScriptingWorld(setup);
}

// Declared classes only: closed generic types join an image when code first uses them.
size_t DeclaredClasses(const managed::Image* image) {
    size_t count = 0;
    for (const managed::Class* k : image->GetClasses())
        if (!k->IsGenericInstance()) ++count;
    return count;
}

TEST(GameAssembly, TheGameImageHoldsEveryModuleListOnce) {
    EnsurePlayerWorld();
    const size_t engine = DeclaredClasses(managed::GetEngineImage());
    const size_t corlib = DeclaredClasses(managed::GetCorlibImage());
    const size_t game = DeclaredClasses(managed::GetGameImage());
    EXPECT_EQ(game, Vantor::GameAssemblyClassCount() + Sample::SampleScriptClassCount());
    // The framework core's list alone is larger than the engine sample's scripts: the modules are in.
    EXPECT_GT(Vantor::GameAssemblyClassCount(), 80u);

    // A second registration (a start-up hook run twice) adds nothing to any image.
    Sample::RegisterSampleGameClasses();
    EXPECT_EQ(DeclaredClasses(managed::GetGameImage()), game);
    EXPECT_EQ(DeclaredClasses(managed::GetEngineImage()), engine);
    EXPECT_EQ(DeclaredClasses(managed::GetCorlibImage()), corlib);
}

TEST(GameAssembly, ScriptsNamedByClassResolveFromStartUp) {
    EnsurePlayerWorld();
    // What a level's or prefab's script reference carries: class name, namespace and assembly. A class
    // of each module that has behaviours; a name no module declares stays unresolved.
    struct Case {
        const char* ns;
        const char* name;
        managed::Class* expected;
    };
    const Case cases[] = {
        {"Sample", "Spinner", managed::ClassOf<Sample::Spinner>()},
        {"Pinwale", "DelayFrameScheduler", managed::ClassOf<Pinwale::DelayFrameScheduler>()},
        {"", "GuiLogHandler", managed::ClassOf<::GuiLogHandler>()},
        {"Vantor", "NoSuchScreen", nullptr},
    };
    for (const Case& c : cases) {
        MonoScript* script = CreateObject<MonoScript>();
        script->Init("", c.name, c.ns, "Assembly-CSharp.dll", false);
        script->AwakeAfterLoad(0);
        EXPECT_EQ(script->GetClass(), c.expected) << c.ns << "." << c.name;
        if (c.expected != nullptr) {
            EXPECT_EQ(script->GetScriptKind(), kScriptKindBehaviour) << c.name;
        }
        DestroySingleObject(script);
    }
}
}  // namespace
