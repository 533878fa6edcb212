/*
 * Builds the display data of one limited, guerrilla or weekly event quest from its master row, the
 * player's progress and the event schedules. Each constructor keeps its typed row, lets SetState
 * work out the coming-soon and closed flags, and then calls Initialize, which needs those flags to
 * decide the open difficulties. The other methods derive stage ids, missions, dates and image
 * paths on demand from what was kept. A further kind of quest would need its own branch in
 * StagesOfRow, StageIdOf and GetMissionIdsByDifficulty.
 */
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"

#include <string>

#include "game/masterdata/records/MGuerrillaQuest.h"
#include "game/masterdata/records/MGuerrillaQuestStage.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MLimitedQuestStage.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/masterdata/records/MWeeklyQuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Menus::QuestStageSelect::EventSelect {
namespace {
using Model::QuestProgressModel;
using Model::Orvels::MGuerrillaQuest;
using Model::Orvels::MLimitedQuest;
using Model::Orvels::MWeeklyQuest;
using System::String;
using Level = EventQuestItemModel::Level;

// Compares type and id together, since the quest kinds live in separate tables and an id alone
// does not name one quest. Null entries are skipped, the first match wins, and null means the list
// has no record for the quest.
QuestProgressModel* ProgressOf(EventQuestItemModel::ProgressList* progresses, Model::QuestType type, int32_t questId) {
    for (int32_t i = 0; progresses != nullptr && i < progresses->get_Count(); ++i) {
        QuestProgressModel* entry = progresses->get_Item(i);
        if (entry != nullptr && entry->get_QuestType() == type && entry->get_QuestId() == questId) return entry;
    }
    return nullptr;
}

// A null list counts as containing nothing.
bool Contains(EventQuestItemModel::IntList* ids, int32_t id) { return ids != nullptr && ids->Contains(id); }

// Zero means that the quest has no stage at that difficulty; callers test for ids above zero.
struct StageIds {
    int32_t normal = 0, hard = 0, nightmare = 0;
};

// Loads the row by key because GetPlayableDifficulty receives only a type and an id. An unknown id
// or another quest type leaves all three ids at zero, which ends in an empty difficulty map.
StageIds StagesOfRow(Model::QuestType type, int32_t questId) {
    StageIds ids;
    switch (type) {
        case Model::QuestType::Guerrilla:
            // The values are assigned by position, so their order must stay that of the StageIds
            // fields: normal, hard, nightmare.
            if (MGuerrillaQuest* row = MGuerrillaQuest::LoadFromPK(questId))
                ids = {row->get_MGuerrillaQuestStageIdNormal(), row->get_MGuerrillaQuestStageIdHard(),
                       row->get_MGuerrillaQuestStageIdNightmare()};
            break;
        case Model::QuestType::Weekly:
            if (MWeeklyQuest* row = MWeeklyQuest::LoadFromPK(questId))
                ids = {row->get_MWeeklyQuestStageIdNormal(), row->get_MWeeklyQuestStageIdHard(),
                       row->get_MWeeklyQuestStageIdNightmare()};
            break;
        case Model::QuestType::Limited:
            if (MLimitedQuest* row = MLimitedQuest::LoadFromPK(questId))
                ids = {row->get_MLimitedQuestStageIdNormal(), row->get_MLimitedQuestStageIdHard(),
                       row->get_MLimitedQuestStageIdNightmare()};
            break;
        default:
            break;
    }
    return ids;
}

// Month first, 24-hour clock and no year: 5 March at half past six in the evening becomes "03/05
// 18:30". The case matters, as MM is the month and mm the minutes.
String* DateText(const managed::corlib::DateTimeOffset& date) {
    return String::NewUtf16(date.ToString(u"MM/dd HH:mm"));
}
}  // namespace

// The row must not be null, as it is read without a check. Its type is written with the full
// namespace because the class has a field of the same name, which would be found first.
EventQuestItemModel::EventQuestItemModel(Model::Orvels::MLimitedQuest* row, ProgressList* progresses, IntList* idList,
                                         ScheduleList* schedules, bool closed) {
    MLimitedQuest = row;
    // Has to run before Initialize, which passes IsComingSoon and IsClosed on to
    // GetPlayableDifficulty.
    SetState(row->get_EventId(), idList, schedules, closed);
    NewsId = row->get_NewsId();
    SubDescription = row->get_SubDescription();
    Priority = row->get_Priority();
    // Only the value 1 forces all levels open; any other number counts as off.
    Initialize(Model::QuestType::Limited, row, progresses, row->get_IsAllLevelForceOpen() == 1);
}

// Follows the same steps as the limited constructor. The type tag given to Initialize must match
// the row field set here, because StageIdOf picks the row by QuestType.
EventQuestItemModel::EventQuestItemModel(Model::Orvels::MGuerrillaQuest* row, ProgressList* progresses, IntList* idList,
                                         ScheduleList* schedules, bool closed) {
    MGuerrillaQuest = row;
    SetState(row->get_EventId(), idList, schedules, closed);
    NewsId = row->get_NewsId();
    SubDescription = row->get_SubDescription();
    Priority = row->get_Priority();
    Initialize(Model::QuestType::Guerrilla, row, progresses, row->get_IsAllLevelForceOpen() == 1);
}

// The weekly variant, under the same rules: a non-null row, SetState first, and a type tag that
// fits the stored row.
EventQuestItemModel::EventQuestItemModel(Model::Orvels::MWeeklyQuest* row, ProgressList* progresses, IntList* idList,
                                         ScheduleList* schedules, bool closed) {
    MWeeklyQuest = row;
    SetState(row->get_EventId(), idList, schedules, closed);
    NewsId = row->get_NewsId();
    SubDescription = row->get_SubDescription();
    Priority = row->get_Priority();
    Initialize(Model::QuestType::Weekly, row, progresses, row->get_IsAllLevelForceOpen() == 1);
}

// The closed argument decides what idList means: ids of closed events, or ids of events still to
// come. With event 7 in the list, closed = false gives only IsComingSoon and closed = true gives
// only IsClosed; with 7 absent both are false. The two flags can therefore never be true together.
void EventQuestItemModel::SetState(int32_t eventId, IntList* idList, ScheduleList* schedules, bool closed) {
    IsComingSoon = !closed && Contains(idList, eventId);
    IsClosed = closed && Contains(idList, eventId);
    // Cleared first, so that a repeated call with no matching schedule does not keep the earlier
    // one.
    eventSchedule = nullptr;
    for (int32_t i = 0; schedules != nullptr && i < schedules->get_Count(); ++i) {
        Model::EventSchedule* schedule = schedules->get_Item(i);
        // Schedules are matched by event id, not by quest id, and the first match is taken.
        if (schedule != nullptr && schedule->get_eventId() == eventId) {
            eventSchedule = schedule;
            break;
        }
    }
}

void EventQuestItemModel::Initialize(Model::QuestType questType, Model::Orvels::IQuest* quest, ProgressList* progresses,
                                     bool forceOpen) {
    QuestType = questType;
    IQuest = quest;
    // A null quest is tolerated here and gives id 0 with a null title and description.
    Id = quest != nullptr ? quest->get_Id() : 0;
    Progress = ProgressOf(progresses, questType, Id);
    Title = quest != nullptr ? quest->get_Title() : nullptr;
    Description = quest != nullptr ? quest->get_Description() : nullptr;
    PlayableDifficulty = GetPlayableDifficulty(progresses, Id, questType, forceOpen, IsComingSoon, IsClosed);
    bool normal = false;
    // Normal alone decides whether the quest counts as playable. If it has no Normal stage the
    // lookup fails and the result is false, whatever the other difficulties say.
    IsPlayable = PlayableDifficulty->TryGetValue(Level::Normal, &normal) && normal;
}

// Works from its arguments alone and reads no field of the item. A coming-soon event has every
// listed difficulty locked, even when forceOpen is set; otherwise forceOpen opens them all, and
// isClosed is consulted only without it.
EventQuestItemModel::PlayableMap* EventQuestItemModel::GetPlayableDifficulty(ProgressList* progresses, int32_t questId,
                                                                             Model::QuestType type, bool forceOpen,
                                                                             bool isComingSoon, bool isClosed) {
    auto* result = managed::New<PlayableMap>();
    const StageIds stages = StagesOfRow(type, questId);
    const bool open = forceOpen && !isComingSoon;
    bool normal = open, hard = open, nightmare = open;
    // The normal route, where each difficulty is opened by clearing the one before. With no
    // progress record the result is Normal open, Hard and Nightmare locked; once Normal is
    // cleared, Hard opens as well.
    if (!forceOpen && !isComingSoon && !isClosed) {
        normal = true;
        QuestProgressModel* progress = ProgressOf(progresses, type, questId);
        hard = progress != nullptr && progress->get_HasClearedNormal();
        nightmare = progress != nullptr && progress->get_HasClearedHard();
    }
    // A difficulty without a stage is left out instead of being stored as false. A missing key
    // thus means "does not exist" and false means "locked", a difference
    // GetMissionProgressListByDifficulty relies on.
    if (stages.normal > 0) result->set_Item(Level::Normal, normal);
    if (stages.hard > 0) result->set_Item(Level::Hard, hard);
    if (stages.nightmare > 0) result->set_Item(Level::Nightmare, nightmare);
    return result;
}

// Uses the row kept by the constructor, so nothing is loaded again. A type without a matching row,
// or a level outside the three, gives 0.
int32_t EventQuestItemModel::StageIdOf(Level level) const {
    StageIds ids;
    if (QuestType == Model::QuestType::Limited && MLimitedQuest.Get() != nullptr)
        ids = {MLimitedQuest->get_MLimitedQuestStageIdNormal(), MLimitedQuest->get_MLimitedQuestStageIdHard(),
               MLimitedQuest->get_MLimitedQuestStageIdNightmare()};
    else if (QuestType == Model::QuestType::Guerrilla && MGuerrillaQuest.Get() != nullptr)
        ids = {MGuerrillaQuest->get_MGuerrillaQuestStageIdNormal(), MGuerrillaQuest->get_MGuerrillaQuestStageIdHard(),
               MGuerrillaQuest->get_MGuerrillaQuestStageIdNightmare()};
    else if (QuestType == Model::QuestType::Weekly && MWeeklyQuest.Get() != nullptr)
        ids = {MWeeklyQuest->get_MWeeklyQuestStageIdNormal(), MWeeklyQuest->get_MWeeklyQuestStageIdHard(),
               MWeeklyQuest->get_MWeeklyQuestStageIdNightmare()};
    switch (level) {
        case Level::Normal:
            return ids.normal;
        case Level::Hard:
            return ids.hard;
        case Level::Nightmare:
            return ids.nightmare;
    }
    return 0;
}

int32_t EventQuestItemModel::GetQuestStageIdByDifficulty(Level level) { return StageIdOf(level); }

// Returns null when the difficulty has no stage, an empty list when the stage row cannot be
// loaded, and otherwise three entries in mission order. Ids of zero or less are not filtered out,
// so callers have to check each entry.
EventQuestItemModel::IntList* EventQuestItemModel::GetMissionIdsByDifficulty(Level level) {
    const int32_t stageId = StageIdOf(level);
    if (stageId < 1) return nullptr;
    auto* ids = managed::New<IntList>();
    // A generic lambda, because the three stage types are used only through getters of the same
    // name.
    const auto add = [ids](auto* stage) {
        if (stage == nullptr) return;
        ids->Add(stage->get_MStageMissionId1());
        ids->Add(stage->get_MStageMissionId2());
        ids->Add(stage->get_MStageMissionId3());
    };
    switch (QuestType) {
        case Model::QuestType::Limited:
            add(Model::Orvels::MLimitedQuestStage::LoadFromPK(stageId));
            break;
        case Model::QuestType::Weekly:
            add(Model::Orvels::MWeeklyQuestStage::LoadFromPK(stageId));
            break;
        case Model::QuestType::Guerrilla:
            add(Model::Orvels::MGuerrillaQuestStage::LoadFromPK(stageId));
            break;
        default:
            break;
    }
    return ids;
}

// Prefers the flags in the player's progress. Without them it builds a list with one false per
// real mission, so that an unplayed stage still shows its missions as not cleared.
EventQuestItemModel::BoolList* EventQuestItemModel::GetMissionProgressListByDifficulty(Level level) {
    if (QuestProgressModel* progress = Progress.Get()) {
        BoolList* flags = level == Level::Hard        ? progress->get_ClearedStageMissionsHard()
                          : level == Level::Nightmare ? progress->get_ClearedStageMissionsNightmare()
                          : level == Level::Normal    ? progress->get_ClearedStageMissionsNormal()
                                                      : nullptr;
        if (flags != nullptr) return flags;
    }
    auto* flags = managed::New<BoolList>();
    // Without a valid event quest there are no missions to count, so the list stays empty.
    if (IQuest.Get() == nullptr || Id < 1 || QuestType == Model::QuestType::Main) return flags;
    IntList* missions = GetMissionIdsByDifficulty(level);
    int32_t count = 0;
    // Counts only ids above zero: missions 11, 12 and 0 give a count of 2, and so two false flags.
    for (int32_t i = 0; missions != nullptr && i < missions->get_Count(); ++i)
        if (missions->get_Item(i) > 0) ++count;
    bool present = false;
    // Only the presence of the key matters, not its value, so a locked difficulty gets its flags
    // too.
    if (PlayableDifficulty.Get() != nullptr && PlayableDifficulty->TryGetValue(level, &present) && count >= 1)
        for (int32_t i = 0; i < count; ++i) flags->Add(false);
    return flags;
}

// Without a schedule this is a default-constructed date, which does not describe a real start.
managed::corlib::DateTimeOffset EventQuestItemModel::get_StartDate() const {
    return eventSchedule.Get() != nullptr ? eventSchedule.Get()->get_startDate() : managed::corlib::DateTimeOffset();
}
managed::corlib::DateTimeOffset EventQuestItemModel::get_EndDate() const {
    return eventSchedule.Get() != nullptr ? eventSchedule.Get()->get_endDate() : managed::corlib::DateTimeOffset();
}
// Tests for the schedule itself, so that the default date is never formatted as if it were real.
String* EventQuestItemModel::get_StartDateString() const {
    return eventSchedule.Get() != nullptr ? DateText(get_StartDate()) : String::Empty();
}
String* EventQuestItemModel::get_EndDateString() const {
    return eventSchedule.Get() != nullptr ? DateText(get_EndDate()) : String::Empty();
}

// If the type name is "Weekly" and the id is 12, the path is "EventQuest/bn_event_weekly_12".
// Lowercasing is culture-invariant, so the path does not vary with the device language. A null
// type name leaves that part blank, with two underscores in a row.
String* EventQuestItemModel::get_BannerImagePath() const {
    String* kind = Model::Quest::GetQuestTypeNameString(QuestType);
    return String::New("EventQuest/bn_event_" +
                       (kind != nullptr ? managed::ToUTF8(managed::StringOps::ToLowerInvariant(kind)) : std::string()) +
                       "_" + std::to_string(Id));
}
// Extends the banner path, so a change to the banner naming moves this image and the detail image
// with it.
String* EventQuestItemModel::get_MainImagePath() const {
    return String::Concat(get_BannerImagePath(), MORVA_LITERAL("_detail"));
}
String* EventQuestItemModel::get_DetailImagePath() const {
    return String::Concat(get_BannerImagePath(), MORVA_LITERAL("_detail_2"));
}

// Registers the members by name, so renaming a field or method means changing its entry here as
// well.
MORVA_BIND(EventQuestItemModel) {
    MORVA_FIELD(eventSchedule);
    MORVA_FIELD(Id);
    MORVA_FIELD(Title);
    MORVA_FIELD(IsPlayable);
    MORVA_FIELD(IsComingSoon);
    MORVA_FIELD(IsClosed);
    MORVA_FIELD(PlayableDifficulty);
    MORVA_FIELD(Description);
    MORVA_FIELD(SubDescription);
    MORVA_FIELD(QuestType);
    MORVA_FIELD(Priority);
    MORVA_FIELD(Progress);
    MORVA_FIELD(MLimitedQuest);
    MORVA_FIELD(MGuerrillaQuest);
    MORVA_FIELD(MWeeklyQuest);
    MORVA_FIELD(IQuest);
    MORVA_METHOD(Initialize).Params("questType, quest, progresses, forceOpen");
    MORVA_METHOD(GetQuestStageIdByDifficulty).Params("level");
    MORVA_METHOD(GetMissionIdsByDifficulty).Params("level");
    MORVA_METHOD(GetMissionProgressListByDifficulty).Params("level");
    // These names follow the order of the parameters, not their C++ spelling: the third is called
    // type in the definition above.
    MORVA_METHOD(GetPlayableDifficulty).Params("progresses, questId, questType, forceOpen, isComingSoon, isClosed");
    // Getters are listed without their prefix: StartDateString stands for get_StartDateString.
    MORVA_GETTER(IsNew);
    MORVA_GETTER(StartDateString);
    MORVA_GETTER(EndDateString);
    MORVA_GETTER(BannerImagePath);
    MORVA_GETTER(MainImagePath);
    MORVA_GETTER(DetailImagePath);
}

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
