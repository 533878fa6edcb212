/*
 * Runs the title screen's start-up as a queue of steps, then hands over to the home page, a
 * resumed battle or the tutorial. The scene builds the command in Awake, starts it from its
 * initialisation task and passes taps on to it. Execute fills the queue and Next takes one step at
 * a time; a step must call Next when it is done, or the start-up stands still. Wait leaves that
 * call to the player's tap. CheckMaster and CheckAsset append steps while the queue runs, and a
 * failure opens a popup leading back to the intro scene.
 */
#include "game/menus/title/TitleScene.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "framework/network/HTTPService.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/api/FriendApis.h"
#include "game/api/JsonReader.h"
#include "game/common/Ad.h"
#include "game/common/CommonPopup.h"
#include "game/common/Config.h"
#include "game/common/DevelopmentBuild.h"
#include "game/common/Game.h"
#include "game/common/GameAccountManager.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/Loading.h"
#include "game/common/MissionManager.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleThread.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/User.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/title/Download.h"
#include "game/menus/title/TitleCommands.h"
#include "game/model/InvitationModels.h"
#include "game/model/PlayerAuthorization.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/SoundBankInfo.h"
#include "platform/ios/CrashReports.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/panels/UIWarmUp.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Menus::Title {
namespace {
using Common::SceneManager;
using Common::Scenes;
using Initialize::InitializeFailureMessage;
using Prefs = Common::PlayerPrefsManager;
using System::String;

// Frames the title stands still, with nothing of its own left to warm up, before it draws the home page's shader.
constexpr int32_t kStillFramesBeforeHomeWarmUp = 30;

String* Key(const char* key) { return String::New(key); }

// False until an acceptance is stored, so a new installation counts as not having accepted.
bool HasUserPolicy() { return Prefs::GetBool(Key(Prefs::PrefsUserPolicy), false); }

void MoveTo(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }

// Null for a missing or destroyed object as well as for one without a label, so callers test only
// the result.
UILabel* LabelIn(MorvaEngine::GameObject* object) {
    return managed::IsAlive(object) ? object->GetComponentInChildren<UILabel>() : nullptr;
}
}  // namespace

// --- views ----------------------------------------------------------------------------------------------

void PlayerIdView::Initialize() {
    // Called again through UpdatePlayerId once the player's data have arrived, since a new
    // installation may have no stored id when the title first appears. Without a stored id the
    // label keeps the text it has.
    if (!playerIdLabel) return;
    if (Prefs::HasKey(Key(Prefs::PrefsUserId))) {
        const int32_t id = Prefs::GetInt(Key(Prefs::PrefsUserId), 0);
        playerIdLabel->set_text(String::New("ID:" + Utils::StringUtils::FormatPlayerId(id)->ToUTF8()));
    }
    // A development path is appended to whatever the label shows by now, giving "ID:<id>(<path>)".
    // It therefore has to come after the id is written, which replaces the whole text.
    String* path = Common::Config::get_XDevelopmentPath();
    if (!String::IsNullOrEmpty(path)) {
        String* now = playerIdLabel->get_text();
        playerIdLabel->set_text(
            String::New((now != nullptr ? now->ToUTF8() : std::string()) + "(" + path->ToUTF8() + ")"));
    }
}

void VersionNoView::Awake() {
    if (UILabel* label = GetComponent<UILabel>())
        label->set_text(String::New("v" + Pinwale::Platform::GetBundleVersion()->ToUTF8()));
}

// The start prompt stays hidden until Wait calls ShowStart; showing it earlier would invite taps
// that OnClickBackground ignores.
void TitleView::Awake() {
    if (gameStart) gameStart->SetActive(false);
}

void TitleView::ShowStart() {
    for (MorvaEngine::GameObject* shown : {gameStart.Get(), dataLink.Get(), dataRecovery.Get()})
        if (managed::IsAlive(shown)) shown->SetActive(true);
    // The Japanese fallback stands in when the lookup gives null or an empty text, so the two
    // buttons are not left blank.
    auto text = [](const char* key, const char* fallback) {
        String* message = I18n::GetMessage(key);
        return String::IsNullOrEmpty(message) ? String::New(fallback) : message;
    };
    if (UILabel* link = LabelIn(dataLink.Get())) link->set_text(text("ui_datalink", "データ連携"));
    if (UILabel* recovery = LabelIn(dataRecovery.Get())) recovery->set_text(text("ui_datarecovery", "データ修復"));
}

void TitleView::UpdatePlayerId() {
    if (playerIdView) playerIdView->Initialize();
}

// --- the command ----------------------------------------------------------------------------------------

TitleCommand* TitleCommand::Create(TitleView* view, DownloadView* download, String* key) {
    auto* object = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("TitleCommand"));
    auto* command = object->AddComponent<TitleCommand>();
    command->titleView = view;
    command->downloadView = download;
    command->publicKey = key;
    command->isReady = false;
    return command;
}

// Adds a step at the end of the queue. processes and stepNames are parallel lists: entry n of one
// names entry n of the other, so a step must be added through here and removed from both together.
void TitleCommand::Enqueue(StepMethod step, const char* name) {
    if (!processes) processes = managed::New<StepQueue>();
    processes->Enqueue(managed::NewDelegate<System::Action>(this, step));
    stepNames.emplace_back(name);
}

// Takes the method and its name from one token, so the two cannot drift apart. It expands to a
// plain Enqueue call, which is why lambdas can write it after self->.
#define VANTOR_TITLE_STEP(name) Enqueue(&TitleCommand::name, #name)

// Starts afresh on each call: the old queue and its names are dropped before the steps are added.
// Nothing runs inside Execute itself, as Next only posts the first step.
void TitleCommand::Execute() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::Title);
    const bool tutorialEnd = parameter != nullptr && parameter->Get<bool>("isTutorialEnd", false);
    // The flag is used up here, so a later visit to the title with the same parameter takes the
    // normal path. TitleScene keeps its own copy from Awake because it still needs the answer
    // after this call.
    if (parameter != nullptr) parameter->Remove(Key("isTutorialEnd"));
    processes = managed::New<StepQueue>();
    stepNames.clear();
    // Coming back from the tutorial there is no Wait: the steps run through without a tap and the
    // emptied queue leads straight to GameStart. The master data are downloaded without
    // CheckMaster, so Login must come first to supply them.
    if (tutorialEnd) {
        VANTOR_TITLE_STEP(Login);
        VANTOR_TITLE_STEP(UpdateMaster);
        VANTOR_TITLE_STEP(DBCache);
        VANTOR_TITLE_STEP(Init);
        VANTOR_TITLE_STEP(ConnectChat);
        VANTOR_TITLE_STEP(CheckAsset);
    } else {
        // Only the first half of the normal start-up. CheckMaster appends the rest once it knows
        // whether the master data need an update. CreateUser precedes Login because a login needs
        // an account.
        VANTOR_TITLE_STEP(DBCache);
        VANTOR_TITLE_STEP(OptionSettings);
        VANTOR_TITLE_STEP(CreateUser);
        VANTOR_TITLE_STEP(InitClientPlugin);
        VANTOR_TITLE_STEP(Login);
        VANTOR_TITLE_STEP(ResumeBillingService);
        VANTOR_TITLE_STEP(CheckMaster);
        VANTOR_TITLE_STEP(SendAdEvent);
    }
    Next(true, nullptr);
}

// The one way forward for all steps. A failure leaves the queue untouched and starts nothing more;
// an empty queue means the start-up is complete. A second call from the same step would start two
// steps side by side, so each path through a step must reach Next just once.
void TitleCommand::Next(bool ok, FailureMessage* message) {
    if (!ok) {
        ShowRetryPopup(message);
        return;
    }
    if (!processes || processes->Count() == 0) {
        GameStart();
        return;
    }
    // Both lists give up their head together, so stepNames then begins with the first step still
    // waiting.
    System::Action* step = processes->Dequeue();
    stepNames.pop_front();
    // From SimpleThread's next delivery: never inside the stack of the step that called Next.
    Common::SimpleThread::Call(nullptr, step);
}

// For work that cannot fail: its completion always counts as success. Steps that can fail pass
// NextCallback instead, which forwards the result and message unchanged.
System::Action* TitleCommand::NextAction() {
    TitleCommand* self = this;
    return managed::NewDelegate<System::Action>([self] { self->Next(true, nullptr); });
}

Pinwale::Action<bool, InitializeFailureMessage*>* TitleCommand::NextCallback() {
    TitleCommand* self = this;
    return managed::NewDelegate<Pinwale::Action<bool, InitializeFailureMessage*>>(
        [self](bool ok, InitializeFailureMessage* message) { self->Next(ok, message); });
}

// Retry does not repeat the failed step. It goes back to the intro scene, from where the title and
// its queue are built anew. A null message, or one without text, gives a popup with an empty body.
void TitleCommand::ShowRetryPopup(FailureMessage* message) {
    String* text = message != nullptr && message->get_Message() != nullptr ? message->get_Message() : String::Empty();
    auto* retry = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_request_retry"), managed::NewDelegate<System::Action>([] {
            Common::CommonPopup::get_Instance()->Close();
            SceneManager::get_Instance()->NextScene(Scenes::Intro, nullptr, nullptr, false);
        }),
        Common::ButtonSoundType::Default);
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_error"), text, retry, true);
}

// Parks the queue: this step does not call Next, so what stands behind it waits for
// ClickStartGame. isReady is what lets a tap through to that method.
void TitleCommand::Wait() {
    isReady = true;
    if (titleView) titleView->ShowStart();
}

void TitleCommand::ClickStartGame() {
    // Cleared before anything else, so a second tap is ignored while the next step or the policy
    // popup is on its way. Only Wait sets it again.
    isReady = false;
    if (HasUserPolicy()) {
        // The start sound plays here when more steps follow or no quest is saved. With an empty
        // queue and a saved quest, GameStart is about to ask about resuming, and the sound is left
        // to the button chosen there.
        const bool queued = processes && processes->Count() > 0;
        if (queued || !Prefs::HasKey(Key(Prefs::PrefsQuestSceneParam)))
            Common::SoundManager::get_Instance()->PlaySeGameStart();
        Next(true, nullptr);
        return;
    }
    // Without an accepted policy the queue stays where it is. The popup ends in
    // OnCompleteUserPolicy, which makes the title ready again, so the player has to tap once more
    // to go on.
    TitleCommand* self = this;
    SceneManager::get_Instance()->NextScene(
        Scenes::UserPolicyPopup, nullptr,
        managed::NewDelegate<SceneManager::ParameterAction>(
            [self](Model::SceneParameter* parameter) { self->OnCompleteUserPolicy(parameter); }),
        false);
}

void TitleCommand::OnCompleteUserPolicy(Model::SceneParameter*) {
    // InitClientPlugin skipped the client while the policy was not accepted, so an acceptance
    // makes up for it here. A refusal leaves the client alone, and the next tap opens the popup
    // again.
    if (HasUserPolicy()) {
        if (Common::Plugin::VantorClientObject* client = Common::Game::get_VantorClientObject()) client->Initialize();
    }
    Wait();
}

// Reached from Next when the queue is empty. A running tutorial takes over first; otherwise a
// saved quest leads to the resume question, and without one the home page opens.
void TitleCommand::GameStart() {
    Managers::TutorialManager* tutorial = Managers::TutorialManager::get_Instance();
    if (tutorial->get_IsTutorial()) {
        tutorial->EndInitialize();
        return;
    }
    if (!Prefs::HasKey(Key(Prefs::PrefsQuestSceneParam))) {
        Common::Game::RemoveQuestResumeData(true);
        MoveTo(Scenes::MyPage);
        return;
    }
    TitleCommand* self = this;
    auto startSound = [self] {
        // An active download view means steps ran after the tap, and ClickStartGame has already
        // played the sound for them. The command is checked for being alive because the button
        // runs later, when the title may be gone.
        const bool downloading =
            managed::IsAlive(self) && self->downloadView && self->downloadView->get_gameObject()->get_activeSelf();
        if (!downloading) Common::SoundManager::get_Instance()->PlaySeGameStart();
    };
    // Both buttons carry no sound of their own, since startSound plays the game's start sound in
    // its place. Declining throws the saved quest away for good, so the question does not come
    // back at the next start.
    auto* no =
        managed::New<Common::PopupButton>(I18n::GetMessage("ui_no"), managed::NewDelegate<System::Action>([startSound] {
                                              startSound();
                                              Common::Game::RemoveQuestResumeData(true);
                                              MoveTo(Scenes::MyPage);
                                              Common::CommonPopup::get_Instance()->Close();
                                          }),
                                          Common::ButtonSoundType::None);
    auto* yes = managed::New<Common::PopupButton>(I18n::GetMessage("ui_yes"),
                                                  managed::NewDelegate<System::Action>([startSound] {
                                                      startSound();
                                                      ResumeQuest();
                                                      Common::CommonPopup::get_Instance()->Close();
                                                  }),
                                                  Common::ButtonSoundType::None);
    Common::CommonPopup::get_Instance()->Open(String::Empty(), I18n::GetMessage("ui_title_quest_resume"), no, yes, true,
                                              false);
}

// Copies one value of the saved interface data into a scene parameter, converted to the type the
// reader expects. False means the target was not changed: the data are no JSON object, the key is
// missing or null, or the value does not convert.
bool TitleCommand::SetSceneParameter(System::Object* uiParams, Model::SceneParameter* target, String* key,
                                     System::Type* type) {
    auto* values = managed::As<managed::json::JsonObject*>(uiParams);
    if (values == nullptr || target == nullptr || key == nullptr) return false;
    System::Object* value = nullptr;
    if (!values->TryGetValue(key, &value) || value == nullptr) return false;
    if (type == managed::TypeOf<String>()) {
        auto* text = managed::As<String*>(value);
        // A value that is no text is taken in its printed form, so a number 3 arrives as "3" and
        // does not fail the resume.
        target->Set<String*>(key, text != nullptr ? text : value->ToString());
        return true;
    }
    if (type == managed::TypeOf<bool>()) {
        if (managed::Is<bool>(value)) {
            target->Set<bool>(key, managed::Unbox<bool>(value));
            return true;
        }
        // Only four spellings count, and the first letter then decides: "True" gives true, "false"
        // gives false. Others, such as "TRUE" or "1", are refused rather than read as false.
        if (auto* text = managed::As<String*>(value)) {
            const std::string t = text->ToUTF8();
            if (t == "True" || t == "true" || t == "False" || t == "false") {
                target->Set<bool>(key, t[0] == 'T' || t[0] == 't');
                return true;
            }
            return false;
        }
        // A whole number follows the usual rule: 0 is false, anything else true, so both 1 and 2
        // set the flag. A fractional number falls through and is refused.
        if (managed::Is<int64_t>(value)) {
            target->Set<bool>(key, managed::Unbox<int64_t>(value) != 0);
            return true;
        }
        return false;
    }
    return false;
}

// Turns the two saved texts into the battle response and the stage selection's parameter, or gives
// null if anything is amiss. stageSelect may be partly filled by then, so the caller must drop it
// on null.
Model::QuestBattlePlayResponse* TitleCommand::ParseResumeData(String* param, String* uiParam,
                                                              Model::SceneParameter* stageSelect) {
    Model::QuestBattlePlayResponse* response = nullptr;
    // Set only by the last line of the guarded block. An exception on the way leaves it false, so
    // a response read before the interface data failed is not handed out.
    bool complete = false;
    managed::CatchManaged([&] {
        response = Model::QuestBattlePlayResponse::CreateFromJson(managed::New<Common::Api::JsonReader>(param));
        System::Object* ui = managed::json::Parse(uiParam);
        static const char* const kTexts[] = {"quest_title",         "stage_mission1_text",
                                             "stage_mission2_text", "stage_mission3_text",
                                             "quest_progression",   "quest_stage_element_sprite_name"};
        static const char* const kFlags[] = {"stage_mission1_clear_flg", "stage_mission2_clear_flg",
                                             "stage_mission3_clear_flg"};
        bool all = true;
        // Once one key fails, `all` short-circuits and the remaining keys are not tried. All six
        // texts and three flags are required; one missing flag alone refuses the resume.
        for (const char* key : kTexts)
            all = all && SetSceneParameter(ui, stageSelect, Key(key), managed::TypeOf<String>());
        for (const char* key : kFlags)
            all = all && SetSceneParameter(ui, stageSelect, Key(key), managed::TypeOf<bool>());
        complete = all;
    });
    return complete ? response : nullptr;
}

// Rebuilds the scene parameters of an interrupted quest and goes straight into the battle. It uses
// no member of the command, which lets the popup's button call it without a live title.
void TitleCommand::ResumeQuest() {
    // The three values are read before the call below removes saved data; swapping the order could
    // leave nothing to read.
    String* questType = Prefs::GetString(Key(Prefs::PrefsQuestSceneQuestType), String::Empty());
    String* param = Prefs::GetBinaryString(Key(Prefs::PrefsQuestSceneParam), String::Empty());
    String* uiParam = Prefs::GetBinaryString(Key(Prefs::PrefsQuestSceneUIParam), String::Empty());
    // Read once: a run stopped again before the battle saves them anew.
    Common::Game::RemoveQuestResumeData(false);
    auto nothingToResume = [] {
        Common::Game::RemoveQuestResumeData(true);
        MoveTo(Scenes::MyPage);
    };
    if (String::IsNullOrEmpty(questType) || String::IsNullOrEmpty(param) || String::IsNullOrEmpty(uiParam)) {
        nothingToResume();
        return;
    }
    // Saved texts that do not parse, or interface values that are no object or lack a key, are nothing to
    // resume: the resume data go and the home page opens.
    auto* stageSelect = managed::New<Model::SceneParameter>(Scenes::QuestStageSelect);
    Model::QuestBattlePlayResponse* response = ParseResumeData(param, uiParam, stageSelect);
    if (response == nullptr) {
        nothingToResume();
        return;
    }
    // The player and battle values come from the saved response, not from this run's login, so the
    // battle continues with the figures it was started with.
    Common::User::UpdatePlayer(response->get_Player());
    Common::User::set_CanUseExCount(response->get_CanUseExCount());
    Common::User::set_PlayerAttackDamageRate(response->get_PlayerAttackDamageRate());
    Common::User::set_EnemyAttackDamageRate(response->get_EnemyAttackDamageRate());
    stageSelect->Set<String*>("quest_type", questType);
    // Both parameters are stored before the move. The battle scene is the one entered now; the
    // stage selection's parameter lies ready for when that screen opens.
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, stageSelect);
    SceneManager::get_Instance()->StoreParameter(
        Scenes::QuestBattle,
        Menus::QuestStageSelect::Prepare::QuestStageSelectPrepareCommand::GenerateSceneParameter(response, questType));
    MoveTo(Scenes::QuestBattle);
}

// --- the steps ------------------------------------------------------------------------------------------

void TitleCommand::DBCache() {
    Common::SimpleThread::Call(
        managed::NewDelegate<System::Action>([] {
            Model::Orvels::BaseMasterData::ClearCache();
            Common::MissionManager::Cache();
            Common::SoundManager::SetSoundBankInfoList(Model::SoundBankInfo::CreateSoundBankInfoList());
            Model::Orvels::MDictionary::Cache();
            Model::Orvels::MConstant::Cache();
        }),
        NextAction());
}

void TitleCommand::OptionSettings() {
    // The option counts as off when the player has never stored it.
    MorvaEngine::Screen::set_sleepTimeout(Prefs::GetBool(Key(Prefs::PrefsOptionStopSleepMode), false) ? -1 : -2);
    Next(true, nullptr);
}

// True when the device must sign up: there is no common key, or the key had to be given up. False
// means key and device id are both there, and CreateUser goes straight on to the login.
bool TitleCommand::PrepareSignUp() {
    if (!Pinwale::Accounts::CommonKey::Exists(String::Empty())) return true;
    if (Model::PlayerAuthorization::get_AuthorizedDeviceId() != nullptr) return false;
    // A common key with no device id beside it, in the preferences or the key store: no login can name that account
    // again, so the device signs up afresh. The old key goes first, so a kill during the sign-up leaves a plain new
    // installation rather than a new device id under the old key.
    Pinwale::Logger::Get("Vantor.Menus.Title.TitleCommand")
        ->Warn(MORVA_LITERAL("the stored account has no device id; a new account is made"));
    Pinwale::Accounts::CommonKey::Delete(String::Empty(), true);
    return true;
}

void TitleCommand::CreateUser() {
    if (!PrepareSignUp()) {
        Next(true, nullptr);
        return;
    }
    AuthenticationCommand::CreateUser(publicKey.Get(), NextCallback());
}

void TitleCommand::InitClientPlugin() {
    Common::Plugin::VantorClientObject* client = Common::Game::get_VantorClientObject();
    // Starting the client needs an accepted policy. On a new installation this does nothing, and
    // OnCompleteUserPolicy starts it after the popup. The IsInitialized test keeps a return to the
    // title from starting it twice.
    if (HasUserPolicy() && client != nullptr && !client->get_IsInitialized()) {
        client->Initialize();
        client->CancelLocalNotification(1);
    }
    Next(true, nullptr);
}

void TitleCommand::Login() {
    // Kept in a field because CheckMaster and UpdateMaster later read the master data from its
    // answer. Both therefore have to stand behind Login in the queue.
    loginCommand = managed::New<LoginCommand>(titleView.Get());
    loginCommand->Login(publicKey.Get(), NextCallback());
}

void TitleCommand::ResumeBillingService() {
    // The first read initialises the billing service with the default steps; the store then reports the
    // purchases an earlier run left open, and those whose delivery failed in this run are offered again.
    Menus::GoldShop::DefaultPurchaseCommands::get_OnApplication()->Resume();
    // The queue does not wait for the purchases; Resume only sets them going.
    Next(true, nullptr);
}

// Decides the second half of the start-up. A login that brought no master data ends in the retry
// popup, since there is nothing to compare with.
void TitleCommand::CheckMaster() {
    Database::MasterData* master = loginCommand ? loginCommand->get_masterData() : nullptr;
    if (master == nullptr) {
        Next(false, managed::New<InitializeFailureMessage>(MORVA_LITERAL("login error: no master data")));
        return;
    }
    TitleCommand* self = this;
    // SendAdEvent is still queued when the answer comes, so it runs before the steps appended
    // below.
    Database::MasterSqliteService::CheckUpdate(master,
                                               managed::NewDelegate<Database::MasterSqliteService::ResultCallback>(
                                                   [self, master](bool ok, InitializeFailureMessage* message) {
                                                       if (master->get_IsUpdate()) {
                                                           // With an update due, Wait goes first: the title
                                                           // asks for a tap and the download begins after it.
                                                           // The remaining steps then run without a further
                                                           // stop, ending in GameStart.
                                                           self->Enqueue(&TitleCommand::Wait, "Wait");
                                                           self->VANTOR_TITLE_STEP(UpdateMaster);
                                                           self->VANTOR_TITLE_STEP(DBCache);
                                                           self->VANTOR_TITLE_STEP(Init);
                                                           self->VANTOR_TITLE_STEP(LoginGameService);
                                                           self->VANTOR_TITLE_STEP(UpdateFacebookFriend);
                                                           self->VANTOR_TITLE_STEP(ConnectChat);
                                                           self->VANTOR_TITLE_STEP(SetBattleNotification);
                                                           self->VANTOR_TITLE_STEP(CheckAsset);
                                                       } else {
                                                           // Without an update the steps run while the title is
                                                           // on show, and Wait comes last, so the tap leads
                                                           // directly into the game unless CheckAsset adds a
                                                           // download.
                                                           self->VANTOR_TITLE_STEP(DBCache);
                                                           self->VANTOR_TITLE_STEP(Init);
                                                           self->VANTOR_TITLE_STEP(LoginGameService);
                                                           self->VANTOR_TITLE_STEP(UpdateFacebookFriend);
                                                           self->VANTOR_TITLE_STEP(ConnectChat);
                                                           self->VANTOR_TITLE_STEP(SetBattleNotification);
                                                           self->VANTOR_TITLE_STEP(CheckAsset);
                                                           self->Enqueue(&TitleCommand::Wait, "Wait");
                                                       }
                                                       // Must follow the appends, so the queue is complete
                                                       // before it moves. If the check failed, Next opens
                                                       // the retry popup and the steps just added stay
                                                       // unused.
                                                       self->Next(ok, message);
                                                   }));
}

void TitleCommand::SendAdEvent() {
    Common::Ad::SendTitleScene();
    Next(true, nullptr);
}

void TitleCommand::UpdateMaster() {
    if (downloadView) {
        downloadView->StartDownload();
        downloadView->SetText(MORVA_LITERAL("マスタデータの更新中"));
    }
    TitleCommand* self = this;
    Database::MasterData* master = loginCommand ? loginCommand->get_masterData() : nullptr;
    Database::MasterSqliteService::Download(
        master,
        managed::NewDelegate<Database::MasterSqliteService::ResultCallback>(
            [self](bool ok, InitializeFailureMessage* message) {
                // The bar is filled on completion whatever the last progress report said, so it
                // does not stop short of the end. The view is tested inside both callbacks because
                // they arrive later.
                if (self->downloadView) self->downloadView->SetMasterProgress(1.0f);
                self->Next(ok, message);
            }),
        managed::NewDelegate<Database::MasterSqliteService::ProgressCallback>([self](float progress) {
            if (self->downloadView) self->downloadView->SetMasterProgress(progress);
        }));
}

void TitleCommand::Init() {
    TitleCommand* self = this;
    managed::New<InitUserCommand>(titleView.Get())
        ->Init(managed::NewDelegate<Pinwale::Action<bool, InitializeFailureMessage*>>(
            [self](bool ok, InitializeFailureMessage* message) { self->CompleteInit(ok, message); }));
}

// The id labels are refreshed before the next step, on the title and on the download view alike. A
// failed request leaves them as they were and goes to the retry popup through Next.
void TitleCommand::CompleteInit(bool ok, FailureMessage* message) {
    if (ok) {
        if (titleView) titleView->UpdatePlayerId();
        if (downloadView) downloadView->UpdatePlayerId();
    }
    Next(ok, message);
}

void TitleCommand::ConnectChat() {
    // Chat is no condition for playing: the connection is only started, without callbacks, and the
    // queue moves on at once, even when there is no controller.
    if (Chat::ChatController* chat = Chat::ChatController::get_Instance())
        chat->StartupConnect(String::Empty(), nullptr, nullptr);
    Next(true, nullptr);
}

void TitleCommand::CheckAsset() {
    // Kept in a field because the Download step uses the same command again; Download must not be
    // queued without this step before it.
    downloadCmd = managed::New<DownloadCommand>(downloadView.Get());
    TitleCommand* self = this;
    downloadCmd->CheckUpdate(Managers::TutorialManager::get_Instance()->get_DownloadTag(),
                             managed::NewDelegate<DownloadCommand::NeededCallback>([self](bool needed) {
                                 // Queued before Next, or an empty queue would end in GameStart
                                 // without the download. After a master update Wait has passed and
                                 // the download follows at once. Without one the queue is Wait,
                                 // then Download, so it starts only after the tap.
                                 if (needed) self->VANTOR_TITLE_STEP(Download);
                                 self->Next(true, nullptr);
                             }));
}

void TitleCommand::Download() {
    if (downloadView) {
        downloadView->StartDownload();
        downloadView->SetText(MORVA_LITERAL("追加データのダウンロード"));
    }
    // The result goes to Next unchanged, so a failed download ends in the retry popup and the game
    // does not start with assets missing.
    downloadCmd->Download(this, NextCallback());
}

void TitleCommand::LoginGameService() { managed::New<GameServiceCommand>(titleView.Get())->Login(NextCallback()); }

// Refreshes the friend list for players signed in to Facebook. It is a courtesy: not being signed
// in, an error or an unexpected result all let the start-up go on.
void TitleCommand::UpdateFacebookFriend() {
    auto* facebook = managed::New<Common::FacebookApiCommand>();
    if (!facebook->IsSignedIn()) {
        Next(true, nullptr);
        return;
    }
    auto* parameters = managed::New<managed::Dictionary<String*, System::Object*>>();
    // Asks for at most 50 friends in one request.
    parameters->set_Item(MORVA_LITERAL("limit"), managed::Box(int32_t(50)));
    parameters->set_Item(MORVA_LITERAL("fields"), MORVA_LITERAL("picture.redirect(false),name"));
    TitleCommand* self = this;
    facebook->GetFacebookFriends(
        parameters, managed::NewDelegate<Common::FacebookApiCommand::FriendsCompletion>(
                        [self](String* error, System::Object* result) {
                            if (error == nullptr) {
                                if (auto* friends = managed::As<Model::FacebookApiFriendsResult*>(result)) {
                                    // An exception while sending is swallowed here; otherwise it
                                    // would skip the Next below and the queue would stand still.
                                    // The server's answer is not awaited, as no callback is given.
                                    managed::CatchManaged([friends] {
                                        managed::New<Common::Api::FacebookApi>()->UpdateFacebookFriends(
                                            nullptr, managed::New<Model::UpdateFacebookFriendsRequest>(friends));
                                    });
                                }
                            }
                            self->Next(true, nullptr);
                        }));
}

// Comes after Init in the queue. A missing Game instance skips the notifications but not the call
// to Next.
void TitleCommand::SetBattleNotification() {
    if (Common::Game* game = Common::Game::get_Instance()) {
        game->SetEventStartNotification();
        game->SetEventEndNotification();
    }
    Next(true, nullptr);
}

#undef VANTOR_TITLE_STEP

// --- the screen -----------------------------------------------------------------------------------------

void TitleScene::Awake() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::Title);
    // Read into a field now, because Execute removes the flag from the parameter before
    // StartTitleCommand asks for it. Awake itself leaves the parameter as it is.
    isTutorialEnd = parameter != nullptr && parameter->Get<bool>("isTutorialEnd", false);
    // After the tutorial the download view is up from the first frame, as that path goes to the
    // master data download without a tap.
    if (isTutorialEnd && downloadView) downloadView->StartDownload();
    if (effect) effect->SetActive(false);
    // None where its prefab does not load: a checked reference raises there, as the managed call does.
    managed::Ref<Common::MissionManager>(Common::MissionManager::get_Instance())->set_enabled(true);
    // Requests left over from the previous scene are dropped before the start-up sends its own.
    // Once the command runs, this would cancel its steps' requests too.
    Pinwale::Network::HTTPService::get_Instance()->CancelAll();
    Common::Loading::get_Instance()->Show();
    Common::Loading::get_Instance()->Hide();
    // Only created here; StartTitleCommand starts it. Without a key label the command gets an
    // empty text, not null.
    command =
        TitleCommand::Create(titleView.Get(), downloadView.Get(), publicKey ? publicKey->get_text() : String::Empty());
    Common::Config::get_XDevelopmentPath();
}

// The registered task lasts until StartTitleCommand calls CompleteTask, not just until Initialize
// returns.
void TitleScene::RegisteringTaskPhase() {
    TitleScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void TitleScene::Initialize() {
    MorvaEngine::Application::set_targetFrameRate(60);
    if (debugButton) debugButton->SetActive(Vantor::Common::ShowsDevelopmentControls());
    InitializeCrashReporting();
    InitializeMenuBgManager();
    MorvaEngine::QualitySettings::set_antiAliasing(2);
    // The method is found by this text, so renaming StartTitleCommand means changing the literal
    // and its binding as well. The short delay lets Initialize return before the command starts.
    Invoke(MORVA_LITERAL("StartTitleCommand"), 0.01f);
}

void TitleScene::InitializeCrashReporting() {
    String* environment = ::Vantor::Common::BuildInjectedProperty::get_BuildEnvironment();
    // Empty values are left out, so a report carries a build entry only where the build supplied
    // one.
    if (!String::IsNullOrEmpty(environment)) ios::crashreports::SetExtraData("BuildEnv", environment->ToUTF8());
    String* number = ::Vantor::Common::BuildInjectedProperty::get_BuildNo();
    if (!String::IsNullOrEmpty(number)) ios::crashreports::SetExtraData("BuildNo", number->ToUTF8());
}

void TitleScene::InitializeMenuBgManager() {
    // Instantiate names its copy after the prefab with "(Clone)" added, so finding that name means
    // an earlier scene has already made the background. This keeps a return to the title from
    // adding a second one.
    if (MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuBg(Clone)")) == nullptr && menuBgPrefab)
        MorvaEngine::Object::Instantiate(menuBgPrefab.Get());
}

void TitleScene::StartTitleCommand() {
    // Execute only posts the first step, so the effect is shown and the scene's task completed
    // before any step has run. After the tutorial the effect stays off, as the download view is
    // up.
    if (command) command->Execute();
    if (!isTutorialEnd && effect) effect->SetActive(true);
    CompleteTask();
}

void TitleScene::PlayBGM() {
    Common::SoundManager* sound = Common::SoundManager::get_Instance();
    // The banks have to be loaded before the music that plays from them.
    sound->LoadBanksForTitle();
    sound->PlayTitleBGM();
}

void TitleScene::OnUpdate() {
    // The title leads to the home page. While it stands still (set up, no curtain, no level loading, no popup
    // framing) and its own warm-up has drawn what it queued, the home page's shadowed character shader is drawn
    // off-screen a pass a frame, so the page's level load, on a device whose shader cache is empty, does not build
    // that shader's driver code in its own frame (about 65 ms there, against 30 to 45 for each pass alone).
    const bool still = UIWarmUp::QueuedWarmUps() == 0 && Common::ScreenStandsStill(false);
    // Counts still frames in a row; one busy frame sets it back to 0. With the limit of 30 the
    // first warm-up call comes in the 31st still frame, and a popup at frame 20 starts the count
    // over.
    stillFrames = still ? stillFrames + 1 : 0;
    if (stillFrames > kStillFramesBeforeHomeWarmUp) Menus::MyPage::MyPageScene::WarmUpShadowShaderAhead();
}

// Tries one pairing per call and stops at the first that reports work, which spreads the cost over
// several calls. The text pairing comes first; once it reports nothing, or the font has no
// material, the answer is that of the plain shader's pairing.
int32_t TitleScene::WarmUpAhead() {
    // The title's labels are in the built-in font: a label is drawn with the font's material, its shader and its
    // texture. The rest are sprites and textures of the toolkit's default shader, the first shown of them without
    // a texture. Their clipped pairings are left to the title's own standing warm-up.
    auto* font = managed::Cast<MorvaEngine::Font*>(
        MorvaEngine::Resources::GetBuiltinResource(managed::TypeOf<MorvaEngine::Font>(), MORVA_LITERAL("Arial.ttf")));
    MorvaEngine::Material* text = managed::IsAlive(font) ? font->get_material() : nullptr;
    if (managed::IsAlive(text) && UIWarmUp::WarmUpWidgetPairing(text, text->get_shader(), text->get_mainTexture(), 0))
        return 1;
    MorvaEngine::Shader* plain = MorvaEngine::Shader::Find(MORVA_LITERAL("Unlit/Transparent Colored"));
    return UIWarmUp::WarmUpWidgetPairing(nullptr, plain, nullptr, 0);
}

void TitleScene::OnClickBackground() {
    // The readiness test keeps order in the queue: a tap during a running step would otherwise
    // make Next start the following one beside it.
    if (command && command->get_IsReady()) command->ClickStartGame();
}

void TitleScene::OnClickDataLink() {
    // Before the player's data are loaded there is no account to link, for instance when Wait
    // comes ahead of Init because of a master update. The button then acts like a tap on the
    // background and moves the start-up along.
    if (Common::User::get_Player() == nullptr) {
        OnClickBackground();
        return;
    }
    MoveTo(Scenes::DataLinkingIndexPopup);
}

// Asks first, then repairs and confirms. Nothing is touched until the player presses OK in the
// first popup, and the way on leads through the intro scene, so the start-up runs again on the
// repaired data.
void TitleScene::OnClickDataRecovery() {
    auto* cancel = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_cancel"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::No);
    auto* ok = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_ok"), managed::NewDelegate<System::Action>([] {
            Common::DataRecoveryManager::DataRecovery();
            // The question is closed before the confirmation opens; in the other order Close could
            // take the new popup away.
            Common::CommonPopup::get_Instance()->Close();
            auto* done =
                managed::New<Common::PopupButton>(MORVA_LITERAL("OK"), managed::NewDelegate<System::Action>([] {
                                                      Common::CommonPopup::get_Instance()->Close();
                                                      SceneManager::get_Instance()->ForceChangeScene(Scenes::Intro);
                                                  }),
                                                  Common::ButtonSoundType::Default);
            Common::CommonPopup::get_Instance()->Open(String::Empty(),
                                                      I18n::GetMessage("ui_datarecovery_complete_message"), done, true);
        }),
        Common::ButtonSoundType::Yes);
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_datarecovery"),
                                              I18n::GetMessage("ui_datarecovery_confirm_message"), cancel, ok, true,
                                              false);
}

void TitleScene::OnClickOpeningMovie() { MoveTo(Scenes::OpeningMovie); }

void TitleScene::OnClickDebugMenue() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* debug = scenes->GetParameter(Scenes::DebugMenu);
    // A parameter already stored for the debug menu is used again, so its other values survive and
    // only "prev_scene" is overwritten.
    if (debug == nullptr) debug = managed::New<Model::SceneParameter>(Scenes::DebugMenu);
    debug->Set<String*>("prev_scene", MORVA_LITERAL("Title"));
    scenes->StoreParameter(Scenes::DebugMenu, debug);
    MoveTo(Scenes::DebugMenu);
}

MORVA_BIND(PlayerIdView) {
    MORVA_FIELD(playerIdLabel);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
}

MORVA_BIND(VersionNoView) { MORVA_METHOD(Awake); }

MORVA_BIND(TitleView) {
    MORVA_FIELD(gameStart);
    MORVA_FIELD(dataLink);
    MORVA_FIELD(dataRecovery);
    MORVA_FIELD(playerIdView);
    MORVA_METHOD(Awake);
    MORVA_METHOD(ShowStart);
    MORVA_METHOD(UpdatePlayerId);
}

// The binding covers the queue and the ready flag but not stepNames, which exists on the C++ side
// only. A new step can be queued without an entry here, since Enqueue takes a method pointer.
MORVA_BIND(TitleCommand) {
    using namespace managed;
    MORVA_FIELD(loginCommand);
    MORVA_FIELD(downloadCmd);
    MORVA_FIELD(publicKey);
    MORVA_FIELD(titleView);
    MORVA_FIELD(downloadView);
    MORVA_FIELD(processes, FieldAttr::Private);
    MORVA_FIELD(isReady, FieldAttr::Private);
    MORVA_METHOD(Create).Params("titleView, downloadView, publicKey");
    MORVA_METHOD(Execute);
    MORVA_METHOD(Next).Params("ok, message");
    MORVA_METHOD(Wait);
    MORVA_METHOD(ClickStartGame);
    MORVA_METHOD(OnCompleteUserPolicy).Params("parameter");
    MORVA_METHOD(GameStart);
    MORVA_METHOD(ResumeQuest);
    MORVA_METHOD(ParseResumeData).Params("param, uiParam, stageSelect");
    MORVA_METHOD(SetSceneParameter).Params("uiParams, target, key, type");
    MORVA_PROPERTY(IsReady);
    MORVA_METHOD(Login);
    MORVA_METHOD(UpdateMaster);
    MORVA_METHOD(DBCache);
    MORVA_METHOD(Init);
    MORVA_METHOD(CompleteInit).Params("ok, message");
    MORVA_METHOD(ConnectChat);
    MORVA_METHOD(CheckAsset);
    MORVA_METHOD(Download);
    MORVA_METHOD(OptionSettings);
    MORVA_METHOD(CreateUser);
    MORVA_METHOD(InitClientPlugin);
    MORVA_METHOD(ResumeBillingService);
    MORVA_METHOD(CheckMaster);
    MORVA_METHOD(SendAdEvent);
    MORVA_METHOD(LoginGameService);
    MORVA_METHOD(UpdateFacebookFriend);
    MORVA_METHOD(SetBattleNotification);
}

MORVA_BIND(TitleScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(debugButton);
    MORVA_FIELD(publicKey);
    MORVA_FIELD(titleView);
    MORVA_FIELD(downloadView);
    MORVA_FIELD(menuBgPrefab);
    MORVA_FIELD(effect);
    MORVA_FIELD(command, FieldAttr::Private);
    MORVA_FIELD(isTutorialEnd, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    // Bound under the name that Initialize passes to Invoke.
    MORVA_METHOD(StartTitleCommand);
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
    MORVA_METHOD(OnUpdate, kProtectedVirtual);
    MORVA_METHOD(OnClickBackground);
    MORVA_METHOD(OnClickDataLink);
    MORVA_METHOD(OnClickDataRecovery);
    MORVA_METHOD(OnClickOpeningMovie);
    MORVA_METHOD(OnClickDebugMenue);
}

}  // namespace Vantor::Menus::Title
