// The developer test route of the client's sample request: a signed request answered with a fixed
// record. Its query "_force_player_id" only changes the id echoed; no other player's data is read.
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {

void HandleSampleInfo(const ApiRequest& request, ServerContext&, ApiAnswer& answer) {
    int64_t playerId = request.signer ? request.signer->userId : 0;
    if (const std::string* forced = request.query.Find("_force_player_id")) {
        if (!ParseDecimal(*forced, playerId) || playerId < 0 || playerId > INT32_MAX)
            return answer.Fail(ApiError::Validation, "_force_player_id is not a player id");
    }
    JsonWriter& json = answer.Json();
    json.Key("id");
    json.Int(1);
    json.Key("player_id");
    json.Int64(playerId);
    json.Key("title");
    json.String("Sample");
    json.Key("description");
    json.String("The sample server's test route.");
}

}  // namespace MorvaSampleServer
