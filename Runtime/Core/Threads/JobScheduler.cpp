#include "Runtime/Core/Threads/JobScheduler.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Threads/FastLock.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

struct JobScheduler::Job {
    JobFunction function;
    void* userData;
    void** resultSlot;
};

struct JobGroup {
    // -1 free; 1 once reserved; +1 per submitted job not yet finished.
    std::atomic<int> state{-1};
    // Workers whose last job came from this group; changed only under the scheduler lock.
    int users = 0;
    std::atomic<int> nextJob{0};
    std::atomic<int> jobCount{0};
    // Sized to the reservation; the capacity grows in steps of 256 and never shrinks.
    DynamicArray<JobScheduler::Job> jobs;
    Semaphore done;
};

struct JobScheduler::Impl {
    FastLock lock;
    Semaphore wake;
};

namespace {

const char kWorkerName[] = "MorvaWorker";
JobScheduler* gJobScheduler = nullptr;

}  // namespace

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(nullptr),
      m_GroupCount(std::max(groupCount, 0)),
      m_WorkerCount(std::clamp(workerCount, 0, static_cast<int>(kMaxWorkers))),
      m_Workers(nullptr),
      m_Quit(false),
      m_Impl(new Impl),
      m_IdleWorkers(0),
      m_Waking(0),
      m_ActiveGroup(0) {
    m_Groups = new JobGroup[m_GroupCount > 0 ? m_GroupCount : 1];
    if (m_WorkerCount < 1) return;
    m_Workers = new Thread[m_WorkerCount];
    int started = 0;
    for (int i = 0; i < m_WorkerCount; ++i) {
        m_Workers[i].SetName(kWorkerName);
        if (m_Workers[i].Run(WorkerEntry, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i)) ++started;
    }
    if (started == 0) {
        // Not a single worker: fall back to running jobs inline rather than queueing them forever.
        delete[] m_Workers;
        m_Workers = nullptr;
        m_WorkerCount = 0;
    }
}

JobScheduler::~JobScheduler() {
    if (m_WorkerCount > 0) {
        m_Quit.store(true);
        for (int i = 0; i < m_WorkerCount; ++i) {
            m_Waking.fetch_add(1);
            m_Impl->wake.Signal();
        }
        for (int i = 0; i < m_WorkerCount; ++i) m_Workers[i].WaitForExit(true);
        delete[] m_Workers;
    }
    delete[] m_Groups;
    delete m_Impl;
}

int JobScheduler::GetGroupCapacity(int group) const {
    return IsValidGroup(group) ? static_cast<int>(m_Groups[group].jobs.capacity()) : 0;
}

int JobScheduler::BeginGroup(int maxJobs) {
    if (maxJobs < 0) maxJobs = 0;
    FastLock& lock = m_Impl->lock;
    int chosen = -1;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        lock.Lock();
        for (int i = 0; i < m_GroupCount; ++i) {
            JobGroup& group = m_Groups[i];
            if (group.state.load() != -1 || (pass == 0 && group.users != 0)) continue;
            chosen = i;
            break;
        }
        if (chosen < 0) lock.Unlock();
    }
    if (chosen < 0) {
        ErrorString("JobScheduler: too many job groups");
        return -1;
    }
    JobGroup& group = m_Groups[chosen];
    group.state.store(1);
    // A worker that last ran this group may still be looking at its jobs without the lock.
    while (group.users != 0) {
        lock.Unlock();
        lock.Lock();
    }
    group.nextJob.store(0);
    group.jobCount.store(0);
    const int capacity = (maxJobs + kJobCapacityStep - 1) / kJobCapacityStep * kJobCapacityStep;
    group.jobs.reserve(capacity);
    // Without the memory for all of them, the group takes what fits and refuses the rest.
    group.jobs.resize(std::min<size_t>(maxJobs, group.jobs.capacity()));
    lock.Unlock();
    return chosen;
}

bool JobScheduler::SubmitJob(int groupIndex, JobFunction function, void* userData, void** resultSlot) {
    if (m_WorkerCount < 1) {
        if (IsValidGroup(groupIndex)) {
            JobGroup& group = m_Groups[groupIndex];
            if (group.jobCount.load() >= static_cast<int>(group.jobs.size())) {
                ErrorString("JobScheduler: more jobs submitted than the group was reserved for");
                return false;
            }
            group.jobCount.fetch_add(1);
        }
        void* result = function(userData);
        if (resultSlot) *resultSlot = result;
        return true;
    }
    if (!IsValidGroup(groupIndex)) {
        ErrorString("Invalid job group ID");
        return false;
    }
    JobGroup& group = m_Groups[groupIndex];
    const int index = group.jobCount.load();
    // Only the group's owner submits, so the slot count cannot change under us.
    if (index >= static_cast<int>(group.jobs.size())) {
        ErrorString("JobScheduler: more jobs submitted than the group was reserved for");
        return false;
    }
    group.state.fetch_add(1);
    group.jobs[index] = Job{function, userData, resultSlot};
    const int count = group.jobCount.fetch_add(1) + 1;
    // One worker on its way is enough: each worker that claims a job wakes more while jobs are left unclaimed, so
    // the submitting thread makes one wake-up call a group, not one for each idle worker.
    if (m_Waking.load() == 0) WakeIdleWorkers(std::min(1, count - group.nextJob.load()));
    return true;
}

void JobScheduler::WakeIdleWorkers(int count) {
    for (int i = 0; i < count && m_IdleWorkers.load() > 0; ++i) {
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0) {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        m_Waking.fetch_add(1);
        m_Impl->wake.Signal();
    }
}

bool JobScheduler::ClaimJob(JobGroup& group, Job& job) {
    int next = group.nextJob.load();
    while (next < group.jobCount.load()) {
        if (group.nextJob.compare_exchange_weak(next, next + 1)) {
            job = group.jobs[next];
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, const Job& job) {
    void* result = job.function(job.userData);
    // The state decrement below publishes the result to the waiter.
    if (job.resultSlot) *job.resultSlot = result;
    if (group.state.fetch_sub(1) - 1 == 0) group.done.Signal();
}

bool JobScheduler::FetchJob(int& lastGroup, Job& job, int& jobGroup) {
    if (lastGroup != -1 && lastGroup == m_ActiveGroup.load(std::memory_order_relaxed) &&
        ClaimJob(m_Groups[lastGroup], job)) {
        jobGroup = lastGroup;
        return true;
    }
    FastLock::AutoLock guard(m_Impl->lock);
    if (lastGroup != -1) --m_Groups[lastGroup].users;
    int found = -1;
    const int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int visited = 0; visited < m_GroupCount; ++visited) {
        const int candidate = (start + visited) % m_GroupCount;
        if (ClaimJob(m_Groups[candidate], job)) {
            found = candidate;
            break;
        }
    }
    if (found >= 0) {
        ++m_Groups[found].users;
        m_ActiveGroup.store(found, std::memory_order_relaxed);
    }
    lastGroup = found;
    jobGroup = found;
    return found >= 0;
}

void* JobScheduler::WorkerEntry(void* data) {
    static_cast<JobScheduler*>(data)->WorkerLoop();
    return nullptr;
}

void JobScheduler::WorkerLoop() {
    int lastGroup = -1;
    Job job;
    int jobGroup;
    while (!m_Quit.load()) {
        if (FetchJob(lastGroup, job, jobGroup)) {
            // Two more for the jobs nobody has claimed or is on the way to claim: the workers a large group needs
            // are woken in a few steps, each by a worker, and none for a group its first claimers will finish.
            JobGroup& group = m_Groups[jobGroup];
            const int left = group.jobCount.load() - group.nextJob.load() - m_Waking.load();
            if (left > 0) WakeIdleWorkers(std::min(2, left));
            RunJob(group, job);
            continue;
        }
        m_IdleWorkers.fetch_add(1);
        m_Impl->wake.WaitForSignal();
        m_Waking.fetch_sub(1);
    }
}

void JobScheduler::WaitForGroup(int groupIndex) {
    if (!IsValidGroup(groupIndex)) {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupIndex];
    if (group.state.fetch_sub(1) - 1 != 0) {
        m_ActiveGroup.store(groupIndex, std::memory_order_relaxed);
        Job job;
        while (ClaimJob(group, job)) RunJob(group, job);
        group.done.WaitForSignal();
    }
    group.state.fetch_sub(1);
}

void CreateJobScheduler() {
    if (gJobScheduler) return;
    const int workers = std::min(GetProcessorCount() - 1, static_cast<int>(JobScheduler::kMaxWorkers));
    gJobScheduler = new JobScheduler(workers, JobScheduler::kDefaultGroupCount, -1);
}

void DestroyJobScheduler() {
    delete gJobScheduler;
    gJobScheduler = nullptr;
}

JobScheduler* GetJobScheduler() { return gJobScheduler; }
