#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Player/Player.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

// Plain-text record of what ran; shared by the main thread and workers.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(const std::string& e) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(e);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }
};

System::Action* Record(Journal* journal, const char* name) {
    std::string text = name;
    return managed::NewDelegate<System::Action>([journal, text] {
        journal->Add(text + (MainThreadDispatcher::get_IsMainThread() ? "@main" : "@worker"));
    });
}

System::Action* Failing(const char* message) {
    std::string text = message;
    return managed::NewDelegate<System::Action>(
        [text] { managed::ThrowNew<System::InvalidOperationException>("%s", text.c_str()); });
}

// Runs fn on a managed-attached worker thread and waits for it.
template <class F>
void OnWorker(F fn) {
    std::thread worker([&fn] {
        managed::ThreadAttachScope attach;
        fn();
    });
    worker.join();
}

void RunFrame() {
    PlayerLoopFunction hook = GetPlayerLoopCallbacks().MainThreadDispatcherUpdate;
    ASSERT_NE(hook, nullptr);
    hook();
}

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkThreadingClasses();
        MainThreadDispatcher::Destroy();
    }
    void TearDown() override {
        if (MainThreadDispatcher::IsInitialized()) MainThreadDispatcher::set_ExceptionCallback(nullptr);
        MainThreadDispatcher::Destroy();
    }
    // Collects errors handed to the exception callback as text.
    void CaptureErrors() {
        Journal* errors = &errors_;
        MainThreadDispatcher::set_ExceptionCallback(managed::NewDelegate<ExceptionCallback>(
            [errors](System::Exception* e) { errors->Add(e->get_Message()->ToUTF8()); }));
    }
    Journal journal_;
    Journal errors_;
};

TEST_F(MainThreadDispatcherTest, WorkPostedFromWorkersRunsInOrderInTheNextFrameOnTheMainThread) {
    MainThreadDispatcher::Initialize();
    Journal* journal = &journal_;
    for (const char* name : {"A", "B", "C"}) OnWorker([journal, name] { MainThreadDispatcher::Post(Record(journal, name)); });
    EXPECT_TRUE(journal_.Take().empty());  // nothing runs during Post
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"A@main", "B@main", "C@main"}));

    // Work posted by running work waits for the following frame.
    MainThreadDispatcher::Post(managed::NewDelegate<System::Action>(
        [journal] { MainThreadDispatcher::Post(Record(journal, "child")); }));
    RunFrame();
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"child@main"}));
}

TEST_F(MainThreadDispatcherTest, ManyWorkersPostingConcurrentlyLoseNothingAndKeepEachWorkersOrder) {
    MainThreadDispatcher::Initialize();
    Journal* journal = &journal_;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([journal, w, &finished] {
            managed::ThreadAttachScope attach;
            for (int i = 0; i < 200; ++i) {
                std::string name = std::to_string(w) + ":" + std::to_string(i);
                MainThreadDispatcher::Post(managed::NewDelegate<System::Action>([journal, name] { journal->Add(name); }));
            }
            ++finished;
        });
    }
    while (finished < 4) RunFrame();  // frames drain while the workers still post
    for (auto& t : workers) t.join();
    RunFrame();
    std::vector<std::string> ran = journal_.Take();
    ASSERT_EQ(ran.size(), 800u);
    std::vector<int> next(4, 0);
    for (const std::string& e : ran) {
        int w = e[0] - '0';
        EXPECT_EQ(e.substr(2), std::to_string(next[w]++));
    }
}

TEST_F(MainThreadDispatcherTest, SendRunsAtOnceOnTheMainThreadAndPostsFromAWorker) {
    Journal* journal = &journal_;
    MainThreadDispatcher::Send(static_cast<System::Action*>(nullptr));
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());  // an absent action makes nothing
    EXPECT_FALSE(MainThreadDispatcher::SendAndWait(nullptr));
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());

    MainThreadDispatcher::Send(Record(journal, "now"));
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"now@main"}));
    OnWorker([journal] { MainThreadDispatcher::Send(Record(journal, "later")); });
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"later@main"}));
}

TEST_F(MainThreadDispatcherTest, SendAndWaitReturnsAfterItsActionAndReportsFailureAndTimeOut) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    Journal* journal = &journal_;
    std::atomic<int> results{-1};
    std::atomic<bool> done{false};
    std::thread worker([journal, &results, &done] {
        managed::ThreadAttachScope attach;
        bool ok = MainThreadDispatcher::SendAndWait(Record(journal, "waited"), -1);
        journal->Add(ok ? "returned-ok" : "returned-failed");
        bool failed = MainThreadDispatcher::SendAndWait(Failing("boom"), -1);
        results = failed ? 1 : 0;
        done = true;
    });
    // Frames until the worker has had both actions run.
    for (int i = 0; i < 2000 && !done; ++i) {
        RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"waited@main", "returned-ok"}));
    EXPECT_EQ(results.load(), 0);  // a failed action is reported as failed
    EXPECT_EQ(errors_.Take(), (std::vector<std::string>{"boom"}));  // and its error reached the callback once

    // No frame runs: the worker gives up after its time-out instead of blocking for ever.
    bool timedOut = true;
    OnWorker([journal, &timedOut] { timedOut = !MainThreadDispatcher::SendAndWait(Record(journal, "late"), 50); });
    EXPECT_TRUE(timedOut);
    RunFrame();  // the action still runs once the main thread gets to it
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"late@main"}));

    // On the main thread it runs at once, never blocking.
    EXPECT_TRUE(MainThreadDispatcher::SendAndWait(Record(journal, "inline")));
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
    MainThreadDispatcher::set_ExceptionCallback(
        managed::NewDelegate<ExceptionCallback>([counter](System::Exception*) { ++*counter; }));
    std::thread swapper([counter, &stop] {
        managed::ThreadAttachScope attach;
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
    EXPECT_EQ(handled.load(), 200);
}

TEST_F(MainThreadDispatcherTest, AFirstUseFromAnotherThreadMakesNothingAndFailsClearly) {
    std::string message;
    bool isMain = true;
    OnWorker([&message, &isMain] {
        System::Exception* error = managed::CatchManaged([] { MainThreadDispatcher::Post(Failing("never")); });
        message = error ? error->get_Message()->ToUTF8() : "";
        System::Exception* again = managed::CatchManaged([&isMain] { isMain = MainThreadDispatcher::get_IsMainThread(); });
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
    MainThreadDispatcher::Destroy();
    EXPECT_EQ(GetPlayerLoopCallbacks().MainThreadDispatcherUpdate, nullptr);
    MainThreadDispatcher::Post(Record(journal, "fresh"));
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"fresh@main"}));
}

managed::Enumerator Steps(Journal* journal, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        journal->Add("step" + std::to_string(i));
        co_yield nullptr;
    }
}

managed::Enumerator FailingSteps(Journal* journal) {
    journal->Add("before");
    co_yield nullptr;
    managed::ThrowNew<System::InvalidOperationException>("coroutine failed");
}

TEST_F(MainThreadDispatcherTest, PostedCoroutinesStepOncePerFrameAndAFailureEndsOnlyThatOne) {
    MainThreadDispatcher::Initialize();
    CaptureErrors();
    Journal* journal = &journal_;
    OnWorker([journal] {
        MainThreadDispatcher::Post(Steps(journal, 3).Get());
        MainThreadDispatcher::Post(FailingSteps(journal).Get());
    });
    EXPECT_TRUE(journal_.Take().empty());
    RunFrame();  // started: each runs its first step
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step0", "before"}));
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step1"}));
    EXPECT_EQ(errors_.Take(), (std::vector<std::string>{"coroutine failed"}));
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step2"}));

    EXPECT_TRUE(MainThreadDispatcher::Send(Steps(journal, 1).Get()));  // main thread: first step now
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"step0"}));
    EXPECT_FALSE(MainThreadDispatcher::Send(static_cast<System::Collections::IEnumerator*>(nullptr)));
}

TEST(ActionQueueTest, ProcessVariantsRunOldestFirstAndZeroTimeRunsNothing) {
    RegisterFrameworkThreadingClasses();
    Journal journal;
    Journal* j = &journal;
    ActionQueue* queue = managed::New<ActionQueue>();
    queue->Process(nullptr);  // empty: nothing
    queue->Enqueue(nullptr);
    EXPECT_EQ(queue->get_Count(), 0);
    for (const char* name : {"1", "2", "3"}) {
        std::string text = name;
        queue->Enqueue(managed::NewDelegate<System::Action>([j, text] { j->Add(text); }));
    }
    queue->ProcessWhile(0, nullptr);
    EXPECT_EQ(queue->get_Count(), 3);
    queue->Process(nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"1"}));
    queue->ProcessWhile(1000, nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(queue->get_Count(), 0);
}

}  // namespace
}  // namespace Pinwale
