// A server response as the response wrapper reads it: the input's first lines (up to an empty line)
// are header lines "Name: value" (upper-cased as the transport stores them), the rest is the body.
// The wrapper never throws; a present error code is the header's number or -1 with the header kept
// as the error text; the clock moves only for a non-zero "request_time" in range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPResponse.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/SimpleRequest.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_response_wrapper: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Vantor::Common::AppTime;
    using Vantor::Common::HTTPResponseWrapper;
    fuzzsupport::StartGameWorldOnce();
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto* headers = managed::New<Pinwale::Network::HeaderMap>();
    size_t at = 0;
    while (at < input.size()) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        headers->set_Item(System::String::New(name), System::String::New(value));
    }
    auto* response = managed::New<Pinwale::Network::HTTPResponse>(headers, nullptr);
    response->set_Text(System::String::New(at < input.size() ? input.substr(at) : std::string()));
    AppTime::ResetForTests();
    HTTPResponseWrapper* wrapper = nullptr;
    if (managed::CatchManaged([&] { wrapper = managed::New<HTTPResponseWrapper>(response); }) != nullptr)
        Fail("the wrapper threw");
    if (wrapper->get_Json() == nullptr || wrapper->get_CustomMessage() == nullptr) Fail("a part is missing");
    if (response->HeaderContains(System::String::New("X-ERROR-CODE"))) {
        int32_t code = 0;
        const bool numeric = HTTPResponseWrapper::TryParseErrorCode(
            response->GetHeader(System::String::New("X-ERROR-CODE"), nullptr), code);
        if (numeric ? wrapper->get_ErrorCode() != code : wrapper->get_ErrorCode() != -1) Fail("a wrong error code");
    } else if (wrapper->get_ErrorCode() != -1) {
        Fail("an error code without its header");
    }
    if (AppTime::get_LastRequestedServerTime().has_value()) {
        const int64_t requestTime =
            wrapper->get_Json()->IsNull() ? 0 : wrapper->get_Json()->GetLong(System::String::New("request_time"), 0);
        if (requestTime == 0) Fail("the clock moved without a request time");
    }
    return 0;
}
