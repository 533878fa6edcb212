#pragma once
// Video frames on the GPU without copies: the texture cache over the main display's context, the
// textures it makes from pixel buffers, pixel buffers for readable off-screen targets, and
// CMVideoSampling, which turns the latest frame of a camera or video reader into a texture the
// engine can bind. Without the cache, sampling uploads each frame into one of two GL textures in turn.
//
// Only the OpenGL ES cache exists here: with Metal selected the cache cannot be made (printed, and
// reported as pending) and sampling gives no texture.

#include <cstdint>

namespace ios {
class GLTextureCache;
class GLCacheTexture;
class PixelBuffer;
class SampleBuffer;
}  // namespace ios

// Set true by the application controller at launch; tests switch it.
bool CanUseCVTextureCache();
void SetCanUseCVTextureCache(bool usable);

// Null (printed) when the cache cannot be used or made.
ios::GLTextureCache* CreateCVTextureCache();
void FlushCVTextureCache(ios::GLTextureCache* cache);
// A texture of a BGRA image; null when the cache cannot be used, an argument is null, or creation
// failed (printed).
ios::GLCacheTexture* CreateTextureFromCVTextureCache(ios::GLTextureCache* cache, ios::PixelBuffer* image, int32_t width,
                                                     int32_t height);
// The GL name; 0 when the cache cannot be used or the texture is null.
uint32_t GetGLTextureFromCVTextureCache(ios::GLCacheTexture* texture);
// The texture the selected API binds: here always the GL name.
uintptr_t GetTextureFromCVTextureCache(ios::GLCacheTexture* texture);
// A BGRA pixel buffer usable by the cache.
ios::PixelBuffer* CreatePixelBufferForCVTextureCache(int32_t width, int32_t height);
// A new pixel buffer (into pixelBuffer, retained for the caller) and a cache texture over it.
ios::GLCacheTexture* CreateReadableRTFromCVTextureCache(ios::GLTextureCache* cache, int32_t width, int32_t height,
                                                        ios::PixelBuffer** pixelBuffer);
bool IsCVTextureFlipped(ios::GLCacheTexture* texture);

struct CMVideoSampling {
    ios::GLTextureCache* cvTextureCache;
    ios::GLCacheTexture* cvTextureCacheTexture;
    ios::PixelBuffer* cvImageBuffer;
    uint32_t glTex[2];
};

void CMVideoSampling_Initialize(CMVideoSampling* sampling);
void CMVideoSampling_Uninitialize(CMVideoSampling* sampling);
// The frame's texture (0 when none could be made), its size in width and height.
uintptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, ios::SampleBuffer* buffer, int32_t* width,
                                       int32_t* height);
uintptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling);
