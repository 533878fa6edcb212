// The asset host serves the files of its data folder, version files included, and nothing outside it
// however the path is spelt; a connection carries a client's next requests, and a stop ends it at once.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;

class AssetHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options_ = ServerOptionsIn(dir_);
        WriteFileText(options_.dataDir + "/bundles/a.bundle", std::string("bundle\0bytes", 12));
        WriteFileText(options_.dataDir + "/bundles/a.bundle.version", "3\n");
        WriteFileText(options_.dataDir + "/.hidden", "hidden");
        WriteFileText(dir_ / "outside/secret.txt", "secret");
        std::filesystem::create_directory_symlink(dir_ / "outside", options_.dataDir + "/link-out");
        std::filesystem::create_symlink(dir_ / "outside/secret.txt", options_.dataDir + "/link-file");
        std::filesystem::create_symlink(options_.dataDir + "/bundles/a.bundle", options_.dataDir + "/link-in");
        std::string error;
        ASSERT_TRUE(server_.Start(options_, error)) << error;
    }
    HttpAnswer Get(const std::string& path) { return Https(server_.AssetHost() + path, server_.CaFile(), {}, {}); }

    TempDir dir_;
    MorvaSampleServer::SampleServerOptions options_;
    MorvaSampleServer::SampleServer server_;
};

TEST_F(AssetHostTest, ServesTheFilesOfItsFolderByteForByte) {
    struct Case {
        const char* path;
        std::string body;
    };
    for (const Case& c : {Case{"bundles/a.bundle", std::string("bundle\0bytes", 12)},
                          Case{"bundles/a.bundle.version", "3\n"}, Case{"link-in", std::string("bundle\0bytes", 12)}}) {
        const HttpAnswer answer = Get(c.path);
        EXPECT_EQ(answer.status, 200) << c.path;
        EXPECT_EQ(answer.body, c.body) << c.path;
    }
    EXPECT_EQ(Get("bundles/missing.bundle").status, 404);
    EXPECT_EQ(Get("bundles").status, 404);
}

TEST_F(AssetHostTest, RefusesEveryPathOutsideItsFolder) {
    for (const char* path : {"../outside/secret.txt", "%2e%2e/outside/secret.txt", "bundles/../../outside/secret.txt",
                             "..%2foutside%2fsecret.txt", "bundles%5c..%5c..%5coutside%5csecret.txt", ".hidden",
                             "bundles//a.bundle", "link-out/secret.txt", "link-file", "bundles/a.bundle%00.txt"}) {
        const HttpAnswer answer = Get(path);
        EXPECT_TRUE(answer.status == 403 || answer.status == 404) << path << ": " << answer.status;
        EXPECT_EQ(answer.body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("hidden"), std::string::npos) << path;
    }
    // Requests to the asset host carry no body.
    EXPECT_NE(Https(server_.AssetHost() + "bundles/a.bundle", server_.CaFile(), {}, std::string("x")).status, 200);
}

// A screen asks for all its pictures at once, each over a connection of its own (the host closes a connection
// with its answer): the gacha animation's forty-odd downloads start in one frame. A listen queue shorter than the
// burst drops the extra connections' first packets, and each such download waits out the retransmission, a second
// of nothing on the screen. Every connection of a burst goes through at its first attempt.
TEST_F(AssetHostTest, TakesABurstOfConnectionsEachAtItsFirstAttempt) {
    constexpr int kBurst = 128;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server_.AssetPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> sockets;
    for (int i = 0; i < kBurst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS) << "connection " << i;
    }
    // Each connection completes (a dropped opening is sent again after a second, so this waits long enough to see
    // it done), and none of them had to send its opening twice.
    int retried = 0;
    for (int i = 0; i < kBurst; ++i) {
        pollfd p{sockets[i], POLLOUT, 0};
        ASSERT_EQ(::poll(&p, 1, 10000), 1) << "connection " << i << " never completed";
        int error = 0;
        socklen_t length = sizeof(error);
        ASSERT_EQ(::getsockopt(sockets[i], SOL_SOCKET, SO_ERROR, &error, &length), 0);
        EXPECT_EQ(error, 0) << "connection " << i;
        tcp_info info{};
        length = sizeof(info);
        ASSERT_EQ(::getsockopt(sockets[i], IPPROTO_TCP, TCP_INFO, &info, &length), 0);
        if (info.tcpi_total_retrans > 0) ++retried;
    }
    for (int fd : sockets) ::close(fd);
    EXPECT_EQ(retried, 0) << "of " << kBurst << " connections opened at once";
}

}  // namespace

namespace {

// The download faults touch bundles and raw images only.
TEST(AssetHostFaults, DownloadsFailAsAskedAndOtherFilesStayWhole) {
    using MorvaSampleServer::AssetFault;
    const std::string body(1000, 'b');
    struct Case {
        AssetFault fault;
        long status;
        bool whole;
        size_t atMost;
    };
    for (const Case& c : {Case{AssetFault::CutBody, 200, false, 500}, Case{AssetFault::WrongSize, 200, false, 1016},
                          Case{AssetFault::NotFound, 404, false, 100}}) {
        TempDir dir;
        MorvaSampleServer::SampleServerOptions options = ServerOptionsIn(dir);
        options.assetFault = c.fault;
        WriteFileText(options.dataDir + "/asset_bundle/ios/1/a.byte", body);
        WriteFileText(options.dataDir + "/raw_image/1/bg/t.pb", body);
        WriteFileText(options.dataDir + "/master/version.json", "{}");
        MorvaSampleServer::SampleServer server;
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
        for (const char* path : {"asset_bundle/ios/1/a.byte", "raw_image/1/bg/t.pb"}) {
            const HttpAnswer answer = Https(server.AssetHost() + path, server.CaFile(), {}, {});
            if (c.fault == AssetFault::CutBody) {
                EXPECT_NE(answer.curlCode, 0) << path << ": the transfer ends short";
            } else {
                EXPECT_EQ(answer.status, c.status) << path;
            }
            EXPECT_NE(answer.body, body) << path;
            EXPECT_LE(answer.body.size(), c.atMost) << path;
        }
        const HttpAnswer other = Https(server.AssetHost() + "master/version.json", server.CaFile(), {}, {});
        EXPECT_EQ(other.status, 200);
        EXPECT_EQ(other.body, "{}");
    }
}

size_t CollectInto(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

TEST_F(AssetHostTest, AConnectionCarriesTheNextRequestsAndAStopEndsItAtOnce) {
    ASSERT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string body;
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, server_.CaFile().c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectInto);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const std::string bundle = server_.AssetHost() + "bundles/a.bundle";
    const std::string version = server_.AssetHost() + "bundles/a.bundle.version";
    for (const std::string& url : {bundle, version, bundle}) {
        body.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        ASSERT_EQ(curl_easy_perform(curl), CURLE_OK) << url;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        EXPECT_EQ(status, 200) << url;
        EXPECT_EQ(body, url == bundle ? std::string("bundle\0bytes", 12) : std::string("3\n")) << url;
    }
    EXPECT_EQ(server_.ConnectionsAccepted(), 1);

    // The connection now waits for a next request, up to the keep-alive's second: the stop does not wait it out (a
    // stop that did would take nearly the whole second, one that ends it takes a few milliseconds).
    const auto start = std::chrono::steady_clock::now();
    server_.Stop();
    const auto stopMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(stopMs, 500);
    curl_easy_cleanup(curl);
}

}  // namespace
