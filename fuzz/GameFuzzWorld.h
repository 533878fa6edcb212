#pragma once
// The game's scripting world for the fuzz targets that read the game's own data: started once per
// process in an application folder of its own, the framework's log quiet (refusals are the expected outcome of most
// inputs).

#include "framework/core/logging/Logger.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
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

// How a master database refuses what it cannot read: SQLite's refusals of a damaged file (the class
// library's plain Exception, FileNotFoundException) and a text of a row that does not read
// (FormatException). Any other exception out of a reader of the database is a fault.
inline bool IsMasterDatabaseRefusal(System::Exception* error) {
    managed::Class* k = managed::GetObjectClass(error);
    return k == managed::ClassOf<System::Exception>() || k == managed::ClassOf<System::IO::FileNotFoundException>() ||
           k == managed::ClassOf<System::FormatException>();
}

}  // namespace fuzzsupport
