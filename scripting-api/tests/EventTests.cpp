/*
 * Exercises managed events end to end: persistent calls stored by target and method name, runtime
 * listeners added as delegates, and the invokable calls both are turned into. Listeners append
 * text to one shared log, and a test compares that log with the expected lines, so both the order
 * and the arguments of the calls are checked. The fixture registers the test classes once, creates
 * probes bound to native game objects, and destroys those objects after the test. Persistent calls
 * are put straight into an event's stored list and are resolved by the next invocation that finds
 * the event dirty. The last test compares tracked references by pointer value and uses no events.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/events/TrackedReference.h"
#include "scripting-api/serialization/SerializationCallbackReceiver.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace EventTests {
using namespace MorvaEngine::Events;
using MObject = MorvaEngine::Object;

// Shared by probes, static methods and lambdas, so the order of entries is the order of calls
// across every kind of listener. SetUp empties it before a test; a test that checks several
// invocations clears it between them.
std::vector<std::string> g_log;

// A script-like target: its methods write "<tag>.<method>(<argument>)" to the log.
class Probe : public MObject {
    MORVA_CLASS("EventTests", Probe, MObject)

  public:
    std::string tag;
    void Note(const std::string& what) { g_log.push_back(tag + "." + what); }
    void Ping() { Note("Ping"); }
    void TakeInt(int32_t v) { Note("TakeInt(" + std::to_string(v) + ")"); }
    // Logs tenths as an integer so the expected text does not depend on float formatting: 9.0
    // becomes 90 and 0.5 becomes 5.
    void TakeFloat(float v) { Note("TakeFloat(" + std::to_string(static_cast<int>(v * 10)) + ")"); }
    // A null argument is logged as "null" rather than dereferenced, which lets a test assert that
    // null was passed.
    void TakeString(System::String* s) { Note("TakeString(" + (s ? s->ToUTF8() : std::string("null")) + ")"); }
    void TakeBool(bool v) { Note(v ? "TakeBool(true)" : "TakeBool(false)"); }
    // Writes the argument's tag rather than its address, so the log shows which probe arrived;
    // null is a result the tests expect when a stored object has the wrong class.
    void TakeProbe(Probe* p) { Note("TakeProbe(" + (p ? p->tag : std::string("null")) + ")"); }
    void TakeObject(MObject* o) { Note(std::string("TakeObject(") + (o ? "object" : "null") + ")"); }
    // Bound below without the EventCallable attribute, which makes it the method that exists by
    // name but must not resolve as a persistent call.
    void Unmarked() { Note("Unmarked"); }
    // Carries the attribute but returns a value, so it passes the lookup and then fails when a
    // listener is bound to it.
    int32_t Answer() { return 42; }
    // Has no instance and so no tag in its log line; it is marked callable, which leaves being
    // static as the one reason for it to be refused.
    static void StaticPing() { g_log.push_back("StaticPing"); }
    // Raises; the event passes the exception on.
    void Fail() {
        Note("Fail");
        managed::ThrowNew<System::InvalidOperationException>("listener failed");
    }
};
// Shares only the base class with Probe. It stands for an object argument or a call target whose
// class does not fit where a Probe is wanted.
class OtherProbe : public MObject {
    MORVA_MEMBERLESS_CLASS("EventTests", OtherProbe, MObject)
};

// A widget-like script holding an event subclass as a serialized field.
class ClickEvent : public MorvaEvent<> {
    MORVA_CLASS("EventTests", ClickEvent, MorvaEvent<>)
};
class Clicker : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("EventTests", Clicker, MorvaEngine::MonoBehaviour)

  public:
    // Created together with the script, so a new Clicker already has an event that can take
    // listeners before any stored data is read into it.
    ClickEvent* m_OnClick = managed::New<ClickEvent>();
};

// The attribute, not the binding alone, opens a method to persistent calls. Moving it on or off a
// method changes which rows of the resolution test succeed.
MORVA_BIND(Probe) {
    MORVA_METHOD(Ping).Attribute<EventCallable>();
    MORVA_METHOD(TakeInt).Attribute<EventCallable>();
    MORVA_METHOD(TakeFloat).Attribute<EventCallable>();
    MORVA_METHOD(TakeString).Attribute<EventCallable>();
    MORVA_METHOD(TakeBool).Attribute<EventCallable>();
    MORVA_METHOD(TakeProbe).Attribute<EventCallable>();
    MORVA_METHOD(TakeObject).Attribute<EventCallable>();
    MORVA_METHOD(Fail).Attribute<EventCallable>();
    MORVA_METHOD(Answer).Attribute<EventCallable>();
    MORVA_METHOD(StaticPing).Attribute<EventCallable>();
    MORVA_METHOD(Unmarked);
}

// The class must carry the Serializable flag because Clicker holds it as a stored field, and the
// round trip test sends that field through the script-field serializer.
MORVA_BIND(ClickEvent) { b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable); }

MORVA_BIND(Clicker) { MORVA_FIELD(m_OnClick); }

// SetUp calls this before each test, but the classes may be registered only once per process,
// hence the once flag. The probes go into an image of their own, which is why the type names in
// the argument test end in "EventTests".
void RegisterProbes() {
    static std::once_flag once;
    std::call_once(once, [] {
        managed::ClassList<Probe, OtherProbe>::Register(managed::CreateImage("EventTests.dll"));
        // Serialized classes must come from an image the scripting manager lists.
        managed::ClassList<ClickEvent, Clicker>::Register(managed::GetGameImage());
    });
}

// Owns the game objects behind the probes. The scripting world has to exist before classes are
// registered, so SetUp keeps that order.
class EventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        RegisterProbes();
        g_log.clear();
    }
    // Looks each object up again by instance ID, because a test may have destroyed it through Kill
    // already; an ID that no longer resolves is skipped.
    void TearDown() override {
        for (int32_t id : created_) {
            if (Morva::Object* o = FindObjectFromInstanceID(id)) DestroyObjectImmediate(o, true);
        }
    }
    // A probe bound to a new game object, so it dies with it.
    template <class P = Probe>
    P* MakeProbe(const char* tag) {
        // The game object is the native half of the probe. Its ID is recorded before the managed
        // half is made, so TearDown finds it even if a later step fails.
        Morva::GameObject* go = CreateGameObject(tag, "Transform", nullptr);
        created_.push_back(go->GetInstanceID());
        auto* probe = managed::New<P>();
        // Only Probe has a tag member; the compile-time test lets the same helper build an
        // OtherProbe.
        if constexpr (std::is_same_v<P, Probe>) probe->tag = tag;
        EXPECT_EQ(BindScriptingWrapper(probe, go), probe);
        return probe;
    }
    // Destroys the native object only. The managed wrapper can still be reached through the
    // caller's pointer, which several tests use to check how a dead target or argument is treated.
    static void Kill(MObject* o) { DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(o), true); }
    // Appends to the stored list directly and does not mark the event dirty. Add calls before the
    // first Invoke, or follow the change with OnAfterDeserialize as the deserialization test does.
    // The call is returned so that the caller can fill in its argument or call state, and a null
    // method leaves the name null.
    static PersistentCall* AddPersistent(MorvaEventBase* ev, MObject* target, const char* method,
                                         PersistentListenerMode mode) {
        auto* call = managed::New<PersistentCall>();
        call->m_Target = target;
        call->m_MethodName = method ? System::String::New(method) : nullptr;
        call->m_Mode = mode;
        ev->m_PersistentCalls->m_Calls->Add(call);
        return call;
    }
    static MorvaAction<>* Logger(const char* text) {
        // The delegate captures its own string by value, so it does not depend on how long the
        // caller's character pointer lives.
        std::string t = text;
        return managed::NewDelegate<MorvaAction<>>([t] { g_log.push_back(t); });
    }
    static std::string Message(System::Exception* ex) { return ex ? ex->get_Message()->ToUTF8() : "<none>"; }
    // Instance IDs instead of pointers, since a pointer would dangle once a test destroys the
    // object.
    std::vector<int32_t> created_;
};

TEST_F(EventTest, PersistentCallsRunFirstThenListenersAndDestroyedTargetsAreSkipped) {
    auto* ev = managed::New<MorvaEvent<>>();
    Probe* gone = MakeProbe("gone");
    AddPersistent(ev, gone, "Ping", PersistentListenerMode::Void);
    AddPersistent(ev, MakeProbe("p1"), "Ping", PersistentListenerMode::Void);
    AddPersistent(ev, MakeProbe("p2"), "Ping", PersistentListenerMode::Void);
    ev->AddListener(Logger("r1"));
    ev->AddListener(Logger("r2"));
    // Killed before the first Invoke, so the target is already dead when the stored calls are
    // resolved.
    Kill(gone);
    ev->Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p1.Ping", "p2.Ping", "r1", "r2"}));
    // Three calls are stored, but the one on the dead target is dropped while resolving, not
    // merely passed over while running, so two remain.
    EXPECT_EQ(ev->m_Calls->m_PersistentCalls->Count(), 2);
    // The list of calls being executed must be empty again once the walk has ended.
    EXPECT_EQ(ev->m_Calls->m_ExecutingCalls->Count(), 0);
}

TEST_F(EventTest, DuplicateListenersRunTwiceAndOneRemovalTakesBoth) {
    auto* ev = managed::New<MorvaEvent<int32_t>>();
    Probe* target = MakeProbe("t");
    AddPersistent(ev, target, "TakeInt", PersistentListenerMode::EventDefined);
    auto* twice = managed::NewDelegate<MorvaAction<int32_t>>(target, &Probe::TakeInt);
    // A separate delegate object with the same target and method as the one added below, used to
    // show that removal compares what a delegate points to and not its identity.
    auto* sameMember = managed::NewDelegate<MorvaAction<int32_t>>(target, &Probe::TakeInt);
    auto* other =
        managed::NewDelegate<MorvaAction<int32_t>>([](int32_t v) { g_log.push_back("other" + std::to_string(v)); });
    ev->AddListener(twice);
    ev->AddListener(other);
    // Adding the same delegate again is not filtered out. With the persistent call in front,
    // Invoke(3) gives four lines: persistent, first, other, second.
    ev->AddListener(twice);
    ev->Invoke(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.TakeInt(3)", "t.TakeInt(3)", "other3", "t.TakeInt(3)"}));
    g_log.clear();
    // A delegate of the same target and member names the same listener; the persistent call stays.
    ev->RemoveListener(sameMember);
    // One removal took out both runtime entries for the method. The single TakeInt(4) left comes
    // from the persistent call, which RemoveListener does not touch.
    ev->Invoke(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.TakeInt(4)", "other4"}));
    // A null delegate raises instead of being ignored.
    EXPECT_NE(managed::CatchManaged([&] { ev->RemoveListener(nullptr); }), nullptr);
}

TEST_F(EventTest, ListenersChangedDuringAnInvocationTakeEffectNextTime) {
    auto* ev = managed::New<MorvaEvent<>>();
    MorvaAction<>* late = Logger("late");
    MorvaAction<>* removed = Logger("removed");
    // Limits the change to the first run; without it the second invocation would add the late
    // listener once more.
    bool first = true;
    ev->AddListener(managed::NewDelegate<MorvaAction<>>([&] {
        g_log.push_back("adder");
        if (first) {
            ev->AddListener(late);
            ev->RemoveListener(removed);
            first = false;
        }
    }));
    ev->AddListener(removed);
    ev->Invoke();
    // The walk uses the list as it was at the start: the removed listener still runs and the added
    // one does not. Both changes show in the second invocation below.
    EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "removed"}));
    g_log.clear();
    ev->Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(EventTest, ArgumentModesPassTheStoredArgumentWhateverTheEventPasses) {
    Probe* target = MakeProbe("t");
    Probe* friendProbe = MakeProbe("friend");
    OtherProbe* stranger = MakeProbe<OtherProbe>("stranger");
    OtherProbe* deadStranger = MakeProbe<OtherProbe>("dead");
    // The event passes a float, yet only the EventDefined call receives it. The other modes take
    // their value from the call's own argument cache or, for Void, pass nothing.
    auto* ev = managed::New<MorvaEvent<float>>();
    AddPersistent(ev, target, "TakeFloat", PersistentListenerMode::EventDefined);
    AddPersistent(ev, target, "Ping", PersistentListenerMode::Void);
    AddPersistent(ev, target, "TakeInt", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 5;
    AddPersistent(ev, target, "TakeFloat", PersistentListenerMode::Float)->m_Arguments->m_FloatArgument = 0.5f;
    AddPersistent(ev, target, "TakeString", PersistentListenerMode::String)->m_Arguments->m_StringArgument =
        System::String::New("hi");
    AddPersistent(ev, target, "TakeBool", PersistentListenerMode::Bool)->m_Arguments->m_BoolArgument = true;
    // Stores an object together with the type name it was declared with. That name decides whether
    // the object is passed on or replaced by null, and a null name is a case of its own.
    auto objectCall = [&](MObject* value, const char* typeName, const char* method) {
        ArgumentCache* args = AddPersistent(ev, target, method, PersistentListenerMode::Object)->m_Arguments;
        args->m_ObjectArgument = value;
        args->m_ObjectArgumentAssemblyTypeName = typeName ? System::String::New(typeName) : nullptr;
    };
    objectCall(friendProbe, "EventTests.Probe, EventTests", "TakeProbe");   // accepted
    objectCall(stranger, "EventTests.Probe, EventTests", "TakeProbe");      // another class: null
    objectCall(deadStranger, "EventTests.Probe, EventTests", "TakeProbe");  // destroyed, another class: null
    objectCall(stranger, nullptr, "TakeObject");                            // declared MorvaEngine.Object
    objectCall(friendProbe, "No.Such.Type, Nowhere", "TakeObject");         // unknown name: MorvaEngine.Object
    // Destroyed after being stored but before the first Invoke, so resolving meets a dead object
    // whose class is also wrong; the result is null, as for the live stranger.
    Kill(deadStranger);
    // The 9.0 appears once, as TakeFloat(90). The second TakeFloat logs 5 because Float mode
    // passes its stored 0.5 instead.
    ev->Invoke(9.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.TakeFloat(90)", "t.Ping", "t.TakeInt(5)", "t.TakeFloat(5)",
                                               "t.TakeString(hi)", "t.TakeBool(true)", "t.TakeProbe(friend)",
                                               "t.TakeProbe(null)", "t.TakeProbe(null)", "t.TakeObject(object)",
                                               "t.TakeObject(object)"}));
}

TEST_F(EventTest, PersistentCallsResolveOnlyToEventCallableInstanceMethods) {
    Probe* target = MakeProbe("t");
    // Each row changes one thing from a call that resolves, so a failing row points at a single
    // rule. The text in what is printed on failure.
    struct Case {
        const char* what;
        const char* method;
        PersistentListenerMode mode;
        MorvaEventCallState state;
        bool resolves;
    } cases[] = {
        {"marked method", "Ping", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, true},
        {"editor and runtime", "Ping", PersistentListenerMode::Void, MorvaEventCallState::EditorAndRuntime, true},
        {"switched off", "Ping", PersistentListenerMode::Void, MorvaEventCallState::Off, false},
        {"not registered for events", "Unmarked", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly,
         false},
        {"static method", "StaticPing", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, false},
        {"root object method", "ToString", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, false},
        {"missing method", "Nope", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, false},
        {"empty name", "", PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, false},
        {"null name", nullptr, PersistentListenerMode::Void, MorvaEventCallState::RuntimeOnly, false},
        {"wrong parameter type", "TakeInt", PersistentListenerMode::Float, MorvaEventCallState::RuntimeOnly, false},
        {"mode out of range", "Ping", static_cast<PersistentListenerMode>(9), MorvaEventCallState::RuntimeOnly, false},
    };
    // Every row gets a new event, so the count seen afterwards can only come from that row's call.
    for (const Case& c : cases) {
        auto* ev = managed::New<MorvaEvent<>>();
        AddPersistent(ev, target, c.method, c.mode)->m_CallState = c.state;
        ev->Invoke();
        // Counts resolved calls rather than log lines: a refused call must be missing from the
        // resolved list, and Invoke must get through without raising.
        EXPECT_EQ(ev->m_Calls->m_PersistentCalls->Count(), c.resolves ? 1 : 0) << c.what;
    }
    // A method with a result cannot become a listener: binding it raises from the invocation. The
    // rebuild it cut short starts over next time without doubling the calls it had resolved.
    g_log.clear();
    auto* ev = managed::New<MorvaEvent<>>();
    AddPersistent(ev, target, "Ping", PersistentListenerMode::Void);
    AddPersistent(ev, target, "Answer", PersistentListenerMode::Void);
    // Ping is resolved before Answer raises, so one call is in the list after the first attempt.
    // The second attempt must end with one again; two would mean the rebuild had appended to the
    // earlier leftovers.
    for (int attempt = 0; attempt < 2; ++attempt) {
        System::Exception* ex = managed::CatchManaged([&] { ev->Invoke(); });
        EXPECT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
        // The flag must stay set when a rebuild fails, otherwise the next Invoke would run with a
        // half-built list.
        EXPECT_TRUE(ev->m_CallsDirty);
        EXPECT_EQ(ev->m_Calls->m_PersistentCalls->Count(), 1);
    }
    // Resolving finishes before any call runs, so Ping was never called although it had been
    // bound.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(EventTest, DeserializationRebuildsThePersistentCallsAtTheNextInvocation) {
    auto* ev = managed::New<MorvaEvent<>>();
    AddPersistent(ev, MakeProbe("old"), "Ping", PersistentListenerMode::Void);
    ev->AddListener(Logger("runtime"));
    ev->Invoke();
    // A successful Invoke clears the flag, and later invocations reuse the resolved calls until
    // something marks the event dirty.
    EXPECT_FALSE(ev->m_CallsDirty);
    // The serializer replaces the group, then tells the event.
    ev->m_PersistentCalls = managed::New<PersistentCallGroup>();
    AddPersistent(ev, MakeProbe("new"), "Ping", PersistentListenerMode::Void);
    ev->OnAfterDeserialize();
    EXPECT_TRUE(ev->m_CallsDirty);
    // The resolved calls of the old group are dropped at once, not at the next Invoke. The runtime
    // listener is kept, as the log below shows.
    EXPECT_EQ(ev->m_Calls->m_PersistentCalls->Count(), 0);
    g_log.clear();
    ev->Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Ping", "runtime"}));
    EXPECT_NE(ev->m_TypeName, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the assembly name is left unchecked.
    EXPECT_EQ(ev->m_TypeName->ToUTF8().rfind("MorvaEngine.Events.MorvaEvent, MorvaEngine,", 0), 0u);
    // The full type name is expected twice, separated by a space.
    EXPECT_EQ(ev->ToString()->ToUTF8(), "MorvaEngine.Events.MorvaEvent MorvaEngine.Events.MorvaEvent");
}

TEST_F(EventTest, SerializedPersistentCallsComeBackAndAreResolvedAgain) {
    Probe* first = MakeProbe("first");
    Probe* second = MakeProbe("second");
    managed::Handle<Clicker> source(managed::New<Clicker>());
    AddPersistent(source->m_OnClick, first, "Ping", PersistentListenerMode::Void);
    PersistentCall* withArgument = AddPersistent(source->m_OnClick, second, "TakeInt", PersistentListenerMode::Int);
    withArgument->m_Arguments->m_IntArgument = 12;
    // Set to something other than RuntimeOnly so that reading the state back proves it was stored.
    withArgument->m_CallState = MorvaEventCallState::EditorAndRuntime;

    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(0);
        transfer.SetWriter(writer);
        TransferScriptFieldsBinaryWrite(transfer, source.Get(), managed::ClassOf<Clicker>(), nullptr);
        // Must come before the bytes are read below, since the writer works through a cache in
        // front of the vector.
        writer.CompleteWriting();
    }

    // The copy already ran once (its calls are resolved) and has a runtime listener.
    managed::Handle<Clicker> copy(managed::New<Clicker>());
    copy->m_OnClick->AddListener(Logger("runtime"));
    // Runs once so the copy starts with its dirty flag cleared; the flag found set after reading
    // can then only come from the deserialization.
    copy->m_OnClick->Invoke();
    EXPECT_FALSE(copy->m_OnClick->m_CallsDirty);
    {
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        BinaryReadTransfer transfer(0);
        transfer.SetReader(reader);
        TransferScriptFieldsBinaryRead(transfer, copy.Get(), managed::ClassOf<Clicker>(), nullptr);
        // The reader must not have run past the stored bytes, which would mean that reading and
        // writing disagree about the layout.
        EXPECT_FALSE(reader.IsOutOfBounds());
        reader.End();
    }
    EXPECT_TRUE(copy->m_OnClick->m_CallsDirty);  // OnAfterDeserialize ran
    // Fatal on a mismatch, because the next line indexes the second element.
    ASSERT_EQ(copy->m_OnClick->m_PersistentCalls->m_Calls->Count(), 2);
    PersistentCall* read = (*copy->m_OnClick->m_PersistentCalls->m_Calls)[1];
    // The target comes back as the very same managed probe, because the native object it refers to
    // is still alive.
    EXPECT_EQ(read->get_target(), second);
    EXPECT_EQ(read->get_mode(), PersistentListenerMode::Int);
    EXPECT_EQ(read->m_CallState, MorvaEventCallState::EditorAndRuntime);
    EXPECT_EQ(read->get_arguments()->get_intArgument(), 12);
    // ClickEvent is registered in the game image, so its stored name carries that assembly instead
    // of the probes' one.
    EXPECT_EQ(copy->m_OnClick->m_TypeName->ToUTF8().rfind("EventTests.ClickEvent, Assembly-CSharp,", 0), 0u);
    g_log.clear();
    copy->m_OnClick->Invoke();
    // The calls read from the bytes run first, and the listener added before reading has survived
    // it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first.Ping", "second.TakeInt(12)", "runtime"}));
}

TEST_F(EventTest, AThrowingListenerLeavesNoSnapshotAndANestedInvocationKeepsTheOuterWalk) {
    Probe* target = MakeProbe("t");
    auto* failing = managed::New<MorvaEvent<>>();
    AddPersistent(failing, target, "Fail", PersistentListenerMode::Void);
    failing->AddListener(Logger("after"));
    System::Exception* ex = managed::CatchManaged([&] { failing->Invoke(); });
    EXPECT_EQ(Message(ex), "listener failed");
    // The exception leaves Invoke in the middle of the walk. The executing list must be emptied on
    // that path too, or the next invocation would start with stale calls; "after" is never logged.
    EXPECT_EQ(failing->m_Calls->m_ExecutingCalls->Count(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.Fail"}));

    // The nested invocation runs with its own argument and the outer walk goes on with its own.
    auto* ev = managed::New<MorvaEvent<int32_t>>();
    int depth = 0;
    ev->AddListener(managed::NewDelegate<MorvaAction<int32_t>>([&](int32_t v) {
        g_log.push_back("a" + std::to_string(v));
        // Nests only on the first entry; without the counter the event would invoke itself without
        // end.
        if (depth++ == 0) ev->Invoke(v + 1);
    }));
    ev->AddListener(
        managed::NewDelegate<MorvaAction<int32_t>>([](int32_t v) { g_log.push_back("b" + std::to_string(v)); }));
    g_log.clear();
    ev->Invoke(1);
    // The outer call logs a1 and invokes with 2, which logs a2 and b2. The outer walk then goes on
    // to its second listener with its own value and logs b1.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(ev->m_Calls->m_ExecutingCalls->Count(), 0);
}

TEST_F(EventTest, InvokableCallsCheckTheirArguments) {
    auto* call = managed::New<InvokableCall<int32_t>>(
        managed::NewDelegate<MorvaAction<int32_t>>([](int32_t v) { g_log.push_back(std::to_string(v)); }));
    // One element too many for a call with a single parameter; the size is checked before any
    // element is looked at.
    auto* two = managed::Array<System::Object*>::New(2);
    EXPECT_EQ(Message(managed::CatchManaged([&] { call->Invoke(two); })),
              "Passed argument 'args' is invalid size. Expected size is 1");
    auto* one = managed::Array<System::Object*>::New(1);
    one->Get()[0] = System::String::New("text");
    EXPECT_EQ(Message(managed::CatchManaged([&] { call->Invoke(one); })),
              "Passed argument 'args[0]' is of the wrong type. Type:System.String Expected:System.Int32");
    one->Get()[0] = nullptr;  // passes the type test, fails the conversion
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged([&] { call->Invoke(one); })),
              nullptr);
    one->Get()[0] = managed::Box(int32_t{7});
    call->Invoke(one);
    EXPECT_EQ(g_log, (std::vector<std::string>{"7"}));

    Probe* target = MakeProbe("t");
    const managed::Method* ping = managed::FindMethod(target->GetClass(), "Ping");
    // Both halves of a bound call are required: a missing target and a missing method each raise
    // in the constructor.
    EXPECT_NE(managed::CatchManaged([&] { managed::New<InvokableCall<>>(nullptr, ping); }), nullptr);
    EXPECT_NE(managed::CatchManaged([&] { managed::New<InvokableCall<>>(target, nullptr); }), nullptr);
    // A method over other parameters is refused rather than bound.
    EXPECT_NE(managed::CatchManaged([&] { managed::New<InvokableCall<float>>(target, ping); }), nullptr);
    // The method belongs to Probe, so a live target of an unrelated class is refused as well.
    EXPECT_NE(managed::CatchManaged([&] { managed::New<InvokableCall<>>(MakeProbe<OtherProbe>("o"), ping); }), nullptr);
    // A bound call keeps running on a destroyed target's wrapper: the test is a reference test.
    auto* bound = managed::New<InvokableCall<>>(target, ping);
    Kill(target);
    g_log.clear();
    // A call without parameters accepts a null argument array.
    bound->Invoke(nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.Ping"}));
    EXPECT_NE(managed::CatchManaged([] { BaseInvokableCall::AllowInvoke(nullptr); }), nullptr);
}

TEST_F(EventTest, ClosedEventTypesDeriveFromTheirDefinitionsBases) {
    managed::Class* floatEvent = managed::ClassOf<MorvaEvent<float>>();
    EXPECT_TRUE(floatEvent->IsSubclassOf(managed::ClassOf<MorvaEventBase>()));
    // The name of a closed generic is that of its definition, with the number of parameters after
    // the backtick and without the argument type.
    EXPECT_EQ(floatEvent->GetName(), "MorvaEvent`1");
    managed::Class* cached = managed::ClassOf<CachedInvokableCall<bool>>();
    EXPECT_TRUE(cached->IsSubclassOf(managed::ClassOf<InvokableCall<bool>>()));
    EXPECT_TRUE(cached->IsSubclassOf(managed::ClassOf<BaseInvokableCall>()));
    managed::Class* pairAction = managed::ClassOf<MorvaAction<int32_t, float>>();
    EXPECT_TRUE(pairAction->IsSubclassOf(managed::ClassOf<System::MulticastDelegate>()));
    EXPECT_TRUE(managed::ClassOf<MorvaEventBase>()->Implements(
        managed::ClassOf<MorvaEngine::ISerializationCallbackReceiver>()));
}

TEST(TrackedReferenceTest, ComparesRecordPointersAndAZeroPointerEqualsNull) {
    scriptingtest::EnsureScriptingWorld();
    using MorvaEngine::TrackedReference;
    // Writes the pointer field directly. The values are only compared and never dereferenced, so
    // made-up addresses will do.
    auto make = [](intptr_t p) {
        auto* r = managed::New<TrackedReference>();
        r->m_Ptr = p;
        return r;
    };
    TrackedReference* a = make(0x1000);
    TrackedReference* b = make(0x1000);
    TrackedReference* c = make(0x2000);
    TrackedReference* empty = make(0);
    struct Case {
        TrackedReference* x;
        TrackedReference* y;
        bool equal;
    } cases[] = {{a, b, true},           {a, c, false},       {empty, nullptr, true},
                 {nullptr, empty, true}, {a, nullptr, false}, {nullptr, nullptr, true},
                 {empty, make(0), true}};
    // Inequality is checked as the exact opposite for each pair, including those with null on the
    // left, on the right and on both sides.
    for (const Case& k : cases) {
        EXPECT_EQ(TrackedReference::op_Equality(k.x, k.y), k.equal);
        EXPECT_EQ(TrackedReference::op_Inequality(k.x, k.y), !k.equal);
    }
    EXPECT_TRUE(a->Equals(b));
    // An object of another type is treated like null, and a reference with a zero pointer equals
    // null, so the result is true. The next line shows false for a non-zero pointer against null.
    EXPECT_TRUE(empty->Equals(System::String::New("another type counts as null")));
    EXPECT_FALSE(a->Equals(nullptr));
    // The hash is the pointer value itself, so references that compare equal also hash equally.
    EXPECT_EQ(a->GetHashCode(), 0x1000);
}

}  // namespace EventTests
