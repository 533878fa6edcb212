/*
 * Joins, splits and compares '/'-separated paths as plain text, without touching the file system.
 * The one piece of shared state is the base folder, a string that is read and written under a
 * mutex. MakeAbsolutePath takes a copy of it and joins the relative path on; the other functions
 * work only on their arguments.
 */
#include "Runtime/Core/Utilities/PathNameUtility.h"

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

// Set at start-up and cleared at exit, but the loading thread resolves paths too. Never destroyed:
// the exit-time clean-up clears the folder after static destruction may have begun.
Mutex& BaseFolderMutex() {
    static Mutex* mutex = new Mutex();
    return *mutex;
}

// Hold BaseFolderMutex while using the returned reference, since it is the shared string itself.
std::string& BaseFolder() {
    static std::string* folder = new std::string();
    return *folder;
}

}  // namespace

void SetBaseFolder(const std::string& path) {
    Mutex::AutoLock lock(BaseFolderMutex());
    BaseFolder() = path;
}

void ClearBaseFolder() { SetBaseFolder(std::string()); }

// Returns a copy made under the lock, so a later SetBaseFolder cannot change the caller's string.
std::string GetBaseFolder() {
    Mutex::AutoLock lock(BaseFolderMutex());
    return BaseFolder();
}

// An empty path gives the base folder itself, and with no base folder set a relative path comes
// back unchanged.
std::string MakeAbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return AppendPathComponent(GetBaseFolder(), path);
}

std::string AppendPathComponent(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Both sides bring a slash, so one is dropped: "a/" and "/b" give "a/b".
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    std::string result;
    result.reserve(a.size() + 1 + b.size());
    result += a;
    result += '/';
    result += b;
    return result;
}

std::string AppendPathExtension(const std::string& path, const std::string& extension) {
    if (extension.empty()) return path;
    return path + "." + extension;
}

std::string GetPathExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    // A dot before the last slash belongs to a folder name: in "a.b/c" the dot is at 1 and the
    // slash at 3, so there is no extension.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot) return std::string();
    return path.substr(dot + 1);
}

std::string StripPathExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot) return path;
    return path.substr(0, dot);
}

std::string DeleteLastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetLastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StartsWithPath(const std::string& path, const std::string& prefix) {
    if (prefix.size() > path.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (ToLower(path[i]) != ToLower(prefix[i])) return false;
    // Stops a match in mid-name: prefix "/data/a" fails on "/data/ab" because the next character
    // is 'b', but matches "/data/a/b".
    return prefix.empty() || prefix.size() == path.size() || path[prefix.size()] == '/' || prefix.back() == '/';
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs one step past the text to emit the last piece; i == length is tested first, so
    // text[length] is not read.
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == separator) {
            if (i > start) pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
