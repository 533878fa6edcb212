// The web view popup over the native web view's stand-in: the page operations' addresses, the view's
// set-up (allowed hosts, token cookie, headers in order, layout), the check box, page messages and load
// failures closing it, one popup at a time; and the page bridge's parse and actions on the scene manager,
// the sound manager and the common popup.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "game/common/CommonPopup.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SoundManager.h"
#include "game/common/WebViewBridge.h"
#include "game/common/WebViewPopup.h"
#include "game/common/World.h"
#include "game/common/tests/CommonSounds.h"
#include "game/common/tests/SceneWorld.h"
#include "game/model/SoundBankInfo.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"
#include "platform/ios/WebStorage.h"
#include "platform/ios/WebView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/game-api/LoopbackGameServer.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::CommonPopup;
using Vantor::Common::CommonPopupComponent;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::WebViewPopup;
using Vantor::Common::WebViewPopupView;
using WindowType = WebViewPopup::WindowType;

// The loopback server signs its answers with this key and SetUp stores the same one as the
// client's SessionKey, so the two have to agree for any token request or answer to verify.
constexpr const char* kSessionKey = "0123456789abcdef0123456789ABCDEF";
// The sample event's name appears in four places that must stay equal: the silent bank, the
// SoundManager's map, the check on posted events, and the playSe message in BridgeActionsTable,
// which spells it out as a literal.
constexpr const char* kSound = "Play_SE_WEB_TEST";

// A null parent leaves the new object at the top of the scene, which is how both prefab builders
// make their roots. With a parent, the false passed to SetParent keeps the child's local placement
// as it is instead of preserving its world position.
GameObject* WebChild(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UISprite* WebSpriteOn(GameObject* parent, const char* name) { return WebChild(parent, name)->AddComponent<UISprite>(); }

// The web view popup as the sample prefab lays it out: the scaling container with the title, the web
// view's object with its viewport panel, the window background and the bottom bar with its check box.
GameObject* BuildWebViewPrefab() {
    GameObject* root = WebChild(nullptr, "WebViewPopup");
    // Switched off before any component is added, so the template does not act as a popup itself;
    // it is there to be served by resource path.
    root->SetActive(false);
    root->AddComponent<UIPanel>();
    auto* view = root->AddComponent<WebViewPopupView>();
    GameObject* container = WebChild(root, "Container");
    view->container = container;
    view->titleLabel = WebChild(container, "Title")->AddComponent<UILabel>();
    GameObject* web = WebChild(container, "WebView");
    web->AddComponent<UIPanel>();
    view->uiWebView = web->AddComponent<Pinwale::Web::UIWebView>();
    view->windowBg = WebSpriteOn(container, "WindowBg");
    // This height and the bottom bar's are away from zero on purpose of the layout test: it
    // expects 12 and -300 again after the popup has sized both sprites, so a layout that moved
    // them would show.
    view->windowBg->get_transform()->set_localPosition(Vector3{0.0f, 12.0f, 0.0f});
    view->bottomWindowBg = WebSpriteOn(container, "BottomBg");
    view->bottomWindowBg->get_transform()->set_localPosition(Vector3{0.0f, -300.0f, 0.0f});
    view->checkBox = WebChild(container, "CheckBox")->AddComponent<UIToggle>();
    return root;
}

// The common popup's box, as its own suite builds it.
GameObject* BuildWebCommonPrefab() {
    GameObject* root = WebChild(nullptr, "CommonPopup");
    root->SetActive(false);
    root->AddComponent<UIPanel>();
    auto* box = root->AddComponent<CommonPopupComponent>();
    GameObject* container = WebChild(root, "Container");
    box->containerPanel = container->AddComponent<UIPanel>();
    box->dialogTitle = WebChild(container, "Title")->AddComponent<UILabel>();
    box->titleIndex = WebChild(container, "TitleFrame");
    GameObject* scroll = WebChild(container, "Scroll");
    scroll->AddComponent<UIPanel>();
    box->scrollview = scroll->AddComponent<UIScrollView>();
    // The field "scale" is reached through the class's metadata: FindField looks it up by its
    // managed name, GetOffset tells where it lies within the object, and the next line writes a
    // zero vector there. The name here therefore has to follow the field's name in UIScrollView.
    const managed::Field* legacy = managed::ClassOf<UIScrollView>()->FindField("scale");
    *reinterpret_cast<Vector3*>(reinterpret_cast<char*>(box->scrollview.Get()) + legacy->GetOffset()) = Vector3{};
    box->dialogMessage = WebChild(scroll, "Message")->AddComponent<UILabel>();
    // Each button is a sprite with a label object below it. The name alone decides which of the
    // box's three fields gets the sprite, so a name changed in this list must be changed in the
    // comparisons too.
    for (const char* name : {"Left", "Right", "Middle"}) {
        UISprite* button = WebSpriteOn(container, name);
        WebChild(button->get_gameObject(), "Label")->AddComponent<UILabel>();
        if (std::string(name) == "Left") box->leftButton = button;
        if (std::string(name) == "Right") box->rightButton = button;
        if (std::string(name) == "Middle") box->middleButton = button;
    }
    return root;
}

// Drives the popup from opening to closing. Show and ShowBy open a page and wait for the token's
// answer, Page digs out the native view behind the popup, PageSays and Deliver bring the page's
// messages back into the game, and Calls holds what the popup reported through its two callbacks.
// The popups, session key, sound list and certificate setting are reached through static calls, so
// SetUp and TearDown have to undo one another.
class WebViewPopupTest : public scenetest::SceneWorldTest {
  protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        // The token comes from a loopback game server, signed with the session key the client holds.
        server_ = std::make_unique<gameapitest::LoopbackGameServer>(kSessionKey);
        // The answer each test starts with. Tests that need another outcome call Answer or Fail
        // for the same path before they open a page.
        server_->Answer("player/create_web_view_token", gameapitest::SignedBody(R"({"token":"tok-1"})"));
        SetWebRequestCertificateAuthorities(server_->AuthorityFile());
        // Paths are appended to the host directly, as in host_ + "news/index", both here and in
        // the expected addresses, so it has to end with its own separator.
        host_ = server_->Host();
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", host_);
        SetDeployment(deployment);
        // The header test expects "gl" as X-WORLD, and "device-1" from the next line as
        // X-DEVICE-ID; changing either value here means changing it there.
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
        Vantor::Common::PlayerPrefsManager::SetString(S("device-id"), S("device-1"));
        const std::string key = kSessionKey;
        // The key's characters are copied byte for byte into the managed array, so it is as long
        // as the string; nothing is converted from hexadecimal on the way.
        auto* keyBytes = managed::Array<uint8_t>::New(int32_t(key.size()));
        std::copy(key.begin(), key.end(), keyBytes->Get());
        Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(keyBytes));
        commontest::StartSoundEngine();
        // The order matters: the bank is written first, then the map tells which file holds the
        // event, and only then is the bank loaded, since LoadSoundBankFromEvent is given the
        // event's name and nothing about the file.
        commontest::WriteSilentBank("SE_WEB", {kSound});
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = S(kSound);
        info->FileName = S("SE_WEB.bnk");
        map->set_Item(S(kSound), info);
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        Vantor::Common::SoundManager::get_Instance()->LoadSoundBankFromEvent(S(kSound));
        // Each row is a key, the Japanese text and the English text, separated by tabs. The tests
        // run in English, so web_error_key is expected as "The page reported an error."
        AddTextResources(
            {{"Default/I18n/common",
              "error_not_connection\t通信できませんでした\tThe page could not be loaded.\n"
              "web_error_key\tエラー\tThe page reported an error.\nui_ok\tOK\tOK\nui_close\t閉じる\tClose\n"}});
        // The popups are reached through get_Instance and outlive a single test, so what an
        // earlier test left in them is dropped before the level loads and the callbacks below are
        // set.
        Pinwale::Web::Config::ResetForTests();
        CommonPopup::ResetForTests();
        WebViewPopup::ResetForTests();
        LoadLevelNow("MyPage");
        // Made after the level load, which would take the templates with it; kept through later loads, as
        // the prefabs they stand for are.
        webPrefab_.Reset(BuildWebViewPrefab());
        commonPrefab_.Reset(BuildWebCommonPrefab());
        MorvaEngine::Object::DontDestroyOnLoad(webPrefab_.Get());
        MorvaEngine::Object::DontDestroyOnLoad(commonPrefab_.Get());
        ServeResource("Default/Prefabs/Common/WebViewPopup", webPrefab_.Get());
        ServeResource("Default/Prefabs/Common/CommonPopup", commonPrefab_.Get());
        PlaceScreenWithRoot();
        scenetest::Events().clear();
        // Set once, after the reset above, and used for every opening in the test. The flag handed
        // over becomes part of the recorded text: Close(false) on a shown popup gives "close
        // false", a move to another screen gives "close true".
        WebViewPopup* popup = WebViewPopup::get_Instance();
        popup->CloseCallback = managed::NewDelegate<WebViewPopup::BoolAction>(
            [](bool changeScene) { Calls().push_back(changeScene ? "close true" : "close false"); });
        popup->CheckBoxCallback = managed::NewDelegate<WebViewPopup::BoolAction>(
            [](bool ticked) { Calls().push_back(ticked ? "box true" : "box false"); });
        // The list is static and still holds what the previous test recorded, including a close
        // from its TearDown, so it has to be emptied before the test body looks at it.
        Calls().clear();
        commontest::TakePostedEvents();
    }
    void TearDown() override {
        // A popup the test left open is closed while the server, the sound engine and the
        // templates are still there, and Deliver then lets the closing take effect. Only after
        // that are the singletons reset and the rest taken down.
        WebViewPopup::get_Instance()->Close(false);
        Deliver();
        WebViewPopup::ResetForTests();
        CommonPopup::ResetForTests();
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        Pinwale::Accounts::SessionKey::Delete();
        SetWebRequestCertificateAuthorities("");
        server_.reset();
        // DontDestroyOnLoad keeps the templates through level loads, so no later load would remove
        // them; they have to be destroyed here by hand.
        MorvaEngine::Object::DestroyImmediate(webPrefab_.Get());
        MorvaEngine::Object::DestroyImmediate(commonPrefab_.Get());
        SceneWorldTest::TearDown();
    }
    // The screen's objects under a UI root laid out for 640 points of height, as the game's screens have.
    void PlaceScreenWithRoot() {
        PlaceScreen();
        // PlaceScreen has to run first, as it provides the object looked up by this name. With a
        // manual height of 640 on a screen 640 high, one UI unit is one pixel, which the sizes in
        // the layout test rely on.
        auto* root = GameObject::Find(S("UI Root"))->AddComponent<UIRoot>();
        root->scalingStyle = UIRoot::Scaling::Constrained;
        root->manualHeight = 640;
        Run(0.4);
    }

    // Static because the callbacks set in SetUp are lambdas without captures and have no fixture
    // to write to. Tests clear it right before the step they want to measure.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // Opens a page and waits for the token's answer to show it.
    WebViewPopupView* Show(WindowType type, const std::string& url) {
        return ShowBy([&](WebViewPopup* popup) { popup->Open(type, nullptr, S(url.c_str()), S("News")); });
    }
    template <class F>
    WebViewPopupView* ShowBy(F open) {
        // Counted before opening, so an earlier page's token request cannot end the wait. For the
        // second page of a test, with one request already made, the wait goes on until the count
        // reaches 2 and the popup is showing.
        const size_t asked = server_->RequestCount("player/create_web_view_token");
        // A managed exception thrown while opening is caught here and reported as a test failure
        // with its class, message and stack trace.
        System::Exception* raised = managed::CatchManaged([&] { open(WebViewPopup::get_Instance()); });
        EXPECT_EQ(raised, nullptr) << (raised != nullptr ? raised->GetClass()->GetFullName() + ": " +
                                                               U(raised->get_Message()) + U(raised->get_StackTrace())
                                                         : std::string());
        EXPECT_TRUE(FramesUntil([&] {
            return server_->RequestCount("player/create_web_view_token") > asked &&
                   WebViewPopup::get_Instance()->get_IsShowWebView();
        }));
        // A failed wait is recorded but does not stop the test, so the view may be null here.
        // Callers assert on the view or on Page, which accepts a null view, before using it.
        return WebViewPopup::get_Instance()->get_PopupView();
    }
    static ios::WebView* Page(WebViewPopupView* view) {
        if (view == nullptr || !view->uiWebView) return nullptr;
        auto* back = dynamic_cast<Pinwale::Web::WebViewIos*>(view->uiWebView->get_Core());
        auto* native = back != nullptr ? reinterpret_cast<morva::plugins::QMPWebView*>(back->get_Instance()) : nullptr;
        return native != nullptr ? native->webView() : nullptr;
    }
    void Deliver() {
        // The frame comes first so that the game's own pending work runs; the messages the plugins
        // have queued for the game are handed over after it.
        Frame(0.02);
        DeliverPluginMessages();
    }
    // A message the page's script sends: the bridge percent-encodes the text and delivers it decoded once.
    void PageSays(WebViewPopupView* view, const std::string& text) {
        ios::URLRequest message;
        // The message is sent as a navigation to an address under the plugin's own scheme, marked
        // as not coming from a tapped link. "command=close" becomes the scheme followed by
        // "command%3Dclose". The page must exist, as Page's result is used directly.
        message.url = Pinwale::Web::Config::get_DefaultPluginScheme()->ToUTF8() + Encode(text);
        Page(view)->PageNavigates(message, ios::kNavigationOther);
        Deliver();
    }
    static std::string Encode(const std::string& text) {
        static const char* kHex = "0123456789ABCDEF";
        std::string out;
        // Taken as unsigned because isalnum is undefined for negative values and a negative byte
        // shifted by 4 would index outside kHex. The bytes of "é", 0xC3 and 0xA9, come out as
        // "%C3%A9".
        for (unsigned char c : text) {
            // Letters, digits and these three signs pass unchanged and every other byte is
            // escaped, the percent sign included. A text that already holds "%C3" is sent as
            // "%25C3", so decoding it once gives the page's text back exactly.
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                out += char(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        return out;
    }
    static std::string ShownMessage() {
        auto* boxes = MorvaEngine::Object::FindObjectsOfType<CommonPopupComponent>();
        // No box in the scene is told apart from a box with an empty message, so a test can demand
        // that nothing was shown.
        if (boxes->Length() == 0) return "<none>";
        return U((*boxes)[0]->dialogMessage->get_text());
    }
    // Reads the object's own switch, whatever the state of its parents, which is what the popup
    // sets for the check box and the bottom bar.
    static bool Active(MorvaEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }

    shellpluginstest::ShellPluginsStage stage_;
    std::unique_ptr<gameapitest::LoopbackGameServer> server_;
    std::string host_;
    managed::Handle<GameObject> webPrefab_;
    managed::Handle<GameObject> commonPrefab_;
};

TEST_F(WebViewPopupTest, PageOperationsShowTheirPagesUnderTheApiHost) {
    struct Case {
        // Wrapping each call in a lambda gives operations with and without an id the same
        // signature, so one table and ShowBy can run them all.
        std::function<void(WebViewPopup*)> open;
        std::string path;
        WindowType type;
    };
    const Case cases[] = {
        {[](WebViewPopup* p) { p->OpenNewsViewWithCheckBox(7); }, "news/view?id=7", WindowType::FullScreenWithCheckBox},
        {[](WebViewPopup* p) { p->OpenNews(); }, "news/index", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenNewsWithCheckBox(); }, "news/index", WindowType::FullScreenWithCheckBox},
        {[](WebViewPopup* p) { p->GachaIndex(5); }, "news/view?id=5", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenEventQuestDetail(42); }, "news/view?id=42", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenTeamBattleReward(3); }, "team_battle_reward/ranking?league_rank=3",
         WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenUserPolicy(); }, "page/terms", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenPrivacyPolicy(); }, "page/privacy", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenSettlement(); }, "page/settlement", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenHelp(); }, "help/index", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenAgreement(); }, "page/terms", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenBattleRankingReward(); }, "page/battle_ranking_reward", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenLeague1RankingReward(); }, "page/league_1_ranking_reward_list",
         WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenLeague2RankingReward(); }, "page/league_2_ranking_reward_list",
         WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenLeague3RankingReward(); }, "page/league_3_ranking_reward_list",
         WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenTeamBattleHelp(); }, "help/detail_team_battle", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenMedalExchange(); }, "medal_shop/index", WindowType::FullScreen},
        {[](WebViewPopup* p) { p->OpenTeamEffect(); }, "team_effect_information/effect_list", WindowType::FullScreen},
    };
    // The pages are opened one over another without closing, so every case after the first also
    // replaces the popup before it. The single load expected below shows that each opening gets a
    // fresh native view.
    for (const Case& c : cases) {
        WebViewPopupView* view = ShowBy(c.open);
        ASSERT_NE(Page(view), nullptr) << c.path;
        ASSERT_EQ(Page(view)->Loads().size(), 1u) << c.path;
        EXPECT_EQ(Page(view)->Loads()[0].url, host_ + c.path);
        EXPECT_EQ(WebViewPopup::get_Instance()->get_RequestedWindowType(), c.type) << c.path;
        // Compared as two booleans, so the box must be visible for the check box type and hidden
        // for the plain full screen one.
        EXPECT_EQ(Active(view->checkBox.Get()), c.type == WindowType::FullScreenWithCheckBox) << c.path;
    }
    // The token request is signed.
    const auto requests = server_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().signatureValid);
}

TEST_F(WebViewPopupTest, TheStoresPageIsUsedWholeAndNeverLoadsInTheView) {
    // OpenAchievement takes a complete address: the requested URL is compared with the default as
    // it stands, with no API host in front, unlike the pages in the table above.
    WebViewPopupView* view = ShowBy([](WebViewPopup* p) { p->OpenAchievement(); });
    EXPECT_EQ(U(WebViewPopup::get_Instance()->get_RequestedUrl()), WebViewPopup::DefaultAchievementUrl);
    ASSERT_NE(Page(view), nullptr);
    // Not one of the game's hosts: the view does not load it (the native view decides what leaves for
    // the system), and the token cookie stays with the game's host.
    EXPECT_TRUE(Page(view)->Loads().empty());
    EXPECT_TRUE(ios::HTTPCookieStorage::Shared().CookiesForURL(WebViewPopup::DefaultAchievementUrl).empty());
    // The token is still asked for, exactly once, even though the page never receives it.
    EXPECT_EQ(server_->RequestCount("player/create_web_view_token"), 1u);
}

TEST_F(WebViewPopupTest, NoTokenNoPopup) {
    // Replaces the answer from SetUp with an error. ShowBy is of no use here, since it waits for
    // the popup to show and would report a failure, so the page is opened directly.
    server_->Fail("player/create_web_view_token", 1001, "error_sample");
    WebViewPopup::get_Instance()->OpenNews();
    FramesUntil([&] { return server_->RequestCount("player/create_web_view_token") > 0; });
    // The request has reached the server, but its answer may still be on the way. A further second
    // of frames gives a popup opened by mistake the time to appear before the checks.
    Run(1.0);
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WebViewPopupTest, TheViewLoadsThePageWithTokenCookieHeadersAndLayout) {
    WebViewPopupView* view = Show(WindowType::FullScreenWithCheckBox, host_ + "news/view?id=7");
    ASSERT_NE(view, nullptr);
    ios::WebView* page = Page(view);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Loads().size(), 1u);
    const ios::URLRequest& load = page->Loads()[0];
    EXPECT_EQ(load.url, host_ + "news/view?id=7");
    // All four must be present; the User-Agent and the bundle version are checked for no more than
    // that, while the headers with values fixed by the test's set-up are compared exactly below.
    for (const char* header : {"User-Agent", "X-PLATFORM", "X-BUNDLE-VERSION", "X-LANGUAGE"})
        EXPECT_TRUE(load.headers.count(header)) << header;
    EXPECT_EQ(load.headers.at("X-DEVICE-ID"), "device-1");
    EXPECT_EQ(load.headers.at("X-WORLD"), "gl");
    EXPECT_EQ(load.headers.at("X-PLATFORM"), "APPLE");
    EXPECT_EQ(load.headers.at("X-LANGUAGE"), "en");

    // The headers in the order the page gets them.
    auto* headers = WebViewPopupView::GetDefaultHeader();
    // The order is read from the managed dictionary's keys, because looking up the loaded
    // request's headers by name says nothing about their order.
    auto* keys = headers->get_Keys();
    std::vector<std::string> names;
    for (int32_t i = 0; i < keys->get_Count(); ++i) names.push_back(U(keys->get_Item(i)));
    EXPECT_EQ(names, (std::vector<std::string>{"User-Agent", "X-PLATFORM", "X-BUNDLE-VERSION", "X-WORLD", "X-LANGUAGE",
                                               "X-DEVICE-ID"}));

    // The token travels as a cookie of the API host only, over https.
    const auto cookies = ios::HTTPCookieStorage::Shared().CookiesForURL(host_ + "news/index");
    // Asserted rather than expected, since the next lines index the first cookie.
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "X-WEB-VIEW-TOKEN");
    EXPECT_EQ(cookies[0].value, "tok-1");
    EXPECT_TRUE(cookies[0].secure);
    EXPECT_TRUE(ios::HTTPCookieStorage::Shared().CookiesForURL("https://elsewhere.invalid/").empty());
    // The API host was allowed when the page opened. A name under .invalid, which is reserved and
    // never resolves, stands for any other host and must be refused.
    EXPECT_TRUE(morva::plugins::QMPWebConfig::sharedConfig().isAllowedUrl(host_ + "help/index"));
    EXPECT_FALSE(morva::plugins::QMPWebConfig::sharedConfig().isAllowedUrl("https://elsewhere.invalid/"));

    // 640 UI units high on a 1136 x 640 screen: the window is 2 units narrower than the screen, in place.
    EXPECT_EQ(view->windowBg->get_width(), 1134);
    EXPECT_EQ(view->windowBg->get_height(), 638);
    EXPECT_EQ(view->windowBg->get_transform()->get_localPosition().y, 12.0f);
    EXPECT_TRUE(Active(view->checkBox.Get()));
    EXPECT_TRUE(Active(view->bottomWindowBg.Get()));
    EXPECT_EQ(view->bottomWindowBg->get_width(), 1134);
    EXPECT_EQ(view->bottomWindowBg->get_height(), 40);
    EXPECT_EQ(view->bottomWindowBg->get_transform()->get_localPosition().y, -300.0f);
    EXPECT_EQ(U(view->titleLabel->get_text()), "News");
    EXPECT_EQ(view->get_transform()->get_parent()->get_gameObject()->get_name()->ToUTF8(), "UI Root");
    EXPECT_TRUE(WebViewPopup::get_Instance()->get_IsShowWebView());
}

TEST_F(WebViewPopupTest, APageWithoutTheBarAndAnAnswerWithoutTokenStillLoads) {
    // A correctly signed answer that simply lacks the token, in contrast to the error in
    // NoTokenNoPopup: here the popup opens and the page is requested all the same.
    server_->Answer("player/create_web_view_token", gameapitest::SignedBody("{}"));
    WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
    ASSERT_NE(Page(view), nullptr);
    EXPECT_EQ(Page(view)->Loads().size(), 1u);
    EXPECT_FALSE(Active(view->checkBox.Get()));
    EXPECT_FALSE(Active(view->bottomWindowBg.Get()));
}

TEST_F(WebViewPopupTest, TickingTheBoxReportsAtOnceAndClosesHalfASecondLater) {
    WebViewPopupView* view = Show(WindowType::FullScreenWithCheckBox, host_ + "news/index");
    // Setting the value may itself set off a report, so the list is cleared afterwards and
    // OnChangeToggle is called by hand. What the checks then see comes from that one call.
    view->checkBox->set_value(false);
    Calls().clear();
    view->OnChangeToggle();  // unticked: reported, stays open
    // Twice the half second after which a ticked box closes the popup, so a close wrongly started
    // by an unticked box would be recorded by now.
    Run(1.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box false"}));
    EXPECT_TRUE(WebViewPopup::get_Instance()->get_IsShowWebView());

    Calls().clear();
    view->checkBox->set_value(true);
    Calls().clear();
    view->OnChangeToggle();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box true"}));
    // At 0.4 seconds the delay of 0.5 has not passed and only the tick is on record; the further
    // 0.2 bring the time to 0.6, and the close has to be there.
    Run(0.4);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box true"}));
    Run(0.2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box true", "close false"}));
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());
}

TEST_F(WebViewPopupTest, PageMessagesMoveToAScreenOrRunACommand) {
    WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
    // An empty message and one with neither a scene nor a command are both ignored: no callback
    // runs and the page stays open.
    PageSays(view, "");
    PageSays(view, "tab=2");
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(WebViewPopup::get_Instance()->get_IsShowWebView());

    // The scene is the target and the remaining pairs travel along as its parameters, so Shop
    // receives "tab" as the string "2". The callback gets true because the close is part of a
    // change of screen, and the current scene is already Shop before the level has loaded.
    PageSays(view, "scene=Shop&tab=2");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close true"}));
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::Shop);
    EXPECT_EQ(U(SceneManager::get_Instance()->GetParameter(Scenes::Shop)->Get<System::String*>("tab")), "2");
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());

    // The next page opens on the shop's screen once the move has ended: one opened before it would go with
    // the screen it was opened over, at whatever frame the token's answer happened to arrive in.
    Run(0.3);
    FinishLoad();
    ASSERT_EQ(LoadedLevel(), "Shop");
    // The level load removed the earlier screen, so the UI root must be placed again before a
    // popup can be opened under it.
    PlaceScreenWithRoot();
    Calls().clear();
    view = Show(WindowType::FullScreen, host_ + "news/index");
    PageSays(view, "command=close");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close false"}));
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());
}

// A person's tap on the page's links: the sample pages' links call the page script's bridge, which the game hears
// as the page's messages, the same as when the page's script sends them itself.
TEST_F(WebViewPopupTest, TappedLinksOfThePageSendTheirMessagesThroughThePageBridge) {
    WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
    ios::WebView* page = Page(view);
    ASSERT_NE(page, nullptr);
    page->FollowLink({0, 0, 1, 1, "#", "window.morva.send('command=close');return false;"});
    Deliver();
    EXPECT_TRUE(Calls().empty()) << "no page has loaded yet, so nothing defines the bridge";
    // Finishing a load gives the page its document and with it window.morva, so the same tap that
    // did nothing above can work from here on.
    page->FinishLoad("<p><a href=\"#\">x</a></p>");
    Deliver();
    // Spaces and an ampersand have to survive the trip through the bridge. The text splits into
    // "tab=2 " and " more", and as the second part is no pair the message is dropped whole and the
    // popup stays.
    page->FollowLink({0, 0, 1, 1, "#", "window.morva.send('tab=2 & more');return false;"});
    Deliver();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(WebViewPopup::get_Instance()->get_IsShowWebView());
    page->FollowLink({0, 0, 1, 1, "#", "window.morva.send('command=close');return false;"});
    Deliver();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close false"}));
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());
}

TEST_F(WebViewPopupTest, AFailedLoadClosesThePopupAndSaysSo) {
    WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
    Page(view)->FailLoad(ios::ErrorRecord{ios::kURLErrorDomain, -1009, "offline"});
    // Two rounds: the first brings the failure to the popup, and the second lets what that set in
    // motion finish before the state is checked.
    Deliver();
    Deliver();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close false"}));
    EXPECT_FALSE(WebViewPopup::get_Instance()->get_IsShowWebView());
    EXPECT_TRUE(CommonPopup::get_Instance()->get_IsShowPopup());
    // The English text of error_not_connection from SetUp, so this also shows that the message is
    // looked up by its key.
    EXPECT_EQ(ShownMessage(), "The page could not be loaded.");
    CommonPopup::get_Instance()->ForceOnClickLeftButton();  // its OK closes it
    EXPECT_FALSE(CommonPopup::get_Instance()->get_IsShowPopup());
}

// Fetched from the server for real: a page answered with an error status has nothing to show, so the person is told
// as for a failed load instead of looking at an empty overlay.
TEST_F(WebViewPopupTest, APageAnsweredWithAnHttpErrorSaysSoInsteadOfShowingNothing) {
    struct Case {
        int status;
        bool shows;  // the page stays open with its text
    };
    const Case cases[] = {{200, true}, {404, false}, {500, false}, {503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        gameapitest::GameReply page;
        page.body = "<html><body><p>news</p></body></html>";
        page.status = c.status;
        server_->Answer("news/index", page);
        ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
        WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
        ASSERT_NE(Page(view), nullptr);
        const bool ended = FramesUntil([&] {
            // The web view's fetch is polled on the main run loop, which the game's frames leave alone here.
            ios::GetMainRunLoop().RunOnce();
            // The server answers in real time while the frames run on game time, so each round
            // gives it a millisecond to reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            DeliverPluginMessages();
            // Ends either with the error box or with a page that has finished loading and has a
            // document. The view is looked up again every time, because a failed load closes the
            // popup during the wait and the pointer from Show may then be stale.
            return CommonPopup::get_Instance()->get_IsShowPopup() ||
                   (Page(WebViewPopup::get_Instance()->get_PopupView()) != nullptr &&
                    !Page(WebViewPopup::get_Instance()->get_PopupView())->IsLoading() &&
                    !Page(WebViewPopup::get_Instance()->get_PopupView())->Document().empty());
        });
        // Put back before the assertion, which would otherwise leave the test early and keep later
        // tests in fetching mode.
        ios::SetWebViewLoading(ios::WebViewLoading::Driven);
        ASSERT_TRUE(ended);
        Deliver();
        Deliver();
        EXPECT_EQ(WebViewPopup::get_Instance()->get_IsShowWebView(), c.shows);
        EXPECT_EQ(CommonPopup::get_Instance()->get_IsShowPopup(), !c.shows);
        if (c.shows) {
            // The pointer from Show is used only in this branch, where the popup is known to be
            // still open.
            EXPECT_NE(Page(view)->Document().find("news"), std::string::npos);
            WebViewPopup::get_Instance()->Close(false);
        } else {
            EXPECT_EQ(ShownMessage(), "The page could not be loaded.");
            CommonPopup::get_Instance()->ForceOnClickLeftButton();
        }
        Deliver();
        // Every case ends with a close, by the page's error or by the call above; its record must
        // not pass into the next case.
        Calls().clear();
    }
}

TEST_F(WebViewPopupTest, OnePopupAtATimeAndClosingNothingCallsNothing) {
    // With no popup shown, Close returns without running the callback, which is why TearDown and
    // the table test below can call it whatever the state.
    WebViewPopup::get_Instance()->Close(false);
    EXPECT_TRUE(Calls().empty());

    WebViewPopupView* first = Show(WindowType::FullScreen, host_ + "news/index");
    ASSERT_NE(Page(first), nullptr);
    // A second page first closes the shown one, whose native view leaves the screen with it.
    WebViewPopup::get_Instance()->OpenHelp();
    // The close is reported during the call to OpenHelp itself, before any frame has run or the
    // new token has arrived.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close false"}));
    // The native view is gone from the root only after a frame, and the new page has not been
    // shown by then, so the screen is empty in between.
    Frame(0.02);
    EXPECT_TRUE(stage_.RootView().Subviews().empty());
    Show(WindowType::FullScreen, host_ + "help/index");
    // After a further opening there is exactly one native view, so none of the replaced ones is
    // left behind.
    EXPECT_EQ(stage_.RootView().Subviews().size(), 1u);
    // The callbacks stay for every later opening.
    EXPECT_NE(WebViewPopup::get_Instance()->CloseCallback, nullptr);
    EXPECT_NE(WebViewPopup::get_Instance()->CheckBoxCallback, nullptr);
}

// --- the page bridge -------------------------------------------------------------------------------------

std::string MapText(Vantor::Utils::WebView::ParamsDictionary* map) {
    // Writes the map as "key=value" pairs joined by spaces, in the order of its keys, so a whole
    // map can be compared as one string. An empty map gives an empty string.
    std::string text;
    auto* keys = map->get_Keys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) {
        System::String* value = nullptr;
        map->TryGetValue(keys->get_Item(i), &value);
        text += (text.empty() ? "" : " ") + U(keys->get_Item(i)) + "=" + U(value);
    }
    return text;
}

TEST(WebViewBridgeParseTest, MessagesBecomeMapsOrAreDroppedWhole) {
    // These are plain tests without the fixture, so the managed world that strings and
    // dictionaries need has to be started here.
    gametest::EnsureGameWorld();
    struct Case {
        const char* message;
        const char* map;
    };
    // A value is what stands between the first and the second equals sign, so "message=a=b" keeps
    // just "a", and "key=" is a valid pair with an empty value. A plus becomes a space, and
    // percent escapes are read as UTF-8, so "caf%C3%A9" gives "café".
    const Case cases[] = {
        {"scene=Shop&tab=2", "scene=Shop tab=2"},
        {"command=error&message=Hello+world", "command=error message=Hello world"},
        {"command=error&message=caf%C3%A9", "command=error message=café"},
        {"message=a=b", "message=a"},
        {"command=close", "command=close"},
        {"key=", "key="},
        // Parts that are no pair, and repeated keys: nothing of the message is acted on.
        {"command=close&", ""},
        {"command=close&&x=1", ""},
        {"scene", ""},
        {"", ""},
        {"command=close&command=mainte", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapText(Vantor::Utils::WebView::JsParamsToDict(S(c.message))), c.map) << c.message;
    // A null message gives an empty map rather than null: MapText reads the result's keys without
    // checking.
    EXPECT_EQ(MapText(Vantor::Utils::WebView::JsParamsToDict(nullptr)), "");
}

TEST(ClickableLinkTest, OnlyTheFirstLinkOfTheTextIsHit) {
    gametest::EnsureGameWorld();
    using Vantor::Utils::ClickableLink;
    // Counted with the markup, "[url=42]" starts at 6, "here" at 14 and the first "[/url]" at 18.
    // Indices 6, 14 and 18 are hits while 5 and 19 are not, so the start of the closing tag still
    // belongs to the link. A link lacking either tag is never hit.
    const char* text = "Visit [url=42]here[/url]! and [url=7]there[/url]";
    struct Case {
        const char* text;
        int32_t index;
        bool hit;
    };
    const Case cases[] = {
        {text, -1, false},  // no character under the click
        {text, 0, false},   // "Visit"
        {text, 5, false},   // the space before the link
        {text, 6, true},    // the first letter of "here" with the markup taken out, and where "[url=" starts
        {text, 14, true},   // "here" in the text with its markup
        {text, 18, true},   // where "[/url]" starts
        {text, 19, false},
        {text, 36, false},  // the second link is never hit
        {"Visit [url=42]here", 10, false},
        {"Visit here[/url]", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickableLink::IsLinkIndex(S(c.text), c.index), c.hit) << c.text << " @" << c.index;
}

// Each message runs against a newly opened page, and the table states everything it may affect:
// callbacks, current screen, common popup and sound.
TEST_F(WebViewPopupTest, BridgeActionsTable) {
    struct Case {
        const char* message;
        std::vector<std::string> calls;  // the popup's callbacks
        Scenes scene;                    // the current screen afterwards
        const char* shown;               // the common popup's message
        bool sound;
    };
    // Commands are matched by exact case, so "Close" does nothing, and a trailing ampersand voids
    // the message. An error command without a text closes the page but shows no box. A scene given
    // as an unknown name, a number or a list closes the popup with true, yet the screen stays
    // MyPage.
    const Case cases[] = {
        {"command=playSe&seEvent=Play_SE_WEB_TEST", {}, Scenes::MyPage, "<none>", true},
        {"command=playSe", {}, Scenes::MyPage, "<none>", false},
        {"command=error&dictkey=web_error_key", {"close false"}, Scenes::MyPage, "The page reported an error.", false},
        {"command=error&message=Hello+world", {"close false"}, Scenes::MyPage, "Hello world", false},
        {"command=error", {"close false"}, Scenes::MyPage, "<none>", false},
        {"command=mainte", {"close false"}, Scenes::MyPage, "under maintenance", false},
        {"command=Close", {}, Scenes::MyPage, "<none>", false},
        {"command=close&", {}, Scenes::MyPage, "<none>", false},
        {"scene=NoSuchScene", {"close true"}, Scenes::MyPage, "<none>", false},
        {"scene=4", {"close true"}, Scenes::MyPage, "<none>", false},
        {"scene=Shop,MyPage", {"close true"}, Scenes::MyPage, "<none>", false},
    };
    for (const Case& c : cases) {
        Calls().clear();
        CommonPopup::get_Instance()->Close();
        Run(0.3);  // the box scales out, then goes
        commontest::TakePostedEvents();
        WebViewPopupView* view = Show(WindowType::FullScreen, host_ + "news/index");
        // Drops the lines logged so far, so the error check below sees just what this message
        // caused.
        TakeLoggerLines();
        Calls().clear();
        PageSays(view, c.message);
        EXPECT_EQ(Calls(), c.calls) << c.message;
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), c.scene) << c.message;
        EXPECT_EQ(ShownMessage(), c.shown) << c.message;
        const auto posted = commontest::TakePostedEvents();
        // Looks for the one event among all those posted, since opening and closing popups may
        // post sounds of their own.
        EXPECT_EQ(std::find(posted.begin(), posted.end(), kSound) != posted.end(), c.sound) << c.message;
        // True when the message starts with "scene=". All such rows in this table name a target
        // that cannot be resolved, so each must log exactly this one error; a row with a valid
        // scene would not fit here.
        if (std::string(c.message).rfind("scene=", 0) == 0) {
            EXPECT_EQ(TakeLoggerLines("Error"),
                      (std::vector<std::string>{"Vantor.Utils.WebView: ChangeScene: dict parse error."}))
                << c.message;
        }
        // Some messages leave the page open. Closing it here gives every case the same start, and
        // where the message already closed it the call does nothing.
        WebViewPopup::get_Instance()->Close(false);
        Deliver();
    }
}

}  // namespace
