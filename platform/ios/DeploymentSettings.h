#pragma once
// The deployment settings of the application bundle: "Data/deployment.json", one flat JSON object whose
// members are texts, whole numbers or booleans (hosts, ports, keys and the extra certificate authority of
// the deployment). The application holds none of these values in code; the bundle's file does.
//
// Keys in use: "apiHost", "assetHost" (base URLs ending in "/"), "chatHost", "chatPort", "roomHost",
// "roomPort", "masterDatabaseKey", "assetBundleKey", "pushApplicationKey" and "pushClientKey" (the push
// backend's keys, handed only to its SDK), and "caFile": a PEM file of certificate authorities
// that web requests trust instead of the system's (absolute, or relative to the data folder without ".."
// segments), for servers signed by the deployment's own authority. Peer and host checks stay on.
// "developmentBuild" (boolean, false when absent) lets a debug build show the developer's controls.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ios {

class DeploymentSettings {
  public:
    enum class Kind : uint8_t { Text, Integer, Boolean };
    struct Entry {
        std::string key;
        Kind kind = Kind::Text;
        std::string text;     // Text
        int64_t integer = 0;  // Integer; Boolean as 0 or 1
    };

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // The text of a text member, else the fallback (a member of another kind is not converted).
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // A whole-number member, else the fallback.
    int64_t GetInteger(std::string_view key, int64_t fallback = 0) const;
    // A boolean member, else the fallback.
    bool GetBool(std::string_view key, bool fallback = false) const;

    // Adds or replaces a member, keeping the order of first addition.
    void SetString(std::string_view key, std::string_view value);
    void SetInteger(std::string_view key, int64_t value);
    void SetBool(std::string_view key, bool value);

    const std::vector<Entry>& Entries() const { return entries_; }
    bool operator==(const DeploymentSettings& other) const;

  private:
    const Entry* Find(std::string_view key) const;
    Entry& Slot(std::string_view key);
    std::vector<Entry> entries_;
};

// Limits of the file: its size, the number of members and a member's text.
inline constexpr size_t kMaxDeploymentFileBytes = 64 * 1024;
inline constexpr size_t kMaxDeploymentEntries = 256;
inline constexpr size_t kMaxDeploymentTextBytes = 4096;

// Parses the file's text. False, with `out` emptied and `error` saying why, for anything but one flat
// object of texts, whole numbers and booleans within the limits, in valid UTF-8, each key once.
bool ParseDeploymentSettings(std::string_view text, DeploymentSettings& out, std::string* error = nullptr);
// The file's text: one member per line, in the settings' order (the same settings give the same bytes).
std::string WriteDeploymentSettings(const DeploymentSettings& settings);

// The path of the bundle's file: BundleFolder() + "/Data/deployment.json".
std::string DeploymentSettingsPath();
// The bundle's settings, read on first use. A missing file gives empty settings quietly (a bundle
// without a deployment, such as the engine's sample); a damaged one gives empty settings, logged once.
const DeploymentSettings& MainDeploymentSettings();
void SetMainDeploymentSettings(DeploymentSettings settings);  // tests
void ReloadMainDeploymentSettings();                          // after the bundle folder changes

// The "caFile" member resolved to a path: absolute as written, relative below the data folder of the
// bundle. Empty when there is none; false (and empty) when a relative name leaves the folder.
bool ResolveDeploymentCertificateAuthorities(const DeploymentSettings& settings, const std::string& dataFolder,
                                             std::string& path);
// Hands the bundle's extra certificate authorities to web requests (SetWebRequestCertificateAuthorities).
// A named file that is refused or missing is logged and the system's authorities stay in use: checks are
// never switched off. Called once at launch, before any request.
void ApplyDeploymentSettings();

}  // namespace ios
