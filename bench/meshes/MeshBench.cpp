/*
 * Times two jobs on one 224 x 224 grid mesh: reading it back from its serialized bytes, and
 * transforming its vertices into an interleaved buffer. The mesh and its bytes are each built on
 * first use and then shared, with the bytes written from the mesh. The read is set against a
 * memcpy of the same bytes, and the transform kernel against a scalar loop that writes positions,
 * normals and texture coordinates vertex by vertex.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/VertexTransform.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "testsupport/PlayerSetup.h"

namespace {

constexpr uint32_t kGridSide = 224;  // 224 x 224 = 50176 vertices

// Starts the object model and installs the device before creating the mesh. It is meant to run
// once, through GetGridMesh.
Morva::Mesh* MakeGridMesh() {
    testsupport::StartPlayerObjectModel(&RegisterMeshClasses);
    InstallNullGfxDevice();
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    const uint32_t n = kGridSide * kGridSide;
    std::vector<Vector3f> positions(n), normals(n, Vector3f(0, 0, 1));
    std::vector<Vector2f> uvs(n);
    for (uint32_t y = 0; y < kGridSide; ++y)
        for (uint32_t x = 0; x < kGridSide; ++x) {
            // Vertices are stored row by row: x = 3, y = 5 lands at index 5 * 224 + 3 = 1123 with
            // height 15 % 7 = 1.
            positions[y * kGridSide + x] = Vector3f(float(x), float(y), float((x * y) % 7));
            uvs[y * kGridSide + x] = Vector2f(x / float(kGridSide), y / float(kGridSide));
        }
    std::vector<uint32_t> triangles;
    // Stops one short of the last row and column because each cell reaches to its right and upper
    // neighbours. That leaves 223 x 223 = 49,729 cells and 298,374 indices.
    for (uint32_t y = 0; y + 1 < kGridSide; ++y)
        for (uint32_t x = 0; x + 1 < kGridSide; ++x) {
            const uint32_t i = y * kGridSide + x;
            // Splits the cell into two triangles that share a diagonal and wind the same way. The
            // first cell gives 0, 1, 224 and 1, 225, 224.
            triangles.insert(triangles.end(), {i, i + 1, i + kGridSide, i + 1, i + kGridSide + 1, i + kGridSide});
        }
    // The vertices go in before the triangles, whose indices refer to them.
    mesh->SetVertices(positions.data(), n);
    mesh->SetNormals(normals.data(), n);
    mesh->SetUV(0, uvs.data(), n);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return mesh;
}

Morva::Mesh* GetGridMesh() {
    static Morva::Mesh* mesh = MakeGridMesh();
    return mesh;
}

// Serializes the grid mesh once and returns a reference to the stored bytes, so the read and
// memcpy benchmarks work on identical input without paying for the write.
const std::vector<uint8_t>& GetGridBytes() {
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        WriteObjectToVector(*GetGridMesh(), out, 0);
        return out;
    }();
    return bytes;
}

// Sets the lower bound for the read: the cost of moving the serialized bytes with no checks and no
// decoding.
void BM_MemcpySerializedMesh(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = GetGridBytes();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpySerializedMesh);

// The whole read: layout checks, vertex bytes, indices, and the checks of every index value.
void BM_ReadSerializedMesh(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = GetGridBytes();
    // Reads into a mesh of its own, so the shared grid mesh stays as built. The same object is
    // read over on each iteration, which leaves object creation out of the figure.
    Morva::Mesh* mesh =
        static_cast<Morva::Mesh*>(CreateObjectOfClass(Morva::Mesh::kClassID, 0, MemoryLabel::BaseObject, 0));
    for (auto _ : state) {
        ReadObjectFromVector(*mesh, bytes, 0);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    DestroySingleObject(mesh);
}
BENCHMARK(BM_ReadSerializedMesh);

// The rotation part uses 0.8 and 0.6, and 0.64 + 0.36 = 1, so it keeps lengths and unit normals
// stay unit length. The position adds a translation on top.
Matrix4x4f BenchMatrix() {
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.8f;
    m.Get(0, 1) = -0.6f;
    m.Get(1, 0) = 0.6f;
    m.Get(1, 1) = 0.8f;
    m.SetPosition(Vector3f(3, 4, 5));
    return m;
}

// Points at the channel inside the mesh's own vertex data and copies nothing, so the result is
// valid only while that data stays in place.
TransformChannel ChannelOf(const VertexData& data, int channel) {
    TransformChannel t;
    t.data = data.GetChannelPointer(channel);
    t.stride = data.GetChannelStride(channel);
    return t;
}

// Dynamic batching transforms small meshes (a few hundred vertices) one after another: the range
// argument is the vertex count, so the figures show the kernel with its data in cache and the whole
// 50k-vertex mesh where memory bandwidth bounds both loops.
void BM_TransformVertexChannels(benchmark::State& state) {
    const VertexData& data = GetGridMesh()->GetVertexData();
    const uint32_t n = uint32_t(state.range(0));
    // An output vertex takes 32 bytes: 12 for position, 12 for normal and 8 for texture
    // coordinates. A run of 300 vertices needs 9,600 bytes.
    std::vector<uint8_t> out(size_t(n) * 32);
    const Matrix4x4f m = BenchMatrix();
    // A default channel fills the slots for streams that this run does not supply.
    const TransformChannel none;
    for (auto _ : state) {
        TransformVertexChannels(ChannelOf(data, kVertexChannelPosition), ChannelOf(data, kVertexChannelNormal), none,
                                ChannelOf(data, kVertexChannelUV), none, none, out.data(), m, n, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
// The argument must not exceed the grid's 50,176 vertices, since it also sets how many are read
// from the mesh.
BENCHMARK(BM_TransformVertexChannels)->Arg(300)->Arg(kGridSide* kGridSide);

// The obvious reference: each vertex read through its channels and transformed with the matrix helpers.
void BM_ScalarReferenceTransform(benchmark::State& state) {
    const VertexData& data = GetGridMesh()->GetVertexData();
    const uint32_t n = uint32_t(state.range(0));
    std::vector<uint8_t> out(size_t(n) * 32);
    const Matrix4x4f m = BenchMatrix();
    // The iterators are indexed by v and never advanced, so each pass over the mesh starts again
    // at vertex 0.
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kVertexChannelUV);
    for (auto _ : state) {
        uint8_t* o = out.data();
        for (uint32_t v = 0; v < n; ++v) {
            const Vector3f p = m.MultiplyPoint3(positions[v]);
            // A normal is a direction, so it goes through the vector form, which leaves the
            // translation out; the point form would shift each normal by (3, 4, 5).
            const Vector3f normal = m.MultiplyVector3(normals[v]);
            const Vector2f uv = uvs[v];
            // Writes the fields at byte offsets 0, 12 and 24 of a 32-byte vertex, so vertex 2
            // starts at byte 64. Copying bytes avoids writing floats through a byte pointer by
            // cast.
            std::memcpy(o, &p, 12);
            std::memcpy(o + 12, &normal, 12);
            std::memcpy(o + 24, &uv, 8);
            o += 32;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_ScalarReferenceTransform)->Arg(300)->Arg(kGridSide* kGridSide);

}  // namespace
