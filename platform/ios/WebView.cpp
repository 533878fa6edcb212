/*
 * Loads pages for the web view, keeps its history, follows tapped links and finds the view under a
 * point. Navigations pass through Navigate, which asks the delegate and then has StartLoad begin a
 * fetch; a run loop timer polls that fetch by id until FinishLoad or FailLoad ends it. Calls that
 * may reach the delegate hold a Depth, so load starts are reported when the outermost one returns.
 * No script engine runs: onclick text is split into simple calls that are matched to registered
 * page functions.
 */
#include "platform/ios/WebView.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "platform/ios/URLParts.h"
#include "platform/ios/WWW.h"
#include "platform/ios/WebStorage.h"

namespace ios {

const char* const kWebKitErrorDomain = "WebKitErrorDomain";
const char* const kURLErrorDomain = "NSURLErrorDomain";

namespace {
// Process-wide. In a mode other than Fetch, StartLoad only records the load, and it stays under
// way until FinishLoad, FailLoad or StopLoading is called.
WebViewLoading s_WebViewLoading = WebViewLoading::Fetch;

// The platform's URL error code for a web request's failure text.
int64_t URLErrorCodeOf(const std::string& error) {
    struct Code {
        const char* text;
        int64_t code;
    };
    static const Code kCodes[] = {
        {"The request timed out.", -1001},
        {"unsupported URL", -1002},
        {"A server with the specified hostname could not be found.", -1003},
        {"Could not connect to the server.", -1004},
        {"The network connection was lost.", -1005},
        {"too many HTTP redirects", -1007},
        {"The requested URL was not found on this server.", -1100},
        {"An SSL error has occurred and a secure connection to the server cannot be made.", -1200},
    };
    // The whole text must match, so a changed wording in the web request's errors ends up as -1.
    for (const Code& code : kCodes)
        if (error == code.text) return code.code;
    return -1;
}

// "404: not found": the server answered with an error status. The web request keeps no body of such an answer, so
// there is no page to show: the load fails as a bad server response, and the view's owner says so as for any failed
// load (a blank page would tell a person nothing).
bool IsHttpStatusError(const std::string& error) {
    // The size test comes first so that the indexes stay in range; "404:" with nothing after the
    // colon does not count.
    return error.size() > 4 && std::isdigit(static_cast<unsigned char>(error[0])) &&
           std::isdigit(static_cast<unsigned char>(error[1])) && std::isdigit(static_cast<unsigned char>(error[2])) &&
           error[3] == ':';
}
}  // namespace

// The views with a fetch under way, by fetch id, so a poll never reaches a view that is gone.
struct WebViewFetches {
    static std::unordered_map<uint64_t, WebView*>& Live() {
        static auto* s_Live = new std::unordered_map<uint64_t, WebView*>();
        return *s_Live;
    }
    // Ids start at 1 and are not reused, so a timer left from an earlier fetch cannot pick up a
    // later one, even of the same view.
    static uint64_t NextId() {
        static uint64_t s_Next = 0;
        return ++s_Next;
    }
    // A one-shot timer that captures the id and not the view, which may be destroyed before it
    // fires. Poll arms the next one while the fetch is still running.
    static void SchedulePoll(uint64_t id) {
        GetMainRunLoop().AddTimer(GetFrameClock().RefreshPeriod(), false, [id] { Poll(id); });
    }
    static void Poll(uint64_t id) {
        auto it = Live().find(id);
        if (it == Live().end()) return;
        WebView& view = *it->second;
        WWW* fetch = view.m_Fetch;
        if (!fetch->IsDone()) {
            // Time runs on the frame clock from StartLoad: with a timeout of 60 and a start at 10,
            // the poll at 70 fails the load. A fetch that is done is taken even when late, because
            // IsDone is asked first.
            if (GetFrameClock().Now() - view.m_FetchStarted < view.m_Request.timeoutInterval) {
                SchedulePoll(id);
                return;
            }
            view.CancelFetch();
            view.FailLoad(ErrorRecord{kURLErrorDomain, -1001, "The request timed out."});
            return;
        }
        const char* error = fetch->GetError();
        std::string document;
        if (error == nullptr) {
            // A longer document is cut at the limit, not refused.
            const size_t size = std::min(fetch->GetSize(), kMaxWebViewDocumentBytes);
            if (size > 0 && fetch->GetData() != nullptr)
                document.assign(reinterpret_cast<const char*>(fetch->GetData()), size);
        }
        // Copied before CancelFetch releases the fetch that handed out the text; after that the
        // pointer is only compared with null.
        const std::string errorText = error != nullptr ? error : "";
        view.CancelFetch();
        if (error == nullptr)
            view.FinishLoad(document);
        else if (IsHttpStatusError(errorText))
            view.FailLoad(ErrorRecord{kURLErrorDomain, kURLErrorBadServerResponse, errorText});
        else
            view.FailLoad(ErrorRecord{kURLErrorDomain, URLErrorCodeOf(errorText), errorText});
    }
};

// Delegate calls that a call into the view causes are held until the outermost call returns, as the
// platform reports a load's start on a later turn.
struct WebView::Depth {
    // Depths nest: a LoadRequest made from inside ShouldStartLoad goes from 1 to 2 and back, and
    // only the outer return to 0 flushes.
    explicit Depth(WebView& view) : m_View(view) { ++view.m_Depth; }
    ~Depth() {
        if (--m_View.m_Depth == 0) m_View.Flush();
    }
    WebView& m_View;
};

// The document view is owned here and deleted in the destructor.
ScrollView::ScrollView() : m_DocumentView(new View()) { AddSubview(m_DocumentView); }
ScrollView::~ScrollView() { delete m_DocumentView; }

void ScrollView::SetZoomScale(float scale) {
    if (m_Delegate == nullptr || m_Delegate->ViewForZooming(*this) == nullptr) return;
    // std::clamp needs its low bound not above its high one, so limits set the wrong way round are
    // swapped.
    const float clamped = std::clamp(scale, std::min(m_MinZoom, m_MaxZoom), std::max(m_MinZoom, m_MaxZoom));
    // Dividing by the old zoom gives the unscaled size first: a width of 300 zoomed to 2 becomes
    // 600, and then at 1.5 it is 600 / 2 * 1.5 = 450. A zoom of 0 would divide by zero.
    if (m_Zoom > 0) {
        m_ContentSize.width = m_ContentSize.width / m_Zoom * clamped;
        m_ContentSize.height = m_ContentSize.height / m_Zoom * clamped;
    }
    m_Zoom = clamped;
}

namespace {
// The shown web view with a page under a point of root (its origin summed up the tree), the frontmost first.
WebView* WebViewAt(View& view, const View& root, const Point& at, Point origin, Point* inView) {
    // The point is in root's own coordinates, so root's origin is not added and its hidden flag is
    // not asked.
    if (&view != &root) {
        if (view.IsHidden()) return nullptr;
        origin.x += view.Frame().origin.x;
        origin.y += view.Frame().origin.y;
    }
    // Later subviews lie in front, hence the reverse order, and children are tried before the view
    // itself. They are searched even where the point is outside their parent's frame.
    const std::vector<View*>& subviews = view.Subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (*it != nullptr)
            if (WebView* found = WebViewAt(**it, root, at, origin, inView)) return found;
    auto* web = dynamic_cast<WebView*>(&view);
    // A web view without a document is passed over, so one behind it can still be found.
    if (web == nullptr || web->Document().empty()) return nullptr;
    const Size& size = view.Frame().size;
    const bool inside =
        at.x >= origin.x && at.y >= origin.y && at.x < origin.x + size.width && at.y < origin.y + size.height;
    if (inside && inView != nullptr) *inView = Point{at.x - origin.x, at.y - origin.y};
    return inside ? web : nullptr;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    // Only the text is lowered, so the prefix must be given in lower case.
    for (size_t i = 0; prefix[i] != 0; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A quoted text of a script at text[i] (its quote), escapes read; false when it does not close.
bool ReadQuoted(const std::string& text, size_t& i, std::string& out) {
    // On success i ends just past the closing quote, otherwise at the end of the text. The result
    // is appended to out, which is not cleared here.
    const char quote = text[i++];
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == quote) {
            ++i;
            return true;
        }
        // The character after a backslash is taken without the quote test, so an escaped quote
        // does not close the text. Apart from n and t it stands for itself.
        if (c == '\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == 'n') c = '\n';
            if (c == 't') c = '\t';
        }
        out += c;
    }
    return false;
}

// The statements of a small script, split at ";" outside quotes.
std::vector<std::string> Statements(const std::string& script) {
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (c == '\'' || c == '"') {
            // Quoted text is copied raw, quotes and escapes included, because ReadCall decodes it
            // later. Thus "open('a;b'); return false" gives "open('a;b')" and "return false". An
            // unclosed quote takes the rest of the script.
            const size_t from = i;
            std::string ignored;
            ReadQuoted(script, i, ignored);
            current += script.substr(from, i - from);
            continue;
        }
        if (c == ';') {
            out.push_back(Trimmed(current));
            current.clear();
        } else {
            current += c;
        }
        ++i;
    }
    // The last piece is added even when empty; ReadCall turns an empty statement down.
    out.push_back(Trimmed(current));
    return out;
}

// "name('text')": the function's name and its one argument; false for any other statement.
bool ReadCall(const std::string& statement, std::string& name, std::string& argument) {
    size_t i = 0;
    // Dots belong to the name, so "window.open('x')" is looked up as "window.open".
    while (i < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[i])) || statement[i] == '_' ||
                                    statement[i] == '.' || statement[i] == '$'))
        ++i;
    if (i == 0) return false;
    name = statement.substr(0, i);
    while (i < statement.size() && statement[i] == ' ') ++i;
    if (i >= statement.size() || statement[i] != '(') return false;
    ++i;
    while (i < statement.size() && statement[i] == ' ') ++i;
    if (i >= statement.size() || (statement[i] != '\'' && statement[i] != '"')) return false;
    argument.clear();
    if (!ReadQuoted(statement, i, argument)) return false;
    while (i < statement.size() && statement[i] == ' ') ++i;
    // The closing bracket must be the last character: "f('a', 'b')" and "f('a').g()" are refused.
    // The name and argument may have been written by then, so they count only when this returns
    // true.
    return i + 1 == statement.size() && statement[i] == ')';
}
}  // namespace

WebView* ShownWebViewAt(View& root, const Point& at, Point* inView) {
    return WebViewAt(root, root, at, Point{}, inView);
}

std::string ResolveLinkURL(const std::string& pageURL, const std::string& written) {
    const std::string href = Trimmed(written);
    // An empty result means there is nowhere to go, and FollowLink then starts no navigation.
    if (href.empty() || href[0] == '#' || StartsWithNoCase(href, "javascript:")) return std::string();
    const std::optional<URLParts> absolute = ParseURL(href);
    if (absolute && !absolute->scheme.empty()) return href;
    const size_t schemeEnd = pageURL.find(':');
    if (schemeEnd == std::string::npos) return href;
    // Keeps the page's scheme with its colon and takes everything else from the link.
    if (href.rfind("//", 0) == 0) return pageURL.substr(0, schemeEnd + 1) + href;
    // The page's URL without its query and fragment, and where its path begins.
    const std::string page = pageURL.substr(0, pageURL.find_first_of("?#"));
    const size_t authority = page.compare(schemeEnd + 1, 2, "//") == 0 ? schemeEnd + 3 : schemeEnd + 1;
    // Without a slash after the authority the path begins at the end of the page's URL.
    const size_t pathStart = std::min(page.find('/', authority), page.size());
    if (href[0] == '/') return page.substr(0, pathStart) + href;
    if (href[0] == '?') return page + href;
    const size_t lastSlash = page.rfind('/');
    // With no path, the last slash is one of the "//" before the host, so a "/" is put in.
    // Otherwise the link replaces what follows the last slash: "c.html" on a page at "/a/b.html"
    // leads to "/a/c.html".
    if (lastSlash == std::string::npos || lastSlash < pathStart) return page.substr(0, pathStart) + "/" + href;
    return page.substr(0, lastSlash + 1) + href;
}

const WebView::LinkArea* WebView::LinkAt(const Point& inView) const {
    // Link areas are in page coordinates: a tap at y 20 with the page scrolled by 300 is tested at
    // 320. The pointer returned goes into m_LinkAreas and lasts only until that list changes.
    const Point offset = const_cast<WebView*>(this)->GetScrollView()->ContentOffset();
    const float x = inView.x + offset.x, y = inView.y + offset.y;
    for (const LinkArea& link : m_LinkAreas)
        if (x >= link.x && x < link.x + link.width && y >= link.y && y < link.y + link.height) return &link;
    return nullptr;
}

void WebView::SetPageFunction(const std::string& name, PageFunction function) {
    // An empty function removes the name, so FollowLink can call whatever it finds.
    if (function)
        m_PageFunctions[name] = std::move(function);
    else
        m_PageFunctions.erase(name);
}

void WebView::FollowLink(const LinkArea& tapped) {
    const LinkArea link = tapped;  // the calls below may lay the page out anew
    Depth depth(*this);
    bool followHref = true;
    const std::string href = Trimmed(link.href);
    std::string script = link.onclick;
    // 11 is the length of "javascript:". The href's script goes after the onclick, so a "return
    // false" in the onclick stops it as well.
    if (StartsWithNoCase(href, "javascript:")) script += ";" + href.substr(11);
    for (const std::string& statement : Statements(script)) {
        // Ends the script and keeps the href from being followed; calls before it have already
        // run.
        if (statement == "return false") {
            followHref = false;
            break;
        }
        std::string name, argument;
        if (!ReadCall(statement, name, argument)) continue;
        auto function = m_PageFunctions.find(name);
        if (function != m_PageFunctions.end()) {
            // A copy, because the call may replace or remove its own entry in m_PageFunctions.
            const PageFunction call = function->second;
            call(*this, argument);
        }
    }
    if (!followHref) return;
    const std::string url = ResolveLinkURL(m_DocumentURL, href);
    if (url.empty()) return;
    URLRequest request;
    request.url = url;
    Navigate(request, kNavigationLinkClicked, -1);
}

bool WebViewTakesWheelAt(View& root, const Point& at, float notchesY) {
    WebView* web = WebViewAt(root, root, at, Point{}, nullptr);
    if (web == nullptr) return false;
    ScrollView* scroll = web->GetScrollView();
    Point offset = scroll->ContentOffset();
    // From the page's top to where its bottom meets the view's.
    const float most = std::max(0.0f, scroll->ContentSize().height - web->Frame().size.height);
    // Positive notches move towards the top. A page 1000 high in a view 400 high stops at 600; a
    // page shorter than the view stays at 0, yet the wheel still counts as taken.
    offset.y = std::clamp(offset.y - notchesY * kWebViewWheelNotchPoints, 0.0f, most);
    scroll->SetContentOffset(offset);
    return true;
}

void ScrollView::ResetForDocument(const Size& size) {
    // With both limits back at 1, SetZoomScale can give nothing but 1 until new limits are set.
    m_Zoom = 1;
    m_MinZoom = 1;
    m_MaxZoom = 1;
    m_ContentSize = size;
    m_ContentOffset = Point{};
    m_DocumentView->SetFrame(Rect{Point{}, size});
}

WebView::WebView(const Rect& frame) : View(frame) {
    m_ScrollView.SetFrame(Rect{Point{}, frame.size});
    m_ScrollView.SetAutoresizingMask(kAutoresizeFlexibleWidth | kAutoresizeFlexibleHeight);
    AddSubview(&m_ScrollView);
}

WebView::~WebView() {
    // Also takes the view out of the live fetches, so a timer still waiting finds nothing.
    CancelFetch();
    // The scroll view is a member and is destroyed before the View base, which would otherwise
    // still list it as a subview.
    m_ScrollView.RemoveFromSuperview();
}

void WebView::LoadRequest(const URLRequest& request) {
    Depth depth(*this);
    Navigate(request, kNavigationOther, -1);
}

void WebView::GoBack() {
    Depth depth(*this);
    // m_Index moves only when the load finishes, so a refused or failed step back leaves the
    // history where it was.
    if (CanGoBack()) Navigate(m_History[size_t(m_Index - 1)], kNavigationBackForward, m_Index - 1);
}

void WebView::GoForward() {
    Depth depth(*this);
    if (CanGoForward()) Navigate(m_History[size_t(m_Index + 1)], kNavigationBackForward, m_Index + 1);
}

void WebView::Reload() {
    Depth depth(*this);
    // Before a first page has finished there is no history entry, so the last request is repeated
    // as a new one.
    if (m_Index >= 0)
        Navigate(m_History[size_t(m_Index)], kNavigationReload, m_Index);
    else if (!m_Request.url.empty())
        Navigate(m_Request, kNavigationReload, -1);
}

void WebView::StopLoading() { EndLoad(); }

bool WebView::PageNavigates(const URLRequest& request, int32_t navigationType) {
    Depth depth(*this);
    return Navigate(request, navigationType, -1);
}

// Callers hold a Depth, so the start that StartLoad counts is reported once they return. A
// historyIndex of -1 asks for a new history entry.
bool WebView::Navigate(const URLRequest& request, int32_t type, int historyIndex) {
    // Recorded before the delegate answers, so navigations it starts meanwhile come after it.
    const size_t index = m_Navigations.size();
    m_Navigations.push_back(Navigation{request, type, false});
    const bool allowed = m_Delegate == nullptr || m_Delegate->ShouldStartLoad(*this, request, type);
    // Found by index, since navigations made by the delegate may have grown the vector and moved
    // its elements.
    m_Navigations[index].allowed = allowed;
    if (allowed) StartLoad(request, historyIndex);
    return allowed;
}

void WebView::StartLoad(const URLRequest& request, int historyIndex) {
    // A load already under way is dropped without telling the delegate that it failed.
    CancelFetch();
    m_Request = request;
    m_Loading = true;
    m_PendingIndex = historyIndex;
    m_Loads.push_back(request);
    ++m_PendingStarts;
    if (s_WebViewLoading != WebViewLoading::Fetch) return;
    WWWHeaders headers(request.headers.begin(), request.headers.end());
    // Headers the request brings itself win over the default user agent and the stored cookies.
    if (headers.count("User-Agent") == 0) headers["User-Agent"] = WebViewUserAgent();
    const std::string cookies = HTTPCookieStorage::Shared().CookieHeaderForURL(request.url);
    if (!cookies.empty() && headers.count("Cookie") == 0) headers["Cookie"] = cookies;
    m_Fetch = WWW::Create(request.url.c_str(), nullptr, 0, headers);
    m_FetchStarted = GetFrameClock().Now();
    m_FetchId = WebViewFetches::NextId();
    WebViewFetches::Live()[m_FetchId] = this;
    WebViewFetches::SchedulePoll(m_FetchId);
}

void WebView::CancelFetch() {
    if (m_Fetch == nullptr) return;
    // Does nothing without a fetch, so the several ways a load can end may each call it.
    WebViewFetches::Live().erase(m_FetchId);
    m_Fetch->Cancel();
    m_Fetch->Release();
    m_Fetch = nullptr;
}

void WebView::EndLoad() {
    CancelFetch();
    m_Loading = false;
    m_PendingIndex = -1;
}

void WebView::FinishLoad(const std::string& document, const Size& contentSize) {
    // A page arriving after the load was stopped is ignored.
    if (!m_Loading) return;
    Depth depth(*this);
    Flush();  // a start still held reaches the delegate before the end
    // Read before EndLoad, which sets it back to -1.
    const int historyIndex = m_PendingIndex;
    EndLoad();
    m_Document = document;
    m_DocumentURL = m_Request.url;
    m_LinkAreas.clear();  // laid out again when the page is painted
    if (historyIndex >= 0 && size_t(historyIndex) < m_History.size()) {
        m_Index = historyIndex;
    } else {
        // A new page drops the entries ahead: with A, B, C and the index at B, finishing D leaves
        // A, B, D and the index at 2.
        m_History.resize(size_t(m_Index + 1));
        m_History.push_back(m_Request);
        m_Index = int(m_History.size()) - 1;
    }
    // Without a given size the page is taken to be as large as the view.
    const Size size = contentSize.width > 0 || contentSize.height > 0 ? contentSize : Bounds().size;
    m_ScrollView.ResetForDocument(size);
    if (m_Delegate != nullptr) m_Delegate->DidFinishLoad(*this);
}

void WebView::FailLoad(const ErrorRecord& error) {
    Depth depth(*this);
    Flush();
    // The document and history are left alone, so the previous page stays. The load has ended
    // before the delegate hears of it, which lets the delegate start another.
    EndLoad();
    if (m_Delegate != nullptr) m_Delegate->DidFailLoad(*this, error);
}

void WebView::Flush() {
    while (m_PendingStarts > 0) {
        // Counted down before the call, so a Flush nested inside the delegate does not report the
        // same start twice.
        --m_PendingStarts;
        if (m_Delegate != nullptr) m_Delegate->DidStartLoad(*this);
    }
}

std::string WebView::StringByEvaluatingJavaScript(const std::string& script) {
    m_Scripts.push_back(script);
    // Nothing is evaluated: a prepared answer for exactly this script comes first, then two known
    // expressions, and otherwise an empty text.
    auto answer = m_Answers.find(script);
    if (answer != m_Answers.end()) return answer->second;
    if (script == "window.location.href") return m_DocumentURL;
    if (script == "navigator.userAgent") return WebViewUserAgent();
    return std::string();
}

// Affects loads started from now on; a fetch already under way is still polled to its end.
void SetWebViewLoading(WebViewLoading loading) { s_WebViewLoading = loading; }
WebViewLoading GetWebViewLoading() { return s_WebViewLoading; }

}  // namespace ios
