#pragma once
// The world the game's record suites run in: the engine, the scripting runtime and the whole game
// assembly registered as the player registers it. Once per process.
#include "game/startup/GameRegistration.h"
#include "testsupport/ScriptingSetup.h"

namespace vantortest {
inline void EnsureGameWorld() {
    testsupport::ScriptingSetup setup;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
}
}  // namespace vantortest
