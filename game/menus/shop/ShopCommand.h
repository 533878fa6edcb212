#pragma once
// The shop's two commands. ShopCommand builds the gacha, ticket and banner lists from master data into the
// shop view model and keeps the selection the screen shares; ShopItemCommand carries out one purchase: the
// draw on the game server with the draw infos for the animation and the result screen, the gold popup when
// gold runs short and the time-buff item popup. Neither touches a widget.
#include <cstdint>

#include "game/menus/shop/ShopViewModels.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
class ILogger;
}
namespace Vantor::Model {
class ContentPurchasedInfo;
class GachaDrawInfo;
class GachaPlayResponse;
class ShopBannerModel;
class ShopItemModel;
class ShopTicketItemModel;
namespace Orvels {
class MGacha;
}
}  // namespace Vantor::Model

namespace Vantor::Menus::Shop {

class ShopGachaListView;

class ShopCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Shop", ShopCommand, System::Object)
  public:
    using BannerList = ShopViewModel::BannerList;
    using ObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using TransformList = System::Collections::Generic::List<MorvaEngine::Transform*>;

    explicit ShopCommand(ShopViewModel* model) : ShopCommand(managed::NoConstructorTag{}) { Ctor(model); }
    explicit ShopCommand(ShopBannerViewModel* model) : ShopCommand(managed::NoConstructorTag{}) { Ctor(model); }
    explicit ShopCommand(managed::NoConstructorTag) {}
    void Ctor(ShopViewModel* model);
    void Ctor(ShopBannerViewModel* model);

    // Every m_gacha row in store order: the view chooses what gets a page.
    void RequestShopItemsList();
    // A gacha row as the shop offers it: id, name, price, the gacha content type, draw content type and news id.
    static Model::ShopItemModel* CreateShopItem(Model::Orvels::MGacha* row);
    // Ticket gachas still running, in store order, with the tickets held and the first layout row's order.
    void RequestTicketGachaList(ShopTicketViewModel* ticketViewModel);
    void RequestBannerList(int32_t gachaId);
    void ChangeItemKind(int32_t gachaId) { RequestBannerList(gachaId); }
    // The banners with a character, by descending layout order; each appends its character to the view
    // model's character list (never cleared: the shop view reads it).
    BannerList* GetBannerList(int32_t gachaId);
    void UpdateBannerList(BannerList* list);
    void ChangeBanner(Model::ShopBannerModel* banner);
    void ChangeGachaItem(ShopGachaListView* page);
    bool IsCurrentGacha(ShopGachaListView* page);
    void ChangeShopState(ShopSceneState state);
    void AddBannerObjList(MorvaEngine::GameObject* banner);
    ObjectList* GetBannerObjList() const { return bannerObjList; }
    TransformList* GetBannerTranList() const { return bannerTransList; }
    void SetInitItem(ShopGachaListView* page);
    ShopGachaListView* GetInitItem() const;
    void TicketBtnSelected(Model::ShopTicketItemModel* ticket) { nowSelectedTicket = ticket; }
    Model::ShopTicketItemModel* GetNowSelectedTicket() const { return nowSelectedTicket.Get(); }
    // The gacha type of the info's gacha; "default" without an info (or a gacha of no row).
    System::String* GetGachaContent(Model::GachaDrawInfo* info);
    // The last held item of the gacha's ticket counts; 0 without one.
    int32_t GetAmount(Model::Orvels::MGacha* gacha);
    int32_t GetTicketAllAmount();

    managed::Ptr<ShopViewModel> viewModel;
    managed::Ptr<ShopBannerViewModel> bannerviewModel;
    managed::Ptr<ObjectList> bannerObjList;
    managed::Ptr<TransformList> bannerTransList;
    managed::Ref<ShopGachaListView> initGachaItem;
    managed::Ptr<Model::ShopTicketItemModel> nowSelectedTicket;

  private:
    ShopViewModel::TicketList* CreateTicketGachaList();
};

class ShopItemCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Shop", ShopItemCommand, System::Object)
  public:
    explicit ShopItemCommand(ShopItemViewModel* model) : ShopItemCommand(managed::NoConstructorTag{}) { Ctor(model); }
    explicit ShopItemCommand(managed::NoConstructorTag) {}
    void Ctor(ShopItemViewModel* model) { viewModel = model; }

    void SetModel(Model::ShopItemModel* item);
    // Gachas only; any other content type does nothing.
    void Purchase(Model::ShopItemModel* item);
    void GachaPurchase(int32_t gachaId, System::String* gachaContentType);
    // One character info for "character" and "CharacterGacha"; null for another type, no type or no row.
    static Model::GachaDrawInfo* CreateGachaDrawInfo(int32_t gachaId, int32_t contentId,
                                                     System::String* gachaContentType, bool isNew);
    // The draw infos of a draw's answer, one per content id in answer order (repeats kept): a new list each time.
    static ShopItemViewModel::DrawList* CreateGachaDrawInfos(int32_t gachaId, System::String* gachaContentType,
                                                             Model::GachaPlayResponse* response);
    // Opens the gold popup with the store's gold products; an empty list opens nothing and keeps no callback.
    void GoldPurchase(System::Action* onComplete);
    void BuyTimeBuffItemAsync();
    void ClosePopup();
    Model::ContentPurchasedInfo* GetContentInfo(int32_t productId);

    managed::Ptr<ShopItemViewModel> viewModel;
    managed::Ptr<System::Action> ActionCompleteGoldPopup;

    static Pinwale::ILogger* get_logger();
};

}  // namespace Vantor::Menus::Shop
