// The text-input whitelist over arbitrary data: the first two bytes give the data's length (the rest of
// it, then the text as UTF-16 units). Match and Filter must agree: what Filter keeps matches, a matching
// text is kept whole, and nothing is read outside the data. No exception may come out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_whitelist_matcher: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    fuzzsupport::StartGameWorldOnce();
    if (size < 2) return 0;
    const size_t length = std::min<size_t>(size_t(data[0]) | size_t(data[1]) << 8, size - 2);
    // An exact-size array: the address sanitizer sees any read past the data.
    auto* bytes = managed::Array<uint8_t>::New(int32_t(length));
    std::copy(data + 2, data + 2 + length, bytes->begin());
    std::u16string units;
    for (size_t i = 2 + length; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | data[i + 1] << 8));
    System::String* text = System::String::NewUtf16(units);
    System::Exception* error = managed::CatchManaged([&] {
        auto* matcher = managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(bytes);
        const bool matches = matcher->Match(text);
        System::String* kept = matcher->Filter(text);
        if (!matcher->Match(kept)) Fault("a filtered text does not match");
        if (matches && kept->View() != text->View()) Fault("a matching text lost characters");
        if (!matches && kept->Length() >= text->Length()) Fault("a text that does not match kept everything");
        matcher->Dispose();
        matcher->Dispose();
    });
    if (error) Fault(managed::ToUTF8(error->ToString()));
    return 0;
}
