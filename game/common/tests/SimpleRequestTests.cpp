// The plain request against loopback servers (headers, escaping, progress, server error codes and
// every transfer failure, callbacks on the main thread), the query text, the user agent and the
// response wrapper.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/Config.h"
#include "game/common/SimpleRequest.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "testsupport/GameWorld.h"
#include "testsupport/LoopbackHttpServer.h"
#include "tools/sample-server/SampleServer.h"

namespace commontest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::UserAgent;
using Vantor::Utils::SimpleRequest;
using Parameters = SimpleRequest::Parameters;

// A server that answers every connection with the same raw bytes and closes it: for answers an HTTP
// library would not send (a length that lies).
class RawServer {
  public:
    // Starts listening before the thread exists, so a client can connect as soon as the
    // constructor returns. One thread serves the connections one after another.
    explicit RawServer(std::string answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // The zeroed address left the port at 0, which lets the system pick a free one; it is read
        // back here for Url().
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 4);
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(listener_, nullptr, nullptr);
                // Reached when the destructor ends the wait. A client accepted at that moment is
                // closed without an answer.
                if (client < 0 || stopping_) {
                    if (client >= 0) ::close(client);
                    return;
                }
                std::string request;
                char buffer[1024];
                // Reads up to the blank line that ends the head. If the peer closes or fails
                // earlier, whatever arrived is still recorded.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
                    if (n <= 0) break;
                    request.append(buffer, size_t(n));
                }
                {
                    // Stored before the answer goes out, so a test that has received the answer
                    // also finds its request in the list. The lock covers just the push, not the
                    // sending.
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(request);
                }
                ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
            }
        });
    }
    ~RawServer() {
        // Set before the listener is shut down, so the thread sees the flag when its accept
        // returns. The join has to finish before the members the thread uses are destroyed.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The requests' heads as received.
    std::vector<std::string> Requests() {
        // Hands out a copy made under the lock, because the server thread may still be appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    // Guards requests_. The answer, the listener and the port are set before the thread starts and
    // need no lock.
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the test's thread writes it while the server thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// What one request's callbacks noted. The callbacks keep a plain pointer to it, so it must outlive
// the request; the tests declare it before creating the request.
struct Outcome {
    std::vector<std::string> events;  // "success <text>", "bytes <n>", "error <text>", "progress <p>"
    std::vector<float> progress;
    // One entry per callback, progress included, for Run to compare with the test's own thread.
    std::vector<std::thread::id> threads;
    // Set by OnText but not by OnBytes, so Run suits requests that end in a text or error
    // callback.
    bool finished = false;
};

class SimpleRequestTest : public gametest::GameWorldTest {
  protected:
    // The tag becomes the first word of the event, so one helper serves both outcomes: an error
    // callback with "1004" records "error 1004". The tag is copied into a string that the callback
    // owns.
    SimpleRequest::TextCallback* OnText(Outcome* out, const char* tag) {
        std::string name = tag;
        return managed::NewDelegate<SimpleRequest::TextCallback>([out, name](System::String* text) {
            out->events.push_back(name + " " + U(text));
            out->threads.push_back(std::this_thread::get_id());
            out->finished = true;
        });
    }
    SimpleRequest::BytesCallback* OnBytes(Outcome* out) {
        return managed::NewDelegate<SimpleRequest::BytesCallback>([out](managed::Array<uint8_t>* bytes) {
            out->events.push_back("bytes " + std::to_string(bytes->Length()));
            out->threads.push_back(std::this_thread::get_id());
        });
    }
    SimpleRequest::ProgressCallback* OnProgress(Outcome* out) {
        return managed::NewDelegate<SimpleRequest::ProgressCallback>([out](float p) {
            out->progress.push_back(p);
            out->threads.push_back(std::this_thread::get_id());
        });
    }
    SimpleRequest* TextRequest(const std::string& url, Outcome* out) {
        return managed::New<SimpleRequest>(S(url.c_str()), OnText(out, "success"), OnText(out, "error"),
                                           OnProgress(out));
    }
    SimpleRequest* BytesRequest(const std::string& url, Outcome* out) {
        // The type of the first callback selects the constructor: BytesCallback here, TextCallback
        // in TextRequest. Errors arrive as text in both.
        auto* request =
            managed::New<SimpleRequest>(S(url.c_str()), OnBytes(out), OnText(out, "error"), OnProgress(out));
        return request;
    }
    // Sends the request and steps frames until a text callback has fired, then checks that the
    // callbacks ran on the thread that drives the frames. It returns void because ASSERT_TRUE
    // leaves the function with a plain return.
    void Run(SimpleRequest* request, Outcome* out, Parameters* parameters = nullptr) {
        request->Send(parameters);
        ASSERT_TRUE(FramesUntil([out] { return out->finished; }, 20000));
        for (std::thread::id id : out->threads) EXPECT_EQ(id, std::this_thread::get_id());
    }
    // The query tests expect the pairs in the order given here.
    static Parameters* Params(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        auto* parameters = managed::New<Parameters>();
        for (const auto& [key, value] : pairs) parameters->set_Item(S(key), S(value));
        return parameters;
    }
    static std::string ErrorOf(const Outcome& out) {
        // Cuts the six characters of "error ", so "error 404" gives "404". An empty error text
        // gives an empty string, while an outcome without an error gives the marker below, which
        // keeps the two apart.
        for (const std::string& e : out.events)
            if (e.rfind("error ", 0) == 0) return e.substr(6);
        return "<no error>";
    }
};

TEST_F(SimpleRequestTest, TheApiRequestCarriesItsHeadersInOrderAndItsEscapedQuery) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply reply;
    reply.body = R"({"check_result":0})";
    reply.contentType = "application/json";
    server.Script("/platform/check_platform_version", reply);
    ios::DeploymentSettings deployment;
    // The two-part constructor used below takes a group and an action rather than an address; the
    // host comes from this setting, and the request arrives as /platform/check_platform_version.
    deployment.SetString("apiHost", server.Url("/").c_str());
    SetDeployment(deployment);
    SetDeviceLanguage("ja");

    Outcome out;
    auto* request = managed::New<SimpleRequest>(S("platform"), S("check_platform_version"), OnText(&out, "success"),
                                                OnText(&out, "error"), OnProgress(&out));
    request->set_DeviceId(S("device-7"));
    // The note holds characters that would break a query if sent as they are: the space becomes
    // %20, & becomes %26, = becomes %3D, / becomes %2F, and é becomes its two UTF-8 bytes, %C3%A9.
    Run(request, &out, Params({{"client_version", "1.2.0"}, {"note", "a b&c=d/é"}}));
    EXPECT_EQ(out.events, (std::vector<std::string>{R"(success {"check_result":0})"}));

    const std::vector<testsupport::LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const testsupport::LoopbackRequest& r = requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/platform/check_platform_version?client_version=1.2.0&note=a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(r.Header("X-LANGUAGE"), "ja");
    EXPECT_EQ(r.Header("X-PLATFORM"), "APPLE");
    EXPECT_EQ(r.Header("X-BUNDLE-VERSION"), "1.2.0");
    EXPECT_EQ(r.Header("X-DEVICE-ID"), "device-7");
    const std::string agent = r.Header("User-Agent");
    // Resolve(false) returns the agent already built, so this compares the header with the very
    // text the client uses.
    EXPECT_EQ(agent, U(UserAgent::Resolve(false)->ToString()));
    EXPECT_EQ(agent.rfind("/VantorQuellmarch/i:com.vantor_sample/u:", 0), 0u) << agent;
    EXPECT_NE(agent.find("/u:" + U(MorvaEngine::Application::get_morvaVersion()) + "/d:"), std::string::npos);
    // "/e:s/" is five characters long, so this checks the very end of the agent.
    EXPECT_EQ(agent.substr(agent.size() - 5), "/e:s/");

    // The four headers go out in their order, after the User-Agent (seen on the wire).
    RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // A second request by plain address, since the order of headers is checked in the raw text of
    // the head.
    Outcome again;
    SimpleRequest* plain = TextRequest(raw.Url("/order"), &again);
    plain->set_DeviceId(S("device-7"));
    Run(plain, &again);
    ASSERT_EQ(raw.Requests().size(), 1u);
    const std::string head = raw.Requests()[0];
    // Offsets of the headers within the head; ascending offsets mean they were sent in the listed
    // order.
    std::vector<size_t> at;
    for (const char* name :
         {"User-Agent: ", "X-LANGUAGE: ja", "X-PLATFORM: APPLE", "X-BUNDLE-VERSION: 1.2.0", "X-DEVICE-ID: device-7"}) {
        // The leading line break ties the match to the start of a header line. A missing header
        // gives npos, the largest value, which could still look sorted at the end of the list, so
        // presence is checked separately.
        at.push_back(head.find(std::string("\r\n") + name));
        EXPECT_NE(at.back(), std::string::npos) << name << " in " << head;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << head;
}

TEST_F(SimpleRequestTest, ADownloadReportsProgressUpToOneBeforeItsBytes) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply reply;
    reply.body = std::string(300000, 'm');
    reply.contentType = "application/octet-stream";
    server.Script("/master.db", reply);
    reply.body.clear();
    server.Script("/empty", reply);

    Outcome out;
    SimpleRequest* request = BytesRequest(server.Url("/master.db"), &out);
    request->Send(nullptr);
    // Waits for an event instead of using Run, because the bytes callback does not set finished.
    // An error would end the wait too and then fail the comparison below.
    ASSERT_TRUE(FramesUntil([&] { return !out.events.empty(); }, 20000));
    EXPECT_EQ(out.events, (std::vector<std::string>{"bytes 300000"}));
    ASSERT_FALSE(out.progress.empty());
    EXPECT_EQ(out.progress.back(), 1.0f);  // reported after the last chunk, before the bytes
    // Progress may repeat a value but must never go back.
    for (size_t i = 1; i < out.progress.size(); ++i) EXPECT_GE(out.progress[i], out.progress[i - 1]);
    // The bytes request keeps its text as well: the body is plain ASCII, so 300000 bytes give
    // 300000 characters.
    EXPECT_EQ(request->get_ResponseText()->Length(), 300000);
    EXPECT_FALSE(server.Requests()[0].HasHeader("X-DEVICE-ID"));  // no device id yet: left out

    Outcome empty;
    SimpleRequest* nothing = TextRequest(server.Url("/empty"), &empty);
    Run(nothing, &empty);
    // The tag and its space with nothing after them: an empty body is a success with an empty
    // text.
    EXPECT_EQ(empty.events, (std::vector<std::string>{"success "}));
    EXPECT_EQ(empty.progress.back(), 1.0f);  // an empty body is complete, not a division by zero
}

TEST_F(SimpleRequestTest, ServerErrorCodesGoToOnErrorWithTheirText) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply coded;
    // A code the central handling leaves to the caller.
    coded.headers = {{"X-ERROR-CODE", "1004"}, {"X-ERROR-DICTKEY", "error_out_of_date"}};
    coded.body = R"({"custom_message":{"until":"12:00"}})";
    coded.contentType = "application/json";
    server.Script("/coded", coded);
    // Replaces the whole header list, so the dictionary key is gone as well, while the JSON body
    // stays.
    coded.headers = {{"X-ERROR-CODE", "maintenance"}};
    server.Script("/wordy", coded);

    Outcome out;
    Run(TextRequest(server.Url("/coded"), &out), &out);
    // The error text is the code from the header; neither the body nor the dictionary key appears
    // in it.
    EXPECT_EQ(out.events, (std::vector<std::string>{"error 1004"}));

    Outcome wordy;
    Run(TextRequest(server.Url("/wordy"), &wordy), &wordy);
    // A code that is not a number still reaches the caller, word for word.
    EXPECT_EQ(wordy.events, (std::vector<std::string>{"error maintenance"}));
}

TEST_F(SimpleRequestTest, TransferFailuresReachOnErrorAndNeverArriveAsData) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply page;
    page.status = 500;
    page.body = "<html>internal error</html>";
    server.Script("/broken", page);
    testsupport::LoopbackReply slow;
    slow.body = "late";
    slow.stallMilliseconds = 3000;
    server.Script("/slow", slow);
    testsupport::LoopbackReply chunked;
    chunked.body = std::string(5000, 'c');
    chunked.chunkSize = 1000;
    server.Script("/chunked", chunked);
    testsupport::LoopbackReply big;
    big.body = std::string(5000, 'b');
    big.contentType = "application/octet-stream";
    server.Script("/big", big);
    // The two headers contradict each other: four bytes are announced, but the chunk size "a" is
    // hexadecimal for 10, so ten bytes arrive.
    RawServer liar(
        "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n"
        "a\r\n0123456789\r\n0\r\n\r\n");
    // Announces 100 bytes and closes the connection long before that.
    RawServer shortBody("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly twenty-two bytes");

    // One row per way to fail. An empty fragment is found in any text, so those rows require an
    // error without fixing its wording. The slow row allows 1 second against a stall of 3000 ms;
    // the other rows have 10 seconds, so their failure comes from something else.
    const struct {
        std::string url;
        const char* fragment;  // in the error text
        int timeoutSeconds;
    } cases[] = {
        {server.Url("/broken"), "500", 10},
        {server.Url("/missing"), "404", 10},
        {server.Url("/slow"), "timed out", 1},
        {server.Url("/chunked"), "Parameter name: s", 10},  // no Content-Length to parse
        {server.Url("/big"), "larger than the limit", 10},
        {liar.Url("/liar"), "More bytes arrived than the 4 announced", 10},
        {shortBody.Url("/short"), "", 10},
        {"http://127.0.0.1:1/closed", "", 10},
        {"ftp://127.0.0.1/file", "", 10},
    };
    // A limit for the class, not for one request, so it has to be in place before the loop sends
    // anything. At 4096 it lies below the 5000 bytes of /big; /chunked is just as long but is
    // expected to fail on its missing length.
    SimpleRequest::set_MaxResponseBytes(4096);
    for (const auto& c : cases) {
        Outcome out;
        SimpleRequest* request = TextRequest(c.url, &out);
        request->Timeout = c.timeoutSeconds;
        Run(request, &out);
        // Exactly one event, and it is an error: no success came beside it and the error was not
        // reported twice.
        ASSERT_EQ(out.events.size(), 1u) << c.url;
        EXPECT_EQ(out.events[0].rfind("error ", 0), 0u) << c.url << ": " << out.events[0];
        EXPECT_NE(ErrorOf(out), "") << c.url;
        EXPECT_NE(ErrorOf(out).find(c.fragment), std::string::npos) << c.url << ": " << ErrorOf(out);
        // What had already arrived, such as the error page or the start of a short body, must not
        // show up as the response.
        EXPECT_EQ(U(request->get_ResponseText()), "") << c.url;
    }
}

// The client and the sample server agree on the version check: over TLS with the server's own authority
// (checks on), the four headers and the user agent accepted, the server's time re-anchoring the clock.
TEST_F(SimpleRequestTest, TheSampleServerAcceptsTheVersionCheckAndItsTimeMovesTheClock) {
    MorvaSampleServer::SampleServerOptions options;
    options.dataDir = Folder() + "/server-data";
    options.certsDir = Folder() + "/server-certs";
    options.statePath = Folder() + "/server-state.sqlite";
    // A fixed clock makes the server's time predictable; the same number is expected from AppTime
    // below.
    options.fixedTime = 1700000000;
    std::filesystem::create_directories(options.dataDir);
    MorvaSampleServer::SampleServer sampleServer;
    std::string error;
    ASSERT_TRUE(sampleServer.Start(options, error)) << error;
    // Taken from the running server and set before the request, because the client has to trust
    // this authority for the TLS connection to succeed.
    SetWebRequestCertificateAuthorities(sampleServer.CaFile());
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", sampleServer.ApiHost());
    SetDeployment(deployment);

    Outcome out;
    auto* request = managed::New<SimpleRequest>(S("platform"), S("check_platform_version"), OnText(&out, "success"),
                                                OnText(&out, "error"), OnProgress(&out));
    Run(request, &out, Params({{"client_version", "1.2.0"}}));
    ASSERT_EQ(out.events.size(), 1u);
    ASSERT_EQ(out.events[0].rfind("success ", 0), 0u) << out.events[0];
    // Skips the eight characters of "success " to get at the JSON.
    auto* answer = managed::New<Vantor::Common::Api::JsonReader>(S(out.events[0].substr(8).c_str()));
    // The default of -1 keeps a missing check_result from passing as 0.
    EXPECT_EQ(answer->GetInt(S("check_result"), -1), 0);
    // What the server's time does to the clock, as every response's wrapper applies it.
    auto* response = managed::New<Pinwale::Network::HTTPResponse>();
    response->set_Text(S(out.events[0].substr(8).c_str()));
    // The object is not kept: constructing the wrapper is what reads the time from the response
    // and moves the clock.
    managed::New<HTTPResponseWrapper>(response);
    EXPECT_EQ(Vantor::Common::AppTime::ToUnixTime(Vantor::Common::AppTime::get_ServerTime()), 1700000000);

    // Without the version parameter the server refuses it with 1002, which the central error handling
    // takes (its popup leads back to the title): the caller hears nothing.
    Outcome refused;
    auto* unversioned = managed::New<SimpleRequest>(S("platform"), S("check_platform_version"),
                                                    OnText(&refused, "success"), OnText(&refused, "error"), nullptr);
    unversioned->Send(nullptr);
    // No callback is expected, so the wait is on the request itself instead of an Outcome.
    ASSERT_TRUE(FramesUntil([unversioned] { return unversioned->get_IsCompleted(); }, 20000));
    // A few more frames give a late callback the chance to show up before the list is checked for
    // being empty.
    Frames(3);
    EXPECT_TRUE(refused.events.empty());
    SetWebRequestCertificateAuthorities("");
    sampleServer.Stop();
}

// No parameters at all give an empty text, but an empty set still gives the question mark. Keys
// are escaped like values: "b&c" becomes "b%26c". The marks in the last value pass through
// unchanged.
TEST_F(SimpleRequestTest, QueryTexts) {
    EXPECT_EQ(U(SimpleRequest::ToQueryString(nullptr)), "");
    EXPECT_EQ(U(SimpleRequest::ToQueryString(Params({}))), "?");
    EXPECT_EQ(U(SimpleRequest::ToQueryString(Params({{"client_version", "1.2.0"}}))), "?client_version=1.2.0");
    EXPECT_EQ(U(SimpleRequest::ToQueryString(Params({{"a", "x y"}, {"b&c", "1&2"}, {"d", "*'()!~-_."}}))),
              "?a=x%20y&b%26c=1%262&d=*'()!~-_.");
}

TEST_F(SimpleRequestTest, TheUserAgentIsBuiltOnceUnlessRefreshed) {
    EXPECT_EQ(U(UserAgent::Escape(S("plain"))), "plain");
    // The slash separates the agent's fields, so one inside a value becomes an underscore. Each
    // slash is replaced on its own; a double one gives two underscores.
    EXPECT_EQ(U(UserAgent::Escape(S("a/b//c"))), "a_b__c");
    UserAgent* first = UserAgent::Resolve(false);
    // Compares pointers: without a refresh the same object comes back. A refresh makes a new
    // object, though with the same text, as nothing about the device has changed.
    EXPECT_EQ(UserAgent::Resolve(false), first);
    UserAgent* rebuilt = UserAgent::Resolve(true);
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(U(rebuilt->ToString()), U(first->ToString()));
    const std::string text = U(first->ToString());
    EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 5);  // i, u, d, o, e and nothing else
}

// Builds a response without a transfer. A null errorText stands for a transfer that went through,
// and a null body leaves the text null.
Pinwale::Network::HTTPResponse* Response(std::initializer_list<std::pair<const char*, const char*>> headers,
                                         const char* body, const char* errorText = nullptr) {
    auto* map = managed::New<Pinwale::Network::HeaderMap>();
    for (const auto& [name, value] : headers) map->set_Item(S(name), S(value));
    auto* response = managed::New<Pinwale::Network::HTTPResponse>(map, errorText ? S(errorText) : nullptr);
    response->set_Text(body ? S(body) : nullptr);
    return response;
}

TEST_F(SimpleRequestTest, TheWrapperReadsErrorHeadersAndReanchorsTheClock) {
    // The code is -1 when the header is absent, is not a number, or does not fit in 32 bits
    // (99999999999 is above 2147483647). In the last two cases the header's own text becomes the
    // error text. Negative codes such as -12 are taken as they are, and the body does not have to
    // be JSON.
    const struct {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> headers;
        const char* body;
        const char* transportError;
        int32_t code;
        const char* dictKey;
        const char* errorText;
    } cases[] = {
        {"code without key", {{"X-ERROR-CODE", "9001"}}, "{}", nullptr, 9001, "", "<null>"},
        {"code with key",
         {{"X-ERROR-CODE", "-12"}, {"X-ERROR-DICTKEY", "error_ban"}},
         "not json",
         nullptr,
         -12,
         "error_ban",
         "<null>"},
        {"no code", {}, R"({"a":1})", nullptr, -1, "", "<null>"},
        {"transport error", {}, "", "connection reset", -1, "", "connection reset"},
        {"code that is no number", {{"X-ERROR-CODE", "9x"}}, "{}", nullptr, -1, "", "9x"},
        {"code beyond 32 bits", {{"X-ERROR-CODE", "99999999999"}}, "{}", nullptr, -1, "", "99999999999"},
    };
    for (const auto& c : cases) {
        auto* wrapper = managed::New<HTTPResponseWrapper>(Response(c.headers, c.body, c.transportError));
        EXPECT_EQ(wrapper->get_ErrorCode(), c.code) << c.what;
        EXPECT_EQ(U(wrapper->get_ErrorDictkey()), c.dictKey) << c.what;
        EXPECT_EQ(U(wrapper->get_ErrorText()), c.errorText) << c.what;
        // The custom message is an empty object rather than null, even for a body that cannot be
        // parsed, so callers can query it directly.
        ASSERT_NE(wrapper->get_CustomMessage(), nullptr) << c.what;
        EXPECT_EQ(wrapper->get_CustomMessage()->Count(), 0) << c.what;
        // The status stays OK in the transport error row too; there the failure shows in the error
        // text.
        EXPECT_EQ(wrapper->get_Status(), Pinwale::Network::HTTPStatus::OK) << c.what;
    }
    auto* empty = managed::New<HTTPResponseWrapper>(nullptr);
    // A null response gives code 0, unlike the -1 of a response without a code, and no JSON
    // object.
    EXPECT_EQ(empty->get_ErrorCode(), 0);
    EXPECT_EQ(empty->get_Json(), nullptr);

    using Vantor::Common::AppTime;
    managed::New<HTTPResponseWrapper>(Response({}, R"({"request_time":1420070400})"));
    EXPECT_EQ(AppTime::ToUnixTime(AppTime::get_ServerTime()), 1420070400);  // 2015-01-01 00:00:00 UTC
    // Moves the device's clock so that the next checks can tell a kept anchor from a new one: the
    // server time runs on from 1420070400 to 1420070405.
    AdvanceDeviceClock(managed::corlib::TimeSpan::FromSeconds(5));
    // Zero, a missing field, values far out of range in both directions, an array and plain
    // garbage: none of them may set the clock.
    for (const char* body : {R"({"request_time":0})", R"({"other":1})", R"({"request_time":99999999999999})",
                             R"({"request_time":-99999999999999})", "[1,2]", "garbage"}) {
        auto* wrapper = managed::New<HTTPResponseWrapper>(Response({}, body));
        // Even garbage yields a JSON object; only the null response above has none.
        EXPECT_NE(wrapper->get_Json(), nullptr) << body;
        EXPECT_EQ(AppTime::ToUnixTime(AppTime::get_ServerTime()), 1420070405) << body;  // left alone
    }
}

}  // namespace
}  // namespace commontest
