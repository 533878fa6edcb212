// The checked references (Ref<T>, Ptr<T>) and the cached interface casts game code goes through.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;

namespace CheckedReferenceTests {
class IShape {
    MORVA_INTERFACE("CheckedReferenceTests", IShape)
  public:
    virtual int32_t Corners() = 0;
    virtual ~IShape() = default;
};
class IColored {
    MORVA_INTERFACE("CheckedReferenceTests", IColored)
  public:
    virtual int32_t Color() = 0;
    virtual ~IColored() = default;
};

// The interfaces sit at different distances from the object's start in each class.
class Square : public System::Object, public IShape {
    MORVA_CLASS("CheckedReferenceTests", Square, System::Object)
  public:
    int32_t Corners() override { return 4; }
};
class Painted : public System::Object, public IColored, public IShape {
    MORVA_CLASS("CheckedReferenceTests", Painted, System::Object)
  public:
    int64_t padding[3] = {};
    int32_t Color() override { return 7; }
    int32_t Corners() override { return 3; }
};
class BigSquare : public Square {
    MORVA_CLASS("CheckedReferenceTests", BigSquare, Square)
  public:
    // Differs from Square's 4, so a cast to IShape on a BigSquare can be seen to reach the
    // override.
    int32_t Corners() override { return 40; }
};
class Plain : public System::Object {
    MORVA_MEMBERLESS_CLASS("CheckedReferenceTests", Plain, System::Object)
};
MORVA_BIND(IShape) { MORVA_METHOD(Corners); }
MORVA_BIND(IColored) { MORVA_METHOD(Color); }
MORVA_BIND(Square) { b.Interface<IShape>(); }
MORVA_BIND(Painted) {
    b.Interface<IColored>();
    b.Interface<IShape>();
}
// Lists nothing itself: BigSquare has IShape only through its parent Square, which lets the cast
// tests cover an inherited interface.
MORVA_BIND(BigSquare) {}

void RegisterCheckedReferenceClasses() {
    // A plain flag is enough because the tests call this from their own thread before starting any
    // workers.
    static bool done = false;
    if (done) return;
    done = true;
    ClassList<IShape, IColored, Square, Painted, BigSquare, Plain>::Register(CreateImage("CheckedReferences.dll"));
}

// The fixed text for null lets a message check fail readably when nothing was raised.
std::string MessageOf(System::Exception* ex) { return ex != nullptr ? ex->get_Message()->ToUTF8() : "<none>"; }

TEST(CheckedReferences, DereferencingNullRaisesNullReferenceExceptionInsteadOfCrashing) {
    Tests::RegisterTestClasses();
    auto* node = New<Tests::Node>(5);
    Ref<Tests::Node> nullRef, liveRef(node);
    Ptr<Tests::Node> nullPtr, livePtr(node);
    struct Case {
        const char* what;
        std::function<void()> dereference;
        bool raises;
    } cases[] = {
        {"Ref ->", [&] { (void)nullRef->value; }, true},
        {"Ref *", [&] { (void)(*nullRef).value; }, true},
        {"Ptr ->", [&] { (void)nullPtr->value; }, true},
        {"Ptr *", [&] { (void)(*nullPtr).value; }, true},
        {"live Ref ->", [&] { EXPECT_EQ(liveRef->value, 5); }, false},
        {"live Ptr *", [&] { EXPECT_EQ((*livePtr).value, 5); }, false},
    };
    // Each case runs inside CatchManaged, which hands back the raised exception or null. The live
    // cases also check the value they read, from within their own function.
    for (const Case& c : cases) {
        System::Exception* ex = CatchManaged(c.dereference);
        if (!c.raises) {
            EXPECT_EQ(ex, nullptr) << c.what;
            continue;
        }
        // If nothing was raised, ex is null and the cast gives null as well, so this check also
        // catches a missing exception.
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << c.what;
        EXPECT_EQ(MessageOf(ex), "Object reference not set to an instance of an object") << c.what;
    }
    // Ptr passes as the plain pointer it holds; both keep a pointer's size and resolve to T's class.
    Tests::Node* plain = livePtr;
    EXPECT_EQ(plain, node);
    EXPECT_TRUE(nullPtr == nullptr);
    EXPECT_EQ(ClassOf<Ptr<Tests::Node>>(), ClassOf<Tests::Node>());
    // With the size of a raw pointer, a checked reference can stand in for one as a field without
    // moving the fields after it.
    static_assert(sizeof(Ptr<Tests::Node>) == sizeof(void*) && sizeof(Ref<Tests::Node>) == sizeof(void*));
}

TEST(CheckedReferences, ASetCachedPointerIsAliveWithoutTheHookAndEachHookHasItsOwnClassAnswers) {
    Tests::RegisterTestClasses();
    // Node plays an engine object: `next` is its cached native pointer, a value of 0 a destroyed object.
    auto* node = New<Tests::Node>(0);
    // The hook takes the cached pointer's place as a byte distance from the start of the object,
    // so one measurement serves every Node.
    const std::ptrdiff_t cachedOffset = reinterpret_cast<char*>(&node->next) - reinterpret_cast<char*>(node);
    // Static because a lambda without captures can reach it only that way. It counts how often the
    // hook is asked.
    static int s_asked = 0;
    SetLivenessHook(
        ClassOf<Tests::Node>(),
        [](System::Object* o) {
            ++s_asked;
            return static_cast<Tests::Node*>(o)->value != 0;
        },
        cachedOffset);
    Ref<Tests::Node> ref(node);
    EXPECT_FALSE(static_cast<bool>(ref));  // pointer clear: the hook decides
    // The node's value is still 0, for which the hook would answer dead. A true result below can
    // therefore come only from the pointer being set.
    node->next = node;
    s_asked = 0;
    EXPECT_TRUE(static_cast<bool>(ref));
    EXPECT_EQ(s_asked, 0);  // pointer set: alive without asking
    // With the pointer cleared again, the answer goes back to the hook, which is asked exactly
    // once.
    node->next = nullptr;
    EXPECT_FALSE(static_cast<bool>(ref));
    EXPECT_EQ(s_asked, 1);

    // Another base: Node is no engine object any more, whatever was cached for it before.
    SetLivenessHook(
        ClassOf<Tests::Derived>(), [](System::Object*) { return false; }, cachedOffset);
    // The same ref to a node with value 0 is now alive, because the hook covers Derived and no
    // longer Node. An answer remembered from the earlier hook would be wrong here.
    EXPECT_TRUE(static_cast<bool>(ref));
    Ref<Tests::Derived> derived(New<Tests::Derived>());
    EXPECT_FALSE(static_cast<bool>(derived));
    // The hook is shared state, so it is taken away at the end; otherwise it would still judge
    // Derived objects in tests that run later.
    SetLivenessHook(nullptr, nullptr);
    EXPECT_TRUE(static_cast<bool>(derived));
}

TEST(InterfaceCasts, AnswerAsDynamicCastDoesOnFirstUseAndFromTheTableAfter) {
    RegisterCheckedReferenceClasses();
    // The list covers an interface at two positions, an inherited one, a class with neither
    // interface, and null, for which both casts must give null.
    System::Object* objects[] = {New<Square>(), New<Painted>(), New<BigSquare>(), New<Plain>(), nullptr};
    // The second pass repeats the same questions, so by then each answer for a live object can
    // come from the table.
    for (int pass = 0; pass < 2; ++pass) {
        for (System::Object* o : objects) {
            EXPECT_EQ(InterfaceCast<IShape>(o), dynamic_cast<IShape*>(o)) << pass;
            EXPECT_EQ(InterfaceCast<IColored>(o), dynamic_cast<IColored*>(o)) << pass;
        }
    }
    // Calling through the result proves that the pointer refers to the right part of the object,
    // as a wrong one would reach another function table.
    EXPECT_EQ(InterfaceCast<IShape>(objects[2])->Corners(), 40);
    EXPECT_EQ(InterfaceCast<IShape>(objects[1])->Corners(), 3);
    EXPECT_EQ(InterfaceCast<IColored>(objects[1])->Color(), 7);
}

TEST(InterfaceCasts, ThreadsFillingTheTableTogetherAgreeWithDynamicCast) {
    RegisterCheckedReferenceClasses();
    // On this thread's stack, where the collector sees them while the workers read them.
    System::Object* objects[] = {New<Square>(), New<Painted>(), New<BigSquare>(), New<Plain>()};
    IShape* expected[4];
    // The expected pointers are worked out before any thread starts, so the workers only read
    // them. The entry for Plain is null.
    for (int k = 0; k < 4; ++k) expected[k] = dynamic_cast<IShape*>(objects[k]);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                // Adding t makes the threads begin on different objects: at i = 0, thread 1 asks
                // about Painted while thread 2 asks about BigSquare. Each thread visits every
                // object 5000 times.
                const int k = (i + t) % 4;
                if (InterfaceCast<IShape>(objects[k]) != expected[k]) ++wrong;
            }
        });
    }
    // The workers use locals of this function by reference, so all of them must finish before the
    // count is read and the function returns.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}
}  // namespace CheckedReferenceTests
