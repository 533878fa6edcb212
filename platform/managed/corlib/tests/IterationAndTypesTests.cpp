// for-each disposal of enumerators (on completion, break and throw) and the type-tested casts.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/TypeInfo.h"

using namespace managed;

namespace IterationTests {
// Dog and Cat are siblings under Animal, so a Dog passes as an Animal while a cast to Cat must
// fail.
class Animal : public System::Object {
    MORVA_MEMBERLESS_CLASS("IterationTests", Animal, System::Object)
};
class Dog : public Animal {
    MORVA_MEMBERLESS_CLASS("IterationTests", Dog, Animal)
};
class Cat : public Animal {
    MORVA_MEMBERLESS_CLASS("IterationTests", Cat, Animal)
};

// A hand-written enumerator class that the runtime only knows through IDisposable's Dispose.
class Countdown : public System::Collections::IEnumerator {
    MORVA_CLASS("IterationTests", Countdown, System::Object)

  public:
    // The count drops before get_Current reads it, so a start of 3 yields 2, 1, 0.
    bool MoveNext() override { return n-- > 0; }
    System::Object* get_Current() override { return Box(n); }
    void Reset() override {}
    void Dispose() {
        // Counted before the throw, so a failing Dispose still shows that it was called, and how
        // often.
        ++disposed;
        if (throwOnDispose) ThrowNew<System::ObjectDisposedException>("dispose failed");
    }
    int32_t n = 3;
    int32_t disposed = 0;
    bool throwOnDispose = false;
};

// In C++ the class derives only from IEnumerator; IDisposable is declared here alone. Code that
// wants to dispose a Countdown therefore has to go through the runtime's interface data, as a C++
// cast would find nothing.
MORVA_BIND(Countdown) {
    b.Interface<System::Collections::IEnumerator>();
    b.Interface<System::IDisposable>();
    // Dispose is not virtual in C++ but is bound as virtual, as managed metadata expects of a
    // method that implements an interface.
    MORVA_METHOD(Dispose, kVirtualMethod);
}

// Tests that need these classes call this first. Later calls do nothing, so tests can run singly
// or in any order.
void Register() {
    static std::once_flag once;
    std::call_once(once, [] { ClassList<Animal, Dog, Cat, Countdown>::Register(GetGameImage()); });
}

// Stands for an open database statement held by an iterator's frame.
struct Statement {
    int* open;
    // The count rises here and falls in the destructor, so it equals the number of live
    // statements.
    explicit Statement(int* counter) : open(counter) { ++*open; }
    ~Statement() { --*open; }
};
// Shared by the tests that run Rows, which reset it to 0 before they start counting.
int g_open = 0;

// A coroutine: the statement is a local in its frame, so it is released when the body ends, when
// an exception leaves it, or when a suspended frame is destroyed. The parameters are taken by
// value because the frame outlives the call. With failAtTwo set, rows 0 and 1 are yielded before
// the throw.
Enumerator Rows(int32_t count, bool failAtTwo) {
    Statement statement(&g_open);
    for (int32_t i = 0; i < count; ++i) {
        if (failAtTwo && i == 2) ThrowNew<System::FormatException>("bad row");
        co_yield i;
    }
}
}  // namespace IterationTests

namespace {
using namespace IterationTests;

// The null case gives a text as well, so a call that did not throw shows up as a plain mismatch
// instead of a crash.
std::string IterationExceptionText(System::Exception* ex) {
    return ex == nullptr ? "(none)" : ex->GetClass()->GetFullName() + ": " + ToUTF8(ex->get_Message());
}

TEST(Iteration, ForEachDisposesTheIteratorOnEveryWayOut) {
    Register();
    g_open = 0;
    int32_t sum = 0;
    // A body that returns nothing runs to the end: 0 + 1 + 2 + 3 + 4 = 10. A body that returns
    // bool stops the loop with false.
    ForEach<int32_t>(Rows(5, false), [&](int32_t v) { sum += v; });
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(g_open, 0) << "completed";

    // The iterator is kept in a variable so that it can be tried again after the loop has disposed
    // it.
    Iterator* it = Rows(5, false).Get();
    int32_t seen = 0;
    ForEach<int32_t>(it, [&](int32_t v) {
        seen = v;
        EXPECT_EQ(g_open, 1);
        // Row 0 gives true and goes on; row 1 gives false and ends the loop, hence seen is 1.
        return v < 1;  // break after the second row
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(g_open, 0) << "break releases the statement without waiting for the finalizer";
    // A disposed iterator reports its end instead of resuming at row 2.
    EXPECT_FALSE(it->MoveNext());

    System::Exception* ex = CatchManaged([] {
        ForEach<int32_t>(Rows(5, false), [](int32_t v) {
            if (v == 3) ThrowNew<System::ArgumentException>("stop");
        });
    });
    EXPECT_EQ(IterationExceptionText(ex), "System.ArgumentException: stop");
    EXPECT_EQ(g_open, 0) << "a throwing body";

    // Here the exception comes from inside the iterator, so the frame is unwound by its own throw
    // and not while suspended at a yield.
    ex = CatchManaged([] { ForEach<int32_t>(Rows(5, true), [](int32_t) {}); });
    EXPECT_EQ(IterationExceptionText(ex), "System.FormatException: bad row");
    EXPECT_EQ(g_open, 0) << "a throwing iterator";

    ex = CatchManaged([] { ForEach<System::String*>(Rows(5, false), [](System::String*) {}); });
    // rfind with position 0 is a prefix test; the type names that follow in the message are left
    // open.
    EXPECT_EQ(IterationExceptionText(ex).rfind("System.InvalidCastException: Cannot cast from source type", 0), 0u);
    EXPECT_EQ(g_open, 0) << "an element of another type";

    {
        Iterator* scoped = Rows(5, false).Get();
        EnumeratorScope scope(scoped);
        ASSERT_TRUE(scoped->MoveNext());
        EXPECT_EQ(g_open, 1);
    }
    EXPECT_EQ(g_open, 0) << "scope end";
}

TEST(Iteration, ForEachDisposesOtherEnumeratorsThroughIDisposable) {
    Register();
    auto* c = New<Countdown>();
    std::string order;
    ForEach<int32_t>(c, [&](int32_t v) { order += std::to_string(v); });
    EXPECT_EQ(order, "210");
    EXPECT_EQ(c->disposed, 1);

    auto* failing = New<Countdown>();
    // Both the body and Dispose throw. The later exception replaces the one from the body, and
    // Dispose is not tried a second time.
    failing->throwOnDispose = true;
    System::Exception* ex =
        CatchManaged([&] { ForEach<int32_t>(failing, [](int32_t) { ThrowNew<System::ArgumentException>("body"); }); });
    EXPECT_EQ(IterationExceptionText(ex), "System.ObjectDisposedException: dispose failed") << "as a finally would";
    EXPECT_EQ(failing->disposed, 1);
}

TEST(Iteration, SequenceStartsAFreshIteratorPerEnumeration) {
    Register();
    g_open = 0;
    auto* limit = Box(int32_t{4});  // a managed capture: lives in the delegate's GC memory
    // The lambda holds only a pointer to the boxed 4. The collection between the two loops would
    // free that box if the collector could not see the capture, and the second loop reads it
    // again.
    Sequence* rows = MakeSequence([limit] { return Rows(Unbox<int32_t>(limit), false); });
    std::string first, second;
    ForEach<int32_t>(rows, [&](int32_t v) {
        first += std::to_string(v);
        return v < 1;
    });
    Collect();
    ForEach<int32_t>(rows, [&](int32_t v) { second += std::to_string(v); });
    // The first loop breaks after row 1, yet the second begins at 0 again: a new iterator is made
    // each time, not the old one resumed.
    EXPECT_EQ(first, "01");
    EXPECT_EQ(second, "0123");
    EXPECT_EQ(g_open, 0);
    EXPECT_TRUE(rows->GetClass()->Implements(FindClassAnywhere("System.Collections", "IEnumerable")));
    // The cast gives the lambda its return type. A factory that returns null surfaces as a managed
    // null reference error when the sequence is enumerated.
    Sequence* broken = MakeSequence([] { return static_cast<System::Collections::IEnumerator*>(nullptr); });
    EXPECT_EQ(IterationExceptionText(CatchManaged([&] { ForEach<int32_t>(broken, [](int32_t) {}); })),
              "System.NullReferenceException: Object reference not set to an instance of an object");
}

TEST(TypeInfo, TypeObjectsBaseWalkAndCasts) {
    Register();
    System::Object* dog = New<Dog>();
    System::Object* text = System::String::New("x");
    System::Object* bytes = Array<uint8_t>::New(2);

    // These are pointer comparisons, so a class must have one type object, whichever way it is
    // reached.
    EXPECT_EQ(GetType(dog), TypeOf<Dog>());
    EXPECT_EQ(ToUTF8(TypeOf<Dog>()->get_FullName()), "IterationTests.Dog");
    EXPECT_EQ(ToUTF8(GetType(text)->get_FullName()), "System.String");
    EXPECT_EQ(GetType(bytes), TypeOf<Array<uint8_t>>());
    EXPECT_EQ(ToUTF8(GetType(Box(int32_t{1}))->get_Name()), "Int32");
    // The suffix after the backtick is the number of type parameters, as in managed names.
    EXPECT_EQ(ToUTF8(TypeOf<List<System::String*>>()->get_Name()), "List`1");

    EXPECT_EQ(GetBaseType(TypeOf<Dog>()), TypeOf<Animal>());
    EXPECT_EQ(GetBaseType(TypeOf<Animal>()), TypeOf<System::Object>());
    // Null marks the end of the base walk.
    EXPECT_EQ(GetBaseType(TypeOf<System::Object>()), nullptr);
    EXPECT_TRUE(IsSubclassOf(TypeOf<Dog>(), TypeOf<System::Object>()));
    // A type is not a subclass of itself; the relation is strict.
    EXPECT_FALSE(IsSubclassOf(TypeOf<Dog>(), TypeOf<Dog>()));
    EXPECT_TRUE(IsAssignableFrom(TypeOf<Animal>(), TypeOf<Dog>()));
    EXPECT_FALSE(IsAssignableFrom(TypeOf<Dog>(), TypeOf<Animal>()));
    EXPECT_TRUE(IsAssignableFrom(TypeOf<System::Collections::IEnumerator>(), TypeOf<Countdown>()));

    EXPECT_TRUE(Is<Animal*>(dog));
    EXPECT_FALSE(Is<Cat*>(dog));
    // Null is an instance of nothing, so Is gives false, while Cast to a reference type lets null
    // through.
    EXPECT_FALSE(Is<Animal*>(nullptr));
    EXPECT_EQ(As<Cat*>(dog), nullptr);
    EXPECT_EQ(As<Animal*>(dog), dog);
    EXPECT_EQ(Cast<Animal*>(nullptr), nullptr);
    EXPECT_TRUE(Is<int32_t>(Box(int32_t{4})));
    EXPECT_EQ(Cast<int32_t>(Box(int32_t{4})), 4);

    struct Case {
        std::function<void()> cast;
        const char* expected;
    };
    // A boxed float is not converted to int: unboxing needs the exact type. Null fails for int32_t
    // with a null reference error, not a cast error, because a value type cannot hold null.
    Case cases[] = {
        {[&] { Cast<Cat*>(dog); },
         "System.InvalidCastException: Cannot cast from source type 'IterationTests.Dog' to destination type "
         "'IterationTests.Cat'."},
        {[&] { Cast<System::String*>(bytes); },
         "System.InvalidCastException: Cannot cast from source type 'System.Byte[]' to destination type "
         "'System.String'."},
        {[&] { Cast<int32_t>(Box(1.0f)); },
         "System.InvalidCastException: Cannot cast from source type 'System.Single' to destination type "
         "'System.Int32'."},
        {[&] { Cast<int32_t>(nullptr); },
         "System.NullReferenceException: Object reference not set to an instance of an object"},
        {[&] { GetType(nullptr); },
         "System.NullReferenceException: Object reference not set to an instance of an object"},
    };
    for (auto& c : cases) EXPECT_EQ(IterationExceptionText(CatchManaged(c.cast)), c.expected);
}
}  // namespace
