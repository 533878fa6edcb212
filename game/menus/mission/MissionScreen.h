/*
 * Declares a screen that draws from a view model. The scene holds the view, the tab controller,
 * the view model and the command; the view is handed the last two in Initialize and from then on
 * follows the model: a changed mission list redraws that tab's grid, and a changed reward count
 * redraws its badge. Grid rows come from the prefab path below, and each row is given the command
 * and its own mission item before it draws. The chosen tab lives in the view model and in the
 * mission scene's parameter, so it outlasts the view.
 */
#pragma once
// The mission screen: the scene and its set-up (the load, the four tabs built, the remembered tab), the view
// (one grid of rows per tab, the badges, the receive-all button and the swinging picture of an empty tab) and
// the row (texts, reward, state, the time left to receive a period reward, the single receive).
#include <cstdint>

#include "game/common/BaseScene.h"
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
class ILogger;
}
namespace Vantor::Common {
class ButtonController;
class CommonThumbnailHolder;
}  // namespace Vantor::Common
namespace Vantor::Common::UI {
class TabController;
}
namespace Vantor::Model {
class MissionItemModel;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::Mission {

class MissionCommand;
class MissionViewModel;

class MissionItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Mission", MissionItemView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* RewardMissionTypePeriod = "period";

    // Keeps both arguments in the fields below and draws the row from the item, so the labels,
    // sprites and child objects have to be assigned before this call.
    void Initialize(MissionCommand* command, Model::MissionItemModel* item);
    void SetFirstViewData();
    void OnClickReward();
    // The progress prefix and the text with its target drawn in yellow; empty and cleared texts unchanged.
    static System::String* FixedProgresText(System::String* progress);
    // Gives the largest whole unit left until the item's ExpiredDate: 3 hours 20 minutes reads as
    // hours alone. A date that does not read gives an empty text and raises nothing.
    System::String* GetExpration();

    managed::Ref<UILabel> Title;
    managed::Ref<UILabel> Description;
    managed::Ref<UILabel> Progress;
    managed::Ref<UILabel> RewardName;
    managed::Ref<UILabel> RewardValue;
    managed::Ref<UILabel> RewardNoticeLabel;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> ThumbnailHolder;
    managed::Ref<MorvaEngine::GameObject> RewardNotice;
    managed::Ref<MorvaEngine::GameObject> RewardBtn;
    managed::Ref<MorvaEngine::GameObject> ReceiveButton;
    managed::Ref<MorvaEngine::GameObject> NewBadge;
    managed::Ref<UISprite> RewardBtnBg;
    managed::Ref<UISprite> ItemBaseSprite;
    managed::Ptr<MissionCommand> missionCommand;
    managed::Ptr<Model::MissionItemModel> missionItem;
};

class MissionView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Mission", MissionView, MorvaEngine::MonoBehaviour)
  public:
    // The values double as tab indexes: OnChangeTab takes them as plain integers and the
    // remembered tab is stored as that number, so renumbering would change which tab a stored
    // index opens.
    enum class MissionType : int32_t { Daily = 0, Weekly = 1, Free = 2, Event = 3 };
    using Rows = System::Collections::Generic::List<Model::MissionItemModel*>;

    static constexpr const char* MissionItemPrefabPath = "Menus/Mission/MissionItem";
    static constexpr const char* NoneItemCharacterpath = "Characters/0117/stand";

    void Initialize(MissionCommand* missionCommand, MissionViewModel* missionViewModel);
    // Writes the index to the view model's TabIndex and to "memoryTabIndex" in the mission scene's
    // parameter, then decides afresh whether the empty-tab object shows.
    void OnChangeTab(int32_t tabIndex);
    void OnClickTab() {}
    // Depends on the current tab's receivable flag in the view model. With the flag false, the
    // confirm popup's parameter is left without a true "isReceiveAll".
    void OnClickRewardAll();
    void OnChangeDaily();
    void OnChangeWeekly();
    void OnChangeFree();
    void OnChangeEvent();
    // Reached through the model's bound reward count, so setting that count is enough to redraw
    // the badge. Zero and negative counts hide both the sprite and its number.
    void ChangeNewIconDaily(int32_t count);
    void ChangeNewIconWeekly(int32_t count);
    void ChangeNewIconFree(int32_t count);
    void ChangeNewIconEvent(int32_t count);
    void UpdateGrid(Rows* rows, UIGrid* grid, System::String* prefabPath);
    void ReceiveAllBottonControl(int32_t tabIndex);
    // Hidden at 0 or less; otherwise 38 wide below 10 and 64 from 10 on.
    void ResizeIcon(UISprite* sprite, UILabel* label, int32_t count);
    void RotateNoImage(MorvaEngine::GameObject* image);
    void RotateTo(MorvaEngine::GameObject* image);

    managed::Ptr<MissionCommand> command;
    managed::Ptr<MissionViewModel> viewModel;
    managed::Ref<UIGrid> gridDaily;
    managed::Ref<UIScrollView> scrollViewDaily;
    managed::Ref<UIGrid> gridWeekly;
    managed::Ref<UIScrollView> scrollViewWeekly;
    managed::Ref<UIGrid> gridFree;
    managed::Ref<UIScrollView> scrollViewFree;
    managed::Ref<UIGrid> gridEvent;
    managed::Ref<UIScrollView> scrollViewEvent;
    // One object serves all the tabs, so it has to be set again on a tab change as well as on a
    // list change. The free tab keeps it hidden even when its list is empty.
    managed::Ref<MorvaEngine::GameObject> noItem;
    managed::Ref<UITexture> noItemImage;
    managed::Ref<UITexture> noItemImageShadow;
    managed::Ref<Vantor::Common::ButtonController> receiveAllBtn;
    managed::Ref<UISprite> newIconImageDaily;
    managed::Ref<UILabel> newIconValueDaily;
    managed::Ref<UISprite> newIconImageWeekly;
    managed::Ref<UILabel> newIconValueWeekly;
    managed::Ref<UISprite> newIconImageFree;
    managed::Ref<UILabel> newIconValueFree;
    managed::Ref<UISprite> newIconImageEvent;
    managed::Ref<UILabel> newIconValueEvent;

  private:
    void Swing(MorvaEngine::GameObject* image, const char* next);
    UIScrollView* ScrollViewOf(int32_t tabIndex) const;
};

MORVA_ENUM_NAMED("Vantor.Menus.Mission", MissionView::MissionType, "MissionView/MissionType", Daily, Weekly, Free,
                 Event)

class MissionScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Mission", MissionScene, Vantor::Common::BaseScene)
  public:
    void Initialize();
    void OnUpdate() override {}
    void OnClickClose();

    managed::Ref<MissionView> view;
    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ptr<MissionViewModel> viewModel;
    managed::Ptr<MissionCommand> command;
    managed::Ptr<Pinwale::ILogger> logger;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::Mission
