#pragma once
// Load requests become jobs, one per (family, gatherer group). The scheduler runs synchronous jobs
// inside AddJob and asynchronous ones as coroutines of the manager, drops items a queued job is
// already fetching, and hands every batch of new items to the manager.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"

namespace Pellings {

class GathererASync;
class GathererSync;
class ResourceManagerImpl;

// One per load request, shared by all its jobs and items.
class SchedulerJobParams : public System::Object, public ILifeTimed, public IPrioritizable, public ITyped {
    MORVA_CLASS("Pellings", SchedulerJobParams, System::Object)
  public:
    LifeTimeEnum get_LifeTime() override { return lifetime; }
    void set_LifeTime(LifeTimeEnum value) override { lifetime = value; }
    PriorityEnum get_Priority() override { return priority; }
    void set_Priority(PriorityEnum value) override { priority = value; }
    System::Type* get_Type() override { return type; }
    void set_Type(System::Type* value) override { type = value; }

    LoadCallback* Callback = nullptr;
    SetupItemsFunc* onSetupNewItems = nullptr;
    LifeTimeEnum lifetime = LifeTimeEnum::Never;
    PriorityEnum priority = PriorityEnum::Synchronous;
    System::Type* type = nullptr;
};

using JobAction = Pinwale::Action<SchedulerJob*>;
using ItemsAction = Pinwale::Action<ItemList*>;
using AsyncItemList = System::Collections::Generic::List<AsyncItem*>;
using JobList = System::Collections::Generic::List<SchedulerJob*>;
// A scheduler pre-processor: (job, queued asynchronous jobs) -> status.
using JobPreprocessor = Pinwale::Func<SchedulerJob*, JobList*, JobPreprocessStatusEnum>;

class SchedulerJob : public System::Object {
    MORVA_CLASS("Pellings", SchedulerJob, System::Object)
  public:
    virtual PriorityEnum get_Priority() { return priority; }
    virtual void set_Priority(PriorityEnum value) { priority = value; }
    // A coroutine for an asynchronous job, null for a synchronous one.
    virtual System::Collections::IEnumerator* Execute() = 0;
    virtual void Prepare(PathList* paths, SchedulerJobParams* parameters) = 0;
    // The gatherer is done: detach from it, then raise onJobFinished.
    virtual void OnAcquireFinished();
    virtual void SetupGatherer();

    IGatherer* get_Gatherer() { return gatherer; }
    // Once ("JobPoolable already have a gatherer assigned"); attaches the job's callbacks.
    void set_Gatherer(IGatherer* value);

    JobAction* onJobFinished = nullptr;
    ItemsAction* onJobItemsFinished = nullptr;
    IGatherer* gatherer = nullptr;
    PriorityEnum priority = PriorityEnum::Synchronous;

  protected:
    // Makes the items of one delivered path and reports them, then the request's callback.
    void DeliverItems(System::Object* data, System::String* path, SchedulerJobParams* parameters);
};

class JobSynchronous : public SchedulerJob {
    MORVA_CLASS("Pellings", JobSynchronous, SchedulerJob)
  public:
    System::Collections::IEnumerator* Execute() override;
    void Prepare(PathList* paths, SchedulerJobParams* parameters) override;
    void OnAcquireFinished() override;
    void SetupGatherer() override;
    void OnDataAcquired(System::String* path, System::Object* data);

    SchedulerJobParams* get_Parameters() { return parameters; }
    // Once ("JobPoolable parameters were already set").
    void set_Parameters(SchedulerJobParams* value);

    PathList* paths = nullptr;
    SchedulerJobParams* parameters = nullptr;

  private:
    GathererSync* SyncGatherer();
    // Synchronous jobs share the registered gatherer, and a delivery can start another synchronous load (a
    // spawned prefab loading its parts): while that inner job acquires, the gatherer's reports are its own, not
    // those of the job that is still delivering around it. `depth_` is this job's place among the acquires in
    // progress; reports reach the innermost only.
    int32_t depth_ = 0;
    bool acquiring_ = false;
};

class JobAsynchronous : public SchedulerJob {
    MORVA_CLASS("Pellings", JobAsynchronous, SchedulerJob)
  public:
    JobAsynchronous();
    System::Collections::IEnumerator* Execute() override;
    void Prepare(PathList* paths, SchedulerJobParams* parameters) override;
    void OnAcquireFinished() override;
    void SetupGatherer() override;
    void OnDataAcquired(AsyncItem* item, System::Object* data);

    AsyncItemList* AsyncItems = nullptr;
    JobPreprocessStatusEnum PreprocessStatus = JobPreprocessStatusEnum::Clear;

  private:
    GathererASync* AsyncGatherer();
};

class Scheduler : public System::Object {
    MORVA_CLASS("Pellings", Scheduler, System::Object)
  public:
    explicit Scheduler(ResourceManagerImpl* rmi);

    void AddJob(SchedulerJob* job);
    // Drops the job's items that a queued job already fetches, the new callbacks joining the
    // queued job's; true when none is left.
    bool RemoveAsyncDuplicate(JobAsynchronous* job);
    // Every queued job is dropped as if it had finished (its coroutine will not run again).
    void AbandonQueue();
    void Release();

    ItemsAction* onJobItemsFinished = nullptr;
    System::Collections::Generic::List<JobPreprocessor*>* Preprocessors = nullptr;
    JobList* asyncQueue = nullptr;
    ResourceManagerImpl* rmi = nullptr;

  private:
    // The first queued item of each path, in the queue's order: what the duplicate check looks for. Queued jobs
    // never share a path (each new job's duplicates are dropped first), so it changes when a job is queued or
    // finishes, and when a pre-processor merges a job's items into a queued one.
    System::Collections::Generic::Dictionary<System::String*, AsyncItem*>* queuedPaths = nullptr;
    AsyncItem* FindQueued(System::String* path);
    void IndexQueue();
    void IndexItems(JobAsynchronous* job);
    void UnindexItems(SchedulerJob* job);
    void SetupJob(SchedulerJob* job);
    void OnJobItemsFinished(ItemList* items);
    void OnJobFinished(SchedulerJob* job);
    // The job's coroutine, so that every way it ends (its end, an error) dequeues it.
    static managed::Enumerator RunAsyncJob(Scheduler* scheduler, SchedulerJob* job,
                                           System::Collections::IEnumerator* work);
};

// The job the pool and unique families make for a request: asynchronous for that priority, else
// synchronous with the parameters given once; the family's factory goes into the parameters.
SchedulerJob* MakeFamilyJob(SchedulerJobParams* jobParams, SetupItemsFunc* onSetupNewItems);

}  // namespace Pellings
