#pragma once
// A scripted HTTP(S) server on 127.0.0.1 for the services' tests: an ephemeral port, its own
// threads, one script per path saying how to answer (status, raw header lines, body, stalls,
// a connection closed without an answer) and a record of every request it received. HTTPS uses
// a certificate authority and a server certificate made with OpenSSL at start, in a temporary
// folder removed with the server; clients trust it through the authority's file.
//
// The header is free of the HTTP library's types, so suites include it without that library's
// build flags; link the morva_loopback_http target.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct LoopbackReply {
    int status = 200;
    // Sent exactly as given: names in any case, a name may repeat.
    HeaderLines headers;
    std::string body;
    // Sent as "Content-Type"; empty sends none. The library compresses text and JSON bodies for
    // clients that accept gzip: a body encoded by hand carries another type.
    std::string contentType = "text/plain";
    // Waited before the answer (the stop of the server ends the wait).
    int stallMilliseconds = 0;
    // The connection is closed without a byte of answer.
    bool closeWithoutAnswer = false;
    // When set, the body goes out chunked (no length) in pieces of this size, with the pause
    // between them (a stall inside the body).
    size_t chunkSize = 0;
    int chunkPauseMilliseconds = 0;
};

struct LoopbackRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query, as sent
    HeaderLines headers;
    std::string body;
    int remotePort = 0;  // the client's end: requests over one connection share it
    // The first value of a header, its name compared without case; empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct LoopbackTlsOptions {
    // The server certificate's subject alternative name.
    std::string subjectAltName = "IP:127.0.0.1";
    // A connection stays open after an answer for the next request (a second at most, up to 100 requests), as a
    // real server keeps it; by default each closes with its answer. A stop ends idle connections at once.
    bool keepConnections = false;
};

class LoopbackHttpServer {
  public:
    // Plain HTTP.
    LoopbackHttpServer();
    // HTTPS with a fresh authority and a server certificate it signed.
    explicit LoopbackHttpServer(const LoopbackTlsOptions& tls);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The answer for a path (any method); a path without a script gets 404 "no script".
    void Script(const std::string& path, LoopbackReply reply);
    // An answer computed from each request to the path (a server with state of its own). The function
    // runs on the server's threads, one request at a time; it replaces a script of the same path.
    using Responder = std::function<LoopbackReply(const LoopbackRequest&)>;
    void Respond(const std::string& path, Responder responder);
    // "http://127.0.0.1:port" + path (https for a TLS server).
    std::string Url(const std::string& pathAndQuery) const;
    int Port() const;

    std::vector<LoopbackRequest> Requests() const;
    // The connections accepted since the start.
    size_t ConnectionsAccepted() const;
    // Shuts down every open connection, as a server that closed its idle ones (the client sees each end).
    void DropConnections();
    size_t RequestCount(const std::string& path) const;
    void ClearRequests();

    // PEM file of the authority that signed this server's certificate (TLS servers only).
    const std::string& AuthorityFile() const;
    // PEM file of another authority, which signed nothing this server shows.
    const std::string& OtherAuthorityFile() const;

    // Ends stalls, stops accepting and joins the threads; the destructor does it too.
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport
