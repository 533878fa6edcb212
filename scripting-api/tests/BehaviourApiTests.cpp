/*
 * Runs script behaviours in a hand-driven frame loop and checks coroutines, delayed invokes, calls
 * by name, component attributes and scriptable object creation. The bound test classes write short
 * notes into one shared log, and each note is prefixed with the phase that was current when it was
 * made. The fixture moves a fake clock, sets the phase before each pass and then runs the
 * behaviour managers and the delayed calls, so a drained log shows both what ran and in which
 * pass. Engine messages are collected separately and counted by fragment. The classes must be
 * registered in the game image before a test looks one up by name.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/AttributeHelperEngine.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/tests/ScriptingWorld.h"

using Handle = MorvaEngine::Coroutine;

namespace BehaviourTests {

// A function-local static, built on first use and shared by the script classes and the tests. It
// outlives each test, so SetUp has to clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// The label of the pass now running. Frame() must change it before it starts a pass, otherwise
// notes would be credited to the pass before.
std::string& Phase() {
    static std::string phase = "setup";
    return phase;
}
// With phase "f1:update" and the text "null" the entry becomes "f1:update:null".
void Note(const std::string& what) { Log().push_back(Phase() + ":" + what); }

// The script most tests run. Its methods only write notes, so the log alone tells when and how
// often they were called.
class Runner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("BTests", Runner, MorvaEngine::MonoBehaviour)

  public:
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Take(int32_t value) { Note("Take " + std::to_string(value)); }
    // Every note after the first stands directly behind a yield, so its phase prefix names the
    // pass that resumed the routine from that yield.
    managed::Enumerator Schedule() {
        Note("begin");
        co_yield nullptr;
        Note("null");
        co_yield managed::New<MorvaEngine::WaitForSeconds>(0.0f);
        Note("seconds0");
        co_yield managed::New<MorvaEngine::WaitForFixedUpdate>();
        Note("fixed");
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
        Note("endOfFrame");
        // Longer than two 0.1 s frames and shorter than three, so the resuming frame shows whether
        // the wait was really measured.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(0.25f);
        Note("seconds");
    }
    // The co_return is what makes this a coroutine; without any co_ keyword the body would be a
    // plain function that returns no enumerator.
    managed::Enumerator Once() {
        Note("once");
        co_return;
    }
    // Never finishes by itself, so it disappears from the log only when something stops it.
    managed::Enumerator Forever() {
        for (;;) {
            Note("tick");
            co_yield nullptr;
        }
    }
    managed::Enumerator Twice() {
        Note("twice 1");
        co_yield nullptr;
        Note("twice 2");
    }
    // Yields the handle of another coroutine, which makes this one wait for that one's end. The
    // label tells several waiting routines apart in the log.
    managed::Enumerator Await(MorvaEngine::Coroutine* other, int32_t label) {
        co_yield other;
        Note("awaited " + std::to_string(label));
    }
    // Notes the argument through its ToString, so a boxed 7 gives "value 7". The second note shows
    // whether the routine was still alive a frame later.
    managed::Enumerator WithValue(System::Object* value) {
        Note("value " + managed::ToUTF8(value != nullptr ? value->ToString() : nullptr));
        co_yield nullptr;
        Note("value done");
    }
};

// The attributes of these classes are attached in the bind blocks further down; the class bodies
// themselves stay empty.
class Base : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("BTests", Base, MorvaEngine::MonoBehaviour)
};
class Derived : public Base {
    MORVA_CLASS("BTests", Derived, Base)
};
class Single : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("BTests", Single, MorvaEngine::MonoBehaviour)
};
class SingleDerived : public Single {
    MORVA_CLASS("BTests", SingleDerived, Single)
};
// Declared with the memberless macro, like Other, and has no bind block; it serves as a component
// that others require.
class Helper : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("BTests", Helper, MorvaEngine::MonoBehaviour)
};
class Other : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("BTests", Other, MorvaEngine::MonoBehaviour)
};
class Dependent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("BTests", Dependent, MorvaEngine::MonoBehaviour)
};
class Settings : public MorvaEngine::ScriptableObject {
    MORVA_CLASS("BTests", Settings, MorvaEngine::ScriptableObject)

  public:
    // Lets a test see that creating the object called this method, and in which phase.
    void Awake() { Note("Settings.Awake"); }
};

// Methods that tests reach by name are listed here. Await is not in the list; it is called
// directly from C++.
MORVA_BIND(Runner) {
    MORVA_METHOD(Ping);
    MORVA_METHOD(Pong);
    MORVA_METHOD(Take);
    MORVA_METHOD(Schedule);
    MORVA_METHOD(Once);
    MORVA_METHOD(Forever);
    MORVA_METHOD(Twice);
    MORVA_METHOD(WithValue);
}

// Base requires one component; Derived two more and a third on a second attribute.
MORVA_BIND(Base) {
    // One name fills the first of the attribute's three slots, and the other two are expected to
    // stay null.
    b.ClassAttribute<MorvaEngine::RequireComponent>("BTests.Helper");
    // Attached to Base alone. Derived is still expected to count as an editor script, so the
    // lookup has to climb the class chain.
    b.ClassAttribute<MorvaEngine::ExecuteInEditMode>();
}

MORVA_BIND(Derived) {
    // Three names separated by bars, one for each slot. The middle one is expected to resolve to
    // no type, which puts a null between two real entries and shows that the merged list drops it.
    b.ClassAttribute<MorvaEngine::RequireComponent>("BTests.Other|Nope.Missing|BTests.Runner");
    b.ClassAttribute<MorvaEngine::RequireComponent>("BTests.Single");
}

MORVA_BIND(Single) { b.ClassAttribute<MorvaEngine::DisallowMultipleComponent>(); }

// The attribute is repeated on the derived class so that the lookup has two candidates; the tests
// expect the upper one, Single, to be reported.
MORVA_BIND(SingleDerived) { b.ClassAttribute<MorvaEngine::DisallowMultipleComponent>(); }

MORVA_BIND(Dependent) { b.ClassAttribute<MorvaEngine::RequireComponent>("BTests.Helper"); }

MORVA_BIND(Settings) { MORVA_METHOD(Awake); }

void RegisterClasses() {
    // Each class has to be in this list, since the tests find classes by name in the same image.
    managed::ClassList<Runner, Base, Derived, Single, SingleDerived, Helper, Other, Dependent, Settings>::Register(
        managed::GetGameImage());
}

}  // namespace BehaviourTests

namespace BehaviourApiSuite {

using namespace BehaviourTests;
typedef std::vector<std::string> Texts;

// A null string becomes a visible marker, so a missing message fails a comparison with readable
// text instead of crashing the test.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }
System::String* Str(const char* s) { return System::String::New(s); }
// Finds only classes that RegisterClasses has put into the game image under the BTests namespace.
managed::Class* GameClass(const char* name) { return managed::GetGameImage()->FindClass("BTests", name); }
System::Type* TypeOf(const char* name) { return managed::TypeOfClass(GameClass(name)); }

// A world with time, delayed calls and the behaviour managers, driven frame by frame in the player
// loop's order of passes.
class BehaviourApiTest : public ::testing::Test {
  protected:
    // The scripting world comes first because registration and object creation build on it. The
    // fake clock is installed before the time manager is created and updated, and the log is
    // emptied last, so each test starts with no notes from its own setup.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        // The flag is static, so the classes are registered once per process however many tests
        // run.
        std::call_once(once, &BehaviourTests::RegisterClasses);
        s_clock = 100.0;
        // A lambda without captures can be passed as a plain callback, but it then reaches only
        // static state, which is why the clock value is a static member.
        SetTimeManagerClock([](void*) { return s_clock; }, nullptr);
        time_ = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Far above the 0.1 s that Frame() advances, so the cap does not shorten a test frame.
        time_->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, time_);
        calls_ = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, calls_);
        // The clock stands still over both updates; it first moves in Frame().
        time_->Update();
        time_->Update();
        Log().clear();
        Phase() = "setup";
        frame_ = 0;
        // The log callback captures nothing either and finds this test's message list through the
        // static pointer. The pointer is set before the callback is installed.
        s_reports = &reports_;
        SetLogReceivedCallback([](const std::string& m, const std::string&, LogType) { s_reports->push_back(m); },
                               false);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    // Objects go first, while the managers they may use are still installed. The callbacks are
    // removed before s_reports is cleared, so no message can arrive through a null pointer.
    void TearDown() override {
        // Looking objects up by ID instead of keeping pointers lets a test destroy one itself; the
        // lookup then finds nothing and the entry is skipped.
        for (int32_t id : objects_)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        calls_->ClearAll();
        // Both global slots are emptied before the managers are destroyed, so neither slot is left
        // pointing at a destroyed manager.
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(calls_);
        DestroySingleObject(time_);
        SetTimeManagerClock(nullptr, nullptr);
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
        s_reports = nullptr;
    }

    // Records the object's ID, which is what gets it destroyed in TearDown. Objects made in other
    // ways have to be cleaned up by the test.
    Morva::GameObject* MakeObject(const char* name) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
        objects_.push_back(go->GetInstanceID());
        return go;
    }
    // Adds the script without the requirement and single-component rules that AddChecked applies.
    // Callers that pass no error string have the text collected in a local one and dropped.
    Morva::MonoBehaviour* AddNative(Morva::GameObject* go, const char* script, std::string* error = nullptr) {
        std::string ignored;
        return static_cast<Morva::MonoBehaviour*>(AddComponentByClassID(
            *go, Morva::MonoBehaviour::kClassID, GameClass(script), nullptr, error ? error : &ignored));
    }
    // With the component rules: requirements first, single components refused.
    Morva::Component* AddChecked(Morva::GameObject* go, const char* script, std::string* error = nullptr) {
        std::string ignored;
        return AddComponentWithChecks(*go, Morva::MonoBehaviour::kClassID, GameClass(script), error ? error : &ignored);
    }
    // The add has to succeed, since its result is used without a check. What comes back is the
    // script object, not the engine component.
    Runner* AddRunner(Morva::GameObject* go) { return static_cast<Runner*>(AddNative(go, "Runner")->GetInstance()); }
    // The way back from a script object to its engine component, where the coroutine count and the
    // pending invokes can be asked for.
    static Morva::MonoBehaviour* Native(MorvaEngine::MonoBehaviour* script) {
        return static_cast<Morva::MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(script));
    }

    // One frame, 0.1 s after the last, with its fixed steps.
    void Frame() {
        ++frame_;
        const std::string f = "f" + std::to_string(frame_);
        // The clock moves before the time manager's update, which otherwise would see no time pass
        // in this frame.
        s_clock += 0.1;
        time_->Update();
        Phase() = f + ":start";
        calls_->Update(kRunStartupFrame);
        // May run no times, once or several times per frame, depending on how many fixed steps fit
        // into the elapsed time. In each step the behaviours come before the delayed calls, and
        // invoked methods are expected to show up in this phase.
        while (time_->StepFixedTime()) {
            Phase() = f + ":fixed";
            GetFixedBehaviourManager().Update();
            calls_->Update(kRunFixedFrameRate);
        }
        Phase() = f + ":update";
        GetBehaviourManager().Update();
        // Routines that yielded null, or whose wait in seconds is over, are expected to resume
        // here, after the behaviours' own update.
        calls_->Update(kRunDynamicFrameRate);
        Phase() = f + ":late";
        GetLateBehaviourManager().Update();
        // The same mask runs a second time. A routine resumed in the update pass is not yet due
        // again here: Forever leaves one tick per frame under "update" and none under "late".
        calls_->Update(kRunDynamicFrameRate);
        Phase() = f + ":end";
        // Waits for the end of the frame are expected to resume in this pass.
        calls_->Update(kEndOfFrame);
        // Notes made by the test itself between two frames get this label, not that of the last
        // pass.
        Phase() = f + ":after";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Drains the log, so each expectation covers only what happened since the previous call. Some
    // tests call it just to discard notes.
    Texts Take() {
        Texts log = Log();
        Log().clear();
        return log;
    }
    // Distinct entries, in order, so fixed steps that run the same note several times count once.
    Texts TakeDistinct() {
        Texts out;
        // Only neighbours are compared: x, x, y, x comes out as x, y, x. The frame number in the
        // prefix keeps equal notes from different frames apart.
        for (const std::string& entry : Take())
            if (out.empty() || out.back() != entry) out.push_back(entry);
        return out;
    }
    // Counts messages that contain the fragment, so extra text around it does not matter. A
    // message counts once even if the fragment occurs in it twice.
    size_t Reported(const std::string& fragment) const {
        size_t n = 0;
        for (const std::string& m : reports_)
            if (m.find(fragment) != std::string::npos) ++n;
        return n;
    }

    static inline double s_clock = 100.0;
    static inline std::vector<std::string>* s_reports = nullptr;
    TimeManager* time_ = nullptr;
    DelayedCallManager* calls_ = nullptr;
    std::vector<int32_t> objects_;
    std::vector<std::string> reports_;
    int frame_ = 0;
};

// --- Coroutines ---

TEST_F(BehaviourApiTest, YieldedValuesScheduleTheirContinuations) {
    Runner* runner = AddRunner(MakeObject("runner"));
    Handle* handle = runner->StartCoroutine(runner->Schedule().Get());
    ASSERT_NE(handle, nullptr);
    // The first step ran before StartCoroutine returned.
    EXPECT_EQ(Take(), Texts{"setup:begin"});
    Frame();  // null: the next frame, after Update
    EXPECT_EQ(Take(), Texts{"f1:update:null"});
    Frame();  // a zero wait is still not the frame it was scheduled in
    EXPECT_EQ(Take(), Texts{"f2:update:seconds0"});
    Frame();  // the next fixed step, then the end of the same frame
    EXPECT_EQ(TakeDistinct(), (Texts{"f3:fixed:fixed", "f3:end:endOfFrame"}));
    Frames(2);  // 0.2 s of the 0.25 s
    EXPECT_TRUE(Take().empty());
    // The wait began at the end of frame 3, so 0.3 s have now passed, and this is the first frame
    // beyond 0.25 s.
    Frame();
    EXPECT_EQ(Take(), Texts{"f6:update:seconds"});
    // The last note was followed by the end of the body, and a finished routine must no longer be
    // counted by its behaviour.
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);
}

TEST_F(BehaviourApiTest, CoroutineEndingInItsFirstStepGivesNull) {
    Runner* runner = AddRunner(MakeObject("runner"));
    // The whole body runs inside the call, so there is nothing left to wait for and no handle is
    // given, although the note was written.
    EXPECT_EQ(runner->StartCoroutine(runner->Once().Get()), nullptr);
    EXPECT_EQ(Take(), Texts{"setup:once"});
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);
}

TEST_F(BehaviourApiTest, OnlyOneCoroutineMayWaitForAnother) {
    Runner* runner = AddRunner(MakeObject("runner"));
    Handle* twice = runner->StartCoroutine(runner->Twice().Get());
    ASSERT_NE(twice, nullptr);
    runner->StartCoroutine(runner->Await(twice, 1).Get());
    // The first waiter already holds the only place, so this call leaves an error and its routine
    // must never be resumed.
    runner->StartCoroutine(runner->Await(twice, 2).Get());
    EXPECT_EQ(Reported("Another coroutine is already waiting for this coroutine!\n"
                       "Currently only one coroutine can wait for another coroutine!"),
              1u);
    // In frame 1 the awaited routine writes its second note and ends, and the first waiter
    // continues in the same pass. The two extra frames would expose a late "awaited 2".
    Frames(3);
    EXPECT_EQ(Take(), (Texts{"setup:twice 1", "f1:update:twice 2", "f1:update:awaited 1"}));
}

TEST_F(BehaviourApiTest, InactiveGameObjectsStartNoCoroutine) {
    Morva::GameObject* go = MakeObject("sleeper");
    Runner* runner = AddRunner(go);
    go->Deactivate(0);
    // Refused before the first step. Forever notes a tick as soon as it is entered, so the empty
    // log below proves that its body was not reached.
    EXPECT_EQ(runner->StartCoroutine(runner->Forever().Get()), nullptr);
    EXPECT_EQ(runner->StartCoroutine(Str("Forever")), nullptr);
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // The two messages differ by the quoted name after "Coroutine", so neither fragment matches
    // the other message and each count stays at one.
    EXPECT_EQ(Reported("Coroutine couldn't be started because the the game object 'sleeper' is inactive!"), 1u);
    EXPECT_EQ(Reported("Coroutine 'Forever' couldn't be started because the the game object 'sleeper' is inactive!"),
              1u);
}

TEST_F(BehaviourApiTest, CoroutinesByNameTakeTheValueAndStopByNameRecordOrEnumerator) {
    Runner* runner = AddRunner(MakeObject("runner"));
    Handle* byName = runner->StartCoroutine(Str("WithValue"), managed::Box(int32_t(7)));
    EXPECT_NE(byName, nullptr);
    EXPECT_EQ(Take(), Texts{"setup:value 7"});
    // Stops the routine between its two notes. "value done" must not turn up in the frames run at
    // the end of this test.
    runner->StopCoroutine(Str("WithValue"));
    EXPECT_EQ(runner->StartCoroutine(Str("Nope")), nullptr);
    EXPECT_EQ(Reported("Coroutine 'Nope' couldn't be started!"), 1u);

    Handle* record = runner->StartCoroutine(runner->Forever().Get());
    // Each call of Forever() makes a new enumerator. This one is kept because stopping by
    // enumerator needs the same object that was started.
    System::Collections::IEnumerator* enumerator = runner->Forever().Get();
    runner->StartCoroutine(enumerator);
    // Drops the ticks from the two first steps, which ran inside StartCoroutine.
    Take();
    runner->StopCoroutine(record);
    runner->StopCoroutine(enumerator);
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);
}

TEST_F(BehaviourApiTest, NullRoutinesAndDestroyedBehavioursRaise) {
    Morva::GameObject* go = MakeObject("runner");
    Runner* runner = AddRunner(go);
    using Call = void (*)(Runner*);
    // The casts choose the overload, since a bare null would fit several of them. Lambdas without
    // captures convert to the plain function pointer type, which lets them share one table.
    const Call nullCalls[] = {
        [](Runner* r) { r->StartCoroutine(static_cast<System::Collections::IEnumerator*>(nullptr)); },
        [](Runner* r) { r->StartCoroutine(static_cast<System::String*>(nullptr)); },
        [](Runner* r) { r->StopCoroutine(static_cast<Handle*>(nullptr)); },
        [](Runner* r) { r->StopCoroutine(managed::New<Handle>()); },  // m_Ptr 0
        [](Runner* r) { r->StopCoroutine(static_cast<System::Collections::IEnumerator*>(nullptr)); },
    };
    for (Call call : nullCalls) {
        System::Exception* thrown = managed::CatchManaged([&] { call(runner); });
        ASSERT_TRUE(managed::Is<System::NullReferenceException*>(thrown));
        EXPECT_EQ(Text(thrown->get_Message()), "(null)");
    }
    // Only the engine side is destroyed. The script object is still called below and has to notice
    // that its component is gone.
    DestroyObjectImmediate(go, true);
    const Call deadCalls[] = {
        [](Runner* r) { r->StartCoroutine(r->Forever().Get()); },
        [](Runner* r) { r->Invoke(Str("Ping"), 0.0f); },
        [](Runner* r) { r->set_enabled(true); },
        [](Runner* r) { r->StopAllCoroutines(); },
    };
    for (Call call : deadCalls) {
        System::Exception* thrown = managed::CatchManaged([&] { call(runner); });
        ASSERT_TRUE(managed::Is<System::NullReferenceException*>(thrown));
        EXPECT_EQ(Text(thrown->get_Message()), "");
    }
}

TEST_F(BehaviourApiTest, DisablingKeepsCoroutinesAndInvokesDeactivatingStopsCoroutines) {
    Morva::GameObject* go = MakeObject("runner");
    Runner* runner = AddRunner(go);
    EXPECT_TRUE(runner->get_enabled());
    EXPECT_TRUE(runner->get_isActiveAndEnabled());
    runner->StartCoroutine(runner->Forever().Get());
    // Due at 0.15 s, between frame 1 at 0.1 s and frame 2 at 0.2 s, so the note is expected in
    // frame 2.
    runner->Invoke(Str("Ping"), 0.15f);
    runner->set_enabled(false);
    EXPECT_FALSE(runner->get_enabled());
    EXPECT_FALSE(runner->get_isActiveAndEnabled());
    Take();
    Frames(2);
    EXPECT_EQ(TakeDistinct(), (Texts{"f1:update:tick", "f2:fixed:Ping", "f2:update:tick"}));
    // Enabled again before the object is deactivated, so the checks below tell the component's own
    // flag from the combined one, which also needs an active object.
    runner->set_enabled(true);
    go->Deactivate(0);
    EXPECT_TRUE(runner->get_enabled());
    EXPECT_FALSE(runner->get_isActiveAndEnabled());
    // Forever would tick in each of these frames if deactivating had merely paused it.
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);
}

TEST_F(BehaviourApiTest, ReleasedCoroutineHandlesFreeTheirRecordsFromAnyThread) {
    Runner* runner = AddRunner(MakeObject("runner"));
    // A finished coroutine's record waits for its handle; a running one outlives its handle.
    Handle* finished = runner->StartCoroutine(runner->Twice().Get());
    // Resumes Twice for its second half, which ends it. The handle's pointer must still be set
    // afterwards, because the record stays until the handle releases it.
    Frame();
    ASSERT_NE(finished->m_Ptr, 0);
    finished->ReleaseCoroutine();
    EXPECT_EQ(finished->m_Ptr, 0);
    finished->ReleaseCoroutine();  // nothing left to release
    Handle* running = runner->StartCoroutine(runner->Twice().Get());
    // The routine is still waiting at its yield. Giving up the handle must not stop it, and the
    // next frame lets it run to its end.
    running->ReleaseCoroutine();
    Frame();
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);

    // Handles released on another thread while the main thread ends their coroutines.
    std::vector<Handle*> handles;
    for (int i = 0; i < 200; ++i) handles.push_back(runner->StartCoroutine(runner->Forever().Get()));
    // The vector holds bare pointers only. These handles hold on to the 200 coroutine objects
    // while two threads work with them.
    managed::Handle<System::Object> keep[200];
    for (int i = 0; i < 200; ++i) keep[i].Reset(handles[i]);
    std::thread releaser([&] {
        // Attaches the new thread to the managed runtime for as long as the lambda runs, before it
        // touches a managed object.
        managed::ThreadAttachScope attach;
        for (Handle* handle : handles) handle->ReleaseCoroutine();
    });
    // Runs at the same time as the releases, so a record may lose its handle first or its
    // coroutine first; both orders have to end with no coroutine left.
    runner->StopAllCoroutines();
    Frame();
    // Joined before the handles and the vector go out of scope, as the thread still reads them,
    // and a thread object destroyed while joinable ends the program.
    releaser.join();
    EXPECT_EQ(Native(runner)->GetCoroutineCount(), 0u);
}

// --- Invoke ---

TEST_F(BehaviourApiTest, InvokeRatesAndCancellation) {
    Runner* runner = AddRunner(MakeObject("runner"));
    // One rate is positive but below the 0.00001 limit, the other negative. Zero is not in the
    // list because it is accepted, as shown further down.
    for (float rate : {0.000001f, -1.0f}) {
        System::Exception* thrown = managed::CatchManaged([&] { runner->InvokeRepeating(Str("Ping"), 0, rate); });
        ASSERT_TRUE(managed::Is<MorvaEngine::MorvaException*>(thrown)) << rate;
        EXPECT_EQ(Text(thrown->get_Message()), "Invoke repeat rate has to be larger than 0.00001F)");
    }
    // A refused rate must leave nothing scheduled behind.
    EXPECT_FALSE(Native(runner)->IsInvokingAny());

    runner->InvokeRepeating(Str("Ping"), 0.1f, 0.0f);  // a zero rate runs once
    runner->Invoke(Str("Pong"), 0.1f);
    runner->Invoke(Str("Missing"), 0.0f);  // nothing, silently
    // Both calls are expected in frame 2. The frames after that would show a second Ping if the
    // zero rate repeated.
    Frames(4);
    EXPECT_EQ(TakeDistinct(), (Texts{"f2:fixed:Ping", "f2:fixed:Pong"}));

    runner->InvokeRepeating(Str("Ping"), 0.0f, 0.1f);
    runner->Invoke(Str("Pong"), 0.05f);
    // Cancels by name, so the pending Pong has to survive and run in the next frame.
    runner->CancelInvoke(Str("Ping"));
    Frame();
    EXPECT_EQ(TakeDistinct(), Texts{"f5:fixed:Pong"});
    runner->InvokeRepeating(Str("Ping"), 0.0f, 0.1f);
    runner->InvokeRepeating(Str("Pong"), 0.0f, 0.1f);
    // Without a name, everything pending on the behaviour is cancelled.
    runner->CancelInvoke();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // No message at all in the whole test, which also covers the invoke of the missing method.
    EXPECT_TRUE(reports_.empty());
}

TEST_F(BehaviourApiTest, UseGUILayoutIsStored) {
    Runner* runner = AddRunner(MakeObject("runner"));
    // Both values are written and read back, so a setter that ignored its argument would fail one
    // of the checks.
    runner->set_useGUILayout(false);
    EXPECT_FALSE(Native(runner)->GetUseGUILayout());
    runner->set_useGUILayout(true);
    EXPECT_TRUE(Native(runner)->GetUseGUILayout());
}

// --- Calls by name ---

TEST_F(BehaviourApiTest, SetupCoroutineCallsMethodsByNameWithOneOrNoArgument) {
    Runner* runner = AddRunner(MakeObject("runner"));
    using MorvaEngine::SetupCoroutine;
    // A null argument means that the method is called without parameters; the boxed 5 below is
    // passed as Take's single parameter.
    SetupCoroutine::InvokeMember(runner, Str("Ping"), nullptr);
    SetupCoroutine::InvokeMember(runner, Str("Take"), managed::Box(int32_t(5)));
    EXPECT_EQ(Take(), (Texts{"setup:Ping", "setup:Take 5"}));
    // Neither a string nor a boxed float is converted to Take's integer, so no method matches. The
    // cast gives both list elements the same type, which the braced list needs.
    for (System::Object* argument : {static_cast<System::Object*>(Str("text")), managed::Box(1.5f)}) {
        System::Exception* thrown =
            managed::CatchManaged([&] { SetupCoroutine::InvokeMember(runner, Str("Take"), argument); });
        EXPECT_TRUE(managed::Is<System::MissingMethodException*>(thrown));
    }
    System::Exception* thrown =
        managed::CatchManaged([&] { SetupCoroutine::InvokeMember(nullptr, Str("Ping"), nullptr); });
    EXPECT_TRUE(managed::Is<System::NullReferenceException*>(thrown));
    thrown = managed::CatchManaged([&] { SetupCoroutine::InvokeStatic(TypeOf("Runner"), Str("Ping"), nullptr); });
    EXPECT_TRUE(managed::Is<System::MissingMethodException*>(thrown));  // an instance method
}

// --- Script component attributes ---

Texts TypeNames(managed::Array<System::Type*>* types) {
    // A null array becomes a single "<null>" entry, while a null slot keeps its position in the
    // list, so the tests can check where the gaps are.
    Texts names;
    if (types == nullptr) return {"<null>"};
    for (int32_t i = 0; i < types->Length(); ++i) {
        System::Type* type = (*types)[i];
        names.push_back(type != nullptr ? managed::ClassFromTypeObject(type)->GetName() : "<null>");
    }
    return names;
}

TEST_F(BehaviourApiTest, RequiredComponentsFollowTheClassChain) {
    using MorvaEngine::AttributeHelperEngine;
    // One attribute directly below MonoBehaviour: its three slots, nulls included.
    EXPECT_EQ(TypeNames(AttributeHelperEngine::GetRequiredComponents(TypeOf("Base"))),
              (Texts{"Helper", "<null>", "<null>"}));
    // Further down: a list of the non-null types, the derived class's first.
    EXPECT_EQ(TypeNames(AttributeHelperEngine::GetRequiredComponents(TypeOf("Derived"))),
              (Texts{"Other", "Runner", "Single", "Helper"}));
    // No requirement anywhere in the chain gives null, not an empty array, and so does a null
    // type.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf("Runner")), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);

    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf("SingleDerived")),
              TypeOf("Single"));
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf("Runner")), nullptr);
    // Derived has no edit-mode attribute of its own; the answer comes from Base.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf("Derived")));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf("Runner")));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(managed::TypeOf<MorvaEngine::MonoBehaviour>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}

TEST_F(BehaviourApiTest, AddingScriptsHonoursRequiredAndSingleComponents) {
    // A required script component is added through its script asset.
    static MonoScript* helperScript = [] {
        // The initializer of a static runs once per process, so the script asset is created and
        // registered a single time even if the test is repeated.
        MonoScript* script = CreateMonoScriptForClass(GameClass("Helper"));
        GetMonoManager().RegisterScript(script);
        return script;
    }();
    ASSERT_NE(helperScript, nullptr);
    Morva::GameObject* go = MakeObject("host");
    ASSERT_NE(AddChecked(go, "Dependent"), nullptr);
    // The required script came first, then the requested one.
    ASSERT_EQ(go->GetComponentCount(), 3);
    EXPECT_EQ(GetScriptingObjectClass(GetScriptingWrapper(go->GetComponentAtIndex(1))), GameClass("Helper"));
    EXPECT_EQ(GetScriptingObjectClass(GetScriptingWrapper(go->GetComponentAtIndex(2))), GameClass("Dependent"));

    ASSERT_NE(AddChecked(go, "Single"), nullptr);
    std::string error;
    // The classes differ, but both descend from Single, which allows one component of its kind.
    // The message names the requested class, the object and the class that carries the
    // restriction.
    EXPECT_EQ(AddChecked(go, "SingleDerived", &error), nullptr);
    EXPECT_EQ(error, "Can't add 'SingleDerived' to host because a 'Single' is already added to the game object!");
}

// --- Scriptable objects ---

TEST_F(BehaviourApiTest, ScriptableObjectsComeFromCreateInstanceOrTheConstructor) {
    using MorvaEngine::ScriptableObject;
    EXPECT_EQ(ScriptableObject::CreateInstance(Str("NoSuchScript")), nullptr);
    EXPECT_EQ(Reported("Instance of NoSuchScript couldn't be created because there is no script with that name."), 1u);

    ScriptableObject* made = ScriptableObject::CreateInstance(TypeOf("Settings"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(managed::GetType(made), TypeOf("Settings"));
    EXPECT_NE(made->GetInstanceID(), 0);
    // The note is already there when CreateInstance returns, so Awake ran inside the call.
    EXPECT_EQ(Take(), Texts{"setup:Settings.Awake"});
    EXPECT_EQ(Reported("must be instantiated"), 0u);
    auto* generic = ScriptableObject::CreateInstance<Settings>();
    ASSERT_NE(generic, nullptr);
    EXPECT_NE(generic->GetInstanceID(), made->GetInstanceID());

    // The constructor alone still makes a live object, and says how it should have been made.
    auto* constructed = static_cast<Settings*>(GameClass("Settings")->CreateInstance());
    System::Exception* thrown = nullptr;
    // Runs the constructor as a step of its own and hands any exception back through the pointer,
    // so the test can check that the constructor only complains and does not throw.
    managed::RunDefaultConstructor(constructed, &thrown);
    EXPECT_EQ(thrown, nullptr);
    EXPECT_EQ(Reported("BTests.Settings must be instantiated using the ScriptableObject.CreateInstance method "
                       "instead of new Settings."),
              1u);
    EXPECT_NE(constructed->GetInstanceID(), 0);
    EXPECT_NE(GetCachedPtrFromScriptingWrapper(constructed), nullptr);
    // These objects were not made by MakeObject, so TearDown does not know them and they are
    // destroyed here.
    for (ScriptableObject* o :
         {made, static_cast<ScriptableObject*>(generic), static_cast<ScriptableObject*>(constructed)})
        DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(o), true);
}

}  // namespace BehaviourApiSuite
