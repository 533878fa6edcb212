// The engine web-request transport end to end: requests sent through the HTTP service to the
// loopback server and polled by the worker's coroutine on the stepped clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Player/PreloadManager.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPService.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/web/WWW.h"
#include "testsupport/LoopbackHttpServer.h"

namespace networktest {
namespace {

using N::HTTPMethod;
using N::HTTPRequestType;
using testsupport::LoopbackHttpServer;
using testsupport::LoopbackReply;

// The tests here share two clocks: Frame(x) moves the engine's stepped time by x seconds, while
// the loopback transfer runs on real time. Handlers attached through Observe write into an
// Outcome, which the test checks once frames have let the worker's coroutine poll. The network
// configuration, the web-request timeouts and the certificate authorities outlive a test, so SetUp
// and TearDown put them into a known state.
class WWWTransportTest : public ::testing::Test {
  protected:
    // The order matters: frames start first, the configuration is cleaned and given one
    // zero-length frame, and only then is the null type list set, so that the cleaning cannot undo
    // it.
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);
        N::Config::set_HTTPRequestTypesUsingWebClient(nullptr);  // every type over the engine request
        // Long enough for a handshake on a loaded machine; the stalls below are ended by the tests.
        SetWebRequestTimeouts(30.0, 30.0);
    }
    // Undoes what would otherwise reach the next test. The last frame runs after Clean and before
    // Stop, because a frame can only be stepped while the driver is running.
    void TearDown() override {
        SetWebRequestCertificateAuthorities("");
        SetWebRequestTimeouts(60.0, 60.0);
        N::Config::Clean();
        frames_.Frame(0.0);
        frames_.Stop();
    }
    // Returns the request unsent, so the caller can still set headers, timeout, retries or the
    // sync flag before Send. The handlers write through the outcome pointer, so the Outcome has to
    // live until the exchange has ended.
    N::HTTPRequest* NewRequest(const std::string& url, HTTPMethod method, HTTPRequestType type, Outcome* outcome) {
        auto* request = managed::New<N::HTTPRequest>(Text(url.c_str()), method, type);
        Observe(request, outcome);
        return request;
    }
    // Frames that move no time, until the exchange ends (real time passes for the transfer).
    void FramesUntilDone(const Outcome& outcome) {
        // The stepped clock stands still in this loop, so a request's own timeout cannot run out
        // here. This real-time deadline is what ends the wait when no answer comes.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!outcome.Done() && std::chrono::steady_clock::now() < deadline) {
            frames_.Frame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion inside a helper leaves only the helper. The calling test goes on, and
        // its own checks then report as well.
        ASSERT_TRUE(outcome.Done()) << "no handler was called";
    }
    // Frames that move no time while the server takes its request.
    void FramesUntilReceived(const LoopbackHttpServer& server, size_t requests) {
        // The count covers the requests recorded for all paths, not just the latest one, so a test
        // that has already sent some must include them in the number it waits for.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server.Requests().size() < requests && std::chrono::steady_clock::now() < deadline) {
            frames_.Frame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Equality also catches a surplus request, for example a retry that was not expected.
        ASSERT_EQ(server.Requests().size(), requests);
    }
    // Looks a worker up by its place in the service's pool. Tests that run one exchange at a time
    // expect it on worker 0.
    static N::WWWWorker* EngineWorker(int32_t i) {
        return (*N::HTTPService::get_Instance()->get_WwwPool()->get_ConnectionPool())[i];
    }

    // Members are destroyed in reverse order, so the server goes first. TearDown has already
    // stopped the frames by then.
    servicestest::EngineFrames frames_;
    LoopbackHttpServer server_;
};

TEST_F(WWWTransportTest, AGetCarriesItsQueryAndAnswersWithTextAndUpperCasedHeaders) {
    LoopbackReply reply;
    // Two spellings of one header name are sent on purpose: they must meet under a single
    // upper-case key, with their values in the order sent.
    reply.headers = {{"X-Signature", "abc"}, {"x-dup", "1"}, {"X-DUP", "2"}};
    // The accented letter takes two bytes in UTF-8, so the body is five characters but 1 + 2 + 3 =
    // 6 bytes. The text check needs it decoded properly, and the binary check below counts the 6.
    reply.body = "h\xC3\xA9llo";
    reply.contentType = "text/plain; charset=utf-8";
    server_.Script("/hello", reply);
    LogCapture log;

    Outcome outcome;
    auto* get = managed::New<N::Get>(Text(server_.Url("/hello?a=1&b=2").c_str()));
    Observe(get, &outcome);
    // The address already has a query, so this parameter has to be joined with an ampersand
    // instead of opening a second query. The server's target and the logged address both show the
    // joined form.
    get->AddParam(Text("c"), Text("3"));
    get->Send();
    FramesUntilDone(outcome);
    EXPECT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.text, "h\xC3\xA9llo");
    EXPECT_EQ(outcome.Header("X-SIGNATURE"), "abc");
    EXPECT_EQ(outcome.Header("X-DUP"), "1, 2");  // the engine joins repeated fields

    std::vector<testsupport::LoopbackRequest> received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].target, "/hello?a=1&b=2&c=3");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(log.Count("Debug|Pinwale.Network.WWWWorker|Start Request => " + server_.Url("/hello?a=1&b=2&c=3")), 1u);
    // The worker must be free again once the handler has run, or the binary request below could
    // not be expected to find it idle.
    EXPECT_FALSE(EngineWorker(0)->get_IsConnected());

    // A binary request gets the bytes.
    Outcome binary;
    NewRequest(server_.Url("/hello"), HTTPMethod::Get, HTTPRequestType::Binary, &binary)->Send();
    FramesUntilDone(binary);
    EXPECT_EQ(binary.bytes, 6u);
}

// Each row sends one request and compares method, body and content type as the server received
// them. A form post without fields carries a filler pair, and Put goes out as a POST with an error
// in the log.
TEST_F(WWWTransportTest, BodiesFollowTheContentType) {
    server_.Script("/post", {});
    struct Case {
        const char* name;
        HTTPMethod method;
        const char* contentType;  // null: none set on the request
        bool fields;
        const char* rawBody;
        const char* wantMethod;
        const char* wantBody;
        const char* wantType;
    };
    // In the "fields" row, key a is added with "1" plus the extra value "2", giving a=1&a=2. In b
    // the space becomes +, the ampersand %26, and the two UTF-8 bytes of the accented letter
    // %c3%a9 in lower-case hex.
    const Case cases[] = {
        {"no fields", HTTPMethod::Post, nullptr, false, nullptr, "POST", "dummy=dummy",
         "application/x-www-form-urlencoded"},
        {"fields", HTTPMethod::Post, nullptr, true, nullptr, "POST", "a=1&a=2&b=x+y%26%c3%a9",
         "application/x-www-form-urlencoded"},
        {"json", HTTPMethod::Post, "application/json;charset=utf-8", true, "{\"a\":1}", "POST", "{\"a\":1}",
         "application/json;charset=utf-8"},
        {"put", HTTPMethod::Put, nullptr, false, nullptr, "POST", "dummy=dummy", "application/x-www-form-urlencoded"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Without this the server would still hold the previous row's request, and the check for
        // exactly one would fail from the second row on.
        server_.ClearRequests();
        Outcome outcome;
        N::HTTPRequest* request = NewRequest(server_.Url("/post"), c.method, HTTPRequestType::Text, &outcome);
        if (c.contentType != nullptr) request->SetHeader(Text("Content-Type"), Text(c.contentType));
        if (c.fields) {
            auto* more = N::TextArray::New(1);
            (*more)[0] = Text("2");
            request->AddBody(Text("a"), Text("1"), more);
            request->AddBody(Text("b"), Text("x y&\xC3\xA9"));
        }
        // The "json" row has both form fields and a raw body. Its expected body shows that the raw
        // text is sent and the fields are left out.
        if (c.rawBody != nullptr) request->SetRawBody(Text(c.rawBody));
        request->Send();
        FramesUntilDone(outcome);
        std::vector<testsupport::LoopbackRequest> received = server_.Requests();
        ASSERT_EQ(received.size(), 1u) << c.name;
        EXPECT_EQ(received[0].method, c.wantMethod) << c.name;
        EXPECT_EQ(received[0].body, c.wantBody) << c.name;
        EXPECT_EQ(received[0].Header("Content-Type"), c.wantType) << c.name;
        // The signatures cover the body text: a form post sends exactly it.
        if (c.fields) {
            // In the "json" row this compares the raw body, since GetRequestBody has to return
            // whatever is really sent, not the unused fields.
            EXPECT_EQ(received[0].body, Utf8(request->GetRequestBody())) << c.name;
        }
        // The log capture is made anew for each row, so the count is 1 for the Put row alone and 0
        // for the others.
        EXPECT_EQ(log.Count("Error|Pinwale.Network.WWWCreator|HTTP method 'Put' was not supported."),
                  c.method == HTTPMethod::Put ? 1u : 0u)
            << c.name;
    }
}

TEST_F(WWWTransportTest, HttpErrorsReachTheErrorHandlerWithTheirStatus) {
    LoopbackReply notFound;
    notFound.status = 404;
    notFound.headers = {{"X-ERROR-CODE", "7"}};
    notFound.body = "gone";
    server_.Script("/missing", notFound);
    Outcome outcome;
    NewRequest(server_.Url("/missing"), HTTPMethod::Get, HTTPRequestType::Text, &outcome)->Send();
    FramesUntilDone(outcome);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.status, 404);
    // The error text joins the status number and a lower-case reason, while the status field
    // carries the number by itself. Response headers stay readable on the error path too.
    EXPECT_EQ(outcome.errorText, "404: not found");
    EXPECT_EQ(outcome.Header("X-ERROR-CODE"), "7");

    // Failures without an HTTP status are bad requests, not "OK".
    LoopbackReply hangUp;
    hangUp.closeWithoutAnswer = true;
    server_.Script("/hang-up", hangUp);
    // This server is started only to get an address with a real port. Once it is stopped nothing
    // listens there, so the connection is refused at once instead of waiting for a timeout.
    LoopbackHttpServer closed;
    const std::string refusedUrl = closed.Url("/refused");
    closed.Stop();
    struct Case {
        std::string url;
        const char* errorText;
    };
    const Case cases[] = {
        {server_.Url("/hang-up"), "The network connection was lost."},
        {refusedUrl, "Could not connect to the server."},
    };
    for (const Case& c : cases) {
        Outcome failed;
        NewRequest(c.url, HTTPMethod::Get, HTTPRequestType::Text, &failed)->Send();
        FramesUntilDone(failed);
        EXPECT_EQ(failed.errors, 1) << c.url;
        // Neither failure produced a status line, so 400 stands in for the status and the text
        // alone tells a lost connection from a refused one.
        EXPECT_EQ(failed.status, 400) << c.url;
        EXPECT_EQ(failed.errorText, c.errorText) << c.url;
    }
}

TEST_F(WWWTransportTest, TimeoutsProgressAndRetriesRunOnRealTime) {
    LoopbackReply stall;
    // The stall is far longer than the real time the frames below take, so no answer can arrive
    // before the stepped timeout.
    stall.stallMilliseconds = 60000;
    server_.Script("/stall", stall);
    LogCapture log;
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/stall"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->set_Timeout(2.0f);
    request->set_ProgressInterval(0.5f);
    request->Send();
    // Waiting with zero-length frames puts the request on the wire while its elapsed time is still
    // 0. The frames below then add up to 0.5, 0.75, 2.0 and 2.25 seconds.
    FramesUntilReceived(server_, 1);
    frames_.Frame(0.5);  // exactly the interval: no progress yet
    EXPECT_TRUE(outcome.progress.empty());
    frames_.Frame(0.25);
    // At 0.75 seconds the 0.5 interval has been passed once. The value is 0 because the stalled
    // server has sent nothing yet.
    EXPECT_EQ(outcome.progress, (std::vector<float>{0.0f}));
    frames_.Frame(1.25);  // exactly the timeout: still running
    EXPECT_FALSE(outcome.Done());
    EXPECT_EQ(outcome.progress.size(), 2u);
    // Reaches 2.25 seconds, past the 2.0 limit. Both limits are strict: a request at exactly its
    // timeout is still running.
    frames_.Frame(0.25);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.status, 408);
    EXPECT_EQ(log.Count("Retrying"), 0u);
    EXPECT_FALSE(EngineWorker(0)->get_IsConnected());

    // Failures and timeouts share one retry counter: two retries, three attempts.
    LoopbackReply failing;
    failing.status = 500;
    server_.Script("/fail", failing);
    Outcome failed;
    N::HTTPRequest* retried = NewRequest(server_.Url("/fail"), HTTPMethod::Get, HTTPRequestType::Text, &failed);
    retried->set_RetryCount(2);
    retried->Send();
    FramesUntilDone(failed);
    EXPECT_EQ(server_.RequestCount("/fail"), 3u);
    // Each of the three attempts logs its own error, the last one included, although that one is
    // not followed by a retry.
    EXPECT_EQ(log.Count("Error|Pinwale.Network.WWWWorker|WWW.error: 500: internal server error"), 3u);
    // The first number is how many retries were used before this one, so two allowed retries log
    // 0/2 and 1/2. The error handler runs once, after the last attempt.
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WWWWorker|500: internal server error...Retrying(0/2)"), 1u);
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WWWWorker|500: internal server error...Retrying(1/2)"), 1u);
    EXPECT_EQ(failed.errors, 1);
    EXPECT_EQ(failed.status, 500);

    Outcome timedOut;
    N::HTTPRequest* slow = NewRequest(server_.Url("/stall"), HTTPMethod::Get, HTTPRequestType::Text, &timedOut);
    slow->set_Timeout(1.0f);
    slow->set_RetryCount(1);
    slow->Send();
    // The total so far is one stalled request, three failed attempts and this one: 1 + 3 + 1 = 5.
    // The retry below makes it 6.
    FramesUntilReceived(server_, 5);
    // 1.5 seconds passes the 1.0 limit in a single frame, and the allowed retry is used instead of
    // calling the error handler.
    frames_.Frame(1.5);
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WWWWorker|Request timeout...Retrying(0/1)"), 1u);
    FramesUntilReceived(server_, 6);
    // The only retry has been spent, so this second timeout ends the request with 408.
    frames_.Frame(1.5);
    EXPECT_EQ(timedOut.errors, 1);
    EXPECT_EQ(timedOut.status, 408);
}

TEST_F(WWWTransportTest, TexturesAndCachedBundlesArriveInTheirPayloadFields) {
    // A 2 x 3 red picture.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x03\x08\x06"
        "\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x84\x19\x30"
        "\x18\x00\xa1\x79\x0b\xf5\x4d\xc4\x9a\x07\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        74);
    server_.Script("/face.png", LoopbackReply{200, {}, png, "image/png"});
    N::HTTPRequest* texture =
        managed::New<N::HTTPRequest>(Text(server_.Url("/face.png").c_str()), HTTPMethod::Get, HTTPRequestType::Texture);
    int32_t width = 0, height = 0;
    bool answered = false;
    // The handler writes to locals by reference. That works because the request is synchronous:
    // the handler runs inside Send, while the locals still exist.
    texture->set_ResponseHandler(managed::NewDelegate<N::ResponseDelegate>(
        [&width, &height, &answered](N::HTTPRequest*, N::HTTPResponse* response) {
            answered = true;
            // With no texture in the response the sizes stay 0, so a picture that failed to decode
            // shows up in the checks below instead of crashing the handler.
            if (MorvaEngine::Texture2D* picture = response->get_Texture()) {
                width = picture->get_width();
                height = picture->get_height();
            }
        }));
    texture->set_Sync(true);
    texture->Send();
    EXPECT_TRUE(answered);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);

    // A bundle request goes through the download cache under its version.
    char pattern[] = "/tmp/morva-www-cache-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern has to be a writable array.
    // Afterwards it holds the folder's real name, which the cleanup uses.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // Set before the registry's Setup, so that the cache is set up inside this test's own folder.
    SetUserCachesPath(pattern);
    GetBundleCacheRegistry().Setup();
    // A download that starts while the cache folder is still being scanned is not stored, and a loaded
    // machine can hold the scan back that long.
    GetBundleCacheRegistry().GetFolder()->WaitForScan();
    InstallLoadingSeams();  // cached bundles are read through the preload queue
    PreloadQueueInstance();
    std::vector<uint8_t> stream;
    std::string error;
    BundleStreamOptions options;
    options.compressed = false;
    // The stream itself is well formed, but its one entry is 3000 bytes of value 5. That is enough
    // to be downloaded and stored, and not enough to be loaded.
    ASSERT_TRUE(WriteBundleStream({{"CAB-transport", std::vector<uint8_t>(3000, 5)}}, options, &stream, &error));
    server_.Script("/pack.morva3d",
                   LoopbackReply{200, {}, std::string(stream.begin(), stream.end()), "application/octet-stream"});
    const std::string url = server_.Url("/pack.morva3d");
    Outcome bundle;
    N::HTTPRequest* pack = NewRequest(url, HTTPMethod::Get, HTTPRequestType::AssetBundle, &bundle);
    pack->set_BundleVersion(3);
    pack->Send();
    // The player's frame also steps the preload queue, which stores the bundle in the cache.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // FramesUntilDone would not finish here, because it steps frames alone and leaves the preload
    // queue standing.
    while (!bundle.Done() && std::chrono::steady_clock::now() < deadline) {
        frames_.Frame(0.0);
        PreloadQueueInstance().UpdatePreloading();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The stored file is no loadable asset file, so the engine's load of the cached bundle fails;
    // the download itself went into the cache under the request's version.
    EXPECT_EQ(bundle.errorText, "Cannot load cached AssetBundle.");
    EXPECT_TRUE(MorvaEngine::Caching::IsVersionCached(Text(url.c_str()), 3));
    // The same address under another version must be a miss, which shows that the version is part
    // of what the cache looks up.
    EXPECT_FALSE(MorvaEngine::Caching::IsVersionCached(Text(url.c_str()), 4));
    // The preload manager goes before the folder is deleted, so it no longer reads from files that
    // are being removed.
    DestroyPreloadManager();
    std::string command = std::string("rm -rf '") + pattern + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(WWWTransportTest, DisconnectEndsTheTransferAtTheNextPollWithoutAHandler) {
    LoopbackReply stall;
    stall.stallMilliseconds = 60000;
    server_.Script("/stall", stall);
    LogCapture log;
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/stall"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->Send();
    FramesUntilReceived(server_, 1);
    // Cancel only leaves an order to stop. The worker keeps its connection until its coroutine
    // runs again, which the next frame brings about.
    request->Cancel();
    EXPECT_TRUE(EngineWorker(0)->get_IsConnected());  // until its next poll
    frames_.Frame(0.1);
    EXPECT_FALSE(EngineWorker(0)->get_IsConnected());
    EXPECT_EQ(log.Count("Warn|Pinwale.Network.WWWWorker|Disconnect order was confirmed."), 1u);
    // These extra frames give a late handler the chance to run. A cancelled request must call
    // neither the response nor the error handler.
    for (int i = 0; i < 3; ++i) frames_.Frame(0.1);
    EXPECT_FALSE(outcome.Done());

    // A free worker only resets; busy workers log their refusal.
    EngineWorker(1)->Disconnect();
    EXPECT_FALSE(EngineWorker(1)->get_IsConnected());
    // A null request is refused with a log entry, not an exception.
    EngineWorker(1)->Connect(nullptr);
    EXPECT_EQ(log.Count("The argument 'request' object was null. This request did not performed."), 1u);
}

TEST_F(WWWTransportTest, SyncRequestsAreAnsweredBeforeSendReturns) {
    server_.Script("/now", LoopbackReply{200, {}, "done"});
    Outcome outcome;
    N::HTTPRequest* request = NewRequest(server_.Url("/now"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    request->set_Sync(true);
    request->Send();
    // No frame is stepped between Send and these checks, so the answer must have been handled
    // inside Send.
    EXPECT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.text, "done");

    // A failing handler still frees its worker for the next request.
    N::HTTPRequest* throwing = NewRequest(server_.Url("/now"), HTTPMethod::Get, HTTPRequestType::Text, &outcome);
    throwing->set_Sync(true);
    throwing->set_ResponseHandler(managed::NewDelegate<N::ResponseDelegate>([](N::HTTPRequest*, N::HTTPResponse*) {
        managed::ThrowNew<System::InvalidOperationException>("handler failed");
    }));
    // Send is not wrapped in a catch, so the handler's exception must be dealt with inside the
    // service. The worker must then be released just as after a normal answer.
    throwing->Send();
    EXPECT_FALSE(EngineWorker(0)->get_IsConnected());
    // A separate Outcome starts its count at 0, so one response here can only come from this
    // request.
    Outcome next;
    N::HTTPRequest* after = NewRequest(server_.Url("/now"), HTTPMethod::Get, HTTPRequestType::Text, &next);
    after->set_Sync(true);
    after->Send();
    EXPECT_EQ(next.responses, 1);
}

// The servers need TLS options, so this test does without the fixture and repeats its setup and
// cleanup by hand. Its requests are synchronous, so no frames have to be stepped between Send and
// the checks.
TEST(WWWTransportTls, TheTestAuthorityIsTrustedForTheNamesItsCertificateCarries) {
    servicestest::EngineFrames frames;
    frames.Start();
    N::Config::Clean();
    N::Config::set_HTTPRequestTypesUsingWebClient(nullptr);
    SetWebRequestTimeouts(30.0, 30.0);
    LoopbackHttpServer server{testsupport::LoopbackTlsOptions{}};
    // Its certificate carries only a name that the request address does not use.
    LoopbackHttpServer otherName{testsupport::LoopbackTlsOptions{"DNS:elsewhere.example"}};
    server.Script("/secret", LoopbackReply{200, {}, "secret"});
    otherName.Script("/secret", LoopbackReply{200, {}, "secret"});
    struct Case {
        const char* name;
        std::string authority;
        std::string url;
        bool ok;
    };
    // In the "wrong name" row the server's own authority is given, so only the name check is left
    // to fail. The "unknown authority" row turns this around: the right server with another
    // authority's file.
    const Case cases[] = {
        {"trusted", server.AuthorityFile(), server.Url("/secret"), true},
        {"unknown authority", server.OtherAuthorityFile(), server.Url("/secret"), false},
        {"system authorities", "", server.Url("/secret"), false},
        {"wrong name", otherName.AuthorityFile(), otherName.Url("/secret"), false},
    };
    for (const Case& c : cases) {
        // The authority setting is global, not per request, so it has to be in place before each
        // Send and cleared after the loop.
        SetWebRequestCertificateAuthorities(c.authority);
        Outcome outcome;
        auto* request = managed::New<N::HTTPRequest>(Text(c.url.c_str()), HTTPMethod::Get, HTTPRequestType::Text);
        Observe(request, &outcome);
        request->set_Sync(true);
        request->Send();
        EXPECT_EQ(outcome.responses, c.ok ? 1 : 0) << c.name;
        // A success is judged by its body and a failure by its error text. The three failing rows
        // share one message, so the row name is what tells them apart.
        EXPECT_EQ(c.ok ? outcome.text : outcome.errorText,
                  c.ok ? "secret" : "An SSL error has occurred and a secure connection to the server cannot be made.")
            << c.name;
    }
    SetWebRequestCertificateAuthorities("");
    SetWebRequestTimeouts(60.0, 60.0);
    N::Config::Clean();
    frames.Frame(0.0);
    frames.Stop();
}

}  // namespace
}  // namespace networktest
