#pragma once
// What the server requests ask of the screen layer: the loading indicator, the fade overlay and the
// scene moves. One place, so the requests and the error handling call the same steps. Main thread.
#include "game/common/Scenes.h"

namespace Vantor::Common::Api::ApiScreens {

void ShowLoading();
void HideLoading();
// Hides the fade overlay when it holds a fade object.
void HideFadeIfShown();
void ForceChangeScene(Scenes scene);
// A forward move keeping the current screen on the back stack.
void NextScene(Scenes scene);
Scenes CurrentScene();
// The character-limit popup screen, its parameter "isLimitedCharacters" set to false.
void OpenCharactersLimitConfirm();

}  // namespace Vantor::Common::Api::ApiScreens
