// Bytes either side of the rooms layer reads: with the first byte even, the stream a room client gets from
// its server (frames read and applied to the client's room state); odd, the stream the room server gets
// from a client on its socket, while a well-behaved member sits in the same room. Neither side may crash
// or accept a frame the reader refused; the server must keep serving the good member afterwards.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"

namespace {

struct ServerSide {
    RoomKit::RoomServer server{RoomKit::RoomServer::Mode::Stepped};
    RoomKit::ScriptedPeer member{&server};
    ServerSide() {
        if (!server.Start(0) || !member.Connect(server.Port(), "member") || !member.JoinRoom("test", 4)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        RoomKit::RoomClient client;
        for (const auto& m : client.Feed(bytes)) (void)m;
        for (const auto& p : client.Players())
            if (p.properties.type != RoomKit::ValueType::Table) std::abort();
        return 0;
    }
    static ServerSide side;
    RoomKit::RoomClient raw;
    if (!raw.Connect("127.0.0.1", side.server.Port(), "v0.0", "fuzz")) std::abort();
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(raw.NativeHandle(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
        side.server.Step(0);
    }
    side.server.Step(1);
    raw.Close();
    side.server.Step(1);
    // The member still gets calls relayed to it.
    side.member.Client().SendRpc(1001, "Ping", int32_t(RoomKit::RpcTarget::AllViaServer), {});
    if (!side.member.WaitForRpc("Ping", 2000)) std::abort();
    return 0;
}
