#pragma once
// The game's scripting world for the fuzz targets that read the game's own data: started once per
// process in an application folder of its own, the framework's log quiet (refusals are the expected outcome of most
// inputs).

#include "framework/core/logging/Logger.h"
#include "game/startup/GameRegistration.h"
#include "testsupport/ScriptingSetup.h"

namespace fuzzsupport {

inline void StartGameWorldOnce() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        // Targets run side by side; those that write the master database must not share a folder.
        setup.privateApplicationFolder = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

}  // namespace fuzzsupport
