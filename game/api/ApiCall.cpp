/*
 * Holds the part of the request callbacks that needs no template: making the reader over an
 * answer's text, and reporting an answer that could not be built or applied. The success delegates
 * in the header call both.
 */
#include "game/api/ApiCall.h"

#include "framework/core/logging/Logger.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/common/SimpleRequest.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {

namespace ApiCallDetail {

JsonReader* ReaderOver(System::String* text) { return managed::New<JsonReader>(text); }

void ReportInvalidResponse(Pinwale::ILogger* logger, BaseApiRequest::ErrorCallback* onError,
                           System::Exception* failure) {
    System::String* message = failure->get_Message();
    // One non-null text serves both the log line and the wrapper.
    if (message == nullptr) message = System::String::Empty();
    logger->Error(System::String::Concat(MORVA_LITERAL("invalid response: "), message));
    // The failure is logged even when nobody listens.
    if (onError == nullptr) return;
    auto* wrapper = managed::New<HTTPResponseWrapper>();
    wrapper->set_ErrorCode(int32_t(ApiErrorCode::InvalidResponse));
    wrapper->set_ErrorDictkey(System::String::Empty());
    wrapper->set_CustomMessage(managed::New<CustomMessageMap>());
    wrapper->set_ErrorText(message);
    onError->Invoke(wrapper);
}

}  // namespace ApiCallDetail
}  // namespace Vantor::Common::Api
