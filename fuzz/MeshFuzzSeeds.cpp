/*
 * Builds two small meshes in memory and turns them into fuzzer inputs with the engine's own
 * writer, so each seed starts from a well-formed mesh. One mesh is plain, the other carries a skin
 * and blend shapes. Both are reused between seeds, and a setting changed for one seed stays for
 * the later ones, so the order of the steps decides what each seed holds.
 */
#include "fuzz/MeshFuzzSeeds.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {
// A mesh built through its script operations, outside the class registry (the seed program starts
// only the object model).
Morva::Mesh* MakeSeedMesh(bool skinned, bool shapes) {
    void* memory = LabeledNew(sizeof(Morva::Mesh), MemoryLabel::BaseObject, true, 16, "", __LINE__);
    Morva::Mesh* mesh = Morva::Mesh::ConstructInPlace(memory, MemoryLabel::BaseObject);
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    const Vector3f normals[5] = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0, 1, 0}};
    const Vector4f tangents[5] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    const Vector2f uvs[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    const ColorRGBA32 colors[5] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}, {}};
    const uint32_t triangles[9] = {0, 1, 2, 0, 2, 3, 2, 3, 4};
    const uint32_t quad[4] = {0, 1, 2, 3};
    mesh->SetVertices(positions, 5);
    mesh->SetNormals(normals, 5);
    mesh->SetTangents(tangents, 5);
    mesh->SetUV(0, uvs, 5);
    mesh->SetUV(1, uvs, 5);
    mesh->SetColors32(colors, 5);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(triangles, 9, 0);
    mesh->SetIndices(quad, 4, 1, kPrimitiveQuads, 0);
    if (skinned) {
        // Three bind poses cover the bone indices 0 to 2 used below, and the skin has one entry
        // for each of the five vertices.
        mesh->GetBindPose().resize(3, Matrix4x4f());
        mesh->GetSkin().resize(5, BoneInfluence{{0.5f, 0.3f, 0.2f, 0.0f}, {0, 1, 2, 0}});
        mesh->GetSkin()[4] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {2, 1, 0, 1}};
    }
    if (shapes) {
        BlendShapeData& data = mesh->GetBlendShapeData();
        data.vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 1), Vector3f(), Vector3f(), 4});
        data.vertices.push_back(BlendShapeVertex{Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(), 2});
        // Each shape takes one entry of the vertex list, at 0 and at 1, and the channel spans both
        // shapes with full weights 50 and 100.
        data.shapes.push_back(MeshBlendShape{0, 1, false, false});
        data.shapes.push_back(MeshBlendShape{1, 1, true, false});
        data.channels.push_back(MeshBlendShapeChannel{"smile", 0x1234u, 0, 2});
        data.fullWeights.push_back(50.0f);
        data.fullWeights.push_back(100.0f);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<uint8_t> Seed(uint8_t selector, Morva::Mesh& mesh, uint32_t flags) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes, flags);
    // The fuzzer takes its first byte as the selector and reads the mesh from the second on.
    bytes.insert(bytes.begin(), selector);
    return bytes;
}
}  // namespace

std::vector<std::vector<uint8_t>> MakeMeshFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    Morva::Mesh* plain = MakeSeedMesh(false, false);
    seeds.push_back(Seed(0, *plain, 0));
    Morva::Mesh* skinned = MakeSeedMesh(true, true);
    seeds.push_back(Seed(0, *skinned, 0));
    seeds.push_back(Seed(1, *skinned, kIsCloningObject));
    for (int level = 1; level <= 3; ++level) {
        // Level 2 gets selector 2, which turns half channels on in the fuzzer; levels 1 and 3 get
        // 0.
        skinned->SetMeshCompression(level);
        seeds.push_back(Seed(uint8_t(level == 2 ? 2 : 0), *skinned, 0));
    }
    plain->SetIsReadable(false);
    seeds.push_back(Seed(4, *plain, 0));
    for (Morva::Mesh* mesh : {plain, skinned}) {
        // The meshes were constructed in place, so the destructor runs by hand before the memory
        // goes back under its label.
        mesh->~Mesh();
        DeallocateWithLabel(mesh, MemoryLabel::BaseObject);
    }
    return seeds;
}
