#pragma once
// System.Uri: an absolute URI as the class library parses it (corlib/Uri.h), immutable. The text
// forms: OriginalString as given, AbsoluteUri canonical and escaped (what goes on the wire),
// ToString with safe escapes undone (for display).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Uri.h"

namespace System {

enum class UriPartial : int32_t { Scheme = 0, Authority = 1, Path = 2, Query = 3 };
MORVA_ENUM("System", UriPartial, Scheme, Authority, Path, Query)

class Uri : public Object {
    MORVA_CLASS("System", Uri, Object)
  public:
    // UriFormatException unless the text is an absolute URI (or an absolute file path);
    // ArgumentNullException naming "uriString" for null.
    explicit Uri(String* uriString);
    explicit Uri(const managed::corlib::Uri& parsed) : uri_(parsed) {}

    String* get_OriginalString();
    String* get_AbsoluteUri();
    String* get_Scheme();
    String* get_Host();
    int32_t get_Port() const { return uri_.Port(); }
    bool get_IsDefaultPort() const { return uri_.IsDefaultPort(); }
    String* get_Authority();
    String* get_UserInfo();
    String* get_AbsolutePath();
    String* get_Query();  // "?..." or empty, escaped
    String* get_Fragment();
    String* get_PathAndQuery();
    String* get_LocalPath();
    bool get_IsFile() const { return uri_.IsFile(); }
    bool get_IsLoopback() const { return uri_.IsLoopback(); }
    bool get_IsAbsoluteUri() const { return uri_.IsAbsoluteUri(); }
    // The escaped text up to and including the part named: "http:", "http://host:81",
    // "http://host:81/a/b", "http://host:81/a/b?q" (a fragment is never included).
    String* GetLeftPart(UriPartial part);

    String* ToString() override;
    // Same canonical text (AbsoluteUri), fragment ignored.
    bool Equals(Object* other) override;
    int32_t GetHashCode() override;

    const managed::corlib::Uri& Value() const { return uri_; }

  private:
    managed::corlib::Uri uri_;
};

}  // namespace System

namespace managed {
// The class library's web module in the core library: System.Uri and UriPartial, the streams, the
// HTTP request and response and the web client (once; later calls do nothing).
void RegisterNetClasses();
}  // namespace managed
