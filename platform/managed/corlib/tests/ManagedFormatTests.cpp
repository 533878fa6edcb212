/*
 * Checks formatting and parsing on managed objects: values are boxed, passed to a formatting,
 * parsing or enumeration call, and the managed string that comes back is compared as UTF-8. The
 * two test enumerations are bound to managed classes by a one-time setup inside TestClasses, which
 * a test has to call before it uses those classes. Failure cases go through Raised, which turns a
 * managed exception into one "class: message" string, so type and text are checked together.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace {

using namespace managed;
using namespace managed::corlib;

// Has no EnumRegistry entry of its own in the setup below, unlike Slots, so IsFlags is expected to
// be false for it.
enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2 };
MORVA_ENUM("CorlibTests", Rarity, Common, Rare, Epic)
enum class Slots : uint8_t { None = 0, Head = 1, Body = 2, Feet = 4 };
// The nonzero values are distinct bits, so a combination stays readable as names: Head (1) and
// Feet (4) give 5, which prints as "Head, Feet".
MORVA_ENUM("CorlibTests", Slots, None, Head, Body, Feet)

struct Classes {
    Class* rarity;
    Class* slots;
};

// The function-local static runs the setup once, on the first call from whichever test comes
// first; later calls only return the stored class pointers.
const Classes& TestClasses() {
    static const Classes classes = [] {
        Image* image = CreateImage("CorlibFormatTests.dll");
        // Both enumerations are registered with the image before ClassOf asks for their classes on
        // the next line.
        ClassList<Rarity, Slots>::Register(image);
        Classes c{ClassOf<Rarity>(), ClassOf<Slots>()};
        // Flags come from the table registered under the class's name.
        EnumRegistry::Register(u"CorlibTests.Slots", IntKind::Byte, true,
                               {{u"None", 0}, {u"Head", 1}, {u"Body", 2}, {u"Feet", 4}});
        // Part of the same one-time setup, which is why the number tests call TestClasses and
        // ignore what it returns.
        RegisterNumberFormatting();
        return c;
    }();
    return classes;
}

// A null string becomes "<null>", so a wrong result shows up as a failed comparison and not as a
// null dereference.
std::string Text(System::String* s) { return s ? s->ToUTF8() : std::string("<null>"); }

// The managed exception a call raises: its class name and message.
template <class Fn>
std::string Raised(Fn&& fn) {
    try {
        fn();
    } catch (const ManagedException& e) {
        System::Exception* ex = e.Get();
        return ex->GetClass()->GetFullName() + ": " + Text(ex->get_Message());
    }
    // Reached when fn returns normally; the text matches no expected message, so a missing
    // exception fails the comparison readably.
    return "nothing raised";
}

TEST(ManagedFormat, BoxedNumbersPrintAsTheManagedRuntime) {
    TestClasses();
    EXPECT_EQ(Text(Box(2.0)->ToString()), "2");
    // 1E+21 needs more than the 15 significant digits of the default form, so it prints with an
    // exponent.
    EXPECT_EQ(Text(Box(1e21)->ToString()), "1E+21");
    EXPECT_EQ(Text(Box(-0.0)->ToString()), "0");
    EXPECT_EQ(Text(Box(0.1f)->ToString()), "0.1");
    EXPECT_EQ(Text(Box(int32_t{-42})->ToString()), "-42");
}

TEST(ManagedFormat, StringFormatOverBoxedArguments) {
    const Classes& c = TestClasses();
    const Rarity epic = Rarity::Epic;
    const Slots feet = Slots::Feet;
    System::Object* args[] = {Box(1.25), System::String::New("gold"), Box(int32_t{255}),
                              nullptr,   Box(c.rarity, &epic),        Box(c.slots, &feet)};
    // Item by item: F1 rounds 1.25 half away from zero to 1.3, -5 pads "gold" on the right to five
    // characters, X4 gives 00FF, the null argument prints as nothing, and D turns Epic into its
    // number 2 where the plain item prints its name.
    System::String* s = StringFormat(System::String::New("{0:F1} {1,-5}|{2:X4}|{3}|{4}|{4:D}|{5}"), args);
    EXPECT_EQ(Text(s), "1.3 gold |00FF||Epic|2|Feet");
    EXPECT_EQ(Text(FormatString(u"{0:#,0} / {1}", 1234567, System::String::New("x"))), "1,234,567 / x");
    EXPECT_EQ(Text(ObjectToString(Box(0.5), System::String::New("P0"))), "50 %");
}

TEST(ManagedFormat, FailuresRaiseTheManagedExceptions) {
    TestClasses();
    System::Object* args[] = {Box(1)};
    EXPECT_EQ(Raised([&] { StringFormat(nullptr, args); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: format");
    EXPECT_EQ(Raised([&] { StringFormat(System::String::New("{0"), args); }),
              "System.FormatException: Input string was not in a correct format.");
    // One argument makes 0 the only valid index, so {1} is well formed but out of range and gets a
    // different message from the unclosed brace above.
    EXPECT_EQ(Raised([&] { StringFormat(System::String::New("{1}"), args); }),
              "System.FormatException: Index (zero based) must be greater than or equal to zero and less than the "
              "size of the argument list.");
    EXPECT_EQ(Raised([&] { ParseInt32(static_cast<System::String*>(nullptr)); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: String");
    EXPECT_EQ(Raised([&] { ParseInt32(System::String::New("12x")); }),
              "System.FormatException: Input string was not in a correct format.");
    // 3000000000 is valid digits but exceeds 2147483647, so it must raise an overflow and not a
    // format error.
    EXPECT_EQ(Raised([&] { ParseInt32(System::String::New("3000000000")); }),
              "System.OverflowException: Value was either too large or too small for an Int32.");
    EXPECT_EQ(ParseInt32(System::String::New(" 17 ")), 17);
    EXPECT_EQ(ParseDouble(System::String::New("1,234.5")), 1234.5);
    // Starts at a nonzero value so that the check for 0 proves the failed parse wrote to the
    // output.
    int32_t v = 5;
    EXPECT_FALSE(TryParseInt32(static_cast<System::String*>(nullptr), v));
    EXPECT_EQ(v, 0);
}

TEST(ManagedFormat, EnumerationsOfManagedClasses) {
    const Classes& c = TestClasses();
    EXPECT_FALSE(EnumInfoOf(c.rarity).IsFlags());
    EXPECT_TRUE(EnumInfoOf(c.slots).IsFlags());
    EXPECT_EQ(EnumInfoOf(c.rarity).ToString(1), u"Rare");
    // The final true makes the match ignore case; "head, feet" combines 1 and 4 into 5.
    System::Object* parsed = EnumParse(c.slots, System::String::New("head, feet"), true);
    EXPECT_EQ(parsed->GetClass(), c.slots);
    EXPECT_EQ(EnumValueOf(parsed), 5);
    std::u16string text;
    AppendObject(text, parsed, {});
    EXPECT_EQ(text, u"Head, Feet");
    EXPECT_EQ(Raised([&] { EnumParse(c.rarity, System::String::New("Legend")); }),
              "System.ArgumentException: Requested value 'Legend' was not found.");
    EXPECT_EQ(Raised([&] { EnumParse(c.rarity, nullptr); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: value");
    EXPECT_EQ(Raised([&] { EnumInfoOf(ClassOf<int32_t>()); }),
              "System.ArgumentException: Type provided must be an Enum.\nParameter name: enumType");
    System::Object* result = nullptr;
    // Numeric text is accepted as well as names: "2" yields the value of Epic.
    EXPECT_TRUE(EnumTryParse(c.rarity, System::String::New("2"), false, result));
    EXPECT_EQ(EnumValueOf(result), 2);
    // result still holds the box from the successful call, so the null check after this proves
    // that a failed parse clears it.
    EXPECT_FALSE(EnumTryParse(c.rarity, System::String::New("Nope"), false, result));
    EXPECT_EQ(result, nullptr);
}

// A boxed enumeration's ToString goes through the enumeration table: flag names for flags,
// the member name otherwise, the number for a value with no name.
TEST(ManagedFormat, BoxedEnumerationsPrintThroughTheTable) {
    const Classes& c = TestClasses();
    EXPECT_EQ(Text(EnumParse(c.slots, System::String::New("Head, Feet"))->ToString()), "Head, Feet");
    EXPECT_EQ(Text(EnumParse(c.rarity, System::String::New("Epic"))->ToString()), "Epic");
    // 7 has no member name, yet it parses as a number and prints back as its digits.
    EXPECT_EQ(Text(EnumParse(c.rarity, System::String::New("7"))->ToString()), "7");
}

// Class-library failures that escape into a runtime boundary arrive as their managed class.
TEST(ManagedFormat, ClassLibraryFailuresCrossBoundariesAsManagedExceptions) {
    System::Exception* ex = nullptr;
    try {
        throw FormatError("Input string was not in a correct format.");
    } catch (...) {
        // Must run inside the handler, because only there is the thrown FormatError still the
        // current exception.
        ex = CurrentExceptionToManaged();
    }
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->GetClass()->GetFullName(), "System.FormatException");
}

}  // namespace
