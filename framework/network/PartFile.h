#pragma once
// The partial files that downloads and whole-file writes go through, one helper for all of them. A writer claims
// the part file of its target for as long as it writes, in this process: the first writer of a file gets
// "<file>.part", one that starts while that claim is held gets "<file>.2.part" (then ".3.part", …). Two downloads
// of one file at once (two downloaders, or two requests of one address) thus never write into each other's bytes;
// each renames its own complete file over the target, so the target is whole whichever finishes last.
//
// Claims live in this process only: a part file a killed run left behind belongs to nobody, and the next writer of
// that file empties and reuses it. The first claim of a file that nothing in this process is writing also removes
// the extra part files ("<file>.2.part" on) an earlier run left. Plain C++, usable off the managed world.
#include <string>

namespace Pinwale::Network {

// The part file this writer of `target` writes; held until ReleasePartFile.
std::string ClaimPartFile(const std::string& target);
// Ends a claim (a path that is not claimed, or "", is ignored). Every writer releases on every path: success,
// failure and cancel alike.
void ReleasePartFile(const std::string& part);
// Whether a writer holds the part file now.
bool IsPartFileClaimed(const std::string& part);

// A claim held for a scope.
class PartFileClaim {
  public:
    explicit PartFileClaim(const std::string& target) : path_(ClaimPartFile(target)) {}
    ~PartFileClaim() { ReleasePartFile(path_); }
    PartFileClaim(const PartFileClaim&) = delete;
    PartFileClaim& operator=(const PartFileClaim&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace Pinwale::Network
