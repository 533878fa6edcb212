#pragma once
// The engine's file layer over C stdio and POSIX directory calls. Relative paths resolve against
// the base folder (PathNameUtility.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

enum FileMode { FileModeRead = 0, FileModeWrite = 1, FileModeReadWrite = 2, FileModeAppend = 3 };

enum FileOpenFlags {
    kFileFlagSilent = 0x1,  // no message on failure
    kFileFlagRetry = 0x2,   // four more attempts, 0.2 seconds apart
};

class File {
  public:
    File() = default;
    // Releases the path only: the owner closes the file first.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, FileMode mode, int flags = 0);
    bool Close();
    bool IsOpen() const { return m_Stream != nullptr; }

    // Reads at the current position; a short read at the end is a success.
    size_t Read(void* buffer, size_t count);
    // Seeks only when position differs from the recorded one; a failure leaves the position at -1.
    size_t ReadAt(int64_t position, void* buffer, size_t count);
    bool Write(const void* data, size_t count);
    bool WriteAt(int64_t position, const void* data, size_t count);

    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

  private:
    bool SeekTo(int64_t position);

    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_Stream = nullptr;
};

FILE* OpenFileStream(const std::string& path, FileMode mode);
// 0 when the file cannot be opened.
size_t GetFileLength(const std::string& path);
// True when the file holds at least count bytes and they were read from its start.
bool ReadFromFile(const std::string& path, void* buffer, size_t count);
bool ReadStringFromFile(std::string* output, const std::string& path);
bool WriteBytesToFile(const void* data, size_t count, const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// False when a regular file is there; true when the directory exists or was made (0755).
bool CreateDirectory(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
// A file, or a directory with everything below it (symbolic links are removed, not followed).
bool DeleteFileOrDirectory(const std::string& path);
// Renames the two paths as given (not resolved against the base folder).
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
// Inserts path/name of each entry, leaving out hidden, version-control, backup and temporary names.
bool GetFolderContents(const std::string& path, std::set<std::string>* contents);
// Non-zero when some file at or below the path is locked by another holder or cannot be opened.
int IsFileOrFolderInUse(const std::string& path);
