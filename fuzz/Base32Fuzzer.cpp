// Chat nick names carry the player's name in Base32: the input is a received nick name, decoded as the
// chat decodes it, and any text encoded and decoded back. Decoding never throws and gives "" or text;
// encoding gives only alphabet characters, 8 for every 5 bytes rounded up, and decodes to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/common/Base32.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Utils::Base32;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_base32: %s\n", what.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    const std::string input(reinterpret_cast<const char*>(data), size);
    System::String* text = System::String::New(input);
    System::Exception* error = managed::CatchManaged([&] {
        if (Base32::FromBase32String(text) == nullptr) Fault("a null decoding");
        System::String* encoded = Base32::ToBase32String(text);
        const std::string utf8 = text->ToUTF8();
        const std::string code = encoded->ToUTF8();
        if (code.size() != (utf8.size() * 8 + 4) / 5) Fault("an encoding of the wrong length");
        if (code.find_first_not_of(Base32::Base32Alphabet) != std::string::npos)
            Fault("a character outside the alphabet");
        if (!utf8.empty() && !System::String::Equals(Base32::FromBase32String(encoded), text))
            Fault("a text that does not decode back");
    });
    if (error) Fault(managed::ToUTF8(error->ToString()));
    return 0;
}
