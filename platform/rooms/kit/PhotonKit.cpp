/*
 * Carries a managed scripting API for multiplayer rooms over one RoomClient connection. Service
 * polls the client, hands each message to Deliver, which updates player records and calls into the
 * scene, and then lets RunPasses send the state of the views this client owns. ToWire and FromWire
 * translate between managed objects and wire values, with custom types looked up in what
 * RegisterType stored. Callbacks may disconnect and so reset the client, which is why Service and
 * RPC test it again after running them.
 */
#include "platform/rooms/kit/PhotonKit.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Reflection.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/kit/PhotonKitClasses.h"
#include "platform/rooms/kit/PhotonTransformKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

using System::Collections::Hashtable;
using ObjectList = System::Collections::Generic::List<System::Object*>;

PhotonLogLevel PhotonNetwork::logLevel = PhotonLogLevel::ErrorsOnly;
// Passes per second: 10 gives one at most every 0.1 s, and zero or less turns passes off.
int32_t PhotonNetwork::sendRateOnSerialize = 10;

namespace {
// Element i of an array of references of any element class, read and written through what the array is (an
// ArrayBase): a Foo[] is an Array<Foo*>, which C++ does not let be viewed as an Array<Object*>.
System::Object* ReferenceAt(managed::ArrayBase* array, int32_t i) {
    System::Object* o = nullptr;
    // No bounds test is made here, so callers keep i between 0 and Length() - 1. Element 3 starts
    // three pointer sizes into the data.
    std::memcpy(&o, static_cast<char*>(array->Data()) + size_t(i) * sizeof(o), sizeof(o));
    return o;
}
// Fills arrays whose element class is known only at run time, such as those FromWire makes for
// custom types.
void SetReferenceAt(managed::ArrayBase* array, int32_t i, System::Object* o) {
    std::memcpy(static_cast<char*>(array->Data()) + size_t(i) * sizeof(o), &o, sizeof(o));
}

// Native side of the kit: the connection and what is known of the custom types. Managed objects live in
// the static roots below.
struct KitState {
    // Null while there is no connection: ConnectUsingSettings makes it, and Disconnect or a failed
    // connect resets it.
    std::unique_ptr<RoomKit::RoomClient> client;
    std::string version;
    // Makes OnConnectedToPhoton run once per connection; Disconnect clears it for the next one.
    bool connectedCallbackSent = false;
    // Realtime of the last pass in seconds; a negative value means none yet, so the first pass
    // does not wait.
    double lastPass = -1.0;
    std::string frame;                         // a pass's frame, written in place and kept between passes
    std::unordered_set<int32_t> passesLogged;  // views whose first pass the Full level has said
    // The two maps are the two directions of one registration, and RegisterType fills them
    // together. Disconnect leaves them alone, so types stay registered across connections.
    std::unordered_map<const managed::Class*, uint8_t> codeOfClass;
    std::unordered_map<uint8_t, managed::Class*> classOfCode;
};
// A function-local static is built on first use, so the state does not depend on the order in
// which files initialise their globals.
KitState& Kit() {
    static KitState state;
    return state;
}

// These roots start empty. Players(), Views() and Local() create their object when first asked, so
// other code goes through them; the two delegate tables exist only after the first RegisterType.
managed::StaticRoot<managed::Dictionary<int32_t, PhotonPlayer*>> s_players{managed::StaticImage::Game};
managed::StaticRoot<managed::Dictionary<int32_t, PhotonView*>> s_views{managed::StaticImage::Game};
managed::StaticRoot<PhotonPlayer> s_local{managed::StaticImage::Game};
managed::StaticRoot<TypedLobby> s_defaultLobby{managed::StaticImage::Game};
managed::StaticRoot<managed::Dictionary<int32_t, SerializeMethod*>> s_serializers{managed::StaticImage::Game};
managed::StaticRoot<managed::Dictionary<int32_t, DeserializeMethod*>> s_deserializers{managed::StaticImage::Game};
managed::StaticRoot<PhotonHandler> s_handler{managed::StaticImage::Game};

managed::Dictionary<int32_t, PhotonPlayer*>* Players() {
    if (!s_players.Get()) s_players = managed::New<managed::Dictionary<int32_t, PhotonPlayer*>>();
    return s_players.Get();
}
managed::Dictionary<int32_t, PhotonView*>* Views() {
    if (!s_views.Get()) s_views = managed::New<managed::Dictionary<int32_t, PhotonView*>>();
    return s_views.Get();
}
// The local player is one object for the whole run. Its id is -1 outside a room and is replaced on
// joining, so references held by scripts, its name and its properties survive a reconnect.
PhotonPlayer* Local() {
    if (!s_local.Get()) s_local = PhotonPlayer::Make(-1, true, System::String::New(""));
    return s_local.Get();
}

void Warn(const std::string& text) { MorvaEngine::Debug::LogWarning(System::String::New(text)); }
void Error(const std::string& text) { MorvaEngine::Debug::LogError(System::String::New(text)); }

std::string ClassName(System::Object* obj) {
    const managed::Class* k = obj ? managed::GetObjectClass(obj) : nullptr;
    return k ? k->GetFullName() : "null";
}

// Managed values to the wire and back. Values are written straight into the frame being sent; one of a type
// the kit cannot carry raises ArgumentException (the frame is then not sent).
void ToWire(System::Object* v, RoomKit::ValueWriter& out, int depth = 0);

// The table is used without a null test, so this may be called only with a code found in
// codeOfClass: RegisterType creates the table before it adds a code there. The result is null when
// the type was registered without a serializer.
SerializeMethod* SerializerOf(uint8_t code) {
    SerializeMethod* serialize = nullptr;
    s_serializers.Get()->TryGetValue(code, &serialize);
    return serialize;
}

// The bytes `serialize` makes of v (none without a serializer or when it gives null), in the managed array
// it returned, which the caller's frame keeps alive.
std::string_view CustomBytes(SerializeMethod* serialize, System::Object* v) {
    managed::Array<uint8_t>* bytes = serialize ? serialize->Invoke(v) : nullptr;
    // Empty bytes still travel as a custom value with its code, so the receiver calls its
    // deserializer with an array of length zero.
    if (!bytes) return {};
    return {reinterpret_cast<const char*>(bytes->Data()), size_t(bytes->Length())};
}

// Chooses the wire form from the exact class of v and calls itself for the entries of tables and
// reference arrays. A raise can leave the frame half written, so callers send it only after
// EndFrame.
void ToWire(System::Object* v, RoomKit::ValueWriter& out, int depth) {
    if (!v) return out.Null();
    // With kMaxValueDepth at 8, depths 0 to 7 pass and depth 8 raises. This also ends the
    // recursion for a table or array that contains itself. Nulls have returned already and pass at
    // any depth.
    if (depth > RoomKit::kMaxValueDepth - 1) managed::ThrowNew<System::ArgumentException>("values nest too deeply");
    managed::Class* k = managed::GetObjectClass(v);
    if (k == managed::ClassOf<int32_t>()) return out.Int(managed::Unbox<int32_t>(v));
    if (k == managed::ClassOf<bool>()) return out.Bool(managed::Unbox<bool>(v));
    if (k == managed::ClassOf<float>()) return out.Float(managed::Unbox<float>(v));
    // The wire has no byte type, so a boxed byte of 200 reaches the other side as a boxed int of
    // 200.
    if (k == managed::ClassOf<uint8_t>()) return out.Int(managed::Unbox<uint8_t>(v));
    if (k == managed::ClassOf<MorvaEngine::Vector3>()) {
        const auto p = managed::Unbox<MorvaEngine::Vector3>(v);
        return out.Vector3(p.x, p.y, p.z);
    }
    if (k == managed::ClassOf<MorvaEngine::Quaternion>()) {
        const auto q = managed::Unbox<MorvaEngine::Quaternion>(v);
        return out.Quaternion(q.x, q.y, q.z, q.w);
    }
    if (k == managed::ClassOf<System::String>()) return out.String(static_cast<System::String*>(v)->ToUTF8());
    // Only the id travels. The receiver looks up its own record of that player and gets null when
    // it has none.
    if (k == managed::ClassOf<PhotonPlayer>()) return out.PlayerRef(static_cast<PhotonPlayer*>(v)->get_ID());
    if (k == managed::ClassOf<Hashtable>()) {
        // The number of entries is counted while they are written and handed to End, which needs
        // the position BeginTable returned.
        const size_t table = out.BeginTable();
        uint32_t count = 0;
        for (auto entry : *static_cast<Hashtable*>(v)) {
            if (!entry.key || managed::GetObjectClass(entry.key) != managed::ClassOf<System::String>())
                managed::ThrowNew<System::ArgumentException>("property keys must be strings");
            out.Key(static_cast<System::String*>(entry.key)->ToUTF8());
            // A null entry is written as Null instead of being left out, because
            // SetCustomProperties uses null to ask for a key's removal.
            ToWire(entry.value, out, depth + 1);
            ++count;
        }
        return out.End(table, count);
    }
    auto& kit = Kit();
    // Tested before the array cases, so an array class that was itself registered goes out as one
    // custom value through its own serializer.
    if (auto it = kit.codeOfClass.find(k); it != kit.codeOfClass.end())
        return out.Custom(it->second, CustomBytes(SerializerOf(it->second), v));
    if (k->IsArray()) {
        auto* array = static_cast<managed::ArrayBase*>(v);
        managed::Class* element = array->GetElementClass();
        // A byte array goes out as a single run of bytes, not as a list of ints.
        if (element == managed::ClassOf<uint8_t>())
            return out.Bytes(std::string_view(static_cast<const char*>(array->Data()), size_t(array->Length())));
        // An array of a registered class carries its type code once, followed by each element's
        // bytes. The serializer is looked up once for the whole array, and a null element is still
        // passed to it.
        if (auto it = kit.codeOfClass.find(element); it != kit.codeOfClass.end()) {
            SerializeMethod* serialize = SerializerOf(it->second);
            const size_t records = out.BeginCustomArray(it->second);
            for (int32_t i = 0; i < array->Length(); ++i) out.Element(CustomBytes(serialize, ReferenceAt(array, i)));
            return out.End(records, uint32_t(array->Length()));
        }
        // The wire list does not record the element class: a string[2] arrives as an object[2]
        // holding two strings. Arrays of value types that no case above took, such as int[], fall
        // through to the raise below.
        if (!element->IsValueType()) {
            const size_t list = out.BeginArray();
            for (int32_t i = 0; i < array->Length(); ++i) ToWire(ReferenceAt(array, i), out, depth + 1);
            return out.End(list, uint32_t(array->Length()));
        }
    }
    managed::ThrowNew<System::ArgumentException>("cannot send a value of type %s", ClassName(v).c_str());
}

// Copies the bytes into a new managed array. Empty input gives an array of length zero, never
// null, and skips the copy because an empty view may have no data pointer.
managed::Array<uint8_t>* ByteArray(std::string_view s) {
    auto* bytes = managed::Array<uint8_t>::New(int32_t(s.size()));
    if (!s.empty()) std::memcpy(bytes->Data(), s.data(), s.size());
    return bytes;
}

DeserializeMethod* DeserializerOf(uint8_t code) {
    DeserializeMethod* deserialize = nullptr;
    // No table yet, an unknown code and a code registered with a null delegate all end the same
    // way: one warning and a null result.
    if (!s_deserializers.Get() || !s_deserializers.Get()->TryGetValue(code, &deserialize) || !deserialize) {
        Warn("received a custom value of unregistered type " + std::to_string(code));
        return nullptr;
    }
    return deserialize;
}

// With no deserializer the value becomes null, so one unknown custom value does not stop the rest
// of the message from being converted.
System::Object* CustomObject(DeserializeMethod* deserialize, std::string_view bytes) {
    return deserialize ? deserialize->Invoke(ByteArray(bytes)) : nullptr;
}

PhotonPlayer* PlayerOf(int32_t id);

// Builds new managed objects from a decoded value, reversing ToWire except where the wire keeps
// less than the managed type, as with bytes and typed reference arrays.
System::Object* FromWire(const RoomKit::Value& v) {
    using RoomKit::ValueType;
    switch (v.type) {
        case ValueType::Null:
            return nullptr;
        case ValueType::Bool:
            return managed::Box(v.b);
        case ValueType::Int:
            return managed::Box(v.i);
        case ValueType::Float:
            return managed::Box(v.f[0]);
        case ValueType::String:
            return System::String::New(v.s);
        case ValueType::Bytes:
            return ByteArray(v.s);
        case ValueType::Vector3:
            return managed::Box(MorvaEngine::Vector3{v.f[0], v.f[1], v.f[2]});
        case ValueType::Quaternion:
            return managed::Box(MorvaEngine::Quaternion{v.f[0], v.f[1], v.f[2], v.f[3]});
        case ValueType::Player:
            return PlayerOf(v.i);
        case ValueType::Custom:
            return CustomObject(DeserializerOf(v.code), v.s);
        // The list always becomes an object[], the form Dispatch passes on as a call's arguments.
        // A nested list becomes an object[] inside it.
        case ValueType::Array: {
            auto* items = managed::Array<System::Object*>::New(int32_t(v.items->size()));
            for (size_t i = 0; i < v.items->size(); ++i) (*items)[int32_t(i)] = FromWire((*v.items)[i]);
            return items;
        }
        case ValueType::CustomArray: {
            // The element class is needed to make the array, so an unregistered code turns the
            // whole array into null with a single warning.
            auto it = Kit().classOfCode.find(v.code);
            if (it == Kit().classOfCode.end()) {
                Warn("received an array of unregistered custom type " + std::to_string(v.code));
                return nullptr;
            }
            const RoomKit::CustomElements elements = v.Elements();
            // The array gets the registered class as its element class, so a method that declares
            // a Foo[] parameter can receive it, which an object[] would not allow.
            managed::ArrayBase* items =
                managed::NewArrayOfClass(managed::GetArrayClass(it->second, 1), int32_t(elements.size()));
            // Each element warns about a missing deserializer, as each element was asked for one.
            int32_t at = 0;
            for (std::string_view bytes : elements)
                SetReferenceAt(items, at++, CustomObject(DeserializerOf(v.code), bytes));
            return items;
        }
        case ValueType::Table: {
            auto* table = managed::New<Hashtable>();
            for (const auto& [key, value] : *v.table) table->set_Item(System::String::New(key), FromWire(value));
            return table;
        }
    }
    // Each enumerator returns above; this line serves a type value outside the enum.
    return nullptr;
}

PhotonPlayer* PlayerOf(int32_t id) {
    PhotonPlayer* p = nullptr;
    if (Players()->TryGetValue(id, &p)) return p;
    return nullptr;
}

// Creates or refreshes the kit's record of a room member.
PhotonPlayer* Remember(const RoomKit::RoomPlayer& member) {
    auto& kit = Kit();
    // The local member is matched by the id the server gave this client, so its data lands in the
    // lasting Local() object and no second record is made for it.
    const bool isLocal = kit.client && member.id == kit.client->LocalId();
    PhotonPlayer* p = isLocal ? Local() : PlayerOf(member.id);
    if (!p) p = PhotonPlayer::Make(member.id, false, nullptr);
    p->SetId(member.id);
    // set_name is not used here because, for the local player, it would send the name straight
    // back to the server.
    p->SetNameQuietly(System::String::New(member.name));
    // The local player's own properties win once it has any, so values set before joining are not
    // replaced by the server's copy. Other members take the server's table each time.
    if (!isLocal || !p->get_customProperties() || p->get_customProperties()->get_Count() == 0)
        p->ReplaceProperties(static_cast<Hashtable*>(FromWire(member.properties)));
    Players()->set_Item(member.id, p);
    return p;
}

// Calls `method` on every behaviour of the active scene that has it.
void SendToScene(const char* method, managed::Array<System::Object*>* args) {
    auto* behaviours = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::MonoBehaviour>();
    if (!behaviours) return;
    for (int32_t i = 0; i < behaviours->Length(); ++i) {
        MorvaEngine::MonoBehaviour* b = (*behaviours)[i];
        // A callback run earlier in this loop may have destroyed a behaviour that comes later in
        // the array.
        if (!managed::IsAlive(b)) continue;
        const managed::Method* m = nullptr;
        if (managed::FindInstanceMethod(managed::GetObjectClass(b), method, &m) != managed::MethodLookup::Found)
            continue;
        // Each call's exception is caught and logged on its own, so one failing script does not
        // keep the callback from the others.
        System::Exception* ex = nullptr;
        managed::InvokeWithArguments(m, b, args, &ex);
        if (ex) MorvaEngine::Debug::LogException(ex, b);
    }
}

// Calls the method on the behaviours of the view's object; a trailing PhotonMessageInfo parameter gets the
// call's sender. Arguments that do not fit the method are refused (a warning) and nothing is called.
void Dispatch(PhotonView* view, const std::string& method, managed::Array<System::Object*>* args,
              PhotonPlayer* sender) {
    // Serves calls from the network and calls RPC runs on this client. Each behaviour on the
    // object that has the method is called, not just the first.
    MorvaEngine::GameObject* go = view->get_gameObject();
    auto* behaviours = go->GetComponents<MorvaEngine::MonoBehaviour>();
    bool found = false;
    for (int32_t i = 0; i < behaviours->Length(); ++i) {
        MorvaEngine::MonoBehaviour* b = (*behaviours)[i];
        const managed::Method* m = nullptr;
        if (managed::FindInstanceMethod(managed::GetObjectClass(b), method, &m) != managed::MethodLookup::Found)
            continue;
        // Set before the call, so a method that refuses its arguments is reported as a dropped
        // call and not as missing.
        found = true;
        managed::Array<System::Object*>* callArgs = args;
        const int32_t given = args ? args->Length() : 0;
        // With one argument given and a method taking (int, PhotonMessageInfo), given is 1, the
        // method has 2 parameters and parameter 1 is the info, so it is added. The arguments are
        // copied into a new array because args is also used for the other behaviours, whose
        // methods may not take the info.
        if (m->GetParamCount() == given + 1 && m->GetParamType(given) == managed::ClassOf<PhotonMessageInfo>()) {
            callArgs = managed::Array<System::Object*>::New(given + 1);
            for (int32_t k = 0; k < given; ++k) (*callArgs)[k] = (*args)[k];
            auto* info = managed::New<PhotonMessageInfo>();
            info->sender = sender;
            info->photonView = view;
            info->timestamp = MorvaEngine::Time::get_realtimeSinceStartup();
            (*callArgs)[given] = info;
        }
        System::Exception* ex = nullptr;
        managed::InvokeWithArguments(m, b, callArgs, &ex);
        if (!ex) continue;
        // A mismatch between the caller's arguments and the method is only a warning; any other
        // exception is logged as the script's own. The class is compared exactly, so a type
        // derived from ArgumentException counts as a script exception.
        const managed::Class* k = managed::GetObjectClass(ex);
        if (k == managed::ClassOf<System::ArgumentException>() || k->GetName() == "TargetParameterCountException")
            Warn("remote call \"" + method + "\" on view " + std::to_string(view->get_viewID()) +
                 " dropped: " + ex->get_Message()->ToUTF8());
        else
            MorvaEngine::Debug::LogException(ex, b);
    }
    if (!found)
        Warn("view " + std::to_string(view->get_viewID()) + " has no method \"" + method + "\" for a remote call");
}

// Runs one pass in either direction: a writing stream collects values from the components, and a
// reading stream hands them out.
void SerializeView(PhotonView* view, PhotonStream* stream, PhotonPlayer* sender) {
    auto* observed = view->ObservedComponents;
    if (!observed) return;
    auto* info = managed::New<PhotonMessageInfo>();
    info->sender = sender;
    info->photonView = view;
    info->timestamp = MorvaEngine::Time::get_realtimeSinceStartup();
    // The components share one stream, so both sides must observe the same components in the same
    // order and read as many values as were written. If the first writes two values and the second
    // one, the second reads the third value only after the first has taken two.
    auto* args = managed::Array<System::Object*>::New(2);
    (*args)[0] = stream;
    (*args)[1] = info;
    for (int32_t i = 0; i < observed->get_Count(); ++i) {
        MorvaEngine::Component* c = observed->get_Item(i);
        if (!managed::IsAlive(c)) continue;
        const managed::Method* m = nullptr;
        if (managed::FindInstanceMethod(managed::GetObjectClass(c), "OnPhotonSerializeView", &m) !=
            managed::MethodLookup::Found)
            continue;
        System::Exception* ex = nullptr;
        managed::InvokeWithArguments(m, c, args, &ex);
        if (ex) {
            // After a failure the read position may be in the middle of this component's values,
            // and the next component would take them for its own.
            MorvaEngine::Debug::LogException(ex, c);
            return;  // the pass fails as a whole
        }
    }
}

// Anything but a list gives null, which Dispatch treats as a call without arguments.
managed::Array<System::Object*>* ArgsFromWire(const RoomKit::Value& v) {
    return v.Is(RoomKit::ValueType::Array) ? static_cast<managed::Array<System::Object*>*>(FromWire(v)) : nullptr;
}

// Applies one message from the server to the kit's records and then tells the scripts. Records
// change before the callback runs, so a callback sees the new state. Kinds with no case here are
// ignored.
void Deliver(const RoomKit::Message& m) {
    using RoomKit::MessageKind;
    auto& kit = Kit();
    const auto& v = m.values;
    switch (m.kind) {
        case MessageKind::Connected:
            if (!kit.connectedCallbackSent) {
                kit.connectedCallbackSent = true;
                SendToScene("OnConnectedToPhoton", nullptr);
            }
            break;
        case MessageKind::JoinedLobby:
            SendToScene("OnJoinedLobby", nullptr);
            break;
        case MessageKind::JoinedRoom:
            // Members of an earlier room must go first, as ids can mean other players in the new
            // one. The table is then refilled from the client's member list, which includes the
            // local player.
            Players()->Clear();
            Local()->SetId(kit.client->LocalId());
            for (const auto& member : kit.client->Players()) Remember(member);
            SendToScene("OnJoinedRoom", nullptr);
            break;
        case MessageKind::JoinFailed: {
            auto* args = managed::Array<System::Object*>::New(1);
            (*args)[0] = System::String::New(v.empty() ? std::string() : v[0].s);
            Warn("joining the room failed: " + (v.empty() ? std::string() : v[0].s));
            SendToScene("OnPhotonJoinRoomFailed", args);
            break;
        }
        case MessageKind::PlayerJoined:
            // The message supplies only the id; name and properties come from the client's own
            // member list. If the client does not list that id, nothing is announced.
            if (!v.empty() && v[0].Is(RoomKit::ValueType::Int))
                if (const RoomKit::RoomPlayer* member = kit.client->FindPlayer(v[0].i)) {
                    auto* args = managed::Array<System::Object*>::New(1);
                    (*args)[0] = Remember(*member);
                    SendToScene("OnPhotonPlayerConnected", args);
                }
            break;
        case MessageKind::PlayerLeft:
            if (!v.empty() && v[0].Is(RoomKit::ValueType::Int)) {
                // The record is fetched before it is removed so that the callback can still be
                // given the player, while lookups by id made during the callback already find
                // nothing.
                PhotonPlayer* gone = PlayerOf(v[0].i);
                Players()->Remove(v[0].i);
                if (gone) {
                    auto* args = managed::Array<System::Object*>::New(1);
                    (*args)[0] = gone;
                    SendToScene("OnPhotonPlayerDisconnected", args);
                }
            }
            break;
        case MessageKind::PropertiesChanged:
            if (v.size() == 2 && v[0].Is(RoomKit::ValueType::Int))
                if (PhotonPlayer* p = PlayerOf(v[0].i)) p->ReplaceProperties(static_cast<Hashtable*>(FromWire(v[1])));
            break;
        case MessageKind::RpcFrom:
            if (v.size() == 4 && v[1].Is(RoomKit::ValueType::Int) && v[2].Is(RoomKit::ValueType::String)) {
                PhotonView* view = PhotonNetwork::GetPhotonView(v[1].i);
                if (!view) {
                    Warn("remote call \"" + v[2].s + "\" for view " + std::to_string(v[1].i) +
                         ", which does not exist here");
                    break;
                }
                // A sender id with no player record gives a null sender in the message info; the
                // call still runs.
                Dispatch(view, v[2].s, ArgsFromWire(v[3]), PlayerOf(v[0].i));
            }
            break;
        case MessageKind::SerializeFrom:
            if (v.size() == 3 && v[1].Is(RoomKit::ValueType::Int) && v[2].Is(RoomKit::ValueType::Array)) {
                // A view owned here ignores arriving passes, since this client is the one that
                // sends its state.
                PhotonView* view = PhotonNetwork::GetPhotonView(v[1].i);
                // Passes for a view not bound here yet are dropped: the next pass brings the state again.
                if (!view || view->get_isMine()) break;
                // The values are converted up front into the list the reading stream hands out, so
                // components receive them in wire order.
                auto* values = managed::New<ObjectList>();
                for (const auto& item : *v[2].items) values->Add(FromWire(item));
                SerializeView(view, PhotonStream::Make(false, values), PlayerOf(v[0].i));
            }
            break;
        default:
            break;
    }
}

// Sends one Serialize frame for each live view this client owns whose synchronization is not Off.
// Passes happen only inside Service, so they can be less frequent than the rate asks for, but not
// more.
void RunPasses() {
    auto& kit = Kit();
    if (!kit.client || !kit.client->InRoom() || PhotonNetwork::sendRateOnSerialize <= 0) return;
    const double now = MorvaEngine::Time::get_realtimeSinceStartup();
    // At a rate of 10 the gap is 0.1 s: after a pass at 5.00, a call at 5.06 returns and one at
    // 5.12 runs.
    if (kit.lastPass >= 0.0 && now - kit.lastPass < 1.0 / PhotonNetwork::sendRateOnSerialize) return;
    // Counting from now, and not from when the pass was due, means a long stall is followed by one
    // pass and not by a burst to catch up.
    kit.lastPass = now;
    auto* views = Views()->get_Values();
    for (int32_t i = 0; i < views->get_Count(); ++i) {
        PhotonView* view = views->get_Item(i);
        if (!managed::IsAlive(view) || !view->get_isMine() || view->synchronization == ViewSynchronization::Off)
            continue;
        auto* values = managed::New<ObjectList>();
        SerializeView(view, PhotonStream::Make(true, values), Local());
        // A Serialize message: the view id and the observed values, written as they are read off the stream.
        kit.frame.clear();
        RoomKit::ValueWriter out(kit.frame);
        // The 2 must equal the number of values written before EndFrame: the view id and the list.
        // A view that wrote nothing still sends an empty list.
        const size_t frame = out.BeginFrame(RoomKit::MessageKind::Serialize, 2);
        out.Int(view->get_viewID());
        const size_t list = out.BeginArray();
        for (int32_t k = 0; k < values->get_Count(); ++k) ToWire(values->get_Item(k), out);
        out.End(list, uint32_t(values->get_Count()));
        out.EndFrame(frame);
        kit.client->SendFrame(kit.frame);
    }
}

// What arrived, at the Full level. A remote call says what it asks: a road that stops shows which call came and
// which did not. A view's passes come several times a second for as long as it lives: its first is said, with
// who sends it, and the rest are not (each line is a log entry with its script stack, written out at once).
void LogArrival(const RoomKit::Message& m) {
    using RoomKit::MessageKind;
    using RoomKit::ValueType;
    const auto& v = m.values;
    std::string line = std::string("rooms: ") + RoomKit::MessageKindName(m.kind);
    // The types are tested before the fields are used. A message of another shape is logged by its
    // kind alone.
    if (m.kind == MessageKind::RpcFrom && v.size() == 4 && v[0].Is(ValueType::Int) && v[1].Is(ValueType::Int) &&
        v[2].Is(ValueType::String)) {
        std::string method = v[2].s.substr(0, 64);  // a peer's text: no control character
        // A method name holding a line break, such as a, newline, b, is logged as a?b, which keeps
        // the entry on one line.
        for (char& ch : method)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
        line += " \"" + method + "\" for view " + std::to_string(v[1].i) + " from player " + std::to_string(v[0].i);
    } else if (m.kind == MessageKind::SerializeFrom && v.size() == 3 && v[0].Is(ValueType::Int) &&
               v[1].Is(ValueType::Int)) {
        // insert reports false when the view id is already in the set. The set is keyed by view
        // alone and is cleared by Disconnect, so each connection logs a view's first pass again.
        if (!Kit().passesLogged.insert(v[1].i).second) return;
        line += " for view " + std::to_string(v[1].i) + " from player " + std::to_string(v[0].i) +
                " (its later passes are not logged)";
    }
    MorvaEngine::Debug::Log(System::String::New(line));
}

void EnsureHandler() {
    // Repeated connects share one handler object. It survives scene changes, and a new one is made
    // only if the old one was destroyed.
    if (managed::IsAlive(s_handler.Get())) return;
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("PhotonMono"));
    MorvaEngine::Object::DontDestroyOnLoad(go);
    s_handler = go->AddComponent<PhotonHandler>();
}

}  // namespace

// ---- TypedLobby, PhotonPlayer, PhotonStream ----

TypedLobby* TypedLobby::get_Default() {
    if (!s_defaultLobby.Get()) s_defaultLobby = managed::New<TypedLobby>();
    return s_defaultLobby.Get();
}

// Sets the fields directly, so making a record sends nothing to the server. The property table
// starts empty, not null.
PhotonPlayer* PhotonPlayer::Make(int32_t id, bool isLocal, System::String* name) {
    auto* p = managed::New<PhotonPlayer>();
    p->id_ = id;
    p->isLocal_ = isLocal;
    p->name_ = name;
    p->customProperties_ = managed::New<Hashtable>();
    return p;
}

bool PhotonPlayer::get_isMasterClient() const {
    // Asked of the client each time and not stored, so the answer follows when the room gets a new
    // master.
    const auto& kit = Kit();
    return kit.client && kit.client->InRoom() && kit.client->MasterId() == id_;
}

void PhotonPlayer::set_name(System::String* name) {
    // The name is kept even with no connection; ConnectUsingSettings passes it along on the next
    // connect. A null name is sent as empty text.
    name_ = name;
    auto& kit = Kit();
    if (isLocal_ && kit.client && kit.client->IsOpen()) kit.client->SetName(name ? name->ToUTF8() : std::string());
}

void PhotonPlayer::SetCustomProperties(Hashtable* properties) {
    // Only the local player's properties can be changed from here; for other players the call does
    // nothing.
    if (!isLocal_ || !properties) return;
    // Written first: a table the kit cannot carry changes nothing here either.
    std::string change;
    RoomKit::ValueWriter out(change);
    const size_t frame = out.BeginFrame(RoomKit::MessageKind::SetProperties, 1);
    ToWire(properties, out);
    out.EndFrame(frame);
    // Merges into the existing table, with null meaning removal: {score: 5, team: null} applied to
    // {team: red} leaves {score: 5}.
    for (auto entry : *properties) {
        if (entry.value)
            customProperties_->set_Item(entry.key, entry.value);
        else if (customProperties_->ContainsKey(entry.key))
            customProperties_->Remove(entry.key);
    }
    auto& kit = Kit();
    // Without an open connection the change stays on this client.
    if (kit.client && kit.client->IsOpen()) kit.client->SendFrame(change);
}

PhotonStream* PhotonStream::Make(bool writing, ObjectList* values) {
    auto* s = managed::New<PhotonStream>();
    s->isWriting_ = writing;
    s->values_ = values;
    return s;
}

int32_t PhotonStream::get_Count() const { return values_ ? values_->get_Count() : 0; }

void PhotonStream::SendNext(System::Object* value) {
    // On a reading stream the call does nothing, so the received values cannot be added to.
    if (isWriting_) values_->Add(value);
}

System::Object* PhotonStream::ReceiveNext() {
    // Gives null on a writing stream and past the last value. A sent null looks the same, so a
    // reader that must tell them apart uses the count.
    if (isWriting_ || readAt_ >= values_->get_Count()) return nullptr;
    return values_->get_Item(readAt_++);
}

// ---- PhotonView ----

void PhotonView::Awake() {
    // A list already set is kept; otherwise scripts get an empty one they can add to.
    if (!ObservedComponents)
        ObservedComponents = managed::New<System::Collections::Generic::List<MorvaEngine::Component*>>();
    // Scene ids from 1 to 999 are taken, and only when no id was set before: 12 binds the view,
    // while 0 or 1000 leaves it without an id.
    if (sceneViewID > 0 && sceneViewID < 1000 && viewID_ == 0) set_viewID(sceneViewID);
}

// Keeps the view table in step with viewID_: a view is listed under its current id, and 0 means it
// has none and is not listed.
void PhotonView::set_viewID(int32_t id) {
    if (id == viewID_) return;
    PhotonView* holder = nullptr;
    // Only another live view blocks the id, in which case this view keeps its old one. A destroyed
    // holder is simply replaced.
    if (id != 0 && Views()->TryGetValue(id, &holder) && managed::IsAlive(holder) && holder != this) {
        Error("view id " + std::to_string(id) + " is in use already");
        return;
    }
    // The old entry must go before the id changes, or the table would still find this view under
    // its former id.
    if (viewID_ != 0) Views()->Remove(viewID_);
    viewID_ = id;
    if (id != 0) Views()->set_Item(id, this);
}

bool PhotonView::get_isMine() const {
    const auto& kit = Kit();
    // False outside a room for every view, so nothing counts as owned before joining.
    return kit.client && kit.client->InRoom() && get_ownerId() == kit.client->LocalId();
}

PhotonPlayer* PhotonView::get_owner() const { return PlayerOf(get_ownerId()); }

void PhotonView::OnDestroy() {
    PhotonView* holder = nullptr;
    // The entry is removed only if it is still this view's: set_viewID lets a new view take over
    // the id of a destroyed one, and a late OnDestroy must not unlist the newcomer.
    if (viewID_ != 0 && Views()->TryGetValue(viewID_, &holder) && holder == this) Views()->Remove(viewID_);
}

// Checks that the call can be carried, writes the whole frame, runs the call here if the target
// asks for it, and sends last.
void PhotonView::RPC(System::String* methodName, PhotonTargets target, managed::Array<System::Object*>* parameters) {
    auto& kit = Kit();
    const std::string method = methodName ? methodName->ToUTF8() : std::string();
    // Outside a room the call does not run on this client either, even for All.
    if (!kit.client || !kit.client->InRoom()) {
        Warn("remote call \"" + method + "\" outside a room is not sent");
        return;
    }
    // A buffered call is refused completely: it is neither sent nor run here, not even for
    // AllBuffered.
    if (target == PhotonTargets::AllBuffered || target == PhotonTargets::OthersBuffered ||
        target == PhotonTargets::AllBufferedViaServer) {
        Warn("buffered remote calls are not carried; \"" + method + "\" is not sent");
        return;
    }
    // Written before anything runs here: arguments the kit cannot carry stop the call everywhere. A call run
    // here may send frames of its own, so this one is written into a buffer of its own.
    std::string call;
    RoomKit::ValueWriter out(call);
    // Four values in a fixed order: view id, method name, target, arguments. Deliver expects four
    // as well, but the server's form starts with the sender id and has no target.
    const size_t frame = out.BeginFrame(RoomKit::MessageKind::Rpc, 4);
    out.Int(viewID_);
    out.String(method);
    out.Int(int32_t(target));
    const size_t args = out.BeginArray();
    // A null parameter array is sent as an empty list, the same as a call without arguments.
    const int32_t given = parameters ? parameters->Length() : 0;
    for (int32_t i = 0; i < given; ++i) ToWire((*parameters)[i], out);
    out.End(args, uint32_t(given));
    out.EndFrame(frame);
    // Calls that include this client and need no round trip run here at once.
    const bool here = target == PhotonTargets::MasterClient && kit.client->IsMasterClient();
    // All runs here and is also sent. MasterClient, when this client is the master, runs here and
    // is not sent. In the remaining cases the call is only sent.
    if (target == PhotonTargets::All || here) Dispatch(this, method, parameters, Local());
    // A call run here may have disconnected the kit.
    if (here || !kit.client) return;
    kit.client->SendFrame(call);
}

// ---- PhotonPeer, Protocol ----

bool PhotonPeer::RegisterType(System::Type* type, uint8_t code, SerializeMethod* serialize,
                              DeserializeMethod* deserialize) {
    // Registration is for the whole run: no code here removes a type, and Disconnect keeps it.
    managed::Class* k = managed::ClassFromTypeObject(reinterpret_cast<System::Object*>(type));
    auto& kit = Kit();
    // Class and code must both be new, which keeps the two maps one to one. With class A under
    // code 5, neither class B under 5 nor A under 6 is accepted, and the first registration
    // stands.
    if (!k || kit.codeOfClass.count(k) || kit.classOfCode.count(code)) return false;
    // Both tables must exist before the class enters codeOfClass, because SerializerOf relies on
    // that.
    if (!s_serializers.Get()) s_serializers = managed::New<managed::Dictionary<int32_t, SerializeMethod*>>();
    if (!s_deserializers.Get()) s_deserializers = managed::New<managed::Dictionary<int32_t, DeserializeMethod*>>();
    kit.codeOfClass[k] = code;
    kit.classOfCode[code] = k;
    s_serializers.Get()->set_Item(code, serialize);
    s_deserializers.Get()->set_Item(code, deserialize);
    return true;
}

void Protocol::Serialize(float value, managed::Array<uint8_t>* target, int32_t* targetOffset) {
    // The limit is Length() - 4 and not offset + 4, which could overflow. With 12 bytes, offset 8
    // is the last one accepted and 9 raises; an array shorter than 4 bytes raises at offset 0 too.
    if (!target || *targetOffset < 0 || *targetOffset > target->Length() - 4)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    std::string bytes;
    RoomKit::PutFloatBE(bytes, value);
    // Four big-endian bytes are copied, then the offset moves past them, so three calls starting
    // at 0 fill offsets 0, 4 and 8 as a vector's fields.
    std::memcpy(static_cast<char*>(target->Data()) + *targetOffset, bytes.data(), 4);
    *targetOffset += 4;
}

void Protocol::Deserialize(float* value, managed::Array<uint8_t>* source, int32_t* offset) {
    // Same limits as Serialize. The offset moves in the same way, so fields must be read in the
    // order they were written.
    if (!source || *offset < 0 || *offset > source->Length() - 4)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    *value = RoomKit::GetFloatBE(static_cast<const unsigned char*>(source->Data()) + *offset);
    *offset += 4;
}

// ---- PhotonNetwork ----

bool PhotonNetwork::ConnectUsingSettings(System::String* gameVersion) {
    auto& kit = Kit();
    const auto& settings = ios::MainDeploymentSettings();
    const std::string host = settings.GetString("roomHost");
    const int64_t port = settings.GetInteger("roomPort");
    // The port is checked as a 64-bit number before it is narrowed to int, so an oversized setting
    // cannot wrap into a valid port.
    if (host.empty() || port <= 0 || port > 65535) {
        Error("no room server in the deployment settings (roomHost, roomPort)");
        return false;
    }
    // Done only after the settings pass, so a missing host or port leaves a running connection as
    // it was. It also resets the per-connection state for the new client.
    Disconnect();
    kit.client = std::make_unique<RoomKit::RoomClient>();
    kit.version = gameVersion ? gameVersion->ToUTF8() : std::string();
    System::String* name = Local()->get_name();
    std::string why;
    if (!kit.client->Connect(host, int(port), kit.version, name ? name->ToUTF8() : std::string(), &why)) {
        Error("cannot connect to the room server: " + why);
        // Reset so that a failed connect leaves the kit in the same state as no connection at all.
        kit.client.reset();
        return false;
    }
    EnsureHandler();
    // True means only that the connection was opened. OnConnectedToPhoton and OnJoinedLobby follow
    // when Service delivers the server's messages.
    return true;
}

// Drops the connection and what belongs to it, and also works when there is none. Views keep their
// ids, and the local player keeps its name and properties but goes back to id -1.
void PhotonNetwork::Disconnect() {
    auto& kit = Kit();
    if (kit.client) kit.client->Close();
    kit.client.reset();
    kit.connectedCallbackSent = false;
    kit.lastPass = -1.0;
    kit.passesLogged.clear();
    Players()->Clear();
    Local()->SetId(-1);
}

// An open socket is not enough: the client must also count itself as connected.
bool PhotonNetwork::get_connected() { return Kit().client && Kit().client->IsOpen() && Kit().client->IsConnected(); }
bool PhotonNetwork::get_inRoom() { return Kit().client && Kit().client->InRoom(); }
PhotonPlayer* PhotonNetwork::get_player() { return Local(); }
bool PhotonNetwork::get_isMasterClient() { return Kit().client && Kit().client->IsMasterClient(); }
PhotonPlayer* PhotonNetwork::get_masterClient() { return Kit().client ? PlayerOf(Kit().client->MasterId()) : nullptr; }

managed::Array<PhotonPlayer*>* PhotonNetwork::get_playerList() {
    auto& kit = Kit();
    // Outside a room the result is an empty array, not null, so scripts can loop over it without a
    // test.
    const size_t n = kit.client && kit.client->InRoom() ? kit.client->Players().size() : 0;
    auto* list = managed::Array<PhotonPlayer*>::New(int32_t(n));
    for (size_t i = 0; i < n; ++i) (*list)[int32_t(i)] = PlayerOf(kit.client->Players()[i].id);
    return list;
}

managed::Array<PhotonPlayer*>* PhotonNetwork::get_otherPlayers() {
    auto& kit = Kit();
    int32_t n = 0;
    // Arrays have a fixed size, so the others are counted first. Both loops use the same test,
    // which makes the entries fit exactly: with members 1, 2, 3 and local id 2, the result holds
    // players 1 and 3.
    if (kit.client && kit.client->InRoom())
        for (const auto& p : kit.client->Players()) n += p.id != kit.client->LocalId();
    auto* list = managed::Array<PhotonPlayer*>::New(n);
    int32_t at = 0;
    if (n > 0)
        for (const auto& p : kit.client->Players())
            if (p.id != kit.client->LocalId()) (*list)[at++] = PlayerOf(p.id);
    return list;
}

bool PhotonNetwork::JoinOrCreateRoom(System::String* roomName, RoomOptions* roomOptions, TypedLobby*) {
    auto& kit = Kit();
    // True means the request was passed to the client, not that the room was joined; the outcome
    // comes later as OnJoinedRoom or OnPhotonJoinRoomFailed.
    if (!get_connected() || !roomName) return false;
    // Without options the room is visible and the player limit goes out as 0. The lobby argument
    // has no name and no effect.
    kit.client->JoinOrCreateRoom(roomName->ToUTF8(), roomOptions ? roomOptions->isVisible : true,
                                 roomOptions ? roomOptions->maxPlayers : 0);
    return true;
}

// Gives 0 without a client, which set_viewID treats as no id.
int32_t PhotonNetwork::AllocateViewID() { return Kit().client ? Kit().client->AllocateViewId() : 0; }

PhotonView* PhotonNetwork::GetPhotonView(int32_t viewId) {
    PhotonView* view = nullptr;
    // A destroyed view may still be listed, so it is reported as missing.
    if (!Views()->TryGetValue(viewId, &view) || !managed::IsAlive(view)) return nullptr;
    return view;
}

// One turn of the kit: it reads and delivers what has arrived without waiting, then sends the
// passes that are due. Delivering first lets the passes use the current room state.
void PhotonNetwork::Service() {
    auto& kit = Kit();
    if (!kit.client) return;
    // Read before polling, so the end of a connection is warned about once, in the turn where it
    // happens, and not again in later turns.
    const bool wasOpen = kit.client->IsOpen();
    for (const auto& m : kit.client->Poll(0)) {
        // Logged before delivery, so the entry comes ahead of anything the callbacks log.
        if (logLevel == PhotonLogLevel::Full) LogArrival(m);
        Deliver(m);
        if (!kit.client) return;  // a callback disconnected
    }
    if (wasOpen && !kit.client->IsOpen()) Warn("the room server connection ended: " + kit.client->LastError());
    RunPasses();
}

// ---- bindings ----

MORVA_BIND(RoomOptions) {
    MORVA_FIELD(isVisible);
    MORVA_FIELD(maxPlayers);
}
MORVA_BIND(TypedLobby) { MORVA_GETTER(Default); }
MORVA_BIND(PhotonPlayer) {
    MORVA_GETTER(ID);
    MORVA_GETTER(isLocal);
    MORVA_GETTER(isMasterClient);
    MORVA_PROPERTY(name);
    MORVA_GETTER(customProperties);
    MORVA_METHOD(SetCustomProperties);
}
MORVA_BIND(PhotonStream) {
    MORVA_GETTER(isWriting);
    MORVA_GETTER(isReading);
    MORVA_GETTER(Count);
    MORVA_METHOD(SendNext);
    MORVA_METHOD(ReceiveNext);
}
MORVA_BIND(PhotonMessageInfo) {
    MORVA_FIELD(sender);
    MORVA_FIELD(photonView);
    MORVA_FIELD(timestamp);
}
MORVA_BIND(PhotonView) {
    MORVA_PROPERTY(viewID);
    MORVA_GETTER(isMine);
    MORVA_GETTER(owner);
    MORVA_GETTER(ownerId);
    MORVA_FIELD(synchronization);
    MORVA_FIELD(ObservedComponents);
    MORVA_FIELD(sceneViewID);
    MORVA_METHOD(RPC);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
}
MORVA_BIND(SerializeMethod) {}
MORVA_BIND(DeserializeMethod) {}
MORVA_BIND(PhotonPeer) { MORVA_METHOD(RegisterType); }
MORVA_BIND(Protocol) {
    MORVA_METHOD(Serialize);
    MORVA_METHOD(Deserialize);
}
MORVA_BIND(PhotonNetwork) {
    MORVA_STATIC_FIELD(logLevel);
    MORVA_STATIC_FIELD(sendRateOnSerialize);
    MORVA_METHOD(ConnectUsingSettings);
    MORVA_METHOD(Disconnect);
    MORVA_GETTER(connected);
    MORVA_GETTER(inRoom);
    MORVA_GETTER(player);
    MORVA_GETTER(isMasterClient);
    MORVA_GETTER(masterClient);
    MORVA_GETTER(playerList);
    MORVA_GETTER(otherPlayers);
    MORVA_METHOD(JoinOrCreateRoom);
    MORVA_METHOD(AllocateViewID);
    MORVA_METHOD(GetPhotonView);
}
MORVA_BIND(PhotonHandler) { MORVA_METHOD(Update); }

using PhotonKitClassList = managed::ClassList<
    PhotonTargets, ViewSynchronization, PhotonLogLevel, RoomOptions, TypedLobby, PhotonPlayer, PhotonStream, PhotonView,
    PhotonMessageInfo, SerializeMethod, DeserializeMethod, PhotonPeer, Protocol, PhotonNetwork, PhotonHandler,
    PositionInterpolateOptions, PositionExtrapolateOptions, RotationInterpolateOptions, ScaleInterpolateOptions,
    PhotonTransformViewPositionModel, PhotonTransformViewRotationModel, PhotonTransformViewScaleModel,
    PhotonTransformViewPositionControl, PhotonTransformViewRotationControl, PhotonTransformViewScaleControl>;
// The class list above and the count in PhotonKitClasses must change together; the build stops
// when a class is added to only one of them.
static_assert(PhotonKitClassList::kCount == PhotonKitClasses::kClassCount);
void PhotonKitClasses::Register(managed::Image* image) { PhotonKitClassList::Register(image); }
