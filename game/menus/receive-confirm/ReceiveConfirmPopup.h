#pragma once
// The popup that shows what a receive gave: one item large or several in a grid, its title and
// descriptions chosen by the opener (the mission screen or the present box) and by "isReceiveAll", and a
// note when the receive overflowed. It consumes the three keys of its parameter as it is built, so the
// next opening starts clean; the opener's completion action runs once it has closed.
#include "game/common/BaseScene.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Common {
class CommonThumbnailHolder;
}
namespace Vantor::Model {
class ReceiveItemModel;
class SceneParameter;
}  // namespace Vantor::Model
class UIGrid;
class UILabel;

namespace Vantor::Menus::ReceiveConfirmPopup {

class ReceiveConfirmPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.ReceiveConfirmPopup", ReceiveConfirmPopupCommand, System::Object)
  public:
    ReceiveConfirmPopupCommand();

    void ClosePopup();

    managed::Ptr<Pinwale::ILogger> logger;
};

class ReceiveItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.ReceiveConfirmPopup", ReceiveItemView, MorvaEngine::MonoBehaviour)
  public:
    // The thumbnail, "×" and the amount without separators, the content's name.
    void Initialize(Model::ReceiveItemModel* item);

    managed::Ptr<System::String> description;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> icon;
    managed::Ref<UILabel> itemName;
    managed::Ref<UILabel> amount;
    managed::Ref<MorvaEngine::GameObject> maskPanel;
};

class ReceiveConfirmPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.ReceiveConfirmPopup", ReceiveConfirmPopupView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* ReceiveItemPrefabPath = "Menus/ReceiveConfirmPopup/ReceiveItem";

    // Reads the parameter and the opener, sets the title, builds the list.
    void Initialize(ReceiveConfirmPopupCommand* popupCommand);
    void Initialize();
    void OnClickClose();
    void MakeReceiveItemList();
    void SetLabelDescription(UILabel* label);

    managed::Ptr<ReceiveConfirmPopupCommand> command;
    managed::Ref<UIGrid> grid;
    managed::Ref<UIGrid> gridSingle;
    managed::Ref<UILabel> overflowMessage;
    managed::Ref<UILabel> titleLabel;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<UILabel> descriptionLabelSingle;
    managed::Ptr<Model::SceneParameter> parameter;
    Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;

  private:
    void AddItem(UIGrid* parent, Model::ReceiveItemModel* item);
};

class ReceiveConfirmPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.ReceiveConfirmPopup", ReceiveConfirmPopupScene, Vantor::Common::BasePopupScene)
  public:
    void Initialize();

    managed::Ptr<ReceiveConfirmPopupCommand> command;
    managed::Ref<ReceiveConfirmPopupView> view;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::ReceiveConfirmPopup
