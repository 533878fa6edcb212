/*
 * Plays the scripted master of a co-op room on a thread of its own. Start launches the thread and
 * waits for its verdict in joined_; Run then pumps the room connection, handles the messages that
 * came in, moves the game one step on and streams the master's character while playing. The steps
 * go from waiting for a client through the waiting room, the binding and the ready flag to play,
 * and a client that leaves sets them back to the first. The threads share running_ and joined_,
 * both atomic, and log_, which is set before the thread starts.
 */
#include "tools/sample-server/CoopMaster.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"

namespace MorvaSampleServer {
namespace {

using RoomKit::Message;
using RoomKit::MessageKind;
using RoomKit::RpcTarget;
using RoomKit::Value;
using RoomKit::ValueType;

constexpr uint8_t kCommandTypeCode = 67;  // the character command record's custom type
enum : uint8_t { kRun = 2, kAttack1 = 4 };

// A command record: the type byte, then position and rotation as big-endian floats.
std::string CommandRecord(uint8_t type, float x, float z, float yaw) {
    // Seven floats follow the type byte: x, 0, z, then the rotation as a quaternion about the y
    // axis, which takes half the yaw. A yaw of 0 gives (0, 0, 0, 1).
    std::string r(1, char(type));
    RoomKit::PutFloatBE(r, x);
    RoomKit::PutFloatBE(r, 0.0f);
    RoomKit::PutFloatBE(r, z);
    RoomKit::PutFloatBE(r, 0.0f);
    RoomKit::PutFloatBE(r, std::sin(yaw / 2));
    RoomKit::PutFloatBE(r, 0.0f);
    RoomKit::PutFloatBE(r, std::cos(yaw / 2));
    return r;
}

// The callers read the values as sender, view, method name and arguments, in that order. The count
// is tested before any index, so this call must stand first in their conditions.
bool IsRpc(const Message& m, std::string_view method) {
    return m.kind == MessageKind::RpcFrom && m.values.size() == 4 && m.values[2].Is(ValueType::String) &&
           m.values[2].s == method;
}

}  // namespace

CoopMaster::~CoopMaster() { Stop(); }

// Needs a Stop before it is called again, because assigning to a thread that is still joinable
// terminates the process.
bool CoopMaster::Start(int port, const CoopMasterScript& script, std::string& error,
                       std::function<void(const std::string&)> log) {
    log_ = std::move(log);
    if (port <= 0) {
        error = "the co-op master needs the room server's port";
        return false;
    }
    // Set before the thread exists: Run's loop ends as soon as it reads false.
    running_ = true;
    joined_ = 0;
    thread_ = std::thread([this, port, script] { Run(port, script); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // joined_ leaves 0 once Run has joined or failed. After five seconds without a verdict the
    // attempt counts as failed, and Stop waits for the thread to finish.
    while (joined_ == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (joined_ != 1) {
        Stop();
        error = "the co-op master could not join the room \"test\"";
        return false;
    }
    return true;
}

// May be called twice or without a Start, since only a joinable thread is joined. It must not be
// called from the log callback, which runs on the very thread that is joined here.
void CoopMaster::Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void CoopMaster::Say(const std::string& line) const {
    if (log_) log_("co-op master: " + line);
}

void CoopMaster::Run(int port, CoopMasterScript script) {
    RoomKit::ScriptedPeer peer;
    if (!peer.Connect(port, script.name) || !peer.JoinRoom("test", 4)) {
        Say("could not join the room \"test\"" +
            (peer.Client().LastError().empty() ? std::string() : " (" + peer.Client().LastError() + ")"));
        joined_ = -1;
        return;
    }
    RoomKit::RoomClient& room = peer.Client();
    room.SetProperties({{"playerId", Value::Int(script.playerId)},
                        {"mCharacterId", Value::Int(script.characterId)},
                        {"readyToStart", Value::Bool(false)}});
    // Set only after the properties have been handed to the room, so Start does not return before
    // that.
    joined_ = 1;
    Say("in the room \"test\" as player " + std::to_string(room.LocalId()) + ", waiting for a client");
    enum class Step { WaitClient, WaitingRoom, WaitBinding, WaitReady, Playing } step = Step::WaitClient;
    auto stepName = [&step] {
        switch (step) {
            case Step::WaitClient:
                return "waiting for a client";
            case Step::WaitingRoom:
                return "in the waiting room";
            case Step::WaitBinding:
                return "waiting for the client's game after the start";
            case Step::WaitReady:
                return "waiting for the client's ready flag";
            case Step::Playing:
                return "playing";
        }
        return "?";
    };
    const auto player = [&](int32_t id) { return "player " + std::to_string(id); };
    auto clientSeen = std::chrono::steady_clock::now();
    auto stepSince = clientSeen;  // when the step waiting on the client began
    bool silenceSaid = false;
    // Every change of step goes through here, so the silence timer starts anew and each waiting
    // step can report a silent client once.
    auto enter = [&](Step next) {
        step = next;
        stepSince = std::chrono::steady_clock::now();
        silenceSaid = false;
    };
    // Zero means none for client and both views. The boss's hit points live here and are refilled
    // when a client leaves.
    int32_t client = 0, characterView = 0, bossView = 0, hp = script.bossHp;
    auto lastPass = std::chrono::steady_clock::now();
    int pass = 0;
    // Looks the player up afresh on each call, and gives null when the player is gone or has not
    // set the property.
    auto clientProperty = [&](const char* key) -> const Value* {
        const RoomKit::RoomPlayer* p = room.FindPlayer(client);
        return p ? p->properties.Find(key) : nullptr;
    };
    while (running_ && room.IsOpen()) {
        peer.Pump(20);
        for (const Message& message : peer.TakeAll()) {
            const Message* m = &message;
            if (m->kind == MessageKind::PlayerLeft && m->values.size() == 2 && m->values[0].i == client) {
                // The client left: its game is over; wait for the next one.
                Say(player(client) + " left while the master was " + stepName() + "; waiting for the next client");
                client = characterView = bossView = 0;
                hp = script.bossHp;
                enter(Step::WaitClient);
                // The flag was raised for the game that ended; the next client must not find the
                // master ready before its own binding.
                room.SetProperties({{"readyToStart", Value::Bool(false)}});
            } else if (IsRpc(*m, "NotifyDamage") && bossView != 0 && m->values[1].i == bossView &&
                       m->values[3].items->size() == 1 && (*m->values[3].items)[0].Is(ValueType::Int)) {
                // Only the client's reports, and never a negative one: the master keeps the hit points.
                const int32_t damage = (*m->values[3].items)[0].i;
                if (m->values[0].i == client && damage >= 0) {
                    // Comparing before subtracting keeps the result at 0 or above: of 200 points,
                    // a hit of 30 leaves 170 and a hit of 250 leaves 0.
                    hp = damage >= hp ? 0 : hp - damage;
                    room.SendRpc(bossView, "SyncHp", int32_t(RpcTarget::Others), {Value::Int(hp)});
                }
            } else if (IsRpc(*m, "SetupOtherPlayablePhotonView") && step == Step::WaitBinding &&
                       m->values[0].i == client) {
                // The client is preparing the game (its characters exist there now): bind the master's own
                // character to its view on the client; the master then holds every character's view.
                characterView = room.AllocateViewId();
                room.SendRpc(script.sceneViewId, "SetupOtherPlayablePhotonView", int32_t(RpcTarget::Others),
                             {Value::PlayerRef(room.LocalId()), Value::Int(characterView)});
                // Raised after the binding is sent, as the ready flag tells that the master's
                // character has its view.
                room.SetProperties({{"readyToStart", Value::Bool(true)}});
                Say(player(client) + " prepared its game: the master's character is view " +
                    std::to_string(characterView) + ", ready");
                enter(Step::WaitReady);
            }
        }
        if (step == Step::WaitClient) {
            // A member counts as a client once it shows mCharacterId; until then each pass of the
            // loop looks again. With several such members the last in the list is taken.
            for (const auto& p : room.Players())
                if (p.id != room.LocalId() && p.properties.Find("mCharacterId")) client = p.id;
            if (client != 0) {
                clientSeen = std::chrono::steady_clock::now();
                Say(player(client) + " arrived; the start follows in " + std::to_string(script.waitingRoomMs) + " ms");
                enter(Step::WaitingRoom);
            }
        } else if (step == Step::WaitingRoom &&
                   std::chrono::steady_clock::now() - clientSeen >= std::chrono::milliseconds(script.waitingRoomMs)) {
            // The client has shown both characters in its waiting room for a while: the master starts.
            room.SendRpc(script.sceneViewId, "ChangeStateToResourceLoad", int32_t(RpcTarget::Others), {});
            Say("sent " + player(client) + " the start");
            enter(Step::WaitBinding);
        } else if (step == Step::WaitReady) {
            const Value* ready = clientProperty("readyToStart");
            if (ready && ready->Is(ValueType::Bool) && ready->b) {
                room.SendRpc(script.sceneViewId, "ChangeStateToPlay", int32_t(RpcTarget::AllViaServer), {});
                // The view id is stored before the boss is announced, because damage reports are
                // matched against it and ignored while it is 0.
                bossView = room.AllocateViewId();
                room.SendRpc(script.sceneViewId, "SpawnBoss", int32_t(RpcTarget::Others),
                             {Value::Int(bossView), Value::Int(script.bossId), Value::Int(script.bossAiId),
                              Value::Vector3(0, 0, 5)});
                Say(player(client) + " is ready: play starts, the boss is view " + std::to_string(bossView));
                enter(Step::Playing);
            }
        }
        if ((step == Step::WaitBinding || step == Step::WaitReady) && !silenceSaid &&
            std::chrono::steady_clock::now() - stepSince >= std::chrono::milliseconds(script.answerMs)) {
            silenceSaid = true;
            Say(player(client) + " has not answered for " + std::to_string(script.answerMs) + " ms; the master is " +
                stepName());
        }
        const auto now = std::chrono::steady_clock::now();
        // The test for a positive rate guards the division, and a rate of 0 turns the stream off.
        // With 10 passes a second the gap is 100 ms; a late pass is not made up for.
        if (step == Step::Playing && script.passesPerSecond > 0 &&
            now - lastPass >= std::chrono::milliseconds(1000 / script.passesPerSecond)) {
            lastPass = now;
            // Runs round a circle of radius 3, a full turn every ten seconds, attacking every third second.
            const float t = float(pass++) / float(script.passesPerSecond);
            // At 10 passes a second, pass 25 gives t = 2.5 and an angle of about 1.571, a quarter
            // turn: x is near 0, z is 3 and yaw is -1.571.
            const float angle = t * 0.6283185f;
            const float x = 3.0f * std::cos(angle), z = 3.0f * std::sin(angle), yaw = -angle;
            // pass was already raised above, so at 10 passes a second the attack falls on the
            // 30th, 60th and 90th record sent.
            const uint8_t type = pass % (3 * script.passesPerSecond) == 0 ? kAttack1 : kRun;
            // Radius times angular speed, about 1.885 units a second. The second vector sent below
            // is the derivative of the position, so it points along the circle.
            const float speed = 3.0f * 0.6283185f;
            room.SendSerialize(
                characterView,
                {Value::Quaternion(0, std::sin(yaw / 2), 0, std::cos(yaw / 2)),
                 Value::CustomArray(kCommandTypeCode, {CommandRecord(type, x, z, yaw)}), Value::Vector3(x, 0, z),
                 Value::Vector3(-speed * std::sin(angle), 0, speed * std::cos(angle)), Value::Float(0.0f)});
        }
    }
    // Read first, so a requested stop is logged as such even if the room has closed as well.
    if (!running_) {
        Say("stopped");
    } else {
        Say("the room connection ended while the master was " + std::string(stepName()) + " (" +
            (room.LastError().empty() ? std::string("no reason given") : room.LastError()) +
            "): the co-op battle has no scripted master until the server starts again");
    }
}

}  // namespace MorvaSampleServer
