#pragma once
// Whether the developer's controls (the title's and the sign-up's debug buttons) show: in a debug build whose
// deployment settings ask for a development build ("developmentBuild": true in Data/deployment.json). A player's
// deployment never shows them, whatever the build.

namespace Vantor::Common {

bool ShowsDevelopmentControls();

}  // namespace Vantor::Common
