#pragma once
// A small fork-join pool. Reserve a group for n jobs, submit at most n jobs, then wait once: the
// waiting thread runs the group's unclaimed jobs itself. Workers take jobs from any group,
// preferring the one they last worked on.

#include <atomic>

typedef void* (*JobFunction)(void* userData);

struct JobGroup;
class Thread;

class JobScheduler {
  public:
    enum { kMaxWorkers = 128, kDefaultGroupCount = 16, kJobCapacityStep = 256 };

    // Worker i runs on processor firstProcessor + i, or any when firstProcessor is negative.
    JobScheduler(int workerCount, int groupCount, int firstProcessor = -1);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // -1 (reported) when every group is in use.
    int BeginGroup(int maxJobs);
    // false (reported) for a bad group or a group already holding maxJobs jobs. Without workers
    // the job runs at once on the calling thread.
    bool SubmitJob(int group, JobFunction function, void* userData, void** resultSlot);
    // Runs unclaimed jobs of the group, then waits for the rest; the group is free afterwards.
    void WaitForGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    // The job slots the group holds at the moment (a multiple of 256).
    int GetGroupCapacity(int group) const;

    struct Job;

  private:
    static void* WorkerEntry(void* data);
    void WorkerLoop();
    bool ClaimJob(JobGroup& group, Job& job);
    bool FetchJob(int& lastGroup, Job& job, int& jobGroup);
    void RunJob(JobGroup& group, const Job& job);
    void WakeIdleWorkers(int count);
    bool IsValidGroup(int group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit;
    struct Impl;
    Impl* m_Impl;  // lock and wake semaphore
    std::atomic<int> m_IdleWorkers;
    std::atomic<int> m_Waking;  // wake signals sent that no worker has yet woken from
    std::atomic<int> m_ActiveGroup;
};

// The process-wide scheduler: processor count minus one workers (at most 128, none on one
// processor) and 16 groups.
void CreateJobScheduler();
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
