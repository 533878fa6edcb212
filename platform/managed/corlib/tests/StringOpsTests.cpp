// String operations against the reference results, edge cases and failure texts; StringBuilder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "platform/managed/corlib/StringOps.h"
#include "testsupport/ManagedText.h"

using namespace managed;
using namespace managed::StringOps;
using System::String;

namespace {
// Makes a managed string from UTF-8 text; a null pointer stays null instead of becoming an empty
// string.
String* S(const char* utf8) { return utf8 ? String::New(utf8) : nullptr; }
using managedtest::U;
// Runs fn and turns the managed exception into "full type name: message", so type and text are
// checked by one comparison. If nothing is thrown the result is "(none)", which matches no
// expected failure.
std::string StringFailure(const std::function<void()>& fn) {
    System::Exception* ex = CatchManaged(fn);
    return ex ? ex->GetClass()->GetFullName() + ": " + ToUTF8(ex->get_Message()) : "(none)";
}
// The brackets make empty pieces visible: splitting "a,,b," gives "[a][][b][]". They also separate
// an array holding one empty string, "[]", from an array with no elements, "".
std::string Pieces(Array<String*>* a) {
    std::string out;
    for (String* s : *a) out += "[" + U(s) + "]";
    return out;
}

// Each row holds a function that is called only in the loop at the end, so the managed strings are
// created when the row runs and not while the table is being built.
TEST(StringOps, ResultsTable) {
    struct Case {
        const char* what;
        std::function<std::string()> call;
        std::string expected;
    };
    // With a count, the last piece keeps the unsplit rest as it is. For "a,,b,c" with removal and
    // a count of 2, "a" is taken and the rest after its comma is ",b,c", leading separator
    // included.
    const Case cases[] = {
        {"substring to end", [] { return U(Substring(S("hello"), 2)); }, "llo"},
        {"substring at end is empty", [] { return U(Substring(S("hello"), 5)); }, ""},
        {"substring with length", [] { return U(Substring(S("hello"), 1, 3)); }, "ell"},
        {"trim white space incl. ideographic", [] { return U(Trim(S(" \t\u3000a b\r\n"))); }, "a b"},
        {"trim chars", [] { return U(Trim(S("xxaxbxx"), u"x")); }, "axb"},
        {"trim start", [] { return U(TrimStart(S("  a  "))); }, "a  "},
        {"trim end chars", [] { return U(TrimEnd(S("1.500"), u"0")); }, "1.5"},
        {"trim all", [] { return U(Trim(S("   "))); }, ""},
        {"split keeps empties", [] { return Pieces(Split(S("a,,b,"), u",")); }, "[a][][b][]"},
        {"split removes empties",
         [] { return Pieces(Split(S(",a,,b,"), u",", StringSplitOptions::RemoveEmptyEntries)); }, "[a][b]"},
        {"split any of several chars", [] { return Pieces(Split(S("1-2/3"), u"-/")); }, "[1][2][3]"},
        {"split with count", [] { return Pieces(Split(S("a/b/c/d"), u"/", StringSplitOptions::None, 2)); },
         "[a][b/c/d]"},
        {"split count and removal",
         [] { return Pieces(Split(S("a,,b,c"), u",", StringSplitOptions::RemoveEmptyEntries, 2)); }, "[a][,b,c]"},
        {"split no separators: white space", [] { return Pieces(Split(S("a b\tc"), u"")); }, "[a][b][c]"},
        {"split empty text", [] { return Pieces(Split(S(""), u",")); }, "[]"},
        {"split empty text removing", [] { return Pieces(Split(S(""), u",", StringSplitOptions::RemoveEmptyEntries)); },
         ""},
        {"split by string keeps empties",
         [] {
             // The two adjacent separators enclose an empty piece, which None keeps.
             auto* seps = Array<String*>::New(1);
             seps->Get()[0] = S("_EFF_");
             return Pieces(Split(S("p_EFF__EFF_x"), seps, StringSplitOptions::None));
         },
         "[p][][x]"},
        {"split by strings, first listed wins",
         [] {
             // At "ab" both "ab" and "a" would match, and the earlier array entry decides. With
             // "a" listed first, the middle piece would be "by" instead of "y". The empty entry is
             // ignored and does not split between characters.
             auto* seps = Array<String*>::New(3);
             seps->Get()[0] = S("ab");
             seps->Get()[1] = S("");
             seps->Get()[2] = S("a");
             return Pieces(Split(S("xabyaz"), seps, StringSplitOptions::None));
         },
         "[x][y][z]"},
        {"replace string", [] { return U(Replace(S("a.b.c"), S("."), S("::"))); }, "a::b::c"},
        {"replace with null removes", [] { return U(Replace(S("a\\nb"), S("\\n"), nullptr)); }, "ab"},
        {"replace no overlap", [] { return U(Replace(S("aaa"), S("aa"), S("b"))); }, "ba"},
        {"replace char", [] { return U(Replace(S("a-b-c"), u'-', u'+')); }, "a+b+c"},
        {"pad left", [] { return U(PadLeft(S("7"), 3, u'0')); }, "007"},
        {"pad right", [] { return U(PadRight(S("ab"), 4)); }, "ab  "},
        {"pad shorter than text", [] { return U(PadLeft(S("abcd"), 2)); }, "abcd"},
        {"join with nulls",
         [] {
             // A null element counts as empty text but still gets its separators, hence the two
             // commas in a row. Concat, further down, leaves no trace of a null.
             return U(Join(S(", "), {S("a"), nullptr, S("c")}));
         },
         "a, , c"},
        {"join null separator",
         [] {
             // A null separator behaves like an empty one and raises no error.
             return U(Join(nullptr, {S("a"), S("b")}));
         },
         "ab"},
        {"join list",
         [] {
             auto* l = New<List<String*>>();
             l->Add(S("x"));
             l->Add(S("y"));
             return U(Join(S("/"), l));
         },
         "x/y"},
        {"join empty list", [] { return U(Join(S("/"), New<List<String*>>())); }, ""},
        {"concat skips null",
         [] {
             return U(Concat({S("a"), nullptr, S("b")}));
         },
         "ab"},
        {"concat objects",
         [] {
             // The boxed integer is written as its text, 5, and the null object adds nothing.
             return U(ConcatObjects({S("n="), Box(int32_t{5}), nullptr}));
         },
         "n=5"},
        {"upper invariant", [] { return U(ToUpperInvariant(S("straße ǆ ﬁ"))); }, "STRAßE Ǆ ﬁ"},
        {"lower invariant", [] { return U(ToLower(S("ABC ÀÉ ΣΑ Ж"))); }, "abc àé σα ж"},
        {"index of char from start", [] { return std::to_string(IndexOf(S("abcabc"), u'c', 3)); }, "5"},
        {"index of empty", [] { return std::to_string(IndexOf(S("abc"), S(""), 2)); }, "2"},
        {"index of ignoring case",
         [] { return std::to_string(IndexOf(S("Hello World"), S("WORLD"), 0, StringComparison::OrdinalIgnoreCase)); },
         "6"},
        {"index of any", [] { return std::to_string(IndexOfAny(S("a=b&c"), u"&=")); }, "1"},
        {"last index of", [] { return std::to_string(LastIndexOf(S("a/b/c"), S("/"))); }, "3"},
        {"last index of char", [] { return std::to_string(LastIndexOf(S("a/b/c"), u'a')); }, "0"},
        {"last index missing", [] { return std::to_string(LastIndexOf(S("abc"), S("abcd"))); }, "-1"},
        {"starts with", [] { return std::to_string(StartsWith(S("Stub/x"), S("Stub"))); }, "1"},
        {"starts with empty", [] { return std::to_string(StartsWith(S("x"), S(""))); }, "1"},
        {"ends with ignoring case",
         [] { return std::to_string(EndsWith(S("photo.PNG"), S(".png"), StringComparison::OrdinalIgnoreCase)); }, "1"},
        {"contains", [] { return std::to_string(Contains(S("bank VOX 1"), S("VOX"))); }, "1"},
        {"insert", [] { return U(Insert(S("ac"), 1, S("b"))); }, "abc"},
        {"remove rest", [] { return U(Remove(S("abcdef"), 3)); }, "abc"},
        {"remove count", [] { return U(Remove(S("abcdef"), 1, 2)); }, "adef"},
        {"null or white space",
         [] {
             // Four flags are written side by side and read as digits: null gives 1, blank text 1,
             // " x" 0 and the empty string 1, so the expected text is "1101".
             return std::to_string(IsNullOrWhiteSpace(nullptr)) + std::to_string(IsNullOrWhiteSpace(S(" \n"))) +
                    std::to_string(IsNullOrWhiteSpace(S(" x"))) + std::to_string(IsNullOrEmpty(S("")));
         },
         "1101"},
    };
    // The row's label is printed on failure, since the function itself cannot be shown.
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

TEST(StringOps, Comparison) {
    // Ordinal comparison goes by code unit, so "B" (66) precedes "a" (97). The next line shows the
    // default comparison giving the opposite kind of order for the same letters.
    EXPECT_LT(CompareOrdinal(S("B"), S("a")), 0);
    EXPECT_LT(Compare(S("a"), S("B")), 0) << "invariant order ignores case first";
    EXPECT_LT(Compare(S("a"), S("A")), 0) << "then lower case first";
    EXPECT_EQ(Compare(S("a"), S("A"), StringComparison::InvariantCultureIgnoreCase), 0);
    EXPECT_LT(Compare(S("ab"), S("abc")), 0);
    // Null is a valid operand here and sorts before every string, even the empty one; two nulls
    // are equal.
    EXPECT_LT(Compare(nullptr, S("")), 0);
    EXPECT_EQ(Compare(nullptr, nullptr), 0);
    EXPECT_GT(Compare(S(""), nullptr, StringComparison::Ordinal), 0);
    EXPECT_TRUE(Equals(S("Key"), S("kEY"), StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(Equals(S("Key"), S("kEY")));
    // Comparing with null yields false and does not throw, unlike StartsWith, which rejects a null
    // value in the table below.
    EXPECT_FALSE(Equals(S("a"), nullptr, StringComparison::OrdinalIgnoreCase));
}

TEST(StringOps, ReferenceFailures) {
    // Most rows share this type name; the rest of the expected text includes the line that names
    // the offending parameter.
    const char* range = "System.ArgumentOutOfRangeException: ";
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    // The bounds differ by method. Substring accepts a start equal to the length, so "abc" fails
    // only from 4 on, whereas Remove already fails at 3. A null receiver gives a
    // NullReferenceException, while a null argument gives an ArgumentNullException.
    const Case cases[] = {
        {[] { Substring(S("abc"), 4); },
         std::string(range).append("startIndex cannot be larger than length of string.\nParameter name: startIndex")},
        {[] { Substring(S("abc"), -1); },
         std::string(range).append("StartIndex cannot be less than zero.\nParameter name: startIndex")},
        {[] { Substring(S("abc"), 1, -1); },
         std::string(range).append("Length cannot be less than zero.\nParameter name: length")},
        {[] { Substring(S("abc"), 2, 2); },
         std::string(range).append(
             "Index and length must refer to a location within the string.\nParameter name: length")},
        {[] { Remove(S("abc"), 3); },
         std::string(range).append("startIndex must be less than length of string.\nParameter name: startIndex")},
        {[] { Remove(S("abc"), 1, 3); },
         std::string(range).append(
             "Index and count must refer to a location within the string.\nParameter name: count")},
        {[] { PadLeft(S("a"), -1); },
         std::string(range).append("Non-negative number required.\nParameter name: totalWidth")},
        {[] { IndexOf(S("abc"), u'a', 4); },
         std::string(range).append(
             "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: "
             "startIndex")},
        {[] { Split(S("a"), u",", StringSplitOptions::None, -1); },
         std::string(range).append("Count cannot be less than zero.\nParameter name: count")},
        {[] { Replace(S("abc"), S(""), S("x")); },
         "System.ArgumentException: String cannot be of zero length.\nParameter name: oldValue"},
        {[] { Replace(S("abc"), nullptr, S("x")); },
         "System.ArgumentNullException: Argument cannot be null.\nParameter name: oldValue"},
        {[] { StartsWith(S("abc"), nullptr); },
         "System.ArgumentNullException: Argument cannot be null.\nParameter name: value"},
        {[] { Join(S(","), static_cast<Array<String*>*>(nullptr)); },
         "System.ArgumentNullException: Argument cannot be null.\nParameter name: value"},
        {[] { Trim(nullptr); }, "System.NullReferenceException: Object reference not set to an instance of an object"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringFailure(c.call), c.expected);
    String* s = S("same");
    // Both arguments are String pointers, so the addresses are compared and not the text: when
    // there is nothing to cut, no new string may be created.
    EXPECT_EQ(Trim(s), s) << "unchanged text comes back as the same string";
    EXPECT_EQ(Substring(s, 0), s);
}

TEST(StringBuilderTest, BuildsEditsAndFails) {
    auto* sb = New<System::Text::StringBuilder>();
    // The letters repeat after 26, and the length check that follows confirms that no character
    // was lost while the buffer grew.
    for (int i = 0; i < 100; ++i) sb->Append(static_cast<char16_t>(u'a' + i % 26));  // grows several times
    EXPECT_EQ(sb->get_Length(), 100);
    sb->Clear();
    // Each Append returns the builder, which allows the chain. The Boolean is written as "True",
    // and the null object adds nothing.
    sb->Append(S("x="))
        ->Append(int32_t{-3})
        ->Append(u',')
        ->Append(1.5)
        ->Append(true)
        ->Append(static_cast<System::Object*>(nullptr));
    EXPECT_EQ(U(sb->ToString()), "x=-3,1.5True");
    // AppendLine without an argument adds a single "\n" and no carriage return, as the expected
    // text shows.
    sb->Insert(0, S("["))->Append(u']')->AppendLine();
    EXPECT_EQ(U(sb->ToString()), "[x=-3,1.5True]\n");
    // The calls run from left to right on the same buffer: Remove(1, 2) cuts "x=", then "True"
    // becomes "yes", then the comma becomes a semicolon.
    sb->Remove(1, 2)->Replace(S("True"), S("yes"))->Replace(u',', u';');
    EXPECT_EQ(U(sb->ToString()), "[-3;1.5yes]\n");
    // The format D3 pads 7 with zeros to "007". The result is added after the existing text,
    // newline included.
    sb->AppendFormat(S("{0}-{1:D3}"), {S("id"), Box(int32_t{7})});
    // The arguments are a start and a length, not a start and an end.
    EXPECT_EQ(U(sb->ToString(1, 2)), "-3");
    EXPECT_EQ(U(sb->ToString()), "[-3;1.5yes]\nid-007");
    // Shortening the length cuts the text to "[-3", and set_Chars then overwrites the first
    // character in place.
    sb->set_Length(3);
    sb->set_Chars(0, u'(');
    EXPECT_EQ(U(sb->ToString()), "(-3");
    // Two more characters bring the length to 5, so index 4 is the last valid one for the checks
    // below.
    sb->Append(u'z', 2);
    EXPECT_EQ(sb->get_Chars(4), u'z');

    // Index 5 equals the length, so it is the first position past the end for reading.
    EXPECT_EQ(StringFailure([&] { sb->get_Chars(5); }),
              "System.ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the "
              "size of the collection.\nParameter name: index");
    // The start is valid but only one character follows it, so a count of 2 reaches past the end.
    // The message names "index" here too.
    EXPECT_EQ(StringFailure([&] { sb->Remove(4, 2); }),
              "System.ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the "
              "size of the collection.\nParameter name: index");
    // Searching with rfind from position 0 can only match at the very start, so this checks the
    // exception type and leaves the message open.
    EXPECT_EQ(StringFailure([&] { sb->Insert(6, S("a")); }).rfind("System.ArgumentOutOfRangeException", 0), 0u);
    EXPECT_EQ(U(sb->ToString()), "(-3zz") << "failed edits change nothing";
    EXPECT_NE(ClassOf<System::Text::StringBuilder>(), nullptr);
}

TEST(StringOps, NormalizationForms) {
    // The texts are spelled as UTF-8 bytes because composed and decomposed forms look alike on
    // screen and an editor could silently change one into the other.
    const struct {
        const char* in;
        NormalizationForm form;
        const char* out;
    } cases[] = {
        // Full-width letters and digits to ASCII, half-width katakana (with its voicing mark) to full width.
        {"\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91", NormalizationForm::FormKC, "Ab1"},
        {"\xEF\xBD\xB6\xEF\xBE\x9E", NormalizationForm::FormKC, "\xE3\x82\xAC"},
        // A ligature opens up under the compatibility forms only.
        {"\xEF\xAC\x81", NormalizationForm::FormKC, "fi"},
        {"\xEF\xAC\x81", NormalizationForm::FormC, "\xEF\xAC\x81"},
        // e + combining acute: composed by C, kept apart by D.
        {"e\xCC\x81", NormalizationForm::FormC, "\xC3\xA9"},
        {"\xC3\xA9", NormalizationForm::FormD, "e\xCC\x81"},
        // A square unit word grows to several characters.
        {"\xE3\x8C\x80", NormalizationForm::FormKD, "\xE3\x82\xA2\xE3\x83\x8F\xE3\x82\x9A\xE3\x83\xBC\xE3\x83\x88"},
        {"", NormalizationForm::FormKC, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(Normalize(S(c.in), c.form)), c.out) << c.in;
        // The expected output is tested as well: text that has been normalized must count as
        // normal in the same form, so a second pass has nothing to do.
        EXPECT_TRUE(IsNormalized(S(c.out), c.form)) << c.out;
    }
    EXPECT_FALSE(IsNormalized(S("\xEF\xBC\xA1"), NormalizationForm::FormKC));
    // The literal is split in two because a hexadecimal escape takes in every hex digit that
    // follows, and "b" would become part of it. The string thus holds a high surrogate without its
    // partner, which Normalize has to refuse.
    String* lone = String::NewUtf16(
        u"a\xD800"
        u"b");
    EXPECT_EQ(StringFailure([&] { Normalize(lone, NormalizationForm::FormKC); }).rfind("System.ArgumentException", 0),
              0u);
    EXPECT_EQ(StringFailure([&] { Normalize(nullptr); }).rfind("System.NullReferenceException", 0), 0u);
    // The text is valid, so the form value 3 alone causes the failure. The prefix
    // "System.ArgumentException" does not match the null or out-of-range variants, whose names
    // differ after "Argument".
    EXPECT_EQ(StringFailure([&] { Normalize(S("a"), NormalizationForm(3)); }).rfind("System.ArgumentException", 0), 0u);
}
}  // namespace
