// The tween library: easing curves, the timing of delays and durations on game and real time, the
// start/update/completion messages by name, the keys of the hashtable, and how tweens end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/ScriptingSetup.h"

namespace tweenkittest {
namespace {

using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using TweenKit::EaseFraction;
using TweenKit::EaseType;
using TweenKit::MakeHash;
using TweenKit::Tween;

// Records the messages a tween sends; OnStep is private, as receivers' handlers often are.
class TweenProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKitTests", TweenProbe, MorvaEngine::MonoBehaviour)
  public:
    // The tween's onstartparams value arrives here as scale. With applyStartScale set, the handler
    // changes the object's scale while the start message is still being delivered, so a tween that
    // reads its start value after the message grows from this scale and not from the one it had at
    // the call.
    void OnStarted(float scale) {
        starts.push_back(scale);
        // Real time, not game time, so the result can be compared through Elapsed with the
        // fixture's realBase_.
        startTimes.push_back(MorvaEngine::Time::get_realtimeSinceStartup());
        if (applyStartScale) get_transform()->set_localScale(Vector3{scale, scale, scale});
    }
    void OnDone() {
        // The time is noted before the destroy below, which takes this component down together
        // with its object.
        doneTimes.push_back(MorvaEngine::Time::get_realtimeSinceStartup());
        if (destroyOnDone) MorvaEngine::Object::DestroyImmediate(get_gameObject());
    }
    std::vector<float> starts, steps, startTimes, doneTimes;
    bool applyStartScale = false;
    bool destroyOnDone = false;

  private:
    // Each value is appended in the order it arrives, so the vector's size is the number of update
    // messages heard and its last element is the value of the last step.
    void OnStep(float value) { steps.push_back(value); }
};
// Messages find their handlers by the names bound here, so these must stay equal to the texts the
// tests put under onstart, oncomplete and onupdate. A mismatch would not raise an error: a message
// without a handler passes quietly.
MORVA_BIND(TweenProbe) {
    MORVA_METHOD(OnStarted);
    MORVA_METHOD(OnDone);
    MORVA_METHOD(OnStep);
}

// A second component with one of the same handlers: messages reach every component that has one.
class TweenProbeTwin : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKitTests", TweenProbeTwin, MorvaEngine::MonoBehaviour)
  public:
    void OnDone() { ++done; }
    int done = 0;
};
MORVA_BIND(TweenProbeTwin) { MORVA_METHOD(OnDone); }

// Counts the update messages it gets by either of two names; one takes the value as an object. A step notes its
// value and the managed frame it was called in.
class TweenStepCounter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKitTests", TweenStepCounter, MorvaEngine::MonoBehaviour)
  public:
    void OnStep(float value) {
        ++steps;
        last = value;
        // The frames are captured inside the handler because the managed frame of this call is
        // gone again once the step is over. Element 0 is the handler's own frame, and "none"
        // stands for a call made without any frame.
        const std::vector<const managed::Method*> frames = managed::CaptureStackFrames();
        frame = frames.empty() ? "none" : frames[0]->GetClass()->GetName() + ":" + frames[0]->GetName();
    }
    // A null argument is not counted, so a rising count shows both that the message came and that
    // its object argument came with it.
    void OnOther(System::Object* value) { others += value != nullptr ? 1 : 0; }
    int steps = 0, others = 0;
    // Starts at a value no test expects, so a counter that heard nothing cannot pass for one that
    // was handed zero.
    float last = -1.0f;
    std::string frame;
};
MORVA_BIND(TweenStepCounter) {
    MORVA_METHOD(OnStep);
    MORVA_METHOD(OnOther);
}
// Hears the update by the handler its base class declares.
class TweenStepHeir : public TweenStepCounter {
    MORVA_CLASS("TweenKitTests", TweenStepHeir, TweenStepCounter)
};
// Nothing is bound here on purpose of the test: OnStep has to be found through the base class, and
// its frame then carries the base class's name.
MORVA_BIND(TweenStepHeir) {}

// Throws at every update it gets.
class TweenThrower : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKitTests", TweenThrower, MorvaEngine::MonoBehaviour)
  public:
    void OnStep(float) {
        // Counted before the throw, so steps includes the calls that failed.
        ++steps;
        managed::ThrowNew<System::InvalidOperationException>("step refused");
    }
    int steps = 0;
};
MORVA_BIND(TweenThrower) { MORVA_METHOD(OnStep); }

// Acts on its object or its tween from inside the update handler, at the second step it hears (the first fills the
// tween's record of its receivers).
enum class MidStep { AddListener, RemoveItself, DestroyItsObject, StopTheTween };
// These counts live outside the component because the handler may destroy its component or the
// whole object, and the test still has to read them afterwards. Each case sets both back to zero.
int g_actorSteps = 0, g_actorDone = 0;
class TweenStepActor : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenKitTests", TweenStepActor, MorvaEngine::MonoBehaviour)
  public:
    void OnStep(float) {
        // The count rises on each call but the act happens on the second alone: call 1 returns
        // with the count at 1, call 2 acts, and calls 3 and 4 return again.
        if (++g_actorSteps != 2) return;
        switch (act) {
            case MidStep::AddListener:
                get_gameObject()->AddComponent<TweenStepCounter>();
                break;
            case MidStep::RemoveItself:
                // The component is destroyed while its own handler is running, so nothing after
                // this call may read its fields. The break leads straight out of the handler.
                MorvaEngine::Object::DestroyImmediate(this);
                break;
            case MidStep::DestroyItsObject:
                MorvaEngine::Object::DestroyImmediate(get_gameObject());
                break;
            case MidStep::StopTheTween:
                // The tween is stopped from inside the message it is sending, so it has to notice
                // on return that it has ended and leave out the rest of its steps and its
                // completion.
                Tween::Stop(get_gameObject());
                break;
        }
    }
    void OnDone() { ++g_actorDone; }
    MidStep act = MidStep::AddListener;
};
MORVA_BIND(TweenStepActor) {
    MORVA_METHOD(OnStep);
    MORVA_METHOD(OnDone);
}

// Handed to the scripting setup as a callback. The tween library's own classes and this file's
// test components both go into the game image, which lets AddComponent and the message lookup work
// on either; a new test component has to be added to the list below.
void RegisterTweenWorld() {
    TweenKit::TweenKitClasses::Register(managed::GetGameImage());
    managed::ClassList<TweenProbe, TweenProbeTwin, TweenStepCounter, TweenStepHeir, TweenThrower,
                       TweenStepActor>::Register(managed::GetGameImage());
}

// The instance IDs of the script exceptions reported while it is installed (each still goes to the log).
std::vector<int> g_exceptionInstances;
// Stands in for the exception log writer while a test has it installed. Passing the message on is
// needed as well as noting the ID, since the same tests also check that the count of logged
// exceptions has risen.
void NoteReportedException(const char* message, const char* stackTrace, const char* rawStackTrace, int errorNumber,
                           const char* file, int line, uint32_t mode, int instanceID) {
    g_exceptionInstances.push_back(instanceID);
    EmitPreparedLogMessage(message, stackTrace, rawStackTrace, errorNumber, file, line, mode, instanceID, 0);
}

class TweenWorld : public ::testing::Environment {
  public:
    // Runs once before the first test of the program, so the scripting world and its registered
    // classes are shared by the tests; what differs from test to test belongs in the fixture
    // below.
    void SetUp() override {
        testsupport::ScriptingSetup setup;
        setup.managerClassIDs = true;
        setup.registerGameClasses = &RegisterTweenWorld;
        testsupport::StartScriptingWorld(setup);
    }
};
// Registered while globals are initialised, which is before the test run starts and so early
// enough for SetUp to be called. The test framework takes ownership of the environment, so it must
// not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_world = ::testing::AddGlobalTestEnvironment(new TweenWorld);

System::String* Text(const char* s) { return System::String::New(s); }

// Gives each test a running engine clock, a zero point on both the harness clock and real time,
// clean-up of the objects it made, and a check that it logged no unexpected error.
class TweenKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        // The clock's first frames after a start carry a fixed step; tests start on a running clock.
        frames_.Frame(0.02);
        frames_.Frame(0.02);
        // Both zero points are taken after the two warm-up frames, so RunTo(0.2) means 0.2 seconds
        // from here and not from Start. Moving them above the frames would shift every expected
        // time by 0.04.
        clockBase_ = frames_.Now();
        realBase_ = MorvaEngine::Time::get_realtimeSinceStartup();
        // The count of errors and exceptions so far. TearDown asks for the same count again, so a
        // test that provokes exceptions on purpose must add their number to errors_.
        errors_ = GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception);
    }
    void TearDown() override {
        // This is how the tests show that something happens quietly: an error logged by a tween
        // anywhere in the test fails it here, even when the test has no expectation of its own
        // about the log.
        EXPECT_EQ(GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception), errors_);
        // A test may have destroyed some of its objects itself, so each one is asked whether it
        // still lives before it is destroyed. This happens while the frames are still running.
        for (GameObject* go : made_)
            if (managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        frames_.Stop();
    }
    // Objects made through here are remembered for TearDown, which spares a test from cleaning up
    // when one of its checks fails half way.
    GameObject* Make(const char* name) {
        auto* go = managed::New<GameObject>(Text(name));
        made_.push_back(go);
        return go;
    }
    TweenProbe* Probe(GameObject* go) { return go->AddComponent<TweenProbe>(); }
    // Frames of `step` seconds until `seconds` have passed since the test started.
    void RunTo(double seconds, double step = 0.05) {
        while (frames_.Now() - clockBase_ + 1e-9 < seconds) frames_.Frame(step);
    }
    // Takes a reading of get_realtimeSinceStartup and gives seconds since the test's zero point.
    // It belongs with realBase_; times from frames_.Now() are measured against clockBase_ instead.
    float Elapsed(float realTime) const { return realTime - realBase_; }

    testsupport::EngineFrames frames_;
    std::vector<GameObject*> made_;
    uint64_t errors_ = 0;
    double clockBase_ = 0.0;
    float realBase_ = 0.0f;
};

// --- Easing ---

TEST(TweenEasing, EveryCurveRunsFromZeroToOne) {
    // Goes through the curves by number, so one added to the enumeration and its count is covered
    // without a change here. Even the overshooting curves have to meet both ends, because a tween
    // would otherwise jump at its start or finish.
    for (int32_t i = 0; i < TweenKit::kEaseTypeCount; ++i) {
        SCOPED_TRACE(TweenKit::EaseTypeName(i));
        EXPECT_NEAR(EaseFraction(EaseType(i), 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseFraction(EaseType(i), 1.0f), 1.0f, 1e-5f);
    }
}

TEST(TweenEasing, CurveShapes) {
    struct Case {
        EaseType type;
        float t, expected;
    };
    // The values follow from the formulas. easeInOutCubic at 0.25 is 4 x 0.25³ = 0.0625, and at
    // 0.75 it is 1 - 0.0625 = 0.9375. easeOutExpo at 0.1 is 1 - 2⁻¹ = 0.5, and easeInCirc at 0.6
    // is 1 - √(1 - 0.36) = 0.2. The two easeOutBounce points are touches of the ground, where the
    // curve reaches 1 before its end.
    const Case cases[] = {
        {EaseType::linear, 0.25f, 0.25f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeOutCubic, 0.5f, 0.875f},
        {EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {EaseType::easeInOutCubic, 0.75f, 0.9375f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeOutQuint, 0.5f, 0.96875f},
        {EaseType::easeInOutSine, 0.5f, 0.5f},
        {EaseType::easeOutExpo, 0.1f, 0.5f},
        {EaseType::easeInCirc, 0.6f, 0.2f},
        {EaseType::easeOutBounce, 1.0f / 2.75f, 1.0f},
        {EaseType::easeOutBounce, 2.0f / 2.75f, 1.0f},
        {EaseType::easeInOutBounce, 0.5f, 0.5f},
        {EaseType::easeInOutExpo, 0.5f, 0.5f},
        {EaseType::easeInOutElastic, 0.5f, 0.5f},
        {EaseType::easeInOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TweenKit::EaseTypeName(int32_t(c.type))) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseFraction(c.type, c.t), c.expected, 1e-4f);
    }
    // The overshooting curves pass their end and come back.
    for (EaseType type : {EaseType::easeOutBack, EaseType::easeOutElastic, EaseType::spring, EaseType::punch}) {
        float peak = 0.0f;
        for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseFraction(type, float(i) / 100.0f));
        // The peak is the highest of 101 samples. The margin of 0.02 is far more than the 1e-5
        // allowed for rounding at the end point, so a curve that merely reaches 1 does not count
        // as overshooting.
        EXPECT_GT(peak, 1.02f) << TweenKit::EaseTypeName(int32_t(type));
    }
    // The mirror case: a curve that pulls back first goes below zero, so callers cannot rely on a
    // fraction between 0 and 1.
    EXPECT_LT(EaseFraction(EaseType::easeInBack, 0.2f), 0.0f);
}

TEST(TweenEasing, InOutCurvesAreContinuousAtTheMiddle) {
    for (EaseType type :
         {EaseType::easeInOutQuad, EaseType::easeInOutCubic, EaseType::easeInOutQuart, EaseType::easeInOutQuint,
          EaseType::easeInOutSine, EaseType::easeInOutExpo, EaseType::easeInOutCirc, EaseType::easeInOutBounce,
          EaseType::easeInOutBack, EaseType::easeInOutElastic}) {
        // The tolerance has to leave room for easeInOutCirc, which is vertical at the middle. At
        // 0.499999 the term 1 - (2t)² is about 4e-6, its root 0.002 and half of that 0.001, so the
        // curve is 0.001 below 0.5 there and as much above it on the other side: a gap of 0.002,
        // against an allowed 0.005.
        EXPECT_NEAR(EaseFraction(type, 0.499999f), EaseFraction(type, 0.500001f), 5e-3f)
            << TweenKit::EaseTypeName(int32_t(type));
    }
}

TEST(TweenEasing, NamesMatchWithoutCase) {
    // The result is the curve's place in the enumeration counted from zero: three quad curves take
    // 0 to 2 and easeInCubic takes 3, so easeOutCubic is 4. Inserting a curve in the middle of the
    // list would change these numbers.
    EXPECT_EQ(TweenKit::EaseTypeFromName("EASEOUTCUBIC", 12), 4);
    EXPECT_EQ(TweenKit::EaseTypeFromName("linear", 6), 21);
    // The whole name has to match. One letter short and one letter too many are both refused with
    // -1, so neither a prefix nor a longer text finds a curve.
    EXPECT_EQ(TweenKit::EaseTypeFromName("easeOutBounc", 12), -1);
    EXPECT_EQ(TweenKit::EaseTypeFromName("easeOutBounceX", 14), -1);
    EXPECT_EQ(TweenKit::EaseTypeName(32), std::string("punch"));
    // The last curve is number 32, so 33 is the first number without a name and gives null.
    EXPECT_EQ(TweenKit::EaseTypeName(33), nullptr);
}

// --- Timing ---

TEST_F(TweenKitTest, DelayThenDurationOnRealTimeWithTheStartMessageBeforeTheStartValueIsRead) {
    GameObject* go = Make("Popup");
    TweenProbe* probe = Probe(go);
    probe->applyStartScale = true;
    // The object's scale is 1 at the call and the goal is 1 as well, so the tween has something to
    // do only because the start message sets 0.5. Had the start value been read at the call, the
    // scale would stay at 1 after the start message and the checks for 0.5 and 0.75 would fail.
    Tween::ScaleTo(go, MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "delay", 0.2f, "time", 0.2f, "islocal", true,
                                "easetype", EaseType::linear, "onStart", "OnStarted", "onStartParams", 0.5f,
                                "onComplete", "OnDone", "ignoreTimeScale", true));
    // Three frames of 0.05. RunTo adds 1e-9 to the time passed before comparing, so a sum that
    // falls a rounding error short of 0.15 does not cause a fourth frame.
    RunTo(0.15);
    EXPECT_TRUE(probe->starts.empty());
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 1.0f);
    RunTo(0.2);
    ASSERT_EQ(probe->starts.size(), 1u);
    EXPECT_NEAR(Elapsed(probe->startTimes[0]), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 0.5f);  // grows from what the start message set
    RunTo(0.3);
    // At 0.3 the tween is 0.1 past its delay, half of its 0.2 duration, so the linear curve gives
    // 0.5 + (1 - 0.5) x 0.5 = 0.75.
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 0.75f, 1e-4f);
    EXPECT_TRUE(probe->doneTimes.empty());
    RunTo(0.4);
    ASSERT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_NEAR(Elapsed(probe->doneTimes[0]), 0.4f, 1e-4f);
    EXPECT_EQ(go->get_transform()->get_localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Tween::Count(go), 0);
    // Further frames after the end show that the completion is not sent twice and leave time for
    // the component to be gone.
    RunTo(0.6);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_EQ(go->GetComponent<TweenKit::TweenRunner>(), nullptr);  // it removed itself
}

TEST_F(TweenKitTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    GameObject* gameTimed = Make("GameTimed");
    GameObject* realTimed = Make("RealTimed");
    TweenProbe* gameProbe = Probe(gameTimed);
    TweenProbe* realProbe = Probe(realTimed);
    Tween::MoveTo(gameTimed, MakeHash("x", 10.0f, "time", 0.2f, "easetype", EaseType::linear, "oncomplete", "OnDone"));
    Tween::MoveTo(realTimed, MakeHash("x", 10.0f, "time", 0.2f, "easetype", EaseType::linear, "oncomplete", "OnDone",
                                      "ignoretimescale", true));
    // The scale is set after both tweens were made. For the next 0.5 seconds the game clock stands
    // still, so one tween stays at its start while the other runs through its 0.2 seconds and
    // completes.
    frames_.Time().SetTimeScale(0.0f);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(gameTimed->get_transform()->get_position().x, 0.0f);
    EXPECT_TRUE(gameProbe->doneTimes.empty());
    EXPECT_EQ(realProbe->doneTimes.size(), 1u);
    EXPECT_FLOAT_EQ(realTimed->get_transform()->get_position().x, 10.0f);
    // At half speed the 0.2 seconds up to 0.7 are 0.1 seconds of game time, half of the duration,
    // which puts x at 5. The next 0.2 seconds bring the other half and the completion.
    frames_.Time().SetTimeScale(0.5f);
    RunTo(0.7);
    EXPECT_NEAR(gameTimed->get_transform()->get_position().x, 5.0f, 1e-3f);
    RunTo(0.9);
    EXPECT_EQ(gameProbe->doneTimes.size(), 1u);
    // Put back at the end because the test changed a setting of the shared time manager.
    frames_.Time().SetTimeScale(1.0f);
}

TEST_F(TweenKitTest, ZeroTimeEndsAtTheFirstStepAfterTheDelay) {
    GameObject* go = Make("Instant");
    TweenProbe* probe = Probe(go);
    Tween::ScaleTo(go, MakeHash("x", 3.0f, "time", 0.0f, "oncomplete", "OnDone", "ignoretimescale", true));
    // A single frame is enough: with no duration to divide by, the first step is also the last and
    // goes straight to the end value and the completion.
    frames_.Frame(0.01);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 3.0f);
    // No "y" was given, so that axis keeps the scale the object had.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().y, 1.0f);
}

TEST_F(TweenKitTest, DefaultsAreOneSecondAndEaseOutExpo) {
    GameObject* go = Make("Defaults");
    // Neither a time nor an easetype is given, so Tween::DefaultTime and Tween::DefaultEaseType
    // decide the values checked below.
    Tween::MoveTo(go, MakeHash("x", 1.0f));
    RunTo(0.1);
    EXPECT_NEAR(go->get_transform()->get_position().x, 0.5f, 1e-3f);  // easeOutExpo(0.1) = 0.5
    RunTo(1.0);
    EXPECT_FLOAT_EQ(go->get_transform()->get_position().x, 1.0f);
    EXPECT_EQ(Tween::Count(go), 0);
}

// --- Values and transforms ---

TEST_F(TweenKitTest, ValueTweenHandsEachValueToTheUpdateReceiverEndingExactlyAtTo) {
    GameObject* go = Make("Fader");
    GameObject* receiver = Make("Receiver");
    TweenProbe* probe = Probe(receiver);
    // The tweened object and the receiver are different objects, so both the update and the
    // completion have to follow their own target key. The probe's OnStep is private, which must
    // not keep the message from reaching it.
    Tween::ValueTo(go, MakeHash("from", 1.0f, "to", 0.0f, "time", 0.1f, "easetype", EaseType::easeInCubic, "onupdate",
                                "OnStep", "onUpdateTarget", receiver, "oncomplete", "OnDone", "oncompletetarget",
                                receiver, "ignoreTimeScale", true));
    // Eight frames of 0.025 for a tween of 0.1, so the second half of them shows that nothing more
    // is sent after the fourth step.
    RunTo(0.2, 0.025);
    ASSERT_EQ(probe->steps.size(), 4u);  // 0.025, 0.05, 0.075, 0.1
    // The first step is a quarter of the way. The cubic curve gives 0.25³ = 0.015625 there, and
    // going from 1 down to 0 the value is 0.984375.
    EXPECT_NEAR(probe->steps[0], 1.0f - 0.25f * 0.25f * 0.25f, 1e-4f);
    EXPECT_NEAR(probe->steps[1], 1.0f - 0.125f, 1e-4f);
    // Compared exactly, not nearly: the last step hands out "to" itself rather than a value worked
    // out from the curve.
    EXPECT_EQ(probe->steps[3], 0.0f);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 1.0f);  // a value tween moves nothing
}

TEST_F(TweenKitTest, MoveIsLocalOnlyWhenAsked) {
    GameObject* parent = Make("Parent");
    parent->get_transform()->set_position(Vector3{100.0f, 0.0f, 0.0f});
    GameObject* local = Make("Local");
    GameObject* world = Make("World");
    // Passing false keeps the child's local position, so both children stand at 100 on the world's
    // x axis while their local position is zero. That difference is what tells a local move from a
    // world move.
    local->get_transform()->SetParent(parent->get_transform(), false);
    world->get_transform()->SetParent(parent->get_transform(), false);
    Tween::MoveTo(local, MakeHash("position", Vector3{5.0f, 6.0f, 7.0f}, "y", 1.0f, "time", 0.1f, "islocal", true));
    // Without "islocal" the goal is a world position: x goes from 100 to 5, although the parent
    // stands at 100.
    Tween::MoveTo(world, MakeHash("x", 5.0f, "time", 0.1f));
    RunTo(0.2);
    EXPECT_EQ(local->get_transform()->get_localPosition(), (Vector3{5.0f, 1.0f, 7.0f}));  // "y" beats "position"
    EXPECT_EQ(world->get_transform()->get_position(), (Vector3{5.0f, 0.0f, 0.0f}));
}

TEST_F(TweenKitTest, MoveFromJumpsAtTheCallAndComesBack) {
    GameObject* parent = Make("Parent");
    parent->get_transform()->set_position(Vector3{100.0f, 0.0f, 0.0f});
    GameObject* field = Make("Field");
    field->get_transform()->SetParent(parent->get_transform(), false);
    field->get_transform()->set_localPosition(Vector3{3.0f, 20.0f, 1.0f});
    auto* probe = field->AddComponent<TweenProbe>();
    // A delay does not hold the jump back: the field is out of place from the call on.
    Tween::MoveFrom(field, MakeHash("y", -40.0f, "islocal", true, "time", 0.2f, "delay", 0.1f, "easetype",
                                    EaseType::linear, "looptype", "none", "oncomplete", "OnDone"));
    EXPECT_EQ(field->get_transform()->get_localPosition(), (Vector3{3.0f, -40.0f, 1.0f}));
    RunTo(0.2);
    // The delay ends at 0.1, so at 0.2 half of the 0.2 duration has passed: -40 + (20 - -40) x 0.5
    // = -10.
    EXPECT_NEAR(field->get_transform()->get_localPosition().y, -10.0f, 1e-3f);  // half-way back
    RunTo(0.4);
    EXPECT_EQ(field->get_transform()->get_localPosition(), (Vector3{3.0f, 20.0f, 1.0f}));
    EXPECT_EQ(probe->doneTimes.size(), 1u);

    GameObject* world = Make("World");
    world->get_transform()->SetParent(parent->get_transform(), false);  // at 100 in the world
    Tween::MoveFrom(world, MakeHash("position", Vector3{0.0f, 5.0f, 0.0f}, "time", 0.1f));
    EXPECT_EQ(world->get_transform()->get_position(), (Vector3{0.0f, 5.0f, 0.0f}));
    // The test clock already stands at 0.4 here, as RunTo counts from the start of the test. The
    // 0.2 seconds up to 0.6 cover this move of 0.1.
    RunTo(0.6);
    EXPECT_EQ(world->get_transform()->get_position(), (Vector3{100.0f, 0.0f, 0.0f}));

    // Loops are not played: any loop type but "none" is refused before anything moves.
    GameObject* looped = Make("Looped");
    System::Exception* error =
        managed::CatchManaged([&] { Tween::MoveFrom(looped, MakeHash("y", 5.0f, "looptype", "pingPong")); });
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(managed::Is<System::ArgumentException>(error));
    EXPECT_EQ(looped->get_transform()->get_position(), (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Tween::Count(looped), 0);
}

TEST_F(TweenKitTest, RotationTurnsEachAngleTheShortWay) {
    GameObject* go = Make("Stamp");
    Tween::RotateTo(go, MakeHash("z", -30.0f, "time", 0.2f, "islocal", true, "easetype", EaseType::linear));
    RunTo(0.1);
    // Angles read back between 0 and 360. Half way from 0 to -30 is -15, which reads as 345, and
    // the end reads as 330.
    EXPECT_NEAR(go->get_transform()->get_localEulerAngles().z, 345.0f, 1e-2f);
    RunTo(0.2);
    EXPECT_NEAR(go->get_transform()->get_localEulerAngles().z, 330.0f, 1e-2f);
    // The turn now starts at 330 and the short way to 30 is 60 degrees up through 360, so the
    // middle reads as 0. Plain interpolation from 330 down to 30 would show 180 there.
    Tween::RotateTo(go, MakeHash("z", 30.0f, "time", 0.2f, "islocal", true, "easetype", EaseType::linear));
    RunTo(0.3);
    EXPECT_NEAR(go->get_transform()->get_localEulerAngles().z, 0.0f, 1e-2f);
    RunTo(0.4);
    EXPECT_NEAR(go->get_transform()->get_localEulerAngles().z, 30.0f, 1e-2f);
}

// --- Messages ---

TEST_F(TweenKitTest, MessagesReachEveryComponentWithTheMethodAndNoOneElseComplains) {
    GameObject* go = Make("Both");
    TweenProbe* probe = Probe(go);
    auto* twin = go->AddComponent<TweenProbeTwin>();
    // No component has a method named NoSuchMethod. The update message for it must vanish without
    // a log entry, which TearDown's count of errors checks.
    Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 0.05f, "oncomplete", "OnDone", "onupdate", "NoSuchMethod"));
    RunTo(0.1);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_EQ(twin->done, 1);
}

TEST_F(TweenKitTest, KeysMatchWithoutCaseAndEmptyNamesSendNothing) {
    GameObject* go = Make("Keys");
    TweenProbe* probe = Probe(go);
    // The keys and the curve's name come in mixed case, the curve is given as text instead of an
    // EaseType, and "unknownKey" is passed over. The probe does have an OnStarted handler, but the
    // empty onstart name must not reach it.
    Tween::ScaleTo(go, MakeHash("X", 2.0f, "TIME", 0.1f, "EaseType", "LINEAR", "ONCOMPLETE", "OnDone", "onstart", "",
                                "IgnoreTimeScale", true, "unknownKey", 5));
    RunTo(0.05);
    // Half of the 0.1 duration on a linear curve: 1 + (2 - 1) x 0.5 = 1.5. Another curve than
    // linear would give a different value here.
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 1.5f, 1e-4f);
    RunTo(0.1);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_TRUE(probe->starts.empty());
}

TEST_F(TweenKitTest, AGoneReceiverGetsNothingAndAGoneTweenedObjectEndsItsTween) {
    GameObject* go = Make("Tweened");
    GameObject* gone = Make("Gone");
    GameObject* watcher = Make("Watcher");
    TweenProbe* watcherProbe = Probe(watcher);
    Probe(gone);
    Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 0.1f, "oncomplete", "OnDone", "oncompletetarget", gone));
    // Given neither "from" nor "to", since the test looks at the completion alone. It shares the
    // object with the scale tween, so it also shows that the other tween's lost receiver does not
    // disturb it.
    Tween::ValueTo(go, MakeHash("time", 0.1f, "oncomplete", "OnDone", "oncompletetarget", watcher));
    MorvaEngine::Object::DestroyImmediate(gone);
    RunTo(0.2);  // the scale tween ends quietly; its named receiver is gone
    EXPECT_EQ(watcherProbe->doneTimes.size(), 1u);

    GameObject* doomed = Make("Doomed");
    Tween::ScaleTo(doomed, MakeHash("x", 2.0f, "time", 0.1f, "oncomplete", "OnDone", "oncompletetarget", watcher));
    // The tween on this object began at 0.2 and would end at 0.3, so the destroy comes half way.
    // The watcher's count has to stay at the one completion it got before.
    RunTo(0.25);
    MorvaEngine::Object::DestroyImmediate(doomed);
    RunTo(0.4);
    EXPECT_EQ(watcherProbe->doneTimes.size(), 1u);
}

TEST_F(TweenKitTest, AReceiverThatDestroysTheObjectEndsTheTweenQuietly) {
    GameObject* go = Make("SelfDestroying");
    TweenProbe* probe = Probe(go);
    probe->destroyOnDone = true;
    // Both tweens end in the same frame. The first completion destroys the object and with it the
    // other tween, which then has to end without touching the object or logging anything.
    Tween::ValueTo(go, MakeHash("time", 0.05f, "oncomplete", "OnDone"));
    Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 0.05f, "oncomplete", "OnDone"));
    RunTo(0.2);
    EXPECT_FALSE(managed::IsAlive(go));
}

// A tween keeps its update message's receivers from step to step; whatever changes between two steps (the
// receiver's components, its activity, the message's name or target), each later step reaches the receivers as
// they then stand. A transform tween's update carries its object argument the same way.
TEST_F(TweenKitTest, EachUpdateReachesTheReceiversAsTheyStandAtThatStep) {
    struct Reached {
        int steps, others;
    };
    struct Case {
        const char* name;
        bool valueTween;
        // Done between the third and fourth steps; may add a receiver (`joined`).
        void (*change)(TweenKit::TweenRunner* runner, GameObject* receiver, GameObject* other,
                       TweenStepCounter*& joined);
        // The expected rises for the receiver's first counter, for the one that joins, and for the
        // counter on the other object. Two steps follow the change, so 2 means that both were
        // heard and 0 that neither was.
        Reached first, joined, other;  // what each hears over the two steps after the change
    };
    const Case cases[] = {
        {"nothing changes",
         true,
         [](TweenKit::TweenRunner*, GameObject*, GameObject*, TweenStepCounter*&) {},
         {2, 0},
         {0, 0},
         {0, 0}},
        {"a second receiver joins",
         true,
         [](TweenKit::TweenRunner*, GameObject* receiver, GameObject*, TweenStepCounter*& joined) {
             joined = receiver->AddComponent<TweenStepCounter>();
         },
         {2, 0},
         {2, 0},
         {0, 0}},
        {"the receiver leaves",
         true,
         [](TweenKit::TweenRunner*, GameObject* receiver, GameObject*, TweenStepCounter*&) {
             MorvaEngine::Object::DestroyImmediate(receiver->GetComponent<TweenStepCounter>());
         },
         {0, 0},
         {0, 0},
         {0, 0}},
        {"the receiver's object is destroyed",
         true,
         [](TweenKit::TweenRunner*, GameObject* receiver, GameObject*, TweenStepCounter*&) {
             MorvaEngine::Object::DestroyImmediate(receiver);
         },
         {0, 0},
         {0, 0},
         {0, 0}},
        {"the receiver is switched off",
         true,
         [](TweenKit::TweenRunner*, GameObject* receiver, GameObject*, TweenStepCounter*&) {
             // The components stay in place here; the object merely becomes inactive, and that
             // alone has to stop the messages.
             receiver->SetActive(false);
         },
         {0, 0},
         {0, 0},
         {0, 0}},
        {"the update target changes",
         true,
         [](TweenKit::TweenRunner* runner, GameObject*, GameObject* other, TweenStepCounter*&) {
             // The public field is written directly, with no call that would tell the runner. The
             // next step has to notice by itself that its kept receivers belong to another object.
             runner->onUpdateTarget = other;
         },
         {0, 0},
         {0, 0},
         {2, 0}},
        {"the message's name changes",
         true,
         [](TweenKit::TweenRunner* runner, GameObject*, GameObject*, TweenStepCounter*&) {
             runner->onUpdate = Text("OnOther");  // takes an object: the value boxed
         },
         {0, 2},
         {0, 0},
         {0, 0}},
        {"a scale tween's receiver joins",
         false,
         [](TweenKit::TweenRunner*, GameObject* receiver, GameObject*, TweenStepCounter*& joined) {
             joined = receiver->AddComponent<TweenStepCounter>();
         },
         {0, 2},
         {0, 2},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make("Tweened");
        GameObject* receiver = Make("Receiver");
        GameObject* other = Make("Other");
        auto* first = receiver->AddComponent<TweenStepCounter>();
        auto* elsewhere = other->AddComponent<TweenStepCounter>();
        // The text under "onupdateparams" is the argument of the scale tween's update. A value
        // tween sends its number instead, so the same table serves both kinds.
        auto* hash = MakeHash("time", 10.0f, "onupdate", c.valueTween ? "OnStep" : "OnOther", "onupdatetarget",
                              receiver, "onupdateparams", Text("p"), "ignoretimescale", true);
        if (c.valueTween)
            Tween::ValueTo(go, hash);
        else
            Tween::ScaleTo(go, hash);
        auto* runner = go->GetComponent<TweenKit::TweenRunner>();
        ASSERT_NE(runner, nullptr);
        // Three steps, so the kept receivers have been filled and used again before the change is
        // made. With a single step a stale record might not show.
        for (int i = 0; i < 3; ++i) frames_.Frame(0.02);
        EXPECT_EQ(first->steps + first->others, 3);
        const Reached firstBefore{first->steps, first->others};
        TweenStepCounter* joined = nullptr;
        c.change(runner, receiver, other, joined);
        frames_.Frame(0.02);
        frames_.Frame(0.02);
        // Two of the changes destroy the first counter, and a destroyed component's counts are not
        // compared. For the others the counts from before the change are subtracted.
        if (managed::IsAlive(first)) {
            EXPECT_EQ(first->steps - firstBefore.steps, c.first.steps);
            EXPECT_EQ(first->others - firstBefore.others, c.first.others);
        }
        EXPECT_EQ(joined != nullptr ? joined->steps : 0, c.joined.steps);
        EXPECT_EQ(joined != nullptr ? joined->others : 0, c.joined.others);
        EXPECT_EQ(elsewhere->steps, c.other.steps);
        EXPECT_EQ(elsewhere->others, c.other.others);
        // The duration of 10 seconds is far longer than the five frames of a case, so the tween
        // has to be stopped or it would go on stepping during the following cases.
        Tween::Stop(go);
    }
}

// A receiver that throws is reported at each step, as its own object's exception, and the receivers after it on
// the object still hear every step.
// A value reaches a handler its receiver's class declares and one it inherits alike, each called in a managed frame
// of its own, and every frame is gone after the step.
TEST_F(TweenKitTest, AValueReachesDeclaredAndInheritedHandlersEachInItsOwnFrame) {
    GameObject* go = Make("Fader");
    GameObject* receiver = Make("Receiver");
    auto* declared = receiver->AddComponent<TweenStepCounter>();
    auto* inherited = receiver->AddComponent<TweenStepHeir>();
    Tween::ValueTo(go, MakeHash("from", 0.0f, "to", 1.0f, "time", 0.1f, "easetype", EaseType::linear, "onupdate",
                                "OnStep", "onupdatetarget", receiver, "ignoretimescale", true));
    for (int i = 0; i < 3; ++i) {
        frames_.Frame(0.025);
        // Checked after each frame, since a managed frame left behind by a handler would otherwise
        // pile up step by step.
        EXPECT_TRUE(managed::CaptureStackFrames().empty());
    }
    for (TweenStepCounter* counter : {declared, static_cast<TweenStepCounter*>(inherited)}) {
        EXPECT_EQ(counter->steps, 3);
        // Three frames of 0.025 are 0.075 of the 0.1 duration, so the linear value is 0.75 and the
        // tween has not yet ended.
        EXPECT_NEAR(counter->last, 0.75f, 1e-4f);
        // Both counters are expected to show the same text. The frame names the class that
        // declares the handler, so the heir reports TweenStepCounter too.
        EXPECT_EQ(counter->frame, "TweenStepCounter:OnStep");
    }
    Tween::Stop(go);
}

TEST_F(TweenKitTest, AThrowingUpdateReceiverIsReportedAtEachStepAndTheOthersStillHearIt) {
    GameObject* go = Make("Tweened");
    GameObject* receiver = Make("Receiver");
    // The thrower is added before the counter. The counter's five steps therefore show that
    // delivery goes on to later components after one has thrown.
    auto* thrower = receiver->AddComponent<TweenThrower>();
    auto* counter = receiver->AddComponent<TweenStepCounter>();
    Tween::ValueTo(go,
                   MakeHash("time", 10.0f, "onupdate", "OnStep", "onupdatetarget", receiver, "ignoretimescale", true));
    const uint64_t exceptions = GetLogMessageCount(LogType::Exception);
    g_exceptionInstances.clear();
    SetScriptingExceptionLogWriter(&NoteReportedException);
    for (int i = 0; i < 5; ++i) frames_.Frame(0.02);
    // The writer is taken out again before the checks, so a failing check cannot leave it
    // installed for the next test.
    SetScriptingExceptionLogWriter(nullptr);
    EXPECT_EQ(thrower->steps, 5);
    EXPECT_EQ(counter->steps, 5);
    EXPECT_EQ(GetLogMessageCount(LogType::Exception) - exceptions, 5u);
    // The ID expected is that of the throwing component itself, not of the receiver object or the
    // tween, once for each of the five steps.
    EXPECT_EQ(g_exceptionInstances, std::vector<int>(5, thrower->GetInstanceID()));
    errors_ += 5;  // the five reported exceptions are this test's
    Tween::Stop(go);
}

// The same with the thrower the update's only receiver (the kept record's one-receiver form): each step reports it
// and the tween runs on to its end.
TEST_F(TweenKitTest, AThrowingOnlyUpdateReceiverIsReportedAtEachStepAndTheTweenRunsOn) {
    GameObject* go = Make("Tweened");
    GameObject* receiver = Make("Receiver");
    auto* thrower = receiver->AddComponent<TweenThrower>();
    TweenProbe* probe = Probe(go);
    Tween::ValueTo(go, MakeHash("time", 0.1f, "onupdate", "OnStep", "onupdatetarget", receiver, "oncomplete", "OnDone",
                                "ignoretimescale", true));
    const uint64_t exceptions = GetLogMessageCount(LogType::Exception);
    g_exceptionInstances.clear();
    SetScriptingExceptionLogWriter(&NoteReportedException);
    // The 0.1 duration takes four frames, and the two extra ones must bring neither another
    // exception nor a second completion.
    for (int i = 0; i < 6; ++i) frames_.Frame(0.025);  // the fourth step is the last
    SetScriptingExceptionLogWriter(nullptr);
    EXPECT_EQ(thrower->steps, 4);
    EXPECT_EQ(GetLogMessageCount(LogType::Exception) - exceptions, 4u);
    EXPECT_EQ(g_exceptionInstances, std::vector<int>(4, thrower->GetInstanceID()));
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_EQ(Tween::Count(go), 0);
    errors_ += 4;
}

// What an update handler does to its own object or tween takes effect within the step it does it in: a component
// it adds with the handler hears that same step, a handler it removes hears no more, and a tween whose object is
// destroyed or which is stopped from its own handler steps and completes no more, quietly.
TEST_F(TweenKitTest, WhatAnUpdateHandlerDoesToItsObjectOrTweenCountsFromThatStep) {
    struct Case {
        const char* name;
        MidStep act;
        // What is heard out of four steps. A counter added during step 2 hears steps 2, 3 and 4,
        // which makes 3; an actor that is removed, destroyed or stopped in step 2 has heard 2.
        int actorSteps, joinedSteps;
        bool tweenedAlive;
    };
    const Case cases[] = {
        {"a listener joins", MidStep::AddListener, 4, 3, true},
        {"the handler removes itself", MidStep::RemoveItself, 2, 0, true},
        {"the handler destroys the tweened object", MidStep::DestroyItsObject, 2, 0, false},
        {"the handler stops its tween", MidStep::StopTheTween, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_actorSteps = 0;
        g_actorDone = 0;
        GameObject* go = Make("Tweened");
        auto* actor = go->AddComponent<TweenStepActor>();
        actor->act = c.act;
        Tween::ValueTo(go,
                       MakeHash("time", 0.1f, "onupdate", "OnStep", "oncomplete", "OnDone", "ignoretimescale", true));
        for (int i = 0; i < 4; ++i) frames_.Frame(0.025);  // the fourth step is the last
        EXPECT_EQ(g_actorSteps, c.actorSteps);
        EXPECT_EQ(managed::IsAlive(go), c.tweenedAlive);
        // The remaining checks go through the tweened object, which no longer exists in the case
        // that destroys it.
        if (!managed::IsAlive(go)) continue;
        auto* joined = go->GetComponent<TweenStepCounter>();
        EXPECT_EQ(joined != nullptr ? joined->steps : 0, c.joinedSteps);
        // One completion is expected where the actor outlives the tween. When the handler removes
        // itself the tween still runs to its end, but the actor's OnDone left with it, so the
        // count is zero there as well.
        EXPECT_EQ(g_actorDone, c.act == MidStep::AddListener ? 1 : 0);
        EXPECT_EQ(Tween::Count(go), 0);
    }
}

// Each step's value is the ease curve's at the step's fraction of the time, exactly: start + (end - start) x
// EaseFraction, for every curve, a value's and each axis of a scale alike; the last step is the end itself. The clock
// reads whole eighths of a second here, so every fraction is exact.
double g_eighths = 0.0;
// Multiples of 0.125 added to 100 have exact binary forms, so differences between two readings
// carry no rounding error.
double EighthsClock(void*) { return 100.0 + 0.125 * g_eighths; }

TEST_F(TweenKitTest, EachStepIsTheCurveAtItsFractionExactly) {
    // From here the time manager reads EighthsClock, so the test must advance g_eighths itself
    // before each frame; the 0.125 given to Frame is the same step.
    SetTimeManagerClock(&EighthsClock, nullptr);
    for (int32_t type = 0; type < TweenKit::kEaseTypeCount; ++type) {
        SCOPED_TRACE(TweenKit::EaseTypeName(type));
        // Each curve starts at 16 x (type + 1) eighths and uses 8 more: curve 0 runs from 16 to 24
        // and curve 1 from 32 to 40. The clock therefore jumps ahead between curves and does not
        // go back. The frame below takes in the jump before any tween exists.
        g_eighths = 8.0 * (type + 1) * 2;
        frames_.Frame(0.125);
        GameObject* valued = Make("Valued");
        GameObject* scaled = Make("Scaled");
        auto* counter = valued->AddComponent<TweenStepCounter>();
        Tween::ValueTo(valued, MakeHash("from", 2.0f, "to", 5.0f, "time", 1.0f, "easetype", EaseType(type), "onupdate",
                                        "OnStep", "ignoretimescale", true));
        Tween::ScaleTo(scaled, MakeHash("x", 2.0f, "y", 3.0f, "z", -4.0f, "time", 1.0f, "easetype", EaseType(type),
                                        "ignoretimescale", true));
        for (int eighth = 1; eighth <= 8; ++eighth) {
            g_eighths += 1.0;
            frames_.Frame(0.125);
            const float f = eighth == 8 ? 1.0f : EaseFraction(EaseType(type), float(eighth) / 8.0f);
            // The comparison is exact, so the expected value repeats the order of operations,
            // start + (end - start) x fraction, in float. For the linear curve at the second
            // eighth it is 2 + 3 x 0.25 = 2.75. Rearranging the tween's arithmetic could change
            // the last bit and fail here.
            EXPECT_EQ(counter->last, eighth == 8 ? 5.0f : 2.0f + (5.0f - 2.0f) * f) << eighth;
            const Vector3 scale = scaled->get_transform()->get_localScale();
            // A new object's scale is 1 on each axis, which is the start value used here. The axes
            // have different ends and z falls through zero: a quarter of the way on the linear
            // curve it is 1 - 5 x 0.25 = -0.25.
            const Vector3 expected =
                eighth == 8 ? Vector3{2.0f, 3.0f, -4.0f}
                            : Vector3{1.0f + (2.0f - 1.0f) * f, 1.0f + (3.0f - 1.0f) * f, 1.0f + (-4.0f - 1.0f) * f};
            EXPECT_EQ(scale, expected) << eighth;
        }
        EXPECT_EQ(counter->steps, 8);
        EXPECT_EQ(Tween::Count(valued) + Tween::Count(scaled), 0);
    }
}

// Real-time tweens stepped in one frame all read the same instant: a clock that moves while the frame runs (here
// by a millisecond at every reading) leaves two like tweens started together exactly in step.
double g_creepingReads = 0.0;
const testsupport::EngineFrames* g_creepingFrames = nullptr;
// Follows the harness's time but is a millisecond later at each reading, so two readings within
// one frame differ.
double CreepingClock(void*) { return g_creepingFrames->Now() + 0.001 * g_creepingReads++; }

TEST_F(TweenKitTest, RealTimeTweensSteppedInOneFrameStandAtTheSameInstant) {
    GameObject* first = Make("First");
    GameObject* second = Make("Second");
    for (GameObject* go : {first, second})
        Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 1.0f, "easetype", EaseType::linear, "ignoretimescale", true));
    // The clock function reads through this pointer, so it has to be set before the clock is
    // installed.
    g_creepingFrames = &frames_;
    g_creepingReads = 0.0;
    SetTimeManagerClock(&CreepingClock, nullptr);
    for (int i = 0; i < 5; ++i) {
        frames_.Frame(0.05);
        // Without this check two tweens that did not move at all would pass the comparison below.
        EXPECT_GT(first->get_transform()->get_localScale().x, 1.0f);
        // The tweens go from 1 to 2 in one second, so two clock readings a millisecond apart would
        // put their scales about 0.001 apart. The exact comparison shows such a difference.
        EXPECT_EQ(first->get_transform()->get_localScale().x, second->get_transform()->get_localScale().x);
    }
    Tween::Stop(first);
    Tween::Stop(second);
}

// --- Ending ---

TEST_F(TweenKitTest, StopEndsEveryTweenWithoutFurtherMessages) {
    GameObject* go = Make("Stopped");
    TweenProbe* probe = Probe(go);
    Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 0.2f, "oncomplete", "OnDone", "easetype", EaseType::linear));
    Tween::ValueTo(go, MakeHash("time", 0.2f, "onupdate", "OnStep", "oncomplete", "OnDone"));
    EXPECT_EQ(Tween::Count(go), 2);
    RunTo(0.1);
    const size_t steps = probe->steps.size();
    Tween::Stop(go);
    EXPECT_EQ(Tween::Count(go), 0);
    // Well past the 0.2 at which both tweens would have ended, so a late step or completion would
    // have shown by now.
    RunTo(0.5);
    EXPECT_EQ(probe->steps.size(), steps);
    EXPECT_TRUE(probe->doneTimes.empty());
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 1.5f, 1e-4f);  // left where it was
    Tween::Stop(nullptr);                                               // nothing to stop
}

TEST_F(TweenKitTest, ANewerTransformTweenOfTheSameKindTakesOverAndValueTweensRunSideBySide) {
    GameObject* go = Make("Pressed");
    TweenProbe* probe = Probe(go);
    Tween::ScaleTo(go, MakeHash("x", 2.0f, "time", 0.2f, "oncomplete", "OnDone"));
    Tween::MoveTo(go, MakeHash("x", 1.0f, "time", 0.2f));
    Tween::ValueTo(go, MakeHash("to", 1.0f, "time", 0.2f, "onupdate", "OnStep"));
    Tween::ValueTo(go, MakeHash("to", 1.0f, "time", 0.2f, "onupdate", "OnStep"));
    RunTo(0.05);
    // Replaces the first scale tween 0.05 seconds into its run. The replaced one no longer counts,
    // so the number of running tweens is 4 before and after this call.
    Tween::ScaleTo(go, MakeHash("x", 1.0f, "time", 0.1f, "easetype", EaseType::linear));
    EXPECT_EQ(Tween::Count(go), 4);  // the new scale, the move and both values
    RunTo(0.3);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(go->get_transform()->get_position().x, 1.0f);
    EXPECT_TRUE(probe->doneTimes.empty());  // the replaced tween never completes
    // The two value tweens step in the same frames and report to the same probe, so their messages
    // come in pairs. An odd number would mean that one of them had missed a step.
    EXPECT_EQ(probe->steps.size() % 2, 0u);
    EXPECT_EQ(probe->steps.back(), 1.0f);
}

TEST_F(TweenKitTest, AShakeJoltsWithinADecayingBoundAndEndsWhereItStarted) {
    GameObject* go = Make("Shaken");
    TweenProbe* probe = Probe(go);
    const Vector3 home{10.0f, 20.0f, 30.0f};
    go->get_transform()->set_position(home);
    Tween::ShakePosition(go, MakeHash("x", 0.5f, "y", 0.25f, "time", 0.5f, "oncomplete", "OnDone"));
    bool moved = false;
    // Runs from 0.05 to 0.45. The small amount taken off 0.5 keeps rounding in the sum from
    // letting the final step in, which is checked separately below.
    for (double at = 0.05; at < 0.5 - 1e-6; at += 0.05) {
        RunTo(at);
        SCOPED_TRACE(at);
        const Vector3 p = go->get_transform()->get_position();
        // The share of the amount still allowed at this time. At 0.05 it is 0.9, so x may be 0.45
        // away from home; at 0.45 it is 0.1 and x may be 0.05 away.
        const float left = 1.0f - float(at / 0.5);
        EXPECT_LE(std::fabs(p.x - home.x), 0.5f * left + 1e-4f);
        EXPECT_LE(std::fabs(p.y - home.y), 0.25f * left + 1e-4f);
        EXPECT_EQ(p.z, home.z);  // no amount: the axis stays still
        moved = moved || p.x != home.x;
    }
    // An object that stood still would satisfy the bounds above, so at least one real jolt is
    // asked for.
    EXPECT_TRUE(moved);
    EXPECT_TRUE(probe->doneTimes.empty());
    RunTo(0.5);
    EXPECT_EQ(go->get_transform()->get_position(), home);
    EXPECT_EQ(probe->doneTimes.size(), 1u);

    // Stopped half way, or taken over by a newer shake, the object still goes home.
    Tween::ShakePosition(go, MakeHash("x", 1.0f, "time", 1.0f, "islocal", true));
    RunTo(0.7);
    Tween::Stop(go);
    EXPECT_EQ(go->get_transform()->get_position(), home);
    Tween::ShakePosition(go, MakeHash("y", 1.0f, "time", 1.0f));
    RunTo(0.8);
    Tween::ShakePosition(go, MakeHash("x", 0.1f, "time", 0.1f));
    // Checked before any frame has run: the new shake's call already puts the object back. Were
    // the displaced position taken as the new start, the object would end away from home.
    EXPECT_EQ(go->get_transform()->get_position(), home);
    RunTo(1.0);
    EXPECT_EQ(go->get_transform()->get_position(), home);
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenKitTest, ALoopingRotationShakeRepeatsAfterItsDelayUntilStopped) {
    GameObject* go = Make("Button");
    TweenProbe* probe = Probe(go);
    const Vector3 upright{0.0f, 0.0f, 0.0f};
    // One round is a pause of 1 second and a shake of 0.5. The first completion comes at 1.5, the
    // second pause lasts until 2.5 and the second completion comes at 3.0.
    Tween::ShakeRotation(go,
                         MakeHash("z", 10.0f, "time", 0.5f, "delay", 1.0f, "looptype", "loop", "oncomplete", "OnDone"));
    RunTo(0.95);
    EXPECT_EQ(go->get_transform()->get_localEulerAngles(), upright);  // still in the pause
    bool turned = false;
    for (double at = 1.05; at < 1.5 - 1e-6; at += 0.05) {
        RunTo(at);
        const Vector3 e = go->get_transform()->get_localEulerAngles();
        // Angles read back between 0 and 360, so a jolt of -7 degrees appears as 353. Taking off
        // 360 gives its distance from upright.
        const float z = e.z > 180.0f ? e.z - 360.0f : e.z;
        EXPECT_LE(std::fabs(z), 10.0f + 1e-3f);
        EXPECT_FLOAT_EQ(e.x, 0.0f);
        turned = turned || std::fabs(z) > 1e-3f;
    }
    EXPECT_TRUE(turned);
    RunTo(1.5);
    EXPECT_EQ(probe->doneTimes.size(), 1u);
    EXPECT_EQ(Tween::Count(go), 1);  // it goes round again
    RunTo(2.45);
    EXPECT_EQ(probe->doneTimes.size(), 1u);  // the second pause
    RunTo(3.0);
    EXPECT_EQ(probe->doneTimes.size(), 2u);
    // At 3.6 the third round is in its pause, which began at 3.0 and would last until 4.0, so this
    // stop falls between two shakes.
    RunTo(2.6 + 1.0);
    Tween::Stop(go);
    EXPECT_EQ(go->get_transform()->get_localEulerAngles(), upright);
    EXPECT_EQ(Tween::Count(go), 0);
    // Loops stay refused for every other tween.
    System::Exception* error =
        managed::CatchManaged([&] { Tween::ShakePosition(go, MakeHash("x", 1.0f, "looptype", "loop")); });
    EXPECT_TRUE(managed::Is<System::ArgumentException>(error));
}

// --- Arguments ---

TEST_F(TweenKitTest, MalformedArgumentsFailLoudly) {
    GameObject* go = Make("Args");
    auto expectArgumentError = [](auto&& call) {
        System::Exception* error = managed::CatchManaged([&] { call(); });
        // Ends just the lambda on failure, so a call that throws nothing is reported and the calls
        // after it are still tried.
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(managed::Is<System::ArgumentException>(error));
    };
    // Three items leave "time" without a value, and in the next line the key is a number. Both are
    // refused while the table is built, before there is any tween.
    expectArgumentError([] { MakeHash("x", 1.0f, "time"); });
    expectArgumentError([] { MakeHash(1.0f, 1.0f); });
    // These three tables are well formed and are refused by the tween call: a text where a number
    // is needed, a curve number beyond the last one, 32, and a text in place of a game object.
    expectArgumentError([&] { Tween::ScaleTo(go, MakeHash("time", "long")); });
    expectArgumentError([&] { Tween::ScaleTo(go, MakeHash("easetype", 99)); });
    expectArgumentError([&] { Tween::ScaleTo(go, MakeHash("oncompletetarget", "Receiver")); });
    System::Exception* nullTarget = managed::CatchManaged([] { Tween::ScaleTo(nullptr, MakeHash("x", 1.0f)); });
    ASSERT_NE(nullTarget, nullptr);
    EXPECT_TRUE(managed::Is<System::NullReferenceException>(nullTarget));
    // None of the refused calls may leave a tween behind, so the arguments have to be checked
    // before one starts to run on the object.
    EXPECT_EQ(Tween::Count(go), 0);
    // The managed form takes its pairs as an object array; numbers may be integers or doubles.
    auto* items = managed::Array<System::Object*>::New(4);
    (*items)[0] = Text("x");
    (*items)[1] = managed::Box(int32_t(3));
    (*items)[2] = Text("time");
    (*items)[3] = managed::Box(0.0);
    Tween::ScaleTo(go, Tween::Hash(items));
    frames_.Frame(0.01);
    // The integer 3 has become the scale and the double 0 the duration, so one frame is enough to
    // reach the end.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 3.0f);
}

}  // namespace
}  // namespace tweenkittest
