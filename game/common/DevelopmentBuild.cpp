/*
 * The debug-build test comes first, so other builds never read the setting; an absent setting
 * counts as false.
 */
#include "game/common/DevelopmentBuild.h"

#include "platform/ios/DeploymentSettings.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Common {

bool ShowsDevelopmentControls() {
    return MorvaEngine::Debug::get_isDebugBuild() && ios::MainDeploymentSettings().GetBool("developmentBuild", false);
}

}  // namespace Vantor::Common
