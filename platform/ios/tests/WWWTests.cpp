#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Threads/Thread.h"
#include "platform/ios/WWW.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

// A loopback server playing the asset host and the game server.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "a");
            res.set_content("hello", "text/plain; charset=utf-8");
        });
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            std::string text = req.method + "|" + req.body + "|" + req.get_header_value("X-Morva-Version") + "|" +
                               req.get_header_value("X-Custom") + "|" + req.get_header_value("Content-Type") + "|" +
                               req.target;
            res.set_content(text, "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            res.set_content("late", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get("/auth", [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Authorization") == "Basic dXNlcjpwdw==") {  // user:pw
                res.set_content("in:" + req.get_param_value("x"), "text/plain");
                return;
            }
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"test\"");
        });
        server_.Get("/bundle", [](const httplib::Request& req, httplib::Response& res) {
            std::vector<uint8_t> stream;
            std::string error;
            BundleStreamOptions options;
            options.compressed = false;
            WriteBundleStream({{"CAB-www", std::vector<uint8_t>(5000, 7)}}, options, &stream, &error);
            size_t size = req.has_param("cut") ? stream.size() / 2 : stream.size();
            res.set_content(std::string(stream.begin(), stream.begin() + long(size)), "application/octet-stream");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'z'), "application/octet-stream");
        });
        // One request per connection: the engine's pooled connections must not hold up stop().
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

struct Released {
    void operator()(WWW* w) const { w->Release(); }
};
using Request = std::unique_ptr<WWW, Released>;

class WWWTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Thread::SetMainThreadID(); }
    void SetUp() override { SetWebRequestTimeouts(5.0, 5.0); }
    void TearDown() override { SetWebRequestTimeouts(60.0, 60.0); }

    static Request Get(const std::string& url, const WWWHeaders& headers = {}) {
        return Request(WWW::Create(url.c_str(), nullptr, -1, headers));
    }
    static Request Post(const std::string& url, const std::string& body, const WWWHeaders& headers = {}) {
        return Request(WWW::Create(url.c_str(), body.data(), int(body.size()), headers));
    }
    static bool Wait(WWW& request, double seconds = 20.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request.IsDone()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A bundle request is done once its levels are; its decoder thread ends a little later.
    static bool WaitForStreamEnd(WWW& request, double seconds = 20.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request.GetWebStream()->IsFinished() && !request.GetWebStream()->HasFailed()) {
            if (std::chrono::steady_clock::now() > end) return false;
            request.IsDone();  // moves the transfer along
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static std::string Body(WWW& request) {
        const uint8_t* data = request.GetData();
        return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), request.GetSize());
    }

    LoopbackServer server_;
};

TEST_F(WWWTest, GetDeliversStatusHeadersAndBody) {
    Request request = Get(server_.Url("/text"));
    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0u);
    ASSERT_TRUE(Wait(*request));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Body(*request), "hello");
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_EQ(request->GetETA(), 0.0);
    EXPECT_EQ(request->GetType(), WWW::kPlatformRequest);
    std::string headers = request->GetResponseHeaders();
    EXPECT_NE(headers.find("X-Test: a\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Content-Type: text/plain; charset=utf-8\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("HTTP/"), std::string::npos) << "no status line";
    EXPECT_EQ(GetRunningWebRequestCount(), 0u);
}

TEST_F(WWWTest, PostSendsBodyAndHeadersAndAnEmptyBodyBecomesGet) {
    Request post = Post(server_.Url("/echo"), "a=1&b=2", {{"X-Custom", "v"}, {"X-Morva-Version", "mine"}});
    Request empty = Post(server_.Url("/echo"), "");
    Request none = Get(server_.Url("/echo?q=1"));
    std::string upper = server_.Url("/echo");
    upper.replace(0, 4, "HTTP");
    Request upperScheme = Get(upper);
    ASSERT_TRUE(Wait(*upperScheme));
    EXPECT_EQ(Body(*upperScheme), "GET|||||/echo") << "the version header goes with a lower-case scheme only";
    ASSERT_TRUE(Wait(*post));
    ASSERT_TRUE(Wait(*empty));
    ASSERT_TRUE(Wait(*none));
    // The engine's version replaces the caller's; curl's default form type stands in for a missing one.
    EXPECT_EQ(Body(*post), "POST|a=1&b=2|4.6.5p4|v|application/x-www-form-urlencoded|/echo");
    EXPECT_EQ(Body(*empty), "GET||4.6.5p4|||/echo");
    EXPECT_EQ(Body(*none), "GET||4.6.5p4|||/echo?q=1");
}

// Against a server that keeps its connections: requests one after another share one; a post goes over a connection of
// its own, closed with its answer (over a kept one libcurl would send it again if the server closed it under it).
TEST_F(WWWTest, RequestsShareAKeptConnectionAndAPostTakesItsOwn) {
    testsupport::LoopbackHttpServer kept{testsupport::LoopbackTlsOptions{"IP:127.0.0.1", true}};
    kept.Script("/a", testsupport::LoopbackReply{200, {}, "kept"});
    SetWebRequestCertificateAuthorities(kept.AuthorityFile());
    struct Step {
        bool post;
        size_t acceptedAfter;
        bool overTheFirstConnection;
    };
    const Step steps[] = {{false, 1, true}, {false, 1, true}, {true, 2, false}, {false, 2, true}};
    int index = 0;
    for (const Step& step : steps) {
        Request request = step.post ? Post(kept.Url("/a"), "x=1") : Get(kept.Url("/a"));
        ASSERT_TRUE(Wait(*request)) << index;
        EXPECT_EQ(request->GetError(), nullptr) << index;
        EXPECT_EQ(Body(*request), "kept") << index;
        EXPECT_EQ(kept.ConnectionsAccepted(), step.acceptedAfter) << index;
        const std::vector<testsupport::LoopbackRequest> seen = kept.Requests();
        ASSERT_EQ(seen.size(), size_t(index + 1));
        EXPECT_EQ(seen.back().remotePort == seen.front().remotePort, step.overTheFirstConnection) << index;
        ++index;
    }
    SetWebRequestCertificateAuthorities("");
}

TEST_F(WWWTest, HttpErrorStatusEndsTheRequestWithoutData) {
    Request request = Get(server_.Url("/missing"));
    ASSERT_TRUE(Wait(*request));
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "404: not found");
    EXPECT_EQ(request->GetSize(), 0u);
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f);
}

TEST_F(WWWTest, ConnectionFailuresAndTimeoutsEndWithTheirTexts) {
    // A port that was just free: nothing listens there.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    SetWebRequestTimeouts(5.0, 0.3);
    Request refused = Get(refusedUrl);
    Request slow = Get(server_.Url("/slow"));
    Request badScheme = Get("gopher://127.0.0.1/");
    ASSERT_TRUE(Wait(*refused));
    ASSERT_TRUE(Wait(*slow));
    ASSERT_TRUE(Wait(*badScheme));
    EXPECT_STREQ(refused->GetError(), "Could not connect to the server.");
    EXPECT_STREQ(slow->GetError(), "The request timed out.");
    EXPECT_STREQ(badScheme->GetError(), "unsupported URL");
    EXPECT_EQ(slow->GetSize(), 0u);
}

TEST_F(WWWTest, RedirectsAreFollowed) {
    Request request = Get(server_.Url("/redirect"));
    ASSERT_TRUE(Wait(*request));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Body(*request), "hello");
}

TEST_F(WWWTest, CredentialsAnswerTheChallengeAndStayOutOfTheUrl) {
    std::string url = server_.Url("/auth?x=7");
    url.insert(url.find("127."), "user:pw@");
    Request good = Get(url);
    std::string wrong = server_.Url("/auth");
    wrong.insert(wrong.find("127."), "user:bad@");
    Request bad = Get(wrong);
    ASSERT_TRUE(Wait(*good));
    ASSERT_TRUE(Wait(*bad));
    EXPECT_EQ(good->GetError(), nullptr);
    EXPECT_EQ(Body(*good), "in:7") << "the query reaches the server";
    EXPECT_EQ(good->GetUrl().find("user"), std::string::npos);
    EXPECT_EQ(good->GetUrl().find("pw@"), std::string::npos);
    EXPECT_STREQ(bad->GetError(), "401: unauthorized");
}

TEST_F(WWWTest, ProgressReachesOneAndFileUrlsHaveNoHeaders) {
    Request big = Get(server_.Url("/big"));
    float last = 0.0f;
    while (!big->IsDone()) {
        float p = big->GetProgress();
        EXPECT_GE(p, last);
        EXPECT_LE(p, 1.0f);
        last = p;
    }
    EXPECT_EQ(big->GetSize(), 200000u);
    EXPECT_EQ(big->GetProgress(), 1.0f);

    char path[] = "/tmp/morva-www-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "file body", 9), 9);
    ::close(fd);
    Request file = Get(std::string("file://") + path);
    ASSERT_TRUE(Wait(*file));
    EXPECT_EQ(file->GetError(), nullptr);
    EXPECT_EQ(Body(*file), "file body");
    EXPECT_EQ(file->GetResponseHeaders(), "");
    Request missing = Get(std::string("file://") + path + ".none");
    ASSERT_TRUE(Wait(*missing));
    EXPECT_NE(missing->GetError(), nullptr);
    std::remove(path);
}

TEST_F(WWWTest, BundleStreamsAreDecodedWhileTheyArrive) {
    Request whole = Get(server_.Url("/bundle"));
    Request cut = Get(server_.Url("/bundle?cut=1"));
    Request plain = Get(server_.Url("/text"));
    ASSERT_TRUE(Wait(*whole));
    ASSERT_TRUE(Wait(*cut));
    ASSERT_TRUE(Wait(*plain));
    ASSERT_NE(whole->GetWebStream(), nullptr);
    ASSERT_TRUE(WaitForStreamEnd(*whole));
    EXPECT_TRUE(whole->GetWebStream()->IsFinished());
    EXPECT_FALSE(whole->GetWebStream()->HasFailed());
    EXPECT_EQ(whole->FinishWebStream(), 0);
    ASSERT_NE(cut->GetWebStream(), nullptr);
    ASSERT_TRUE(WaitForStreamEnd(*cut));
    EXPECT_TRUE(cut->GetWebStream()->HasFailed()) << "a stream that ends early fails in its decoder";
    EXPECT_EQ(plain->GetWebStream(), nullptr);
    EXPECT_FALSE(whole->UsesCache());
}

TEST_F(WWWTest, UnsafeRequestHeadersAreRefused) {
    struct Case {
        std::string name, value;
    } cases[] = {{"X-A", "v\r\nX-Injected: 1"},
                 {"X-A", "v\nb"},
                 {std::string("X-A\0B", 5), "v"},
                 {"X-A:B", "v"},
                 {"X A", "v"},
                 {"", "v"},
                 {"X-A", std::string("v\0w", 3)}};
    for (const Case& c : cases) {
        EXPECT_FALSE(IsSafeRequestHeader(c.name, c.value)) << c.name << " / " << c.value;
        Request request = Get(server_.Url("/echo"), {{c.name, c.value}});
        EXPECT_TRUE(request->IsDone());
        ASSERT_NE(request->GetError(), nullptr);
        EXPECT_NE(std::string(request->GetError()).find("Refused request header"), std::string::npos);
    }
    EXPECT_TRUE(IsSafeRequestHeader("X-Empty", ""));
    Request empty = Get(server_.Url("/echo"), {{"X-Custom", ""}});
    ASSERT_TRUE(Wait(*empty));
    EXPECT_EQ(empty->GetError(), nullptr);
}

TEST_F(WWWTest, CancelStopsTheTransferWithoutFinishing) {
    Request request = Get(server_.Url("/slow"));
    request->IsDone();
    request->Cancel();
    EXPECT_EQ(GetRunningWebRequestCount(), 0u);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetError(), nullptr);
}

TEST(WWWLogText, UrlsInLogLinesLoseCredentialsQueryAndFragment) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h/p?token=SECRET", "http://h/p"}, {"https://u:pw@h:8080/p/q?a=1#f", "https://h:8080/p/q"},
        {"http://h/p#frag", "http://h/p"},         {"file:///tmp/a?b", "file:///tmp/a"},
        {"http://h/a@b", "http://h/a@b"},          {"no scheme?x", "no scheme"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactUrlForLog(c.in), c.out) << c.in;
}

}  // namespace
