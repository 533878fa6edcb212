#pragma once
// The gold purchase popup: the store's gold packs, the checks before a purchase (billing supported, the
// gold cap, the age question once), the purchase over the billing service and the popup's state, to
// which the view answers with its popups and by closing. One row view per pack. Main thread only.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class T>
class BindableList;
class ILogger;
}  // namespace Pinwale
namespace Vantor::Model {
class BillingProductModel;
class ContentPurchasedInfo;
class SceneParameter;
}  // namespace Vantor::Model
class UIGrid;
class UILabel;
class UIScrollView;
class UITexture;

enum class ShopState : int32_t {
    None = 0,
    Loading = 1,
    LoadError = 2,
    Select = 3,
    Purchasing = 4,
    PurchaseSuccess = 5,
    PurchaseCancelled = 6,
    PurchaseDeferred = 7,
    PurchaseFailed = 8,
};
MORVA_ENUM("", ShopState, None, Loading, LoadError, Select, Purchasing, PurchaseSuccess, PurchaseCancelled,
           PurchaseDeferred, PurchaseFailed)

namespace Vantor::Menus::GoldShop {

class GoldPopupView;

class GoldPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldPopupViewModel, System::Object)
  public:
    using Items = Pinwale::BindableList<Model::BillingProductModel*>;
    using ProductList = System::Collections::Generic::List<Pinwale::Billing::Product*>;

    GoldPopupViewModel();

    Items* get_GoldShopItems() const { return goldShopItems; }
    Pinwale::BindableObject<int32_t>* get_Gold() const { return gold; }
    Pinwale::BindableObject<Pinwale::Billing::Product*>* get_Selected() const { return selected; }
    // Its handlers may set it again while they run (the view does).
    Pinwale::BindableObject<ShopState>* get_State() const { return state; }
    Pinwale::BindableObject<ProductList*>* get_Products() const { return products; }
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* get_PurchasedContent() const { return purchasedContent; }
    Pinwale::BindableObject<System::String*>* get_FailedMessage() const { return failedMessage; }

  private:
    Items* goldShopItems = nullptr;
    Pinwale::BindableObject<int32_t>* gold = nullptr;
    Pinwale::BindableObject<Pinwale::Billing::Product*>* selected = nullptr;
    Pinwale::BindableObject<ShopState>* state = nullptr;
    Pinwale::BindableObject<ProductList*>* products = nullptr;
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* purchasedContent = nullptr;
    Pinwale::BindableObject<System::String*>* failedMessage = nullptr;
};

class GoldPopupModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldPopupModel, System::Object)
  public:
    using ItemList = System::Collections::Generic::List<Model::BillingProductModel*>;
    ItemList* get_GoldShopItems() const { return goldShopItems; }
    void set_GoldShopItems(ItemList* value) { goldShopItems = value; }

  private:
    ItemList* goldShopItems = nullptr;
};

class GoldPopupCommand : public PurchaseCommands {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldPopupCommand, PurchaseCommands)
  public:
    GoldPopupCommand(GoldPopupViewModel* viewModel, GoldPopupModel* model) { Ctor(viewModel, model); }
    void Ctor(GoldPopupViewModel* viewModel, GoldPopupModel* model);

    // Reads "items" of the GoldPopup parameter, builds the rows, shows the gold and queries the store.
    void Initialize();
    // Only from None or LoadError.
    void LoadProducts();
    // The buy button of the row with this id: support, cap and age checks, then the purchase.
    void BillingConfirm(int32_t itemNumber);
    void SelectProduct(Pinwale::Billing::Product* p);
    void Purchase();
    // Select again when the store returned products.
    void StartSelect();
    void ClosePopup();
    void OnCompleteBillingConfirmPopup(Model::SceneParameter* parameter);

    void SuccessPurchase(Pinwale::Billing::Product* product) override;
    void FailurePurchase(Pinwale::Billing::PurchaseError* error) override;

    System::String* get_message() const { return message; }
    Pinwale::Billing::Product* get_product() const { return product; }

    GoldPopupViewModel* viewModel = nullptr;
    GoldPopupModel* model = nullptr;

  private:
    System::String* message = nullptr;
    Pinwale::Billing::Product* product = nullptr;
};

class GoldShopItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldShopItemView, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<int32_t>;

    managed::Ref<UILabel> productLabel;
    managed::Ref<UILabel> bonusLabel;
    managed::Ref<UILabel> buyButtonCaption;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> seat;
    managed::Ref<MorvaEngine::GameObject> effect;

    void Awake();
    void Initialize(Model::BillingProductModel* item, ClickAction* onClicked);
    void OnBuyButtonClicked();
    MorvaEngine::GameObject* GetEffectObject() { return effect.Get(); }

    managed::Ptr<Model::BillingProductModel> model;
    managed::Ptr<ClickAction> onClickedCallback;
    managed::Ptr<System::String> priceLabel;
    managed::Ptr<System::String> bonusDescription;
};

class GoldPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldPopupView, MorvaEngine::MonoBehaviour)
  public:
    using EffectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    static constexpr const char* goldItemPrefabPath = "Menus/GoldPopup/GoldItem";

    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<UIScrollView> itemsScrollView;
    managed::Ref<UILabel> goldLabel;

    void Initialize(GoldPopupViewModel* viewModel, GoldPopupCommand* command);
    void OnClickClose();
    void OnClickSettlement();
    void OnClickDebug() {}
    // A one-button popup with an empty caption; it uses no state of the view.
    static void CreatePopup(System::String* message);
    void ControlEffectOff();
    void ControlEffectOn();
    void OnShopStateChanged(ShopState oldState, ShopState newState);
    managed::Enumerator WaitAndStartSelect();

    managed::Ptr<GoldPopupViewModel> viewModel;
    managed::Ptr<GoldPopupCommand> command;
    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<EffectList> effectList;
    managed::Ptr<EffectList> activeEffectList;

  private:
    void RebuildItems(System::Collections::Generic::List<Model::BillingProductModel*>* items);
};

class GoldPopupScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.GoldShop", GoldPopupScene, ::Vantor::Common::BasePopupScene)
  public:
    managed::Ref<GoldPopupView> view;
    managed::Ptr<GoldPopupViewModel> viewModel;
    managed::Ptr<GoldPopupModel> model;
    managed::Ptr<GoldPopupCommand> command;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::GoldShop
