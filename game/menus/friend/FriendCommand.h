#pragma once
// The friend screen's model and logic: the five bindable lists of its view model, the sorters that order
// a tab's rows (the lists keep the server's order), and the command that owns every friend request,
// applies each answer's lists, shows the result popups and leaves for the player detail, the invitation
// popup and the social-network link.
#include <cstdint>

#include "game/model/FriendModels.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Common {
class PopupButton;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}
class UIGrid;
class UIScrollView;

namespace Vantor::Menus::Friend {

class FriendView;

// The screen's tabs; also the index of a tab's grid, scroll view and sorter.
enum class Tab : int32_t { Friend = 0, SNS = 1, Demand = 2, Search = 3 };
MORVA_ENUM("Vantor.Menus.Friend", Tab, Friend, SNS, Demand, Search)

enum class SortType : int32_t { LoginDate = 0, Level = 1, Demand = 2 };
MORVA_ENUM("Vantor.Menus.Friend", SortType, LoginDate, Level, Demand)

class FriendViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", FriendViewModel, System::Object)
  public:
    using FriendBindableList = Pinwale::BindableList<Friend*>;

    FriendViewModel();

    FriendBindableList* get_FriendList() const { return friendList; }
    void set_FriendList(FriendBindableList* value) { friendList = value; }
    FriendBindableList* get_SNSList() const { return snsList; }
    void set_SNSList(FriendBindableList* value) { snsList = value; }
    FriendBindableList* get_SendDemandList() const { return sendDemandList; }
    void set_SendDemandList(FriendBindableList* value) { sendDemandList = value; }
    FriendBindableList* get_RecieveDemandList() const { return recieveDemandList; }
    void set_RecieveDemandList(FriendBindableList* value) { recieveDemandList = value; }
    FriendBindableList* get_SearchList() const { return searchList; }
    void set_SearchList(FriendBindableList* value) { searchList = value; }
    Pinwale::BindableObject<int32_t>* get_FriendCount() const { return friendCount; }
    void set_FriendCount(Pinwale::BindableObject<int32_t>* value) { friendCount = value; }
    Pinwale::BindableObject<System::String*>* get_SortText() const { return sortText; }
    void set_SortText(Pinwale::BindableObject<System::String*>* value) { sortText = value; }

  private:
    FriendBindableList* friendList = nullptr;
    FriendBindableList* snsList = nullptr;
    FriendBindableList* sendDemandList = nullptr;
    FriendBindableList* recieveDemandList = nullptr;
    FriendBindableList* searchList = nullptr;
    Pinwale::BindableObject<int32_t>* friendCount = nullptr;
    Pinwale::BindableObject<System::String*>* sortText = nullptr;
};

// --- Sorting ---

class BaseFriendSort : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", BaseFriendSort, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<Model::Orvels::MCharacter*>;

    BaseFriendSort(FriendViewModel* viewModel, UIGrid* grid, UIScrollView* scroll);
    explicit BaseFriendSort(managed::NoConstructorTag) {}

    virtual void Sort() {}
    // Negative when x goes first. Level: level, then the leader's rarity, then the later login, then the
    // player id; Demand: the longer time left, then the player id; LoginDate: the later login, then the id.
    int32_t CompareFriend(Friend* x, Friend* y);
    // A leader without a master row (or with rarity 0) counts as rarity 0.
    int32_t LeaderRarity(Friend* record);

    SortType sortType = SortType::LoginDate;
    FriendViewModel* viewModel = nullptr;
    managed::Ref<UIGrid> grid;
    managed::Ref<UIScrollView> scroll;
    CharacterList* mCharacter = nullptr;

  protected:
    // Orders a copy of the list and moves the rows into that order.
    void SortList(FriendViewModel::FriendBindableList* list);
    // Each record's row becomes the grid's child at its place; the grid is laid out again.
    void Reorder(System::Collections::Generic::List<Friend*>* sorted);

  private:
    System::Collections::Generic::Dictionary<int32_t, int32_t>* rarityById = nullptr;
};

class SortFriend : public BaseFriendSort {
    MORVA_CLASS("Vantor.Menus.Friend", SortFriend, BaseFriendSort)
  public:
    SortFriend(FriendViewModel* viewModel, UIGrid* grid, UIScrollView* scroll);
    void Sort() override;
};
class SortSNS : public BaseFriendSort {
    MORVA_CLASS("Vantor.Menus.Friend", SortSNS, BaseFriendSort)
  public:
    SortSNS(FriendViewModel* viewModel, UIGrid* grid, UIScrollView* scroll);
    void Sort() override;
};
class SortDemand : public BaseFriendSort {
    MORVA_CLASS("Vantor.Menus.Friend", SortDemand, BaseFriendSort)
  public:
    SortDemand(FriendViewModel* viewModel, UIGrid* grid, UIScrollView* scroll);
    void Sort() override;
};
class SortSearch : public BaseFriendSort {
    MORVA_CLASS("Vantor.Menus.Friend", SortSearch, BaseFriendSort)
  public:
    SortSearch(FriendViewModel* viewModel, UIGrid* grid, UIScrollView* scroll);
    void Sort() override;
    void SortingExcecute(System::Collections::Generic::List<Friend*>* sorted);
};

class FriendSortController : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", FriendSortController, System::Object)
  public:
    using GridList = System::Collections::Generic::List<UIGrid*>;
    using ScrollViewList = System::Collections::Generic::List<UIScrollView*>;

    FriendSortController(FriendViewModel* viewModel, GridList* grids, ScrollViewList* scrollViews);
    explicit FriendSortController(managed::NoConstructorTag) {}

    void Sort(Tab currentTab);
    void SortAll(Tab currentTab);

    System::Collections::Generic::List<BaseFriendSort*>* friendSortList = nullptr;
};

// --- The command ---

class FriendCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", FriendCommand, System::Object)
  public:
    FriendCommand(FriendViewModel* fViewModel, FriendView* view);
    explicit FriendCommand(managed::NoConstructorTag) {}

    void LoadFriendLists(System::Action* OnFinished, System::Action* OnError);
    void DoRemoveFriend(Friend* record, ResponseType responseType, System::Action* successAction);
    void DoSendDemand(Friend* record, ResponseType responseType, System::Action* successAction);
    void DoAllowDemand(Friend* target, ResponseType responseType, System::Action* successAction);
    void DoCancelDemand(Friend* record, ResponseType responseType, System::Action* successAction);
    void DoRemoveDemand(Friend* target, ResponseType responseType, System::Action* successAction);
    void DoRemoveAllDemand();
    void DoSearch(SearchType type, System::String* param, System::Action* OnFinished);
    void SetTabIndex(int32_t index) { currentTab = Tab(index); }
    void Sort();
    void TransitPlayerDetail(Friend* record);
    void DoInvite();
    void DoLinkSNS();

    Tab get_CurrentTab() const { return currentTab; }
    FriendSortController* get_SortController() const { return sortController; }

  private:
    enum class Operation { RemoveFriend, SendDemand, AllowDemand, CancelDemand, RemoveDemand };
    // The one-friend operations' answer: the lists, the record's new request id where it changes, the
    // result popup, then the caller's action.
    void OnOperationAnswer(Operation operation, Friend* record, ResponseType responseType, System::String* answer,
                           System::Action* successAction);
    void ReplaceLists(FriendListResponse* response, bool withSearch);
    void OpenSnsLinkError();

    FriendViewModel* friendViewModel = nullptr;
    Vantor::Common::PopupButton* closePopupButton = nullptr;
    Tab currentTab = Tab::Friend;
    FriendSortController* sortController = nullptr;
};

}  // namespace Vantor::Menus::Friend
