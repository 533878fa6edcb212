#pragma once
// The quest preparation screen: the scene (its model from the stage select's parameter, the back routes, its
// two set-up tasks) and the view (team tabs and slots, the friend list in follow order, the quest item grid,
// the time buff panel, the error popup, and the go button's check chain ending in the go animation).
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Common {
class AnimatorFinishedEventBridge;
class ButtonController;
namespace UI {
class TabController;
}
}  // namespace Vantor::Common
namespace Vantor::Model {
class CharacterModel;
namespace MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}
}  // namespace Vantor::Model
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::QuestStageSelect::Prepare {

class QuestStageSelectPrepareCommand;
class QuestStageSelectPrepareModel;
class QuestStageSelectPrepareViewModel;

class QuestStageSelectPrepareView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.View", QuestStageSelectPrepareView, MorvaEngine::MonoBehaviour)
  public:
    using ReportAction = Pinwale::Action<System::String*>;
    using FriendModel = Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;
    using FriendList = System::Collections::Generic::List<FriendModel*>;
    static constexpr const char* CharacterThumbnailPrefabPath = "Common/CharacterThumbnail";
    static constexpr const char* FriendPrefabPath = "Menus/QuestStageSelect/Prepare/FriendItem";
    static constexpr const char* BuffItemPrefabPath = "Menus/QuestStageSelect/Prepare/BuffItem";
    static constexpr const char* timeBuffItemBuyCaptionKey = "ui_quest_prepare_timebuff_caption_buy";
    static constexpr const char* timeBuffItemUsingCaptionKey = "ui_quest_prepare_timebuff_caption_using";
    static constexpr const char* hasNoFriendsKey = "friend_no_friends_message";

    void Initialize(QuestStageSelectPrepareViewModel* viewModel, QuestStageSelectPrepareCommand* command,
                    ReportAction* initializeEndCallback);
    void Start();
    void OnDestroy();
    void OnTabClicked(int32_t index);
    void OnGotoQuestButtonClicked();
    void OnBuyTimeBuffItemButtonClicked();
    void UpdateTimeBuffItemState();
    void CreateTeamView(int32_t index);
    void CreateFriendView(FriendList* entries);
    void UpdateFriendView(FriendList* entries);
    void CreateBuffItemView();
    void PlayGoToBattleEffect(int32_t productId);
    // The message key of a known error code, else null.
    static const char* ErrorMessageKey(System::String* code);
    // Followable first, then by the leader's level and rarity, both descending.
    static FriendList* FriendOrder(FriendList* entries);
    // "[FFFF00]h:mm:ss" from an hour on, else "[FFFF00]m:ss".
    static System::String* RestText(int64_t ticks);

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<QuestStageSelectPrepareCommand> command;
    managed::Ptr<QuestStageSelectPrepareViewModel> viewModel;
    managed::Ptr<ReportAction> initializeEndCallback;
    managed::Ref<UIPanel> touchBlocker;
    managed::Ref<UIGrid> teamCharactersGrid;
    managed::Ref<UIScrollView> followableFriendsScrollView;
    managed::Ref<UIGrid> followableFriendsGrid;
    managed::Ref<UIGrid> buffItemsGrid;
    managed::Ref<UIScrollView> buffItemsScrollView;
    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ref<Vantor::Common::ButtonController> buyTimeBuffItemButton;
    managed::Ref<Vantor::Common::ButtonController> gotoQuestButton;
    managed::Ref<UITexture> gotoQuestButtonTexture;
    managed::Ref<UILabel> timeBuffItemCaptionLabel;
    managed::Ref<UILabel> timeBuffItemIncreaseValueLabel;
    managed::Ref<UILabel> timeBuffItemRestValueLabel;
    managed::Ref<UILabel> timeBuffItemNotSetLabel;
    managed::Ref<UILabel> hasNoFriendsLabel;
    managed::Ref<UISprite> timeBuffItemBgSprite;
    managed::Ref<Vantor::Common::AnimatorFinishedEventBridge> gotoBattleAnimation;
    managed::Ref<UISprite> apSprite;

  private:
    void Report(const char* name);
    void OnCharacterClicked(Model::CharacterModel* character);
    void ShowParentOf(UILabel* label, bool shown);
    void UpdateBuffTotal();
};

class QuestStageSelectPrepareScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Scripts.Menus.QuestStageSelect.Prepare", QuestStageSelectPrepareScene,
                Vantor::Common::BaseScene)
  public:
    static constexpr const char* GotoQuestImage = "text_Subjugation";

    void Initialize();
    void LoadLocalizedImage();
    // The header's back: to the stage select at the current main-quest place, or to the event popup there.
    static void BackToMainQuest();
    static void BackToEventQuest();

    managed::Ptr<QuestStageSelectPrepareViewModel> viewModel;
    managed::Ptr<QuestStageSelectPrepareModel> model;
    managed::Ptr<QuestStageSelectPrepareCommand> command;
    managed::Ref<QuestStageSelectPrepareView> view;
    managed::Ref<MorvaEngine::Texture2D> gotoQuestTexture;
    managed::Ptr<System::Collections::Generic::List<System::String*>> loadingList;

  protected:
    void RegisteringTaskPhase() override;
    void OnCompletedTasks(bool success) override;
};

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
