// The client's account scheme against the sample server itself (its library, over HTTPS with its CA):
// sign-up, login and a signed call agree byte for byte, and a request signed with another key is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/tests/AccountsTestSupport.h"
#include "framework/network/AccountRequests.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/SignatureRequest.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "tools/sample-server/SampleServer.h"

namespace networktest {
namespace {

namespace Acc = Pinwale::Accounts;

// Runs the real sample server inside the test process, with its data, certificates and state
// database under the installation's folder. The client talks to it through the normal network
// path, so frames have to be pumped for answers to arrive.
class SampleServerAccountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = installation_.Folder() + "/data";
        ASSERT_EQ(std::system(("mkdir -p '" + options.dataDir + "'").c_str()), 0);
        options.certsDir = installation_.Folder() + "/certs";
        options.statePath = installation_.Folder() + "/state.sqlite";
        options.fixedTime = 1700000000;
        std::string error;
        // The key file and the CA file are read only after Start has succeeded. The requests below
        // cannot be built without the public key.
        ASSERT_TRUE(server_.Start(options, error)) << error;
        publicKey_ = accountstest::FileBytes(options.certsDir + "/account-public.xml");
        ASSERT_FALSE(publicKey_.empty());
        SetWebRequestCertificateAuthorities(server_.CaFile());
    }
    // GoogleTest also calls this when an ASSERT in SetUp failed, so it may run with a server that
    // never started.
    void TearDown() override {
        server_.Stop();
        SetWebRequestCertificateAuthorities("");
        N::Config::Clean();
        frames_.Frame(0.0);
        frames_.Stop();
    }
    // The path is appended to the host text as it is, so callers pass it without a leading slash,
    // as in "sample/info".
    System::String* Api(const std::string& path) { return Text((server_.ApiHost() + path).c_str()); }
    // Sends the request and blocks until a handler was called, for at most 20 seconds. On a
    // timeout the count check fails and the returned response is null.
    N::HTTPResponse* Exchange(N::HTTPRequest* request) {
        struct Received {
            int calls = 0;
            // The handle keeps the response from being collected while frames go on.
            managed::Handle<N::HTTPResponse> response;
        } received;
        auto keep = [&received](N::HTTPRequest*, N::HTTPResponse* response) {
            ++received.calls;
            received.response.Reset(response);
        };
        // Both handlers share one function, so an error answer is returned like a good one instead
        // of running into the deadline. The refused call at the end can be read this way.
        request->set_ResponseHandler(managed::NewDelegate<N::ResponseDelegate>(keep));
        request->set_ErrorHandler(managed::NewDelegate<N::ErrorDelegate>(keep));
        request->Send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (received.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            frames_.Frame(0.0);
            // The short pause gives the server's threads time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(received.calls, 1);
        return received.response.Get();
    }

    accountstest::FreshInstallation installation_;
    servicestest::EngineFrames frames_;
    MorvaSampleServer::SampleServer server_;
    std::string publicKey_;
};

// The steps build on each other and cannot be reordered: sign-up yields the device id and the
// common key, login needs both and yields the session key, and signed calls need that session.
TEST_F(SampleServerAccountTest, TheClientSignsUpLogsInAndCallsSignedAndAForeignSignatureIsRefused) {
    // Sign-up, as the title's first step sends it.
    auto* create =
        managed::New<N::CreateAccountRequest>(Api("player_authentication/register"), Text(publicKey_.c_str()));
    create->SetHeader(Text("X-PLATFORM"), Text("APPLE"));
    create->AddBody(Text("platform"), Text("APPLE"));
    create->AddBody(Text("name"), Text("name"));
    N::HTTPResponse* createAnswer = Exchange(create);
    // The reader takes the random string of the request that was sent, so the request object is
    // still needed after the exchange.
    auto* created = managed::New<N::CreateAccountResponse>(createAnswer, create->get_RandomString());
    ASSERT_TRUE(created->get_IsSuccess()) << Utf8(createAnswer->get_Text());
    // The state database is new, so the first account gets id 1.
    EXPECT_EQ(created->get_UserId(), 1);
    EXPECT_EQ(created->get_DeviceId()->Length(), 36);
    EXPECT_EQ(created->get_CommonKey()->ToBytes()->Length(), 32);
    // Login resolves the key under the same name as it is stored here, so this must come before
    // the login answer is read.
    Acc::CommonKey::Store(created->get_CommonKey(), System::String::Empty(), true);

    // Login by the device id the server gave; the answer's signature checks out with the session key.
    auto* login = managed::New<N::LoginRequest>(Api("player_authentication/login"), Text(publicKey_.c_str()),
                                                created->get_DeviceId());
    N::HTTPResponse* loginAnswer = Exchange(login);
    auto* loggedIn = managed::New<N::LoginResponse>(loginAnswer, Acc::CommonKey::Resolve(System::String::Empty()),
                                                    login->get_RandomString(), login->get_RequestId());
    ASSERT_TRUE(loggedIn->get_IsSuccess()) << Utf8(loginAnswer->get_Text());
    EXPECT_NE(Utf8(loginAnswer->get_Text()).find("\"player\""), std::string::npos);
    // The signed requests below are given no key, so the session has to be stored before they are
    // made.
    N::LoginResponse::StoreSession(loggedIn->get_SessionKey());
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 1);

    // A signed call (with a query the URI text carries) answered and signed by the server.
    auto* call = managed::New<N::SignatureRequest>(Api("sample/info?_force_player_id=9"), created->get_DeviceId());
    call->AddBody(Text("XXX"), Text("XXX"));
    N::HTTPResponse* callAnswer = Exchange(call);
    auto* checked = managed::New<N::SignatureResponse>(callAnswer, call->get_RequestId());
    EXPECT_TRUE(checked->get_IsSuccess()) << Utf8(callAnswer->get_Text());
    // The account signed up above has id 1, so a 9 in the answer can only come from the query. It
    // shows that the query reached the server along with the signature.
    EXPECT_NE(Utf8(callAnswer->get_Text()).find("\"player_id\":9"), std::string::npos);

    // A second login after a restart of the application: the stored counter goes on.
    installation_.Restart();
    auto* again = managed::New<N::LoginRequest>(Api("player_authentication/login"), Text(publicKey_.c_str()),
                                                created->get_DeviceId());
    N::HTTPResponse* againAnswer = Exchange(again);
    // The common key is resolved again after the restart, so this also depends on the key having
    // been kept across it.
    auto* loggedInAgain = managed::New<N::LoginResponse>(againAnswer, Acc::CommonKey::Resolve(System::String::Empty()),
                                                         again->get_RandomString(), again->get_RequestId());
    ASSERT_TRUE(loggedInAgain->get_IsSuccess()) << Utf8(againAnswer->get_Text());
    N::LoginResponse::StoreSession(loggedInAgain->get_SessionKey());

    // Signed with a key that is not the session's: the server refuses it and the reader reports the code.
    Acc::SessionKey::Store(managed::New<Acc::SessionKey>(Acc::RandomString::Create(32)->ToBytes()));
    auto* forged = managed::New<N::SignatureRequest>(Api("sample/info"), created->get_DeviceId());
    N::HTTPResponse* forgedAnswer = Exchange(forged);
    auto* refused = managed::New<N::SignatureResponse>(forgedAnswer, forged->get_RequestId());
    EXPECT_FALSE(refused->get_IsSuccess());
    // The exact code is checked because a failed connection would also leave get_IsSuccess false.
    EXPECT_EQ(refused->get_ErrorCode(), 4101);
}

}  // namespace
}  // namespace networktest
