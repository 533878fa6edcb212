// Procedural material data from outside: the binary stored form of a ProceduralMaterial or a
// ProceduralTexture (whose baked data is then uploaded to the headless device), and the graph
// packages and linked data the procedural kit reads. Input: a selector byte (0 material, 1 texture,
// 2 package pushed, linked and rendered, 3 linked data opened as a handle), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralSystem.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/Texture.h"
#include "fuzz/FuzzSupport.h"
#include "platform/graphkit/GraphKit.h"

namespace {

void StartProceduralFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterTextureClasses, RegisterProceduralClasses}, 0, [] {
        InstallNullGfxDevice();
        CreateProceduralSystem();
        GraphKit::SetAcceptsPackages(true);
    });
}

template <class T>
void ReadProceduralBinary(T& object, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
}

void FuzzPackage(const uint8_t* data, size_t size) {
    GraphKit::LinkerContext* context = nullptr;
    GraphKit::LinkerHandle* linker = nullptr;
    GraphKit::CreateLinkerContext(&context, 0x10001, 19);
    GraphKit::CreateLinkerHandle(&linker, context);
    const void* linked = nullptr;
    size_t linkedSize = 0;
    if (GraphKit::PushPackage(linker, data, size) == 0 && GraphKit::Link(linker, &linked, &linkedSize) == 0) {
        GraphKit::Handle* handle = nullptr;
        if (GraphKit::CreateHandle(&handle, GetProceduralSystem()->GetSubstanceContext(), linked, linkedSize,
                                   nullptr) == 0) {
            std::vector<uint32_t> outputs;
            GraphKit::GetOutputIdentifiers(handle, &outputs);
            std::vector<uint8_t> pixels(4 * 8 * 8 * 2);
            for (uint32_t output : outputs)
                GraphKit::RenderOutput(handle, output, 8, 8, 4, pixels.data(), pixels.size());
            GraphKit::ReleaseHandle(handle);
        }
    }
    GraphKit::ReleaseLinkerHandle(linker);
    GraphKit::ReleaseLinkerContext(context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartProceduralFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0] & 3;
    ++data;
    --size;
    if (selector == 0) {
        ProceduralMaterial* material = CreateProceduralMaterial(2, MemoryLabel::BaseObject);
        ReadProceduralBinary(*material, data, size);
        for (const SubstanceInput& input : material->GetInputs()) {
            SubstanceValue value = input.value;
            material->SetInputValue(input.name, value);
        }
        material->AwakeDependencies(false);
        DestroySingleObject(material);
    } else if (selector == 1) {
        ProceduralTexture* texture = CreateProceduralTexture(2, MemoryLabel::BaseObject);
        ReadProceduralBinary(*texture, data, size);
        texture->AwakeAfterLoad(0);
        texture->UploadToGfxDevice();
        DestroySingleObject(texture);
    } else if (selector == 2) {
        FuzzPackage(data, size);
    } else {
        GraphKit::Handle* handle = nullptr;
        // Size 0 means "trust the header" (the package store's own blocks): outside bytes always pass theirs.
        if (size != 0 &&
            GraphKit::CreateHandle(&handle, GetProceduralSystem()->GetSubstanceContext(), data, size, nullptr) == 0)
            GraphKit::ReleaseHandle(handle);
    }
    return 0;
}
