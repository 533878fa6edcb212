/*
 * Exercises the regular expression engine on UTF-16 text: matching, captures, replacement,
 * splitting, escaping and rejection of bad patterns. A pattern is compiled by the Regex
 * constructor, which raises ArgumentError when it is malformed, and the object can then be used
 * for many inputs. The later tests pin the engine's limits on nesting depth, repetition and
 * matching work, where it has to end with an exception instead of a crash or an endless run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Regex.h"

using namespace managed::corlib;

namespace {
// Results are converted to UTF-8 so that they can be compared with plain literals and printed
// readably on failure.
std::string RegexU8(const std::u16string& s) { return Utf::ToUtf8(s); }
}  // namespace

TEST(Regex, MarkupSpansAndLoneTags) {
    // Spans "[tag]body[-]" and lone tags "[tag]" with Unicode word characters in the names.
    Regex span(u"\\[(\\w+)\\]([^\\[\\]]+)\\[\\-\\]");
    Regex lone(u"\\[(\\w+)\\]");
    auto spans = span.Matches(u"A[red]hot\nline[-]B[p]C[blue]x[-][名前_1]y[-]");
    // The matches are "[red]hot\nline[-]", "[blue]x[-]" and the one with the Japanese name. Group
    // 0 is the whole match, so the captures start at groups[1].
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].index, 1);
    EXPECT_EQ(RegexU8(spans[0].groups[1].value), "red");
    EXPECT_EQ(RegexU8(spans[0].groups[2].value), "hot\nline");
    // "[p]" has no closing "[-]" before the next "[", so it is not a span.
    EXPECT_EQ(RegexU8(spans[1].value), "[blue]x[-]");
    EXPECT_EQ(RegexU8(spans[2].groups[1].value), "名前_1");
    EXPECT_FALSE(span.IsMatch(u"[red][-]"));    // the body needs a character
    EXPECT_FALSE(span.IsMatch(u"[re d]x[-]"));  // a space is not a word character
    // The body may not contain a bracket, so it ends at the "[" before "b", and what follows there
    // is not "[-]".
    EXPECT_FALSE(span.IsMatch(u"[red]a[b[-]"));
    auto tags = lone.Matches(u"a[p]b[-]c[x_y]");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(RegexU8(tags[0].groups[1].value), "p");
    // "[-]" is passed over because a hyphen is no word character, so the second tag is "[x_y]",
    // whose bracket is at index 9.
    EXPECT_EQ(tags[1].index, 9);
    // Combining marks (Mn) join words; other punctuation does not.
    EXPECT_TRUE(lone.IsMatch(u"[e\u0301]"));
    EXPECT_FALSE(lone.IsMatch(u"[a-b]"));
    EXPECT_FALSE(lone.IsMatch(u"[]"));
}

TEST(Regex, ReplacementOfTheFirstDigitAfterASlash) {
    Regex r(u"/\\d");
    EXPECT_EQ(RegexU8(r.Replace(u"0/3", u"/1")), "0/1");
    // Only one digit is consumed: in "2/15" the "/1" is replaced by itself and the 5 stays, while
    // "/7" becomes "/1".
    EXPECT_EQ(RegexU8(r.Replace(u"2/15 and 4/7", u"/1")), "2/15 and 4/1");
    EXPECT_EQ(RegexU8(r.Replace(u"no digits /x", u"/1")), "no digits /x");
    // \d is any decimal digit, full-width ones included.
    EXPECT_EQ(RegexU8(r.Replace(u"0/\uFF13", u"/1")), "0/1");
}

TEST(Regex, NameChecksAndAlternation) {
    Regex name(u"[A-Z]{2}_\\d{4}");
    EXPECT_EQ(name.Matches(u"Enemy_AB_1234_body").size(), 1u);
    EXPECT_EQ(RegexU8(name.Match(u"Enemy_AB_1234_body").value), "AB_1234");
    EXPECT_EQ(name.Matches(u"AB_123").size(), 0u);
    EXPECT_EQ(name.Matches(u"AB_1234 CD_5678").size(), 2u);
    EXPECT_EQ(name.Matches(u"ab_1234").size(), 0u);

    Regex ids(u"TEB|NOQ");
    EXPECT_TRUE(ids.IsMatch(u"chara_TEB_01"));
    EXPECT_TRUE(ids.IsMatch(u"NOQ"));
    EXPECT_FALSE(ids.IsMatch(u"TE B"));

    Regex blank(u"[ \u3000\t]");
    // The newline stays because the class lists just the space, U+3000 and the tab.
    EXPECT_EQ(RegexU8(blank.Replace(u"a b\u3000c\td\ne", u"")), "abcd\ne");
    EXPECT_TRUE(blank.IsMatch(u"\u3000"));
}

// Several rows work as pairs: "$" accepts a position before a final newline while "\z" does not,
// and "." crosses a newline only with RegexSingleline. "(a|ab)(c|bcd)(d*)" needs the second
// alternative of group 2, since "c" cannot follow the first "a".
TEST(Regex, ConstructsTable) {
    struct Case {
        const char16_t* pattern;
        uint32_t options;
        const char16_t* input;
        const char* match;  // nullptr: no match
    } cases[] = {
        {u"a.c", 0, u"xabcx", "abc"},
        {u"a.c", 0, u"a\nc", nullptr},
        {u"a.c", RegexSingleline, u"a\nc", "a\nc"},
        {u"^ab", 0, u"cab", nullptr},
        {u"^ab$", 0, u"ab\n", "ab"},
        {u"^b", RegexMultiline, u"a\nb", "b"},
        {u"\\Aab\\z", 0, u"ab\n", nullptr},
        {u"a*?b", 0, u"aaab", "aaab"},
        {u"a+?", 0, u"aaa", "a"},
        {u"a{2,3}", 0, u"aaaa", "aaa"},
        {u"a{2,}", 0, u"aaaaa", "aaaaa"},
        {u"a{,2}", 0, u"a{,2}", "a{,2}"},  // not a quantifier: literal braces
        {u"(ab)+", 0, u"xababab", "ababab"},
        {u"(a|ab)(c|bcd)(d*)", 0, u"abcd", "abcd"},
        {u"(?:x|y)+z", 0, u"xyxz", "xyxz"},
        {u"\\bcat\\b", 0, u"concat cat", "cat"},
        {u"\\Bcat", 0, u"concat", "cat"},
        {u"(\\w)\\1", 0, u"abccd", "cc"},
        {u"[^a-c]+", 0, u"abcdefa", "def"},
        {u"[\\d\\s]+", 0, u"ab1 2c", "1 2"},
        {u"[a\\-z]+", 0, u"b-az", "-az"},
        {u"[]a]+", 0, u"]a]", "]a]"},
        {u"\\u3042+", 0, u"xああ", "ああ"},
        {u"\\x41", 0, u"A", "A"},
        {u"HELLO", RegexIgnoreCase, u"say hello", "hello"},
        {u"[a-z]+", RegexIgnoreCase, u"ABC", "ABC"},
        {u"\\W+", 0, u"ab, cd", ", "},
        {u"\\S+", 0, u"  xy ", "xy"},
        {u"\\D+", 0, u"12ab3", "ab"},
        {u"x(?=y)", 0, u"xz xy", "x"},
        {u"x(?!y)", 0, u"xy xz", "x"},
        {u"(?<year>\\d{4})-(?<m>\\d\\d)", 0, u"on 2015-07", "2015-07"},
        {u"(a*)*b", 0, u"aaab", "aaab"},
        {u"(a*)+$", 0, u"aaa", "aaa"},
        {u"", 0, u"abc", ""},
    };
    for (const auto& c : cases) {
        Regex r(c.pattern, c.options);
        RegexMatch m = r.Match(c.input);
        // An expected empty string means a successful match of length zero, as in the last row,
        // and must not be confused with nullptr for no match.
        EXPECT_EQ(m.success, c.match != nullptr) << RegexU8(c.pattern) << " on " << RegexU8(c.input);
        if (m.success && c.match) {
            EXPECT_EQ(RegexU8(m.value), c.match) << RegexU8(c.pattern);
        }
    }
    Regex named(u"(?<year>\\d{4})-(?<m>\\d\\d)");
    RegexMatch m = named.Match(u"on 2015-07");
    EXPECT_EQ(named.GroupNumberFromName(u"year"), 1);
    EXPECT_EQ(RegexU8(m.groups[named.GroupNumberFromName(u"m")].value), "07");
    // "$$" yields one dollar sign and "$&" the whole match, while "$9" names no group and is
    // therefore copied as it stands.
    EXPECT_EQ(RegexU8(named.Replace(u"2015-07", u"${m}/${year} $$ $& $9")), "07/2015 $ 2015-07 $9");
}

TEST(Regex, MatchesReplaceAndSplit) {
    Regex r(u"(\\d+)");
    EXPECT_EQ(RegexU8(r.Replace(u"a1b22c333", u"<$1>")), "a<1>b<22>c<333>");
    // The third argument limits the number of replacements, so the last run of digits remains.
    EXPECT_EQ(RegexU8(r.Replace(u"a1b22c333", u"#", 2)), "a#b#c333");
    EXPECT_EQ(RegexU8(r.Replace(u"a1b22", [](const RegexMatch& m) { return m.value + m.value; })), "a11b2222");
    auto parts = Regex(u",\\s*").Split(u"a, b,c");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(RegexU8(parts[2]), "c");
    // Empty matches advance one position at a time.
    EXPECT_EQ(Regex(u"x*").Matches(u"abc").size(), 4u);
    // "x*" matches emptily at positions 0, 1 and 2 of "ab", the end included, which gives three
    // dashes.
    EXPECT_EQ(RegexU8(Regex(u"x*").Replace(u"ab", u"-")), "-a-b-");
    // The closing bracket is not escaped, but the space is.
    EXPECT_EQ(RegexU8(Regex::Escape(u"a.b*c[d] e")), "a\\.b\\*c\\[d]\\ e");
    EXPECT_TRUE(Regex::IsMatch(u"a.b", Regex::Escape(u"a.b")));
    EXPECT_FALSE(Regex::IsMatch(u"axb", Regex::Escape(u"a.b")));
}

TEST(Regex, LongInputsDoNotExhaustTheStack) {
    // An engine that recursed once per character would run out of stack on this body. The second
    // check drops the closing "[-]", so the same length must also fail cleanly.
    std::u16string body(200000, u'x');
    Regex span(u"\\[(\\w+)\\]([^\\[\\]]+)\\[\\-\\]");
    RegexMatch m = span.Match(u"[text]" + body + u"[-]");
    ASSERT_TRUE(m.success);
    EXPECT_EQ(m.groups[2].length, 200000);
    EXPECT_FALSE(span.IsMatch(u"[text]" + body));
    // A repeated group nests a step per repetition: a modest input works, a huge one fails loudly.
    std::u16string pairs;
    for (int i = 0; i < 300; ++i) pairs += u"ab";
    EXPECT_EQ(Regex(u"(ab)+").Match(pairs).length, 600);
    // The 300 pairs are still there, so the group now has 100300 repetitions to nest.
    for (int i = 0; i < 100000; ++i) pairs += u"ab";
    EXPECT_THROW(Regex(u"(ab)+").Match(pairs), InvalidOperationError);
}

TEST(Regex, MalformedPatternsRaiseArgumentErrors) {
    for (const char16_t* bad :
         {u"(", u"a)", u"[abc", u"*a", u"a**", u"\\", u"a{3,2}", u"[z-a]", u"\\q", u"(?<>a)", u"\\2(a)", u"(?x)"}) {
        // The variable name is needed: "Regex(bad);" would declare a new variable called bad and
        // never compile the pattern.
        EXPECT_THROW(Regex r(bad), ArgumentError) << RegexU8(bad);
    }
}

// Deep nesting is refused while parsing, before it can exhaust the parser's stack; nesting within
// the limit still parses and matches.
TEST(Regex, GroupNestingIsBoundedInThePatternParser) {
    auto nested = [](int depth) {
        return std::u16string(size_t(depth), u'(') + u"a" + std::u16string(size_t(depth), u')');
    };
    EXPECT_TRUE(Regex(nested(1000)).IsMatch(u"a"));
    // The limit is exact: 1000 nested groups parse and 1001 do not.
    EXPECT_THROW(Regex r(nested(1001)), ArgumentError);
    EXPECT_THROW(Regex r(std::u16string(50000, u'(')), ArgumentError);
    EXPECT_THROW(Regex r(nested(50000)), ArgumentError);
}

// Exponential backtracking ends with the time-out failure instead of running for seconds; linear
// work on long inputs stays well inside the budget.
TEST(Regex, MatchingIsBoundedInStepsLikeAMatchTimeOut) {
    // With 40 letters and no final "b", "(a+)+" can divide the run in 2^39 ways, each of which a
    // plain backtracking search would try.
    for (const char16_t* pattern : {u"(a+)+b", u"(a|aa)+b", u"(a*)*b"}) {
        SCOPED_TRACE(RegexU8(pattern));
        Regex r(pattern);
        try {
            r.IsMatch(std::u16string(40, u'a'));
            ADD_FAILURE() << "no time-out";
        } catch (const RegexMatchTimeoutError& e) {
            EXPECT_NE(std::string(e.what()).find("time-out"), std::string::npos);
            EXPECT_EQ(e.kind(), CorlibErrorKind::InvalidOperation);
        }
        std::u16string shortText(12, u'a');
        shortText += u'b';  // appended: GCC 12 misreads the temporary of a concatenation as out of bounds
        // The same Regex object must still work after a time-out, so the exhausted budget may not
        // carry over to the next call.
        EXPECT_TRUE(r.IsMatch(shortText));
    }
    std::u16string text;
    for (int i = 0; i < 20000; ++i) text += u"word" + std::u16string(1, char16_t(u'0' + i % 10)) + u" ";
    // "\w+" first takes the digit too and has to give it back for "\d"; each of the 20000 words
    // then yields one match.
    EXPECT_EQ(Regex(u"\\w+\\d ").Matches(text).size(), 20000u);
    EXPECT_FALSE(Regex(u"\\d{3}z").IsMatch(text));
}
