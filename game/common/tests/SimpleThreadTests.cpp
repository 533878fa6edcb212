// Thread-pool work handed back to the main thread: delivery order, items without work or completion,
// failing work, a failing completion (run once, the rest next frame) and the component's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/common/SimpleThread.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace commontest {
namespace {
using gametest::U;
using Vantor::Common::SimpleThread;
using Lines = std::vector<std::string>;

class SimpleThreadTest : public gametest::GameWorldTest {
  protected:
    // A completion that notes its name and the thread it ran on.
    System::Action* Note(const char* name) {
        Lines* log = &log_;
        std::vector<std::thread::id>* threads = &threads_;
        std::string text = name;
        return managed::NewDelegate<System::Action>([log, threads, text] {
            log->push_back(text);
            threads->push_back(std::this_thread::get_id());
        });
    }
    // Work that sets its flag (after waiting for the gate, when given).
    static System::Action* Work(std::atomic<bool>* done, std::atomic<bool>* gate = nullptr) {
        return managed::NewDelegate<System::Action>([done, gate] {
            while (gate != nullptr && !gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done->store(true);
        });
    }
    static void WaitFor(const std::atomic<bool>& flag) {
        while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool DeliveredAll() { return SimpleThread::get_Instance()->get_PendingCount() == 0; }

    Lines log_;
    std::vector<std::thread::id> threads_;
};

TEST_F(SimpleThreadTest, FinishedItemsAreDeliveredInQueueOrderWithoutWaitingForSlowerOnes) {
    std::atomic<bool> gate{false}, slowDone{false}, firstDone{false}, secondDone{false};
    SimpleThread::Call(Work(&slowDone, &gate), Note("slow"));
    SimpleThread::Call(Work(&firstDone), Note("first"));
    SimpleThread::Call(Work(&secondDone), Note("second"));
    EXPECT_TRUE(log_.empty());  // nothing inside Call
    WaitFor(firstDone);
    WaitFor(secondDone);
    Frame();
    EXPECT_EQ(log_, (Lines{"first", "second"}));
    Frames(3);
    EXPECT_EQ(log_.size(), 2u);  // the slow one is still working
    gate = true;
    ASSERT_TRUE(FramesUntil([&] { return log_.size() == 3; }));
    EXPECT_EQ(log_, (Lines{"first", "second", "slow"}));
    for (std::thread::id id : threads_) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(DeliveredAll());
}

TEST_F(SimpleThreadTest, ItemsWithoutWorkOrWithoutCompletionAndFailingWork) {
    std::atomic<bool> ran{false};
    SimpleThread::Call(nullptr, Note("no work"));
    SimpleThread::Call(Work(&ran), nullptr);
    SimpleThread::Call(managed::NewDelegate<System::Action>(
                           [] { managed::ThrowNew<System::InvalidOperationException>("work failed"); }),
                       Note("after failure"));
    ASSERT_TRUE(FramesUntil([&] { return DeliveredAll(); }));
    EXPECT_TRUE(ran.load());
    // The pool's threads finish the items in any order and a frame delivers those finished by then, so a loaded
    // machine can deliver the failed item before the one without work: only which completions ran is fixed here
    // (the order of items finished by one frame is the test above's).
    std::sort(log_.begin(), log_.end());
    EXPECT_EQ(log_, (Lines{"after failure", "no work"}));  // the completion runs though the work failed
    EXPECT_TRUE(TakeLoggerLines("Error").empty());         // the game's debug log writes nothing
}

TEST_F(SimpleThreadTest, AThrowingCompletionRunsOnceAndTheItemsAfterItComeNextFrame) {
    std::atomic<bool> firstDone{false}, secondDone{false};
    Lines* log = &log_;
    SimpleThread::Call(Work(&firstDone), managed::NewDelegate<System::Action>([log] {
                           log->push_back("throwing");
                           managed::ThrowNew<System::InvalidOperationException>("completion failed");
                       }));
    SimpleThread::Call(Work(&secondDone), Note("behind"));
    WaitFor(firstDone);
    WaitFor(secondDone);
    TakeEngineLog();
    Frame();
    EXPECT_EQ(log_, (Lines{"throwing"}));
    size_t reported = 0;
    for (const std::string& line : TakeEngineLog()) reported += line.find("completion failed") != std::string::npos;
    EXPECT_EQ(reported, 1u);  // reported by the engine as any Update exception
    Frame();
    EXPECT_EQ(log_, (Lines{"throwing", "behind"}));
    Frames(3);
    EXPECT_EQ(log_, (Lines{"throwing", "behind"}));  // neither runs again
}

TEST_F(SimpleThreadTest, ACompletionMayQueueMoreWork) {
    Lines* log = &log_;
    SimpleThread::Call(nullptr, managed::NewDelegate<System::Action>([log] {
                           log->push_back("outer");
                           SimpleThread::Call(nullptr,
                                              managed::NewDelegate<System::Action>([log] { log->push_back("inner"); }));
                       }));
    ASSERT_TRUE(FramesUntil([&] { return log_.size() == 2; }));
    EXPECT_EQ(log_, (Lines{"outer", "inner"}));
}

TEST_F(SimpleThreadTest, TheFirstCallMakesTheComponentWhichOutlivesLevelLoads) {
    EXPECT_EQ(MorvaEngine::GameObject::Find(gametest::S("Vantor.Common.SimpleThread")), nullptr);
    std::atomic<bool> gate{false}, done{false};
    SimpleThread::Call(Work(&done, &gate), Note("across"));
    MorvaEngine::GameObject* holder = MorvaEngine::GameObject::Find(gametest::S("Vantor.Common.SimpleThread"));
    ASSERT_NE(holder, nullptr);
    LoadEmptyLevel();
    EXPECT_TRUE(managed::IsAlive(holder));
    gate = true;
    ASSERT_TRUE(FramesUntil([&] { return log_.size() == 1; }));  // queued before the load, delivered after
    EXPECT_EQ(SimpleThread::get_Instance()->get_gameObject(), holder);
}

}  // namespace
}  // namespace commontest
