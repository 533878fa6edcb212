/*
 * Builds Bytes from hex digits, one repeated value, a text's characters or a rising run.
 */
#pragma once
// Small helpers shared by the crypto tests.
#include <string>
#include <string_view>

#include "platform/managed/crypto/Hash.h"

namespace managed::crypto::test {

inline Bytes Hex(std::string_view text) {
    Bytes out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // A byte's first digit while it waits for the second, else -1; one left waiting adds nothing,
    // so "abc" gives just 0xAB.
    int high = -1;
    for (char c : text) {
        int v = nibble(c);
        // Other non-hex characters are skipped too, even within a pair: "a-b" gives 0xAB.
        if (v < 0) continue;  // spaces group the digits
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Counting(uint8_t first, size_t count) {
    Bytes out(count);
    // The cast wraps past 255: from 254, four bytes are 254, 255, 0, 1.
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(first + i);
    return out;
}

}  // namespace managed::crypto::test
