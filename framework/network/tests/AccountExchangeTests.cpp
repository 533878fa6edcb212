// The account scheme's exchanges: the three answer readers over answers made here (first matching rule,
// fixed log lines), and account creation, login and signed calls over HTTPS to a loopback server that
// plays the game server with the test's RSA key and checks every signature it receives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "framework/accounts/tests/AccountsTestSupport.h"
#include "framework/network/AccountRequests.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/SignatureRequest.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "testsupport/LoopbackHttpServer.h"

namespace networktest {
namespace {

namespace Acc = Pinwale::Accounts;
using accountstest::B64;
using accountstest::ReferenceSignature;
using accountstest::TestRsaKey;
using accountstest::XorBytes;
using testsupport::LoopbackReply;
using testsupport::LoopbackRequest;

// Fixed key material, so that masked keys and signatures can be worked out in the tests
// themselves. The answer tests pair kCommon with kRandom for creation and kSession with
// kRandomLogin for login; the exchange tests take the random string from the client's mask
// instead.
const std::string kCommon = "the account's common key, 32 b.";
const std::string kSession = "this login's session key, 32 by.";
const std::string kRandom = "0123456789abcdefghijklmnopqrstuv";
const std::string kRandomLogin = "zyxwvutsrqponmlkjihgfedcba987654";

// Runs fn and turns a managed exception into one comparable line, type name first, such as
// "System.ArgumentException: PublicKey was not set". A call that returns normally gives "nothing
// raised", so a lost check shows up as a plain text mismatch.
template <class F>
std::string RaisedText(F&& fn) {
    System::Exception* ex = managed::CatchManaged(fn);
    if (ex == nullptr) return "nothing raised";
    return ex->GetClass()->GetFullName() + ": " + Utf8(ex->get_Message());
}

// An answer as the web-client transport hands it over: header names as the server sent them.
N::HTTPResponse* Answer(const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body,
                        const char* errorText = nullptr) {
    auto* map = managed::New<N::HeaderMap>();
    for (const auto& [name, value] : headers) map->set_Item(Text(name.c_str()), Text(value.c_str()));
    // A null errorText stays a null string and means that no connection error is reported, while
    // "" becomes an empty string object. The readers' connection-error cases pass a text here even
    // though their headers are valid.
    auto* response = managed::New<N::HTTPResponse>(map, errorText != nullptr ? Text(errorText) : nullptr);
    // The constructor takes only headers and error text, so the body is set afterwards. It has to
    // be in place before a reader gets the answer, because the login and signed readers check
    // their signature over it.
    response->set_Text(Text(body.c_str()));
    return response;
}

// Feeds the readers hand-made answers without a server or frames. The log capture lives as long as
// the test and keeps growing, which is why the loops below compare only the lines added by their
// own case.
class AccountAnswerTest : public ::testing::Test {
  protected:
    accountstest::FreshInstallation installation_;
    LogCapture log_;
    // Wraps a known text as the random string a sent request would hold, so the mask in the answer
    // can be computed beforehand.
    Acc::RandomString* Random(const std::string& text) { return managed::New<Acc::RandomString>(Text(text.c_str())); }
};

// The cases fix the order of the rules: a connection error or an error code ends the reading
// before the ids are taken (user id stays 0), then the ids are checked, then the key. A later
// failure keeps what was already read: without a key, the user id is still 77.
TEST_F(AccountAnswerTest, CreationAnswersYieldTheUnmaskedKeyOrSayWhatIsWrong) {
    // The server masks the common key by XOR with the client's random string. XOR undoes itself,
    // so a reader given the same kRandom gets kCommon back.
    const std::string masked = B64(XorBytes(kCommon, kRandom));
    // success and invalid are separate: a malformed answer is invalid, while a server error code
    // or a connection error is a failure that is not invalid. "<null>" is what Utf8 gives for a
    // null string. A null logged demands that no line is written; otherwise it is a part of the
    // single expected line.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        const char* errorText;
        bool success, invalid;
        int32_t errorCode, userId;
        const char* deviceId;
        const char* logged;
    };
    // Edge cases of the number parsing: " 12 " is accepted as 12, "7x" fails even though a device
    // id is there, an empty user id counts as absent, and an empty error code counts as no error.
    const Case cases[] = {
        {"both ids",
         {{"X-USER-ID", "77"}, {"X-DEVICE-ID", "dev"}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         true,
         false,
         0,
         77,
         "dev",
         nullptr},
        {"device id only",
         {{"X-DEVICE-ID", "dev"}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         true,
         false,
         0,
         0,
         "dev",
         nullptr},
        {"user id only",
         {{"X-USER-ID", " 12 "}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         true,
         false,
         0,
         12,
         "<null>",
         nullptr},
        {"user id not a number",
         {{"X-USER-ID", "7x"}, {"X-DEVICE-ID", "dev"}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         false,
         true,
         0,
         0,
         "dev",
         "Error|Pinwale.Network.CreateAccountResponse|UserId parse error: 7x"},
        {"no ids",
         {{"X-USER-ID", ""}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         false,
         true,
         0,
         0,
         "<null>",
         "UserId or DeviceId required"},
        {"no key", {{"X-USER-ID", "77"}}, nullptr, false, true, 0, 77, "<null>", "AuthorizationKey required"},
        {"error code beside valid keys",
         {{"X-ERROR-CODE", "1002"}, {"X-USER-ID", "77"}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         false,
         false,
         1002,
         0,
         "<null>",
         "Info|Pinwale.Network.CreateAccountResponse|Received ErrorCode: 1002"},
        {"error code not a number",
         {{"X-ERROR-CODE", "E1"}},
         nullptr,
         false,
         true,
         0,
         0,
         "<null>",
         "ErrorCode parse failed: E1"},
        {"empty error code counts as none",
         {{"X-ERROR-CODE", ""}, {"X-DEVICE-ID", "d"}, {"X-AUTHORIZATION-KEY", masked}},
         nullptr,
         true,
         false,
         0,
         0,
         "d",
         nullptr},
        {"connection error",
         {{"X-USER-ID", "77"}, {"X-AUTHORIZATION-KEY", masked}},
         "Error: ConnectFailure",
         false,
         false,
         0,
         0,
         "<null>",
         "Error|Pinwale.Network.CreateAccountResponse|Connection Error: Error: ConnectFailure"},
    };
    for (const Case& c : cases) {
        // The number of lines before this case; everything past it was logged by this case.
        const size_t before = log_.Lines().size();
        auto* response = managed::New<N::CreateAccountResponse>(Answer(c.headers, "{}", c.errorText), Random(kRandom));
        EXPECT_EQ(response->get_IsSuccess(), c.success) << c.name;
        EXPECT_EQ(response->get_IsFailure(), !c.success) << c.name;
        EXPECT_EQ(response->get_IsInvalidResponse(), c.invalid) << c.name;
        EXPECT_EQ(response->get_ErrorCode(), c.errorCode) << c.name;
        EXPECT_EQ(response->get_UserId(), c.userId) << c.name;
        EXPECT_EQ(Utf8(response->get_DeviceId()), c.deviceId) << c.name;
        // The key is handed out only on success. In the cases with an error code or a connection
        // error the masked key in the header is valid, and the getter must still give null.
        if (c.success) {
            EXPECT_EQ(Utf8(response->get_CommonKey()->ToString()), B64(kCommon)) << c.name;
        } else {
            EXPECT_EQ(response->get_CommonKey(), nullptr) << c.name;
        }
        // Copies the tail of the log that starts at the earlier count.
        const std::vector<std::string> lines(log_.Lines().begin() + long(before), log_.Lines().end());
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
        } else {
            // ASSERT rather than EXPECT, because lines[0] is read next and would be out of range
            // for an empty vector.
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
        }
    }
    // A masked key that is not Base64 is the one answer that raises.
    EXPECT_EQ(RaisedText([&] {
                  // The empty error text passed here is not taken for a connection error, so the
                  // reader gets as far as decoding the key and raises from its constructor. rfind
                  // with position 0 tests for a prefix, leaving the rest of the message open.
                  managed::New<N::CreateAccountResponse>(
                      Answer({{"X-USER-ID", "1"}, {"X-AUTHORIZATION-KEY", "not base64"}}, ""), Random(kRandom));
              }).rfind("System.FormatException", 0),
              0u);
}

// The cases show the order: connection error, error code, session key present, signature present,
// signature equal. An error answer needs no signature. A wrong signature sets only its own flag,
// not the invalid one, so callers can tell the two apart.
TEST_F(AccountAnswerTest, LoginAnswersGiveTheSessionKeyOnlyUnderAMatchingSignature) {
    // One id serves all the cases, since the signature is made once over "<request id>-<body>" and
    // the reader must be given that same id.
    auto* requestId = managed::New<Acc::RequestId>();
    const std::string id = Utf8(requestId->ToString());
    const std::string body = "{\"player\":{\"id\":77}}";
    // The session key is masked twice, with the common key and with this login's random string.
    // The reader needs both to undo it, whatever order it applies them in.
    const std::string masked = B64(XorBytes(XorBytes(kSession, kCommon), kRandomLogin));
    const std::string signature = ReferenceSignature(kSession, id + "-" + body);
    std::string oneOff = signature;
    // Picks 'B' if the fourth character is 'A' and 'A' otherwise, so the result differs from the
    // real signature in exactly one place and keeps its length.
    oneOff[3] = oneOff[3] == 'A' ? 'B' : 'A';
    // expectedCount uses -1 for "no counter given". That cannot clash with a real value, because a
    // negative counter in the header is itself read as none.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        const char* errorText;
        bool success, invalid, signatureError;
        int32_t errorCode, expectedCount;  // -1: none
        const char* logged;
    };
    // With error 4102, a counter of "7" is passed on as 7, while an absent one, "-1" and "seven"
    // all give null and leave the error code standing. The altered body differs by one trailing
    // space, which shows that the signature covers the body exactly as received.
    const Case cases[] = {
        {"signed",
         {{"X-SESSION-KEY", masked}, {"X-SIGNATURE", signature}},
         body,
         nullptr,
         true,
         false,
         false,
         0,
         -1,
         nullptr},
        {"counter mismatch",
         {{"X-ERROR-CODE", "4102"}, {"X-AUTH-COUNT", "7"}},
         "{}",
         nullptr,
         false,
         false,
         false,
         4102,
         7,
         "Received ErrorCode: 4102"},
        {"error without counter",
         {{"X-ERROR-CODE", "4102"}},
         "{}",
         nullptr,
         false,
         false,
         false,
         4102,
         -1,
         "Received ErrorCode: 4102"},
        {"negative counter",
         {{"X-ERROR-CODE", "4102"}, {"X-AUTH-COUNT", "-1"}},
         "{}",
         nullptr,
         false,
         false,
         false,
         4102,
         -1,
         "Received ErrorCode: 4102"},
        {"counter not a number",
         {{"X-ERROR-CODE", "4102"}, {"X-AUTH-COUNT", "seven"}},
         "{}",
         nullptr,
         false,
         false,
         false,
         4102,
         -1,
         "Received ErrorCode: 4102"},
        {"error code beside a valid session",
         {{"X-ERROR-CODE", "9003"}, {"X-SESSION-KEY", masked}, {"X-SIGNATURE", signature}},
         body,
         nullptr,
         false,
         false,
         false,
         9003,
         -1,
         "Received ErrorCode: 9003"},
        {"error code not a number",
         {{"X-ERROR-CODE", "4102!"}},
         "{}",
         nullptr,
         false,
         true,
         false,
         0,
         -1,
         "ErrorCode parse failed: 4102!"},
        {"no session key",
         {{"X-SIGNATURE", signature}},
         body,
         nullptr,
         false,
         true,
         false,
         0,
         -1,
         "Error|Pinwale.Network.LoginResponse|SessionKey required"},
        {"empty signature",
         {{"X-SESSION-KEY", masked}, {"X-SIGNATURE", ""}},
         body,
         nullptr,
         false,
         true,
         false,
         0,
         -1,
         "ResponseSignature required"},
        {"one character off",
         {{"X-SESSION-KEY", masked}, {"X-SIGNATURE", oneOff}},
         body,
         nullptr,
         false,
         false,
         true,
         0,
         -1,
         "Error|Pinwale.Network.LoginResponse|Response signature was not same"},
        {"body altered",
         {{"X-SESSION-KEY", masked}, {"X-SIGNATURE", signature}},
         body + " ",
         nullptr,
         false,
         false,
         true,
         0,
         -1,
         "Response signature was not same"},
        {"connection error",
         {{"X-SESSION-KEY", masked}, {"X-SIGNATURE", signature}},
         body,
         "Error: Timeout",
         false,
         false,
         false,
         0,
         -1,
         "Connection Error: Error: Timeout"},
    };
    for (const Case& c : cases) {
        const size_t before = log_.Lines().size();
        // The common key is passed in from its Base64 text and not looked up in the store, so this
        // test needs no stored account.
        auto* response = managed::New<N::LoginResponse>(Answer(c.headers, c.body, c.errorText),
                                                        managed::New<Acc::CommonKey>(Text(B64(kCommon).c_str())),
                                                        Random(kRandomLogin), requestId);
        EXPECT_EQ(response->get_IsSuccess(), c.success) << c.name;
        EXPECT_EQ(response->get_IsInvalidResponse(), c.invalid) << c.name;
        EXPECT_EQ(response->get_IsSignatureError(), c.signatureError) << c.name;
        EXPECT_EQ(response->get_ErrorCode(), c.errorCode) << c.name;
        if (c.expectedCount < 0) {
            EXPECT_EQ(response->get_ExpectedAuthCount(), nullptr) << c.name;
        } else {
            // Ends the test if there is no counter, since the next line dereferences it.
            ASSERT_NE(response->get_ExpectedAuthCount(), nullptr) << c.name;
            EXPECT_EQ(response->get_ExpectedAuthCount()->get_Value(), c.expectedCount) << c.name;
        }
        // On any failure the session key stays null, even where the header held a properly masked
        // one, as in the one-character and altered-body cases.
        if (c.success) {
            EXPECT_EQ(Utf8(response->get_SessionKey()->ToString()), B64(kSession)) << c.name;
        } else {
            EXPECT_EQ(response->get_SessionKey(), nullptr) << c.name;
        }
        const std::vector<std::string> lines(log_.Lines().begin() + long(before), log_.Lines().end());
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.name;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
        }
    }
}

// This reader is given no key and takes the session key from the store, so the key has to be
// stored before the first case is read. Otherwise the rules run as for login, without the session
// key step.
TEST_F(AccountAnswerTest, SignedAnswersAreCheckedWithTheStoredSessionKey) {
    auto* key = Acc::ByteArray::New(32);
    // Copies the 32 characters of kSession into the managed array byte by byte; the array length
    // and the loop bound must both match the text.
    for (int32_t i = 0; i < 32; ++i) (*key)[i] = static_cast<uint8_t>(kSession[size_t(i)]);
    Acc::SessionKey::Store(managed::New<Acc::SessionKey>(key));
    auto* requestId = managed::New<Acc::RequestId>();
    const std::string body = "{\"ok\":true}";
    const std::string signature = ReferenceSignature(kSession, Utf8(requestId->ToString()) + "-" + body);
    std::string upper = signature;
    // std::toupper is undefined for negative values other than EOF, hence the step through
    // unsigned char. The result feeds the "letter case" case, which shows that signatures are
    // compared case-sensitively.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        const char* errorText;
        bool success, invalid, signatureError;
        int32_t errorCode;
        const char* logged;
    };
    // An empty signature header and none at all give the same outcome: invalid, with one log line.
    // A present but different signature is a signature error instead. A bad error code is reported
    // even beside a correct signature, so it is read first.
    const Case cases[] = {
        {"signed", {{"X-SIGNATURE", signature}}, body, nullptr, true, false, false, 0, nullptr},
        {"error code without signature",
         {{"X-ERROR-CODE", "4101"}},
         "{}",
         nullptr,
         false,
         false,
         false,
         4101,
         "Info|Pinwale.Network.SignatureResponse|Received ErrorCode: 4101"},
        {"empty signature", {{"X-SIGNATURE", ""}}, body, nullptr, false, true, false, 0, "ResponseSignature required"},
        {"no signature", {}, body, nullptr, false, true, false, 0, "ResponseSignature required"},
        {"letter case",
         {{"X-SIGNATURE", upper}},
         body,
         nullptr,
         false,
         false,
         true,
         0,
         "Response signature was not same"},
        {"body altered",
         {{"X-SIGNATURE", signature}},
         "{\"ok\":false}",
         nullptr,
         false,
         false,
         true,
         0,
         "Response signature was not same"},
        {"error code not a number",
         {{"X-ERROR-CODE", "x"}, {"X-SIGNATURE", signature}},
         body,
         nullptr,
         false,
         true,
         false,
         0,
         "ErrorCode parse failed: x"},
        {"connection error", {}, "", "404: not found", false, false, false, 0, "Connection Error: 404: not found"},
    };
    for (const Case& c : cases) {
        const size_t before = log_.Lines().size();
        // The request id must be the one the signature was made with, because it is the first part
        // of the signed text.
        auto* response = managed::New<N::SignatureResponse>(Answer(c.headers, c.body, c.errorText), requestId);
        EXPECT_EQ(response->get_IsSuccess(), c.success) << c.name;
        EXPECT_EQ(response->get_IsInvalidResponse(), c.invalid) << c.name;
        EXPECT_EQ(response->get_IsSignatureError(), c.signatureError) << c.name;
        EXPECT_EQ(response->get_ErrorCode(), c.errorCode) << c.name;
        const std::vector<std::string> lines(log_.Lines().begin() + long(before), log_.Lines().end());
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.name;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
        }
    }
}

// The checks run in the constructors, so a request that cannot be identified or encrypted for does
// not come into being. Nothing is sent here; the URL is only a value to pass.
TEST_F(AccountAnswerTest, ConstructorsRefuseMissingKeysAndIdentities) {
    const char* url = "https://api.example/player_authentication/login";
    struct Case {
        const char* name;
        // Each construction is wrapped in a function so that it runs inside RaisedText and not
        // while the table is being built.
        std::function<void()> make;
        const char* raised;
    };
    // With neither key nor header name, the public key is reported, so it is checked first. A null
    // and an empty device id are refused with the same message. The cast gives the null the type
    // of a device id, as SignatureRequest can also be made from an integer user id.
    const Case cases[] = {
        {"creation without key", [&] { managed::New<N::CreateAccountRequest>(Text(url), Text("")); },
         "System.ArgumentException: PublicKey was not set"},
        {"creation without mask header",
         [&] { managed::New<N::CreateAccountRequest>(Text(url), Text("<RSAKeyValue/>"), Text("")); },
         "System.ArgumentException: xMaskDataKey was empty"},
        {"creation without both", [&] { managed::New<N::CreateAccountRequest>(Text(url), nullptr, nullptr); },
         "System.ArgumentException: PublicKey was not set"},
        {"login without identity", [&] { managed::New<N::LoginRequest>(Text(url), Text("k"), Text("")); },
         "System.ArgumentException: expected arguments userId or deviceId"},
        {"signed call without identity",
         [&] { managed::New<N::SignatureRequest>(Text(url), static_cast<System::String*>(nullptr)); },
         "System.ArgumentException: expected arguments userId or deviceId"},
    };
    // Compares type and message in full, so rewording a message breaks this test.
    for (const Case& c : cases) EXPECT_EQ(RaisedText(c.make), c.raised) << c.name;
    // A user id alone is an identity; each request starts with a request id of its own.
    auto* login = managed::New<N::LoginRequest>(Text(url), Text("k"), 0);
    // The login made just above with user id 0 was accepted: zero is a real id here, not a sign
    // for "none".
    auto* other = managed::New<N::LoginRequest>(Text(url), Text("k"), Text("device"));
    EXPECT_EQ(login->get_RequestId()->ToString()->Length(), 32);
    // The ids differ as soon as the requests exist, before either is sent.
    EXPECT_FALSE(login->get_RequestId()->Equals(other->get_RequestId()));
    EXPECT_EQ(login->get_Method(), N::HTTPMethod::Post);
    EXPECT_EQ(login->get_Type(), N::HTTPRequestType::Text);
    auto* signed_ = managed::New<N::SignatureRequest>(Text(url), 5);
    EXPECT_EQ(signed_->get_Method(), N::HTTPMethod::Post);
    EXPECT_EQ(signed_->get_RequestId()->ToString()->Length(), 32);
}

// --- over HTTPS, against a server that checks what it receives ---

// The game server's half, on the loopback server's threads: plain C++ with the test's private key.
struct TestGameServer {
    // Register, Login and Signed run on server threads and hold this lock for their whole length,
    // as they share the counter and the list of secrets. The test takes it too when it copies that
    // list.
    std::mutex mutex;
    // A request carries only its path and query, while the client signs the whole URI, so Signed
    // has to put this base in front again.
    std::string apiBase;  // "https://127.0.0.1:PORT"
    std::string deviceId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The number of the last accepted login, not the next one. With 4 here, the only count
    // accepted is "5".
    int32_t authCount = 0;  // the server's counter
    // When set, Signed signs a text that differs from the body it sends, which to the client looks
    // like a body changed on the way.
    bool alterSignedAnswers = false;
    std::vector<std::string> secretsSeen;  // masks and signatures that crossed the wire

    // Adds the error code to a given reply and replaces its body. The optional argument lets a
    // caller add headers first, as the counter mismatch does. Refusals carry no signature.
    static LoopbackReply Refuse(int32_t code, LoopbackReply reply = {}) {
        reply.headers.push_back({"X-ERROR-CODE", std::to_string(code)});
        reply.body = "{\"message\":\"refused\"}";
        return reply;
    }
    // Decrypts the client's random string from the mask header and accepts it only at 32 bytes. It
    // appends to secretsSeen without locking, so callers must already hold the mutex; locking here
    // again would not work, as std::mutex is not recursive.
    bool OpenMask(const LoopbackRequest& request, std::string& random) {
        const std::string mask = request.Header("X-MASK-DATA");
        // Recorded before it is checked, so a mask that fails to decrypt is also searched for in
        // the log.
        secretsSeen.push_back(mask);
        return TestRsaKey::Get().Decrypt(mask, false, random) && random.size() == 32;
    }
    LoopbackReply Register(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        std::string random;
        if (!OpenMask(request, random)) return Refuse(4105);
        LoopbackReply reply;
        // The key goes back masked with the random string this client just sent, so only a reader
        // holding that string can recover it. The ids are fixed and do not depend on the body.
        reply.headers = {
            {"X-USER-ID", "77"}, {"X-DEVICE-ID", deviceId}, {"X-AUTHORIZATION-KEY", B64(XorBytes(kCommon, random))}};
        reply.body = "{\"user_id\":77}";
        reply.contentType = "application/json";
        return reply;
    }
    LoopbackReply Login(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        // The user id wins if both are sent. The same text then goes into the signature check, so
        // signing one identity and sending the other is refused.
        const std::string identity =
            request.HasHeader("X-USER-ID") ? request.Header("X-USER-ID") : request.Header("X-DEVICE-ID");
        const std::string count = request.Header("X-AUTH-COUNT");
        secretsSeen.push_back(request.Header("X-AUTHORIZATION"));
        // Checked before the mask and the counter, so the server's counter is told only to a login
        // signed with the common key. The signed text is identity, count and body joined by
        // hyphens, for example "12345-2-dummy=dummy".
        if (request.Header("X-AUTHORIZATION") !=
            ReferenceSignature(kCommon, identity + "-" + count + "-" + request.body))
            return Refuse(4101);
        std::string random;
        if (!OpenMask(request, random)) return Refuse(4105);
        // Compared as text against the next number. The refusal reports the current counter and
        // not the expected one: at 7 it answers 7, the client stores 7, and its next login sends
        // 8.
        if (count != std::to_string(authCount + 1)) {
            LoopbackReply reply;
            reply.headers.push_back({"X-AUTH-COUNT", std::to_string(authCount)});
            return Refuse(4102, reply);
        }
        // Moves only once all the checks have passed, so refused logins use up no number.
        authCount += 1;
        LoopbackReply reply;
        // The doubled backslash leaves a six-character JSON escape in the body. The signature
        // covers that escaped form, as sent, and not the decoded letter.
        reply.body = "{\"player\":{\"id\":77,\"name\":\"n\\u00e9\"}}";
        reply.contentType = "application/json";
        // Uses the id from the received header, which ties the answer to this one request: a
        // reader holding another id finds a different signature.
        const std::string signature = ReferenceSignature(kSession, request.Header("X-REQUEST-ID") + "-" + reply.body);
        // The inverse of what the login reader does: the session key is XORed with the common key
        // and then with the decrypted random string.
        reply.headers = {{"X-SESSION-KEY", B64(XorBytes(XorBytes(kSession, kCommon), random))},
                         {"X-SIGNATURE", signature}};
        secretsSeen.push_back(signature);
        return reply;
    }
    LoopbackReply Signed(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string requestId = request.Header("X-REQUEST-ID");
        secretsSeen.push_back(request.Header("X-SIGNATURE"));
        if (request.Header("X-SIGNATURE") !=
            ReferenceSignature(kSession, apiBase + request.target + "-" + requestId + "-" + request.body))
            return Refuse(4101);
        LoopbackReply reply;
        reply.body = "{\"echo\":\"" + request.body + "\"}";
        reply.contentType = "application/json";
        // The altered form signs the body plus one space while the body goes out without it. The
        // request itself is still accepted, so the failure can come only from the client's check
        // of the answer.
        const std::string signed_ = alterSignedAnswers ? reply.body + " " : reply.body;
        reply.headers = {{"X-SIGNATURE", ReferenceSignature(kSession, requestId + "-" + signed_)}};
        secretsSeen.push_back(reply.headers[0].second);
        return reply;
    }
};

// What a request's handler received.
struct Received {
    // Counts both handlers together, so an answer reported to both, or twice to one, shows as more
    // than 1.
    int calls = 0;
    // A handle rather than a bare pointer, so the managed response stays referenced between the
    // callback and the moment the test reads it.
    managed::Handle<N::HTTPResponse> response;
};
// Hooks the same function to success and error, as the tests judge the answer with the readers
// afterwards. Only the pointer is captured, so received must stay alive for as long as the request
// may still call back.
void ObserveAnswer(N::HTTPRequest* request, Received* received) {
    auto keep = [received](N::HTTPRequest*, N::HTTPResponse* response) {
        ++received->calls;
        received->response.Reset(response);
    };
    request->set_ResponseHandler(managed::NewDelegate<N::ResponseDelegate>(keep));
    request->set_ErrorHandler(managed::NewDelegate<N::ErrorDelegate>(keep));
}

class AccountExchangeTest : public ::testing::Test {
  protected:
    // Brings up the frame loop, clears the network configuration, makes the client accept the
    // loopback server's certificate and routes the three paths to the game server. Each route runs
    // on a server thread and reaches game_ through this.
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);
        SetWebRequestCertificateAuthorities(server_.AuthorityFile());
        // Must be set before the first signed call, since Signed rebuilds the signed URI from it.
        game_.apiBase = server_.Url("");
        server_.Respond("/player_authentication/register",
                        [this](const LoopbackRequest& request) { return game_.Register(request); });
        server_.Respond("/player_authentication/login",
                        [this](const LoopbackRequest& request) { return game_.Login(request); });
        server_.Respond("/signed", [this](const LoopbackRequest& request) { return game_.Signed(request); });
    }
    void TearDown() override {
        // The server goes first, because its handlers use game_. That member is declared after
        // server_ and is therefore destroyed before it.
        server_.Stop();
        SetWebRequestCertificateAuthorities("");
        N::Config::Clean();
        frames_.Frame(0.0);
        frames_.Stop();
    }
    System::String* Url(const std::string& path) { return Text(server_.Url(path).c_str()); }
    System::String* PublicKey() { return Text(TestRsaKey::Get().PublicXml().c_str()); }
    // Sends and runs frames until the handler has the answer.
    N::HTTPResponse* Exchange(N::HTTPRequest* request) {
        Received received;
        // The handlers are attached before Send, so that no answer can arrive unobserved.
        ObserveAnswer(request, &received);
        request->Send();
        // An upper limit for a request that gets no answer; the loop normally ends on the first
        // callback.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (received.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            // The transport's coroutine polls its transfer once a frame on this thread, so nothing
            // is delivered unless frames are run here. The short sleep leaves the transfer thread
            // time to work.
            frames_.Frame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one. It catches a time-out (0) as well as a double callback (2).
        EXPECT_EQ(received.calls, 1);
        return received.response.Get();
    }
    // The answers read as the title reads them, once the exchange is over (the random string is made
    // when the request is sent).
    N::CreateAccountResponse* CreationAnswer(N::CreateAccountRequest* request) {
        // A statement of its own, not an argument of the constructor call below: C++ does not fix
        // the order in which arguments are evaluated, and the random string must be read after
        // sending.
        N::HTTPResponse* response = Exchange(request);
        return managed::New<N::CreateAccountResponse>(response, request->get_RandomString());
    }
    N::LoginResponse* LoginAnswer(N::LoginRequest* request) {
        N::HTTPResponse* response = Exchange(request);
        // The common key comes from the store, under the same identifier SignUp saved it with, so
        // a sign-up has to come first.
        return managed::New<N::LoginResponse>(response, Acc::CommonKey::Resolve(System::String::Empty()),
                                              request->get_RandomString(), request->get_RequestId());
    }
    // Creates the account and stores its common key, as the title's first step does.
    void SignUp() {
        auto* request = managed::New<N::CreateAccountRequest>(Url("/player_authentication/register"), PublicKey());
        request->AddBody(Text("platform"), Text("APPLE"));
        request->AddBody(Text("name"), Text("name"));
        auto* answer = CreationAnswer(request);
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // and then fails at its first login, for lack of a common key.
        ASSERT_TRUE(answer->get_IsSuccess());
        Acc::CommonKey::Store(answer->get_CommonKey(), System::String::Empty(), true);
    }
    // Logs in by device id and hands the session over.
    void LogIn() {
        auto* request = managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(),
                                                      Text(game_.deviceId.c_str()));
        auto* answer = LoginAnswer(request);
        ASSERT_TRUE(answer->get_IsSuccess());
        // Stores the session key for later signed calls and also moves the stored login counter on
        // by one, keeping it level with the server's.
        N::LoginResponse::StoreSession(answer->get_SessionKey());
    }

    accountstest::FreshInstallation installation_;
    servicestest::EngineFrames frames_;
    testsupport::LoopbackHttpServer server_{testsupport::LoopbackTlsOptions{}};
    TestGameServer game_;
};

// Walks through the whole life of an account: creation, a login with a counter already in use, the
// session hand-over, a restart and two signed calls. At the end the captured log is searched for
// every key, mask, random string and signature involved.
TEST_F(AccountExchangeTest, SignUpLoginAndSignedCallsAgreeWithTheServerAndLogNoSecret) {
    // Captures from before the first request, so the lines of the whole exchange are searched at
    // the end.
    LogCapture log;
    auto* create = managed::New<N::CreateAccountRequest>(Url("/player_authentication/register"), PublicKey());
    create->AddBody(Text("platform"), Text("APPLE"));
    create->AddBody(Text("name"), Text("name"));
    auto* created = CreationAnswer(create);
    ASSERT_TRUE(created->get_IsSuccess());
    EXPECT_EQ(created->get_UserId(), 77);
    EXPECT_EQ(Utf8(created->get_DeviceId()), game_.deviceId);
    EXPECT_EQ(Utf8(created->get_CommonKey()->ToString()), B64(kCommon));  // the key the server made
    const LoopbackRequest sentCreate = server_.Requests().back();
    EXPECT_EQ(sentCreate.body, "platform=APPLE&name=name");  // no "dummy" here
    EXPECT_EQ(sentCreate.Header("X-MASK-DATA").size(), 172u);
    Acc::CommonKey::Store(created->get_CommonKey(), System::String::Empty(), true);

    // A stored counter of 4 (the server's as well): the login sends 5 and leaves the store at 4.
    Acc::AuthCount::Store(Acc::AuthCount::Create(4), true);
    // Server and client must agree on 4, or the login that sends 5 would be refused with 4102.
    game_.authCount = 4;
    // Sent through Exchange rather than LoginAnswer, so that the request's counter and the store
    // can be checked before the answer is read.
    auto* login =
        managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(), created->get_DeviceId());
    N::HTTPResponse* loginAnswer = Exchange(login);
    EXPECT_EQ(Utf8(login->get_AuthCount()->ToString()), "5");
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 4);
    const LoopbackRequest sentLogin = server_.Requests().back();
    EXPECT_EQ(sentLogin.Header("X-AUTH-COUNT"), "5");
    EXPECT_EQ(sentLogin.Header("X-DEVICE-ID"), game_.deviceId);
    EXPECT_FALSE(sentLogin.HasHeader("X-USER-ID"));
    // A login without fields still sends a body, and this filler is part of what its signature
    // covers.
    EXPECT_EQ(sentLogin.body, "dummy=dummy");
    EXPECT_EQ(sentLogin.Header("X-REQUEST-ID"), Utf8(login->get_RequestId()->ToString()));
    // The headers went out in the login's order.
    std::vector<std::string> names;
    for (auto& entry : *login->GetAllHeaders()) names.push_back(Utf8(entry.key));
    // Comparing vectors checks the order as well as the names, and that there are no further
    // headers.
    EXPECT_EQ(names, (std::vector<std::string>{"X-DEVICE-ID", "X-AUTH-COUNT", "X-AUTHORIZATION", "X-MASK-DATA",
                                               "X-REQUEST-ID"}));

    auto* loggedIn = managed::New<N::LoginResponse>(loginAnswer, Acc::CommonKey::Resolve(System::String::Empty()),
                                                    login->get_RandomString(), login->get_RequestId());
    ASSERT_TRUE(loggedIn->get_IsSuccess()) << Utf8(loginAnswer->get_Text());
    EXPECT_EQ(Utf8(loggedIn->get_SessionKey()->ToString()), B64(kSession));
    // The hand-over moves the stored counter from 4 to 5, the number the server has just accepted.
    N::LoginResponse::StoreSession(loggedIn->get_SessionKey());
    installation_.Restart();  // the counter was saved; the session key lives in memory only
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 5);
    EXPECT_FALSE(Acc::SessionKey::Exists());
    // Storing the same session again raises the counter to 6 although the server stands at 5.
    // StoreSession therefore has to be called once per login, not each time the key is needed.
    N::LoginResponse::StoreSession(loggedIn->get_SessionKey());
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 6);  // each hand-over counts one login
    // Puts the counter back level with the server after the extra hand-over.
    Acc::AuthCount::Store(Acc::AuthCount::Create(5), true);

    // Two signed calls with the same body: each its own id and signature, each checked by the server.
    std::vector<std::string> ids, signatures;
    for (int i = 0; i < 2; ++i) {
        auto* call = managed::New<N::SignatureRequest>(Url("/signed?stage=3&name=a%20b"), created->get_DeviceId());
        call->AddBody(Text("XXX"), Text("XXX"));
        N::HTTPResponse* answer = Exchange(call);
        auto* checked = managed::New<N::SignatureResponse>(answer, call->get_RequestId());
        EXPECT_TRUE(checked->get_IsSuccess()) << Utf8(answer->get_Text());
        // The last request the server received, which is this pass's call, since Exchange has
        // waited for its answer.
        const LoopbackRequest sent = server_.Requests().back();
        EXPECT_EQ(sent.body, "XXX=XXX");
        EXPECT_EQ(sent.Header("X-DEVICE-ID"), game_.deviceId);
        ids.push_back(sent.Header("X-REQUEST-ID"));
        signatures.push_back(sent.Header("X-SIGNATURE"));
    }
    EXPECT_NE(ids[0], ids[1]);
    // URI and body are equal in both passes, so the signatures can differ only through the request
    // id they include.
    EXPECT_NE(signatures[0], signatures[1]);

    // Nothing secret reached a log line.
    std::vector<std::string> secrets;
    {
        // Copied under the lock, because the server's handlers append to this list on their own
        // threads.
        std::lock_guard<std::mutex> lock(game_.mutex);
        secrets = game_.secretsSeen;
    }
    // The keys are searched for both as raw text and in Base64, the form their ToString gives.
    for (const std::string& s : {B64(kCommon), B64(kSession), kCommon, kSession}) secrets.push_back(s);
    secrets.push_back(Utf8(create->get_RandomString()->ToString()));
    secrets.push_back(Utf8(login->get_RandomString()->ToString()));
    for (const std::string& line : log.Lines())
        for (const std::string& secret : secrets)
            if (!secret.empty()) {
                // Empty entries are skipped above, because find with an empty text matches at 0
                // and would fail every line. Such an entry arises when a request lacked the
                // recorded header.
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
}

// Whichever identity a login is made with, only that header goes out and the signature covers the
// same value. The server's acceptance is the proof, as it recomputes the signature from what it
// received.
TEST_F(AccountExchangeTest, TheLoginSignsTheIdentityItSendsAndTheFieldsItCarries) {
    SignUp();
    struct Case {
        const char* name;
        bool byUserId;
        bool fields;
        const char* identityHeader;
        const char* otherHeader;
        const char* body;
    };
    // Fields replace the filler body. They are joined in the order added and form-encoded, so "x
    // y" travels as "x+y", and it is this encoded text that is signed.
    const Case cases[] = {
        {"device id, no fields", false, false, "X-DEVICE-ID", "X-USER-ID", "dummy=dummy"},
        {"user id, no fields", true, false, "X-USER-ID", "X-DEVICE-ID", "dummy=dummy"},
        {"device id with fields", false, true, "X-DEVICE-ID", "X-USER-ID", "a=1&b=x+y"},
    };
    for (const Case& c : cases) {
        auto* login = c.byUserId
                          ? managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(), 12345)
                          : managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(),
                                                          Text(game_.deviceId.c_str()));
        if (c.fields) {
            login->AddBody(Text("a"), Text("1"));
            login->AddBody(Text("b"), Text("x y"));
        }
        // The answer's signature is tied to the request's own id, so an id set by the caller must
        // not reach the server; the last check of the loop confirms it.
        login->SetHeader(Text("X-REQUEST-ID"), Text("the caller's own id"));  // replaced when sent
        auto* answer = LoginAnswer(login);
        ASSERT_TRUE(answer->get_IsSuccess()) << c.name;  // the server checked the signature
        // Needed between passes: the server counts each accepted login, so without this the second
        // pass would send 1 again and be refused.
        N::LoginResponse::StoreSession(answer->get_SessionKey());
        const LoopbackRequest sent = server_.Requests().back();
        EXPECT_EQ(sent.Header(c.identityHeader), c.byUserId ? "12345" : game_.deviceId) << c.name;
        EXPECT_FALSE(sent.HasHeader(c.otherHeader)) << c.name;
        EXPECT_EQ(sent.body, c.body) << c.name;
        EXPECT_EQ(sent.Header("X-REQUEST-ID"), Utf8(login->get_RequestId()->ToString())) << c.name;
    }
}

TEST_F(AccountExchangeTest, ACounterMismatchGivesTheServersCounterForTheNextLogin) {
    SignUp();
    // The client's counter is 0, so its first login sends 1 while the server accepts only 8.
    game_.authCount = 7;
    auto* first =
        managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(), Text(game_.deviceId.c_str()));
    auto* refused = LoginAnswer(first);
    EXPECT_FALSE(refused->get_IsSuccess());
    EXPECT_EQ(refused->get_ErrorCode(), 4102);
    ASSERT_NE(refused->get_ExpectedAuthCount(), nullptr);
    EXPECT_EQ(refused->get_ExpectedAuthCount()->get_Value(), 7);
    // Reading a refusal changes no state; it is up to the caller to store the counter it was
    // given.
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 0);  // nothing stored by the reader

    // Saving the server's 7 is all the recovery needed, since the next login sends the stored
    // value plus one.
    Acc::AuthCount::Store(refused->get_ExpectedAuthCount(), true);
    auto* second =
        managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(), Text(game_.deviceId.c_str()));
    auto* accepted = LoginAnswer(second);
    EXPECT_TRUE(accepted->get_IsSuccess());
    EXPECT_EQ(server_.Requests().back().Header("X-AUTH-COUNT"), "8");
}

// No account is created here, so neither key is stored. Both requests can be constructed, and it
// is Send that raises, directly to its caller and not through the error handler.
TEST_F(AccountExchangeTest, NothingIsSentWithoutTheKeyItNeeds) {
    auto* login =
        managed::New<N::LoginRequest>(Url("/player_authentication/login"), PublicKey(), Text(game_.deviceId.c_str()));
    EXPECT_EQ(RaisedText([login] { login->Send(); }), "System.InvalidOperationException: common key was not set");
    auto* call = managed::New<N::SignatureRequest>(Url("/signed"), Text(game_.deviceId.c_str()));
    EXPECT_EQ(RaisedText([call] { call->Send(); }), "System.InvalidOperationException: session key was not set");
    // Gives a request that had been queued in spite of the exception a few frames to go out, so
    // the empty list below means something.
    for (int i = 0; i < 5; ++i) frames_.Frame(0.0);
    EXPECT_TRUE(server_.Requests().empty());
}

// The two directions are told apart: the server's 4101 would show a badly signed request, while
// the signature-error flag shows an answer the client rejected.
TEST_F(AccountExchangeTest, SignedCallsCoverTheExactUriAndAnswersAlteredInTransitFail) {
    SignUp();
    // Signed calls need the stored session key, which only a login provides, and a login in turn
    // needs the common key from SignUp.
    LogIn();
    struct Case {
        const char* name;
        const char* path;
        bool fields;
        bool byUserId;
        bool alter;
    };
    // The escaped query holds both percent escapes and a plus sign, so it passes only if the
    // client signs the URI exactly as it sends it.
    const Case cases[] = {
        {"empty body", "/signed", false, false, false},
        {"escaped query", "/signed?q=%C3%A9&x=a+b", true, false, false},
        {"user id", "/signed", true, true, false},
        {"answer altered", "/signed", true, false, true},
    };
    for (const Case& c : cases) {
        // Set before the request is made, since the handler reads it while answering; it is
        // assigned on each pass, so no case inherits it from the one before.
        game_.alterSignedAnswers = c.alter;
        auto* call = c.byUserId ? managed::New<N::SignatureRequest>(Url(c.path), 77)
                                : managed::New<N::SignatureRequest>(Url(c.path), Text(game_.deviceId.c_str()));
        if (c.fields) call->AddBody(Text("stage"), Text("3"));
        auto* checked = managed::New<N::SignatureResponse>(Exchange(call), call->get_RequestId());
        const LoopbackRequest sent = server_.Requests().back();
        EXPECT_EQ(checked->get_IsSuccess(), !c.alter) << c.name;
        EXPECT_EQ(checked->get_IsSignatureError(), c.alter) << c.name;
        EXPECT_EQ(checked->get_ErrorCode(), 0) << c.name;  // the server accepted the request's signature
        // Unlike a login, a signed call without fields sends an empty body with no filler, and its
        // signed text then ends in the hyphen after the request id.
        EXPECT_EQ(sent.body, c.fields ? "stage=3" : "") << c.name;
        EXPECT_EQ(sent.HasHeader("X-USER-ID"), c.byUserId) << c.name;
        EXPECT_EQ(sent.HasHeader("X-DEVICE-ID"), !c.byUserId) << c.name;
    }
}

}  // namespace
}  // namespace networktest
