/*
 * Measures copying 10,000 vertex positions into and out of a mesh through the managed scripting
 * interface, with a plain memcpy of as many bytes as the floor. The mesh and its position array
 * are created once by EnsureMeshWorld and shared through static roots. Each benchmark that uses
 * the mesh has to call that function before it reads the roots.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Mesh.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr int32_t kMeshBenchVertices = 10000;

// The roots keep the mesh and the array reachable for the managed runtime between benchmarks; the
// raw pointers taken from them below rely on that.
managed::StaticRoot<MorvaEngine::Mesh> s_BenchMesh;
managed::StaticRoot<managed::Array<MorvaEngine::Vector3>> s_BenchPositions;

// Starts the scripting world once per process; repeated calls return at the flag. Managed objects
// can be created only after StartScriptingWorld.
void EnsureMeshWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.graphicsClasses = true;
    setup.messageHandlers = false;
    testsupport::StartScriptingWorld(setup);
    s_BenchMesh = managed::New<MorvaEngine::Mesh>();
    s_BenchPositions = managed::Array<MorvaEngine::Vector3>::New(kMeshBenchVertices);
    for (int32_t i = 0; i < kMeshBenchVertices; ++i)
        (*s_BenchPositions.Get())[i] = MorvaEngine::Vector3{float(i), float(i % 7), float(i % 13)};
    // Gives the mesh its vertices during setup, so the getter benchmark has data to return even
    // when it is run alone.
    s_BenchMesh.Get()->set_vertices(s_BenchPositions.Get());
}

void BM_ManagedMeshSetVertices(benchmark::State& state) {
    EnsureMeshWorld();
    MorvaEngine::Mesh* mesh = s_BenchMesh.Get();
    managed::Array<MorvaEngine::Vector3>* positions = s_BenchPositions.Get();
    for (auto _ : state) {
        mesh->set_vertices(positions);
        benchmark::ClobberMemory();
    }
    // A position is three 4-byte floats, 12 bytes, so each iteration counts 120,000 bytes.
    state.SetBytesProcessed(state.iterations() * int64_t(kMeshBenchVertices) * 12);
}
BENCHMARK(BM_ManagedMeshSetVertices);

void BM_ManagedMeshGetVertices(benchmark::State& state) {
    EnsureMeshWorld();
    MorvaEngine::Mesh* mesh = s_BenchMesh.Get();
    // The array returned by the getter is handed to DoNotOptimize, so the call cannot be discarded
    // as unused.
    for (auto _ : state) benchmark::DoNotOptimize(mesh->get_vertices());
    state.SetBytesProcessed(state.iterations() * int64_t(kMeshBenchVertices) * 12);
}
BENCHMARK(BM_ManagedMeshGetVertices);

void BM_MemcpyVertexBytes(benchmark::State& state) {
    // Filling the source with ones writes to its pages before timing, so the loop does not pay for
    // touching them first.
    std::vector<char> from(size_t(kMeshBenchVertices) * 12, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyVertexBytes);

}  // namespace
