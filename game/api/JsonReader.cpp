#include "game/api/JsonReader.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"

namespace Vantor::Common::Api {
namespace {
namespace json = managed::json;

// How many entries from the expected place a key is looked for by text before the hashed lookup:
// enough to pass over a few keys an answer holds that its record does not read.
constexpr int32_t kEntriesTriedInOrder = 3;

managed::StaticRoot<Pinwale::ILogger> s_logger{managed::StaticImage::Game};

Pinwale::ILogger* ReaderLogger() {
    if (!s_logger) s_logger = Pinwale::Logger::Get<JsonReader>();
    return s_logger;
}

}  // namespace

JsonReader::JsonReader(System::String* jsonString) : mJson(managed::As<JsonObject*>(json::Parse(jsonString))) {}

bool JsonReader::TryGetValue(System::String* name, System::Object*& value) {
    if (!mJson) {
        managed::ThrowNew<System::FormatException>("The answer is not a JSON object: cannot read \"%s\".",
                                                   managed::ToUTF8(name).c_str());
    }
    // The entries just after the last key found, compared by text (no hash), before the hashed lookup.
    // A match is the key's one entry whichever way it was found; a dictionary with a comparer of its
    // own keeps to its comparer.
    // The place is trusted only below the slot count: a dictionary its owner cleared since has fewer.
    if (name != nullptr && mJson->get_Comparer() == nullptr) {
        const JsonObject::Entry* slots = mJson->Slots();
        const int32_t slotCount = mJson->SlotCount();
        for (int32_t at = mNextEntry, tried = 0; tried < kEntriesTriedInOrder && at < slotCount; ++at) {
            const JsonObject::Entry& entry = slots[at];
            if (entry.hash < 0) continue;  // a removed entry's slot
            if (entry.key == name || System::String::Equals(entry.key, name)) {
                value = entry.value;
                mNextEntry = at + 1;
                return true;
            }
            ++tried;
        }
    }
    return mJson->TryGetValue(name, &value);
}

void JsonReader::Unreadable(System::String* name, const char* what) {
    managed::ThrowNew<System::FormatException>("Key \"%s\" holds no readable %s.", managed::ToUTF8(name).c_str(), what);
}

void JsonReader::ReportConvertError(System::String* name, const char* typeName) {
    std::string line = "Convert Error! Key \"" + managed::ToUTF8(name) + "\" could not convert to " + typeName;
    ReaderLogger()->Fatal(System::String::New(line));
}

JsonReader::ObjectList* JsonReader::StrictList(System::String* name, const char* elementType) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value)) return nullptr;
    if (json::KindOf(value) != json::Kind::Array) Unreadable(name, elementType);
    return static_cast<ObjectList*>(value);
}

JsonReader::JsonObject* JsonReader::StrictObject(System::String* name, const char* valueType) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || value == nullptr) return nullptr;
    if (json::KindOf(value) != json::Kind::Object) Unreadable(name, valueType);
    return static_cast<JsonObject*>(value);
}

bool JsonReader::HasField(System::String* name) {
    System::Object* value = nullptr;
    return TryGetValue(name, value);
}

JsonReader::List<System::String*>* JsonReader::Getkeys() {
    if (!mJson) managed::ThrowNew<System::FormatException>("The answer is not a JSON object: it has no keys.");
    return mJson->get_Keys();
}

System::String* JsonReader::ToString() { return json::WriteString(mJson); }

JsonReader* JsonReader::GetField(System::String* name) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || value == nullptr) return nullptr;
    return managed::New<JsonReader>(managed::As<JsonObject*>(value));
}

JsonReader* JsonReader::GetJsonReader(System::String* name) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || json::KindOf(value) != json::Kind::Object) return nullptr;
    return managed::New<JsonReader>(static_cast<JsonObject*>(value));
}

JsonReader::List<JsonReader*>* JsonReader::GetJsonReaderList(System::String* name) {
    ObjectList* list = StrictList(name, "list of objects");
    auto* readers = managed::New<List<JsonReader*>>(list ? list->Count() : 0);
    if (!list) return readers;
    for (int32_t i = 0; i < list->Count(); ++i) {
        readers->Add(managed::New<JsonReader>(managed::As<JsonObject*>((*list)[i])));
    }
    return readers;
}

JsonReader::ObjectList* JsonReader::GetObjectList(System::String* name) { return StrictList(name, "list of objects"); }

int32_t JsonReader::ElementCount(ObjectList* list) { return list ? list->Count() : 0; }

void JsonReader::AimAt(ObjectList* list, int32_t i) {
    mJson = managed::As<JsonObject*>((*list)[i]);
    mNextEntry = 0;
}

JsonReader::ObjectList* JsonReader::GetList(System::String* name) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value)) return managed::New<ObjectList>();
    return json::KindOf(value) == json::Kind::Array ? static_cast<ObjectList*>(value) : nullptr;
}

JsonReader::List<int32_t>* JsonReader::GetIntList(System::String* name) {
    ObjectList* list = StrictList(name, "list of Int32");
    auto* result = managed::New<List<int32_t>>(list ? list->Count() : 0);
    for (int32_t i = 0; list && i < list->Count(); ++i) {
        int32_t v = 0;
        if (!json::TextFormToInt32((*list)[i], v)) Unreadable(name, "list of Int32");
        result->Add(v);
    }
    return result;
}

JsonReader::List<float>* JsonReader::GetFloatList(System::String* name) {
    ObjectList* list = StrictList(name, "list of Single");
    auto* result = managed::New<List<float>>(list ? list->Count() : 0);
    for (int32_t i = 0; list && i < list->Count(); ++i) {
        float v = 0;
        if (!json::TextFormToSingle((*list)[i], v)) Unreadable(name, "list of Single");
        result->Add(v);
    }
    return result;
}

JsonReader::List<bool>* JsonReader::GetBoolList(System::String* name) {
    ObjectList* list = StrictList(name, "list of Boolean");
    auto* result = managed::New<List<bool>>(list ? list->Count() : 0);
    for (int32_t i = 0; list && i < list->Count(); ++i) {
        bool v = false;
        if (!json::TextFormToBoolean((*list)[i], v)) Unreadable(name, "list of Boolean");
        result->Add(v);
    }
    return result;
}

JsonReader::List<System::String*>* JsonReader::GetStringList(System::String* name) {
    ObjectList* list = StrictList(name, "list of String");
    auto* result = managed::New<List<System::String*>>(list ? list->Count() : 0);
    for (int32_t i = 0; list && i < list->Count(); ++i) {
        System::String* text = json::TextForm((*list)[i]);
        if (!text) Unreadable(name, "list of String");
        result->Add(text);
    }
    return result;
}

JsonReader::JsonObject* JsonReader::GetDictionaryStringObject(System::String* name) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value)) return managed::New<JsonObject>();
    return json::KindOf(value) == json::Kind::Object ? static_cast<JsonObject*>(value) : nullptr;
}

JsonReader::Dictionary<System::String*, int32_t>* JsonReader::GetDictionaryStringInt(System::String* name) {
    JsonObject* object = StrictObject(name, "dictionary of Int32");
    auto* result = managed::New<Dictionary<System::String*, int32_t>>(object ? object->Count() : 0);
    if (!object) return result;
    for (auto& entry : *object) {
        int32_t v = 0;
        if (!json::TextFormToInt32(entry.value, v)) Unreadable(name, "dictionary of Int32");
        result->set_Item(entry.key, v);
    }
    return result;
}

JsonReader::Dictionary<System::String*, float>* JsonReader::GetDictionaryStringFloat(System::String* name) {
    JsonObject* object = StrictObject(name, "dictionary of Single");
    auto* result = managed::New<Dictionary<System::String*, float>>(object ? object->Count() : 0);
    if (!object) return result;
    for (auto& entry : *object) {
        float v = 0;
        if (!json::TextFormToSingle(entry.value, v)) Unreadable(name, "dictionary of Single");
        result->set_Item(entry.key, v);
    }
    return result;
}

JsonReader::Dictionary<System::String*, System::String*>* JsonReader::GetDictionaryStringString(System::String* name) {
    System::Object* value = nullptr;
    const bool present = TryGetValue(name, value);
    JsonObject* object =
        present && json::KindOf(value) == json::Kind::Object ? static_cast<JsonObject*>(value) : nullptr;
    auto* result = managed::New<Dictionary<System::String*, System::String*>>(object ? object->Count() : 0);
    if (!object) return result;
    for (auto& entry : *object) {
        System::String* text = json::TextForm(entry.value);
        result->set_Item(entry.key, text ? text : System::String::Empty());
    }
    return result;
}

JsonReader::Dictionary<int32_t, System::Object*>* JsonReader::GetDictionaryIntObject(System::String* name) {
    JsonObject* object = StrictObject(name, "dictionary with Int32 keys");
    auto* result = managed::New<Dictionary<int32_t, System::Object*>>(object ? object->Count() : 0);
    if (!object) return result;
    for (auto& entry : *object) {
        int32_t key = 0;
        if (!json::TextFormToInt32(entry.key, key)) Unreadable(name, "dictionary with Int32 keys");
        result->set_Item(key, entry.value);
    }
    return result;
}

System::String* JsonReader::GetString(System::String* name, System::String* defaultValue) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || value == nullptr) return defaultValue;
    return json::TextForm(value);
}

bool JsonReader::GetBool(System::String* name, bool defaultValue) {
    System::Object* value = nullptr;
    bool result = false;
    return TryGetValue(name, value) && json::TextFormToBoolean(value, result) ? result : defaultValue;
}

int32_t JsonReader::GetInt(System::String* name, int32_t defaultValue) {
    System::Object* value = nullptr;
    int32_t result = 0;
    return TryGetValue(name, value) && json::TextFormToInt32(value, result) ? result : defaultValue;
}

int64_t JsonReader::GetLong(System::String* name, int64_t defaultValue) {
    System::Object* value = nullptr;
    int64_t result = 0;
    return TryGetValue(name, value) && json::TextFormToInt64(value, result) ? result : defaultValue;
}

float JsonReader::GetFloat(System::String* name, float defaultValue) {
    System::Object* value = nullptr;
    float result = 0;
    return TryGetValue(name, value) && json::TextFormToSingle(value, result) ? result : defaultValue;
}

double JsonReader::GetDouble(System::String* name, double defaultValue) {
    System::Object* value = nullptr;
    double result = 0;
    return TryGetValue(name, value) && json::TextFormToDouble(value, result) ? result : defaultValue;
}

JsonReader::DateTime JsonReader::GetDateTime(System::String* name, System::String* format, DateTime defaultValue) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || value == nullptr || format == nullptr) return defaultValue;
    DateTime result;
    try {
        return DateTime::TryParseExact(json::TextForm(value)->View(), format->View(),
                                       managed::corlib::DateTimeStylesNone, result)
                   ? result
                   : defaultValue;
    } catch (const managed::corlib::CorlibError&) {  // a format the parser refuses
        return defaultValue;
    }
}

JsonReader::DateTime JsonReader::GetDateTime(System::String* name, DateTime defaultValue) {
    System::Object* value = nullptr;
    if (!TryGetValue(name, value) || value == nullptr) return defaultValue;
    DateTime result;
    return DateTime::TryParse(json::TextForm(value)->View(), result) ? result : defaultValue;
}

MORVA_BIND(JsonReader) {
    using namespace managed;
    MORVA_FIELD(mJson, FieldAttr::Private);
    MORVA_METHOD(IsNull);
    MORVA_METHOD(HasField);
    MORVA_METHOD(Getkeys);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(GetField);
    MORVA_METHOD(GetJsonReader);
    MORVA_METHOD(GetJsonReaderList);
    MORVA_METHOD(GetList);
    MORVA_METHOD(GetIntList);
    MORVA_METHOD(GetFloatList);
    MORVA_METHOD(GetBoolList);
    MORVA_METHOD(GetStringList);
    MORVA_METHOD(GetDictionaryStringObject);
    MORVA_METHOD(GetDictionaryStringInt);
    MORVA_METHOD(GetDictionaryStringFloat);
    MORVA_METHOD(GetDictionaryStringString);
    MORVA_METHOD(GetDictionaryIntObject);
    MORVA_METHOD(GetString);
    MORVA_METHOD(GetBool);
    MORVA_METHOD(GetInt);
    MORVA_METHOD(GetLong);
    MORVA_METHOD(GetFloat);
    MORVA_METHOD(GetDouble);
}

}  // namespace Vantor::Common::Api
