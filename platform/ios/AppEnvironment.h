#pragma once
// What the native core plug-in asks of the system about the application and the device: the main
// bundle's information, the application's home folder, free disk space, the current locale and time
// zone, and the mark that keeps a file out of device backups. The plug-in reaches them through
// CurrentAppEnvironment(), which tests replace with a RecordingAppEnvironment.
//
// Headless: the home folder is the application folder root (ApplicationFolders.h), the bundle's
// information is what the shell sets with SetMainBundleInfo, else the text of the bundle's Info.plist
// (MainBundleInfoDictionary) under that key; the locale comes from LC_ALL,
// LC_MESSAGES or LANG, the time zone from TZ, /etc/timezone or /etc/localtime, and the backup mark
// is the extended attribute "user.com.apple.MobileBackup" (file systems without extended
// attributes count as marked).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ios {

enum class BackupMark : uint8_t { Excluded, NotExcluded, Unreadable };

class AppEnvironment {
  public:
    virtual ~AppEnvironment() = default;
    // The text value of `key` in the main bundle's information dictionary; none when the key is absent or
    // its value is not a text.
    virtual std::optional<std::string> MainBundleValue(const std::string& key) = 0;
    // The same, empty when there is none.
    std::string MainBundleInfo(const std::string& key) { return MainBundleValue(key).value_or(std::string()); }
    // Without a trailing separator.
    virtual std::string HomeDirectory() = 0;
    // Free bytes of the file system holding `path`; false when its attributes cannot be read.
    virtual bool FreeBytes(const std::string& path, uint64_t& bytes) = 0;
    // For example "en_US"; a language alone ("fr") when the locale names no region.
    virtual std::string LocaleIdentifier() = 0;
    // A time-zone database name ("Asia/Tokyo").
    virtual std::string TimeZoneName() = 0;
    // `errorDomain` is set when the answer is Unreadable.
    virtual BackupMark ReadBackupMark(const std::string& path, std::string& errorDomain) = 0;
    // False with the error's domain when the mark cannot be set.
    virtual bool SetBackupMark(const std::string& path, std::string& errorDomain) = 0;
};

// The environment the plug-in uses: the installed one, else the system's.
AppEnvironment& CurrentAppEnvironment();
// Null returns to the system's. The caller keeps ownership and keeps it alive while installed.
void SetAppEnvironment(AppEnvironment* environment);

// The system's main-bundle information (for example "CFBundleIdentifier", "CFBundleVersion"), set
// by the shell or a test; a key never set reads the bundle's Info.plist.
void SetMainBundleInfo(const std::string& key, const std::string& value);

// The locale identifier of a POSIX locale name: "ja_JP.UTF-8" gives "ja_JP", "de_DE@euro" gives
// "de_DE"; "", "C" and "POSIX" give "en_US".
std::string LocaleIdentifierFromPosix(const std::string& name);
// The parts of an identifier: "en_US" gives "en" and "US"; a part that is missing is empty.
std::string LanguageCodeOf(const std::string& identifier);
std::string CountryCodeOf(const std::string& identifier);

// A settable environment that records the backup-mark requests it is given (tests).
class RecordingAppEnvironment final : public AppEnvironment {
  public:
    std::optional<std::string> MainBundleValue(const std::string& key) override;
    std::string HomeDirectory() override;
    bool FreeBytes(const std::string& path, uint64_t& bytes) override;
    std::string LocaleIdentifier() override;
    std::string TimeZoneName() override;
    BackupMark ReadBackupMark(const std::string& path, std::string& errorDomain) override;
    bool SetBackupMark(const std::string& path, std::string& errorDomain) override;

    void SetBundleInfo(const std::string& key, const std::string& value);
    void SetHomeDirectory(const std::string& home);
    // A negative count makes the file-system attributes unreadable.
    void SetFreeBytes(int64_t bytes);
    void SetLocaleIdentifier(const std::string& identifier);
    void SetTimeZoneName(const std::string& name);
    // Non-empty: reading and setting marks fail with this domain.
    void SetBackupErrorDomain(const std::string& domain);

    struct Calls {
        std::vector<std::string> bundleInfoKeys;
        std::vector<std::string> markReads;
        std::vector<std::string> markWrites;
        int homeDirectory = 0;
    };
    Calls TakeCalls();
    bool IsMarked(const std::string& path);

  private:
    std::mutex mutex_;
    std::map<std::string, std::string> bundleInfo_;
    std::string home_ = "/tmp";
    int64_t freeBytes_ = 0;
    std::string locale_ = "en_US";
    std::string timeZone_ = "UTC";
    std::string backupError_;
    std::vector<std::string> marked_;
    Calls calls_;
};

}  // namespace ios
