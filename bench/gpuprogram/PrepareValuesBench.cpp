// PrepareValues for a program reading 12 vectors, 3 4x4 matrices and 4 2D textures. The material sheet
// holds 8 vectors, 2 matrices and 3 textures; the global sheet behind it holds the rest. The baseline
// looks the same IDs up in std::unordered_map (material, then global) and copies values of the same
// sizes into a buffer of the same layout. Goal: PrepareValues at least 1.5x faster.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace {

constexpr int kPrepBenchVectors = 12;
constexpr int kPrepBenchMatrices = 3;
constexpr int kPrepBenchTextures = 4;
constexpr int kPrepBenchTextureBytes = 88;

// What the baseline keeps per texture: the 88 bytes the program reads, ready to copy.
struct PrepBenchTextureRecord {
    uint8_t bytes[kPrepBenchTextureBytes];
};
struct PrepBenchMatrixRecord {
    int32_t count;
    float values[16];
};

struct PrepBenchMaps {
    std::unordered_map<int, Tintora::PropertyVector> vectors;
    std::unordered_map<int, PrepBenchMatrixRecord> matrices;
    std::unordered_map<int, PrepBenchTextureRecord> textures;
};

struct PrepBenchSetup {
    GpuProgramParameters params;
    GpuProgramParameters valuesOnly;  // the same vectors and matrices without the textures
    Tintora::PropertySheet* material = nullptr;
    std::vector<int> vectorIDs, matrixIDs, textureIDs;
    PrepBenchMaps own, global;
    std::vector<uint8_t> buffer;

    PrepBenchSetup() {
        SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        material = new Tintora::PropertySheet();
        Tintora::PropertySheet* globalSheet = Tintora::GetGlobalProperties();

        // Added in shuffled order, as a compiler's reflection would list them.
        for (int i = 0; i < kPrepBenchVectors; ++i) {
            int slot = (i * 5) % kPrepBenchVectors;
            std::string name = "_PrepBenchVector" + std::to_string(slot);
            params.AddVectorParam(slot, 0, 4, name.c_str(), -1, nullptr);
            valuesOnly.AddVectorParam(slot, 0, 4, name.c_str(), -1, nullptr);
            int id = FastPropertyName(name.c_str()).index;
            vectorIDs.push_back(id);
            Tintora::PropertyVector value{{float(slot), 1.0f, 2.0f, 3.0f}};
            bool inMaterial = slot < 8;
            (inMaterial ? material : globalSheet)->SetVector(id, value.v);
            (inMaterial ? own : global).vectors[id] = value;
        }
        for (int i = 0; i < kPrepBenchMatrices; ++i) {
            std::string name = "_PrepBenchMatrix" + std::to_string(i);
            params.AddMatrixParam(kPrepBenchVectors + i * 4, 0, name.c_str(), 4, 4, -1, nullptr);
            valuesOnly.AddMatrixParam(kPrepBenchVectors + i * 4, 0, name.c_str(), 4, 4, -1, nullptr);
            int id = FastPropertyName(name.c_str()).index;
            matrixIDs.push_back(id);
            PrepBenchMatrixRecord record{16, {}};
            for (int f = 0; f < 16; ++f) record.values[f] = float(i * 16 + f);
            bool inMaterial = i < 2;
            (inMaterial ? material : globalSheet)->SetMatrix(id, 16, record.values);
            (inMaterial ? own : global).matrices[id] = record;
        }
        for (int i = 0; i < kPrepBenchTextures; ++i) {
            std::string name = "_PrepBenchTexture" + std::to_string(i);
            params.AddTextureParam(i, i, name.c_str(), 2, nullptr);
            int id = FastPropertyName(name.c_str()).index;
            textureIDs.push_back(id);
            bool inMaterial = i < 3;
            (inMaterial ? material : globalSheet)->SetRawTexture(id, 100 + i, 256, 256, 1.0f / 256, 1.0f / 256, 1, 1);
        }
        params.MakeReady();
        valuesOnly.MakeReady();
        buffer.resize(size_t(params.GetValuesSize()));

        // The baseline's texture records are the bytes PrepareValues writes, so both sides copy the same image.
        PrepareValues(params, material, buffer.data());
        size_t textureStart = size_t(params.GetValuesSize()) - kPrepBenchTextures * kPrepBenchTextureBytes;
        for (int i = 0; i < kPrepBenchTextures; ++i) {
            PrepBenchTextureRecord record;
            std::memcpy(record.bytes, buffer.data() + textureStart + size_t(i) * kPrepBenchTextureBytes,
                        kPrepBenchTextureBytes);
            (i < 3 ? own : global).textures[textureIDs[size_t(i)]] = record;
        }
    }
};

PrepBenchSetup& PrepBench() {
    static PrepBenchSetup setup;
    return setup;
}

// withTextures false: only the 12 vectors and 3 matrices, to show what the texture records cost.
template <bool withTextures>
void BM_GpuProgramPrepareValues(benchmark::State& state) {
    PrepBenchSetup& setup = PrepBench();
    GpuProgramParameters& params = withTextures ? setup.params : setup.valuesOnly;
    uint8_t* buffer = setup.buffer.data();
    for (auto _ : state) {
        uint8_t* end = PrepareValues(params, setup.material, buffer);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * params.GetValuesSize());
}
BENCHMARK_TEMPLATE(BM_GpuProgramPrepareValues, true);
BENCHMARK_TEMPLATE(BM_GpuProgramPrepareValues, false);

template <class Map>
const typename Map::mapped_type* PrepBenchFind(const Map& own, const Map& global, int id) {
    auto found = own.find(id);
    if (found != own.end()) return &found->second;
    found = global.find(id);
    return found != global.end() ? &found->second : nullptr;
}

// The same IDs looked up in hash maps (material, then global) and copied into the same layout.
template <bool withTextures>
void BM_UnorderedMapPrepareValues(benchmark::State& state) {
    PrepBenchSetup& setup = PrepBench();
    static const float kZero[4] = {0, 0, 0, 0};
    uint8_t* start = setup.buffer.data();
    for (auto _ : state) {
        uint8_t* buffer = start;
        for (int id : setup.vectorIDs) {
            const Tintora::PropertyVector* value = PrepBenchFind(setup.own.vectors, setup.global.vectors, id);
            std::memcpy(buffer, value != nullptr ? value->v : kZero, 16);
            buffer += 16;
        }
        for (int id : setup.matrixIDs) {
            const PrepBenchMatrixRecord* value = PrepBenchFind(setup.own.matrices, setup.global.matrices, id);
            int32_t count = value != nullptr ? value->count : 0;
            std::memcpy(buffer, &count, sizeof(count));
            if (count > 0) std::memcpy(buffer + sizeof(count), value->values, size_t(count) * sizeof(float));
            buffer += sizeof(count) + size_t(count) * sizeof(float);
        }
        for (int id : setup.textureIDs) {
            if (!withTextures) break;
            const PrepBenchTextureRecord* value = PrepBenchFind(setup.own.textures, setup.global.textures, id);
            if (value != nullptr)
                std::memcpy(buffer, value->bytes, kPrepBenchTextureBytes);
            else
                std::memset(buffer, 0, kPrepBenchTextureBytes);
            buffer += kPrepBenchTextureBytes;
        }
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            (withTextures ? setup.params : setup.valuesOnly).GetValuesSize());
}
BENCHMARK_TEMPLATE(BM_UnorderedMapPrepareValues, true);
BENCHMARK_TEMPLATE(BM_UnorderedMapPrepareValues, false);

}  // namespace
