// One step of a 32 x 32 cloth hanging from its first row: through the physics kit's cloth (a Bullet
// soft body: prediction, five position-solver iterations over the edge links, pinned particles, then
// the kit's normals and mesh-data write) against a plain Verlet loop doing the same integration and
// edge iterations over flat arrays.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {

// 32 * 32 makes 1024 vertices, so the 16-bit indices used below can number them all.
constexpr int kClothBenchSide = 32;
constexpr float kClothBenchStep = 0.02f;
constexpr uint32_t kClothBenchIterations = 5;

// A cooking stream in memory.
NxPhysicsSDK* ClothBenchSDK() {
    // The allocator and the stream are static because the SDK is handed their addresses and lives
    // on after this call. The first call creates the SDK and later calls share it.
    static KitAlignedAllocator allocator;
    static KitSilentOutput stream;
    static NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream, NxPhysicsSDKDesc());
    return sdk;
}

// Vertex z * 32 + x lies at (x * 0.1, 0, z * 0.1), so the first 32 vertices are the row that both
// benchmarks pin.
void ClothBenchGrid(std::vector<float>& points, std::vector<uint16_t>& triangles) {
    for (int z = 0; z < kClothBenchSide; ++z)
        for (int x = 0; x < kClothBenchSide; ++x) points.insert(points.end(), {x * 0.1f, 0.0f, z * 0.1f});
    for (int z = 0; z + 1 < kClothBenchSide; ++z) {
        for (int x = 0; x + 1 < kClothBenchSide; ++x) {
            const uint16_t a = uint16_t(z * kClothBenchSide + x), b = uint16_t(a + 1),
                           c = uint16_t(a + kClothBenchSide), d = uint16_t(c + 1);
            // The first cell has a = 0, b = 1, c = 32 and d = 33, giving the triangles 0, 32, 1
            // and 1, 32, 33 with the shared diagonal 1 to 32. The 31 * 31 cells make 1922
            // triangles.
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
}

// Times the step alone. The cloth is built once and carries its motion from one iteration into the
// next, so it is not put back to its flat start.
void BM_KitClothStep(benchmark::State& state) {
    NxPhysicsSDK* sdk = ClothBenchSDK();
    NxScene* scene = sdk->createScene(NxSceneDesc());
    scene->setGravity(NxVec3{0, -9.81f, 0});
    std::vector<float> points;
    std::vector<uint16_t> triangles;
    ClothBenchGrid(points, triangles);
    NxClothMeshDesc meshDesc;
    meshDesc.numVertices = uint32_t(points.size() / 3);
    meshDesc.numTriangles = uint32_t(triangles.size() / 3);
    // Three 16-bit indices take 6 bytes; this stride and the index flag below must agree.
    meshDesc.triangleStrideBytes = 6;
    meshDesc.points = points.data();
    meshDesc.triangles = triangles.data();
    meshDesc.flags = NX_MF_16_BIT_INDICES;
    KitMemoryBytes bytes;
    NxCookClothMesh(meshDesc, bytes);
    NxClothDesc desc;
    desc.clothMesh = sdk->createClothMesh(bytes);
    desc.solverIterations = kClothBenchIterations;
    desc.sleepLinearVelocity = 0;  // never sleeps: every step does the full work
    // The descriptor takes raw pointers into these arrays and to the two counters, so they get
    // their full size now and must not be resized while the cloth lives.
    std::vector<float> positions(points.size()), normals(points.size());
    std::vector<uint16_t> indices(triangles.size());
    uint32_t vertexCount = 0, indexCount = 0;
    desc.meshData.verticesPosBegin = positions.data();
    desc.meshData.verticesNormalBegin = normals.data();
    desc.meshData.verticesPosByteStride = desc.meshData.verticesNormalByteStride = 12;
    desc.meshData.maxVertices = meshDesc.numVertices;
    desc.meshData.numVerticesPtr = &vertexCount;
    desc.meshData.indicesBegin = indices.data();
    desc.meshData.indicesByteStride = 2;
    desc.meshData.maxIndices = uint32_t(indices.size());
    desc.meshData.numIndicesPtr = &indexCount;
    desc.meshData.flags = NX_MDF_16_BIT_INDICES;
    NxCloth* cloth = scene->createCloth(desc);
    // Each pin is the vertex's own starting point, so pinning does not pull at the cloth.
    for (int x = 0; x < kClothBenchSide; ++x)
        cloth->attachVertexToGlobalPosition(uint32_t(x), NxVec3{x * 0.1f, 0.0f, 0.0f});
    // The cloth is stepped directly and not through its scene, so gravity is passed by hand.
    const NxVec3 gravity{0, -9.81f, 0};
    for (auto _ : state) {
        cloth->step(kClothBenchStep, gravity);
        benchmark::DoNotOptimize(positions.data());
    }
    // The cloth is released before the mesh it was made from, and the scene goes last.
    scene->releaseCloth(*cloth);
    sdk->releaseClothMesh(*desc.clothMesh);
    sdk->releaseScene(*scene);
}
BENCHMARK(BM_KitClothStep)->Unit(benchmark::kMicrosecond);

// The baseline: the same particles, the same stretching edges (each triangle edge once), the same
// integration and iteration count, the pinned row skipped; no normals, no mesh-data write.
void BM_PlainVerletStep(benchmark::State& state) {
    std::vector<float> points;
    std::vector<uint16_t> triangles;
    ClothBenchGrid(points, triangles);
    const size_t n = points.size() / 3;
    // Velocity is the difference between the two arrays, so equal arrays start the cloth at rest.
    std::vector<float> previous(points);
    std::vector<float> inverseMass(n, 1.0f);
    // An inverse mass of 0 pins a vertex: integration skips it and the edge corrections move it by
    // nothing.
    for (int x = 0; x < kClothBenchSide; ++x) inverseMass[size_t(x)] = 0;
    struct Edge {
        uint32_t a, b;
        float rest;
    };
    // Holds 992 edges along x, 992 along z and 961 diagonals, 2945 in all. The diagonal is the one
    // the two triangles of a cell share.
    std::vector<Edge> edges;
    for (int z = 0; z < kClothBenchSide; ++z) {
        for (int x = 0; x < kClothBenchSide; ++x) {
            const uint32_t a = uint32_t(z * kClothBenchSide + x);
            if (x + 1 < kClothBenchSide) edges.push_back({a, a + 1, 0.1f});
            if (z + 1 < kClothBenchSide) edges.push_back({a, a + kClothBenchSide, 0.1f});
            if (x + 1 < kClothBenchSide && z + 1 < kClothBenchSide)
                edges.push_back({a + 1, a + kClothBenchSide, 0.1f * std::sqrt(2.0f)});
        }
    }
    // Gravity's share of one step's movement: -9.81 * 0.02 * 0.02 = -0.003924, added to y only.
    const float kick = -9.81f * kClothBenchStep * kClothBenchStep;
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            if (inverseMass[i] == 0) continue;
            for (int c = 0; c < 3; ++c) {
                // The old coordinate is kept aside because the next line overwrites it before it
                // becomes the previous one.
                const float p = points[i * 3 + size_t(c)];
                points[i * 3 + size_t(c)] += p - previous[i * 3 + size_t(c)] + (c == 1 ? kick : 0.0f);
                previous[i * 3 + size_t(c)] = p;
            }
        }
        for (uint32_t it = 0; it < kClothBenchIterations; ++it) {
            // Corrections are made in place, so each edge already sees the moves of the edges
            // before it, and the edge order affects the result.
            for (const Edge& e : edges) {
                float* pa = &points[e.a * 3];
                float* pb = &points[e.b * 3];
                const float wa = inverseMass[e.a], wb = inverseMass[e.b];
                // True for the 31 edges inside the pinned row; without this the division below
                // would be by zero.
                if (wa + wb == 0) continue;
                const float dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
                const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (length < 1e-9f) continue;
                // With rest 0.1, length 0.12 and two free ends, k is 0.02 / 0.24 and each end
                // moves 0.01 towards the other. With one end pinned, the free end moves the full
                // 0.02.
                const float k = (length - e.rest) / (length * (wa + wb));
                pa[0] += dx * k * wa, pa[1] += dy * k * wa, pa[2] += dz * k * wa;
                pb[0] -= dx * k * wb, pb[1] -= dy * k * wb, pb[2] -= dz * k * wb;
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_PlainVerletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
