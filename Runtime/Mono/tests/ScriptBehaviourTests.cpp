/*
 * Tests script behaviours through the bridge: small script classes note their callbacks in a
 * shared log, and the tests compare that log with the expected order. The classes are bound and
 * registered once per process, then found by name. The fixture sets up a time manager, a delayed
 * call manager and a hand-driven clock, and its frame step runs the passes in a fixed order while
 * naming the current phase. Taking the log empties it, so an expectation covers what happened
 * since the last take. Log, phase and the script classes' switches are statics that outlive a
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/CloneObject.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"

using namespace bridgetest;
using Morva::GameObject;

namespace Play {

// Local static, so the log exists at the first note whatever the order of static initialisation.
// SetUp clears it, which keeps the notes of one test out of the next.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
std::string& Phase() {
    static std::string phase;
    return phase;
}
void Note(const std::string& text) { Log().push_back(text); }
// Tags the note with the phase that the frame loop set last, so a test can tell in which pass a
// coroutine step ran: a step in the update pass of the second frame reads "null@f2:update", one
// before the first frame "begin@setup".
void NoteInPhase(const std::string& text) { Log().push_back(text + "@" + Phase()); }

// Reads the native behaviour from the managed object's cached pointer. The cast is unchecked, so
// the object must be a script instance whose native side still exists.
Morva::MonoBehaviour* Native(MorvaEngine::Object* self) {
    return static_cast<Morva::MonoBehaviour*>(self->m_MorvaRuntimeReferenceData.cachedPtr);
}

// Notes each lifecycle callback under its own name, which turns the log into the exact order of
// the engine's calls. Awake notes itself before it throws, so a failed awake still leaves its
// entry. SetUp switches the throwing off again.
class Life : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Life, MorvaEngine::MonoBehaviour)

  public:
    static inline bool throwInAwake = false;
    void Awake() {
        Note("Awake");
        if (throwInAwake) managed::ThrowNew<System::InvalidOperationException>("awake failed");
    }
    void OnEnable() { Note("OnEnable"); }
    void Start() { Note("Start"); }
    void Update() { Note("Update"); }
    void OnDisable() { Note("OnDisable"); }
    void OnDestroy() { Note("OnDestroy"); }
};

// A base and a derived class with a private handler of the same name: the derived one wins.
class Base : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Base, MorvaEngine::MonoBehaviour)

  public:
    // Not virtual: the bridge picks the handler by name, starting from the script's own class, so
    // for a Derived this note must not turn up.
    void Update() { Note("Base.Update"); }
    void OnApplicationPause(bool paused) { Note(std::string("Base.Pause:") + (paused ? "1" : "0")); }
};
class Derived : public Base {
    MORVA_CLASS("Play", Derived, Base)

  public:
    void Update() { Note("Derived.Update"); }
};

// An update that notes the managed frame it runs in (and throws when asked), and a class that inherits it.
class Framed : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Framed, MorvaEngine::MonoBehaviour)

  public:
    // SetUp does not reset this switch, so a test that turns it on has to turn it off before it
    // ends.
    static inline bool throwInUpdate = false;
    void Update() {
        // The innermost frame gives the class that declares the running method, while the object
        // gives its actual class. An inherited update on a FramedHeir therefore notes
        // "Framed:Update of FramedHeir". The note comes before the throw, so both outcomes leave
        // the same text.
        const std::vector<const managed::Method*> frames = managed::CaptureStackFrames();
        Note(frames.empty() ? std::string("no frame")
                            : frames[0]->GetClass()->GetName() + ":" + frames[0]->GetName() + " of " +
                                  managed::GetObjectClass(this)->GetName());
        if (throwInUpdate) managed::ThrowNew<System::InvalidOperationException>("update refused");
    }
};
class FramedHeir : public Framed {
    MORVA_CLASS("Play", FramedHeir, Framed)
};

// The three per-frame slots, each noting itself (with the first fixed step of a frame only), and a class inheriting
// them.
class Slots : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Slots, MorvaEngine::MonoBehaviour)

  public:
    void Start() { Note("Start"); }
    // A frame has five fixed steps, and comparing with the last note folds them into one entry:
    // the first step writes "FixedUpdate" and the other four find it at the end of the log. This
    // holds as long as nothing else notes between the steps.
    void FixedUpdate() {
        if (Log().empty() || Log().back() != "FixedUpdate") Note("FixedUpdate");
    }
    void Update() { Note("Update"); }
    void LateUpdate() { Note("LateUpdate"); }
};
class SlotsHeir : public Slots {
    MORVA_CLASS("Play", SlotsHeir, Slots)
};

// Handlers with one typed parameter, and wrong signatures that the class cache refuses.
class Receiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Receiver, MorvaEngine::MonoBehaviour)

  public:
    // Scaled by ten and cut to a whole number, which keeps one decimal visible without depending
    // on float formatting: 2.75 becomes 27 and 3 becomes 30.
    void TakeFloat(float v) { Note("float:" + std::to_string(int(v * 10))); }
    void TakeInt(int32_t v) { Note("int:" + std::to_string(v)); }
    void TakeBool(bool v) { Note(std::string("bool:") + (v ? "1" : "0")); }
    void TakeString(System::String* s) { Note("string:" + (s ? s->ToUTF8() : std::string("null"))); }
    void TakeObject(System::Object* o) { Note(std::string("object:") + (o ? "set" : "null")); }
    void TakeTwo(int32_t, int32_t) { Note("two"); }
    void TakeDouble(double v) { Note("double:" + std::to_string(int(v * 10))); }
    // The object itself is kept, so a test can tell whether two receivers were handed the same one.
    void KeepObject(System::Object* o) {
        Note("kept");
        Kept()->Add(o);
    }
    // The list is managed, so a handle keeps it and the objects in it alive between sends. It is
    // made at first use, when SetUp has already started the bridge, and it is shared by the tests,
    // so a user clears it before and after.
    static managed::Handle<managed::List<System::Object*>>& Kept() {
        static managed::Handle<managed::List<System::Object*>> kept;
        if (kept.Get() == nullptr) kept.Reset(managed::New<managed::List<System::Object*>>());
        return kept;
    }
    void NoArgs() { Note("noargs"); }
    void OnLevelWasLoaded(int32_t level) { Note("level:" + std::to_string(level)); }
    void OnApplicationQuit() { Note("quit"); }
    void OnApplicationFocus(bool focus) { Note(std::string("focus:") + (focus ? "1" : "0")); }
    void OnWillRenderObject() { Note("willRender"); }
    // Calling this handler gives back an enumerator, which the engine has to run as a coroutine:
    // the first note comes while the message is delivered, the second from the update pass of the
    // next frame.
    managed::Enumerator OnBecameVisible() {
        NoteInPhase("visible");
        co_yield static_cast<System::Object*>(nullptr);
        NoteInPhase("visibleAgain");
    }
    void OnControllerColliderHit(MorvaEngine::GameObject* hit) {
        Note(std::string("hit:") + (hit ? "object" : "null"));
    }
    void Update(int32_t) {}                     // parameters are refused for callbacks
    managed::Enumerator Awake() { co_return; }  // so is a coroutine Awake
    void OnTransformParentChanged(int32_t) {}   // a message that takes no parameter
};

// Collision and animator callbacks: the supported-message bits a behaviour reports.
class Toucher : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Toucher, MorvaEngine::MonoBehaviour)

  public:
    // The bodies stay empty because the supported-message mask depends on which callbacks the
    // class has, not on what they do.
    void OnCollisionStay() {}
    void OnCollisionExit() {}
    void OnAnimatorMove() {}
    void OnAnimatorIK() {}
    void OnCollisionStay2D() {}
};

// Game code holding references it should have tested: its Update dereferences them.
class Careless : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Careless, MorvaEngine::MonoBehaviour)

  public:
    enum class Mistake { NullEngineObject, NullObject, DestroyedEngineObject };
    static inline Mistake mistake = Mistake::NullEngineObject;
    void Update() {
        // This note shows that the update was entered. The one at the end is reached only if the
        // dereference does not throw, so its absence from the log shows that the exception left
        // the method in between.
        Note("Careless.Update");
        if (mistake == Mistake::NullObject) {
            (void)label->Length();
        } else {
            (void)target->get_position();  // null, or a transform whose object is gone
        }
        Note("Careless.after");
    }
    // Stays null unless a test stores a wrapper whose object is then destroyed. The checked
    // reference types are what turn a null dereference into a managed exception; label is left
    // null throughout.
    managed::Ref<MorvaEngine::Transform> target;
    managed::Ptr<System::String> label;
};

class NeedyScript : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", NeedyScript, MorvaEngine::MonoBehaviour)
};
class SingleScript : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", SingleScript, MorvaEngine::MonoBehaviour)
};

// A script without a game object. The prefix in its notes keeps them apart from those of Life,
// which has callbacks of the same names.
class Preferences : public MorvaEngine::ScriptableObject {
    MORVA_CLASS("Play", Preferences, MorvaEngine::ScriptableObject)

  public:
    void Awake() { Note("Prefs.Awake"); }
    void OnEnable() { Note("Prefs.OnEnable"); }
    void OnDisable() { Note("Prefs.OnDisable"); }
    void OnDestroy() { Note("Prefs.OnDestroy"); }
};

class Killer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Killer, MorvaEngine::MonoBehaviour)

  public:
    void Hit() {
        // Noted first, because the next statement destroys the object this script sits on together
        // with its other components. Nothing of the instance may be used after that call.
        Note("Killer.Hit");
        DestroyObjectImmediate(Native(this)->GetGameObjectPtr());
    }
};
class Victim : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Victim, MorvaEngine::MonoBehaviour)

  public:
    // Shares its name with the handlers of Killer and Grower, so one "Hit" reaches whichever of
    // them sit on the object, in component order.
    void Hit() { Note("Victim.Hit"); }
    void Ping() { Note("Ping"); }
};

// Sends a message of its own, by a managed name, from inside one it received.
class Relay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Relay, MorvaEngine::MonoBehaviour)

  public:
    // The name sent on from Pass, shared by the Relay instances on an object. The test sets it
    // before each send and puts null back at the end.
    static inline System::String* nested = nullptr;
    void Pass() {
        Note("Relay.Pass");
        SendScriptMessage(*Native(this)->GetGameObjectPtr(), nested, nullptr);
    }
};

// Adds a Victim to its own object from inside the message, once asked to.
class Grower : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Grower, MorvaEngine::MonoBehaviour)

  public:
    static inline bool grow = false;
    void Hit() {
        Note("Grower.Hit");
        if (!grow) return;
        // Cleared before the component is added, so one request adds one Victim, however many
        // times Hit arrives afterwards.
        grow = false;
        std::string error;
        AddComponentByClassID(*Native(this)->GetGameObjectPtr(), Morva::MonoBehaviour::kClassID,
                              FindScriptingClass("", "Play", "Victim"), nullptr, &error);
    }
};

// References a clone remaps: into its own hierarchy, outside it, to a destroyed object; with values.
class Wiring : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Wiring, MorvaEngine::MonoBehaviour)

  public:
    managed::Ref<MorvaEngine::GameObject> self;
    managed::Ref<MorvaEngine::Transform> child;
    managed::Ref<Wiring> partner;
    managed::Ref<MorvaEngine::GameObject> outside;
    managed::Ref<MorvaEngine::Transform> gone;
    // The elements of the array and the list are remapped one by one, as the single references
    // are. The array has a slot that the test leaves null, to see that null stays null.
    managed::Array<MorvaEngine::Transform*>* path = nullptr;
    System::Collections::Generic::List<MorvaEngine::GameObject*>* objects = nullptr;
    managed::Ptr<System::String> label;
    int32_t count = 0;
};

class Routines : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Play", Routines, MorvaEngine::MonoBehaviour)

  public:
    // Yields five different waits in turn and notes the phase in which it comes back from each, so
    // the log reads as the schedule. The first note is made inside the start call, because a
    // coroutine runs up to its first yield at once.
    managed::Enumerator Table() {
        NoteInPhase("begin");
        co_yield static_cast<System::Object*>(nullptr);
        NoteInPhase("null");
        co_yield managed::New<MorvaEngine::WaitForFixedUpdate>();
        NoteInPhase("fixed");
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
        NoteInPhase("endOfFrame");
        auto* wait = managed::New<MorvaEngine::WaitForSeconds>();
        // The wait begins at the end of frame 2. Frames 3, 4 and 5 lie 0.1, 0.2 and 0.3 s after
        // it, so 0.25 s has passed in frame 5 and not earlier.
        wait->m_Seconds = 0.25f;
        co_yield wait;
        NoteInPhase("seconds");
        // Starting Inner runs it to its first yield, so its note comes before this coroutine goes
        // to sleep. What is yielded is the managed handle, and the wait lasts until Inner has
        // ended.
        co_yield Native(this)->StartCoroutineByNameManaged("Inner", nullptr);
        NoteInPhase("afterInner");
    }
    managed::Enumerator Inner() {
        NoteInPhase("inner");
        co_yield static_cast<System::Object*>(nullptr);
        NoteInPhase("innerDone");
    }
    managed::Enumerator Forever() {
        // Has no end of its own, so the ticks stop when the coroutine is stopped, its object is
        // deactivated or its owner is destroyed.
        for (;;) {
            NoteInPhase("tick");
            co_yield static_cast<System::Object*>(nullptr);
        }
    }
    managed::Enumerator WaitForForever() {
        co_yield Native(this)->StartCoroutineByNameManaged("Forever", nullptr);
        // Forever does not finish by itself, so this note would mean that stopping the awaited
        // coroutine had resumed its waiter.
        NoteInPhase("never");
    }
    // Yields one finished coroutine over and over.
    managed::Enumerator YieldFinished(System::Object* finished) {
        // The bound lies far above the few steps a test takes. If a finished coroutine were
        // continued on the spot, the whole loop would run in one go and leave 50 notes at once.
        for (int32_t i = 0; i < 50; ++i) {
            NoteInPhase("again");
            co_yield finished;
        }
    }
    // Steps `before` times, then throws from its next step.
    managed::Enumerator Refusing(int32_t before) {
        // With 0 the loop is skipped and the throw happens inside the start call; with 2 there are
        // two steps first and the third throws. The yield in the loop makes this a coroutine in
        // both cases, so the exception comes out of a step and not out of the call that makes the
        // enumerator.
        for (int32_t i = 0; i < before; ++i) {
            NoteInPhase("step");
            co_yield static_cast<System::Object*>(nullptr);
        }
        NoteInPhase("refuse");
        managed::ThrowNew<System::InvalidOperationException>("step refused");
    }
    managed::Enumerator WaitForOperation(System::Object* operation) {
        NoteInPhase("before");
        co_yield operation;
        NoteInPhase("after");
    }
    int32_t invoked = 0;
    // Looked up by its name for invoking, querying and cancelling, so the method, its binding and
    // the string "Count" in the tests have to agree.
    void Count() { ++invoked; }
    // Invoke as the managed API calls it, with the rate given.
    void InvokeCount(float delay, float rate) {
        // Tests reach this through a managed invocation, so the exception raised for a bad rate
        // travels back to them as it would to a calling script.
        Morva::MonoBehaviour::InvokeDelayed(Native(this), "Count", delay, rate);
    }
};

// The bridge looks handlers up by the names bound here, so a new callback needs a line in the
// binding as well as its method.
MORVA_BIND(Life) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(Base) {
    using namespace managed;
    MORVA_METHOD(Update);
    // Private in the managed view. The bridge must still find it for a Derived, although a base
    // class's private method is not accessible there by the usual rules.
    MORVA_METHOD(OnApplicationPause, MethodAttr::Private);
}

MORVA_BIND(Derived) {
    using namespace managed;
    MORVA_METHOD(Update, MethodAttr::Private);
}

MORVA_BIND(Framed) { MORVA_METHOD(Update); }
// Binds nothing of its own, so its update has to come from Framed; binding it here again would
// take away the inherited case.
MORVA_BIND(FramedHeir) {}
MORVA_BIND(Slots) {
    MORVA_METHOD(Start);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(Update);
    MORVA_METHOD(LateUpdate);
}
MORVA_BIND(SlotsHeir) {}

MORVA_BIND(Receiver) {
    MORVA_METHOD(TakeFloat);
    MORVA_METHOD(TakeInt);
    MORVA_METHOD(TakeBool);
    MORVA_METHOD(TakeString);
    MORVA_METHOD(TakeObject);
    MORVA_METHOD(TakeTwo);
    MORVA_METHOD(TakeDouble);
    MORVA_METHOD(KeepObject);
    MORVA_METHOD(NoArgs);
    MORVA_METHOD(OnLevelWasLoaded);
    MORVA_METHOD(OnApplicationQuit);
    MORVA_METHOD(OnApplicationFocus);
    MORVA_METHOD(OnWillRenderObject);
    MORVA_METHOD(OnBecameVisible);
    MORVA_METHOD(OnControllerColliderHit);
    MORVA_METHOD(Update);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnTransformParentChanged);
}

MORVA_BIND(Toucher) {
    MORVA_METHOD(OnCollisionStay);
    MORVA_METHOD(OnCollisionExit);
    MORVA_METHOD(OnAnimatorMove);
    MORVA_METHOD(OnAnimatorIK);
    MORVA_METHOD(OnCollisionStay2D);
}

MORVA_BIND(Careless) {
    MORVA_METHOD(Update);
    MORVA_FIELD(target);
    MORVA_FIELD(label);
}

// The requirement is an attribute on the class and names the needed type by its full name. The
// component rules read it through the script hooks, as the last test checks.
MORVA_BIND(NeedyScript) { b.ClassAttribute<MorvaEngine::RequireComponent>("MorvaEngine.GameObject"); }

MORVA_BIND(SingleScript) { b.ClassAttribute<MorvaEngine::DisallowMultipleComponent>(); }

MORVA_BIND(Preferences) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(Killer) { MORVA_METHOD(Hit); }

MORVA_BIND(Victim) {
    MORVA_METHOD(Hit);
    MORVA_METHOD(Ping);
}

MORVA_BIND(Relay) { MORVA_METHOD(Pass); }

MORVA_BIND(Grower) { MORVA_METHOD(Hit); }

MORVA_BIND(Routines) {
    MORVA_METHOD(Table);
    MORVA_METHOD(Inner);
    MORVA_METHOD(Forever);
    MORVA_METHOD(WaitForForever);
    MORVA_METHOD(YieldFinished);
    MORVA_METHOD(Refusing);
    MORVA_METHOD(WaitForOperation);
    MORVA_METHOD(Count);
    MORVA_METHOD(InvokeCount);
}

MORVA_BIND(Wiring) {
    MORVA_FIELD(self);
    MORVA_FIELD(child);
    MORVA_FIELD(partner);
    MORVA_FIELD(outside);
    MORVA_FIELD(gone);
    MORVA_FIELD(path);
    MORVA_FIELD(objects);
    MORVA_FIELD(label);
    MORVA_FIELD(count);
}

// Puts the classes into the game image, where FindScriptingClass then finds them under the
// namespace "Play". A new script class needs both a binding and an entry in this list; without the
// entry the lookup by name has nothing to find.
void RegisterPlayClasses() {
    managed::ClassList<Life, Base, Derived, Receiver, Toucher, Careless, NeedyScript, SingleScript, Preferences, Killer,
                       Victim, Relay, Grower, Routines, Wiring, Framed, FramedHeir, Slots,
                       SlotsHeir>::Register(managed::GetGameImage());
}

}  // namespace Play

namespace {

// Seconds, read by the time manager through a callback. SetUp puts the value back to 100 and
// Frame() adds 0.1, so time moves only when a test asks for it: after three frames it reads about
// 100.3, however long the test really took.
double s_Clock = 100.0;

// A world with time, delayed calls and the behaviour managers, driven frame by frame in the player
// loop's order of passes.
class ScriptTest : public testing::Test {
  protected:
    // Builds both managers afresh for each test, while the scripting world and the registered
    // classes last for the process. The bridge must be up before classes are registered, and the
    // clock must be set before the time manager's first update reads it.
    void SetUp() override {
        EnsureBridge();
        // Static, because the game image outlives the fixture: the first test registers the
        // classes and later ones find them there.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Play::RegisterPlayClasses();
        }
        s_Clock = 100.0;
        SetTimeManagerClock([](void*) { return s_Clock; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Frames here last 0.1 s. A limit of 10 s lies far above that, so a frame's time is not
        // cut short and its five fixed steps all take place.
        m_Time->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, m_Calls);
        m_Time->Update();
        m_Time->Update();
        // From here on the state is that of a new test: notes, logged exceptions and the awake
        // switch of earlier tests are dropped, and what runs before the first frame is tagged
        // "setup".
        Play::Log().clear();
        Play::Phase() = "setup";
        Play::Life::throwInAwake = false;
        m_Frame = 0;
        LoggedExceptions().clear();
    }
    void TearDown() override {
        // Looked up by id, because a test may have destroyed some of the objects itself; those
        // give null and are skipped. The rest are destroyed while both managers are still
        // registered, since ending their callbacks and coroutines can involve the delayed calls.
        for (int32_t id : m_Objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        m_Calls->ClearAll();
        // The global slots are emptied before the managers are destroyed, so they do not point at
        // dead objects in between.
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(m_Calls);
        DestroySingleObject(m_Time);
        SetTimeManagerClock(nullptr, nullptr);
    }

    // Shares its name with the namespace. That works because a name in front of :: is looked up
    // among namespaces and types only, so Play::Log() and Play("Life") can stand side by side in a
    // test.
    ScriptingClass* Play(const char* name) { return FindScriptingClass("", "Play", name); }

    // Records the id for TearDown in place of the pointer, which would dangle once a test destroys
    // the object. An object made another way, such as a clone, has to be listed by the test,
    // unless it hangs under a listed parent and is destroyed with it.
    GameObject* MakeObject(const char* name) {
        GameObject* go = Morva::CreateGameObjectWithTransform(name);
        m_Objects.push_back(go->GetInstanceID());
        return go;
    }
    // Adds a script by class name. On an active object its awake and enable have already run when
    // this returns, so their notes are in the log. The error text is not passed on; a component
    // that could not be added shows as a null result.
    Morva::MonoBehaviour* Add(GameObject* go, const char* scriptName) {
        std::string error;
        return static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, Play(scriptName), nullptr, &error));
    }
    // One frame, 0.1 s after the last, with five fixed steps.
    void Frame() {
        ++m_Frame;
        const std::string f = "f" + std::to_string(m_Frame);
        // Time moves before the first pass, so the passes of one frame share one time and a
        // delayed call becomes due by whole frames of 0.1 s.
        s_Clock += 0.1;
        m_Time->Update();
        Play::Phase() = f + ":start";
        m_Calls->Update(kRunStartupFrame);
        bool firstStep = true;
        // Each turn is one fixed step: the behaviours first, then the delayed calls of the fixed
        // rate. A coroutine that waits for a fixed update comes back in the second part, tagged
        // for example "f2:fixed".
        while (m_Time->StepFixedTime()) {
            Play::Phase() = f + ":fixed";
            GetFixedBehaviourManager().Update();
            m_Calls->Update(kRunFixedFrameRate);
            if (!firstStep) continue;
            firstStep = false;
        }
        Play::Phase() = f + ":update";
        GetBehaviourManager().Update();
        // Delayed calls of the dynamic rate run here and again after the late updates. A coroutine
        // that yields null in the first run is not due in the second one of the same frame:
        // Forever notes "tick@f1:update" and then "tick@f2:update", with no tick at "f1:late".
        m_Calls->Update(kRunDynamicFrameRate);
        Play::Phase() = f + ":late";
        GetLateBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
        Play::Phase() = f + ":end";
        // Comes after both behaviour passes and resumes the coroutines that wait for the end of
        // the frame. Objects that a script asked to destroy are gone once the frame is over.
        m_Calls->Update(kEndOfFrame);
        // Marks what a test does between two frames, so a coroutine started after frame 1 notes
        // "again@f1:after" and cannot be mistaken for a step of the frame.
        Play::Phase() = f + ":after";
    }
    // Returns the notes so far and empties the log, so two expectations in a row do not see the
    // same entry. Calling it without using the result drops notes a test does not care about, such
    // as those made while objects are set up.
    std::vector<std::string> Take() {
        std::vector<std::string> log = Play::Log();
        Play::Log().clear();
        return log;
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    std::vector<int32_t> m_Objects;
    int m_Frame = 0;
};

// Written in extra parentheses inside the check macros when it lists several texts, since the
// preprocessor would take the commas between braces as separate macro arguments.
typedef std::vector<std::string> Texts;

// --- Class cache ---

TEST_F(ScriptTest, ClassCacheKindsAndValidatedTable) {
    CapturedReports reports;
    // Building the record is what reports the refused signatures. The counts of one below
    // therefore need a first build here, and a second build that hands back the same record
    // without checking again.
    MonoScriptCache* cache = BuildMonoScriptCache(Play("Receiver"), nullptr);
    EXPECT_EQ(cache->scriptKind, kScriptKindBehaviour);
    EXPECT_EQ(cache->GetMethod(kScriptUpdate), nullptr);  // takes a parameter
    EXPECT_EQ(cache->GetMethod(kScriptAwake), nullptr);   // a coroutine
    EXPECT_EQ(reports.Count("Script error (Receiver): Update() can not take parameters."), 1u);
    EXPECT_EQ(reports.Count("Script error (Receiver): Awake() can not be a coroutine."), 1u);
    EXPECT_EQ(reports.Count("Script error: OnTransformParentChanged\nThe message may not have any parameters."), 1u);
    // Named messages sit behind the fixed methods, starting at kScriptMessageBase. The index is
    // checked first, because a negative one added to that base would point at some other method's
    // slot.
    const int level = GetMessageHandlers().GetMessageIndex("OnLevelWasLoaded");
    ASSERT_GE(level, 0);
    EXPECT_NE(cache->GetMethod(kScriptMessageBase + level), nullptr);

    // The same class gives the same record, built (and reported) once.
    MonoScriptCache* again = BuildMonoScriptCache(Play("Receiver"), nullptr);
    EXPECT_EQ(again, cache);
    EXPECT_EQ(reports.Count("can not take parameters"), 1u);
    // The three shares are those of the two builds and of the registry.
    EXPECT_EQ(cache->GetRefCount(), 3);
    // Copied now, because the record is gone after the second release and the lookup below still
    // needs its key.
    const uint32_t key = cache->key;
    again->Release();
    cache->Release();  // only the registry's share is left: it goes too
    EXPECT_EQ(FindScriptCache(key, MakeScriptClassKey(Play("Receiver"))), nullptr);

    struct KindCase {
        ScriptingClass* klass;
        int kind;
        const char* message;
    };
    const KindCase cases[] = {
        {nullptr, kScriptKindNoClass, "The referenced script on this Behaviour is missing!"},
        {FindScriptingClass("", "MorvaEngine", "GameObject"), kScriptKindWrongBase,
         "The class named 'GameObject' is not derived from MonoBehaviour or ScriptableObject!"},
        {Play("Preferences"), kScriptKindScriptableObject, ""},
    };
    for (const KindCase& c : cases) {
        MonoScriptCache* record = BuildMonoScriptCache(c.klass, nullptr);
        EXPECT_EQ(record->scriptKind, c.kind);
        // A null class has no name to ask for, so an empty one is passed. The message about a
        // wrong base takes the short class name, without its namespace, because that is what is
        // handed in here.
        EXPECT_EQ(ScriptKindErrorMessage(record->scriptKind, c.klass ? GetScriptingClassName(c.klass) : ""), c.message);
        record->Release();
    }
    // An empty name is shown as "Unknown" in a message that quotes the class.
    EXPECT_EQ(ScriptKindErrorMessage(kScriptKindAbstract, ""),
              "The class named 'Unknown' is abstract. The script class can't be abstract!");
}

TEST_F(ScriptTest, MostDerivedHandlerWinsPrivateIncluded) {
    GameObject* go = MakeObject("derived");
    Morva::MonoBehaviour* behaviour = Add(go, "Derived");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Texts log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Derived.Update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Base.Update"), 0);
    // A base class's private message handler still reaches the derived script.
    MessageData data;
    data.type = kMessageBoolParameter;
    data.data.boolValue = true;
    // Derived declares no pause handler, so this message can be answered only by the private one
    // in Base.
    go->SendMessageToComponents(kApplicationPause, data);
    EXPECT_EQ(Take(), Texts{"Base.Pause:1"});
}

// --- Lifecycle ---

TEST_F(ScriptTest, LifecycleOrderStartOnceAndDestroy) {
    GameObject* go = MakeObject("life");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(Take(), (Texts{"Awake", "OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Texts{"Start", "Update"}));
    // Off and on between two frames gives one disable and one enable at once. The start was used
    // up in the first frame, so the next frame goes straight to the update.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Texts{"OnDisable", "OnEnable", "Update"}));  // no second Awake or Start
    DestroyObjectImmediate(behaviour);
    // Destroying an enabled behaviour disables it first, and both callbacks have run when the call
    // returns. The frame after it shows that no pass still holds the behaviour.
    EXPECT_EQ(Take(), (Texts{"OnDisable", "OnDestroy"}));
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(ScriptTest, DisabledBehaviourOnActiveObjectGetsAwakeOnly) {
    GameObject* go = MakeObject("disabled");
    // Put together by hand, because the component has to be disabled before it joins the object:
    // Add() gives an enabled one, which would get OnEnable right after Awake. The script class
    // must also be set first, since joining the active object is what awakens it.
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        CreateObjectOfClass(Morva::MonoBehaviour::kClassID, 0, MemoryLabel::BaseObject, 0));
    behaviour->SetEnabled(false);
    behaviour->SetScriptClass(Play("Life"));
    go->AddComponentInternal(behaviour);  // awakens it on the active game object
    Frame();
    EXPECT_EQ(Take(), Texts{"Awake"});
    behaviour->SetEnabled(true);
    Frame();
    // The first enabling makes up for what was held back: OnEnable at once, then Start and Update
    // in the next frame, with no second Awake.
    EXPECT_EQ(Take(), (Texts{"OnEnable", "Start", "Update"}));
}

TEST_F(ScriptTest, AwakeExceptionDisablesTheBehaviour) {
    Play::Life::throwInAwake = true;
    GameObject* go = MakeObject("thrower");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_FALSE(behaviour->GetEnabled());
    // The failed awake switches the behaviour off, so OnDisable is heard although OnEnable was
    // not. The exception is logged against this behaviour's id, and the component itself stays on
    // the object.
    EXPECT_EQ(Take(), (Texts{"Awake", "OnDisable"}));
    ASSERT_EQ(LoggedExceptions().size(), 1u);
    EXPECT_EQ(LoggedExceptions()[0].instanceID, behaviour->GetInstanceID());
    Frame();
    EXPECT_TRUE(Take().empty());  // neither Start nor Update
}

// Dereferencing null (through the checked references) or a destroyed engine object raises
// NullReferenceException in the script; the engine logs it against the behaviour and the frame,
// and every later one, goes on.
TEST_F(ScriptTest, AnUpdateDereferencingNullIsLoggedAndTheFramesGoOn) {
    using Mistake = Play::Careless::Mistake;
    struct Case {
        Mistake mistake;
        const char* message;
    } cases[] = {
        {Mistake::NullEngineObject, "NullReferenceException: Object reference not set to an instance of an object"},
        {Mistake::NullObject, "NullReferenceException: Object reference not set to an instance of an object"},
        {Mistake::DestroyedEngineObject, "NullReferenceException"},  // the engine's empty message
    };
    for (const Case& c : cases) {
        Play::Careless::mistake = c.mistake;
        GameObject* go = MakeObject("careless");
        Morva::MonoBehaviour* careless = Add(go, "Careless");
        Add(go, "Life");
        // The wrapper is stored while the object lives and the object is destroyed afterwards. The
        // field then holds a reference that is not null itself but has no engine object behind it,
        // which is the third kind of mistake.
        if (c.mistake == Mistake::DestroyedEngineObject) {
            GameObject* gone = MakeObject("gone");
            static_cast<Play::Careless*>(careless->GetInstance())->target =
                static_cast<MorvaEngine::Transform*>(GetScriptingWrapper(gone->GetTransform()));
            DestroyObjectImmediate(gone);
        }
        // Drops the awake and enable notes of Life, so the comparison below begins with the first
        // frame.
        Take();
        LoggedExceptions().clear();
        Frame();
        Frame();
        // Life sits behind Careless on the same object. Its update in both frames shows that the
        // exception ended just the call that threw, and the second "Careless.Update" that the
        // script is called again. "Careless.after" is missing, so the throw came from the
        // dereference.
        EXPECT_EQ(Take(), (Texts{"Start", "Careless.Update", "Update", "Careless.Update", "Update"})) << int(c.mistake);
        ASSERT_EQ(LoggedExceptions().size(), 2u) << int(c.mistake);
        for (const LoggedException& logged : LoggedExceptions()) {
            EXPECT_EQ(logged.instanceID, careless->GetInstanceID());
            EXPECT_EQ(logged.message, c.message);
        }
        EXPECT_TRUE(careless->GetEnabled());
        DestroyObjectImmediate(go);
    }
}

// An update runs as a managed frame of its own, whether its class declares it or inherits it, and what it throws
// is logged against its behaviour with that frame in the trace; no frame is left behind either way.
TEST_F(ScriptTest, AnUpdateRunsInItsOwnManagedFrameAndWhatItThrowsIsLoggedAgainstIt) {
    struct Case {
        const char* script;
        bool throws;
        const char* heard;
    } cases[] = {
        {"Framed", false, "Framed:Update of Framed"},
        {"FramedHeir", false, "Framed:Update of FramedHeir"},
        {"Framed", true, "Framed:Update of Framed"},
        {"FramedHeir", true, "Framed:Update of FramedHeir"},
    };
    for (const Case& c : cases) {
        Play::Framed::throwInUpdate = c.throws;
        GameObject* go = MakeObject("framed");
        Morva::MonoBehaviour* framed = Add(go, c.script);
        ASSERT_NE(framed, nullptr) << c.script;
        LoggedExceptions().clear();
        Frame();
        Frame();
        EXPECT_EQ(Take(), (Texts{c.heard, c.heard})) << c.script << c.throws;
        // Asked from outside a script call, where no managed frame may be left. An update that
        // threw without its frame being taken off would show up here.
        EXPECT_TRUE(managed::CaptureStackFrames().empty()) << c.script << c.throws;
        ASSERT_EQ(LoggedExceptions().size(), c.throws ? 2u : 0u) << c.script;
        for (const LoggedException& logged : LoggedExceptions()) {
            EXPECT_EQ(logged.instanceID, framed->GetInstanceID());
            EXPECT_EQ(logged.message, "InvalidOperationException: update refused");
            // The trace names the class that declares the method, so a FramedHeir's exception also
            // carries Play.Framed.
            EXPECT_NE(logged.stackTrace.find("Play.Framed.Update ()"), std::string::npos) << logged.stackTrace;
        }
        EXPECT_TRUE(framed->GetEnabled());
        DestroyObjectImmediate(go);
    }
    Play::Framed::throwInUpdate = false;
}

// Each per-frame slot, declared or inherited, runs after the start and only while its object is active in the
// hierarchy and the behaviour enabled: not while a parent is inactive, again (with no second start) once it is.
TEST_F(ScriptTest, EachPerFrameSlotRunsWhileItsObjectIsActiveInTheHierarchy) {
    // The notes of one frame, with its five fixed steps folded into a single entry. In the first
    // frame "Start" stands ahead of them, because a behaviour starts before its first fixed
    // update, not just before its first update.
    const Texts each{"FixedUpdate", "Update", "LateUpdate"};
    Texts first{"Start"};
    first.insert(first.end(), each.begin(), each.end());
    for (const char* script : {"Slots", "SlotsHeir"}) {
        SCOPED_TRACE(script);
        GameObject* root = MakeObject("root");
        GameObject* child = MakeObject("child");
        child->GetTransform()->SetParent(root->GetTransform(), false);
        Morva::MonoBehaviour* slots = Add(child, script);
        ASSERT_NE(slots, nullptr);
        Take();
        Frame();
        EXPECT_EQ(Take(), first);
        Frame();
        EXPECT_EQ(Take(), each);
        // Switching the parent off silences the child's script although neither the child nor the
        // behaviour was changed. After the parent is back the frame gives the three slots without
        // "Start", which shows that the start is remembered.
        root->SetActive(false);
        Frame();
        EXPECT_TRUE(Take().empty());
        root->SetActive(true);
        Frame();
        EXPECT_EQ(Take(), each);
        slots->SetEnabled(false);
        Frame();
        EXPECT_TRUE(Take().empty());
        DestroyObjectImmediate(root);
    }
}

TEST_F(ScriptTest, MissingOrInvalidScriptLeavesNoInstance) {
    CapturedReports reports;
    GameObject* go = MakeObject("invalid");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    // Replaces a valid class by one that cannot be a script. The Life instance is given up and no
    // new one is made, so the component is left without an instance. The report quotes the class
    // with its namespace here, unlike the short name in the class cache test.
    behaviour->SetScriptClass(FindScriptingClass("", "MorvaEngine", "GameObject"));
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(reports.Count(
                  "The class named 'MorvaEngine.GameObject' is not derived from MonoBehaviour or ScriptableObject!"),
              1u);
}

// --- Coroutines ---

TEST_F(ScriptTest, YieldScheduleTable) {
    GameObject* go = MakeObject("routines");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    ASSERT_NE(behaviour->StartCoroutineByName("Table", nullptr), nullptr);
    // The last step falls in frame 6, so the seventh frame shows that nothing runs on. In frame 6
    // Inner ends and its waiter goes on in the same pass, which is why "innerDone" and
    // "afterInner" carry the same tag.
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(Take(), (Texts{"begin@setup", "null@f1:update", "fixed@f2:fixed", "endOfFrame@f2:end",
                             "seconds@f5:update", "inner@f5:update", "innerDone@f6:update", "afterInner@f6:update"}));
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
}

// A step that throws, the first (inside StartCoroutine) or a later one, is logged once against the coroutine's
// behaviour with the step's frame in the trace, and ends the coroutine: no later step, nothing left waiting.
TEST_F(ScriptTest, AStepThatThrowsIsLoggedAgainstItsBehaviourAndEndsTheCoroutine) {
    struct Case {
        int32_t before;
        Texts heard;
    } cases[] = {
        {0, {"refuse"}},
        {2, {"step", "step", "refuse"}},
    };
    for (const Case& c : cases) {
        GameObject* go = MakeObject("refusing");
        Morva::MonoBehaviour* behaviour = Add(go, "Routines");
        LoggedExceptions().clear();
        // The count travels as a boxed argument to the coroutine method. With 2, the start call
        // makes the first step, frame 1 the second, and frame 2 throws; frames 3 and 4 are there
        // to show that no step follows.
        behaviour->StartCoroutineByName("Refusing", managed::Box(c.before));
        for (int i = 0; i < 4; ++i) Frame();
        Texts heard;  // one step a frame; the phases' frame numbers run on across the cases
        // Cuts the phase off, so "step@f1:update" compares as "step" and both cases can use plain
        // texts.
        for (const std::string& note : Take()) heard.push_back(note.substr(0, note.find('@')));
        EXPECT_EQ(heard, c.heard) << c.before;
        ASSERT_EQ(LoggedExceptions().size(), 1u) << c.before;
        EXPECT_EQ(LoggedExceptions()[0].instanceID, behaviour->GetInstanceID());
        EXPECT_EQ(LoggedExceptions()[0].message, "InvalidOperationException: step refused");
        EXPECT_NE(LoggedExceptions()[0].stackTrace.find("MoveNext"), std::string::npos)
            << LoggedExceptions()[0].stackTrace;
        EXPECT_TRUE(managed::CaptureStackFrames().empty()) << c.before;
        EXPECT_EQ(behaviour->GetCoroutineCount(), 0u) << c.before;
        // The coroutine count and the pending calls are checked separately: an ended coroutine
        // whose delayed call stayed queued would show up only here.
        EXPECT_EQ(m_Calls->GetPendingCount(), 0u) << c.before;
        DestroyObjectImmediate(go);
    }
}

TEST_F(ScriptTest, DeactivatingStopsCoroutinesDisablingDoesNot) {
    GameObject* go = MakeObject("ticker");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    behaviour->StartCoroutineByName("Forever", nullptr);
    // The tick tagged "setup" comes from the start call. Disabling the behaviour leaves the
    // coroutine running, so both frames tick; what ends it is the deactivation of the object
    // below.
    behaviour->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Texts{"tick@setup", "tick@f1:update", "tick@f2:update"}));
    behaviour->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    // Checked because the coroutine had a step queued for the next frame when it was stopped; that
    // call has to go along with it.
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

TEST_F(ScriptTest, DestroyingTheOwnerEndsItsCoroutines) {
    GameObject* go = MakeObject("owner");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    // This way of starting returns a managed object that shares in the coroutine's record, so the
    // record can outlive its owner. That is why the test gives the share back by hand at the end.
    ScriptingObject* handle = behaviour->StartCoroutineByNameManaged("Forever", nullptr);
    ASSERT_NE(handle, nullptr);
    DestroyObjectImmediate(go);
    Frame();
    EXPECT_EQ(Take(), Texts{"tick@setup"});
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
    // The managed handle keeps the finished record until it is collected.
    // Released as the handle's finalizer does, clearing the field so the real finalizer later finds nothing.
    auto* slot = reinterpret_cast<MorvaEngine::Coroutine*>(handle);
    auto* record = reinterpret_cast<Morva::Coroutine*>(slot->m_Ptr);
    slot->m_Ptr = 0;
    ReleaseCoroutineFromScript(record);
}

// Stopping a coroutine by name drops the coroutine waiting for it as well.
TEST_F(ScriptTest, StoppingAnAwaitedCoroutineDropsItsWaiter) {
    GameObject* go = MakeObject("waiter");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForForever", nullptr), nullptr);
    // Starting the one has started the other: the waiter and Forever are both counted. Stopping
    // Forever by name has to bring this down to 0, since a waiter left behind would have nothing
    // to wake it.
    EXPECT_EQ(behaviour->GetCoroutineCount(), 2u);
    Frame();
    EXPECT_EQ(Take(), (Texts{"tick@setup", "tick@f1:update"}));
    behaviour->StopCoroutineByName("Forever");
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

// A finished coroutine yielded again continues through a delayed call: one step per frame, no
// nested steps on the native stack.
TEST_F(ScriptTest, YieldingFinishedCoroutineDoesNotRecurse) {
    GameObject* go = MakeObject("finished");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    ScriptingObject* inner = behaviour->StartCoroutineByNameManaged("Inner", nullptr);
    ASSERT_NE(inner, nullptr);
    // Inner has a single yield, so one frame ends it, while the managed handle can still be
    // yielded.
    Frame();
    Take();
    ASSERT_EQ(behaviour->GetCoroutineCount(), 0u);  // the inner one has ended
    // The enumerator is made first by invoking the method and is then handed to CreateCoroutine,
    // which runs it to its first yield, in place of a start by name.
    ScriptingInvocation start(Play("Routines"), "YieldFinished");
    start.object = behaviour->GetInstance();
    start.arguments.AddObject(inner);
    behaviour->CreateCoroutine(start.Invoke(), FindScriptingMethod(Play("Routines"), "YieldFinished"));
    // One note here and one in each frame after it show that the step is queued. Continuing at
    // once would have put many "again" notes into the log before the first Take().
    EXPECT_EQ(Take(), Texts{"again@f1:after"});
    Frame();
    EXPECT_EQ(Take(), Texts{"again@f2:update"});
    Frame();
    EXPECT_EQ(Take(), Texts{"again@f3:update"});
}

// --- Yielded asynchronous operations ---

// Finishes on the loading thread once its gate opens.
class GatedOperation : public PreloadManagerOperation {
  public:
    // Opened by the test on the main thread and polled on the loading thread, hence atomic. A test
    // that queues such an operation has to open the gate before it ends, or Perform() goes on
    // looping.
    std::atomic<bool> gate{false};
    void Perform() override {
        while (!gate.load()) Thread::Sleep(0.001);
        // Progress is set before the operation is marked done, so whoever sees it done on the main
        // thread also finds the progress complete.
        SetProgress(1.0f);
        MarkDone();
    }
    // Nothing is left to do on the main thread, so what a test sees in UpdatePreloading() is the
    // handing back of the operation itself.
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
};

class AsyncYieldTest : public ScriptTest {
  protected:
    void TearDown() override {
        // The loading queue goes first, while the behaviours and the managers that its operations
        // may refer to still exist.
        DestroyPreloadManager();
        ScriptTest::TearDown();
    }
    // The managed handle owns one reference, as the engine's handles do.
    ScriptingObject* Handle(Morva::AsyncOperation* operation) {
        // Taken before the pointer is stored, so the handle has a share of its own. The test keeps
        // the one from creating the operation and gives it back itself at the end.
        operation->Retain();
        auto* handle = static_cast<MorvaEngine::AsyncOperation*>(
            NewScriptingObject(managed::ClassOf<MorvaEngine::AsyncOperation>()));
        handle->m_Ptr = reinterpret_cast<intptr_t>(operation);
        return handle;
    }
    void WaitUntilDone(Morva::AsyncOperation* operation) {
        // Polls once a millisecond for up to 5000 turns, about five seconds, so an operation that
        // does not finish fails the test and does not hang it.
        for (int i = 0; i < 5000 && !operation->IsDone(); ++i) Thread::Sleep(0.001);
        ASSERT_TRUE(operation->IsDone());
    }
};

// The coroutine sleeps through frames while the operation runs and wakes when the loading queue
// hands the finished operation back on the main thread, not a frame earlier.
TEST_F(AsyncYieldTest, ACoroutineResumesWhenItsOperationCompletes) {
    // The coroutine runs to its yield inside the start call and then sleeps. The frames and the
    // queue update that follow find the gate closed, so nothing may be noted there.
    Morva::MonoBehaviour* behaviour = Add(MakeObject("loader"), "Routines");
    GatedOperation* operation = new GatedOperation();
    PreloadQueueInstance().AddToQueue(operation);
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForOperation", Handle(operation)), nullptr);
    EXPECT_EQ(Take(), Texts{"before@setup"});
    Frame();
    Frame();
    PreloadQueueInstance().UpdatePreloading();
    EXPECT_TRUE(Take().empty());

    operation->gate = true;
    WaitUntilDone(operation);
    Frame();  // done, but not yet handed back by the queue
    EXPECT_TRUE(Take().empty());
    // Frame() left its own "after" tag behind. Naming a new phase here proves that the coroutine
    // wakes inside the queue update and not in a frame pass.
    Play::Phase() = "integrate";
    PreloadQueueInstance().UpdatePreloading();
    EXPECT_EQ(Take(), Texts{"after@integrate"});
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
    // Two shares are left, so the queue and the coroutine have both given back theirs.
    EXPECT_EQ(operation->GetReferenceCount(), 2);  // the handle's and the test's
    operation->Release();
}

TEST_F(AsyncYieldTest, AFinishedOperationContinuesNextFrame) {
    Morva::MonoBehaviour* behaviour = Add(MakeObject("loader"), "Routines");
    // The operation is complete before it is yielded and no queue will hand it back. The coroutine
    // must therefore go on by a delayed call, in the update pass of frame 1, and neither at once
    // nor not at all.
    PreloadLevelOperation* operation = CreateCompletedLevelOperation();
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForOperation", Handle(operation)), nullptr);
    Frame();
    EXPECT_EQ(Take(), (Texts{"before@setup", "after@f1:update"}));
    operation->Release();
}

// An operation that another coroutine already waits for: the second is told so and continues next
// frame; the first still wakes on completion.
TEST_F(AsyncYieldTest, AnOperationYieldedTwiceContinuesTheSecondNextFrame) {
    CapturedReports reports;
    Morva::MonoBehaviour* behaviour = Add(MakeObject("loader"), "Routines");
    GatedOperation* operation = new GatedOperation();
    PreloadQueueInstance().AddToQueue(operation);
    ScriptingObject* handle = Handle(operation);
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForOperation", handle), nullptr);
    // Both starts yield the same handle. The operation has room for one waiter, so the second
    // start causes the report and falls back to the next frame, while the first keeps its place.
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForOperation", handle), nullptr);
    EXPECT_EQ(reports.Count("This asynchronous operation is already being yielded from another coroutine. An "
                            "asynchronous operation can only be yielded once."),
              1u);
    Frame();
    EXPECT_EQ(Take(), (Texts{"before@setup", "before@setup", "after@f1:update"}));
    // Run while the gate is still closed, to set the loading going; the first coroutine must go on
    // sleeping through it.
    PreloadQueueInstance().UpdatePreloading();
    operation->gate = true;
    WaitUntilDone(operation);
    Play::Phase() = "integrate";
    PreloadQueueInstance().UpdatePreloading();
    EXPECT_EQ(Take(), Texts{"after@integrate"});
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
    operation->Release();
}

// A stopped coroutine or a destroyed owner is not resumed, and its record is released.
TEST_F(AsyncYieldTest, AStoppedWaiterIsNotResumed) {
    CapturedReports reports;
    GameObject* go = MakeObject("loader");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    GatedOperation* first = new GatedOperation();
    GatedOperation* second = new GatedOperation();
    PreloadQueueInstance().AddToQueue(first);
    PreloadQueueInstance().AddToQueue(second);
    PreloadQueueInstance().UpdatePreloading();  // starts the loading thread
    ASSERT_NE(behaviour->StartCoroutineByName("WaitForOperation", Handle(first)), nullptr);
    Morva::MonoBehaviour* other = Add(MakeObject("other"), "Routines");
    ASSERT_NE(other->StartCoroutineByName("WaitForOperation", Handle(second)), nullptr);
    Take();
    // Two ways of losing a waiter: stopping the coroutines of a living behaviour, and destroying
    // the object that owns them. Both happen before the gates open, so the operations finish with
    // nobody left to wake.
    behaviour->StopAllCoroutines();
    DestroyObjectImmediate(other->GetGameObjectPtr());
    first->gate = true;
    second->gate = true;
    WaitUntilDone(first);
    WaitUntilDone(second);
    PreloadQueueInstance().WaitForAllOperations();
    PreloadQueueInstance().UpdatePreloading();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(reports.Count("Coroutine continue failure"), 0u);
    // The stopped coroutine has taken its callback off the operation, so nothing is left that
    // could be called when the operation is handed back.
    EXPECT_FALSE(first->HasCoroutineCallback());
    first->Release();
    second->Release();
}

// --- Messages by name ---

TEST_F(ScriptTest, SendMessageStopsWhenTheObjectIsDestroyed) {
    GameObject* go = MakeObject("target");
    // Killer is added first and so is reached first. It destroys the object in the middle of the
    // send, and the walk has to stop there: Victim stays silent, and the result is still true
    // because one receiver was called.
    Add(go, "Killer");
    Add(go, "Victim");
    EXPECT_TRUE(SendScriptMessage(*go, "Hit", nullptr));
    EXPECT_EQ(Take(), Texts{"Killer.Hit"});
}

TEST_F(ScriptTest, SendMessageByManagedNameReachesTheNamedMethod) {
    GameObject* go = MakeObject("target");
    Add(go, "Victim");
    System::String* hit = System::String::New("Hit");
    System::String* ping = System::String::New("Ping");
    struct Case {
        System::String* name;
        bool called;
        const char* expected;
    };
    // Alternating names, the same text in another string, a name without a method and none at all.
    const Case cases[] = {{hit, true, "Victim.Hit"},
                          {ping, true, "Ping"},
                          {hit, true, "Victim.Hit"},
                          {System::String::New("Ping"), true, "Ping"},
                          {System::String::New("Hi"), false, nullptr},
                          {nullptr, false, nullptr}};
    for (const Case& c : cases) {
        const std::string label = c.name != nullptr ? c.name->ToUTF8() : "(null)";
        EXPECT_EQ(SendScriptMessage(*go, c.name, nullptr), c.called) << label;
        // Taken after each send, so a name without a method must leave the log empty and not
        // merely return false.
        EXPECT_EQ(Take(), c.expected != nullptr ? Texts{c.expected} : Texts{}) << label;
    }
}

TEST_F(ScriptTest, SendMessageByManagedNameSurvivesANestedSendOfAnotherName) {
    // A receiver sends another name while the outer message still walks the components by its own; among
    // enough other names some share the outer name's kept slot, and each must leave the outer name whole.
    GameObject* go = MakeObject("relay");
    Add(go, "Relay");
    Add(go, "Victim");
    Add(go, "Relay");
    System::String* outer = System::String::New("Pass");
    // For i = 0 the nested name is "Ping", which Victim answers, so both Relays are followed by
    // its note. The later names have no method and leave the two "Relay.Pass" notes alone. The
    // second of these is the proof: it is missing if the nested send disturbed the outer walk.
    for (int i = 0; i < 512; ++i) {
        System::String* nested = System::String::New(i == 0 ? std::string("Ping") : "Other" + std::to_string(i));
        Play::Relay::nested = nested;
        EXPECT_TRUE(SendScriptMessage(*go, outer, nullptr)) << i;
        // One Relay sits before Victim and one behind it, so the outer walk has to go on across a
        // component that does not answer "Pass".
        const Texts expected =
            i == 0 ? Texts{"Relay.Pass", "Ping", "Relay.Pass", "Ping"} : Texts{"Relay.Pass", "Relay.Pass"};
        ASSERT_EQ(Take(), expected) << nested->ToUTF8();
    }
    Play::Relay::nested = nullptr;
}

TEST_F(ScriptTest, SendMessageByManagedNameFollowsTheComponentsAsTheyChange) {
    // One string sent to one object again and again, as a tween sends its update: the receivers found by one
    // send serve the next only while the components stand as they were, during a send as between sends.
    GameObject* go = MakeObject("target");
    Morva::MonoBehaviour* first = Add(go, "Victim");
    // Captured by reference in the steps below, two of which put another string in its place; the
    // loop sends whatever it holds at that moment.
    System::String* hit = System::String::New("Hit");
    Morva::MonoBehaviour* grower = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool called;
        Texts expected;
    };
    // The steps build on one another, so their order matters. The receivers grow from one Victim
    // to two, fall back to one, gain a Grower and then the Victim that it adds; the last step
    // sends "Ping", which the Grower does not answer, so two notes remain.
    const Step steps[] = {
        {"first send", [] {}, true, {"Victim.Hit"}},
        {"same again", [] {}, true, {"Victim.Hit"}},
        {"a second receiver", [&] { Add(go, "Victim"); }, true, {"Victim.Hit", "Victim.Hit"}},
        {"the first one gone", [&] { DestroyObjectImmediate(first); }, true, {"Victim.Hit"}},
        {"a receiver behind", [&] { grower = Add(go, "Grower"); }, true, {"Victim.Hit", "Grower.Hit"}},
        {"kept with the grower", [] {}, true, {"Victim.Hit", "Grower.Hit"}},
        // The receiver added during the send is met by the same send, after the grower.
        {"grown during the send", [] { Play::Grower::grow = true; }, true, {"Victim.Hit", "Grower.Hit", "Victim.Hit"}},
        {"after the growth", [] {}, true, {"Victim.Hit", "Grower.Hit", "Victim.Hit"}},
        {"inactive", [&] { go->Deactivate(Morva::kNormalDeactivate); }, false, {}},
        {"active again", [&] { go->Activate(); }, true, {"Victim.Hit", "Grower.Hit", "Victim.Hit"}},
        {"the text of another string",
         [&] { hit = System::String::New("Hit"); },
         true,
         {"Victim.Hit", "Grower.Hit", "Victim.Hit"}},
        {"another name", [&] { hit = System::String::New("Ping"); }, true, {"Ping", "Ping"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(SendScriptMessage(*go, hit, nullptr), step.called) << step.what;
        EXPECT_EQ(Take(), step.expected) << step.what;
    }
    EXPECT_NE(grower, nullptr);
}

TEST_F(ScriptTest, SendMessageByManagedNameKeepsReceiversForTheWholeText) {
    // The collector gives a new string the address of a collected one, so the receivers kept for a string are
    // used only while its whole text is the same. One string at one address takes each text in turn, as a new
    // string there would: texts of one length differing in their first eight bytes, in a later eight or in
    // the characters after the last eight.
    GameObject* go = MakeObject("target");
    Add(go, "Receiver");
    struct Step {
        const char16_t* text;
        bool called;
        Texts expected;
    };
    // The same text again; then one differing after the last eight bytes, in the second eight, in the first.
    const Step steps[] = {
        {u"TakeFloat", true, {"float:27"}}, {u"TakeFloat", true, {"float:27"}}, {u"TakeFloaT", false, {}},
        {u"TakeFloat", true, {"float:27"}}, {u"TakeGloat", false, {}},          {u"TakeFloat", true, {"float:27"}},
        {u"XakeFloat", false, {}},          {u"TakeFloat", true, {"float:27"}},
    };
    System::String* name = System::String::New("TakeFloat");
    // The second round begins with receivers already kept from the first, so a changed text is
    // tried against them from the start.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            const std::u16string_view text(step.text);
            // The copy below writes straight into the string's characters, so every text must have
            // exactly the length the string was made with.
            ASSERT_EQ(text.size(), size_t(name->Length()));
            // "TakeFloat" has 9 characters of two bytes: "Take" fills the first eight bytes,
            // "Floa" the second eight, and "t" is the rest. "XakeFloat", "TakeGloat" and
            // "TakeFloaT" each change one of these three parts.
            std::copy(text.begin(), text.end(), name->MutableChars());
            const std::string label = name->ToUTF8();
            EXPECT_EQ(SendScriptMessage(*go, name, 2.75f), step.called) << label;
            EXPECT_EQ(Take(), step.expected) << label;
        }
    }
    // A shorter name: eight bytes and two characters after them.
    System::String* shortName = System::String::New("NoArgs");
    // Six characters make twelve bytes: "NoAr" in the first eight and "gs" after them. "MoArgs"
    // differs in the first part, "NoArgz" in the second, and the right name in between must be
    // found again each time.
    for (const char16_t* text : {u"NoArgs", u"NoArgz", u"NoArgs", u"MoArgs", u"NoArgs"}) {
        std::copy(text, text + 6, shortName->MutableChars());
        const bool same = std::u16string_view(text) == u"NoArgs";
        EXPECT_EQ(SendScriptMessage(*go, shortName, 2.75f), same);
        EXPECT_EQ(Take(), same ? Texts{"noargs"} : Texts{});
    }
}

TEST_F(ScriptTest, SendMessageByManagedNameReachesEveryReceiverWhenMoreSendsRepeatThanAreKept) {
    // More objects, each sent its own string every round, than the kept receivers have room for: many sets are
    // asked for more keys than they hold and keep only some of them, the rest walk the components each time.
    // Every send reaches exactly its object's receivers, round after round, and after the components change.
    constexpr int32_t kObjects = 2500;
    std::vector<GameObject*> objects;
    // Held in a managed list behind a handle, so the strings stay alive and remain distinct
    // objects over the rounds, although they have the same text.
    managed::Handle<managed::List<System::String*>> names(managed::New<managed::List<System::String*>>());
    for (int32_t i = 0; i < kObjects; ++i) {
        objects.push_back(MakeObject("target"));
        Add(objects.back(), "Victim");
        names->Add(System::String::New("Hit"));
    }
    for (int round = 0; round < 4; ++round) {
        // By now the receivers of earlier rounds may be kept. A second Victim on the first and
        // last object must be noticed there, while the objects in between still give one note.
        if (round == 3) {
            Add(objects.front(), "Victim");
            Add(objects.back(), "Victim");
        }
        // Wrong sends are counted, so a failure gives one line per round and not up to 2500.
        int32_t wrong = 0;
        for (int32_t i = 0; i < kObjects; ++i) {
            const bool twice = round == 3 && (i == 0 || i == kObjects - 1);
            const bool called = SendScriptMessage(*objects[size_t(i)], (*names.Get())[i], nullptr);
            const Texts expected = twice ? Texts{"Victim.Hit", "Victim.Hit"} : Texts{"Victim.Hit"};
            if (!called || Take() != expected) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "round " << round;
    }
}

TEST_F(ScriptTest, SendMessageOfAFloatActsAsTheBoxedFloat) {
    // A float handed to the send as it is reaches the receivers as the boxed float would: the same methods in
    // component order, the same conversions and refusals, nothing for a name no script has; each name is sent
    // twice, by the walk over the components and by the receivers it kept.
    GameObject* go = MakeObject("target");
    Add(go, "Receiver");
    Add(go, "Victim");
    Add(go, "Receiver");
    struct Case {
        const char* method;
        bool called;
        Texts expected;
    };
    // The argument is 2.75 throughout: cut to 2 for an int, 27 after scaling for float and double.
    // A result of true with no notes means that a method of that name was found but refused the
    // argument, as TakeString, TakeBool and TakeTwo do here.
    const Case cases[] = {
        {"TakeFloat", true, {"float:27", "float:27"}},
        {"TakeDouble", true, {"double:27", "double:27"}},
        {"TakeInt", true, {"int:2", "int:2"}},
        {"TakeObject", true, {"object:set", "object:set"}},
        {"TakeString", true, {}},
        {"TakeBool", true, {}},
        {"NoArgs", true, {"noargs", "noargs"}},
        {"TakeTwo", true, {}},
        {"Hit", true, {"Victim.Hit"}},
        {"NoSuchMethod", false, {}},
    };
    for (const Case& c : cases) {
        System::String* name = System::String::New(c.method);
        for (int round = 0; round < 2; ++round) {
            CapturedReports boxed;
            EXPECT_EQ(SendScriptMessage(*go, name, managed::Box(2.75f)), c.called) << c.method;
            EXPECT_EQ(Take(), c.expected) << c.method;
            // Copied before the second capture begins, since that one then receives the reports.
            // The comparison below asks for the same refusals, word for word and in the same
            // order.
            const std::vector<std::string> boxedReports = boxed.messages;
            CapturedReports unboxed;
            EXPECT_EQ(SendScriptMessage(*go, name, 2.75f), c.called) << c.method;
            EXPECT_EQ(Take(), c.expected) << c.method;
            EXPECT_EQ(unboxed.messages, boxedReports) << c.method;
        }
    }
    go->Deactivate(Morva::kNormalDeactivate);
    // An inactive object takes no message, and the unboxed send must refuse it as the named sends
    // do.
    EXPECT_FALSE(SendScriptMessage(*go, System::String::New("TakeFloat"), 2.75f));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ScriptTest, SendMessageOfAFloatBoxesItOnceForTheReceiversTakingObjects) {
    GameObject* go = MakeObject("target");
    Add(go, "Receiver");
    Add(go, "Receiver");
    auto* kept = Play::Receiver::Kept().Get();
    // The list is shared by the tests, so it is emptied first for the counts to hold, and again at
    // the end so that it does not keep the boxes alive.
    kept->Clear();
    EXPECT_TRUE(SendScriptMessage(*go, System::String::New("KeepObject"), 0.5f));
    EXPECT_EQ(Take(), (Texts{"kept", "kept"}));
    ASSERT_EQ(kept->get_Count(), 2);
    // Compares the references and not the values: both receivers must hold the same object, so the
    // float was boxed once for the whole send.
    EXPECT_EQ((*kept)[0], (*kept)[1]);
    ASSERT_EQ(managed::GetObjectClass((*kept)[0]), managed::ClassOf<float>());
    EXPECT_EQ(managed::Unbox<float>((*kept)[0]), 0.5f);
    // A later send is a new value: a receiver that kept the earlier box still sees its own.
    EXPECT_TRUE(SendScriptMessage(*go, System::String::New("KeepObject"), 1.5f));
    Take();
    ASSERT_EQ(kept->get_Count(), 4);
    EXPECT_NE((*kept)[2], (*kept)[0]);
    EXPECT_EQ(managed::Unbox<float>((*kept)[0]), 0.5f);
    EXPECT_EQ(managed::Unbox<float>((*kept)[2]), 1.5f);
    kept->Clear();
}

TEST_F(ScriptTest, BroadcastReachesChildrenAndConvertsArguments) {
    CapturedReports reports;  // the receiver's refused signatures
    GameObject* root = MakeObject("root");
    // Not listed for TearDown; it hangs under the root and is destroyed with it.
    GameObject* child = Morva::CreateGameObjectWithTransform("child");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    Add(root, "Receiver");
    Add(child, "Receiver");
    // The broadcast goes from the root down to the child. Each Receiver takes the boxed int 3 as a
    // float, and scaled by ten that makes "float:30" twice.
    EXPECT_TRUE(BroadcastScriptMessage(*root, "TakeFloat", managed::Box(int32_t(3))));
    EXPECT_EQ(Take(), (Texts{"float:30", "float:30"}));

    struct Case {
        const char* method;
        ScriptingObject* argument;
        const char* expected;
    };
    // One conversion per row: a float cut to an int, a bool, a string and a boxed value passed as
    // an object, and an argument that is dropped for a method without parameters.
    const Case cases[] = {
        {"TakeInt", managed::Box(2.75f), "int:2"},
        {"TakeBool", managed::Box(true), "bool:1"},
        {"TakeString", System::String::New("hi"), "string:hi"},
        {"TakeObject", managed::Box(int32_t(1)), "object:set"},
        {"NoArgs", managed::Box(int32_t(1)), "noargs"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SendScriptMessage(*child, c.method, c.argument)) << c.method;
        EXPECT_EQ(Take(), Texts{c.expected}) << c.method;
    }
    // One argument against two parameters: the method is not called and the mismatch is reported.
    // The result is not looked at here.
    SendScriptMessage(*child, "TakeTwo", managed::Box(int32_t(1)));
    EXPECT_EQ(reports.Count("Failed to call function TakeTwo of class Receiver\nCalling function TakeTwo with 1 "
                            "parameter but the function requires 2."),
              1u);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ScriptTest, ApplicationAndLevelMessagesReachScripts) {
    // Takes up the reports about the refused signatures of Receiver, which would otherwise go to
    // the console.
    CapturedReports quiet;
    GameObject* go = MakeObject("app");
    Add(go, "Receiver");
    MessageData level;
    level.type = kMessageIntParameter;
    level.data.intValue = 3;
    go->SendMessageToComponents(kLevelWasLoaded, level);
    MessageData focus;
    focus.type = kMessageBoolParameter;
    focus.data.boolValue = false;
    go->SendMessageToComponents(kApplicationFocus, focus);
    MessageData none;
    // A message with no parameter goes to a handler without one. The three notes together show
    // that the int, the bool and the empty message are each unpacked by their type.
    go->SendMessageToComponents(kApplicationQuit, none);
    EXPECT_EQ(Take(), (Texts{"level:3", "focus:0", "quit"}));
}

// --- Invoke ---

TEST_F(ScriptTest, InvokeRateValidationRepeatAndCancel) {
    GameObject* go = MakeObject("invoker");
    Morva::MonoBehaviour* behaviour = Add(go, "Routines");
    auto* script = static_cast<Play::Routines*>(behaviour->GetInstance());
    auto invoke = [&](float delay, float rate) {
        ScriptingInvocation call(Play("Routines"), "InvokeCount");
        call.object = script;
        call.arguments.AddFloat(delay);
        call.arguments.AddFloat(rate);
        // Together with the exception pointer below, this brings the exception back to the test
        // and keeps it out of the exception log.
        call.reportException = false;
        ScriptingException* exception = nullptr;
        call.Invoke(&exception);
        return exception;
    };
    // Refused are negative rates and positive ones below 0.00001, such as 0.000001. A rate of
    // exactly 0 is accepted further down and means a single call.
    const float refused[] = {-1.0f, 0.000001f, -0.0001f};
    for (float rate : refused) {
        ScriptingException* exception = invoke(0.0f, rate);
        ASSERT_NE(exception, nullptr) << rate;
        EXPECT_EQ(GetScriptingClassName(GetScriptingObjectClass(exception)), "MorvaException");
        ScriptingExceptionText text;
        ExtractScriptingExceptionString(exception, text);
        EXPECT_NE(text.message.find("Invoke repeat rate has to be larger than 0.00001F)"), std::string::npos);
    }
    // A refused call must leave nothing behind: the rate is checked before anything is queued.
    EXPECT_FALSE(behaviour->IsInvokingAny());
    EXPECT_EQ(invoke(0.0f, 0.0f), nullptr);
    // The single call is due in frame 1, at 0.1 s. The repeating one comes at 0.15, 0.25 and 0.35
    // s, so frames 2 and 3, at 0.2 and 0.3 s, add one call each: 1 after the first frame and 3
    // after the third. Without the cancel, frame 4 would make it 4.
    EXPECT_EQ(invoke(0.15f, 0.1f), nullptr);
    EXPECT_TRUE(behaviour->IsInvokingByName("Count"));
    Frame();
    EXPECT_EQ(script->invoked, 1);
    Frame();
    Frame();
    EXPECT_EQ(script->invoked, 3);
    behaviour->CancelInvokeByName("Count");
    EXPECT_FALSE(behaviour->IsInvokingAny());
    Frame();
    EXPECT_EQ(script->invoked, 3);
}

// --- Script assets ---

TEST_F(ScriptTest, RunTimeScriptIsRegisteredAndBindsBehaviours) {
    // Script assets stay registered with the manager beyond a test, so one is made only if an
    // earlier test has not done so; a second asset for the same class would make the lookups
    // ambiguous.
    MonoScript* script = Manager().FindScriptForClass(Play("Victim"));
    if (script == nullptr) script = CreateMonoScriptForClass(Play("Victim"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetClass(), Play("Victim"));
    EXPECT_EQ(script->GetScriptFullClassName(), "Play.Victim");
    const std::string& assembly = script->GetAssemblyName();
    EXPECT_EQ(assembly.substr(assembly.size() - 4), ".dll");
    EXPECT_EQ(Manager().FindScriptForClass(Play("Victim")), script);
    EXPECT_EQ(Manager().FindScriptByClassName("Victim"), script);
    EXPECT_EQ(Manager().FindScriptByFullName("Victim", "Play", assembly), script);
    // The namespace is part of the match, so an empty one does not find a class that lives in
    // "Play".
    EXPECT_EQ(Manager().FindScriptByFullName("Victim", "", assembly), nullptr);

    GameObject* go = MakeObject("bound");
    Morva::MonoBehaviour* behaviour = Add(go, "Victim");
    EXPECT_EQ(behaviour->GetScript().GetInstanceID(), script->GetInstanceID());
    EXPECT_EQ(behaviour->GetScriptCache(), script->GetScriptCache());  // one shared record

    // Entries that no longer resolve are dropped by the next search.
    const size_t before = Manager().GetScripts().size();
    // An id that belongs to no object. Adding it does not check it, so the count goes up by one;
    // the next search by name meets it, drops it and still finds the right script.
    Manager().AddScript(-999999);
    EXPECT_EQ(Manager().GetScripts().size(), before + 1);
    EXPECT_EQ(Manager().FindScriptByClassName("Victim"), script);
    EXPECT_EQ(Manager().GetScripts().size(), before);

    MonoScript* bare = CreateObject<MonoScript>();
    bare->Init("", "Loose", "", "Assembly-CSharp.dll", false);
    // Without a namespace the full name is the bare class name, with no dot in front.
    EXPECT_EQ(bare->GetScriptFullClassName(), "Loose");
    bare->AwakeAfterLoad(0);
    EXPECT_EQ(bare->GetScriptKind(), kScriptKindNoClass);  // no such class
    DestroySingleObject(bare);
}

TEST_F(ScriptTest, ExecutionOrderOrdersTheUpdatePass) {
    MonoScript* life = Manager().FindScriptForClass(Play("Life"));
    if (life == nullptr) life = CreateMonoScriptForClass(Play("Life"));
    MonoScript* derived = Manager().FindScriptForClass(Play("Derived"));
    if (derived == nullptr) derived = CreateMonoScriptForClass(Play("Derived"));
    // Life is added first below, so by order of adding it would update first. The lower number has
    // to turn this round: -10 runs before 10.
    life->SetExecutionOrder(10);
    derived->SetExecutionOrder(-10);
    Add(MakeObject("late"), "Life");
    Add(MakeObject("early"), "Derived");
    Frame();
    Texts log = Take();
    auto updateOfLife = std::find(log.begin(), log.end(), "Update");
    auto updateOfDerived = std::find(log.begin(), log.end(), "Derived.Update");
    ASSERT_NE(updateOfLife, log.end());
    ASSERT_NE(updateOfDerived, log.end());
    EXPECT_LT(updateOfDerived, updateOfLife);
    // The scripts outlive the test, so the order is put back to 0 for the tests that count on the
    // order of adding.
    life->SetExecutionOrder(0);
    derived->SetExecutionOrder(0);
}

TEST_F(ScriptTest, CloneKeepsTheScriptAndMakesANewInstance) {
    GameObject* go = MakeObject("original");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    // Drops the notes of the original, so that the "Awake" and "OnEnable" compared at the end can
    // come only from the clone.
    Take();
    auto* clone = static_cast<GameObject*>(CloneObject(*go));
    ASSERT_NE(clone, nullptr);
    // The clone was not made by MakeObject(), so it is listed by hand for TearDown to destroy.
    m_Objects.push_back(clone->GetInstanceID());
    auto* copy = static_cast<Morva::MonoBehaviour*>(clone->QueryComponent<Morva::MonoBehaviour>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClass(), Play("Life"));
    EXPECT_NE(copy->GetInstance(), behaviour->GetInstance());
    EXPECT_EQ(copy->GetScript().GetInstanceID(), behaviour->GetScript().GetInstanceID());
    EXPECT_EQ(Take(), (Texts{"Awake", "OnEnable"}));
}

// A clone's script fields copied straight read as the written and read-back ones did: each reference
// into the cloned hierarchy goes to its clone, one outside stays, a destroyed one reads as null.
TEST_F(ScriptTest, CloneRemapsScriptReferencesTheSameOnBothRoads) {
    using Play::Wiring;
    GameObject* root = MakeObject("root");
    GameObject* child = MakeObject("child");
    child->GetTransform()->SetParent(root->GetTransform());
    GameObject* outside = MakeObject("outside");
    GameObject* gone = MakeObject("gone");
    // a sits on the root and b on its child, and the two refer to each other. A clone that remaps
    // just one way would leave one of its scripts pointing into the original.
    auto* a = static_cast<Wiring*>(Add(root, "Wiring")->GetInstance());
    Morva::MonoBehaviour* childBehaviour = Add(child, "Wiring");
    auto* b = static_cast<Wiring*>(childBehaviour->GetInstance());
    auto wrapper = [](Morva::Object* object) { return GetScriptingWrapper(object); };
    auto* childTransform = static_cast<MorvaEngine::Transform*>(wrapper(child->GetTransform()));
    a->self = static_cast<MorvaEngine::GameObject*>(wrapper(root));
    a->child = childTransform;
    a->partner = b;
    a->outside = static_cast<MorvaEngine::GameObject*>(wrapper(outside));
    a->gone = static_cast<MorvaEngine::Transform*>(wrapper(gone->GetTransform()));
    // Slots 0 and 1 get a transform inside the hierarchy and one outside it; slot 2 is left null
    // and has to come through as null.
    a->path = managed::Array<MorvaEngine::Transform*>::New(3);
    a->path->Get()[0] = childTransform;
    a->path->Get()[1] = static_cast<MorvaEngine::Transform*>(wrapper(outside->GetTransform()));
    a->objects = managed::New<System::Collections::Generic::List<MorvaEngine::GameObject*>>();
    a->objects->Add(static_cast<MorvaEngine::GameObject*>(wrapper(child)));
    a->objects->Add(static_cast<MorvaEngine::GameObject*>(wrapper(outside)));
    a->label = System::String::New("root");
    a->count = 7;
    b->partner = a;
    b->self = static_cast<MorvaEngine::GameObject*>(wrapper(child));
    // Disabled before cloning, so that the description also tells whether the clone takes over the
    // enabled state.
    childBehaviour->SetEnabled(false);
    // Destroyed after its wrapper was stored, so the field holds a wrapper with no object behind
    // it. The clone has to read it as a plain null.
    DestroyObjectImmediate(gone);
    Take();

    // Each clone described by what its fields name.
    auto describe = [&](GameObject* clone) {
        GameObject* cloneChild = clone->GetTransform()->GetChild(0)->GetGameObjectPtr();
        auto* ca = static_cast<Morva::MonoBehaviour*>(clone->QueryComponent<Morva::MonoBehaviour>());
        auto* cb = static_cast<Morva::MonoBehaviour*>(cloneChild->QueryComponent<Morva::MonoBehaviour>());
        // Puts a name to a reference by comparing it with the known wrappers and instances of this
        // clone. A reference left pointing into the original matches none of them and comes out as
        // "something else", which makes a missed remap readable in the failure.
        auto who = [&](System::Object* object) -> std::string {
            if (object == nullptr) return "null";
            if (object == wrapper(clone)) return "clone";
            if (object == wrapper(cloneChild)) return "clone child";
            if (object == wrapper(cloneChild->GetTransform())) return "clone child's transform";
            if (object == ca->GetInstance()) return "clone's script";
            if (object == cb->GetInstance()) return "clone child's script";
            if (object == wrapper(outside)) return "outside";
            if (object == wrapper(outside->GetTransform())) return "outside's transform";
            return "something else";
        };
        auto* wa = static_cast<Wiring*>(ca->GetInstance());
        auto* wb = static_cast<Wiring*>(cb->GetInstance());
        // The order of these texts is that of the expected list below, so an entry added here
        // needs one at the same place there. The last one compares addresses: the clone must own
        // an array of its own, since changing a shared one would change the original too.
        return Texts{who(wa->self.Get()),
                     who(wa->child.Get()),
                     who(wa->partner.Get()),
                     who(wa->outside.Get()),
                     who(wa->gone.Get()),
                     who(wa->path->Get()[0]),
                     who(wa->path->Get()[1]),
                     who(wa->path->Get()[2]),
                     who((*wa->objects)[0]),
                     who((*wa->objects)[1]),
                     wa->label->ToUTF8(),
                     std::to_string(wa->count),
                     who(wb->partner.Get()),
                     who(wb->self.Get()),
                     cb->GetEnabled() ? "enabled" : "disabled",
                     wa->path == a->path ? "shared path" : "own path"};
    };
    const Texts expected = {"clone",
                            "clone child's transform",
                            "clone child's script",
                            "outside",
                            "null",
                            "clone child's transform",
                            "outside's transform",
                            "null",
                            "clone child",
                            "outside",
                            "root",
                            "7",
                            "clone's script",
                            "clone child",
                            "disabled",
                            "own path"};
    for (bool straight : {true, false}) {
        // Taking the copy function away makes the clone go through writing and reading back. The
        // call returns the function that was set, and it is put back right after the clone, ahead
        // of the assertion, so a failure does not leave later tests without it.
        CopyScriptCloneFunction kept = straight ? nullptr : SetCopyScriptCloneFunction(nullptr);
        auto* clone = static_cast<GameObject*>(CloneObject(*root));
        if (!straight) SetCopyScriptCloneFunction(kept);
        ASSERT_NE(clone, nullptr);
        m_Objects.push_back(clone->GetInstanceID());
        EXPECT_EQ(describe(clone), expected) << (straight ? "copied straight" : "written and read back");
    }
    // Wiring has no callbacks, so nothing may be noted by either clone.
    EXPECT_EQ(Take(), Texts{});
}

// --- Queries by managed type ---

TEST_F(ScriptTest, ComponentQueriesByManagedType) {
    GameObject* root = MakeObject("root");
    GameObject* child = Morva::CreateGameObjectWithTransform("child");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    Morva::MonoBehaviour* life = Add(root, "Life");
    Morva::MonoBehaviour* victim = Add(root, "Victim");
    Morva::MonoBehaviour* derived = Add(child, "Derived");
    // The inactive child separates the cases below: its Derived turns up only when inactive
    // objects are included.
    child->SetActive(false);

    ScriptingClass* base = Play("Base");
    ScriptingClass* monoBehaviour = FindScriptingClass("", "MorvaEngine", "MonoBehaviour");
    EXPECT_EQ(FindComponentByScriptingTypeUnchecked(*root, Play("Victim")), victim->GetInstance());
    EXPECT_EQ(FindComponentByScriptingTypeUnchecked(*child, base), derived->GetInstance());  // a base class matches
    EXPECT_EQ(FindComponentByScriptingTypeUnchecked(*root, base), nullptr);
    // Asked for a common base, the query gives the first component in order, so Life wins over
    // Victim.
    EXPECT_EQ(FindComponentByScriptingTypeUnchecked(*root, monoBehaviour), life->GetInstance());

    struct Case {
        ScriptingClass* klass;
        bool recursive;
        bool includeInactive;
        bool towardsParents;
        GameObject* from;
        std::vector<ScriptingObject*> expected;
    };
    // In order: the root alone; its children without and with the inactive one; a base class that
    // only Derived fits; and two searches from the child upwards. The last of these starts on an
    // inactive object and leaves out its Derived, but still finds both scripts of the active root.
    const Case cases[] = {
        {monoBehaviour, false, true, false, root, {life->GetInstance(), victim->GetInstance()}},
        {monoBehaviour, true, false, false, root, {life->GetInstance(), victim->GetInstance()}},
        {monoBehaviour, true, true, false, root, {life->GetInstance(), victim->GetInstance(), derived->GetInstance()}},
        {base, true, true, false, root, {derived->GetInstance()}},
        {Play("Life"), true, true, true, child, {life->GetInstance()}},
        {monoBehaviour, true, false, true, child, {life->GetInstance(), victim->GetInstance()}},
    };
    for (const Case& c : cases) {
        ScriptingArray* array =
            GetComponentsOfScriptingType(*c.from, c.klass, true, c.recursive, c.includeInactive, c.towardsParents);
        ASSERT_NE(array, nullptr);
        std::vector<ScriptingObject*> got;
        for (int i = 0; i < GetScriptingArrayLength(array); ++i)
            got.push_back(GetScriptingArrayObjectElement(array, i));
        EXPECT_EQ(got, c.expected);
    }

    // Names may be short, as for the transform, or carry the namespace, as for Life. An unknown or
    // an empty name gives null.
    EXPECT_EQ(GetComponentByName(*root, "Transform"), GetScriptingWrapper(root->GetTransform()));
    EXPECT_EQ(GetComponentByName(*root, "Play.Life"), life->GetInstance());
    EXPECT_EQ(GetComponentByName(*root, "Missing"), nullptr);
    EXPECT_EQ(GetComponentByName(*root, ""), nullptr);
}

// --- Script objects made and destroyed from scripts ---

TEST_F(ScriptTest, ScriptableObjectsAwakeAtCreationAndDisableBeforeDestroy) {
    ScriptingObject* instance = CreateScriptableObjectFromClass(Play("Preferences"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Take(), (Texts{"Prefs.Awake", "Prefs.OnEnable"}));
    // Kept as an id, because destruction goes through the native object, which is found from the
    // id and not from the managed instance.
    const int32_t id = GetInstanceIDFromScriptingWrapper(instance);
    DestroyObjectImmediate(FindObjectFromInstanceID(id));
    EXPECT_EQ(Take(), (Texts{"Prefs.OnDisable", "Prefs.OnDestroy"}));

    CapturedReports reports;
    EXPECT_EQ(CreateScriptableObjectByName("Nowhere"), nullptr);
    EXPECT_EQ(reports.Count("Instance of Nowhere couldn't be created because there is no script with that name."), 1u);
    // The lookup by name goes through the registered script assets, so one has to exist for the
    // class first. An earlier test may have made it already.
    if (Manager().FindScriptForClass(Play("Preferences")) == nullptr) CreateMonoScriptForClass(Play("Preferences"));
    ScriptingObject* byName = CreateScriptableObjectByName("Preferences");
    ASSERT_NE(byName, nullptr);
    Morva::Object* native = FindObjectFromInstanceID(GetInstanceIDFromScriptingWrapper(byName));
    EXPECT_EQ(static_cast<Morva::MonoBehaviour*>(native)->GetScript().GetInstanceID(),
              Manager().FindScriptForClass(Play("Preferences"))->GetInstanceID());
    DestroyObjectImmediate(native);

    // Made with `new`: warned about, and still given its native object.
    auto* made = managed::New<Play::Preferences>();
    CheckScriptableObjectConstruction(made);
    EXPECT_EQ(reports.Count("Play.Preferences must be instantiated using the ScriptableObject.CreateInstance method "
                            "instead of new Preferences."),
              1u);
    const int32_t madeID = GetInstanceIDFromScriptingWrapper(made);
    ASSERT_NE(madeID, 0);
    DestroyObjectImmediate(FindObjectFromInstanceID(madeID));
    Take();
}

TEST_F(ScriptTest, DestroyFromScriptStopsCallbacksAtOnceAndDestroysAtFrameEnd) {
    GameObject* go = MakeObject("doomed");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    Frame();
    Take();
    const int32_t id = go->GetInstanceID();
    // With no delay the object still lives on until the frame is over, but its scripts are
    // disabled at once. OnDisable is therefore heard here, and OnDestroy alone comes with the next
    // frame.
    DestroyObjectFromScript(id, 0.0f);
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(Take(), Texts{"OnDisable"});
    EXPECT_NE(FindObjectFromInstanceID(id), nullptr);
    Frame();
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    EXPECT_EQ(Take(), Texts{"OnDestroy"});  // no Update in between
}

// --- Native messages ---

TEST_F(ScriptTest, SupportedMessagesComeFromTheScriptsCallbacksAndAddUpOnTheGameObject) {
    struct Case {
        const char* script;
        uint32_t mask;
    } cases[] = {
        {"Receiver", 16u},                         // OnWillRenderObject
        {"Toucher", 1u | 2u | 64u | 128u | 256u},  // collisions, animator move and IK, 2D collisions
        {"Life", 0u},
    };
    // The three scripts join the same object in turn, so its mask gathers their bits: 16 after
    // Receiver, 467 after Toucher, which adds 451, and still 467 after Life, which adds none.
    GameObject* go = MakeObject("masks");
    uint32_t all = 0;
    for (const Case& c : cases) {
        Morva::MonoBehaviour* behaviour = Add(go, c.script);
        ASSERT_NE(behaviour, nullptr) << c.script;
        EXPECT_EQ(behaviour->GetSupportedMessages(), c.mask) << c.script;
        all |= c.mask;
        EXPECT_EQ(go->GetSupportedMessages(), all) << c.script;
    }
}

TEST_F(ScriptTest, NativeMessagesToDisabledBehavioursCoroutinesAndObjectArguments) {
    CapturedReports reports;
    GameObject* go = MakeObject("messages");
    Morva::MonoBehaviour* receiver = Add(go, "Receiver");
    EXPECT_EQ(receiver->GetSupportedMessages(), 16u);  // OnWillRenderObject
    receiver->SetEnabled(false);
    MessageData none;
    go->SendMessageToComponents(kOnWillRenderObject, none);  // not for disabled behaviours
    MessageData focus;
    focus.type = kMessageBoolParameter;
    // The flag is written as an int here and still arrives as true.
    focus.data.intValue = 1;
    go->SendMessageToComponents(kApplicationFocus, focus);  // reaches disabled ones too
    EXPECT_EQ(Take(), Texts{"focus:1"});

    // The receiver is still disabled, so this also shows that such a message reaches it and that
    // its coroutine goes on in the next frame.
    go->SendMessageToComponents(kBecameVisible, none);  // a handler returning an enumerator runs as a coroutine
    Frame();
    EXPECT_EQ(Take(), (Texts{"visible@setup", "visibleAgain@f1:update"}));

    MessageData hit;
    hit.type = kMessageScriptingObjectParameter;
    // An object of the wrong type: the argument is checked against the handler's parameter before
    // the call, so the handler stays silent and a report names both types.
    hit.scriptingObject = System::String::New("not a game object");
    go->SendMessageToComponents(kControllerColliderHit, hit);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(reports.Count("OnControllerColliderHit couldn't be called because the expected parameter GameObject "
                            "doesn't match String."),
              1u);
    hit.scriptingObject = GetScriptingWrapper(go);
    go->SendMessageToComponents(kControllerColliderHit, hit);
    EXPECT_EQ(Take(), Texts{"hit:object"});
}

TEST_F(ScriptTest, EnabledStateAnimationBinding) {
    GameObject* go = MakeObject("animated");
    Morva::MonoBehaviour* behaviour = Add(go, "Life");
    const MonoBehaviourPropertyBinding& binding = GetMonoBehaviourPropertyBinding();
    GenericBinding curve;
    EXPECT_TRUE(binding.RecognizeAttribute("m_Enabled", false, curve));
    EXPECT_EQ(curve.attribute, 0xC50BCE51u);  // CRC-32 of "m_Enabled"
    GenericBinding other;
    // The second argument asks for an object reference curve. The enabled state is a plain value,
    // so the same name is refused for such a curve, and other names are refused for any.
    EXPECT_FALSE(binding.RecognizeAttribute("m_Enabled", true, other));
    EXPECT_FALSE(binding.RecognizeAttribute("m_Name", false, other));
    BoundProperty property;
    property.target = behaviour;
    EXPECT_EQ(binding.Bind(*behaviour, curve, property), kBoolValueType);
    // The same curve marked as an object reference no longer binds. The property was filled by the
    // bind before it and can still be read.
    curve.isPPtrCurve = 1;
    EXPECT_EQ(binding.Bind(*behaviour, curve, property), kUnboundValue);
    EXPECT_EQ(binding.ReadFloat(property), 1.0f);
    // What counts is the distance from zero, with 0.001 as the limit: 0.0005 and exactly 0.001
    // switch off, while 0.0011 and -0.5 switch on. Reading gives back 1 or 0, not the value
    // written.
    const std::pair<float, bool> writes[] = {{0.0005f, false}, {-0.5f, true}, {0.001f, false}, {0.0011f, true}};
    for (const auto& [value, enabled] : writes) {
        binding.WriteFloat(property, value);
        EXPECT_EQ(behaviour->GetEnabled(), enabled) << value;
        EXPECT_EQ(binding.ReadFloat(property), enabled ? 1.0f : 0.0f);
    }
    // The writes switched Life on and off and left notes that this test does not compare.
    Take();
}

// The component rules ask the managed attribute helpers about script classes.
TEST_F(ScriptTest, RequiredAndSingleComponentAttributesOfScripts) {
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    ASSERT_NE(hooks.getRequiredComponents, nullptr);
    std::vector<ScriptingClassPtr> required;
    hooks.getRequiredComponents(Play("NeedyScript"), required);
    EXPECT_EQ(required, std::vector<ScriptingClassPtr>{FindScriptingClass("", "MorvaEngine", "GameObject")});
    // Emptied first, so the check below shows that a class without the attribute adds nothing.
    required.clear();
    hooks.getRequiredComponents(Play("Life"), required);
    EXPECT_TRUE(required.empty());
    // The hook answers with the class that carries the attribute, here the script itself, or with
    // null if there is none.
    EXPECT_EQ(hooks.getParentTypeDisallowingMultipleInclusion(Play("SingleScript")), Play("SingleScript"));
    EXPECT_EQ(hooks.getParentTypeDisallowingMultipleInclusion(Play("Life")), nullptr);
}

}  // namespace
