/*
 * Loads the player's missions from the server, builds the rows of each mission tab and claims the
 * rewards. LoadMissionLists stores the reward and progress lists of the response in the view
 * model; CreateViewDataFree and CreateViewDataPeriod join them with the master rows and write a
 * tab's rows, its count of open rewards and its flag. RequestReceiveAll reads those rows and
 * counts back, so the tab has to be built before its rewards are claimed. A successful claim
 * normally opens the confirm popup, and closing that popup loads the lists again and rebuilds the
 * tab in view.
 */
#include "game/menus/mission/MissionCommand.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/MissionApi.h"
#include "game/common/AchievementService.h"
#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/masterdata/records/MMissionPeriod.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/model/MissionItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Menus::Mission {
namespace {
using managed::corlib::DateTime;
using Model::MissionItemModel;
using Model::MissionResponse;
using System::String;
using Vantor::Common::AppTime;
using Vantor::Common::Scenes;

String* Fraction(int32_t current, int32_t target) {
    return String::New(std::to_string(current) + "/" + std::to_string(target));
}

// The week of the year as the invariant calendar counts it: weeks start on Sunday, the first holds 1 January.
int32_t WeekOfYear(DateTime date) {
    // The offset is the weekday of 1 January with Sunday as 0. In 2015 that day is a Thursday, so
    // 4: Saturday 3 January gives (3 - 1 + 4) / 7 + 1 = 1, and Sunday 4 January gives (4 - 1 + 4)
    // / 7 + 1 = 2.
    const DateTime firstOfYear = DateTime(date.Year(), 1, 1);
    const int32_t offset = static_cast<int32_t>(firstOfYear.GetDayOfWeek());
    return (date.DayOfYear() - 1 + offset) / 7 + 1;
}

DateTime LocalDate() { return AppTime::get_LocalTimeNow().ClockDateTime().Date(); }

// Brings a master row to its starting state before the server's data is laid over it. Title comes
// in as a message key and is replaced by its text, so a row should pass through here once; the row
// objects made from it later need no second look-up.
void PrepareRow(MissionItemModel* row, const char* requestType) {
    row->IsCleared = false;
    row->IsReceived = false;
    row->Progress = String::Empty();
    row->RewardRequestType = String::New(requestType);
    if (row->Title != nullptr) row->Title = I18n::GetMessage(row->Title, nullptr);
    if (row->Description != nullptr) row->Description = MissionItemModel::CreateDescription(row);
}

// Tells the player that nothing could be received for lack of room. It is used after the server
// has answered; CheckSingleOverflow shows the same message before a request is made.
void OpenOverflowMessage() {
    auto* close = managed::New<Vantor::Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
        Vantor::Common::ButtonSoundType::Default);
    Vantor::Common::CommonPopup::get_Instance()->Open(
        String::Empty(), I18n::GetMessage("error_exception_mission_item-over-flow"), close, false);
}

// An error callback that does nothing: after a failed claim no popup is opened from here and the
// lists stay as they were.
Vantor::Common::Api::BaseApiRequest::ErrorCallback* Quiet() {
    return managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [](Vantor::Common::HTTPResponseWrapper*) {});
}
}  // namespace

// --- MissionViewModel ---

MissionViewModel::MissionViewModel()
    : TabIndex(managed::New<Count>(0)),
      DailyMissionRewardCount(managed::New<Count>(-1)),
      WeeklyMissionRewardCount(managed::New<Count>(-1)),
      FreeMissionRewardCount(managed::New<Count>(-1)),
      EventMissionRewardCount(managed::New<Count>(-1)),
      DailyMissionList(managed::New<Rows>()),
      WeeklyMissionList(managed::New<Rows>()),
      FreeMissionList(managed::New<Rows>()),
      EventMissionList(managed::New<Rows>()),
      FreeMissionRewardList(managed::New<MissionResponse::FreeList>()),
      FreeMissionProgressList(managed::New<MissionResponse::FreeList>()),
      PeriodMissionRewardList(managed::New<MissionResponse::PeriodList>()),
      PeriodMissionProgressList(managed::New<MissionResponse::PeriodList>()) {}

// --- MissionCommand ---

MissionCommand::MissionCommand(MissionViewModel* model)
    : viewModel(model), logger(Pinwale::Logger::Get<MissionCommand>()) {}

// Fetches the lists and then runs OnFinished, which may be null. It runs after a failure too, with
// the lists of the last successful load still in the model, so a caller that rebuilds its rows
// from them works either way.
void MissionCommand::LoadMissionLists(System::Action* OnFinished) {
    MissionViewModel* model = viewModel.Get();
    auto* success =
        managed::NewDelegate<Pinwale::Action<MissionResponse*>>([model, OnFinished](MissionResponse* response) {
            model->FreeMissionRewardList = response->get_MissionFreeInfoList();
            model->FreeMissionProgressList = response->get_MissionFreeProgressInfoList();
            model->PeriodMissionRewardList = response->get_MissionPeriodInfoList();
            model->PeriodMissionProgressList = response->get_MissionPeriodProgressInfoList();
            // Comes after the four assignments, because the callback may build rows from these
            // lists at once.
            if (OnFinished != nullptr) OnFinished->Invoke();
        });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [OnFinished](Vantor::Common::HTTPResponseWrapper*) {
            if (OnFinished != nullptr) OnFinished->Invoke();
        });
    managed::New<Vantor::Common::Api::MissionApi>()->GetCompleteMission(success, failure, true);
}

// Builds the rows of the free tab. With both server lists empty it returns before touching
// anything, so the rows, count and flag already in the model stay.
void MissionCommand::CreateViewDataFree() {
    MissionViewModel* model = viewModel.Get();
    if (model->FreeMissionRewardList->get_Count() == 0 && model->FreeMissionProgressList->get_Count() == 0) return;
    int32_t receivable = 0;
    model->IsReceivableRewardFree = false;
    auto* rows = managed::New<ItemList>();
    auto* achievements = managed::New<System::Collections::Generic::List<String*>>();
    managed::ForEach<MissionItemModel*>(
        Model::Orvels::MissionInfo::GetMissionFreeItems()->GetEnumerator(), [&](MissionItemModel* row) {
            // The same starting state as PrepareRow gives, but here the title and description are
            // turned into text at the end of the row's pass.
            row->IsCleared = false;
            row->IsReceived = false;
            row->Progress = String::Empty();
            row->RewardRequestType = MORVA_LITERAL("free");
            // Points into the reward list itself, which is not changed while the rows are walked.
            const MissionResponse::MissionFreeInfo* reward = nullptr;
            for (int32_t i = 0; i < model->FreeMissionRewardList->get_Count(); ++i) {
                const MissionResponse::MissionFreeInfo& entry = (*model->FreeMissionRewardList)[i];
                // An id of 0 is taken as no mission and matches no row.
                if (entry.MissionFreeId != 0 && entry.MissionFreeId == row->MissionId) {
                    reward = &entry;
                    break;
                }
            }
            if (reward != nullptr) {
                row->IsCleared = true;
                row->Progress = I18n::GetMessage("ui_mission_clear");
                // Collected for each cleared mission, whether its reward has been received or not,
                // so the unlock is asked for again each time the tab is built.
                if (row->AchievementId != nullptr && row->AchievementId->Length() > 0)
                    achievements->Add(row->AchievementId);
                if (reward->IsReceive) {
                    row->IsReceived = true;
                } else {
                    // Only open rewards count here. The id kept on the row is that of the reward,
                    // not of the mission, since that is what a claim sends.
                    ++receivable;
                    row->RewardRequestId = reward->RewardId;
                    model->IsReceivableRewardFree = true;
                }
            } else {
                int32_t current = 0;
                for (int32_t i = 0; i < model->FreeMissionProgressList->get_Count(); ++i) {
                    const MissionResponse::MissionFreeInfo& entry = (*model->FreeMissionProgressList)[i];
                    // Progress is matched by mission type and not by id, so missions of one type
                    // share a counter: a count of 12 shows as "12/20" on one row and "12/50" on
                    // another. Without a matching entry the count is 0.
                    if (entry.Type != nullptr && row->MissionType != nullptr && entry.Type->Equals(row->MissionType)) {
                        current = entry.Parameter;
                        break;
                    }
                }
                // A target of 0 is shown as 1, so the row reads "0/1" and not "0/0".
                row->Progress = Fraction(current, row->Parameter != 0 ? row->Parameter : 1);
            }
            if (row->Title != nullptr) row->Title = I18n::GetMessage(row->Title, nullptr);
            if (row->Description != nullptr) row->Description = MissionItemModel::CreateDescription(row);
            rows->Add(row);
            return true;
        });
    // The achievement service is called only once the walk over the master rows has ended.
    for (int32_t i = 0; i < achievements->get_Count(); ++i) UnlockAchievement(achievements->get_Item(i));
    rows->Sort([](MissionItemModel* x, MissionItemModel* y) { return SortCondition(x, y); });
    model->FreeMissionList->Edit(rows);
    // Set after the rows, so that whatever reacts to the count finds the new list. The count
    // starts at -1 in the constructor, so even a first result of 0 is a change.
    model->FreeMissionRewardCount->set_Value(receivable);
}

// Builds the rows of the daily, weekly or event tab. The tab index is used as the MissionType
// value, so the two numberings must stay the same. Unlike the free tab, it rebuilds even when the
// server's lists are empty; for another tab the switch at the end writes nothing.
void MissionCommand::CreateViewDataPeriod(int32_t tabIndex) {
    MissionViewModel* model = viewModel.Get();
    const MissionType type = MissionType(tabIndex);
    const char* period = type == MissionType::Daily    ? "daily"
                         : type == MissionType::Weekly ? "weekly"
                         : type == MissionType::Event  ? "event"
                                                       : "";
    int32_t receivable = 0;
    bool flag = false;
    auto* rows = managed::New<ItemList>();
    MissionCommand* self = this;
    // The period name reaches the master store as a bound parameter.
    managed::ForEach<MissionItemModel*>(
        Model::Orvels::MissionInfo::GetMissionPeriodItemsOfPeriod(String::New(period))->GetEnumerator(),
        [&](MissionItemModel* row) {
            PrepareRow(row, "period");
            bool rewarded = false;
            // There is no break after a match: a mission can have several reward entries, such as
            // one received and one still open, and each becomes a row.
            for (int32_t i = 0; i < model->PeriodMissionRewardList->get_Count(); ++i) {
                const MissionResponse::MissionPeriodInfo entry = (*model->PeriodMissionRewardList)[i];
                if (entry.MissionPeriodId != row->MissionId) continue;
                rewarded = true;
                // Each entry gets a row object of its own, because the reward id and the dates
                // differ between entries and would overwrite each other on the shared master row.
                auto* copy = managed::New<MissionItemModel>(row);
                copy->IsCleared = true;
                copy->Progress = I18n::GetMessage("ui_mission_clear");
                if (entry.IsReceive) {
                    copy->IsReceived = true;
                } else {
                    ++receivable;
                    flag = true;
                    copy->RewardRequestId = entry.RewardId;
                    copy->ExpiredDate = entry.Expired;
                    copy->CreateDate = entry.Created;
                    if (self->CheckExpiredInterval(entry.Expired)) {
                        // Shown again as in progress beside its reward, which goes today.
                        auto* again = managed::New<MissionItemModel>(copy);
                        again->IsCleared = false;
                        // The true leaves out the count already reached, which belongs to the
                        // reward beside it, so a target of 5 reads "0/5". Both rows have the same
                        // mission id, and the cleared one sorts first.
                        again->Progress = self->CreatePeriodProgress(again, type, true);
                        rows->Add(again);
                    }
                }
                rows->Add(copy);
            }
            // Only a mission without any reward entry is shown by its progress alone. An empty
            // progress text means that the target was reached in the current period although no
            // reward entry is there, and such a row is left out.
            if (!rewarded) {
                row->Progress = self->CreatePeriodProgress(row, type, false);
                if (row->Progress->Length() > 0) rows->Add(row);
            }
            return true;
        });
    rows->Sort([](MissionItemModel* x, MissionItemModel* y) { return SortCondition(x, y); });
    // The flag and the count tell the same thing in two forms: the flag is true exactly when at
    // least one reward is open. The rows again go in before the count.
    switch (type) {
        case MissionType::Event:
            model->IsReceivableRewardEvent = flag;
            model->EventMissionList->Edit(rows);
            model->EventMissionRewardCount->set_Value(receivable);
            break;
        case MissionType::Weekly:
            model->IsReceivableRewardWeekly = flag;
            model->WeeklyMissionList->Edit(rows);
            model->WeeklyMissionRewardCount->set_Value(receivable);
            break;
        case MissionType::Daily:
            model->IsReceivableRewardDaily = flag;
            model->DailyMissionList->Edit(rows);
            model->DailyMissionRewardCount->set_Value(receivable);
            break;
        default:
            break;
    }
}

// Gives the "current/target" text of a period mission, or an empty text when the target is already
// reached in the current period. With a target of 5 and a count of 3, a daily mission updated
// today reads "3/5"; if the update was yesterday, or there is no entry, it reads "0/5".
String* MissionCommand::CreatePeriodProgress(MissionItemModel* item, MissionType type, bool isAdditionalItem) {
    const int32_t target = item->Parameter;
    int32_t current = 0;
    MissionViewModel* model = viewModel.Get();
    for (int32_t i = 0; i < model->PeriodMissionProgressList->get_Count(); ++i) {
        const MissionResponse::MissionPeriodInfo entry = (*model->PeriodMissionProgressList)[i];
        if (entry.MissionPeriodId != item->MissionId) continue;
        // The update time is read only for a count of at least 1, since a count of 0 shows the
        // same in any period.
        if (!isAdditionalItem && entry.Parameter >= 1) {
            current = entry.Parameter;
            if (CheckUpdateInterval(type, entry)) {
                if (current >= target) return String::Empty();
                return Fraction(current, target);
            }
        }
        if (entry.Parameter < 1) current = entry.Parameter;
        // The first entry with the mission's id decides; later ones are not looked at.
        break;
    }
    return target == 0 ? Fraction(current, 1) : Fraction(0, target);
}

// Tells whether a progress count still belongs to the running period. If not, CreatePeriodProgress
// starts again from 0 for a mission that has a target.
bool MissionCommand::CheckUpdateInterval(MissionType type, const MissionResponse::MissionPeriodInfo& progressInfo) {
    const DateTime now = AppTime::get_LocalTimeNow().ClockDateTime();
    // A progress whose update time does not read is outside every interval (its count is not shown).
    AppTime::DateTimeOffset updatedAt;
    if (!AppTime::TryParseRecord(progressInfo.Updated, updatedAt, "a mission progress's update time")) return false;
    const DateTime updated = updatedAt.ClockDateTime();
    switch (type) {
        case MissionType::Daily:
            // The calendar date decides, not a span of 24 hours: a count updated at 23:59 no
            // longer belongs to the day one minute later.
            return now.Date() == updated.Date();
        case MissionType::Weekly:
            return WeekOfYear(now) == WeekOfYear(updated);
        case MissionType::Event: {
            // An entry without its master row has no end to be within.
            Model::Orvels::MMissionPeriod* row =
                Model::Orvels::MMissionPeriod::LoadFromPK(progressInfo.MissionPeriodId);
            AppTime::DateTimeOffset end;
            if (row == nullptr || row->get_EndDate() == nullptr ||
                !AppTime::TryParseRecord(row->get_EndDate(), end, "an event mission's end"))
                return false;
            // For an event the time of the update is held against the end, and the present time
            // plays no part. An update at the very moment of the end still counts.
            return !(end.ClockDateTime() < updated);
        }
        default:
            return false;
    }
}

// True when the reward runs out on today's date, not when it has already run out: a time earlier
// today counts as well. A null or unreadable time gives false, and the reward is then shown
// without a second row in progress.
bool MissionCommand::CheckExpiredInterval(String* expiredTime) {
    AppTime::DateTimeOffset expires;
    if (expiredTime == nullptr || !AppTime::TryParseRecord(expiredTime, expires, "a mission's expiry")) return false;
    return LocalDate() == expires.ClockDateTime().Date();
}

// Rebuilds only the tab in view: 0, 1 and 3 are the period tabs and 2 is the free one. The other
// tabs keep the rows of their last build, even after a new load.
void MissionCommand::RefreshViewData() {
    const int32_t tab = viewModel->TabIndex->get_Value();
    if (tab == 0 || tab == 1 || tab == 3) CreateViewDataPeriod(tab);
    if (tab == 2) CreateViewDataFree();
}

// Shows what a claim brought in. A missing item list is replaced by an empty one, so the popup is
// handed a list in either case, and both values are set before the scene is opened. Closing the
// popup leads to OnCompleteConfirmPopup and so to a fresh load.
void MissionCommand::OpenConfirmPopup(Model::MissionReceiveResponse* response) {
    Vantor::Common::SceneManager* manager = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = manager->GetParameter(Scenes::ReceiveConfirmPopup);
    auto* items = response->get_ReceiveItems() != nullptr ? response->get_ReceiveItems()
                                                          : managed::New<Model::MissionReceiveResponse::ReceiveList>();
    parameter->Set("receiveItemList", items);
    parameter->Set("isOverflow", response->get_IsOverflow());
    MissionCommand* self = this;
    manager->NextScene(Scenes::ReceiveConfirmPopup, parameter,
                       managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>(
                           [self](Model::SceneParameter* closed) { self->OnCompleteConfirmPopup(closed); }),
                       true);
}

// Claims a single reward. The two arguments correspond to what the builders leave on a row: the
// reward's id in RewardRequestId, and "free" or "period" in RewardRequestType.
void MissionCommand::RequestReceive(int64_t id, String* type) {
    MissionCommand* self = this;
    auto* success = managed::NewDelegate<Vantor::Common::Api::MissionApi::ReceiveCallback>(
        [self](Model::MissionReceiveResponse* response) {
            const int32_t count =
                response->get_ReceiveItems() != nullptr ? response->get_ReceiveItems()->get_Count() : 0;
            self->logger->Debug(String::New("RequestReceive success :" + std::to_string(count)));
            self->OpenConfirmPopup(response);
        });
    managed::New<Vantor::Common::Api::MissionApi>()->GetReward(id, type, success, Quiet());
}

// Claims the open rewards of the tab in view with one request. It gathers reward ids from the
// server's lists, and uses the built rows to tell which belong to the tab and what they contain.
void MissionCommand::RequestReceiveAll() {
    MissionViewModel* model = viewModel.Get();
    auto* ids = managed::New<Vantor::Common::Api::MissionApi::IdList>();
    bool overflow = false;
    const MissionType tab = MissionType(model->TabIndex->get_Value());
    const char* type = "";
    // Returns the first row with the mission's id, or null. A period list may hold several rows
    // for one mission.
    const auto findRow = [](MissionViewModel::Rows* rows, int32_t missionId) -> MissionItemModel* {
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            if (rows->get_Item(i)->MissionId == missionId) return rows->get_Item(i);
        return nullptr;
    };
    if (tab == MissionType::Free) {
        type = "free";
        for (int32_t i = 0; i < model->FreeMissionRewardList->get_Count(); ++i) {
            const MissionResponse::MissionFreeInfo entry = (*model->FreeMissionRewardList)[i];
            if (entry.IsReceive) continue;
            ids->Add(entry.RewardId);
            // Room is checked beforehand only when a single reward is open, as the count of the
            // last build says. With more than one, the request goes out and the server's answer
            // tells of an overflow.
            if (model->FreeMissionRewardCount->get_Value() != 1) continue;
            if (MissionItemModel* row = findRow(model->FreeMissionList, entry.MissionFreeId))
                if (CheckSingleOverflow(row->RewardContentAmount, row->RewardInfo->get_ContentType())) overflow = true;
        }
    } else if (tab == MissionType::Daily || tab == MissionType::Weekly || tab == MissionType::Event) {
        type = "period";
        MissionViewModel::Rows* rows = tab == MissionType::Daily    ? model->DailyMissionList
                                       : tab == MissionType::Weekly ? model->WeeklyMissionList
                                                                    : model->EventMissionList;
        MissionViewModel::Count* count = tab == MissionType::Daily    ? model->DailyMissionRewardCount
                                         : tab == MissionType::Weekly ? model->WeeklyMissionRewardCount
                                                                      : model->EventMissionRewardCount;
        for (int32_t i = 0; i < model->PeriodMissionRewardList->get_Count(); ++i) {
            const MissionResponse::MissionPeriodInfo entry = (*model->PeriodMissionRewardList)[i];
            // The period reward list holds entries of daily, weekly and event missions together.
            // Looking the mission up among the tab's own rows is what keeps the rewards of the
            // other tabs out of this claim.
            MissionItemModel* row = findRow(rows, entry.MissionPeriodId);
            if (row == nullptr || entry.IsReceive) continue;
            ids->Add(entry.RewardId);
            if (count->get_Value() == 1 &&
                CheckSingleOverflow(row->RewardContentAmount, row->RewardInfo->get_ContentType()))
                overflow = true;
        }
    }
    Model::SceneParameter* parameter =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Scenes::ReceiveConfirmPopup);
    // CheckSingleOverflow has already shown the message, so the claim ends here without a request.
    // The flag is removed because the scene parameter outlives this call, and it would otherwise
    // still be set when the popup is next opened.
    if (overflow) {
        parameter->Remove(MORVA_LITERAL("isReceiveAll"));
        return;
    }
    MissionCommand* self = this;
    auto* success = managed::NewDelegate<Vantor::Common::Api::MissionApi::ReceiveCallback>(
        [self](Model::MissionReceiveResponse* response) {
            const int32_t count =
                response->get_ReceiveItems() != nullptr ? response->get_ReceiveItems()->get_Count() : 0;
            self->logger->Debug(String::New("RequestReceive success :" + std::to_string(count)));
            // Nothing was received, so there is nothing to confirm, and no reload follows. If some
            // items did come in, the confirm popup opens as usual and learns of the overflow
            // through its isOverflow value.
            if (response->get_IsOverflow() && count == 0) {
                OpenOverflowMessage();
                return;
            }
            self->OpenConfirmPopup(response);
        });
    managed::New<Vantor::Common::Api::MissionApi>()->GetRewards(ids, String::New(type), success, Quiet());
}

// Loads the lists again so that the rewards just received show as such. RefreshViewData waits for
// the load to finish; what the popup hands back is not used.
void MissionCommand::OnCompleteConfirmPopup(Model::SceneParameter*) {
    MissionCommand* self = this;
    LoadMissionLists(managed::NewDelegate<System::Action>([self] { self->RefreshViewData(); }));
}

// Checks whether the amount would go over the limit for its content type. It is more than a
// question: on an overflow it also opens the message, so a caller that gets true only has to stop.
bool MissionCommand::CheckSingleOverflow(int32_t amount, Model::RewardContentType type) {
    auto* checker = managed::New<Vantor::Common::UpperLimitPossessionChecker>(type);
    if (!checker->CheckOverflow(amount, type)) return false;
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(),
                                                      I18n::GetMessage("error_exception_mission_item-over-flow"),
                                                      Vantor::Common::ButtonSoundType::Default);
    return true;
}

void MissionCommand::UnlockAchievement(String* achievementId) {
    logger->Debug(String::Concat(MORVA_LITERAL("achievementId:"), achievementId));
    Vantor::Common::AchievementService* service = Vantor::Common::Game::get_AchievementService();
    // The achievement is selected before it is unlocked, with the same id in both calls.
    service->SelectAchievement(achievementId);
    service->UnlockAchievement(achievementId);
}

// Puts open rewards first, then missions in progress, then received ones, each group by ascending
// id: with 1 received, 2 in progress and 3 cleared, the order is 3, 2, 1. The received test has to
// come first, because received rows are marked as cleared too and would otherwise go ahead of
// those in progress.
int32_t MissionCommand::SortCondition(MissionItemModel* x, MissionItemModel* y) {
    if (x->IsReceived && !y->IsReceived) return 1;
    if (y->IsReceived && !x->IsReceived) return -1;
    if (y->IsCleared && !x->IsCleared) return 1;
    if (x->IsCleared && !y->IsCleared) return -1;
    // The ids are compared and not subtracted, so that large values cannot overflow the result.
    return x->MissionId < y->MissionId ? -1 : x->MissionId > y->MissionId ? 1 : 0;
}

// Registers the fields made in the constructor and the four receivable flags by name, the server's
// lists as well as the rows built from them.
MORVA_BIND(MissionViewModel) {
    MORVA_FIELD(TabIndex);
    MORVA_FIELD(DailyMissionRewardCount);
    MORVA_FIELD(WeeklyMissionRewardCount);
    MORVA_FIELD(FreeMissionRewardCount);
    MORVA_FIELD(EventMissionRewardCount);
    MORVA_FIELD(DailyMissionList);
    MORVA_FIELD(WeeklyMissionList);
    MORVA_FIELD(FreeMissionList);
    MORVA_FIELD(EventMissionList);
    MORVA_FIELD(FreeMissionRewardList);
    MORVA_FIELD(FreeMissionProgressList);
    MORVA_FIELD(PeriodMissionRewardList);
    MORVA_FIELD(PeriodMissionProgressList);
    MORVA_FIELD(IsReceivableRewardDaily);
    MORVA_FIELD(IsReceivableRewardWeekly);
    MORVA_FIELD(IsReceivableRewardFree);
    MORVA_FIELD(IsReceivableRewardEvent);
}

MORVA_BIND(MissionCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(logger);
    MORVA_METHOD(LoadMissionLists).Params("OnFinished");
    MORVA_METHOD(CreateViewDataFree);
    MORVA_METHOD(CreateViewDataPeriod).Params("tabIndex");
    MORVA_METHOD(RefreshViewData);
    MORVA_METHOD(RequestReceive).Params("id, type");
    MORVA_METHOD(RequestReceiveAll);
    MORVA_METHOD(OnCompleteConfirmPopup).Params("parameter");
    MORVA_METHOD(CheckSingleOverflow).Params("amount, type");
    MORVA_METHOD(UnlockAchievement).Params("achievementId");
    MORVA_METHOD(SortCondition).Params("x, y");
}

}  // namespace Vantor::Menus::Mission
