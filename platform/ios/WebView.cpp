#include "platform/ios/WebView.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/ios/WWW.h"
#include "platform/ios/WebStorage.h"

namespace ios {

const char* const kWebKitErrorDomain = "WebKitErrorDomain";
const char* const kURLErrorDomain = "NSURLErrorDomain";

namespace {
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
    for (const Code& code : kCodes)
        if (error == code.text) return code.code;
    return -1;
}

// "404: not found": the server answered with an error status (the page shows the server's answer).
bool IsHttpStatusError(const std::string& error) {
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
    static uint64_t NextId() {
        static uint64_t s_Next = 0;
        return ++s_Next;
    }
    static void SchedulePoll(uint64_t id) {
        GetMainRunLoop().AddTimer(GetFrameClock().RefreshPeriod(), false, [id] { Poll(id); });
    }
    static void Poll(uint64_t id) {
        auto it = Live().find(id);
        if (it == Live().end()) return;
        WebView& view = *it->second;
        WWW* fetch = view.m_Fetch;
        if (!fetch->IsDone()) {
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
            const size_t size = std::min(fetch->GetSize(), kMaxWebViewDocumentBytes);
            if (size > 0 && fetch->GetData() != nullptr)
                document.assign(reinterpret_cast<const char*>(fetch->GetData()), size);
        }
        const std::string errorText = error != nullptr ? error : "";
        view.CancelFetch();
        if (error == nullptr || IsHttpStatusError(errorText))
            view.FinishLoad(document);
        else
            view.FailLoad(ErrorRecord{kURLErrorDomain, URLErrorCodeOf(errorText), errorText});
    }
};

// Delegate calls that a call into the view causes are held until the outermost call returns, as the
// platform reports a load's start on a later turn.
struct WebView::Depth {
    explicit Depth(WebView& view) : m_View(view) { ++view.m_Depth; }
    ~Depth() {
        if (--m_View.m_Depth == 0) m_View.Flush();
    }
    WebView& m_View;
};

ScrollView::ScrollView() : m_DocumentView(new View()) { AddSubview(m_DocumentView); }
ScrollView::~ScrollView() { delete m_DocumentView; }

void ScrollView::SetZoomScale(float scale) {
    if (m_Delegate == nullptr || m_Delegate->ViewForZooming(*this) == nullptr) return;
    const float clamped = std::clamp(scale, std::min(m_MinZoom, m_MaxZoom), std::max(m_MinZoom, m_MaxZoom));
    if (m_Zoom > 0) {
        m_ContentSize.width = m_ContentSize.width / m_Zoom * clamped;
        m_ContentSize.height = m_ContentSize.height / m_Zoom * clamped;
    }
    m_Zoom = clamped;
}

namespace {
// The shown web view with a page under a point of root (its origin summed up the tree), the frontmost first.
WebView* WebViewAt(View& view, const View& root, const Point& at, Point origin) {
    if (&view != &root) {
        if (view.IsHidden()) return nullptr;
        origin.x += view.Frame().origin.x;
        origin.y += view.Frame().origin.y;
    }
    const std::vector<View*>& subviews = view.Subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (*it != nullptr)
            if (WebView* found = WebViewAt(**it, root, at, origin)) return found;
    auto* web = dynamic_cast<WebView*>(&view);
    if (web == nullptr || web->Document().empty()) return nullptr;
    const Size& size = view.Frame().size;
    const bool inside =
        at.x >= origin.x && at.y >= origin.y && at.x < origin.x + size.width && at.y < origin.y + size.height;
    return inside ? web : nullptr;
}
}  // namespace

bool WebViewTakesWheelAt(View& root, const Point& at, float notchesY) {
    WebView* web = WebViewAt(root, root, at, Point{});
    if (web == nullptr) return false;
    ScrollView* scroll = web->GetScrollView();
    Point offset = scroll->ContentOffset();
    // From the page's top to where its bottom meets the view's.
    const float most = std::max(0.0f, scroll->ContentSize().height - web->Frame().size.height);
    offset.y = std::clamp(offset.y - notchesY * kWebViewWheelNotchPoints, 0.0f, most);
    scroll->SetContentOffset(offset);
    return true;
}

void ScrollView::ResetForDocument(const Size& size) {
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
    CancelFetch();
    m_ScrollView.RemoveFromSuperview();
}

void WebView::LoadRequest(const URLRequest& request) {
    Depth depth(*this);
    Navigate(request, kNavigationOther, -1);
}

void WebView::GoBack() {
    Depth depth(*this);
    if (CanGoBack()) Navigate(m_History[size_t(m_Index - 1)], kNavigationBackForward, m_Index - 1);
}

void WebView::GoForward() {
    Depth depth(*this);
    if (CanGoForward()) Navigate(m_History[size_t(m_Index + 1)], kNavigationBackForward, m_Index + 1);
}

void WebView::Reload() {
    Depth depth(*this);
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

bool WebView::Navigate(const URLRequest& request, int32_t type, int historyIndex) {
    // Recorded before the delegate answers, so navigations it starts meanwhile come after it.
    const size_t index = m_Navigations.size();
    m_Navigations.push_back(Navigation{request, type, false});
    const bool allowed = m_Delegate == nullptr || m_Delegate->ShouldStartLoad(*this, request, type);
    m_Navigations[index].allowed = allowed;
    if (allowed) StartLoad(request, historyIndex);
    return allowed;
}

void WebView::StartLoad(const URLRequest& request, int historyIndex) {
    CancelFetch();
    m_Request = request;
    m_Loading = true;
    m_PendingIndex = historyIndex;
    m_Loads.push_back(request);
    ++m_PendingStarts;
    if (s_WebViewLoading != WebViewLoading::Fetch) return;
    WWWHeaders headers(request.headers.begin(), request.headers.end());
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
    if (!m_Loading) return;
    Depth depth(*this);
    Flush();  // a start still held reaches the delegate before the end
    const int historyIndex = m_PendingIndex;
    EndLoad();
    m_Document = document;
    m_DocumentURL = m_Request.url;
    if (historyIndex >= 0 && size_t(historyIndex) < m_History.size()) {
        m_Index = historyIndex;
    } else {
        m_History.resize(size_t(m_Index + 1));
        m_History.push_back(m_Request);
        m_Index = int(m_History.size()) - 1;
    }
    const Size size = contentSize.width > 0 || contentSize.height > 0 ? contentSize : Bounds().size;
    m_ScrollView.ResetForDocument(size);
    if (m_Delegate != nullptr) m_Delegate->DidFinishLoad(*this);
}

void WebView::FailLoad(const ErrorRecord& error) {
    Depth depth(*this);
    Flush();
    EndLoad();
    if (m_Delegate != nullptr) m_Delegate->DidFailLoad(*this, error);
}

void WebView::Flush() {
    while (m_PendingStarts > 0) {
        --m_PendingStarts;
        if (m_Delegate != nullptr) m_Delegate->DidStartLoad(*this);
    }
}

std::string WebView::StringByEvaluatingJavaScript(const std::string& script) {
    m_Scripts.push_back(script);
    auto answer = m_Answers.find(script);
    if (answer != m_Answers.end()) return answer->second;
    if (script == "window.location.href") return m_DocumentURL;
    if (script == "navigator.userAgent") return WebViewUserAgent();
    return std::string();
}

void SetWebViewLoading(WebViewLoading loading) { s_WebViewLoading = loading; }
WebViewLoading GetWebViewLoading() { return s_WebViewLoading; }

}  // namespace ios
