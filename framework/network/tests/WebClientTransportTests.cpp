// The web-client transport end to end: requests sent through the HTTP service (default routing)
// to the loopback server, their transfers on their own threads, polled by the worker's coroutine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPService.h"
#include "framework/network/WebClientWorker.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/LoopbackHttpServer.h"

namespace networktest {
namespace {

using N::HTTPMethod;
using N::HTTPRequestType;
using testsupport::LoopbackHttpServer;
using testsupport::LoopbackReply;

// Gives each test its own loopback server, temporary folder and cleaned configuration, because
// gtest builds a new fixture object for every test. Transfers run on their own threads, but their
// results reach the handlers only when the test runs frames or sends synchronously, so a test that
// just sleeps sees nothing new.
class WebClientTransportTest : public ::testing::Test {
  protected:
    // The frames start before the configuration is cleaned, and one zero-length frame runs before
    // the test makes its first request. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/morva-transport-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    // Runs in the reverse sense of SetUp: the server goes first, then the configuration is cleaned
    // while frames can still run, and the frame source stops last.
    void TearDown() override {
        server_.Stop();
        N::Config::Clean();
        frames_.Frame(0.0);
        frames_.Stop();
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // The outcome is handed over by pointer and filled in later, so it must stay alive until the
    // request has finished; the tests keep it as a local declared before the request.
    N::HTTPRequest* NewRequest(const std::string& url, HTTPMethod method, HTTPRequestType type, Outcome* outcome) {
        auto* request = managed::New<N::HTTPRequest>(Text(url.c_str()), method, type);
        Observe(request, outcome);
        return request;
    }
    // Frames that move the clock by `step` (the transfer runs on its own thread meanwhile).
    void FramesUntilDone(const Outcome& outcome, double step = 0.0) {
        // The limit is 20 seconds of real time, independent of the engine clock, which stands
        // still when `step` is 0. A lost handler call therefore fails the test instead of hanging
        // it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!outcome.Done() && std::chrono::steady_clock::now() < deadline) {
            frames_.Frame(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion leaves only this helper, so the calling test still goes on to its own
        // expectations.
        ASSERT_TRUE(outcome.Done()) << "no handler was called";
    }
    // Reads the worker straight from the service's pool, so that a test can check that its
    // connection was given up once the request ended.
    static N::WebClientWorker* Worker(int32_t i) {
        return (*N::HTTPService::get_Instance()->get_WebClientPool()->get_ConnectionPool())[i];
    }

    servicestest::EngineFrames frames_;
    LoopbackHttpServer server_;
    std::string folder_;
};

TEST(WebClientTimeout, TheRequestTimeoutIsWholeMillisecondsAndAtLeastTwoSeconds) {
    // Values under two seconds are raised to the floor (0.5 s would be 500 ms but gives 2000),
    // while larger ones are scaled by 1000 and keep their fraction (2.5 s gives 2500). 1.9995 s
    // sits just below the floor.
    const std::pair<float, int32_t> cases[] = {{0.5f, 2000}, {10.0f, 10000}, {1.9995f, 2000}, {2.0f, 2000},
                                               {2.5f, 2500}, {0.0f, 2000},   {60.0f, 60000}};
    for (const auto& [seconds, ms] : cases) EXPECT_EQ(N::WebClient::TimeoutMilliseconds(seconds), ms) << seconds;
}

TEST_F(WebClientTransportTest, TextAnswersKeepTheServersHeaderNames) {
    LoopbackReply reply;
    // The repeated name checks duplicates: the value that arrives last, "later", is the one the
    // response keeps.
    reply.headers = {{"X-Error-Code", "7"}, {"X-SIGNATURE", "first"}, {"X-SIGNATURE", "later"}};
    reply.body = "{\"ok\":true}";
    reply.contentType = "application/json";
    server_.Script("/api", reply);
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/api?x=1"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->SetHeader(Text("X-USER-ID"), Text("42"));
    request->Send();
    FramesUntilDone(outcome);
    EXPECT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.text, "{\"ok\":true}");
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.Header("STATUS"), "HTTP/1.1 200 OK");
    EXPECT_EQ(outcome.Header("X-Error-Code"), "7");         // as the server spelt it
    EXPECT_EQ(outcome.Header("X-ERROR-CODE"), "<absent>");  // so the upper-cased lookup misses it
    EXPECT_EQ(outcome.Header("X-SIGNATURE"), "later");
    // Fatal, because the following lines index the first request.
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/api?x=1");
    EXPECT_EQ(server_.Requests()[0].Header("X-USER-ID"), "42");
    EXPECT_EQ(server_.Requests()[0].Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_FALSE(Worker(0)->get_IsConnected());
}

TEST_F(WebClientTransportTest, BodiesFollowTheRequest) {
    server_.Script("/post", {});
    struct Case {
        const char* name;
        HTTPMethod method;
        bool fields;
        const char* rawBody;
        const char* wantMethod;
        const char* wantBody;
        const char* wantType;  // null: none sent
    };
    // "empty" shows that a POST without fields sends neither a body nor a content type. "raw" sets
    // both fields and a raw body: the raw text replaces the form, and the form's content type goes
    // with it. "delete" shows that fields travel in the body for DELETE as well.
    const Case cases[] = {
        {"form", HTTPMethod::Post, true, nullptr, "POST", "a=1&b=2", "application/x-www-form-urlencoded"},
        {"empty", HTTPMethod::Post, false, nullptr, "POST", "", nullptr},
        {"raw", HTTPMethod::Put, true, "{\"a\":1}", "PUT", "{\"a\":1}", nullptr},
        {"delete", HTTPMethod::Delete, true, nullptr, "DELETE", "a=1&b=2", "application/x-www-form-urlencoded"},
    };
    for (const Case& c : cases) {
        // All cases share one server, so the earlier requests are dropped to make the count of one
        // and index 0 refer to this case.
        server_.ClearRequests();
        Outcome outcome;
        N::HTTPRequest* request = NewRequest(server_.Url("/post"), c.method, HTTPRequestType::Text, &outcome);
        if (c.fields) {
            request->AddBody(Text("a"), Text("1"));
            request->AddBody(Text("b"), Text("2"));
        }
        if (c.rawBody != nullptr) request->SetRawBody(Text(c.rawBody));
        request->Send();
        FramesUntilDone(outcome);
        EXPECT_EQ(outcome.responses, 1) << c.name;
        ASSERT_EQ(server_.Requests().size(), 1u) << c.name;
        const testsupport::LoopbackRequest got = server_.Requests()[0];
        EXPECT_EQ(got.method, c.wantMethod) << c.name;
        EXPECT_EQ(got.body, c.wantBody) << c.name;
        EXPECT_EQ(got.body, Utf8(request->GetRequestBody())) << c.name;  // what the signatures cover
        EXPECT_EQ(got.HasHeader("Content-Type") ? got.Header("Content-Type") : "<none>",
                  c.wantType != nullptr ? c.wantType : "<none>")
            << c.name;
    }
}

// No frames are run here: the error handler has to be called before Send returns, with status 400
// and the connection already released.
TEST_F(WebClientTransportTest, RequestsItCannotCarryEndAtOnceWithABadRequest) {
    struct Case {
        HTTPMethod method;
        HTTPRequestType type;
        const char* fileName;
        const char* errorText;
    };
    // Climbs out of the test's folder through "..". The string must outlive the table, which keeps
    // only its c_str() pointer.
    const std::string escaping = folder_ + "/../escape.bin";
    const Case cases[] = {
        {HTTPMethod::Head, HTTPRequestType::Text, nullptr, "HTTP method 'Head' was not supported."},
        {HTTPMethod::Trace, HTTPRequestType::Binary, nullptr, "HTTP method 'Trace' was not supported."},
        {HTTPMethod::Get, HTTPRequestType::Download, "", "The download file name is empty or leaves its folder."},
        {HTTPMethod::Get, HTTPRequestType::Download, escaping.c_str(),
         "The download file name is empty or leaves its folder."},
    };
    for (const Case& c : cases) {
        Outcome outcome;
        N::HTTPRequest* request = NewRequest(server_.Url("/never"), c.method, c.type, &outcome);
        // A null entry leaves the file name unset, whereas the empty text is set explicitly and is
        // itself a case.
        if (c.fileName != nullptr) request->set_FileName(Text(c.fileName));
        request->Send();
        EXPECT_EQ(outcome.errors, 1) << c.errorText;
        EXPECT_EQ(outcome.status, 400);
        EXPECT_EQ(outcome.errorText, c.errorText);
        EXPECT_FALSE(Worker(0)->get_IsConnected());
    }
    // The refusal happens before anything is sent, so the server must not have seen a single
    // request.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(WebClientTransportTest, FailuresReachTheErrorHandlerWithTheirStatus) {
    LogCapture log;
    LoopbackReply notFound;
    notFound.status = 404;
    server_.Script("/missing", notFound);
    LoopbackReply failing;
    failing.status = 500;
    server_.Script("/fail", failing);
    // Starting a second server and stopping it again yields a URL whose port was just given up, so
    // connecting to it is refused.
    LoopbackHttpServer closed;
    const std::string refused = closed.Url("/refused");
    closed.Stop();

    Outcome missing;
    NewRequest(server_.Url("/missing"), HTTPMethod::Get, HTTPRequestType::Text, &missing)->Send();
    FramesUntilDone(missing);
    EXPECT_EQ(missing.errors, 1);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.errorText, "The remote server returned an error: (404) Not Found.");

    Outcome unreachable;
    NewRequest(refused, HTTPMethod::Get, HTTPRequestType::Binary, &unreachable)->Send();
    FramesUntilDone(unreachable);
    // No HTTP answer exists for a refused connection, so the transport reports 400 along with the
    // connection error's text.
    EXPECT_EQ(unreachable.status, 400);
    EXPECT_EQ(unreachable.errorText, "Error: ConnectFailure (Connection refused)");

    Outcome retried;
    N::HTTPRequest* request = NewRequest(server_.Url("/fail"), HTTPMethod::Post, HTTPRequestType::Text, &retried);
    // Two retries mean three attempts in all. The warnings count from zero (0/2, then 1/2), and
    // the error handler runs once, after the last attempt.
    request->set_RetryCount(2);
    request->Send();
    FramesUntilDone(retried);
    EXPECT_EQ(server_.RequestCount("/fail"), 3u);
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WebClientWorker|Request Retrying(0/2)"), 1u);
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WebClientWorker|Request Retrying(1/2)"), 1u);
    EXPECT_EQ(retried.errors, 1);
    EXPECT_EQ(retried.status, 500);
    // Each of the three attempts at /fail logs a fatal line. The bound is a minimum because the
    // same capture also covers the two earlier failures.
    EXPECT_GE(log.Count("Fatal|Pinwale.Network.WebClientWorker|WebException:"), 3u);
}

TEST_F(WebClientTransportTest, AStalledHeadTimesOut) {
    LoopbackReply stall;
    // Twice the upper bound checked below, so a request that ends in time can only have ended
    // through the timeout.
    stall.stallMilliseconds = 20000;
    server_.Script("/stall", stall);
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/stall"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->set_Timeout(0.5f);  // the transport waits at least 2 s
    auto start = std::chrono::steady_clock::now();
    request->Send();
    FramesUntilDone(outcome);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.status, 408);
    // Slightly under the two-second floor, to leave room for timer inaccuracy. The frames do not
    // advance the engine clock here, so the timeout has to run on real time.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(WebClientTransportTest, ProgressRunsFromZeroToAHundred) {
    LoopbackReply big;
    big.body = std::string(300000, 'p');
    // 300000 bytes in pieces of 30000 make ten chunks; with 20 ms pauses the transfer spans many
    // frames, giving the worker time to poll it midway.
    big.chunkSize = 30000;
    big.chunkPauseMilliseconds = 20;
    big.contentType = "application/octet-stream";
    big.headers = {{"Content-Length-Hint", "none"}};
    server_.Script("/big", big);
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/big"), HTTPMethod::Post, HTTPRequestType::Binary, &outcome);
    // The 20000-byte body gives the request an upload phase besides its download.
    request->SetRawBody(Text(std::string(20000, 'u').c_str()));
    // With a zero interval, reports are not held back by time; the 0.01 s frame step below keeps
    // the clock moving as well.
    request->set_ProgressInterval(0.0f);
    request->Send();
    FramesUntilDone(outcome, 0.01);
    EXPECT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.bytes, 300000u);
    ASSERT_FALSE(outcome.progress.empty());
    for (float p : outcome.progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 100.0f);
    }
}

TEST_F(WebClientTransportTest, ADisconnectInTheCompletingFrameWins) {
    LogCapture log;
    // The answer waits a little: the worker's first poll runs inside Send, and a loaded machine could otherwise
    // finish the whole loopback exchange before it, delivering the answer before the cancel is asked for.
    LoopbackReply quick{200, {}, "done"};
    quick.stallMilliseconds = 50;
    server_.Script("/quick", quick);
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/quick"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->Send();
    // The transfer completes on its thread before the worker's next poll.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Once the server has recorded the request, only the 50 ms stall and the short answer remain.
    // No frame runs during this wait, so the worker cannot notice the completion.
    while (server_.Requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Well beyond the 50 ms stall, so the finished answer is already waiting when the cancel is
    // asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Cancel only places the order; the worker confirms it at its poll in the next frame, where it
    // takes precedence over the finished answer and no handler is called.
    request->Cancel();
    frames_.Frame(0.1);
    EXPECT_FALSE(outcome.Done());
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WebClientWorker|Disconnect order was confirmed."), 1u);
    EXPECT_FALSE(Worker(0)->get_IsConnected());
}

TEST_F(WebClientTransportTest, SyncRequestsAndDownloadsFinishOnTheMainThread) {
    server_.Script("/now", LoopbackReply{200, {}, "now"});
    LoopbackReply asset;
    asset.body = std::string(70000, 'a');
    asset.contentType = "application/octet-stream";
    server_.Script("/asset", asset);
    Outcome sync;
    N::HTTPRequest* request = NewRequest(server_.Url("/now"), HTTPMethod::Get, HTTPRequestType::Text, &sync);
    // A synchronous request is complete when Send returns, so its outcome is checked without
    // running a frame.
    request->set_Sync(true);
    request->Send();
    EXPECT_EQ(sync.responses, 1);
    EXPECT_EQ(sync.text, "now");

    // None of these subfolders exist yet, so the download has to create the whole chain before it
    // can write the file.
    const std::string fileName = folder_ + "/made/on/demand/asset.bin";
    Outcome download;
    N::HTTPRequest* get = NewRequest(server_.Url("/asset"), HTTPMethod::Get, HTTPRequestType::Download, &download);
    get->set_FileName(Text(fileName.c_str()));
    int onMain = 0;
    // Set in place of the observed handler to record the calling thread. It must count the
    // response itself, since FramesUntilDone waits on this outcome.
    get->set_ResponseHandler(
        managed::NewDelegate<N::ResponseDelegate>([&download, &onMain](N::HTTPRequest*, N::HTTPResponse*) {
            ++download.responses;
            onMain += Thread::CurrentThreadIsMainThread() ? 1 : 0;
        }));
    get->Send();
    FramesUntilDone(download);
    EXPECT_EQ(download.responses, 1);
    EXPECT_EQ(onMain, 1);
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), asset.body);
}

// Works without the fixture, since it needs TLS servers, and so repeats the start and clean-up
// steps itself.
TEST(WebClientTransportTls, TheTestAuthorityIsTrustedForTheNamesItsCertificateCarries) {
    servicestest::EngineFrames frames;
    frames.Start();
    N::Config::Clean();
    LoopbackHttpServer server{testsupport::LoopbackTlsOptions{}};
    // This certificate carries only elsewhere.example, so checking it against its own authority
    // still fails on the name.
    LoopbackHttpServer otherName{testsupport::LoopbackTlsOptions{"DNS:elsewhere.example"}};
    server.Script("/secret", LoopbackReply{200, {}, "secret"});
    otherName.Script("/secret", LoopbackReply{200, {}, "secret"});
    struct Case {
        const char* name;
        std::string authority;
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"trusted", server.AuthorityFile(), server.Url("/secret"), true},
        {"unknown authority", server.OtherAuthorityFile(), server.Url("/secret"), false},
        {"wrong name", otherName.AuthorityFile(), otherName.Url("/secret"), false},
    };
    for (const Case& c : cases) {
        // Set before each request is created; because the request is synchronous, the setting
        // cannot change while its transfer is running.
        SetWebRequestCertificateAuthorities(c.authority);  // the engine's setting, shared with this client
        Outcome outcome;
        auto* request = managed::New<N::HTTPRequest>(Text(c.url.c_str()), HTTPMethod::Get, HTTPRequestType::Text);
        Observe(request, &outcome);
        request->set_Sync(true);
        request->Send();
        EXPECT_EQ(outcome.responses, c.ok ? 1 : 0) << c.name;
        if (!c.ok) {
            EXPECT_EQ(outcome.status, 400) << c.name;
            // rfind with position 0 tests for a prefix; the rest of the message is left open and
            // printed on failure.
            EXPECT_EQ(outcome.errorText.rfind("Error: TrustFailure", 0), 0u) << c.name << ": " << outcome.errorText;
        }
    }
    // The setting is shared beyond this test and would otherwise keep naming the last case's
    // authority file.
    SetWebRequestCertificateAuthorities("");
    N::Config::Clean();
    frames.Frame(0.0);
    frames.Stop();
}

}  // namespace
}  // namespace networktest
