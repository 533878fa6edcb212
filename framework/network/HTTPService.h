#pragma once
// The dispatcher between requests and transports. HTTPService is a lazily made engine behaviour
// ("HTTPService", kept across scene loads) owning two pools of transport workers, each with its
// own request queue: the engine web-request workers and the web-client workers, the pool chosen
// by the request's type (Config). Each frame, and on every new request, a pool hands queued
// requests to its free workers in arrival order. Main thread.

#include <cstddef>
#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Type;
namespace Collections::Generic {
template <class T>
class Queue;
}
}  // namespace System
namespace MorvaEngine {
class GameObject;
}
namespace managed {
class Image;
}

namespace Pinwale {
class ILogger;
}

namespace Pinwale::Network {

class HTTPRequest;
class HTTPResponse;
class WWWWorker;
class WebClientWorker;

// A transport worker: carries one request at a time from Connect to the end of its exchange and
// reports only through the request's handlers. Free exactly while Request is none.
// Told of every exchange's end just before its handler runs: the answer, or the failure the error handler gets
// (`failed`; the response may be null). One process-wide watcher, none by default (the player's console lists the
// requests with it); the transports call TellExchangeWatcher.
using ExchangeWatcher = void (*)(HTTPRequest* request, HTTPResponse* response, bool failed);
void SetExchangeWatcher(ExchangeWatcher watcher);
void TellExchangeWatcher(HTTPRequest* request, HTTPResponse* response, bool failed);

class HTTPWorker : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Network", HTTPWorker, MorvaEngine::MonoBehaviour)
  public:
    HTTPRequest* get_Request() const { return request_; }
    bool get_IsConnected() const { return request_ != nullptr; }
    // The request URI's text, or the empty text.
    System::String* get_Url() const;

    // Once, right after the component is added and before the worker joins its pool.
    virtual void Initialize() = 0;
    // Only on a free worker: sets Request before returning and keeps it until the exchange ends.
    virtual void Connect(HTTPRequest* request) = 0;
    // Ends a running exchange (at the latest at the next poll) without a handler; resets a free one.
    virtual void Disconnect() = 0;

  protected:
    void set_Request(HTTPRequest* value) { request_ = value; }
    // The checks every transport's Connect makes first, each logged at error level on the
    // transport's logger: a busy worker ("This object under connection.") and a missing request.
    enum class ConnectCheck { Accepted, Busy, Missing };
    ConnectCheck CheckConnect(HTTPRequest* request, Pinwale::ILogger* logger);

  private:
    HTTPRequest* request_ = nullptr;
};

namespace detail {
managed::Class* HTTPServiceImplDefinition();
}

// One pool: its workers (fixed, in the order that decides who serves first), the requests
// waiting for one, and the free workers of the current pass. Closed for the two worker types.
template <class T>
class HTTPServiceImpl : public System::Object {
  public:
    using WorkerList = managed::List<T*>;
    explicit HTTPServiceImpl(WorkerList* connectionPool);

    void Request(HTTPRequest* request);
    // Disconnects the first worker serving this very request; a queued one stays queued.
    void Cancel(HTTPRequest* request);
    // Disconnects every worker, busy or free; queued requests stay.
    void CancelAll();
    // Hands queued requests, oldest first, to the free workers in pool order.
    void ProcessRequestQueue();

    WorkerList* get_ConnectionPool() const { return connectionPool_; }
    int32_t QueuedCount() const;

  private:
    WorkerList* connectionPool_;
    System::Collections::Generic::Queue<HTTPRequest*>* requestQueue_;
    System::Collections::Generic::Queue<T*>* usableConnections_;
};

class HTTPService : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Network", HTTPService, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "HTTPService";
    static constexpr const char* EmptyPoolMessage =
        "HTTPWorker object was not created because pool size less than equal to 0.";

    // The service, made on first use (under the creation lock) with pools of the configured sizes.
    static HTTPService* get_Instance();
    // Destroys the service's game object with its workers when it exists; the next use makes a
    // fresh service.
    static void Clean();

    void Request(HTTPRequest* request);
    void Cancel(HTTPRequest* request);
    void CancelAll();

    // Engine messages.
    void Update();
    void OnDestroy();

    HTTPServiceImpl<WWWWorker>* get_WwwPool() const { return wwwImpl_; }
    HTTPServiceImpl<WebClientWorker>* get_WebClientPool() const { return webClientImpl_; }

    // Tests put recording workers in the pools: each type must derive from the pool's worker
    // type; null restores it. Takes effect when the next service is made.
    static void SetWorkerTypesForTests(System::Type* wwwWorkerType, System::Type* webClientWorkerType);

  private:
    void Initialize();
    template <class T>
    static managed::List<T*>* CreateConnectionPool(MorvaEngine::GameObject* parent, int32_t poolSize);

    HTTPServiceImpl<WWWWorker>* wwwImpl_ = nullptr;
    HTTPServiceImpl<WebClientWorker>* webClientImpl_ = nullptr;
};

// The generic pool definition "HTTPService/HTTPServiceImpl`1".
struct HTTPServiceDefinitions {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Network

namespace managed {
template <class T>
struct ClassResolver<Pinwale::Network::HTTPServiceImpl<T>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::Network::HTTPServiceImpl<T>, T>(
            Pinwale::Network::detail::HTTPServiceImplDefinition());
    }
};
}  // namespace managed
