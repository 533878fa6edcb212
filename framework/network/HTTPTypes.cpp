/*
 * Answers two lookups over the types its header declares, one for status numbers and one for
 * method names, and binds Invoke of the three handler delegates.
 */
#include "framework/network/HTTPTypes.h"

#include <algorithm>
#include <iterator>

#include "platform/managed/Binding.h"

namespace Pinwale::Network {
namespace {
// Must stay in ascending order, because IsHTTPStatus searches it by halving. A new HTTPStatus
// member needs its number here too.
constexpr int16_t kHTTPStatusCodes[] = {100, 101, 102, 200, 201, 202, 203, 204, 205, 206, 207, 208, 226, 300, 301,
                                        302, 303, 304, 305, 307, 308, 400, 401, 402, 403, 404, 405, 406, 407, 408,
                                        409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 422, 423, 424, 426, 428,
                                        429, 431, 451, 500, 501, 502, 503, 504, 505, 506, 507, 508, 510, 511};
// Catches a dropped or extra entry, but not a mistyped or misplaced one.
static_assert(std::size(kHTTPStatusCodes) == 59);
}  // namespace

bool IsHTTPStatus(int64_t code) {
    // Comparing as int64_t keeps large inputs whole: 65736 narrowed to 16 bits would become 200
    // and pass as OK.
    return std::binary_search(std::begin(kHTTPStatusCodes), std::end(kHTTPStatusCodes), code,
                              [](int64_t a, int64_t b) { return a < b; });
}

const char* HTTPMethodName(HTTPMethod method) {
    switch (method) {
        case HTTPMethod::Options:
            return "Options";
        case HTTPMethod::Get:
            return "Get";
        case HTTPMethod::Head:
            return "Head";
        case HTTPMethod::Post:
            return "Post";
        case HTTPMethod::Put:
            return "Put";
        case HTTPMethod::Delete:
            return "Delete";
        case HTTPMethod::Trace:
            return "Trace";
        case HTTPMethod::Connect:
            return "Connect";
    }
    // Reached by a number cast to the enum from outside 0..7.
    return "";
}

MORVA_BIND(ResponseDelegate) { MORVA_METHOD(Invoke); }
MORVA_BIND(ErrorDelegate) { MORVA_METHOD(Invoke); }
MORVA_BIND(ProgressDelegate) { MORVA_METHOD(Invoke); }

}  // namespace Pinwale::Network
