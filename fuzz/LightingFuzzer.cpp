// A level's stored lighting from outside: a Light component, the RenderSettings, the LightmapSettings or
// a Skybox (selector bits 1-2) through its binary read; checked, awoken without a game object, used as
// the lit passes use it (derived block, fixed-function record, fog, lightmap set-up), written back and
// read again. Input: a selector byte (bit 0: read as an in-memory object copy), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartLightingFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, fuzzsupport::kStartManagerClassIDs,
                                 [] { InstallNullGfxDevice(); });
}

template <class T, class Use>
void LightingRoundTrip(const std::vector<uint8_t>& bytes, uint32_t flags, Use use) {
    T* object = CreateObject<T>();
    object->Reset();
    ReadObjectFromVector(*object, bytes, flags);
    object->CheckConsistency();
    object->AwakeAfterLoad(2);
    use(*object);
    std::vector<uint8_t> written;
    WriteObjectToVector(*object, written, 0);
    T* again = CreateObject<T>();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(object);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartLightingFuzzEngine();
    if (size < 1) return 0;
    const uint32_t flags = (data[0] & 1) ? uint32_t(kIsCloningObject) : 0u;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    switch ((data[0] >> 1) & 3) {
        case 0:
            LightingRoundTrip<Morva::Light>(bytes, flags, [](Morva::Light& light) {
                light.Precalc();
                light.GetFixedFunctionRecord();
                light.SetupVertexLight(0, 0.5f);
                light.SetupForPass(1.0f);
                (void)light.IsValidToRender();
                (void)light.GetShadowResolution();
            });
            break;
        case 1:
            LightingRoundTrip<RenderSettings>(bytes, flags, [](RenderSettings& settings) {
                settings.ApplyFog();
                settings.SetupAmbient();
                (void)settings.CalcFogFactor(100.0f);
                (void)settings.GetDefaultSpotCookie();
            });
            break;
        case 2:
            LightingRoundTrip<LightmapSettings>(bytes, flags, [](LightmapSettings& settings) {
                for (int index : {-1, 0, 1, 253, 254, 255}) SetupLightmaps(settings, index, Vector4f(1, 1, 0, 0), true);
                settings.AppendLightmaps(settings.GetLightmaps());
            });
            break;
        default:
            LightingRoundTrip<Skybox>(bytes, flags, [](Skybox& skybox) { (void)skybox.GetMaterial(); });
            break;
    }
    return 0;
}
