/*
 * Passes each call on to the scene, loading or fade manager, fetched afresh every time, so nothing
 * is kept here between calls.
 */
#include "game/api/ApiScreens.h"

#include "game/common/Loading.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/UI/FadeManager.h"

namespace Vantor::Common::Api::ApiScreens {

void ShowLoading() { Loading::get_Instance()->Show(); }
void HideLoading() { Loading::get_Instance()->Hide(); }

// The static check comes first, so the fade manager's instance is not asked for while there is no
// fade object.
void HideFadeIfShown() {
    if (UI::FadeManager::get_HasFadeObject()) UI::FadeManager::get_Instance()->Hide();
}

void ForceChangeScene(Scenes scene) { SceneManager::get_Instance()->ForceChangeScene(scene); }
void NextScene(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
Scenes CurrentScene() { return SceneManager::get_Instance()->get_CurrentScene(); }

void OpenCharactersLimitConfirm() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
    parameter->Set<bool>("isLimitedCharacters", false);
    // The parameter is filled and stored before NextScene, so the flag is in place when the move
    // to the popup starts.
    scenes->StoreParameter(Scenes::CharactersLimitConfirmPopup, parameter);
    scenes->NextScene(Scenes::CharactersLimitConfirmPopup, nullptr, nullptr, true);
}

}  // namespace Vantor::Common::Api::ApiScreens
