#pragma once
// The present box's data: one view model per tab (its presents, with the old list on every change, and
// its page), the box's own view model (the tab on screen, whether the first list has arrived) and the
// command that fetches the whole box, fills the tabs, receives presents through the confirm popup and
// drops what was received once that popup has closed.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace managed {
template <class T>
class Array;
}  // namespace managed
namespace Vantor::Model {
class Present;
class PresentReceiveBulkResponse;
class SceneParameter;
}  // namespace Vantor::Model

namespace Vantor::Menus::PresentBox {

class TabViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.PresentBox", TabViewModel, System::Object)
  public:
    static constexpr int32_t DefaultCurrentPage = 1;

    TabViewModel();

    Pinwale::BindableList<Model::Present*>* get_Presents() const { return presents; }
    Pinwale::BindableObject<int32_t>* get_CurrentPage() const { return currentPage; }

    // Reads the presents' ids as the list holds them now, so the next receive need not visit each present of a
    // large box again.
    void RememberIds();
    // Removes the presents whose id is one of `sortedIds` (ascending, not empty) in one change of the list.
    void RemoveWithIds(const int64_t* sortedIds, size_t count);

  private:
    Pinwale::BindableList<Model::Present*>* presents = nullptr;
    Pinwale::BindableObject<int32_t>* currentPage = nullptr;
    // The remembered ids at `positions` (ascending) taken out, as the list's removal of them took out its presents.
    void ForgetIds(const int32_t* positions, int32_t removed);

    // The ids read last, in the list's order: `rememberedCount` of them from `rememberedStart` on, and the list's
    // change count once they matched it (a list changed since, by whatever call, is read again). `rememberedOrder`
    // is 1 when they rise strictly along the list, -1 when they fall, else 0.
    managed::Array<int64_t>* rememberedIds = nullptr;
    int32_t rememberedStart = 0;
    int32_t rememberedCount = 0;
    int32_t rememberedOrder = 0;
    int64_t rememberedChanges = -1;
};

class PresentBoxViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxViewModel, System::Object)
  public:
    PresentBoxViewModel();

    Pinwale::BindableObject<System::String*>* get_CurrentTabName() const { return currentTabName; }
    Pinwale::BindableObject<bool>* get_CompletedGetList() const { return completedGetList; }

  private:
    Pinwale::BindableObject<System::String*>* currentTabName = nullptr;
    Pinwale::BindableObject<bool>* completedGetList = nullptr;
};

class PresentBoxCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxCommand, System::Object)
  public:
    using PresentList = System::Collections::Generic::List<Model::Present*>;
    using PresentTable = System::Collections::Generic::Dictionary<System::String*, PresentList*>;
    using TabTable = System::Collections::Generic::Dictionary<System::String*, TabViewModel*>;
    using IdList = System::Collections::Generic::List<int32_t>;

    PresentBoxCommand(PresentBoxViewModel* viewModel, TabTable* tabs);
    explicit PresentBoxCommand(managed::NoConstructorTag) {}

    // Fetches the whole box, fills the tabs and shows the first tab holding presents. A failure still
    // marks the list as done (the set-up can end and the screen be left) but does not call onFinished.
    void RequestGetList(System::Action* onFinished);
    // Each listed tab takes its list in one Edit; a tab the answer leaves out is cleared. A key of no tab
    // is left out with a warning.
    void SetPresents(PresentTable* presents);
    // "other", else "ap", else "friend_point": the first tab in that order holding presents.
    System::String* CheckViewTab(PresentTable* presents);
    void TransitionTab(System::String* tabName);
    void NextPage();
    void PrevPage();
    // Receives the presents; the caller has stored "isReceiveAll" in the confirm popup's parameter.
    void RequestReceive(PresentList* presents);
    // Fetches the box again and refreshes the lists only (tab and pages stay).
    void ReloadGetList(System::Action* callback);
    // Drops the received ids from the tab on screen.
    void OnCompleteConfirmPopup(Model::SceneParameter* parameter);
    // Drops the presents of those ids from the tab in one removal (one change event).
    static void RemoveReceived(TabViewModel* tab, IdList* received);

    managed::Ptr<PresentBoxViewModel> presentBoxVM;
    managed::Ptr<TabTable> tabViewModels;
    managed::Ptr<Model::PresentReceiveBulkResponse> resp;
    managed::Ptr<Pinwale::ILogger> logger;

  private:
    TabViewModel* CurrentTab();
};

}  // namespace Vantor::Menus::PresentBox
