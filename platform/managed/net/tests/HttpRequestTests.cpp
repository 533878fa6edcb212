// The class library's HTTP request and response against the loopback server: the response head,
// error statuses, the request time-out against the read time-out, aborts from another thread,
// HEAD, and certificate checks with the application's own authority.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebSettings.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

using System::Net::HttpWebRequest;
using System::Net::HttpWebResponse;
using System::Net::WebException;
using System::Net::WebExceptionStatus;
using testsupport::LoopbackHttpServer;
using testsupport::LoopbackReply;

// Runs web requests end to end against scripted loopback servers and checks what a caller sees of
// them. A test scripts a reply per path, builds its request with NewHttpRequest, drains the answer
// with ReadHttpBody, and has HttpFailure turn a raised exception into a string it can compare.
// This string is the state shared with the client: HttpTestAuthorities hands over its present
// value, so once installed as the source of authorities, trust changes by plain assignment. The
// source is a setting of the process, so the test that installs it also removes it.
std::string g_httpTestAuthorities;
std::string HttpTestAuthorities() { return g_httpTestAuthorities; }

HttpWebRequest* NewHttpRequest(const std::string& url) {
    managed::RegisterNetClasses();
    auto* uri = managed::New<System::Uri>(System::String::New(url));
    // The static cast holds only because the URLs passed here are http or https. The test of
    // another scheme calls Create itself.
    return static_cast<HttpWebRequest*>(System::Net::WebRequest::Create(uri));
}

std::string ReadHttpBody(System::IO::Stream* stream) {
    std::string body;
    uint8_t buffer[1000];
    // A count of 0 is the end of the body. A failed read raises a managed exception, which passes
    // through this loop to the HttpFailure around the call.
    while (int32_t n = stream->ReadBytes(buffer, sizeof(buffer)))
        body.append(reinterpret_cast<char*>(buffer), size_t(n));
    return body;
}

// The web error a call raises: "Status: message", or what it returned.
template <class F>
std::string HttpFailure(F&& fn, WebException** raised = nullptr) {
    System::Exception* error = managed::CatchManaged(fn);
    // The cast of a null error is null too, so "nothing raised" and "raised something else" both
    // leave web null; the line that tests web tells them apart.
    auto* web = dynamic_cast<WebException*>(error);
    // Written on every path, so a caller's pointer is null when the failure was not a web error.
    if (raised != nullptr) *raised = web;
    // Other exceptions are told by their full class name, as in "System.NotSupportedException",
    // which cannot be taken for a web error because those start with the status number.
    if (web == nullptr) return error != nullptr ? error->GetClass()->GetFullName() : "no error";
    return std::to_string(int(web->get_Status())) + ": " + web->get_Message()->ToUTF8();
}

// Gives the number the way HttpFailure prints it, so expected strings follow the enumeration
// instead of repeating its values.
std::string HttpStatusText(WebExceptionStatus status) { return std::to_string(int(status)); }

TEST(HttpWebRequest, AResponseCarriesItsHeadAndBody) {
    LoopbackHttpServer server;
    LoopbackReply reply;
    // One field sent twice in two spellings, then looked up below in a third, X-Dup: names must
    // match without regard to case, and the values 1 and 2 must stay separate entries.
    reply.headers = {{"X-Error-Code", "7"}, {"x-dup", "1"}, {"X-DUP", "2"}};
    reply.body = "hello";
    server.Script("/hello", reply);
    HttpWebRequest* request = NewHttpRequest(server.Url("/hello"));
    request->get_Headers()->Set(System::String::New("X-USER-ID"), System::String::New("42"));
    auto* response = static_cast<HttpWebResponse*>(request->GetResponse());
    EXPECT_EQ(response->get_StatusCode(), 200);
    EXPECT_EQ(response->get_StatusDescription()->ToUTF8(), "OK");
    EXPECT_EQ(response->get_ProtocolVersion()->ToUTF8(), "1.1");
    EXPECT_EQ(response->get_ContentLength(), 5);
    // Names as the server spelt them first; every value of a repeated field.
    auto* keys = response->get_Headers()->get_AllKeys();
    // Copied to native strings so that the search compares exactly, case included; a lookup
    // through the header collection would not show the spelling.
    std::vector<std::string> names;
    for (int32_t i = 0; i < keys->Length(); ++i) names.push_back((*keys)[i]->ToUTF8());
    EXPECT_NE(std::find(names.begin(), names.end(), "X-Error-Code"), names.end());
    EXPECT_EQ(response->get_Headers()->GetValues(System::String::New("X-Dup"))->Length(), 2);
    EXPECT_EQ(ReadHttpBody(response->GetResponseStream()), "hello");
    // The server's record shows what really went over the wire, not what the request object claims
    // to hold.
    EXPECT_EQ(server.Requests().at(0).Header("X-USER-ID"), "42");
    EXPECT_FALSE(server.Requests().at(0).HasHeader("Accept-Encoding"));  // nothing asked for unless set
    response->Close();
    // Closing ends access to the stream, so the body has to be read before this point. Only the
    // fact of an exception is checked, not its class.
    EXPECT_NE(managed::CatchManaged([response] { response->GetResponseStream(); }), nullptr);
    // A second call hands back the same object, even though that response is closed by now.
    EXPECT_EQ(request->GetResponse(), response);

    // HEAD: no body.
    HttpWebRequest* head = NewHttpRequest(server.Url("/hello"));
    // The path is still scripted with "hello", so the empty body below comes from the method and
    // not from the script. The method is set before GetResponse sends the request.
    head->set_Method(System::String::New("HEAD"));
    auto* headResponse = static_cast<HttpWebResponse*>(head->GetResponse());
    EXPECT_EQ(ReadHttpBody(headResponse->GetResponseStream()), "");
}

TEST(HttpWebRequest, FailuresBecomeWebErrors) {
    LoopbackHttpServer server;
    LoopbackReply notFound;
    notFound.status = 404;
    notFound.body = "missing";
    server.Script("/missing", notFound);
    LoopbackReply hangUp;
    // The server takes the connection and the request, then closes without a status line. That
    // must be told apart from a refused connection, where nobody listens at all.
    hangUp.closeWithoutAnswer = true;
    server.Script("/hang-up", hangUp);
    LoopbackHttpServer closed;
    // The address is taken while the server runs and used after Stop, so it names a port that just
    // lost its listener and the connection is refused at once instead of timing out.
    const std::string refused = closed.Url("/x");
    closed.Stop();

    WebException* raised = nullptr;
    EXPECT_EQ(
        HttpFailure([&] { NewHttpRequest(server.Url("/missing"))->GetResponse(); }, &raised),
        HttpStatusText(WebExceptionStatus::ProtocolError) + ": The remote server returned an error: (404) Not Found.");
    ASSERT_NE(raised, nullptr);
    // An error status raises, yet the exception carries the complete response: the status can be
    // asked for and the body still read from its stream.
    auto* carried = static_cast<HttpWebResponse*>(raised->get_Response());
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->get_StatusCode(), 404);
    EXPECT_EQ(ReadHttpBody(carried->GetResponseStream()), "missing");

    EXPECT_EQ(HttpFailure([&] { NewHttpRequest(refused)->GetResponse(); }),
              HttpStatusText(WebExceptionStatus::ConnectFailure) + ": Error: ConnectFailure (Connection refused)");
    EXPECT_EQ(HttpFailure([&] { NewHttpRequest(server.Url("/hang-up"))->GetResponse(); }),
              HttpStatusText(WebExceptionStatus::ConnectionClosed) + ": The connection was closed unexpectedly.");
    EXPECT_EQ(HttpFailure([&] {
                  // NewHttpRequest is bypassed here, so the classes are registered by hand before
                  // the Uri is made. Create itself refuses the scheme, before any GetResponse.
                  managed::RegisterNetClasses();
                  System::Net::WebRequest::Create(managed::New<System::Uri>(System::String::New("ftp://h/x")));
              }),
              "System.NotSupportedException");
}

TEST(HttpWebRequest, TheTimeoutBoundsTheHeadAndTheReadTimeoutEachWait) {
    LoopbackHttpServer server;
    LoopbackReply stall;
    // Far above the 5 seconds allowed below, so passing that limit means the client gave up by
    // itself and did not just get a late answer.
    stall.stallMilliseconds = 20000;
    server.Script("/stall", stall);
    // A slow but steady body outlasts the request time-out: the stream's read time-out is a stall limit.
    LoopbackReply slow;
    // 6000 bytes in chunks of 1000 are six chunks; the pauses of 150 ms between them add up to
    // about 750 ms, more than twice the 300 ms time-out set on the request.
    slow.body = std::string(6000, 's');
    slow.chunkSize = 1000;
    slow.chunkPauseMilliseconds = 150;
    server.Script("/slow", slow);
    LoopbackReply stalledBody;
    stalledBody.body = std::string(4000, 'b');
    stalledBody.chunkSize = 1000;
    // The first 1000 bytes arrive and then nothing for 20 seconds, so the head is received
    // normally and the stall falls inside the body.
    stalledBody.chunkPauseMilliseconds = 20000;
    server.Script("/stalled-body", stalledBody);

    HttpWebRequest* head = NewHttpRequest(server.Url("/stall"));
    head->set_Timeout(300);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpFailure([&] { head->GetResponse(); }),
              HttpStatusText(WebExceptionStatus::Timeout) + ": The request timed out");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    HttpWebRequest* steady = NewHttpRequest(server.Url("/slow"));
    steady->set_Timeout(300);
    // GetResponse returns once the head is in, which takes far less than 300 ms; the request's
    // time-out no longer counts while the body is read.
    auto* response = static_cast<HttpWebResponse*>(steady->GetResponse());
    EXPECT_EQ(ReadHttpBody(response->GetResponseStream()).size(), 6000u);

    HttpWebRequest* stalled = NewHttpRequest(server.Url("/stalled-body"));
    auto* stalledResponse = static_cast<HttpWebResponse*>(stalled->GetResponse());
    System::IO::Stream* body = stalledResponse->GetResponseStream();
    // The default is 300000 ms, five minutes. It is lowered before the first read, or the stalled
    // chunk would arrive after 20 seconds and the read would not fail.
    EXPECT_EQ(body->get_ReadTimeout(), 300000);
    body->set_ReadTimeout(300);
    EXPECT_EQ(HttpFailure([&] { ReadHttpBody(body); }),
              HttpStatusText(WebExceptionStatus::Timeout) + ": The request timed out");
}

TEST(HttpWebRequest, AbortFromAnotherThreadEndsTheWait) {
    LoopbackHttpServer server;
    LoopbackReply stall;
    stall.stallMilliseconds = 20000;
    server.Script("/stall", stall);
    HttpWebRequest* request = NewHttpRequest(server.Url("/stall"));
    // Holds the request for the whole test, since the other thread has only a raw pointer to it.
    managed::Handle<HttpWebRequest> keep(request);
    std::thread aborter([&server, request] {
        // A thread started by native code has to be attached to the runtime before it touches
        // managed objects.
        managed::ThreadAttachScope attach;
        while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Reached only after the server has recorded the request, so the abort meets a GetResponse
        // that is waiting for its head, not one that has yet to send.
        request->Abort();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpFailure([&] { request->GetResponse(); }),
              HttpStatusText(WebExceptionStatus::RequestCanceled) + ": The request was canceled.");
    // The thread refers to the server by reference, so it must end before the test's locals go.
    aborter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // An abort is final: asking again gives the same error and does not start a new exchange.
    EXPECT_EQ(HttpFailure([&] { request->GetResponse(); }),
              HttpStatusText(WebExceptionStatus::RequestCanceled) + ": The request was canceled.");
}

TEST(HttpWebRequest, BodiesAreRefusedForMethodsThatCarryNone) {
    LoopbackHttpServer server;
    server.Script("/echo", {});
    struct Case {
        const char* method;
        const char* error;  // null: the body is sent
    };
    const Case cases[] = {{"POST", nullptr},
                          {"PUT", nullptr},
                          {"GET", "Cannot send data when method is: GET"},
                          {"DELETE", "Cannot send data when method is: DELETE"}};
    for (const Case& c : cases) {
        // Without this, at(0) in the PUT case would still be the request of the POST case.
        server.ClearRequests();
        HttpWebRequest* request = NewHttpRequest(server.Url("/echo"));
        request->set_Method(System::String::New(c.method));
        // Stays null when GetRequestStream raises, so the refused cases must leave the loop before
        // it is used.
        System::IO::Stream* body = nullptr;
        System::Exception* error = managed::CatchManaged([&] { body = request->GetRequestStream(); });
        if (c.error != nullptr) {
            ASSERT_NE(error, nullptr) << c.method;
            EXPECT_EQ(error->GetClass()->GetFullName(), "System.Net.ProtocolViolationException");
            EXPECT_EQ(error->get_Message()->ToUTF8(), c.error);
            continue;
        }
        ASSERT_EQ(error, nullptr) << c.method;
        const uint8_t data[] = {'a', '=', '1'};
        body->WriteBytes(data, 3);
        // The body is finished before the response is asked for; the server must then have exactly
        // these three bytes.
        body->Close();
        request->GetResponse()->Close();
        EXPECT_EQ(server.Requests().at(0).method, c.method);
        EXPECT_EQ(server.Requests().at(0).body, "a=1");
    }
    // A length set up front bounds the writes.
    HttpWebRequest* bounded = NewHttpRequest(server.Url("/echo"));
    bounded->set_Method(System::String::New("POST"));
    // Two bytes are announced and three written in one call: the write itself must raise, before
    // any response is requested.
    bounded->set_ContentLength(2);
    System::IO::Stream* body = bounded->GetRequestStream();
    const uint8_t three[] = {'x', 'y', 'z'};
    System::Exception* overflow = managed::CatchManaged([&] { body->WriteBytes(three, 3); });
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->GetClass()->GetFullName(), "System.Net.ProtocolViolationException");
    // The stream was already handed out by GetRequestStream, so a later asynchronous start counts
    // as a second call and is refused.
    EXPECT_EQ(managed::CatchManaged([&] { bounded->BeginGetRequestStream(nullptr, nullptr); })->get_Message()->ToUTF8(),
              "Cannot re-call start of asynchronous method while a previous call is still in progress.");
}

TEST(HttpWebRequest, TheApplicationsAuthorityIsTrustedBesideTheSystems) {
    LoopbackHttpServer server{testsupport::LoopbackTlsOptions{}};
    // This certificate names another host than the one in the server's URL, so the check fails on
    // the name even with the right authority trusted.
    LoopbackHttpServer otherName{testsupport::LoopbackTlsOptions{"DNS:elsewhere.example"}};
    server.Script("/secret", LoopbackReply{200, {}, "secret"});
    otherName.Script("/secret", LoopbackReply{200, {}, "secret"});
    managed::net::SetCertificateAuthoritiesSource(&HttpTestAuthorities);
    struct Case {
        const char* name;
        std::string authorities;
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"trusted", server.AuthorityFile(), server.Url("/secret"), true},
        {"system authorities only", "", server.Url("/secret"), false},
        {"another authority", server.OtherAuthorityFile(), server.Url("/secret"), false},
        {"wrong name", otherName.AuthorityFile(), otherName.Url("/secret"), false},
    };
    for (const Case& c : cases) {
        // Set before the request is made, because the client asks the source for the file. The
        // trusted case comes first and the next two go to the same server, so an earlier success
        // must not carry over to a changed trust.
        g_httpTestAuthorities = c.authorities;
        std::string body;
        std::string failure =
            HttpFailure([&] { body = ReadHttpBody(NewHttpRequest(c.url)->GetResponse()->GetResponseStream()); });
        if (c.ok) {
            EXPECT_EQ(failure, "no error") << c.name;
            EXPECT_EQ(body, "secret") << c.name;
        } else {
            // rfind with position 0 looks only at the start, so this is a prefix test; whatever
            // detail follows "TrustFailure" in the message may differ from case to case.
            EXPECT_EQ(failure.rfind(HttpStatusText(WebExceptionStatus::TrustFailure) + ": Error: TrustFailure", 0), 0u)
                << c.name << ": " << failure;
        }
    }
    // Later tests in the same process would otherwise go on asking this source.
    managed::net::SetCertificateAuthoritiesSource(nullptr);
    g_httpTestAuthorities.clear();
}

}  // namespace
