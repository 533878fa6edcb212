/*
 * Drives the event-quest list screen, from the quest state in the scene parameter to the hand-over
 * to the stage detail scene. The scene's Initialize settles which quest is current, turns the
 * state into item models through BuildItems, creates the command and then starts the view. The
 * view binds to the view model and fills its list, which creates one row per item and selects the
 * current one. A click on a row changes the view model's current item, the bound handler passes
 * that item to the detail panel, and a difficulty chosen there ends in GotoQuestDetail. The
 * loading task completes once each name in loadingList has been reported back through
 * LoadEndCallback.
 */
#include "game/menus/quest-stage-select/event-select/EventQuestSelect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MGuerrillaQuest.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::QuestStageSelect::EventSelect {
namespace {
using Model::QuestType;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Level = EventQuestItemModel::Level;
using ItemList = EventQuestSelectModel::ItemList;
using IntList = EventQuestItemModel::IntList;

// args, when given, carries the values for the message's placeholders, as GotoQuestDetail does
// with "start" and "end".
String* SelectText(const char* key, System::Object* args = nullptr) {
    return Vantor::I18n::GetMessage(String::New(key), args);
}

// The popup has a single OK button, whose callback captures nothing and closes the popup through
// the shared instance.
void SelectOkPopup(String* title, String* message) {
    auto* ok = managed::New<Vantor::Common::PopupButton>(SelectText("ui_ok"), managed::NewDelegate<System::Action>([] {
                                                             Vantor::Common::CommonPopup::get_Instance()->Close();
                                                         }),
                                                         Vantor::Common::ButtonSoundType::None);
    Vantor::Common::CommonPopup::get_Instance()->Open(title, message, ok, false);
}

// Rows and item models in memory the collector scans: the new models are held by nothing else until they are listed.
template <class T>
using Kept = std::vector<T*, managed::GcAllocator<T*>>;

// Copies the whole table once, so that BuildItems can search the same rows for several groups
// without enumerating the table again.
template <class Row>
Kept<Row> EventRows() {
    Kept<Row> rows;
    managed::ForEach<Row*>(Row::LoadAll(nullptr)->GetEnumerator(), [&rows](Row* row) {
        rows.push_back(row);
        // Returning true lets the enumeration go on to the next row.
        return true;
    });
    return rows;
}

// One group: for each id in order, the first row matching it (by quest id or by event id) as one item.
template <class Row>
void AddEventGroup(Kept<EventQuestItemModel>& out, const Kept<Row>& rows, IntList* ids, bool byEvent,
                   EventQuestItemModel::ProgressList* progresses, IntList* idList,
                   EventQuestItemModel::ScheduleList* schedules, bool closed) {
    Kept<EventQuestItemModel> group;
    // A null id list gives an empty group. An id without a matching row adds nothing, and an id
    // listed twice adds two items.
    for (int32_t i = 0; ids != nullptr && i < ids->get_Count(); ++i) {
        const int32_t id = ids->get_Item(i);
        for (Row* row : rows) {
            // The opened lists carry quest ids, while the closed and announced lists carry event
            // ids, so byEvent has to suit the list passed as ids.
            if ((byEvent ? row->get_EventId() : row->get_Id()) != id) continue;
            // idList is separate from ids: for an open group ids holds opened quest ids, while
            // idList holds the announced event ids from which the item's state is set.
            group.push_back(managed::New<EventQuestItemModel>(row, progresses, idList, schedules, closed));
            // Several rows can share an event id; stopping here keeps one item per listed id.
            break;
        }
    }
    // Sorted by position: a stable sort's scratch buffer is malloc'd, where a model moved into it would be unseen.
    std::vector<size_t> order(group.size());
    // order starts as 0, 1, 2 and so on, and only these positions are moved. Priorities 20, 10, 20
    // give the order 1, 0, 2.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Lower priority values come first, and items of equal priority keep the order of their ids in
    // the list.
    std::stable_sort(order.begin(), order.end(),
                     [&group](size_t a, size_t b) { return group[a]->Priority < group[b]->Priority; });
    // The sorted group is appended behind the earlier ones, so priority never moves an item from
    // one group into another.
    for (size_t i : order) out.push_back(group[i]);
}

// Each kind has its own table, so an id identifies a quest only together with its type. Null
// matches nothing, not even another null, which means that a missing current quest selects no row.
bool SameEventQuest(EventQuestItemModel* a, EventQuestItemModel* b) {
    return a != nullptr && b != nullptr && a->QuestType == b->QuestType && a->Id == b->Id;
}
}  // namespace

// --- view model and command ---

EventQuestSelectViewModel::EventQuestSelectViewModel()
    : EventList(managed::New<ItemBindableList>()),
      CurrentEventQuestItemModel(managed::New<Pinwale::BindableObject<EventQuestItemModel*>>()) {}

// The two getters below accept a null model, but GotoQuestDetail reads it unchecked, so a usable
// command needs both arguments.
EventQuestSelectCommand::EventQuestSelectCommand(EventQuestSelectViewModel* viewModel, EventQuestSelectModel* model)
    : logger(Pinwale::Logger::Get<EventQuestSelectCommand>()), viewModel(viewModel), model(model) {}

// Returns the model's own list, not a copy. Without one it returns a new empty list, so callers
// can pass the result straight to Edit.
ItemList* EventQuestSelectCommand::GetEventQuestItemModelList() {
    ItemList* items = model.Get() != nullptr ? model->EventQuestItemModelList.Get() : nullptr;
    return items != nullptr ? items : managed::New<ItemList>();
}

// This is the item the scene picked while loading. Clicks change the view model's current item and
// leave this one as it was.
EventQuestItemModel* EventQuestSelectCommand::GetCurrentQuestItemModelByModel() {
    return model.Get() != nullptr ? model->CurrentQuestItemModel.Get() : nullptr;
}

// The handler bound in InitializeBinding receives this change and passes the item to the detail
// panel.
void EventQuestSelectCommand::SelectEventQuestItemView(EventQuestItemModel* item) {
    viewModel->CurrentEventQuestItemModel->set_Value(item);
}

// Puts the model's list into the bound list again, the same step that InitializeBinding takes once
// at start.
void EventQuestSelectCommand::CreateEventListForEventQuestSelectModel() {
    viewModel->EventList->Edit(GetEventQuestItemModelList());
}

// Shows minutes and seconds, with zero or less meaning not cleared. 83456 ms gives 83 s and
// "01:23"; 3600000 ms gives "60:00", as minutes are not carried into hours.
String* EventQuestSelectCommand::ClearTimeText(int32_t clearTimeMilliseconds) {
    if (clearTimeMilliseconds <= 0) return SelectText("ui_quest_detail_not_clear");
    // The division drops the fraction, so a time from 1 to 999 ms counts as cleared and shows
    // "00:00".
    const int64_t seconds = clearTimeMilliseconds / 1000;
    return managed::corlib::FormatString(u"{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

// Checks the announced state, then the closed state, then the difficulty. Each refusal shows a
// popup and returns before the current quest or the scene parameter is touched, so a refused
// choice leaves no trace.
void EventQuestSelectCommand::GotoQuestDetail(Level level) {
    EventQuestItemModel* item = viewModel->CurrentEventQuestItemModel->get_Value();
    if (item == nullptr) return;
    // Both period messages take the same two values, so the dictionary is built ahead of the
    // checks. An item without a schedule supplies empty strings.
    auto* period = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    period->set_Item(MORVA_LITERAL("start"), item->get_StartDateString());
    period->set_Item(MORVA_LITERAL("end"), item->get_EndDateString());
    if (item->IsComingSoon) {
        SelectOkPopup(String::Empty(), SelectText("ui_event_quest_before_period", period));
        return;
    }
    if (item->IsClosed) {
        SelectOkPopup(SelectText("ui_teambattle_endofbattle_summary_text"),
                      SelectText("ui_event_quest_period_closed", period));
        return;
    }
    bool playable = false;
    // A difficulty missing from the map is refused just like one stored as false, and so is an
    // item that has no map at all.
    if (item->PlayableDifficulty.Get() == nullptr || !item->PlayableDifficulty->TryGetValue(level, &playable) ||
        !playable) {
        SelectOkPopup(String::Empty(), SelectText("ui_event_quest_before_open"));
        return;
    }
    // The scene's Initialize compares its items with this type and id, so the quest entered here
    // is the one preselected when the list is next built, unless a request in the scene parameter
    // replaces it.
    Model::CurrentEventQuest::set_CurrentEventQuestId(item->Id);
    Model::CurrentEventQuest::set_CurrentEventDifficulty(static_cast<int32_t>(level));
    Model::CurrentEventQuest::set_CurrentEventQuestType(static_cast<int32_t>(item->QuestType));

    // The list is null when the difficulty has no stage and may hold fewer than three ids, hence
    // the checks in the loop.
    IntList* missionIds = item->GetMissionIdsByDifficulty(level);
    // All three slots are always filled, because each is handed on as its own parameter. With ids
    // 11 and 12 only, the third becomes an empty string.
    String* missions[3];
    for (int32_t i = 0; i < 3; ++i) {
        // Id 0 stands for no mission and skips the row lookup.
        const int32_t id = missionIds != nullptr && i < missionIds->get_Count() ? missionIds->get_Item(i) : 0;
        Model::Orvels::MStageMission* row = id != 0 ? Model::Orvels::MStageMission::LoadFromPK(id) : nullptr;
        String* text = row != nullptr ? row->GetStageMissionText() : nullptr;
        missions[i] = text != nullptr ? text : String::Empty();
    }
    Model::QuestProgressModel* progress = item->Progress.Get();
    // Without progress the time is 0, which ClearTimeText turns into the not-cleared text.
    String* clearTime = ClearTimeText(progress != nullptr ? progress->ClearTime(static_cast<int32_t>(level)) : 0);
    // Stays null when the player has no progress, and is passed on as null.
    Model::QuestProgressModel::BoolList* cleared = nullptr;
    if (progress != nullptr) {
        // Any level other than Hard and Nightmare uses the Normal list.
        cleared = level == Level::Hard        ? progress->get_ClearedStageMissionsHard()
                  : level == Level::Nightmare ? progress->get_ClearedStageMissionsNightmare()
                                              : progress->get_ClearedStageMissionsNormal();
    }
    // The type name serves twice: here to look up the stage together with its id, and below as the
    // "quest_type" parameter.
    String* typeName = Model::Quest::GetQuestTypeNameString(item->QuestType);
    Model::QuestStage* stage = Model::QuestStage::GetById(item->GetQuestStageIdByDifficulty(level), typeName);
    // A type outside the three event kinds keeps the empty text.
    String* progression = String::Empty();
    if (item->QuestType == QuestType::Guerrilla) progression = SelectText("ui_progression_guerrilla");
    if (item->QuestType == QuestType::Weekly) progression = SelectText("ui_progression_weekly");
    if (item->QuestType == QuestType::Limited) progression = SelectText("ui_progression_limited");

    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestStageDetail);
    parameter->Set<Model::AllQuestStateResponse*>("quest_state", model->QuestState.Get());
    parameter->Set<String*>("event_quest_title", item->Title.Get());
    parameter->Set<String*>("clear_time", clearTime);
    parameter->Set<Level>("event_difficulty", level);
    parameter->Set<System::Object*>("cleared_stage_missions", cleared);
    parameter->Set<EventQuestItemModel*>("event_current_quest", item);
    parameter->Set<String*>("progression", progression);
    parameter->Set<String*>("mission1", missions[0]);
    parameter->Set<String*>("mission2", missions[1]);
    parameter->Set<String*>("mission3", missions[2]);
    parameter->Set<Model::QuestStage*>("questStage", stage);
    parameter->Set<String*>("quest_type", typeName);
    // The filled parameter is stored before NextScene is called, so it is in place when the detail
    // scene is requested.
    scenes->StoreParameter(Scenes::QuestStageDetail, parameter);
    scenes->NextScene(Scenes::QuestStageDetail, nullptr, nullptr, true);
}

// --- view ---

void EventQuestSelectView::Initialize(EventQuestSelectViewModel* model, EventQuestSelectCommand* selectCommand,
                                      EndCallback* end) {
    // The fields must be set before InitializeBinding, because the handlers it binds read
    // viewModel and command.
    viewModel = model;
    command = selectCommand;
    endCallback = end;
    // Hiding comes before the binding, since filling the list can select an item and hand it to
    // this panel.
    if (detailView) detailView->Hide();
    InitializeBinding();
}

void EventQuestSelectView::InitializeBinding() {
    EventQuestSelectView* self = this;
    viewModel->EventList->Bind(managed::NewDelegate<EventQuestSelectViewModel::ItemBindableList::Handler>(
        [self](System::Object* sender, Pinwale::ListChangedEventArgs<EventQuestItemModel*>* e) {
            // The view model can still hold this handler after the view has been destroyed, so the
            // view is checked before use.
            if (managed::IsAlive(self)) self->UpdateEventList(sender, e);
        }));
    // Bound before the list is filled: UpdateEventList selects the current item, and that change
    // has to reach the detail handler.
    viewModel->CurrentEventQuestItemModel->Bind(
        managed::NewDelegate<Pinwale::BindableObject<EventQuestItemModel*>::Handler>(
            [self](System::Object* sender, Pinwale::PropertyChangedEventArgs<EventQuestItemModel*>* e) {
                if (managed::IsAlive(self)) self->UpdateEventDetail(sender, e);
            }));
    viewModel->EventList->Edit(command->GetEventQuestItemModelList());
    // The name must equal the entry the scene added to loadingList; otherwise the entry is never
    // removed and loading does not complete.
    if (endCallback.Get() != nullptr) endCallback->Invoke(MORVA_LITERAL("EventQuestSelectViewInitialize"));
}

void EventQuestSelectView::UpdateEventList(System::Object* sender,
                                           Pinwale::ListChangedEventArgs<EventQuestItemModel*>* change) {
    // Old rows go first, so a rebuild does not add to them.
    if (eventListGrid) Vantor::Common::DestroyChildren(eventListGrid.Get());
    if (sender != viewModel->EventList.Get()) return;
    // A null change is treated like an Edit, as a reason to build the rows anew.
    if (change != nullptr && change->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    EventQuestItemModel* current = command->GetCurrentQuestItemModelByModel();
    EventQuestSelectView* self = this;
    // One delegate serves all rows, since each click brings the item it belongs to.
    auto* clicked = managed::NewDelegate<EventQuestItemView::Clicked>([self](EventQuestItemModel* item) {
        if (managed::IsAlive(self)) self->OnItemClicked(item);
    });
    for (int32_t i = 0; i < viewModel->EventList->get_Count(); ++i) {
        EventQuestItemModel* item = viewModel->EventList->get_Item(i);
        if (item == nullptr) continue;
        EventQuestItemView* view = CreateEventQuesttemView();
        if (view == nullptr) continue;
        // Passing false keeps the row's local placement instead of preserving its world position
        // under the new parent.
        if (eventListGrid) view->get_transform()->SetParent(eventListGrid->get_transform(), false);
        view->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        view->Initialize(item, clicked);
        // The model's pick is compared by type and id. Selecting it both fills the detail panel
        // and highlights its row; with no pick, neither happens.
        if (SameEventQuest(current, item)) {
            command->SelectEventQuestItemView(item);
            view->Select();
        }
    }
    // Runs once, after every row has its parent, and before the scroll view resets, so that the
    // reset works with the final layout.
    if (eventListGrid) eventListGrid->Reposition();
    if (eventListScrollView) {
        eventListScrollView->ResetPosition();
        // A list short enough to fit in the panel cannot be dragged.
        eventListScrollView->disableDragIfFits = true;
    }
}

// The view model is changed first and then read back, so the highlighted row and the detail panel
// follow the same value. Without a grid the detail still changes.
void EventQuestSelectView::OnItemClicked(EventQuestItemModel* item) {
    command->SelectEventQuestItemView(item);
    if (!eventListGrid) return;
    EventQuestItemModel* selected = viewModel->CurrentEventQuestItemModel->get_Value();
    MorvaEngine::Transform* grid = eventListGrid->get_transform();
    for (int32_t i = 0; i < grid->get_childCount(); ++i) {
        // Grid children without this component are skipped.
        auto* view = grid->GetChild(i)->GetComponent<EventQuestItemView>();
        if (view == nullptr) continue;
        // Every row is set one way or the other, which clears the earlier highlight without having
        // to remember which row had it.
        if (SameEventQuest(view->Model.Get(), selected))
            view->Select();
        else
            view->Deselect();
    }
}

void EventQuestSelectView::UpdateEventDetail(System::Object*,
                                             Pinwale::PropertyChangedEventArgs<EventQuestItemModel*>* change) {
    if (!detailView || change == nullptr) return;
    // The callback captures the command and not the view, because the choice of a difficulty needs
    // nothing from the view.
    EventQuestSelectCommand* owner = command.Get();
    detailView->Initialize(change->get_NewValue(), managed::NewDelegate<EventQuestSelectDetailView::Chosen>(
                                                       [owner](Level level) { owner->GotoQuestDetail(level); }));
}

void EventQuestSelectView::OnClickBack() { SceneManager::get_Instance()->BackScene(); }

// Returns null when the prefab is missing or lacks the component; UpdateEventList skips that item
// and goes on with the rest.
EventQuestItemView* EventQuestSelectView::CreateEventQuesttemView() {
    auto* item = Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(
        MORVA_LITERAL(eventItemPrefabPath), eventListGrid ? eventListGrid->get_transform() : nullptr);
    if (item == nullptr) return nullptr;  // the load has reported the missing prefab
    // Makes the row visible even if the prefab was saved inactive.
    item->SetActive(true);
    return item->GetComponent<EventQuestItemView>();
}

// --- scene ---

ItemList* EventQuestSelectScene::BuildItems(Model::AllQuestStateResponse* state) {
    // Without a state, or without its event part, the result is an empty list and never null, so
    // Initialize can count it unchecked.
    auto* items = managed::New<ItemList>();
    Model::EventQuestCurrentStateResponse* e = state != nullptr ? state->eventQuestStateResponse : nullptr;
    if (e == nullptr) return items;
    // Each table is read once and then searched for its open, closed and announced groups.
    const auto limited = EventRows<Model::Orvels::MLimitedQuest>();
    const auto guerrilla = EventRows<Model::Orvels::MGuerrillaQuest>();
    const auto weekly = EventRows<Model::Orvels::MWeeklyQuest>();
    Kept<EventQuestItemModel> out;
    // The order of the calls is the order on screen: open, then closed, then announced, each as
    // limited, guerrilla, weekly. An open weekly quest of priority 1 therefore still follows an
    // open limited one of priority 50.
    AddEventGroup(out, limited, e->get_LimitedOpenedQuestIds(), false, e->get_LimitedProgresses(),
                  e->get_LimitedComingSoonEventIds(), e->get_LimitedSchedules(), false);
    AddEventGroup(out, guerrilla, e->get_GuerrillaOpenedQuestIds(), false, e->get_GuerrillaProgresses(),
                  e->get_GuerrillaComingSoonEventIds(), e->get_GuerrillaSchedules(), false);
    AddEventGroup(out, weekly, e->get_WeeklyOpenedQuestIds(), false, e->get_WeeklyProgresses(),
                  e->get_WeeklyComingSoonEventIds(), e->get_WeeklySchedules(), false);
    // Closed groups match by event id and pass the same list twice, once to find the rows and once
    // for the item's state, with closed set to true.
    AddEventGroup(out, limited, e->get_LimitedClosedEventIds(), true, e->get_LimitedProgresses(),
                  e->get_LimitedClosedEventIds(), e->get_LimitedSchedules(), true);
    AddEventGroup(out, guerrilla, e->get_GuerrillaClosedEventIds(), true, e->get_GuerrillaProgresses(),
                  e->get_GuerrillaClosedEventIds(), e->get_GuerrillaSchedules(), true);
    AddEventGroup(out, weekly, e->get_WeeklyClosedEventIds(), true, e->get_WeeklyProgresses(),
                  e->get_WeeklyClosedEventIds(), e->get_WeeklySchedules(), true);
    // Announced groups differ from the closed ones in the list used and in closed being false,
    // which makes the item read idList as announced ids.
    AddEventGroup(out, limited, e->get_LimitedComingSoonEventIds(), true, e->get_LimitedProgresses(),
                  e->get_LimitedComingSoonEventIds(), e->get_LimitedSchedules(), false);
    AddEventGroup(out, guerrilla, e->get_GuerrillaComingSoonEventIds(), true, e->get_GuerrillaProgresses(),
                  e->get_GuerrillaComingSoonEventIds(), e->get_GuerrillaSchedules(), false);
    AddEventGroup(out, weekly, e->get_WeeklyComingSoonEventIds(), true, e->get_WeeklyProgresses(),
                  e->get_WeeklyComingSoonEventIds(), e->get_WeeklySchedules(), false);
    // The order is kept, and the first item becomes the fallback selection in Initialize.
    for (EventQuestItemModel* item : out) items->Add(item);
    return items;
}

// Initialize runs as a registered task, which LoadEndCallback later reports as complete.
void EventQuestSelectScene::RegisteringTaskPhase() {
    EventQuestSelectScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Removes one entry per call and ignores a name that is not listed, so reporting the same name
// again cannot complete the task a second time.
void EventQuestSelectScene::LoadEndCallback(String* name) {
    auto* list = loadingList.Get();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        if (String::Equals(list->get_Item(i), name)) {
            list->RemoveAt(i);
            // Only the removal of the last entry completes the task. With both names listed, the
            // view's report leaves one entry and the scene's own report leaves none.
            if (list->get_Count() == 0) CompleteTask();
            return;
        }
}

void EventQuestSelectScene::Initialize() {
    viewModel = managed::New<EventQuestSelectViewModel>();
    model = managed::New<EventQuestSelectModel>();
    loadingList = managed::New<System::Collections::Generic::List<String*>>();
    // This entry keeps the task open until the last line of the method. Without it, the view's
    // report from inside view->Initialize would empty the list and complete the task too early.
    loadingList->Add(MORVA_LITERAL("Initialize"));

    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::EventQuestSelect);
    auto* state = parameter->Get<Model::AllQuestStateResponse*>("quest_state", nullptr);
    (void)parameter->Get<bool>("quest_detail_open", false);  // read and dropped, as the preparation leaves it
    // The default Main is not an event kind, so a missing type leads to the branch that changes
    // nothing.
    const auto openType = parameter->Get<QuestType>("event_quest_open_event_quest_type", QuestType::Main);
    const int32_t openId = parameter->Get<int32_t>("event_quest_open_event_id", 0);
    // An id above 0 asks for a certain event to be shown first; 0 means there is no such request.
    if (openId > 0) {
        int32_t questId = 0;
        // The request names an event id, but items are identified by quest id, so the row is
        // looked up to translate one into the other. The first match wins, as in AddEventGroup,
        // and both therefore settle on the same row.
        auto firstOf = [&](auto rows) {
            for (auto* row : rows)
                if (row->get_EventId() == openId) {
                    questId = row->get_Id();
                    break;
                }
        };
        bool known = true;
        if (openType == QuestType::Guerrilla)
            firstOf(EventRows<Model::Orvels::MGuerrillaQuest>());
        else if (openType == QuestType::Weekly)
            firstOf(EventRows<Model::Orvels::MWeeklyQuest>());
        else if (openType == QuestType::Limited)
            firstOf(EventRows<Model::Orvels::MLimitedQuest>());
        else
            known = false;
        if (known) {
            // The type is set even when no row has the event id; the quest id then keeps its
            // earlier value.
            Model::CurrentEventQuest::set_CurrentEventQuestType(static_cast<int32_t>(openType));
            if (questId != 0) Model::CurrentEventQuest::set_CurrentEventQuestId(questId);
        }
    }
    // The request is used up here. If it stayed in the stored parameter, a later entry would apply
    // it again over the quest chosen since. "quest_state" is left in place.
    parameter->Remove(MORVA_LITERAL("event_quest_open_event_quest_type"));
    parameter->Remove(MORVA_LITERAL("quest_detail_open"));
    parameter->Remove(MORVA_LITERAL("event_quest_open_event_id"));
    scenes->StoreParameter(Scenes::EventQuestSelect, parameter);

    ItemList* items = BuildItems(state);
    model->EventQuestItemModelList = items;
    model->QuestState = state;
    // Read after the request has been applied, so a requested event takes precedence over the
    // quest entered last.
    const int32_t currentType = Model::CurrentEventQuest::get_CurrentEventQuestType();
    const int32_t currentId = Model::CurrentEventQuest::get_CurrentEventQuestId();
    EventQuestItemModel* current = nullptr;
    // Stops at the first match, so a quest present in several groups is taken from the earliest:
    // open before closed before announced.
    for (int32_t i = 0; i < items->get_Count() && current == nullptr; ++i) {
        EventQuestItemModel* item = items->get_Item(i);
        if (static_cast<int32_t>(item->QuestType) == currentType && item->Id == currentId) current = item;
    }
    // Falls back to the first item when the current quest is not listed. With an empty list
    // current stays null and nothing is selected.
    if (current == nullptr && items->get_Count() > 0) current = items->get_Item(0);
    model->CurrentQuestItemModel = current;

    command = managed::New<EventQuestSelectCommand>(viewModel.Get(), model.Get());
    // Added before the view starts, because the view reports this name during its own Initialize.
    // Added later, the entry would miss that report and stay in the list.
    loadingList->Add(MORVA_LITERAL("EventQuestSelectViewInitialize"));
    EventQuestSelectScene* self = this;
    auto* end =
        managed::NewDelegate<EventQuestSelectView::EndCallback>([self](String* name) { self->LoadEndCallback(name); });
    if (view)
        view->Initialize(viewModel.Get(), command.Get(), end);
    else
        LoadEndCallback(MORVA_LITERAL("EventQuestSelectViewInitialize"));
    // Must stay last: it removes the entry that has held the task open while the model, command
    // and view were set up.
    LoadEndCallback(MORVA_LITERAL("Initialize"));
}

MORVA_BIND(EventQuestSelectModel) {
    MORVA_FIELD(EventQuestItemModelList);
    MORVA_FIELD(CurrentQuestItemModel);
    MORVA_FIELD(QuestState);
}

MORVA_BIND(EventQuestSelectViewModel) {
    MORVA_FIELD(EventList);
    MORVA_FIELD(CurrentEventQuestItemModel);
}

// ClearTimeText is not among the bound methods; GotoQuestDetail calls it directly.
MORVA_BIND(EventQuestSelectCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_METHOD(GetEventQuestItemModelList);
    MORVA_METHOD(GetCurrentQuestItemModelByModel);
    MORVA_METHOD(SelectEventQuestItemView).Params("item");
    MORVA_METHOD(CreateEventListForEventQuestSelectModel);
    MORVA_METHOD(GotoQuestDetail).Params("level");
}

MORVA_BIND(EventQuestSelectView) {
    MORVA_FIELD(detailView);
    MORVA_FIELD(eventListScrollView);
    MORVA_FIELD(eventListGrid);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(endCallback);
    // The names given here match the fields, while the C++ parameters are called model,
    // selectCommand and end to keep them apart from those fields.
    MORVA_METHOD(Initialize).Params("viewModel, command, endCallback");
    MORVA_METHOD(InitializeBinding);
    MORVA_METHOD(UpdateEventList).Params("sender, change");
    MORVA_METHOD(UpdateEventDetail).Params("sender, change");
    MORVA_METHOD(OnClickBack);
    // The spelling follows the method's declared name, so a rename has to change both.
    MORVA_METHOD(CreateEventQuesttemView);
}

MORVA_BIND(EventQuestSelectScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(model);
    MORVA_FIELD(loadingList);
    // This method is bound with explicit attributes that mark it virtual; the two below use the
    // default ones.
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadEndCallback).Params("name");
}

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
