#pragma once
// The binary object format's form of one string object (serialization header, one string record,
// message end), as the binary object formatter writes a string. Reading accepts exactly those three
// records: a general object graph is never read, so stored bytes cannot make the reader build
// objects of their choosing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed::corlib::BinaryFormat {

// Header (root and object id 1, version 1.0), the string record (a 7-bit encoded length, then UTF-8;
// an unpaired surrogate becomes U+FFFD as the formatter's encoder writes it) and the end record.
std::vector<uint8_t> SerializeString(std::u16string_view text);

// Reads the three records and nothing else: the header of version 1.0 whose root is the string's
// object id, a length of at most five 7-bit groups that fits the bytes left, valid UTF-8, the end
// record as the last byte. False, with `error` saying what was wrong, for anything else.
bool DeserializeString(const uint8_t* data, size_t size, std::u16string& text, std::string& error);

}  // namespace managed::corlib::BinaryFormat
