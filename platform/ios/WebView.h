#pragma once
// The web view, headless. It keeps what a page view keeps (requests, the shown document and its URL, the
// back-forward list, the scroll view's content size and zoom) and asks its delegate about every
// navigation as the platform does, but it runs no scripts and draws nothing.
//
// Loads: by default a load fetches its document through the shell's web request (WWW.h) with the web
// view's user agent and the shared storage's cookies, and ends, a frame or more later, in the delegate's
// finish (the body becomes the document) or failure (the platform's error codes: an HTTP error status is a bad
// server response, kURLErrorBadServerResponse; the request's timeout counts on the frame clock). In the driven mode
// tests play the network and the page instead: FinishLoad and FailLoad end the load in progress, PageNavigates is a
// navigation the page starts (a link, a script setting location.href, a frame). Scripts are recorded;
// each answers what a test set for its exact text, "window.location.href" the shown document's URL,
// "navigator.userAgent" the user agent, anything else "". Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/Views.h"

class WWW;

namespace ios {

struct URLRequest {
    std::string url;
    // The URL of the page the request is for: a main-frame navigation's own URL, a frame's page otherwise;
    // empty: not given (taken as the request's own URL).
    std::string mainDocumentURL;
    std::map<std::string, std::string> headers;
    int32_t cachePolicy = 0;  // 0 protocol default, 1 reload ignoring local cache data
    double timeoutInterval = 60;

    void SetValueForHTTPHeaderField(const std::string& value, const std::string& field) { headers[field] = value; }
    // The main document's URL, the request's own when none was given.
    const std::string& MainDocumentURL() const { return mainDocumentURL.empty() ? url : mainDocumentURL; }
};

// Navigation types (the platform's numbers).
enum : int32_t {
    kNavigationLinkClicked = 0,
    kNavigationFormSubmitted = 1,
    kNavigationBackForward = 2,
    kNavigationReload = 3,
    kNavigationFormResubmitted = 4,
    kNavigationOther = 5,
};

extern const char* const kWebKitErrorDomain;  // "WebKitErrorDomain"
extern const char* const kURLErrorDomain;     // "NSURLErrorDomain"
// The load was interrupted because the delegate refused a navigation.
constexpr int64_t kWebKitErrorFrameLoadInterrupted = 102;
// The server answered with an error status (4xx, 5xx): no page to show.
constexpr int64_t kURLErrorBadServerResponse = -1011;

class WebView;

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual bool ShouldStartLoad(WebView& /*view*/, const URLRequest& /*request*/, int32_t /*navigationType*/) {
        return true;
    }
    virtual void DidStartLoad(WebView& /*view*/) {}
    virtual void DidFinishLoad(WebView& /*view*/) {}
    virtual void DidFailLoad(WebView& /*view*/, const ErrorRecord& /*error*/) {}
};

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // The view that zooms; null: none (zooming does nothing).
    virtual View* ViewForZooming(ScrollView& /*scrollView*/) { return nullptr; }
};

// The page's scroll view. Its first subview holds the document; zooming scales the content size with the
// zoom scale, clamped to the minimum and maximum, and only while the delegate names a view for zooming.
class ScrollView : public View {
  public:
    ScrollView();
    ~ScrollView() override;
    void SetDelegate(ScrollViewDelegate* delegate) { m_Delegate = delegate; }
    ScrollViewDelegate* Delegate() const { return m_Delegate; }
    const Size& ContentSize() const { return m_ContentSize; }
    void SetContentSize(const Size& size) { m_ContentSize = size; }
    float ZoomScale() const { return m_Zoom; }
    float MinimumZoomScale() const { return m_MinZoom; }
    float MaximumZoomScale() const { return m_MaxZoom; }
    void SetMinimumZoomScale(float scale) { m_MinZoom = scale; }
    void SetMaximumZoomScale(float scale) { m_MaxZoom = scale; }
    void SetZoomScale(float scale);
    bool Bounces() const { return m_Bounces; }
    void SetBounces(bool bounces) { m_Bounces = bounces; }
    bool ShowsHorizontalScrollIndicator() const { return m_HorizontalIndicator; }
    void SetShowsHorizontalScrollIndicator(bool shows) { m_HorizontalIndicator = shows; }
    // A new document: zoom 1, the document's size and its top in view.
    void ResetForDocument(const Size& size);
    // How far the content is scrolled: the content's point shown at the view's top left.
    const Point& ContentOffset() const { return m_ContentOffset; }
    void SetContentOffset(const Point& offset) { m_ContentOffset = offset; }

  private:
    ScrollViewDelegate* m_Delegate = nullptr;
    View* m_DocumentView = nullptr;  // owned
    Size m_ContentSize;
    Point m_ContentOffset;
    float m_Zoom = 1, m_MinZoom = 1, m_MaxZoom = 1;
    bool m_Bounces = true;
    bool m_HorizontalIndicator = true;
};

class WebView : public View {
  public:
    explicit WebView(const Rect& frame = Rect());
    ~WebView() override;

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    ScrollView* GetScrollView() { return &m_ScrollView; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool HasClearBackground() const { return m_ClearBackground; }
    void SetClearBackground(bool clear) { m_ClearBackground = clear; }
    int32_t DataDetectorTypes() const { return m_DataDetectors; }
    void SetDataDetectorTypes(int32_t types) { m_DataDetectors = types; }

    // loadRequest: a navigation of type "other"; when the delegate allows it, the load starts (the start
    // reaches the delegate once the call that began it has returned). A load in progress is dropped
    // without a report.
    void LoadRequest(const URLRequest& request);
    bool CanGoBack() const { return m_Index > 0; }
    bool CanGoForward() const { return m_Index >= 0 && size_t(m_Index) + 1 < m_History.size(); }
    void GoBack();
    void GoForward();
    void Reload();
    void StopLoading();
    bool IsLoading() const { return m_Loading; }
    // The request of the load in progress or, after it, of the page shown; empty before any load.
    const URLRequest& Request() const { return m_Request; }
    std::string StringByEvaluatingJavaScript(const std::string& script);

    // --- What a test plays ---
    // A navigation the page starts; true when the delegate allowed it (the load then starts).
    bool PageNavigates(const URLRequest& request, int32_t navigationType);
    // Ends the load in progress with a document (content size: the view's size when empty).
    void FinishLoad(const std::string& document, const Size& contentSize = Size());
    // Reports a failure to the delegate and ends the load in progress, if any.
    void FailLoad(const ErrorRecord& error);
    void SetScriptAnswer(const std::string& script, const std::string& answer) { m_Answers[script] = answer; }

    // --- Links a person taps ---
    // Where the shown page's links are laid out (the painter of the page sets them), in the page's points: x from
    // the view's left, y from the page's top (the scroll offset not taken off).
    struct LinkArea {
        float x = 0, y = 0, width = 0, height = 0;
        std::string href;
        std::string onclick;
    };
    void SetLinkAreas(std::vector<LinkArea> areas) { m_LinkAreas = std::move(areas); }
    const std::vector<LinkArea>& LinkAreas() const { return m_LinkAreas; }
    // The link under a point of the view (its own points, the page scrolled as shown); null where none is.
    const LinkArea* LinkAt(const Point& inView) const;
    // Follows a link as the page would on a tap: its onclick first (the page's functions it calls run; a "return
    // false" keeps the page where it is), then its href resolved against the page's URL, a navigation of type
    // link-clicked; an empty href, a fragment of the same page or a script URL does not navigate.
    void FollowLink(const LinkArea& link);
    // A function the page's scripts can call by name with one text ("window.bridge.send"): the only script the
    // view understands, in a link's onclick or "javascript:" href. Set by the view's owner, whose page script
    // defines it on a phone; an empty handler removes it.
    using PageFunction = std::function<void(WebView& view, const std::string& argument)>;
    void SetPageFunction(const std::string& name, PageFunction function);

    // --- Records ---
    struct Navigation {
        URLRequest request;
        int32_t type = kNavigationOther;
        bool allowed = false;
    };
    const std::vector<Navigation>& Navigations() const { return m_Navigations; }
    const std::vector<URLRequest>& Loads() const { return m_Loads; }
    const std::vector<std::string>& EvaluatedScripts() const { return m_Scripts; }
    const std::string& Document() const { return m_Document; }
    const std::string& DocumentURL() const { return m_DocumentURL; }

  private:
    friend struct WebViewFetches;
    bool Navigate(const URLRequest& request, int32_t type, int historyIndex);
    void StartLoad(const URLRequest& request, int historyIndex);
    void EndLoad();
    void CancelFetch();
    void Flush();
    struct Depth;

    WebViewDelegate* m_Delegate = nullptr;
    ScrollView m_ScrollView;
    bool m_Opaque = true;
    bool m_ClearBackground = false;
    int32_t m_DataDetectors = -1;
    URLRequest m_Request;
    bool m_Loading = false;
    int m_PendingIndex = -1;  // the history entry a back or forward load goes to
    std::vector<URLRequest> m_History;
    int m_Index = -1;
    std::string m_Document;
    std::string m_DocumentURL;
    std::map<std::string, std::string> m_Answers;
    std::vector<LinkArea> m_LinkAreas;
    std::map<std::string, PageFunction> m_PageFunctions;
    std::vector<Navigation> m_Navigations;
    std::vector<URLRequest> m_Loads;
    std::vector<std::string> m_Scripts;
    int m_Depth = 0;
    int m_PendingStarts = 0;
    WWW* m_Fetch = nullptr;
    double m_FetchStarted = 0;
    uint64_t m_FetchId = 0;
};

// The wheel turned over a point of root (y > 0 away from the player): a shown web view with a page there scrolls
// it, a notch at a time, as the system's views take their input before the game's view; true when one did.
constexpr float kWebViewWheelNotchPoints = 48;
bool WebViewTakesWheelAt(View& root, const Point& at, float notchesY);
// The frontmost shown web view with a page under a point of root, and the point in its own points; null: none.
WebView* ShownWebViewAt(View& root, const Point& at, Point* inView = nullptr);
// A link's href as a URL against the page's URL: absolute as written, "//host…" with the page's scheme, "/path"
// on the page's host, else beside the page's last path segment; empty for none ("", "#…", "javascript:…").
std::string ResolveLinkURL(const std::string& pageURL, const std::string& href);

// How loads end: fetched through the web request (the default) or played by tests.
enum class WebViewLoading : uint8_t { Fetch, Driven };
void SetWebViewLoading(WebViewLoading loading);
WebViewLoading GetWebViewLoading();
// The largest document kept from a fetch; a longer body is cut there.
constexpr size_t kMaxWebViewDocumentBytes = 4 << 20;

}  // namespace ios
