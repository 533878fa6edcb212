#pragma once
// The asset host: the files of one data folder (the master database, asset bundles, raw images and
// the version files beside them) served by GET and HEAD. Only regular files inside the folder are
// served: a path with "." or ".." segments, a hidden name or a link that leads outside is refused.
#include <string>

namespace httplib {
class Server;
}

namespace MorvaSampleServer {

class FaultPlan;

// How downloads of bundles and raw images ("asset_bundle/..." and "raw_image/...") fail on purpose, for the
// client's failure roads: the body cut off halfway (the connection closes), the file with 16 more bytes
// than its master record says, or not found.
enum class AssetFault { None, CutBody, WrongSize, NotFound };

class AssetHost {
  public:
    // root may be empty: then every path is not found.
    // faults (may be null) adds the --faults rules aimed at the asset host, counted per request.
    AssetHost(std::string root, bool logRequests, AssetFault fault = AssetFault::None, FaultPlan* faults = nullptr);
    void Install(httplib::Server& server);

    // Resolves a request path ("/master/master.db") to a file inside the folder; false (with the HTTP
    // status to answer, 403 or 404) when it names nothing that may be served.
    bool Resolve(const std::string& requestPath, std::string& file, int& status) const;

  private:
    std::string root_;  // canonical, without a trailing "/"
    bool logRequests_;
    AssetFault fault_;
    FaultPlan* faults_;
};

}  // namespace MorvaSampleServer
