/*
 * Plays the game API inside the test process: a handler installed for each answered path rebuilds
 * the request as the client signed it, checks it, records it and sends the next queued answer.
 * Answer and Fail both end in AnswerInTurn, which fills the path's queue and installs the handler;
 * Requests and RequestCount read the records back. Queues and records live in a State that
 * handlers and test-facing methods share under its mutex. A path must be given an answer before
 * its requests are recorded here.
 */
#include "testsupport/game-api/LoopbackGameServer.h"

#include <mutex>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/FormBody.h"

namespace gameapitest {

// Each installed handler holds its own shared pointer to this state. The key and host are set in
// the constructor, before a handler exists, and are then read without the lock; requests and turns
// need the mutex.
struct LoopbackGameServer::State {
    std::string sessionKey;
    std::string host;
    mutable std::mutex mutex;
    std::vector<GameRequest> requests;
    std::map<std::string, std::vector<GameReply>> turns;  // per path, the answers still to come
};

// A field sent with an empty value gives the same result as an absent one; HasField tells the two
// apart.
std::string GameRequest::Field(const std::string& name) const {
    for (const auto& [key, value] : form)
        if (key == name) return value;
    return {};
}

bool GameRequest::HasField(const std::string& name) const {
    for (const auto& field : form)
        if (field.first == name) return true;
    return false;
}

LoopbackGameServer::LoopbackGameServer(std::string sessionKey)
    : state_(std::make_shared<State>()), http_(testsupport::LoopbackTlsOptions{}) {
    state_->sessionKey = std::move(sessionKey);
    // The host text keeps its trailing slash, so a path without a leading slash can be appended
    // directly to form the signed URI.
    state_->host = http_.Url("/");
}

// Handlers reach this object through a raw pointer, so the server is stopped before the members
// go.
LoopbackGameServer::~LoopbackGameServer() { http_.Stop(); }

std::string LoopbackGameServer::Host() const { return state_->host; }
const std::string& LoopbackGameServer::AuthorityFile() const { return http_.AuthorityFile(); }

// A body that does not parse gives no fields at all, not the ones read before the error.
std::vector<std::pair<std::string, std::string>> LoopbackGameServer::DecodeForm(const std::string& body) {
    MorvaSampleServer::FormFields fields;
    std::string reason;
    if (!MorvaSampleServer::ParseFormFields(body, fields, reason)) return {};
    return fields.All();
}

// The signed text joins the three parts with hyphens: URI, request ID "7" and body "a=1" give the
// URI followed by "-7-a=1". The body goes in as received, before form decoding.
std::string LoopbackGameServer::RequestSignature(const std::string& uriText, const std::string& requestId,
                                                 const std::string& body) const {
    return MorvaSampleServer::SchemeSignature(state_->sessionKey, uriText + "-" + requestId + "-" + body);
}

std::string LoopbackGameServer::AnswerSignature(const std::string& requestId, const std::string& body) const {
    return MorvaSampleServer::SchemeSignature(state_->sessionKey, requestId + "-" + body);
}

void LoopbackGameServer::Answer(const std::string& path, GameReply reply) { AnswerInTurn(path, {std::move(reply)}); }

// The error travels in headers only: the status stays 200 and the body is still signed with the
// right key.
void LoopbackGameServer::Fail(const std::string& path, int code, const std::string& dictKey, const std::string& body) {
    GameReply reply;
    reply.errorCode = std::to_string(code);
    reply.dictKey = dictKey;
    reply.body = body;
    Answer(path, reply);
}

// Replaces whatever was still queued for the path; records of earlier requests stay. An empty list
// makes the path answer with the default GameReply.
void LoopbackGameServer::AnswerInTurn(const std::string& path, std::vector<GameReply> replies) {
    {
        // The queue is filled before the handler is installed, so the first request already finds
        // its answer.
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->turns[path] = std::move(replies);
    }
    std::shared_ptr<State> state = state_;
    LoopbackGameServer* self = this;
    http_.Respond("/" + path, [state, self, path](const testsupport::LoopbackRequest& raw) {
        GameRequest seen;
        seen.raw = raw;
        seen.uriText = state->host + path;
        // A target longer than its path carries a query, which the client signs too, so that tail
        // is added to the URI.
        if (raw.target.size() > raw.path.size()) seen.uriText += raw.target.substr(raw.path.size());
        seen.form = DecodeForm(raw.body);
        seen.signedRequest = raw.HasHeader("X-SIGNATURE");
        for (const char* header :
             {"User-Agent", "X-WORLD", "X-LANGUAGE", "X-PLATFORM", "X-BUNDLE-VERSION", "X-REQUEST-ID"}) {
            if (!raw.HasHeader(header)) seen.missingHeaders.push_back(header);
        }
        // The device header is expected only of signed requests, so an unsigned one without it is
        // not reported.
        if (seen.signedRequest && !raw.HasHeader("X-DEVICE-ID")) seen.missingHeaders.push_back("X-DEVICE-ID");
        if (seen.signedRequest) {
            const std::string expected = self->RequestSignature(seen.uriText, raw.Header("X-REQUEST-ID"), raw.body);
            seen.signatureValid = MorvaSampleServer::ConstantTimeEquals(expected, raw.Header("X-SIGNATURE"));
        }
        GameReply reply;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Recording and taking the answer happen under one lock, so concurrent requests are
            // answered in the order they are recorded.
            state->requests.push_back(seen);
            auto& queue = state->turns[path];
            if (!queue.empty()) {
                reply = queue.front();
                // The last answer is never removed. With A and B queued, three requests receive A,
                // B and B.
                if (queue.size() > 1) queue.erase(queue.begin());
            }
        }
        testsupport::LoopbackReply out;
        out.contentType = "application/octet-stream";  // the body's bytes as signed, never recompressed
        out.body = reply.body;
        // A dropped or stalled request has already been recorded and has used up its turn.
        out.closeWithoutAnswer = reply.drop;
        out.stallMilliseconds = reply.stallMilliseconds;
        out.status = reply.status;
        // An error code that is set but empty still sends its header, while an empty dictionary
        // key sends none.
        if (reply.errorCode) out.headers.emplace_back("X-ERROR-CODE", *reply.errorCode);
        if (!reply.dictKey.empty()) out.headers.emplace_back("X-ERROR-DICTKEY", reply.dictKey);
        const std::string requestId = raw.Header("X-REQUEST-ID");
        if (reply.signature == GameReply::Signature::Right) {
            out.headers.emplace_back("X-SIGNATURE", self->AnswerSignature(requestId, reply.body));
        } else if (reply.signature == GameReply::Signature::Wrong) {
            // The text is the one a right signature covers and only the key differs, so the client
            // gets a present signature that fails its check.
            out.headers.emplace_back("X-SIGNATURE",
                                     MorvaSampleServer::SchemeSignature("another key", requestId + "-" + reply.body));
        }
        return out;
    });
}

std::vector<GameRequest> LoopbackGameServer::Requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

size_t LoopbackGameServer::RequestCount(const std::string& path) const {
    {
        // A path this server answers counts a request once its record is kept, so a count and Requests() agree
        // (the transport counts on arrival, before the handler has decoded and recorded it).
        std::lock_guard<std::mutex> lock(state_->mutex);
        // A path that was never given an answer has no handler and no records here, so its count
        // comes from the transport, asked after the lock is released.
        if (state_->turns.count(path) != 0) {
            const std::string wanted = "/" + path;
            size_t count = 0;
            for (const GameRequest& request : state_->requests)
                if (request.raw.path == wanted) ++count;
            return count;
        }
    }
    return http_.RequestCount("/" + path);
}

}  // namespace gameapitest
