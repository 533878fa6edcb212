#pragma once
// The video texture cache of the Metal displays, headless: it makes textures of the Metal layer's
// device from BGRA pixel buffers. The platform's cache shares the pixel buffer's memory with the
// texture; here the texture holds a copy of the pixels taken when it is made (the stand-in GPU reads
// only what was uploaded). A cache texture keeps its pixel buffer retained while it lives; released
// textures are let go at the next flush, as the platform's cache recycles them then.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ios/VideoTextureCache.h"

namespace mtl {
class Device;
class Texture;
}  // namespace mtl

namespace ios {

class MetalTextureCache;

class MetalCacheTexture final : public VideoCacheObject {
  public:
    MetalCacheTexture(const MetalCacheTexture&) = delete;
    MetalCacheTexture& operator=(const MetalCacheTexture&) = delete;
    Kind kind() const override { return Kind::MetalTexture; }
    void Retain() override { ++m_RefCount; }
    // The last release hands the texture back to the cache until its next flush.
    void Release() override;
    mtl::Texture* Texture() const { return m_Texture; }
    PixelBuffer* Image() const { return m_Image; }
    bool IsFlipped() const { return false; }  // rows are stored top row first, as Metal reads them

  private:
    friend class MetalTextureCache;
    MetalCacheTexture(MetalTextureCache* cache, PixelBuffer* image, mtl::Texture* texture);
    ~MetalCacheTexture() override;
    int32_t m_RefCount = 1;
    MetalTextureCache* m_Cache;
    PixelBuffer* m_Image;     // retained
    mtl::Texture* m_Texture;  // strong
};

class MetalTextureCache final : public VideoCacheObject {
  public:
    // 0 and a new cache over the device; kVideoTextureCacheNoContext without one.
    static int32_t Create(mtl::Device* device, MetalTextureCache** out);
    MetalTextureCache(const MetalTextureCache&) = delete;
    MetalTextureCache& operator=(const MetalTextureCache&) = delete;
    Kind kind() const override { return Kind::MetalCache; }
    void Retain() override { ++m_RefCount; }
    // The last release lets go of the released textures; live textures must be released first.
    void Release() override;

    // Makes a texture of plane 0 of a BGRA pixel buffer in pixel format 80 (BGRA8Unorm), the buffer's
    // width and height. 0 and the texture, or an error code and null.
    int32_t CreateTextureFromImage(PixelBuffer* image, uint64_t pixelFormat, int32_t width, int32_t height,
                                   size_t plane, MetalCacheTexture** out);
    void Flush(uint64_t flags);
    mtl::Device* Device() const { return m_Device; }
    int32_t LiveTextureCount() const { return m_LiveTextures; }
    size_t PendingReleaseCount() const { return m_Released.size(); }

    // Tests: the next texture creation fails with this code (0: no failure).
    static void FailNextTextureCreationForTests(int32_t code);

  private:
    friend class MetalCacheTexture;
    explicit MetalTextureCache(mtl::Device* device);
    ~MetalTextureCache() override;
    int32_t m_RefCount = 1;
    int32_t m_LiveTextures = 0;
    mtl::Device* m_Device;                  // strong
    std::vector<mtl::Texture*> m_Released;  // strong, until the next flush
};

}  // namespace ios
