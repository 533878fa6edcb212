/*
 * Gives managed code an immutable URI object around the class library's parsed value, and
 * registers the web module's classes. Text is parsed once, in the constructor; after that each
 * getter builds a new managed string from the stored value. GetLeftPart, Equals and GetHashCode
 * share one base text, the canonical URI with its fragment cut off. The last part feeds every
 * class group of the module into the core library image, once per process.
 */
#include "platform/managed/net/Uri.h"

#include <functional>
#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"

namespace System {
namespace {
String* UriText(const std::u16string& s) { return String::NewUtf16(s); }

// Runs in the constructor's initializer, so a Uri whose text is rejected never comes into being.
// The null test has to come first because the lambda calls View() on the string.
managed::corlib::Uri ParseUri(String* uriString) {
    if (uriString == nullptr)
        managed::corlib::ThrowManaged(managed::corlib::ArgumentNullError("Value cannot be null.", "uriString"));
    return managed::corlib::CallManaged([uriString] { return managed::corlib::Uri(uriString->View()); });
}

std::u16string WithoutFragment(const managed::corlib::Uri& uri) {
    std::u16string text = uri.AbsoluteUri();
    text.resize(text.size() - uri.Fragment().size());
    return text;
}
}  // namespace

Uri::Uri(String* uriString) : uri_(ParseUri(uriString)) {}

String* Uri::get_OriginalString() { return UriText(uri_.OriginalString()); }
String* Uri::get_AbsoluteUri() { return UriText(uri_.AbsoluteUri()); }
String* Uri::get_Scheme() { return UriText(uri_.Scheme()); }
String* Uri::get_Host() { return UriText(uri_.Host()); }
String* Uri::get_Authority() { return UriText(uri_.Authority()); }
String* Uri::get_UserInfo() { return UriText(uri_.UserInfo()); }
String* Uri::get_AbsolutePath() { return UriText(uri_.AbsolutePath()); }
String* Uri::get_Query() { return UriText(uri_.Query()); }
String* Uri::get_Fragment() { return UriText(uri_.Fragment()); }
String* Uri::get_PathAndQuery() { return UriText(uri_.PathAndQuery()); }
String* Uri::get_LocalPath() { return UriText(uri_.LocalPath()); }

String* Uri::GetLeftPart(UriPartial part) {
    // Cut from the canonical text, so each part is spelt exactly as AbsoluteUri spells it.
    std::u16string text = WithoutFragment(uri_);
    if (part == UriPartial::Query) return UriText(text);
    text.resize(text.size() - uri_.Query().size());
    if (part == UriPartial::Path) return UriText(text);
    text.resize(text.size() - uri_.AbsolutePath().size());
    if (part == UriPartial::Authority) return UriText(text);
    if (part != UriPartial::Scheme)
        managed::ThrowNew<ArgumentException>("The parameter 'part' must be a valid UriPartial value.");
    const size_t colon = uri_.Scheme().size() + 1;
    const bool slashes = text.compare(colon, 2, u"//") == 0;
    return UriText(text.substr(0, colon + (slashes ? 2 : 0)));
}

String* Uri::ToString() { return UriText(uri_.ToString()); }

// dynamic_cast gives null for a null argument and for an object of another class, so both compare
// unequal instead of failing.
bool Uri::Equals(Object* other) {
    auto* that = dynamic_cast<Uri*>(other);
    return that != nullptr && WithoutFragment(uri_) == WithoutFragment(that->uri_);
}

// Must hash the same text that Equals compares, or equal URIs could land in different hash
// buckets. The cast keeps 32 bits of the hash.
int32_t Uri::GetHashCode() { return static_cast<int32_t>(std::hash<std::u16string>()(WithoutFragment(uri_))); }

MORVA_BIND(Uri) {
    using namespace managed;
    MORVA_GETTER(OriginalString);
    MORVA_GETTER(AbsoluteUri);
    MORVA_GETTER(Scheme);
    MORVA_GETTER(Host);
    MORVA_GETTER(Port);
    MORVA_GETTER(IsDefaultPort);
    MORVA_GETTER(Authority);
    MORVA_GETTER(UserInfo);
    MORVA_GETTER(AbsolutePath);
    MORVA_GETTER(Query);
    MORVA_GETTER(Fragment);
    MORVA_GETTER(PathAndQuery);
    MORVA_GETTER(LocalPath);
    MORVA_GETTER(IsFile);
    MORVA_GETTER(IsLoopback);
    MORVA_GETTER(IsAbsoluteUri);
    MORVA_METHOD(GetLeftPart).Params("part");
    MORVA_METHOD(ToString, kVirtualMethod);
    MORVA_METHOD(Equals, kVirtualMethod);
    MORVA_METHOD(GetHashCode, kVirtualMethod);
}

}  // namespace System

namespace System::IO {
// Declared by hand here, so a signature changed at the definition alone shows up as a link error,
// not at compile time.
void RegisterStreamClasses(managed::Image* image);
void RegisterTextStreamClasses(managed::Image* image);
}  // namespace System::IO
namespace System::Net {
void RegisterHttpClasses(managed::Image* image);
void RegisterWebClientClasses(managed::Image* image);
namespace Sockets {
void RegisterSocketClasses(managed::Image* image);
}
}  // namespace System::Net

namespace managed {
void RegisterNetClasses() {
    // Callers that arrive during the first registration wait until it is complete. If it throws,
    // the flag stays unset and the next call starts again from the first class.
    static std::once_flag once;
    std::call_once(once, [] {
        Image* image = GetCorlibImage();
        ClassList<System::UriPartial, System::Uri>::Register(image);
        System::IO::RegisterStreamClasses(image);
        System::IO::RegisterTextStreamClasses(image);
        System::Net::Sockets::RegisterSocketClasses(image);
        System::Net::RegisterHttpClasses(image);
        System::Net::RegisterWebClientClasses(image);
    });
}
}  // namespace managed
