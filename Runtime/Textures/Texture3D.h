#pragma once
// Texture3D (class 117): a volume texture of power-of-two width, height and depth up to 1024 in the
// uncompressed formats 1-9. It keeps its pixel block (every level, each level its slices, each slice
// bottom row first) for its whole life and uploads it only where the device has volume textures.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Textures/Texture.h"

namespace Morva {
class Texture3D : public Texture {
    MORVA_DECLARE_OBJECT_CLASS(Texture3D, 117)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Texture Super;
    ~Texture3D() override;

    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    int GetMemorySizeBytes() const override { return int(m_DataSize); }

    int GetDimension() const override { return kTexDim3D; }
    bool ExtractImage(ImageReference* destination, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipmap);
    void SetPixels(int count, const ColorRGBAf* colors, int mipLevel);
    void UpdateImageData(bool updateMipmaps);
    void RebuildMipMap();
    void UploadTexture(bool force);
    void DestroyTexture();

    int GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return TextureFormat(m_Format); }
    uint8_t* GetRawImageData() const { return m_Data; }
    uint32_t GetRawImageDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    // Bytes of the first levelCount levels of a width x height x depth volume (64-bit: sizes checked
    // against outside data must not wrap).
    static int64_t ComputeDataSize(int levelCount, int width, int height, int depth, TextureFormat format);

  private:
    uint8_t* AllocateVolumeData(size_t size, bool fillCD);
    void FreeVolumeData();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    uint32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
}  // namespace Morva

// The managed constructor's body: a new volume texture with an instance ID, reset and sized, or null
// (nothing created) when the sizes or format are refused. The caller binds its wrapper, then wakes it
// with AwakeAfterLoad(4), which uploads it.
Morva::Texture3D* CreateTexture3DForScripts(int width, int height, int depth, TextureFormat format, bool mipmap);
