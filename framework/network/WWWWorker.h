#pragma once
// The engine web-request transport: a worker that carries one request over the engine's WWW,
// polled once a frame by a coroutine, with progress at the request's interval, timeouts and
// retries on real time, and the answer handed to the request's handlers. WWWCreator builds the
// engine request for a request. Main thread.

#include <cstdint>

#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPService.h"
#include "platform/managed/Enumerator.h"

namespace MorvaEngine {
class WWW;
class WWWForm;
}  // namespace MorvaEngine

namespace Pinwale::Network {

using BodyLists = managed::Dictionary<System::String*, managed::List<System::String*>*>;

class WWWCreator : public System::Object {
    MORVA_CLASS("Pinwale.Network", WWWCreator, System::Object)
  public:
    // AssetBundle: the cached bundle download keyed by BundleVersion; Text: a POST for Post (and,
    // after an error log, for any method but Get), a GET for Get; every other type a GET.
    MorvaEngine::WWW* Create(HTTPRequest* request);
    // No body; the form's headers merged with the request's.
    MorvaEngine::WWW* CreateGet(HTTPRequest* request);
    // With the form content type the fields (or "dummy=dummy") are the body; otherwise the raw body.
    MorvaEngine::WWW* CreatePost(HTTPRequest* request);
    MorvaEngine::WWW* CreateAssetBundle(System::String* url, int32_t version, uint32_t crc);
    // The form's own headers, then the request's (each replacing one of the same name).
    HeaderMap* MergeHeaders(MorvaEngine::WWWForm* form, HeaderMap* headers);
    // One field per value; no fields at all gives "dummy" = "dummy", so a form post has a body.
    void SetFields(MorvaEngine::WWWForm* form, BodyLists* bodies);
};

enum class WWWConnectionState : int32_t { None = 0, Connect = 1, Timeout = 2, Error = 3, Disconnect = 4, Finish = 5 };
MORVA_ENUM_NAMED("Pinwale.Network", WWWConnectionState, "WWWWorker/ConnectionState", None, Connect, Timeout, Error,
                 Disconnect, Finish)

class WWWWorker : public HTTPWorker {
    MORVA_CLASS("Pinwale.Network", WWWWorker, HTTPWorker)
  public:
    using ConnectionState = WWWConnectionState;

    void Initialize() override;
    // Starts the exchange as a coroutine of this behaviour (its first step runs now, so a Sync
    // request has been answered when Connect returns).
    void Connect(HTTPRequest* request) override;
    void Disconnect() override;

    HTTPResponse* CreateResponse(HTTPStatus status);
    HTTPResponse* CreateResponse(HTTPStatus status, System::String* errorText);
    HTTPResponse* CreateResponse(HeaderMap* headers, System::String* errorText);
    // The success response: the engine request's headers and the payload of the request's type.
    HTTPResponse* CreateResponse(HTTPRequest* request, MorvaEngine::WWW* www);
    // Whether the payload of the request's type (and, below, the headers) can be read.
    bool CanGetWWWResponse(HTTPRequest* request, MorvaEngine::WWW* www);
    bool CanGetWWWResponseHeader(MorvaEngine::WWW* www);
    HeaderMap* FillHttpStatus(HeaderMap* headers) { return headers; }

    // The status an engine error text names ("404: not found" gives NotFound); OK when none.
    static HTTPStatus StatusFromErrorText(System::String* errorText);

  private:
    managed::Enumerator InternalConnect();
    void InitConnection();

    WWWCreator* wwwCreator_ = nullptr;
    float connectStartTime_ = 0.0f;
    int32_t retryCount_ = 0;
    float lastProgressNotifiedTime_ = 0.0f;
    bool isOrderdDisconnect_ = false;
};

}  // namespace Pinwale::Network
