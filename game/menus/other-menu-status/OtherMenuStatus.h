#pragma once
// The player status screen: the signed-in player's own profile (name and comment editable, the
// achievements button, the rare medals) or another player's handed over by the screen that opened it
// (the friend relation and its one action). Three character models of a team stand on fixed slots; the
// profile panel lists play counts, quest progress, completion rates, league results and lifetime totals.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
}  // namespace MorvaEngine
namespace Pinwale {
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class CharacterModel;
class PlayerProfileResponse;
class TeamModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::Friend {
class Friend;
}
namespace Vantor::Common {
class CharacterMenuController;
class PopupButton;
}  // namespace Vantor::Common
class UIGrid;
class UILabel;
class UISprite;
class UITable;
class UITexture;
class UIWidget;

namespace Vantor::Menus::OtherMenuStatus {

using FriendRecord = Vantor::Menus::Friend::Friend;

// OtherMenuStatusView.Status: the friend relation, parsed from its member name.
enum class OtherMenuStatusViewStatus : int32_t { friend_ = 0, send = 1, receive = 2, none = 3 };
MORVA_ENUM_NAMED("Vantor.Menus.OtherMenuStatus", OtherMenuStatusViewStatus, "OtherMenuStatusView/Status", friend_, send,
                 receive, none)
// The relation named by the text; false for a text that is none of "friend", "send", "receive", "none".
bool ParseFriendStatus(System::String* text, OtherMenuStatusViewStatus& status);

class OtherMenuStatusViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", OtherMenuStatusViewModel, System::Object)
  public:
    using CharacterList = Pinwale::BindableList<Model::CharacterModel*>;
    OtherMenuStatusViewModel();

    CharacterList* CharacterModelList = nullptr;
    Pinwale::BindableObject<System::String*>* Name = nullptr;
    Pinwale::BindableObject<System::String*>* Comment = nullptr;
    Pinwale::BindableObject<FriendRecord*>* Friend = nullptr;
    Model::PlayerProfileResponse* ProfileInfo = nullptr;
};

class OtherMenuStatusCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", OtherMenuStatusCommand, System::Object)
  public:
    explicit OtherMenuStatusCommand(OtherMenuStatusViewModel* model)
        : OtherMenuStatusCommand(managed::NoConstructorTag{}) {
        Ctor(model);
    }
    explicit OtherMenuStatusCommand(managed::NoConstructorTag) {}
    void Ctor(OtherMenuStatusViewModel* model);

    // The own profile into the view model, then done; a failure is the request layer's to report.
    void GetPlayerProfile(System::Action* done);
    // Each sends one friend request answering with the details; on success the relation is replaced and
    // the result popup names the player as held before the action.
    void DoRemoveFriend(FriendRecord* record);
    void DoSendDemand(FriendRecord* record);
    void DoAllowDemand(FriendRecord* record);
    void DoCancelDemand(FriendRecord* record);
    void DoRemoveDemand(FriendRecord* record);

    managed::Ptr<OtherMenuStatusViewModel> viewModel;
    managed::Ptr<Vantor::Common::PopupButton> closePopupButton;

  private:
    Pinwale::Action<System::String*>* Answered(FriendRecord* record, const char* messageKey, const char* captionKey);
};

class PlayCountItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", PlayCountItemView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> countLabel;
    managed::Ref<MorvaEngine::GameObject> thumb;
    void Initialize(int32_t characterId, int32_t count);
};

class CompleteRateItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", CompleteRateItemView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> chapterLabel;
    managed::Ref<UILabel> rateLabel;
    void Initialize(int32_t sectionId, int32_t rate);
    // "-" for 0, yellow markup for 100, else the rate and "%".
    static System::String* RateText(int32_t rate);
};

class PlayerProfileView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", PlayerProfileView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TeamEffectItemPrefabPath = "Menus/OtherMenuStatus/TeamEffectItem";
    static constexpr const char* CompleteRateItemPrefabPath = "Menus/OtherMenuStatus/CompleteRateItem";
    static constexpr int32_t InitialTeamEffect = 1;
    static constexpr int32_t InitialChapter = 3;

    managed::Ref<UILabel> characterCompleteRateLabel;
    managed::Ref<UILabel> maxLevelMembersLabel;
    managed::Ref<UITable> charaTable;
    managed::Ref<UITable> questTable;
    managed::Ref<UITable> baseTable;
    managed::Ref<UIWidget> charaWindow;
    managed::Ref<UIWidget> progressWindowHard;
    managed::Ref<UIWidget> progressWindowNormal;
    managed::Ref<UIWidget> questWindow;
    managed::Ref<MorvaEngine::GameObject> playCountSally;  // its children are the entries' items
    managed::Ref<MorvaEngine::GameObject> playCountLink;
    managed::Ref<UILabel> progressHardChapterLabel;
    managed::Ref<UILabel> progressHardStoryLabel;
    managed::Ref<UILabel> progressNormalChapterLabel;
    managed::Ref<UILabel> progressNormalStoryLabel;
    managed::Ref<UIGrid> completeRateHardGrid;
    managed::Ref<UIGrid> completeRateNormalGrid;
    managed::Ref<UILabel> questClearCountLabel;
    managed::Ref<UISprite> joinLeageIcon;
    managed::Ref<UILabel> joinLeageLabel;
    managed::Ref<UILabel> leagueRankLabel;
    managed::Ref<UILabel> totalVictoriesLabel;
    managed::Ref<UILabel> maxSuccessiveVictoriesLabel;
    managed::Ref<UILabel> totalScoreLabel;
    managed::Ref<UILabel> totalLoginLabel;
    managed::Ref<UILabel> totalCoinLabel;
    managed::Ref<UILabel> totalExpLabel;
    managed::Ref<UILabel> friendCountLabel;
    managed::Ref<UILabel> maxDamageLabel;
    managed::Ref<UILabel> maxComboLabel;
    managed::Ref<UIGrid> teamEffectGrid;

    void Initialize(OtherMenuStatusCommand* command, OtherMenuStatusViewModel* viewModel);
    void DisplayProfileView(Model::PlayerProfileResponse* profile);
    void DisplayTeamEffect(Model::TeamModel* team);
    void ResetPosition();
    void ResizeCharacterWindow(int32_t count);
    void ResizeQuestWindow(int32_t count);
};

class OtherMenuStatusView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", OtherMenuStatusView, MorvaEngine::MonoBehaviour)
  public:
    using Status = OtherMenuStatusViewStatus;
    using PositionList = System::Collections::Generic::List<MorvaEngine::Vector3>;
    using ModelList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    static constexpr const char* ShadowShaderName = "VANTOR/Characters/Character One Light Shadow";

    managed::Ptr<OtherMenuStatusCommand> command;
    managed::Ptr<OtherMenuStatusViewModel> viewModel;
    managed::Ref<MorvaEngine::Transform> charactersContainer;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Camera> camera3d;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> commentLabel;
    managed::Ref<MorvaEngine::GameObject> commentObj;
    managed::Ref<MorvaEngine::GameObject> loginInfo;
    managed::Ref<UILabel> lastLoginDate;
    managed::Ref<UILabel> allowLimit;
    managed::Ref<MorvaEngine::GameObject> medal;
    managed::Ref<UILabel> medalValue;
    managed::Ref<MorvaEngine::GameObject> editNameButton;
    managed::Ref<MorvaEngine::GameObject> editCommentButton;
    managed::Ref<MorvaEngine::GameObject> achievementBtn;
    managed::Ref<UITexture> achievementTexture;
    managed::Ref<MorvaEngine::GameObject> friendIcon;
    managed::Ref<MorvaEngine::GameObject> allowFriendBtn;
    managed::Ref<MorvaEngine::GameObject> cancelFriendBtn;
    managed::Ref<MorvaEngine::GameObject> sendFriendBtn;
    managed::Ref<MorvaEngine::GameObject> clearBtn;
    managed::Ref<MorvaEngine::Transform> bottomLeftAnchor;
    managed::Ref<MorvaEngine::Transform> footer;
    bool isOtherPlayer = false;
    managed::Ptr<FriendRecord> friend_;
    managed::Ptr<Model::PlayerProfileResponse> profileInfo;
    managed::Ptr<Model::TeamModel> teamModel;
    PositionList* charactersBasePosition = nullptr;
    ModelList* characters = nullptr;
    managed::Ptr<System::Action> initCallback;

    // The mode: another player's when opened from the friend list, from a ranking or preparation screen,
    // or with "scene_id" naming the friend list in the parameter.
    static bool DecideOtherPlayerMode();
    // "friend_day", then "friend_hour_ago"; "friend_minute_ago" when both are empty.
    static System::String* FormatLastLoginDate(int64_t seconds);
    static System::String* FormatAllowLimit(int64_t seconds);

    void Initialize(OtherMenuStatusCommand* command, OtherMenuStatusViewModel* viewModel,
                    PlayerProfileView* profileView, System::Action* initCallback);
    void InitCirclePosition();
    void OnChangeCharaModel();
    void OnChangeName(System::String* name);
    void OnChangComment(System::String* comment);
    void OnChangeFriend(FriendRecord* record);
    void LoadCharacters();
    void CreateCharacters();
    void InstantiateCharacter(Model::CharacterModel* character, int32_t index);
    void OnCharacterClicked(Vantor::Common::CharacterMenuController* controller);
    void OnClickFriendButton();
    void OnClickSendDemand();
    void OnClickAllowDemand();
    void OnClickRemoveDemand();
    void OnClickCancelDemand();
    void OnClickEditName();
    void OnClickEditComment();
    void OnClickAchievement();

  private:
    bool InitializeOtherPlayer(PlayerProfileView* profileView);
    void InitializeOwn(PlayerProfileView* profileView);
    void ShowFriendButton(FriendRecord* record);
    void Confirm(const char* messageKey, void (OtherMenuStatusCommand::*action)(FriendRecord*));
};

class OtherMenuStatusScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuStatus", OtherMenuStatusScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<OtherMenuStatusView> view;
    managed::Ref<PlayerProfileView> profileView;
    managed::Ptr<OtherMenuStatusViewModel> viewModel;
    managed::Ptr<OtherMenuStatusCommand> command;

    void Initialize();
    void OnViewInitFinished();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuStatus
