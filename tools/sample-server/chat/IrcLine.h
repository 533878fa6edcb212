#pragma once
// One line of the chat protocol as clients send it: an optional ":prefix", the command, and its
// parameters, the last of which may follow " :" and hold spaces.
#include <string>
#include <string_view>
#include <vector>

namespace MorvaSampleServer {

struct IrcMessage {
    std::string prefix;   // without its colon; clients rarely send one and it is not trusted
    std::string command;  // upper-cased letters, or a three-digit numeric
    std::vector<std::string> params;
};

// Parameters a line may carry (the protocol's limit).
inline constexpr size_t kMaxIrcParams = 15;

// Parses a line without its terminator. False for a blank line, a prefix without a command, a command
// that is neither letters nor three digits, more than kMaxIrcParams parameters, or a NUL.
bool ParseIrcLine(std::string_view line, IrcMessage& message);

}  // namespace MorvaSampleServer
