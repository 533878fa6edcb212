#include "platform/ios/OwnerOnlyFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ios/KillPoints.h"

namespace ios {
namespace {
constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kTempSuffixLength = sizeof(kTempSuffix) - 1;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteWhole(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A writer holds a lock on its temporary file until it is renamed or removed, so one nobody holds was left by a
// writer that was killed.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = name + ".";
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() <= prefix.size() + kTempSuffixLength || entryName.compare(0, prefix.size(), prefix) != 0 ||
            entryName.compare(entryName.size() - kTempSuffixLength, kTempSuffixLength, kTempSuffix) != 0)
            continue;
        abandoned.push_back(folder + "/" + entryName);
    }
    ::closedir(dir);
    for (const std::string& temp : abandoned) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(temp.c_str());
        ::close(fd);
    }
}

// Creates and locks this writer's temporary file. A writer tidying the folder may remove a new file before its
// creator locks it; the creator sees its name gone and makes another.
int CreateLockedTemporary(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = path + ".XXXXXX" + kTempSuffix;
        const int fd = ::mkostemps(pattern.data(), static_cast<int>(kTempSuffixLength), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat byName = {};
        struct stat byHandle = {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &byHandle) == 0 && ::lstat(pattern.c_str(), &byName) == 0 &&
            byName.st_dev == byHandle.st_dev && byName.st_ino == byHandle.st_ino) {
            temp = std::move(pattern);
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}
}  // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& data, unsigned mode, std::string_view killPoint,
                      std::string& why) {
    RemoveAbandonedTemporaries(FolderOf(path), NameOf(path));
    std::string temp;
    const int fd = CreateLockedTemporary(path, temp);
    if (fd < 0) {
        why = path + ".XXXXXX" + kTempSuffix + ": " + std::strerror(errno);
        return false;
    }
    int error = 0;
    if (!WriteWhole(fd, data) || ::fchmod(fd, static_cast<mode_t>(mode)) != 0 || ::fsync(fd) != 0) error = errno;
    if (error == 0) ReachKillPoint(killPoint, path);
    // Renamed while still locked, so no tidying writer takes it for abandoned.
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    ::close(fd);  // the bytes are synced already
    if (error != 0) {
        why = path + ": " + std::strerror(error);
        return false;
    }
    return true;
}

bool ReplaceOwnerOnlyFile(const std::string& path, const std::string& data, std::string_view killPoint,
                          std::string& why) {
    return ReplaceWholeFile(path, data, 0600, killPoint, why);
}

}  // namespace ios
