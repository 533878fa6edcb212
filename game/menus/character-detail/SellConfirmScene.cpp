/*
 * Fills the sale popup from the parameters stored for its scene and passes the player's answer
 * back to the detail view. The base class reaches Initialize through a registered task, which must
 * end in CompleteTask. The popup does not sell anything itself: OK leaves a callback and closes,
 * and cancel forwards to the view.
 */
#include "game/menus/character-detail/SellConfirmScene.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Menus::CharacterDetail {

void SellConfirmScene::RegisteringTaskPhase() {
    SellConfirmScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void SellConfirmScene::Initialize() {
    // Whoever opens the popup has to store both keys under SellConfirmPopup; a missing key gives
    // the nullptr passed as default.
    Model::SceneParameter* bag =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::SellConfirmPopup);
    auto* character = bag->Get<Model::CharacterModel*>("base_character_model", nullptr);
    detailView = bag->Get<CharacterDetailView*>("character_detail_view", nullptr);
    if (character != nullptr) {
        if (sellConfirmCharacterThumbnailView) {
            sellConfirmCharacterThumbnailView->Initialize(character);
            if (Vantor::Common::CharacterThumbnailView* thumb = sellConfirmCharacterThumbnailView->get_Thumbnail())
                thumb->CorrectDepth(32);
        }
        if (sellPriceValueLabel)
            sellPriceValueLabel->set_text(System::String::New(std::to_string(character->get_SellPrice())));
        EnableSellConfirmObjects(character->get_Rarity());
    }
    // Outside the character check, so the task also finishes when no character was passed.
    CompleteTask();
}

void SellConfirmScene::EnableSellConfirmObjects(int32_t rarity) {
    if (sellConfirmObject) sellConfirmObject->SetActive(true);
    // Nothing here hides the description: rarity 3 switches it on, while rarity 2 leaves it as the
    // layout had it.
    if (rarity >= 3 && sellRarityCheckDescription) sellRarityCheckDescription->SetActive(true);
}

void SellConfirmScene::SellConfirmOkButtonClicked() {
    // Copied to a local so that the callback does not reach through the popup, which has closed by
    // then.
    CharacterDetailView* view = detailView.Get();
    // The scene manager runs this once the popup has closed, so the sale starts with the detail on screen.
    set_ActionComplete(managed::NewDelegate<ParameterAction>([view](Model::SceneParameter*) {
        // The detail may have been destroyed before the callback runs; the sale is then dropped.
        if (managed::IsAlive(view)) view->SellRequest();
    }));
    // Must come after set_ActionComplete, since closing is what leads to the callback.
    Vantor::Common::SceneManager::get_Instance()->BackScene();
}

void SellConfirmScene::SellConfirmCancelButtonClicked() {
    if (detailView) detailView->SellConfirmCancelButtonClicked();
}

MORVA_BIND(SellConfirmScene) {
    MORVA_FIELD(sellConfirmObject);
    MORVA_FIELD(sellConfirmCharacterThumbnailView);
    MORVA_FIELD(sellPriceValueLabel);
    MORVA_FIELD(sellRarityCheckDescription);
    MORVA_FIELD(detailView);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(EnableSellConfirmObjects);
    MORVA_METHOD(SellConfirmOkButtonClicked);
    MORVA_METHOD(SellConfirmCancelButtonClicked);
}

}  // namespace Vantor::Menus::CharacterDetail
