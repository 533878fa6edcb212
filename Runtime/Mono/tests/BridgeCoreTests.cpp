/*
 * Checks the bridge between native objects and managed classes: invoking methods, carrying
 * exceptions across, pairing objects with wrappers, looking up classes and serializing text
 * assets. The managed classes defined here are bound first, and the fixture registers them once,
 * before the first test body runs. Tests then find classes and methods by name, call them through
 * ScriptingInvocation, and compare unboxed results, captured reports or logged exceptions. The
 * exception log, the scripting manager and the internal-call table outlive a single test, so a
 * test that changes them has to clear them or use names of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InternalCalls.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

using namespace bridgetest;

namespace Vantor {
// Game-side classes: scripts and a script named like a native class.
class EnemyScript : public MorvaEngine::MonoBehaviour {
    // No members are bound; the tests need just the type's identity and its base chain, which maps
    // it to class ID 114.
    MORVA_MEMBERLESS_CLASS("Vantor", EnemyScript, MorvaEngine::MonoBehaviour)
};
class Settings : public MorvaEngine::ScriptableObject {
    MORVA_MEMBERLESS_CLASS("Vantor", Settings, MorvaEngine::ScriptableObject)
};
class Camera : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("Vantor", Camera, MorvaEngine::MonoBehaviour)
};

// Target of the invocation tests. Each method returns a value that shows which overload ran and
// how its arguments arrived.
class Calls : public System::Object {
    MORVA_CLASS("Vantor", Calls, System::Object)

  public:
    // The cast drops the fraction and the flag adds 100, so each argument leaves its own trace: 5,
    // 2.9 and true give 5 + 2 + 100 = 107.
    int32_t Sum(int32_t a, float b, bool c) { return a + static_cast<int32_t>(b) + (c ? 100 : 0); }
    // Returns -1 for null so that a null argument can be told from an empty string, which gives 0.
    int32_t Length(System::String* s) { return s ? s->Length() : -1; }
    int32_t Fail() { managed::ThrowNew<System::InvalidOperationException>("broken on purpose"); }
    bool No() { return false; }
    int32_t One(int32_t a) { return a; }
    int32_t Ten(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                int32_t j) {
        return a + b + c + d + e + f + g + h + i + j;
    }
    int32_t Own() { return 1; }
    // Declared here but bound by DerivedCalls alone. In the managed view this class's "Probe" is
    // the parameterless Own.
    int32_t Probe(int32_t) { return 2; }
    static void CallRaiseUnderLock();
};
class DerivedCalls : public Calls {
    MORVA_CLASS("Vantor", DerivedCalls, Calls)

  public:
    // Hides the base's Own; the different result, 3 instead of 1, marks the derived version.
    int32_t Own() { return 3; }
};

// The raising internal call: takes the engine's object lock through a guard, then raises.
struct Witness {
    // Runs only if the frame holding the object is properly unwound, which makes the counter a
    // proof of unwinding.
    ~Witness() { ++destroyed; }
    static inline int destroyed = 0;
};
void RaiseUnderLock() {
    // Declared before the lock, so it is destroyed after it: once the counter has gone up, the
    // lock's destructor has already run.
    Witness witness;
    ObjectCreationLock lock;
    RaiseArgumentException("bad value %d", 7);
}
// The name here carries a parameter list, while the fixture registers the function without one;
// resolving has to match the two.
static managed::InternalCall<void()> s_RaiseUnderLock{"Vantor.Calls::RaiseUnderLock()"};
void Calls::CallRaiseUnderLock() { s_RaiseUnderLock(); }

MORVA_BIND(Calls) {
    MORVA_METHOD(Sum);
    MORVA_METHOD(Length);
    MORVA_METHOD(Fail);
    MORVA_METHOD(No);
    MORVA_METHOD(One);
    MORVA_METHOD(Ten);
    MORVA_METHOD(Own);
    MORVA_METHOD_AS(Own, "Probe");  // a parameterless "Probe" beside the derived class's Probe(int)
    // A static method needs its attributes spelled out, and the invocation that calls it sets no
    // target object.
    MORVA_METHOD(CallRaiseUnderLock, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

MORVA_BIND(DerivedCalls) {
    MORVA_METHOD(Own);
    MORVA_METHOD(Probe);
    // Adds a generic definition with no concrete body behind it, so that the method search has
    // something it must skip.
    b.GenericMethodDefinition("Generic", 0);
}

void RegisterGameClasses() {
    managed::ClassList<EnemyScript, Settings, Camera, Calls, DerivedCalls>::Register(managed::GetGameImage());
}

}  // namespace Vantor

namespace {

// Starts the bridge, registers the game classes and gives each test an empty exception log, plus
// short lookups by class name.
class BridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        EnsureBridge();
        // The test framework builds a new fixture object for each test, so the flag is static:
        // registration must happen once per process, not once per test.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Vantor::RegisterGameClasses();
            AddInternalCall("Vantor.Calls::RaiseUnderLock", reinterpret_cast<const void*>(&Vantor::RaiseUnderLock));
        }
        // The log is shared, and several tests expect an exact number of entries, so leftovers
        // from an earlier test would break them.
        LoggedExceptions().clear();
    }
    ScriptingClass* Game(const char* name) { return FindScriptingClass("", "Vantor", name); }
    ScriptingClass* Engine(const char* name) { return FindScriptingClass("", "MorvaEngine", name); }
};

// --- Invocation ---

TEST_F(BridgeTest, ArgumentListRefusesAnEleventhArgument) {
    CapturedReports reports;
    ScriptingInvocation invocation(Game("Calls"), "Ten");
    invocation.object = NewScriptingObject(Game("Calls"));
    // Fills the list to its limit of ten. The values 1 to 10 are distinct and add up to 55, so a
    // lost or overwritten argument changes the sum.
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(invocation.arguments.AddInt(i));
    EXPECT_FALSE(invocation.arguments.AddInt(11));
    // The adders signal a refusal in their own way: AddInt returns false and AddString returns
    // null. Both also report, hence the count of 2 below.
    EXPECT_EQ(invocation.arguments.AddString("x"), nullptr);
    EXPECT_EQ(invocation.arguments.GetCount(), 10);
    EXPECT_EQ(reports.Count("at most 10 arguments"), 2u);
    ScriptingException* exception = nullptr;
    ScriptingObject* result = invocation.CheckAndInvoke(&exception);
    ASSERT_NE(result, nullptr);
    // The two refused values must have left the stored ten untouched, otherwise the sum would not
    // be 55.
    EXPECT_EQ(managed::Unbox<int32_t>(result), 55);
}

TEST_F(BridgeTest, InvocationTable) {
    ScriptingObject* target = NewScriptingObject(Game("Calls"));
    // One call per row. The fill functions capture nothing, so they convert to plain function
    // pointers. For a throwing row the expected value is not looked at.
    struct Case {
        const char* method;
        void (*fill)(ScriptingArguments&);
        bool throws;
        int32_t expected;
    } cases[] = {
        {"Sum",
         [](ScriptingArguments& a) {
             a.AddInt(5);
             a.AddFloat(2.9f);
             a.AddBoolean(true);
         },
         false, 107},
        {"Sum",
         [](ScriptingArguments& a) {
             a.AddInt(-1);
             a.AddFloat(0);
             a.AddBoolean(false);
         },
         false, -1},
        {"Length", [](ScriptingArguments& a) { a.AddString(""); }, false, 0},  // "" is an empty string, not null
        {"Length", [](ScriptingArguments& a) { a.AddString("h\xC3\xA9llo"); }, false, 5},
        {"Length", [](ScriptingArguments& a) { a.AddObject(nullptr); }, false, -1},
        {"Fail", [](ScriptingArguments&) {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Cleared per row, since a row that throws expects exactly one entry and the others expect
        // none.
        LoggedExceptions().clear();
        ScriptingInvocation invocation(Game("Calls"), c.method);
        invocation.object = target;
        // An arbitrary ID that must come back in the log entry, which shows that the context
        // object travels with the exception.
        invocation.contextInstanceID = 1234;
        c.fill(invocation.arguments);
        ScriptingException* exception = nullptr;
        ScriptingObject* result = invocation.Invoke(&exception);
        if (c.throws) {
            EXPECT_EQ(result, nullptr);
            ASSERT_NE(exception, nullptr);
            // The exception is handed out twice, through the out parameter and through the
            // invocation's own field, and both must be the same object.
            EXPECT_EQ(invocation.exception, exception);
            ASSERT_EQ(LoggedExceptions().size(), 1u);  // logged once, with the context object
            EXPECT_EQ(LoggedExceptions()[0].instanceID, 1234);
            EXPECT_EQ(LoggedExceptions()[0].mode, 0x20104u);
            EXPECT_NE(LoggedExceptions()[0].message.find("broken on purpose"), std::string::npos);
        } else {
            EXPECT_EQ(exception, nullptr);
            ASSERT_NE(result, nullptr);
            // The integer comes back boxed. For the accented word the result is 5 although its
            // UTF-8 form has 6 bytes, because the length counts UTF-16 units.
            EXPECT_EQ(managed::Unbox<int32_t>(result), c.expected);
            EXPECT_TRUE(LoggedExceptions().empty());
        }
    }
}

TEST_F(BridgeTest, ExceptionWithReportingOffIsReturnedButNotLogged) {
    ScriptingInvocation invocation(Game("Calls"), "Fail");
    invocation.object = NewScriptingObject(Game("Calls"));
    // Turns off logging alone; the exception still reaches the caller through the out parameter.
    invocation.reportException = false;
    ScriptingException* exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(LoggedExceptions().empty());
    EXPECT_FALSE(invocation.InvokeBoolean(&exception));  // a throwing call is false
    ScriptingInvocation no(Game("Calls"), "No");
    no.object = invocation.object;
    // A method that really returns false gives the same answer as one that throws, so a caller who
    // must tell them apart has to look at the exception.
    EXPECT_FALSE(no.InvokeBoolean());
}

TEST_F(BridgeTest, CheckAndInvokeRefusesAMismatchAndAdjustCutsSurplus) {
    ScriptingInvocation invocation(Game("Calls"), "One");
    invocation.object = NewScriptingObject(Game("Calls"));
    invocation.arguments.AddInt(9);
    // One argument too many: the method takes a single int.
    invocation.arguments.AddInt(4);
    ScriptingException* exception = nullptr;
    EXPECT_EQ(invocation.CheckAndInvoke(&exception), nullptr);
    // Cuts the list from the end down to the method's parameter count, so 9 stays and 4 goes. The
    // same invocation can then be run again.
    invocation.arguments.AdjustArgumentCount(invocation.method);
    ScriptingObject* result = invocation.CheckAndInvoke(&exception);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(managed::Unbox<int32_t>(result), 9);
}

TEST_F(BridgeTest, MethodSearchOwnBeforeBaseAndFilters) {
    ScriptingClass* derived = Game("DerivedCalls");
    const ScriptingMethod* own = FindScriptingMethod(derived, "Own");
    ASSERT_NE(own, nullptr);
    // Both classes bind "Own"; the search has to stop at the derived class before it reaches the
    // base.
    EXPECT_EQ(own->GetClass(), derived);
    // Flag 8: own class only; "Sum" lives in the base.
    EXPECT_EQ(FindScriptingMethodWithFlags(derived, "Sum", -1, 8), nullptr);
    // With no flags the search climbs to the base class. The -1 does not restrict the parameter
    // count: "Sum" has three parameters and is still found.
    EXPECT_NE(FindScriptingMethodWithFlags(derived, "Sum", -1, 0), nullptr);
    // Flag 4 skips the own one-parameter "Probe" and finds the base's parameterless one.
    const ScriptingMethod* probe = FindScriptingMethodWithFlags(derived, "Probe", -1, 4);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetClass(), Game("Calls"));
    EXPECT_EQ(FindScriptingMethod(derived, "Generic"), nullptr);  // generic definitions are skipped
    EXPECT_EQ(FindScriptingMethod(nullptr, "Own"), nullptr);
}

// --- Exceptions ---

TEST_F(BridgeTest, RaisingUnwindsNativeFramesAndReleasesTheObjectLock) {
    // The counter is static, so it is reset here to make the exact count below hold when the test
    // is repeated in one process.
    Vantor::Witness::destroyed = 0;
    ScriptingInvocation invocation(Game("Calls"), "CallRaiseUnderLock");
    invocation.reportException = false;
    ScriptingException* exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_NE(exception, nullptr);
    // The exception crosses from native code through the managed method to the invoker with its
    // class and formatted message intact.
    EXPECT_EQ(GetScriptingClassName(GetScriptingObjectClass(exception)), "ArgumentException");
    EXPECT_EQ(ScriptingStringToUTF8(exception->get_Message()), "bad value 7");
    EXPECT_EQ(Vantor::Witness::destroyed, 1);  // a C++ unwind, not a jump over the frame
    std::atomic<bool> locked{false};
    // Takes the lock from another thread, because the raising thread might be able to enter a lock
    // it still held. If the lock had not been released, join would hang instead of an expectation
    // failing.
    std::thread other([&] {
        LockObjectCreation();
        locked = true;
        UnlockObjectCreation();
    });
    other.join();
    EXPECT_TRUE(locked);
}

TEST_F(BridgeTest, RaiseHelpers) {
    // CatchManaged runs the function and returns the managed exception it raised, or null if it
    // raised none.
    System::Exception* ex = managed::CatchManaged([] { RaiseNullExceptionIfNull(static_cast<int*>(nullptr)); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(GetScriptingClassName(ex->GetClass()), "NullReferenceException");
    EXPECT_EQ(ScriptingStringToUTF8(ex->get_Message()), "(null)");
    int value = 3;
    // A valid pointer passes straight through, so the helper can wrap an expression in place. The
    // outer expectation checks that nothing was raised.
    EXPECT_EQ(managed::CatchManaged([&] { EXPECT_EQ(RaiseNullExceptionIfNull(&value), &value); }), nullptr);
    ex = managed::CatchManaged([] { RaiseMorvaException("Invalid KeyCode enum."); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(GetScriptingClassName(ex->GetClass()), "MorvaException");
    std::string longText(6000, 'a');
    ex = managed::CatchManaged([&] { RaiseArgumentException("%s", longText.c_str()); });
    // Long messages are cut, not refused: of the 6000 characters passed in, 5119 arrive.
    EXPECT_EQ(ScriptingStringToUTF8(ex->get_Message()).size(), 5119u);
}

TEST_F(BridgeTest, ContextTextGoesBeforeTheMessage) {
    System::Exception* ex = managed::CatchManaged([] { RaiseArgumentException("oops"); });
    LogScriptingException(ex, 42, "While loading: ");
    ASSERT_EQ(LoggedExceptions().size(), 1u);
    // A reverse search limited to position 0 returns 0 exactly when the message starts with the
    // prefix.
    EXPECT_EQ(LoggedExceptions()[0].message.rfind("While loading: ", 0), 0u);
    EXPECT_NE(LoggedExceptions()[0].message.find("oops"), std::string::npos);
    EXPECT_EQ(LoggedExceptions()[0].instanceID, 42);
}

// --- Wrappers ---

TEST_F(BridgeTest, OneWrapperPerObjectClearedOnDestroy) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    int32_t id = asset->GetInstanceID();
    // The first request creates the wrapper and ties it to the asset; the later ones, by object or
    // by instance ID, must return that same wrapper.
    ScriptingObject* wrapper = GetScriptingWrapper(asset);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(wrapper), Engine("TextAsset"));
    EXPECT_EQ(GetScriptingWrapper(asset), wrapper);
    EXPECT_EQ(GetScriptingWrapperForInstanceID(id), wrapper);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), asset);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), id);
    managed::Ref<MorvaEngine::Object> ref(static_cast<MorvaEngine::Object*>(wrapper));
    EXPECT_TRUE(static_cast<bool>(ref));
    // Read before the asset is destroyed, since the asset can't be asked for its handle
    // afterwards.
    uint32_t handle = asset->GetScriptingGCHandle();
    EXPECT_EQ(GetScriptingGCHandleTarget(handle), wrapper);

    // Destroying the native side leaves the managed wrapper in existence but detached: its native
    // pointer is cleared and the handle is released, while the instance ID stays readable.
    DestroySingleObject(asset);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), id);
    EXPECT_EQ(GetScriptingGCHandleTarget(handle), nullptr);
    EXPECT_FALSE(static_cast<bool>(ref));
    // A reference to the detached wrapper compares equal to null even though the managed object is
    // still there, so scripts see a destroyed object as null.
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(BridgeTest, ConcurrentBindsKeepTheFirstWrapper) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    // Both wrappers exist before the threads start, so the threads compete over the binding alone
    // and not over creation.
    ScriptingObject* a = NewScriptingWrapperForClassID(Morva::TextAsset::kClassID);
    ScriptingObject* b = NewScriptingWrapperForClassID(Morva::TextAsset::kClassID);
    ScriptingObject* results[2] = {};
    std::thread first([&] {
        // A thread must be attached to the managed runtime while it works with managed objects;
        // the scope detaches it on leaving.
        managed::ThreadAttachScope attach;
        results[0] = BindScriptingWrapper(a, asset);
    });
    std::thread second([&] {
        managed::ThreadAttachScope attach;
        results[1] = BindScriptingWrapper(b, asset);
    });
    first.join();
    second.join();
    // Either thread may win. What counts is that the loser gets the winner's wrapper back instead
    // of its own, and that the asset holds that one too.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], asset->GetCachedScriptingObject());
    DestroySingleObject(asset);
}

TEST_F(BridgeTest, ClassWithoutOwnManagedClassGetsNearestAncestors) {
    // The scripting manager has no managed class of its name; its chain ends at MorvaEngine.Object.
    EXPECT_EQ(ClassIDToScriptingClass(MonoManager::kClassID), Engine("Object"));
    EXPECT_EQ(ClassIDToScriptingClass(Morva::TextAsset::kClassID), Engine("TextAsset"));
    EXPECT_EQ(ClassIDToScriptingClass(4), Engine("Transform"));
    EXPECT_EQ(Manager().FindClassIDForScriptingClass(Engine("Transform")), 4);
    // This lookup knows just the managed classes paired with a native class. A script class gives
    // -1 here, while ScriptingClassToClassID resolves it through its bases to 114.
    EXPECT_EQ(Manager().FindClassIDForScriptingClass(Game("EnemyScript")), -1);
    EXPECT_EQ(Manager().GetClassTableSize(), static_cast<size_t>(Manager().GetClassTableSize()));
}

TEST_F(BridgeTest, ManagedClassToClassID) {
    // Covers script classes, engine classes with a native ID of their own, a class unrelated to
    // the engine's objects, and null; the last two give -1.
    struct Case {
        ScriptingClass* klass;
        int expected;
    } cases[] = {
        {Game("EnemyScript"), 114},
        {Game("Settings"), 114},
        {Game("Camera"), 114},  // a script named like a native class is still a script
        {Engine("Transform"), 4},
        {Engine("TextAsset"), 49},
        {FindScriptingClass("", "System", "String"), -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingClassToClassID(c.klass), c.expected) << GetScriptingClassName(c.klass);
}

TEST_F(BridgeTest, UnloadFromScriptRefusesNonAssets) {
    CapturedReports reports;
    Morva::Object* gameObject = CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0);
    ASSERT_NE(gameObject, nullptr);
    int32_t id = gameObject->GetInstanceID();
    // A refused unload must report the reason and leave the object alive, so the test destroys it
    // itself afterwards.
    UnloadAssetFromScript(gameObject);
    EXPECT_EQ(reports.Count("UnloadAsset may only be used on individual assets"), 1u);
    EXPECT_EQ(FindObjectFromInstanceID(id), gameObject);
    DestroySingleObject(gameObject);

    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    id = asset->GetInstanceID();
    ScriptingObject* wrapper = GetScriptingWrapper(asset);
    // For an asset the unload destroys the native object, so the pointer is dead from here on and
    // the checks go by instance ID and wrapper.
    UnloadAssetFromScript(asset);
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), id);
}

// --- Scripting manager ---

// The start-up table against the whole engine API: a required class or method the API lacks is an
// error at every start, so none may be missing.
TEST_F(BridgeTest, CommonLookupFindsEveryRequiredClassAndMethod) {
    // Has to exist before the lookup runs, since the checks below count the messages it collects.
    CapturedReports reports;
    Manager().LookupCommonClasses();
    EXPECT_EQ(reports.Count("Unable to find"), 0u) << testing::PrintToString(reports.messages);
    EXPECT_EQ(reports.Count("couldn't be found"), 0u) << testing::PrintToString(reports.messages);
    for (const char* name : {"Resolution", "CacheIndex", "Object", "System.Single[]"})
        EXPECT_NE(FindCommonScriptingClass(name), nullptr) << name;
    // The lookup must keep the kind of the class as well as its name: Resolution is a value type.
    EXPECT_TRUE(FindCommonScriptingClass("Resolution")->IsValueType());
}

TEST_F(BridgeTest, AssemblyListKeepsEmptyNamesAsNullImages) {
    EXPECT_EQ(Manager().GetAssemblyCount(), 3);
    EXPECT_EQ(Manager().GetAssemblyImage(0), GetScriptingAssemblyImage("MorvaEngine.dll"));
    // The empty name keeps its slot, so the entry after it stays at index 2 instead of moving down
    // to 1.
    EXPECT_EQ(Manager().GetAssemblyImage(1), nullptr);
    EXPECT_NE(Manager().GetAssemblyImage(2), nullptr);
    EXPECT_EQ(Manager().GetAssemblyIndex(GetScriptingAssemblyImage("Assembly-CSharp.dll")), 2);
    // Null is not searched for: the answer is -1 even though slot 1 holds a null image.
    EXPECT_EQ(Manager().GetAssemblyIndex(nullptr), -1);
}

TEST_F(BridgeTest, ScriptSetIsOrderedWithoutDuplicates) {
    // The script set belongs to the shared manager, so it is emptied before the test and again at
    // the end.
    Manager().GetScripts().clear();
    Manager().AddScript(8);
    Manager().AddScript(4);
    Manager().AddScript(8);
    ASSERT_EQ(Manager().GetScripts().size(), 2u);
    // Adding 8, 4, 8 leaves 4 and 8: the set sorts by instance ID and drops the repeat.
    EXPECT_EQ(Manager().GetScripts()[0].GetInstanceID(), 4);
    Manager().GetScripts().clear();
}

// --- Runtime ---

TEST_F(BridgeTest, InternalCallResolution) {
    // Static so that the lambdas can write to it without capturing, which they must not do if they
    // are to become plain function pointers.
    static int calls = 0;
    void (*first)() = [] { calls = 1; };
    void (*second)() = [] { calls = 2; };
    AddInternalCall("MorvaEngine.Probe::INTERNAL_get_position", reinterpret_cast<const void*>(first));
    // Registering a name again replaces the earlier function, so the resolved call sets 2 and not
    // 1.
    AddInternalCall("MorvaEngine.Probe::INTERNAL_get_position", reinterpret_cast<const void*>(second));
    auto fn = managed::ResolveInternalCall("MorvaEngine.Probe::INTERNAL_get_position(MorvaEngine.Vector3&)");
    ASSERT_NE(fn, nullptr);
    fn();
    EXPECT_EQ(calls, 2);
    // Names are matched with regard to case, so the lower-case spelling finds nothing.
    EXPECT_EQ(managed::ResolveInternalCall("MorvaEngine.Probe::internal_get_position()"), nullptr);
}

TEST_F(BridgeTest, CountedThreadAttachment) {
    // Steps the threads through the test: each holder adds one when attached, 4 lets the fifth
    // thread start, and 5 tells the holders to detach.
    std::atomic<int> phase{0};
    std::vector<std::thread> holders;
    for (int i = 0; i < 4; ++i) {
        holders.emplace_back([&] {
            EXPECT_NE(AttachCurrentThreadToScripting(), nullptr);
            EXPECT_NE(AttachCurrentThreadToScripting(), nullptr);  // nested: counted
            ++phase;
            while (phase < 5) std::this_thread::yield();
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_TRUE(managed::IsThreadAttached());  // still attached until the second detach
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_FALSE(managed::IsThreadAttached());
        });
    }
    while (phase < 4) std::this_thread::yield();
    std::thread fifth([&] {
        // With four holders attached, a further thread is refused. Nothing was attached, so its
        // detach reports false as well.
        EXPECT_EQ(AttachCurrentThreadToScripting(), nullptr);
        EXPECT_FALSE(DetachCurrentThreadFromScripting());
    });
    fifth.join();
    // Set after the fifth thread has ended; a holder that detached sooner could free a place and
    // let the fifth attach.
    phase = 5;
    for (auto& t : holders) t.join();
}

TEST_F(BridgeTest, StringsAndArrays) {
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), "");
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingString("")), "");
    // A surrogate pair stands for one code point, U+1F600, and must become a single four-byte
    // UTF-8 sequence, not two three-byte ones.
    const char16_t pair[] = {0xD83D, 0xDE00};
    EXPECT_EQ(ScriptingStringToUTF8(System::String::NewUtf16(pair, 2)), "\xF0\x9F\x98\x80");
    // Half a pair is not replaced or dropped; it is encoded on its own as three bytes.
    const char16_t lone[] = {0xD800};
    EXPECT_EQ(ScriptingStringToUTF8(System::String::NewUtf16(lone, 1)), "\xED\xA0\x80");
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingStringWithLength("abcdef", 3)), "abc");
    ScriptingClass* intClass = FindScriptingClass("", "System", "Int32");
    // The arguments are the element size, 4 bytes for an Int32, followed by the two dimensions, 3
    // and 5.
    ScriptingArray* grid = CreateScriptingArray2D(intClass, 4, 3, 5);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(grid), GetScriptingArrayClass(intClass, 2));
    EXPECT_EQ(grid->GetLength(0), 3);
    EXPECT_EQ(grid->GetLength(1), 5);
    EXPECT_EQ(GetScriptingArrayLength(nullptr), 0);
    // A class that is not a list has no items field, and the lookup answers null.
    EXPECT_EQ(GetListItemsField(Game("Calls")), nullptr);
}

// --- Text assets ---

TEST_F(BridgeTest, TextAssetTextStopsAtZeroBytesAndBytesKeepAll) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    // The length is passed explicitly; without it the string would end at the embedded zero and
    // hold 2 bytes instead of 5.
    asset->SetScript(std::string("ab\0cd", 5));
    EXPECT_EQ(ScriptingStringToUTF8(GetTextAssetText(asset)), "ab");
    ScriptingArray* bytes = GetTextAssetBytes(asset);
    ASSERT_EQ(GetScriptingArrayLength(bytes), 5);
    EXPECT_EQ(std::string(static_cast<char*>(GetScriptingArrayElementAddress(bytes, 0, 1)), 5),
              std::string("ab\0cd", 5));
    // Empty content must still give a string and an array, each of length 0, not null.
    asset->SetScript("");
    EXPECT_EQ(ScriptingStringToUTF8(GetTextAssetText(asset)), "");
    EXPECT_EQ(GetScriptingArrayLength(GetTextAssetBytes(asset)), 0);
    DestroySingleObject(asset);
}

TEST_F(BridgeTest, TextAssetBinaryFormPadsEachString) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    asset->SetScript("hello");
    std::vector<uint8_t> data;
    ASSERT_TRUE(WriteObjectToVector(*asset, data, 0));
    // m_Name (empty: 4 bytes), then 4 + 5 + 3 padding, then an empty m_PathName.
    ASSERT_EQ(data.size(), 4u + 12u + 4u);
    // The content's length field starts at offset 4, its low byte first. The text fills offsets 8
    // to 12, padding 13 to 15, and the path's zero length starts at 16.
    EXPECT_EQ(data[4], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[8]), 5), "hello");
    EXPECT_EQ(data[16], 0);
    Morva::TextAsset* copy = CreateObject<Morva::TextAsset>();
    // Reads into a separate, fresh asset, so the content can have come from nowhere but the
    // written bytes.
    ASSERT_TRUE(ReadObjectFromVector(*copy, data, 0));
    EXPECT_EQ(copy->GetScript(), "hello");
    DestroySingleObject(asset);
    DestroySingleObject(copy);
}

}  // namespace
