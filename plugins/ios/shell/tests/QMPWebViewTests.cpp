// The native web view plug-in over the web view stand-in: which URLs load inside (the look-alikes of an
// allowed site do not), which leave for the system (only links the user followed), page messages (decoded,
// only from allowed pages), the load reports, the re-issue of page navigations with the default headers,
// reload, margins in points, fit to width, the user agent, cookies and the view's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WebStorage.h"
#include "platform/ios/WebView.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "plugins/ios/shell/VantorClientPlugin.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"

namespace {

using morva::plugins::QMPWebConfig;
using morva::plugins::QMPWebView;

ios::URLRequest NavigationTo(const std::string& url, const std::string& mainDocument = std::string()) {
    ios::URLRequest request;
    request.url = url;
    request.mainDocumentURL = mainDocument;
    return request;
}

class QMPWebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QMPWebConfig& config = QMPWebConfig::sharedConfig();
        config.addAllowingUrl("https://news.example.com");
        config.setPluginScript("window.morva={};", "morva://com/");
    }
    void TearDown() override {
        if (view_ != nullptr) _QMPWebView_Destroy(view_);
    }
    QMPWebView& View() {
        if (view_ == nullptr) view_ = static_cast<QMPWebView*>(_QMPWebView_Initialize("Popup"));
        return *view_;
    }
    ios::WebView& Page() { return *View().webView(); }
    // Loads the first page and finishes it.
    void ShowFirstPage(const std::string& url = "https://news.example.com/index") {
        _QMPWebView_LoadUrl(&View(), url.c_str());
        Page().FinishLoad("<html/>", ios::Size{640, 1200});
    }

    shellpluginstest::ShellPluginsStage stage_;
    QMPWebView* view_ = nullptr;
};

TEST_F(QMPWebViewTest, AllowedURLsAreComparedAsURLsNotAsTextPrefixes) {
    QMPWebConfig& config = QMPWebConfig::sharedConfig();
    config.addAllowingUrl("https://help.example.com/docs");
    config.addAllowingUrl("http://old.example.com:8080/");
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://news.example.com/", true},
        {"https://news.example.com", true},
        {"https://NEWS.example.COM/a?b=c", true},
        {"https://news.example.com:443/x", true},
        {"https://other.example.com/", false},
        {"https://news.example.com.evil.net/", false},  // a prefix of another host
        {"https://news.example.com@evil.net/", false},  // the entry as user info
        {"https://user@news.example.com/", false},
        {"http://news.example.com/", false},        // another scheme
        {"https://news.example.com:8443/", false},  // another port
        {"https://help.example.com/docs", true},
        {"https://help.example.com/docs/a", true},
        {"https://help.example.com/docsets", false},  // the path ends at a "/"
        {"https://help.example.com/", false},
        {"http://old.example.com:8080/page", true},
        {"http://old.example.com/page", false},
        {"https://news.example.com\\@evil.net/", false},  // not a URL
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(config.isAllowedUrl(c.url), c.allowed) << c.url;
    // Entries that are not URLs are not kept; none is kept twice.
    config.addAllowingUrl("not a url");
    config.addAllowingUrl("https://news.example.com");
    EXPECT_EQ(config.allowingUrl.size(), 3u);
}

TEST_F(QMPWebViewTest, LoadsReportStartSuccessAndFailureToTheReceiver) {
    _QMPWebView_LoadUrl(&View(), "https://news.example.com/index");
    ASSERT_EQ(Page().Loads().size(), 1u);
    EXPECT_EQ(Page().Loads()[0].cachePolicy, 1);
    EXPECT_EQ(Page().Loads()[0].timeoutInterval, 30);
    Page().FinishLoad("<html/>");
    EXPECT_EQ(Page().EvaluatedScripts().back(), "window.morva={};");  // the page script after the load
    // A later load reports the page location; a failure reports it too, then a failure with nothing
    // loading reports "", and an interrupted load (102) reports nothing.
    Page().SetScriptAnswer("window.location.href", "https://news.example.com/second");
    Page().LoadRequest(NavigationTo("https://news.example.com/second"));
    Page().FailLoad(ios::ErrorRecord{ios::kURLErrorDomain, -1001, "The request timed out."});
    Page().FailLoad(ios::ErrorRecord{ios::kURLErrorDomain, -1009, "offline"});
    Page().FailLoad(ios::ErrorRecord{ios::kWebKitErrorDomain, 102, "Frame load interrupted"});
    EXPECT_EQ(stage_.TakeMessages(), (std::vector<std::string>{
                                         "Popup.HandleStartLoad(https://news.example.com/index)",
                                         "Popup.HandleSuccessLoad(https://news.example.com/index)",
                                         "Popup.HandleStartLoad(https://news.example.com/second)",
                                         "Popup.HandleFailureLoad(https://news.example.com/second)",
                                         "Popup.HandleFailureLoad()",
                                     }));
}

TEST_F(QMPWebViewTest, PageMessagesAreDecodedAndTakenOnlyFromAllowedPages) {
    ShowFirstPage();
    stage_.TakeMessages();
    struct Case {
        const char* url;
        const char* mainDocument;  // "": a main-frame navigation
        const char* message;       // null: refused
    };
    const Case cases[] = {
        {"morva://com/hello%20world", "", "hello world"},
        {"morva://com/%E3%81%82%26b", "", "\xe3\x81\x82&b"},
        {"morva://com/50%zz", "", "50%zz"},  // a malformed escape goes as written
        {"morva://com/", "", ""},
        {"morva://com/framed", "https://news.example.com/index", "framed"},
        {"morva://com/steal", "https://evil.example.net/", nullptr},  // a frame under a foreign page
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Page().PageNavigates(NavigationTo(c.url, c.mainDocument), ios::kNavigationOther)) << c.url;
        const std::vector<std::string> sent = stage_.TakeMessages();
        if (c.message == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.url;
        } else {
            EXPECT_EQ(sent, std::vector<std::string>{std::string("Popup.HandleReceiveMessage(") + c.message + ")"})
                << c.url;
        }
    }
    EXPECT_FALSE(Page().IsLoading());  // the page stays where it was
    // A page the game does not allow, shown after a link, cannot send either.
    Page().LoadRequest(NavigationTo("https://news.example.com/x"));
    Page().FinishLoad("");
    stage_.TakeMessages();
    QMPWebConfig::sharedConfig().allowingUrl.clear();
    Page().PageNavigates(NavigationTo("morva://com/hello"), ios::kNavigationOther);
    EXPECT_TRUE(stage_.TakeMessages().empty());
    EXPECT_EQ(stage_.TakeLog(),
              (std::vector<std::string>{"QMPWebView: a page message from a page that is not allowed was refused",
                                        "QMPWebView: a page message from a page that is not allowed was refused"}));
}

TEST_F(QMPWebViewTest, OnlyALinkTheUserFollowedInThePageLeavesForTheSystem) {
    ShowFirstPage();
    ios::TakeOpenedURLs();
    struct Case {
        const char* url;
        const char* mainDocument;
        int32_t type;
        bool opened;
    };
    const Case cases[] = {
        {"https://shop.example.org/", "", ios::kNavigationLinkClicked, true},
        {"https://shop.example.org/script", "", ios::kNavigationOther, false},  // a script or redirect
        {"https://shop.example.org/form", "", ios::kNavigationFormSubmitted, false},
        {"https://ads.example.org/frame", "https://news.example.com/index", ios::kNavigationLinkClicked, false},
        {"https://news.example.com.evil.net/", "", ios::kNavigationLinkClicked, true},  // out, not inside
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Page().PageNavigates(NavigationTo(c.url, c.mainDocument), c.type)) << c.url;
        const std::vector<std::string> opened = ios::TakeOpenedURLs();
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    EXPECT_EQ(Page().Loads().size(), 1u);  // nothing of these loaded inside
}

TEST_F(QMPWebViewTest, APageNavigationIsReissuedOnceWithTheDefaultHeaders) {
    _QMPWebView_SetDefaultHeaders(&View(), "X-A=1&X-B=a%20b");
    ShowFirstPage();
    ios::URLRequest link = NavigationTo("https://news.example.com/article");
    link.cachePolicy = 0;
    EXPECT_FALSE(Page().PageNavigates(link, ios::kNavigationLinkClicked));
    ASSERT_EQ(Page().Loads().size(), 2u);
    const ios::URLRequest& again = Page().Loads()[1];
    EXPECT_EQ(again.url, "https://news.example.com/article");
    EXPECT_EQ(again.cachePolicy, 1);
    EXPECT_EQ(again.headers.at("X-A"), "1");
    EXPECT_EQ(again.headers.at("X-B"), "a b");
    EXPECT_TRUE(Page().IsLoading());
    EXPECT_TRUE(View().isRequiredSubstituteRequest);  // set again by the start
    // The first page was asked for with the headers too.
    EXPECT_EQ(Page().Loads()[0].headers.at("X-A"), "1");
}

TEST_F(QMPWebViewTest, ReloadAsksForTheFirstPageUntilOneHasLoaded) {
    _QMPWebView_LoadUrl(&View(), "https://news.example.com/first");
    Page().FailLoad(ios::ErrorRecord{ios::kURLErrorDomain, -1004, "no"});
    _QMPWebView_Reload(&View());
    ASSERT_EQ(Page().Loads().size(), 2u);
    EXPECT_EQ(Page().Loads()[1].url, "https://news.example.com/first");
    EXPECT_EQ(Page().Navigations().back().type, ios::kNavigationOther);
    Page().FinishLoad("ok");
    _QMPWebView_Reload(&View());
    // The page's reload, then its re-issue with the headers.
    const std::vector<ios::WebView::Navigation>& navigations = Page().Navigations();
    ASSERT_GE(navigations.size(), 2u);
    EXPECT_EQ(navigations[navigations.size() - 2].type, ios::kNavigationReload);
    EXPECT_EQ(Page().Loads().back().url, "https://news.example.com/first");
    EXPECT_FALSE(_QMPWebView_CanGoBack(&View()));
}

TEST_F(QMPWebViewTest, MarginsArePixelsTurnedIntoPointsOfTheRootView) {
    EXPECT_EQ(View().Superview(), &stage_.RootView());
    struct Case {
        int left, top, right, bottom;
        float x, y, width, height;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 320, 568},
        {40, 100, 40, 100, 20, 50, 280, 468},
        {1, 1, 1, 1, 0.5f, 0.5f, 319, 567},
    };
    for (const Case& c : cases) {
        _QMPWebView_SetMargins(&View(), c.left, c.top, c.right, c.bottom);
        const ios::Rect& frame = View().Frame();
        EXPECT_FLOAT_EQ(frame.origin.x, c.x);
        EXPECT_FLOAT_EQ(frame.origin.y, c.y);
        EXPECT_FLOAT_EQ(frame.size.width, c.width);
        EXPECT_FLOAT_EQ(frame.size.height, c.height);
    }
    _QMPWebView_SetVisibility(&View(), false);
    EXPECT_TRUE(View().IsHidden());
}

TEST_F(QMPWebViewTest, FitToWidthZoomsAShownPageWhileTheKeyboardIsDown) {
    _QMPWebView_SetScaleToFit(&View(), true);  // no page yet: nothing to zoom
    ShowFirstPage();                           // 640 points wide in a 320-point view
    ios::ScrollView& scroll = *Page().GetScrollView();
    EXPECT_FLOAT_EQ(scroll.ZoomScale(), 0.5f);
    EXPECT_FLOAT_EQ(scroll.MinimumZoomScale(), 0.5f);
    EXPECT_FLOAT_EQ(scroll.MaximumZoomScale(), 0.5f);
    EXPECT_FLOAT_EQ(scroll.ContentSize().width, 320.0f);
    ios::NotificationCenter::Default().Post(ios::kKeyboardWillShowNotification, nullptr);
    EXPECT_EQ(View().ViewForZooming(scroll), nullptr);
    ios::NotificationCenter::Default().Post(ios::kKeyboardDidHideNotification, nullptr);
    EXPECT_NE(View().ViewForZooming(scroll), nullptr);
    _QMPWebView_SetScaleToFit(&View(), false);
    EXPECT_FLOAT_EQ(scroll.ZoomScale(), 1.0f);
    // The indicator stays off: the managed side never asks for it.
    EXPECT_TRUE(View().spinner()->IsHidden());
}

TEST_F(QMPWebViewTest, ASecondUserAgentKeepsOnlyTheLatestAppendedPart) {
    const std::string system = ios::SystemWebUserAgent();
    _QMPWebConfig_SetUserAgent("/com.example.game/v:1", "/com.example.game");
    EXPECT_EQ(ios::WebViewUserAgent(), system + "/com.example.game/v:1");
    _QMPWebConfig_SetUserAgent("/com.example.game/v:2", "/com.example.game");
    EXPECT_EQ(ios::WebViewUserAgent(), system + "/com.example.game/v:2");
    // Refused: a user agent not beginning with its prefix, or an empty part.
    _QMPWebConfig_SetUserAgent("other", "/com.example.game");
    _QMPWebConfig_SetUserAgent("/com.example.game/v:3", "");
    _QMPWebConfig_SetUserAgent(nullptr, nullptr);
    EXPECT_EQ(ios::WebViewUserAgent(), system + "/com.example.game/v:2");
}

TEST_F(QMPWebViewTest, CookiesFromTheirQueryTextSecureForHttpsSessionWithoutAnExpiry) {
    _QMPWebConfig_SetCookie("https://news.example.com/", "name=n%20m&value=v%26w");
    _QMPWebConfig_SetCookie("https://news.example.com/",
                            "name=token&value=t&expires=Mon%2C%2001%20Jun%202099%2012%3A00%3A00%20GMT");
    _QMPWebConfig_SetCookie("http://plain.example.com/", "name=p&value=1&expires=Someday");
    _QMPWebConfig_SetCookie("https://news.example.com/", "value=orphan");          // no name: dropped
    _QMPWebConfig_SetCookie("not a url", "name=a&value=b");                        // dropped
    _QMPWebConfig_SetCookie("https://news.example.com/", "name=n%20m&value=new");  // replaces the first
    const std::vector<ios::HTTPCookie>& cookies = ios::HTTPCookieStorage::Shared().AllCookies();
    ASSERT_EQ(cookies.size(), 3u);
    auto named = [&cookies](const std::string& name) {
        for (const ios::HTTPCookie& cookie : cookies)
            if (cookie.name == name) return cookie;
        return ios::HTTPCookie();
    };
    EXPECT_FALSE(named("token").sessionOnly);
    EXPECT_EQ(named("token").expires, 4083998400.0);
    EXPECT_TRUE(named("token").secure);
    EXPECT_TRUE(named("p").sessionOnly);  // an expiry that does not read
    EXPECT_FALSE(named("p").secure);
    EXPECT_EQ(named("n m").value, "new");
    EXPECT_EQ(named("n m").path, "/");
    EXPECT_EQ(named("n m").domain, "news.example.com");
    // The drops are logged without the cookie's text.
    const std::vector<std::string> log = stage_.TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].find("orphan"), std::string::npos);
}

TEST_F(QMPWebViewTest, CookieExpiriesReadOnlyAsRFC1123DatesInGMT) {
    struct Case {
        const char* text;
        double seconds;  // < 0: not a date
    };
    const Case cases[] = {
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Mon, 01 Jun 2015 21:00:05 GMT", 1433192405},
        {"Mon, 29 Feb 2016 00:00:00 GMT", 1456704000},
        {"Mon, 29 Feb 2015 00:00:00 GMT", -1},
        {"Xyz, 01 Jun 2015 21:00:05 GMT", -1},
        {"Mon, 01 Jun 2015 21:00:05 UTC", -1},
        {"Mon, 01 Jun 2015 24:00:00 GMT", -1},
        {"Mon,01 Jun 2015 21:00:05 GMT", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const std::optional<double> read = morva::plugins::ParseCookieExpiry(c.text);
        ASSERT_EQ(read.has_value(), c.seconds >= 0) << c.text;
        if (read) {
            EXPECT_EQ(*read, c.seconds) << c.text;
        }
    }
}

TEST_F(QMPWebViewTest, DestroyTakesTheViewOffAndStopsListeningToTheKeyboard) {
    View();
    EXPECT_EQ(stage_.RootView().Subviews().size(), 1u);
    _QMPWebView_Destroy(view_);
    view_ = nullptr;
    EXPECT_TRUE(stage_.RootView().Subviews().empty());
    ios::NotificationCenter::Default().Post(ios::kKeyboardWillShowNotification, nullptr);  // nobody listens
    // Without a root controller the view is made without a parent.
    stage_.Controller().setRootViewController(nullptr);
    void* orphan = _QMPWebView_Initialize("Orphan");
    EXPECT_EQ(static_cast<QMPWebView*>(orphan)->Superview(), nullptr);
    _QMPWebView_SetMargins(orphan, 10, 10, 10, 10);
    _QMPWebView_Destroy(orphan);
}

}  // namespace
