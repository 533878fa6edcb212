// Response bodies from outside through the web client's decoding and reading: the body as a
// response stream under a content encoding, the decoded stream the client gets for it, then read
// to its end into memory (under a small in-memory limit, so a decompression bomb is cut) and read
// as a file download reads it. Input: a selector byte (bits 0-1: no encoding, "gzip", "deflate" or
// "GZIP"; bit 2: HEAD; bit 3: the body's length is announced), then the body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/network/WebClientCustomized.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebSettings.h"
#include "testsupport/ScriptingSetup.h"

namespace {
void RegisterResponseBodyFuzzClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

void StartResponseBodyFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterResponseBodyFuzzClasses;
        testsupport::StartScriptingWorld(setup);
        managed::net::SetInMemoryBodyLimit(size_t(4) << 20);
        return true;
    }();
    (void)started;
}

System::Net::HttpWebResponse* FuzzResponse(const uint8_t* data, size_t size, uint8_t selector) {
    const char* encodings[] = {nullptr, "gzip", "deflate", "GZIP"};
    auto* headers = managed::New<System::Net::WebHeaderCollection>();
    if (const char* encoding = encodings[selector & 3]) headers->SetUtf8("Content-Encoding", encoding);
    auto* body = managed::Array<uint8_t>::New(int32_t(size));
    if (size != 0) std::copy(data, data + size, body->begin());
    auto* uri = managed::New<System::Uri>(System::String::New("http://fuzz.example/body"));
    return managed::New<System::Net::HttpWebResponse>(uri, System::String::New((selector & 4) ? "HEAD" : "GET"), 200,
                                                      System::String::New("OK"), System::String::New("1.1"), headers,
                                                      (selector & 8) ? int64_t(size) : -1,
                                                      managed::New<System::IO::MemoryStream>(body));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartResponseBodyFuzzWorld();
    if (size == 0 || size > (1u << 20)) return 0;
    const uint8_t selector = data[0];
    auto* client = managed::New<Pinwale::Network::WebClientCustomized>();
    // Into memory, to the end.
    managed::CatchManaged([&] {
        System::Net::HttpWebResponse* response = FuzzResponse(data + 1, size - 1, selector);
        System::IO::Stream* stream = Pinwale::Network::HttpWebResponseExtensions::GetResponseStreamExtended(response);
        auto* bytes = client->ReadAll(stream, response->get_ContentLength(), nullptr);
        if (size_t(bytes->Length()) > managed::net::InMemoryBodyLimit()) __builtin_trap();
    });
    // As a file download reads it: bounded steps until a read gives nothing.
    managed::CatchManaged([&] {
        System::Net::HttpWebResponse* response = FuzzResponse(data + 1, size - 1, selector);
        System::IO::Stream* stream = Pinwale::Network::HttpWebResponseExtensions::GetResponseStreamExtended(response);
        std::vector<uint8_t> buffer(32768);
        int64_t total = 0;
        while (int32_t got = stream->ReadBytes(buffer.data(), int32_t(buffer.size()))) {
            if (got < 0 || got > int32_t(buffer.size())) __builtin_trap();
            total += got;
            if (total > (int64_t(64) << 20)) break;  // a bomb: enough of it read
        }
    });
    return 0;
}
