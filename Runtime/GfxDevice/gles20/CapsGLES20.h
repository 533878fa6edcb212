#pragma once
// Capability probing of the OpenGL ES 2.0 device: the optional entry points of the ES 2 table, the
// multisample extensions, and every answer the engine may ask of the device, written into the caps
// record once, on the GL thread, before the device exists. A capability is claimed only when the
// driver lists its extension AND every entry point it needs resolved.

#include <cstdint>

struct GraphicsCaps;
struct GlesExtensionFunctions;

// Answers of the ES 2 device that the shared caps record has no field for.
struct GLES2DeviceCaps {
    int shaderLevel = 0;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasBlendSquare = false;
    bool hasAutoMipMapGeneration = false;
    bool hasTwoSidedStencil = false;
    bool hasDepthStencilTexture = false;
    bool hasMapBufferRange = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasAppleMSAA = false;
    bool hasMultisampledRTTExtension = false;
    // Partial colour masks misbehave with blending into multisampled surfaces on one device.
    bool colorMaskBuggyWithMSAA = false;
    // A driver that needs glFinish once per frame before a texture is uploaded again.
    bool finishBeforeTextureReupload = false;
};
GLES2DeviceCaps& GetGLES2DeviceCaps();
// The whole-buffer map entry of the ES 2 level (glMapBufferOES and its suffixed names), which the
// shared table has no slot for; null when absent.
void* GetGLES2MapBufferEntry();

// The device generation of a second-generation iPad.
constexpr int kDeviceGenerationIPad2 = 10;

// Fills the ES 2 table (common entries first, then queries, program binary, buffer mapping, discard,
// map buffer and draw buffers; the multisample entries start null) and makes it the active table.
void LookupGLES2ExtensionFunctions(GlesExtensionFunctions& table);
// The APPLE resolve pair, then the IMG (preferred) or EXT render-to-texture pair; each is claimed
// only when its extension is listed and both its functions resolve. The storage entry belongs to
// whichever group was claimed last; an unclaimed group never leaves a null entry behind a claimed flag.
void LookupMultisampleFunctionsGLES(GlesExtensionFunctions& table, bool* hasAppleMSAA, bool* hasMSAARenderToTexture,
                                    uint32_t* maxSamplesQuery);
// Runs the whole probe on the current context into caps (and the ES 2 record).
void InitGLES2Caps(GraphicsCaps& caps);

// True for version texts from "4.3" up to but excluding "5.0" on generation 10.
bool IsColorMaskBuggyWithMSAA(int deviceGeneration, const char* systemVersion);
// -1, 0, 1 comparing dotted version texts number by number (missing numbers count as 0).
int CompareDottedVersions(const char* a, const char* b);

// Scratch objects of the render-format probe: an 8 x 8 texture with a 16-bit depth buffer attached.
class RenderFormatProbeGLES2 {
  public:
    RenderFormatProbeGLES2();
    ~RenderFormatProbeGLES2();
    RenderFormatProbeGLES2(const RenderFormatProbeGLES2&) = delete;
    RenderFormatProbeGLES2& operator=(const RenderFormatProbeGLES2&) = delete;
    bool CanRenderToFormat(uint32_t internalFormat, uint32_t format, uint32_t type);

  private:
    int32_t m_SavedFramebuffer = 0;
    int32_t m_SavedRenderbuffer = 0;
    uint32_t m_Framebuffer = 0;
    uint32_t m_Renderbuffer = 0;
    uint32_t m_Texture = 0;
};
