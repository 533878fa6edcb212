// JSON texts from outside (every server answer is one): parsed into the value model, written and
// parsed again (the values equal, the second writing the same text), then every getter of the answer
// reader and the tree-style reader over every key of the object and of the objects inside it. A read
// may find the answer unreadable (FormatException); any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/json/JsonNode.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Common::Api::JsonReader;
namespace json = managed::json;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);  // conversion failures are expected here
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fuzz_json_value: %s\n", what);
    std::abort();
}

// Runs a read; an unreadable answer is a FormatException, anything else thrown is a fault.
void Read(const std::function<void()>& read) {
    System::Exception* error = managed::CatchManaged(read);
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>()) {
        Fault(managed::ToUTF8(error->ToString()).c_str());
    }
}

void ReadKey(JsonReader* r, System::String* key) {
    const managed::corlib::DateTime fallback;
    Read([&] {
        r->HasField(key);
        r->GetString(key, nullptr);
        r->GetBool(key, false);
        r->GetInt(key, 0);
        r->GetLong(key, 0);
        r->GetFloat(key, 0);
        r->GetDouble(key, 0);
        r->GetDateTime(key, fallback);
        r->GetDateTime(key, MORVA_LITERAL("yyyy-MM-dd HH:mm:ss"), fallback);
        r->GetValue<int32_t>(key, 0);
        r->GetValue<int64_t>(key, 0);
        r->GetValue<float>(key, 0);
        r->GetValue<bool>(key, false);
        r->GetValue<System::String*>(key, nullptr);
        r->GetField(key);
        r->GetJsonReader(key);
        r->GetList(key);
        r->GetDictionaryStringObject(key);
        r->GetDictionaryStringString(key);
    });
    Read([&] { r->GetIntList(key); });
    Read([&] { r->GetFloatList(key); });
    Read([&] { r->GetBoolList(key); });
    Read([&] { r->GetStringList(key); });
    Read([&] { r->GetJsonReaderList(key); });
    Read([&] { r->GetDictionaryStringInt(key); });
    Read([&] { r->GetDictionaryStringFloat(key); });
    Read([&] { r->GetDictionaryIntObject(key); });
}

void WalkTree(json::Node node, System::String* key) {
    Read([&] {
        json::Node member = node[key];
        member.AsString();
        member.AsInt();
        Read([&] { member.Count(); });
        Read([&] { member[0].AsInt(); });
        Read([&] { member[key].AsString(); });
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    System::Object* value = nullptr;
    if (json::TryParse(text, value)) {
        const std::string written = json::Write(value);
        System::Object* again = nullptr;
        if (!json::TryParse(written, again)) Fault("a written value does not parse");
        if (!json::ValueEquals(value, again)) Fault("a written value reads back different");
        if (json::Write(again) != written) Fault("a value read back writes a different text");
    }

    JsonReader* reader = managed::New<JsonReader>(System::String::New(text));
    if (reader->IsNull()) return 0;
    json::Node tree(json::Parse(text));
    System::Collections::Generic::List<System::String*>* keys = reader->Getkeys();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        System::String* key = (*keys)[i];
        ReadKey(reader, key);
        WalkTree(tree, key);
        JsonReader* inner = reader->GetJsonReader(key);
        if (!inner) continue;
        System::Collections::Generic::List<System::String*>* innerKeys = inner->Getkeys();
        for (int32_t j = 0; j < innerKeys->Count() && j < 64; ++j) ReadKey(inner, (*innerKeys)[j]);
    }
    return 0;
}
