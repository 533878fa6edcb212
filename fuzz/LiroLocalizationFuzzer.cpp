// Localization tables as a download or a patched build would bring them, read by the UI toolkit: the
// bytes go through the byte reader's lines, key = value pairs and CSV records (unterminated quotes, CR and
// LF mixes, NUL bytes, long lines, invalid UTF-8), then load as the CSV table and as a key = value table,
// with language selections and lookups of keys taken from the same bytes. Every loop must end and no read
// may pass the buffer (the sanitizers watch).
// Input: a head byte (which loads and selections run), then the table's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/CoreRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/text/ByteReader.h"
#include "ui-toolkit/core/text/Localization.h"

namespace {

void StartLocalizationFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = [] {
            Pinwale::RegisterFrameworkClasses();
            RegisterToolkitClasses();
        };
        testsupport::StartScriptingWorld(setup);
        return true;
    }();
    (void)started;
}

managed::Array<uint8_t>* LocalizationBytes(const uint8_t* data, size_t size) {
    auto* a = managed::Array<uint8_t>::New(static_cast<int32_t>(size));
    for (size_t i = 0; i < size; ++i) a->Get()[i] = data[i];
    return a;
}

// Keys to look up: the fields the reader finds, and a few made up.
void LookUpEverything(managed::Array<uint8_t>* bytes) {
    auto* reader = managed::New<ByteReader>(bytes);
    int32_t records = 0;
    while (BetterList<System::String*>* rec = reader->ReadCSV()) {
        for (int32_t i = 0; i < rec->size && i < 4; ++i) {
            System::String* key = rec->buffer->Get()[i];
            Localization::Get(key);
            Localization::Exists(key);
        }
        if (++records > 64) break;
    }
    Localization::Get(System::String::New("KEY"));
    Localization::Exists(System::String::New("missing"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartLocalizationFuzzWorld();
    if (size < 1 || size > (1u << 14)) return 0;
    const uint8_t head = data[0];
    managed::Array<uint8_t>* bytes = LocalizationBytes(data + 1, size - 1);
    managed::CatchManaged([&] {
        Localization::ResetForTests();
        Localization::loadFunction = managed::NewDelegate<Localization::LoadFunction>(
            [bytes](System::String* name) -> managed::Array<uint8_t>* { return name != nullptr ? bytes : nullptr; });

        // The reader alone, in both line modes.
        auto* lines = managed::New<ByteReader>(bytes);
        const bool skip = (head & 1) != 0;
        for (int32_t n = 0; lines->get_canRead() && n < 100000; ++n) lines->ReadLine(skip);
        managed::New<ByteReader>(bytes)->ReadDictionary();

        if ((head & 2) != 0) {
            Localization::LoadCSV(bytes, (head & 4) != 0);
            Localization::LoadCSV(bytes, true);
        } else {
            Localization::Set(System::String::New("Fuzz"), bytes);
        }
        managed::Array<System::String*>* known = Localization::get_knownLanguages();
        if (known != nullptr && known->Length() > 0)
            Localization::set_language(known->Get()[(head >> 3) % known->Length()]);
        else
            Localization::set_language(System::String::New((head & 8) != 0 ? "" : "English"));
        LookUpEverything(bytes);
        Localization::get_language();
        Localization::ResetForTests();
    });
    return 0;
}
