#pragma once
// What the readers of the account scheme's answers share: header presence as the protocol counts it
// (a non-empty value under the upper-cased name), decimal header values, and the first two rules of
// every reader (a connection error, then a server error code), each with its fixed log line.

#include <cstdint>

namespace System {
class String;
}

namespace Pinwale {
class ILogger;
}

namespace Pinwale::Network {

class HTTPResponse;

// The header's value when present with a non-empty value, else null.
System::String* PresentHeader(HTTPResponse* response, const char* name);
// A decimal 32-bit integer (white space around and a sign allowed); false for anything else.
bool ParseDecimalHeader(System::String* text, int32_t& value);

enum class AnswerRefusal : uint8_t {
    None,             // neither rule applies: the reader goes on
    ConnectionError,  // logged "Connection Error: {0}"
    ErrorCode,        // "X-ERROR-CODE" parsed into errorCode, logged "Received ErrorCode: {0}"
    BadErrorCode,     // "X-ERROR-CODE" did not parse, logged "ErrorCode parse failed: {0}"
};
AnswerRefusal ReadAnswerRefusal(ILogger* logger, HTTPResponse* response, int32_t& errorCode);

}  // namespace Pinwale::Network
