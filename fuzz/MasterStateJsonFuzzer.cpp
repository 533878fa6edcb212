// The game server's answer about the current master database: the input is the answer's text, read into
// MasterData as the service reads it and compared with a local hash. A text that is no JSON object is
// refused with FormatException (the service then fails as when the request fails); any other exception
// is a fault, and so is a hash or address that is null or a comparison that disagrees with the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/store/MasterData.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_master_state_json: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data), size));
    System::Exception* error = managed::CatchManaged([&] {
        auto* answer = managed::New<Vantor::Database::MasterData>(managed::New<Vantor::Common::Api::JsonReader>(text));
        System::String* hash = answer->get_Hash();
        if (hash == nullptr || answer->get_Url() == nullptr) Fault("a null hash or address");
        if (!answer->get_IsUpdate()) Fault("a new answer that needs no update");
        if (answer->UpdateCheck(hash)) Fault("a hash that differs from itself");
        if (!answer->UpdateCheck(System::String::Concat(hash, MORVA_LITERAL("0"))))
            Fault("a longer hash that is equal");
    });
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>()) {
        Fault(managed::ToUTF8(error->ToString()));
    }
    return 0;
}
