// The managed web view over the native plug-in: the configuration's defaults pushed once at the first
// load unless the game set its own, allowed URLs, the cookie and header texts and their escaping limit,
// what is dropped before Initialize, the native view's messages raised as events after the shell's
// delivery, a second Initialize, and the margins of both layout adapters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "framework/core/platform/Platform.h"
#include "framework/services/tests/ServicesWorld.h"
#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WebStorage.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"

namespace {

namespace W = Pinwale::Web;
using morva::plugins::QMPWebConfig;
using morva::plugins::QMPWebView;

// Makes a managed string from UTF-8 text, because the web view's methods take System::String
// pointers.
System::String* WebText(const char* text) { return System::String::New(text); }

// The text a managed call raised, "" when none.
template <class F>
std::string WebRaised(F body) {
    // CatchManaged gives null when the body raised nothing. Otherwise the type's full name and the
    // message are joined, as in "System.ArgumentException: receiver needs to inherit
    // MonoBehaviour", so one comparison checks both.
    System::Exception* raised = managed::CatchManaged(body);
    return raised != nullptr ? raised->GetClass()->GetFullName() + ": " + raised->get_Message()->ToUTF8() : "";
}

// Runs the engine and the native plug-in's stage around each test. Tests create components through
// Make, reach the native view through NativeOf, and call Deliver when queued native messages
// should arrive.
class ManagedWebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        ios::SetMainBundleInfo("CFBundleIdentifier", "com.example.game");
        ios::SetMainBundleInfo("CFBundleVersion", "1.2.0");
        // Both caches outlive a single test. They are reset after the bundle values are set, so
        // the defaults are worked out again from com.example.game and 1.2.0, and the push at the
        // first load can happen again.
        Pinwale::IosPlatform::ResetCachedValues();
        W::Config::ResetForTests();
    }
    void TearDown() override {
        // The objects go before the last delivery. Event handlers may hold references to locals of
        // the test body, and those locals are already gone when TearDown runs.
        for (MorvaEngine::GameObject* made : made_) MorvaEngine::Object::DestroyImmediate(made);
        frames_.Frame(0.0);
        DeliverPluginMessages();
        frames_.Stop();
    }
    template <class T>
    T* Make(const char* name) {
        // The name matters: native messages are addressed to a game object by name. Recording the
        // object in made_ leaves its destruction to TearDown, so a test may destroy the component
        // but not the object.
        auto* object = managed::New<MorvaEngine::GameObject>(WebText(name));
        made_.push_back(object);
        return object->AddComponent<T>();
    }
    QMPWebView* NativeOf(W::WebView* view) {
        // The cast gives null when the behaviour has no back end or one of another kind. The back
        // end's handle is the native view's address, so a zero handle also comes out as null.
        auto* back = dynamic_cast<W::WebViewIos*>(view->get_Core());
        return back != nullptr ? reinterpret_cast<QMPWebView*>(back->get_Instance()) : nullptr;
    }
    void Deliver() {
        // Messages are queued, not handed over at the time of the native call, so tests must call
        // this before they look at events.
        frames_.Frame(0.02);
        DeliverPluginMessages();
    }

    // Declared first, so it is built before the engine frames and destroyed after them.
    shellpluginstest::ShellPluginsStage stage_;
    servicestest::EngineFrames frames_;
    std::vector<MorvaEngine::GameObject*> made_;
};

TEST_F(ManagedWebViewTest, DefaultsArePushedOnceAtTheFirstLoadAndAGameSetUserAgentWins) {
    const std::string scheme = W::Config::get_DefaultPluginScheme()->ToUTF8();
    // The scheme is the bundle identifier without its dots: com.example.game becomes
    // comexamplegame. The user agent prefix below keeps the dots.
    EXPECT_EQ(scheme, "morva://comexamplegame/");
    EXPECT_EQ(W::Config::get_DefaultUserAgentPrefix()->ToUTF8(), "/com.example.game");
    const std::string agent = W::Config::get_DefaultUserAgent()->ToUTF8();
    // A search from the end limited to position 0 can match only at the start, so a result of 0
    // means the text begins with this prefix.
    EXPECT_EQ(agent.rfind("/com.example.game/v:1.2.0/u:", 0), 0u) << agent;
    EXPECT_EQ(agent.substr(agent.size() - 5), "/e:s/");
    const std::string script = W::Config::get_DefaultPluginScript()->ToUTF8();
    EXPECT_NE(script.find("location.href='morva://comexamplegame/'+encodeURIComponent(a)"), std::string::npos);
    EXPECT_EQ(script.rfind("window.morva=function(){var a=navigator.userAgent", 0), 0u);

    // Set before the first load, so the push of defaults finds a user agent already there and has
    // to leave it alone while still filling in the plug-in scheme.
    W::Config::SetUserAgent(WebText("/com.example.game/custom"), WebText("/com.example.game"));
    W::WebView* view = Make<W::WebView>("Popup");
    view->LoadUrl(WebText("https://news.example.com/"));  // no back end: dropped, nothing pushed
    EXPECT_TRUE(QMPWebConfig::sharedConfig().pluginScheme.empty());
    view->Initialize();
    view->LoadUrl(WebText("https://news.example.com/"));
    EXPECT_EQ(QMPWebConfig::sharedConfig().pluginScheme, scheme);
    // The game's text is appended to the system's user agent with nothing put between them.
    EXPECT_EQ(ios::WebViewUserAgent(), ios::SystemWebUserAgent() + "/com.example.game/custom");
    // A marker value: a second push would overwrite it with the default scheme.
    QMPWebConfig::sharedConfig().pluginScheme = "later";
    view->LoadUrl(WebText("https://news.example.com/2"));
    EXPECT_EQ(QMPWebConfig::sharedConfig().pluginScheme, "later");  // pushed once only
}

TEST_F(ManagedWebViewTest, AllowedURLsTakeTheFirstAndEachOfTheOthers) {
    // Null stands for no further URLs, so this call adds just the one.
    W::Config::AddAllowingUrl(WebText("https://a.example/"), nullptr);
    auto* more = managed::Array<System::String*>::New(2);
    (*more)[0] = WebText("https://b.example/");
    (*more)[1] = WebText("https://c.example/");
    W::Config::AddAllowingUrl(WebText("https://d.example/"), more);
    // Calls add to the list. Within a call the single URL comes before the array's, which gives a,
    // then d, b, c.
    EXPECT_EQ(QMPWebConfig::sharedConfig().allowingUrl,
              (std::vector<std::string>{"https://a.example/", "https://d.example/", "https://b.example/",
                                        "https://c.example/"}));
}

TEST_F(ManagedWebViewTest, CookieAndHeaderTextsAreEscapedAsURIData) {
    // Escaping keeps a separator inside a value from splitting the text: the & in "v&w" becomes
    // %26. A null expiry leaves out the expires field.
    EXPECT_EQ(W::Config::CookieText(WebText("n m"), WebText("v&w"), nullptr)->ToUTF8(), "name=n%20m&value=v%26w");
    // Given no expiry, this is the one cookie still counted after the expired one below.
    W::Config::SetCookie(WebText("https://a.example/"), WebText("n m"), WebText("v&w"));
    const managed::corlib::DateTime expires(2015, 6, 1, 21, 0, 0, managed::corlib::DateTimeKind::Utc);
    W::Config::SetCookie(WebText("https://a.example/"), WebText("t"), WebText("1"), expires);
    EXPECT_EQ(ios::HTTPCookieStorage::Shared().AllCookies().size(), 1u);  // 2015 has passed: the cookie expired
    EXPECT_EQ(W::Config::CookieText(WebText("t"), WebText("1"), WebText("Mon, 01 Jun 2015 21:00:00 GMT"))->ToUTF8(),
              "name=t&value=1&expires=Mon%2C%2001%20Jun%202015%2021%3A00%3A00%20GMT");
    // Managed callers reach the expiry overload by name, the time passed as a value.
    const managed::Method* withExpiry = managed::FindMethod(managed::ClassOf<W::Config>(), "SetCookie", 4);
    // Fatal on failure, since the lines below use the method. The count of 4 parameters picks the
    // expiry overload over the one with three.
    ASSERT_NE(withExpiry, nullptr);
    EXPECT_EQ(withExpiry->GetParam(3).type(), managed::ClassOf<managed::corlib::DateTime>());
    managed::corlib::DateTime later(2999, 1, 2, 3, 4, 5, managed::corlib::DateTimeKind::Utc);
    // Strings go in as their own pointers, the date as the address of its value, so that variable
    // must live until the call returns. The target passed to Invoke is null because the method is
    // static.
    void* args[] = {WebText("https://a.example/"), WebText("later"), WebText("2"), &later};
    System::Exception* failure = nullptr;
    managed::Invoke(withExpiry, nullptr, args, &failure);
    ASSERT_EQ(failure, nullptr);
    // Without this flag a missing cookie would pass unnoticed, as the loop would check nothing.
    bool stored = false;
    for (const ios::HTTPCookie& cookie : ios::HTTPCookieStorage::Shared().AllCookies()) {
        if (cookie.name != "later") continue;
        stored = true;
        EXPECT_FALSE(cookie.sessionOnly);
        // Ticks are 100 nanoseconds long, so the distance from the Unix epoch divided by 10000000
        // gives seconds. The division drops fractions: 25000000 ticks would give 2.
        EXPECT_DOUBLE_EQ(cookie.expires,
                         double((later.Ticks() - managed::corlib::DateTime::UnixEpochTicks) / 10000000));
    }
    EXPECT_TRUE(stored);

    auto* headers = managed::New<W::HeaderDictionary>();
    EXPECT_EQ(W::WebViewIos::HeaderText(headers)->ToUTF8(), "");
    headers->Add(WebText("X-A"), WebText("1"));
    headers->Add(WebText("X-B"), WebText("a b"));
    // The & stands between pairs only, with none at the end, and the space in "a b" becomes %20.
    EXPECT_EQ(W::WebViewIos::HeaderText(headers)->ToUTF8(), "X-A=1&X-B=a%20b");
    EXPECT_EQ(WebRaised([] { W::WebViewIos::HeaderText(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
    // Too long to escape: raised, and nothing reaches the native side.
    const size_t before = ios::HTTPCookieStorage::Shared().AllCookies().size();
    // 40000 characters exceed the limit of 32766 before any escaping lengthens them.
    System::String* huge = System::String::New(std::string(40000, 'a'));
    EXPECT_EQ(WebRaised([huge] { W::Config::SetCookie(WebText("https://a.example/"), WebText("big"), huge); }),
              "System.UriFormatException: Uri is longer than the maximum 32766 characters.");
    EXPECT_EQ(ios::HTTPCookieStorage::Shared().AllCookies().size(), before);
}

TEST_F(ManagedWebViewTest, BeforeInitializeEverythingIsDroppedAndTheGettersAnswerFalse) {
    W::WebView* view = Make<W::WebView>("Popup");
    view->set_Visible(true);
    view->set_ScaleToFit(true);
    view->GoBack();
    view->SetMargins(1, 2, 3, 4);
    // A null dictionary raises ArgumentNullException once it reaches the native back end's header
    // text. Here the call must be dropped before that.
    view->SetDefaultHeaders(nullptr);
    view->Dispose();
    EXPECT_FALSE(view->get_Visible());
    EXPECT_FALSE(view->get_ScaleToFit());
    EXPECT_FALSE(view->get_CanGoBack());
    EXPECT_FALSE(view->get_CanGoForward());
    EXPECT_TRUE(stage_.RootView().Subviews().empty());

    // The back end alone keeps its flags without a native view.
    auto* back = managed::New<W::WebViewIos>();
    back->set_Visible(true);
    EXPECT_TRUE(back->get_Visible());
    // The behaviour serves only as receiver here. It was never initialized itself and does not own
    // this back end.
    back->Initialize(view);
    EXPECT_FALSE(reinterpret_cast<QMPWebView*>(back->get_Instance())->IsHidden());  // the view stays as made
    back->Dispose();
    // Dispose must clear the handle, because a non-zero handle is what lets later calls through to
    // the native view.
    EXPECT_EQ(back->get_Instance(), 0);
    EXPECT_EQ(WebRaised([] { managed::New<W::WebViewStub>()->get_CanGoBack(); }),
              "System.NotImplementedException: The method or operation is not implemented.");
}

// A receiver that is no behaviour.
class LooseReceiver final : public W::IWebViewMessageReceiver {
  public:
    System::String* get_ReceiverName() override { return WebText("Loose"); }
    void HandleStartLoad(System::String*) override {}
    void HandleSuccessLoad(System::String*) override {}
    void HandleFailureLoad(System::String*) override {}
    void HandleReceiveMessage(System::String*) override {}
};

TEST_F(ManagedWebViewTest, TheReceiverMustBeABehaviour) {
    auto* back = managed::New<W::WebViewIos>();
    LooseReceiver loose;
    EXPECT_EQ(WebRaised([back, &loose] { back->Initialize(&loose); }),
              "System.ArgumentException: receiver needs to inherit MonoBehaviour");
    // The receiver is refused before a native view is made, so neither a handle nor a subview is
    // left behind.
    EXPECT_EQ(back->get_Instance(), 0);
    EXPECT_TRUE(stage_.RootView().Subviews().empty());
}

TEST_F(ManagedWebViewTest, TheNativeViewsMessagesBecomeEventsAfterTheDelivery) {
    W::Config::AddAllowingUrl(WebText("https://news.example.com/"), nullptr);
    W::WebView* view = Make<W::WebView>("Popup");
    std::vector<std::string> events;
    view->add_OnStartLoad(managed::NewDelegate<W::WebEventHandler>(
        [&events](System::Object*, W::WebEventArgs* e) { events.push_back("start " + e->get_Url()->ToUTF8()); }));
    view->add_OnSuccessLoad(managed::NewDelegate<W::WebEventHandler>(
        [&events](System::Object*, W::WebEventArgs* e) { events.push_back("success " + e->get_Url()->ToUTF8()); }));
    view->add_OnFailureLoad(managed::NewDelegate<W::WebEventHandler>(
        [&events](System::Object*, W::WebEventArgs* e) { events.push_back("failure " + e->get_Url()->ToUTF8()); }));
    view->add_OnReceiveMessage(
        managed::NewDelegate<W::MessageEventHandler>([&events, view](System::Object* sender, W::MessageEventArgs* e) {
            // The suffix records that the sender is the behaviour itself, not its back end.
            events.push_back("message " + e->get_Message()->ToUTF8() + (sender == view ? " from view" : ""));
        }));
    view->Initialize();
    view->LoadUrl(WebText("https://news.example.com/index"));
    // The page belongs to the native view, so this reference is good only while that view exists.
    ios::WebView& page = *NativeOf(view)->webView();
    page.FinishLoad("<html/>");
    EXPECT_TRUE(events.empty());  // delivered on a later frame
    Deliver();
    const std::string scheme = W::Config::get_DefaultPluginScheme()->ToUTF8();
    ios::URLRequest message;
    // A page sends a message by navigating to the plug-in scheme. The part after the scheme is
    // unescaped, so "hello%20world" arrives as "hello world".
    message.url = scheme + "hello%20world";
    page.PageNavigates(message, ios::kNavigationOther);
    // The interrupted load that follows such a navigation must not count as a failure: the list
    // expected below has no "failure" entry.
    page.FailLoad(ios::ErrorRecord{ios::kWebKitErrorDomain, 102, "interrupted"});
    Deliver();
    EXPECT_EQ(events,
              (std::vector<std::string>{"start https://news.example.com/index",
                                        "success https://news.example.com/index", "message hello world from view"}));
}

TEST_F(ManagedWebViewTest, ASecondInitializeTakesTheFirstNativeViewOffAtOnce) {
    W::WebView* view = Make<W::WebView>("Popup");
    view->Initialize();
    QMPWebView* first = NativeOf(view);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Superview(), &stage_.RootView());
    view->Initialize();
    // One subview proves that the first view was removed and not just covered. The check is fatal
    // because the next line reads element 0. The pointer in first must not be followed from here
    // on.
    ASSERT_EQ(stage_.RootView().Subviews().size(), 1u);
    EXPECT_EQ(stage_.RootView().Subviews()[0], NativeOf(view));
    view->set_Visible(false);
    EXPECT_TRUE(NativeOf(view)->IsHidden());
    MorvaEngine::Object::DestroyImmediate(view);  // OnDestroy disposes
    EXPECT_TRUE(stage_.RootView().Subviews().empty());
}

TEST(WebLayoutMarginsTest, PanelsAndAnchorsBecomeScreenPixelMargins) {
    // Filled in the order left, top, right, bottom.
    int32_t margins[4];
    // 1136 x 640 landscape, a root of 640, an 800 x 400 clip region in the middle.
    W::UIWebView::Margins(0, 0, 800, 400, 640, 640.0f / 1136.0f, false, 640, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{168, 120, 168, 120}));
    // The same screen held in portrait (640 x 1136), a root of 1136, a region off the centre.
    W::UIWebView::Margins(-60, 100, 400, 600, 1136, 640.0f / 1136.0f, true, 1136, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{60, 168, 180, 368}));
    // A region larger than a root of half the screen reaches past the screen's edges.
    W::UIWebView::Margins(0, 0, 800, 400, 320, 640.0f / 1136.0f, false, 640, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{-232, -80, -232, -80}));

    // Anchors are fractions of the screen measured from the bottom left. Left is 0.1 * 1000,
    // bottom 0.2 * 500, right (1 - 0.9) * 1000 and top (1 - 0.8) * 500, each 100.
    W::NIVUWebView::Margins(MorvaEngine::Vector2{0.1f, 0.2f}, MorvaEngine::Vector2{0.9f, 0.8f}, 1000, 500, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{100, 100, 100, 100}));
    W::NIVUWebView::Margins(MorvaEngine::Vector2{0, 0}, MorvaEngine::Vector2{1, 1}, 1000, 500, margins);
    EXPECT_EQ(std::vector<int32_t>(margins, margins + 4), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(ManagedWebViewTest, ACanvasWebViewForwardsNothingUntilItFoundItsWebView) {
    auto* canvas = Make<W::NIVUWebView>("Canvas");
    canvas->set_Visible(true);
    canvas->LoadUrl(WebText("https://news.example.com/"));
    // False although true was set above: the value is neither forwarded nor remembered.
    EXPECT_FALSE(canvas->get_Visible());
    EXPECT_TRUE(stage_.RootView().Subviews().empty());
}

}  // namespace
