/*
 * Keeps cookies in one in-memory list and works out the user agent, both of which the web view
 * puts on its requests. MakeCookie turns checked parts into a cookie, SetCookies files it by name,
 * domain and path, and CookiesForURL filters the list by expiry, host, path and scheme.
 * CookieHeaderForURL joins what passes. The web view's user agent comes from a user default when
 * that holds text.
 */
#include "platform/ios/WebStorage.h"

#include <chrono>

#include "platform/ios/DeviceInfo.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/UserDefaults.h"

namespace ios {

namespace {
// The wall clock, since a cookie's expiry counts from 1970.
double WallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A session cookie never expires here, whatever its expires field holds; an expiry equal to now
// already counts as past.
bool IsCookieExpired(const HTTPCookie& cookie, double now) { return !cookie.sessionOnly && cookie.expires <= now; }

// The host is the cookie's domain or a name below it ("a.example.com" under "example.com").
bool DomainMatches(const std::string& host, const std::string& domain) {
    if (domain.empty()) return false;
    const std::string bare = domain[0] == '.' ? domain.substr(1) : domain;
    if (host == bare) return true;
    // The character before the match must be a dot: "badexample.com" ends with "example.com" but
    // has a "d" there. The size test keeps that index in range.
    return host.size() > bare.size() && host.compare(host.size() - bare.size(), bare.size(), bare) == 0 &&
           host[host.size() - bare.size() - 1] == '.';
}

// The request path starts with the cookie's path, ending at a "/" or the end.
bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    const std::string path = requestPath.empty() ? std::string("/") : requestPath;
    if (path.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    // A cookie path "/shop" takes "/shop" and "/shop/cart" but not "/shopping", whose next
    // character is "p".
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}
// Texts that would break the "Cookie" header apart: control characters and the separator ";".
bool IsCookieText(const std::string& text) {
    // Unsigned, so UTF-8 bytes from 0x80 up are not read as negative and refused as control
    // characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f || c == ';') return false;
    return true;
}
}  // namespace

std::optional<HTTPCookie> MakeCookie(const std::string& originURL, const std::string& name,
                                     const std::optional<std::string>& value, const std::string& path,
                                     const std::optional<double>& expires, bool secure) {
    const std::optional<URLParts> url = ParseURL(originURL);
    if (!url || url->host.empty() || name.empty() || !value) return std::nullopt;
    if (!IsCookieText(name) || name.find('=') != std::string::npos || !IsCookieText(*value) || !IsCookieText(path))
        return std::nullopt;
    HTTPCookie cookie;
    cookie.name = name;
    cookie.value = *value;
    // DomainMatches compares bytes, so both this and the request's host are lowered.
    cookie.domain = url->LowerHost();
    cookie.path = path.empty() ? std::string("/") : path;
    cookie.secure = secure;
    if (expires) {
        cookie.sessionOnly = false;
        cookie.expires = *expires;
    }
    return cookie;
}

HTTPCookieStorage& HTTPCookieStorage::Shared() {
    // Never freed, so it stays usable while other statics are destroyed at exit.
    static HTTPCookieStorage* s_Storage = new HTTPCookieStorage();
    return *s_Storage;
}

void HTTPCookieStorage::SetCookies(const std::vector<HTTPCookie>& cookies, const std::string&, const std::string&) {
    const double now = WallClockSeconds();
    for (const HTTPCookie& cookie : cookies) {
        // The index stands still after an erase, because the next cookie has moved into that
        // place.
        for (size_t i = 0; i < m_Cookies.size();) {
            const HTTPCookie& old = m_Cookies[i];
            if (old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path)
                m_Cookies.erase(m_Cookies.begin() + long(i));
            else
                ++i;
        }
        // The old cookie is already gone here, so passing an expired one works as a deletion; a
        // live one goes to the end of the list.
        if (!IsCookieExpired(cookie, now)) m_Cookies.push_back(cookie);
    }
}

std::vector<HTTPCookie> HTTPCookieStorage::CookiesForURL(const std::string& url) const {
    std::vector<HTTPCookie> found;
    const std::optional<URLParts> parts = ParseURL(url);
    if (!parts || parts->host.empty()) return found;
    const std::string host = parts->LowerHost();
    const double now = WallClockSeconds();
    for (const HTTPCookie& cookie : m_Cookies) {
        if (IsCookieExpired(cookie, now) || !DomainMatches(host, cookie.domain) ||
            !PathMatches(parts->path, cookie.path))
            continue;
        if (cookie.secure && parts->scheme != "https") continue;
        found.push_back(cookie);
    }
    return found;
}

std::string HTTPCookieStorage::CookieHeaderForURL(const std::string& url) const {
    std::string header;
    for (const HTTPCookie& cookie : CookiesForURL(url)) {
        if (!header.empty()) header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

URLCache& URLCache::Shared() {
    static URLCache* s_Cache = new URLCache();
    return *s_Cache;
}

std::string SystemWebUserAgent() {
    std::string version = SystemVersion();
    // The user agent writes the version with underscores: 8.1 becomes 8_1.
    for (char& c : version)
        if (c == '.') c = '_';
    return "Mozilla/5.0 (iPhone; CPU iPhone OS " + version +
           " like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Mobile/12B411";
}

std::string WebViewUserAgent() {
    const std::optional<DefaultsValue> set = UserDefaults::Standard().ValueForKey("UserAgent");
    if (set && set->kind == DefaultsKind::String && !set->text.empty()) return set->text;
    return SystemWebUserAgent();
}

void ResetWebStorageForTests() {
    HTTPCookieStorage::Shared().Reset();
    URLCache::Shared().Reset();
}

}  // namespace ios
