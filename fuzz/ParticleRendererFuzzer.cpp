// A particle, trail or line renderer's binary serialized form from outside (a level's or bundle's file
// holds them): read, detached from any game object it names, checked, awoken (the particle renderer
// resolves its meshes, the line renderer counts its points), asked for its bounds, and written back and
// read again. Input: a selector byte (bits 0-1: 0 particle renderer, 1 trail renderer, 2 line renderer;
// bit 2: read as an in-memory object copy), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {

void StartParticleRendererFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, fuzzsupport::kStartGameObjectMessages,
                                 [] { InstallNullGfxDevice(); });
}

template <class T>
void FuzzStoredRenderer(const std::vector<uint8_t>& bytes, uint32_t flags) {
    T* renderer = CreateObject<T>();
    ReadObjectFromVector(*renderer, bytes, flags);
    // Stand-alone: a stored game-object reference would name an object that does not list this component.
    renderer->SetGameObjectInternal(nullptr);
    renderer->CheckConsistency();
    renderer->AwakeAfterLoad(2);
    renderer->SetDirty();
    renderer->GetWorldAABB();
    renderer->GetLocalAABB();
    std::vector<uint8_t> written;
    WriteObjectToVector(*renderer, written, 0);
    T* again = CreateObject<T>();
    ReadObjectFromVector(*again, written, 0);
    again->SetGameObjectInternal(nullptr);
    DestroySingleObject(again);
    DestroySingleObject(renderer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartParticleRendererFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const uint32_t flags = (selector & 4) ? uint32_t(kIsCloningObject) : 0u;
    switch (selector & 3) {
        case 0:
            FuzzStoredRenderer<ParticleSystemRenderer>(bytes, flags);
            break;
        case 1:
            FuzzStoredRenderer<Morva::TrailRenderer>(bytes, flags);
            break;
        default:
            FuzzStoredRenderer<Morva::LineRenderer>(bytes, flags);
            break;
    }
    return 0;
}
