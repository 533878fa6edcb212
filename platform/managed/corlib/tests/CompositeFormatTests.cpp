/*
 * Exercises composite formatting, where numbered items in braces are replaced by arguments with
 * optional width and format. Format and FormatUtf8 return a new string, while AppendFormat extends
 * an existing one. The tests follow an item from brace parsing through the argument's own
 * formatting to padding. Echo and Stamp stand for the two ways a type can format itself: through
 * the IFormattable interface or through a ToString member that takes the format.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/EnumInfo.h"

using namespace managed::corlib;

namespace {

std::string Narrow(const std::u16string& s) {
    std::string r;
    // Characters outside ASCII become '?', which is enough here because the expected texts in the
    // table are plain ASCII.
    for (char16_t c : s) r += c < 128 ? static_cast<char>(c) : '?';
    return r;
}

// A stand-in for a date or a managed object: echoes the item's format so the test sees what the
// formatter handed over.
class Echo : public IFormattable {
  public:
    void AppendFormatted(std::u16string& out, std::u16string_view format) const override {
        out += u"<";
        out += format;
        out += u">";
    }
};

TEST(CompositeFormat, ItemsAlignmentAndEscapes) {
    Echo echo;
    struct Case {
        std::u16string got;
        const char* expected;
    };
    // All the calls run while this table is initialised. A width is a minimum: 12345 in a width of
    // 2 stays whole, a positive width pads on the left and a negative one on the right. Doubled
    // braces inside an item's format reach the argument as one, so Echo shows "a}b".
    const Case cases[] = {
        {Format(u"{0}", 42), "42"},
        {Format(u"{0} and {1}", u"a", 2.5), "a and 2.5"},
        {Format(u"{1}{0}{1}", 1, 2), "212"},
        {Format(u"[{0,5}]", 42), "[   42]"},
        {Format(u"[{0,-5}]", 42), "[42   ]"},
        {Format(u"[{0,2}]", 12345), "[12345]"},
        {Format(u"[{0,6:F1}]", 3.14159), "[   3.1]"},
        {Format(u"[{0 , -4 :D2}]", 7), "[07  ]"},
        {Format(u"{0:#,0}", 1234567), "1,234,567"},
        {Format(u"{0:N0}", 1234567.8), "1,234,568"},
        {Format(u"{0:D4}", 42), "0042"},
        {Format(u"{0:D2}:{1:D2}", 5, 7), "05:07"},
        {Format(u"{0:X8}", 255), "000000FF"},
        {Format(u"({0:F1}, {1:F1}, {2:F1})", 1.0f, 2.25f, -0.04f), "(1.0, 2.3, 0.0)"},
        {Format(u"{0:00\\ 000\\ 000}", 12345678), "12 345 678"},
        {Format(u"[FFFF00]{0:0}:{1:00}:{2:00}", 1, 2, 3), "[FFFF00]1:02:03"},
        {Format(u"{{0}}"), "{0}"},
        {Format(u"{{{0}}}", 5), "{5}"},
        {Format(u"}}{{"), "}{"},
        {Format(u"{0:0}}}", 5), "5}"},
        {Format(u"{0:a}}b}", echo), "<a}b>"},
        {Format(u"{0}", echo), "<>"},
        {Format(u"{0:}", echo), "<>"},
        {Format(u"{0:yyyy-MM-dd}", echo), "<yyyy-MM-dd>"},
        {Format(u"{0}|{1}|{2}", true, u'x', nullptr), "True|x|"},
        {Format(u"{0}", std::string("utf8")), "utf8"},
        {Format(u"{0}", int64_t{-9000000000}), "-9000000000"},
        {Format(u"{0}", uint8_t{200}), "200"},
        {Format(u"no items"), "no items"},
    };
    for (const auto& c : cases) EXPECT_EQ(Narrow(c.got), c.expected);
    // The expected literal is split before the 3 because a hex escape takes in every hex digit
    // that follows it.
    EXPECT_EQ(FormatUtf8("{0} \xC3\x97{1:0}", "gold", 3),
              "gold \xC3\x97"
              "3");
}

TEST(CompositeFormat, MalformedFormatsRaiseFormatError) {
    const char16_t* malformed[] = {u"{",    u"}",     u"{0",  u"{0,",  u"{0,}",  u"{0,-}", u"{a}", u"{-1}", u"{0:x{y}",
                                   u"{ 0}", u"{0 1}", u"a}b", u"{0,5", u"{0:F2", u"{0,x}", u"x{",  u"{}",   u"{0:{}"};
    // Two arguments are supplied to each text, so the failure comes from its syntax and not from a
    // missing argument.
    for (const char16_t* f : malformed) {
        std::u16string_view text = f;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        try {
            Format(text, 1, 2);
            // ADD_FAILURE records the miss and lets the loop go on to the remaining texts, where
            // FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
        }
    }
    try {
        // The syntax is valid, but two arguments allow only the indices 0 and 1. This error has
        // its own message.
        Format(u"{2}", 1, 2);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the "
                     "argument list.");
    }
    EXPECT_THROW(Format(u"{0:Q}", 1), FormatError);  // the argument's own refusal passes through
}

// A value type shaped like the date and time types: formats itself through ToString(format).
struct Stamp {
    int minutes;
    std::u16string ToString(std::u16string_view format) const {
        // Formats other than "m", including the empty one passed for a bare item, give hours and
        // minutes: 125 becomes 02:05.
        return format == u"m" ? Format(u"{0}m", minutes) : Format(u"{0:D2}:{1:D2}", minutes / 60, minutes % 60);
    }
};

TEST(CompositeFormat, ValueTypesFormatThroughTheirToString) {
    Stamp s{125};
    // Padding is applied after the type has formatted itself, so the five characters of 02:05 get
    // two leading spaces.
    EXPECT_EQ(Format(u"[{0}] [{0:m}] [{0,7}]", s), u"[02:05] [125m] [  02:05]");
}

TEST(CompositeFormat, DatesAndTimeSpansFormatThroughTheHook) {
    const DateTime when(2026, 3, 7, 9, 5, 0);
    EXPECT_EQ(Format(u"{0:yyyy-MM-dd HH:mm}|{1}", when, TimeSpan(1, 2, 3)), u"2026-03-07 09:05|01:02:03");
    EXPECT_THROW(Format(u"{0:%}", when), FormatError);
}

TEST(CompositeFormat, AppendKeepsWhatIsThere) {
    std::u16string out = u"x=";
    const FormatArg args[] = {FormatArg(1.5), FormatArg(u"!")};
    // The width of 4 covers only the item's own text, giving " 1.5"; the "x=" already in the
    // buffer does not count towards it.
    AppendFormat(out, u"{0,4}{1}", args);
    EXPECT_EQ(out, u"x= 1.5!");
}

TEST(CompositeFormat, EnumArgumentsUseTheirNames) {
    static const EnumInfo& colors =
        EnumRegistry::Register(u"Tests.Format.Color", IntKind::Int32, false, {{u"Red", 0}, {u"Green", 1}});
    // Value 1 prints its name, while the D format forces the number. Value 7 has no registered
    // name and falls back to its digits.
    EXPECT_EQ(Format(u"{0}/{1:D}/{2}", FormatArg(colors, 1), FormatArg(colors, 1), FormatArg(colors, 7)), u"Green/1/7");
    EXPECT_EQ(Format(u"{0,-6}|", FormatArg(colors, 0)), u"Red   |");
}

}  // namespace
