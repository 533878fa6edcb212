// The sample server's chat protocol fed what clients might send: the input is cut into pieces, each
// going to one of three connections (the piece's first byte picks which and how far the clock moves),
// so registrations, room entries, messages, pings and time-outs interleave. Every line is also taken
// apart on its own. Queued output must stay within its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/sample-server/chat/ChatHub.h"
#include "tools/sample-server/chat/IrcLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    MorvaSampleServer::ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("fuzz");
    // Known passwords, so the mutator can find the way into a room.
    config.serverPassword = "pass";
    config.rooms[0].password = "room";
    config.historyLimit = 4;
    config.pingIntervalMs = 50;
    config.pingTimeoutMs = 50;
    config.registrationTimeoutMs = 200;
    MorvaSampleServer::ChatHub hub(config);
    int64_t now = 0;
    int ids[3];
    for (int& id : ids) id = hub.Connect("127.0.0.1", now);
    while (!input.empty()) {
        const auto selector = static_cast<uint8_t>(input.front());
        input.remove_prefix(1);
        size_t end = input.find('\x01');
        if (end == std::string_view::npos) end = input.size();
        const std::string_view piece = input.substr(0, end);
        input.remove_prefix(end == input.size() ? end : end + 1);
        int& id = ids[selector % 3];
        now += (selector >> 2) * 10;
        if (selector & 0x80) {
            hub.Disconnect(id);
            id = hub.Connect("127.0.0.1", now);
        }
        hub.Receive(id, piece, now);
        hub.Tick(now);
        for (int& other : ids) {
            if (hub.TakeOutput(other).size() > MorvaSampleServer::kMaxChatQueuedBytes) std::abort();
            if (hub.ShouldClose(other)) {
                hub.Disconnect(other);
                other = hub.Connect("127.0.0.1", now);
            }
        }
        MorvaSampleServer::IrcMessage message;
        MorvaSampleServer::ParseIrcLine(piece, message);
    }
    if (hub.ClientCount() > MorvaSampleServer::kMaxChatClients) std::abort();
    return 0;
}
