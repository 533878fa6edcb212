#pragma once
// What the web view keeps for the whole process: the shared cookie storage, the shared URL cache and the
// user agent its requests carry. Cookies live in memory for the run (nothing is written to disk); the
// URL cache keeps no responses, only its capacities and how often it was emptied. The user agent is the
// user default "UserAgent" when one is set or registered, else the system's. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ios {

struct HTTPCookie {
    std::string name;
    std::string value;
    std::string domain;  // the host it was set for, lower case
    std::string path = "/";
    bool secure = false;      // sent over https only
    bool sessionOnly = true;  // no expiry: gone when the application ends
    double expires = 0;       // seconds since 1970 (UTC) unless session only
};

// cookieWithProperties: for an origin URL: none without a name, without a value or without a URL that
// names a host, and none when the name, value or path holds a control character or ";" (or the name an
// "="), which would break the request's "Cookie" header apart. The domain is the URL's host and the path
// defaults to "/".
std::optional<HTTPCookie> MakeCookie(const std::string& originURL, const std::string& name,
                                     const std::optional<std::string>& value, const std::string& path,
                                     const std::optional<double>& expires, bool secure);

class HTTPCookieStorage {
  public:
    static HTTPCookieStorage& Shared();
    // setCookies:forURL:mainDocumentURL:: each cookie replaces a stored one of the same name, domain and
    // path; an expired one removes it.
    void SetCookies(const std::vector<HTTPCookie>& cookies, const std::string& url, const std::string& mainDocumentURL);
    // The cookies a request for the URL carries: the host is the cookie's domain or below it, the path
    // starts with the cookie's path, secure cookies over https only, nothing expired.
    std::vector<HTTPCookie> CookiesForURL(const std::string& url) const;
    // The "Cookie" header text of those ("a=1; b=2"), empty when there are none.
    std::string CookieHeaderForURL(const std::string& url) const;
    const std::vector<HTTPCookie>& AllCookies() const { return m_Cookies; }
    void Reset() { m_Cookies.clear(); }

  private:
    std::vector<HTTPCookie> m_Cookies;
};

class URLCache {
  public:
    static URLCache& Shared();
    void RemoveAllCachedResponses() { ++m_Emptied; }
    void SetDiskCapacity(uint64_t bytes) { m_Disk = bytes; }
    void SetMemoryCapacity(uint64_t bytes) { m_Memory = bytes; }
    uint64_t DiskCapacity() const { return m_Disk; }
    uint64_t MemoryCapacity() const { return m_Memory; }
    int EmptiedCount() const { return m_Emptied; }
    void Reset() { *this = URLCache(); }

  private:
    uint64_t m_Disk = 20 << 20;
    uint64_t m_Memory = 4 << 20;
    int m_Emptied = 0;
};

// The web view's own user agent for this system version ("Mozilla/5.0 (iPhone; CPU iPhone OS 8_1 like Mac
// OS X) AppleWebKit/… Mobile/…").
std::string SystemWebUserAgent();
// What web views send and their pages read as navigator.userAgent: the "UserAgent" user default, else the
// system's.
std::string WebViewUserAgent();

// The cookie storage emptied, the URL cache back to its capacities.
void ResetWebStorageForTests();

}  // namespace ios
