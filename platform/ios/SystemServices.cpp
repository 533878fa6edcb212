/*
 * Answers the engine's questions about its surroundings: folders, openable URLs, network reach,
 * versions, capture permission and the web view's state. Most answers come from an override set by
 * the shell or a test, with the environment or the system as fallback. The state lives in
 * function-local statics; folder overrides and URL data share one mutex, the reach cache has its
 * own, and the capture and storyboard state is used without a lock. Opening a URL passes a scheme
 * check, is recorded, and only then reaches the installed handler.
 */
#include "platform/ios/SystemServices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Player/Player.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"

namespace ios {
namespace {

// The mutex guards every other member, and also the library folder override kept further down. An
// empty folder text means that no override is set.
struct Services {
    std::mutex mutex;
    std::string documents;
    std::string caches;
    std::string bundle;
    OpenURLHandler handler = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> installedSchemes;  // lower case
};

Services& ServicesState() {
    static Services services;
    return services;
}

// A value of 0 to 2 overrides the interface check; -1 leaves the answer to the cached reading. It
// is atomic because it is read before the cache's lock is taken.
std::atomic<int32_t> s_ReachState{-1};

// The size test keeps the root folder: "/data//" becomes "/data", but "///" becomes "/" and not an
// empty text, which the setters would store as "no override".
std::string StripTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool HasScheme(const std::string& url, const char* scheme) {
    size_t i = 0;
    for (; scheme[i] != '\0'; ++i) {
        if (i >= url.size()) return false;
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return url.compare(i, 3, "://") == 0 && url.size() > i + 3;
}

// A mail address has no "//": "mailto:" and something after it.
bool IsMailUrl(const std::string& url) {
    static const char kMailto[] = "mailto:";
    // The size of the array counts its terminating zero, so the prefix is 7 characters long and a
    // bare "mailto:" is turned down.
    if (url.size() <= sizeof(kMailto) - 1) return false;
    for (size_t i = 0; i + 1 < sizeof(kMailto); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kMailto[i]) return false;
    }
    return true;
}

}  // namespace

// The override wins, then a non-empty MORVA_DOCUMENTS, then "Documents" below HOME, or below
// "/tmp" when HOME is unset or empty. With HOME as "/home/u/" the answer is "/home/u/Documents".
// The environment is read on each such call, and the folder is not created here.
std::string DocumentsFolder() {
    {
        std::lock_guard<std::mutex> lock(ServicesState().mutex);
        if (!ServicesState().documents.empty()) return ServicesState().documents;
    }
    if (const char* env = std::getenv("MORVA_DOCUMENTS"); env != nullptr && env[0] != '\0')
        return StripTrailingSlashes(env);
    const char* home = std::getenv("HOME");
    return StripTrailingSlashes(std::string(home != nullptr && home[0] != '\0' ? home : "/tmp")) + "/Documents";
}

// An empty text removes the override, so the next query falls back to the environment.
void SetDocumentsFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    ServicesState().documents = folder.empty() ? folder : StripTrailingSlashes(folder);
}

// Same order of sources as for the documents folder, with its own variable and a hidden folder
// below HOME as the last choice.
std::string CachesFolder() {
    {
        std::lock_guard<std::mutex> lock(ServicesState().mutex);
        if (!ServicesState().caches.empty()) return ServicesState().caches;
    }
    if (const char* env = std::getenv("MORVA_CACHES"); env != nullptr && env[0] != '\0')
        return StripTrailingSlashes(env);
    const char* home = std::getenv("HOME");
    return StripTrailingSlashes(std::string(home != nullptr && home[0] != '\0' ? home : "/tmp")) + "/.cache/morva";
}

void SetCachesFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    ServicesState().caches = folder.empty() ? folder : StripTrailingSlashes(folder);
}

std::string BundleFolder() {
    {
        std::lock_guard<std::mutex> lock(ServicesState().mutex);
        if (!ServicesState().bundle.empty()) return ServicesState().bundle;
    }
    // Without an override the bundle is the folder of the running program: "/opt/game/run" gives
    // "/opt/game". When the link cannot be read the current folder stands in.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return ".";
    // readlink writes no terminating zero, so the text must be built from the returned length.
    std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : program.substr(0, slash);
}

void SetBundleFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    ServicesState().bundle = folder.empty() ? folder : StripTrailingSlashes(folder);
}

// Joins a relative name to a folder, and leaves the output empty whenever it returns false.
// Absolute names, names with a ".." component and names holding a zero byte are refused; the last
// would be cut short by calls that take C strings. Only whole components count: "a/../b" is
// refused, "a..b/c" is accepted.
bool JoinBelowFolder(const std::string& folder, const std::string& name, std::string& out) {
    out.clear();
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    // The bound includes the size itself, so the empty piece after a trailing slash is visited
    // too; the last piece sets start to size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    if (name.find('\0') != std::string::npos) return false;
    std::string base = StripTrailingSlashes(folder);
    // The root already ends in a slash, so it gets no second one.
    out = base == "/" ? "/" + name : base + "/" + name;
    return true;
}

bool OpenURLWithSystem(const std::string& url) {
    bool plain = true;
    // The bytes must be taken as unsigned: as negative chars, the bytes of UTF-8 text would fall
    // below 0x20 and be refused along with blanks and control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) plain = false;
    // Web addresses, the two other applications the invitation plug-in hands links to on purpose (the
    // App Store's pages and the LINE messenger), and the mail composer of the support mail.
    const bool known = HasScheme(url, "http") || HasScheme(url, "https") || HasScheme(url, "itms-apps") ||
                       HasScheme(url, "line") || IsMailUrl(url);
    if (!plain || !known) {
        ErrorString("OpenURL refused: only http, https, itms-apps, line and mailto addresses can be opened: " + url);
        return false;
    }
    // The handler is copied under the lock and called after its release, so it may itself call
    // functions that take this mutex, such as TakeOpenedURLs, without a deadlock. The URL is
    // recorded even when no handler is installed, and true then still means accepted.
    OpenURLHandler handler;
    {
        std::lock_guard<std::mutex> lock(ServicesState().mutex);
        ServicesState().opened.push_back(url);
        handler = ServicesState().handler;
    }
    if (handler != nullptr) handler(url);
    return true;
}

namespace {
// The scheme before the first ":", lower-cased; empty when the text does not start with one.
std::string UrlSchemeOf(const std::string& url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (scheme.empty() || !other)) return std::string();
        scheme += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return std::string();
}
}  // namespace

// Asks a different question from OpenURLWithSystem, with a list of its own: apart from http and
// https, a scheme counts only when it was set as installed, so "mailto:" may be openable there and
// still be denied here.
bool CanOpenURL(const std::string& url) {
    const std::string scheme = UrlSchemeOf(url);
    if (scheme.empty()) return false;
    if (scheme == "http" || scheme == "https") return true;
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    const std::vector<std::string>& installed = ServicesState().installedSchemes;
    return std::find(installed.begin(), installed.end(), scheme) != installed.end();
}

void SetInstalledURLSchemes(const std::vector<std::string>& schemes) {
    std::vector<std::string> lowered;
    for (const std::string& scheme : schemes) lowered.push_back(UrlSchemeOf(scheme + ":"));
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    ServicesState().installedSchemes = std::move(lowered);
}

void SetOpenURLHandler(OpenURLHandler handler) {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    ServicesState().handler = handler;
}

// Hands over the recorded URLs in the order they were opened and leaves the record empty, so each
// one is reported once.
std::vector<std::string> TakeOpenedURLs() {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    std::vector<std::string> urls;
    urls.swap(ServicesState().opened);
    return urls;
}

namespace {

// Gives 2 as soon as one interface with an address is up, running and not loopback, and otherwise
// 0. A failed system call also gives 0, the same answer as having no such interface.
int32_t ReadNetworkInterfaces() {
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return 0;
    int32_t state = 0;
    for (struct ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0) {
            state = 2;
            break;
        }
    }
    ::freeifaddrs(list);
    return state;
}

// The interface check is a netlink exchange and a list the system allocates, and the chat asks for the
// answer every frame: the answer is read again once it is a second old on the engine's clock.
constexpr double kReachStateLifetime = 1.0;

// Kept apart from the other services' mutex, so a slow interface check does not hold up folder or
// URL queries.
struct ReachCache {
    std::mutex mutex;
    NetworkInterfaceReader reader = &ReadNetworkInterfaces;
    bool known = false;
    double readAt = 0.0;
    int32_t state = 0;
};
ReachCache& Reach() {
    static ReachCache* s_Cache = new ReachCache();
    return *s_Cache;
}

}  // namespace

// The override is tested first and skips the cache. Otherwise a reading taken at 5.0 seconds
// serves a call at 5.9, and a call at 6.0 reads again. The reader runs with the cache's lock held,
// so it must not call this function or the two setters below.
int32_t NetworkReachState() {
    const int32_t set = s_ReachState.load();
    if (set >= 0) return set;
    ReachCache& cache = Reach();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const double now = ::GetTimeSinceStartup();
    // A clock installed since starts its time again: an answer from "the future" is read again too.
    if (!cache.known || now < cache.readAt || now - cache.readAt >= kReachStateLifetime) {
        cache.state = cache.reader();
        cache.readAt = now;
        cache.known = true;
    }
    return cache.state;
}

void SetNetworkReachState(int32_t state) {
    // Any negative value clears the override and values above 2 are cut to 2: -7 is stored as -1,
    // 5 as 2.
    s_ReachState.store(state < 0 ? -1 : (state > 2 ? 2 : state));
    std::lock_guard<std::mutex> lock(Reach().mutex);
    // Dropping the cached answer makes the first query after the override is cleared ask the
    // reader again, even within the same second.
    Reach().known = false;
}

void SetNetworkInterfaceReader(NetworkInterfaceReader reader) {
    std::lock_guard<std::mutex> lock(Reach().mutex);
    // A null reader brings back the system's interface check, so the cache always has something to
    // call.
    Reach().reader = reader != nullptr ? reader : &ReadNetworkInterfaces;
    Reach().known = false;
}

// --- Library folder, time, versions -----------------------------------------------------------------

namespace {
// Guarded by the mutex of ServicesState, though it is not a member there; callers must hold that
// lock while they use the reference.
std::string& LibraryFolderOverride() {
    static std::string* s_Folder = new std::string();
    return *s_Folder;
}
}  // namespace

std::string LibraryFolder() {
    {
        std::lock_guard<std::mutex> lock(ServicesState().mutex);
        if (!LibraryFolderOverride().empty()) return LibraryFolderOverride();
    }
    if (const char* env = std::getenv("MORVA_LIBRARY"); env != nullptr && env[0] != '\0')
        return StripTrailingSlashes(env);
    const char* home = std::getenv("HOME");
    return StripTrailingSlashes(std::string(home != nullptr && home[0] != '\0' ? home : "/tmp")) +
           "/.local/share/morva";
}

void SetLibraryFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(ServicesState().mutex);
    LibraryFolderOverride() = folder.empty() ? folder : StripTrailingSlashes(folder);
}

// The tick length is an optional extra output. The returned time comes straight from the engine's
// clock and is not scaled by it.
double TimeSinceStartup(double* secondsPerTick) {
    if (secondsPerTick != nullptr) *secondsPerTick = 1e-9;
    return ::GetTimeSinceStartup();
}

bool IsIOSVersionInRange(const char* minVersion, const char* maxVersion) {
    const char* version = SystemVersion().c_str();
    // The range is half open: the lower version belongs to it and the upper does not, so
    // neighbouring ranges that share a bound never both match.
    return CompareVersionTexts(version, minVersion) >= 0 && CompareVersionTexts(version, maxVersion) < 0;
}

namespace {
struct StoryboardNameCache {
    bool read = false;
    bool present = false;
    std::string name;
};
StoryboardNameCache& GetStoryboardNameCache() {
    static StoryboardNameCache* s_Cache = new StoryboardNameCache();
    return *s_Cache;
}
}  // namespace

// The property list is asked once, and a missing entry is remembered as well. Null means the entry
// is absent or not a string, while an empty string entry gives an empty text. The pointer refers
// to the cached name, so it must not be used after the test reset below.
const char* LaunchStoryboardName() {
    StoryboardNameCache& cache = GetStoryboardNameCache();
    if (!cache.read) {
        cache.read = true;
        const PlistValue& value = MainBundleInfoDictionary().Get("UILaunchStoryboardName");
        cache.present = value.IsString();
        cache.name = value.AsString();
    }
    return cache.present ? cache.name.c_str() : nullptr;
}

void ResetLaunchStoryboardNameForTests() { GetStoryboardNameCache() = StoryboardNameCache(); }

// --- Capture permission, MD5, dictionaries -----------------------------------------------------------

namespace {
struct CaptureAuthorizationState {
    // Indexed directly by media kind; only 1 and 2 are accepted, so element 0 just keeps the index
    // simple.
    int32_t status[3] = {3, 3, 3};
    bool queryAvailable = true;
};
CaptureAuthorizationState& CaptureState() {
    static CaptureAuthorizationState s_State;
    return s_State;
}
}  // namespace

// Translates the stored platform status into the caller's own numbers: 0 stays 0, 3 becomes 1 and
// everything else becomes 2. An unknown media kind gives 2 before the array is touched. With the
// query unavailable the answer is 1 whatever status is stored.
int32_t CaptureAuthorization(int32_t mediaKind) {
    if (mediaKind != 1 && mediaKind != 2) return 2;
    const CaptureAuthorizationState& state = CaptureState();
    if (!state.queryAvailable) return 1;
    switch (state.status[mediaKind]) {
        case 0:
            return 0;
        case 3:
            return 1;
        default:
            return 2;
    }
}

void SetCaptureAuthorizationStatus(int32_t mediaKind, int32_t platformStatus) {
    if (mediaKind == 1 || mediaKind == 2) CaptureState().status[mediaKind] = platformStatus;
}
void SetCaptureAuthorizationQueryAvailable(bool available) { CaptureState().queryAvailable = available; }

bool ComputeMD5(const void* data, size_t length, uint8_t digest[16]) {
    // The caller's buffer must hold 16 bytes, the length of an MD5 digest.
    unsigned int size = 16;
    EVP_Digest(data, length, digest, &size, EVP_md5(), nullptr);
    return true;
}

PlistValue StringMapToDictionary(const std::map<std::string, std::string>& map) {
    PlistValue dictionary = PlistValue::MakeDictionary();
    for (const auto& entry : map) dictionary.Set(entry.first, PlistValue::String(entry.second));
    return dictionary;
}

// --- Web view controller -----------------------------------------------------------------------------

void WebViewController::Load(const std::string& url) {
    m_Shown = true;
    m_StatusBar = true;
    m_URL = url;
    // A new page drops the error page left by an earlier failed load.
    m_HTML.clear();
}

// Closes the view and clears the player's pause. The URL and any error page are kept until the
// next load.
void WebViewController::Action() {
    m_Shown = false;
    m_StatusBar = false;
    SetPlayerPause(0);
}

void WebViewController::DidFailLoadWithError(const std::string& localizedDescription) {
    m_HTML = ErrorPageHTML(localizedDescription);
}

std::string WebViewController::ErrorPageHTML(const std::string& localizedDescription) {
    // The description can carry text from the page's server: it is shown, never interpreted.
    std::string escaped;
    // Each character is replaced in a single pass, so the "&" of an inserted entity is not escaped
    // again: "a<b" becomes "a&lt;b".
    for (char c : localizedDescription) {
        switch (c) {
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + escaped + "</font></center></html>";
}

}  // namespace ios
