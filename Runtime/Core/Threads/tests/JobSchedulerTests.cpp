/*
 * Checks how a job scheduler reserves groups, runs their jobs and frees them again. The usual
 * cycle is BeginGroup with a job limit, SubmitJob up to that limit, then WaitForGroup, after which
 * results may be read and the group can be handed out again. Jobs here carry small integers inside
 * the data pointer, or point to test state that has to stay alive until the wait returns. Error
 * messages are captured through the console filter, and the worker tests use jobs that block on
 * purpose to control which thread is free.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

namespace {

// Points at the messages of the live LogCapture and is null otherwise. There is one pointer for
// the whole process, so captures must not overlap.
std::vector<std::string>* gErrors = nullptr;
// Formats into a fixed buffer; longer messages are cut to 1023 characters, so searched texts must
// appear early.
int CollectErrors(int, const char* format, va_list args) {
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, args);
    if (gErrors) gErrors->push_back(buffer);
    return 0;
}

class LogCapture {
  public:
    LogCapture() {
        gErrors = &messages;
        SetConsoleFilterCallback(CollectErrors);
    }
    ~LogCapture() {
        // The filter is removed before the pointer is cleared and the messages are destroyed.
        SetConsoleFilterCallback(nullptr);
        gErrors = nullptr;
    }
    bool Saw(const std::string& text) const {
        for (const std::string& message : messages)
            if (message.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> messages;
};

// The pointer is the number itself and is not dereferenced: data 3 gives the result pointer 9.
void* Square(void* data) {
    const intptr_t value = reinterpret_cast<intptr_t>(data);
    return reinterpret_cast<void*>(value * value);
}

void* RecordThread(void* data) {
    *static_cast<pthread_t*>(data) = pthread_self();
    return nullptr;
}

// With no workers there is nobody to hand a job to, so SubmitJob runs it on the calling thread.
// The inputs 2, 3 and 4 give 4, 9 and 16, none of which can be mistaken for an empty result slot.
TEST(JobScheduler, WithoutWorkersJobsRunInlineAndGroupsAreFreed) {
    JobScheduler scheduler(0, 2);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    for (int round = 0; round < 3; ++round) {
        const int group = scheduler.BeginGroup(3);
        ASSERT_EQ(group, 0);  // freed by each wait, so the first group comes back
        void* results[3] = {};
        for (intptr_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(scheduler.SubmitJob(group, Square, reinterpret_cast<void*>(i + 2), &results[i]));
            // Already run when SubmitJob returns.
            EXPECT_EQ(reinterpret_cast<intptr_t>(results[i]), (i + 2) * (i + 2));
        }
        scheduler.WaitForGroup(group);
    }
}

TEST(JobScheduler, GroupCapacityGrowsInStepsOf256AndNeverShrinks) {
    JobScheduler scheduler(1, 4);
    struct Case {
        int maxJobs, capacity;
    };
    // Limits are rounded up to a multiple of 256, so 300 gives 512 and 513 gives 768. The second
    // request for 10 still sees 512 because the wait freed the group and the same one comes back
    // with its storage.
    const Case cases[] = {{10, 256}, {256, 256}, {300, 512}, {10, 512}, {513, 768}};
    for (const Case& c : cases) {
        const int group = scheduler.BeginGroup(c.maxJobs);
        ASSERT_GE(group, 0);
        EXPECT_EQ(scheduler.GetGroupCapacity(group), c.capacity) << c.maxJobs;
        scheduler.WaitForGroup(group);
    }
}

TEST(JobScheduler, RefusesSubmissionsBeyondTheReservationAndBadGroups) {
    for (int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        JobScheduler scheduler(workers, 16);
        LogCapture log;
        const int group = scheduler.BeginGroup(2);
        void* results[3] = {};
        EXPECT_TRUE(scheduler.SubmitJob(group, Square, reinterpret_cast<void*>(3), &results[0]));
        EXPECT_TRUE(scheduler.SubmitJob(group, Square, reinterpret_cast<void*>(4), &results[1]));
        // The reservation was for two jobs; the third is turned away and its result slot stays
        // null.
        EXPECT_FALSE(scheduler.SubmitJob(group, Square, reinterpret_cast<void*>(5), &results[2]));
        EXPECT_TRUE(log.Saw("more jobs submitted than the group was reserved for"));
        // With workers the accepted jobs may still be running, so results are read only after this
        // wait.
        scheduler.WaitForGroup(group);
        EXPECT_EQ(reinterpret_cast<intptr_t>(results[0]), 9);
        EXPECT_EQ(reinterpret_cast<intptr_t>(results[1]), 16);
        EXPECT_EQ(results[2], nullptr);

        if (workers > 0) {
            // Sixteen groups have IDs 0 to 15, so 16 and -1 lie just outside either end.
            EXPECT_FALSE(scheduler.SubmitJob(16, Square, nullptr, nullptr));
            EXPECT_FALSE(scheduler.SubmitJob(-1, Square, nullptr, nullptr));
            EXPECT_TRUE(log.Saw("Invalid job group ID"));
        }
        // Cleared because the same text may already have been logged above and would satisfy the
        // next check by itself.
        log.messages.clear();
        scheduler.WaitForGroup(99);
        EXPECT_TRUE(log.Saw("Invalid job group ID"));
    }
}

TEST(JobScheduler, SeventeenthGroupIsRefused) {
    JobScheduler scheduler(1, 16);
    LogCapture log;
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i) groups.push_back(scheduler.BeginGroup(1));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(groups[i], i);
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    EXPECT_TRUE(log.Saw("JobScheduler: too many job groups"));
    // These groups never received a job; waiting on an empty group still frees it, which the last
    // BeginGroup relies on.
    for (int group : groups) scheduler.WaitForGroup(group);
    EXPECT_GE(scheduler.BeginGroup(1), 0);
}

// A handshake with a job that occupies a worker: the job sets started, the test sets release.
struct Gate {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
};

void* HoldWorker(void* data) {
    Gate* gate = static_cast<Gate*>(data);
    gate->started = true;
    while (!gate->release) Thread::Sleep(0.0005);
    return nullptr;
}

// The only worker is parked in HoldWorker before the second group is filled. Its two jobs can then
// run nowhere but on this thread, inside WaitForGroup, which the recorded thread IDs confirm.
TEST(JobScheduler, WaitingThreadRunsJobsNoWorkerIsFreeFor) {
    JobScheduler scheduler(1, 4);
    Gate gate;
    const int busy = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(busy, HoldWorker, &gate, nullptr));
    while (!gate.started) Thread::Sleep(0.0005);

    const int group = scheduler.BeginGroup(2);
    pthread_t ranOn[2] = {};
    ASSERT_TRUE(scheduler.SubmitJob(group, RecordThread, &ranOn[0], nullptr));
    ASSERT_TRUE(scheduler.SubmitJob(group, RecordThread, &ranOn[1], nullptr));
    scheduler.WaitForGroup(group);
    EXPECT_TRUE(pthread_equal(ranOn[0], pthread_self()));
    EXPECT_TRUE(pthread_equal(ranOn[1], pthread_self()));

    // Must come before the wait, which would otherwise never return. The wait in turn keeps gate
    // alive until the job has stopped reading it.
    gate.release = true;
    scheduler.WaitForGroup(busy);
}

// Jobs that each hold their worker until all of them run at once: a batch no bigger than the
// workers is finished by the workers alone, so every idle worker must be woken for it, whoever
// posts the wake, while the submitting thread keeps out of the group until they all run.
struct Rendezvous {
    // Counts arrivals and is never lowered, so a job that looks late still sees the full number
    // after others have left.
    std::atomic<int> running{0};
    std::atomic<int> sawAll{0};
    int expected = 0;
    std::chrono::steady_clock::time_point deadline;
};

void* MeetTheOthers(void* data) {
    Rendezvous* meeting = static_cast<Rendezvous*>(data);
    meeting->running.fetch_add(1);
    // The deadline turns a missing wake into a failed check instead of a hang: a job that gives up
    // does not add to sawAll.
    while (meeting->running.load() < meeting->expected && std::chrono::steady_clock::now() < meeting->deadline)
        Thread::Sleep(0.0005);
    if (meeting->running.load() >= meeting->expected) meeting->sawAll.fetch_add(1);
    return nullptr;
}

TEST(JobScheduler, EveryIdleWorkerIsWokenForABatchAsLargeAsTheWorkers) {
    struct Case {
        int workers, jobs, rounds;
    };
    // A single job, a batch of every worker, and batches after the workers have just gone idle.
    const Case cases[] = {{1, 1, 3}, {2, 2, 3}, {4, 4, 5}, {8, 8, 5}, {8, 3, 5}, {12, 12, 3}};
    for (const Case& c : cases) {
        JobScheduler scheduler(c.workers, 4);
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.jobs << " jobs, round " << round);
            Rendezvous meeting;
            // These plain fields are set before the first SubmitJob because workers read them
            // without a lock.
            meeting.expected = c.jobs;
            meeting.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            const int group = scheduler.BeginGroup(c.jobs);
            ASSERT_GE(group, 0);
            for (int i = 0; i < c.jobs; ++i) ASSERT_TRUE(scheduler.SubmitJob(group, MeetTheOthers, &meeting, nullptr));
            // WaitForGroup would let this thread run jobs itself and so hide a worker that was
            // never woken.
            while (meeting.running.load() < c.jobs && std::chrono::steady_clock::now() < meeting.deadline)
                Thread::Sleep(0.0005);
            scheduler.WaitForGroup(group);
            EXPECT_EQ(meeting.sawAll.load(), c.jobs);
        }
    }
}

TEST(JobScheduler, ProcessSchedulerHasProcessorsMinusOneWorkers) {
    struct Case {
        int processors, workers;
    };
    // One processor is left for the calling thread, and the count stops at 128: 200 processors
    // would give 199 workers but yield 128.
    const Case cases[] = {{1, 0}, {4, 3}, {200, 128}};
    for (const Case& c : cases) {
        SetProcessorCountOverride(c.processors);
        CreateJobScheduler();
        ASSERT_NE(GetJobScheduler(), nullptr);
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), c.workers) << c.processors;
        EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
        DestroyJobScheduler();
        EXPECT_EQ(GetJobScheduler(), nullptr);
    }
    // The override is global, so it is reset to keep later tests from seeing 200 processors.
    SetProcessorCountOverride(0);
}

void* AddOne(void* data) {
    static_cast<std::atomic<int>*>(data)->fetch_add(1, std::memory_order_relaxed);
    return data;
}

void* Triple(void* data) { return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(data) * 3); }

// Several owners, each reserving, filling and waiting on groups while the workers take jobs
// from all of them; every job runs exactly once and every result lands in its own slot.
TEST(JobScheduler, StressManyOwnersAndGroups) {
    // Four owners hold two groups each, at most 8 of the 16, so BeginGroup has no reason to
    // refuse.
    JobScheduler scheduler(4, 16);
    constexpr int kOwners = 4;
    constexpr int kRounds = 150;
    std::atomic<int> runs{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> owners;
    for (int owner = 0; owner < kOwners; ++owner) {
        owners.emplace_back([&, owner] {
            std::vector<void*> results(600);
            for (int round = 0; round < kRounds; ++round) {
                // Gives 1 to 600 jobs, matching the size of results. Round 10 of owner 1 asks for
                // 1 + 381 = 382, which is past the first capacity step of 256.
                const int jobs = 1 + (round * 37 + owner * 11) % 600;
                const int group = scheduler.BeginGroup(jobs);
                // Two groups at once, as particles hold them.
                const int second = scheduler.BeginGroup(4);
                if (group < 0 || second < 0) {
                    failures++;
                    continue;
                }
                for (int i = 0; i < 4; ++i) scheduler.SubmitJob(second, AddOne, &runs, nullptr);
                for (int i = 0; i < jobs; ++i)
                    scheduler.SubmitJob(group, Triple, reinterpret_cast<void*>(static_cast<intptr_t>(i)), &results[i]);
                // The larger group is waited on first although it was filled last; groups may be
                // finished in any order.
                scheduler.WaitForGroup(group);
                scheduler.WaitForGroup(second);
                for (int i = 0; i < jobs; ++i)
                    if (reinterpret_cast<intptr_t>(results[i]) != 3 * i) failures++;
            }
        });
    }
    for (std::thread& t : owners) t.join();
    EXPECT_EQ(failures.load(), 0);
    // 4 owners x 150 rounds x 4 jobs = 2400 runs; a lost or repeated job changes the sum.
    EXPECT_EQ(runs.load(), kOwners * kRounds * 4);
}

}  // namespace
