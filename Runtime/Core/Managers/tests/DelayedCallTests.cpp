/*
 * Tests the scheduling, repeating, cancelling and clean-up of delayed calls against a clock that
 * moves only when a test steps it. A test schedules heap texts as user data, moves the frame time,
 * runs the manager's update by hand and compares a shared log of calls and clean-ups with the
 * expected sequence. Callbacks and predicates are plain function pointers that cannot capture, so
 * the state they need sits in statics, which a test must set before its callbacks run. A scheduled
 * text is handed over with its clean-up, which frees it, so each text must be cleaned up exactly
 * once.
 */
#include <memory>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/tests/BehaviourTestSupport.h"
#include "Runtime/Time/TimeManager.h"

namespace behaviourtest {
namespace {

typedef std::vector<std::string> Texts;

// A delayed-call manager and a time manager in their slots, driven by a stepped clock.
class DelayedCallTest : public BehaviourTest {
  public:
    // Both managers must be in their slots before the first Schedule, because CallDelayed takes no
    // manager argument and has to reach them through global state.
    void SetUp() override {
        BehaviourTest::SetUp();
        m_Factories.push_back(ScopedClassFactory::For<TimeManager>());
        s_Clock = 100.0;
        // The lambda captures nothing, so it converts to a plain function pointer; it can read
        // s_Clock only because that is static.
        SetTimeManagerClock([](void*) { return s_Clock; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Tests jump by up to 2.6 s in one frame, and a lower cap on the step would leave the
        // frame time short of its target.
        m_Time->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, m_Calls);
        m_Owner = CreateObject<TestAsset>();
        m_Owner->SetName("owner");
        m_Time->Update();  // the frame after a restart leaves the clock alone
        m_Time->Update();  // the next one advances by one nominal step
        // The log is a static that outlives the fixture, so entries of an earlier test would
        // otherwise show up in this one.
        Log().clear();
    }
    void TearDown() override {
        DestroySingleObject(m_Calls);
        DestroySingleObject(m_Time);
        // A test that destroys the owner itself must set m_Owner to null, or it would be destroyed
        // a second time here.
        if (m_Owner != nullptr) DestroySingleObject(m_Owner);
        SetTimeManagerClock(nullptr, nullptr);
        BehaviourTest::TearDown();
    }
    // One frame whose frame time is t.
    void FrameAt(double t) {
        // The clock moves by the distance from the current frame time, so its absolute value does
        // not matter: from frame time 0.02 to a target of 0.52 it goes up by 0.5. The ASSERT
        // returns from this helper alone, so a miss marks the test as failed but the test body
        // carries on.
        s_Clock += t - m_Time->GetFrameClock().time;
        m_Time->Update();
        ASSERT_NEAR(m_Time->GetFrameClock().time, t, 1e-9);
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // User data is a heap text; the call logs it, the clean-up logs and frees it.
    static void Call(Morva::Object*, void* userData) { Log().push_back(*static_cast<std::string*>(userData)); }
    static void Cleanup(void* userData) {
        auto* text = static_cast<std::string*>(userData);
        // The text has to be logged before the delete, and nothing may read the user data after
        // this returns.
        Log().push_back("cleanup:" + *text);
        delete text;
    }
    // Each call gets its own heap text, which Cleanup must free. With a rate of 0 the call runs
    // once and is cleaned up; a positive rate repeats it until it is cancelled or cleared. Cancels
    // match on the function pointer, so a call scheduled with a lambda is not found by a cancel
    // that names &Call.
    void Schedule(const char* name, int mode, float delay, float rate = 0, DelayedCallFunction call = &Call) {
        CallDelayed(call, m_Owner->GetInstanceID(), new std::string(name), &Cleanup, mode, delay, rate);
    }

    static double s_Clock;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    Morva::Object* m_Owner = nullptr;
};
double DelayedCallTest::s_Clock = 0;

// Gives callbacks without captures a way back to the running fixture. It still points at the old
// fixture after a test ends, so each test that uses it sets it first.
DelayedCallTest* s_Test = nullptr;

TEST_F(DelayedCallTest, ZeroDelayFromInsideAnUpdateRunsInTheNextOneAndEqualTimesKeepTheirOrder) {
    s_Test = this;
    Schedule("first", kRunDynamicFrameRate, 0.5f);
    Schedule("second", kRunDynamicFrameRate, 0.5f);
    Schedule("spawner", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
        Call(object, userData);
        // Scheduling from inside a callback changes the pending set while the update is walking
        // it. The new call must not run in that same walk, or a callback that reschedules itself
        // with zero delay would never let the update finish.
        s_Test->Schedule("spawned", kRunDynamicFrameRate, 0.0f);
    });
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"spawner", "cleanup:spawner"}));
    FrameAt(m_Time->GetFrameClock().time + 0.5);
    Log().clear();
    // With T as the time of the first update, "spawned" is due at T - 1 and the other two at T +
    // 0.5, so due time decides first and scheduling order only breaks the tie.
    m_Calls->Update(kRunDynamicFrameRate);
    // The zero delay is due a second in the past, ahead of the calls due now.
    EXPECT_EQ(Log(), (Texts{"spawned", "cleanup:spawned", "first", "cleanup:first", "second", "cleanup:second"}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

TEST_F(DelayedCallTest, RepeatingCallThatFellBehindCatchesUpOncePerUpdate) {
    const double start = m_Time->GetFrameClock().time;
    Schedule("tick", kRunDynamicFrameRate, 1.0f, 0.5f);
    // The calls due by now are those at start + 1.0, 1.5, 2.0 and 2.5; the next one, at 3.0, is
    // not.
    FrameAt(start + 2.6);  // 1.6 s after the first due time
    int runs[6];
    for (int i = 0; i < 6; ++i) {
        Log().clear();
        m_Calls->Update(kRunDynamicFrameRate);
        // A repeating call logs one entry per run and no clean-up, so the log size is the number
        // of runs in this update.
        runs[i] = int(Log().size());
        // The six small steps end at start + 2.606, well before 3.0, so no further call becomes
        // due and the last two updates run nothing.
        FrameAt(start + 2.6 + 0.001 * (i + 1));
    }
    EXPECT_EQ((std::vector<int>(runs, runs + 6)), (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 1u);  // repeats until cancelled, no clean-up yet

    // A null predicate cancels every call of this object and function.
    m_Calls->CancelCallDelayed(m_Owner->GetInstanceID(), &Call, nullptr, nullptr);
    EXPECT_EQ(Log(), (Texts{"cleanup:tick"}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

// Late in a long session a small rate no longer moves a float due time; two such calls must not keep
// the walk going for ever.
TEST_F(DelayedCallTest, RatesTooSmallForTheClockDoNotHangTheWalk) {
    // Near 40000 neighbouring floats are 1/256 s apart, about 0.0039. Adding 0.001 is less than
    // half of that and rounds back to the same value, so a rescheduled call is still due at the
    // time it just ran.
    m_Time->SetTime(40000.0);
    Schedule("a", kRunDynamicFrameRate, 0.0f, 0.001f);
    Schedule("b", kRunDynamicFrameRate, 0.0f, 0.001f);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"a", "b"}));
    Log().clear();
    // The frame has not moved, yet both calls run again, once each: the limit is one run per
    // update and does not depend on the due time moving on.
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"a", "b"}));
    // Both calls repeat without end, so they have to be removed explicitly.
    m_Calls->ClearAll();
}

TEST_F(DelayedCallTest, PhasesFramesCancellingAndGoneObjects) {
    // Mode 10 waits for the next frame even when due.
    Schedule("next frame", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f);
    // Not in the mask: stays pending and does not stop later due calls.
    Schedule("fixed", kRunFixedFrameRate, 0.0f);
    Schedule("now", kRunDynamicFrameRate, 0.0f);
    m_Calls->Update(kRunDynamicFrameRate);
    // A second update in the same frame shows that "next frame" waits for the frame to change and
    // not merely for another update.
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"now", "cleanup:now"}));
    FrameAt(m_Time->GetFrameClock().time + 0.02);
    Log().clear();
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"next frame", "cleanup:next frame"}));

    // Cancelling the call the walk visits next, from inside a callback, does not disturb the walk.
    s_Test = this;
    Log().clear();
    Schedule("canceller", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
        Call(object, userData);
        // The cancel is narrowed by a predicate because "fixed" is still pending for the same
        // owner and function and would be cancelled too. The victim's clean-up runs inside the
        // cancel, which is why it is logged before the canceller's own.
        s_Test->m_Calls->CancelCallDelayed(
            object->GetInstanceID(), &Call,
            [](void* data, void*) { return int(*static_cast<std::string*>(data) == "victim"); }, nullptr);
    });
    Schedule("victim", kRunDynamicFrameRate, 0.0f);
    Schedule("survivor", kRunDynamicFrameRate, 0.0f);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"canceller", "cleanup:victim", "cleanup:canceller", "survivor", "cleanup:survivor"}));

    // The object goes before the call is due: only the clean-up runs.
    Log().clear();
    Schedule("orphan", kRunDynamicFrameRate, 0.01f);
    DestroySingleObject(m_Owner);
    // Keeps TearDown from destroying the owner again. Schedule reads the owner's ID, so it cannot
    // be used from here on.
    m_Owner = nullptr;
    FrameAt(m_Time->GetFrameClock().time + 0.02);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"cleanup:orphan"}));

    // What is left ("fixed") is cleaned up by ClearAll.
    Log().clear();
    // The updates above left "fixed" pending even though its object is gone, because its mode was
    // not in their mask.
    m_Calls->ClearAll();
    EXPECT_EQ(Log(), (Texts{"cleanup:fixed"}));
}

// Cancelling finds an object's calls through its own index; the set's order, the clean-ups' order and
// the walk's behaviour around a cancel stay those of a walk over the whole set.
TEST_F(DelayedCallTest, ScheduleCancelAndRunCases) {
    // The steps are plain function pointers, so the lambdas below cannot capture and get the
    // fixture as an argument. A case must leave nothing pending, as the loop at the end checks.
    struct Case {
        const char* name;
        void (*steps)(DelayedCallTest& t);
        Texts expected;
    };
    // Callbacks nested inside the steps do not receive the fixture, so they reach it through this
    // static, which is set again on each run of the test.
    static DelayedCallTest* t = nullptr;
    t = this;
    auto cancel = [](const char* which) {
        // Cancels the owner's calls of Call whose text is `which` (all of them for null).
        static const char* s_Which = nullptr;
        // The predicate cannot capture `which`, so it reads this static; it must be set before the
        // cancel, which calls the predicate before it returns.
        s_Which = which;
        t->m_Calls->CancelCallDelayed(
            t->m_Owner->GetInstanceID(), &Call,
            which == nullptr ? DelayedCallPredicate(nullptr)
                             : [](void* data, void*) { return int(*static_cast<std::string*>(data) == s_Which); },
            nullptr);
    };
    // `cancel` is an ordinary local, which lambdas without captures cannot call; a static function
    // pointer can be used from all of them.
    static void (*s_Cancel)(const char*) = nullptr;
    s_Cancel = cancel;
    const Case cases[] = {
        {"cancel one of three due together",
         [](DelayedCallTest& c) {
             c.Schedule("a", kRunDynamicFrameRate, 0.0f);
             c.Schedule("b", kRunDynamicFrameRate, 0.0f);
             c.Schedule("c", kRunDynamicFrameRate, 0.0f);
             s_Cancel("b");
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"cleanup:b", "a", "cleanup:a", "c", "cleanup:c"}},
        {"clean-ups of a cancel run in due order, equal times in scheduling order",
         [](DelayedCallTest& c) {
             c.Schedule("late", kRunDynamicFrameRate, 0.3f);
             c.Schedule("early", kRunDynamicFrameRate, 0.1f);
             c.Schedule("middle 1", kRunDynamicFrameRate, 0.2f);
             c.Schedule("middle 2", kRunDynamicFrameRate, 0.2f);
             c.Schedule("now", kRunDynamicFrameRate, 0.0f);
             s_Cancel(nullptr);
             // Finds nothing left to run, so the expected log holds clean-ups only. They follow
             // due time and not the order above: now, 0.1, 0.2, 0.2, 0.3.
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"cleanup:now", "cleanup:early", "cleanup:middle 1", "cleanup:middle 2", "cleanup:late"}},
        {"a call scheduled and cancelled in the same frame never runs",
         [](DelayedCallTest& c) {
             c.Schedule("brief", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f);
             s_Cancel("brief");
             c.m_Calls->Update(kRunDynamicFrameRate);
             // Without the cancel the call would become eligible in this frame, so the second
             // update is the one that proves it is gone.
             c.FrameAt(c.m_Time->GetFrameClock().time + 0.02);
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"cleanup:brief"}},
        {"a callback cancels a call it scheduled in the same run",
         [](DelayedCallTest& c) {
             // The host runs as a lambda and not as Call, so the cancel inside it can match only
             // the guest.
             c.Schedule("host", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
                 Call(object, userData);
                 t->Schedule("guest", kRunDynamicFrameRate, 0.0f);
                 s_Cancel("guest");
             });
             c.m_Calls->Update(kRunDynamicFrameRate);
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"host", "cleanup:guest", "cleanup:host"}},
        {"a repeating call cancels itself while it runs",
         [](DelayedCallTest& c) {
             // A lambda without captures cannot name its own address, so the callback that cancels
             // itself is a static member function.
             struct Self {
                 static void Run(Morva::Object* object, void* userData) {
                     DelayedCallTest::Call(object, userData);
                     // The text is logged first because the cancel may free it. The clean-up must
                     // still run only once although the call is cancelled in the middle of its
                     // run.
                     t->m_Calls->CancelCallDelayed(object->GetInstanceID(), &Run, nullptr, nullptr);
                 }
             };
             c.Schedule("self", kRunDynamicFrameRate, 0.0f, 0.5f, &Self::Run);
             c.m_Calls->Update(kRunDynamicFrameRate);
             // Goes past the 0.5 s repeat, so a call that had been rescheduled after its cancel
             // would log "self" again.
             c.FrameAt(c.m_Time->GetFrameClock().time + 1.0);
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"self", "cleanup:self"}},
        {"a callback cancels the call the walk reaches next and one further on",
         [](DelayedCallTest& c) {
             c.Schedule("first", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
                 Call(object, userData);
                 // "second" is the call the walk would step to next, so removing it must move the
                 // walk on to "third" and not leave it on a removed entry.
                 s_Cancel("second");
                 s_Cancel("fourth");
             });
             c.Schedule("second", kRunDynamicFrameRate, 0.0f);
             c.Schedule("third", kRunDynamicFrameRate, 0.0f);
             c.Schedule("fourth", kRunDynamicFrameRate, 0.0f);
             c.m_Calls->Update(kRunDynamicFrameRate);
         },
         {"first", "cleanup:second", "cleanup:fourth", "cleanup:first", "third", "cleanup:third"}},
        {"other objects' calls and other callbacks stay; a cancelled call's place is reused",
         [](DelayedCallTest& c) {
             Morva::Object* other = CreateObject<TestAsset>();
             CallDelayed(&Call, other->GetInstanceID(), new std::string("other object"), &Cleanup, kRunDynamicFrameRate,
                         0.0f, 0.0f);
             // Same owner and same effect as Call but a different function pointer, so the cancel
             // below must leave it alone.
             c.Schedule("other callback", kRunDynamicFrameRate, 0.0f, 0.0f,
                        [](Morva::Object* object, void* userData) { Call(object, userData); });
             c.Schedule("gone", kRunDynamicFrameRate, 0.0f);
             s_Cancel(nullptr);
             EXPECT_FALSE(c.m_Calls->HasDelayedCall(c.m_Owner->GetInstanceID(), &Call, nullptr, nullptr));
             // Runs last among calls due at the same time, so reusing the cancelled call's place
             // must not give the new call its old position.
             c.Schedule("again", kRunDynamicFrameRate, 0.0f);
             EXPECT_TRUE(c.m_Calls->HasDelayedCall(c.m_Owner->GetInstanceID(), &Call, nullptr, nullptr));
             EXPECT_TRUE(c.m_Calls->HasDelayedCall(other->GetInstanceID(), &Call, nullptr, nullptr));
             c.m_Calls->Update(kRunDynamicFrameRate);
             EXPECT_FALSE(c.m_Calls->HasDelayedCall(other->GetInstanceID(), &Call, nullptr, nullptr));
             DestroySingleObject(other);
         },
         {"cleanup:gone", "other object", "cleanup:other object", "other callback", "cleanup:other callback", "again",
          "cleanup:again"}},
        {"a repeating call keeps its place for a later cancel",
         [](DelayedCallTest& c) {
             c.Schedule("tick", kRunDynamicFrameRate, 0.5f, 0.5f);
             c.Schedule("tock", kRunDynamicFrameRate, 0.5f, 0.5f);
             for (int i = 0; i < 2; ++i) {
                 c.FrameAt(c.m_Time->GetFrameClock().time + 0.5);
                 c.m_Calls->Update(kRunDynamicFrameRate);
             }
             // Each run has moved the call to a later due time, and the cancel must still find it
             // after two such moves.
             s_Cancel("tick");
             c.FrameAt(c.m_Time->GetFrameClock().time + 0.5);
             c.m_Calls->Update(kRunDynamicFrameRate);
             s_Cancel(nullptr);
         },
         {"tick", "tock", "tick", "tock", "cleanup:tick", "tock", "cleanup:tock"}},
    };
    for (const Case& each : cases) {
        Log().clear();
        each.steps(*this);
        EXPECT_EQ(Log(), each.expected) << each.name;
        EXPECT_EQ(m_Calls->GetPendingCount(), 0u) << each.name;
        // All cases share one manager and owner, so what a failed case left pending is removed
        // here and cannot disturb the next.
        m_Calls->ClearAll();
    }
}

// Many behaviours built in one frame each cancel their own call: the cost of a cancel does not grow
// with the calls of other objects (counted as predicate calls, not timed).
TEST_F(DelayedCallTest, CancelVisitsOnlyTheObjectsOwnCalls) {
    std::vector<Morva::Object*> owners;
    for (int i = 0; i < 200; ++i) {
        owners.push_back(CreateObject<TestAsset>());
        CallDelayed(&Call, owners.back()->GetInstanceID(), new std::string("row"), &Cleanup, kRunDynamicFrameRate, 0.0f,
                    0.0f);
    }
    static int s_Visited = 0;
    // A static keeps its value if the test is repeated in one process, so it starts from zero
    // explicitly.
    s_Visited = 0;
    for (Morva::Object* owner : owners)
        m_Calls->CancelCallDelayed(
            owner->GetInstanceID(), &Call, [](void*, void*) { return int(++s_Visited > 0); }, nullptr);
    EXPECT_EQ(s_Visited, 200);
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
    for (Morva::Object* owner : owners) DestroySingleObject(owner);
}

}  // namespace
}  // namespace behaviourtest
