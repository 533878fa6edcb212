/*
 * Gives requests, responses and transports a common vocabulary, in a form that both C++ and
 * managed code can name. Each enumeration is declared with fixed numbers and then listed again for
 * the managed binding, so the two lists have to change together. An exchange reports back through
 * the delegates at the end, which pass the request along so that one handler can serve several
 * requests. The two lookup functions are defined over separate tables in the .cpp, which have to
 * follow the enumerations as well.
 */
#pragma once
// What every exchange of the client shares: the method and request-type enumerations, the standard
// status codes, the three handler types and the content-type texts.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"

namespace Pinwale::Network {

// Forward declarations are enough here, since the delegates mention both classes by pointer; it
// also keeps this header free of theirs.
class HTTPRequest;
class HTTPResponse;

// A new member also needs a case in HTTPMethodName, which otherwise returns the empty text for it,
// and a place in the list below.
enum class HTTPMethod : int32_t {
    Options = 0,
    Get = 1,
    Head = 2,
    Post = 3,
    Put = 4,
    Delete = 5,
    Trace = 6,
    Connect = 7
};
MORVA_ENUM("Pinwale.Network", HTTPMethod, Options, Get, Head, Post, Put, Delete, Trace, Connect)

// Which payload field of the response a transport fills.
enum class HTTPRequestType : int32_t { Text = 0, AssetBundle = 1, Texture = 2, Binary = 3, Download = 4 };
// Member names are repeated by hand; a type added above has to be added here as well.
MORVA_ENUM("Pinwale.Network", HTTPRequestType, Text, AssetBundle, Texture, Binary, Download)

enum class HTTPStatus : int32_t {
    // The numbers have gaps, so a range check can't replace IsHTTPStatus: 299 lies between IMUsed
    // (226) and MultipleChoices (300) and is no member. A code outside the list can still arrive
    // from a server, so test the number before treating it as a member.
    Continue = 100,
    SwitchingProtocols = 101,
    Processing = 102,
    OK = 200,
    Created = 201,
    Accepted = 202,
    NonAuthoritativeInformation = 203,
    NoContent = 204,
    ResetContent = 205,
    PartialContent = 206,
    MultiStatus = 207,
    AlreadyReported = 208,
    IMUsed = 226,
    MultipleChoices = 300,
    MovedPermanently = 301,
    Found = 302,
    SeeOther = 303,
    NotModified = 304,
    UseProxy = 305,
    TemporaryRedirect = 307,
    PermanentRedirect = 308,
    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthenticationRequired = 407,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    LengthRequired = 411,
    PreconditionFailed = 412,
    RequestEntityTooLarge = 413,
    RequestURITooLong = 414,
    UnsupportedMediaType = 415,
    RequestedRangeNotSatisfiable = 416,
    ExpectationFailed = 417,
    IAmATeapot = 418,
    UnprocessableEntity = 422,
    Locked = 423,
    FailedDependency = 424,
    UpgradeRequired = 426,
    PreconditionRequired = 428,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    UnavailableForLegalReasons = 451,
    InternalServerError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
    HTTPVersionNotSupported = 505,
    VariantAlsoNegotiates = 506,
    InsufficientStorage = 507,
    LoopDetected = 508,
    NotExtended = 510,
    NetworkAuthenticationRequired = 511,
};
// Third place that holds the status list, beside the enum and kHTTPStatusCodes in the .cpp. The
// size assertion there counts that table alone and doesn't notice a member left out here.
MORVA_ENUM("Pinwale.Network", HTTPStatus, Continue, SwitchingProtocols, Processing, OK, Created, Accepted,
           NonAuthoritativeInformation, NoContent, ResetContent, PartialContent, MultiStatus, AlreadyReported, IMUsed,
           MultipleChoices, MovedPermanently, Found, SeeOther, NotModified, UseProxy, TemporaryRedirect,
           PermanentRedirect, BadRequest, Unauthorized, PaymentRequired, Forbidden, NotFound, MethodNotAllowed,
           NotAcceptable, ProxyAuthenticationRequired, RequestTimeout, Conflict, Gone, LengthRequired,
           PreconditionFailed, RequestEntityTooLarge, RequestURITooLong, UnsupportedMediaType,
           RequestedRangeNotSatisfiable, ExpectationFailed, IAmATeapot, UnprocessableEntity, Locked, FailedDependency,
           UpgradeRequired, PreconditionRequired, TooManyRequests, RequestHeaderFieldsTooLarge,
           UnavailableForLegalReasons, InternalServerError, NotImplemented, BadGateway, ServiceUnavailable,
           GatewayTimeout, HTTPVersionNotSupported, VariantAlsoNegotiates, InsufficientStorage, LoopDetected,
           NotExtended, NetworkAuthenticationRequired)

// Whether the code is one of the 59 members.
bool IsHTTPStatus(int64_t code);
// The method's member name ("Put"); empty for a value that is no member.
const char* HTTPMethodName(HTTPMethod method);

// Holds constants and has no instance state.
class ContentType : public System::Object {
    MORVA_MEMBERLESS_CLASS("Pinwale.Network", ContentType, System::Object)
  public:
    static constexpr const char* ApplicationFormUrlEncoded = "application/x-www-form-urlencoded";
    // The charset is part of the text, so comparing it for equality with a bare "application/json"
    // fails.
    static constexpr const char* ApplicationJson = "application/json;charset=utf-8";
};

// Success of an exchange.
class ResponseDelegate : public managed::DelegateOf<void(HTTPRequest*, HTTPResponse*)> {
    // Has the same signature as ErrorDelegate but is a type of its own, so a success handler can't
    // be passed where a failure handler is expected.
    MORVA_CLASS("Pinwale.Network", ResponseDelegate, System::MulticastDelegate)
};
// Failure of an exchange: the response carries the status and the error text.
class ErrorDelegate : public managed::DelegateOf<void(HTTPRequest*, HTTPResponse*)> {
    // Takes the response as a pointer that may be null when the exchange failed without one, as
    // the exchange watcher's contract in HTTPService.h also allows.
    MORVA_CLASS("Pinwale.Network", ErrorDelegate, System::MulticastDelegate)
};
// Progress of a running exchange, on the transport's scale (0..1 or 0..100).
class ProgressDelegate : public managed::DelegateOf<void(HTTPRequest*, float)> {
    // The float carries no unit: 0.5 is half done on the one scale and half a percent on the
    // other, so a handler has to know which transport serves the request.
    MORVA_CLASS("Pinwale.Network", ProgressDelegate, System::MulticastDelegate)
};

}  // namespace Pinwale::Network
