/*
 * Builds a response from a plain status or from a transport's header map, and answers header
 * lookups on it. With a map, the status line found there goes through ExtractStatus, which falls
 * back to OK instead of failing. Lookups change the asked name but not the map's keys, so whoever
 * fills the map must store its names in upper case.
 */
#include "framework/network/HTTPResponse.h"

#include <charconv>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/rendering/Texture.h"

namespace Pinwale::Network {
namespace {
System::String* ResponseStatusKey() { return MORVA_LITERAL("STATUS"); }
}  // namespace

HTTPResponse::HTTPResponse(HTTPStatus status, System::String* errorText)
    : headers_(managed::New<HeaderMap>()),
      status_(status),
      errorText_(errorText ? errorText : System::String::Empty()) {}

HTTPResponse::HTTPResponse(HeaderMap* headers, System::String* errorText)
    : headers_(headers ? headers : managed::New<HeaderMap>()),
      errorText_(errorText ? errorText : System::String::Empty()) {
    System::String* statusLine = nullptr;
    if (headers_->TryGetValue(ResponseStatusKey(), &statusLine) && statusLine != nullptr)
        status_ = ExtractStatus(statusLine);
}

bool HTTPResponse::get_HasErrorText() const { return !System::String::IsNullOrEmpty(errorText_); }

// A null map, which set_Headers can store, counts as having no headers.
bool HTTPResponse::HeaderContains(System::String* key) {
    if (key == nullptr || headers_ == nullptr) return false;
    System::String* value = nullptr;
    return headers_->TryGetValue(managed::StringOps::ToUpper(key), &value) && !System::String::IsNullOrEmpty(value);
}

System::String* HTTPResponse::GetHeader(System::String* key, System::String* defaultValue) {
    // This test also covers a null key and a null map, so get_Item below runs only for an entry
    // that exists. An empty value gives the default too.
    if (!HeaderContains(key)) return defaultValue;
    return headers_->get_Item(managed::StringOps::ToUpper(key));
}

HTTPStatus HTTPResponse::ExtractStatus(System::String* status) {
    if (status == nullptr) return HTTPStatus::OK;
    // The second piece of the text split at single blanks: "HTTP/1.1", "404", "Not", "Found".
    std::u16string_view text = status->View();
    size_t first = text.find(u' ');
    if (first == std::u16string_view::npos) return HTTPStatus::OK;
    std::u16string_view code = text.substr(first + 1);
    // Without a second blank, find returns npos and substr keeps the rest, so "HTTP/1.1 404" also
    // gives "404".
    code = code.substr(0, code.find(u' '));
    // Two blanks in a row leave an empty piece. The limit of nine characters, sign included, keeps
    // the sum below far from overflow.
    if (code.empty() || code.size() > 9) return HTTPStatus::OK;
    int64_t value = 0;
    size_t i = 0;
    if (code[0] == u'+' || code[0] == u'-') i = 1;  // an integer's own sign, as a decimal parse takes it
    if (i == code.size()) return HTTPStatus::OK;
    for (; i < code.size(); ++i) {
        if (code[i] < u'0' || code[i] > u'9') return HTTPStatus::OK;
        // "404" runs through 4, 40 and 404.
        value = value * 10 + (code[i] - u'0');
    }
    if (code[0] == u'-') value = -value;
    return IsHTTPStatus(value) ? static_cast<HTTPStatus>(value) : HTTPStatus::OK;
}

MORVA_BIND(HTTPResponse) {
    using namespace managed;
    MORVA_PROPERTY(Headers);
    MORVA_PROPERTY(Status);
    MORVA_PROPERTY(Text);
    MORVA_PROPERTY(Bytes);
    MORVA_PROPERTY(Texture);
    MORVA_PROPERTY(Bundle);
    MORVA_PROPERTY(ErrorText);
    MORVA_GETTER(HasErrorText);
    MORVA_METHOD(HeaderContains).Params("key");
    MORVA_METHOD(GetHeader).Params("key, defaultValue");
    MORVA_METHOD(ExtractStatus, MethodAttr::Private | MethodAttr::Static);
}

}  // namespace Pinwale::Network
