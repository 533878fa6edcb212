// What a client puts into a request to the sample server beyond what the HTTP layer reads: the input
// as a form body (or query), every field's value as the JSON text some fields carry, and the input
// itself as JSON, as an id list and as a store receipt. Whatever is accepted must be bounded as the readers promise.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample-server/FormBody.h"
#include "tools/sample-server/handlers/Handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MorvaSampleServer::FormFields fields;
    std::string reason;
    if (MorvaSampleServer::ParseFormFields(text, fields, reason)) {
        if (fields.All().size() > MorvaSampleServer::kMaxFormFields) std::abort();
        for (const auto& [name, value] : fields.All()) {
            if (name.empty()) std::abort();
            rapidjson::Document document;
            MorvaSampleServer::ReadJsonText(value, document);
        }
    }
    rapidjson::Document document;
    MorvaSampleServer::ReadJsonText(text, document);
    // Id lists ("present_ids", mission and sale "ids"): at most one id per piece between commas.
    std::vector<int64_t> ids;
    if (MorvaSampleServer::ParseIdList(std::string(text), ids) && ids.size() > text.size() / 2 + 1) std::abort();
    std::vector<MorvaSampleServer::ReceiptPurchase> purchases;
    if (MorvaSampleServer::ReadStoreReceipt(text, purchases)) {
        for (const auto& purchase : purchases)
            if (purchase.transactionId.empty()) std::abort();
    }
    return 0;
}
