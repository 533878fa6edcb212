// Texts a web response and a URL bring from outside, as the scripting API and the framework read
// them: the response's header string parsed into its dictionary and the charset its Content-Type
// names, the text decoded with it, URL and quoted-printable decoding (bytes and strings), and a query
// string parsed into named parameters and written back. Input: the text (UTF-8; invalid bytes become
// U+FFFD), the first byte choosing which reader sees it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/CoreRegistration.h"
#include "framework/core/text/QueryParameter.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "scripting-api/web/WWW.h"
#include "testsupport/ScriptingSetup.h"

namespace {

void StartWebTextWorld() {
    static bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Pinwale::RegisterFrameworkClasses;
        testsupport::StartScriptingWorld(setup);
        return true;
    }();
    (void)started;
}

managed::Array<uint8_t>* NewByteArray(const uint8_t* data, size_t size) {
    auto* bytes = managed::Array<uint8_t>::New(int32_t(size));
    for (size_t i = 0; i < size; ++i) (*bytes)[int32_t(i)] = data[i];
    return bytes;
}

void ReadWebText(uint8_t which, const uint8_t* data, size_t size) {
    using MorvaEngine::WWW;
    using MorvaEngine::WWWTranscoder;
    System::String* text = System::String::NewUtf16(managed::corlib::Encoding::UTF8().GetString(data, size));
    switch (which % 4) {
        case 0: {
            // A response's headers, its charset and its body decoded with that charset.
            auto* headers = WWW::ParseHTTPHeaderString(text);
            WWW::FlattenedHeadersFrom(headers);
            System::String* contentType = nullptr;
            if (!headers->TryGetValue(System::String::New("CONTENT-TYPE"), &contentType)) contentType = text;
            const managed::corlib::Encoding* encoding = WWW::EncodingForContentType(contentType);
            if (encoding != nullptr) encoding->GetString(data, size);
            break;
        }
        case 1:
            // URL escapes in a string, decoded with each encoding the class library knows.
            WWW::UnEscapeURL(text);
            WWW::UnEscapeURL(text, &managed::corlib::Encoding::Unicode());
            WWW::UnEscapeURL(text, &managed::corlib::Encoding::ASCII());
            WWWTranscoder::URLDecode(text, &managed::corlib::Encoding::UTF8());
            break;
        case 2: {
            // URL and quoted-printable escapes in raw bytes.
            auto* bytes = NewByteArray(data, size);
            WWWTranscoder::Decode(bytes, WWWTranscoder::urlEscapeChar, WWWTranscoder::urlSpace);
            WWWTranscoder::Decode(bytes, WWWTranscoder::qpEscapeChar, WWWTranscoder::qpSpace);
            WWWTranscoder::SevenBitClean(bytes);
            if (size >= 2) WWWTranscoder::Hex2Byte(bytes, int32_t(data[0] % size));
            break;
        }
        case 3: {
            // A query string into named parameters, and back.
            Pinwale::QueryParameter* query = Pinwale::QueryParameter::ParseQuery(text);
            query->GetAllParams();
            query->GetParam(System::String::New("a"));
            query->ToQuery();
            Pinwale::QueryParameter::ParseQuery(query->ToString());
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWebTextWorld();
    if (size < 1) return 0;
    // Managed failures (an index outside the bytes, say) are raised as the managed readers raise them.
    managed::CatchManaged([&] { ReadWebText(data[0], data + 1, size - 1); });
    return 0;
}
