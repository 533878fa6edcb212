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

// Through the layer: one Serialize message per view, written as a frame and read back by the reader.
void BM_PassThroughWire(benchmark::State& state) {
    std::vector<std::string> commands;
    for (int i = 0; i < kCommands; ++i) commands.push_back(Command(i));
    RoomKit::FrameReader reader;
    RoomKit::Message out;
    for (auto _ : state) {
        std::string stream;
        for (int v = 0; v < kViews; ++v) {
            RoomKit::Message m{RoomKit::MessageKind::SerializeFrom,
                               {RoomKit::Value::Int(1), RoomKit::Value::Int(1001 + v),
                                RoomKit::Value::Array({RoomKit::Value::Quaternion(0, 0.5f, 0, 0.8f),
                                                       RoomKit::Value::CustomArray(67, commands)})}};
            stream += RoomKit::EncodeFrame(m);
        }
        reader.Append(stream.data(), stream.size());
        size_t read = 0;
        while (reader.Next(out) == RoomKit::FrameReader::Status::Frame) read += out.values.size();
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_PassThroughWire);

// By hand: the same fields packed into one buffer (view id, rotation, command count, records) and
// copied back out.
void BM_PassByHand(benchmark::State& state) {
    std::vector<std::string> commands;
    for (int i = 0; i < kCommands; ++i) commands.push_back(Command(i));
    std::vector<std::string> readBack(kCommands);
    for (auto _ : state) {
        std::string buffer;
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
