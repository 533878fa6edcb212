/*
 * Turns pixel buffers into textures of the selected rendering API and keeps the latest video frame
 * bindable through CMVideoSampling. One shared flag gates the cache: CMVideoSampling_Initialize
 * reads it to give a sampling either a texture cache or a pair of GL texture names. A sampled
 * frame is retained in cvImageBuffer and passed to SampleImage, which wraps it in a cache texture
 * or uploads it; a result of 0 means no texture. Because GL names die with their context, a
 * sampling compares its stored generation with the current one before it uses them. It must be
 * initialized before use and uninitialized to give up its references.
 */
#include "Classes/CVTextureCache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

#include "Classes/DisplayManager.h"
#include "Classes/MetalHelper.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/MetalTextureCache.h"
#include "platform/ios/VideoTextureCache.h"

namespace {
// False until SetCanUseCVTextureCache is called. Changing it does not move an existing sampling to
// the other path: with a cache made and the flag then cleared, CreateTextureFromCVTextureCache
// returns null and SampleImage gives 0 instead of uploading into glTex.
bool s_CanUseCVTextureCache = false;

using CVCacheKind = ios::VideoCacheObject::Kind;
// The kind is tested before the static_cast, which itself checks nothing. Null and a wrong kind
// both come back as null, so callers can use the result directly as a branch condition.
ios::GLTextureCache* AsGLTextureCache(ios::VideoCacheObject* object) {
    return object != nullptr && object->kind() == CVCacheKind::GLCache ? static_cast<ios::GLTextureCache*>(object)
                                                                       : nullptr;
}
ios::MetalTextureCache* AsMetalTextureCache(ios::VideoCacheObject* object) {
    return object != nullptr && object->kind() == CVCacheKind::MetalCache ? static_cast<ios::MetalTextureCache*>(object)
                                                                          : nullptr;
}
// Textures carry kinds of their own, so a cache handed in where a texture is expected yields null,
// not a pointer to the wrong class.
ios::GLCacheTexture* AsGLCacheTexture(ios::VideoCacheObject* object) {
    return object != nullptr && object->kind() == CVCacheKind::GLTexture ? static_cast<ios::GLCacheTexture*>(object)
                                                                         : nullptr;
}
ios::MetalCacheTexture* AsMetalCacheTexture(ios::VideoCacheObject* object) {
    return object != nullptr && object->kind() == CVCacheKind::MetalTexture
               ? static_cast<ios::MetalCacheTexture*>(object)
               : nullptr;
}
}  // namespace

bool CanUseCVTextureCache() { return s_CanUseCVTextureCache; }
void SetCanUseCVTextureCache(bool usable) { s_CanUseCVTextureCache = usable; }

ios::VideoCacheObject* CreateCVTextureCache() {
    if (!CanUseCVTextureCache()) return nullptr;
    ios::VideoCacheObject* result = nullptr;
    int32_t status = 0;
    if (MorvaSelectedRenderingAPI() == apiMetal) {
        // Create fills a pointer of its own class, whose address cannot be passed as a
        // VideoCacheObject**. Each branch therefore has a typed local that is converted to the
        // common base afterwards.
        ios::MetalTextureCache* cache = nullptr;
        status = ios::MetalTextureCache::Create(MorvaShellMetalDevice(), &cache);
        result = cache;
    } else {
        ios::GLTextureCache* cache = nullptr;
        status = ios::GLTextureCache::Create(MorvaMainContext(), &cache);
        result = cache;
    }
    // The platform's message names the OpenGL ES call for either API.
    if (status != 0) {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", status);
        return nullptr;
    }
    return result;
}

// At most one of the two casts succeeds, since an object has one kind. Null or a texture object
// makes the call do nothing.
void FlushCVTextureCache(ios::VideoCacheObject* cache) {
    if (ios::MetalTextureCache* metal = AsMetalTextureCache(cache)) metal->Flush(0);
    if (ios::GLTextureCache* gl = AsGLTextureCache(cache)) gl->Flush(0);
}

ios::VideoCacheObject* CreateTextureFromCVTextureCache(ios::VideoCacheObject* cache, ios::PixelBuffer* image,
                                                       int32_t width, int32_t height) {
    if (!CanUseCVTextureCache() || cache == nullptr || image == nullptr) return nullptr;
    ios::VideoCacheObject* texture = nullptr;
    // Starts as an error so that an object that is neither kind of cache, such as a cache texture,
    // passes both branches and ends in the failure report below.
    int32_t result = ios::kVideoTextureCacheInvalidArgument;
    if (ios::MetalTextureCache* metal = AsMetalTextureCache(cache)) {
        ios::MetalCacheTexture* made = nullptr;
        result = metal->CreateTextureFromImage(image, kMetalDisplayColorFormat, width, height, 0, &made);
        texture = made;
    } else if (ios::GLTextureCache* gl = AsGLTextureCache(cache)) {
        ios::GLCacheTexture* made = nullptr;
        result = gl->CreateTextureFromImage(image, GL_TEXTURE_2D, GL_RGBA, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                                            0, &made);
        texture = made;
    }
    if (result != 0) {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", result);
        return nullptr;
    }
    return texture;
}

uint32_t GetGLTextureFromCVTextureCache(ios::VideoCacheObject* texture) {
    AssertMsg(MorvaSelectedRenderingAPI() != apiMetal, "MorvaSelectedRenderingAPI() != apiMetal");
    ios::GLCacheTexture* gl = AsGLCacheTexture(texture);
    if (!CanUseCVTextureCache() || gl == nullptr) return 0;
    return gl->Name();
}

mtl::Texture* GetMetalTextureFromCVTextureCache(ios::VideoCacheObject* texture) {
    AssertMsg(MorvaSelectedRenderingAPI() == apiMetal, "MorvaSelectedRenderingAPI() == apiMetal");
    ios::MetalCacheTexture* metal = AsMetalCacheTexture(texture);
    return metal != nullptr ? metal->Texture() : nullptr;
}

// Null and GL name 0 both become 0, so callers test for a missing texture in the same way under
// either API.
uintptr_t GetTextureFromCVTextureCache(ios::VideoCacheObject* texture) {
    if (MorvaSelectedRenderingAPI() == apiMetal)
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return GetGLTextureFromCVTextureCache(texture);
}

ios::PixelBuffer* CreatePixelBufferForCVTextureCache(int32_t width, int32_t height) {
    return ios::PixelBuffer::Create(width, height);
}

// The buffer is handed out even when no texture could be made, so a caller that passes pixelBuffer
// has to release it after a null return too. If the buffer itself is null,
// CreateTextureFromCVTextureCache refuses it and both results are null.
ios::VideoCacheObject* CreateReadableRTFromCVTextureCache(ios::VideoCacheObject* cache, int32_t width, int32_t height,
                                                          ios::PixelBuffer** pixelBuffer) {
    ios::PixelBuffer* buffer = CreatePixelBufferForCVTextureCache(width, height);
    ios::VideoCacheObject* texture = CreateTextureFromCVTextureCache(cache, buffer, width, height);
    // Without a place for the buffer the texture's own reference keeps it.
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    else if (buffer != nullptr)
        buffer->Release();
    return texture;
}

// Null and objects that are not textures count as not flipped, which lets callers ask before a
// first frame has arrived.
bool IsCVTextureFlipped(ios::VideoCacheObject* texture) {
    if (ios::MetalCacheTexture* metal = AsMetalCacheTexture(texture)) return metal->IsFlipped();
    if (ios::GLCacheTexture* gl = AsGLCacheTexture(texture)) return gl->IsFlipped();
    return false;
}

// --- Sampling ------------------------------------------------------------------------------------

namespace {
// After a lost GL context the sampling's names are dead and Mesa hands their numbers out again: they are
// forgotten, never deleted, and new ones made. The cache drops its own dead names. True when the frame's cache
// texture went with the context.
bool ForgetNamesOfLostContext(CMVideoSampling* sampling) {
    const uint64_t current = ios::MainGLContextGeneration();
    if (sampling->glGeneration == current) return false;
    // Stored before the names are remade: they belong to the new context from here on, and the
    // next call with an unchanged generation returns early.
    sampling->glGeneration = current;
    // Both names are made together, so a nonzero first one shows that this sampling uses the
    // upload path. The new textures have no image until the next frame is uploaded.
    if (sampling->glTex[0] != 0) MORVA_GLES_CHK(glGenTextures(2, sampling->glTex));
    // A Metal texture does not depend on the GL context, so it is kept and the answer is false, as
    // it is when there is no texture.
    if (AsGLCacheTexture(sampling->cvTextureCacheTexture) == nullptr) return false;
    sampling->cvTextureCacheTexture->Release();
    sampling->cvTextureCacheTexture = nullptr;
    return true;
}

// The image (retained by the caller, kept by the sampling) into a texture the engine can bind.
uintptr_t SampleImage(CMVideoSampling* sampling, ios::PixelBuffer* image, int32_t* width, int32_t* height) {
    *width = image->Width();
    *height = image->Height();
    uintptr_t result = 0;
    if (sampling->cvTextureCache != nullptr) {
        // The previous texture goes back to the cache before a new one is made: no frame is copied.
        if (sampling->cvTextureCacheTexture != nullptr) {
            // Released before the flush, so the sampling no longer holds the old texture when the
            // cache is flushed.
            sampling->cvTextureCacheTexture->Release();
            sampling->cvTextureCacheTexture = nullptr;
            FlushCVTextureCache(sampling->cvTextureCache);
        }
        sampling->cvTextureCacheTexture =
            CreateTextureFromCVTextureCache(sampling->cvTextureCache, image, *width, *height);
        if (sampling->cvTextureCacheTexture != nullptr)
            result = GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    } else if (sampling->glTex[1] != 0) {
        // The pixels are read through the base address only between Lock and Unlock, so the upload
        // has to stay inside this pair.
        image->Lock();
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, sampling->glTex[1]));
        ios::UploadBGRATexImage2D(*width, *height, image->BaseAddress());
        CheckGLESError(__FILE__, __LINE__);
        image->Unlock();
        // Uploads go to glTex[1] and the swap then makes it glTex[0], so the texture given out for
        // the previous frame is not overwritten by this one. With names {5, 6} the first frame
        // fills 6 and leaves {6, 5}; the second fills 5 and leaves {5, 6}.
        const uint32_t filled = sampling->glTex[1];
        sampling->glTex[1] = sampling->glTex[0];
        sampling->glTex[0] = filled;
        result = filled;
    }
    // Takes over the caller's reference without retaining again. The image is kept even when
    // result is 0, so its pixels can still be read from memory.
    sampling->cvImageBuffer = image;

    // Set for each frame, since a cache texture may be a new object with default parameters. The
    // default minifying filter needs mipmaps, which are not made here, and plain OpenGL ES 2.0
    // needs clamped edges when a side is not a power of two, as in 1280x720. A texture that breaks
    // either rule samples as black.
    if (result != 0 && MorvaSelectedRenderingAPI() != apiMetal) {
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, GLuint(result)));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // Leaves nothing bound on the active unit instead of restoring the earlier texture, so
        // code that relied on that binding has to bind again.
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    return result;
}
}  // namespace

// Overwrites the whole struct without releasing anything, so a sampling in use must go through
// CMVideoSampling_Uninitialize first. If the cache cannot be created, glTex stays zero too, and
// SampleImage then returns 0 while still recording the image and its size.
void CMVideoSampling_Initialize(CMVideoSampling* sampling) {
    *sampling = CMVideoSampling{};
    sampling->glGeneration = ios::MainGLContextGeneration();
    if (CanUseCVTextureCache()) {
        sampling->cvTextureCache = CreateCVTextureCache();
    } else {
        MORVA_GLES_CHK(glGenTextures(2, sampling->glTex));
    }
}

// Each pointer is cleared after its release, so a second call finds nothing to do. The cache
// texture is released before the cache it came from.
void CMVideoSampling_Uninitialize(CMVideoSampling* sampling) {
    if (sampling->cvImageBuffer != nullptr) sampling->cvImageBuffer->Release();
    sampling->cvImageBuffer = nullptr;
    if (sampling->cvTextureCacheTexture != nullptr) sampling->cvTextureCacheTexture->Release();
    sampling->cvTextureCacheTexture = nullptr;
    if (sampling->cvTextureCache != nullptr) sampling->cvTextureCache->Release();
    sampling->cvTextureCache = nullptr;
    // Names of a lost context are not deleted: their numbers may be another object's now.
    if (sampling->glTex[0] != 0 && sampling->glGeneration == ios::MainGLContextGeneration())
        MORVA_GLES_CHK(glDeleteTextures(2, sampling->glTex));
    sampling->glTex[0] = sampling->glTex[1] = 0;
}

uintptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, ios::SampleBuffer* buffer, int32_t* width,
                                       int32_t* height) {
    // Has to come before SampleImage, which would otherwise upload into a name of the lost
    // context.
    ForgetNamesOfLostContext(sampling);
    if (sampling->cvImageBuffer != nullptr) sampling->cvImageBuffer->Release();
    // Cleared before the early return below, which would otherwise leave a released pointer
    // behind. That return does not touch the cache texture, so CMVideoSampling_LastSampledTexture
    // can still answer with the frame before.
    sampling->cvImageBuffer = nullptr;
    ios::PixelBuffer* image = buffer != nullptr ? buffer->ImageBuffer() : nullptr;
    if (image == nullptr) {
        *width = *height = 0;
        return 0;
    }
    // The image comes from the sample buffer, so the sampling takes a reference of its own to keep
    // it for later reads and for remaking the texture.
    image->Retain();
    return SampleImage(sampling, image, width, height);
}

uintptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling) {
    // The frame's texture died with a lost context: the frame the sampling kept is made into a new one.
    if (ForgetNamesOfLostContext(sampling) && sampling->cvImageBuffer != nullptr) {
        int32_t width = 0, height = 0;
        // The image goes back into the field it came from, so its one reference is neither added
        // to nor dropped. The size is not needed here.
        return SampleImage(sampling, sampling->cvImageBuffer, &width, &height);
    }
    return GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
}
