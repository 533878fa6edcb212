/*
 * Turns a text's UTF-8 bytes into five-bit characters and back. Both directions push bits into the
 * low end of an accumulator and take finished groups from the top of the count still pending. Bits
 * already taken are never cleared: the masks drop them, and unsigned shifts let them fall off.
 */
#include "game/common/Base32.h"

#include <string>
#include <string_view>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Utils {
namespace {
int Base32Value(char16_t c) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'2' && c <= u'7') return 26 + (c - u'2');
    return -1;
}
}  // namespace

System::String* Base32::ToBase32String(System::String* str) {
    if (str == nullptr || str->Length() == 0) return System::String::New("");
    const std::string bytes = str->ToUTF8();
    const std::string_view alphabet(Base32Alphabet);
    std::string out;
    out.reserve((bytes.size() * InByteSize + OutByteSize - 1) / OutByteSize);
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << InByteSize) | byte;
        count += InByteSize;
        while (count >= OutByteSize) {
            count -= OutByteSize;
            out.push_back(alphabet[(bits >> count) & 0x1F]);
        }
    }
    // "Hi" yields J, B and U with one bit left over; shifted up by four it becomes 16, Q, giving
    // "JBUQ".
    if (count > 0) out.push_back(alphabet[(bits << (OutByteSize - count)) & 0x1F]);
    return System::String::New(out);
}

System::String* Base32::FromBase32String(System::String* base32String) {
    if (base32String == nullptr) return System::String::New("");
    const std::u16string_view text = base32String->View();
    const size_t byteCount = text.size() * OutByteSize / InByteSize;
    std::string bytes;
    bytes.reserve(byteCount);
    uint32_t bits = 0;
    int count = 0;
    // Stops at the byte count, so i stays inside the text and trailing characters may go unread:
    // three characters make one byte from the first two.
    for (size_t i = 0; bytes.size() < byteCount; ++i) {
        const int value = Base32Value(text[i]);
        // Also rejects "=" where a character is needed: "JBUQ====" asks for five bytes and returns
        // "".
        if (value < 0) return System::String::New("");
        bits = (bits << OutByteSize) | uint32_t(value);
        count += OutByteSize;
        if (count >= InByteSize) {
            count -= InByteSize;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return System::String::New(bytes);
}

MORVA_BIND(Base32) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(ToBase32String, kStatic).Params("str");
    MORVA_METHOD(FromBase32String, kStatic).Params("base32String");
}

}  // namespace Vantor::Utils
