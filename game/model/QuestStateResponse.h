#pragma once
// The answer of the quest state request: the main quest's opened sections, progress per quest, stage
// mission completion rates, the friends who can follow the player and the running time buff, and for the
// limited, guerrilla and weekly events their announced, opened and closed ids, progress and schedules.
// Every record is built once from the answer; a required object that is missing, a list key holding no
// array and an element or rate key of the wrong kind make the whole answer unreadable (FormatException).
#include <cstdint>

#include "game/model/PlayerProfileResponse.h"
#include "game/model/QuestStage.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace managed {
template <class T>
class Array;
}
namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MMainQuestSection;
}
namespace Vantor::Model::MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}

namespace Vantor::Model {

class UsedTimeBuffItemModel;

class BaseQuestProgressModel : public System::Object {
    MORVA_CLASS("Vantor.Model", BaseQuestProgressModel, System::Object)
  public:
    using BoolList = System::Collections::Generic::List<bool>;

#define VANTOR_PROGRESS_FIELD(Type, Name)       \
    Type get_##Name() const { return Name##_; } \
    void set_##Name(Type value) { Name##_ = value; }
    VANTOR_PROGRESS_FIELD(int32_t, QuestId)
    VANTOR_PROGRESS_FIELD(bool, HasClearedNormal)
    VANTOR_PROGRESS_FIELD(bool, HasClearedHard)
    VANTOR_PROGRESS_FIELD(bool, HasClearedNightmare)
    VANTOR_PROGRESS_FIELD(BoolList*, ClearedStageMissionsNormal)
    VANTOR_PROGRESS_FIELD(BoolList*, ClearedStageMissionsHard)
    VANTOR_PROGRESS_FIELD(BoolList*, ClearedStageMissionsNightmare)
    VANTOR_PROGRESS_FIELD(int32_t, ClearTimeNormal)
    VANTOR_PROGRESS_FIELD(int32_t, ClearTimeHard)
    VANTOR_PROGRESS_FIELD(int32_t, ClearTimeNightmare)
#undef VANTOR_PROGRESS_FIELD

    // By difficulty (0 Normal, 1 Hard, 2 Nightmare); false and 0 for another value.
    bool HasCleared(int32_t level) const;
    int32_t ClearTime(int32_t level) const;

  private:
    int32_t QuestId_ = 0;
    bool HasClearedNormal_ = false;
    bool HasClearedHard_ = false;
    bool HasClearedNightmare_ = false;
    BoolList* ClearedStageMissionsNormal_ = nullptr;
    BoolList* ClearedStageMissionsHard_ = nullptr;
    BoolList* ClearedStageMissionsNightmare_ = nullptr;
    int32_t ClearTimeNormal_ = 0;
    int32_t ClearTimeHard_ = 0;
    int32_t ClearTimeNightmare_ = 0;
};

class QuestProgressModel : public BaseQuestProgressModel {
    MORVA_CLASS("Vantor.Model", QuestProgressModel, BaseQuestProgressModel)
  public:
    // "stage_missions" is required; the rest falls back to 0, false and empty lists.
    static QuestProgressModel* CreateFromJson(Common::Api::JsonReader* reader, QuestType questType);
    QuestType get_QuestType() const { return QuestType_; }
    // The cleared missions of the difficulty chosen on the main-quest screens; null for another value.
    BoolList* GetClearedStageMissions() const;

  private:
    QuestType QuestType_ = QuestType::Main;
};

class EventSchedule : public System::Object {
    MORVA_CLASS("Vantor.Model", EventSchedule, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;
    // Dates at the server's +9 hours; a missing one is the first instant of 1900 (09:00 there).
    static EventSchedule* CreateFromJson(Common::Api::JsonReader* reader);
    int32_t get_eventId() const { return eventId_; }
    DateTimeOffset get_startDate() const { return startDate_; }
    DateTimeOffset get_endDate() const { return endDate_; }

  private:
    int32_t eventId_ = 0;
    DateTimeOffset startDate_;
    DateTimeOffset endDate_;
};

class MainQuestCurrentStateResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", MainQuestCurrentStateResponse, System::Object)
  public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using CompleteRateInfo = PlayerProfileResponse::CompleteRateInfo;
    using FriendArray = managed::Array<MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel*>;

    static MainQuestCurrentStateResponse* CreateFromJson(Common::Api::JsonReader* reader);
    // One entry per key of the rates object, in key order; a key that is no decimal integer is unreadable.
    static List<CompleteRateInfo>* CreateMissionCompleteRatesFromJson(Common::Api::JsonReader* reader);

    List<Orvels::MMainQuestSection*>* get_OpenedSections() const { return OpenedSections_; }
    List<QuestProgressModel*>* get_Progresses() const { return Progresses_; }
    List<CompleteRateInfo>* get_MissionCompleteRatesNormal() const { return MissionCompleteRatesNormal_; }
    List<CompleteRateInfo>* get_MissionCompleteRatesHard() const { return MissionCompleteRatesHard_; }
    List<CompleteRateInfo>* get_MissionCompleteRatesNightmare() const { return MissionCompleteRatesNightmare_; }
    FriendArray* get_FriendsFollowing() const { return FriendsFollowing_; }
    UsedTimeBuffItemModel* get_CurrentTimeBuffItem() const { return CurrentTimeBuffItem_; }

  private:
    List<Orvels::MMainQuestSection*>* OpenedSections_ = nullptr;
    List<QuestProgressModel*>* Progresses_ = nullptr;
    List<CompleteRateInfo>* MissionCompleteRatesNormal_ = nullptr;
    List<CompleteRateInfo>* MissionCompleteRatesHard_ = nullptr;
    List<CompleteRateInfo>* MissionCompleteRatesNightmare_ = nullptr;
    FriendArray* FriendsFollowing_ = nullptr;
    UsedTimeBuffItemModel* CurrentTimeBuffItem_ = nullptr;
};

class EventQuestCurrentStateResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", EventQuestCurrentStateResponse, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using ProgressList = System::Collections::Generic::List<QuestProgressModel*>;
    using ScheduleList = System::Collections::Generic::List<EventSchedule*>;

    // "limited", "guerrilla" and "weekly" are required, read in that order.
    static EventQuestCurrentStateResponse* CreateFromJson(Common::Api::JsonReader* reader);

#define VANTOR_EVENT_KIND_FIELDS(X, Kind) \
    X(IntList*, Kind##ComingSoonEventIds) \
    X(IntList*, Kind##OpenedQuestIds)     \
    X(IntList*, Kind##ClosedEventIds) X(ProgressList*, Kind##Progresses) X(ScheduleList*, Kind##Schedules)
#define VANTOR_EVENT_GETTER(Type, Name) \
    Type get_##Name() const { return Name##_; }
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_GETTER, Limited)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_GETTER, Guerrilla)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_GETTER, Weekly)
#undef VANTOR_EVENT_GETTER

  private:
    static void ReadKind(Common::Api::JsonReader* reader, const char* key, QuestType questType, IntList*& comingSoon,
                         IntList*& opened, IntList*& closed, ProgressList*& progresses, ScheduleList*& schedules);
#define VANTOR_EVENT_MEMBER(Type, Name) Type Name##_ = nullptr;
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_MEMBER, Limited)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_MEMBER, Guerrilla)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_MEMBER, Weekly)
#undef VANTOR_EVENT_MEMBER
};

class AllQuestStateResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", AllQuestStateResponse, System::Object)
  public:
    // "main" before "event", both required.
    static AllQuestStateResponse* CreateFromJson(Common::Api::JsonReader* reader);

    MainQuestCurrentStateResponse* mainQuestStateResponse = nullptr;
    EventQuestCurrentStateResponse* eventQuestStateResponse = nullptr;
    // No key of the answer fills it.
    MainQuestCurrentStateResponse* subQuestStateResponse = nullptr;
};

}  // namespace Vantor::Model
