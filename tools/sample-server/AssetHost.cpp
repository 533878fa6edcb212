/*
 * Answers HTTP GETs with the files of one folder and can spoil those answers on purpose. The
 * constructor pins the folder to its canonical path, Resolve turns a request path into a file
 * below it or into a 403 or 404, and the handler set by Install gathers the faults, resolves the
 * path and streams the file in chunks. That handler holds a pointer to the AssetHost, so the host
 * must outlive the server's use of it. Faults are gathered before the file is looked up, so one
 * can answer for a path that names no file.
 */
#include "tools/sample-server/AssetHost.h"

#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "tools/sample-server/FaultPlan.h"

namespace MorvaSampleServer {
namespace {

// Longest path and deepest folder nesting the host looks at.
constexpr size_t kMaxAssetPath = 1024;
// A path of 16 segments passes and one of 17 gets 403; a path longer than kMaxAssetPath gets 404
// before it is split.
constexpr size_t kMaxAssetDepth = 16;

}  // namespace

AssetHost::AssetHost(std::string root, bool logRequests, AssetFault fault, FaultPlan* faults)
    : logRequests_(logRequests), fault_(fault), faults_(faults) {
    // This overload of canonical reports through error instead of throwing, so a folder that
    // cannot be resolved leaves root_ empty and Resolve answers 404 to every path.
    std::error_code error;
    if (!root.empty()) {
        const std::filesystem::path canonical = std::filesystem::canonical(root, error);
        if (!error) root_ = canonical.string();
    }
}

bool AssetHost::Resolve(const std::string& requestPath, std::string& file, int& status) const {
    status = 404;
    if (root_.empty() || requestPath.size() < 2 || requestPath.size() > kMaxAssetPath || requestPath[0] != '/')
        return false;
    std::filesystem::path path(root_);
    size_t depth = 0;
    size_t start = 1;
    // The test is <= so that a trailing slash yields one last, empty segment: for "/a/" start
    // reaches 3, the path's size, and the path is refused with 403.
    while (start <= requestPath.size()) {
        size_t end = requestPath.find('/', start);
        if (end == std::string::npos) end = requestPath.size();
        const std::string segment = requestPath.substr(start, end - start);
        // Every segment a plain name: no empty, "." or ".." segments, no hidden names, no separators
        // or NULs that the decoded path might carry.
        if (segment.empty() || segment[0] == '.' || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos || ++depth > kMaxAssetDepth) {
            status = 403;
            return false;
        }
        path /= segment;
        start = end + 1;
    }
    // Links are followed, but what they lead to must still lie inside the folder.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    // canonical fails when nothing exists at the path; status still holds the 404 set at the top.
    if (error) return false;
    const std::string resolved = canonical.string();
    // The prefix alone is not enough: with the root "/data/a", the file "/data/ab/x" starts with
    // the same text, but the character after the prefix is "b" and not "/".
    if (resolved.compare(0, root_.size(), root_) != 0 || resolved.size() <= root_.size() ||
        resolved[root_.size()] != '/') {
        status = 403;
        return false;
    }
    struct stat info {};
    // A folder inside the root gets this far and is answered with 404.
    if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    file = resolved;
    status = 200;
    return true;
}

void AssetHost::Install(httplib::Server& server) {
    // Requests to the asset host carry no body.
    server.set_payload_max_length(0);
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::string file;
        int status = 0;
        const bool download = request.path.rfind("/asset_bundle/", 0) == 0 || request.path.rfind("/raw_image/", 0) == 0;
        // The configured fault touches bundles and raw images only; the rules below may set one
        // for other paths too.
        AssetFault fault = download ? fault_ : AssetFault::None;
        bool corrupt = false, drop = false;
        int httpStatus = 0;
        if (faults_ != nullptr) {
            // Delays add up over the rules, while of several Cut, WrongSize and NotFound rules the
            // last one wins.
            for (const FaultRule& rule : faults_->Fire("", request.path.size() > 1 ? request.path.substr(1) : "")) {
                switch (rule.mode) {
                    case FaultMode::Delay:
                        std::this_thread::sleep_for(std::chrono::milliseconds(rule.value));
                        break;
                    case FaultMode::DropBefore:
                        drop = true;
                        break;
                    case FaultMode::HttpStatus:
                        httpStatus = int(rule.value);
                        break;
                    case FaultMode::Cut:
                        fault = AssetFault::CutBody;
                        break;
                    case FaultMode::WrongSize:
                        fault = AssetFault::WrongSize;
                        break;
                    case FaultMode::NotFound:
                        fault = AssetFault::NotFound;
                        break;
                    case FaultMode::Corrupt:
                        corrupt = true;
                        break;
                    default:
                        break;
                }
            }
        }
        if (drop) {
            // The head goes out, then the connection ends: no body comes.
            response.set_content_provider(size_t(1), "application/octet-stream",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            if (logRequests_) std::fprintf(stderr, "morva-sample-server: asset %s -> dropped\n", request.path.c_str());
            return;
        }
        // A forced status comes first, then a forced 404; in both cases the file is never opened.
        if (httpStatus != 0) {
            status = httpStatus;
        } else if (fault == AssetFault::NotFound) {
            status = 404;
        } else if (Resolve(request.path, file, status)) {
            // The content provider runs after this handler has returned, and it must be copyable,
            // which a stream is not; the shared pointer solves both.
            auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
            std::error_code error;
            const auto size = static_cast<size_t>(std::filesystem::file_size(file, error));
            if (!*stream || error) {
                status = 404;
            } else {
                // Cut: the announced length, but the connection ends after half of it.
                const size_t end = fault == AssetFault::CutBody ? size / 2 : size;
                const size_t announced = fault == AssetFault::WrongSize ? size + 16 : size;
                // Called again with a growing offset until the announced length is sent; returning
                // false ends the connection early. For a file of 1000 bytes, a cut announces 1000
                // and stops at 500, and a wrong size announces 1016 with zeros from 1000 on.
                response.set_content_provider(
                    announced, "application/octet-stream",
                    [stream, end, size, corrupt](size_t offset, size_t length, httplib::DataSink& sink) {
                        if (offset >= size) {  // the wrong size's extra bytes
                            const std::vector<char> zeros(length, 0);
                            return sink.write(zeros.data(), zeros.size());
                        }
                        if (offset >= end) return false;
                        // At most 64 KiB a call, and never past end, so a cut falls on the exact
                        // byte.
                        std::vector<char> chunk(std::min<size_t>({length, size_t(1) << 16, end - offset}));
                        stream->seekg(static_cast<std::streamoff>(offset));
                        stream->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                        const auto got = static_cast<size_t>(stream->gcount());
                        if (corrupt) {
                            // Flips each byte whose position in the file is a multiple of 64,
                            // however the chunks fall: at offset 100 the first index is 28, which
                            // is position 128.
                            for (size_t i = (64 - offset % 64) % 64; i < got; i += 64) chunk[i] = char(~chunk[i]);
                        }
                        // Reading nothing, as when the file shrank after its size was taken, ends
                        // the transfer.
                        return got > 0 && sink.write(chunk.data(), got);
                    });
            }
        }
        response.status = status;
        if (status != 200)
            response.set_content(status == 403   ? "forbidden\n"
                                 : status >= 500 ? "server error\n"
                                                 : "not found\n",
                                 "text/plain");
        if (logRequests_) std::fprintf(stderr, "morva-sample-server: asset %s -> %d\n", request.path.c_str(), status);
    });
}

}  // namespace MorvaSampleServer
