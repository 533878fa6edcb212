// Base32 texts: the RFC 4648 vectors, multi-byte names, either case, and what decodes to nothing.
#include <gtest/gtest.h>

#include "game/common/Base32.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace base32_tests {

using gametest::S;
using gametest::U;
using Vantor::Utils::Base32;

class Base32Test : public gametest::GameWorldTest {};

// Encoded texts carry no padding. The byte of "f" is 01100110, which splits into 01100 (12, M) and
// 11000 (24, Y) once the last group is filled with zero bits.
TEST_F(Base32Test, EncodesAndDecodes) {
    const struct {
        const char* text;
        const char* base32;
    } cases[] = {
        {"", ""},
        {"f", "MY"},
        {"fo", "MZXQ"},
        {"foo", "MZXW6"},
        {"foob", "MZXW6YQ"},
        {"fooba", "MZXW6YTB"},
        {"foobar", "MZXW6YTBOI"},
        {"abc", "MFRGG"},
        {"\xE3\x83\x9F\xE3\x83\xA9", "4OBZ7Y4DVE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(Base32::ToBase32String(S(c.text))), c.base32) << c.text;
        EXPECT_EQ(U(Base32::FromBase32String(S(c.base32))), c.text) << c.base32;
    }
    // Null counts as empty text in both directions.
    EXPECT_EQ(U(Base32::ToBase32String(nullptr)), "");
    EXPECT_EQ(U(Base32::FromBase32String(nullptr)), "");
}

// A refused character empties the whole result instead of leaving the part decoded so far: "M Y"
// and "MF=GG" both give "". A lone "M" holds 5 bits, too few for a byte, so it gives "" as well.
TEST_F(Base32Test, DecodingTakesEitherCaseAndRefusesOtherCharacters) {
    const struct {
        const char* base32;
        const char* text;
    } cases[] = {
        {"mfrgg", "abc"}, {"MfRgG", "abc"}, {"M", ""},   {"MY======", ""},
        {"MF=GG", ""},    {"MY=", "f"},     {"M Y", ""}, {"MZXW6YTBOI1", "foobar"},
    };
    for (const auto& c : cases) EXPECT_EQ(U(Base32::FromBase32String(S(c.base32))), c.text) << c.base32;
}

}  // namespace base32_tests
