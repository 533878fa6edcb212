#pragma once
// The realtime-rooms client kit game code calls (managed, its classes join the game image): connect with
// the bundle's settings, the automatic lobby join, join-or-create a room, players with their custom
// properties, network views with view ids, serialization passes and remote calls by method name, and the
// scene callbacks. Everything it delivers runs on the main thread, from its handler's Update. Underneath
// it is the rooms layer's client (RoomClient.h); see platform/rooms/README.md.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
class Type;
namespace Collections {
class Hashtable;
namespace Generic {
template <class T>
class List;
}
}  // namespace Collections
}  // namespace System
namespace MorvaEngine {
class Component;
}

enum class PhotonTargets : int32_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6
};
MORVA_ENUM("", PhotonTargets, All, Others, MasterClient, AllBuffered, OthersBuffered, AllViaServer,
           AllBufferedViaServer)

enum class ViewSynchronization : int32_t {
    Off = 0,
    ReliableDeltaCompressed = 1,
    Unreliable = 2,
    UnreliableOnChange = 3
};
MORVA_ENUM("", ViewSynchronization, Off, ReliableDeltaCompressed, Unreliable, UnreliableOnChange)

enum class PhotonLogLevel : int32_t { ErrorsOnly = 0, Informational = 1, Full = 2 };
MORVA_ENUM("", PhotonLogLevel, ErrorsOnly, Informational, Full)

class RoomOptions : public System::Object {
    MORVA_CLASS("", RoomOptions, System::Object)
  public:
    bool isVisible = true;
    int32_t maxPlayers = 0;  // 0: no limit
};

class TypedLobby : public System::Object {
    MORVA_CLASS("", TypedLobby, System::Object)
  public:
    static TypedLobby* get_Default();
};

class PhotonPlayer : public System::Object {
    MORVA_CLASS("", PhotonPlayer, System::Object)
  public:
    int32_t get_ID() const { return id_; }
    bool get_isLocal() const { return isLocal_; }
    bool get_isMasterClient() const;
    System::String* get_name() const { return name_; }
    // The local player's name is published to the room with the next connection or at once when connected.
    void set_name(System::String* name);
    // This player's properties as last published (a copy is never made: the kit updates this table).
    System::Collections::Hashtable* get_customProperties() const { return customProperties_; }
    // Merges the entries into the local player's properties and publishes them (a null value removes its
    // key); on another player it does nothing.
    void SetCustomProperties(System::Collections::Hashtable* properties);

    // The kit's own.
    static PhotonPlayer* Make(int32_t id, bool isLocal, System::String* name);
    void SetId(int32_t id) { id_ = id; }
    void ReplaceProperties(System::Collections::Hashtable* table) { customProperties_ = table; }
    void SetNameQuietly(System::String* name) { name_ = name; }

  private:
    int32_t id_ = -1;
    bool isLocal_ = false;
    System::String* name_ = nullptr;
    System::Collections::Hashtable* customProperties_ = nullptr;
};

// One serialization pass of a view: the owner writes values in order, the others read them in that order.
class PhotonStream : public System::Object {
    MORVA_CLASS("", PhotonStream, System::Object)
  public:
    bool get_isWriting() const { return isWriting_; }
    bool get_isReading() const { return !isWriting_; }
    int32_t get_Count() const;
    // Writing only (a reading stream ignores it).
    void SendNext(System::Object* value);
    // Reading only: the next value, null past the end.
    System::Object* ReceiveNext();

    static PhotonStream* Make(bool writing, System::Collections::Generic::List<System::Object*>* values);
    System::Collections::Generic::List<System::Object*>* Values() const { return values_; }

  private:
    bool isWriting_ = true;
    int32_t readAt_ = 0;
    System::Collections::Generic::List<System::Object*>* values_ = nullptr;
};

class PhotonView;

class PhotonMessageInfo : public System::Object {
    MORVA_CLASS("", PhotonMessageInfo, System::Object)
  public:
    PhotonPlayer* sender = nullptr;  // null for a call that ran only here
    managed::Ref<PhotonView> photonView;
    double timestamp = 0.0;
};

// A network view: its id names it on every client; the client whose player id is the id's thousands
// owns it (isMine) and writes its passes; the others read them. Remote calls by method name reach the
// behaviours of its game object.
class PhotonView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PhotonView, MorvaEngine::MonoBehaviour)
  public:
    int32_t get_viewID() const { return viewID_; }
    // Registers the view under the id (0: none); an id another live view holds is refused with an error.
    void set_viewID(int32_t id);
    bool get_isMine() const;
    // The owning player; null when the owner is not in the room (or the id is a scene view's).
    PhotonPlayer* get_owner() const;
    int32_t get_ownerId() const { return viewID_ / 1000; }

    ViewSynchronization synchronization = ViewSynchronization::Off;
    System::Collections::Generic::List<MorvaEngine::Component*>* ObservedComponents = nullptr;
    // Serialized: a scene view's fixed id (1 to 999, owned by no player), taken in Awake; 0 for none.
    int32_t sceneViewID = 0;

    void RPC(System::String* methodName, PhotonTargets target, managed::Array<System::Object*>* parameters);

    void Awake();
    void OnDestroy();

  private:
    int32_t viewID_ = 0;
};

class SerializeMethod : public managed::DelegateOf<managed::Array<uint8_t>*(System::Object*)> {
    MORVA_CLASS("", SerializeMethod, System::MulticastDelegate)
};
class DeserializeMethod : public managed::DelegateOf<System::Object*(managed::Array<uint8_t>*)> {
    MORVA_CLASS("", DeserializeMethod, System::MulticastDelegate)
};

class PhotonPeer : public System::Object {
    MORVA_CLASS("", PhotonPeer, System::Object)
  public:
    // From then on values of `type` (and arrays of them) travel as custom values under `code`. False when
    // the type or the code is registered already.
    static bool RegisterType(System::Type* type, uint8_t code, SerializeMethod* serialize,
                             DeserializeMethod* deserialize);
};

// The kit's byte helpers: big-endian single floats at a running offset.
class Protocol : public System::Object {
    MORVA_CLASS("", Protocol, System::Object)
  public:
    static void Serialize(float value, managed::Array<uint8_t>* target, int32_t* targetOffset);
    static void Deserialize(float* value, managed::Array<uint8_t>* source, int32_t* offset);
};

class PhotonNetwork : public System::Object {
    MORVA_CLASS("", PhotonNetwork, System::Object)
  public:
    static PhotonLogLevel logLevel;
    // Serialization passes per second.
    static int32_t sendRateOnSerialize;

    // Connects to the room server the bundle's deployment settings name ("roomHost", "roomPort") with the
    // game version; false (and an error logged) when there is none or it does not answer.
    static bool ConnectUsingSettings(System::String* gameVersion);
    static void Disconnect();
    static bool get_connected();
    static bool get_inRoom();
    static PhotonPlayer* get_player();
    static bool get_isMasterClient();
    static PhotonPlayer* get_masterClient();
    static managed::Array<PhotonPlayer*>* get_playerList();
    static managed::Array<PhotonPlayer*>* get_otherPlayers();
    static bool JoinOrCreateRoom(System::String* roomName, RoomOptions* roomOptions, TypedLobby* typedLobby);
    // A view id owned by the local player (0 outside a room).
    static int32_t AllocateViewID();
    static PhotonView* GetPhotonView(int32_t viewId);

    // The kit's handler step: reads what arrived and delivers it, then runs the passes that are due.
    static void Service();
};

// The kit's handler: one hidden object that services the kit every frame.
class PhotonHandler : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PhotonHandler, MorvaEngine::MonoBehaviour)
  public:
    void Update() { PhotonNetwork::Service(); }
};
