/*
 * Declares two popups built from the same five parts: a model of plain values, a view model of
 * bindable values, a command holding both, a view with the widgets and a scene keeping one of
 * each. The command's Set methods stand between the model and the view model, and each view is
 * given the view model and command through its Initialize. Both views share one base for the drop
 * list, and both scenes share one popup base.
 */
#pragma once
// The two popups over a running quest battle, each showing the things dropped so far: the continue popup
// (the gold a continue costs and the gold held, buying gold, continuing or giving up) and the pause popup
// (the stage's progression, title, element and missions, the coins collected; resume, give up, options).
// Both pause the game's sounds while open. The battle itself is paused and resumed by its controller.
#include <cstdint>

#include "game/battle/common/DropItemView.h"
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
class UISprite;
class UIGrid;
namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
// The bindable templates are named here only through pointers, so these declarations are enough.
// Code that reads or writes a bindable needs the full definition.
template <class T>
class BindableObject;
template <class T>
class BindableList;
class ILogger;
}  // namespace Pinwale
namespace Vantor::Games::QuestBattle {
class QuestBattleController;
}
namespace Vantor::Menus::Shop {
class ShopItemCommand;
}

namespace Vantor::Battle {

using ItemModel = Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using ItemModels = managed::List<ItemModel*>;
using SoulPieces = managed::List<int32_t>;

}  // namespace Vantor::Battle

namespace Vantor::Battle::QuestBattleContinue {

// Plain fields that raise no event when written. Changing a number here does not by itself reach a
// bindable; the command, which holds the model and the view model side by side, has the methods
// for that.
class QuestBattleContinueModel : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattleContinue", QuestBattleContinueModel, System::Object)
  public:
    managed::Ptr<ItemModels> DropItems;
    managed::Ptr<SoulPieces> DropSoulPieces;
    // Both counts start at 0, the same value a new bindable holds. A player with 0 gold is
    // therefore a real case in which old and new value are equal.
    int32_t HaveGoldNum = 0;
    int32_t UseGoldNum = 0;
    managed::Ref<Games::QuestBattle::QuestBattleController> QuestBattleController;
};

// The getters hand out the bindable object, not its value. A caller can subscribe or write through
// the pointer, but there is no setter to put another bindable in its place, so a binding taken
// once is not left behind by a swap from outside.
class QuestBattleContinueViewModel : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattleContinue", QuestBattleContinueViewModel, System::Object)
  public:
    using Number = Pinwale::BindableObject<int32_t>;
    QuestBattleContinueViewModel();
    Pinwale::BindableList<ItemModel*>* get_DropItems() const { return dropItems; }
    Pinwale::BindableList<int32_t>* get_DropSoulPieces() const { return dropSoulPieces; }
    Number* get_HaveGoldNum() const { return haveGoldNum; }
    Number* get_UseContinueGoldNum() const { return useContinueGoldNum; }

  private:
    Pinwale::BindableList<ItemModel*>* dropItems = nullptr;
    Pinwale::BindableList<int32_t>* dropSoulPieces = nullptr;
    Number* haveGoldNum = nullptr;
    Number* useContinueGoldNum = nullptr;
};

class QuestBattleContinueCommand : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattleContinue", QuestBattleContinueCommand, System::Object)
  public:
    // Only forwards to Ctor, which is an ordinary public method and so can also run on an object
    // that already exists. Set-up added to this body alone would be missed on that path.
    QuestBattleContinueCommand(QuestBattleContinueViewModel* viewModel, QuestBattleContinueModel* model) {
        Ctor(viewModel, model);
    }
    void Ctor(QuestBattleContinueViewModel* viewModel, QuestBattleContinueModel* model);

    // A value of 0 or less forces the change event, so the label is written even at the bindable's initial 0.
    void SetUseGoldNum();
    void SetHaveGoldNum();
    // Rereads the player's gold.
    void UpdateHaveGoldNum();
    void SetQuestDropItems();
    void ContinueRequest();
    // Closes the popup first.
    void ContinueFailed();

    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<QuestBattleContinueViewModel> viewModel;
    managed::Ptr<QuestBattleContinueModel> model;
};

// Shares its drop list base with the pause view, so a change to that base shows in both popups.
class QuestBattleContinueView : public Games::Common::QuestBattleDropItemBaseView {
    MORVA_CLASS("Vantor.Battle.QuestBattleContinue", QuestBattleContinueView,
                Games::Common::QuestBattleDropItemBaseView)
  public:
    // No constructor here takes the two objects, so this call is how the view receives them. The
    // continue view gets no controller of its own; the controller is a field of the model, which
    // the command holds.
    void Initialize(QuestBattleContinueViewModel* viewModel, QuestBattleContinueCommand* command);
    void ContinueEnterButtonClicked();
    void ContinueShopGoldClicked();
    void ContinueGiveUpButtonClicked();
    void ForceContinueEnd();
    void CompleteGoldPurchase();

    managed::Ref<UILabel> useItemValueLabel;
    managed::Ref<UILabel> haveItemValueLabel;
    managed::Ptr<QuestBattleContinueCommand> command;
    managed::Ptr<QuestBattleContinueViewModel> viewModel;
    managed::Ptr<Vantor::Menus::Shop::ShopItemCommand> shopItemCommand;
};

class QuestBattleContinueScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Battle.QuestBattleContinue", QuestBattleContinueScene, ::Vantor::Common::BasePopupScene)
  public:
    // The cost the popup shows; the check reads the master constant.
    static constexpr int32_t kShownContinueGold = 2;

    void Initialize();
    void OnDestroy();

    // Plain objects sit in Ptr fields and engine objects such as the view in a Ref, as in the
    // other classes here. A new field needs the wrapper of its kind.
    managed::Ptr<QuestBattleContinueViewModel> viewModel;
    managed::Ptr<QuestBattleContinueModel> model;
    managed::Ptr<QuestBattleContinueCommand> command;
    managed::Ref<QuestBattleContinueView> view;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Battle::QuestBattleContinue

namespace Vantor::Battle::QuestBattlePause {

class StageMissionControl : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", StageMissionControl, MorvaEngine::MonoBehaviour)
  public:
    // Sprites are chosen by these strings, so the compiler cannot notice when the artwork is
    // renamed.
    static constexpr const char* starEnableSpriteName = "star_on";
    static constexpr const char* starDisableSpriteName = "star_off";

    // There is no getter and no bool field for the cleared state, so other code cannot ask this
    // control for it later and has to keep the answer itself.
    void set_HasCleared(bool value);
    // The class has no string field. The label is the only member that can carry the text between
    // a set and a get.
    System::String* get_MissionText();
    void set_MissionText(System::String* value);

    managed::Ref<UISprite> starSprite;
    managed::Ref<UILabel> missionLabel;
};

// Carries the same two drop lists and controller reference as the continue model, but a coin count
// in place of the two gold counts.
class QuestBattlePauseModel : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", QuestBattlePauseModel, System::Object)
  public:
    managed::Ptr<ItemModels> DropItems;
    managed::Ptr<SoulPieces> DropSoulPieces;
    managed::Ref<Games::QuestBattle::QuestBattleController> QuestBattleController;
    int32_t GetCoins = 0;
};

class QuestBattlePauseViewModel : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", QuestBattlePauseViewModel, System::Object)
  public:
    QuestBattlePauseViewModel();
    Pinwale::BindableList<ItemModel*>* get_DropItems() const { return dropItems; }
    // The first get_ is the accessor prefix; GetCoins is the property's own name, as in the model.
    Pinwale::BindableObject<int32_t>* get_GetCoins() const { return getCoins; }

  private:
    Pinwale::BindableList<ItemModel*>* dropItems = nullptr;
    Pinwale::BindableObject<int32_t>* getCoins = nullptr;
};

class QuestBattlePauseCommand : public System::Object {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", QuestBattlePauseCommand, System::Object)
  public:
    // The same split as in the continue command: set-up belongs in Ctor, so that both ways of
    // creating the object run it.
    QuestBattlePauseCommand(QuestBattlePauseViewModel* viewModel, QuestBattlePauseModel* model) {
        Ctor(viewModel, model);
    }
    void Ctor(QuestBattlePauseViewModel* viewModel, QuestBattlePauseModel* model);
    void SetGetCoins();
    void SetQuestDropItems();

    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<QuestBattlePauseViewModel> viewModel;
    managed::Ptr<QuestBattlePauseModel> model;
};

class QuestBattlePauseView : public Games::Common::QuestBattleDropItemBaseView {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", QuestBattlePauseView, Games::Common::QuestBattleDropItemBaseView)
  public:
    static constexpr const char* MistionPrefabPath = "QuestBattle/UI/QuestMission";

    // Takes the controller directly as well, unlike the continue view, and has a field of its own
    // for it.
    void Initialize(QuestBattlePauseViewModel* viewModel, QuestBattlePauseCommand* command,
                    Games::QuestBattle::QuestBattleController* controller);
    // Progression and Title are text properties without string fields behind them; the view's two
    // labels are the members that can hold their text.
    System::String* get_Progression();
    void set_Progression(System::String* value);
    System::String* get_Title();
    void set_Title(System::String* value);
    // Nothing for an empty text.
    void CreateMissionCell(bool cleared, System::String* text);
    void PauseEnterButtonClicked();
    void PauseGiveUpButtonClicked();
    void PauseConfigButtonClicked();

    managed::Ref<UILabel> progressionLabel;
    managed::Ref<UILabel> titleLabel;
    managed::Ref<UILabel> getCoinsLabel;
    managed::Ref<UIGrid> missionGrid;
    managed::Ref<UISprite> stageElement;
    managed::Ptr<QuestBattlePauseCommand> command;
    managed::Ptr<QuestBattlePauseViewModel> viewModel;
    managed::Ref<Games::QuestBattle::QuestBattleController> questBattleController;
    int32_t getItemListDisplayStartNum = 0;
};

// Has the same entry points and the same four parts as the continue scene, so a change to how one
// is set up or torn down usually needs its twin in the other.
class QuestBattlePauseScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Battle.QuestBattlePause", QuestBattlePauseScene, ::Vantor::Common::BasePopupScene)
  public:
    void Initialize();
    void OnDestroy();

    managed::Ptr<QuestBattlePauseViewModel> viewModel;
    managed::Ptr<QuestBattlePauseModel> model;
    managed::Ptr<QuestBattlePauseCommand> command;
    managed::Ref<QuestBattlePauseView> view;
    managed::Ref<MorvaEngine::GameObject> targetPopupTransitionObject;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Battle::QuestBattlePause
