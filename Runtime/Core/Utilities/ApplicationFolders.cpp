/*
 * Keeps the bundle, documents and caches paths in one process-wide record behind one mutex, and
 * joins or creates the other folders from them. The setters and getters for a single folder
 * resolve the record first, so the executable's folder becomes the root if none was set by then.
 * Getters return copies made under the lock; joining names and creating directories happen after
 * it is released.
 */
#include "Runtime/Core/Utilities/ApplicationFolders.h"

#include <errno.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace {

struct Folders {
    bool rootSet = false;
    std::string bundle;
    std::string documents;
    std::string caches;
};

Mutex& FoldersMutex() {
    static Mutex mutex;
    return mutex;
}

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

std::string ExecutableFolder() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure falls back to ".", the current directory.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return std::string(".");
    return DeleteLastPathComponent(std::string(path, static_cast<size_t>(length)));
}

void FillFromRoot(Folders& folders, const std::string& root) {
    folders.rootSet = true;
    folders.bundle = root;
    folders.documents = AppendPathComponent(root, "Documents");
    folders.caches = AppendPathComponent(root, "Library/Caches");
}

// Callers hold the mutex.
Folders& ResolvedFolders() {
    Folders& folders = TheFolders();
    if (!folders.rootSet) FillFromRoot(folders, ExecutableFolder());
    return folders;
}

std::string EnsureFolder(const std::string& path) {
    if (path.empty()) return std::string();
    return CreateDirectoryRecursive(path) ? path : std::string();
}

}  // namespace

void SetApplicationFolderRoot(const std::string& root) {
    Mutex::AutoLock lock(FoldersMutex());
    // Overwrites all three paths, so folders named one by one must be set after the root.
    FillFromRoot(TheFolders(), root);
}

std::string GetApplicationFolderRoot() { return GetBundlePath(); }

void SetBundlePath(const std::string& path) {
    Mutex::AutoLock lock(FoldersMutex());
    // Resolving first matters: a path stored while rootSet is still false would be overwritten by
    // the next lookup, which fills in all three.
    ResolvedFolders().bundle = path;
}

void SetUserDocumentsPath(const std::string& path) {
    Mutex::AutoLock lock(FoldersMutex());
    ResolvedFolders().documents = path;
}

void SetUserCachesPath(const std::string& path) {
    Mutex::AutoLock lock(FoldersMutex());
    ResolvedFolders().caches = path;
}

std::string GetBundlePath() {
    Mutex::AutoLock lock(FoldersMutex());
    return ResolvedFolders().bundle;
}

std::string GetUserDocumentsPath() {
    Mutex::AutoLock lock(FoldersMutex());
    return ResolvedFolders().documents;
}

std::string GetUserCachesPath() {
    Mutex::AutoLock lock(FoldersMutex());
    return ResolvedFolders().caches;
}

std::string GetAppDataPath() { return AppendPathComponent(GetBundlePath(), "Data"); }

std::string GetStreamingAssetsPath() { return AppendPathComponent(GetAppDataPath(), "Raw"); }

std::string GetPersistentDataPath() { return EnsureFolder(GetUserDocumentsPath()); }

std::string GetTemporaryCachePath() { return EnsureFolder(GetUserCachesPath()); }

bool ExcludeFileFromBackup(const std::string& path) {
    const unsigned char value = 1;
    // Flags of 0 create the attribute or replace it, so marking a path twice succeeds.
    if (setxattr(MakeAbsolutePath(path).c_str(), "user.com.apple.MobileBackup", &value, 1, 0) == 0) return true;
    return errno == ENOTSUP;
}
