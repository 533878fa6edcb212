/*
 * Parses a chat line by eating a view from its front: both helpers shorten the same view, so each
 * step starts where the last one stopped.
 */
#include "tools/sample-server/chat/IrcLine.h"

#include <cctype>

namespace MorvaSampleServer {

bool ParseIrcLine(std::string_view line, IrcMessage& message) {
    // Clears what a reused message held; after a false return it may be partly filled.
    message = IrcMessage{};
    if (line.find('\0') != std::string_view::npos) return false;
    auto skipSpaces = [&] {
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    };
    auto word = [&] {
        const size_t end = line.find(' ');
        const std::string_view w = line.substr(0, end);
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        return w;
    };
    skipSpaces();
    if (!line.empty() && line.front() == ':') {
        line.remove_prefix(1);
        message.prefix = std::string(word());
        skipSpaces();
    }
    const std::string_view command = word();
    if (command.empty()) return false;
    bool letters = true, digits = command.size() == 3;
    // "join" passes and becomes "JOIN", "001" passes, "12" and "a01" fail.
    for (char c : command) {
        letters = letters && std::isalpha(static_cast<unsigned char>(c));
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    }
    if (!letters && !digits) return false;
    for (char c : command) message.command.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    while (true) {
        skipSpaces();
        if (line.empty()) break;
        if (message.params.size() == kMaxIrcParams) return false;
        // The rest is taken whole, spaces included: "PRIVMSG #r :a b" gives "#r" and "a b", and a
        // lone colon gives an empty parameter.
        if (line.front() == ':') {
            message.params.emplace_back(line.substr(1));
            break;
        }
        message.params.emplace_back(word());
    }
    return true;
}

}  // namespace MorvaSampleServer
