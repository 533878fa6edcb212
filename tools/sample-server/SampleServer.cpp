#include "tools/sample-server/SampleServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/rooms/RoomServer.h"
#include "tools/sample-server/ApiRoad.h"
#include "tools/sample-server/AssetHost.h"
#include "tools/sample-server/CoopMaster.h"
#include "tools/sample-server/DeploymentSettings.h"
#include "tools/sample-server/LargeAccount.h"
#include "tools/sample-server/SampleCertificates.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/chat/ChatServer.h"

namespace MorvaSampleServer {
namespace {

// How long a connection may stay silent in the middle of a request or answer.
constexpr int kHttpTimeoutSeconds = 10;
// How long an answered connection waits for its next request, and how many requests it carries: long
// enough for a client's next request of a batch, short enough that idle connections do not hold the
// workers (each connection holds one while it is open).
constexpr int kKeepAliveSeconds = 1;
constexpr size_t kKeepAliveRequests = 100;
// Workers of a listener: the connections it serves at once.
constexpr size_t kWorkers = 24;

// The listener's workers, counting the connections they are handed (one for each accepted connection).
class CountingWorkers : public httplib::TaskQueue {
  public:
    CountingWorkers(size_t workers, std::atomic<int64_t>& accepted) : pool_(workers), accepted_(accepted) {}
    void enqueue(std::function<void()> work) override {
        accepted_.fetch_add(1, std::memory_order_relaxed);
        pool_.enqueue(std::move(work));
    }
    void shutdown() override { pool_.shutdown(); }

  private:
    httplib::ThreadPool pool_;
    std::atomic<int64_t>& accepted_;
};

// Ends the reading side of every connection this process accepted on 127.0.0.1:port (the listening
// socket itself is closed by then): a worker waiting for an idle connection's next request sees its end
// at once, while an answer being written still goes out whole. The server library keeps the accepted
// sockets to itself, so they are found among the process's open files by their local address.
void EndReadingOfConnectionsTo(int port) {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own) continue;
        sockaddr_in local{};
        socklen_t size = sizeof(local);
        if (getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET ||
            size != sizeof(local))
            continue;
        if (ntohs(local.sin_port) != port || local.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) continue;
        ::shutdown(int(fd), SHUT_RD);
    }
    closedir(folder);
}

// The certificates and the account key, written with the sample's own when the folder lacks them.
bool PrepareKeys(const std::string& dir, std::string& error) {
    auto has = [&](const char* name) { return std::filesystem::is_regular_file(std::filesystem::path(dir) / name); };
    if ((!has(kSampleCaFile) || !has(kSampleServerCertFile) || !has(kSampleServerKeyFile)) &&
        !WriteSampleCertificates(dir)) {
        error = "cannot write the sample certificates into " + dir;
        return false;
    }
    if ((!has(kSampleAccountKeyFile) || !has(kSampleAccountPublicKeyFile)) && !WriteSampleAccountKey(dir)) {
        error = "cannot write the sample account key into " + dir;
        return false;
    }
    return true;
}

// An HTTPS server on 127.0.0.1 at a free port, not yet accepting.
std::unique_ptr<httplib::SSLServer> MakeHttpsServer(const std::string& certsDir, int& port, std::string& error) {
    const std::string cert = (std::filesystem::path(certsDir) / kSampleServerCertFile).string();
    const std::string key = (std::filesystem::path(certsDir) / kSampleServerKeyFile).string();
    auto server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server->is_valid()) {
        error = "cannot load the TLS certificate from " + certsDir;
        return nullptr;
    }
    server->set_read_timeout(kHttpTimeoutSeconds, 0);
    server->set_write_timeout(kHttpTimeoutSeconds, 0);
    // An answer's pieces go out at once (not held for the peer's delayed acknowledgement, 40 ms an answer), and a
    // connection stays open a moment for the client's next request: a batch of files fetched one after another pays
    // one TLS handshake, not one per file. A stop ends idle connections at once (Listener::Stop).
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(kKeepAliveRequests);
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    // The library listens with a queue of 5 connections, and a screen asks the asset host for all its pictures at
    // once, each over a connection of its own (the gacha animation's forty-odd): the openings beyond the queue are
    // dropped and each of those downloads waits out its retransmission, a second. The socket it binds is kept here
    // to listen again with the system's longest queue.
    auto bound = std::make_shared<socket_t>(-1);
    server->set_socket_options([bound](socket_t sock) {
        httplib::default_socket_options(sock);
        *bound = sock;
    });
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0 || *bound < 0 || ::listen(*bound, SOMAXCONN) != 0) {
        error = "cannot listen on 127.0.0.1";
        return nullptr;
    }
    return server;
}

std::string HttpsBase(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

}  // namespace

// An HTTPS server and the thread of its listen loop.
struct Listener {
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::thread thread;
    std::atomic<bool> ended{false};
    std::atomic<int64_t> accepted{0};

    void Run() {
        server->new_task_queue = [this] { return new CountingWorkers(kWorkers, accepted); };
        thread = std::thread([this] {
            server->listen_after_bind();
            ended = true;
        });
    }
    void Stop() {
        // A stop before the listen loop has begun would be lost: wait until it runs (or has returned).
        if (thread.joinable()) {
            while (!server->is_running() && !ended) std::this_thread::yield();
            server->stop();
            // The loop returns once every worker is done: connections waiting for a next request end now (again
            // while it winds down, for one accepted as the listening socket closed).
            while (!ended) {
                EndReadingOfConnectionsTo(port);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            thread.join();
        }
    }
};

struct SampleServer::Parts {
    ServerContext context;
    ChatConfig chatConfig;
    std::unique_ptr<ApiRoad> road;
    std::unique_ptr<MorvaSampleServer::AssetHost> assetHost;
    Listener api;
    Listener assets;
    ChatServer chat;
    RoomKit::RoomServer rooms{RoomKit::RoomServer::Mode::Threaded};
    CoopMaster coopMaster;
    int apiPort = 0;
    int assetPort = 0;
    std::string caFile;
};

SampleServer::SampleServer() = default;
SampleServer::~SampleServer() { Stop(); }

bool SampleServer::Start(const SampleServerOptions& options, std::string& error) {
    Stop();
    auto parts = std::make_unique<Parts>();
    ServerContext& context = parts->context;
    if (!PrepareKeys(options.certsDir, error)) return false;
    std::error_code fsError;
    parts->caFile =
        std::filesystem::absolute(std::filesystem::path(options.certsDir) / kSampleCaFile, fsError).string();
    if (!context.maskKey.LoadPem((std::filesystem::path(options.certsDir) / kSampleAccountKeyFile).string())) {
        error = "cannot load the account key from " + options.certsDir;
        return false;
    }
    if (!options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir, fsError)) {
        error = "the data folder " + options.dataDir + " does not exist";
        return false;
    }
    if (!context.store.Open(options.statePath, options.reset, error)) return false;
    context.seed = options.seed;
    context.fixedKeysForTests = options.fixedKeysForTests;
    context.storeKey.SetPath(options.storeKeyFile);
    if (options.startTime) context.clock.StartAt(*options.startTime);
    if (options.fixedTime) context.clock.Fix(*options.fixedTime);
    if (const size_t moved = context.MoveOverSessionKeys(); moved > 0)
        std::fprintf(stderr,
                     "morva-sample-server: %zu accounts of an older state keep the keys it derived from the seed until "
                     "--reset; their sessions now end with their next login\n",
                     moved);
    context.newAccountKind = options.accountKind;
    context.earlierWalletHistory = options.earlierWalletHistory;
    context.fullPresentBox = options.fullPresentBox;
    context.masterFault = options.masterFault;
    context.apiFaults = options.apiFaults;
    context.faults.Set(options.faults);
    context.dataDir = options.dataDir;
    parts->chatConfig = options.chat ? *options.chat : MakeSampleChatConfig(options.seed);
    // The connection and room passwords the login answer hands out: random for each start, unless fixed for tests.
    if (!options.chat && !options.fixedKeysForTests) {
        parts->chatConfig.serverPassword = HexLower(RandomBytes(8));
        for (ChatRoomConfig& room : parts->chatConfig.rooms) room.password = HexLower(RandomBytes(8));
    }
    // The large account's friends have filled the first room's history.
    if (options.accountKind == AccountKind::Large && !parts->chatConfig.rooms.empty()) {
        parts->chatConfig.rooms.front().history = LargeAccountChatHistory();
        parts->chatConfig.historyLimit = std::max<size_t>(parts->chatConfig.historyLimit, kLargeAccountChatLines);
    }
    context.chat = &parts->chatConfig;

    parts->api.server = MakeHttpsServer(options.certsDir, parts->apiPort, error);
    if (!parts->api.server) return false;
    parts->api.port = parts->apiPort;
    parts->assets.server = MakeHttpsServer(options.certsDir, parts->assetPort, error);
    if (!parts->assets.server) return false;
    parts->assets.port = parts->assetPort;
    context.apiBase = HttpsBase(parts->apiPort);
    context.assetBase = HttpsBase(parts->assetPort);
    parts->road = std::make_unique<ApiRoad>(context, options.logRequests);
    parts->road->Install(*parts->api.server);
    parts->assetHost = std::make_unique<MorvaSampleServer::AssetHost>(options.dataDir, options.logRequests,
                                                                      options.assetFault, &context.faults);
    parts->assetHost->Install(*parts->assets.server);
    if (!parts->chat.Start(parts->chatConfig, 0, error, &context.faults)) return false;
    FaultPlan* faults = &context.faults;
    parts->rooms.SetDropAfterJoin([faults] {
        for (const FaultRule& rule : faults->Fire("", "", false, true))
            if (rule.mode == FaultMode::DropAfter) return true;
        return false;
    });
    // The co-op road's steps go to the server's log with its requests, and always with the scripted master: a
    // co-op battle that stops says where.
    std::function<void(const std::string&)> roomLog;
    if (options.logRequests || options.coop)
        roomLog = [](const std::string& line) { std::fprintf(stderr, "morva-sample-server: %s\n", line.c_str()); };
    if (roomLog) parts->rooms.SetLog([roomLog](const std::string& line) { roomLog("rooms: " + line); });
    if (std::string why; !parts->rooms.Start(0, &why)) {
        error = "cannot start the room server: " + why;
        return false;
    }
    if (options.coop && !parts->coopMaster.Start(parts->rooms.Port(), CoopMasterScript{}, error, roomLog)) return false;

    if (!options.settingsPath.empty()) {
        DeploymentEndpoints endpoints;
        endpoints.apiHost = context.apiBase;
        endpoints.assetHost = context.assetBase;
        endpoints.chatHost = "127.0.0.1";
        endpoints.chatPort = parts->chat.Port();
        endpoints.roomHost = "127.0.0.1";
        endpoints.roomPort = parts->rooms.Port();
        endpoints.caFile = parts->caFile;
        endpoints.officialSite = context.apiBase + "page/official";
        endpoints.chatBotUser = kChatBotUser;
        endpoints.chatBotHost = parts->chatConfig.serverName;
        if (!WriteDeploymentSettings(options.settingsPath, endpoints, error)) return false;
    }
    parts->api.Run();
    parts->assets.Run();
    parts_ = std::move(parts);
    return true;
}

void SampleServer::Stop() {
    if (!parts_) return;
    parts_->chat.Stop();
    parts_->coopMaster.Stop();
    parts_->rooms.Stop();
    parts_->api.Stop();
    parts_->assets.Stop();
    parts_.reset();
}

void SampleServer::SetFaults(std::vector<FaultRule> rules) {
    if (parts_) parts_->context.faults.Set(std::move(rules));
}

std::vector<int64_t> SampleServer::FaultMatches() const {
    return parts_ ? parts_->context.faults.Matched() : std::vector<int64_t>{};
}

std::vector<std::string> SampleServer::RandomStringsSeen() const {
    return parts_ ? parts_->context.RandomStrings() : std::vector<std::string>{};
}

int64_t SampleServer::ConnectionsAccepted() const {
    return parts_ ? parts_->api.accepted.load() + parts_->assets.accepted.load() : 0;
}

int SampleServer::ApiPort() const { return parts_ ? parts_->apiPort : 0; }
int SampleServer::AssetPort() const { return parts_ ? parts_->assetPort : 0; }
int SampleServer::ChatPort() const { return parts_ ? parts_->chat.Port() : 0; }
int SampleServer::RoomPort() const { return parts_ ? parts_->rooms.Port() : 0; }
std::string SampleServer::ApiHost() const { return parts_ ? parts_->context.apiBase : std::string(); }
std::string SampleServer::AssetHost() const { return parts_ ? parts_->context.assetBase : std::string(); }
std::string SampleServer::CaFile() const { return parts_ ? parts_->caFile : std::string(); }
const ChatConfig& SampleServer::Chat() const {
    static const ChatConfig kNone;
    return parts_ ? parts_->chatConfig : kNone;
}

}  // namespace MorvaSampleServer
