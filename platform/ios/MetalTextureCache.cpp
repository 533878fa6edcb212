/*
 * Copies BGRA pixel buffers into Metal textures and puts off the release of each texture until a
 * flush. A cache texture retains both its pixel buffer and its cache, so the cache is not
 * destroyed while one lives. When the last reference to a cache texture goes, its Metal texture
 * moves to the cache's released list, which Flush or the cache's destructor empties. The reference
 * counts are plain integers, so retains and releases need to be serialised by the callers.
 */
#include "platform/ios/MetalTextureCache.h"

#include "platform/metal/Metal.h"

namespace ios {

namespace {
int32_t s_MetalCacheNextFailure = 0;
constexpr uint64_t kMetalCacheBGRA8Unorm = 80;
}  // namespace

MetalCacheTexture::MetalCacheTexture(MetalTextureCache* cache, PixelBuffer* image, mtl::Texture* texture)
    : m_Cache(cache), m_Image(image), m_Texture(texture) {
    m_Image->Retain();
    m_Cache->Retain();
    ++m_Cache->m_LiveTextures;
}

MetalCacheTexture::~MetalCacheTexture() {
    // The cache holds the texture until its next flush, as the platform's recycles it then.
    m_Cache->m_Released.push_back(m_Texture);
    --m_Cache->m_LiveTextures;
    m_Image->Release();
    // Comes last: this may be the cache's final reference, and its destructor then flushes the
    // texture queued above.
    m_Cache->Release();
}

void MetalCacheTexture::Release() {
    if (--m_RefCount == 0) delete this;
}

MetalTextureCache::MetalTextureCache(mtl::Device* device) : m_Device(device) { mtl::retain(device); }

MetalTextureCache::~MetalTextureCache() {
    Flush(0);
    mtl::release(m_Device);
}

void MetalTextureCache::Release() {
    if (--m_RefCount == 0) delete this;
}

int32_t MetalTextureCache::Create(mtl::Device* device, MetalTextureCache** out) {
    if (out == nullptr) return kVideoTextureCacheInvalidArgument;
    *out = nullptr;
    if (device == nullptr) return kVideoTextureCacheNoContext;
    *out = new MetalTextureCache(device);
    return 0;
}

void MetalTextureCache::FailNextTextureCreationForTests(int32_t code) { s_MetalCacheNextFailure = code; }

int32_t MetalTextureCache::CreateTextureFromImage(PixelBuffer* image, uint64_t pixelFormat, int32_t width,
                                                  int32_t height, size_t plane, MetalCacheTexture** out) {
    if (out == nullptr) return kVideoTextureCacheInvalidArgument;
    *out = nullptr;
    // An injected failure is used up by one call and precedes the image checks, so a call with a
    // bad image consumes it too; a null out does not.
    if (s_MetalCacheNextFailure != 0) {
        const int32_t code = s_MetalCacheNextFailure;
        s_MetalCacheNextFailure = 0;
        return code;
    }
    if (image == nullptr || plane != 0 || width != image->Width() || height != image->Height())
        return kVideoTextureCacheInvalidArgument;
    if (pixelFormat != kMetalCacheBGRA8Unorm) return kVideoTextureCacheUnsupportedFormat;
    mtl::TextureDescriptor descriptor;
    descriptor.textureType = mtl::TextureType2D;
    descriptor.pixelFormat = mtl::PixelFormatBGRA8Unorm;
    descriptor.width = uint64_t(width);
    descriptor.height = uint64_t(height);
    descriptor.usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
    // The new texture's reference passes to the cache texture without another retain; Flush gives
    // it up.
    mtl::Texture* texture = mtl::newTextureWithDescriptor(m_Device, &descriptor);
    if (texture == nullptr) return kVideoTextureCacheAllocationFailed;
    const mtl::Region region{{0, 0, 0}, {uint64_t(width), uint64_t(height), 1}};
    // The stride comes from the buffer, so rows may be padded: at width 3 a row holds 12 bytes of
    // pixels, and a stride of 16 skips the other 4.
    mtl::replaceRegion(texture, region, 0, image->Bytes(), image->BytesPerRow());
    *out = new MetalCacheTexture(this, image, texture);
    return 0;
}

void MetalTextureCache::Flush(uint64_t) {
    for (mtl::Texture* texture : m_Released) mtl::release(texture);
    m_Released.clear();
}

}  // namespace ios
