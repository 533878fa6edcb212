#pragma once
// The native web view plug-in: the process-wide configuration (user agent, plug-in scheme and page
// script, the URLs that may load inside the view, cookies) and the view laid over the game, which decides
// for every navigation whether it loads, goes to the game as a page message or, when the user followed a
// link, leaves for the system, and reports its loads to a managed receiver through the shell's queued
// messages ("HandleStartLoad", "HandleSuccessLoad", "HandleFailureLoad", "HandleReceiveMessage"). Written
// over the web view stand-in (platform/ios/WebView.h). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"
#include "platform/ios/Views.h"
#include "platform/ios/WebView.h"

// Texts are zero-terminated UTF-8, null taken as empty; booleans are one byte; `instance` is the handle
// _QMPWebView_Initialize returned.
extern "C" {
void _QMPWebConfig_SetUserAgent(const char* userAgent, const char* prefix);
void _QMPWebConfig_SetPluginScript(const char* js, const char* scheme);
void _QMPWebConfig_AddAllowingUrl(const char* url);
// cookie: "name=…&value=…[&expires=…]", escaped as a query text.
void _QMPWebConfig_SetCookie(const char* url, const char* cookie);
void _QMPWebConfig_EnableDebugging();
void* _QMPWebView_Initialize(const char* gameObjectName);
void _QMPWebView_LoadUrl(void* instance, const char* url);
bool _QMPWebView_CanGoBack(void* instance);
bool _QMPWebView_CanGoForward(void* instance);
void _QMPWebView_GoBack(void* instance);
void _QMPWebView_GoForward(void* instance);
void _QMPWebView_Reload(void* instance);
void _QMPWebView_EvaluateJs(void* instance, const char* js);
void _QMPWebView_SetSpinnerVisibility(void* instance, bool visibility);
void _QMPWebView_SetMargins(void* instance, int left, int top, int right, int bottom);
void _QMPWebView_SetVisibility(void* instance, bool visibility);
void _QMPWebView_SetScaleToFit(void* instance, bool scaleToFit);
// headers: "name=value&…", escaped as a query text.
void _QMPWebView_SetDefaultHeaders(void* instance, const char* headers);
// Takes the view off the screen and releases it; the handle is not used afterwards.
void _QMPWebView_Destroy(void* instance);
}

namespace morva::plugins {

// The page script's bridge function, as a page's link calls it ("window.morva.send('command=close')").
constexpr const char* kPageBridgeSend = "window.morva.send";

class QMPWebConfig {
  public:
    static QMPWebConfig& sharedConfig();

    // Appends userAgent to the system's user agent for every later web request of the process, cutting an
    // earlier appended part found by its prefix; nothing unless both are non-empty and userAgent begins
    // with prefix.
    void setUserAgent(const std::string& userAgent, const std::string& prefix);
    void setPluginScript(const std::string& script, const std::string& scheme);
    // Kept once, in the order added, when it is a URL.
    void addAllowingUrl(const std::string& url);
    // Whether the URL may load inside the view. Entries and the URL are compared as URLs, not as texts:
    // the same scheme and port, the same host ignoring case, no user info in the URL, and the URL's path
    // under the entry's, the entry's path ending at a "/" of the URL's (an entry with a query also
    // requires the URL's text to begin with the entry's). An entry that is a prefix of another host
    // ("https://news.example.com" against "https://news.example.com.evil.net/") or that a URL names as
    // user info ("https://news.example.com@evil.net/") admits nothing there.
    bool isAllowedUrl(const std::string& url) const;
    // A cookie with path "/" for the URL, secure when the URL is https. A cookie without a name, for a URL
    // that does not parse, or with text a cookie cannot hold is dropped and logged; an expiry that does not
    // read as an RFC 1123 date ("Mon, 01 Jun 2015 12:00:00 GMT") makes a session cookie.
    void setCookie(const std::optional<std::string>& value, const std::optional<std::string>& name,
                   const std::string& url, const std::optional<std::string>& expires);
    void enableDebugging() { isDebug = true; }

    bool isDebug = false;
    std::string pluginScript;
    std::string pluginScheme;
    std::vector<std::string> allowingUrl;

    void resetForTests();
};

// Seconds since 1970 of an RFC 1123 date in GMT ("Mon, 01 Jun 2015 12:00:00 GMT"); none for another text.
std::optional<double> ParseCookieExpiry(const std::string& text);

class QMPWebView : public ios::View, public ios::WebViewDelegate, public ios::ScrollViewDelegate {
  public:
    explicit QMPWebView(const std::string& receiverName);  // initWithReceiverName:
    ~QMPWebView() override;

    void loadUrl(const std::string& url);
    void loadRequestWithDefaultHeaders(ios::URLRequest request);
    bool canGoBack() const { return webView_->CanGoBack(); }
    bool canGoForward() const { return webView_->CanGoForward(); }
    void goBack() { webView_->GoBack(); }
    void goForward() { webView_->GoForward(); }
    void reload();
    void evaluateJs(const std::string& script) { webView_->StringByEvaluatingJavaScript(script); }
    void setSpinnerVisibility(bool visible) { spinnerVisibility = visible; }
    void setMargins(int left, int top, int right, int bottom);
    void setVisibility(bool visible) { SetHidden(!visible); }
    void setScaleToFit(bool scaleToFit);
    void setDefaultHeaders(const ios::PlistValue& headers) { defaultRequestHeaders = headers; }
    // Stops the keyboard observation and takes the view off its parent.
    void destroy();

    // The root view controller's view, where the view is placed; null when there is none.
    static ios::View* parentView();

    void scaleToFitWebView();
    void resetScaleWebView();
    void setWebViewZoomScale(float scale);
    void showSpinner();
    void hideSpinner();
    void sendMessage(const std::string& method, const std::string& text) const;

    // UIWebViewDelegate and UIScrollViewDelegate.
    bool ShouldStartLoad(ios::WebView& view, const ios::URLRequest& request, int32_t navigationType) override;
    void DidStartLoad(ios::WebView& view) override;
    void DidFinishLoad(ios::WebView& view) override;
    void DidFailLoad(ios::WebView& view, const ios::ErrorRecord& error) override;
    ios::View* ViewForZooming(ios::ScrollView& scrollView) override;

    bool spinnerVisibility = false;
    bool isFirstLoad = true;
    bool isScaleToFit = false;
    bool isWebContentShowing = false;
    bool isWebContentScaleEnabled = true;
    bool isRequiredSubstituteRequest = false;
    std::optional<std::string> firstLoadUrl;
    std::optional<std::string> nowLoadingUrl;
    std::string receiverName;
    ios::PlistValue defaultRequestHeaders;  // null: none

    ios::WebView* webView() const { return webView_.get(); }
    ios::ActivityIndicatorView* spinner() const { return spinner_.get(); }

  private:
    void addNotificationObserver();
    void removeNotificationObserver();
    // The page a message navigation comes from: for a frame, the main document; for the main frame, the
    // page shown.
    std::string messageOrigin(const ios::URLRequest& request) const;

    std::unique_ptr<ios::WebView> webView_;
    std::unique_ptr<ios::ActivityIndicatorView> spinner_;
    int keyboardObservers_[2] = {0, 0};
};

}  // namespace morva::plugins
