#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/rooms/RoomWire.h"

namespace RoomKit {
namespace {

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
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
    EXPECT_EQ(Hex(out.substr(1)), "3F 80 00 00 40 00 00 00 40 40 00 00");
    EXPECT_EQ(out[0], char(ValueType::Vector3));
}

TEST(RoomWire, EveryValueTypeRoundTripsBitForBit) {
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
    for (size_t k = 0; k + 1 < frame.size(); ++k) {
        reader.Append(&frame[k], 1);
        ASSERT_EQ(reader.Next(out), FrameReader::Status::NeedMore);
    }
    reader.Append(&frame.back(), 1);
    ASSERT_EQ(reader.Next(out), FrameReader::Status::Frame);
    EXPECT_EQ(out.kind, MessageKind::Rpc);
    ASSERT_EQ(out.values.size(), m.values.size());
    for (size_t k = 0; k < m.values.size(); ++k) EXPECT_TRUE(out.values[k] == m.values[k]) << "value " << k;
    EXPECT_EQ(out.values[12].Find("mCharacterId")->i, 10001);
    EXPECT_EQ(reader.Next(out), FrameReader::Status::NeedMore);
}

TEST(RoomWire, HostileFramesAreRefusedWhole) {
    auto frame = [](std::string payload) {
        const uint32_t n = uint32_t(payload.size());
        return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + payload;
    };
    const std::string u32max("\xff\xff\xff\xff", 4);
    std::string nested;  // arrays nested one past the limit
    for (int k = 0; k <= kMaxValueDepth; ++k) nested += std::string("\x08\x00\x00\x00\x01", 5);
    nested += '\0';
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
        {"custom array count past the bytes",
         frame(std::string("\x04\x00\x00\x00\x01\x0c\x43\x00\x00\x00\x02\x00\x00\x00\x00", 15)),
         "bad custom array count"},
        {"bool other than 0 or 1", frame(std::string("\x04\x00\x00\x00\x01\x01\x02", 7)), "bad bool"},
        {"unknown value type", frame(std::string("\x04\x00\x00\x00\x01\x2a", 6)), "unknown value type"},
        {"nesting too deep", frame(std::string("\x04\x00\x00\x00\x01", 5) + nested), "values nest too deeply"},
        {"bytes after the values", frame(std::string("\x04\x00\x00\x00\x00\x00", 6)), "bytes after the last value"},
    };
    for (const auto& c : cases) {
        FrameReader reader;
        // A good frame first: it is still read; the bad one after it stops the stream for good.
        const std::string good = EncodeFrame(Message{MessageKind::Connected, {}});
        reader.Append(good.data(), good.size());
        reader.Append(c.bytes.data(), c.bytes.size());
        Message m;
        std::string why;
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Frame) << c.name;
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Bad) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        reader.Append(good.data(), good.size());
        EXPECT_EQ(reader.Next(m, &why), FrameReader::Status::Bad) << c.name;
    }
}

}  // namespace
}  // namespace RoomKit
