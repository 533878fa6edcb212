// Connections kept between transfers, against a loopback server that keeps its connections open:
// fetches in a row share one connection; what must not go over a kept one (a post, a changed trust, a
// connection cut in the middle of a body) opens a new one; peer and host-name checks hold as on a new
// connection; a kept connection the server closed, before the request or under it, is replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/net/HttpTransfer.h"
#include "platform/managed/net/WebSettings.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

using managed::net::HttpTransfer;
using managed::net::HttpTransferOptions;
using managed::net::TransferFailure;
using testsupport::LoopbackHttpServer;
using testsupport::LoopbackReply;
using testsupport::LoopbackRequest;

std::string g_keptAuthorities;
std::string KeptAuthorities() { return g_keptAuthorities; }

struct Fetched {
    bool ok = false;
    int32_t status = 0;
    std::string body;
    int64_t opened = -1;
    TransferFailure failure = TransferFailure::None;
};

Fetched Fetch(const std::string& url, const std::string& method = "GET", const std::string& body = "") {
    HttpTransferOptions options;
    options.url = url;
    options.method = method;
    options.hasBody = !body.empty();
    options.body.assign(body.begin(), body.end());
    options.timeoutMs = 20000;
    HttpTransfer transfer(std::move(options));
    Fetched fetched;
    fetched.ok = transfer.ReceiveHead();
    if (fetched.ok) {
        uint8_t buffer[16384];
        int64_t n = 0;
        while ((n = transfer.ReadBody(buffer, sizeof(buffer), 20000)) > 0)
            fetched.body.append(reinterpret_cast<const char*>(buffer), size_t(n));
        fetched.ok = n == 0;
    }
    fetched.status = transfer.Status();
    fetched.opened = transfer.ConnectionsOpened();
    fetched.failure = transfer.Failure();
    transfer.Release();
    return fetched;
}

class KeptConnections : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Script("/a", LoopbackReply{200, {}, "first"});
        server_.Script("/b", LoopbackReply{200, {}, "second"});
        managed::net::SetCertificateAuthoritiesSource(&KeptAuthorities);
        g_keptAuthorities = server_.AuthorityFile();
    }
    void TearDown() override {
        managed::net::SetCertificateAuthoritiesSource(nullptr);
        g_keptAuthorities.clear();
    }
    LoopbackHttpServer server_{testsupport::LoopbackTlsOptions{"IP:127.0.0.1", true}};
};

TEST_F(KeptConnections, FetchesInARowGoOverOneConnection) {
    const char* paths[] = {"/a", "/b", "/a", "/b"};
    const char* bodies[] = {"first", "second", "first", "second"};
    for (int i = 0; i < 4; ++i) {
        const Fetched fetched = Fetch(server_.Url(paths[i]));
        ASSERT_TRUE(fetched.ok) << i;
        EXPECT_EQ(fetched.body, bodies[i]) << i;
        EXPECT_EQ(fetched.opened, i == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(server_.ConnectionsAccepted(), 1u);
    const std::vector<LoopbackRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const LoopbackRequest& request : requests) EXPECT_EQ(request.remotePort, requests.front().remotePort);
}

// After a kept connection to the server, each of these goes over a new one (and what fails, fails as
// it would on a new connection).
TEST_F(KeptConnections, WhatMayNotTakeAKeptConnectionOpensItsOwn) {
    struct Case {
        const char* name;
        std::string authorities;  // during the fetch
        std::string url;
        std::string method;
        bool ok;
        TransferFailure failure;
    };
    const std::string other = server_.OtherAuthorityFile();
    const std::string port = std::to_string(server_.Port());
    const Case cases[] = {
        // A post is not safe to send twice, as a request over a kept connection may be.
        {"post", server_.AuthorityFile(), server_.Url("/b"), "POST", true, TransferFailure::None},
        // The connection was verified with authorities the application no longer trusts.
        {"changed trust", other, server_.Url("/b"), "GET", false, TransferFailure::Trust},
        // The same server by a name its certificate does not carry.
        {"other host name", server_.AuthorityFile(), "https://localhost:" + port + "/b", "GET", false,
         TransferFailure::Trust},
    };
    for (const Case& c : cases) {
        g_keptAuthorities = server_.AuthorityFile();
        const Fetched before = Fetch(server_.Url("/a"));
        ASSERT_TRUE(before.ok) << c.name;
        const size_t accepted = server_.ConnectionsAccepted();
        g_keptAuthorities = c.authorities;
        const Fetched fetched = Fetch(c.url, c.method, c.method == "POST" ? "body" : "");
        EXPECT_EQ(fetched.ok, c.ok) << c.name;
        EXPECT_EQ(fetched.failure, c.failure) << c.name;
        EXPECT_EQ(fetched.opened, 1) << c.name;
        if (c.ok) {
            EXPECT_EQ(fetched.body, "second") << c.name;
        }
        EXPECT_EQ(server_.ConnectionsAccepted(), accepted + 1) << c.name;
    }
    // The trusted authority again: the fetches before the change go on over connections of their own trust.
    g_keptAuthorities = server_.AuthorityFile();
    EXPECT_TRUE(Fetch(server_.Url("/a")).ok);
    const Fetched again = Fetch(server_.Url("/b"));
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.opened, 0);
}

TEST_F(KeptConnections, AConnectionLeftInTheMiddleOfABodyIsNotKept) {
    server_.Script("/large", LoopbackReply{200, {}, std::string(2u << 20, 'x')});
    {
        HttpTransferOptions options;
        options.url = server_.Url("/large");
        HttpTransfer transfer(std::move(options));
        ASSERT_TRUE(transfer.ReceiveHead());
        uint8_t buffer[1000];
        ASSERT_GT(transfer.ReadBody(buffer, sizeof(buffer), 20000), 0);
        transfer.Release();
    }
    // The rest of the large body is never read as this answer.
    const Fetched next = Fetch(server_.Url("/a"));
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.body, "first");
    EXPECT_EQ(next.opened, 1);
}

TEST_F(KeptConnections, AKeptConnectionTheServerClosedIsReplaced) {
    // Closed while idle: the next request finds it closed (or dies on it) and goes over a new one.
    ASSERT_TRUE(Fetch(server_.Url("/a")).ok);
    server_.DropConnections();
    const Fetched afterDrop = Fetch(server_.Url("/b"));
    ASSERT_TRUE(afterDrop.ok);
    EXPECT_EQ(afterDrop.body, "second");
    EXPECT_EQ(afterDrop.opened, 1);
    EXPECT_EQ(server_.ConnectionsAccepted(), 2u);

    // Closed under a request, with no byte of answer: the request goes again, whole, over a new connection.
    for (const char* method : {"GET", "PUT"}) {
        server_.ClearRequests();
        int seen = 0;
        server_.Respond("/flaky", [&seen](const LoopbackRequest& request) {
            LoopbackReply reply{200, {}, "answered " + request.body};
            reply.closeWithoutAnswer = seen++ == 0;
            return reply;
        });
        ASSERT_TRUE(Fetch(server_.Url("/a")).ok) << method;
        const Fetched flaky = Fetch(server_.Url("/flaky"), method, method == std::string("PUT") ? "payload" : "");
        ASSERT_TRUE(flaky.ok) << method;
        const std::vector<LoopbackRequest> requests = server_.Requests();
        ASSERT_EQ(requests.size(), 3u) << method;
        EXPECT_EQ(requests[1].remotePort, requests[0].remotePort) << method;  // first over the kept connection
        EXPECT_NE(requests[2].remotePort, requests[0].remotePort) << method;
        const std::string body = method == std::string("PUT") ? "payload" : "";
        EXPECT_EQ(requests[2].body, body) << method;
        EXPECT_EQ(flaky.body, "answered " + body) << method;
    }
}

}  // namespace

namespace {

// The wait a stepped frame makes on transfers: at once when no thread waits for an answer; while one does, until it
// has its answer (a stalled server's), however long the bound, and no longer than the bound when the answer is late.
TEST(AwaitedTransfers, AFrameWaitsForAnAwaitedAnswerOnlyAsLongAsItIsAwaited) {
    using Clock = std::chrono::steady_clock;
    auto secondsOf = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    LoopbackHttpServer server;
    server.Script("/slow", LoopbackReply{200, {}, "late", "text/plain", 1000});
    Clock::time_point from = Clock::now();
    managed::net::WaitWhileTransfersAwaited(30.0);
    EXPECT_LT(secondsOf(from), 5.0) << "waited with no answer awaited";

    Fetched fetched;
    std::thread fetcher([&] { fetched = Fetch(server.Url("/slow")); });
    // The request is out and its answer stalled: the fetching thread waits in the transfer for it.
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    from = Clock::now();
    managed::net::WaitWhileTransfersAwaited(0.05);
    EXPECT_GE(secondsOf(from), 0.045) << "returned while the answer was still awaited";
    from = Clock::now();
    managed::net::WaitWhileTransfersAwaited(30.0);
    EXPECT_LT(secondsOf(from), 5.0) << "waited past the answer";
    fetcher.join();
    EXPECT_TRUE(fetched.ok);
    EXPECT_EQ(fetched.body, "late");
}

}  // namespace
