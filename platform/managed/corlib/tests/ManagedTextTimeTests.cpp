/*
 * Checks the text, encoding, GUID, regex and date helpers that take and return managed strings and
 * arrays. One test drives each failure through TextTimeRaised, which reports the managed class and
 * message that the native error was turned into. The other passes good input through the helpers
 * and compares results, partly as round trips such as bytes to Base64 and back. Registration of
 * the text and time classes comes first in the failure test, and repeating it is expected to be
 * harmless.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Guid.h"
#include "platform/managed/corlib/ManagedTextTime.h"

using namespace managed::corlib;

namespace {

// Runs fn, which must raise a managed exception; returns "Class: message".
template <class F>
std::string TextTimeRaised(F&& fn) {
    try {
        fn();
    } catch (const managed::ManagedException& e) {
        return e.Get()->GetClass()->GetFullName() + ": " + e.Get()->get_Message()->ToUTF8();
    }
    // Returned when fn raises nothing; it matches none of the expected texts, so the calling check
    // fails.
    return "nothing raised";
}

// Takes UTF-8, which is why non-ASCII characters in the tests are spelled out as byte escapes.
System::String* TextTimeString(const char* utf8) { return System::String::New(utf8); }

}  // namespace

TEST(ManagedTextTime, FailuresBecomeTheirManagedExceptions) {
    RegisterTextAndTimeClasses();
    RegisterTextAndTimeClasses();  // a second call changes nothing
    // rfind with position 0 can only match at the start, so a result of 0 means the text begins
    // with this prefix; the rest of the message is left unchecked.
    EXPECT_EQ(TextTimeRaised([] {
                  Managed::FromBase64String(TextTimeString("abc"));
              }).rfind("System.FormatException: The input is not", 0),
              0u);
    EXPECT_EQ(TextTimeRaised([] { Managed::FromBase64String(nullptr); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: s");
    // 40000 characters exceed the 32766 limit stated in the message, so the length alone causes
    // the failure.
    EXPECT_EQ(TextTimeRaised([] { Managed::EscapeDataString(System::String::NewUtf16(std::u16string(40000, u'a'))); }),
              "System.UriFormatException: Uri is longer than the maximum 32766 characters.");
    EXPECT_EQ(TextTimeRaised([] { Managed::ParseDateTime(TextTimeString("no date")); }),
              "System.FormatException: String 'no date' was not recognized as a valid DateTime.");
    // The text has a valid shape but 25 is beyond the 0 to 23 range for hours, hence an overflow
    // and not a format error.
    EXPECT_EQ(TextTimeRaised([] {
                  Managed::ParseTimeSpan(TextTimeString("25:00:00"));
              }).rfind("System.OverflowException: ", 0),
              0u);
    EXPECT_EQ(TextTimeRaised([] {
                  Managed::RegexIsMatch(TextTimeString("x"), TextTimeString("("));
              }).rfind("System.ArgumentException: Invalid pattern", 0),
              0u);
    // The DateTime constructor throws a native error for 30 February; CallManaged is what turns it
    // into the managed exception that TextTimeRaised can catch.
    EXPECT_EQ(
        TextTimeRaised([] { CallManaged([] { return DateTime(2015, 2, 30); }); }),
        "System.ArgumentOutOfRangeException: Year, Month, and Day parameters describe an un-representable DateTime.");
    EXPECT_EQ(TextTimeRaised([] {
                  ThrowManaged(TimeZoneNotFoundError("The time zone ID 'X' was not found on the local computer."));
              }),
              "System.TimeZoneNotFoundException: The time zone ID 'X' was not found on the local computer.");
    // A managed handler sees UriFormatException as a FormatException.
    System::Exception* uri = ToManagedException(UriFormatError("bad"));
    EXPECT_TRUE(uri->GetClass()->IsSubclassOf(managed::ClassOf<System::FormatException>()));
}

TEST(ManagedTextTime, HelpersTakeAndGiveManagedValues) {
    // Two characters become three bytes, 68 C3 A9, because the accented letter takes two in UTF-8;
    // those 24 bits make exactly four Base64 characters, "aMOp", with no padding.
    auto* bytes = Managed::GetBytes(Encoding::UTF8(), TextTimeString("h\xC3\xA9"));
    // ASSERT stops the test on a wrong length, so the index below stays inside the array.
    ASSERT_EQ(bytes->Length(), 3);
    EXPECT_EQ((*bytes)[1], 0xC3);
    EXPECT_EQ(Managed::ToBase64String(bytes)->ToUTF8(), "aMOp");
    EXPECT_EQ(Managed::GetString(Encoding::UTF8(), Managed::FromBase64String(TextTimeString("aMOp")))->ToUTF8(),
              "h\xC3\xA9");
    EXPECT_EQ(Managed::FromBase64String(TextTimeString(""))->Length(), 0);
    EXPECT_EQ(Managed::EscapeDataString(TextTimeString("a b&c"))->ToUTF8(), "a%20b%26c");
    // The plus sign is kept and not read as a space, while the three escapes E3 81 82 are joined
    // into a single character.
    EXPECT_EQ(Managed::UnescapeDataString(TextTimeString("%41+%E3%81%82"))->ToUTF8(), "A+\xE3\x81\x82");
    // "N" gives the 32 hex digits alone; a null format falls back to the hyphenated form, whose
    // four hyphens make 36.
    EXPECT_EQ(Managed::NewGuidString(TextTimeString("N"))->Length(), 32);
    EXPECT_EQ(Managed::NewGuidString(nullptr)->Length(), 36);
    // System.Guid is a value type of the core library; a boxed one prints in the "D" form.
    const Guid guid = Guid::Parse(u"00112233-4455-6677-8899-aabbccddeeff");
    System::Object* boxed = managed::Box(guid);
    EXPECT_EQ(boxed->GetClass(), managed::FindClassAnywhere("System", "Guid"));
    EXPECT_EQ(boxed->ToString()->ToUTF8(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Managed::ToUpperInvariant(TextTimeString("friend"))->ToUTF8(), "FRIEND");
    EXPECT_EQ(Managed::CompareOrdinalIgnoreCase(TextTimeString("None"), TextTimeString("NONE")), 0);
    // Null is accepted and sorts before the empty string.
    EXPECT_LT(Managed::CompareOrdinalIgnoreCase(nullptr, TextTimeString("")), 0);
    // The pattern matches a slash and one digit, so "/3" is replaced as a whole and the leading 0
    // stays.
    EXPECT_EQ(Managed::RegexReplace(TextTimeString("0/3"), TextTimeString("/\\d"), TextTimeString("/1"))->ToUTF8(),
              "0/1");
    EXPECT_EQ(Managed::ToString(DateTime(2015, 7, 1, 15, 4, 5), TextTimeString("yyyy-MM-dd HH:mm:ss"))->ToUTF8(),
              "2015-07-01 15:04:05");
    EXPECT_EQ(Managed::ToString(TimeSpan(5, 0, 0), nullptr)->ToUTF8(), "05:00:00");
    EXPECT_EQ(Managed::ParseExactDateTime(TextTimeString("2015-07-01 15:04:05"), TextTimeString("yyyy-MM-dd HH:mm:ss"),
                                          NoCurrentDateDefault),
              DateTime(2015, 7, 1, 15, 4, 5));
    // EqualsExact compares the offset too, so the same instant written with another offset would
    // not pass.
    EXPECT_TRUE(Managed::ParseDateTimeOffset(TextTimeString("2015-07-01 15:00:00+09:00"))
                    .EqualsExact(DateTimeOffset(2015, 7, 1, 15, 0, 0, TimeSpan(9, 0, 0))));
}
