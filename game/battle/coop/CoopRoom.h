#pragma once
// What passes between the co-op battle's clients: the character command and its 29-byte record (custom
// type 67), vectors and quaternions as big-endian floats, and the room controller that connects, joins the
// room "test", publishes the player's properties and carries the scene-wide remote calls. Calls that only
// the master may send are obeyed only from the current master client; the view-binding call only names
// its own sender.
#include <cstdint>

#include "game/common/Singletons.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

class PhotonView;
class PhotonPlayer;
class PhotonMessageInfo;

namespace Vantor::Games::CoQuestBattle::Core::Characters {

enum class PlayableCommandType : uint8_t {
    None = 0,
    Idle = 1,
    Run = 2,
    Dash = 3,
    Attack1 = 4,
    Attack2 = 5,
    Attack3 = 6,
    Attack4 = 7,
    HeavyAttack1 = 8,
    HeavyAttack2 = 9,
    HeavyAttack3 = 10,
    ExSkill = 11,
    Damage = 12,
    Dead = 13,
};
MORVA_ENUM("Vantor.Games.CoQuestBattle.Core.Characters", PlayableCommandType, None, Idle, Run, Dash, Attack1, Attack2,
           Attack3, Attack4, HeavyAttack1, HeavyAttack2, HeavyAttack3, ExSkill, Damage, Dead)

// One state a character entered, with where it stood and how it faced.
class PlayableCommand : public System::Object {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", PlayableCommand, System::Object)
  public:
    static constexpr int32_t byteLength = 29;

    PlayableCommand() = default;
    explicit PlayableCommand(PlayableCommandType type) : Type(type) {}
    PlayableCommand(PlayableCommandType type, MorvaEngine::Vector3 position, MorvaEngine::Quaternion rotation)
        : Type(type), Position(position), Rotation(rotation) {}

    PlayableCommandType Type = PlayableCommandType::None;
    MorvaEngine::Vector3 Position{0, 0, 0};
    MorvaEngine::Quaternion Rotation{0, 0, 0, 1};
};

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters

namespace Vantor::Games::CoQuestBattle::Core {

class PhotonCustomTypes : public System::Object {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", PhotonCustomTypes, System::Object)
  public:
    using Bytes = managed::Array<uint8_t>;
    static constexpr int32_t vector3ByteLength = 12;
    static constexpr int32_t QuaternionByteLength = 16;
    static constexpr uint8_t PlayableCommandCode = 67;  // 'C'

    static Bytes* Vector3ToBytes(MorvaEngine::Vector3 v);
    static Bytes* QuaternionToBytes(MorvaEngine::Quaternion q);
    // Short input reads as zero components (and a warning).
    static MorvaEngine::Vector3 BytesToVector3(Bytes* bytes);
    static MorvaEngine::Quaternion BytesToQuaternion(Bytes* bytes);
    static Bytes* SerializePlayableCommand(System::Object* command);
    // Null (and a warning) for a record shorter than 29 bytes; an unknown type byte reads as None.
    static System::Object* DeserializePlayableCommand(Bytes* bytes);
    // The kit carries commands from then on; registering twice is harmless.
    static void Register();
};

// Whether a remote call may act: one run here (no sender) or one sent by the current master client.
bool FromMasterClient(PhotonMessageInfo* info);

class PhotonController : public Vantor::Common::MonoSingleton<PhotonController> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", PhotonController, Vantor::Common::MonoSingleton<PhotonController>)
  public:
    enum class State : int32_t { Neutral = 0, Connected = 1, JoinedRoom = 2 };
    static constexpr const char* GameVersion = "v0.0";
    static constexpr const char* RoomName = "test";
    static constexpr int32_t MaxPlayers = 4;

    bool OnInitialize() override;
    void Start();
    void OnConnectedToPhoton();
    void OnJoinedLobby();
    void OnJoinedRoom();

    void SendPlayablePhotonViewId(int32_t viewId);
    void SpawnEnemyOnNetWork(int32_t viewId, int32_t enemyId, float x, float y, float z);
    void SpawnBossOnNetWork(int32_t viewId, int32_t bossId, int32_t bossAiId, float x, float y, float z);
    void RPCChangeStateToResourceLoad();
    void RPCChangeStateToPlay();

    // Remote-call handlers.
    void SetupOtherPlayablePhotonView(PhotonPlayer* player, int32_t viewId, PhotonMessageInfo* info);
    void SpawnEnemy(int32_t viewId, int32_t enemyId, MorvaEngine::Vector3 position, PhotonMessageInfo* info);
    void SpawnBoss(int32_t viewId, int32_t bossId, int32_t bossAiId, MorvaEngine::Vector3 position,
                   PhotonMessageInfo* info);
    void ChangeStateToResourceLoad(PhotonMessageInfo* info);
    void ChangeStateToPlay(PhotonMessageInfo* info);

    State get_CurrentState() const { return currentState; }

    managed::Ref<::PhotonView> PhotonView;
    State currentState = State::Neutral;

  private:
    void Send(const char* method, int32_t target, managed::Array<System::Object*>* args);
};

MORVA_ENUM_NAMED("Vantor.Games.CoQuestBattle.Core", PhotonController::State, "PhotonController/State", Neutral,
                 Connected, JoinedRoom)

}  // namespace Vantor::Games::CoQuestBattle::Core
