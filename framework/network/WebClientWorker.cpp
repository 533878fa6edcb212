#include "framework/network/WebClientWorker.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Pinwale::Network {

void WebClientWorker::Initialize() { set_Request(nullptr); }

// The web client is not built yet: the exchange fails at once, so no caller waits for an answer.
void WebClientWorker::Connect(HTTPRequest* request) {
    ReportPendingHook(PendingHook::WebClientTransport);
    if (request == nullptr) return;
    ErrorDelegate* handler = request->get_ErrorHandler();
    if (handler != nullptr)
        handler->Invoke(request,
                        managed::New<HTTPResponse>(HTTPStatus::BadRequest,
                                                   System::String::New("The web-client transport is not available.")));
}

void WebClientWorker::Disconnect() { set_Request(nullptr); }

MORVA_BIND(WebClientWorker) {
    using namespace managed;
    MORVA_METHOD(Initialize, kVirtualMethod);
    MORVA_METHOD(Connect, kVirtualMethod).Params("request");
    MORVA_METHOD(Disconnect, kVirtualMethod);
}

}  // namespace Pinwale::Network
