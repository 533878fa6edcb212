/*
 * Signs a player in through a chain of exchanges, where the reader of one answer decides the next
 * step. Login presents the stored device id; CreateAccount registers an account, stores it in
 * PlayerAuthorization and goes back to Login. PlayerAuthorization is the state the two share, so
 * it has to be updated before Login runs again. The flags handed along keep the chain finite, and
 * the readers' last step is EndSignIn, which tells the caller.
 */
#include "tools/sample-behaviours/StandInSignIn.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/network/AccountRequests.h"
#include "framework/network/HTTPResponse.h"
#include "game/api/LoginApi.h"
#include "game/common/Config.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Sample {

namespace {
namespace Net = Pinwale::Network;
using Vantor::Model::PlayerAuthorization;
using SignInDone = Pinwale::Action<bool>;

// The server's answer for a counter it did not expect; it names the one it does.
constexpr int32_t kAuthCountMismatch = 4102;

// Nothing is put between host and path, and the paths given here have no leading slash, so the
// configured host has to end in one.
System::String* ApiUrl(const char* path) {
    return System::String::New(Vantor::Common::Config::get_CurrentApiHost()->ToUTF8() + path);
}

void EndSignIn(SignInDone* done, bool ok, const std::string& what) {
    if (ok)
        MorvaEngine::Debug::Log(System::String::New("Sign-in: " + what));
    else
        MorvaEngine::Debug::LogWarning(System::String::New("Sign-in: " + what));
    done->Invoke(ok);
}

// Both outcomes of an exchange go to one reader: the response classes tell a refusal from a failed connection.
template <class Reader>
void Exchange(Net::HTTPRequest* request, Reader reader) {
    // The handler holds its own copy of the reader, since both delegates can outlive this call's
    // stack frame.
    auto handler = [reader](Net::HTTPRequest*, Net::HTTPResponse* answer) { reader(answer); };
    request->set_ResponseHandler(managed::NewDelegate<Net::ResponseDelegate>(handler));
    request->set_ErrorHandler(managed::NewDelegate<Net::ErrorDelegate>(handler));
    request->Send();
}

// Declared ahead because Login and CreateAccount call each other.
void CreateAccount(System::String* publicKey, SignInDone* done);

// `createdNow`: the stored account was made in this sign-in, so a refusal is final. `countRetried`: the
// counter the server named has been taken once already.
void Login(System::String* publicKey, SignInDone* done, bool createdNow, bool countRetried) {
    System::String* deviceId = PlayerAuthorization::get_AuthorizedDeviceId();
    // With `createdNow` set, a missing device id means that storing the new account left nothing
    // to log in with; creating another would repeat without end.
    if (!PlayerAuthorization::get_HasSignedUp() || deviceId == nullptr || deviceId->Length() == 0) {
        if (createdNow)
            EndSignIn(done, false, "the new account was not stored");
        else
            CreateAccount(publicKey, done);
        return;
    }
    auto* login = managed::New<Net::LoginApi>(ApiUrl("player_authentication/login"), publicKey, deviceId);
    login->SetHeader(MORVA_LITERAL("X-PLATFORM"), MORVA_LITERAL("APPLE"));
    login->CreateSendData();
    Exchange(login, [publicKey, done, createdNow, countRetried, login](Net::HTTPResponse* answer) {
        // The answer is read with the random string and request id of the request it belongs to,
        // which is why the reader captures `login`.
        auto* read = managed::New<Net::LoginResponse>(answer, PlayerAuthorization::get_AuthorizedCommonKey(),
                                                      login->get_RandomString(), login->get_RequestId());
        if (read->get_IsSuccess()) {
            PlayerAuthorization::LoggedIn(read->get_SessionKey());
            EndSignIn(done, true, createdNow ? "logged in with a new account" : "logged in with the stored account");
            return;
        }
        const std::string code = std::to_string(read->get_ErrorCode());
        // The longest chain: a mismatch, a second mismatch, a new account, a mismatch and a last
        // mismatch make four logins and one registration before the sign-in fails.
        if (read->get_ErrorCode() == kAuthCountMismatch && read->get_ExpectedAuthCount() != nullptr && !countRetried) {
            PlayerAuthorization::UpdateAuthCount(read->get_ExpectedAuthCount()->get_Value());
            Login(publicKey, done, createdNow, true);
            return;
        }
        // Code 0 or an invalid response is no verdict on the account, so the stored one is kept
        // and the sign-in just fails.
        if (!createdNow && !read->get_IsInvalidResponse() && read->get_ErrorCode() != 0) {
            // The server no longer knows the stored account (its state was reset): start a new one.
            MorvaEngine::Debug::Log(System::String::New("Sign-in: the stored account was refused (error " + code +
                                                        "), creating a new one"));
            CreateAccount(publicKey, done);
            return;
        }
        EndSignIn(done, false, read->get_ErrorCode() != 0 ? "login refused (error " + code + ")" : "no login answer");
    });
}

void CreateAccount(System::String* publicKey, SignInDone* done) {
    auto* create = managed::New<Net::CreateAccountRequest>(ApiUrl("player_authentication/register"), publicKey);
    create->SetHeader(MORVA_LITERAL("X-PLATFORM"), MORVA_LITERAL("APPLE"));
    create->AddBody(MORVA_LITERAL("platform"), MORVA_LITERAL("APPLE"));
    create->AddBody(MORVA_LITERAL("name"), MORVA_LITERAL("name"));
    Exchange(create, [publicKey, done, create](Net::HTTPResponse* answer) {
        auto* created = managed::New<Net::CreateAccountResponse>(answer, create->get_RandomString());
        if (!created->get_IsSuccess()) {
            EndSignIn(done, false,
                      created->get_ErrorCode() != 0
                          ? "the account was refused (error " + std::to_string(created->get_ErrorCode()) + ")"
                          : "no answer to the account request");
            return;
        }
        // Stored before Login, which reads the device id and common key back from there. The new
        // account gets a counter correction of its own, hence the last `false`.
        PlayerAuthorization::Update(created->get_CommonKey(), created->get_DeviceId());
        Login(publicKey, done, true, false);
    });
}
}  // namespace

void SignInSamplePlayer(System::String* publicKey, Pinwale::Action<bool>* done) {
    Login(publicKey, done, false, false);
}

}  // namespace Sample
