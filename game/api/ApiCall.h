#pragma once
// The calling pattern every feature request shares: a success delegate that returns at once without
// the caller's callback, builds the answer record from a JsonReader and applies the record's shared-state
// updates inside a guard (a malformed answer, or one the shared state refuses, reaches onError as code 0),
// and calls the caller last; and an error delegate that forwards to the caller's callback when there is one.
#include "framework/core/lang/Callables.h"
#include "game/api/BaseApiRequest.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"

namespace Pinwale {
class ILogger;
}

namespace Vantor::Common::Api {

class JsonReader;

namespace ApiCallDetail {
JsonReader* ReaderOver(System::String* text);
// Logs "invalid response: " and the failure's text and hands onError a wrapper with code 0.
void ReportInvalidResponse(Pinwale::ILogger* logger, BaseApiRequest::ErrorCallback* onError,
                           System::Exception* failure);
}  // namespace ApiCallDetail

template <class Record>
BaseApiRequest::SuccessCallback* ApiSuccess(Pinwale::ILogger* logger, Pinwale::Action<Record*>* onSuccess,
                                            BaseApiRequest::ErrorCallback* onError, Record* (*build)(JsonReader*),
                                            void (*update)(Record*) = nullptr) {
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>(
        [logger, onSuccess, onError, build, update](System::String* text) {
            if (onSuccess == nullptr) return;
            Record* record = nullptr;
            // Applying is guarded too: a record the shared state refuses (an answer without its player) is an
            // invalid answer, never an exception out of the request.
            System::Exception* failure = managed::CatchManaged([&] {
                record = build(ApiCallDetail::ReaderOver(text));
                if (update != nullptr) update(record);
            });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(logger, onError, failure);
                return;
            }
            onSuccess->Invoke(record);
        });
}

// The same for an answer that changes the shared state whether or not anyone listens (a purchase or a
// draw the server has already made): the record is built and applied, and the caller hears when given.
template <class Record>
BaseApiRequest::SuccessCallback* ApiSuccessApplied(Pinwale::ILogger* logger, Pinwale::Action<Record*>* onSuccess,
                                                   BaseApiRequest::ErrorCallback* onError,
                                                   Record* (*build)(JsonReader*), void (*update)(Record*)) {
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>(
        [logger, onSuccess, onError, build, update](System::String* text) {
            Record* record = nullptr;
            System::Exception* failure = managed::CatchManaged([&] {
                record = build(ApiCallDetail::ReaderOver(text));
                update(record);
            });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(logger, onError, failure);
                return;
            }
            if (onSuccess != nullptr) onSuccess->Invoke(record);
        });
}

inline BaseApiRequest::ErrorCallback* ApiError(BaseApiRequest::ErrorCallback* onError) {
    return managed::NewDelegate<BaseApiRequest::ErrorCallback>([onError](HTTPResponseWrapper* response) {
        if (onError != nullptr) onError->Invoke(response);
    });
}

}  // namespace Vantor::Common::Api
