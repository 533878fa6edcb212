// A raw response head from outside, line by line as the transfer receives it, into the web
// client's header collection and then into the framework's response: the header map of the
// web-client transport (names as sent, the later of repeated values, "STATUS" built from the
// status line) and the response's status and lookups. Input: the head's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/CoreRegistration.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/WebClientWorker.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/HttpTransfer.h"
#include "platform/managed/net/Uri.h"
#include "testsupport/ScriptingSetup.h"

namespace {
namespace N = Pinwale::Network;

void RegisterResponseHeadersFuzzClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

void StartResponseHeadersFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterResponseHeadersFuzzClasses;
        testsupport::StartScriptingWorld(setup);
        return true;
    }();
    (void)started;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartResponseHeadersFuzzWorld();
    if (size > (1u << 20)) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    managed::net::ResponseHeadParser head;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (head.AddLine(text.substr(start, end - start)) == managed::net::ResponseHeadParser::Line::TooLarge) break;
        start = end;
    }
    if (head.fields.size() > managed::net::ResponseHeadParser::kMaxFields) __builtin_trap();
    if (head.status < 0 || head.status > 999) __builtin_trap();
    auto* headers = managed::New<System::Net::WebHeaderCollection>();
    for (const auto& [name, value] : head.fields) headers->AddUtf8(name, value);
    auto* response = managed::New<System::Net::HttpWebResponse>(
        managed::New<System::Uri>(System::String::New("http://fuzz.example/")), System::String::New("GET"), head.status,
        System::String::New(head.reason), System::String::New(head.protocolVersion), headers, head.contentLength,
        nullptr);
    N::HeaderMap* map = N::WebClient::ResponseHeadersOf(response);
    auto* framework = managed::New<N::HTTPResponse>(map);
    if (!N::IsHTTPStatus(static_cast<int64_t>(framework->get_Status()))) __builtin_trap();
    for (auto& entry : *map) framework->HeaderContains(entry.key);
    return 0;
}
