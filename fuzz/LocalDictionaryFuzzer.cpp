// Local dictionary texts and build-property texts. The first byte picks: bit 0 clear, the rest is a
// dictionary resource's text read for Japanese and English (bit 1) into a dictionary, each of whose
// texts is then named-formatted; bit 0 set, the rest is the build-property resource's text read for
// both of its keys. Nothing may throw but the named format's FormatException for a text with broken
// braces, and every key read is non-empty and free of tabs and line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/core/text/NamedFormat.h"
#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_local_dictionary: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if ((selector & 1) == 0) {
        auto* dictionary = managed::New<Vantor::I18n::TextDictionary>();
        auto* values = managed::New<Pinwale::Extensions::TextMap>();
        values->set_Item(System::String::New("name"), System::String::New("Rin"));
        System::Exception* error =
            managed::CatchManaged([&] { Vantor::I18n::AddDictionaryText(dictionary, text, (selector & 2) ? 1 : 0); });
        if (error != nullptr) Fail("reading a dictionary text threw");
        for (auto& entry : *dictionary) {
            const std::u16string_view key = entry.key->View();
            if (key.empty() || key.find_first_of(u"\t\r\n") != std::u16string_view::npos) Fail("a bad key was read");
            if (entry.value == nullptr || entry.value->View().find(u'\t') != std::u16string_view::npos)
                Fail("a text holds a tab");
            System::Exception* format = managed::CatchManaged(
                [&] { Pinwale::Extensions::NamedFormatExtension::NamedFormat(entry.value, values); });
            if (format && managed::GetObjectClass(format) != managed::ClassOf<System::FormatException>())
                Fail("named formatting a text threw something other than FormatException");
        }
    } else {
        // What BuildInjectedProperty.getProperty does with its resource's text.
        System::Exception* error = managed::CatchManaged([&] {
            auto* json = managed::New<Vantor::Common::Api::JsonReader>(text);
            if (json->IsNull()) return;
            json->GetString(System::String::New("build_no"), System::String::Empty());
            json->GetString(System::String::New("build_env"), System::String::Empty());
        });
        if (error != nullptr) Fail("reading a build-property text threw");
    }
    return 0;
}
