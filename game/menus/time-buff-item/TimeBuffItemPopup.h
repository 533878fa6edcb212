#pragma once
// The time-buff item popup: experience boosts bought with coins or friend points, built as the coin popup
// is (no cap; a maintenance warning before every confirmation; "shop/purchase_exp_up_item"), and the
// remaining time of the boost in use, counted down every second. Short coins hand over to the coin popup
// through the header. Main thread only.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/DateTime.h"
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
template <class... A>
class Action;
class ILogger;
}  // namespace Pinwale
namespace Vantor::Model {
class TimeBuffItemModel;
class SceneParameter;
}  // namespace Vantor::Model
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::TimeBuffItem {

// Opens the popup over every time-buff item, with the caller's completion (null: none); false, and
// nothing opened, when the master data offers no item.
bool OpenTimeBuffItemPopup(Pinwale::Action<Model::SceneParameter*>* onComplete);

class TimeBuffItemPopupView;
class TimeBuffItemPopupCommand;

// The purchase context of one Purchase call.
class TimeBuffPurchaseContext : public System::Object {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffPurchaseContext, System::Object)
  public:
    int32_t id = 0;
    Model::TimeBuffItemModel* item = nullptr;
    int32_t useItemType = 0;
    int32_t beforeCapital = 0;
    int32_t afterCapital = 0;
    managed::corlib::TimeSpan itemEffectTime;
    System::Action* purchaseAction = nullptr;
    TimeBuffItemPopupCommand* command = nullptr;
};

class TimeBuffItemPopupModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemPopupModel, System::Object)
  public:
    using ItemList = System::Collections::Generic::List<Model::TimeBuffItemModel*>;
    ItemList* get_BuffItems() const { return buffItems; }
    void set_BuffItems(ItemList* value) { buffItems = value; }

  private:
    ItemList* buffItems = nullptr;
};

class TimeBuffItemPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemPopupViewModel, System::Object)
  public:
    using Items = Pinwale::BindableList<Model::TimeBuffItemModel*>;
    // The remaining time in ticks (time spans are no managed class of their own here).
    using Rest = Pinwale::BindableObject<int64_t>;
    TimeBuffItemPopupViewModel();
    Items* get_BuffItems() const { return buffItems; }
    Pinwale::BindableObject<int32_t>* get_Coin() const { return coin; }
    Pinwale::BindableObject<int32_t>* get_FriendPoint() const { return friendPoint; }
    Rest* get_TimeBuffItemExpiredRest() const { return timeBuffItemExpiredRest; }

  private:
    Items* buffItems = nullptr;
    Pinwale::BindableObject<int32_t>* coin = nullptr;
    Pinwale::BindableObject<int32_t>* friendPoint = nullptr;
    Rest* timeBuffItemExpiredRest = nullptr;
};

class TimeBuffItemPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemPopupCommand, System::Object)
  public:
    TimeBuffItemPopupCommand(TimeBuffItemPopupViewModel* viewModel, TimeBuffItemPopupModel* model) {
        Ctor(viewModel, model);
    }
    void Ctor(TimeBuffItemPopupViewModel* viewModel, TimeBuffItemPopupModel* model);

    void Initialize(TimeBuffItemPopupView* view);
    // The dialogue of one item; an id not in the list opens nothing.
    void Purchase(int32_t id);
    void ClosePopup();

    Pinwale::ILogger* logger = nullptr;
    TimeBuffItemPopupViewModel* viewModel = nullptr;
    TimeBuffItemPopupModel* model = nullptr;
    TimeBuffItemPopupView* view = nullptr;
    System::String* confirmCaptionKey = nullptr;
    System::String* confirmCoinMessageKey = nullptr;
    System::String* confirmFriendMessageKey = nullptr;
    System::String* successMessageKey = nullptr;
    System::String* successEffectMessageKey = nullptr;
    System::String* failedMessageKey = nullptr;
    System::String* hoursKey = nullptr;
    System::String* minutesKey = nullptr;
    System::String* confirmMessage = nullptr;
};

class TimeBuffItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemView, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<int32_t>;

    managed::Ptr<Model::TimeBuffItemModel> model;
    managed::Ptr<ClickAction> onClickedCallback;
    managed::Ptr<System::String> hoursKey;
    managed::Ptr<System::String> minutesKey;
    managed::Ptr<System::String> effectKey;
    managed::Ref<UILabel> effectTimeLabel;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> thumbnailSheet;
    managed::Ref<UILabel> buyButtonCaption;
    managed::Ref<UISprite> buyButtonIcon;
    managed::Ref<MorvaEngine::GameObject> maskPanel;

    void Awake();
    void Initialize(Model::TimeBuffItemModel* item, ClickAction* onClicked);
    void OnBuyButtonClicked();
};

class TimeBuffItemPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemPopupView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* timeBuffItemPrefabPath = "Menus/TimeBuffItemPopup/TimeBuffItem";
    static constexpr const char* ParameterKey = "TimeBuffItemPopupView";

    managed::Ptr<TimeBuffItemPopupViewModel> viewModel;
    managed::Ptr<TimeBuffItemPopupCommand> command;
    managed::Ref<UIScrollView> itemsScrollView;
    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<UILabel> coinLabel;
    managed::Ref<UILabel> friendPointLabel;
    managed::Ref<MorvaEngine::GameObject> mask;
    managed::Ref<MorvaEngine::GameObject> RemainingTime;
    managed::Ref<UILabel> RemainingTimeValue;

    void Awake();
    void Initialize(TimeBuffItemPopupViewModel* viewModel, TimeBuffItemPopupCommand* command);
    void OnClickClose();
    void UpdateRemainingTime();
    managed::Enumerator SwitchMask(float waitTime);
    void CallSwitchMask(float waitTime);
    managed::Enumerator ChangePopup(System::String* action);
    void CallChangePopup(System::String* action);
    void CreateBuffItemList(System::Collections::Generic::List<Model::TimeBuffItemModel*>* items);
    TimeBuffItemView* CreateBuffItem();
    // "[FFFF00]h:mm:ss" with the days counted in the hours, or "[FFFF00]m:ss" under an hour.
    static System::String* RemainingText(managed::corlib::TimeSpan rest);
};

class TimeBuffItemPopupScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.TimeBuffItem", TimeBuffItemPopupScene, ::Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<TimeBuffItemPopupViewModel> viewModel;
    managed::Ptr<TimeBuffItemPopupModel> model;
    managed::Ptr<TimeBuffItemPopupCommand> command;
    managed::Ref<TimeBuffItemPopupView> view;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::TimeBuffItem
