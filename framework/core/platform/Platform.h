#pragma once
// The platform facade: the application's bundle identifier and version, its storage folders, free
// disk space, the current locale and time zone, which platform this is, and the device log. Every
// operation forwards to the iOS back end, which asks the native core plug-in. Any thread may call it.

#include <cstdint>

namespace System {
class String;
}

namespace Pinwale {
class LoggerReport;

class Platform {
  public:
    static System::String* GetBundleIdentifier();
    static System::String* GetBundleVersion();
    // One device-log line: the message, or "[tag] message" when the tag is not empty.
    static void Log(System::String* message, System::String* tag);
    static void Log(LoggerReport* report);
    // Free space in KiB.
    static int32_t GetDiskFreeSpace();
    // Absolute paths of folders below the persistent folder (left out of device backups) and the cache
    // folder, made with their parents when missing. The suffix is trimmed of white space and then of
    // "/" at both ends; a suffix with a ".." component fails with ArgumentException, and a folder that
    // cannot be made with IOException.
    static System::String* GetPersistentDirectoryPath(System::String* suffix);
    static System::String* GetCacheDirectoryPath(System::String* suffix);
    static System::String* GetLocaleIdentifier();
    static System::String* GetLocaleCountryCode();
    static System::String* GetLocaleLanguageCode();
    static System::String* GetDeviceTimeZone();
    static bool IsIos() { return true; }
    static bool IsAndroid() { return false; }
    static bool IsEditor() { return false; }
};

// The iOS back end. The bundle identifier and version and the two base folders are asked once per
// run and kept in the application cache; the rest is asked on every call.
class IosPlatform {
  public:
    static constexpr const char* BundleIdentifierKey = "Pinwale.Ios.BundleIdentifier";
    static constexpr const char* BundleVersionKey = "Pinwale.Ios.BundleVersion";
    static constexpr const char* PersistentDirectoryPathKey = "Pinwale.Ios.PersistentDirectoryPath";
    static constexpr const char* CacheDirectoryPathKey = "Pinwale.Ios.CacheDirectoryPath";

    static System::String* GetBundleIdentifier();
    static System::String* GetBundleVersion();
    static void Log(System::String* message, System::String* tag);
    static void Log(LoggerReport* report);
    static int32_t GetDiskFreeSpace();
    static System::String* GetPersistentDirectoryPath(System::String* suffix);
    static System::String* GetCacheDirectoryPath(System::String* suffix);
    static System::String* GetLocaleIdentifier();
    static System::String* GetLocaleCountryCode();
    static System::String* GetLocaleLanguageCode();
    static System::String* GetDeviceTimeZone();
    static bool IsIos() { return true; }
    static bool IsAndroid() { return false; }
    static bool IsEditor() { return false; }

    // Tests: forgets the four kept values, so the next requests ask the plug-in again (a redirected
    // home folder then takes effect, and the persistent folder's backup mark is checked again).
    static void ResetCachedValues();

  private:
    static void CreateDirectoryIfNeeded(const char* directoryPath);
};
}  // namespace Pinwale
