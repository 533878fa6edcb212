#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/rooms/RoomWire.h"

namespace {

constexpr int kViews = 4;
constexpr int kCommands = 8;
constexpr size_t kCommandBytes = 29;

std::string Command(int i) {
    std::string c(kCommandBytes, '\0');
    c[0] = char(1 + i % 13);
    for (size_t k = 1; k < kCommandBytes; ++k) c[k] = char(k * 7 + i);
    return c;
}

// Reads the stream's frames back out as a client of the pass takes them: the rotation's floats, each record
// copied out.
void ReadBack(RoomKit::FrameReader& reader, RoomKit::Message& out, std::vector<std::string>& readBack) {
    float sum = 0;
    while (reader.Next(out) == RoomKit::FrameReader::Status::Frame) {
        const auto& values = *out.values[2].items;
        for (float f : values[0].f) sum += f;
        size_t k = 0;
        for (std::string_view record : values[1].Elements()) readBack[k++].assign(record);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(readBack.data());
}

// Through the layer as the kit sends a pass: per view a SerializeFrom frame whose values (a rotation, the
// command records) are written one by one into the connection's send buffer as they are serialized; then
// the reader takes the frames off the stream and the values are read back.
void BM_PassThroughWire(benchmark::State& state) {
    std::vector<std::string> commands;
    for (int i = 0; i < kCommands; ++i) commands.push_back(Command(i));
    std::vector<std::string> readBack(kCommands);
    RoomKit::FrameReader reader;
    RoomKit::Message out;
    std::string stream;
    for (auto _ : state) {
        stream.clear();
        RoomKit::ValueWriter writer(stream);
        for (int v = 0; v < kViews; ++v) {
            const size_t frame = writer.BeginFrame(RoomKit::MessageKind::SerializeFrom, 3);
            writer.Int(1);
            writer.Int(1001 + v);
            const size_t values = writer.BeginArray();
            writer.Quaternion(0, 0.5f, 0, 0.8f);
            const size_t records = writer.BeginCustomArray(67);
            for (const auto& c : commands) writer.Element(c);
            writer.End(records, kCommands);
            writer.End(values, 2);
            writer.EndFrame(frame);
        }
        reader.Append(stream.data(), stream.size());
        ReadBack(reader, out, readBack);
    }
}
BENCHMARK(BM_PassThroughWire);

// The same passes made as values first (as the room server relays a pass, and as scripted peers send),
// then written as frames.
void BM_PassThroughWireValues(benchmark::State& state) {
    std::vector<std::string> commands;
    for (int i = 0; i < kCommands; ++i) commands.push_back(Command(i));
    std::vector<std::string> readBack(kCommands);
    RoomKit::FrameReader reader;
    RoomKit::Message out;
    std::string stream;
    for (auto _ : state) {
        stream.clear();
        for (int v = 0; v < kViews; ++v) {
            RoomKit::ValueList values;
            values.reserve(2);
            values.push_back(RoomKit::Value::Quaternion(0, 0.5f, 0, 0.8f));
            RoomKit::Value records = RoomKit::Value::CustomArray(67, kCommands * 36);
            for (const auto& c : commands) records.AddElement(c);
            values.push_back(std::move(records));
            RoomKit::AppendFrame(
                stream, RoomKit::MessageKind::SerializeFrom,
                {RoomKit::Value::Int(1), RoomKit::Value::Int(1001 + v), RoomKit::Value::Array(std::move(values))});
        }
        reader.Append(stream.data(), stream.size());
        ReadBack(reader, out, readBack);
    }
}
BENCHMARK(BM_PassThroughWireValues);

// By hand: the same fields packed into one buffer (view id, rotation, command count, records) and
// copied back out.
void BM_PassByHand(benchmark::State& state) {
    std::vector<std::string> commands;
    for (int i = 0; i < kCommands; ++i) commands.push_back(Command(i));
    std::vector<std::string> readBack(kCommands);
    std::string buffer;
    for (auto _ : state) {
        buffer.clear();
        for (int v = 0; v < kViews; ++v) {
            const int32_t id = 1001 + v;
            buffer.append(reinterpret_cast<const char*>(&id), 4);
            RoomKit::PutFloatBE(buffer, 0);
            RoomKit::PutFloatBE(buffer, 0.5f);
            RoomKit::PutFloatBE(buffer, 0);
            RoomKit::PutFloatBE(buffer, 0.8f);
            buffer.push_back(char(kCommands));
            for (const auto& c : commands) buffer += c;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
        float sum = 0;
        for (int v = 0; v < kViews; ++v) {
            p += 4;
            for (int k = 0; k < 4; ++k, p += 4) sum += RoomKit::GetFloatBE(p);
            const int n = *p++;
            for (int k = 0; k < n; ++k, p += kCommandBytes)
                readBack[size_t(k)].assign(reinterpret_cast<const char*>(p), kCommandBytes);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(readBack.data());
    }
}
BENCHMARK(BM_PassByHand);

}  // namespace
