/*
 * Turns the API's error codes into the dictionary keys that go out in "X-ERROR-DICTKEY", and reads
 * the text a client sends: headers, form fields, decimal numbers and request ids. The readers
 * report bad input by their return value and don't throw for it, so a caller has to test the
 * result before using the output. RequireField goes further and records the refusal in the answer
 * itself.
 */
#include "tools/sample-server/ApiTypes.h"

#include <limits>

namespace MorvaSampleServer {

// Hyphens and underscores are mixed in the keys (NotEnoughCoin has hyphens, NotEnoughGold
// underscores), so a key can't be built from the enumerator's name.
std::string ApiErrorDictKey(ApiError error) {
    switch (error) {
        case ApiError::None:
            return "";
        case ApiError::NotFound:
            return "error_exception_not_found";
        case ApiError::Validation:
            return "error_exception_validation";
        case ApiError::OutOfDate:
            return "error_exception_out_of_date";
        case ApiError::NotEnoughFriendPoint:
            return "error_exception_not-enough-friend-point";
        case ApiError::NotEnoughCoin:
            return "error_exception_not-enough-coin";
        case ApiError::NotEnoughGold:
            return "error_exception_not_enough_gold";
        case ApiError::NotEnoughGachaTicket:
            return "error_exception_not-enough-gacha-ticket";
        case ApiError::NotEnoughAp:
            return "error_exception_not-enough-ap";
        case ApiError::PresentExpired:
            return "error_exception_present_expired";
        case ApiError::AppleFeatureDeliver:
            return "error_exception_apple_feature_deliver";
        case ApiError::GooglePlayPrePurchase:
            return "error_exception_google_play_pre_purchase";
        case ApiError::GooglePlayPurchaseFinished:
            return "error_exception_google_play_purchase_finished";
        case ApiError::ProductSellOutOfDate:
            return "error_exception_product_sell_out_of_date";
        case ApiError::SerialCodeNotFound:
            return "error_exception_serial_code_not_found";
        case ApiError::SerialCodeAlreadyRegistered:
            return "error_exception_serial_code_already_registered_same_serial_code";
        case ApiError::SerialCodeCampaignOutOfDate:
            return "error_exception_serial_code_campaign_out_of_date";
        case ApiError::DataTransferAccountNotFound:
            return "error_exception_data_transfer_account_not_found";
        case ApiError::DataTransferInvalidDeleteInfo:
            return "error_exception_data_transfer_invalid_delete_info";
        case ApiError::DataUnlinkInvalidAccount:
            return "error_exception_data_unlink_invalid_account";
        case ApiError::DataLinkSameAccount:
            return "error_exception_data_link_same_account";
        case ApiError::DataLinkDifferentAccount:
            return "error_exception_data_link_different_account";
        case ApiError::InvalidWorld:
            return "error_exception_invalid_world";
        case ApiError::InvalidLanguage:
            return "error_exception_invalid_language";
        case ApiError::Authentication:
            return "error_exception_authentication";
        case ApiError::AuthCount:
            return "error_exception_auth_count";
        case ApiError::NotMatchCurrentResourceUpdate:
            return "error_exception_not_match_current_resource_update";
        case ApiError::OpensslPrivateKey:
            return "error_exception_openssl_private_key";
        case ApiError::UnknownPlatform:
            return "error_exception_unknown_platform";
        case ApiError::InvalidAuthToken:
            return "error_exception_invalid_auth_token";
        case ApiError::ApiFormat:
            return "error_exception_api_format";
        case ApiError::DeviceNotFound:
            return "error_exception_device_not_found";
    }
    // Reached by a value cast to ApiError that no case lists; without a default, compilers can
    // warn when a new enumerator has no key.
    return "";
}

// The match is exact, and AnswerRequest stores names in upper case, so "X-World" finds nothing. An
// absent header and an empty one look the same to the caller.
const std::string& ApiRequest::Header(std::string_view upperName) const {
    static const std::string kEmpty;
    const auto found = headers.find(std::string(upperName));
    return found == headers.end() ? kEmpty : found->second;
}

// A field that is present but empty passes. On false the answer already holds the error and value
// is untouched.
bool RequireField(const FormFields& fields, std::string_view name, ApiAnswer& answer, std::string& value) {
    const std::string* found = fields.Find(name);
    if (!found) {
        answer.Fail(ApiError::Validation, "missing field " + std::string(name));
        return false;
    }
    value = *found;
    return true;
}

// Takes an optional "-" and digits only: "+5", " 5" and "-" fail, while "007" gives 7. On false
// value is unchanged.
bool ParseDecimal(std::string_view text, int64_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // Nineteen digits reach at most 9999999999999999999, below 2^64, so the sum can't wrap before
    // the range check.
    if (text.empty() || text.size() > 19) return false;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    // The negative side reaches one further: 9223372036854775808 passes only with a minus.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    // Negating as unsigned avoids signed overflow at the minimum; for "-5", 2^64 - 5 converts to
    // -5.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Upper-case digits are refused, so an id has a single spelling as store key and in the signed
// text.
bool IsRequestId(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace MorvaSampleServer
