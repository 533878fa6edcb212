/*
 * Drives the dispatcher through simulated engine frames and checks when, on which thread and in
 * what order posted work runs. The fixture starts the frame driver and destroys any dispatcher
 * left over, so each of its tests begins with none made. Actions built by Record and Failing write
 * to a Journal or raise an error, RunFrame gives the dispatcher its Update, and Take empties the
 * journal so that the next expectation sees only what ran since. Whatever touches managed objects
 * from a worker attaches that thread first, as OnWorker does. The queue behind the dispatcher is
 * also tested alone at the end, without frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {
namespace {

// Plain-text record of what ran; shared by the main thread and workers.
struct Journal {
    // Guards entries: workers may add while the main thread takes.
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(const std::string& e) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(e);
    }
    // Swapping leaves the journal empty, so two calls in a row never answer the same entry twice.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }
};

// The name is copied because the action may run long after the caller's text is gone. The "@main"
// or "@worker" suffix is worked out when the action runs, not when it is built, so it shows the
// executing thread. The journal is held by plain pointer and must outlive the action.
System::Action* Record(Journal* journal, const char* name) {
    std::string text = name;
    return managed::NewDelegate<System::Action>(
        [journal, text] { journal->Add(text + (MainThreadDispatcher::get_IsMainThread() ? "@main" : "@worker")); });
}

// The text goes through "%s" so that a percent sign in it is not read as a format.
System::Action* Failing(const char* message) {
    std::string text = message;
    return managed::NewDelegate<System::Action>(
        [text] { managed::ThrowNew<System::InvalidOperationException>("%s", text.c_str()); });
}

// Runs fn on a managed-attached worker thread and waits for it.
template <class F>
void OnWorker(F fn) {
    // Capturing fn by reference is sound only because the join below ends the thread before this
    // function returns.
    std::thread worker([&fn] {
        managed::ThreadAttachScope attach;
        fn();
    });
    worker.join();
}

// One frame driver shared by all fixture tests; SetUp starts it and TearDown stops it.
frameworktest::EngineFrames g_dispatcherFrames;

// One engine frame of 0.1 s: the dispatcher's work runs from its behaviour's Update.
void RunFrame() { g_dispatcherFrames.Frame(0.1); }

// Asks the engine by name rather than the dispatcher, so a game object left behind or made twice
// is not hidden by the class's own state.
MorvaEngine::GameObject* FindDispatcherObject() {
    return MorvaEngine::GameObject::Find(MORVA_LITERAL("MainThreadDispatcher"));
}

class MainThreadDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_dispatcherFrames.Start();
        MainThreadDispatcher::Destroy();
    }
    void TearDown() override {
        // The capturing callback points into errors_, which dies with the fixture, so the default
        // is put back before the test object goes. With no dispatcher made this step is skipped.
        if (MainThreadDispatcher::IsInitialized()) MainThreadDispatcher::set_ExceptionCallback(nullptr);
        MainThreadDispatcher::Destroy();
        g_dispatcherFrames.Stop();
    }
    // Collects errors handed to the exception callback as text.
    void CaptureErrors() {
        // A plain pointer to the member, valid until the fixture ends; TearDown removes the
        // callback before that.
        Journal* errors = &errors_;
        MainThreadDispatcher::set_ExceptionCallback(managed::NewDelegate<ExceptionCallback>(
            [errors](System::Exception* e) { errors->Add(e->get_Message()->ToUTF8()); }));
    }
    Journal journal_;
    Journal errors_;
};

TEST_F(MainThreadDispatcherTest, TheFirstUseMakesOneKeptGameObjectWhoseUpdateRunsTheWork) {
    EXPECT_EQ(FindDispatcherObject(), nullptr);
    Journal* journal = &journal_;
    // No Initialize here: posting from the main thread is itself the first use that makes the
    // dispatcher.
    MainThreadDispatcher::Post(Record(journal, "first"));
    MorvaEngine::GameObject* gameObject = FindDispatcherObject();
    ASSERT_NE(gameObject, nullptr);
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::GetCurrent();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->get_gameObject(), gameObject);
    EXPECT_EQ(gameObject->GetComponent<MainThreadDispatcher>(), dispatcher);
    EXPECT_TRUE(journal_.Take().empty());  // not during Post
    MainThreadDispatcher::Post(Record(journal, "second"));
    EXPECT_EQ(FindDispatcherObject(), gameObject);  // one game object for every use
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"first@main", "second@main"}));

    // A level loaded in place of the current one keeps the dispatcher and its pending work.
    MainThreadDispatcher::Post(Record(journal, "across"));
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    GetLevelState().LoadLevel(-1, "", queue);
    // A plain pointer stays non-null after its object is destroyed, so the engine's own conversion
    // is asked whether the object is still alive.
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(gameObject));
    EXPECT_EQ(MainThreadDispatcher::GetCurrent(), dispatcher);
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"across@main"}));
    GetLevelState().Reset(-1);
}

TEST_F(MainThreadDispatcherTest, WorkPostedFromWorkersRunsInOrderInTheNextFrameOnTheMainThread) {
    // Made here on the main thread first, because a worker's post raises an error while no
    // dispatcher exists.
    MainThreadDispatcher::Initialize();
    Journal* journal = &journal_;
    // OnWorker joins each thread before the next one starts, so the posting order A, B, C is fixed
    // although three threads take part.
    for (const char* name : {"A", "B", "C"})
        OnWorker([journal, name] { MainThreadDispatcher::Post(Record(journal, name)); });
    EXPECT_TRUE(journal_.Take().empty());  // nothing runs during Post
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"A@main", "B@main", "C@main"}));

    // Work posted by running work waits for the following frame.
    MainThreadDispatcher::Post(
        managed::NewDelegate<System::Action>([journal] { MainThreadDispatcher::Post(Record(journal, "child")); }));
    // This frame runs the outer action, which queues "child". A frame takes only the work that was
    // queued before it began running actions, so work that keeps posting more cannot hold one
    // frame for ever.
    RunFrame();
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"child@main"}));
}

TEST_F(MainThreadDispatcherTest, ManyWorkersPostingConcurrentlyLoseNothingAndKeepEachWorkersOrder) {
    MainThreadDispatcher::Initialize();
    Journal* journal = &journal_;
    // Counts the workers that have made their last post.
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    // Four workers with 200 posts each give the 800 entries expected below.
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([journal, w, &finished] {
            managed::ThreadAttachScope attach;
            for (int i = 0; i < 200; ++i) {
                std::string name = std::to_string(w) + ":" + std::to_string(i);
                MainThreadDispatcher::Post(
                    managed::NewDelegate<System::Action>([journal, name] { journal->Add(name); }));
            }
            // Raised only after the last post of this worker, so once it reads 4 everything is
            // queued and one more frame is enough to drain the rest.
            ++finished;
        });
    }
    while (finished < 4) RunFrame();  // frames drain while the workers still post
    for (auto& t : workers) t.join();
    // Runs what was posted after the last frame of the loop had taken its work.
    RunFrame();
    std::vector<std::string> ran = journal_.Take();
    ASSERT_EQ(ran.size(), 800u);
    // For each worker, the number its next entry must carry.
    std::vector<int> next(4, 0);
    for (const std::string& e : ran) {
        // An entry such as "2:17" gives worker 2 from its first character and "17" from position 2
        // on, which works while worker numbers have one digit. Entries of different workers may
        // interleave freely; only the sequence within one worker is checked.
        int w = e[0] - '0';
        EXPECT_EQ(e.substr(2), std::to_string(next[w]++));
    }
}

TEST_F(MainThreadDispatcherTest, SendRunsAtOnceOnTheMainThreadAndPostsFromAWorker) {
    Journal* journal = &journal_;
    // The cast chooses the action overload, since a bare nullptr would fit the coroutine overload
    // as well.
    MainThreadDispatcher::Send(static_cast<System::Action*>(nullptr));
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());  // an absent action makes nothing
    EXPECT_FALSE(MainThreadDispatcher::SendAndWait(nullptr));
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());

    MainThreadDispatcher::Send(Record(journal, "now"));
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"now@main"}));
    // The worker may use the dispatcher because the send above already made it on the main thread.
    OnWorker([journal] { MainThreadDispatcher::Send(Record(journal, "later")); });
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"later@main"}));
}

TEST_F(MainThreadDispatcherTest, SendAndWaitReturnsAfterItsActionAndReportsFailureAndTimeOut) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    Journal* journal = &journal_;
    // Starts at -1 so that the 0 expected below proves the worker stored a result and did not
    // merely leave the initial value.
    std::atomic<int> results{-1};
    std::atomic<bool> done{false};
    std::thread worker([journal, &results, &done] {
        managed::ThreadAttachScope attach;
        // With no time limit a slow machine cannot turn this wait into a time-out and change the
        // result.
        bool ok = MainThreadDispatcher::SendAndWait(Record(journal, "waited"), -1);
        journal->Add(ok ? "returned-ok" : "returned-failed");
        bool failed = MainThreadDispatcher::SendAndWait(Failing("boom"), -1);
        // The variable holds the call's answer, so 0 stands for false, which is what a failing
        // action must give.
        results = failed ? 1 : 0;
        done = true;
    });
    // Frames until the worker has had both actions run.
    for (int i = 0; i < 2000 && !done; ++i) {
        // The worker is blocked in SendAndWait until a frame runs its action, so joining it before
        // this loop would leave both threads waiting for each other.
        RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    // "waited@main" must stand first: the call may return only after the action has run on the
    // main thread.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"waited@main", "returned-ok"}));
    EXPECT_EQ(results.load(), 0);                                   // a failed action is reported as failed
    EXPECT_EQ(errors_.Take(), (std::vector<std::string>{"boom"}));  // and its error reached the callback once

    // No frame runs: the worker gives up after its time-out instead of blocking for ever.
    bool timedOut = true;
    // OnWorker joins inside this call and no frame can run meanwhile, so the 50 ms are certain to
    // pass without the action having run.
    OnWorker([journal, &timedOut] { timedOut = !MainThreadDispatcher::SendAndWait(Record(journal, "late"), 50); });
    EXPECT_TRUE(timedOut);
    RunFrame();  // the action still runs once the main thread gets to it
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"late@main"}));

    // On the main thread it runs at once, never blocking.
    EXPECT_TRUE(MainThreadDispatcher::SendAndWait(Record(journal, "inline")));
    // The error does not leave the call even when the action runs inline: it goes to the callback
    // and the answer is false.
    EXPECT_FALSE(MainThreadDispatcher::SendAndWait(Failing("inline-boom")));
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"inline@main"}));
    EXPECT_EQ(errors_.Take(), (std::vector<std::string>{"inline-boom"}));
}

TEST_F(MainThreadDispatcherTest, AFailingActionDoesNotStopTheOthersAndIsNotRetried) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    Journal* journal = &journal_;
    MainThreadDispatcher::Post(Record(journal, "A"));
    MainThreadDispatcher::Post(Failing("broken"));
    MainThreadDispatcher::Post(Record(journal, "C"));
    RunFrame();
    // A second frame would run "broken" again if the failed action had stayed in the queue, and
    // the error list below would then hold it twice.
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"A@main", "C@main"}));
    EXPECT_EQ(errors_.Take(), (std::vector<std::string>{"broken"}));

    // Absent restores the default callback (which logs; nothing reaches the capture any more).
    MainThreadDispatcher::set_ExceptionCallback(nullptr);
    MainThreadDispatcher::Post(Failing("logged"));
    RunFrame();
    EXPECT_TRUE(errors_.Take().empty());
}

TEST_F(MainThreadDispatcherTest, SwappingTheCallbackWhileFramesRunIsSafe) {
    MainThreadDispatcher::Initialize();
    std::atomic<int> handled{0};
    std::atomic<bool> stop{false};
    std::atomic<int>* counter = &handled;
    // Installed before the swapper starts, so no failure in the loop can meet the default callback
    // and go uncounted.
    MainThreadDispatcher::set_ExceptionCallback(
        managed::NewDelegate<ExceptionCallback>([counter](System::Exception*) { ++*counter; }));
    std::thread swapper([counter, &stop] {
        managed::ThreadAttachScope attach;
        // Keeps replacing the callback while the main thread may be reading or calling it. Each
        // replacement adds to the same counter, so it does not matter which one a failure meets.
        while (!stop) {
            MainThreadDispatcher::set_ExceptionCallback(
                managed::NewDelegate<ExceptionCallback>([counter](System::Exception*) { ++*counter; }));
        }
    });
    for (int i = 0; i < 200; ++i) {
        MainThreadDispatcher::Post(Failing("x"));
        RunFrame();
    }
    stop = true;
    swapper.join();
    // Each of the 200 frames runs one failing action; a call lost or made twice during a swap
    // would change the total.
    EXPECT_EQ(handled.load(), 200);
}

TEST_F(MainThreadDispatcherTest, AFirstUseFromAnotherThreadMakesNothingAndFailsClearly) {
    std::string message;
    // Starts as true so that the false expected at the end must have been written by the second
    // worker.
    bool isMain = true;
    OnWorker([&message, &isMain] {
        // CatchManaged answers the raised exception, or null when the call went through, so the
        // error can be examined on the worker itself.
        System::Exception* error = managed::CatchManaged([] { MainThreadDispatcher::Post(Failing("never")); });
        message = error ? error->get_Message()->ToUTF8() : "";
        // Even asking for the thread needs a dispatcher, so this query fails too and leaves isMain
        // as it was.
        System::Exception* again =
            managed::CatchManaged([&isMain] { isMain = MainThreadDispatcher::get_IsMainThread(); });
        EXPECT_NE(again, nullptr);
    });
    EXPECT_EQ(message, MainThreadDispatcher::RequireMainThreadMessage);
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());

    // Made on the main thread, it answers per thread.
    EXPECT_TRUE(MainThreadDispatcher::get_IsMainThread());
    OnWorker([&isMain] { isMain = MainThreadDispatcher::get_IsMainThread(); });
    EXPECT_FALSE(isMain);
}

TEST_F(MainThreadDispatcherTest, DestroyingTheDispatcherDropsItsPendingWork) {
    Journal* journal = &journal_;
    MainThreadDispatcher::Post(Record(journal, "dropped"));
    MorvaEngine::GameObject* first = FindDispatcherObject();
    ASSERT_NE(first, nullptr);
    // The engine's destruction of the game object delivers OnDestroy, which resets the class state.
    MorvaEngine::Object::DestroyImmediate(first);
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());
    EXPECT_EQ(MainThreadDispatcher::GetCurrent(), nullptr);
    EXPECT_EQ(FindDispatcherObject(), nullptr);
    // If the old queue had survived the destruction, "dropped" would run in this frame or the one
    // below and appear in the final expectation.
    RunFrame();
    MainThreadDispatcher::Post(Record(journal, "fresh"));
    MorvaEngine::GameObject* second = FindDispatcherObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"fresh@main"}));
}

// Yielding null resumes in the next frame. The enumerator ends only when it is advanced once more
// after its last step: with a count of 3 it takes four advances, three that log and one that finds
// the loop over.
managed::Enumerator Steps(Journal* journal, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        journal->Add("step" + std::to_string(i));
        co_yield nullptr;
    }
}

// Fails on its second advance, so the coroutine has started properly and is already in the
// engine's hands when the error comes.
managed::Enumerator FailingSteps(Journal* journal) {
    journal->Add("before");
    co_yield nullptr;
    managed::ThrowNew<System::InvalidOperationException>("coroutine failed");
}

managed::Enumerator Waits(Journal* journal, float seconds) {
    journal->Add("waiting");
    auto* wait = managed::New<MorvaEngine::WaitForSeconds>();
    // The wait is built without a constructor argument, so its length is set directly on the field
    // before it is yielded.
    wait->m_Seconds = seconds;
    co_yield wait;
    journal->Add("resumed");
}

// Send starts the inner coroutine at once, so "step0" is logged before the outer one suspends.
// Yielding the returned handle then holds the outer one until the inner one has ended.
managed::Enumerator Outer(Journal* journal) {
    journal->Add("outer");
    co_yield MainThreadDispatcher::Send(Steps(journal, 2).Get());
    journal->Add("outer-done");
}

TEST_F(MainThreadDispatcherTest, PostedCoroutinesRunAsEngineCoroutinesOfTheDispatcher) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    Journal* journal = &journal_;
    // Both coroutines are built and posted on a worker, yet none of their code runs there: a
    // coroutine body starts only when it is advanced on the main thread.
    OnWorker([journal] {
        MainThreadDispatcher::Post(Steps(journal, 3).Get());
        MainThreadDispatcher::Post(FailingSteps(journal).Get());
    });
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();  // started: each runs its first step
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step0", "before"}));
    RunFrame();  // the failure goes to the engine's report and ends only that coroutine
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step1"}));
    // The first of these frames logs "step2"; the other two would expose a step too many or a
    // failed coroutine that kept running.
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step2"}));
    // An error inside a running coroutine does not pass through the dispatcher's exception
    // callback, unlike that of a posted action.
    EXPECT_TRUE(errors_.Take().empty());

    // A wait yielded by a posted coroutine is honoured: 0.25 s after the start at frame times of 0.1 s.
    OnWorker([journal] { MainThreadDispatcher::Post(Waits(journal, 0.25f).Get()); });
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"waiting"}));
    // These two frames lie 0.1 s and 0.2 s after the start, short of 0.25 s. The frame after them,
    // at 0.3 s, is the first past the wait.
    RunFrame();
    RunFrame();
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"resumed"}));

    // A nested coroutine: the outer one waits for the inner one to end.
    MainThreadDispatcher::Send(Outer(journal).Get());
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"outer", "step0"}));
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step1"}));
    // The inner coroutine has logged its last step but not yet ended. Two frames let it finish and
    // the outer one resume.
    RunFrame();
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"outer-done"}));

    // Two steps leave work after the first one, so a handle comes back; a coroutine that ended in
    // its first step would give null.
    EXPECT_NE(MainThreadDispatcher::Send(Steps(journal, 2).Get()), nullptr);  // main thread: first step now
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step0"}));
    EXPECT_EQ(MainThreadDispatcher::Send(static_cast<System::Collections::IEnumerator*>(nullptr)), nullptr);

    // Coroutines end with the dispatcher.
    MainThreadDispatcher::Destroy();
    RunFrame();
    RunFrame();
    EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(MainThreadDispatcherTest, PostingAnAbsentCoroutineFailsOnTheMainThreadThroughTheCallback) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    // No exception may leave this call or the frame below; the error has to arrive at the callback
    // instead.
    MainThreadDispatcher::Post(static_cast<System::Collections::IEnumerator*>(nullptr));
    RunFrame();
    EXPECT_EQ(errors_.Take().size(), 1u);  // the engine's refusal, reported once
}

// Uses the queue directly, without a dispatcher or frames, so each call's effect on the count can
// be seen by itself.
TEST(ActionQueueTest, ProcessVariantsRunOldestFirstAndZeroTimeRunsNothing) {
    Journal journal;
    Journal* j = &journal;
    ActionQueue* queue = managed::New<ActionQueue>();
    queue->Process(nullptr);  // empty: nothing
    // A null action is ignored rather than stored, so the count stays at 0.
    queue->Enqueue(nullptr);
    EXPECT_EQ(queue->get_Count(), 0);
    for (const char* name : {"1", "2", "3"}) {
        std::string text = name;
        queue->Enqueue(managed::NewDelegate<System::Action>([j, text] { j->Add(text); }));
    }
    // A time budget of 0 is spent before the first action, so all three stay queued.
    queue->ProcessWhile(0, nullptr);
    EXPECT_EQ(queue->get_Count(), 3);
    // One call runs just one action, the oldest.
    queue->Process(nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"1"}));
    // The budget is an upper limit: the call returns once the queue is empty, long before 1000 ms
    // have passed.
    queue->ProcessWhile(1000, nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(queue->get_Count(), 0);
}

}  // namespace
}  // namespace Pinwale
