#pragma once
#include <string>
#include <string_view>

namespace ios {

// Replaces the file at `path` with `data` whole, with the permission bits `mode`. The bytes go to a temporary file
// of this writer's own beside it ("<path>.XXXXXX.tmp", readable by its owner only until it takes `mode`), synced,
// then renamed over the old file: a crash leaves the old or the new file, and two programs writing one file at once
// each put a whole file in place (the later rename wins) instead of writing into one shared temporary file and
// renaming it from under each other. Temporary files a killed writer left go with the next write. `killPoint` (empty:
// none) is reached between the sync and the rename. On failure the old file stays, the temporary file goes, and
// `why` names the file and the reason.
bool ReplaceWholeFile(const std::string& path, const std::string& data, unsigned mode, std::string_view killPoint,
                      std::string& why);

// The same for a file readable by its owner only (the device's stores).
bool ReplaceOwnerOnlyFile(const std::string& path, const std::string& data, std::string_view killPoint,
                          std::string& why);

}  // namespace ios
