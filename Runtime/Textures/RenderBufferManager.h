#pragma once
// The pool of temporary render textures. Image effects, camera depth textures, shadow maps and scripts
// ask it for a texture of a size and format and give it back when done; a texture given back stays for
// reuse (keeping its surfaces) and is destroyed once nobody asked for it for 15 frames. Textures are
// held by instance ID; an ID whose object is gone is skipped. Main thread only.

#include <cstdint>
#include <set>

class MemoryPool;
namespace Morva {
class RenderTexture;
}
namespace Tintora {
struct GrabPassServices;
}

// Request flags.
enum RenderBufferRequestFlags {
    kRBCubemap = 1 << 0,            // dimension 4 instead of 2
    kRBCreatedFromScript = 1 << 1,  // a reused texture is marked as the script's and its contents discarded
    kRBDepthResolveHint = 1 << 2,   // sets and must match the depth-resolve hint
};

// Read/write mode of a request (the managed RenderTextureReadWrite).
enum RenderTextureReadWriteMode { kRTReadWriteDefault = 0, kRTReadWriteLinear = 1, kRTReadWriteSRGB = 2 };

class RenderBufferManager {
  public:
    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Width or height below 1 asks for the current camera's size: -n its size divided by n, any other
    // value its size. Null for invalid cube or anti-aliasing requests and for camera-sized requests
    // without a camera.
    Morva::RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
                                        int readWrite = kRTReadWriteDefault, int antiAliasing = 1);
    void ReleaseTempBuffer(Morva::RenderTexture* texture);
    // Advances the frame counter and destroys the free textures older than `frames` frames.
    void ReleaseUnused(int frames);
    // Destroys every texture of the pool, handed out or free.
    void Cleanup();

    static void Create();
    static void Destroy();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetFreeCount() const;
    size_t GetHandedOutCount() const { return m_HandedOut.size(); }

  private:
    struct FreeEntry {
        FreeEntry* prev;
        FreeEntry* next;
        int32_t lastUseFrame;
        int32_t instanceID;
    };
    MemoryPool& GetFreeEntryPool();
    void RemoveFreeEntry(FreeEntry* entry);

    FreeEntry* m_FreeHead = nullptr;  // oldest
    FreeEntry* m_FreeTail = nullptr;  // newest
    MemoryPool* m_EntryPool = nullptr;
    std::set<int32_t> m_HandedOut;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCount = 0;
};

// The pool; made by RenderBufferManager::Create (and on first use).
RenderBufferManager& GetRenderBufferManager();
// Installs the pool's per-frame release, the level-loaded release and its clean-up into the player.
void InstallRenderBufferManagerSeams();
// What grab passes need of render textures and the pool: availability, temporary textures, the grab and
// the global binding. The current camera is the render manager's to add; grab passes stay pending
// without it.
Tintora::GrabPassServices GetRenderTextureGrabPassServices();
