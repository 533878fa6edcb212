#pragma once
// Textures rewritten while frames that read them may still be queued (a dynamic font's glyphs). A GL
// write into storage a queued frame reads makes the driver wait until that frame is drawn (seconds on
// a loaded software rasteriser), so the devices mark each texture they bind for a draw, and a rewrite
// of a marked texture goes to fresh storage under a new GL name. The old name is deleted at once: GL
// keeps its storage for the frames that read it and frees it after them.

#include <cstddef>
#include <cstdint>

class GfxDevice;

// The devices' SetTexture: a draw is about to read the texture (skipped for the devices' own upload binds).
void NoteTextureBoundForDrawingGLES(uint32_t name);
// True when a draw may have read the texture's storage since it was made.
bool WasTextureBoundSinceStorageMadeGLES(uint32_t name);

// While one lives, the devices' binds are their own uploads, not reads.
class UploadBindingScopeGLES {
  public:
    UploadBindingScopeGLES();
    ~UploadBindingScopeGLES();
    UploadBindingScopeGLES(const UploadBindingScopeGLES&) = delete;
    UploadBindingScopeGLES& operator=(const UploadBindingScopeGLES&) = delete;
};

// Moves the texture ID onto a new GL name made from `image` (one level, through the device's own
// upload), with the old name's filtering and wrapping. Returns the old name, for the device to drop
// from its binding caches and delete; 0 when the ID has no GL name.
uint32_t ReplaceTextureStorageGLES(GfxDevice& device, int textureID, const uint8_t* image, size_t imageSize, int width,
                                   int height, int format, bool hasAnisotropy);

// The process-wide marks are dropped with the device (tests make several in one process).
void ResetStreamingTexturesGLES();
