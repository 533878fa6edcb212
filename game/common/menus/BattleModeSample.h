/*
 * Declares the same three-part pattern twice, once for the screen's list and once for a single
 * card: a view model holding a bindable value, a command that sets it, and a controller or view
 * that listens and draws. The command and its owner share one view model, so a value set by the
 * first reaches the handler bound by the second. The controller and the card view create their
 * pair in Awake, and their Initialize methods rely on it.
 */
#pragma once
// The battle-mode sample screen, the screen pattern at its smallest: the command fills the view model's
// bindable list with built-in sample records, the scene spawns one card per record, and each card (its
// own view model and command) shows its record and enters the endless-battle or team-battle screen from
// its join button. Main thread only.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
// Forward declarations are enough here because the members are held through pointers and
// references; the .cpp includes the full types.
template <class T>
class List;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class T>
class PropertyChangedEventArgs;
}  // namespace Pinwale
namespace MorvaEngine {
class Texture;
}
class BattleItemModel;
class UIGrid;
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::Battle {

using BattleItemList = System::Collections::Generic::List<::BattleItemModel*>;

class BattleViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Battle", BattleViewModel, System::Object)
  public:
    BattleViewModel();
    managed::Ptr<Pinwale::BindableObject<BattleItemList*>> BattleItemModels;
};

class BattleCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Battle", BattleCommand, System::Object)
  public:
    // SampleRecord gives this path to each record it makes, whatever its battle type.
    static constexpr const char* TestImagePath0 = "Samples/battle-img-mugen";
    static constexpr const char* TestImagePath1 = "Samples/battle-img-pvp";

    explicit BattleCommand(BattleViewModel* viewModel) : viewModel(viewModel) {}
    void RequestBattleItems();
    static BattleItemList* GetTestData();

  private:
    managed::Ptr<BattleViewModel> viewModel;
};

class BattleController : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Battle", BattleController, ::Vantor::Common::BaseScene)
  public:
    // Path of the card prefab. A loaded card without a BattleItemView is still added to the grid,
    // but stays unfilled.
    static constexpr const char* BattleItemPrefabPath = "Menus/Battle/BattleItem";

    // Used without a null check when records arrive, so it has to be assigned by then.
    managed::Ref<UIGrid> battleItemGrid;

    void Awake();
    void Initialize();
    void OnChangeBattleItems(System::Object* sender, Pinwale::PropertyChangedEventArgs<BattleItemList*>* e);

  protected:
    void RegisteringTaskPhase() override;

  private:
    // Null until Awake, like the command below, which is built from it.
    managed::Ptr<BattleViewModel> viewModel;
    managed::Ptr<BattleCommand> command;
};

class BattleItemViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Battle", BattleItemViewModel, System::Object)
  public:
    BattleItemViewModel();
    // Holds null until SetModel is called for the first time.
    managed::Ptr<Pinwale::BindableObject<::BattleItemModel*>> BattleItemModel;
};

class BattleItemCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Battle", BattleItemCommand, System::Object)
  public:
    explicit BattleItemCommand(BattleItemViewModel* viewModel) : viewModel(viewModel) {}
    void SetModel(::BattleItemModel* model);

  private:
    managed::Ptr<BattleItemViewModel> viewModel;
};

class BattleItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Battle", BattleItemView, MorvaEngine::MonoBehaviour)
  public:
    // The labels, the image and the ticket sprite are used without null checks when a record
    // arrives, so they have to be assigned before Initialize.
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> ticketNumLabel;
    managed::Ref<UILabel> rankingLabel;
    managed::Ref<UILabel> joinBtnLabel;
    managed::Ref<UITexture> image;
    managed::Ref<UISprite> ticket;

    void Awake();
    // Needs Awake to have run, because it goes through the command created there.
    void Initialize(::BattleItemModel* model);
    void InitCoodinate();
    void OnChangeBattleItem(System::Object* sender, Pinwale::PropertyChangedEventArgs<::BattleItemModel*>* e);
    void OnClickJoin();
    static MorvaEngine::Texture* GetTestImage(System::String* path);

    ::BattleItemModel* get_Model() const { return model.Get(); }

  private:
    managed::Ptr<BattleItemCommand> command;
    managed::Ptr<BattleItemViewModel> viewModel;
    // The record shown last, null until the first one arrives. Its type decides which scene
    // OnClickJoin enters.
    managed::Ptr<::BattleItemModel> model;
};

}  // namespace Vantor::Menus::Battle
