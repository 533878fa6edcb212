#pragma once
// Texture2D (class 28): a texture that keeps its pixels in main memory, one or more images (six for
// cube maps) each with an optional mip chain, uploaded to the device under its texture ID. Sizes the
// device cannot sample get a scaled copy under the main ID and an edge-padded copy under a second
// ID. Also pixel access by scripts and the list of textures the loading thread read and the main
// thread uploads.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture.h"

enum TextureInitFlags { kTexInitMipmaps = 1 << 0, kTexInitKeepPreviousBlock = 1 << 2, kTexInitUploadHint = 1 << 3 };

namespace Morva {
class Texture2D : public Texture {
    MORVA_DECLARE_OBJECT_CLASS(Texture2D, 28)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Texture Super;
    ~Texture2D() override;

    static void InitializeClass();
    static void CleanupClass();

    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    void Reset() override;
    int GetMemorySizeBytes() const override { return 192; }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference* destination, int imageIndex = 0) const override;
    int GetUnscaledTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool SupportsNonPowerOfTwo() const override;
    int GetGLWidth() const override { return m_glWidth; }
    int GetGLHeight() const override { return m_glHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool force);
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags = kTexInitMipmaps,
                             int imageCount = 1);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void DestroyTexture();

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData() const { return m_TexData; }
    size_t GetRawImageDataSize() const { return m_TexDataSize; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool value) { m_IsUnreloadable = value; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    int GetUnscaledTexIDRaw() const { return m_UnscaledTexID; }
    // The number of mip levels of the stored data (not of the device texture).
    int CountDataMipmaps() const;

    // A view of a level of an image; false without a pixel block or for compressed formats.
    bool GetImageReference(ImageReference* out, int image = 0, int mipLevel = 0) const;
    bool GetWriteImageReference(ImageReference* out, int image = 0, int mipLevel = 0);
    bool ExtractImageLevel(ImageReference* destination, bool scale, int image) const;

    // Pixel access (CPU copy only; reaches the device at the next Apply or upload).
    bool CheckReadable() const;
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    void SetPixels(int x, int y, int width, int height, int count, const ColorRGBAf* colors, int mipLevel = 0,
                   int image = 0);
    bool GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* out, int image = 0) const;
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    bool GetPixels32(int mipLevel, ColorRGBA32* out) const;
    bool Resize(int width, int height, TextureFormat format, bool hasMipMap);

    // Packs the textures (null entries allowed; repeats share one area) into atlas, at most
    // maximumSize on a side, and gives each its normalized rectangle. False when they cannot fit even
    // after shrinking; the atlas is then unchanged. With apply the atlas gets its mip levels and is
    // uploaded (and, when asked, stops being readable). Implemented in TexturePacking.cpp.
    static bool PackTextures(Texture2D* atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectsOut,
                             int padding, bool apply, bool makeNoLongerReadable);

    // The textures the loading thread read, uploaded by the preload step.
    static void UploadPendingTexturesFromLoadingThread();
    static size_t GetPendingUploadCount();

  protected:
    struct UploadImage {
        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        TextureFormat format = kTexFormatARGB32;
        int imageSize = 0;
    };
    uint8_t* AllocateTextureData(size_t size, TextureFormat format, bool fillCD);
    void DeallocateTextureData(uint8_t* data);
    void UpdatePowerOfTwo();
    // False, with nothing allocated, when a padded copy would outgrow what the data can justify.
    bool PrepareUploadImages(UploadImage& main, UploadImage& unscaled);
    bool UploadImageFits(TextureFormat format) const;
    UploadImage AllocateUploadImage(TextureFormat format);
    void FillUploadImageLevel(UploadImage& image, int i, int j, bool padCompressed, bool scale);
    void CopyBlocksToLevel(uint8_t* destination, int dstWidth, int dstHeight, int image);
    void FreeUploadImages(UploadImage& main, UploadImage& unscaled, bool dropCPUCopy);
    int LimitSourceMipLevel(int level) const;
    bool CheckImageIndex(int image, const char* message) const;
    size_t LevelOffset(int image, int level) const;
    void RemoveFromPendingUploads();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_CompleteImageSize = 0;
    TextureFormat m_TextureFormat = kTexFormatARGB32;
    bool m_MipMap = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    int32_t m_ImageCount = 0;
    int32_t m_TextureDimension = kTexDim2D;

    uint8_t* m_TexData = nullptr;
    size_t m_TexDataSize = 0;
    int m_UnscaledTexID = 0;
    int32_t m_glWidth = 0;
    int32_t m_glHeight = 0;
    int32_t m_InitFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsUnreloadable = false;
};
}  // namespace Morva

// Device-size rules of 2D textures.
bool HasNonPowerOfTwoSupport(bool mipmapped);
int ComputeDeviceTextureSize(int size, bool mipmapped, TextureFormat format);
int ChooseSourceMipLevel(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);
