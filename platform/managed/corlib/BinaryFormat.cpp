#include "platform/managed/corlib/BinaryFormat.h"

#include "platform/managed/corlib/Encoding.h"

namespace managed::corlib::BinaryFormat {
namespace {
constexpr uint8_t kHeaderRecord = 0;
constexpr uint8_t kStringRecord = 6;
constexpr uint8_t kEndRecord = 11;
constexpr size_t kHeaderSize = 17;  // record type, root id, header id, major and minor version

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t GetInt32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(p[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsWellFormedUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}
}  // namespace

std::vector<uint8_t> SerializeString(std::u16string_view text) {
    const std::string utf8 = Utf::ToUtf8(text);
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + 10 + utf8.size() + 1);
    out.push_back(kHeaderRecord);
    PutInt32(out, 1);   // root id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(kStringRecord);
    PutInt32(out, 1);  // object id
    for (uint32_t length = static_cast<uint32_t>(utf8.size());; length >>= 7) {
        if (length < 0x80) {
            out.push_back(static_cast<uint8_t>(length));
            break;
        }
        out.push_back(static_cast<uint8_t>(length | 0x80));
    }
    out.insert(out.end(), utf8.begin(), utf8.end());
    out.push_back(kEndRecord);
    return out;
}

bool DeserializeString(const uint8_t* data, size_t size, std::u16string& text, std::string& error) {
    text.clear();
    if (data == nullptr || size < kHeaderSize) return Fail(error, "The stream ends before the serialization header.");
    if (data[0] != kHeaderRecord) return Fail(error, "The stream does not begin with a serialization header.");
    const int32_t rootId = GetInt32(data + 1);
    if (GetInt32(data + 9) != 1 || GetInt32(data + 13) != 0)
        return Fail(error, "The serialization header names a version other than 1.0.");
    size_t at = kHeaderSize;
    if (size - at < 5 || data[at] != kStringRecord) return Fail(error, "The root record is not a string.");
    if (GetInt32(data + at + 1) != rootId) return Fail(error, "The string record is not the root object.");
    at += 5;
    // The length: 7 bits a byte, at most five bytes, within 31 bits.
    uint64_t length = 0;
    int shift = 0;
    for (;;) {
        if (at >= size) return Fail(error, "The stream ends inside the string's length.");
        if (shift == 35) return Fail(error, "The string's length is longer than five bytes.");
        const uint8_t b = data[at++];
        length |= uint64_t(b & 0x7F) << shift;
        shift += 7;
        if ((b & 0x80) == 0) break;
    }
    if (length > 0x7FFFFFFF) return Fail(error, "The string's length is out of range.");
    if (length > size - at) return Fail(error, "The string's length runs past the end of the stream.");
    const uint8_t* bytes = data + at;
    at += size_t(length);
    if (!IsWellFormedUtf8(bytes, size_t(length))) return Fail(error, "The string is not valid UTF-8.");
    if (at >= size || data[at] != kEndRecord) return Fail(error, "The string is not followed by the end record.");
    if (at + 1 != size) return Fail(error, "Bytes follow the end record.");
    text = Utf::ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
    return true;
}

}  // namespace managed::corlib::BinaryFormat
