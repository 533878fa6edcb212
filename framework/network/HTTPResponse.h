#pragma once
// The answer of one exchange as a transport (or the stub provider) hands it to a handler: the
// response headers (the status line under "STATUS" when known), the status, the payload field of
// the request's type and the transport's error text. Header lookups upper-case the asked name.

#include "framework/network/HTTPTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {
class AssetBundle;
class Texture2D;
}  // namespace MorvaEngine

namespace Pinwale::Network {

using HeaderMap = managed::Dictionary<System::String*, System::String*>;

class HTTPResponse : public System::Object {
    MORVA_CLASS("Pinwale.Network", HTTPResponse, System::Object)
  public:
    static constexpr const char* StatusKey = "STATUS";

    HTTPResponse() : HTTPResponse(HTTPStatus::OK) {}
    explicit HTTPResponse(HTTPStatus status) : HTTPResponse(status, nullptr) {}
    HTTPResponse(HTTPStatus status, System::String* errorText);
    explicit HTTPResponse(HeaderMap* headers) : HTTPResponse(headers, nullptr) {}
    // Keeps the map (not copied); the status comes from its "STATUS" line, else OK. A null map
    // becomes a new empty one. A null error text is stored as the empty text.
    HTTPResponse(HeaderMap* headers, System::String* errorText);

    HeaderMap* get_Headers() const { return headers_; }
    void set_Headers(HeaderMap* value) { headers_ = value; }
    HTTPStatus get_Status() const { return status_; }
    void set_Status(HTTPStatus value) { status_ = value; }
    System::String* get_Text() const { return text_; }
    void set_Text(System::String* value) { text_ = value; }
    managed::Array<uint8_t>* get_Bytes() const { return bytes_; }
    void set_Bytes(managed::Array<uint8_t>* value) { bytes_ = value; }
    MorvaEngine::Texture2D* get_Texture() const { return texture_; }
    void set_Texture(MorvaEngine::Texture2D* value) { texture_ = value; }
    MorvaEngine::AssetBundle* get_Bundle() const { return bundle_; }
    void set_Bundle(MorvaEngine::AssetBundle* value) { bundle_ = value; }
    System::String* get_ErrorText() const { return errorText_; }
    void set_ErrorText(System::String* value) { errorText_ = value; }

    bool get_HasErrorText() const;
    // Present under the upper-cased key with a non-empty value.
    bool HeaderContains(System::String* key);
    System::String* GetHeader(System::String* key, System::String* defaultValue);

    // The status a status line names ("HTTP/1.1 404 Not Found" gives NotFound): the second piece
    // of the text split at single blanks, when it is a decimal member code; OK otherwise, also for
    // a text that is no status line.
    static HTTPStatus ExtractStatus(System::String* status);

  private:
    HeaderMap* headers_ = nullptr;
    HTTPStatus status_ = HTTPStatus::OK;
    System::String* text_ = nullptr;
    managed::Array<uint8_t>* bytes_ = nullptr;
    MorvaEngine::Texture2D* texture_ = nullptr;
    MorvaEngine::AssetBundle* bundle_ = nullptr;
    System::String* errorText_ = nullptr;
};

}  // namespace Pinwale::Network
