#pragma once
// Faults the sample server makes on purpose (--faults SPEC), so that a client's answers to bad networks and bad
// data can be watched and tested. A spec is rules separated by ",":
//
//   TARGET:MODE[=VALUE][@WHEN]
//
// TARGET is an API path ("init/index"), "*" for every API path, "asset" for every download of the asset host
// (bundles, raw images, the master database), "asset/PREFIX" for those under a path prefix ("asset/master/"),
// "chat" for every connection to the chat server, or "room" for every join into a room of the room server. WHEN is
// "always" (the default), "once", "every=N" (the Nth, 2Nth, … request that the target matches) or "first=N" (the first
// N, so that a client's own retries can be outlasted and its retry after them succeed). Modes:
//   delay=MS        the answer waits MS milliseconds (then the request goes on; API and asset)
//   drop-before     the connection ends without an answer and the request is not handled (API and asset); the
//                   chat server closes a new connection before a word
//   drop-after      the request is handled (its state changes stay) and the connection ends without the answer;
//                   a player who joined a room is dropped from it at once (the others see it leave)
//   http=STATUS     an HTTP status 500–599 with a plain body (API and asset)
//   code=N          the error code N with its "X-ERROR-DICTKEY" and the body's "custom_message" (API)
//   malformed-json  the answer's JSON cut in half, signed as sent (API)
//   bad-signature   the answer's signature does not match its body (API)
//   cut             the announced length, but the connection ends after half of the body (asset); the chat
//                   server closes the socket in the middle of the first line it sends after the client's JOIN
//   wrong-size      16 bytes more announced and sent than the file has (asset)
//   not-found       404 (asset)
//   corrupt         every 64th byte of the body flipped, so hash and decryption fail (asset)
// Several rules may hit one request; per request each fires at most once, in the spec's order.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace MorvaSampleServer {

inline constexpr const char* kChatTarget = "chat";
inline constexpr const char* kRoomTarget = "room";

enum class FaultMode {
    Delay,
    DropBefore,
    DropAfter,
    HttpStatus,
    ErrorCode,
    MalformedJson,
    BadSignature,
    Cut,
    WrongSize,
    NotFound,
    Corrupt,
};

enum class FaultWhen { Always, Once, Every, First };

struct FaultRule {
    std::string target;
    FaultMode mode = FaultMode::Delay;
    int64_t value = 0;  // milliseconds, HTTP status or error code
    FaultWhen when = FaultWhen::Always;
    int64_t every = 1;  // N of every=N and of first=N
};

// Parses a spec; false with a reason (nothing is kept then).
bool ParseFaultSpec(const std::string& spec, std::vector<FaultRule>& rules, std::string& error);

// The rules at work and how often each target was matched; shared by the server's threads.
class FaultPlan {
  public:
    void Set(std::vector<FaultRule> rules);
    bool Empty() const;
    // The rules that fire for this request, each counted: apiPath for the API road ("" for none), assetPath for
    // the asset host (its path without the leading "/", "" for none), chat for a new chat connection, room for a join
    // into a room.
    std::vector<FaultRule> Fire(const std::string& apiPath, const std::string& assetPath, bool chat = false,
                                bool room = false);
    // How many requests each rule's target matched so far, in the spec's order (fired or not).
    std::vector<int64_t> Matched() const;

  private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
    std::vector<int64_t> matched_;
};

}  // namespace MorvaSampleServer
