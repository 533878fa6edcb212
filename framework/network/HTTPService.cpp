/*
 * Queues HTTP requests and hands them to pooled workers, with a separate queue and pool for each
 * of two transports. Request picks the transport from the request's type, enqueues and tries to
 * dispatch at once; Update tries again for whatever had to wait. The single service is created on
 * first use and kept in a static root, which Clean empties and OnDestroy clears only while it
 * still refers to the service being destroyed. Handlers may send further requests during a
 * dispatch, so the queue code has to stand being re-entered.
 */
#include "framework/network/HTTPService.h"

#include <atomic>
#include <mutex>

#include "framework/core/logging/Logger.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientWorker.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/net/Uri.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Pinwale::Network {
namespace {
using System::Collections::Generic::Queue;

managed::StaticRoot<HTTPService> s_httpServiceInstance{managed::StaticImage::Game};
// Null in either root means the standard worker type. The roots are read when a pool is created,
// so a later change leaves existing pools as they are.
managed::StaticRoot<System::Type> s_wwwWorkerTypeForTests{managed::StaticImage::Game};
managed::StaticRoot<System::Type> s_webClientWorkerTypeForTests{managed::StaticImage::Game};
// The creation lock: a monitor, so a nested first use on the same thread does not deadlock.
std::recursive_mutex s_httpServiceLock;
managed::Class* s_httpServiceImplDefinition = nullptr;

ILogger* ServiceLogger() { return Logger::Get<HTTPService>(); }

template <class T>
System::Type* PoolWorkerType();
template <>
System::Type* PoolWorkerType<WWWWorker>() {
    System::Type* type = s_wwwWorkerTypeForTests.Get();
    return type != nullptr ? type : managed::TypeOf<WWWWorker>();
}
template <>
System::Type* PoolWorkerType<WebClientWorker>() {
    System::Type* type = s_webClientWorkerTypeForTests.Get();
    return type != nullptr ? type : managed::TypeOf<WebClientWorker>();
}

// Null passes because it selects the standard type. Other types must derive from T, since
// CreateConnectionPool casts the added component to T*.
template <class T>
void CheckWorkerType(System::Type* type, const char* name) {
    if (type == nullptr) return;
    managed::Class* k = managed::ClassFromTypeObject(type);
    if (k == nullptr || !k->IsSubclassOf(managed::ClassOf<T>()))
        managed::ThrowNew<System::ArgumentException>("%s must derive from %s", name,
                                                     managed::ClassOf<T>()->GetName().c_str());
}
std::atomic<ExchangeWatcher> s_exchangeWatcher{nullptr};
}  // namespace

void SetExchangeWatcher(ExchangeWatcher watcher) { s_exchangeWatcher.store(watcher); }

void TellExchangeWatcher(HTTPRequest* request, HTTPResponse* response, bool failed) {
    // The pointer is loaded once into a local, so a watcher reset on another thread between the
    // test and the call cannot turn this into a call through null.
    if (ExchangeWatcher watcher = s_exchangeWatcher.load()) watcher(request, response, failed);
}

namespace detail {
managed::Class* HTTPServiceImplDefinition() { return s_httpServiceImplDefinition; }
}  // namespace detail

// --- HTTPWorker -------------------------------------------------------------------------------

System::String* HTTPWorker::get_Url() const {
    return request_ != nullptr ? HTTPRequest::UriText(request_->get_Uri()) : System::String::Empty();
}

// Only checks and logs; request_ stays unchanged. The busy test comes first, so a busy worker
// given a null request answers Busy, not Missing.
HTTPWorker::ConnectCheck HTTPWorker::CheckConnect(HTTPRequest* request, ILogger* logger) {
    if (request_ != nullptr) {
        logger->Error(System::String::New("This object under connection."));
        return ConnectCheck::Busy;
    }
    if (request == nullptr) {
        logger->Error(System::String::New("The argument 'request' object was null. This request did not performed."));
        return ConnectCheck::Missing;
    }
    return ConnectCheck::Accepted;
}

MORVA_BIND(HTTPWorker) {
    using namespace managed;
    MORVA_GETTER(Request);
    MORVA_GETTER(IsConnected);
    MORVA_GETTER(Url);
    MORVA_METHOD(Initialize, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(Connect, kVirtualMethod | MethodAttr::Abstract).Params("request");
    MORVA_METHOD(Disconnect, kVirtualMethod | MethodAttr::Abstract);
}

// --- HTTPServiceImpl --------------------------------------------------------------------------

template <class T>
HTTPServiceImpl<T>::HTTPServiceImpl(WorkerList* connectionPool)
    : connectionPool_(connectionPool),
      requestQueue_(managed::New<Queue<HTTPRequest*>>()),
      usableConnections_(managed::New<Queue<T*>>()) {}

template <class T>
void HTTPServiceImpl<T>::Request(HTTPRequest* request) {
    requestQueue_->Enqueue(request);
}

template <class T>
void HTTPServiceImpl<T>::Cancel(HTTPRequest* request) {
    // Compares by identity and stops at the first match. Only the pool is searched, not the queue.
    for (int32_t i = 0; i < connectionPool_->Count(); ++i) {
        T* worker = (*connectionPool_)[i];
        if (worker->get_Request() == request) {
            worker->Disconnect();
            return;
        }
    }
}

template <class T>
void HTTPServiceImpl<T>::CancelAll() {
    // Idle workers are disconnected too, so Disconnect must accept a worker without an exchange.
    // Queued requests remain and can still be dispatched by a later pass.
    for (int32_t i = 0; i < connectionPool_->Count(); ++i) (*connectionPool_)[i]->Disconnect();
}

template <class T>
void HTTPServiceImpl<T>::ProcessRequestQueue() {
    if (requestQueue_->Count() == 0) return;
    // The list of idle workers is scratch data, rebuilt by each pass that finds requests waiting.
    // A nested pass refills the same list, so the outer loop cannot rely on its earlier contents.
    usableConnections_->Clear();
    for (int32_t i = 0; i < connectionPool_->Count(); ++i) {
        T* worker = (*connectionPool_)[i];
        if (!worker->get_IsConnected()) usableConnections_->Enqueue(worker);
    }
    // A worker's Connect may send further requests (a synchronous exchange's handler): the pass
    // walks the queue as it was when it began.
    managed::Array<HTTPRequest*>* snapshot = requestQueue_->ToArray();
    // The snapshot only limits the number of rounds; the requests themselves come from the live
    // queue. With three queued and two idle workers, two are connected and the third waits for a
    // later pass.
    for (int32_t i = 0; i < snapshot->Length(); ++i) {
        // Tested in every round, because a nested pass may have used up the workers or emptied the
        // queue since the last one.
        if (usableConnections_->Count() == 0 || requestQueue_->Count() == 0) return;
        T* worker = usableConnections_->Dequeue();
        // Skipping happens before a request is dequeued, so none is lost; the round is spent,
        // though, and a request may wait for the next pass.
        if (worker->get_IsConnected()) continue;
        // The request leaves the queue before Connect starts, so a nested pass cannot hand it out
        // a second time.
        worker->Connect(requestQueue_->Dequeue());
    }
}

template <class T>
int32_t HTTPServiceImpl<T>::QueuedCount() const {
    return requestQueue_->Count();
}

// The member templates are defined in this source file, so other sources can link against them
// only for the types instantiated here.
template class HTTPServiceImpl<WWWWorker>;
template class HTTPServiceImpl<WebClientWorker>;

void HTTPServiceDefinitions::Register(managed::Image* image) {
    // The "`1" suffix and the last argument both state one type parameter and must agree.
    s_httpServiceImplDefinition =
        managed::RegisterGenericDefinition(image, "Pinwale.Network", "HTTPService/HTTPServiceImpl`1", 1);
}

// --- HTTPService ------------------------------------------------------------------------------

HTTPService* HTTPService::get_Instance() {
    HTTPService* current = s_httpServiceInstance.Get();
    // A destroyed engine object can still be referenced, so a non-null root is not enough.
    if (current != nullptr && managed::IsAlive(current)) return current;
    std::lock_guard<std::recursive_mutex> lock(s_httpServiceLock);
    // Looked up again under the lock, since another thread may have created the service while this
    // one waited.
    current = s_httpServiceInstance.Get();
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("HTTPService"));
    HTTPService* service = gameObject->AddComponent<HTTPService>();
    // Stored before Initialize, so a nested get_Instance during the setup finds this service
    // instead of creating a second one.
    s_httpServiceInstance = service;
    service->Initialize();
    return service;
}

void HTTPService::Clean() {
    HTTPService* current = s_httpServiceInstance.Get();
    if (current == nullptr || !managed::IsAlive(current)) return;
    // The old service ends with the frame; from now on requests go to a fresh one.
    s_httpServiceInstance = nullptr;
    MorvaEngine::Object::Destroy(current->get_gameObject());
}

void HTTPService::Initialize() {
    MorvaEngine::GameObject* owner = get_gameObject();
    MorvaEngine::Object::DontDestroyOnLoad(owner);
    // Pool sizes are read from the configuration once, here; changing them later does not resize
    // the pools of a running service.
    wwwImpl_ = managed::New<HTTPServiceImpl<WWWWorker>>(
        CreateConnectionPool<WWWWorker>(owner, Config::get_WwwConnectionPoolSize()));
    webClientImpl_ = managed::New<HTTPServiceImpl<WebClientWorker>>(
        CreateConnectionPool<WebClientWorker>(owner, Config::get_WebClientConnectionPoolSize()));
}

template <class T>
managed::List<T*>* HTTPService::CreateConnectionPool(MorvaEngine::GameObject* parent, int32_t poolSize) {
    auto* pool = managed::New<managed::List<T*>>();
    // The empty pool is still returned, so the service works on, but requests for this transport
    // stay in the queue.
    if (poolSize < 1) {
        ServiceLogger()->Error(System::String::New(EmptyPoolMessage));
        return pool;
    }
    System::Type* type = PoolWorkerType<T>();
    // The object is named after T even when a replacement type is in use.
    System::String* name = System::String::New(managed::ClassOf<T>()->GetName());
    for (int32_t i = 0; i < poolSize; ++i) {
        auto* gameObject = managed::New<MorvaEngine::GameObject>(name);
        MorvaEngine::Object::DontDestroyOnLoad(gameObject);
        gameObject->get_transform()->set_parent(parent->get_transform());
        T* worker = managed::Cast<T*>(gameObject->AddComponent(type));
        // A worker is initialized before it joins the pool, so a dispatch never meets an
        // unprepared one.
        worker->Initialize();
        pool->Add(worker);
    }
    return pool;
}

// The request goes through the queue even when a worker is idle, so earlier ones are served first.
void HTTPService::Request(HTTPRequest* request) {
    if (Config::UsesWebClient(request->get_Type())) {
        webClientImpl_->Request(request);
        webClientImpl_->ProcessRequestQueue();
    } else {
        wwwImpl_->Request(request);
        wwwImpl_->ProcessRequestQueue();
    }
}

void HTTPService::Cancel(HTTPRequest* request) {
    // Must choose by the same rule as Request. If the request's type changed in between, the
    // search could run in the wrong pool.
    if (Config::UsesWebClient(request->get_Type())) {
        webClientImpl_->Cancel(request);
    } else {
        wwwImpl_->Cancel(request);
    }
}

void HTTPService::CancelAll() {
    // OnDestroy also comes through here, possibly before Initialize has created both parts, hence
    // the null tests.
    if (wwwImpl_ != nullptr) wwwImpl_->CancelAll();
    if (webClientImpl_ != nullptr) webClientImpl_->CancelAll();
}

void HTTPService::Update() {
    wwwImpl_->ProcessRequestQueue();
    webClientImpl_->ProcessRequestQueue();
}

void HTTPService::OnDestroy() {
    CancelAll();
    // After Clean, a newer service may already be in the root when the old one is destroyed; the
    // comparison keeps that newer one registered.
    if (s_httpServiceInstance.Get() == this) s_httpServiceInstance = nullptr;
}

void HTTPService::SetWorkerTypesForTests(System::Type* wwwWorkerType, System::Type* webClientWorkerType) {
    // Both types are checked before either is stored, so an exception leaves the previous pair in
    // place. Passing null for both restores the standard workers.
    CheckWorkerType<WWWWorker>(wwwWorkerType, "wwwWorkerType");
    CheckWorkerType<WebClientWorker>(webClientWorkerType, "webClientWorkerType");
    s_wwwWorkerTypeForTests = wwwWorkerType;
    s_webClientWorkerTypeForTests = webClientWorkerType;
}

MORVA_BIND(HTTPService) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD_AS(wwwImpl_, "wwwImpl", FieldAttr::Private);
    MORVA_FIELD_AS(webClientImpl_, "webClientImpl", FieldAttr::Private);
    MORVA_GETTER(Instance, kStatic);
    MORVA_METHOD(Clean, kStatic);
    MORVA_METHOD(Request).Params("request");
    MORVA_METHOD(Cancel).Params("request");
    MORVA_METHOD(CancelAll);
    MORVA_METHOD(Initialize, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

}  // namespace Pinwale::Network
