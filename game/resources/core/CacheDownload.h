#pragma once
// Downloads into the resource cache folder: a transfer writes a part file claimed for it alone
// (Pinwale::Network::ClaimPartFile), which becomes the file only once the transfer ended without
// error or cancellation and, when the expected size is known, with exactly that many bytes. A failed
// transfer leaves nothing under the file's name.

#include <cstdint>
#include <string>

namespace System {
class Exception;
}

namespace Pellings {

// The missing folders of the file's path, made from the top down; false when one cannot be made.
bool CreateRouteDirectories(const std::string& file);
// Called on the transfer's thread when it ends: "" when the part file `part` became the file, else
// the error text (the part file deleted). The claim on `part` ends either way. `expectedSize` < 0:
// any size.
std::string CompleteCacheDownload(const std::string& file, const std::string& part, int64_t expectedSize,
                                  System::Exception* error, bool cancelled);
// "file://" + the absolute path, as written.
std::string FileUriText(const std::string& path);
// The extension of the path's last segment with its dot, or "".
std::string ExtensionOf(const std::string& path);

}  // namespace Pellings
