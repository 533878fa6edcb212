#pragma once
// The shop list area: a fixed menu of gold, coins, soul tickets, time-buff items and a larger character box.
// Each entry shows its title and picture; a tap opens the matching purchase popup.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
class UITexture;
namespace System {
class String;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Action;
}

namespace Vantor::Menus::Shop::ShopList {

enum class ShopListItemViewListType : int32_t { Gold = 0, Coin = 1, Ap = 2, TimeBuff = 3, Character = 4 };
MORVA_ENUM_NAMED("Vantor.Menus.Shop.ShopList", ShopListItemViewListType, "ShopListItemView/ListType", Gold, Coin, Ap,
                 TimeBuff, Character)

class ShopListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop.ShopList", ShopListItemView, MorvaEngine::MonoBehaviour)
  public:
    using ListType = ShopListItemViewListType;
    using ClickAction = Pinwale::Action<ListType>;

    void Initialize(ClickAction* clicked);
    void OnClickList();
    void ApplyImageAsync(System::String* path);
    void CheckSale();

    managed::Ptr<ClickAction> onClicked;
    ListType type = ListType::Gold;
    managed::Ref<UILabel> listTitleLabel;
    managed::Ptr<managed::Array<UITexture*>> textures;
    managed::Ref<UILabel> saleDescriptionLabel;
};

class ShopListView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop.ShopList", ShopListView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* ShopStandPath = "Shop/Character/shop_stand";

    void Initialize();
    // All time-buff items under "items"; none opens nothing.
    void BuyTimeBuffItemAsync();
    void OnClickItem(ShopListItemViewListType type);

    managed::Ptr<managed::Array<ShopListItemView*>> itemList;
    managed::Ref<UITexture> shopStandTexture;
};

}  // namespace Vantor::Menus::Shop::ShopList
