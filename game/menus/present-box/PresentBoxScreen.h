#pragma once
// The present-box screen: the scene and its set-up, the screen's own singleton (title, tab bar, page numbers),
// the view's buttons, the tab bar and its buttons (badges by the count's digit class), and one container per tab
// that turns the tab's list into pages of 50 cells, with the pager, the arrows and the rocking empty-state
// picture. A tab has cells for one page's rows only, made as a page first needs them and handed the presents of
// the page on screen; those rows are active and on the grid, a row the page leaves empty is parked.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class T>
class ListChangedEventArgs;
template <class T>
class PropertyChangedEventArgs;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Vantor::Common {
class CommonThumbnailView;
}
namespace Vantor::Model {
class Present;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::PresentBox {

class CellController;
class PresentBoxCommand;
class PresentBoxTabController;
class PresentBoxViewModel;
class TabViewModel;

class UIManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", UIManager, MorvaEngine::MonoBehaviour)
  public:
    static UIManager* get_Instance() { return Instance.Get(); }
    void Awake();
    void OnDestroy();

    managed::Ref<UILabel> Title;
    managed::Ref<PresentBoxTabController> TabListController;
    managed::Ref<UILabel> CurrentPageLabel;
    managed::Ref<UILabel> PageSizeLabel;

  private:
    static managed::StaticRoot<UIManager> Instance;
};

class ContainerController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", ContainerController, MorvaEngine::MonoBehaviour)
  public:
    using CellList = System::Collections::Generic::List<CellController*>;
    using PresentList = System::Collections::Generic::List<Model::Present*>;
    using ListArgs = Pinwale::ListChangedEventArgs<Model::Present*>;
    using PageArgs = Pinwale::PropertyChangedEventArgs<int32_t>;

    static constexpr int32_t MaxEachGridPage = 50;
    static constexpr const char* PresentPrefabPath = "Menus/PresentBox/PresentListCell";
    static constexpr const char* NoneItemCharacterpath = "Characters/0117/stand";

    void Initialize(TabViewModel* tab, PresentBoxCommand* presentCommand);
    void Visible(bool on);
    // The tab's list replaced: its page shown again from the new list.
    void OnEditted(System::Object* sender, ListArgs* e);
    // Presents removed: the page shows the list as it now stands; an emptied page that is not the first steps
    // back.
    void OnRemoved(System::Object* sender, ListArgs* e);
    // The tab's page changed: a step past the last page or before the first is undone.
    void OnPageTransition(System::Object* sender, PageArgs* e);
    void UpdatePageInfo();
    void UpdateCell();
    void UpdateUI();
    PresentList* GetPresentsOnGrid();
    void RemoveALL();
    void RemoveCellAll();
    bool CanTransitionNextPage(int32_t page);
    bool CanTransitionPrevPage(int32_t page);
    int32_t CalcPageSize();
    void RotateNoImage(MorvaEngine::GameObject* obj);
    void RotateTo(MorvaEngine::GameObject* obj);

    managed::Ref<UIGrid> grid;
    managed::Ref<UIScrollView> scrollView;
    managed::Ref<MorvaEngine::GameObject> pager;
    managed::Ref<MorvaEngine::GameObject> LeftArrowBtn;
    managed::Ref<MorvaEngine::GameObject> RightArrowBtn;
    managed::Ref<MorvaEngine::GameObject> NoneItem;
    managed::Ref<UITexture> texture;
    managed::Ref<UITexture> shadowTexture;
    // The page's cells in row order (at most a page of them); the first as many as the page has presents show.
    managed::Ptr<CellList> cells;
    managed::Ref<UIManager> uiManager;
    managed::Ptr<TabViewModel> tabVM;
    managed::Ptr<PresentBoxCommand> command;
    int32_t currentPage = 0;
    int32_t prevPage = 0;

  private:
    // The rows the grid last laid out, and where the last reset left the scroll view (its place, its panel's
    // clip offset, region and softness).
    int32_t laidOutRows = -1;
    struct {
        bool kept = false;
        float place[11] = {};
    } viewPlace;

    int32_t PresentCount();
    bool ReadViewPlace(float (&place)[11]);
    bool ViewWhereLastReset();
    void ShowPageNumbers(int32_t pages);
    void KeepViewPlace();
    void ParkCells();
    void StepPage(int32_t by);
    void RockAgain(MorvaEngine::GameObject* obj, const char* next);
};

class PresentBoxTabBtn : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxTabBtn, MorvaEngine::MonoBehaviour)
  public:
    using ReleaseAction = Pinwale::Action<MorvaEngine::GameObject*>;

    static constexpr const char* activeTabSpriteName = "tab_on";
    static constexpr const char* inactiveTabSpriteName = "tab_off";

    void Start();
    void Activate(bool on);
    // None, one digit or two and more: no badge, the short one or the wide one.
    void SetBadge(int32_t number);
    void SetBadgeLabel(int32_t number);
    void ResetCharacterTexture();
    void OnRelease();

    managed::Ref<ContainerController> Container;
    managed::Ref<UILabel> Title;
    managed::Ref<UISprite> Sprite;
    managed::Ptr<ReleaseAction> OnReleaseTab;
    managed::Ref<UISprite> newIcon;
    managed::Ref<UISprite> newIconLong;
    managed::Ref<UILabel> badgeText;
    managed::Ref<MorvaEngine::GameObject> noItemTexture;
};

class PresentBoxTabController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxTabController, MorvaEngine::MonoBehaviour)
  public:
    using KeyList = System::Collections::Generic::List<System::String*>;
    using TabList = System::Collections::Generic::List<PresentBoxTabBtn*>;
    using TabTable = System::Collections::Generic::Dictionary<System::String*, PresentBoxTabBtn*>;
    using ViewModels = System::Collections::Generic::Dictionary<System::String*, TabViewModel*>;
    using NameArgs = Pinwale::PropertyChangedEventArgs<System::String*>;

    // "other", "ap", "friend_point", filled once: entry i is the key of the tab button at position i.
    static KeyList* get_TabKeys();

    void Awake();
    void Start();
    void Initialize(ViewModels* tabViewModels, PresentBoxCommand* presentCommand);
    void SwitchTab(System::Object* sender, NameArgs* changeEvent);
    void SetTabBtnText(System::String* key, System::String* text);
    // Receives the presents of the page on screen.
    void OnReceiveBulk();
    void OnReleaseTab(MorvaEngine::GameObject* tabObject);
    PresentBoxTabBtn* GetTabBtnWithIndex(int32_t index);

    managed::Ptr<TabList> tabs;
    managed::Ref<MorvaEngine::GameObject> Default;
    managed::Ptr<PresentBoxCommand> command;
    managed::Ptr<System::String> currentTabName;
    managed::Ptr<TabTable> TabDict;

  private:
    static managed::StaticRoot<KeyList> TabKeys;
};

class PresentBoxView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(PresentBoxCommand* presentCommand, PresentBoxViewModel* model, UIManager* manager);
    void OnClickRightAllow();
    void OnClickLeftAllow();
    void OnClickReceiveBulk();
    void OnClickClose();

    managed::Ref<Vantor::Common::CommonThumbnailView> thum;
    managed::Ref<UIManager> uiManager;
    managed::Ref<PresentBoxTabController> tabListController;
    managed::Ptr<PresentBoxCommand> command;
    managed::Ptr<PresentBoxViewModel> viewModel;
};

class PresentBoxScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxScene, Vantor::Common::BaseScene)
  public:
    void Initialize();
    // The list has arrived (or failed, the central error handling having spoken): the set-up ends once.
    void OnCompletedGetList();

    managed::Ref<PresentBoxView> presentBoxView;
    managed::Ptr<managed::Array<UIScrollView*>> scrollViewList;
    managed::Ptr<managed::Array<MorvaEngine::GameObject*>> containerList;
    managed::Ptr<PresentBoxViewModel> viewModel;
    managed::Ptr<PresentBoxCommand> command;
    managed::Ref<PresentBoxTabController> tabListController;
    managed::Ref<UIManager> uiManager;

  protected:
    void RegisteringTaskPhase() override;

  private:
    bool setUpCompleted = false;
};

}  // namespace Vantor::Menus::PresentBox
