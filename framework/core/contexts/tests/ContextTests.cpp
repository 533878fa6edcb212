/*
 * Tests context ids and equality, then the hand-over from a context queue to its executor. Small
 * context kinds, executors and a log handler record what reaches them, so the tests can compare
 * ids and log lines afterwards. These classes must be registered with the managed runtime before a
 * test creates one, so each test begins with RegisterContextTestClasses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/contexts/Context.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

class Query : public Context {
    MORVA_CLASS("PinwaleContextTests", Query, Context)
  public:
    // Takes the next id from the shared counter, while the constructor below keeps the id it is
    // given and leaves the counter alone.
    Query() = default;
    explicit Query(int32_t id) : Context(id) {}
    void Execute() override {}
};
// A second kind, unrelated to Query except through Context, for comparing equal ids across kinds.
class Purchase : public Context {
    MORVA_CLASS("PinwaleContextTests", Purchase, Context)
  public:
    explicit Purchase(int32_t id) : Context(id) {}
    void Execute() override {}
};

// Takes a context only while none is in progress; can be told to fail.
class OneAtATime : public System::Object, public IContextExecutor<Context> {
    MORVA_CLASS("PinwaleContextTests", OneAtATime, System::Object)
  public:
    bool CanExecute(Context*) override { return !busy; }
    void Execute(Context* context) override {
        // Recorded before the possible throw, so a failed attempt still appears in the list.
        handed.push_back(context->get_Id());
        if (failExecute) managed::ThrowNew<System::InvalidOperationException>("back end refused");
    }
    bool busy = false;
    bool failExecute = false;
    std::vector<int32_t> handed;
};

// A back end for queries only: the queue hands it queries, typed.
class QueryDesk : public System::Object, public IContextExecutor<Query> {
    MORVA_CLASS("PinwaleContextTests", QueryDesk, System::Object)
  public:
    bool CanExecute(Query*) override { return true; }
    void Execute(Query* query) override { handed.push_back(query->get_Id()); }
    std::vector<int32_t> handed;
};

// Keeps each message as plain UTF-8 text, so the test can search the lines without holding the
// reports.
class DebugLines : public ILoggerHandler {
    MORVA_CLASS("PinwaleContextTests", DebugLines, System::Object)
  public:
    void HandleLog(LoggerReport* report) override { lines.push_back(report->get_Message()->ToUTF8()); }
    std::vector<std::string> lines;
};

MORVA_BIND(Query) {}

MORVA_BIND(Purchase) {}

MORVA_BIND(OneAtATime) {}

MORVA_BIND(QueryDesk) {}

// The interface has to be declared in the binding, since the class declaration names only
// System::Object as its managed base.
MORVA_BIND(DebugLines) { b.Interface<ILoggerHandler>(); }

void RegisterContextTestClasses() {
    static std::once_flag once;
    // Every test calls this, in whatever order they run, but the registration itself happens once
    // per process.
    std::call_once(once, [] {
        managed::Image* image = managed::GetGameImage();
        managed::ClassList<Query, Purchase, OneAtATime, QueryDesk, DebugLines>::Register(image);
    });
}

TEST(ContextTest, IdsAreConsecutiveAndUniqueAcrossThreads) {
    RegisterContextTestClasses();
    Query* a = managed::New<Query>();
    Query* b = managed::New<Query>();
    // Holds only while no other thread is making contexts, so it is checked before the threads
    // start.
    EXPECT_EQ(b->get_Id(), a->get_Id() + 1);

    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ids] {
            managed::ThreadAttachScope attach;
            // Each thread appends to its own vector, so the only state they contend for is the id
            // counter.
            for (int i = 0; i < kEach; ++i) ids[t].push_back(managed::New<Query>()->get_Id());
        });
    }
    for (auto& t : threads) t.join();
    std::set<int32_t> all;
    for (auto& v : ids) all.insert(v.begin(), v.end());
    // A set drops duplicates, so one id given out twice would bring the size below 4 * 500 = 2000.
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    // The counter moved by exactly 2000 from b's id, so no id was skipped either.
    EXPECT_EQ(Context::LastSerial(), b->get_Id() + kThreads * kEach);
}

TEST(ContextTest, EqualityIsByIdWhateverTheKind) {
    RegisterContextTestClasses();
    Query* query = managed::New<Query>(42);
    EXPECT_TRUE(query->Equals(managed::New<Purchase>(42)));
    EXPECT_FALSE(query->Equals(managed::New<Purchase>(43)));
    EXPECT_FALSE(query->Equals(nullptr));
    // A string reading "42" is not a Context, so it is unequal before any id is compared.
    EXPECT_FALSE(query->Equals(System::String::New("42")));
    EXPECT_EQ(query->GetHashCode(), 42);
}

TEST(ContextQueueTest, HandsOverOneContextPerCallInOrderWhenTheExecutorIsFree) {
    RegisterContextTestClasses();
    // Handlers and level are shared by the whole process, so they are reset here and again at the
    // end, which also drops this test's handler.
    Logger::ResetForTests();
    DebugLines* lines = managed::New<DebugLines>();
    Logger::AddHandler(lines);
    // The queue logs its hand-over at Debug level, so the level has to let those lines through.
    Logger::SetLogLevel(LogLevel::Debug);
    OneAtATime* executor = managed::New<OneAtATime>();
    ContextQueue<Context>* queue = managed::New<ContextQueue<Context>>(executor);
    queue->ProcessQueue();  // empty: the executor is not asked
    Query* a = managed::New<Query>(7);
    Query* b = managed::New<Query>(8);
    queue->Enqueue(a);
    queue->Enqueue(b);
    // A refusal leaves the queue as it was: nothing is handed over and both contexts still wait.
    executor->busy = true;
    queue->ProcessQueue();
    EXPECT_TRUE(executor->handed.empty());
    EXPECT_EQ(queue->get_Count(), 2);
    executor->busy = false;
    // Context 7 is removed from the queue before Execute throws, so it is not retried.
    executor->failExecute = true;
    EXPECT_NE(managed::CatchManaged([queue] { queue->ProcessQueue(); }), nullptr);  // passes to the caller
    executor->failExecute = false;
    queue->ProcessQueue();  // A was removed despite failing; B is next
    // The 7 comes from the failed call and the 8 from the next one; a retry would have given 7
    // twice.
    EXPECT_EQ(executor->handed, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(queue->get_Count(), 0);
    // The line is logged before Execute runs, so it is there for 7 even though that call failed.
    EXPECT_NE(std::find(lines->lines.begin(), lines->lines.end(), "Execute context: 7"), lines->lines.end());
    Logger::ResetForTests();
}

TEST(ContextQueueTest, AQueueOfOneKindHandsItsExecutorThatKindAndAMissingExecutorFailsClearly) {
    RegisterContextTestClasses();
    QueryDesk* desk = managed::New<QueryDesk>();
    ContextQueue<Query>* queue = managed::New<ContextQueue<Query>>(desk);
    // The closed generic class carries the element type at run time too, not just in the C++
    // template.
    EXPECT_EQ(managed::GetObjectClass(queue)->GetGenericArguments().at(0), managed::ClassOf<Query>());
    // No local variable holds this context, so during the collection below it is reachable through
    // the queue's list.
    queue->Enqueue(managed::New<Query>(5));
    managed::Collect();  // the queue keeps its executor and contexts alive
    queue->ProcessQueue();
    EXPECT_EQ(desk->handed, (std::vector<int32_t>{5}));

    ContextQueue<Query>* orphan = managed::New<ContextQueue<Query>>(nullptr);
    // The count is tested before the executor, so a missing executor matters only once something
    // is queued.
    orphan->ProcessQueue();  // empty: nothing to hand over, nothing fails
    orphan->Enqueue(managed::New<Query>(6));
    System::Exception* error = managed::CatchManaged([orphan] { orphan->ProcessQueue(); });
    ASSERT_NE(error, nullptr);
    // The exception is thrown before RemoveAt is reached, unlike a failing Execute, which loses
    // its context.
    EXPECT_EQ(orphan->get_Count(), 1);  // the context stays queued
}

}  // namespace
}  // namespace Pinwale
