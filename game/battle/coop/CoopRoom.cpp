/*
 * Packs vectors, rotations and character commands into byte arrays and back, and takes a client
 * from connecting through the lobby into the shared room. OnInitialize hands the command
 * converters to Photon, and Start opens the connection; the callbacks then set the player's
 * properties, join the room and record progress in currentState. Scene calls take one path: a
 * public sender boxes its values, Send passes them to the view with a handler's name, and that
 * handler runs on the receiving clients. Each handler checks who sent the call before it touches
 * the game, and a refused call leaves only a warning.
 */
#include "game/battle/coop/CoopRoom.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/coop/CoopCharacters.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Games::CoQuestBattle::Core {
namespace {
using Characters::PlayableCommand;
using Characters::PlayableCommandType;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Bytes = PhotonCustomTypes::Bytes;

void RoomWarn(const std::string& text) { MorvaEngine::Debug::LogWarning(System::String::New(text)); }

// Writes the floats in list order from *offset, and Serialize moves the offset on by four bytes
// each time. Nothing here checks the length, so the caller must allocate four bytes per value
// beyond the starting offset.
void PutFloats(Bytes* bytes, int32_t* offset, std::initializer_list<float> values) {
    for (float v : values) Protocol::Serialize(v, bytes, offset);
}

float ReadFloat(Bytes* bytes, int32_t* offset) {
    float v = 0;
    Protocol::Deserialize(&v, bytes, offset);
    return v;
}

Vector3 ReadVector3(Bytes* bytes, int32_t* offset) {
    // Initialisers in one declaration run from left to right, so the reads consume x, then y, then
    // z. Placed as arguments of a function call, their order would be unspecified and the
    // components could swap.
    const float x = ReadFloat(bytes, offset), y = ReadFloat(bytes, offset), z = ReadFloat(bytes, offset);
    return Vector3{x, y, z};
}

Quaternion ReadQuaternion(Bytes* bytes, int32_t* offset) {
    // w comes last, matching the order QuaternionToBytes and SerializePlayableCommand write.
    const float x = ReadFloat(bytes, offset), y = ReadFloat(bytes, offset), z = ReadFloat(bytes, offset),
                w = ReadFloat(bytes, offset);
    return Quaternion{x, y, z, w};
}

// Accepts a missing info or sender and gives "?", so the handlers can build their warnings without
// checking first.
std::string SenderText(PhotonMessageInfo* info) {
    return info != nullptr && info->sender != nullptr ? std::to_string(info->sender->get_ID()) : "?";
}
}  // namespace

bool FromMasterClient(PhotonMessageInfo* info) {
    if (info == nullptr || info->sender == nullptr) return true;
    return info->sender->get_isMasterClient();
}

// ---- custom types ----

Bytes* PhotonCustomTypes::Vector3ToBytes(Vector3 v) {
    // Three floats of four bytes fill the 12 bytes exactly; a quaternion's four fill 16.
    auto* bytes = Bytes::New(vector3ByteLength);
    int32_t at = 0;
    PutFloats(bytes, &at, {v.x, v.y, v.z});
    return bytes;
}

Bytes* PhotonCustomTypes::QuaternionToBytes(Quaternion q) {
    auto* bytes = Bytes::New(QuaternionByteLength);
    int32_t at = 0;
    PutFloats(bytes, &at, {q.x, q.y, q.z, q.w});
    return bytes;
}

Vector3 PhotonCustomTypes::BytesToVector3(Bytes* bytes) {
    // Only too short an array is refused. Bytes past the twelfth are ignored.
    if (bytes == nullptr || bytes->Length() < vector3ByteLength) {
        RoomWarn("PhotonCustomTypes: a vector needs 12 bytes");
        return Vector3{0, 0, 0};
    }
    int32_t at = 0;
    return ReadVector3(bytes, &at);
}

Quaternion PhotonCustomTypes::BytesToQuaternion(Bytes* bytes) {
    if (bytes == nullptr || bytes->Length() < QuaternionByteLength) {
        RoomWarn("PhotonCustomTypes: a quaternion needs 16 bytes");
        // The fallback is the identity rotation, with w = 1, because four zeros do not describe a
        // rotation.
        return Quaternion{0, 0, 0, 1};
    }
    int32_t at = 0;
    return ReadQuaternion(bytes, &at);
}

// Record layout: byte 0 is the type, bytes 1 to 12 the position and bytes 13 to 28 the rotation,
// so 1 + 12 + 16 = 29. The signature takes a plain object because Photon calls it through a
// delegate. An object that is not a command yields the new array unfilled but still at full
// length, so it passes the length check on the reading side.
Bytes* PhotonCustomTypes::SerializePlayableCommand(System::Object* object) {
    auto* bytes = Bytes::New(PlayableCommand::byteLength);
    auto* command = managed::As<PlayableCommand*>(object);
    if (command == nullptr) return bytes;
    (*bytes)[0] = static_cast<uint8_t>(command->Type);
    int32_t at = 1;
    const Vector3 p = command->Position;
    const Quaternion q = command->Rotation;
    PutFloats(bytes, &at, {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    return bytes;
}

System::Object* PhotonCustomTypes::DeserializePlayableCommand(Bytes* bytes) {
    // The length is checked before the first index, and the null test comes first because the
    // warning also has to cope with a missing array.
    if (bytes == nullptr || bytes->Length() < PlayableCommand::byteLength) {
        RoomWarn("PhotonCustomTypes: a command record of " + std::to_string(bytes != nullptr ? bytes->Length() : 0) +
                 " bytes is dropped (29 expected)");
        return nullptr;
    }
    const uint8_t type = (*bytes)[0];
    int32_t at = 1;
    const Vector3 position = ReadVector3(bytes, &at);
    const Quaternion rotation = ReadQuaternion(bytes, &at);
    // Dead, 13, is the highest known type, so a byte of 14 becomes None while its position and
    // rotation are kept. A type added after Dead must move this limit, or receivers will turn it
    // into None.
    const bool known = type <= static_cast<uint8_t>(PlayableCommandType::Dead);
    if (!known) RoomWarn("PhotonCustomTypes: command type " + std::to_string(type) + " is unknown and reads as None");
    return managed::New<PlayableCommand>(known ? static_cast<PlayableCommandType>(type) : PlayableCommandType::None,
                                         position, rotation);
}

void PhotonCustomTypes::Register() {
    static bool registered = false;
    if (registered) return;
    // The flag stores the result of the registration, so a failed attempt is repeated on the next
    // call and a successful one is not.
    registered = PhotonPeer::RegisterType(managed::TypeOf<PlayableCommand>(), PlayableCommandCode,
                                          managed::NewDelegate<SerializeMethod>(&SerializePlayableCommand),
                                          managed::NewDelegate<DeserializeMethod>(&DeserializePlayableCommand));
}

// ---- the room controller ----

bool PhotonController::OnInitialize() {
    // Photon can only carry a custom type it has been told about, so this must happen before a
    // command is sent or received.
    PhotonCustomTypes::Register();
    PhotonNetwork::logLevel = PhotonLogLevel::Full;
    return false;
}

// Photon keeps clients with different version strings apart, so players must share this value to
// meet in the room.
void PhotonController::Start() { PhotonNetwork::ConnectUsingSettings(MORVA_LITERAL(GameVersion)); }

// Runs when the connection is made, before a room is joined, so the name and properties are
// already set when the player enters. Without an account the name is null and the id 0; without a
// leader the character id is 0.
void PhotonController::OnConnectedToPhoton() {
    Model::PlayerModel* account = Vantor::Common::User::get_Player();
    Model::CharacterModel* leader = Vantor::Common::User::get_CurrentLeader();
    PhotonPlayer* me = PhotonNetwork::get_player();
    me->set_name(account != nullptr ? account->get_Name() : nullptr);
    auto* properties = managed::New<System::Collections::Hashtable>();
    properties->set_Item(MORVA_LITERAL("playerId"), managed::Box(account != nullptr ? account->get_Id() : 0));
    properties->set_Item(MORVA_LITERAL("mCharacterId"),
                         managed::Box(leader != nullptr ? leader->get_MCharacterId() : 0));
    properties->set_Item(MORVA_LITERAL("readyToStart"), managed::Box(false));
    me->SetCustomProperties(properties);
    currentState = State::Connected;
}

void PhotonController::OnJoinedLobby() {
    auto* options = managed::New<RoomOptions>();
    options->isVisible = true;
    options->maxPlayers = MaxPlayers;
    // The options count only for the client that creates the room. Later clients join it as it
    // stands, and a fifth is turned away because maxPlayers is 4.
    PhotonNetwork::JoinOrCreateRoom(MORVA_LITERAL(RoomName), options, TypedLobby::get_Default());
}

void PhotonController::OnJoinedRoom() { currentState = State::JoinedRoom; }

// The name must equal that of a handler below, since the receiver finds it by string. The
// arguments must follow the handler's parameters in order and type, leaving out the final
// PhotonMessageInfo, which Photon supplies.
void PhotonController::Send(const char* method, int32_t target, managed::Array<System::Object*>* args) {
    if (!PhotonView) {
        RoomWarn(std::string("PhotonController: no view for \"") + method + "\"");
        return;
    }
    PhotonView->RPC(System::String::New(method), static_cast<PhotonTargets>(target),
                    args != nullptr ? args : managed::Array<System::Object*>::New(0));
}

namespace {
// The fold over the comma operator runs from left to right, so the array keeps the argument order.
// Values must already be object pointers, which is why callers box numbers and vectors.
template <class... T>
managed::Array<System::Object*>* Args(T... values) {
    auto* args = managed::Array<System::Object*>::New(int32_t(sizeof...(T)));
    int32_t i = 0;
    ((void)((*args)[i++] = values), ...);
    return args;
}
}  // namespace

void PhotonController::SendPlayablePhotonViewId(int32_t viewId) {
    // The player named here is the local one, which is what the receiving handler compares with
    // the sender.
    Send("SetupOtherPlayablePhotonView", int32_t(PhotonTargets::Others),
         Args(static_cast<System::Object*>(PhotonNetwork::get_player()), managed::Box(viewId)));
}

// The three coordinates travel as one boxed Vector3 to match the handler's single position
// parameter. Others leaves out the sending client, so this call creates no enemy there.
void PhotonController::SpawnEnemyOnNetWork(int32_t viewId, int32_t enemyId, float x, float y, float z) {
    Send("SpawnEnemy", int32_t(PhotonTargets::Others),
         Args(managed::Box(viewId), managed::Box(enemyId), managed::Box(Vector3{x, y, z})));
}

void PhotonController::SpawnBossOnNetWork(int32_t viewId, int32_t bossId, int32_t bossAiId, float x, float y, float z) {
    Send("SpawnBoss", int32_t(PhotonTargets::Others),
         Args(managed::Box(viewId), managed::Box(bossId), managed::Box(bossAiId), managed::Box(Vector3{x, y, z})));
}

void PhotonController::RPCChangeStateToResourceLoad() {
    Send("ChangeStateToResourceLoad", int32_t(PhotonTargets::Others), nullptr);
}

void PhotonController::RPCChangeStateToPlay() {
    // AllViaServer includes the sender, whose own call also goes through the server, so it takes
    // its place in the same order as for the rest. The resource-load call uses Others and does not
    // run on its sender.
    Send("ChangeStateToPlay", int32_t(PhotonTargets::AllViaServer), nullptr);
}

void PhotonController::SetupOtherPlayablePhotonView(PhotonPlayer* player, int32_t viewId, PhotonMessageInfo* info) {
    // A client binds only its own character: the player named must be the call's sender.
    if (player == nullptr || info == nullptr || info->sender == nullptr || info->sender->get_ID() != player->get_ID()) {
        RoomWarn("PhotonController: SetupOtherPlayablePhotonView for player " +
                 std::to_string(player != nullptr ? player->get_ID() : -1) + " from player " + SenderText(info) +
                 " is ignored");
        return;
    }
    if (GameController* game = GameController::get_Instance()) game->SetupOtherPlayablePhotonView(player, viewId);
}

// Builds the local copy of an enemy that the master client announced. The view id comes from the
// sender, so both copies answer to the same id on the network. If CreateEnemy gives null, nothing
// more is done.
void PhotonController::SpawnEnemy(int32_t viewId, int32_t enemyId, Vector3 position, PhotonMessageInfo* info) {
    if (!FromMasterClient(info)) {
        RoomWarn("PhotonController: SpawnEnemy from player " + SenderText(info) +
                 ", not the master client, is ignored");
        return;
    }
    // The same master data goes to the enemy and to its AI, so it is looked up once.
    auto* master = Game::PlayState::EnemyMasterOf(enemyId);
    if (Characters::Enemy* enemy = Game::PlayState::CreateEnemy(enemyId, master)) {
        enemy->AddPhotonView(viewId);
        enemy->AddAI(managed::New<Characters::AI::EnemyAI>(enemy, master));
        enemy->get_transform()->set_position(position);
    }
}

void PhotonController::SpawnBoss(int32_t viewId, int32_t bossId, int32_t bossAiId, Vector3 position,
                                 PhotonMessageInfo* info) {
    if (!FromMasterClient(info)) {
        RoomWarn("PhotonController: SpawnBoss from player " + SenderText(info) + ", not the master client, is ignored");
        return;
    }
    // Follows the steps of SpawnEnemy, but the master data depends on both the boss id and the AI
    // id. The boss uses the same Enemy and EnemyAI types.
    auto* master = Game::PlayState::BossMasterOf(bossId, bossAiId);
    if (Characters::Enemy* boss = Game::PlayState::CreateBoss(bossId, master)) {
        boss->AddPhotonView(viewId);
        boss->AddAI(managed::New<Characters::AI::EnemyAI>(boss, master));
        boss->get_transform()->set_position(position);
    }
}

void PhotonController::ChangeStateToResourceLoad(PhotonMessageInfo* info) {
    if (!FromMasterClient(info)) {
        RoomWarn("PhotonController: ChangeStateToResourceLoad from player " + SenderText(info) +
                 ", not the master client, is ignored");
        return;
    }
    Scene::WaitingRoomController::MoveToResourceLoadState();
}

void PhotonController::ChangeStateToPlay(PhotonMessageInfo* info) {
    if (!FromMasterClient(info)) {
        RoomWarn("PhotonController: ChangeStateToPlay from player " + SenderText(info) +
                 ", not the master client, is ignored");
        return;
    }
    // The sending master also arrives here, through AllViaServer. Without a controller instance
    // the call has no effect.
    if (Controller* controller = Controller::get_Instance()) controller->ChangeStateToPlay();
}

MORVA_BIND(PhotonCustomTypes) {
    MORVA_METHOD(Vector3ToBytes);
    MORVA_METHOD(QuaternionToBytes);
    MORVA_METHOD(BytesToVector3);
    MORVA_METHOD(BytesToQuaternion);
    MORVA_METHOD(SerializePlayableCommand);
    MORVA_METHOD(DeserializePlayableCommand);
}

// The handler names bound here are the strings the senders pass to Send, so renaming a handler
// means changing its string as well.
MORVA_BIND(PhotonController) {
    MORVA_FIELD(PhotonView);
    MORVA_FIELD(currentState);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnConnectedToPhoton);
    MORVA_METHOD(OnJoinedLobby);
    MORVA_METHOD(OnJoinedRoom);
    MORVA_METHOD(SendPlayablePhotonViewId);
    MORVA_METHOD(SpawnEnemyOnNetWork);
    MORVA_METHOD(SpawnBossOnNetWork);
    MORVA_METHOD(RPCChangeStateToResourceLoad);
    MORVA_METHOD(RPCChangeStateToPlay);
    MORVA_METHOD(SetupOtherPlayablePhotonView);
    MORVA_METHOD(SpawnEnemy);
    MORVA_METHOD(SpawnBoss);
    MORVA_METHOD(ChangeStateToResourceLoad);
    MORVA_METHOD(ChangeStateToPlay);
    MORVA_GETTER(CurrentState);
}

}  // namespace Vantor::Games::CoQuestBattle::Core

namespace Vantor::Games::CoQuestBattle::Core::Characters {
MORVA_BIND(PlayableCommand) {
    // The field is exposed as "PlayableCommandType", not under its C++ name Type.
    MORVA_FIELD_AS(Type, "PlayableCommandType");
    MORVA_FIELD(Position);
    MORVA_FIELD(Rotation);
}
}  // namespace Vantor::Games::CoQuestBattle::Core::Characters
