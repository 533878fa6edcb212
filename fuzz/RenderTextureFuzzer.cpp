// A render texture's binary serialized form from outside (a level's or bundle's file holds them): read,
// awoken (sizes and sample counts clamped), its surfaces made on the headless device and released,
// written back and read again. Input: a selector byte (bit 0: read as an in-memory object copy), then
// the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Textures/RenderTexture.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartRenderTextureFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, 0, [] { InstallNullGfxDevice(); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartRenderTextureFuzzEngine();
    if (size < 1) return 0;
    const uint32_t flags = (data[0] & 1) ? uint32_t(kIsCloningObject) : 0u;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    Morva::RenderTexture* texture = CreateObject<Morva::RenderTexture>();
    ReadObjectFromVector(*texture, bytes, flags);
    texture->CheckConsistency();
    texture->AwakeAfterLoad(2);
    texture->GetMemorySizeBytes();
    Morva::RenderTexture::SetActive(texture);
    Morva::RenderTexture::SetActive(nullptr);
    texture->Release();
    std::vector<uint8_t> written;
    WriteObjectToVector(*texture, written, 0);
    Morva::RenderTexture* again = CreateObject<Morva::RenderTexture>();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(texture);
    return 0;
}
