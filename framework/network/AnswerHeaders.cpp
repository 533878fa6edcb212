#include "framework/network/AnswerHeaders.h"

#include "framework/network/HTTPResponse.h"
#include "framework/network/NetworkLog.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"

namespace Pinwale::Network {

System::String* PresentHeader(HTTPResponse* response, const char* name) {
    System::String* key = System::String::New(name);
    return response->HeaderContains(key) ? response->GetHeader(key, nullptr) : nullptr;
}

bool ParseDecimalHeader(System::String* text, int32_t& value) {
    return text != nullptr && managed::corlib::TryParseInt32(text->View(), value);
}

AnswerRefusal ReadAnswerRefusal(ILogger* logger, HTTPResponse* response, int32_t& errorCode) {
    if (response->get_HasErrorText()) {
        LogError(logger, "Connection Error: {0}", {response->get_ErrorText()});
        return AnswerRefusal::ConnectionError;
    }
    System::String* code = PresentHeader(response, "X-ERROR-CODE");
    if (code == nullptr) return AnswerRefusal::None;
    int32_t parsed = 0;
    if (!ParseDecimalHeader(code, parsed)) {
        LogInfo(logger, "ErrorCode parse failed: {0}", {code});
        return AnswerRefusal::BadErrorCode;
    }
    errorCode = parsed;
    LogInfo(logger, "Received ErrorCode: {0}", {managed::Box(errorCode)});
    return AnswerRefusal::ErrorCode;
}

}  // namespace Pinwale::Network
