#pragma once
// The team requests: read the player's team list and write an edited one back. Each call takes a new object.
#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class TeamListRequest;
class TeamListResponse;
class TeamsResponse;
}  // namespace Vantor::Model
namespace Pinwale::Network {
class HTTPRequest;
}

namespace Vantor::Common::Api {

class TeamApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", TeamApi, BaseApiRequest)
  public:
    Pinwale::Network::HTTPRequest* GetTeamList(Pinwale::Action<Model::TeamListResponse*>* onSuccess,
                                               ErrorCallback* onError);
    // ArgumentNullException, and nothing sent, without a request record.
    Pinwale::Network::HTTPRequest* UpdateTeamList(Pinwale::Action<Model::TeamsResponse*>* onSuccess,
                                                  ErrorCallback* onError, Model::TeamListRequest* request);
};

}  // namespace Vantor::Common::Api
