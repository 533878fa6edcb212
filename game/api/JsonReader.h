#pragma once
// The typed view of one JSON object that every answer record is built from. Scalar getters never
// fail on a missing key: they give the default for an absent key, a null and a value that does not
// convert. A read that cannot give a sound result raises FormatException naming the key, which the
// request layer treats as a malformed answer: any operation but IsNull and ToString on a null reader,
// and a typed list or dictionary whose value or elements do not convert.
#include <cstdint>

#include "platform/managed/Box.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/json/Json.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic

namespace Vantor::Common::Api {

class JsonReader : public System::Object {
    MORVA_CLASS("Vantor.Common.Api", JsonReader, System::Object)

  public:
    using JsonObject = managed::json::JsonObject;
    using ObjectList = System::Collections::Generic::List<System::Object*>;
    template <class T>
    using List = System::Collections::Generic::List<T>;
    template <class K, class V>
    using Dictionary = System::Collections::Generic::Dictionary<K, V>;
    using DateTime = managed::corlib::DateTime;

    // Parses the text; a null reader unless it is a JSON object.
    explicit JsonReader(System::String* jsonString);
    // Wraps the dictionary (no copy); null makes a null reader.
    explicit JsonReader(JsonObject* json) : mJson(json) {}

    bool IsNull() const { return mJson == nullptr; }
    // The key is present, also when it holds null.
    bool HasField(System::String* name);
    List<System::String*>* Getkeys();
    // The object as JSON text ("null" for a null reader).
    System::String* ToString() override;
    // The parsed text when it is a T (a list type), else null.
    template <class T>
    static T* ParseList(System::String* jsonString) {
        return managed::As<T*>(managed::json::Parse(jsonString));
    }

    // Null for an absent key or a null; otherwise a reader over the value (a null reader when it is not
    // an object).
    JsonReader* GetField(System::String* name);
    // Null for an absent key, a null, and a value that is not an object.
    JsonReader* GetJsonReader(System::String* name);
    // A reader per element, a null reader for an element that is not an object; empty for an absent key.
    List<JsonReader*>* GetJsonReaderList(System::String* name);
    // The array for ReadEach: null for an absent key; FormatException, as GetJsonReaderList, for another value.
    ObjectList* GetObjectList(System::String* name);
    // read(reader, i) for each element of the list, as over GetJsonReaderList's readers (a null reader
    // for an element that is not an object), through one reader aimed at each element in turn: `read`
    // must not keep it. Nothing for a null list.
    template <class Read>
    static void ReadEach(ObjectList* list, Read&& read) {
        const int32_t count = ElementCount(list);
        JsonReader* element = count > 0 ? managed::New<JsonReader>(static_cast<JsonObject*>(nullptr)) : nullptr;
        for (int32_t i = 0; i < count; ++i) {
            element->AimAt(list, i);
            read(element, i);
        }
    }
    // The list's element count; 0 for null.
    static int32_t ElementCount(ObjectList* list);
    // The array itself; a new empty list for an absent key; null for a null or a value that is not an array.
    ObjectList* GetList(System::String* name);

    // Every element converted strictly from its text form; empty for an absent key.
    List<int32_t>* GetIntList(System::String* name);
    List<float>* GetFloatList(System::String* name);
    List<bool>* GetBoolList(System::String* name);
    List<System::String*>* GetStringList(System::String* name);

    // The object itself; a new empty dictionary for an absent key; null for a null or another value.
    JsonObject* GetDictionaryStringObject(System::String* name);
    // Every entry's value converted strictly; empty for an absent key or a null.
    Dictionary<System::String*, int32_t>* GetDictionaryStringInt(System::String* name);
    Dictionary<System::String*, float>* GetDictionaryStringFloat(System::String* name);
    // Every entry's value as its text form, "" for a null; empty for an absent key, a null or another value.
    Dictionary<System::String*, System::String*>* GetDictionaryStringString(System::String* name);
    // Every key converted strictly to an integer; empty for an absent key or a null.
    Dictionary<int32_t, System::Object*>* GetDictionaryIntObject(System::String* name);

    // The value's text form parsed leniently; the default for an absent key, a null or no parse.
    System::String* GetString(System::String* name, System::String* defaultValue);
    bool GetBool(System::String* name, bool defaultValue);
    int32_t GetInt(System::String* name, int32_t defaultValue);
    int64_t GetLong(System::String* name, int64_t defaultValue);
    float GetFloat(System::String* name, float defaultValue);
    double GetDouble(System::String* name, double defaultValue);
    // The text form parsed exactly in the format, or in the general date syntax; the default for an
    // absent key, a null or no parse.
    DateTime GetDateTime(System::String* name, System::String* format, DateTime defaultValue);
    DateTime GetDateTime(System::String* name, DateTime defaultValue);

    // The general conversion to T (int32_t, int64_t, float, bool or System::String*); a failure is
    // written once at the fatal level ("Convert Error! Key "…" could not convert to Int32") and gives
    // the default.
    template <class T>
    T GetValue(System::String* name, T defaultValue) {
        System::Object* value = nullptr;
        if (!TryGetValue(name, value) || value == nullptr) return defaultValue;
        T result{};
        if (Convert(value, result)) return result;
        ReportConvertError(name, TypeName(result));
        return defaultValue;
    }

  private:
    JsonObject* mJson;  // null for a null reader; changes only for ReadEach's element reader
    // Where the next key read is looked for first: records read their keys in the order the answers
    // write them, so the entry after the last one found is usually the one asked for.
    int32_t mNextEntry = 0;

    // Over the list's element i (a null reader when it is not an object), read from its first key.
    void AimAt(ObjectList* list, int32_t i);
    // The key's value (false when absent); FormatException on a null reader.
    bool TryGetValue(System::String* name, System::Object*& value);
    // The value when it is an array: null for an absent key; FormatException for a null or another value.
    ObjectList* StrictList(System::String* name, const char* elementType);
    JsonObject* StrictObject(System::String* name, const char* valueType);
    [[noreturn]] static void Unreadable(System::String* name, const char* what);
    void ReportConvertError(System::String* name, const char* typeName);

    static bool Convert(System::Object* v, int32_t& r) { return managed::json::ChangeToInt32(v, r); }
    static bool Convert(System::Object* v, int64_t& r) { return managed::json::ChangeToInt64(v, r); }
    static bool Convert(System::Object* v, float& r) { return managed::json::ChangeToSingle(v, r); }
    static bool Convert(System::Object* v, bool& r) { return managed::json::ChangeToBoolean(v, r); }
    static bool Convert(System::Object* v, System::String*& r) { return managed::json::ChangeToString(v, r); }
    static const char* TypeName(int32_t) { return "Int32"; }
    static const char* TypeName(int64_t) { return "Int64"; }
    static const char* TypeName(float) { return "Single"; }
    static const char* TypeName(bool) { return "Boolean"; }
    static const char* TypeName(System::String*) { return "String"; }
};

}  // namespace Vantor::Common::Api
