/*
 * Carries new content through open, write, fsync, close and rename, each step checking the error
 * the earlier ones left in error_. The order of calls is construct, Write as often as needed, then
 * Commit once. The destructor cleans up from whichever stage was reached.
 */
#include "game/masterdata/store/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/ios/KillPoints.h"

namespace Vantor::Database {

WholeFileWriter::WholeFileWriter(std::string path) : path_(std::move(path)), temporary_(path_) {
    fd_ = ::open(temporary_.Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) error_ = errno;
}

WholeFileWriter::~WholeFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    // Before the claim ends, so the removal never takes a later writer's file.
    if (!committed_) ::unlink(temporary_.Path().c_str());
}

bool WholeFileWriter::Fail(int error) {
    // The first error wins: the EBADF passed by a call after a full disk leaves ENOSPC in place.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool WholeFileWriter::Write(const uint8_t* bytes, size_t size) {
    if (error_ != 0 || fd_ < 0) return Fail(EBADF);
    while (size > 0) {
        const ssize_t put = ::write(fd_, bytes, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // A write may take only part: with a 64 KiB file limit, 1 MiB puts 65536 bytes, and the
        // next round gets EFBIG.
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

bool WholeFileWriter::Commit() {
    if (error_ != 0 || fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    // Cleared before the close, so the destructor cannot close the same number again, even when
    // this close fails.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    ios::ReachKillPoint("file-write", path_);
    if (::rename(temporary_.Path().c_str(), path_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    // The rename reaches the disk with its folder.
    const size_t slash = path_.rfind('/');
    // "a/b.db" gives "a/"; a bare "b.db" gives ".".
    const std::string folderPath = slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

int ReplaceFileWhole(const std::string& path, const uint8_t* bytes, size_t size) {
    WholeFileWriter out(path);
    if (out.Write(bytes, size)) out.Commit();
    return out.Error();
}

}  // namespace Vantor::Database
