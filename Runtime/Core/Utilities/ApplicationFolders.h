#pragma once
// The application's folders. They all live under one root: the bundle folder is the root itself
// (its data folder is "Data"), the user's documents are "Documents" and the caches
// "Library/Caches". The root is the executable's folder until the shell or a test sets another.

#include <string>

void SetApplicationFolderRoot(const std::string& root);
std::string GetApplicationFolderRoot();
// The shell may name each folder on its own; an empty caches folder means the platform gives none.
void SetBundlePath(const std::string& path);
void SetUserDocumentsPath(const std::string& path);
void SetUserCachesPath(const std::string& path);

std::string GetBundlePath();
std::string GetUserDocumentsPath();
std::string GetUserCachesPath();

// The bundle folder joined with "Data".
std::string GetAppDataPath();
// The data folder joined with "Raw".
std::string GetStreamingAssetsPath();
// The documents / caches folder, created when missing; "" when it cannot be had.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();

// Marks the path so device backups skip it; false when the file system refuses for another
// reason than lacking support.
bool ExcludeFileFromBackup(const std::string& path);
