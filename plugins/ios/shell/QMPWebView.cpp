/*
 * Shows a web view over the game's root view and reports its loading and its page messages to a
 * named managed object. The C entry points work on a pointer that _QMPWebView_Initialize returns
 * and _QMPWebView_Destroy ends, while the allowed URLs, page script and message scheme are in one
 * QMPWebConfig shared by the views. loadUrl adds the default headers and starts a request;
 * ShouldStartLoad then lets it run, issues it anew, takes it as a page message or refuses it. The
 * start, finish and failure callbacks keep the flags that decide about header substitution,
 * zooming and what reload does.
 */
#include "plugins/ios/shell/QMPWebView.h"

#include <cstring>

#include "Classes/MorvaAppController.h"
#include "platform/ios/Application.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WebStorage.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/StringCategories.h"

namespace morva::plugins {

namespace {
std::string WebViewArg(const char* text) { return text != nullptr ? text : ""; }

bool WebStartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A missing key and an entry that is not a text, such as a list, both give no value.
std::optional<std::string> WebEntryText(const ios::PlistValue& dictionary, const char* key) {
    if (!dictionary.Has(key)) return std::nullopt;
    const ios::PlistValue& value = dictionary.Get(key);
    if (value.IsString()) return value.AsString();
    return std::nullopt;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t WebDaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. For 1970-01-01 y becomes 1969.
    y -= m <= 2;
    // Integer division rounds toward zero; taking 399 off a negative year first makes it round
    // down, so the year within the era stays 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0 and February as 11, and (153 * month + 2) / 5 is the number of days
    // before that month: 0 for March, 31 for April. January 1 gives 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4, the year in it 369 and the day in it 135080; 4 * 146097 +
    // 135080 is 719468, so the result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads a field of fixed width, with no sign or blank allowed. On failure out may hold part of the
// number, so it counts only when the answer is true.
bool WebReadDigits(const std::string& text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
}  // namespace

// Gives seconds since 1970-01-01 UTC, or none for any other layout: "Fri, 02 Jan 1970 00:01:00
// GMT" is 1 * 86400 + 60 = 86460. The day name has to be one of the seven, but whether it fits the
// date is not checked.
std::optional<double> ParseCookieExpiry(const std::string& text) {
    // "EEE',' dd MMM yyyy HH':'mm':'ss 'GMT'" in English: exactly 29 characters.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, which keeps the fixed positions used here and below inside the
    // text.
    if (text.size() != 29 || text.compare(3, 2, ", ") != 0 || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.compare(25, 4, " GMT") != 0)
        return std::nullopt;
    bool dayName = false;
    for (const char* day : kDays) dayName = dayName || text.compare(0, 3, day) == 0;
    // 0 stands for a name not found, which is why the months are counted from 1.
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (text.compare(8, 3, kMonths[i]) == 0) month = i + 1;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!dayName || month == 0 || !WebReadDigits(text, 5, 2, day) || !WebReadDigits(text, 12, 4, year) ||
        !WebReadDigits(text, 17, 2, hour) || !WebReadDigits(text, 20, 2, minute) || !WebReadDigits(text, 23, 2, second))
        return std::nullopt;
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table has 29 for February and a common year lowers it to 28: 2000 is a leap year, being
    // divisible by 400, and 1900 is not. Month is known to be 1 to 12 here, so the index is in
    // range.
    const int monthDays = month == 2 && !leap ? 28 : kMonthDays[month - 1];
    // Second 60 is let through for a leap second and yields the same number as second 0 of the
    // next minute.
    if (day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    const int64_t days = WebDaysFromCivil(year, unsigned(month), unsigned(day));
    // days has 64 bits, so the sum is computed in 64 bits and a late year such as 9999 does not
    // overflow.
    return double(days * 86400 + hour * 3600 + minute * 60 + second);
}

// --- QMPWebConfig ----------------------------------------------------------------------------------

QMPWebConfig& QMPWebConfig::sharedConfig() {
    static QMPWebConfig* s_Config = new QMPWebConfig();
    return *s_Config;
}

// Assigning over the object keeps its address, so references got from sharedConfig earlier remain
// valid.
void QMPWebConfig::resetForTests() { *this = QMPWebConfig(); }

void QMPWebConfig::setUserAgent(const std::string& userAgent, const std::string& prefix) {
    // The new part must begin with the prefix, because the prefix is how a later call finds and
    // removes it.
    if (prefix.empty() || userAgent.empty() || !WebStartsWith(userAgent, prefix)) return;
    // What a fresh web view sends now: the system's text, with any part appended before.
    ios::WebView probe{ios::Rect()};
    std::string system = probe.StringByEvaluatingJavaScript("navigator.userAgent");
    // Everything from the first prefix on is cut, so repeated calls replace the part and do not
    // pile up: with prefix " Game/", "Base Game/1" and a new " Game/2" become "Base Game/2".
    const size_t earlier = system.find(prefix);
    if (earlier != std::string::npos) system.erase(earlier);
    ios::DefaultsValue value;
    value.kind = ios::DefaultsKind::String;
    value.text = system + userAgent;
    ios::UserDefaults::Standard().RegisterDefault("UserAgent", value);
}

void QMPWebConfig::setPluginScript(const std::string& script, const std::string& scheme) {
    pluginScript = script;
    pluginScheme = scheme;
}

void QMPWebConfig::addAllowingUrl(const std::string& url) {
    if (!ios::ParseURL(url)) return;
    for (const std::string& entry : allowingUrl)
        if (entry == url) return;
    allowingUrl.push_back(url);
}

// The URL has to match one entry in scheme, host, port and path; an empty list allows nothing.
// ShouldStartLoad uses this both for pages to load and for the page a message comes from.
bool QMPWebConfig::isAllowedUrl(const std::string& url) const {
    const std::optional<ios::URLParts> target = ios::ParseURL(url);
    if (!target || !target->hasAuthority || target->hasUserInfo || target->host.empty()) return false;
    for (const std::string& entryText : allowingUrl) {
        const std::optional<ios::URLParts> entry = ios::ParseURL(entryText);
        if (!entry || !entry->hasAuthority || entry->hasUserInfo || entry->host.empty()) continue;
        if (entry->scheme != target->scheme || entry->LowerHost() != target->LowerHost() ||
            entry->EffectivePort() != target->EffectivePort())
            continue;
        const std::string& base = entry->path;
        // A URL with only a host means its root, so an empty path is compared as "/".
        const std::string path = target->path.empty() ? std::string("/") : target->path;
        // The entry's path must end at a whole segment: "/shop" admits "/shop" and "/shop/x" but
        // not "/shopping", whose next character is not "/". An entry path that is empty or "/"
        // admits every path of the host.
        if (!base.empty() && base != "/") {
            if (!WebStartsWith(path, base)) continue;
            if (path.size() != base.size() && base.back() != '/' && path[base.size()] != '/') continue;
        }
        // An entry with a query is also compared as text from its very beginning, so here the
        // letter case of the host counts too.
        if (entry->hasQuery && !WebStartsWith(url, entryText)) continue;
        return true;
    }
    return false;
}

void QMPWebConfig::setCookie(const std::optional<std::string>& value, const std::optional<std::string>& name,
                             const std::string& url, const std::optional<std::string>& expires) {
    const std::optional<ios::URLParts> origin = ios::ParseURL(url);
    std::optional<double> expiry;
    // An expiry that cannot be read leaves expiry without a value, the same as when none was
    // given; the cookie is still made.
    if (expires && !expires->empty()) expiry = ParseCookieExpiry(*expires);
    // Safe form: a cookie the game sets for a secure site travels over secure connections only.
    const bool secure = origin && origin->scheme == "https";
    // A missing value becomes an empty text, while a missing name becomes an empty name, for which
    // no cookie is made.
    const std::optional<ios::HTTPCookie> cookie =
        ios::MakeCookie(url, name.value_or(std::string()), value ? value : std::optional<std::string>(std::string()),
                        "/", expiry, secure);
    if (!cookie) {
        // Neither the value nor the URL is written: the value is often a session token.
        _QMPCore_Log(
            "QMPWebConfig: a cookie without a name, for a URL that does not parse or with text a cookie "
            "cannot hold was dropped");
        return;
    }
    ios::HTTPCookieStorage& storage = ios::HTTPCookieStorage::Shared();
    // The cookies already held for the URL are handed back together with the new one, which stands
    // last.
    std::vector<ios::HTTPCookie> cookies = storage.CookiesForURL(url);
    cookies.push_back(*cookie);
    storage.SetCookies(cookies, url, std::string());
}

// --- QMPWebView ------------------------------------------------------------------------------------

ios::View* QMPWebView::parentView() {
    auto* controller = static_cast<ios::ViewController*>(GetRootViewController());
    return controller != nullptr ? controller->GetView() : nullptr;
}

QMPWebView::QMPWebView(const std::string& name) {
    // Without a root view the page gets an empty frame and is not added to anything.
    ios::View* parent = parentView();
    SetFrame(parent != nullptr ? parent->Frame() : ios::Rect());
    SetAutoresizesSubviews(true);
    SetAutoresizingMask(18);
    receiverName = name;

    webView_ = std::make_unique<ios::WebView>(Frame());
    webView_->SetClearBackground(true);
    webView_->SetOpaque(false);
    webView_->SetDataDetectorTypes(0);
    // The web view and its scroll view now call back into this object, so the destructor has to
    // detach both.
    webView_->SetDelegate(this);
    webView_->SetAutoresizingMask(63);
    webView_->GetScrollView()->SetShowsHorizontalScrollIndicator(false);
    webView_->GetScrollView()->SetBounces(false);
    webView_->GetScrollView()->SetDelegate(this);
    AddSubview(webView_.get());

    spinner_ = std::make_unique<ios::ActivityIndicatorView>(2);
    spinner_->SetAutoresizingMask(45);
    spinner_->SetHidden(true);  // an indicator that is not animating is hidden
    // Added after the web view, so the spinner is drawn above the page.
    AddSubview(spinner_.get());

    if (parent != nullptr) parent->AddSubview(this);
    addNotificationObserver();

    // The cache is shared by the whole process: emptying it and setting both capacities to 0
    // affects every other user of it as well.
    ios::URLCache& cache = ios::URLCache::Shared();
    cache.RemoveAllCachedResponses();
    cache.SetDiskCapacity(0);
    cache.SetMemoryCapacity(0);
}

// The observers capture this and the two delegates point to it, so all are detached before the
// members go. After destroy the observer tokens are already 0 and the first call does nothing.
QMPWebView::~QMPWebView() {
    removeNotificationObserver();
    webView_->SetDelegate(nullptr);
    webView_->GetScrollView()->SetDelegate(nullptr);
}

// Scaling is off from the moment the keyboard is about to show until it has fully gone; meanwhile
// ViewForZooming offers no view.
void QMPWebView::addNotificationObserver() {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    keyboardObservers_[0] =
        center.AddObserver(ios::kKeyboardWillShowNotification,
                           [this](const ios::NotificationRecord&) { isWebContentScaleEnabled = false; });
    keyboardObservers_[1] = center.AddObserver(
        ios::kKeyboardDidHideNotification, [this](const ios::NotificationRecord&) { isWebContentScaleEnabled = true; });
}

void QMPWebView::removeNotificationObserver() {
    for (int& token : keyboardObservers_) {
        if (token != 0) ios::NotificationCenter::Default().RemoveObserver(token);
        // A cleared token marks the observer as removed, which lets destroy and the destructor
        // both call this.
        token = 0;
    }
}

void QMPWebView::loadUrl(const std::string& url) {
    // isFirstLoad stays true until a page has finished, so after a failed first load the newest
    // URL is the one kept for reload and for the start message.
    if (isFirstLoad) firstLoadUrl = url;
    ios::URLRequest request;
    request.url = url;
    request.cachePolicy = 1;
    request.timeoutInterval = 30;
    loadRequestWithDefaultHeaders(std::move(request));
}

void QMPWebView::loadRequestWithDefaultHeaders(ios::URLRequest request) {
    // The headers count only once they are a dictionary, and an entry that is a list is not sent.
    if (defaultRequestHeaders.IsDictionary()) {
        for (const auto& [name, value] : defaultRequestHeaders.Entries())
            if (value.IsString()) request.SetValueForHTTPHeaderField(value.AsString(), name);
    }
    // Must be cleared before LoadRequest: ShouldStartLoad sees this request too, and with the flag
    // set it would cancel and reissue it without end.
    isRequiredSubstituteRequest = false;
    webView_->LoadRequest(request);
}

// Until a page has finished there may be nothing for the web view to reload, so the remembered URL
// is requested afresh, with the default headers.
void QMPWebView::reload() {
    if (isFirstLoad)
        loadUrl(firstLoadUrl.value_or(std::string()));
    else
        webView_->Reload();
}

// Margins come in pixels and frames are in points. With a scale of 2 and a parent 400 points wide,
// left 100 and right 60 give x = 50 and a width of 400 - 160 / 2 = 320.
void QMPWebView::setMargins(int left, int top, int right, int bottom) {
    ios::View* parent = parentView();
    const ios::Rect bounds = parent != nullptr ? parent->Bounds() : Bounds();
    // Without a parent, or with a scale that is not positive, 1 is used, which keeps the division
    // below defined.
    const float scale = parent != nullptr && parent->ContentScaleFactor() > 0 ? parent->ContentScaleFactor() : 1.0f;
    const float f = 1.0f / scale;
    SetFrame(ios::MakeRect(float(left) * f, float(top) * f, bounds.size.width - float(left + right) * f,
                           bounds.size.height - float(top + bottom) * f));
    // The fitting scale depends on the web view's width, which a new frame may have changed.
    scaleToFitWebView();
}

void QMPWebView::setScaleToFit(bool scaleToFit) {
    // The flag is set first because both helpers check it and return when it does not suit them.
    isScaleToFit = scaleToFit;
    if (scaleToFit)
        scaleToFitWebView();
    else
        resetScaleWebView();
}

// Takes the view off the screen but frees nothing; deleting it is left to the caller.
void QMPWebView::destroy() {
    removeNotificationObserver();
    RemoveFromSuperview();
}

void QMPWebView::scaleToFitWebView() {
    if (!isScaleToFit) return;
    const float contentWidth = webView_->GetScrollView()->ContentSize().width;
    // Before a page has been laid out the content width can be 0, and dividing by it would give no
    // usable scale.
    if (contentWidth <= 0) return;
    // A page 640 wide in a view 320 wide is shown at 0.5; a page narrower than the view is
    // enlarged.
    setWebViewZoomScale(webView_->Frame().size.width / contentWidth);
}

void QMPWebView::resetScaleWebView() {
    if (isScaleToFit) return;
    setWebViewZoomScale(1);
}

void QMPWebView::setWebViewZoomScale(float scale) {
    // Between the start and the finish of a load the request is dropped; DidFinishLoad applies the
    // fit again afterwards.
    if (!isWebContentShowing) return;
    ios::ScrollView& scroll = *webView_->GetScrollView();
    const ios::Size before = scroll.ContentSize();
    // Equal minimum and maximum pin the zoom at this scale, so the user cannot pinch away from it.
    scroll.SetMinimumZoomScale(scale);
    scroll.SetMaximumZoomScale(scale);
    scroll.SetZoomScale(scale);
    const ios::Size after = scroll.ContentSize();
    // Zooming should at most multiply the content size by the scale; if either side comes out
    // larger, the earlier size is put back. With 640 before and a scale of 0.5, anything above 320
    // does so.
    if (after.width > before.width * scale || after.height > before.height * scale) scroll.SetContentSize(before);
}

void QMPWebView::showSpinner() {
    if (!spinnerVisibility) return;
    spinner_->SetFrame(ios::MakeRect(0, 0, 20, 20));  // sizeToFit: the gray indicator's size
    spinner_->StartAnimating();
    spinner_->SetHidden(false);
    const ios::Rect& frame = webView_->Frame();
    // Half of the indicator's 20 points is taken off to center it: a 320 by 480 view at the origin
    // puts it at (150, 230).
    spinner_->SetFrame(
        ios::MakeRect(frame.origin.x + frame.size.width / 2 - 10, frame.origin.y + frame.size.height / 2 - 10, 20, 20));
}

void QMPWebView::hideSpinner() {
    // A spinner switched off while it is turning is still stopped here; only one that is both
    // switched off and hidden is skipped.
    if (!spinnerVisibility && spinner_->IsHidden()) return;
    spinner_->StopAnimating();
    spinner_->SetHidden(true);
}

void QMPWebView::sendMessage(const std::string& method, const std::string& text) const {
    QueueSendMessage(receiverName.c_str(), method.c_str(), text.c_str());
}

// Finds the page a message comes from. A main-frame navigation names its own target as the main
// document, which says nothing about the sender, so then the page now loaded is taken.
std::string QMPWebView::messageOrigin(const ios::URLRequest& request) const {
    if (!request.mainDocumentURL.empty() && request.mainDocumentURL != request.url) return request.mainDocumentURL;
    return webView_->Request().url;
}

bool QMPWebView::ShouldStartLoad(ios::WebView&, const ios::URLRequest& request, int32_t navigationType) {
    const std::string& url = request.url;
    const QMPWebConfig& config = QMPWebConfig::sharedConfig();
    // Page messages are sorted out before the page rules, as their URL is no page to load; both
    // outcomes return false and the web view stays where it is. The test for an empty scheme
    // matters because every URL starts with an empty text.
    if (!config.pluginScheme.empty() && WebStartsWith(url, config.pluginScheme)) {
        // Safe form: only a page the game allows may talk to it.
        if (!config.isAllowedUrl(messageOrigin(request))) {
            _QMPCore_Log("QMPWebView: a page message from a page that is not allowed was refused");
            return false;
        }
        // What follows the scheme is the message: with the scheme "game:", "game:a%20b" reaches
        // the receiver as "a b".
        const std::string parameters = url.substr(config.pluginScheme.size());
        const std::optional<std::string> decoded = URIEncoding::stringByDecodingURIComponent(parameters);
        // A malformed escape: the text goes as the page wrote it.
        sendMessage("HandleReceiveMessage", decoded ? *decoded : parameters);
        return false;
    }
    if (config.isAllowedUrl(url)) {
        // The flag is false only for a request that loadRequestWithDefaultHeaders has just issued.
        // Any other navigation is cancelled and issued again as a copy, because it would lack the
        // default headers.
        if (!isRequiredSubstituteRequest) return true;
        ios::URLRequest copy = request;
        copy.cachePolicy = 1;
        loadRequestWithDefaultHeaders(std::move(copy));
        return false;
    }
    // Safe form: only a link the user followed in the page itself leaves for the system; scripts,
    // redirects and frames are refused quietly.
    const bool mainFrame = request.mainDocumentURL.empty() || request.mainDocumentURL == url;
    if (navigationType == ios::kNavigationLinkClicked && mainFrame) ios::OpenURLWithSystem(url);
    return false;
}

void QMPWebView::DidStartLoad(ios::WebView& view) {
    // On the first load there is no earlier page to ask for its location, so the requested URL is
    // used. The text is kept for DidFailLoad, which reports it.
    nowLoadingUrl = isFirstLoad ? firstLoadUrl
                                : std::optional<std::string>(view.StringByEvaluatingJavaScript("window.location.href"));
    isWebContentShowing = false;
    // From here on navigations come from the page itself and need the default headers put in.
    isRequiredSubstituteRequest = true;
    showSpinner();
    sendMessage("HandleStartLoad", nowLoadingUrl.value_or(std::string()));
}

void QMPWebView::DidFinishLoad(ios::WebView& view) {
    isFirstLoad = false;
    hideSpinner();
    nowLoadingUrl.reset();
    // Has to be set before scaleToFitWebView, since setWebViewZoomScale does nothing while no
    // content is showing.
    isWebContentShowing = true;
    isRequiredSubstituteRequest = true;
    scaleToFitWebView();
    const std::string& script = QMPWebConfig::sharedConfig().pluginScript;
    if (!script.empty()) view.StringByEvaluatingJavaScript(script);
    // The view runs no scripts, so the one thing the page script gives a page, its bridge's send (the text
    // URI-encoded after the scheme, set as the page's location), is given to the page's links here.
    if (!script.empty())
        view.SetPageFunction(kPageBridgeSend, [](ios::WebView& page, const std::string& text) {
            // The scheme is read when the page sends, not when the function is installed, so a
            // later setPluginScript takes effect. The lambda captures nothing and does not depend
            // on this view.
            const std::string& scheme = QMPWebConfig::sharedConfig().pluginScheme;
            if (scheme.empty()) return;
            ios::URLRequest message;
            // The kept characters are those that JavaScript's encodeURIComponent leaves alone
            // beyond the encoder's own set, so the text looks as a page script would have written
            // it.
            message.url = scheme + URIEncoding::stringByEncodingURIComponent(text, "!*'()");
            page.PageNavigates(message, ios::kNavigationOther);
        });
    // Sent last, when the script and the bridge are in place, so the game can count on both once
    // it hears of the success.
    sendMessage("HandleSuccessLoad", view.Request().url);
}

void QMPWebView::DidFailLoad(ios::WebView&, const ios::ErrorRecord& error) {
    hideSpinner();
    // Copied before the reset below, which would lose the URL to report.
    const std::string loading = nowLoadingUrl.value_or(std::string());
    nowLoadingUrl.reset();
    isRequiredSubstituteRequest = true;
    // An interrupted frame load is what WebKit reports when ShouldStartLoad turns a navigation
    // down, so it is not passed on as a failure.
    if (error.code != ios::kWebKitErrorFrameLoadInterrupted) sendMessage("HandleFailureLoad", loading);
}

// Returning null tells the scroll view that nothing can be zoomed; otherwise its first subview,
// the page content, is scaled.
ios::View* QMPWebView::ViewForZooming(ios::ScrollView& scrollView) {
    if (!isWebContentScaleEnabled || scrollView.Subviews().empty()) return nullptr;
    return scrollView.Subviews().front();
}

}  // namespace morva::plugins

// --- C entry points --------------------------------------------------------------------------------

using morva::plugins::QMPWebConfig;
using morva::plugins::QMPWebView;

namespace {
// The pointer must be one from _QMPWebView_Initialize that has not been destroyed. It was stored
// as a QMPWebView pointer and has to be cast back to exactly that type, not to a base class.
QMPWebView* WebViewOf(void* instance) { return static_cast<QMPWebView*>(instance); }
}  // namespace

extern "C" void _QMPWebConfig_SetUserAgent(const char* userAgent, const char* prefix) {
    QMPWebConfig::sharedConfig().setUserAgent(morva::plugins::WebViewArg(userAgent),
                                              morva::plugins::WebViewArg(prefix));
}

extern "C" void _QMPWebConfig_SetPluginScript(const char* js, const char* scheme) {
    QMPWebConfig::sharedConfig().setPluginScript(morva::plugins::WebViewArg(js), morva::plugins::WebViewArg(scheme));
}

extern "C" void _QMPWebConfig_AddAllowingUrl(const char* url) {
    QMPWebConfig::sharedConfig().addAllowingUrl(morva::plugins::WebViewArg(url));
}

// The cookie comes as a query string, such as "name=sid&value=a%3Db", which gives the name "sid"
// and the value "a=b". In setCookie the value stands before the name; both have the same type, so
// swapping them would still compile.
extern "C" void _QMPWebConfig_SetCookie(const char* url, const char* cookie) {
    const ios::PlistValue entries =
        morva::plugins::QueryString::dictionaryWithQueryString(morva::plugins::WebViewArg(cookie));
    QMPWebConfig::sharedConfig().setCookie(
        morva::plugins::WebEntryText(entries, "value"), morva::plugins::WebEntryText(entries, "name"),
        morva::plugins::WebViewArg(url), morva::plugins::WebEntryText(entries, "expires"));
}

extern "C" void _QMPWebConfig_EnableDebugging() { QMPWebConfig::sharedConfig().enableDebugging(); }

// The caller owns the view and has to end it with _QMPWebView_Destroy, even though the root view
// shows it.
extern "C" void* _QMPWebView_Initialize(const char* gameObjectName) {
    return new QMPWebView(morva::plugins::WebViewArg(gameObjectName));
}

extern "C" void _QMPWebView_LoadUrl(void* instance, const char* url) {
    WebViewOf(instance)->loadUrl(morva::plugins::WebViewArg(url));
}

extern "C" bool _QMPWebView_CanGoBack(void* instance) { return WebViewOf(instance)->canGoBack(); }
extern "C" bool _QMPWebView_CanGoForward(void* instance) { return WebViewOf(instance)->canGoForward(); }
extern "C" void _QMPWebView_GoBack(void* instance) { WebViewOf(instance)->goBack(); }
extern "C" void _QMPWebView_GoForward(void* instance) { WebViewOf(instance)->goForward(); }
extern "C" void _QMPWebView_Reload(void* instance) { WebViewOf(instance)->reload(); }

extern "C" void _QMPWebView_EvaluateJs(void* instance, const char* js) {
    WebViewOf(instance)->evaluateJs(morva::plugins::WebViewArg(js));
}

extern "C" void _QMPWebView_SetSpinnerVisibility(void* instance, bool visibility) {
    WebViewOf(instance)->setSpinnerVisibility(visibility);
}

extern "C" void _QMPWebView_SetMargins(void* instance, int left, int top, int right, int bottom) {
    WebViewOf(instance)->setMargins(left, top, right, bottom);
}

extern "C" void _QMPWebView_SetVisibility(void* instance, bool visibility) {
    WebViewOf(instance)->setVisibility(visibility);
}

extern "C" void _QMPWebView_SetScaleToFit(void* instance, bool scaleToFit) {
    WebViewOf(instance)->setScaleToFit(scaleToFit);
}

// "X-A=1&X-B=2" makes two headers. A name ending in "[]" makes a list, which
// loadRequestWithDefaultHeaders leaves out.
extern "C" void _QMPWebView_SetDefaultHeaders(void* instance, const char* headers) {
    WebViewOf(instance)->setDefaultHeaders(
        morva::plugins::QueryString::dictionaryWithQueryString(morva::plugins::WebViewArg(headers)));
}

// The view leaves its parent before it is deleted, so the parent keeps no pointer to freed memory.
// The instance must not be used after this call.
extern "C" void _QMPWebView_Destroy(void* instance) {
    QMPWebView* view = WebViewOf(instance);
    view->destroy();
    delete view;
}
