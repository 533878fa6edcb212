// The one scripting world of the common pixel suites: the engine's classes these screens use, the game's and the
// toolkit's test scripts. Its environment is added before the toolkit's own (this target's units link first), so
// the toolkit finds the world already started with the game's classes.
#include <gtest/gtest.h>

#include "game/startup/GameRegistration.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/tests/TestScripts.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace gamepixelworld {
namespace {

class GamePixelWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.managerClassIDs = true;
        setup.graphicsClasses = true;
        setup.physicsClasses = true;
        setup.physics2DClasses = true;
        setup.audioClasses = true;
        setup.animationClasses = true;  // as the toolkit's own world, which the pixel fixture starts too
        setup.textClasses = true;
        setup.registerGameClasses = [] {
            Vantor::RegisterGameAssemblyClasses();
            liroTest::RegisterToolkitTestClasses();
        };
        testsupport::StartScriptingWorld(setup);
    }
};

[[maybe_unused]] const bool g_gamePixelWorldAdded = [] {
    ::testing::AddGlobalTestEnvironment(new GamePixelWorldEnvironment);
    return true;
}();

}  // namespace
}  // namespace gamepixelworld
