// A soul-tree node of a server reply: the input's first byte is the pattern id, the rest the node's JSON
// text, read into a soul-piece record as the reply handlers read it, then compared with itself. Only
// FormatException (an answer the reader cannot read) may come out; any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_soul_piece_json: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    fuzzsupport::StartGameWorldOnce();
    if (size < 1) return 0;
    using Vantor::Model::Orvels::MSoulPiece;
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    System::Exception* error = managed::CatchManaged([&] {
        MSoulPiece* piece =
            MSoulPiece::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(text), int32_t(data[0]) - 1);
        if (piece->get_PatternId() != int32_t(data[0]) - 1) Fault("the pattern id is not the one given");
        if (!MSoulPiece::get_Comparer()->Equals(piece, piece)) Fault("a node differs from itself");
        MSoulPiece::get_Comparer()->GetHashCode(piece);
        piece->ToString();
    });
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>()) {
        Fault(managed::ToUTF8(error->ToString()));
    }
    return 0;
}
