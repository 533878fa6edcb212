#pragma once
#include <string>
#include <string_view>

namespace ios {

// Replaces the file at `path` with `data` whole, readable by its owner only. The bytes go to a temporary file of
// this writer's own beside it ("<path>.XXXXXX.tmp"), synced, then renamed over the old file: a crash leaves the old
// or the new file, and two programs writing one store at once each put a whole file in place (the later rename
// wins) instead of writing into one shared temporary file and renaming it from under each other. Temporary files a
// killed writer left go with the next write. `killPoint` is reached between the sync and the rename. On failure the
// old file stays, the temporary file goes, and `why` names the file and the reason.
bool ReplaceOwnerOnlyFile(const std::string& path, const std::string& data, std::string_view killPoint,
                          std::string& why);

}  // namespace ios
