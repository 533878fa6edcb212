#pragma once
// Answer objects a record cannot be built without.
namespace System {
class String;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {
// The member's reader; FormatException naming the key when the member is absent, null or no object,
// which the request layer reports as a malformed answer.
Common::Api::JsonReader* RequiredJsonReader(Common::Api::JsonReader* json, const char* key);
}  // namespace Vantor::Model
