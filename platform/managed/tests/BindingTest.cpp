// The declarative form: a class that lists its members once in Bind registers what the builder
// calls registered for it, closed generic classes check their arguments, class lists count.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;

namespace BindingTests {
// An attribute that is told apart by its text alone. DescribeBoundMembers prints it as, for
// example, Marker(volley).
class Marker : public System::Attribute {
    MORVA_CLASS("BindingTests", Marker, System::Attribute)
};

// The values are neither zero-based nor consecutive, so a registration that numbered the names by
// position would fail the enum test.
enum class Mood : int32_t { Calm = 3, Angry = 9 };
MORVA_ENUM("BindingTests", Mood, Calm, Angry)

struct Point {
    MORVA_VALUE_TYPE("BindingTests", Point)
    float x, y;
    float Length2() const { return x * x + y * y; }
};

class IGreeter {
    MORVA_INTERFACE("BindingTests", IGreeter)
    virtual System::String* Greet(int32_t times) = 0;
    virtual ~IGreeter() = default;
};

// The members both forms register.
class HeroData : public System::Object, public IGreeter {
  public:
    // These members sit in a base that OldHero and NewHero share, so their offsets are the same in
    // both classes and the two descriptions can be compared as text.
    int32_t health = 100;
    float speed = 2.5f;
    Point position{1, 2};
    Mood mood = Mood::Calm;
    Ref<Tests::Node> target;
    System::String* title = nullptr;
    static inline int32_t s_count = 0;

    void Update() { ++health; }
    // Both arguments show in the result: 2 shots with a delay of 0.5 give 20 + 5 = 25.
    int32_t Fire(int32_t shots, float delay) { return shots * 10 + static_cast<int32_t>(delay * 10); }
    // A null string gives -1, which no real length can equal.
    int32_t Fire(System::String* volley) { return volley ? volley->Length() : -1; }
    virtual int32_t Speak() { return 1; }
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t v) { level_ = v; }
    float get_Speed2() const { return speed * speed; }
    static int32_t Twice(int32_t v) { return v * 2; }
    Enumerator Blink(int32_t times) {
        // Yields 0 up to times - 1. A count of zero or less ends the coroutine without a yield.
        for (int32_t i = 0; i < times; ++i) co_yield i;
    }
    System::String* Greet(int32_t times) override { return System::String::New(std::string(times, 'o')); }

  private:
    int32_t level_ = 0;
};

// The builder calls, as every registration was written before the declarative form.
class OldHero : public HeroData {};

class NewHero : public HeroData {
    MORVA_CLASS("BindingTests", NewHero, System::Object)
  private:
    // Private members: the Bind function is a member, so no friend declaration is needed.
    int32_t secret_ = 7;
    int32_t Hidden(int32_t add) { return secret_ + add; }
};

MORVA_BIND(Marker) {}
MORVA_BIND(Point) { MORVA_FIELD(x), MORVA_FIELD(y), MORVA_METHOD(Length2); }
MORVA_BIND(IGreeter) { MORVA_METHOD(Greet); }

// The order of the entries matters: the comparison with OldHero goes row by row, so fields,
// methods and properties must each follow the order used in RegisterOldHero.
MORVA_BIND(NewHero) {
    b.Interface<IGreeter>();
    MORVA_FIELD(health);
    MORVA_FIELD(speed);
    MORVA_FIELD(position);
    MORVA_FIELD(mood);
    // An attribute chained to an entry belongs to that entry alone, here the target field. The one
    // for the whole class is set through ClassAttribute at the end.
    MORVA_FIELD(target).Attribute<Marker>();
    MORVA_FIELD(title, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_count);
    MORVA_METHOD(Update);
    // The default value adds a second method, Fire with one int, which calls the full one with
    // delay 0.5. The signature in parentheses selects the C++ overload.
    MORVA_OVERLOAD(Fire, (int32_t(int32_t, float)), Defaults(0.5f)).Params("shots, delay");
    MORVA_OVERLOAD(Fire, (int32_t(System::String*))).Attribute<Marker>("volley");
    MORVA_METHOD(Speak, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_PROPERTY(Level);
    MORVA_GETTER(Speed2);
    MORVA_METHOD(Twice);
    MORVA_METHOD(Blink).Params("times");
    MORVA_METHOD(Greet, MethodAttr::Public | MethodAttr::Virtual);
    // The two private members have no counterpart in OldHero. The comparison test expects exactly
    // two extra rows for them and removes those by name, so another member added here needs a
    // change there or in RegisterOldHero.
    MORVA_FIELD(secret_, FieldAttr::Private);
    MORVA_METHOD(Hidden, MethodAttr::Private);
    b.ClassAttribute<Marker>("class");
}

void RegisterOldHero(Image* image) {
    // In the builder chain an attribute applies to what was named last: the first Marker, placed
    // before any member, lands on the class, and the later ones on target and on the string
    // overload of Fire. The casts name HeroData because that is where Fire is declared.
    ClassBuilder<OldHero>(image, "BindingTests", "OldHero")
        .Attribute<Marker>("class")
        .Interface<IGreeter>()
        .Field<&OldHero::health>("health")
        .Field<&OldHero::speed>("speed")
        .Field<&OldHero::position>("position")
        .Field<&OldHero::mood>("mood")
        .Field<&OldHero::target>("target")
        .Attribute<Marker>()
        .Field<&OldHero::title>("title", FieldAttr::Private)
        .StaticField<&OldHero::s_count>("s_count")
        .Method<&OldHero::Update>("Update")
        .Method<static_cast<int32_t (HeroData::*)(int32_t, float)>(&OldHero::Fire)>("Fire", Defaults(0.5f))
        .Method<static_cast<int32_t (HeroData::*)(System::String*)>(&OldHero::Fire)>("Fire")
        .Attribute<Marker>("volley")
        .Method<&OldHero::Speak>("Speak", MethodAttr::Public | MethodAttr::Virtual)
        .Property<&OldHero::get_Level, &OldHero::set_Level>("Level")
        .Property<&OldHero::get_Speed2>("Speed2")
        .Method<&OldHero::Twice>("Twice")
        .Method<&OldHero::Blink>("Blink")
        .Method<&OldHero::Greet>("Greet", MethodAttr::Public | MethodAttr::Virtual);
}

// Members of one signature share their invoker: each must still reach its own member and object,
// whether it is the class's own, a managed base's, or a plain base's that sits after the object.
struct Tally {
    int32_t count = 40;
    int32_t Count() const { return count; }
    int32_t Plus(int32_t v) { return count + v; }
    int32_t Minus(int32_t v) noexcept { return count - v; }
};
// Its methods come from three places: Counted itself, the managed base HeroData, and Tally, whose
// part of the object does not start at the object's address. A call to Count, Plus or Minus
// therefore has to shift the object pointer before it reads count.
class Counted : public HeroData, public Tally {
    MORVA_CLASS("BindingTests", Counted, System::Object)
  public:
    int32_t own = 3;
    int32_t Own() const { return own; }
    int32_t Times(int32_t v) { return own * v; }
    int32_t Calm() const noexcept { return own + 100; }
    static int32_t Half(int32_t v) noexcept { return v / 2; }
};
MORVA_BIND(Counted) {
    MORVA_METHOD(Own);
    MORVA_METHOD(Count);
    MORVA_GETTER(Level);
    MORVA_METHOD(Times);
    // Registers Plus with one argument and also with none, where v is 2.
    MORVA_METHOD(Plus, Defaults(2));
    MORVA_METHOD(Twice);
    MORVA_METHOD(Calm);
    MORVA_METHOD(Minus);
    MORVA_METHOD(Half);
}

// A generic script class closed over two type arguments; each closed type gets its members from Bind.
MORVA_GENERIC_DEFINITION("BindingTests", PairDefinition, "Pair`2", System::Object);
// The class writes MorvaSelf and Bind out by hand, where the other classes use MORVA_CLASS and
// MORVA_BIND. As a template member, Bind is compiled separately for each pair of type arguments.
template <class K, class V>
class Pair : public System::Object {
  public:
    using MorvaSelf = Pair;
    static void Bind(Binder<Pair>& b) {
        MORVA_FIELD(key);
        MORVA_FIELD(value);
        MORVA_METHOD(Swap);
    }
    K key{};
    V value{};
    // The result is the Pair with its arguments exchanged, and that type's own Swap returns this
    // one again. The two closed classes thus refer to each other, and creating one must not
    // recurse without end.
    Pair<V, K>* Swap() {
        auto* p = New<Pair<V, K>>();
        p->key = value;
        p->value = key;
        return p;
    }
};

using BindingTestClasses = ClassList<Marker, Mood, Point, IGreeter, NewHero, PairDefinition>;

// The static local runs the registration once, on the first call, and later calls return the same
// image. Node comes first because HeroData has a field of that type.
Image* RegisterBindingTestClasses() {
    static Image* image = [] {
        Tests::RegisterTestClasses();  // Node
        Image* i = CreateImage("BindingTests.dll");
        BindingTestClasses::Register(i);
        // OldHero uses Marker, Point, Mood and IGreeter, so it follows the list that registers
        // them.
        RegisterOldHero(i);
        // Counted has a list of its own, which leaves kCount of the main list at 6.
        ClassList<Counted>::Register(i);
        return i;
    }();
    return image;
}
}  // namespace BindingTests

namespace managed {
// Sends ClassOf for a Pair to CloseGeneric, which receives the open definition, the two type
// arguments and the function that binds the members. The specialization has to be visible before
// the first ClassOf on a Pair, since C++ does not allow it to appear after the general template
// was instantiated for that type.
template <class K, class V>
struct ClassResolver<BindingTests::Pair<K, V>> {
    static Class* Get() {
        return CloseGeneric<BindingTests::Pair<K, V>, K, V>(ClassOf<BindingTests::PairDefinition>(),
                                                            &BindClosed<BindingTests::Pair<K, V>>);
    }
};
}  // namespace managed

namespace {
using namespace BindingTests;

class BindingForm : public testing::Test {
  protected:
    void SetUp() override { image_ = RegisterBindingTestClasses(); }
    Image* image_ = nullptr;
};

std::string DescribeBoundMembers(const std::vector<AttributeData>& attributes) {
    std::string s;
    for (const AttributeData& a : attributes) s += a.klass()->GetName() + "(" + a.text + ")";
    return s;
}

// A null class prints as "-", so a type missing on one side shows up as a differing row instead of
// a null access.
std::string BoundTypeName(Class* k) { return k ? k->GetFullName() : "-"; }

// Everything the bridge reads of a class's members except parameter names, in order.
std::vector<std::string> DescribeBoundMembers(Class* k) {
    // Each member becomes one line of text, so two distinct classes can be compared with a plain
    // vector comparison, and a failure prints the rows that differ. The described class's own name
    // is left out, since it would differ between the two heroes.
    std::vector<std::string> out;
    for (Field* f : k->GetFields()) {
        // Only the presence of a static address is written, as 1 or 0, which tells static fields
        // from instance fields.
        out.push_back("field " + f->GetName() + " flags " + std::to_string(f->GetFlags()) + " offset " +
                      std::to_string(f->GetOffset()) + " type " + BoundTypeName(f->GetType()) + " static " +
                      std::to_string(f->GetStaticAddress() != nullptr) + " " +
                      DescribeBoundMembers(f->GetAttributes()));
    }
    for (Method* m : k->GetMethods()) {
        std::string s = "method " + m->GetName() + " flags " + std::to_string(m->GetFlags()) + " returns " +
                        BoundTypeName(m->GetReturnType()) + " (";
        for (int i = 0; i < m->GetParamCount(); ++i) {
            // By-reference parameters get a trailing "&", so int and a reference to int do not
            // look alike.
            s += BoundTypeName(m->GetParamType(i)) + (m->GetParam(i).byRef ? "&" : "") + ",";
        }
        out.push_back(s + ") " + DescribeBoundMembers(m->GetAttributes()));
    }
    for (const PropertyInfo& p : k->GetProperties()) {
        // Accessors are written by name because the Method objects belong to different classes. A
        // property without a setter ends in "-".
        out.push_back("property " + p.name + " " + (p.getter ? p.getter->GetName() : "-") + " " +
                      (p.setter ? p.setter->GetName() : "-"));
    }
    // Interfaces are only counted here; that NewHero really implements IGreeter is checked in a
    // later test.
    out.push_back("class " + DescribeBoundMembers(k->GetAttributes()) + " interfaces " +
                  std::to_string(k->GetInterfaces().size()));
    return out;
}

TEST_F(BindingForm, TheDeclarativeFormRegistersWhatTheBuilderCallsRegistered) {
    Class* oldHero = ClassOf<OldHero>();
    Class* newHero = ClassOf<NewHero>();
    ASSERT_NE(newHero, nullptr);
    EXPECT_EQ(newHero->GetFullName(), "BindingTests.NewHero");
    EXPECT_EQ(newHero->GetParent(), ClassOf<System::Object>());
    // The registered size must cover the whole C++ object, including secret_, which lies beyond
    // the shared base.
    EXPECT_EQ(newHero->GetInstanceSize(), sizeof(NewHero));
    EXPECT_EQ(image_->FindClass("BindingTests", "NewHero"), newHero);

    std::vector<std::string> expected = DescribeBoundMembers(oldHero);
    std::vector<std::string> actual = DescribeBoundMembers(newHero);
    // The new form also lists two private members the old class did not have.
    ASSERT_EQ(actual.size(), expected.size() + 2);
    // Removing the rows by name leaves the others in place, so the comparison after it still
    // checks order.
    actual.erase(std::remove_if(actual.begin(), actual.end(),
                                [](const std::string& s) {
                                    return s.find("secret_") != std::string::npos ||
                                           s.find("Hidden") != std::string::npos;
                                }),
                 actual.end());
    EXPECT_EQ(actual, expected);
}

TEST_F(BindingForm, ParameterNamesAreKeptForEveryArity) {
    Class* k = ClassOf<NewHero>();
    const Method* full = FindMethod(k, "Fire", 2);
    // A lookup by name and count cannot tell the two one-argument versions of Fire apart, so the
    // loop picks the one whose parameter is an int.
    const Method* shorter = nullptr;
    for (Method* m : k->GetMethods()) {
        if (m->GetName() == "Fire" && m->GetParamCount() == 1 && m->GetParamType(0) == ClassOf<int32_t>()) shorter = m;
    }
    ASSERT_NE(full, nullptr);
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(full->GetParam(0).name, "shots");
    EXPECT_EQ(full->GetParam(1).name, "delay");
    EXPECT_EQ(shorter->GetParam(0).name, "shots");
    EXPECT_EQ(FindMethod(k, "Blink", 1)->GetParam(0).name, "times");
    // Without names the builder's placeholders stay.
    EXPECT_EQ(FindMethod(ClassOf<OldHero>(), "Fire", 2)->GetParam(0).name, "arg0");
}

TEST_F(BindingForm, PrivateMembersAndChosenOverloadsInvoke) {
    auto* hero = New<NewHero>();
    Class* k = hero->GetClass();
    System::Exception* error = nullptr;

    int32_t add = 5;
    // Value arguments are passed as pointers to the values. Hidden adds 5 to secret_, which starts
    // at 7, giving 12.
    void* args[] = {&add};
    System::Object* r = Invoke(FindMethod(k, "Hidden", 1), hero, args, &error);
    ASSERT_EQ(error, nullptr);
    EXPECT_EQ(Unbox<int32_t>(r), 12);
    EXPECT_EQ(k->FindField("secret_")->GetFlags() & FieldAttr::AccessMask, FieldAttr::Private);

    // Fire(string) is the overload whose parameter is a string; Fire(int) is Fire(int, 0.5).
    for (Method* m : k->GetMethods()) {
        if (m->GetName() != "Fire" || m->GetParamCount() != 1) continue;
        if (m->GetParamType(0) == ClassOf<System::String>()) {
            // A string argument goes in as the object pointer itself, not as the address of a
            // variable holding it.
            void* s[] = {System::String::New("abc")};
            EXPECT_EQ(Unbox<int32_t>(Invoke(m, hero, s, &error)), 3);
        } else {
            int32_t shots = 2;
            void* a[] = {&shots};
            // The default fills in the delay: 2 * 10 + 5 = 25.
            EXPECT_EQ(Unbox<int32_t>(Invoke(m, hero, a, &error)), 25);
        }
        EXPECT_EQ(error, nullptr);
    }
}

TEST_F(BindingForm, MembersOfOneSignatureEachCallTheirOwnMember) {
    auto* counted = New<Counted>();
    // The three numbers differ from one another and from their initial values, so an invoker that
    // reached the wrong member or the wrong part of the object would return a visibly different
    // result.
    counted->own = 6;
    counted->count = 41;
    counted->set_Level(9);
    Class* k = counted->GetClass();
    struct Case {
        const char* name;
        int arity;
        int32_t expected;
    };
    // Own, Count and get_Level share one signature, Times and Plus another; Plus(int = 2) also has arity 0.
    // Calm, Minus and Half are noexcept: kept in the form without it, they call the same bytes.
    const Case cases[] = {{"Own", 0, 6},   {"Count", 0, 41}, {"get_Level", 0, 9}, {"Times", 1, 30}, {"Plus", 1, 46},
                          {"Plus", 0, 43}, {"Twice", 1, 10}, {"Calm", 0, 106},    {"Minus", 1, 36}, {"Half", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.arity));
        const Method* m = FindMethod(k, c.name, c.arity);
        ASSERT_NE(m, nullptr);
        int32_t five = 5;
        // The same array is passed to every method; those without parameters have no use for it.
        void* args[] = {&five};
        System::Exception* error = nullptr;
        // Static methods have no target object and get null.
        System::Object* r = Invoke(m, m->IsStatic() ? nullptr : counted, args, &error);
        ASSERT_EQ(error, nullptr);
        EXPECT_EQ(Unbox<int32_t>(r), c.expected);
    }
    // Shows that sharing really happens, even between a method of the class itself and a getter
    // inherited from HeroData.
    EXPECT_EQ(FindMethod(k, "Own", 0)->GetInvoker(), FindMethod(k, "get_Level", 0)->GetInvoker());
}

TEST_F(BindingForm, EnumsValueTypesAndInterfacesDeclareThemselves) {
    Class* mood = ClassOf<Mood>();
    ASSERT_NE(mood, nullptr);
    EXPECT_TRUE(mood->IsEnum());
    std::vector<std::pair<std::string, int64_t>> values{{"Calm", 3}, {"Angry", 9}};
    EXPECT_EQ(mood->GetEnumValues(), values);

    Class* point = ClassOf<Point>();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->IsValueType());
    EXPECT_EQ(point->GetValueSize(), sizeof(Point));
    // Field offsets of a value type count from the start of its boxed object, so the header size
    // is added to the offset within the plain struct.
    EXPECT_EQ(point->FindField("y")->GetOffset(), static_cast<int32_t>(kObjectHeaderSize + offsetof(Point, y)));
    System::Exception* error = nullptr;
    // Invoke needs an object as its target, so the point is boxed and Length2 runs on the value
    // inside: 9 + 16 = 25.
    System::Object* boxed = Box(Point{3, 4});
    EXPECT_FLOAT_EQ(Unbox<float>(Invoke(FindMethod(point, "Length2", 0), boxed, nullptr, &error)), 25.0f);

    Class* greeter = ClassOf<IGreeter>();
    ASSERT_NE(greeter, nullptr);
    EXPECT_TRUE(greeter->IsInterface());
    const Method* greet = FindMethod(greeter, "Greet", 1);
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(greet->GetReturnType(), ClassOf<System::String>());
    EXPECT_TRUE(ClassOf<NewHero>()->Implements(greeter));
    int32_t times = 3;
    void* args[] = {&times};
    // The method was looked up on the interface but the target is a NewHero. The call has to find
    // the IGreeter part of that object and reach the override, which repeats 'o' three times.
    auto* text = static_cast<System::String*>(Invoke(greet, New<NewHero>(), args, &error));
    ASSERT_EQ(error, nullptr);
    EXPECT_EQ(ToUTF8(text), "ooo");
}

TEST_F(BindingForm, AGenericClassClosesOverTwoTypeArguments) {
    Class* definition = image_->FindClass("BindingTests", "Pair`2");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition, ClassOf<PairDefinition>());
    EXPECT_TRUE(definition->IsGenericDefinition());
    EXPECT_EQ(definition->GetGenericArity(), 2);

    using IntNode = Pair<int32_t, Tests::Node*>;
    using NodeInt = Pair<Tests::Node*, int32_t>;
    Class* a = ClassOf<IntNode>();
    Class* b = ClassOf<NodeInt>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "Pair`2");
    EXPECT_EQ(a->GetGenericDefinition(), definition);
    // The pointer argument Node* is recorded as the class Node, and the order of the arguments is
    // kept.
    EXPECT_EQ(a->GetGenericArguments(), (std::vector<Class*>{ClassOf<int32_t>(), ClassOf<Tests::Node>()}));
    EXPECT_EQ(a->FindField("value")->GetOffset(), MemberOffset(&IntNode::value));
    EXPECT_EQ(a->FindField("value")->GetType(), ClassOf<Tests::Node>());
    EXPECT_EQ(ClassOf<IntNode>(), a);  // made once

    auto* pair = New<IntNode>();
    pair->key = 4;
    System::Exception* error = nullptr;
    System::Object* swapped = Invoke(FindMethod(a, "Swap", 0), pair, nullptr, &error);
    ASSERT_EQ(error, nullptr);
    // The object made inside Swap must carry the very class that ClassOf returned for the
    // exchanged type. The key 4 is now its value.
    EXPECT_EQ(swapped->GetClass(), b);
    EXPECT_EQ(static_cast<NodeInt*>(swapped)->value, 4);
}

// Left out of every class list on purpose, so that closing a Pair over it has no class to use.
struct UnregisteredPairArgument : public System::Object {};

TEST_F(BindingForm, AClosedTypeOverAnUnregisteredArgumentStopsStartUp) {
    // Empties the output buffers before the fork, so the child does not hold a copy of pending
    // text that could be printed twice.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        // Hides what the child writes to standard error while it aborts.
        dup2(null, 2);
        ClassOf<Pair<int32_t, UnregisteredPairArgument*>>();
        // Reached only if ClassOf returns. Exit status 0 then fails the signal check in the
        // parent, and _exit keeps the child from running the test program's own exit handlers.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Only an abort counts; a child that died from a bad memory access would fail the test.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
}

TEST_F(BindingForm, AClassListCountsWhatItRegisters) {
    EXPECT_EQ(BindingTestClasses::kCount, 6u);
    // The list's classes plus the builder-made class and the one of a list of its own beside them.
    EXPECT_EQ(image_->GetClasses().size(), BindingTestClasses::kCount + 2);
}
}  // namespace
