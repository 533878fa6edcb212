/*
 * Turns the asset classes on before it starts the scripting world.
 */
#include "Classes/tests/ShellWorld.h"

#include "testsupport/ScriptingSetup.h"

namespace testsupport {

void StartShellWorld() {
    ScriptingSetup setup;
    setup.assetClasses = true;
    StartScriptingWorld(setup);
}

}  // namespace testsupport
