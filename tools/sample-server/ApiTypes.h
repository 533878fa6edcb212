#pragma once
// What a handler of the game server's API sees and gives: the request as the client sent it (path,
// headers, form fields, the signer's account for signed requests), and an answer that is either a
// JSON object or one of the error codes the client's central error handling reads from
// "X-ERROR-CODE". Handlers include this header, never the HTTP library.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sample-server/FormBody.h"
#include "tools/sample-server/PlayerStore.h"

namespace MorvaSampleServer {

struct ServerContext;

// The server's error codes the sample server answers with (the client's full list has more).
enum class ApiError : int32_t {
    None = 0,
    NotFound = 1001,                       // no such API path
    Validation = 1002,                     // a missing or malformed parameter
    OutOfDate = 1004,                      // the master state refused on purpose (--master-fault error-code)
    InvalidWorld = 1009,                   // "X-WORLD" is not a world the game has
    InvalidLanguage = 1010,                // "X-LANGUAGE" is not a language the game has
    PresentExpired = 2109,                 // a present received after its expiration
    Authentication = 4101,                 // a signature that does not match
    AuthCount = 4102,                      // a login counter other than the one expected ("X-AUTH-COUNT" carries ours)
    NotMatchCurrentResourceUpdate = 4103,  // "X-MASTER-HASH" names another master database than ours
    OpensslPrivateKey = 4105,              // mask data that the server's key does not open
    UnknownPlatform = 4108,                // "X-PLATFORM" or the "platform" field is not "APPLE"
    NotEnoughFriendPoint = 5101,           // a purchase the player's friend points do not cover
    NotEnoughCoin = 5103,                  // a purchase the player's coins do not cover
    NotEnoughGold = 5105,                  // a purchase or draw the player's gold does not cover
    NotEnoughGachaTicket = 5107,           // a ticket draw the player's tickets do not cover
    NotEnoughAp = 5108,                    // a quest play the player's AP does not cover
    DataTransferAccountNotFound = 5501,    // a transfer from an outside account no game account is linked to
    DataTransferInvalidDeleteInfo = 5502,  // a transfer naming another account to give up than the signer
    DataUnlinkInvalidAccount = 5503,       // an unlink of an outside account this account is not linked to
    DataLinkSameAccount = 5505,            // the outside account is linked to this account already
    DataLinkDifferentAccount = 5506,       // the outside account is linked to another account
    AppleFeatureDeliver = 5601,            // a store receipt that names no purchase the server sells
    GooglePlayPrePurchase = 5602,          // a pre-purchase of a store product the server does not sell
    GooglePlayPurchaseFinished = 5603,     // an Android purchase that is not the one its payload was given for
    ProductSellOutOfDate = 5900,           // a shop product that is not on sale
    SerialCodeNotFound = 5801,             // a serial code the campaign does not have
    SerialCodeAlreadyRegistered = 5802,    // the player entered this campaign's code before
    SerialCodeCampaignOutOfDate = 5815,    // a campaign that is not running
    InvalidAuthToken = 9003,               // a signed request without a login behind it
    ApiFormat = 9005,                      // a request the API cannot read (method, body, size)
    DeviceNotFound = 9013,                 // no account for the identity given
};

// "X-ERROR-DICTKEY" of a code: "error_exception_" and the code's name in lower case with underscores.
std::string ApiErrorDictKey(ApiError error);

// A code answered on purpose for a path (--api-fault PATH=CODE): any number the client knows or not.
struct ApiFault {
    std::string path;  // without the leading "/"
    int32_t code = 0;
};

enum class ApiMethod { Get, Post };

// How a path is authenticated: not at all (sign-up, state queries), or as a signed request whose
// answer is signed too (every game request after login). Login checks its own signature.
enum class ApiSigning { None, Session };

struct ApiRequest {
    std::string path;                            // without the leading "/", e.g. "player_authentication/login"
    std::string uriText;                         // the absolute URI the client requested, as it signs it
    std::string body;                            // the raw body text, as the client signed it
    FormFields form;                             // the body's fields
    FormFields query;                            // the URI's query fields
    std::map<std::string, std::string> headers;  // names upper-cased
    std::optional<Account> signer;               // the account of a signed request
    std::string requestId;                       // "X-REQUEST-ID"

    // The header's value, or the empty text when absent.
    const std::string& Header(std::string_view upperName) const;
};

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

class ApiAnswer {
  public:
    ApiAnswer() : writer_(buffer_) {}

    // The writer is inside the answer's object: handlers write members ("key", value).
    JsonWriter& Json() { return writer_; }
    void SetHeader(std::string name, std::string value) { headers_.emplace_back(std::move(name), std::move(value)); }
    // Refuses the request: the answer carries the code instead of the members written (headers set
    // before stay, such as the counter a refused login expects).
    void Fail(ApiError error, std::string message) {
        error_ = error;
        message_ = std::move(message);
    }
    // Signs the finished answer ("X-SIGNATURE" over the request id and the body) with key. The road
    // does this itself for signed requests; login asks for it with the new session key.
    void SignWith(std::string key, std::string requestId) {
        signKey_ = std::move(key);
        signRequestId_ = std::move(requestId);
    }

    bool Failed() const { return error_ != ApiError::None; }
    ApiError Error() const { return error_; }
    const std::string& Message() const { return message_; }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }
    rapidjson::StringBuffer& Buffer() { return buffer_; }
    const std::string& SignKey() const { return signKey_; }
    const std::string& SignRequestId() const { return signRequestId_; }

  private:
    rapidjson::StringBuffer buffer_;
    JsonWriter writer_;
    std::vector<std::pair<std::string, std::string>> headers_;
    ApiError error_ = ApiError::None;
    std::string message_;
    std::string signKey_;
    std::string signRequestId_;
};

using ApiHandler = void (*)(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

struct ApiHandlerEntry {
    const char* path;
    ApiMethod method;
    ApiSigning signing;
    ApiHandler handler;
};

// Every path the server answers (HandlerTable.cpp).
std::span<const ApiHandlerEntry> ApiHandlerTable();

// The field's value; fails the answer with Validation and returns false when the field is missing.
bool RequireField(const FormFields& fields, std::string_view name, ApiAnswer& answer, std::string& value);

// A decimal integer with an optional "-", no other characters, within int64.
bool ParseDecimal(std::string_view text, int64_t& value);

// A request id as the client makes it: 32 lower-case hexadecimal digits.
bool IsRequestId(std::string_view text);

}  // namespace MorvaSampleServer
