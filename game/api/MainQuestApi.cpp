/*
 * Fetches the quest state with a single request: the success delegate parses the answer text into
 * a record for the caller's callback, and the request object is handed back to the caller as well.
 */
#include "game/api/MainQuestApi.h"

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {

Pinwale::Network::HTTPRequest* MainQuestApi::GetCurrentState(StateCallback* onSuccessCallback,
                                                             ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::AllQuestStateResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                        &Model::AllQuestStateResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("current_quest_state/get_all_quests"),
                                                              success, onErrorCallback, true, 3, false, true);
    // Anything the request has to carry must be added before this line, since the caller gets it
    // back already sent.
    request->Send();
    return request;
}

MORVA_BIND(MainQuestApi) { MORVA_METHOD(GetCurrentState).Params("onSuccess, onError"); }

}  // namespace Vantor::Common::Api
