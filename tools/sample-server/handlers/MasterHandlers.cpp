// The current master database: its hash (MD5 of the published file) and where the asset host serves it.
#include <cctype>
#include <stdexcept>

#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {

// Answers with the hash and url of context.Master(), unless context.masterFault alters the hash,
// throws or fails the answer first; HandleLogin sends the same pair without consulting
// masterFault.
void HandleGetCurrentMasterData(const ApiRequest&, ServerContext& context, ApiAnswer& answer) {
    MasterDatabase master = context.Master();
    switch (context.masterFault) {
        case MasterFault::None:
            break;
        case MasterFault::ChangedHash:
            // Changes the local copy only: 9ab3 becomes 9AB3, the same digest but a different
            // text. The cast matters because toupper is undefined for negative char values.
            for (char& c : master.hash) c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        case MasterFault::ServerError:
            throw std::runtime_error("the master state fails on purpose (--master-fault server-error)");
        case MasterFault::ErrorCode:
            // Returns before the members are written, so this handler adds no hash or url to the
            // failure.
            answer.Fail(ApiError::OutOfDate, "the master state fails on purpose (--master-fault error-code)");
            return;
    }
    JsonWriter& json = answer.Json();
    json.Key("hash");
    json.String(master.hash.c_str());
    json.Key("url");
    json.String(master.url.c_str());
}

}  // namespace MorvaSampleServer
