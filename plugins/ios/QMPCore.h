#pragma once
// The native core plug-in's C entry points that the client framework calls.

#include <cstdint>

// Strings cross as zero-terminated UTF-8. Every string returned is a new copy from malloc that the
// caller frees with free(); a null argument counts as the empty text.
extern "C" {
// Writes `message` (null as the empty text) as one line to the system log. The text is passed
// as the argument of a fixed format, so it is never read as a format itself.
void _QMPCore_Log(const char* message);

// Free space of the file system holding the user's Library folder in KiB (single precision, as the
// system reports it); 0 when its attributes cannot be read.
int32_t _QMPCore_GetFreeSpace();
// The current locale's identifier ("en_US"), country code and language code; "" when it has none.
char* _QMPCore_GetCurrentLocaleIdentifier();
char* _QMPCore_GetCurrentLocaleCountryCode();
char* _QMPCore_GetCurrentLocaleLanguageCode();
// The system time zone's database name.
char* _QMPCore_GetDeviceTimeZone();
char* _QMPCore_GetBundleIdentifier();
// The text under `key` in the main bundle's information dictionary; null when the key is absent or its
// value is not a text.
char* _QMPCore_GetMainBundlePlistInfo(const char* key);
// The application's home folder, without a trailing separator.
char* _QMPCore_GetHomeDirectory();
// "" when `fullPath` is marked to be left out of device backups, "NotExcluded" when it is not, else
// the domain of the error that kept the mark from being read.
char* _QMPCore_VerifyExcludedPathFromBackup(const char* fullPath);
// Marks `fullPath` to be left out of device backups: "" on success, else the error's domain.
char* _QMPCore_ExcludePathFromBackup(const char* fullPath);
}

namespace morva::plugins {
// Where the device log's lines go; the default writes to standard error. Null restores it.
using DeviceLogWriter = void (*)(const char* line);
void SetDeviceLogWriter(DeviceLogWriter writer);
}  // namespace morva::plugins
