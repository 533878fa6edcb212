// Response headers from outside into the framework's HTTP response: a status text through
// ExtractStatus, and a response header block as the engine transport builds its response from it
// (the engine's header parser, the "STATUS" entry, an HTTP error text's status), then every
// lookup upper-casing the asked name.
// Input: a selector byte (bit 0: the first line also goes in as the status text, bit 1: the last
// line is the engine's error text), then the header text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/CoreRegistration.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/WWWWorker.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/managed/String.h"
#include "scripting-api/web/WWW.h"
#include "testsupport/ScriptingSetup.h"

namespace {
namespace N = Pinwale::Network;

void RegisterHttpResponseFuzzClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

void StartHttpResponseFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterHttpResponseFuzzClasses;
        testsupport::StartScriptingWorld(setup);
        return true;
    }();
    (void)started;
}

void CheckStatus(N::HTTPStatus status) {
    if (!N::IsHTTPStatus(static_cast<int64_t>(status))) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartHttpResponseFuzzWorld();
    if (size == 0 || size > (1u << 16)) return 0;
    const uint8_t selector = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    System::String* block = System::String::New(text);  // lenient UTF-8

    std::string_view firstLine = text.substr(0, text.find('\n'));
    if (selector & 1) CheckStatus(N::HTTPResponse::ExtractStatus(System::String::New(firstLine)));
    System::String* errorText = nullptr;
    if (selector & 2) {
        size_t lastBreak = text.rfind('\n');
        errorText = System::String::New(lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1));
        CheckStatus(N::WWWWorker::StatusFromErrorText(errorText));
    }

    N::HeaderMap* headers = MorvaEngine::WWW::ParseHTTPHeaderString(block);
    auto* response = managed::New<N::HTTPResponse>(headers, errorText);
    CheckStatus(response->get_Status());
    if (response->get_HasErrorText() != (errorText != nullptr && errorText->Length() != 0)) __builtin_trap();
    for (auto& entry : *headers) {
        // Every stored name is upper case already, so asking in any case finds a non-empty value.
        System::String* value = response->GetHeader(System::String::New(entry.key->ToUTF8()), nullptr);
        bool present = response->HeaderContains(entry.key);
        if (present != (value != nullptr)) __builtin_trap();
    }
    response->HeaderContains(System::String::New(firstLine));
    return 0;
}
