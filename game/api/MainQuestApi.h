#pragma once
// The player's whole quest state in one answer: the main quest's sections, progress, mission rates,
// following friends and time buff, and the three event kinds. Signed, API host, retried 3 times, with
// the loading indicator; no field of its own.
#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class AllQuestStateResponse;
}

namespace Vantor::Common::Api {

class MainQuestApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", MainQuestApi, BaseApiRequest)
  public:
    using StateCallback = Pinwale::Action<Model::AllQuestStateResponse*>;

    // Sent at once; the request goes back to the caller. Without a success callback the answer is not
    // read; an answer that lacks a required object reaches onError as a malformed answer.
    Pinwale::Network::HTTPRequest* GetCurrentState(StateCallback* onSuccess, ErrorCallback* onError);
};

}  // namespace Vantor::Common::Api
