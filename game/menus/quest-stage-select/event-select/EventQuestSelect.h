#pragma once
// The event-quest popup over the stage select: the scene builds the list (opened, closed and announced quests of
// the three kinds in nine groups by priority) from the quest state it is handed, the view lists them and shows
// the selected one's detail, and the command turns a difficulty choice into a refusal popup or the stage
// detail popup's parameter.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
template <class T>
class ListChangedEventArgs;
template <class T>
class PropertyChangedEventArgs;
}  // namespace Pinwale
namespace Vantor::Model {
class AllQuestStateResponse;
}
class UIGrid;
class UIScrollView;

namespace Vantor::Menus::QuestStageSelect::EventSelect {

class EventQuestItemView;
class EventQuestSelectDetailView;

class EventQuestSelectModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectModel, System::Object)
  public:
    using ItemList = System::Collections::Generic::List<EventQuestItemModel*>;

    managed::Ptr<ItemList> EventQuestItemModelList;
    managed::Ptr<EventQuestItemModel> CurrentQuestItemModel;
    managed::Ptr<Model::AllQuestStateResponse> QuestState;
};

class EventQuestSelectViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectViewModel, System::Object)
  public:
    using ItemBindableList = Pinwale::BindableList<EventQuestItemModel*>;

    EventQuestSelectViewModel();

    managed::Ptr<ItemBindableList> EventList;
    managed::Ptr<Pinwale::BindableObject<EventQuestItemModel*>> CurrentEventQuestItemModel;
};

class EventQuestSelectCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectCommand, System::Object)
  public:
    using Level = EventQuestItemModel::Level;

    EventQuestSelectCommand(EventQuestSelectViewModel* viewModel, EventQuestSelectModel* model);
    explicit EventQuestSelectCommand(managed::NoConstructorTag) {}

    EventQuestSelectModel::ItemList* GetEventQuestItemModelList();
    EventQuestItemModel* GetCurrentQuestItemModelByModel();
    void SelectEventQuestItemView(EventQuestItemModel* item);
    void CreateEventListForEventQuestSelectModel();
    // A refusal popup for an announced, closed or not yet open difficulty; else the stage detail popup.
    void GotoQuestDetail(Level level);
    // "mm:ss" with every minute counted (62:03), or the not-cleared text for no time.
    static System::String* ClearTimeText(int32_t clearTimeMilliseconds);

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<EventQuestSelectViewModel> viewModel;
    managed::Ptr<EventQuestSelectModel> model;
};

class EventQuestSelectView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectView, MorvaEngine::MonoBehaviour)
  public:
    using EndCallback = Pinwale::Action<System::String*>;
    static constexpr const char* eventItemPrefabPath = "Menus/QuestStageSelect/EventSelect/EventQuestItem";

    void Initialize(EventQuestSelectViewModel* viewModel, EventQuestSelectCommand* command, EndCallback* endCallback);
    void InitializeBinding();
    void UpdateEventList(System::Object* sender, Pinwale::ListChangedEventArgs<EventQuestItemModel*>* change);
    void UpdateEventDetail(System::Object* sender, Pinwale::PropertyChangedEventArgs<EventQuestItemModel*>* change);
    void OnClickBack();
    EventQuestItemView* CreateEventQuesttemView();

    managed::Ref<EventQuestSelectDetailView> detailView;
    managed::Ref<UIScrollView> eventListScrollView;
    managed::Ref<UIGrid> eventListGrid;
    managed::Ptr<EventQuestSelectViewModel> viewModel;
    managed::Ptr<EventQuestSelectCommand> command;
    managed::Ptr<EndCallback> endCallback;

  private:
    void OnItemClicked(EventQuestItemModel* item);
};

class EventQuestSelectScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectScene, Vantor::Common::BasePopupScene)
  public:
    void Initialize();
    void LoadEndCallback(System::String* name);
    // The nine groups in display order from the event state and the master rows.
    static EventQuestSelectModel::ItemList* BuildItems(Model::AllQuestStateResponse* state);

    managed::Ref<EventQuestSelectView> view;
    managed::Ptr<EventQuestSelectViewModel> viewModel;
    managed::Ptr<EventQuestSelectCommand> command;
    managed::Ptr<EventQuestSelectModel> model;
    managed::Ptr<System::Collections::Generic::List<System::String*>> loadingList;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
