/*
 * Makes the folders for a cache file and settles how its download ended, with two small helpers
 * for path texts. The functions share no state of their own; what they pass on lies in the file
 * system and in the claim on the part file. Ending a download gathers any reason for failure in
 * one message, and only an empty message lets the rename happen.
 */
#include "game/resources/core/CacheDownload.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "framework/network/PartFile.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Pellings {

bool CreateRouteDirectories(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = file.substr(0, slash);
    for (size_t at = 1; at <= folder.size(); ++at) {
        // Stops at each slash and at the end: "/a/b/c.bin" tries "/a" and then "/a/b".
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string partial = folder.substr(0, at);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    // EEXIST is also reported for a plain file of that name, so the last step checks for a real
    // folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CompleteCacheDownload(const std::string& file, const std::string& part, int64_t expectedSize,
                                  System::Exception* error, bool cancelled) {
    std::string message;
    if (error != nullptr) {
        System::String* text = error->get_Message();
        message = text != nullptr && text->Length() > 0 ? text->ToUTF8() : std::string("transfer failed");
    }
    // Cancellation replaces whatever error text was there.
    if (cancelled) message = "WebClient download was cancelled";
    if (message.empty()) {
        struct stat info;
        if (::stat(part.c_str(), &info) != 0) {
            message = "the downloaded file is missing";
        } else if (expectedSize >= 0 && int64_t(info.st_size) != expectedSize) {
            message = "downloaded " + std::to_string(int64_t(info.st_size)) + " bytes, expected " +
                      std::to_string(expectedSize);
        } else if (std::rename(part.c_str(), file.c_str()) != 0) {
            message = "the downloaded file could not be moved into place";
        }
    }
    // Deletes before the claim is released, so a later claimant cannot lose its own part file.
    if (!message.empty()) ::unlink(part.c_str());
    Pinwale::Network::ReleasePartFile(part);
    return message;
}

std::string FileUriText(const std::string& path) { return "file://" + path; }

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot);
}

}  // namespace Pellings
