/*
 * Turns the parsed JSON of the quest state answer into managed model objects and registers those
 * types with the binding layer. AllQuestStateResponse::CreateFromJson is the outermost entry: it
 * passes the "main" and "event" objects to their own factories, which go down through progress
 * entries, rates, schedules and friends. Main and event quests share one progress parser, so the
 * caller passes in the quest kind. Nothing is patched up on failure: an exception from a nested
 * factory leaves through all of them, and no partly filled response is returned.
 */
#include "game/model/QuestStateResponse.h"

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/model/CurrentQuest.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Model {
namespace queststate {
using Common::Api::JsonReader;
using FriendModel = MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;
// Passed as the default text, so a missing date takes the same path through AppTime::Parse as one
// that was sent.
constexpr const char* kFirstInstant = "1900-01-01T00:00:00+00:00";

System::String* Key(const char* key) { return System::String::New(key); }

// The kind comes from the caller and is stamped on each entry, since CreateFromJson reads none
// from the JSON. The result keeps the order of the "progresses" array.
System::Collections::Generic::List<QuestProgressModel*>* Progresses(JsonReader* reader, QuestType type) {
    auto* readers = reader->GetJsonReaderList(Key("progresses"));
    auto* progresses = managed::New<System::Collections::Generic::List<QuestProgressModel*>>(readers->Count());
    for (int32_t i = 0; i < readers->Count(); ++i) {
        progresses->Add(QuestProgressModel::CreateFromJson(readers->get_Item(i), type));
    }
    return progresses;
}

managed::corlib::DateTimeOffset Date(JsonReader* reader, const char* key) {
    return Common::AppTime::Parse(reader->GetValue<System::String*>(Key(key), MORVA_LITERAL(kFirstInstant)));
}
}  // namespace queststate
using namespace queststate;

// A level outside 0 to 2 looks the same as a quest not yet cleared, so a caller that must tell
// them apart has to check the level first.
bool BaseQuestProgressModel::HasCleared(int32_t level) const {
    switch (level) {
        case 0:
            return HasClearedNormal_;
        case 1:
            return HasClearedHard_;
        case 2:
            return HasClearedNightmare_;
        default:
            return false;
    }
}

// 0 stands for an unknown level and equally for a time the answer did not give, so it can't be
// read as a real duration.
int32_t BaseQuestProgressModel::ClearTime(int32_t level) const {
    switch (level) {
        case 0:
            return ClearTimeNormal_;
        case 1:
            return ClearTimeHard_;
        case 2:
            return ClearTimeNightmare_;
        default:
            return 0;
    }
}

QuestProgressModel* QuestProgressModel::CreateFromJson(JsonReader* reader, QuestType questType) {
    auto* progress = managed::New<QuestProgressModel>();
    managed::Ptr<JsonReader> json(reader);
    progress->set_QuestId(json->GetValue<int32_t>(Key("quest_id"), 0));
    progress->set_HasClearedNormal(json->GetValue<bool>(Key("has_cleared_normal"), false));
    progress->set_HasClearedHard(json->GetValue<bool>(Key("has_cleared_hard"), false));
    progress->set_HasClearedNightmare(json->GetValue<bool>(Key("has_cleared_nightmare"), false));
    // Unlike "clear_time" below, this object must be there; the three lists are read from it
    // without a null check.
    JsonReader* missions = RequiredJsonReader(reader, "stage_missions");
    progress->set_ClearedStageMissionsNormal(missions->GetBoolList(Key("normal")));
    progress->set_ClearedStageMissionsHard(missions->GetBoolList(Key("hard")));
    progress->set_ClearedStageMissionsNightmare(missions->GetBoolList(Key("nightmare")));
    // Without "clear_time" the three times keep their initial 0. With {"normal": 95} they become
    // 95, 0 and 0, as each difficulty falls back on its own.
    if (JsonReader* times = json->GetJsonReader(Key("clear_time"))) {
        progress->set_ClearTimeNormal(times->GetValue<int32_t>(Key("normal"), 0));
        progress->set_ClearTimeHard(times->GetValue<int32_t>(Key("hard"), 0));
        progress->set_ClearTimeNightmare(times->GetValue<int32_t>(Key("nightmare"), 0));
    }
    // The field starts as Main and has no setter, so without this line every event quest would
    // report itself as a main quest.
    progress->QuestType_ = questType;
    return progress;
}

// The difficulty is read from CurrentMainQuest at each call, not stored with the progress, so the
// same object can return another list once the selection changes. This also holds for event
// progress. The caller gets the stored list itself, not a copy.
QuestProgressModel::BoolList* QuestProgressModel::GetClearedStageMissions() const {
    switch (CurrentMainQuest::get_CurrentDifficulty()) {
        case 0:
            return get_ClearedStageMissionsNormal();
        case 1:
            return get_ClearedStageMissionsHard();
        case 2:
            return get_ClearedStageMissionsNightmare();
        default:
            return nullptr;
    }
}

EventSchedule* EventSchedule::CreateFromJson(JsonReader* reader) {
    auto* schedule = managed::New<EventSchedule>();
    managed::Ptr<JsonReader> json(reader);
    schedule->eventId_ = json->GetValue<int32_t>(Key("event_id"), 0);
    // When both dates are missing, start and end fall on the same instant, which leaves a schedule
    // of zero length.
    schedule->startDate_ = Date(reader, "quest_start_date");
    schedule->endDate_ = Date(reader, "quest_end_date");
    return schedule;
}

// The object is used as a map from section id to rate: {"12": 80, "13": 45} gives the entries (12,
// 80) and (13, 45). An empty object gives an empty list.
MainQuestCurrentStateResponse::List<MainQuestCurrentStateResponse::CompleteRateInfo>*
MainQuestCurrentStateResponse::CreateMissionCompleteRatesFromJson(JsonReader* reader) {
    auto* rates = managed::New<List<CompleteRateInfo>>();
    auto* keys = managed::Ptr<JsonReader>(reader)->Getkeys();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        System::String* key = keys->get_Item(i);
        CompleteRateInfo info;
        // The parsed number goes straight into the entry. One bad key drops the entries already
        // collected, because the exception leaves before the list is returned.
        if (!managed::corlib::TryParseInt32(key, info.SectionId)) {
            managed::ThrowNew<System::FormatException>("Rate key \"%s\" is no section id.", key->ToUTF8().c_str());
        }
        // Looked up by the original key text, not by the parsed number, so the value is found
        // however the id was written.
        info.Rate = reader->GetValue<int32_t>(key, 0);
        rates->Add(info);
    }
    return rates;
}

MainQuestCurrentStateResponse* MainQuestCurrentStateResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<MainQuestCurrentStateResponse>();
    managed::Ptr<JsonReader> json(reader);
    // The answer carries only section ids; the records themselves are looked up by primary key.
    response->OpenedSections_ = Orvels::MMainQuestSection::LoadFromPKs(json->GetIntList(Key("opened_sections")));
    response->Progresses_ = Progresses(reader, QuestType::Main);
    JsonReader* rates = RequiredJsonReader(reader, "mission_complete_rate");
    response->MissionCompleteRatesNormal_ = CreateMissionCompleteRatesFromJson(RequiredJsonReader(rates, "normal"));
    response->MissionCompleteRatesHard_ = CreateMissionCompleteRatesFromJson(RequiredJsonReader(rates, "hard"));
    response->MissionCompleteRatesNightmare_ =
        CreateMissionCompleteRatesFromJson(RequiredJsonReader(rates, "nightmare"));
    auto* friends = json->GetJsonReaderList(Key("friends_following"));
    // The array has a fixed length, so it is sized first and each slot is then filled at the index
    // of its JSON element.
    response->FriendsFollowing_ = FriendArray::New(friends->Count());
    for (int32_t i = 0; i < friends->Count(); ++i) {
        (*response->FriendsFollowing_)[i] = FriendModel::Parse(friends->get_Item(i));
    }
    response->CurrentTimeBuffItem_ = managed::New<UsedTimeBuffItemModel>(RequiredJsonReader(reader, "exp_up_item"));
    return response;
}

// Fills the five fields of one event kind through references to the caller's pointers. The three
// id lists have the same type, so the compiler won't notice swapped arguments; keep the order
// comingSoon, opened, closed at each call.
void EventQuestCurrentStateResponse::ReadKind(JsonReader* reader, const char* key, QuestType questType,
                                              IntList*& comingSoon, IntList*& opened, IntList*& closed,
                                              ProgressList*& progresses, ScheduleList*& schedules) {
    JsonReader* kind = RequiredJsonReader(reader, key);
    // The announced and closed lists hold event ids, but the opened list holds quest ids, so they
    // can't be compared with each other directly.
    comingSoon = kind->GetIntList(Key("announce_event_ids"));
    opened = kind->GetIntList(Key("opened_quest_ids"));
    closed = kind->GetIntList(Key("closed_event_ids"));
    progresses = Progresses(kind, questType);
    auto* readers = kind->GetJsonReaderList(Key("schedule"));
    schedules = managed::New<ScheduleList>(readers->Count());
    for (int32_t i = 0; i < readers->Count(); ++i) schedules->Add(EventSchedule::CreateFromJson(readers->get_Item(i)));
}

EventQuestCurrentStateResponse* EventQuestCurrentStateResponse::CreateFromJson(JsonReader* reader) {
    auto* r = managed::New<EventQuestCurrentStateResponse>();
    // The JSON key, the QuestType and the five fields must name the same kind; nothing checks that
    // they agree.
    ReadKind(reader, "limited", QuestType::Limited, r->LimitedComingSoonEventIds_, r->LimitedOpenedQuestIds_,
             r->LimitedClosedEventIds_, r->LimitedProgresses_, r->LimitedSchedules_);
    ReadKind(reader, "guerrilla", QuestType::Guerrilla, r->GuerrillaComingSoonEventIds_, r->GuerrillaOpenedQuestIds_,
             r->GuerrillaClosedEventIds_, r->GuerrillaProgresses_, r->GuerrillaSchedules_);
    ReadKind(reader, "weekly", QuestType::Weekly, r->WeeklyComingSoonEventIds_, r->WeeklyOpenedQuestIds_,
             r->WeeklyClosedEventIds_, r->WeeklyProgresses_, r->WeeklySchedules_);
    return r;
}

AllQuestStateResponse* AllQuestStateResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<AllQuestStateResponse>();
    response->mainQuestStateResponse =
        MainQuestCurrentStateResponse::CreateFromJson(RequiredJsonReader(reader, "main"));
    response->eventQuestStateResponse =
        EventQuestCurrentStateResponse::CreateFromJson(RequiredJsonReader(reader, "event"));
    return response;
}

// MORVA_PROPERTY goes with members that have both a getter and a setter, MORVA_GETTER with those
// that have only a getter. The names must match the accessors in the header.
MORVA_BIND(BaseQuestProgressModel) {
    MORVA_PROPERTY(QuestId);
    MORVA_PROPERTY(HasClearedNormal);
    MORVA_PROPERTY(HasClearedHard);
    MORVA_PROPERTY(HasClearedNightmare);
    MORVA_PROPERTY(ClearedStageMissionsNormal);
    MORVA_PROPERTY(ClearedStageMissionsHard);
    MORVA_PROPERTY(ClearedStageMissionsNightmare);
    MORVA_PROPERTY(ClearTimeNormal);
    MORVA_PROPERTY(ClearTimeHard);
    MORVA_PROPERTY(ClearTimeNightmare);
    MORVA_METHOD(HasCleared).Params("level");
    MORVA_METHOD(ClearTime).Params("level");
}

MORVA_BIND(QuestProgressModel) {
    MORVA_METHOD(CreateFromJson).Params("reader, questType");
    MORVA_GETTER(QuestType);
    MORVA_METHOD(GetClearedStageMissions);
}

MORVA_BIND(EventSchedule) {
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_GETTER(eventId);
    MORVA_GETTER(startDate);
    MORVA_GETTER(endDate);
}

MORVA_BIND(MainQuestCurrentStateResponse) {
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_METHOD(CreateMissionCompleteRatesFromJson).Params("reader");
    MORVA_GETTER(OpenedSections);
    MORVA_GETTER(Progresses);
    MORVA_GETTER(MissionCompleteRatesNormal);
    MORVA_GETTER(MissionCompleteRatesHard);
    MORVA_GETTER(MissionCompleteRatesNightmare);
    MORVA_GETTER(FriendsFollowing);
    MORVA_GETTER(CurrentTimeBuffItem);
}

MORVA_BIND(EventQuestCurrentStateResponse) {
    MORVA_METHOD(CreateFromJson).Params("reader");
// Reuses the header's field list, which therefore must stay defined there. With five fields for
// each of three kinds it registers 15 getters. A field added to that list gets its member, getter
// and binding by itself, but ReadKind still has to be extended to fill it.
#define VANTOR_EVENT_BIND(Type, Name) MORVA_GETTER(Name);
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_BIND, Limited)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_BIND, Guerrilla)
    VANTOR_EVENT_KIND_FIELDS(VANTOR_EVENT_BIND, Weekly)
#undef VANTOR_EVENT_BIND
}

MORVA_BIND(AllQuestStateResponse) {
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_FIELD(mainQuestStateResponse);
    MORVA_FIELD(eventQuestStateResponse);
    MORVA_FIELD(subQuestStateResponse);
}

}  // namespace Vantor::Model
