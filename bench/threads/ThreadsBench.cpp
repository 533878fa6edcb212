/*
 * Times two kinds of hand-over between threads against plainer ways to do the same work. Groups of
 * empty jobs go through JobScheduler and through a pool with one mutex, with equal worker counts,
 * so what is measured is submitting, waking and waiting. Then 64 MiB of small commands pass from a
 * writer thread to the benchmark thread through a CommandStreamBuffer, while the baseline copies
 * the same bytes through a plain ring on one thread.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

namespace {

void* EmptyJob(void* data) { return data; }

// Leaves a processor for the thread that submits and waits: 8 give 7 workers, and 1 still gives 1,
// since a pool without workers would never finish a group.
int WorkerCount() { return std::clamp(GetProcessorCount() - 1, 1, 128); }

// The obvious baseline: workers take jobs from one locked queue; the owner sleeps on a condition
// variable until its group's counter reaches zero.
class ConditionVariablePool {
  public:
    explicit ConditionVariablePool(int workers) {
        for (int i = 0; i < workers; ++i) m_Threads.emplace_back([this] { Work(); });
    }
    ~ConditionVariablePool() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Set under the lock, so a worker about to sleep can't miss both the flag and the
            // notify and leave join waiting forever.
            m_Quit = true;
        }
        m_WorkAvailable.notify_all();
        for (std::thread& t : m_Threads) t.join();
    }
    // Queued items point at the caller's group, so it must live until Wait returns. The pool's
    // mutex guards pending.
    struct Group {
        int pending = 0;
        std::condition_variable done;
    };
    void Submit(Group& group, JobFunction function, void* data) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Counted in the same locked step that queues the job, so no worker can decrement
            // first.
            ++group.pending;
            m_Queue.push_back(Item{&group, function, data});
        }
        m_WorkAvailable.notify_one();
    }
    // Call it after the last Submit: pending can touch zero midway when workers outrun the
    // submitter.
    void Wait(Group& group) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        group.done.wait(lock, [&] { return group.pending == 0; });
    }

  private:
    struct Item {
        Group* group;
        JobFunction function;
        void* data;
    };
    void Work() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            m_WorkAvailable.wait(lock, [&] { return m_Quit || !m_Queue.empty(); });
            // Quit comes before the queue, so jobs still queued at destruction are dropped.
            if (m_Quit) return;
            Item item = m_Queue.front();
            m_Queue.pop_front();
            lock.unlock();
            item.function(item.data);
            lock.lock();
            // Notified under the lock: the waiter needs the mutex to leave Wait, so it can't
            // destroy the group during notify_all.
            if (--item.group->pending == 0) item.group->done.notify_all();
        }
    }
    std::mutex m_Mutex;
    std::condition_variable m_WorkAvailable;
    std::deque<Item> m_Queue;
    std::vector<std::thread> m_Threads;
    bool m_Quit = false;
};

void BM_JobGroup_Scheduler(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    JobScheduler scheduler(WorkerCount(), 16);
    for (auto _ : state) {
        const int group = scheduler.BeginGroup(jobs);
        for (int i = 0; i < jobs; ++i) scheduler.SubmitJob(group, EmptyJob, nullptr, nullptr);
        scheduler.WaitForGroup(group);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_JobGroup_Scheduler)->Arg(1)->Arg(16)->Arg(256)->Arg(1024)->UseRealTime();

void BM_JobGroup_ConditionVariablePool(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    ConditionVariablePool pool(WorkerCount());
    for (auto _ : state) {
        ConditionVariablePool::Group group;
        for (int i = 0; i < jobs; ++i) pool.Submit(group, EmptyJob, nullptr);
        pool.Wait(group);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_JobGroup_ConditionVariablePool)->Arg(1)->Arg(16)->Arg(256)->Arg(1024)->UseRealTime();

constexpr uint32_t kRingSize = 8 * 1024 * 1024;
constexpr uint32_t kTotalBytes = 64 * 1024 * 1024;

// One writer thread records fixed-size commands (opcode and payload) while this thread replays them.
void BM_CommandStream_Threaded(benchmark::State& state) {
    const uint32_t payload = static_cast<uint32_t>(state.range(0));
    // The opcode adds 4 bytes: a payload of 60 gives 1,048,576 commands of 64 bytes, and 1020
    // gives 65,536 of 1,024.
    const uint32_t commands = kTotalBytes / (payload + 4);
    std::vector<uint8_t> source(payload, 0x5A);
    std::vector<uint8_t> sink(payload);
    for (auto _ : state) {
        CommandStreamBuffer stream;
        stream.Create(CommandStreamBuffer::kModeThreaded, kRingSize);
        std::thread writer([&] {
            for (uint32_t i = 0; i < commands; ++i) {
                stream.WriteValueType<uint32_t>(i);
                memcpy(stream.GetWriteDataPointer(payload, 4), source.data(), payload);
                stream.SubmitWriteData();
            }
        });
        uint32_t check = 0;
        for (uint32_t i = 0; i < commands; ++i) {
            // Reads must mirror the writer's order and sizes, opcode first and then payload.
            check += stream.ReadValueType<uint32_t>();
            memcpy(sink.data(), stream.GetReadDataPointer(payload, 4), payload);
            stream.ReleaseReadData();
        }
        // The writer holds the stream by reference, so it must end before the stream goes out of
        // scope.
        writer.join();
        benchmark::DoNotOptimize(check);
        benchmark::DoNotOptimize(sink.data());
    }
    // The cast comes first to keep the product in 64 bits; 64 iterations already make 4 GiB.
    state.SetBytesProcessed(int64_t(state.iterations()) * commands * (payload + 4));
}
BENCHMARK(BM_CommandStream_Threaded)->Arg(60)->Arg(1020)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same bytes copied in and out of a ring by one thread, no hand-over.
void BM_CommandStream_MemcpyBaseline(benchmark::State& state) {
    const uint32_t payload = static_cast<uint32_t>(state.range(0));
    const uint32_t commands = kTotalBytes / (payload + 4);
    std::vector<uint8_t> ring(kRingSize);
    std::vector<uint8_t> source(payload, 0x5A);
    std::vector<uint8_t> sink(payload);
    for (auto _ : state) {
        uint32_t position = 0;
        uint32_t check = 0;
        for (uint32_t i = 0; i < commands; ++i) {
            // A command is never split across the end. With 64-byte commands, 131,072 fill the
            // ring exactly before position returns to 0.
            if (position + payload + 4 > kRingSize) position = 0;
            memcpy(&ring[position], &i, 4);
            memcpy(&ring[position + 4], source.data(), payload);
            uint32_t opcode;
            memcpy(&opcode, &ring[position], 4);
            check += opcode;
            memcpy(sink.data(), &ring[position + 4], payload);
            position += payload + 4;
        }
        benchmark::DoNotOptimize(check);
        benchmark::DoNotOptimize(sink.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * commands * (payload + 4));
}
BENCHMARK(BM_CommandStream_MemcpyBaseline)->Arg(60)->Arg(1020)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
