// A cooked cloth mesh read back from a memory stream as the kit's SDK reads it (first byte: bit 0
// asks for a tearable cloth), then simulated: a cloth over it with mesh-data buffers of the mesh's
// size (twice that when tearable), one particle pinned, a box to fall on, a few steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Physics/MemoryStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    static KitAlignedAllocator allocator;
    static KitSilentOutput errors;
    static NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors, NxPhysicsSDKDesc());
    static NxScene* scene = [] {
        NxScene* made = sdk->createScene(NxSceneDesc());
        made->setGravity(NxVec3{0, -9.81f, 0});
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = NxVec3{1, 0.5f, 1};
        NxActorDesc floor;
        floor.shapes.push_back(&box);
        floor.globalPose.t = NxVec3{0, -2, 0};
        made->createActor(floor);
        return made;
    }();
    if (size == 0) return 0;
    const bool tearable = (data[0] & 1) != 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    NxClothMesh* mesh = sdk->createClothMesh(stream);
    if (mesh == nullptr) return 0;
    const uint32_t capacity = mesh->getNbVertices() * (tearable ? 2 : 1);
    std::vector<float> positions(size_t(capacity) * 3), normals(size_t(capacity) * 3);
    std::vector<uint16_t> indices(size_t(mesh->getNbTriangles()) * 3), parents(capacity);
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
    NxClothDesc desc;
    desc.clothMesh = mesh;
    desc.flags |= tearable ? uint32_t(NX_CLF_TEARABLE | NX_CLF_BENDING) : 0u;
    NxMeshData& m = desc.meshData;
    m.verticesPosBegin = positions.data();
    m.verticesNormalBegin = normals.data();
    m.verticesPosByteStride = m.verticesNormalByteStride = 12;
    m.maxVertices = capacity;
    m.numVerticesPtr = &vertexCount;
    m.indicesBegin = indices.data();
    m.indicesByteStride = 2;
    m.maxIndices = uint32_t(indices.size());
    m.numIndicesPtr = &indexCount;
    m.parentIndicesBegin = parents.data();
    m.parentIndicesByteStride = 2;
    m.maxParentIndices = capacity;
    m.numParentIndicesPtr = &parentCount;
    m.flags = NX_MDF_16_BIT_INDICES;
    if (NxCloth* cloth = scene->createCloth(desc)) {
        cloth->attachVertexToGlobalPosition(0, NxVec3{0, 0, 0});
        cloth->setExternalAcceleration(NxVec3{3, 0, 0});
        for (int i = 0; i < 4; ++i) {
            scene->simulate(0.02f);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
        scene->releaseCloth(*cloth);
    }
    sdk->releaseClothMesh(*mesh);
    return 0;
}
