/*
 * Exercises enumerations whose values are objects held in static fields, looked up by number, name
 * or typed value. Tone, Pitch and Other carry 32-bit numbers, while Paint and Level carry a string
 * and a 64-bit value through EnumerationOf. Each fixture's SetUp registers its classes and fills
 * their fields once per process, so the tests share the same value objects and the lists that
 * lookups walk. A test that changes such a list has to put it back before it ends. Expected
 * failures run inside CatchManaged, which hands the thrown exception back for checking.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/lang/Enumeration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using managedtest::S;
using managedtest::U;

// Two values share a number, two share a name, two are flagged default; a null field, a field
// of another class and a private field are not values.
class Tone : public Enumeration {
    // The two names given here come back joined in the strict lookups' messages, as
    // "Tests.Sound.Tone".
    MORVA_CLASS("Tests.Sound", Tone, Enumeration)
  public:
    Tone(int32_t value, const char* name, bool isDefault = false) : Enumeration(value, S(name), isDefault) {}
    // Empty is bound but gets no object, and Stray gets one and is then cleared, so both are null
    // when the lookups read the fields.
    static managed::StaticRoot<Tone> Low, Middle, Alias, High, Echo, Empty, Stray, Hidden;
    static managed::StaticRoot<System::Object> Foreign;
    // Calls Values from inside the class, so a test can check that it is the very list All
    // returns.
    static managed::List<Tone*>* KeptValues() { return Values<Tone>(); }
};
managed::StaticRoot<Tone> Tone::Low, Tone::Middle, Tone::Alias, Tone::High, Tone::Echo, Tone::Empty, Tone::Stray,
    Tone::Hidden;
managed::StaticRoot<System::Object> Tone::Foreign;

// No default; derives from Tone, so Tone's fields are inherited, not its own.
class Pitch : public Tone {
    MORVA_CLASS("Tests.Sound", Pitch, Tone)
  public:
    // Passes no default flag, so Tone's constructor leaves it false and a missed Pitch lookup has
    // nothing to fall back on.
    Pitch(int32_t value, const char* name) : Tone(value, name) {}
    static managed::StaticRoot<Pitch> One;
};
managed::StaticRoot<Pitch> Pitch::One;

// Its one value shares the number 2 with Tone::Middle, which lets the tests tell equality (number
// and class) from ordering (number only). The same object also serves as the foreign one in
// Tone::Foreign.
class Other : public Enumeration {
    MORVA_CLASS("Tests.Sound", Other, Enumeration)
  public:
    Other(int32_t value, const char* name) : Enumeration(value, S(name)) {}
    static managed::StaticRoot<Other> Two;
};
managed::StaticRoot<Other> Other::Two;

// The order of these lines matches the order the tests expect from All, so moving a line can
// change which of two equal numbers or names is found first.
MORVA_BIND(Tone) {
    using namespace managed;
    MORVA_STATIC_FIELD(Low);
    MORVA_STATIC_FIELD(Middle);
    MORVA_STATIC_FIELD(Alias);
    // Bound as private although the C++ member is public. This attribute is what keeps number 9
    // out of the lookups.
    MORVA_STATIC_FIELD(Hidden, FieldAttr::Private);
    MORVA_STATIC_FIELD(High);
    MORVA_STATIC_FIELD(Echo);
    MORVA_STATIC_FIELD(Empty);
    MORVA_STATIC_FIELD(Stray);
    MORVA_STATIC_FIELD(Foreign);
}

MORVA_BIND(Pitch) { MORVA_STATIC_FIELD(One); }

MORVA_BIND(Other) { MORVA_STATIC_FIELD(Two); }

// SetUp calls this before each test, so the flag limits the work to the first call. A second run
// would put new objects in the fields while a list kept from an earlier lookup still held the old
// ones, and the pointer comparisons would fail.
void RegisterTestEnumerations() {
    static bool done = false;
    if (done) return;
    done = true;
    using namespace managed;
    Image* image = GetGameImage();
    managed::ClassList<Tone, Pitch, Other>::Register(image);
    Tone::Low = managed::New<Tone>(1, "Low");
    Tone::Middle = managed::New<Tone>(2, "Middle", true);
    // Same number as Low but declared later, so a lookup of 1 gives Low, and Alias is reached by
    // its name only.
    Tone::Alias = managed::New<Tone>(1, "Alias");
    Tone::Hidden = managed::New<Tone>(9, "Hidden");
    // The second value flagged default. Middle comes earlier, so lookups that miss still give
    // Middle.
    Tone::High = managed::New<Tone>(3, "High", true);
    // Named "High" like the value before it, so a lookup by that name stops at High, while number
    // 4 leads here.
    Tone::Echo = managed::New<Tone>(4, "High");
    Tone::Stray = managed::New<Tone>(5, "Stray");
    Tone::Stray = nullptr;  // a field holding null
    Pitch::One = managed::New<Pitch>(1, "One");
    Other::Two = managed::New<Other>(2, "Two");
    // The field is public and not null, so the class of the object it holds is what must exclude
    // it.
    Tone::Foreign = Other::Two.Get();  // an object of another class
}

class EnumerationTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestEnumerations(); }
};

// Reads the name of each entry, so the list must hold no null.
std::vector<std::string> Names(managed::List<Tone*>* list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Count(); ++i) names.push_back(U((*list)[i]->get_Name()));
    return names;
}

// Nine fields are bound. Hidden is private, Empty and Stray are null and Foreign holds an Other,
// which leaves five. The second "High" in the expected names is Echo.
TEST_F(EnumerationTest, ValuesAreTheClassesOwnPublicFieldsInDeclarationOrder) {
    EXPECT_EQ(Names(Enumeration::All<Tone>()), (std::vector<std::string>{"Low", "Middle", "Alias", "High", "High"}));
    managed::List<Pitch*>* pitches = Enumeration::All<Pitch>();
    ASSERT_EQ(pitches->Count(), 1);  // inherited fields are not values of the derived class
    EXPECT_EQ((*pitches)[0], Pitch::One.Get());
}

TEST_F(EnumerationTest, LookupsTakeTheFirstDeclaredMatchAndFallBack) {
    EXPECT_EQ(Enumeration::FromValue<Tone>(1), Tone::Low.Get());
    EXPECT_EQ(Enumeration::FromName<Tone>(S("High")), Tone::High.Get());
    EXPECT_EQ(Enumeration::FromName<Tone>(S("Alias")), Tone::Alias.Get());
    EXPECT_EQ(Enumeration::FromValue<Tone>(7), Tone::Middle.Get());  // the first flagged default
    // A fallback passed by the caller wins over the flagged default: 7 matches nothing, and Echo
    // comes back instead of Middle.
    EXPECT_EQ(Enumeration::FromValue<Tone>(7, Tone::Echo.Get()), Tone::Echo.Get());
    EXPECT_EQ(Enumeration::FromName<Tone>(S("high")), Tone::Middle.Get());  // ordinal, case-sensitive
    EXPECT_EQ(Enumeration::FromName<Tone>(nullptr), Tone::Middle.Get());
    EXPECT_EQ(Enumeration::FromValue<Tone>(9), Tone::Middle.Get());  // a private field is no value
    // No value flagged default: lenient misses give null.
    EXPECT_EQ(Enumeration::FromValue<Pitch>(2), nullptr);
    // "Two" is a name in Other. Pitch knows just "One", so this misses.
    EXPECT_EQ(Enumeration::FromName<Pitch>(S("Two")), nullptr);
    EXPECT_EQ(Enumeration::FromValueStrictly<Tone>(4), Tone::Echo.Get());
    EXPECT_EQ(Enumeration::FromNameStrictly<Tone>(S("Middle")), Tone::Middle.Get());
}

// A strict lookup ignores flagged defaults: Tone has two of them, yet a miss throws. The message
// ends with the sought key, and a null name leaves nothing after "was ".
TEST_F(EnumerationTest, StrictLookupsFailWithTheClassAndTheSoughtKey) {
    struct Case {
        std::function<void()> lookup;
        const char* message;
    } cases[] = {
        {[] { Enumeration::FromValueStrictly<Tone>(7); }, "Failed to parse Tests.Sound.Tone. The value was 7"},
        {[] { Enumeration::FromValueStrictly<Tone>(-12); }, "Failed to parse Tests.Sound.Tone. The value was -12"},
        {[] { Enumeration::FromNameStrictly<Tone>(S("high")); }, "Failed to parse Tests.Sound.Tone. The name was high"},
        {[] { Enumeration::FromNameStrictly<Tone>(nullptr); }, "Failed to parse Tests.Sound.Tone. The name was "},
    };
    for (const Case& c : cases) {
        System::Exception* error = managed::CatchManaged(c.lookup);
        // Stops the test here when nothing was thrown, because the lines below dereference error.
        ASSERT_NE(error, nullptr) << c.message;
        // Compares the exact class, so an exception derived from ArgumentException would fail as
        // well.
        EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::ArgumentException>());
        EXPECT_EQ(U(error->get_Message()), c.message);
    }
}

TEST_F(EnumerationTest, EqualityByNumberAndClassOrderingByNumberOnly) {
    EXPECT_TRUE(Tone::Low->Equals(Tone::Alias.Get()));  // same number, different names
    EXPECT_EQ(Tone::Low->GetHashCode(), Tone::Alias->GetHashCode());
    EXPECT_FALSE(Tone::Middle->Equals(Other::Two.Get()));  // same number, other class
    // Both numbers are 2, so the comparison gives 0 although Equals has just said false. A zero
    // from CompareTo does not mean the values are equal.
    EXPECT_EQ(Tone::Middle->CompareTo(Other::Two.Get()), 0);
    EXPECT_FALSE(Tone::Low->Equals(Pitch::One.Get()));  // a derived class is another class
    EXPECT_EQ(Tone::Low->CompareTo(Tone::High.Get()), -1);
    EXPECT_EQ(Tone::High->CompareTo(Tone::Low.Get()), 1);
    // Null sorts before a value, and so does an object that is no enumeration, such as the string
    // on the next line.
    EXPECT_EQ(Tone::Low->CompareTo(nullptr), 1);
    EXPECT_EQ(Tone::Low->CompareTo(S("Low")), 1);
    EXPECT_FALSE(Tone::Low->Equals(nullptr));
    EXPECT_EQ(U(Tone::High->ToString()), "High");
    // The conversion gives the number and not the name. Null has no number to give, so converting
    // it throws.
    EXPECT_EQ(Enumeration::op_Implicit(Tone::Echo.Get()), 4);
    EXPECT_NE(managed::CatchManaged([] { Enumeration::op_Implicit(nullptr); }), nullptr);

    // IsAnyOf accepts null both as its first argument and inside the array. It matches as Equals
    // does and not by pointer: Low finds Alias because both are 1, while High, with 3, finds
    // nothing.
    auto* more = managed::Array<Enumeration*>::New(2);
    more->Get()[0] = nullptr;
    more->Get()[1] = Tone::Alias.Get();
    EXPECT_TRUE(Tone::Low->IsAnyOf(nullptr, more));
    EXPECT_FALSE(Tone::High->IsAnyOf(nullptr, more));
    EXPECT_FALSE(Tone::High->IsAnyOf(nullptr));
    EXPECT_TRUE(Tone::High->IsAnyOf(Tone::High.Get()));

    auto* list = managed::Array<Tone*>::New(2);
    list->Get()[0] = Tone::Low.Get();
    list->Get()[1] = Tone::High.Get();
    EXPECT_EQ(Names(Enumeration::Of<Tone>(Tone::Low.Get(), list)), (std::vector<std::string>{"Low", "High"}));
    // Of keeps a null first argument as an entry, giving a list of one null instead of an empty
    // list.
    managed::List<Tone*>* single = Enumeration::Of<Tone>(nullptr);
    ASSERT_EQ(single->Count(), 1);
    EXPECT_EQ((*single)[0], nullptr);
}

// All hands out the kept list itself: a change a caller makes to it is what later lookups see.
TEST_F(EnumerationTest, AllHandsOutTheKeptListThatLookupsWalk) {
    managed::List<Tone*>* first = Enumeration::All<Tone>();
    EXPECT_EQ(Enumeration::All<Tone>(), first);
    EXPECT_EQ(Tone::KeptValues(), first);
    // The steps below rely on this exact content: index 1 must be Middle, and the same index is
    // used to put it back.
    ASSERT_EQ(first->Count(), 5);
    Tone* middle = (*first)[1];
    // The list is now Low, Alias, High, Echo, and the intruder is added at its end.
    first->RemoveAt(1);
    auto* intruder = managed::New<Tone>(42, "Intruder");
    first->Add(intruder);
    EXPECT_EQ(Enumeration::FromValue<Tone>(42), intruder);
    EXPECT_EQ(Enumeration::FromName<Tone>(S("Intruder")), intruder);
    // With Middle gone, number 2 misses. High is still in the list and flagged default, yet null
    // comes back, so passing a null fallback differs from passing none.
    EXPECT_EQ(Enumeration::FromValue<Tone>(middle->get_Value(), static_cast<Tone*>(nullptr)), nullptr);
    // The intruder is the last of five entries, so this leaves Low, Alias, High, Echo, and
    // inserting Middle at 1 restores the declared order.
    first->RemoveAt(first->Count() - 1);
    first->Insert(1, middle);  // the kept list back as it was, for the tests after this one
    EXPECT_EQ(Enumeration::FromValue<Tone>(middle->get_Value()), middle);
}

TEST_F(EnumerationTest, ConcurrentFirstLookupsShareOneKeptList) {
    Enumeration::All<Other>();  // the application cache and its stores exist; Other's list does not matter
    constexpr int kThreads = 8;
    // A start line for the threads: each one attaches, counts itself in and spins until all eight
    // have arrived, so that their lookups overlap as much as possible.
    std::atomic<int> ready{0};
    // Both vectors get their full size before the threads start, and each thread writes only its
    // own element, so no lock is needed.
    std::vector<managed::List<Tone*>*> seen(kThreads, nullptr);
    std::vector<int> hits(kThreads, 0);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it. The rest is captured by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([&, t] {
                managed::ThreadAttachScope attach;
                ready.fetch_add(1);
                while (ready.load() < kThreads) {
                }
                seen[t] = Tone::KeptValues();
                // Each comparison adds 0 or 1, so the expected total of 200 means that not one
                // lookup missed High.
                for (int i = 0; i < 200; ++i) hits[t] += Enumeration::FromValue<Tone>(3) == Tone::High.Get();
            });
        }
        // The results may be read only after the joins, which also make the threads' writes
        // visible here.
        for (auto& thread : threads) thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
        EXPECT_EQ(hits[t], 200);
    }
}

}  // namespace
}  // namespace Pinwale

namespace Pinwale {
namespace {

// Values keyed by a string. Red and Crimson both hold "red", and Green is the flagged default.
class Paint : public EnumerationOf<System::String*> {
    MORVA_CLASS("Tests.Paint", Paint, EnumerationOf<System::String*>)
  public:
    // A null value is passed on as a null string instead of going through S, so that a test can
    // see what the base does with it.
    Paint(const char* value, const char* name, bool isDefault = false)
        : EnumerationOf(value ? S(value) : nullptr, S(name), isDefault) {}
    static managed::StaticRoot<Paint> Red, Green, Crimson;
};

MORVA_BIND(Paint) {
    MORVA_STATIC_FIELD(Red);
    MORVA_STATIC_FIELD(Green);
    MORVA_STATIC_FIELD(Crimson);
}
managed::StaticRoot<Paint> Paint::Red, Paint::Green, Paint::Crimson;

// Values keyed by 64 bits, with one number too large for an int32_t.
class Level : public EnumerationOf<int64_t> {
    MORVA_CLASS("Tests.Paint", Level, EnumerationOf<int64_t>)
  public:
    Level(int64_t value, const char* name) : EnumerationOf(value, S(name)) {}
    static managed::StaticRoot<Level> Low, High;
};

MORVA_BIND(Level) {
    MORVA_STATIC_FIELD(Low);
    MORVA_STATIC_FIELD(High);
}
managed::StaticRoot<Level> Level::Low, Level::High;

class TypedEnumerationTest : public ::testing::Test {
  protected:
    // The static flag limits registration and creation to the first test of this fixture, so later
    // tests see the same objects.
    void SetUp() override {
        static bool done = false;
        if (done) return;
        done = true;
        using namespace managed;
        managed::ClassList<Paint, Level>::Register(GetGameImage());
        Paint::Red = managed::New<Paint>("red", "Red");
        Paint::Green = managed::New<Paint>("green", "Green", true);
        Paint::Crimson = managed::New<Paint>("red", "Crimson");
        // The shift is done in 64 bits because 2^33 does not fit in an int. Despite its name, Low
        // holds the larger number, as High is just 7.
        Level::Low = managed::New<Level>(int64_t{1} << 33, "Low");
        Level::High = managed::New<Level>(7, "High");
    }
};

TEST_F(TypedEnumerationTest, LookupsByTypedValue) {
    using P = EnumerationOf<System::String*>;
    EXPECT_EQ(P::FromValue<Paint>(S("red")), Paint::Red.Get());  // the first declared of two
    EXPECT_EQ(P::FromValue<Paint>(S("blue")), Paint::Green.Get());
    EXPECT_EQ(P::FromValue<Paint>(nullptr), Paint::Green.Get());  // an absent value matches nothing
    EXPECT_EQ(P::FromValue<Paint>(S("blue"), Paint::Crimson.Get()), Paint::Crimson.Get());
    // Lowers only its first argument. This works because the sought key comes first and the stored
    // values are already in lower case: "GREEN" becomes "green" and equals Green's value.
    auto* caseless = managed::NewDelegate<P::EqualityComparer>([](System::String* sought, System::String* candidate) {
        std::string a = U(sought), b = U(candidate);
        for (auto& c : a) c = static_cast<char>(std::tolower(c));
        return a == b;
    });
    EXPECT_EQ(P::FromValue<Paint>(S("GREEN"), nullptr, caseless), Paint::Green.Get());
    // Green above is also the flagged default. This strict lookup has no fallback, so finding Red
    // shows that the comparer did the matching.
    EXPECT_EQ(P::FromValueStrictly<Paint>(S("RED"), caseless), Paint::Red.Get());
    EXPECT_EQ(EnumerationOf<int64_t>::FromValueStrictly<Level>(7), Level::High.Get());

    struct Case {
        std::function<void()> lookup;
        const char* message;
    } cases[] = {
        {[] { P::FromValueStrictly<Paint>(S("blue")); }, "Failed to parse Tests.Paint.Paint. The value was blue"},
        {[] { P::FromValueStrictly<Paint>(nullptr); }, "Failed to parse Tests.Paint.Paint. The value was "},
        {[] { EnumerationOf<int64_t>::FromValueStrictly<Level>(-3); },
         "Failed to parse Tests.Paint.Level. The value was -3"},
    };
    for (const Case& c : cases) {
        System::Exception* error = managed::CatchManaged(c.lookup);
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_EQ(U(error->get_Message()), c.message);
    }
}

TEST_F(TypedEnumerationTest, EqualityHashAndOrderFollowTheTypedValue) {
    EXPECT_TRUE(Paint::Red->Equals(Paint::Crimson.Get()));
    EXPECT_FALSE(Paint::Red->Equals(Paint::Green.Get()));
    EXPECT_EQ(Paint::Red->GetHashCode(), S("red")->GetHashCode());
    // The base class's number for a string-keyed value is the string's hash. The cast is needed
    // because Paint's own get_Value gives the string.
    EXPECT_EQ(static_cast<Enumeration*>(Paint::Red.Get())->get_Value(), S("red")->GetHashCode());
    EXPECT_EQ(U(Paint::Green->get_Value()), "green");
    EXPECT_EQ(Paint::Green->CompareTo(Paint::Red.Get()), -1);  // ordinal: "green" < "red"
    EXPECT_EQ(Paint::Red->CompareTo(nullptr), 1);
    // Compares the full values, 7 against 2^33. Comparing their hashes, 7 against 2, would give
    // the opposite answer.
    EXPECT_EQ(Level::High->CompareTo(Level::Low.Get()), -1);
    EXPECT_EQ(static_cast<Enumeration*>(Level::Low.Get())->get_Value(), 2);  // the hash of 2^33
    EXPECT_EQ(Enumeration::All<Paint>()->Count(), 3);
    // A null typed value is refused when the object is made. A null sought value, in contrast, is
    // a plain miss.
    EXPECT_NE(managed::CatchManaged([] { managed::New<Paint>(nullptr, "Nothing"); }), nullptr);
}

}  // namespace
}  // namespace Pinwale
