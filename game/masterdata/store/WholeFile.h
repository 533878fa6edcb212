#pragma once
// Files of the master database replaced whole: the new content goes to a part file beside the file, claimed
// for this write (Pinwale::Network::ClaimPartFile), and is renamed over it only when complete and on the disk,
// so a write cut short (a crash, a full disk) leaves the previous file in place, and two writes at once never
// mix. Plain calls with error numbers, usable off the managed world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/network/PartFile.h"

namespace Vantor::Database {

class WholeFileWriter {
  public:
    // Opens its part file (created or emptied); Error() tells whether that failed.
    explicit WholeFileWriter(std::string path);
    // Removes the temporary file unless committed.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // 0, or the error number of the first failure (every later call then does nothing).
    int Error() const { return error_; }
    bool Write(const uint8_t* bytes, size_t size);
    // Flushes, closes and renames over the path; false (the path untouched) on any failure.
    bool Commit();

  private:
    bool Fail(int error);

    std::string path_;
    Pinwale::Network::PartFileClaim temporary_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The bytes as the whole new content of the path; 0 or the error number.
int ReplaceFileWhole(const std::string& path, const uint8_t* bytes, size_t size);

}  // namespace Vantor::Database
