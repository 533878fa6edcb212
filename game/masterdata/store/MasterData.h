#pragma once
// The server's answer about the current master database (its MD5 hash and download address), and whether
// the local file must be downloaded again.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Database {

class MasterData : public System::Object {
    MORVA_CLASS("Vantor.Database", MasterData, System::Object)

  public:
    // "hash" and "url" of the answer (the empty text when absent or null); FormatException for a reader
    // without an object.
    explicit MasterData(Common::Api::JsonReader* reader);

    System::String* get_Hash() const { return hash_; }
    void set_Hash(System::String* value) { hash_ = value; }
    System::String* get_Url() const { return url_; }
    void set_Url(System::String* value) { url_ = value; }
    // True from construction until UpdateCheck finds the hashes equal.
    bool get_IsUpdate() const { return isUpdate_; }
    void set_IsUpdate(bool value) { isUpdate_ = value; }

    // Whether Hash differs from the local hash (exact text); kept in IsUpdate.
    bool UpdateCheck(System::String* localHash);

  private:
    System::String* hash_ = nullptr;
    System::String* url_ = nullptr;
    bool isUpdate_ = true;
};

}  // namespace Vantor::Database
