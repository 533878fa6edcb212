// The title's account steps against a loopback game server that plays the account exchange with an RSA
// key pair made for the run: registration and login carry their own fields and headers, a counter
// refusal (4102) logs in again from the server's counter with the same callback, and one without a
// counter fails the step.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/tests/AccountsTestSupport.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/User.h"
#include "game/menus/title/TitleCommands.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/CrashReports.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "testsupport/LoopbackHttpServer.h"

namespace title_account_tests {
namespace {
using accountstest::B64;
using accountstest::ReferenceSignature;
using accountstest::TestRsaKey;
using accountstest::XorBytes;
using gametest::S;
using gametest::U;
using testsupport::LoopbackReply;
using testsupport::LoopbackRequest;
using Vantor::Common::User;
using Vantor::Menus::Initialize::InitializeFailureMessage;
using namespace Vantor::Menus::Title;

const std::string kCommon = "the account's common key, 32 b.";
const std::string kSession = "this login's session key, 32 by.";
const std::string kDevice = "0f8fad5b-d9cb-469f-a165-70867728950e";

// What a step reported. The count is kept next to the result so that a test can tell one callback
// from two.
struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string message;
};

StepCallback* Recorder(Outcome* out) {
    return managed::NewDelegate<StepCallback>([out](bool ok, InitializeFailureMessage* message) {
        ++out->calls;
        out->ok = ok;
        out->message = message != nullptr ? U(message->get_Message()) : "<none>";
    });
}

// The server's half of registration and login: it opens the mask with the test key, checks the login's
// signature under the common key it handed out, and keeps a login counter of its own.
struct AccountServer {
    // Guards the two fields below, which Login reads while it answers and a test changes while the
    // server is running.
    std::mutex mutex;
    // The number of the last login accepted. The next login must carry exactly one more.
    int authCount = 0;
    // Set: a counter mismatch is refused without telling the counter.
    bool hideCounter = false;

    // Adds the error code to the reply passed in and keeps the headers it already has, so Login
    // can send its counter along with the refusal. The body is always replaced.
    static LoopbackReply Refuse(int code, LoopbackReply reply = {}) {
        reply.headers.push_back({"X-ERROR-CODE", std::to_string(code)});
        reply.body = R"({"message":"refused"})";
        return reply;
    }
    // The mask must decrypt to exactly 32 bytes. The random bytes are of use only when this
    // returns true.
    static bool OpenMask(const LoopbackRequest& request, std::string& random) {
        return TestRsaKey::Get().Decrypt(request.Header("X-MASK-DATA"), false, random) && random.size() == 32;
    }
    // The common key goes out XORed with the random bytes the client sent under the public key, so
    // the client gets it back by applying the same bytes again. No lock is taken, as neither
    // guarded field is touched.
    LoopbackReply Register(const LoopbackRequest& request) {
        std::string random;
        if (!OpenMask(request, random)) return Refuse(4105);
        LoopbackReply reply;
        reply.headers = {
            {"X-USER-ID", "77"}, {"X-DEVICE-ID", kDevice}, {"X-AUTHORIZATION-KEY", B64(XorBytes(kCommon, random))}};
        reply.body = R"({"user_id":77})";
        reply.contentType = "application/json";
        return reply;
    }
    LoopbackReply Login(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string count = request.Header("X-AUTH-COUNT");
        // The signature covers the device id, the counter and the body, joined by "-". Since the
        // counter is part of the signed text, a second attempt with a new counter needs a new
        // signature. This check comes before the counter's, so a 4102 also means that the
        // signature was right.
        if (request.Header("X-AUTHORIZATION") !=
            ReferenceSignature(kCommon, request.Header("X-DEVICE-ID") + "-" + count + "-" + request.body))
            return Refuse(4101);
        std::string random;
        if (!OpenMask(request, random)) return Refuse(4105);
        // With authCount at 7 only "8" is accepted. A login that sends "1" gets 4102 and, unless
        // hideCounter is set, a header saying 7, from which the client can work out 8.
        if (count != std::to_string(authCount + 1)) {
            LoopbackReply reply;
            if (!hideCounter) reply.headers.push_back({"X-AUTH-COUNT", std::to_string(authCount)});
            return Refuse(4102, reply);
        }
        // Moves on only for an accepted login. A refusal leaves the counter as it was, so the
        // number just reported still holds for the retry.
        authCount += 1;
        LoopbackReply reply;
        reply.body = R"({"player":{"id":12345678,"name":"Mira"},"master_data":{}})";
        reply.contentType = "application/octet-stream";
        // The session key is masked twice, so the client needs both the common key and this
        // request's random bytes to recover it. The signature is made with the session key over
        // the request id and the body, which ties the answer to this one request.
        reply.headers = {
            {"X-SESSION-KEY", B64(XorBytes(XorBytes(kSession, kCommon), random))},
            {"X-SIGNATURE", ReferenceSignature(kSession, request.Header("X-REQUEST-ID") + "-" + reply.body)}};
        return reply;
    }
};

class TitleAccountTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        // The account paths answer from this server; the API host points at it.
        SetWebRequestCertificateAuthorities(accounts_.AuthorityFile());
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", accounts_.Url("/"));
        SetDeployment(deployment);
        // The handlers capture the fixture, so they may run only while it is alive; TearDown stops
        // the server for that reason.
        accounts_.Respond("/player_authentication/register",
                          [this](const LoopbackRequest& request) { return game_.Register(request); });
        accounts_.Respond("/player_authentication/login",
                          [this](const LoopbackRequest& request) { return game_.Login(request); });
        // Starts without a session key, so that one found after a login was stored by that login.
        Pinwale::Accounts::SessionKey::Delete();
    }
    void TearDown() override {
        // The server stops first, so that no handler runs while the account is taken apart. The
        // common key and the login counter are then deleted, so the next test registers afresh and
        // its first login counts from 1 again.
        accounts_.Stop();
        Pinwale::Accounts::CommonKey::Delete(System::String::Empty(), true);
        Pinwale::Accounts::AuthCount::Delete(true);
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }
    System::String* PublicKey() { return S(TestRsaKey::Get().PublicXml().c_str()); }
    // Makes the account that a login needs, so each test calls it first. A failed ASSERT leaves
    // only this helper; the test is marked as failed but its body goes on.
    void Register() {
        Outcome created;
        AuthenticationCommand::CreateUser(PublicKey(), Recorder(&created));
        Pump([&] { return created.calls > 0; });
        ASSERT_TRUE(created.ok) << created.message;
    }
    // Copies the requests for one path in the order the server lists them, so a test can tell a
    // first login from its retry by index.
    std::vector<LoopbackRequest> Sent(const std::string& path) {
        std::vector<LoopbackRequest> out;
        for (const LoopbackRequest& request : accounts_.Requests())
            if (request.path == path) out.push_back(request);
        return out;
    }

    testsupport::LoopbackHttpServer accounts_{testsupport::LoopbackTlsOptions{}};
    // Members are destroyed in reverse order, so this goes before the server whose handlers use
    // it; the Stop in TearDown has ended their calls by then.
    AccountServer game_;
};

TEST_F(TitleAccountTest, RegistrationSendsTheNameAndLocaleAndLoginNeither) {
    Register();
    EXPECT_TRUE(Pinwale::Accounts::CommonKey::Exists(System::String::Empty()));
    const auto registers = Sent("/player_authentication/register");
    ASSERT_EQ(registers.size(), 1u);
    const auto form = gameapitest::LoopbackGameServer::DecodeForm(registers[0].body);
    // Returns nullopt for a missing field, which keeps it apart from a field sent with an empty
    // value.
    const auto field = [&form](const std::string& name) -> std::optional<std::string> {
        for (const auto& [key, value] : form)
            if (key == name) return value;
        return std::nullopt;
    };
    EXPECT_EQ(field("name"), std::optional<std::string>("name"));
    EXPECT_TRUE(field("platform").has_value());
    EXPECT_TRUE(registers[0].HasHeader("X-CLIENT-LOCALE"));

    // Cleared so that the device id found below was set by this login.
    ios::crashreports::ResetCrashReportsForTests();
    Outcome logged;
    managed::New<LoginCommand>(nullptr)->Login(PublicKey(), Recorder(&logged));
    Pump([&] { return logged.calls > 0; });
    EXPECT_TRUE(logged.ok) << logged.message;
    EXPECT_EQ(logged.calls, 1);
    // Crash reports from here on name the device that logged in.
    const std::string* device = ios::crashreports::FindExtraData("DeviceId");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(*device, kDevice);
    const auto logins = Sent("/player_authentication/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_FALSE(logins[0].HasHeader("X-CLIENT-LOCALE"));
    EXPECT_EQ(logins[0].body.find("name="), std::string::npos) << logins[0].body;
    EXPECT_EQ(logins[0].Header("X-DEVICE-ID"), kDevice);
    // Both carry the start-up headers.
    for (const LoopbackRequest* sent : {&registers[0], &logins[0]})
        for (const char* header :
             {"User-Agent", "X-WORLD", "X-REQUEST-ID", "X-LANGUAGE", "X-PLATFORM", "X-BUNDLE-VERSION"})
            EXPECT_TRUE(sent->HasHeader(header)) << sent->path << " " << header;
    EXPECT_TRUE(Pinwale::Accounts::SessionKey::Exists());
    ASSERT_NE(User::get_Player(), nullptr);
    // This id comes from the player in the login's answer; the registration answered with user id
    // 77.
    EXPECT_EQ(User::get_Player()->get_Id(), 12345678);
}

TEST_F(TitleAccountTest, ACounterRefusalLogsInAgainFromTheServersCounterOrFailsWithoutOne) {
    Register();
    {
        std::lock_guard<std::mutex> lock(game_.mutex);
        // The client has not logged in yet and will send 1, while the server now expects 8.
        game_.authCount = 7;
    }
    Outcome logged;
    managed::New<LoginCommand>(nullptr)->Login(PublicKey(), Recorder(&logged));
    Pump([&] { return logged.calls > 0; });
    // Pump returns at the first callback, so these further frames give a second one the chance to
    // appear before the count is checked.
    Settle(5);
    EXPECT_EQ(logged.calls, 1) << "the same callback, once";
    EXPECT_TRUE(logged.ok) << logged.message;
    auto logins = Sent("/player_authentication/login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].Header("X-AUTH-COUNT"), "1");
    EXPECT_EQ(logins[1].Header("X-AUTH-COUNT"), "8") << "the second login counts on from 7";
    EXPECT_TRUE(Pinwale::Accounts::SessionKey::Exists());

    // The server's counter moves on without telling it: one refusal, no second try.
    Pinwale::Accounts::SessionKey::Delete();
    {
        std::lock_guard<std::mutex> lock(game_.mutex);
        // The last accepted login was number 8, so the client's next number is far from the 21
        // expected here. With the counter hidden it has nothing to count on from and must report
        // the refusal.
        game_.authCount = 20;
        game_.hideCounter = true;
    }
    Outcome refused;
    managed::New<LoginCommand>(nullptr)->Login(PublicKey(), Recorder(&refused));
    Pump([&] { return refused.calls > 0; });
    Settle(5);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "login error: 4102");
    // Two logins from the first half and one from the second: the refusal without a counter was
    // not tried again.
    EXPECT_EQ(Sent("/player_authentication/login").size(), 3u);
}

}  // namespace
}  // namespace title_account_tests
