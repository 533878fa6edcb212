// The client's version check before login: the plain request of the intro screen, unsigned, with the
// client's four headers and its user agent. The sample accepts every client version.
#include <string>

#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {
constexpr const char* kUserAgentStart = "/VantorQuellmarch/i:";
constexpr const char* kUserAgentEnd = "/e:s/";
constexpr size_t kMaxDeviceIdLength = 128;

bool IsClientUserAgent(const std::string& agent) {
    const std::string start = kUserAgentStart, end = kUserAgentEnd;
    return agent.size() >= start.size() + end.size() && agent.compare(0, start.size(), start) == 0 &&
           agent.compare(agent.size() - end.size(), end.size(), end) == 0 && agent.find("/u:") != std::string::npos &&
           agent.find("/d:") != std::string::npos && agent.find("/o:") != std::string::npos;
}
}  // namespace

void HandleCheckPlatformVersion(const ApiRequest& request, ServerContext&, ApiAnswer& answer) {
    // The language and platform values were checked with the common headers; here they must be there.
    if (request.Header("X-LANGUAGE").empty() || request.Header("X-PLATFORM").empty())
        return answer.Fail(ApiError::Validation, "X-LANGUAGE and X-PLATFORM required");
    if (request.Header("X-BUNDLE-VERSION").empty())
        return answer.Fail(ApiError::Validation, "X-BUNDLE-VERSION required");
    // Before the first account there is no device id; one that is sent is a short text.
    if (request.Header("X-DEVICE-ID").size() > kMaxDeviceIdLength)
        return answer.Fail(ApiError::Validation, "X-DEVICE-ID too long");
    if (!IsClientUserAgent(request.Header("USER-AGENT"))) return answer.Fail(ApiError::Validation, "not the client");
    const std::string* version = request.query.Find("client_version");
    if (version == nullptr || version->empty()) return answer.Fail(ApiError::Validation, "client_version required");
    JsonWriter& json = answer.Json();
    json.Key("check_result");
    json.Int(0);
}

}  // namespace MorvaSampleServer
