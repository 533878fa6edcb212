/*
 * Keeps the shop's state in plain objects that stand between the code that fetches or buys and the
 * views that draw. A value that views watch sits in a BindableObject: they attach a handler with
 * Bind, and it receives the new value in its event argument. The getters hand out the bindable
 * itself and no setter replaces it, so handlers stay attached to one object for the life of the
 * view model. The three textures and the character list are bare pointers that announce nothing,
 * so they have to be set before a view reads them.
 */
#pragma once
// The shop's state between its commands and views: the screen's area, the shop view model (gacha list,
// banners, the current banner and page, the button captions), one view model per purchase control (its
// item, the draw's result, the failure text) and the ticket and banner variants.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Texture;
}
namespace Pinwale {
template <class T>
class BindableObject;
}
namespace Vantor::Model {
class BaseCharacterModel;
class CharacterModel;
class ContentPurchasedInfo;
class GachaDrawInfo;
class ShopBannerModel;
class ShopItemModel;
class ShopTicketItemModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::Shop {

class ShopGachaListView;

// The state travels two ways: through the ShopState bindable to ShopView::OnChangeShopState, and
// through the Shop scene's "ShopState" parameter, from which CheckCurrentState restores the ticket
// area. Other makes OnChangeShopState return at once, so the screen stays as it was.
enum class ShopSceneState : int32_t { Gacha = 0, Ticket = 1, ShopList = 2, Other = 3 };
MORVA_ENUM_NAMED("Vantor.Menus.Shop", ShopSceneState, "ShopScene/State", Gacha, Ticket, ShopList, Other)

class ShopViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Shop", ShopViewModel, System::Object)
  public:
    using ItemList = System::Collections::Generic::List<Model::ShopItemModel*>;
    using TicketList = System::Collections::Generic::List<Model::ShopTicketItemModel*>;
    using BannerList = System::Collections::Generic::List<Model::ShopBannerModel*>;
    using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;

    // The bindables below default to null, while ShopView and ShopGachaListView call Bind on them
    // without a test, so they have to exist before a view is given this object.
    ShopViewModel();

    Pinwale::BindableObject<ItemList*>* get_ShopItemModelsList() const { return shopItemModelsList; }
    // No handler hears a change of this list. ShopView::LoadCharacterModelAssetBundle reads it
    // once per rebuild of the pages and takes null as empty.
    CharacterList* get_CharacterModelList() const { return characterModelList; }
    void set_CharacterModelList(CharacterList* value) { characterModelList = value; }
    Pinwale::BindableObject<BannerList*>* get_BannerModelList() const { return bannerModelList; }
    Pinwale::BindableObject<TicketList*>* get_ShopTicketItemModelsList() const { return shopTicketItemModelsList; }
    Pinwale::BindableObject<Model::ShopBannerModel*>* get_CurrentBanner() const { return currentBanner; }
    Pinwale::BindableObject<ShopSceneState>* get_ShopState() const { return shopState; }
    // The value is a view, which can be destroyed while it is still stored here; ShopView tests it
    // with IsAlive before using it.
    Pinwale::BindableObject<ShopGachaListView*>* get_CurrentGachaItem() const { return currentGachaItem; }
    // ShopScene loads the three caption textures one after another and creates the pages only
    // afterwards, because each page copies them to its widgets a single time in Initialize.
    MorvaEngine::Texture* get_ExceuteGachaTexture() const { return exceuteGachaTexture; }
    void set_ExceuteGachaTexture(MorvaEngine::Texture* value) { exceuteGachaTexture = value; }
    MorvaEngine::Texture* get_GachaCountTexture() const { return gachaCountTexture; }
    void set_GachaCountTexture(MorvaEngine::Texture* value) { gachaCountTexture = value; }
    MorvaEngine::Texture* get_GachaBonusTexture() const { return gachaBonusTexture; }
    void set_GachaBonusTexture(MorvaEngine::Texture* value) { gachaBonusTexture = value; }

  private:
    Pinwale::BindableObject<ItemList*>* shopItemModelsList = nullptr;
    CharacterList* characterModelList = nullptr;
    Pinwale::BindableObject<BannerList*>* bannerModelList = nullptr;
    Pinwale::BindableObject<TicketList*>* shopTicketItemModelsList = nullptr;
    Pinwale::BindableObject<Model::ShopBannerModel*>* currentBanner = nullptr;
    Pinwale::BindableObject<ShopSceneState>* shopState = nullptr;
    Pinwale::BindableObject<ShopGachaListView*>* currentGachaItem = nullptr;
    MorvaEngine::Texture* exceuteGachaTexture = nullptr;
    MorvaEngine::Texture* gachaCountTexture = nullptr;
    MorvaEngine::Texture* gachaBonusTexture = nullptr;
};

// The outcome of a purchase is split over separate bindables, so a view can bind to a draw, to
// bought content or to a failure text without sorting out which of them happened.
class ShopItemViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Shop", ShopItemViewModel, System::Object)
  public:
    using DrawList = System::Collections::Generic::List<Model::GachaDrawInfo*>;

    ShopItemViewModel();

    Pinwale::BindableObject<Model::ShopItemModel*>* get_ShopItemModel() const { return shopItemModel; }
    Pinwale::BindableObject<DrawList*>* get_GachaResult() const { return gachaResult; }
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* get_PurchasedContent() const { return purchasedContent; }
    Pinwale::BindableObject<System::String*>* get_FailedMessage() const { return failedMessage; }
    Pinwale::BindableObject<Model::CharacterModel*>* get_PrevCharacter() const { return prevCharacter; }

  private:
    Pinwale::BindableObject<Model::ShopItemModel*>* shopItemModel = nullptr;
    Pinwale::BindableObject<DrawList*>* gachaResult = nullptr;
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* purchasedContent = nullptr;
    Pinwale::BindableObject<System::String*>* failedMessage = nullptr;
    Pinwale::BindableObject<Model::CharacterModel*>* prevCharacter = nullptr;
};

// Adds the ticket gachas to the inherited outcome bindables, so one object can serve a whole
// ticket area: the list, and a single item out of it.
class ShopTicketViewModel : public ShopItemViewModel {
    MORVA_CLASS("Vantor.Menus.Shop", ShopTicketViewModel, ShopItemViewModel)
  public:
    using TicketList = System::Collections::Generic::List<Model::ShopTicketItemModel*>;

    ShopTicketViewModel();

    Pinwale::BindableObject<TicketList*>* get_ShopTicketItemModelList() const { return shopTicketItemModelList; }
    Pinwale::BindableObject<Model::ShopTicketItemModel*>* get_NowTicketItem() const { return nowTicketItem; }

  private:
    Pinwale::BindableObject<TicketList*>* shopTicketItemModelList = nullptr;
    Pinwale::BindableObject<Model::ShopTicketItemModel*>* nowTicketItem = nullptr;
};

// Here the item has its own bindable of the ticket type; the inherited ShopItemModel bindable
// remains beside it and is not linked to it in this class.
class ShopTicketItemViewModel : public ShopItemViewModel {
    MORVA_CLASS("Vantor.Menus.Shop", ShopTicketItemViewModel, ShopItemViewModel)
  public:
    ShopTicketItemViewModel();

    Pinwale::BindableObject<Model::ShopTicketItemModel*>* get_ShopTicketItemModel() const {
        return shopTicketItemModel;
    }

  private:
    Pinwale::BindableObject<Model::ShopTicketItemModel*>* shopTicketItemModel = nullptr;
};

// Not a purchase view model: it stands apart from ShopItemViewModel, and its prevCharacter holds
// the base character type instead of CharacterModel.
class ShopBannerViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Shop", ShopBannerViewModel, System::Object)
  public:
    ShopBannerViewModel();

    Pinwale::BindableObject<Model::BaseCharacterModel*>* get_PrevCharacter() const { return prevCharacter; }

  private:
    Pinwale::BindableObject<Model::BaseCharacterModel*>* prevCharacter = nullptr;
};

}  // namespace Vantor::Menus::Shop
