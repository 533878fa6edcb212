#include "tools/sample-behaviours/SceneStandIns.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/MissionManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/WebViewPopup.h"
#include "game/common/menus/MenuBgController.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ios/WebView.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-behaviours/StartupPlay.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Sample {

using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::RewardGetPopup;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::WebViewPopup;
using Vantor::Common::WebViewPopupView;

namespace {
std::string Name(Scenes scene) { return managed::Box(scene)->ToString()->ToUTF8(); }

std::string BackStackText() {
    std::string text;
    for (Scenes scene : SceneManager::get_Instance()->BackStack()) text += (text.empty() ? "" : ", ") + Name(scene);
    return "[" + text + "]";
}

// The sound events posted since the last line, as the sound engine recorded them.
std::string PostedSounds() {
    static const std::string kPrefix = "PostEvent ";
    std::string names;
    for (const std::string& line : soundengine::TakeCallRecords()) {
        if (line.rfind(kPrefix, 0) != 0) continue;
        names +=
            (names.empty() ? "" : ", ") + line.substr(kPrefix.size(), line.find(' ', kPrefix.size()) - kPrefix.size());
    }
    return names.empty() ? std::string() : "; sounds posted: " + names;
}

// Runs `then` once the master database is on the device: at once when it is there, else after the title's
// fetch of it from the server (with ok = false when that failed).
void WithMasterData(Vantor::Database::MasterSqliteService::ResultCallback* then) {
    if (Vantor::Database::MasterSqliteClient::get_FileExists()) {
        then->Invoke(true, nullptr);
        return;
    }
    Vantor::Database::MasterSqliteService::Initialize(then, nullptr);
}

void LogMove(const std::string& what) {
    MorvaEngine::Debug::Log(
        System::String::New("Scenes: " + what + " (back stack " + BackStackText() + ")" + PostedSounds()));
}
}  // namespace

// --- full screens -------------------------------------------------------------------------------------------

void StandInScene::RegisteringTaskPhase() {
    StandInScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->StartCoroutine(self->CountSetUpFrames()); }));
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->OnShown(); }));
}

managed::Enumerator StandInScene::CountSetUpFrames() {
    for (int32_t i = 0; i < setUpFrames; ++i) co_yield nullptr;
    CompleteTask();
}

void StandInScene::OnShown() {
    SceneManager* manager = SceneManager::get_Instance();
    const Scenes current = manager->get_CurrentScene();
    LogMove("shown " + Name(current));
    switch (current) {
        case Scenes::MyPage: {
            LogMove("MyPage shows " + MenusText());
            StandInScene* self = this;
            manager->NextScene(Scenes::LoginBonusBeginner, nullptr,
                               managed::NewDelegate<SceneManager::ParameterAction>(
                                   [self](Vantor::Model::SceneParameter* bag) { self->OnLoginBonusClosed(bag); }),
                               false);
            LogMove("MyPage opens LoginBonusBeginner");
            break;
        }
        case Scenes::Shop:
            LogMove("Shop shows " + MenusText());
            break;
        default:
            break;
    }
}

// "header <layout> over <layer> background <picture W x H>": what the menu header and background show.
std::string StandInScene::MenusText() {
    using Vantor::Menus::Common::MenuBgController;
    using Vantor::Menus::Common::MenuHeaderManager;
    std::string text = "no header";
    if (Vantor::Menus::Common::MenuHeaderController* header = MenuHeaderManager::GetController())
        text = "header " + managed::Box(header->get_LayoutModeValue())->ToString()->ToUTF8() + " layout";
    MorvaEngine::GameObject* bg = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuBg(Clone)"));
    MenuBgController* controller = bg != nullptr ? bg->GetComponent<MenuBgController>() : nullptr;
    if (controller == nullptr) return text + " without a background";
    if (!controller->cameraObj || !controller->cameraObj->get_activeSelf()) return text + " with the background off";
    const std::pair<const char*, UITexture*> layers[] = {{"newest", controller->newestBgTexture.Get()},
                                                         {"quest", controller->questBgTexture.Get()},
                                                         {"unique", controller->uniqueBgTexture.Get()}};
    for (const auto& [name, layer] : layers) {
        if (!managed::IsAlive(layer) || !layer->get_gameObject()->get_activeSelf()) continue;
        MorvaEngine::Texture* picture = layer->get_mainTexture();
        return text + " over the " + name + " background" +
               (managed::IsAlive(picture)
                    ? " (" + std::to_string(picture->get_width()) + " x " + std::to_string(picture->get_height()) + ")"
                    : " (no picture yet)");
    }
    return text + " over no background layer";
}

void StandInScene::OnLoginBonusClosed(Vantor::Model::SceneParameter*) {
    LogMove("LoginBonusBeginner framed out");
    CommonPopup::get_Instance()->Open(System::String::New("Login bonus"),
                                      System::String::New("Welcome back to the home screen."), PopupButton::Ok(nullptr),
                                      true);
    LogMove("common popup shown");
    commonPopupFrames_ = 0;
}

void StandInScene::OnUpdate() {
    LogMissionBanner();
    if (shopFrames_ >= 0 && ++shopFrames_ >= popupShowFrames) {
        shopFrames_ = -1;
        SceneManager::get_Instance()->NextScene(Scenes::Shop, nullptr, nullptr, true);
        LogMove("MyPage -> Shop");
        return;
    }
    // The page shows once its token has come from the server; it stays its frames from then (or long enough
    // to give up on it).
    if (newsFrames_ >= 0 && (NewsPage() != nullptr || ++newsWait_ >= newsShowFrames * 30) &&
        ++newsFrames_ >= newsShowFrames) {
        newsFrames_ = -1;
        FollowNewsCloseLink();
    }
    if (commonPopupFrames_ >= 0 && ++commonPopupFrames_ >= popupShowFrames) {
        commonPopupFrames_ = -1;
        CommonPopup::get_Instance()->Close();
        LogMove("common popup closed");
        OpenRewardPopup();
        return;
    }
    if (rewardPopupFrames_ < 0 || ++rewardPopupFrames_ < popupShowFrames) return;
    // It stays until its thumbnail has come from the asset host (or long enough to give up on it).
    std::string shown = RewardThumbnailText();
    if (shown.empty() && rewardPopupFrames_ < popupShowFrames * 30) return;
    rewardPopupFrames_ = -1;
    LogMove(shown.empty() ? "reward popup without its thumbnail" : "reward popup shows " + shown);
    // As the player's tap would: the button's action closes the popup.
    RewardGetPopup::get_Instance()->Close();
    LogMove("reward popup closed");
    OpenNews();
}

// A banner the mission manager starts (a cleared mission a signed answer named) is logged once with its text.
void StandInScene::LogMissionBanner() {
    // Looked up, not asked for: a level started on its own has no title to make the manager.
    auto* missions = managed::As<Vantor::Common::MissionManager*>(
        MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Vantor::Common::MissionManager>()));
    const bool onScreen = managed::IsAlive(missions) && missions->get_AchievedMissionItem() != nullptr;
    if (onScreen && !missionBannerShown_) {
        System::String* text = missions->message ? missions->message->get_text() : nullptr;
        MorvaEngine::Debug::Log(System::String::New("Mission banner: " + (text ? text->ToUTF8() : std::string())));
    }
    missionBannerShown_ = onScreen;
}

// "thumbnail W x H on background W x H" once both pictures of the reward's thumbnail are there, else "".
std::string StandInScene::RewardThumbnailText() {
    auto* popup = managed::As<Vantor::Common::RewardGetPopupComponent*>(
        MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Vantor::Common::RewardGetPopupComponent>()));
    if (!managed::IsAlive(popup) || !popup->thumbnailHolder) return std::string();
    Vantor::Common::CommonThumbnailView* view = popup->thumbnailHolder->get_Thumbnail();
    if (!managed::IsAlive(view)) return std::string();
    MorvaEngine::Texture* picture = view->thumbnail->get_mainTexture();
    MorvaEngine::Texture* background = view->background->get_mainTexture();
    if (!managed::IsAlive(picture) || !managed::IsAlive(background)) return std::string();
    return "thumbnail " + std::to_string(picture->get_width()) + " x " + std::to_string(picture->get_height()) +
           " on background " + std::to_string(background->get_width()) + " x " +
           std::to_string(background->get_height()) + ", frame " + view->frame->get_spriteName()->ToUTF8();
}

void StandInScene::OpenRewardPopup() {
    // The reward names a master character: the master database comes first (the title's start-up, which
    // the stand-in title does not run).
    if (!Vantor::Database::MasterSqliteClient::get_FileExists()) {
        StandInScene* self = this;
        WithMasterData(managed::NewDelegate<Vantor::Database::MasterSqliteService::ResultCallback>(
            [self](bool ok, Vantor::Menus::Initialize::InitializeFailureMessage*) {
                LogMove(ok ? "master data ready" : "master data failed: no reward popup");
                if (ok && managed::IsAlive(self)) self->OpenRewardPopup();
            }));
        return;
    }
    // Character 10001 of the sample; its thumbnail and background come from the asset host on demand.
    auto* reward = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);
    if (reward == nullptr) {
        LogMove("no character 10001 in the master data: no reward popup");
        return;
    }
    RewardGetPopup::get_Instance()->Open(System::String::New("First clear reward"),
                                         System::String::New("Sample stage cleared."), PopupButton::Ok(nullptr), reward,
                                         1, true);
    LogMove("reward popup shown");
    rewardPopupFrames_ = 0;
}

void StandInScene::OpenNews() {
    // The page's token is a signed request: only a player who has logged in gets one.
    if (!Pinwale::Accounts::SessionKey::Exists()) {
        LogMove("news page not asked for: nobody has logged in");
        return;
    }
    WebViewPopup* popup = WebViewPopup::get_Instance();
    StandInScene* self = this;
    popup->CloseCallback = managed::NewDelegate<WebViewPopup::BoolAction>([self](bool isChangeScene) {
        LogMove(std::string("news page closed (") + (isChangeScene ? "to another screen" : "stays") + ")");
        // The player then taps the home screen's shop button.
        if (!isChangeScene && managed::IsAlive(self)) self->shopFrames_ = 0;
    });
    popup->OpenNews();
    LogMove("news page asked for");
    newsFrames_ = 0;
    newsWait_ = 0;
}

// The web view popup's native page once it has loaded something, else null.
ios::WebView* StandInScene::NewsPage() {
    WebViewPopupView* view = WebViewPopup::get_Instance()->get_PopupView();
    if (!managed::IsAlive(view) || !view->uiWebView) return nullptr;
    auto* back = dynamic_cast<Pinwale::Web::WebViewIos*>(view->uiWebView->get_Core());
    auto* native = back != nullptr ? reinterpret_cast<morva::plugins::QMPWebView*>(back->get_Instance()) : nullptr;
    if (native == nullptr || native->webView() == nullptr || native->webView()->Loads().empty()) return nullptr;
    return native->webView();
}

// The player's tap on the page's close link: the native view's page sends the link's message.
void StandInScene::FollowNewsCloseLink() {
    ios::WebView* shown = NewsPage();
    if (shown == nullptr) {
        LogMove("news page not shown");
        return;
    }
    ios::WebView& page = *shown;
    const std::vector<ios::URLRequest>& loads = page.Loads();
    MorvaEngine::Debug::Log(System::String::New(
        "Web view: loaded " + (loads.empty() ? std::string("nothing") : loads.back().url) +
        (page.Document().find("command=close") != std::string::npos ? " (with its close link)" : "")));
    ios::URLRequest link;
    link.url = Pinwale::Web::Config::get_DefaultPluginScheme()->ToUTF8() + "command%3Dclose";
    page.PageNavigates(link, ios::kNavigationLinkClicked);
}

// --- levels started on their own ---------------------------------------------------------------------------

void MasterDataFirst::Start() {
    MasterDataFirst* self = this;
    WithMasterData(managed::NewDelegate<Vantor::Database::MasterSqliteService::ResultCallback>(
        [self](bool ok, Vantor::Menus::Initialize::InitializeFailureMessage*) {
            if (!managed::IsAlive(self)) return;
            if (!ok) {
                MorvaEngine::Debug::LogWarning(MORVA_LITERAL("Master data: not on the device, the level stays empty"));
                return;
            }
            if (!self->waiting) return;
            self->waiting->set_enabled(true);
            MorvaEngine::Debug::Log(
                System::String::New("Master data: ready for " + self->waiting->get_gameObject()->get_name()->ToUTF8()));
        }));
}

// --- the theater's finger ----------------------------------------------------------------------------------------

void TheaterTapper::Update() {
    using Vantor::Menus::CharacterTheater::CharacterTheaterController;
    CharacterTheaterController* player = CharacterTheaterController::get_Playing();
    if (player == nullptr) return;
    if (!watching_) {
        watching_ = true;
        System::Action* before = player->OnFinished;
        player->OnFinished = managed::NewDelegate<System::Action>([before] {
            MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: finished"));
            if (before != nullptr) before->Invoke();
        });
        MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: playing"));
    }
    auto* window = Vantor::Menus::CharacterTheater::WindowView::get_Instance();
    auto* system = Vantor::Menus::CharacterTheater::SystemWindowView::get_Instance();
    auto* ring = Vantor::Menus::CharacterTheater::BackgroundView::get_Instance()->get_EndPageButton();
    const bool waiting = (window != nullptr && window->get_IsWaitingTap()) ||
                         (system != nullptr && system->get_IsShown() && !system->get_IsPushedNext()) ||
                         (ring != nullptr && ring->inner->get_alpha() > 0.0f);
    if (!waiting) {
        waited_ = 0;
        return;
    }
    if (++waited_ < interval) return;
    waited_ = 0;
    std::string shown =
        window != nullptr && window->get_IsWaitingTap() ? window->displayLabel->get_text()->ToUTF8() : std::string();
    for (char& c : shown)
        if (c == '\n') c = ' ';
    MorvaEngine::Debug::Log(
        System::String::New("Theater: tap" + (shown.empty() ? std::string() : " after \"" + shown + "\"")));
    Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance()->OnTapped();
}

// --- popup screens -------------------------------------------------------------------------------------------

void StandInPopup::RegisteringTaskPhase() {
    StandInPopup* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->StartCoroutine(self->CountSetUpFrames()); }));
}

managed::Enumerator StandInPopup::CountSetUpFrames() {
    for (int32_t i = 0; i < setUpFrames; ++i) co_yield nullptr;
    CompleteTask();
}

void StandInPopup::OnUpdate() {
    if (++shown_ != showFrames) return;
    LogMove(Name(SceneManager::get_Instance()->get_CurrentScene()) + " closes");
    Close();
}

MORVA_BIND(StandInScene) {
    using namespace managed;
    MORVA_FIELD(setUpFrames);
    MORVA_FIELD(popupShowFrames);
    MORVA_FIELD(newsShowFrames);
    MORVA_METHOD(CountSetUpFrames, MethodAttr::Private);
}

MORVA_BIND(TheaterTapper) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Update);
}

MORVA_BIND(MasterDataFirst) {
    MORVA_FIELD(waiting);
    MORVA_METHOD(Start);
}

MORVA_BIND(StandInPopup) {
    using namespace managed;
    MORVA_FIELD(setUpFrames);
    MORVA_FIELD(showFrames);
    MORVA_METHOD(CountSetUpFrames, MethodAttr::Private);
}

}  // namespace Sample

namespace Sample {
namespace {
using SceneStandInClassList = managed::ClassList<StandInScene, StandInPopup, MasterDataFirst, TheaterTapper,
                                                 ShellReturn, MovieWatcher, StartupFinger>;
}
void RegisterSceneStandInClasses() { SceneStandInClassList::Register(managed::GetGameImage()); }
size_t SceneStandInClassCount() { return SceneStandInClassList::kCount; }
}  // namespace Sample
