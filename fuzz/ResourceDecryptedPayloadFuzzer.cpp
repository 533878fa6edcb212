// A downloaded asset as the resource manager opens it: the input (a selector byte, a plain size in four
// little-endian bytes, then the enciphered payload) deciphered under a test key by the game's bridge,
// cut or zero-extended to the plain size, then built as an asset bundle from memory (selector bit 0
// clear) or loaded into a texture as an enciphered image (bit 0 set). A refused payload raises
// CryptographicException; any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Player/PreloadManager.h"
#include "framework/core/logging/Logger.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// The test key the seeds are enciphered with (make-fuzz-seeds uses the same text).
constexpr const char* kFuzzAssetKey = "fuzz-asset-key-0123456789abcdefg";
// Plain sizes stay small so a run's memory stays flat.
constexpr uint32_t kMaxFuzzPlainBytes = 1u << 20;

void StartPayloadWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.graphicsClasses = true;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

[[noreturn]] void PayloadFault(const std::string& what) {
    std::fprintf(stderr, "fuzz_resource_decrypted_payload: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartPayloadWorld();
    if (size < 5) return 0;
    const bool image = (data[0] & 1) != 0;
    uint32_t plainSize = 0;
    std::memcpy(&plainSize, data + 1, 4);
    plainSize %= kMaxFuzzPlainBytes;
    System::Exception* error = managed::CatchManaged([&] {
        auto* encrypted = Pellings::ByteArray::New(int32_t(size - 5));
        if (size > 5) std::memcpy(encrypted->Data(), data + 5, size - 5);
        System::String* key = System::String::New(kFuzzAssetKey);
        using Vantor::Common::ResourceManagerBridge;
        if (image) {
            Pellings::ByteArray* plain = ResourceManagerBridge::DecipherTexture(encrypted, key);
            auto* texture =
                managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
            texture->LoadImage(plain);
            MorvaEngine::Object::DestroyImmediate(texture);
            return;
        }
        Pellings::ByteArray* plain = ResourceManagerBridge::DecipherBundle(encrypted, key, int32_t(plainSize));
        MorvaEngine::AssetBundleCreateRequest* request = MorvaEngine::AssetBundle::CreateFromMemory(plain);
        PreloadQueueInstance().WaitForAllOperations();
        if (request != nullptr) {
            if (MorvaEngine::AssetBundle* bundle = request->get_assetBundle()) bundle->Unload(true);
        }
    });
    if (error != nullptr &&
        managed::GetObjectClass(error) != managed::ClassOf<System::Security::Cryptography::CryptographicException>()) {
        PayloadFault(managed::ToUTF8(error->ToString()));
    }
    return 0;
}
