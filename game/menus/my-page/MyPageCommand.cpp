/*
 * Holds the values the home page binds to, fills them, and steps the entry notifications.
 * MyPageCommand asks for the badge counts and starts the caption loads; what comes back is written
 * into the MyPageViewModel it was built with, and the widgets follow through their bindings.
 * NotificationState is a state machine driven by UpdateProcess: a step either names the next state
 * or opens something, parks in Idle and lets a callback name it. The paths meet in OnEnd, which
 * releases the taps the constructor blocked and raises isCharaTap for the page to pick up.
 */
#include "game/menus/my-page/MyPageCommand.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/LoginBonusApi.h"
#include "game/api/PlayerApis.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/login-bonus/LoginBonusChecker.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Menus::MyPage {
namespace {
using LoginBonus::LoginBonusChecker;
using System::String;
using Vantor::Common::Scenes;
using Vantor::Common::User;

// Failures were reported by the request layer.
Vantor::Common::Api::BaseApiRequest::ErrorCallback* Ignored() {
    // An empty callback stands in for null, so the request has something to run on failure while
    // the badges keep their last values.
    return managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [](Vantor::Common::HTTPResponseWrapper*) {});
}
}  // namespace

// --- MyPageViewModel ---

MyPageViewModel::MyPageViewModel()
    : teams(managed::New<TeamList>()),
      positionCount(managed::New<IntValue>(0)),
      presentCount(managed::New<IntValue>(0)),
      missionNotReceiveCount(managed::New<IntValue>(0)),
      friendStockDemandCount(managed::New<IntValue>(0)),
      gachaTexture(managed::New<TextureValue>()),
      questTexture(managed::New<TextureValue>()),
      battleTexture(managed::New<TextureValue>()),
      friendTexture(managed::New<TextureValue>()),
      teamTexture(managed::New<TextureValue>()),
      itemTexture(managed::New<TextureValue>()),
      missionTexture(managed::New<TextureValue>()),
      otherMenuTexture(managed::New<TextureValue>()),
      timeBuffItemExpiredRest(managed::New<TimeValue>(int64_t{0})),
      openingGuerrillaEventIds(managed::New<IdList>()) {}

// Null entries are skipped and an empty list gives null, so a caller must be ready for having no
// main team.
Model::TeamModel* MyPageViewModel::GetMainTeam() {
    for (int32_t i = 0; i < teams->get_Count(); ++i) {
        Model::TeamModel* team = teams->get_Item(i);
        if (team != nullptr && team->get_IsMain()) return team;
    }
    return nullptr;
}

// Compares the text, not the string object, with eight fixed names. They must stay in step with
// MyPageCommand::LocalizeTextureNames: a name listed there but not here would still load and be
// counted, but OnLoaded would find no value to put its picture in.
MyPageViewModel::TextureValue* MyPageViewModel::TextureOf(String* imageName) {
    if (imageName == nullptr) return nullptr;
    const std::u16string_view name = imageName->View();
    if (name == u"text_gacha") return gachaTexture;
    if (name == u"text_quest") return questTexture;
    if (name == u"text_battle") return battleTexture;
    if (name == u"text_friend") return friendTexture;
    if (name == u"text_team") return teamTexture;
    if (name == u"text_item") return itemTexture;
    if (name == u"text_mission") return missionTexture;
    if (name == u"text_other") return otherMenuTexture;
    return nullptr;
}

// --- MyPageCommand ---

MyPageCommand::MyPageCommand(MyPageViewModel* model) : viewModel(model) {}

void MyPageCommand::GetMypageBadgeInfo() {
    MyPageCommand* self = this;
    managed::New<Vantor::Common::Api::MyPageApi>()->GetMyPageInfo(
        managed::NewDelegate<Pinwale::Action<Model::PlayerModel*>>(
            [self](Model::PlayerModel* info) { self->ApplyMyPageInfo(info); }),
        Ignored(), true);
}

// The player is updated first, so whoever reads User's player sees the same numbers as the badges.
// The mission badge is a sum: 2 free and 3 period missions not yet received show as 5. A null
// answer changes nothing.
void MyPageCommand::ApplyMyPageInfo(Model::PlayerModel* info) {
    if (info == nullptr) return;
    Model::PlayerModel* player = User::get_Player();
    if (player != nullptr) {
        player->set_PresentCount(info->get_PresentCount());
        player->set_MissionFreeNotReceiveCount(info->get_MissionFreeNotReceiveCount());
        player->set_MissionPeriodNotReceiveCount(info->get_MissionPeriodNotReceiveCount());
        player->set_FriendStockDemandCount(info->get_FriendStockDemandCount());
    }
    // Without a signed-in player the answer's own counts stand in for it.
    Model::PlayerModel* source = player != nullptr ? player : info;
    viewModel->get_PresentCount()->set_Value(source->get_PresentCount());
    viewModel->get_MissionNotReceiveCount()->set_Value(source->get_MissionFreeNotReceiveCount() +
                                                       source->get_MissionPeriodNotReceiveCount());
    viewModel->get_FriendStockDemandCount()->set_Value(source->get_FriendStockDemandCount());
    // The event ids come straight from the answer, with or without a player, because they are not
    // copied into it. When the answer has no list, Edit still gets a list, an empty one, and not
    // null.
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    if (Model::PlayerModel::IntList* opened = info->get_OpenedGuerrillaQuestEventIds())
        for (int32_t i = 0; i < opened->get_Count(); ++i) ids->Add(opened->get_Item(i));
    viewModel->get_OpeningGuerrillaEventIds()->Edit(ids);
}

// The action is stored before the first load starts, because FinishLoad looks for it in the field.
// A second call while loads are open replaces the stored action and adds to the same count.
void MyPageCommand::StartLoadLocalizeTextures(System::Action* onFinished) {
    finished = onFinished;
    MyPageCommand* self = this;
    for (const char* name : LocalizeTextureNames) {
        String* imageName = String::New(name);
        // Counted before the load starts: a load that answers at once must not empty the count early.
        ++pendingLoads;
        // The lambda keeps the caption's own imageName and ignores the name handed back, since
        // TextureOf only knows the short caption names.
        Vantor::Common::LocalizeImageLoader::LoadAsync(
            imageName,
            managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                [self, imageName](String*, MorvaEngine::Texture2D* texture) { self->OnLoaded(imageName, texture); }));
    }
}

// An empty texture is passed on as it is, and FinishLoad runs even for a name without a value.
// Otherwise the count would stay above zero and the stored action would not run.
void MyPageCommand::OnLoaded(String* name, MorvaEngine::Texture2D* texture) {
    if (MyPageViewModel::TextureValue* value = viewModel->TextureOf(name)) value->set_Value(texture);
    FinishLoad();
}

// The first test keeps the count from going below zero. With loads still open, or with no action
// stored, nothing more happens.
void MyPageCommand::FinishLoad() {
    if (pendingLoads > 0) --pendingLoads;
    if (pendingLoads != 0 || !finished) return;
    System::Action* action = finished.Get();
    // Cleared before the call: the action may start another round of loads, and clearing
    // afterwards would wipe the action that round had stored.
    finished = nullptr;
    action->Invoke();
}

// Counts steps without wrapping them to a number of places: one step right from 0 gives -1, and
// steps left grow without limit. A reader that needs a place index has to reduce the value itself.
void MyPageCommand::RotatePositionLeft() {
    viewModel->get_PositionCount()->set_Value(viewModel->get_PositionCount()->get_Value() + 1);
}

void MyPageCommand::RotatePositionRight() {
    viewModel->get_PositionCount()->set_Value(viewModel->get_PositionCount()->get_Value() - 1);
}

// --- NotificationState ---

NotificationState::NotificationState(MyPageScene* scene)
    : myPage(scene),
      loginBonusChecker(managed::New<LoginBonusChecker>()),
      newsChecker(managed::New<LoginBonus::NewsChecker>()),
      state(State::NewsRequest) {
    // OnEnd takes this block away again. In the tutorial, where the page does not call
    // UpdateProcess, MyPageScene::InitializeTutorial does it instead.
    if (myPage) myPage->ProtectAllTap(true);
}

// A call runs one step at most, so steps with nothing to show still take a call each. Without news
// and without a bonus to request, the way is NewsRequest, LoginBonusRequest, End, and Idle after
// the third call.
void NotificationState::UpdateProcess() {
    switch (state) {
        case State::Idle:
            return;
        case State::NewsRequest:
            return OnNewsRequest();
        case State::LoginBonusRequest:
            return OnLoginBonusRequest();
        case State::LoginBonusCheckBeginner:
            return OnLoginBonusCheckBeginner();
        case State::LoginBonusCheckNormal:
            return OnLoginBonusCheckNormal();
        case State::FirstEncouragementTheater:
            return OnFirstEncouragementTheater();
        case State::End:
            return OnEnd();
    }
}

void NotificationState::OnNewsRequest() {
    if (!newsChecker->IsNeedShow()) {
        state = State::LoginBonusRequest;
        return;
    }
    NotificationState* self = this;
    LoginBonus::NewsChecker* news = newsChecker.Get();
    // Both callbacks are set before the view opens, because the close callback is what leads the
    // sequence out of Idle.
    Vantor::Common::WebViewPopup* popup = Vantor::Common::WebViewPopup::get_Instance();
    // A page that moved the player to another screen ends the sequence; a closed page goes on.
    popup->CloseCallback = managed::NewDelegate<Vantor::Common::WebViewPopup::BoolAction>(
        [self](bool movedAway) { self->state = movedAway ? State::End : State::LoginBonusRequest; });
    // The box works in reverse: ticking it stores the visibility as false, clearing it stores
    // true.
    popup->CheckBoxCallback = managed::NewDelegate<Vantor::Common::WebViewPopup::BoolAction>(
        [news](bool checked) { news->set_PrefsVisibility(!checked); });
    // Zero stands for no particular news item, and the general news view opens instead.
    const int32_t landingNewsId = User::get_LandingNewsId();
    if (landingNewsId != 0)
        popup->OpenNewsViewWithCheckBox(landingNewsId);
    else
        popup->OpenNewsWithCheckBox();
    state = State::Idle;
}

// A null response and the error callback both go to End. The calendars and the theater are then
// skipped, but OnEnd still runs and the taps are released.
void NotificationState::OnLoginBonusRequest() {
    if (!loginBonusChecker->IsNeedRequest()) {
        state = State::End;
        return;
    }
    NotificationState* self = this;
    managed::New<Vantor::Common::Api::LoginBonusApi>()->Receive(
        managed::NewDelegate<Pinwale::Action<Model::LoginBonusReceiveResponse*>>(
            [self](Model::LoginBonusReceiveResponse* response) {
                if (response == nullptr) {
                    self->state = State::End;
                    return;
                }
                // Stored before the state changes, because the check steps read the two days on
                // later calls. The present count waits here until OnEnd.
                self->normalLoginDay = response->get_NormalLoginDay();
                self->beginnerLoginDay = response->get_BeginnerLoginDay();
                self->playerPresentCount = response->get_PlayerPresentCount();
                self->state = State::LoginBonusCheckBeginner;
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper*) { self->state = State::End; }));
    state = State::Idle;
}

// The day number travels to the calendar scene in its parameter, and the scene's callback goes on
// to the normal calendar. A player who is due both therefore sees the beginner one first.
void NotificationState::OnLoginBonusCheckBeginner() {
    if (!loginBonusChecker->IsNeedShow(LoginBonusChecker::BonusType::Beginner, beginnerLoginDay)) {
        state = State::LoginBonusCheckNormal;
        return;
    }
    loginBonusChecker->SetPrefsLastReceiveDate();
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::LoginBonusBeginner);
    parameter->Set(MORVA_LITERAL("beginner_login_day"), beginnerLoginDay);
    NotificationState* self = this;
    scenes->NextScene(Scenes::LoginBonusBeginner, parameter,
                      managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>(
                          [self](Model::SceneParameter*) { self->state = State::LoginBonusCheckNormal; }),
                      true);
    state = State::Idle;
}

// Works like the beginner step, except that both ways out lead to the first day's theater.
void NotificationState::OnLoginBonusCheckNormal() {
    if (!loginBonusChecker->IsNeedShow(LoginBonusChecker::BonusType::Normal, normalLoginDay)) {
        state = State::FirstEncouragementTheater;
        return;
    }
    loginBonusChecker->SetPrefsLastReceiveDate();
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::LoginBonusNormal);
    parameter->Set(MORVA_LITERAL("normal_login_day"), normalLoginDay);
    NotificationState* self = this;
    scenes->NextScene(Scenes::LoginBonusNormal, parameter,
                      managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>(
                          [self](Model::SceneParameter*) { self->state = State::FirstEncouragementTheater; }),
                      true);
    state = State::Idle;
}

// Only beginner day 1 has this theater; a day of 2, for example, goes straight to End. The page is
// looked up afresh instead of through myPage, which ForgetPage may have cleared by now.
void NotificationState::OnFirstEncouragementTheater() {
    if (beginnerLoginDay != 1) {
        state = State::End;
        return;
    }
    MyPageScene* scene = nullptr;
    if (MorvaEngine::GameObject* controller = MorvaEngine::GameObject::Find(MORVA_LITERAL("/Controller")))
        scene = controller->GetComponent<MyPageScene>();
    if (scene == nullptr) {
        // No home page to play it on: the sequence still ends, so the taps are released.
        state = State::End;
        return;
    }
    NotificationState* self = this;
    scene->PlayFirstEncouragementTheater(managed::NewDelegate<System::Action>([self] { self->state = State::End; }));
    state = State::Idle;
}

void NotificationState::OnEnd() {
    if (myPage) myPage->ProtectAllTap(false);
    // Zero is also the starting value when no bonus was received, so it must not overwrite the
    // player's count; a received 7 does. The count is written before the header badge is
    // refreshed, so that the refresh can find the new number.
    if (Model::PlayerModel* player = User::get_Player(); player != nullptr && playerPresentCount > 0)
        player->set_PresentCount(playerPresentCount);
    Menus::Common::MenuHeaderManager::get_Instance()->UpdatePresentBoxBadge();
    state = State::Idle;
    // The signal for MyPageScene::OnUpdate, which makes the characters tappable and lowers the
    // flag again. The state stays Idle with no callback outstanding, so the sequence is over.
    isCharaTap = true;
}

}  // namespace Vantor::Menus::MyPage

MORVA_BIND(Vantor::Menus::MyPage::MyPageViewModel) {
    MORVA_METHOD(GetMainTeam);
    MORVA_GETTER(Teams);
    MORVA_GETTER(PositionCount);
    MORVA_GETTER(PresentCount);
    MORVA_GETTER(MissionNotReceiveCount);
    MORVA_GETTER(FriendStockDemandCount);
    MORVA_GETTER(GachaTexture);
    MORVA_GETTER(QuestTexture);
    MORVA_GETTER(BattleTexture);
    MORVA_GETTER(FriendTexture);
    MORVA_GETTER(TeamTexture);
    MORVA_GETTER(ItemTexture);
    MORVA_GETTER(MissionTexture);
    MORVA_GETTER(OtherMenuTexture);
    MORVA_GETTER(TimeBuffItemExpiredRest);
    MORVA_GETTER(OpeningGuerrillaEventIds);
}

MORVA_BIND(Vantor::Menus::MyPage::MyPageCommand) {
    MORVA_METHOD(GetMypageBadgeInfo);
    MORVA_METHOD(StartLoadLocalizeTextures);
    MORVA_METHOD(RotatePositionLeft);
    MORVA_METHOD(RotatePositionRight);
}

MORVA_BIND(Vantor::Menus::MyPage::NotificationState) {
    MORVA_METHOD(UpdateProcess);
    MORVA_PROPERTY(IsCharaTap);
}
