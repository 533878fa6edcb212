// Sign-up and login of the account scheme. Sign-up opens the client's random string from
// "X-MASK-DATA" and answers the new account's ids and its common key masked with that string; login
// checks the signature made with the common key over identity, counter and body, accepts only the
// counter after the last one, and answers the session key masked with the common key and a new
// random string, signing the answer with the session key.
#include <stdexcept>

#include "tools/sample-server/LargeAccount.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The client's random strings: 32 characters of digits and lower-case letters.
bool IsRandomString(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// The random string carried by "X-MASK-DATA"; fails the answer when there is none.
bool OpenMaskData(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, std::string& random) {
    const std::string& mask = request.Header("X-MASK-DATA");
    if (mask.empty()) {
        answer.Fail(ApiError::Validation, "X-MASK-DATA required");
        return false;
    }
    if (!context.maskKey.Open(mask, random)) {
        answer.Fail(ApiError::OpensslPrivateKey, "X-MASK-DATA does not open with the server's key");
        return false;
    }
    if (!IsRandomString(random)) {
        answer.Fail(ApiError::Validation, "X-MASK-DATA does not carry a random string");
        return false;
    }
    context.RememberRandomString(random);
    return true;
}

// Longest name a sign-up may store (the sign-up screen limits it far below).
constexpr size_t kMaxNameBytes = 64;

}  // namespace

void HandleRegister(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string random, platform, name;
    if (!OpenMaskData(request, context, answer, random)) return;
    if (!RequireField(request.form, "platform", answer, platform) || !RequireField(request.form, "name", answer, name))
        return;
    if (platform != "APPLE") return answer.Fail(ApiError::UnknownPlatform, "unknown platform");
    if (name.empty() || name.size() > kMaxNameBytes) return answer.Fail(ApiError::Validation, "bad name");

    Account account;
    account.userId = context.store.NextUserId();
    account.deviceId = context.NewDeviceId(account.userId);
    account.commonKey = context.NewCommonKey(account.userId);
    if (account.userId <= 0 ||
        !context.store.CreateAccount(account, MakeStartingPlayer(account.userId, name, context.newAccountKind),
                                     context.newAccountKind))
        throw std::runtime_error("the state file refused a new account");
    if (context.newAccountKind == AccountKind::Large &&
        !FillLargeAccount(context.store, account.userId, LargePresentBox(context.clock.Now())))
        throw std::runtime_error("the state file refused the large account's lists");

    answer.SetHeader("X-USER-ID", std::to_string(account.userId));
    answer.SetHeader("X-DEVICE-ID", account.deviceId);
    answer.SetHeader("X-AUTHORIZATION-KEY", Base64Encode(XorMask(account.commonKey, random)));
    answer.Json().Key("user_id");
    answer.Json().Int64(account.userId);
}

void HandleLogin(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string identity;
    std::optional<Account> account = context.FindIdentifiedAccount(request, answer, identity);
    if (!account) return;

    const std::string& countText = request.Header("X-AUTH-COUNT");
    const std::string& signature = request.Header("X-AUTHORIZATION");
    int64_t count = 0;
    if (!ParseDecimal(countText, count) || count < 1 || count > INT32_MAX)
        return answer.Fail(ApiError::Validation, "X-AUTH-COUNT required");
    if (signature.empty()) return answer.Fail(ApiError::Validation, "X-AUTHORIZATION required");
    if (!IsRequestId(request.requestId)) return answer.Fail(ApiError::Validation, "X-REQUEST-ID required");
    std::string random;
    if (!OpenMaskData(request, context, answer, random)) return;

    // Signed as sent: the identity and counter texts of the headers, the body as received.
    const std::string expected = SchemeSignature(account->commonKey, identity + "-" + countText + "-" + request.body);
    if (!ConstantTimeEquals(expected, signature)) return answer.Fail(ApiError::Authentication, "bad signature");
    if (count != static_cast<int64_t>(account->authCount) + 1) {
        // The client stores this counter and logs in again with the one after it.
        answer.SetHeader("X-AUTH-COUNT", std::to_string(account->authCount));
        return answer.Fail(ApiError::AuthCount, "unexpected login counter");
    }

    account->authCount = static_cast<int32_t>(count);
    account->sessionKey = context.NewSessionKey(*account);
    account->sessionStarted = context.clock.Now();
    if (!context.store.RecordLogin(account->userId, account->authCount, DateTimeText(account->sessionStarted),
                                   account->sessionKey, account->sessionStarted))
        throw std::runtime_error("the state file refused a login");
    const std::optional<Player> player = context.store.LoadPlayer(account->userId);
    if (!player) throw std::runtime_error("an account without a player");

    const std::string session = context.SessionKeyFor(*account);
    answer.SetHeader("X-SESSION-KEY", Base64Encode(XorMask(XorMask(session, account->commonKey), random)));
    answer.SignWith(session, request.requestId);
    WritePlayerMember(answer.Json(), *player);
    const MasterDatabase master = context.Master();
    JsonWriter& json = answer.Json();
    json.Key("master_data");
    json.StartObject();
    json.Key("hash");
    json.String(master.hash.c_str());
    json.Key("url");
    json.String(master.url.c_str());
    json.EndObject();
}

}  // namespace MorvaSampleServer
