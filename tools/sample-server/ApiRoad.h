#pragma once
// The road of one API request, as the client's transport expects it to be answered: the path looked
// up in the handler table, the common headers and the form read, a signed request's signature
// checked, the handler run, and the answer signed. Every refusal is an answer with "X-ERROR-CODE"
// (HTTP status 200, so that the client's error handling reads the code rather than retrying a
// broken connection); nothing a client sends ends the server.
#include <cstdint>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace MorvaSampleServer {

struct ServerContext;

// Largest request body the API reads; larger ones are refused before they are read.
inline constexpr size_t kMaxApiBodyBytes = 1 << 20;

class ApiRoad {
  public:
    ApiRoad(ServerContext& context, bool logRequests) : context_(context), logRequests_(logRequests) {}

    // Routes every path and method of server to Answer, and answers what the HTTP layer refuses by
    // itself (oversized bodies, bad request lines) with the API's error form too.
    void Install(httplib::Server& server);
    // One request whose body has been read.
    void Answer(const httplib::Request& request, const std::string& body, httplib::Response& response);

  private:
    // What a --faults rule does to an answer on its way out.
    struct WireFaults {
        bool malformedJson = false;
        bool badSignature = false;
    };
    void AnswerRequest(const httplib::Request& request, const std::string& body, httplib::Response& response,
                       WireFaults wire);

    // Drops the request ids and answers past their time, at most every few minutes.
    void PruneRequestIds(int64_t now);

    ServerContext& context_;
    bool logRequests_;
    // Handlers run one at a time: the state file and the context are shared.
    std::mutex mutex_;
    int64_t lastPrune_ = 0;
};

}  // namespace MorvaSampleServer
