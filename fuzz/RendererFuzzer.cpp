// A mesh renderer's, skinned mesh renderer's or mesh filter's binary serialized form from outside (a
// level's or bundle's file holds them): read, detached from any game object it names, awoken, asked
// for its bounds, subsets, bones and sort data, skinned when it can be, and written back. Input: a
// selector byte (bit 0: a mesh filter; bit 1: read as an in-memory object copy; bit 2: a skinned mesh
// renderer), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Shaders/assets/Material.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartRendererFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, fuzzsupport::kStartGameObjectMessages,
                                 [] { InstallNullGfxDevice(); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartRendererFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const uint32_t flags = (selector & 2) ? uint32_t(kIsCloningObject) : 0u;
    std::vector<uint8_t> written;
    if (selector & 1) {
        Morva::MeshFilter* filter = CreateObject<Morva::MeshFilter>();
        ReadObjectFromVector(*filter, bytes, flags);
        filter->SetGameObjectInternal(nullptr);
        filter->AwakeAfterLoad(2);
        filter->GetSharedMesh();
        WriteObjectToVector(*filter, written, 0);
        DestroySingleObject(filter);
        return 0;
    }
    if (selector & 4) {
        Morva::SkinnedMeshRenderer* skinned = CreateObject<Morva::SkinnedMeshRenderer>();
        ReadObjectFromVector(*skinned, bytes, flags);
        skinned->SetGameObjectInternal(nullptr);
        skinned->CheckConsistency();
        skinned->AwakeAfterLoad(2);
        skinned->UpdateTransformInfo();
        std::vector<Matrix4x4f> bones(skinned->GetBones().size() + 1);
        skinned->GetBoneMatrices(bones.data(), int(skinned->GetBones().size()));
        skinned->BecameVisible();
        Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        skinned->SkinImmediately(1);
        skinned->BecameInvisible();
        WriteObjectToVector(*skinned, written, 0);
        Morva::SkinnedMeshRenderer* again = CreateObject<Morva::SkinnedMeshRenderer>();
        ReadObjectFromVector(*again, written, 0);
        again->SetGameObjectInternal(nullptr);
        DestroySingleObject(again);
        DestroySingleObject(skinned);
        return 0;
    }
    Morva::MeshRenderer* renderer = CreateObject<Morva::MeshRenderer>();
    ReadObjectFromVector(*renderer, bytes, flags);
    // Stand-alone: a stored game-object reference would name an object that does not list this component.
    renderer->SetGameObjectInternal(nullptr);
    renderer->CheckConsistency();
    renderer->AwakeAfterLoad(2);
    renderer->GetWorldAABB();
    for (int i = 0; i < renderer->GetMaterialCount(); ++i) {
        renderer->GetMaterial(i).Get();
        renderer->GetSubsetIndex(i);
    }
    renderer->GetSortingLayerID();
    renderer->GetStaticBatchIndex();
    renderer->GetMeshUsedForRendering();
    renderer->SetMaterialCount(renderer->GetMaterialCount() + 1);
    WriteObjectToVector(*renderer, written, 0);
    Morva::MeshRenderer* again = CreateObject<Morva::MeshRenderer>();
    ReadObjectFromVector(*again, written, 0);
    again->SetGameObjectInternal(nullptr);
    DestroySingleObject(again);
    DestroySingleObject(renderer);
    return 0;
}
