// The heap census names what holds an object: a static through its fields, an idle attached thread's stack or the
// registers the collector saved when it stopped the thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/managed/Array.h"
#include "platform/managed/HeapCensus.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;

namespace {
StaticRoot<Tests::Node> s_censusRoot{StaticImage::Other};

// The chain is made in a frame of its own, so the test's frame keeps no copy of the string's address.
__attribute__((noinline)) System::String* HangNameUnderTheStatic() {
    s_censusRoot = New<Tests::Node>(1);
    s_censusRoot->next = New<Tests::Node>(2);
    s_censusRoot->next->name = System::String::New("held by the census static");
    return s_censusRoot->next->name;
}

// Waits until the thread sleeps in the kernel: until its wait has begun the census reads its stack whole, as a running
// thread's, and the collector's signal frame lies elsewhere.
void WaitUntilAsleep(const std::atomic<pid_t>& tid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (const pid_t t = tid.load(); t != 0) {
            std::ifstream in("/proc/self/task/" + std::to_string(t) + "/syscall");
            std::string state;
            if (in >> state && state != "running") return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

class HeapCensus : public testing::Test {
  protected:
    void SetUp() override { Tests::RegisterTestClasses(); }
    void TearDown() override { s_censusRoot = nullptr; }
};

TEST_F(HeapCensus, AStaticsObjectIsHeldThroughItsFields) {
    const std::string chain = DescribeHolderChain(HangNameUnderTheStatic());
    EXPECT_EQ(chain.rfind("static ", 0), 0u) << chain;
    EXPECT_NE(chain.find(" -> Tests.Node.next -> Tests.Node.name -> System.String"), std::string::npos) << chain;

    HeapCensusOptions options;
    options.traced = {"Tests.Node"};
    const std::string census = TakeHeapCensus(options);
    EXPECT_NE(census.find("class "), std::string::npos) << census;
    EXPECT_NE(census.find("holders of Tests.Node:"), std::string::npos) << census;
    EXPECT_NE(census.find(" -> Tests.Node.next -> Tests.Node\n"), std::string::npos) << census;
}

// An idle pool thread's stack may keep what it last worked on: the census says which thread.
TEST_F(HeapCensus, AnObjectOnlyAnIdleThreadsStackNamesIsHeldByThatThread) {
    std::mutex mutex;
    std::condition_variable wake;
    bool holding = false, done = false;
    std::atomic<pid_t> tid{0};
    std::thread idle([&] {
        pthread_setname_np(pthread_self(), "census idle");
        tid = pid_t(syscall(SYS_gettid));
        ThreadAttachScope attach;
        // An array of a kind nothing else in the suite makes, so the census can pick it out with no address of it
        // anywhere but this stack.
        Array<int16_t>* volatile held = Array<int16_t>::New(4321);
        std::unique_lock<std::mutex> lock(mutex);
        holding = true;
        wake.notify_all();
        wake.wait(lock, [&] { return done; });
        EXPECT_EQ(held->Length(), 4321);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return holding; });
    }
    WaitUntilAsleep(tid);
    HeapCensusOptions options;
    options.traced = {"System.Int16[]"};
    const std::string census = TakeHeapCensus(options);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        wake.notify_all();
    }
    idle.join();
    EXPECT_NE(census.find("holders of System.Int16[]: 1 chains\n"), std::string::npos) << census;
    EXPECT_NE(census.find(" stack of census idle -> System.Int16[] e.g. length 4321\n"), std::string::npos) << census;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CENSUS_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CENSUS_UNDER_ADDRESS_SANITIZER
#define CENSUS_UNDER_ADDRESS_SANITIZER 0
#endif

#if defined(__x86_64__)
namespace {
// Makes the array and leaves its address in xmm15 (a vector register the thread's wait does not write); the caller then
// zeroes the stack the making used, so no word of the stack names it.
__attribute__((noinline)) void MakeAnArrayOnlyARegisterNames() {
    Array<uint32_t>* made = Array<uint32_t>::New(2468);
    asm volatile("movq %0, %%xmm15" : : "r"(made) : "xmm15");
}
}  // namespace

// The collector stops a waiting thread by a signal whose frame, below the thread's stack pointer, holds its registers
// and is scanned with its stack: what only a register names stays, and the census says which thread's registers.
TEST_F(HeapCensus, AnObjectOnlyAWaitingThreadsRegisterNamesIsHeldBelowItsStackPointer) {
    std::mutex mutex;
    std::condition_variable wake;
    bool holding = false, done = false;
    std::atomic<pid_t> tid{0};
    std::thread waiting([&] {
        pthread_setname_np(pthread_self(), "census regs");
        tid = pid_t(syscall(SYS_gettid));
        ThreadAttachScope attach;
        MakeAnArrayOnlyARegisterNames();
        ClearStackBelowCaller();
        std::unique_lock<std::mutex> lock(mutex);
        holding = true;
        wake.notify_all();
        wake.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return holding; });
    }
    WaitUntilAsleep(tid);
    HeapCensusOptions options;
    options.traced = {"System.UInt32[]"};
    const std::string census = TakeHeapCensus(options);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        wake.notify_all();
    }
    waiting.join();
#if defined(__SANITIZE_ADDRESS__) || CENSUS_UNDER_ADDRESS_SANITIZER
    // The sanitizer's build leaves other copies of the address where the census's earlier roots reach them (another
    // thread's stack named it first in some runs): the array is still reached, never counted untraced.
    EXPECT_NE(census.find("holders of System.UInt32[]: 1 chains\n"), std::string::npos) << census;
    EXPECT_EQ(census.find(" untraced -> System.UInt32[]"), std::string::npos) << census;
#else
    EXPECT_NE(census.find(" stack of census regs, below its stack pointer -> System.UInt32[] e.g. length 2468\n"),
              std::string::npos)
        << census;
#endif
}
#endif
