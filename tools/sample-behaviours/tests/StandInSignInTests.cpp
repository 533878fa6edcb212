// The stand-in title's sign-in against the sample server itself: a fresh device gets an account and a
// session, a later start resumes it (also when the stored counter is off), a server that lost its state
// gives the device a new account, and an unreachable server ends the sign-in as a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/StandInSignIn.h"
#include "tools/sample-server/SampleCertificates.h"
#include "tools/sample-server/SampleServer.h"

namespace {
using gametest::S;
using gametest::U;
using Vantor::Model::PlayerAuthorization;

class StandInSignInTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ios::KeyStore::Default().Wipe();
        Pinwale::Accounts::SessionKey::Delete();
        std::filesystem::create_directories(Folder() + "/server-data");
        StartServer("state-1.sqlite");
        TakeLoggerLines();
    }
    void TearDown() override {
        server_.Stop();
        SetWebRequestCertificateAuthorities("");
        ios::KeyStore::Default().Wipe();
        Pinwale::Accounts::SessionKey::Delete();
        GameWorldTest::TearDown();
    }
    // A server on the same key and data; a new state file is a server that knows no account.
    void StartServer(const std::string& stateFile) {
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = Folder() + "/server-data";
        options.certsDir = Folder() + "/server-certs";
        options.statePath = Folder() + "/" + stateFile;
        options.fixedTime = 1700000000;
        std::string error;
        ASSERT_TRUE(server_.Start(options, error)) << error;
        SetWebRequestCertificateAuthorities(server_.CaFile());
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", server_.ApiHost());
        SetDeployment(deployment);
    }
    // The outcome of one sign-in, or nothing when it never ended.
    std::optional<bool> SignIn() {
        struct Outcome {
            int calls = 0;
            bool ok = false;
        };
        auto* outcome = new Outcome();
        Sample::SignInSamplePlayer(S(SampleAccountPublicKeyXml().c_str()),
                                   managed::NewDelegate<Pinwale::Action<bool>>([outcome](bool ok) {
                                       ++outcome->calls;
                                       outcome->ok = ok;
                                   }));
        const bool ended = FramesUntil([outcome] { return outcome->calls > 0; }, 20000);
        Frames(3);
        EXPECT_LE(outcome->calls, 1);
        std::optional<bool> result;
        if (ended) result = outcome->ok;
        delete outcome;
        return result;
    }
    // The account requests sent since the last call, by the last word of their path.
    std::string Requests() {
        static const std::string kMark = "Start Request => ";
        std::string sent;
        for (const std::string& line : TakeLoggerLines("Debug")) {
            const size_t at = line.find(kMark);
            if (at == std::string::npos || line.find("player_authentication/") == std::string::npos) continue;
            sent += (sent.empty() ? "" : " ") + line.substr(line.rfind('/') + 1);
        }
        return sent;
    }
    static std::string DeviceId() { return U(PlayerAuthorization::get_AuthorizedDeviceId()); }

    MorvaSampleServer::SampleServer server_;
};

TEST_F(StandInSignInTest, AFreshDeviceSignsUpThenResumesAndANewServerStateGivesItANewAccount) {
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Requests(), "register login");
    EXPECT_TRUE(PlayerAuthorization::get_HasSignedUp());
    EXPECT_TRUE(Pinwale::Accounts::SessionKey::Exists());
    const std::string first = DeviceId();
    ASSERT_NE(first, "<null>");
    const int32_t count = Pinwale::Accounts::AuthCount::Resolve()->get_Value();
    EXPECT_EQ(count, 1);

    // A later start: the stored account goes on with the next counter.
    Pinwale::Accounts::SessionKey::Delete();
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Requests(), "login");
    EXPECT_EQ(DeviceId(), first);
    EXPECT_EQ(Pinwale::Accounts::AuthCount::Resolve()->get_Value(), count + 1);

    // A counter the server does not expect is replaced by the one it names, once.
    PlayerAuthorization::UpdateAuthCount(40);
    Pinwale::Accounts::SessionKey::Delete();
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Requests(), "login login");
    EXPECT_EQ(DeviceId(), first);
    EXPECT_EQ(Pinwale::Accounts::AuthCount::Resolve()->get_Value(), count + 2);
    EXPECT_TRUE(Pinwale::Accounts::SessionKey::Exists());

    // The server lost its state: the stored account is refused and a new one made, whose counter the server
    // corrects (the device still holds the old one).
    server_.Stop();
    StartServer("state-2.sqlite");
    Pinwale::Accounts::SessionKey::Delete();
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Requests(), "login register login login");
    EXPECT_EQ(Pinwale::Accounts::AuthCount::Resolve()->get_Value(), 1);
    EXPECT_TRUE(Pinwale::Accounts::SessionKey::Exists());
}

TEST_F(StandInSignInTest, AnUnreachableServerEndsTheSignInAsAFailureWithNoSession) {
    server_.Stop();
    TakeLoggerLines();
    EXPECT_EQ(SignIn(), std::optional<bool>(false));
    EXPECT_EQ(Requests(), "register");
    EXPECT_FALSE(Pinwale::Accounts::SessionKey::Exists());
    EXPECT_FALSE(PlayerAuthorization::get_HasSignedUp());
}

}  // namespace
