#pragma once
// The game server as the game's suites play it, over the loopback HTTPS server: it checks each
// request's common headers and signature with the test's session key, answers chosen paths with a
// signed JSON body, an error code (dictionary key and custom values) or a bad signature, drops or
// stalls connections, and records every request byte for byte. Clients trust it through
// AuthorityFile(). Free of managed types: the suites set the client's session key themselves.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/LoopbackHttpServer.h"

namespace gameapitest {

// One answer of a path. The default is a signed "{}" with status 200.
struct GameReply {
    std::string body = "{}";
    // A server error: "X-ERROR-CODE" (as text, so tests can send odd or empty values) and "X-ERROR-DICTKEY".
    std::optional<std::string> errorCode;
    std::string dictKey;
    // The answer's signature: right, missing, or made with another key.
    enum class Signature { Right, Missing, Wrong } signature = Signature::Right;
    // The connection is closed without an answer.
    bool drop = false;
    int stallMilliseconds = 0;
    // The HTTP status (a proxy's or a crashed server's 4xx or 5xx carries no error code).
    int status = 200;
};

// A signed answer with the body.
inline GameReply SignedBody(std::string body) {
    GameReply reply;
    reply.body = std::move(body);
    return reply;
}

// A request as the server saw it, and what it made of it.
struct GameRequest {
    testsupport::LoopbackRequest raw;
    std::string uriText;                                    // the absolute URI as the client signs it
    std::vector<std::pair<std::string, std::string>> form;  // the body's fields in order, decoded
    bool signedRequest = false;                             // it carried "X-SIGNATURE"
    bool signatureValid = false;                            // and it was the session key's signature
    // The common headers every request of the request base carries that this one lacks (a signed one
    // also "X-DEVICE-ID"). The master hash is left out: without a master database it is empty, and an
    // empty header does not go out.
    std::vector<std::string> missingHeaders;
    std::string Field(const std::string& name) const;  // first value; empty when absent
    bool HasField(const std::string& name) const;
};

class LoopbackGameServer {
  public:
    // sessionKey: the raw key bytes the client holds after login.
    explicit LoopbackGameServer(std::string sessionKey);
    ~LoopbackGameServer();

    // "https://127.0.0.1:port/": the API host (both hosts) the client is configured with.
    std::string Host() const;
    const std::string& AuthorityFile() const;

    // Every request to the path gets this answer ("path" without the leading "/").
    void Answer(const std::string& path, GameReply reply);
    // The next answers of the path, in turn; the last one repeats.
    void AnswerInTurn(const std::string& path, std::vector<GameReply> replies);
    // Answers with the error code; body carries "message" and "custom_message" when given.
    void Fail(const std::string& path, int code, const std::string& dictKey, const std::string& body = "{}");

    std::vector<GameRequest> Requests() const;
    size_t RequestCount(const std::string& path) const;

    // The signature the client must send and the one the server answers with.
    std::string RequestSignature(const std::string& uriText, const std::string& requestId,
                                 const std::string& body) const;
    std::string AnswerSignature(const std::string& requestId, const std::string& body) const;

    // Form text decoded as the server reads it ("a=1&b=x%2F" → pairs).
    static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);

  private:
    struct State;
    std::shared_ptr<State> state_;
    testsupport::LoopbackHttpServer http_;
};

}  // namespace gameapitest
