// Links between game accounts and outside accounts (Game Center, Google Play game services, Facebook):
// a link records the outside id for the signer and answers "updated"; a transfer answers the players of
// the account the id is linked to (under both worlds' keys) and that the device's account is given up;
// an unlink removes the signer's link. The Game Center id arrives encrypted with the session key, its IV
// in "X-VECTOR"; passwords and tokens are only checked to be present and are never stored or logged.
#include <optional>
#include <stdexcept>
#include <string>

#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The outside id of the request, opened when it travels encrypted; false (the answer failed) otherwise.
bool OutsideId(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const char* kind,
               std::string& id) {
    if (std::string(kind) != "game_center") {
        return RequireField(request.form, std::string(kind) == "gpgs" ? "gpgs_id" : "facebook_id", answer, id);
    }
    std::string cipherText;
    if (!RequireField(request.form, "apple_game_center_id", answer, cipherText)) return false;
    std::string iv, cipher;
    if (!Base64Decode(request.Header("X-VECTOR"), iv) || !Base64Decode(cipherText, cipher) ||
        !AesCbcDecrypt(context.SessionKeyFor(*request.signer), iv, cipher, id) || id.empty()) {
        answer.Fail(ApiError::Validation, "the Game Center id does not open");
        return false;
    }
    // A player id is printable text: one in 256 texts under another key still ends in a padding that looks right,
    // and what it opens to then is noise.
    for (char c : id) {
        if (c < 0x20 || c > 0x7e) {
            answer.Fail(ApiError::Validation, "the Game Center id does not open");
            return false;
        }
    }
    return true;
}

// With a password or token, its encrypted field and "X-VECTOR" must come together.
bool SecretComplete(const ApiRequest& request, ApiAnswer& answer, const char* field) {
    const bool hasSecret = request.form.Find(field) != nullptr;
    if (hasSecret != !request.Header("X-VECTOR").empty()) {
        answer.Fail(ApiError::Validation, std::string(field) + " and X-VECTOR go together");
        return false;
    }
    return true;
}

void Link(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const char* kind) {
    std::string id;
    if (!OutsideId(request, context, answer, kind, id)) return;
    const int64_t self = request.signer->userId;
    if (const std::optional<int64_t> linked = context.store.FindLinkedUser(kind, id)) {
        if (*linked == self) return answer.Fail(ApiError::DataLinkSameAccount, "linked to this account already");
        return answer.Fail(ApiError::DataLinkDifferentAccount, "linked to another account");
    }
    if (!context.store.Link(kind, id, self)) throw std::runtime_error("the link could not be stored");
    WriteDataLinkingMembers(answer.Json(), true, false, nullptr, nullptr);
}

void Transfer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const char* kind) {
    std::string id;
    if (!OutsideId(request, context, answer, kind, id)) return;
    const int64_t self = request.signer->userId;
    if (const std::string* deleted = request.form.Find("delete_user_id")) {
        int64_t deleteId = 0;
        if (!ParseDecimal(*deleted, deleteId) || deleteId != self)
            return answer.Fail(ApiError::DataTransferInvalidDeleteInfo, "only the signer's account is given up");
    }
    const std::optional<int64_t> linked = context.store.FindLinkedUser(kind, id);
    if (!linked) return answer.Fail(ApiError::DataTransferAccountNotFound, "no account is linked to this id");
    if (*linked == self) return answer.Fail(ApiError::DataLinkSameAccount, "the id is linked to this account");
    const std::optional<Player> player = context.store.LoadPlayer(*linked);
    if (!player) throw std::runtime_error("a linked account has no player");
    WriteDataLinkingMembers(answer.Json(), true, true, &*player, &*player);
}

void Unlink(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const char* kind) {
    std::string id;
    if (!OutsideId(request, context, answer, kind, id)) return;
    if (!context.store.Unlink(kind, id, request.signer->userId))
        return answer.Fail(ApiError::DataUnlinkInvalidAccount, "this account is not linked to the id");
    WriteDataLinkingMembers(answer.Json(), true, false, nullptr, nullptr);
}
}  // namespace

void HandleLinkWithGameCenter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    Link(request, context, answer, "game_center");
}
void HandleTransferWithGameCenter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    Transfer(request, context, answer, "game_center");
}
void HandleLinkWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    if (SecretComplete(request, answer, "gpgs_pass")) Link(request, context, answer, "gpgs");
}
void HandleTransferWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    if (SecretComplete(request, answer, "gpgs_pass")) Transfer(request, context, answer, "gpgs");
}
void HandleUnlinkWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    Unlink(request, context, answer, "gpgs");
}
void HandleLinkWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    if (SecretComplete(request, answer, "access_token")) Link(request, context, answer, "facebook");
}
void HandleTransferWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    if (SecretComplete(request, answer, "access_token")) Transfer(request, context, answer, "facebook");
}
void HandleUnlinkWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    Unlink(request, context, answer, "facebook");
}

}  // namespace MorvaSampleServer
