#pragma once
// The quest preparation's list items: one followable friend (its follow toggle, the friend points it brings
// and the time until it may be followed again) and one quest item tile (its booster sprite, price and the
// coin check of a selection; the league's preparation lists the same tiles).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Model {
class CharacterModel;
class TeamModel;
namespace MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}
}  // namespace Vantor::Model
class UILabel;
class UISprite;

namespace Vantor::Menus::QuestStageSelect::Prepare {

class QuestItemItemModel;

class FriendItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.Friend", FriendItemView, MorvaEngine::MonoBehaviour)
  public:
    using FriendModel = Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;
    using FollowAction = Pinwale::Action<int32_t>;
    static constexpr const char* canfollowRestKey = "ui_quest_prepare_canfollow_rest";
    static constexpr const char* canfollowRestTimePrefixKey = "ui_quest_prepare_canfollow_time_prefix";
    static constexpr const char* nextFollowMinuteKey = "ui_quest_prepare_canfollow_next_minute";
    static constexpr const char* nextFollowHourMinuteKey = "ui_quest_prepare_canfollow_next_hour_minute";
    static constexpr const char* notSelectedButtonSpriteName = "bt_toggle1_off";
    static constexpr const char* selectedButtonSpriteName = "bt_toggle1_on";

    void Initialize(FriendModel* model, Model::TeamModel* mainTeam, FollowAction* onFollowButtonClicked,
                    bool playSound);
    void Select();
    void Deselect(bool playSound);
    void UpdateFriendPoint();
    void FollowButtonClicked();
    void UpdateFriendAccompanyTime();
    void OnDestroy();
    // 0 for no friend, else the master's friend points of a follow (the same for every friend).
    static int32_t GetFriendPoint(FriendModel* entry);
    // The sort's form: the context is not consulted.
    static int32_t GetFriendPoint(System::Object* context, FriendModel* entry);
    // The popup text of a friend followable again in the given hours and minutes.
    static System::String* NextFollowText(int32_t hours, int32_t minutes);

    managed::Ptr<FriendModel> currentModel;
    managed::Ptr<FriendModel> oldModel;
    managed::Ptr<Model::TeamModel> mainTeam;
    managed::Ptr<FollowAction> onFollowButtonClicked;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> thumbnail;
    managed::Ref<UILabel> userNameLabel;
    managed::Ref<UILabel> userLevelLabel;
    managed::Ref<UILabel> friendPointLabel;
    managed::Ref<MorvaEngine::GameObject> cannotFollowGameObject;
    managed::Ref<UILabel> canFollowLeftLabel;
    managed::Ref<UILabel> canFollowTimeLeftPrefixLabel;
    managed::Ref<UILabel> canFollowTimeLabel;
    managed::Ref<UISprite> maskSprite;
    managed::Ref<UISprite> selectButtonSprite;
    managed::Ref<UILabel> selectButtonLabel;

  private:
    void OnThumbnailClicked(Model::CharacterModel* character);
    bool repeating = false;
};

class QuestItemItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.Prepare.QuestItem", QuestItemItemView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(QuestItemItemModel* model, System::Action* onSelected);
    void OnItemSelected();
    // "booster_<stat>" with "_on" or "_off".
    static System::String* GetItemSpriteName(System::String* contentType, bool on);
    // "×" and a hundredth of the rate for league points, else "+rate%".
    static System::String* IncreaseRateText(QuestItemItemModel* model);
    int32_t get_Price() const;
    bool get_IsSelected() const;

    managed::Ptr<QuestItemItemModel> model;
    managed::Ptr<System::Action> onSelected;
    bool isCheckCost = false;
    managed::Ref<UISprite> itemSprite;
    managed::Ref<UILabel> priceLabel;
    managed::Ref<UILabel> itemNameLabel;
    managed::Ref<UILabel> increaseRateLabel;
};

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
