#pragma once
// Texts in Base32 (the RFC 4648 alphabet, most significant bit first, no "=" padding) over their
// UTF-8 bytes: the chat's nicks carry the player's name this way. Safe from any thread.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Utils {

class Base32 : public System::Object {
    MORVA_CLASS("Vantor.Utils", Base32, System::Object)
  public:
    static constexpr int32_t InByteSize = 8;
    static constexpr int32_t OutByteSize = 5;
    static constexpr const char* Base32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

    // "" for null or empty text; a last group of fewer than five bits is completed with zeros.
    static System::String* ToBase32String(System::String* str);
    // "" for null or empty text, for fewer than two characters, and when a character needed to fill
    // the 5 × length / 8 bytes is outside the alphabet (either case accepted); otherwise the bytes
    // read as UTF-8.
    static System::String* FromBase32String(System::String* base32String);
};

}  // namespace Vantor::Utils
