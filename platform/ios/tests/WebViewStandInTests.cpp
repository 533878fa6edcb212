// The web view stand-in and what it keeps for the process: navigations asked of the delegate with starts
// reported after the call that began them, played loads and history, fetched loads over a loopback server
// (headers, user agent, cookies, error statuses, failures and the request's timeout), scripts, zooming;
// URL parts, cookies and the registered user agent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"
#include "platform/ios/WebStorage.h"
#include "platform/ios/WebView.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

// Writes down every delegate call; refuses the URLs it is told to and may start another load from inside
// the policy question.
class RecordingWebDelegate : public ios::WebViewDelegate {
  public:
    // The question is recorded before it is answered, so refused navigations also appear in the
    // list. The number at the end is the navigation type: the tests expect 5 for LoadRequest and 0
    // for a clicked link.
    bool ShouldStartLoad(ios::WebView& view, const ios::URLRequest& request, int32_t type) override {
        calls.push_back("should " + request.url + " " + std::to_string(type));
        if (request.url == redirectFrom) {
            ios::URLRequest other;
            other.url = redirectTo;
            // This call asks the delegate again before the first question has returned. The
            // nesting ends after one step as long as redirectTo differs from redirectFrom.
            // Returning false then refuses only the original URL, not the load just begun.
            view.LoadRequest(other);
            return false;
        }
        return request.url != refused;
    }
    void DidStartLoad(ios::WebView& view) override { calls.push_back("start " + view.Request().url); }
    void DidFinishLoad(ios::WebView& view) override { calls.push_back("finish " + view.DocumentURL()); }
    // Keeps only the code, which is enough to tell the kinds of failure apart without depending on
    // message wording.
    void DidFailLoad(ios::WebView&, const ios::ErrorRecord& error) override {
        calls.push_back("fail " + std::to_string(error.code));
    }

    // All four callbacks append to this one list, so it also shows their order relative to each
    // other.
    std::vector<std::string> calls;
    std::string refused;
    std::string redirectFrom, redirectTo;
};

ios::URLRequest PageRequest(const std::string& url) {
    ios::URLRequest request;
    request.url = url;
    return request;
}

// Starts each test in Driven mode, where the test ends a load itself with FinishLoad(). Tests that
// need real requests switch to Fetch and wait with RunUntilLoaded().
class WebViewStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Loading mode, web storage, registered defaults, run loop and frame clock are reached
        // through shared accessors, so they are set before each test instead of relying on what an
        // earlier one left.
        ios::SetWebViewLoading(ios::WebViewLoading::Driven);
        ios::ResetWebStorageForTests();
        ios::UserDefaults::Standard().ClearRegisteredDefaults();
        ios::GetMainRunLoop().Reset();
        // A stepped clock advances by a fixed sixtieth of a second instead of following real time,
        // so timeouts are counted in frames.
        ios::GetFrameClock().SetStepped(1.0 / 60.0);
        view_.SetDelegate(&delegate_);
    }
    void TearDown() override {
        view_.SetDelegate(nullptr);
        ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
        ios::UserDefaults::Standard().ClearRegisteredDefaults();
        ios::ResetWebStorageForTests();
        ios::GetMainRunLoop().Reset();
    }
    // Run-loop turns until the load in progress ended (or the turns ran out).
    void RunUntilLoaded(int turns = 2000) {
        // The turn limit keeps a load that never ends from hanging the test. The second check
        // skips the pause once the load is over; otherwise the pause gives the server's reply real
        // time to arrive, since the turns alone could pass faster than the network.
        for (int i = 0; i < turns && view_.IsLoading(); ++i) {
            ios::GetMainRunLoop().RunOnce();
            if (view_.IsLoading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Declared before the view so that it is destroyed after it; the view holds a pointer to this
    // delegate.
    RecordingWebDelegate delegate_;
    ios::WebView view_{ios::MakeRect(0, 0, 320, 480)};
};

TEST_F(WebViewStandInTest, TheDelegateDecidesAndHearsTheStartAfterTheCallThatBeganIt) {
    delegate_.refused = "https://b.example/";
    view_.LoadRequest(PageRequest("https://b.example/"));
    EXPECT_FALSE(view_.IsLoading());
    EXPECT_TRUE(view_.Loads().empty());

    // A load started from inside the policy question starts once, after the question was answered.
    delegate_.redirectFrom = "https://a.example/page";
    delegate_.redirectTo = "https://a.example/other";
    // The answer is false because the clicked page itself was refused, yet the view is loading
    // afterwards: the delegate began the other page while being asked.
    EXPECT_FALSE(view_.PageNavigates(PageRequest("https://a.example/page"), ios::kNavigationLinkClicked));
    ASSERT_TRUE(view_.IsLoading());
    view_.FinishLoad("<p>other</p>");
    // The refused URLs have a "should" entry but no start or finish. The start of the redirected
    // load comes after both questions, which shows it was held back until the outer call was done.
    EXPECT_EQ(delegate_.calls, (std::vector<std::string>{
                                   "should https://b.example/ 5",
                                   "should https://a.example/page 0",
                                   "should https://a.example/other 5",
                                   "start https://a.example/other",
                                   "finish https://a.example/other",
                               }));
    EXPECT_EQ(view_.Document(), "<p>other</p>");
    // Navigations() counts every question, including the two refused ones, while Loads() holds
    // only the load that was allowed to begin.
    ASSERT_EQ(view_.Navigations().size(), 3u);
    EXPECT_FALSE(view_.Navigations()[0].allowed);
    EXPECT_EQ(view_.Loads().size(), 1u);
}

TEST_F(WebViewStandInTest, HistoryGoesBackAndForwardAndReloadsThePageShown) {
    // Each load is finished before the next begins, which leaves three history entries with the
    // third one shown.
    for (const char* url : {"https://a.example/1", "https://a.example/2", "https://a.example/3"}) {
        view_.LoadRequest(PageRequest(url));
        view_.FinishLoad(url);
    }
    EXPECT_TRUE(view_.CanGoBack());
    EXPECT_FALSE(view_.CanGoForward());
    // Going back starts a load like any other, so it has to be finished before the document URL is
    // read.
    view_.GoBack();
    view_.FinishLoad("again");
    EXPECT_EQ(view_.DocumentURL(), "https://a.example/2");
    EXPECT_TRUE(view_.CanGoForward());
    // A reload must not move the position in the history. The GoForward() below still reaches the
    // third page, which it could not if the reload had been added as a new entry.
    view_.Reload();
    EXPECT_EQ(view_.Navigations().back().type, ios::kNavigationReload);
    EXPECT_EQ(view_.Navigations().back().request.url, "https://a.example/2");
    view_.FinishLoad("same");
    view_.GoForward();
    EXPECT_EQ(view_.Navigations().back().type, ios::kNavigationBackForward);
    view_.FinishLoad("3");
    EXPECT_FALSE(view_.CanGoForward());
    // A new page after going back drops the pages ahead.
    view_.GoBack();
    view_.FinishLoad("2");
    // At this point the second page is shown with the third ahead of it. Loading the fourth leaves
    // 1, 2, 4, so the next step back lands on the second page again.
    view_.LoadRequest(PageRequest("https://a.example/4"));
    view_.FinishLoad("4");
    EXPECT_FALSE(view_.CanGoForward());
    view_.GoBack();
    view_.FinishLoad("2");
    EXPECT_EQ(view_.DocumentURL(), "https://a.example/2");
}

TEST_F(WebViewStandInTest, ScriptsAreRecordedAndAnswerOnlyWhatThePageKnows) {
    view_.LoadRequest(PageRequest("https://a.example/"));
    view_.FinishLoad("doc");
    // An answer is given for this exact script text. The address and the user agent need none,
    // because the view answers them from its own state.
    view_.SetScriptAnswer("document.title", "Title");
    EXPECT_EQ(view_.StringByEvaluatingJavaScript("document.title"), "Title");
    EXPECT_EQ(view_.StringByEvaluatingJavaScript("window.location.href"), "https://a.example/");
    EXPECT_EQ(view_.StringByEvaluatingJavaScript("navigator.userAgent"), ios::SystemWebUserAgent());
    EXPECT_EQ(view_.StringByEvaluatingJavaScript("alert(1)"), "");  // no script runs
    // Scripts are recorded whether or not they had an answer, so the alert is counted too.
    EXPECT_EQ(view_.EvaluatedScripts().size(), 4u);

    ios::DefaultsValue agent;
    agent.kind = ios::DefaultsKind::String;
    agent.text = "Agent/1";
    // No new load follows: the agent is looked up when the script is evaluated, so a default
    // registered later changes the next answer.
    ios::UserDefaults::Standard().RegisterDefault("UserAgent", agent);
    EXPECT_EQ(view_.StringByEvaluatingJavaScript("navigator.userAgent"), "Agent/1");
}

TEST_F(WebViewStandInTest, ZoomScalesTheContentOnlyWithAViewForZoomingAndWithinItsLimits) {
    // Returning null from ViewForZooming is how a delegate turns zooming off. The flag lets one
    // delegate object show both behaviours.
    struct Zooming : ios::ScrollViewDelegate {
        ios::View* ViewForZooming(ios::ScrollView& scroll) override {
            return enabled ? scroll.Subviews().front() : nullptr;
        }
        bool enabled = true;
    } zooming;
    ios::ScrollView& scroll = *view_.GetScrollView();
    scroll.SetDelegate(&zooming);
    view_.LoadRequest(PageRequest("https://a.example/"));
    // The content is larger than the 320 by 480 view. At a scale of 0.5 its 640 by 1000 becomes
    // 320 by 500, the sizes checked below.
    view_.FinishLoad("wide", ios::Size{640, 1000});
    scroll.SetMaximumZoomScale(4);
    // The minimum is still at its default here, so 0.5 is out of range and the scale stays at 1
    // until the minimum is lowered.
    scroll.SetZoomScale(0.5f);
    EXPECT_FLOAT_EQ(scroll.ZoomScale(), 1.0f);  // below the minimum
    scroll.SetMinimumZoomScale(0.5f);
    scroll.SetZoomScale(0.5f);
    EXPECT_FLOAT_EQ(scroll.ContentSize().width, 320.0f);
    EXPECT_FLOAT_EQ(scroll.ContentSize().height, 500.0f);
    zooming.enabled = false;
    // A scale of 2 is within the limits of 0.5 and 4, so the unchanged scale can only come from
    // the missing view for zooming.
    scroll.SetZoomScale(2);
    EXPECT_FLOAT_EQ(scroll.ZoomScale(), 0.5f);
    // The delegate is a local that dies with this function while the view lives on in the fixture,
    // so the pointer is cleared first.
    scroll.SetDelegate(nullptr);
}

TEST_F(WebViewStandInTest, FetchedLoadsCarryHeadersAgentAndCookiesAndEndByTheirOutcome) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply page;
    page.body = "<html>news</html>";
    page.contentType = "text/html";
    server.Script("/news", page);
    testsupport::LoopbackReply missing;
    missing.status = 404;
    missing.body = "gone";
    server.Script("/missing", missing);
    testsupport::LoopbackReply stalled;
    // The reply is held back far longer than the half second the request for this path is given,
    // so the timeout decides the outcome.
    stalled.stallMilliseconds = 3000;
    server.Script("/stall", stalled);

    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
    // The arguments after the value are the path, the expiry and the secure flag. With no expiry,
    // the cookie is not tied to a date.
    const std::optional<ios::HTTPCookie> cookie =
        ios::MakeCookie(server.Url("/"), "token", std::string("t1"), "/", std::nullopt, false);
    ASSERT_TRUE(cookie);
    ios::HTTPCookieStorage::Shared().SetCookies({*cookie}, server.Url("/"), "");
    ios::URLRequest request = PageRequest(server.Url("/news"));
    // The value comes first and the field name second, the reverse of the usual order, and since
    // both are strings a swap would still compile.
    request.SetValueForHTTPHeaderField("v1", "X-Game");
    view_.LoadRequest(request);
    RunUntilLoaded();
    EXPECT_EQ(view_.Document(), "<html>news</html>");
    // This stops the test when the request never arrived, because back() on an empty list would be
    // undefined.
    ASSERT_EQ(server.RequestCount("/news"), 1u);
    const testsupport::LoopbackRequest sent = server.Requests().back();
    EXPECT_EQ(sent.Header("X-Game"), "v1");
    EXPECT_EQ(sent.Header("Cookie"), "token=t1");
    EXPECT_EQ(sent.Header("User-Agent"), ios::SystemWebUserAgent());

    // An error status has no page to show: it fails as a bad server response, as an unreachable server
    // fails and a request that outlives its timeout.
    view_.LoadRequest(PageRequest(server.Url("/missing")));
    RunUntilLoaded();
    // Port 1 on the loopback address is expected to have no listener, so the connection is refused
    // at once.
    request = PageRequest("http://127.0.0.1:1/closed");
    view_.LoadRequest(request);
    RunUntilLoaded();
    request = PageRequest(server.Url("/stall"));
    request.timeoutInterval = 0.5;  // frame-clock seconds: 30 refreshes
    view_.LoadRequest(request);
    RunUntilLoaded();
    std::vector<std::string> ends;
    // rfind with position 0 can match only at the start, which makes it a prefix test. It drops
    // the "should" and "start" entries.
    for (const std::string& call : delegate_.calls)
        if (call.rfind("finish", 0) == 0 || call.rfind("fail", 0) == 0) ends.push_back(call);
    // The codes are those of the URL loading system: -1011 for a bad server response, -1004 for no
    // connection to the host, -1001 for a timeout.
    EXPECT_EQ(ends,
              (std::vector<std::string>{"finish " + server.Url("/news"), "fail -1011", "fail -1004", "fail -1001"}));
    EXPECT_EQ(view_.Document(), "<html>news</html>") << "a failed load leaves the page shown before";
}

TEST(WebViewLinks, AHrefResolvesAgainstThePagesURLOrLeadsNowhere) {
    struct Case {
        const char* href;
        const char* url;  // "" leads nowhere
    };
    const std::string page = "https://127.0.0.1:8443/news/index?page=2#top";
    // "view?id=3" replaces the last path segment, "index", while "?page=3" keeps the whole path
    // and replaces only the query. The page's own "#top" is never carried over. Spaces around an
    // href are ignored, the script scheme is recognised in any letter case, and a bare fragment
    // leads nowhere because it stays on the same page.
    const Case cases[] = {
        {"https://other.example/a", "https://other.example/a"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"//cdn.example/x", "https://cdn.example/x"},
        {"/help/1", "https://127.0.0.1:8443/help/1"},
        {"view?id=3", "https://127.0.0.1:8443/news/view?id=3"},
        {"?page=3", "https://127.0.0.1:8443/news/index?page=3"},
        {"  view  ", "https://127.0.0.1:8443/news/view"},
        {"", ""},
        {"#", ""},
        {"#section", ""},
        {"JavaScript:void(0)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ios::ResolveLinkURL(page, c.href), c.url) << c.href;
    // A page URL without a path counts as the root, so a slash is put between the port and the
    // relative name.
    EXPECT_EQ(ios::ResolveLinkURL("https://127.0.0.1:8443", "a"), "https://127.0.0.1:8443/a");
}

TEST_F(WebViewStandInTest, AFollowedLinkRunsThePagesFunctionsItCallsThenItsHref) {
    view_.LoadRequest(PageRequest("https://a.example/news/index"));
    view_.FinishLoad("<p>x</p>");
    std::vector<std::string> sent;
    // The callback holds a reference to the local list, so it must not be called once this test
    // has returned; the view itself lives longer.
    view_.SetPageFunction("window.bridge.send",
                          [&sent](ios::WebView&, const std::string& text) { sent.push_back(text); });
    struct Case {
        const char* href;
        const char* onclick;
        const char* sent;      // texts the page's function got, joined by "|"
        const char* followed;  // the URL navigated to, "" for none
    };
    // A semicolon inside quotes does not end a statement, and an escaped quote does not end the
    // text. "return false" stops both the calls after it and the href. Functions the page does not
    // register are skipped and the href is still followed. An unclosed text calls nothing.
    const Case cases[] = {
        {"#", "window.bridge.send('command=close');return false;", "command=close", ""},
        {"next", "window.bridge.send(\"a;b\"); window.bridge.send('it\\'s')", "a;b|it's",
         "https://a.example/news/next"},
        {"next", "return false; window.bridge.send('late')", "", ""},
        {"javascript:window.bridge.send('from href')", "", "from href", ""},
        {"next", "unknown('x');alert(document.cookie)", "", "https://a.example/news/next"},
        {"#", "window.bridge.send('unclosed);", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onclick);
        sent.clear();
        // The list grows from row to row, so each row is compared with its length just before the
        // link is followed.
        const size_t navigations = view_.Navigations().size();
        view_.FollowLink(ios::WebView::LinkArea{0, 0, 1, 1, c.href, c.onclick});
        std::string joined;
        for (const std::string& text : sent) joined += (joined.empty() ? "" : "|") + text;
        EXPECT_EQ(joined, c.sent);
        // An empty expectation means the list must not grow at all; otherwise exactly one entry is
        // added, and it is the last.
        if (*c.followed == 0) {
            EXPECT_EQ(view_.Navigations().size(), navigations);
        } else {
            ASSERT_EQ(view_.Navigations().size(), navigations + 1);
            EXPECT_EQ(view_.Navigations().back().request.url, c.followed);
            EXPECT_EQ(view_.Navigations().back().type, ios::kNavigationLinkClicked);
            // Ends the load so the next row starts from an idle view. The page shown is then
            // /news/next, against which "next" still resolves to the same URL.
            view_.FinishLoad("<p>x</p>");
        }
    }
}

TEST_F(WebViewStandInTest, AViewGoneWhileFetchingIsNeverReached) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply page;
    page.body = "late";
    page.stallMilliseconds = 200;
    server.Script("/late", page);
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
    {
        // Declared before the view so it is destroyed after it. Both go at the end of this block,
        // well before the 200 millisecond reply can arrive.
        RecordingWebDelegate delegate;
        ios::WebView gone(ios::MakeRect(0, 0, 10, 10));
        gone.SetDelegate(&delegate);
        gone.LoadRequest(PageRequest(server.Url("/late")));
        ios::GetMainRunLoop().RunOnce();
    }
    for (int i = 0; i < 50; ++i) ios::GetMainRunLoop().RunOnce();  // the poll finds no view
    // There is no value to compare: the check is that the turns above complete without touching
    // the destroyed view or its delegate.
    SUCCEED();
}

TEST(URLPartsTest, TextsAreTakenApartAsURLsOrRefused) {
    struct Case {
        const char* text;
        const char* scheme;  // null: not a URL
        const char* host;
        int32_t port;
        const char* path;
        bool userInfo;
    };
    // The scheme is lowered but the host keeps its letter case, and a port of -1 means none was
    // written. In the third row everything before "@" is user information, so the host is
    // evil.net. Port 99999 is above the 65535 limit, "%zz" is not a valid escape, and a raw
    // non-ASCII byte, a backslash or a second "#" refuses the text.
    const Case cases[] = {
        {"https://News.Example.com/a/b?x=1#f", "https", "News.Example.com", -1, "/a/b", false},
        {"HTTP://example.com:8080", "http", "example.com", 8080, "", false},
        {"https://news.example.com@evil.net/", "https", "evil.net", -1, "/", true},
        {"https://[::1]:443/x", "https", "[::1]", 443, "/x", false},
        {"morva://com/hello%20world", "morva", "com", -1, "/hello%20world", false},
        {"mailto:a@b.c", "mailto", "", -1, "a@b.c", false},
        {"https://a.example/a b", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example/\\@evil.net/", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example/%zz", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example:99999/", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example:8x/", nullptr, nullptr, 0, nullptr, false},
        {"https://[::1/", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example/<script>", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example/\xc3\xa9", nullptr, nullptr, 0, nullptr, false},
        {"1http://a.example/", nullptr, nullptr, 0, nullptr, false},
        {"no-scheme", nullptr, nullptr, 0, nullptr, false},
        {"https://a.example/#x#y", nullptr, nullptr, 0, nullptr, false},
        {"", nullptr, nullptr, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        const std::optional<ios::URLParts> parts = ios::ParseURL(c.text);
        // A row with a null scheme expects a refusal. It must skip the comparisons below, because
        // its other fields are null as well and cannot be compared with strings.
        ASSERT_EQ(parts.has_value(), c.scheme != nullptr) << c.text;
        if (!parts) continue;
        EXPECT_EQ(parts->scheme, c.scheme) << c.text;
        EXPECT_EQ(parts->host, c.host) << c.text;
        EXPECT_EQ(parts->port, c.port) << c.text;
        EXPECT_EQ(parts->path, c.path) << c.text;
        EXPECT_EQ(parts->hasUserInfo, c.userInfo) << c.text;
    }
    // The URL has no port, so the number comes from its scheme.
    EXPECT_EQ(ios::ParseURL("https://a.example/")->EffectivePort(), 443);
    // The part after "//" is the host and does not appear in the list. The leading slash is a
    // component of its own, the double slash adds no empty one, and %20 is decoded to a space.
    EXPECT_EQ(ios::ParseURL("x://friends-invitation/code/A%20B//7")->PathComponents(),
              (std::vector<std::string>{"/", "code", "A B", "7"}));
    // A byte of FF cannot occur in UTF-8, so the component keeps its escaped form instead of
    // yielding invalid text.
    EXPECT_EQ(ios::ParseURL("x://h/%ff")->PathComponents(), (std::vector<std::string>{"/", "%ff"}));  // not UTF-8
}

TEST(WebCookiesTest, CookiesAreMadeStoredAndSentAsTheirDomainPathAndSecurityAllow) {
    // The storage is shared by the whole process and this test has no fixture, so it clears the
    // storage itself here and again at the end.
    ios::ResetWebStorageForTests();
    struct Refused {
        const char* url;
        const char* name;
        const char* value;  // null: missing
    };
    // A mailto URL has no host to own a cookie. In the last three rows "=" in a name, or ";" or a
    // line break in a value, would change the meaning of the Cookie header once the pair is
    // written into it.
    const Refused refused[] = {
        {"not a url", "a", "1"},
        {"https://a.example/", "", "1"},
        {"https://a.example/", "a", nullptr},
        {"mailto:a@b.c", "a", "1"},
        {"https://a.example/", "a=b", "1"},
        {"https://a.example/", "a", "1;b=2"},
        {"https://a.example/", "a", "1\r\nX: y"},
    };
    for (const Refused& r : refused) {
        // A null pointer becomes a missing value, which is a different case from a value that is
        // present but empty.
        const std::optional<std::string> value = r.value ? std::optional<std::string>(r.value) : std::nullopt;
        EXPECT_FALSE(ios::MakeCookie(r.url, r.name, value, "/", std::nullopt, false)) << r.url << " " << r.name;
    }

    ios::HTTPCookieStorage& storage = ios::HTTPCookieStorage::Shared();
    const double future = 4102444800.0;  // 2100-01-01
    storage.SetCookies(
        {*ios::MakeCookie("https://Shop.Example.com/x", "s", std::string("1"), "/", future, true),
         *ios::MakeCookie("https://shop.example.com/", "p", std::string("2"), "/news", std::nullopt, false),
         *ios::MakeCookie("https://shop.example.com/", "s", std::string("3"), "/", future, true)},
        "https://shop.example.com/", "");
    EXPECT_EQ(storage.AllCookies().size(), 2u);  // the second "s" replaced the first
    // Both cookies apply here, and the one with the longer path, "/news", is expected ahead of the
    // one for "/".
    EXPECT_EQ(storage.CookieHeaderForURL("https://shop.example.com/news/1"), "p=2; s=3");
    // "/news" is a text prefix of "/newsletter" but not a whole path segment of it, so that cookie
    // is left out.
    EXPECT_EQ(storage.CookieHeaderForURL("https://shop.example.com/newsletter"), "s=3");
    EXPECT_EQ(storage.CookieHeaderForURL("http://shop.example.com/news"), "p=2");  // secure over https only
    // The host ends with the same letters as the cookie's domain but is a different host, so
    // comparing endings alone would send the cookies wrongly. The next line covers the reverse, a
    // host that merely begins with the domain.
    EXPECT_EQ(storage.CookieHeaderForURL("https://evilshop.example.com/"), "");
    EXPECT_EQ(storage.CookieHeaderForURL("https://shop.example.com.evil.net/"), "");
    // An expired cookie removes the stored one.
    storage.SetCookies({*ios::MakeCookie("https://shop.example.com/", "s", std::string("x"), "/", 1.0, true)},
                       "https://shop.example.com/", "");
    EXPECT_EQ(storage.AllCookies().size(), 1u);
    ios::ResetWebStorageForTests();
}

TEST(WebUserAgentTest, RegisteredDefaultsAreReadLastAndNeverStored) {
    // This is a separate object, not the Standard() one, so nothing registered here reaches the
    // view tests.
    ios::UserDefaults defaults;
    ios::DefaultsValue value;
    value.kind = ios::DefaultsKind::String;
    value.text = "registered";
    defaults.RegisterDefault("UserAgent", value);
    EXPECT_EQ(defaults.ValueForKey("UserAgent")->text, "registered");
    // A set value hides the registered one without replacing it, which is why Remove() brings
    // "registered" back.
    defaults.SetString("UserAgent", "set");
    EXPECT_EQ(defaults.ValueForKey("UserAgent")->text, "set");
    defaults.Remove("UserAgent");
    EXPECT_EQ(defaults.ValueForKey("UserAgent")->text, "registered");
    // Only clearing the registered values makes the key disappear, since Remove() acted on the set
    // value alone.
    defaults.ClearRegisteredDefaults();
    EXPECT_FALSE(defaults.ValueForKey("UserAgent"));
}

}  // namespace
