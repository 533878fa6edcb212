/*
 * Fetches a member object that an answer must have, or raises a managed FormatException that names
 * the key.
 */
#include "game/model/RequiredJson.h"

#include "game/api/JsonReader.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

Common::Api::JsonReader* RequiredJsonReader(Common::Api::JsonReader* json, const char* key) {
    // Checked first, because the next step calls a method on json.
    if (json == nullptr) managed::RaiseException("System", "FormatException", "Key \"%s\": no answer object", key);
    Common::Api::JsonReader* member = json->GetJsonReader(System::String::New(key));
    if (member == nullptr) managed::RaiseException("System", "FormatException", "Key \"%s\": no object", key);
    return member;
}

}  // namespace Vantor::Model
