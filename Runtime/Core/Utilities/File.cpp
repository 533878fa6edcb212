/*
 * Wraps a stdio stream in File, which tracks its own offset to save seeks, and adds whole-file
 * helpers and directory operations on POSIX calls. Most paths go through MakeAbsolutePath just
 * before the system call, so callers may pass relative ones. File reports through the log, while
 * the free helpers mostly answer with false or 0. Creating, deleting and lock-checking walk a tree
 * by recursion.
 */
#include "Runtime/Core/Utilities/File.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

const char* const kFileModeTexts[] = {"rb", "wb", "r+b", "ab"};

const char* ModeText(FileMode mode) {
    const int index = static_cast<int>(mode);
    // A value outside the enum opens for reading, the one mode that cannot create or truncate a
    // file.
    return (index >= 0 && index < 4) ? kFileModeTexts[index] : kFileModeTexts[0];
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
    const size_t length = strlen(suffix);
    return text.size() >= length && StrICmp(text.c_str() + text.size() - length, suffix) == 0;
}

// Skips names starting with a dot, "cvs" in any case, names ending in "~" and names ending in
// ".tmp" in any case.
bool IsIgnoredName(const std::string& name) {
    if (name.empty() || name[0] == '.') return true;
    if (StrICmp(name.c_str(), "cvs") == 0) return true;
    if (name.back() == '~') return true;
    return name.size() >= 4 && EndsWithIgnoringCase(name, ".tmp");
}

int DeleteRecursive(const std::string& path) {
    struct stat status;
    // lstat looks at the link itself, so a symbolic link to a directory is unlinked below and the
    // target's contents stay.
    if (lstat(path.c_str(), &status) != 0) return -1;
    if (!S_ISDIR(status.st_mode)) return unlink(path.c_str());
    DIR* directory = opendir(path.c_str());
    if (!directory) return -1;
    while (dirent* entry = readdir(directory)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        const int result = DeleteRecursive(AppendPathComponent(path, entry->d_name));
        // The first failure stops the walk; entries deleted before it stay deleted.
        if (result != 0) {
            closedir(directory);
            return result;
        }
    }
    closedir(directory);
    // rmdir removes only empty directories, so the contents had to go first.
    return rmdir(path.c_str());
}

}  // namespace

bool File::Open(const std::string& path, FileMode mode, int flags) {
    // Releases a stream left from an earlier Open. It also clears m_Path, so the new path is
    // stored afterwards.
    Close();
    m_Path = path;
    const std::string absolute = MakeAbsolutePath(path);
    const int attempts = (flags & kFileFlagRetry) ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Sleeps between attempts but not before the first, so a file that stays unavailable
        // blocks the caller for about 0.8 seconds.
        if (attempt > 0) Thread::Sleep(0.2);
        m_Stream = fopen(absolute.c_str(), ModeText(mode));
        m_Position = 0;
        if (m_Stream) {
            if (mode == FileModeAppend) m_Position = ftello(m_Stream);
            return true;
        }
    }
    if (!(flags & kFileFlagSilent)) ErrorString("Failed to open file at path: " + path);
    return false;
}

bool File::Close() {
    if (m_Stream) {
        if (fclose(m_Stream) != 0) ErrorString("Closing file " + m_Path);
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

bool File::SeekTo(int64_t position) {
    // Sequential access needs no seek. An m_Position of -1 means unknown and equals no valid
    // offset, so the next positioned call really seeks.
    if (position == m_Position) return true;
    if (position < 0 || fseeko(m_Stream, static_cast<off_t>(position), SEEK_SET) != 0) {
        m_Position = -1;
        return false;
    }
    m_Position = position;
    return true;
}

size_t File::Read(void* buffer, size_t count) {
    if (!m_Stream) {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    const size_t read = fread(buffer, 1, count, m_Stream);
    // A short count without a stream error is the end of the file: asking for 100 bytes with 30
    // left returns 30 and moves the position by 30. After an error the result is 0, even if some
    // bytes reached the buffer.
    if (read != count && ferror(m_Stream)) {
        clearerr(m_Stream);
        // Where the stream stands after a partial failure is unknown: seek next time.
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(read);
    return read;
}

size_t File::ReadAt(int64_t position, void* buffer, size_t count) {
    if (!m_Stream) {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position)) return 0;
    return Read(buffer, count);
}

bool File::Write(const void* data, size_t count) {
    if (!m_Stream) {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    // Success means that stdio took the bytes; they may stay in its buffer until a flush or the
    // close. After a short write the true offset is unknown, hence the -1.
    if (fwrite(data, 1, count, m_Stream) != count) {
        clearerr(m_Stream);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(count);
    return true;
}

bool File::WriteAt(int64_t position, const void* data, size_t count) {
    if (!m_Stream) {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position)) return false;
    if (fwrite(data, 1, count, m_Stream) != count) {
        clearerr(m_Stream);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(count);
    return true;
}

FILE* OpenFileStream(const std::string& path, FileMode mode) {
    return fopen(MakeAbsolutePath(path).c_str(), ModeText(mode));
}

size_t GetFileLength(const std::string& path) {
    FILE* stream = OpenFileStream(path, FileModeRead);
    // A result of 0 stands for a missing file as well as an empty one; FileExists tells them
    // apart.
    if (!stream) return 0;
    fseeko(stream, 0, SEEK_END);
    const off_t length = ftello(stream);
    fclose(stream);
    return length > 0 ? static_cast<size_t>(length) : 0;
}

bool ReadFromFile(const std::string& path, void* buffer, size_t count) {
    FILE* stream = OpenFileStream(path, FileModeRead);
    if (!stream) return false;
    fseeko(stream, 0, SEEK_END);
    const off_t length = ftello(stream);
    bool ok = false;
    // Checking the length first leaves the buffer untouched when the file is too short: 16 bytes
    // wanted from a 10-byte file fail without a read.
    if (length >= 0 && static_cast<uint64_t>(length) >= count) {
        fseeko(stream, 0, SEEK_SET);
        ok = fread(buffer, 1, count, stream) == count;
    }
    fclose(stream);
    return ok;
}

bool ReadStringFromFile(std::string* output, const std::string& path) {
    FILE* stream = OpenFileStream(path, FileModeRead);
    // The output keeps its old content when the file cannot be opened; a read that comes up short
    // clears it instead.
    if (!stream) return false;
    fseeko(stream, 0, SEEK_END);
    const off_t length = ftello(stream);
    if (length < 0) {
        fclose(stream);
        return false;
    }
    fseeko(stream, 0, SEEK_SET);
    output->resize(static_cast<size_t>(length));
    const size_t read = length > 0 ? fread(output->data(), 1, output->size(), stream) : 0;
    fclose(stream);
    if (read != output->size()) {
        output->clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* data, size_t count, const std::string& path) {
    File file;
    if (!file.Open(path, FileModeWrite, 0)) return false;
    const bool written = file.Write(data, count);
    file.Close();
    return written;
}

bool FileExists(const std::string& path) {
    struct stat status;
    // stat follows symbolic links, so a link to a regular file counts. Devices, pipes and sockets
    // are neither file nor directory here.
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat status;
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateDirectory(const std::string& path) {
    if (FileExists(path)) return false;
    if (DirectoryExists(path)) return true;
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

// Works upwards until a parent exists, then makes folders on the way back. With only "/a" present,
// "/a/b/c" first recurses for "/a/b"; the final call then finds that parent and makes "c".
bool CreateDirectoryRecursive(const std::string& path) {
    const std::string parent = DeleteLastPathComponent(path);
    // An absolute path's top level ("/x") has the root as parent.
    if (DirectoryExists(parent.empty() && !path.empty() && path[0] == '/' ? std::string("/") : parent)) {
        if (DirectoryExists(path)) return true;
        if (FileExists(path)) return false;
        return CreateDirectory(path);
    }
    // Without a slash there is no further parent to create, which ends the recursion.
    if (path.find('/') == std::string::npos) return false;
    if (!CreateDirectoryRecursive(parent)) return false;
    return CreateDirectoryRecursive(path);
}

bool DeleteFileOrDirectory(const std::string& path) { return DeleteRecursive(MakeAbsolutePath(path)) == 0; }

bool MoveFileOrDirectory(const std::string& from, const std::string& to) {
    // rename replaces an existing target file, and fails when the two paths are on different file
    // systems.
    return rename(from.c_str(), to.c_str()) == 0;
}

bool GetFolderContents(const std::string& path, std::set<std::string>* contents) {
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (!directory) return false;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || IsIgnoredName(name)) continue;
        // Joined to the path as the caller gave it, so a relative folder yields relative entries
        // that the other functions here accept. Names already in the set stay.
        contents->insert(AppendPathComponent(path, name));
    }
    closedir(directory);
    return true;
}

int IsFileOrFolderInUse(const std::string& path) {
    if (DirectoryExists(path)) {
        std::set<std::string> contents;
        GetFolderContents(path, &contents);
        // Goes through GetFolderContents, so files with ignored names are not checked, and an
        // empty folder is not in use.
        for (const std::string& entry : contents)
            if (IsFileOrFolderInUse(entry)) return 1;
        return 0;
    }
    if (!FileExists(path)) return 0;
    File file;
    if (!file.Open(path, FileModeRead, 0)) return 1;
    // flock locks belong to the open file description, so this separate open also conflicts with a
    // lock held elsewhere in this process.
    const int descriptor = open(MakeAbsolutePath(path).c_str(), O_RDONLY);
    int inUse = 0;
    if (descriptor >= 0) {
        // LOCK_NB makes the call fail at once instead of waiting for the holder. A lock that was
        // obtained is given back straight away.
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
            inUse = 1;
        else
            flock(descriptor, LOCK_UN);
        close(descriptor);
    }
    file.Close();
    return inUse;
}
