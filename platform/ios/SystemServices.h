#pragma once
// Small platform services of the shell: the application's folders, opening a URL with the system,
// and network reachability. Headless there is no system to hand a URL to: accepted URLs are
// recorded (and passed to a handler the shell may install); nothing is ever run through a shell.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"

namespace ios {

// The user's documents folder: SetDocumentsFolder, else MORVA_DOCUMENTS, else "$HOME/Documents".
// Not created here.
std::string DocumentsFolder();
void SetDocumentsFolder(const std::string& folder);  // "" returns to the default
// The application's caches folder (data the application can make again): SetCachesFolder, else
// MORVA_CACHES, else "$HOME/.cache/morva". Not created here.
std::string CachesFolder();
void SetCachesFolder(const std::string& folder);  // "" returns to the default
// The application bundle's folder: SetBundleFolder, else the folder of the running program.
std::string BundleFolder();
void SetBundleFolder(const std::string& folder);

// Joins a file name below a folder with exactly one "/". Refuses (false, out cleared) an empty name,
// an absolute name and any ".." component, so the result never leaves the folder.
bool JoinBelowFolder(const std::string& folder, const std::string& name, std::string& out);

// Asks the system to open the URL. Only http, https, itms-apps (the App Store's pages), line (the
// LINE messenger) and mailto (the support mail's composer) URLs without blanks or control characters are accepted; any
// other is refused with a logged error and false.
bool OpenURLWithSystem(const std::string& url);
typedef void (*OpenURLHandler)(const std::string& url);
void SetOpenURLHandler(OpenURLHandler handler);
// The URLs accepted so far, oldest first (the shell's record; tests read it).
std::vector<std::string> TakeOpenedURLs();

// canOpenURL: whether some application handles the URL's scheme: http and https always (the browser),
// another scheme only when an installed application declares it. Headless nothing else is installed
// until SetInstalledURLSchemes names the schemes ("line").
bool CanOpenURL(const std::string& url);
void SetInstalledURLSchemes(const std::vector<std::string>& schemes);

// 0 not reachable, 1 through the carrier data network, 2 through the local network. Headless the
// answer comes from the machine's interfaces (a non-loopback interface up counts as 2) unless set; they
// are read again once the last reading is a second old (GetTimeSinceStartup), not at every call.
int32_t NetworkReachState();
void SetNetworkReachState(int32_t state);  // -1 returns to the interface check, read afresh
// Replaces the interface check (tests); null restores it. The next call reads afresh.
typedef int32_t (*NetworkInterfaceReader)();
void SetNetworkInterfaceReader(NetworkInterfaceReader reader);

// The application's library folder (the bundle download cache lives below it): SetLibraryFolder,
// else MORVA_LIBRARY, else "$HOME/.local/share/morva". Not created here.
std::string LibraryFolder();
void SetLibraryFolder(const std::string& folder);  // "" returns to the default

// Seconds since the first call on the engine's injectable monotonic clock, and the seconds of one
// clock tick (a nanosecond here).
double TimeSinceStartup(double* secondsPerTick = nullptr);

// True when the system version is at least minVersion and below maxVersion, compared number by
// number ("8.1.3" is in ["8.0", "8.2")).
bool IsIOSVersionInRange(const char* minVersion, const char* maxVersion);

// The Info.plist value "UILaunchStoryboardName", kept once read; null when the key is missing.
const char* LaunchStoryboardName();
void ResetLaunchStoryboardNameForTests();

// Camera (1) or microphone (2) permission: 0 not determined, 1 authorized, 2 restricted or denied;
// other kinds give 2. Headless the platform's status of each kind is settable (default authorized:
// platform 3); a system without the status query answers 1.
int32_t CaptureAuthorization(int32_t mediaKind);
// Platform statuses: 0 not determined, 1 restricted, 2 denied, 3 authorized.
void SetCaptureAuthorizationStatus(int32_t mediaKind, int32_t platformStatus);
void SetCaptureAuthorizationQueryAvailable(bool available);

// MD5 of the bytes into a 16-byte digest; always true.
bool ComputeMD5(const void* data, size_t length, uint8_t digest[16]);

// A text map as a dictionary of texts (the web requests' headers).
PlistValue StringMapToDictionary(const std::map<std::string, std::string>& map);

// A minimal page viewer shown over the game: a web view (0, 16, 320, 432) and a "Close" button
// (0, 448, 320, 32). Headless it records what it would show.
class WebViewController {
  public:
    struct Frame {
        int32_t x, y, width, height;
    };
    static constexpr Frame kWebViewFrame{0, 16, 320, 432};
    static constexpr Frame kCloseButtonFrame{0, 448, 320, 32};

    // Adds both views to the key window, shows the status bar and loads the URL.
    void Load(const std::string& url);
    // The close button: removes both views, hides the status bar and sets the player running (pause 0).
    void Action();
    // The error page. The description is escaped before it goes into the HTML.
    void DidFailLoadWithError(const std::string& localizedDescription);
    static std::string ErrorPageHTML(const std::string& localizedDescription);

    bool IsShown() const { return m_Shown; }
    bool IsStatusBarShown() const { return m_StatusBar; }
    const std::string& LoadedURL() const { return m_URL; }
    const std::string& LoadedHTML() const { return m_HTML; }

  private:
    bool m_Shown = false;
    bool m_StatusBar = false;
    std::string m_URL;
    std::string m_HTML;
};

}  // namespace ios
