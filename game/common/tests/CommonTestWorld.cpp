#include "game/common/tests/CommonTestWorld.h"

#include "Runtime/Camera/RenderManager.h"
#include "game/common/tests/CommonProbes.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "testsupport/ScriptingSetup.h"

namespace commontest {
namespace {
void RegisterCommonWorldClasses() {
    Vantor::RegisterGameAssemblyClasses();
    RegisterCommonProbes(managed::GetGameImage());
}
}  // namespace

void EnsureCommonWorld() {
    static bool started = false;
    if (started) return;
    started = true;
    testsupport::ScriptingSetup setup;
    setup.managerClassIDs = true;
    // Toolkit panels look for the camera that draws their layer: the camera classes and their manager.
    setup.graphicsClasses = true;
    setup.registerGameClasses = &RegisterCommonWorldClasses;
    testsupport::StartScriptingWorld(setup);
    if (!IsRenderManagerCreated()) InitializeRenderManager();
}

}  // namespace commontest
