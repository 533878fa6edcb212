// The current master database: its hash (MD5 of the published file) and where the asset host serves it.
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {

void HandleGetCurrentMasterData(const ApiRequest&, ServerContext& context, ApiAnswer& answer) {
    const MasterDatabase master = context.Master();
    JsonWriter& json = answer.Json();
    json.Key("hash");
    json.String(master.hash.c_str());
    json.Key("url");
    json.String(master.url.c_str());
}

}  // namespace MorvaSampleServer
