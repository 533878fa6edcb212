#include "framework/network/HTTPRequest.h"

#include <cstring>

#include "framework/core/text/QueryParameter.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPService.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/net/Uri.h"

namespace Pinwale::Network {
namespace {
[[noreturn]] void ThrowMissingArgument(const char* name) {
    managed::corlib::ThrowManaged(managed::corlib::ArgumentNullError("Value cannot be null.", name));
}

// The fields as a query set sharing the request's map: the body operations are its operations.
QueryParameter* FieldsOf(BodyMap* map) { return managed::New<QueryParameter>(map); }
}  // namespace

// --- HTTPRequest ------------------------------------------------------------------------------

void HTTPRequest::Ctor(System::String* url, HTTPMethod method, HTTPRequestType type) {
    Ctor(managed::New<System::Uri>(url), method, type);
}

void HTTPRequest::Ctor(System::Uri* uri, HTTPMethod method, HTTPRequestType type) {
    uri_ = uri;
    method_ = method;
    type_ = type;
    set_Timeout(Config::get_Timeout());
    set_RetryCount(Config::get_RetryCount());
    set_BundleVersion(Config::get_BundleVersion());
    set_ProgressInterval(Config::get_ProgressInterval());
    sync_ = Config::get_SyncRequest();
    stub_ = Config::get_StubRequest();
    headers_ = managed::New<TextMap>();
    body_ = managed::New<BodyMap>();
    attributes_ = managed::New<Pinwale::Memory>();
}

void HTTPRequest::set_Timeout(float value) {
    if (value > Config::get_MaxTimeout()) value = Config::get_MaxTimeout();
    if (value < 0.0f) value = Config::get_Timeout();
    timeout_ = value;
}

void HTTPRequest::set_RetryCount(int32_t value) {
    if (value > Config::get_MaxRetryCount()) value = Config::get_MaxRetryCount();
    if (value < 0) value = Config::get_RetryCount();
    retryCount_ = value;
}

void HTTPRequest::set_BundleVersion(int32_t value) {
    if (value < 0) value = Config::get_BundleVersion();
    bundleVersion_ = value;
}

void HTTPRequest::set_ProgressInterval(float value) { progressInterval_ = value < 0.0f ? 0.0f : value; }

void HTTPRequest::SetHeader(System::String* name, System::String* value) {
    if (name == nullptr) ThrowMissingArgument("name");
    if (value == nullptr) ThrowMissingArgument("value");
    System::String* key = managed::StringOps::Trim(name);
    headers_->Remove(key);
    headers_->Add(key, managed::StringOps::Trim(value));
}

System::String* HTTPRequest::GetHeader(System::String* name) {
    System::String* value = nullptr;
    if (name != nullptr && headers_->TryGetValue(managed::StringOps::Trim(name), &value) && value != nullptr)
        return value;
    return System::String::Empty();
}

void HTTPRequest::RemoveHeader(System::String* name) {
    if (name != nullptr) headers_->Remove(name);
}

TextMap* HTTPRequest::GetAllHeaders() {
    auto* copy = managed::New<TextMap>();
    for (auto& entry : *headers_) copy->Add(entry.key, entry.value);
    return copy;
}

bool HTTPRequest::HeaderIsEmpty() { return headers_->Count() == 0; }

void HTTPRequest::AddBody(System::String* name, System::String* value) { AddBody(name, value, nullptr); }

void HTTPRequest::AddBody(System::String* name, System::String* value, TextArray* moreValues) {
    if (name == nullptr) ThrowMissingArgument("key");
    FieldsOf(body_)->AddParam(name, value, moreValues);
}

void HTTPRequest::AddBody(TextMap* dict) { FieldsOf(body_)->AddParam(dict); }

void HTTPRequest::SetRawBody(System::String* textData) {
    if (textData == nullptr) ThrowMissingArgument("s");
    rawBody_ = managed::corlib::Managed::GetBytes(managed::corlib::Encoding::UTF8(), textData);
}

void HTTPRequest::SetRawBody(ByteArray* byteData) { rawBody_ = byteData; }

System::String* HTTPRequest::GetBody(System::String* name) {
    if (name == nullptr) return System::String::Empty();
    return FieldsOf(body_)->GetParam(name);
}

TextList* HTTPRequest::GetBodies(System::String* name) {
    if (name == nullptr) return managed::New<TextList>();
    return FieldsOf(body_)->GetParams(name);
}

BodyMap* HTTPRequest::GetAllBodies() { return FieldsOf(body_)->GetAllParams(); }

bool HTTPRequest::BodyIsEmpty() { return body_->Count() == 0; }

System::String* HTTPRequest::GetRequestBody() {
    if (rawBody_ != nullptr) return managed::corlib::Managed::GetString(managed::corlib::Encoding::UTF8(), rawBody_);
    return FieldsOf(GetAllBodies())->ToString();
}

bool HTTPRequest::ContainsAttribute(System::String* key) { return attributes_->Contains(key); }
void HTTPRequest::RemoveAttribute(System::String* key) { attributes_->Remove(key); }
void HTTPRequest::RemoveAllAttributes() { attributes_->RemoveAll(); }

void HTTPRequest::Send() {
    OnBeforeSend();
    HTTPService::get_Instance()->Request(this);
    OnAfterSend();
}

void HTTPRequest::Cancel() { HTTPService::get_Instance()->Cancel(this); }

System::String* HTTPRequest::UriText(System::Uri* uri) {
    return uri != nullptr ? uri->get_AbsoluteUri() : System::String::Empty();
}

System::String* HTTPRequest::GetUrlRemovedQuery(System::Uri* uri) {
    System::String* text = UriText(uri);
    std::u16string_view view = text->View();
    size_t query = view.find(u'?');
    if (query == std::u16string_view::npos) return text;
    return System::String::NewUtf16(view.substr(0, query));
}

MORVA_BIND(HTTPRequest) {
    using namespace managed;
    constexpr uint32_t kProtected = MethodAttr::Private;  // not public to managed callers
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, HTTPMethod, HTTPRequestType)), kConstructorFlags)
        .Params("url, method, type");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, HTTPRequestType, HTTPMethod)), kConstructorFlags)
        .Params("url, type, method");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::Uri*, HTTPMethod, HTTPRequestType)), kConstructorFlags)
        .Params("uri, method, type");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::Uri*, HTTPRequestType, HTTPMethod)), kConstructorFlags)
        .Params("url, type, method");
    MORVA_FIELD_AS(timeout_, "timeout", FieldAttr::Private);
    MORVA_FIELD_AS(retryCount_, "retryCount", FieldAttr::Private);
    MORVA_FIELD_AS(progressInterval_, "progressInterval", FieldAttr::Private);
    MORVA_FIELD_AS(bundleVersion_, "bundleVersion", FieldAttr::Private);
    MORVA_FIELD_AS(headers_, "headers", FieldAttr::Private);
    MORVA_FIELD_AS(body_, "body", FieldAttr::Private);
    MORVA_FIELD_AS(attributes_, "attributes", FieldAttr::Private);
    MORVA_FIELD_AS(rawBody_, "rawBody", FieldAttr::Private);
    MORVA_GETTER(Uri);
    MORVA_GETTER(Method);
    MORVA_GETTER(Type);
    MORVA_PROPERTY(Timeout);
    MORVA_PROPERTY(RetryCount);
    MORVA_PROPERTY(BundleVersion);
    MORVA_PROPERTY(ProgressInterval);
    MORVA_PROPERTY(Sync);
    MORVA_PROPERTY(Stub);
    MORVA_PROPERTY(FileName);
    MORVA_PROPERTY(ResponseHandler);
    MORVA_PROPERTY(ErrorHandler);
    MORVA_PROPERTY(ProgressHandler);
    MORVA_METHOD(SetHeader).Params("name, value");
    MORVA_METHOD(GetHeader).Params("name");
    MORVA_METHOD(RemoveHeader).Params("name");
    MORVA_METHOD(GetAllHeaders);
    MORVA_METHOD(HeaderIsEmpty);
    MORVA_OVERLOAD(AddBody, (void(System::String*, System::String*, TextArray*))).Params("name, value, moreValues");
    MORVA_OVERLOAD(AddBody, (void(TextMap*))).Params("dict");
    MORVA_OVERLOAD(SetRawBody, (void(System::String*))).Params("textData");
    MORVA_OVERLOAD(SetRawBody, (void(ByteArray*))).Params("byteData");
    MORVA_METHOD(GetRawBody);
    MORVA_METHOD(GetBody).Params("name");
    MORVA_METHOD(GetBodies).Params("name");
    MORVA_METHOD(GetAllBodies);
    MORVA_METHOD(BodyIsEmpty);
    MORVA_METHOD(GetRequestBody);
    MORVA_METHOD(ContainsAttribute).Params("key");
    MORVA_METHOD(RemoveAttribute).Params("key");
    MORVA_METHOD(RemoveAllAttributes);
    MORVA_METHOD(Send);
    MORVA_METHOD(Cancel);
    MORVA_METHOD(OnBeforeSend, kProtected | MethodAttr::Virtual);
    MORVA_METHOD(OnAfterSend, kProtected | MethodAttr::Virtual);
    MORVA_METHOD(GetUrlRemovedQuery, kProtected).Params("uri");
}

// --- Get --------------------------------------------------------------------------------------

void Get::Ctor(System::String* url, HTTPRequestType requestType) {
    HTTPRequest::Ctor(url, HTTPMethod::Get, requestType);
    parameters_ = managed::New<QueryParameter>();
    System::String* query = get_Uri()->get_Query();
    if (System::String::IsNullOrEmpty(query)) return;
    parameters_->AddParam(QueryParameter::ParseQuery(query));
    set_Uri(managed::New<System::Uri>(GetUrlRemovedQuery(get_Uri())));
}

void Get::AddParam(System::String* name, System::String* value) { parameters_->AddParam(name, value); }
void Get::AddParam(System::String* name, System::String* value, TextArray* moreValues) {
    parameters_->AddParam(name, value, moreValues);
}
void Get::AddParam(TextMap* dict) { parameters_->AddParam(dict); }
void Get::AddParam(BodyMap* dict) { parameters_->AddParam(dict); }
System::String* Get::GetParam(System::String* name) { return parameters_->GetParam(name); }
TextList* Get::GetParams(System::String* name) { return parameters_->GetParams(name); }
BodyMap* Get::GetAllParams() { return parameters_->GetAllParams(); }
bool Get::ParamsIsEmpty() { return parameters_->IsEmpty(); }

void Get::OnBeforeSend() {
    System::String* text = UriText(get_Uri());
    if (!parameters_->IsEmpty()) text = managed::StringOps::Concat({text, parameters_->ToQuery()});
    set_Uri(managed::New<System::Uri>(text));
}

MORVA_BIND(Get) {
    using namespace managed;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*)), kConstructorFlags).Params("url");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, HTTPRequestType)), kConstructorFlags)
        .Params("url, requestType");
    MORVA_FIELD_AS(parameters_, "parameters", FieldAttr::Private);
    MORVA_OVERLOAD(AddParam, (void(System::String*, System::String*, TextArray*))).Params("name, value, moreValues");
    MORVA_OVERLOAD(AddParam, (void(TextMap*))).Params("dict");
    MORVA_OVERLOAD(AddParam, (void(BodyMap*))).Params("dict");
    MORVA_METHOD(GetParam).Params("name");
    MORVA_METHOD(GetParams).Params("name");
    MORVA_METHOD(GetAllParams);
    MORVA_METHOD(ParamsIsEmpty);
    MORVA_METHOD(OnBeforeSend, MethodAttr::Private | MethodAttr::Virtual);
}

MORVA_BIND(Post) {
    using namespace managed;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*)), kConstructorFlags).Params("url");
}

}  // namespace Pinwale::Network
