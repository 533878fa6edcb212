#include "Classes/CVTextureCache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "platform/ios/VideoTextureCache.h"

namespace {
bool s_CanUseCVTextureCache = false;
// What the cache answers when asked for a Metal cache: none exists in this system.
constexpr int32_t kCVTextureCacheNoMetalCache = -6680;
}  // namespace

bool CanUseCVTextureCache() { return s_CanUseCVTextureCache; }
void SetCanUseCVTextureCache(bool usable) { s_CanUseCVTextureCache = usable; }

ios::GLTextureCache* CreateCVTextureCache() {
    if (!CanUseCVTextureCache()) return nullptr;
    ios::GLTextureCache* cache = nullptr;
    if (MorvaSelectedRenderingAPI() == apiMetal) ReportPendingHook(PendingHook::ShellMetalTextureCache);
    const int32_t result = MorvaSelectedRenderingAPI() == apiMetal
                               ? kCVTextureCacheNoMetalCache
                               : ios::GLTextureCache::Create(MorvaMainContext(), &cache);
    if (result != 0) {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", result);
        return nullptr;
    }
    return cache;
}

void FlushCVTextureCache(ios::GLTextureCache* cache) {
    if (cache != nullptr) cache->Flush(0);
}

ios::GLCacheTexture* CreateTextureFromCVTextureCache(ios::GLTextureCache* cache, ios::PixelBuffer* image, int32_t width,
                                                     int32_t height) {
    if (!CanUseCVTextureCache() || cache == nullptr || image == nullptr) return nullptr;
    ios::GLCacheTexture* texture = nullptr;
    const int32_t result = cache->CreateTextureFromImage(image, GL_TEXTURE_2D, GL_RGBA, width, height, GL_BGRA_EXT,
                                                         GL_UNSIGNED_BYTE, 0, &texture);
    if (result != 0) {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", result);
        return nullptr;
    }
    return texture;
}

uint32_t GetGLTextureFromCVTextureCache(ios::GLCacheTexture* texture) {
    AssertMsg(MorvaSelectedRenderingAPI() != apiMetal, "MorvaSelectedRenderingAPI() != apiMetal");
    if (!CanUseCVTextureCache() || texture == nullptr) return 0;
    return texture->Name();
}

uintptr_t GetTextureFromCVTextureCache(ios::GLCacheTexture* texture) { return GetGLTextureFromCVTextureCache(texture); }

ios::PixelBuffer* CreatePixelBufferForCVTextureCache(int32_t width, int32_t height) {
    return ios::PixelBuffer::Create(width, height);
}

ios::GLCacheTexture* CreateReadableRTFromCVTextureCache(ios::GLTextureCache* cache, int32_t width, int32_t height,
                                                        ios::PixelBuffer** pixelBuffer) {
    ios::PixelBuffer* buffer = CreatePixelBufferForCVTextureCache(width, height);
    if (pixelBuffer != nullptr) *pixelBuffer = buffer;
    return CreateTextureFromCVTextureCache(cache, buffer, width, height);
}

bool IsCVTextureFlipped(ios::GLCacheTexture* texture) { return texture != nullptr && texture->IsFlipped(); }

// --- Sampling ------------------------------------------------------------------------------------

void CMVideoSampling_Initialize(CMVideoSampling* sampling) {
    *sampling = CMVideoSampling{};
    if (CanUseCVTextureCache()) {
        sampling->cvTextureCache = CreateCVTextureCache();
    } else {
        MORVA_GLES_CHK(glGenTextures(2, sampling->glTex));
    }
}

void CMVideoSampling_Uninitialize(CMVideoSampling* sampling) {
    if (sampling->cvImageBuffer != nullptr) sampling->cvImageBuffer->Release();
    sampling->cvImageBuffer = nullptr;
    if (sampling->cvTextureCacheTexture != nullptr) sampling->cvTextureCacheTexture->Release();
    sampling->cvTextureCacheTexture = nullptr;
    if (sampling->cvTextureCache != nullptr) sampling->cvTextureCache->Release();
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0) {
        MORVA_GLES_CHK(glDeleteTextures(2, sampling->glTex));
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
}

uintptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, ios::SampleBuffer* buffer, int32_t* width,
                                       int32_t* height) {
    if (sampling->cvImageBuffer != nullptr) sampling->cvImageBuffer->Release();
    sampling->cvImageBuffer = nullptr;
    ios::PixelBuffer* image = buffer != nullptr ? buffer->ImageBuffer() : nullptr;
    if (image == nullptr) {
        *width = *height = 0;
        return 0;
    }
    image->Retain();
    *width = image->Width();
    *height = image->Height();

    uintptr_t result = 0;
    if (sampling->cvTextureCache != nullptr) {
        // The previous texture goes back to the cache before a new one is made: no frame is copied.
        if (sampling->cvTextureCacheTexture != nullptr) {
            sampling->cvTextureCacheTexture->Release();
            sampling->cvTextureCacheTexture = nullptr;
            FlushCVTextureCache(sampling->cvTextureCache);
        }
        sampling->cvTextureCacheTexture =
            CreateTextureFromCVTextureCache(sampling->cvTextureCache, image, *width, *height);
        if (sampling->cvTextureCacheTexture != nullptr)
            result = GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    } else if (sampling->glTex[1] != 0) {
        image->Lock();
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, sampling->glTex[1]));
        ios::UploadBGRATexImage2D(*width, *height, image->BaseAddress());
        CheckGLESError(__FILE__, __LINE__);
        image->Unlock();
        const uint32_t filled = sampling->glTex[1];
        sampling->glTex[1] = sampling->glTex[0];
        sampling->glTex[0] = filled;
        result = filled;
    }
    sampling->cvImageBuffer = image;

    if (result != 0 && MorvaSelectedRenderingAPI() != apiMetal) {
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, GLuint(result)));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    return result;
}

uintptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling) {
    return GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
}
