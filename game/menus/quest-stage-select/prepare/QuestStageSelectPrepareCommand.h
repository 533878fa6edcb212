#pragma once
// The quest preparation's non-visual half: the screen's model and view model, the quest item record (also
// listed by the league's preparation), and the command: teams, the followed friend, the time buff, the go
// button's check chain with its popups, the play request, the quest battle's typed scene parameter (shared
// with the title's resume) and the resume preferences.
#include <cstdint>

#include "game/api/QuestBattleApi.h"
#include "game/masterdata/records/MMainQuest.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class Texture2D;
}
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class AllQuestStateResponse;
class QuestBattlePlayResponse;
class SceneParameter;
class TeamModel;
class UsedTimeBuffItemModel;
namespace MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MImmediatelyContentShop;
}

namespace Vantor::Menus::QuestStageSelect::Prepare {

using Level = Model::Orvels::MMainQuest::Level;
using FriendModel = Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;

class QuestStageSelectPrepareModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.Model", QuestStageSelectPrepareModel, System::Object)
  public:
    managed::Ptr<Model::Orvels::IQuest> QuestData;
    managed::Ptr<Model::AllQuestStateResponse> QuestState;
    Level Difficulty = Level::Normal;
    managed::Ptr<Model::UsedTimeBuffItemModel> CurrentTimeBuffItem;
    // Null or empty: a main quest.
    managed::Ptr<System::String> QuestType;
};

// One quest item offered before a battle: a row of m_immediately_content_shop.
class QuestItemItemModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.QuestItem", QuestItemItemModel, System::Object)
  public:
    int32_t get_ContentId() const { return contentId; }
    // A different id loads that row (null when there is none); the same id does nothing.
    void set_ContentId(int32_t value);
    // Empty without a row.
    System::String* get_ContentType() const;
    int32_t get_Price() const;
    int32_t get_IncreaseRate() const;
    // The localized stat name of the row's name key.
    System::String* get_Name() const;
    bool get_IsSelected() const { return IsSelected; }
    void set_IsSelected(bool value) { IsSelected = value; }

    managed::Ptr<Model::Orvels::MImmediatelyContentShop> data;
    bool IsSelected = false;

  private:
    int32_t contentId = 0;
};

class QuestStageSelectPrepareViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.ViewModel", QuestStageSelectPrepareViewModel, System::Object)
  public:
    using TeamBindableList = Pinwale::BindableList<Model::TeamModel*>;
    using FriendBindableList = Pinwale::BindableList<FriendModel*>;
    using ItemBindableList = Pinwale::BindableList<QuestItemItemModel*>;

    QuestStageSelectPrepareViewModel();

    managed::Ptr<TeamBindableList> Teams;
    managed::Ptr<FriendBindableList> FollowableFriends;
    managed::Ptr<ItemBindableList> BuffItems;
    managed::Ptr<Pinwale::BindableObject<System::String*>> ErrorMessage;
    managed::Ptr<Pinwale::BindableObject<bool>> IsTimeBuffItemPanelVisible;
    managed::Ptr<Pinwale::BindableObject<int32_t>> TimeBuffItemIncreaseValue;
    // The time span's ticks (the binding layer holds registered value types only).
    managed::Ptr<Pinwale::BindableObject<int64_t>> TimeBuffItemExpiredRest;
    managed::Ptr<Pinwale::BindableObject<bool>> HasFriends;
    managed::Ptr<Pinwale::BindableObject<MorvaEngine::Texture2D*>> GotoQuestButtonTexture;
};

// The screen's play request: the central error handling runs as for any request, and the command hears that
// the request has ended so the go button may be pressed again.
class QuestPlayRequest : public Vantor::Common::Api::QuestBattleApi {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.Command", QuestPlayRequest, Vantor::Common::Api::QuestBattleApi)
  public:
    bool BeforeHandleErrorCode(Vantor::Common::HTTPResponseWrapper* response) override;
    System::Action* onFailed = nullptr;
};

class QuestStageSelectPrepareCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.Command", QuestStageSelectPrepareCommand, System::Object)
  public:
    using ApAction = Pinwale::Action<int32_t>;
    // The content types offered before a quest, in this order.
    static constexpr const char* QuestEnableBuffItemNames[] = {"hp_up", "atk_up", "def_up", "crt_up"};

    QuestStageSelectPrepareCommand(QuestStageSelectPrepareViewModel* viewModel, QuestStageSelectPrepareModel* model);
    explicit QuestStageSelectPrepareCommand(managed::NoConstructorTag) {}

    void GetTeamListFromMemory();
    void GetTeamListFromServer();
    void GetFollowableFriends();
    void GetBuffItems();

    // A second press on the chosen friend clears the choice.
    void SelectFriend(int32_t playerId);
    void SelectFriendInternal(int32_t playerId);
    void DeselectFriend();
    void SetMainTeam(int32_t index);
    Model::TeamModel* get_MainTeam();
    // -1 without a main team.
    int32_t get_MainTeamIndex();
    // "Main" for a null or empty model type.
    System::String* get_QuestType();
    // -1 without a chosen friend.
    int32_t get_FollowFriendId() const { return followFriendId; }
    bool get_IsInitialized() const { return isInitialized; }
    // True from a play request's sending until its answer, either way.
    bool get_IsRequesting() const { return isRequesting; }

    void BuyTimeBuffItemAsync();
    void OnCompleteTimeBuffItemPopup(Model::SceneParameter* result);
    void UpdateTimeBuffItemState();
    // The same text again still notifies, so the popup shows again.
    void ForceUpdateErrorString(System::String* text);

    // The go button's chain, each step handing on through its continue action.
    void CheckCoin(System::Action* cancel, System::Action* next);
    void CheckFriendPoint(int32_t teamIndex, System::Action* cancel, System::Action* next);
    void CheckOrb(System::Action* cancel, System::Action* next);
    // next receives the AP refill product to buy with the play (0: none).
    void CheckAp(ApAction* next);
    // Sends nothing while a play request is in flight or when there is no main team.
    void RequestGotoQuest(int32_t teamIndex, System::Action* success, int32_t apProductId);
    // To the quest battle once a play request has succeeded.
    void GotoQuest();

    // Fills and returns the quest battle's parameter (not stored).
    static Model::SceneParameter* GenerateSceneParameter(Model::QuestBattlePlayResponse* response,
                                                         System::String* questType);
    void SaveSceneParam(System::String* playResponseJson);

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<QuestStageSelectPrepareViewModel> viewModel;
    managed::Ptr<QuestStageSelectPrepareModel> model;
    int32_t maxCoinNum = 0;
    int32_t maxFriendPointNum = 0;
    int32_t maxOrbNum = 0;

  private:
    void ShowOverLimitWarning(const char* kindKey, System::Action* cancel, System::Action* next);
    int32_t FriendIndex(int32_t playerId);

    int32_t followFriendId = -1;
    bool isInitialized = false;
    bool isRequesting = false;
};

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
