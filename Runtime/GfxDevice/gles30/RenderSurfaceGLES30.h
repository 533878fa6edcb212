#pragma once
// Render surfaces of the OpenGL ES 3.0 device and its framebuffer cache. Every render target (a
// render texture's colour or depth, a multisampled buffer, the main display's buffers) is a surface
// that attaches itself to a framebuffer object; each distinct set of surfaces (a key) gets one GL
// framebuffer, attached and checked once, kept until one of its surfaces goes, the context is lost or
// the device goes. Binding a cached framebuffer also carries out the pending discards of its surfaces.
// The shell wraps its own GL names into surfaces through the services at the end. GL thread only.

#include <cstdint>
#include <map>
#include <tuple>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"

enum RenderSurfaceKindGLES30 {
    kSurfaceTexture2DGLES30 = 0,
    kSurfaceTextureCubeGLES30 = 1,
    kSurfaceRenderBufferGLES30 = 2,
    kSurfaceRenderBufferCubeGLES30 = 3,
    kSurfaceDummyGLES30 = 4
};

struct RenderSurfaceGLES30 : RenderSurfaceBase {
    explicit RenderSurfaceGLES30(int surfaceKind) : kind(surfaceKind) {}
    virtual ~RenderSurfaceGLES30() = default;
    RenderSurfaceGLES30(const RenderSurfaceGLES30&) = delete;
    RenderSurfaceGLES30& operator=(const RenderSurfaceGLES30&) = delete;
    virtual void AttachColor(int index, int face) = 0;
    virtual void AttachDepth(int face) = 0;

    int32_t kind;
    uint32_t internalFormat = 0;
    uint32_t loadFlags = 0;  // bit 0: contents discarded, invalidate at the next bind
};

class RenderTexture2DGLES30 : public RenderSurfaceGLES30 {
  public:
    // Makes the texture's GL name when it has none and its level-0 storage.
    RenderTexture2DGLES30(int textureID, uint32_t internalFormat, int width, int height);
    // A texture owned by someone else (the shell's main surface): no GL call now or when destroyed.
    static RenderTexture2DGLES30* Adopt(int textureID, uint32_t internalFormat, int width, int height);
    ~RenderTexture2DGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

  private:
    RenderTexture2DGLES30() : RenderSurfaceGLES30(kSurfaceTexture2DGLES30) {}
    bool m_OwnsTexture = true;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30 {
  public:
    RenderTextureCubeGLES30(int textureID, uint32_t internalFormat, int width, int height);
    ~RenderTextureCubeGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30 {
  public:
    // renderbuffer 0 makes a new one with storage (multisampled for 2 samples or more); any other
    // name is adopted and left to its owner when the surface goes.
    RenderBufferGLES30(uint32_t internalFormat, int width, int height, int samples, uint32_t renderbuffer);
    ~RenderBufferGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;
    // A lost context: the name is gone, nothing to delete.
    void Forget() { renderbuffer = 0; }

    uint32_t renderbuffer = 0;

  private:
    bool m_OwnsRenderbuffer = true;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30 {
  public:
    RenderBufferCubeGLES30(uint32_t internalFormat, int width, int height, int samples);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    RenderBufferGLES30* faces[6] = {};
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30 {
  public:
    DummyRenderSurfaceGLES30(int width, int height);
    void AttachColor(int, int) override {}
    void AttachDepth(int) override {}
};

// --- Framebuffer cache --------------------------------------------------------------------------------

struct FramebufferKeyGLES30 {
    int32_t count = 0;
    RenderSurfaceGLES30* color[4] = {};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t face = -1;
};
struct FramebufferKeyLessGLES30 {
    bool operator()(const FramebufferKeyGLES30& a, const FramebufferKeyGLES30& b) const;
};

struct FramebufferGLES30 {
    uint32_t name = 0;  // 0 stands for the default framebuffer
    FramebufferKeyGLES30 key;
    bool ownsName = true;  // false for a name the shell registered
};

struct FramebufferCacheGLES30 {
    FramebufferCacheGLES30() = default;
    ~FramebufferCacheGLES30();
    FramebufferCacheGLES30(const FramebufferCacheGLES30&) = delete;
    FramebufferCacheGLES30& operator=(const FramebufferCacheGLES30&) = delete;

    std::map<FramebufferKeyGLES30, FramebufferGLES30*, FramebufferKeyLessGLES30> framebuffers;
    std::map<std::tuple<uint32_t, int32_t, int32_t>, RenderBufferGLES30*> readbackBuffers;
};

// existingName -1 makes, attaches and checks a new GL framebuffer; any other value is adopted as is.
FramebufferGLES30* GetOrCreateFramebufferGLES30(FramebufferCacheGLES30& cache, const FramebufferKeyGLES30& key,
                                                int64_t existingName);
RenderBufferGLES30* GetReadbackRenderbufferGLES30(FramebufferCacheGLES30& cache, uint32_t internalFormat, int width,
                                                  int height);
FramebufferGLES30* GetReadbackFramebufferGLES30(FramebufferCacheGLES30& cache, uint32_t colorFormat,
                                                uint32_t depthFormat, int width, int height);
RenderSurfaceGLES30* GetFramebufferColor(const FramebufferGLES30* framebuffer, int index);
RenderSurfaceGLES30* GetFramebufferDepth(const FramebufferGLES30* framebuffer);
bool FramebufferUsesSurface(const FramebufferGLES30* framebuffer, const RenderSurfaceGLES30* surface);
// The index of the first colour attachment below the count; -1 when there is none.
int FirstColorAttachmentIndex(const FramebufferGLES30* framebuffer);
void DropFramebuffersUsingSurface(FramebufferCacheGLES30& cache, const RenderSurfaceGLES30* surface);
void ClearFramebufferCacheGLES30(FramebufferCacheGLES30& cache);
// A lost context: every framebuffer and readback renderbuffer is forgotten (no GL call) and freed.
void ForgetFramebufferCacheGLES30(FramebufferCacheGLES30& cache);

// Binds the record's framebuffer with its packed draw buffers and invalidates its surfaces' pending
// discards in one call.
void BindFramebufferGLES30(FramebufferGLES30* framebuffer);
// The shell's main framebuffer (framebuffer 0 until the shell installs one), colour attachment 0.
void BindBackBufferFramebufferGLES30();

// --- Back-buffer placeholders and the shell's services ------------------------------------------------

RenderSurfaceBase* CreateBackBufferColorPlaceholderGLES30();
RenderSurfaceBase* CreateBackBufferDepthPlaceholderGLES30();
// The device goes: its placeholders are freed and the back-buffer record it cached is forgotten.
void ReleaseBackBufferPlaceholdersGLES30();
FramebufferGLES30* GetBackBufferFramebufferRecordGLES30();

// Wraps the shell's GL texture (or, when 0, its renderbuffer) as a surface; the previous record's
// texture ID is kept and the previous record itself is freed (framebuffers using it are dropped).
RenderSurfaceBase* WrapMainColorSurfaceGLES30(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t glRenderbuffer,
                                              int width, int height, bool is32Bit, int samples, bool isBackbuffer);
RenderSurfaceBase* WrapMainDepthSurfaceGLES30(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t glRenderbuffer,
                                              int width, int height, bool hasStencil, int samples, bool isBackbuffer);
void DestroyMainSurfaceGLES30(RenderSurfaceBase* surface);
FramebufferGLES30* RegisterFramebufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                             uint32_t glFramebuffer);
void SetMainSurfacesGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void SetMainSurfacesAndBindGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Filled by the device (its cache and back-buffer field), null/no effect without an ES 3 device.
FramebufferCacheGLES30* GetRealFramebufferCacheGLES30();
void SetBackBufferFramebufferGLES30(FramebufferGLES30* framebuffer);
