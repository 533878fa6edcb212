/*
 * Pins the byte format of room messages and how the reader behaves on whole, partial and broken
 * input. A Message is turned into bytes by EncodeFrame or AppendFrame, those bytes go to a
 * FrameReader through Append, and Next decodes them into a Message that the tests compare value by
 * value with the one they began with. Next answers NeedMore until a whole frame is buffered, Frame
 * when it has filled the message, and Bad once the stream is broken. Several tests keep one reader
 * and one output message across frames on purpose, so state left over from an earlier frame would
 * show up as a failure in a later one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rooms/RoomWire.h"

namespace RoomKit {
namespace {

// Prints bytes as upper-case pairs with a space between them, so a failed comparison shows which
// byte differs: the bytes 3F and 80 become "3F 80".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable has to be unsigned: where char is signed, a byte such as 0x80 would be
    // negative, and c >> 4 would index in front of the digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(RoomWire, VectorsAreBigEndianSingleFloats) {
    std::string out;
    AppendValue(out, Value::Vector3(1, 2, 3));
    // substr(1) skips the type byte that AppendValue writes first, which is checked on its own
    // below. The rest is three four-byte floats, sign and exponent first: 1 is 3F800000, 2 is
    // 40000000 and 3 is 40400000.
    EXPECT_EQ(Hex(out.substr(1)), "3F 80 00 00 40 00 00 00 40 40 00 00");
    EXPECT_EQ(out[0], char(ValueType::Vector3));
}

TEST(RoomWire, EveryValueTypeRoundTripsBitForBit) {
    // A NaN never equals itself as a float, so the comparison further down can only succeed if
    // Value's == looks at the bits. The negative zero and the tiny 1e-40f in the vector serve the
    // same end: a sign lost or a subnormal flushed to zero would change the bits.
    const float nan = std::nanf("0x1234");
    Message m{MessageKind::Rpc,
              {Value::Null(), Value::Bool(true), Value::Int(-7), Value::Float(nan), Value::String("(Host)"),
               Value::Bytes(std::string("\0\1\2", 3)), Value::Vector3(-0.0f, 1e-40f, 3),
               Value::Quaternion(0, 0.5f, 0, 1), Value::PlayerRef(2), Value::Custom(67, std::string(29, '\x7f')),
               Value::Array({Value::Int(1), Value::Array({})}), Value::CustomArray(67, {std::string(29, '\1'), ""}),
               Value::MakeTable({{"mCharacterId", Value::Int(10001)}, {"readyToStart", Value::Bool(false)}})}};
    const std::string frame = EncodeFrame(m);
    FrameReader reader;
    // Byte by byte: a frame is only read once whole.
    Message out;
    // Stops one byte short of the end, as k + 1 < size leaves the last byte out. Every proper
    // prefix of the frame, including a partly received length, must therefore give NeedMore.
    for (size_t k = 0; k + 1 < frame.size(); ++k) {
        reader.Append(&frame[k], 1);
        ASSERT_EQ(reader.Next(out), FrameReader::Status::NeedMore);
    }
    reader.Append(&frame.back(), 1);
    ASSERT_EQ(reader.Next(out), FrameReader::Status::Frame);
    EXPECT_EQ(out.kind, MessageKind::Rpc);
    ASSERT_EQ(out.values.size(), m.values.size());
    for (size_t k = 0; k < m.values.size(); ++k) EXPECT_TRUE(out.values[k] == m.values[k]) << "value " << k;
    // Index 12 is the table, the last of the thirteen values; this checks lookup by key on a
    // decoded table as well as equality.
    EXPECT_EQ(out.values[12].Find("mCharacterId")->i, 10001);
    // The frame has been taken out of the reader's buffer: asking again must not deliver it a
    // second time.
    EXPECT_EQ(reader.Next(out), FrameReader::Status::NeedMore);
}

// A record of `n` bytes, different for each `seed`.
std::string Record(int seed, size_t n) {
    std::string r(n, '\0');
    // Steps of 7 make neighbouring bytes differ, so a shifted or dropped byte is noticed. The sum
    // wraps at 256: in Record(3, 70), byte 36 is 252 + 3 + 1 = 256, stored as 00. The expected
    // bytes below depend on this formula, so changing it breaks them.
    for (size_t k = 0; k < n; ++k) r[k] = char(k * 7 + size_t(seed) + 1);
    return r;
}

// The reverse of Hex, but for digits without spaces. A last odd digit is ignored, and std::stoi
// throws if a pair does not start with a hex digit.
std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t k = 0; k + 1 < hex.size(); k += 2) out += char(std::stoi(std::string(hex.substr(k, 2)), nullptr, 16));
    return out;
}

// Copies each record out of the value into a string of its own, so the result can be compared with
// a vector of strings and does not depend on the value staying alive.
std::vector<std::string> ElementsOf(const Value& v) {
    std::vector<std::string> out;
    for (std::string_view e : v.Elements()) out.emplace_back(e);
    return out;
}

// The frames of a co-op battle as the wire has carried them from the start (the bytes below were written by the
// first form of the writer, which kept every custom record as a value of its own): a relayed character pass, an
// owner's pass, records short, empty and long, a remote call and a room's member list. Each is written to the
// same bytes, appended after what a send buffer holds, and read back to the same values and records.
TEST(RoomWire, PassesCallsAndRoomsAreWrittenAsBeforeAndReadBackToTheSameValues) {
    const std::vector<std::string> passRecords{Record(0, 29), Record(1, 29), Record(2, 29)};
    Value built = Value::CustomArray(67);  // the records packed one by one, as the kit serializes them
    for (const auto& r : passRecords) built.AddElement(r);
    // Lengths 0, 70, 64 and 65: an empty record in front of long ones shows that each record's own
    // length decides where the next begins.
    const std::vector<std::string> longRecords{"", Record(3, 70), Record(4, 64), Record(5, 65)};
    struct Case {
        const char* name;
        Message message;
        std::vector<std::string> records;  // the records of the first custom array in the values
        const char* hex;
    } cases[] = {
        {"relayed pass",
         {MessageKind::SerializeFrom,
          {Value::Int(2), Value::Int(2001), Value::Array({Value::Quaternion(0, 0.5f, 0, 0.8f), built})}},
         passRecords,
         "0000008E1C00000003020000000202000007D1080000000207000000003F000000000000003F4CCCCD0C430000000300"
         "00001D01080F161D242B323940474E555C636A71787F868D949BA2A9B0B7BEC50000001D020910171E252C333A41484F"
         "565D646B727980878E959CA3AAB1B8BFC60000001D030A11181F262D343B424950575E656C737A81888F969DA4ABB2B9"
         "C0C7"},
        {"owner's pass without commands",
         {MessageKind::Serialize,
          {Value::Int(1001), Value::Array({Value::Quaternion(0, -1, 0, 0), Value::CustomArray(67, {}),
                                           Value::Vector3(1.5f, 0, -2), Value::Float(3.25f), Value::Float(0)})}},
         {},
         "0000003D050000000202000003E908000000050700000000BF80000000000000000000000C4300000000063FC0000000"
         "000000C000000003405000000300000000"},
        {"records empty, long and at the short form's edge",
         {MessageKind::Serialize, {Value::Int(1001), Value::Array({Value::CustomArray(67, longRecords)})}},
         longRecords,
         "000000EC050000000202000003E908000000010C43000000040000000000000046040B121920272E353C434A51585F66"
         "6D747B828990979EA5ACB3BAC1C8CFD6DDE4EBF2F900070E151C232A31383F464D545B626970777E858C939AA1A8AFB6"
         "BDC4CBD2D9E0E700000040050C131A21282F363D444B525960676E757C838A91989FA6ADB4BBC2C9D0D7DEE5ECF3FA01"
         "080F161D242B323940474E555C636A71787F868D949BA2A9B0B7BE00000041060D141B222930373E454C535A61686F76"
         "7D848B9299A0A7AEB5BCC3CAD1D8DFE6EDF4FB020910171E252C333A41484F565D646B727980878E959CA3AAB1B8BFC6"},
        {"remote call",
         {MessageKind::Rpc,
          {Value::Int(1001), Value::String("ReceiveCommand"), Value::Int(0),
           Value::Array({Value::CustomArray(67, {Record(6, 29)}), Value::Custom(67, Record(7, 29)), Value::PlayerRef(2),
                         Value::Bytes(std::string("\0\1", 2)), Value::Null(), Value::Bool(true)})}},
         {Record(6, 29)},
         "00000080040000000402000003E9040000000E52656365697665436F6D6D616E64020000000008000000060C43000000"
         "010000001D070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CB0A430000001D080F161D242B3239"
         "40474E555C636A71787F868D949BA2A9B0B7BEC5CC090000000205000000020001000101"},
        {"room members",
         {MessageKind::JoinedRoom,
          {Value::Int(2), Value::Int(1),
           Value::Array({Value::Array({Value::Int(1), Value::String("Host"),
                                       Value::MakeTable({{"playerId", Value::Int(7)},
                                                         {"mCharacterId", Value::Int(10001)},
                                                         {"readyToStart", Value::Bool(false)}})}),
                         Value::Array({Value::Int(2), Value::String(""),
                                       Value::MakeTable({{"records", Value::CustomArray(67, {Record(8, 5)})}})})})}},
         {},
         "000000921600000003020000000202000000010800000002080000000302000000010400000004486F73740B00000003"
         "00000008706C61796572496402000000070000000C6D436861726163746572496402000027110000000C726561647954"
         "6F537461727401000800000003020000000204000000000B00000001000000077265636F7264730C4300000001000000"
         "050910171E25"},
    };
    // One reader serves all the cases, so a case that left bytes unread or took too many would
    // make the next one fail.
    FrameReader reader;
    Message out;
    for (const auto& c : cases) {
        const std::string frame = EncodeFrame(c.message);
        // The expected text goes through Unhex and Hex to get the same spacing as the actual one,
        // which lets a mismatch print as two comparable lines.
        EXPECT_EQ(Hex(frame), Hex(Unhex(c.hex))) << c.name;
        // Four bytes already in the buffer show that the frame's length is written where the frame
        // starts. A writer that filled it in at offset 0 would overwrite "kept".
        std::string buffer = "kept";
        AppendFrame(buffer, c.message);
        EXPECT_EQ(buffer, "kept" + frame) << c.name;

        reader.Append(frame.data(), frame.size());
        ASSERT_EQ(reader.Next(out), FrameReader::Status::Frame) << c.name;
        EXPECT_EQ(out.kind, c.message.kind) << c.name;
        ASSERT_EQ(out.values.size(), c.message.values.size()) << c.name;
        for (size_t k = 0; k < out.values.size(); ++k) EXPECT_TRUE(out.values[k] == c.message.values[k]) << c.name;
        const Value& last = out.values.back();
        // Looks for the array only at the top level of the last value. Cases with an empty
        // `records` skip this step, among them the member list, whose custom array lies deeper;
        // the value comparison above still covers them.
        if (!c.records.empty() && last.Is(ValueType::Array)) {
            const auto found = std::find_if(last.items->begin(), last.items->end(),
                                            [](const Value& v) { return v.Is(ValueType::CustomArray); });
            // Must stop the test here, since the lines below dereference `found`.
            ASSERT_NE(found, last.items->end()) << c.name;
            EXPECT_EQ(found->code, 67) << c.name;
            EXPECT_EQ(ElementsOf(*found), c.records) << c.name;
        }
    }
    // A custom array differs from one with other records, or with the same bytes cut another way.
    EXPECT_FALSE(Value::CustomArray(67, {"ab", "c"}) == Value::CustomArray(67, {"a", "bc"}));
    // Same record, other type code: the code takes part in equality.
    EXPECT_FALSE(Value::CustomArray(67, {"ab"}) == Value::CustomArray(68, {"ab"}));
    // The counterpart to the two inequalities: separately built arrays with the same code and
    // records are equal, a trailing empty record included.
    EXPECT_TRUE(Value::CustomArray(67, {"ab", ""}) == Value::CustomArray(67, {"ab", ""}));
}

// True when a value holds nothing but what its type reads: no text, list or table left from a value read before.
bool HoldsOnlyItsType(const Value& v) {
    // These four types keep their bytes in the same field `s`; for any other type, text found
    // there is left over.
    const bool text =
        v.Is(ValueType::String) || v.Is(ValueType::Bytes) || v.Is(ValueType::Custom) || v.Is(ValueType::CustomArray);
    if (!text && !v.s.empty()) return false;
    // The pointers must be set exactly when the type calls for them. An empty array or table still
    // owns a list, so null is wrong there, just as a list behind an Int is.
    if (v.Is(ValueType::Array) != (v.items != nullptr) || v.Is(ValueType::Table) != (v.table != nullptr)) return false;
    if (v.items)
        for (const auto& item : *v.items)
            if (!HoldsOnlyItsType(item)) return false;
    if (v.table)
        for (const auto& entry : *v.table)
            if (!HoldsOnlyItsType(entry.second)) return false;
    return true;
}

// The reader decodes each frame over the message it gave before: each message holds exactly what its frame says
// whatever stood in its places, and a value the caller kept from an earlier message is not touched.
TEST(RoomWire, AMessageReadOverTheOneBeforeHoldsOnlyWhatItsFrameSays) {
    // The order matters: each place changes type from frame to frame. The first goes from an array
    // to an Int, then back to an array, and the number of values runs 4, 4, 3, 3, 0, 1, so the
    // message both shrinks and grows again.
    const Message frames[] = {
        {MessageKind::RpcFrom,
         {Value::Array({Value::Int(1), Value::String("a text longer than a short one"),
                        Value::MakeTable({{"entry", Value::Array({Value::Int(2), Value::Float(0.5f)})}})}),
          Value::CustomArray(67, {"abc", "de"}), Value::String("x"), Value::Quaternion(1, 2, 3, 4)}},
        {MessageKind::RpcFrom, {Value::Int(5), Value::Array({Value::Null()}), Value::Null(), Value::Bool(true)}},
        {MessageKind::SerializeFrom,
         {Value::Array({Value::Bool(false), Value::Array({}), Value::MakeTable({})}), Value::Custom(3, "q"),
          Value::Array({Value::Int(1), Value::Int(2), Value::Int(3)})}},
        {MessageKind::SerializeFrom,
         {Value::Array({Value::PlayerRef(4)}), Value::MakeTable({{"k", Value::String("v")}}), Value::Vector3(1, 0, 0)}},
        {MessageKind::Connected, {}},
        {MessageKind::RpcFrom, {Value::MakeTable({{"a", Value::Int(1)}, {"b", Value::CustomArray(9, {""})}})}},
    };
    FrameReader reader;
    Message out;
    Value kept;
    for (const auto& frame : frames) {
        const std::string bytes = EncodeFrame(frame);
        reader.Append(bytes.data(), bytes.size());
        ASSERT_EQ(reader.Next(out), FrameReader::Status::Frame);
        EXPECT_EQ(out.kind, frame.kind);
        ASSERT_EQ(out.values.size(), frame.values.size());
        for (size_t k = 0; k < out.values.size(); ++k) {
            EXPECT_TRUE(out.values[k] == frame.values[k]) << int(frame.kind) << " value " << k;
            // Checked apart from equality, because == could hold while fields that the type does
            // not use still carry old content.
            EXPECT_TRUE(HoldsOnlyItsType(out.values[k])) << int(frame.kind) << " value " << k;
        }
        // Comparing addresses picks out the first frame, which works only because the loop takes
        // `frame` by reference.
        if (&frame == &frames[0]) kept = out.values[0];  // shares its list with the message
    }
    // Five more frames have been decoded over the message by now. A reader that refilled a shared
    // list in place would have altered `kept` too.
    EXPECT_TRUE(kept == frames[0].values[0]);
}

TEST(RoomWire, HostileFramesAreRefusedWhole) {
    // Puts a four-byte length, highest byte first, in front of the payload. It counts the payload
    // alone: five bytes give 00 00 00 05. The length is thus right in the cases built with it, and
    // the fault lies inside.
    auto frame = [](std::string payload) {
        const uint32_t n = uint32_t(payload.size());
        return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + payload;
    };
    // The largest 32-bit count. A bounds check that added it to a 32-bit offset would wrap round
    // to a small number and let it pass.
    const std::string u32max("\xff\xff\xff\xff", 4);
    std::string nested;  // arrays nested one past the limit
    // With <= the loop runs kMaxValueDepth + 1 times, and each turn adds the header of an array
    // announcing one item, which is the next array.
    for (int k = 0; k <= kMaxValueDepth; ++k) nested += std::string("\x08\x00\x00\x00\x01", 5);
    nested += '\0';
    // The literals carry explicit lengths because a std::string made from a plain literal would
    // end at its first zero byte. Up to its fault each case is well formed, so `why` shows which
    // check fired. The custom array count, for example, announces two records, whose lengths alone
    // need 8 bytes, with only 4 left.
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"zero length", std::string(4, '\0'), "bad frame length"},
        {"length past the limit", std::string("\x00\x10\x00\x01", 4), "bad frame length"},
        {"unknown kind", frame(std::string("\x63\x00\x00\x00\x00", 5)), "unknown message kind"},
        {"value count past the bytes", frame("\x04" + u32max), "bad value count"},
        {"truncated integer", frame(std::string("\x04\x00\x00\x00\x01\x02\x00", 7)), "truncated integer"},
        {"text longer than the frame", frame(std::string("\x04\x00\x00\x00\x01\x04", 6) + u32max), "truncated text"},
        {"array count past the bytes", frame(std::string("\x04\x00\x00\x00\x01\x08", 6) + u32max), "bad array count"},
        {"table count past the bytes", frame(std::string("\x04\x00\x00\x00\x01\x0b\x00\x00\x00\x02", 10)),
         "bad table count"},
        {"custom record longer than the frame",
         frame(std::string("\x04\x00\x00\x00\x01\x0c\x43\x00\x00\x00\x01", 11) + u32max), "truncated custom value"},
        {"custom array count past the bytes",
         frame(std::string("\x04\x00\x00\x00\x01\x0c\x43\x00\x00\x00\x02\x00\x00\x00\x00", 15)),
         "bad custom array count"},
        {"bool other than 0 or 1", frame(std::string("\x04\x00\x00\x00\x01\x01\x02", 7)), "bad bool"},
        {"unknown value type", frame(std::string("\x04\x00\x00\x00\x01\x2a", 6)), "unknown value type"},
        {"nesting too deep", frame(std::string("\x04\x00\x00\x00\x01", 5) + nested), "values nest too deeply"},
        {"bytes after the values", frame(std::string("\x04\x00\x00\x00\x00\x00", 6)), "bytes after the last value"},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case, since Bad is final for the one that met it.
        FrameReader reader;
        // A good frame first: it is still read; the bad one after it stops the stream for good.
        const std::string good = EncodeFrame(Message{MessageKind::Connected, {}});
        reader.Append(good.data(), good.size());
        // Both frames are buffered before the first Next, so the fault behind the good frame must
        // not keep that frame from being delivered.
        reader.Append(c.bytes.data(), c.bytes.size());
        Message m;
        std::string why;
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Frame) << c.name;
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Bad) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        // Even a good frame arriving later is refused: after a fault such as a bad length, nothing
        // tells the reader where the next frame starts.
        reader.Append(good.data(), good.size());
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Bad) << c.name;
    }
}

}  // namespace
}  // namespace RoomKit
