#pragma once
// Textures rewritten while frames that read them may still be queued (a dynamic font's glyphs). A GL
// write into storage a queued frame reads makes the driver wait until that frame is drawn (seconds on
// a loaded software rasteriser), so the devices mark each texture they bind for a draw, and a rewrite
// of a marked texture (a whole new image, or a streaming update with the whole image at hand) goes to
// fresh storage under a new GL name. The old name is deleted at once: GL keeps its storage for the
// frames that read it and frees it after them.

#include <cstddef>
#include <cstdint>

class GfxDevice;

// The devices' SetTexture: a draw is about to read the texture (skipped for the devices' own upload binds).
void NoteTextureBoundForDrawingGLES(uint32_t name);
// The devices' deletes: a later texture given the same name has storage of its own.
void NoteTextureNameDeletedGLES(uint32_t name);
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

// Moves the texture ID onto a new GL name with the old name's filtering and wrapping, bound on unit 0 for
// the caller's upload. Returns the old name, for the device to drop from its binding caches and delete
// after the upload; 0 when the ID has no GL name (nothing moved).
uint32_t MoveTextureToFreshNameGLES(GfxDevice& device, int textureID, bool hasAnisotropy);

// The process-wide marks are dropped with the device (tests make several in one process).
void ResetStreamingTexturesGLES();
