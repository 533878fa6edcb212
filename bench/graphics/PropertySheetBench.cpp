// Vector lookups with fallback over a material sheet of 30 properties (half found in the sheet, a
// quarter in the global sheet behind it, a quarter in neither), against std::unordered_map finds of
// the same IDs. Goal: the sheet at least as fast as the hash map.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace {

struct SheetBenchSetup {
    Tintora::PropertySheet* sheet = nullptr;
    std::vector<int> lookups;
    std::unordered_map<int, Tintora::PropertyVector> baseline;
    std::unordered_map<int, Tintora::PropertyVector> baselineGlobal;

    SheetBenchSetup() {
        SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        sheet = new Tintora::PropertySheet();
        for (int i = 0; i < 40; ++i) {
            int id = FastPropertyName(("_BenchProperty" + std::to_string(i)).c_str()).index;
            Tintora::PropertyVector value{{float(i), 0, 0, 1}};
            if (i < 30) {
                sheet->SetVector(id, value.v);
                baseline[id] = value;
            } else {
                Tintora::GetGlobalProperties()->SetVector(id, value.v);
                baselineGlobal[id] = value;
            }
            if (i % 2 == 0 || i >= 30) lookups.push_back(id);
        }
        for (int i = 0; i < 10; ++i)
            lookups.push_back(FastPropertyName(("_BenchMissing" + std::to_string(i)).c_str()).index);
    }
};

SheetBenchSetup& BenchSheet() {
    static SheetBenchSetup setup;
    return setup;
}

void BM_PropertySheetVectorWithFallback(benchmark::State& state) {
    SheetBenchSetup& setup = BenchSheet();
    for (auto _ : state) {
        float sum = 0;
        for (int id : setup.lookups) sum += Tintora::PropertySheet::GetVectorWithFallback(setup.sheet, id)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(setup.lookups.size()));
}
BENCHMARK(BM_PropertySheetVectorWithFallback);

// The same lookups as two hash-map finds (material, then global), the obvious baseline.
void BM_UnorderedMapVectorWithFallback(benchmark::State& state) {
    SheetBenchSetup& setup = BenchSheet();
    static const float kZero[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        float sum = 0;
        for (int id : setup.lookups) {
            const float* value = kZero;
            auto own = setup.baseline.find(id);
            if (own != setup.baseline.end()) {
                value = own->second.v;
            } else {
                auto global = setup.baselineGlobal.find(id);
                if (global != setup.baselineGlobal.end()) value = global->second.v;
            }
            sum += value[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(setup.lookups.size()));
}
BENCHMARK(BM_UnorderedMapVectorWithFallback);

}  // namespace
