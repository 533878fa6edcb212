#pragma once
// The friend screen's view: the widgets its layout assigns, the tab grids and scroll views the sorters
// order, the friend count, the refuse-all button and request badge, the tab bar and the search input with
// its checks. Its buttons forward to the friend command.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class GameObject;
class TextAsset;
}  // namespace MorvaEngine
namespace WhitelistCharacterMatcher {
class VantorWhitelistCharacterMatcher;
}
namespace Vantor::Common {
class ButtonController;
namespace UI {
class TabController;
}
}  // namespace Vantor::Common
class UIGrid;
class UIInput;
class UILabel;
class UIScrollView;
class UITexture;
class UIWidget;

namespace Vantor::Menus::Friend {

class Friend;
class FriendCommand;
class FriendViewModel;
enum class Tab : int32_t;

class FriendView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Friend", FriendView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* FriendListItemPrefabPath = "Menus/Friend/FriendListItem";
    static constexpr const char* DemandListItemPrefabPath = "Menus/Friend/DemandListItem";
    static constexpr const char* SearchListItemPrefabPath = "Menus/Friend/SearchListItem";
    static constexpr int32_t BadgeInitWidth = 40;
    static constexpr int32_t BadgeLongWidth = 55;
    // The refuse-all button shows from this many received requests on.
    static constexpr int32_t RemoveAllDemandMinimum = 10;

    managed::Ptr<FriendCommand> command;
    managed::Ptr<FriendViewModel> viewModel;
    managed::Ref<MorvaEngine::GameObject> containerFriend;
    managed::Ref<MorvaEngine::GameObject> containerSNS;
    managed::Ref<MorvaEngine::GameObject> containerDemand;
    managed::Ref<UIGrid> gridFriend;
    managed::Ref<UIGrid> gridSNS;
    managed::Ref<UIGrid> gridDemand;
    managed::Ref<UIGrid> gridSearch;
    managed::Ref<UIScrollView> scrollFriend;
    managed::Ref<UIScrollView> scrollSNS;
    managed::Ref<UIScrollView> scrollDemand;
    managed::Ref<UIScrollView> scrollSearch;
    managed::Ref<UILabel> friendCount;
    managed::Ref<MorvaEngine::GameObject> noFriendsMessage;
    managed::Ref<MorvaEngine::GameObject> snsInviteMessage;
    managed::Ref<MorvaEngine::GameObject> noSnsFriendMessage;
    managed::Ref<MorvaEngine::GameObject> noDemandMessage;
    managed::Ref<MorvaEngine::GameObject> noSearchMessage;
    managed::Ref<MorvaEngine::GameObject> noFriendsObj;
    managed::Ref<MorvaEngine::GameObject> noSnsFriendObj;
    managed::Ref<MorvaEngine::GameObject> noDemandObj;
    managed::Ref<Vantor::Common::ButtonController> demandDeleteButton;
    managed::Ref<UILabel> userIdLabel;
    managed::Ref<UILabel> sortLabel;
    managed::Ref<UIInput> searchParam;
    managed::Ref<MorvaEngine::TextAsset> characterFileterSource;
    managed::Ref<UIWidget> isNewBadge;
    managed::Ref<UILabel> isNewDemandCount;
    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ptr<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;

    // Binds the list handlers, shows the player's id and the friend count, restores the tab kept by the
    // player detail ("tabIndex"), builds the search whitelist.
    void Initialize(FriendCommand* friendCommand, FriendViewModel* friendViewModel);
    // The friend, social-network and request tabs' rebuild: one row per record in list order.
    void UpdateGrid(System::Collections::Generic::List<Friend*>* list, UIGrid* grid, UIScrollView* scroll,
                    MorvaEngine::GameObject* emptyMessage, MorvaEngine::GameObject* emptyObject,
                    System::String* prefabPath, Tab tab, bool updateButtons);
    void OnChangeFriend();
    void OnChangeSNSFriend();
    void OnChangeDemandFriend();
    void OnChangeSearchFriend();

    // The four grids and scroll views in tab order.
    System::Collections::Generic::List<UIGrid*>* GetGridList();
    System::Collections::Generic::List<UIScrollView*>* GetScrollViewList();

    void OnChangeFriendCount(int32_t count);
    void OnChangeSort(System::String* text);
    void OnChangeTab(int32_t index);
    void OnClickTab() {}
    void OnClickSortButton();
    void OnClickLinkSNS();
    void OnClickInvite();
    void OnClickRemoveAllButton();
    void OnClickSimpleSearchButton();
    void OnClickSearchByNameButton();
    void OnClickSearchByIdButton();
    void OnInputChange();
    void DisplayDeleteButton();
    void UpdateDemandCount(int32_t count);

    // The typed id without its blanks, when it is a whole number of 64 bits; null otherwise.
    static System::String* SearchIdFromInput(System::String* typed);

  private:
    System::String* SearchText();
    static void DestroyRows(UIGrid* grid);
};

// The friend screen: the view model, the command and the view's set-up, then the four empty-state
// pictures, each with its idle motion.
class FriendScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Friend", FriendScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<FriendView> friendView;
    managed::Ptr<FriendViewModel> friendViewModel;
    managed::Ptr<FriendCommand> friendCommand;
    managed::Ref<UITexture> noFriendsImage;
    managed::Ref<UITexture> noFriendsShadowImage;
    managed::Ref<UITexture> snsInviteImage;
    managed::Ref<UITexture> snsInviteShadowImage;
    managed::Ref<UITexture> noSnsFriendImage;
    managed::Ref<UITexture> noSnsFriendShadowImage;
    managed::Ref<UITexture> noDemandImage;
    managed::Ref<UITexture> noDemandShadwoImage;

    void Initialize();
    void LoadNoFriendsImage();
    void LoadSnsInviteImage();
    void LoadNoSnsFriendImage();
    void LoadNoDemandImage();
    // The idle motions: each step moves the picture and names the other as its tween's completion.
    void RotateNoImage(MorvaEngine::GameObject* obj);
    void RotateTo(MorvaEngine::GameObject* obj);
    void MoveToNoImage(MorvaEngine::GameObject* obj);
    void MoveTo(MorvaEngine::GameObject* obj);

  protected:
    void RegisteringTaskPhase() override;

  private:
    void LoadPicture(const char* path, UITexture* picture, UITexture* shadow, bool rock);
    void NextStep(MorvaEngine::GameObject* obj, const char* next);
};

}  // namespace Vantor::Menus::Friend
