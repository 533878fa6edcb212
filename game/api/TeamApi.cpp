/*
 * Sends the two team requests, one that reads the team list and one that writes an edited list
 * back. Both methods pair the caller's callback with a record's CreateFromJson through ApiSuccess,
 * build the request with CreateApiRequest and send it before returning it. The caller therefore
 * gets a request already on its way, and the outcome arrives through the callbacks.
 */
#include "game/api/TeamApi.h"

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {

Pinwale::Network::HTTPRequest* TeamApi::GetTeamList(Pinwale::Action<Model::TeamListResponse*>* onSuccessCallback,
                                                    ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::TeamListResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                   &Model::TeamListResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("team/get_all"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->Send();
    return request;
}

Pinwale::Network::HTTPRequest* TeamApi::UpdateTeamList(Pinwale::Action<Model::TeamsResponse*>* onSuccessCallback,
                                                       ErrorCallback* onErrorCallback,
                                                       Model::TeamListRequest* teamRequest) {
    // Checked before any callback or request is built, so a missing record raises here and nothing
    // is sent. The exception calls the parameter "request", the name the binding below gives it.
    if (teamRequest == nullptr) managed::ThrowNew<System::ArgumentNullException>("request");
    System::String* json = teamRequest->ToJsonString();
    SuccessCallback* success = ApiSuccess<Model::TeamsResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                &Model::TeamsResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("team/update_teams"), success, ApiError(onErrorCallback), true, 3, false, true);
    // The body has to be in place before Send.
    request->AddBody(MORVA_LITERAL("json"), json);
    request->Send();
    return request;
}

MORVA_BIND(TeamApi) {
    MORVA_METHOD(GetTeamList).Params("onSuccess, onError");
    MORVA_METHOD(UpdateTeamList).Params("onSuccess, onError, request");
}

}  // namespace Vantor::Common::Api
