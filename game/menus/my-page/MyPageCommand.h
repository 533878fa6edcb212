#pragma once
// The home page's model and logic: the bindable values it shows (badges, localized captions, the time
// buff's remaining time, the opened limited-time events), the command that fills them from "mypage/index"
// and the localized images, and the sequence that runs the entry notifications (news, the day's login
// bonus, its two calendars, the first day's theater) before the page's taps are released.
#include <cstdint>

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
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class PlayerModel;
class TeamModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::LoginBonus {
class LoginBonusChecker;
class NewsChecker;
}  // namespace Vantor::Menus::LoginBonus

namespace Vantor::Menus::MyPage {

class MyPageScene;

class MyPageViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.MyPage", MyPageViewModel, System::Object)
  public:
    using IntValue = Pinwale::BindableObject<int32_t>;
    using TextureValue = Pinwale::BindableObject<MorvaEngine::Texture2D*>;
    // The remaining time as ticks: the class library's time span is a plain value, not a managed one.
    using TimeValue = Pinwale::BindableObject<int64_t>;
    using TeamList = Pinwale::BindableList<Model::TeamModel*>;
    using IdList = Pinwale::BindableList<int32_t>;

    MyPageViewModel();

    // The first team marked main, or null.
    Model::TeamModel* GetMainTeam();
    // The value of a caption's image name ("text_gacha" …), or null.
    TextureValue* TextureOf(System::String* imageName);

    TeamList* get_Teams() const { return teams; }
    IntValue* get_PositionCount() const { return positionCount; }
    IntValue* get_PresentCount() const { return presentCount; }
    IntValue* get_MissionNotReceiveCount() const { return missionNotReceiveCount; }
    IntValue* get_FriendStockDemandCount() const { return friendStockDemandCount; }
    TextureValue* get_GachaTexture() const { return gachaTexture; }
    TextureValue* get_QuestTexture() const { return questTexture; }
    TextureValue* get_BattleTexture() const { return battleTexture; }
    TextureValue* get_FriendTexture() const { return friendTexture; }
    TextureValue* get_TeamTexture() const { return teamTexture; }
    TextureValue* get_ItemTexture() const { return itemTexture; }
    TextureValue* get_MissionTexture() const { return missionTexture; }
    TextureValue* get_OtherMenuTexture() const { return otherMenuTexture; }
    TimeValue* get_TimeBuffItemExpiredRest() const { return timeBuffItemExpiredRest; }
    IdList* get_OpeningGuerrillaEventIds() const { return openingGuerrillaEventIds; }

  private:
    TeamList* teams = nullptr;
    IntValue* positionCount = nullptr;
    IntValue* presentCount = nullptr;
    IntValue* missionNotReceiveCount = nullptr;
    IntValue* friendStockDemandCount = nullptr;
    TextureValue* gachaTexture = nullptr;
    TextureValue* questTexture = nullptr;
    TextureValue* battleTexture = nullptr;
    TextureValue* friendTexture = nullptr;
    TextureValue* teamTexture = nullptr;
    TextureValue* itemTexture = nullptr;
    TextureValue* missionTexture = nullptr;
    TextureValue* otherMenuTexture = nullptr;
    TimeValue* timeBuffItemExpiredRest = nullptr;
    IdList* openingGuerrillaEventIds = nullptr;
};

class MyPageCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.MyPage", MyPageCommand, System::Object)
  public:
    // The captions in the order their loads start.
    static constexpr const char* LocalizeTextureNames[] = {"text_item",  "text_friend", "text_gacha", "text_mission",
                                                           "text_other", "text_quest",  "text_team",  "text_battle"};

    explicit MyPageCommand(MyPageViewModel* viewModel);
    explicit MyPageCommand(managed::NoConstructorTag) {}

    // "mypage/index"; failures were reported by the request layer and change nothing.
    void GetMypageBadgeInfo();
    // The answer's counts into the current player, then the player's into the view model.
    void ApplyMyPageInfo(Model::PlayerModel* info);
    // Each of the eight captions; `finished` runs once, after the last has arrived (a failed load counts
    // as arrived, its texture empty).
    void StartLoadLocalizeTextures(System::Action* finished);
    void RotatePositionLeft();
    void RotatePositionRight();
    // Loads started and not yet arrived.
    int32_t get_PendingLoads() const { return pendingLoads; }

  private:
    void OnLoaded(System::String* name, MorvaEngine::Texture2D* texture);
    void FinishLoad();

    managed::Ptr<MyPageViewModel> viewModel;
    int32_t pendingLoads = 0;
    managed::Ptr<System::Action> finished;
};

class NotificationState : public System::Object {
    MORVA_CLASS("Vantor.Menus.MyPage", NotificationState, System::Object)
  public:
    enum class State : int32_t {
        Idle = 0,
        NewsRequest = 1,
        LoginBonusRequest = 2,
        LoginBonusCheckBeginner = 3,
        LoginBonusCheckNormal = 4,
        FirstEncouragementTheater = 5,
        End = 6,
    };

    // Blocks the page's taps at once; the sequence starts at the news.
    explicit NotificationState(MyPageScene* myPage);
    explicit NotificationState(managed::NoConstructorTag) {}

    // One step of the current state; the scene calls it once per frame outside the tutorial. A step that
    // waits for something parks in Idle and its completion picks the next state.
    void UpdateProcess();

    bool get_IsCharaTap() const { return isCharaTap; }
    void set_IsCharaTap(bool value) { isCharaTap = value; }
    State get_State() const { return state; }
    int32_t get_NormalLoginDay() const { return normalLoginDay; }
    int32_t get_BeginnerLoginDay() const { return beginnerLoginDay; }
    int32_t get_PlayerPresentCount() const { return playerPresentCount; }
    // The page is gone: the sequence lets go of it. The web view's close callback keeps the sequence for every later
    // page it opens, and through the page it held the whole old home page (its views, models and sprites).
    void ForgetPage() { myPage = nullptr; }

  private:
    void OnNewsRequest();
    void OnLoginBonusRequest();
    void OnLoginBonusCheckBeginner();
    void OnLoginBonusCheckNormal();
    void OnFirstEncouragementTheater();
    void OnEnd();

    managed::Ref<MyPageScene> myPage;
    managed::Ptr<LoginBonus::LoginBonusChecker> loginBonusChecker;
    managed::Ptr<LoginBonus::NewsChecker> newsChecker;
    State state = State::Idle;
    int32_t normalLoginDay = 0;
    int32_t beginnerLoginDay = 0;
    int32_t playerPresentCount = 0;
    bool isCharaTap = false;
};
MORVA_ENUM_NAMED("Vantor.Menus.MyPage", NotificationState::State, "NotificationState/State", Idle, NewsRequest,
                 LoginBonusRequest, LoginBonusCheckBeginner, LoginBonusCheckNormal, FirstEncouragementTheater, End)

}  // namespace Vantor::Menus::MyPage
