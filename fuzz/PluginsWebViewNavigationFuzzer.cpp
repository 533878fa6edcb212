// Navigations through the native web view's policy: the first byte gives the navigation type (bits 0-2),
// whether it comes from a frame (bit 3: the line after the URL is its main document) and whether the
// page has loaded before (bit 4); the rest is the URL. An allowed URL must be a URL of an allowed site
// (the same host, no user info); a page message goes out only from an allowed page, as the text after
// the scheme decoded (or as written when it does not decode); only links leave for the system, and only
// as accepted URLs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/WebView.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/StringCategories.h"
#include "plugins/ios/shell/QMPWebView.h"

namespace {
void QuietNavigationLog(const char*) {}

void SetUpNavigationWorld() {
    static const bool ready = [] {
        morva::plugins::SetDeviceLogWriter(&QuietNavigationLog);
        ios::SetWebViewLoading(ios::WebViewLoading::Driven);
        morva::plugins::QMPWebConfig& config = morva::plugins::QMPWebConfig::sharedConfig();
        config.addAllowingUrl("https://news.example.com");
        config.addAllowingUrl("https://help.example.com/docs/");
        config.addAllowingUrl("http://old.example.com:8080/a?b");
        config.setPluginScript("", "morva://com/");
        return true;
    }();
    (void)ready;
}

std::vector<SendMessageRecord> TakeNavigationMessages() {
    SendMessageQueue& queue = GetSendMessageQueue();
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    std::vector<SendMessageRecord> records;
    for (size_t i = 0; i < queue.Count(); ++i) records.push_back(queue.CopyAt(i));
    queue.Clear();
    return records;
}

bool IsAllowedHost(const std::string& host) {
    return host == "news.example.com" || host == "help.example.com" || host == "old.example.com";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    SetUpNavigationWorld();
    if (size < 1) return 0;
    const morva::plugins::QMPWebConfig& config = morva::plugins::QMPWebConfig::sharedConfig();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t newline = text.find('\n');
    ios::URLRequest request;
    request.url = text.substr(0, newline);
    if ((data[0] & 8) != 0 && newline != std::string::npos) request.mainDocumentURL = text.substr(newline + 1);

    if (config.isAllowedUrl(request.url)) {
        const std::optional<ios::URLParts> parts = ios::ParseURL(request.url);
        if (!parts || parts->hasUserInfo || !IsAllowedHost(parts->LowerHost())) __builtin_trap();
    }

    auto* view = static_cast<morva::plugins::QMPWebView*>(_QMPWebView_Initialize("Fuzz"));
    ios::WebView& page = *view->webView();
    if (data[0] & 16) {
        _QMPWebView_LoadUrl(view, "https://news.example.com/index");
        page.FinishLoad("");
    }
    TakeNavigationMessages();
    ios::TakeOpenedURLs();
    const bool allowed = page.PageNavigates(request, int32_t(data[0] & 7));
    for (const SendMessageRecord& record : TakeNavigationMessages()) {
        if (record.methodName == "HandleReceiveMessage") {
            if (request.url.rfind(config.pluginScheme, 0) != 0 || allowed) __builtin_trap();
            const std::string rest = request.url.substr(config.pluginScheme.size());
            const std::optional<std::string> decoded = morva::plugins::URIEncoding::stringByDecodingURIComponent(rest);
            // The queue carries texts up to a NUL byte.
            const std::string expected = decoded ? *decoded : rest;
            if (record.message != expected.substr(0, expected.find('\0'))) __builtin_trap();
            const std::string origin = request.mainDocumentURL.empty() || request.mainDocumentURL == request.url
                                           ? std::string((data[0] & 16) ? "https://news.example.com/index" : "")
                                           : request.mainDocumentURL;
            if (!config.isAllowedUrl(origin)) __builtin_trap();
        }
    }
    for (const std::string& opened : ios::TakeOpenedURLs()) {
        if (opened != request.url || (data[0] & 7) != ios::kNavigationLinkClicked) __builtin_trap();
    }
    _QMPWebView_Destroy(view);
    return 0;
}
