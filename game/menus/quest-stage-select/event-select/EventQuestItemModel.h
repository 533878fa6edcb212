#pragma once
// One entry of the event-quest select: a limited, guerrilla or weekly quest with its schedule, the player's
// progress on it, its state (open, closed or announced) and the difficulties the player may enter, and what the
// screens ask about its stages: the stage and mission ids of a difficulty and the mission flags to show.
#include <cstdint>

#include "game/masterdata/records/MMainQuest.h"
#include "game/model/QuestStage.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/DateTime.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace Vantor::Model {
class EventSchedule;
class QuestProgressModel;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class IQuest;
class MLimitedQuest;
class MGuerrillaQuest;
class MWeeklyQuest;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Menus::QuestStageSelect::EventSelect {

class EventQuestItemModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestItemModel, System::Object)
  public:
    using Level = Model::Orvels::MMainQuest::Level;
    using PlayableMap = System::Collections::Generic::Dictionary<Level, bool>;
    using ProgressList = System::Collections::Generic::List<Model::QuestProgressModel*>;
    using ScheduleList = System::Collections::Generic::List<Model::EventSchedule*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using BoolList = System::Collections::Generic::List<bool>;

    // idList: the kind's announced event ids with closed false, or its closed event ids with closed true.
    EventQuestItemModel(Model::Orvels::MLimitedQuest* row, ProgressList* progresses, IntList* idList,
                        ScheduleList* schedules, bool closed);
    EventQuestItemModel(Model::Orvels::MGuerrillaQuest* row, ProgressList* progresses, IntList* idList,
                        ScheduleList* schedules, bool closed);
    EventQuestItemModel(Model::Orvels::MWeeklyQuest* row, ProgressList* progresses, IntList* idList,
                        ScheduleList* schedules, bool closed);
    explicit EventQuestItemModel(managed::NoConstructorTag) {}

    void Initialize(Model::QuestType questType, Model::Orvels::IQuest* quest, ProgressList* progresses, bool forceOpen);
    int32_t GetQuestStageIdByDifficulty(Level level);
    // Null when the difficulty has no stage; empty without the quest or stage row.
    IntList* GetMissionIdsByDifficulty(Level level);
    BoolList* GetMissionProgressListByDifficulty(Level level);
    // One entry per difficulty the quest has, in level order: the next opens once the previous is cleared; a
    // force-open quest opens all unless announced; a closed one that is not force-open opens none.
    static PlayableMap* GetPlayableDifficulty(ProgressList* progresses, int32_t questId, Model::QuestType questType,
                                              bool forceOpen, bool isComingSoon, bool isClosed);

    bool get_IsNew() const { return Progress.Get() == nullptr; }
    bool IsExistDate() const { return eventSchedule.Get() != nullptr; }
    managed::corlib::DateTimeOffset get_StartDate() const;
    managed::corlib::DateTimeOffset get_EndDate() const;
    // "MM/dd HH:mm" in the date's own offset; empty without a schedule.
    System::String* get_StartDateString() const;
    System::String* get_EndDateString() const;
    // "EventQuest/bn_event_<kind>_<id>".
    System::String* get_BannerImagePath() const;
    System::String* get_MainImagePath() const;
    System::String* get_DetailImagePath() const;

    managed::Ptr<Model::EventSchedule> eventSchedule;
    int32_t Id = 0;
    managed::Ptr<System::String> Title;
    bool IsPlayable = false;
    bool IsComingSoon = false;
    bool IsClosed = false;
    managed::Ptr<PlayableMap> PlayableDifficulty;
    managed::Ptr<System::String> Description;
    managed::Ptr<System::String> SubDescription;
    Model::QuestType QuestType = Model::QuestType::Limited;
    int32_t Priority = 0;
    managed::Ptr<Model::QuestProgressModel> Progress;
    managed::Ptr<Model::Orvels::MLimitedQuest> MLimitedQuest;
    managed::Ptr<Model::Orvels::MGuerrillaQuest> MGuerrillaQuest;
    managed::Ptr<Model::Orvels::MWeeklyQuest> MWeeklyQuest;
    managed::Nullable<int32_t> NewsId;
    managed::Ptr<Model::Orvels::IQuest> IQuest;

  private:
    void SetState(int32_t eventId, IntList* idList, ScheduleList* schedules, bool closed);
    int32_t StageIdOf(Level level) const;
};

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
