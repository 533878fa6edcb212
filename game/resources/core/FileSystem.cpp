/*
 * Keeps an index of cached items and their versions, both in memory and as one small checked file
 * per item in a folder inside the cache. The constructor creates the folders and rebuilds the
 * index from those files; later lookups read memory, while adding and removing change memory and
 * disk under one write lock. An item name doubles as the relative path of its data file, so names
 * are checked before a path is built from them. Data files are only deleted here, never written.
 */
#include "game/resources/core/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "platform/ios/KillPoints.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/threading/Threading.h"

namespace Pellings {
namespace {
// A TOC file holds 32 hex digits, a comma and at most 11 characters of version.
constexpr size_t kMaxTocFileSize = 64;

managed::StaticRoot<System::String> s_fsPath{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_tocPath{managed::StaticImage::Game};
std::once_flag s_pathsOnce;

// Both paths are worked out on first use and stay fixed for the process. If that fails with an
// exception, call_once lets the next caller try again.
void FixPaths() {
    std::call_once(s_pathsOnce, [] {
        const std::string base = Pinwale::Platform::GetPersistentDirectoryPath(System::String::New(""))->ToUTF8();
        s_fsPath = System::String::New(base + "/rmfs");
        s_tocPath = System::String::New(base + "/rmfs/toc");
    });
}

std::string FSPathText() {
    FixPaths();
    return s_fsPath.Get()->ToUTF8();
}

std::string TocPathText() {
    FixPaths();
    return s_tocPath.Get()->ToUTF8();
}

// The message takes its reason from errno, so callers that clean up first must save and restore
// it.
[[noreturn]] void ThrowIO(const std::string& what, const std::string& path) {
    managed::ThrowNew<System::IO::IOException>("%s '%s': %s", what.c_str(), path.c_str(), std::strerror(errno));
}

// Creates each level in turn: "/a/b" gives an empty part, which is skipped, then "/a", then
// "/a/b". A level that already exists is accepted, so this can run at every start.
void MakeDirectories(const std::string& path) {
    std::string partial;
    size_t from = 0;
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            ThrowIO("Cannot create", partial);
        from = slash + 1;
    }
}

// Deleting a file that does not exist is not an error.
void DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowIO("Cannot delete", path);
}

// Whether the folder a path sits in resolves inside root (so no link inside the cache leads out).
bool ParentStaysInside(const std::string& path, const std::string& root) {
    char resolvedRoot[PATH_MAX];
    char resolvedParent[PATH_MAX];
    if (::realpath(root.c_str(), resolvedRoot) == nullptr) return false;
    // Only the parent is resolved, because unlink removes a link in the last position itself and
    // does not follow it.
    const std::string parent = path.substr(0, path.rfind('/'));
    if (::realpath(parent.c_str(), resolvedParent) == nullptr) return errno == ENOENT;  // nothing there to delete
    const std::string inside(resolvedParent), base(resolvedRoot);
    // The added slash keeps siblings out: with root "/c/rmfs", the folder "/c/rmfs2" shares the
    // text but fails the comparison.
    return inside == base || inside.compare(0, base.size() + 1, base + "/") == 0;
}

// Every regular file below folder; links and other entries are left alone and not followed.
void DeleteRegularFilesBelow(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        if (errno == ENOENT) return;
        ThrowIO("Cannot read", folder);
    }
    // Names are collected and the folder closed before anything is deleted, so the listing is not
    // changed while it is read and the recursion does not pile up open folders.
    std::vector<std::string> files, folders;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) files.push_back(path);
        if (S_ISDIR(info.st_mode)) folders.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& file : files) DeleteFile(file);
    // Subfolders are emptied but stay in place, which leaves the TOC folder ready for the next
    // entry.
    for (const std::string& sub : folders) DeleteRegularFilesBelow(sub);
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the former text or the complete new one. A leftover ".toc.tmp" does not end in ".toc", so
// the index load passes over it.
void WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) ThrowIO("Cannot write", temporary);
    // A write that took fewer bytes than asked counts as a failure.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // unlink may overwrite errno, so the value is kept for the error message.
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        ThrowIO("Cannot write", temporary);
    }
    // Here the temporary file is complete while the target still has its former content.
    ios::ReachKillPoint("file-write", path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        ThrowIO("Cannot replace", path);
    }
}

void ReportRefusedName(System::String* itemName) {
    Pinwale::Logger::Get<FileSystem>()->Error(
        System::String::New("Refused item name \"" + (itemName != nullptr ? itemName->ToUTF8() : std::string()) +
                            "\": not a path inside the cache"));
}

// Holds one mode of a reader-writer lock for a scope, released also when the scope is left by an error.
class LockScope {
  public:
    enum Mode { Read, Write };
    LockScope(System::Threading::ReaderWriterLockSlim* lock, Mode mode) : lock_(lock), mode_(mode) {
        if (mode_ == Read)
            lock_->EnterReadLock();
        else
            lock_->EnterWriteLock();
    }
    // The mode kept from construction decides which exit call matches the enter call.
    ~LockScope() {
        if (mode_ == Read)
            lock_->ExitReadLock();
        else
            lock_->ExitWriteLock();
    }
    // A copy would leave the lock a second time when destroyed.
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

  private:
    System::Threading::ReaderWriterLockSlim* lock_;
    Mode mode_;
};
}  // namespace

System::String* FileSystem::get_FSPath() {
    FixPaths();
    return s_fsPath.Get();
}

System::String* FileSystem::get_ToCPath() {
    FixPaths();
    return s_tocPath.Get();
}

FileSystem::FileSystem()
    : rwl(managed::New<System::Threading::ReaderWriterLockSlim>()),
      rwlFS(managed::New<System::Threading::ReaderWriterLockSlim>()) {
    // Both folders must exist before the load, which raises an error when it cannot open the TOC
    // folder.
    MakeDirectories(FSPathText());
    MakeDirectories(TocPathText());
    DeserializeTOC();
}

bool FileSystem::IsValidItemName(System::String* itemName) {
    if (itemName == nullptr || itemName->Length() == 0) return false;
    std::u16string_view name = itemName->View();
    // A NUL would end the C path early, so the file touched would differ from the name checked.
    // The search for ".." covers the whole text, so a name like "a..b" is refused too.
    if (name.front() == u'/' || name.find(u'\\') != std::u16string_view::npos ||
        name.find(u'\0') != std::u16string_view::npos || name.find(u"..") != std::u16string_view::npos)
        return false;
    // At least one segment other than "." (the name must not stand for the cache folder itself).
    size_t from = 0;
    // "./a" passes on its second segment, while "." and "./" run to the end and are refused. Empty
    // segments alone do not count.
    while (from <= name.size()) {
        size_t slash = name.find(u'/', from);
        if (slash == std::u16string_view::npos) slash = name.size();
        std::u16string_view segment = name.substr(from, slash - from);
        if (!segment.empty() && segment != u".") return true;
        from = slash + 1;
    }
    return false;
}

bool FileSystem::CheckItemName(System::String* itemName) {
    if (IsValidItemName(itemName)) return true;
    ReportRefusedName(itemName);
    return false;
}

// Base64 turns a name with folders into one flat file name: "a/b" becomes "YS9i.toc". Base64 can
// itself produce a slash, which would split the path, so "ab?" gives "YWI/" and is stored as
// "YWI_.toc".
System::String* FileSystem::ItemNameToFileName(System::String* itemName) {
    std::vector<uint8_t> bytes = managed::corlib::Encoding::ASCII().GetBytes(itemName->View());
    std::string text = managed::corlib::Base64::ToBase64Ascii(bytes.data(), bytes.size());
    for (char& c : text)
        if (c == '/') c = '_';
    return System::String::New(text + ".toc");
}

// Reverses ItemNameToFileName: "YWI_.toc" loses its ending, turns back into "YWI/" and decodes to
// "ab?". Returns null when the text is not Base64; the caller must still check the decoded name.
System::String* FileSystem::FileNameToItemName(System::String* fileName) {
    std::u16string_view name = fileName->View();
    const size_t slash = name.rfind(u'/');
    if (slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos) name = name.substr(0, dot);
    std::u16string text(name);
    for (char16_t& c : text)
        if (c == u'_') c = u'/';
    std::vector<uint8_t> bytes;
    if (!managed::corlib::Base64::TryFromBase64String(text, bytes)) return nullptr;
    return System::String::NewUtf16(managed::corlib::Encoding::ASCII().GetString(bytes));
}

System::String* FileSystem::IntToHash(int32_t version) {
    const uint32_t v = static_cast<uint32_t>(version);
    // The lowest byte goes first whatever the processor's byte order, so 258 is hashed as 2, 1, 0,
    // 0. Changing this order would make existing TOC files fail their check.
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    managed::crypto::Bytes digest;
    std::string error;
    if (!managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::MD5, managed::crypto::ByteView(bytes, 4), digest,
                                      &error))
        managed::ThrowNew<System::InvalidOperationException>("%s", error.c_str());
    return System::String::New(managed::crypto::ToHexLower(digest));
}

// Returns -1 for a file that cannot be opened, is too long, is malformed or does not match its
// hash, without raising an error for these.
int32_t FileSystem::ReadVersion(System::String* path) {
    const int fd = ::open(path->ToUTF8().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    // The one spare byte reveals an oversized file: reading 65 bytes proves it exceeds 64 without
    // reading the rest.
    char buffer[kMaxTocFileSize + 1];
    size_t size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer + size, sizeof(buffer) - size);
        if (got < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop; whatever arrived must still pass the
        // checks below.
        if (got <= 0) break;
        size += static_cast<size_t>(got);
        if (size == sizeof(buffer)) break;
    }
    ::close(fd);
    if (size > kMaxTocFileSize) return -1;
    const std::u16string text = managed::corlib::Encoding::ASCII().GetString(reinterpret_cast<uint8_t*>(buffer), size);
    const size_t comma = text.find(u',');
    if (comma == std::u16string::npos || text.find(u',', comma + 1) != std::u16string::npos) return -1;
    const std::string hash(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(comma));
    int32_t version = 0;
    if (!managed::corlib::TryParseInt32(std::u16string_view(text).substr(comma + 1), version)) return -1;
    // The hash is computed again from the parsed number, so a cut or altered file is rejected
    // unless both parts still agree.
    return IntToHash(version)->ToUTF8() == hash ? version : -1;
}

void FileSystem::DeserializeTOC() {
    // Once an index exists, further calls do nothing; the files are read once per instance.
    if (mapFiles != nullptr) return;
    LockScope reading(rwlFS, LockScope::Read);
    mapFiles = managed::New<System::Collections::Generic::Dictionary<System::String*, int32_t>>();
    const std::string folder = TocPathText();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) ThrowIO("Cannot read", folder);
    std::vector<std::string> tocFiles;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Paths are gathered first because the loop below may delete some of these files. A file
        // named just ".toc" is ignored.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".toc") == 0) tocFiles.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& file : tocFiles) {
        struct stat info;
        // Links and other special entries are skipped, not deleted.
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        System::String* path = System::String::New(file);
        const int32_t version = ReadVersion(path);
        // A negative version counts as unusable even if its hash matches, since -1 is the failure
        // value.
        System::String* itemName = version >= 0 ? FileNameToItemName(path) : nullptr;
        // A file the index cannot use (bad content, a name that does not decode or would leave the
        // cache) is deleted: its item counts as not cached.
        if (itemName == nullptr || !IsValidItemName(itemName)) {
            DeleteFile(file);
            continue;
        }
        mapFiles->set_Item(itemName, version);
    }
}

bool FileSystem::Contains(System::String* itemName) {
    if (mapFiles == nullptr) return false;
    LockScope reading(rwl, LockScope::Read);
    return mapFiles->ContainsKey(itemName);
}

// An unknown item raises the dictionary's missing-key error, whereas a missing index gives -1.
// Contains answers for both cases without raising.
int32_t FileSystem::GetVersion(System::String* itemName) {
    if (mapFiles == nullptr) {
        ::Debug::LogError(System::String::New("GetVersion, No Filesystem TOC present"));
        return -1;
    }
    int32_t version = 0;
    bool found;
    {
        LockScope reading(rwl, LockScope::Read);
        found = mapFiles->TryGetValue(itemName, &version);
    }
    if (!found) mapFiles->get_Item(itemName);  // the missing-key error, outside the lock
    return version;
}

void FileSystem::AddEntry(System::String* itemName, int32_t version) {
    if (mapFiles == nullptr || !CheckItemName(itemName)) return;
    LockScope writing(rwl, LockScope::Write);
    // The map is set first because Serialize reads the version back from it.
    mapFiles->set_Item(itemName, version);
    Serialize(itemName);
}

// Removing an unknown but valid name does no harm, as the map and both deletions accept a missing
// entry.
void FileSystem::RemoveEntry(System::String* itemName) {
    if (mapFiles == nullptr || !CheckItemName(itemName)) return;
    LockScope writing(rwl, LockScope::Write);
    mapFiles->Remove(itemName);
    const std::string root = FSPathText();
    const std::string dataFile = root + "/" + itemName->ToUTF8();
    // The name check sees only text; this one resolves links on disk that could lead out of the
    // cache.
    if (!ParentStaysInside(dataFile, root)) {
        ReportRefusedName(itemName);
    } else {
        DeleteFile(dataFile);
    }
    // Runs even when the data file was refused, so the entry does not return at the next load. The
    // encoded name holds no slash and stays directly in the TOC folder.
    DeleteFile(TocPathText() + "/" + ItemNameToFileName(itemName)->ToUTF8());
}

void FileSystem::Format() {
    LockScope writing(rwl, LockScope::Write);
    // The TOC folder lies below the cache folder, so one walk deletes data files and TOC files
    // together. The map is then cleared to match and stays usable.
    DeleteRegularFilesBelow(FSPathText());
    if (mapFiles != nullptr) mapFiles->Clear();
}

// Expects the caller to hold the write lock and takes none itself. The longest version,
// "-2147483648", gives 32 + 1 + 11 = 44 characters, within the 64 that ReadVersion accepts.
void FileSystem::Serialize(System::String* itemName) {
    int32_t version = 0;
    if (!mapFiles->TryGetValue(itemName, &version)) return;
    WriteWhole(TocPathText() + "/" + ItemNameToFileName(itemName)->ToUTF8(),
               IntToHash(version)->ToUTF8() + "," + std::to_string(version));
}

MORVA_BIND(FileSystem) {
    MORVA_FIELD(mapFiles, managed::FieldAttr::Private);
    MORVA_FIELD(rwl, managed::FieldAttr::Private);
    MORVA_FIELD(rwlFS, managed::FieldAttr::Private);
    MORVA_GETTER(FSPath);
    MORVA_GETTER(ToCPath);
    MORVA_METHOD(Contains);
    MORVA_METHOD(GetVersion);
    MORVA_METHOD(AddEntry);
    MORVA_METHOD(RemoveEntry);
    MORVA_METHOD(Format);
}

}  // namespace Pellings
