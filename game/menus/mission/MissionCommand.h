#pragma once
// The mission screen's state and logic: the view model the view observes (tab, per-tab rows, receivable
// counts and flags, the last server state) and the command that loads the player's missions, merges them with
// the master rows into display rows per tab (state, progress text, expiring-today duplicates, order), and
// receives one reward or every receivable one of the tab through the confirm popup.
#include <cstdint>

#include "game/model/MissionResponse.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class MissionItemModel;
class SceneParameter;
enum class RewardContentType : int32_t;
}  // namespace Vantor::Model

namespace Vantor::Menus::Mission {

class MissionViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.Mission", MissionViewModel, System::Object)
  public:
    using Rows = Pinwale::BindableList<Model::MissionItemModel*>;
    using Count = Pinwale::BindableObject<int32_t>;

    MissionViewModel();

    Count* TabIndex = nullptr;
    // -1 at first, so the first count stored, 0 included, is a change.
    Count* DailyMissionRewardCount = nullptr;
    Count* WeeklyMissionRewardCount = nullptr;
    Count* FreeMissionRewardCount = nullptr;
    Count* EventMissionRewardCount = nullptr;
    Rows* DailyMissionList = nullptr;
    Rows* WeeklyMissionList = nullptr;
    Rows* FreeMissionList = nullptr;
    Rows* EventMissionList = nullptr;
    Model::MissionResponse::FreeList* FreeMissionRewardList = nullptr;
    Model::MissionResponse::FreeList* FreeMissionProgressList = nullptr;
    Model::MissionResponse::PeriodList* PeriodMissionRewardList = nullptr;
    Model::MissionResponse::PeriodList* PeriodMissionProgressList = nullptr;
    bool IsReceivableRewardDaily = false;
    bool IsReceivableRewardWeekly = false;
    bool IsReceivableRewardFree = false;
    bool IsReceivableRewardEvent = false;
};

class MissionCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Mission", MissionCommand, System::Object)
  public:
    enum class MissionType : int32_t { Daily = 0, Weekly = 1, Free = 2, Event = 3 };
    using ItemList = System::Collections::Generic::List<Model::MissionItemModel*>;

    static constexpr const char* MissionItemPrefabPath = "Menus/Mission/MissionItem";

    explicit MissionCommand(MissionViewModel* model);
    explicit MissionCommand(managed::NoConstructorTag) {}

    // Calls OnFinished after success and failure alike; a failure keeps the stored state.
    void LoadMissionLists(System::Action* OnFinished);
    void CreateViewDataFree();
    void CreateViewDataPeriod(int32_t tabIndex);
    void RefreshViewData();
    void RequestReceive(int64_t id, System::String* type);
    void RequestReceiveAll();
    void OnCompleteConfirmPopup(Model::SceneParameter* parameter);
    // True, after the limit message, when receiving amount of the content would exceed its limit.
    bool CheckSingleOverflow(int32_t amount, Model::RewardContentType type);
    void UnlockAchievement(System::String* achievementId);
    // Cleared and not received first, then in progress, then received; each by mission id.
    static int32_t SortCondition(Model::MissionItemModel* x, Model::MissionItemModel* y);

    managed::Ptr<MissionViewModel> viewModel;
    managed::Ptr<Pinwale::ILogger> logger;

  private:
    bool CheckUpdateInterval(MissionType type, const Model::MissionResponse::MissionPeriodInfo& progressInfo);
    bool CheckExpiredInterval(System::String* expiredTime);
    System::String* CreatePeriodProgress(Model::MissionItemModel* item, MissionType type, bool isAdditionalItem);
    void OpenConfirmPopup(Model::MissionReceiveResponse* response);
};

MORVA_ENUM_NAMED("Vantor.Menus.Mission", MissionCommand::MissionType, "MissionCommand/MissionType", Daily, Weekly, Free,
                 Event)

}  // namespace Vantor::Menus::Mission
