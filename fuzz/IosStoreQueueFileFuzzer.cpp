// The store stand-in's files (selector bit 0): its transaction queue as a run reads it at start-up (clear)
// or the bundle's catalogue (set). What parses is written and parsed back the same; a queue is then
// loaded by the store from its state file, its transactions given receipts and finished; a catalogue's
// products have their locales described and prices formatted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/Store.h"

namespace {
const std::string& StateFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/morva-fuzz-store-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

void CheckQueue(std::string_view text) {
    ios::StoreQueueState state;
    if (!ios::ParseStoreQueue(text, state)) return;
    ios::StoreQueueState again;
    const std::string written = ios::WriteStoreQueue(state);
    if (!ios::ParseStoreQueue(written, again) || again.transactions.size() != state.transactions.size() ||
        ios::WriteStoreQueue(again) != written)
        __builtin_trap();

    const std::string path = StateFolder() + "/StoreQueue.json";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    ios::Store& store = ios::Store::Default();
    store.RestartForTests();
    // Loading resolved every payment still purchasing.
    for (const ios::StoreTransaction& t : store.Transactions()) {
        if (t.state == ios::TransactionState::Purchasing) __builtin_trap();
        store.TransactionReceipt(t);
        if (t.state != ios::TransactionState::Deferred) store.FinishTransaction(t);
    }
    ios::GetMainRunLoop().Reset();
}

void CheckCatalogue(std::string_view text) {
    std::vector<ios::StoreProduct> products;
    if (!ios::ParseStoreCatalogue(text, products)) return;
    std::vector<ios::StoreProduct> again;
    if (!ios::ParseStoreCatalogue(ios::WriteStoreCatalogue(products), again) || again.size() != products.size())
        __builtin_trap();
    for (const ios::StoreProduct& product : products) {
        ios::DescribePriceLocale(product.priceLocale);
        ios::FormatPrice(product.price, product.priceLocale);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool ready = [] {
        ios::SetStoreStatePath(StateFolder() + "/StoreQueue.json");
        ios::Store::Default().ResetForTests();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        CheckCatalogue(text);
    } else {
        CheckQueue(text);
    }
    return 0;
}
