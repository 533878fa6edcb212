// A mesh's binary serialized form from outside (a bundle's or level's file holds it): read, checked,
// prepared for the headless device, drawn from, edited, and written back compressed and plain.
// Input: a selector byte (bit 0: read as an in-memory object copy; bit 1: the device keeps half
// channels; bit 2: the mesh is not readable), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartMeshFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterMeshClasses}, 0, [] { InstallNullGfxDevice(); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartMeshFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    GetGraphicsCaps().hasVertexHalfFloat = (selector & 2) != 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
    ReadObjectFromVector(*mesh, bytes, (selector & 1) ? uint32_t(kIsCloningObject) : 0u);
    if (selector & 4) mesh->SetIsReadable(false);
    mesh->AwakeAfterLoad(2);

    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    mesh->GetOrCreateVBO(kVertexChannelMaskAll);
    mesh->RecalculateBounds();
    mesh->GetPrimitiveCount();
    mesh->GetSkinInfluence(2);
    mesh->GetSkinInfluence(1);
    mesh->GetMaxBoneIndex();
    mesh->GetCachedBonesBounds();
    if (mesh->GetIsReadable() && mesh->GetStreamCompression() == 0) {
        mesh->RecalculateNormals();
        std::vector<uint32_t> shifted(triangles.rbegin(), triangles.rend());
        mesh->SetTriangles(shifted.data(), uint32_t(shifted.size() / 3 * 3), 0);
    }

    std::vector<uint8_t> written;
    const int level = mesh->GetMeshCompression();
    mesh->SetMeshCompression(2);
    WriteObjectToVector(*mesh, written, 0);
    Morva::Mesh* again = CreateObject<Morva::Mesh>();
    ReadObjectFromVector(*again, written, 0);
    again->AwakeAfterLoad(2);
    mesh->SetMeshCompression(level);
    DestroySingleObject(again);
    DestroySingleObject(mesh);
    return 0;
}
