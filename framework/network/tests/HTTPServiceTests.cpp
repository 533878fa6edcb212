// The HTTP service over recording workers: routing by request type, the queue passes, cancelling,
// an empty pool and the service's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/network/Config.h"
#include "framework/network/HTTPService.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace networktest {
namespace {

using N::HTTPMethod;
using N::HTTPRequestType;

// Runs each case against recording workers, so no connection is opened. The service and its pools
// are made by the first get_Instance after SetUp, directly or through Send. A case that wants
// other pool sizes must therefore set them in Config before it touches the service.
class HTTPServiceTest : public ::testing::Test {
  protected:
    // The worker types go in after the frame that ends the old service and before a case can
    // create the new one. The journal is cleared last, because the workers of a service that ends
    // write disconnect lines into it.
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);  // the previous service ends with a frame
        N::HTTPService::SetWorkerTypesForTests(managed::TypeOf<RecordingWWWWorker>(),
                                               managed::TypeOf<RecordingWebClientWorker>());
        WorkerJournal().clear();
    }
    // The frame runs before Stop, so a service left by the case ends while the engine still runs
    // frames.
    void TearDown() override {
        N::HTTPService::SetWorkerTypesForTests(nullptr, nullptr);
        N::Config::Clean();
        frames_.Frame(0.0);
        frames_.Stop();
    }
    // The outcome is captured by address, so it must live as long as the request can still be
    // answered.
    N::HTTPRequest* Request(const char* path, HTTPRequestType type, Outcome* outcome = nullptr) {
        std::string url = std::string("http://svc.example") + path;
        auto* request = managed::New<N::HTTPRequest>(Text(url.c_str()), HTTPMethod::Get, type);
        if (outcome != nullptr) Observe(request, outcome);
        return request;
    }
    // The cast is unchecked and holds only while the types set in SetUp are in force. Here i is
    // the position in the pool, not the worker's own index. The call goes through get_Instance, so
    // it creates the service if there is none.
    static RecordingWebClientWorker* WebWorker(int32_t i) {
        return static_cast<RecordingWebClientWorker*>(
            (*N::HTTPService::get_Instance()->get_WebClientPool()->get_ConnectionPool())[i]);
    }
    static RecordingWWWWorker* EngineWorker(int32_t i) {
        return static_cast<RecordingWWWWorker*>(
            (*N::HTTPService::get_Instance()->get_WwwPool()->get_ConnectionPool())[i]);
    }
    // Swapping leaves the journal empty, so each call returns only the lines written since the one
    // before it.
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(WorkerJournal());
        return out;
    }
    servicestest::EngineFrames frames_;
};

TEST_F(HTTPServiceTest, RequestTypesChooseTheirPool) {
    N::HTTPRequest* text = Request("/text", HTTPRequestType::Text);
    N::HTTPRequest* texture = Request("/texture", HTTPRequestType::Texture);
    text->Send();
    texture->Send();
    EXPECT_EQ(WebWorker(0)->get_Request(), text);
    EXPECT_EQ(EngineWorker(0)->get_Request(), texture);
    EXPECT_EQ(Utf8(EngineWorker(0)->get_Url()), "http://svc.example/texture");

    // Without a routing table every type takes the engine's web request.
    N::Config::set_HTTPRequestTypesUsingWebClient(nullptr);
    // Nothing has been finished yet, so engine worker 0 still holds the texture request and the
    // binary one lands on worker 1.
    N::HTTPRequest* binary = Request("/binary", HTTPRequestType::Binary);
    binary->Send();
    EXPECT_EQ(EngineWorker(1)->get_Request(), binary);
    EXPECT_EQ(WebWorker(1)->get_Request(), nullptr);
}

TEST_F(HTTPServiceTest, QueuedRequestsStartInOrderOnFreeWorkers) {
    std::vector<N::HTTPRequest*> requests;
    // The web-client pool has five workers by default. Requests 0 to 4 connect inside Send, and
    // request 5 is left in the queue.
    for (int i = 0; i < 6; ++i) {
        std::string path = "/r" + std::to_string(i);
        requests.push_back(Request(path.c_str(), HTTPRequestType::Text));
        requests.back()->Send();
    }
    std::vector<std::string> journal = TakeJournal();
    ASSERT_EQ(journal.size(), 5u);
    // The worker's own index is used for the label because it keeps counting from case to case,
    // while i starts at 0 here.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(journal[i],
                  "web#" + std::to_string(WebWorker(i)->index) + " connect http://svc.example/r" + std::to_string(i));
    EXPECT_EQ(N::HTTPService::get_Instance()->get_WebClientPool()->QueuedCount(), 1);

    frames_.Frame(0.1);  // no worker free: the sixth waits
    EXPECT_TRUE(TakeJournal().empty());
    // Finish only frees the worker. The queue is not looked at until the next frame, so the sixth
    // request is checked after that frame.
    WebWorker(2)->Finish();
    frames_.Frame(0.1);  // the next pass gives it the freed worker
    EXPECT_EQ(WebWorker(2)->get_Request(), requests[5]);
    EXPECT_EQ(N::HTTPService::get_Instance()->get_WebClientPool()->QueuedCount(), 0);
}

TEST_F(HTTPServiceTest, CancellingReachesOnlyRunningExchanges) {
    // With a single worker, the second request has to queue.
    N::Config::set_WebClientConnectionPoolSize(1);
    Outcome first, queued;
    N::HTTPRequest* running = Request("/running", HTTPRequestType::Text, &first);
    N::HTTPRequest* waiting = Request("/waiting", HTTPRequestType::Text, &queued);
    running->Send();
    waiting->Send();
    TakeJournal();

    waiting->Cancel();  // still queued: nothing to disconnect, it stays queued
    EXPECT_TRUE(TakeJournal().empty());
    running->Cancel();
    // The line still carries the URL because the worker notes the disconnect before it drops its
    // request.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"web#" + std::to_string(WebWorker(0)->index) +
                                                       " disconnect http://svc.example/running"}));
    // A cancelled request gets neither a response nor an error, so its owner must not wait for a
    // handler.
    EXPECT_EQ(first.responses + first.errors, 0);

    frames_.Frame(0.1);  // the queued request is sent after all, and answered
    EXPECT_EQ(WebWorker(0)->get_Request(), waiting);
    WebWorker(0)->Finish();
    EXPECT_EQ(queued.responses, 1);
}

TEST_F(HTTPServiceTest, CancelAllDisconnectsEveryWorkerAndKeepsTheQueue) {
    N::Config::set_WwwConnectionPoolSize(2);
    N::Config::set_WebClientConnectionPoolSize(1);
    Outcome a, b, c;
    N::HTTPRequest* ra = Request("/a", HTTPRequestType::Text, &a);
    N::HTTPRequest* rb = Request("/b", HTTPRequestType::Text, &b);
    N::HTTPRequest* rc = Request("/c", HTTPRequestType::Texture, &c);
    ra->Send();
    rb->Send();
    rc->Send();
    TakeJournal();
    // At this point /a holds the only web-client worker, /c holds one of the two engine workers
    // and /b is queued.
    N::HTTPService::get_Instance()->CancelAll();
    std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ(journal.size(), 3u);  // both engine workers (one free) and the web-client worker
    EXPECT_EQ(a.responses + a.errors + c.responses + c.errors, 0);
    // CancelAll left /b in the queue and freed the worker that held /a, so the next pass connects
    // /b there.
    frames_.Frame(0.1);
    EXPECT_EQ(WebWorker(0)->get_Request(), rb);
}

TEST_F(HTTPServiceTest, AnEmptyPoolLogsAndNeverAnswers) {
    // The capture must exist before Send, which is the first use of the service here, or the line
    // logged about the pool would be missed.
    LogCapture log;
    N::Config::set_WebClientConnectionPoolSize(0);
    Outcome outcome;
    Request("/never", HTTPRequestType::Text, &outcome)->Send();
    for (int i = 0; i < 3; ++i) frames_.Frame(0.1);
    // The count stays at one although three frames pass with a request waiting, so the passes do
    // not repeat the message.
    EXPECT_EQ(log.Count("Error|Pinwale.Network.HTTPService|HTTPWorker object was not created because pool size less "
                        "than equal to 0."),
              1u);
    EXPECT_FALSE(outcome.Done());
    EXPECT_EQ(N::HTTPService::get_Instance()->get_WebClientPool()->QueuedCount(), 1);
    // The pools are sized separately: the engine pool keeps its five workers.
    EXPECT_EQ(N::HTTPService::get_Instance()->get_WwwPool()->get_ConnectionPool()->Count(), 5);
}

TEST_F(HTTPServiceTest, AFailingBeforeSendHookQueuesNothing) {
    auto* request = managed::New<HookedRequest>(Text("http://svc.example/hooked"));
    request->failBeforeSend = true;
    // The exception leaves Send itself, so the caller sees it and the request never reaches a
    // pool.
    System::Exception* error = managed::CatchManaged([request] { request->Send(); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Utf8(error->get_Message()), "session key was not set");
    EXPECT_EQ(request->hooks, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(TakeJournal().empty());

    request->failBeforeSend = false;
    request->Send();
    // The hook list is not cleared between sends: one "before" comes from the failed attempt, then
    // "before" and "after" from the good one. The same request object can be sent again after a
    // failure.
    EXPECT_EQ(request->hooks, (std::vector<std::string>{"before", "before", "after"}));
    EXPECT_EQ(WebWorker(0)->get_Request(), request);
}

TEST_F(HTTPServiceTest, TheServiceIsOneGameObjectRemadeAfterDestruction) {
    N::HTTPService* service = N::HTTPService::get_Instance();
    EXPECT_EQ(N::HTTPService::get_Instance(), service);
    MorvaEngine::GameObject* owner = service->get_gameObject();
    EXPECT_EQ(Utf8(owner->get_name()), "HTTPService");
    // One child for each worker: five from the engine pool and five from the web-client pool.
    EXPECT_EQ(owner->get_transform()->get_childCount(), 10);
    EXPECT_EQ(Utf8(EngineWorker(0)->get_gameObject()->get_name()), "WWWWorker");
    EXPECT_EQ(Utf8(WebWorker(4)->get_gameObject()->get_name()), "WebClientWorker");

    Outcome outcome;
    Request("/busy", HTTPRequestType::Text, &outcome)->Send();
    TakeJournal();
    // The Ref is taken before Destroy so that it can be tested afterwards; it turns false once the
    // engine object is gone.
    managed::Ref<MorvaEngine::GameObject> oldOwner(owner);
    MorvaEngine::Object::Destroy(owner);
    frames_.Frame(0.1);
    EXPECT_FALSE(oldOwner);
    std::vector<std::string> journal = TakeJournal();
    // Idle workers are disconnected too, which makes ten lines, but only the one that held /busy
    // names its URL.
    EXPECT_EQ(journal.size(), 10u);  // every worker of both pools
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& e) { return e.ends_with(" disconnect http://svc.example/busy"); }),
              1);
    EXPECT_FALSE(outcome.Done());

    // Set between the destruction and the next get_Instance, because pools take their size when
    // the service is made. The new service has two web-client workers and inherits no queue.
    N::Config::set_WebClientConnectionPoolSize(2);
    N::HTTPService* fresh = N::HTTPService::get_Instance();
    EXPECT_NE(fresh, service);
    EXPECT_EQ(Utf8(fresh->get_gameObject()->get_name()), "HTTPService");
    EXPECT_EQ(fresh->get_WebClientPool()->get_ConnectionPool()->Count(), 2);
    EXPECT_EQ(fresh->get_WebClientPool()->QueuedCount(), 0);
}

TEST_F(HTTPServiceTest, WorkerTypesForTestsMustDeriveFromThePoolType) {
    // The first argument is the engine pool's type, so a web-client worker there is rejected. Null
    // is accepted for either, as TearDown relies on.
    System::Exception* error = managed::CatchManaged(
        [] { N::HTTPService::SetWorkerTypesForTests(managed::TypeOf<RecordingWebClientWorker>(), nullptr); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetClass()->GetFullName(), "System.ArgumentException");
}

}  // namespace
}  // namespace networktest
