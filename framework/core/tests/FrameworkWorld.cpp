#include "framework/core/tests/FrameworkWorld.h"

#include <gtest/gtest.h>

#include "framework/core/CoreRegistration.h"
#include "testsupport/ScriptingSetup.h"

namespace frameworktest {

void EnsureFrameworkWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;  // the on-screen log makes its status texture in Awake
    // The framework's module registers at start-up, after the engine API, as in the player.
    setup.registerGameClasses = &Pinwale::RegisterFrameworkClasses;
    testsupport::StartScriptingWorld(setup);
}

}  // namespace frameworktest

namespace {
// Every suite of this executable shares one engine world: the framework's behaviours (dispatcher,
// caches, schedulers) need it, and the class registry can be made only once per process.
class FrameworkWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { frameworktest::EnsureFrameworkWorld(); }
};
[[maybe_unused]] ::testing::Environment* const g_worldEnvironment =
    ::testing::AddGlobalTestEnvironment(new FrameworkWorldEnvironment);
}  // namespace
