/*
 * Shows web pages in a popup over the game and acts on what they send back. Opening is
 * asynchronous: Open requests a token, and only its response creates the popup object and starts
 * the view. The view sets up cookie, headers and event handlers, loads the page, and reports the
 * load result to the singleton, which closes the popup and shows an error on failure. Page
 * messages are parsed and carried out through Utils::WebView. Each way of closing ends in
 * WebViewPopup::Close, and the web view itself is released when the view is destroyed.
 */
#include "game/common/WebViewPopup.h"

#include <cmath>
#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "game/api/JsonReader.h"
#include "game/api/PlayerApis.h"
#include "game/common/CommonPopup.h"
#include "game/common/Config.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SimpleRequest.h"
#include "game/common/StringUtils.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/DepthManager.h"
#include "game/common/WebViewBridge.h"
#include "game/common/World.h"
#include "game/model/PlayerAuthorization.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Vantor::Common {

namespace {

// The one instance, created on first use by get_Instance. It outlives individual popups, so
// CloseCallback and CheckBoxCallback stay set from one popup to the next until someone changes
// them.
managed::StaticRoot<WebViewPopup> s_webViewPopup{managed::StaticImage::Game};

System::String* PopupText(const char* text) { return System::String::New(text); }

// The page path with its "{0}" replaced by the number in plain decimal.
std::string FillPath(const char* path, int32_t argument) {
    std::string text = path;
    const size_t at = text.find("{0}");
    // The 3 is the length of "{0}". Only the first mark is replaced, and a path without one is
    // returned unchanged: "/a/{0}" with 42 becomes "/a/42".
    if (at != std::string::npos) text.replace(at, 3, std::to_string(argument));
    return text;
}

// Resizes a widget and puts it back where it was: SetRect also moves it.
void ResizeKeepingPosition(UISprite* sprite, int32_t width, int32_t height) {
    MorvaEngine::Transform* transform = sprite->get_transform();
    // The position has to be read before SetRect, which overwrites it.
    const MorvaEngine::Vector3 position = transform->get_localPosition();
    sprite->SetRect(0, 0, float(width), float(height));
    transform->set_localPosition(position);
}

}  // namespace

// --- the singleton --------------------------------------------------------------------------------------------

WebViewPopup* WebViewPopup::get_Instance() {
    if (s_webViewPopup.Get() == nullptr) s_webViewPopup = managed::New<WebViewPopup>();
    return s_webViewPopup.Get();
}

void WebViewPopup::ResetForTests() { s_webViewPopup = nullptr; }

System::String* WebViewPopup::get_AchievementUrlForIos() {
    return System::String::New(ios::MainDeploymentSettings().GetString(AchievementUrlSetting, DefaultAchievementUrl));
}

// Still false while a token request is running, because popupObject is first set when the response
// arrives.
bool WebViewPopup::get_IsShowWebView() { return static_cast<bool>(popupObject); }

void WebViewPopup::Open(WindowType windowType, MorvaEngine::GameObject* parentObject, System::String* url,
                        System::String* title) {
    // One popup at a time: the shown one goes first, so its native view does not outlive its owner.
    if (popupObject) Close(false);
    // Without a living parent the popup goes under the object named "UI Root". The OpenPath
    // helpers rely on this and pass null.
    if (managed::IsAlive(parentObject)) {
        parent = parentObject;
    } else {
        parent = MorvaEngine::GameObject::Find(PopupText("UI Root"));
    }
    requestedWindowType = windowType;
    requestedUrl = url;
    requestedTitle = title;
    // The page is kept by the completion itself, so a later Open does not change what this one shows. A
    // failed request is the request layer's to report; no popup shows then.
    WebViewPopup* self = this;
    auto* onToken = managed::NewDelegate<Api::TextCallback>([self, windowType, url, title](System::String* text) {
        self->ShowWithTokenResponse(windowType, url, title, text);
    });
    managed::New<Api::PlayerApi>()->CreateWebViewToken(onToken, nullptr);
}

// Runs when the token request completes, possibly several frames after Open. It uses the window
// type, address and title captured for that request, not the requested fields, which a newer Open
// may have overwritten.
void WebViewPopup::ShowWithTokenResponse(WindowType windowType, System::String* url, System::String* title,
                                         System::String* responseText) {
    auto* reader = managed::New<Api::JsonReader>(responseText);
    System::String* token =
        reader->IsNull() ? System::String::Empty() : reader->GetString(PopupText("token"), System::String::Empty());
    // A null response, a missing token and a token given as null all end as an empty string, so
    // Initialize receives a non-null token.
    if (token == nullptr) token = System::String::Empty();
    // Needed although Open closes as well: two Opens can both be waiting for a token, as neither
    // finds a popup to close. The response that arrives second then replaces the popup of the
    // first.
    if (popupObject) Close(false);
    MorvaEngine::GameObject* popup = I18n::ResourcesLoad<MorvaEngine::GameObject>(
        PopupText(WebViewPopupPrefabPath), nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    popupObject = popup;
    // If the prefab does not load, popupObject stays null, so IsShowWebView is false and a later
    // Close does nothing.
    if (popup == nullptr) return;
    // The popup must hang under its parent before Initialize runs, because GetActiveWidth climbs
    // from the panel to the UIRoot and gives 0 when it finds none.
    Utils::Liro::AddChild(parent.Get(), popup);
    UI::DepthManager::get_Instance()->AddBaseDepth(popup, UI::DepthManager::DepthWebViewPopup);
    popupView = popup->GetComponent<WebViewPopupView>();
    WebViewPopup* self = this;
    auto* onInit = managed::NewDelegate<BoolAction>([self](bool success) { self->WebviewInitComplete(success); });
    // CheckBoxCallback is handed over as it is now. Assigning a different one later affects the
    // next popup, not this one.
    popupView->Initialize(windowType, url, title, token, onInit, CheckBoxCallback);
}

void WebViewPopup::Close(bool isChangeScene) {
    if (!popupObject) return;
    // The callback runs while the popup still exists and is skipped when none is shown. Its
    // argument tells why the popup closes: OnReceiveMessage passes true after a scene message, and
    // the other closes in this file pass false.
    if (CloseCallback != nullptr) CloseCallback->Invoke(isChangeScene);
    // The callback may have closed it already.
    if (popupObject) MorvaEngine::Object::Destroy(popupObject.Get());
    // Both references are dropped together, so IsShowWebView turns false at once and a second
    // Close returns early.
    popupObject = nullptr;
    popupView = nullptr;
}

// The view calls this for each load result, not just the first, so a page that fails later in the
// same popup also closes it and brings up the connection error.
void WebViewPopup::WebviewInitComplete(bool success) {
    if (success) return;
    Close(false);
    CommonPopup* popup = CommonPopup::get_Instance();
    popup->Open(System::String::Empty(), I18n::GetMessage(PopupText("error_not_connection"), nullptr),
                PopupButton::Ok(managed::NewDelegate<System::Action>([popup] { popup->Close(); })), false);
}

void WebViewPopup::OpenPath(const char* path, WindowType windowType) {
    // Host and path are joined as they stand, with no separator added, so the slash between them
    // must come from one of the two.
    System::String* url = System::String::Concat(Config::get_CurrentApiHost(), PopupText(path));
    Open(windowType, nullptr, url, System::String::Empty());
}

void WebViewPopup::OpenPath(const char* path, int32_t argument, WindowType windowType) {
    System::String* url =
        System::String::Concat(Config::get_CurrentApiHost(), PopupText(FillPath(path, argument).c_str()));
    Open(windowType, nullptr, url, System::String::Empty());
}

void WebViewPopup::OpenEventQuestDetail(int32_t newsId) { OpenPath(NewsViewUrl, newsId, WindowType::FullScreen); }
void WebViewPopup::OpenUserPolicy() { OpenPath(UserPolicyUrl, WindowType::FullScreen); }
void WebViewPopup::OpenPrivacyPolicy() { OpenPath(PrivacyPolicyUrl, WindowType::FullScreen); }
void WebViewPopup::OpenSettlement() { OpenPath(SettlementUrl, WindowType::FullScreen); }
// The check box variants differ only in window type. That type makes Initialize show the box and
// the strip behind it, and ticking the box closes the popup.
void WebViewPopup::OpenNewsWithCheckBox() { OpenPath(NewsUrl, WindowType::FullScreenWithCheckBox); }
void WebViewPopup::OpenNewsViewWithCheckBox(int32_t id) {
    OpenPath(NewsViewUrl, id, WindowType::FullScreenWithCheckBox);
}
void WebViewPopup::OpenNews() { OpenPath(NewsUrl, WindowType::FullScreen); }
void WebViewPopup::OpenHelp() { OpenPath(HelpUrl, WindowType::FullScreen); }
void WebViewPopup::OpenAgreement() { OpenPath(AgreementUrl, WindowType::FullScreen); }
void WebViewPopup::OpenBattleRankingReward() { OpenPath(BattleRankingRewardUrl, WindowType::FullScreen); }
void WebViewPopup::OpenLeague1RankingReward() { OpenPath(League1RankingRewardUrl, WindowType::FullScreen); }
void WebViewPopup::OpenLeague2RankingReward() { OpenPath(League2RankingRewardUrl, WindowType::FullScreen); }
void WebViewPopup::OpenLeague3RankingReward() { OpenPath(League3RankingRewardUrl, WindowType::FullScreen); }
void WebViewPopup::OpenTeamBattleReward(int32_t leagueRank) {
    OpenPath(TeamBattleRewardUrl, leagueRank, WindowType::FullScreen);
}
void WebViewPopup::OpenTeamBattleHelp() { OpenPath(HelpTeamBattleUrl, WindowType::FullScreen); }
void WebViewPopup::OpenMedalExchange() { OpenPath(MedalExchangeUrl, WindowType::FullScreen); }
// Uses the same news page as OpenEventQuestDetail, with the given id filled in.
void WebViewPopup::GachaIndex(int32_t id) { OpenPath(NewsViewUrl, id, WindowType::FullScreen); }
void WebViewPopup::OpenTeamEffect() { OpenPath(TeamEffectUrl, WindowType::FullScreen); }
// Calls Open directly because the address comes from the deployment settings, with a default
// behind it, and must not get the API host in front.
void WebViewPopup::OpenAchievement() {
    Open(WindowType::FullScreen, nullptr, get_AchievementUrlForIos(), System::String::Empty());
}

// --- the view -------------------------------------------------------------------------------------------------

void WebViewPopupView::Initialize(WebViewPopup::WindowType windowType, System::String* url, System::String* title,
                                  System::String* token, BoolAction* initComplete, BoolAction* checkBoxAction) {
    // Only the configured API hosts load inside the view (any other URL goes to the system), and the
    // token cookie is set for the host pages are requested from.
    System::String* apiHost = Config::get_CurrentApiHost();
    System::String* apiSslHost = Config::get_CurrentApiSslHost();
    // The second host is added only when it is non-empty and differs from the first, so equal
    // hosts are registered once. If just the SSL host is configured it is registered alone, and
    // with neither nothing is added.
    if (apiHost->Length() > 0) {
        managed::Array<System::String*>* more = nullptr;
        if (apiSslHost->Length() > 0 && !apiSslHost->Equals(apiHost)) {
            more = managed::Array<System::String*>::New(1);
            (*more)[0] = apiSslHost;
        }
        Pinwale::Web::Config::AddAllowingUrl(apiHost, more);
    } else if (apiSslHost->Length() > 0) {
        Pinwale::Web::Config::AddAllowingUrl(apiSslHost, nullptr);
    }
    Pinwale::Web::Config::SetUserAgent(UserAgent::Resolve(false)->ToString(), PopupText(UserAgent::Prefix));
    // The cookie has to be set before LoadUrl below, so that the first page request can carry the
    // token.
    Pinwale::Web::Config::SetCookie(apiHost, PopupText("X-WEB-VIEW-TOKEN"), token);

    logger = Pinwale::Logger::Get<WebViewPopupView>();
    checkBoxCallback = checkBoxAction;
    initCompleteCallback = initComplete;
    if (titleLabel) titleLabel->set_text(title);
    logger->Debug(System::String::Concat(PopupText("webview url:"), url));

    UIPanel* panel = uiWebView->GetComponent<UIPanel>();
    // Anchors are brought up to date before the web view is initialized, as the panel has only
    // just been placed under its parent.
    if (panel != nullptr) panel->UpdateAnchors();

    // The container starts at almost zero size, and PopupScaleIn then grows it to scale 1.
    container->get_transform()->set_localScale(MorvaEngine::Vector3{0.0001f, 0.0001f, 0.0001f});
    Utils::TransitionUtils::PopupScaleIn(container.Get(), MorvaEngine::Vector3{1, 1, 1}, System::String::Empty(),
                                         container.Get());

    uiWebView->Initialize();
    uiWebView->set_Visible(true);
    WebViewPopupView* self = this;
    // The handlers are attached before LoadUrl, so neither a quick load result nor an early page
    // message is missed.
    uiWebView->add_OnSuccessLoad(managed::NewDelegate<Pinwale::Web::WebEventHandler>(
        [self](System::Object* sender, Pinwale::Web::WebEventArgs* e) { self->OnSuccessLoad(sender, e); }));
    uiWebView->add_OnFailureLoad(managed::NewDelegate<Pinwale::Web::WebEventHandler>(
        [self](System::Object* sender, Pinwale::Web::WebEventArgs* e) { self->OnFailureLoad(sender, e); }));
    uiWebView->add_OnReceiveMessage(managed::NewDelegate<Pinwale::Web::MessageEventHandler>(
        [self](System::Object* sender, Pinwale::Web::MessageEventArgs* e) { self->OnReceiveMessage(sender, e); }));
    // A header without a value (no world chosen yet, no device id yet) is left out: the native view's
    // header text cannot carry a null, and refusing it would leave the page unloaded.
    HeaderDictionary* headers = GetDefaultHeader();
    auto* sent = managed::New<HeaderDictionary>();
    auto* names = headers->get_Keys();
    for (int32_t i = 0; i < names->get_Count(); ++i) {
        System::String* value = nullptr;
        // Copies only headers that have a value. If World::GetKey gives null, for example,
        // "X-WORLD" is absent from sent while the others still go out.
        if (headers->TryGetValue(names->get_Item(i), &value) && value != nullptr) sent->Add(names->get_Item(i), value);
    }
    uiWebView->SetDefaultHeaders(sent);
    uiWebView->LoadUrl(url);

    // With an active width of 1136 the background becomes 1134 by 638, and the bottom strip, when
    // shown, 1134 by 40.
    const int32_t width = GetActiveWidth(panel);
    if (windowBg) ResizeKeepingPosition(windowBg.Get(), width - 2, 638);
    const bool withCheckBox = windowType == WebViewPopup::WindowType::FullScreenWithCheckBox;
    // The flag is applied in both directions, so the prefab's own active state for the box and the
    // strip does not matter.
    if (checkBox) checkBox->get_gameObject()->SetActive(withCheckBox);
    if (bottomWindowBg) {
        bottomWindowBg->get_gameObject()->SetActive(withCheckBox);
        if (withCheckBox) ResizeKeepingPosition(bottomWindowBg.Get(), width - 2, 40);
    }
}

// Builds a new dictionary on each call. Values may be null here; Initialize filters those out
// before the web view sees them.
WebViewPopupView::HeaderDictionary* WebViewPopupView::GetDefaultHeader() {
    auto* headers = managed::New<HeaderDictionary>();
    headers->Add(PopupText("User-Agent"), UserAgent::Resolve(false)->ToString());
    headers->Add(PopupText("X-PLATFORM"), Platform::get_ServerCurrent());
    headers->Add(PopupText("X-BUNDLE-VERSION"), Pinwale::Platform::GetBundleVersion());
    headers->Add(PopupText("X-WORLD"), World::GetKey(World::get_SelectedWorld()));
    headers->Add(PopupText("X-LANGUAGE"), I18n::get_CurrentLanguageString());
    headers->Add(PopupText("X-DEVICE-ID"), Model::PlayerAuthorization::get_AuthorizedDeviceId());
    return headers;
}

int32_t WebViewPopupView::GetActiveWidth(UIPanel* panel) {
    // Looked up afresh: a panel spawned before it was put under the root may have cached no root.
    UIRoot* root = panel != nullptr ? LiroTools::FindInParents<UIRoot>(panel->get_transform()) : nullptr;
    const int32_t height = MorvaEngine::Screen::get_height();
    // Guards the division below against a zero height and covers a panel that is not under a
    // UIRoot.
    if (root == nullptr || height <= 0) return 0;
    // Scales the root's height by the screen's aspect ratio. An active height of 640 on a 2436 by
    // 1125 screen gives about 1385.8, rounded to 1386. Doubles keep the fraction that integer
    // division would cut off.
    const double width = double(root->get_activeHeight()) * double(MorvaEngine::Screen::get_width()) / double(height);
    return int32_t(std::nearbyint(width));  // halves to even
}

void WebViewPopupView::SetVisibleContainer(bool visible) { container->SetActive(visible); }

void WebViewPopupView::OnSuccessLoad(System::Object*, Pinwale::Web::WebEventArgs*) {
    // The callback is kept after use, so each page loaded in this view reports its result, not
    // only the first.
    if (initCompleteCallback != nullptr) initCompleteCallback->Invoke(true);
}

void WebViewPopupView::OnFailureLoad(System::Object*, Pinwale::Web::WebEventArgs*) {
    if (initCompleteCallback != nullptr) initCompleteCallback->Invoke(false);
}

void WebViewPopupView::OnReceiveMessage(System::Object*, Pinwale::Web::MessageEventArgs* e) {
    // A missing event argument is treated like a missing message: it is logged as empty text and
    // then ignored.
    System::String* message = e != nullptr ? e->get_Message() : nullptr;
    if (logger != nullptr) {
        logger->Debug(
            System::String::Concat(PopupText("js message:"), message != nullptr ? message : System::String::Empty()));
    }
    if (message == nullptr || message->Length() == 0) return;
    jsParamsDict = Utils::WebView::JsParamsToDict(message);
    // An empty map means JsParamsToDict dropped the message, so there is nothing to carry out.
    if (jsParamsDict->Count() == 0) return;
    // "scene" takes precedence: a message with both keys changes the screen and its command is not
    // run. ChangeScene catches its own failures, so the popup closes whether or not the name was a
    // valid screen.
    if (jsParamsDict->ContainsKey(PopupText(Utils::WebView::MsgSceneKey))) {
        Utils::WebView::ChangeScene(jsParamsDict);
        WebViewPopup::get_Instance()->Close(true);
    } else if (jsParamsDict->ContainsKey(PopupText(Utils::WebView::MsgCommandKey))) {
        Utils::WebView::ExecCommand(jsParamsDict);
    }
}

void WebViewPopupView::OnChangeToggle() {
    // The callback hears about ticking and unticking alike, whereas only ticking starts the
    // delayed close.
    if (checkBoxCallback != nullptr && checkBox) checkBoxCallback->Invoke(checkBox->get_value());
    if (checkBox && checkBox->get_value()) StartCoroutine(CloseWindowCoroutine(0.5f));
}

managed::Enumerator WebViewPopupView::CloseWindowCoroutine(float waitTime) {
    // Half a second passes with the value OnChangeToggle gives, which leaves the tick visible
    // before the popup goes.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    OnClickClose();
}

void WebViewPopupView::OnClickClose() { WebViewPopup::get_Instance()->Close(false); }

// Reached through the Destroy in WebViewPopup::Close. Disposing here ties the web view's life to
// this object, and clearing the field makes a second call harmless.
void WebViewPopupView::OnDestroy() {
    if (!uiWebView) return;
    uiWebView->Dispose();
    uiWebView = nullptr;
}

MORVA_BIND(WebViewPopup) {
    using namespace managed;
    MORVA_FIELD(CloseCallback);
    MORVA_FIELD(CheckBoxCallback);
    MORVA_FIELD(popupObject, FieldAttr::Private);
    MORVA_FIELD(popupView, FieldAttr::Private);
    MORVA_FIELD(parent, FieldAttr::Private);
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(IsShowWebView);
    MORVA_METHOD(Open);
    MORVA_METHOD(Close);
    MORVA_METHOD(OpenEventQuestDetail);
    MORVA_METHOD(OpenUserPolicy);
    MORVA_METHOD(OpenPrivacyPolicy);
    MORVA_METHOD(OpenSettlement);
    MORVA_METHOD(OpenNewsWithCheckBox);
    MORVA_METHOD(OpenNewsViewWithCheckBox);
    MORVA_METHOD(OpenNews);
    MORVA_METHOD(OpenHelp);
    MORVA_METHOD(OpenAgreement);
    MORVA_METHOD(OpenBattleRankingReward);
    MORVA_METHOD(OpenLeague1RankingReward);
    MORVA_METHOD(OpenLeague2RankingReward);
    MORVA_METHOD(OpenLeague3RankingReward);
    MORVA_METHOD(OpenTeamBattleReward);
    MORVA_METHOD(OpenTeamBattleHelp);
    MORVA_METHOD(OpenMedalExchange);
    MORVA_METHOD(GachaIndex);
    MORVA_METHOD(OpenTeamEffect);
    MORVA_METHOD(OpenAchievement);
    MORVA_METHOD(WebviewInitComplete, MethodAttr::Private);
}

MORVA_BIND(WebViewPopupView) {
    using namespace managed;
    // These fields are read by Initialize but not assigned in it, so they must be filled
    // beforehand. container and uiWebView are required, while the label, the check box and the two
    // backgrounds are tested before use and may be left empty.
    MORVA_FIELD(container);
    MORVA_FIELD(uiWebView);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(checkBox);
    MORVA_FIELD(windowBg);
    MORVA_FIELD(bottomWindowBg);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetVisibleContainer);
    MORVA_METHOD(OnChangeToggle);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnSuccessLoad, MethodAttr::Private);
    MORVA_METHOD(OnFailureLoad, MethodAttr::Private);
    MORVA_METHOD(OnReceiveMessage, MethodAttr::Private);
    MORVA_METHOD(CloseWindowCoroutine, MethodAttr::Private);
}

}  // namespace Vantor::Common
