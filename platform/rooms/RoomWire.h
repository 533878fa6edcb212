#pragma once
// The rooms layer's own wire format: length-prefixed frames, each a message kind and a list of typed
// values. Everything read from a socket is outside input: every length and count is checked against
// what the frame still holds, nesting is bounded, and a bad frame is refused whole.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RoomKit {

// The largest frame either side accepts; a peer announcing more is dropped.
inline constexpr uint32_t kMaxFrameBytes = 1u << 20;
// How deep arrays and tables may nest inside one value.
inline constexpr int kMaxValueDepth = 8;

enum class ValueType : uint8_t {
    Null = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Bytes = 5,
    Vector3 = 6,
    Quaternion = 7,
    Array = 8,
    Player = 9,        // a player reference: the player's id in the room
    Custom = 10,       // a registered custom type: its code and its serialized bytes
    Table = 11,        // string keys to values (player properties)
    CustomArray = 12,  // an array of one registered custom type: its code and each element's bytes
};

struct Value;
using ValueList = std::vector<Value>;
using Table = std::vector<std::pair<std::string, Value>>;

inline uint32_t GetU32BE(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The elements of a custom array, in order, each a view of its bytes inside the value.
class CustomElements {
  public:
    class Iterator {
      public:
        explicit Iterator(const unsigned char* at) : at_(at) {}
        std::string_view operator*() const { return {reinterpret_cast<const char*>(at_ + 4), GetU32BE(at_)}; }
        Iterator& operator++() {
            at_ += 4 + GetU32BE(at_);
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

      private:
        const unsigned char* at_;
    };
    CustomElements(std::string_view packed, size_t count) : packed_(packed), count_(count) {}
    Iterator begin() const { return Iterator(reinterpret_cast<const unsigned char*>(packed_.data())); }
    Iterator end() const { return Iterator(reinterpret_cast<const unsigned char*>(packed_.data() + packed_.size())); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::string_view packed_;
    size_t count_;
};

struct Value {
    ValueType type = ValueType::Null;
    bool b = false;
    int32_t i = 0;                     // Int, Player; the element count of a CustomArray
    uint8_t code = 0;                  // Custom, CustomArray
    std::array<float, 4> f{};          // Float (f[0]), Vector3 (f[0..2]), Quaternion (x, y, z, w)
    std::string s;                     // String; the bytes of Bytes and Custom; a CustomArray's elements
    std::shared_ptr<ValueList> items;  // Array
    std::shared_ptr<Table> table;      // Table

    static Value Null() { return {}; }
    static Value Bool(bool v);
    static Value Int(int32_t v);
    static Value Float(float v);
    static Value String(std::string v);
    static Value Bytes(std::string v);
    static Value Vector3(float x, float y, float z);
    static Value Quaternion(float x, float y, float z, float w);
    static Value Array(ValueList v);
    static Value PlayerRef(int32_t id);
    static Value Custom(uint8_t code, std::string bytes);
    static Value MakeTable(Table v);
    // A custom array's elements live in one buffer, each as the wire carries it (its 32-bit big-endian
    // length, then its bytes), so a pass's records cost one allocation, not one each.
    static Value CustomArray(uint8_t code, const std::vector<std::string>& elements);
    // An empty custom array; `reserveBytes` sizes its buffer for the elements to come.
    static Value CustomArray(uint8_t code, size_t reserveBytes = 0);
    // Appends one element to a custom array.
    void AddElement(std::string_view bytes);
    // The records of a custom array (none for another value).
    CustomElements Elements() const {
        if (type != ValueType::CustomArray) return {std::string_view(), 0};
        return {s, size_t(i)};
    }

    bool Is(ValueType t) const { return type == t; }
    // The entry of a table under `key`, or null when this is no table or the key is absent.
    const Value* Find(std::string_view key) const;
};

bool operator==(const Value& a, const Value& b);

// Kinds of message. Client to server first, then server to client.
enum class MessageKind : uint8_t {
    Connect = 1,           // version (string), player name (string)
    JoinOrCreateRoom = 2,  // room name, visible (bool), max players (int)
    SetProperties = 3,     // table: merged into the sender's properties and published to the room
    Rpc = 4,               // view id, method name, target (int), arguments (array)
    Serialize = 5,         // view id, values (array): a serialization pass of an owned view
    SetName = 6,           // player name

    Connected = 20,          // no values
    JoinedLobby = 21,        // no values
    JoinedRoom = 22,         // own id, master id, players (array of [id, name, properties])
    JoinFailed = 23,         // reason (string)
    PlayerJoined = 24,       // id, name, properties
    PlayerLeft = 25,         // id, new master id
    PropertiesChanged = 26,  // id, properties (the whole table after the merge)
    RpcFrom = 27,            // sender id, view id, method name, arguments (array)
    SerializeFrom = 28,      // sender id, view id, values (array)
};

struct Message {
    MessageKind kind = MessageKind::Connect;
    ValueList values;
};

// One frame: a big-endian 32-bit payload length, then the payload (kind byte, value count, values).
std::string EncodeFrame(const Message& message);
// The same frame appended to `out` (a send buffer kept between frames makes no allocation).
void AppendFrame(std::string& out, MessageKind kind, const Value* values, size_t count);
inline void AppendFrame(std::string& out, MessageKind kind, const ValueList& values) {
    AppendFrame(out, kind, values.data(), values.size());
}
inline void AppendFrame(std::string& out, MessageKind kind, std::initializer_list<Value> values) {
    AppendFrame(out, kind, values.begin(), values.size());
}
inline void AppendFrame(std::string& out, const Message& message) { AppendFrame(out, message.kind, message.values); }
void AppendValue(std::string& out, const Value& value);

// Writes a frame's values straight into its bytes, for a sender that makes them as it goes (a pass's
// observed values, a call's arguments) without building values first. The bytes are those AppendFrame
// writes for the same values. An array, table or custom array is begun, its entries written, and ended
// with their count.
class ValueWriter {
  public:
    explicit ValueWriter(std::string& out) : out_(&out) {}

    // A frame of `count` values; EndFrame writes its length once they are written.
    size_t BeginFrame(MessageKind kind, uint32_t count);
    void EndFrame(size_t begun);

    void Null();
    void Bool(bool v);
    void Int(int32_t v);
    void Float(float v);
    void String(std::string_view v);
    void Bytes(std::string_view v);
    void Vector3(float x, float y, float z);
    void Quaternion(float x, float y, float z, float w);
    void PlayerRef(int32_t id);
    void Custom(uint8_t code, std::string_view bytes);
    void Add(const Value& v);

    size_t BeginArray();
    size_t BeginTable();
    void Key(std::string_view key);  // each table entry's key, before its value
    size_t BeginCustomArray(uint8_t code);
    void Element(std::string_view bytes);  // one record of a custom array
    void End(size_t begun, uint32_t count);

  private:
    std::string* out_;
};

// Reads frames off a byte stream as it arrives.
class FrameReader {
  public:
    enum class Status { NeedMore, Frame, Bad };

    void Append(const char* data, size_t size) { buffer_.append(data, size); }
    // The next whole frame in `out`; Bad once the stream announced or held something unreadable
    // (the connection is then dropped; nothing more is read from it).
    Status Next(Message& out, std::string* error = nullptr);
    size_t Buffered() const { return buffer_.size() - offset_; }

  private:
    std::string buffer_;
    size_t offset_ = 0;
    bool bad_ = false;
    // Decoded into, then swapped with the caller's message: the message the caller had is decoded over
    // the next time, its lists and texts reused where nothing else shares them.
    Message scratch_;
};

// Decodes one payload (what follows the length prefix); nullopt and the reason when it is malformed.
std::optional<Message> DecodePayload(std::string_view payload, std::string* error = nullptr);

// Big-endian IEEE-754 single floats, as the game's custom types store vectors and rotations.
void PutFloatBE(std::string& out, float v);
float GetFloatBE(const unsigned char* p);

const char* MessageKindName(MessageKind kind);

}  // namespace RoomKit
