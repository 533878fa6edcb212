/*
 * Turns typed values and messages into the room protocol's bytes and back. A frame is a four-byte
 * big-endian length of what follows, a kind byte, a four-byte value count and the values, each a
 * tag byte and whatever body its type has. Writing goes through ValueWriter, which appends to the
 * caller's string and fills in lengths and container counts afterwards. Reading runs from
 * FrameReader::Next through DecodeInto to ReadValue, which checks counts and lengths against the
 * bytes left before sizing memory by them. Both sides must agree byte for byte, so a layout change
 * has to be made in both.
 */
#include "platform/rooms/RoomWire.h"

#include <cstring>

namespace RoomKit {

Value Value::Bool(bool v) {
    Value r;
    r.type = ValueType::Bool;
    r.b = v;
    return r;
}
Value Value::Int(int32_t v) {
    Value r;
    r.type = ValueType::Int;
    r.i = v;
    return r;
}
Value Value::Float(float v) {
    Value r;
    r.type = ValueType::Float;
    r.f[0] = v;
    return r;
}
Value Value::String(std::string v) {
    Value r;
    r.type = ValueType::String;
    r.s = std::move(v);
    return r;
}
Value Value::Bytes(std::string v) {
    Value r;
    r.type = ValueType::Bytes;
    r.s = std::move(v);
    return r;
}
// The fourth float is only filler: neither equality nor the writer reads it for this type.
Value Value::Vector3(float x, float y, float z) {
    Value r;
    r.type = ValueType::Vector3;
    r.f = {x, y, z, 0.0f};
    return r;
}
Value Value::Quaternion(float x, float y, float z, float w) {
    Value r;
    r.type = ValueType::Quaternion;
    r.f = {x, y, z, w};
    return r;
}
// The list sits behind a shared_ptr, so more than one value can hold it; Renew checks for that
// before it reuses one.
Value Value::Array(ValueList v) {
    Value r;
    r.type = ValueType::Array;
    r.items = std::make_shared<ValueList>(std::move(v));
    return r;
}
// Uses the same field as Int under another tag, so PlayerRef(3) and Int(3) are not equal and are
// written differently.
Value Value::PlayerRef(int32_t id) {
    Value r;
    r.type = ValueType::Player;
    r.i = id;
    return r;
}
Value Value::Custom(uint8_t code, std::string bytes) {
    Value r;
    r.type = ValueType::Custom;
    r.code = code;
    r.s = std::move(bytes);
    return r;
}
// Makes a table object even when `v` is empty, so the result's table pointer can be used without a
// null check. Entries keep their order, and duplicate keys are not merged.
Value Value::MakeTable(Table v) {
    Value r;
    r.type = ValueType::Table;
    r.table = std::make_shared<Table>(std::move(v));
    return r;
}

// Adds up the packed size first, four length bytes plus the content of each element, so the text
// is reserved once: elements of 3 and 5 bytes reserve 7 + 9 = 16.
Value Value::CustomArray(uint8_t code, const std::vector<std::string>& elements) {
    size_t bytes = 0;
    for (const auto& e : elements) bytes += 4 + e.size();
    Value r = CustomArray(code, bytes);
    for (const auto& e : elements) r.AddElement(e);
    return r;
}

Value Value::CustomArray(uint8_t code, size_t reserveBytes) {
    Value r;
    r.type = ValueType::CustomArray;
    r.code = code;
    r.s.reserve(reserveBytes);
    return r;
}

// The elements are kept packed in `s` exactly as the wire carries them, with their count in `i`.
// The two must change together: a reader uses the count to find where the records end.
void Value::AddElement(std::string_view bytes) {
    ValueWriter(s).Element(bytes);
    ++i;
}

// Searches from the front, so the first of duplicate keys wins. The pointer leads into the table
// and is good only until the table changes; null means no such key or not a table.
const Value* Value::Find(std::string_view key) const {
    if (type != ValueType::Table || !table) return nullptr;
    for (const auto& [k, v] : *table)
        if (k == key) return &v;
    return nullptr;
}

bool operator==(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case ValueType::Null:
            return true;
        case ValueType::Bool:
            return a.b == b.b;
        case ValueType::Int:
        case ValueType::Player:
            return a.i == b.i;
        case ValueType::Float:
            // Compares the bits, not the numbers: a NaN equals the same NaN, while 0.0 and -0.0
            // differ.
            return std::memcmp(&a.f[0], &b.f[0], sizeof(float)) == 0;
        case ValueType::Vector3:
            return std::memcmp(a.f.data(), b.f.data(), 3 * sizeof(float)) == 0;
        case ValueType::Quaternion:
            return std::memcmp(a.f.data(), b.f.data(), 4 * sizeof(float)) == 0;
        case ValueType::String:
        case ValueType::Bytes:
            return a.s == b.s;
        case ValueType::Custom:
            return a.code == b.code && a.s == b.s;
        case ValueType::CustomArray:
            // The packed form is one to one with the element list.
            return a.code == b.code && a.i == b.i && a.s == b.s;
        case ValueType::Array: {
            // A missing list counts as an empty one, which matches the writer: both go out as
            // count 0.
            const size_t na = a.items ? a.items->size() : 0, nb = b.items ? b.items->size() : 0;
            if (na != nb) return false;
            for (size_t k = 0; k < na; ++k)
                if (!((*a.items)[k] == (*b.items)[k])) return false;
            return true;
        }
        case ValueType::Table: {
            const size_t na = a.table ? a.table->size() : 0, nb = b.table ? b.table->size() : 0;
            if (na != nb) return false;
            // Compares entry by entry in order, so the same keys and values in another order are
            // not equal.
            for (size_t k = 0; k < na; ++k)
                if ((*a.table)[k].first != (*b.table)[k].first || !((*a.table)[k].second == (*b.table)[k].second))
                    return false;
            return true;
        }
    }
    return false;
}

namespace {

// Most significant byte first whatever the host's order: 258 becomes 00 00 01 02.
void PutU32(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

uint32_t GetU32(const unsigned char* p) { return GetU32BE(p); }

void PutString(std::string& out, std::string_view s) {
    PutU32(out, uint32_t(s.size()));
    out.append(s);
}

// Walks over received bytes without owning them, so they must outlive it. `at_` never passes `n_`,
// which is why the checks subtract: `n_ - at_` cannot wrap, while adding a length from the wire to
// the position might.
class Cursor {
  public:
    explicit Cursor(std::string_view data) : p_(reinterpret_cast<const unsigned char*>(data.data())), n_(data.size()) {}
    bool Has(size_t k) const { return n_ - at_ >= k; }
    size_t Left() const { return n_ - at_; }
    bool U8(uint8_t& v) {
        if (!Has(1)) return false;
        v = p_[at_++];
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Has(4)) return false;
        v = GetU32(p_ + at_);
        at_ += 4;
        return true;
    }
    bool F32(float& v) {
        if (!Has(4)) return false;
        const uint32_t u = GetU32(p_ + at_);
        std::memcpy(&v, &u, 4);
        at_ += 4;
        return true;
    }
    // A failure after the length was read leaves the cursor moved by four; callers give up on the
    // whole payload then.
    bool Str(std::string& v) {
        uint32_t len = 0;
        if (!U32(len) || !Has(len)) return false;
        v.assign(reinterpret_cast<const char*>(p_ + at_), len);
        at_ += len;
        return true;
    }
    // Steps over `count` length-prefixed texts and gives the bytes they take, as they stand.
    bool Texts(uint32_t count, std::string& packed) {
        // Works on a copy of the position, so a failure moves nothing. The texts "ab" and "" give
        // 6 + 4 = 10 packed bytes, length prefixes included.
        size_t at = at_;
        for (uint32_t k = 0; k < count; ++k) {
            if (n_ - at < 4) return false;
            const uint32_t len = GetU32(p_ + at);
            at += 4;
            if (n_ - at < len) return false;
            at += len;
        }
        packed.assign(reinterpret_cast<const char*>(p_ + at_), at - at_);
        at_ = at;
        return true;
    }

  private:
    const unsigned char* p_;
    size_t n_;
    size_t at_ = 0;
};

// Makes `v` a fresh value of type `t`. It keeps the room of its text, and its list or table when `t` is of
// that kind and nothing else shares it, so a message read over the one before costs no allocation.
void Renew(Value& v, ValueType t) {
    v.type = t;
    v.b = false;
    v.i = 0;
    v.code = 0;
    v.f = {};
    if (!v.s.empty()) v.s.clear();
    // A list something else still holds is let go, not reused: reading the next message into it
    // would change the other holder's value. A kept list still has its old entries, so the caller
    // must resize it and read over each one.
    if (v.items && (t != ValueType::Array || v.items.use_count() != 1)) v.items.reset();
    if (v.table && (t != ValueType::Table || v.table.use_count() != 1)) v.table.reset();
}

// Reads a value over `v`, whatever it held.
bool ReadValue(Cursor& c, Value& v, int depth, std::string& error) {
    uint8_t tag = 0;
    // The comma form stores the reason and returns false in one statement. After a failure `v` may
    // be half written.
    if (!c.U8(tag)) return error = "truncated value", false;
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            Renew(v, ValueType::Null);
            return true;
        case ValueType::Bool: {
            uint8_t b = 0;
            // Bytes other than 0 and 1 are refused, so a bool has just one encoding for each
            // value.
            if (!c.U8(b) || b > 1) return error = "bad bool", false;
            Renew(v, ValueType::Bool);
            v.b = b != 0;
            return true;
        }
        case ValueType::Int:
        case ValueType::Player: {
            uint32_t u = 0;
            if (!c.U32(u)) return error = "truncated integer", false;
            Renew(v, static_cast<ValueType>(tag));
            v.i = static_cast<int32_t>(u);
            return true;
        }
        case ValueType::Float:
        case ValueType::Vector3:
        case ValueType::Quaternion: {
            const int n = tag == uint8_t(ValueType::Float) ? 1 : tag == uint8_t(ValueType::Vector3) ? 3 : 4;
            Renew(v, static_cast<ValueType>(tag));
            for (int k = 0; k < n; ++k)
                if (!c.F32(v.f[size_t(k)])) return error = "truncated float", false;
            return true;
        }
        case ValueType::String:
        case ValueType::Bytes:
            Renew(v, static_cast<ValueType>(tag));
            if (!c.Str(v.s)) return error = "truncated text", false;
            return true;
        case ValueType::Custom:
            Renew(v, ValueType::Custom);
            if (!c.U8(v.code) || !c.Str(v.s)) return error = "truncated custom value", false;
            return true;
        case ValueType::Array: {
            // Limits the recursion that nested input can cause. Top-level values are at depth 0,
            // so lists and tables are accepted at depths 0 to kMaxValueDepth - 1.
            if (depth >= kMaxValueDepth) return error = "values nest too deeply", false;
            uint32_t count = 0;
            // Every value takes at least its tag byte, so a count beyond the bytes left is a lie.
            if (!c.U32(count) || count > c.Left()) return error = "bad array count", false;
            Renew(v, ValueType::Array);
            if (v.items)
                v.items->resize(count);
            else
                v.items = std::make_shared<ValueList>(count);
            // Each item is read over whatever the reused list held in that place, so its text
            // memory is reused as well.
            for (auto& item : *v.items)
                if (!ReadValue(c, item, depth + 1, error)) return false;
            return true;
        }
        case ValueType::CustomArray: {
            uint8_t code = 0;
            uint32_t count = 0;
            // Each element takes at least its four length bytes.
            if (!c.U8(code) || !c.U32(count) || count > c.Left() / 4) return error = "bad custom array count", false;
            Renew(v, ValueType::CustomArray);
            v.code = code;
            v.i = int32_t(count);
            if (!c.Texts(count, v.s)) return error = "truncated custom value", false;
            return true;
        }
        case ValueType::Table: {
            if (depth >= kMaxValueDepth) return error = "values nest too deeply", false;
            uint32_t count = 0;
            // An entry takes at least five bytes, four for the key's length and one for the
            // value's tag. With 12 bytes left, at most 2 entries are believed.
            if (!c.U32(count) || count > c.Left() / 5) return error = "bad table count", false;
            Renew(v, ValueType::Table);
            if (v.table)
                v.table->resize(count);
            else
                v.table = std::make_shared<Table>(count);
            // ReadValue sets its own reason but a failed key read does not, so an empty `error` is
            // taken to mean the key. This needs `error` to be empty when the decoding starts.
            for (auto& [key, value] : *v.table)
                if (!c.Str(key) || !ReadValue(c, value, depth + 1, error))
                    return error.empty() ? (error = "truncated table", false) : false;
            return true;
        }
    }
    return error = "unknown value type", false;
}

// Two separate runs of numbers, client kinds and server kinds. A kind added outside either run is
// refused here until the bounds are moved.
bool KnownKind(uint8_t k) {
    return (k >= uint8_t(MessageKind::Connect) && k <= uint8_t(MessageKind::SetName)) ||
           (k >= uint8_t(MessageKind::Connected) && k <= uint8_t(MessageKind::SerializeFrom));
}

}  // namespace

// Carries the float's bits unchanged, so NaNs and -0.0 survive the trip; memcpy avoids reading a
// float through an integer pointer.
void PutFloatBE(std::string& out, float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    PutU32(out, u);
}

// `p` must have four readable bytes; nothing here checks it.
float GetFloatBE(const unsigned char* p) {
    const uint32_t u = GetU32(p);
    float v = 0;
    std::memcpy(&v, &u, 4);
    return v;
}

namespace {

// The tag and a value's fixed-size body in one piece: one append instead of one per field.
struct Piece {
    // The largest user is a quaternion, 1 + 4 * 4 = 17 bytes. U8 and U32 do not check for room, so
    // a bigger body needs a bigger array.
    char bytes[18];
    size_t n = 0;
    Piece() = default;
    explicit Piece(ValueType t) { U8(uint8_t(t)); }
    void U8(uint8_t v) { bytes[n++] = char(v); }
    void U32(uint32_t v) {
        bytes[n] = char(v >> 24);
        bytes[n + 1] = char(v >> 16);
        bytes[n + 2] = char(v >> 8);
        bytes[n + 3] = char(v);
        n += 4;
    }
    void F32(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void To(std::string& out) const { out.append(bytes, n); }
};

// Overwrites four bytes already in `out`, so `at + 3` must lie inside it.
void PatchU32(std::string& out, size_t at, uint32_t v) {
    out[at] = char(v >> 24);
    out[at + 1] = char(v >> 16);
    out[at + 2] = char(v >> 8);
    out[at + 3] = char(v);
}

}  // namespace

// Returns an offset, not a pointer, because the string may move as it grows. The value count goes
// in now and EndFrame does not correct it, so it must equal the number of values written in
// between.
size_t ValueWriter::BeginFrame(MessageKind kind, uint32_t count) {
    const size_t at = out_->size();
    Piece head;
    head.U32(0);  // the length, once the values are written
    head.U8(uint8_t(kind));
    head.U32(count);
    head.To(*out_);
    return at;
}

// The length leaves out its own four bytes. A frame begun at 20 with one Int takes 4 + 1 + 4 + 5 =
// 14 bytes and ends at 34, so 34 - 20 - 4 = 10 is stored.
void ValueWriter::EndFrame(size_t begun) { PatchU32(*out_, begun, uint32_t(out_->size() - begun - 4)); }

void ValueWriter::Null() { out_->push_back(char(ValueType::Null)); }

void ValueWriter::Bool(bool v) {
    Piece p(ValueType::Bool);
    p.U8(v ? 1 : 0);
    p.To(*out_);
}

void ValueWriter::Int(int32_t v) {
    Piece p(ValueType::Int);
    p.U32(uint32_t(v));
    p.To(*out_);
}

void ValueWriter::PlayerRef(int32_t id) {
    Piece p(ValueType::Player);
    p.U32(uint32_t(id));
    p.To(*out_);
}

void ValueWriter::Float(float v) {
    Piece p(ValueType::Float);
    p.F32(v);
    p.To(*out_);
}

void ValueWriter::Vector3(float x, float y, float z) {
    Piece p(ValueType::Vector3);
    p.F32(x);
    p.F32(y);
    p.F32(z);
    p.To(*out_);
}

void ValueWriter::Quaternion(float x, float y, float z, float w) {
    Piece p(ValueType::Quaternion);
    p.F32(x);
    p.F32(y);
    p.F32(z);
    p.F32(w);
    p.To(*out_);
}

void ValueWriter::String(std::string_view v) {
    Piece p(ValueType::String);
    p.U32(uint32_t(v.size()));
    p.To(*out_);
    out_->append(v);
}

void ValueWriter::Bytes(std::string_view v) {
    Piece p(ValueType::Bytes);
    p.U32(uint32_t(v.size()));
    p.To(*out_);
    out_->append(v);
}

void ValueWriter::Custom(uint8_t code, std::string_view bytes) {
    Piece p(ValueType::Custom);
    p.U8(code);
    p.U32(uint32_t(bytes.size()));
    p.To(*out_);
    out_->append(bytes);
}

// Writes a count of 0 and returns where it stands, for End to fill in. In an empty string the tag
// is at 0 and the count at 1 to 4, so the result is 5 - 4 = 1. Each nested container keeps its own
// offset.
size_t ValueWriter::BeginArray() {
    Piece p(ValueType::Array);
    p.U32(0);
    p.To(*out_);
    return out_->size() - 4;
}

size_t ValueWriter::BeginTable() {
    Piece p(ValueType::Table);
    p.U32(0);
    p.To(*out_);
    return out_->size() - 4;
}

// Keys carry no tag, only length and text. Each must be followed by exactly one value, or the
// reader takes the next bytes for the wrong thing.
void ValueWriter::Key(std::string_view key) { PutString(*out_, key); }

// The element code is written once, before the count; the elements then follow through Element,
// with neither tag nor code.
size_t ValueWriter::BeginCustomArray(uint8_t code) {
    Piece p(ValueType::CustomArray);
    p.U8(code);
    p.U32(0);
    p.To(*out_);
    return out_->size() - 4;
}

void ValueWriter::Element(std::string_view bytes) {
    const auto n = uint32_t(bytes.size());
    // Room for the four length bytes and up to 64 of content; a record of 65 bytes takes two
    // appends.
    char piece[68];
    piece[0] = char(n >> 24);
    piece[1] = char(n >> 16);
    piece[2] = char(n >> 8);
    piece[3] = char(n);
    if (n <= sizeof piece - 4) {  // a short record goes in with its length in one append
        // The check keeps memcpy away from an empty view, whose data pointer may be null.
        if (n > 0) std::memcpy(piece + 4, bytes.data(), n);
        out_->append(piece, 4 + n);
    } else {
        out_->append(piece, 4);
        out_->append(bytes);
    }
}

void ValueWriter::End(size_t begun, uint32_t count) { PatchU32(*out_, begun, count); }

void ValueWriter::Add(const Value& v) {
    switch (v.type) {
        case ValueType::Null:
            return Null();
        case ValueType::Bool:
            return Bool(v.b);
        case ValueType::Int:
            return Int(v.i);
        case ValueType::Player:
            return PlayerRef(v.i);
        case ValueType::Float:
            return Float(v.f[0]);
        case ValueType::Vector3:
            return Vector3(v.f[0], v.f[1], v.f[2]);
        case ValueType::Quaternion:
            return Quaternion(v.f[0], v.f[1], v.f[2], v.f[3]);
        case ValueType::String:
            return String(v.s);
        case ValueType::Bytes:
            return Bytes(v.s);
        case ValueType::Custom:
            return Custom(v.code, v.s);
        case ValueType::CustomArray:
            // The count can be closed at once because the records are already packed; `i` must
            // match what `s` holds.
            End(BeginCustomArray(v.code), uint32_t(v.i));
            out_->append(v.s);  // the records stand as the wire carries them
            return;
        case ValueType::Array: {
            const size_t at = BeginArray();
            // The 0 written by BeginArray stands, so a missing list goes out as an empty one.
            if (!v.items) return;
            for (const auto& item : *v.items) Add(item);
            return End(at, uint32_t(v.items->size()));
        }
        case ValueType::Table: {
            const size_t at = BeginTable();
            if (!v.table) return;
            for (const auto& [key, value] : *v.table) {
                Key(key);
                Add(value);
            }
            return End(at, uint32_t(v.table->size()));
        }
    }
}

void AppendValue(std::string& out, const Value& v) { ValueWriter(out).Add(v); }

namespace {

// Mirrors what Add writes: the string "abc" takes 1 + 4 + 3 = 8. EncodeFrame uses it only to
// reserve memory, so a wrong size would cost a reallocation or some space, not wrong bytes.
size_t EncodedSize(const Value& v) {
    switch (v.type) {
        case ValueType::Null:
            return 1;
        case ValueType::Bool:
            return 2;
        case ValueType::Int:
        case ValueType::Player:
        case ValueType::Float:
            return 5;
        case ValueType::Vector3:
            return 13;
        case ValueType::Quaternion:
            return 17;
        case ValueType::String:
        case ValueType::Bytes:
            return 5 + v.s.size();
        case ValueType::Custom:
            return 6 + v.s.size();
        case ValueType::CustomArray:
            return 6 + v.s.size();
        case ValueType::Array: {
            size_t n = 5;
            if (v.items)
                for (const auto& item : *v.items) n += EncodedSize(item);
            return n;
        }
        case ValueType::Table: {
            size_t n = 5;
            if (v.table)
                for (const auto& [key, value] : *v.table) n += 4 + key.size() + EncodedSize(value);
            return n;
        }
    }
    return 1;
}

// Decodes a payload without its length prefix. On failure `m` may be partly overwritten, so
// callers must not use it.
bool DecodeInto(std::string_view payload, Message& m, std::string& why) {
    Cursor c(payload);
    uint8_t kind = 0;
    uint32_t count = 0;
    if (!c.U8(kind) || !KnownKind(kind)) return why = "unknown message kind", false;
    if (!c.U32(count) || count > c.Left()) return why = "bad value count", false;
    m.kind = static_cast<MessageKind>(kind);
    // Resizing without clearing keeps the earlier values in place for ReadValue to reuse.
    m.values.resize(count);
    for (auto& v : m.values)
        if (!ReadValue(c, v, 0, why)) return false;
    // Leftover bytes mean that count and content disagree, so the whole payload is refused.
    if (c.Left() != 0) return why = "bytes after the last value", false;
    return true;
}

}  // namespace

void AppendFrame(std::string& out, MessageKind kind, const Value* values, size_t count) {
    ValueWriter writer(out);
    const size_t frame = writer.BeginFrame(kind, uint32_t(count));
    for (size_t k = 0; k < count; ++k) writer.Add(values[k]);
    writer.EndFrame(frame);
}

std::string EncodeFrame(const Message& message) {
    // Four length bytes, the kind byte and the four-byte count.
    size_t size = 9;
    for (const auto& v : message.values) size += EncodedSize(v);
    std::string out;
    out.reserve(size);
    AppendFrame(out, message);
    return out;
}

std::optional<Message> DecodePayload(std::string_view payload, std::string* error) {
    std::string why;
    Message m;
    if (!DecodeInto(payload, m, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    return m;
}

// Gives out one frame a call; call it until it stops returning Frame. NeedMore consumes nothing.
// Bad is final: after it the reader answers Bad whatever is appended. `out` is changed only when a
// frame is returned.
FrameReader::Status FrameReader::Next(Message& out, std::string* error) {
    if (bad_) return Status::Bad;
    if (Buffered() < 4) return Status::NeedMore;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + offset_);
    const uint32_t len = GetU32(p);
    // Checked before waiting for the body, so an impossible length fails at once instead of
    // buffering towards it.
    if (len == 0 || len > kMaxFrameBytes) {
        bad_ = true;
        if (error) *error = "bad frame length";
        return Status::Bad;
    }
    if (Buffered() - 4 < len) return Status::NeedMore;
    std::string why;
    const bool decoded = DecodeInto(std::string_view(buffer_).substr(offset_ + 4, len), scratch_, why);
    // The frame counts as read even if decoding failed. Moving an offset avoids shifting the
    // buffer for each small frame.
    offset_ += 4 + len;
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    } else if (offset_ > 64 * 1024 && offset_ * 2 > buffer_.size()) {
        // Shifts only when more than half has been read, so fewer bytes move than are freed. With
        // 100000 of 150000 read, 50000 move; with 100000 of 300000 read, nothing happens yet.
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    if (!decoded) {
        bad_ = true;
        scratch_.values.clear();
        if (error) *error = why;
        return Status::Bad;
    }
    // The caller's old values become the scratch that the next call decodes over, so passing the
    // same Message each time reuses its memory. Finish with its values, or copy them, before
    // calling again.
    std::swap(out.kind, scratch_.kind);
    out.values.swap(scratch_.values);
    return Status::Frame;
}

// Returns string literals, so the pointer stays good. The server builds its drop reasons from
// these names; a kind without a case here shows as "?".
const char* MessageKindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Connect:
            return "Connect";
        case MessageKind::JoinOrCreateRoom:
            return "JoinOrCreateRoom";
        case MessageKind::SetProperties:
            return "SetProperties";
        case MessageKind::Rpc:
            return "Rpc";
        case MessageKind::Serialize:
            return "Serialize";
        case MessageKind::SetName:
            return "SetName";
        case MessageKind::Connected:
            return "Connected";
        case MessageKind::JoinedLobby:
            return "JoinedLobby";
        case MessageKind::JoinedRoom:
            return "JoinedRoom";
        case MessageKind::JoinFailed:
            return "JoinFailed";
        case MessageKind::PlayerJoined:
            return "PlayerJoined";
        case MessageKind::PlayerLeft:
            return "PlayerLeft";
        case MessageKind::PropertiesChanged:
            return "PropertiesChanged";
        case MessageKind::RpcFrom:
            return "RpcFrom";
        case MessageKind::SerializeFrom:
            return "SerializeFrom";
    }
    return "?";
}

}  // namespace RoomKit
