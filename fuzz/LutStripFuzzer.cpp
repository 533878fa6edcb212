// Strips for the colour lookup effect from bytes: a strip texture of any size (1..4096 wide, 1..64 high) and
// content goes through the effect's dimension check and conversion. A strip is taken exactly when its height
// is the whole square root of its width (the table then has that side, or the earlier table stays when the
// engine refuses the side); a refused one leaves the table as it was and names the texture in its warning.
// The conversion reads only inside the strip (the sanitizers and the managed arrays' checks watch it).
// Input: width (two bytes), height (one byte), a content byte to start from, then the pixels' bytes
// (repeated when the input runs out).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/effects/post-effects/ColorCorrection.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"

namespace {

void StartLutStripWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.graphicsClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.maxTextureSize = 4096;
        caps.npotTextureLevel = 2;
        caps.has3DTexture = true;
        return true;
    }();
    (void)started;
}

bool LutSideIsPowerOfTwo(int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartLutStripWorld();
    if (size < 4 || size > 65536) return 0;
    const int32_t width = 1 + int32_t((uint32_t(data[0]) | (uint32_t(data[1]) << 8)) % 4096);
    const int32_t height = 1 + data[2] % 64;
    uint8_t next = data[3];

    Morva::GameObject* go = CreateGameObject("Lut Camera", "Transform", "Camera", nullptr);
    managed::Class* klass = managed::ClassOf<Vantor::ColorCorrectionLut>();
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, klass, nullptr, nullptr));
    auto* lut = behaviour != nullptr ? static_cast<Vantor::ColorCorrectionLut*>(behaviour->GetInstance()) : nullptr;
    if (lut == nullptr) __builtin_trap();
    lut->SetIdentityLut();
    const int32_t before = GetCachedPtrFromScriptingWrapper(lut->converted3DLut.Get())->GetInstanceID();

    auto* strip = managed::New<MorvaEngine::Texture2D>(width, height, MorvaEngine::TextureFormat::RGBA32, false);
    auto* colors = managed::Array<MorvaEngine::Color>::New(width * height);
    size_t at = 4;
    for (int32_t i = 0; i < width * height; ++i) {
        float channel[4];
        for (float& c : channel) {
            next = at < size ? data[at++] : uint8_t(next * 31 + 7);
            c = float(next) / 255.0f;
        }
        (*colors)[i] = MorvaEngine::Color{channel[0], channel[1], channel[2], channel[3]};
    }
    strip->SetPixels(colors);

    const bool valid = lut->ValidDimensions(strip);
    if (valid != (height == int32_t(std::floor(std::sqrt(float(width)))))) __builtin_trap();
    System::Exception* raised = managed::CatchManaged([&] { lut->Convert(strip, MORVA_LITERAL("fuzz strip")); });
    Morva::Object* table = lut->converted3DLut ? GetCachedPtrFromScriptingWrapper(lut->converted3DLut.Get()) : nullptr;
    if (table == nullptr) __builtin_trap();
    if (valid && LutSideIsPowerOfTwo(height)) {
        // Taken: a table of the strip's height.
        if (raised != nullptr || lut->converted3DLut->get_width() != height || table->GetInstanceID() == before)
            __builtin_trap();
    } else if (table->GetInstanceID() != before) {
        // Refused (by the check or by the engine's sizes): the earlier table stays.
        __builtin_trap();
    }
    DestroyObjectImmediate(go, true);
    DestroySingleObject(GetCachedPtrFromScriptingWrapper(strip));
    return 0;
}
