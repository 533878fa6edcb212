#pragma once
// Video frames on the GPU without copies: the texture cache of the selected rendering API (over the
// main display's context for OpenGL ES, over the application's Metal device for Metal), the textures
// it makes from pixel buffers, pixel buffers for readable off-screen targets, and CMVideoSampling,
// which turns the latest frame of a camera or video reader into a texture the engine can bind (a GL
// name, or the Metal texture). Without the cache, sampling uploads each frame into one of two GL
// textures in turn. Caches and cache textures are handed around as the platform's reference-counted
// objects, whichever API made them.

#include <cstdint>

namespace ios {
class PixelBuffer;
class SampleBuffer;
class VideoCacheObject;
}  // namespace ios
namespace mtl {
class Texture;
}

// Set true by the application controller at launch; tests switch it.
bool CanUseCVTextureCache();
void SetCanUseCVTextureCache(bool usable);

// Null (printed) when the cache cannot be used or made.
ios::VideoCacheObject* CreateCVTextureCache();
void FlushCVTextureCache(ios::VideoCacheObject* cache);
// A texture of a BGRA image; null when the cache cannot be used, an argument is null, or creation
// failed (printed).
ios::VideoCacheObject* CreateTextureFromCVTextureCache(ios::VideoCacheObject* cache, ios::PixelBuffer* image,
                                                       int32_t width, int32_t height);
// The GL name; 0 when the cache cannot be used or the texture is not a GL one.
uint32_t GetGLTextureFromCVTextureCache(ios::VideoCacheObject* texture);
// The Metal texture; null when the texture is not a Metal one.
mtl::Texture* GetMetalTextureFromCVTextureCache(ios::VideoCacheObject* texture);
// The texture the selected API binds: the Metal texture or the GL name.
uintptr_t GetTextureFromCVTextureCache(ios::VideoCacheObject* texture);
// A BGRA pixel buffer usable by the cache.
ios::PixelBuffer* CreatePixelBufferForCVTextureCache(int32_t width, int32_t height);
// A new pixel buffer (into pixelBuffer, retained for the caller) and a cache texture over it.
ios::VideoCacheObject* CreateReadableRTFromCVTextureCache(ios::VideoCacheObject* cache, int32_t width, int32_t height,
                                                          ios::PixelBuffer** pixelBuffer);
bool IsCVTextureFlipped(ios::VideoCacheObject* texture);

struct CMVideoSampling {
    ios::VideoCacheObject* cvTextureCache;
    ios::VideoCacheObject* cvTextureCacheTexture;
    ios::PixelBuffer* cvImageBuffer;
    uint32_t glTex[2];
    uint64_t glGeneration;  // the main GL context's generation glTex and the cache texture were made in
};

void CMVideoSampling_Initialize(CMVideoSampling* sampling);
void CMVideoSampling_Uninitialize(CMVideoSampling* sampling);
// The frame's texture (0 when none could be made), its size in width and height.
uintptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, ios::SampleBuffer* buffer, int32_t* width,
                                       int32_t* height);
// The cache texture of the last frame; after a lost GL context it is made again from the frame it kept.
uintptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling);
