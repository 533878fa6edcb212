#pragma once
// Text encodings of the class library: UTF-8, UTF-16 (both byte orders) and ASCII. Invalid input
// never fails: it is replaced as the managed encodings' default fallbacks do (U+FFFD when decoding,
// U+FFFD or "?" when encoding).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed::corlib {

class Encoding {
  public:
    enum class Kind { UTF8, Unicode, BigEndianUnicode, ASCII };

    static const Encoding& UTF8();
    static const Encoding& Unicode();  // UTF-16 little-endian
    static const Encoding& BigEndianUnicode();
    static const Encoding& ASCII();
    // Encoding.GetEncoding(name): the web names and the usual aliases, compared ignoring case;
    // null for a name the class library does not know.
    static const Encoding* GetEncoding(std::string_view name);

    Kind kind() const { return kind_; }
    // "utf-8", "utf-16", "utf-16BE", "us-ascii".
    const char* WebName() const;
    std::vector<uint8_t> GetPreamble() const;

    std::vector<uint8_t> GetBytes(std::u16string_view s) const;
    size_t GetByteCount(std::u16string_view s) const;
    std::u16string GetString(const uint8_t* data, size_t size) const;
    std::u16string GetString(const std::vector<uint8_t>& bytes) const { return GetString(bytes.data(), bytes.size()); }
    size_t GetCharCount(const uint8_t* data, size_t size) const { return GetString(data, size).size(); }

  private:
    explicit Encoding(Kind kind) : kind_(kind) {}
    Kind kind_;
};

// Plain conversions for engine code that holds UTF-8 in std::string.
namespace Utf {
void AppendUtf8(std::string& out, std::u16string_view s);
std::string ToUtf8(std::u16string_view s);
void AppendUtf16(std::u16string& out, std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
}  // namespace Utf

}  // namespace managed::corlib
