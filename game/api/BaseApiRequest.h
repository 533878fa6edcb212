#pragma once
// The base of every request to the game server: host, signing, the common headers, retries, the
// loading indicator, the answer check, the central error handling through two hooks, the bookkeeping
// every successful answer triggers (server clock, maintenance window, achieved missions) and the
// retry popup on a lost connection. Feature classes build one request with CreateApiRequest, add
// their form fields and Send it. One request outstanding per object. Main thread.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
namespace Pinwale::Network {
class HTTPRequest;
class HTTPResponse;
}  // namespace Pinwale::Network
namespace Vantor::Common {
class HTTPResponseWrapper;
}

namespace Vantor::Common::Api {

class BaseApiRequest : public System::Object {
    MORVA_CLASS("Vantor.Common.Api", BaseApiRequest, System::Object)
  public:
    using SuccessCallback = Pinwale::Action<System::String*>;
    using ErrorCallback = Pinwale::Action<HTTPResponseWrapper*>;

    BaseApiRequest();

    // Built and wired, not sent: the caller adds its fields after "XXX" and calls Send.
    Pinwale::Network::HTTPRequest* CreateApiRequest(System::String* url, SuccessCallback* onSuccess,
                                                    ErrorCallback* onError, bool authentication, int32_t retryCount,
                                                    bool secure, bool loading);
    // The seven common headers, in order; the request id is kept from one request to the next.
    void SetHeader(Pinwale::Network::HTTPRequest* request);
    void SignatureRequestResponse(Pinwale::Network::HTTPRequest* request, Pinwale::Network::HTTPResponse* response);
    void PostRequestResponse(Pinwale::Network::HTTPRequest* request, Pinwale::Network::HTTPResponse* response);
    void SetActiveLoading(bool active);

    virtual bool BeforeHandleErrorCode(HTTPResponseWrapper* response);
    virtual bool HandleErrorCode(HTTPResponseWrapper* response);

    static void OpenCommonPopup(System::String* titleKey, System::String* messageKey);
    static void OpenCommonPopupScreenTransition(System::String* titleKey, System::String* messageKey, Scenes scenes);
    static void OpenCommonPopupOtherPage(System::String* titleKey, System::String* messageKey, System::String* url);

    SuccessCallback* onSuccess = nullptr;
    ErrorCallback* onError = nullptr;
    Pinwale::ILogger* logger = nullptr;
    bool retryable = true;
    System::String* requestId = nullptr;
    bool loading = true;

  private:
    // The server error path shared by both answer handlers.
    void HandleFailure(Pinwale::Network::HTTPResponse* response);
    // The retry popup once the transport's resends are spent; response is the last one (its status says whether a
    // server answered with a server error or nothing answered at all).
    void OnConnectionLost(Pinwale::Network::HTTPRequest* request, Pinwale::Network::HTTPResponse* response);
    // The class-wide success step: server clock and maintenance window, a frame later.
    static SuccessCallback* SuccessStep();
};

// A scene behaviour that sends the sample-information request and logs its outcome.
class ApiRequestSample : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.Api", ApiRequestSample, MorvaEngine::MonoBehaviour)
  public:
    void OnClickSample();
};

}  // namespace Vantor::Common::Api
