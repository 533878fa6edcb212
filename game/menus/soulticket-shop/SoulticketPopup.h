/*
 * Splits the popup into a view model of bindable values, a model with the loaded product list, a
 * command with the actions, and the views. The scene holds one of each. The command is built from
 * the view model and the model and gets its view later through Initialize, while the view's own
 * Initialize takes the view model and the command. Command and view therefore refer to each other,
 * and both have to exist before they can be joined.
 */
#pragma once
// The soul-ticket popup: action points bought with gold or friend points, built as the coin popup is
// (its shared parts in coin-shop/CurrencyPopupParts.h), capped by "player.ap_max", without highlight
// effects. Main thread only.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
// The header names these types only through pointers and wrappers, so declarations are enough
// here. A source file that calls into them has to include their full definitions.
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
template <class... A>
class Action;
class ILogger;
}  // namespace Pinwale
namespace Vantor::Model {
class ContentPurchasedInfo;
}
namespace Vantor::Model::Orvels {
class MProduct;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::SoulticketShop {

class SoulticketPopupView;

// The getters hand out the bindable objects themselves, not their values. With no setters, outside
// code can change what a bindable holds but can't swap the bindable, so subscriptions made on one
// stay valid.
class SoulticketPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketPopupViewModel, System::Object)
  public:
    using Items = Pinwale::BindableList<Model::Orvels::MProduct*>;
    SoulticketPopupViewModel();
    Items* get_SoulticketShopItems() const { return soulticketShopItems; }
    Pinwale::BindableObject<int32_t>* get_Gold() const { return gold; }
    Pinwale::BindableObject<int32_t>* get_FriendPoint() const { return friendPoint; }
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* get_PurchasedContent() const { return purchasedContent; }
    Pinwale::BindableObject<System::String*>* get_FailedMessage() const { return failedMessage; }

  private:
    Items* soulticketShopItems = nullptr;
    Pinwale::BindableObject<int32_t>* gold = nullptr;
    Pinwale::BindableObject<int32_t>* friendPoint = nullptr;
    // A purchase can report through two separate bindables, an info object here and a message
    // string below, so a listener can bind to one without testing for the other.
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* purchasedContent = nullptr;
    Pinwale::BindableObject<System::String*>* failedMessage = nullptr;
};

// Keeps the products as a plain List, apart from the BindableList in the view model. The setter
// stores the pointer without copying, so later changes to that list show through the getter, which
// returns null until a list is set.
class SoulticketPopupModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketPopupModel, System::Object)
  public:
    using ProductList = System::Collections::Generic::List<Model::Orvels::MProduct*>;
    ProductList* get_SoulticketShopItems() const { return soulticketShopItems; }
    void set_SoulticketShopItems(ProductList* value) { soulticketShopItems = value; }

  private:
    ProductList* soulticketShopItems = nullptr;
};

class SoulticketPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketPopupCommand, System::Object)
  public:
    // SoulticketShopItemView declares the same two strings. Change both copies together, or the
    // command and the rows will disagree about a product's type.
    static constexpr const char* ProductTypeGold = "gold";
    static constexpr const char* ProductTypeFriendpoint = "friend_point";

    // Forwards to Ctor, so the set-up also has a named method that can be called apart from
    // construction.
    SoulticketPopupCommand(SoulticketPopupViewModel* viewModel, SoulticketPopupModel* model) { Ctor(viewModel, model); }
    void Ctor(SoulticketPopupViewModel* viewModel, SoulticketPopupModel* model);

    void Initialize(SoulticketPopupView* view);
    // Takes a product id, the same int32_t that SoulticketShopItemView::ClickAction carries, so a
    // row's click can be passed on without the product record.
    void Purchase(int32_t productId);
    void ClosePopup();
    Model::ContentPurchasedInfo* GetContentInfo(int32_t productId);

    Pinwale::ILogger* logger = nullptr;
    SoulticketPopupViewModel* viewModel = nullptr;
    SoulticketPopupModel* model = nullptr;
    // The one collaborator that the constructor doesn't take; it comes in through Initialize.
    SoulticketPopupView* view = nullptr;
    System::String* productNameTicket = nullptr;
    System::String* confirmCaption = nullptr;
    System::String* successMessage = nullptr;
    System::String* failedMessage = nullptr;
    // Gold and friend points have a subject text each, in step with the two product types above.
    System::String* subjectMessageGold = nullptr;
    System::String* subjectMessageFriend = nullptr;
    System::String* overflowCaption = nullptr;
    System::String* overflowMessage = nullptr;
};

class SoulticketShopItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketShopItemView, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<int32_t>;
    static constexpr const char* ProductTypeGold = "gold";
    static constexpr const char* ProductTypeFriendpoint = "friend_point";

    // In these classes Ptr holds plain managed objects such as records, delegates and strings, and
    // Ref holds scene objects such as widgets, game objects and views. Keep to that split when
    // adding a field.
    managed::Ptr<Model::Orvels::MProduct> model;
    managed::Ptr<ClickAction> onClickedCallback;
    managed::Ptr<System::String> bonusDescription;
    managed::Ref<UILabel> productLabel;
    managed::Ref<UILabel> discountLabel;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> seat;
    managed::Ref<UILabel> buyButtonCaption;
    managed::Ref<UISprite> buyButtonIcon;
    managed::Ref<UILabel> debugLabel;
    managed::Ref<MorvaEngine::GameObject> maskPanel;

    void Awake();
    void Initialize(Model::Orvels::MProduct* product, ClickAction* onClicked);
    void OnBuyButtonClicked();
    void InitCoodinate();
};

class SoulticketPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketPopupView, MorvaEngine::MonoBehaviour)
  public:
    // A resource path given as plain text: moving or renaming the prefab has to change it too, and
    // the compiler can't check it.
    static constexpr const char* soulticketItemPrefabPath = "Menus/SoulticketPopup/SoulticketItem";
    static constexpr const char* ParameterKey = "SoulticketPopupView";

    managed::Ptr<SoulticketPopupCommand> command;
    managed::Ref<UIScrollView> itemsScrollView;
    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<UILabel> goldLabel;
    managed::Ref<UILabel> friendPointLabel;
    managed::Ref<UILabel> popupTitleLabel;
    managed::Ref<UILabel> goldPossessionLabel;
    managed::Ref<UILabel> friendPossessionLabel;
    managed::Ref<MorvaEngine::GameObject> mask;

    void Initialize(SoulticketPopupViewModel* viewModel, SoulticketPopupCommand* command);
    void OnClickClose();
    // Returns an Enumerator, so its steps run only as something advances it. CallSwitchMask takes
    // the same argument and returns nothing, for callers that have no use for the enumerator;
    // ChangePopup and CallChangePopup form the same pair.
    managed::Enumerator SwitchMask(float waitTime);
    void CallSwitchMask(float waitTime);
    managed::Enumerator ChangePopup(System::String* action);
    void CallChangePopup(System::String* action);
    void CreateCoinItemList(System::Collections::Generic::List<Model::Orvels::MProduct*>* items);
    SoulticketShopItemView* CreateCoinItem();
};

// Holds all four parts of the popup, which makes it the place where command and view can be given
// to each other.
class SoulticketPopupScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.SoulticketShop", SoulticketPopupScene, ::Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<SoulticketPopupViewModel> viewModel;
    managed::Ptr<SoulticketPopupModel> model;
    managed::Ptr<SoulticketPopupCommand> command;
    managed::Ref<SoulticketPopupView> view;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::SoulticketShop
