/*
 * Carries a load from AddJob to its delivered items through a chain of delegates. A job hooks
 * itself to its gatherer when the gatherer is assigned, and SetupJob hooks the scheduler to the
 * job. Each delivery runs the request's item factory, passes the items up through
 * onJobItemsFinished and ends with the request's callback. The finish report undoes the hookups
 * and takes an asynchronous job out of the queue. asyncQueue and queuedPaths describe the same
 * jobs and have to change together. A job needs its gatherer and its paths before AddJob.
 */
#include "game/resources/core/Scheduler.h"

#include "game/resources/core/Gatherers.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Pellings {
namespace {
[[noreturn]] void ThrowSchedulerError(const char* message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

// Compares the text, not the pointers; a null path matches only another null path.
bool SamePath(System::String* a, System::String* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->View() == b->View();
}
}  // namespace

// --- Jobs ----------------------------------------------------------------------------------------

void SchedulerJob::set_Gatherer(IGatherer* value) {
    // Replacing a gatherer would leave this job's callbacks attached to the old one, so a second
    // assignment throws.
    if (gatherer != nullptr) ThrowSchedulerError("JobPoolable already have a gatherer assigned");
    gatherer = value;
    SetupGatherer();
}

// Combines with the handlers already there instead of assigning, because other jobs may be
// attached to the same gatherer.
void SchedulerJob::SetupGatherer() {
    gatherer->set_OnAcquireFinished(
        managed::Combine(gatherer->get_OnAcquireFinished(),
                         managed::NewDelegate<System::Action>(this, &SchedulerJob::OnAcquireFinished)));
}

// Detaches before raising onJobFinished, so a handler that starts another load on this gatherer
// does not reach this job again. The delegate built here is a new object; Remove matches it by
// target and method.
void SchedulerJob::OnAcquireFinished() {
    gatherer->set_OnAcquireFinished(
        managed::Remove(gatherer->get_OnAcquireFinished(),
                        managed::NewDelegate<System::Action>(this, &SchedulerJob::OnAcquireFinished)));
    if (onJobFinished != nullptr) onJobFinished->Invoke(this);
}

// The order matters: the items are made, then reported upwards, and only then does the request's
// callback run, so the callback can count on the items having been handed on. A throw in the
// factory means neither of the later steps happens.
void SchedulerJob::DeliverItems(System::Object* data, System::String* path, SchedulerJobParams* parameters) {
    if (parameters->onSetupNewItems == nullptr) ThrowSchedulerError("SchedulerJobParams.onSetupNewItem wasn't set");
    ItemList* items = parameters->onSetupNewItems->Invoke(data, path, parameters);
    if (onJobItemsFinished != nullptr) onJobItemsFinished->Invoke(items);
    if (parameters->Callback != nullptr) parameters->Callback->Invoke(parameters->type, path);
}

GathererSync* JobSynchronous::SyncGatherer() {
    auto* sync = dynamic_cast<GathererSync*>(gatherer);
    if (sync == nullptr) managed::ThrowNew<System::InvalidCastException>("The job's gatherer is not synchronous.");
    return sync;
}

// Synchronous acquires in progress, nested ones included (the main thread's loads only).
int32_t s_syncAcquires = 0;

// Example: an outer job runs at depth 1 and its delivery starts an inner load, which gets depth 2
// and raises the counter to 2. Until the inner one leaves, the outer job sees 1 != 2 and ignores
// the gatherer's reports; afterwards the counter is 1 again and the outer job listens once more.
System::Collections::IEnumerator* JobSynchronous::Execute() {
    struct Leave {
        JobSynchronous* job;
        ~Leave() {
            job->acquiring_ = false;
            --s_syncAcquires;
        }
    };
    depth_ = ++s_syncAcquires;
    acquiring_ = true;
    // Restores the counter and the flag on every way out of the scope; a count left too high would
    // make an enclosing job ignore its own reports.
    Leave leave{this};
    SyncGatherer()->Acquire(paths, parameters != nullptr ? parameters->type : nullptr);
    return nullptr;
}

// Writes the field directly, so it works after MakeFamilyJob has already used the once-only
// set_Parameters.
void JobSynchronous::Prepare(PathList* jobPaths, SchedulerJobParams* jobParameters) {
    paths = jobPaths;
    parameters = jobParameters;
}

void JobSynchronous::SetupGatherer() {
    SchedulerJob::SetupGatherer();
    GathererSync* sync = SyncGatherer();
    sync->onDataAcquired = managed::Combine(
        sync->onDataAcquired, managed::NewDelegate<PathDataAction>(this, &JobSynchronous::OnDataAcquired));
}

void JobSynchronous::OnAcquireFinished() {
    // Once Execute has left, acquiring_ is false and the depth no longer matters; that lets AddJob
    // call this to detach a job whose acquire failed.
    if (acquiring_ && depth_ != s_syncAcquires) return;  // an inner job's end
    SchedulerJob::OnAcquireFinished();
    GathererSync* sync = SyncGatherer();
    sync->onDataAcquired = managed::Remove(sync->onDataAcquired,
                                           managed::NewDelegate<PathDataAction>(this, &JobSynchronous::OnDataAcquired));
}

void JobSynchronous::OnDataAcquired(System::String* path, System::Object* data) {
    if (acquiring_ && depth_ != s_syncAcquires) return;  // an inner job's data
    DeliverItems(data, path, parameters);
}

void JobSynchronous::set_Parameters(SchedulerJobParams* value) {
    if (parameters != nullptr) ThrowSchedulerError("JobPoolable parameters were already set");
    parameters = value;
}

JobAsynchronous::JobAsynchronous() : AsyncItems(managed::New<AsyncItemList>()) {}

GathererASync* JobAsynchronous::AsyncGatherer() {
    auto* async = dynamic_cast<GathererASync*>(gatherer);
    if (async == nullptr) managed::ThrowNew<System::InvalidCastException>("The job's gatherer is not asynchronous.");
    return async;
}

// Passes PreprocessStatus on at the moment of the call, so AddJob has to store the status first.
System::Collections::IEnumerator* JobAsynchronous::Execute() {
    return AsyncGatherer()->Acquire(AsyncItems, PreprocessStatus);
}

// Adds one item per path, all pointing to the same parameters. Items are appended, so a second
// call extends the list, and a path listed twice gives two items.
void JobAsynchronous::Prepare(PathList* jobPaths, SchedulerJobParams* jobParameters) {
    for (int32_t i = 0; i < jobPaths->Count(); ++i)
        AsyncItems->Add(managed::New<AsyncItem>((*jobPaths)[i], jobParameters));
}

void JobAsynchronous::SetupGatherer() {
    SchedulerJob::SetupGatherer();
    GathererASync* async = AsyncGatherer();
    async->onDataAcquired = managed::Combine(
        async->onDataAcquired, managed::NewDelegate<ItemDataAction>(this, &JobAsynchronous::OnDataAcquired));
}

void JobAsynchronous::OnAcquireFinished() {
    SchedulerJob::OnAcquireFinished();
    GathererASync* async = AsyncGatherer();
    async->onDataAcquired = managed::Remove(
        async->onDataAcquired, managed::NewDelegate<ItemDataAction>(this, &JobAsynchronous::OnDataAcquired));
}

// Path and parameters come from the item, not from the job, because a pre-processor may have moved
// items of another request into this job.
void JobAsynchronous::OnDataAcquired(AsyncItem* item, System::Object* data) {
    DeliverItems(data, item->get_A(), item->get_B());
}

// Priorities other than Asynchronous give a synchronous job. An asynchronous job receives the
// parameters later, in Prepare. The job's own priority, by which AddJob picks the path, is not set
// here.
SchedulerJob* MakeFamilyJob(SchedulerJobParams* jobParams, SetupItemsFunc* onSetupNewItems) {
    SchedulerJob* job;
    if (jobParams->priority == PriorityEnum::Asynchronous) {
        job = managed::New<JobAsynchronous>();
    } else {
        auto* sync = managed::New<JobSynchronous>();
        sync->set_Parameters(jobParams);
        job = sync;
    }
    jobParams->onSetupNewItems = onSetupNewItems;
    return job;
}

// --- Scheduler -----------------------------------------------------------------------------------

Scheduler::Scheduler(ResourceManagerImpl* owner)
    : Preprocessors(managed::New<System::Collections::Generic::List<JobPreprocessor*>>()),
      asyncQueue(managed::New<JobList>()),
      rmi(owner),
      queuedPaths(managed::New<System::Collections::Generic::Dictionary<System::String*, AsyncItem*>>()) {}

void Scheduler::AddJob(SchedulerJob* job) {
    if (job->get_Priority() == PriorityEnum::Synchronous) {
        // Hooked up before Execute, since a synchronous job delivers and finishes inside that
        // call.
        SetupJob(job);
        // A synchronous job runs on the registered gatherer: one that fails must not stay attached
        // to it, or every later synchronous load would deliver into the dead job as well.
        if (System::Exception* error = managed::CatchManaged([job] { job->Execute(); })) {
            job->OnAcquireFinished();
            managed::Throw(error);
        }
        return;
    }
    auto* async = managed::Cast<JobAsynchronous*>(job);
    // When every item is already being fetched the job is neither queued nor started; its
    // callbacks have joined the queued requests.
    if (RemoveAsyncDuplicate(async)) return;
    JobPreprocessStatusEnum status = JobPreprocessStatusEnum::Clear;
    // Each pre-processor is asked, even after one has answered Merged, and the numerically largest
    // answer wins. The order of the enum's values is therefore a ranking.
    for (int32_t i = 0; i < Preprocessors->Count(); ++i) {
        const JobPreprocessStatusEnum answer = (*Preprocessors)[i]->Invoke(job, asyncQueue);
        if (static_cast<int32_t>(answer) > static_cast<int32_t>(status)) status = answer;
    }
    async->PreprocessStatus = status;
    if (status == JobPreprocessStatusEnum::Merged) {
        // The job's items now sit in a queued job the pre-processor chose.
        IndexQueue();
        return;
    }
    // Queued and indexed before the coroutine is started, so that a finish during its very first
    // step would still find the job to remove.
    SetupJob(job);
    asyncQueue->Add(job);
    IndexItems(async);
    rmi->StartCoroutine(RunAsyncJob(this, job, job->Execute()));
}

// Steps the gatherer's enumerator by hand so that an exception is logged and ends only this job.
// After a normal finish OnJobFinished has already run; the second call then changes nothing,
// because the handlers are gone and the queue no longer holds the job.
managed::Enumerator Scheduler::RunAsyncJob(Scheduler* scheduler, SchedulerJob* job,
                                           System::Collections::IEnumerator* work) {
    while (work != nullptr) {
        bool more = false;
        System::Exception* error = managed::CatchManaged([&more, work] { more = work->MoveNext(); });
        if (error != nullptr) {
            MorvaEngine::Debug::LogException(error);
            break;
        }
        if (!more) break;
        co_yield work->get_Current();
    }
    // A job that ended without its gatherer's finish (an error, no coroutine) leaves the queue too.
    scheduler->OnJobFinished(job);
}

// A null path cannot be a dictionary key and is never indexed, so it is looked up by walking the
// queue; other paths take a single lookup.
AsyncItem* Scheduler::FindQueued(System::String* path) {
    if (path != nullptr) {
        AsyncItem* found = nullptr;
        return queuedPaths->TryGetValue(path, &found) ? found : nullptr;
    }
    for (int32_t j = 0; j < asyncQueue->Count(); ++j) {
        auto* other = managed::As<JobAsynchronous*>((*asyncQueue)[j]);
        if (other == nullptr) continue;
        for (int32_t k = 0; k < other->AsyncItems->Count(); ++k) {
            AsyncItem* candidate = (*other->AsyncItems)[k];
            if (SamePath(candidate->get_A(), path)) return candidate;
        }
    }
    return nullptr;
}

// TryAdd keeps the item that is already indexed, so calling this in queue order leaves the first
// item of each path in the index.
void Scheduler::IndexItems(JobAsynchronous* job) {
    for (int32_t k = 0; k < job->AsyncItems->Count(); ++k) {
        AsyncItem* item = (*job->AsyncItems)[k];
        if (item->get_A() != nullptr) queuedPaths->TryAdd(item->get_A(), item);
    }
}

void Scheduler::IndexQueue() {
    // Rebuilt from nothing, because the status does not tell which queued job took the merged
    // items.
    queuedPaths->Clear();
    for (int32_t j = 0; j < asyncQueue->Count(); ++j) {
        if (auto* queued = managed::As<JobAsynchronous*>((*asyncQueue)[j])) IndexItems(queued);
    }
}

void Scheduler::UnindexItems(SchedulerJob* job) {
    auto* async = managed::As<JobAsynchronous*>(job);
    if (async == nullptr) return;
    for (int32_t k = 0; k < async->AsyncItems->Count(); ++k) {
        AsyncItem* item = (*async->AsyncItems)[k];
        AsyncItem* indexed = nullptr;
        // Removes an entry only if it points to this very item; an entry for the same path that
        // belongs to another item stays.
        if (item->get_A() != nullptr && queuedPaths->TryGetValue(item->get_A(), &indexed) && indexed == item)
            queuedPaths->Remove(item->get_A());
    }
}

bool Scheduler::RemoveAsyncDuplicate(JobAsynchronous* job) {
    AsyncItemList* items = job->AsyncItems;
    int32_t i = 0;
    // The index advances only past items that stay, because RemoveAt shifts the rest down. With a,
    // b, c and b already queued, b goes at i = 1, c moves to 1 and is checked next; a and c remain
    // and the result is false. A job that had no items to begin with gives true.
    while (i < items->Count()) {
        AsyncItem* item = (*items)[i];
        AsyncItem* queued = FindQueued(item->get_A());
        if (queued == nullptr) {
            ++i;
            continue;
        }
        if (LoadCallback* callback = item->get_B()->Callback) {
            SchedulerJobParams* target = queued->get_B();
            target->Callback = managed::Combine(target->Callback, callback);
        }
        items->RemoveAt(i);
    }
    return items->Count() == 0;
}

void Scheduler::AbandonQueue() {
    // Walks a copy, because OnJobFinished removes from asyncQueue. On the live list with two jobs,
    // removing the first would move the second to index 0 and the loop would end at i = 1 without
    // it.
    JobList* queued = asyncQueue->GetRange(0, asyncQueue->Count());
    for (int32_t i = 0; i < queued->Count(); ++i) OnJobFinished((*queued)[i]);
}

// A job that ends after this still reaches OnJobFinished, where removal from the empty queue fails
// and the index is left alone. New asynchronous jobs cannot start, as their coroutines run on rmi.
void Scheduler::Release() {
    onJobItemsFinished = nullptr;
    Preprocessors->Clear();
    asyncQueue->Clear();
    queuedPaths->Clear();
    rmi = nullptr;
}

void Scheduler::SetupJob(SchedulerJob* job) {
    job->onJobItemsFinished = managed::Combine(job->onJobItemsFinished,
                                               managed::NewDelegate<ItemsAction>(this, &Scheduler::OnJobItemsFinished));
    job->onJobFinished =
        managed::Combine(job->onJobFinished, managed::NewDelegate<JobAction>(this, &Scheduler::OnJobFinished));
}

void Scheduler::OnJobItemsFinished(ItemList* items) {
    if (onJobItemsFinished != nullptr) onJobItemsFinished->Invoke(items);
}

void Scheduler::OnJobFinished(SchedulerJob* job) {
    job->onJobItemsFinished = managed::Remove(job->onJobItemsFinished,
                                              managed::NewDelegate<ItemsAction>(this, &Scheduler::OnJobItemsFinished));
    job->onJobFinished =
        managed::Remove(job->onJobFinished, managed::NewDelegate<JobAction>(this, &Scheduler::OnJobFinished));
    // The index is touched only when the job really was in the queue, which makes repeated calls
    // harmless.
    if (job->get_Priority() != PriorityEnum::Synchronous && asyncQueue->Remove(job)) UnindexItems(job);
}

// --- Binding --------------------------------------------------------------------------------------

MORVA_BIND(SchedulerJobParams) {
    b.Interface<ILifeTimed>();
    b.Interface<IPrioritizable>();
    b.Interface<ITyped>();
    MORVA_FIELD(Callback);
    MORVA_FIELD(onSetupNewItems);
    MORVA_FIELD(lifetime);
    MORVA_FIELD(priority);
    MORVA_FIELD(type);
    MORVA_PROPERTY(LifeTime);
    MORVA_PROPERTY(Priority);
    MORVA_PROPERTY(Type);
}

MORVA_BIND(SchedulerJob) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(onJobFinished);
    MORVA_FIELD(onJobItemsFinished);
    MORVA_FIELD(priority, managed::FieldAttr::Private);
    MORVA_PROPERTY(Priority, managed::kVirtualMethod);
    // Execute and Prepare are pure virtual here, so they are declared by name and parameter count,
    // 0 and 2, which must follow the C++ signatures.
    b.AbstractMethod("Execute", 0);
    b.AbstractMethod("Prepare", 2);
    MORVA_METHOD(OnAcquireFinished, managed::kVirtualMethod);
    MORVA_METHOD(SetupGatherer, managed::kVirtualMethod);
}

MORVA_BIND(JobSynchronous) {
    MORVA_FIELD(paths);
    MORVA_FIELD(parameters, managed::FieldAttr::Private);
    MORVA_METHOD(Execute, managed::kVirtualMethod);
    MORVA_METHOD(Prepare, managed::kVirtualMethod);
    MORVA_METHOD(OnAcquireFinished, managed::kVirtualMethod);
    MORVA_METHOD(SetupGatherer, managed::kVirtualMethod);
    MORVA_METHOD(OnDataAcquired);
    MORVA_PROPERTY(Parameters);
}

MORVA_BIND(JobAsynchronous) {
    MORVA_FIELD(AsyncItems);
    MORVA_FIELD(PreprocessStatus);
    MORVA_METHOD(Execute, managed::kVirtualMethod);
    MORVA_METHOD(Prepare, managed::kVirtualMethod);
    MORVA_METHOD(OnAcquireFinished, managed::kVirtualMethod);
    MORVA_METHOD(SetupGatherer, managed::kVirtualMethod);
    MORVA_METHOD(OnDataAcquired);
}

MORVA_BIND(Scheduler) {
    MORVA_FIELD(onJobItemsFinished);
    MORVA_FIELD(Preprocessors);
    MORVA_FIELD(asyncQueue, managed::FieldAttr::Private);
    MORVA_FIELD(rmi, managed::FieldAttr::Private);
    MORVA_FIELD(queuedPaths, managed::FieldAttr::Private);
    MORVA_METHOD(AddJob);
    MORVA_METHOD(RemoveAsyncDuplicate);
    MORVA_METHOD(Release);
}

}  // namespace Pellings
