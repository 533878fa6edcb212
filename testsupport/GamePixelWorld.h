#pragma once
// The world of the game's pixel suites on Mesa: the toolkit's pixel fixture world with the game assembly beside
// the toolkit's test widgets. A suite calls AddGamePixelWorld once at namespace scope of a unit that links
// before the toolkit's own world environment, so the world is started with the game's classes and otherwise the
// toolkit world's set-up (the toolkit's environment then finds it started as it would start it). Header only:
// the suites build it with the toolkit's test sources they already compile.
#include <gtest/gtest.h>

#include "game/startup/GameRegistration.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace testsupport {

inline void StartGamePixelWorld() {
    ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.physicsClasses = true;
    setup.physics2DClasses = true;
    setup.audioClasses = true;
    setup.textClasses = true;
    setup.animationClasses = true;
    setup.registerGameClasses = [] {
        Vantor::RegisterGameAssemblyClasses();
        liroTest::RegisterToolkitTestClasses();
    };
    StartScriptingWorld(setup);
}

class GamePixelWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { StartGamePixelWorld(); }
};

// Returns true, for a namespace-scope initialiser.
inline bool AddGamePixelWorld() {
    ::testing::AddGlobalTestEnvironment(new GamePixelWorldEnvironment);
    return true;
}

}  // namespace testsupport
