#pragma once
// One exchange's request, as game code builds it: URI, method, request type, headers, form fields
// or a raw body, limits and handlers. Send runs the before-send hook, queues the request on the
// HTTP service and runs the after-send hook; a transport later calls exactly one of the response
// or error handlers (none for a cancelled exchange). Get keeps its query as fields and rebuilds
// the URI from them when sent. Main thread.

#include <cstdint>

#include "framework/core/caching/Memory.h"
#include "framework/network/HTTPTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class Uri;
}

namespace Pinwale {
class QueryParameter;
}

namespace Pinwale::Network {

using TextList = managed::List<System::String*>;
using TextMap = managed::Dictionary<System::String*, System::String*>;
using BodyMap = managed::Dictionary<System::String*, TextList*>;
using TextArray = managed::Array<System::String*>;
using ByteArray = managed::Array<uint8_t>;

class HTTPRequest : public System::Object {
    MORVA_CLASS("Pinwale.Network", HTTPRequest, System::Object)
  public:
    explicit HTTPRequest(managed::NoConstructorTag) {}
    // The URL is parsed into a URI (UriFormatException unless absolute). Limits, Sync and Stub
    // come from the network configuration, through the clamping setters.
    HTTPRequest(System::String* url, HTTPMethod method, HTTPRequestType type)
        : HTTPRequest(managed::NoConstructorTag{}) {
        Ctor(url, method, type);
    }
    HTTPRequest(System::String* url, HTTPRequestType type, HTTPMethod method) : HTTPRequest(url, method, type) {}
    HTTPRequest(System::Uri* uri, HTTPMethod method, HTTPRequestType type) : HTTPRequest(managed::NoConstructorTag{}) {
        Ctor(uri, method, type);
    }
    HTTPRequest(System::Uri* uri, HTTPRequestType type, HTTPMethod method) : HTTPRequest(uri, method, type) {}
    void Ctor(System::String* url, HTTPMethod method, HTTPRequestType type);
    void Ctor(System::String* url, HTTPRequestType type, HTTPMethod method) { Ctor(url, method, type); }
    void Ctor(System::Uri* uri, HTTPMethod method, HTTPRequestType type);
    void Ctor(System::Uri* uri, HTTPRequestType type, HTTPMethod method) { Ctor(uri, method, type); }

    System::Uri* get_Uri() const { return uri_; }
    HTTPMethod get_Method() const { return method_; }
    HTTPRequestType get_Type() const { return type_; }

    float get_Timeout() const { return timeout_; }
    // Above Config.MaxTimeout: the maximum; then below 0: Config.Timeout.
    void set_Timeout(float value);
    int32_t get_RetryCount() const { return retryCount_; }
    // Above Config.MaxRetryCount: the maximum; then below 0: Config.RetryCount.
    void set_RetryCount(int32_t value);
    int32_t get_BundleVersion() const { return bundleVersion_; }
    // Below 0: Config.BundleVersion.
    void set_BundleVersion(int32_t value);
    float get_ProgressInterval() const { return progressInterval_; }
    // Below 0: 0.
    void set_ProgressInterval(float value);
    bool get_Sync() const { return sync_; }
    void set_Sync(bool value) { sync_ = value; }
    bool get_Stub() const { return stub_; }
    void set_Stub(bool value) { stub_ = value; }
    System::String* get_FileName() const { return fileName_; }
    void set_FileName(System::String* value) { fileName_ = value; }
    ResponseDelegate* get_ResponseHandler() const { return responseHandler_; }
    void set_ResponseHandler(ResponseDelegate* value) { responseHandler_ = value; }
    ErrorDelegate* get_ErrorHandler() const { return errorHandler_; }
    void set_ErrorHandler(ErrorDelegate* value) { errorHandler_ = value; }
    ProgressDelegate* get_ProgressHandler() const { return progressHandler_; }
    void set_ProgressHandler(ProgressDelegate* value) { progressHandler_ = value; }

    // Name and value trimmed; an existing entry of the trimmed name is replaced. Names are
    // case-sensitive. ArgumentNullException for a missing name or value (nothing stored).
    void SetHeader(System::String* name, System::String* value);
    // The value under the trimmed name, or the empty text.
    System::String* GetHeader(System::String* name);
    // Exactly that name, not trimmed.
    void RemoveHeader(System::String* name);
    TextMap* GetAllHeaders();
    bool HeaderIsEmpty();

    // Appends the values to the field's list (names and values as given).
    void AddBody(System::String* name, System::String* value);
    void AddBody(System::String* name, System::String* value, TextArray* moreValues);
    void AddBody(TextMap* dict);
    void SetRawBody(System::String* textData);  // its UTF-8 bytes
    void SetRawBody(ByteArray* byteData);       // the array itself
    ByteArray* GetRawBody() const { return rawBody_; }
    System::String* GetBody(System::String* name);
    TextList* GetBodies(System::String* name);
    BodyMap* GetAllBodies();  // a new map sharing the value lists
    bool BodyIsEmpty();       // the raw body does not count
    // The text the transports send and the signatures cover: the raw body as UTF-8, else the
    // fields form-encoded ("a=1&a=2&b=x"), else empty.
    System::String* GetRequestBody();

    // Data travelling with the request, never sent.
    template <class T>
    T GetAttribute(System::String* key) {
        return attributes_->Get<T>(key);
    }
    template <class T>
    T GetAttribute(System::String* key, T defaultValue) {
        return attributes_->Get<T>(key, defaultValue);
    }
    template <class T>
    void SetAttribute(System::String* key, T value) {
        attributes_->Set<T>(key, value);
    }
    bool ContainsAttribute(System::String* key);
    void RemoveAttribute(System::String* key);
    void RemoveAllAttributes();

    // Before-send hook, queue on the HTTP service, after-send hook. An error of the first hook
    // leaves the request unsent (and skips the second).
    void Send();
    // Cancels the exchange a worker runs for this request; a queued request stays queued.
    void Cancel();

    // The URI's text as the transports request it and the signatures cover it: the canonical,
    // escaped form (AbsoluteUri).
    static System::String* UriText(System::Uri* uri);

  protected:
    virtual void OnBeforeSend() {}
    virtual void OnAfterSend() {}
    void set_Uri(System::Uri* value) { uri_ = value; }
    void set_Method(HTTPMethod value) { method_ = value; }
    void set_Type(HTTPRequestType value) { type_ = value; }
    // The URI's text without its query (from "?" on).
    System::String* GetUrlRemovedQuery(System::Uri* uri);

  private:
    float timeout_ = 0.0f;
    int32_t retryCount_ = 0;
    float progressInterval_ = 0.0f;
    int32_t bundleVersion_ = 0;
    TextMap* headers_ = nullptr;
    BodyMap* body_ = nullptr;
    Pinwale::Memory* attributes_ = nullptr;
    ByteArray* rawBody_ = nullptr;
    System::Uri* uri_ = nullptr;
    HTTPMethod method_ = HTTPMethod::Get;
    HTTPRequestType type_ = HTTPRequestType::Text;
    ResponseDelegate* responseHandler_ = nullptr;
    ErrorDelegate* errorHandler_ = nullptr;
    ProgressDelegate* progressHandler_ = nullptr;
    bool sync_ = false;
    bool stub_ = false;
    System::String* fileName_ = nullptr;
};

// A GET whose query lives in `parameters`: taken apart at construction, rebuilt when sent.
class Get : public HTTPRequest {
    MORVA_CLASS("Pinwale.Network", Get, HTTPRequest)
  public:
    explicit Get(managed::NoConstructorTag) : HTTPRequest(managed::NoConstructorTag{}) {}
    explicit Get(System::String* url) : Get(url, HTTPRequestType::Text) {}
    Get(System::String* url, HTTPRequestType requestType) : Get(managed::NoConstructorTag{}) { Ctor(url, requestType); }
    void Ctor(System::String* url) { Ctor(url, HTTPRequestType::Text); }
    void Ctor(System::String* url, HTTPRequestType requestType);

    void AddParam(System::String* name, System::String* value);
    void AddParam(System::String* name, System::String* value, TextArray* moreValues);
    void AddParam(TextMap* dict);
    void AddParam(BodyMap* dict);
    System::String* GetParam(System::String* name);
    TextList* GetParams(System::String* name);
    BodyMap* GetAllParams();
    bool ParamsIsEmpty();

  protected:
    // The URI becomes the current one with "?" and the encoded parameters (when there are any).
    void OnBeforeSend() override;

  private:
    QueryParameter* parameters_ = nullptr;
};

class Post : public HTTPRequest {
    MORVA_CLASS("Pinwale.Network", Post, HTTPRequest)
  public:
    explicit Post(managed::NoConstructorTag) : HTTPRequest(managed::NoConstructorTag{}) {}
    explicit Post(System::String* url) : Post(managed::NoConstructorTag{}) { Ctor(url); }
    void Ctor(System::String* url) { HTTPRequest::Ctor(url, HTTPMethod::Post, HTTPRequestType::Text); }
};

}  // namespace Pinwale::Network
