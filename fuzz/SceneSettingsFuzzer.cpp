// A level's SceneSettings binary form from outside: the occlusion data bytes (kept as read, as the player
// has no occlusion kit) and the renderer and portal reference arrays; awoken (the renderer scene rebuilds
// without occlusion), written back and read again. Input: a selector byte (bit 0: read as an in-memory
// object copy), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartSceneSettingsFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, fuzzsupport::kStartManagerClassIDs,
                                 [] { InstallNullGfxDevice(); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartSceneSettingsFuzzEngine();
    if (size < 1) return 0;
    const uint32_t flags = (data[0] & 1) ? uint32_t(kIsCloningObject) : 0u;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    SceneSettings* settings = CreateObject<SceneSettings>();
    ReadObjectFromVector(*settings, bytes, flags);
    settings->AwakeAfterLoad(2);
    GetRendererScene().BeginCameraRendering();
    for (const PPtr<Morva::Renderer>& renderer : settings->GetPVSObjectsArray()) renderer.Get();
    std::vector<uint8_t> written;
    WriteObjectToVector(*settings, written, 0);
    SceneSettings* again = CreateObject<SceneSettings>();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(settings);
    GetRendererScene().BeginCameraRendering();
    return 0;
}
