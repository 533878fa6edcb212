/*
 * Scripts a room client through the same calls a game makes, one step after another. Pump feeds
 * what the client has read into received_, and WaitFor scans that record, pumping until a message
 * fits or time runs out; Connect, JoinRoom and the other waits are built on it. taken_ runs
 * parallel to received_, so both must grow and be emptied together.
 */
#include "platform/rooms/ScriptedPeer.h"

#include <chrono>

#include "platform/rooms/RoomServer.h"

namespace RoomKit {

bool ScriptedPeer::Connect(int port, std::string_view name, std::string_view version) {
    return client_.Connect("127.0.0.1", port, version, name) && WaitForKind(MessageKind::JoinedLobby) != nullptr;
}

bool ScriptedPeer::JoinRoom(std::string_view room, int32_t maxPlayers, int timeoutMs) {
    client_.JoinOrCreateRoom(room, true, maxPlayers);
    // Waiting for either answer lets a refused join return at once instead of using up the
    // timeout.
    const Message* m =
        WaitFor([](const Message& m) { return m.kind == MessageKind::JoinedRoom || m.kind == MessageKind::JoinFailed; },
                timeoutMs);
    return m && m->kind == MessageKind::JoinedRoom;
}

void ScriptedPeer::Pump(int timeoutMs) {
    if (server_) server_->Step(0);
    for (auto& m : client_.Poll(timeoutMs)) {
        received_.push_back(std::move(m));
        taken_.push_back(false);
    }
}

const Message* ScriptedPeer::WaitFor(const std::function<bool(const Message&)>& match, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // scan survives the pumps, so one wait tests each message once.
    size_t scan = 0;
    bool pumped = false;
    for (;;) {
        for (; scan < received_.size(); ++scan)
            if (!taken_[scan] && match(received_[scan])) {
                // Growing a deque at its end leaves its elements in place, so the returned pointer
                // outlives later pumps; TakeAll's clear ends it.
                taken_[scan] = true;
                return &received_[scan];
            }
        // A wait of no time still reads what has arrived once.
        if (pumped && (std::chrono::steady_clock::now() >= until || !client_.IsOpen())) return nullptr;
        Pump(server_ ? 1 : 10);
        pumped = true;
    }
}

std::vector<Message> ScriptedPeer::TakeAll() {
    std::vector<Message> out;
    for (size_t k = 0; k < received_.size(); ++k)
        if (!taken_[k]) out.push_back(std::move(received_[k]));
    received_.clear();
    taken_.clear();
    return out;
}

const Message* ScriptedPeer::WaitForKind(MessageKind kind, int timeoutMs) {
    return WaitFor([kind](const Message& m) { return m.kind == kind; }, timeoutMs);
}

const Message* ScriptedPeer::WaitForRpc(std::string_view method, int timeoutMs) {
    return WaitFor(
        [method](const Message& m) {
            return m.kind == MessageKind::RpcFrom && m.values.size() == 4 && m.values[2].Is(ValueType::String) &&
                   m.values[2].s == method;
        },
        timeoutMs);
}

}  // namespace RoomKit
