#pragma once
// The popup that confirms the sale of the character the detail shows: its thumbnail, price and, for rarity 3 and
// up, a warning. OK starts the sale once the popup has closed; cancel hands back to the detail.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
class UILabel;

namespace Vantor::Menus::CharacterDetail {

class CharacterDetailView;

class SellConfirmScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", SellConfirmScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<MorvaEngine::GameObject> sellConfirmObject;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> sellConfirmCharacterThumbnailView;
    managed::Ref<UILabel> sellPriceValueLabel;
    managed::Ref<MorvaEngine::GameObject> sellRarityCheckDescription;
    managed::Ref<CharacterDetailView> detailView;

    void Initialize();
    void EnableSellConfirmObjects(int32_t rarity);
    void SellConfirmOkButtonClicked();
    void SellConfirmCancelButtonClicked();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::CharacterDetail
