/*
 * Declares the parts of the coin popup and the state they pass between them. CoinPopupScene holds
 * the view model, the model and the command and connects them to the view. The command writes the
 * products and balances into the view model, whose changes the view turns into rows and labels;
 * each row reports a tap by product id, which leads back to the command. The public fields and the
 * product type constants are also read by the templates of CurrencyPopupParts.h, so renaming one
 * breaks them.
 */
#pragma once
// The coin popup: coins bought with gold or friend points. The purchase dialogue checks the payment (a
// shortage offers the gold popup through the menu header), the coin cap on the base quantity, asks for
// confirmation and sends one "shop/purchase". The mask covers the rows while a dialogue is open. The
// soul-ticket popup follows the same pattern through the shared parts of CurrencyPopupParts.h.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
// Only pointers and handles to these types appear below, so declarations are enough; code that
// uses their members includes the full headers.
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

namespace Vantor::Menus::CoinShop {

class CoinPopupView;
class CoinPopupCommand;

// One call of Purchase: what its dialogues' buttons share.
class CurrencyPurchaseContext : public System::Object {
    MORVA_CLASS("Vantor.Menus.CoinShop", CurrencyPurchaseContext, System::Object)
  public:
    // Used for the request and again, after its success, to look up the purchased content.
    int32_t productId = 0;
    int64_t afterPurchase = 0;  // the player's value plus the product's base quantity
    // Reaching the cap exactly is allowed: the purchase is refused only when afterPurchase is
    // greater.
    int64_t max = 0;            // the cap constant
    // Found before any dialogue opens, since an unknown id throws, so the callbacks use it without
    // a null check.
    Model::Orvels::MProduct* item = nullptr;
    // Held as a plain object so that one context class serves different command types; the
    // dialogue's callbacks cast it back to theirs.
    System::Object* command = nullptr;
    bool sent = false;  // a second tap on the purchase button sends nothing more
};

// Creates its bindable objects once and offers no setters for them, so a handler stays attached to
// the right object for as long as the view model lives.
class CoinPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinPopupViewModel, System::Object)
  public:
    using Items = Pinwale::BindableList<Model::Orvels::MProduct*>;
    CoinPopupViewModel();
    Items* get_CoinShopItems() const { return coinShopItems; }
    Pinwale::BindableObject<int32_t>* get_Gold() const { return gold; }
    Pinwale::BindableObject<int32_t>* get_FriendPoint() const { return friendPoint; }
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* get_PurchasedContent() const { return purchasedContent; }
    Pinwale::BindableObject<System::String*>* get_FailedMessage() const { return failedMessage; }

  private:
    Items* coinShopItems = nullptr;
    Pinwale::BindableObject<int32_t>* gold = nullptr;
    Pinwale::BindableObject<int32_t>* friendPoint = nullptr;
    // Written after a successful purchase; the value is null if the product record cannot be found
    // then.
    Pinwale::BindableObject<Model::ContentPurchasedInfo*>* purchasedContent = nullptr;
    Pinwale::BindableObject<System::String*>* failedMessage = nullptr;
};

// Keeps the plain list in which Purchase looks up an id, while the view model's bindable list
// feeds the rows.
class CoinPopupModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinPopupModel, System::Object)
  public:
    using ProductList = System::Collections::Generic::List<Model::Orvels::MProduct*>;
    ProductList* get_CoinShopItems() const { return coinShopItems; }
    void set_CoinShopItems(ProductList* value) { coinShopItems = value; }

  private:
    ProductList* coinShopItems = nullptr;
};

class CoinPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinPopupCommand, System::Object)
  public:
    // Compared with a product's payment method as exact text. The row class repeats both constants
    // because FillRow reads them from its row type and RunPurchaseDialogue from its command type.
    static constexpr const char* ProductTypeGold = "gold";
    static constexpr const char* ProductTypeFriendpoint = "friend_point";

    // Delegates to Ctor, which is bound as a method too, so both ways of construction fill the
    // same fields.
    CoinPopupCommand(CoinPopupViewModel* viewModel, CoinPopupModel* model) { Ctor(viewModel, model); }
    void Ctor(CoinPopupViewModel* viewModel, CoinPopupModel* model);

    void Initialize(CoinPopupView* view);
    // The purchase dialogue of one product; ArgumentNullException "item" for an id not in the list.
    void Purchase(int32_t productId);
    void ClosePopup();
    Model::ContentPurchasedInfo* GetContentInfo(int32_t productId);

    Pinwale::ILogger* logger = nullptr;
    CoinPopupViewModel* viewModel = nullptr;
    CoinPopupModel* model = nullptr;
    // Null until Initialize; Purchase calls through it and so must not run earlier.
    CoinPopupView* view = nullptr;
    System::String* productNameCoin = nullptr;
    System::String* confirmCaption = nullptr;
    System::String* successMessage = nullptr;
    System::String* failedMessage = nullptr;
    // {0} takes the price and {1} the product's name, here and in the friend point text.
    System::String* subjectMessageGold = nullptr;
    System::String* subjectMessageFriend = nullptr;
    System::String* overflowCaption = nullptr;
    System::String* overflowMessage = nullptr;
};

class CoinShopItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinShopItemView, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<int32_t>;
    static constexpr const char* ProductTypeGold = "gold";
    static constexpr const char* ProductTypeFriendpoint = "friend_point";

    managed::Ptr<Model::Orvels::MProduct> model;
    managed::Ptr<ClickAction> onClickedCallback;
    // The pattern of the bonus line, filled anew for each product with a bonus.
    managed::Ptr<System::String> bonusDescription;
    managed::Ref<UILabel> productLabel;
    // Carries the bonus line and is hidden unless the bonus is above 0.
    managed::Ref<UILabel> discountLabel;
    managed::Ref<UITexture> thumbnail;
    // Receives the plate picture, "Thumbnail/bg_coin" for coins.
    managed::Ref<UITexture> seat;
    managed::Ref<UILabel> buyButtonCaption;
    managed::Ref<UISprite> buyButtonIcon;
    managed::Ref<MorvaEngine::GameObject> maskPanel;
    // The highlight, lit when the base quantity exceeds "shop.high_priced_coin".
    managed::Ref<MorvaEngine::GameObject> effect;

    void Awake();
    void Initialize(Model::Orvels::MProduct* product, ClickAction* onClicked);
    void OnBuyButtonClicked();
    MorvaEngine::GameObject* GetEffectObject() { return effect.Get(); }
    void InitCoodinate();
};

class CoinPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinPopupView, MorvaEngine::MonoBehaviour)
  public:
    using EffectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    static constexpr const char* coinItemPrefabPath = "Menus/CoinPopup/CoinItem";
    // The key under which the gold popup's parameter carries this view for the header's completion.
    static constexpr const char* ParameterKey = "CoinPopupView";

    managed::Ptr<CoinPopupCommand> command;
    // The highlight objects of the rows above the price constant, lit or not; refilled on each
    // rebuild.
    managed::Ptr<EffectList> effectList;
    // Those that ControlEffectOff switched off and ControlEffectOn has yet to restore.
    managed::Ptr<EffectList> activeEffectList;
    managed::Ref<UIScrollView> itemsScrollView;
    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<UILabel> goldLabel;
    // Shows the balance over its maximum, such as "120/500".
    managed::Ref<UILabel> friendPointLabel;
    managed::Ref<UILabel> popupTitleLabel;
    managed::Ref<UILabel> goldPossessionLabel;
    managed::Ref<UILabel> friendPossessionLabel;
    managed::Ref<MorvaEngine::GameObject> mask;

    void Initialize(CoinPopupViewModel* viewModel, CoinPopupCommand* command);
    void OnClickClose();
    managed::Enumerator SwitchMask(float waitTime);
    void CallSwitchMask(float waitTime);
    managed::Enumerator ChangePopup(System::String* action);
    void CallChangePopup(System::String* action);
    void ControlEffectOff();
    void ControlEffectOn();
    void CreateCoinItemList(System::Collections::Generic::List<Model::Orvels::MProduct*>* items);
    CoinShopItemView* CreateCoinItem();
};

// Keeps the popup's objects in fields, so they stay referenced while the scene exists.
class CoinPopupScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.CoinShop", CoinPopupScene, ::Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<CoinPopupViewModel> viewModel;
    managed::Ptr<CoinPopupModel> model;
    managed::Ptr<CoinPopupCommand> command;
    managed::Ref<CoinPopupView> view;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::CoinShop
