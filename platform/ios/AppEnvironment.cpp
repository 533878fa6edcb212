/*
 * Answers questions about the application and its device from the running system, or from canned
 * values in tests. CurrentAppEnvironment picks the installed environment if there is one and
 * otherwise a system one made on first use. The system environment looks up the process
 * environment, files and extended attributes afresh on each call, and keeps only the bundle values
 * set by the shell. The recording environment returns what its setters stored and logs some of the
 * requests, all under one mutex. The locale helpers are plain string functions that use no shared
 * state.
 */
#include "platform/ios/AppEnvironment.h"

#include <errno.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "platform/ios/Application.h"
#include "platform/ios/PlistValue.h"

namespace ios {
namespace {

constexpr const char* kBackupAttribute = "user.com.apple.MobileBackup";
constexpr const char* kPosixErrorDomain = "NSPOSIXErrorDomain";

// Text made only of blanks gives an empty string. For " UTC\n" the first kept index is 1 and the
// last is 3, so three characters are copied.
std::string Trimmed(std::string text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "…/zoneinfo/Europe/Paris" gives "Europe/Paris".
std::string ZoneNameFromPath(const std::string& path) {
    const size_t at = path.find("zoneinfo/");
    // The 9 skips the length of "zoneinfo/". A path without that marker gives an empty string,
    // which callers take as no name found.
    return at == std::string::npos ? std::string() : path.substr(at + 9);
}

class SystemAppEnvironment final : public AppEnvironment {
  public:
    std::optional<std::string> MainBundleValue(const std::string& key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = info_.find(key);
        // A value set by the shell wins over Info.plist even when it is empty.
        if (it != info_.end()) return it->second;
        // What the shell did not set comes from the bundle's Info.plist, as the system reads it there.
        const PlistValue& value = MainBundleInfoDictionary().Get(key);
        if (!value.IsString()) return std::nullopt;
        return value.AsString();
    }
    void SetInfo(const std::string& key, const std::string& value) {
        std::lock_guard<std::mutex> lock(mutex_);
        info_[key] = value;
    }

    std::string HomeDirectory() override {
        // Trailing slashes are dropped while more than one character is left, so a root of "/"
        // stays "/".
        std::string home = GetApplicationFolderRoot();
        while (home.size() > 1 && home.back() == '/') home.pop_back();
        return home;
    }

    bool FreeBytes(const std::string& path, uint64_t& bytes) override {
        struct statvfs info {};
        if (::statvfs(path.c_str(), &info) != 0) return false;
        // f_bavail counts the blocks open to unprivileged processes, in units of f_frsize. Both
        // are widened before multiplying because the product can pass 32 bits: 2000000 blocks of
        // 4096 bytes make 8192000000.
        bytes = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
        return true;
    }

    std::string LocaleIdentifier() override {
        // The first variable that is not empty decides; one that is set but empty counts as unset.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const std::string value = EnvOrEmpty(name);
            if (!value.empty()) return LocaleIdentifierFromPosix(value);
        }
        return LocaleIdentifierFromPosix("");
    }

    std::string TimeZoneName() override {
        std::string tz = EnvOrEmpty("TZ");
        // POSIX lets TZ begin with a colon, so ":Europe/Paris" is read as "Europe/Paris".
        if (!tz.empty() && tz[0] == ':') tz.erase(0, 1);
        if (!tz.empty()) {
            const std::string fromPath = ZoneNameFromPath(tz);
            // A value that is not a zoneinfo path is returned as it stands, for example
            // "Asia/Tokyo".
            return fromPath.empty() ? tz : fromPath;
        }
        std::ifstream file("/etc/timezone");
        std::string line;
        // Only the first line counts; when it is blank or the file is absent, the link below is
        // tried.
        if (file && std::getline(file, line) && !Trimmed(line).empty()) return Trimmed(line);
        char target[PATH_MAX];
        // readlink does not terminate the text, so the name is built from the returned length. A
        // failure gives -1 and falls through to "UTC".
        const ssize_t length = ::readlink("/etc/localtime", target, sizeof(target) - 1);
        if (length > 0) {
            const std::string name = ZoneNameFromPath(std::string(target, size_t(length)));
            if (!name.empty()) return name;
        }
        return "UTC";
    }

    BackupMark ReadBackupMark(const std::string& path, std::string& errorDomain) override {
        unsigned char value = 0;
        // The buffer holds one byte. An attribute with a longer value makes the call fail with
        // ERANGE, which ends as Unreadable below.
        const ssize_t got = ::getxattr(path.c_str(), kBackupAttribute, &value, 1);
        if (got == 1) return value != 0 ? BackupMark::Excluded : BackupMark::NotExcluded;
        // An attribute that exists but is empty gives 0 and counts as not excluded. errno is
        // looked at only after a negative result, since success does not set it.
        if (got >= 0 || errno == ENODATA) return BackupMark::NotExcluded;
        if (errno == ENOTSUP) return BackupMark::Excluded;  // nothing to mark on this file system
        errorDomain = kPosixErrorDomain;
        return BackupMark::Unreadable;
    }

    bool SetBackupMark(const std::string& path, std::string& errorDomain) override {
        const unsigned char value = 1;
        // Flags of 0 create the attribute or replace it. ENOTSUP counts as success to agree with
        // ReadBackupMark, which reports such file systems as Excluded.
        if (::setxattr(path.c_str(), kBackupAttribute, &value, 1, 0) == 0 || errno == ENOTSUP) return true;
        errorDomain = kPosixErrorDomain;
        return false;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::string> info_;
};

SystemAppEnvironment& SystemEnvironment() {
    static SystemAppEnvironment* environment = new SystemAppEnvironment();  // used until exit
    return *environment;
}

// Holds a borrowed pointer, null while the system environment is in use. The release store pairs
// with the acquire load, so a thread that sees a new environment also sees what was written to it
// before it was installed.
std::atomic<AppEnvironment*> s_installed{nullptr};

}  // namespace

AppEnvironment& CurrentAppEnvironment() {
    AppEnvironment* installed = s_installed.load(std::memory_order_acquire);
    return installed ? *installed : SystemEnvironment();
}

void SetAppEnvironment(AppEnvironment* environment) { s_installed.store(environment, std::memory_order_release); }

// The value goes to the system environment even while another is installed, and that other one
// does not see it.
void SetMainBundleInfo(const std::string& key, const std::string& value) { SystemEnvironment().SetInfo(key, value); }

std::string LocaleIdentifierFromPosix(const std::string& name) {
    // The codeset and modifier are cut off before the comparison, so "C.UTF-8" becomes "C" and
    // gives "en_US".
    std::string id = name.substr(0, name.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX") return "en_US";
    return id;
}

// Without an underscore find gives npos and the whole text is returned: "fr" gives "fr".
std::string LanguageCodeOf(const std::string& identifier) { return identifier.substr(0, identifier.find('_')); }

std::string CountryCodeOf(const std::string& identifier) {
    const size_t underscore = identifier.find('_');
    if (underscore == std::string::npos) return std::string();
    const std::string rest = identifier.substr(underscore + 1);
    // Stops at the next underscore, so "en_US_POSIX" gives "US".
    return rest.substr(0, rest.find('_'));
}

std::optional<std::string> RecordingAppEnvironment::MainBundleValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.bundleInfoKeys.push_back(key);
    auto it = bundleInfo_.find(key);
    if (it == bundleInfo_.end()) return std::nullopt;
    return it->second;
}

std::string RecordingAppEnvironment::HomeDirectory() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_.homeDirectory;
    return home_;
}

bool RecordingAppEnvironment::FreeBytes(const std::string&, uint64_t& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The path plays no part here, and bytes is left untouched on failure.
    if (freeBytes_ < 0) return false;
    bytes = uint64_t(freeBytes_);
    return true;
}

std::string RecordingAppEnvironment::LocaleIdentifier() {
    std::lock_guard<std::mutex> lock(mutex_);
    return locale_;
}

std::string RecordingAppEnvironment::TimeZoneName() {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeZone_;
}

BackupMark RecordingAppEnvironment::ReadBackupMark(const std::string& path, std::string& errorDomain) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged before the error check, so reads that fail are recorded too.
    calls_.markReads.push_back(path);
    if (!backupError_.empty()) {
        errorDomain = backupError_;
        return BackupMark::Unreadable;
    }
    // Paths are compared as exact text: "/a" and "/a/" are different entries.
    return std::find(marked_.begin(), marked_.end(), path) != marked_.end() ? BackupMark::Excluded
                                                                            : BackupMark::NotExcluded;
}

bool RecordingAppEnvironment::SetBackupMark(const std::string& path, std::string& errorDomain) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.markWrites.push_back(path);
    if (!backupError_.empty()) {
        errorDomain = backupError_;
        return false;
    }
    // Each path is stored once, while markWrites above keeps every request, repeats included.
    if (std::find(marked_.begin(), marked_.end(), path) == marked_.end()) marked_.push_back(path);
    return true;
}

void RecordingAppEnvironment::SetBundleInfo(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    bundleInfo_[key] = value;
}
void RecordingAppEnvironment::SetHomeDirectory(const std::string& home) {
    std::lock_guard<std::mutex> lock(mutex_);
    home_ = home;
}
void RecordingAppEnvironment::SetFreeBytes(int64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    freeBytes_ = bytes;
}
void RecordingAppEnvironment::SetLocaleIdentifier(const std::string& identifier) {
    std::lock_guard<std::mutex> lock(mutex_);
    locale_ = identifier;
}
void RecordingAppEnvironment::SetTimeZoneName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeZone_ = name;
}
void RecordingAppEnvironment::SetBackupErrorDomain(const std::string& domain) {
    std::lock_guard<std::mutex> lock(mutex_);
    backupError_ = domain;
}
RecordingAppEnvironment::Calls RecordingAppEnvironment::TakeCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    Calls taken = std::move(calls_);
    // Moving leaves the vectors unspecified and merely copies the homeDirectory count, so a fresh
    // Calls is needed to start from zero.
    calls_ = Calls{};
    return taken;
}
// Looks without logging, so a test's own check does not show up in markReads.
bool RecordingAppEnvironment::IsMarked(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(marked_.begin(), marked_.end(), path) != marked_.end();
}

}  // namespace ios
