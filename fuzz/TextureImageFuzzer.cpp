// Texture data from outside: JPEG and PNG bytes as a download or LoadImage hands them to
// LoadMemoryBufferIntoTexture, and the binary serialized form of a Texture2D, a Cubemap or a
// Texture3D as a bundle's file holds it, each then uploaded to the headless device and read back by
// pixel. Input: a selector byte (bit 0 picture, bit 2 cube map, bit 3 volume), then the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "fuzz/FuzzSupport.h"

namespace {

void StartTextureFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterTextureClasses}, 0, [] {
        InstallNullGfxDevice();
        // The size a device of this system reports; larger pictures are refused before allocation.
        GetGraphicsCaps().maxTextureSize = 4096;
    });
}

template <class T>
void ReadTextureBinary(T& texture, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    texture.TransferBinaryRead(transfer);
    reader.End();
    texture.CheckConsistency();
}

void FuzzStoredVolume(const uint8_t* data, size_t size) {
    GetGraphicsCaps().has3DTexture = true;
    Morva::Texture3D* volume = CreateObject<Morva::Texture3D>(MemoryLabel::Texture);
    volume->Reset();
    ReadTextureBinary(*volume, data, size);
    volume->AwakeAfterLoad(1);
    if (volume->GetRawImageData() != nullptr && volume->GetDataWidth() * volume->GetDataHeight() <= 1 << 20) {
        Morva::Image slice(volume->GetDataWidth(), volume->GetDataHeight(), kTexFormatRGBA32);
        volume->ExtractImage(&slice);
        std::vector<ColorRGBAf> colors(size_t(std::max(1, volume->GetDataWidth())));
        volume->SetPixels(int(colors.size()), colors.data(), 0);
        volume->UpdateImageData(true);
    }
    DestroySingleObject(volume);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartTextureFuzzEngine();
    if (size < 1) return 0;
    if (!(data[0] & 1) && (data[0] & 8)) {
        FuzzStoredVolume(data + 1, size - 1);
        return 0;
    }
    if (!(data[0] & 1) && (data[0] & 4)) {
        Morva::Cubemap* cube = CreateObject<Morva::Cubemap>(MemoryLabel::Texture);
        cube->Reset();
        ReadTextureBinary(*cube, data + 1, size - 1);
        cube->AwakeAfterLoad(1);
        cube->RebuildMipMap();
        cube->UploadTexture(true);
        DestroySingleObject(cube);
        return 0;
    }
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
    texture->Reset();
    if (data[0] & 1) {
        LoadMemoryBufferIntoTexture(*texture, data + 1, size - 1, (data[0] & 2) != 0, false);
    } else {
        ReadTextureBinary(*texture, data + 1, size - 1);
        texture->AwakeAfterLoad(0);
    }
    if (texture->GetRawImageData() != nullptr && texture->GetDataWidth() * texture->GetDataHeight() <= 1 << 20) {
        std::vector<ColorRGBA32> pixels(size_t(texture->GetDataWidth()) * size_t(texture->GetDataHeight()));
        texture->GetPixels32(0, pixels.data());
        texture->GetPixelBilinear(0, 0.3f, 0.7f);
    }
    DestroySingleObject(texture);
    return 0;
}
