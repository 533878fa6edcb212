/*
 * Answers platform queries by asking the native plug-in and turning the C strings it returns into
 * managed or standard strings. Platform passes its calls on unchanged to IosPlatform. Bundle
 * values and base folders go through KeptValue, which looks in the application cache before it
 * asks, while locale, time zone and free space bypass it. A folder path is the kept base plus a
 * checked suffix, and the folder is made on disk before the path is returned.
 */
#include "framework/core/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/core/caching/Caches.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/corlib/StringOps.h"
#include "plugins/ios/QMPCore.h"

namespace Pinwale {
namespace {

// Takes over a string the plug-in allocated; null stays absent.
System::String* FromNative(char* text) {
    // A null answer is passed on as null, so the locale and time-zone getters can return null.
    if (!text) return nullptr;
    System::String* value = System::String::New(text);
    std::free(text);
    return value;
}

// Frees the plug-in's buffer as FromNative does, but turns null into an empty string, so callers
// test only for empty; free accepts null.
std::string NativeText(char* text) {
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

System::String* KeyText(const char* key) { return System::String::New(key); }

// The kept value under `key`, asked of `ask` when absent or empty (an empty answer is kept but asked
// for again next time).
template <class Ask>
System::String* KeptValue(const char* key, Ask ask) {
    ApplicationCache* cache = ApplicationCache::get_Instance();
    // With the empty default, an absent key and a kept empty answer take the same path to `ask`.
    System::String* value = cache->Get<System::String*>(KeyText(key), System::String::Empty());
    if (System::String::IsNullOrEmpty(value)) {
        value = ask();
        cache->Set<System::String*>(KeyText(key), value);
    }
    return value;
}

// White space, then "/", trimmed at both ends; components stay as given, but none may climb out
// of the base folder.
std::string NormalizedSuffix(System::String* suffix) {
    // A null suffix names the base folder itself.
    if (!suffix) return std::string();
    System::String* trimmed = managed::StringOps::Trim(suffix);
    // The order shows in the result: " sub " becomes "sub", while "/ sub" loses only its slash and
    // keeps the space, because white space is not trimmed a second time.
    trimmed = managed::StringOps::Trim(trimmed, u"/");
    const std::string text = trimmed->ToUTF8();
    size_t start = 0;
    // Compares whole components. In "a/../../b" it passes "a" at 0, then finds ".." at 2 and
    // throws; "a..b" is one component unequal to ".." and passes. Empty text counts as one empty
    // component, after which start is 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, end - start, "..") == 0) {
            managed::ThrowNew<System::ArgumentException>("The folder suffix must not contain \"..\": %s", text.c_str());
        }
        start = end + 1;
    }
    return text;
}

System::String* WithSuffix(System::String* base, System::String* suffix) {
    const std::string rest = NormalizedSuffix(suffix);
    std::string path = base ? base->ToUTF8() : std::string();
    // An empty rest adds no slash: base "/h/files" stays as it is, and with "sub" it becomes
    // "/h/files/sub".
    if (!rest.empty()) path += "/" + rest;
    return System::String::New(path);
}

}  // namespace

System::String* Platform::GetBundleIdentifier() { return IosPlatform::GetBundleIdentifier(); }
System::String* Platform::GetBundleVersion() { return IosPlatform::GetBundleVersion(); }
void Platform::Log(System::String* message, System::String* tag) { IosPlatform::Log(message, tag); }
void Platform::Log(LoggerReport* report) { IosPlatform::Log(report); }
int32_t Platform::GetDiskFreeSpace() { return IosPlatform::GetDiskFreeSpace(); }
System::String* Platform::GetPersistentDirectoryPath(System::String* suffix) {
    return IosPlatform::GetPersistentDirectoryPath(suffix);
}
System::String* Platform::GetCacheDirectoryPath(System::String* suffix) {
    return IosPlatform::GetCacheDirectoryPath(suffix);
}
System::String* Platform::GetLocaleIdentifier() { return IosPlatform::GetLocaleIdentifier(); }
System::String* Platform::GetLocaleCountryCode() { return IosPlatform::GetLocaleCountryCode(); }
System::String* Platform::GetLocaleLanguageCode() { return IosPlatform::GetLocaleLanguageCode(); }
System::String* Platform::GetDeviceTimeZone() { return IosPlatform::GetDeviceTimeZone(); }

System::String* IosPlatform::GetBundleIdentifier() {
    return KeptValue(BundleIdentifierKey, [] { return FromNative(_QMPCore_GetBundleIdentifier()); });
}

System::String* IosPlatform::GetBundleVersion() {
    return KeptValue(BundleVersionKey, [] { return FromNative(_QMPCore_GetMainBundlePlistInfo("CFBundleVersion")); });
}

void IosPlatform::Log(System::String* message, System::String* tag) {
    std::string line;
    // Tag "Net" with message "up" gives "[Net] up"; a null message leaves just the tag part.
    if (!System::String::IsNullOrEmpty(tag)) line = "[" + tag->ToUTF8() + "] ";
    if (message) line += message->ToUTF8();
    _QMPCore_Log(line.c_str());
}

// The report is dereferenced at once, so it must not be null; a null text is logged as an empty
// line.
void IosPlatform::Log(LoggerReport* report) {
    System::String* text = report->ToString();
    _QMPCore_Log(text ? text->ToUTF8().c_str() : "");
}

int32_t IosPlatform::GetDiskFreeSpace() { return _QMPCore_GetFreeSpace(); }

System::String* IosPlatform::GetPersistentDirectoryPath(System::String* suffix) {
    System::String* base = KeptValue(PersistentDirectoryPathKey, [] {
        const std::string support = NativeText(_QMPCore_GetHomeDirectory()) + "/Library/Application Support";
        // The folder has to exist before a backup mark can be set on it.
        CreateDirectoryIfNeeded(support.c_str());
        // The mark on "Application Support" covers "files" and everything below it.
        if (!NativeText(_QMPCore_VerifyExcludedPathFromBackup(support.c_str())).empty()) {
            // A failure to mark is logged and goes no further: the path is still returned and
            // kept, so marking is not tried again until the kept value is dropped.
            const std::string error = NativeText(_QMPCore_ExcludePathFromBackup(support.c_str()));
            if (!error.empty()) Logger::Get("Pinwale.IosPlatform")->Error(System::String::New(error));
        }
        return System::String::New(support + "/files");
    });
    System::String* path = WithSuffix(base, suffix);
    // Runs on every call, even with a kept base, so a folder deleted during the run is made again.
    CreateDirectoryIfNeeded(path->ToUTF8().c_str());
    return path;
}

System::String* IosPlatform::GetCacheDirectoryPath(System::String* suffix) {
    System::String* base = KeptValue(CacheDirectoryPathKey, [] {
        // Only composes the path; the folder and its parents are made below, once the suffix has
        // been accepted.
        return System::String::New(NativeText(_QMPCore_GetHomeDirectory()) + "/Library/Caches/files");
    });
    System::String* path = WithSuffix(base, suffix);
    CreateDirectoryIfNeeded(path->ToUTF8().c_str());
    return path;
}

System::String* IosPlatform::GetLocaleIdentifier() { return FromNative(_QMPCore_GetCurrentLocaleIdentifier()); }
System::String* IosPlatform::GetLocaleCountryCode() { return FromNative(_QMPCore_GetCurrentLocaleCountryCode()); }
System::String* IosPlatform::GetLocaleLanguageCode() { return FromNative(_QMPCore_GetCurrentLocaleLanguageCode()); }
System::String* IosPlatform::GetDeviceTimeZone() { return FromNative(_QMPCore_GetDeviceTimeZone()); }

void IosPlatform::ResetCachedValues() {
    ApplicationCache* cache = ApplicationCache::get_Instance();
    // A key newly used with KeptValue belongs in this list too, or its value would carry over from
    // one test to the next.
    for (const char* key : {BundleIdentifierKey, BundleVersionKey, PersistentDirectoryPathKey, CacheDirectoryPathKey}) {
        cache->Remove(KeyText(key));
    }
}

void IosPlatform::CreateDirectoryIfNeeded(const char* directoryPath) {
    std::error_code error;
    if (std::filesystem::is_directory(directoryPath, error)) return;
    std::filesystem::create_directories(directoryPath, error);
    // Looks again after a failure: if the folder exists by now, perhaps made by another thread in
    // the meantime, the error no longer matters.
    if (error && !std::filesystem::is_directory(directoryPath)) {
        managed::ThrowNew<System::IO::IOException>("Could not create the folder \"%s\": %s", directoryPath,
                                                   error.message().c_str());
    }
}

}  // namespace Pinwale
