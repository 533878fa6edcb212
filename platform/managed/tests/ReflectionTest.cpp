// Reflection over registered metadata: instance methods by name with hiding and ambiguity, reflected
// calls converting boxed arguments (widening, enumerations, defaults for null, by-reference results)
// and refusing what does not fit, public members read and written by name, and the method behind a
// delegate.
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Reflection.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;
using Tests::Base;
using Tests::Derived;

// SetUp runs before each test of the fixture, so RegisterTestClasses has to bear being called
// repeatedly in one process.
class ReflectionLookup : public testing::Test {
  protected:
    void SetUp() override { Tests::RegisterTestClasses(); }
};

namespace {
// A null exception gives "none", so a call that unexpectedly succeeds shows as a text mismatch and
// not as a null dereference.
std::string ExceptionClass(System::Exception* ex) { return ex ? ex->GetClass()->GetFullName() : "none"; }
std::string Message(System::Exception* ex) { return ex ? ToUTF8(ex->get_Message()) : ""; }

// Copies the values in order into a managed array, as a reflected call expects them. A null
// element is an argument that is null: Args({nullptr}) has one argument, while a null array, as
// passed for ThrowsManaged, supplies none.
Array<System::Object*>* Args(std::initializer_list<System::Object*> values) {
    auto* a = Array<System::Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (System::Object* v : values) a->Get()[i++] = v;
    return a;
}
}  // namespace

TEST_F(ReflectionLookup, MethodsByNameAsReflectionSeesTheClass) {
    struct Case {
        Class* klass;
        const char* name;
        MethodLookup expected;
        // Null for the Ambiguous and Missing rows, where there is no single method to describe;
        // params is then not compared.
        Class* declaring;
        int params;
    };
    Class* d = ClassOf<Derived>();
    Class* b = ClassOf<Base>();
    const Case cases[] = {
        {d, "Speak", MethodLookup::Found, d, 0},                 // the override hides the base's
        {d, "Overloaded", MethodLookup::Ambiguous, nullptr, 0},  // its own and the base's differ in parameters
        {b, "Overloaded", MethodLookup::Found, b, 0},
        {d, "Fire", MethodLookup::Found, d, 3},            // the arities of its default values are one method
        {d, "Secret", MethodLookup::Missing, nullptr, 0},  // a base's private method is not the derived's
        {b, "Secret", MethodLookup::Found, b, 0},
        {d, "Get", MethodLookup::Found, b, 1},  // the generic definition is skipped
        {d, "StaticHelper", MethodLookup::Missing, nullptr, 0},
        {d, "speak", MethodLookup::Missing, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Starts as a non-null dummy, so the null check below proves that a failed lookup clears
        // the output and doesn't just leave it alone. The dummy must not be dereferenced.
        const Method* m = reinterpret_cast<const Method*>(1);
        EXPECT_EQ(FindInstanceMethod(c.klass, c.name, &m), c.expected) << c.name;
        if (c.declaring == nullptr) {
            EXPECT_EQ(m, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->GetClass(), c.declaring) << c.name;
        EXPECT_EQ(m->GetParamCount(), c.params) << c.name;
    }
}

TEST_F(ReflectionLookup, ReflectedCallsConvertArgumentsLikeTheDefaultBinder) {
    auto* d = New<Derived>();
    struct Case {
        const char* method;
        Array<System::Object*>* args;
        // Each row sets either result or exception, and a non-null result selects the success
        // checks. Comparing text lets one column hold an int, a float (2 * 1.5 gives "3") and an
        // enumeration's name.
        const char* result;     // the boxed result's text, when the call happens
        const char* exception;  // else the exception's class
        const char* message;
    };
    const Case cases[] = {
        {"Add", Args({Box(int32_t{2}), Box(int32_t{3})}), "5", nullptr, nullptr},
        {"Scale", Args({Box(int32_t{2}), Box(1.5f)}), "3", nullptr, nullptr},  // an int widens to a float
        {"Add", Args({Box(int64_t{2}), Box(int32_t{3})}), nullptr, "System.ArgumentException",
         "Object of type 'System.Int64' cannot be converted to type 'System.Int32'."},  // no narrowing
        {"Add", Args({System::String::New("2"), Box(int32_t{3})}), nullptr, "System.ArgumentException",
         "Object of type 'System.String' cannot be converted to type 'System.Int32'."},
        {"Greet", Args({Box(int32_t{1})}), nullptr, "System.ArgumentException",
         "Object of type 'System.Int32' cannot be converted to type 'System.String'."},
        {"SumVec", Args({nullptr}), "0", nullptr, nullptr},             // null: the value's default
        {"Paint", Args({Box(int32_t{2})}), "Green", nullptr, nullptr},  // an enumeration from its underlying type
        {"Add", Args({Box(int32_t{2})}), nullptr, "System.Reflection.TargetParameterCountException",
         "Parameter count mismatch."},
        {"ThrowsManaged", nullptr, nullptr, "System.Reflection.TargetInvocationException",
         "Exception has been thrown by the target of an invocation."},
    };
    for (const Case& c : cases) {
        const Method* m = FindMethod(ClassOf<Derived>(), c.method);
        System::Exception* ex = nullptr;
        System::Object* r = InvokeWithArguments(m, d, c.args, &ex);
        if (c.result != nullptr) {
            EXPECT_EQ(ex, nullptr) << c.method << ": " << Message(ex);
            EXPECT_EQ(r != nullptr ? ToUTF8(r->ToString()) : "null", c.result) << c.method;
        } else {
            // A refused or throwing call returns null and reports through ex; it doesn't throw
            // into the test.
            EXPECT_EQ(r, nullptr) << c.method;
            EXPECT_EQ(ExceptionClass(ex), c.exception) << c.method;
            EXPECT_EQ(Message(ex), c.message) << c.method;
        }
    }
    // The callee's own exception is inside.
    System::Exception* ex = nullptr;
    // Only an exception raised by the callee gets the TargetInvocationException wrapper. The
    // conversion and count failures above arrive as their own classes, so a caller can tell a bad
    // call from a failing method.
    InvokeWithArguments(FindMethod(ClassOf<Derived>(), "ThrowsManaged"), d, nullptr, &ex);
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ExceptionClass(ex->get_InnerException()), "System.InvalidOperationException");
    EXPECT_EQ(Message(ex->get_InnerException()), "bad state 7");
}

TEST_F(ReflectionLookup, TargetsAreCheckedAndByReferenceResultsWrittenBack) {
    auto* d = New<Derived>();
    const Method* out = FindMethod(ClassOf<Derived>(), "Out");
    auto* args = Args({Box(int32_t{5})});
    // Kept before the call because the array slot is given a different box afterwards. The slot
    // then reads 42 while this box still reads 5, so other holders of the box see no change.
    System::Object* given = args->Get()[0];
    System::Exception* ex = nullptr;
    InvokeWithArguments(out, d, args, &ex);
    EXPECT_EQ(ex, nullptr);
    EXPECT_EQ(Unbox<int32_t>(args->Get()[0]), 42);
    EXPECT_EQ(Unbox<int32_t>(given), 5);  // the caller's box is not written through

    const Method* speak = FindMethod(ClassOf<Derived>(), "Speak");
    // Speak is an instance method, so both a null target and an object of an unrelated class are
    // refused with the same exception class.
    InvokeWithArguments(speak, nullptr, nullptr, &ex);
    EXPECT_EQ(ExceptionClass(ex), "System.Reflection.TargetException");
    InvokeWithArguments(speak, New<Tests::Node>(), nullptr, &ex);
    EXPECT_EQ(ExceptionClass(ex), "System.Reflection.TargetException");
    // A static method needs no target, so null is accepted here.
    EXPECT_EQ(Unbox<int32_t>(InvokeWithArguments(FindMethod(ClassOf<Base>(), "StaticHelper"), nullptr, nullptr, &ex)),
              7);
}

TEST_F(ReflectionLookup, PublicMembersByNameAreReadAndWrittenWithConversion) {
    Class* d = ClassOf<Derived>();
    auto* obj = New<Derived>();
    EXPECT_NE(FindPublicField(d, "publicField"), nullptr);
    EXPECT_EQ(FindPublicField(d, "privateField"), nullptr);
    // The search goes up to the base class, and the field found still names Base, which declares
    // it, as its parent.
    EXPECT_EQ(FindPublicField(d, "baseField")->GetParent(), ClassOf<Base>());
    // Fields and properties are looked up separately: Level is found only as a property, and
    // publicField only as a field.
    EXPECT_EQ(FindPublicField(d, "Level"), nullptr);
    PropertyInfo* level = FindPublicProperty(d, "Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GetPropertyType(level), ClassOf<int32_t>());
    EXPECT_EQ(FindPublicProperty(d, "publicField"), nullptr);
    EXPECT_EQ(GetVoidClass()->GetFullName(), "System.Void");

    // The setter's parameter is an int32_t, so the boxed int16_t 9 is converted before the call
    // and reads back as an int32_t.
    SetPropertyValue(level, obj, Box(int16_t{9}));  // widened
    EXPECT_EQ(Unbox<int32_t>(GetPropertyValue(level, obj)), 9);
    SetFieldValue(FindPublicField(d, "position"), obj, nullptr);  // a value member's default
    EXPECT_EQ(obj->position.x + obj->position.y + obj->position.z, 0.0f);
    SetFieldValue(FindPublicField(d, "floatField"), obj, Box(int32_t{4}));
    EXPECT_EQ(obj->floatField, 4.0f);
    // SetFieldValue has no exception output, unlike InvokeWithArguments: it throws a managed
    // exception, which CatchManaged hands back.
    System::Exception* ex =
        CatchManaged([&] { SetFieldValue(FindPublicField(d, "publicField"), obj, System::String::New("12")); });
    EXPECT_EQ(ExceptionClass(ex), "System.ArgumentException");
    // The refused text "12" is not parsed as a number, and the field keeps its earlier value:
    // conversion fails before anything is stored.
    EXPECT_EQ(obj->publicField, 3);

    // The first argument is the type assigned to, the second the type of the value. A Derived fits
    // a Base but not the reverse, and an int32_t fits Object, as it does once boxed.
    EXPECT_TRUE(IsAssignableFrom(ClassOf<Base>(), d));
    EXPECT_FALSE(IsAssignableFrom(d, ClassOf<Base>()));
    EXPECT_TRUE(IsAssignableFrom(ClassOf<System::Object>(), ClassOf<int32_t>()));
}

TEST_F(ReflectionLookup, ADelegateNamesTheRegisteredMethodItCalls) {
    auto* d = New<Derived>();
    // Derived and Base each have an Overloaded, and a lookup by name alone is ambiguous. The
    // delegate is made from a member pointer, so it leads back to the one-parameter method.
    auto* member = NewDelegate<Tests::Callback>(d, &Derived::Overloaded);
    const Method* m = GetDelegateMethod(member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), "Overloaded");
    EXPECT_EQ(m->GetParamCount(), 1);  // the member itself, not the base's of that name
    // The target is cast to Base to go with a pointer to a Base member; the method reported is the
    // one Base declares.
    auto* inherited = NewDelegate<Tests::Callback>(static_cast<Base*>(d), &Base::Get);
    ASSERT_NE(GetDelegateMethod(inherited), nullptr);
    EXPECT_EQ(GetDelegateMethod(inherited)->GetClass(), ClassOf<Base>());
    const Method* get = FindMethod(ClassOf<Derived>(), "Get");
    // A delegate made from a Method gives back that same Method, so the pointers themselves are
    // compared.
    EXPECT_EQ(GetDelegateMethod(NewDelegateForMethod<Tests::Callback>(d, get)), get);
    // A lambda has no registered method behind it, so the answer is null, as it is for a null
    // delegate.
    EXPECT_EQ(GetDelegateMethod(NewDelegate<Tests::Callback>([](int32_t x) { return x; })), nullptr);
    EXPECT_EQ(GetDelegateMethod(nullptr), nullptr);
}
