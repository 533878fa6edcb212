#include "scripting-api/tests/ScriptingWorld.h"

#include "testsupport/ScriptingSetup.h"

namespace scriptingtest {

void EnsureScriptingWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;  // settings and the resource manager, bundles, preload data and text assets
    setup.physicsClasses = true;
    setup.physics2DClasses = true;
    setup.animationClasses = true;
    setup.graphicsClasses = true;
    setup.uiClasses = true;
    setup.textClasses = true;  // fonts for the canvas texts
    setup.terrainClasses = true;
    testsupport::StartScriptingWorld(setup);
}

}  // namespace scriptingtest
