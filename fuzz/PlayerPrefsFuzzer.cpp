// The stored preferences file as the player reads it at start-up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ios/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    // The process id keeps fuzzing processes running side by side off each other's file.
    static const std::string path = "/tmp/morva-fuzz-prefs-" + std::to_string(::getpid());
    // Mode "wb" empties the file, so a short input keeps no tail of a longer one before it.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        // Closing flushes the buffered bytes, which must precede Open.
        std::fclose(file);
    }
    ios::UserDefaults store;
    store.Open(path);
    for (const std::string& key : store.DictionaryRepresentationKeys()) store.ValueForKey(key);
    return 0;
}
