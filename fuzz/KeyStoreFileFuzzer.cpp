// The key store's file as the store reads it at first use: header, item lines, limits. What parses is
// written and parsed back to the same items with nothing skipped; a store opened over the file answers
// reads and takes a write, after which the file parses again and keeps every item it had.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/ios/KeyStore.h"

namespace {
const std::string& KeyStoreFuzzPath() {
    static const std::string path = "/tmp/morva-fuzz-keystore-" + std::to_string(::getpid()) + ".items";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ios::KeyStoreItems items;
    size_t skipped = 0;
    const bool parsed = ios::ParseKeyStoreText(text, items, skipped);
    if (parsed) {
        if (items.size() > ios::kMaxKeyStoreItems) __builtin_trap();
        ios::KeyStoreItems again;
        size_t skippedAgain = 1;
        if (!ios::ParseKeyStoreText(ios::WriteKeyStoreText(items), again, skippedAgain) || again != items ||
            skippedAgain != 0)
            __builtin_trap();
    }

    const std::string& path = KeyStoreFuzzPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    ios::KeyStore store;
    store.Open(path);
    std::string value;
    const std::string service = items.empty() ? "svc" : items.begin()->first.first;
    const std::string account = items.empty() ? "account" : items.begin()->first.second;
    const ios::KeyStoreStatus read = store.Read(service, account, value);
    if (read == ios::KeyStoreStatus::Success && (!parsed || value != items.begin()->second)) __builtin_trap();
    if (store.Write("fuzz", "written", "value") == ios::KeyStoreStatus::Success) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        ios::KeyStoreItems after;
        if (!ios::ParseKeyStoreText(written.str(), after, skipped) || skipped != 0) __builtin_trap();
        // Every item the file held is still there, unchanged but for the one just written.
        const std::pair<std::string, std::string> written_key{"fuzz", "written"};
        for (const auto& [key, item] : items) {
            const auto found = after.find(key);
            if (found == after.end() || (key != written_key && found->second != item)) __builtin_trap();
        }
        if (after.at(written_key) != "value") __builtin_trap();
    }
    std::remove(path.c_str());
    std::remove((path + ".damaged").c_str());
    return 0;
}
