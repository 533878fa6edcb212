#pragma once
// Small platform services of the shell: the application's folders, opening a URL with the system,
// and network reachability. Headless there is no system to hand a URL to: accepted URLs are
// recorded (and passed to a handler the shell may install); nothing is ever run through a shell.

#include <cstdint>
#include <string>
#include <vector>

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

// Asks the system to open the URL. Only http and https URLs without blanks or control characters
// are accepted; any other is refused with a logged error and false.
bool OpenURLWithSystem(const std::string& url);
typedef void (*OpenURLHandler)(const std::string& url);
void SetOpenURLHandler(OpenURLHandler handler);
// The URLs accepted so far, oldest first (the shell's record; tests read it).
std::vector<std::string> TakeOpenedURLs();

// 0 not reachable, 1 through the carrier data network, 2 through the local network. Headless the
// answer comes from the machine's interfaces (a non-loopback interface up counts as 2) unless set.
int32_t NetworkReachState();
void SetNetworkReachState(int32_t state);  // -1 returns to the interface check

}  // namespace ios
