// Load requests through the manager's request path: pre-processing, jobs per family and gatherer,
// the scheduler's synchronous and asynchronous runs, duplicates and pre-processors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/core/tests/TestPlugins.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"

namespace resourcestest {
namespace {
using namespace Pellings;

// "path" per call (with ":Type" when a type was given).
LoadCallback* Recorder(Texts* calls) {
    // The delegate holds the bare pointer, so the list must outlive any job that may still call
    // it. A null type leaves just the path, which is why tests that request no type compare with
    // plain "fx/a".
    return managed::NewDelegate<LoadCallback>([calls](System::Type* type, System::String* path) {
        calls->push_back(U(path) + (type != nullptr ? ":" + U(managed::GetType(type)->ToString()) : ""));
    });
}

// Exact matches, for checks where the number of deliveries matters but their order does not.
size_t Count(const Texts& texts, const std::string& text) {
    size_t n = 0;
    for (const std::string& t : texts) n += t == text ? 1 : 0;
    return n;
}

class SchedulerTest : public ResourcesTest {
  protected:
    // The prefabs are added once the manager is up and nothing is requested yet, so a test still
    // has to load each path itself.
    ResourceManagerImpl* AddAndAssemble() {
        ResourceManagerImpl* rmi = AssembleManager();
        for (const char* path : {"fx/a", "fx/b", "fx/c"}) AddPrefab(path);
        return rmi;
    }
};

TEST_F(SchedulerTest, ASynchronousRequestDeliversBeforeItReturnsAndLeavesNothingAttached) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    AddPrefab("fx/b");
    Texts calls;
    // No frame runs between this call and the checks below, so whatever they find was done inside
    // AddLoadRequest. The list names "fx/a" twice to show that repeats collapse within one request
    // as well.
    rmi->AddLoadRequest(Paths({"fx/a", "fx/b", "fx/a"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr,
                        Recorder(&calls));
    EXPECT_EQ(calls, (Texts{"fx/a", "fx/b"})) << "the repeated path is fetched once";
    // A loaded prefab leaves two entries, one under its path and one under "[BC]" plus the path,
    // so two distinct paths give four keys.
    for (const char* path : {"fx/a", "[BC]fx/a", "fx/b", "[BC]fx/b"}) EXPECT_TRUE(rmi->Contains(S(path))) << path;
    EXPECT_EQ(rmi->DB->Get<ObjectDefinition>(S("fx/a"))->get_LifeTime(), LifeTimeEnum::Short);
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    // The list holds interface pointers, hence the step through System::Object before the checked
    // cast. A synchronous job works on the registered gatherer itself, so a handler left on it
    // would also hear the next job's deliveries.
    auto* registered = managed::Cast<GathererLocalSync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[1]));
    EXPECT_EQ(registered->onAcquireFinished, nullptr) << "the job detached from the registered gatherer";
    EXPECT_EQ(registered->onDataAcquired, nullptr);

    // Owned now: the callback runs at once, nothing is fetched, the lifetime follows the request.
    calls.clear();
    // Time passes so that the second request meets an entry that has already been owned for a
    // while.
    Frame(3.0);
    rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Asynchronous, LifeTimeEnum::Long, nullptr, Recorder(&calls));
    // The priority says asynchronous, yet the callback has run before the call returns: with the
    // path owned there is nothing left to wait for, so no job is queued either.
    EXPECT_EQ(calls, (Texts{"fx/a"}));
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    EXPECT_EQ(rmi->DB->Get<ObjectDefinition>(S("fx/a"))->get_LifeTime(), LifeTimeEnum::Long);
}

// A delivery that starts another synchronous load (a spawned prefab loading its parts): each request hears its own
// paths once, and the outer request's later paths still arrive after the inner one has ended.
TEST_F(SchedulerTest, ASynchronousLoadInsideADeliveryHearsOnlyItsOwnPaths) {
    ResourceManagerImpl* rmi = AddAndAssemble();
    Texts outer, inner;
    auto* innerCallback = Recorder(&inner);
    // The inner callback is built beforehand and captured by value. The outer list is captured by
    // reference, which works because the synchronous request ends before this test's locals do.
    auto* outerCallback =
        managed::NewDelegate<LoadCallback>([&, rmi, innerCallback](System::Type*, System::String* path) {
            outer.push_back(U(path));
            // At this point "fx/b" is still to come for the outer request. The inner one runs from
            // start to end inside this callback, on the same registered gatherer, so it must
            // neither take over the outer job's handlers nor remove them when it detaches.
            if (U(path) == "fx/a")
                rmi->AddLoadRequest(Paths({"fx/c"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr,
                                    innerCallback);
        });
    rmi->AddLoadRequest(Paths({"fx/a", "fx/b"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr,
                        outerCallback);
    // An "fx/c" here would mean the outer job heard the inner delivery; a missing "fx/b" would
    // mean the inner job's end had cut the outer one off.
    EXPECT_EQ(outer, (Texts{"fx/a", "fx/b"}));
    EXPECT_EQ(inner, (Texts{"fx/c"}));
    auto* registered = managed::Cast<GathererLocalSync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[1]));
    EXPECT_EQ(registered->onAcquireFinished, nullptr) << "both jobs detached";
    EXPECT_EQ(registered->onDataAcquired, nullptr);
}

TEST_F(SchedulerTest, AsynchronousDuplicatesJoinTheQueuedJob) {
    ResourceManagerImpl* rmi = AssembleManager();
    for (const char* path : {"fx/a", "fx/b", "fx/c"}) AddPrefab(path);
    // Held loads keep the first job in the queue while the next two requests arrive. Joining works
    // just with a job that is still queued, so without this the outcome would depend on timing.
    HoldBackgroundLoads();
    Texts first, second, third;
    rmi->AddLoadRequest(Paths({"fx/a", "fx/b"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr,
                        Recorder(&first));
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    SchedulerJob* queued = (*rmi->scheduler->asyncQueue)[0];
    // Both sides are brought to System::Object so that object identity is compared and not
    // interface pointers. The clone matters because an asynchronous job keeps its handlers
    // attached across frames, while other jobs come and go.
    EXPECT_NE(dynamic_cast<System::Object*>(queued->gatherer), dynamic_cast<System::Object*>((*rmi->gatherers)[0]))
        << "an asynchronous job gets its own clone";
    // Fully queued elsewhere: no job, the callback joins.
    rmi->AddLoadRequest(Paths({"fx/b"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, Recorder(&second));
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    // Partly queued: the rest is fetched by a job of its own.
    rmi->AddLoadRequest(Paths({"fx/a", "fx/c"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr,
                        Recorder(&third));
    // Of "fx/a" and "fx/c" the first is already in job 0, so job 1 carries one item, "fx/c", and
    // the third callback hangs on both jobs.
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 2);
    auto* rest = managed::Cast<JobAsynchronous*>((*rmi->scheduler->asyncQueue)[1]);
    ASSERT_EQ(rest->AsyncItems->Count(), 1);
    EXPECT_EQ(U(rest->AsyncItems->get_Item(0)->get_A()), "fx/c");
    EXPECT_TRUE(first.empty() && second.empty() && third.empty()) << "nothing before the loads finish";

    Frames(3);
    EXPECT_EQ(first, (Texts{"fx/a", "fx/b"}));
    // Joined callbacks run for every path the queued job delivers; callers compare the path.
    EXPECT_EQ(second, (Texts{"fx/a", "fx/b"}));
    // The third callback hears "fx/a" and "fx/b" from the job it joined and "fx/c" from its own.
    // The two jobs may finish in either order, so occurrences are counted instead of comparing the
    // whole list.
    EXPECT_EQ(Count(third, "fx/a"), 1u);
    EXPECT_EQ(Count(third, "fx/b"), 1u);
    EXPECT_EQ(Count(third, "fx/c"), 1u);
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    for (const char* path : {"[BC]fx/a", "[BC]fx/b", "[BC]fx/c"}) EXPECT_TRUE(rmi->Contains(S(path))) << path;
}

// The bundle family's way: a new job's items join the first queued job, which then fetches them.
TEST_F(SchedulerTest, ItemsMergedIntoAQueuedJobAreQueuedDuplicatesUntilThatJobEnds) {
    ResourceManagerImpl* rmi = AssembleManager();
    for (const char* path : {"fx/a", "fx/b"}) AddPrefab(path);
    HoldBackgroundLoads();
    // The empty check comes first because the code below reads entry 0. The first request
    // therefore gets Clear and is queued; the second has its items copied into that job and
    // answers Merged, so its own job is not queued.
    rmi->AddSchedulerPreprocessor(managed::NewDelegate<JobPreprocessor>([](SchedulerJob* job, JobList* queue) {
        if (queue->Count() == 0) return JobPreprocessStatusEnum::Clear;
        auto* incoming = managed::Cast<JobAsynchronous*>(job);
        auto* first = managed::Cast<JobAsynchronous*>((*queue)[0]);
        for (int32_t i = 0; i < incoming->AsyncItems->Count(); ++i) first->AsyncItems->Add((*incoming->AsyncItems)[i]);
        return JobPreprocessStatusEnum::Merged;
    }));
    Texts merged, again;
    rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, nullptr);
    rmi->AddLoadRequest(Paths({"fx/b"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, Recorder(&merged));
    // One job with two items: "fx/a" from the first request and "fx/b" from the merged one.
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    auto* queued = managed::Cast<JobAsynchronous*>((*rmi->scheduler->asyncQueue)[0]);
    ASSERT_EQ(queued->AsyncItems->Count(), 2);

    // Asked for again, the merged path is a duplicate: nothing is merged a second time and the callback joins
    // the merged item's.
    rmi->AddLoadRequest(Paths({"fx/b"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, Recorder(&again));
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    // Had this request reached the pre-processor, it would have appended a third item. Still two
    // means the duplicate was recognised before any job was offered for merging.
    ASSERT_EQ(queued->AsyncItems->Count(), 2);
    AsyncItem* item = queued->AsyncItems->get_Item(1);
    EXPECT_EQ(U(item->get_A()), "fx/b");
    ASSERT_NE(item->get_B()->Callback, nullptr);
    // Calling the item's callback by hand shows that both delegates hang on it without having to
    // finish the load. Both lists are compared before the frames below run, as the real delivery
    // may add to them.
    item->get_B()->Callback->Invoke(nullptr, S("fx/b"));
    EXPECT_EQ(merged, (Texts{"fx/b"}));
    EXPECT_EQ(again, (Texts{"fx/b"}));

    // Once the job that held it has ended, the path is fetched again.
    Frames(3);
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    // The queue is empty again, so the pre-processor answers Clear. A fresh job with one item
    // shows that the ended job's merged path no longer counts as queued.
    rmi->AddLoadRequest(Paths({"fx/b"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, nullptr);
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    EXPECT_EQ(managed::Cast<JobAsynchronous*>((*rmi->scheduler->asyncQueue)[0])->AsyncItems->Count(), 1);
}

TEST_F(SchedulerTest, PreprocessorsKeepTheHighestStatus) {
    // The answers are given by one pre-processor each, in order; the other two fields say whether
    // the job starts and which status its Acquire receives.
    struct Case {
        std::vector<JobPreprocessStatusEnum> answers;
        bool queued;
        JobPreprocessStatusEnum status;
    };
    using S_ = JobPreprocessStatusEnum;
    // The statuses rank Clear, Merged, Wait, and the highest wins wherever it stands in the list.
    // Merged alone keeps the job from starting, but Merged followed by Wait still starts it, with
    // Wait. With no pre-processors the result is Clear.
    const Case cases[] = {
        {{}, true, S_::Clear},
        {{S_::Clear, S_::Merged}, false, S_::Merged},
        {{S_::Wait, S_::Clear}, true, S_::Wait},
        {{S_::Merged, S_::Wait}, true, S_::Wait},
    };
    int n = 0;
    for (const Case& c : cases) {
        ResourceManagerImpl* rmi = AssembleManager();
        int calls = 0;
        for (JobPreprocessStatusEnum answer : c.answers) {
            rmi->AddSchedulerPreprocessor(
                managed::NewDelegate<JobPreprocessor>([answer, &calls](SchedulerJob* job, JobList* queue) {
                    ++calls;
                    EXPECT_NE(job, nullptr);
                    EXPECT_NE(queue, nullptr);
                    return answer;
                }));
        }
        // Each case gets its own path, "rec/0" to "rec/3", so none can be taken for a duplicate of
        // an earlier case's request.
        const std::string path = "rec/" + std::to_string(n++);
        // The recording gatherer must be the sole candidate before the request is made. Its call
        // list is static and would otherwise carry over from the previous case.
        rmi->gatherers->Clear();
        rmi->AddGatherer(managed::New<RecordingGatherer>());
        RecordingGatherer::s_calls.clear();
        rmi->AddLoadRequest(Paths({path.c_str()}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, nullptr);
        // No answer ends the round early: Wait followed by Clear still makes two calls.
        EXPECT_EQ(calls, static_cast<int>(c.answers.size()));
        // The list also holds the bare path from pre-processing, so the "acquire:" entry is what
        // proves a start. For the Merged case this entry has to be absent.
        const bool started = Count(RecordingGatherer::s_calls,
                                   "acquire:" + path + ":" + std::to_string(static_cast<int32_t>(c.status))) == 1;
        EXPECT_EQ(started, c.queued) << path;
        // The recording gatherer finishes in its first step: a started job has already left the queue.
        EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
        // The delegates refer to this pass's counter, which goes out of scope here, so they are
        // dropped before the next case.
        rmi->scheduler->Preprocessors->Clear();
    }
}

TEST_F(SchedulerTest, AFailingCoroutineLeavesTheQueueSoLaterRequestsStartAgain) {
    ResourceManagerImpl* rmi = AssembleManager();
    // With the other gatherers gone, "boom/x" can go nowhere but to the throwing one.
    rmi->gatherers->Clear();
    rmi->AddGatherer(managed::New<ThrowingGatherer>());
    ThrowingGatherer::s_steps = 0;
    Texts calls;
    rmi->AddLoadRequest(Paths({"boom/x"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, Recorder(&calls));
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    // Takes what has been logged up to now, so that the count below covers just the frames in
    // which the coroutine fails.
    TakeEngineLog();
    Frames(2);
    // One step is counted before the yield and one right before the throw, so 2 means the failure
    // was reached and the coroutine was not started over.
    EXPECT_EQ(ThrowingGatherer::s_steps, 2);
    // The throwing gatherer ends without invoking onAcquireFinished, so the job's removal has to
    // come from handling the error. Left in the queue, it would absorb later requests for the same
    // path as duplicates.
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    Texts log = TakeEngineLog();
    size_t reports = 0;
    for (const std::string& line : log) reports += line.find("gatherer failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1u) << "the error is logged once";
    EXPECT_TRUE(calls.empty());

    rmi->AddLoadRequest(Paths({"boom/x"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, nullptr);
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1) << "a new job, not merged into the dead one";
    // The second job fails in the same way; its report is expected and is taken from the log.
    Frames(2);
    TakeEngineLog();
}

TEST_F(SchedulerTest, DeactivatingTheManagerDropsItsStoppedJobs) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    // The load must still be pending when the manager is switched off, otherwise the queue would
    // empty by itself.
    HoldBackgroundLoads();
    rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, nullptr);
    ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    MorvaEngine::GameObject* owner = rmi->get_gameObject();
    // The engine keeps a disabled component's coroutines running, so the job can still finish and
    // has to stay queued.
    rmi->set_enabled(false);
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1) << "disabling stops no coroutine";
    rmi->set_enabled(true);
    // Deactivating the object does stop its coroutines. The job could then not reach its end, so
    // the queue has to let go of it here.
    owner->SetActive(false);
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
    owner->SetActive(true);
    Texts calls;
    // The same path is asked for on purpose: a leftover job would have taken this callback and not
    // delivered.
    rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr, Recorder(&calls));
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 1);
    Frames(2);
    EXPECT_EQ(calls, (Texts{"fx/a"}));
}

TEST_F(SchedulerTest, RequestsNoFamilyOrGathererTakesBuildNoJob) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    Texts calls;
    // Not an engine type: neither family takes it.
    rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Synchronous, LifeTimeEnum::Short,
                        managed::TypeOf<System::String>(), Recorder(&calls));
    // No gatherer takes a pooled-instance path.
    rmi->AddLoadRequest(Paths({"fx/a!00"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr, Recorder(&calls));
    // An empty list has to pass through without a job, a callback or an error.
    rmi->AddLoadRequest(Paths({}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr, Recorder(&calls));
    EXPECT_TRUE(calls.empty());
    // Silence alone could also mean a load whose callback was lost. An empty database shows that
    // nothing was fetched, although "fx/a" does exist as a prefab.
    EXPECT_EQ(rmi->DB->GetAll()->Count(), 0);
}

TEST_F(SchedulerTest, JobMisuseRaisesTheEngineError) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    // The family without an item factory has to be the only one, or another could take the path
    // and build a working job.
    rmi->Famillies->Clear();
    rmi->AddFamilly(managed::New<NoFactoryFamily>());
    // The request is synchronous, so the exception surfaces from AddLoadRequest itself and can be
    // caught around the call.
    System::Exception* noFactory = managed::CatchManaged([&] {
        rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr, nullptr);
    });
    EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException*>(noFactory));
    EXPECT_EQ(Message(noFactory), "SchedulerJobParams.onSetupNewItem wasn't set");
    // The failed job left the registered gatherer: the next synchronous load delivers once, cleanly.
    rmi->Famillies->Clear();
    rmi->AddFamilly(managed::New<FamilyPoolable>());
    Texts calls;
    System::Exception* next = managed::CatchManaged([&] {
        rmi->AddLoadRequest(Paths({"fx/a"}), PriorityEnum::Synchronous, LifeTimeEnum::Short, nullptr, Recorder(&calls));
    });
    // The streamed message is evaluated just when the check fails, so a null exception is not
    // passed to Message on success.
    EXPECT_EQ(next, nullptr) << Message(next);
    EXPECT_EQ(calls, (Texts{"fx/a"}));

    // Gatherer and parameters can each be assigned once. The first assignments go through; the
    // second of each raises, even though the new object is a valid one.
    auto* job = managed::New<JobSynchronous>();
    job->set_Parameters(managed::New<SchedulerJobParams>());
    job->set_Gatherer(managed::New<GathererLocalSync>());
    EXPECT_EQ(Message(managed::CatchManaged([&] { job->set_Gatherer(managed::New<GathererLocalSync>()); })),
              "JobPoolable already have a gatherer assigned");
    EXPECT_EQ(Message(managed::CatchManaged([&] { job->set_Parameters(managed::New<SchedulerJobParams>()); })),
              "JobPoolable parameters were already set");
    auto* gatherer = managed::New<GathererLocalAsync>();
    // An asynchronous gatherer refuses the synchronous priority, and the refused call leaves the
    // old value in place.
    System::Exception* priority = managed::CatchManaged([&] { gatherer->set_Priority(PriorityEnum::Synchronous); });
    EXPECT_TRUE(managed::Is<System::InvalidOperationException*>(priority));
    EXPECT_EQ(gatherer->get_Priority(), PriorityEnum::Asynchronous);
}
}  // namespace
}  // namespace resourcestest
