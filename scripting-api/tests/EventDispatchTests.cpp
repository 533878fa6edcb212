/*
 * Checks how ExecuteEvents finds and calls handlers on a game object and up its parents, and how
 * TweenRunner steps a value over time. The probe types write what they receive to g_log, the log
 * callback fills g_reports, and the tests compare both with the expected sequence. The base
 * fixture registers the probe classes once, empties both logs before a test and afterwards
 * destroys the objects made through Go. The tween fixture adds its own time and delayed-call
 * managers on a stepped clock, where one helper moves time alone and another also advances
 * coroutines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "scripting-api/ui/ExecuteEvents.h"
#include "scripting-api/ui/TweenRunner.h"

namespace EventDispatchTests {
using MorvaEngine::EventSystems::BaseEventData;
using MorvaEngine::EventSystems::ExecuteEvents;
using MorvaEngine::EventSystems::IEventSystemHandler;
using MGameObject = MorvaEngine::GameObject;

// The probes are created by the engine and have no link to the fixture, so they write to a global.
// Tests with several phases clear it in between, or earlier entries would spoil the comparison.
std::vector<std::string> g_log;
std::vector<std::string> g_reports;

class IProbeHandler : public IEventSystemHandler {
    MORVA_INTERFACE("EventDispatchTests", IProbeHandler)

    virtual void OnProbe(BaseEventData* eventData) = 0;

  protected:
    // Protected and not virtual: nobody can delete a handler through the interface pointer.
    ~IProbeHandler() = default;
};

// Logs the name of its game object, so the log shows which object in a hierarchy was reached. Two
// probes on one object log the same name and can be told apart by count alone.
class ProbeHandler : public MorvaEngine::MonoBehaviour, public IProbeHandler {
    MORVA_CLASS("EventDispatchTests", ProbeHandler, MorvaEngine::MonoBehaviour)

  public:
    void OnProbe(BaseEventData*) override { g_log.push_back(get_gameObject()->get_name()->ToUTF8()); }
};
// Writes to the log before it throws, which proves that the handler was really called and did not
// just go missing from the walk.
class FailingHandler : public MorvaEngine::MonoBehaviour, public IProbeHandler {
    MORVA_CLASS("EventDispatchTests", FailingHandler, MorvaEngine::MonoBehaviour)

  public:
    void OnProbe(BaseEventData*) override {
        g_log.push_back("failing");
        managed::ThrowNew<System::InvalidOperationException>("handler failed");
    }
};
// A behaviour without the handler interface. Dispatch has to pass over it, and the tween tests use
// it as a neutral component to run coroutines on.
class Bystander : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("EventDispatchTests", Bystander, MorvaEngine::MonoBehaviour)
};
class ProbeEventData : public BaseEventData {
    MORVA_MEMBERLESS_CLASS("EventDispatchTests", ProbeEventData, BaseEventData)
};

using ProbeFunction = ExecuteEvents::EventFunction<IProbeHandler>;

// A tween value that logs what it is given.
struct ProbeTween {
    MORVA_VALUE_TYPE("EventDispatchTests", ProbeTween)
    float duration;
    // Chooses between scaled and unscaled time for the tween's steps.
    bool ignoreTimeScale;
    // The answer of ValidTarget. With false the tween ends without a single TweenValue call.
    bool valid;
    // Two decimals hide the rounding error of adding up float deltas, so the shares can be
    // compared as text.
    void TweenValue(float percentage) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(percentage));
        g_log.push_back(text);
    }
    bool get_ignoreTimeScale() { return ignoreTimeScale; }
    float get_duration() { return duration; }
    bool ValidTarget() { return valid; }
};
using Runner = MorvaEngine::UI::CoroutineTween::TweenRunner<ProbeTween>;

MORVA_BIND(IProbeHandler) { MORVA_METHOD(OnProbe); }
MORVA_BIND(ProbeHandler) { b.Interface<IProbeHandler>(); }
MORVA_BIND(FailingHandler) { b.Interface<IProbeHandler>(); }
MORVA_BIND(ProbeTween) { b.Interface<MorvaEngine::UI::CoroutineTween::ITweenValue>(); }

class EventDispatchTest : public ::testing::Test {
  protected:
    // GoogleTest runs this once for each suite, and the derived tween fixture inherits it. The
    // static flag keeps the second run from registering the same classes again.
    static void SetUpTestSuite() {
        scriptingtest::EnsureScriptingWorld();
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<IProbeHandler, ProbeHandler, FailingHandler, Bystander, ProbeEventData,
                           ProbeTween>::Register(managed::GetGameImage());
    }
    void SetUp() override {
        g_log.clear();
        g_reports.clear();
        SetLogReceivedCallback(
            [](const std::string& message, const std::string&, LogType) { g_reports.push_back(message); }, true);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        callHandle_.Reset(
            managed::NewDelegate<ProbeFunction>([](IProbeHandler* h, BaseEventData* d) { h->OnProbe(d); }));
        dataHandle_.Reset(managed::New<BaseEventData>());
        // Plain pointers to what the two handles hold, for short calls in the tests. They may be
        // used only as long as the handles keep these objects, so resetting a handle means
        // fetching the pointer again.
        call_ = callHandle_.Get();
        data_ = dataHandle_.Get();
    }
    void TearDown() override {
        // Goes by ID, not by pointer, because a test may already have destroyed an object, alone
        // or with its parent. The lookup then gives null and the entry is skipped. The log
        // callbacks are removed last, so messages from the destruction still reach g_reports.
        for (int32_t id : created_) {
            if (Morva::Object* o = FindObjectFromInstanceID(id)) DestroyObjectImmediate(o, true);
        }
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
    }
    // The ID is recorded before the parent is set, so TearDown knows the object from the start.
    // Without a parent it stays a root.
    MGameObject* Go(const char* name, MGameObject* parent = nullptr) {
        auto* go = managed::New<MGameObject>(System::String::New(name));
        created_.push_back(go->GetInstanceID());
        if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform());
        return go;
    }
    std::vector<int32_t> created_;
    // The fixture lives in malloc'd memory: its managed objects are held by handles.
    managed::Handle<ProbeFunction> callHandle_;
    managed::Handle<BaseEventData> dataHandle_;
    ProbeFunction* call_ = nullptr;
    BaseEventData* data_ = nullptr;
};

TEST_F(EventDispatchTest, ExecuteCallsEnabledHandlersInComponentOrder) {
    MGameObject* go = Go("target");
    // Four components, two calls: the bystander is no handler and the second probe is disabled.
    // The remaining two both log "target".
    go->AddComponent<Bystander>();
    go->AddComponent<ProbeHandler>();
    go->AddComponent<ProbeHandler>()->set_enabled(false);
    go->AddComponent<ProbeHandler>();
    EXPECT_TRUE(ExecuteEvents::Execute<IProbeHandler>(go, data_, call_));
    EXPECT_EQ(g_log, (std::vector<std::string>{"target", "target"}));
    EXPECT_TRUE(ExecuteEvents::CanHandleEvent<IProbeHandler>(go));

    MGameObject* disabledOnly = Go("disabled");
    disabledOnly->AddComponent<ProbeHandler>()->set_enabled(false);
    MGameObject* inactive = Go("inactive");
    inactive->AddComponent<ProbeHandler>();
    inactive->SetActive(false);
    g_log.clear();
    // Three ways to have nobody to call: the only handler is disabled, its object is inactive, or
    // there is no target. Each gives false and leaves the log empty, without an exception.
    EXPECT_FALSE(ExecuteEvents::Execute<IProbeHandler>(disabledOnly, data_, call_));
    EXPECT_FALSE(ExecuteEvents::Execute<IProbeHandler>(inactive, data_, call_));
    EXPECT_FALSE(ExecuteEvents::Execute<IProbeHandler>(nullptr, data_, call_));
    EXPECT_TRUE(g_log.empty());

    // Every component implements the marker interface's test only when it is a handler.
    auto* list = managed::New<managed::List<MorvaEngine::Component*>>();
    // Asking for the base interface finds the probes as well, since theirs derives from it. The
    // count is 2 because the disabled probe is left out here just as in Execute.
    ExecuteEvents::GetEventList<IEventSystemHandler>(go, list);
    EXPECT_EQ(list->Count(), 2);
    System::Exception* ex = managed::CatchManaged([&] { ExecuteEvents::GetEventList<IProbeHandler>(go, nullptr); });
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "Results array is null\nParameter name: results");
}

TEST_F(EventDispatchTest, AFailingHandlerIsLoggedAndTheWalkGoesOn) {
    MGameObject* go = Go("target");
    // The failing handler is added first, so the "target" entry can appear only if the walk
    // continues after the exception. The result is still true: it tells that handlers were found,
    // not that they succeeded.
    go->AddComponent<FailingHandler>();
    go->AddComponent<ProbeHandler>();
    EXPECT_TRUE(ExecuteEvents::Execute<IProbeHandler>(go, data_, call_));
    EXPECT_EQ(g_log, (std::vector<std::string>{"failing", "target"}));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("handler failed"), std::string::npos);
    // A missing function fails each handler alike.
    g_log.clear();
    g_reports.clear();
    // Both handlers are visited and each call through the null function fails by itself, hence two
    // reports rather than one for the whole walk.
    EXPECT_TRUE(ExecuteEvents::Execute<IProbeHandler>(go, data_, static_cast<ProbeFunction*>(nullptr)));
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(EventDispatchTest, HierarchyWalksFindTheNearestHandlingAncestor) {
    MGameObject* top = Go("top");
    MGameObject* parent = Go("parent", top);
    MGameObject* child = Go("child", parent);
    child->AddComponent<Bystander>();
    parent->AddComponent<ProbeHandler>();
    top->AddComponent<ProbeHandler>();
    // The child's bystander does not count, so the walk moves up to the parent and stops there.
    // The top object has a handler too, but its name must not appear in the log.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IProbeHandler>(child, data_, call_), parent);
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent"}));
    // The same search without a call; it returns the object that would handle the event.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IProbeHandler>(child), parent);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IProbeHandler>(nullptr), nullptr);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IProbeHandler>(nullptr, data_, call_), nullptr);

    auto* chain = managed::New<managed::List<MorvaEngine::Transform*>>();
    // The list starts with an entry already in it. A count of 3 (child, parent, top) instead of 4
    // shows that the chain replaces old content, and the order runs from the object up to its
    // root.
    chain->Add(top->get_transform());
    ExecuteEvents::GetEventChain(child, chain);
    ASSERT_EQ(chain->Count(), 3);
    EXPECT_EQ((*chain)[0], child->get_transform());
    EXPECT_EQ((*chain)[2], top->get_transform());
    MGameObject* lone = Go("lone");
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IProbeHandler>(lone, data_, call_), nullptr);
}

TEST_F(EventDispatchTest, EventDataIsValidatedByClass) {
    auto* probeData = managed::New<ProbeEventData>();
    EXPECT_EQ(ExecuteEvents::ValidateEventData<ProbeEventData>(probeData), probeData);
    // The message names the class that was passed first and the expected one second, both with
    // their namespaces.
    System::Exception* ex = managed::CatchManaged([&] { ExecuteEvents::ValidateEventData<ProbeEventData>(data_); });
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(),
              "Invalid type: MorvaEngine.EventSystems.BaseEventData passed to event expecting "
              "EventDispatchTests.ProbeEventData");
    // Null data is not reported as a wrong type: it surfaces as a null reference, so callers that
    // catch ArgumentException will not see it.
    ex = managed::CatchManaged([&] { ExecuteEvents::ValidateEventData<ProbeEventData>(nullptr); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

// Frames of a stepped clock, so Time.deltaTime is what the test says.
class TweenTest : public EventDispatchTest {
  protected:
    void SetUp() override {
        EventDispatchTest::SetUp();
        // The class factories are set up before either manager is created and released in TearDown
        // only after both are destroyed, so they cover the managers' whole lifetime.
        factories_.push_back(ScopedClassFactory::For<TimeManager>());
        factories_.push_back(ScopedClassFactory::For<DelayedCallManager>());
        delayed_ = CreateObject<DelayedCallManager>();
        SetGlobalManagerAt(kDelayedCallManager, delayed_);
        SetTimeManagerClock([](void*) { return s_clock; }, nullptr);
        time_ = CreateObject<TimeManager>();
        SetGlobalManagerAt(kTimeManager, time_);
        // The first frames of a new clock have a fixed delta.
        Frame(0.2);
        Frame(0.2);
    }
    void TearDown() override {
        // Each global slot is emptied before its manager is destroyed, so nothing can reach a
        // freed manager through the slot. The clock is removed only when the time manager is gone.
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(delayed_);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        SetTimeManagerClock(nullptr, nullptr);
        factories_.clear();
        EventDispatchTest::TearDown();
    }
    // The clock moves first because Update works out the delta from it. Coroutines stay where they
    // are, which suits tests that step an iterator by hand.
    void Frame(double seconds) {
        s_clock += seconds;
        time_->Update();
    }
    // A frame in which running coroutines take their next step.
    void PlayerFrame(double seconds) {
        Frame(seconds);
        delayed_->Update(kRunDynamicFrameRate);
    }
    // Static because the clock callback captures nothing and can reach no fixture object. It is
    // not reset between tests, so time never runs backwards.
    static inline double s_clock = 50.0;
    std::vector<ScopedClassFactory> factories_;
    TimeManager* time_ = nullptr;
    DelayedCallManager* delayed_ = nullptr;
};

TEST_F(TweenTest, TheIteratorReportsElapsedSharesThenTheEnd) {
    // With 0.5 s and frames of 0.2 s the shares are 0.2 / 0.5 = 0.40, then 0.80, then 0.6 / 0.5
    // held at 1.00, and one closing 1.00 at the end. A zero or NaN duration yields just that
    // closing value. Unscaled time moves by the same 0.2 s here, so its row is identical.
    struct Case {
        const char* what;
        ProbeTween tween;
        std::vector<std::string> expected;
    } cases[] = {
        {"half a second at 0.2 s", {0.5f, false, true}, {"0.40", "0.80", "1.00", "1.00"}},
        {"unscaled time", {0.5f, true, true}, {"0.40", "0.80", "1.00", "1.00"}},
        {"no duration", {0.0f, false, true}, {"1.00"}},
        {"duration not a number", {NAN, false, true}, {"1.00"}},
        {"invalid target", {0.5f, false, false}, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        managed::Enumerator tween = Runner::Start(c.tween);
        EXPECT_TRUE(g_log.empty()) << c.what;  // nothing before the first step
        int steps = 0;
        for (;;) {
            // Time moves before every step, so the first one already sees a delta of 0.2 s. The
            // closing value is written in the call of MoveNext that returns false, so the 0.5 s
            // tween logs four values in three counted steps.
            Frame(0.2);
            if (!tween->MoveNext()) break;
            EXPECT_EQ(tween->get_Current(), nullptr);
            // Ends the test if the iterator never finishes, as a wrong comparison with a NaN
            // duration could cause, instead of looping for ever.
            ASSERT_LT(++steps, 10) << c.what;
        }
        EXPECT_EQ(g_log, c.expected) << c.what;
    }
}

TEST_F(TweenTest, StartTweenNeedsAContainerAndJumpsToTheEndWhenItIsInactive) {
    auto* runner = managed::New<Runner>();
    // Without Init there is no component to run on: the runner reports this once and does not
    // touch the value, not even to set its end state.
    runner->StartTween(ProbeTween{0.5f, false, true});
    EXPECT_TRUE(g_log.empty());
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "Coroutine container not configured... did you forget to call Init?");

    MGameObject* go = Go("container");
    auto* container = go->AddComponent<Bystander>();
    runner->Init(container);
    // An inactive object cannot run coroutines, so the value jumps straight to its end. Nothing is
    // left running, and m_Tween must be null.
    go->SetActive(false);
    runner->StartTween(ProbeTween{0.5f, false, true});
    EXPECT_EQ(g_log, (std::vector<std::string>{"1.00"}));
    EXPECT_EQ(runner->m_Tween, nullptr);

    go->SetActive(true);
    g_log.clear();
    Frame(0.2);
    runner->StartTween(ProbeTween{0.5f, false, true});
    ASSERT_NE(runner->m_Tween, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"0.40"}));  // the first step runs at once
    System::Collections::IEnumerator* first = runner->m_Tween;
    // A new start in the same frame drops the running tween and begins again from zero, so the
    // same share of 0.40 is logged a second time.
    runner->StartTween(ProbeTween{0.5f, false, true});
    EXPECT_NE(runner->m_Tween, first);
    EXPECT_EQ(g_log, (std::vector<std::string>{"0.40", "0.40"}));
    // Only the second tween goes on; it ends at the target value.
    g_log.clear();
    // Four frames give three entries: 0.80, 1.00 and the closing 1.00, after which the tween is
    // over. If the first tween were still running, values would appear twice.
    for (int i = 0; i < 4; ++i) PlayerFrame(0.2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"0.80", "1.00", "1.00"}));

    // Only the native component is destroyed; the runner still holds the managed handle, which is
    // not a null pointer. The check in StartTween must therefore go by liveness.
    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(container), true);
    g_reports.clear();
    runner->StartTween(ProbeTween{0.5f, false, true});
    EXPECT_EQ(g_reports.size(), 1u);  // a destroyed container counts as missing
}

}  // namespace EventDispatchTests
