// Method search, invocation with exceptions returned by value (and the C++ frames they pass through unwound),
// member access by name, default arities, virtual and interface dispatch, captured frames and the internal-call
// table.
#include <gtest/gtest.h>
#if defined(MORVA_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/InternalCalls.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;
using Tests::Base;
using Tests::Derived;

// A named fixture (not file-local): test classes derive from it in unity batches too.
class Invocation : public testing::Test {
  protected:
    // The test framework calls this before each test, so a test may look classes up by C++ type or
    // by name at once, and registration is asked for again whenever several tests share a process.
    void SetUp() override { Tests::RegisterTestClasses(); }
    Class* derived() { return ClassOf<Derived>(); }
};

namespace {

// A null exception gives "none", so a comparison with an expected class name fails with readable
// text instead of dereferencing null.
std::string ClassNameOf(System::Exception* ex) { return ex ? ex->GetClass()->GetFullName() : "none"; }
}  // namespace

TEST_F(Invocation, MethodSearchFindsOwnBeforeBaseAndHonoursFilters) {
    // A row with a null declaring class ends after the check that no method was found, so its
    // params value is not read.
    struct Case {
        const char* name;
        int count;
        uint32_t filter;
        Class* declaring;  // null: no match
        int params;
    };
    Class* d = ClassOf<Derived>();
    Class* b = ClassOf<Base>();
    // Every row searches from Derived, so a match declared by Base shows that the search climbed
    // to the parent. A count of -1 accepts any number of parameters: for "Overloaded" it stops at
    // Derived's method with one, while a count of 0 passes that one over and goes on to Base's
    // parameterless method.
    const Case cases[] = {
        {"Speak", -1, 0, d, 0},     // own override hides the base method
        {"OnlyBase", -1, 0, b, 0},  // found in the base
        {"OnlyBase", -1, MethodFilter::OwnClassOnly, nullptr, 0},
        {"Overloaded", -1, 0, d, 1},  // first of the name in the class itself
        {"Overloaded", 0, 0, b, 0},   // by count: the base's parameterless one
        {"Overloaded", -1, MethodFilter::SkipWithParameters, b, 0},
        {"Get", -1, 0, b, 1},            // the generic definition "Get" is skipped
        {"Generic", -1, 0, nullptr, 0},  // only a generic definition: none
        {"StaticHelper", -1, MethodFilter::SkipStatic, nullptr, 0},
        {"StaticHelper", -1, MethodFilter::SkipInstance, b, 0},
        {"Speak", -1, MethodFilter::SkipInstance, nullptr, 0},
        {"speak", -1, 0, nullptr, 0},  // case matters
        {"Missing", -1, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        const Method* m = FindMethod(d, c.name, c.count, c.filter);
        if (c.declaring == nullptr) {
            EXPECT_EQ(m, nullptr) << c.name << " filter " << c.filter;
            continue;
        }
        // A fatal check, because the lines after it dereference the method.
        ASSERT_NE(m, nullptr) << c.name << " filter " << c.filter;
        EXPECT_EQ(m->GetClass(), c.declaring) << c.name;
        EXPECT_EQ(m->GetParamCount(), c.params) << c.name;
    }
    EXPECT_EQ(FindMethod(nullptr, "Speak"), nullptr);  // a class not registered yet: the engine skips the call

    std::vector<const Method*> own, all, instanceNoParams;
    CollectMethods(d, own, MethodFilter::OwnClassOnly);
    CollectMethods(d, all, 0);
    // Filters combine with a bitwise or, and a method must pass each of them: what is left here is
    // neither static nor takes parameters.
    CollectMethods(d, instanceNoParams, MethodFilter::SkipStatic | MethodFilter::SkipWithParameters);
    // With OwnClassOnly the list is as long as the class's own method table. Without a filter the
    // inherited methods join it, so the second list must be longer.
    EXPECT_EQ(own.size(), d->GetMethods().size());
    EXPECT_GT(all.size(), own.size());
    for (const Method* m : instanceNoParams) {
        EXPECT_TRUE(m->IsInstance());
        EXPECT_EQ(m->GetParamCount(), 0);
    }
}

TEST_F(Invocation, MetadataDescribesParametersAndReturns) {
    const Method* paint = FindMethod(derived(), "Paint");
    EXPECT_EQ(paint->GetParamType(0), ClassOf<Tests::Color>());
    EXPECT_TRUE(paint->IsParamEnum(0));
    // Paint is invoked with a single argument in the next test, so index 1 lies past its
    // parameters; the lookup answers with null.
    EXPECT_EQ(paint->GetParamType(1), nullptr);
    const Method* out = FindMethod(derived(), "Out");
    // A by-reference parameter shows in two places: the byRef flag of its entry and the & after
    // the type in the signature text.
    EXPECT_TRUE(out->GetParam(0).byRef);
    EXPECT_EQ(out->GetSignatureText(), "Tests.Derived::Out(System.Int32&)");
    EXPECT_EQ(FindMethod(derived(), "Greet")->GetSignatureText(), "Tests.Derived::Greet(System.String)");
    // Return types are given as classes. Count names the interface it returns, while for Throws
    // there is no class to give and the answer is null.
    EXPECT_EQ(FindMethod(derived(), "Count")->GetReturnType(), ClassOf<System::Collections::IEnumerator>());
    EXPECT_EQ(FindMethod(derived(), "Throws")->GetReturnType(), nullptr);
    EXPECT_TRUE(FindMethod(derived(), "StaticHelper")->IsStatic());
}

// Arguments reach Invoke in two ways. An ArgumentList collects ints, floats, objects, structs and
// booleans, while a plain void* array holds the address of each value, as the by-reference and
// enumeration calls do. Value results come back boxed and reference results as the object itself.
// One ex variable serves all the calls.
TEST_F(Invocation, InvokePassesValuesReferencesAndStructsAndBoxesResults) {
    auto* d = New<Derived>();
    System::Exception* ex = nullptr;
    ArgumentList args;
    args.AddInt(2);
    args.AddInt(40);
    // 2 + 40 = 42 comes back as a boxed Int32, hence the Unbox.
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Add"), d, args, &ex)), 42);
    EXPECT_EQ(ex, nullptr);

    ArgumentList scale;
    scale.AddFloat(1.5f);
    scale.AddFloat(4.0f);
    // 1.5 * 4 = 6 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(Unbox<float>(Invoke(FindMethod(derived(), "Scale"), d, scale, &ex)), 6.0f);

    ArgumentList greet;
    greet.AddObject(System::String::New("you"));
    // The result is already an object, so it is cast rather than unboxed.
    EXPECT_EQ(ToUTF8(static_cast<System::String*>(Invoke(FindMethod(derived(), "Greet"), d, greet, &ex))), "hello you");

    Tests::Vec3 v{1, 2, 3};
    ArgumentList sum;
    // The list is given the address of v, which stays alive until the call has returned; the
    // components add up to 1 + 2 + 3 = 6.
    sum.AddStruct(&v);
    EXPECT_EQ(Unbox<float>(Invoke(FindMethod(derived(), "SumVec"), d, sum, &ex)), 6.0f);
    ArgumentList make;
    make.AddFloat(5);
    EXPECT_EQ(Unbox<Tests::Vec3>(Invoke(FindMethod(derived(), "MakeVec"), d, make, &ex)).z, 7.0f);

    int32_t result = 0;
    // The slot holds the address of the variable itself, so the method's write of 42 lands in
    // result. The call has no value to box and gives null.
    void* outArgs[] = {&result};
    EXPECT_EQ(Invoke(FindMethod(derived(), "Out"), d, outArgs, &ex), nullptr);
    EXPECT_EQ(result, 42);

    ArgumentList flag;
    flag.AddBoolean(true);
    // True goes in and false must come out, so a result that merely echoed the argument slot would
    // fail.
    EXPECT_FALSE(Unbox<bool>(Invoke(FindMethod(derived(), "Flag"), d, flag, &ex)));

    Tests::Color c = Tests::Color::Red;
    // An enumeration is passed by the address of its value. The result must be boxed as Color, not
    // as the integer beneath it.
    void* enumArgs[] = {&c};
    System::Object* painted = Invoke(FindMethod(derived(), "Paint"), d, enumArgs, &ex);
    EXPECT_EQ(painted->GetClass(), ClassOf<Tests::Color>());

    // A static method takes no target, and one without parameters takes no argument array, so both
    // are null.
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "StaticHelper"), nullptr, nullptr, &ex)), 7);
    // Virtual dispatch: the base's method on a derived object runs the override.
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(ClassOf<Base>(), "Speak"), d, nullptr, &ex)), 2);
    // Both sides must be the same Method object: resolving Base's entry against a Derived object
    // ends at the entry a search from Derived finds first.
    EXPECT_EQ(ResolveVirtualMethod(d, FindMethod(ClassOf<Base>(), "Speak")), FindMethod(derived(), "Speak"));
    // Derived has no method of this name, so resolving leaves Base's entry unchanged and both
    // lookups meet in it.
    EXPECT_EQ(ResolveVirtualMethod(d, FindMethod(ClassOf<Base>(), "OnlyBase")), FindMethod(derived(), "OnlyBase"));
}

TEST_F(Invocation, TenArgumentsPassAndAnEleventhIsRefused) {
    auto* d = New<Derived>();
    ArgumentList args;
    // The values 1 to 10 add up to 55, the sum the call to Ten must return; a dropped or repeated
    // argument would change it.
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(args.AddInt(i));
    // The refused value leaves the count at 10, so the same list can still be used for the call
    // below.
    EXPECT_FALSE(args.AddInt(11));
    EXPECT_EQ(args.Count(), 10);
    System::Exception* ex = nullptr;
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Ten"), d, args, &ex)), 55);
    // A count that does not match is refused, not called.
    ArgumentList two;
    two.AddInt(1);
    two.AddInt(2);
    // A search for Get finds the method with one parameter, so two arguments do not fit. The
    // result is null and the reason arrives in ex.
    EXPECT_EQ(Invoke(FindMethod(derived(), "Get"), d, two, &ex), nullptr);
    EXPECT_EQ(ClassNameOf(ex), "System.Reflection.TargetParameterCountException");
    // Cutting the count to 1 keeps the first argument, so the same list now fits and Get receives
    // 1.
    two.SetCount(1);
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Get"), d, two, &ex)), 1);
}

// In each row Invoke must return null and hand the exception over through its last parameter;
// nothing is thrown into the test. The rows cover methods that throw in their body as well as
// targets that do not suit the method.
TEST_F(Invocation, ExceptionsComeBackByValue) {
    auto* d = New<Derived>();
    // A null message means that the row checks the exception's class alone.
    struct Case {
        const char* method;
        System::Object* target;
        const char* exceptionClass;
        const char* message;
    };
    const Case cases[] = {
        {"ThrowsManaged", d, "System.InvalidOperationException", "bad state 7"},
        {"Throws", d, "System.Exception", "native failure"},
        {"Speak", nullptr, "System.NullReferenceException", nullptr},
        {"Speak", New<Tests::Node>(), "System.ArgumentException", nullptr},  // wrong target class
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each row starts from null and cannot pass on the exception
        // of the row before.
        System::Exception* ex = nullptr;
        EXPECT_EQ(Invoke(FindMethod(derived(), c.method), c.target, nullptr, &ex), nullptr);
        ASSERT_NE(ex, nullptr) << c.method;
        EXPECT_EQ(ClassNameOf(ex), c.exceptionClass) << c.method;
        if (c.message) {
            EXPECT_EQ(ToUTF8(ex->get_Message()), c.message);
        }
    }
    // The managed frames at the throw are captured.
    System::Exception* ex = nullptr;
    // The test body is plain C++ and adds no managed frame, so the invoked method is the only one
    // captured and the trace has a single line.
    Invoke(FindMethod(derived(), "ThrowsManaged"), d, nullptr, &ex);
    std::vector<const Method*> frames = ex->GetFrames();
    // A fatal check, because the next line reads the first frame.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetName(), "ThrowsManaged");
    // The trace joins class and method with a dot and puts a space before the parentheses, unlike
    // the double colon in GetSignatureText.
    EXPECT_EQ(ToUTF8(ex->get_StackTrace()), "  at Tests.Derived.ThrowsManaged ()");
    EXPECT_NE(ToUTF8(ex->ToString()).find("System.InvalidOperationException: bad state 7"), std::string::npos);
    EXPECT_TRUE(CaptureStackFrames().empty());  // frames are popped after the call
}

TEST_F(Invocation, RaiseByNameCutsLongMessagesAndFallsBackForUnknownClasses) {
    // CatchManaged runs the body and returns the managed exception that left it, or null when the
    // body ends normally, as the last check of this test shows.
    System::Exception* ex = CatchManaged([] { RaiseException("System", "NullReferenceException", "(null)"); });
    EXPECT_EQ(ClassNameOf(ex), "System.NullReferenceException");
    EXPECT_EQ(ToUTF8(ex->get_Message()), "(null)");
    std::string longText(6000, 'x');
    ex = CatchManaged([&] { RaiseException("System", "ArgumentException", "%s", longText.c_str()); });
    // The formatted text would be 6000 characters long; it is cut to 5119 and still raised.
    EXPECT_EQ(ToUTF8(ex->get_Message()).size(), 5119u);
    ex = CatchManaged([] { RaiseException("Nowhere", "NoSuchException", "lost %d", 1); });
    // An unknown class does not stop the raise. System.Exception takes its place, and the full
    // name asked for goes in front of the formatted message, so it is not lost.
    EXPECT_EQ(ClassNameOf(ex), "System.Exception");
    EXPECT_EQ(ToUTF8(ex->get_Message()), "Nowhere.NoSuchException: lost 1");
    EXPECT_EQ(CatchManaged([] {}), nullptr);
}

TEST_F(Invocation, DefaultArgumentsRegisterEveryCallableArity) {
    auto* d = New<Derived>();
    int arities = 0;
    // The comparison adds as 0 or 1, so this counts the entries named Fire: one for each of the
    // arities 1, 2 and 3 invoked below.
    for (const Method* m : derived()->GetMethods()) arities += m->GetName() == "Fire";
    EXPECT_EQ(arities, 3);
    System::Exception* ex = nullptr;
    ArgumentList one;
    one.AddInt(2);
    // The sum shows which defaults were filled in: the 2 gives 200, the omitted float 5 and the
    // omitted string 3. With 1.0 passed for the float, the middle term becomes 10.
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Fire", 1), d, one, &ex)), 200 + 5 + 3);
    ArgumentList two;
    two.AddInt(2);
    two.AddFloat(1.0f);
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Fire", 2), d, two, &ex)), 200 + 10 + 3);
    ArgumentList three;
    three.AddInt(2);
    three.AddFloat(1.0f);
    three.AddObject(System::String::New("abc"));
    // The string "abc" adds 3, just as the omitted one does, so this total equals that of the
    // two-argument call.
    EXPECT_EQ(Unbox<int32_t>(Invoke(FindMethod(derived(), "Fire", 3), d, three, &ex)), 200 + 10 + 3);
}

TEST_F(Invocation, MembersByNameGetSetAndInvoke) {
    auto* d = New<Derived>();
    System::Exception* ex = nullptr;
    System::Object* value = nullptr;
    ASSERT_TRUE(GetMemberByName(d, "publicField", &value, &ex));
    EXPECT_EQ(Unbox<int32_t>(value), 3);
    // The lookup also covers inherited members: baseField belongs to Base and is reached through
    // the Derived object.
    EXPECT_TRUE(SetMemberByName(d, "baseField", Box<int32_t>(12), &ex));
    EXPECT_EQ(d->baseField, 12);
    // Level is read back both through get_Level and by name, so setting and getting by name must
    // agree with the accessor.
    EXPECT_TRUE(SetMemberByName(d, "Level", Box<int32_t>(4), &ex));
    EXPECT_EQ(d->get_Level(), 4);
    ASSERT_TRUE(GetMemberByName(d, "Level", &value, &ex));
    EXPECT_EQ(Unbox<int32_t>(value), 4);
    // True means that the member was found, not that the value was stored. A boxed float does not
    // fit the int field, so ex carries the cast failure and the field keeps its 3.
    EXPECT_TRUE(SetMemberByName(d, "publicField", Box<float>(1.0f), &ex));
    EXPECT_EQ(ClassNameOf(ex), "System.InvalidCastException");
    EXPECT_EQ(d->publicField, 3);
    auto* node = New<Tests::Node>();
    // An object for a reference field is passed as it is, without boxing, and the field then holds
    // that same object.
    EXPECT_TRUE(SetMemberByName(d, "ref", node, &ex));
    EXPECT_EQ(d->ref.Get(), node);
    // False is kept for a name that matches no member at all.
    EXPECT_FALSE(GetMemberByName(d, "missing", &value, &ex));

    ArgumentList args;
    args.AddInt(3);
    args.AddInt(4);
    EXPECT_EQ(Unbox<int32_t>(InvokeByName(d, "Add", args, &ex)), 7);
    ArgumentList none;
    // A missing method is reported through ex, unlike a missing field or property, which is
    // reported by the false result above.
    EXPECT_EQ(InvokeByName(d, "Missing", none, &ex), nullptr);
    EXPECT_EQ(ClassNameOf(ex), "System.MissingMethodException");
    EXPECT_EQ(Unbox<int32_t>(InvokeStaticByName(ClassOf<Base>(), "StaticHelper", none, &ex)), 7);
}

TEST_F(Invocation, InterfaceMethodsDispatchToTheImplementationAndIteratorsRefuseReset) {
    auto* d = New<Derived>();
    // Count(2) allows two successful steps, the first with a Current of 0; the third MoveNext
    // returns false.
    System::Object* it = d->Count(2).Get();
    Class* enumerator = ClassOf<System::Collections::IEnumerator>();
    EXPECT_TRUE(it->GetClass()->IsSubclassOf(enumerator));
    // The methods come from the interface, not from the iterator's class, so each Invoke below has
    // to find the implementation from its target object.
    const Method* moveNext = FindMethod(enumerator, "MoveNext");
    const Method* current = FindMethod(enumerator, "get_Current");
    ASSERT_NE(moveNext, nullptr);
    EXPECT_EQ(ResolveVirtualMethod(it, moveNext)->GetClass(), it->GetClass());
    System::Exception* ex = nullptr;
    EXPECT_TRUE(Unbox<bool>(Invoke(moveNext, it, nullptr, &ex)));
    EXPECT_EQ(Unbox<int32_t>(Invoke(current, it, nullptr, &ex)), 0);
    EXPECT_TRUE(Unbox<bool>(Invoke(moveNext, it, nullptr, &ex)));
    EXPECT_FALSE(Unbox<bool>(Invoke(moveNext, it, nullptr, &ex)));
    Invoke(FindMethod(enumerator, "Reset"), it, nullptr, &ex);
    EXPECT_EQ(ClassNameOf(ex), "System.NotSupportedException");

    // An exception inside a step comes back from MoveNext and ends the coroutine.
    System::Object* failing = d->Failing().Get();
    EXPECT_TRUE(Unbox<bool>(Invoke(moveNext, failing, nullptr, &ex)));
    EXPECT_EQ(Invoke(current, failing, nullptr, &ex), nullptr);
    EXPECT_EQ(Invoke(moveNext, failing, nullptr, &ex), nullptr);
    EXPECT_EQ(ClassNameOf(ex), "System.InvalidOperationException");
    // After the exception the coroutine is over: a further step answers false instead of throwing
    // again.
    EXPECT_FALSE(Unbox<bool>(Invoke(moveNext, failing, nullptr, &ex)));
}

TEST_F(Invocation, ACoroutineDisposedDuringItsOwnStepEndsAfterIt) {
    // The coroutine is given the address of this handle while it is still empty. That works
    // because the body does not run until the first MoveNext, and by then the handle holds the
    // iterator.
    Handle<Iterator> self;
    // What the body needs comes in as parameters, which are copied into the coroutine's frame.
    // Captures would stay in the lambda object and would be reached through it at every step.
    auto body = [](Handle<Iterator>* me, int* after) -> Enumerator {
        EXPECT_FALSE(me->Get()->MoveNext());  // no re-entry
        // The step is still running on this frame, so the frame must outlive the call: the
        // increment on the next line has to happen, and the disposal takes effect when the step
        // ends.
        me->Get()->Dispose();
        ++*after;
        co_yield nullptr;
        ++*after;
    };
    int after = 0;
    Enumerator e = body(&self, &after);
    self.Reset(e.Get());
    // The step reaches its yield and yet answers false, because it was disposed on the way. The
    // second increment is never reached, so after stays at 1.
    EXPECT_FALSE(e->MoveNext());
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(e->MoveNext());
    EXPECT_EQ(after, 1);
}

TEST_F(Invocation, CoroutinesStartSuspended) {
    int steps = 0;
    auto body = [](int* counter) -> Enumerator {
        ++*counter;
        co_yield nullptr;
        ++*counter;
    };
    Enumerator e = body(&steps);
    // Calling the body only creates the coroutine. None of its statements has run, so the counter
    // is still 0.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(e->MoveNext());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(e->get_Current(), nullptr);
    // This step runs the code after the yield, raising the counter to 2, and then reaches the end,
    // so it answers false although it did work.
    EXPECT_FALSE(e->MoveNext());
    EXPECT_EQ(steps, 2);
    // Stepping a finished coroutine is allowed and answers false again.
    EXPECT_FALSE(e->MoveNext());
}

namespace {
// The two functions add different amounts, so a result also tells which one was called.
int32_t IcallA(int32_t x) { return x + 1; }
int32_t IcallB(int32_t x) { return x + 2; }
}  // namespace

TEST_F(Invocation, InternalCallsResolveByWholeTextThenByNameBeforeTheParenthesis) {
    // A name registered without a parameter list serves every signature whose text before the
    // parenthesis equals it, whatever the parameters are.
    AddInternalCall("Tests.Icalls::Get", &IcallA);
    // Registered with its parameter list, so only this whole text finds it. A request for
    // Full(System.Single) falls back to the bare name, which is not registered, and gets null.
    AddInternalCall("Tests.Icalls::Full(System.Int32)", &IcallB);
    AddInternalCall("Tests.Icalls::Twice", &IcallA);
    AddInternalCall("Tests.Icalls::Twice", &IcallB);  // the second registration wins
    struct Case {
        const char* signature;
        InternalCallFn expected;
    };
    // The casts give both functions the table's common pointer type, for comparison only. A call
    // goes through a cell that names the real signature.
    auto fa = reinterpret_cast<InternalCallFn>(&IcallA);
    auto fb = reinterpret_cast<InternalCallFn>(&IcallB);
    const Case cases[] = {
        {"Tests.Icalls::Get(MorvaEngine.Vector3&)", fa},
        {"Tests.Icalls::Get(System.Int32,System.String)", fa},
        {"Tests.Icalls::Get", fa},
        {"Tests.Icalls::Full(System.Int32)", fb},
        {"Tests.Icalls::Full(System.Single)", nullptr},
        {"Tests.Icalls::Twice()", fb},
        {"Tests.Icalls::get(MorvaEngine.Vector3&)", nullptr},
        {"tests.Icalls::Get", nullptr},
        {"Tests.Icalls::Unknown", nullptr},
        {"Tests.Icalls::Unknown()", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveInternalCall(c.signature), c.expected) << c.signature;

    // The whole text is not registered, so the cell falls back to the name before the parenthesis
    // and reaches IcallA: 1 + 1 = 2.
    static InternalCall<int32_t(int32_t)> cell{"Tests.Icalls::Get(System.Int32)"};
    EXPECT_EQ(cell(1), 2);
    // Making a cell for an unknown name throws nothing; the exception comes when it is called.
    // Being static, the cell can be used in the lambda below without a capture.
    static InternalCall<int32_t(int32_t)> missing{"Tests.Icalls::Nothing(System.Int32)"};
    System::Exception* ex = CatchManaged([] { missing(1); });
    EXPECT_EQ(ClassNameOf(ex), "System.MissingMethodException");
}

TEST_F(Invocation, DefaultConstructorRunsSeparatelyFromCreation) {
    // The count is compared with its starting value, since other tests in the same process may
    // already have made Counted objects.
    int before = Tests::Counted::constructed;
    // CreateInstance leaves the registered constructor unrun: ready is still false and the count
    // has not moved.
    auto* c = static_cast<Tests::Counted*>(ClassOf<Tests::Counted>()->CreateInstance());
    EXPECT_FALSE(c->ready);
    EXPECT_EQ(Tests::Counted::constructed, before);
    System::Exception* ex = nullptr;
    RunDefaultConstructor(c, &ex);
    EXPECT_EQ(ex, nullptr);
    EXPECT_TRUE(c->ready);
    EXPECT_TRUE(New<Tests::Counted>()->ready);
    // One comes from RunDefaultConstructor and one from New; CreateInstance added none.
    EXPECT_EQ(Tests::Counted::constructed, before + 2);
    RunDefaultConstructor(New<Tests::Node>(), &ex);  // no ".ctor" registered: nothing to run
    EXPECT_EQ(ex, nullptr);
}

namespace {
// A C++ local that owns heap memory (a text past the short-string buffer) and counts the live ones.
struct OwnedLocal {
    static inline int live = 0;
    std::string text = "an owned text longer than any short-string buffer";
    OwnedLocal() { ++live; }
    // A copy would skip the counting constructor but still count down when destroyed, so copying
    // is ruled out to keep live equal to the number of objects.
    OwnedLocal(const OwnedLocal&) = delete;
    OwnedLocal& operator=(const OwnedLocal&) = delete;
    ~OwnedLocal() { --live; }
};

// Calls itself until depth reaches 0, so depth + 1 frames each hold a counted local and a vector
// of three strings when the throw comes. A depth of 4 leaves five such frames to unwind.
[[noreturn]] void ThrowUnderOwners(int depth) {
    OwnedLocal here;
    std::vector<std::string> more(3, here.text);
    if (depth > 0) ThrowUnderOwners(depth - 1);
    ThrowNew<System::InvalidOperationException>("thrown under %d owners", int(OwnedLocal::live));
}
}  // namespace

TEST_F(Invocation, AManagedExceptionThrownThroughCppFramesDestroysTheirLocals) {
    // Each road returns the exception it met, so the loop below can put the same demands on all of
    // them: the exception arrives, and no OwnedLocal is left alive.
    struct Road {
        const char* name;
        std::function<System::Exception*()> run;
    };
    const Road roads[] = {
        {"plain frames to the catcher", [] { return CatchManaged([] { ThrowUnderOwners(4); }); }},
        {"a delegate's call",
         [] {
             // At the throw four counted locals are alive: the one in the delegate's body and
             // three from a depth of 2. All must go as the exception passes through the delegate's
             // call.
             auto* action = NewDelegate<System::Action>([] {
                 OwnedLocal inDelegate;
                 ThrowUnderOwners(2);
             });
             return CatchManaged([action] { action->Invoke(); });
         }},
        {"a coroutine's step",
         [] {
             auto body = []() -> Enumerator {
                 // This local is kept in the coroutine's frame between the steps. At the throw in
                 // the second step it is alive together with inTheStep and the two locals from a
                 // depth of 1.
                 OwnedLocal acrossTheYield;
                 co_yield nullptr;
                 OwnedLocal inTheStep;
                 ThrowUnderOwners(1);
             };
             Enumerator steps = body();
             // The first step must stop at the yield without an exception, or the check on the
             // kept local would say nothing.
             System::Exception* first = CatchManaged([&] { steps->MoveNext(); });
             EXPECT_EQ(first, nullptr);
             EXPECT_EQ(OwnedLocal::live, 1) << "the yield keeps its local";
             return CatchManaged([&] { steps->MoveNext(); });
         }},
        {"an invoked method",
         [] {
             System::Exception* ex = nullptr;
             // Invoke catches the exception itself and hands it over in ex, so this road needs no
             // CatchManaged.
             Invoke(FindMethod(ClassOf<Derived>(), "ThrowsManaged"), New<Derived>(), nullptr, &ex);
             OwnedLocal after;  // nothing of the call is left on the stack either
             return ex;
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        System::Exception* ex = road.run();
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ClassNameOf(ex), "System.InvalidOperationException");
        EXPECT_EQ(OwnedLocal::live, 0);
    }
    // A suspended coroutine's local lives in its frame on the collector's heap: owned, not leaked. With that heap
    // shown to it, the address sanitizer's leak checker (where it runs) finds nothing the roads above left behind.
    auto suspended = []() -> Enumerator {
        OwnedLocal inTheFrame;
        co_yield nullptr;
    };
    // The handle takes over the iterator from the temporary Enumerator, which is gone at the end
    // of this statement.
    Handle<Iterator> held(suspended().Get());
    EXPECT_TRUE(held->MoveNext());
    EXPECT_EQ(OwnedLocal::live, 1);
    // This has to come before the leak check and while the coroutine is suspended, since the
    // local's text is then owned from inside the collector's heap.
    ExposeHeapToLeakChecker();
#if defined(MORVA_ADDRESS_SANITIZER)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    // Disposing a suspended coroutine destroys the locals in its frame at once: the count is 0 on
    // the next line without waiting for a collection.
    held->Dispose();
    EXPECT_EQ(OwnedLocal::live, 0);
}
