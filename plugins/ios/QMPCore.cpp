/*
 * Answers the client framework's calls by asking the current app environment afresh each time and
 * handing the result back as a malloc'd copy or a number. What lasts between calls is the log
 * writer, an atomic pointer that SetDeviceLogWriter swaps and _QMPCore_Log reads. The two backup
 * calls answer with a text in which empty means marked, so their failure paths must not return an
 * empty one.
 */
#include "plugins/ios/QMPCore.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ios/AppEnvironment.h"

namespace {
std::mutex g_writeMutex;

void WriteToStandardError(const char* line) {
    // One line per call, whole, even when several threads log at once.
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

// Starts on standard error, so logging works before a writer is set. The write lock belongs to the
// default writer alone; a replacement can be called from several threads at once and must do its
// own locking.
std::atomic<morva::plugins::DeviceLogWriter> g_writer{&WriteToStandardError};

// Copies size() + 1 bytes so the terminator goes along: an empty text still yields a one-byte
// block, distinct from null, which here means malloc failed.
char* CopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string Arg(const char* text) { return text ? text : ""; }
}  // namespace

namespace morva::plugins {
void SetDeviceLogWriter(DeviceLogWriter writer) { g_writer.store(writer ? writer : &WriteToStandardError); }
}  // namespace morva::plugins

extern "C" void _QMPCore_Log(const char* message) { g_writer.load()(message ? message : ""); }

extern "C" int32_t _QMPCore_GetFreeSpace() {
    ios::AppEnvironment& environment = ios::CurrentAppEnvironment();
    const std::string home = environment.HomeDirectory();
    uint64_t bytes = 0;
    // The Library folder may not exist yet; its file system is then the home folder's.
    if (!environment.FreeBytes(home + "/Library", bytes) && !environment.FreeBytes(home, bytes)) return 0;
    // A float holds 24 significant bits, so counts above 16777216 KiB (16 GiB) may come out
    // rounded; 1 GiB gives exactly 1048576.
    const float kib = static_cast<float>(bytes) * (1.0f / 1024.0f);
    // Beyond 2 TiB the count no longer fits; it stays at the largest one rather than wrapping.
    if (kib >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(kib);
}

extern "C" char* _QMPCore_GetCurrentLocaleIdentifier() {
    return CopyOut(ios::CurrentAppEnvironment().LocaleIdentifier());
}

extern "C" char* _QMPCore_GetCurrentLocaleCountryCode() {
    return CopyOut(ios::CountryCodeOf(ios::CurrentAppEnvironment().LocaleIdentifier()));
}

extern "C" char* _QMPCore_GetCurrentLocaleLanguageCode() {
    return CopyOut(ios::LanguageCodeOf(ios::CurrentAppEnvironment().LocaleIdentifier()));
}

extern "C" char* _QMPCore_GetDeviceTimeZone() { return CopyOut(ios::CurrentAppEnvironment().TimeZoneName()); }

extern "C" char* _QMPCore_GetBundleIdentifier() {
    return CopyOut(ios::CurrentAppEnvironment().MainBundleInfo("CFBundleIdentifier"));
}

extern "C" char* _QMPCore_GetMainBundlePlistInfo(const char* key) {
    // An absent key, or a value that is not a text (a number, a list), answers null.
    const std::optional<std::string> value = ios::CurrentAppEnvironment().MainBundleValue(Arg(key));
    return value ? CopyOut(*value) : nullptr;
}

extern "C" char* _QMPCore_GetHomeDirectory() { return CopyOut(ios::CurrentAppEnvironment().HomeDirectory()); }

extern "C" char* _QMPCore_VerifyExcludedPathFromBackup(const char* fullPath) {
    std::string domain;
    switch (ios::CurrentAppEnvironment().ReadBackupMark(Arg(fullPath), domain)) {
        case ios::BackupMark::Excluded:
            return CopyOut("");
        case ios::BackupMark::NotExcluded:
            return CopyOut("NotExcluded");
        case ios::BackupMark::Unreadable:
            break;
    }
    // Falls back to a fixed name because an empty domain would read as "excluded" to the caller.
    return CopyOut(domain.empty() ? "NSPOSIXErrorDomain" : domain);
}

extern "C" char* _QMPCore_ExcludePathFromBackup(const char* fullPath) {
    std::string domain;
    if (ios::CurrentAppEnvironment().SetBackupMark(Arg(fullPath), domain)) return CopyOut("");
    return CopyOut(domain.empty() ? "NSPOSIXErrorDomain" : domain);
}
