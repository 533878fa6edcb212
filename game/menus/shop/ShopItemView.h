#pragma once
// A gacha page's purchase button: the price in gold, the confirmation with the gold before and after, the
// gold popup when gold runs short, the box-limit popup when the box is full, and the draw animation when
// the draw succeeds. Its draw and failure handlers stay usable after the button is gone, since the result
// and detail screens draw again through the command the animation carries.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class ContentPurchasedInfo;
class GachaDrawInfo;
class ShopItemModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::Shop {

class ShopItemCommand;
class ShopItemViewModel;

class ShopItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopItemView, MorvaEngine::MonoBehaviour)
  public:
    using DrawList = System::Collections::Generic::List<Model::GachaDrawInfo*>;

    void Initialize(Model::ShopItemModel* item);
    void ChangeItemModel(Model::ShopItemModel* item);
    void OnClickBuy();
    void Disable();
    void OnBuyTimeBuffItemButtonClicked();

    void OnUpdateShopItemModel(Model::ShopItemModel* item);
    void BuyGachaSucceed(DrawList* list);
    void OpenPurchasedContentSucceed(Model::ContentPurchasedInfo* info);
    void BuyFailed(System::String* message);

    // The price text as the label shows it outside the tutorial: "{0:N0}".
    static System::String* PriceText(int32_t price);

    managed::Ref<UILabel> Price;
    managed::Ptr<ShopItemCommand> command;
    managed::Ptr<ShopItemViewModel> viewModel;
    managed::Ptr<Model::ShopItemModel> shopItem;

  private:
    void SetButtonsEnabled(bool enabled);
};

}  // namespace Vantor::Menus::Shop
