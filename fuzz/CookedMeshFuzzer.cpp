// A cooked collision mesh read back from a memory stream as the kit's SDK reads it (first byte: bit 0
// picks convex), then used: a shape on a static actor, a ray, a sphere overlap and a sweep.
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
    static NxScene* scene = sdk->createScene(NxSceneDesc());
    if (size == 0) return 0;
    const bool convex = (data[0] & 1) != 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    void* mesh = convex ? static_cast<void*>(sdk->createConvexMesh(stream))
                        : static_cast<void*>(sdk->createTriangleMesh(stream));
    if (mesh == nullptr) return 0;
    NxShapeDesc shape(convex ? NX_SHAPE_CONVEX : NX_SHAPE_MESH);
    shape.meshData = mesh;
    NxActorDesc desc;
    desc.shapes.push_back(&shape);
    if (NxActor* actor = scene->createActor(desc)) {
        NxRaycastHit hit;
        scene->raycastClosestShape(NxRay{{0.1f, 50, 0.2f}, {0, -1, 0}}, NX_ALL_SHAPES, hit);
        scene->checkOverlapSphere(NxSphere{{0, 0, 0}, 1.5f});
        NxSweepQueryHit sweep;
        scene->linearCapsuleSweep(NxCapsule{{-20, 0.3f, 0}, {-20, 0.3f, 0}, 0.5f}, NxVec3{40, 0, 0},
                                  NX_SF_STATICS | NX_SF_DYNAMICS, nullptr, 1, &sweep, nullptr);
        actor->getShapes()[0]->checkOverlapSphere(NxSphere{{0.5f, 0.5f, 0.5f}, 0.25f});
        scene->releaseActor(*actor);
    }
    if (convex)
        sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(mesh));
    else
        sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(mesh));
    return 0;
}
