/*
 * Exercises enum metadata through two registered types, a plain Int32 enum and a Byte flags enum,
 * plus a few built directly for single cases. Values travel as int64_t whatever the underlying
 * kind, and the tests pin down how they are sorted, formatted, parsed back and cut to width. The
 * registered types stay in the process-wide registry, so the registry test compares addresses and
 * counts against entries that earlier tests may already have created.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/EnumInfo.h"

using namespace managed::corlib;

namespace {

// The local static registers the type on first use, so tests can run alone or in any order.
// Members are listed out of value order on purpose for the sorting test, and -1 covers the signed
// case.
const EnumInfo& Weekday() {
    static const EnumInfo& info =
        EnumRegistry::Register(u"Tests.Enums.Weekday", IntKind::Int32, false,
                               {{u"Monday", 1}, {u"Tuesday", 2}, {u"Wednesday", 3}, {u"Unknown", -1}, {u"None", 0}});
    return info;
}

// ReadWrite equals Read | Write, which lets the tests see whether a combined member is preferred
// over its parts.
const EnumInfo& Access() {
    static const EnumInfo& info =
        EnumRegistry::Register(u"Tests.Enums.Access", IntKind::Byte, true,
                               {{u"None", 0}, {u"Read", 1}, {u"Write", 2}, {u"ReadWrite", 3}, {u"Execute", 4}});
    return info;
}

TEST(EnumInfo, MembersSortByUnsignedValue) {
    const EnumInfo& e = Weekday();
    ASSERT_EQ(e.Count(), 5u);
    EXPECT_EQ(e.NameAt(0), u"None");
    EXPECT_EQ(e.NameAt(3), u"Wednesday");
    EXPECT_EQ(e.NameAt(4), u"Unknown");  // -1 reads as the largest unsigned value
    EXPECT_EQ(e.ValueAt(4), -1);
    EXPECT_EQ(e.Name(), u"Weekday");
    EXPECT_TRUE(e.IsDefined(2));
    EXPECT_FALSE(e.IsDefined(9));
    EXPECT_TRUE(e.IsDefined(u"Monday"));
    // Lookup by name is case-sensitive; only parsing offers a case-insensitive mode.
    EXPECT_FALSE(e.IsDefined(u"monday"));
    ASSERT_NE(e.GetName(-1), nullptr);
    EXPECT_EQ(*e.GetName(-1), u"Unknown");
    EXPECT_EQ(e.GetName(42), nullptr);
}

TEST(EnumInfo, ToStringFormats) {
    const EnumInfo& w = Weekday();
    const EnumInfo& a = Access();
    struct Case {
        const EnumInfo& type;
        int64_t value;
        const char16_t* format;
        const char16_t* expected;
    };
    // For a flags type, 7 prints as ReadWrite (3) plus Execute (4), in ascending order, not as
    // Read, Write, Execute. In 12, Execute covers 4 but 8 matches no member, so the number is
    // printed. The width of X follows the underlying kind, eight digits for Int32 and two for
    // Byte, and a lowercase x still gives uppercase digits.
    const Case cases[] = {
        {w, 2, u"", u"Tuesday"},
        {w, 2, u"G", u"Tuesday"},
        {w, 9, u"G", u"9"},
        {w, -1, u"g", u"Unknown"},
        {w, 2, u"D", u"2"},
        {w, -1, u"d", u"-1"},
        {w, 10, u"X", u"0000000A"},
        {w, -1, u"x", u"FFFFFFFF"},
        {w, 3, u"F", u"Wednesday"},
        {w, 0, u"F", u"None"},
        {a, 3, u"", u"ReadWrite"},
        {a, 5, u"", u"Read, Execute"},
        {a, 7, u"G", u"ReadWrite, Execute"},
        {a, 0, u"", u"None"},
        {a, 8, u"", u"8"},
        {a, 12, u"", u"12"},  // leftover bits print the whole value as a number
        {a, 6, u"X", u"06"},
        {a, 6, u"D", u"6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.ToString(c.value, c.format), c.expected) << c.value;
    }
    // Caught by hand because the exact message matters; FAIL is reached only when nothing is
    // thrown.
    try {
        w.ToString(1, u"Q");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
    EXPECT_THROW(w.ToString(1, u"GG"), FormatError);
    const EnumInfo noZero(u"Tests.Enums.NoZero", IntKind::Int32, true, {{u"A", 1}});
    // With no member for zero, the result is the digit and not an empty list of names.
    EXPECT_EQ(noZero.ToString(0), u"0");
}

TEST(EnumInfo, ParseTable) {
    const EnumInfo& w = Weekday();
    const EnumInfo& a = Access();
    struct Case {
        const EnumInfo& type;
        const char16_t* text;
        bool ignoreCase;
        int64_t expected;
    };
    // A comma list is combined with OR even for an enum that is not flags: Monday, Tuesday is 1 |
    // 2 = 3. Blanks around the names are ignored, and a number is accepted without matching a
    // member.
    const Case ok[] = {
        {w, u"Monday", false, 1},
        {w, u"  Tuesday ", false, 2},
        {w, u"monday", true, 1},
        {w, u"WEDNESDAY", true, 3},
        {w, u"2", false, 2},
        {w, u"42", false, 42},  // numbers need not be defined
        {w, u"-1", false, -1},
        {w, u"+7", false, 7},
        {w, u"Monday, Tuesday", false, 3},
        {a, u"Read, Write", false, 3},
        {a, u"Read,Execute", false, 5},
        {a, u"read , execute", true, 5},
        {a, u"255", false, 255},
    };
    for (const auto& c : ok) {
        std::u16string_view text = c.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(c.type.Parse(text, c.ignoreCase), c.expected);
        // No row expects -99, so a TryParse that returned true without writing the result would be
        // noticed.
        int64_t v = -99;
        EXPECT_TRUE(c.type.TryParse(text, v, c.ignoreCase));
        EXPECT_EQ(v, c.expected);
    }

    // Returns the message of an ArgumentError, or a marker text when nothing is thrown. An error
    // of another type passes through and fails the test.
    auto argumentText = [](auto fn) {
        try {
            fn();
        } catch (const ArgumentError& e) {
            return std::string(e.what());
        }
        return std::string("no argument error");
    };
    // The message quotes the input after trimming, as ' Friday ' shows, and a bad list is quoted
    // whole instead of naming the faulty part. Blank input has a message of its own.
    EXPECT_EQ(argumentText([&] { w.Parse(u"monday"); }), "Requested value 'monday' was not found.");
    EXPECT_EQ(argumentText([&] { w.Parse(u" Friday "); }), "Requested value 'Friday' was not found.");
    EXPECT_EQ(argumentText([&] { w.Parse(u"Monday,,Tuesday"); }), "Requested value 'Monday,,Tuesday' was not found.");
    EXPECT_EQ(argumentText([&] { w.Parse(u"2x"); }), "Requested value '2x' was not found.");
    EXPECT_EQ(argumentText([&] { w.Parse(u"   "); }), "Must specify valid information for parsing in the string.");
    EXPECT_EQ(argumentText([&] { w.Parse(u""); }), "Must specify valid information for parsing in the string.");
    try {
        // One above the Byte maximum of 255. A number out of range is reported as an overflow, not
        // as an unknown name.
        a.Parse(u"256");
        FAIL();
    } catch (const OverflowError& e) {
        EXPECT_STREQ(e.what(), "Value was either too large or too small for an unsigned byte.");
    }
    const char16_t* failures[] = {u"", u"Friday", u"monday", u"99999999999", u"Monday,"};
    for (const char16_t* f : failures) {
        // Starts at 5 to prove that a failed TryParse resets the result to 0. The out-of-range
        // number also returns false here instead of throwing.
        int64_t v = 5;
        EXPECT_FALSE(w.TryParse(f, v));
        EXPECT_EQ(v, 0);
    }
}

TEST(EnumInfo, IgnoreCaseFoldsBeyondAscii) {
    const EnumInfo greek(u"Tests.Enums.Greek", IntKind::Int32, false, {{u"\u0391\u03bb\u03c6\u03b1", 1}});
    // The input flips the case of all four letters, so a match needs case folding for Greek and
    // not just for A to Z.
    EXPECT_EQ(greek.Parse(u"\u03b1\u039b\u03a6\u0391", true), 1);
    EXPECT_THROW(greek.Parse(u"\u03b1\u039b\u03a6\u0391"), ArgumentError);
}

TEST(EnumInfo, RegistryFindsRegisteredTypes) {
    const EnumInfo& w = Weekday();
    // Compares addresses: a lookup must return the registered entry itself, not an equal copy.
    EXPECT_EQ(EnumRegistry::Find(u"Tests.Enums.Weekday"), &w);
    EXPECT_EQ(EnumRegistry::Find(u"Tests.Enums.Missing"), nullptr);
    try {
        EnumRegistry::Get(u"Tests.Enums.Missing");
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Type provided must be an Enum.");
        EXPECT_EQ(e.paramName(), "enumType");
    }
    // An image registering again gets the same entry; a different shape is refused.
    const size_t before = EnumRegistry::Count();
    // The members come in a different order from the first registration, yet it is the same shape,
    // since order in the list does not count.
    EXPECT_EQ(
        &EnumRegistry::Register(u"Tests.Enums.Weekday", IntKind::Int32, false,
                                {{u"None", 0}, {u"Monday", 1}, {u"Tuesday", 2}, {u"Wednesday", 3}, {u"Unknown", -1}}),
        &w);
    EXPECT_EQ(EnumRegistry::Count(), before);
    EXPECT_THROW(EnumRegistry::Register(u"Tests.Enums.Weekday", IntKind::Int32, false, {{u"None", 0}}), ArgumentError);
}

TEST(EnumInfo, ValuesAreCutToTheUnderlyingWidth) {
    const EnumInfo small(u"Tests.Enums.Small", IntKind::SByte, false, {{u"Low", -128}, {u"High", 127}});
    EXPECT_EQ(small.ToString(-128), u"Low");
    EXPECT_EQ(small.ToString(0x80), u"Low");  // 0x80 is -128 for a signed byte
    EXPECT_EQ(small.ToString(-128, u"X"), u"80");
    // 0x17F keeps its low eight bits, 0x7F, which is 127.
    EXPECT_EQ(small.Normalize(0x17F), 127);
    // Parsing does not wrap as formatting does: 0x80 prints as Low, but the text 128 is above the
    // signed byte maximum and is refused.
    EXPECT_THROW(small.Parse(u"128"), OverflowError);
}

}  // namespace
